// The round shapes: what they hand the stand-in host, handles placed by number that
// measure back exactly, heights, moves, attachment, and their panel driven through
// the stand-in's widgets.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/CylinderGui.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/StyleGui.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "pluginutils/PUDrawPoint.h"

namespace
{
using OverlayEditor::CylinderGui;
using OverlayEditor::CylinderShape;
using swTest::kDegToRad;
using swTest::kPi;

// Shapes are made through shape() and their panels through gui(). The tests then change them by
// setter or by typing into the panel, and check both the measured geometry and the text of the
// overlay the host holds.
class CylinderShapeTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
    dialog_.reset(new PIGUI::PIDialogBox("Shape", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    dialog_->show();
  }
  void TearDown() override
  {
    // One test makes a shape's own tool current, so the manager lets go of it before the shapes
    // are destroyed. The shapes go before the dialog that holds their panels and the preferences
    // they refer to.
    manager().clearMouseTool();
    shapes_.clear();
    dialog_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }
  // A drawn (shown, active) shape.
  CylinderShape& shape(CylinderShape::Subtype subtype)
  {
    // The vector holds pointers, so a reference returned earlier stays valid when more shapes are
    // added.
    shapes_.emplace_back(new CylinderShape(*prefs_, subtype));
    shapes_.back()->setActive(true);
    shapes_.back()->setShown(true);
    return *shapes_.back();
  }
  CylinderGui& gui(CylinderShape& s)
  {
    // The panel is built first and then filled from the shape. The shape owns it, so the returned
    // reference lives no longer than the shape.
    s.createGui(prefs_.get(), dialog_.get());
    s.fillGui();
    return *s.gui();
  }
  std::string text(const CylinderShape& s) { return overlayText(s.hostOverlay()); }
  // Ten significant digits as text, for comparing lengths that may differ in their last bits:
  // 1234.567891 is kept whole.
  static std::string digits10(double value)
  {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
  }
  bool type(PIGUI::PIWindow* field, const std::string& value) { return driver().typeText(field->hostObject, value); }

  const korvCore::Vec3 centre_{34.1 * kDegToRad, -117.2 * kDegToRad, 0.0};
  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<PIGUI::PIDialogBox> dialog_;
  std::vector<std::unique_ptr<CylinderShape>> shapes_;
};

TEST_F(CylinderShapeTest, RadiiAndBearingsSetByNumberMeasureBackExactly)
{
  // Positions are doubles in radians: about 1e-9 m apart on the ground, which bounds
  // the round trip of sub-metre radii; above that it holds to 1e-12 of the distance.
  auto tolerance = [](double metres) { return std::max(1e-12 * metres, 2e-9); };
  const double radii[] = {0.5, 12.5, 1000.0, 1234.567891, 250000.0};
  const double bearings[] = {0.3, 2.0, 4.0, 5.9};
  for (double lat : {0.0, 0.6, 1.2})
  {
    for (double radius : radii)
    {
      SCOPED_TRACE("latitude " + std::to_string(lat) + " radius " + std::to_string(radius));
      // An error of 1e-9 m in a position turns the bearing by 1e-9 / radius: at 0.5 m that adds
      // 2e-9 rad, while at 1000 m the fixed part decides.
      const double bearingTolerance = 1e-9 + 1e-9 / radius;
      // A new arc for every pass, so no handle or angle is left over from the last radius.
      CylinderShape& arc = shape(CylinderShape::ARC);
      arc.setCenter(korvCore::Vec3(lat, 0.3, 120.0));
      arc.setMajorRadius(radius);
      arc.setMinorRadius(radius / 2.0);
      EXPECT_NEAR(radius, arc.majorAxis(), tolerance(radius));
      EXPECT_NEAR(radius / 2.0, arc.minorAxis(), tolerance(radius / 2.0));
      // For shorter radii the spacing of the positions reaches into the ten digits: at 0.5 m the
      // tenth digit stands for 1e-10 m, finer than the 1e-9 m a position can hold.
      if (radius >= 10.0)
      {
        EXPECT_EQ(digits10(radius), digits10(arc.majorAxis()));
        EXPECT_EQ(digits10(radius / 2.0), digits10(arc.minorAxis()));
      }
      // A radius given as a number puts the major handle due east of the centre and the minor one
      // due north.
      EXPECT_NEAR(kPi / 2.0, CylinderShape::bearing(arc.centerPt()->getPosition(), arc.majorAxisPt()->getPosition()),
                  bearingTolerance);
      // North may measure as slightly above 0 or slightly below 2 pi; remainder() brings both
      // close to 0. The tolerance is doubled because the minor handle is only half as far out, so
      // the same position error turns its bearing twice as much.
      EXPECT_NEAR(0.0,
                  std::remainder(CylinderShape::bearing(arc.centerPt()->getPosition(), arc.minorAxisPt()->getPosition()),
                                 2 * kPi),
                  2 * bearingTolerance);
      for (double b : bearings)
      {
        arc.setStartAngle(b);
        EXPECT_NEAR(b, arc.startAngle(), bearingTolerance) << b;
        // The start handle lies at the major radius for every bearing, although the minor radius
        // is half of it.
        EXPECT_NEAR(radius, CylinderShape::distance(arc.centerPt()->getPosition(), arc.startAnglePt()->getPosition()),
                    tolerance(radius));
      }
      // A move keeps them.
      arc.setCenter(korvCore::Vec3(lat + 0.01, 0.31, 50.0));
      EXPECT_NEAR(radius, arc.majorAxis(), tolerance(radius));
      // The loop above ended with the last bearing, 5.9, so that is the one the move has to keep.
      EXPECT_NEAR(bearings[3], arc.startAngle(), bearingTolerance);
    }
  }
}

TEST_F(CylinderShapeTest, AnglesAreWrittenFromStartToEnd)
{
  prefs_->setPrecision(2);
  CylinderShape& arc = shape(CylinderShape::ARC);
  arc.setCenter(centre_);
  // The radii come before the angles, since a shape without a radius takes no angle, as the end of
  // this test shows.
  arc.setMajorRadius(1000.0);
  arc.setMinorRadius(1000.0);
  // 5 rad is 286.48 degrees and 1 rad is 57.30. The start lies beyond the end, so it is taken one
  // turn back, to -73.52, and the sweep is 57.30 + 73.52 = 130.82.
  arc.setStartAngle(5.0);
  arc.setEndAngle(1.0);
  // From -73.52 to 57.30: a start below 0 is written back from the end, which reads back
  // as it stands (an "angleStart" below 0 would be read as 286.48, and drawn the other way).
  EXPECT_EQ("57.30", swTest::valueOf(text(arc), "angleStart"));
  EXPECT_EQ("-130.82", swTest::valueOf(text(arc), "angleDeg"));
  // Equal radii are written under the one word radius; the wedge further down, with 1000 and 500,
  // gets semimajoraxis and semiminoraxis.
  EXPECT_EQ("1000", swTest::valueOf(text(arc), "radius"));
  // Equal bearings hand no angles to the writer.
  arc.setEndAngle(5.0);
  EXPECT_EQ("0.00", swTest::valueOf(text(arc), "angleStart"));
  EXPECT_EQ("", swTest::valueOf(text(arc), "angleEnd"));  // an end equal to the start would not read back
  // No angles before both radii are 0... an angle needs a radius.
  CylinderShape& empty = shape(CylinderShape::WEDGE);
  empty.setCenter(centre_);
  empty.setStartAngle(1.0);
  // The angle is dropped, not stored for later: no handle is made for it.
  EXPECT_EQ(nullptr, empty.startAnglePt());
}

TEST_F(CylinderShapeTest, HeightsBySubtype)
{
  struct Case
  {
    CylinderShape::Subtype subtype;
    double firstHeight;  // after the first centre and a 100 m radius
    const char* keyword;
  };
  // The first four have a height as soon as they are placed: three start at 500, while the
  // sphere's equals its radius of 100. The hemisphere and the circle report 0.
  const Case cases[] = {
      {CylinderShape::CYLINDER, 500.0, "cylinder"}, {CylinderShape::ELLIPSOID, 500.0, "ellipsoid"},
      {CylinderShape::CONE, 500.0, "cone"},         {CylinderShape::SPHERE, 100.0, "sphere"},
      {CylinderShape::HEMISPHERE, 0.0, "hemisphere"}, {CylinderShape::CIRCLE, 0.0, "circle"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.keyword);
    CylinderShape& s = shape(c.subtype);
    s.setCenter(centre_);
    s.setMajorRadius(100.0);
    s.setMinorRadius(100.0);
    EXPECT_NEAR(c.firstHeight, s.height(), 1e-8);
    // The keyword is on the third line of the overlay text. at() throws when the text is shorter,
    // so a shape that was not drawn fails the test instead of reading past the end.
    EXPECT_EQ(c.keyword, swTest::lines(text(s)).at(2));
  }
  CylinderShape& ellipsoid = shape(CylinderShape::ELLIPSOID);
  ellipsoid.setCenter(centre_);
  CylinderGui& panel = gui(ellipsoid);
  // An ellipsoid's height does not go below 1, and the open panel shows the corrected value, not
  // the -3 that was asked for.
  ellipsoid.setHeight(-3.0);
  EXPECT_DOUBLE_EQ(1.0, ellipsoid.height());
  EXPECT_DOUBLE_EQ(1.0, panel.height());
  CylinderShape& cylinder = shape(CylinderShape::CYLINDER);
  cylinder.setCenter(korvCore::Vec3(centre_.lat(), centre_.lon(), 20.0));
  // A cylinder may extend downwards: its height stays -3, and its height handle sits at the
  // centre's altitude plus the height, 20 - 3 = 17.
  cylinder.setHeight(-3.0);
  EXPECT_DOUBLE_EQ(-3.0, cylinder.height());
  EXPECT_DOUBLE_EQ(17.0, cylinder.heightPt()->getAltitude());
}

TEST_F(CylinderShapeTest, MovingPutsTheAxisHandlesDueEastAndNorth)
{
  CylinderShape& ellipse = shape(CylinderShape::ELLIPSE);
  ellipse.setCenter(centre_);
  // This overload takes a position, as a drag does, so the handle may lie in any direction from
  // the centre. Only setting a number or moving the shape puts it due east.
  ellipse.setMajorRadius(CylinderShape::pointAt(centre_, 1500.0, kPi / 4.0));  // dragged north-east
  ellipse.setMinorRadius(600.0);
  // Measured before the move, because this radius came from a position; the move has to keep the
  // length as measured, not a number that was once entered.
  const double major = ellipse.majorAxis();
  EXPECT_NEAR(1500.0, major, 1e-6);
  const korvCore::Vec3 moved(centre_.lat() + 0.01, centre_.lon() - 0.02, 0.0);
  // The move lays the axis handles out again from their lengths, so the north-east direction of
  // the drag is lost on purpose and only the distance survives.
  ellipse.setCenter(moved);
  EXPECT_EQ(moved, ellipse.centerPt()->getPosition());
  EXPECT_EQ(digits10(major), digits10(ellipse.majorAxis()));
  EXPECT_EQ(digits10(600.0), digits10(ellipse.minorAxis()));
  EXPECT_NEAR(kPi / 2.0, CylinderShape::bearing(moved, ellipse.majorAxisPt()->getPosition()), 1e-9);
  EXPECT_NEAR(0.0, std::remainder(CylinderShape::bearing(moved, ellipse.minorAxisPt()->getPosition()), 2 * kPi), 1e-9);
  EXPECT_EQ("ellipse", swTest::lines(text(ellipse)).at(2));
}

TEST_F(CylinderShapeTest, IncompleteShapesAndAttachment)
{
  CylinderShape& circle = shape(CylinderShape::CIRCLE);
  // Without a centre, and also with a centre but no radius, the box is a pair of zero positions,
  // so a caller cannot take it as the shape's place.
  EXPECT_EQ(korvCore::Vec3(), circle.boundingBox().first);
  EXPECT_EQ(korvCore::Vec3(), circle.boundingBox().second);
  circle.setCenter(centre_);
  EXPECT_EQ(korvCore::Vec3(), circle.boundingBox().second);
  OverlayEditor::SerializeToGog serializer;
  // serialize() answers 1 while a needed point is missing and 0 once it has written. With the
  // requirement switched off, the centre alone is enough.
  EXPECT_EQ(1, circle.serialize(serializer));
  circle.setRequiresAllPoints(false);
  EXPECT_EQ(0, circle.serialize(serializer));
  circle.setRequiresAllPoints(true);
  circle.setMajorRadius(250.0);
  ASSERT_NE(nullptr, circle.hostOverlay());

  const unsigned long seven = platform("seven");
  const unsigned long nine = platform("nine");
  OverlayEditor::PointConverter converter;
  // The reference is 0.001 rad north of the circle, over 6 km away, so a centre that failed to
  // move to it would show clearly.
  const korvCore::Vec3 reference(centre_.lat() + 0.001, centre_.lon(), 0.0);
  converter.setReferenceLla(reference, seven);
  // Attaching moves the centre onto the reference and keeps the radius. The overlay then gives its
  // centre as an offset from the platform, here 0 0 0, in place of a latitude and longitude.
  circle.setAttachedPlatformId(seven, &converter, true);
  EXPECT_EQ(reference, circle.centerPt()->getPosition());
  EXPECT_EQ(digits10(250.0), digits10(circle.majorAxis()));
  EXPECT_EQ("0 0 0", swTest::valueOf(text(circle), "centerxy"));
  // A shape that is already attached ignores a second platform; it has to be detached with id 0
  // first.
  circle.setAttachedPlatformId(nine, &converter, true);
  EXPECT_EQ(seven, circle.attachedPlatformId());
  EXPECT_EQ(reference, circle.centerPt()->getPosition());
  // The old handle is kept only for comparison and never followed, as detaching gives the shape
  // another host overlay with an absolute centre.
  void* before = circle.hostOverlay();
  circle.setAttachedPlatformId(0, nullptr, false);
  EXPECT_NE(before, circle.hostOverlay());
  EXPECT_FALSE(swTest::valueOf(text(circle), "centerll").empty());
}

TEST_F(CylinderShapeTest, OnePanelChangeOnAnEmptyWedgeDrawsItWithItsAngles)
{
  prefs_->setPrecision(2);
  CylinderShape& wedge = shape(CylinderShape::WEDGE);
  CylinderGui& panel = gui(wedge);
  // These values are only placed in the fields. The one typed entry below makes the panel apply
  // them all together, so a wedge with no radius yet must get its radii before its angles.
  panel.xRadiusEntry()->setValue("1000");
  panel.yRadiusEntry()->setValue("500");
  panel.heightEntry()->setValue("200");
  panel.startAngleEntry()->setValue("30");
  panel.setDrawCheck(true);
  ASSERT_TRUE(type(panel.endAngleEntry()->field(), "120"));
  const std::string t = text(wedge);
  EXPECT_EQ("30.00", swTest::valueOf(t, "angleStart"));
  // The angle is the sweep from start to end, 120 - 30 = 90, not the end bearing.
  EXPECT_EQ("90.00", swTest::valueOf(t, "angleDeg"));
  EXPECT_EQ("1000", swTest::valueOf(t, "semimajoraxis"));
  EXPECT_EQ("500", swTest::valueOf(t, "semiminoraxis"));
  EXPECT_EQ("200", swTest::valueOf(t, "height"));
}

// A new shape's Y radius shows as its X radius does (both 0), not as a blank field.
TEST_F(CylinderShapeTest, ANewShapesYRadiusShowsAsItsXRadius)
{
  prefs_->setPrecision(2);
  for (const CylinderShape::Subtype subtype : {CylinderShape::ARC, CylinderShape::WEDGE, CylinderShape::ELLIPSE})
  {
    SCOPED_TRACE(subtype);
    CylinderGui& panel = gui(shape(subtype));
    EXPECT_EQ("0.00", driver().widget(panel.xRadiusEntry()->field()->hostObject)->valueText);
    EXPECT_EQ("0.00", driver().widget(panel.yRadiusEntry()->field()->hostObject)->valueText);
  }
}

TEST_F(CylinderShapeTest, PanelRowsBySubtype)
{
  auto labels = [&](CylinderGui& panel) {
    std::vector<std::string> out;
    for (void* label : driver().findAll(panel.frame()->hostObject, korvStandin::WidgetKind::Label))
    {
      // Only the part before a tab is kept; a label without one is taken whole.
      const std::string t = driver().widget(label)->text;
      if (t.find("Radius:") != std::string::npos || t.find("Height:") != std::string::npos ||
          t.find("Angle:") != std::string::npos)
        out.push_back(t.substr(0, t.find('\t')));
    }
    return out;
  };
  CylinderShape& circle = shape(CylinderShape::CIRCLE);
  CylinderGui& circlePanel = gui(circle);
  EXPECT_EQ((std::vector<std::string>{"Radius:"}), labels(circlePanel));
  // The panel of a circle has no rows for these values, and asking for them gives 0.
  EXPECT_EQ(0.0, circlePanel.yRadius());
  EXPECT_EQ(0.0, circlePanel.height());
  EXPECT_EQ(0.0, circlePanel.startAngle());
  EXPECT_EQ(0.0, circlePanel.endAngle());
  CylinderShape& wedge = shape(CylinderShape::WEDGE);
  EXPECT_EQ((std::vector<std::string>{"X Radius:", "Y Radius:", "Height:", "Start Angle:", "End Angle:"}),
            labels(gui(wedge)));
  CylinderShape& cone = shape(CylinderShape::CONE);
  EXPECT_EQ((std::vector<std::string>{"Radius:", "Height:"}), labels(gui(cone)));
}

TEST_F(CylinderShapeTest, ThePanelShowsAndGivesRoundedValues)
{
  prefs_->setPrecision(2);
  prefs_->setAngleUnits(UTILS::UNITS_DEGREES);
  CylinderShape& arc = shape(CylinderShape::ARC);
  arc.setCenter(centre_);
  arc.setMajorRadius(1000.0);
  arc.setMinorRadius(1000.0);
  arc.setStartAngle(0.5);
  arc.setEndAngle(1.5);
  CylinderGui& panel = gui(arc);
  manager().setCurrentMouseTool(arc.mouseTool(), true);
  // Checked first, so that finding the tool inactive after the typed change can only come from
  // that change.
  ASSERT_TRUE(arc.mouseTool()->isActive());
  panel.setDrawCheck(true);

  ASSERT_TRUE(type(panel.xRadiusEntry()->field(), "1234.5678"));
  EXPECT_EQ("1234.57", panel.xRadiusEntry()->field()->getValueText());
  // The shape takes the rounded 1234.57 that the field shows, not the 1234.5678 that was typed, so
  // panel and shape agree.
  EXPECT_EQ(digits10(1234.57), digits10(arc.majorAxis()));
  // Any panel change ends the tool's work.
  EXPECT_FALSE(arc.mouseTool()->isActive());

  // The field keeps the 400 that was typed, while the shape measures the bearing within one turn:
  // 400 - 360 = 40 degrees.
  ASSERT_TRUE(type(panel.startAngleEntry()->field(), "400"));
  EXPECT_EQ("400.00", panel.startAngleEntry()->field()->getValueText());
  EXPECT_NEAR(40.0 * kDegToRad, arc.startAngle(), 1e-9);

  prefs_->setRangeUnits(UTILS::UNITS_KILOMETERS);
  // A change of preferences replaces only the unit labels. The number in the field stays as it was
  // until fillGui() writes it again from the shape, 1234.57 m as 1.23 km.
  arc.notifyPrefsUpdate();
  EXPECT_EQ("km", driver().widget(panel.xRadiusEntry()->unitsLabel()->hostObject)->text);
  EXPECT_EQ("km", driver().widget(panel.yRadiusEntry()->unitsLabel()->hostObject)->text);
  EXPECT_EQ("1234.57", panel.xRadiusEntry()->field()->getValueText());
  arc.fillGui();
  EXPECT_EQ("1.23", panel.xRadiusEntry()->field()->getValueText());
}

// A radius typed in the panel is written as the person typed it, every digit and no
// exponent ("radius 500000", not "radius 5e+05").
TEST_F(CylinderShapeTest, ATypedRadiusIsWrittenAsTyped)
{
  // Three decimals leave the typed values unchanged by rounding; with one, 120000.25 would lose
  // its last digit.
  prefs_->setPrecision(3);
  const struct
  {
    const char* typed;
    const char* written;
  } cases[] = {{"500000", "500000"}, {"1000000", "1000000"}, {"120000.25", "120000.25"}, {"2500.5", "2500.5"}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.typed);
    // A new circle and panel for each value, so a text left by the row before cannot satisfy the
    // check.
    CylinderShape& circle = shape(CylinderShape::CIRCLE);
    circle.setCenter(centre_);
    CylinderGui& panel = gui(circle);
    ASSERT_TRUE(type(panel.xRadiusEntry()->field(), c.typed));
    EXPECT_EQ(c.written, swTest::valueOf(text(circle), "radius")) << text(circle);
  }
}
}
