/*
 * Checks the calendar arithmetic behind time stamps: a year plus a span of seconds is brought into
 * its proper year, held between the 1970 minimum and the 2200 maximum, and then compared,
 * subtracted, moved or split into parts. Most tests run a table of inputs through the constructor
 * or an operator and check the stored year, whole seconds and nanoseconds one by one. Other
 * expected values come from a table of calendar dates, so leap years are checked against an
 * independent source. The tests of the default stamp replace the system clock for the length of a
 * block, which makes them independent of the day they run on.
 */
#include "core/TimeStamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/SystemTimeSource.h"
#include "core/tests/CalendarTables.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace timeStampTestFile
{

namespace {

using korvCore::MAX_TIME_STAMP;
using korvCore::MIN_TIME_STAMP;
using korvCore::Seconds;
using korvCore::TimeStamp;

// A common year has 365 * DAY = 31536000 seconds and a leap year 366 * DAY = 31622400, so second
// 31535999 is the last of a common year.
constexpr std::int64_t DAY = 86400;

// Compares the stored parts exactly. The stamp's own == accepts a difference of one nanosecond and
// would let a rounding slip pass. Failures are reported at these lines, so callers that loop add a
// SCOPED_TRACE to name the row.
void expectStamp(const TimeStamp& t, int year, std::int64_t whole, std::int32_t nanos = 0) {
  EXPECT_EQ(t.referenceYear(), year);
  EXPECT_EQ(t.secondsSinceRefYear().getSeconds(), whole);
  EXPECT_EQ(t.secondsSinceRefYear().getNanoseconds(), nanos);
}

// The maximum lies in the last second of 2200, which is not a leap year, but its fraction is
// 999999 ns and not 999999999. Rows further down that run past 2200 expect this exact value.
TEST(TimeStamp, Constants) {
  expectStamp(korvCore::INFINITE_TIME_STAMP, 16384, 0);
  expectStamp(MIN_TIME_STAMP, 1970, 0);
  expectStamp(MAX_TIME_STAMP, 2200, 31535999, 999999);
}

TEST(TimeStamp, Normalisation) {
  struct Case {
    int year;
    Seconds seconds;
    int expectedYear;
    std::int64_t whole;
    std::int32_t nanos;
  };
  // The 73049 days are the years 2000 to 2199: 200 * 365 = 73000, plus 49 leap days, because 2100
  // has none. Year 16384 marks the infinite stamp, which drops its seconds instead of being cut to
  // 2200 as the other late years are.
  const Case cases[] = {
      {2000, Seconds(366 * DAY + 10, 0), 2001, 10, 0},
      {2000, Seconds(366 * DAY - 1, 999999999), 2000, 366 * DAY - 1, 999999999},  // stays
      {2001, Seconds(-1, 0), 2000, 366 * DAY - 1, 0},
      {2005, Seconds(-1, 0), 2004, 366 * DAY - 1, 0},
      {2001, Seconds(0, -1), 2000, 366 * DAY - 1, 999999999},
      {2200, Seconds(-73049 * DAY, 0), 2000, 0, 0},
      {2000, Seconds(73049 * DAY + 5, 250), 2200, 5, 250},
      {1970, Seconds(-1, 0), 1970, 0, 0},                      // before 1970: minimum
      {2200, Seconds(365 * DAY, 0), 2200, 31535999, 999999},  // after 2200: maximum
      {1970, Seconds(1e10), 2200, 31535999, 999999},          // more than 231 years
      {2100, Seconds(-1e10), 1970, 0, 0},
      {2201, Seconds(), 2200, 31535999, 999999},
      {16384, Seconds(5.0), 16384, 0, 0},
      {16384, Seconds(-5.0), 16384, 0, 0},
      {std::numeric_limits<int>::max(), Seconds(), 2200, 31535999, 999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << " + " << c.seconds.convert_() << " s");
    expectStamp(TimeStamp(c.year, c.seconds), c.expectedYear, c.whole, c.nanos);
    // Starts from an unrelated valid time, so anything setTime left over from the old value would
    // show. It must end in the same state as the constructor.
    TimeStamp set(2050, Seconds(7.0));
    set.setTime(c.year, c.seconds);
    expectStamp(set, c.expectedYear, c.whole, c.nanos);
  }
}

// A reference year before 1970 with seconds that reach into 1970 or later
// keeps its instant; only instants before 1970 become the minimum.
TEST(TimeStamp, YearsBefore1970KeepInstantsFrom1970On) {
  struct Case {
    int year;
    Seconds seconds;
    int expectedYear;
    std::int64_t whole;
    std::int32_t nanos;
  };
  // 1969 has 365 days, so 400 days and 7 seconds from its start leave 35 days and 7 seconds in
  // 1970. In the last row the largest 64-bit count is about 292 billion years, which outweighs the
  // 2.1 billion years back to the smallest int, so the result is the maximum and not the minimum.
  const Case cases[] = {
      {1969, Seconds(), 1970, 0, 0},
      {1969, Seconds(10.0), 1970, 0, 0},
      {1969, Seconds(365 * DAY - 1, 500000000), 1970, 0, 0},  // 1969-12-31 23:59:59.5
      {1969, Seconds(365 * DAY, 0), 1970, 0, 0},              // exactly 1970-01-01
      {1969, Seconds(365 * DAY, 1), 1970, 0, 1},
      {1969, Seconds(400 * DAY + 7, 0), 1970, 35 * DAY + 7, 0},
      {1969, Seconds(365 * DAY + 365 * DAY + 3, 0), 1971, 3, 0},
      // 1900 to 2000-03-01: 100 years with 24 leap days, then 31 + 29 days.
      {1900, Seconds((36500 + 24 + 60) * DAY, 0), 2000, 60 * DAY, 0},
      {1900, Seconds(-1.0), 1970, 0, 0},
      {1969, Seconds(300.0 * 365 * DAY), 2200, 31535999, 999999},  // beyond 2200
      {std::numeric_limits<int>::min(), Seconds(), 1970, 0, 0},
      {std::numeric_limits<int>::min(), Seconds(std::numeric_limits<std::int64_t>::max(), 0), 2200,
       31535999, 999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << " + " << c.seconds.convert_() << " s");
    expectStamp(TimeStamp(c.year, c.seconds), c.expectedYear, c.whole, c.nanos);
  }
}

// Every time of the reference table, given as seconds since 1970 or since
// 1900, lands in the year and second datetime names.
TEST(TimeStamp, NormalisesLikePythonDatetime) {
  for (const auto& row : korvCoreTest::loadCalendarDates()) {
    SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.mday << " "
                                    << row.hour << ":" << row.minute << ":" << row.second);
    const TimeStamp from1970(1970, Seconds(row.epochSeconds, 0));
    const TimeStamp from1900(1900, Seconds(row.secsSince1900, 0));
    // Both stamps of such a row are cut to the minimum, so its year and second can't be recovered
    // and the checks below don't apply. compare_ answers 1 for equal.
    if (row.year < 1970) {
      EXPECT_EQ(from1970.compare_(MIN_TIME_STAMP), 1);
      EXPECT_EQ(from1900.compare_(MIN_TIME_STAMP), 1);
      continue;
    }
    expectStamp(from1970, row.year, row.secsOfYear);
    expectStamp(from1900, row.year, row.secsOfYear);
    // Goes the other way: from year and second of the year back to seconds since 1970, by
    // subtraction in both directions and by asking for 1970 as the reference year.
    const TimeStamp own(row.year, Seconds(row.secsOfYear, 0));
    EXPECT_EQ((own - MIN_TIME_STAMP).getSeconds(), row.epochSeconds);
    EXPECT_EQ((MIN_TIME_STAMP - own).getSeconds(), -row.epochSeconds);
    EXPECT_EQ(own.secondsSinceRefYear(1970).getSeconds(), row.epochSeconds);
  }
}

TEST(TimeStamp, DifferencesBetweenTableTimesMatchPython) {
  const auto rows = korvCoreTest::loadCalendarDates();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& a = rows[i];
    // The stride of 7 pairs rows from different places in the table, so the spans cross years in
    // both directions.
    const auto& b = rows[(i * 7 + 3) % rows.size()];
    if (a.year < 1970 || b.year < 1970) continue;
    SCOPED_TRACE(testing::Message() << a.epochSeconds << " and " << b.epochSeconds);
    const TimeStamp ta(a.year, Seconds(a.secsOfYear, 123456789));
    const TimeStamp tb(b.year, Seconds(b.secsOfYear, 0));
    const Seconds ab = ta - tb;
    const Seconds ba = tb - ta;
    EXPECT_EQ(ab.getSeconds(), a.epochSeconds - b.epochSeconds);
    // The fraction counts upwards from the whole seconds even in a negative span. If a is 10 s
    // before b, ab is -10 s + 123456789 ns and ba is 9 s + 876543211 ns.
    EXPECT_EQ(ab.getNanoseconds(), 123456789);
    // Exactly the negated span, to the nanosecond, in both directions.
    EXPECT_EQ((ab + ba).getSeconds(), 0);
    EXPECT_EQ((ab + ba).getNanoseconds(), 0);
    // Moving one stamp by the span lands on the other.
    EXPECT_EQ((tb + ab).compare_(ta), 1);
    EXPECT_EQ((ta - ab).compare_(tb), 1);
  }
}

