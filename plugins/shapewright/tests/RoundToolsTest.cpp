// The circle, arc and three-point mouse tools, driven by the stand-in host's mouse
// events; radii checked against GeographicLib's GeodSolve.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "plugins/shapewright/ArcMouseTool.h"
#include "plugins/shapewright/CircleMouseTool.h"
#include "plugins/shapewright/CylinderShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/ThreePointMouse.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "pluginutils/PUDrawPoint.h"

namespace
{
using OverlayEditor::BaseMouseTool;
using OverlayEditor::CylinderShape;
using swTest::kPi;

// Draws circles, arcs, wedges, ellipses and cylinders with simulated mouse events and compares the
// tool's state, the shape and its host text with the expected geometry. A test calls start(),
// which makes the shape and hands its tool to the manager; mouse events then reach the shape
// through that tool, and text() and cursorText() read back the result. The manager holds a tool
// obtained from the shape, so the tool has to be cleared before the shape is replaced or
// destroyed.
class RoundToolsTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
    prefs_->setGeodeticUnits(UTILS::UNITS_DEGREES);
  }
  void TearDown() override
  {
    // Reverse of the set-up order: the tool leaves the manager first, then the shape goes, then
    // the preferences it was built with, and the base class comes last.
    manager().clearMouseTool();
    shape_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }
  CylinderShape& start(CylinderShape::Subtype subtype)
  {
    // reset() builds the new shape before deleting the old one, so tests that start several shapes
    // call clearMouseTool() in between. References from an earlier start() dangle after this line.
    shape_.reset(new CylinderShape(*prefs_, subtype));
    shape_->setActive(true);
    shape_->setShown(true);
    manager().setCurrentMouseTool(shape_->mouseTool(), true);
    return *shape_;
  }
  BaseMouseTool& tool() { return *static_cast<BaseMouseTool*>(shape_->mouseTool()); }
  std::string text() { return overlayText(shape_->hostOverlay()); }
  std::string cursorText()
  {
    // The text is read after a preDraw so that it reflects the latest mouse move.
    preDraw();
    return tool().cursorPoint() != nullptr ? tool().cursorPoint()->getDescription() : std::string();
  }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<CylinderShape> shape_;
};

TEST_F(RoundToolsTest, ACircleDraggedOneKilometreEast)
{
  const auto rows = swTest::fixtureRows("geodesics.txt");
  ASSERT_FALSE(rows.empty());
  const auto& east = rows[0];  // drag_east x1 y1 x2 y2 azimuth distance
  CylinderShape& circle = start(CylinderShape::CIRCLE);
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  drag(std::stoi(east[1]), std::stoi(east[2]), std::stoi(east[3]), std::stoi(east[4]));
  EXPECT_EQ(BaseMouseTool::EDITING, tool().state());
  const std::string t = text();
  EXPECT_EQ("circle", swTest::lines(t).at(2));
  EXPECT_EQ("34.095 -117.199 0", swTest::valueOf(t, "centerll"));
  EXPECT_NEAR(swTest::number(east[6]), swTest::number(swTest::valueOf(t, "radius")), 1e-3);
  EXPECT_NEAR(swTest::number(east[6]), circle.majorAxis(), 1e-3);
}

TEST_F(RoundToolsTest, ACircleClickOnOneSpotLeavesItEmpty)
{
  CylinderShape& circle = start(CylinderShape::CIRCLE);
  move(100, 500);
  press(100, 500);
  ASSERT_NE(nullptr, circle.centerPt());
  // Releasing where the press was would give a radius of zero, so the centre set by the press is
  // dropped and the tool waits for a new drag.
  release(100, 500);
  EXPECT_EQ(nullptr, circle.centerPt());
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  EXPECT_EQ(nullptr, circle.hostOverlay());
}

TEST_F(RoundToolsTest, TheCircleCursorText)
{
  CylinderShape& circle = start(CylinderShape::CIRCLE);
  move(300, 500);
  std::string t = cursorText();
  EXPECT_EQ(0u, t.find("LLA: "));
  EXPECT_EQ(std::string::npos, t.find(" Rad: ")) << t;
  move(100, 500);
  press(100, 500);
  preDraw();
  EXPECT_EQ(std::string::npos, cursorText().find(" Rad: "));  // on the centre: radius 0
  move(300, 500);
  t = cursorText();
  ASSERT_NE(std::string::npos, t.find(" Rad: ")) << t;
  EXPECT_EQ(" m", t.substr(t.size() - 2));
  // Quick drawing shows no position.
  circle.setShowPoints(false);
  t = cursorText();
  // Position 0 means the text now starts with the radius part, its leading blank included.
  EXPECT_EQ(0u, t.find(" Rad: ")) << t;
}

