// The plug-in engine over a real loop-back connection, with its reception thread,
// against the stand-in host and with the system clock replaced: connecting, the
// scenario set up by the first Entity State, records held until then, the
// publisher's status, appending, rule files, silent objects, flushes and failed
// ticks. Run under ThreadSanitizer too.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/EngineTest.h"
#include "plugins/kestrix/tests/LiveTest.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/host/display/DisplayFamily.h"

namespace
{
using DISPlugin::DISPluginEngine;

// 10:00:02 UTC on 5 April 2024; the anchor hour starts 2 s earlier.
constexpr double kClock = 1712311202.0;
constexpr double kHour = 1712311200.0;
// The start of 2024, seconds since 1970.
constexpr double kYear2024 = 1704067200.0;

class LiveEngine : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    prefs_.port = receptionTest::freePort();
    prefs_.referenceYear = 2024;
    engine_ = std::make_unique<DISPluginEngine>(prefs_);
  }
  void TearDown() override
  {
    engine_.reset();
    HostFixture::TearDown();
  }
  // Sends the datagrams and waits until the reception side has decoded them all.
  void send(const std::vector<disTest::Bytes>& datagrams)
  {
    const std::uint64_t before = engine_->parser().counts().records;
    for (const disTest::Bytes& d : datagrams)
      ASSERT_TRUE(sender_.send(d, prefs_.port));
    ASSERT_TRUE(liveTest::waitFor([&] { return engine_->parser().counts().records >= before + datagrams.size(); }))
        << "sent " << datagrams.size() << ", decoded " << engine_->parser().counts().records - before;
  }
  // In turns of a few dozen records: 300 new entities (E100..E399), then VIPER11 and its
  // target, then the emission, the shot and the detonation that name them; one turn run.
  void sendStatesBeforeWhatNamesThem()
  {
    engine_->setStatesBudget(std::chrono::steady_clock::duration::zero());
    ASSERT_EQ(0, engine_->connectToDIS());
    send(liveTest::markedStates(100, 400));
    // The emitter and its target last, then what names them.
    send({liveTest::viper(100.0), liveTest::bandit(100.0)});
    send({liveTest::radar(100.0), liveTest::shot(100.0), liveTest::blast(100.5)});
    ASSERT_EQ(0, engine_->idle());
  }
  kestrixTest::HostView view() { return kestrixTest::HostView(host()); }
  korvStandin::CommonCoreFamily& core() { return *host().family<korvStandin::CommonCoreFamily>(); }
  unsigned long platformNamed(const std::string& name)
  {
    return view().scenario().findByName(korvStandin::EntityKind::Platform, name);
  }
  std::size_t statusCalls(int operation)
  {
    std::size_t n = 0;
    for (const auto& e : host().journal().withId(309))
      n += !e.sent.ints.empty() && e.sent.ints[0] == operation ? 1 : 0;
    return n;
  }

  kestrixTest::FixedClock clock_{kClock};
  DISPlugin::DISPrefs prefs_;
  std::unique_ptr<DISPluginEngine> engine_;
  receptionTest::Sender sender_;
};

TEST_F(LiveEngine, APortUpTo1024IsRefused)
{
  prefs_.port = 1024;
  EXPECT_EQ(1, engine_->connectToDIS());
  EXPECT_EQ("Invalid DIS port was specified", engine_->errorText());
  EXPECT_FALSE(engine_->parser().isActive());
  EXPECT_TRUE(core().statusLine().history().empty()) << "refused before anything else happens";
  prefs_.port = 1025;
  DISPluginEngine other(prefs_);
  other.connectToDIS();
  EXPECT_NE("Invalid DIS port was specified", other.errorText()) << "1025 passes the check";
}

TEST_F(LiveEngine, ABadAddressIsRefusedWithoutTouchingTheRunningConnection)
{
  ASSERT_EQ(0, engine_->connectToDIS());
  for (const char* address : {"", "10.1.1.300", "0.0.0.0", "feed.example"})
  {
    prefs_.ipAddress = address;
    EXPECT_EQ(1, engine_->connectToDIS()) << address;
    EXPECT_EQ("Invalid DIS IP address was specified", engine_->errorText());
    EXPECT_TRUE(engine_->parser().isActive()) << "still receiving";
  }
}

