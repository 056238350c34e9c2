// DateTime against Python's datetime (calendar.csv, gen_calendar.py) and its edge cases.
#include <cmath>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/SystemTimeSource.h"
#include "core/TimeStamp.h"
#include "plugins/orbitar/DateTime.h"
#include "plugins/orbitar/tests/OrbitarTestSupport.h"
#include "standin/notify/korvNotify.h"
#include "core/NumberText.h"

// Each row holds the inputs (year, month, day, seconds) in fields 0-3 and Python's answers in
// 4-13. The answers are compared for exact equality, so neither side may round differently.
TEST(DateTime, MatchesPythonDatetime)
{
  const auto rows = orbitarTest::readCsv("calendar.csv");
  // Without a minimum row count, an empty or truncated fixture would run the loop few times or not
  // at all and still pass.
  ASSERT_GT(rows.size(), 150u);
  for (const auto& r : rows)
  {
    ASSERT_EQ(14u, r.size());
    SCOPED_TRACE(r[0] + "-" + r[1] + "-" + r[2] + " + " + r[3] + " s");
    const double seconds = korvCore::cLocaleStrtod(r[3]);
    const DateTime t(std::stoi(r[0]), std::stoul(r[1]), std::stoul(r[2]), seconds);
    // The two absolute counts come before the whole-day skip because they don't depend on which of
    // two neighbouring days holds the 86400 s.
    EXPECT_EQ(korvCore::cLocaleStrtod(r[8]), t.getReference1900());
    EXPECT_EQ(korvCore::cLocaleStrtod(r[9]), t.getTime(DateTime::EPOCH_1970, false));
    // Exactly 86400 s, and whole days back, keep 86400 s of the day before (Python: 0 s of the next)
    const bool wholeDay = seconds == 86400.0 || (seconds < 0.0 && std::fmod(seconds, 86400.0) == 0.0);
    if (wholeDay)
      continue;
    EXPECT_EQ(std::stoi(r[4]), t.year());
    EXPECT_EQ(std::stoul(r[5]), t.month());
    EXPECT_EQ(std::stoul(r[6]), t.day());
    EXPECT_EQ(korvCore::cLocaleStrtod(r[7]), t.secondsOfDay());
    EXPECT_EQ(std::stoul(r[10]), t.getDayOfYear());
    EXPECT_EQ(r[12], t.getWeekdayName(false));
    EXPECT_EQ(r[13], t.getMonthName(false));
    tm broken;
    t.convert2TM(&broken);
    EXPECT_EQ(std::stoi(r[11]), broken.tm_wday);
    // tm_yday counts from 0 and the fixture's day of the year from 1.
    EXPECT_EQ(std::stoi(r[10]) - 1, broken.tm_yday);
    EXPECT_EQ(std::stoi(r[4]) - 1900, broken.tm_year);
    // EPOCH_YEAR counts from 1 January 00:00, so day 32 at 100 s gives 31 * 86400 + 100 = 2678500
    // s.
    EXPECT_EQ((std::stoi(r[10]) - 1) * 86400.0 + korvCore::cLocaleStrtod(r[7]), t.getTime(DateTime::EPOCH_YEAR, false));
  }
}

