#ifndef KORV_PLUGINUTILS_CATEGORYCHECKS_H
#define KORV_PLUGINUTILS_CATEGORYCHECKS_H

// Check sets (mCategoryValuesCheck): which category data pass a category
// filter. Each category has a category check (it takes part in matching) and
// value checks (the value passes), the reserved -3 "Unlisted Value" (values the
// map does not list) and -2 "No Value" (no value in the category) included.
// A check set owns its value-check maps; DeleteCategoryChecks releases them.
// Category and value int -1 are skipped everywhere; a null container is never
// touched.
//
// The check text, one line:  part [C part ...]  or a single blank, where
//   part  = name "(1)" { V value "(1)" | V value "(0)" }
// with C the category separator and V the value separator (the filters use "`"
// and "~"). Texts are not escaped: a name or value holding a character of C or
// V does not read back as written.

#include <string>

#include "pluginutils/CategoryData.h"

void SetCheckAll(mCategoryValuesCheck* checks, const bool& state);
void SetCheckAllCategorysValues(mCategoryValuesCheck* checks, const int& category, const bool& state);
void SetCheckAllCategorysValues(mCategoryValuesCheck* checks, const std::string& name,
                                const CategoryManager* manager, const bool& state);
// Sets an existing value check; creates nothing, leaves the category check.
void SetCheckCategoryValue(mCategoryValuesCheck* checks, const int& category, const int& value, const bool& state);
void SetCheckCategoryValue(mCategoryValuesCheck* checks, const std::string& name, const std::string& text,
                           const CategoryManager* manager, const bool& state);
// The category check becomes whether any value check is true.
void SetCategoryCheckBasedOnValueChecks(mCategoryValuesCheck* checks, const int& category);
void SetCategoryCheckBasedOnValueChecks(mCategoryValuesCheck* checks, const std::string& name,
                                        const CategoryManager* manager);
// Adds the missing -2 and -3 entries (with the given states) to every
// category that has value checks.
void InsertUnlistedAndNoValueItems(mCategoryValuesCheck* checks, const bool& addNoValue, const bool& noValueState,
                                   const bool& addUnlisted, const bool& unlistedState);
// Brings the check set in line with a manager's category lists: categories
// and values that are gone are removed, new values take the category's
// Unlisted Value check, new categories come in with everything checked.
void SynchronizeCategoryLists(const CategoryListsMap* lists, mCategoryValuesCheck* checks, const bool& addNoValue,
                              const bool& addUnlisted);
// Adds one value int to one category of caller-owned category lists.
void AddCategoryValuePair(CategoryListsMap* lists, const int& category, const int& value);
// True when the current values pass every checked category.
bool CategoryDataMatch(const mCategoryValuesCheck* checks, const CurrentCategoryValues* current);

// The check text; " " when nothing is written (or an argument is null).
std::string GetCategoryChecksString(const mCategoryValuesCheck* checks, const CategoryManager* manager,
                                    const char* categorySeparator, const char* valueSeparator);
// Reads a check text into the set, adding unknown names and values to the
// manager. The separators are sets of characters. False for an empty text or
// when the manager refuses a name or value (what was read stays).
template <class Manager>
bool AddCategoryChecksFromString(const std::string& text, mCategoryValuesCheck* checks, Manager* manager,
                                 const char* categorySeparator, const char* valueSeparator);
extern template bool AddCategoryChecksFromString<CategoryManager>(const std::string&, mCategoryValuesCheck*,
                                                                  CategoryManager*, const char*, const char*);

// Merges the source into the target (unchecked categories only with the flag).
void CopyCategoryChecks(const mCategoryValuesCheck* from, mCategoryValuesCheck* to, const bool& copyUnchecked);
// Releases every value-check map and empties the set.
void DeleteCategoryChecks(mCategoryValuesCheck* checks);
bool CategoryChecksEqual(const mCategoryValuesCheck* a, const mCategoryValuesCheck* b);
bool ValuesChecksEqual(const ValueChecksMap* a, const ValueChecksMap* b);
// Adds the set's categories and values (as texts of the source manager) to the
// target manager.
void AddCategoriesAndValuesToManager(const mCategoryValuesCheck* checks, const CategoryManager* from,
                                     CategoryManager* to);

#endif
