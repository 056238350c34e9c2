#ifndef KORV_FRAMEWORK_DATA_PIDATACLOCK_H
#define KORV_FRAMEWORK_DATA_PIDATACLOCK_H

// The scenario clock and time conversion between reference years: sub-operations
// of host service 246. Times are scenario seconds from the start of the scenario's
// reference year; the step is a duration in seconds. With no host bound the getters
// return 0 (modes, formats, flags), 0.0 (times, TALO, step) or PI_INVALID_DOUBLE
// (the two conversions), and the setters and commands do nothing.

#include "framework/data/PIDataRecords.h"

namespace PIData
{
// `startTime`: the scenario time the new mode starts at; -1.0 for none.
void clockSetMode(PIClockMode_t mode, double startTime);
PIClockMode_t clockGetMode();
double clockGetTime();
// `threshold` is passed unchanged (the plug-ins that seek the clock pass 0.0).
void clockSetTime(double time, double threshold);
double clockGetTALO();
void clockSetTALO(double talo);
bool clockIsPlaying();
void clockStop();
void clockPlay();
// The host sets begin and end from the data it holds.
void clockAutoConfigureBeginEnd();
void clockSetBegin(double begin);
double clockGetBegin();
void clockSetEnd(double end);
double clockGetEnd();
void clockSetStep(double step);
double clockGetStep();
void clockDisableUserControls(bool disable);
bool clockGetUserControlsDisabled();
void clockSetTimeFormat(PITimeFormat_t format);
PITimeFormat_t clockGetTimeFormat();
// The instant `seconds` after the start of `refYear`, counted from the start of
// `toYear`; PI_INVALID_DOUBLE when the host did not convert.
double convertTime(int refYear, double seconds, int toYear);
// `seconds` after the start of `refYear` as a scenario time; PI_INVALID_DOUBLE on failure.
double convertToScenarioTime(int refYear, double seconds);
}

#endif
