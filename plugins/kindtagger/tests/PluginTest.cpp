// The model-name tagging end to end: the stand-in host loads libkindtagger.so,
// starts it on a scenario in one clock mode or another and sends it host events;
// the platforms' category data shows what it sent.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataRecords.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/data/DataFamily.h"

namespace
{
using Values = std::vector<std::string>;
using korvStandin::ClockMode;

const char* const kCategory = "Model Name";

// The plug-in's own numbers are local to its source, so they are repeated here and must agree with
// it; an event with another number would fall into its default branch.
enum Event
{
  SCENARIO_DELETED = 3,
  ENTITY_REMOVED = 4,
  PLATFORM_ADDED = 5,
  LIVE_ENDED = 15,
  LIVE_STARTED = 16,
  PLATFORMS_LISTED = 17
};

// Holds a host on a virtual clock and, once start() has run, the loaded plug-in. Tests set the
// clock mode and create platforms before start() when they want them seen at start-up, and
// afterwards drive the plug-in through event().
class KindtaggerTest : public ::testing::Test
{
protected:
  // Tests that loop over several cases call this again for a fresh host. They call stop() at the
  // end of each round, so no plug-in is still loaded when its host is replaced.
  void SetUp() override
  {
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    scenario().initialize(korvStandin::ScenarioSource{});
  }
  void TearDown() override
  {
    stop();
    host_.reset();
  }

  // Needs KORV_PLUGIN_DIR to name the folder of the built library. The plug-in reads the clock
  // mode during startUp, so a mode set later does not make it live by itself.
  void start()
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    ASSERT_NE(dir, nullptr);
    std::string error;
    plugin_ = korvStandin::LoadedPlugin::open(std::string(dir) + "/libkindtagger.so", error);
    ASSERT_NE(plugin_, nullptr) << error;
    plugin_->initialize(*host_);
    korvStandin::CommandLineRegistry registry;
    plugin_->configureCommandLine(registry);
    korvStandin::ParsedArguments arguments(std::map<std::string, std::string>{});
    ASSERT_EQ(plugin_->startUp(arguments), 0);
  }
  void stop()
  {
    // Lets TearDown call this after a test has already stopped the plug-in, or never started it.
    if (plugin_ == nullptr)
      return;
    plugin_->close();
    plugin_->cleanUp();
    // Done while the plug-in object still exists, since its handle is needed to tell the host
    // which one to forget.
    host_->forgetPlugin(plugin_->pluginHandle());
    plugin_.reset();
  }
  void event(int kind, void* data = nullptr)
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = data;
    plugin_->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }
  // Passes the address of its own copy of the id, which is enough because the plug-in reads the id
  // during the dispatch and keeps no pointer.
  void event(int kind, std::uint64_t id) { event(kind, &id); }

  korvStandin::Scenario& scenario() { return host_->family<korvStandin::DataFamily>()->scenario(); }
  void mode(ClockMode m) { scenario().clock().setMode(m, korvStandin::ScenarioClock::kNoStartTime); }

  // Creates the platform in the scenario only. The plug-in hears of it through an event the test
  // sends, or finds it when it tags the whole scenario.
  std::uint64_t platform(const std::string& name, const std::string& icon)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    header.iconName = icon;
    return scenario().create(0, korvStandin::PlatformData{header, {}});
  }
  // Changes the header without an event, so the new name shows only when the plug-in next tags
  // this platform.
  void setIcon(std::uint64_t id, const std::string& icon)
  {
    scenario().entity(id)->as<korvStandin::PlatformData>()->header.iconName = icon;
  }
  // Every "Model Name" value the platform was sent, in order.
  Values sent(std::uint64_t id)
  {
    Values values;
    // Repeats are kept, so a value sent twice appears twice. The time check covers points of other
    // categories too.
    for (const PIData::PICategoryDataPoint& p : scenario().entity(id)->categoryData().points())
    {
      if (p.category == kCategory)
        values.push_back(p.value);
      EXPECT_EQ(p.time, -1.0);
    }
    return values;
  }

  std::unique_ptr<korvStandin::Host> host_;
  std::unique_ptr<korvStandin::LoadedPlugin> plugin_;
};

