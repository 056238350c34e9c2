// Free drawing: the shape's host animated lines, its GOG text and the mouse tool
// driven by the stand-in's mouse events.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/FreeDrawGui.h"
#include "plugins/shapewright/StyleGui.h"
#include "plugins/shapewright/FreeDrawShape.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::BaseMouseTool;
using OverlayEditor::FreeDrawShape;
using swTest::EditorTest;

// Receives the manager's draw-done callback; onDone has the signature makeCallbackFunctor is
// given, and its arguments are not used.
struct DoneCounter
{
  int count = 0;
  int onDone(PIObject*, void*)
  {
    ++count;
    return 1;
  }
};

class FreeDrawTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
  }
  void TearDown() override
  {
    // Goes first: a DoneCounter lives on the test body's stack and is already gone here, so ending
    // a tool below must not reach it.
    manager().setDrawDoneCallback(nullptr);
    // The tools belong to the shapes, so the manager lets go of the current one before the shapes
    // are destroyed. The preferences go after the shapes, which were built from them.
    manager().clearMouseTool();
    shapes_.clear();
    dialog_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }
  FreeDrawShape& shape()
  {
    // Each call makes one more shape. The vector holds pointers, so references returned earlier
    // stay valid when it grows.
    shapes_.emplace_back(new FreeDrawShape(*prefs_));
    shapes_.back()->setActive(true);
    shapes_.back()->setShown(true);
    return *shapes_.back();
  }
  // The shape's tool made current and active.
  OverlayEditor::FreeDrawMouseTool& tool(FreeDrawShape& s)
  {
    manager().setCurrentMouseTool(&s.freeDrawTool(), true);
    return s.freeDrawTool();
  }
  const std::map<int, korvStandin::AnimatedLine>& sceneLines() { return display().scene().lines(); }
  // The host's line of an id.
  const korvStandin::AnimatedLine& line(int id) { return sceneLines().at(id); }
  static std::string text(FreeDrawShape& s, int* result = nullptr)
  {
    OverlayEditor::SerializeToGog serializer;
    const int r = s.serialize(serializer);
    if (result != nullptr)
      *result = r;
    std::ostringstream out;
    serializer.writeTo(out, 2);
    return out.str();
  }
  static korvCore::Vec3 p(double lat, double lon, double alt = 0.0) { return korvCore::Vec3(lat, lon, alt); }
  // Lines of the given point counts, from distinct points, drawn at once.
  static void fill(FreeDrawShape& s, const std::vector<int>& counts)
  {
    // k runs on from line to line, so no two points are equal. With counts {3, 2} the first line
    // gets k = 0, 1, 2 and the second 3, 4, and the point at index 1 has altitude 10.
    double k = 0.0;
    for (int count : counts)
    {
      s.startNewLine();
      for (int i = 0; i < count; ++i, k += 1.0)
        ASSERT_EQ(0, s.addPoint(p(0.5 + k * 1e-4, -2.0 + k * 1e-4, 10.0 * k)));
    }
  }

  void* handle(PIGUI::PIWindow* widget) { return widget->hostObject; }
  OverlayEditor::FreeDrawGui& gui(FreeDrawShape& s)
  {
    // The dialog is created and shown before the shape builds its panel in it. It is kept in the
    // fixture because the panel must not outlive its parent.
    dialog_.reset(new PIGUI::PIDialogBox("Shape", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    dialog_->show();
    s.createGui(prefs_.get(), dialog_.get());
    s.fillGui();
    return *s.gui();
  }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<PIGUI::PIDialogBox> dialog_;
  std::vector<std::unique_ptr<FreeDrawShape>> shapes_;
};

// Walks one stroke through the default spacing of 5 pixels. Distances are compared squared, so a
// point is recorded once dx*dx + dy*dy reaches 25.
TEST_F(FreeDrawTest, EachRecordedPointAddsOneAnimatedLine)
{
  FreeDrawShape& s = shape();
  OverlayEditor::FreeDrawMouseTool& t = tool(s);
  EXPECT_EQ(BaseMouseTool::EDITING, t.state());
  EXPECT_EQ(1, press(100, 500));
  EXPECT_EQ(BaseMouseTool::DRAWING, t.state());
  // The press has recorded the first point, but a segment needs two.
  EXPECT_TRUE(sceneLines().empty());
  // 3 and 3: 18 < 25, nothing recorded.
  EXPECT_EQ(1, move(103, 503));
  EXPECT_EQ(1u, s.getNumPoints());
  EXPECT_TRUE(sceneLines().empty());
  // 3 and 4 from the last recorded point: 25 is not below 25.
  EXPECT_EQ(1, move(103, 504));
  ASSERT_EQ(2u, s.getNumPoints());
  ASSERT_EQ(1u, sceneLines().size());
  ASSERT_EQ(1u, s.animatedLines().size());
  const korvStandin::AnimatedLine& l = line(s.animatedLines()[0]);
  const korvCore::Vec3 a = at(100, 500);
  const korvCore::Vec3 b = at(103, 504);
  EXPECT_EQ(a.lat(), l.latBegin);
  EXPECT_EQ(a.lon(), l.lonBegin);
  EXPECT_EQ(b.lat(), l.latEnd);
  EXPECT_EQ(b.lon(), l.lonEnd);
  EXPECT_EQ(0.0, l.altBegin);
  EXPECT_EQ(0.0, l.altEnd);
  EXPECT_EQ(0xFFFFu, l.stipple1);
  EXPECT_EQ(0u, l.stipple2);
  EXPECT_EQ(s.lineColor(), l.color1);
  EXPECT_EQ(0u, l.color2);
  EXPECT_EQ(static_cast<double>(s.lineWidth()), l.lineWidth);
  EXPECT_EQ(50, l.arcSegments);
  EXPECT_EQ(0.0, l.shiftsPerSecond);
  EXPECT_EQ(0.0, l.beginTime);
  EXPECT_EQ(-1.0, l.endTime);
  EXPECT_FALSE(l.disableDepth);
  EXPECT_EQ(b, s.pointAtIndex(1));

  // The host refuses the next segment: that point is dropped, the next one is kept.
  display().refuseNextLine();
  // 7 pixels from the last recorded point, 49 against 25, so the shape does ask the host for a
  // segment and meets the refusal.
  move(110, 504);
  EXPECT_EQ(2u, s.getNumPoints());
  EXPECT_EQ(1u, sceneLines().size());
  // The mouse is measured from where the refused point was.
  move(114, 504);
  // From x = 110 this is 4 pixels, 16 < 25. Measured from the last kept point at 103 it would be
  // 11 pixels and would have been recorded.
  EXPECT_EQ(2u, s.getNumPoints());
  // 5 pixels from 110 gives exactly 25, which is enough.
  move(115, 504);
  EXPECT_EQ(3u, s.getNumPoints());
  EXPECT_EQ(at(115, 504), s.pointAtIndex(2));
  EXPECT_EQ(2u, sceneLines().size());
  // The wheel is not used.
  EXPECT_EQ(0, wheel(120));
  EXPECT_EQ(3u, s.getNumPoints());
}

TEST_F(FreeDrawTest, PrecisionTwentyRecordsAtTheTwentiethPixel)
{
  FreeDrawShape& s = shape();
  // Set before the press, since a new precision takes effect with the next new line.
  s.setPixelPrecision(20);
  tool(s);
  press(100, 500);
  // The last x here is 119: 19 pixels, 361 < 400. The move to 120 gives 400, which is no longer
  // below the limit.
  for (int x = 101; x < 120; ++x)
  {
    move(x, 500);
    ASSERT_EQ(1u, s.getNumPoints()) << x;
  }
  move(120, 500);
  EXPECT_EQ(2u, s.getNumPoints());
  EXPECT_EQ(at(120, 500), s.pointAtIndex(1));
}

TEST_F(FreeDrawTest, PressesStartNewLinesAndAClickIsReused)
{
  FreeDrawShape& s = shape();
  OverlayEditor::FreeDrawMouseTool& t = tool(s);
  press(100, 500);
  move(110, 500);
  move(120, 500);
  EXPECT_EQ(1, release(120, 500));
  EXPECT_EQ(BaseMouseTool::EDITING, t.state());
  press(100, 600);
  move(110, 600);
  release(110, 600);
  ASSERT_EQ(2u, s.lines().size());
  EXPECT_EQ(3u, s.lines()[0].size());
  EXPECT_EQ(2u, s.lines()[1].size());
  // Two segments from the three-point line and one from the two-point line; nothing joins the end
  // of one stroke to the start of the next.
  EXPECT_EQ(3u, sceneLines().size());
  // A click without movement leaves a one-point line, which the next press reuses.
  press(300, 300);
  release(300, 300);
  ASSERT_EQ(3u, s.lines().size());
  EXPECT_EQ(1u, s.lines()[2].size());
  press(400, 400);
  move(410, 400);
  release(410, 400);
  ASSERT_EQ(3u, s.lines().size());
  // The point of the click at (300, 300) is gone: the new press replaces it instead of adding to
  // it, otherwise a segment would run from the click to the new stroke.
  EXPECT_EQ((std::vector<korvCore::Vec3>{at(400, 400), at(410, 400)}), s.lines()[2]);
  EXPECT_EQ(4u, sceneLines().size());
}

TEST_F(FreeDrawTest, NoPositionEndsDrawingOnceAndAPressThereIsNotHandled)
{
  DoneCounter done;
  manager().setDrawDoneCallback(makeCallbackFunctor(&done, &DoneCounter::onDone));
  FreeDrawShape& s = shape();
  OverlayEditor::FreeDrawMouseTool& t = tool(s);
  // The sky band shows no position: the press is left to the host.
  EXPECT_EQ(0, press(100, 5));
  EXPECT_EQ(BaseMouseTool::EDITING, t.state());
  EXPECT_EQ(0u, s.getNumPoints());
  press(100, 500);
  move(100, 5);
  // Unlike a press without a position, which leaves the tool in EDITING, a move without one in
  // mid-stroke makes the tool idle and reports the end of drawing.
  EXPECT_EQ(BaseMouseTool::IDLE, t.state());
  EXPECT_EQ(1, done.count);
  // An idle tool leaves the event to the host. The point recorded before stays, and the end is not
  // reported a second time.
  EXPECT_EQ(0, move(100, 600));
  EXPECT_EQ(1u, s.getNumPoints());
  EXPECT_EQ(1, done.count);
}

TEST_F(FreeDrawTest, RedrawsFollowDrawAndAltitude)
{
  FreeDrawShape& s = shape();
  fill(s, {3, 2});
  // A line of n points has n - 1 segments: 2 + 1.
  EXPECT_EQ(3u, sceneLines().size());
  // Hiding removes the host's segments and the shape's ids for them but keeps the points, from
  // which showing builds the segments again.
  s.setShown(false);
  EXPECT_TRUE(sceneLines().empty());
  EXPECT_TRUE(s.animatedLines().empty());
  s.setShown(true);
  ASSERT_EQ(3u, sceneLines().size());
  // The points were stored with altitudes from 0 to 40, yet the segments lie at the shape's own
  // altitude.
  for (const auto& entry : sceneLines())
    EXPECT_EQ(0.0, entry.second.altBegin);
  s.setAltitude(500.0);
  ASSERT_EQ(3u, sceneLines().size());
  for (const auto& entry : sceneLines())
  {
    EXPECT_EQ(500.0, entry.second.altBegin);
    EXPECT_EQ(500.0, entry.second.altEnd);
  }
  // Drawing at 500 has not overwritten the altitude stored with the point.
  EXPECT_EQ(10.0, s.pointAtIndex(1).alt());
  // Clearing removes the segments and the lines.
  s.clear();
  EXPECT_TRUE(sceneLines().empty());
  EXPECT_EQ(0u, s.getNumPoints());
}

TEST_F(FreeDrawTest, DestroyingTheShapeRemovesItsSegments)
{
  FreeDrawShape& s = shape();
  fill(s, {3});
  std::unique_ptr<OverlayEditor::Shape> copy(s.clone());
  EXPECT_EQ(2u, sceneLines().size());  // the copy draws nothing until redrawn
  // Destroys the original only. The copy must have points of its own and must not depend on the
  // original's segments.
  shapes_.clear();
  EXPECT_TRUE(sceneLines().empty());
  EXPECT_EQ(3u, static_cast<FreeDrawShape&>(*copy).getNumPoints());
}

TEST_F(FreeDrawTest, LinesAreWrittenAsGogLinesOfOneName)
{
  FreeDrawShape& s = shape();
  int result = 0;
  // The version line comes from the writer even without a shape. The result 1 tells the caller
  // that nothing was written, and a single one-point line below gives the same.
  EXPECT_EQ("version 2\n", text(s, &result));
  EXPECT_EQ(1, result);
  fill(s, {1});
  EXPECT_EQ("version 2\n", text(s, &result));
  EXPECT_EQ(1, result);
  s.clear();
  fill(s, {2, 3, 2});
  s.startNewLine();
  s.addPoint(p(0.1, 0.1));  // a one-point line is left out
  const std::string gog = text(s, &result);
  EXPECT_EQ(0, result);
  std::vector<std::string> kinds;
  int names = 0;
  int points = 0;
  for (const std::string& l : swTest::lines(gog))
  {
    // Polygons are collected too, so that a line written as the wrong kind shows up in the
    // comparison.
    if (l == "line" || l == "polygon")
      kinds.push_back(l);
    names += l == "3d name Free Draw";
    points += l.compare(0, 3, "ll ") == 0;
  }
  EXPECT_EQ((std::vector<std::string>{"line", "line", "line"}), kinds);
  EXPECT_EQ(3, names);
  // 2 + 3 + 2; the point of the one-point line would make it 8.
  EXPECT_EQ(7, points);
}

TEST_F(FreeDrawTest, PointsAreCountedThroughTheLines)
{
  FreeDrawShape& s = shape();
  fill(s, {3, 2});
  EXPECT_EQ(5u, s.getNumPoints());
  // Indices run on through the lines: index 4 passes the three points of the first line and is 4 -
  // 3 = 1 in the second.
  EXPECT_EQ(s.lines()[1][1], s.pointAtIndex(4));
  EXPECT_EQ(s.lines()[1][0], s.pointAtIndex(3));
  // One past the end gives a default position, and once a converter is attached its reference
  // position instead.
  EXPECT_EQ(korvCore::Vec3(), s.pointAtIndex(5));
  OverlayEditor::PointConverter converter;
  converter.setReferenceLla(p(0.3, 0.4, 7.0), 0);
  s.setAttachedPlatformId(0, &converter, false);
  EXPECT_EQ(p(0.3, 0.4, 7.0), s.pointAtIndex(5));
  // Points are not edited one by one.
  s.deletePointAtIndex(0);
  s.setPointAtIndex(0, p(0.0, 0.0));
  EXPECT_EQ(5u, s.getNumPoints());
  EXPECT_FALSE(s.canAttach());
  // A press without a line adds nothing.
  FreeDrawShape& empty = shape();
  // startNewLine() was not called, so there is no line to take the point, and the result is 1.
  EXPECT_EQ(1, empty.addPoint(p(0.1, 0.1)));
  EXPECT_EQ(0u, empty.getNumPoints());
}
}

