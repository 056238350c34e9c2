// The line and polygon mouse tool, driven by the stand-in host's mouse events and
// pre-draw ticks: placing points, the rubber band, handles, the cursor labels
// checked against GeographicLib's GeodSolve, the wheel, and handles replaced while
// the mouse rests on one.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/gui/PIFunctor.h"
#include "plugins/shapewright/PolygonMouseTool.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "pluginutils/PUDrawPoint.h"
#include "pluginutils/PUDrawPoints.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace polygonMouseToolTestFile
{

namespace
{
using OverlayEditor::BaseMouseTool;
using OverlayEditor::PolygonShape;

struct DoneCounter
{
  int count = 0;
  int onDone(PIObject*, void*)
  {
    ++count;
    return 1;
  }
};

class PolygonMouseToolTest : public swTest::EditorTest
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
    manager().clearMouseTool();
    shape_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }

  PolygonShape& start(PolygonShape::Subtype subtype)
  {
    shape_.reset(new PolygonShape(*prefs_, subtype));
    shape_->setActive(true);
    manager().setCurrentMouseTool(&tool(), true);
    return *shape_;
  }
  OverlayEditor::PolygonMouseTool& tool() { return shape_->polygonTool(); }
  int handles() { return tool().handles() != nullptr ? tool().handles()->getNumPoints() : 0; }
  // The text after a marker in a label, as a number.
  static double numberAfter(const std::string& text, const std::string& marker)
  {
    const std::size_t at = text.find(marker);
    EXPECT_NE(std::string::npos, at) << text;
    return at == std::string::npos ? std::nan("") : swTest::number(text.substr(at + marker.size()));
  }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<PolygonShape> shape_;
};

TEST_F(PolygonMouseToolTest, DraggingOutTheFirstSegmentGivesALineOfTwoPoints)
{
  PolygonShape& line = start(PolygonShape::LINE);
  EXPECT_TRUE(line.shown());
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  // A 1 km drag east.
  drag(100, 500, 1184, 500);
  ASSERT_EQ(2u, line.getNumPoints());
  EXPECT_EQ(at(100, 500), line.pointAtIndex(0));
  EXPECT_EQ(at(1184, 500), line.pointAtIndex(1));
  EXPECT_EQ(2, handles());
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  const auto text = swTest::lines(overlayText(line.hostOverlay()));
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ("line", text[2]);
  EXPECT_EQ("ll 34.095 -117.199 0", text[3]);
  EXPECT_EQ("ll 34.095 -117.18816 0", text[4]);
  EXPECT_EQ("rangeUnits meters", text[5]);
  // Only the shape remains in the scene: the rubber band went with the release.
  EXPECT_EQ(1u, display().gogs().order().size());
}

// A click places a corner, the first one too; the outline follows the mouse from the
// last corner (closed back to the first for a polygon) without the button held.
TEST_F(PolygonMouseToolTest, EachClickPlacesACornerAndTheOutlineFollowsTheMouse)
{
  PolygonShape& polygon = start(PolygonShape::POLYGON);
  move(100, 500);
  EXPECT_EQ(1, press(100, 500));
  EXPECT_EQ(1u, polygon.getNumPoints());
  EXPECT_EQ(1, release(100, 500));
  EXPECT_EQ(1u, polygon.getNumPoints());
  EXPECT_EQ(1, handles());
  EXPECT_EQ(at(100, 500), polygon.pointAtIndex(0));

  move(600, 500);
  preDraw();
  PolygonShape* band = tool().rubberBand();
  ASSERT_NE(nullptr, band);
  ASSERT_NE(nullptr, band->hostOverlay());
  EXPECT_EQ(at(100, 500), band->pointAtIndex(0));
  EXPECT_EQ(at(600, 500), band->pointAtIndex(1));
  for (const auto& corner : {std::pair<int, int>{600, 500}, {600, 900}, {200, 900}})
  {
    move(corner.first, corner.second);
    press(corner.first, corner.second);
    release(corner.first, corner.second);
  }
  ASSERT_EQ(4u, polygon.getNumPoints());
  EXPECT_EQ(at(600, 900), polygon.pointAtIndex(2));
  EXPECT_EQ(at(200, 900), polygon.pointAtIndex(3));
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  move(300, 700);
  preDraw();
  band = tool().rubberBand();
  ASSERT_NE(nullptr, band);
  ASSERT_EQ(3u, band->getNumPoints());
  EXPECT_EQ(at(200, 900), band->pointAtIndex(0));
  EXPECT_EQ(at(300, 700), band->pointAtIndex(1));
  EXPECT_EQ(at(100, 500), band->pointAtIndex(2));
  EXPECT_EQ("polygon", swTest::lines(overlayText(polygon.hostOverlay())).at(2));

  // A release over the sky (no position) takes a first corner placed by its press back.
  manager().clearMouseTool();
  PolygonShape& line = start(PolygonShape::LINE);
  move(100, 500);
  press(100, 500);
  move(100, 5);
  release(100, 5);
  EXPECT_EQ(0u, line.getNumPoints());
  EXPECT_EQ(0, handles());
  // And a drag still draws a segment.
  drag(100, 500, 600, 500);
  EXPECT_EQ(2u, line.getNumPoints());
}

