/*
 * Checks the vector, matrix and quaternion functions, the Euler angle conversions and the split of
 * a number into mantissa and exponent. Euler angles travel in a Vec3 as yaw, pitch and roll in
 * radians, and the matrices turn reference coordinates into body coordinates. The round trip tests
 * take their input from eulerTable and the angles that should come back from expectedRoundTrip,
 * then compare the orientations themselves through expectSameDcm. No test leaves state behind for
 * another, so they can run in any order.
 */
#include <cmath>
#include <limits>
#include <vector>
#include <gtest/gtest.h>
#include "core/Angle.h"
#include "core/Math.h"
#include "core/tests/GeoTestSupport.h"

using namespace korvCore;
using korvCoreTest::expectVecNear;

namespace
{

// Compares two sets of Euler angles through the matrices they produce, so different angles for one
// orientation count as equal. For example (0.5, HALF_PI, 0.2) and (0, HALF_PI, -0.3) match.
void expectSameDcm(const Vec3& a, const Vec3& b, double tolerance)
{
  double ma[3][3];
  double mb[3][3];
  d3EulertoDCM(a, ma);
  d3EulertoDCM(b, mb);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(ma[i][j], mb[i][j], tolerance) << "element " << i << "," << j;
}

TEST(Vec3, ValueSemanticsAndNames)
{
  Vec3 v;
  EXPECT_EQ(Vec3(0, 0, 0), v);
  v.set(0.1, 0.2, 30.0);
  EXPECT_EQ(0.1, v.lat());
  EXPECT_EQ(0.2, v.lon());
  EXPECT_EQ(30.0, v.alt());
  Vec3 copy = v;
  copy[2] = 5.0;
  EXPECT_EQ(30.0, v[2]);
  EXPECT_NE(v, copy);
  EXPECT_EQ(Vec3(1, 2, 3).cross(Vec3(4, 5, 6)), Vec3(-3, 6, -3));
  EXPECT_EQ(32.0, Vec3(1, 2, 3).dot(Vec3(4, 5, 6)));
  EXPECT_EQ(5.0, Vec3(3, 0, 4).length());
}

TEST(Vec3, AreEqualUsesStrictComparisons)
{
  EXPECT_TRUE(v3AreEqual(Vec3(1, 2, 3), Vec3(1, 2, 3 + 0.5e-9), 1e-9));
  EXPECT_FALSE(v3AreEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.5), 0.5));  // difference equal to the tolerance
  EXPECT_FALSE(v3AreEqual(Vec3(1, 2, 3), Vec3(2, 2, 3), 0.5));
}

TEST(Vec3, AxisRotations)
{
  Vec3 out;
  v3RotX(Vec3(0, 1, 0), HALF_PI, out);
  expectVecNear(Vec3(0, 0, 1), out, 1e-15);
  v3RotY(Vec3(1, 0, 0), HALF_PI, out);
  expectVecNear(Vec3(0, 0, -1), out, 1e-15);
  v3RotY(Vec3(0, 0, 1), HALF_PI, out);
  expectVecNear(Vec3(1, 0, 0), out, 1e-15);

  // in and out the same vector: all components are read first
  Vec3 v(1, 2, 3);
  v3RotX(v, PI, v);
  expectVecNear(Vec3(1, -2, -3), v, 1e-14);
  v3RotY(v, PI, v);
  expectVecNear(Vec3(-1, -2, 3), v, 1e-14);

  // a zero angle copies the input untouched, even an infinite component
  const double inf = std::numeric_limits<double>::infinity();
  v3RotX(Vec3(1, inf, 2), 0.0, out);
  // Multiplying out would compute sin 0 times infinity, which is NaN, and NaN equals nothing, so
  // this comparison would then fail.
  EXPECT_EQ(Vec3(1, inf, 2), out);
  v3RotY(Vec3(inf, 1, 2), 0.0, out);
  EXPECT_EQ(Vec3(inf, 1, 2), out);
}

