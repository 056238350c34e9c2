// The satellite propagator on a clock of the year of loading, its cached records, the thread-safe
// wrapper and a real propagation thread (also run under ThreadSanitizer: label "threads").
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "core/SystemTimeSource.h"
#include "plugins/orbitar/PropagatorAIAA.h"
#include "plugins/orbitar/SatellitePropagator.h"
#include "plugins/orbitar/tests/OrbitarTestSupport.h"
#include "standin/notify/korvNotify.h"

using orbitarTest::ElementSet;

namespace
{

constexpr double UNIX_2008 = 1199145600.0;  // 2008-01-01 00:00:00 UTC
constexpr double UNIX_2006 = 1136073600.0;  // 2006-01-01 00:00:00 UTC
/// The ISS set's epoch: 2008, day 264.51782528
const double ISS_EPOCH = UNIX_2008 + 86400.0 * 263.51782528;

/// A system clock the test sets (read from the propagation thread too)
class FakeClock
{
public:
  // source_ is declared after now_, so now_ has its value before the callback can read it and
  // outlives the source. The callback holds this, so the clock must stay where it was made.
  explicit FakeClock(double seconds)
    : now_(seconds), source_([this] { return korvCore::SystemClockReading::fromSeconds(now_.load()); })
  {
  }
  void set(double seconds) { now_.store(seconds); }
  // A load and a store, not one atomic step, so only one thread at a time may advance the clock.
  // In the threaded test that is the propagation thread, through its sleep function.
  void advance(double seconds) { now_.store(now_.load() + seconds); }
  double now() const { return now_.load(); }

private:
  std::atomic<double> now_;
  korvCore::ScopedSystemTimeSource source_;
};

std::string fileOf(const std::vector<ElementSet>& sets)
{
  std::string text;
  for (const ElementSet& s : sets)
    text += orbitarTest::setText(s);
  return text;
}

/// Ascending ids within each pass of a batch, every pass complete
void expectPasses(const std::vector<TLE::SatPos>& positions, size_t perPass)
{
  // A failed ASSERT here leaves only this helper, and the calling test goes on. The check also
  // keeps the remainder below from dividing by zero.
  ASSERT_GT(perPass, 0u);
  // A remainder means that a hand-over cut a pass in two. An empty list passes, as the swapping
  // loop may come before the first pass.
  ASSERT_EQ(0u, positions.size() % perPass);
  for (size_t i = 0; i < positions.size(); ++i)
  {
    // The first entry of a pass has no predecessor in it: with three per pass, entry 3 starts over
    // with the lowest id and a later time.
    if (i % perPass == 0)
      continue;
    EXPECT_LT(positions[i - 1].id, positions[i].id);
    EXPECT_EQ(positions[i - 1].point.time, positions[i].point.time);
  }
}

}

