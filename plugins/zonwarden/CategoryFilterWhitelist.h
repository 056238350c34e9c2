#ifndef KORV_PLUGINS_ZONWARDEN_CATEGORYFILTERWHITELIST_H
#define KORV_PLUGINS_ZONWARDEN_CATEGORYFILTERWHITELIST_H

// The whitelist by category data: approves, in its zone, every platform that its
// category-and-name filter matches (an expression on the name and checks on the
// platform's current category data). A fresh filter matches every platform.

#include <memory>
#include <string>
#include <vector>

#include "plugins/zonwarden/Whitelist.h"

class CategoryManager;

namespace PUCategoryFilter
{
class CategoryAndNameFilter;
}

namespace GeoAlerts
{
class CategoryFilterWhitelist : public Whitelist
{
public:
  // A fresh filter on the category manager, which must outlive the whitelist.
  explicit CategoryFilterWhitelist(CategoryManager& categories, const UTILS::GeoFilter* zone = nullptr);
  CategoryFilterWhitelist(const CategoryFilterWhitelist& other);
  ~CategoryFilterWhitelist() override;

  bool isApproved(const Platform& platform, const UTILS::GeoFilter& zone) const override;
  bool isApproved(const Platform& platform, std::vector<const UTILS::GeoFilter*>& zones) const override;
  bool isZoneReferenced(const UTILS::GeoFilter* zone) const override;
  // Takes the new zone and notifies.
  void updateZonePointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone) override;
  void processZoneUpdate(const UTILS::GeoFilter* zone) override;
  // "<zone>\t<the filter's saved text>".
  std::string listText() const override;

  const UTILS::GeoFilter* zone() const { return zone_; }
  // Does not notify.
  void setZone(const UTILS::GeoFilter* zone) { zone_ = zone; }
  const PUCategoryFilter::CategoryAndNameFilter& filter() const { return *filter_; }
  // Copies the filter and notifies, unless its saved text equals the own one.
  void setFilter(const PUCategoryFilter::CategoryAndNameFilter& filter);

  // Same zone object and equal saved filter texts.
  bool operator==(const CategoryFilterWhitelist& other) const;
  bool operator!=(const CategoryFilterWhitelist& other) const { return !(*this == other); }
  // Takes the other's zone and filter, and notifies, unless already equal.
  CategoryFilterWhitelist& operator=(const CategoryFilterWhitelist& other);

private:
  std::unique_ptr<PUCategoryFilter::CategoryAndNameFilter> filter_;
  const UTILS::GeoFilter* zone_ = nullptr;
};
}

#endif
