#ifndef KORV_CORE_TESTS_TIMEFORMATTERSUPPORT_H
#define KORV_CORE_TESTS_TIMEFORMATTERSUPPORT_H

// Helpers shared by the time formatter tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/Seconds.h"
#include "core/SystemTimeSource.h"
#include "core/TimeStamp.h"

namespace korvCoreTest {

constexpr std::int64_t DAY = 86400;

// The stamp `whole` seconds and `nanos` nanoseconds after the start of `year`.
inline korvCore::TimeStamp stampAt(int year, std::int64_t whole, std::int32_t nanos = 0) {
  return korvCore::TimeStamp(year, korvCore::Seconds(whole, nanos));
}

// "<whole> s + <nanos> ns".
inline std::string describe(const korvCore::Seconds& s) {
  return std::to_string(s.getSeconds()) + " s + " + std::to_string(s.getNanoseconds()) + " ns";
}

// Equal within Seconds' one-nanosecond tolerance.
inline testing::AssertionResult sameSeconds(const korvCore::Seconds& actual,
                                            const korvCore::Seconds& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << describe(actual) << ", expected " << describe(expected);
}

inline void expectStamp(const korvCore::TimeStamp& t, int year, std::int64_t whole,
                        std::int32_t nanos = 0) {
  EXPECT_EQ(t.referenceYear(), year);
  EXPECT_EQ(t.secondsSinceRefYear().getSeconds(), whole);
  EXPECT_EQ(t.secondsSinceRefYear().getNanoseconds(), nanos);
}

// Holds the wall clock at 1 June 2023 12:00 UTC, so a default TimeStamp (the
// failure value of some readers) is 2023 with zero seconds.
class FixedClock {
public:
  FixedClock()
      : source_([] { return korvCore::SystemClockReading::fromSeconds(1685620800.0); }) {}

  static korvCore::TimeStamp defaultStamp() { return stampAt(2023, 0); }

private:
  korvCore::ScopedSystemTimeSource source_;
};

}  // namespace korvCoreTest

#endif
