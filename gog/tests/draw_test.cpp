// GL drawing of GOG objects: primitives, stipples, meshes, the tessellator, seams and
// the display list through the GL recorder (headless), and a few pixels under the
// suite's Xvfb.

#include <GL/gl.h>
#include <GL/glu.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/tests/GLRecorder.h"
#include "gog/tests/GLTestContext.h"
#include "gog/tests/GogTestSupport.h"

namespace
{
using gogTest::GLPrimitive;
using gogTest::GLRecorder;

// Loads GOG text as a file of absolute or relative objects. What the loader prints to standard
// error is captured and dropped; GoogleTest allows one such capture at a time, so a caller must
// not have its own running.
std::unique_ptr<CPGOGFile> loadFile(const std::string& text, bool relative = false)
{
  std::unique_ptr<CPGOGFile> file(new CPGOGFile("arialbd.ttf 8"));
  std::istringstream in(text);
  testing::internal::CaptureStderr();
  if (relative)
    file->loadRelativeGOGFile(in, "draw.gog");
  else
    file->loadAbsoluteGOGFile(in, "draw.gog");
  testing::internal::GetCapturedStderr();
  return file;
}

// Primitives of one mode.
std::vector<GLPrimitive> primitivesOf(const GLRecorder& recorder, unsigned int mode)
{
  // Copies, so the result stays valid after the recorder is cleared or gone.
  std::vector<GLPrimitive> found;
  for (const GLPrimitive& p : recorder.primitives())
  {
    if (p.mode == mode)
      found.push_back(p);
  }
  return found;
}

TEST(GogDraw, CirclesAreOneLoopOf180Vertices)
{
  CPGOGCircle circle;
  circle.addEllipseRelative(10, 5, 0, 0, 0, 0);
  circle.relative = true;
  {
    // The block ends this recorder before the next one is made further down.
    GLRecorder recorder;
    circle.draw(nullptr, false);
    ASSERT_EQ(recorder.primitives().size(), 1u);
    EXPECT_EQ(recorder.primitives()[0].mode, unsigned(GL_LINE_LOOP));
    ASSERT_EQ(recorder.primitives()[0].vertices.size(), 180u);
    // The first vertex is north, the next turns east: 2 degrees clockwise.
    EXPECT_NEAR(recorder.primitives()[0].vertices[0][1], 1.0, 1e-12);
    // 2 * M_PI / 180 is a full turn over 180 vertices, and also 2 degrees in radians: x is about
    // 0.0349.
    EXPECT_NEAR(recorder.primitives()[0].vertices[1][0], std::sin(2 * M_PI / 180), 1e-12);
    // The vertices lie on a unit circle; the axes 10 and 5 come in through the scale.
    EXPECT_EQ(recorder.named("Scaled").at(0).args, (std::vector<double>{10, 5, 1}));
    EXPECT_EQ(recorder.named("PolygonMode").at(0).args, (std::vector<double>{GL_FRONT_AND_BACK, GL_LINE}));
    // Pushes and pops must balance, or the matrix and attributes of one object would carry over to
    // the next.
    EXPECT_EQ(recorder.count("PushMatrix"), recorder.count("PopMatrix"));
    EXPECT_EQ(recorder.count("PushAttrib"), recorder.count("PopAttrib"));
  }
  circle.filled = true;
  GLRecorder recorder;
  circle.draw(nullptr, false);
  // Still 180 vertices: the fan starts on the rim and has no centre vertex, which is enough for a
  // convex shape.
  EXPECT_EQ(recorder.primitives().at(0).mode, unsigned(GL_TRIANGLE_FAN));
  EXPECT_EQ(recorder.primitives().at(0).vertices.size(), 180u);
  EXPECT_EQ(recorder.named("PolygonMode").at(0).args, (std::vector<double>{GL_FRONT_AND_BACK, GL_FILL}));
}

TEST(GogDraw, AbsoluteRecordsAreScaledToDegrees)
{
  CPGOGCircle circle;
  // Equal axes of 1000, centred on the same point that finishProcessing then gets as its
  // reference.
  circle.addEllipseAbsolute(1000, 1000, 22.1194392, -159.9194988, 0);
  circle.finishProcessing(false, 22.1194392, -159.9194988, 0);
  GLRecorder recorder;
  circle.draw(nullptr, true);
  const auto translations = recorder.named("Translated");
  // Orientation about the reference point, then the record's centre.
  ASSERT_EQ(translations.size(), 3u);
  // Longitude goes to x and latitude to y, the reverse of the argument order of
  // addEllipseAbsolute.
  EXPECT_EQ(translations[2].args, (std::vector<double>{-159.9194988, 22.1194392, 0}));
  const auto scales = recorder.named("Scaled");
  ASSERT_EQ(scales.size(), 2u);
  // The second argument of draw asks for a flat drawing: a z scale of 0, set before the record's
  // own scale, brings all heights to one plane.
  EXPECT_EQ(scales[0].args, (std::vector<double>{1, 1, 0}));  // flat
  // A degree of longitude is shorter than one of latitude away from the equator, so the same
  // length spans more of them: 0.009693 degrees in x against 0.009030 in y at latitude 22.1.
  EXPECT_NEAR(scales[1].args[0], 0.009693, 1e-5);
  EXPECT_NEAR(scales[1].args[1], 0.009030, 1e-5);
}

TEST(GogDraw, ArcsAndCylinders)
{
  CPGOGArc arc;
  // The angles are in degrees here: 0 is north and 90 east, as the end vertices below show.
  arc.addArcRelative(0, 90, 1, 1, 0, 0, 0, 0);
  arc.relative = true;
  {
    GLRecorder recorder;
    arc.draw(nullptr, false);
    ASSERT_EQ(recorder.primitives().size(), 1u);
    const GLPrimitive& strip = recorder.primitives()[0];
    EXPECT_EQ(strip.mode, unsigned(GL_LINE_STRIP));
    ASSERT_EQ(strip.vertices.size(), 40u);
    EXPECT_NEAR(strip.vertices.front()[1], 1.0, 1e-12);
    // Compared exactly: the strip must end on the end angle itself, where a sum of 39 rounded
    // steps could stop just beside it.
    EXPECT_EQ(strip.vertices.back()[0], std::sin(M_PI / 2));
    EXPECT_EQ(strip.vertices.back()[1], std::cos(M_PI / 2));
  }
  arc.filled = true;
  {
    GLRecorder recorder;
    arc.draw(nullptr, false);
    const GLPrimitive& fan = recorder.primitives().at(0);
    EXPECT_EQ(fan.mode, unsigned(GL_TRIANGLE_FAN));
    // The centre, then the same 40 rim vertices as the strip.
    ASSERT_EQ(fan.vertices.size(), 41u);
    EXPECT_EQ(fan.vertices[0], (std::array<double, 3>{0, 0, 0}));
  }

  CPGOGCylinder full;
  // CPGOGCylData holds its angles in radians, unlike the degrees passed to addArcRelative above. A
  // whole turn is drawn as a plain loop of the rim.
  full.addCylinderRelative(CPGOGCylData{0, 0, 0, 0, 2 * M_PI, 1, 1, 0, 1});
  full.relative = true;
  {
    GLRecorder recorder;
    full.draw(nullptr, false);
    const GLPrimitive& loop = recorder.primitives().at(0);
    EXPECT_EQ(loop.mode, unsigned(GL_LINE_LOOP));
    ASSERT_EQ(loop.vertices.size(), 40u);
    for (const auto& v : loop.vertices)
      EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-12);  // no centre
  }
  CPGOGCone sector;
  sector.addCylinderRelative(CPGOGCylData{0, 0, 0, 0, M_PI / 2, 1, 1, 0, 1});
  sector.relative = true;
  GLRecorder recorder;
  sector.draw(nullptr, false);
  const GLPrimitive& loop = recorder.primitives().at(0);
  // Less than a whole turn: the 40 rim vertices stand between two centre vertices, so the outline
  // runs along both straight sides of the sector.
  ASSERT_EQ(loop.vertices.size(), 42u);
  EXPECT_EQ(loop.vertices.front(), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(loop.vertices.back(), (std::array<double, 3>{0, 0, 0}));
}

TEST(GogDraw, LineStyles)
{
  // Each pattern bit covers 4 pixels, the stipple factor. 0xFFFF is solid, 0xEEEE repeats 12
  // pixels drawn and 4 skipped, and 0xAAAA repeats 4 drawn and 4 skipped.
  const std::pair<int, double> styles[] = {{0, 0xFFFF}, {1, 0xEEEE}, {2, 0xAAAA}};
  for (const auto& style : styles)
  {
    CPGOGCircle circle;
    circle.lineStyle = style.first;
    CPGOGPoints line(2);
    line.lineStyle = style.first;
    line.finishProcessing(true, 0, 0, 0);
    GLRecorder recorder;
    circle.draw(nullptr, false);
    line.draw(nullptr, false);
    const auto stipples = recorder.named("LineStipple");
    // Neither object holds any geometry, yet each one sets its stipple once.
    ASSERT_EQ(stipples.size(), 2u);
    for (const auto& call : stipples)
      EXPECT_EQ(call.args, (std::vector<double>{4, style.second})) << style.first;
  }
}

// The stipple of each style, as the GOG drawing and the plan view both take it; a style
// that is none of the three draws solid.
TEST(GogDraw, TheStipplePatternOfEachLineStyle)
{
  const std::pair<int, std::uint16_t> styles[] = {
      {GOG::LINE_STYLE_SOLID, 0xFFFF}, {GOG::LINE_STYLE_DASHED, 0xEEEE}, {GOG::LINE_STYLE_DOTTED, 0xAAAA},
      {3, 0xFFFF},                     {-1, 0xFFFF}};
  for (const auto& style : styles)
    EXPECT_EQ(GOG::lineStipplePattern(style.first), style.second) << style.first;
  EXPECT_EQ(GOG::LINE_STIPPLE_FACTOR, 4);
}

TEST(GogDraw, HemispheresAndSpheres)
{
  CPGOGEllipsoid ellipsoid;
  ellipsoid.relative = true;
  {
    GLRecorder recorder;  // the meshes are made through the recorder as well
    ellipsoid.addEllipsoidRelative(false, false, 10, 20, 30, 1, 2, 3);
    ellipsoid.addEllipsoidRelative(true, true, 5, 5, 5, 0, 0, 0);
    // Drops what was logged while the meshes were made, so that the counts below are those of the
    // draw alone.
    recorder.clear();
    ellipsoid.draw(nullptr, false);
    // The first record is a half body made of two parts, each of 15 strips and one fan: 30 strips
    // and 2 fans in all. The sphere adds none, since its GLU call is logged as a call and not as
    // primitives.
    EXPECT_EQ(primitivesOf(recorder, GL_QUAD_STRIP).size(), 30u);
    const auto fans = primitivesOf(recorder, GL_TRIANGLE_FAN);
    ASSERT_EQ(fans.size(), 2u);
    for (const auto& fan : fans)
    {
      // The top point at height 30, the vertical axis, followed by 16 points around it.
      ASSERT_EQ(fan.vertices.size(), 17u);
      EXPECT_EQ(fan.vertices[0], (std::array<double, 3>{0, 0, 30}));
    }
    for (const auto& strip : primitivesOf(recorder, GL_QUAD_STRIP))
      EXPECT_EQ(strip.vertices.size(), 32u);
    // The sphere is a unit one of 32 slices and 32 stacks; its radius of 5 comes from the scale
    // checked next.
    EXPECT_EQ(recorder.named("Sphere").at(0).args, (std::vector<double>{1, 32, 32}));
    EXPECT_EQ(recorder.named("Scaled").back().args, (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(recorder.count("PushMatrix"), recorder.count("PopMatrix"));
    // The second quadrant mirrors x and y.
    const auto strips = primitivesOf(recorder, GL_QUAD_STRIP);
    const auto& first = strips.front().vertices[1];
    // Strips 0 to 14 belong to the first part, so 15 is the counterpart of strip 0.
    const auto& mirrored = strips[15].vertices[1];
    EXPECT_EQ(mirrored[0], -first[0]);
    EXPECT_EQ(mirrored[1], -first[1]);
    EXPECT_EQ(mirrored[2], first[2]);
    // The ellipsoid outlives this block, so its meshes must be released while the recorder is
    // still in place.
    ellipsoid.spheres.clear();  // the fake quadric goes back to the recorder
  }

  CPGOGEllipsoid flat;
  flat.addEllipsoidRelative(false, true, 10, 20, 30, 1, 2, 3);
  flat.relative = true;
  GLRecorder recorder;
  // Drawn flat, the ellipsoid becomes a single outline of 180 vertices, as a circle has, and no
  // mesh is used.
  flat.draw(nullptr, true);
  ASSERT_EQ(recorder.primitives().size(), 1u);
  EXPECT_EQ(recorder.primitives()[0].vertices.size(), 180u);
  EXPECT_EQ(recorder.count("Sphere"), 0u);
}

TEST(GogDraw, PolygonsGoThroughTheTessellator)
{
  CPGOGPoints polygon(4);
  // addPoint takes latitude, longitude and altitude; the second point, 0 10 1, is the one checked
  // below as x 10, y 0.
  for (const auto& p : {std::array<double, 3>{0, 0, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}})
    polygon.addPoint(p[0], p[1], p[2], true);
  polygon.finishProcessing(false, 0, 0, 0);
  {
    GLRecorder recorder;
    polygon.draw(nullptr, false);
    EXPECT_EQ(recorder.count("TessBeginPolygon"), 1u);
    EXPECT_EQ(recorder.count("TessBeginContour"), 1u);
    EXPECT_EQ(recorder.count("TessEndPolygon"), 1u);
    // The draw deletes the tessellator it used, so none is left behind from one draw to the next.
    EXPECT_EQ(recorder.count("DeleteTess"), 1u);
    const auto property = recorder.named("TessProperty");
    ASSERT_EQ(property.size(), 1u);
    // An unfilled polygon asks the tessellator for its outline instead of triangles.
    EXPECT_EQ(property[0].args, (std::vector<double>{GLU_TESS_BOUNDARY_ONLY, GL_TRUE}));
    const auto vertices = recorder.named("TessVertex");
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[1].args, (std::vector<double>{10, 0, 1}));  // x longitude, y latitude
  }
  polygon.filled = true;
  GLRecorder recorder;
  polygon.draw(nullptr, true);
  // GLU leaves the boundary property off by default, so a filled polygon has nothing to set.
  EXPECT_EQ(recorder.count("TessProperty"), 0u);
  // A flat polygon is sent with altitude 0 in place of its 1: the vertices themselves change, not
  // a scale as for the circle.
  EXPECT_EQ(recorder.named("TessVertex").at(0).args, (std::vector<double>{0, 0, 0}));
}

TEST(GogDraw, PointsKinds)
{
  CPGOGPoints points(1);
  points.addPoint(10, 20, 30, true);
  points.addPoint(11, 21, 31, true);
  points.pointSize = 6;
  points.finishProcessing(false, 0, 0, 0);
  GLRecorder recorder;
  points.draw(nullptr, false);
  // Both points share one glBegin, with latitude and longitude swapped into y and x.
  ASSERT_EQ(recorder.primitives().size(), 1u);
  EXPECT_EQ(recorder.primitives()[0].mode, unsigned(GL_POINTS));
  EXPECT_EQ(recorder.primitives()[0].vertices[0], (std::array<double, 3>{20, 10, 30}));
  EXPECT_EQ(recorder.named("PointSize").at(0).args, (std::vector<double>{6}));
  // The saved groups cover what a draw may change, such as colour, point size, line width and
  // stipple, so that popping them restores the caller's state.
  EXPECT_EQ(recorder.named("PushAttrib").at(0).args.at(0),
            double(GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT));
}

// ---------------------------------------------------------------------------
// Seams

std::vector<GLPrimitive> drawLine(const std::string& text, bool relative, double low = -DBL_MAX,
                                  double high = DBL_MAX)
{
  std::unique_ptr<CPGOGFile> file = loadFile(text, relative);
  // The default range is the whole span of double, which no longitude leaves; such a line can
  // break at the date line but not at a range bound.
  file->setModulationRange(low, high);
  // Made after loading, so the log holds the draw alone. The primitives are returned as a copy,
  // since the recorder ends with this function.
  GLRecorder recorder;
  file->objects.at(0)->draw(file.get(), false);
  return recorder.primitives();
}

TEST(GogDraw, LinesBreakAtTheDateLine)
{
  const auto strips = drawLine("start\nline\nll 0 170\nll 10 -170\nll 20 -160\nend\n", false);
  // From 170 to -170 the longitude jumps by 340 degrees, so the strip ends and a new one starts,
  // with no point added at the seam. The first strip keeps the single vertex at 170, which draws
  // nothing.
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].vertices.size(), 1u);
  EXPECT_EQ(strips[1].vertices.size(), 2u);
  EXPECT_EQ(strips[0].vertices[0][0], 170.0);
  EXPECT_EQ(strips[1].vertices[0][0], -170.0);

