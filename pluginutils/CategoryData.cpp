/*
 * Keeps three parallel views of every category: its texts by position, the set of its value ints,
 * and a name index that leads to the category int and a text-to-int map. Lookups by int go through
 * the texts, lookups by name or text through the index, so a change has to reach all three views.
 * Adding hands out the current count as the next int, which works because removals close the gap
 * they leave. Removals also tell the registered keepers, so the ints they hold shift along;
 * renaming changes no int and tells nobody. The manager owns its views through raw pointers and
 * does not own its keepers.
 */
#include "pluginutils/CategoryData.h"

#include <algorithm>
#include <iostream>

// The extern declaration in the header gives these constants external linkage; without that
// include a const at namespace scope would be private to this translation unit.
const char* const CATEGORY_NO_VALUE_STRING = "No Value";
const char* const CATEGORY_UNLISTED_VALUE_STRING = "Unlisted Value";

namespace
{
const char* const PLATFORM_TYPE = "Platform Type";
// The order fixes the value ints of a new manager: "Unknown" is 0, "Aircraft" 3 and "Contact" 13.
// Moving an entry changes the int its text gets.
const char* const PLATFORM_TYPES[] = {"Unknown",    "Surface Ship",   "Submarine",    "Aircraft", "Satellite",
                                      "Helicopter", "Missile",        "Decoy",        "Buoy",     "Reference Site",
                                      "Land Vehicle", "Land Site",    "Torpedo",      "Contact"};

// Only reports: nothing is thrown, so a caller that cannot go on has to return by itself.
void error(const char* text) { std::cerr << "ERROR:  " << text << "\n"; }
}

// ---------------------------------------------------------------------------

CategoryStrings::CategoryStrings(const std::string& name) : name_(name) {}

CategoryStrings::~CategoryStrings() = default;

// The listed range is tested first, then the two reserved ints. Any other int, -1 included, gives
// an empty string, which callers in the manager take as "no such value".
std::string CategoryStrings::getCategoryValueString(const int& value) const
{
  if (value >= 0 && static_cast<std::size_t>(value) < values_.size())
    return values_[static_cast<std::size_t>(value)];
  if (value == CATEGORY_NO_VALUE_INT)
    return CATEGORY_NO_VALUE_STRING;
  if (value == CATEGORY_UNLISTED_VALUE_INT)
    return CATEGORY_UNLISTED_VALUE_STRING;
  return std::string();
}

void CategoryStrings::appendValueString(const std::string& text)
{
  // An empty text is still appended, because position equals value int and skipping it would shift
  // every later text.
  if (text.empty())
    error("Unexpected empty string.");
  values_.push_back(text);
}

void CategoryStrings::removeCategoryValue(const std::string& text)
{
  const auto it = std::find(values_.begin(), values_.end(), text);
  if (it != values_.end())
    values_.erase(it);
}

void CategoryStrings::renameCategoryValue(const int& value, const std::string& text)
{
  if (value >= 0 && static_cast<std::size_t>(value) < values_.size())
    values_[static_cast<std::size_t>(value)] = text;
}

// One pass over the texts with a cursor into the positions. With texts a, b, c, d and positions 0
// and 2, b and d are kept. The cursor moves only on a match, so the positions must ascend: given 2
// then 0, only position 2 would be removed.
void CategoryStrings::removeValuesAt(const std::vector<int>& positions)
{
  std::vector<std::string> kept;
  // The min keeps the unsigned subtraction from wrapping round when there are more positions than
  // texts.
  kept.reserve(values_.size() - std::min(values_.size(), positions.size()));
  auto next = positions.begin();
  for (std::size_t i = 0; i < values_.size(); ++i)
  {
    if (next != positions.end() && static_cast<std::size_t>(*next) == i)
      ++next;
    else
      kept.push_back(std::move(values_[i]));
  }
  values_.swap(kept);
}

// ---------------------------------------------------------------------------

CategoryValueKeeper::CategoryValueKeeper(CategoryManager& manager)
  : keptBy_(&manager), slot_(manager.keepers_.size())
{
  // slot_ was set to the old size in the initialiser list, which is the position this push_back
  // fills.
  manager.keepers_.push_back(this);
}

