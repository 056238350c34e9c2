/*
 * Keeps category values over time: a history maps each category int to an owned map from time to
 * value int, and a lookup takes the latest entry at or before the asked time. Snapshots of current
 * values are built from a history with that same lookup, and the comparison functions work on
 * either form. Data enter one entry at a time or by copying another history, and leave by limits
 * on count or age or by explicit removal. Functions that take names and texts first turn them into
 * ints through a manager and then call the int versions.
 */
#include "pluginutils/CategoryDataHistory.h"

#include <iostream>
#include <iterator>

namespace
{
// Key of the entry that the limit functions keep whatever its age. It sorts before every time from
// 0 up, so they look for it only at the start of the map.
constexpr double NO_TIME = -1.0;

// The entry in force at the time, or end().
CategoryTimeValues::const_iterator inForce(const CategoryTimeValues& values, double time)
{
  // upper_bound finds the first entry later than the time, so the one before it is in force. With
  // entries at 10 and 20, time 15 gives the entry at 10, time 20 the one at 20, and time 5 gives
  // end().
  auto it = values.upper_bound(time);
  if (it == values.begin())
    return values.end();
  return std::prev(it);
}

CategoryTimeValues* timeMapFor(CategoryHistory& history, int category)
{
  // The reference to the slot lets a new category, for which operator[] inserts null, and an
  // existing null map be filled the same way. The history owns the new map.
  CategoryTimeValues*& slot = history[category];
  if (!slot)
    slot = new CategoryTimeValues;
  return slot;
}
}

// On false *value is -1, if there is a value pointer at all, and *valueTime keeps what it held.
bool GetCategoryValueAtGivenTime(const double& time, const CategoryHistory* history, const int& category,
                                 int* value, double* valueTime)
{
  if (!value)
    return false;
  *value = CATEGORY_NONE_INT;
  if (!history)
    return false;
  const auto found = history->find(category);
  if (found == history->end() || !found->second || found->second->empty())
    return false;
  const auto entry = inForce(*found->second, time);
  if (entry == found->second->end())
    return false;
  *value = entry->second;
  if (valueTime)
    *valueTime = entry->first;
  return true;
}

bool GetCategoryValueAtGivenTime(const CurrentCategoryValues* current, const int& category, int* value,
                                 double* valueTime)
{
  if (!value)
    return false;
  *value = CATEGORY_NONE_INT;
  if (!current || category == CATEGORY_NONE_INT)
    return false;
  const auto found = current->find(category);
  if (found == current->end())
    return false;
  *value = found->second.first;
  if (valueTime)
    *valueTime = found->second.second;
  return true;
}

// Rebuilds the snapshot from scratch. Categories with nothing in force at the time are left out,
// so true does not mean that any value was found.
bool GetCategoryDataAtGivenTime(const double& time, const CategoryHistory* history, CurrentCategoryValues* current)
{
  if (!history || !current)
    return false;
  current->clear();
  for (const auto& item : *history)
  {
    if (item.first == CATEGORY_NONE_INT || !item.second || item.second->empty())
      continue;
    const auto entry = inForce(*item.second, time);
    // The pair is turned round: the history holds time -> value, the snapshot (value, time).
    if (entry != item.second->end())
      (*current)[item.first] = std::make_pair(entry->second, entry->first);
  }
  return true;
}

bool AddCategoryDataToGiven(const int& category, const int& value, const double& time, CategoryHistory* history,
                            const bool& replace)
{
  if (category == CATEGORY_NONE_INT || value == CATEGORY_NONE_INT || !history)
    return false;
  auto found = history->find(category);
  if (found == history->end())
    found = history->emplace(category, new CategoryTimeValues).first;
  else if (!found->second)
  {
    std::cerr << "Unexpected NULL.\n";
    return false;
  }
  // Without replace, emplace leaves an entry already at this time as it is, and the result is
  // still true.
  if (replace)
    (*found->second)[time] = value;
  else
    found->second->emplace(time, value);
  return true;
}

void LimitCategoryDataByPoints(CategoryTimeValues* values, const std::uint64_t& points)
{
  if (!values || values->size() <= points)
    return;
  const std::uint64_t excess = values->size() - points;
  const auto first = values->begin();
  if (first->first != NO_TIME)
  {
    // The map is in time order, so the first entries are the oldest. With 5 entries and a limit of
    // 3, the first 2 go.
    values->erase(first, std::next(first, static_cast<std::ptrdiff_t>(excess)));
    return;
  }
  if (excess == 1)
    return;
  // Read before the erase, which invalidates the iterator.
  const int untimed = first->second;
  // One more than the excess goes because the untimed entry is erased too and then put back. With
  // keys -1, 10, 20, 30, 40 and a limit of 3, the excess is 2, three entries go, and -1, 30, 40
  // remain. The cap matters for a limit of 0, where excess + 1 would run past the end; only the
  // untimed entry is then left.
  const std::uint64_t drop = std::min<std::uint64_t>(excess + 1, values->size());
  values->erase(first, std::next(first, static_cast<std::ptrdiff_t>(drop)));
  (*values)[NO_TIME] = untimed;
}

