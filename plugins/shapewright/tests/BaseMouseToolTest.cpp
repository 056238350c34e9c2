// The base mouse tool and the mouse manager, driven by the stand-in host's mouse
// events and pre-draw ticks: dispatch, the state machine, the wheel altitude, the
// cursor handle and its text.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "framework/gui/PIFunctor.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "plugins/shapewright/tests/FakeShape.h"
#include "standin/host/display/SceneObjects.h"

namespace
{
using OverlayEditor::BaseMouseTool;
using swTest::FakeShape;
using swTest::FakeTool;

// redraws() counts the journal entries with this id, and the tests compare counts taken before and
// after a step.
constexpr int kRedrawService = 316;

class BaseMouseToolTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
    shape_.reset(new FakeShape(*prefs_));
    manager().setCurrentMouseTool(&tool(), true);
  }
  void TearDown() override
  {
    // The order matters: the manager lets go of the tool before the shape that owns it is
    // destroyed, and the shape goes before the preferences it was built with.
    manager().clearMouseTool();
    shape_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }

  FakeTool& tool() { return shape_->tool(); }
  std::size_t redraws() { return journal().withId(kRedrawService).size(); }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<FakeShape> shape_;
};

TEST_F(BaseMouseToolTest, ManagerWithoutAToolAnswersNothing)
{
  // A fresh manager, since the one of the fixture was already given a tool in SetUp().
  OverlayEditor::MouseManager manager;
  EXPECT_FALSE(manager.isValid());
  EXPECT_FALSE(manager.isActive());
  PIGUI::PIMouseEvent event{10, 20, 1, 120};
  EXPECT_EQ(0, manager.handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(0), event));
}

TEST_F(BaseMouseToolTest, ManagerHandsOverTheDrawDoneCallback)
{
  int calls = 0;
  struct Counter
  {
    // A local struct cannot use the variables of the function around it, so it reaches the count
    // through a pointer.
    int* calls;
    int onDone(PIObject*, void*)
    {
      ++*calls;
      return 1;
    }
  } counter{&calls};
  FunctorTwoParams__* done = makeCallbackFunctor(&counter, &Counter::onDone);
  manager().setDrawDoneCallback(done);
  EXPECT_TRUE(manager().isValid());
  EXPECT_TRUE(manager().isActive());

  // A second tool made current without activation still gets the callback; the
  // first one is deactivated without it.
  FakeShape other(*prefs_);
  // The count staying at 0 shows that replacing a tool deactivates it without reporting its
  // drawing as done. With false the new tool is current but not activated, hence the explicit
  // activate() below.
  manager().setCurrentMouseTool(&other.tool(), false);
  EXPECT_EQ(0, calls);
  EXPECT_FALSE(tool().isActive());
  EXPECT_EQ(0, other.tool().activations);
  other.tool().activate();
  rightPress(5, 5);
  EXPECT_EQ(1, calls);
  // The other shape dies at the end of this body, before TearDown() runs, so the manager must drop
  // its tool here.
  manager().clearMouseTool();
  EXPECT_FALSE(manager().isValid());
}

TEST_F(BaseMouseToolTest, EventsOfOtherKindsAndInactiveToolsAreNotConsumed)
{
  move(300, 300);
  // The drag is left open, so the events below meet a tool in the middle of its work and any
  // reaction would show in calls.
  press(300, 300);
  EXPECT_EQ(std::vector<std::string>{"startDrag"}, tool().calls);
  tool().calls.clear();
  for (int kind : {2, 3, 5, 7, 8})
  {
    SCOPED_TRACE(kind);
    EXPECT_EQ(0, mouse(kind, 300, 300, 1, 120));
  }
  EXPECT_TRUE(tool().calls.empty());
  // Even the left press and the wheel, which an active tool consumes, answer 0 once it is
  // inactive.
  tool().deactivate();
  EXPECT_EQ(0, press(300, 300));
  EXPECT_EQ(0, mouse(korvStandin::MOUSE_WHEEL, 300, 300, 1, 120));
  EXPECT_TRUE(tool().calls.empty());
}