TEST_F(RoundToolsTest, AnArcsSecondReleaseSetsTheRadiusOfTheWholeArc)
{
  for (CylinderShape::Subtype subtype : {CylinderShape::ARC, CylinderShape::WEDGE})
  {
    SCOPED_TRACE(subtype == CylinderShape::ARC ? "arc" : "wedge");
    CylinderShape& arc = start(subtype);
    // start() has just called setShown(true), yet an arc reports itself as shown only once its
    // second drag has completed it.
    EXPECT_FALSE(arc.shown());
    drag(100, 500, 1184, 500);  // about 1 km east
    ASSERT_NE(nullptr, arc.startAnglePt());
    EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
    const double startBearing = arc.startAngle();
    // The tolerance leaves room for geometry: at about 34 degrees north, the geodesic to a point 1
    // km away on the same parallel sets out some 5e-5 rad north of due east.
    EXPECT_NEAR(kPi / 2.0, startBearing, 1e-4);
    EXPECT_NEAR(1000.3, arc.majorAxis(), 0.1);
    EXPECT_EQ(nullptr, arc.hostOverlay());

    // Only the release point matters: the press at (900, 900) is neither on the centre nor on the
    // new radius.
    drag(900, 900, 100, 2300);  // about 2 km south of the centre
    ASSERT_NE(nullptr, arc.endAnglePt());
    EXPECT_EQ(BaseMouseTool::EDITING, tool().state());
    EXPECT_TRUE(arc.shown());
    const double radius = CylinderShape::distance(at(100, 500), at(100, 2300));
    EXPECT_NEAR(radius, arc.majorAxis(), 1e-6);
    // The start handle has moved out from 1 km to the new radius of about 2 km along its old
    // bearing, so both ends lie on one arc.
    EXPECT_NEAR(radius, CylinderShape::distance(arc.centerPt()->getPosition(), arc.startAnglePt()->getPosition()), 1e-6);
    EXPECT_NEAR(startBearing, arc.startAngle(), 1e-9);
    EXPECT_NEAR(kPi, arc.endAngle(), 1e-6);
    EXPECT_DOUBLE_EQ(subtype == CylinderShape::WEDGE ? 500.0 : 0.0, arc.height());
    ASSERT_NE(nullptr, arc.hostOverlay());

    // Dragging the end handle keeps the start bearing; the radius follows.
    const korvCore::Vec3 end = arc.endAnglePt()->getPosition();
    // Turns the handle's latitude back into a pixel row, taking latitude as linear in y: its
    // offset from row 0 divided by the step of one row, which gives about 2300 here. Rounding
    // keeps a quotient such as 2299.9999 from being cut to 2299.
    const int endX = 100, endY = static_cast<int>(std::lround((end.lat() - at(0, 0).lat()) / (at(0, 1).lat() - at(0, 0).lat())));
    move(endX, endY);
    ASSERT_EQ(BaseMouseTool::HOVERING, tool().state());
    press(endX, endY);
    move(900, endY);
    release(900, endY);
    EXPECT_NEAR(startBearing, arc.startAngle(), 1e-9);
    EXPECT_NEAR(CylinderShape::distance(arc.centerPt()->getPosition(), at(900, endY)), arc.majorAxis(), 1e-6);
    // 800 pixels east is about 740 m against 2 km south, so the end bearing is near 160 degrees.
    EXPECT_GT(arc.endAngle(), kPi / 2.0);
    EXPECT_LT(arc.endAngle(), kPi);
    manager().clearMouseTool();
  }
}

TEST_F(RoundToolsTest, ThreePointsGiveTheTwoRadii)
{
  for (CylinderShape::Subtype subtype : {CylinderShape::ELLIPSE, CylinderShape::CYLINDER})
  {
    SCOPED_TRACE(subtype == CylinderShape::ELLIPSE ? "ellipse" : "cylinder");
    CylinderShape& s = start(subtype);
    drag(100, 500, 1184, 500);  // 1000 m east
    EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
    // The first drag gave the centre and the major point; the second adds the minor point where it
    // is released, wherever it was pressed.
    drag(600, 900, 100, 140);  // about 400 m north of the centre
    EXPECT_EQ(BaseMouseTool::EDITING, tool().state());
    EXPECT_EQ(at(1184, 500), s.majorAxisPt()->getPosition());
    EXPECT_EQ(at(100, 140), s.minorAxisPt()->getPosition());
    EXPECT_NEAR(1000.334866, s.majorAxis(), 1e-3);
    EXPECT_DOUBLE_EQ(CylinderShape::distance(at(100, 500), at(100, 140)), s.minorAxis());
    EXPECT_DOUBLE_EQ(subtype == CylinderShape::CYLINDER ? 500.0 : 0.0, s.height());
    EXPECT_FALSE(swTest::valueOf(text(), "semiminoraxis").empty());
    manager().clearMouseTool();
  }
  CylinderShape& ellipse = start(CylinderShape::ELLIPSE);
  move(100, 500);
  press(100, 500);
  release(100, 500);
  EXPECT_EQ(nullptr, ellipse.centerPt());
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
}
}
