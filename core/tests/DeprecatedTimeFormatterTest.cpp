// The older day-of-year, month and weekday layouts.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DeprecatedTimeFormatters.h"
#include "core/tests/ScopedLocale.h"
#include "core/tests/TimeFormatterSupport.h"
#include "standin/notify/korvNotify.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace deprecatedTimeFormatterTestFile
{

namespace {

using korvCore::MIN_TIME_STAMP;
using korvCore::Seconds;
using korvCore::TimeFormatter;
using korvCore::TimeStamp;
using korvCore::Deprecated::DDD_HHMMSS_Formatter;
using korvCore::Deprecated::DDD_HHMMSS_YYYY_Formatter;
using korvCore::Deprecated::MD_MON_YYYY_HHMMSS_Formatter;
using korvCore::Deprecated::MON_MD_HHMMSS_YYYY_Formatter;
using korvCore::Deprecated::WKD_MON_MD_HHMMSS_Formatter;
using korvCore::Deprecated::WKD_MON_MD_HHMMSS_YYYY_Formatter;
using korvCoreTest::DAY;
using korvCoreTest::expectStamp;
using korvCoreTest::FixedClock;
using korvCoreTest::stampAt;

// ---- day of year ----

TEST(DayOfYearFormatters, Write) {
  const DDD_HHMMSS_Formatter ddd;
  const DDD_HHMMSS_YYYY_Formatter dddYear;
  const TimeStamp feb1 = stampAt(2020, 31 * DAY + 3723, 500000000);
  EXPECT_EQ(ddd.toString(feb1, 2020, 1), "032 1:02:03.5");
  EXPECT_EQ(ddd.toString(feb1, 2019, 1), "032 2020 01:02:03.5");  // another year: ordinal text
  EXPECT_EQ(ddd.toString(stampAt(2020, 43200), 2020, 1), "001 12:00:00.0");
  EXPECT_EQ(dddYear.toString(feb1, 2020, 1), "032 1:02:03.5 2020");
  EXPECT_EQ(dddYear.toString(feb1, 1999, 1), "032 1:02:03.5 2020");
  // A time rounding up to midnight is written as the next day, never as hour
  // 24, and reads back.
  const TimeStamp nearMidnight = stampAt(2020, 86399, 999600000);
  EXPECT_EQ(ddd.toString(nearMidnight, 2020, 3), "002 0:00:00.000");
  EXPECT_EQ(dddYear.toString(nearMidnight, 2020, 3), "002 0:00:00.000 2020");
  // Rounding into the next year: the text names the year.
  const TimeStamp nearNewYear = stampAt(2019, 365 * DAY - 1, 999600000);
  EXPECT_EQ(ddd.toString(nearNewYear, 2019, 3), "001 2020 00:00:00.000");
  EXPECT_EQ(dddYear.toString(nearNewYear, 2019, 3), "001 0:00:00.000 2020");
}

struct ReadCase {
  const char* text;
  int referenceYear;
  bool convertible;
  int status;
  int year;
  std::int64_t whole;
  std::int32_t nanos;
};

void checkReads(const TimeFormatter& formatter, const std::vector<ReadCase>& cases,
                const TimeStamp& failureValue) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' in " << c.referenceYear);
    EXPECT_EQ(formatter.canConvert(c.text), c.convertible);
    TimeStamp stamp = stampAt(2050, 12345);
    EXPECT_EQ(formatter.fromString(c.text, stamp, c.referenceYear), c.status);
    if (c.status == 0) {
      expectStamp(stamp, c.year, c.whole, c.nanos);
    } else {
      EXPECT_EQ(stamp, failureValue);
    }
  }
}

TEST(DayOfYearFormatters, ReadWithoutYear) {
  checkReads(DDD_HHMMSS_Formatter(),
             {
                 {"032 1:02:03.5", 2020, true, 0, 2020, 31 * DAY + 3723, 500000000},
                 {"365 23:59:59", 2021, true, 0, 2021, 364 * DAY + 86399, 0},
                 {"'032 01:02:03'", 2020, true, 0, 2020, 31 * DAY + 3723, 0},
                 // The acceptance test uses 1970, a year of 365 days.
                 {"366 12:00:00", 2020, false, 0, 2020, 365 * DAY + 43200, 0},
                 {"366 12:00:00", 2021, false, 1, 0, 0, 0},
                 {"032 24:00:00", 2020, false, 1, 0, 0, 0},
                 {"032 2020 01:02:03", 2020, false, 1, 0, 0, 0},
                 {"000 01:02:03", 2020, false, 1, 0, 0, 0},
                 {"032", 2020, false, 1, 0, 0, 0},
                 {"", 2020, false, 1, 0, 0, 0},
                 {"001 00:00:00", 1900, true, 1, 0, 0, 0},
                 // A reference year a time stamp cannot hold is refused.
                 {"032 1:02:03.5", 1950, true, 1, 0, 0, 0},
                 {"032 1:02:03.5", 2500, true, 1, 0, 0, 0},
             },
             MIN_TIME_STAMP);
}

