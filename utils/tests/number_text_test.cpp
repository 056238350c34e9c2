// Checked number parsers, true/false tokens, hexadecimal and fixed-point text.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "utils/StringConvert.h"

namespace
{
// One input text and the value its parser must return. T is the parser's own result type, so
// limits such as 65535 are compared without a change of type.
template <class T>
struct ParseCase
{
  const char* text;
  T expected;
};

// T must be named at the call, because it cannot be deduced from nested braces; the parser's type
// is deduced from the function passed. The text is printed in quotes so that leading blanks show
// in a failure.
template <class T, class Parse>
void expectParses(const std::initializer_list<ParseCase<T>>& cases, Parse parse)
{
  for (const ParseCase<T>& c : cases)
    EXPECT_EQ(parse(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringConvertParsers, IntegersStrictThenLeadingNumber)
{
  // A leading blank or plus sign is accepted, text after the number is ignored, and a text with no
  // number at its start gives 0.
  expectParses<int>({{"+5", 5},
                     {"-42", -42},
                     {"12abc", 12},
                     {" 7", 7},
                     {"abc", 0},
                     {"", 0},
                     {"2147483647", 2147483647},
                     // Beyond 32 bits the leading number is clamped, not wrapped.
                     {"3000000000", 2147483647},
                     {"4294967296", 2147483647},
                     {"-3000000000", -2147483647 - 1},
                     {"99999999999999999999999", 2147483647}},
                    UTILS::stringConvertToInt);
  // 4294967296 is 2 to the power 32, whose low 16 bits are all zero. Cutting it down to a short
  // would give 0, so the expected 32767 proves that the value is clamped.
  expectParses<short>({{"40000", 32767},
                       {"-40000", -32768},
                       {"123", 123},
                       {"-7 kts", -7},
                       {"4294967296", 32767},
                       {"x", 0}},
                      UTILS::stringConvertToShort);
  // A negative number gives the largest value, neither 0 nor the 65531 that wrapping -5 to 16 bits
  // would produce.
  expectParses<unsigned short>({{"70000", 65535},
                                {"-5", 65535},
                                {"abc", 0},
                                {"65535", 65535},
                                {" 12", 12},
                                {"4294967296", 65535}},
                               UTILS::stringConvertToUShort);
  expectParses<unsigned int>({{"-1", 4294967295u},
                              {"4294967296", 4294967295u},
                              {"4294967295", 4294967295u},
                              {"+17", 17u},
                              {"17 dB", 17u},
                              {"", 0u}},
                             UTILS::stringConvertToUInt);
  // The smallest value must parse exactly, although its magnitude is one more than the largest
  // positive value. "12e3" stops at the letter, since exponents mean nothing to an integer parser.
  expectParses<long long>({{"-9223372036854775808", std::numeric_limits<long long>::min()},
                           {"99999999999999999999", std::numeric_limits<long long>::max()},
                           {"12e3", 12},
                           {"+3", 3}},
                          UTILS::stringConvertToLongLong);
  expectParses<unsigned long long>({{"18446744073709551615", 18446744073709551615ull},
                                    {"99999999999999999999", 18446744073709551615ull},
                                    {"-1", 18446744073709551615ull},
                                    {"5x", 5}},
                                   UTILS::stringConvertToULongLong);
  // The 0x prefix is optional and letters may be of either case. "100000000" is read in base 16,
  // which makes it 2 to the power 32, one more than fits, so it is clamped.
  expectParses<unsigned int>({{"0x1F", 31u}, {"1f", 31u}, {"  FF", 255u}, {"g1", 0u}, {"", 0u},
                              {"0xffffffff", 4294967295u}, {"100000000", 4294967295u}},
                             UTILS::stringConvertHexToUInt);
}

TEST(StringConvertParsers, FloatingPointWithInfinityTokens)
{
  const double inf = std::numeric_limits<double>::infinity();
  // "1.#INF" is how older Windows runtimes print infinity. It needs its own token because strtod
  // would stop at the '#' and return 1.
  expectParses<double>({{"2.5", 2.5},
                        {"+1e3", 1000.0},
                        {"INF", inf},
                        {"inf", inf},
                        {"1.#INF", inf},
                        {"-1.#INF", -inf},
                        {"-INF", -inf},
                        {"Inf", inf},  // not a token: strtod reads it
                        {"abc", 0.0},
                        {" 3.5x", 3.5},
                        {"0x10", 16.0},  // refused strictly, read by strtod
                        {"1,5", 1.0}},   // a decimal point under every locale
                       UTILS::stringConvertToDouble);
  const float finf = std::numeric_limits<float>::infinity();
  // 1e39 is beyond the largest float, about 3.4e38, and so becomes infinity with its sign kept,
  // even when other text follows the number.
  expectParses<float>({{"1e39", finf}, {"-1e39", -finf}, {"0.5", 0.5f}, {"-INF", -finf}, {"1e39x", finf},
                       {"junk", 0.0f}, {" 2.5;", 2.5f}, {"2,5", 2.0f}},
                      UTILS::stringConvertToFloat);
}

TEST(StringConvertTokens, TrueAndFalse)
{
  for (const char* t : {"TRUE", "Yes", "1", "on", "true", "ON"})
  {
    EXPECT_TRUE(UTILS::stringIsTrueToken(t)) << t;
    EXPECT_FALSE(UTILS::stringIsFalseToken(t)) << t;
  }
  // Whatever is not a true token counts as false, the empty text and unknown words included.
  // Blanks are not trimmed, so " yes" is false too.
  for (const char* t : {"2", "y", "", "maybe", "false", "0", " yes"})
  {
    EXPECT_FALSE(UTILS::stringIsTrueToken(t)) << t;
    EXPECT_TRUE(UTILS::stringIsFalseToken(t)) << t;
  }
  // The printed forms can be read back: "on" is one of the true tokens above, and "off" is not.
  EXPECT_EQ(UTILS::stringConvertToString(true), "on");
  EXPECT_EQ(UTILS::stringConvertToString(false), "off");
}

TEST(StringConvertPrinters, HexadecimalText)
{
  struct Case
  {
    unsigned int value;
    unsigned long width;
    const char* expected;
  };
  // The width is the least number of digits, not counting the 0x: 255 with width 4 gives "0x00ff".
  // A width that is too small never cuts digits, as 0x1234 with width 2 shows.
  const Case cases[] = {{255, 4, "0x00ff"}, {255, 1, "0xff"},     {255, 0, "0xff"},
                        {0, 0, "0x0"},      {0x1234, 2, "0x1234"}, {0xDEADBEEF, 10, "0x00deadbeef"}};
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::stringConvertHexToString(c.value, c.width), c.expected) << c.value << " " << c.width;
}

TEST(StringConvertPrinters, FixedPointAndTrailingZeros)
{
  // The last argument asks for trailing zeros to be dropped, and the decimal point goes too when
  // nothing is left behind it.
  EXPECT_EQ(UTILS::stringConvertToString(2.5, 3, true), "2.5");
  EXPECT_EQ(UTILS::stringConvertToString(2.0, 3, true), "2");
  EXPECT_EQ(UTILS::stringConvertToString(2.0, 3, false), "2.000");
  // A request for 20 decimals falls back to six, while the 15 below is honoured.
  EXPECT_EQ(UTILS::stringConvertToString(2.0, 20, false), "2.000000");
  EXPECT_EQ(UTILS::stringConvertToString(1.0 / 3.0, 15, false), "0.333333333333333");
  // With no decimals there is no point in the text, so the zeros of 100 are part of the number and
  // must stay.
  EXPECT_EQ(UTILS::stringConvertToString(100.0, 0, true), "100");
  EXPECT_EQ(UTILS::stringConvertToString(0.1f), "0.100000");
  EXPECT_EQ(UTILS::stringConvertToString(static_cast<short>(-32768)), "-32768");
  EXPECT_EQ(UTILS::stringConvertToString(static_cast<unsigned short>(65535)), "65535");
  EXPECT_EQ(UTILS::stringConvertToString(-3), "-3");
  EXPECT_EQ(UTILS::stringConvertToString(4294967295u), "4294967295");
  // Written as a subtraction because 9223372036854775808 does not fit a long, and the minus sign
  // is applied only after the literal has been read.
  EXPECT_EQ(UTILS::stringConvertToString(-9223372036854775807L - 1), "-9223372036854775808");
  EXPECT_EQ(UTILS::stringConvertToString(18446744073709551615ul), "18446744073709551615");

  EXPECT_EQ(UTILS::formatDouble(2.0, false), "2");
  // The flag keeps the bare decimal point after the zeros behind it are gone.
  EXPECT_EQ(UTILS::formatDouble(2.0, true), "2.");
  EXPECT_EQ(UTILS::formatDouble(0.000000001, false), "0");
  // The value rounds to zero at the printed precision, but its sign remains in the text.
  EXPECT_EQ(UTILS::formatDouble(-0.000000001, false), "-0");
  EXPECT_EQ(UTILS::formatDouble(0.125, false), "0.125");
  // In this overload the leading flag asks for radians to be turned into degrees, so pi prints as
  // 180; with false the value is printed unchanged.
  EXPECT_EQ(UTILS::formatDouble(true, 3.141592653589793, false), "180");
  EXPECT_EQ(UTILS::formatDouble(false, 3.5, false), "3.5");

  struct Case
  {
    const char* text;
    bool leaveDecimal;
    const char* expected;
  };
  // Zeros are removed only when the text has a decimal point, so "100" stays whole. If only the
  // point and its zeros were there, as in ".000", nothing remains.
  const Case cases[] = {{"1.500", false, "1.5"}, {"3.000", true, "3."}, {"3.000", false, "3"},
                        {"100", false, "100"},  {"1.0e10", false, "1.0e1"}, {".000", false, ""},
                        {"", false, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(UTILS::removeTrailingZeros(c.text, c.leaveDecimal), c.expected) << c.text;
}

TEST(StringConvertPrinters, FormatStringAndPadding)
{
  // Width 6 covers the number alone: the sign, two filling zeros and "1.5" make "-001.5", with the
  // prefix and suffix outside it.
  EXPECT_EQ(UTILS::buildFormatStr("x=", -1.5, 6, 1, " m", true, 1e10, 1e-10), "x=-001.5 m");
  // NaN is printed as a plain word, without the zero fill or the width.
  EXPECT_EQ(UTILS::buildFormatStr("", std::nan(""), 6, 1, "", true, 1e10, 1e-10), "NaN");
  // The result is only the padding, not the padded text: 5 less the 3 letters gives two blanks. A
  // text longer than the width, or a negative width, gives none.
  EXPECT_EQ(UTILS::addSpaces("abc", 5), "  ");
  EXPECT_EQ(UTILS::addSpaces("abcdef", 5), "");
  EXPECT_EQ(UTILS::addSpaces("", -3), "");
}
}
