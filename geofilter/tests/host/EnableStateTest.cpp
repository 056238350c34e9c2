// The plug-in's own enable states of the shared zones, mirrored in a zone frame.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "geofilter/GeoFilterEnableState.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "geofilter/PUGeoFilterFrame.h"
#include "geofilter/tests/host/GeoFilterHostTest.h"

namespace
{
using geoHostTest::circle;
using Strings = std::vector<std::string>;

// Exercises a store of per-zone enable states together with a zone frame and two listening
// observers. A state can change from code through setEnableState or from a tick in the frame's
// list, and either way the store updates itself and tells the observers. The store identifies
// zones by pointer and exposes only the disabled ones as a set. Attaching a frame copies the
// store's states into its ticks, and the frame must be detached before its window is destroyed.
class Observer : public GeoFilterEnableState::StateCallback
{
public:
  void enableStateChanged(const UTILS::GeoFilter* zone, bool enabled) override
  {
    heard.push_back(geoHostTest::nameOf(zone) + (enabled ? " on" : " off"));
  }
  Strings heard;
};

class EnableStateTest : public geoHostTest::GeoFilterHostTest
{
protected:
  // The zones are added before the frame is built, so its list has A, B and C as rows 0, 1 and 2,
  // which the tests address by index.
  void SetUp() override
  {
    GeoFilterHostTest::SetUp();
    for (const char* name : {"A", "B", "C"})
      ASSERT_EQ(0, zones.addFilter(circle(name)));
    stage = std::make_unique<foxtest::Stage>(600, 600);
    frame = new PUGeoFilterFrame(stage->window(), &zones, FX::LAYOUT_FILL, true);
    stage->show();
    states.addCallback(&first);
    states.addCallback(&second);
  }
  void TearDown() override
  {
    // The frame is a child of the stage's window, and FOX parents delete their children. The store
    // must let go of the frame first or it would keep a dangling pointer.
    states.setGeoFilterFrame(nullptr);
    stage.reset();
    GeoFilterHostTest::TearDown();
  }

  const UTILS::GeoFilter* zone(const char* name) { return zones.geoFilter(name); }
  // Gives one character per row in list order, so "x-x" means A and C are ticked and B is not.
  std::string ticks()
  {
    std::string out;
    for (FX::FXint i = 0; i < frame->filterList()->getNumItems(); ++i)
      out += frame->filterList()->isItemChecked(i) ? "x" : "-";
    return out;
  }

