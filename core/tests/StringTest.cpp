#include "core/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "core/tests/ScopedLocale.h"
#include "core/tests/ScopedEnv.h"

namespace {

using korvTest::ScopedEnv;

int sign(int v) { return (v > 0) - (v < 0); }

TEST(String, CaseCompare) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"", "", 0}, {"", "a", -1}, {"a", "", 1}, {"ABC", "abc", 0}, {"abc", "abd", -1}, {"b", "A", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.a << "' vs '" << c.b << "'");
    EXPECT_EQ(sign(korvCore::caseCompare(c.a, c.b)), c.sign);
  }
  // Empty against non-empty is exactly -1 / 1.
  EXPECT_EQ(korvCore::caseCompare("", "zzz"), -1);
  EXPECT_EQ(korvCore::caseCompare("zzz", ""), 1);
}

// Every byte folded as ASCII folds it, the first and last letters too, and nothing
// else: the whole alphabet both ways, with the bytes on either side of each range.
TEST(String, TheWholeAlphabetFoldsBothWays) {
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string lower = "abcdefghijklmnopqrstuvwxyz";
  korvTest::underCAndTurkish([&] {
    EXPECT_EQ(korvCore::lowerCase(upper), lower);
    EXPECT_EQ(korvCore::upperCase(lower), upper);
    EXPECT_EQ(korvCore::lowerCase(lower), lower);
    EXPECT_EQ(korvCore::upperCase(upper), upper);
    EXPECT_TRUE(korvCore::caseEqual(upper, lower));
    EXPECT_EQ(korvCore::caseCompare(upper.c_str(), lower.c_str(), upper.size()), 0);
    EXPECT_TRUE(korvCore::caseStartsWith(lower, upper));
    EXPECT_EQ(korvCore::stringCaseFind("xyz" + lower, "WXYZ"), 25u);
    // A real keyword with a Z and its neighbours.
    EXPECT_TRUE(korvCore::caseEqual("AZIMUTH", "azimuth"));
    EXPECT_TRUE(korvCore::caseEqual("HERTZ", "hertz"));
  });
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char lowered = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
    const char raised = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c;
    EXPECT_EQ(korvCore::asciiLower(c), lowered) << b;
    EXPECT_EQ(korvCore::asciiUpper(c), raised) << b;
  }
  // '@', '[', '`' and '{' stand next to the letters and are no letters.
  EXPECT_FALSE(korvCore::caseEqual("@[", "`{"));
  EXPECT_EQ(korvCore::caseCompare("Z", "z"), 0);
  EXPECT_LT(korvCore::caseCompare("y", "Z"), 0);
  EXPECT_GT(korvCore::caseCompare("z", "Y"), 0);
}

TEST(String, CaseConversionKeepsLengthAndBytes) {
  const std::string mixed("Ab1-\xB0z\0Q", 8);
  EXPECT_EQ(korvCore::lowerCase(mixed), std::string("ab1-\xB0z\0q", 8));
  EXPECT_EQ(korvCore::upperCase(mixed), std::string("AB1-\xB0Z\0Q", 8));
}

TEST(String, StringCaseFind) {
  EXPECT_EQ(korvCore::stringCaseFind("Hello World", "WORLD"), 6u);
  EXPECT_EQ(korvCore::stringCaseFind("Hello World", ""), 0u);
  EXPECT_EQ(korvCore::stringCaseFind("Hello World", "planet"), std::string::npos);
  EXPECT_EQ(korvCore::stringCaseFind("", "a"), std::string::npos);
}