TEST(Vec3, AngleBetweenVectors)
{
  EXPECT_EQ(0.0, v3Angle(Vec3(0, 0, 0), Vec3(1, 2, 3)));
  EXPECT_EQ(0.0, v3Angle(Vec3(1, 2, 3), Vec3(0, 0, 0)));
  EXPECT_DOUBLE_EQ(PI, v3Angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)));
  EXPECT_DOUBLE_EQ(HALF_PI, v3Angle(Vec3(0, 2, 0), Vec3(0, 0, 5)));
  // rounding that pushes the cosine past 1 still gives 0, not NaN
  const Vec3 a(0.1, 0.7, 1e8 / 3.0);
  EXPECT_EQ(0.0, v3Angle(a, a * 3.0));
}

TEST(Matrix, Products)
{
  // Small integers are exact in a double, so the products can be compared with EXPECT_EQ. Since b
  // is not symmetric, the two products differ: element 0,1 is 1*0 + 2*3 + 3*1 = 9 with b, but 1*1
  // + 2*3 + 3*0 = 7 with b transposed.
  const double a[3][3] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 10 } };
  const double b[3][3] = { { 2, 0, 1 }, { 1, 3, 0 }, { 0, 1, 4 } };
  double out[3][3];
  d3MMmult(a, b, out);
  const double ab[3][3] = { { 4, 9, 13 }, { 13, 21, 28 }, { 22, 34, 47 } };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(ab[i][j], out[i][j]);
  d3MMTmult(a, b, out);
  const double abt[3][3] = { { 5, 7, 14 }, { 14, 19, 29 }, { 24, 31, 48 } };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(abt[i][j], out[i][j]);

  Vec3 v;
  // The plain product works along the rows of a: 1-3, 4-6, 7-10. The transposed one below works
  // down its columns: 1-7, 2-8, 3-10.
  d3Mv3Mult(a, Vec3(1, 0, -1), v);
  EXPECT_EQ(Vec3(-2, -2, -3), v);
  d3MTv3Mult(a, Vec3(1, 0, -1), v);
  EXPECT_EQ(Vec3(-6, -6, -7), v);
}

TEST(Matrix, NullAndAliasedArguments)
{
  const double a[3][3] = { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 10 } };
  // A null factor must give a zero matrix; the nines prove that the zeros were written by the
  // call.
  double out[3][3] = { { 9, 9, 9 }, { 9, 9, 9 }, { 9, 9, 9 } };
  d3MMmult(nullptr, a, out);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(0.0, out[i][j]);
  // Puts a nonzero value back, because the previous call has already left a zero here.
  out[1][1] = 9;
  d3MMTmult(a, nullptr, out);
  EXPECT_EQ(0.0, out[1][1]);
  d3MMmult(a, a, nullptr);  // nothing happens
  d3MMTmult(a, a, nullptr);

  Vec3 v(1, 2, 3);
  // Unlike v3RotX, these products do not work in place: with one vector as input and output they
  // leave it as it was, where the true product would be (14, 32, 53).
  d3Mv3Mult(a, v, v);
  EXPECT_EQ(Vec3(1, 2, 3), v);
  d3MTv3Mult(a, v, v);
  EXPECT_EQ(Vec3(1, 2, 3), v);
  Vec3 w(5, 5, 5);
  d3Mv3Mult(nullptr, v, w);
  EXPECT_EQ(Vec3(0, 0, 0), w);
  w.set(5, 5, 5);
  d3MTv3Mult(nullptr, v, w);
  EXPECT_EQ(Vec3(0, 0, 0), w);
}

