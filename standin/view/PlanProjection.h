#ifndef KORV_STANDIN_VIEW_PLANPROJECTION_H
#define KORV_STANDIN_VIEW_PLANPROJECTION_H

// The plan view's map projection: plate carree (equirectangular), the same number
// of degrees per pixel east-west and north-south. Degrees throughout; pixels are
// the view's, x to the right and y downwards from the top-left corner, a pixel's
// position being that of its centre (pixel (0, 0) covers [0, 1) x [0, 1)).
//
// The projection also stands for the host camera of the main viewport in the 2-D
// view: a camera range corresponds to the height of ground the view shows,
// 2 * range * tan(fov / 2) metres (what a camera of that vertical field of view
// sees straight down), at kMetresPerDegree metres per degree of latitude.

#include <utility>

namespace korvStandinView
{
constexpr double kMetresPerDegree = 111319.49079327357;  // WGS-84 equatorial radius * pi / 180

struct GeoPoint
{
  double lat = 0.0;  // degrees
  double lon = 0.0;  // degrees
};

class PlanProjection
{
public:
  // The finest and the coarsest scale, degrees per pixel: about 1 cm per pixel, and
  // the whole earth in 100 pixels.
  static constexpr double kFinestScale = 1e-7;
  static constexpr double kCoarsestScale = 3.6;

  PlanProjection() = default;

  // The view's size in pixels (at least 1 x 1).
  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // The position at the view's middle: latitude clamped to [-90, 90], longitude
  // wrapped into [-180, 180). Non-finite values change nothing.
  void setCentre(const GeoPoint& centre);
  const GeoPoint& centre() const { return centre_; }
  // Degrees per pixel, clamped to [kFinestScale, kCoarsestScale]; a value that is
  // not a positive finite number changes nothing.
  void setScale(double degreesPerPixel);
  double scale() const { return scale_; }

  // The position under a pixel (fractional pixels allowed); the longitude is not
  // wrapped, so that positions stay continuous across the date line.
  GeoPoint toGeo(double x, double y) const;
  // The pixel of a position, the longitude taken on the copy of the earth nearest to
  // the view's centre.
  std::pair<double, double> toPixel(const GeoPoint& p) const;
  // The longitude `lon` moved by whole turns to lie within 180 degrees of the centre.
  double nearestLongitude(double lon) const;

  // Moves the view by a pixel offset: the ground under pixel (x, y) comes to lie
  // under (x + dx, y + dy).
  void panPixels(double dx, double dy);
  // Multiplies the scale by `factor` (> 1 zooms out), keeping the ground under the
  // pixel (x, y) where it is (as far as the scale's limits allow).
  void zoomAbout(double x, double y, double factor);
  // Shows the whole earth.
  void showWorld();

  // The western, eastern, southern and northern edges of the view (degrees; west and
  // east not wrapped).
  double west() const;
  double east() const;
  double south() const;
  double north() const;

  // Host camera range (metres) for this scale and a vertical field of view in
  // degrees, and the scale for a range; both need a height of at least one pixel.
  double rangeForScale(double fovDeg) const;
  double scaleForRange(double range, double fovDeg) const;

private:
  int width_ = 1;
  int height_ = 1;
  GeoPoint centre_;
  double scale_ = 0.25;
};

// A longitude wrapped into [-180, 180).
double wrapLongitude(double lon);
}

#endif
