/*
 * Keeps the pairs of zone and effect in one flat list, and beside it the zones that have at least
 * one pair, as a set for lookup and a vector for order. Adding or removing a pair changes the list
 * first and tells the observers afterwards. Events from the zone manager and the enable state come
 * in through a nested listener, which turns them into the same removals, address swaps and
 * updates. Zones are matched by address alone and none of their members is read here.
 * Notifications run inside the call that caused them, so an observer that calls back in makes them
 * nest.
 */
#include "plugins/zonwarden/AlertManager.h"

#include <algorithm>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/Effect.h"

namespace GeoAlerts
{
AlertManager::ZoneAlertObserver::~ZoneAlertObserver() = default;

AlertManager::ZoneAlert::ZoneAlert(const UTILS::GeoFilter* zone, std::shared_ptr<Effect> effect)
    : zone_(zone), effect_(std::move(effect))
{
}

void AlertManager::ZoneAlert::startAlert(const Platform& platform) { effect_->start(platform, zone_); }
void AlertManager::ZoneAlert::endAlert(const Platform& platform) { effect_->end(platform, zone_); }

// Keeps the alerts in step with the zone manager and the enable state.
class AlertManager::FilterManagerObserver : public UTILS::GeoFilterManagerListener,
                                            public GeoFilterEnableState::StateCallback
{
public:
  explicit FilterManagerObserver(AlertManager& manager) : manager_(manager) {}

  void filterAdded(const UTILS::GeoFilter*) override {}
  // The enable state follows here too, so that a zone created later at a freed
  // address is not born switched off, and a replaced zone stays as it was.
  void filterRemoved(const UTILS::GeoFilter* zone) override
  {
    if (zone == nullptr)
      return;
    // The alerts go before the enable state, so an observer told of the removal can still look up
    // the zone's state.
    manager_.removeAlert(*zone);
    manager_.enableState_.forgetState(zone);
  }
  // Every zone is gone (also when the zone service disconnects): every alert goes,
  // so that nothing keeps a zone that no longer exists.
  void clearedAll() override
  {
    manager_.clearAll();
    manager_.enableState_.forgetAll();
  }
  void filterPointerChange(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) override
  {
    // The state moves first: observers told of the new address then find the enable state already
    // under it.
    manager_.enableState_.moveState(oldZone, newZone);
    manager_.replaceZone_(oldZone, newZone);
  }
  void filterUpdated(const UTILS::GeoFilter* zone) override { manager_.zoneUpdated_(zone); }
  void enableStateChanged(const UTILS::GeoFilter* zone, bool) override { filterUpdated(zone); }

private:
  AlertManager& manager_;
};

AlertManager::AlertManager(UTILS::GeoFilterManager& zones, GeoFilterEnableState& enableState)
    : zones_(zones), enableState_(enableState), managerObserver_(new FilterManagerObserver(*this))
{
  zones_.addListener(managerObserver_.get());
  enableState_.addCallback(managerObserver_.get());
}

AlertManager::~AlertManager()
{
  // Both services were given a raw pointer to the listener, so it leaves them before it is
  // destroyed. This also means that both must outlive the manager.
  zones_.removeListener(managerObserver_.get());
  enableState_.removeCallback(managerObserver_.get());
  managerObserver_.reset();
  alerts_.clear();
  observers_.clear();
}

void AlertManager::addZoneAlertObserver(std::shared_ptr<ZoneAlertObserver> observer)
{
  if (observer == nullptr || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
    return;
  observers_.push_back(std::move(observer));
}

void AlertManager::removeZoneAlertObserver(std::shared_ptr<ZoneAlertObserver> observer)
{
  const auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it != observers_.end())
    observers_.erase(it);
}

int AlertManager::addAlert(const UTILS::GeoFilter& zone, std::shared_ptr<Effect> effect)
{
  // A null effect gives 1 as well, so every stored alert has an effect.
  if (effect == nullptr || zoneHasAlert(zone, effect))
    return 1;
  alerts_.push_back(std::make_unique<ZoneAlert>(&zone, effect));
  // The insert succeeds only for a zone's first alert. Two effects added to a cold zone send went
  // hot, added, added.
  if (hotZones_.insert(&zone).second)
  {
    hotOrder_.push_back(&zone);
    fireZoneWentHot_(&zone);
  }
  fireZoneAlertAdded_(&zone, effect);
  return 0;
}

int AlertManager::removeAlert(const UTILS::GeoFilter& zone, const std::shared_ptr<Effect>& effect)
{
  bool removed = false;
  for (auto it = alerts_.begin(); it != alerts_.end(); ++it)
  {
    if ((*it)->zone() == &zone && (*it)->effect() == effect)
    {
      // Taken out of the list before the erase, so that the alert and its effect live through the
      // notification while the list no longer holds them. The erase invalidates the iterator,
      // hence the break; addAlert refuses a pair that exists.
      std::unique_ptr<ZoneAlert> alert = std::move(*it);
      alerts_.erase(it);
      fireZoneAlertRemoved_(&zone, alert->effect());
      removed = true;
      break;
    }
  }
  // Counted after the notification, because an observer may have added or removed alerts
  // meanwhile. If a nested call already made the zone cold, forgetHotZone_ returns false and that
  // is not told twice.
  const bool stillHot =
      std::any_of(alerts_.begin(), alerts_.end(), [&zone](const auto& a) { return a->zone() == &zone; });
  if (!stillHot && forgetHotZone_(&zone))
    fireZoneWentCold_(&zone);
  return removed ? 0 : 1;
}

int AlertManager::removeAlert(const UTILS::GeoFilter& zone) { return removeZoneAlerts_(&zone); }

int AlertManager::removeZoneAlerts_(const UTILS::GeoFilter* zone)
{
  bool removed = false;
  // Goes by index, since observers may change the list while they are told. After an erase the
  // index stays, as the next alert has moved into its place: with zones A, B, A, removing A erases
  // at 0, passes B, then erases at 1.
  for (std::size_t i = 0; i < alerts_.size();)
  {
    if (alerts_[i]->zone() != zone)
    {
      ++i;
      continue;
    }
    std::unique_ptr<ZoneAlert> alert = std::move(alerts_[i]);
    alerts_.erase(alerts_.begin() + static_cast<std::ptrdiff_t>(i));
    fireZoneAlertRemoved_(zone, alert->effect());
    removed = true;
  }
  if (forgetHotZone_(zone))
    fireZoneWentCold_(zone);
  return removed ? 0 : 1;
}

void AlertManager::clearAll()
{
  // The zones are collected first because the removals shrink the list. Each zone's removals and
  // its cold message come together, in the order of the zones' first alerts in the list.
  std::vector<const UTILS::GeoFilter*> zones;
  for (const auto& alert : alerts_)
  {
    if (std::find(zones.begin(), zones.end(), alert->zone()) == zones.end())
      zones.push_back(alert->zone());
  }
  for (const UTILS::GeoFilter* zone : zones)
    removeZoneAlerts_(zone);
}

bool AlertManager::zoneHasAlert(const UTILS::GeoFilter& zone, const std::shared_ptr<Effect>& effect) const
{
  return std::any_of(alerts_.begin(), alerts_.end(),
                     [&](const auto& a) { return a->zone() == &zone && a->effect() == effect; });
}

// While observers hear that a zone's last effect was removed, this still answers true: the zone
// leaves the set only after that.
bool AlertManager::zoneHasAlert(const UTILS::GeoFilter& zone) const { return hotZones_.count(&zone) != 0; }

void AlertManager::effectsForZone(const UTILS::GeoFilter& zone, std::vector<std::shared_ptr<Effect>>& effects) const
{
  effects.clear();
  for (const auto& alert : alerts_)
  {
    if (alert->zone() == &zone)
      effects.push_back(alert->effect());
  }
}

void AlertManager::replaceZone_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  if (oldZone == newZone)
    return;
  for (const auto& alert : alerts_)
  {
    if (alert->zone() == oldZone)
      alert->setZone(newZone);
  }
  // A zone without alerts ends here and nobody is told. With the order A, B, C, replacing B by D
  // gives A, D, C; replacing B by C gives A, C.
  if (hotZones_.erase(oldZone) == 0)
    return;
  // The new object takes the old one's place in the order (unless it is hot already).
  if (hotZones_.insert(newZone).second)
    std::replace(hotOrder_.begin(), hotOrder_.end(), oldZone, newZone);
  else
    hotOrder_.erase(std::remove(hotOrder_.begin(), hotOrder_.end(), oldZone), hotOrder_.end());
  fireZonePointerChanged_(oldZone, newZone);
}

