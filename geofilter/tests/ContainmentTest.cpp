// Containment of circles, polygons and volumes against the GeodSolve,
// CartConvert and numpy reference tables, their result codes, and the
// pre-checks agreeing with the full computation.
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Calculations.h"
#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/tests/GeoFilterTest.h"
#include "core/NumberText.h"

namespace
{
using geoTest::rad;

// The zones of zone_shapes.csv, keep-in, validated.
std::map<std::string, std::unique_ptr<UTILS::GeoFilter>> fixtureZones()
{
  // A circle takes one row; a polygon or volume takes one row per corner, in corner order. The
  // columns are name, kind, radius, latitude, longitude and altitude, with angles in degrees.
  std::map<std::string, std::unique_ptr<UTILS::GeoFilter>> zones;
  for (const auto& row : geoTest::readCsv("zone_shapes.csv"))
  {
    const std::string& name = row[0];
    const std::string& kind = row[1];
    const double lat = rad(korvCore::cLocaleStrtod(row[3]));
    const double lon = rad(korvCore::cLocaleStrtod(row[4]));
    const double alt = korvCore::cLocaleStrtod(row[5]);
    // A reference into the map: a new name starts as a null pointer, which the branches below use
    // to tell a zone's first corner, the one that also becomes its origin, from the later ones.
    auto& zone = zones[name];
    if (kind == "circle")
    {
      auto circle = std::make_unique<UTILS::GeoFilterCircleImpl>(name);
      circle->setOrigin(lat, lon, 0.0);
      circle->setRadius(korvCore::cLocaleStrtod(row[2]));
      zone = std::move(circle);
    }
    else if (kind == "polygon")
    {
      if (!zone)
      {
        zone = std::make_unique<UTILS::GeoFilter2DPolygonImpl>(name);
        zone->setOrigin(lat, lon, 0.0);
      }
      static_cast<UTILS::GeoFilter2DPolygon&>(*zone).addVertex(lat, lon);
    }
    else
    {
      if (!zone)
      {
        zone = std::make_unique<UTILS::GeoFilter3DVolumeImpl>(name);
        zone->setOrigin(lat, lon, alt);
      }
      static_cast<UTILS::GeoFilter3DVolume&>(*zone).addVertex(lat, lon, alt);
    }
  }
  // Runs after all rows are read, because the checks need the complete set of corners. The
  // expectations are not fatal, so a zone that fails them is still returned and the calling test
  // goes on with it.
  for (auto& item : zones)
  {
    if (auto* polygon = dynamic_cast<UTILS::GeoFilter2DPolygon*>(item.second.get()))
    {
      EXPECT_EQ(0, polygon->validatePolygon(-0.01f)) << item.first;
    }
    if (auto* volume = dynamic_cast<UTILS::GeoFilter3DVolume*>(item.second.get()))
    {
      EXPECT_EQ(0, volume->createVolume()) << item.first;
    }
  }
  return zones;
}

TEST(ZoneContainment, ReferencePositionsInAndOutOfEveryZone)
{
  auto zones = fixtureZones();
  const auto rows = geoTest::readCsv("zone_positions.csv");
  // Keeps the test from passing on an empty or truncated table, where the loop would check little
  // or nothing.
  ASSERT_GT(rows.size(), 50u);
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row[0] + ": " + row[5]);
    // A name without a shape makes at() throw, where operator[] would add a null zone and the next
    // line would dereference it.
    UTILS::GeoFilter& zone = *zones.at(row[0]);
    const double lat = rad(korvCore::cLocaleStrtod(row[1]));
    const double lon = rad(korvCore::cLocaleStrtod(row[2]));
    const double alt = korvCore::cLocaleStrtod(row[3]);
    const bool inside = row[4] == "1";
    EXPECT_EQ(inside, zone.inRegion(lat, lon, alt));
    // inRegion answers the geometry alone, while passesFilter also depends on this flag: true lets
    // inside positions pass, false lets outside ones pass. Each row sets the flag both ways, so
    // the order of the rows does not matter.
    zone.setInsideRegion(true);
    EXPECT_EQ(inside, zone.passesFilter(lat, lon, alt));
    zone.setInsideRegion(false);
    EXPECT_EQ(!inside, zone.passesFilter(lat, lon, alt));
  }
}

