// Animated lines, circles, the range tool and entity calculations.

#include <fstream>

#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/tests/DisplayServicesTest.h"

namespace
{
using namespace displayTest;
using namespace PIKorvid;

std::vector<double> gValues;
const EEarthModelCalculations_t kWgs84 = static_cast<EEarthModelCalculations_t>(2);

class GraphicsTest : public DisplayServicesTest
{
protected:
  // Lines and circles draw ids from one sequence, so the rows depend on their order: the line gets
  // 1, the circle 2, and removeAnimatedLine(2) takes the circle away. 2147483647 is the answer of
  // a refused creation and also of a creation without a host.
  std::vector<WrapperCase> rows()
  {
    const unsigned long p = platform, b = beam;
    return {
        {"createAnimatedLine with the remote-control defaults",
         [] {
           // The record holds its whole numbers as signed 32-bit values: 4285726975 less
           // 4294967296 is -9240321.
           return text(createAnimatedLine(0.1, 0.2, 0.0, 0.3, 0.4, 100.0, 65280, 255, 4285726975u, 4718591, 1.0, 50,
                                          0.0, 0.0, -1.0, false));
         },
         419, RecordKind::CatchAll, {65280, 255, -9240321, 4718591, 50, 0},
         {0.1, 0.2, 0.0, 0.3, 0.4, 100.0, 1.0, 0.0, 0.0, -1.0}, {}, {kAnyAddress}, "1", "2147483647"},
        {"createCircle",
         [] { return text(createCircle(0.1, 0.2, 0.0, 5000.0, 16716031, 2.0, 0.0, -1.0, true)); }, 420,
         RecordKind::CatchAll, {16716031, 1}, {0.1, 0.2, 0.0, 5000.0, 2.0, 0.0, -1.0}, {}, {kAnyAddress}, "2",
         "2147483647"},
        {"createCircle of no radius", [] { return text(createCircle(0.1, 0.2, 0.0, 0.0, 0, 1.0, 0.0, -1.0, false)); },
         420, RecordKind::CatchAll, {0, 0}, {0.1, 0.2, 0.0, 0.0, 1.0, 0.0, -1.0}, {}, {kAnyAddress}, "2147483647",
         "2147483647"},
        {"createAnimatedLine beyond the pole",
         [] {
           // 2.0 radians is more than a quarter turn (about 1.5708), so this latitude does not
           // exist and no line is made.
           return text(createAnimatedLine(2.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1, 2, 3, 4, 1.0, 1, 0.0, 0.0, -1.0, false));
         },
         419, RecordKind::CatchAll, {1, 2, 3, 4, 1, 0}, {2.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, -1.0}, {},
         {kAnyAddress}, "2147483647", "2147483647"},
        {"removeAnimatedLine of the circle", none([] { removeAnimatedLine(2); }), 411, RecordKind::Bare, {}, {}, {},
         {kAnyAddress}, "", ""},
        {"rangeAssociationOptions", none([p, b] { rangeAssociationOptions(p, b, true, kWgs84); }), 408,
         RecordKind::CatchAll, {1, 2}, {}, {}, {kAnyAddress, kAnyAddress}, "", ""},
        {"rangeRemoveAll", none([] { rangeRemoveAll(); }), 407, RecordKind::Bare, {}, {}, {}, {nullptr}, "", ""},
        {"loadRangeConfiguration", [] { return text(loadRangeConfiguration("range text\n", false, "")); }, 442,
         RecordKind::CatchAll, {0, 1, 0}, {}, {"range text\n", ""}, {}, "0", "1"},
        {"loadRangeConfiguration appended", [] { return text(loadRangeConfiguration("more\n", true, "ignored")); },
         442, RecordKind::CatchAll, {0, 1, 1}, {}, {"more\n", "ignored"}, {}, "0", "1"},
        {"getRangeConfiguration", [] { return getRangeConfiguration(); }, 442, RecordKind::CatchAll, {1}, {}, {},
         {kAnyAddress}, "range text\nmore\n", ""},
        {"loadRangeConfiguration of nothing", [] { return text(loadRangeConfiguration("", false, "")); }, 442,
         RecordKind::CatchAll, {0, 1, 0}, {}, {"", ""}, {}, "1", "1"},
        {"calculateEntityValue of the Mach number",
         [p] {
           // One old element shows that the host replaces the list: the size stays 1 where
           // appending would make it 2. Without a host the size is also 1, so the status is what
           // tells the two apart.
           gValues = {7.0};
           const int status = calculateEntityValue(CALC_MACH_NUMBER, p, -1.0, gValues);
           return texts(status, gValues.size());
         },
         443, RecordKind::CatchAll, {0, 1, 4}, {-1.0}, {}, {kAnyAddress, &gValues}, "0 1", "1 1"},
        {"calculateEntityValue of the sun's position",
         [p] {
           // The sun's position is refused even with a host, and the 7 that remains shows that the
           // failed call leaves the list alone.
           gValues = {7.0};
           const int status = calculateEntityValue(CALC_SUN_POSITION, p, 0.0, gValues);
           return texts(status, gValues[0]);
         },
         443, RecordKind::CatchAll, {0, 1, 0}, {0.0}, {}, {kAnyAddress, &gValues}, "1 7", "1 7"},
    };
  }
};

TEST_F(GraphicsTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // The platform flies east at 340.294 m/s (Mach 1 at sea level), level, at 0 m.
  korvStandin::Entity* e = scenario().entity(platform);
  // A copy of the first point, so fields not set here keep the scenario's values and the copy
  // outlives the emptying of the list below.
  PIData::PIPlatformPoint point = e->as<korvStandin::PlatformData>()->points.points()[0];
  point.position.z = 0.0;
  point.velocity = PIData::PIPoint{340.294, 0.0, 0.0};
  // Emptied before the add, so the edited point is the entity's single one.
  e->as<korvStandin::PlatformData>()->points = {};
  e->as<korvStandin::PlatformData>()->points.add(point);
  expectRequests(rows());
  EXPECT_EQ(display().scene().lines().size(), 1u);
  EXPECT_TRUE(display().scene().circles().empty()) << "removeAnimatedLine removes circles too";
  // The rangeRemoveAll row came after the row that made the association.
  EXPECT_TRUE(display().scene().associations().empty());
}

TEST_F(GraphicsTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

TEST_F(GraphicsTest, RemoveAnimatedLinePassesTheAddressOfItsId)
{
  int seen = 0;
  // Answers request 411 with a handler that copies the number while the call is in progress. The
  // record of this Bare request is the address of the number itself, with no fields around it.
  host().serve(411, RecordKind::Bare,
               [&seen](korvStandin::ServiceRequest& r) -> void* {
                 seen = *static_cast<const int*>(r.record);
                 return nullptr;
               },
               "test");
  removeAnimatedLine(5);
  EXPECT_EQ(seen, 5);
}

TEST_F(GraphicsTest, TheRangeToolKeepsOneAssociationPerPairAndReadsConfigurationFiles)
{
  rangeAssociationOptions(platform, beam, false, kWgs84);
  // The same pair in reverse order: it updates the association made above, whose flag goes from
  // false to true, and adds no second one.
  rangeAssociationOptions(beam, platform, true, static_cast<EEarthModelCalculations_t>(1));
  ASSERT_EQ(display().scene().associations().size(), 1u);
  EXPECT_TRUE(display().scene().associations()[0].flag);
  rangeAssociationOptions(platform, 999, true, kWgs84);
  EXPECT_EQ(display().scene().associations().size(), 1u) << "an unknown entity is refused";

  TempDir dir;
  std::ofstream(dir.file("range.cfg")) << "from file\n";
  // With an empty text the configuration is read from the file. The rows show the other side: a
  // text that is not empty wins, and the file name "ignored" is passed over.
  EXPECT_EQ(loadRangeConfiguration("", false, dir.file("range.cfg")), 0);
  EXPECT_EQ(getRangeConfiguration(), "from file\n");
  // A file that cannot be read gives 1 and, even with append set, leaves the configuration as it
  // was.
  EXPECT_EQ(loadRangeConfiguration("", true, dir.file("missing.cfg")), 1);
  EXPECT_EQ(getRangeConfiguration(), "from file\n");
}

TEST_F(GraphicsTest, EntityValuesFollowTheirDefinitions)
{
  // One point: velocity east 100, north 100, up 50 m/s at 11 000 m; heading
  // north-east, pitched up 10 degrees, no roll.
  korvStandin::Entity* e = scenario().entity(platform);
  PIData::PIPlatformPoint point = e->as<korvStandin::PlatformData>()->points.points()[0];
  point.position.z = 11000.0;
  point.velocity = PIData::PIPoint{100.0, 100.0, 50.0};
  point.orientation = PIData::PIPoint{45.0 * kDeg, 10.0 * kDeg, 0.0};
  e->as<korvStandin::PlatformData>()->points = {};
  e->as<korvStandin::PlatformData>()->points.add(point);

  // The squares add up to 10000 + 10000 + 2500 = 22500, so the speed is 150 m/s and the expected
  // Mach number is 150 / 295.154, about 0.5082.
  const double speed = std::sqrt(100.0 * 100.0 * 2 + 50.0 * 50.0);
  // The climb angle is atan(50 / 141.42), about 19.47 degrees. It is steeper than the 10 degrees
  // of pitch, so the angle of attack comes to about -9.47 degrees and the total angle to +9.47.
  const double gamma = std::atan2(50.0, std::sqrt(2.0) * 100.0);
  const struct
  {
    PIEntityCalculation kind;
    double expected;
    // The Mach reference is known to six digits, hence 1e-5; the angles follow from the inputs
    // alone and need room just for rounding, hence 1e-12.
    double tolerance;
  } cases[] = {
      // 295.154 m/s: the 1976 standard atmosphere's speed of sound at 11 000 m
      // geometric altitude (its published table, 6 digits).
      {CALC_MACH_NUMBER, speed / 295.154, 1e-5},
      {CALC_COURSE, 45.0 * kDeg, 1e-12},
      {CALC_FLIGHT_PATH_ANGLE, gamma, 1e-12},
      // Wings level along the track: the angle of attack is pitch less climb, no sideslip.
      {CALC_ANGLE_OF_ATTACK, 10.0 * kDeg - gamma, 1e-12},
      {CALC_SIDESLIP, 0.0, 1e-12},
      {CALC_TOTAL_ANGLE_OF_ATTACK, std::fabs(10.0 * kDeg - gamma), 1e-12},
  };
  for (const auto& c : cases)
  {
    std::vector<double> values{1.0, 2.0};
    // The beam's id is passed, yet the expected values are those of the platform's point: a beam
    // is answered from its platform. The time -1.0 is accepted, while -5.0 is refused at the end
    // of this test.
    ASSERT_EQ(calculateEntityValue(c.kind, beam, -1.0, values), 0) << c.kind;
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], c.expected, c.tolerance) << c.kind;
  }
  // A heading 90 degrees off the track: all sideslip.
  point.orientation = PIData::PIPoint{135.0 * kDeg, 0.0, 0.0};
  // The track stays at 45 degrees while the nose points to 135, so the platform moves towards its
  // own left and the sideslip comes out as -90 degrees.
  point.velocity = PIData::PIPoint{100.0, 100.0, 0.0};
  e->as<korvStandin::PlatformData>()->points = {};
  e->as<korvStandin::PlatformData>()->points.add(point);
  std::vector<double> values;
  ASSERT_EQ(calculateEntityValue(CALC_SIDESLIP, platform, 0.0, values), 0);
  EXPECT_NEAR(values[0], -90.0 * kDeg, 1e-12);
  // Sea level: the standard atmosphere's 340.294 m/s.
  point.position.z = 0.0;
  point.velocity = PIData::PIPoint{0.0, 340.294, 0.0};
  e->as<korvStandin::PlatformData>()->points = {};
  e->as<korvStandin::PlatformData>()->points.add(point);
  ASSERT_EQ(calculateEntityValue(CALC_MACH_NUMBER, platform, 0.0, values), 0);
  EXPECT_NEAR(values[0], 1.0, 1e-6);

  EXPECT_EQ(calculateEntityValue(CALC_COURSE, 999, 0.0, values), 1) << "unknown entity";
  EXPECT_EQ(calculateEntityValue(static_cast<PIEntityCalculation>(10), platform, 0.0, values), 1);
  EXPECT_EQ(calculateEntityValue(CALC_COURSE, platform, -5.0, values), 1) << "no point before the data";
}
}
