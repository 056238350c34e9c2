// Three-dimensional landmarks.

#include "framework/display/PIKorvidLandmarks.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// One landmark travels through the rows: the get row fills it and the update rows send it back
// with a changed icon.
PIKorv3dLandmark gLandmark;
std::string gValue;

class LandmarksTest : public DisplayServicesTest
{
protected:
  // The rows act on landmark 1, which the first row creates, so their order matters. The override
  // colour crosses the record as a signed number: 0xFF0000FF is 4278190335, less 4294967296 gives
  // -16776961, and the getter turns it back into 4278190335.
  std::vector<WrapperCase> rows()
  {
    return {
        {"createKorv3dLandmark",
         [] {
           gLandmark = PIKorv3dLandmark();
           gLandmark.position = PIData::PIPoint{0.5, -1.0, 200.0};
           gLandmark.labelString = "Tower";
           return text(createKorv3dLandmark(&gLandmark));
         },
         425, RecordKind::CatchAll, {1, 2147483647}, {}, {}, {&gLandmark}, "1", "2147483647"},
        {"createKorv3dLandmark with a position that is not a number",
         [] {
           // Everything but x is kept from the row above, so the refusal can be put down to the
           // NaN alone.
           gLandmark.position.x = std::nan("");
           return text(createKorv3dLandmark(&gLandmark));
         },
         425, RecordKind::CatchAll, {1, 2147483647}, {}, {}, {&gLandmark}, "2147483647", "2147483647"},
        {"getKorv3dLandmark",
         [] {
           // Reset to the defaults, which also clears the NaN. Without a host these defaults
           // remain, hence "1 Landmark 0"; with one, Tower and 200 show that the refused creation
           // did not touch landmark 1.
           gLandmark = PIKorv3dLandmark();
           const int status = getKorv3dLandmark(1, &gLandmark);
           return texts(status, gLandmark.labelString, gLandmark.position.z);
         },
         425, RecordKind::CatchAll, {3, 1, 1}, {}, {}, {&gLandmark}, "0 Tower 200", "1 Landmark 0"},
        {"updateKorv3dLandmark",
         [] {
           // With a host, gLandmark holds what the get row fetched, so the update changes the icon
           // and sends the other fields as they were.
           gLandmark.iconName = "flag";
           return text(updateKorv3dLandmark(1, &gLandmark));
         },
         425, RecordKind::CatchAll, {2, 1, 1}, {}, {}, {&gLandmark}, "0", "1"},
        {"updateKorv3dLandmark of an unknown id", [] { return text(updateKorv3dLandmark(9, &gLandmark)); }, 425,
         RecordKind::CatchAll, {2, 9, 1}, {}, {}, {&gLandmark}, "1", "1"},
        {"setKorv3dLandmarkColor", [] { return text(setKorv3dLandmarkColor(1, true, 0xFF0000FF)); }, 425,
         RecordKind::CatchAll, {5, 1, 1, 1, -16776961}, {}, {}, {}, "0", "1"},
        {"getKorv3dLandmarkUsingOverrideColor", [] { return text(getKorv3dLandmarkUsingOverrideColor(1)); }, 425,
         RecordKind::CatchAll, {6, 0, 1}, {}, {}, {}, "true", "false"},
        {"getKorv3dLandmarkOverrideColor", [] { return text(getKorv3dLandmarkOverrideColor(1)); }, 425,
         RecordKind::CatchAll, {7, 0, 1}, {}, {}, {}, "4278190335", "0"},
        {"setLandmarkPreference", [] { return text(setLandmarkPreference(1, "textSize", "12")); }, 425,
         RecordKind::CatchAll, {8, 1, 1}, {}, {"textSize", "12"}, {}, "0", "1"},
        {"getLandmarkPreference",
         [] {
           // The marker shows whether the call wrote to the string: "12" comes from the
           // setLandmarkPreference row, and the marker stays without a host.
           gValue = "unchanged";
           const int status = getLandmarkPreference(1, "textSize", &gValue);
           return texts(status, gValue);
         },
         425, RecordKind::CatchAll, {9, 1, 1}, {}, {"textSize"}, {&gValue}, "0 12", "1 unchanged"},
        {"getLandmarkPreference never set",
         [] {
           // A preference that was not set answers 1 even with a host and leaves the string as it
           // was.
           gValue = "unchanged";
           const int status = getLandmarkPreference(1, "other", &gValue);
           return texts(status, gValue);
         },
         425, RecordKind::CatchAll, {9, 1, 1}, {}, {"other"}, {&gValue}, "1 unchanged", "1 unchanged"},
        {"removeKorv3dLandmark", [] { return text(removeKorv3dLandmark(1)); }, 425, RecordKind::CatchAll, {4, 1, 1}, {},
         {}, {}, "0", "1"},
        {"removeKorv3dLandmark again", [] { return text(removeKorv3dLandmark(1)); }, 425, RecordKind::CatchAll,
         {4, 1, 1}, {}, {}, {}, "1", "1"},
    };
  }
};