TEST_F(LiveEngine, ConnectingShowsItsStatusTextsAndStartsTheThread)
{
  prefs_.debugOutput = true;
  ASSERT_EQ(0, engine_->connectToDIS());
  EXPECT_EQ((std::vector<std::string>{"Connecting to DIS Feed...", ""}), core().statusLine().history());
  EXPECT_TRUE(engine_->parser().isActive());
  const std::vector<std::string> notices = kestrixTest::notices(host(), 4);
  ASSERT_EQ(2u, notices.size());
  EXPECT_EQ("Starting the DIS thread\n", notices[0]);
  EXPECT_EQ("Started the DIS thread on 127.0.0.1:" + std::to_string(prefs_.port) + "\n", notices[1]);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, engine_->disconnect());
  // A step waits 0.1 s at most: the thread joins at once (the bound leaves room for a
  // loaded machine).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the thread joins at once";
  EXPECT_EQ("Stopped the DIS thread\n", kestrixTest::notices(host(), 4).back());
  EXPECT_EQ(0, engine_->idle()) << "nothing happens while not connected";
}

// The processors a thread of this process may run on, as /proc lists them ("5-6").
std::string processorsOf(const std::string& task)
{
  std::ifstream status("/proc/self/task/" + task + "/status");
  std::string line;
  while (std::getline(status, line))
  {
    if (line.rfind("Cpus_allowed_list:", 0) == 0)
      return line.substr(line.find_first_not_of(" \t", 18));
  }
  return "";
}

std::set<std::string> tasks()
{
  std::set<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(entry.path().filename().string());
  return ids;
}

TEST_F(LiveEngine, TheReceptionThreadStaysOnTheProcessorsOfTheThreadThatConnects)
{
  // A host confined to some processors (taskset, a CPU set) keeps its reception
  // there: the thread library would let a new thread run anywhere.
  cpu_set_t allowed;
  ASSERT_EQ(0, ::pthread_getaffinity_np(::pthread_self(), sizeof allowed, &allowed));
  if (CPU_COUNT(&allowed) < 2)
    GTEST_SKIP() << "this process may run on one processor only";
  int first = 0;
  while (!CPU_ISSET(first, &allowed))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(0, ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one));
  const std::set<std::string> before = tasks();
  const int connected = engine_->connectToDIS();
  ::pthread_setaffinity_np(::pthread_self(), sizeof allowed, &allowed);
  ASSERT_EQ(0, connected);
  std::string thread;
  for (const std::string& task : tasks())
  {
    if (before.count(task) == 0)
      thread = task;
  }
  ASSERT_FALSE(thread.empty()) << "no new thread";
  const std::string expected = std::to_string(first);
  EXPECT_TRUE(liveTest::waitFor([&] { return processorsOf(thread) == expected; }))
      << "the reception thread may run on " << processorsOf(thread) << ", not only on " << expected;
  // It receives there all the same.
  send({liveTest::viper(100.0)});
  EXPECT_EQ(0, engine_->disconnect());
}

