// The DIS plug-in class in the stand-in host: start-up (handler, menu item, actions,
// hot key, command line), connections started and stopped from the actions and the
// host's messages, the live-scenario checks, the timeout chain, failed ticks and close.
// The engine's reception thread runs (also under ThreadSanitizer).
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/PIActions.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/kestrix/DISDialog.h"
#include "plugins/kestrix/tests/PluginTest.h"
#include "standin/host/common_view/Accelerators.h"

namespace
{
using kestrixTest::PluginFixture;
using kestrixTest::registry;
using korvStandin::WidgetKind;

// The tests of this class call start() themselves, so they can first arrange the network switch,
// the registry or a competing hot key and then choose the command-line options.
class PluginStart : public PluginFixture
{
};

// A functor of another plug-in's action.
class NoAction : public FunctorTwoParams__
{
public:
  // Both entry points return 1 and touch nothing. The object only gives createAction a functor to
  // register, since the test asks who holds the key and does not run the action.
  int operator()(PIObject*, void*) override { return 1; }
  int Call(PIObject*, void*) override { return 1; }
};

TEST_F(PluginStart, RegistersTheCommandLineHandlerMenuItemActionsAndHotKey)
{
  ASSERT_EQ(0, start());
  const auto& entries = commandLine_.entries();
  // The checks below go by index, so this assertion has to stop the test when fewer entries are
  // there. It also pins the order in which the three options are registered.
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("autoStart", entries[0].name);
  EXPECT_FALSE(entries[0].takesValue);
  EXPECT_EQ("Automatically connect DIS Plug-in on start-up", entries[0].description);
  EXPECT_EQ("configFile", entries[1].name);
  EXPECT_TRUE(entries[1].takesValue);
  EXPECT_EQ("Loads DIS configuration file on start-up", entries[1].description);
  EXPECT_EQ("modelFile", entries[2].name);
  EXPECT_EQ("Loads DIS entity type model mapping file on start-up", entries[2].description);

  ASSERT_EQ(1u, view().handlers().networkHandlers().size());
  EXPECT_EQ("DIS", view().handlers().networkHandlers()[0].name);
  // The label carries its key text after the tab. It is the same "[" that is parsed below and
  // looked up among the hot keys.
  EXPECT_NE(nullptr, driver_->find(nullptr, WidgetKind::MenuItem, "DIS...\t["));
  for (const char* action : {"Show DIS", "Start DIS", "Stop DIS"})
  {
    ASSERT_TRUE(view().actions().exists(action)) << action;
    EXPECT_EQ("DIS", view().actions().find(action)->group);
  }
  // The key is checked in both directions: from the action to its first key slot, and from the key
  // back to the action.
  const unsigned int key = korvStandin::parseAcceleratorText("[");
  EXPECT_EQ(key, view().actions().hotKey("Show DIS", 0));
  EXPECT_EQ("Show DIS", view().actions().actionForKey(key));

  ASSERT_NE(nullptr, dialog());
  // Start-up builds the dialog but leaves it hidden. There is neither an engine nor a timeout
  // until a connection is started.
  EXPECT_TRUE(widget(dialog()).hidden);
  EXPECT_EQ(nullptr, engine());
  EXPECT_EQ(0u, pendingTimeouts());
  EXPECT_EQ(port_, prefs().port) << "the registry is read at start-up";
}

TEST_F(PluginStart, TheHotKeyStaysWithTheActionThatHasIt)
{
  // Another plug-in took "[" first.
  int other = 0;
  // The address of a local serves as the identity of the other plug-in while the two PICommon
  // calls register under it. Only a distinct address is needed; the value is not read.
  g_This = &other;
  NoAction otherAction;
  ASSERT_EQ(0, PICommon::createAction("Other", "Other action", &otherAction));
  ASSERT_EQ(0, PICommon::initializeHotKey("Other action", PICommon::parseAccelerator("[")));
  // This has to come after the foreign registrations and before start(), so that the DIS plug-in
  // does not register under the other identity.
  bind();
  ASSERT_EQ(0, start());
  const unsigned int key = korvStandin::parseAcceleratorText("[");
  EXPECT_EQ("Other action", view().actions().actionForKey(key));
  // A key of 0 means that the action has none. Start-up still succeeds when the wanted key is
  // taken, and the earlier owner keeps it.
  EXPECT_EQ(0u, view().actions().hotKey("Show DIS", 0));
  stop();
  // The same address as in g_This names what is to be dropped. The registered action refers to
  // locals of this test, so it goes before they do.
  host().forgetPlugin(&other);
}

TEST_F(PluginStart, WithoutNetworkingThePluginStaysInert)
{
  // The switch is turned off before start(), which reads it. autoStart is passed as well, to show
  // that even a requested connection is not made.
  core().server().setNetworkEnabled(false);
  ASSERT_EQ(0, start({{"autoStart", ""}}));
  EXPECT_EQ(nullptr, loader_->prefs());
  EXPECT_TRUE(view().handlers().networkHandlers().empty());
  EXPECT_EQ(nullptr, driver_->find(nullptr, WidgetKind::MenuItem, "DIS...\t["));
  EXPECT_FALSE(view().actions().exists("Show DIS"));
  EXPECT_EQ(nullptr, dialog());
  const auto& notes = core().notifications().notifications();
  // back() on an empty vector is undefined, so the test must end here if nothing was reported.
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ("Skipping DIS Plug-in initialization since networking is not enabled.\n", notes.back().text);
  EXPECT_EQ(5, notes.back().severity);
  EXPECT_EQ("DIS Plug-in", notes.back().channel);
  // Every message does nothing.
  loader_->openLocation("127.0.0.1", port_, PIData::PINetworkProtocol_t(2));
  loader_->findNetworkLocation("", 0, PIData::PINetworkProtocol_t(2));
  EXPECT_EQ(0, loader_->Callback());
  loader_->closeLocation();
  EXPECT_EQ(0u, pendingTimeouts());
  EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(PluginStart, TheConfigurationFileIsReadBeforeTheModelFileAndBothAfterTheRegistry)
{
  kestrixTest::TempDir dir;
  // Two values go into the registry and the file names one of them. The classification therefore
  // ends as FROM FILE, while the weapon persistence of 30 survives from the registry.
  registry(host()).setValue("DIS_Classification", "FROM REGISTRY");
  registry(host()).setValue("DIS_WeaponPersistence", "30");
  const std::string fileModels = dir.write("file.dis", "DIS 1.2.225.1.1.3.0 from-config\n");
  const std::string lineModels = dir.write("line.dis", "DIS 1.2.225.1.1.3.0 from-command-line\n");
  const std::string cfg =
      dir.write("site.cfg", "DIS_Classification FROM FILE\nDIS_ModelFile " + fileModels + "\n");
  // Both model files map the same entity type. The one named in the configuration is loaded first,
  // then the one from the command line, so the latter's model and file name remain.
  ASSERT_EQ(0, start({{"configFile", cfg}, {"modelFile", lineModels}}));
  EXPECT_EQ("FROM FILE", prefs().classification);
  EXPECT_EQ(30u, prefs().weaponPersistence);
  EXPECT_EQ(lineModels, prefs().modelFile);
  // The key holds the seven numbers of 1.2.225.1.1.3.0 in their order, behind the letters K, D, C,
  // C, S, S and E.
  EXPECT_EQ("from-command-line", prefs().entityModels.at("K:1D:2C:225C:1S:1S:3E:0"));
  EXPECT_EQ(cfg, registry(host()).value("DIS_ConfigurationFile"));
}

TEST_F(PluginStart, AutoStartConnectsWithThePreferences)
{
  ASSERT_EQ(0, start({{"autoStart", ""}}));
  ASSERT_NE(nullptr, engine());
  ASSERT_NE(nullptr, engine()->parser().socket());
  // Comparing the whole vector also proves that the start created a single timeout.
  EXPECT_EQ(std::vector<int>{200}, timeoutCreations()) << "1000 / 5 Hz";
  // The status text is shown and then cleared, which is why the history ends with an empty entry.
  EXPECT_EQ((std::vector<std::string>{"Connecting to DIS Feed...", ""}), core().statusLine().history());
  sendAndTick({liveTest::viper(100.0)});
  EXPECT_NE(0u, platformNamed("VIPER11"));
  EXPECT_EQ(1u, pendingTimeouts()) << "each tick arms the next";
  EXPECT_EQ("127.0.0.1", registry(host()).value("DIS_Ip")) << "saved after the start";
}

// The timer period is 1000 / the rate, with a rate of at least 1.
TEST_F(PluginStart, TheTimerPeriodFollowsTheRate)
{
  // A rate of 0 counts as 1 and gives 1000. The division is an integer one, so 1000 / 30 gives 33.
  const std::vector<std::pair<std::uint32_t, int>> rates = {{0, 1000}, {1, 1000}, {5, 200}, {30, 33}, {100, 10}};
  ASSERT_EQ(0, start());
  for (const auto& [rate, period] : rates)
  {
    // The rate is set directly in the preferences. A configuration line would already have raised
    // 0 to 1, and the lower bound at the start would not be exercised.
    prefs().threadTimer = rate;
    // The check after the start expects exactly one creation, so those of the previous rate must
    // be gone. The previous connection is still running here and is replaced by the new start.
    host().journal().clear();
    ASSERT_TRUE(view().actions().execute("Start DIS") == 0);
    ASSERT_NE(nullptr, engine()) << messageBoxes().size();
    EXPECT_EQ(std::vector<int>{period}, timeoutCreations()) << "rate " << rate;
    tick();
    EXPECT_EQ(period, timeoutCreations().back()) << "re-armed, rate " << rate;
  }
}

// A tick that leaves entity states waiting (a burst) is followed by one at the host's
// next pass, not a period later; once they are handled the period comes back.
TEST_F(PluginStart, WorkLeftForAnotherTickComesAtOnce)
{
  ASSERT_EQ(0, start({{"autoStart", ""}}));
  ASSERT_NE(nullptr, engine());
  // Even a budget of zero lets a tick handle some states, so the backlog shrinks and the loop
  // below can end.
  engine()->setStatesBudget(std::chrono::steady_clock::duration::zero());  // a few dozen a tick
  sendAndTick(liveTest::markedStates(0, 300, false));
  ASSERT_TRUE(engine()->workWaiting());
  EXPECT_EQ(0, timeoutCreations().back()) << "the rest at the next pass";
  // The count begins at 1 because sendAndTick has ticked once already. The limit of 100 keeps an
  // engine that makes no progress from hanging the test.
  int ticks = 1;
  for (; engine()->workWaiting() && ticks < 100; ++ticks)
    tick();
  EXPECT_GT(ticks, 2);
  // The 300 states are numbered from 0, so E299 is the last one and its platform shows that the
  // burst was worked off to the end.
  EXPECT_NE(0u, platformNamed("E299"));
  tick();
  EXPECT_EQ(200, timeoutCreations().back()) << "nothing waits: the period again";
}

// These tests begin with a plug-in that is started but not connected. Preferences set in a test
// still count, because they are read when the connection is opened.
class PluginConnection : public PluginFixture
{
protected:
  void SetUp() override
  {
    PluginFixture::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a plug-in
    // that did not start.
    ASSERT_EQ(0, start());
  }

  // The host plays a scenario of its own in this clock mode (none for -1).
  void hostScenario(int mode)
  {
    if (mode < 0)
      return;
    // The scenario comes first, as the year and the clock mode are set on it. The year 2019 is
    // what the append cases later expect to find in the preferences.
    PIData::initializeScenario("host", 1, PIData::PINetworkProtocol_t(2), true);
    PIData::setReferenceYear(2019);
    PIData::clockSetMode(static_cast<PIData::PIClockMode_t>(mode), 10.0);
  }
};

// One row of the decision table: the state of the host, the append preference and the title of the
// message box that is expected.
struct LiveCase
{
  int hostClockMode;  // -1: no scenario
  bool append;
  const char* box;    // "" when the connection starts
};

class LiveScenarioCheck : public PluginConnection, public ::testing::WithParamInterface<LiveCase>
{
};

TEST_P(LiveScenarioCheck, DecidesWhetherAConnectionStarts)
{
  const LiveCase& c = GetParam();
  hostScenario(c.hostClockMode);
  prefs().appendScenario = c.append;
  // The arguments are deliberately useless. The connection takes its address and port from the
  // preferences, so it starts all the same.
  loader_->openLocation("ignored", 1, PIData::PINetworkProtocol_t(0));
  const std::string box = c.box;
  if (box.empty())
  {
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_NE(nullptr, engine());
    EXPECT_EQ(1u, pendingTimeouts());
    if (c.append)
    {
      EXPECT_EQ(2019, prefs().referenceYear) << "the host's reference year";
    }
    return;
  }
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ(box, messageBoxes()[0].first);
  if (box == "Live scenario detected")
    EXPECT_EQ("Unable to start DIS plug-in, either stop current scenario or attempt to append", messageBoxes()[0].second);
  else
    EXPECT_EQ("A live scenario does not exist to which to append.", messageBoxes()[0].second);
  EXPECT_EQ(nullptr, engine());
  EXPECT_EQ(0u, pendingTimeouts());
}

// Clock modes 2 and 3 count as live; 0, 1 and no scenario do not. Without append a live scenario
// refuses the connection, and with append it is the only state that allows one, so the two halves
// of the table are opposites.
INSTANTIATE_TEST_SUITE_P(Table, LiveScenarioCheck,
                         ::testing::Values(LiveCase{-1, false, ""}, LiveCase{0, false, ""}, LiveCase{1, false, ""},
                                           LiveCase{2, false, "Live scenario detected"},
                                           LiveCase{3, false, "Live scenario detected"}, LiveCase{2, true, ""},
                                           LiveCase{3, true, ""}, LiveCase{-1, true, "Unable to append DIS data"},
                                           LiveCase{0, true, "Unable to append DIS data"},
                                           LiveCase{1, true, "Unable to append DIS data"}));

TEST_F(PluginConnection, TwoStartsLeaveOneTimeoutChainEvenOnTheirOwnLiveScenario)
{
  ASSERT_EQ(0, view().actions().execute("Start DIS"));
  sendAndTick({liveTest::viper(100.0)});
  ASSERT_EQ(PIData::PI_CLOCKMODE_FREEWHEEL, PIData::clockGetMode()) << "the connection's live scenario";

  // The host is now in a live mode, which refuses a connection without append when the scenario is
  // somebody else's. The restart passes because the running connection made this one.
  ASSERT_EQ(0, view().actions().execute("Start DIS"));
  EXPECT_TRUE(messageBoxes().empty()) << "its own live scenario does not refuse the restart";
  ASSERT_NE(nullptr, engine());
  EXPECT_EQ(0u, engine()->totalPlatforms()) << "a new connection";
  EXPECT_EQ(1u, pendingTimeouts()) << "the first connection's timeout went with it";
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  EXPECT_EQ(1u, pendingTimeouts());
  sendAndTick({liveTest::viper(101.0, 1113195.9)});
  EXPECT_EQ(1u, pendingTimeouts());
  EXPECT_NE(0u, platformNamed("VIPER11"));
}

TEST_F(PluginConnection, AStopWithoutAppendLeavesARecordedScenario)
{
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  sendAndTick({liveTest::viper(100.0)});
  // The second state comes ten seconds after the first. That gives the recorded scenario the span
  // of 10 that is checked after the stop.
  sendAndTick({liveTest::viper(110.0, 1113195.9)});
  ASSERT_EQ(0, view().actions().execute("Stop DIS"));
  EXPECT_EQ(nullptr, engine());
  EXPECT_EQ(0u, pendingTimeouts());
  const auto& clock = scenario().clock();
  EXPECT_EQ(korvStandin::ClockMode::Step, clock.mode());
  EXPECT_FALSE(clock.playing());
  EXPECT_LT(clock.begin(), clock.end()) << "begin and end fit the data";
  EXPECT_NEAR(10.0, clock.end() - clock.begin(), 1e-6);
  EXPECT_EQ(std::to_string(port_), registry(host()).value("DIS_Port")) << "saved";
  // A second stop does nothing.
  loader_->closeLocation();
  EXPECT_EQ(korvStandin::ClockMode::Step, clock.mode());
}

TEST_F(PluginConnection, AStopWithAppendLeavesTheHostClockAlone)
{
  hostScenario(PIData::PI_CLOCKMODE_SIMULATION);
  prefs().appendScenario = true;
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  ASSERT_NE(nullptr, engine());
  sendAndTick({liveTest::viper(100.0)});
  // Starting and ticking may have asked for the clock, so the journal is emptied here and the
  // check below sees the requests of the stop alone.
  host().journal().clear();
  loader_->closeLocation();
  EXPECT_EQ(nullptr, engine());
  EXPECT_EQ(korvStandin::ClockMode::Simulation, scenario().clock().mode());
  EXPECT_TRUE(host().journal().withId(246).empty()) << "no clock request";
}

TEST_F(PluginConnection, AFailedTickShowsTheEnginesTextAndEndsTheConnection)
{
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  sendAndTick({liveTest::viper(100.0)});
  // The host fails while the platform is renamed.
  host().serve(249, korvStandin::RecordKind::DataStruct,
               [](korvStandin::ServiceRequest&) -> void* { throw std::runtime_error("header store failed"); }, "test");
  testing::internal::CaptureStderr();
  sendAndTick({liveTest::viper(101.0, 1113194.9, "VIPER12")});
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ("ERROR occurred: ", messageBoxes()[0].first);
  EXPECT_EQ("Entity state engine: 1 record failed", messageBoxes()[0].second);
  EXPECT_EQ(nullptr, engine());
  EXPECT_EQ(0u, pendingTimeouts()) << "no new timeout";
  // A failed tick drops the engine without the clock change of a normal stop, which would have
  // left the mode at Step.
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, scenario().clock().mode()) << "the clock keeps running";
  loader_->closeLocation();
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, scenario().clock().mode()) << "no connection to stop";
}

