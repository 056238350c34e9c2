// GOG text of the editor's shapes: the exact blocks of every kind, the preference
// lines, colours, number formats, angle precision and attached shapes.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/SerializeToGog.h"

namespace
{
using OverlayEditor::SerializeToGog;
using OverlayEditor::Serializer;

// Feeds shapes to the serializer and compares the whole GOG text, so line order, omitted defaults
// and number formats are all pinned down. A shape runs from beginShape() through its setters to
// endShape(), and writeTo() then prints the version line and the finished blocks. The precision
// passed to writeTo() shows up in the angle lines, while coordinates and lengths keep their own
// format. roundShape() does all this for one round shape, with kCentre and kPrefs holding the
// lines its expected texts share.
std::string written(SerializeToGog& serializer, unsigned int precision = 2)
{
  std::ostringstream out;
  serializer.writeTo(out, precision);
  return out.str();
}

// The block of one round shape: centre, radii, height and angles given.
struct Round
{
  Serializer::ShapeType type;
  double major;
  // Zero means that no minor radius is handed over at all.
  double minor;
  double height;
  // False leaves setStartEndAngles() uncalled; otherwise start and end are in radians.
  bool angles;
  double start;
  double end;
};

// Writes one shape at a fixed centre, 0.5 and 1.0 rad, which is the 28.64788976 57.29577951 of
// kCentre. Line and fill are both opaque red, the one pairing that yields no colour lines, so the
// expected blocks need none.
std::string roundShape(const Round& r, unsigned int precision = 2)
{
  SerializeToGog serializer;
  serializer.beginShape(r.type, 0);
  serializer.addPoint(korvCore::Vec3(0.5, 1.0, 10.0));
  serializer.setMajorRadius(r.major);
  if (r.minor != 0.0)
    serializer.setMinorRadius(r.minor);
  if (r.angles)
    serializer.setStartEndAngles(r.start, r.end);
  serializer.setHeight(r.height);
  serializer.setItemName("S");
  serializer.setLineColor(255, 0, 0, 255);
  serializer.setFillColor(255, 0, 0, 255);
  serializer.endShape();
  return written(serializer, precision);
}

const std::string kPrefs = "rangeUnits meters\naltitudeUnits meters\n3d name S\n";
const std::string kCentre = "centerll 28.64788976 57.29577951 10\n";

TEST(SerializeToGogTest, NothingSerializedIsTheVersionLineAlone)
{
  SerializeToGog serializer;
  EXPECT_EQ("version 2\n", written(serializer));
  // A shape of type SHAPE_NONE swallows its setters and its endShape(): not even an empty block is
  // written.
  serializer.beginShape(Serializer::SHAPE_NONE, 0);
  serializer.setItemName("x");
  serializer.addPoint(korvCore::Vec3(0.1, 0.2, 0.3));
  serializer.setLineWidth(4);
  serializer.endShape();
  EXPECT_EQ("version 2\n", written(serializer));
}

TEST(SerializeToGogTest, FreeDrawStrokeByteForByte)
{
  SerializeToGog serializer;
  serializer.beginShape(Serializer::SHAPE_LINE, 0);
  serializer.addPoint(korvCore::Vec3(0.5, 1.0, 10.0));
  serializer.addPoint(korvCore::Vec3(0.6, 1.1, 20.0));
  serializer.setItemName("Free Draw 1");
  serializer.setLineWidth(2);
  // Colours are written as alpha, blue, green, red: green 255 with alpha 160 becomes a0 00 ff 00.
  // No fill is set here, yet a fillcolor line in opaque red follows, because the fill differs from
  // the line colour.
  serializer.setLineColor(0, 255, 0, 160);
  serializer.endShape();
  EXPECT_EQ("version 2\n"
            "start\n"
            "line\n"
            "ll 28.64788976 57.29577951 10\n"
            "ll 34.37746771 63.02535746 20\n"
            "rangeUnits meters\n"
            "altitudeUnits meters\n"
            "3d name Free Draw 1\n"
            "linecolor hex 0xa000ff00\n"
            "fillcolor hex 0xff0000ff\n"
            "linewidth 2\n"
            "depthBuffer false\n"
            "end\n",
            written(serializer));
}

// The line colour is written unless it is opaque red, and the fill colour only where it differs
// from the line colour. So a red fill is left out beside a red line but written beside 0x11223344.
TEST(SerializeToGogTest, ColourLines)
{
  struct Case
  {
    unsigned int line;  // packed red << 24 | green << 16 | blue << 8 | alpha
    unsigned int fill;
    const char* expected;
  };
  const Case cases[] = {
      {0xFF0000FFu, 0xFF0000FFu, ""},
      {0x11223344u, 0x11223344u, "linecolor hex 0x44332211\n"},
      {0x11223344u, 0xFF0000FFu, "linecolor hex 0x44332211\nfillcolor hex 0xff0000ff\n"},
      {0xFF0000FFu, 0x00FF00FFu, "fillcolor hex 0xff00ff00\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.expected);
    SerializeToGog serializer;
    serializer.beginShape(Serializer::SHAPE_POLYGON, 0);
    serializer.setItemName("S");
    // Unpacks the bytes from the top: 0x11223344 gives red 0x11, green 0x22, blue 0x33 and alpha
    // 0x44, which the text shows reversed as 0x44332211.
    serializer.setLineColor(c.line >> 24, (c.line >> 16) & 0xFF, (c.line >> 8) & 0xFF, c.line & 0xFF);
    serializer.setFillColor(c.fill >> 24, (c.fill >> 16) & 0xFF, (c.fill >> 8) & 0xFF, c.fill & 0xFF);
    serializer.endShape();
    EXPECT_EQ("version 2\nstart\npolygon\n" + kPrefs + c.expected + "depthBuffer false\nend\n", written(serializer));
  }
}

// The radii choose the keyword, not the type passed in: a minor radius that is missing or nearly
// equal (99.95 against 100) gives a circle with one radius line, and 50 against 100 gives an
// ellipse with two semi-axes. With a major radius of 0 the radius line is left out.
TEST(SerializeToGogTest, CirclesAndEllipses)
{
  struct Case
  {
    double major;
    double minor;
    std::string expected;
  };
  const Case cases[] = {
      {100.0, 0.0, "start\ncircle\n" + kCentre + "radius 100\n"},
      {100.0, 99.95, "start\ncircle\n" + kCentre + "radius 100\n"},
      {100.0, 50.0, "start\nellipse\n" + kCentre + "semimajoraxis 100\nsemiminoraxis 50\n"},
      // A circle without a size is kept too: it reads back as one.
      {0.0, 0.0, "start\ncircle\n" + kCentre},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.major);
    const std::string block = c.expected + kPrefs + "depthBuffer false\nend\n";
    EXPECT_EQ("version 2\n" + block, roundShape({Serializer::SHAPE_CIRCLE, c.major, c.minor, 0.0, false, 0, 0}));
  }
}

// Height against radius decides the keyword: equal gives a sphere, a different positive height an
// ellipsoid, zero or less a hemisphere. The axis lines carry full lengths, so radii of 100 and 50
// are written as 200 and 100, while the ellipsoid's height of 80 stays as given.
TEST(SerializeToGogTest, SpheresEllipsoidsAndHemispheres)
{
  struct Case
  {
    double height;
    std::string expected;
  };
  const Case cases[] = {
      {100.0, "sphere\n" + kCentre + "radius 100\n"},
      {80.0, "ellipsoid\n" + kCentre + "majoraxis 200\nminoraxis 200\nheight 80\n"},
      {0.0, "hemisphere\n" + kCentre + "radius 100\n"},
      {-50.0, "hemisphere\n" + kCentre + "majoraxis 200\nminoraxis 100\nheight 200\n"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.height);
    // Only the negative-height case gets a minor radius of its own; the others leave it unset.
    const double minor = c.height < 0.0 ? 50.0 : 0.0;
    EXPECT_EQ("version 2\nstart\n" + c.expected + kPrefs + "depthBuffer true\nend\n",
              roundShape({Serializer::SHAPE_SPHERE, 100.0, minor, c.height, false, 0, 0}));
  }
}

TEST(SerializeToGogTest, AnglesAtTheGivenPrecision)
{
  const double twoPi = 6.283185307179586;
  // An arc from 5.0 rad to 1.0 rad, as the round shapes hand it over: across north, written
  // back from its end so that it reads back from -73.52 to 57.30.
  EXPECT_EQ("version 2\nstart\narc\n" + kCentre +
                "radius 100\nangleStart 57.30\nangleDeg -130.82\n" + kPrefs + "depthBuffer false\nend\n",
            roundShape({Serializer::SHAPE_ARC, 100.0, 0.0, 0.0, true, 5.0 - twoPi, 1.0}));
  // Precision 0 rounds the angles to whole degrees, 57.30 to 57 and -130.82 to -131, and leaves
  // the centre and radius as they were.
  EXPECT_EQ("version 2\nstart\narc\n" + kCentre + "radius 100\nangleStart 57\nangleDeg -131\n" + kPrefs +
                "depthBuffer false\nend\n",
            roundShape({Serializer::SHAPE_ARC, 100.0, 0.0, 0.0, true, 5.0 - twoPi, 1.0}, 0));
  // The sweep of a wedge; equal angles make a whole cylinder.
  EXPECT_EQ("version 2\nstart\ncylinder\n" + kCentre + "angleStart 30.00\nangleDeg 90.00\n" +
                "semimajoraxis 1000\nsemiminoraxis 500\nheight 500\n" + kPrefs + "depthBuffer true\nend\n",
            roundShape({Serializer::SHAPE_CYLINDER, 1000.0, 500.0, 500.0, true, 30.0 / 57.29577951308232,
                        120.0 / 57.29577951308232}));
  // The common angle of 1.0 rad (57.30 degrees) is not kept: a full turn is written from 0.
  EXPECT_EQ("version 2\nstart\ncylinder\n" + kCentre + "angleStart 0.00\nangleDeg 360.00\n" + "radius 100\n" +
                "height 500\n" + kPrefs + "depthBuffer true\nend\n",
            roundShape({Serializer::SHAPE_CYLINDER, 100.0, 0.0, 500.0, true, 1.0, 1.0}));
  // A cone that was never given angles still gets the two angle lines, as a full turn.
  EXPECT_EQ("version 2\nstart\ncone\n" + kCentre + "angleStart 0\nangleDeg 360\n" + "radius 100\n" + "height 500\n" +
                kPrefs + "depthBuffer true\nend\n",
            roundShape({Serializer::SHAPE_CONE, 100.0, 0.0, 500.0, false, 0, 0}, 0));
}

// Zeros at the end are dropped (1000, 0.5), and small values stay in plain decimals: 1e-7 is
// written as 0.0000001, not with an exponent.
TEST(SerializeToGogTest, NumbersHaveTenSignificantDigits)
{
  SerializeToGog serializer;
  serializer.beginShape(Serializer::SHAPE_POINTS, 0);
  serializer.addPoint(korvCore::Vec3(22.1194392 / 57.29577951308232, 0.0, 1000.0));
  serializer.addPoint(korvCore::Vec3(0.0, 0.0, 0.5));
  serializer.addPoint(korvCore::Vec3(0.0, 0.0, 1e-7));
  serializer.setItemName("S");
  serializer.setPointSize(3);
  // A line width of 1 produces no linewidth line, unlike the 2 of the free-draw stroke.
  serializer.setLineWidth(1);
  serializer.endShape();
  EXPECT_EQ("version 2\nstart\npoints\nll 22.1194392 0 1000\nll 0 0 0.5\nll 0 0 0.0000001\n" + kPrefs +
                "pointsize 3\ndepthBuffer false\nend\n",
            written(serializer));
}

TEST(SerializeToGogTest, InvisibleShapesAndLineStyles)
{
  SerializeToGog serializer;
  serializer.beginShape(Serializer::SHAPE_LINE, 0);
  serializer.setItemName("S");
  serializer.setVisible(false);
  serializer.setLineStyle(Serializer::LINE_DASHED);
  serializer.setFilled(true);
  serializer.setLineWidth(1);
  serializer.endShape();
  EXPECT_EQ("version 2\nstart\nline\n" + kPrefs + "off\nlinestyle dashed\nfilled true\ndepthBuffer false\nend\n",
            written(serializer));
}

// The font string is split at the blank into file name and size; without a size there is no
// fontsize line. An annotation's item name is written twice, as its text after the keyword and
// again as the 3d name.
TEST(SerializeToGogTest, AnnotationFonts)
{
  struct Case
  {
    const char* font;
    const char* lines;
  };
  const Case cases[] = {{"arialbd.ttf 12", "fontname arialbd.ttf\nfontsize 12\n"},
                        {"times.ttf", "fontname times.ttf\n"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.font);
    SerializeToGog serializer;
    serializer.beginShape(Serializer::SHAPE_ANNOTATION, 0);
    serializer.setItemName("Hello there");
    serializer.addPoint(korvCore::Vec3(0.5, 1.0, 10.0));
    serializer.setFontName(c.font);
    serializer.setLineColor(255, 0, 0, 255);
    serializer.endShape();
    EXPECT_EQ(std::string("version 2\nstart\nannotation Hello there\nll 28.64788976 57.29577951 10\n") + c.lines +
                  "rangeUnits meters\naltitudeUnits meters\n3d name Hello there\ndepthBuffer false\nend\n",
              written(serializer));
  }
}

TEST(SerializeToGogTest, AttachedShapesAreWrittenRelativeToTheReference)
{
  // Declared before the serializer, which receives its address, so that it outlives it.
  OverlayEditor::PointConverter converter;
  const korvCore::Vec3 reference(0.6, -2.0, 0.0);
  converter.setReferenceLla(reference, 9);
  korvCore::Vec3 east;
  // Finds the position 1000 m east of the reference, which the serializer should turn back into xy
  // 1000 0 0.
  converter.convertXyzToLla(korvCore::Vec3(1000.0, 0.0, 0.0), east);

  SerializeToGog serializer;
  serializer.setPointConverter(&converter);
  // The 9 is the platform id the converter's reference was set for; with it, points come out as
  // metre offsets (xy, centerxy) instead of latitude and longitude.
  serializer.beginShape(Serializer::SHAPE_LINE, 9);
  serializer.addPoint(reference);
  serializer.addPoint(east);
  serializer.setItemName("S");
  serializer.setLineColor(255, 0, 0, 255);
  serializer.endShape();
  serializer.beginShape(Serializer::SHAPE_CIRCLE, 9);
  serializer.addPoint(east);
  serializer.setMajorRadius(50.0);
  serializer.setItemName("S");
  serializer.setLineColor(255, 0, 0, 255);
  serializer.endShape();
  // Without a platform id the same converter changes nothing.
  serializer.beginShape(Serializer::SHAPE_CIRCLE, 0);
  serializer.addPoint(reference);
  serializer.setMajorRadius(50.0);
  serializer.setItemName("S");
  serializer.setLineColor(255, 0, 0, 255);
  serializer.endShape();
  // The absolute longitude of -2.0 rad is -114.5915590 to ten digits and loses its last zero.
  EXPECT_EQ("version 2\n"
            "start\nline\nxy 0 0 0\nxy 1000 0 0\n" +
                kPrefs + "depthBuffer false\nend\n" + "start\ncircle\ncenterxy 1000 0 0\nradius 50\n" + kPrefs +
                "depthBuffer false\nend\n" + "start\ncircle\ncenterll 34.37746771 -114.591559 0\nradius 50\n" +
                kPrefs + "depthBuffer false\nend\n",
            written(serializer));
}

TEST(SerializeToGogTest, ClearForgetsEveryShape)
{
  SerializeToGog serializer;
  serializer.beginShape(Serializer::SHAPE_LINE, 0);
  serializer.endShape();
  serializer.beginShape(Serializer::SHAPE_LINE, 0);
  // Clears with one shape finished and a second still open. Both are forgotten, and the endShape()
  // that follows has no shape to close and adds nothing.
  serializer.clear();
  serializer.endShape();
  EXPECT_EQ("version 2\n", written(serializer));
}
}
