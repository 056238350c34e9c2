#ifndef KORV_STANDIN_HOST_COMMON_CORE_RANGECALCULATIONS_H
#define KORV_STANDIN_HOST_COMMON_CORE_RANGECALCULATIONS_H

// The stand-in's range calculations (service 436): one value between two entities
// of the scenario, from their current points (latitude, longitude, altitude above
// the WGS-84 ellipsoid; east-north-up velocities; yaw, pitch, roll), computed with
// korvCore. Beams, gates, lasers and lines of bearing stand where their platform
// stands. The ground distance on WGS-84 is GeographicLib's geodesic. Distances come in metres, angles in radians, speeds in metres per second;
// the horizon tests answer 1 (above) or 0.
//
// The calculation is one bit of the host's mask, bit n-1 for calculation n:
//   1 ground distance, 2 slant distance, 3 altitude, 7 down range, 8 cross range,
//   9 down value (down and cross range along the begin entity's yaw), 10-12 true
//   azimuth, elevation and composite angle, 13-15 the same relative to the begin
//   entity's orientation, 16-18 relative to its velocity, 21 above the radio horizon,
//   22 above the optical horizon, 23 closing velocity, 24 velocity difference,
//   34-35 geodesic down and cross range, 36 aspect angle (seen from the begin
//   entity), 37-40 down and cross range (straight and geodesic) along the begin
//   entity's velocity.
// Everything else (beam ranges, gain, power, separation velocity, magnetic azimuth,
// radar cross section, signal-to-noise ratio, RF propagation) is not available: the
// calculator answers false. So does a calculation whose earth model korvCore does
// not offer for it, one that needs a velocity or orientation the point lacks, and
// any pair of which one entity has no current point.

#include "standin/host/common_core/CommonCoreFamily.h"

namespace korvStandin
{
class Scenario;

// Effective earth-radius factors of the horizon tests: 4/3 for radio waves, 1.06
// for light (standard refraction).
constexpr double RADIO_HORIZON_FACTOR = 4.0 / 3.0;
constexpr double OPTICAL_HORIZON_FACTOR = 1.06;

// `value` for the calculation; false when it is not available.
bool calculateRange(const Scenario& scenario, unsigned long begin, unsigned long end, unsigned long calculation,
                    int earthModel, double& value);

// A calculator for CommonCoreFamily::setRangeCalculator over `scenario`, which must
// outlive it.
CommonCoreFamily::RangeCalculator makeRangeCalculator(const Scenario& scenario);
}

#endif
