#ifndef KORV_PLUGINUTILS_CATEGORYMATCHFILTER_H
#define KORV_PLUGINUTILS_CATEGORYMATCHFILTER_H

// Tests a platform's current category data against a check set whose ints
// belong to a category manager shared with other filters (not owned; it must
// outlive the filter). The filter keeps its checks on the manager's values
// through the manager's removals (it is one of the manager's keepers): a check
// stays with its value's text.

#include <map>
#include <string>
#include <vector>

#include "pluginutils/CategoryData.h"

namespace FXEX
{
class FXCheckTreeList;
}

namespace PUCategoryFilter
{
class CategoryMatchFilter : private CategoryValueKeeper
{
public:
  explicit CategoryMatchFilter(CategoryManager& manager);
  // The same manager, a deep copy of the checks.
  CategoryMatchFilter(const CategoryMatchFilter& other);
  // Copies the other filter's manager into this filter's manager (nothing when
  // both share one), then its checks.
  CategoryMatchFilter& operator=(const CategoryMatchFilter& other);
  virtual ~CategoryMatchFilter();

  // Brings the checks in line with the manager's categories and values: new
  // values take their category's "Unlisted Value" check.
  void synchronize();
  void checkAll(bool check);
  void checkCategory(const std::string& category, bool check);
  // Sets one value check; the category takes part when any of its values does.
  void checkValue(const std::string& category, const std::string& value, bool check);
  // Shows the checks in a check tree (UpdateCategoryTreeList); built with the FOX
  // widgets of the filters (korvPluginUtilsFox).
  void updateTree(FXEX::FXCheckTreeList* tree) const;

  CategoryManager& manager() const { return manager_; }
  const mCategoryValuesCheck& checks() const { return checks_; }

  // Category name -> current value text of a platform. A pair the manager does
  // not know passes its category.
  bool doesCategoryMatch(const std::map<std::string, std::string>& values) const;
  // The platform's current category data from the host.
  bool doesPlatformMatch(unsigned long id) const;

  // The check text with "`" and "~" as separators.
  std::string saveToString() const;
  // Replaces the checks by those of a check text. An "Unlisted Value" or "No
  // Value" entry the text leaves out was unchecked when written and reads back
  // unchecked. True on failure (an empty text among others).
  bool loadFromString(const std::string& text);

private:
  // The check a value not yet in the checks gets at the next synchronize.
  static bool unlistedCheck_(const ValueChecksMap& values);
  void addKeptCategoryValues(int category, std::vector<int>& kept) const override;
  void categoryValuesRemoved(int category, const std::vector<int>& removed) override;
  void categoryRemoved(int category) override;

  CategoryManager& manager_;
  mCategoryValuesCheck checks_;
};
}

#endif
