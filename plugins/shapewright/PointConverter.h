#ifndef KORV_PLUGINS_SHAPEWRIGHT_POINTCONVERTER_H
#define KORV_PLUGINS_SHAPEWRIGHT_POINTCONVERTER_H

// Positions of shapes attached to a platform: geodetic positions (latitude and
// longitude in radians, altitude in metres) to flat-earth east, north and up offsets
// (metres) about a reference point, the platform's position, and back. And the
// position at which new shapes start.

#include "core/Vec3.h"

namespace korvCore
{
class CoordinateConverter;
}

namespace OverlayEditor
{
class PointConverter
{
public:
  // Reference (0, 0, 0), platform 0.
  PointConverter();
  virtual ~PointConverter();
  PointConverter(const PointConverter&) = delete;
  PointConverter& operator=(const PointConverter&) = delete;

  // A conversion that yields nothing writes (0, 0, 0).
  void convertLlaToXyz(const korvCore::Vec3& lla, korvCore::Vec3& xyz) const;
  void convertXyzToLla(const korvCore::Vec3& xyz, korvCore::Vec3& lla) const;
  void getReferenceLla(korvCore::Vec3& lla) const;
  void setReferenceLla(const korvCore::Vec3& lla, unsigned long platformId);
  unsigned long refPlatformId() const { return platformId_; }

private:
  unsigned long platformId_ = 0;
  korvCore::CoordinateConverter* converter_;
};

namespace Utils
{
// The eye's latitude and longitude at altitude 0; (0, 0, 0) when the host gives no
// eye position.
void getDefaultLla(korvCore::Vec3& lla);
}
}

#endif