TEST(TimeStamp, DifferenceIntoAnEarlierYearIsExactToTheNanosecond) {
  // Late in its year, the later stamp's seconds carry more digits than a
  // double holds to the nanosecond.
  const TimeStamp a(2000, Seconds(100, 500000000));
  // At this size neighbouring doubles are 2^-28 s apart, nearly 4 ns, so a difference taken
  // through a double would miss the last digits.
  const TimeStamp b(2001, Seconds(31535999, 123456789));
  const Seconds ab = a - b;
  const Seconds ba = b - a;
  // 2000 has 366 days: (31622400 - 100.5) + 31535999.123456789.
  EXPECT_EQ(ba.getSeconds(), 63158298);
  EXPECT_EQ(ba.getNanoseconds(), 623456789);
  // -63158298.623456789 is stored as -63158299 s plus 0.376543211 s, since the nanoseconds stay
  // positive.
  EXPECT_EQ(ab.getSeconds(), -63158299);
  EXPECT_EQ(ab.getNanoseconds(), 376543211);
  const TimeStamp c(2003, Seconds(31535999, 987654321));
  EXPECT_EQ(((c - a) + (a - c)).getSeconds(), 0);
  EXPECT_EQ(((c - a) + (a - c)).getNanoseconds(), 0);
}

