// The calculation engine against GeographicLib (fixtures made by data/gen_geodesy.py):
// fence membership at the range bound, ground distance and bearings, and the
// course, speed and closing state of platform pairs.

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "plugins/proximap/SRTCalcEngine.h"
#include "plugins/proximap/SRTPoint.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"

namespace
{
using proximapTest::DEG;
using proximapTest::ProximapTest;

constexpr double MM = 0.001;
// korvCore's geodesic (Sodano's closed form) agrees with GeodSolve within 5e-8 of the
// distance plus 1 mm: 1.2 mm at 4 km, 11 mm at 200 km.
double distanceTolerance(double distance) { return MM + 5e-8 * distance; }
constexpr double AZIMUTH_TOLERANCE_DEG = 1e-4;

// fmod leaves a value between -360 and 360, so one correction by a full turn is enough to reach
// -180 to 180. For 359.99995 and 0.00003 the difference of 359.99992 becomes -0.00008, and the
// result is 0.00008.
double angleDifferenceDeg(double a, double b)
{
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0)
    d -= 360.0;
  if (d < -180.0)
    d += 360.0;
  return std::fabs(d);
}

PIData::PIPlatformPoint pointAt(double latDeg, double lonDeg, double alt = 0.0, double east = 0.0, double north = 0.0,
                                double up = 0.0)
{
  // Latitude and longitude are given in degrees and stored in radians; altitude and velocity pass
  // through unchanged. The frame is the one the tool itself uses without the mean sea level
  // option.
  PIData::PIPlatformPoint p;
  p.frame = srtPointFrame(false);
  p.position = PIData::PIPoint{latDeg * DEG, lonDeg * DEG, alt};
  p.velocity = PIData::PIPoint{east, north, up};
  p.time = 0.0;
  return p;
}

// geofence() looks through the platforms of the scenario, while calculate() works only on the two
// points handed to it. The fence tests therefore create platforms and the others mostly use
// pointAt().
class CalcEngineTest : public ProximapTest
{
protected:
  SRTCalcEngine engine;
};

TEST_F(CalcEngineTest, FenceMembershipAtTheBoundIsExactAroundEveryReference)
{
  // case -> (reference, expected inside ids)
  struct Group
  {
    double lat = 0.0;
    double lon = 0.0;
    std::uint64_t centre = 0;
    std::set<std::uint64_t> inside;
    std::set<std::uint64_t> all;
  };
  std::map<std::string, Group> groups;
  for (const auto& row : proximapTest::readCsv("fence_geodsolve.csv"))
  {
    // A row holds the case, the reference's latitude and longitude, two values used for the name,
    // the platform's latitude and longitude, and 1 if it lies inside.
    ASSERT_EQ(8u, row.size());
    Group& g = groups[row[0]];
    g.lat = std::stod(row[1]);
    g.lon = std::stod(row[2]);
    const auto id = platform(row[0] + " " + row[3] + " " + row[4], std::stod(row[5]), std::stod(row[6]));
    g.all.insert(id);
    if (row[7] == "1")
      g.inside.insert(id);
  }
  ASSERT_EQ(6u, groups.size());
  for (auto& item : groups)
  {
    // The centre itself, at an altitude: the ground distance ignores it.
    item.second.centre = platform(item.first + " centre", item.second.lat, item.second.lon, 3000.0);
    item.second.inside.insert(item.second.centre);
  }
  for (const auto& item : groups)
  {
    SCOPED_TRACE(item.first);
    const Group& g = item.second;
    std::set<std::uint64_t> fenced = engine.geofence(g.lat * DEG, g.lon * DEG, 4000.0);
    // All six groups share one scenario, so a fence may also hold platforms of another group. Only
    // the ids of this group are compared.
    std::set<std::uint64_t> ours;
    for (const auto id : fenced)
    {
      if (g.all.count(id) || id == g.centre)
        ours.insert(id);
    }
    EXPECT_EQ(g.inside, ours);
    // This checks the fixture rather than the engine: a short or damaged file could otherwise make
    // the comparison above pass on too few platforms.
    EXPECT_EQ(7u, g.inside.size());  // five at the bound, one at 1 km, the centre
  }
}

TEST_F(CalcEngineTest, ARangeOfZeroKeepsOnlyTheCentreWhateverItsAltitude)
{
  const auto centre = platform("centre", 45.0, -75.0, 0.0);
  const auto above = platform("above", 45.0, -75.0, 10000.0);
  // 0.00001 degrees of longitude at 45 N is about 0.8 m.
  platform("near", 45.0, -74.99999, 0.0);  // under a metre away
  // The bound is inclusive: a distance of 0 is within a range of 0.
  EXPECT_EQ((std::set<std::uint64_t>{centre, above}), engine.geofence(45.0 * DEG, -75.0 * DEG, 0.0));
}

