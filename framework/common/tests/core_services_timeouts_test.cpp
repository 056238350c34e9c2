// Host timeouts, range calculations and the earth-eclipse test.

#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/tests/core_services_table.h"
#include "framework/gui/PIFunctor.h"

namespace
{
using coreServicesTest::CoreServicesTest;
using coreServicesTest::text;
using coreServicesTest::WrapperCase;

// A plug-in object polling on a timeout, as the plug-ins do: the handler does its
// `work`, re-arms while `rearmMs` is not negative and keeps the new handle.
class Poller
{
public:
  // The functor is bound to this object's address, so a Poller has to stay alive and in place
  // while a timeout made with it can still fire.
  Poller() : functor(makeCallbackFunctor(this, &Poller::onTimeout)) {}
  // The order matters: `work` runs before the re-arm, so host time spent in `work` has already
  // passed when the next timeout is requested.
  int onTimeout(PIObject* sender, void* data)
  {
    fired.push_back(data);
    if (work)
      work();
    // Zero still re-arms; a negative value makes the current firing the last.
    if (rearmMs >= 0)
      handle = PICommon::createTimeout(rearmMs, functor);
    return 0;
  }
  // Stores the interval for the re-arm too, so a started poller repeats. A test that wants one
  // firing sets `rearmMs` back to -1 after this call, not before it.
  void start(int ms)
  {
    rearmMs = ms;
    handle = PICommon::createTimeout(ms, functor);
  }

