/*
 * Keeps the set of platform and zone pairs in violation and runs the alerts that follow from it.
 * Three small observer classes receive notifications from the data collector, the alert manager
 * and the whitelist, and pass them to private handlers. Most handlers test pairs with
 * testViolation_ and then add or remove a violation, and those two steps tell the observers and
 * start or stop effects only when a pair really changes. Each pair is stored twice, by zone and by
 * platform, and both maps must hold the same pairs. Platforms and zones are held as plain
 * pointers, so a removal or a replaced zone must be announced while the old object can still be
 * used.
 */
#include "plugins/zonwarden/Monitor.h"

#include <algorithm>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/DataCollector.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/Platform.h"
#include "plugins/zonwarden/WhitelistGroup.h"

namespace GeoAlerts
{
Monitor::AlertObserver::~AlertObserver() = default;

// Forwards the collector's notifications. Only scenarioDeleted clears the violations; the notice
// before the deletion is ignored.
class Monitor::EntityDataObserver : public DataCollector::DataPointObserver
{
public:
  explicit EntityDataObserver(Monitor* monitor) : monitor_(monitor) {}
  void platformAdded(const Platform& p) override { monitor_->platformAdded_(p); }
  void platformRemoved(const Platform& p) override { monitor_->platformRemoved_(p); }
  void platformFlushed(const Platform& p) override { monitor_->platformFlushed_(p); }
  void positionUpdated(const Platform& p) override { monitor_->positionUpdated_(p); }
  void scenarioPredelete() override {}
  void scenarioDeleted() override { monitor_->clearViolations_(); }

private:
  Monitor* monitor_;
};

// Forwards the alert manager's notifications about zones and their effects.
class Monitor::HotZoneObserver : public AlertManager::ZoneAlertObserver
{
public:
  explicit HotZoneObserver(Monitor* monitor) : monitor_(monitor) {}
  void zoneEffectAdded(const UTILS::GeoFilter* z, std::shared_ptr<Effect> e) override
  {
    monitor_->zoneEffectAdded_(z, e);
  }
  void zoneEffectRemoved(const UTILS::GeoFilter* z, std::shared_ptr<Effect> e) override
  {
    monitor_->zoneEffectRemoved_(z, e);
  }
  void zonePointerChanged(const UTILS::GeoFilter* o, const UTILS::GeoFilter* n) override
  {
    monitor_->zonePointerChanged_(o, n);
  }
  void zoneWentHot(const UTILS::GeoFilter* z) override { monitor_->zoneWentHot_(z); }
  void hotZoneUpdated(const UTILS::GeoFilter* z) override { monitor_->hotZoneUpdated_(z); }
  void zoneWentCold(const UTILS::GeoFilter* z) override { monitor_->zoneWentCold_(z); }

private:
  Monitor* monitor_;
};

class Monitor::WhitelistChanges : public WhitelistWatch::ApprovalObserver
{
public:
  explicit WhitelistChanges(Monitor* monitor) : monitor_(monitor) {}
  void approvalAdded(const Platform* p, const UTILS::GeoFilter* z) override { monitor_->approvalAdded_(p, z); }
  void approvalRevoked(const Platform* p, const UTILS::GeoFilter* z) override { monitor_->approvalRevoked_(p, z); }

private:
  Monitor* monitor_;
};

// The observers are built once and kept for the monitor's lifetime, because the same shared
// pointer that registers with a source is needed to unregister from it.
Monitor::Monitor()
    : hotZoneObserver_(std::make_shared<HotZoneObserver>(this)),
      entityObserver_(std::make_shared<EntityDataObserver>(this)),
      whitelistObserver_(std::make_shared<WhitelistChanges>(this))
{
}

// The observers hold a plain pointer to this monitor, so each source must let go of them before
// the monitor is gone.
Monitor::~Monitor()
{
  setAlertManager(nullptr);
  setDataCollector(nullptr);
  setWhitelist(nullptr);
}

void Monitor::setAlertManager(AlertManager* manager)
{
  // Setting the same manager again does nothing, which avoids a second registration and a replay
  // of its zones.
  if (manager == alertManager_)
    return;
  if (alertManager_ != nullptr)
    alertManager_->removeZoneAlertObserver(hotZoneObserver_);
  hotZones_.clear();
  alertManager_ = manager;
  if (alertManager_ == nullptr)
    return;
  alertManager_->addZoneAlertObserver(hotZoneObserver_);
  // Zones that were hot before this registration are never announced, so they are fed through the
  // same handler as a live notification.
  for (const UTILS::GeoFilter* zone : alertManager_->hotZones())
    zoneWentHot_(zone);
}

void Monitor::setDataCollector(DataCollector* collector)
{
  if (collector == collector_)
    return;
  if (collector_ != nullptr)
    collector_->removeDataPointObserver(entityObserver_);
  collector_ = collector;
  if (collector_ == nullptr)
    return;
  collector_->addDataPointObserver(entityObserver_);
  // Platforms the collector already has are taken in as if they had just been added, and are
  // thereby tested against the hot zones.
  for (const Platform* platform : collector_->platforms())
    platformAdded_(*platform);
}

void Monitor::setWhitelist(WhitelistGroup* whitelist)
{
  if (whitelist == whitelist_)
    return;
  if (whitelist_ != nullptr)
    whitelist_->removeApprovalObserver(whitelistObserver_);
  whitelist_ = whitelist;
  if (whitelist_ != nullptr)
    whitelist_->addApprovalObserver(whitelistObserver_);
}

void Monitor::addAlertObserver(std::shared_ptr<AlertObserver> observer)
{
  if (observer != nullptr)
    observers_.push_back(std::move(observer));
}

void Monitor::removeAlertObserver(std::shared_ptr<AlertObserver> observer)
{
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Returns a copy, so callers can remove violations while they walk the result. An unknown zone
// gives an empty set.
std::set<const Platform*> Monitor::getViolations(const UTILS::GeoFilter& zone) const
{
  const auto it = byZone_.find(&zone);
  return it != byZone_.end() ? it->second : std::set<const Platform*>();
}

std::string Monitor::indicatorToText(ChangeIndicator why)
{
  switch (why)
  {
  case PLATFORM_MOVED:
    return "Platform Moved";
  case PLATFORM_REMOVED:
    return "Platform Removed";
  case PLATFORM_FLUSHED:
    return "Platform Flushed";
  case ZONE_UPDATED:
    return "Zone Updated";
  case WHITELISTED:
    return "Whitelisted";
  case WHITELIST_REMOVED:
    return "Whitelist Removed";
  case ALERT_ADDED:
    return "Alert Added";
  case ALERT_REMOVED:
    return "Alert Removed";
  default:
    return "Unknown";
  }
}

// The cheap reasons for "no violation" come first: no enable state or a switched-off zone, then an
// approval, then a platform without a position. Only then is the geometry asked, and a point that
// does not pass the zone's filter is a violation.
bool Monitor::testViolation_(const Platform& platform, const UTILS::GeoFilter& zone, bool consultWhitelist) const
{
  if (enableState_ == nullptr || !enableState_->enableState(&zone))
    return false;
  if (consultWhitelist && whitelist_ != nullptr && whitelist_->isApproved(platform, zone))
    return false;
  // A platform without data yet is nowhere: the invalid point lies outside every
  // zone and would violate every keep-in zone.
  const PIData::PIPlatformPoint point = platform.lastPoint();
  if (!hasPosition(point))
    return false;
  return !zone.passesFilter(point.position.x, point.position.y, point.position.z);
}

void Monitor::addViolation_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why)
{
  // The insertion doubles as the test for a new pair. A platform that stays in violation over ten
  // position updates is announced once, with the reason of the first.
  if (!byPlatform_[&platform].insert(&zone).second)
    return;
  byZone_[&zone].insert(&platform);
  fireAlertStarted_(platform, zone, why);
}

void Monitor::removeViolation_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why)
{
  auto p = byPlatform_.find(&platform);
  // A pair that is not recorded ends here silently, so handlers may call this for every pair that
  // passes the test.
  if (p == byPlatform_.end() || p->second.erase(&zone) == 0)
    return;
  // Emptied entries are dropped from both maps, so a key always stands for at least one violation;
  // clearViolations_ depends on this to finish.
  if (p->second.empty())
    byPlatform_.erase(p);
  auto z = byZone_.find(&zone);
  if (z != byZone_.end())
  {
    z->second.erase(&platform);
    if (z->second.empty())
      byZone_.erase(z);
  }
  // Told last, when both maps no longer hold the pair, so an observer that asks for the violations
  // sees the new state.
  fireAlertEnded_(platform, zone, why);
}