TEST(SatellitePropagator, LoadMakesOneHeaderPerSet)
{
  const ElementSet iss = orbitarTest::numberedSet(25544, "ISS (ZARYA)");
  const ElementSet copy = orbitarTest::numberedSet(25545, "COPY");
  const ElementSet alpha = orbitarTest::numberedSet(100001, "ALPHA");
  const auto verification = orbitarTest::readSets("sgp4_wgs84.tle");
  const ElementSet decayed = verification.at("28872");  // decayed long before 2008
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle", fileOf({ alpha, iss, decayed, copy }));

  FakeClock clock(UNIX_2008 + 86400.0 * 264 + 43200.0);  // 2008-09-21 12:00 UTC
  korvNotify::CaptureSink sink;
  SatellitePropagator propagator;
  EXPECT_EQ(-1, propagator.loadTLE(file, nullptr));
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, propagator.loadTLE(file, &headers));
  ASSERT_EQ(3u, headers.size());
  EXPECT_EQ(4, static_cast<int>(propagator.satelliteCount()));  // the decayed set is propagated again later

  EXPECT_EQ(25544u + 4000000u, headers[0].id);
  EXPECT_EQ(25545u + 4000000u, headers[1].id);
  EXPECT_EQ(100001u + 4000000u, headers[2].id);
  const TLE::SatHeader& h = headers[0];
  EXPECT_EQ("ISS (ZARYA)", h.name);
  EXPECT_EQ("25544", h.satelliteNumber);
  EXPECT_EQ("1998", h.launchYear);
  // The day fraction 0.51782528 is 44740.104 s, or 12:25:40.104.
  EXPECT_EQ("2008 264 12:25:40.104", h.epoch);
  // Days from the epoch to the clock with six decimals: 264.5 - 263.51782528 = 0.98217472, written
  // as 0.982175.
  EXPECT_EQ(korvCore::realText((clock.now() - ISS_EPOCH) / 86400.0, 'f', 6), h.estimatedError);
  EXPECT_EQ("100001", headers[2].satelliteNumber);

  // The point: geodetic, at the clock time (seconds since 1 January of the year of loading)
  EXPECT_EQ(86400.0 * 264 + 43200.0, h.point.time);
  EXPECT_EQ(PIData::PI_COORDSYS_LLA, h.point.frame.coordSystem);
  EXPECT_EQ(0.0, h.point.frame.originLla.x);
  EXPECT_EQ(PIData::PI_INVALID_POINT.x, h.point.extraPoint.x);
  double lla[3], ori[3], vel[3];
  const PropagatorAIAA fresh(iss.name, iss.line1, iss.line2);
  ASSERT_EQ(0, fresh.propagate(clock.now() - ISS_EPOCH, lla, ori, vel));
  // Near, not equal: ISS_EPOCH is a number near 1.2e9, where doubles lie about 2.4e-7 s apart, so
  // this time since the epoch may be rounded differently from the propagator's.
  EXPECT_NEAR(lla[0], h.point.position.x, 1e-9);
  EXPECT_NEAR(lla[2], h.point.position.z, 1e-3);
  // epochOffset takes the catalogue number, not the id with 4000000 added, and turns the time
  // counted from the loading year into time since the epoch: here it is about -22767940.104 s.
  EXPECT_NEAR(clock.now() - ISS_EPOCH, 86400.0 * 264 + 43200.0 + propagator.epochOffset(25544), 1e-6);

  // One satellite afresh: the same position as a pass at the same clock time
  TLE::DataSwapContainer container;
  propagator.swapData(&container);
  ASSERT_TRUE(container.positions.empty());
  // The single result goes into the same list as the passes. With the three of the pass below
  // there are four entries, and entries 0 and 1 are both the ISS, which has the lowest number.
  ASSERT_EQ(0, propagator.propSat(iss.name, iss.line1, iss.line2, h.point.time, -1.0, nullptr));
  propagator.idle();
  propagator.swapData(&container);
  ASSERT_EQ(4u, container.positions.size());
  EXPECT_EQ(container.positions[0].id, container.positions[1].id);
  EXPECT_EQ(container.positions[0].point.position.x, container.positions[1].point.position.x);
  EXPECT_EQ(container.positions[0].point.velocity.z, container.positions[1].point.velocity.z);
  // The decayed set (three years past its epoch) fails with the model's code and appends nothing
  EXPECT_EQ(1, propagator.propSat(decayed.name, decayed.line1, decayed.line2, h.point.time, h.point.time, nullptr));
  // swapData exchanges the lists, so the container is emptied first; otherwise its four old
  // entries would go into the propagator and be handed out again.
  container.clearData();
  propagator.swapData(&container);
  EXPECT_TRUE(container.positions.empty());
}

TEST(SatellitePropagator, PassesAccumulateUntilTheHandOver)
{
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle",
    fileOf({ orbitarTest::numberedSet(30, "C"), orbitarTest::numberedSet(10, "A"), orbitarTest::numberedSet(20, "B") }));
  FakeClock clock(ISS_EPOCH + 3600.0);
  SatellitePropagator propagator;
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, propagator.loadTLE(file, &headers));

  TLE::DataSwapContainer container;
  propagator.swapData(&container);
  EXPECT_TRUE(container.positions.empty());  // no pass yet

  clock.advance(1.0);
  propagator.idle();
  clock.advance(1.5);
  propagator.idle();
  propagator.swapData(&container);
  ASSERT_EQ(6u, container.positions.size());
  const double first = container.positions[0].point.time;
  // Entry 3 is the first of the second pass, 1.5 s later; a pass stamps its satellites with one
  // clock reading.
  EXPECT_EQ(first + 1.5, container.positions[3].point.time);
  expectPasses(container.positions, 3);
  EXPECT_EQ(4000010u, container.positions[0].id);
  EXPECT_EQ(4000030u, container.positions[5].id);

  // The container's old list comes back empty for the next passes
  container.clearData();
  propagator.swapData(&container);
  EXPECT_TRUE(container.positions.empty());
  container.errorText = "kept";
  container.clearData();
  EXPECT_EQ("kept", container.errorText);
}

