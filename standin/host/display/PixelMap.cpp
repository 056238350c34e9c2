/*
 * Converts view pixels to positions and back with one origin and one step per axis; only the way
 * to a position consults the noPosition rectangles.
 */
#include "standin/host/display/PixelMap.h"

#include <cmath>

namespace korvStandin
{
bool PixelMap::positionAt(int x, int y, GeoPosition& out) const
{
  for (const PixelRect& rect : noPosition)
  {
    if (rect.contains(x, y))
      return false;
  }
  out.latitude = originLat + y * latPerPixelY;
  out.longitude = originLon + x * lonPerPixelX;
  out.altitude = 0.0;
  return true;
}

EntityId PixelMap::platformAt(int x, int y) const
{
  for (const auto& platform : platforms)
  {
    if (platform.first.contains(x, y))
      return platform.second;
  }
  return 0;
}

std::pair<int, int> PixelMap::pixelOf(double lat, double lon) const
{
  // A step of 0 yields pixel 0 instead of a division by zero. With originLat 0.5 and latPerPixelY
  // -0.01, latitude 0.3 gives row 20.
  const double x = lonPerPixelX != 0.0 ? (lon - originLon) / lonPerPixelX : 0.0;
  const double y = latPerPixelY != 0.0 ? (lat - originLat) / latPerPixelY : 0.0;
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}
}
