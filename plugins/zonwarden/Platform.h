#ifndef KORV_PLUGINS_ZONWARDEN_PLATFORM_H
#define KORV_PLUGINS_ZONWARDEN_PLATFORM_H

// One platform as the alert engine sees it: its entity id, its name and its last
// known point. Once data have arrived the point is geodetic (latitude and longitude
// in radians, altitude in metres above the WGS-84 ellipsoid, frame system 3);
// before that it is the invalid point (every coordinate -999999999.0). Times are
// the host's scenario seconds; -1.0 marks the point of a static platform.

#include <string>

#include "framework/data/PIDataRecords.h"

namespace GeoAlerts
{
class Platform
{
public:
  // The host's pre-authorisation callback: (entity id, the new point, user data).
  typedef int (*DataCallback)(unsigned long id, PIData::PIPlatformPoint* point, void* user);

  virtual ~Platform();
  virtual std::string name() const = 0;
  virtual unsigned long id() const = 0;
  virtual PIData::PIPlatformPoint lastPoint() const = 0;
  virtual void setLastPoint(const PIData::PIPlatformPoint& point) = 0;
  // Registers a callback through which the host hands over each new point.
  virtual void registerDataCallback(DataCallback callback, void* user) = 0;

  // The host has removed the entity: nothing may be asked or set about it any more
  // (its name is the last one read).
  void setRemovedByHost() { removedByHost_ = true; }
  bool removedByHost() const { return removedByHost_; }

private:
  bool removedByHost_ = false;
};

// A platform over the host's data services.
class PIPlatform : public Platform
{
public:
  // Asks the host for the platform's latest point: the last one of a static
  // platform (time -1.0), else the last one at or before the wall-clock time, and
  // for its name.
  explicit PIPlatform(unsigned long id);
  // Removes the host callback, when one is registered.
  ~PIPlatform() override;
  PIPlatform(const PIPlatform&) = delete;
  PIPlatform& operator=(const PIPlatform&) = delete;

  // The header's name as the host gives it now; the last name read once the host
  // removed the platform or when it does not answer ("[deleted]" when it never did).
  std::string name() const override;
  unsigned long id() const override { return id_; }
  PIData::PIPlatformPoint lastPoint() const override { return lastPoint_; }
  void setLastPoint(const PIData::PIPlatformPoint& point) override { lastPoint_ = point; }
  // A second registration replaces the first.
  void registerDataCallback(DataCallback callback, void* user) override;

private:
  unsigned long id_;
  PIData::PIPlatformPoint lastPoint_;
  mutable std::string cachedName_;
  void* callbackHandle_ = nullptr;
};

class PlatformFactory
{
public:
  virtual ~PlatformFactory();
  // A new platform owned by the caller.
  virtual Platform* createPlatform(unsigned long id) const = 0;
};

class PIPlatformFactory : public PlatformFactory
{
public:
  Platform* createPlatform(unsigned long id) const override;
};

// The frame in which the alerts keep and request points: geodetic (system 3),
// no origin, WGS-84, true north.
PIData::PICoordReferenceFrame llaFrame();
// The point of a platform without data: everything invalid, in `frame`.
PIData::PIPlatformPoint invalidPoint(const PIData::PICoordReferenceFrame& frame);
// True when every coordinate of the position is a number the host supplied (not
// -999999999.0, finite).
bool hasPosition(const PIData::PIPlatformPoint& point);
}

#endif
