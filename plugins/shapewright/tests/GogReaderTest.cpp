// Reading GOG text into serializer calls and into editor shapes: the kind chosen for
// each object, the values passed, relative files through the point converter, what
// is left out and what a stream that cannot be read gives.
#include <cmath>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/shapewright/AnnotationShape.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/GogToSerializer.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/RectangleShape.h"
#include "plugins/shapewright/SerializeToShape.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "pluginutils/PUDrawPoint.h"

namespace
{
using OverlayEditor::GogToSerializer;
using OverlayEditor::Serializer;
using swTest::kDegToRad;

// Every call as a line of text; positions with 12 significant digits.
class Recorder : public Serializer
{
public:
  // The type is logged as its enumerator's number, so expected texts are built with std::to_string
  // from the same enumerator.
  void beginShape(ShapeType type, unsigned long platformId) override
  {
    log("begin " + std::to_string(type) + " " + std::to_string(platformId));
  }
  void endShape() override { log("end"); }
  void setItemName(const std::string& name) override { log("name " + name); }
  void addPoint(const korvCore::Vec3& p) override { log("point " + vec(p)); }
  void addCorner(const korvCore::Vec3& p) override { log("corner " + vec(p)); }
  void setMajorRadius(double m) override { log("major " + num(m)); }
  void setMinorRadius(double m) override { log("minor " + num(m)); }
  void setHeight(double m) override { log("height " + num(m)); }
  // The angles arrive in radians and are logged in degrees, so the expected texts can use the
  // numbers written in the GOG text.
  void setStartEndAngles(double s, double e) override { log("angles " + num(s / kDegToRad) + " " + num(e / kDegToRad)); }
  void setLineColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override
  {
    log("line " + rgba(r, g, b, a));
  }
  void setFillColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override
  {
    log("fill " + rgba(r, g, b, a));
  }
  void setFilled(bool f) override { log(std::string("filled ") + (f ? "1" : "0")); }
  void setVisible(bool v) override { log(std::string("visible ") + (v ? "1" : "0")); }
  void setLineWidth(int w) override { log("width " + std::to_string(w)); }
  void setPointSize(int s) override { log("pointsize " + std::to_string(s)); }
  void setLineStyle(LineStyle s) override { log("style " + std::to_string(s)); }
  void setFontName(const std::string& f) override { log("font " + f); }

  // The calls of the shapes, one string per call.
  std::vector<std::string> calls;
  // The calls whose text starts with `word`.
  std::vector<std::string> only(const std::string& word) const
  {
    // The space after the word is part of the comparison, so "fill" does not match "filled 1" and
    // "point" does not match "pointsize 3". What is returned is the rest after that space.
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.compare(0, word.size() + 1, word + " ") == 0)
        out.push_back(c.substr(word.size() + 1));
    return out;
  }

private:
  void log(const std::string& text) { calls.push_back(text); }
  static std::string num(double v)
  {
    std::ostringstream out;
    out.precision(12);
    // Values next to zero are logged as plain 0; otherwise rounding could give texts such as "-0"
    // or "1e-17" that match no expected call.
    out << (std::fabs(v) < 1e-12 ? 0.0 : v);
    return out.str();
  }
  static std::string vec(const korvCore::Vec3& p) { return num(p.x()) + " " + num(p.y()) + " " + num(p.z()); }
  static std::string rgba(int r, int g, int b, int a)
  {
    return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " + std::to_string(a);
  }
};

// A GOG block of the given lines.
std::string block(const std::string& lines) { return "start\n" + lines + "end\n"; }
// A block in metres.
std::string metres(const std::string& lines) { return block(lines + "rangeunits meters\naltitudeunits meters\n"); }

// The outcome of one load. When an object is used for several reads, the recorder keeps the calls
// of the earlier ones, while status and leftOut describe the latest.
struct Read
{
  int status;
  Recorder recorder;
  GogToSerializer::LeftOut leftOut;
};

void read(const std::string& text, Read& out, unsigned long platformId = 0)
{
  std::istringstream in(text);
  out.status = GogToSerializer().load(out.recorder, in, platformId, "test.gog", &out.leftOut);
}

