/*
 * Joins many entries into one whitelist and passes changes both ways. Zone removals and pointer
 * changes arrive through ManagerObserver and reach the watch first, then the entries. A change of
 * an entry comes back through ChildrenChanged to entryChanged_, which tells the group observers
 * and then the group's own change observers, the watch among them. entries_ holds the order,
 * lookup_ the shared pointer of an entry that reports a change, so both are kept in step.
 */
#include "plugins/zonwarden/WhitelistGroup.h"

#include <algorithm>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"

namespace GeoAlerts
{
WhitelistGroup::GroupObserver::~GroupObserver() = default;

// Registered on every entry: a change of an entry is a change of the group.
class WhitelistGroup::ChildrenChanged : public Whitelist::ChangeObserver
{
public:
  explicit ChildrenChanged(WhitelistGroup* group) : group_(group) {}
  void settingsChanged(Whitelist& whitelist) override { group_->entryChanged_(whitelist); }

private:
  WhitelistGroup* group_;
};

// Keeps the entries in step with the zones.
class WhitelistGroup::ManagerObserver : public UTILS::GeoFilterManagerListener,
                                        public GeoFilterEnableState::StateCallback
{
public:
  explicit ManagerObserver(WhitelistGroup* group) : group_(group) {}

  void filterAdded(const UTILS::GeoFilter*) override {}
  void filterRemoved(const UTILS::GeoFilter* zone) override
  {
    if (zone != nullptr && group_->isZoneReferenced(zone))
      group_->dropZones_({zone}, false);
  }
  // Every zone is gone at once (also when the zone service disconnects): the
  // entries of every zone they name go, and their approvals are forgotten.
  void clearedAll() override
  {
    // Several entries may name one zone, so each zone is collected once: entries for A, B, A and
    // none give A and B. The list is complete before dropZones_ starts to shorten entries_.
    std::vector<const UTILS::GeoFilter*> zones;
    for (const auto& entry : group_->entries_)
    {
      const UTILS::GeoFilter* zone = zoneOf_(*entry);
      if (zone != nullptr && std::find(zones.begin(), zones.end(), zone) == zones.end())
        zones.push_back(zone);
    }
    if (!zones.empty())
      group_->dropZones_(zones, true);
  }
  void filterPointerChange(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) override
  {
    group_->updateZonePointer(oldZone, newZone);
  }
  void filterUpdated(const UTILS::GeoFilter* zone) override { group_->processZoneUpdate(zone); }
  void enableStateChanged(const UTILS::GeoFilter* zone, bool) override { filterUpdated(zone); }

private:
  WhitelistGroup* group_;
};

WhitelistGroup::WhitelistGroup(UTILS::GeoFilterManager& zones, GeoFilterEnableState& enableState)
    : zones_(zones), enableState_(enableState), childrenObserver_(std::make_shared<ChildrenChanged>(this))
{
  managerObserver_.reset(new ManagerObserver(this));
  zones_.addListener(managerObserver_.get());
  enableState_.addCallback(managerObserver_.get());
  // The watch registers on this group and resyncs at once, which finds no approvals because it has
  // no collector yet.
  watch_.reset(new WhitelistWatch());
  watch_->setWhitelist(this);
}

WhitelistGroup::~WhitelistGroup()
{
  // The watch goes first because its destructor takes its listener off this group. Entries are
  // shared and may outlive the group, so childrenObserver_, which points back here, is taken off
  // each of them before the list is cleared.
  watch_.reset();
  for (const auto& entry : entries_)
    entry->removeChangeObserver(childrenObserver_);
  entries_.clear();
  lookup_.clear();
  zones_.removeListener(managerObserver_.get());
  enableState_.removeCallback(managerObserver_.get());
  managerObserver_.reset();
  observers_.clear();
}

bool WhitelistGroup::isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const
{
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const std::shared_ptr<Whitelist>& e) { return e->isApproved(platform, zone); });
}

bool WhitelistGroup::isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const
{
  std::set<const UTILS::GeoFilter*> all;
  std::vector<const UTILS::GeoFilter*> scratch;
  for (const auto& entry : entries_)
  {
    scratch.clear();
    if (entry->isApproved(platform, scratch))
      all.insert(scratch.begin(), scratch.end());
  }
  zones.assign(all.begin(), all.end());
  return !zones.empty();
}

bool WhitelistGroup::isZoneReferenced(const UTILS::GeoFilter* zone) const
{
  return std::any_of(entries_.begin(), entries_.end(),
                     [zone](const std::shared_ptr<Whitelist>& e) { return e->isZoneReferenced(zone); });
}

void WhitelistGroup::updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  // The watch must hold the new pointer before an entry reports a change: a resync would otherwise
  // tell the mere replacement of a zone as one approval added and one revoked.
  watch_->updateZonePointer(oldZone, newZone);
  const auto entries = entries_;
  for (const auto& entry : entries)
    entry->updateZonePointer(oldZone, newZone);
}

void WhitelistGroup::processZoneUpdate(const UTILS::GeoFilter* zone)
{
  const auto entries = entries_;
  for (const auto& entry : entries)
    entry->processZoneUpdate(zone);
}

std::string WhitelistGroup::listText() const { return std::string(); }

