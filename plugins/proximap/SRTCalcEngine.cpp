/*
 * Works out how a platform moves and lies relative to a reference, and collects the platforms
 * inside a ground range. calculate fills its result in stages, so a missing platform or reference
 * leaves the later fields at 0. Both public calculations share one converter, whose reference
 * origin starts at zero latitude and longitude and moves with each geofence call.
 */
#include "plugins/proximap/SRTCalcEngine.h"

#include <cmath>
#include <vector>

#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "plugins/proximap/SRTPoint.h"

namespace
{
// Copies the position unchecked, unlike the velocity below. geofence tests srtHasPosition first;
// whoever calls calculate must pass points that have a position.
korvCore::Vec3 positionOf(const PIData::PIPlatformPoint& p)
{
  return korvCore::Vec3(p.position.x, p.position.y, p.position.z);
}

korvCore::Vec3 velocityOf(const PIData::PIPlatformPoint& p)
{
  return korvCore::Vec3(srtKnownOrZero(p.velocity.x), srtKnownOrZero(p.velocity.y), srtKnownOrZero(p.velocity.z));
}
}

SRTCalcEngine::SRTCalcEngine() : converter_(std::make_unique<korvCore::CoordinateConverter>())
{
  converter_->setReferenceOrigin(0.0, 0.0, 0.0);
}

SRTCalcEngine::~SRTCalcEngine() = default;

// Course comes from the flight path angles, but speed is the full three-dimensional length, so
// climb counts: 3 east, 4 north and 12 up give 13 m/s, not the 5 m/s over ground.
void SRTCalcEngine::convertToCS_(const double velocity[3], double& course, double& speed) const
{
  const korvCore::Vec3 v(velocity[0], velocity[1], velocity[2]);
  korvCore::Vec3 angles;
  korvCore::calculateFlightPathAngles(v, angles);
  course = angles[0];
  speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

SRTCalcResult SRTCalcEngine::calculate(const PIData::PIPlatformPoint* platform,
                                       const PIData::PIPlatformPoint* reference) const
{
  SRTCalcResult result;
  // Course, speed and altitude need the platform alone, so they are set before the reference is
  // looked at.
  if (platform == nullptr)
    return result;
  const korvCore::Vec3 velocity = velocityOf(*platform);
  const double v[3] = {velocity[0], velocity[1], velocity[2]};
  convertToCS_(v, result.course, result.speed);
  result.altitude = platform->position.z;
  if (reference == nullptr)
    return result;

  const korvCore::Vec3 from = positionOf(*reference);
  const korvCore::Vec3 to = positionOf(*platform);
  const double closing = korvCore::calculateClosingVelocity(from, to, korvCore::WGS_84, converter_.get(),
                                                            velocityOf(*reference), velocity);
  korvCore::calculateAbsAzEl(from, to, &result.bearingFromSource, &result.elevationFromSource, nullptr,
                             korvCore::WGS_84, converter_.get());
  korvCore::calculateAbsAzEl(to, from, &result.bearingToSource, nullptr, nullptr, korvCore::WGS_84,
                             converter_.get());
  result.groundDistance = korvCore::calculateGroundDist(from, to, korvCore::WGS_84, converter_.get());
  // The sign of the closing speed picks the state: 3 m/s gives 1, -3 m/s gives 2, and 0.000005 m/s
  // lies under the threshold and gives 0.
  if (std::fabs(closing) < CLOSING_THRESHOLD)
    result.closingState = 0;
  else
    result.closingState = closing < 0.0 ? 2 : 1;
  return result;
}

std::set<std::uint64_t> SRTCalcEngine::geofence(double latitude, double longitude, double range)
{
  // The origin stays at this centre after the return, and calculate uses the same converter.
  converter_->setReferenceOrigin(latitude, longitude, 0.0);
  std::set<std::uint64_t> fenced;
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  const korvCore::Vec3 centre(latitude, longitude, 0.0);
  const PIData::PICoordReferenceFrame frame = srtPointFrame(false);
  for (const unsigned long id : platforms)
  {
    PIData::PIPlatformPoint point;
    // A nonzero answer means the host gave no point, so the position test runs only on a point
    // that was filled in.
    if (PIData::getDataPoint(id, -1.0, &point, PIData::PI_RETRIEVE_CURRENT, frame) || !srtHasPosition(point))
      continue;
    const double distance = korvCore::calculateGroundDist(centre, positionOf(point), korvCore::WGS_84, converter_.get());
    // NaN compares false: such a distance stays outside.
    if (distance <= range)
      fenced.insert(id);
  }
  return fenced;
}
