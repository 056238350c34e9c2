#include "core/SystemTime.h"
#include "core/SystemTimeSource.h"

#include <sys/time.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

namespace korvCore {

namespace {

// The installed source. The flag lets the default path skip the lock: it is
// only set while a replacement is installed (tests).
std::mutex sourceMutex;
std::shared_ptr<const SystemTimeSource> installedSource;  // guarded by sourceMutex
std::atomic<bool> sourceInstalled{false};

SystemClockReading readOperatingSystemClock() {
  struct timeval tv {};
  if (gettimeofday(&tv, nullptr) != 0) {
    return SystemClockReading{};
  }
  return SystemClockReading{static_cast<std::int64_t>(tv.tv_sec),
                            static_cast<std::int64_t>(tv.tv_usec)};
}

// Swaps in a new source and hands back the old one (empty = operating system).
SystemTimeSource exchangeSource(SystemTimeSource source) {
  std::shared_ptr<const SystemTimeSource> next;
  if (source) {
    next = std::make_shared<const SystemTimeSource>(std::move(source));
  }
  std::shared_ptr<const SystemTimeSource> previous;
  {
    std::lock_guard<std::mutex> lock(sourceMutex);
    previous = std::move(installedSource);
    installedSource = next;
    sourceInstalled.store(static_cast<bool>(next), std::memory_order_release);
  }
  return previous ? *previous : SystemTimeSource{};
}

// UTC calendar fields of a whole number of seconds since 1970. False when the
// time cannot be expressed as a calendar date (gmtime_r fails, or the year does
// not fit an int).
bool utcFields(std::int64_t seconds, std::tm& fields) {
  if (seconds < std::numeric_limits<std::time_t>::min() ||
      seconds > std::numeric_limits<std::time_t>::max()) {
    return false;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (gmtime_r(&t, &fields) == nullptr) {
    return false;
  }
  // tm_year counts from 1900; the year itself must still fit an int.
  return fields.tm_year <= std::numeric_limits<int>::max() - 1900;
}

double secondsIntoDay(const std::tm& f) {
  return f.tm_hour * 3600.0 + f.tm_min * 60.0 + f.tm_sec;
}

double secondsIntoYear(const std::tm& f) {
  return f.tm_yday * 86400.0 + secondsIntoDay(f);
}

// A replacement source may hand back microseconds outside 0..999999; carry
// them into the seconds so every reading below sees a proper fraction.
SystemClockReading normalised(SystemClockReading r) {
  std::int64_t carry = r.microseconds / 1000000;
  std::int64_t rest = r.microseconds % 1000000;
  if (rest < 0) {
    rest += 1000000;
    --carry;
  }
  std::int64_t seconds = 0;
  if (__builtin_add_overflow(r.seconds, carry, &seconds)) {
    seconds = carry > 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
  }
  return SystemClockReading{seconds, rest};
}

}  // namespace

SystemClockReading SystemClockReading::fromSeconds(double secondsSince1970) {
  // Beyond +-2^62 seconds the reading is meaningless anyway; keep the
  // conversions below defined.
  constexpr double limit = 4.6e18;
  if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) >= limit) {
    return SystemClockReading{};
  }
  double whole = std::floor(secondsSince1970);
  double micros = std::round((secondsSince1970 - whole) * 1e6);
  if (micros >= 1e6) {
    whole += 1.0;
    micros -= 1e6;
  }
  return SystemClockReading{static_cast<std::int64_t>(whole), static_cast<std::int64_t>(micros)};
}

void setSystemTimeSource(SystemTimeSource source) { exchangeSource(std::move(source)); }

void resetSystemTimeSource() { exchangeSource(SystemTimeSource{}); }

SystemClockReading readSystemClock() {
  if (!sourceInstalled.load(std::memory_order_acquire)) {
    return readOperatingSystemClock();
  }
  std::shared_ptr<const SystemTimeSource> source;
  {
    std::lock_guard<std::mutex> lock(sourceMutex);
    source = installedSource;
  }
  // Called outside the lock, so a source may itself read the clock readings.
  return source ? normalised((*source)()) : readOperatingSystemClock();
}

ScopedSystemTimeSource::ScopedSystemTimeSource(SystemTimeSource source)
    : previous_(exchangeSource(std::move(source))) {}

ScopedSystemTimeSource::~ScopedSystemTimeSource() { exchangeSource(std::move(previous_)); }

double getSystemTime() {
  const SystemClockReading now = readSystemClock();
  return static_cast<double>(now.seconds) + 1e-6 * static_cast<double>(now.microseconds);
}

int currentYear() {
  std::tm fields{};
  if (!utcFields(readSystemClock().seconds, fields)) {
    return std::numeric_limits<int>::max();
  }
  return fields.tm_year + 1900;
}

double systemTimeToSecsBgnYr() {
  const SystemClockReading now = readSystemClock();
  std::tm fields{};
  if (!utcFields(now.seconds, fields)) {
    return std::numeric_limits<double>::max();
  }
  return secondsIntoYear(fields) + 1e-6 * static_cast<double>(now.microseconds);
}

void systemTimeToSecsBgnYr(std::uint32_t& secondsOut, std::uint16_t& millisecondsOut) {
  const SystemClockReading now = readSystemClock();
  std::tm fields{};
  if (!utcFields(now.seconds, fields)) {
    secondsOut = std::numeric_limits<std::uint32_t>::max();
    millisecondsOut = std::numeric_limits<std::uint16_t>::max();
    return;
  }
  secondsOut = static_cast<std::uint32_t>(secondsIntoYear(fields));
  millisecondsOut = static_cast<std::uint16_t>(static_cast<double>(now.microseconds) * 0.001);
}

double systemTimeToSecsBgnDay() {
  const SystemClockReading now = readSystemClock();
  std::tm fields{};
  if (!utcFields(now.seconds, fields)) {
    return std::numeric_limits<double>::max();
  }
  return secondsIntoDay(fields) + 1e-6 * static_cast<double>(now.microseconds);
}

void timeSinceJan1970ToSecsBgnYr(double secondsSince1970, std::uint32_t& secondsOut,
                                 std::uint16_t& millisecondsOut, std::uint32_t& yearOut) {
  secondsOut = 0;
  millisecondsOut = 0;
  yearOut = 1970;
  // floor() must fit a 64-bit integer before it is converted.
  constexpr double limit = 9.2e18;
  if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) >= limit) {
    return;
  }
  const double wholeSeconds = std::floor(secondsSince1970);
  std::tm fields{};
  if (!utcFields(static_cast<std::int64_t>(wholeSeconds), fields) || fields.tm_year < -1900) {
    return;  // no calendar date, or a year before 0 that the unsigned year cannot hold
  }
  yearOut = static_cast<std::uint32_t>(fields.tm_year + 1900);
  secondsOut = static_cast<std::uint32_t>(secondsIntoYear(fields));
  millisecondsOut = static_cast<std::uint16_t>(1000.0 * (secondsSince1970 - wholeSeconds));
}

}  // namespace korvCore