  const auto segments = drawLine("start\nlinesegs\nll 0 170\nll 10 -170\nll 0 10\nll 1 11\nend\n", false);
  ASSERT_EQ(segments.size(), 1u);
  // Separate segments need vertices in pairs, so the crossing one is not cut short but becomes two
  // pairs, 170 with 170 and -170 with -170. The ordinary segment from 10 to 11 adds the last two.
  ASSERT_EQ(segments[0].vertices.size(), 6u);
  EXPECT_EQ(segments[0].vertices[0], segments[0].vertices[1]);  // two segments of no length
  EXPECT_EQ(segments[0].vertices[2], segments[0].vertices[3]);
}

TEST(GogDraw, LinesSplitAtTheModulationRange)
{
  // The same line in both directions, so that it leaves the range once at 90 and once at -90.
  for (const char* text : {"start\nline\nll 0 80\nll 10 -80\nend\n", "start\nline\nll 10 -80\nll 0 80\nend\n"})
  {
    SCOPED_TRACE(text);
    // In a range 180 degrees wide, 80 to -80 is 20 degrees across the seam against 160 the other
    // way. The seam lies 10 degrees from each end, halfway, so latitudes 0 and 10 give 5 there.
    const auto strips = drawLine(text, false, -90, 90);
    ASSERT_EQ(strips.size(), 2u);
    ASSERT_EQ(strips[0].vertices.size(), 2u);
    ASSERT_EQ(strips[1].vertices.size(), 2u);
    // The first vertex tells the direction: a line starting at 80 leaves at 90 and comes back in
    // at -90.
    const bool eastward = strips[0].vertices[0][0] == 80.0;
    EXPECT_EQ(strips[0].vertices[1][0], eastward ? 90.0 : -90.0);
    EXPECT_NEAR(strips[0].vertices[1][1], 5.0, 1e-6);
    EXPECT_EQ(strips[1].vertices[0][0], eastward ? -90.0 : 90.0);
    EXPECT_NEAR(strips[1].vertices[0][1], 5.0, 1e-6);
  }
  const auto segments = drawLine("start\nlinesegs\nll 0 80\nll 10 -80\nend\n", false, -90, 90);
  // The one segment becomes two, 80 to 90 and -90 to -80.
  ASSERT_EQ(segments.at(0).vertices.size(), 4u);
  EXPECT_EQ(segments[0].vertices[1][0], 90.0);
  EXPECT_EQ(segments[0].vertices[2][0], -90.0);
}

