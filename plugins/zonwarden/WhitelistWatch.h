#ifndef KORV_PLUGINS_ZONWARDEN_WHITELISTWATCH_H
#define KORV_PLUGINS_ZONWARDEN_WHITELISTWATCH_H

// Keeps the (platform, zone) pairs in which the whitelist approves a known platform
// and tells its approval observers when a pair comes or goes. It follows changes of
// the whitelist (a resync: every addition is told before any revocation) and the
// arrival and removal of platforms; a platform that leaves takes its approvals
// along silently. Host main thread only.

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace UTILS
{
class GeoFilter;
}

namespace GeoAlerts
{
class DataCollector;
class Platform;
class Whitelist;

class WhitelistWatch
{
public:
  class ApprovalObserver
  {
  public:
    virtual ~ApprovalObserver();
    virtual void approvalAdded(const Platform* platform, const UTILS::GeoFilter* zone) = 0;
    virtual void approvalRevoked(const Platform* platform, const UTILS::GeoFilter* zone) = 0;
  };

  typedef std::pair<const Platform*, const UTILS::GeoFilter*> Approval;

  WhitelistWatch();
  // Detaches from the collector and the whitelist; nobody is told.
  virtual ~WhitelistWatch();
  WhitelistWatch(const WhitelistWatch&) = delete;
  WhitelistWatch& operator=(const WhitelistWatch&) = delete;

  // Listens to the whitelist (not owned) and resyncs; null keeps the approvals.
  void setWhitelist(Whitelist* whitelist);
  // Listens to the collector (not owned) and resyncs; null forgets the approvals
  // silently.
  void setDataCollector(DataCollector* collector);
  // The same observer may be added twice and is then told twice.
  void addApprovalObserver(std::shared_ptr<ApprovalObserver> observer);
  // Removes every registration of the observer.
  void removeApprovalObserver(std::shared_ptr<ApprovalObserver> observer);
  // Every approval in the first zone becomes one in the second; nobody is told.
  void updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  // Forgets every approval in the zone; nobody is told.
  void forgetZone(const UTILS::GeoFilter* zone);

  const std::set<Approval>& approvals() const { return approvals_; }

private:
  class WhitelistListener;
  class PlatformListener;

  void resync_();
  void clear_() { approvals_.clear(); }
  void platformAdded_(const Platform& platform);
  void platformRemoved_(const Platform& platform);
  void fireApprovalAdded_(const Platform* platform, const UTILS::GeoFilter* zone);
  void fireApprovalRevoked_(const Platform* platform, const UTILS::GeoFilter* zone);

  Whitelist* whitelist_ = nullptr;
  DataCollector* collector_ = nullptr;
  std::shared_ptr<WhitelistListener> whitelistListener_;
  std::shared_ptr<PlatformListener> platformListener_;
  std::set<Approval> approvals_;
  std::vector<std::shared_ptr<ApprovalObserver>> observers_;
};
}

#endif
