// Hooking by mouse and circle highlights, against the stand-in's hooks and
// entity preferences (the stand-in reports hooks from inside the requests).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/display/PIKorvidContextMenus.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/tests/RulesmithTest.h"

namespace
{
using PlatformConfigPlugin::HookManager;

// Decimal text, because preference writes and circle() spell colours as unsigned numbers. Both are
// the colours a new manager starts with, so a changed default has to be changed here and in the
// construction test.
const std::string kPrimary = "33619967";     // 0x0200FFFF
const std::string kSecondary = "4294902015";  // 0xFFFF00FF

// Gives each test three platforms but no manager: tests make their own, since some need hooks in
// place before construction or look at the host after destruction.
class HookManagerTest : public rulesTest::RulesmithTest
{
protected:
  void SetUp() override
  {
    RulesmithTest::SetUp();
    a = platform("A");
    b = platform("B");
    c = platform("C");
  }

  // The user releases the button over `id` (0: empty space); answers the result.
  int releaseOver(HookManager& manager, unsigned long id, int type = 1)
  {
    // The entity has to be set before the event is delivered, because the handler picks what the
    // host reports under the cursor at that moment.
    display().user().entityUnderCursor = id;
    return manager.handleMouseEvent(static_cast<PIGUI::PIMouseEventType_t>(type), *event());
  }
  const PIGUI::PIMouseEvent* event() { return reinterpret_cast<const PIGUI::PIMouseEvent*>(&eventBytes_); }

  // "on <colour>" or "off" as the stand-in holds the entity's circle.
  std::string circle(unsigned long id)
  {
    const korvStandin::EntityDisplay* d = display().entities().find(id);
    if (d == nullptr || !d->circleHighlight)
      return "off";
    return "on " + std::to_string(d->circleHighlightColor);
  }
  std::vector<unsigned long> hooked() { return display().ui().hooked(); }
  // Works as a balance: 1 while a manager holds the mouse, 0 once it is released, and more than 1
  // if it were grabbed twice.
  int grabs() { return gui().widgets().mouseGrabs(); }