TEST(GogDraw, RelativeLinesAreNeverSplit)
{
  // Relative x and y are distances, not longitudes: neither the jump from 170 to -170 nor 500, far
  // outside the range, may break the strip.
  const auto strips = drawLine("rangeunits meters\nstart\nline\nxy 170 0\nxy -170 10\nxy 500 20\nend\n", true, -90, 90);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].vertices.size(), 3u);
}

// ---------------------------------------------------------------------------
// Boxes

TEST(GogDraw, BoxFacesAndEdges)
{
  LatLonAltBox box(false);
  // The values are north, south, east, west, lower and upper altitude: a box of 0.005 degrees a
  // side.
  box.addBox(LatLonAltBox::Values(10.005, 10, 20.005, 20, 0, 100));
  box.finishProcessing(false, 0, 0, 0);
  box.filled = true;
  const auto* processed = dynamic_cast<const InternalsLL*>(box.internals.get());
  ASSERT_NE(processed, nullptr);
  // The expected counts are built from the edge points the box really got, so they hold for
  // another point spacing too.
  const std::size_t lats = processed->visuals.at(0).westEdge.size();
  const std::size_t lons = processed->visuals.at(0).northEdge.size();
  ASSERT_GE(lats, 10u);
  ASSERT_GE(lons, 10u);
  GLRecorder recorder;
  box.draw(nullptr, false);
  // Fill colour, then the faces: a strip per latitude band top and bottom and four
  // walls; line colour, then the edges: two rings and the corners.
  EXPECT_EQ(recorder.count("Color4ub"), 2u);
  const auto strips = primitivesOf(recorder, GL_QUAD_STRIP);
  EXPECT_EQ(strips.size(), 2 * lats + 4);
  // A band crosses all points of the edge and the corner at its end, with two vertices at each.
  EXPECT_EQ(strips.front().vertices.size(), 2 * (lons + 1));
  const auto rings = primitivesOf(recorder, GL_LINE_STRIP);
  ASSERT_EQ(rings.size(), 2u);
  // Two edges of each kind, and one more vertex to close the ring.
  EXPECT_EQ(rings[0].vertices.size(), 2 * lats + 2 * lons + 1);
  EXPECT_EQ(rings[0].vertices.front(), (std::array<double, 3>{20, 10, 0}));
  EXPECT_EQ(rings[1].vertices.front(), (std::array<double, 3>{20, 10, 100}));
  // After one latitude edge and one longitude edge the ring stands at the corner opposite its
  // start.
  EXPECT_EQ(rings[0].vertices[lats + lons], (std::array<double, 3>{20.005, 10.005, 0}));
  EXPECT_EQ(rings[0].vertices.back(), (std::array<double, 3>{processed->visuals[0].northEdge[0].second, 10, 0}));
  const auto corners = primitivesOf(recorder, GL_LINES);
  ASSERT_EQ(corners.size(), 1u);
  // Four upright edges with two ends each.
  EXPECT_EQ(corners[0].vertices.size(), 8u);

  recorder.clear();
  box.outline = false;
  box.draw(nullptr, true);
  EXPECT_EQ(primitivesOf(recorder, GL_QUAD_STRIP).size(), lats);  // flat: the top only
  for (const auto& strip : recorder.primitives())
    for (const auto& v : strip.vertices)
      EXPECT_EQ(v[2], 0.0);

  LatLonAltBox degenerate(false);
  // North equals south, so the box has no area; not even its outline is drawn, though that is left
  // on.
  degenerate.addBox(LatLonAltBox::Values(10, 10, 20, 21, 0, 100));
  degenerate.finishProcessing(false, 0, 0, 0);
  degenerate.filled = true;
  recorder.clear();
  degenerate.draw(nullptr, false);
  EXPECT_TRUE(recorder.primitives().empty());
}

