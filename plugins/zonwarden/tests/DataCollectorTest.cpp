// The platforms of the alert engine and their data collection, on the stand-in
// host: host events, redraw ticks and the points the host hands over through the
// pre-authorisation callbacks.

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/SystemTimeSource.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"
#include "core/NumberText.h"

namespace
{
using Lines = std::vector<std::string>;
using korvStandin::ClockMode;

// Feeds a live-mode data collector with host event codes, calls of processPendingPlatforms and
// points, and compares the lines and points its observers record. A creation event only queues an
// id; processPendingPlatforms makes the platform, while removal and flush events act at once.
// Points come through the host's pre-authorisation callback or straight into addDataPoint, and are
// geodetic by the time they reach the observers and lastPoint. A collector knows no platforms
// until addScenarioPlatforms or a processed creation event adds them, so one of these has to come
// before points that are to be heard.
enum Event
{
  SCENARIO_DELETED = 3,
  ENTITY_REMOVED = 4,
  ENTITY_CREATED = 5,
  DATA_FLUSHED = 13,
  SCENARIO_UNLOADED = 15
};

class DataCollectorTest : public zwTest::EngineTest
{
protected:
  // The base fixture goes first on the way up and last on the way down, because the collector has
  // callbacks registered with the host and takes them off when it is destroyed.
  void SetUp() override
  {
    EngineTest::SetUp();
    collector_ = std::make_unique<GeoAlerts::LiveModeDataCollector>(factory_);
    log_ = std::make_shared<zwTest::CollectorLog>();
    collector_->addDataPointObserver(log_);
  }
  void TearDown() override
  {
    collector_.reset();
    EngineTest::TearDown();
  }

  void event(int code, void* data = nullptr)
  {
    collector_->listenToEvents(static_cast<PIApplicationEvents_t>(code), data);
  }
  // Passes the address of the local copy, valid for this call only. A literal 0ul selects this
  // overload and so sends a pointer to zero, whereas nullptr selects the one above and sends no
  // data.
  void event(int code, unsigned long id) { event(code, &id); }

