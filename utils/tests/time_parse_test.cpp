// Reading time texts: seconds since the start of a reference year, clock times,
// years, day-of-year times and names.

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/TimeFormatter.h"
#include "core/tests/ScopedLocale.h"
#include "standin/notify/korvNotify.h"
#include "utils/TimeStringFunctions.h"
#include "utils/tests/UtilsTestSupport.h"

namespace
{
// Holds the time-text readers to fixed answers: a good text becomes seconds from 1 January of the
// reference year plus the caller's offset, and a bad one ends in a TimeException with a code and
// message. Tables cover whole texts, clock times, years, day-of-year times and names, with
// failureOf turning a throw into a value that can be compared. The last two tests tie reading to
// printTimeString, first against calendar rows from Python and then with random times.
constexpr double kDay = 86400.0;

// Every TimeException reports itself through korvNotify when it goes: keep those
// reports out of the test output.
class TimeText : public ::testing::Test
{
protected:
  // As a fixture member the sink exists before the test body starts and outlives the exceptions
  // thrown in it, so their reports land here.
  korvNotify::CaptureSink reports_;
};

// Code 0 with "no exception" stands for a call that returned normally, so a row expecting an error
// fails with readable text.
struct Failure
{
  int code;
  std::string message;
};

template <class Call>
Failure failureOf(Call call)
{
  try
  {
    call();
  }
  catch (const korvCore::TimeException& e)
  {
    // Code and text are copied out here because the exception is gone once the handler ends. Other
    // exception types are not caught and fail the test.
    return {e.code(), e.rawDescription()};
  }
  return {0, "no exception"};
}

const std::string kNotRecognized = "Time format not recognized.";

// Days from 1 January `from` to 1 January `to`.
double days(int from, int to)
{
  double total = 0;
  // The end year is not counted: days(2020, 2021) is 366, the length of 2020, and equal years give
  // 0. Counting year by year keeps the expected values independent of the parser's own arithmetic.
  for (int y = from; y < to; ++y)
    total += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
  return total;
}

TEST_F(TimeText, ParsesTheExampleTexts)
{
  struct Case
  {
    const char* text;
    int reference;
    // Added to the parsed time: "45.5" with offset 10 gives 55.5.
    double offset;
    double expected;
  };
  // Days count from 1, so day 123 stands for 122 full days, and 12:30:45.5 adds 43200 + 1800 +
  // 45.5 = 45045.5 seconds. Clock fields may be negative or exceed 59: "5:-30" is 300 - 30 = 270.
  // With offset 7200, "-1:30:00" gives -3600 + 1800 + 7200 = 5400, while the same text with offset
  // 0 is refused in the next test. In the form with Z before the month, a two-digit year below the
  // reference moves on a century: JAN20 against 2021 is read as 2120.
  const Case cases[] = {
      {"45.5", 2020, 10, 55.5},
      {"-45.5", 2020, 0, -45.5},
      {"01:00:00", 2020, 0, 3600},
      {"90:30", 2020, 0, 5430},
      {"12:61:00", 2020, 0, 46860},
      {"5:-30", 2020, 0, 270},
      {"1:00:-30", 2020, 0, 3570},
      {"-1:30:00", 2020, 7200, 5400},
      {"002 2020 00:00:00", 2020, 0, kDay},
      {"002 2020 00:00:00", 2019, 0, 366 * kDay},
      {"Jan 2 2020 00:00:00", 2020, 0, kDay},
      {"2 Jan 2020 00:00:00", 2020, 0, kDay},
      {"2020-01-02 00:00:00", 2020, 0, kDay},
      {"123 12:30:45.5 2020", 2020, 0, 122 * kDay + 45045.5},
      {"123 12:30:45.5", 2020, 0, 122 * kDay + 45045.5},
      {"Jan 5 12:30:45.5 2021", 2020, 0, (366 + 4) * kDay + 45045.5},
      {"Tue Jan 5 12:30:45.5 2021", 2021, 0, 4 * kDay + 45045.5},
      {"Tue Jan 5 12:30:45.5", 2021, 0, 4 * kDay + 45045.5},
      // 12 PM is noon and 12 AM midnight; PM moves the other hours by 12.
      {"123 12:00:00 PM", 2020, 0, 122 * kDay + 12 * 3600},
      {"123 12:00:00 AM", 2020, 0, 122 * kDay},
      {"123 01:30:00 pm", 2020, 0, 122 * kDay + 13.5 * 3600},
      {"123 11:00:00 AM 2021", 2020, 0, (366 + 122) * kDay + 11 * 3600},
      {"123 00:00:00 PM", 2020, 0, 122 * kDay + 12 * 3600},
      {"5-Jan", 2020, 0, 4 * kDay},
      {"021230:15.5 Z JAN20", 2020, 0, kDay + 45015.5},
      {"021230:15.5 Z JAN20", 2021, 0, (days(2021, 2120) + 1) * kDay + 45015.5},
      {"1230z 15JAN20", 2020, 0, 14 * kDay + 45000},
      {"1230 15JAN2020", 2020, 0, 14 * kDay + 45000},
      {"930z 5JAN2020", 2020, 0, 4 * kDay + 34200},
      {"12:30z 15JAN2020", 2020, 0, 14 * kDay + 45000},
      {"9:30 5JAN20", 2020, 0, 4 * kDay + 34200},
      // Years below 100 fall in 1970 .. 2069; written years stay as written.
      {"001 69 00:00:00", 2020, 0, days(2020, 2069) * kDay},
      {"001 70 00:00:00", 1970, 0, 0},
      {"001 1969 00:00:00", 1950, 0, days(1950, 1969) * kDay},
      {"001 1950 00:00:00", 1950, 0, 0},
      {"1230 15JAN40", 2020, 0, (days(2020, 2040) + 14) * kDay + 45000},
      {"1230 15JAN70", 1950, 0, (days(1950, 1970) + 14) * kDay + 45000},
      {"\"Jan 2 2020 00:00:00\"", 2020, 0, kDay},
      {"366 2021 00:00:00", 2021, 0, 365 * kDay},  // falls on 1 January of 2022
      // Far years are counted in closed form.
      {"001 3000000 00:00:00", 2000, 0, days(2000, 3000000) * kDay},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(UTILS::parseTimeString(c.text, c.reference, c.offset), c.expected)
        << "'" << c.text << "' R " << c.reference;
}

TEST_F(TimeText, MalformedTextsThrow)
{
  struct Case
  {
    const char* text;
    int reference;
    int code;
    const char* message;  // null: any
  };
  // The code tells which check refused the text. Unknown shapes give 1, but a known shape with an
  // impossible date gives 5 for 30 February and 4 for month 13. A written year before the
  // reference is an error here, with no move to the next century: "001 1969" against 1970 throws.
  const Case cases[] = {
      {"", 2020, 1, "Time format not recognized."},
      {"\"\"", 2020, 1, "Time format not recognized."},
      {"\"\" 12:00:00", 2020, 1, "Illegal empty string or empty quote detected."},
      {"123 '' 12:00:00", 2020, 1, "Illegal empty string or empty quote detected."},
      {"123\t12:30:45", 2020, 1, "Time format not recognized."},
      {"Jan\t5 2020 12:30:45", 2020, 1, "Time format not recognized."},
      {"Feb 30 2020 00:00:00", 2020, 5, nullptr},
      {"2020-13-01 00:00:00", 2020, 4, nullptr},
      {"1 ABCDEF", 2020, 1, "Time format not recognized."},
      {"051230:45.5:Z:JAN20", 2020, 1, "Time format not recognized."},  // a date-time group with colons
      {"123:2020 12:30:45.5", 2020, 1, "Time format not recognized."},  // a day-of-year time with colons
      {"12:30z 15JAN", 2020, 1, "Time format not recognized."},
      {"1230z 5JAN202", 2020, 1, "Time format not recognized."},
      {"1230z 5J", 2020, 1, "Time format not recognized."},
      {"5-J", 2020, 1, "Time format not recognized."},
      {"15-xyz", 2020, 4, "Unrecognized month string."},
      {"051230 Z JAN20 x", 2020, 1, "Not enough characters to decode Month-Day, Hours, Minutes, and Seconds."},
      {"051230:45.5 Z JAN2020", 2020, 1, "Invalid character string: expecting MMMYY (month name, year)."},
      {"051230:45.5 Z XYZ20", 2020, 4, "Unrecognized month string."},
      {"2020-01 12:30:45.5", 2020, 1, "Bad format for date string, expected YYYY-MM-DD."},
      {"002 2020 00:00:00", 2021, 1, "Reference year is greater than year in time string."},
      {"001 1969 00:00:00", 1970, 1, "Reference year is greater than year in time string."},
      {"12:30:45", 1899, 10, "The reference year is < 1900."},
      {"367 12:30:45.5", 2020, 1, "Time format not recognized."},
      {"January 5 2020 12:30:45", 2020, 1, "Time format not recognized."},
      {"-1:30:00", 2020, 6, "The calculated hours value is less than zero."},
      {"-5:30", 2020, 14, "The calculated minutes value is less than zero."},
      {"0:9999999999999999999999999.5", 2020, 12, "The calculated time string is not in a recognized format."},
      {"123 12 30 45 PM", 2020, 12, "The calculated time string is not in a recognized format."},
  };
  for (const Case& c : cases)
  {
    const Failure f = failureOf([&] { UTILS::parseTimeString(c.text, c.reference, 0); });
    EXPECT_EQ(f.code, c.code) << "'" << c.text << "': " << f.message;
    // Rows with a null message check the code alone; comparing a std::string with a null pointer
    // would be undefined.
    if (c.message)
    {
      EXPECT_EQ(f.message, c.message) << "'" << c.text << "'";
    }
  }
}

TEST_F(TimeText, ClockTimes)
{
  struct Case
  {
    const char* text;
    bool allowNegative;
    int fields, hours, minutes;
    double seconds;
  };
  // The return value is the number of fields, and with two of them hours stay 0 and minutes are
  // not carried: "90:30" gives 0, 90, 30. With three, excess and negative parts move between
  // fields, so "2:-61:0" is 120 - 61 = 59 minutes. Empty pieces between colons are skipped. In the
  // last row, borrowing a minute for -1e-18 seconds would round to a full 60, so the expected
  // answer is 1 minute and 0 seconds.
  const Case cases[] = {
      {"1:2:3.5", false, 3, 1, 2, 3.5},     {"::1::2::3.5::", false, 3, 1, 2, 3.5}, {"90:30", false, 2, 0, 90, 30},
      {"12:61:00", false, 3, 13, 1, 0},     {"5:-30", false, 2, 0, 4, 30},         {"1:00:-30", false, 3, 0, 59, 30},
      {"0:0:150", false, 3, 0, 2, 30},      {"2:-61:0", false, 3, 0, 59, 0},       {"-1:30:00", true, 3, -1, 30, 0},
      {"-5:30", true, 2, 0, -5, 30},        {"1:-0.000000000000000001", false, 2, 0, 1, 0},
  };
  for (const Case& c : cases)
  {
    // No row expects -99, so an out-parameter that was never written shows up.
    int hours = -99, minutes = -99;
    double seconds = -99;
    EXPECT_EQ(UTILS::getHHMMSSFromString(c.text, hours, minutes, seconds, c.allowNegative), c.fields) << c.text;
    EXPECT_EQ(hours, c.hours) << c.text;
    EXPECT_EQ(minutes, c.minutes) << c.text;
    EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.text;
  }
  // The out-parameters are written before the sign check throws.
  int hours = 0, minutes = 0;
  double seconds = 0;
  const Failure f = failureOf([&] { UTILS::getHHMMSSFromString("-2:30:15", hours, minutes, seconds, false); });
  EXPECT_EQ(f.code, 6);
  EXPECT_EQ(hours, -2);
  EXPECT_EQ(minutes, 30);

  // Negative values are allowed here, so the sign is not what fails. The texts have one, no or
  // four fields, infinite seconds, or a carry that overflows: in "2147483647:59:60" the 60 seconds
  // complete the minute, then the hour, and push hours past the int limit.
  for (const char* bad : {"5", "", ":::", "1:2:3:4", "1:inf", "1:2:-inf", "2147483647:59:60", "0:1e300"})
    EXPECT_EQ(failureOf([&] { UTILS::getHHMMSSFromString(bad, hours, minutes, seconds, true); }).code, 12) << bad;
  // Seconds that are not a number pass through.
  EXPECT_EQ(UTILS::getHHMMSSFromString("1:nan", hours, minutes, seconds, false), 2);
  // NaN compares unequal even to itself, so it needs isnan rather than EXPECT_EQ.
  EXPECT_TRUE(std::isnan(seconds));
}

TEST_F(TimeText, YearsOfTexts)
{
  struct Case
  {
    const char* text;
    bool requireYear;
    int year;
  };
  // When no year is required, a recognised text without one gives -1. The function takes no
  // reference year, so two-digit years follow the fixed window alone: 69 gives 2069 and 70 gives
  // 1970, with no move to a later century.
  const Case cases[] = {
      {"005 2020 12:00:00", false, 2020},     {"12:00:00", false, -1},
      {"123 12:00:00 PM", false, -1},         {"123 12:00:00 PM 2021", true, 2021},
      {"051230:00 Z JAN39", true, 2039},      {"051230:00 Z JAN40", true, 2040},
      {"051230:00 Z JAN69", true, 2069},      {"051230:00 Z JAN70", true, 1970},
      {"1230z 15JAN20", true, 2020},          {"1230z 15JAN99", true, 1999},
      {"12:30 15JAN2020", true, 2020},        {"Jan 5 2020 12:30:45.5", true, 2020},
      {"5 Jan 1969 12:30:45.5", true, 1969},  {"123 12:30:45.5 15", true, 2015},
      {"Jan 5 12:30:45.5 2021", true, 2021},  {"Thr Jan 5 12:30:45.5 2020", true, 2020},
      {"2020-01-05 12:30:45.5", true, 2020},  {"\"Jan 5 2020 12:30:45.5\"", true, 2020},
      {"5-Jan", false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::getYearFromTimeString(c.text, c.requireYear), c.year) << c.text;

  struct Bad
  {
    const char* text;
    int code;
    const char* message;
  };
  // Every row requires a year. Code 12 means the form was recognised but yields no year, and code
  // 1 that the text could not be taken as a known form. "123 12:00:00 PM" has a message of its own
  // because its form may carry a year at the end.
  const Bad bad[] = {
      {"12:00:00", 12, "Time string is not in one of the supported formats that contains a year value."},
      {"45.5", 12, "Time string is not in one of the supported formats that contains a year value."},
      {"123 12:00:00 PM", 12, "Time string is missing optional year value."},
      {"2020-01 12:30:45.5", 12, "Bad time string, expected YYYY-MM-DD"},
      {"051230:00 Z JAN", 1, "Time format not recognized."},
      {"051230:00:Z:JAN20", 1, "Time format not recognized."},
      {"1230z 5J", 1, "Time format not recognized."},
      {"xyz", 1, "Time format not recognized."},
      {"", 1, "Time format not recognized."},
      {"123 \"\" 12:00:00", 1, "Illegal empty string or empty quote detected."},
  };
  for (const Bad& b : bad)
  {
    const Failure f = failureOf([&] { UTILS::getYearFromTimeString(b.text, true); });
    EXPECT_EQ(f.code, b.code) << b.text;
    EXPECT_EQ(f.message, b.message) << b.text;
  }

  // 0 to 69 gain 2000, 70 to 99 gain 1900, and from 100 on a year stays as written. The negative
  // value agrees with the first rule: -5 + 2000 = 1995.
  const std::pair<int, int> years[] = {{0, 2000}, {5, 2005}, {69, 2069}, {70, 1970}, {99, 1999},
                                       {100, 100}, {1969, 1969}, {2200, 2200}, {-5, 1995}};
  for (const auto& y : years)
    EXPECT_EQ(gregorianYear(y.first), y.second) << y.first;
}

TEST_F(TimeText, DayOfYearTimesAndNames)
{
  // Day 1 is the start, so day 2 at 01:00:00 is 86400 + 3600 = 90000. Two clock fields are minutes
  // and seconds, giving 86460 for "01:00", and a bare number is seconds. Day 0 lies one day before
  // the start: -86400 + 1 = -86399.
  EXPECT_DOUBLE_EQ(UTILS::getSecondsFromJdayString("2 01:00:00"), 90000);
  EXPECT_DOUBLE_EQ(UTILS::getSecondsFromJdayString("2 01:00"), 86460);
  EXPECT_DOUBLE_EQ(UTILS::getSecondsFromJdayString("1 30"), 30);
  EXPECT_DOUBLE_EQ(UTILS::getSecondsFromJdayString("0 00:00:01"), -86399);
  EXPECT_DOUBLE_EQ(UTILS::getSecondsFromJdayString("\"2\" \"01:00\" ignored"), 86460);
  // A clock part with four fields gives 0 here, whereas getHHMMSSFromString throws code 12 for it.
  EXPECT_DOUBLE_EQ(UTILS::getSecondsFromJdayString("1 1:2:3:4"), 0);
  for (const char* bad : {"2", "", "   "})
    EXPECT_EQ(failureOf([&] { UTILS::getSecondsFromJdayString(bad); }).message, kNotRecognized) << bad;
  EXPECT_EQ(failureOf([] { UTILS::getSecondsFromJdayString("2 \"\""); }).message,
            "Illegal empty string or empty quote detected.");

  // Months count from 0, so September is 8. Full names and three-letter forms are accepted in any
  // case; "Sept" is neither and throws.
  EXPECT_EQ(UTILS::getMonthFromString("september"), 8);
  EXPECT_EQ(UTILS::getMonthFromString("MAY"), 4);
  EXPECT_EQ(UTILS::getMonthFromString("Dec"), 11);
  EXPECT_EQ(failureOf([] { UTILS::getMonthFromString("Sept"); }).message, "Unrecognized month string.");
  EXPECT_EQ(failureOf([] { UTILS::getMonthFromString(""); }).message, "Empty string detected for the month string.");
  // Weekdays count from Sunday as 0. Thursday is spelt "thr" for this function, so "Thu" throws,
  // and full names such as "Monday" are refused, unlike full month names.
  EXPECT_EQ(UTILS::getDayFromString("thr"), 4);
  EXPECT_EQ(UTILS::getDayFromString("SUN"), 0);
  EXPECT_EQ(UTILS::getDayFromString("Sat"), 6);
  const Failure thu = failureOf([] { UTILS::getDayFromString("Thu"); });
  EXPECT_EQ(thu.code, 8);
  EXPECT_EQ(thu.message, "Unrecognized weekday string.");
  EXPECT_EQ(failureOf([] { UTILS::getDayFromString("Monday"); }).code, 8);
  EXPECT_EQ(failureOf([] { UTILS::getDayFromString(""); }).message, "Empty string detected for the weekday string.");
  // Names with an 'i' read the same under a Turkish locale.
  korvTest::underCAndTurkish([] {
    // Turkish case rules pair 'I' with a dotless letter, so a comparison that followed the locale
    // would miss "FRI" and "APRIL".
    EXPECT_EQ(UTILS::getDayFromString("FRI"), 5);
    EXPECT_EQ(UTILS::getDayFromString("fri"), 5);
    EXPECT_EQ(UTILS::getMonthFromString("APRIL"), 3);
    EXPECT_EQ(UTILS::getMonthFromString("july"), 6);
  });

  EXPECT_EQ(UTILS::getTimeFormatValue("DTG"), UTILS::UNITS_DTG);
  EXPECT_EQ(UTILS::getTimeFormatValue("Jul"), UTILS::UNITS_ORDINAL);
  EXPECT_EQ(UTILS::getTimeFormatValue(""), UTILS::UNITS_SECONDS);
  // An unknown name is no error: the function falls back to seconds and prints a warning, so the
  // value and the stderr text are captured together.
  const auto [value, err] = utilsTest::withStderr([] { return UTILS::getTimeFormatValue("ord"); });
  EXPECT_EQ(value, UTILS::UNITS_SECONDS);
  EXPECT_EQ(err, "WARNING:  Unrecognized Time Format String\n");
}

// Calendar fields from Python's datetime (time_calendar.csv).
TEST_F(TimeText, CalendarFieldsMatchPython)
{
  std::ifstream in(utilsTest::testDataDir() + "/time_calendar.csv");
  ASSERT_TRUE(in);
  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string line;
  int rows = 0;
  while (std::getline(in, line))
  {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    // The columns are used as reference year, seconds, year, day of year, month, day, hour, minute
    // and second. The type is long long to agree with the %lld conversions below.
    long long v[9];
    char comma;
    fields >> v[0];
    // Reading a char before the number swallows the comma that would otherwise stop the
    // extraction.
    for (int i = 1; i < 9; ++i)
      fields >> comma >> v[i];
    const int reference = static_cast<int>(v[0]);
    const double seconds = static_cast<double>(v[1]);
    char ordinal[64], monthDay[64];
    // The zero padding is part of the expectation, because printTimeString has to give the same
    // text character for character. Day 5 of a year must appear as 005.
    std::snprintf(ordinal, sizeof(ordinal), "%03lld %04lld %02lld:%02lld:%02lld", v[3], v[2], v[6], v[7], v[8]);
    // The month column counts from 1 and the name array from 0. The day of the month is not
    // padded, unlike the day of the year.
    std::snprintf(monthDay, sizeof(monthDay), "%s %lld %04lld %02lld:%02lld:%02lld", months[v[4] - 1], v[5], v[2],
                  v[6], v[7], v[8]);
    EXPECT_EQ(UTILS::printTimeString(seconds, reference, korvCore::FMT_ORDINAL, 0, false, false,
                                     UTILS::NUMERIC_DECIMAL),
              ordinal)
        << line;
    EXPECT_EQ(UTILS::printTimeString(seconds, reference, korvCore::FMT_MONTHDAY, 0, false, false,
                                     UTILS::NUMERIC_DECIMAL),
              monthDay)
        << line;
    // Exact equality is fair because these are whole seconds, which a double holds without
    // rounding.
    EXPECT_EQ(UTILS::parseTimeString(ordinal, reference, 0), seconds) << line;
    EXPECT_EQ(UTILS::parseTimeString(monthDay, reference, 0), seconds) << line;
    ++rows;
  }
  // Without this check, a data file holding nothing but comments would pass with no comparison
  // made.
  EXPECT_GT(rows, 100);
}

// Printed in each decimal format with 3 decimals and read back.
TEST_F(TimeText, PrintedTimesReadBack)
{
  // The fixed seed repeats the same sequence on every run, so a failing time can be reproduced.
  std::mt19937_64 rng(7);
  // The upper bound is 90 years of 365 days, so with reference 2020 the times reach past 2100.
  std::uniform_real_distribution<double> span(0.0, 90.0 * 365.0 * kDay);
  for (int reference : {1950, 1970, 2000, 2020})
    for (int i = 0; i < 200; ++i)
    {
      const double t = span(rng);
      // An estimate from the mean length of a year, which can be off by one close to New Year. It
      // serves just to leave format 6 out for times after 2099.
      const int year = reference + static_cast<int>(t / (365.2425 * kDay));
      for (int f = 1; f <= 6; ++f)
      {
        if (f == 6 && year > 2099)
          continue;
        const auto format = static_cast<korvCore::TimeFormat>(f);
        const std::string text =
            UTILS::printTimeString(t, reference, format, 3, false, false, UTILS::NUMERIC_DECIMAL);
        // Printing 3 decimals rounds by up to 0.0005. The extra 1e-6 covers floating-point error,
        // since doubles near the top of the range, about 2.8e9 seconds, lie almost 5e-7 apart.
        EXPECT_NEAR(UTILS::parseTimeString(text, reference, 0), t, 0.0005 + 1e-6)
            << "'" << text << "' R " << reference << " t " << t;
      }
    }
}
}