void LimitCategoryDataByTime(CategoryTimeValues* values, const std::uint64_t& seconds, const double& currentTime)
{
  if (!values || values->empty())
    return;
  const double cutOff = seconds > 0 ? currentTime - static_cast<double>(seconds) : currentTime;
  const bool untimed = values->begin()->first == NO_TIME;
  const int untimedValue = values->begin()->second;
  // lower_bound keeps an entry exactly at the cut-off. At current time 30 with 10 seconds the
  // cut-off is 20: an entry at 10 goes, one at 20 stays. The map can end up empty, which the
  // lookups treat as having no value.
  values->erase(values->begin(), values->lower_bound(cutOff));
  if (untimed)
    (*values)[NO_TIME] = untimedValue;
}

namespace
{
// Any other limit type leaves the data alone. A null map may be passed, as both limit functions
// check for it.
void limitOne(CategoryTimeValues* values, UTILS::EDataLimitType type, std::uint64_t limit, double currentTime)
{
  if (type == UTILS::DATA_LIMIT_TYPE_POINTS)
    LimitCategoryDataByPoints(values, limit);
  else if (type == UTILS::DATA_LIMIT_TYPE_SECONDS)
    LimitCategoryDataByTime(values, limit, currentTime);
}
}

void LimitCategoryData(CategoryHistory* history, const int& category, const bool& apply,
                       const UTILS::EDataLimitType& type, const std::uint64_t& limit, const double& currentTime)
{
  if (!apply || !history)
    return;
  const auto found = history->find(category);
  if (found != history->end())
    limitOne(found->second, type, limit, currentTime);
}

void LimitCategoryData(CategoryHistory* history, const bool& apply, const UTILS::EDataLimitType& type,
                       const std::uint64_t& limit, const double& currentTime)
{
  if (!apply || !history)
    return;
  for (auto& item : *history)
    limitOne(item.second, type, limit, currentTime);
}

// Frees the time map before dropping its entry, as the history owns it through a plain pointer.
// Higher category ints keep their keys here; nothing is renumbered.
void RemoveCategory(CategoryHistory* history, const int& category)
{
  if (!history)
    return;
  const auto found = history->find(category);
  if (found == history->end())
    return;
  delete found->second;
  history->erase(found);
}

void RemoveCategory(CurrentCategoryValues* current, const int& category)
{
  if (current)
    current->erase(category);
}

void RemoveCategoryValue(CategoryHistory* history, const int& category, const int& value)
{
  if (!history)
    return;
  const auto found = history->find(category);
  if (found == history->end() || !found->second)
    return;
  CategoryTimeValues& values = *found->second;
  // erase returns the next entry, so the loop never steps from an erased one. The time map stays
  // even when its last entry goes.
  for (auto it = values.begin(); it != values.end();)
    it = it->second == value ? values.erase(it) : std::next(it);
}

// The name and text must still be listed in the manager when this is called, since the ints come
// from there; otherwise nothing is removed.
void RemoveCategoryValue(CategoryHistory* history, const std::string& name, const std::string& text,
                         const CategoryManager* manager)
{
  int category = CATEGORY_NONE_INT;
  int value = CATEGORY_NONE_INT;
  if (!history || !manager || name.empty() || text.empty() ||
      !manager->getCategoryNameAndValue(name, text, &category, &value))
    return;
  RemoveCategoryValue(history, category, value);
}

void RemoveCategoryValue(CurrentCategoryValues* current, const int& category, const int& value)
{
  if (!current)
    return;
  const auto found = current->find(category);
  if (found != current->end() && found->second.first == value)
    current->erase(found);
}

// Returns 0 when the entry was removed and 1 otherwise. The time must match a key exactly, unlike
// the lookups that take the entry in force, and the value must match too.
int RemoveCategoryDataItem(const int& category, const int& value, const double& time, CategoryHistory* history)
{
  if (!history)
    return 1;
  const auto found = history->find(category);
  if (found == history->end() || !found->second || found->second->empty())
    return 1;
  const auto entry = found->second->find(time);
  if (entry == found->second->end() || entry->second != value)
    return 1;
  found->second->erase(entry);
  return 0;
}