TEST(String, GetStrippedLine) {
  std::istringstream in("abc \t\r\nlast");
  std::string line = "junk";
  EXPECT_TRUE(korvCore::getStrippedLine(in, line));
  EXPECT_EQ(line, "abc");
  EXPECT_TRUE(korvCore::getStrippedLine(in, line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(korvCore::getStrippedLine(in, line));
}

TEST(String, GetStrippedLineKeepsLeadingAndEmptiesBlankLines) {
  std::istringstream in("  lead  \n \t\r\n\nend\n");
  std::string line;
  ASSERT_TRUE(korvCore::getStrippedLine(in, line));
  EXPECT_EQ(line, "  lead");
  ASSERT_TRUE(korvCore::getStrippedLine(in, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(korvCore::getStrippedLine(in, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(korvCore::getStrippedLine(in, line));
  EXPECT_EQ(line, "end");
  EXPECT_FALSE(korvCore::getStrippedLine(in, line));
}

TEST(String, GetStrippedLineOnFailedStream) {
  std::istringstream in("text");
  in.setstate(std::ios::badbit);
  std::string line;
  EXPECT_FALSE(korvCore::getStrippedLine(in, line));
}

TEST(String, Extensions) {
  struct Case {
    const char* path;
    const char* extension;
  };
  const Case cases[] = {
      {"Map.GOG", ".gog"}, {"noext", ""}, {"", ""}, {"data.old/readme", ".old/readme"},
      {"a.b.TXT", ".txt"}, {"trailing.", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::getExtension(c.path), c.extension) << c.path;
  }
  EXPECT_TRUE(korvCore::hasExtension("Map.GOG", ".Gog"));
  EXPECT_TRUE(korvCore::hasExtension("map.gog", ".GOG"));
  EXPECT_FALSE(korvCore::hasExtension("Map.GOG", "gog"));
  EXPECT_FALSE(korvCore::hasExtension("Map.GOG", ".go"));
}

TEST(String, BuildString) {
  struct Case {
    const char* prefix;
    double value;
    std::size_t width;
    std::size_t precision;
    const char* suffix;
    bool padZeros;
    double upper;
    double lower;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"x=", 1234.5678, 0, 2, " m", false, 1e15, 1e-15, "x=1234.57 m"},
      {"x=", 2e20, 0, 2, " m", false, 1e15, 1e-15, "x=2.00e+20 m"},
      {"x=", -2e20, 0, 2, " m", false, 1e15, 1e-15, "x=-2.00e+20 m"},
      {"x=", 0.0, 0, 2, " m", false, 1e15, 1e-15, "x=0.00 m"},
      {"x=", 1e-20, 0, 2, " m", false, 1e15, 1e-15, "x=1.00e-20 m"},
      {"x=", -1e-20, 0, 2, " m", false, 1e15, 1e-15, "x=-1.00e-20 m"},
      // Zeros are filled after the sign.
      {"", -1.5, 6, 1, "", true, 1e15, 1e-15, "-001.5"},
      {"", 1.5, 6, 1, "", true, 1e15, 1e-15, "0001.5"},
      {"", -1.5, 6, 1, "", false, 1e15, 1e-15, "  -1.5"},
      {"", -2e20, 12, 2, "", true, 1e15, 1e-15, "-0002.00e+20"},
      {"", 12345.0, 3, 0, "", true, 1e15, 1e-15, "12345"},  // width is a minimum
      // The upper limit is capped at 1e80.
      {"", 1e100, 0, 2, "", false, 1e300, 1e-15, "1.00e+100"},
      {"", 1e81, 0, 0, "", false, 1e300, 1e-15, "1e+81"},
      // Limits are strict.
      {"", 1e15, 0, 0, "", false, 1e15, 1e-15, "1000000000000000"},
      {"", 0.001, 0, 3, "", false, 1e15, 0.001, "0.001"},
      {"", 0.0009, 0, 1, "", false, 1e15, 0.001, "9.0e-04"},
      // Precision above 16 is used as 16.
      {"", 0.1, 0, 40, "", false, 1e15, 1e-15, "0.1000000000000000"},
      {"<", std::nan(""), 9, 3, ">", true, 1e15, 1e-15, "<NaN>"},
      {"<", inf, 9, 3, ">", true, 1e15, 1e-15, "<inf>"},
      {"<", -inf, 9, 3, ">", true, 1e15, 1e-15, "<-inf>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << " width " << c.width);
    EXPECT_EQ(korvCore::buildString(c.prefix, c.value, c.width, c.precision, c.suffix,
                                    c.padZeros, c.upper, c.lower),
              c.expected);
  }
  EXPECT_EQ(korvCore::buildString("", 1.0 / 3.0, 0, 40, "", false, 1e15, 1e-15),
            korvCore::buildString("", 1.0 / 3.0, 0, 16, "", false, 1e15, 1e-15));
}

TEST(String, SanitizeFilename) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\data\\a:b?.txt", "C:/data/ab.txt"},
      {"a?b*c.txt", "abc.txt"},
      {"dir/", "dir/"},
      {"", ""},
      {"d:ir/<f>|\"x\".t", "d:ir/f\"x\".t"},  // the directory part is not cleaned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::sanitizeFilename(c.path), c.expected) << c.path;
  }
}

TEST(String, HasEnv) {
  EXPECT_TRUE(korvCore::hasEnv("$(HOME)/x"));
  EXPECT_TRUE(korvCore::hasEnv("a$(b"
                               ")"));
  EXPECT_FALSE(korvCore::hasEnv("$(HOME"));
  EXPECT_FALSE(korvCore::hasEnv(")$("));
  EXPECT_FALSE(korvCore::hasEnv("$HOME"));
}

TEST(String, GetEnvVarStripsTrailingCarriageReturns) {
  {
    ScopedEnv env("KORV_CORE_TEST_VAR", "value\n\r\r");
    EXPECT_EQ(korvCore::getEnvVar("KORV_CORE_TEST_VAR"), "value\n");
  }
  {
    ScopedEnv env("KORV_CORE_TEST_VAR", "\r\r");
    EXPECT_EQ(korvCore::getEnvVar("KORV_CORE_TEST_VAR"), "");
  }
  ScopedEnv env("KORV_CORE_TEST_VAR", nullptr);
  EXPECT_EQ(korvCore::getEnvVar("KORV_CORE_TEST_VAR"), "");
  EXPECT_EQ(korvCore::getEnvVar(""), "");
}

TEST(String, GetEnvVarRefusesNamesWithNul) {
  ScopedEnv env("KORV_CORE_TEST_VAR", "set");
  EXPECT_EQ(korvCore::getEnvVar(std::string("KORV_CORE_TEST_VAR\0X", 20)), "");
}

TEST(String, ExpandEnv) {
  ScopedEnv home("KORV_CORE_TEST_HOME", "/home/u\r");
  ScopedEnv self("KORV_CORE_TEST_SELF", "$(KORV_CORE_TEST_HOME)");
  ScopedEnv unset("KORV_CORE_TEST_UNSET", nullptr);
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"$(KORV_CORE_TEST_HOME)/x", "/home/u/x"},
      {"a$(KORV_CORE_TEST_HOME)b$(KORV_CORE_TEST_HOME)", "a/home/ub/home/u"},
      {"$(A B)", "$(A B)"},
      {"$(A\tB)x$(KORV_CORE_TEST_HOME)", "$(A\tB)x/home/u"},
      {"$()", "$()"},
      {"$(X", "$(X"},
      {"no reference", "no reference"},
      {"[$(KORV_CORE_TEST_UNSET)]", "[]"},
      // An inserted value is not expanded again.
      {"$(KORV_CORE_TEST_SELF)", "$(KORV_CORE_TEST_HOME)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::expandEnv(c.text), c.expected) << c.text;
  }
}

TEST(String, ToNativeSeparators) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"a\\b//c///d", "a/b/c/d"},
      {"\\\\server\\share", "//server/share"},
      {"////a", "///a"},
      {"file://host//x", "file://host//x"},
      {"http:\\\\x://y", "http:\\\\x://y"},  // a URL anywhere: untouched
      {"", ""},
      {"/", "/"},
      {"a/////b/", "a/b/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::toNativeSeparators(c.path), c.expected) << c.path;
  }
}

// Keywords, units and colours fold A-Z / a-z only: under a Turkish locale the C
// library's tolower('I') is 'I' (the dotless i is not one byte) and toupper('i') is
// 'i', which once turned "kilometers" into "KiLOMETERS" and "LINE" into a stranger.
TEST(String, CaseFoldingIsAsciiUnderEveryLocale) {
  korvTest::underCAndTurkish([] {
    EXPECT_EQ(korvCore::lowerCase("LINE KILOMETERS WHITE"), "line kilometers white");
    EXPECT_EQ(korvCore::upperCase("line kilometers milliradians"), "LINE KILOMETERS MILLIRADIANS");
    EXPECT_EQ(korvCore::caseCompare("LINE", "line"), 0);
    EXPECT_TRUE(korvCore::caseEqual("FILLED", "filled"));
    EXPECT_FALSE(korvCore::caseEqual("FILLED", "filled "));
    EXPECT_EQ(korvCore::caseCompare("DEBRIEF (x", "debrief", 7), 0);
    EXPECT_NE(korvCore::caseCompare("DEBRIEF", "debrieg", 7), 0);
    EXPECT_EQ(korvCore::caseCompare("ab", "ABC", 2), 0);
    EXPECT_LT(korvCore::caseCompare("ab", "ABC", 3), 0);
    EXPECT_TRUE(korvCore::caseStartsWith("Infinity", "INF"));
    EXPECT_FALSE(korvCore::caseStartsWith("IN", "INF"));
    EXPECT_EQ(korvCore::stringCaseFind("Range in KILOMETERS", "kilometers"), 9u);
    EXPECT_EQ(korvCore::getExtension("MAP.GOG"), ".gog");
    // Bytes that are not ASCII letters are kept: UTF-8 names come back as written.
    EXPECT_EQ(korvCore::lowerCase("\xC4\xB0stanbul \xC3\x87"), "\xC4\xB0stanbul \xC3\x87");
  });
}

TEST(String, ByteOrderMarkAtTheStartIsSkipped) {
  {
    std::istringstream in("\xEF\xBB\xBF" "DIS_Ip 127.0.0.1\r\n\xEF\xBB\xBFsecond");
    std::string line;
    ASSERT_TRUE(korvCore::getStrippedLine(in, line));
    EXPECT_EQ(line, "DIS_Ip 127.0.0.1");
    // Only the file's start carries a mark; a later one is text.
    ASSERT_TRUE(korvCore::getStrippedLine(in, line));
    EXPECT_EQ(line, "\xEF\xBB\xBFsecond");
  }
  {
    std::istringstream in("\xEF\xBB\xBF<?xml version=\"1.0\"?>");
    EXPECT_TRUE(korvCore::skipByteOrderMark(in));
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "<?xml version=\"1.0\"?>");
  }
  {
    // Part of a mark is not a mark: nothing is taken.
    std::istringstream in("\xEF\xBBX");
    EXPECT_FALSE(korvCore::skipByteOrderMark(in));
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "\xEF\xBBX");
    std::istringstream empty("");
    EXPECT_FALSE(korvCore::skipByteOrderMark(empty));
  }
  std::string text = "\xEF\xBB\xBFVANGUARD 1";
  EXPECT_TRUE(korvCore::stripByteOrderMark(text));
  EXPECT_EQ(text, "VANGUARD 1");
  EXPECT_FALSE(korvCore::stripByteOrderMark(text));
}