  GeoAlerts::PIPlatformFactory factory_;
  std::unique_ptr<GeoAlerts::LiveModeDataCollector> collector_;
  std::shared_ptr<zwTest::CollectorLog> log_;
};

TEST_F(DataCollectorTest, HostEventsReachTheObservers)
{
  // Steps run on a collector that already knows A and B.
  const struct
  {
    const char* name;
    // Run in order with the host ids of A and B. The lambdas reach collector_ and log_ through the
    // fixture, and so use the objects of the current case.
    std::vector<std::function<void(unsigned long a, unsigned long b)>> steps;
    Lines heard;
  } cases[] = {
      {"3 deletes the scenario",
       {[this](unsigned long, unsigned long) { event(SCENARIO_DELETED); }},
       {"predelete", "removed A#1", "removed B#2", "deleted"}},
      {"15 unloads the scenario",
       {[this](unsigned long, unsigned long) { event(SCENARIO_UNLOADED); }},
       {"predelete", "removed A#1", "removed B#2", "deleted"}},
      {"4 removes one platform",
       {[this](unsigned long, unsigned long b) { event(ENTITY_REMOVED, b); }},
       {"removed B#2"}},
      {"5 sets up at the next tick",
       {[this](unsigned long, unsigned long) { event(ENTITY_CREATED, platform("C")); },
        [this](unsigned long, unsigned long) { log_->lines.push_back("tick"); },
        [this](unsigned long, unsigned long) { collector_->processPendingPlatforms(); }},
       {"tick", "added C#3"}},
      {"created and removed between two ticks",
       {[this](unsigned long, unsigned long) {
          // C leaves the queue before a tick has set it up, so the observers hear neither an
          // addition nor a removal.
          const unsigned long c = platform("C");
          event(ENTITY_CREATED, c);
          event(ENTITY_REMOVED, c);
          collector_->processPendingPlatforms();
        }},
       {}},
      {"13 with a null pointer flushes every platform",
       {[this](unsigned long, unsigned long) { event(DATA_FLUSHED, nullptr); }},
       {"flushed A#1", "flushed B#2"}},
      {"13 with id 0 flushes every platform",
       {[this](unsigned long, unsigned long) { event(DATA_FLUSHED, 0ul); }},
       {"flushed A#1", "flushed B#2"}},
      {"13 with an id flushes that platform",
       {[this](unsigned long, unsigned long b) { event(DATA_FLUSHED, b); }},
       {"flushed B#2"}},
      {"a second creation replaces the platform object",
       {[this](unsigned long a, unsigned long) {
          // The number after # counts the additions the log has heard: A is 1, B is 2, so the
          // object that replaces A is 3 although its host id is the same.
          event(ENTITY_CREATED, a);
          collector_->processPendingPlatforms();
        }},
       {"removed A#1", "added A#3"}},
      {"4 and 5 without data, and other codes, are ignored",
       {[this](unsigned long, unsigned long) {
          event(ENTITY_REMOVED, nullptr);
          event(ENTITY_CREATED, nullptr);
          event(16);
          event(2);
          collector_->processPendingPlatforms();
        }},
       {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Gives each case a fresh collector and log, with the numbering back at 1. The framework's own
    // SetUp before the test and TearDown after it keep the pairs balanced.
    TearDown();
    SetUp();
    const unsigned long a = platform("A");
    const unsigned long b = platform("B");
    collector_->addScenarioPlatforms();
    ASSERT_EQ(log_->lines, (Lines{"added A#1", "added B#2"}));
    log_->lines.clear();
    for (const auto& step : c.steps)
      step(a, b);
    EXPECT_EQ(log_->lines, c.heard);
  }
}

TEST_F(DataCollectorTest, FlushedPlatformsGetTheInvalidGeodeticPoint)
{
  const unsigned long a = platform("A");
  collector_->addScenarioPlatforms();
  ASSERT_EQ(point(a, zwTest::llaPoint(10, 20, 30, 5.0)), korvStandin::PointResult::Taken);
  event(DATA_FLUSHED, a);
  const PIData::PIPlatformPoint p = collector_->platforms().at(0)->lastPoint();
  EXPECT_FALSE(GeoAlerts::hasPosition(p));
  EXPECT_EQ(p.time, PIData::PI_INVALID_DOUBLE);
  // The whole point is reset, time and frame origin included, but its frame is LLA rather than the
  // default frame, which is ECEF.
  EXPECT_EQ(p.frame.coordSystem, PIData::PI_COORDSYS_LLA);
  EXPECT_EQ(p.frame.originLla.x, PIData::PI_INVALID_DOUBLE);
}

TEST_F(DataCollectorTest, PlatformsAreListedInIdOrderAndKnownByTheirHostNames)
{
  const unsigned long b = platform("Bravo");
  const unsigned long a = platform("Alpha");
  collector_->addScenarioPlatforms();
  const auto list = collector_->platforms();
  ASSERT_EQ(list.size(), 2u);
  // Bravo comes first because it was created first and has the lower id; sorting by name would put
  // Alpha there.
  EXPECT_EQ(list[0]->id(), b);
  EXPECT_EQ(list[1]->id(), a);
  EXPECT_EQ(list[1]->name(), "Alpha");
  // A platform the host no longer knows keeps the last name it had.
  scenario().remove(a);
  EXPECT_EQ(list[1]->name(), "Alpha");
  // One whose header was never read is "[deleted]".
  GeoAlerts::PIPlatform never(987654);
  EXPECT_EQ(never.name(), "[deleted]");
}

TEST_F(DataCollectorTest, AnLlaPointIsStoredUnchangedAndTheHostsCopyIsKept)
{
  const unsigned long a = platform("A");
  collector_->addScenarioPlatforms();
  PIData::PIPlatformPoint sent = zwTest::llaPoint(33.5, -117.25, 1200.0, 42.0);
  sent.orientation = PIData::PIPoint{0.1, 0.2, 0.3};
  sent.velocity = PIData::PIPoint{4.0, 5.0, 6.0};
  ASSERT_EQ(point(a, sent), korvStandin::PointResult::Taken);
  ASSERT_EQ(log_->points.size(), 1u);
  const PIData::PIPlatformPoint& got = log_->points[0];
  // Compared exactly: a point that is already geodetic must not pass through a conversion that
  // could round it.
  EXPECT_EQ(got.position.x, sent.position.x);
  EXPECT_EQ(got.position.y, sent.position.y);
  EXPECT_EQ(got.position.z, sent.position.z);
  EXPECT_EQ(got.orientation.z, 0.3);
  EXPECT_EQ(got.velocity.x, 4.0);
  EXPECT_EQ(got.time, 42.0);
  EXPECT_EQ(got.frame.coordSystem, PIData::PI_COORDSYS_LLA);
  const auto* stored = scenario().entity(a)->as<korvStandin::PlatformData>()->points.last();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->position.x, sent.position.x);
}

TEST_F(DataCollectorTest, EcefPointsBecomeGeodeticAsCartConvertGivesThem)
{
  const unsigned long a = platform("A");
  collector_->addScenarioPlatforms();
  std::ifstream in(zwTest::testData("ecef_points.csv"));
  ASSERT_TRUE(in) << zwTest::testData("ecef_points.csv");
  std::string line;
  int rows = 0;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    std::stringstream s(line);
    double v[6];
    for (double& x : v)
    {
      std::string cell;
      std::getline(s, cell, ',');
      x = korvCore::cLocaleStrtod(cell);
    }
    SCOPED_TRACE(line);
    PIData::PIPlatformPoint sent = GeoAlerts::invalidPoint(PIData::PI_DEFAULT_REFFRAME);
    // The first three columns are the ECEF position in metres; the last three are the expected
    // latitude and longitude in degrees and the height in metres.
    sent.position = PIData::PIPoint{v[0], v[1], v[2]};
    // A different time for each row, 10 for the first, 11 for the next, so the check on got.time
    // shows that this row's point was stored and not an earlier one.
    sent.time = 10.0 + rows;
    ASSERT_EQ(sent.frame.coordSystem, PIData::PI_COORDSYS_ECEF);
    ASSERT_EQ(point(a, sent), korvStandin::PointResult::Taken);
    const PIData::PIPlatformPoint got = collector_->platforms().at(0)->lastPoint();
    EXPECT_EQ(got.frame.coordSystem, PIData::PI_COORDSYS_LLA);
    // In radians: 1e-9 is about 6 mm on the ground, of the same order as the 1 mm allowed for the
    // height.
    EXPECT_NEAR(got.position.x, zwTest::rad(v[3]), 1e-9);
    if (std::fabs(v[3]) < 89.999)  // the longitude of a pole is any
    {
      EXPECT_NEAR(got.position.y, zwTest::rad(v[4]), 1e-9);
    }
    EXPECT_NEAR(got.position.z, v[5], 1e-3);
    EXPECT_EQ(got.time, sent.time);
    // The host keeps the point as it was given.
    const auto* stored = scenario().entity(a)->as<korvStandin::PlatformData>()->points.last();
    EXPECT_EQ(stored->frame.coordSystem, PIData::PI_COORDSYS_ECEF);
    EXPECT_EQ(stored->position.x, v[0]);
    ++rows;
  }
  // Fails when the file holds too few data rows, which would otherwise let the loop pass with
  // little or nothing checked.
  EXPECT_GE(rows, 10);
  EXPECT_EQ(log_->points.size(), static_cast<std::size_t>(rows));
}

TEST_F(DataCollectorTest, APointThatCannotBeConvertedIsDropped)
{
  const unsigned long a = platform("A");
  collector_->addScenarioPlatforms();
  // This point has to survive the bad ones: each pass below expects its latitude and its time of 1
  // s again.
  ASSERT_EQ(point(a, zwTest::llaPoint(10, 20, 30, 1.0)), korvStandin::PointResult::Taken);
  log_->lines.clear();

  struct Bad
  {
    const char* why;
    std::function<void(PIData::PIPlatformPoint&)> make;
  };
  const Bad bad[] = {
      {"a tangent plane without an origin", [](PIData::PIPlatformPoint& p) { p.frame.coordSystem = PIData::PI_COORDSYS_ENU; }},
      {"a system the converter does not know", [](PIData::PIPlatformPoint& p) { p.frame.coordSystem = 7; }},
      {"an ECI point without its reference time",
       [](PIData::PIPlatformPoint& p) {
         p.frame.coordSystem = PIData::PI_COORDSYS_ECI;
         p.frame.referenceTimeEci = PIData::PI_INVALID_DOUBLE;
       }},
      {"an ECEF point without a position", [](PIData::PIPlatformPoint& p) { p.position = PIData::PI_INVALID_POINT; }},
      {"an ECEF point that is not finite", [](PIData::PIPlatformPoint& p) { p.position.y = std::nan(""); }},
  };
  for (const Bad& b : bad)
  {
    SCOPED_TRACE(b.why);
    PIData::PIPlatformPoint p = GeoAlerts::invalidPoint(PIData::PI_DEFAULT_REFFRAME);
    // Ten metres beyond the Earth's equatorial radius along x, and later than the stored point:
    // usable until make spoils one thing, so only that can be the reason for the drop.
    p.position = PIData::PIPoint{6378137.0 + 10.0, 1000.0, 1000.0};
    p.time = 2.0;
    b.make(p);
    collector_->addDataPoint(a, p);
    EXPECT_EQ(log_->lines, Lines{});
    const PIData::PIPlatformPoint kept = collector_->platforms().at(0)->lastPoint();
    EXPECT_NEAR(kept.position.x, zwTest::rad(10), 1e-15);
    EXPECT_EQ(kept.time, 1.0);
  }
  // A tangent-plane point with its origin converts.
  PIData::PIPlatformPoint enu = GeoAlerts::invalidPoint(PIData::PI_DEFAULT_REFFRAME);
  enu.frame.coordSystem = PIData::PI_COORDSYS_ENU;
  enu.frame.originLla = PIData::PIPoint{zwTest::rad(10), zwTest::rad(20), 0.0};
  // East, north and up: 50 m straight up from the origin keeps the latitude at 10 degrees and
  // gives a height of 50 m.
  enu.position = PIData::PIPoint{0.0, 0.0, 50.0};
  enu.time = 3.0;
  collector_->addDataPoint(a, enu);
  EXPECT_EQ(log_->lines, Lines{"moved A#1"});
  EXPECT_NEAR(log_->points.back().position.x, zwTest::rad(10), 1e-12);
  EXPECT_NEAR(log_->points.back().position.z, 50.0, 1e-6);
}

TEST_F(DataCollectorTest, PointsOfUnknownPlatformsAndNullUserDataAreIgnored)
{
  collector_->addScenarioPlatforms();
  collector_->addDataPoint(777, zwTest::llaPoint(1, 2, 3, 4.0));
  EXPECT_EQ(log_->lines, Lines{});
  // A platform removed from the collector no longer hears the host.
  const unsigned long a = platform("A");
  event(ENTITY_CREATED, a);
  collector_->processPendingPlatforms();
  event(ENTITY_REMOVED, a);
  log_->lines.clear();
  // The host still takes the point with the collector's callback gone, but the collector hears
  // nothing of it.
  EXPECT_EQ(point(a, zwTest::llaPoint(1, 2, 3, 4.0)), korvStandin::PointResult::Taken);
  EXPECT_EQ(log_->lines, Lines{});
  EXPECT_FALSE(scenario().callbacks().hasPreAuthorize(a));
}

// Thousands of platforms created at once are set up over several calls, each within
// its budget (with none, a few a call), in ascending id order; one removed before its
// turn is never set up.
TEST_F(DataCollectorTest, ManyNewPlatformsAreSetUpASliceACall)
{
  std::vector<unsigned long> ids;
  for (int k = 0; k < 100; ++k)
  {
    ids.push_back(platform("P" + std::to_string(k)));
    event(ENTITY_CREATED, ids.back());
  }
  collector_->processPendingPlatforms(std::chrono::steady_clock::duration::zero());
  const std::size_t first = collector_->platforms().size();
  // Even a budget of zero must make some progress, or the loop below would never empty the queue;
  // it must not set up all 100 either.
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, ids.size());
  EXPECT_EQ(ids.size() - first, collector_->pendingIds().size());
  EXPECT_EQ(0u, collector_->pendingIds().count(ids.front())) << "the lowest ids first";
  // The highest id is last in line and still pending here, so its removal leaves 99 platforms to
  // be set up in all.
  event(ENTITY_REMOVED, ids.back());
  int calls = 1;
  for (; !collector_->pendingIds().empty() && calls < 100; ++calls)
    collector_->processPendingPlatforms(std::chrono::steady_clock::duration::zero());
  EXPECT_GT(calls, 2);
  EXPECT_EQ(ids.size() - 1, collector_->platforms().size());
  collector_->processPendingPlatforms();  // nothing left
  EXPECT_EQ(ids.size() - 1, collector_->platforms().size());
}