// A difference with the infinite stamp is zero in either order, so a zero span alone does not
// prove that two stamps are equal.
TEST(TimeStamp, InfiniteStampAbsorbsDifferences) {
  const TimeStamp t(2000, Seconds(5.0));
  EXPECT_EQ((t - korvCore::INFINITE_TIME_STAMP).convert_(), 0.0);
  EXPECT_EQ((korvCore::INFINITE_TIME_STAMP - t).convert_(), 0.0);
  EXPECT_EQ(t.secondsSinceRefYear(16384).convert_(), 0.0);
  expectStamp(korvCore::INFINITE_TIME_STAMP + Seconds(10.0), 16384, 0);
}

TEST(TimeStamp, SecondsSinceOtherReferenceYears) {
  const TimeStamp t(2001, Seconds(10.0));
  EXPECT_EQ(t.secondsSinceRefYear(2001).getSeconds(), 10);
  EXPECT_EQ(t.secondsSinceRefYear(2000).getSeconds(), 366 * DAY + 10);
  // 2002 starts 365 days after 2001, so the count is negative: ten seconds into 2001 is 365 days
  // less 10 s before it.
  EXPECT_EQ(t.secondsSinceRefYear(2002).getSeconds(), -365 * DAY + 10);
  // A year before 1970 counts from 1970, one after 2200 from the maximum stamp.
  EXPECT_EQ(t.secondsSinceRefYear(1960).compare(t.secondsSinceRefYear(1970)), 1);
  EXPECT_EQ(t.secondsSinceRefYear(2300).compare(t - MAX_TIME_STAMP), 1);
}

TEST(TimeStamp, MovingBySeconds) {
  // The last second of the leap year 2000. Taking 366 days from it leaves -1 s, which is the last
  // second of 1999.
  const TimeStamp t(2000, Seconds(366 * DAY - 1, 0));
  expectStamp(t + Seconds(1.5), 2001, 0, 500000000);
  expectStamp(t - Seconds(366.0 * DAY), 1999, 365 * DAY - 1);
  expectStamp(TimeStamp(1971, Seconds(10.0)) - Seconds(400.0 * DAY), 1970, 0);  // before 1970
  expectStamp(TimeStamp(2001, Seconds(0.25)) - Seconds(0.5), 2000, 366 * DAY - 1, 750000000);
}

