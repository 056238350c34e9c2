/*
 * Runs a scalable clock on getSystemTime. time_ holds the time gathered before the current run,
 * and while running the scaled wall time since startSystemTime_ is added to it. Stopping folds the
 * run into time_, so a later start() continues from there.
 */
#include "core/TimeClock.h"

#include "core/SystemTime.h"

namespace korvCore {

void TimeClock::start() {
  startSystemTime_ = getSystemTime();
  state_ = RUNNING;
}

void TimeClock::start(double time) {
  time_ = time;
  start();
}

void TimeClock::stop() {
  if (state_ != RUNNING) {
    return;
  }
  // Must come before the state change: once STOPPED, getTime returns the old time_ and the run
  // would be lost.
  time_ = getTime();
  state_ = STOPPED;
}

void TimeClock::reset() {
  state_ = NOT_STARTED;
  startSystemTime_ = -1.0;
  time_ = 0.0;
}

double TimeClock::getTime() const {
  switch (state_) {
    case NOT_STARTED:
      lastError_ = "getTime()  TimeClock has not been started";
      return 0.0;
    case RUNNING:
      return (getSystemTime() - startSystemTime_) * scale_ + time_;
    case STOPPED:
      return time_;
  }
  return 0.0;
}

double TimeClock::getDeltaTime() const {
  if (state_ == NOT_STARTED) {
    lastError_ = "getDeltaTime()  TimeClock has not been started";
    return 0.0;
  }
  return getSystemTime() - startSystemTime_;
}

void TimeClock::setTime(double time) {
  if (state_ == RUNNING) {
    lastError_ = "setTime()  TimeClock must be stopped in order to set time";
    return;
  }
  time_ = time;
}

void TimeClock::setScale(double scale, bool force) {
  if (state_ != RUNNING) {
    scale_ = scale;
    return;
  }
  if (scale == scale_) {
    return;
  }
  if (!force) {
    lastError_ = "setScale()  TimeClock must be stopped in order to set scale";
    return;
  }
  // One reading of the wall clock for both the time so far and the new start,
  // so the clock continues without a jump.
  const double now = getSystemTime();
  // Banks the run at the old scale: going from 1 to 2 after 10 s stores 10, and 3 s later getTime
  // gives 16.
  time_ = (now - startSystemTime_) * scale_ + time_;
  startSystemTime_ = now;
  scale_ = scale;
}

}  // namespace korvCore
