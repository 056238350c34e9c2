/*
 * Checks the reduction of angles in radians and in degrees, their comparison within a tolerance,
 * and the clamped inverse sine and cosine. Tables of small structs drive the reduction and
 * comparison tests through GoogleTest's value parameters, so each row runs and is reported as a
 * test of its own; the remaining tests call the functions directly.
 */
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "core/Angle.h"
#include "core/Vec3.h"

using namespace korvCore;

namespace
{

struct AngFixCase
{
  double in;
  int extents;
  double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; otherwise a failure shows the row as raw bytes.
void PrintTo(const AngFixCase& c, std::ostream* os)
{
  *os << "angle " << c.in << " extents " << c.extents;
}

class AngFixTable : public testing::TestWithParam<AngFixCase> {};

TEST_P(AngFixTable, Radians)
{
  const AngFixCase& c = GetParam();
  EXPECT_DOUBLE_EQ(c.expected, angFix(c.in, static_cast<AngleExtents>(c.extents)));
}

INSTANTIATE_TEST_SUITE_P(Radians, AngFixTable, testing::Values(
  // [0, 2pi)
  AngFixCase{ 0.0, 1, 0.0 },
  AngFixCase{ TWO_PI, 1, 0.0 },
  AngFixCase{ -1e-12, 1, 0.0 },                 // snapped to zero
  AngFixCase{ -1e-9, 1, TWO_PI - 1e-9 },        // beyond the snap
  AngFixCase{ -HALF_PI, 1, 3.0 * HALF_PI },
  AngFixCase{ 5.0 * PI, 1, PI },
  AngFixCase{ 1.0, 1, 1.0 },
  // [-pi, pi], ends kept
  AngFixCase{ -PI, 2, -PI },
  AngFixCase{ PI, 2, PI },
  AngFixCase{ 3.0 * PI, 2, PI },
  AngFixCase{ 4.0, 2, 4.0 - TWO_PI },
  AngFixCase{ -4.0, 2, -4.0 + TWO_PI },
  AngFixCase{ TWO_PI + 1e-12, 2, 0.0 },
  AngFixCase{ -3.0, 2, -3.0 },
  // [-pi, pi] then clamped to [-pi/2, pi/2]
  AngFixCase{ 2.0, 3, HALF_PI },
  AngFixCase{ 4.0, 3, -HALF_PI },               // 4 - 2pi is below -pi/2
  AngFixCase{ -2.0, 3, -HALF_PI },
  AngFixCase{ 0.5, 3, 0.5 },
  AngFixCase{ 0.5 + TWO_PI, 3, 0.5 },
  // no change
  AngFixCase{ 17.0, 0, 17.0 },
  AngFixCase{ -17.0, 4, -17.0 },
  AngFixCase{ -17.0, -1, -17.0 }));

// A fixture of its own, because values are bound to a fixture: under AngFixTable the degree rows
// would also run against the radian function.
class AngFixDegreesTable : public testing::TestWithParam<AngFixCase> {};

TEST_P(AngFixDegreesTable, Degrees)
{
  const AngFixCase& c = GetParam();
  EXPECT_DOUBLE_EQ(c.expected, angFixDegrees(c.in, static_cast<AngleExtents>(c.extents)));
}

// Adding 360 to -1e-15 rounds to exactly 360.0, as doubles there are about 5.7e-14 apart, so the
// upper end can be returned. With extents 3 the wrap comes before the clamp: 300 becomes -60 and
// stays, 200 becomes -160 and is held at -90.
INSTANTIATE_TEST_SUITE_P(Degrees, AngFixDegreesTable, testing::Values(
  AngFixCase{ -1e-15, 1, 360.0 },               // no snap in degrees
  AngFixCase{ 360.0, 1, 0.0 },
  AngFixCase{ -90.0, 1, 270.0 },
  AngFixCase{ 725.0, 1, 5.0 },
  AngFixCase{ 540.0, 2, 180.0 },
  AngFixCase{ -180.0, 2, -180.0 },
  AngFixCase{ 190.0, 2, -170.0 },
  AngFixCase{ -190.0, 2, 170.0 },
  AngFixCase{ 100.0, 3, 90.0 },
  AngFixCase{ 300.0, 3, -60.0 },
  AngFixCase{ 200.0, 3, -90.0 },
  AngFixCase{ 1234.5, 0, 1234.5 }));

struct EqualCase
{
  double a;
  double b;
  bool expected;
};

void PrintTo(const EqualCase& c, std::ostream* os)
{
  // The default six digits would print 1.0 and 1.0 + 0.9e-6 alike.
  os->precision(17);
  *os << c.a << " vs " << c.b;
}

class AnglesEqualTable : public testing::TestWithParam<EqualCase> {};

TEST_P(AnglesEqualTable, Tolerance1e6)
{
  const EqualCase& c = GetParam();
  EXPECT_EQ(c.expected, areAnglesEqual(c.a, c.b, 1e-6));
  EXPECT_EQ(c.expected, areAnglesEqual(c.b, c.a, 1e-6));
}

INSTANTIATE_TEST_SUITE_P(Radians, AnglesEqualTable, testing::Values(
  EqualCase{ PI, -PI, true },                   // the seam
  EqualCase{ 0.0, TWO_PI, true },               // both reduce to 0
  EqualCase{ 3.1415926, -3.1415926, true },     // both within 1e-6 of the seam
  EqualCase{ 3.14159, -3.14159, false },        // 2.65e-6 from pi
  EqualCase{ 1.0, 1.0 + 0.9e-6, true },
  EqualCase{ 1.0, 1.0 + 1.1e-6, false },
  EqualCase{ 1.0, 1.0 + TWO_PI, true },
  EqualCase{ -1.0, 1.0, false },
  EqualCase{ 0.5, 0.5 - 4.0 * PI, true },
  EqualCase{ 3.0 * PI, PI, true },
  EqualCase{ PI, 0.0, false }));

TEST(Angle, V3AreAnglesEqualStopsAtTheFirstDifference)
{
  EXPECT_TRUE(v3AreAnglesEqual(Vec3(0.0, PI, 1.0), Vec3(TWO_PI, -PI, 1.0 + TWO_PI), 1e-6));
  EXPECT_FALSE(v3AreAnglesEqual(Vec3(0.1, 0.0, 0.0), Vec3(0.0, 0.0, 0.0), 1e-6));
  // The difference is in the last component, so equal earlier ones must not settle the answer.
  EXPECT_FALSE(v3AreAnglesEqual(Vec3(0.0, 0.0, 0.1), Vec3(0.0, 0.0, 0.0), 1e-6));
}

TEST(Angle, InverseFunctionsClampTheirArgument)
{
  // std::asin and std::acos give NaN outside [-1, 1], so without the clamp an argument pushed just
  // past 1 by rounding would lose the angle.
  EXPECT_DOUBLE_EQ(HALF_PI, inverseSine(1.0000001));
  EXPECT_DOUBLE_EQ(-HALF_PI, inverseSine(-3.0));
  EXPECT_DOUBLE_EQ(std::asin(0.3), inverseSine(0.3));
  EXPECT_DOUBLE_EQ(PI, inverseCosine(-2.0));
  EXPECT_DOUBLE_EQ(0.0, inverseCosine(1.0000001));
  EXPECT_DOUBLE_EQ(std::acos(-0.3), inverseCosine(-0.3));
  // NaN must pass through the clamp; std::max(-1.0, NaN), for one, returns -1.0 and would turn it
  // into a plausible angle.
  EXPECT_TRUE(std::isnan(inverseSine(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(inverseCosine(std::numeric_limits<double>::quiet_NaN())));
}

}