TEST(String, QuotedForMessage) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"DIS_Ip 127.0.0.1", 120, "DIS_Ip 127.0.0.1"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xB0", 120, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xB0"},  // UTF-8 kept
      {std::string("a\0b", 3), 120, "a\\x00b"},
      {"\x1B[2J\x07tab\there", 120, "\\x1B[2J\\x07tab\\x09here"},  // escape sequences are shown, not run
      {"\xFF\xC3(\x80", 120, "\\xFF\\xC3(\\x80"},                 // bytes that are not UTF-8
      {"\xC2\x9B" "x", 120, "\\xC2\\x9Bx"},                        // a C1 control character
      {"\xED\xA0\x80", 120, "\\xED\\xA0\\x80"},                    // a surrogate
      {"back\\slash\x7F", 120, "back\\\\slash\\x7F"},
      {"abcdefghij", 5, "abcde..."},
      {"ab\xC3\xA9" "cd", 3, "ab..."},                            // never cut inside a character
      {"ab\x01" "cd", 4, "ab..."},                                // nor inside an escape
      // Characters that show nothing or reorder the text are named.
      {"DIS_Ip 127.0.0.2\xEF\xBB\xBF", 120, "DIS_Ip 127.0.0.2\\u{FEFF}"},
      {"\xEF\xBB\xBF" "DIS_Ip", 120, "\\u{FEFF}DIS_Ip"},
      {"127.0\xE2\x80\x8B.0.1", 120, "127.0\\u{200B}.0.1"},
      {"a\xE2\x81\xA0" "b", 120, "a\\u{2060}b"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE", 120,
       "\\u{202A}\\u{202B}\\u{202C}\\u{202D}\\u{202E}"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", 120, "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
      {"line\xE2\x80\xA8next\xE2\x80\xA9", 120, "line\\u{2028}next\\u{2029}"},
      {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", 120, "\\u{200E}\\u{200F}\\u{061C}"},
      // Every format character (category Cf) and every space but U+0020 is named: the
      // joiners, the soft hyphen, the tag characters; the no-break and the wide spaces.
      {"DIS_Ip\xE2\x80\x8D 127.0.0.2", 120, "DIS_Ip\\u{200D} 127.0.0.2"},
      {"a\xE2\x80\x8C" "b\xC2\xAD" "c\xD8\x80\xE1\xA0\x8E\xEF\xBF\xB9", 120,
       "a\\u{200C}b\\u{00AD}c\\u{0600}\\u{180E}\\u{FFF9}"},
      {"\xF3\xA0\x80\x81\xF3\xA0\x80\xA0\xF3\xA0\x81\xBF\xF0\x9D\x85\xB3", 120,
       "\\u{E0001}\\u{E0020}\\u{E007F}\\u{1D173}"},
      {"1\xC2\xA0" "2\xE1\x9A\x80" "3\xE2\x80\x80" "4\xE2\x80\x8A" "5\xE2\x80\xAF" "6\xE2\x81\x9F" "7\xE3\x80\x80" "8 9",
       120, "1\\u{00A0}2\\u{1680}3\\u{2000}4\\u{200A}5\\u{202F}6\\u{205F}7\\u{3000}8 9"},
      // Their neighbours are text: a dash, a quote, signs beside the soft hyphen, the
      // characters just outside each range of them.
      {"\xE2\x80\x94\xE2\x80\x9C\xC2\xA1\xC2\xAC\xC2\xAE\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xB0\xE2\x81\x9E\xEF\xBB\xBE"
       "\xEF\xBF\xBC\xD8\x86\xF3\xA0\x84\x80", 120,
       "\xE2\x80\x94\xE2\x80\x9C\xC2\xA1\xC2\xAC\xC2\xAE\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xB0\xE2\x81\x9E\xEF\xBB\xBE"
       "\xEF\xBF\xBC\xD8\x86\xF3\xA0\x84\x80"},
      {"ab\xEF\xBB\xBF", 9, "ab..."},  // never cut inside a name either
      {"ab\xF3\xA0\x80\xA0", 10, "ab..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::quotedForMessage(c.text, c.max), c.expected) << c.expected;
  }
}

TEST(String, DrawableUtf8) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"Harbour", "Harbour"},
      {"caf\xC3\xA9 \xF0\x9F\x9B\xB0", "caf\xC3\xA9 \xF0\x9F\x9B\xB0"},  // valid UTF-8 unchanged
      {"Caf\xE9 S\xFC" "d", "Caf\xC3\xA9 S\xC3\xBC" "d"},                // Latin-1 letters
      {"\x80 \x93q\x94", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},       // Windows-1252's euro and quotes
      {"\x81\x8D", "\xEF\xBF\xBD\xEF\xBF\xBD"},                          // bytes it leaves undefined
      {"a\xC3", "a\xC3\x83"},                                           // a sequence cut short
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                  // a surrogate is three bytes
      {"\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},                              // both in one text
      // Overlong forms are no UTF-8: each of their bytes is read as Windows-1252.
      {"\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC"},                // three bytes for U+0000
      {"\xE0\x9F\xBF", "\xC3\xA0\xC5\xB8\xC2\xBF"},                      // three for U+07FF
      {"\xE0\xA0\x80", "\xE0\xA0\x80"},                                  // U+0800 is three bytes
      {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                              // two bytes for U+0000
      {"\xC1\xBF", "\xC3\x81\xC2\xBF"},                                  // two for U+007F
      {"\xC2\x80", "\xC2\x80"},                                          // U+0080 is two bytes
      {"\xF0\x8F\xBF\xBF", "\xC3\xB0\xEF\xBF\xBD\xC2\xBF\xC2\xBF"},  // four bytes for U+FFFF
      // 0x9F is Windows-1252's capital Y with diaeresis, no C1 control.
      {"\x9F", "\xC5\xB8"},
      {"Cr\xE8me br\xFBl\xE9" "e \x9F", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xC5\xB8"},
      // Every byte 0x80-0x9F, as Python's cp1252 codec reads them (errors="replace").
      {"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
       "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F",
       "\xE2\x82\xAC\xEF\xBF\xBD\xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA6\xE2\x80\xA0\xE2\x80\xA1\xCB\x86\xE2\x80\xB0"
       "\xC5\xA0\xE2\x80\xB9\xC5\x92\xEF\xBF\xBD\xC5\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C"
       "\xE2\x80\x9D\xE2\x80\xA2\xE2\x80\x93\xE2\x80\x94\xCB\x9C\xE2\x84\xA2\xC5\xA1\xE2\x80\xBA\xC5\x93\xEF\xBF\xBD"
       "\xC5\xBE\xC5\xB8"},
  };
  for (const Case& c : cases) {
    const std::string drawn = korvCore::drawableUtf8(c.text);
    EXPECT_EQ(drawn, c.expected) << korvCore::quotedForMessage(c.text);
    EXPECT_TRUE(korvCore::isValidUtf8(drawn));
  }
  // Every byte 0xA0-0xFF alone is Latin-1's (and Windows-1252's) character of its number.
  for (unsigned b = 0xA0; b <= 0xFF; ++b) {
    const std::string expected{static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
    EXPECT_EQ(korvCore::drawableUtf8(std::string(1, static_cast<char>(b)) + "x"), expected + "x") << b;
  }
  EXPECT_FALSE(korvCore::isValidUtf8("Caf\xE9"));
  EXPECT_FALSE(korvCore::isValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
  EXPECT_FALSE(korvCore::isValidUtf8("\xE0\x80\x80"));
  EXPECT_FALSE(korvCore::isValidUtf8("\xC0\x80"));
  EXPECT_FALSE(korvCore::isValidUtf8("\xC1\xBF"));
  EXPECT_TRUE(korvCore::isValidUtf8("\xE0\xA0\x80\xC2\x80\xF0\x90\x80\x80"));
  EXPECT_TRUE(korvCore::isValidUtf8(std::string("a\0b", 3)));
}

TEST(String, Utf16ByteOrderMark) {
  EXPECT_EQ(korvCore::utf16ByteOrderMark(std::string("\xFF\xFEv\0", 4)), korvCore::Utf16Mark::LITTLE_ENDIAN_MARK);
  EXPECT_EQ(korvCore::utf16ByteOrderMark(std::string("\xFE\xFF\0v", 4)), korvCore::Utf16Mark::BIG_ENDIAN_MARK);
  EXPECT_EQ(korvCore::utf16ByteOrderMark("\xEF\xBB\xBFversion 2"), korvCore::Utf16Mark::NONE);
  EXPECT_EQ(korvCore::utf16ByteOrderMark("\xFF"), korvCore::Utf16Mark::NONE);
  EXPECT_EQ(korvCore::utf16ByteOrderMark(""), korvCore::Utf16Mark::NONE);
}

// UTF-16 with its mark or without one (ASCII and Latin-1 text, one NUL byte in every
// character), and what is not UTF-16 text.
TEST(String, Utf16ByteOrder) {
  using korvCore::Utf16Mark;
  const auto utf16 = [](const std::string& text, bool big) {
    std::string bytes;
    for (const char c : text) {
      bytes += big ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
  };
  const std::string config = "DIS_Port 4000\r\nDIS_Ip 10.1.2.3\r\nDIS_TTL 8\r\n# \xFC" "ber Caf\xE9\r\n";
  const struct {
    const char* what;
    std::string bytes;
    Utf16Mark order;
  } cases[] = {
      {"a little-endian mark", std::string("\xFF\xFEv\0", 4), Utf16Mark::LITTLE_ENDIAN_MARK},
      {"a big-endian mark", std::string("\xFE\xFF\0v", 4), Utf16Mark::BIG_ENDIAN_MARK},
      {"little-endian without a mark", utf16(config, false), Utf16Mark::LITTLE_ENDIAN_MARK},
      {"big-endian without a mark", utf16(config, true), Utf16Mark::BIG_ENDIAN_MARK},
      {"one character of each", utf16("s", false), Utf16Mark::LITTLE_ENDIAN_MARK},
      {"one character, big-endian", utf16("\t", true), Utf16Mark::BIG_ENDIAN_MARK},
      {"an odd last byte", utf16("start", false) + "x", Utf16Mark::LITTLE_ENDIAN_MARK},
      {"UTF-8", "DIS_Port 4000\n", Utf16Mark::NONE},
      {"UTF-8 with its mark", "\xEF\xBB\xBFversion 2", Utf16Mark::NONE},
      {"a NUL in UTF-8 text", std::string("ab\0cd", 5), Utf16Mark::NONE},
      {"UTF-32 without a mark", std::string("a\0\0\0b\0\0\0", 8), Utf16Mark::NONE},
      {"a first character that is no text", std::string("\x01\0a\0", 4), Utf16Mark::NONE},
      {"a character beyond U+00FF", utf16("abc", false) + "\xAC\x20", Utf16Mark::LITTLE_ENDIAN_MARK},
      // A person's settings whose first line has a quotation mark beyond Latin-1.
      {"U+2019 in the first line", utf16("# Kai", false) + "\x19\x20" + utf16("s DIS settings\r\nDIS_Port 4000\r\n", false),
       Utf16Mark::LITTLE_ENDIAN_MARK},
      {"U+2019 in the first line, big-endian",
       utf16("# Kai", true) + "\x20\x19" + utf16("s DIS settings\r\nDIS_Port 4000\r\n", true),
       Utf16Mark::BIG_ENDIAN_MARK},
      // Names in Cyrillic, one line: its blanks and its line end hold the NULs.
      {"a line of Cyrillic names",
       utf16("#", false) + std::string("\x1F\x04\x35\x04\x42\x04\x40\x04", 8) + utf16(" ", false) +
           std::string("\x18\x04\x32\x04\x30\x04\x3D\x04", 8) + utf16("\r\n1 2\r\n", false),
       Utf16Mark::LITTLE_ENDIAN_MARK},
      // The same, its first character beyond U+00FF; and big-endian.
      {"a line of Cyrillic names first",
       std::string("\x1F\x04\x35\x04\x42\x04\x40\x04", 8) + utf16(" ", false) +
           std::string("\x18\x04\x32\x04\x30\x04\x3D\x04", 8) + utf16("\r\n1 2\r\n", false),
       Utf16Mark::LITTLE_ENDIAN_MARK},
      {"a line of Cyrillic names first, big-endian",
       std::string("\x04\x1F\x04\x35\x04\x42\x04\x40", 8) + utf16(" ", true) +
           std::string("\x04\x18\x04\x32\x04\x30\x04\x3D", 8) + utf16("\r\n1 2\r\n", true),
       Utf16Mark::BIG_ENDIAN_MARK},
      {"mostly beyond U+00FF", utf16("#", false) + std::string("\x1F\x04\x35\x04\x42\x04\x40\x04\x18\x04", 10),
       Utf16Mark::NONE},
      {"a character of two NULs later", utf16("abc", false) + std::string("\0\0", 2) + utf16("d", false),
       Utf16Mark::NONE},
      {"the NUL on the other side", utf16("ab", false) + std::string("\0c", 2), Utf16Mark::NONE},
      {"one byte", "v", Utf16Mark::NONE},
      {"nothing", "", Utf16Mark::NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(korvCore::utf16ByteOrder(c.bytes), c.order);
    EXPECT_EQ(korvCore::utf16ByteOrder(c.bytes.data(), c.bytes.size()), c.order);
  }
  // Only the first bytes are looked at.
  EXPECT_EQ(korvCore::utf16ByteOrder(utf16(std::string(korvCore::UTF16_LOOKED_AT / 2, 'a'), false) +
                                     std::string("\0c", 2)),
            Utf16Mark::LITTLE_ENDIAN_MARK);
  EXPECT_EQ(korvCore::utf16ByteOrder(utf16(std::string(korvCore::UTF16_LOOKED_AT / 2 - 1, 'a'), false) +
                                     std::string("\0c", 2)),
            Utf16Mark::NONE);
}

TEST(String, GroupedCount) {
  EXPECT_EQ(korvCore::groupedCount(0), "0");
  EXPECT_EQ(korvCore::groupedCount(999), "999");
  EXPECT_EQ(korvCore::groupedCount(1000), "1,000");
  EXPECT_EQ(korvCore::groupedCount(199997), "199,997");
  EXPECT_EQ(korvCore::groupedCount(4500000), "4,500,000");
}

TEST(String, WrappedForAMessageBox) {
  using korvCore::wrapForMessageBox;
  // Lines within the width stay; a longer one breaks at blanks; a long path after a '/'.
  EXPECT_EQ(wrapForMessageBox("short text\n"), "short text");
  EXPECT_EQ(wrapForMessageBox("one\ntwo\n\n"), "one\ntwo");
  EXPECT_EQ(wrapForMessageBox("aaa bbb ccc", 7), "aaa bbb\nccc");
  EXPECT_EQ(wrapForMessageBox("aaa bbb ccc", 6), "aaa\nbbb\nccc");
  EXPECT_EQ(wrapForMessageBox("file \"/tmp/some/long/path\"", 11), "file\n\"/tmp/some/\nlong/path\"");
  EXPECT_EQ(wrapForMessageBox("abcdefgh", 5), "abcde\nfgh");
  // Characters, not bytes, and never inside one.
  EXPECT_EQ(wrapForMessageBox("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9");
  const std::string message =
      "No satellite could be read from the element-set file \"/tmp/orbitar-test-123456789/"
      "a folder with a long name/bad.tle\": Error processing TLE file, incorrect size (must == 69 chars) in "
      "first TLE line at line 2\n";
  const std::string wrapped = wrapForMessageBox(message);
  std::size_t longest = 0;
  std::size_t lines = 0;
  for (std::size_t begin = 0, end; begin <= wrapped.size(); begin = end + 1) {
    end = wrapped.find('\n', begin);
    if (end == std::string::npos) {
      end = wrapped.size();
    }
    longest = std::max(longest, end - begin);
    ++lines;
  }
  EXPECT_LE(longest, 72u) << wrapped;
  EXPECT_GE(lines, 3u) << wrapped;
}

}  // namespace