CategoryValueKeeper::~CategoryValueKeeper()
{
  // Null once the manager has been destroyed; there is then no list to leave.
  if (keptBy_ == nullptr)
    return;
  // The last keeper takes this one's place: as quick with 100,000 filters.
  std::vector<CategoryValueKeeper*>& keepers = keptBy_->keepers_;
  CategoryValueKeeper* last = keepers.back();
  // Order in the list is given up for constant time. With five keepers, when slot 1 leaves, the
  // keeper from slot 4 moves to slot 1 and has to learn its new slot. If this keeper is itself the
  // last, it is written over itself and then popped.
  keepers[slot_] = last;
  last->slot_ = slot_;
  keepers.pop_back();
}

// ---------------------------------------------------------------------------

CategoryManager::CategoryManager()
{
  for (const char* value : PLATFORM_TYPES)
    addAndGetCategoryNameAndValue(PLATFORM_TYPE, value, nullptr, nullptr);
}

// The members start out empty, so the assignment has nothing to release and the platform types are
// not seeded first.
CategoryManager::CategoryManager(const CategoryManager& other) { *this = other; }

CategoryManager& CategoryManager::operator=(const CategoryManager& other)
{
  // Without this test clear() would destroy the source before it is copied.
  if (this == &other)
    return *this;
  clear();
  // Each pointer gets its own copy of what it points to, as both managers delete their own. The
  // ints are copied unchanged, so an int of the source means the same in the copy.
  for (const auto& item : other.mCategoryLists)
    mCategoryLists[item.first] = item.second ? new std::set<int>(*item.second) : nullptr;
  for (const CategoryStrings* strings : other.mCategoryStrings)
    mCategoryStrings.push_back(strings ? new CategoryStrings(*strings) : nullptr);
  for (const auto& item : other.mCategoryNameIndex)
  {
    mCategoryNameIndex[item.first] =
        std::make_pair(item.second.first, item.second.second ? new ValueIndex(*item.second.second) : nullptr);
  }
  return *this;
}

CategoryManager::~CategoryManager()
{
  // Cuts the link so that a keeper destroyed later does not reach into the keeper list of a
  // manager that is gone.
  for (CategoryValueKeeper* keeper : keepers_)
    keeper->keptBy_ = nullptr;
  clear();
}

// Deletes what the containers point to before emptying them. The keepers stay registered and are
// not told.
void CategoryManager::clear()
{
  for (auto& item : mCategoryLists)
    delete item.second;
  mCategoryLists.clear();
  for (CategoryStrings* strings : mCategoryStrings)
    delete strings;
  mCategoryStrings.clear();
  for (auto& item : mCategoryNameIndex)
    delete item.second.second;
  mCategoryNameIndex.clear();
}

bool CategoryManager::addAndGetCategoryName(const std::string& name, int* category)
{
  if (name.empty())
    return false;
  const auto found = mCategoryNameIndex.find(name);
  if (found != mCategoryNameIndex.end())
  {
    if (category)
      *category = found->second.first;
    return true;
  }
  // The ints in use are 0 .. n-1 without gaps, so the count is the next free one; removeCategory
  // keeps it so by renumbering.
  const int index = static_cast<int>(mCategoryNameIndex.size());
  // Everything new is allocated and the vector's room reserved before the first container changes,
  // so the push_back below does not have to reallocate.
  auto values = std::make_unique<ValueIndex>();
  auto strings = std::make_unique<CategoryStrings>(name);
  auto set = std::make_unique<std::set<int>>();
  mCategoryStrings.reserve(mCategoryStrings.size() + 1);
  // The reference stays valid while the other containers change. For a new int the entry is a null
  // pointer, and deleting that does nothing.
  std::set<int>*& slot = mCategoryLists[index];
  mCategoryNameIndex[name] = std::make_pair(index, values.release());
  mCategoryStrings.push_back(strings.release());
  delete slot;
  slot = set.release();
  if (category)
    *category = index;
  return true;
}

// Const, yet it returns a modifiable map: constness covers the stored pointer, not the map behind
// it. The adding, removing and renaming methods rely on this.
CategoryManager::ValueIndex* CategoryManager::valueIndex_(const std::string& name, int* category) const
{
  const auto found = mCategoryNameIndex.find(name);
  if (found == mCategoryNameIndex.end())
    return nullptr;
  if (category)
    *category = found->second.first;
  return found->second.second;
}