TEST_F(LiveEngine, TheFirstEntityStateSetsUpANewLiveScenario)
{
  prefs_.classification = "SECRET";
  prefs_.classificationColor = 0xFF000080u;
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_TRUE(engine_->scenarioReady());
  const korvStandin::Scenario& s = view().scenario();
  EXPECT_TRUE(s.initialized());
  EXPECT_TRUE(s.source().live);
  EXPECT_EQ("127.0.0.1", s.source().filenameOrServer);
  EXPECT_EQ(prefs_.port, s.source().port);
  EXPECT_EQ(0, s.source().protocol);
  EXPECT_EQ("DIS plug-in data", s.description());
  EXPECT_EQ("SECRET", s.classification());
  EXPECT_EQ(0xFF000080u, s.classificationColor());
  EXPECT_NEAR(33.026669 * 3.14159265358979323846 / 180.0, s.origin().latitude, 1e-12);
  EXPECT_NEAR(-118.578636 * 3.14159265358979323846 / 180.0, s.origin().longitude, 1e-12);
  EXPECT_EQ(2024, s.referenceYear());
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, s.clock().mode());
  EXPECT_EQ(2, core().server().status());
  // The scenario time: the anchor hour plus the stamp, from the start of 2024.
  const unsigned long viper = platformNamed("VIPER11");
  ASSERT_NE(0u, viper);
  const auto& points = view().entity(viper)->as<korvStandin::PlatformData>()->points.points();
  ASSERT_EQ(1u, points.size());
  EXPECT_NEAR(kHour + 100.0 - kYear2024, points[0].time, 1e-5);
  EXPECT_EQ("f-22a_raptor", view().platformHeader(viper).iconName);
  // Later records join it; the scenario is set up once.
  send({liveTest::viper(101.0), liveTest::viper(102.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(3u, view().pointCount(viper));
  EXPECT_EQ(1u, host().journal().withId(251).size()) << "deleted once";
}

TEST_F(LiveEngine, EmissionsAndEngagementsWaitForTheFirstEntityState)
{
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::radar(100.0), liveTest::shot(100.0), liveTest::blast(100.5)});
  host().journal().clear();
  ASSERT_EQ(0, engine_->idle());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_FALSE(engine_->scenarioReady());
  EXPECT_EQ(0u, engine_->totalEmissions());
  EXPECT_EQ(0u, engine_->totalMessages());
  EXPECT_EQ(0u, host().journal().withId(309).size()) << "the server status is not touched";
  EXPECT_TRUE(view().platforms().empty());
  send({liveTest::viper(100.0), liveTest::bandit(100.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_TRUE(engine_->scenarioReady());
  EXPECT_EQ(1u, engine_->totalEmissions()) << "the waiting emission is handled at once";
  EXPECT_EQ(2u, engine_->totalMessages());
  EXPECT_EQ(1u, view().beams().size());
  EXPECT_EQ(3u, view().platforms().size()) << "two entities and a detonation";
}

// Many new entities at once are made platforms over several turns: an emission and an
// engagement that came with them wait until every state before them is handled, so the
// emitter's platform exists (else the emission found no platform and was lost).
TEST_F(LiveEngine, EmissionsAndEngagementsWaitWhileEntityStatesWaitForTheirTurn)
{
  ASSERT_NO_FATAL_FAILURE(sendStatesBeforeWhatNamesThem());
  ASSERT_TRUE(engine_->scenarioReady());
  ASSERT_EQ(0u, platformNamed("VIPER11")) << "the states were all handled in one turn: nothing is shown";
  EXPECT_EQ(0u, engine_->totalEmissions());
  EXPECT_EQ(0u, engine_->totalMessages());
  int turns = 1;
  for (; platformNamed("BANDIT1") == 0 && turns < 1000; ++turns)
    ASSERT_EQ(0, engine_->idle());
  EXPECT_GT(turns, 2);
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(1u, engine_->totalEmissions());
  EXPECT_EQ(2u, engine_->totalMessages());
  EXPECT_EQ(1u, view().beams().size()) << "the radar's beam on VIPER11";
}

// Past the most entity states that may wait for their turn, the oldest go back to the
// reception side unhandled, and only the others are handled, each once and in order,
// also when more arrive while some wait.
TEST_F(LiveEngine, PastTheMostWaitingStatesTheOldestGoBackUnhandled)
{
  constexpr std::size_t kMost = 100;
  engine_->setMaxWaitingStates(kMost);
  engine_->setStatesBudget(std::chrono::steady_clock::duration::zero());  // 64 a turn
  ASSERT_EQ(0, engine_->connectToDIS());
  const auto states = [](std::uint16_t from, std::uint16_t to) { return liveTest::markedStates(from, to); };
  const auto shown = [&](std::uint16_t k) { return platformNamed("E" + std::to_string(k)) != 0; };
  send(states(0, 300));
  ASSERT_EQ(0, engine_->idle());
  // 200 went back; of the 100 left, one turn's worth made platforms.
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(199));
  EXPECT_TRUE(shown(200));
  EXPECT_TRUE(shown(263));
  EXPECT_FALSE(shown(264));
  EXPECT_EQ(36u, engine_->waitingStates());
  // More come while those wait: after them, in their order.
  send(states(300, 330));
  ASSERT_EQ(0, engine_->idle());
  EXPECT_TRUE(shown(299));
  EXPECT_TRUE(shown(327));
  EXPECT_FALSE(shown(328));
  EXPECT_EQ(2u, engine_->waitingStates());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(0u, engine_->waitingStates());
  EXPECT_TRUE(shown(329));
  EXPECT_EQ(130u, view().platforms().size());
  EXPECT_EQ(130u, engine_->totalPlatforms()) << "a record was handled twice";
  // The records that went back are filled again by the reception side, as the others.
  send(states(0, 50));
  ASSERT_EQ(0, engine_->idle());
  EXPECT_TRUE(shown(0));
  EXPECT_TRUE(shown(49));
  EXPECT_EQ(180u, engine_->totalPlatforms());
}

// A disconnect drops what the connection left waiting for a later turn: the entity
// states, and the emissions and engagements held while they waited. None of it reaches
// the next connection, whose entities may carry the same ids.
TEST_F(LiveEngine, ADisconnectDropsWhatWaitsForALaterTurn)
{
  ASSERT_NO_FATAL_FAILURE(sendStatesBeforeWhatNamesThem());
  ASSERT_NE(0u, engine_->waitingStates());
  ASSERT_EQ(1u, engine_->container().emissions.size());
  ASSERT_EQ(2u, engine_->container().engagements.size());
  engine_->disconnect();
  EXPECT_EQ(0u, engine_->waitingStates());
  EXPECT_TRUE(engine_->container().emissions.empty());
  EXPECT_TRUE(engine_->container().engagements.empty());
  EXPECT_TRUE(engine_->container().entityZombies.empty());
  EXPECT_TRUE(engine_->container().emissionZombies.empty());

  // The next connection hears only the two platforms.
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(101.0), liveTest::bandit(101.0)});
  for (int turn = 0; turn < 5; ++turn)
    ASSERT_EQ(0, engine_->idle());
  EXPECT_NE(0u, platformNamed("VIPER11"));
  EXPECT_NE(0u, platformNamed("BANDIT1"));
  EXPECT_TRUE(view().beams().empty()) << "an emission of the last connection";
  EXPECT_EQ(0u, engine_->totalEmissions());
  EXPECT_EQ(0u, engine_->totalMessages()) << "an engagement of the last connection";
}

