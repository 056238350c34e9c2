/*
 * Checks the conversion of text to numbers and the looser shape tests beside it. Conversion cases
 * pass through expectNumber() or expectHex(), which preload the output, call the library and
 * compare both the returned flag and the output. Integer ranges are probed at their edges, with
 * the last value that fits next to the first that does not. The shape tests judge the characters
 * alone, so a text can pass there and still fail to convert.
 */
#include "core/ValidNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

namespace {

// Runs one conversion and checks the documented contract: on failure the output
// is 0, whatever it held before.
template <class T>
void expectNumber(const std::string& text, bool allowPlus, bool ok, T expected) {
  // 99 fits even std::int8_t and is not an expected result in these tests, so an output left
  // unwritten shows up on success and on failure. Callers name T explicitly because it selects the
  // conversion under test; a plain 0 would deduce int.
  T value = static_cast<T>(99);
  EXPECT_EQ(korvCore::isValidNumber(text, value, allowPlus), ok) << "'" << text << "'";
  EXPECT_EQ(value, ok ? expected : T(0)) << "'" << text << "'";
}

// The flag works the other way round from allowPlus: true makes the rule stricter, since the text
// must then start with 0x. The expected value is ignored when ok is false.
template <class T>
void expectHex(const std::string& text, bool requirePrefix, bool ok, T expected) {
  T value = static_cast<T>(99);
  EXPECT_EQ(korvCore::isValidHexNumber(text, value, requirePrefix), ok) << "'" << text << "'";
  EXPECT_EQ(value, ok ? expected : T(0)) << "'" << text << "'";
}

// The shape rule wants a digit somewhere but is loose about where: e5, 1e and 1e+ pass, while a
// lone point or minus does not. White space, when allowed, may stand at the ends but not between
// digits.
TEST(ValidNumber, RealNumberShape) {
  struct Case {
    const char* text;
    bool whiteSpace;
    bool plus;
    bool expected;
  };
  const Case cases[] = {
      {"-1.5e-3", false, false, true}, {"e5", false, false, true},  {"1e", false, false, true},
      {".5", false, false, true},      {"5.", false, false, true},  {".e5", false, false, true},
      {"1e+", false, false, true},     {".", false, false, false},  {"-", false, false, false},
      {"1.2.3", false, false, false},  {"+1", false, false, false}, {"+1", false, true, true},
      {"", false, false, false},       {" 1.5 ", false, false, false}, {" 1.5 ", true, false, true},
      {"\t-2\n", true, false, true},   {"1 2", true, false, false},  {"--1", false, false, false},
      {"0x1", false, false, false},    {"1e5x", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::stringIsRealNumber(c.text, c.whiteSpace, c.plus), c.expected)
        << "'" << c.text << "' ws " << c.whiteSpace << " plus " << c.plus;
  }
}

// isUnsigned rules out the minus sign and nothing else; a plus sign depends on its own flag, so
// +12 passes as unsigned when plus is allowed. Two signs in a row fail in either order tried here
// or above.
TEST(ValidNumber, IntegerNumberShape) {
  struct Case {
    const char* text;
    bool isUnsigned;
    bool whiteSpace;
    bool plus;
    bool expected;
  };
  const Case cases[] = {
      {"-1", true, false, false, false}, {"-1", false, false, false, true},
      {"+12", false, false, true, true}, {"+12", false, false, false, false},
      {"+12", true, false, true, true},  {"-+1", false, false, true, false},
      {"", false, false, false, false},  {"-", false, false, false, false},
      {" 7 ", false, true, false, true}, {" 7 ", false, false, false, false},
      {"1.0", false, false, false, false}, {"007", true, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(korvCore::stringIsIntegerNumber(c.text, c.isUnsigned, c.whiteSpace, c.plus),
              c.expected)
        << "'" << c.text << "'";
  }
}

// Case is ignored, but the text must match a whole token: surrounding spaces are not trimmed, and
// 01 is not read as the number 1.
TEST(ValidNumber, TrueTokens) {
  for (const char* yes : {"YES", "True", "On", "1", "true", "yes", "on", "tRuE"}) {
    EXPECT_TRUE(korvCore::stringIsTrueToken(yes)) << yes;
  }
  for (const char* no : {"y", "2", "TRUE ", " on", "0", "false", "no", "", "01", "onn"}) {
    EXPECT_FALSE(korvCore::stringIsTrueToken(no)) << "'" << no << "'";
  }
  // The length of 6 covers the four letters, the NUL and the x. A comparison that stopped at the
  // NUL would see just the token and accept it.
  EXPECT_FALSE(korvCore::stringIsTrueToken(std::string("true\0x", 6)));
}

TEST(ValidNumber, Signed32) {
  expectNumber<std::int32_t>("007", false, true, 7);
  expectNumber<std::int32_t>("+7", false, false, 0);
  expectNumber<std::int32_t>("+7", true, true, 7);
  expectNumber<std::int32_t>("-7", false, true, -7);
  expectNumber<std::int32_t>("2147483647", false, true, 2147483647);
  expectNumber<std::int32_t>("2147483648", false, false, 0);
  // 2147483648 does not fit a 32-bit int, so the minimum is written as a subtraction whose parts
  // both do.
  expectNumber<std::int32_t>("-2147483648", false, true, -2147483647 - 1);
  expectNumber<std::int32_t>("-2147483649", false, false, 0);
  expectNumber<std::int32_t>("99999999999999999999", false, false, 0);  // beyond 64 bits
}

// Plus is allowed throughout, so the lone + fails for want of digits and not because of its sign.
// The texts 1e3 and 0x10 show that integers are read as plain decimal digits.
TEST(ValidNumber, MalformedTextFailsForEveryIntegerType) {
  for (const char* text : {"12 ", " 12", "1.0", "0x10", "", "-", "+", "1e3", "12a",
                           "--1"}) {
    SCOPED_TRACE(testing::Message() << "'" << text << "'");
    expectNumber<std::int8_t>(text, true, false, 0);
    expectNumber<std::int16_t>(text, true, false, 0);
    expectNumber<std::int32_t>(text, true, false, 0);
    expectNumber<std::int64_t>(text, true, false, 0);
    expectNumber<std::uint8_t>(text, true, false, 0);
    expectNumber<std::uint16_t>(text, true, false, 0);
    expectNumber<std::uint32_t>(text, true, false, 0);
    expectNumber<std::uint64_t>(text, true, false, 0);
  }
  // An embedded NUL ends the C conversion early; the whole text must be read.
  const std::string withNul("12\0" "3", 4);
  // The literal is split in two because \03 would be read as one octal escape. The four characters
  // are 1, 2, NUL and 3, so a parser that ignored the rest would wrongly report 12.
  expectNumber<std::int32_t>(withNul, false, false, 0);
  expectNumber<std::uint32_t>(withNul, false, false, 0);
  expectNumber<std::int64_t>(withNul, false, false, 0);
  expectNumber<double>(withNul, false, false, 0.0);
}

TEST(ValidNumber, NarrowAndWideIntegerRanges) {
  expectNumber<std::int8_t>("-128", false, true, -128);
  expectNumber<std::int8_t>("-129", false, false, 0);
  expectNumber<std::int8_t>("127", false, true, 127);
  expectNumber<std::int8_t>("128", false, false, 0);
  expectNumber<std::int16_t>("-32768", false, true, -32768);
  expectNumber<std::int16_t>("32768", false, false, 0);
  expectNumber<std::uint8_t>("255", false, true, 255);
  expectNumber<std::uint8_t>("256", false, false, 0);
  expectNumber<std::uint16_t>("65535", false, true, 65535);
  expectNumber<std::uint16_t>("65536", false, false, 0);
  expectNumber<std::uint16_t>("+80", true, true, 80);
  expectNumber<std::uint32_t>("4294967295", false, true, 4294967295u);
  expectNumber<std::uint32_t>("4294967296", false, false, 0);
  // The C unsigned conversions accept a minus sign and wrap the value, which would turn -1 into
  // 4294967295. The sign itself is refused here, so -0 fails too although its value would fit.
  expectNumber<std::uint32_t>("-1", false, false, 0);
  expectNumber<std::uint32_t>("-0", false, false, 0);
  expectNumber<std::uint64_t>("18446744073709551615", false, true, UINT64_MAX);
  expectNumber<std::uint64_t>("18446744073709551616", false, false, 0);
  expectNumber<std::uint64_t>("-1", false, false, 0);
  expectNumber<std::uint64_t>("+1", false, false, 0);
  expectNumber<std::uint64_t>("+1", true, true, 1);
  expectNumber<std::int64_t>("-9223372036854775808", false, true, INT64_MIN);
  expectNumber<std::int64_t>("9223372036854775807", false, true, INT64_MAX);
  expectNumber<std::int64_t>("9223372036854775808", false, false, 0);
  // long long and std::int64_t can be different types of the same width, for example where
  // std::int64_t is long, so both spellings need a working conversion.
  expectNumber<long long>("-12", false, true, -12);
  expectNumber<unsigned long long>("12", false, true, 12);
  expectNumber<unsigned long long>("-12", false, false, 0);
}

TEST(ValidNumber, Doubles) {
  expectNumber<double>("1.5", false, true, 1.5);
  expectNumber<double>("-2.5e3", false, true, -2500.0);
  expectNumber<double>(".5", false, true, 0.5);
  expectNumber<double>("+1.5", false, false, 0.0);
  expectNumber<double>("+1.5", true, true, 1.5);
  expectNumber<double>("1e-400", false, true, 0.0);  // underflow is accepted
  // The C parser strtod accepts nan, infinities, hexadecimal floats and leading spaces, so these
  // need refusing on purpose. Overflow such as 1e999 fails, unlike underflow, and e5 fails for
  // lack of a digit before the exponent even though its shape passes.
  for (const char* bad : {"1e999", "-1e999", "nan", "NAN", "inf", "-infinity", "0x1p3", "0X10",
                          " 1", "1 ", "", "e5", "1.5x", "abc", "1,5"}) {
    expectNumber<double>(bad, true, false, 0.0);
  }
}

TEST(ValidNumber, Floats) {
  expectNumber<float>("1.5", false, true, 1.5f);
  expectNumber<float>("3.4028234663852886e38", false, true, FLT_MAX);
  expectNumber<float>("-3.4028234663852886e38", false, true, -FLT_MAX);
  // Fits a double easily but exceeds FLT_MAX, about 3.4028e38, so the range has to be checked
  // against float. The lower limit is -FLT_MAX; FLT_MIN is the smallest positive normal value and
  // would be the wrong bound.
  expectNumber<float>("3.5e38", false, false, 0.0f);
  expectNumber<float>("-3.5e38", false, false, 0.0f);
  expectNumber<float>("0.1", false, true, 0.1f);  // rounded to the nearest float
  expectNumber<float>("nan", false, false, 0.0f);
}

// With requirePrefix false the prefix is optional, not forbidden: 1f and 0X1f both give 1 * 16 +
// 15 = 31. A prefix without digits fails in both modes.
TEST(ValidNumber, Hex) {
  expectHex<std::uint32_t>("0x1F", true, true, 31);
  expectHex<std::uint32_t>("1F", true, false, 0);
  expectHex<std::uint32_t>("0x", true, false, 0);
  expectHex<std::uint32_t>("0x", false, false, 0);
  expectHex<std::uint32_t>("1f", false, true, 31);
  expectHex<std::uint32_t>("0X1f", false, true, 31);
  expectHex<std::uint32_t>("ffffffff", false, true, 0xFFFFFFFFu);
  expectHex<std::uint32_t>("100000000", false, false, 0);
  expectHex<std::uint32_t>("1g", false, false, 0);
  expectHex<std::uint32_t>("", false, false, 0);
  // Hex text is read as a magnitude, not as a bit pattern, so ffffffff is 4294967295 and too large
  // for a signed 32-bit type instead of becoming -1. The narrower signed types follow the same
  // rule: 7f fits std::int8_t and 80, which is 128, does not.
  expectHex<std::int32_t>("ffffffff", false, false, 0);
  expectHex<std::int32_t>("7fffffff", false, true, 0x7FFFFFFF);
  expectHex<std::int32_t>("80000000", false, false, 0);
  expectHex<std::uint16_t>("ffff", false, true, 0xFFFF);
  expectHex<std::uint16_t>("10000", false, false, 0);
  expectHex<std::int16_t>("7fff", false, true, 0x7FFF);
  expectHex<std::int16_t>("8000", false, false, 0);
  expectHex<std::uint8_t>("0xff", true, true, 0xFF);
  expectHex<std::uint8_t>("100", false, false, 0);
  expectHex<std::int8_t>("7f", false, true, 0x7F);
  expectHex<std::int8_t>("80", false, false, 0);
  expectHex<std::int8_t>("1F", true, false, 0);  // prefix required
}

// The prefix is not required here, so a sign or a space is what makes these texts fail. The C
// conversion functions would skip leading white space and take a sign, which makes a check of the
// text itself necessary.
TEST(ValidNumber, HexRefusesSignsAndWhiteSpaceForEveryType) {
  for (const char* text : {"-1", "+1", " 1", "1 ", "-0x1", "\t0x1"}) {
    SCOPED_TRACE(testing::Message() << "'" << text << "'");
    expectHex<std::uint32_t>(text, false, false, 0);
    expectHex<std::uint16_t>(text, false, false, 0);
    expectHex<std::uint8_t>(text, false, false, 0);
    expectHex<std::int32_t>(text, false, false, 0);
    expectHex<std::int16_t>(text, false, false, 0);
    expectHex<std::int8_t>(text, false, false, 0);
  }
}

}  // namespace