// The budget on a clock that runs as the platforms are set up (a tenth of a millisecond
// each): a call stops at its first look at the clock past its budget, within what leaves
// the window system's input waiting no more than 100 ms (50 ms, with what else the
// host's loop does).
class TimedFactory : public GeoAlerts::PIPlatformFactory
{
public:
  // Time advances only here, by a fixed cost for each platform, so the result does not depend on
  // the speed of the machine. The counter is mutable because this method is const.
  GeoAlerts::Platform* createPlatform(unsigned long id) const override
  {
    elapsed += kCost;
    return PIPlatformFactory::createPlatform(id);
  }
  static constexpr std::chrono::microseconds kCost{100};
  mutable std::chrono::microseconds elapsed{0};
};

TEST_F(DataCollectorTest, ASliceOfNewPlatformsKeepsToItsBudgetOnAClockThatRuns)
{
  constexpr auto kLongestSlice = std::chrono::milliseconds(50);
  constexpr std::size_t kBetweenLooks = 16;  // platforms between two looks at the clock
  constexpr auto kCost = TimedFactory::kCost;
  TimedFactory timed;
  GeoAlerts::LiveModeDataCollector collector(timed);
  // Reads the factory's counter by reference; timed is declared before the collector and so
  // outlives the clock that refers to it.
  collector.setClock([&timed] { return std::chrono::steady_clock::time_point(timed.elapsed); });
  // At 0.1 ms each, 1,000 platforms take 100 ms, twice the longest slice allowed, so one call
  // cannot finish them.
  constexpr int kPlatforms = 1000;
  for (int k = 0; k < kPlatforms; ++k)
  {
    unsigned long id = platform("P" + std::to_string(k));
    collector.listenToEvents(static_cast<PIApplicationEvents_t>(ENTITY_CREATED), &id);
  }
  collector.processPendingPlatforms();
  const auto budget = GeoAlerts::LiveModeDataCollector::kPendingBudget;
  EXPECT_GE(timed.elapsed, budget);
  // With a look at the clock every 16 platforms, a call may run past its budget, but by less than
  // 16 times 0.1 ms, which is 1.6 ms.
  EXPECT_LT(timed.elapsed, budget + kBetweenLooks * kCost);
  EXPECT_LE(timed.elapsed, kLongestSlice);
  EXPECT_EQ(collector.platforms().size() + collector.pendingIds().size(), static_cast<std::size_t>(kPlatforms));
  while (!collector.pendingIds().empty())
    collector.processPendingPlatforms();
  EXPECT_EQ(collector.platforms().size(), static_cast<std::size_t>(kPlatforms));
}