TEST(GogDraw, LargeBoxFacesKeepTheirBound)
{
  LatLonAltBox box(false);
  box.addBox(LatLonAltBox::Values(10, 0, 10, 0, 0, 1000));
  box.finishProcessing(false, 0, 0, 0);
  box.filled = true;
  box.outline = false;
  GLRecorder recorder;
  box.draw(nullptr, false);
  const auto strips = primitivesOf(recorder, GL_QUAD_STRIP);
  std::size_t faceVertices = 0;
  std::size_t bands = 0;
  for (const auto& strip : strips)
  {
    // A strip of the top or bottom stays at one altitude, while a wall strip ends at another than
    // it starts with; this keeps the walls out of the count.
    if (strip.vertices.front()[2] == strip.vertices.back()[2])
    {
      ++bands;
      // At most 512 steps along a band give 513 positions, each with two vertices.
      EXPECT_LE(strip.vertices.size(), 2u * 513u);
      faceVertices += strip.vertices.size();
    }
  }
  EXPECT_LE(bands, 2u * 512u);
  // Each 10-degree edge is traced by LatLonAltBox::MAX_EDGE_POINTS points, every eighth a band.
  EXPECT_GE(bands, 2u * 450u);
  // The top and bottom together stay within 1,050,624 vertices.
  EXPECT_LE(faceVertices, 2u * 512u * 2u * 513u);
  // The last edge point is kept: the faces reach the east and north bounds.
  EXPECT_EQ(strips.front().vertices.back()[0], 10.0);
}

