#ifndef KORV_PLUGINS_ZONWARDEN_WHITELIST_H
#define KORV_PLUGINS_ZONWARDEN_WHITELIST_H

// A whitelist exempts platforms from the alerts of one zone: a platform it approves
// in a zone never violates that zone. Zones are known by address (the zone manager
// owns them). Every effective change of a whitelist's settings is told to its change
// observers, synchronously and in registration order. Host main thread only.

#include <memory>
#include <string>
#include <vector>

namespace UTILS
{
class GeoFilter;
}

namespace GeoAlerts
{
class Platform;

class Whitelist
{
public:
  class ChangeObserver
  {
  public:
    virtual ~ChangeObserver();
    virtual void settingsChanged(Whitelist& whitelist) = 0;
  };

  Whitelist() = default;
  // Observers are not copied with a whitelist.
  Whitelist(const Whitelist&) : observers_() {}
  Whitelist& operator=(const Whitelist&) { return *this; }
  virtual ~Whitelist();

  // The platform is exempt from that zone.
  virtual bool isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const = 0;
  // True when the platform is exempt in at least one zone; the zones are appended
  // to the list (a single whitelist), or the list is emptied when there is none.
  virtual bool isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const = 0;
  virtual bool isZoneReferenced(const UTILS::GeoFilter* zone) const = 0;
  // The first zone object was replaced by the second (null: the zone was removed).
  virtual void updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) = 0;
  // The zone's definition or enable state changed.
  virtual void processZoneUpdate(const UTILS::GeoFilter* zone) = 0;
  // The line of the whitelist page: the zone's name ("N/A" without a zone), a tab,
  // then what the whitelist approves.
  virtual std::string listText() const = 0;

  // The same observer may be added twice and is then told twice.
  void addChangeObserver(std::shared_ptr<ChangeObserver> observer);
  // Removes every registration of the observer.
  void removeChangeObserver(std::shared_ptr<ChangeObserver> observer);

protected:
  void fireSettingsChanged_(Whitelist& whitelist);

private:
  std::vector<std::shared_ptr<ChangeObserver>> observers_;
};
}

#endif