TEST_F(LiveEngine, RecordsHeldBeforeTheScenarioAreCapped)
{
  prefs_.debugOutput = true;
  ASSERT_EQ(0, engine_->connectToDIS());
  const std::size_t extra = 40;
  const std::size_t total = DISPlugin::kMaxHeldRecords + extra;
  std::vector<disTest::Bytes> batch;
  for (std::size_t n = 1; n <= total; ++n)
  {
    batch.push_back(liveTest::radar(100.0, static_cast<std::uint16_t>(n)));
    batch.push_back(liveTest::shot(100.0, static_cast<std::uint16_t>(n)));
    if (batch.size() == 100 || n == total)
    {
      send(batch);
      batch.clear();
    }
  }
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(DISPlugin::kMaxHeldRecords, engine_->container().emissions.size());
  EXPECT_EQ(DISPlugin::kMaxHeldRecords, engine_->container().engagements.size());
  EXPECT_EQ(2 * extra, engine_->droppedHeldRecords());
  // The oldest went first.
  EXPECT_EQ(extra + 1, engine_->container().emissions.front()->eventNumber);
  EXPECT_EQ(total, engine_->container().emissions.back()->eventNumber);
  EXPECT_EQ(DISPlugin::uniqueID(1, 5, extra + 1, 1), engine_->container().engagements.front()->eventId);
  EXPECT_EQ(std::vector<std::string>{"Dropped 80 DIS records held while waiting for entity states\n"},
            kestrixTest::notices(host(), 3));
  // A tick at the cap drops nothing more.
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2 * extra, engine_->droppedHeldRecords());
}

