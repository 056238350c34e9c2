/*
 * Checks conversions between calendar dates, Julian dates, fractional years and days of the year,
 * plus the delta T function. Known values and a calendar table are compared in both directions,
 * then hand-picked cases cover rounding near midnight, range limits and non-finite input. Expected
 * failures run through one helper that turns a thrown TimeException into its numeric code, so a
 * test can tell one cause from another. The clock-based functions are tested by installing a
 * substitute time source for the length of a block, which keeps their results independent of the
 * real time.
 */
#include "core/Julian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/Exception.h"
#include "core/SystemTimeSource.h"
#include "core/tests/CalendarTables.h"

namespace {

using korvCore::TimeException;

// Tolerances against the datetime table (see gen_calendar.py): the Julian
// date is summed in a different order (1e-8 day is under a millisecond), the
// time of day read back from it is good to about 0.1 ms.
constexpr double JD_TOLERANCE_DAYS = 1e-8;
// Near 2.45 million, neighbouring doubles are about 4.7e-10 day, or 40 microseconds, apart, so a
// time read back from a Julian date can't be exact.
constexpr double SECONDS_TOLERANCE = 1e-3;
// Doubles near 2000 are about 2.3e-13 apart, so this leaves room for only about four steps of
// rounding.
constexpr double FRACTIONAL_YEAR_TOLERANCE = 1e-12;

// Returns -1 when the call throws nothing, and then leaves the description untouched. An exception
// of another type passes through and fails the test.
int timeExceptionCode(const std::function<void()>& call, std::string* description = nullptr) {
  try {
    call();
  } catch (const TimeException& e) {
    if (description != nullptr) *description = e.rawDescription();
    return e.code();
  }
  return -1;
}

TEST(Julian, PublishedValues) {
  // The two-argument form takes a day of the year that starts at 1.0 for 1 January 00:00, so 1.5
  // is noon. The three-argument form returns the whole day number reached at that noon, half a day
  // above the midnight value. Halves are exact in binary, so exact comparison works here.
  EXPECT_EQ(korvCore::julianDate(2000, 1.5), 2451545.0);
  EXPECT_EQ(korvCore::julianDate(2000, 1.0), 2451544.5);
  EXPECT_EQ(korvCore::julianDate(2000, 1, 1), 2451545);
  EXPECT_EQ(korvCore::julianDate(1900, 1, 1), 2415021);
  EXPECT_EQ(korvCore::julianDate(1970, 1, 1), 2440588);
  EXPECT_EQ(korvCore::julianDate(1900, 1.0), 2415020.5);
  int year = 0;
  unsigned int month = 0, day = 0;
  korvCore::calendarDateFromJulianDate(2451545, year, month, day);
  EXPECT_EQ(year, 2000);
  EXPECT_EQ(month, 1u);
  EXPECT_EQ(day, 1u);
  korvCore::calendarDateFromJulianDate(2415021, year, month, day);
  EXPECT_EQ(year, 1900);
}

TEST(Julian, DatesMatchPythonDatetime) {
  for (const auto& row : korvCoreTest::loadCalendarDates()) {
    SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.mday << " "
                                    << row.hour << ":" << row.minute << ":" << row.second);
    const double secondsOfDay = row.hour * 3600.0 + row.minute * 60.0 + row.second;
    EXPECT_EQ(korvCore::julianDate(row.year, row.month, row.mday), row.jdn);
    // The table counts yday from 0 while julianDate counts from 1, hence the added 1; the time of
    // day goes in as a fraction of 86400 seconds.
    EXPECT_NEAR(korvCore::julianDate(row.year, row.yday + 1 + secondsOfDay / 86400.0), row.jd,
                JD_TOLERANCE_DAYS);

    int year = 0;
    unsigned int month = 0, day = 0;
    korvCore::calendarDateFromJulianDate(row.jdn, year, month, day);
    EXPECT_EQ(year, row.year);
    EXPECT_EQ(month, static_cast<unsigned>(row.month));
    EXPECT_EQ(day, static_cast<unsigned>(row.mday));

    // Starting at -1 makes an output that is never written fail, even for a row at midnight.
    int hour = -1, minute = -1;
    double seconds = -1.0;
    korvCore::calendarDateFromJulianDate(row.jd, year, month, day, hour, minute, seconds);
    EXPECT_EQ(year, row.year);
    EXPECT_EQ(month, static_cast<unsigned>(row.month));
    EXPECT_EQ(day, static_cast<unsigned>(row.mday));
    EXPECT_EQ(hour, row.hour);
    EXPECT_EQ(minute, row.minute);
    EXPECT_NEAR(seconds, row.second, SECONDS_TOLERANCE);

    double fractionalYear = 0.0;
    korvCore::calendarDateFromJulianDate(row.jd, fractionalYear);
    EXPECT_NEAR(fractionalYear, row.fracYear, FRACTIONAL_YEAR_TOLERANCE);
  }
}

