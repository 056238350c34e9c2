/*
 * Reduces angles in radians or degrees to a chosen range, compares them across the wrap, and keeps
 * arc functions inside their domain. Reduction first brings a value into one full turn with fmod,
 * then shifts the upper half down, then clamps if asked. The comparisons build on the radian
 * reduction. Nothing here keeps state between calls.
 */
#include <cmath>
#include "core/Vec3.h"
#include "core/Angle.h"

namespace korvCore
{

namespace
{
  /// Brings x (outside [0, 2pi)) into [0, 2pi); a remainder within 1e-10 of 0 gives 0.
  double reduceTwoPi(double x)
  {
    // fmod keeps the sign of x, so a remainder can sit just below zero; without the snap it would
    // become almost a full turn.
    const double r = std::fmod(x, TWO_PI);
    if (std::fabs(r) < 1e-10)
      return 0.0;
    return (r < 0.0) ? r + TWO_PI : r;
  }

  /// Brings x (outside [0, 360)) into [0, 360), without any snap.
  double reduce360(double x)
  {
    const double r = std::fmod(x, 360.0);
    return (r < 0.0) ? r + 360.0 : r;
  }
}

double angFix(double x, AngleExtents extents)
{
  switch (extents)
  {
  case ANGLEEXTENTS_TWOPI:
    if (x < 0.0 || x >= TWO_PI)
      return reduceTwoPi(x);
    return x;

  case ANGLEEXTENTS_PI:
  case ANGLEEXTENTS_HALFPI:
  {
    if (std::fabs(x) <= PI && extents == ANGLEEXTENTS_PI)
      return x;
    double r = x;
    if (std::fabs(x) > PI)
    {
      // Values in (pi, 2pi) are already in [0, 2pi) and pass the reduction unchanged
      if (x < 0.0 || x >= TWO_PI)
      {
        r = std::fmod(x, TWO_PI);
        if (std::fabs(r) < 1e-10)
          return 0.0;
        if (r < 0.0)
          r += TWO_PI;
      }
      if (r > PI)
        r -= TWO_PI;
    }
    // Clamps instead of folding: 3pi/4 gives pi/2, not pi/4.
    if (extents == ANGLEEXTENTS_HALFPI)
    {
      if (r > HALF_PI)
        r = HALF_PI;
      else if (r < -HALF_PI)
        r = -HALF_PI;
    }
    return r;
  }

  default:
    return x;
  }
}

double angFixDegrees(double x, AngleExtents extents)
{
  switch (extents)
  {
  case ANGLEEXTENTS_TWOPI:
    if (x < 0.0 || x >= 360.0)
      return reduce360(x);
    return x;

  case ANGLEEXTENTS_PI:
  case ANGLEEXTENTS_HALFPI:
  {
    double r = x;
    // 270 skips the full-turn reduction and becomes -90; -190 goes through it and comes out as
    // 170.
    if (std::fabs(x) > 180.0)
    {
      if (x < 0.0 || x >= 360.0)
        r = reduce360(x);
      if (r > 180.0)
        r -= 360.0;
    }
    if (extents == ANGLEEXTENTS_HALFPI)
    {
      if (r > 90.0)
        r = 90.0;
      else if (r < -90.0)
        r = -90.0;
    }
    return r;
  }

  default:
    return x;
  }
}

bool areAnglesEqual(double a, double b, double tolerance)
{
  if (std::fabs(a - b) < tolerance)
    return true;
  // Handles angles a turn apart: 2pi - 1e-7 becomes -1e-7, which then matches 0.
  const double a2 = (std::fabs(a) > PI) ? angFix(a, ANGLEEXTENTS_PI) : a;
  const double b2 = (std::fabs(b) > PI) ? angFix(b, ANGLEEXTENTS_PI) : b;
  if (std::fabs(a2 - b2) < tolerance)
    return true;
  // On the +-pi seam both ends name the same direction
  if (std::fabs(std::fabs(a2) - PI) < tolerance)
    return std::fabs(std::fabs(b2) - PI) < tolerance;
  return false;
}

bool v3AreAnglesEqual(const Vec3& a, const Vec3& b, double tolerance)
{
  // Compares angle by angle, so different Euler triples for one orientation count as unequal.
  return areAnglesEqual(a[0], b[0], tolerance) &&
    areAnglesEqual(a[1], b[1], tolerance) &&
    areAnglesEqual(a[2], b[2], tolerance);
}

double inverseCosine(double x)
{
  // A cosine rounded to just above 1 would make acos return NaN.
  if (x <= -1.0)
    return PI;
  if (x >= 1.0)
    return 0.0;
  return std::acos(x);
}

double inverseSine(double x)
{
  if (x <= -1.0)
    return -HALF_PI;
  if (x >= 1.0)
    return HALF_PI;
  return std::asin(x);
}

}