TEST_F(DataCollectorTest, ANewPlatformTakesItsLatestPointFromTheHost)
{
  // Fixes the wall clock at 1000 s, on which the choice of the latest point depends.
  korvCore::ScopedSystemTimeSource wall([] { return korvCore::SystemClockReading::fromSeconds(1000.0); });
  const unsigned long moving = platform("Moving");
  // Sent before the collector knows the platform, so it has to fetch them from the host. With the
  // clock at 1000 s, 1100 lies ahead and 900 is older than need be, so 1000 is chosen: the limit
  // is inclusive.
  point(moving, zwTest::llaPoint(1, 1, 0, 900.0));
  point(moving, zwTest::llaPoint(2, 2, 0, 1000.0));
  point(moving, zwTest::llaPoint(3, 3, 0, 1100.0));
  const unsigned long still = platform("Still");
  // A time of -1 marks a static point, which is taken whatever the clock says.
  point(still, zwTest::llaPoint(5, 5, 0, -1.0));
  collector_->addScenarioPlatforms();
  const auto list = collector_->platforms();
  // The last point at or before the wall-clock time (1000 s).
  EXPECT_NEAR(list[0]->lastPoint().position.x, zwTest::rad(2), 1e-12);
  EXPECT_EQ(list[0]->lastPoint().time, 1000.0);
  // A static platform keeps its one point.
  EXPECT_EQ(list[1]->lastPoint().time, -1.0);
  EXPECT_NEAR(list[1]->lastPoint().position.x, zwTest::rad(5), 1e-12);
  // Without data the point stays invalid.
  const unsigned long empty = platform("Empty");
  event(ENTITY_CREATED, empty);
  collector_->processPendingPlatforms();
  EXPECT_FALSE(GeoAlerts::hasPosition(collector_->platforms().at(2)->lastPoint()));
}