TEST(ZoneContainment, ClockwiseSquareIsReorderedButKeepsItsVertexOrder)
{
  auto zones = fixtureZones();
  auto& cw = static_cast<UTILS::GeoFilter2DPolygon&>(*zones.at("square_cw"));
  auto& ccw = static_cast<UTILS::GeoFilter2DPolygon&>(*zones.at("square_ccw"));
  EXPECT_TRUE(cw.areVerticesClockwise());
  EXPECT_FALSE(ccw.areVerticesClockwise());
  std::vector<korvCore::Vec3> added;
  for (const auto& row : geoTest::readCsv("zone_shapes.csv"))
  {
    if (row[0] == "square_cw")
      added.emplace_back(rad(korvCore::cLocaleStrtod(row[3])), rad(korvCore::cLocaleStrtod(row[4])), 0.0);
  }
  // The comparison is exact, which works because both sides come from the same text through the
  // same conversion to radians. It shows that reordering for the containment test does not leak
  // into the corners a caller reads back.
  EXPECT_EQ(added, cw.getVertices());
  // Validating again finds the stored points counter-clockwise.
  EXPECT_EQ(0, cw.validatePolygon(-0.01f));
  EXPECT_FALSE(cw.areVerticesClockwise());
}

TEST(ZoneContainment, VertexAddedAfterAClockwiseValidationKeepsThePolygonWhole)
{
  // A clockwise triangle, validated (and reordered), then given a fourth
  // vertex in its own clockwise order: the square it makes holds its centre.
  UTILS::GeoFilter2DPolygonImpl square("late vertex");
  square.setOrigin(rad(10.0), rad(20.0), 0.0);
  square.addVertex(rad(10.0), rad(20.0));
  square.addVertex(rad(10.01), rad(20.0));
  square.addVertex(rad(10.01), rad(20.01));
  ASSERT_EQ(0, square.validatePolygon(-0.01f));
  ASSERT_TRUE(square.areVerticesClockwise());
  // As added, the four corners run north, east and south from the first, which is clockwise, so
  // the flag is expected to be true again after the second validation.
  square.addVertex(rad(10.0), rad(20.01));
  ASSERT_EQ(0, square.validatePolygon(-0.01f));
  EXPECT_TRUE(square.areVerticesClockwise());
  EXPECT_TRUE(square.inRegion(rad(10.005), rad(20.005), 0.0));
  // This position lies beyond the diagonal that closed the triangle: its latitude offset of 0.002
  // is less than its longitude offset of 0.008. Only a polygon that took in the fourth corner
  // holds it.
  EXPECT_TRUE(square.inRegion(rad(10.002), rad(20.008), 0.0));
  EXPECT_FALSE(square.inRegion(rad(10.02), rad(20.005), 0.0));
}

TEST(ZoneContainment, ClockwisePolygonStartingWithAStraightRunIsReordered)
{
  // The first three vertices lie on one meridian: the orientation comes from
  // the first real turn.
  UTILS::GeoFilter2DPolygonImpl polygon("straight start");
  polygon.setOrigin(rad(10.0), rad(20.0), 0.0);
  // The first pair has to name its type, since the bare braces after it give the compiler nothing
  // to deduce the list's element type from.
  for (const auto& v : {std::pair<double, double>{10.0, 20.0}, {10.005, 20.0}, {10.01, 20.0}, {10.01, 20.01},
                        {10.0, 20.01}})
    polygon.addVertex(rad(v.first), rad(v.second));
  ASSERT_EQ(0, polygon.validatePolygon(-0.01f));
  EXPECT_TRUE(polygon.areVerticesClockwise());
  EXPECT_TRUE(polygon.inRegion(rad(10.005), rad(20.005), 0.0));
  EXPECT_FALSE(polygon.inRegion(rad(10.005), rad(20.02), 0.0));
}