  unsigned long a = 0, b = 0, c = 0;

private:
  long eventBytes_ = 0;
};

// The platform is hooked before the manager exists, so no notice can tell the manager about it; it
// has to ask the host. Such a hook gets the secondary colour and does not become the current
// track.
TEST_F(HookManagerTest, ConstructionGrabsTheMouseAndCirclesWhatIsHooked)
{
  display().hookEntity(c, true);
  HookManager manager;
  EXPECT_TRUE(manager.enabled());
  EXPECT_EQ(grabs(), 1);
  EXPECT_EQ(circle(c), "on " + kSecondary);
  EXPECT_EQ(manager.currentTrack(), 0u);
  EXPECT_EQ(manager.primaryColor(), 0x0200FFFFu);
  EXPECT_EQ(manager.secondaryColor(), 0xFFFF00FFu);
}

TEST_F(HookManagerTest, AClickMovesTheHookFromTrackToTrack)
{
  HookManager manager;
  EXPECT_EQ(releaseOver(manager, a), 0);
  EXPECT_EQ(circle(a), "on " + kPrimary);
  journal().clear();
  EXPECT_EQ(releaseOver(manager, b), 0);
  // The old track's circle goes off before the new one is drawn. Switching on takes two writes,
  // the flag and then the colour; switching off takes one.
  EXPECT_EQ(preferenceWrites(), (std::vector<std::string>{"drawCircleHilight=false", "drawCircleHilight=true",
                                                          "circleHilightColor=" + kPrimary}));
  EXPECT_EQ(circle(a), "off");
  EXPECT_EQ(circle(b), "on " + kPrimary);
  EXPECT_EQ(hooked(), std::vector<unsigned long>{b});
  EXPECT_EQ(manager.currentTrack(), b);

  // A second click on the current track unhooks it.
  releaseOver(manager, b);
  EXPECT_EQ(circle(b), "off");
  EXPECT_TRUE(hooked().empty());
  EXPECT_EQ(manager.currentTrack(), 0u);
}

// Among the event types tried, only 1 picks; 0, 4 and 6 leave hooks and preferences alone even
// with a platform under the cursor.
TEST_F(HookManagerTest, OnlyAReleaseOverAPlatformPicks)
{
  HookManager manager;
  journal().clear();
  EXPECT_EQ(releaseOver(manager, 0), 0);  // empty space
  EXPECT_EQ(releaseOver(manager, a, 0), 0);  // press
  EXPECT_EQ(releaseOver(manager, a, 6), 0);  // motion
  EXPECT_EQ(releaseOver(manager, a, 4), 0);  // right press
  EXPECT_TRUE(hooked().empty());
  EXPECT_TRUE(preferenceWrites().empty());
  // Id 0 stands for no entity, so neither kind of hook sends a request. The check below covers
  // everything since the journal was cleared, the ignored mouse events included.
  manager.hookTrack(0, true);
  manager.hookTrack(0, false);
  EXPECT_TRUE(journal().withId(PIKorvid::PI_SERVICE_HOOKS).empty());
}

// Passing false adds a hook beside the current track instead of replacing it. After one click and
// two searches three platforms are hooked, yet a is still the current track and the only one in
// the primary colour.
TEST_F(HookManagerTest, SearchHooksGetTheSecondaryColour)
{
  HookManager manager;
  releaseOver(manager, a);
  manager.hookTrack(b, false);
  manager.hookTrack(c, false);
  EXPECT_EQ(circle(a), "on " + kPrimary);
  EXPECT_EQ(circle(b), "on " + kSecondary);
  EXPECT_EQ(circle(c), "on " + kSecondary);
  EXPECT_EQ(manager.currentTrack(), a);
  EXPECT_EQ(hooked(), (std::vector<unsigned long>{a, b, c}));
}

TEST_F(HookManagerTest, ColourChangesAreSentAgainOnlyWhenTheyChange)
{
  HookManager manager;
  journal().clear();
  // The colour is kept although nothing is drawn, so the click on a further down uses 0x11111111,
  // which is 286331153 in the writes.
  manager.setPrimaryColor(0x11111111);  // no current track: nothing to send
  manager.setPrimaryColor(0x11111111);
  // This is the colour the manager starts with, so it counts as no change. Likewise, enabling an
  // enabled manager must not grab the mouse a second time.
  manager.setSecondaryColor(0xFFFF00FF);
  manager.setEnabled(true);
  EXPECT_TRUE(preferenceWrites().empty());
  EXPECT_EQ(grabs(), 1);

  releaseOver(manager, a);
  manager.hookTrack(b, false);
  journal().clear();
  // A new secondary colour redraws both hooked tracks in hook order: a again in 286331153, then b
  // in 572662306, the decimal form of 0x22222222.
  manager.setSecondaryColor(0x22222222);  // every circle again; the current one in the primary colour
  EXPECT_EQ(preferenceWrites(),
            (std::vector<std::string>{"drawCircleHilight=true", "circleHilightColor=286331153",
                                      "drawCircleHilight=true", "circleHilightColor=572662306"}));
  journal().clear();
  // A new primary colour concerns the current track alone, so one pair of writes is expected and b
  // keeps its circle.
  manager.setPrimaryColor(0x33333333);
  EXPECT_EQ(preferenceWrites(), (std::vector<std::string>{"drawCircleHilight=true", "circleHilightColor=858993459"}));
  EXPECT_EQ(circle(a), "on 858993459");
  EXPECT_EQ(circle(b), "on 572662306");
}

TEST_F(HookManagerTest, DisablingUnhooksEverythingAndReleasesTheMouse)
{
  HookManager manager;
  releaseOver(manager, a);
  manager.hookTrack(b, false);
  manager.setEnabled(false);
  EXPECT_FALSE(manager.enabled());
  EXPECT_EQ(grabs(), 0);
  EXPECT_TRUE(hooked().empty());
  EXPECT_EQ(circle(a), "off");
  EXPECT_EQ(circle(b), "off");

  // Disabled: clicks and searches hook nothing; the host's own hooks get no circle.
  releaseOver(manager, c);
  // The manager itself ignores search hooks while disabled, whereas the host can still hook on its
  // own, as the next step does with b.
  manager.hookTrack(c, false);
  EXPECT_TRUE(hooked().empty());
  display().hookEntity(b, true);
  EXPECT_EQ(circle(b), "off");

  // Enabled again: what the host holds hooked is circled, with no current track.
  manager.setEnabled(true);
  // Enabling takes the mouse again and reads the host's hooks afresh, with the same outcome as
  // construction. The former current track a is not restored.
  EXPECT_EQ(grabs(), 1);
  EXPECT_EQ(circle(b), "on " + kSecondary);
  EXPECT_EQ(manager.currentTrack(), 0u);
}

// The inner block ends the manager's life, so the checks after it see what its destructor left. An
// observer still registered would let the host call into a destroyed object.
TEST_F(HookManagerTest, DestructionUnhooksAndUnregisters)
{
  {
    HookManager manager;
    releaseOver(manager, a);
    EXPECT_EQ(display().ui().hookObservers().size(), 1u);
  }
  EXPECT_EQ(grabs(), 0);
  EXPECT_TRUE(hooked().empty());
  EXPECT_TRUE(display().ui().hookObservers().empty());
  // Nobody is left to react to an unhook later, so the circle has to be taken off before the
  // destructor is done.
  EXPECT_EQ(circle(a), "off");
}
}