// Gives the text Recorder logs for a position stated in degrees, so the precision here has to stay
// equal to that of num(). For 1, 2, 0 it is "0.0174532925199 0.0349065850399 0".
std::string degrees(double lat, double lon, double alt)
{
  std::ostringstream out;
  out.precision(12);
  out << lat * kDegToRad << " " << lon * kDegToRad << " " << alt;
  return out.str();
}

TEST(GogReader, FourPointPolygonsThatARectangleWritesBackBecomeRectangles)
{
  struct Case
  {
    const char* points;
    bool rectangle;
  };
  // A rectangle is passed as two opposite corners, so the four points must be those it would give
  // back: (0, 0), (0, 1), (1, 1), (1, 0) in latitude and longitude, in that order. In the second
  // row the corners lie at altitudes 5 and 10, and the other two points must be at the middle,
  // 7.5. The last two rows fail by their number of points, three and five.
  const Case cases[] = {
      {"ll 0 0\nll 0 1\nll 1 1\nll 1 0\n", true},
      {"ll 10 20 5\nll 10 21 7.5\nll 11 21 10\nll 11 20 7.5\n", true},
      {"ll 0 0\nll 0 1\nll 1 1\nll 1 7\n", false},  // the closing side is not parallel
      {"ll 0 0\nll 1 1\nll 1 0\nll 0 0\n", false},
      {"ll 0 0\nll 0 1\nll 0 2\nll 0 3\n", false},  // collinear: no box gives them back
      {"ll 0 0\nll 1 0\nll 1 1\nll 0 1\n", false},  // the other winding
      {"ll 0 0\nll 0 1 50\nll 1 1\nll 1 0\n", false},  // a corner off the box's altitude
      {"ll 0 0\nll 0 1\nll 1 1\n", false},
      {"ll 0 0\nll 0 1\nll 1 1\nll 1 0\nll 0 0.5\n", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.points);
    Read r;
    read(block(std::string("polygon\n") + c.points), r);
    ASSERT_EQ(0, r.status);
    ASSERT_FALSE(r.recorder.calls.empty());
    EXPECT_EQ(std::to_string(c.rectangle ? Serializer::SHAPE_RECTANGLE : Serializer::SHAPE_POLYGON) + " 0",
              r.recorder.only("begin").at(0));
    // The two forms exclude each other: a rectangle that also passed its points would describe the
    // shape twice.
    if (c.rectangle)
    {
      EXPECT_TRUE(r.recorder.only("point").empty());
      ASSERT_EQ(2u, r.recorder.only("corner").size());
    }
  }
  Read r;
  read(block("polygon\nll 0 0\nll 0 1\nll 1 1\nll 1 0\n"), r);
  // The corners are the first and the third point of the polygon.
  EXPECT_EQ((std::vector<std::string>{degrees(0, 0, 0), degrees(1, 1, 0)}), r.recorder.only("corner"));
}