bool CategoryManager::addAndGetCategoryValue(const int& category, const std::string& text, int* value)
{
  if (text.empty())
    return false;
  const std::string name = getCategoryNameString(category);
  if (name.empty())
    return false;
  // Tested before the index, so the reserved texts never get an ordinary int here.
  if (text == CATEGORY_NO_VALUE_STRING || text == CATEGORY_UNLISTED_VALUE_STRING)
  {
    if (value)
      *value = text == CATEGORY_NO_VALUE_STRING ? CATEGORY_NO_VALUE_INT : CATEGORY_UNLISTED_VALUE_INT;
    return true;
  }
  ValueIndex* values = valueIndex_(name, nullptr);
  if (!values)
    return false;
  const auto found = values->find(text);
  if (found != values->end())
  {
    if (value)
      *value = found->second;
    return true;
  }
  // As with categories, the count is the next int. The text then goes to the same position in the
  // strings, and the int into the category's set.
  const int index = static_cast<int>(values->size());
  if (value)
    *value = index;
  (*values)[text] = index;
  CategoryStrings* strings = _getNonConstCategoryStrings(category);
  if (!strings)
  {
    error("Unexpected NULL");
    return false;
  }
  strings->appendValueString(text);
  const auto set = mCategoryLists.find(category);
  if (set == mCategoryLists.end() || !set->second)
  {
    error("Unexpected failure to find item");
    return false;
  }
  set->second->insert(index);
  return true;
}

bool CategoryManager::addAndGetCategoryNameAndValue(const std::string& name, const std::string& text, int* category,
                                                    int* value)
{
  // A local int is used because the caller may pass null for the category, while the value step
  // needs the int in any case.
  int index = CATEGORY_NONE_INT;
  if (!addAndGetCategoryName(name, &index))
    return false;
  if (category)
    *category = index;
  return addAndGetCategoryValue(index, text, value);
}

bool CategoryManager::getCategoryName(const std::string& name, int* category) const
{
  if (!category)
    return false;
  const auto found = mCategoryNameIndex.find(name);
  if (found == mCategoryNameIndex.end())
    return false;
  *category = found->second.first;
  return true;
}

bool CategoryManager::getCategoryNameAndValue(const std::string& name, const std::string& text, int* category,
                                              int* value) const
{
  if (text.empty() || !category || !value)
    return false;
  const auto found = mCategoryNameIndex.find(name);
  if (found == mCategoryNameIndex.end())
    return false;
  *category = found->second.first;
  // The category int is written as soon as the name is found, so it may have changed even when the
  // value is not found and the result is false.
  if (const ValueIndex* values = found->second.second)
  {
    const auto listed = values->find(text);
    if (listed != values->end())
    {
      *value = listed->second;
      return true;
    }
  }
  if (text == CATEGORY_NO_VALUE_STRING)
  {
    *value = CATEGORY_NO_VALUE_INT;
    return true;
  }
  if (text == CATEGORY_UNLISTED_VALUE_STRING)
  {
    *value = CATEGORY_UNLISTED_VALUE_INT;
    return true;
  }
  return false;
}

std::string CategoryManager::getCategoryNameString(const int& category) const
{
  const CategoryStrings* strings = getCategoryStrings(category);
  return strings ? strings->getCategoryNameString() : std::string();
}

std::string CategoryManager::getCategoryValueString(const int& category, const int& value) const
{
  const CategoryStrings* strings = getCategoryStrings(category);
  return strings ? strings->getCategoryValueString(value) : std::string();
}

std::string CategoryManager::getCategoryValueString(const std::string& name, const int& value) const
{
  const auto found = mCategoryNameIndex.find(name);
  return found == mCategoryNameIndex.end() ? std::string() : getCategoryValueString(found->second.first, value);
}

const CategoryStrings* CategoryManager::getCategoryStrings(const int& category) const
{
  if (category < 0 || static_cast<std::size_t>(category) >= mCategoryStrings.size())
    return nullptr;
  return mCategoryStrings[static_cast<std::size_t>(category)];
}

CategoryStrings* CategoryManager::_getNonConstCategoryStrings(const int& category)
{
  // Casting const away is sound as this method is itself non-const and the strings are held as
  // non-const pointers.
  return const_cast<CategoryStrings*>(getCategoryStrings(category));
}

