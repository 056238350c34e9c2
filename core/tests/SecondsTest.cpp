/*
 * Checks a time value held as 64-bit whole seconds plus a nanosecond part, built from a double or
 * from the two parts. The expected nanoseconds are never negative, so a time below zero is a lower
 * whole second plus a fraction: -1.5 is -2 s and 500000000 ns. Results past the 64-bit range are
 * expected at its nearer end with zero nanoseconds. Arithmetic, conversion and rounding are judged
 * on both parts exactly, while comparison has its own table because it forgives one nanosecond.
 */
#include "core/Seconds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using korvCore::Seconds;

constexpr std::int64_t MAX_WHOLE = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN_WHOLE = std::numeric_limits<std::int64_t>::min();

// Reads the two parts instead of using ==, which would let a result one nanosecond off pass.
void expectParts(const Seconds& s, std::int64_t whole, std::int32_t nanos) {
  EXPECT_EQ(s.getSeconds(), whole);
  EXPECT_EQ(s.getNanoseconds(), nanos);
}

TEST(Seconds, FromDouble) {
  struct Case {
    double in;
    std::int64_t whole;
    std::int32_t nanos;
  };
  // The fraction is counted up from the lower whole second, then rounded: -0.9999999996 is -1 s
  // plus 0.4 ns, which gives -1 and 0. 2^63 is one more than MAX_WHOLE, hence the clamp; NaN
  // becomes zero.
  const Case cases[] = {
      {0.0, 0, 0},
      {1.5, 1, 500000000},
      {-1.5, -2, 500000000},
      {-0.5, -1, 500000000},
      {0.9999999996, 1, 0},          // rounds up into the whole second
      {-0.9999999996, -1, 0},
      {1e-9, 0, 1},
      {-1e-9, -1, 999999999},
      {4e-10, 0, 0},                  // below half a nanosecond
      {123456.000000001, 123456, 1},
      {9223372036854775808.0, MAX_WHOLE, 0},  // 2^63 saturates
      {1e300, MAX_WHOLE, 0},
      {std::numeric_limits<double>::infinity(), MAX_WHOLE, 0},
      {-9223372036854775808.0, MIN_WHOLE, 0},
      {-std::numeric_limits<double>::infinity(), MIN_WHOLE, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.in);
    expectParts(Seconds(c.in), c.whole, c.nanos);
    // Starts from nonzero parts, so a conversion that left either one unwritten would show.
    Seconds set(7, 7);
    set.convert_(c.in);
    expectParts(set, c.whole, c.nanos);
  }
  EXPECT_DOUBLE_EQ(Seconds(-1.5).convert_(), -1.5);
  EXPECT_DOUBLE_EQ(Seconds(12345.678).convert_(), 12345.678);
}

TEST(Seconds, WholeAndNanosecondsAreNormalised) {
  expectParts(Seconds(), 0, 0);
  expectParts(Seconds(1, 1500000000), 2, 500000000);
  expectParts(Seconds(0, -1), -1, 999999999);
  // Two whole seconds are borrowed, 5 - 2 = 3, and no nanoseconds remain.
  expectParts(Seconds(5, -2000000000), 3, 0);
  expectParts(Seconds(-3, -500000000), -4, 500000000);
  expectParts(Seconds(MAX_WHOLE, 1000000000), MAX_WHOLE, 0);   // carry saturates
  expectParts(Seconds(MIN_WHOLE, -1), MIN_WHOLE, 0);
}

TEST(Seconds, SumAndDifferenceAreExact) {
  expectParts(Seconds(0, 999999999) + Seconds(0, 1), 1, 0);
  // 300000000 - 500000000 is -200000000 ns, so one second is borrowed: -1 s and 800000000 ns.
  expectParts(Seconds(0.3) - Seconds(0.5), -1, 800000000);
  expectParts(Seconds(100, 1) - Seconds(100, 2), -1, 999999999);
  expectParts(Seconds(31535999, 123456789) + Seconds(-31535999, 0), 0, 123456789);
  // Leaving the 64-bit range saturates instead of wrapping.
  expectParts(Seconds(MAX_WHOLE, 0) + Seconds(1, 0), MAX_WHOLE, 0);
  // Only the nanosecond carry leaves the range here: the sum is 1200000000 ns, and the leftover
  // 200000000 is dropped on saturation.
  expectParts(Seconds(MAX_WHOLE, 600000000) + Seconds(0, 600000000), MAX_WHOLE, 0);
  expectParts(Seconds(MIN_WHOLE, 0) - Seconds(1, 0), MIN_WHOLE, 0);
  expectParts(Seconds(MIN_WHOLE, 0) - Seconds(0, 1), MIN_WHOLE, 0);
  expectParts(Seconds(MAX_WHOLE, 0) - Seconds(-1, 0), MAX_WHOLE, 0);
}

