/*
 * Edits, compares, matches and converts check sets, which map a category int to a category check
 * and a separately allocated map of value checks. The ints come from a CategoryManager and mean
 * something only together with it, so text output, text input and transfer between managers all go
 * through names. SynchronizeCategoryLists follows changes in the manager's lists, and
 * CategoryDataMatch then decides whether a platform's values pass. Copying a set directly would
 * copy only the pointers to its value maps; CopyCategoryChecks makes separate maps, and
 * DeleteCategoryChecks frees them.
 */
#include "pluginutils/CategoryChecks.h"

#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Constants.h"

namespace
{
// The pieces between runs of separator characters; no empty piece.
std::vector<std::string> splitAtAny(const std::string& text, const char* separators)
{
  // Skipping whole runs means that "a~~b" gives "a" and "b", and that a text of separators alone
  // gives an empty result.
  std::vector<std::string> pieces;
  std::size_t start = text.find_first_not_of(separators);
  while (start != std::string::npos)
  {
    const std::size_t end = text.find_first_of(separators, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? std::string::npos : text.find_first_not_of(separators, end);
  }
  return pieces;
}

std::string trimmed(const std::string& text)
{
  const std::string& blanks = korvCore::STR_WHITE_SPACE_CHARS;
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A token "text(c)": the text without its last three characters and whether
// the second-to-last is '1'. False for three characters or fewer.
bool splitCheckToken(const std::string& token, std::string* text, bool* check)
{
  // "Decoy(1)" has 8 characters, so the text is the first 5 and the check is read from index 6. A
  // bare "(1)" has no text and is refused.
  if (token.size() <= 3)
    return false;
  *text = token.substr(0, token.size() - 3);
  *check = token[token.size() - 2] == '1';
  return true;
}

ValueChecksMap* valueChecks(mCategoryValuesCheck* checks, int category)
{
  // A null set, an unknown category and a category without a value map all give null, so callers
  // need a single test.
  if (!checks)
    return nullptr;
  const auto found = checks->find(category);
  return found == checks->end() ? nullptr : found->second.second;
}

bool checkOf(const ValueChecksMap& values, int value, bool otherwise)
{
  const auto found = values.find(value);
  return found == values.end() ? otherwise : found->second;
}
}

void SetCheckAll(mCategoryValuesCheck* checks, const bool& state)
{
  if (!checks)
    return;
  for (auto& item : *checks)
  {
    // Set even for a category that has no value map.
    item.second.first = state;
    if (item.second.second)
    {
      for (auto& value : *item.second.second)
        value.second = state;
    }
  }
}

void SetCheckAllCategorysValues(mCategoryValuesCheck* checks, const int& category, const bool& state)
{
  if (!checks)
    return;
  const auto found = checks->find(category);
  // Unlike SetCheckAll, a category without a value map keeps its category check as it was.
  if (found == checks->end() || !found->second.second)
    return;
  found->second.first = state;
  for (auto& value : *found->second.second)
    value.second = state;
}

void SetCheckAllCategorysValues(mCategoryValuesCheck* checks, const std::string& name,
                                const CategoryManager* manager, const bool& state)
{
  int category = CATEGORY_NONE_INT;
  // The manager is only asked, never extended, so an unknown name leaves the set unchanged.
  if (!checks || name.empty() || !manager || !manager->getCategoryName(name, &category))
    return;
  SetCheckAllCategorysValues(checks, category, state);
}

void SetCheckCategoryValue(mCategoryValuesCheck* checks, const int& category, const int& value, const bool& state)
{
  ValueChecksMap* values = valueChecks(checks, category);
  if (!values || values->empty())
    return;
  const auto found = values->find(value);
  if (found != values->end())
    found->second = state;
}

void SetCheckCategoryValue(mCategoryValuesCheck* checks, const std::string& name, const std::string& text,
                           const CategoryManager* manager, const bool& state)
{
  int category = CATEGORY_NONE_INT;
  int value = CATEGORY_NONE_INT;
  // The manager also resolves the texts "No Value" and "Unlisted Value", so the reserved checks
  // can be set by text too.
  if (!checks || name.empty() || !manager || !manager->getCategoryNameAndValue(name, text, &category, &value))
    return;
  SetCheckCategoryValue(checks, category, value, state);
}

void SetCategoryCheckBasedOnValueChecks(mCategoryValuesCheck* checks, const int& category)
{
  if (!checks)
    return;
  const auto found = checks->find(category);
  if (found == checks->end() || !found->second.second)
    return;
  // Starts false, so a category whose value map is empty ends up unchecked.
  bool any = false;
  for (const auto& value : *found->second.second)
    any = any || value.second;
  found->second.first = any;
}

void SetCategoryCheckBasedOnValueChecks(mCategoryValuesCheck* checks, const std::string& name,
                                        const CategoryManager* manager)
{
  int category = CATEGORY_NONE_INT;
  if (!checks || name.empty() || !manager || !manager->getCategoryName(name, &category))
    return;
  SetCategoryCheckBasedOnValueChecks(checks, category);
}

void InsertUnlistedAndNoValueItems(mCategoryValuesCheck* checks, const bool& addNoValue, const bool& noValueState,
                                   const bool& addUnlisted, const bool& unlistedState)
{
  if (!checks || (!addNoValue && !addUnlisted))
    return;
  for (auto& item : *checks)
  {
    if (!item.second.second)
      continue;
    // emplace leaves an existing entry alone, so the given state reaches only categories that
    // lacked one.
    if (addUnlisted)
      item.second.second->emplace(CATEGORY_UNLISTED_VALUE_INT, unlistedState);
    if (addNoValue)
      item.second.second->emplace(CATEGORY_NO_VALUE_INT, noValueState);
  }
}

// Works in two passes: first it drops categories that the lists no longer have, then it adds or
// updates the listed ones. Example for an existing category, both flags false: checks {-3: false,
// 0: true, 1: true} and listed values {0, 2} become {-3: false, 0: true, 2: false}.
void SynchronizeCategoryLists(const CategoryListsMap* lists, mCategoryValuesCheck* checks, const bool& addNoValue,
                              const bool& addUnlisted)
{
  if (!lists || !checks)
    return;
  for (auto it = checks->begin(); it != checks->end();)
  {
    if (lists->count(it->first))
    {
      ++it;
      continue;
    }
    // The set owns the value map, so it is freed before the entry holding its only pointer goes.
    // erase returns the next entry, which keeps the loop valid.
    delete it->second.second;
    it = checks->erase(it);
  }
  for (const auto& list : *lists)
  {
    // A null list says nothing about the values, so checks already held for that category stay.
    if (!list.second)
      continue;
    const std::set<int>& listed = *list.second;
    const auto found = checks->find(list.first);
    if (found == checks->end())
    {
      // A category seen for the first time passes everything, the requested reserved entries
      // included.
      auto values = std::make_unique<ValueChecksMap>();
      if (addNoValue)
        (*values)[CATEGORY_NO_VALUE_INT] = true;
      if (addUnlisted)
        (*values)[CATEGORY_UNLISTED_VALUE_INT] = true;
      for (const int value : listed)
        (*values)[value] = true;
      (*checks)[list.first] = std::make_pair(true, values.release());
      continue;
    }
    ValueChecksMap* values = found->second.second;
    if (!values)
      continue;
    const auto unlisted = values->find(CATEGORY_UNLISTED_VALUE_INT);
    // Taken before any entry is added. A category without an Unlisted Value entry counts as
    // letting unlisted values pass, so its new values start checked.
    const bool unlistedState = unlisted == values->end() ? true : unlisted->second;
    if (unlisted == values->end() && addUnlisted)
      (*values)[CATEGORY_UNLISTED_VALUE_INT] = true;
    // In an existing category a missing No Value entry starts unchecked, while in a new category
    // it starts checked.
    if (addNoValue)
      values->emplace(CATEGORY_NO_VALUE_INT, false);
    for (auto v = values->begin(); v != values->end();)
    {
      // The manager's lists hold only values from 0 up, so without this exemption the reserved
      // entries would be erased as gone.
      const bool reserved = v->first == CATEGORY_UNLISTED_VALUE_INT || v->first == CATEGORY_NO_VALUE_INT;
      v = reserved || listed.count(v->first) ? std::next(v) : values->erase(v);
    }
    // emplace leaves the checks of values that were already there untouched.
    for (const int value : listed)
      values->emplace(value, unlistedState);
  }
}

void AddCategoryValuePair(CategoryListsMap* lists, const int& category, const int& value)
{
  if (!lists || category == CATEGORY_NONE_INT)
    return;
  auto found = lists->find(category);
  // The new set belongs to whoever owns the lists and has to be deleted with them.
  if (found == lists->end())
    found = lists->emplace(category, new std::set<int>).first;
  else if (!found->second)
  {
    std::cerr << "Unexpected NULL.\n";
    return;
  }
  found->second->insert(value);
}

// Every checked category must pass, so the first failure decides. A set with no checked category
// passes any data, while a null argument passes none.
bool CategoryDataMatch(const mCategoryValuesCheck* checks, const CurrentCategoryValues* current)
{
  if (!checks || !current)
    return false;
  for (const auto& item : *checks)
  {
    // An unchecked category, or one without a value map, puts no condition on the data.
    if (item.first == CATEGORY_NONE_INT || !item.second.first || !item.second.second)
      continue;
    const ValueChecksMap& values = *item.second.second;
    // A checked category with an empty map has nothing that could pass, so it rejects everything.
    if (values.empty())
      return false;
    const auto value = current->find(item.first);
    bool passes = false;
    if (value != current->end())
    {
      // A value with its own entry follows that entry, and any other value follows Unlisted Value.
      // With {-3: true, 4: false}, value 4 fails and value 9 passes. Data without a value in this
      // category follow No Value, and a missing reserved entry counts as false.
      const auto listed = values.find(value->second.first);
      passes = listed != values.end() ? listed->second : checkOf(values, CATEGORY_UNLISTED_VALUE_INT, false);
    }
    else
      passes = checkOf(values, CATEGORY_NO_VALUE_INT, false);
    if (!passes)
      return false;
  }
  return true;
}

std::string GetCategoryChecksString(const mCategoryValuesCheck* checks, const CategoryManager* manager,
                                    const char* categorySeparator, const char* valueSeparator)
{
  if (!checks || !manager || !categorySeparator || !valueSeparator)
    return " ";
  std::string text;
  for (const auto& item : *checks)
  {
    const int category = item.first;
    const ValueChecksMap* values = item.second.second;
    if (!item.second.first || !values || values->empty() || category == CATEGORY_NONE_INT)
      continue;
    const std::string name = manager->getCategoryNameString(category);
    if (name.empty())
      continue;
    // Serves as the default for the category: ordinary values are written only where they differ
    // from it.
    const bool unlisted = checkOf(*values, CATEGORY_UNLISTED_VALUE_INT, false);
    // Without both reserved entries some data could still fail, so the category cannot count as
    // passing everything.
    bool passesEverything = values->count(CATEGORY_UNLISTED_VALUE_INT) && values->count(CATEGORY_NO_VALUE_INT);
    std::string part = name + "(1)";
    int tokens = 0;
    for (const auto& value : *values)
    {
      // Comes before the skips below, so an entry that has no text still counts.
      passesEverything = passesEverything && value.second;
      if (value.first == CATEGORY_NONE_INT)
        continue;
      const std::string valueText = manager->getCategoryValueString(category, value.first);
      if (valueText.empty())
        continue;
      const bool reserved = value.first == CATEGORY_UNLISTED_VALUE_INT || value.first == CATEGORY_NO_VALUE_INT;
      // Reserved entries are written only when true. For {-3: true, -2: false, 0: true, 1: false}
      // the tokens are Unlisted Value(1) and the text of value 1 with (0); value 0 agrees with the
      // default and is left out.
      if (reserved ? value.second : value.second != unlisted)
      {
        part += valueSeparator + valueText + (value.second ? "(1)" : "(0)");
        ++tokens;
      }
    }
    // A category that passes everything would not restrict the match, so it is left out of the
    // text.
    if (tokens == 0 || passesEverything)
      continue;
    if (!text.empty())
      text += categorySeparator;
    text += part;
  }
  return text.empty() ? " " : text;
}

// Merges into the set: categories and values named in the text are overwritten and others stay, so
// a caller wanting only the text's checks has to start from an empty set.
template <class Manager>
bool AddCategoryChecksFromString(const std::string& text, mCategoryValuesCheck* checks, Manager* manager,
                                 const char* categorySeparator, const char* valueSeparator)
{
  if (text.empty() || !checks || !manager || !categorySeparator || !valueSeparator)
    return false;
  const std::vector<std::string> categories = splitAtAny(text, categorySeparator);
  if (categories.empty())
    return false;
  for (const std::string& token : categories)
  {
    const std::vector<std::string> pieces = splitAtAny(token, valueSeparator);
    std::string name;
    bool categoryCheck = false;
    // A category whose first piece does not read is skipped with all its values, and reading goes
    // on with the next one.
    if (pieces.empty() || !splitCheckToken(pieces[0], &name, &categoryCheck))
      continue;
    int category = CATEGORY_NONE_INT;
    if (!manager->addAndGetCategoryName(name, &category))
      return false;
    auto& entry = (*checks)[category];
    entry.first = categoryCheck;
    // operator[] gives a new category a null map, so one is made here; the set owns it.
    if (!entry.second)
      entry.second = new ValueChecksMap;
    for (std::size_t i = 1; i < pieces.size(); ++i)
    {
      std::string valueText;
      bool valueCheck = false;
      // Only value pieces are trimmed; the category name is used exactly as split off.
      if (!splitCheckToken(trimmed(pieces[i]), &valueText, &valueCheck))
        continue;
      int valueCategory = CATEGORY_NONE_INT;
      int value = CATEGORY_NONE_INT;
      if (!manager->addAndGetCategoryNameAndValue(name, valueText, &valueCategory, &value))
        return false;
      (*entry.second)[value] = valueCheck;
    }
  }
  return true;
}

// The template body is visible only in this source file, so a further Manager type needs its own
// instantiation here. The header declares this one extern.
template bool AddCategoryChecksFromString<CategoryManager>(const std::string&, mCategoryValuesCheck*, CategoryManager*,
                                                           const char*, const char*);

void CopyCategoryChecks(const mCategoryValuesCheck* from, mCategoryValuesCheck* to, const bool& copyUnchecked)
{
  if (!from || !to)
    return;
  for (const auto& item : *from)
  {
    if (item.first == CATEGORY_NONE_INT || !item.second.second || (!item.second.first && !copyUnchecked))
      continue;
    auto& target = (*to)[item.first];
    // The category check is replaced, while value checks that only the target has remain.
    target.first = item.second.first;
    if (!target.second)
      target.second = new ValueChecksMap;
    for (const auto& value : *item.second.second)
    {
      if (value.first != CATEGORY_NONE_INT)
        (*target.second)[value.first] = value.second;
    }
  }
}

void DeleteCategoryChecks(mCategoryValuesCheck* checks)
{
  if (!checks)
    return;
  for (auto& item : *checks)
    delete item.second.second;
  // Drops the freed pointers, so a second call finds nothing to delete and the set can be filled
  // again.
  checks->clear();
}

bool ValuesChecksEqual(const ValueChecksMap* a, const ValueChecksMap* b)
{
  // Two null maps are equal, but a null map and an empty one are not.
  if (!a || !b)
    return a == b;
  return *a == *b;
}

bool CategoryChecksEqual(const mCategoryValuesCheck* a, const mCategoryValuesCheck* b)
{
  if (!a || !b)
    return a == b;
  if (a->size() != b->size())
    return false;
  // Both sets have the same size here, so j cannot run past its end while i is valid.
  for (auto i = a->begin(), j = b->begin(); i != a->end(); ++i, ++j)
  {
    if (i->first != j->first || i->second.first != j->second.first ||
        !ValuesChecksEqual(i->second.second, j->second.second))
      return false;
  }
  return true;
}

void AddCategoriesAndValuesToManager(const mCategoryValuesCheck* checks, const CategoryManager* from,
                                     CategoryManager* to)
{
  if (!checks || !from || !to)
    return;
  for (const auto& item : *checks)
  {
    // The same category can have different ints in the two managers, so only texts are carried
    // over. Entries the source manager has no text for are skipped.
    const std::string name = from->getCategoryNameString(item.first);
    int category = CATEGORY_NONE_INT;
    if (name.empty() || !to->addAndGetCategoryName(name, &category))
      continue;
    if (!item.second.second)
      continue;
    for (const auto& value : *item.second.second)
    {
      const std::string text = from->getCategoryValueString(item.first, value.first);
      // For the reserved texts the target recognizes the value and stores nothing.
      if (!text.empty())
        to->addAndGetCategoryValue(category, text, nullptr);
    }
  }
}
