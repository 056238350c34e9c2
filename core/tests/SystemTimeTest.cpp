/*
 * Checks the functions that split seconds since 1970 into year, seconds of the year and
 * milliseconds, and the functions that read the current time from an installed clock source. The
 * expected calendar values come from a CSV table whose directory is named by an environment
 * variable, and the same rows drive both the splitting and the reading tests. The source is shared
 * by all threads, so most tests install theirs through a scoped object that puts the previous one
 * back. Tests that set a source directly have to reset it before they end, or later tests would
 * read a false clock.
 */
#include "core/SystemTime.h"
#include "core/SystemTimeSource.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using korvCore::ScopedSystemTimeSource;
using korvCore::SystemClockReading;

// One row of secs_bgn_yr.csv (generated from Python's datetime).
struct CalendarRow {
  double time;
  std::uint32_t year;
  std::uint32_t secsOfYear;
  std::uint32_t secsOfDay;
  std::uint16_t millis;
};

// Problems are recorded with ADD_FAILURE because the fatal ASSERT macros need a function returning
// void. The caller then loops over an empty list, but the test still fails.
std::vector<CalendarRow> loadCalendarRows() {
  const char* dir = std::getenv("KORV_CORE_TESTDATA");
  std::vector<CalendarRow> rows;
  if (dir == nullptr) {
    ADD_FAILURE() << "KORV_CORE_TESTDATA is not set";
    return rows;
  }
  std::ifstream in(std::string(dir) + "/secs_bgn_yr.csv");
  if (!in) {
    ADD_FAILURE() << "cannot open secs_bgn_yr.csv in " << dir;
    return rows;
  }
  std::string line;
  while (std::getline(in, line)) {
    // rfind with position 0 matches only at the start of the line, so this drops the header row
    // without searching the rest.
    if (line.empty() || line[0] == '#' || line.rfind("time_s", 0) == 0) continue;
    std::istringstream fields(line);
    std::string cell[5];
    // A row with too few fields leaves the later cells empty. std::stoul then throws, so a damaged
    // row ends the test instead of being read as zeros.
    for (std::string& c : cell) std::getline(fields, c, ',');
    rows.push_back(CalendarRow{korvCore::cLocaleStrtod(cell[0]), static_cast<std::uint32_t>(std::stoul(cell[1])),
                               static_cast<std::uint32_t>(std::stoul(cell[2])),
                               static_cast<std::uint32_t>(std::stoul(cell[3])),
                               static_cast<std::uint16_t>(std::stoul(cell[4]))});
  }
  // Without a minimum, a table holding only comments would let the loops over it pass while
  // checking nothing.
  EXPECT_GE(rows.size(), 10u);
  return rows;
}

// A clock that stands still at a reading the test chooses.
ScopedSystemTimeSource fixedClock(SystemClockReading reading) {
  // The lambda keeps its own copy of the reading, because the parameter is gone once this function
  // returns.
  return ScopedSystemTimeSource([reading] { return reading; });
}

TEST(SystemTime, SplitsTimeSince1970IntoYearSecondsAndMillis) {
  // The starting values differ from the expected ones, so an output that is never written fails
  // the test.
  std::uint32_t secs = 1, year = 1;
  std::uint16_t millis = 1;
  // One full day and a quarter second, still in 1970. A double holds 0.25 exactly, so 250 ms
  // involves no rounding.
  korvCore::timeSinceJan1970ToSecsBgnYr(86400.25, secs, millis, year);
  EXPECT_EQ(secs, 86400u);
  EXPECT_EQ(millis, 250u);
  EXPECT_EQ(year, 1970u);
}

TEST(SystemTime, SplitsTimesLikePythonDatetime) {
  for (const CalendarRow& row : loadCalendarRows()) {
    SCOPED_TRACE(testing::Message() << "time " << row.time);
    std::uint32_t secs = 0, year = 0;
    std::uint16_t millis = 0;
    korvCore::timeSinceJan1970ToSecsBgnYr(row.time, secs, millis, year);
    EXPECT_EQ(year, row.year);
    EXPECT_EQ(secs, row.secsOfYear);
    EXPECT_EQ(millis, row.millis);
  }
}