TEST(Julian, TimeOfDayFromFractionalJulianDates) {
  struct Case {
    double jd;
    int year;
    unsigned month, day;
    int hour, minute;
    double seconds;
  };
  // Times 0.1 ms short of a boundary must round up and carry through every larger unit, so 59.9999
  // seconds never comes out as such. In the last case 2451909.5 is 2451544.5 + 365, the start of
  // the 366th day of a leap year, and the carry reaches the year.
  const Case cases[] = {
      {2451544.5, 2000, 1, 1, 0, 0, 0.0},
      {2451545.0, 2000, 1, 1, 12, 0, 0.0},
      {2451545.25, 2000, 1, 1, 18, 0, 0.0},
      // 10:20:59.9999 rolls into the next minute with 0 seconds.
      {2451544.5 + (10 * 3600 + 20 * 60 + 59.9999) / 86400.0, 2000, 1, 1, 10, 21, 0.0},
      // 23:59:59.9999 rolls into the next day.
      {2451544.5 + 86399.9999 / 86400.0, 2000, 1, 2, 0, 0, 0.0},
      // 11:59:59.9999, just before noon when the day number changes.
      {2451544.5 + 43199.9999 / 86400.0, 2000, 1, 1, 12, 0, 0.0},
      // 31 December 2000 23:59:59.9999 rolls into 2001.
      {2451909.5 + 86399.9999 / 86400.0, 2001, 1, 1, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message().operator<<(c.jd));
    int year = 0, hour = -1, minute = -1;
    unsigned month = 0, day = 0;
    double seconds = -1.0;
    korvCore::calendarDateFromJulianDate(c.jd, year, month, day, hour, minute, seconds);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(minute, c.minute);
    EXPECT_NEAR(seconds, c.seconds, SECONDS_TOLERANCE);
  }
}

TEST(Julian, DatesBefore1900AndInvalidJulianDatesThrow) {
  // These starting values are shared by all the lambdas below through reference capture, so the
  // checks at the end cover every failed call at once.
  int year = 7, hour = 7, minute = 7;
  unsigned month = 7, day = 7;
  double seconds = 7.0, fractionalYear = 7.0;
  std::string text;
  // 2415021 is 1 January 1900, so one less is the last day of 1899.
  EXPECT_EQ(timeExceptionCode([&] { korvCore::calendarDateFromJulianDate(2415020, year, month, day); },
                              &text),
            7);
  EXPECT_EQ(text, "korvCore::checkValidDMY, Invalid Year: 1899 is < 1900");
  EXPECT_EQ(timeExceptionCode([&] {
              // 1900 begins at 2415020.5, so this is 0.1 day too early.
              korvCore::calendarDateFromJulianDate(2415020.4, year, month, day, hour, minute, seconds);
            }),
            7);
  EXPECT_EQ(timeExceptionCode([&] { korvCore::calendarDateFromJulianDate(2415020.4, fractionalYear); }),
            7);
  EXPECT_EQ(timeExceptionCode([&] {
              korvCore::calendarDateFromJulianDate(std::numeric_limits<int>::min(), year, month, day);
            }),
            5);  // the day number is far before any calendar date: no day comes out right
  // None of these can be held in an int, so they have to be rejected rather than converted to a
  // day number.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
    SCOPED_TRACE(testing::Message() << bad);
    EXPECT_EQ(timeExceptionCode([&] {
                korvCore::calendarDateFromJulianDate(bad, year, month, day, hour, minute, seconds);
              }),
              7);
  }
  EXPECT_EQ(timeExceptionCode([&] {
              korvCore::calendarDateFromJulianDate(std::numeric_limits<double>::quiet_NaN(),
                                                   fractionalYear);
            }),
            7);
  // Failed conversions leave the outputs alone.
  EXPECT_EQ(year, 7);
  EXPECT_EQ(month, 7u);
  EXPECT_EQ(day, 7u);
  EXPECT_EQ(hour, 7);
  EXPECT_EQ(minute, 7);
  EXPECT_EQ(seconds, 7.0);
  EXPECT_EQ(fractionalYear, 7.0);
}

