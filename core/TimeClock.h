#ifndef KORV_CORE_TIMECLOCK_H
#define KORV_CORE_TIMECLOCK_H

// korvCore::TimeClock: a stopwatch for a scenario time line, driven by the
// system wall clock (korvCore::getSystemTime, seconds since 1970, through the
// replaceable time source of core/SystemTimeSource.h).
//
// While running, the clock reads
//   (wall clock - wall clock at the last start or rescale) * scale + time
// where `time` is the clock time at that moment. It can be stopped (the time
// freezes), restarted (it continues from the frozen time, or from a time given
// to start or setTime), reset and rescaled. Misuse never throws: the call does
// nothing (or answers 0.0) and records a text, read with getLastError. A
// successful call does not clear that text; resetLastError does.
//
// Not thread-safe: one thread at a time per clock.

#include <string>

namespace korvCore {

class TimeClock {
public:
  TimeClock() = default;

  // Starts (or restarts) the clock from its time: 0 after construction or
  // reset, the frozen time after a stop, or the value given to setTime.
  void start();
  // Starts the clock from `time` (clock seconds).
  void start(double time);
  // Freezes the clock at its current time; does nothing unless running.
  void stop();
  // Back to not started, time 0. The scale and the last error are kept.
  void reset();

  // The clock time: running, it advances at `scale` clock seconds per wall
  // second; stopped, the frozen time; not started, 0.0 (and an error text).
  double getTime() const;
  // Unscaled wall-clock seconds since the last start or rescale (also while
  // stopped); 0.0 and an error text when not started.
  double getDeltaTime() const;
  // Sets the time to start from. Refused (error text) while running.
  void setTime(double time);
  // Sets the clock seconds per wall-clock second. While running a different
  // scale is applied only with `force`, and then without a jump in time;
  // without `force` it is refused (error text).
  void setScale(double scale, bool force);
  double getScale() const { return scale_; }
  // True while running.
  bool isStarted() const { return state_ == RUNNING; }

  std::string getLastError() const { return lastError_; }
  void resetLastError() { lastError_.clear(); }

private:
  enum State { NOT_STARTED = 0, RUNNING = 1, STOPPED = 2 };

  double scale_ = 1.0;
  // Wall-clock time (seconds since 1970) of the last start or rescale.
  double startSystemTime_ = -1.0;
  // Clock time at startSystemTime_ while running, the frozen time while
  // stopped, the time to start from otherwise.
  double time_ = 0.0;
  State state_ = NOT_STARTED;
  // Written by the const readers too: it is a diagnostic, not part of the
  // clock's time state.
  mutable std::string lastError_;
};

}  // namespace korvCore

#endif
