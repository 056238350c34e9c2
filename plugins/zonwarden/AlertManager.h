#ifndef KORV_PLUGINS_ZONWARDEN_ALERTMANAGER_H
#define KORV_PLUGINS_ZONWARDEN_ALERTMANAGER_H

// The alerts: which effects each zone sets off when a platform violates it. A zone
// with at least one alert is hot. Zones are known by address (the zone manager owns
// them), effects by object. The manager follows the zone manager (a removed zone,
// or all zones gone, lose their alerts; a replaced zone object keeps them) and the
// zones' enable state, and tells its observers synchronously, in registration
// order. Host main thread only.

#include <memory>
#include <set>
#include <vector>

class GeoFilterEnableState;

namespace UTILS
{
class GeoFilter;
class GeoFilterManager;
}

namespace GeoAlerts
{
class Effect;
class Platform;

class AlertManager
{
public:
  // One alert: a zone and an effect.
  class ZoneAlert
  {
  public:
    ZoneAlert(const UTILS::GeoFilter* zone, std::shared_ptr<Effect> effect);
    void setZone(const UTILS::GeoFilter* zone) { zone_ = zone; }
    const UTILS::GeoFilter* zone() const { return zone_; }
    std::shared_ptr<Effect> effect() const { return effect_; }
    void startAlert(const Platform& platform);
    void endAlert(const Platform& platform);

  private:
    const UTILS::GeoFilter* zone_;
    std::shared_ptr<Effect> effect_;
  };

  class ZoneAlertObserver
  {
  public:
    virtual ~ZoneAlertObserver();
    virtual void zoneEffectAdded(const UTILS::GeoFilter* zone, std::shared_ptr<Effect> effect) = 0;
    virtual void zoneEffectRemoved(const UTILS::GeoFilter* zone, std::shared_ptr<Effect> effect) = 0;
    virtual void zonePointerChanged(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) = 0;
    virtual void zoneWentHot(const UTILS::GeoFilter* zone) = 0;
    // A hot zone's definition or enable state changed.
    virtual void hotZoneUpdated(const UTILS::GeoFilter* zone) = 0;
    virtual void zoneWentCold(const UTILS::GeoFilter* zone) = 0;
  };

  class FilterManagerObserver;

  // Listens to the zone manager and the enable state until destroyed; neither is owned.
  AlertManager(UTILS::GeoFilterManager& zones, GeoFilterEnableState& enableState);
  // Unregisters and drops every alert without notifying.
  virtual ~AlertManager();
  AlertManager(const AlertManager&) = delete;
  AlertManager& operator=(const AlertManager&) = delete;

  // An observer already registered is not added again.
  void addZoneAlertObserver(std::shared_ptr<ZoneAlertObserver> observer);
  void removeZoneAlertObserver(std::shared_ptr<ZoneAlertObserver> observer);

  GeoFilterEnableState& geoFilterEnableState() const { return enableState_; }

  // 0 added; 1 the alert exists already (nothing sent).
  int addAlert(const UTILS::GeoFilter& zone, std::shared_ptr<Effect> effect);
  // 0 removed; 1 no such alert.
  int removeAlert(const UTILS::GeoFilter& zone, const std::shared_ptr<Effect>& effect);
  // Every alert of the zone: 0 when at least one went, else 1.
  int removeAlert(const UTILS::GeoFilter& zone);
  void clearAll();

  // The zone object was changed in place, past the zone manager (which then tells
  // nobody): a hot zone's observers are told as for a zone update.
  void zoneChanged(const UTILS::GeoFilter& zone) { zoneUpdated_(&zone); }

  bool zoneHasAlert(const UTILS::GeoFilter& zone, const std::shared_ptr<Effect>& effect) const;
  bool zoneHasAlert(const UTILS::GeoFilter& zone) const;
  // Empties the vector, then the effects of the zone in the order they were added.
  void effectsForZone(const UTILS::GeoFilter& zone, std::vector<std::shared_ptr<Effect>>& effects) const;
  std::set<const UTILS::GeoFilter*> hotZones() const { return hotZones_; }
  // The same zones in the order they went hot (got their first alert): what a
  // configuration read in gets in the order of its file, and what is saved twice
  // comes out the same.
  const std::vector<const UTILS::GeoFilter*>& hotZonesInOrder() const { return hotOrder_; }

private:
  friend class FilterManagerObserver;

  int removeZoneAlerts_(const UTILS::GeoFilter* zone);
  void replaceZone_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  void zoneUpdated_(const UTILS::GeoFilter* zone);
  // Takes the zone out of the hot zones; false when it was not hot.
  bool forgetHotZone_(const UTILS::GeoFilter* zone);

  template <class Call>
  void tell_(Call call) const;
  void fireZoneAlertAdded_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect) const;
  void fireZoneAlertRemoved_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect) const;
  void fireZonePointerChanged_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) const;
  void fireZoneWentHot_(const UTILS::GeoFilter* zone) const;
  void fireHotZoneUpdated_(const UTILS::GeoFilter* zone) const;
  void fireZoneWentCold_(const UTILS::GeoFilter* zone) const;

  std::vector<std::unique_ptr<ZoneAlert>> alerts_;
  std::set<const UTILS::GeoFilter*> hotZones_;
  std::vector<const UTILS::GeoFilter*> hotOrder_;
  std::vector<std::shared_ptr<ZoneAlertObserver>> observers_;
  UTILS::GeoFilterManager& zones_;
  GeoFilterEnableState& enableState_;
  std::unique_ptr<FilterManagerObserver> managerObserver_;
};
}

#endif