TEST(Julian, FractionalYear) {
  double fractionalYear = -1.0;
  korvCore::calendarDateFromJulianDate(2451545.0, fractionalYear);
  // Noon on 1 January is half a day into a year of 366 days.
  EXPECT_DOUBLE_EQ(fractionalYear, 2000.0 + 0.5 / 366.0);
  // Zero and negative Julian dates give year 0.0 without throwing, unlike positive dates before
  // 1900.
  korvCore::calendarDateFromJulianDate(0.0, fractionalYear);
  EXPECT_EQ(fractionalYear, 0.0);
  korvCore::calendarDateFromJulianDate(-5.0, fractionalYear);
  EXPECT_EQ(fractionalYear, 0.0);
  // Century years far ahead follow the Gregorian rule: 3900 is a common year,
  // 4000 a leap year (1 July 00:00 is day 181 of 365, or 182 of 366).
  korvCore::calendarDateFromJulianDate(korvCore::julianDate(3900, 7, 1) - 0.5, fractionalYear);
  // A whole day number means noon, so the 0.5 subtracted above moves it to midnight. By then 31 +
  // 28 + 31 + 30 + 31 + 30 = 181 days have passed.
  EXPECT_DOUBLE_EQ(fractionalYear, 3900.0 + 181.0 / 365.0);
  korvCore::calendarDateFromJulianDate(korvCore::julianDate(4000, 7, 1) - 0.5, fractionalYear);
  EXPECT_DOUBLE_EQ(fractionalYear, 4000.0 + 182.0 / 366.0);
}

TEST(Julian, DeltaT) {
  EXPECT_NEAR(korvCore::getDeltaT(2451545.0), 62.9617, 1e-4);
  // Both limits are themselves accepted; a tenth of a day outside either one throws code 16.
  EXPECT_NEAR(korvCore::getDeltaT(2440586.5), 40.763, 1e-3);
  EXPECT_NEAR(korvCore::getDeltaT(2469807.5), 84.222, 1e-3);
  std::string text;
  EXPECT_EQ(timeExceptionCode([] { korvCore::getDeltaT(2440586.4); }, &text), 16);
  EXPECT_EQ(text, "korvCore::getDeltaT, This function is valid for dates from 1970 through 2050");
  EXPECT_EQ(timeExceptionCode([] { korvCore::getDeltaT(2469807.6); }), 16);
  // NaN compares false with both limits, so a test for being below or above the range would not
  // catch it.
  EXPECT_EQ(timeExceptionCode([] { korvCore::getDeltaT(std::numeric_limits<double>::quiet_NaN()); }),
            16);
}

TEST(Julian, DayOfYearOfSeconds) {
  EXPECT_EQ(korvCore::julianDay(0.0, 2000), 1);
  // 59 full days have passed, so this is day 60, 29 February in a leap year.
  EXPECT_EQ(korvCore::julianDay(59 * 86400.0 + 0.5, 2000), 60);
  EXPECT_EQ(korvCore::julianDay(366 * 86400.0, 2000), 1);  // 1 January 2001
  EXPECT_EQ(timeExceptionCode([] { korvCore::julianDay(-1.0, 2000); }), 11);
  EXPECT_EQ(timeExceptionCode([] { korvCore::julianDay(0.0, 1800); }), 7);
}

TEST(Julian, CurrentDayAndDateFromTheClock) {
  {
    // 2000-03-01 06:00:00 UTC.
    korvCore::ScopedSystemTimeSource clock(
        [] { return korvCore::SystemClockReading::fromSeconds(951890400.0); });
    // The day of the year counts from 1 (31 + 29 + 1 = 61), but the fractional form counts elapsed
    // days from 0, giving 60 plus a quarter for 06:00.
    EXPECT_EQ(korvCore::julianDay(), 61);
    EXPECT_DOUBLE_EQ(korvCore::julianDayFrac(), 60.25);
    EXPECT_DOUBLE_EQ(korvCore::julianDate(), 2451604.75);
  }
  {
    korvCore::ScopedSystemTimeSource clock([] {
      return korvCore::SystemClockReading{std::numeric_limits<std::int64_t>::max(), 0};
    });
    // A day count too large for int stops at the maximum instead of wrapping.
    EXPECT_EQ(korvCore::julianDay(), std::numeric_limits<int>::max());
  }
}

}  // namespace