void WhitelistGroup::addEntry(std::shared_ptr<Whitelist> entry)
{
  if (entry == nullptr)
    return;
  entries_.push_back(entry);
  lookup_[entry.get()] = entry;
  entry->addChangeObserver(childrenObserver_);
  // Group observers hear of the entry before the resync set off by the settings change tells its
  // approvals.
  fireEntryAdded_(entry);
  fireSettingsChanged_(*this);
}

void WhitelistGroup::removeEntry(std::shared_ptr<Whitelist> entry)
{
  if (entry == nullptr)
    return;
  detach_(entry);
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
  fireEntryRemoved_(entry);
  fireSettingsChanged_(*this);
}

void WhitelistGroup::clearAll()
{
  // An entry listed twice is in the copy twice: for A, A, B the first call removes both A, yet
  // observers are told of three removals.
  const auto entries = entries_;
  for (const auto& entry : entries)
    removeEntry(entry);
}

void WhitelistGroup::addGroupObserver(std::shared_ptr<GroupObserver> observer)
{
  if (observer == nullptr || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
    return;
  observers_.push_back(std::move(observer));
}

void WhitelistGroup::removeGroupObserver(std::shared_ptr<GroupObserver> observer)
{
  const auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it != observers_.end())
    observers_.erase(it);
}

void WhitelistGroup::addApprovalObserver(std::shared_ptr<WhitelistWatch::ApprovalObserver> observer)
{
  watch_->addApprovalObserver(std::move(observer));
}

void WhitelistGroup::removeApprovalObserver(std::shared_ptr<WhitelistWatch::ApprovalObserver> observer)
{
  watch_->removeApprovalObserver(std::move(observer));
}

void WhitelistGroup::setDataCollector(DataCollector* collector) { watch_->setDataCollector(collector); }

void WhitelistGroup::entryChanged_(Whitelist& entry)
{
  // Only a bare reference arrives here; lookup_ gives the shared pointer that group observers are
  // handed. An entry no longer in it is not reported to them.
  const auto it = lookup_.find(&entry);
  if (it != lookup_.end())
  {
    const std::shared_ptr<Whitelist> shared = it->second;  // observers may remove it
    fireEntryChanged_(shared);
  }
  // While entries of removed zones are dropped the watch resyncs once, at the end.
  if (!dropping_)
    fireSettingsChanged_(*this);
}

const UTILS::GeoFilter* WhitelistGroup::zoneOf_(const Whitelist& entry)
{
  if (const auto* names = dynamic_cast<const PlatformNamesWhitelist*>(&entry))
    return names->zone();
  if (const auto* categories = dynamic_cast<const CategoryFilterWhitelist*>(&entry))
    return categories->zone();
  return nullptr;
}

// Unless silent, the watch and the entries swap the zone for null, so that the resync at the end
// tells lost approvals with a null zone and not with a pointer to a zone that is going: (P, A)
// first becomes (P, null) and is then revoked as that.
void WhitelistGroup::dropZones_(const std::vector<const UTILS::GeoFilter*>& zones, bool silently)
{
  // The watch's approvals of the zones leave first (moved to no zone, or
  // forgotten), so that nothing re-tests a zone that is going.
  for (const UTILS::GeoFilter* zone : zones)
  {
    if (silently)
      watch_->forgetZone(zone);
    else
      watch_->updateZonePointer(zone, nullptr);
  }
  bool dropped = false;
  dropping_ = true;
  for (const UTILS::GeoFilter* zone : zones)
  {
    for (std::size_t i = 0; i < entries_.size();)
    {
      const std::shared_ptr<Whitelist> entry = entries_[i];
      if (!entry->isZoneReferenced(zone))
      {
        ++i;
        continue;
      }
      // The entry is still attached: if it reports this change, group observers get entryChanged
      // before entryRemoved, while dropping_ holds the resync back.
      entry->updateZonePointer(zone, nullptr);
      detach_(entry);
      // After an erasure i stays, since the next entry has moved into its place: with A, B, C and
      // B dropped at 1, C is tested at 1 next.
      entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
      i = std::min(i, entries_.size());
      fireEntryRemoved_(entry);
      dropped = true;
    }
  }
  dropping_ = false;
  if (silently)
  {
    // Observers told in the loop may have changed the group and so caused a resync, which can
    // bring back approvals of these zones or of no zone. They are forgotten again, so that the
    // last resync has none of them to revoke.
    for (const UTILS::GeoFilter* zone : zones)
      watch_->forgetZone(zone);
    watch_->forgetZone(nullptr);
  }
  if (dropped)
    fireSettingsChanged_(*this);
}

void WhitelistGroup::detach_(const std::shared_ptr<Whitelist>& entry)
{
  entry->removeChangeObserver(childrenObserver_);
  lookup_.erase(entry.get());
}

void WhitelistGroup::fireEntryAdded_(const std::shared_ptr<Whitelist>& entry)
{
  // The round runs over a copy, as observers may add or remove observers: one taken off meanwhile
  // is still told in this round, one added is not.
  const auto observers = observers_;
  for (const auto& o : observers)
    o->entryAdded(entry);
}

void WhitelistGroup::fireEntryRemoved_(const std::shared_ptr<Whitelist>& entry)
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->entryRemoved(entry);
}

void WhitelistGroup::fireEntryChanged_(const std::shared_ptr<Whitelist>& entry)
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->entryChanged(entry);
}
}
