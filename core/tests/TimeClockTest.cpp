/*
 * Runs TimeClock and CountDown against a wall clock that moves only when a test advances it, so no
 * test has to sleep. The fixture installs this clock before each test body and removes it
 * afterwards, and the objects under test read it through the system time source. The TimeClock
 * tests follow starting, stopping, rescaling and resetting, and check which calls are refused and
 * what they leave in the last error. The CountDown tests check when a countdown ends and that it
 * then stays ended.
 */
#include "core/TimeClock.h"
#include "core/CountDown.h"

#include <gtest/gtest.h>

#include "core/SystemTimeSource.h"

namespace {

using korvCore::CountDown;
using korvCore::TimeClock;

const char* const NOT_STARTED_TEXT = "getTime()  TimeClock has not been started";
const char* const DELTA_NOT_STARTED_TEXT = "getDeltaTime()  TimeClock has not been started";
const char* const SET_TIME_TEXT = "setTime()  TimeClock must be stopped in order to set time";
const char* const SET_SCALE_TEXT = "setScale()  TimeClock must be stopped in order to set scale";

// A wall clock the test moves by hand.
class FakeClockTest : public testing::Test {
protected:
  // A negative value turns the clock back, which the countdown tests rely on.
  void advance(double seconds) { now_ += seconds; }

