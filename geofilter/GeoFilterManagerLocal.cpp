/*
 * Keeps an owning list of zones beside lookup tables by pointer and by name, which have to change
 * together. Each change first updates list, tables and change counter, then tells the listeners,
 * and only then deletes a zone that went, so listeners see the new state while the old pointer is
 * still valid.
 */
#include "geofilter/GeoFilterManagerLocal.h"

#include <algorithm>

namespace UTILS
{
namespace
{
constexpr int DONE = 0;
constexpr int REFUSED = 1;
}

GeoFilterManagerLocal::~GeoFilterManagerLocal()
{
  for (GeoFilter* zone : zones_)
    delete zone;
}

template <class Call>
void GeoFilterManagerLocal::tell_(Call call) const
{
  // A listener may remove itself while it is told.
  const std::vector<GeoFilterManagerListener*> listeners = listeners_;
  // Going through the copy, a listener removed during the round is still called, and one added
  // hears only of later changes.
  for (GeoFilterManagerListener* listener : listeners)
    call(listener);
}

bool GeoFilterManagerLocal::holds_(const GeoFilter* zone) const { return held_.count(zone) != 0; }

// A replacement passes the zone it replaces as except, so it may keep that zone's name.
bool GeoFilterManagerLocal::nameTaken_(const std::string& name, const GeoFilter* except) const
{
  const auto it = byName_.find(name);
  return it != byName_.end() && it->second != except;
}

void GeoFilterManagerLocal::index_(GeoFilter* zone)
{
  held_.insert(zone);
  const std::string& name = zone->getName();
  byName_.emplace(name, zone);
  // The name is copied so that unindex_ finds the right entry even if the zone has been renamed
  // since.
  nameOf_.emplace(zone, name);
}

void GeoFilterManagerLocal::unindex_(const GeoFilter* zone)
{
  held_.erase(zone);
  const auto named = nameOf_.find(zone);
  if (named == nameOf_.end())
    return;
  const auto it = byName_.find(named->second);
  if (it != byName_.end() && it->second == zone)
    byName_.erase(it);
  nameOf_.erase(named);
}

int GeoFilterManagerLocal::addFilter(GeoFilter* zone)
{
  if (zone == nullptr || holds_(zone) || nameTaken_(zone->getName(), nullptr))
    return REFUSED;
  zones_.push_back(zone);
  index_(zone);
  ++changes_;
  tell_([zone](GeoFilterManagerListener* l) { l->filterAdded(zone); });
  return DONE;
}

void GeoFilterManagerLocal::removeFilter(const GeoFilter* zone)
{
  const auto it = std::find(zones_.begin(), zones_.end(), zone);
  if (it == zones_.end())
    return;
  GeoFilter* owned = *it;
  zones_.erase(it);
  unindex_(owned);
  // The zone's own revision leaves the sum, so it is added here: with changes_ 5 and a zone at 3,
  // revision() goes from 8 to 9, not back to 6.
  changes_ += 1 + owned->revision();
  tell_([owned](GeoFilterManagerListener* l) { l->filterRemoved(owned); });
  delete owned;
}

int GeoFilterManagerLocal::replaceFilter(const GeoFilter* old, GeoFilter* replacement)
{
  const auto it = std::find(zones_.begin(), zones_.end(), old);
  if (it == zones_.end() || replacement == nullptr || holds_(replacement) ||
      nameTaken_(replacement->getName(), old))
    return REFUSED;
  GeoFilter* owned = *it;
  *it = replacement;
  // The old zone has to leave first: with equal names, emplace would keep its entry and unindex_
  // would then erase it, leaving the new zone's name free to be taken again.
  unindex_(owned);
  index_(replacement);
  changes_ += 1 + owned->revision();
  tell_([owned, replacement](GeoFilterManagerListener* l) { l->filterPointerChange(owned, replacement); });
  tell_([replacement](GeoFilterManagerListener* l) { l->filterUpdated(replacement); });
  delete owned;
  return DONE;
}

int GeoFilterManagerLocal::setVisible(const GeoFilter* zone, bool visible)
{
  const auto it = std::find(zones_.begin(), zones_.end(), zone);
  if (it == zones_.end())
    return REFUSED;
  GeoFilter* owned = *it;
  owned->setVisible(visible);
  ++changes_;
  tell_([owned](GeoFilterManagerListener* l) { l->filterUpdated(owned); });
  return DONE;
}

void GeoFilterManagerLocal::addListener(GeoFilterManagerListener* listener)
{
  if (listener != nullptr)
    listeners_.push_back(listener);
}

void GeoFilterManagerLocal::removeListener(GeoFilterManagerListener* listener)
{
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end())
    listeners_.erase(it);
}

void GeoFilterManagerLocal::clearFilters()
{
  std::vector<GeoFilter*> gone;
  // Emptied before the listeners are told, so a zone that one of them adds in clearedAll stays
  // held and is not deleted below.
  gone.swap(zones_);
  held_.clear();
  byName_.clear();
  nameOf_.clear();
  ++changes_;
  for (const GeoFilter* zone : gone)
    changes_ += zone->revision();
  tell_([](GeoFilterManagerListener* l) { l->clearedAll(); });
  for (GeoFilter* zone : gone)
    delete zone;
}

std::uint64_t GeoFilterManagerLocal::revision() const
{
  std::uint64_t sum = changes_;
  for (const GeoFilter* zone : zones_)
    sum += zone->revision();
  return sum;
}

// Compares current names in the order added, so a zone renamed in place is found by its new name,
// although nameTaken_ still goes by the old one.
GeoFilter* GeoFilterManagerLocal::geoFilter(const std::string& name) const
{
  for (GeoFilter* zone : zones_)
  {
    if (zone->getName() == name)
      return zone;
  }
  return nullptr;
}
}
