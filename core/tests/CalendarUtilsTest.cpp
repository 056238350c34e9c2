/*
 * Checks the calendar functions against reference tables generated from Python's datetime and
 * against fixed values for limits, error codes and rounding. The tables come through
 * CalendarTables.h, which needs KORV_CORE_TESTDATA to be set and records a failure otherwise.
 * Years appear in two forms, as years since 1900 and as full years, and the functions differ in
 * which they take, so many calls convert between them. Calendar structures are compared by
 * expectFields, and refusals by expectTimeException.
 */
#include "core/CalendarUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <string>

#include "core/Exception.h"
#include "core/TimeStamp.h"
#include "core/tests/CalendarTables.h"
#include "core/NumberText.h"

namespace {

using korvCore::TimeException;

// Runs `call`, expecting a TimeException with the code (and, when given, the
// exact description).
void expectTimeException(const std::function<void()>& call, int code,
                         const std::string& description = std::string()) {
  // Only TimeException is caught; another type leaves the helper and is reported by gtest itself.
  // A call that returns normally reaches ADD_FAILURE, so a missing exception cannot pass
  // unnoticed.
  try {
    call();
    ADD_FAILURE() << "no TimeException (expected code " << code << ")";
  } catch (const TimeException& e) {
    EXPECT_EQ(e.code(), code) << e.rawDescription();
    if (!description.empty()) {
      EXPECT_EQ(e.rawDescription(), description);
    }
  }
}

// Takes the std::tm conventions: year since 1900, month and year day from 0, month day from 1,
// weekday from Sunday = 0. The daylight saving flag must be 0, so a result may not leave it as
// unknown (negative).
void expectFields(const std::tm& t, int yearSince1900, int month0, int mday, int yday, int wday,
                  int hour, int minute, int second) {
  EXPECT_EQ(t.tm_year, yearSince1900);
  EXPECT_EQ(t.tm_mon, month0);
  EXPECT_EQ(t.tm_mday, mday);
  EXPECT_EQ(t.tm_yday, yday);
  EXPECT_EQ(t.tm_wday, wday);
  EXPECT_EQ(t.tm_hour, hour);
  EXPECT_EQ(t.tm_min, minute);
  EXPECT_EQ(t.tm_sec, second);
  EXPECT_EQ(t.tm_isdst, 0);
}

// Leap years, year lengths and the weekday of 1 January of every year
// 1900 .. 2400 against datetime, with the year given both as years since 1900
// and (above 1900) as the full year.
TEST(Calendar, YearsMatchPythonDatetime) {
  // Rows must run from 1900 without gaps, so that the index of a row equals its years since 1900.
  // The lookups of other rows below depend on that.
  const auto years = korvCoreTest::loadCalendarYears();
  int leapYearsSoFar = 0;
  for (const auto& row : years) {
    SCOPED_TRACE(testing::Message() << "year " << row.year);
    const int since1900 = row.year - 1900;
    EXPECT_EQ(korvCore::isLeapYear(since1900), row.leap);
    EXPECT_EQ(korvCore::daysPerYear(since1900), row.days);
    EXPECT_EQ(korvCore::getWeekDay(since1900, 0), row.jan1Weekday);
    // leapDays counts the leap years before the given one and not the year itself: 4 (1904) gives
    // 0 and 5 gives 1. The running total is therefore raised at the end of the loop body, after
    // this check.
    EXPECT_EQ(korvCore::leapDays(since1900), leapYearsSoFar);
    // 1900 itself cannot be given as a full year, since it would be taken as years since 1900,
    // which makes it 3800.
    if (row.year > 1900) {
      EXPECT_EQ(korvCore::isLeapYear(row.year), row.leap);
      EXPECT_EQ(korvCore::getWeekDay(row.year, 0), row.jan1Weekday);
    }
    if (since1900 >= 4) {
      // Start of the four-year block the year lies in: 2003 is 103, and 4 * (103 / 4) is 100, the
      // year 2000. Values below 4 are left out because getLeapDay throws for them.
      const int cycleStart = 4 * (since1900 / 4);
      EXPECT_EQ(korvCore::getLeapDay(since1900), years[cycleStart].jan1Weekday);
    }
    // The last day of the year leads into the next one's 1 January.
    if (row.year < 2400) {
      EXPECT_EQ((korvCore::getWeekDay(since1900, row.days - 1) + 1) % 7,
                years[since1900 + 1].jan1Weekday);
    }
    leapYearsSoFar += row.leap ? 1 : 0;
  }
}

TEST(Calendar, EveryDayOfTheYearRoundTrips) {
  for (int year : {1900, 1970, 2000, 2023, 2024, 2100, 2200}) {
    SCOPED_TRACE(testing::Message() << "year " << year);
    const int days = korvCore::daysPerYear(year);
    int previousMonth = 0;
    // Besides the round trip, the month may stay or rise by one, and a new month must begin on day
    // 1. With December required at the end, no month can be skipped. ASSERT ends the whole test at
    // the first wrong day, which avoids hundreds of follow-on failures.
    for (int yday = 0; yday < days; ++yday) {
      int month = -1, mday = -1;
      korvCore::getMonthAndDayOfMonth(month, mday, year, yday);
      ASSERT_EQ(korvCore::getYearDay(month, mday, year), yday);
      ASSERT_GE(mday, 1);
      ASSERT_LE(mday, korvCore::daysPerMonth(year, month));
      ASSERT_TRUE(month == previousMonth || (month == previousMonth + 1 && mday == 1));
      previousMonth = month;
    }
    EXPECT_EQ(previousMonth, 11);
  }
  // Leap days.
  EXPECT_EQ(korvCore::getYearDay(1, 29, 2000), 59);
  EXPECT_EQ(korvCore::getYearDay(1, 29, 2024), 59);
  EXPECT_EQ(korvCore::getYearDay(2, 1, 2024), 60);
  EXPECT_EQ(korvCore::getYearDay(2, 1, 2023), 59);
  int month = -1, mday = -1;
  korvCore::getMonthAndDayOfMonth(month, mday, 2000, 59);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(mday, 29);
  EXPECT_EQ(korvCore::daysPerMonth(100, 1), 29);
  EXPECT_EQ(korvCore::daysPerMonth(2100, 1), 28);
}

TEST(Calendar, DatesMatchPythonDatetime) {
  for (const auto& row : korvCoreTest::loadCalendarDates()) {
    SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.mday);
    // Table months run from 1 and getYearDay's from 0, hence the - 1, whereas isValidDMY takes
    // months from 1. getWeekDay gets years since 1900, as a full 1900 would be read as 3800.
    EXPECT_EQ(korvCore::getYearDay(row.month - 1, row.mday, row.year), row.yday);
    EXPECT_EQ(korvCore::getWeekDay(row.year - 1900, row.yday), row.wday);
    EXPECT_TRUE(korvCore::isValidDMY(row.mday, row.month, row.year));
    int month = -1, mday = -1;
    korvCore::getMonthAndDayOfMonth(month, mday, row.year, row.yday);
    EXPECT_EQ(month, row.month - 1);
    EXPECT_EQ(mday, row.mday);
  }
}

