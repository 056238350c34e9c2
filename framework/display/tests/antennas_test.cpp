// Antennas and radar cross sections.

#include <limits>
#include <type_traits>

#include "framework/data/PIDataAttributes.h"
#include "framework/display/PIKorvidAntennas.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// Checks the antenna and radar cross section wrappers in two ways: a table compares the records
// they send and the answers they return, with and without a host, and separate tests cover pattern
// values, refusals and unusual answers. The fixture's beam carries the antenna, while its platform
// carries the radar cross section settings.
class AntennasTest : public DisplayServicesTest
{
protected:
  // The order of the rows matters, because they share one host and later rows read what earlier
  // ones set. For example, the gain of 33 set in one row is the on-axis pattern gain expected
  // further down, and the rows without a pattern depend on the clearAntennaInfo just before them.
  std::vector<WrapperCase> rows()
  {
    // The lambdas run after this function has returned, so the ids are copied into locals and
    // captured by value.
    const unsigned long b = beam, p = platform;
    const std::vector<const void*> id = {kAnyAddress};
    // Columns: label, call, service, record kind, the integers, doubles, strings and pointers
    // expected in the record, then the answer with the host and the answer without one. Most
    // getters preload their answer slot, so the last column follows from the record: {5, 0} gives
    // 0 and getRCSdB's NaN gives nan. The pattern gain has the azimuth in that slot and still has
    // to answer nan.
    return {
        {"getAntennaName before any setting", [b] { return text(static_cast<int>(getAntennaName(b))); }, 429,
         RecordKind::CatchAll, {5, 0}, {}, {}, id, "0", "0"},
        {"setAntennaInfo",
         [b] {
           // Expected as {0, 1, 1, 2, 2}: operation 0, status preset 1, then name 1, algorithm 2
           // and polarity 2. The host turns the preset into 0 on success; without a host the 1
           // comes back.
           return text(setAntennaInfo(b, ANTNAME_ALGORITHM, ANTALGO_GAUSS, POLARITY_VERTICAL, "pattern.txt", 30.0,
                                      1000.0, 9400.0));
         },
         429, RecordKind::CatchAll, {0, 1, 1, 2, 2}, {30.0, 1000.0, 9400.0}, {"pattern.txt"}, id, "0", "1"},
        {"setAntennaInfo of a platform",
         [p] { return text(setAntennaInfo(p, ANTNAME_NONE, ANTALGO_NONE, POLARITY_UNKNOWN, "", 0.0, 0.0, 0.0)); }, 429,
         RecordKind::CatchAll, {0, 1, 0, 0, 0}, {0.0, 0.0, 0.0}, {""}, id, "1", "1"},
        {"getAntennaName", [b] { return text(static_cast<int>(getAntennaName(b))); }, 429, RecordKind::CatchAll, {5, 0},
         {}, {}, id, "1", "0"},
        {"getAntennaAlgorithm", [b] { return text(static_cast<int>(getAntennaAlgorithm(b))); }, 429,
         RecordKind::CatchAll, {6, 0}, {}, {}, id, "2", "0"},
        {"getAntennaFilename", [b] { return getAntennaFilename(b); }, 429, RecordKind::CatchAll, {7}, {}, {""}, id,
         "pattern.txt", ""},
        {"setAntennaGain", [b] { return text(setAntennaGain(b, 33.0)); }, 429, RecordKind::CatchAll, {2, 1}, {33.0}, {},
         id, "0", "1"},
        {"getAntennaGain", [b] { return text(getAntennaGain(b)); }, 429, RecordKind::CatchAll, {8}, {0.0}, {}, id, "33",
         "0"},
        {"setAntennaPower", [b] { return text(setAntennaPower(b, 500.0)); }, 429, RecordKind::CatchAll, {3, 1}, {500.0},
         {}, id, "0", "1"},
        {"getAntennaPower", [b] { return text(getAntennaPower(b)); }, 429, RecordKind::CatchAll, {9}, {0.0}, {}, id,
         "500", "0"},
        {"setAntennaFrequency", [b] { return text(setAntennaFrequency(b, 3000.0)); }, 429, RecordKind::CatchAll, {4, 1},
         {3000.0}, {}, id, "0", "1"},
        {"getAntennaFrequency", [b] { return text(getAntennaFrequency(b)); }, 429, RecordKind::CatchAll, {10}, {0.0},
         {}, id, "3000", "0"},
        {"setAntennaPolarity", [b] { return text(setAntennaPolarity(b, POLARITY_RIGHTCIRC)); }, 429,
         RecordKind::CatchAll, {12, 1, 7}, {}, {}, id, "0", "1"},
        {"getAntennaPolarity", [b] { return text(static_cast<int>(getAntennaPolarity(b))); }, 429, RecordKind::CatchAll,
         {13, 0}, {}, {}, id, "7", "0"},
        {"getAntennaPatternGain on the axis", [b] { return text(getAntennaPatternGain(b, 0.0, 0.0)); }, 429,
         RecordKind::CatchAll, {11}, {0.0, 0.0}, {}, id, "33", "nan"},
        {"clearAntennaInfo", none([b] { clearAntennaInfo(b); }), 429, RecordKind::CatchAll, {1}, {}, {}, id, "", ""},
        // A host that cannot answer leaves the azimuth where the gain would be: no gain.
        {"getAntennaPatternGain with no pattern", [b] { return text(getAntennaPatternGain(b, 0.25, 0.1)); }, 429,
         RecordKind::CatchAll, {11}, {0.25, 0.1}, {}, id, "nan", "nan"},
        {"getAntennaPatternGain with no pattern on the axis", [b] { return text(getAntennaPatternGain(b, 0.0, 0.0)); },
         429, RecordKind::CatchAll, {11}, {0.0, 0.0}, {}, id, "nan", "nan"},
        {"setAntennaInfo of 0 dB in every direction",
         [b] { return text(setAntennaInfo(b, ANTNAME_ALGORITHM, ANTALGO_OMNI, POLARITY_VERTICAL, "", 0.0, 1.0, 1.0)); },
         429, RecordKind::CatchAll, {0, 1, 1, 5, 2}, {0.0, 1.0, 1.0}, {""}, id, "0", "1"},
        {"getAntennaPatternGain of 0 dB on the axis", [b] { return text(getAntennaPatternGain(b, 0.0, 0.0)); }, 429,
         RecordKind::CatchAll, {11}, {0.0, 0.0}, {}, id, "0", "nan"},
        {"clearAntennaInfo again", none([b] { clearAntennaInfo(b); }), 429, RecordKind::CatchAll, {1}, {}, {}, id, "",
         ""},
        {"setRCSPolarization", none([p] { setRCSPolarization(p, POLARITY_HORIZONTAL); }), 264, RecordKind::CatchAll,
         {3, 1}, {}, {}, id, "", ""},
        {"getRCSPolarization", [p] { return text(static_cast<int>(getRCSPolarization(p))); }, 264, RecordKind::CatchAll,
         {2, 0}, {}, {}, id, "1", "0"},
        {"setRCSFrequency", none([p] { setRCSFrequency(p, 9400.5f); }), 264, RecordKind::CatchAll, {5}, {9400.5}, {},
         id, "", ""},
        {"getRCSFrequency", [p] { return text(getRCSFrequency(p)); }, 264, RecordKind::CatchAll, {4}, {0.0}, {}, id,
         "9400.5", "0"},
        {"getRCSdB", [p] { return text(getRCSdB(p, 9400.0, 0.1, 0.2, POLARITY_VERTICAL)); }, 264, RecordKind::CatchAll,
         {6, 2}, {kNaN, 9400.0, 0.1, 0.2}, {}, id, "nan", "nan"},
    };
  }
};

