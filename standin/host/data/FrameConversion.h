#ifndef KORV_STANDIN_HOST_DATA_FRAMECONVERSION_H
#define KORV_STANDIN_HOST_DATA_FRAMECONVERSION_H

// How the stand-in host answers a platform's point in another coordinate frame
// than the one it was given in, with korvCore's CoordinateConverter.
//
// Conventions at this boundary (those of korvCore::CoordinateConverter):
// - positions: metres for ECEF, ECI and the tangent planes; LLA is latitude,
//   longitude (radians) and altitude (metres) against the frame's vertical datum;
// - velocities: metres per second; those of LLA points are east, north, up;
// - orientations: yaw, pitch, roll (radians) relative to the ECEF axes for ECEF,
//   to the ECI axes for ECI, to local north-east-down axes otherwise;
// - ECI: the frame's axes coincide with ECEF's at the scenario time
//   `referenceTimeEci` (seconds) and the earth turns at EARTH_ROTATION_RATE, so a
//   point at scenario time t is `t - referenceTimeEci` seconds into the rotation;
// - the origin (`originLla`, radians and metres) places NED, NWU, ENU (flat earth),
//   X-East and the generic tangent plane; its altitude is against the frame's
//   vertical datum; `tpXOffset`, `tpYOffset` (metres) and `tpAngle` (radians) shift
//   and turn the generic tangent plane;
// - vertical datum: ECEF and ECI have none. Between WGS-84 and a user datum
//   (`userVertOffsetValue` metres above the ellipsoid) altitudes are moved with
//   korvCore's convertVerticalDatum; mean sea level needs a geoid model, which
//   the host has not, so no conversion moves to or from it (a frame on mean sea
//   level converts only to frames on mean sea level);
// - magnetic variance only changes how headings are shown: it is not applied.
//
// Refused, with the reason: coordinate systems the converter does not know, a
// local frame without a known origin (or with a latitude outside [-pi/2, pi/2]),
// a flat-earth origin at a pole, non-finite frame values, unknown datum codes, a
// datum change to or from mean sea level, a point without a known position or
// with a partly known orientation or velocity, and a geodetic answer for a
// position inside the ellipsoid's evolute (within about 43 km of the earth's
// centre), where latitude and altitude are not unique.

#include <string>

#include "core/Coordinate.h"
#include "framework/data/PIDataRecords.h"

namespace korvStandin
{
// korvCore's system for a PIData::PICoordSystem_t; COORD_SYS_NONE when it names none.
korvCore::CoordinateSystem coordinateSystemOf(int piSystem);

// The state `in` (its position, and its orientation, velocity and acceleration when
// it has them), given in frame `from` at scenario time `time` (seconds), in frame
// `to`, into `out`. The system and ECI time of `in` are taken from `from` and
// `time`. False, with the reason in `why` and `out` untouched, when it cannot be
// converted.
bool convertBetweenFrames(const korvCore::Coordinate& in, const PIData::PICoordReferenceFrame& from,
                          const PIData::PICoordReferenceFrame& to, double time, korvCore::Coordinate& out,
                          std::string& why);

// `point` (in its own frame) in frame `to`, into `out`: position, orientation and
// velocity converted, components the point lacks (PI_INVALID_DOUBLE) left unknown,
// time and extra point kept, `to` as its frame. False, with the reason in `why` and
// `out` untouched, when it cannot be converted.
bool convertPoint(const PIData::PIPlatformPoint& point, const PIData::PICoordReferenceFrame& to,
                  PIData::PIPlatformPoint& out, std::string& why);

// `point` as it is when sameFrame(point.frame, to), else convertPoint.
bool pointInFrame(const PIData::PIPlatformPoint& point, const PIData::PICoordReferenceFrame& to,
                  PIData::PIPlatformPoint& out, std::string& why);
}

#endif