const std::map<std::string, int>* CategoryManager::_getCategoryValueInts(const std::string& name, int* category) const
{
  return valueIndex_(name, category);
}

void CategoryManager::removeCategory(const int& category)
{
  const auto set = mCategoryLists.find(category);
  if (set == mCategoryLists.end())
    return;
  delete set->second;
  mCategoryLists.erase(set);
  // Moves the set pointers to their new keys without copying a set. Removing category 1 of 0 .. 3
  // leaves 0, turns 2 into 1 and 3 into 2.
  CategoryListsMap renumbered;
  for (const auto& item : mCategoryLists)
    renumbered[item.first > category ? item.first - 1 : item.first] = item.second;
  mCategoryLists.swap(renumbered);
  // Keepers are called when the value sets are already renumbered but the texts and the name index
  // are not, so an override should work from the int it is given and not look names up in the
  // manager.
  for (CategoryValueKeeper* keeper : keepers_)
    keeper->categoryRemoved(category);

  CategoryStrings* strings = _getNonConstCategoryStrings(category);
  if (!strings)
  {
    error("Unexpected NULL");
    return;
  }
  // A copy, since the getter returns a reference into the object deleted next and the name is
  // still needed to find the index entry.
  const std::string name = strings->getCategoryNameString();
  delete strings;
  mCategoryStrings.erase(mCategoryStrings.begin() + category);

  const auto entry = mCategoryNameIndex.find(name);
  if (entry == mCategoryNameIndex.end())
  {
    error("Unexpected value");
    return;
  }
  delete entry->second.second;
  mCategoryNameIndex.erase(entry);
  for (auto& item : mCategoryNameIndex)
  {
    if (item.second.first > category)
      --item.second.first;
  }
}

void CategoryManager::removeCategoryValue(const int& category, const int& value)
{
  if (value < 0)
    return;
  const auto set = mCategoryLists.find(category);
  if (set == mCategoryLists.end())
    return;
  if (set->second)
  {
    std::set<int> renumbered;
    // Built as a new set because the elements of a set cannot be changed in place. Removing 1 from
    // 0, 1, 2, 3 gives 0, 1, 2.
    for (const int v : *set->second)
    {
      if (v != value)
        renumbered.insert(v > value ? v - 1 : v);
    }
    set->second->swap(renumbered);
  }
  const std::vector<int> removed{value};
  for (CategoryValueKeeper* keeper : keepers_)
    keeper->categoryValuesRemoved(category, removed);

  CategoryStrings* strings = _getNonConstCategoryStrings(category);
  // Read before the text is removed: the index is keyed by text, so the int alone would not find
  // its entry.
  const std::string text = strings ? strings->getCategoryValueString(value) : std::string();
  if (strings)
    strings->removeCategoryValue(text);
  const std::string name = strings ? strings->getCategoryNameString() : std::string();
  const auto entry = name.empty() ? mCategoryNameIndex.end() : mCategoryNameIndex.find(name);
  if (entry == mCategoryNameIndex.end() || entry->second.first != category || !entry->second.second || text.empty())
  {
    error("Unexpected value.");
    return;
  }
  ValueIndex& values = *entry->second.second;
  values.erase(text);
  for (auto& item : values)
  {
    if (item.second > value)
      --item.second;
  }
}