TEST_F(LiveEngine, ASilentPublisherShowsInTheServerStatus)
{
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0)});
  ASSERT_EQ(0, engine_->idle());
  ASSERT_EQ(2, core().server().status());
  host().journal().clear();
  clock_.advance(59.0);
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2, core().server().status());
  clock_.advance(2.0);
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(0, core().server().status()) << "61 s without data";
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(1u, statusCalls(0)) << "set once";
  send({liveTest::viper(161.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2, core().server().status());
  EXPECT_EQ(2u, statusCalls(0));
}

TEST_F(LiveEngine, AppendingJoinsTheLiveScenarioAndSetsOnlyTheLiveWindow)
{
  PIData::initializeScenario("recorded.asi", 0, PIData::PI_MULTICAST, true);
  PIData::setDescription("the host's own");
  PIData::setReferenceYear(2024);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_SIMULATION, 5.0);
  PIData::PIPlatformHeader header;
  header.name = "RESIDENT";
  PIData::createPlatform(&header, nullptr);
  prefs_.appendScenario = true;
  prefs_.debugOutput = true;
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ("the host's own", view().scenario().description());
  EXPECT_EQ(korvStandin::ClockMode::Simulation, view().scenario().clock().mode());
  EXPECT_NE(0u, platformNamed("RESIDENT"));
  EXPECT_NE(0u, platformNamed("VIPER11"));
  EXPECT_EQ(0u, host().journal().withId(251).size());
  const auto& options = host().family<korvStandin::DisplayFamily>()->settings().options();
  EXPECT_EQ((std::map<int, double>{{15, 86400.0}}), options);
  EXPECT_EQ("Appending DIS data to current KORVID Scenario, reference year is: 2024\n",
            kestrixTest::notices(host(), 4).back());
}

TEST_F(LiveEngine, ARuleFileThatFailsStillLeavesTheScenarioReady)
{
  prefs_.ruleFile = "/no/such/rules.rul";
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_TRUE(engine_->scenarioReady());
  EXPECT_EQ(std::vector<std::string>{"Failed to load rule file: /no/such/rules.rul\n"},
            kestrixTest::notices(host(), 3));
  send({liveTest::viper(101.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(1u, host().journal().withId(431).size()) << "not tried again on this connection";

  kestrixTest::TempDir dir;
  prefs_.ruleFile = dir.write("good.rul", "");
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(102.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2u, host().journal().withId(431).size()) << "a new connection loads it";
  EXPECT_EQ(1u, kestrixTest::notices(host(), 3).size());
}

TEST_F(LiveEngine, SilentObjectsGoBeamsBeforeTheirPlatforms)
{
  prefs_.platformTimeout = 5.0;
  prefs_.emissionTimeout = 5.0;
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0), liveTest::bandit(100.0), liveTest::radar(100.0)});
  ASSERT_EQ(0, engine_->idle());
  ASSERT_EQ(1u, view().beams().size());
  const unsigned long beam = view().beams()[0];
  // Both fall silent; the reception side lists them at its next cull.
  clock_.advance(6.0);
  ASSERT_TRUE(liveTest::waitFor([&] { return engine_->parser().lastEntityStateCull() >= kClock + 6.0; }));
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(nullptr, view().entity(beam));
  EXPECT_TRUE(view().platforms().empty());
  EXPECT_EQ(1u, engine_->zombieEmissions()) << "removed with its platform, which was still known then";
  EXPECT_EQ(2u, engine_->zombiePlatforms());
}