TEST(Quaternion, Normalisation)
{
  // A zero quaternion has no direction, so it must come back as zeros and not as the NaN of 0 / 0.
  double q[4] = { 0, 0, 0, 0 };
  double out[4] = { 7, 7, 7, 7 };
  dQNorm(q, out, 1e-6);
  for (double c : out)
    EXPECT_EQ(0.0, c);

  // The length is 2, so division alone would leave 5e-10 in the last element. That is below the
  // 1e-6 threshold and must become exactly 0.
  const double small[4] = { 2, 0, 0, 1e-9 };
  dQNorm(small, out, 1e-6);
  EXPECT_EQ(1.0, out[0]);
  EXPECT_EQ(0.0, out[3]);

  double inPlace[4] = { 1, 1, 1, 1 };
  dQNorm(inPlace, inPlace, 1e-9);
  for (double c : inPlace)
    EXPECT_DOUBLE_EQ(0.5, c);

  // A null input leaves the output alone, whereas the matrix products fill theirs with zeros.
  out[0] = 7;
  dQNorm(nullptr, out, 1e-6);
  EXPECT_EQ(7.0, out[0]);
  dQNorm(small, nullptr, 1e-6);
}

TEST(Quaternion, HamiltonProduct)
{
  // The scalar part comes first, so i has its 1 in element 1 and k shows up in element 3.
  const double i[4] = { 0, 1, 0, 0 };
  const double j[4] = { 0, 0, 1, 0 };
  double out[4];
  dQMult(i, j, out);  // i j = k
  EXPECT_EQ(0.0, out[0]);
  EXPECT_EQ(0.0, out[1]);
  EXPECT_EQ(0.0, out[2]);
  EXPECT_EQ(1.0, out[3]);
  dQMult(j, i, out);  // j i = -k
  EXPECT_EQ(-1.0, out[3]);

  double untouched[4] = { 3, 3, 3, 3 };
  dQMult(nullptr, j, untouched);
  dQMult(i, nullptr, untouched);
  dQMult(i, j, nullptr);
  EXPECT_EQ(3.0, untouched[0]);
}

TEST(Euler, DcmRowsAreTheBodyAxes)
{
  // yaw 90 degrees: the body x axis points along reference y
  double m[3][3];
  d3EulertoDCM(Vec3(HALF_PI, 0, 0), m);
  Vec3 body;
  d3Mv3Mult(m, Vec3(0, 1, 0), body);
  expectVecNear(Vec3(1, 0, 0), body, 1e-15);
  // pitch up 90 degrees: reference -z (up in NED) becomes body x
  d3EulertoDCM(Vec3(0, HALF_PI, 0), m);
  d3Mv3Mult(m, Vec3(0, 0, -1), body);
  expectVecNear(Vec3(1, 0, 0), body, 1e-15);

  d3EulertoDCM(Vec3(1, 2, 3), nullptr);  // nothing happens
  Vec3 e(5, 5, 5);
  d3DCMtoEuler(nullptr, e);
  EXPECT_EQ(Vec3(0, 0, 0), e);
  e.set(5, 5, 5);
  d3QtoEuler(nullptr, e);
  EXPECT_EQ(Vec3(0, 0, 0), e);
  d3EulertoQ(Vec3(1, 2, 3), nullptr);
}

/// What a conversion to a matrix (or quaternion) and back returns for (yaw, pitch, roll)
Vec3 expectedRoundTrip(const Vec3& in)
{
  // At a pole, yaw and roll turn about the same line, so only their difference (their sum at the
  // lower pole) can be recovered; it is returned as roll, with yaw 0. The exact comparison works
  // because eulerTable holds HALF_PI itself.
  if (in[1] == HALF_PI)
    return Vec3(0.0, HALF_PI, angFix(in[2] - in[0], ANGLEEXTENTS_PI));
  if (in[1] == -HALF_PI)
    return Vec3(0.0, -HALF_PI, angFix(in[2] + in[0], ANGLEEXTENTS_PI));
  // Away from the poles only the ranges change: yaw 7.0 comes back as 7 - 2pi, about 0.717, and
  // roll 4.0 as 4 - 2pi, about -2.283.
  return Vec3(angFix(in[0], ANGLEEXTENTS_TWOPI), in[1], angFix(in[2], ANGLEEXTENTS_PI));
}

