// Application queries: which application, overhead mode, cursor, selection,
// magnetic variance, altitudes and screen positions.

#include <limits>

#include "core/MagneticVariance.h"
#include "core/Seconds.h"
#include "core/TimeStamp.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// Cursor outputs whose addresses the rows check.
double gLat = 0.0, gLon = 0.0, gAlt = 0.0;

class ApplicationServicesTest : public DisplayServicesTest
{
protected:
  // Rows build on each other: the cursor set in one row is the position a later getMouseCursorLLA
  // row expects, and the selection made in one row must survive the refused selection after it. In
  // the altitude rows the latitude 2.0 lies beyond the pole, since pi/2 is about 1.571, so the
  // preset -999999999 comes back.
  std::vector<WrapperCase> rows()
  {
    const unsigned long p = platform;
    // The reference names the display family's own object, not a local, so lambdas that capture it
    // can still use it after this function returns.
    korvStandin::UserView& user = display().user();
    // The last two texts in a row are the answers with and without a host. Some rows add a
    // function that inspects the sent record, for pointers that the plain columns do not cover.
    return {
        {"runningInKORVID", [] { return text(runningInKORVID()); }, 301, RecordKind::Bare, {}, {}, {}, {kAnyAddress},
         "true", "false"},
        {"getOverheadMode", [] { return text(getOverheadMode()); }, 400, RecordKind::Bare, {}, {}, {}, {nullptr},
         "false", "false"},
        {"getOverheadMode in overhead mode",
         [&user] {
           // The lambda changes the host's state just before it asks, so the row above still sees
           // the mode switched off. The same change is made in the run without a host, where the
           // answer must stay false.
           user.overheadMode = true;
           return text(getOverheadMode());
         },
         400, RecordKind::Bare, {}, {}, {}, {nullptr}, "true", "false"},
        {"getMostRecentCursorLatLon with no cursor",
         [] {
           // 7 and 8 are markers. A host without a cursor replaces both with -999999999, whereas
           // without a host they come back untouched. The variables are globals so that the check
           // below can compare their addresses.
           gLat = 7.0;
           gLon = 8.0;
           const bool known = getMostRecentCursorLatLon(&gLat, &gLon);
           return texts(known, gLat, gLon);
         },
         401, RecordKind::PointerAndPointer, {}, {}, {}, {}, "false -999999999 -999999999", "false 7 8",
         [](const korvStandin::RecordSnapshot& sent) {
           EXPECT_EQ(sent.pointer, &gLat);
           EXPECT_EQ(sent.secondPointer, &gLon);
         }},
        {"getMostRecentCursorLatLon",
         [&user] {
           // This cursor stays set for the rest of the table.
           user.cursorOnEarth = true;
           user.cursor = korvStandin::GeoPosition{0.5, -1.25, 0.0};
           double lat = 7.0, lon = 8.0;
           const bool known = getMostRecentCursorLatLon(&lat, &lon);
           return texts(known, lat, lon);
         },
         401, RecordKind::PointerAndPointer, {}, {}, {}, {}, "true 0.5 -1.25", "false 7 8"},
        {"getMostRecentCursorLatLon with null pointers", [] { return text(getMostRecentCursorLatLon(nullptr, nullptr)); },
         401, RecordKind::PointerAndPointer, {}, {}, {}, {}, "true", "false"},
        {"getCurrentSelection with none", [] { return text(getCurrentSelection()); }, 402,
         RecordKind::PointerAndPointer, {}, {}, {}, {}, "0", "0",
         [](const korvStandin::RecordSnapshot& sent) {
           // Service 402 both reads and sets the selection, and the pointer that is null tells
           // which: a read leaves the first null, a set leaves the second null.
           EXPECT_EQ(sent.pointer, nullptr);
           EXPECT_NE(sent.secondPointer, nullptr);
         }},
        {"setCurrentSelection", none([p] { setCurrentSelection(p); }), 402, RecordKind::PointerAndPointer, {}, {}, {},
         {}, "", "",
         [](const korvStandin::RecordSnapshot& sent) {
           EXPECT_NE(sent.pointer, nullptr);
           EXPECT_EQ(sent.secondPointer, nullptr);
         }},
        {"getCurrentSelection", [] { return text(getCurrentSelection()); }, 402, RecordKind::PointerAndPointer, {},
         {}, {}, {}, text(p), "0"},
        {"setCurrentSelection of an unknown entity keeps the selection", none([] { setCurrentSelection(999); }), 402,
         RecordKind::PointerAndPointer, {}, {}, {}, {}, "", ""},
        {"getCurrentSelection after the refusal", [] { return text(getCurrentSelection()); }, 402,
         RecordKind::PointerAndPointer, {}, {}, {}, {}, text(p), "0"},
        {"getMagneticVariance of an unknown entity", [this] { return text(getMagneticVariance(projector + 50)); },
         403, RecordKind::CatchAll, {}, {kInvalid}, {}, {kAnyAddress}, "-999999999", "-999999999"},
        {"getMouseCursorLLA",
         [] {
           // Expected as {0, 2, 1}: operation 0, status preset 2, datum 1 for WGS84. With no host
           // the status stays 2 and the three sevens stay as they were.
           gLat = gLon = gAlt = 7.0;
           const int status = getMouseCursorLLA(&gLat, &gLon, &gAlt, PIData::PI_VERTDATUM_WGS84);
           return texts(status, gLat, gLon, gAlt);
         },
         424, RecordKind::CatchAll, {0, 2, 1}, {}, {}, {&gLat, &gLon, &gAlt}, "0 0.5 -1.25 0", "2 7 7 7"},
        {"getMouseCursorLLA at a screen position off the earth",
         [] {
           // Pixel (5, 6) is near a corner, where the line of sight misses the earth. The host
           // then answers 1, not the preset 2, and leaves the outputs alone; the null altitude
           // pointer is passed on as it is.
           gLat = gLon = 7.0;
           const int status = getMouseCursorLLA(5, 6, &gLat, &gLon, nullptr, PIData::PI_VERTDATUM_MSL);
           return texts(status, gLat);
         },
         424, RecordKind::CatchAll, {1, 2, 5, 6, 2}, {}, {}, {&gLat, &gLon, nullptr}, "1 7", "2 7"},
        {"getMouseCursorLLA at the screen centre: the camera centre",
         [] {
           // The position comes out of a projection, so latitude and longitude are compared with 0
           // within 1e-12. Without a host they are still 7, which makes both comparisons false.
           gLat = gLon = gAlt = 7.0;
           const int status = getMouseCursorLLA(640, 512, &gLat, &gLon, &gAlt, PIData::PI_VERTDATUM_WGS84);
           return texts(status, std::fabs(gLat) < 1e-12, std::fabs(gLon) < 1e-12, gAlt);
         },
         424, RecordKind::CatchAll, {1, 2, 640, 512, 1}, {}, {}, {&gLat, &gLon, &gAlt}, "0 true true 0",
         "2 false false 7"},
        {"getAltitudeForLL", [] { return text(getAltitudeForLL(0.5, 1.0, PIData::PI_VERTDATUM_MSL)); }, 424,
         RecordKind::CatchAll, {2, 2}, {kInvalid, 0.5, 1.0}, {}, {}, "0", "-999999999"},
        {"getAltitudeForLL beyond the pole", [] { return text(getAltitudeForLL(2.0, 1.0, PIData::PI_VERTDATUM_WGS84)); },
         424, RecordKind::CatchAll, {2, 1}, {kInvalid, 2.0, 1.0}, {}, {}, "-999999999", "-999999999"},
        {"getMouseCursorEntity with none", [] { return text(getMouseCursorEntity()); }, 424, RecordKind::CatchAll, {3},
         {}, {}, {kAnyAddress}, "0", "0"},
        {"getMouseCursorEntity",
         [this, &user] {
           // The next row relies on this beam being under the cursor and expects the platform that
           // owns it.
           user.entityUnderCursor = beam;
           return text(getMouseCursorEntity());
         },
         424, RecordKind::CatchAll, {3}, {}, {}, {kAnyAddress}, text(beam), "0"},
        {"getMouseCursorPlatform: the beam's platform", [] { return text(getMouseCursorPlatform()); }, 424,
         RecordKind::CatchAll, {4}, {}, {}, {kAnyAddress}, text(p), "0"},
        {"geodeticToScreenXY of the camera centre",
         [] {
           // -1 marks an output the host did not write; on success both are replaced by the middle
           // of the window, 640 and 512.
           double x = -1.0, y = -1.0;
           const int status = geodeticToScreenXY(0.0, 0.0, 0.0, &x, &y, "MainView");
           return texts(status, x, y);
         },
         424, RecordKind::CatchAll, {5, 1}, {0.0, 0.0, 0.0}, {"MainView"}, {kAnyAddress, kAnyAddress}, "0 640 512",
         "1 -1 -1"},
        {"geodeticToScreenXY of a point behind the earth",
         [] {
           // A longitude of 3.0 radians is about 172 degrees away from the camera centre at 0, so
           // the earth hides the point and x keeps its marker.
           double x = -1.0, y = -1.0;
           return texts(geodeticToScreenXY(0.0, 3.0, 0.0, &x, &y, "MainView"), x);
         },
         424, RecordKind::CatchAll, {5, 1}, {0.0, 3.0, 0.0}, {"MainView"}, {kAnyAddress, kAnyAddress}, "1 -1", "1 -1"},
        {"geodeticToScreenXY in an unknown viewport",
         [] {
           double x = -1.0, y = -1.0;
           return text(geodeticToScreenXY(0.0, 0.0, 0.0, &x, &y, "Nowhere"));
         },
         424, RecordKind::CatchAll, {5, 1}, {0.0, 0.0, 0.0}, {"Nowhere"}, {kAnyAddress, kAnyAddress}, "1", "1"},
    };
  }
};

