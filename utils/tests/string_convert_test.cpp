// Number <-> text conversion through string streams.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "utils/StringConvert.h"

namespace
{
// Converts numbers to text and back through two helpers that start from a known old value, so a
// target left alone can be told from one that was overwritten. Writing gives plain decimals for
// integers and six fixed decimals for floating values. Reading takes the leading number, keeps the
// old value for blank text, stores 0 for text that is no number and the nearest limit for one out
// of range. A round-trip test then joins both directions.
template <class T>
std::string text(T value)
{
  std::string out = "previous";
  UTILS::convertValToString(value, &out);
  return out;
}

TEST(ConvertValToString, WritesIntegersInPlainDecimal)
{
  EXPECT_EQ(text(-3), "-3");
  EXPECT_EQ(text(1234567), "1234567");
  EXPECT_EQ(text(static_cast<short>(-32768)), "-32768");
  EXPECT_EQ(text(static_cast<unsigned short>(65535)), "65535");
  EXPECT_EQ(text(4294967295u), "4294967295");
  EXPECT_EQ(text(18446744073709551615ul), "18446744073709551615");
  EXPECT_EQ(text(std::numeric_limits<long>::min()), "-9223372036854775808");
}

TEST(ConvertValToString, WritesFloatingValuesFixedWithSixDecimals)
{
  struct Case
  {
    double value;
    const char* expected;
  };
  // Rounding to six decimals keeps the sign: -0.0000001 becomes zero but is still written with its
  // minus.
  const Case cases[] = {
      {1.5, "1.500000"},
      {-0.25, "-0.250000"},
      {-0.0000001, "-0.000000"},
      {0.0000005, "0.000000"},  // 5e-7 is stored just below the half
      {0.0000006, "0.000001"},
      {1e20, "100000000000000000000.000000"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(c.value), c.expected) << c.value;
}

TEST(ConvertValToString, WidensAFloatBeforeWritingIt)
{
  EXPECT_EQ(text(0.1f), "0.100000");
  // A float has 24 significant bits, so 16777217 (2^24 + 1) already becomes 16777216 in the
  // literal, before any conversion.
  EXPECT_EQ(text(16777217.0f), "16777216.000000");
  EXPECT_EQ(text(1e20f), "100000002004087734272.000000");  // the float nearest 1e20
}

TEST(ConvertValToString, NullTargetIsIgnored)
{
  UTILS::convertValToString(5, static_cast<std::string*>(nullptr));
}

template <class T>
T read(const std::string& in, T previous)
{
  T value = previous;
  UTILS::convertStringToVal(in, &value);
  return value;
}

TEST(ConvertStringToVal, ReadsTheLeadingNumberAndIgnoresTheRest)
{
  EXPECT_EQ(read<int>("42 apples", 9), 42);
  EXPECT_EQ(read<int>(" 7", 9), 7);
  EXPECT_EQ(read<int>("\t-12x", 9), -12);
  EXPECT_EQ(read<long>("+5", 9), 5);
  EXPECT_DOUBLE_EQ(read<double>("2.5e3x", 9.0), 2500.0);
  EXPECT_FLOAT_EQ(read<float>("-0.125 ", 9.0f), -0.125f);
  EXPECT_EQ(read<unsigned long>("18446744073709551615", 9), 18446744073709551615ul);
}

TEST(ConvertStringToVal, BlankTextLeavesTheValueAndNonNumbersStoreZero)
{
  EXPECT_EQ(read<int>("", 9), 9);
  EXPECT_EQ(read<int>("   \t", 9), 9);
  EXPECT_DOUBLE_EQ(read<double>(" ", 2.5), 2.5);
  // Characters that form no number differ from blanks: 9 is replaced by 0 here but survived the
  // empty text above. A lone minus counts as a failed number too.
  EXPECT_EQ(read<int>("abc", 9), 0);
  EXPECT_EQ(read<unsigned short>("x1", 9), 0);
  EXPECT_DOUBLE_EQ(read<double>("-", 2.5), 0.0);
}

TEST(ConvertStringToVal, OutOfRangeIntegersStoreTheNearestLimit)
{
  EXPECT_EQ(read<short>("40000", 0), 32767);
  EXPECT_EQ(read<short>("-40000", 0), -32768);
  EXPECT_EQ(read<int>("3000000000", 0), 2147483647);
  // The minimum is written as a subtraction because 2147483648 does not fit an int, so negating it
  // would give a wider type.
  EXPECT_EQ(read<int>("-3000000000", 0), -2147483647 - 1);
  EXPECT_EQ(read<unsigned short>("70000", 0), 65535);
  EXPECT_EQ(read<unsigned int>("4294967296", 0), 4294967295u);
  EXPECT_EQ(read<long>("99999999999999999999", 0), std::numeric_limits<long>::max());
  // Overflow stores the largest finite double, not infinity.
  EXPECT_EQ(read<double>("1e400", 0.0), std::numeric_limits<double>::max());
}

TEST(ConvertStringToVal, WrittenValuesReadBack)
{
  for (double v : {0.0, 1.5, -273.15, 123456.789012})
  {
    std::string t;
    UTILS::convertValToString(v, &t);
    // Six decimals round by at most half of the last place, 5e-7, which is the tolerance.
    EXPECT_NEAR(read<double>(t, -1.0), v, 5e-7) << t;
  }
  for (long v : {0L, -1L, 9223372036854775807L})
  {
    std::string t;
    UTILS::convertValToString(v, &t);
    // The old value 3 is not among the tested numbers, so a read that stored nothing would fail.
    EXPECT_EQ(read<long>(t, 3), v) << t;
  }
}

TEST(ConvertStringToVal, NullTargetIsIgnored)
{
  UTILS::convertStringToVal("5", static_cast<int*>(nullptr));
}
}