TEST_F(PluginConnection, ARefusedConnectionShowsWhy)
{
  // The port is set after start-up, directly in the preferences. The error is reported in a box,
  // and no engine or timeout stays behind.
  prefs().port = 1024;
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ("ERROR Connecting to DIS: ", messageBoxes()[0].first);
  EXPECT_EQ("Invalid DIS port was specified", messageBoxes()[0].second);
  EXPECT_EQ(nullptr, engine());
  EXPECT_EQ(0u, pendingTimeouts());
}

TEST_F(PluginConnection, TheFlushEventReachesTheRunningEngine)
{
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  sendAndTick({liveTest::viper(100.0)});
  const unsigned long viper = platformNamed("VIPER11");
  const std::size_t before = kestrixTest::HostView(host()).categoryPoints(viper).size();
  // The event takes a pointer to a non-const id, hence the copy of the const one.
  unsigned long id = viper;
  loader_->listenToEvents(static_cast<PIApplicationEvents_t>(13), &id);
  loader_->listenToEvents(static_cast<PIApplicationEvents_t>(12), nullptr);
  sendAndTick({liveTest::viper(101.0, 1113195.9)});
  // The new state accounts for one further point. Only a count above before + 1 shows that earlier
  // data was sent again.
  EXPECT_LT(before + 1, kestrixTest::HostView(host()).categoryPoints(viper).size()) << "its data sent again";
}

TEST_F(PluginConnection, CloseEndsTheConnectionAndFreesEverything)
{
  loader_->openLocation("", 0, PIData::PINetworkProtocol_t(0));
  sendAndTick({liveTest::viper(100.0)});
  // The value is changed after the connection was opened, so finding it in the registry proves
  // that closing saves the preferences again.
  prefs().classification = "AT CLOSE";
  stop();
  EXPECT_EQ(0u, pendingTimeouts());
  EXPECT_EQ("AT CLOSE", registry(host()).value("DIS_Classification"));
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, scenario().clock().mode()) << "the clock is not changed";
}
}