// ---------------------------------------------------------------------------
// The file and its display list

TEST(GogDraw, DisplayListAndTexts)
{
  gogTest::FontDir fonts;
  // An annotation font that does not exist: the text draws its raster position only.
  std::unique_ptr<CPGOGFile> file =
      loadFile("fontname missing.ttf\nstart\ncircle\nradius 10\nend\nstart\nannotation hi\nll 1 2\nend\n");
  ASSERT_EQ(file->objects.size(), 2u);
  GLRecorder recorder;
  file->drawGOG(false, false, true);
  EXPECT_EQ(recorder.count("GenLists"), 1u);
  ASSERT_EQ(recorder.count("NewList"), 1u);
  // The list is compiled and executed in one go, so the first draw already shows the objects.
  EXPECT_EQ(recorder.named("NewList")[0].args[1], double(GL_COMPILE_AND_EXECUTE));
  EXPECT_EQ(recorder.count("RasterPos2i"), 1u);
  EXPECT_EQ(primitivesOf(recorder, GL_LINE_LOOP).size(), 1u);
  const unsigned int list = file->displayList;
  EXPECT_NE(list, 0u);

  // Again without rebuild: the list is called, the texts drawn anew.
  recorder.clear();
  // Texts are not part of the list: RasterPos2i is called again while the circle's loop is not.
  file->drawGOG(false, false, true);
  EXPECT_EQ(recorder.count("GenLists"), 0u);
  ASSERT_EQ(recorder.count("CallList"), 1u);
  EXPECT_EQ(recorder.named("CallList")[0].args[0], double(list));
  EXPECT_EQ(recorder.count("RasterPos2i"), 1u);
  EXPECT_TRUE(primitivesOf(recorder, GL_LINE_LOOP).empty());

  // Without texts.
  recorder.clear();
  file->drawGOG(false, false, false);
  EXPECT_EQ(recorder.count("RasterPos2i"), 0u);

  // finishLoad, setFontName and the rebuild argument make the list anew.
  const std::function<void()> staling[] = {
      [&] { file->finishLoad(1, 0); },
      [&] { file->setFontName("arial.ttf 9"); },
      [] {},
  };
  // The third entry changes nothing itself; for it the first argument of drawGOG asks for the
  // rebuild.
  for (std::size_t i = 0; i < 3; ++i)
  {
    staling[i]();
    // Cleared after the change, so the DeleteLists counted below comes from drawGOG: the change
    // alone does not delete the list.
    recorder.clear();
    // Read before the draw, which puts the new list in its place.
    const unsigned int before = file->displayList;
    file->drawGOG(i == 2, false, false);
    ASSERT_EQ(recorder.count("DeleteLists"), 1u) << i;
    EXPECT_EQ(recorder.named("DeleteLists")[0].args, (std::vector<double>{double(before), 1})) << i;
    EXPECT_EQ(recorder.count("GenLists"), 1u) << i;
    EXPECT_EQ(recorder.count("CallList"), 0u) << i;
  }

  // A clear draw flag draws nothing at all.
  file->drawFlag = false;
  recorder.clear();
  // The clear flag wins even over a requested rebuild: no list is made, called or deleted.
  file->drawGOG(true, false, true);
  EXPECT_TRUE(recorder.calls().empty());

  // The file releases its list.
  recorder.clear();
  const unsigned int last = file->displayList;
  // Released by hand while the recorder lives. The file was declared first and would otherwise go
  // last, calling GL with no context.
  file.reset();
  ASSERT_EQ(recorder.count("DeleteLists"), 1u);
  EXPECT_EQ(recorder.named("DeleteLists")[0].args[0], double(last));
}

