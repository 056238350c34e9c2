// Writing time texts: the six display formats, the never-failing form, day-of-year
// texts, remaining time, file names and stamps, and the name tables.

#include <cmath>
#include <ctime>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/TimeFormatter.h"
#include "standin/notify/korvNotify.h"
#include "utils/TimeStringFunctions.h"
#include "utils/tests/UtilsTestSupport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace timePrintTestFile
{

namespace
{
constexpr double kDay = 86400.0;
constexpr UTILS::NumericBase_t kDec = UTILS::NUMERIC_DECIMAL;
constexpr UTILS::NumericBase_t kHex = UTILS::NUMERIC_HEXADECIMAL;

// GoogleTest builds a new fixture for each test, so the sink exists before the body starts and
// outlives exceptions caught inside it.
class TimePrint : public ::testing::Test
{
protected:
  korvNotify::CaptureSink reports_;  // the reports TimeExceptions make when they go
};

// Each row is one call with reference year 2020. The expected texts fix how rounding, wrapping,
// zero stripping and the number base combine.
TEST_F(TimePrint, Formats)
{
  struct Case
  {
    double seconds;
    int format;
    unsigned short precision;
    bool stripZeros, wrap;
    UTILS::NumericBase_t base;
    const char* expected;
  };
  // 31 whole days after January 1 is February 1, day 32 of the year, and the rest makes
  // 01:01:01.5.
  const double feb1 = 31 * kDay + 3600 + 60 + 1.5;
  // Rounding comes before the split into fields: 59.9996 at three decimals is 60.000 and so prints
  // as 1:00.000. Minutes are floored, so -30 becomes minute -1 plus 30 seconds. Wrapping drops
  // whole hours in format 2 (3725 s is 62:05, then 2:05) and whole days in format 3. In
  // hexadecimal the precision is the minimum digit count. There format 4 rounds 1.5 seconds to
  // 0x2, while formats 5 and 6 cut it to 0x01.
  const Case cases[] = {
      {5.25, 1, 2, false, false, kDec, "5.25"},
      {5.25, 1, 4, true, false, kDec, "5.25"},
      {5, 1, 0, false, false, kDec, "5"},
      {59.9996, 2, 3, false, false, kDec, "1:00.000"},
      {125.5, 2, 1, false, false, kDec, "2:05.5"},
      {3725, 2, 0, false, true, kDec, "2:05"},
      {-30, 2, 0, false, false, kDec, "-1:30"},
      {-3600, 2, 0, false, true, kDec, "0:00"},
      {3725.5, 3, 1, false, false, kDec, "1:02:05.5"},
      {90000, 3, 3, false, false, kDec, "25:00:00.000"},
      {90000, 3, 3, false, true, kDec, "1:00:00.000"},
      {10.5, 3, 2, true, false, kDec, "0:00:10.5"},
      {feb1, 4, 1, false, false, kDec, "032 2020 01:01:01.5"},
      {feb1, 5, 1, false, false, kDec, "Feb 1 2020 01:01:01.5"},
      {feb1, 6, 1, false, false, kDec, "010101:01.5 Z Feb20"},
      {feb1, 6, 1, true, false, kDec, "010101:01.5 Z Feb20"},
      {feb1, 6, 3, true, false, kDec, "010101:01.500 Z Feb20"},  // never stripped
      {feb1, 4, 3, true, false, kDec, "032 2020 01:01:01.5"},
      {3725, 3, 2, false, false, kHex, "0x01:0x02:0x05"},
      {255, 1, 4, false, false, kHex, "0x00ff"},
      {125.5, 2, 0, false, false, kHex, "0x2:0x6"},  // 125.5 rounds to 126
      {feb1, 4, 0, false, false, kHex, "0x20 0x7e4 0x1:0x1:0x2"},
      {feb1, 5, 2, false, false, kHex, "Feb 0x01 0x7e4 0x01:0x01:0x01"},
      {feb1, 6, 2, false, false, kHex, "0x01 0x01 0x01:0x01 Z Feb 0x14"},
      {1.0 / 3.0, 1, 20, false, false, kDec, "0.333333333333333"},  // 20 decimals count as 15
      // Large times take more digits.
      {3e12, 2, 0, false, false, kDec, "50000000000:00"},
      {3e12, 3, 0, false, false, kDec, "833333333:20:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::printTimeString(c.seconds, 2020, static_cast<korvCore::TimeFormat>(c.format), c.precision,
                                     c.stripZeros, c.wrap, c.base),
              c.expected)
        << c.seconds << " format " << c.format;
}

// printTimeString throws on bad input, while getTimeString catches the TimeException, reports it
// on stderr and returns plain seconds instead.
TEST_F(TimePrint, FailuresAndTheFallback)
{
  // Gives the exception's code and text, or 0 and an empty string when nothing was thrown, so a
  // missing exception fails the comparison.
  auto codeOf = [](double seconds, int format) {
    try
    {
      UTILS::printTimeString(seconds, 2020, static_cast<korvCore::TimeFormat>(format), 3, false, false, kDec);
    }
    catch (const korvCore::TimeException& e)
    {
      return std::make_pair(e.code(), e.rawDescription());
    }
    return std::make_pair(0, std::string());
  };
  EXPECT_EQ(codeOf(12.5, 7), std::make_pair(1, std::string("Unknown format flag for time string.")));
  // The calendar formats refuse times before the start of the reference year, although format 2
  // accepts -30.
  EXPECT_EQ(codeOf(-5, 4).first, 11);
  EXPECT_EQ(codeOf(-5, 5).first, 11);
  // A time too far ahead gets the same code as a negative one: 1e12 seconds is more than 31,000
  // years.
  EXPECT_EQ(codeOf(1e12, 6).first, 11);

  struct Case
  {
    double seconds;
    int format;
    unsigned short precision;
    UTILS::NumericBase_t base;
    const char* text;
    const char* message;
  };
  // The fallback ignores the zero stripping asked for below, hence 12.500. It allows 16 decimals
  // where printTimeString stops at 15. In hexadecimal it cuts the fraction: 300.7 gives 300, which
  // is 0x012c, not 301.
  const Case cases[] = {
      {12.5, 7, 3, kDec, "12.500", "Unknown format flag for time string."},
      {-5, 4, 3, kDec, "-5.000", "korvCore::getTimeStruct, The seconds since epoch time is < 0."},
      {0.1, 7, 20, kDec, "0.1000000000000000", "Unknown format flag for time string."},  // 16 here
      {300.7, 0, 4, kHex, "0x012c", "Unknown format flag for time string."},
  };
  for (const Case& c : cases)
  {
    // Text and error output come from the same call, so each row checks both the fallback value
    // and its one-line report.
    const auto [text, err] = utilsTest::withStderr([&] {
      return UTILS::getTimeString(2020, c.seconds, static_cast<korvCore::TimeFormat>(c.format), c.precision, true,
                                  true, c.base);
    });
    EXPECT_EQ(text, c.text) << c.seconds;
    EXPECT_EQ(err, std::string("Caught TimeException, could not get a time string: ") + c.message + "\n")
        << c.seconds;
  }
  // A call that succeeds must leave stderr empty, and here the stripping does apply: 5.2500
  // becomes 5.25.
  EXPECT_EQ(utilsTest::stderrOf([] {
              EXPECT_EQ(UTILS::getTimeString(2020, 5.25, korvCore::FMT_SECONDS, 4, true, false, kDec), "5.25");
            }),
            "");
}

TEST_F(TimePrint, DayOfYearText)
{
  // Days count from 001, so 90123.25 is one full day plus 3723.25 seconds, on day 002.
  // Milliseconds are cut, not rounded: 0.9999 stays at .999 and cannot carry into the next second.
  // Negative and NaN input give the start of day 001, and the day number grows past three digits
  // when needed.
  const std::pair<double, const char*> cases[] = {
      {90123.25, "002 01:02:03.250"},
      {0.9999, "001 00:00:00.999"},
      {-1, "001 00:00:00.000"},
      {std::nan(""), "001 00:00:00.000"},
      {999 * kDay + 1, "1000 00:00:01.000"},
      {4294967296.5, "49711 06:28:16.500"},  // past 2^32 seconds
  };
  for (const auto& c : cases)
    EXPECT_EQ(UTILS::getJdayStringFromSeconds(c.first), c.second) << c.first;
  // Dividing a large power of ten by 86400 gives digits starting 11574, so this checks the leading
  // digits without fixing the length.
  EXPECT_EQ(UTILS::getJdayStringFromSeconds(1e300).substr(0, 5), "11574");
}

TEST_F(TimePrint, RemainingTime)
{
  struct Case
  {
    double elapsed, fraction;
    const char* text;
  };
  // The estimate is elapsed * (1 - fraction) / fraction, then cut to a coarser step. 45 s at one
  // half leaves 45 s, shown as 40 Seconds; 5000 s leaves 1:23:20, shown as 01:15:00; 1000 s at
  // 0.01 leaves 99000 s, or 1.1 Days. A fraction that is zero, negative or NaN gives no estimate,
  // and neither does an elapsed time of half a second. A fraction above 1 counts as nearly done.
  const Case cases[] = {
      {100, 0.5, "01:30"},      {30, 0.8, "Moments"},       {45, 0.5, "40 Seconds"}, {3600, 0.5, "01:00:00"},
      {1000, 0.01, "1.1 Days"}, {100, 0, "Calculating"},    {100, -1, "Calculating"}, {0.5, 0.5, "Calculating"},
      {100, 2, "Moments"},      {100, std::nan(""), "Calculating"}, {5000, 0.5, "01:15:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::getTimeRemainingText(c.elapsed, c.fraction), c.text) << c.elapsed << " " << c.fraction;
  // The estimate would be about 1e310, beyond the range of a double, so only the unit at the end
  // is checked.
  const std::string far = UTILS::getTimeRemainingText(1e300, 1e-10);
  EXPECT_EQ(far.substr(far.size() - 5), " Days");
}

TEST_F(TimePrint, FileNamesAndStamps)
{
  // 86400.25 seconds is January 2 at midnight, and the last field holds the milliseconds. An empty
  // prefix also drops its dash, but an empty extension keeps the dot.
  EXPECT_EQ(UTILS::getFilenameFromTime(86400.25, 2020, "run", "txt"), "run-2020-01-02-00-00-00-250.txt");
  EXPECT_EQ(UTILS::getFilenameFromTime(86400.25, 2020, "", "txt"), "2020-01-02-00-00-00-250.txt");
  EXPECT_EQ(UTILS::getFilenameFromTime(86400.25, 2020, "", ""), "2020-01-02-00-00-00-250.");
  EXPECT_THROW(UTILS::getFilenameFromTime(-1, 2020, "", "txt"), korvCore::TimeException);

  // The default stamp is 16 characters: an underscore, eight digits, a dash and six digits. The
  // offsets below build on that length.
  const std::regex stamp("_[0-9]{8}-[0-9]{6}");
  auto stampOf = [](const std::string& text, std::size_t at) { return text.substr(at, 16); };
  // Position -1 puts the stamp before the extension: 6 characters, 16 of stamp, then 4.
  const std::string a = UTILS::appendTimeToString("report.csv", "", -1);
  // This must be an ASSERT, because substr throws when its start lies past the end of a shorter
  // text.
  ASSERT_EQ(a.size(), 26u) << a;
  EXPECT_EQ(a.substr(0, 6), "report");
  EXPECT_TRUE(std::regex_match(stampOf(a, 6), stamp)) << a;
  EXPECT_EQ(a.substr(22), ".csv");
  const std::string b = UTILS::appendTimeToString("report.csv", "", 0);
  EXPECT_TRUE(std::regex_match(stampOf(b, 0), stamp)) << b;
  EXPECT_EQ(b.substr(16), "report.csv");
  EXPECT_EQ(UTILS::appendTimeToString("a.b.csv", "", 7).substr(3, 1), "_");  // beyond: before the last '.'
  EXPECT_EQ(UTILS::appendTimeToString("a.b.csv", "", 7).substr(19), ".csv");
  // Without a dot, a position past the end appends the stamp.
  EXPECT_EQ(UTILS::appendTimeToString("name", "", 99).substr(0, 4), "name");
  EXPECT_EQ(UTILS::appendTimeToString("name", "", 99).size(), 20u);
  EXPECT_EQ(UTILS::appendTimeToString("", "", 0).size(), 16u);
  // A caller's own format replaces the default stamp, underscore included.
  EXPECT_EQ(UTILS::appendTimeToString("x.txt", "-%Y", 1).substr(0, 3), "x-2");
  // A stamp that does not fit in 255 characters inserts nothing.
  EXPECT_EQ(UTILS::appendTimeToString("x.txt", std::string(300, 'A'), 1), "x.txt");

  const std::string now = UTILS::getSystemTimeString();
  EXPECT_TRUE(std::regex_match(now, std::regex("[0-9]{8}-[0-9]{6}"))) << now;
  std::time_t t = std::time(nullptr);
  // The expected year is taken in UTC, and tm_year counts from 1900.
  std::tm utc{};
  gmtime_r(&t, &utc);
  EXPECT_EQ(now.substr(0, 4), std::to_string(utc.tm_year + 1900));
}

TEST_F(TimePrint, Names)
{
  // Days count from 0 for Sunday and months from 0 for January, as in std::tm.
  EXPECT_EQ(UTILS::getStringFromDay(4), "Thr");
  EXPECT_EQ(UTILS::getStringFromDay(0), "Sun");
  EXPECT_EQ(UTILS::getStringFromMonth(11), "Dec");
  // The two values lie just outside the valid range of 0 to 6, one on each side.
  for (int bad : {7, -1})
  {
    try
    {
      UTILS::getStringFromDay(bad);
      ADD_FAILURE() << bad;
    }
    catch (const korvCore::TimeException& e)
    {
      EXPECT_EQ(e.code(), 8);
      EXPECT_EQ(e.rawDescription(), "The given weekday number is not valid.");
    }
  }
  try
  {
    UTILS::getStringFromMonth(12);
    ADD_FAILURE();
  }
  catch (const korvCore::TimeException& e)
  {
    EXPECT_EQ(e.code(), 4);
    EXPECT_EQ(e.rawDescription(), "The given month is not valid.");
  }
  // The order matters: the word at index code - 1 belongs to unit code 1 to 6.
  const char* words[] = {"secs", "mins", "hrs", "jul", "mon", "dtg"};
  for (int code = 1; code <= 6; ++code)
    EXPECT_EQ(UTILS::getTimeFormatString(static_cast<UTILS::UnitType_t>(code)), words[code - 1]);
  // Unlike the day and month names, an unknown unit code does not throw: it warns on stderr and
  // returns a placeholder word.
  const auto [word, err] =
      utilsTest::withStderr([] { return UTILS::getTimeFormatString(static_cast<UTILS::UnitType_t>(0)); });
  EXPECT_EQ(word, "unknown");
  EXPECT_EQ(err, "WARNING:  Unrecognized Time Format\n");

  // The fields set below all hold different values, so two swapped fields would show in the
  // output. tm_isdst keeps the 0 from the initialisation.
  std::tm record{};
  record.tm_sec = 1;
  record.tm_min = 2;
  record.tm_hour = 3;
  record.tm_mday = 4;
  record.tm_mon = 5;
  record.tm_year = 120;
  record.tm_wday = 6;
  record.tm_yday = 7;
  EXPECT_EQ(utilsTest::stderrOf([&] { UTILS::printTimeStruct(record); }),
            "tm_sec = 1\ntm_min = 2\ntm_hour = 3\ntm_mday = 4\ntm_mon = 5\ntm_year = 120\ntm_wday = 6\n"
            "tm_yday = 7\ntm_isdst = 0\n");
}
}

}  // namespace timePrintTestFile
