// Recognising the written form of time texts.

#include <string>

#include <gtest/gtest.h>

#include "core/tests/ScopedLocale.h"
#include "utils/TimeRegExp.h"

namespace
{
// Pins the form code that getTimeMatch gives a text, with 0 for no match, and the pattern text
// that belongs to a code. The example table covers codes 1 to 18 and runs under two locales,
// because month and weekday names must match in any case.
TEST(TimeMatch, ExampleTextsGiveTheirForms)
{
  // Codes describe shape, not validity: "15-xyz" gives 16 and "a b c Z" gives 13, though neither
  // names a real time. Letter case can matter: with a lowercase z, "051230:45.5 z JAN20" no longer
  // matches. A day of year has to lie in range, so 0 and 367 are refused before a clock time.
  const std::pair<const char*, int> cases[] = {
      {"12:30:45.5", 3}, {"30:15", 2}, {"30:15.123456", 2}, {"30:123456", 15},
      {"45.5", 1}, {"+45", 1}, {"1e3", 1}, {"-45.5", 12}, {" -45.5", 12},
      {"15-Jan", 16}, {"15-xyz", 16}, {"2020-01-05", 0}, {"32-Jan", 0},
      {"1230z 15JAN2020", 15}, {"12:30z 15JAN2020", 14}, {"12:30:abc", 14},
      {"051230:45.5 Z JAN20", 13}, {"a b c Z", 13}, {"051230:45.5 z JAN20", 0},
      {"2020-01-05 12:30:45.5", 18}, {"123 12:30:45.5", 9}, {"367 12:30:45.5", 0}, {"0 12:30:45", 0},
      {"123 2020 12:30:45.5", 4}, {"123 12:30:45.5 2020", 7},
      {"123 12:30:45 PM", 17}, {"123 12:30:45 pm 2020", 17}, {"123 12:30:45 am", 17},
      {"Jan 5 2020 12:30:45.5", 5}, {"5 Jan 2020 12:30:45.5", 6}, {"Jan 5 12:30:45.5 2020", 8},
      {"Mon Jan 5 12:30:45.5", 11}, {"Thr Jan 5 12:30:45.5 2020", 10}, {"thu JAN 5 12:30:45.5 2020", 10},
      {"January 5 2020 12:30:45", 0}, {"123\t12:30:45", 0},
      {"", 0}, {" : :: ", 0}, {"1 2 3 4 5 6 7 8", 0}, {"a:b:c:d:e:f:g:h:i", 0},
      {"\"12:30:45\"", 3}, {"'12:30:45'", 3},
      // Month-day parts: the sign and the range of the day.
      {"+5-Jan", 16}, {"-5-Jan", 0}, {"0-Jan", 0}, {"-", 0}, {"5-", 16},
      // Fractional numbers: pieces around the points.
      {"1:.5", 2}, {"1:5.", 2}, {"1:-.5", 2}, {"1:1..2", 2}, {"1:1.2.3", 0}, {"1:.", 0}, {"1:a.5", 0},
      {"1:12.-3", 2},
      // Six tokens: the last value above 60 is a year.
      {"Jan 5 12:30:45.5 59", 0}, {"5 Feb 12:30:45 61", 0}, {"Mon Feb 5 12:30:45.5", 11},
      {"Xyz Feb 5 12:30:45.5", 0}, {"5 Xyz 2020 12:30:45.5", 0}, {"Jan 5 2020 12:30:60.5", 0},
      // Names in any case, under every locale (the Turkish C library keeps 'I' and 'i' apart).
      {"FRI Jan 5 12:30:45.5", 11}, {"fri JAN 5 12:30:45.5 2020", 10},
  };
  korvTest::underCAndTurkish([&] {
    for (const auto& c : cases)
      EXPECT_EQ(UTILS::getTimeMatch(c.first), c.second) << "'" << c.first << "'";
  });
}

TEST(TimeMatch, PatternTexts)
{
  EXPECT_EQ(UTILS::getTimeMatchString(UTILS::TIME_MATCH_HOURS), "HH:MM:SS.sss");
  EXPECT_EQ(UTILS::getTimeMatchString(UTILS::TIME_MATCH_DTG), "MDHHMM:SS.sss Z MNTYY");
  EXPECT_EQ(UTILS::getTimeMatchString(UTILS::TIME_MATCH_JDAY_TIME_AMPM_YEAR), "JJJ HH:MM:SS [AM|PM] yyyy");
  EXPECT_EQ(UTILS::getTimeMatchString(UTILS::TIME_MATCH_ISO_DATE_TIME), "YYYY-MON-DAY HH:MM:SS.sss");
  // 0 and 19 sit just outside the codes 1 to 18, and -1 covers negative values; the fallback text
  // is returned instead of an error.
  for (int code : {0, 19, -1})
    EXPECT_EQ(UTILS::getTimeMatchString(static_cast<UTILS::TimeFormatMatch_t>(code)), "NO MATCH") << code;
  EXPECT_EQ(UTILS::NUMBERS, "0123456789");
}
}
