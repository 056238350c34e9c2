/*
 * Works out scenario time on demand from an anchor, a scenario time paired with the wall-clock
 * reading taken with it, so nothing has to tick. Playing, stopping and setting the mode or time
 * take a new anchor, so later readings count only from that moment. The wall clock is held by
 * reference and must outlive this object.
 */
#include "standin/host/data/ScenarioClock.h"

namespace korvStandin
{
const char* clockModeName(ClockMode mode)
{
  switch (mode)
  {
  case ClockMode::Step: return "step";
  case ClockMode::RealTime: return "real time";
  case ClockMode::FreeWheel: return "free-wheel";
  case ClockMode::Simulation: return "simulation";
  }
  return "?";
}

bool clockModeFromCode(int code, ClockMode& mode)
{
  if (code < static_cast<int>(ClockMode::Step) || code > static_cast<int>(ClockMode::Simulation))
    return false;
  mode = static_cast<ClockMode>(code);
  return true;
}

ScenarioClock::ScenarioClock(const HostClock& wall) : wall_(wall) { reset(); }

void ScenarioClock::reset()
{
  mode_ = ClockMode::Step;
  playing_ = false;
  begin_ = 0.0;
  end_ = 0.0;
  step_ = 1.0;
  talo_ = 0.0;
  userControlsDisabled_ = false;
  timeFormat_ = 0;
  reanchor(0.0);
}

void ScenarioClock::reanchor(double time)
{
  anchorTime_ = time;
  anchorWall_ = wall_.now();
}

bool ScenarioClock::advancing() const { return playing_ && mode_ != ClockMode::Simulation; }

double ScenarioClock::time() const
{
  if (!advancing())
    return anchorTime_;
  double t = anchorTime_ + (wall_.now() - anchorWall_);
  // With the end at 100 and the anchor at 90, 15 s of play give 105, held to 100; an anchor set
  // past the end runs on.
  if (mode_ == ClockMode::Step && end_ > begin_ && anchorTime_ <= end_ && t > end_)
    t = end_;
  return t;
}

void ScenarioClock::setMode(ClockMode mode, double startTime)
{
  // time() depends on the mode, so it is read before mode_ changes.
  reanchor(startTime == kNoStartTime ? time() : startTime);
  mode_ = mode;
  if (mode == ClockMode::RealTime || mode == ClockMode::FreeWheel)
    playing_ = true;
}

void ScenarioClock::setTime(double time) { reanchor(time); }

void ScenarioClock::play()
{
  reanchor(time());
  playing_ = true;
}

void ScenarioClock::stop()
{
  reanchor(time());
  playing_ = false;
}
}
