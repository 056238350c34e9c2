// Clock and time conversion: one table of the wrappers against the stand-in host,
// the same table with no host, the live test of the feeds, the clock's advance and
// conversions between reference years checked against Python's datetime.

#include <cmath>
#include <functional>

#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace clockServicesTestFile
{

namespace
{
using namespace dataTest;
using korvStandin::ClockMode;
using korvStandin::Scenario;
using korvStandin::ScenarioClock;

// Serves two purposes in the table: the answer expected from both conversions when no host is
// there, and the first double of the record they send, ahead of the seconds.
const double INV = PIData::PI_INVALID_DOUBLE;

// One wrapper call with what is expected of it. Both table tests read the same rows: the hosted
// one uses arrange, call, answer, sent and effect, the hostless one only call and preset.
struct Row
{
  // Also handed to expectSent, so that a failure can be traced to its row.
  const char* name;
  std::function<void(Scenario&)> arrange;  // host state before the call (may be empty)
  // Returns text so that wrappers answering a double, an int, a bool or nothing fit in one table;
  // those without an answer return kNothing.
  std::function<std::string()> call;
  std::string answer;  // with the stand-in host
  std::string preset;  // with no host
  CatchAllSent sent;   // service 246
  std::function<void(const Scenario&)> effect;  // what the host keeps (may be empty)
};

std::vector<Row> rows()
{
  using namespace PIData;
  // In sent, the ints come first and start with the operation number, then the doubles. A wrapper
  // that expects an answer sends a slot for it: a second int of 0 for the mode, the yes/no
  // questions and the format, a first double for times. In the conversion rows the years 1970 and
  // 2000 lie 10957 days apart, or 946684800 s, so 10 s becomes 10 - 946684800 = -946684790, and in
  // the other direction 5 s becomes 946684805.
  return {
      {"clockSetMode", {}, [] { clockSetMode(PI_CLOCKMODE_FREEWHEEL, 120.0); return kNothing; }, kNothing, kNothing,
       {{1, 2}, {120.0}, {}, 0},
       [](const Scenario& s) {
         EXPECT_EQ(s.clock().mode(), ClockMode::FreeWheel);
         // An exact comparison is possible only because no clock time passes between the call and
         // this check; a free-wheeling clock moves on by itself.
         EXPECT_EQ(s.clock().time(), 120.0);
       }},
      {"clockSetMode no start", [](Scenario& s) { s.clock().setTime(33.0); },
       [] { clockSetMode(PI_CLOCKMODE_STEP, -1.0); return kNothing; }, kNothing, kNothing, {{1, 0}, {-1.0}, {}, 0},
       [](const Scenario& s) { EXPECT_EQ(s.clock().time(), 33.0) << "no start time keeps the time"; }},
      {"clockGetMode", [](Scenario& s) { s.clock().setMode(ClockMode::Simulation, 0.0); },
       [] { return show(static_cast<int>(clockGetMode())); }, "3", "0", {{2, 0}, {}, {}, 0}, {}},
      {"clockGetTime", [](Scenario& s) { s.clock().setTime(42.5); }, [] { return show(clockGetTime()); }, "42.5", "0",
       {{3}, {0.0}, {}, 0}, {}},
      {"clockSetTime", {}, [] { clockSetTime(99.0, 0.0); return kNothing; }, kNothing, kNothing,
       {{4}, {99.0, 0.0}, {}, 0}, [](const Scenario& s) { EXPECT_EQ(s.clock().time(), 99.0); }},
      {"clockGetTALO", [](Scenario& s) { s.clock().setTalo(2.5); }, [] { return show(clockGetTALO()); }, "2.5", "0",
       {{5}, {0.0}, {}, 0}, {}},
      {"clockSetTALO", {}, [] { clockSetTALO(7.0); return kNothing; }, kNothing, kNothing, {{6}, {7.0}, {}, 0},
       [](const Scenario& s) { EXPECT_EQ(s.clock().talo(), 7.0); }},
      {"clockIsPlaying", [](Scenario& s) { s.clock().play(); }, [] { return show(clockIsPlaying()); }, "true", "false",
       {{7, 0}, {}, {}, 0}, {}},
      {"clockStop", [](Scenario& s) { s.clock().play(); }, [] { clockStop(); return kNothing; }, kNothing, kNothing,
       {{8}, {}, {}, 0}, [](const Scenario& s) { EXPECT_FALSE(s.clock().playing()); }},
      {"clockPlay", {}, [] { clockPlay(); return kNothing; }, kNothing, kNothing, {{9}, {}, {}, 0},
       [](const Scenario& s) { EXPECT_TRUE(s.clock().playing()); }},
      {"clockAutoConfigureBeginEnd",
       [](Scenario& s) {
         // Two points at 10.0 and 70.0 give the scenario a span with no zero at either end, so
         // neither expected value could be a zero that was simply left in place.
         PIPlatformPoint first;
         first.time = 10.0;
         korvStandin::PlatformData platform;
         platform.points.add(first);
         // The variable is reused for the second point, so the test relies on the first one having
         // been stored with its own time.
         first.time = 70.0;
         platform.points.add(first);
         s.create(0, platform);
       },
       [] { clockAutoConfigureBeginEnd(); return kNothing; }, kNothing, kNothing, {{10}, {}, {}, 0},
       [](const Scenario& s) {
         // The range runs from the earliest point's time to the latest one's.
         EXPECT_EQ(s.clock().begin(), 10.0);
         EXPECT_EQ(s.clock().end(), 70.0);
       }},
      {"clockSetBegin", {}, [] { clockSetBegin(5.0); return kNothing; }, kNothing, kNothing, {{11}, {5.0}, {}, 0},
       [](const Scenario& s) { EXPECT_EQ(s.clock().begin(), 5.0); }},
      {"clockGetBegin", [](Scenario& s) { s.clock().setBegin(-3.0); }, [] { return show(clockGetBegin()); }, "-3", "0",
       {{12}, {0.0}, {}, 0}, {}},
      {"clockSetEnd", {}, [] { clockSetEnd(500.0); return kNothing; }, kNothing, kNothing, {{13}, {500.0}, {}, 0},
       [](const Scenario& s) { EXPECT_EQ(s.clock().end(), 500.0); }},
      {"clockGetEnd", [](Scenario& s) { s.clock().setEnd(86400.0); }, [] { return show(clockGetEnd()); }, "86400", "0",
       {{14}, {0.0}, {}, 0}, {}},
      {"clockSetStep", {}, [] { clockSetStep(0.25); return kNothing; }, kNothing, kNothing, {{15}, {0.25}, {}, 0},
       [](const Scenario& s) { EXPECT_EQ(s.clock().step(), 0.25); }},
      {"clockGetStep", [](Scenario& s) { s.clock().setStep(2.0); }, [] { return show(clockGetStep()); }, "2", "0",
       {{16}, {0.0}, {}, 0}, {}},
      {"clockDisableUserControls", {}, [] { clockDisableUserControls(true); return kNothing; }, kNothing, kNothing,
       {{17, 1}, {}, {}, 0}, [](const Scenario& s) { EXPECT_TRUE(s.clock().userControlsDisabled()); }},
      {"clockDisableUserControls false", [](Scenario& s) { s.clock().setUserControlsDisabled(true); },
       [] { clockDisableUserControls(false); return kNothing; }, kNothing, kNothing, {{17, 0}, {}, {}, 0},
       [](const Scenario& s) { EXPECT_FALSE(s.clock().userControlsDisabled()); }},
      {"clockGetUserControlsDisabled", [](Scenario& s) { s.clock().setUserControlsDisabled(true); },
       [] { return show(clockGetUserControlsDisabled()); }, "true", "false", {{18, 0}, {}, {}, 0}, {}},
      {"clockSetTimeFormat", {}, [] { clockSetTimeFormat(4); return kNothing; }, kNothing, kNothing,
       {{19, 4}, {}, {}, 0}, [](const Scenario& s) { EXPECT_EQ(s.clock().timeFormat(), 4); }},
      {"clockGetTimeFormat", [](Scenario& s) { s.clock().setTimeFormat(6); }, [] { return show(clockGetTimeFormat()); },
       "6", "0", {{20, 0}, {}, {}, 0}, {}},
      {"convertTime", {}, [] { return show(convertTime(1970, 10.0, 2000)); }, "-946684790", show(INV),
       {{21, 1970, 2000}, {INV, 10.0}, {}, 0}, {}},
      {"convertToScenarioTime", [](Scenario& s) { s.setReferenceYear(1970); },
       [] { return show(convertToScenarioTime(2000, 5.0)); }, "946684805", show(INV), {{22, 2000}, {INV, 5.0}, {}, 0},
       {}},
  };
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ClockServicesTest : public DataServicesTest
{
};

TEST_F(ClockServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer)
{
  // The lambda checks the record that reached the clock service against the row's expected one. It
  // captures this because expectSent is called on the fixture.
  runArrangedRows(rows(), [this](const Row& row) { expectSent(PIData::PI_SERVICE_CLOCK, row.sent, row.name); });
}

TEST_F(ClockServicesTest, WithNoHostEveryWrapperReturnsItsPreset)
{
  expectPresets(rows(), [](const Row& row) { return row.call(); });
}

// Any non-zero answer is yes.
TEST_F(ClockServicesTest, YesNoAnswersAreTrueForAnyNonZeroValue)
{
  // The 2 would expose a comparison with 1, and the -1 a test for values above zero.
  for (int answer : {1, 2, -1})
  {
    host().serve(PIData::PI_SERVICE_CLOCK, korvStandin::RecordKind::CatchAll,
                 [answer](korvStandin::ServiceRequest& r) -> void* {
                   // Slot 1 is the int these wrappers send as 0 and read back as the answer.
                   r.as<PI_DATA_CATCHALL>().ints[1] = answer;
                   return nullptr;
                 },
                 "test");
    EXPECT_TRUE(PIData::clockIsPlaying()) << answer;
    EXPECT_TRUE(PIData::clockGetUserControlsDisabled()) << answer;
  }
}

// A mode the host sends that no name stands for comes back as that number.
TEST_F(ClockServicesTest, AModeOutsideTheKnownOnesComesBackAsItsNumber)
{
  // One value above the known modes, one below zero and one of 1073741824, which would not survive
  // being narrowed to a smaller integer type.
  for (int answer : {99, -5, 1 << 30})
  {
    // A new handler is registered on every pass, and the check below holds only if the latest one
    // answers.
    host().serve(PIData::PI_SERVICE_CLOCK, korvStandin::RecordKind::CatchAll,
                 [answer](korvStandin::ServiceRequest& r) -> void* {
                   r.as<PI_DATA_CATCHALL>().ints[1] = answer;
                   return nullptr;
                 },
                 "test");
    // Compared as an int because no enumerator exists for these values.
    EXPECT_EQ(static_cast<int>(PIData::clockGetMode()), answer);
  }
}

// How the feeds decide that the host's scenario is live.
bool liveTest() { return PIData::isScenarioInitialized() && PIData::clockGetMode() >= PIData::PI_CLOCKMODE_FREEWHEEL; }

// Walks through a feed's life: start, mode changes, stop, and finally a clock mode set without a
// scenario. liveTest needs both an initialized scenario and a mode of at least free-wheel, so each
// half is made to fail in turn.
TEST_F(ClockServicesTest, TheLiveFeedStartSequenceMakesTheScenarioLive)
{
  // Makes the sequence start from no scenario, whatever the fixture has set up.
  PIData::deleteScenario();
  PIData::initializeScenario("dis", 3000, PIData::PI_MULTICAST, true);
  PIData::setDescription("DIS feed");
  PIData::setClassification("UNCLASSIFIED");
  PIData::setClassificationColor(0xFF00FF00u);
  PIData::setOriginLLA(0.6, -2.1, 0.0);
  PIData::setReferenceYear(2024);
  // With the scenario initialized above, this mode completes the second half of liveTest.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, 3600.0);
  EXPECT_TRUE(liveTest());

  struct Case
  {
    PIData::PIClockMode_t mode;
    bool live;
  };
  // liveTest compares modes by order. Step (0) and real time lie below free-wheel (2), simulation
  // (3) above it, so renumbering the modes would change which of them count as live.
  for (const Case& c : {Case{PIData::PI_CLOCKMODE_STEP, false}, Case{PIData::PI_CLOCKMODE_REALTIME, false},
                        Case{PIData::PI_CLOCKMODE_FREEWHEEL, true}, Case{PIData::PI_CLOCKMODE_SIMULATION, true}})
  {
    // A negative start time leaves the clock's time alone, so only the mode differs between the
    // cases.
    PIData::clockSetMode(c.mode, -1.0);
    EXPECT_EQ(liveTest(), c.live) << c.mode;
  }

  // The stop sequence of the feeds.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_STEP, -1.0);
  PIData::clockStop();
  PIData::clockAutoConfigureBeginEnd();
  EXPECT_FALSE(liveTest());
  // liveTest does not look at whether the clock runs, so the stop needs this check of its own.
  EXPECT_FALSE(PIData::clockIsPlaying());

  PIData::deleteScenario();
  // The mode alone would pass the comparison; only the missing scenario makes liveTest false here.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, 0.0);
  EXPECT_FALSE(liveTest()) << "no scenario, no live feed";
}

// Follows one clock through three modes, each step building on the time the last one left: 1000 +
// 2.5 = 1002.5, then + 1.0 = 1003.5, held there by the stop. Reordering the steps changes the
// expected numbers.
TEST_F(ClockServicesTest, FreeWheelAndRealTimeAdvanceWithTheWallClock)
{
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, 1000.0);
  // Free-wheel mode starts the clock by itself; clockPlay has not been called.
  EXPECT_TRUE(PIData::clockIsPlaying());
  clock().advance(2.5);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 1002.5);

  // The -1.0 means no start time, so real time takes over at 1002.5 instead of jumping.
  PIData::clockSetMode(PIData::PI_CLOCKMODE_REALTIME, -1.0);
  clock().advance(1.0);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 1003.5) << "continues from where free-wheel was";

  PIData::clockStop();
  clock().advance(10.0);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 1003.5);

  PIData::clockSetMode(PIData::PI_CLOCKMODE_SIMULATION, 50.0);
  // Playing is switched on so that the standing time below is due to simulation mode and not to
  // the earlier stop.
  PIData::clockPlay();
  clock().advance(10.0);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 50.0) << "simulation time moves only when set";
  PIData::clockSetTime(60.0, 0.0);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 60.0);
}