  FunctorTwoParams__* functor;
  // Handle of the latest timeout; a re-arm overwrites it, so it matches the data of the last
  // firing only for a one-shot.
  void* handle = nullptr;
  int rearmMs = -1;
  std::vector<void*> fired;
  std::function<void()> work;
};

// Deterministic stand-ins for the scenario's answers: the value encodes every input
// so that a swapped argument shows.
bool encodeRange(unsigned long begin, unsigned long end, unsigned long calculation, int earthModel, double& value)
{
  // With single-digit inputs each one keeps a decimal digit of its own: entities 1 and 2, mask 4
  // and earth model 1 give 1 + 20 + 400 + 1000 = 1421, the answer the rangeCalculateValue row
  // expects.
  value = begin + 10.0 * end + 100.0 * calculation + 1000.0 * earthModel;
  return true;
}
// The return value says that an answer exists and `eclipsed` carries it: entity 7 gives true, read
// as 1, and entity 8 gives false, read as 0.
bool eclipsedWhenOdd(unsigned long entity, bool& eclipsed)
{
  eclipsed = entity % 2 == 1;
  return true;
}

class TimeoutsTest : public CoreServicesTest
{
protected:
  // Moves the clock first and then runs a single pass, answering how many handlers fired. Dividing
  // by 1000.0 keeps the fraction; an integer division would turn 24 ms into 0 s.
  std::size_t advanceMs(int ms)
  {
    clock().advance(ms / 1000.0);
    return core().runDueTimeouts();
  }
};

// The same rows serve the runs with and without a host. The lambdas hold `poller` by reference, so
// it must outlive the rows.
std::vector<WrapperCase> timeoutRows(Poller& poller)
{
  // A made-up handle no host issued. It is good enough here because removing an unknown handle is
  // accepted, and its value lets the row tell the handle from its address.
  void* const someHandle = reinterpret_cast<void*>(0x5150);
  return {
      {"createTimeout", [&poller] { return text(PICommon::createTimeout(10, poller.functor) != nullptr); }, 317, true,
       {0, 10}, {}, {}, 2, "true", "false",
       [&poller](const korvStandin::RecordSnapshot& s) {
         EXPECT_EQ(s.pointers[0], static_cast<void*>(poller.functor));
         EXPECT_NE(s.pointers[1], nullptr);
       }},
      {"removeTimeout", [someHandle] { return text(PICommon::removeTimeout(someHandle)); }, 317, true, {1}, {}, {}, 1,
       "0", "0",
       [someHandle](const korvStandin::RecordSnapshot& s) { EXPECT_NE(s.pointers[0], someHandle) << "sent by address"; }},
      // Mask 4 (altitude) on the flat earth between entities 1 and 2: the mask is the
      // third pointer and the earth model goes in ints[1].
      {"rangeCalculateValue",
       [] { return text(PICommon::rangeCalculateValue(1, 2, 4, PICommon::EARTHMODEL_FLATEARTH)); }, 436, true,
       {0, 1}, {}, {}, 4, "1421", "-999999999"},
      {"checkEarthEclipse(7)", [] { return text(PICommon::checkEarthEclipse(7)); }, 438, true, {0, -1}, {}, {}, 2, "1",
       "-1"},
      {"checkEarthEclipse(8)", [] { return text(PICommon::checkEarthEclipse(8)); }, 438, true, {0, -1}, {}, {}, 2, "0",
       "-1"},
  };
}

TEST_F(TimeoutsTest, TimeoutAndCalculationWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // Both scenario answers must be in place before the rows run, otherwise the calculations give
  // their not-available values.
  core().setRangeCalculator(encodeRange);
  core().setEclipseTest(eclipsedWhenOdd);
  Poller poller;
  expectRequests(timeoutRows(poller));
}

TEST_F(TimeoutsTest, TimeoutAndCalculationWrappersAnswerTheirPresetsWithNoHost)
{
  Poller poller;
  expectPresets(timeoutRows(poller));
}

TEST_F(TimeoutsTest, WithoutAScenarioTheCalculationsAnswerNotAvailable)
{
  EXPECT_EQ(PICommon::rangeCalculateValue(1, 2, 1, PICommon::EARTHMODEL_WGS84), -999999999.0);
  EXPECT_EQ(PICommon::checkEarthEclipse(1), -1);
  // A calculator that returns false gives the same answer as having none, and `value` is not
  // looked at.
  core().setRangeCalculator([](unsigned long, unsigned long, unsigned long, int, double&) { return false; });
  EXPECT_EQ(PICommon::rangeCalculateValue(1, 2, 1, PICommon::EARTHMODEL_WGS84), -999999999.0);
}

TEST_F(TimeoutsTest, AnEclipseFlagWithoutASuccessStatusIsNotAnAnswer)
{
  // The flag is set to true in both rounds, so an answer of -1 shows that the wrapper looks at the
  // status before the flag.
  for (int status : {-1, 2})
  {
    SCOPED_TRACE(status);
    // Takes over request 438 for this round. `status` is captured by value because the host keeps
    // the handler and calls it later.
    host().serve(438, korvStandin::RecordKind::CatchAll,
                 [status](korvStandin::ServiceRequest& r) -> void* {
                   auto& record = r.as<PI_DATA_CATCHALL>();
                   *static_cast<bool*>(record.pointers[1]) = true;
                   record.ints[1] = status;
                   return nullptr;
                 },
                 "test");
    EXPECT_EQ(PICommon::checkEarthEclipse(3), -1);
  }
}

TEST_F(TimeoutsTest, ATimerReArmedEvery10MsFiresTenTimesIn100Ms)
{
  Poller jump;
  jump.start(10);
  // The firings are due at 10, 20 up to 100 ms. A re-arm made inside a handler counts from the
  // time that firing was due; counted from the clock, already at 100, this pass would fire once.
  EXPECT_EQ(advanceMs(100), 10u) << "one pass catches up with the whole interval";
  EXPECT_EQ(jump.fired.size(), 10u);

  Poller steps;
  steps.start(10);
  for (int i = 0; i < 10; ++i)
    advanceMs(10);
  EXPECT_EQ(steps.fired.size(), 10u);
  // `jump` was never stopped, so it fired ten more times during the ten passes made for `steps`.
  EXPECT_EQ(jump.fired.size(), 20u);
}

TEST_F(TimeoutsTest, AChainOfLongSlicesFiresOnceAPassAndTheOthersStillFire)
{
  // A slice of long work re-armed every 10 ms, each taking 150 ms of the host's clock
  // (more than a pass's budget), a second behind the clock: it fires once a pass, not
  // until it has caught up.
  Poller slices;
  // Moves the host's clock from inside the handler, which is how a slow handler looks to the pass
  // without the test really waiting.
  slices.work = [this] { clock().advance(0.15); };
  slices.start(10);
  Poller other;
  other.start(500);
  EXPECT_EQ(advanceMs(1000), 2u) << "the slice, then the other that was due when the pass began";
  EXPECT_EQ(slices.fired.size(), 1u);
  EXPECT_EQ(other.fired.size(), 1u);
  // The clock was not advanced by the test in between: the slice is due again at 20 ms and the
  // other at 1000 ms, both already past.
  EXPECT_EQ(core().runDueTimeouts(), 2u) << "each once again, from where they were";
  EXPECT_EQ(slices.fired.size(), 2u);
  EXPECT_EQ(other.fired.size(), 2u);

  // Quick handlers catch up within a pass as before.
  slices.work = nullptr;
  // The clock is now near 1300 ms and the slice timer near 30 ms, so well over a hundred firings
  // are due; 50 is a loose lower bound.
  EXPECT_GT(core().runDueTimeouts(), 50u);
}

// The host's loop serves the window system's input between two plug-ins' slices of a
// burst: the pass calls it after each handler, in the order they fired; a pass asked
// for from there (a modal dialog's loop turning) fires nothing.
TEST_F(TimeoutsTest, WhatRunsBetweenHandlersRunsAfterEachAndStartsNoPassOfItsOwn)
{
  std::vector<std::string> order;
  Poller first, second;
  first.work = [&order] { order.push_back("first"); };
  second.work = [&order] { order.push_back("second"); };
  first.start(0);
  second.start(0);
  std::size_t nested = 0;
  const std::function<void()> between = [&] {
    order.push_back("between");
    nested += core().runDueTimeouts();
  };
  EXPECT_EQ(core().runDueTimeouts(between), 2u);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "between", "second", "between"}));
  EXPECT_EQ(nested, 0u) << "no pass inside the pass";
  // Without it, a pass is as before.
  order.clear();
  first.rearmMs = second.rearmMs = -1;
  EXPECT_EQ(core().runDueTimeouts(), 2u);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

  // A timeout made there (by a window's handler of the input served) counts from the
  // clock's time, not from the due time of the handler before it.
  Poller one, later;
  one.start(0);
  one.rearmMs = -1;
  clock().advance(2.0);
  const std::function<void()> makeOne = [&later] {
    if (later.handle == nullptr)
    {
      later.start(100);
      later.rearmMs = -1;
    }
  };
  EXPECT_EQ(core().runDueTimeouts(makeOne), 1u);
  ASSERT_NE(later.handle, nullptr);
  EXPECT_NEAR(core().timeouts().dueTime(later.handle), clock().now() + 0.1, 1e-6);
}

