/*
 * Works out approval events by comparing sets. resync_ builds the full set of pairs from the
 * collector's platforms and the whitelist's answers, and its differences from approvals_ become
 * the events; it runs after a change of the whitelist and when a new whitelist or collector is
 * set. A single platform that arrives or leaves touches only its own pairs. Both listeners hold a
 * bare pointer back to the watch, so they are detached before it goes.
 */
#include "plugins/zonwarden/WhitelistWatch.h"

#include <algorithm>
#include <iterator>

#include "plugins/zonwarden/DataCollector.h"
#include "plugins/zonwarden/Platform.h"
#include "plugins/zonwarden/Whitelist.h"

namespace GeoAlerts
{
WhitelistWatch::ApprovalObserver::~ApprovalObserver() = default;

class WhitelistWatch::WhitelistListener : public Whitelist::ChangeObserver
{
public:
  explicit WhitelistListener(WhitelistWatch* watch) : watch_(watch) {}
  void settingsChanged(Whitelist&) override { watch_->resync_(); }

private:
  WhitelistWatch* watch_;
};

class WhitelistWatch::PlatformListener : public DataCollector::DataPointObserver
{
public:
  explicit PlatformListener(WhitelistWatch* watch) : watch_(watch) {}
  void platformAdded(const Platform& platform) override { watch_->platformAdded_(platform); }
  void platformRemoved(const Platform& platform) override { watch_->platformRemoved_(platform); }
  void platformFlushed(const Platform&) override {}
  void positionUpdated(const Platform&) override {}
  void scenarioPredelete() override {}
  // Approvals are keyed by platform address, so none is kept past the end of the scenario.
  void scenarioDeleted() override { watch_->clear_(); }

private:
  WhitelistWatch* watch_;
};

WhitelistWatch::WhitelistWatch()
    : whitelistListener_(std::make_shared<WhitelistListener>(this)),
      platformListener_(std::make_shared<PlatformListener>(this))
{
}

WhitelistWatch::~WhitelistWatch()
{
  // The collector goes first, which also empties approvals_.
  setDataCollector(nullptr);
  setWhitelist(nullptr);
  observers_.clear();
}

void WhitelistWatch::setWhitelist(Whitelist* whitelist)
{
  if (whitelist == whitelist_)
    return;
  if (whitelist_ != nullptr)
    whitelist_->removeChangeObserver(whitelistListener_);
  whitelist_ = whitelist;
  if (whitelist_ == nullptr)
    return;
  whitelist_->addChangeObserver(whitelistListener_);
  resync_();
}

void WhitelistWatch::setDataCollector(DataCollector* collector)
{
  if (collector == collector_)
    return;
  if (collector_ != nullptr)
    collector_->removeDataPointObserver(platformListener_);
  collector_ = collector;
  if (collector_ == nullptr)
  {
    clear_();
    return;
  }
  collector_->addDataPointObserver(platformListener_);
  resync_();
}

void WhitelistWatch::addApprovalObserver(std::shared_ptr<ApprovalObserver> observer)
{
  if (observer != nullptr)
    observers_.push_back(std::move(observer));
}

void WhitelistWatch::removeApprovalObserver(std::shared_ptr<ApprovalObserver> observer)
{
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void WhitelistWatch::updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  if (oldZone == newZone)
    return;
  // The zone is part of the set's key and cannot be edited in place, so the pairs are taken out
  // and put in anew. A platform approved in both zones ends with one pair: (P, A) and (P, B) with
  // A moved to B leave (P, B).
  std::vector<const Platform*> moved;
  for (auto it = approvals_.begin(); it != approvals_.end();)
  {
    if (it->second == oldZone)
    {
      moved.push_back(it->first);
      it = approvals_.erase(it);
    }
    else
      ++it;
  }
  for (const Platform* platform : moved)
    approvals_.insert(Approval(platform, newZone));
}

void WhitelistWatch::forgetZone(const UTILS::GeoFilter* zone)
{
  for (auto it = approvals_.begin(); it != approvals_.end();)
    it = it->second == zone ? approvals_.erase(it) : std::next(it);
}

void WhitelistWatch::resync_()
{
  // Without a collector or a whitelist this set stays empty, and every approval still held is told
  // as revoked.
  std::set<Approval> current;
  if (collector_ != nullptr && whitelist_ != nullptr)
  {
    std::vector<const UTILS::GeoFilter*> zones;
    for (const Platform* platform : collector_->platforms())
    {
      zones.clear();
      if (!whitelist_->isApproved(*platform, zones))
        continue;
      for (const UTILS::GeoFilter* zone : zones)
        current.insert(Approval(platform, zone));
    }
  }
  std::vector<Approval> added;
  std::vector<Approval> revoked;
  // Both sets are sorted alike, as set_difference requires. With (P1, A), (P2, A) held and (P1,
  // A), (P1, B) current, (P1, B) is added and (P2, A) revoked.
  std::set_difference(current.begin(), current.end(), approvals_.begin(), approvals_.end(), std::back_inserter(added));
  std::set_difference(approvals_.begin(), approvals_.end(), current.begin(), current.end(),
                      std::back_inserter(revoked));
  // The new state is in place before the first event, so an observer that reads approvals() or
  // sets off another resync starts from it.
  approvals_.swap(current);
  for (const Approval& a : added)
    fireApprovalAdded_(a.first, a.second);
  for (const Approval& a : revoked)
    fireApprovalRevoked_(a.first, a.second);
}

void WhitelistWatch::platformAdded_(const Platform& platform)
{
  if (whitelist_ == nullptr)
    return;
  std::vector<const UTILS::GeoFilter*> zones;
  if (!whitelist_->isApproved(platform, zones))
    return;
  for (const UTILS::GeoFilter* zone : zones)
  {
    // Only a pair that is new to the set is told, so a platform reported again causes no second
    // event.
    if (approvals_.insert(Approval(&platform, zone)).second)
      fireApprovalAdded_(&platform, zone);
  }
}

void WhitelistWatch::platformRemoved_(const Platform& platform)
{
  // Pairs are ordered by platform first, and a null zone sorts before the others, so the
  // platform's pairs form one run that starts here. With (P1, A), (P2, A), (P2, B), (P3, A),
  // removing P2 erases the middle two.
  auto first = approvals_.lower_bound(Approval(&platform, nullptr));
  auto last = first;
  while (last != approvals_.end() && last->first == &platform)
    ++last;
  approvals_.erase(first, last);
}

void WhitelistWatch::fireApprovalAdded_(const Platform* platform, const UTILS::GeoFilter* zone)
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->approvalAdded(platform, zone);
}

void WhitelistWatch::fireApprovalRevoked_(const Platform* platform, const UTILS::GeoFilter* zone)
{
  const auto observers = observers_;
  for (const auto& o : observers)
    o->approvalRevoked(platform, zone);
}
}