TEST_F(CalcEngineTest, PlatformsWithoutAPointTheToolCanPlaceStayOutside)
{
  const auto placed = platform("placed", 10.0, 10.0);
  PIData::PIPlatformHeader header;
  header.name = "no points";
  PIData::createPlatform(&header, nullptr);
  // A range that is not a number fences nothing.
  EXPECT_EQ((std::set<std::uint64_t>{placed}), engine.geofence(10.0 * DEG, 10.0 * DEG, 1.0));
  // Comparisons with NaN are false, so the result depends on which way round the engine tests the
  // range; here it has to exclude even the platform at the centre.
  EXPECT_TRUE(engine.geofence(10.0 * DEG, 10.0 * DEG, std::nan("")).empty());
}

TEST_F(CalcEngineTest, DistanceAndBearingsAgreeWithGeodSolve)
{
  const auto rows = proximapTest::readCsv("geometry_geodsolve.csv");
  // The count keeps the loop from passing on an empty or shortened file.
  ASSERT_EQ(24u, rows.size());
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row[0] + " to " + row[3] + " " + row[4]);
    const PIData::PIPlatformPoint reference = pointAt(std::stod(row[1]), std::stod(row[2]));
    const PIData::PIPlatformPoint target = pointAt(std::stod(row[3]), std::stod(row[4]));
    // The platform comes first and the reference second; swapping them would exchange the two
    // bearings.
    const SRTCalcResult r = engine.calculate(&target, &reference);
    EXPECT_NEAR(std::stod(row[5]), r.groundDistance, distanceTolerance(std::stod(row[5])));
    // The bearings are compared round the circle, so a fixture azimuth of -90 agrees with an
    // engine bearing of 270.
    EXPECT_LT(angleDifferenceDeg(std::stod(row[6]), r.bearingFromSource / DEG), AZIMUTH_TOLERANCE_DEG);
    EXPECT_LT(angleDifferenceDeg(std::stod(row[7]), r.bearingToSource / DEG), AZIMUTH_TOLERANCE_DEG);
    EXPECT_NEAR(std::stod(row[8]), r.elevationFromSource / DEG, 1e-9);
    EXPECT_GE(r.bearingFromSource, 0.0);
    EXPECT_LT(r.bearingFromSource, 2.0 * M_PI);
    EXPECT_GE(r.bearingToSource, 0.0);
    EXPECT_LT(r.bearingToSource, 2.0 * M_PI);
  }
}

TEST_F(CalcEngineTest, CourseSpeedAndClosingStatesOfRestApproachAndSeparation)
{
  struct Row
  {
    const char* name;
    double refEast, refNorth;  // reference at (0, 0) velocity
    double east, north, up;    // platform 1 km north of it
    // 0 means neither, 1 approaching and 2 separating.
    int closing;
    double course;  // degrees
    double speed;
  };
  // Course and speed describe the platform alone, so they stay 0 when just the reference moves.
  // The closing state depends on the relative velocity along the line between them: it is 0 for a
  // crossing at right angles and for equal velocities, even though the platforms move.
  const Row rows[] = {
      {"both at rest", 0, 0, 0, 0, 0, 0, 0.0, 0.0},
      {"approaching", 0, 0, 0, -100, 0, 1, 180.0, 100.0},
      {"reference approaching", 0, 50, 0, 0, 0, 1, 0.0, 0.0},
      {"separating", 0, 0, 0, 100, 0, 2, 0.0, 100.0},
      {"crossing", 0, 0, 30, 0, 0, 0, 90.0, 30.0},
      {"same velocity", 10, 10, 10, 10, 0, 0, 45.0, std::sqrt(200.0)},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    const PIData::PIPlatformPoint reference = pointAt(0.0, 0.0, 0.0, row.refEast, row.refNorth);
    // A degree of latitude at the equator is about 110574 m, which puts the platform 1000 m due
    // north.
    const PIData::PIPlatformPoint target = pointAt(1000.0 / 110574.0, 0.0, 0.0, row.east, row.north, row.up);
    const SRTCalcResult r = engine.calculate(&target, &reference);
    EXPECT_EQ(row.closing, r.closingState);
    EXPECT_NEAR(row.course, r.course / DEG, 1e-9);
    EXPECT_NEAR(row.speed, r.speed, 1e-9);
  }
}

TEST_F(CalcEngineTest, MissingPointsGiveZerosAndUnknownVelocitiesCountAsRest)
{
  const SRTCalcResult none = engine.calculate(nullptr, nullptr);
  EXPECT_EQ(0.0, none.course + none.speed + none.altitude + none.groundDistance);

  PIData::PIPlatformPoint target = pointAt(20.0, 30.0, 1500.0);
  // The marker for an unknown velocity must not be taken for numbers, or it would show up as a
  // speed.
  target.velocity = PIData::PI_INVALID_POINT;
  const SRTCalcResult alone = engine.calculate(&target, nullptr);
  EXPECT_EQ(0.0, alone.course);
  EXPECT_EQ(0.0, alone.speed);
  EXPECT_EQ(1500.0, alone.altitude);
  EXPECT_EQ(0.0, alone.groundDistance);
  EXPECT_EQ(0, alone.closingState);

  // A reference on the platform itself.
  const SRTCalcResult same = engine.calculate(&target, &target);
  // Two points in the same place have no direction between them, so the distance has to be exactly
  // 0 and the closing state neutral.
  EXPECT_EQ(0.0, same.groundDistance);
  EXPECT_EQ(0, same.closingState);
}
}
