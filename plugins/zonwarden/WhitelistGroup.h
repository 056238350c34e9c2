#ifndef KORV_PLUGINS_ZONWARDEN_WHITELISTGROUP_H
#define KORV_PLUGINS_ZONWARDEN_WHITELISTGROUP_H

// The one list of whitelist entries of the plug-in, for all zones together. It
// approves a platform in a zone when any entry does, keeps the entries in step with
// the zones (a removed zone takes its entries along), tells its group observers of
// every added, removed and changed entry, and owns the whitelist watch that turns
// approvals into events. Host main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/zonwarden/Whitelist.h"
#include "plugins/zonwarden/WhitelistWatch.h"

class GeoFilterEnableState;

namespace UTILS
{
class GeoFilterManager;
}

namespace GeoAlerts
{
class DataCollector;

class WhitelistGroup : public Whitelist
{
public:
  class GroupObserver
  {
  public:
    virtual ~GroupObserver();
    virtual void entryAdded(std::shared_ptr<Whitelist> entry) = 0;
    virtual void entryRemoved(std::shared_ptr<Whitelist> entry) = 0;
    virtual void entryChanged(std::shared_ptr<Whitelist> entry) = 0;
  };

  class ChildrenChanged;
  class ManagerObserver;

  // Listens to the zone manager and the enable state (neither owned) until destroyed.
  WhitelistGroup(UTILS::GeoFilterManager& zones, GeoFilterEnableState& enableState);
  // Nobody is told.
  ~WhitelistGroup() override;
  WhitelistGroup(const WhitelistGroup&) = delete;
  WhitelistGroup& operator=(const WhitelistGroup&) = delete;

  // The first entry that approves decides.
  bool isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const override;
  // The list becomes every zone in which some entry approves the platform, each
  // once, in ascending address order.
  bool isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const override;
  bool isZoneReferenced(const UTILS::GeoFilter* zone) const override;
  // The watch first, then every entry.
  void updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) override;
  void processZoneUpdate(const UTILS::GeoFilter* zone) override;
  // Empty: the group itself is never listed.
  std::string listText() const override;

  // Appends the entry (also when it is there already).
  void addEntry(std::shared_ptr<Whitelist> entry);
  // Removes every occurrence; observers are told also when it was not there.
  void removeEntry(std::shared_ptr<Whitelist> entry);
  // Removes every entry, in list order.
  void clearAll();
  void entries(std::vector<std::shared_ptr<Whitelist>>& entries) const { entries = entries_; }

  // An observer registered already is not added again.
  void addGroupObserver(std::shared_ptr<GroupObserver> observer);
  void removeGroupObserver(std::shared_ptr<GroupObserver> observer);
  // Handed on to the watch.
  void addApprovalObserver(std::shared_ptr<WhitelistWatch::ApprovalObserver> observer);
  void removeApprovalObserver(std::shared_ptr<WhitelistWatch::ApprovalObserver> observer);
  void setDataCollector(DataCollector* collector);

  const WhitelistWatch& watch() const { return *watch_; }

private:
  void fireEntryAdded_(const std::shared_ptr<Whitelist>& entry);
  void fireEntryRemoved_(const std::shared_ptr<Whitelist>& entry);
  void fireEntryChanged_(const std::shared_ptr<Whitelist>& entry);
  void entryChanged_(Whitelist& entry);
  // Drops the entries of the zones (removed from the zone manager) and detaches
  // them. `silently`: the watch forgets the zones' approvals without telling.
  void dropZones_(const std::vector<const UTILS::GeoFilter*>& zones, bool silently);
  void detach_(const std::shared_ptr<Whitelist>& entry);
  // The zone an entry of a known kind names; null otherwise.
  static const UTILS::GeoFilter* zoneOf_(const Whitelist& entry);

  UTILS::GeoFilterManager& zones_;
  GeoFilterEnableState& enableState_;
  std::unique_ptr<ManagerObserver> managerObserver_;
  std::vector<std::shared_ptr<Whitelist>> entries_;
  std::map<Whitelist*, std::shared_ptr<Whitelist>> lookup_;
  std::shared_ptr<ChildrenChanged> childrenObserver_;
  std::unique_ptr<WhitelistWatch> watch_;
  std::vector<std::shared_ptr<GroupObserver>> observers_;
  bool dropping_ = false;
};
}

#endif