TEST(Calendar, DocumentedValues) {
  EXPECT_TRUE(korvCore::isLeapYear(100));
  EXPECT_TRUE(korvCore::isLeapYear(2000));
  EXPECT_FALSE(korvCore::isLeapYear(1900));  // read as 3800
  EXPECT_FALSE(korvCore::isLeapYear(2100));
  EXPECT_FALSE(korvCore::isLeapYear(0));
  EXPECT_EQ(korvCore::getWeekDay(70, 0), 4);
  EXPECT_EQ(korvCore::getWeekDay(120, 0), 3);
  EXPECT_EQ(korvCore::getWeekDay(200, 0), 5);
  EXPECT_EQ(korvCore::getWeekDay(205, 0), 4);
  EXPECT_EQ(korvCore::getWeekDay(224, 0), 6);
  EXPECT_EQ(korvCore::getWeekDay(300, 0), 3);
  EXPECT_EQ(korvCore::getLeapDay(4), 5);
  EXPECT_EQ(korvCore::getLeapDay(7), 5);
  EXPECT_EQ(korvCore::getLeapDay(2003), korvCore::getWeekDay(2000, 0));  // full year
  EXPECT_EQ(korvCore::leapDays(-3), 0);
  EXPECT_EQ(korvCore::leapDays(0), 0);
  EXPECT_EQ(korvCore::leapDays(4), 0);
  EXPECT_EQ(korvCore::leapDays(5), 1);
  // 1904 to 1996 hold 24 leap years. 2000 is one as well but joins the count from 2001 on, so 101
  // gives 25.
  EXPECT_EQ(korvCore::leapDays(100), 24);
  EXPECT_EQ(korvCore::leapDays(101), 25);
  // isValidDMY takes the day first, months from 1 and a full year of at least 1900, and answers
  // false where checkValidDMY throws.
  EXPECT_FALSE(korvCore::isValidDMY(29, 2, 1900));
  EXPECT_TRUE(korvCore::isValidDMY(29, 2, 2000));
  EXPECT_FALSE(korvCore::isValidDMY(31, 4, 2000));
  EXPECT_FALSE(korvCore::isValidDMY(1, 1, 1899));
  EXPECT_FALSE(korvCore::isValidDMY(0, 1, 2000));
  EXPECT_FALSE(korvCore::isValidDMY(1, 13, 2000));
  EXPECT_NO_THROW(korvCore::checkValidDMY(29, 2, 2000));
}