  // Must stay declared before clock_: members are destroyed in reverse order, so the value
  // outlives the source that reads it through this.
  double now_ = 1700000000.0;
  korvCore::ScopedSystemTimeSource clock_{
      [this] { return korvCore::SystemClockReading::fromSeconds(now_); }};
};

using TimeClockTest = FakeClockTest;
using CountDownTest = FakeClockTest;

TEST_F(TimeClockTest, NewClock) {
  TimeClock clock;
  EXPECT_EQ(clock.getLastError(), "");
  EXPECT_EQ(clock.getTime(), 0.0);
  EXPECT_EQ(clock.getLastError(), NOT_STARTED_TEXT);
  EXPECT_EQ(clock.getDeltaTime(), 0.0);
  EXPECT_EQ(clock.getLastError(), DELTA_NOT_STARTED_TEXT);
  EXPECT_EQ(clock.getScale(), 1.0);
  EXPECT_FALSE(clock.isStarted());
}

TEST_F(TimeClockTest, RunsScaledAndFreezesWhenStopped) {
  TimeClock clock;
  clock.setScale(2.0, false);
  clock.start(100.0);
  EXPECT_TRUE(clock.isStarted());
  EXPECT_EQ(clock.getTime(), 100.0);
  advance(3.0);
  // Start time plus scaled wall time: 100 + 2 * 3 = 106. The delta below stays unscaled.
  EXPECT_EQ(clock.getTime(), 106.0);
  EXPECT_EQ(clock.getDeltaTime(), 3.0);
  clock.stop();
  EXPECT_FALSE(clock.isStarted());
  advance(5.0);
  EXPECT_EQ(clock.getTime(), 106.0);
  EXPECT_EQ(clock.getDeltaTime(), 8.0);  // unscaled wall time since the start, still growing
  clock.stop();                          // not running: nothing happens
  EXPECT_EQ(clock.getTime(), 106.0);
  // A restart continues from the frozen time.
  clock.start();
  advance(1.0);
  EXPECT_EQ(clock.getTime(), 108.0);
  // Reading a stopped clock that has run before is no error, unlike reading one that was never
  // started.
  EXPECT_EQ(clock.getLastError(), "");
}

TEST_F(TimeClockTest, SetTimeOnlyWhileNotRunning) {
  TimeClock clock;
  clock.start(10.0);
  advance(2.0);
  clock.setTime(50.0);
  EXPECT_EQ(clock.getLastError(), SET_TIME_TEXT);
  EXPECT_EQ(clock.getTime(), 12.0);
  clock.stop();
  clock.setTime(50.0);
  EXPECT_EQ(clock.getTime(), 50.0);
  // Starting without an argument continues from the time just set, so 1.5 s later the clock shows
  // 51.5.
  clock.start();
  advance(1.5);
  EXPECT_EQ(clock.getTime(), 51.5);
  // A successful call leaves the last error in place.
  EXPECT_EQ(clock.getLastError(), SET_TIME_TEXT);
}

TEST_F(TimeClockTest, RescalingWhileRunningNeedsForceAndIsContinuous) {
  TimeClock clock;
  clock.start(0.0);
  advance(10.0);
  clock.setScale(4.0, false);
  EXPECT_EQ(clock.getScale(), 1.0);
  EXPECT_EQ(clock.getLastError(), SET_SCALE_TEXT);
  EXPECT_EQ(clock.getTime(), 10.0);

  clock.resetLastError();
  clock.setScale(1.0, false);  // the same scale: nothing to do, no error
  EXPECT_EQ(clock.getLastError(), "");

  clock.setScale(4.0, true);
  EXPECT_EQ(clock.getScale(), 4.0);
  EXPECT_EQ(clock.getTime(), 10.0);  // no jump
  EXPECT_EQ(clock.getDeltaTime(), 0.0);  // measured from the rescale
  advance(2.0);
  EXPECT_EQ(clock.getTime(), 18.0);  // four times faster from here
  EXPECT_EQ(clock.getLastError(), "");

  // Stopped, a new scale applies directly and counts from the next start.
  clock.stop();
  clock.setScale(0.5, false);
  EXPECT_EQ(clock.getScale(), 0.5);
  clock.start();
  advance(2.0);
  // The clock stopped at 18, and two seconds at half speed add 1.
  EXPECT_EQ(clock.getTime(), 19.0);
}

TEST_F(TimeClockTest, ResetKeepsScaleAndError) {
  TimeClock clock;
  clock.setScale(3.0, false);
  clock.start(5.0);
  clock.setTime(1.0);  // refused: running
  advance(1.0);
  clock.reset();
  EXPECT_FALSE(clock.isStarted());
  EXPECT_EQ(clock.getScale(), 3.0);
  EXPECT_EQ(clock.getLastError(), SET_TIME_TEXT);
  // After a reset the clock counts as never started, so this read gives 0 and replaces the error
  // kept until now.
  EXPECT_EQ(clock.getTime(), 0.0);
  EXPECT_EQ(clock.getLastError(), NOT_STARTED_TEXT);
  clock.resetLastError();
  EXPECT_EQ(clock.getLastError(), "");
  // After a reset the clock starts again from 0.
  clock.start();
  advance(1.0);
  // Three after one second shows that the scale of 3 survived the reset.
  EXPECT_EQ(clock.getTime(), 3.0);
}

TEST_F(CountDownTest, ZeroIsDoneAtOnce) {
  CountDown countDown(0);
  EXPECT_TRUE(countDown.isDone());
  advance(-100.0);
  EXPECT_TRUE(countDown.isDone());
}

TEST_F(CountDownTest, DoneOnceTheDurationHasPassedAndStaysDone) {
  CountDown countDown(1500);
  EXPECT_FALSE(countDown.isDone());
  advance(1.0);
  EXPECT_FALSE(countDown.isDone());
  // Both steps are exact in a double, so the clock stands precisely on the limit.
  advance(0.5);
  EXPECT_FALSE(countDown.isDone());  // exactly 1500 ms: not yet past
  advance(0.1);
  EXPECT_TRUE(countDown.isDone());
  advance(-10.0);
  EXPECT_TRUE(countDown.isDone());
  advance(100.0);
  EXPECT_TRUE(countDown.isDone());
}

TEST_F(CountDownTest, ClockRunningBackwardsCountsAsDone) {
  CountDown countDown(60000);
  advance(-0.001);
  EXPECT_TRUE(countDown.isDone());
  // The clock is back at the countdown's start with the whole minute ahead, so the result must
  // have been remembered from the check before.
  advance(0.001);
  EXPECT_TRUE(countDown.isDone());
}

TEST_F(CountDownTest, LongestDuration) {
  // The largest 32-bit count of milliseconds is 4294967.295 s, nearly 50 days. The first step
  // leaves 295 ms to go, and the second passes the limit.
  CountDown countDown(4294967295u);
  advance(4294967.0);
  EXPECT_FALSE(countDown.isDone());
  advance(1.0);
  EXPECT_TRUE(countDown.isDone());
}

}  // namespace
