// Picking platforms with the mouse through the stand-in's mouse events: platforms 7
// and 9 cover rectangles of the view.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/shapewright/PlatformMouseTool.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::PlatformMouseTool;

// Keeps the reported ids in order, so a test can tell a report of id 0 from no report at all.
class Listener : public OverlayEditor::PlatformMouseListener
{
public:
  void platformSelected(unsigned long id) override { selected.push_back(id); }
  void deactivated() override {}
  std::vector<unsigned long> selected;
};

class PlatformMouseToolTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    auto& platforms = display().user().pixels.platforms;
    // Platform 7 spans 100 to 200 on both axes and platform 9 spans 300 to 400 across, so (150,
    // 150) hits 7, (350, 150) hits 9 and (600, 600) hits neither.
    platforms.push_back({korvStandin::PixelRect{100, 100, 200, 200}, 7});
    platforms.push_back({korvStandin::PixelRect{300, 100, 400, 200}, 9});
    listener_ = std::make_shared<Listener>();
    tool_.reset(new PlatformMouseTool);
    tool_->setListener(listener_);
    manager().setCurrentMouseTool(tool_.get(), true);
  }
  void TearDown() override
  {
    // The manager was given a raw pointer, so it must let go of the tool before the tool is
    // destroyed.
    manager().clearMouseTool();
    tool_.reset();
    EditorTest::TearDown();
  }

  std::shared_ptr<Listener> listener_;
  std::unique_ptr<PlatformMouseTool> tool_;
};

TEST_F(PlatformMouseToolTest, PressAndReleaseOverOnePlatformPickIt)
{
  EXPECT_EQ(1, widgets().mouseGrabs());
  EXPECT_EQ(1, press(150, 150));
  // The release point differs from the press point but is still inside platform 7: the pick
  // depends on the platform, not the pixel.
  EXPECT_EQ(0, release(160, 170));
  EXPECT_EQ(7u, tool_->selectedPlatform());
  EXPECT_EQ(std::vector<unsigned long>{7}, listener_->selected);
  tool_->clearSelected();
  EXPECT_EQ(0u, tool_->selectedPlatform());
}

TEST_F(PlatformMouseToolTest, ReleaseElsewhereReportsNothing)
{
  struct Case
  {
    int x;
    int y;
  };
  // The first release lands on platform 9, the second on bare ground.
  for (const Case& c : {Case{350, 150}, Case{600, 600}})
  {
    SCOPED_TRACE(c.x);
    // A completed pick comes first, so the later 0 proves that the mismatched gesture dropped a
    // selection that existed.
    press(150, 150);
    release(160, 170);
    ASSERT_EQ(7u, tool_->selectedPlatform());
    listener_->selected.clear();
    EXPECT_EQ(1, press(150, 150));
    EXPECT_EQ(0, release(c.x, c.y));
    EXPECT_EQ(0u, tool_->selectedPlatform());
    EXPECT_TRUE(listener_->selected.empty());
  }
}

TEST_F(PlatformMouseToolTest, GroundToGroundReportsNoPlatform)
{
  EXPECT_EQ(0, press(600, 600));
  EXPECT_EQ(0, release(700, 700));
  EXPECT_EQ(0u, tool_->selectedPlatform());
  // Ground to ground still notifies once, with id 0, unlike a mismatched release.
  EXPECT_EQ(std::vector<unsigned long>{0}, listener_->selected);
}

TEST_F(PlatformMouseToolTest, OtherEventsAreNeverConsumed)
{
  for (int kind : {2, 3, 4, 5, 6, 7, 8, 9})
  {
    SCOPED_TRACE(kind);
    // The point lies over platform 7, so a miss cannot explain the 0.
    EXPECT_EQ(0, mouse(kind, 150, 150, 1, 120));
  }
  EXPECT_TRUE(listener_->selected.empty());
}

TEST_F(PlatformMouseToolTest, AnInactiveToolAnswersNothing)
{
  manager().clearMouseTool();
  EXPECT_FALSE(tool_->isActive());
  EXPECT_EQ(0, widgets().mouseGrabs());
  // Calling the tool directly bypasses the manager, which no longer has a current tool.
  EXPECT_EQ(0, tool_->handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(0), PIGUI::PIMouseEvent{150, 150, 0, 0}));
  EXPECT_EQ(0, press(150, 150));
  EXPECT_EQ(0, release(150, 150));
  EXPECT_TRUE(listener_->selected.empty());
  EXPECT_EQ(0u, tool_->selectedPlatform());
}

TEST_F(PlatformMouseToolTest, WithoutAListenerThePickIsStillKept)
{
  tool_->setListener(nullptr);
  press(350, 150);
  release(350, 150);
  EXPECT_EQ(9u, tool_->selectedPlatform());
  // The fixture still owns the detached listener, so its record can be checked.
  EXPECT_TRUE(listener_->selected.empty());
}
}