// The codes follow the kind of bad value: 7 for the year, 13 for the year day, 4 for the month and
// 5 for the month day. checkValidDMY tests day, month and year in that order, so 32, 13, 1800 is
// reported for its day and 1, 13, 1800 for its month. A date whose parts are each in range but do
// not fit together, such as 31 April, gets code 7.
TEST(Calendar, InvalidInputThrowsWithCodeAndText) {
  using namespace korvCore;
  struct Case {
    std::function<void()> call;
    int code;
    std::string text;
  };
  int m = 0, d = 0;
  const Case cases[] = {
      {[] { isLeapYear(-1); }, 7, "korvCore::isLeapYear, The given year is not valid."},
      {[] { daysPerYear(-1); }, 7, "korvCore::isLeapYear, The given year is not valid."},
      {[] { getWeekDay(-1, 0); }, 7, "korvCore::getWeekDay, The given year is not valid."},
      {[] { getWeekDay(70, 365); }, 13, "korvCore::getWeekDay, The given year day is not valid."},
      {[] { getWeekDay(70, -1); }, 13, "korvCore::getWeekDay, The given year day is not valid."},
      {[] { getLeapDay(3); }, 7, "korvCore::getLeapDay, The given year is not valid."},
      {[] { getLeapDay(-8); }, 7, "korvCore::getLeapDay, The given year is not valid."},
      {[] { daysPerMonth(-1, 0); }, 7, "korvCore::daysPerMonth, The given year is not valid."},
      {[] { daysPerMonth(2000, 12); }, 4, "korvCore::daysPerMonth, The given month is not valid."},
      {[] { getYearDay(1, 29, -1); }, 7, "korvCore::getYearDay, The given year is not valid."},
      {[] { getYearDay(12, 1, 2000); }, 4, "korvCore::getYearDay, The given month is not valid."},
      {[] { getYearDay(1, 29, 2001); }, 5, "korvCore::getYearDay, The given month day is not valid."},
      {[] { getYearDay(0, 0, 2001); }, 5, "korvCore::getYearDay, The given month day is not valid."},
      {[&] { getMonthAndDayOfMonth(m, d, -1, 0); }, 7,
       "korvCore::getMonthAndDayOfMonth, The given year is not valid."},
      {[&] { getMonthAndDayOfMonth(m, d, 2001, 365); }, 13,
       "korvCore::getMonthAndDayOfMonth, The given year day is not valid."},
      {[] { checkValidDMY(0, 5, 2000); }, 5, "korvCore::checkValidDMY, Invalid Day: 0 is < 1 or > 31"},
      {[] { checkValidDMY(32, 13, 1800); }, 5, "korvCore::checkValidDMY, Invalid Day: 32 is < 1 or > 31"},
      {[] { checkValidDMY(1, 13, 1800); }, 4, "korvCore::checkValidDMY, Invalid Month: 13 is < 1 or > 12"},
      {[] { checkValidDMY(1, 1, 1899); }, 7, "korvCore::checkValidDMY, Invalid Year: 1899 is < 1900"},
      {[] { checkValidDMY(31, 4, 2000); }, 7, "korvCore::checkValidDMY, Invalid Date"},
      {[] { checkValidDMY(29, 2, 1900); }, 7, "korvCore::checkValidDMY, Invalid Date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectTimeException(c.call, c.code, c.text);
  }
  // Failed calls leave the outputs alone.
  EXPECT_EQ(m, 0);
  EXPECT_EQ(d, 0);
}

TEST(Calendar, TimeStructOfSecondsAndStamps) {
  expectFields(korvCore::getTimeStruct(0.0, 70), 70, 0, 1, 0, 4, 0, 0, 0);
  // Fractions of a second are dropped.
  expectFields(korvCore::getTimeStruct(59 * 86400.0 + 3723.9, 100), 100, 1, 29, 59, 2, 1, 2, 3);
  // Reference years outside 1970 .. 2200 walk the calendar: 2300 has 365 days.
  expectFields(korvCore::getTimeStruct(366 * 86400.0 + 1, 400), 401, 0, 2, 1, 3, 0, 0, 1);
  // Beyond 2200 from a reference year inside the range: walked as well.
  expectFields(korvCore::getTimeStruct(365 * 86400.0 + 5, 300), 301, 0, 1, 0, 4, 0, 0, 5);
  expectFields(korvCore::getTimeStruct(korvCore::MAX_TIME_STAMP), 300, 11, 31, 364, 3, 23, 59, 59);
  expectFields(korvCore::getTimeStruct(korvCore::TimeStamp(2000, korvCore::Seconds(59 * 86400.0 + 43200.0))),
               100, 1, 29, 59, 2, 12, 0, 0);
}

TEST(Calendar, TimeStructsMatchPythonDatetime) {
  const auto rows = korvCoreTest::loadCalendarDates();
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.mday << " "
                                    << row.hour << ":" << row.minute << ":" << row.second);
    const int y = row.year - 1900;
    const int m = row.month - 1;
    // From 1900 (a walk of the calendar), from the time's own year, and
    // (1970 .. 2200) from 1970 and from a time stamp.
    expectFields(korvCore::getTimeStruct(static_cast<double>(row.secsSince1900) + 0.75, 0), y, m,
                 row.mday, row.yday, row.wday, row.hour, row.minute, row.second);
    expectFields(korvCore::getTimeStruct(static_cast<double>(row.secsOfYear), y), y, m, row.mday,
                 row.yday, row.wday, row.hour, row.minute, row.second);
    // epochSeconds is negative before 1970, and getTimeStruct refuses negative seconds.
    if (row.year >= 1970) {
      expectFields(korvCore::getTimeStruct(static_cast<double>(row.epochSeconds), 70), y, m,
                   row.mday, row.yday, row.wday, row.hour, row.minute, row.second);
      const korvCore::TimeStamp stamp(row.year, korvCore::Seconds(row.secsOfYear, 0));
      expectFields(korvCore::getTimeStruct(stamp), y, m, row.mday, row.yday, row.wday, row.hour,
                   row.minute, row.second);
    }
  }
  // Differences of calendar structures, both ways.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const auto& a = rows[i];
    // Stepping by 5 pairs a row with one farther away: row 0 with 1, row 1 with 6, row 2 with 11,
    // wrapping round at the end of the table.
    const auto& b = rows[(i * 5 + 1) % rows.size()];
    const std::tm ta = korvCore::getTimeStruct(static_cast<double>(a.secsSince1900), 0);
    const std::tm tb = korvCore::getTimeStruct(static_cast<double>(b.secsSince1900), 0);
    // The result is the second argument minus the first, so swapping them changes the sign. Whole
    // seconds of this size are exact in a double, which allows EXPECT_EQ.
    EXPECT_EQ(korvCore::getTimeStructDifferenceInSeconds(ta, tb),
              static_cast<double>(b.secsSince1900 - a.secsSince1900));
    EXPECT_EQ(korvCore::getTimeStructDifferenceInSeconds(tb, ta),
              static_cast<double>(a.secsSince1900 - b.secsSince1900));
  }
}

