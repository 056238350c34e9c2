#ifndef KORV_PLUGINUTILS_CATEGORYDATAHISTORY_H
#define KORV_PLUGINUTILS_CATEGORYDATAHISTORY_H

// Category data over time, coded with a CategoryManager's ints: a history holds
// every value of every category with its time; current values hold one value
// per category. Times are seconds of scenario time; a time of exactly -1.0 at the
// head of a time map (data without time) survives the limiting functions.
// Category int and value int -1 mean "none" and are skipped or refused.
// Containers are passed as pointers and a null one is never touched.

#include <cstdint>
#include <string>

#include "pluginutils/CategoryData.h"
#include "pluginutils/DataLimitTypes.h"

// The value in force at a time: the entry with the greatest time not after it.
// *value becomes -1 first; false when there is none (or `value` is null).
bool GetCategoryValueAtGivenTime(const double& time, const CategoryHistory* history, const int& category,
                                 int* value, double* valueTime);
// The category's current value and its time.
bool GetCategoryValueAtGivenTime(const CurrentCategoryValues* current, const int& category, int* value,
                                 double* valueTime);
// Every category's value in force at the time (target emptied first); false
// only for a null container.
bool GetCategoryDataAtGivenTime(const double& time, const CategoryHistory* history, CurrentCategoryValues* current);
// Adds one value at one time; an existing entry at that time keeps its value
// unless `replace`. False for int -1 or a null history.
bool AddCategoryDataToGiven(const int& category, const int& value, const double& time, CategoryHistory* history,
                            const bool& replace);

// Cuts one time map to `points` entries, oldest first.
void LimitCategoryDataByPoints(CategoryTimeValues* values, const std::uint64_t& points);
// Drops the entries before currentTime - seconds (currentTime for 0 seconds).
void LimitCategoryDataByTime(CategoryTimeValues* values, const std::uint64_t& seconds, const double& currentTime);
// Limits one category (type 1 points, type 2 seconds; 0 and 3 do nothing),
// when `apply`.
void LimitCategoryData(CategoryHistory* history, const int& category, const bool& apply,
                       const UTILS::EDataLimitType& type, const std::uint64_t& limit, const double& currentTime);
// Limits every category the same way.
void LimitCategoryData(CategoryHistory* history, const bool& apply, const UTILS::EDataLimitType& type,
                       const std::uint64_t& limit, const double& currentTime);

void RemoveCategory(CategoryHistory* history, const int& category);
void RemoveCategory(CurrentCategoryValues* current, const int& category);
// Removes every entry of the category holding the value.
void RemoveCategoryValue(CategoryHistory* history, const int& category, const int& value);
void RemoveCategoryValue(CategoryHistory* history, const std::string& name, const std::string& text,
                         const CategoryManager* manager);
void RemoveCategoryValue(CurrentCategoryValues* current, const int& category, const int& value);
// 0 when the entry at exactly that time held the value and was removed, else 1.
int RemoveCategoryDataItem(const int& category, const int& value, const double& time, CategoryHistory* history);
// Releases every time map and empties the history.
void DeleteCategoryData(CategoryHistory* history);

// Whether the value in force at the time (or the current value) is the value.
bool CategoryDataEqualTo(const CategoryHistory* history, const double& time, const int& category, const int& value);
bool CategoryDataEqualTo(const CategoryHistory* history, const double& time, const std::string& name,
                         const std::string& text, const CategoryManager* manager);
bool CategoryDataEqualTo(const CurrentCategoryValues* current, const int& category, const int& value);
bool CategoryDataEqualTo(const CurrentCategoryValues* current, const std::string& name, const std::string& text,
                         const CategoryManager* manager);
// The same categories with the same value ints (times not compared).
bool CategoryDataEqual(const CurrentCategoryValues& a, const CurrentCategoryValues& b);

// Merges the source into the target; an entry at the same time is overwritten.
void CopyCategoryDataFromToSameCategoryManager(const CategoryHistory* from, CategoryHistory* to);
void CopyCategoryDataFromToSameCategoryManager(const CurrentCategoryValues& from, CurrentCategoryValues* to,
                                               const bool& clearFirst);
// Merges the source into the target, re-mapping the ints through the texts and
// adding the texts the target manager lacks.
void CopyCategoryDataFromTo(const CategoryHistory* from, const CategoryManager* fromManager, CategoryHistory* to,
                            CategoryManager* toManager);

#endif