std::vector<Vec3> eulerTable()
{
  // Gives 7 * 8 * 6 = 336 combinations. Some yaws lie below 0 or above 2pi and one roll lies above
  // pi, so the range reduction is exercised as well as the poles.
  std::vector<Vec3> table;
  for (double yaw : { -3.0, -1.0, 0.0, 0.5, 2.0, 4.0, 7.0 })
    for (double pitch : { -HALF_PI, -1.5, -0.7, 0.0, 0.3, 1.2, 1.5, HALF_PI })
      for (double roll : { -3.0, -0.4, 0.0, 1.0, 3.0, 4.0 })
        table.emplace_back(yaw, pitch, roll);
  return table;
}

TEST(Euler, ThroughDcmAndBack)
{
  for (const Vec3& in : eulerTable())
  {
    SCOPED_TRACE(testing::Message() << "yaw " << in[0] << " pitch " << in[1] << " roll " << in[2]);
    double m[3][3];
    d3EulertoDCM(in, m);
    Vec3 out;
    d3DCMtoEuler(m, out);
    const Vec3 expected = expectedRoundTrip(in);
    EXPECT_TRUE(v3AreAnglesEqual(expected, out, 1e-9)) << out[0] << " " << out[1] << " " << out[2];
    EXPECT_GE(out[0], 0.0);
    EXPECT_LT(out[0], TWO_PI);
    EXPECT_LE(std::fabs(out[2]), PI);
    // This does not depend on expectedRoundTrip: even where the angles differ from the input, as
    // at the poles, the orientation must be the same.
    expectSameDcm(in, out, 1e-12);
  }
}

TEST(Euler, ThroughQuaternionAndBack)
{
  for (const Vec3& in : eulerTable())
  {
    SCOPED_TRACE(testing::Message() << "yaw " << in[0] << " pitch " << in[1] << " roll " << in[2]);
    double q[4];
    d3EulertoQ(in, q);
    EXPECT_NEAR(1.0, q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1e-15);
    Vec3 out;
    d3QtoEuler(q, out);
    // at a pole the pitch comes from an arc sine next to 1: about 1e-8 of it is rounding
    const double tolerance = (std::fabs(in[1]) == HALF_PI) ? 1e-7 : 1e-9;
    EXPECT_TRUE(v3AreAnglesEqual(expectedRoundTrip(in), out, tolerance)) << out[0] << " " << out[1] << " " << out[2];
    expectSameDcm(in, out, tolerance);

    // the same answer as the matrix route
    double m[3][3];
    d3EulertoDCM(in, m);
    Vec3 viaDcm;
    d3DCMtoEuler(m, viaDcm);
    EXPECT_TRUE(v3AreAnglesEqual(viaDcm, out, tolerance));
  }
}

TEST(Euler, PoleCasesPutEverythingIntoRoll)
{
  double m[3][3];
  Vec3 out;
  d3EulertoDCM(Vec3(0.5, HALF_PI, 0.2), m);
  d3DCMtoEuler(m, out);
  EXPECT_EQ(0.0, out[0]);
  // The matrix route must return the pole exactly, while the quaternion route below is held to
  // 1e-7 because of its arc sine.
  EXPECT_EQ(HALF_PI, out[1]);
  EXPECT_NEAR(-0.3, out[2], 1e-12);

  d3EulertoDCM(Vec3(0.5, -HALF_PI, 0.2), m);
  d3DCMtoEuler(m, out);
  EXPECT_EQ(0.0, out[0]);
  EXPECT_EQ(-HALF_PI, out[1]);
  EXPECT_NEAR(0.7, out[2], 1e-12);

  double q[4];
  d3EulertoQ(Vec3(0.5, HALF_PI, 0.2), q);
  d3QtoEuler(q, out);
  EXPECT_EQ(0.0, out[0]);
  EXPECT_NEAR(HALF_PI, out[1], 1e-7);
  EXPECT_NEAR(-0.3, out[2], 1e-12);
  d3EulertoQ(Vec3(0.5, -HALF_PI, 0.2), q);
  d3QtoEuler(q, out);
  EXPECT_EQ(0.0, out[0]);
  EXPECT_NEAR(-HALF_PI, out[1], 1e-7);
  EXPECT_NEAR(0.7, out[2], 1e-12);
}