TEST(ZoneContainment, UnvalidatedZonesHoldEverything)
{
  // Three ways to be unready: no origin and no corners, corners without a call to validatePolygon,
  // and a volume without a call to createVolume.
  UTILS::GeoFilter2DPolygonImpl empty("empty");
  UTILS::GeoFilter2DPolygonImpl unchecked("unchecked");
  unchecked.setOrigin(rad(1.0), rad(1.0), 0.0);
  unchecked.addVertex(rad(1.0), rad(1.0));
  unchecked.addVertex(rad(1.0), rad(1.1));
  unchecked.addVertex(rad(1.1), rad(1.1));
  UTILS::GeoFilter3DVolumeImpl volume("no box");
  for (UTILS::GeoFilter* zone : std::vector<UTILS::GeoFilter*>{&empty, &unchecked, &volume})
  {
    SCOPED_TRACE(zone->getName());
    // Radians, so these positions are far from the unchecked triangle near 1 degree (about 0.017
    // rad); a zone that used its corners anyway would answer false.
    for (const double lat : {-1.0, 0.0, 1.2})
    {
      EXPECT_TRUE(zone->inRegion(lat, 2.0, 0.0));
      zone->setInsideRegion(true);
      EXPECT_TRUE(zone->passesFilter(lat, 2.0, 0.0));
      // Holding everything turns round for a keep-out zone: it refuses every position until it is
      // validated.
      zone->setInsideRegion(false);
      EXPECT_FALSE(zone->passesFilter(lat, 2.0, 0.0));
    }
  }
}

// One expected outcome of a check: the returned code and the exact text on stderr, empty on
// success. The label names the zone in both tests, and in the volume test it also selects how the
// corners are built.
struct CodeCase
{
  const char* what;
  int expected;
  std::string message;
};

const char POLYGON_PREFIX[] = "\nInvalid geo-filter polygon:  \n\t\t";
const char VOLUME_PREFIX[] = "\nInvalid geo-filter volume:  \n\t\t";

void addSquare(UTILS::GeoFilter3DVolume& volume, double lat, double lon, double alt, bool concave = false)
{
  volume.addVertex(rad(lat), rad(lon), alt);
  volume.addVertex(rad(lat), rad(lon + 0.01), alt);
  // The third corner is pulled in past the diagonal between its neighbours. On that diagonal the
  // two offsets add up to 0.01 degrees; here they add up to 0.007, so the corner points inwards
  // and the face is concave.
  if (concave)
    volume.addVertex(rad(lat + 0.002), rad(lon + 0.005), alt);
  else
    volume.addVertex(rad(lat + 0.01), rad(lon + 0.01), alt);
  volume.addVertex(rad(lat + 0.01), rad(lon), alt);
}

TEST(ZoneChecks, PolygonResultCodesAndTheirTexts)
{
  struct Polygon
  {
    CodeCase c;
    std::vector<std::pair<double, double>> vertices;
  };
  const std::vector<Polygon> cases = {
      {{"two vertices", 1, std::string(POLYGON_PREFIX) + "Polygon must contain at least 3 vertices\n\n"},
       {{1.0, 1.0}, {1.0, 1.01}}},
      {{"concave quadrilateral", 2, std::string(POLYGON_PREFIX) + "Polygon failed convex test\n\n"},
       {{1.0, 1.0}, {1.0, 1.01}, {1.002, 1.005}, {1.01, 1.0}}},
      {{"convex quadrilateral", 0, ""}, {{1.0, 1.0}, {1.0, 1.01}, {1.01, 1.01}, {1.01, 1.0}}},
  };
  for (const Polygon& p : cases)
  {
    SCOPED_TRACE(p.c.what);
    UTILS::GeoFilter2DPolygonImpl polygon(p.c.what);
    polygon.setOrigin(rad(1.0), rad(1.0), 0.0);
    for (const auto& v : p.vertices)
      polygon.addVertex(rad(v.first), rad(v.second));
    // Capturing starts after the corners are added, so the text compared is that of
    // validatePolygon alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.c.expected, polygon.validatePolygon(-0.01f));
    EXPECT_EQ(p.c.message, testing::internal::GetCapturedStderr());
  }
}

TEST(ZoneChecks, PolygonVertexBeforeTheOriginIsDropped)
{
  UTILS::GeoFilter2DPolygonImpl polygon("no origin");
  testing::internal::CaptureStderr();
  polygon.addVertex(0.1, 0.2);
  EXPECT_EQ(std::string(POLYGON_PREFIX) + "Reference origin must be specified before adding vertices\n\n",
            testing::internal::GetCapturedStderr());
  EXPECT_TRUE(polygon.getVertices().empty());
}

