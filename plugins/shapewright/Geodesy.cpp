/*
 * Places a point by solving for it, measuring the result back and shifting the aim by the error.
 * If no round meets the tolerance, the position of the last one is returned.
 */
#include "plugins/shapewright/Geodesy.h"

#include <cmath>

#include "core/Calculations.h"

namespace OverlayEditor
{
namespace Utils
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRelativeTolerance = 1e-12;
constexpr int kCorrections = 8;
}

korvCore::Vec3 pointAtDistance(const korvCore::Vec3& origin, double metres, double bearing)
{
  double lat = origin.lat();
  double lon = origin.lon();
  if (!std::isfinite(metres) || !std::isfinite(bearing))
    return origin;
  // Zero or negative distances take one direct solution, as the relative tolerance needs a
  // positive distance.
  if (!(metres > 0.0))
  {
    korvCore::sodanoDirect(origin.lat(), origin.lon(), origin.alt(), metres, bearing, &lat, &lon);
    return korvCore::Vec3(lat, lon, origin.alt());
  }
  // Aim the direct solution so that the inverse one measures what was asked.
  double aimDistance = metres;
  double aimBearing = bearing;
  for (int step = 0; step < kCorrections; ++step)
  {
    korvCore::sodanoDirect(origin.lat(), origin.lon(), origin.alt(), aimDistance, aimBearing, &lat, &lon);
    double azimuth = 0.0;
    const double measured = korvCore::sodanoInverse(origin.lat(), origin.lon(), origin.alt(), lat, lon, &azimuth);
    const double distanceError = metres - measured;
    // Wrapped to the shorter way round: bearing 0.1 against azimuth 6.2 gives about 0.183, not
    // -6.1.
    const double bearingError = std::remainder(bearing - azimuth, kTwoPi);
    if (std::fabs(distanceError) <= kRelativeTolerance * metres && std::fabs(bearingError) <= kRelativeTolerance)
      break;
    aimDistance += distanceError;
    aimBearing += bearingError;
  }
  return korvCore::Vec3(lat, lon, origin.alt());
}
}
}
