#ifndef KORVCORE_GEOCONSTANTS_H
#define KORVCORE_GEOCONSTANTS_H

/// Numerical and WGS-84 constants of the geodesy code, written once.
/// Angles are radians, lengths metres, rates radians per second.
namespace korvCore
{
  // Angle constants (radians)
  constexpr double PI = 3.141592653589793;
  constexpr double TWO_PI = 6.283185307179586;
  constexpr double HALF_PI = 1.5707963267948966;
  /// Degrees to radians (multiply)
  constexpr double DEG2RAD = 0.017453292519943295;
  /// Radians to degrees (multiply)
  constexpr double RAD2DEG = 57.29577951308232;

  // WGS-84 ellipsoid
  /// Semi-major axis a (m)
  constexpr double WGS_A = 6378137.0;
  /// First eccentricity squared e^2
  constexpr double WGS_E2 = 0.0066943799901378;
  /// 1 - e^2
  constexpr double WGS_ESQC = 0.9933056200098622;
  /// Semi-minor axis b (m)
  constexpr double WGS_B = 6356752.314245179;
  /// b / a
  constexpr double WGS_BA = 0.9966471893352543;
  /// Second eccentricity squared e'^2
  constexpr double WGS_EP2 = 0.010041569985206701;

  /// Earth rotation rate (rad/s), eastward about the ECEF z axis
  constexpr double EARTH_ROTATION_RATE = 7.2921151467e-5;

  /// Largest single-precision value; stands in for the inverse of a radius that is nearly zero
  constexpr double LARGE_INVERSE_RADIUS = 3.4028234663852886e38;
}

#endif
