/*
 * Approves a platform in one zone when a category-and-name filter matches it. The zone is an
 * unowned pointer compared by identity, so when a zone object is replaced the new pointer has to
 * come in through updateZonePointer. Changes taken by the functions here end in
 * fireSettingsChanged_, while setting an equal filter or assigning an equal whitelist stays
 * silent.
 */
#include "plugins/zonwarden/CategoryFilterWhitelist.h"

#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Platform.h"
#include "pluginutils/CategoryAndNameFilter.h"

namespace GeoAlerts
{
CategoryFilterWhitelist::CategoryFilterWhitelist(CategoryManager& categories, const UTILS::GeoFilter* zone)
    : filter_(new PUCategoryFilter::CategoryAndNameFilter(categories)), zone_(zone)
{
}

// The filter is cloned, so a later edit of one whitelist's filter leaves the other's alone; the
// zone pointer is shared.
CategoryFilterWhitelist::CategoryFilterWhitelist(const CategoryFilterWhitelist& other)
    : Whitelist(other), filter_(new PUCategoryFilter::CategoryAndNameFilter(*other.filter_)), zone_(other.zone_)
{
}

CategoryFilterWhitelist::~CategoryFilterWhitelist() = default;

bool CategoryFilterWhitelist::isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const
{
  if (zone_ == nullptr || zone_ != &zone)
    return false;
  return filter_->doesPlatformMatch(platform.id());
}

bool CategoryFilterWhitelist::isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const
{
  // Success appends to whatever the caller's list holds, while a refusal empties the list, earlier
  // entries included.
  if (zone_ != nullptr && isApproved(platform, *zone_))
  {
    zones.push_back(zone_);
    return true;
  }
  zones.clear();
  return false;
}

bool CategoryFilterWhitelist::isZoneReferenced(const UTILS::GeoFilter* zone) const { return zone_ == zone; }

void CategoryFilterWhitelist::updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  // A null oldZone matches a whitelist without a zone, which then takes newZone.
  if (zone_ != oldZone)
    return;
  zone_ = newZone;
  fireSettingsChanged_(*this);
}

void CategoryFilterWhitelist::processZoneUpdate(const UTILS::GeoFilter* zone)
{
  if (zone_ == zone)
    fireSettingsChanged_(*this);
}

std::string CategoryFilterWhitelist::listText() const
{
  return (zone_ != nullptr ? zone_->getName() : std::string("N/A")) + "\t" + filter_->saveToString();
}

void CategoryFilterWhitelist::setFilter(const PUCategoryFilter::CategoryAndNameFilter& filter)
{
  // The address test comes first and spares building both texts when the whitelist is handed its
  // own filter.
  if (&filter == filter_.get() || filter.saveToString() == filter_->saveToString())
    return;
  *filter_ = filter;
  fireSettingsChanged_(*this);
}

bool CategoryFilterWhitelist::operator==(const CategoryFilterWhitelist& other) const
{
  return zone_ == other.zone_ && filter_->saveToString() == other.filter_->saveToString();
}

CategoryFilterWhitelist& CategoryFilterWhitelist::operator=(const CategoryFilterWhitelist& other)
{
  if (this == &other || *this == other)
    return *this;
  zone_ = other.zone_;
  *filter_ = *other.filter_;
  fireSettingsChanged_(*this);
  return *this;
}
}