TEST(GogReader, KindsAndValuesOfEachObject)
{
  // Each row is the inside of one block. The expected list names just the calls that matter to the
  // row; other calls may lie between them.
  struct Case
  {
    const char* text;
    Serializer::ShapeType kind;
    std::vector<std::string> expected;  // calls that must be there, in this order
  };
  // Rows that check a distance state metres, so the number in the text is the number expected.
  // Radii are half axes: semimajoraxis 100 passes as 100, but the ellipsoid's majoraxis 200 is
  // halved. The cylinder's end angle is 300 + 100 = 400 and is not wrapped to 40. Underscores in
  // the annotation's text become spaces. Hex colours are ordered alpha, blue, green, red, so
  // 0x80ff0000 is passed as red 0, green 0, blue 255, alpha 128.
  const Case cases[] = {
      {"points\nll 1 2\nll 3 4\n", Serializer::SHAPE_POINTS, {"point " + degrees(1, 2, 0), "point " + degrees(3, 4, 0)}},
      // An object the text does not name passes no name: the editor names it.
      {"linesegs\nll 1 2\nll 3 4\n", Serializer::SHAPE_LINE_SEGMENTS, {"name ", "point " + degrees(1, 2, 0)}},
      {"circle\ncenterll 1 2 3\nradius 100\nrangeunits meters\naltitudeunits meters\n", Serializer::SHAPE_CIRCLE,
       {"name ", "point " + degrees(1, 2, 3), "major 100", "minor 100"}},
      {"ellipse\ncenterll 1 2\nsemimajoraxis 100\nsemiminoraxis 50\nrangeunits meters\n", Serializer::SHAPE_ELLIPSE,
       {"major 100", "minor 50"}},
      // An arc written across north (start below 0) keeps its clockwise sweep.
      {"arc\ncenterll 1 2\nradius 10\nanglestart -30\nangleend 45\nrangeunits meters\n", Serializer::SHAPE_ARC,
       {"angles -30 45"}},
      {"arc\ncenterll 1 2\nradius 10\nanglestart 30\nangleend 45\nrangeunits meters\n", Serializer::SHAPE_ARC,
       {"angles 30 45"}},
      // A cylinder's angles go as stored, in their order.
      {"cylinder\ncenterll 1 2\nradius 10\nanglestart 300\nangledeg 100\nheight 40\nrangeunits meters\n"
       "altitudeunits meters\n",
       Serializer::SHAPE_CYLINDER, {"angles 300 400", "height 40"}},
      {"cone\ncenterll 1 2\nradius 10\nheight 40\nrangeunits meters\naltitudeunits meters\n", Serializer::SHAPE_CONE,
       {"name ", "angles 0 360", "height 40"}},
      // Named by the text as the reader names an object it does not: a name like another.
      {"cone\ncenterll 1 2\nradius 10\n3d name Cone Two\n", Serializer::SHAPE_CONE, {"name Cone Two"}},
      {"sphere\ncenterll 1 2\nradius 10\nrangeunits meters\n", Serializer::SHAPE_SPHERE, {"major 10", "minor 10"}},
      // The editor's own ellipsoid: the first two semi-axes and the full height.
      {"ellipsoid\ncenterll 1 2\nmajoraxis 200\nminoraxis 100\nheight 80\nrangeunits meters\naltitudeunits meters\n",
       Serializer::SHAPE_ELLIPSOID, {"major 100", "minor 50", "height 80"}},
      // A hemisphere: radii only.
      {"hemisphere\ncenterll 1 2\nradius 10\nrangeunits meters\n", Serializer::SHAPE_HEMISPHERE,
       {"major 10", "minor 10", "filled 0"}},
      {"annotation Hello_there\nll 1 2\nfontname times.ttf\nfontsize 20\nlinecolor hex 0xff00ff00\n",
       Serializer::SHAPE_ANNOTATION, {"name Hello there", "line 0 255 0 255", "point " + degrees(1, 2, 0), "font times.ttf 20"}},
      // Lines pass their fill colour and filled flag; "off" is carried over.
      {"line\nll 1 2\nll 3 4\n3d name Stroke\nfillcolor hex 0x80ff0000\nlinewidth 3\nfilled\noff\n",
       Serializer::SHAPE_LINE,
       {"name Stroke", "line 255 0 0 255", "width 3", "filled 1", "fill 0 0 255 128", "visible 0"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    Read r;
    read(block(c.text), r);
    ASSERT_EQ(0, r.status);
    ASSERT_FALSE(r.recorder.calls.empty());
    // The begin and end calls must enclose all the others, as a serializer needs an open shape to
    // apply a value to.
    EXPECT_EQ("begin " + std::to_string(c.kind) + " 0", r.recorder.calls.front());
    EXPECT_EQ("end", r.recorder.calls.back());
    // Where the last expected call was found. The search for the next starts here, so a call that
    // came earlier does not count.
    std::size_t at = 0;
    for (const std::string& call : c.expected)
    {
      std::size_t i = at;
      while (i < r.recorder.calls.size() && r.recorder.calls[i] != call)
        ++i;
      EXPECT_LT(i, r.recorder.calls.size()) << "missing or out of order: " << call;
      // After a miss the position stays, so the remaining expected calls are still checked and one
      // missing call gives one failure.
      at = i < r.recorder.calls.size() ? i : at;
    }
    // Whatever the kind, the filled flag and the fill colour are each passed exactly once, even
    // when the text gives neither.
    EXPECT_EQ(1u, r.recorder.only("filled").size());
    EXPECT_EQ(1u, r.recorder.only("fill").size());
    EXPECT_TRUE(r.leftOut.empty());
  }
}

TEST(GogReader, BoxesAndUnknownObjectsAreLeftOutAndReported)
{
  Read r;
  // A box stands on either side of the circle, to show that leaving one out neither stops the
  // reading nor costs the object after it.
  read(block("latlonaltbox 1 0 1 0 0 100\n") + block("circle\ncenterll 1 2\nradius 10\n") +
           block("latlonaltbox 3 2 3 2 0 100\n"),
       r);
  // Leaving objects out is not an error: the status stays 0, and the caller learns of it only
  // through leftOut.
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(1u, r.recorder.only("begin").size());
  EXPECT_EQ(2, r.leftOut.total());
  // Objects of one kind are gathered under a single entry with their number; describe() makes the
  // plural from it.
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"lat/lon/alt box", 2}}), r.leftOut.counts());
  EXPECT_EQ("2 lat/lon/alt boxes", r.leftOut.describe());

  // The same Read is used again: the total is 1 and not 3, so each load starts its report afresh.
  // The next read, with nothing left out, empties it.
  read(block("latlonaltbox 1 0 1 0 0 100\n"), r);
  EXPECT_EQ(1, r.leftOut.total());
  EXPECT_EQ("1 lat/lon/alt box", r.leftOut.describe());
  read(block("circle\ncenterll 1 2\nradius 10\n"), r);
  EXPECT_TRUE(r.leftOut.empty());
  EXPECT_EQ("", r.leftOut.describe());
}