TEST_F(TimeoutsTest, ATimeoutFiresOnceWhenItsIntervalHasPassed)
{
  Poller poller;
  poller.start(25);
  ASSERT_NE(poller.handle, nullptr);
  poller.rearmMs = -1;
  // 24 ms is one short of the interval; the next millisecond reaches exactly 25, and a timeout
  // fires when its due time is reached, not passed.
  EXPECT_EQ(advanceMs(24), 0u);
  EXPECT_EQ(advanceMs(1), 1u);
  EXPECT_EQ(poller.fired, std::vector<void*>{poller.handle}) << "the handle comes as the data";
  EXPECT_EQ(advanceMs(100), 0u) << "one-shot";
}

TEST_F(TimeoutsTest, RemoveTimeoutOfNullMakesNoHostCall)
{
  // Drops whatever was logged earlier, so the size below counts requests of this call alone.
  journal().clear();
  EXPECT_EQ(PICommon::removeTimeout(nullptr), nullptr);
  EXPECT_EQ(journal().size(), 0u);
}

TEST_F(TimeoutsTest, ARemovedTimeoutDoesNotFireAndAFiredOneCanBeRemoved)
{
  Poller removed, fired;
  removed.start(10);
  fired.start(5);
  fired.rearmMs = -1;
  EXPECT_EQ(PICommon::removeTimeout(removed.handle), nullptr);
  // Both timeouts would be due by now, at 5 and 10 ms; the count of 1 is the one that was not
  // removed.
  EXPECT_EQ(advanceMs(10), 1u);
  EXPECT_TRUE(removed.fired.empty());
  ASSERT_EQ(fired.fired.size(), 1u);

  Poller other;
  other.start(10);
  EXPECT_EQ(PICommon::removeTimeout(fired.handle), nullptr) << "already fired: accepted";
  EXPECT_EQ(PICommon::removeTimeout(reinterpret_cast<void*>(0x77)), nullptr) << "unknown: accepted";
  EXPECT_TRUE(core().timeouts().isPending(other.handle)) << "other timeouts are untouched";
  EXPECT_EQ(advanceMs(10), 1u);
}

TEST_F(TimeoutsTest, OneFunctorServesManyTimeoutsInDueOrder)
{
  // `start` is not called, so `rearmMs` stays -1 and the four timeouts fire once. They come out by
  // due time, and the two at 10 ms in the order they were created.
  Poller poller;
  void* late = PICommon::createTimeout(15, poller.functor);
  void* early = PICommon::createTimeout(5, poller.functor);
  void* middle = PICommon::createTimeout(10, poller.functor);
  void* tie = PICommon::createTimeout(10, poller.functor);
  EXPECT_EQ(advanceMs(20), 4u);
  EXPECT_EQ(poller.fired, (std::vector<void*>{early, middle, tie, late}));
}

TEST_F(TimeoutsTest, AnIntervalOfZeroFiresOnTheNextPass)
{
  Poller poller;
  poller.start(0);
  EXPECT_EQ(core().runDueTimeouts(), 1u) << "the next pass, without the clock moving";
  // If a re-arm at 0 could fire in the pass that made it, that pass would never end.
  EXPECT_EQ(core().runDueTimeouts(), 1u) << "re-armed at 0: once per pass, never in the same pass";
  EXPECT_EQ(advanceMs(50), 1u);
  EXPECT_EQ(poller.fired.size(), 3u);
}