// The reference `h` points into the scenario's own entity, so the widths set through it are those
// the host uses once a row selects the Gaussian pattern.
TEST_F(AntennasTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // A beam 10 degrees wide across and 5 degrees up.
  PIData::PIBeamHeader& h = scenario().entity(beam)->as<korvStandin::BeamData>()->header;
  h.horizontalBeamWidth = 10.0 * kDeg;
  h.verticalBeamWidth = 5.0 * kDeg;
  expectRequests(rows());
  // The last clearAntennaInfo row must have removed the beam's antenna, and the refused
  // setAntennaInfo on the platform must have left no entry behind either.
  EXPECT_TRUE(display().radio().antennas.empty()) << "cleared";
}

TEST_F(AntennasTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(AntennasTest, AGaussianPatternIsThreeDecibelsDownAtHalfItsBeamWidth)
{
  PIData::PIBeamHeader& h = scenario().entity(beam)->as<korvStandin::BeamData>()->header;
  h.horizontalBeamWidth = 10.0 * kDeg;
  h.verticalBeamWidth = 5.0 * kDeg;
  ASSERT_EQ(setAntennaInfo(beam, ANTNAME_ALGORITHM, ANTALGO_GAUSS, POLARITY_VERTICAL, "", 30.0, 1.0, 1.0), 0);
  EXPECT_DOUBLE_EQ(getAntennaPatternGain(beam, 5.0 * kDeg, 0.0), 27.0);
  EXPECT_DOUBLE_EQ(getAntennaPatternGain(beam, 0.0, -2.5 * kDeg), 27.0);
  EXPECT_DOUBLE_EQ(getAntennaPatternGain(beam, 5.0 * kDeg, 2.5 * kDeg), 24.0);
  ASSERT_EQ(setAntennaInfo(beam, ANTNAME_ALGORITHM, ANTALGO_OMNI, POLARITY_VERTICAL, "", 2.0, 1.0, 1.0), 0);
  // Far off the axis the gain is still the 2 dB that was set: the omnidirectional pattern ignores
  // both angles and the beam widths.
  EXPECT_DOUBLE_EQ(getAntennaPatternGain(beam, 3.0, 1.0), 2.0);
  EXPECT_EQ(setAntennaInfo(beam, static_cast<PIAntennaName_t>(10), ANTALGO_OMNI, POLARITY_VERTICAL, "", 2.0, 1.0, 1.0),
            1);
  EXPECT_EQ(setAntennaGain(beam, std::numeric_limits<double>::infinity()), 1);
  // 2 is the gain from the last accepted setAntennaInfo, so the infinite value was not stored.
  EXPECT_DOUBLE_EQ(getAntennaGain(beam), 2.0);
}

// The file name goes in through the data wrappers and the frequency through the display wrappers.
// Setting one must leave the other in place, although both use the same service number.
TEST_F(AntennasTest, TheDataAndDisplaySidesOfService264ShareTheEntity)
{
  PIData::setPlatformRCSPatternFileName(platform, "ship.rcs");
  setRCSFrequency(platform, 3000.0f);
  EXPECT_EQ(PIData::getPlatformRCSPatternFileName(platform), "ship.rcs");
  EXPECT_EQ(getRCSFrequency(platform), 3000.0f);
  setRCSFrequency(platform, -1.0f);
  setRCSPolarization(platform, static_cast<PIAntennaPolarity_t>(12));
  EXPECT_EQ(getRCSFrequency(platform), 3000.0f) << "refused";
  // No polarity was set before the refused value 12, so the query still gives the unknown
  // polarity.
  EXPECT_EQ(getRCSPolarization(platform), POLARITY_UNKNOWN);
}

// A host may answer any number: the enums carry it as it came. Their underlying type is
// fixed as int (the type of the answers), so every answer is a value of the enum type.
TEST_F(AntennasTest, OutOfRangeHostAnswersAreCarriedAsTheyCame)
{
  // Without a fixed underlying type, casting 99 to an enum with a smaller range of values would
  // have no defined result, and the checks below would mean nothing.
  static_assert(std::is_same<std::underlying_type<PIAntennaName_t>::type, int>::value, "fixed as int");
  static_assert(std::is_same<std::underlying_type<PIAntennaAlgorithm_t>::type, int>::value, "fixed as int");
  static_assert(std::is_same<std::underlying_type<PIAntennaPolarity_t>::type, int>::value, "fixed as int");
  // Slot 1 is where these getters read their answer. The size check keeps the lambda from writing
  // past the end of a shorter record.
  const auto answer99 = [](korvStandin::ServiceRequest& request) -> void* {
    auto& ints = request.as<PI_DATA_CATCHALL>().ints;
    if (ints.size() > 1)
      ints[1] = 99;
    return nullptr;
  };
  // Operations 5, 6 and 13 are the name, algorithm and polarity queries, as in the table above;
  // operation 2 of service 264 is the polarization query.
  for (const int operation : {5, 6, 13})
    host().setTestAnswer(429, operation, answer99);
  host().setTestAnswer(264, 2, answer99);
  const PIAntennaName_t name = getAntennaName(beam);
  const PIAntennaAlgorithm_t algorithm = getAntennaAlgorithm(beam);
  const PIAntennaPolarity_t polarity = getAntennaPolarity(beam);
  const PIAntennaPolarity_t rcsPolarity = getRCSPolarization(platform);
  EXPECT_EQ(99, static_cast<int>(name));
  EXPECT_EQ(99, static_cast<int>(algorithm));
  EXPECT_EQ(99, static_cast<int>(polarity));
  EXPECT_EQ(99, static_cast<int>(rcsPolarity));
}

TEST_F(AntennasTest, WithNoHostThePatternGainIsNotANumber)
{
  unbind();
  korvStandin::StderrCapture err;
  EXPECT_TRUE(std::isnan(getAntennaPatternGain(beam, 0.25, 0.1)));
  // The text is compared as a whole, so the single call must print this message and nothing else.
  EXPECT_EQ(err.text(), korvStandin::kUnboundCall);
  bind();
}
}
