/*
 * Measures a wait as the difference of two clock readings, with the result latched in done_.
 */
#include "core/CountDown.h"

#include "core/SystemTime.h"

namespace korvCore {

CountDown::CountDown(std::uint32_t milliseconds)
    : duration_(milliseconds),
      done_(milliseconds == 0),
      start_(milliseconds != 0 ? getSystemTime() : 0.0) {}

CountDown::~CountDown() = default;

bool CountDown::isDone() const {
  if (done_) {
    return true;
  }
  const double elapsed = getSystemTime() - start_;
  // Exactly the duration is not yet done: 500 needs more than 0.5 s.
  if (elapsed < 0.0 || 1000.0 * elapsed > duration_) {
    done_ = true;
  }
  return done_;
}

}  // namespace korvCore