bool AlertManager::forgetHotZone_(const UTILS::GeoFilter* zone)
{
  // The set and the vector change together, so they hold the same zones.
  if (hotZones_.erase(zone) == 0)
    return false;
  hotOrder_.erase(std::remove(hotOrder_.begin(), hotOrder_.end(), zone), hotOrder_.end());
  return true;
}

void AlertManager::zoneUpdated_(const UTILS::GeoFilter* zone)
{
  if (hotZones_.count(zone) != 0)
    fireHotZoneUpdated_(zone);
}

// Observers are told from a copy of the list: one that registers or leaves while
// it is told disturbs nobody.
template <class Call>
void AlertManager::tell_(Call call) const
{
  // The copy shares ownership, so an observer that leaves during the round stays alive and is
  // still called in it; one that joins hears only later notifications.
  const auto observers = observers_;
  for (const auto& o : observers)
    call(*o);
}

void AlertManager::fireZoneAlertAdded_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect) const
{
  tell_([&](ZoneAlertObserver& o) { o.zoneEffectAdded(zone, effect); });
}

void AlertManager::fireZoneAlertRemoved_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect) const
{
  tell_([&](ZoneAlertObserver& o) { o.zoneEffectRemoved(zone, effect); });
}

void AlertManager::fireZonePointerChanged_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) const
{
  tell_([&](ZoneAlertObserver& o) { o.zonePointerChanged(oldZone, newZone); });
}

void AlertManager::fireZoneWentHot_(const UTILS::GeoFilter* zone) const
{
  tell_([&](ZoneAlertObserver& o) { o.zoneWentHot(zone); });
}

void AlertManager::fireHotZoneUpdated_(const UTILS::GeoFilter* zone) const
{
  tell_([&](ZoneAlertObserver& o) { o.hotZoneUpdated(zone); });
}

void AlertManager::fireZoneWentCold_(const UTILS::GeoFilter* zone) const
{
  // The zone has left the hot zones by now, so an observer asking zoneHasAlert for it gets false.
  tell_([&](ZoneAlertObserver& o) { o.zoneWentCold(zone); });
}
}
