/*
 * Decides whether a number may stand in a zone and words the reason when it may not.
 * zoneValueProblem asks isZoneValue first, so the verdict and its message rest on the same limits.
 * zoneSaveProblem applies them to a whole zone, the origin first where it counts and then the
 * radius or the corners, and stops at the first problem.
 */
#include "geofilter/ZoneValues.h"

#include <cmath>

#include "core/NumberText.h"
#include "geofilter/GeoFilterClasses.h"

namespace UTILS
{
namespace
{
const double HALF_PI = 1.5707963267948966;
const double TWO_PI = 6.283185307179586;
// In radians. The rounding error of an angle near pi/2 is around 2e-16, well within this.
const double ANGLE_SLACK = 1e-12;
}

bool isZoneValue(double value, ZoneValue kind)
{
  // Comes before the ranges because an infinite radius would pass value > 0, and an altitude has
  // no range test to stop NaN.
  if (!std::isfinite(value))
    return false;
  switch (kind)
  {
  case ZoneValue::LATITUDE: return std::fabs(value) <= HALF_PI + ANGLE_SLACK;
  case ZoneValue::LONGITUDE: return std::fabs(value) <= TWO_PI + ANGLE_SLACK;
  case ZoneValue::RADIUS: return value > 0.0;
  case ZoneValue::ALTITUDE: break;
  }
  return true;
}

std::string zoneValueProblem(double value, ZoneValue kind, bool degrees)
{
  // The flag for degrees changes the wording alone: the value is compared in radians either way,
  // so a caller that read degrees must convert first.
  if (isZoneValue(value, kind))
    return std::string();
  if (!std::isfinite(value))
    return "is not a finite number";
  switch (kind)
  {
  case ZoneValue::LATITUDE:
    return degrees ? "is not between -90 and 90 degrees" : "is not between -pi/2 and pi/2 (radians)";
  case ZoneValue::LONGITUDE:
    return degrees ? "is not between -360 and 360 degrees" : "is not between -2 pi and 2 pi (radians)";
  case ZoneValue::RADIUS: return "is not above 0";
  case ZoneValue::ALTITUDE: break;
  }
  return "is not a finite number";
}

const char* zoneValueName(ZoneValue kind)
{
  switch (kind)
  {
  case ZoneValue::LATITUDE: return "Latitude";
  case ZoneValue::LONGITUDE: return "Longitude";
  case ZoneValue::ALTITUDE: return "Altitude";
  case ZoneValue::RADIUS: return "Radius";
  }
  return "Value";
}

namespace
{
// "latitude 2 is not between -pi/2 and pi/2 (radians)", or empty.
std::string valueProblem(double value, ZoneValue kind)
{
  const std::string problem = zoneValueProblem(value, kind);
  if (problem.empty())
    return problem;
  std::string name = zoneValueName(kind);
  // Lower-cases by ASCII offset, so every name from zoneValueName has to begin with a capital A to
  // Z.
  name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name + " " + korvCore::realText(value) + " " + problem;
}

// The first problem of the corners, each latitude, longitude and (withAltitude) altitude.
std::string cornersProblem(const std::vector<korvCore::Vec3>& corners, bool withAltitude)
{
  for (std::size_t i = 0; i < corners.size(); ++i)
  {
    std::string problem = valueProblem(corners[i].lat(), ZoneValue::LATITUDE);
    if (problem.empty())
      problem = valueProblem(corners[i].lon(), ZoneValue::LONGITUDE);
    if (problem.empty() && withAltitude)
      problem = valueProblem(corners[i].alt(), ZoneValue::ALTITUDE);
    // Corners are counted from 1 in messages, so index 2 reads "corner 3".
    if (!problem.empty())
      return "corner " + std::to_string(i + 1) + ": " + problem;
  }
  return std::string();
}
}

std::string zoneSaveProblem(const GeoFilter& zone, bool withOrigin)
{
  const auto* circle = dynamic_cast<const GeoFilterCircle*>(&zone);
  const auto* polygon = dynamic_cast<const GeoFilter2DPolygon*>(&zone);
  const auto* volume = dynamic_cast<const GeoFilter3DVolume*>(&zone);
  // A circle's origin is its centre; a polygon's or volume's is saved only where asked
  // (the keyword text gives its corners alone).
  if (circle != nullptr || withOrigin)
  {
    const auto* adapter = dynamic_cast<const GeoFilterAdapter*>(&zone);
    // Asked before the numbers, so that an origin never set is reported as such. A zone that is
    // not a GeoFilterAdapter cannot be asked and goes straight to the number checks.
    if (adapter != nullptr && !adapter->hasOrigin())
      return circle != nullptr ? "centre is not set" : "origin is not set";
    std::string problem = valueProblem(zone.getRefLat(), ZoneValue::LATITUDE);
    if (problem.empty())
      problem = valueProblem(zone.getRefLon(), ZoneValue::LONGITUDE);
    if (problem.empty() && volume != nullptr)
      problem = valueProblem(zone.getRefAlt(), ZoneValue::ALTITUDE);
    if (!problem.empty())
      return problem;
  }
  if (circle != nullptr)
    return valueProblem(circle->getRadius(), ZoneValue::RADIUS);
  if (polygon != nullptr)
    return cornersProblem(polygon->getVertices(), false);
  if (volume != nullptr)
    return cornersProblem(volume->getVertices(), true);
  return std::string();
}
}