namespace
{
TEST_F(FreeDrawTest, ThePanelSetsStyleDrawAndPrecision)
{
  FreeDrawShape& s = shape();
  fill(s, {3});
  OverlayEditor::FreeDrawGui& panel = gui(s);
  EXPECT_TRUE(panel.drawCheck());
  EXPECT_EQ(5, panel.pixelPrecision());
  const korvStandin::Widget* spinner = driver().widget(handle(panel.precisionSpinner()));
  EXPECT_EQ(1, spinner->minimum);
  EXPECT_EQ(20, spinner->maximum);
  EXPECT_NE(nullptr, driver().find(handle(panel.frame()), korvStandin::WidgetKind::Label,
                                   "Pixel Precision:\tNumber of pixels mouse moves before defining a new point in "
                                   "the line. Only takes effect when starting new line."));

  // A change ends drawing and redraws in the new style.
  OverlayEditor::FreeDrawMouseTool& t = tool(s);
  // Puts the tool in mid-stroke, so that the spinner change below has a drawing to end.
  press(100, 500);
  ASSERT_TRUE(driver().setNumber(handle(panel.precisionSpinner()), 12));
  EXPECT_EQ(12, s.pixelPrecision());
  EXPECT_EQ(BaseMouseTool::IDLE, t.state());
  ASSERT_TRUE(driver().setNumber(handle(panel.lineStyle()->widthSpinner), 4));
  EXPECT_EQ(4, s.lineWidth());
  // Still the two segments of the filled line: the press left a one-point line, which draws
  // nothing.
  ASSERT_EQ(2u, sceneLines().size());
  for (const auto& entry : sceneLines())
    EXPECT_EQ(4.0, entry.second.lineWidth);
  ASSERT_TRUE(driver().toggle(handle(panel.drawButton())));
  EXPECT_FALSE(s.shown());
  EXPECT_TRUE(sceneLines().empty());
  ASSERT_TRUE(driver().toggle(handle(panel.drawButton())));
  EXPECT_EQ(2u, sceneLines().size());
  // The panel is removed while its dialog still exists, and the shape must forget its pointer to
  // it.
  s.deleteGui();
  EXPECT_EQ(nullptr, s.gui());
}
}
