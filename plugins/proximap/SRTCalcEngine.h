#ifndef KORV_PLUGINS_PROXIMAP_SRTCALCENGINE_H
#define KORV_PLUGINS_PROXIMAP_SRTCALCENGINE_H

// The geodesy of the smart range tool, on the WGS-84 ellipsoid (korvCore):
// which scenario platforms lie within a ground range of a point (the range
// fence), and a platform's course, speed and altitude and how it lies relative
// to the reference platform.
//
// Units at this boundary: latitude and longitude in radians, altitudes and
// distances in metres, velocities east-north-up in metres per second (as the
// host gives LLA points), angles in radians; azimuths clockwise from true north
// in [0, 2pi). Bearings and elevation are those of the line of sight in the local
// east-north-up frame of the observer (korvCore::calculateAbsAzEl); the ground
// distance is the geodesic at altitude 0 (korvCore::calculateGroundDist).
//
// Host main thread only; an engine is not shared between threads.

#include <cstdint>
#include <memory>
#include <set>

namespace korvCore
{
class CoordinateConverter;
}

namespace PIData
{
struct PIPlatformPoint;
}

// What calculate answers; every field 0 when not computed.
struct SRTCalcResult
{
  double course = 0.0;             // heading of the velocity, radians [0, 2pi)
  double speed = 0.0;              // length of the velocity, m/s
  int closingState = 0;            // 0 neither, 1 closing, 2 opening
  double bearingFromSource = 0.0;  // azimuth from the reference to the platform
  double bearingToSource = 0.0;    // azimuth from the platform to the reference
  double elevationFromSource = 0.0;  // elevation of the platform seen from the reference
  double groundDistance = 0.0;     // metres
  double altitude = 0.0;           // metres, in the datum the point was read in
};

class SRTCalcEngine
{
public:
  // Closing speeds below this (m/s) count as neither closing nor opening.
  static constexpr double CLOSING_THRESHOLD = 1e-5;

  SRTCalcEngine();
  SRTCalcEngine(const SRTCalcEngine&) = delete;
  SRTCalcEngine& operator=(const SRTCalcEngine&) = delete;
  ~SRTCalcEngine();

  // Course, speed and altitude of `platform`, and with `reference` the relative
  // values. A null platform gives zeros; a null reference leaves the relative
  // values 0. Velocity components the host left unknown count as 0.
  SRTCalcResult calculate(const PIData::PIPlatformPoint* platform, const PIData::PIPlatformPoint* reference) const;

  // Every scenario platform whose current point the host gives and whose ground
  // distance from (latitude, longitude) is at most `range` (the bound included; a
  // distance that is not a number stays outside).
  std::set<std::uint64_t> geofence(double latitude, double longitude, double range);

private:
  void convertToCS_(const double velocity[3], double& course, double& speed) const;

  std::unique_ptr<korvCore::CoordinateConverter> converter_;
};

#endif
