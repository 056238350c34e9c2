#ifndef KORV_STANDIN_HOST_DISPLAY_PIXELMAP_H
#define KORV_STANDIN_HOST_DISPLAY_PIXELMAP_H

// Tests: what lies under each pixel of the view, set by the test in place of the
// camera's projection. Positions are linear in the pixel (radians; altitude 0) but
// for rectangles that show no position (the sky, say); platforms occupy rectangles
// of pixels. Rectangles hold [left, right) x [top, bottom); the first that holds a
// pixel counts.

#include <utility>
#include <vector>

#include "standin/host/display/Views.h"

namespace korvStandin
{
struct PixelRect
{
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct PixelMap
{
  bool enabled = false;
  // The position at pixel (0, 0) and its change per pixel: x to the right, y down.
  double originLat = 0.0;
  double originLon = 0.0;
  double latPerPixelY = 0.0;
  double lonPerPixelX = 0.0;
  std::vector<PixelRect> noPosition;
  std::vector<std::pair<PixelRect, EntityId>> platforms;

  // False where the map shows no position.
  bool positionAt(int x, int y, GeoPosition& out) const;
  // 0 where no platform is.
  EntityId platformAt(int x, int y) const;
  // The pixel nearest to a position (the inverse of positionAt, rounded).
  std::pair<int, int> pixelOf(double lat, double lon) const;
};
}

#endif