// A second click on the last corner (a double click), or a click on a polygon's first
// corner, ends the drawing as a right press does; a click on another corner adds nothing.
TEST_F(PolygonMouseToolTest, ADoubleClickOrClosingThePolygonEndsTheDrawing)
{
  struct Case
  {
    const char* what;
    PolygonShape::Subtype subtype;
    int x, y;
    bool ends;
  };
  const Case cases[] = {
      {"the last corner of a line", PolygonShape::LINE, 600, 900, true},
      {"the first corner of a line", PolygonShape::LINE, 100, 500, false},
      {"the middle corner", PolygonShape::POLYGON, 600, 500, false},
      {"the last corner of a polygon", PolygonShape::POLYGON, 600, 900, true},
      {"the first corner of a polygon", PolygonShape::POLYGON, 100, 500, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    DoneCounter done;
    manager().setDrawDoneCallback(makeCallbackFunctor(&done, &DoneCounter::onDone));
    PolygonShape& shape = start(c.subtype);
    for (const auto& corner : {std::pair<int, int>{100, 500}, {600, 500}, {600, 900}})
    {
      move(corner.first, corner.second);
      press(corner.first, corner.second);
      release(corner.first, corner.second);
    }
    ASSERT_EQ(3u, shape.getNumPoints());
    // Clicked at once (the mouse still where the last corner was placed), or after the
    // mouse came to rest on the corner (which it then hovers).
    for (const bool hovered : {false, true})
    {
      SCOPED_TRACE(hovered ? "hovered" : "at once");
      if (hovered)
        manager().clearMouseTool();
      PolygonShape& again = hovered ? start(c.subtype) : shape;
      if (hovered)
      {
        for (const auto& corner : {std::pair<int, int>{100, 500}, {600, 500}, {600, 900}})
        {
          move(corner.first, corner.second);
          press(corner.first, corner.second);
          release(corner.first, corner.second);
        }
        move(300, 300);
        move(c.x, c.y);
        EXPECT_EQ(BaseMouseTool::HOVERING, tool().state());
      }
      else if (!(c.x == 600 && c.y == 900))
      {
        continue;  // only the last corner is under a mouse that has not moved
      }
      done.count = 0;
      press(c.x, c.y);
      release(c.x, c.y);
      EXPECT_EQ(3u, again.getNumPoints());
      EXPECT_EQ(again.pointAtIndex(0), at(100, 500));
      EXPECT_EQ(c.ends, !tool().isActive());
      EXPECT_EQ(c.ends ? 1 : 0, done.count);
    }
    manager().clearMouseTool();
  }
}

// A double click on a line's last corner: its first click ends the drawing, and its
// second is taken too, so that the host does not centre the view on it (as on a double
// click no plug-in took). A click elsewhere, or after the mouse moved away, is the host's.
TEST_F(PolygonMouseToolTest, TheSecondClickOfADoubleClickThatEndedALineIsTakenToo)
{
  struct Case
  {
    const char* what;
    int moveX, moveY;    // where the mouse goes after the first click (-1: nowhere)
    int pressX, pressY;  // the second press
    bool taken;
  };
  const Case cases[] = {
      {"at the same spot", -1, -1, 600, 900, true},
      {"a pixel or two off", 602, 899, 601, 901, true},
      {"elsewhere", -1, -1, 300, 300, false},
      {"after the mouse moved away and back", 300, 300, 600, 900, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    PolygonShape& line = start(PolygonShape::LINE);
    for (const auto& corner : {std::pair<int, int>{100, 500}, {600, 500}, {600, 900}})
    {
      move(corner.first, corner.second);
      press(corner.first, corner.second);
      release(corner.first, corner.second);
    }
    // The mouse comes to rest on the last corner, which it then hovers: the first click
    // on it ends the line.
    move(300, 300);
    move(600, 900);
    ASSERT_EQ(BaseMouseTool::HOVERING, tool().state());
    EXPECT_EQ(1, press(600, 900));
    EXPECT_EQ(1, release(600, 900));
    ASSERT_FALSE(tool().isActive());
    if (c.moveX >= 0)
    {
      move(c.moveX, c.moveY);
      if (c.moveX == 300)
        move(600, 900);
    }
    EXPECT_EQ(c.taken ? 1 : 0, press(c.pressX, c.pressY));
    EXPECT_EQ(c.taken ? 1 : 0, release(c.pressX, c.pressY));
    EXPECT_EQ(3u, line.getNumPoints());
    // Only the rest of that double click: the click after it is the host's.
    EXPECT_EQ(0, press(c.pressX, c.pressY));
    EXPECT_EQ(0, release(c.pressX, c.pressY));
    manager().clearMouseTool();
  }
}

TEST_F(PolygonMouseToolTest, APolygonOfTwoPointsDrawsAThreePointRubberBand)
{
  PolygonShape& polygon = start(PolygonShape::POLYGON);
  drag(100, 500, 600, 500);
  ASSERT_EQ(2u, polygon.getNumPoints());
  EXPECT_EQ(nullptr, polygon.hostOverlay());  // two points: no polygon yet

  move(400, 900);
  press(400, 900);
  move(450, 950);
  preDraw();
  PolygonShape* band = tool().rubberBand();
  ASSERT_NE(nullptr, band);
  ASSERT_EQ(3u, band->getNumPoints());
  EXPECT_EQ(at(600, 500), band->pointAtIndex(0));
  EXPECT_EQ(at(450, 950), band->pointAtIndex(1));
  EXPECT_EQ(at(100, 500), band->pointAtIndex(2));
  const std::string bandText = overlayText(band->hostOverlay());
  EXPECT_EQ("polygon", swTest::lines(bandText).at(2));
  EXPECT_EQ("hex 0xff0073ff", swTest::valueOf(bandText, "linecolor"));  // orange

  release(450, 950);
  EXPECT_EQ(3u, polygon.getNumPoints());
  EXPECT_EQ(nullptr, band->hostOverlay());
  EXPECT_EQ("polygon", swTest::lines(overlayText(polygon.hostOverlay())).at(2));
}

TEST_F(PolygonMouseToolTest, AReleaseOnAnExistingHandleAddsNothing)
{
  PolygonShape& line = start(PolygonShape::LINE);
  drag(100, 500, 1184, 500);
  drag(600, 900, 1186, 502);  // ends on the second point's handle
  EXPECT_EQ(2u, line.getNumPoints());
  drag(600, 900, 700, 900);
  EXPECT_EQ(3u, line.getNumPoints());
}

TEST_F(PolygonMouseToolTest, ARightPressEndsDrawingAndReportsItOnce)
{
  DoneCounter done;
  manager().setDrawDoneCallback(makeCallbackFunctor(&done, &DoneCounter::onDone));
  PolygonShape& line = start(PolygonShape::LINE);
  drag(100, 500, 600, 500);
  EXPECT_EQ(0, rightPress(600, 500));
  EXPECT_EQ(1, done.count);
  EXPECT_FALSE(tool().isActive());
  EXPECT_EQ(nullptr, tool().handles());
  EXPECT_EQ(nullptr, tool().rubberBand());
  EXPECT_TRUE(line.shown());
  EXPECT_NE(nullptr, line.hostOverlay());
  rightPress(600, 500);
  tool().deactivate();
  EXPECT_EQ(1, done.count);
  manager().setDrawDoneCallback(nullptr);
}

TEST_F(PolygonMouseToolTest, CursorLabelsAsGeodSolveMeasures)
{
  // Rows: name x1 y1 x2 y2 azimuth distance.
  const auto rows = swTest::fixtureRows("geodesics.txt");
  ASSERT_EQ(2u, rows.size());
  const auto& segment = rows[0];
  const auto& toCursor = rows[1];
  prefs_->setPrecision(9);
  PolygonShape& line = start(PolygonShape::LINE);
  drag(std::stoi(segment[1]), std::stoi(segment[2]), std::stoi(segment[3]), std::stoi(segment[4]));
  ASSERT_EQ(2u, line.getNumPoints());

  // Over the second handle: the bearing of the segment.
  move(std::stoi(segment[3]), std::stoi(segment[4]));
  ASSERT_EQ(BaseMouseTool::HOVERING, tool().state());
  EXPECT_NEAR(swTest::number(segment[5]), numberAfter(tool().hoverPoint()->getDescription(), " T: "), 2e-6);

  // Handles shown: the coordinates, then " T: " and the bearing from the last point.
  move(std::stoi(toCursor[3]), std::stoi(toCursor[4]));
  preDraw();
  const std::string label = tool().cursorPoint()->getDescription();
  EXPECT_EQ(0u, label.find("LLA: ")) << label;
  const double bearing = numberAfter(label, " T: ");
  EXPECT_NEAR(std::fmod(swTest::number(toCursor[5]) + 360.0, 360.0), bearing, 2e-6) << label;

  // Handles hidden: the distance from the last point in the range units.
  line.setShowPoints(false);
  move(std::stoi(toCursor[3]), std::stoi(toCursor[4]));
  preDraw();
  const std::string dist = tool().cursorPoint()->getDescription();
  EXPECT_EQ(0u, dist.find("Dist: ")) << dist;
  EXPECT_NEAR(swTest::number(toCursor[6]), numberAfter(dist, "Dist: "), 1e-3) << dist;
  EXPECT_EQ(" m", dist.substr(dist.size() - 2));
  prefs_->setRangeUnits(UTILS::UNITS_KILOMETERS);
  preDraw();
  EXPECT_NEAR(swTest::number(toCursor[6]) / 1000.0, numberAfter(tool().cursorPoint()->getDescription(), "Dist: "), 1e-6);
  EXPECT_EQ(" km", tool().cursorPoint()->getDescription().substr(tool().cursorPoint()->getDescription().size() - 3));
}

TEST_F(PolygonMouseToolTest, TheWheelRaisesTheHoveredPoint)
{
  shape_.reset(new PolygonShape(*prefs_, PolygonShape::LINE));
  korvCore::Vec3 a = at(100, 500), b = at(600, 500);
  a.setAlt(100.0);
  b.setAlt(100.0);
  shape_->insertPointAtIndex(0, a);
  shape_->insertPointAtIndex(1, b);
  shape_->setActive(true);
  manager().setCurrentMouseTool(&tool(), true);
  ASSERT_EQ(2, handles());

  move(602, 501);
  ASSERT_EQ(BaseMouseTool::HOVERING, tool().state());
  EXPECT_EQ(1, wheel(120));
  EXPECT_DOUBLE_EQ(125.0, shape_->pointAtIndex(1).alt());
  EXPECT_DOUBLE_EQ(100.0, shape_->pointAtIndex(0).alt());
  EXPECT_DOUBLE_EQ(125.0, tool().handles()->getPoint(1)->getAltitude());
  EXPECT_EQ("ll 34.095 -117.194 125", swTest::lines(overlayText(shape_->hostOverlay())).at(4));
}

TEST_F(PolygonMouseToolTest, HandlesReplacedWhileTheMouseRestsOnOneAreNotTouched)
{
  PolygonShape& line = start(PolygonShape::LINE);
  drag(100, 500, 600, 500);
  drag(600, 900, 900, 900);
  ASSERT_EQ(3u, line.getNumPoints());

  // Hovering the second point, then the panel moves the first.
  move(601, 501);
  ASSERT_EQ(BaseMouseTool::HOVERING, tool().state());
  line.setPointAtIndex(0, at(120, 520));
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  EXPECT_EQ(nullptr, tool().hoverPoint());
  move(300, 300);
  wheel(120);
  move(601, 501);
  EXPECT_EQ(BaseMouseTool::HOVERING, tool().state());

  // Grabbing it, then the panel deletes a point: the grab ends cleanly.
  EXPECT_EQ(1, press(601, 501));
  ASSERT_EQ(BaseMouseTool::MOVING, tool().state());
  line.deletePointAtIndex(2);
  EXPECT_EQ(BaseMouseTool::DRAWING, tool().state());
  move(650, 520);
  release(650, 520);
  wheel(-120);
  preDraw();
  EXPECT_EQ(2u, line.getNumPoints());
  EXPECT_EQ(at(600, 500).lon(), line.pointAtIndex(1).lon());
  EXPECT_EQ(2, handles());
}
}

}  // namespace polygonMouseToolTestFile