// A stream buffer that gives some text, then fails.
class FailingBuffer : public std::streambuf
{
public:
  // The whole text is the get area from the start, so it is read without a call to underflow().
  // The pointers lead into text_, which is why the buffer keeps the string itself.
  explicit FailingBuffer(std::string text) : text_(std::move(text)) { setg(&text_[0], &text_[0], &text_[0] + text_.size()); }

protected:
  // Called when the text is used up. Stream input functions catch the exception and set badbit,
  // which sets a read error apart from a normal end of file.
  int_type underflow() override { throw std::ios_base::failure("disk error"); }

private:
  std::string text_;
};

TEST(GogReader, AStreamThatCannotBeReadMakesNoCall)
{
  Recorder recorder;
  GogToSerializer::LeftOut leftOut;
  // Two complete blocks, then a read error.
  FailingBuffer buffer(block("circle\ncenterll 1 2\nradius 10\n") + block("circle\ncenterll 3 4\nradius 10\n"));
  std::istream failing(&buffer);
  // Both blocks are complete and could be read before the error, yet neither may reach the
  // serializer. The reader therefore has to take in the whole stream before it makes its first
  // call.
  EXPECT_EQ(GogToSerializer::STREAM_ERROR, GogToSerializer().load(recorder, failing, 0, "x.gog", &leftOut));
  EXPECT_TRUE(recorder.calls.empty());
  std::istringstream unopened("start\n");
  // The state of a file stream that did not open. The text in the buffer must not be looked at.
  unopened.setstate(std::ios::failbit);
  // The report of objects left out is optional, and is omitted here.
  EXPECT_EQ(GogToSerializer::STREAM_ERROR, GogToSerializer().load(recorder, unopened, 0, "x.gog"));
  EXPECT_TRUE(recorder.calls.empty());
}

// Holds the preferences the builders refer to. A builder is local to its test, so it is destroyed
// before TearDown() releases them.
class GogToShapeTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
  }
  void TearDown() override
  {
    prefs_.reset();
    EditorTest::TearDown();
  }
  std::unique_ptr<OverlayEditor::Preferences> prefs_;
};

