#ifndef KORV_STANDIN_HOST_DATA_SCENARIOCLOCK_H
#define KORV_STANDIN_HOST_DATA_SCENARIOCLOCK_H

// The scenario clock of the stand-in host. Times are scenario seconds (from the
// start of the scenario's reference year). While it plays, the clock advances at
// the rate of the host's wall clock (a virtual clock in tests):
// - step: plays when asked to; stops advancing at the end time when an end is set;
// - real time and free-wheel: start playing when the mode is set, and advance
//   without bound (the stand-in has no calendar source: real time runs from the
//   start time like free-wheel);
// - simulation: time moves only when set.

#include "standin/host/HostClock.h"

namespace korvStandin
{
enum class ClockMode
{
  Step = 0,
  RealTime = 1,
  FreeWheel = 2,
  Simulation = 3
};

// "step", "real time", "free-wheel", "simulation".
const char* clockModeName(ClockMode mode);
bool clockModeFromCode(int code, ClockMode& mode);

class ScenarioClock
{
public:
  // The "no start time" value of setMode.
  static constexpr double kNoStartTime = -1.0;

  explicit ScenarioClock(const HostClock& wall);

  // Back to the defaults: step mode, stopped at 0, no begin or end, step 1 s.
  void reset();

  ClockMode mode() const { return mode_; }
  // Switches mode; the time continues from `startTime`, or from the current time
  // when it is kNoStartTime. Real time and free-wheel start playing.
  void setMode(ClockMode mode, double startTime);

  double time() const;
  void setTime(double time);
  bool playing() const { return playing_; }
  void play();
  void stop();
  // Whether time moves with the wall clock now.
  bool advancing() const;

  double begin() const { return begin_; }
  void setBegin(double begin) { begin_ = begin; }
  double end() const { return end_; }
  void setEnd(double end) { end_ = end; }
  double step() const { return step_; }
  void setStep(double step) { step_ = step; }
  double talo() const { return talo_; }
  void setTalo(double talo) { talo_ = talo; }
  bool userControlsDisabled() const { return userControlsDisabled_; }
  void setUserControlsDisabled(bool disabled) { userControlsDisabled_ = disabled; }
  int timeFormat() const { return timeFormat_; }
  void setTimeFormat(int format) { timeFormat_ = format; }

private:
  // Fixes the current time as the new starting point of the advance.
  void reanchor(double time);

  const HostClock& wall_;
  ClockMode mode_ = ClockMode::Step;
  double anchorTime_ = 0.0;  // scenario time at anchorWall_
  double anchorWall_ = 0.0;  // wall-clock reading when the time was last fixed
  bool playing_ = false;
  double begin_ = 0.0;
  double end_ = 0.0;
  double step_ = 1.0;
  double talo_ = 0.0;
  bool userControlsDisabled_ = false;
  int timeFormat_ = 0;
};
}

#endif