// ---------------------------------------------------------------------------
// Pixels

TEST(GogDrawPixels, FilledCircle)
{
  // Made before the file, so the file goes first and can delete its display list while the context
  // is still current.
  gogTest::GLTestContext context(64, 64);
  GOG_REQUIRE_GL(context);
  gogTest::FontDir fonts;
  std::unique_ptr<CPGOGFile> file = loadFile(
      "rangeunits meters\nstart\ncircle\ncenterxy 32 32 0\nradius 20\nfilled\nlinecolor red\nend\n"
      "rangeunits meters\nstart\npolygon\nxy 2 2\nxy 10 2\nxy 10 10\nxy 2 10\nfilled\nlinecolor green\nend\n"
      "rangeunits meters\nstart\npolygon\nxy 50 2\nxy 62 14\nxy 62 2\nxy 50 14\nfilled\nlinecolor green\nend\n",
      true);
  file->drawGOG(true, true, false);
  // A filled square, and both halves of a polygon that crosses itself.
  EXPECT_EQ(context.pixel(6, 6), (std::vector<std::uint8_t>{0, 255, 0, 255}));
  // The corners run 50 2, 62 14, 62 2, 50 14, so the sides cross at 56 8. That leaves a left and a
  // right triangle, holding 52 8 and 60 8, while 56 4 lies below the crossing and stays black.
  EXPECT_EQ(context.pixel(52, 8), (std::vector<std::uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(context.pixel(60, 8), (std::vector<std::uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(context.pixel(56, 4), (std::vector<std::uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(context.pixel(32, 32), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  // 18 pixels from the centre and so inside the radius of 20; the two black points after it are
  // about 30 and 28 away.
  EXPECT_EQ(context.pixel(32, 50), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(context.pixel(20, 60), (std::vector<std::uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(context.pixel(60, 32), (std::vector<std::uint8_t>{0, 0, 0, 255}));
  // The second draw replays the display list.
  glClear(GL_COLOR_BUFFER_BIT);
  // The window was cleared just before, so the red at the centre must come from this call.
  file->drawGOG(false, true, false);
  EXPECT_EQ(context.pixel(32, 32), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  // GL keeps an error until it is asked for, so one check at the end covers the calls before it.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GogDrawPixels, AnnotationText)
{
  gogTest::GLTestContext context(64, 64);
  GOG_REQUIRE_GL(context);
  gogTest::FontDir fonts;
  std::unique_ptr<CPGOGFile> file = loadFile(
      "fontname arialbd.ttf\nfontsize 24\nrangeunits meters\nstart\nannotation W\nxy 10 10 0\nlinecolor white\nend\n",
      true);
  // The loader also lists annotations in texts, apart from the other shapes.
  ASSERT_EQ(file->texts.size(), 1u);
  file->drawGOG(true, true, false);
  int white = 0;
  const std::vector<std::uint8_t> pixels = context.readPixels();
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    white += pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
  EXPECT_EQ(white, 0);  // texts only with drawTexts
  file->drawGOG(false, true, true);
  const std::vector<std::uint8_t> drawn = context.readPixels();
  // The count goes on from the 0 checked above. A loose lower bound is enough, as the exact number
  // of bright pixels depends on the font.
  for (std::size_t i = 0; i + 3 < drawn.size(); i += 4)
    white += drawn[i] > 200 && drawn[i + 1] > 200 && drawn[i + 2] > 200;
  EXPECT_GT(white, 20);
}

// An annotation in Latin-1 (an older file's) is drawn as its characters, the same
// pixels as the text in UTF-8, and written back as it was read.
TEST(GogDrawPixels, AnAnnotationThatIsNotUtf8IsDrawnAsItsCharacters)
{
  gogTest::GLTestContext context(160, 48);
  GOG_REQUIRE_GL(context);
  gogTest::FontDir fonts;
  // Draws one annotation in a fresh file and returns the pixels with the file's text as written
  // back.
  const auto drawn = [&context](const std::string& text) {
    std::unique_ptr<CPGOGFile> file = loadFile(
        "fontname arialbd.ttf\nfontsize 18\nrangeunits meters\nstart\nannotation " + text +
            "\nxy 4 16 0\nlinecolor white\nend\n",
        true);
    // Both texts are drawn in the same window, so the first must be wiped before the second.
    glClear(GL_COLOR_BUFFER_BIT);
    file->drawGOG(true, true, true);
    std::ostringstream written;
    file->writeTo(written);
    return std::make_pair(context.readPixels(), written.str());
  };
  // The literal is split before the d because a hex escape takes in all hex digits that follow,
  // and d is one.
  const std::string latin1 = "Caf\xE9 S\xFC" "d";
  const auto fromLatin1 = drawn(latin1);
  // In UTF-8 the bytes E9 and FC of Latin-1 become C3 A9 and C3 BC.
  const auto fromUtf8 = drawn("Caf\xC3\xA9 S\xC3\xBC" "d");
  int white = 0;
  for (std::size_t i = 0; i + 3 < fromLatin1.first.size(); i += 4)
    white += fromLatin1.first[i] > 200;
  // Two empty pictures would be equal as well, so the text must have left some bright pixels.
  EXPECT_GT(white, 20);
  EXPECT_TRUE(fromLatin1.first == fromUtf8.first) << "the Latin-1 text draws other pixels than its UTF-8 form";
  EXPECT_NE(fromLatin1.second.find("annotation " + latin1 + "\n"), std::string::npos) << fromLatin1.second;
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GogDrawPixels, FilledTenDegreeBox)
{
  gogTest::GLTestContext context(64, 64);
  GOG_REQUIRE_GL(context);
  gogTest::FontDir fonts;
  std::unique_ptr<CPGOGFile> file =
      loadFile("start\nlatlonaltbox 10 0 10 0 0 1000\nfilled\nfillcolor blue\nlinecolor green\nend\n");
  ASSERT_EQ(file->objects.size(), 1u);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // 22 degrees over 64 pixels: pixel 32 lies near 5.2, inside the box from 0 to 10, and pixel 2
  // near -5.1, outside it. The depth range goes far beyond the box's height of 1000, which is the
  // very limit of the context's own frame.
  glOrtho(-6.0, 16.0, -6.0, 16.0, -1.0e6, 1.0e6);
  // Back to the model matrix, so that the draw's own transformations don't act on the projection
  // just set.
  glMatrixMode(GL_MODELVIEW);
  std::size_t vertices = 0;
  {
    // The same draw through the recorder first: within the face bound.
    GLRecorder recorder;
    file->objects[0]->draw(file.get(), false);
    // Copied out because the recorder must end here: while it lives, drawing goes to its log and
    // not to the window.
    vertices = recorder.vertexCount();
  }
  EXPECT_GT(vertices, 800000u);
  // The bound adds the faces (1,050,624), four walls (4,104), two outline rings (80,020) and the
  // corner edges (8): 1,134,756 vertices.
  EXPECT_LE(vertices, 2u * 512u * 2u * 513u + 4u * 2u * 513u + 2u * 40010u + 8u);
  file->drawGOG(true, false, false);
  // Inside the box the fill colour shows; the green line colour belongs to the edges.
  EXPECT_EQ(context.pixel(32, 32), (std::vector<std::uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(context.pixel(2, 2), (std::vector<std::uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
}