// No mode is set here, so the test depends on the one the fixture's clock starts in. From 15.0 the
// clock plays to 18.0; the next 30 s would reach 48.0 but are cut off at the end, 20.0.
TEST_F(ClockServicesTest, StepModePlaysUpToTheEnd)
{
  PIData::clockSetBegin(0.0);
  PIData::clockSetEnd(20.0);
  PIData::clockSetTime(15.0, 0.0);
  PIData::clockPlay();
  clock().advance(3.0);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 18.0);
  clock().advance(30.0);
  EXPECT_DOUBLE_EQ(PIData::clockGetTime(), 20.0);
}

TEST_F(ClockServicesTest, TheHostRefusesUnknownModesAndTimesThatAreNotNumbers)
{
  PIData::clockSetMode(PIData::PI_CLOCKMODE_SIMULATION, 5.0);
  // The 7 lies above the known modes and the -1 below them. The start time 9.0 must be dropped
  // together with the mode.
  PIData::clockSetMode(static_cast<PIData::PIClockMode_t>(7), 9.0);
  PIData::clockSetMode(static_cast<PIData::PIClockMode_t>(-1), 9.0);
  EXPECT_EQ(PIData::clockGetMode(), PIData::PI_CLOCKMODE_SIMULATION);
  EXPECT_EQ(PIData::clockGetTime(), 5.0);
  PIData::clockSetTime(std::nan(""), 0.0);
  // HUGE_VAL is infinity. No end has been set before, so the refusal leaves 0.0.
  PIData::clockSetEnd(HUGE_VAL);
  EXPECT_EQ(PIData::clockGetTime(), 5.0);
  EXPECT_EQ(PIData::clockGetEnd(), 0.0);
  // A record without the inputs changes nothing and answers nothing.
  PICatchAllCall(PIData::PI_SERVICE_CLOCK).ints({PIData::PI_CLOCK_SET_TIME}).send();
  // This request has only the operation number and no second int for the answer. The host must not
  // add one, hence the size of 1.
  EXPECT_EQ(PICatchAllCall(PIData::PI_SERVICE_CLOCK).ints({PIData::PI_CLOCK_GET_MODE}).send().record.ints.size(), 1u);
  EXPECT_EQ(PIData::clockGetTime(), 5.0);
}