// Years past 3800 (years since 1900 above 1900) are walked as what they are.
TEST(Calendar, TimeStructsAndNormalisedTimesOfFarYearsMatchPythonDatetime) {
  expectFields(korvCore::getTimeStruct(365 * 86400.0, 2000), 2001, 0, 1, 0, 2, 0, 0, 0);
  // Columns as used below: reference year and seconds to add, then the resulting full year, month
  // from 1, month day, year day, weekday, hour, minute and second, and last the seconds into the
  // resulting year.
  const auto rows = korvCoreTest::readTable("calendar_far_years.csv", 11);
  EXPECT_GE(rows.size(), 60u);
  for (const auto& c : rows) {
    SCOPED_TRACE(testing::Message() << "from " << c[0] << " + " << c[1] << " s");
    const int refYear = std::stoi(c[0]);
    const double seconds = korvCore::cLocaleStrtod(c[1]);
    const int year = std::stoi(c[2]);
    expectFields(korvCore::getTimeStruct(seconds, static_cast<unsigned int>(refYear - 1900)), year - 1900,
                 std::stoi(c[3]) - 1, std::stoi(c[4]), std::stoi(c[5]), std::stoi(c[6]), std::stoi(c[7]),
                 std::stoi(c[8]), std::stoi(c[9]));
    int normalisedYear = refYear;
    double normalisedSeconds = seconds;
    korvCore::normalizeTime(normalisedYear, normalisedSeconds);
    // Landing on second 0 of the next year means that the seconds equal the length of refYear.
    // getTimeStruct already shows 1 January of the next year there, but normalizeTime carries only
    // when the year is exceeded.
    if (year == refYear + 1 && korvCore::cLocaleStrtod(c[10]) == 0.0) {
      // Exactly one whole year is not more than the year: it stays where it is.
      EXPECT_EQ(normalisedYear, refYear);
      EXPECT_EQ(normalisedSeconds, seconds);
    } else {
      EXPECT_EQ(normalisedYear, year);
      EXPECT_EQ(normalisedSeconds, korvCore::cLocaleStrtod(c[10]));
    }
  }
}