TEST(DateTime, Reference1900AndCarries)
{
  EXPECT_EQ(0.0, DateTime(1900, 1, 1, 0, 0, 0.0, 0.0, false).getReference1900());
  EXPECT_EQ(365.0 * 86400.0, DateTime(1901, 1, 1, 0, 0, 0.0, 0.0, false).getReference1900());
  EXPECT_EQ(108000.0, DateTime(1900, 1, 2, 6, 0, 0.0, 0.0, false).getReference1900());
  // 70 years with 17 leap days are 25567 days, times 86400 s.
  EXPECT_EQ(2208988800.0, DateTime(1970, 1, 1, 0, 0, 0.0, 0.0, false).getReference1900());

  // 90000 s is one day plus 3600 s; the extra day has to carry through the month and the year.
  const DateTime carried(2023, 12, 31, 90000.0);
  EXPECT_EQ(2024, carried.year());
  EXPECT_EQ(1u, carried.month());
  EXPECT_EQ(1u, carried.day());
  EXPECT_EQ(3600.0, carried.secondsOfDay());
  // A negative second borrows from the day before, here across the year: 86400 - 1 = 86399 s of 31
  // December.
  const DateTime borrowed(2024, 1, 1, -1.0);
  EXPECT_EQ(2023, borrowed.year());
  EXPECT_EQ(12u, borrowed.month());
  EXPECT_EQ(31u, borrowed.day());
  EXPECT_EQ(86399.0, borrowed.secondsOfDay());
  // Only more than 86400 s carries into the next day; exactly 86400 s stays as the end of the
  // given day.
  const DateTime whole(2024, 3, 5, 86400.0);
  EXPECT_EQ(5u, whole.day());
  EXPECT_EQ(86400.0, whole.secondsOfDay());
  EXPECT_EQ(90000.0, DateTime(2019, 1, 2, 1, 0, 0.0).getTime(DateTime::EPOCH_YEAR, false));
}

TEST(DateTime, InvalidDatesThrow)
{
  korvNotify::CaptureSink sink;  // the exceptions report themselves when destroyed
  EXPECT_THROW(DateTime(2023, 2, 29, 0, 0, 0.0), korvCore::TimeException);
  EXPECT_NO_THROW(DateTime(2024, 2, 29, 0, 0, 0.0));
  EXPECT_THROW(DateTime(1899, 12, 31, 0, 0, 0.0), korvCore::TimeException);
  EXPECT_THROW(DateTime(2020, 13, 1, 0.0), korvCore::TimeException);
  EXPECT_THROW(DateTime(1900, 1, 1, -1.0), korvCore::TimeException);        // before 1900
  EXPECT_THROW(DateTime(2020, 1, 1, 1e300), korvCore::TimeException);       // beyond the day numbers
  EXPECT_THROW(DateTime(static_cast<const tm*>(nullptr)), InvalidDateTimeDMY);
  // The EXPECT_THROW above already demands the exception; this block adds the check of its text.
  try
  {
    DateTime(static_cast<const tm*>(nullptr));
  }
  catch (const InvalidDateTimeDMY& e)
  {
    EXPECT_EQ("DateTime::DateTime, Invalid struct tm", e.description());
  }
}

TEST(DateTime, NamesAndBrokenDownTime)
{
  const DateTime epoch(1970, 1, 1, 0, 0, 0.0);
  // Midnight of this date is Julian date 2440587.5; julianDay() gives the whole number reached at
  // noon of the same day.
  EXPECT_EQ(2440588u, epoch.julianDay());
  EXPECT_STREQ("Thursday", epoch.getWeekdayName(false));
  EXPECT_STREQ("Thu", epoch.getWeekdayName(true));
  EXPECT_STREQ("Jan", epoch.getMonthName(true));
  tm t;
  epoch.convert2TM(&t);
  // tm_wday counts from Sunday as 0, so Thursday is 4.
  EXPECT_EQ(4, t.tm_wday);
  EXPECT_EQ(0.0, epoch.getTime(DateTime::EPOCH_1970, false));

  const DateTime afternoon(2021, 2, 1, 12, 30, 5.25);
  afternoon.convert2TM(&t);
  EXPECT_EQ(12, t.tm_hour);
  EXPECT_EQ(30, t.tm_min);
  // struct tm has no fraction of a second, so 5.25 becomes 5. That is why the date rebuilt from t
  // below equals 12:30:05.0 and not the original.
  EXPECT_EQ(5, t.tm_sec);
  EXPECT_EQ("2021-02-01 12:30:05 Mon", afternoon.formatString("%Y-%m-%d %H:%M:%S %a"));
  EXPECT_EQ("", afternoon.formatString(""));
  // Text of 200 characters comes back empty, not cut short.
  EXPECT_EQ(std::string(), afternoon.formatString(std::string(200, 'x').c_str()));

  const DateTime fromTm(&t);
  EXPECT_TRUE(fromTm.isEqual(DateTime(2021, 2, 1, 12, 30, 5.0)));
  EXPECT_FALSE(fromTm.isEqual(afternoon));
  // The outer date is built from a day number, which checks that this constructor and julianDay()
  // undo each other.
  EXPECT_EQ(DateTime(2021, 2, 1, 0.0).julianDay(), DateTime(DateTime(2021, 2, 1, 0.0).julianDay()).julianDay());
}

