/*
 * Wraps one host entity for the alert engine. Construction reads its name and latest geodetic
 * point; after that the stored point changes only through setLastPoint(), as registering a
 * callback does not update it. The name is requested afresh on each call until the entity is
 * marked removed, then served from the cache.
 */
#include "plugins/zonwarden/Platform.h"

#include <cmath>

#include "core/SystemTime.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataPoints.h"

namespace GeoAlerts
{
Platform::~Platform() = default;
PlatformFactory::~PlatformFactory() = default;

PIData::PICoordReferenceFrame llaFrame()
{
  PIData::PICoordReferenceFrame frame = PIData::PI_DEFAULT_REFFRAME;
  frame.coordSystem = PIData::PI_COORDSYS_LLA;
  return frame;
}

PIData::PIPlatformPoint invalidPoint(const PIData::PICoordReferenceFrame& frame)
{
  PIData::PIPlatformPoint point;
  point.position = PIData::PI_INVALID_POINT;
  point.orientation = PIData::PI_INVALID_POINT;
  point.velocity = PIData::PI_INVALID_POINT;
  point.extraPoint = PIData::PI_INVALID_POINT;
  point.time = PIData::PI_INVALID_DOUBLE;
  point.frame = frame;
  return point;
}

bool hasPosition(const PIData::PIPlatformPoint& point)
{
  for (double v : {point.position.x, point.position.y, point.position.z})
  {
    // The invalid marker is itself finite, so isfinite() alone would accept it: (0.5, 0.2,
    // -999999999.0) fails here on z.
    if (v == PIData::PI_INVALID_DOUBLE || !std::isfinite(v))
      return false;
  }
  return true;
}

PIPlatform::PIPlatform(unsigned long id)
    : id_(id), lastPoint_(invalidPoint(PIData::PI_DEFAULT_REFFRAME)), cachedName_("[deleted]")
{
  name();  // kept for the messages about the platform once the host has removed it
  const PIData::PICoordReferenceFrame lla = llaFrame();
  PIData::getDataPoint(id_, 0.0, &lastPoint_, PIData::PI_RETRIEVE_LAST, lla);
  if (lastPoint_.time == -1.0)
    return;  // a static platform: its one point
  // The last point of a moving platform may lie ahead of the clock, so this request replaces it.
  PIData::getDataPoint(id_, korvCore::getSystemTime(), &lastPoint_, PIData::PI_RETRIEVE_PREVIOUS_INCLUSIVE, lla);
}

PIPlatform::~PIPlatform()
{
  if (callbackHandle_ != nullptr)
    PIData::removeCBPreAuthorize(callbackHandle_);
}

std::string PIPlatform::name() const
{
  if (removedByHost())
    return cachedName_;
  PIData::PIPlatformHeader header;
  // Zero means success; otherwise the earlier name stays.
  if (!PIData::getHeader(id_, &header))
    cachedName_ = header.name;
  return cachedName_;
}

void PIPlatform::registerDataCallback(DataCallback callback, void* user)
{
  // Only one handle is kept, so overwriting it first would leave the old registration impossible
  // to remove.
  if (callbackHandle_ != nullptr)
    PIData::removeCBPreAuthorize(callbackHandle_);
  callbackHandle_ = PIData::regCBPreAuthorizePlatformData(id_, callback, user);
}

Platform* PIPlatformFactory::createPlatform(unsigned long id) const { return new PIPlatform(id); }
}
