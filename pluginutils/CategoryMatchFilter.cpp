/*
 * Decides whether a platform's category data passes a set of checks keyed by the ints of a shared
 * manager. The checks hold raw pointers to value maps that this filter owns, so copying, removal
 * and destruction each handle them explicitly. When the manager drops categories or values, the
 * keeper callbacks shift the checks to the new numbering. Matching walks the checks rather than
 * the platform's data, and the first failing category ends it.
 */
#include "pluginutils/CategoryMatchFilter.h"

#include "framework/data/PIDataCategories.h"
#include "pluginutils/CategoryChecks.h"

namespace PUCategoryFilter
{
namespace
{
// Saving and loading must use the same two separators, or texts already saved no longer read back.
const char CATEGORY_SEPARATOR[] = "`";
const char VALUE_SEPARATOR[] = "~";
}

CategoryMatchFilter::CategoryMatchFilter(CategoryManager& manager) : CategoryValueKeeper(manager), manager_(manager) {}

CategoryMatchFilter::CategoryMatchFilter(const CategoryMatchFilter& other)
  : CategoryValueKeeper(other.manager_), manager_(other.manager_)
{
  // The copy must be deep, since each filter's destructor deletes its own value maps.
  CopyCategoryChecks(&other.checks_, &checks_, true);
}

CategoryMatchFilter& CategoryMatchFilter::operator=(const CategoryMatchFilter& other)
{
  // Without this test, self-assignment would delete the checks before copying them.
  if (this == &other)
    return *this;
  // The member is a reference, so this assigns to the manager object itself, and every filter
  // sharing it sees the change.
  manager_ = other.manager_;
  DeleteCategoryChecks(&checks_);
  CopyCategoryChecks(&other.checks_, &checks_, true);
  return *this;
}

CategoryMatchFilter::~CategoryMatchFilter() { DeleteCategoryChecks(&checks_); }

bool CategoryMatchFilter::unlistedCheck_(const ValueChecksMap& values)
{
  // As SynchronizeCategoryLists gives it: true without an "Unlisted Value" entry.
  const auto unlisted = values.find(CATEGORY_UNLISTED_VALUE_INT);
  return unlisted == values.end() || unlisted->second;
}

void CategoryMatchFilter::addKeptCategoryValues(int category, std::vector<int>& kept) const
{
  const auto found = checks_.find(category);
  if (found == checks_.end() || found->second.second == nullptr)
    return;
  const ValueChecksMap& values = *found->second.second;
  const bool unlisted = unlistedCheck_(values);
  for (const auto& check : values)
  {
    // A check equal to the unlisted one needs no keeping, because synchronize would give a
    // returning value the same check.
    if (check.first >= 0 && check.second != unlisted)
      kept.push_back(check.first);
  }
}

void CategoryMatchFilter::categoryValuesRemoved(int category, const std::vector<int>& removed)
{
  const auto found = checks_.find(category);
  if (found == checks_.end() || found->second.second == nullptr || removed.empty())
    return;
  ValueChecksMap& values = *found->second.second;
  ValueChecksMap renumbered;
  auto next = removed.begin();
  int below = 0;
  // Relies on `removed` being in ascending order, as the map is. With 1 and 3 removed, checks 0,
  // 1, 2, 4 become 0, 1, 2: the old 1 is dropped, 2 moves down by one and 4 by two.
  for (const auto& check : values)
  {
    if (check.first < 0)
    {
      renumbered.emplace_hint(renumbered.end(), check);
      continue;
    }
    while (next != removed.end() && *next < check.first)
    {
      ++next;
      ++below;
    }
    if (next != removed.end() && *next == check.first)
      continue;
    renumbered.emplace_hint(renumbered.end(), check.first - below, check.second);
  }
  values.swap(renumbered);
}

void CategoryMatchFilter::categoryRemoved(int category)
{
  mCategoryValuesCheck renumbered;
  for (const auto& entry : checks_)
  {
    // Only the removed category's map is deleted; the other pointers move over to the new map.
    // Removing category 2 leaves 1 in place and turns 3 into 2.
    if (entry.first == category)
      delete entry.second.second;
    else
      renumbered.emplace_hint(renumbered.end(), entry.first > category ? entry.first - 1 : entry.first, entry.second);
  }
  checks_.swap(renumbered);
}

void CategoryMatchFilter::synchronize() { SynchronizeCategoryLists(&manager_.categoryLists(), &checks_, true, false); }

void CategoryMatchFilter::checkAll(bool check) { SetCheckAll(&checks_, check); }

void CategoryMatchFilter::checkCategory(const std::string& category, bool check)
{
  SetCheckAllCategorysValues(&checks_, category, &manager_, check);
}

void CategoryMatchFilter::checkValue(const std::string& category, const std::string& value, bool check)
{
  SetCheckCategoryValue(&checks_, category, value, &manager_, check);
  // Must follow the value change, as the category's own check is derived from its value checks.
  SetCategoryCheckBasedOnValueChecks(&checks_, category, &manager_);
}

bool CategoryMatchFilter::doesCategoryMatch(const std::map<std::string, std::string>& values) const
{
  for (const auto& item : checks_)
  {
    // An unchecked category sets no condition, whatever its value checks say.
    if (!item.second.first || !item.second.second)
      continue;
    const ValueChecksMap& checks = *item.second.second;
    const auto value = values.find(manager_.getCategoryNameString(item.first));
    if (value == values.end())
    {
      // A platform without this category fails only if a "No Value" entry exists and is unchecked.
      const auto noValue = checks.find(CATEGORY_NO_VALUE_INT);
      if (noValue != checks.end() && !noValue->second)
        return false;
      continue;
    }
    int category = CATEGORY_NONE_INT;
    int valueInt = CATEGORY_NONE_INT;
    if (!manager_.getCategoryNameAndValue(value->first, value->second, &category, &valueInt))
      continue;
    if (checks.empty())
      return false;
    // A value's own check takes precedence; the "Unlisted Value" entry decides only for values
    // without one, and they fail if that entry is absent.
    const auto listed = checks.find(valueInt);
    if (listed != checks.end())
    {
      if (!listed->second)
        return false;
      continue;
    }
    const auto unlisted = checks.find(CATEGORY_UNLISTED_VALUE_INT);
    if (unlisted == checks.end() || !unlisted->second)
      return false;
  }
  return true;
}

bool CategoryMatchFilter::doesPlatformMatch(unsigned long id) const
{
  std::map<std::string, std::string> values;
  PIData::retrieveCurrentCategoryData(id, &values);
  return doesCategoryMatch(values);
}

std::string CategoryMatchFilter::saveToString() const
{
  return GetCategoryChecksString(&checks_, &manager_, CATEGORY_SEPARATOR, VALUE_SEPARATOR);
}

bool CategoryMatchFilter::loadFromString(const std::string& text)
{
  // The old checks go before the text is read, so a failed load does not bring them back.
  DeleteCategoryChecks(&checks_);
  const bool read = AddCategoryChecksFromString(text, &checks_, &manager_, CATEGORY_SEPARATOR, VALUE_SEPARATOR);
  // The text leaves out exactly the reserved entries that were unchecked.
  InsertUnlistedAndNoValueItems(&checks_, true, false, true, false);
  return !read;
}
}