TEST(DateTime, Texts)
{
  const DateTime t(2021, 2, 1, 12, 30, 5.25);
  EXPECT_EQ("Mon Feb 01 12:30:05.25", t.asString(DateTime::FORMAT_MONTH_DAY, DateTime::EPOCH_YEAR, false, 2));
  EXPECT_EQ("Mon Feb 01 12:30:05.25 2021", t.asString(DateTime::FORMAT_MONTH_DAY_YEAR, DateTime::EPOCH_YEAR, false, 2));
  EXPECT_EQ("032 12:30:05.25", t.asString(DateTime::FORMAT_ORDINAL, DateTime::EPOCH_YEAR, false, 2));
  EXPECT_EQ("032 12:30:05", t.asString(DateTime::FORMAT_ORDINAL, DateTime::EPOCH_YEAR, false, 0));
  // 5.25 is exact in binary and lies halfway between 5.2 and 5.3; the expected text takes the even
  // digit.
  EXPECT_EQ("12:30:05.2", t.asString(DateTime::FORMAT_HOURS, DateTime::EPOCH_DAY, false, 1));
  // Without an hour field the minutes run on: 12 * 60 + 30 = 750.
  EXPECT_EQ("750:05.250", t.asString(DateTime::FORMAT_MINUTES, DateTime::EPOCH_DAY, false, 3));
  EXPECT_EQ("45005.25", t.asString(DateTime::FORMAT_SECONDS, DateTime::EPOCH_DAY, false, 2));

  // The time stamp moves the date of the texts
  DateTime stamped(2021, 12, 31, 23, 0, 0.0);
  // 23:00 plus 7200 s is 01:00 on 1 January, so EPOCH_YEAR counts 3600 s from the new year, while
  // EPOCH_TIMESTAMP gives back the stamp alone.
  stamped.setTimeStamp(7200.0);
  EXPECT_EQ("Sat Jan 01 01:00:00 2022", stamped.asString(DateTime::FORMAT_MONTH_DAY_YEAR, DateTime::EPOCH_YEAR, false, 0));
  EXPECT_EQ(3600.0, stamped.getTime(DateTime::EPOCH_YEAR, false));
  EXPECT_EQ(7200.0, stamped.getTime(DateTime::EPOCH_TIMESTAMP, false));
}

TEST(DateTime, SystemTimeAndStamps)
{
  // 2020-03-01 10:20:30.75 UTC
  korvCore::ScopedSystemTimeSource fake([] { return korvCore::SystemClockReading::fromSeconds(1583058030.75); });
  const DateTime now;
  EXPECT_EQ(2020, now.year());
  EXPECT_EQ(3u, now.month());
  EXPECT_EQ(1u, now.day());
  // The clock reads 30.75 s, but a date taken from the system time holds whole seconds.
  EXPECT_EQ(10 * 3600.0 + 20 * 60.0 + 30.0, now.secondsOfDay());

  // 60 days into leap year 2020 (31 + 29) is 1 March, and 37230.5 s is 10:20:30.5; here the
  // fraction is kept.
  const DateTime fromStamp(korvCore::TimeStamp(2020, korvCore::Seconds(60.0 * 86400.0 + 37230.5)));
  EXPECT_EQ(3u, fromStamp.month());
  EXPECT_EQ(1u, fromStamp.day());
  EXPECT_EQ(37230.5, fromStamp.secondsOfDay());

  const DateTime fromJulian(2451545.0);  // 2000-01-01 12:00
  EXPECT_EQ(2000, fromJulian.year());
  EXPECT_EQ(43200.0, fromJulian.secondsOfDay());
  EXPECT_DOUBLE_EQ(2451545.0, fromJulian.getUT());
  // Dynamical time was about a minute ahead of UT in 2000; only the sign of the offset is checked.
  EXPECT_GT(fromJulian.getTDT(), 2451545.0);
}