TEST(Calendar, TimeStructRejectsSecondsOutOfRange) {
  expectTimeException([] { korvCore::getTimeStruct(-1.0, 70); }, 11,
                      "korvCore::getTimeStruct, The seconds since epoch time is < 0.");
  // 1000 years are counted as 1000 * 365 * 86400 = 31536000000 s, and the limit itself is still
  // accepted, as the last line checks.
  expectTimeException([] { korvCore::getTimeStruct(31536000000.5, 70); }, 11,
                      "korvCore::getTimeStruct, The seconds since epoch time is > 1000 years.");
  // NaN compares false with both limits, so plain < and > tests would let it through.
  expectTimeException([] { korvCore::getTimeStruct(std::numeric_limits<double>::quiet_NaN(), 70); },
                      11);
  // The largest 32-bit unsigned value, which is what -1 turns into as an unsigned reference year.
  expectTimeException([] { korvCore::getTimeStruct(1.0, 4294967295u); }, 7);
  EXPECT_NO_THROW(korvCore::getTimeStruct(31536000000.0, 70));
}

// Seconds outside the year move it: 2000 has 366 * 86400 = 31622400 s, so 31622410 leaves 10 s in
// 2001, and -1 s in 1971 is the last second of 1970. The clamp belongs to the years of a time
// stamp, which is why 1970 with -5 s gives 0 s while 1969 with -1 s steps back to 1968.
TEST(Calendar, NormalizeTime) {
  struct Case {
    int year;
    double seconds;
    int expectedYear;
    double expectedSeconds;
  };
  const Case cases[] = {
      {1960, 5.0, 1960, 5.0},
      {1969, 10.0, 1969, 10.0},  // outside 1970 .. 2200: no clamp
      {2000, 31622410.0, 2001, 10.0},
      {1971, -1.0, 1970, 31535999.0},
      {2000, 0.25, 2000, 0.25},
      {1970, -5.0, 1970, 0.0},                       // clamped like a time stamp
      {1960, (366 + 365) * 86400.0 + 5.5, 1962, 5.0},  // walked; the fraction is lost
      {1969, -1.0, 1968, 366 * 86400.0 - 1},
      {2250, -1.0, 2249, 365 * 86400.0 - 1},
      {2201, 10.0, 2201, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << ", " << c.seconds);
    int year = c.year;
    double seconds = c.seconds;
    korvCore::normalizeTime(year, seconds);
    EXPECT_EQ(year, c.expectedYear);
    EXPECT_EQ(seconds, c.expectedSeconds);
  }
  int year = 1969;
  // Half a second past the limit of 100 * 365 * 86400 = 3153600000 s.
  double seconds = -3153600000.5;
  expectTimeException([&] { korvCore::normalizeTime(year, seconds); }, 11,
                      "korvCore::normalizeTime, The seconds since epoch time is < -100 years.");
  year = 1800;
  seconds = 5.0;
  expectTimeException([&] { korvCore::normalizeTime(year, seconds); }, 7);
  // A year the calendar walk cannot reach past without overflowing an int.
  year = std::numeric_limits<int>::max() - 10;
  seconds = 400 * 366 * 86400.0;
  expectTimeException([&] { korvCore::normalizeTime(year, seconds); }, 7,
                      "korvCore::normalizeTime, The given year is not valid.");
  EXPECT_EQ(year, std::numeric_limits<int>::max() - 10);
  // The same at the other end: negative seconds would have to step below the smallest int. Both
  // arguments must be unchanged after the exception.
  year = std::numeric_limits<int>::min();
  seconds = -5.0;
  expectTimeException([&] { korvCore::normalizeTime(year, seconds); }, 7);
  EXPECT_EQ(year, std::numeric_limits<int>::min());
  EXPECT_EQ(seconds, -5.0);
}

