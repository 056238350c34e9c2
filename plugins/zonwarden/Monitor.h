#ifndef KORV_PLUGINS_ZONWARDEN_MONITOR_H
#define KORV_PLUGINS_ZONWARDEN_MONITOR_H

// Decides which platform violates which zone and keeps that set current. Only hot
// zones (with at least one alert) are watched: a platform violates a switched-on hot
// zone when it is outside a keep-in zone or inside a keep-out zone, unless a
// whitelist approves it there. Driven by notifications of the data collector, the
// alert manager and the whitelist watch; each re-tests only the pairs it can
// affect. A violation that starts or ends is told to the alert observers with the
// reason, and starts or stops the zone's effects. Host main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plugins/zonwarden/EffectTrigger.h"

class GeoFilterEnableState;

namespace UTILS
{
class GeoFilter;
}

namespace GeoAlerts
{
class AlertManager;
class DataCollector;
class Platform;
class WhitelistGroup;

class Monitor
{
public:
  // Why a violation started or ended.
  typedef int ChangeIndicator;
  enum
  {
    PLATFORM_MOVED = 0,
    PLATFORM_REMOVED = 1,
    PLATFORM_FLUSHED = 2,
    ZONE_UPDATED = 3,
    WHITELISTED = 4,
    WHITELIST_REMOVED = 5,
    ALERT_ADDED = 6,
    ALERT_REMOVED = 7
  };

  class AlertObserver
  {
  public:
    virtual ~AlertObserver();
    virtual void alertStarted(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why) = 0;
    virtual void alertEnded(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why) = 0;
    virtual void alertZoneChanged(const Platform& platform, const UTILS::GeoFilter& oldZone,
                                  const UTILS::GeoFilter& newZone) = 0;
  };

  class EntityDataObserver;
  class HotZoneObserver;
  class WhitelistChanges;

  Monitor();
  // Detaches from the manager, the collector and the whitelist; running effects
  // end, and nobody hears alertEnded.
  virtual ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // Nothing is re-tested.
  void setGeoFilterEnableState(GeoFilterEnableState* enableState) { enableState_ = enableState; }
  // Each rewires (null detaches) and takes in what the new source already holds.
  void setAlertManager(AlertManager* manager);
  void setDataCollector(DataCollector* collector);
  void setWhitelist(WhitelistGroup* whitelist);

  // The same observer added twice is told twice.
  void addAlertObserver(std::shared_ptr<AlertObserver> observer);
  // Removes every registration of the observer.
  void removeAlertObserver(std::shared_ptr<AlertObserver> observer);

  // The platforms that violate the zone.
  std::set<const Platform*> getViolations(const UTILS::GeoFilter& zone) const;
  // "Platform Moved", "Platform Removed", ... ; "Unknown" for other codes.
  static std::string indicatorToText(ChangeIndicator why);

  const EffectTrigger& effectTrigger() const { return trigger_; }
  const std::set<const UTILS::GeoFilter*>& hotZones() const { return hotZones_; }
  const std::set<const Platform*>& knownPlatforms() const { return platforms_; }
  // Every recorded violation, by zone.
  const std::map<const UTILS::GeoFilter*, std::set<const Platform*>>& violations() const { return byZone_; }

private:
  bool testViolation_(const Platform& platform, const UTILS::GeoFilter& zone, bool consultWhitelist) const;
  void addViolation_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why);
  void removeViolation_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why);
  void removeAllViolations_(const Platform& platform, ChangeIndicator why);
  void removeAllViolations_(const UTILS::GeoFilter& zone, ChangeIndicator why);
  void clearViolations_();
  void updateViolationZonePointers_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  std::set<const UTILS::GeoFilter*> getViolations_(const Platform& platform) const;
  void fireAlertStarted_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why);
  void fireAlertEnded_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why);
  void fireAlertZoneChanged_(const Platform& platform, const UTILS::GeoFilter& oldZone,
                             const UTILS::GeoFilter& newZone);

  // Notifications.
  void positionUpdated_(const Platform& platform);
  void platformAdded_(const Platform& platform);
  void platformRemoved_(const Platform& platform);
  void platformFlushed_(const Platform& platform);
  void zoneWentHot_(const UTILS::GeoFilter* zone);
  void hotZoneUpdated_(const UTILS::GeoFilter* zone);
  void zoneWentCold_(const UTILS::GeoFilter* zone);
  void zonePointerChanged_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  void zoneEffectAdded_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect);
  void zoneEffectRemoved_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect);
  void approvalAdded_(const Platform* platform, const UTILS::GeoFilter* zone);
  void approvalRevoked_(const Platform* platform, const UTILS::GeoFilter* zone);

  GeoFilterEnableState* enableState_ = nullptr;
  std::vector<std::shared_ptr<AlertObserver>> observers_;
  AlertManager* alertManager_ = nullptr;
  std::shared_ptr<HotZoneObserver> hotZoneObserver_;
  std::set<const UTILS::GeoFilter*> hotZones_;
  DataCollector* collector_ = nullptr;
  std::shared_ptr<EntityDataObserver> entityObserver_;
  std::set<const Platform*> platforms_;
  WhitelistGroup* whitelist_ = nullptr;
  std::shared_ptr<WhitelistChanges> whitelistObserver_;
  std::map<const UTILS::GeoFilter*, std::set<const Platform*>> byZone_;
  std::map<const Platform*, std::set<const UTILS::GeoFilter*>> byPlatform_;
  EffectTrigger trigger_;
};
}

#endif
