/*
 * Converts Euler angles to rotation matrices and unit quaternions and back, along with the vector,
 * matrix and quaternion arithmetic used around them. No state is kept between calls.
 * rotateEulerAngle shows how the parts join: both angle sets become quaternions, dQMult combines
 * them, and d3QtoEuler reads the angles out again. Matrix and quaternion conversions share one
 * sign convention, in which element [0][2] is minus the sine of pitch, so a change to it must
 * reach all four. toScientific stands apart and splits a number into mantissa and decimal
 * exponent.
 */
#include <cmath>
#include "core/Angle.h"
#include "core/Math.h"

namespace korvCore
{

double Vec3::length() const
{
  return std::sqrt(v_[0] * v_[0] + v_[1] * v_[1] + v_[2] * v_[2]);
}

// The comparison is strict, so a tolerance of 0 makes a vector unequal even to itself; a NaN
// component also gives false.
bool v3AreEqual(const Vec3& a, const Vec3& b, double t)
{
  return std::fabs(a[0] - b[0]) < t && std::fabs(a[1] - b[1]) < t && std::fabs(a[2] - b[2]) < t;
}

void v3RotX(const Vec3& in, double angle, Vec3& out)
{
  if (angle == 0.0)
  {
    out = in;
    return;
  }
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Copied before out is written, because in and out may be one vector. With angle pi/2, (0, 1, 0)
  // becomes (0, 0, 1).
  const double x = in[0], y = in[1], z = in[2];
  out.set(x, y * c - z * s, y * s + z * c);
}

void v3RotY(const Vec3& in, double angle, Vec3& out)
{
  if (angle == 0.0)
  {
    out = in;
    return;
  }
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double x = in[0], y = in[1], z = in[2];
  out.set(x * c + z * s, y, -x * s + z * c);
}

double v3Angle(const Vec3& a, const Vec3& b)
{
  const double lengths = a.length() * b.length();
  if (lengths == 0.0)
    return 0.0;
  return inverseCosine(a.dot(b) / lengths);
}

void d3MMmult(const double a[][3], const double b[][3], double out[][3])
{
  if (!out)
    return;
  // Row i of a is still read after out[i][0] is written, so an out sharing storage with a would
  // spoil its own row.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[i][j] = (a && b) ? a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] : 0.0;
}

void d3MMTmult(const double a[][3], const double b[][3], double out[][3])
{
  if (!out)
    return;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[i][j] = (a && b) ? a[i][0] * b[j][0] + a[i][1] * b[j][1] + a[i][2] * b[j][2] : 0.0;
}

void d3Mv3Mult(const double m[][3], const Vec3& in, Vec3& out)
{
  // Each output component needs all three inputs, so writing into the same vector would falsify
  // the later rows.
  if (&in == &out)
    return;
  if (!m)
  {
    out.zero();
    return;
  }
  for (int i = 0; i < 3; ++i)
    out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

void d3MTv3Mult(const double m[][3], const Vec3& in, Vec3& out)
{
  if (&in == &out)
    return;
  if (!m)
  {
    out.zero();
    return;
  }
  for (int i = 0; i < 3; ++i)
    out[i] = m[0][i] * in[0] + m[1][i] * in[1] + m[2][i] * in[2];
}

void dQNorm(const double in[4], double out[4], double tolerance)
{
  if (!in || !out)
    return;
  // Without this branch 1/sqrt(0) would be infinite, and infinity times 0 is NaN.
  if (in[0] == 0.0 && in[1] == 0.0 && in[2] == 0.0 && in[3] == 0.0)
  {
    out[0] = out[1] = out[2] = out[3] = 0.0;
    return;
  }
  const double n = 1.0 / std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2] + in[3] * in[3]);
  for (int i = 0; i < 4; ++i)
  {
    out[i] = in[i] * n;
    if (std::fabs(out[i]) < tolerance)
      out[i] = 0.0;
  }
}

void dQMult(const double p[4], const double q[4], double out[4])
{
  if (!p || !q || !out)
    return;
  out[0] = p[0] * q[0] - p[1] * q[1] - p[2] * q[2] - p[3] * q[3];
  out[1] = p[0] * q[1] + p[1] * q[0] + p[2] * q[3] - p[3] * q[2];
  out[2] = p[0] * q[2] - p[1] * q[3] + p[2] * q[0] + p[3] * q[1];
  out[3] = p[0] * q[3] + p[1] * q[2] - p[2] * q[1] + p[3] * q[0];
}

void d3EulertoDCM(const Vec3& euler, double dcm[][3])
{
  if (!dcm)
    return;
  const double spsi = std::sin(euler[0]), cpsi = std::cos(euler[0]);
  const double sthe = std::sin(euler[1]), cthe = std::cos(euler[1]);
  const double sphi = std::sin(euler[2]), cphi = std::cos(euler[2]);

  dcm[0][0] = cthe * cpsi;
  dcm[0][1] = cthe * spsi;
  dcm[0][2] = -sthe;

  dcm[1][0] = sphi * sthe * cpsi - cphi * spsi;
  dcm[1][1] = sphi * sthe * spsi + cphi * cpsi;
  dcm[1][2] = sphi * cthe;

  dcm[2][0] = sthe * cpsi * cphi + spsi * sphi;
  dcm[2][1] = sthe * spsi * cphi - cpsi * sphi;
  dcm[2][2] = cthe * cphi;
}