TEST(Calendar, TimeComponentsText) {
  // 90061.5 is 86400 + 3600 + 60 + 1.5, so one in each field and 5 tenths. The tenths go to the
  // output but not into the text. With the last argument true the day counts from 1, so the same
  // time reads 002.
  std::uint32_t day = 0, hours = 0, minutes = 0, secs = 0, tenths = 0;
  EXPECT_EQ(korvCore::getTimeComponents(90061.5, &day, &hours, &minutes, &secs, &tenths, false),
            "001 01:01:01");
  EXPECT_EQ(day, 1u);
  EXPECT_EQ(hours, 1u);
  EXPECT_EQ(minutes, 1u);
  EXPECT_EQ(secs, 1u);
  EXPECT_EQ(tenths, 5u);
  EXPECT_EQ(korvCore::getTimeComponents(90061.5, &day, &hours, &minutes, &secs, &tenths, true),
            "002 01:01:01");
  EXPECT_EQ(day, 2u);
  // Outputs are written only when all five are given.
  day = 77;
  // The seconds pointer is null, so day keeps its 77, yet the text is still returned.
  EXPECT_EQ(korvCore::getTimeComponents(0.0, &day, &hours, &minutes, nullptr, &tenths, false),
            "000 00:00:00");
  EXPECT_EQ(day, 77u);
  // Three digits are the least width of the day, not a limit, and 59.99 is cut to 59, not rounded.
  EXPECT_EQ(korvCore::getTimeComponents(1000 * 86400.0 + 59.99, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, false),
            "1000 00:00:59");
  // Cutting -0.5 to whole seconds would give 0, so the sign has to be checked before that.
  expectTimeException(
      [] { korvCore::getTimeComponents(-0.5, nullptr, nullptr, nullptr, nullptr, nullptr, false); },
      11);
  expectTimeException([] {
    korvCore::getTimeComponents(std::numeric_limits<double>::quiet_NaN(), nullptr, nullptr, nullptr,
                                nullptr, nullptr, false);
  }, 11);
  expectTimeException(
      [] { korvCore::getTimeComponents(1e30, nullptr, nullptr, nullptr, nullptr, nullptr, false); },
      11);
}

TEST(Calendar, NextTimeStep) {
  const double ladder[] = {0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.1,
                           0.25,   0.5,    1.0,   2.0,   3.0,  4.0};
  for (std::size_t i = 0; i + 1 < sizeof ladder / sizeof ladder[0]; ++i) {
    SCOPED_TRACE(testing::Message() << ladder[i] << " <-> " << ladder[i + 1]);
    EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(true, ladder[i]), ladder[i + 1]);
    EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(false, ladder[i + 1]), ladder[i]);
    // The sign is dropped: a negative step gives the positive rung above its size.
    EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(true, -ladder[i]), ladder[i + 1]);
  }
  EXPECT_EQ(korvCore::getNextTimeStep(true, 0.0), 0.0);
  EXPECT_EQ(korvCore::getNextTimeStep(false, 0.0), 0.0);
  // Values off the ladder join it.
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(true, 0.03), 0.05);
  // Going down from 0.03 gives 0.005 and passes over 0.01, while 1.5 and 0.3 drop to the rung just
  // below them.
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(false, 0.03), 0.005);
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(false, 1.5), 1.0);
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(true, 1.5), 2.0);
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(true, 0.3), 0.5);
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(false, 0.3), 0.25);
  // Beyond the listed rungs the result is still a whole number of seconds, here 6.0 and not 7.0.
  EXPECT_DOUBLE_EQ(korvCore::getNextTimeStep(false, 7.5), 6.0);
}

}  // namespace
