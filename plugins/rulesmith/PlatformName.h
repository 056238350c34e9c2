#ifndef KORV_PLUGINS_RULESMITH_PLATFORMNAME_H
#define KORV_PLUGINS_RULESMITH_PLATFORMNAME_H

// Names platforms after one of their category-data categories (the name
// category), over the spans of time in which their category data pass a filter:
// the name goes into the scenario as call-sign generic data ("KORVID_Callsign"),
// one point each time the name to show changes. One object serves one
// application of the platform-name tab: given its filter once, then applied to
// every platform.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "pluginutils/CategoryMatchFilter.h"

namespace PUCategoryFilter
{
class Manager;
}

namespace PlatformConfigPlugin
{
class PlatformName
{
public:
  // One selection: a value of a category and whether it passes.
  struct Entry
  {
    std::string value;
    bool checked = false;
  };

  // The filter is built on the manager's category dictionary (not owned; it
  // must outlive this object) and brought up to date with it.
  explicit PlatformName(const PUCategoryFilter::Manager& manager);
  virtual ~PlatformName();
  PlatformName(const PlatformName&) = delete;
  PlatformName& operator=(const PlatformName&) = delete;

  // The name category, and the category values that pass (category name ->
  // selection). Every category named takes part in the filter.
  void setFilter(const std::string& nameCategory, const std::multimap<std::string, Entry>& selections);
  // Writes the platform's names: nothing when it has no data of a filter
  // category or of the name category; otherwise its earlier call-sign data are
  // replaced by the names computed, written when they change.
  void apply(unsigned long platformId);

private:
  typedef std::vector<PIData::PICategoryDataPoint> Points;

  // The name in force at `time`: the value of the last name point at or before it.
  std::string getName_(double time, const Points& names) const;
  void addNameToScenario_(unsigned long platformId, double time, const Points& names);

  PUCategoryFilter::CategoryMatchFilter matchFilter_;
  std::set<std::string> filterCategories_;
  std::string nameCategory_;
  std::string lastName_;
  bool callSignCleared_ = false;
};
}

#endif