TEST_F(LiveEngine, TheFlushEventReachesAllThreeEngines)
{
  prefs_.debugOutput = true;
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0), liveTest::bandit(100.0), liveTest::radar(100.0), liveTest::blast(100.0)});
  ASSERT_EQ(0, engine_->idle());
  const unsigned long viper = platformNamed("VIPER11");
  const unsigned long beam = view().beams().at(0);
  const unsigned long marker = platformNamed("Det:17");
  ASSERT_NE(0u, marker);
  const std::size_t viperData = view().categoryPoints(viper).size();
  const std::size_t beamData = view().categoryPoints(beam).size();
  const std::size_t markerData = view().categoryPoints(marker).size();
  unsigned long id = beam;
  engine_->listenToEvents(static_cast<PIApplicationEvents_t>(12), &id);  // not a flush
  engine_->listenToEvents(static_cast<PIApplicationEvents_t>(13), &id);
  send({liveTest::viper(101.0), liveTest::radar(101.0), liveTest::blast(101.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(viperData, view().categoryPoints(viper).size());
  EXPECT_EQ(beamData + (beamData - 1), view().categoryPoints(beam).size()) << "the beam's data again";
  EXPECT_EQ(std::vector<std::string>{"Received flush " + std::to_string(beam) + "\n"},
            std::vector<std::string>{kestrixTest::notices(host(), 4).back()});
  engine_->listenToEvents(static_cast<PIApplicationEvents_t>(13), nullptr);
  send({liveTest::viper(102.0), liveTest::radar(102.0), liveTest::blast(102.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(viperData + (viperData - 1), view().categoryPoints(viper).size()) << "every entity's data again";
  EXPECT_EQ(beamData + 2 * (beamData - 1), view().categoryPoints(beam).size());
  EXPECT_LT(markerData + 1u, view().categoryPoints(marker).size());
  EXPECT_EQ("Received flush 0\n", kestrixTest::notices(host(), 4).back());
}

TEST_F(LiveEngine, ATickWhoseEnginesFailedNamesThem)
{
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0)});
  ASSERT_EQ(0, engine_->idle());
  // The host fails while the platform is renamed.
  host().serve(249, korvStandin::RecordKind::DataStruct,
               [](korvStandin::ServiceRequest&) -> void* { throw std::runtime_error("header store failed"); },
               "test");
  testing::internal::CaptureStderr();
  send({liveTest::viper(101.0, 1113194.9, "VIPER12"), liveTest::viper(102.0, 1113194.9, "VIPER13")});
  const int result = engine_->idle();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(2, result);
  EXPECT_EQ("Entity state engine: 2 records failed", engine_->errorText());
  EXPECT_NE(std::string::npos, errors.find("EXC caught in processPlatformData")) << errors;
}

// Reference year 0 follows the traffic: the scenario's year is the one the first time
// stamp falls in (the sender's clock), and times count from its start, whatever year the
// run is in.
TEST_F(LiveEngine, AReferenceYearOfZeroIsTheYearOfTheFirstTimeStamp)
{
  // 1 January 2026 and 2019, 00:00 UTC, seconds since 1970
  constexpr double kYear2026 = 1767225600.0;
  constexpr double kYear2019 = 1546300800.0;
  const struct
  {
    double clock;
    bool absolute;   // the stamps: else relative, counted from the offset time
    double offset;   // DIS_OffsetTime
    int year;
    double yearStart;
    double first;    // the first point's seconds since 1970
  } rows[] = {
      {kClock, true, 0.0, 2024, kYear2024, kHour + 100.0},
      {kYear2026 + 3 * 86400.0 + 2.0, true, 0.0, 2026, kYear2026, kYear2026 + 3 * 86400.0 + 100.0},
      // A recording of 2019 replayed now: its traffic's year, not the clock's
      {kClock, false, kYear2019 + 86400.0, 2019, kYear2019, kYear2019 + 86400.0 + 100.0},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.year);
    PIData::deleteScenario();
    clock_.set(row.clock);
    prefs_.referenceYear = 0;
    prefs_.offsetTime = row.offset;
    engine_ = std::make_unique<DISPluginEngine>(prefs_);
    ASSERT_EQ(0, engine_->connectToDIS());
    send({liveTest::viper(100.0, 1113194.9, "VIPER11", 4, row.absolute)});
    ASSERT_EQ(0, engine_->idle());
    EXPECT_EQ(row.year, view().scenario().referenceYear());
    const unsigned long viper = platformNamed("VIPER11");
    ASSERT_NE(0u, viper);
    const auto& points = view().entity(viper)->as<korvStandin::PlatformData>()->points.points();
    ASSERT_EQ(1u, points.size());
    EXPECT_NEAR(row.first - row.yearStart, points[0].time, 1e-5);
    EXPECT_EQ(0, prefs_.referenceYear) << "the setting stays: the next connection follows its own traffic";
    engine_.reset();
  }
}

TEST_F(LiveEngine, TimeOfArrivalGivesEveryRecordOfATickTheSameTime)
{
  prefs_.useTimeOfArrival = true;
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0), liveTest::viper(1500.0), liveTest::viper(3599.0)});
  ASSERT_EQ(0, engine_->idle());
  const auto& points = view().entity(platformNamed("VIPER11"))->as<korvStandin::PlatformData>()->points.points();
  ASSERT_EQ(3u, points.size());
  for (const auto& p : points)
    EXPECT_NEAR(kClock - kYear2024, p.time, 1e-5);
  clock_.advance(7.0);
  send({liveTest::viper(5.0)});
  ASSERT_EQ(0, engine_->idle());
  EXPECT_NEAR(kClock + 7.0 - kYear2024, points.back().time, 1e-5) << "the publisher's clock does not matter";
}