TEST_F(KindtaggerTest, TheModelIsTheIconFileNameWithoutFolderAndExtension)
{
  // Only the last extension is cut: "tank.opt.ive" gives "tank.opt". In ".png" the cut takes the
  // whole name and in "dir/" nothing follows the slash; for such empty names no value arrives.
  const struct
  {
    const char* icon;
    Values sent;
  } cases[] = {{"models/ship/frigate.png", {"frigate"}},
               {"C:\\icons\\tank.opt.ive", {"tank.opt"}},
               {"UnknownV.png", {"UnknownV"}},
               {"radar", {"radar"}},
               {".png", {}},
               {"dir.old/boat", {"boat"}},
               {"dir/", {}},
               {"", {}}};
  mode(ClockMode::FreeWheel);
  std::vector<std::uint64_t> ids;
  for (const auto& c : cases)
    ids.push_back(platform(c.icon, c.icon));
  start();
  for (std::size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(sent(ids[i]), cases[i].sent) << cases[i].icon;
}

TEST_F(KindtaggerTest, LiveStartUpTagsEveryPlatformOnce)
{
  for (ClockMode m : {ClockMode::FreeWheel, ClockMode::Simulation})
  {
    SCOPED_TRACE(korvStandin::clockModeName(m));
    SetUp();
    mode(m);
    const std::uint64_t a = platform("A", "a.png");
    const std::uint64_t b = platform("B", "b/b.ive");
    start();
    EXPECT_EQ(sent(a), Values{"a"});
    EXPECT_EQ(sent(b), Values{"b"});

    // Tagging an unchanged platform again sends nothing.
    std::set<std::uint64_t> listed = {a, b};
    // The listing and the live start both tag the same two platforms again; one value each shows
    // that repeats are held back.
    event(PLATFORMS_LISTED, &listed);
    event(LIVE_STARTED);
    EXPECT_EQ(sent(a), Values{"a"});
    EXPECT_EQ(sent(b), Values{"b"});
    stop();
  }
}

TEST_F(KindtaggerTest, AddedPlatformsAreTaggedAndRemovedOnesForgotten)
{
  mode(ClockMode::FreeWheel);
  start();
  const std::uint64_t a = platform("A", "jet.png");
  // The platform exists but no event told the plug-in, so nothing has been sent.
  EXPECT_EQ(sent(a), Values{});
  event(PLATFORM_ADDED, a);
  EXPECT_EQ(sent(a), Values{"jet"});
  event(PLATFORM_ADDED, a);
  EXPECT_EQ(sent(a), Values{"jet"});

  // Removed, then added again: sent again.
  event(ENTITY_REMOVED, a);
  // The icon is still "jet.png"; the second "jet" appears because the removal made the manager
  // forget the first.
  event(PLATFORM_ADDED, a);
  EXPECT_EQ(sent(a), (Values{"jet", "jet"}));

  // Removed without being added again: no longer tagged.
  event(ENTITY_REMOVED, a);
  // With a changed icon, a platform still tracked would receive "tank" at the next listing.
  setIcon(a, "tank.png");
  std::set<std::uint64_t> listed = {a};
  event(PLATFORMS_LISTED, &listed);
  EXPECT_EQ(sent(a), (Values{"jet", "jet"}));
}

// The host removes a platform (another plug-in dropped it, a time-out): the plug-in forgets
// it and asks nothing more about it. The host names every request about an entity it does
// not have ("getHeader refused: unknown entity 1").
TEST_F(KindtaggerTest, APlatformTheHostRemovedIsAskedNothingMore)
{
  mode(ClockMode::FreeWheel);
  const std::uint64_t gone = platform("Gone", "jet.png");
  const std::uint64_t kept = platform("Kept", "tank.png");
  start();
  // The host's events reach the plug-in as the stand-in's runner passes them on.
  host_->addEventListener([this](int kind, void* data) {
    if (plugin_ != nullptr)
      event(kind, data);
  });
  std::ostringstream console;
  host_->setConsole(&console);
  EXPECT_EQ(sent(gone), Values{"jet"});
  int token = 0;
  // Points the framework's globals at the host so that the test itself can make a PIData call; the
  // token's address gives it a caller identity of its own.
  g_FunctionMap = host_.get();
  g_This = &token;
  PIData::removePlatformBeamOrGate(gone, false);
  g_FunctionMap = nullptr;
  g_This = nullptr;
  ASSERT_EQ(scenario().entity(gone), nullptr);

  // Listed again by the host (as some hosts list every id they had), live mode again, the
  // other platform changed: nothing is asked or sent about the one removed.
  std::set<std::uint64_t> listed = {gone, kept};
  // The removed id is no longer tracked, so apply_ returns before asking for its header, which the
  // host would refuse on the console.
  event(PLATFORMS_LISTED, &listed);
  event(LIVE_STARTED);
  setIcon(kept, "ship.png");
  event(PLATFORMS_LISTED, &listed);
  EXPECT_EQ(sent(kept), (Values{"tank", "ship"}));
  EXPECT_EQ(console.str().find("refused"), std::string::npos) << console.str();
  // The stream is local to this test while the host lives on until TearDown, so it has to be
  // detached first.
  host_->setConsole(nullptr);
}

TEST_F(KindtaggerTest, ListedPlatformsAreTaggedAgainWhenTracked)
{
  mode(ClockMode::Simulation);
  const std::uint64_t tracked = platform("Tracked", "old.png");
  start();
  const std::uint64_t untracked = platform("Untracked", "new.png");
  setIcon(tracked, "renewed.png");
  // Covers three kinds of id: one created after start-up without an added event, one tracked with
  // a new icon, and one that belongs to no platform.
  std::set<std::uint64_t> listed = {untracked, tracked, 999};
  event(PLATFORMS_LISTED, &listed);
  EXPECT_EQ(sent(tracked), (Values{"old", "renewed"}));
  EXPECT_EQ(sent(untracked), Values{});
}

TEST_F(KindtaggerTest, AfterTheScenarioOrLiveModeEndsEveryValueIsSentAgain)
{
  for (Event end : {SCENARIO_DELETED, LIVE_ENDED})
  {
    SCOPED_TRACE(end);
    SetUp();
    mode(ClockMode::FreeWheel);
    const std::uint64_t a = platform("A", "a.png");
    start();
    EXPECT_EQ(sent(a), Values{"a"});
    event(end);
    // Not live: events 5 and 17 are passed over.
    const std::uint64_t b = platform("B", "b.png");
    event(PLATFORM_ADDED, b);
    std::set<std::uint64_t> listed = {a, b};
    event(PLATFORMS_LISTED, &listed);
    EXPECT_EQ(sent(a), Values{"a"});
    EXPECT_EQ(sent(b), Values{});

    // Platform a gets its unchanged name a second time because the end cleared the manager; b,
    // passed over before, is found now in the scenario's list.
    event(LIVE_STARTED);
    EXPECT_EQ(sent(a), (Values{"a", "a"}));
    EXPECT_EQ(sent(b), Values{"b"});
    stop();
  }
}

TEST_F(KindtaggerTest, InStepAndRealTimeNothingIsSentUntilLiveModeStarts)
{
  for (ClockMode m : {ClockMode::Step, ClockMode::RealTime})
  {
    SCOPED_TRACE(korvStandin::clockModeName(m));
    SetUp();
    mode(m);
    const std::uint64_t a = platform("A", "a.png");
    start();
    const std::uint64_t b = platform("B", "b.png");
    event(PLATFORM_ADDED, b);
    std::set<std::uint64_t> listed = {a, b};
    event(PLATFORMS_LISTED, &listed);
    // Passed over as well while not live. The platform is still in the scenario, so the live start
    // below tags it.
    event(ENTITY_REMOVED, a);
    EXPECT_EQ(sent(a), Values{});
    EXPECT_EQ(sent(b), Values{});

    event(LIVE_STARTED);
    EXPECT_EQ(sent(a), Values{"a"});
    EXPECT_EQ(sent(b), Values{"b"});
    stop();
  }
}

TEST_F(KindtaggerTest, AScenarioNotInitialisedIsNotLive)
{
  // Undoes the initialisation made in SetUp; free-wheel mode alone is then not enough to make the
  // plug-in live.
  scenario().clear();
  mode(ClockMode::FreeWheel);
  start();
  const std::uint64_t a = platform("A", "a.png");
  event(PLATFORM_ADDED, a);
  EXPECT_EQ(sent(a), Values{});
}

TEST_F(KindtaggerTest, NullDataAndEventsAfterCloseAreIgnored)
{
  mode(ClockMode::FreeWheel);
  const std::uint64_t a = platform("A", "a.png");
  start();
  for (Event e : {ENTITY_REMOVED, PLATFORM_ADDED, PLATFORMS_LISTED})
    event(e, nullptr);
  // A number the plug-in does not follow.
  event(99);
  EXPECT_EQ(sent(a), Values{"a"});

  // After Close the manager is gone: nothing is tracked or sent any more.
  plugin_->close();
  // Reaches the plug-in with no manager left; its check at the top of listenToEvents keeps
  // clearAll from being called through a null pointer.
  event(SCENARIO_DELETED);
  event(LIVE_STARTED);
  event(PLATFORM_ADDED, a);
  EXPECT_EQ(sent(a), Values{"a"});
}
}
