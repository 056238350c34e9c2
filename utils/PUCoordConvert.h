#ifndef KORV_UTILS_PUCOORDCONVERT_H
#define KORV_UTILS_PUCOORDCONVERT_H

// The host's coordinate vocabulary (systems numbered 0 to 9, reference frames,
// platform points) meets the core geodesy library: system numbers both ways, a
// converter set up for a host reference frame, and a geodetic state written as a
// host platform point in a reference frame. Only the host's record definitions
// are used, never a host call.
//
// Positions of frames and converters: latitude and longitude radians, altitude
// metres. -999999999.0 (PIData::PI_INVALID_DOUBLE) marks a value not given; an
// origin is invalid when all three of its components are.

#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "framework/data/PIDataRecords.h"

namespace PUCoordConvert
{
// Host system to core system: NED, NWU, ENU, LLA, ECEF, X-East, GTP and ECI map
// to their counterparts; 6, 7 and anything above 9 give LLA.
korvCore::CoordinateSystem convertKorvCore(PIData::PICoordSystem_t system);

// Core system to host system; none (0), 9 and anything above 9 give LLA.
PIData::PICoordSystem_t convertPICoordSystem(korvCore::CoordinateSystem system);

// A converter for the frame: a copy of `current` when it already serves it (the
// frame is LLA, ECEF or ECI, its origin is invalid, or the converter's origin -
// and for GTP its tangent-plane offsets and angle - equal the frame's exactly);
// otherwise a new one at the frame's origin ((0, 0, 0) when the origin is
// invalid) with the frame's tangent-plane offsets unless one of them is invalid.
korvCore::CoordinateConverter makeCoordConvert(const PIData::PICoordReferenceFrame& frame,
                                               const korvCore::CoordinateConverter* current);

// Writes the geodetic state (always read as LLA) into the point, converted into
// the frame's system with `converter` (set up for the frame, as makeCoordConvert
// makes it): time, position, orientation and velocity (-999999999.0 when the
// state has none), the extra point invalid, and the frame - the given one when
// its origin is valid, else its system with the converter's origin and
// tangent-plane offsets. A null point is ignored; without a converter (or when
// the conversion fails) the point keeps its position, orientation and velocity.
void convertToRefFrame(double time, const korvCore::Coordinate& geodetic, const PIData::PICoordReferenceFrame& frame,
                       PIData::PIPlatformPoint* point, const korvCore::CoordinateConverter* converter);
}

#endif