  UTILS::GeoFilterManagerLocal zones;
  std::unique_ptr<foxtest::Stage> stage;
  PUGeoFilterFrame* frame = nullptr;
  GeoFilterEnableState states;
  Observer first;
  Observer second;
};

TEST_F(EnableStateTest, AZoneNeverSeenIsEnabled)
{
  EXPECT_TRUE(states.enableState(zone("A")));
  // Null is treated like an unknown zone: it reads as enabled, and the attempt below to disable it
  // is ignored without a callback.
  EXPECT_TRUE(states.enableState(nullptr));
  EXPECT_TRUE(states.disabledFilters().empty());
  states.setEnableState(nullptr, false);
  EXPECT_TRUE(first.heard.empty());
}

TEST_F(EnableStateTest, SettingAStateUnticksTheRowAndTellsEachObserverOnce)
{
  states.setGeoFilterFrame(frame);
  states.setEnableState(zone("B"), false);
  EXPECT_EQ("x-x", ticks());
  EXPECT_FALSE(states.enableState(zone("B")));
  EXPECT_EQ(std::set<const UTILS::GeoFilter*>{zone("B")}, states.disabledFilters());
  EXPECT_EQ((Strings{"B off"}), first.heard);  // the frame did not report it back
  EXPECT_EQ((Strings{"B off"}), second.heard);
  states.setEnableState(zone("B"), false);  // unchanged: nobody is told
  EXPECT_EQ(1u, first.heard.size());
  states.setEnableState(zone("B"), true);
  EXPECT_EQ("xxx", ticks());
  EXPECT_EQ((Strings{"B off", "B on"}), second.heard);
}

TEST_F(EnableStateTest, TheUsersTicksReachEveryObserver)
{
  states.setGeoFilterFrame(frame);
  // Row 2 is C. The change travels from the list through the frame to the store, which then
  // informs both observers.
  frame->filterList()->toggleCheckItem(2, true);  // the user clears C's box
  EXPECT_FALSE(states.enableState(zone("C")));
  EXPECT_EQ((Strings{"C off"}), first.heard);
  EXPECT_EQ((Strings{"C off"}), second.heard);
  frame->filterList()->toggleCheckItem(2, true);
  EXPECT_TRUE(states.enableState(zone("C")));
  EXPECT_EQ((Strings{"C off", "C on"}), first.heard);

  // Detached, the frame reports to nobody.
  states.setGeoFilterFrame(nullptr);
  frame->filterList()->toggleCheckItem(2, true);
  // The box is now clear but the store still holds C as enabled, and the count stays at the two
  // earlier reports.
  EXPECT_TRUE(states.enableState(zone("C")));
  EXPECT_EQ(2u, first.heard.size());
}

TEST_F(EnableStateTest, AttachingAFrameTicksAllButTheDisabledZones)
{
  states.setEnableState(zone("A"), false);
  states.setEnableState(zone("C"), false);
  frame->filterList()->setItemCheck(1, 0, false);  // a stale mark the store does not share
  // Drops the "A off" and "C off" reports from the setup, so the check below sees only what
  // attaching causes.
  first.heard.clear();
  states.setGeoFilterFrame(frame);
  // The store wins over the list: B's stale mark is ticked again, while A and C lose their ticks.
  EXPECT_EQ("-x-", ticks());
  EXPECT_TRUE(first.heard.empty());
}

TEST_F(EnableStateTest, AZoneLeavingTheListLeavesTheSetSilently)
{
  states.setGeoFilterFrame(frame);
  // Kept from before the removal, because the zone can't be looked up by name afterwards.
  const UTILS::GeoFilter* b = zone("B");
  states.setEnableState(b, false);
  first.heard.clear();
  zones.removeFilter(b);
  EXPECT_TRUE(states.disabledFilters().empty());
  EXPECT_TRUE(first.heard.empty());

  // A zone listed (again) is reported enabled.
  ASSERT_EQ(0, zones.addFilter(circle("D")));
  // The new zone is announced although enabled is already the default, so observers may hear "on"
  // without an earlier "off".
  EXPECT_EQ((Strings{"D on"}), first.heard);
}

TEST_F(EnableStateTest, TheOwnersZoneChangesMoveAndForgetStatesSilently)
{
  states.setEnableState(zone("A"), false);
  states.setEnableState(zone("B"), false);
  first.heard.clear();
  // The disabled mark passes from A to C and A loses it, so {A, B} becomes {B, C}.
  states.moveState(zone("A"), zone("C"));  // A's object was replaced by C's
  EXPECT_EQ((std::set<const UTILS::GeoFilter*>{zone("B"), zone("C")}), states.disabledFilters());
  // A is enabled by now, and moving that state clears B's mark, leaving only C.
  states.moveState(zone("A"), zone("B"));  // an enabled zone's replacement is enabled
  EXPECT_EQ(std::set<const UTILS::GeoFilter*>{zone("C")}, states.disabledFilters());
  states.forgetState(zone("C"));
  EXPECT_TRUE(states.disabledFilters().empty());
  states.setEnableState(zone("A"), false);
  states.setEnableState(zone("B"), false);
  first.heard.clear();
  states.forgetAll();
  EXPECT_TRUE(states.disabledFilters().empty());
  EXPECT_TRUE(first.heard.empty());
}

TEST_F(EnableStateTest, AnObserverRegisteredTwiceHearsTwiceAndGoesAtOnce)
{
  Observer twice;
  states.addCallback(&twice);
  // Registrations are not merged, so one change calls this observer twice, while the null added
  // next is ignored.
  states.addCallback(&twice);
  states.addCallback(nullptr);
  states.setEnableState(zone("A"), false);
  EXPECT_EQ((Strings{"A off", "A off"}), twice.heard);
  // One call removes both registrations. It is also needed because the local observer is destroyed
  // before the store, which would otherwise keep its address.
  states.removeCallback(&twice);
  states.setEnableState(zone("A"), true);
  EXPECT_EQ(2u, twice.heard.size());
  EXPECT_EQ((Strings{"A off", "A on"}), first.heard);
}
}
