// The GOG writer: attribute lines, sizes, angles, fonts and number formats, and the
// round trip of the corpus in tests/data/roundtrip (read, write, read: equal objects
// and records, and the second text the same as the first).

#include <dirent.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gog/CPGOGFile.h"
#include "gog/CPGOGObject.h"
#include "gog/CPGOGPoints.h"
#include "gog/GOGReadBack.h"
#include "gog/Hemisphere.h"
#include "gog/tests/GogSameShape.h"
#include "gog/tests/GogTestSupport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace writerTestFile
{

namespace
{
constexpr double kDegToRad = 0.017453292519943295;

std::string prefsOf(const CPGOGObject& object)
{
  std::ostringstream out;
  object.writePrefs(out);
  return out.str();
}

std::string textOf(const CPGOGObject& object)
{
  std::ostringstream out;
  object.writeTo(out);
  return out.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

bool hasLine(const std::string& text, const std::string& line)
{
  const std::vector<std::string> lines = linesOf(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(GogWriter, ColourText)
{
  EXPECT_EQ(OpenGLColor(0xff0000ffu).toString(), "0xff0000ff");
  EXPECT_EQ(OpenGLColor(0xffff0000u).toString(), "0xffff0000");
  EXPECT_EQ(OpenGLColor(0x0000000au).toString(), "0x0000000a");
}

TEST(GogWriter, DefaultAttributeLines)
{
  CPGOGCircle circle;
  EXPECT_EQ(prefsOf(circle), "rangeUnits meters\naltitudeUnits meters\n3d name circles\ndepthBuffer true\n");
  LatLonAltBox box(false);
  // A box has no name of its own: no name line, which would not read back.
  EXPECT_EQ(prefsOf(box), "rangeUnits meters\naltitudeUnits meters\ndepthBuffer true\n");

  // A points object keeps its outline flag too (the reader sets it on every kind).
  CPGOGPoints points(1);
  points.outline = false;
  EXPECT_EQ(prefsOf(points), "rangeUnits meters\naltitudeUnits meters\n3d name points\npointsize 1\nlinewidth 2\n"
                             "outline false\ndepthBuffer true\n");
  CPGOGPoints line(2);
  line.outline = false;
  EXPECT_TRUE(hasLine(prefsOf(line), "outline false"));
}

TEST(GogWriter, Colours)
{
  struct Case
  {
    std::uint32_t line, fill;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0xff0000ffu, 0xff0000ffu, {}},
      {0xff00ff00u, 0xff00ff00u, {"linecolor hex 0xff00ff00"}},
      {0xff0000ffu, 0xffff0000u, {"fillcolor hex 0xffff0000"}},
      {0xff00ff00u, 0xffff0000u, {"linecolor hex 0xff00ff00", "fillcolor hex 0xffff0000"}},
  };
  for (const Case& c : cases)
  {
    CPGOGCircle circle;
    circle.lineColor = OpenGLColor(c.line);
    circle.fillColor = OpenGLColor(c.fill);
    std::vector<std::string> colourLines;
    for (const std::string& l : linesOf(prefsOf(circle)))
    {
      if (l.find("color") != std::string::npos)
        colourLines.push_back(l);
    }
    EXPECT_EQ(colourLines, c.lines) << std::hex << c.line << " " << c.fill;
  }
}

TEST(GogWriter, EveryAttributeLineInOrder)
{
  CPGOGPoints points(1);
  points.name = "all";
  points.setDraw(false);
  points.pointSize = 3;
  points.lineWidth = 5;
  points.lineColor = OpenGLColor(0xff00ff00u);
  points.fillColor = OpenGLColor(0xffff0000u);
  points.lineStyle = 2;
  points.filled = true;
  points.outline = false;
  points.followFlags = 5;
  points.offsetCourse = 1.5;
  points.offsetPitch = -2;
  points.offsetRoll = 3;
  points.offsetAlt = 4.25;
  points.depthBuffer = false;
  points.relativeToGround = true;
  points.tessellate = true;
  points.greatCircle = true;
  points.billboard = true;
  EXPECT_EQ(prefsOf(points),
            "rangeUnits meters\naltitudeUnits meters\n3d name all\noff\npointsize 3\n"
            "linecolor hex 0xff00ff00\nfillcolor hex 0xffff0000\nlinewidth 5\nlinestyle dotted\nfilled true\n"
            "outline false\n3d follow cr\n3d offsetCourse 1.5\n3d offsetPitch -2\n3d offsetRoll 3\n3d offsetAlt 4.25\n"
            "depthBuffer false\naltitudeMode relativetoground\ntessellate true\nlineprojection greatcircle\n"
            "3d billboard true\n");
  CPGOGCircle dashed;
  dashed.lineStyle = 1;
  EXPECT_TRUE(hasLine(prefsOf(dashed), "linestyle dashed"));
  // A shape other than points says its point size, extrusion and priority when they are
  // not the defaults (after the altitude unit, which the extrusion's height is in).
  CPGOGCircle circle;
  circle.pointSize = 4;
  circle.extrude = true;
  circle.extrudeHeightSet = true;
  circle.extrudeHeight = 30.5;
  circle.priority = "5";
  EXPECT_EQ(prefsOf(circle), "rangeUnits meters\naltitudeUnits meters\n3d name circles\npointsize 4\n"
                             "depthBuffer true\nextrude true 30.5\npriority 5\n");
  CPGOGCircle flat;
  flat.extrudeHeightSet = true;
  EXPECT_TRUE(hasLine(prefsOf(flat), "extrude false 0"));
  EXPECT_FALSE(hasLine(prefsOf(CPGOGCircle()), "extrude"));
}

// A block is written in the units it was read in: each length and altitude with the
// shortest text that reads back as the metres read (what the person wrote, not the metres
// of a unit's factor of eight digits: 500 yards are 457.19998499999997 m), for every
// length unit the reader knows by name.
TEST(GogWriter, ABlockIsWrittenInTheUnitsItWasReadIn)
{
  for (const char* unit : {"yd", "ft", "nm", "km", "mi", "kyd", "dm", "fm", "kf", "in", "cm", "mm", "meters"})
  {
    SCOPED_TRACE(unit);
    const std::string text = std::string("start\ncylinder\nrangeunits ") + unit + "\naltitudeunits " + unit +
                             "\ncenterll 1 2 100\nradius 500\ninnerradius 0.25\nheight 30.48\n3d offsetalt -7.5\n"
                             "extrude true 12\nend\n";
    CPGOGFile file("arialbd.ttf 8");
    std::istringstream in(text);
    ASSERT_EQ(0, file.loadAbsoluteGOGFile(in, "t.gog"));
    ASSERT_EQ(1u, file.objects.size());
    const std::string written = textOf(*file.objects[0]);
    const std::string name = std::string(unit) == "meters" ? "meters" : unit;
    for (const std::string& line : {"rangeUnits " + name, "altitudeUnits " + name, std::string("centerll 1 2 100"),
                                    std::string("radius 500"), std::string("innerRadius 0.25"),
                                    std::string("height 30.48"), std::string("3d offsetAlt -7.5"),
                                    std::string("extrude true 12")})
      EXPECT_TRUE(hasLine(written, line)) << line << "\n" << written;
    CPGOGFile again("arialbd.ttf 8");
    std::istringstream back(written);
    ASSERT_EQ(0, again.loadAbsoluteGOGFile(back, "t.gog"));
    ASSERT_EQ(1u, again.objects.size());
    EXPECT_EQ("", gogTest::shapeDifference(*file.objects[0], *again.objects[0])) << written;
  }
}

// A value that no number of the unit reads back as (the unit's factor skips it) is
// written in metres, and with it every value of its kind in the block; the other kind
// keeps its unit.
TEST(GogWriter, AValueWithoutATextInItsUnitTakesItsKindToMetres)
{
  const double feet = 0.30479999;  // the reader's factor of feet
  const auto reachable = [feet](double metres) {
    double x = metres / feet;
    for (int i = 0; i < 8; ++i)
      x = std::nextafter(x, -HUGE_VAL);
    for (int i = 0; i < 17; ++i, x = std::nextafter(x, HUGE_VAL))
      if (x * feet == metres)
        return true;
    return false;
  };
  double skipped = 700.0;  // 2,297 ft: numbers of feet there lie farther apart than the metres
  while (reachable(skipped))
    skipped = std::nextafter(skipped, HUGE_VAL);
  CPGOGCircle circle;
  circle.rangeUnits = 24;     // feet
  circle.altitudeUnits = 24;
  circle.addEllipseAbsolute(500 * feet, 500 * feet, 1.0, 2.0, skipped);
  const std::string written = textOf(circle);
  EXPECT_TRUE(hasLine(written, "rangeUnits ft")) << written;
  EXPECT_TRUE(hasLine(written, "radius 500")) << written;
  EXPECT_TRUE(hasLine(written, "altitudeUnits meters")) << written;
  CPGOGFile file("arialbd.ttf 8");
  std::istringstream in(written);
  ASSERT_EQ(0, file.loadAbsoluteGOGFile(in, "t.gog"));
  ASSERT_EQ(1u, file.objects.size());
  const auto* back = dynamic_cast<const CPGOGCircle*>(file.objects[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(skipped, back->records.at(0).third);
  EXPECT_EQ(500 * feet, back->records.at(0).semiMajor);
}

TEST(GogWriter, CircleSizes)
{
  struct Case
  {
    double a, b;
    std::string text;
  };
  const std::string tail = "rangeUnits meters\naltitudeUnits meters\n3d name circles\ndepthBuffer true\nend\n";
  const Case cases[] = {
      {100, 99.95, "start\ncircle\ncenterll 22.1194392 -159.9194988 0\nradius 100\n" + tail},
      {100, 99.8, "start\nellipse\ncenterll 22.1194392 -159.9194988 0\nsemimajoraxis 100\nsemiminoraxis 99.8\n" + tail},
      // A circle without a size, or with a negative axis, is written as the reader takes it back.
      {0, 0, "start\ncircle\ncenterll 22.1194392 -159.9194988 0\n" + tail},
      {-5, 10, "start\nellipse\ncenterll 22.1194392 -159.9194988 0\nsemimajoraxis -5\nsemiminoraxis 10\n" + tail},
      {10, -5, "start\nellipse\ncenterll 22.1194392 -159.9194988 0\nsemimajoraxis 10\nsemiminoraxis -5\n" + tail},
      {-7, -7, "start\ncircle\ncenterll 22.1194392 -159.9194988 0\nradius -7\n" + tail},
  };
  for (const Case& c : cases)
  {
    CPGOGCircle circle;
    circle.addEllipseAbsolute(c.a, c.b, 22.1194392, -159.9194988, 0);
    EXPECT_EQ(textOf(circle), c.text) << c.a << " " << c.b;
  }
  CPGOGCircle relative;
  relative.addEllipseRelative(0, 5, 1, 2, 3, 0);
  relative.relative = true;
  EXPECT_EQ(linesOf(textOf(relative))[1], "ellipse");
  EXPECT_EQ(linesOf(textOf(relative))[2], "centerxy 1 2 3");
  EXPECT_EQ(linesOf(textOf(relative))[3], "semimajoraxis 0");
}

// Numbers are written as a person writes them, in the fewest digits that read back as the
// same double: plain decimals (500000, not 5e+05) between a ten-millionth and 1e21, an
// exponent only beyond.
TEST(GogWriter, NumbersInPlainDecimalsWhereAPersonWritesThem)
{
  const struct
  {
    double radius;
    const char* line;
  } cases[] = {
      {500000, "radius 500000"},
      {1500, "radius 1500"},
      {1e20, "radius 100000000000000000000"},
      {1e21, "radius 1e+21"},
      {0.0001, "radius 0.0001"},
      {1e-7, "radius 0.0000001"},
      {1.5e-8, "radius 1.5e-08"},
      {0.1 + 0.2, "radius 0.30000000000000004"},
      {-250000, "radius -250000"},
      {123456.789, "radius 123456.789"},
  };
  for (const auto& c : cases)
  {
    CPGOGCircle circle;
    circle.addEllipseAbsolute(c.radius, c.radius, 22.1194392, -159.9194988, 0);
    const std::string text = textOf(circle);
    EXPECT_TRUE(hasLine(text, c.line)) << text;
    // And it reads back as the same double.
    const std::size_t at = text.find("radius ");
    ASSERT_NE(at, std::string::npos);
    const std::string number = text.substr(at + 7, text.find('\n', at) - at - 7);
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    EXPECT_EQ(value, c.radius) << c.line;
  }
}

TEST(GogWriter, CylindersConesAndArcs)
{
  CPGOGCylinder cylinder;
  cylinder.addCylinderAbsolute(CPGOGCylData{1, 2, 3, 10 * kDegToRad, 100 * kDegToRad, 50, 50, 0, 20});
  const std::vector<std::string> lines = linesOf(textOf(cylinder));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[1], "cylinder");
  EXPECT_EQ(lines[2], "centerll 1 2 3");
  EXPECT_EQ(lines[3], "angleStart 10.00");
  EXPECT_EQ(lines[4], "angleDeg 90.00");
  EXPECT_EQ(lines[5], "radius 50");
  EXPECT_EQ(lines[6], "height 40");

  CPGOGCone cone;
  cone.addCylinderAbsolute(CPGOGCylData{1, 2, 3, 0, 0, 50, 50, 0, 20});
  cone.setAngleUnitsPrecision(1);
  const std::vector<std::string> coneLines = linesOf(textOf(cone));
  EXPECT_EQ(coneLines[1], "cone");
  EXPECT_EQ(coneLines[3], "angleStart 0.0");
  EXPECT_EQ(coneLines[4], "angleDeg 360.0");  // no sweep is drawn, and read, as the whole turn

  CPGOGArc arc;
  arc.addArcRelative(-0.001, 0.5 / kDegToRad, 10, 10, 0, 0, 0, 0);
  arc.relative = true;
  const std::string text = textOf(arc);
  EXPECT_FALSE(text.find("innerRadius") != std::string::npos);
  EXPECT_TRUE(hasLine(text, "angleStart 0.00")) << text;  // never "-0.00"
  EXPECT_TRUE(hasLine(text, "angleEnd 28.65")) << text;
  CPGOGArc inner;
  inner.addArcRelative(0, 90, 10, 10, 0, 0, 0, 4);
  EXPECT_TRUE(hasLine(textOf(inner), "innerRadius 4"));
}

TEST(GogWriter, Ellipsoids)
{
  CPGOGEllipsoid bodies;
  bodies.addEllipsoidRelative(true, true, 5, 5, 7, 0, 0, 0);
  bodies.addEllipsoidRelative(false, true, 5, 6, 7, 0, 0, 0);
  bodies.addEllipsoidRelative(false, false, 5, 6, 7, 0, 0, 0);
  const std::vector<std::string> lines = linesOf(textOf(bodies));
  std::vector<std::string> shapes;
  for (std::size_t i = 1; i < lines.size(); ++i)
  {
    if (lines[i - 1] == "start")
      shapes.push_back(lines[i]);
  }
  EXPECT_EQ(shapes, (std::vector<std::string>{"sphere", "ellipsoid", "hemisphere"}));
  const std::string text = textOf(bodies);
  // A sphere's radius is its horizontal axis; its vertical one follows as a height.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "radius 5");
  EXPECT_EQ(lines[4], "height 14");
  EXPECT_TRUE(hasLine(text, "majoraxis 10"));
  EXPECT_TRUE(hasLine(text, "minoraxis 12"));
  EXPECT_TRUE(hasLine(text, "height 14"));
}

TEST(GogWriter, TextFonts)
{
  struct Case
  {
    const char* description;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"arialbd.ttf 8", {"fontname arialbd.ttf", "fontsize 8"}},
      {"", {}},
      {"arial.ttf", {"fontname arial.ttf"}},
      {" \tcourier.ttf\r\n12 extra", {"fontname courier.ttf", "fontsize 12"}},
  };
  for (const Case& c : cases)
  {
    CPGOGText text("Hello", nullptr);
    text.fontName = c.description;
    std::vector<std::string> fontLines;
    for (const std::string& l : linesOf(textOf(text)))
    {
      if (l.compare(0, 4, "font") == 0)
        fontLines.push_back(l);
    }
    EXPECT_EQ(fontLines, c.lines) << c.description;
  }
  CPGOGText text("Hello world", nullptr);
  text.setPosition(22.1194392, -159.9194988, 0.00001);
  text.priority = "high";
  EXPECT_EQ(textOf(text),
            "start\nannotation Hello world\nll 22.1194392 -159.9194988 0.00001\nfontname arialbd.ttf\nfontsize 8\n"
            "priority high\nrangeUnits meters\naltitudeUnits meters\n3d name Hello world\ndepthBuffer true\nend\n");
}

TEST(GogWriter, PointsAndComments)
{
  CPGOGPoints line(2);
  line.comments = {"# first", "// second"};
  line.addPoint(1, 2, 3, true);
  line.addPoint(4, 5, 6, true);
  line.finishProcessing(true, 0, 0, 0);
  EXPECT_EQ(textOf(line),
            "start\n# first\n// second\nline\nxy 1 2 3\nxy 4 5 6\nrangeUnits meters\naltitudeUnits meters\n"
            "3d name lines\ndepthBuffer true\nend\n");
}

TEST(GogWriter, BoxDigitsWhateverTheStream)
{
  // Box bounds are written in full, on a fresh stream as after another object.
  LatLonAltBox box(false);
  box.name = "b";
  box.addBox(LatLonAltBox::Values(22.1194392, 21.5, -159.9194988, -160.25, 0, 100));
  box.finishProcessing(false, 0, 0, 0);
  std::ostringstream fresh;
  box.writeTo(fresh);
  EXPECT_TRUE(hasLine(fresh.str(), "latLonAltBox 22.1194392 21.5 -160.25 -159.9194988 0 100")) << fresh.str();

  std::ostringstream after;
  CPGOGCircle circle;
  circle.writeTo(after);  // no record, but it sets the precision
  box.writeTo(after);
  EXPECT_TRUE(hasLine(after.str(), "latLonAltBox 22.1194392 21.5 -160.25 -159.9194988 0 100")) << after.str();

  // Without processed boxes nothing is written.
  LatLonAltBox empty(false);
  EXPECT_EQ(textOf(empty), "");
}

// ---------------------------------------------------------------------------
// Round trip

struct Read
{
  std::unique_ptr<CPGOGFile> file;
  std::string errors;
};

Read readText(const std::string& text, bool relative)
{
  Read r;
  r.file.reset(new CPGOGFile("arialbd.ttf 8"));
  std::istringstream in(text);
  testing::internal::CaptureStderr();
  if (relative)
    r.file->loadRelativeGOGFile(in, "corpus.gog");
  else
    r.file->loadAbsoluteGOGFile(in, "corpus.gog");
  r.errors = testing::internal::GetCapturedStderr();
  return r;
}

std::string written(const CPGOGFile& file)
{
  std::ostringstream out;
  file.writeTo(out);
  return out.str();
}

// Records of the same kind, field by field.
void expectSameRecords(const CPGOGObject& a, const CPGOGObject& b)
{
  auto same = [](const std::vector<double>& x, const std::vector<double>& y) { EXPECT_EQ(x, y); };
  if (auto* c = dynamic_cast<const CPGOGCircle*>(&a))
  {
    auto* d = dynamic_cast<const CPGOGCircle*>(&b);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(c->records.size(), d->records.size());
    for (std::size_t i = 0; i < c->records.size(); ++i)
    {
      const CPGOGCircleData& x = c->records[i];
      const CPGOGCircleData& y = d->records[i];
      same({x.first, x.second, x.third, x.semiMajor, x.semiMinor, x.innerRadius},
           {y.first, y.second, y.third, y.semiMajor, y.semiMinor, y.innerRadius});
    }
  }
  else if (auto* c = dynamic_cast<const CPGOGArc*>(&a))
  {
    auto* d = dynamic_cast<const CPGOGArc*>(&b);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(c->records.size(), d->records.size());
    for (std::size_t i = 0; i < c->records.size(); ++i)
    {
      const CPGOGArcData& x = c->records[i];
      const CPGOGArcData& y = d->records[i];
      same({x.first, x.second, x.third, x.startAngle, x.endAngle, x.semiMajor, x.semiMinor, x.innerRadius},
           {y.first, y.second, y.third, y.startAngle, y.endAngle, y.semiMajor, y.semiMinor, y.innerRadius});
    }
  }
  else if (auto* c = dynamic_cast<const CPGOGEllipsoid*>(&a))
  {
    auto* d = dynamic_cast<const CPGOGEllipsoid*>(&b);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(c->records.size(), d->records.size());
    for (std::size_t i = 0; i < c->records.size(); ++i)
    {
      const CPGOG3DData& x = c->records[i];
      const CPGOG3DData& y = d->records[i];
      same({x.first, x.second, x.third, x.axis1, x.axis2, x.axis3, double(x.sphere), double(x.wholeBody)},
           {y.first, y.second, y.third, y.axis1, y.axis2, y.axis3, double(y.sphere), double(y.wholeBody)});
    }
  }
  else if (auto* c = dynamic_cast<const CPGOGCylinder*>(&a))
  {
    auto* d = dynamic_cast<const CPGOGCylinder*>(&b);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(c->records.size(), d->records.size());
    for (std::size_t i = 0; i < c->records.size(); ++i)
    {
      const CPGOGCylData& x = c->records[i];
      const CPGOGCylData& y = d->records[i];
      same({x.first, x.second, x.third, x.startAngle, x.endAngle, x.semiMajor, x.semiMinor, x.halfHeight},
           {y.first, y.second, y.third, y.startAngle, y.endAngle, y.semiMajor, y.semiMinor, y.halfHeight});
    }
  }
  else if (auto* c = dynamic_cast<const CPGOGPoints*>(&a))
  {
    auto* d = dynamic_cast<const CPGOGPoints*>(&b);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(c->points, d->points);
  }
  else if (auto* c = dynamic_cast<const CPGOGText*>(&a))
  {
    auto* d = dynamic_cast<const CPGOGText*>(&b);
    ASSERT_NE(d, nullptr);
    same({c->position[0], c->position[1], c->position[2]}, {d->position[0], d->position[1], d->position[2]});
    EXPECT_EQ(c->fontName, d->fontName);
    EXPECT_EQ(c->priority, d->priority);
  }
  else if (auto* c = dynamic_cast<const LatLonAltBox*>(&a))
  {
    auto* d = dynamic_cast<const LatLonAltBox*>(&b);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(c->boxes.size(), d->boxes.size());
    for (std::size_t i = 0; i < c->boxes.size(); ++i)
    {
      const LatLonAltBox::Values& x = c->boxes[i];
      const LatLonAltBox::Values& y = d->boxes[i];
      same({x.north, x.south, x.east, x.west, x.lower, x.upper}, {y.north, y.south, y.east, y.west, y.lower, y.upper});
    }
  }
  EXPECT_EQ(a.comments, b.comments);
  EXPECT_EQ(a.drawFlag, b.drawFlag);
  EXPECT_EQ(a.offsetCourse, b.offsetCourse);
  EXPECT_EQ(a.offsetPitch, b.offsetPitch);
  EXPECT_EQ(a.offsetRoll, b.offsetRoll);
  EXPECT_EQ(a.offsetAlt, b.offsetAlt);
}

std::vector<std::string> corpusFiles()
{
  std::vector<std::string> names;
  const std::string dir = gogTest::testDataDir() + "/roundtrip";
  if (DIR* d = opendir(dir.c_str()))
  {
    while (dirent* entry = readdir(d))
    {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gog") == 0)
        names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(GogWriter, FilesFoundByFuzzingReadBackAsWritten)
{
  // Inputs whose written text once read back otherwise: written, read and written again,
  // the texts are the same.
  gogTest::FontDir fonts;
  struct Case
  {
    const char* what;
    std::string text;
    bool relative;
  };
  const Case cases[] = {
      {"a sweep that runs back", "start\ncylinder\nanglestart 90\nangleend 0\nheight 40\nradius 30\nend\n", false},
      {"an arc that runs back", "start\narc\nanglestart -90\nangleend 90\nradius 30\nend\n", false},
      {"two annotations in a block of a relative file",
       "start\nannotation Label\nannotation Label\nxy 1 2\nend\n", true},
      {"a box after a text", "start\nannotation A\nll 1 2\nend\nstart\naltitudeunits feet\n"
                             "latlonaltbox 20.25 20 -155 -110.5 100 300\nend\n", false},
      {"a box without a name", "start\nlatlonaltbox 10 -10 -20 20 0 1000\nend\n", false},
      {"an annotation named with underscores", "start\nannotation Label\n3d name my_label_\nll 1 2\nend\n",
       false},
      {"an arc of no sweep", "start\narc\nangleend 45\nanglestart 45\nradius 30\nend\n", false},
      {"an arc without angles", "start\narc\nradius 30\nend\n", false},
      {"a whole arc", "start\narc\nangledeg 360\nradius 30\nend\n", false},
      {"an arc across north", "start\narc\nanglestart 350\nangledeg 20\nradius 30\nend\n", false},
      {"an arc swept back across north", "start\narc\nanglestart 10\nangledeg -30\nradius 30\nend\n", false},
      {"an arc written from below 0", "start\narc\nanglestart 57.3\nangledeg -130.82\nradius 30\nend\n", false},
      {"an arc from just below 0", "start\narc\nanglestart 20\nangledeg -20.5\nradius 30\nend\n", false},
      {"a cylinder of no sweep", "start\ncylinder\nangleend 45\nanglestart 45\nheight 40\nradius 30\nend\n",
       false},
      {"an arc ending at 360", "start\narc\nanglestart 90\nangledeg 270\nradius 30\nend\n", false},
      // Shapes that changed or were lost on saving.
      {"a cylinder swept back by less than its angles' step",
       "start\ncylinder\nheight 40\nanglestart 18.877\nangledeg -0.002591\nradius 30\nend\n", false},
      {"a sliver of a cylinder", "start\ncylinder\nheight 40\nanglestart 330\nangledeg 0.004\nradius 30\nend\n",
       false},
      {"a sliver of an arc", "start\narc\nanglestart 330\nangledeg 0.004\nradius 30\nend\n", false},
      {"a sliver of an arc up to 360", "start\narc\nanglestart 359.994\nangledeg 0.004\nradius 30\nend\n", false},
      {"a sliver of an arc swept back across north",
       "start\narc\nanglestart 0.001\nangledeg -0.003\nradius 30\nend\n", false},
      {"an arc swept back twice, below 0", "start\narc\nanglestart 10\nangledeg -30\nangledeg -45\nradius 30\nend\n",
       false},
      {"an arc run back across north", "start\narc\nangledeg -20\nangledeg -30\nanglestart 10\nradius 30\nend\n",
       false},
      {"a cylinder of more than a turn",
       "start\ncylinder\nanglestart 5.84\nangledeg 360\nanglestart 0\nradius 30\nend\n", false},
      {"a cylinder of nearly two turns",
       "start\ncylinder\nangledeg -355.69\nangledeg -360\nangledeg -1\nanglestart 0\nradius 30\nend\n", false},
      {"an arc of many turns",
       "start\narc\nangledeg -300\nangledeg -360\nangledeg -360\nangledeg -1\nanglestart 20\nradius 30\nend\n",
       false},
      {"a whole arc two turns below 0", "start\narc\nangledeg -.300\nangledeg -360\nradius 500\nend\n", false},
      {"an arc of more than a turn", "start\narc\nanglestart 100\nangledeg 300\nanglestart 10\nradius 30\nend\n",
       false},
      {"a cylinder whose start lies below 0", "start\ncylinder\nheight 40\nangledeg -72.577\nradius 30\nend\n",
       false},
      {"a sphere with a height", "start\nsphere\nrangeunits meters\naltitudeunits meters\nradius 100\nheight 50\nend\n",
       false},
      {"a circle without a size", "start\ncircle\nend\n", false},
      {"a circle of negative radius", "start\ncircle\nradius -4\nend\n", true},
      {"a cylinder with an inner radius", "start\ncylinder\nradius 10\ninnerradius 5\nend\n", false},
      {"a circle with an inner radius", "start\ncircle\nradius 2\ninnerradius 5\nend\n", true},
      {"a cone of negative radius", "start\ncone\nradius -7\nend\n", false},
      {"points without outline", "start\npoints\noutline false\nll 1 2\nend\n", false},
      {"points a hair apart", "start\nline\nxy 0 1000\nxy 0 1000.00000001\nxy 5 5\nend\n", true},
      {"positions a hair apart", "start\nline\nll 22.1194392 -159.9194988\nll 22.11943920001 -159.9194988\nend\n",
       false},
      // A first save that a second save wrote otherwise: the lines are chosen for the angles as
      // they read back.
      {"an arc swept back a hair, then forward", "start\narc\nangledeg -.005\nangledeg 8\nradius 30\nend\n",
       false},
      {"an arc of nearly a turn from a hair past 0",
       "start\narc\nanglestart 0.004\nangledeg 359.992\nradius 30\nend\n", false},
      {"an arc from a hair below 0 to 180", "start\narc\nangledeg -0.006\nangledeg 180.002\nradius 30\nend\n",
       false},
      {"an arc of no sweep a hair below 360",
       "start\narc\nangleend 359.999\nanglestart 359.999\nradius 30\nend\n", false},
      {"a sliver of an arc of five decimals",
       "start\narc\nanglestart 330.00003\nangledeg 0.00007\nradius 30\nend\n", false},
      // Its two angles the same text with four decimals: a sliver still, with five.
      {"a sliver of an arc that needs five decimals",
       "start\narc\nanglestart 330.000055\nangledeg 0.00006\nradius 30\nend\n", false},
      {"an ellipse of two negative axes", "start\nellipse\nsemimajoraxis -4\nsemiminoraxis -8\nend\n", false},
      {"a circle with a negative inner radius", "start\ncircle\nradius 2\ninnerradius -5\nend\n", true},
      // Its first lines (194.545 to 194.555) read back as a sweep whose lines (194.54 to
      // 194.56) no longer read back as the record's: it is written as a second save writes it.
      {"a sliver of an arc whose two angles round apart",
       "start\narc\nanglestart 194.54537\nangleend 194.55480\nradius 30\nend\n", false},
      {"a sliver of a cylinder whose two angles round apart",
       "start\ncylinder\nheight 40\nanglestart 194.54537\nangleend 194.55480\nradius 30\nend\n", false},
      {"a box of many digits first in the file",
       "start\naltitudeunits meters\n"
       "latlonaltbox 22.1194392 21.5000001 -159.9194988 -160.2500001 0.1234567 100.7654321\nend\n",
       false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const Read first = readText(c.text, c.relative);
    ASSERT_FALSE(first.file->objects.empty());
    const std::string text = written(*first.file);
    const Read second = readText(text, c.relative);
    EXPECT_EQ(second.errors, "");
    EXPECT_EQ(written(*second.file), text);
    // The objects read back are those saved (an arc is drawn from its start to its end as
    // they stand: both read back).
    EXPECT_EQ(gogTest::objectsDifference(first.file->objects, second.file->objects), "") << text;
    for (const CPGOGObject* object : second.file->objects)
      EXPECT_EQ(object->relative, c.relative) << text;
  }
}

// The angle lines written for arcs and sectors read from a text, with the object's angle
// decimals: each reads back as the shape, and a second save writes the same lines.
// The writer's model of the reader, by which it picks the angle lines it writes: a
// form reads back as the same drawing only when its sweep is the same AND it starts
// from the same direction (either way round); an arc of no sweep draws nothing, a
// cylinder's base of none the whole circle.
TEST(GogWriter, ReadBackModelKnowsWhereASweepStarts)
{
  const double d = 3.14159265358979323846 / 180.0;
  const double tolerance = 0.01 * d;
  struct Row
  {
    const char* what;
    double start, end, startAfter, endAfter;
    bool arc, sector;
  };
  const Row rows[] = {
      {"the same", 10, 20, 10, 20, true, true},
      {"the other way round", 10, 20, 20, 10, true, true},
      {"a whole turn away", 10, 20, 370, 380, true, true},
      {"the same sweep from another side", 10, 20, 20, 30, false, false},
      {"the same sweep from the opposite side", 0, 90, 180, 270, false, false},
      {"another sweep from the same side", 10, 20, 10, 25, false, false},
      {"within the tolerance", 10, 20, 10.005, 20.004, true, true},
      {"no sweep, both", 45, 45, 45, 45, true, true},
      {"no sweep, from another direction", 45, 45, 90, 90, false, true},
      {"no sweep against a sweep", 45, 45, 45, 46, false, false},
  };
  for (const Row& r : rows)
  {
    EXPECT_EQ(gogReadBack::sameArc(r.start * d, r.end * d, r.startAfter * d, r.endAfter * d, tolerance), r.arc) << r.what;
    EXPECT_EQ(gogReadBack::sameSector(r.start * d, r.end * d, r.startAfter * d, r.endAfter * d, tolerance), r.sector)
        << r.what;
  }
}

// Arcs and sectors of random angles, most of them slivers of a few steps of the angle
// decimals or less: each is saved as a shape that reads back as the one read (within a
// step of the decimals of the record itself), and a second save writes what the first did.
TEST(GogWriter, RandomSweepsReadBackAsTheRecordAndSaveTwiceTheSame)
{
  gogTest::FontDir fonts;
  std::mt19937 random(20240601u);
  std::uniform_real_distribution<double> angle(-400.0, 720.0);
  std::uniform_int_distribution<int> decimals(0, 6);
  std::uniform_real_distribution<double> steps(0.0, 3.0);
  std::bernoulli_distribution sliver(0.8);
  int checked = 0;
  for (int i = 0; i < 1000; ++i)
  {
    const bool cylinder = i % 2 == 1;
    const unsigned int places = static_cast<unsigned int>(decimals(random));
    const double start = angle(random);
    const double sweep = sliver(random) ? (i % 3 == 0 ? -1.0 : 1.0) * steps(random) * std::pow(10.0, -double(places))
                                        : angle(random) - start;
    std::ostringstream text;
    text.precision(17);
    text << "start\n" << (cylinder ? "cylinder\nheight 40" : "arc") << "\nangleunits degrees\nanglestart " << start
         << "\nangledeg " << sweep << "\nradius 30\nend\n";
    const Read first = readText(text.str(), false);
    if (first.errors != "" || first.file->objects.size() != 1u)
      continue;  // an angle line the reader refuses (a sweep of 0, of more than a turn)
    ++checked;
    SCOPED_TRACE(text.str() + "decimals " + std::to_string(places));
    first.file->objects[0]->setAngleUnitsPrecision(places);
    const std::string saved = written(*first.file);
    const Read second = readText(saved, false);
    ASSERT_EQ(second.errors, "") << saved;
    ASSERT_EQ(second.file->objects.size(), 1u);
    second.file->objects[0]->setAngleUnitsPrecision(places);
    EXPECT_EQ(gogTest::objectsDifference(first.file->objects, second.file->objects), "") << saved;
    EXPECT_EQ(written(*second.file), saved);
  }
  EXPECT_GT(checked, 800);
}

TEST(GogWriter, AngleLinesAsWritten)
{
  gogTest::FontDir fonts;
  struct Case
  {
    const char* what;
    std::string text;
    unsigned int decimals;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"an arc of no sweep away from 0", "start\narc\nangleend 45\nanglestart 45\nend\n", 2,
       {"angleEnd 45.00", "angleStart 45.00"}},
      {"an arc of no sweep at 0", "start\narc\nend\n", 2, {"angleStart 0.00"}},
      // The first lines that read back would be "angleStart 8.00 / angleDeg -8.00", which
      // reads back as 0 to 8: that is written as a second save would write it.
      {"an arc swept back a hair, then forward", "start\narc\nangledeg -.005\nangledeg 8\nend\n", 2,
       {"angleStart 0.00", "angleEnd 8.00"}},
      {"an arc of nearly a turn from a hair past 0", "start\narc\nanglestart 0.004\nangledeg 359.992\nend\n", 2,
       {"angleStart 0.00", "angleEnd 359.99"}},
      {"an arc from a hair below 0 to 180", "start\narc\nangledeg -0.006\nangledeg 180.002\nend\n", 2,
       {"angleStart 0.00", "angleEnd 180.00"}},
      // No sweep just below north: the end would be refused as the arc's 0, and the start
      // alone reads back as a sweep of a whole turn back to 0.
      {"an arc of no sweep just below north, 8 decimals", "start\narc\nanglestart 359.99999995\nangledeg 0.00003\nend\n", 8,
       {"angleStart 359.99999995", "angleDeg -1.00000000", "angleStart 359.99999995"}},
      {"an arc of a hair of sweep just below north, 10 decimals",
       "start\narc\nanglestart 359.99999995\nangledeg 0.000001\nend\n", 10,
       {"angleStart 359.9999999500", "angleDeg -1.0000000000", "angleStart 359.9999999500"}},
      {"a sector from below 0", "start\ncylinder\nangledeg -72.577\nheight 40\nend\n", 2,
       {"angleStart 287.42", "angleDeg 72.58"}},
      // "angleStart 360.00" would be read as 0: a start a hair below 360 takes a decimal more.
      {"an arc of no sweep a hair below 360", "start\narc\nangleend 359.999\nanglestart 359.999\nend\n", 2,
       {"angleEnd 359.999", "angleStart 359.999"}},
      {"a sector of a hair below 360", "start\ncylinder\nangledeg -0.005\nheight 40\nend\n", 2,
       {"angleStart 359.995", "angleDeg 0.005"}},
      {"a sector that runs back", "start\ncylinder\nanglestart 90\nangleend 0\nheight 40\nend\n", 2,
       {"angleStart 90.00", "angleEnd 0.00"}},
  };
  const auto angleLines = [](const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
      if (line.compare(0, 5, "angle") == 0)
        found.push_back(line);
    return found;
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const Read first = readText(c.text, false);
    ASSERT_EQ(first.errors, "");
    ASSERT_EQ(first.file->objects.size(), 1u);
    first.file->objects[0]->setAngleUnitsPrecision(c.decimals);
    const std::string text = written(*first.file);
    EXPECT_EQ(angleLines(text), c.lines) << text;
    const Read second = readText(text, false);
    EXPECT_EQ(second.errors, "");
    ASSERT_EQ(second.file->objects.size(), 1u);
    EXPECT_EQ(gogTest::objectsDifference(first.file->objects, second.file->objects), "") << text;
    second.file->objects[0]->setAngleUnitsPrecision(c.decimals);
    EXPECT_EQ(written(*second.file), text);
  }
}

TEST(GogWriter, CorpusRoundTrip)
{
  gogTest::FontDir fonts;
  const std::vector<std::string> names = corpusFiles();
  ASSERT_GE(names.size(), 8u);
  for (const std::string& name : names)
  {
    SCOPED_TRACE(name);
    const bool relative = name.compare(0, 8, "relative") == 0;
    const std::string source = utilsTest::readFile(gogTest::testDataDir() + "/roundtrip/" + name);
    const Read first = readText(source, relative);
    EXPECT_EQ(first.errors, "");
    ASSERT_FALSE(first.file->objects.empty());
    EXPECT_EQ(first.file->faultyBlocks, 0);

    const std::string text = written(*first.file);
    const Read second = readText(text, relative);
    EXPECT_EQ(second.errors, "") << text;
    EXPECT_TRUE(*first.file == *second.file) << text;
    ASSERT_EQ(first.file->objects.size(), second.file->objects.size());
    for (std::size_t i = 0; i < first.file->objects.size(); ++i)
    {
      SCOPED_TRACE(i);
      expectSameRecords(*first.file->objects[i], *second.file->objects[i]);
      EXPECT_EQ(first.file->objects[i]->relative, relative);
    }
    EXPECT_EQ(first.file->comments, second.file->comments);
    EXPECT_EQ(written(*second.file), text);
  }
}
}

}  // namespace writerTestFile
