#ifndef KORV_CORE_COUNTDOWN_H
#define KORV_CORE_COUNTDOWN_H

// korvCore::CountDown: a one-shot time-out of a number of milliseconds from
// its construction, on the system wall clock (korvCore::getSystemTime, through
// the replaceable time source of core/SystemTimeSource.h). Once it has run out
// it stays done; a wall clock that goes backwards also counts as run out, so a
// wait bounded by a count-down always ends. Make a new object for a new wait.

#include <cstdint>

namespace korvCore {

class CountDown {
public:
  // A count-down of `milliseconds`; a count-down of 0 is done at once.
  explicit CountDown(std::uint32_t milliseconds);
  virtual ~CountDown();

  // True once more than the duration has passed since construction (or the
  // wall clock went backwards); latched.
  bool isDone() const;

private:
  std::uint32_t duration_;
  mutable bool done_;
  // Wall-clock time (seconds since 1970) at construction; 0.0 for a zero
  // duration.
  double start_;
};

}  // namespace korvCore

#endif
