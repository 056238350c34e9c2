// The GOG object model: construction, records and extents (absolute extents against
// GeographicLib's CartConvert, tests/data/tangent_plane.csv), boxes, equality and the
// distance conversion.

#include <cfloat>
#include <functional>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/FontGLFonts.h"
#include "gog/GOGDistance.h"
#include "gog/Hemisphere.h"
#include "gog/tests/GogTestSupport.h"

namespace
{
using gogTest::stderrOf;

// The three low and high pairs of getExtents. For absolute objects they are latitude, longitude
// and altitude; for relative ones they are the plain offsets along the three axes.
struct Extents
{
  double lowFirst, highFirst, lowSecond, highSecond, lowThird, highThird;
};

Extents extentsOf(const CPGOGObject& object)
{
  // The values start at zero, so one that getExtents left unwritten would read as 0 and not as a
  // random number. The out parameters alternate low and high, in the order of the members.
  Extents e{};
  object.getExtents(&e.lowFirst, &e.highFirst, &e.lowSecond, &e.highSecond, &e.lowThird, &e.highThird);
  return e;
}

TEST(CPGOGObject, ConstructionValues)
{
  CPGOGCircle circle;
  EXPECT_EQ(circle.kind, 6);
  const Extents e = extentsOf(circle);
  // The extents start inverted, each low at the largest double and each high at the most negative
  // one, so that the first record replaces both ends whatever its sign.
  EXPECT_EQ(e.lowFirst, DBL_MAX);
  EXPECT_EQ(e.highFirst, -DBL_MAX);
  EXPECT_EQ(e.lowSecond, DBL_MAX);
  EXPECT_EQ(e.highSecond, -DBL_MAX);
  EXPECT_EQ(e.lowThird, DBL_MAX);
  EXPECT_EQ(e.highThird, -DBL_MAX);
  EXPECT_EQ(circle.offsetCourse, 0.0);
  EXPECT_EQ(circle.offsetPitch, 0.0);
  EXPECT_EQ(circle.offsetRoll, 0.0);
  EXPECT_EQ(circle.offsetAlt, 0.0);
  EXPECT_FALSE(circle.relative);
  EXPECT_TRUE(circle.depthBuffer);
  EXPECT_FALSE(circle.relativeToGround);
  EXPECT_FALSE(circle.tessellate);
  EXPECT_FALSE(circle.greatCircle);
  EXPECT_FALSE(circle.extrude);
  EXPECT_FALSE(circle.extrudeHeightSet);
  EXPECT_EQ(circle.extrudeHeight, 0.0);
  EXPECT_TRUE(circle.drawFlag);
  EXPECT_EQ(circle.lineColor.word(), 0xff0000ffu);
  EXPECT_EQ(circle.fillColor.word(), 0xff0000ffu);
  EXPECT_EQ(circle.lineWidth, 1);
  EXPECT_EQ(circle.pointSize, 1);
  EXPECT_EQ(circle.lineStyle, 0);
  EXPECT_FALSE(circle.filled);
  EXPECT_TRUE(circle.outline);
  EXPECT_EQ(circle.followFlags, 0);
  EXPECT_FALSE(circle.billboard);
  EXPECT_EQ(circle.name, "circles");
  EXPECT_EQ(circle.priority, "");
  EXPECT_EQ(circle.refLat, 22.1194392);
  EXPECT_EQ(circle.refLon, -159.9194988);
  EXPECT_EQ(circle.refAlt, 0.0);
  EXPECT_EQ(circle.fontList, gFontList);
  // The object has a font name and a list from the start, but no font: construction does not look
  // one up.
  EXPECT_EQ(circle.bitmapFont, nullptr);
  EXPECT_EQ(circle.fontName, "arialbd.ttf 8");
  EXPECT_TRUE(circle.comments.empty());
  EXPECT_EQ(circle.anglePrecision, 2u);
}

TEST(CPGOGObject, DefaultColours)
{
  const std::uint32_t words[] = {0xffffff00u, 0xff0000ffu, 0xff00ff00u, 0xffff0000u,
                                 0xff00ffffu, 0xff0080ffu, 0xffffffffu};
  // The colours are numbered from 1 and the table here from 0, hence n - 1. Red sits in the lowest
  // byte: color 6, 0xff0080ff, is red 0xff, green 0x80 and blue 0, an orange.
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(cpGogDefaultColor[n].word(), words[n - 1]) << "color" << n;
  const OpenGLColor red = cpGogDefaultColor[2];
  EXPECT_EQ(red.red(), 0xff);
  EXPECT_EQ(red.green(), 0);
  EXPECT_EQ(red.blue(), 0);
  EXPECT_EQ(red.alpha(), 0xff);
  EXPECT_EQ(OpenGLColor(0x00, 0x80, 0xff, 0xff).word(), 0xffff8000u);
}

TEST(CPGOGObject, KindsAndNames)
{
  struct Case
  {
    int requested;
    int kind;
    const char* name;
    int lineWidth;
  };
  // The last two rows ask for kinds that a point list does not have. Both 7 and 0 become kind 1
  // and take on everything that goes with it, the name points and the line width 2.
  const Case cases[] = {{1, 1, "points", 2}, {2, 2, "lines", 1}, {3, 3, "linesegs", 1},
                        {4, 4, "polygon", 1}, {7, 1, "points", 2}, {0, 1, "points", 2}};
  for (const Case& c : cases)
  {
    CPGOGPoints points(c.requested);
    EXPECT_EQ(points.kind, c.kind) << c.requested;
    EXPECT_EQ(points.name, c.name) << c.requested;
    EXPECT_EQ(points.lineWidth, c.lineWidth) << c.requested;
  }

  // A text is named after its own label; only an empty label falls back to the word text.
  EXPECT_EQ(CPGOGText("", nullptr).name, "text");
  CPGOGText hello("Hello world", nullptr);
  EXPECT_EQ(hello.kind, 5);
  EXPECT_EQ(hello.name, "Hello world");
  EXPECT_EQ(CPGOGArc().kind, 7);
  EXPECT_EQ(CPGOGArc().name, "arcs");
  EXPECT_EQ(CPGOGEllipsoid().kind, 8);
  EXPECT_EQ(CPGOGEllipsoid().name, "ellipsoid");
  CPGOGCylinder cylinder;
  EXPECT_EQ(cylinder.kind, 9);
  EXPECT_EQ(cylinder.name, "cylinders");
  EXPECT_EQ(cylinder.shapeKeyword, "cylinder");
  CPGOGCone cone;
  EXPECT_EQ(cone.kind, 11);
  EXPECT_EQ(cone.name, "cones");
  EXPECT_EQ(cone.shapeKeyword, "cone");
  LatLonAltBox box(true);
  EXPECT_EQ(box.kind, 10);
  EXPECT_EQ(box.name, "");
  EXPECT_TRUE(box.relativeBox);
  // The internals are built by finishProcessing from the boxes added, so a new box has none.
  EXPECT_EQ(box.internals, nullptr);
}

TEST(CPGOGObject, FontListIsBorrowed)
{
  gogTest::FontDir fonts;
  FontGLFontList list;
  {
    CPGOGText text("label", nullptr);
    text.setFontName("arial.ttf 10");
    EXPECT_EQ(text.fontName, "arial.ttf 10");
    EXPECT_EQ(text.bitmapFont, nullptr);  // no list attached
    // Attaching the list does not look up the name set before it; only a later setFontName does.
    // The count of 1 at the end shows this, since a lookup of arial.ttf 10 would have made a
    // second font.
    text.setFontList(&list);
    text.setFontName("arialbd.ttf 9");
    ASSERT_NE(text.bitmapFont, nullptr);
    EXPECT_EQ(text.bitmapFont, list.getGLBitmapFont("arialbd.ttf 9"));
  }
  EXPECT_EQ(list.bitmapFonts().size(), 1u);  // the list outlives the object
}

TEST(CPGOGObject, FinishingSetsTheReferencePoint)
{
  CPGOGCircle absolute;
  absolute.finishProcessing(false, 10.0, 20.0, 30.0);
  EXPECT_FALSE(absolute.relative);
  EXPECT_EQ(absolute.refLat, 10.0);
  EXPECT_EQ(absolute.refLon, 20.0);
  EXPECT_EQ(absolute.refAlt, 30.0);
  CPGOGCircle relative;
  // For a relative object the point passed in is ignored and zeros are stored. They also replace
  // the reference point set at construction, which would otherwise remain.
  relative.finishProcessing(true, 10.0, 20.0, 30.0);
  EXPECT_TRUE(relative.relative);
  EXPECT_EQ(relative.refLat, 0.0);
  EXPECT_EQ(relative.refLon, 0.0);
  EXPECT_EQ(relative.refAlt, 0.0);
}

// ---------------------------------------------------------------------------
// Tangent plane and extents

TEST(TangentPlane, AgreesWithCartConvert)
{
  // Columns 0 to 2 are the reference latitude, longitude and altitude, 3 to 5 the offsets in
  // metres, and 6 to 8 the resulting latitude, longitude and altitude, again in metres.
  const auto rows = gogTest::readNumberTable("tangent_plane.csv");
  // A table that is missing or nearly empty has to fail here, because the loop below would pass
  // without checking anything.
  ASSERT_GE(rows.size(), 5u);
  for (const auto& r : rows)
  {
    double lat = 0, lon = 0, altFeet = 0;
    convertTanPlane2LLA(r[0], r[1], r[2], r[3], r[4], r[5], lat, lon, altFeet);
    EXPECT_NEAR(lat, r[6], 1e-9) << r[0] << " " << r[1] << " " << r[3] << " " << r[4];
    EXPECT_NEAR(lon, r[7], 1e-9) << r[0] << " " << r[1] << " " << r[3] << " " << r[4];
    // The conversion gives the altitude in feet while the table has metres, so the expected value
    // is scaled by 3.28084.
    EXPECT_NEAR(altFeet, r[8] * 3.28084, 1e-5);
  }
}

// The CartConvert row of the offsets from the reference.
std::vector<double> referenceRow(double lat, double lon, double alt, double x, double y, double z)
{
  for (const auto& r : gogTest::readNumberTable("tangent_plane.csv"))
  {
    // The values are compared exactly, so a caller has to pass the same numbers as the table
    // holds; a reference latitude rounded to fewer digits finds no row.
    if (r[0] == lat && r[1] == lon && r[2] == alt && r[3] == x && r[4] == y && r[5] == z)
      return r;
  }
  ADD_FAILURE() << "no reference row";
  // Nine zeros keep the caller's use of columns 6 to 8 within range after the failure has been
  // recorded.
  return std::vector<double>(9, 0.0);
}

TEST(CPGOGCircle, AbsoluteExtentsWrapLongitudes)
{
  CPGOGCircle circle;
  circle.addEllipseAbsolute(1000, 1000, 22.1194392, -159.9194988, 0);
  ASSERT_EQ(circle.records.size(), 1u);
  EXPECT_EQ(circle.records[0].innerRadius, 0.0);
  const std::vector<double> ref = referenceRow(22.1194392, -159.9194988, 0, 1000, 1000, 0);
  // The row gives the corner at +1000, +1000, and its distance from the centre is the half width.
  // The low side is expected as its mirror image, not as a second conversion. The plus sign for
  // dLon takes away a negative longitude.
  const double dLat = ref[6] - 22.1194392;
  const double dLon = ref[7] + 159.9194988;
  const Extents e = extentsOf(circle);
  EXPECT_NEAR(e.lowFirst, 22.1194392 - dLat, 1e-9);
  EXPECT_NEAR(e.highFirst, 22.1194392 + dLat, 1e-9);
  // Longitudes are reported from 0 to 360: -159.9194988 becomes 200.0805012, and about 0.0097
  // degrees to either side give 200.0708 and 200.0902. The coarse checks below hold without the
  // table.
  EXPECT_NEAR(e.lowSecond, 360.0 - 159.9194988 - dLon, 1e-9);
  EXPECT_NEAR(e.highSecond, 360.0 - 159.9194988 + dLon, 1e-9);
  EXPECT_NEAR(e.lowSecond, 200.07, 0.005);
  EXPECT_NEAR(e.highSecond, 200.09, 0.005);
  EXPECT_EQ(e.lowThird, 0.0);
  EXPECT_EQ(e.highThird, 0.0);
}

TEST(CPGOGCircle, OnLongitudeZeroTheExtentsStraddleTheWrap)
{
  CPGOGCircle circle;
  circle.addEllipseAbsolute(1000, 1000, 0, 0, 0);
  const std::vector<double> ref = referenceRow(0, 0, 0, 1000, 1000, 0);
  const Extents e = extentsOf(circle);
  // Each end is wrapped by itself, so the low value, about 359.991, is greater than the high one,
  // about 0.009. Code that reads the second pair must not take low above high as a sign of no
  // records.
  EXPECT_NEAR(e.lowSecond, 360.0 - ref[7], 1e-9);
  EXPECT_LT(e.lowSecond, 360.0);
  EXPECT_NEAR(e.highSecond, ref[7], 1e-9);
  EXPECT_GT(e.highSecond, 0.0);
}

TEST(CPGOGCircle, RelativeExtentsAreDirect)
{
  CPGOGCircle circle;
  circle.addEllipseRelative(100, 50, 10, 20, 5, 25);
  circle.addEllipseRelative(10, 10, 500, -300, -7, 0);
  EXPECT_EQ(circle.records[0].innerRadius, 25.0);
  const Extents e = extentsOf(circle);
  // Each limit may come from another record. On the first axis 10 - 100 = -90 and 500 + 10 = 510;
  // on the second -300 - 10 = -310 and 20 + 50 = 70. The inner radius of 25 plays no part.
  EXPECT_EQ(e.lowFirst, -90.0);
  EXPECT_EQ(e.highFirst, 510.0);
  EXPECT_EQ(e.lowSecond, -310.0);
  EXPECT_EQ(e.highSecond, 70.0);
  EXPECT_EQ(e.lowThird, -7.0);
  EXPECT_EQ(e.highThird, 5.0);
}

TEST(CPGOGArc, StoresRadiansAndGrowsExtents)
{
  CPGOGArc arc;
  // The angles are passed in degrees and kept in radians, so 90 and 180 are stored as half of pi
  // and pi. Code that reads the records must not convert them again.
  arc.addArcRelative(90, 180, 100, 100, 0, 0, 3, 40);
  ASSERT_EQ(arc.records.size(), 1u);
  EXPECT_DOUBLE_EQ(arc.records[0].startAngle, M_PI / 2);
  EXPECT_DOUBLE_EQ(arc.records[0].endAngle, M_PI);
  EXPECT_EQ(arc.records[0].innerRadius, 40.0);
  const Extents e = extentsOf(arc);
  EXPECT_EQ(e.lowFirst, -100.0);
  EXPECT_EQ(e.highSecond, 100.0);
  EXPECT_EQ(e.lowThird, 3.0);

  CPGOGArc absolute;
  absolute.addArcAbsolute(0, 90, 1000, 1000, 22.1194392, -159.9194988, 0, 5);
  EXPECT_EQ(absolute.records[0].innerRadius, 5.0);
  EXPECT_NEAR(extentsOf(absolute).highSecond, 200.09, 0.005);
}

TEST(CPGOGEllipsoid, SpheresFollowTheRecords)
{
  CPGOGEllipsoid ellipsoid;
  ellipsoid.addEllipsoidRelative(true, true, 10, 20, 30, 1, 2, 3);
  ellipsoid.addEllipsoidRelative(false, false, 5, 6, 7, 0, 0, 0);
  ASSERT_EQ(ellipsoid.spheres.size(), 2u);
  EXPECT_TRUE(ellipsoid.spheres[0]->sphere);
  EXPECT_TRUE(ellipsoid.spheres[0]->wholeBody);
  EXPECT_EQ(ellipsoid.spheres[0]->center[2], 3.0);
  EXPECT_EQ(ellipsoid.spheres[0]->hemisphere->axis3(), 30.0);
  EXPECT_FALSE(ellipsoid.spheres[1]->wholeBody);
  EXPECT_FALSE(ellipsoid.spheres[1]->hemisphere->wholeBody());
  const Extents e = extentsOf(ellipsoid);
  // The first record alone sets the limits: 1 - 10 and 1 + 10, 2 - 20 and 2 + 20, 3 - 30 and 3 +
  // 30. The second, around the origin with axes 5, 6 and 7, lies inside them.
  EXPECT_EQ(e.lowFirst, -9.0);
  EXPECT_EQ(e.highFirst, 11.0);
  EXPECT_EQ(e.lowSecond, -18.0);
  EXPECT_EQ(e.highSecond, 22.0);
  EXPECT_EQ(e.lowThird, -27.0);
  EXPECT_EQ(e.highThird, 33.0);
}

TEST(CPGOGEllipsoid, AbsoluteAltitudeReach)
{
  CPGOGEllipsoid ellipsoid;
  ellipsoid.addEllipsoidAbsolute(false, true, 1000, 1000, 2000, 22.1194392, -159.9194988, 0);
  // The reach is not simply the axis of 2000: at 1000 m north and east the curve of the earth puts
  // the tangent plane point about 0.16 m higher, so the altitude comes from the table.
  const std::vector<double> ref = referenceRow(22.1194392, -159.9194988, 0, 1000, 1000, 2000);
  // The reach comes back through feet: 0.30479999 x (metres x 3.28084).
  const double reach = 0.30479999 * (ref[8] * 3.28084);
  const Extents e = extentsOf(ellipsoid);
  EXPECT_NEAR(e.highThird, reach, 1e-5);
  EXPECT_NEAR(e.lowThird, -reach, 1e-5);
}

TEST(CPGOGCylinder, ExtentsCoverTheHeight)
{
  CPGOGCylinder cylinder;
  cylinder.addCylinderRelative(CPGOGCylData{1, 2, 10, 0, 1, 100, 50, 0, 25});
  const Extents e = extentsOf(cylinder);
  EXPECT_EQ(e.lowFirst, -99.0);
  EXPECT_EQ(e.highSecond, 52.0);
  // The third pair starts at the altitude given, 10, and ends twice the last value above it: 10 +
  // 2 x 25 = 60. The cone below follows the same rule, which is why its height of 1000 is looked
  // up in the row for 2000.
  EXPECT_EQ(e.lowThird, 10.0);
  EXPECT_EQ(e.highThird, 60.0);

  CPGOGCone cone;
  cone.addCylinderAbsolute(CPGOGCylData{22.1194392, -159.9194988, 0, 0, 0, 1000, 1000, 0, 1000});
  const std::vector<double> ref = referenceRow(22.1194392, -159.9194988, 0, 1000, 1000, 2000);
  const Extents c = extentsOf(cone);
  EXPECT_EQ(c.lowThird, 0.0);
  EXPECT_NEAR(c.highThird, 0.30479999 * (ref[8] * 3.28084), 1e-5);
}

TEST(CPGOGText, PositionIsItsExtent)
{
  CPGOGText text("t", nullptr);
  text.addPoint(1, 2, 3, true);
  EXPECT_EQ(text.position[0], 1.0);
  EXPECT_EQ(text.position[2], 3.0);
  const Extents e = extentsOf(text);
  EXPECT_EQ(e.lowFirst, 1.0);
  EXPECT_EQ(e.highFirst, 1.0);
  EXPECT_EQ(e.lowSecond, 2.0);
  EXPECT_EQ(e.highThird, 3.0);
}

TEST(CPGOGPoints, RepeatTestAndFlatArray)
{
  CPGOGPoints line(2);
  // The last argument turns the repeat test on. The second point equals the one before and is
  // dropped, while the third differs only in its last value and stays: two points of three values
  // make 6. With false, as for the segments, both equal points are kept.
  line.addPoint(1, 2, 3, true);
  line.addPoint(1, 2, 3, true);
  line.addPoint(1, 2, 4, true);
  EXPECT_EQ(line.points.size(), 6u);
  CPGOGPoints segments(3);
  segments.addPoint(1, 2, 3, false);
  segments.addPoint(1, 2, 3, false);
  EXPECT_EQ(segments.points.size(), 6u);

  EXPECT_EQ(line.getPoint_(0), nullptr);  // not finished yet
  line.finishProcessing(false, 0, 0, 0);
  EXPECT_EQ(line.valueCount, 6u);
  EXPECT_EQ(line.pointCount, 2u);
  ASSERT_NE(line.getPoint_(1), nullptr);
  EXPECT_EQ(line.getPoint_(1)[2], 4.0);
  // An index past the finished points gives null, like any index before finishing, so callers have
  // to test the pointer before they read from it.
  EXPECT_EQ(line.getPoint_(2), nullptr);
  // Stored once: the flat array is the point list itself, not a copy.
  EXPECT_EQ(line.getPoint_(0), line.points.data());
  // A point added after finishing leaves the finished points as they were until the
  // next finishing, wherever the list moved.
  for (int i = 0; i < 100; ++i)
    line.addPoint(i, i, i, false);
  EXPECT_EQ(line.pointCount, 2u);
  ASSERT_NE(line.getPoint_(1), nullptr);
  EXPECT_EQ(line.getPoint_(1)[2], 4.0);
  // A hundred more points can make the list move its storage. The address therefore has to be
  // taken from the list at each call; a pointer saved at finishing would be left dangling.
  EXPECT_EQ(line.getPoint_(0), line.points.data());
  line.finishProcessing(false, 0, 0, 0);
  // The 2 earlier points and the 100 new ones are now all counted, so index 101 is the last one
  // added, with i = 99.
  EXPECT_EQ(line.pointCount, 102u);
  EXPECT_EQ(line.getPoint_(101)[0], 99.0);
}

TEST(CPGOGPoints, LongitudesAreNotWrapped)
{
  CPGOGPoints points(1);
  points.addPoint(10, -120, 5, true);
  points.addPoint(20, -100, 50, true);
  points.finishProcessing(false, 0, 0, 0);
  const Extents e = extentsOf(points);
  EXPECT_EQ(e.lowFirst, 10.0);
  EXPECT_EQ(e.highFirst, 20.0);
  // The value -120 stays as it is, where the extents of an absolute circle would report 240. Code
  // that joins the extents of both has to bring them to one range first.
  EXPECT_EQ(e.lowSecond, -120.0);
  EXPECT_EQ(e.highSecond, -100.0);
  EXPECT_EQ(e.lowThird, 5.0);
  EXPECT_EQ(e.highThird, 50.0);
}

TEST(CPGOGObject, NoRecordKeepsInvertedExtents)
{
  CPGOGPoints empty(2);
  empty.finishProcessing(false, 0, 0, 0);
  CPGOGCylinder cylinder;
  // The casts give both list entries one pointer type; without them the type of the braced list
  // could not be deduced.
  for (const CPGOGObject* object : {static_cast<const CPGOGObject*>(&empty), static_cast<const CPGOGObject*>(&cylinder)})
  {
    const Extents e = extentsOf(*object);
    EXPECT_EQ(e.lowFirst, 1.7976931348623157e308);
    EXPECT_EQ(e.highFirst, -1.7976931348623157e308);
    EXPECT_EQ(e.lowSecond, DBL_MAX);
    EXPECT_EQ(e.highThird, -DBL_MAX);
  }
  // Null pointers are skipped.
  cylinder.getExtents(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Boxes

TEST(LatLonAltBox, ValuesSortEachPair)
{
  const LatLonAltBox::Values v(10, 20, 5, -5, 100, 0);
  EXPECT_EQ(v.north, 20.0);
  EXPECT_EQ(v.south, 10.0);
  EXPECT_EQ(v.east, 5.0);
  EXPECT_EQ(v.west, -5.0);
  EXPECT_EQ(v.lower, 0.0);
  EXPECT_EQ(v.upper, 100.0);
}

// Works only on a box that has been finished with a single box added, since the internals do not
// exist earlier. The reference points into the box, which has to outlive it.
const InternalsLL::Visuals& onlyBox(const LatLonAltBox& box)
{
  const InternalsLL* processed = dynamic_cast<const InternalsLL*>(box.internals.get());
  EXPECT_NE(processed, nullptr);
  EXPECT_EQ(processed->visuals.size(), 1u);
  return processed->visuals.front();
}

TEST(LatLonAltBox, EdgesAreDensified)
{
  struct Case
  {
    double north, south, east, west;
    double step;
  };
  // A span of 1 or 2 is cut in steps of 0.001, which makes about 1000 or 2000 points. The span of
  // 0.005 would get only 5 that way and uses a tenth of itself, 0.0005, so that a short edge also
  // has about ten.
  const Case cases[] = {{21, 20, 11, 10, 0.001}, {20.005, 20, 10.005, 10, 0.0005}, {1, 0, 2, 0, 0.001}};
  for (const Case& c : cases)
  {
    LatLonAltBox box(false);
    box.addBox(LatLonAltBox::Values(c.north, c.south, c.east, c.west, 30, 40));
    box.finishProcessing(false, 0, 0, 0);
    const InternalsLL::Visuals& v = onlyBox(box);
    EXPECT_EQ(v.north, c.north);
    EXPECT_EQ(v.west, c.west);
    EXPECT_EQ(v.lower, 30.0);
    EXPECT_EQ(v.upper, 40.0);
    ASSERT_GT(v.northEdge.size(), 9u);
    ASSERT_GT(v.westEdge.size(), 9u);
    // The north edge runs from west to east and the west edge from south to north. Points hold
    // latitude, longitude and altitude, and the altitude is the lower one, 30.
    EXPECT_EQ(v.northEdge.front().second, c.west);
    EXPECT_EQ(v.westEdge.front().first, c.south);
    const std::size_t expectedNorth = static_cast<std::size_t>(std::round((c.east - c.west) / c.step));
    const std::size_t expectedWest = static_cast<std::size_t>(std::round((c.north - c.south) / c.step));
    // One point more or less is allowed, because steps such as 0.001 have no exact binary form and
    // the last one may fall on either side of the end.
    EXPECT_NEAR(double(v.northEdge.size()), double(expectedNorth), 1.0);
    EXPECT_NEAR(double(v.westEdge.size()), double(expectedWest), 1.0);
    for (std::size_t i = 1; i < v.northEdge.size(); ++i)
    {
      EXPECT_NEAR(v.northEdge[i].second - v.northEdge[i - 1].second, c.step, 1e-9);
      EXPECT_EQ(v.northEdge[i].first, c.north);
      EXPECT_EQ(v.northEdge[i].third, 30.0);
    }
    for (std::size_t i = 1; i < v.westEdge.size(); ++i)
    {
      EXPECT_NEAR(v.westEdge[i].first - v.westEdge[i - 1].first, c.step, 1e-9);
      EXPECT_EQ(v.westEdge[i].second, c.west);
    }
    // The edge stops short of its far corner, so that corner is not among the points.
    EXPECT_LT(v.northEdge.back().second, c.east);
    EXPECT_LT(v.westEdge.back().first, c.north);
  }
}

TEST(LatLonAltBox, Extents)
{
  LatLonAltBox box(false);
  box.addBox(LatLonAltBox::Values(20, 10, 10, -10, 0, 100));
  box.finishProcessing(false, 0, 0, 0);
  Extents e = extentsOf(box);
  EXPECT_EQ(e.lowFirst, 10.0);
  EXPECT_EQ(e.highFirst, 20.0);
  EXPECT_EQ(e.lowSecond, 10.0);  // wrap(-10) = 350 is not the smaller
  EXPECT_EQ(e.highSecond, 10.0);
  EXPECT_EQ(e.lowThird, 0.0);
  EXPECT_EQ(e.highThird, 100.0);

  LatLonAltBox relative(true);
  relative.addBox(LatLonAltBox::Values(20, 10, 10, -10, 0, 100));
  relative.finishProcessing(true, 0, 0, 0);
  e = extentsOf(relative);
  // Relative values are offsets, not longitudes, so west stays at -10 and is not wrapped to 350.
  EXPECT_EQ(e.lowSecond, -10.0);
  EXPECT_EQ(e.highSecond, 10.0);
}

TEST(LatLonAltBox, FinishedWithoutABoxKeepsNoList)
{
  LatLonAltBox box(false);
  // This value marks the state before finishing. The failed call must leave it alone, and the
  // relative flag too, instead of storing half of its arguments.
  box.refLat = 1.0;
  EXPECT_EQ(stderrOf([&] { box.finishProcessing(true, 5, 6, 7); }),
            "Extruded polygon specified with too few points\n");
  EXPECT_EQ(box.internals, nullptr);
  EXPECT_FALSE(box.relative);
  EXPECT_EQ(box.refLat, 1.0);
}

TEST(LatLonAltBox, HugeOrDegenerateBoxesStayBounded)
{
  struct Case
  {
    double north, south, east, west;
    std::size_t maxNorthEdge, maxWestEdge;
  };
  const double huge = DBL_MAX;
  // At a step of 0.001 a span of 20000 would need 20 million points, so the step grows to 0.02 to
  // hold it at a million. Near 1e20 neighbouring doubles lie 16384 apart, so adding a step of 0.1
  // changes nothing, and a loop that waited for the value to reach the end would never stop.
  const Case cases[] = {
      {10, 10, 5, 5, 0, 0},                             // a point: no edges
      {huge, -huge, huge, -huge, 1000001, 1000001},     // span overflows to infinity
      {5000, 0, 20000, 0, 1000001, 1000001},            // 20 km relative: held at a million steps
      {1e20 + 1e5, 1e20, 1, 0, 1000, 1000001},          // steps below the value's resolution
  };
  for (const Case& c : cases)
  {
    LatLonAltBox box(true);
    box.addBox(LatLonAltBox::Values(c.north, c.south, c.east, c.west, 0, 1));
    box.finishProcessing(true, 0, 0, 0);
    const InternalsLL::Visuals& v = onlyBox(box);
    EXPECT_LE(v.northEdge.size(), c.maxNorthEdge) << c.east - c.west;
    EXPECT_LE(v.westEdge.size(), c.maxWestEdge) << c.north - c.south;
  }
}

// ---------------------------------------------------------------------------
// Equality

TEST(CPGOGObject, Equality)
{
  CPGOGCircle a;
  CPGOGCircle b;
  a.addEllipseRelative(1, 1, 0, 0, 0, 0);
  b.addEllipseRelative(5, 7, 9, 9, 9, 0);
  b.offsetCourse = 45;
  b.priority = "p";
  b.comments.push_back("# c");
  b.setDraw(false);
  EXPECT_TRUE(a == b);  // records, orientation, priority, comments, draw flag are not compared

  CPGOGArc arc;
  // With the names made equal, the objects still differ in kind and class, and that has to be
  // enough.
  arc.name = a.name;
  EXPECT_FALSE(a == arc);

  CPGOGPoints points(1);
  CPGOGPoints otherPoints(1);
  otherPoints.addPoint(1, 2, 3, true);
  EXPECT_TRUE(points == otherPoints);
  // The label points also becomes the name, and kind and line width are set to those of a point
  // list. Only the class is left to tell the two apart.
  CPGOGText text("points", nullptr);
  text.kind = 1;  // even with the kind of a point list, an annotation is no point list
  text.lineWidth = 2;
  EXPECT_FALSE(points == text);

  // Each compared attribute on its own.
  const std::function<void(CPGOGObject&)> changes[] = {
      [](CPGOGObject& o) { o.depthBuffer = false; },    [](CPGOGObject& o) { o.relativeToGround = true; },
      [](CPGOGObject& o) { o.tessellate = true; },      [](CPGOGObject& o) { o.greatCircle = true; },
      [](CPGOGObject& o) { o.extrude = true; },         [](CPGOGObject& o) { o.extrudeHeightSet = true; },
      [](CPGOGObject& o) { o.extrudeHeight = 3; },      [](CPGOGObject& o) { o.lineColor = OpenGLColor(1u); },
      [](CPGOGObject& o) { o.fillColor = OpenGLColor(1u); }, [](CPGOGObject& o) { o.lineWidth = 3; },
      [](CPGOGObject& o) { o.pointSize = 3; },          [](CPGOGObject& o) { o.lineStyle = 1; },
      [](CPGOGObject& o) { o.filled = true; },          [](CPGOGObject& o) { o.outline = false; },
      [](CPGOGObject& o) { o.followFlags = 1; },        [](CPGOGObject& o) { o.billboard = true; },
      [](CPGOGObject& o) { o.setName("other"); },
  };
  int index = 0;
  for (const auto& change : changes)
  {
    // Each change is made to a fresh circle. On a shared one the earlier changes would stay, and
    // an attribute left out of the comparison would go unnoticed.
    CPGOGCircle changed;
    change(changed);
    EXPECT_FALSE(changed == a) << "change " << index;
    EXPECT_TRUE(changed != a) << "change " << index;
    ++index;
  }

  CPGOGCircle nan1;
  nan1.extrudeHeight = std::numeric_limits<double>::quiet_NaN();
  // The comparison goes by value and takes no short cut for the same object, so a NaN height makes
  // an object unequal even to itself.
  EXPECT_FALSE(nan1 == nan1);
}

// ---------------------------------------------------------------------------
// Distance conversion

TEST(ConvertDistance, FactorsIntoAndOutOfMetres)
{
  // The two factors are not exact inverses: 0.30479999 x 3.28084 is about 0.9999999992, so a
  // length taken to metres and back does not return exactly.
  EXPECT_EQ(UTILS::convertDistance(UTILS::UNITS_FEET, UTILS::UNITS_METERS, 1), 0.30479999);
  EXPECT_EQ(UTILS::convertDistance(UTILS::UNITS_METERS, UTILS::UNITS_FEET, 1), 3.28084);
  // An angle cannot become a length, so with degrees on either side the value passes through
  // unchanged.
  EXPECT_EQ(UTILS::convertDistance(UTILS::UNITS_DEGREES, UTILS::UNITS_METERS, 7.5), 7.5);
  EXPECT_EQ(UTILS::convertDistance(UTILS::UNITS_METERS, UTILS::UNITS_DEGREES, 7.5), 7.5);
  EXPECT_EQ(UTILS::convertDistance(UTILS::UNITS_DEGREES, UTILS::UNITS_SECONDS, 7.5), 7.5);

  struct Factor
  {
    UTILS::UnitType_t unit;
    double into;
    double outOf;
  };
  const Factor factors[] = {
      {UTILS::UNITS_KILOMETERS, 1000, 0.001},
      {UTILS::UNITS_YARDS, 0.91439997, 1.0936133342174104},
      {UTILS::UNITS_MILES, 1609.344, 0.000621371192237334},
      {UTILS::UNITS_FEET, 0.30479999, 3.28084},
      {UTILS::UNITS_INCHES, 0.025399999, 39.37008},
      {UTILS::UNITS_NAUTICAL_MILES, 1852, 0.0005399568},
      {UTILS::UNITS_CENTIMETERS, 0.01, 100},
      {UTILS::UNITS_MILLIMETERS, 0.001, 1000},
      {UTILS::UNITS_KILOYARDS, 914.39999861, 0.0010936133},
      {UTILS::UNITS_DATA_MILES, 1828.800164446, 0.0005468066},
      {UTILS::UNITS_FATHOMS, 1.82879994, 0.54680667},
      {UTILS::UNITS_KILOFEET, 304.79999, 0.00328084},
  };
  for (const Factor& f : factors)
  {
    EXPECT_EQ(UTILS::convertDistance(f.unit, UTILS::UNITS_METERS, 2.0), 2.0 * f.into) << f.unit;
    EXPECT_EQ(UTILS::convertDistance(UTILS::UNITS_METERS, f.unit, 2.0), 2.0 * f.outOf) << f.unit;
    // Every conversion goes through metres, even from feet to feet, where 2 comes out as about
    // 1.9999999984. The comparison is exact, so the order of the two multiplications matters.
    EXPECT_EQ(UTILS::convertDistance(f.unit, UTILS::UNITS_FEET, 2.0), 2.0 * f.into * 3.28084) << f.unit;
  }
}
}