TEST(DayOfYearFormatters, ReadWithYear) {
  checkReads(DDD_HHMMSS_YYYY_Formatter(),
             {
                 {"032 1:02:03.5 2020", 1999, true, 0, 2020, 31 * DAY + 3723, 500000000},
                 {"366 00:00:00 2020", 1999, true, 0, 2020, 365 * DAY, 0},
                 {"0032 1:02:03.5 2020", 1999, true, 0, 2020, 31 * DAY + 3723, 500000000},
                 {"366 00:00:00 2021", 1999, false, 1, 0, 0, 0},
                 {"032 01:02:03 +2020", 1999, false, 1, 0, 0, 0},
                 {"032 01:02:03 1900", 1999, false, 1, 0, 0, 0},
                 {"032 01:02:03 10000", 1999, false, 1, 0, 0, 0},
                 {"032 24:00:00 2020", 1999, false, 1, 0, 0, 0},
                 {"032 01:02:03", 1999, false, 1, 0, 0, 0},
                 // Years a time stamp cannot hold are refused, not clamped.
                 {"032 01:02:03 1950", 1999, true, 1, 0, 0, 0},
                 {"032 01:02:03 2500", 1999, true, 1, 0, 0, 0},
             },
             MIN_TIME_STAMP);
}

// ---- month and weekday ----

TEST(MonthWeekdayFormatters, WeekdayNames) {
  EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(stampAt(2019, 0)), "Tue");
  EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(stampAt(2019, 5 * DAY)), "Sun");
  EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(stampAt(2019, 6 * DAY)), "Mon");
  EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(stampAt(1970, 0)), "Thu");
  // The last nanosecond of a day still belongs to it (as a double it would
  // round up into the next day, past the end of the year here).
  EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(stampAt(2019, DAY - 1, 999999999)),
            "Tue");
  EXPECT_EQ(
      WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayString(stampAt(2019, 365 * DAY - 1, 999999999)),
      "Tue");
  EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter().toString(stampAt(2019, 365 * DAY - 1, 999999999),
                                                         1999, 9),
            "Tue Dec 31 23:59:59.999999999 2019");
  struct Case {
    const char* text;
    int number;
  };
  const Case cases[] = {{"Mon", 0}, {"Tue", 1},     {"TUE", 1},  {"tue", 1},  {"Thu", 3},
                        {"Thr", 3}, {"thr", 3},     {"Sun", 6},  {"Tuesday", -1},
                        {"Tu", -1}, {"Xyz", -1},    {"", -1},   {"FRI", 4},  {"fri", 4}};
  korvTest::underCAndTurkish([&] {
    for (const Case& c : cases) {
      EXPECT_EQ(WKD_MON_MD_HHMMSS_YYYY_Formatter::weekDayStringToInt(c.text), c.number) << c.text;
    }
  });
}

TEST(MonthWeekdayFormatters, Write) {
  const WKD_MON_MD_HHMMSS_YYYY_Formatter weekdayYear;
  const WKD_MON_MD_HHMMSS_Formatter weekday;
  const MON_MD_HHMMSS_YYYY_Formatter monthFirst;
  const MD_MON_YYYY_HHMMSS_Formatter dayFirst;
  const TimeStamp jan1 = stampAt(2019, 32707, 250000000);  // 1 January 2019 09:05:07.25
  EXPECT_EQ(weekdayYear.toString(jan1, 1999, 3), "Tue Jan 1 09:05:07.250 2019");
  EXPECT_EQ(weekdayYear.toString(jan1, 1999, 0), "Tue Jan 1 09:05:07 2019");
  EXPECT_EQ(weekday.toString(jan1, 2019, 3), "Tue Jan 1 09:05:07.250");
  EXPECT_EQ(weekday.toString(jan1, 2018, 3), "Tue Jan 1 09:05:07.250 2019");
  EXPECT_EQ(monthFirst.toString(jan1, 1999, 3), "Jan 1 09:05:07.250 2019");
  EXPECT_EQ(dayFirst.toString(jan1, 1999, 3), "1 Jan 2019 09:05:07.250");
  EXPECT_EQ(dayFirst.toString(stampAt(2019, 59 * DAY), 1999, 3), "1 Mar 2019 00:00:00.000");
  EXPECT_EQ(weekdayYear.toString(stampAt(2019, 5 * DAY + 60), 1999, 0), "Sun Jan 6 00:01:00 2019");

  // A time rounding up to midnight is written as the next day (weekday
  // included), never as hour 24, and reads back.
  const TimeStamp nearMidnight = stampAt(2019, 86399, 999600000);
  EXPECT_EQ(monthFirst.toString(nearMidnight, 1999, 3), "Jan 2 00:00:00.000 2019");
  EXPECT_EQ(weekdayYear.toString(nearMidnight, 1999, 3), "Wed Jan 2 00:00:00.000 2019");
  EXPECT_EQ(dayFirst.toString(nearMidnight, 1999, 3), "2 Jan 2019 00:00:00.000");
  TimeStamp back;
  EXPECT_EQ(monthFirst.fromString("Jan 2 00:00:00.000 2019", back, 1999), 0);
  expectStamp(back, 2019, DAY);
  // Into the next year: the weekday text without year names the new year.
  const TimeStamp nearNewYear = stampAt(2019, 365 * DAY - 1, 999600000);
  EXPECT_EQ(weekday.toString(nearNewYear, 2019, 3), "Wed Jan 1 00:00:00.000 2020");
  EXPECT_EQ(weekday.toString(nearNewYear, 2020, 3), "Wed Jan 1 00:00:00.000");

  std::ostringstream out;
  WKD_MON_MD_HHMMSS_YYYY_Formatter::toStream(out, jan1, 1);
  EXPECT_EQ(out.str(), "Tue Jan 1 09:05:07.3 2019");  // rounded half up
  EXPECT_EQ(out.fill(), '0');
}