TEST_F(DataCollectorTest, LiveModeIsFreeWheelOrSimulationOnAnInitialisedScenario)
{
  const struct
  {
    ClockMode mode;
    bool live;
  } cases[] = {{ClockMode::Step, false}, {ClockMode::RealTime, false}, {ClockMode::FreeWheel, true},
               {ClockMode::Simulation, true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(korvStandin::clockModeName(c.mode));
    mode(c.mode);
    EXPECT_EQ(collector_->inLiveMode(), c.live);
  }
  // Free wheel counts as live in the table above; with the scenario cleared it no longer does.
  scenario().clear();
  mode(ClockMode::FreeWheel);
  EXPECT_FALSE(collector_->inLiveMode());
}

TEST_F(DataCollectorTest, AnObserverAddedTwiceHearsTwiceAndOneRemovalTakesBoth)
{
  // SetUp has registered log_ already. The one platform A is thus announced twice, and the log
  // numbers the two calls 1 and 2.
  collector_->addDataPointObserver(log_);
  platform("A");
  collector_->addScenarioPlatforms();
  EXPECT_EQ(log_->lines, (Lines{"added A#1", "added A#2"}));
  collector_->removeDataPointObserver(log_);
  event(DATA_FLUSHED);
  EXPECT_EQ(log_->lines.size(), 2u);
}

TEST_F(DataCollectorTest, DestroyingTheCollectorRemovesEveryPlatformAndItsCallback)
{
  const unsigned long a = platform("A");
  collector_->addScenarioPlatforms();
  EXPECT_TRUE(scenario().callbacks().hasPreAuthorize(a));
  collector_.reset();
  EXPECT_EQ(log_->lines, (Lines{"added A#1", "removed A#1"}));
  EXPECT_FALSE(scenario().callbacks().hasPreAuthorize(a));
}

TEST_F(DataCollectorTest, AnObserverMayRemoveThePlatformThatMoved)
{
  // The record is held while its observers hear of the point.
  class Remover : public zwTest::CollectorLog
  {
  public:
    GeoAlerts::LiveModeDataCollector* collector = nullptr;
    void positionUpdated(const GeoAlerts::Platform& p) override
    {
      CollectorLog::positionUpdated(p);
      // A local copy is needed because the event takes a pointer to the id. The removal then runs
      // inside the notification, before the delivery of the point has returned.
      unsigned long id = p.id();
      collector->listenToEvents(static_cast<PIApplicationEvents_t>(ENTITY_REMOVED), &id);
    }
  };
  auto remover = std::make_shared<Remover>();
  remover->collector = collector_.get();
  collector_->addDataPointObserver(remover);
  const unsigned long a = platform("A");
  collector_->addScenarioPlatforms();
  point(a, zwTest::llaPoint(1, 2, 3, 4.0));
  // The removed line follows the moved line because positionUpdated logs first and only then sends
  // the event.
  EXPECT_EQ(remover->lines, (Lines{"added A#1", "moved A#1", "removed A#1"}));
  EXPECT_TRUE(collector_->platforms().empty());
}
}
