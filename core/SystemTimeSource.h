#ifndef KORV_CORE_SYSTEMTIMESOURCE_H
#define KORV_CORE_SYSTEMTIMESOURCE_H

// The replaceable time source behind korvCore::getSystemTime and every reading
// built on it (core/SystemTime.h), and through them exceptions, time stamps,
// clocks and count-downs. The default source is the operating system's wall
// clock (gettimeofday). Tests install a source of their own instead of
// sleeping:
//
//   double now = 1000.0;
//   korvCore::ScopedSystemTimeSource fake([&now] {
//     return korvCore::SystemClockReading::fromSeconds(now); });
//   ... now += 2.5; ...
//
// Installing and reading a source are safe from several threads; the default
// source costs no lock.

#include <cstdint>
#include <functional>

namespace korvCore {

// One reading of the wall clock: seconds since 1970-01-01 00:00:00 UTC and the
// microseconds within that second. A source may return microseconds outside
// 0..999999; readSystemClock carries them into the seconds.
struct SystemClockReading {
  std::int64_t seconds = 0;
  std::int64_t microseconds = 0;

  // The reading nearest to a time in seconds since 1970 (floor of the seconds,
  // the remainder rounded to whole microseconds). A value that is not finite or
  // does not fit gives the reading 0.
  static SystemClockReading fromSeconds(double secondsSince1970);
};

using SystemTimeSource = std::function<SystemClockReading()>;

// Installs a time source; an empty function restores the operating system's
// clock.
void setSystemTimeSource(SystemTimeSource source);

// Restores the operating system's clock.
void resetSystemTimeSource();

// Reads the installed time source (the operating system's clock by default);
// the microseconds of the result lie in 0..999999. A failing operating-system
// clock reads as 0 (1970-01-01).
SystemClockReading readSystemClock();

// Installs a time source for the lifetime of the object and puts back the one
// that was installed before.
class ScopedSystemTimeSource {
public:
  explicit ScopedSystemTimeSource(SystemTimeSource source);
  ~ScopedSystemTimeSource();
  ScopedSystemTimeSource(const ScopedSystemTimeSource&) = delete;
  ScopedSystemTimeSource& operator=(const ScopedSystemTimeSource&) = delete;

private:
  SystemTimeSource previous_;
};

}  // namespace korvCore

#endif