TEST(TimeStamp, ComparisonsTolerateOneNanosecond) {
  struct Case {
    TimeStamp a, b;
    int expected;
  };
  // The tolerance makes equality non-transitive: 100 equals 101 and 101 equals 102, yet 100 is
  // less than 102. It also does not reach over a year boundary: the fourth row is one nanosecond
  // apart and still compares as greater.
  const Case cases[] = {
      {TimeStamp(2000, Seconds(5, 100)), TimeStamp(2000, Seconds(5, 101)), 1},
      {TimeStamp(2000, Seconds(5, 100)), TimeStamp(2000, Seconds(5, 102)), 0},
      {TimeStamp(2000, Seconds(5, 102)), TimeStamp(2000, Seconds(5, 100)), 2},
      {TimeStamp(2001, Seconds()), TimeStamp(2000, Seconds(366 * DAY - 1, 999999999)), 2},
      {TimeStamp(2000, Seconds(366 * DAY + 3, 0)), TimeStamp(2001, Seconds(3.0)), 1},
  };
  for (const Case& c : cases) {
    // compare_ answers 0 for less, 1 for equal and 2 for greater, and the six operators have to
    // agree with it. Within the tolerance both <= and >= hold.
    EXPECT_EQ(c.a.compare_(c.b), c.expected);
    EXPECT_EQ(c.a == c.b, c.expected == 1);
    EXPECT_EQ(c.a < c.b, c.expected == 0);
    EXPECT_EQ(c.a > c.b, c.expected == 2);
    EXPECT_EQ(c.a <= c.b, c.expected != 2);
    EXPECT_EQ(c.a >= c.b, c.expected != 0);
    EXPECT_EQ(c.a != c.b, c.expected != 1);
  }
}

TEST(TimeStamp, TimeComponents) {
  // None of the expected parts is 9, so an output the call failed to set would be noticed.
  std::uint32_t days = 9, hours = 9, minutes = 9, seconds = 9;
  TimeStamp(2000, Seconds(59 * DAY + 3 * 3600 + 4 * 60 + 5, 900000000))
      .getTimeComponents(days, hours, minutes, seconds);
  // Days are counted from zero: 59 full days have passed, which makes this 29 February, the 60th
  // day of 2000.
  EXPECT_EQ(days, 59u);
  EXPECT_EQ(hours, 3u);
  EXPECT_EQ(minutes, 4u);
  EXPECT_EQ(seconds, 5u);  // nanoseconds ignored
}

TEST(TimeStamp, Factor) {
  const TimeStamp start(2000, Seconds(100.0));
  const TimeStamp end(2000, Seconds(200.0));
  // The factor is held between 0 and 1: a value before the start gives 0 and one after the end
  // gives 1. When start and end coincide there is no span to divide by, and the value's side of
  // the start decides.
  EXPECT_EQ(korvCore::getFactor(start, TimeStamp(2000, Seconds(50.0)), end), 0.0);
  EXPECT_EQ(korvCore::getFactor(start, start, end), 0.0);
  EXPECT_EQ(korvCore::getFactor(start, start, start), 0.0);
  EXPECT_EQ(korvCore::getFactor(start, TimeStamp(2000, Seconds(150.0)), end), 0.5);
  EXPECT_NEAR(korvCore::getFactor(start, TimeStamp(2000, Seconds(125.0)), end), 0.25, 1e-9);
  EXPECT_EQ(korvCore::getFactor(start, end, end), 1.0);
  EXPECT_EQ(korvCore::getFactor(start, TimeStamp(2001, Seconds()), end), 1.0);
  // A value after a start that equals the end.
  EXPECT_EQ(korvCore::getFactor(start, end, start), 1.0);
  // Across a year boundary.
  EXPECT_EQ(korvCore::getFactor(TimeStamp(2000, Seconds(366.0 * DAY - 10)),
                                TimeStamp(2001, Seconds()),
                                TimeStamp(2001, Seconds(10.0))),
            0.5);
}

TEST(TimeStamp, DefaultIsStartOfCurrentYear) {
  {
    // 2024-06-01 00:00:00 UTC.
    korvCore::ScopedSystemTimeSource clock(
        [] { return korvCore::SystemClockReading::fromSeconds(1717200000.0); });
    // Only the year is taken from the clock; the five months up to June are dropped.
    expectStamp(TimeStamp(), 2024, 0);
  }
  {
    // A clock that cannot be turned into a calendar date gives no year.
    korvCore::ScopedSystemTimeSource clock([] {
      return korvCore::SystemClockReading{std::numeric_limits<std::int64_t>::max(), 0};
    });
    // The fallback is the latest stamp, so a default stamp made under such a clock sorts after
    // ordinary times.
    EXPECT_EQ(TimeStamp().compare_(MAX_TIME_STAMP), 1);
  }
}

}  // namespace

}  // namespace timeStampTestFile