// Does in one pass what repeated single removals would do with a renumbering each time. The list
// is taken by value, so it can be sorted and trimmed here.
std::size_t CategoryManager::removeCategoryValues(const int& category, std::vector<int> values)
{
  CategoryStrings* strings = _getNonConstCategoryStrings(category);
  const auto set = mCategoryLists.find(category);
  ValueIndex* index = strings ? valueIndex_(strings->getCategoryNameString(), nullptr) : nullptr;
  if (!strings || set == mCategoryLists.end() || !set->second || !index)
    return 0;
  const int count = static_cast<int>(strings->values().size());
  // Sorted, distinct and in range is what both removeValuesAt and the keepers expect. With five
  // values, a request for 3, 1, 3, 9 becomes 1, 3.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  values.erase(std::remove_if(values.begin(), values.end(), [count](int v) { return v < 0 || v >= count; }),
               values.end());
  if (values.empty())
    return 0;

  // Old int -> new int, -1 for a removed one.
  std::vector<int> renumbered(static_cast<std::size_t>(count));
  auto next = values.begin();
  int below = 0;
  // Each value that stays goes down by the number of removed ones below it. With five values and 1
  // and 3 removed, the table is 0, -1, 1, -1, 2.
  for (int v = 0; v < count; ++v)
  {
    if (next != values.end() && *next == v)
    {
      renumbered[static_cast<std::size_t>(v)] = CATEGORY_NONE_INT;
      ++next;
      ++below;
    }
    else
      renumbered[static_cast<std::size_t>(v)] = v - below;
  }
  for (auto it = index->begin(); it != index->end();)
  {
    const int v = it->second;
    // The range test guards the table access; an int outside the table is carried over unchanged.
    const int now = v >= 0 && v < count ? renumbered[static_cast<std::size_t>(v)] : v;
    if (now == CATEGORY_NONE_INT)
    {
      it = index->erase(it);
      continue;
    }
    it->second = now;
    ++it;
  }
  std::set<int> listed;
  for (const int v : *set->second)
  {
    const int now = v >= 0 && v < count ? renumbered[static_cast<std::size_t>(v)] : v;
    if (now != CATEGORY_NONE_INT)
      listed.emplace_hint(listed.end(), now);
  }
  set->second->swap(listed);
  strings->removeValuesAt(values);
  // The keepers come last here, with all three views already renumbered. The ints passed are the
  // old ones, from before the removal.
  for (CategoryValueKeeper* keeper : keepers_)
    keeper->categoryValuesRemoved(category, values);
  return values.size();
}

std::vector<int> CategoryManager::keptCategoryValues(const int& category) const
{
  std::vector<int> kept;
  for (const CategoryValueKeeper* keeper : keepers_)
    keeper->addKeptCategoryValues(category, kept);
  // Several keepers may report the same value, and each appends in its own order, hence the sort
  // and the removal of duplicates.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

bool CategoryManager::isSeededValue(const std::string& name, const std::string& text)
{
  if (name != PLATFORM_TYPE)
    return false;
  for (const char* value : PLATFORM_TYPES)
  {
    if (text == value)
      return true;
  }
  return false;
}

bool CategoryManager::renameCategory(const int& category, const std::string& name)
{
  if (name.empty())
    return false;
  CategoryStrings* strings = _getNonConstCategoryStrings(category);
  if (!strings || strings->getCategoryNameString().empty())
  {
    error("Unexpected value.");
    return false;
  }
  // Also refuses the category's present name, as that is in the index too; no error line is
  // written for it.
  if (mCategoryNameIndex.count(name))
    return false;
  const auto entry = mCategoryNameIndex.find(strings->getCategoryNameString());
  if (entry == mCategoryNameIndex.end() || entry->second.first != category)
  {
    error("Unexpected value.");
    return false;
  }
  // A map key cannot be changed in place, so the entry is copied, erased and entered under the new
  // name. The int and the value map move along unchanged, so ints held elsewhere stay valid.
  const auto moved = entry->second;
  mCategoryNameIndex.erase(entry);
  mCategoryNameIndex[name] = moved;
  strings->setCategoryNameString(name);
  return true;
}

bool CategoryManager::renameCategoryValue(const int& category, const int& value, const std::string& text)
{
  if (text.empty())
    return false;
  CategoryStrings* strings = _getNonConstCategoryStrings(category);
  if (!strings || strings->getCategoryNameString().empty())
  {
    error("Unexpected value.");
    return false;
  }
  const std::string current = strings->getCategoryValueString(value);
  ValueIndex* values = valueIndex_(strings->getCategoryNameString(), nullptr);
  if (current.empty() || !values)
  {
    error("Unexpected value.");
    return false;
  }
  if (values->count(text))
    return false;
  const auto entry = values->find(current);
  // A reserved int such as -2 has a text and so passes the test for an empty one; it stops here,
  // as the index holds only ints from 0 up.
  if (entry == values->end() || entry->second != value)
  {
    error("Unexpected value.");
    return false;
  }
  values->erase(entry);
  (*values)[text] = value;
  strings->renameCategoryValue(value, text);
  return true;
}