TEST_F(LiveEngine, ANeverConnectedEngineDisconnectsQuietly)
{
  EXPECT_EQ(0, engine_->disconnect());
  EXPECT_EQ(0, engine_->idle());
  EXPECT_EQ(0u, engine_->discoveredPlatforms());
}

// Ticks swap while the reception thread decodes; setters run on the main thread.
// When a burst is over, from the turns' work: each row's turns at their times (s), with
// the records and ids they took and whether work was left waiting, and what the engine
// may keep after each (0: nothing to give back yet).
TEST(BurstEnd, IsOverAfterTwoQuietSecondsOncePerBurst)
{
  struct Turn
  {
    double at;
    std::size_t taken;
    bool waiting;
    std::size_t keep;
  };
  struct Case
  {
    const char* what;
    std::vector<Turn> turns;
  };
  constexpr std::size_t kLeast = DISPlugin::BurstEnd::kLeastKept;
  const std::vector<Case> cases = {
      {"a burst, then two quiet seconds after the last turn with work waiting",
       {{0.0, 5000, false, 0}, {0.1, 5000, true, 0}, {0.2, 10, false, 0}, {2.0, 3, false, 0}, {2.1, 0, false, kLeast},
        {2.2, 0, false, 0}, {9.0, 4, false, 0}}},
      {"a steady stream is never over",
       {{0.0, 3000, false, 0}, {1.0, 3000, false, 0}, {2.5, 2900, false, 0}, {5.0, 3100, false, 0}}},
      {"a burst no larger than what is kept anyway leaves nothing to give back",
       {{0.0, kLeast, true, 0}, {0.1, kLeast, false, 0}, {5.0, 0, false, 0}}},
      {"the quiet turns' most, twice over, is kept",
       {{0.0, 40000, false, 0}, {0.2, 2000, false, 0}, {1.0, 3000, false, 0}, {2.2, 0, false, 6000}}},
      {"a turn with more than a quarter of the burst's most starts the wait again",
       {{0.0, 8000, false, 0}, {1.9, 2001, false, 0}, {2.1, 100, false, 0}, {3.8, 0, false, 0}, {3.9, 0, false, kLeast}}},
      {"a burst that comes back is given back once more",
       {{0.0, 8000, false, 0}, {2.0, 0, false, kLeast}, {3.0, 9000, true, 0}, {4.0, 0, false, 0}, {6.0, 0, false, kLeast}}},
      {"a clock that goes back starts the wait again",
       {{100.0, 8000, false, 0}, {50.0, 0, false, 0}, {51.0, 0, false, 0}, {52.0, 0, false, kLeast}}},
  };
  for (const Case& c : cases)
  {
    DISPlugin::BurstEnd end;
    for (std::size_t i = 0; i < c.turns.size(); ++i)
    {
      const Turn& t = c.turns[i];
      EXPECT_EQ(t.keep, end.turn(t.at, t.taken, t.waiting)) << c.what << ", turn " << i << " at " << t.at << " s";
    }
  }
}

// A burst of entity states leaves the reception side thousands of records to fill
// again; once it is over (two seconds without one) they go down to what a quiet stream
// needs, and a burst that comes back is handled whole all the same.
TEST_F(LiveEngine, TheSpareRecordsOfABurstGoOnceItIsOver)
{
  ASSERT_EQ(0, engine_->connectToDIS());
  const auto states = [](std::uint16_t from, std::uint16_t to) { return liveTest::markedStates(from, to, false); };
  const auto handleAll = [&] {
    for (int turns = 0; turns < 1000 && (turns < 3 || engine_->workWaiting()); ++turns)
      ASSERT_EQ(0, engine_->idle());
  };
  constexpr std::size_t kBurst = 2500;
  send(states(0, kBurst));
  handleAll();
  EXPECT_EQ(kBurst, view().platforms().size());
  const std::size_t afterBurst = engine_->parser().spareEntityStates();
  EXPECT_GE(afterBurst, kBurst / 2) << "the records used come back to be filled again";
  clock_.advance(1.5);
  ASSERT_EQ(0, engine_->idle());
  EXPECT_GE(engine_->parser().spareEntityStates(), afterBurst) << "not over yet";
  clock_.advance(1.0);
  for (int turns = 0; turns < 100 && engine_->parser().spareEntityStates() > DISPlugin::BurstEnd::kLeastKept; ++turns)
    ASSERT_EQ(0, engine_->idle());
  EXPECT_LE(engine_->parser().spareEntityStates(), DISPlugin::BurstEnd::kLeastKept);

  send(states(kBurst, 2 * kBurst));
  handleAll();
  EXPECT_EQ(2 * kBurst, view().platforms().size());
  EXPECT_EQ(2 * kBurst, engine_->totalPlatforms());
}