TEST(ZoneChecks, VolumeResultCodesAndTheirTexts)
{
  // A concave face is reported twice: first by the polygon check, then by the volume, which says
  // which half of the corners failed. Both texts are expected, in that order.
  const std::string polygonConvex = std::string(POLYGON_PREFIX) + "Polygon failed convex test\n\n";
  const std::vector<CodeCase> cases = {
      {"5 vertices", 1, std::string(VOLUME_PREFIX) + "Volume must contain at least 6 vertices\n\n"},
      {"7 vertices", 2, std::string(VOLUME_PREFIX) + "Volume must have an even # of points\n\n"},
      {"no origin", 6, std::string(VOLUME_PREFIX) + "No reference origin specified\n\n"},
      {"concave first face", 3,
       polygonConvex + VOLUME_PREFIX + "Volume face defined by first half of vertices failed convex test\n\n"},
      {"concave last face", 4,
       polygonConvex + VOLUME_PREFIX + "Volume face defined by last half of vertices failed convex test\n\n"},
      {"two squares", 0, ""},
  };
  for (const CodeCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    UTILS::GeoFilter3DVolumeImpl volume(what);
    // This case still gets its eight corners, enough and even in number, so that the missing
    // origin is the only thing wrong with it.
    if (what != "no origin")
      volume.setOrigin(rad(5.0), rad(6.0), 100.0);
    if (what == "5 vertices" || what == "7 vertices")
    {
      // Five is odd as well as too few, yet code 1 is expected: the minimum is tested before the
      // parity. Seven passes the minimum and so reaches the parity test.
      const int count = what == "5 vertices" ? 5 : 7;
      for (int i = 0; i < count; ++i)
        volume.addVertex(rad(5.0 + 0.001 * i), rad(6.0 + 0.001 * (i % 2)), 100.0);
    }
    else
    {
      addSquare(volume, 5.0, 6.0, 100.0, what == "concave first face");
      addSquare(volume, 5.0, 6.0, 900.0, what == "concave last face");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.expected, volume.createVolume());
    EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
    // The position is 35 degrees north of the volume. A volume that failed its checks has no box
    // and holds everything, this position included; only the valid one leaves it out.
    EXPECT_EQ(c.expected == 0, !volume.inRegion(rad(40.0), rad(6.0), 0.0));
  }
}

TEST(ZoneBox, TiltedVolumeMatchesNumpysCovarianceEigenvectors)
{
  auto zones = fixtureZones();
  const auto& volume = dynamic_cast<const UTILS::GeoFilter3DVolumeImpl&>(*zones.at("volume8"));
  const Wml::Box3<double>& box = volume.box();
  for (const auto& row : geoTest::readCsv("box_fit.csv"))
  {
    const std::string& what = row[0];
    // Tells which axis an axis row describes. Centre and extent rows do not use it, but the column
    // must still hold a number there, or stoi throws.
    const int i = std::stoi(row[1]);
    const double v[3] = {korvCore::cLocaleStrtod(row[2]), korvCore::cLocaleStrtod(row[3]),
                         korvCore::cLocaleStrtod(row[4])};
    SCOPED_TRACE(what + " " + row[1]);
    if (what == "axis")
    {
      // Eigenvectors are defined up to their sign.
      const double sign = (box.axis[i][0] * v[0] + box.axis[i][1] * v[1] + box.axis[i][2] * v[2]) < 0 ? -1.0 : 1.0;
      // The axes are unit vectors, hence the tighter tolerance than for the centre and extents,
      // which are lengths. Comparing by index also checks that the axes come in the table's order.
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], sign * box.axis[i][k], 1e-9);
    }
    else if (what == "centre")
    {
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], box.center[k], 1e-6);
    }
    else if (what == "extent")
    {
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], box.extent[k], 1e-6);
    }
  }
}

TEST(ZoneBox, EveryVertexOfTheVolumeIsInside)
{
  auto zones = fixtureZones();
  auto& volume = dynamic_cast<UTILS::GeoFilter3DVolume&>(*zones.at("volume8"));
  // The box ends exactly at the outermost corners, so some corners lie on its faces, where a
  // rounding error in the conversion could put them outside.
  for (const korvCore::Vec3& v : volume.getVertices())
    EXPECT_TRUE(volume.inRegion(v.lat(), v.lon(), v.alt()));
}

// The geometric answer computed the long way, as the zones define it.
bool circleReference(const UTILS::GeoFilterCircle& circle, double lat, double lon)
{
  // A radius of 0 or less holds everything, as an unvalidated polygon does. Otherwise the geodesic
  // distance decides, and a position exactly at the radius is inside.
  return circle.getRadius() <= 0.0 ||
         korvCore::sodanoInverse(circle.getRefLat(), circle.getRefLon(), 0.0, lat, lon) <= circle.getRadius();
}