TEST_F(BaseMouseToolTest, WheelAltitudes)
{
  struct Case
  {
    double from;
    int delta;
    unsigned int state;
    double to;
    int answer;
    bool hooked;  // handleAltitudeChange_ and a redraw
  };
  // Each full 120 of delta multiplies or divides the altitude by 1.25: 360 gives 100 * 1.25^3 =
  // 195.3125, and -240 gives 100 / 1.25^2 = 64. A delta of 119 is no full step, yet it is consumed
  // and hooked. Results that are zero, negative or NaN become 0.01. A delta of 0 still applies
  // that floor but answers 0. The lowest bit of the state must be set: 1 and 3 work, 0 and 2 leave
  // everything alone.
  const Case cases[] = {
      {100.0, 120, 1, 125.0, 1, true},      {100.0, -120, 1, 80.0, 1, true},
      {100.0, 360, 1, 195.3125, 1, true},   {100.0, 119, 1, 100.0, 1, true},
      {100.0, -240, 3, 64.0, 1, true},      {0.0, 120, 1, 0.01, 1, true},
      {-5.0, -120, 1, 0.01, 1, true},       {std::nan(""), 120, 1, 0.01, 1, true},
      {0.0, 0, 1, 0.01, 0, true},           {100.0, 120, 0, 100.0, 0, false},
      {100.0, 120, 2, 100.0, 0, false},
  };
  // wheel() sends its events at the pixel of the last mouse event, so this move decides where they
  // land.
  move(400, 400);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.delta << " " << c.state);
    // The altitude is set anew for each row, so no row depends on the result of the one before.
    tool().setAltitude(c.from);
    tool().calls.clear();
    const std::size_t before = redraws();
    EXPECT_EQ(c.answer, wheel(c.delta, c.state));
    EXPECT_DOUBLE_EQ(c.to, tool().altitude());
    EXPECT_EQ(c.hooked, tool().calls == std::vector<std::string>{"altitudeChange"});
    EXPECT_EQ(c.hooked ? before + 1 : before, redraws());
  }
}

TEST_F(BaseMouseToolTest, RightPressEndsTheToolAndForgetsTheCursor)
{
  move(321, 123);
  EXPECT_EQ(321, tool().lastX());
  // The right press answers 0 although it ends the tool, so the answer alone does not tell that
  // something happened.
  EXPECT_EQ(0, rightPress(321, 123));
  EXPECT_FALSE(tool().isActive());
  EXPECT_EQ(0, tool().lastX());
  EXPECT_EQ(0, tool().lastY());
}

TEST_F(BaseMouseToolTest, DrawingDragsReachTheHooks)
{
  move(200, 200);
  EXPECT_EQ(1, press(200, 200));
  move(300, 200);
  // The move and the tick both come before the release, so the three redraw hooks must land
  // between startDrag and finishDrag.
  preDraw();
  EXPECT_EQ(1, release(300, 200));
  EXPECT_EQ((std::vector<std::string>{"startDrag", "removeTemp", "redrawPoints", "drawTemp", "finishDrag"}),
            tool().calls);
  tool().calls.clear();
  // No position under the cursor: the press is consumed without a drag, a release
  // after a drag aborts it.
  EXPECT_EQ(1, press(200, 5));
  EXPECT_TRUE(tool().calls.empty());
  EXPECT_EQ(0, release(200, 5));
  press(200, 200);
  EXPECT_EQ(0, release(200, 5));
  EXPECT_EQ((std::vector<std::string>{"startDrag", "abortDrag"}), tool().calls);
}