// The readers of the four layouts share their token tests; one table runs each
// text through the layout it is written in.
TEST(MonthWeekdayFormatters, Read) {
  FixedClock clock;
  // Refusals caught from the calendar report themselves; keep them here.
  korvNotify::CaptureSink sink;
  const TimeStamp failure = FixedClock::defaultStamp();
  const std::int64_t jan1 = 43200;  // 12:00:00 on 1 January
  checkReads(WKD_MON_MD_HHMMSS_YYYY_Formatter(),
             {
                 // The weekday is not compared with the date (a Tuesday).
                 {"Mon Jan 1 12:00:00 2019", 0, true, 0, 2019, jan1, 0},
                 {"TUE JAN 1 12:00:00 2019", 0, true, 0, 2019, jan1, 0},
                 {"tue jan 01 12:00:00 2019", 0, true, 0, 2019, jan1, 0},
                 {"Thr Jan 1 12:00:00 2019", 0, true, 0, 2019, jan1, 0},
                 {"Tue Jan 1 09:05:07.250 2019", 0, true, 0, 2019, 32707, 250000000},
                 {"Tuesday Jan 1 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Xyz Jan 1 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Tue January 1 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00 1899", 0, false, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00 10000", 0, false, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00 +2019", 0, false, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00", 0, false, 1, 0, 0, 0},
                 // Years a time stamp cannot hold are refused, not clamped.
                 {"Mon Jan 1 00:00:00 1900", 0, true, 1, 0, 0, 0},
                 {"Fri Jan 1 00:00:00 2500", 0, true, 1, 0, 0, 0},
             },
             failure);
  checkReads(MON_MD_HHMMSS_YYYY_Formatter(),
             {
                 {"Jan 1 12:00:00 2019", 0, true, 0, 2019, jan1, 0},
                 {"Feb 29 08:00:00 2020", 0, true, 0, 2020, 59 * DAY + 28800, 0},
                 {"Feb 29 08:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 05 12:00:00 2019", 0, true, 0, 2019, 4 * DAY + 43200, 0},
                 {"Jan 0 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 32 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Apr 31 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan +5 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 5.0 12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 24:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 12:60:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 12:30:60 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 12:30:.5 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 -0:30:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 9:5:7 2019", 0, true, 0, 2019, 32707, 0},
                 {"Jan 1 12:30:07.125 2019", 0, true, 0, 2019, 45007, 125000000},
                 {"'  Jan 1 12:00:00 2019  '", 0, true, 0, 2019, jan1, 0},
                 {"\t Jan   1 12:00:00  2019 \r\n", 0, true, 0, 2019, jan1, 0},
                 {" 'Jan 1 12:00:00 2019'", 0, false, 1, 0, 0, 0},
                 {"Jan 1\t12:00:00 2019", 0, false, 1, 0, 0, 0},
                 {"Jan 1 12:00:00 2019 x", 0, false, 1, 0, 0, 0},
                 {"", 0, false, 1, 0, 0, 0},
                 {"Jan 1 12:00:00 2200", 0, true, 0, 2200, jan1, 0},
             },
             failure);
  checkReads(MD_MON_YYYY_HHMMSS_Formatter(),
             {
                 {"1 Jan 2019 12:00:00", 0, true, 0, 2019, jan1, 0},
                 {"1 Mar 2019 00:00:00.000", 0, true, 0, 2019, 59 * DAY, 0},
                 {"31 Apr 2019 12:00:00", 0, false, 1, 0, 0, 0},
                 {"1 Jan 1899 12:00:00", 0, false, 1, 0, 0, 0},
                 {"1 Jan 2019", 0, false, 1, 0, 0, 0},
             },
             failure);
  // Without a year: the date's year is the reference year; the acceptance
  // test uses 1970, so it refuses every 29 February.
  checkReads(WKD_MON_MD_HHMMSS_Formatter(),
             {
                 {"Tue Jan 1 12:00:00", 2019, true, 0, 2019, jan1, 0},
                 {"Sat Feb 29 08:00:00", 2020, false, 0, 2020, 59 * DAY + 28800, 0},
                 {"Sat Feb 29 08:00:00", 2019, false, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00 2019", 2019, false, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00", -1, true, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00", 1950, true, 1, 0, 0, 0},
                 {"Tue Jan 1 12:00:00", 2500, true, 1, 0, 0, 0},
             },
             failure);
}

}  // namespace

}  // namespace deprecatedTimeFormatterTestFile