void d3DCMtoEuler(const double m[][3], Vec3& euler)
{
  if (!m)
  {
    euler.zero();
    return;
  }
  // Element [0][2] is minus the sine of pitch; within 1e-6 of a pole, about 0.08 degrees, pitch
  // snaps to it. Only a combination of yaw and roll survives there: yaw 30, pitch 90, roll 50
  // degrees comes back as (0, 90, 20), while at pitch -90 the roll would be 80.
  if (std::fabs(m[0][2] - 1.0) < 1e-6)
  {
    // pitch at -90 degrees: yaw and roll share one axis, all of it goes to roll
    euler.set(0.0, -HALF_PI, std::atan2(-m[1][0], -m[2][0]));
  }
  else if (std::fabs(m[0][2] + 1.0) < 1e-6)
  {
    // pitch at +90 degrees
    euler.set(0.0, HALF_PI, std::atan2(m[1][0], m[2][0]));
  }
  else
  {
    euler.set(angFix(std::atan2(m[0][1], m[0][0]), ANGLEEXTENTS_TWOPI),
      inverseSine(-m[0][2]),
      std::atan2(m[1][2], m[2][2]));
  }
}

void d3EulertoQ(const Vec3& euler, double q[4])
{
  if (!q)
    return;
  const double spsi = std::sin(0.5 * euler[0]), cpsi = std::cos(0.5 * euler[0]);
  const double sthe = std::sin(0.5 * euler[1]), cthe = std::cos(0.5 * euler[1]);
  const double sphi = std::sin(0.5 * euler[2]), cphi = std::cos(0.5 * euler[2]);

  q[0] = cpsi * cthe * cphi + spsi * sthe * sphi;
  q[1] = cpsi * cthe * sphi - spsi * sthe * cphi;
  q[2] = cpsi * sthe * cphi + spsi * cthe * sphi;
  q[3] = spsi * cthe * cphi - cpsi * sthe * sphi;
}

void d3QtoEuler(const double q[4], Vec3& euler)
{
  if (!q)
  {
    euler.zero();
    return;
  }
  const double q00 = q[0] * q[0], q11 = q[1] * q[1], q22 = q[2] * q[2], q33 = q[3] * q[3];
  // These elements grow with the square of the quaternion's length. The ratios inside atan2 cancel
  // that, but pitch is taken from m02 directly and so needs unit length.
  const double m00 = q00 + q11 - q22 - q33;
  const double m01 = 2.0 * (q[1] * q[2] + q[0] * q[3]);
  const double m02 = 2.0 * (q[1] * q[3] - q[0] * q[2]);

  if (std::fabs(m00) > 1e-6 || std::fabs(m01) > 1e-6)
  {
    euler.set(angFix(std::atan2(m01, m00), ANGLEEXTENTS_TWOPI),
      -inverseSine(m02),
      std::atan2(2.0 * (q[2] * q[3] + q[0] * q[1]), q00 - q11 - q22 + q33));
    return;
  }

  // At a pole yaw and roll share one axis: all of it goes to roll
  const double m10 = 2.0 * (q[1] * q[2] - q[0] * q[3]);
  const double m11 = q00 - q11 + q22 - q33;
  // m02 is minus the sine of pitch, so m02 >= 0 picks the -90 degree pole, where m10 has the
  // opposite sign.
  const double roll = (m02 >= 0.0) ? -std::atan2(m10, m11) : std::atan2(m10, m11);
  euler.set(0.0, -inverseSine(m02), roll);
}

Vec3 rotateEulerAngle(const Vec3& start, const Vec3& rotation)
{
  double q1[4];
  double q2[4];
  double q[4];
  d3EulertoQ(start, q1);
  d3EulertoQ(rotation, q2);
  // The rotation applied first stands on the left, the reverse of the DCM order. Two yaws of 90
  // degrees give (0, 0, 0, 1), read back as yaw 180 degrees.
  dQMult(q1, q2, q);
  Vec3 result;
  d3QtoEuler(q, result);
  return result;
}

double toScientific(double x, int* exponent)
{
  if (x == 0.0)
  {
    if (exponent)
      *exponent = 0;
    return 0.0;
  }
  if (!std::isfinite(x))
  {
    // No decimal exponent to split off; the value passes through
    if (exponent)
      *exponent = 0;
    return x;
  }
  // floor rather than truncation keeps the mantissa at 1 or above for small values: 0.05 has a
  // logarithm near -1.3, giving exponent -2 and mantissa 5, where truncation would give 0.5.
  const double e = std::floor(std::log10(std::fabs(x)));
  // 10^e underflows below about 1e-307: scale subnormal values up first
  const double mantissa = (e < -300.0) ? (std::fabs(x) * 1e300) / std::pow(10.0, e + 300.0)
    : std::fabs(x) / std::pow(10.0, e);
  if (exponent)
    *exponent = static_cast<int>(e);
  return (x < 0.0) ? -mantissa : mantissa;
}

}
