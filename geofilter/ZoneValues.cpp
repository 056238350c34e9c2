#include "geofilter/ZoneValues.h"

#include <cmath>

namespace UTILS
{
namespace
{
const double HALF_PI = 1.5707963267948966;
const double TWO_PI = 6.283185307179586;
const double ANGLE_SLACK = 1e-12;
}

bool isZoneValue(double value, ZoneValue kind)
{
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
}