// Frees the time maps but not the history itself, which is left empty and can be filled again.
void DeleteCategoryData(CategoryHistory* history)
{
  if (!history)
    return;
  for (auto& item : *history)
    delete item.second;
  history->clear();
}

bool CategoryDataEqualTo(const CategoryHistory* history, const double& time, const int& category, const int& value)
{
  int found = CATEGORY_NONE_INT;
  // The lookup has to succeed first, so asking for value -1 does not match a category without
  // data.
  return history && GetCategoryValueAtGivenTime(time, history, category, &found, nullptr) && found == value;
}

bool CategoryDataEqualTo(const CategoryHistory* history, const double& time, const std::string& name,
                         const std::string& text, const CategoryManager* manager)
{
  int category = CATEGORY_NONE_INT;
  int value = CATEGORY_NONE_INT;
  if (!manager || !manager->getCategoryNameAndValue(name, text, &category, &value))
    return false;
  return CategoryDataEqualTo(history, time, category, value);
}

bool CategoryDataEqualTo(const CurrentCategoryValues* current, const int& category, const int& value)
{
  if (!current)
    return false;
  const auto found = current->find(category);
  return found != current->end() && found->second.first == value;
}

bool CategoryDataEqualTo(const CurrentCategoryValues* current, const std::string& name, const std::string& text,
                         const CategoryManager* manager)
{
  int category = CATEGORY_NONE_INT;
  int value = CATEGORY_NONE_INT;
  if (!manager || !manager->getCategoryNameAndValue(name, text, &category, &value))
    return false;
  return CategoryDataEqualTo(current, category, value);
}

bool CategoryDataEqual(const CurrentCategoryValues& a, const CurrentCategoryValues& b)
{
  if (a.size() != b.size())
    return false;
  // Both maps are sorted by category int and have equal size, so walking them in step compares
  // like with like and j needs no end check. Times are ignored: (1, 10) and (1, 99) for the same
  // category count as equal.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
  {
    if (i->first != j->first || i->second.first != j->second.first)
      return false;
  }
  return true;
}

// Merges into the target: an entry at the same time is overwritten, the target's other entries
// stay.
void CopyCategoryDataFromToSameCategoryManager(const CategoryHistory* from, CategoryHistory* to)
{
  if (!from || !to)
    return;
  for (const auto& item : *from)
  {
    if (item.first == CATEGORY_NONE_INT || !item.second)
      continue;
    CategoryTimeValues* target = timeMapFor(*to, item.first);
    for (const auto& entry : *item.second)
    {
      if (entry.second != CATEGORY_NONE_INT)
        (*target)[entry.first] = entry.second;
    }
  }
}

void CopyCategoryDataFromToSameCategoryManager(const CurrentCategoryValues& from, CurrentCategoryValues* to,
                                               const bool& clearFirst)
{
  if (!to)
    return;
  if (clearFirst)
    to->clear();
  for (const auto& item : from)
    (*to)[item.first] = item.second;
}

// Ints mean something only within their own manager, so each is translated through its text. A
// category that is 2 in the source may become 0 in the target, and names and values the target
// manager lacks are added to it.
void CopyCategoryDataFromTo(const CategoryHistory* from, const CategoryManager* fromManager, CategoryHistory* to,
                            CategoryManager* toManager)
{
  if (!from || !to)
    return;
  // With a shared manager, or none for the target, the ints are copied unchanged.
  if (fromManager == toManager || !toManager)
  {
    CopyCategoryDataFromToSameCategoryManager(from, to);
    return;
  }
  if (!fromManager)
  {
    std::cerr << "ERRROR:  Unexpected NULL\n";
    return;
  }
  for (const auto& item : *from)
  {
    if (item.first == CATEGORY_NONE_INT || !item.second)
      continue;
    const std::string name = fromManager->getCategoryNameString(item.first);
    int category = CATEGORY_NONE_INT;
    if (name.empty() || !toManager->addAndGetCategoryName(name, &category))
      continue;
    CategoryTimeValues* target = timeMapFor(*to, category);
    for (const auto& entry : *item.second)
    {
      if (entry.second == CATEGORY_NONE_INT)
        continue;
      const std::string text = fromManager->getCategoryValueString(item.first, entry.second);
      int value = CATEGORY_NONE_INT;
      // Reserved values pass through the same way: -2 becomes "No Value" and comes back as -2
      // without being added to the target manager.
      if (text.empty() || !toManager->addAndGetCategoryValue(category, text, &value))
        continue;
      (*target)[entry.first] = value;
    }
  }
}