void Monitor::removeAllViolations_(const Platform& platform, ChangeIndicator why)
{
  // Walks a copy, as removeViolation_ shrinks the recorded set and erases it with its last
  // element.
  for (const UTILS::GeoFilter* zone : getViolations_(platform))
    removeViolation_(platform, *zone, why);
}

void Monitor::removeAllViolations_(const UTILS::GeoFilter& zone, ChangeIndicator why)
{
  for (const Platform* platform : getViolations(zone))
    removeViolation_(*platform, zone, why);
}

void Monitor::clearViolations_()
{
  // Each round takes the first zone and ends all its violations, which erases that zone's entry,
  // so the loop reaches the end. With a zone that has three platforms, one round tells three
  // endings. This relies on both maps agreeing, since removeViolation_ skips a pair that is
  // missing by platform.
  while (!byZone_.empty())
    removeAllViolations_(*byZone_.begin()->first, PLATFORM_REMOVED);
  byPlatform_.clear();
}

std::set<const UTILS::GeoFilter*> Monitor::getViolations_(const Platform& platform) const
{
  const auto it = byPlatform_.find(&platform);
  return it != byPlatform_.end() ? it->second : std::set<const UTILS::GeoFilter*>();
}

void Monitor::updateViolationZonePointers_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  if (oldZone == newZone || oldZone == nullptr || newZone == nullptr)
    return;
  auto it = byZone_.find(oldZone);
  if (it == byZone_.end())
    return;
  // The platforms are moved out before the entry is erased; the iterator and its set are gone
  // afterwards.
  const std::set<const Platform*> platforms = std::move(it->second);
  byZone_.erase(it);
  byZone_[newZone] = platforms;
  for (const Platform* platform : platforms)
  {
    auto& zones = byPlatform_[platform];
    zones.erase(oldZone);
    zones.insert(newZone);
  }
  // The observers are told in a second loop, once both maps know only the new pointer. The old
  // zone is passed by reference too, so it must still exist at this point.
  for (const Platform* platform : platforms)
    fireAlertZoneChanged_(*platform, *oldZone, *newZone);
}