TEST_F(LandmarksTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  // Landmark 1 was removed by the rows and the one with the NaN was not stored.
  EXPECT_TRUE(display().scene().landmarks().empty());
}

TEST_F(LandmarksTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(LandmarksTest, ADefaultLandmarkHoldsTheDefaults)
{
  const PIKorv3dLandmark l;
  EXPECT_EQ(texts(l.position.x, l.position.y, l.position.z, l.orientation.x, l.orientation.y, l.orientation.z),
            "0 0 0 0 0 0");
  // Compared as a bare number; the round trip below prints PI_COORDSYS_ECEF as 4, so the default
  // is a different system.
  EXPECT_EQ(l.referenceFrame.coordSystem, 3);
  EXPECT_EQ(texts(l.referenceFrame.originLla.x, l.referenceFrame.verticalDatum), "-999999999 1");
  EXPECT_EQ(l.iconName, "x");
  EXPECT_FALSE(l.alphaVolume);
  EXPECT_EQ(texts(l.scaleVolume.x, l.scaleVolume.y, l.scaleVolume.z), "1 1 1");
  EXPECT_EQ(texts(l.beginTime, l.endTime), "-1 -1");
  EXPECT_EQ(l.labelString, "Landmark");
  const PIKorvTextSettings& t = l.textSettings;
  // 4294967295 is 0xFFFFFFFF, the colour with its 32 bits set.
  EXPECT_EQ(texts(t.use3DFont, t.fontName, t.color, t.xOffset, t.yOffset, t.scale), "false times.ttf 15 4294967295 0 0 1");
}

TEST_F(LandmarksTest, CreateThenGetRoundTripsEveryField)
{
  // The fields set here get values other than the defaults checked above, so one that is lost on
  // the way comes back as its default and fails the comparison.
  PIKorv3dLandmark in;
  in.position = PIData::PIPoint{0.1, 0.2, 30.0};
  in.orientation = PIData::PIPoint{1.0, 0.5, -0.25};
  in.referenceFrame.coordSystem = PIData::PI_COORDSYS_ECEF;
  in.referenceFrame.verticalDatum = PIData::PI_VERTDATUM_MSL;
  in.iconName = "tower.ive";
  in.alphaVolume = true;
  in.scaleVolume = PIData::PIPoint{2.0, 3.0, 4.0};
  in.beginTime = 10.0;
  in.endTime = 20.0;
  in.labelString = "Mast";
  in.textSettings.fontName = "arial.ttf 9";
  in.textSettings.color = 0x80808080;
  const int id = createKorv3dLandmark(&in);
  ASSERT_NE(id, PI_NO_LANDMARK);
  PIKorv3dLandmark out;
  ASSERT_EQ(getKorv3dLandmark(id, &out), 0);
  // texts() prints enough digits to tell neighbouring doubles apart, which is why 0.1 reads
  // 0.10000000000000001, while 0.5 and -0.25 are exact in binary and stay short.
  EXPECT_EQ(texts(out.position.x, out.position.y, out.position.z, out.orientation.x, out.orientation.y,
                  out.orientation.z),
            "0.10000000000000001 0.20000000000000001 30 1 0.5 -0.25");
  EXPECT_EQ(texts(out.referenceFrame.coordSystem, out.referenceFrame.verticalDatum), "4 2");
  EXPECT_EQ(texts(out.iconName, out.alphaVolume, out.scaleVolume.x, out.scaleVolume.y, out.scaleVolume.z),
            "tower.ive true 2 3 4");
  EXPECT_EQ(texts(out.beginTime, out.endTime, out.labelString), "10 20 Mast");
  EXPECT_EQ(texts(out.textSettings.fontName, out.textSettings.color), "arial.ttf 9 2155905152");
  EXPECT_NE(out.textSettings.options, in.textSettings.options) << "each record keeps its own options block";
}
}