TEST(ZonePreChecks, CircleAnswersEqualTheGeodesicNearTheRadius)
{
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const double radius : {1.0, 150.0, 10000.0, 999999.0})
  {
    UTILS::GeoFilterCircleImpl circle("c");
    // Latitudes stop a degree short of the poles, while longitudes cover the full circle. The
    // fixed seed gives the same centres and positions on each run.
    const double lat0 = rad(-89.0 + 178.0 * unit(rng));
    const double lon0 = rad(-180.0 + 360.0 * unit(rng));
    circle.setOrigin(lat0, lon0, 0.0);
    circle.setRadius(radius);
    int disagreements = 0;
    // Odd rounds ask for a distance within 2 m of the radius, where a pre-check that decides too
    // eagerly would show; even rounds spread from the centre out to three radii.
    for (int i = 0; i < 4000; ++i)
    {
      // Distances within a few metres of the radius, and anywhere up to 3 radii.
      const double distance = i % 2 ? radius + (unit(rng) - 0.5) * 4.0 : 3.0 * radius * unit(rng);
      double lat = 0.0;
      double lon = 0.0;
      korvCore::sodanoDirect(lat0, lon0, 0.0, distance, korvCore::TWO_PI * unit(rng), &lat, &lon);
      // Both answers start from the same latitude and longitude, so it does not matter how exactly
      // sodanoDirect meets the distance asked for. Counting gives one failure per radius instead
      // of thousands.
      if (circle.inRegion(lat, lon, 0.0) != circleReference(circle, lat, lon))
        ++disagreements;
    }
    EXPECT_EQ(0, disagreements) << "radius " << radius;
  }
}

TEST(ZoneGeometry, EveryEdgeAndCornerOfASquareHoldsItsPoints)
{
  // Counter-clockwise, in the tangent plane: the bisection meets each edge from a
  // different side, and a point exactly on any of them is inside.
  const Wml::Vector2<double> square[] = {{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}};
  struct Case
  {
    double x;
    double y;
    bool inside;
  };
  const Case cases[] = {
      // on each edge
      {1.0, 0.0, true}, {2.0, 1.0, true}, {1.0, 2.0, true}, {0.0, 1.0, true},
      // at each corner, and the centre
      {0.0, 0.0, true}, {2.0, 0.0, true}, {2.0, 2.0, true}, {0.0, 2.0, true}, {1.0, 1.0, true},
      // just outside each edge
      {1.0, -1e-9, false}, {2.0 + 1e-9, 1.0, false}, {1.0, 2.0 + 1e-9, false}, {-1e-9, 1.0, false},
  };
  for (const Case& c : cases)
  {
    // For (1, 2) the diagonal to corner 2 gives 2 * 2 - 2 * 1 = 2, so the search takes the wedge
    // of corners 2 and 3, whose edge gives 0: inside. With y larger by 1e-9 that edge gives -2e-9:
    // outside.
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const Wml::Vector2<double> p(c.x, c.y);
    EXPECT_EQ(c.inside, Wml::PointInConvexOrderLogN(4, square, p));
    // Only the answer is compared. For a point on a tested line the flag ends up false even with a
    // margin of 0, because 0 > 0 does not hold.
    bool robust = true;
    EXPECT_EQ(c.inside, Wml::PointInConvexOrderLogN(4, square, p, 0.0, &robust));
  }
}