TEST_F(TimeoutsTest, TheEarliestDueTimeTellsAHostLoopHowLongItMayWait)
{
  // A negative due time stands for an empty list. The wait, in seconds, is the time left until the
  // earliest timeout, held between 0 and the given longest wait: due at 0.030 and asked at 0.028
  // it is 0.002.
  EXPECT_LT(core().timeouts().nextDueTime(), 0.0) << "nothing pending";
  const double now = clock().now();
  EXPECT_EQ(core().timeouts().waitBeforeNextPass(now, 0.005), 0.005) << "nothing pending: the longest wait";
  Poller late, early;
  late.start(30);
  early.start(10);
  EXPECT_NEAR(core().timeouts().nextDueTime(), now + 0.010, 1e-9);
  PICommon::removeTimeout(early.handle);
  EXPECT_NEAR(core().timeouts().nextDueTime(), now + 0.030, 1e-9);
  EXPECT_EQ(core().timeouts().waitBeforeNextPass(now, 0.005), 0.005) << "due later than the longest wait";
  EXPECT_NEAR(core().timeouts().waitBeforeNextPass(now + 0.028, 0.005), 0.002, 1e-9);
  EXPECT_EQ(core().timeouts().waitBeforeNextPass(now + 0.040, 0.005), 0.0) << "overdue: no wait";
  Poller atOnce;
  atOnce.start(0);
  EXPECT_NEAR(core().timeouts().nextDueTime(), now, 1e-9) << "a timeout of 0 ms is due at once";
  EXPECT_EQ(core().timeouts().waitBeforeNextPass(now, 0.005), 0.0);
}

TEST_F(TimeoutsTest, AHandlerCanRemoveAnotherPendingTimeout)
{
  struct Canceller
  {
    int onTimeout(PIObject*, void*)
    {
      PICommon::removeTimeout(victim);
      return 0;
    }
    void* victim = nullptr;
  } canceller;
  Poller victim;
  // Due at 5 ms, ahead of the victim at 10, and both fall in the same 20 ms pass. The pass must
  // therefore check that a timeout is still pending just before firing it.
  PICommon::createTimeout(5, makeCallbackFunctor(&canceller, &Canceller::onTimeout));
  victim.start(10);
  canceller.victim = victim.handle;
  EXPECT_EQ(advanceMs(20), 1u);
  EXPECT_TRUE(victim.fired.empty());
}

TEST_F(TimeoutsTest, TheHostRefusesANegativeIntervalOrANullCallback)
{
  Poller poller;
  EXPECT_EQ(PICommon::createTimeout(-1, poller.functor), nullptr);
  EXPECT_EQ(PICommon::createTimeout(10, nullptr), nullptr);
  // A refused request must leave nothing behind that a later pass could fire.
  EXPECT_EQ(core().timeouts().pendingCount(), 0u);
}

TEST_F(TimeoutsTest, AFailingHandlerDoesNotStopThePass)
{
  struct Thrower
  {
    int onTimeout(PIObject*, void*) { throw std::runtime_error("engine stopped"); }
  } thrower;
  Poller poller;
  PICommon::createTimeout(5, makeCallbackFunctor(&thrower, &Thrower::onTimeout));
  poller.start(10);
  poller.rearmMs = -1;
  // The handler that throws counts as fired too; its message is kept in the failure list and the
  // pass goes on to the poller.
  EXPECT_EQ(advanceMs(10), 2u);
  EXPECT_EQ(poller.fired.size(), 1u);
  EXPECT_EQ(core().timeouts().handlerFailures(), std::vector<std::string>{"engine stopped"});
}

TEST_F(TimeoutsTest, AnUnloadedPluginsTimeoutsAreDropped)
{
  Poller poller;
  poller.start(10);
  // Timeouts belong to the plug-in handle under which they were created, and go with it; firing
  // them later would call into an unloaded plug-in.
  core().forgetPlugin(pluginHandle());
  EXPECT_EQ(advanceMs(10), 0u);
  EXPECT_TRUE(poller.fired.empty());
}

TEST_F(TimeoutsTest, APassFiresAtMostItsLimitAndTheRestFollowNextPass)
{
  core().timeouts().setMaxFiringsPerPass(3);
  Poller poller;
  // Re-armed every 1 ms, ten firings are due after 10 ms. With the limit of 3 they spread over
  // four passes as 3, 3, 3 and 1, and the clock moves only before the first.
  poller.start(1);
  EXPECT_EQ(advanceMs(10), 3u);
  EXPECT_EQ(core().runDueTimeouts(), 3u);
  EXPECT_EQ(core().runDueTimeouts(), 3u);
  EXPECT_EQ(core().runDueTimeouts(), 1u);
  EXPECT_EQ(poller.fired.size(), 10u);
}
}