TEST(Seconds, ProductAndQuotient) {
  expectParts(Seconds(1.5) * Seconds(2.0), 3, 0);
  expectParts(Seconds(-1.5) * Seconds(2.0), -3, 0);
  expectParts(Seconds(3.0) / Seconds(2.0), 1, 500000000);
  expectParts(Seconds(3.0) / Seconds(), 0, 0);       // no infinity
  expectParts(Seconds() / Seconds(), 0, 0);
  // 1e300 is already clamped to MAX_WHOLE when constructed, so the product with zero stays a plain
  // zero.
  expectParts(Seconds() * Seconds(1e300), 0, 0);
  expectParts(Seconds(1e300) * Seconds(), 0, 0);
  expectParts(Seconds(1e18) * Seconds(1e18), MAX_WHOLE, 0);  // saturates
}

TEST(Seconds, Rounded) {
  struct Case {
    Seconds in;
    std::uint16_t precision;
    std::int64_t whole;
    std::int32_t nanos;
  };
  // Halves go up: at 3 places 234500000 ns becomes 235000000, and 234499999 becomes 234000000.
  // From 9 places on nothing changes.
  const Case cases[] = {
      {Seconds(1, 234500000), 3, 1, 235000000},
      {Seconds(1, 234499999), 3, 1, 234000000},
      {Seconds(1, 500000000), 0, 2, 0},
      {Seconds(1, 499999999), 0, 1, 0},
      {Seconds(0, 999900000), 3, 1, 0},          // carries into the whole seconds
      {Seconds(1, 123456789), 8, 1, 123456790},
      {Seconds(1, 123456789), 9, 1, 123456789},  // unchanged
      {Seconds(1, 123456789), 200, 1, 123456789},
      {Seconds(-1, 999500000), 3, 0, 0},         // -0.0005: half up, toward +infinity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.convert_() << " to " << c.precision << " places");
    expectParts(c.in.rounded(c.precision), c.whole, c.nanos);
  }
  EXPECT_EQ(Seconds(1.2345).rounded(3).compare(Seconds(1, 235000000)), 1);
}

// compare() gives 0 for less, 1 for equal and 2 for greater. Equality is not transitive: 100 and
// 101 ns match, as 101 and 102 would, yet 100 is less than 102.
TEST(Seconds, CompareToleratesOneNanosecond) {
  struct Case {
    Seconds a, b;
    int expected;
  };
  const Case cases[] = {
      {Seconds(5, 100), Seconds(5, 101), 1},
      {Seconds(5, 101), Seconds(5, 100), 1},
      {Seconds(5, 100), Seconds(5, 102), 0},
      {Seconds(5, 102), Seconds(5, 100), 2},
      {Seconds(6, 0), Seconds(5, 999999999), 2},  // the tolerance stays inside one whole second
      {Seconds(-1, 0), Seconds(0, 0), 0},
      {Seconds(), Seconds(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.convert_() << " vs " << c.b.convert_());
    // The six operators must agree with compare(), tolerance included, so < is false for times one
    // nanosecond apart within a second.
    EXPECT_EQ(c.a.compare(c.b), c.expected);
    EXPECT_EQ(c.a == c.b, c.expected == 1);
    EXPECT_EQ(c.a != c.b, c.expected != 1);
    EXPECT_EQ(c.a < c.b, c.expected == 0);
    EXPECT_EQ(c.a > c.b, c.expected == 2);
    EXPECT_EQ(c.a <= c.b, c.expected != 2);
    EXPECT_EQ(c.a >= c.b, c.expected != 0);
  }
}

TEST(Seconds, ZeroConstant) {
  expectParts(korvCore::ZERO_SECONDS, 0, 0);
}

}  // namespace