TEST_F(GogToShapeTest, FontTextsGiveNameAndSize)
{
  struct Case
  {
    const char* text;
    const char* font;
    int size;
  };
  // The font name ends at the space. A size that is absent or not a number gives 10, and a
  // fraction is cut off, so 12.7 becomes 12. 1e30 is limited to the largest 32-bit int, because
  // converting a double outside the range of int is undefined in C++.
  for (const Case& c : {Case{"arialbd.ttf", "arialbd.ttf", 10}, Case{"times.ttf 20", "times.ttf", 20},
                        Case{"times.ttf 12.7", "times.ttf", 12}, Case{"times.ttf big", "times.ttf", 10},
                        Case{"times.ttf 1e30", "times.ttf", 2147483647}})
  {
    SCOPED_TRACE(c.text);
    // A fresh builder for each row, so the row's annotation is the one shape in it.
    OverlayEditor::SerializeToShape builder(*prefs_);
    builder.beginShape(Serializer::SHAPE_ANNOTATION, 0);
    builder.setFontName(c.text);
    builder.endShape();
    ASSERT_EQ(1u, builder.shapes().size());
    const auto* text = dynamic_cast<OverlayEditor::AnnotationShape*>(builder.shapes()[0]);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(c.font, text->fontName());
    EXPECT_EQ(c.size, text->fontSize());
  }
}

TEST_F(GogToShapeTest, ShapesOfAFileAndTheirValues)
{
  OverlayEditor::SerializeToShape builder(*prefs_);
  std::istringstream in("version 2\n" + block("polygon\nll 0 0\nll 0 1\nll 1 1\nll 1 0\n") +
                        block("points\nll 0 0\nll 0 1\n") + block("linesegs\nll 0 0\nll 0 1\n") +
                        block("circle\ncenterll 1 2\nradius 100\nrangeunits meters\n") +
                        block("ellipse\ncenterll 1 2\nsemimajoraxis 100\nsemiminoraxis 60\nrangeunits meters\n") +
                        block("annotation Here\nll 1 2\nfontsize 20\n3d name Here\n"));
  ASSERT_EQ(0, GogToSerializer().load(builder, in, 0, "x.gog"));
  const std::vector<OverlayEditor::Shape*> shapes = builder.shapes();
  // Asking again gives the same pointers: shapes() does not hand the shapes over or empty the
  // builder.
  EXPECT_EQ(shapes, builder.shapes());
  ASSERT_EQ(6u, shapes.size());
  auto* box = dynamic_cast<OverlayEditor::RectangleShape*>(shapes[0]);
  ASSERT_NE(nullptr, box);
  // The rectangle keeps the first and third point of the text's polygon, in radians.
  EXPECT_EQ(korvCore::Vec3(0, 0, 0), box->firstCorner());
  EXPECT_EQ(korvCore::Vec3(kDegToRad, kDegToRad, 0), box->lastCorner());
  // The editor has no shape of its own for points or line segments, so both objects become polygon
  // shapes of the LINE subtype.
  for (int i : {1, 2})
  {
    auto* line = dynamic_cast<OverlayEditor::PolygonShape*>(shapes[i]);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(OverlayEditor::PolygonShape::LINE, line->subtype());
    EXPECT_EQ(2u, line->getNumPoints());
  }
  auto* circle = dynamic_cast<OverlayEditor::CylinderShape*>(shapes[3]);
  ASSERT_NE(nullptr, circle);
  EXPECT_EQ(OverlayEditor::CylinderShape::CIRCLE, circle->subtype());
  // Not named by the text: the shape's own name, for the editor to number.
  EXPECT_EQ("Circle", circle->name());
  // The name alone cannot tell a default from one in the text, so the builder keeps track of it.
  // The annotation counts as named through its "3d name" line.
  EXPECT_FALSE(builder.named(circle));
  EXPECT_TRUE(builder.named(shapes[5]));
  // Despite its name, majorAxis() gives back the radius of 100 and not the diameter of 200;
  // minorAxis() below is likewise the semi-axis of the text.
  EXPECT_NEAR(100.0, circle->majorAxis(), 1e-9);
  auto* ellipse = dynamic_cast<OverlayEditor::CylinderShape*>(shapes[4]);
  ASSERT_NE(nullptr, ellipse);
  EXPECT_EQ(OverlayEditor::CylinderShape::ELLIPSE, ellipse->subtype());
  EXPECT_NEAR(60.0, ellipse->minorAxis(), 1e-9);
  auto* text = dynamic_cast<OverlayEditor::AnnotationShape*>(shapes[5]);
  ASSERT_NE(nullptr, text);
  EXPECT_EQ("Here", text->name());
  EXPECT_EQ(20, text->fontSize());
  // Shapes made by the reader are not drawn.
  for (OverlayEditor::Shape* shape : shapes)
    EXPECT_EQ(nullptr, shape->hostOverlay());
  // Nothing has reached the host's overlay list either, so a file can be read without changing the
  // display.
  EXPECT_TRUE(display().gogs().order().empty());

  builder.clearShapes();
  EXPECT_TRUE(builder.shapes().empty());
}