// The same instant counted twice: seconds from the start of fromYear, and expected from the start
// of toYear.
struct YearCase
{
  int fromYear;
  double seconds;
  int toYear;
  double expected;
};

// Generated once by data/gen_year_time_cases.py (Python's datetime).
const YearCase kYearCases[] = {
#include "framework/data/tests/data/year_time_cases.inc"
};

TEST_F(ClockServicesTest, ConvertTimeAgreesWithPythonsDatetime)
{
  // The comparison is exact, not within a tolerance, so the conversion may not lose even a
  // fraction that the table's doubles hold.
  for (const YearCase& c : kYearCases)
    EXPECT_EQ(PIData::convertTime(c.fromYear, c.seconds, c.toYear), c.expected)
        << c.fromYear << " + " << c.seconds << " s from " << c.toYear;
}

TEST_F(ClockServicesTest, ConvertToScenarioTimeCountsFromTheReferenceYear)
{
  for (const YearCase& c : kYearCases)
  {
    // convertToScenarioTime takes no target year, so the reference year has to be set before each
    // conversion. That lets the same table check both functions.
    PIData::setReferenceYear(c.toYear);
    EXPECT_EQ(PIData::convertToScenarioTime(c.fromYear, c.seconds), c.expected) << c.fromYear << " -> " << c.toYear;
  }
}

// Covers a source year of 0, a target year of 10000 and a negative year, all outside the years 1
// to 9999 that datetime knows, then valid years with seconds that are not finite.
TEST_F(ClockServicesTest, ConversionsOutsideTheCalendarFail)
{
  struct Case
  {
    int fromYear;
    double seconds;
    int toYear;
  };
  for (const Case& c : {Case{0, 0.0, 2000}, Case{2000, 0.0, 10000}, Case{-5, 1.0, 1970},
                        Case{1970, std::nan(""), 2000}, Case{1970, HUGE_VAL, 2000}})
    EXPECT_EQ(PIData::convertTime(c.fromYear, c.seconds, c.toYear), PIData::PI_INVALID_DOUBLE) << c.fromYear;
  // The source year alone must cause the failure here; the reference year stays as the fixture
  // left it.
  EXPECT_EQ(PIData::convertToScenarioTime(0, 1.0), PIData::PI_INVALID_DOUBLE);
}
}

}  // namespace clockServicesTestFile