void Monitor::fireAlertStarted_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why)
{
  // The list is walked directly, so an observer must not add or remove observers from within the
  // call; the same holds for the two methods below.
  for (const auto& o : observers_)
    o->alertStarted(platform, zone, why);
  if (alertManager_ == nullptr)
    return;
  std::vector<std::shared_ptr<Effect>> effects;
  // The effects are looked up when the violation starts. One attached to the zone later arrives
  // through zoneEffectAdded_.
  alertManager_->effectsForZone(zone, effects);
  for (const auto& effect : effects)
    trigger_.startAlert(platform, zone, effect);
}

void Monitor::fireAlertEnded_(const Platform& platform, const UTILS::GeoFilter& zone, ChangeIndicator why)
{
  for (const auto& o : observers_)
    o->alertEnded(platform, zone, why);
  // Needs no list of effects: the trigger is given the pair and not a single effect.
  trigger_.stopAlert(platform, zone);
}

void Monitor::fireAlertZoneChanged_(const Platform& platform, const UTILS::GeoFilter& oldZone,
                                    const UTILS::GeoFilter& newZone)
{
  for (const auto& o : observers_)
    o->alertZoneChanged(platform, oldZone, newZone);
  // The trigger keeps running alerts under the zone's pointer, so it must follow the change, or a
  // later stop with the new pointer would not match.
  trigger_.swapZonePointers(platform, &oldZone, &newZone);
}

// ---------------------------------------------------------------------------
void Monitor::positionUpdated_(const Platform& platform)
{
  // A copy, because telling observers and starting effects inside the loop may lead back to a
  // change of the hot zones. The handlers below copy their sets for the same reason.
  const auto zones = hotZones_;
  for (const UTILS::GeoFilter* zone : zones)
  {
    if (testViolation_(platform, *zone, true))
      addViolation_(platform, *zone, PLATFORM_MOVED);
    else
      removeViolation_(platform, *zone, PLATFORM_MOVED);
  }
}

