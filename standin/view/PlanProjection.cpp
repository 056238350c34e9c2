/*
 * Maps between view pixels and latitude/longitude with a linear projection held as three pieces of
 * state: size, centre and scale. Panning, zooming and showing the whole earth change that state
 * through setCentre() and setScale(), so their wrapping, clamping and rejection of bad values
 * apply there too. The size has to be set before showWorld() or the range conversions, which
 * divide by it or multiply by it.
 */
#include "standin/view/PlanProjection.h"

#include <algorithm>
#include <cmath>

namespace korvStandinView
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

double halfFovTangent(double fovDeg)
{
  // NaN and angles outside (0, 180) fall back to 45 degrees, so the tangent stays positive and can
  // be divided by.
  const double fov = std::isfinite(fovDeg) && fovDeg > 0.0 && fovDeg < 180.0 ? fovDeg : 45.0;
  return std::tan(fov * kPi / 360.0);
}
}

double wrapLongitude(double lon)
{
  if (!std::isfinite(lon))
    return lon;
  double wrapped = std::fmod(lon + 180.0, 360.0);
  // fmod keeps the sign of its dividend: -190 gives -10 here, then 350, and returns 170.
  if (wrapped < 0.0)
    wrapped += 360.0;
  return wrapped - 180.0;
}

void PlanProjection::setSize(int width, int height)
{
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void PlanProjection::setCentre(const GeoPoint& centre)
{
  if (!std::isfinite(centre.lat) || !std::isfinite(centre.lon))
    return;
  centre_.lat = std::clamp(centre.lat, -90.0, 90.0);
  centre_.lon = wrapLongitude(centre.lon);
}

void PlanProjection::setScale(double degreesPerPixel)
{
  if (!std::isfinite(degreesPerPixel) || !(degreesPerPixel > 0.0))
    return;
  scale_ = std::clamp(degreesPerPixel, kFinestScale, kCoarsestScale);
}

GeoPoint PlanProjection::toGeo(double x, double y) const
{
  // Pixel centres: the middle of the view lies at (width / 2, height / 2) in edge
  // coordinates, which is (width - 1) / 2 in centre coordinates.
  const double cx = (width_ - 1) / 2.0;
  const double cy = (height_ - 1) / 2.0;
  return GeoPoint{centre_.lat - (y - cy) * scale_, centre_.lon + (x - cx) * scale_};
}

double PlanProjection::nearestLongitude(double lon) const
{
  // Wrapping the difference, not the longitude, keeps the date line seamless: with the centre at
  // 179, -179 becomes 181, two degrees east.
  return centre_.lon + wrapLongitude(lon - centre_.lon);
}

std::pair<double, double> PlanProjection::toPixel(const GeoPoint& p) const
{
  const double cx = (width_ - 1) / 2.0;
  const double cy = (height_ - 1) / 2.0;
  return {cx + (nearestLongitude(p.lon) - centre_.lon) / scale_, cy - (p.lat - centre_.lat) / scale_};
}

void PlanProjection::panPixels(double dx, double dy)
{
  if (!std::isfinite(dx) || !std::isfinite(dy))
    return;
  setCentre(GeoPoint{centre_.lat + dy * scale_, centre_.lon - dx * scale_});
}

void PlanProjection::zoomAbout(double x, double y, double factor)
{
  if (!std::isfinite(factor) || !(factor > 0.0) || !std::isfinite(x) || !std::isfinite(y))
    return;
  const GeoPoint under = toGeo(x, y);
  // setScale() may clamp, so the shift below is measured at the scale really in force; at a limit
  // it comes to zero.
  setScale(scale_ * factor);
  // Put `under` back below (x, y).
  const GeoPoint now = toGeo(x, y);
  setCentre(GeoPoint{centre_.lat + (under.lat - now.lat), centre_.lon + (under.lon - now.lon)});
}

void PlanProjection::showWorld()
{
  setCentre(GeoPoint{0.0, 0.0});
  // The larger ratio makes both spans fit: 720 x 180 pixels gives max(0.5, 1) = 1 degree per
  // pixel.
  setScale(std::max(360.0 / width_, 180.0 / height_));
}

// Edges are the outer borders of the outermost pixels, half a pixel beyond toGeo() of their
// centres; north and south may pass the poles.
double PlanProjection::west() const { return centre_.lon - width_ / 2.0 * scale_; }
double PlanProjection::east() const { return centre_.lon + width_ / 2.0 * scale_; }
double PlanProjection::south() const { return centre_.lat - height_ / 2.0 * scale_; }
double PlanProjection::north() const { return centre_.lat + height_ / 2.0 * scale_; }

double PlanProjection::rangeForScale(double fovDeg) const
{
  const double groundHeight = scale_ * height_ * kMetresPerDegree;
  return groundHeight / (2.0 * halfFovTangent(fovDeg));
}

double PlanProjection::scaleForRange(double range, double fovDeg) const
{
  const double groundHeight = 2.0 * range * halfFovTangent(fovDeg);
  // Inverse of rangeForScale() for the same field of view and height; the result is not clamped
  // here.
  return groundHeight / kMetresPerDegree / height_;
}
}