TEST_F(ApplicationServicesTest, WrappersSendTheirRecordsAndReadTheHostsAnswers) { expectRequests(rows()); }

TEST_F(ApplicationServicesTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(ApplicationServicesTest, OutsideKorvidTheCursorAndOverheadQueriesMakeNoDisplayRequest)
{
  for (korvStandin::Application app : {korvStandin::Application::Tavlix, korvStandin::Application::Tavlix10})
  {
    host().setApplication(app);
    // Both settings would make the queries answer true, so a false result can come only from the
    // check of the application.
    display().user().overheadMode = true;
    display().user().cursorOnEarth = true;
    // Emptied on each pass, so that the checks below see just the requests made under this
    // application.
    journal().clear();
    double lat = 0.0, lon = 0.0;
    EXPECT_FALSE(getOverheadMode());
    EXPECT_FALSE(getMostRecentCursorLatLon(&lat, &lon));
    EXPECT_TRUE(journal().withId(400).empty());
    EXPECT_TRUE(journal().withId(401).empty());
  }
  host().setApplication(korvStandin::Application::Korvid10);
  // The two application queries exclude each other here, yet the overhead query does reach the
  // host under this application too.
  EXPECT_FALSE(runningInKORVID());
  EXPECT_TRUE(runningInKORVID10());
  EXPECT_TRUE(getOverheadMode());
}

TEST_F(ApplicationServicesTest, OnlyALongitudeLeftInvalidMakesTheCursorQueryFail)
{
  // A host that writes only the latitude: the longitude keeps the caller's invalid value.
  host().serve(401, RecordKind::PointerAndPointer,
               [](korvStandin::ServiceRequest& r) -> void* {
                 *static_cast<double*>(r.as<PI_DATA_POINTER_AND_POINTER>().pointer) = 0.25;
                 return nullptr;
               },
               "test");
  double lat = 0.0, lon = kInvalid;
  EXPECT_FALSE(getMostRecentCursorLatLon(&lat, &lon));
  // The host still writes no longitude, so the NaN is what the wrapper finds after the call.
  lon = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(getMostRecentCursorLatLon(&lat, &lon)) << "a NaN coordinate does not count as invalid";
}

TEST_F(ApplicationServicesTest, MagneticVarianceComesFromTheWorldMagneticModelAtTheScenarioTime)
{
  // Must be the year used in the time stamps below, because scenario times count seconds from the
  // start of the reference year.
  scenario().setReferenceYear(2020);
  const double lat = 40.0 * kDeg, lon = -75.0 * kDeg;
  const double t = 86400.0 * 100;  // day 100 of 2020
  double expected = 0.0;
  korvCore::WorldMagneticModel model;
  // The expected value comes from calling the model directly with the same position and time, so
  // the test checks what the host passes to the model, not the model itself. The model returns 0
  // on success.
  ASSERT_EQ(model.calculateMagneticVariance(korvCore::Vec3(lat, lon, 1000.0),
                                            korvCore::TimeStamp(2020, korvCore::Seconds(t)), expected),
            0);
  EXPECT_DOUBLE_EQ(getMagneticVariance(lat, lon, 1000.0, t), expected);
  // The entity's position at the current time (0): the platform stands at lat, lon, 1000 m.
  double atStart = 0.0;
  ASSERT_EQ(model.calculateMagneticVariance(korvCore::Vec3(lat, lon, 1000.0),
                                            korvCore::TimeStamp(2020, korvCore::Seconds(0.0)), atStart),
            0);
  EXPECT_DOUBLE_EQ(getMagneticVariance(beam), atStart) << "a beam stands where its platform stands";
  EXPECT_DOUBLE_EQ(getMagneticVariance(lat, lon, 1000.0, -1.0), atStart) << "-1: now";
  // No usable position: the host leaves the latitude in place, which is no answer.
  EXPECT_TRUE(std::isnan(getMagneticVariance(2.0, lon, 0.0, t)));
  // The position is usable here and the infinite time alone has to lead to NaN.
  EXPECT_TRUE(std::isnan(getMagneticVariance(lat, lon, 0.0, std::numeric_limits<double>::infinity())));
}

// The overload that takes a position answers NaN without a host, unlike the entity overload in the
// table, which answers -999999999.
TEST_F(ApplicationServicesTest, WithNoHostTheMagneticVarianceIsNotANumber)
{
  unbind();
  korvStandin::StderrCapture err;
  EXPECT_TRUE(std::isnan(getMagneticVariance(0.5, 1.0, 0.0, -1.0)));
  EXPECT_EQ(err.text(), korvStandin::kUnboundCall);
  bind();
}

TEST_F(ApplicationServicesTest, ScreenPositionsAndCursorPositionsAreInverse)
{
  // The camera over 40N 75W looking north, 45 degrees down, from 50 km.
  setCameraCenterPos(40.0 * kDeg, -75.0 * kDeg, 0.0);
  setCameraRAE(50000.0, 0.0, -45.0 * kDeg);
  // The points are in degrees: the camera centre itself, then one to the north-west and one to the
  // south-east, so that errors in sign or axis order show up.
  const struct
  {
    double lat, lon;
  } points[] = {{40.0, -75.0}, {40.05, -75.02}, {39.98, -74.97}};
  for (const auto& p : points)
  {
    double x = 0.0, y = 0.0;
    ASSERT_EQ(geodeticToScreenXY(p.lat * kDeg, p.lon * kDeg, 0.0, &x, &y, "MainView"), 0) << p.lat;
    // The altitude starts at -1 so that the 0 expected below proves it was written.
    double lat = 0.0, lon = 0.0, alt = -1.0;
    // Screen positions are whole pixels: the point comes back within a pixel's ground size.
    ASSERT_EQ(getMouseCursorLLA(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), &lat, &lon, &alt,
                                PIData::PI_VERTDATUM_WGS84),
              0);
    // 1e-5 radians is roughly 64 m on the ground, which leaves room for the rounding to whole
    // pixels at a range of 50 km.
    EXPECT_NEAR(lat, p.lat * kDeg, 1e-5);
    EXPECT_NEAR(lon, p.lon * kDeg, 1e-5);
    EXPECT_EQ(alt, 0.0);
  }
  double x = 0.0, y = 0.0;
  ASSERT_EQ(geodeticToScreenXY(40.0 * kDeg, -75.0 * kDeg, 0.0, &x, &y, "MainView"), 0);
  EXPECT_NEAR(x, 640.0, 1e-6) << "the centre is in the middle";
  EXPECT_NEAR(y, 512.0, 1e-6);
  ASSERT_EQ(geodeticToScreenXY(40.05 * kDeg, -75.0 * kDeg, 0.0, &x, &y, "MainView"), 0);
  // The screen's y grows downwards, so a point 0.05 degrees further north has the smaller y.
  EXPECT_LT(y, 512.0) << "north is up the screen when looking north";
  ASSERT_EQ(geodeticToScreenXY(40.0 * kDeg, -74.99 * kDeg, 0.0, &x, &y, "MainView"), 0);
  // -74.99 lies 0.01 degrees east of the centre at -75, and x grows to the right.
  EXPECT_GT(x, 640.0) << "east is to the right";
}

TEST_F(ApplicationServicesTest, AnUnknownVerticalDatumIsRefused)
{
  // With the cursor on the earth, the datum is the one thing left to refuse.
  display().user().cursorOnEarth = true;
  double lat = 3.0, lon = 3.0;
  const std::string said = console([&] {
    // The status is the preset 2, not the 1 given for a position off the earth: a refused request
    // leaves the record unanswered. For the same reason the altitude query returns its preset
    // -999999999.
    EXPECT_EQ(getMouseCursorLLA(&lat, &lon, nullptr, static_cast<PIData::PIVerticalDatum_t>(7)), 2);
    EXPECT_EQ(getAltitudeForLL(0.1, 0.1, static_cast<PIData::PIVerticalDatum_t>(7)), kInvalid);
  });
  EXPECT_EQ(lat, 3.0);
  // The refusal must name the offending value, so that it can be found from the console text
  // alone.
  EXPECT_NE(said.find("vertical datum 7"), std::string::npos) << said;
}
}
