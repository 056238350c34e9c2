#ifndef KORV_PLUGINS_PROXIMAP_SRTPOINT_H
#define KORV_PLUGINS_PROXIMAP_SRTPOINT_H

// How the smart range tool reads platform points from the host, and what it
// accepts of them.

#include <cmath>

#include "framework/data/PIDataRecords.h"

// The frame of every point read: latitude, longitude (radians) and altitude
// (metres) above the WGS-84 ellipsoid, or above mean sea level with `msl`; true
// north; no origin.
inline PIData::PICoordReferenceFrame srtPointFrame(bool msl)
{
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  frame.originLla = PIData::PI_INVALID_POINT;
  frame.verticalDatum = msl ? PIData::PI_VERTDATUM_MSL : PIData::PI_VERTDATUM_WGS84;
  frame.userVertOffsetValue = 0.0;
  frame.magneticVariance = PI_MAGVAR_TRUE;
  return frame;
}

// A value the host supplied: finite and not PI_INVALID_DOUBLE.
inline bool srtIsKnown(double value) { return std::isfinite(value) && value != PIData::PI_INVALID_DOUBLE; }

inline double srtKnownOrZero(double value) { return srtIsKnown(value) ? value : 0.0; }

// A point the tool can place: known latitude in [-pi/2, pi/2], longitude and altitude.
inline bool srtHasPosition(const PIData::PIPlatformPoint& point)
{
  return srtIsKnown(point.position.x) && srtIsKnown(point.position.y) && srtIsKnown(point.position.z) &&
         std::fabs(point.position.x) <= 1.5707963267948966;
}

#endif