TEST_F(LiveEngine, TicksSwapWhileDatagramsArrive)
{
  prefs_.platformDataLimit = 0.0;
  ASSERT_EQ(0, engine_->connectToDIS());
  std::atomic<bool> sending{true};
  std::atomic<int> sent{0};
  std::thread sender([&] {
    receptionTest::Sender out;
    for (int n = 0; n < 2000; ++n)
    {
      if (out.send(liveTest::viper(100.0 + n * 0.01, 1113194.9 + n), prefs_.port))
        ++sent;
      if (n % 20 == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sending = false;
  });
  int ticks = 0;
  while (sending)
  {
    ASSERT_EQ(0, engine_->idle());
    engine_->setPlatformTimeout(900.0 + ticks);
    engine_->setEmissionTimeout(12.0);
    engine_->setExerciseIdFilter(0);
    engine_->setDebugFlag(ticks % 2 == 0);
    ++ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  sender.join();
  // What the kernel delivered is decoded before the last tick (a loaded machine may
  // drop datagrams from a full receive buffer: those never reach the parser).
  liveTest::waitFor([&] { return engine_->parser().counts().records >= static_cast<std::uint64_t>(sent); });
  ASSERT_EQ(0, engine_->idle());
  const std::uint64_t decoded = engine_->parser().counts().records;
  EXPECT_GT(decoded, 0u);
  EXPECT_EQ(decoded, view().pointCount(platformNamed("VIPER11"))) << "every record handed over across " << ticks
                                                                  << " ticks";
  const auto start = std::chrono::steady_clock::now();
  engine_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
}

namespace
{
TEST_F(LiveEngine, AScenarioOverLoopbackBecomesHostData)
{
  prefs_.entityModels["K:1D:2C:225C:1S:1S:3E:0"] = "f-16";
  prefs_.messageOverlay = true;
  ASSERT_EQ(0, engine_->connectToDIS());
  send({liveTest::viper(100.0), liveTest::bandit(100.0)});
  ASSERT_EQ(0, engine_->idle());
  send({liveTest::viper(101.0, 1113195.9), liveTest::radar(101.0), liveTest::shot(101.0), liveTest::blast(101.0)});
  ASSERT_EQ(0, engine_->idle());

  const unsigned long viper = platformNamed("VIPER11");
  ASSERT_NE(0u, viper);
  EXPECT_EQ("f-16", view().platformHeader(viper).iconName);
  const auto& points = view().entity(viper)->as<korvStandin::PlatformData>()->points.points();
  ASSERT_EQ(2u, points.size());
  for (const auto& p : points)
  {
    EXPECT_EQ(PIData::PI_COORDSYS_ECEF, p.frame.coordSystem);
    EXPECT_EQ(-4842942.2, p.position.y);
  }
  EXPECT_EQ(1113194.9, points[0].position.x);
  EXPECT_EQ(1113195.9, points[1].position.x);

  const std::vector<unsigned long> beams = view().beams();
  ASSERT_EQ(1u, beams.size());
  EXPECT_EQ("VIPER11 emitter 2 3", view().entity(beams[0])->as<korvStandin::BeamData>()->header.name);
  EXPECT_EQ(viper, view().entity(beams[0])->hostId());
  EXPECT_EQ("U", view().categories(beams[0])["Event Type"]);

  const long overlay = view().scenario().tables().find(0, "Overlay Messages");
  ASSERT_NE(0, overlay);
  EXPECT_EQ(1u, view().scenario().tables().table(overlay)->rows().size()) << "the shot and its detonation";
  EXPECT_EQ((std::vector<std::string>{"Connecting to DIS Feed...", ""}), core().statusLine().history());
}
}
