#ifndef KORV_GEOFILTER_GEOFILTERMANAGERLOCAL_H
#define KORV_GEOFILTER_GEOFILTERMANAGERLOCAL_H

// A zone manager that keeps its zones in the plug-in's own memory, for frames and
// tools that work without the host's shared geo-filter service. It owns the zones
// it accepts and refuses (1, the caller keeps the zone) a null zone, a zone it
// already holds and a zone whose name another zone has. Its listeners hear of every
// change as the shared service reports them: filterAdded; filterPointerChange then
// filterUpdated for a replacement; filterUpdated for a visibility change;
// filterRemoved; clearedAll. A zone that goes is deleted after the listeners were
// told. Main thread only. The names compared when a zone comes are those the held
// zones had when they came (a held zone is renamed by replacing it): zones and names
// are indexed, so that adding a zone does not look at every zone held.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "geofilter/GeoFilterClasses.h"

namespace UTILS
{
class GeoFilterManagerLocal : public GeoFilterManager
{
public:
  GeoFilterManagerLocal() = default;
  GeoFilterManagerLocal(const GeoFilterManagerLocal&) = delete;
  GeoFilterManagerLocal& operator=(const GeoFilterManagerLocal&) = delete;
  // Deletes the zones; the listeners are not told.
  ~GeoFilterManagerLocal() override;

  int addFilter(GeoFilter* zone) override;
  void removeFilter(const GeoFilter* zone) override;
  // 1 for an unknown old zone, a null replacement, one already held, or a name
  // another zone has.
  int replaceFilter(const GeoFilter* old, GeoFilter* replacement) override;
  // 1 for an unknown zone.
  int setVisible(const GeoFilter* zone, bool visible) override;
  // Appends the listener (the same one may be added twice; null is ignored); the
  // zones already held are not reported to it.
  void addListener(GeoFilterManagerListener* listener) override;
  // Removes the first registration of the listener.
  void removeListener(GeoFilterManagerListener* listener) override;
  void clearFilters() override;
  std::vector<GeoFilter*> getGeoFilters() const override { return zones_; }
  GeoFilter* geoFilter(const std::string& name) const override;
  // A number that grows at every change of what the manager holds: a zone added,
  // removed, replaced, shown or hidden, the zones cleared, or any zone held changed
  // through its own members (GeoFilter::revision). Equal numbers: the same zones,
  // as they were. It costs a look at each zone held.
  std::uint64_t revision() const;

private:
  template <class Call>
  void tell_(Call call) const;
  bool holds_(const GeoFilter* zone) const;
  bool nameTaken_(const std::string& name, const GeoFilter* except) const;
  void index_(GeoFilter* zone);
  void unindex_(const GeoFilter* zone);

  std::vector<GeoFilter*> zones_;  // owned, in the order added
  std::unordered_set<const GeoFilter*> held_;                 // the zones of zones_
  std::unordered_map<std::string, GeoFilter*> byName_;       // each zone under its name
  std::unordered_map<const GeoFilter*, std::string> nameOf_;  // the name each zone is indexed under
  std::vector<GeoFilterManagerListener*> listeners_;
  // The changes of the set of zones, with the revisions of the zones that went (so
  // that revision() never comes back to a number it gave).
  std::uint64_t changes_ = 0;
};
}

#endif