TEST(ZonePreChecks, PolygonAnswersEqualTheConverterNearTheEdges)
{
  // A 16-gon; positions within millimetres of its edges and vertices.
  const double lat0 = rad(48.3);
  const double lon0 = rad(-4.5);
  korvCore::CoordinateConverter converter;
  converter.setReferenceOrigin(lat0, lon0, 0.0);
  UTILS::GeoFilter2DPolygonImpl polygon("16-gon");
  std::vector<Wml::Vector2<double>> plane;
  for (int k = 0; k < 16; ++k)
  {
    const double angle = korvCore::TWO_PI * k / 16.0;
    korvCore::Coordinate local(korvCore::COORD_SYS_XEAST,
                               korvCore::Vec3(5000.0 * std::cos(angle), 5000.0 * std::sin(angle), 0.0));
    korvCore::Coordinate lla;
    ASSERT_EQ(0, converter.convert(local, lla, korvCore::COORD_SYS_LLA));
    if (k == 0)
      polygon.setOrigin(lla.lat(), lla.lon(), 0.0);
    polygon.addVertex(lla.lat(), lla.lon());
  }
  ASSERT_EQ(0, polygon.validatePolygon(-0.01f));
  // The polygon's origin is its first corner, not the centre used above, so the reference needs a
  // second converter to work in the same tangent plane as the zone. The corners were made with a
  // growing angle from east to north, counter-clockwise, and can go to PointInConvexOrderLogN as
  // they are.
  korvCore::CoordinateConverter zonePlane;
  zonePlane.setReferenceOrigin(polygon.getRefLat(), polygon.getRefLon(), 0.0);
  for (const korvCore::Vec3& v : polygon.getVertices())
  {
    korvCore::Coordinate p;
    zonePlane.convert(korvCore::Coordinate(korvCore::COORD_SYS_LLA, v), p, korvCore::COORD_SYS_XEAST);
    plane.emplace_back(p.x(), p.y());
  }

  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int disagreements = 0;
  int nearEdge = 0;
  // Compares the zone with the full conversion at one position of the tangent plane. The zone
  // receives latitude and longitude with altitude 0, which shifts the point slightly, so the
  // expected answer is taken from the position converted back and not from x and y.
  const auto check = [&](double x, double y) {
    korvCore::Coordinate lla;
    zonePlane.convert(korvCore::Coordinate(korvCore::COORD_SYS_XEAST, korvCore::Vec3(x, y, 0.0)), lla,
                      korvCore::COORD_SYS_LLA);
    korvCore::Coordinate back;
    zonePlane.convert(korvCore::Coordinate(korvCore::COORD_SYS_LLA, korvCore::Vec3(lla.lat(), lla.lon(), 0.0)), back,
                      korvCore::COORD_SYS_XEAST);
    // x and y alone would also match a position on the far side of the earth, so the height off
    // the plane is bounded too.
    const bool expected = std::fabs(back.z()) <= 9567205.5 &&
                          Wml::PointInConvexOrderLogN(16, plane.data(), Wml::Vector2<double>(back.x(), back.y()));
    if (polygon.inRegion(lla.lat(), lla.lon(), 0.0) != expected)
      ++disagreements;
  };
  for (int i = 0; i < 20000; ++i)
  {
    // Near an edge or a vertex, within millimetres (a third within micrometres).
    const int k = static_cast<int>(unit(rng) * 16.0) % 16;
    const Wml::Vector2<double>& a = plane[k];
    const Wml::Vector2<double>& b = plane[(k + 1) % 16];
    // Every fourth position starts exactly at a corner, where two edges meet.
    const double t = i % 4 == 0 ? 0.0 : unit(rng);
    // Up to 1 mm to either side of the edge, or up to 1 micrometre in every third round. A
    // positive value moves the point to the left of the edge, which is the inner side.
    const double off = (unit(rng) - 0.5) * 2e-3 * (i % 3 == 0 ? 1e-3 : 1.0);
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double length = std::hypot(ex, ey);
    if (std::fabs(off) < 1e-5)
      ++nearEdge;
    check(a.x + t * ex - ey / length * off, a.y + t * ey + ex / length * off);
  }
  for (int i = 0; i < 5000; ++i)
  {
    // On and near the diagonals from the first vertex, inside and beyond.
    const Wml::Vector2<double>& v = plane[1 + static_cast<int>(unit(rng) * 15.0) % 15];
    // The bisection tests against the lines from corner 0 to the others, so these positions fall
    // where its choice of wedge is closest. Values above 1 go beyond the far corner; in even
    // rounds the offset is 0 and the point stays on the line.
    const double t = 1.5 * unit(rng);
    const double off = (unit(rng) - 0.5) * 1e-6 * (i % 2);
    check(plane[0].x + t * (v.x - plane[0].x) + off, plane[0].y + t * (v.y - plane[0].y) - off);
  }
  for (int i = 0; i < 5000; ++i)
  {
    // Anywhere out to three radii from the centre.
    const double angle = korvCore::TWO_PI * unit(rng);
    const double r = 15000.0 * unit(rng);
    // The first corner lies 5000 m east of the centre, so going back by that much starts the
    // circle of positions at about the middle of the polygon.
    check(plane[0].x - 5000.0 + r * std::cos(angle), plane[0].y + r * std::sin(angle));
  }
  EXPECT_EQ(0, disagreements);
  // Every third round of the first loop stays within 1e-6 m of its edge and is counted, about
  // 6,700 in all. The limit fails the test if a change to the offsets stops it from probing close
  // to the edges.
  EXPECT_GT(nearEdge, 100);
}
}