TEST_F(BaseMouseToolTest, HoverPressMoveAndReleaseMoveAHandle)
{
  tool().addHandle(at(600, 500));
  // The state the fake tool is to be in once the move of the handle is finished; it is checked
  // after the release.
  tool().finishState = BaseMouseTool::EDITING;
  PluginUtils::PUDrawPoint* handle = tool().handles[0].get();

  // Five pixels beside the centre are under 5 m on the ground, well within a handle about 100 m
  // across.
  EXPECT_EQ(0, move(605, 500));
  EXPECT_EQ(BaseMouseTool::HOVERING, tool().state());
  EXPECT_EQ(handle, tool().hovered());
  EXPECT_TRUE(handle->isHighlighted());
  EXPECT_EQ(tool().positionText(handle->getPosition()), handle->getDescription());
  EXPECT_EQ(0, move(606, 501));
  EXPECT_EQ(BaseMouseTool::HOVERING, tool().state());

  tool().calls.clear();
  EXPECT_EQ(1, press(606, 501));
  EXPECT_EQ(BaseMouseTool::MOVING, tool().state());
  EXPECT_EQ(std::vector<std::string>{"removeTemp"}, tool().calls);
  EXPECT_EQ(1, move(700, 520));
  // The handle takes the position under the mouse exactly: the 6 pixels by which the press missed
  // its centre are not kept as an offset.
  EXPECT_EQ(korvCore::Vec3(at(700, 520)), handle->getPosition());
  EXPECT_EQ(tool().positionText(at(700, 520)), handle->getDescription());
  // The sky keeps the move going.
  EXPECT_EQ(1, move(700, 5));
  EXPECT_EQ(1, release(700, 520));
  EXPECT_EQ((std::vector<std::string>{"removeTemp", "movePoint", "finishEditing"}), tool().calls);
  EXPECT_EQ(BaseMouseTool::EDITING, tool().state());

  // Leaving the handle: no longer highlighted, its text cleared, finishEditing_.
  move(700, 520);
  ASSERT_EQ(handle, tool().hovered());
  tool().calls.clear();
  EXPECT_EQ(0, move(1200, 900));
  EXPECT_EQ(nullptr, tool().hovered());
  EXPECT_FALSE(handle->isHighlighted());
  EXPECT_EQ("", handle->getDescription());
  EXPECT_EQ(std::vector<std::string>{"finishEditing"}, tool().calls);
  // A press while editing is not consumed.
  EXPECT_EQ(0, press(1200, 900));
}

TEST_F(BaseMouseToolTest, WheelOverAHandleRaisesIt)
{
  tool().addHandle(korvCore::Vec3(at(600, 500).lat(), at(600, 500).lon(), 100.0));
  move(600, 500);
  ASSERT_EQ(BaseMouseTool::HOVERING, tool().state());
  // Hovering takes over the handle's altitude, so the wheel step starts from 100 and gives 100 *
  // 1.25 = 125.
  EXPECT_DOUBLE_EQ(100.0, tool().altitude());
  EXPECT_EQ(1, wheel(120));
  EXPECT_DOUBLE_EQ(125.0, tool().handles[0]->getAltitude());
  EXPECT_EQ(tool().positionText(tool().handles[0]->getPosition()), tool().handles[0]->getDescription());
}

TEST_F(BaseMouseToolTest, CursorHandleFollowsTheMouseWhileDrawing)
{
  move(400, 300);
  // The cursor handle is fetched after a tick, and the same pointer is used for the rest of the
  // test: later ticks move or hide that handle and do not replace it.
  preDraw(1280, 500);
  PluginUtils::PUDrawPoint* cursor = tool().cursor();
  ASSERT_NE(nullptr, cursor);
  EXPECT_TRUE(cursor->isShown());
  EXPECT_EQ(at(400, 300), cursor->getPosition());
  EXPECT_EQ(tool().positionText(at(400, 300)), cursor->getDescription());

  // Without a position the cursor handle stays where it was.
  move(400, 5);
  preDraw();
  EXPECT_EQ(at(400, 300), cursor->getPosition());

  // Outside drawing it is hidden.
  tool().addHandle(at(400, 600));
  move(400, 600);
  preDraw();
  EXPECT_FALSE(cursor->isShown());
}

TEST_F(BaseMouseToolTest, CursorTextAboveTheHandleNearTheTopOfTheView)
{
  // Looks up the landmark that carries the cursor's text; a positive y offset counts as above, and
  // a landmark that is not found counts as not above.
  auto textAbove = [this]() {
    const auto& landmarks = display().scene().landmarks();
    const auto it = landmarks.find(tool().cursor()->textId());
    return it != landmarks.end() && it->second.record.textSettings.yOffset > 0.0;
  };
  // In a view 500 pixels high the text changes sides between rows 20 and 25. Both rows are below
  // the sky band, so the cursor has a position in each case.
  move(400, 20);
  preDraw(1280, 500);
  preDraw(1280, 500);
  EXPECT_TRUE(textAbove());
  move(400, 25);
  preDraw(1280, 500);
  EXPECT_FALSE(textAbove());
}
}