TEST(Euler, RotateAboutTheBodyAxes)
{
  // no rotation returns the start, yaw brought into [0, 2pi)
  for (const Vec3& start : { Vec3(-1.0, 0.4, -2.0), Vec3(7.0, -1.2, 3.0), Vec3(0.3, 0.0, 0.0) })
  {
    const Vec3 out = rotateEulerAngle(start, Vec3(0, 0, 0));
    EXPECT_TRUE(v3AreAnglesEqual(expectedRoundTrip(start), out, 1e-12));
    EXPECT_GE(out[0], 0.0);
  }

  // DCM(result) = DCM(rotation) * DCM(start)
  const Vec3 start(0.7, -0.3, 1.1);
  const Vec3 rotation(-0.2, 0.5, 2.5);
  const Vec3 out = rotateEulerAngle(start, rotation);
  double ms[3][3];
  double mr[3][3];
  double product[3][3];
  double mo[3][3];
  d3EulertoDCM(start, ms);
  d3EulertoDCM(rotation, mr);
  // The rotation stands on the left because the matrices act on reference coordinates: start is
  // applied first, then the rotation about the axes it produced. Swapping the factors would turn
  // about the reference axes instead.
  d3MMmult(mr, ms, product);
  d3EulertoDCM(out, mo);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(product[i][j], mo[i][j], 1e-12);

  // a pure yaw rotation of a level start adds to its yaw
  EXPECT_TRUE(v3AreAnglesEqual(Vec3(1.5, 0, 0), rotateEulerAngle(Vec3(1.0, 0, 0), Vec3(0.5, 0, 0)), 1e-12));
}

// A value and its expected split, in = mantissa * 10^exponent, with the size of the mantissa from
// 1 up to but not including 10. Zero is split as 0 and 0.
struct ScientificCase
{
  double in;
  double mantissa;
  int exponent;
};

TEST(Scientific, MantissaAndExponent)
{
  // The last literal is stored as the nearest double, about 4.94e-324, which is why its mantissa
  // is not 5.
  const ScientificCase table[] = {
    { -0.00123, -1.23, -3 },
    { 0.0, 0.0, 0 },
    { 1000.0, 1.0, 3 },
    { 6.02214076e23, 6.02214076, 23 },
    { -9.99, -9.99, 0 },
    { 5e-324, 4.9406564584124654, -324 },  // the smallest subnormal: 10^-324 itself underflows
  };
  for (const ScientificCase& c : table)
  {
    // Starts at a value no row expects, so an exponent of 0 must really have been written.
    int exponent = 99;
    EXPECT_NEAR(c.mantissa, toScientific(c.in, &exponent), 1e-14) << c.in;
    EXPECT_EQ(c.exponent, exponent) << c.in;
  }
  EXPECT_NEAR(-1.23, toScientific(-0.00123), 1e-15);  // no exponent address

  // nothing to split: the value passes through with exponent 0
  int exponent = 99;
  EXPECT_EQ(std::numeric_limits<double>::infinity(), toScientific(std::numeric_limits<double>::infinity(), &exponent));
  EXPECT_EQ(0, exponent);
  // NaN is unequal even to itself, so EXPECT_EQ could not check this result.
  EXPECT_TRUE(std::isnan(toScientific(std::numeric_limits<double>::quiet_NaN(), &exponent)));
}

}
