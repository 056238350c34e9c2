/*
 * Translates between the host's coordinate records and the core geodesy types. Both system
 * mappings are tables indexed by the numeric enum value. makeCoordConvert chooses or builds a
 * converter for a frame, and convertToRefFrame uses such a converter to write a geodetic state as
 * a platform point. The caller carries the converter from one to the other: nothing is kept
 * between calls, and convertToRefFrame does not check that the converter fits the frame.
 */
#include "utils/PUCoordConvert.h"

namespace PUCoordConvert
{
namespace
{
using PIData::PI_INVALID_DOUBLE;

// A point with only one or two marker components counts as valid, and its components are then used
// as they are.
bool isInvalid(const PIData::PIPoint& p)
{
  return p.x == PI_INVALID_DOUBLE && p.y == PI_INVALID_DOUBLE && p.z == PI_INVALID_DOUBLE;
}

PIData::PIPoint toPoint(const korvCore::Vec3& v) { return PIData::PIPoint{v[0], v[1], v[2]}; }

bool sameOrigin(const korvCore::CoordinateConverter& converter, const PIData::PIPoint& origin)
{
  // State 0 counts as a mismatch whatever referenceOrigin() holds, so the caller goes on to build
  // a new converter.
  if (converter.referenceOriginState() == 0)
    return false;
  const korvCore::Vec3& o = converter.referenceOrigin();
  return o[0] == origin.x && o[1] == origin.y && o[2] == origin.z;
}
}

korvCore::CoordinateSystem convertKorvCore(PIData::PICoordSystem_t system)
{
  // The position in the table is the host's number, so the order must follow the host enum: index
  // 4 gives ECEF, index 9 gives ECI.
  static const korvCore::CoordinateSystem table[] = {
      korvCore::COORD_SYS_NED,  korvCore::COORD_SYS_NWU,   korvCore::COORD_SYS_ENU, korvCore::COORD_SYS_LLA,
      korvCore::COORD_SYS_ECEF, korvCore::COORD_SYS_XEAST, korvCore::COORD_SYS_LLA, korvCore::COORD_SYS_LLA,
      korvCore::COORD_SYS_GTP,  korvCore::COORD_SYS_ECI};
  const int value = static_cast<int>(system);
  return value >= 0 && value <= 9 ? table[value] : korvCore::COORD_SYS_LLA;
}

PIData::PICoordSystem_t convertPICoordSystem(korvCore::CoordinateSystem system)
{
  // Indexed by the core number. The two tables are not full inverses: host systems 6 and 7 become
  // core LLA and come back as PI_COORDSYS_LLA.
  static const PIData::PICoordSystem_t table[] = {
      PIData::PI_COORDSYS_LLA,  PIData::PI_COORDSYS_NED,  PIData::PI_COORDSYS_NWU,
      PIData::PI_COORDSYS_ENU,  PIData::PI_COORDSYS_LLA,  PIData::PI_COORDSYS_ECEF,
      PIData::PI_COORDSYS_ECI,  PIData::PI_COORDSYS_XEAST, PIData::PI_COORDSYS_GTP,
      PIData::PI_COORDSYS_LLA};
  const int value = static_cast<int>(system);
  return value >= 0 && value <= 9 ? table[value] : PIData::PI_COORDSYS_LLA;
}

korvCore::CoordinateConverter makeCoordConvert(const PIData::PICoordReferenceFrame& frame,
                                               const korvCore::CoordinateConverter* current)
{
  const bool originInvalid = isInvalid(frame.originLla);
  if (current != nullptr)
  {
    const int system = frame.coordSystem;
    if (system == PIData::PI_COORDSYS_LLA || system == PIData::PI_COORDSYS_ECEF || system == PIData::PI_COORDSYS_ECI)
      return *current;
    if (originInvalid)
      return *current;
    if (sameOrigin(*current, frame.originLla))
    {
      // Only GTP depends on the tangent-plane values, so for the other local systems an equal
      // origin is enough.
      if (system != PIData::PI_COORDSYS_GTP)
        return *current;
      if (current->tangentPlaneOffsetX() == frame.tpXOffset && current->tangentPlaneOffsetY() == frame.tpYOffset &&
          current->tangentPlaneRotation() == frame.tpAngle)
        return *current;
    }
  }
  korvCore::CoordinateConverter converter;
  if (originInvalid)
    converter.setReferenceOrigin(0.0, 0.0, 0.0);
  else
    converter.setReferenceOrigin(frame.originLla.x, frame.originLla.y, frame.originLla.z);
  // The three values go in together or not at all; a marker let through would be taken for a real
  // offset or angle.
  if (frame.tpXOffset != PI_INVALID_DOUBLE && frame.tpYOffset != PI_INVALID_DOUBLE && frame.tpAngle != PI_INVALID_DOUBLE)
    converter.setTangentPlaneOffsets(frame.tpXOffset, frame.tpYOffset, frame.tpAngle);
  return converter;
}

void convertToRefFrame(double time, const korvCore::Coordinate& geodetic, const PIData::PICoordReferenceFrame& frame,
                       PIData::PIPlatformPoint* point, const korvCore::CoordinateConverter* converter)
{
  if (point == nullptr)
    return;
  korvCore::Coordinate state = geodetic;
  if (frame.coordSystem != PIData::PI_COORDSYS_LLA)
  {
    // The copy is relabelled as LLA, not converted: its numbers stay the same.
    korvCore::Coordinate lla = geodetic;
    lla.setCoordinateSystem(korvCore::COORD_SYS_LLA);
    // ECEF and ECI need no origin: a plain converter serves them when none is given.
    const korvCore::CoordinateConverter plain;
    const korvCore::CoordinateConverter& active = converter != nullptr ? *converter : plain;
    // Returning before the first write leaves the whole point as it was, its time and frame
    // included.
    if (active.convert(lla, state, convertKorvCore(static_cast<PIData::PICoordSystem_t>(frame.coordSystem))) != 0)
      return;
  }

  if (!isInvalid(frame.originLla))
    point->frame = frame;
  else
  {
    point->frame.coordSystem = frame.coordSystem;
    if (converter != nullptr)
    {
      // When the converter has no origin either, the point keeps the origin it already had.
      if (converter->referenceOriginState() != 0)
        point->frame.originLla = toPoint(converter->referenceOrigin());
      point->frame.tpXOffset = converter->tangentPlaneOffsetX();
      point->frame.tpYOffset = converter->tangentPlaneOffsetY();
      point->frame.tpAngle = converter->tangentPlaneRotation();
    }
  }
  point->time = time;
  point->position = toPoint(state.position());
  // Presence is asked of the input state, while the values come from the converted one.
  point->orientation = geodetic.hasOrientation() ? toPoint(state.orientation()) : PIData::PI_INVALID_POINT;
  point->velocity = geodetic.hasVelocity() ? toPoint(state.velocity()) : PIData::PI_INVALID_POINT;
  point->extraPoint = PIData::PI_INVALID_POINT;
}
}