TEST(SatellitePropagator, PassEndedByAnExceptionKeepsWhatItAppended)
{
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle",
    fileOf({ orbitarTest::numberedSet(1, "A"), orbitarTest::numberedSet(2, "B"), orbitarTest::numberedSet(3, "C") }));
  FakeClock clock(ISS_EPOCH);
  TLEProp prop;
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, prop.connectTLE(file, &headers));
  EXPECT_TRUE(prop.isConnected());

  korvNotify::CaptureSink sink;
  // The observer runs before the satellite's position is appended, so throwing at 3 leaves 1 and 2
  // of that pass in the list.
  prop.propagator().setPassObserver([](int number) {
    if (number == 3)
      throw std::runtime_error("third satellite");
  });
  EXPECT_EQ(-1, prop.idleTLE());
  prop.propagator().setPassObserver([](int number) {
    // An int is not a std::exception, which leads to the second message, the one without a reason
    // text.
    if (number == 2)
      throw 42;
  });
  EXPECT_EQ(-1, prop.idleTLE());
  prop.propagator().setPassObserver(nullptr);
  EXPECT_EQ(0, prop.idleTLE());

  TLE::DataSwapContainer container;
  EXPECT_EQ(0, prop.swapData(&container));
  // Two from the pass stopped at 3, one from the pass stopped at 2 and three from the full pass:
  // an exception costs the rest of its pass but nothing already appended.
  ASSERT_EQ(2u + 1u + 3u, container.positions.size());
  EXPECT_EQ(4000001u, container.positions[0].id);
  EXPECT_EQ(4000002u, container.positions[1].id);
  EXPECT_EQ(4000001u, container.positions[2].id);
  const auto messages = sink.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ("\n< idleTLE EXC > The following exception was raised:\n\t third satellite", messages[0].text);
  EXPECT_EQ("\n< idleTLE EXC > An unexpected exception was raised!", messages[1].text);
  EXPECT_EQ(0, prop.disconnectTLE());
}

TEST(SatellitePropagator, ClockCountsPastTheEndOfTheLoadingYear)
{
  const ElementSet iss = orbitarTest::numberedSet(25544, "ISS");
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle", fileOf({ iss }));
  FakeClock clock(UNIX_2008 + 366.0 * 86400.0 - 30.0);  // 2008-12-31 23:59:30
  SatellitePropagator propagator;
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, propagator.loadTLE(file, &headers));
  clock.advance(2.0 * 86400.0);
  propagator.idle();
  TLE::DataSwapContainer container;
  propagator.swapData(&container);
  ASSERT_EQ(1u, container.positions.size());
  // 2008 has 366 days, so the clock now stands at 368 * 86400 - 30 = 31795170 s. The count does
  // not return to 0 on 1 January, which keeps the set's offset to its epoch valid.
  EXPECT_EQ(366.0 * 86400.0 - 30.0 + 2.0 * 86400.0, container.positions[0].point.time);
  double lla[3], ori[3], vel[3];
  ASSERT_EQ(0, PropagatorAIAA(iss.name, iss.line1, iss.line2).propagate(clock.now() - ISS_EPOCH, lla, ori, vel));
  EXPECT_NEAR(lla[0], container.positions[0].point.position.x, 1e-9);
  EXPECT_NEAR(lla[1], container.positions[0].point.position.y, 1e-9);
}

TEST(SatellitePropagator, CachedRecordsGiveTheFreshResultsBitForBit)
{
  const auto sets = orbitarTest::readSets("sgp4_wgs84.tle");
  std::vector<ElementSet> all;
  for (const auto& entry : sets)
    all.push_back(entry.second);
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle", fileOf(all));
  FakeClock clock(UNIX_2006 + 175.0 * 86400.0);  // 2006-06-25, near most epochs of the sets
  korvNotify::CaptureSink sink;                   // decayed sets report on every pass
  SatellitePropagator propagator;
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, propagator.loadTLE(file, &headers));

  std::map<std::uint64_t, const ElementSet*> byId;
  // The pointers refer to elements of all, which must not change from here on. std::stoi reads
  // plain digits, so this lookup suits catalogue numbers below 100000 only.
  for (const ElementSet& s : all)
    byId[4000000u + static_cast<std::uint64_t>(std::stoi(s.line1.substr(2, 5)))] = &s;
  size_t compared = 0;
  size_t deepSpace = 0;
  TLE::DataSwapContainer container;
  for (int pass = 0; pass < 100; ++pass)
  {
    // Two passes move the clock by 37000 - 20000 = 17000 s, so 100 passes cover a net 850000 s,
    // almost ten days.
    clock.advance(pass % 2 == 0 ? 37000.0 : -20000.0);  // forwards and back: the integrator restarts
    propagator.idle();
    propagator.swapData(&container);
    for (const TLE::SatPos& p : container.positions)
    {
      const ElementSet& s = *byId.at(p.id);
      const PropagatorAIAA fresh(s.name, s.line1, s.line2);
      const int number = static_cast<int>(p.id - 4000000u);
      double lla[3], ori[3], vel[3];
      // The time is rebuilt from the point's own time and the offset, not from the clock, because
      // comparing bit for bit needs the same rounded number.
      ASSERT_EQ(0, fresh.propagate(p.point.time + propagator.epochOffset(number), lla, ori, vel));
      EXPECT_EQ(lla[0], p.point.position.x);
      EXPECT_EQ(lla[1], p.point.position.y);
      EXPECT_EQ(lla[2], p.point.position.z);
      EXPECT_EQ(ori[0], p.point.orientation.x);
      EXPECT_EQ(vel[0], p.point.velocity.x);
      EXPECT_EQ(vel[2], p.point.velocity.z);
      AIAA::elsetrec record;
      ASSERT_TRUE(fresh.initialise(record));
      // The method is 'd' for the deep-space model, which SGP4 uses for periods of 225 minutes or
      // more.
      deepSpace += record.method == 'd';
      ++compared;
    }
    container.clearData();
  }
  // Failed sets append nothing and are not compared, so these floors make sure that the loop above
  // has really compared enough.
  EXPECT_GT(compared, 600u);
  EXPECT_GT(deepSpace, 400u);
}