TEST(SystemTime, UnsplittableTimesGiveTheFallback) {
  // The last value, 1e17 seconds, is about 3.2 billion years: it fits a 64-bit second count, but
  // the year exceeds 2147483647.
  const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300, -1e300,
                        // beyond the int range of years
                        1e17};
  for (double t : bad) {
    SCOPED_TRACE(testing::Message() << "time " << t);
    std::uint32_t secs = 7, year = 7;
    std::uint16_t millis = 7;
    korvCore::timeSinceJan1970ToSecsBgnYr(t, secs, millis, year);
    EXPECT_EQ(secs, 0u);
    EXPECT_EQ(millis, 0u);
    EXPECT_EQ(year, 1970u);
  }
}

TEST(SystemTime, ReadingsFollowTheInstalledSource) {
  for (const CalendarRow& row : loadCalendarRows()) {
    SCOPED_TRACE(testing::Message() << "time " << row.time);
    const SystemClockReading reading = SystemClockReading::fromSeconds(row.time);
    // The source stays installed only while this object lives, so it needs a name; a temporary
    // would be gone before the checks below.
    auto clock = fixedClock(reading);
    const double fraction = 1e-6 * static_cast<double>(reading.microseconds);

    // This comparison is exact, so the function must add whole seconds and fraction just as the
    // line above does. The EXPECT_DOUBLE_EQ checks below allow a few units in the last place.
    EXPECT_EQ(korvCore::getSystemTime(), static_cast<double>(reading.seconds) + fraction);
    EXPECT_EQ(korvCore::currentYear(), static_cast<int>(row.year));
    EXPECT_DOUBLE_EQ(korvCore::systemTimeToSecsBgnYr(), row.secsOfYear + fraction);
    EXPECT_DOUBLE_EQ(korvCore::systemTimeToSecsBgnDay(), row.secsOfDay + fraction);

    std::uint32_t secs = 0;
    std::uint16_t millis = 0;
    korvCore::systemTimeToSecsBgnYr(secs, millis);
    EXPECT_EQ(secs, row.secsOfYear);
    // The expected value comes from the reading and not from the row, since fromSeconds has
    // already rounded the time to whole microseconds.
    EXPECT_EQ(millis, reading.microseconds / 1000);
  }
}

TEST(SystemTime, MillisecondsAreTruncatedMicroseconds) {
  // 999999 microseconds are 999.999 ms. Rounding would give 1000, which is no valid millisecond
  // count within a second.
  auto clock = fixedClock(SystemClockReading{86400, 999999});
  std::uint32_t secs = 0;
  std::uint16_t millis = 0;
  korvCore::systemTimeToSecsBgnYr(secs, millis);
  EXPECT_EQ(secs, 86400u);
  EXPECT_EQ(millis, 999u);
  EXPECT_DOUBLE_EQ(korvCore::getSystemTime(), 86400.999999);
}

TEST(SystemTime, ClockBeyondTheCalendarGivesSentinels) {
  // The largest 64-bit second count lies some 292 billion years ahead. Each result is then the
  // maximum of its own type: int, double, 32-bit and 16-bit unsigned.
  auto clock = fixedClock(SystemClockReading{std::numeric_limits<std::int64_t>::max(), 0});
  EXPECT_EQ(korvCore::currentYear(), 2147483647);
  EXPECT_EQ(korvCore::systemTimeToSecsBgnYr(), std::numeric_limits<double>::max());
  EXPECT_EQ(korvCore::systemTimeToSecsBgnDay(), std::numeric_limits<double>::max());
  std::uint32_t secs = 0;
  std::uint16_t millis = 0;
  korvCore::systemTimeToSecsBgnYr(secs, millis);
  EXPECT_EQ(secs, 4294967295u);
  EXPECT_EQ(millis, 65535u);
}

TEST(SystemTime, SourceMicrosecondsOutsideOneSecondAreCarried) {
  {
    // 1500000 microseconds are 1.5 s, so 10 s becomes 11.5 s.
    auto clock = fixedClock(SystemClockReading{10, 1500000});
    EXPECT_DOUBLE_EQ(korvCore::getSystemTime(), 11.5);
    EXPECT_DOUBLE_EQ(korvCore::systemTimeToSecsBgnDay(), 11.5);
  }
  {
    // A negative part borrows from the seconds: 10 s less 1 microsecond is 9 s and 999999
    // microseconds, hence 999 ms below.
    auto clock = fixedClock(SystemClockReading{10, -1});
    EXPECT_DOUBLE_EQ(korvCore::getSystemTime(), 9.999999);
    std::uint32_t secs = 0;
    std::uint16_t millis = 0;
    korvCore::systemTimeToSecsBgnYr(secs, millis);
    EXPECT_EQ(secs, 9u);
    EXPECT_EQ(millis, 999u);
  }
}