void Monitor::platformAdded_(const Platform& platform)
{
  // Recorded even without a violation, so that a zone that becomes hot or changes later is tested
  // against this platform. The start is reported as a move, as there is no separate reason for a
  // new platform.
  platforms_.insert(&platform);
  const auto zones = hotZones_;
  for (const UTILS::GeoFilter* zone : zones)
  {
    if (testViolation_(platform, *zone, true))
      addViolation_(platform, *zone, PLATFORM_MOVED);
  }
}

void Monitor::platformRemoved_(const Platform& platform)
{
  platforms_.erase(&platform);
  removeAllViolations_(platform, PLATFORM_REMOVED);
}

// Unlike a removal, a flush keeps the platform among the known ones, so its next position update
// or a zone change can start violations again.
void Monitor::platformFlushed_(const Platform& platform) { removeAllViolations_(platform, PLATFORM_FLUSHED); }

void Monitor::zoneWentHot_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  // Entered before the tests, so the zone counts as hot by the time observers hear of its first
  // violations.
  hotZones_.insert(zone);
  const auto platforms = platforms_;
  for (const Platform* platform : platforms)
  {
    if (testViolation_(*platform, *zone, true))
      addViolation_(*platform, *zone, ALERT_ADDED);
  }
}

void Monitor::hotZoneUpdated_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  const auto platforms = platforms_;
  for (const Platform* platform : platforms)
  {
    // A changed shape can work both ways, so each platform may start or end a violation here.
    if (testViolation_(*platform, *zone, true))
      addViolation_(*platform, *zone, ZONE_UPDATED);
    else
      removeViolation_(*platform, *zone, ZONE_UPDATED);
  }
}

void Monitor::zoneWentCold_(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  // Taken out first, so that nothing triggered by the endings below tests this zone as a hot one.
  hotZones_.erase(zone);
  removeAllViolations_(*zone, ALERT_REMOVED);
}

void Monitor::zonePointerChanged_(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  // Only a zone that was hot is replaced by the new pointer. A change of pointer is not a change
  // of shape, so nothing is tested again and no violation starts or ends.
  if (hotZones_.erase(oldZone) != 0 && newZone != nullptr)
    hotZones_.insert(newZone);
  updateViolationZonePointers_(oldZone, newZone);
}

void Monitor::zoneEffectAdded_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect)
{
  if (zone == nullptr || effect == nullptr)
    return;
  // The recorded violations only: an effect started for a pair that is not
  // recorded would never be stopped.
  for (const Platform* platform : getViolations(*zone))
  {
    // Starts just the new effect, since those already running for the pair must not start twice.
    // The new test leaves out a recorded pair that no longer counts, such as one whose zone was
    // switched off meanwhile.
    if (testViolation_(*platform, *zone, true))
      trigger_.startAlert(*platform, *zone, effect);
  }
}

void Monitor::zoneEffectRemoved_(const UTILS::GeoFilter* zone, const std::shared_ptr<Effect>& effect)
{
  // The violations stay recorded; only this effect stops, for every platform in the zone.
  if (zone != nullptr && effect != nullptr)
    trigger_.stopAlerts(*zone, effect);
}

void Monitor::approvalAdded_(const Platform* platform, const UTILS::GeoFilter* zone)
{
  if (platform != nullptr && zone != nullptr)
    removeViolation_(*platform, *zone, WHITELISTED);
}

// A revoked approval re-tests only a hot zone, like every other notification: a
// violation of a zone without alerts would start nothing and could outlive it.
void Monitor::approvalRevoked_(const Platform* platform, const UTILS::GeoFilter* zone)
{
  if (platform == nullptr || zone == nullptr || hotZones_.count(zone) == 0)
    return;
  // The whitelist is left out of this test, so the result does not depend on whether it has
  // already dropped the approval when it sends the notice.
  if (testViolation_(*platform, *zone, false))
    addViolation_(*platform, *zone, WHITELIST_REMOVED);
}
}