TEST(PluginThread, RunsPassesWhileTheMainThreadSwaps)
{
  std::vector<ElementSet> sets;
  for (int n = 1; n <= 20; ++n)
    sets.push_back(orbitarTest::numberedSet(n, "SAT " + std::to_string(n)));
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle", fileOf(sets));
  FakeClock clock(ISS_EPOCH);
  TLEProp prop;
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, prop.connectTLE(file, &headers));

  // The sleep function captures this counter and the clock by reference, so both are declared
  // before the thread and outlive it.
  std::atomic<int> sleeps{ 0 };
  PluginThread thread;
  thread.setTLEProp(&prop);
  thread.setSleep([&](unsigned microseconds) {
    EXPECT_EQ(1000000u, microseconds);
    ++sleeps;
    clock.advance(1.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  });
  ASSERT_EQ(0, thread.start());

  size_t received = 0;
  TLE::DataSwapContainer container;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // 20 satellites in 30 passes make 600 positions. The deadline ends the loop if the thread
  // stalls, and the count below then fails.
  while (received < 20u * 30u && std::chrono::steady_clock::now() < deadline)
  {
    prop.swapData(&container);
    expectPasses(container.positions, 20);
    received += container.positions.size();
    container.clearData();
    std::this_thread::yield();
  }
  EXPECT_GE(received, 20u * 30u);

  // Stopping: the flag cleared under the run mutex, the mutex released, then the join
  prop.setConnected(false);
  EXPECT_EQ(0, thread.join());
  EXPECT_FALSE(thread.isRunning());
  const int after = sleeps.load();
  prop.swapData(&container);
  expectPasses(container.positions, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Each turn of the thread's loop counts a sleep, so an unchanged count after 20 ms shows that
  // the loop has ended.
  EXPECT_EQ(after, sleeps.load());
}

TEST(PluginThread, JoinWaitsForTheCurrentSleepAndPass)
{
  const orbitarTest::TempDir dir;
  const std::string file = dir.write("sets.tle", fileOf({ orbitarTest::numberedSet(7, "ONE") }));
  FakeClock clock(ISS_EPOCH);
  TLEProp prop;
  std::vector<TLE::SatHeader> headers;
  ASSERT_EQ(0, prop.connectTLE(file, &headers));

  std::mutex m;
  std::condition_variable cv;
  bool sleeping = false;
  bool wake = false;
  PluginThread thread;
  thread.setTLEProp(&prop);
  thread.setSleep([&](unsigned) {
    std::unique_lock<std::mutex> lock(m);
    sleeping = true;
    cv.notify_all();
    cv.wait(lock, [&] { return wake; });
  });
  ASSERT_EQ(0, thread.start());
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return sleeping; });
  }
  // This must return while the thread sleeps, so the run mutex may not be held during the sleep.
  prop.setConnected(false);

  std::atomic<bool> joined{ false };
  // join blocks until the sleep ends, and this test ends it by setting wake below; calling join
  // directly here would wait forever.
  std::thread joiner([&] {
    thread.join();
    joined = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(joined.load());  // still in its sleep
  {
    std::lock_guard<std::mutex> lock(m);
    wake = true;
  }
  cv.notify_all();
  joiner.join();
  EXPECT_TRUE(joined.load());

  // One pass ran before the sleep; none after the flag was cleared
  TLE::DataSwapContainer container;
  prop.swapData(&container);
  EXPECT_EQ(1u, container.positions.size());
}
