/*
 * Pins down how numbers and times are turned into text and back, which must come out the same
 * whatever locale the process runs in. Tables of cases give the expected value or text, and four
 * of the five tests hand their checks to a helper that repeats them under each locale it can set.
 * That helper changes the locale of the whole process, so it saves the current one first and
 * restores it afterwards. Zero filling is tested without it, since it takes finished text.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs a check under the "C" locale and under each decimal-comma locale the
// machine has (scripts/install-deps.sh generates de_DE.UTF-8, fr_FR.UTF-8 and
// tr_TR.UTF-8), then puts the process locale back.
template <class Check>
void underEveryLocale(Check check) {
  // Copied into a string because later setlocale calls may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
    // A locale that is not installed gives null and leaves the current one in place, so it is
    // skipped. "C" always exists, so the check runs at least once.
    if (std::setlocale(LC_ALL, name) == nullptr) {
      continue;
    }
    SCOPED_TRACE(name);
    check();
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, ReadsAsStrtodInTheCLocale) {
  struct Case {
    const char* text;
    double value;
    std::size_t read;  // characters read
    bool range;        // ERANGE set
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The characters read include leading blanks: "  -2.5e3" is 2 + 6 = 8. With no number found the
  // end stays at the very start, so blanks alone count 0. An exponent without digits is left
  // unread, so "1e" reads 1.
  const std::vector<Case> cases = {
      {"1.5", 1.5, 3, false},
      {"  -2.5e3 rest", -2500.0, 8, false},
      {"+.5", 0.5, 3, false},
      {"1,5", 1.0, 1, false},  // a comma ends the number under every locale
      {"12abc", 12.0, 2, false},
      {"0x1.8p3", 12.0, 7, false},
      {"0xg", 0.0, 1, false},  // the "0" alone
      {"INF", inf, 3, false},
      {"-infinity", -inf, 9, false},
      {"1e400", inf, 5, true},
      {"-1e-400", -0.0, 7, true},
      {"1e", 1.0, 1, false},
      {"+-1", 0.0, 0, false},
      {"", 0.0, 0, false},
      {" \t\n", 0.0, 0, false},
      {"abc", 0.0, 0, false},
  };
  underEveryLocale([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
      // A successful read does not clear errno, so the ERANGE of "-1e-400" would otherwise carry
      // over to "1e".
      errno = 0;
      char* end = nullptr;
      const double value = korvCore::cLocaleStrtod(c.text, &end);
      EXPECT_EQ(value, c.value);
      // -0.0 equals 0.0, so the comparison above cannot see a lost sign.
      EXPECT_EQ(std::signbit(value), std::signbit(c.value));
      EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.read);
      EXPECT_EQ(errno == ERANGE, c.range);
      EXPECT_EQ(korvCore::cLocaleStrtod(std::string(c.text)), c.value);
    }
    // NaN equals nothing, itself included, so it cannot go in the table. The bracketed part
    // belongs to the number, which leaves "x".
    char* end = nullptr;
    EXPECT_TRUE(std::isnan(korvCore::cLocaleStrtod("nan(1)x", &end)));
    EXPECT_STREQ(end, "x");
  });
}

TEST(NumberText, WritesAsPrintfInTheCLocale) {
  struct Case {
    double value;
    char conversion;
    int precision;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // -1.25 and 2.5 are exact in binary, so they are true ties and round to the even digit.
  const std::vector<Case> cases = {
      {0.5, 'f', 3, "0.500"},
      {-1.25, 'f', 1, "-1.2"},  // to even, as printf
      {2.5, 'f', 0, "2"},
      {-0.0, 'f', 2, "-0.00"},
      {1e21, 'f', 0, "1000000000000000000000"},
      {1234.5, 'e', 2, "1.23e+03"},
      {1e-7, 'g', 17, "9.9999999999999995e-08"},
      {0.1, 'g', 6, "0.1"},
      {123456789.0, 'g', 6, "1.23457e+08"},
      {1.5, 'g', -1, "1.5"},
      // A negative precision is printf's default of 6.
      {0.5, 'f', -1, "0.500000"},
      {0.5, 'e', -1, "5.000000e-01"},
      {1.234567, 'g', -1, "1.23457"},
      {1.5, 'x', 3, "1.5"},  // unknown conversions are 'g'
      {-inf, 'f', 2, "-inf"},
      {std::numeric_limits<double>::max(), 'f', 2, nullptr},  // checked against its length
  };
  underEveryLocale([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.value << " %." << c.precision << c.conversion);
      const std::string text = korvCore::realText(c.value, c.conversion, c.precision);
      if (c.expected != nullptr) {
        EXPECT_EQ(text, c.expected);
      } else {
        // The largest double has 309 digits before the point, then come the point and two
        // decimals.
        EXPECT_EQ(text.size(), 309u + 3u);
        EXPECT_EQ(text.substr(text.size() - 3), ".00");
      }
    }
    EXPECT_EQ(korvCore::realText(std::nan("")), "nan");
    // The shortest text that reads back as the same double: more than 15 digits
    // where a double needs them.
    for (const double value : {0.1, -1e-300, 1e300, 123.456, 5e-324, 0.1 + 0.2, 1.0 / 3}) {
      const std::string text = korvCore::realText(value);
      EXPECT_EQ(text.find(','), std::string::npos) << text;
      // Exact equality is meant: the text must give back the same double, down to the smallest
      // subnormal, 5e-324.
      EXPECT_EQ(korvCore::cLocaleStrtod(text.c_str()), value) << text;
    }
    EXPECT_EQ(korvCore::realText(0.1), "0.1");
    EXPECT_EQ(korvCore::realText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(korvCore::realText(1.0 / 3), "0.3333333333333333");
  });
}

TEST(NumberText, ScansAndFormatsFixedColumnsInTheCLocale) {
  underEveryLocale([] {
    int whole = 0;
    double real = 0.0;
    double rest = 0.0;
    // %2d takes "12", %5lf skips the blank and takes the five characters "345.6", and %lf reads
    // "789" up to the next blank.
    EXPECT_EQ(korvCore::cLocaleSscanf("12 345.6789 0.5x", "%2d %5lf%lf", &whole, &real, &rest), 3);
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(real, 345.6);
    EXPECT_EQ(rest, 789.0);
    EXPECT_EQ(korvCore::cLocaleSscanf("1,5", "%lf%d", &real, &whole), 1);  // "," ends the number
    // The count of 1 alone proves little: with a decimal comma, %lf would take all of "1,5" and %d
    // would find no input, again giving 1. The value tells them apart.
    EXPECT_EQ(real, 1.0);
    EXPECT_EQ(korvCore::cLocaleFormat(" %14.6f %5i %2i:%9.6f", 1234.5, 42, 7, 5.25),
              "    1234.500000    42  7: 5.250000");
    EXPECT_EQ(korvCore::cLocaleFormat("%s", std::string(300, 'x').c_str()).size(), 300u);
    EXPECT_EQ(korvCore::cLocaleFormat("%s", ""), "");
  });
}

TEST(NumberText, WritesTimesAsStrftimeInTheCLocale) {
  // Years count from 1900 and months from 0, so this is 1 March 2021. strftime does not work out
  // the weekday, so it is set to match.
  std::tm t{};
  t.tm_year = 121;
  t.tm_mon = 2;
  t.tm_mday = 1;
  t.tm_wday = 1;
  t.tm_hour = 12;
  underEveryLocale([&] {
    char text[64];
    const std::size_t n = korvCore::cLocaleStrftime(text, sizeof text, "%a %b %d %H:%M %Y", &t);
    EXPECT_EQ(std::string(text, n), "Mon Mar 01 12:00 2021");
    // On overflow the buffer's contents are unspecified, so just the returned 0 is checked.
    EXPECT_EQ(korvCore::cLocaleStrftime(text, 4, "%A", &t), 0u);  // "Monday" does not fit
  });
}

TEST(NumberText, ZeroFillsAsPrintfsZeroFlag) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // Zeros go after the sign, so "-1.5" to 6 gains two: "-001.5". The width is a minimum: longer
  // text is never cut, and zero or negative widths change nothing. Text without digits is padded
  // with blanks.
  for (const Case& c : std::vector<Case>{{"1.5", 5, "001.5"},
                                         {"-1.5", 6, "-001.5"},
                                         {"+2", 4, "+002"},
                                         {"12.25", 3, "12.25"},
                                         {"7", 0, "7"},
                                         {"7", -3, "7"},
                                         {"inf", 5, "  inf"},
                                         {"-nan", 6, "  -nan"},
                                         {"", 2, "  "}}) {
    EXPECT_EQ(korvCore::zeroFilled(c.text, c.width), c.expected) << "'" << c.text << "' to " << c.width;
  }
}

}  // namespace
