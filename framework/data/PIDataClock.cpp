/*
 * Drives the scenario clock by turning each function into one request on PI_SERVICE_CLOCK. The
 * sub-operation goes in ints[0] and the inputs follow in the int and double lists. Getters put a
 * preset in the result slot, send, and read the same slot back, so a request the host leaves
 * unanswered yields the preset. Nothing is cached here: two reads are two requests and may differ
 * while the clock plays.
 */
#include "framework/data/PIDataClock.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataServices.h"

namespace PIData
{
namespace
{
// Commands and setters: the sub-operation, then the inputs.
void command(int op) { PICatchAllCall(PI_SERVICE_CLOCK).ints({op}).send(); }
void setInt(int op, int value) { PICatchAllCall(PI_SERVICE_CLOCK).ints({op, value}).send(); }
void setDouble(int op, double value) { PICatchAllCall(PI_SERVICE_CLOCK).ints({op}).doubles({value}).send(); }
// Getters: the result slot is ints[1] (preset 0) or doubles[0] (preset 0.0).
int getInt(int op) { return PICatchAllCall(PI_SERVICE_CLOCK).ints({op, 0}).send().intAt(1, 0); }
double getDouble(int op) { return PICatchAllCall(PI_SERVICE_CLOCK).ints({op}).doubles({0.0}).send().doubleAt(0, 0.0); }
}

void clockSetMode(PIClockMode_t mode, double startTime)
{
  // Mode and start time travel in one request, in ints[1] and doubles[0], so the host gets both
  // together.
  PICatchAllCall(PI_SERVICE_CLOCK).ints({PI_CLOCK_SET_MODE, mode}).doubles({startTime}).send();
}
PIClockMode_t clockGetMode() { return static_cast<PIClockMode_t>(getInt(PI_CLOCK_GET_MODE)); }
double clockGetTime() { return getDouble(PI_CLOCK_GET_TIME); }
void clockSetTime(double time, double threshold)
{
  PICatchAllCall(PI_SERVICE_CLOCK).ints({PI_CLOCK_SET_TIME}).doubles({time, threshold}).send();
}
double clockGetTALO() { return getDouble(PI_CLOCK_GET_TALO); }
void clockSetTALO(double talo) { setDouble(PI_CLOCK_SET_TALO, talo); }
bool clockIsPlaying() { return getInt(PI_CLOCK_IS_PLAYING) != 0; }
void clockStop() { command(PI_CLOCK_STOP); }
void clockPlay() { command(PI_CLOCK_PLAY); }
void clockAutoConfigureBeginEnd() { command(PI_CLOCK_AUTO_CONFIGURE_BEGIN_END); }
void clockSetBegin(double begin) { setDouble(PI_CLOCK_SET_BEGIN, begin); }
double clockGetBegin() { return getDouble(PI_CLOCK_GET_BEGIN); }
void clockSetEnd(double end) { setDouble(PI_CLOCK_SET_END, end); }
double clockGetEnd() { return getDouble(PI_CLOCK_GET_END); }
void clockSetStep(double step) { setDouble(PI_CLOCK_SET_STEP, step); }
double clockGetStep() { return getDouble(PI_CLOCK_GET_STEP); }
void clockDisableUserControls(bool disable) { setInt(PI_CLOCK_DISABLE_USER_CONTROLS, disable ? 1 : 0); }
bool clockGetUserControlsDisabled() { return getInt(PI_CLOCK_GET_USER_CONTROLS_DISABLED) != 0; }
void clockSetTimeFormat(PITimeFormat_t format) { setInt(PI_CLOCK_SET_TIME_FORMAT, format); }
PITimeFormat_t clockGetTimeFormat() { return getInt(PI_CLOCK_GET_TIME_FORMAT); }

double convertTime(int refYear, double seconds, int toYear)
{
  // doubles[0] is the result slot, so the input moves to doubles[1]: convertTime(2020, 60.0, 2021)
  // sends ints {op, 2020, 2021} and doubles {PI_INVALID_DOUBLE, 60.0}. With the two doubles
  // swapped, an unanswered request would return the input as if it were converted.
  return PICatchAllCall(PI_SERVICE_CLOCK)
      .ints({PI_CLOCK_CONVERT_TIME, refYear, toYear})
      .doubles({PI_INVALID_DOUBLE, seconds})
      .send()
      .doubleAt(0, PI_INVALID_DOUBLE);
}

double convertToScenarioTime(int refYear, double seconds)
{
  // Same slots as convertTime, but no target year is sent.
  return PICatchAllCall(PI_SERVICE_CLOCK)
      .ints({PI_CLOCK_CONVERT_TO_SCENARIO_TIME, refYear})
      .doubles({PI_INVALID_DOUBLE, seconds})
      .send()
      .doubleAt(0, PI_INVALID_DOUBLE);
}
}
