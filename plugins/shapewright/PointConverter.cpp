/*
 * Converts between geodetic positions and east-north-up offsets through one CoordinateConverter,
 * whose reference origin is the point the offsets are measured from. Both directions share the
 * convert helper and differ only in the order of the two systems.
 */
#include "plugins/shapewright/PointConverter.h"

#include "core/Coordinate.h"
#include "core/CoordinateConverter.h"
#include "framework/display/PIKorvidViews.h"

namespace OverlayEditor
{
namespace
{
// The result is built in a local, so a caller may pass one vector as both input and output.
korvCore::Vec3 convert(const korvCore::CoordinateConverter& converter, const korvCore::Vec3& in,
                       korvCore::CoordinateSystem from, korvCore::CoordinateSystem to)
{
  // The converter's status is not looked at: a result it does not write stays zero.
  korvCore::Coordinate out;
  converter.convert(korvCore::Coordinate(from, in), out, to);
  return out.position();
}
}

PointConverter::PointConverter() : converter_(new korvCore::CoordinateConverter)
{
  converter_->setReferenceOrigin(korvCore::Vec3(0.0, 0.0, 0.0));
}

PointConverter::~PointConverter() { delete converter_; }

void PointConverter::convertLlaToXyz(const korvCore::Vec3& lla, korvCore::Vec3& xyz) const
{
  xyz = convert(*converter_, lla, korvCore::COORD_SYS_LLA, korvCore::COORD_SYS_ENU);
}

void PointConverter::convertXyzToLla(const korvCore::Vec3& xyz, korvCore::Vec3& lla) const
{
  lla = convert(*converter_, xyz, korvCore::COORD_SYS_ENU, korvCore::COORD_SYS_LLA);
}

void PointConverter::getReferenceLla(korvCore::Vec3& lla) const { lla = converter_->referenceOrigin(); }

void PointConverter::setReferenceLla(const korvCore::Vec3& lla, unsigned long platformId)
{
  // The id is only kept for refPlatformId. Conversions use the position alone, so a moved platform
  // needs a new call.
  platformId_ = platformId;
  converter_->setReferenceOrigin(lla);
}

namespace Utils
{
void getDefaultLla(korvCore::Vec3& lla)
{
  double lat = 0.0;
  double lon = 0.0;
  double alt = 0.0;
  // A nonzero return means that no eye position was given.
  if (PIKorvid::getEyePosition(&lat, &lon, &alt) != 0)
  {
    lla = korvCore::Vec3(0.0, 0.0, 0.0);
    return;
  }
  lla = korvCore::Vec3(lat, lon, 0.0);
}
}
}
