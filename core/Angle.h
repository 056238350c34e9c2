#ifndef KORVCORE_ANGLE_H
#define KORVCORE_ANGLE_H

#include "core/GeoConstants.h"

namespace korvCore
{
  class Vec3;

  /// Target range of an angle normalisation. Any other value leaves the angle unchanged.
  enum AngleExtents : int
  {
    ANGLEEXTENTS_ALL = 0,      ///< no change
    ANGLEEXTENTS_TWOPI = 1,    ///< [0, 2pi) or [0, 360)
    ANGLEEXTENTS_PI = 2,       ///< [-pi, pi] or [-180, 180], both ends kept
    ANGLEEXTENTS_HALFPI = 3    ///< as ANGLEEXTENTS_PI, then clamped to [-pi/2, pi/2] or [-90, 90]
  };

  /**
   * Normalises an angle in radians to the given extents. A reduction that lands within
   * 1e-10 of zero gives exactly 0 (so -1e-12 becomes 0 with ANGLEEXTENTS_TWOPI).
   * Values already inside the range are returned unchanged.
   */
  double angFix(double radians, AngleExtents extents);

  /// As angFix for degrees, without the snap to zero (-1e-15 with ANGLEEXTENTS_TWOPI gives 360).
  double angFixDegrees(double degrees, AngleExtents extents);

  /**
   * True when two angles (radians) are the same within the tolerance: directly, after both
   * are brought into [-pi, pi], or when both lie within the tolerance of the +-pi seam.
   */
  bool areAnglesEqual(double a, double b, double tolerance = 1e-6);

  /// areAnglesEqual on components 0, 1 and 2 in turn (Euler angles, radians)
  bool v3AreAnglesEqual(const Vec3& a, const Vec3& b, double tolerance = 1e-6);

  /// Arc cosine in [0, pi]; arguments at or beyond +-1 are clamped (NaN gives NaN)
  double inverseCosine(double x);

  /// Arc sine in [-pi/2, pi/2]; arguments at or beyond +-1 are clamped (NaN gives NaN)
  double inverseSine(double x);
}

#endif