TEST(SystemTime, ReadingFromSeconds) {
  struct Case {
    double seconds;
    std::int64_t wholeSeconds;
    std::int64_t microseconds;
  };
  // Seconds are rounded down, so the microseconds stay within 0 to 999999: -0.5 becomes -1 s plus
  // 500000. NaN and values out of range give a zero reading.
  const Case cases[] = {
      {86400.25, 86400, 250000},
      {-0.5, -1, 500000},
      {1.9999999, 2, 0},  // rounds up into the next second
      {std::nan(""), 0, 0},
      {1e300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seconds " << c.seconds);
    const SystemClockReading r = SystemClockReading::fromSeconds(c.seconds);
    EXPECT_EQ(r.seconds, c.wholeSeconds);
    EXPECT_EQ(r.microseconds, c.microseconds);
  }
}

TEST(SystemTime, ScopedSourcesNestAndRestore) {
  double outer = 100.0;
  // The capture is by reference so that later assignments to outer move the clock. The variable is
  // declared first and therefore outlives the source.
  ScopedSystemTimeSource outerClock([&outer] { return SystemClockReading::fromSeconds(outer); });
  EXPECT_EQ(korvCore::getSystemTime(), 100.0);
  outer = 102.5;  // a test advances its clock without sleeping
  EXPECT_EQ(korvCore::getSystemTime(), 102.5);
  {
    auto inner = fixedClock(SystemClockReading{5, 0});
    EXPECT_EQ(korvCore::getSystemTime(), 5.0);
  }
  EXPECT_EQ(korvCore::getSystemTime(), 102.5);
}

TEST(SystemTime, SetAndResetSource) {
  korvCore::setSystemTimeSource([] { return SystemClockReading{42, 0}; });
  EXPECT_EQ(korvCore::getSystemTime(), 42.0);
  korvCore::setSystemTimeSource(korvCore::SystemTimeSource{});  // empty: back to the OS clock
  // 1.5e9 seconds falls in 2017, far above the small fake readings, so only a real clock passes.
  EXPECT_GT(korvCore::getSystemTime(), 1.5e9);
  korvCore::setSystemTimeSource([] { return SystemClockReading{43, 0}; });
  korvCore::resetSystemTimeSource();
  EXPECT_GT(korvCore::getSystemTime(), 1.5e9);
}

TEST(SystemTime, SwappingSourcesWhileOtherThreadsRead) {
  // Readers must always see either the old or the new source, never a torn or
  // released one (checked by the sanitizers).
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        const double t = korvCore::getSystemTime();
        // The three accepted cases are the scoped source, its replacement, and the system clock
        // seen between two rounds of the loop below.
        EXPECT_TRUE(t == 1.0 || t == 2.0 || t > 1.5e9) << t;
      }
    });
  }
  for (int i = 0; i < 500; ++i) {
    ScopedSystemTimeSource one([] { return SystemClockReading{1, 0}; });
    // Replaces the source while the scoped one is still alive, so its destructor runs with another
    // source installed.
    korvCore::setSystemTimeSource([] { return SystemClockReading{2, 0}; });
  }
  // A thread that is still joinable when the vector is destroyed would terminate the program.
  for (std::thread& t : readers) t.join();
  korvCore::resetSystemTimeSource();
}

TEST(SystemTime, DefaultSourceIsTheOperatingSystemClock) {
  const double before = static_cast<double>(std::time(nullptr));
  const double now = korvCore::getSystemTime();
  // time() reads the kernel's coarse clock, which can trail the precise one by a tick:
  // just after a second turns, it may still name the second before.
  const double after = static_cast<double>(std::time(nullptr)) + 2.0;
  EXPECT_GE(now, before);
  // If now is 10.0005 while time() still says 9, the limit is 11 and the check holds; adding only
  // 1 would give 10 and fail.
  EXPECT_LT(now, after);

  const double intoDay = korvCore::systemTimeToSecsBgnDay();
  EXPECT_GE(intoDay, 0.0);
  EXPECT_LT(intoDay, 86400.0);
  const int year = korvCore::currentYear();
  EXPECT_GE(year, 2024);
  EXPECT_LT(year, 2200);
}

}  // namespace
