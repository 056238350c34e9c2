/*
 * Computes one geometric quantity between two scenario entities, such as a distance, an angle, a
 * closing velocity or a horizon test. calculateRange() turns a one-bit mask into a number, has
 * stateOf() fetch both entities' current state, and switches on the number to the matching
 * korvCore or GeographicLib call. It returns false when the mask, an entity, the earth model or a
 * missing velocity or orientation rules the calculation out. makeRangeCalculator() wraps it as the
 * callback that CommonCoreFamily stores.
 */
#include "standin/host/common_core/RangeCalculations.h"

#include <cmath>
#include <string>

#include <GeographicLib/Geodesic.hpp>

#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
#include "core/NumericalSearch.h"
#include "framework/data/PIDataRecords.h"
#include "standin/host/data/PointRetrieval.h"
#include "standin/host/data/Scenario.h"

namespace korvStandin
{
namespace
{
using korvCore::Vec3;

// The current state of an entity (its platform's), in latitude, longitude (radians)
// and altitude (metres) above WGS-84.
struct State
{
  Vec3 lla;
  Vec3 velocity;  // east, north, up (m/s)
  // While this is false, velocity holds no usable value; hasOrientation guards orientation in the
  // same way.
  bool hasVelocity = false;
  Vec3 orientation;  // yaw, pitch, roll (rad)
  bool hasOrientation = false;
};

// NaN, infinity and the PI_INVALID_DOUBLE marker all count as missing, and one missing coordinate
// makes a whole point unknown.
bool known(double v) { return std::isfinite(v) && v != PIData::PI_INVALID_DOUBLE; }
bool known(const PIData::PIPoint& p) { return known(p.x) && known(p.y) && known(p.z); }

bool stateOf(const Scenario& scenario, unsigned long id, State& out)
{
  // Follows hostId() upwards until it meets a platform or an id the scenario does not know, which
  // gives false. The chain of hosts must not loop.
  const Entity* e = scenario.entity(id);
  // Beams, gates and the others stand where their platform stands.
  while (e != nullptr && e->kind() != EntityKind::Platform)
    e = scenario.entity(e->hostId());
  if (e == nullptr)
    return false;
  PIData::PICoordReferenceFrame lla;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  lla.verticalDatum = PIData::PI_VERTDATUM_WGS84;
  PIData::PIPlatformPoint point;
  std::string why;
  // The point is examined only if the retrieval found one. A latitude beyond pi/2 either way is
  // treated as no position.
  if (retrievePointInFrame(e->as<PlatformData>()->points, PIData::PI_RETRIEVE_CURRENT, scenario.now(),
                           scenario.now(), e->attributes().interpolate, &lla, point, why) != FrameAnswer::Found ||
      !known(point.position) || std::fabs(point.position.x) > M_PI / 2.0)
    return false;
  out.lla = Vec3(point.position.x, point.position.y, point.position.z);
  // Velocity and orientation are optional: without them the state is still valid, and each
  // calculation checks for what it needs.
  out.hasVelocity = known(point.velocity);
  if (out.hasVelocity)
    out.velocity = Vec3(point.velocity.x, point.velocity.y, point.velocity.z);
  out.hasOrientation = known(point.orientation);
  if (out.hasOrientation)
    out.orientation = Vec3(point.orientation.x, point.orientation.y, point.orientation.z);
  return true;
}

// The calculations by their number n (mask bit n-1).
enum Calculation : int
{
  // The runs 7-9, 10-12, 13-15, 16-18 and 37-38 must stay consecutive and in this order, because
  // calculateRange() subtracts the first of each run to get an array index.
  GROUND = 1,
  SLANT = 2,
  ALTITUDE = 3,
  DOWN_RANGE = 7,
  CROSS_RANGE = 8,
  DOWN_VALUE = 9,
  AZIMUTH_TRUE = 10,
  ELEVATION_TRUE = 11,
  COMPOSITE_TRUE = 12,
  AZIMUTH_ORI = 13,
  ELEVATION_ORI = 14,
  COMPOSITE_ORI = 15,
  AZIMUTH_VEL = 16,
  ELEVATION_VEL = 17,
  COMPOSITE_VEL = 18,
  ABOVE_RADIO_HORIZON = 21,
  ABOVE_OPTICAL_HORIZON = 22,
  CLOSING_VELOCITY = 23,
  VELOCITY_DELTA = 24,
  GEODESIC_DOWN_RANGE = 34,
  GEODESIC_CROSS_RANGE = 35,
  ASPECT_ANGLE = 36,
  VEL_DOWN_RANGE = 37,
  VEL_CROSS_RANGE = 38,
  VEL_GEODESIC_DOWN_RANGE = 39,
  VEL_GEODESIC_CROSS_RANGE = 40
};

// The models korvCore computes ground distances, altitudes, relative angles and
// velocities in: not the perfect sphere.
bool notOnSphere(korvCore::EarthModelCalculations model) { return model != korvCore::PERFECT_SPHERE; }

// Heading (rad) of a velocity.
double headingOf(const Vec3& velocity)
{
  Vec3 angles;
  korvCore::calculateFlightPathAngles(velocity, angles);
  return angles[0];
}

// Down range, cross range and down value along `yaw`; `which` 0, 1 or 2.
double straightComponent(const State& a, const State& b, double yaw, korvCore::EarthModelCalculations model,
                         const korvCore::CoordinateConverter& cc, int which)
{
  double values[3] = {0.0, 0.0, 0.0};
  // All three values are computed together and `which` selects one; any other index would read
  // outside the array.
  korvCore::calculateDRCRDownValue(a.lla, yaw, b.lla, model, &cc, &values[0], &values[1], &values[2]);
  return values[which];
}

bool geodesicComponent(const State& a, const State& b, double yaw, bool down, double& value)
{
  double downRange = 0.0;
  double crossRange = 0.0;
  // This is an iterative search that may fail to converge; value is then left as it was.
  if (korvCore::calculateGeodesicDRCR(a.lla, yaw, b.lla, &downRange, &crossRange, 1e-3, 1e-3) !=
      korvCore::SEARCH_CONVERGED)
    return false;
  value = down ? downRange : crossRange;
  return true;
}

bool aboveHorizon(const State& a, const State& b, korvCore::HorizonCalculations type)
{
  const double slant = korvCore::calculateSlant(a.lla, b.lla, korvCore::WGS_84, nullptr);
  // The two count as in sight when the slant range is no longer than both horizon distances
  // together: reaches of 40 and 60 km allow up to 100 km. WGS-84 is used whatever earth model the
  // caller asked for.
  const double reach = korvCore::calculateHorizonDist(a.lla, type, OPTICAL_HORIZON_FACTOR, RADIO_HORIZON_FACTOR) +
                       korvCore::calculateHorizonDist(b.lla, type, OPTICAL_HORIZON_FACTOR, RADIO_HORIZON_FACTOR);
  return slant <= reach;
}
}

bool calculateRange(const Scenario& scenario, unsigned long begin, unsigned long end, unsigned long calculation,
                    int earthModel, double& value)
{
  // One bit only.
  if (calculation == 0 || (calculation & (calculation - 1)) != 0 || earthModel < 0 || earthModel > 3)
    return false;
  // Finds the position of the single set bit: mask 64 shifted right by 6 gives 1, so number is 7,
  // DOWN_RANGE. The check above ensures the loop ends; a mask such as 6 is refused there, since 6
  // & 5 is 4.
  int number = 1;
  while ((calculation >> (number - 1)) != 1)
    ++number;
  State a;
  State b;
  if (!stateOf(scenario, begin, a) || !stateOf(scenario, end, b))
    return false;
  const auto model = static_cast<korvCore::EarthModelCalculations>(earthModel);
  // Flat earth about the scenario's origin.
  korvCore::CoordinateConverter cc;
  const GeoOrigin& origin = scenario.origin();
  cc.setReferenceOrigin(origin.latitude, origin.longitude, origin.altitude);

  double angles[3] = {0.0, 0.0, 0.0};
  switch (number)
  {
  case GROUND:
    if (!notOnSphere(model))
      return false;
    if (model == korvCore::WGS_84)
    {
      // The geodesic on the ellipsoid, to GeographicLib's accuracy (korvCore's closed
      // form drifts by millimetres over a hundred kilometres).
      double distance = 0.0;
      // GeographicLib takes degrees while the states hold radians, hence the conversions; the
      // distance comes back in metres.
      GeographicLib::Geodesic::WGS84().Inverse(a.lla.lat() * 180.0 / M_PI, a.lla.lon() * 180.0 / M_PI,
                                               b.lla.lat() * 180.0 / M_PI, b.lla.lon() * 180.0 / M_PI, distance);
      value = distance;
      return true;
    }
    value = korvCore::calculateGroundDist(a.lla, b.lla, model, &cc);
    return true;
  case SLANT: value = korvCore::calculateSlant(a.lla, b.lla, model, &cc); return true;
  case ALTITUDE:
    if (!notOnSphere(model))
      return false;
    value = korvCore::calculateAltitude(a.lla, b.lla, model, &cc);
    return true;
  case DOWN_RANGE:
  case CROSS_RANGE:
  case DOWN_VALUE:
    if (!a.hasOrientation)
      return false;
    // The difference is 0, 1 or 2 for down range, cross range and down value.
    value = straightComponent(a, b, a.orientation[0], model, cc, number - DOWN_RANGE);
    return true;
  case AZIMUTH_TRUE:
  case ELEVATION_TRUE:
  case COMPOSITE_TRUE:
    korvCore::calculateAbsAzEl(a.lla, b.lla, &angles[0], &angles[1], &angles[2], model, &cc);
    // The same indexing by difference: ELEVATION_TRUE (11) minus AZIMUTH_TRUE (10) picks
    // angles[1].
    value = angles[number - AZIMUTH_TRUE];
    return true;
  case AZIMUTH_ORI:
  case ELEVATION_ORI:
  case COMPOSITE_ORI:
    if (!a.hasOrientation || !notOnSphere(model))
      return false;
    korvCore::calculateRelAzEl(a.lla, a.orientation, b.lla, &angles[0], &angles[1], &angles[2], model, &cc);
    value = angles[number - AZIMUTH_ORI];
    return true;
  case AZIMUTH_VEL:
  case ELEVATION_VEL:
  case COMPOSITE_VEL:
  {
    if (!a.hasVelocity || !notOnSphere(model))
      return false;
    Vec3 flight;
    // The direction of flight takes the place of the orientation, so these angles are relative to
    // where the begin entity is moving, not where it points.
    korvCore::calculateFlightPathAngles(a.velocity, flight);
    korvCore::calculateRelAzEl(a.lla, flight, b.lla, &angles[0], &angles[1], &angles[2], model, &cc);
    value = angles[number - AZIMUTH_VEL];
    return true;
  }
  case ABOVE_RADIO_HORIZON: value = aboveHorizon(a, b, korvCore::RADAR_HORIZON) ? 1.0 : 0.0; return true;
  case ABOVE_OPTICAL_HORIZON: value = aboveHorizon(a, b, korvCore::OPTICAL_HORIZON) ? 1.0 : 0.0; return true;
  case CLOSING_VELOCITY:
  case VELOCITY_DELTA:
    if (!a.hasVelocity || !b.hasVelocity || !notOnSphere(model))
      return false;
    value = number == CLOSING_VELOCITY
                ? korvCore::calculateClosingVelocity(a.lla, b.lla, model, &cc, a.velocity, b.velocity)
                : korvCore::calculateVelocityDelta(a.lla, b.lla, model, &cc, a.velocity, b.velocity);
    return true;
  case GEODESIC_DOWN_RANGE:
  case GEODESIC_CROSS_RANGE:
    // Without an orientation the search is not started, and value stays untouched.
    return a.hasOrientation && geodesicComponent(a, b, a.orientation[0], number == GEODESIC_DOWN_RANGE, value);
  case ASPECT_ANGLE:
    // Aspect depends on the end entity's orientation, unlike the cases above, which use the begin
    // entity's.
    if (!b.hasOrientation)
      return false;
    value = korvCore::calculateAspectAngle(a.lla, b.lla, b.orientation);
    return true;
  case VEL_DOWN_RANGE:
  case VEL_CROSS_RANGE:
    if (!a.hasVelocity)
      return false;
    // Only indexes 0 and 1 arise here, as there is no velocity-based down value.
    value = straightComponent(a, b, headingOf(a.velocity), model, cc, number - VEL_DOWN_RANGE);
    return true;
  case VEL_GEODESIC_DOWN_RANGE:
  case VEL_GEODESIC_CROSS_RANGE:
    return a.hasVelocity &&
           geodesicComponent(a, b, headingOf(a.velocity), number == VEL_GEODESIC_DOWN_RANGE, value);
  // Numbers without a case, such as 4 to 6, are refused.
  default: return false;
  }
}

CommonCoreFamily::RangeCalculator makeRangeCalculator(const Scenario& scenario)
{
  // The scenario is captured by reference, so it must outlive the calculator. Each call reads its
  // state at that moment.
  return [&scenario](unsigned long begin, unsigned long end, unsigned long calculation, int earthModel,
                     double& value) { return calculateRange(scenario, begin, end, calculation, earthModel, value); };
}
}