TEST_F(GogToShapeTest, RelativeFilesGoThroughThePointConverter)
{
  OverlayEditor::PointConverter converter;
  const korvCore::Vec3 reference(0.6, -2.0, 100.0);
  // 42 is the platform of the converter's reference. The load below passes 7, and the shapes must
  // take that one.
  converter.setReferenceLla(reference, 42);
  OverlayEditor::SerializeToShape builder(*prefs_);
  // Has to be set before the load, since offsets are turned into positions while the shapes are
  // being built.
  builder.setPointConverter(&converter);
  // The xy offsets are metres east and north of the reference, with an optional third number for
  // the height. The polygon's points keep the order a rectangle needs, so it is recognised in
  // relative form as well.
  std::istringstream in(metres("polygon\nxy 0 0\nxy 100 0\nxy 100 50\nxy 0 50\n") +
                        metres("line\nxy 10 20 30\nxy 40 50 60\n") + metres("circle\ncenterxy 10 20 30\nradius 40\n") +
                        metres("annotation A\nxy 1 2 3\n"));
  ASSERT_EQ(0, GogToSerializer().load(builder, in, 7, "x.gog"));
  const std::vector<OverlayEditor::Shape*> shapes = builder.shapes();
  ASSERT_EQ(4u, shapes.size());
  // The expected positions come from the same converter as the shapes' own, so they can be
  // compared exactly, without a tolerance.
  auto lla = [&](double e, double n, double u) {
    korvCore::Vec3 out;
    converter.convertXyzToLla(korvCore::Vec3(e, n, u), out);
    return out;
  };
  for (OverlayEditor::Shape* shape : shapes)
    EXPECT_EQ(7u, shape->attachedPlatformId());
  auto* box = dynamic_cast<OverlayEditor::RectangleShape*>(shapes[0]);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(lla(0, 0, 0), box->firstCorner());
  // The third point, 100 east and 50 north; no height was written, so it is 0.
  EXPECT_EQ(lla(100, 50, 0), box->lastCorner());
  auto* line = dynamic_cast<OverlayEditor::PolygonShape*>(shapes[1]);
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(lla(10, 20, 30), line->pointAtIndex(0));
  auto* circle = dynamic_cast<OverlayEditor::CylinderShape*>(shapes[2]);
  ASSERT_NE(nullptr, circle);
  // The circle keeps its centre in a draw point, so the converted position is read from there.
  EXPECT_EQ(lla(10, 20, 30), circle->centerPt()->getPosition());
  auto* text = dynamic_cast<OverlayEditor::AnnotationShape*>(shapes[3]);
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(lla(1, 2, 3), text->position());
}

TEST_F(GogToShapeTest, ShapesLeftOpenAreDiscarded)
{
  // Under the leak checker: shapes begun and never ended, of one family and of
  // another, are deleted.
  OverlayEditor::SerializeToShape builder(*prefs_);
  // Left open when the next begin arrives. A line is another family of shape, so the builder must
  // drop the circle rather than go on with it.
  builder.beginShape(Serializer::SHAPE_CIRCLE, 0);
  builder.beginShape(Serializer::SHAPE_LINE, 0);
  builder.addPoint(korvCore::Vec3(0.1, 0.2, 0));
  builder.beginShape(Serializer::SHAPE_NONE, 0);
  builder.endShape();
  // Three begins and one end give one finished shape.
  ASSERT_EQ(1u, builder.shapes().size());
  // Never ended: the builder goes out of scope with this annotation still open and has to delete
  // it.
  builder.beginShape(Serializer::SHAPE_ANNOTATION, 0);
  // Calls for another family change nothing.
  builder.addCorner(korvCore::Vec3(0.1, 0.2, 0));
  // An annotation has neither corners nor radii, so the builder has to check the family before it
  // passes such a value on.
  builder.setMajorRadius(5.0);
}
}
