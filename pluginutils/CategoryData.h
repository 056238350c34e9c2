#ifndef KORV_PLUGINUTILS_CATEGORYDATA_H
#define KORV_PLUGINUTILS_CATEGORYDATA_H

// The category dictionary: every category name gets a category int (0, 1, ...)
// and, within its category, every value text a value int (0, 1, ...), so that
// category data are stored and compared as integers. Texts compare exactly
// (case-sensitive, byte by byte).
//
// Reserved value ints, in every category: -2 "No Value" (the entity has no value
// in the category) and -3 "Unlisted Value" (a value the dictionary does not
// list); they are never stored. -1 means "none" in every category-data function.
//
// Removing a category or a value renumbers: every int above the removed one
// goes down by one, so an int kept outside the manager is valid only until the
// next removal, unless its holder registers as a CategoryValueKeeper: keepers
// follow every removal in the same step. Failures are results; where the indexes disagree with each
// other one "ERROR:  ..." line goes to standard error.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The reserved value ints and their texts.
constexpr int CATEGORY_NO_VALUE_INT = -2;
constexpr int CATEGORY_UNLISTED_VALUE_INT = -3;
constexpr int CATEGORY_NONE_INT = -1;
extern const char* const CATEGORY_NO_VALUE_STRING;        // "No Value"
extern const char* const CATEGORY_UNLISTED_VALUE_STRING;  // "Unlisted Value"

// One category: its name and its value texts in value-int order.
class CategoryStrings
{
public:
  explicit CategoryStrings(const std::string& name);
  virtual ~CategoryStrings();

  const std::string& getCategoryNameString() const { return name_; }
  void setCategoryNameString(const std::string& name) { name_ = name; }
  // The text of a value int: 0 .. m-1 as listed, -2 "No Value", -3 "Unlisted
  // Value", empty for any other int.
  std::string getCategoryValueString(const int& value) const;
  // Appends the text as value int m (an empty text is reported and appended).
  void appendValueString(const std::string& text);
  // Removes the first value text equal to it; the later ones move down.
  void removeCategoryValue(const std::string& text);
  // Replaces the text of a listed value int.
  void renameCategoryValue(const int& value, const std::string& text);
  // Removes the texts at these positions (ascending, distinct, in range).
  void removeValuesAt(const std::vector<int>& positions);
  const std::vector<std::string>& values() const { return values_; }

private:
  std::string name_;
  std::vector<std::string> values_;
};

// The value ints each category lists: category int -> owned set of value ints.
typedef std::map<int, std::set<int>*> CategoryListsMap;

// Category data over time: time (s of scenario time) -> value int.
typedef std::map<double, int> CategoryTimeValues;
// A category history: category int -> owned time map (may be null).
typedef std::map<int, CategoryTimeValues*> CategoryHistory;
// Current category values: category int -> (value int, time of its entry).
typedef std::map<int, std::pair<int, double>> CurrentCategoryValues;

// A check set: category int -> (category check, owned value checks, may be
// null); the value checks map value int -> passes, -3 and -2 included.
typedef std::map<int, bool> ValueChecksMap;
typedef std::map<int, std::pair<bool, ValueChecksMap*>> mCategoryValuesCheck;

class CategoryManager;

// A holder of a manager's value ints (a filter's checks) that follows its
// removals. It registers with the manager when built and leaves when it goes; a
// manager that goes first lets its keepers go without touching them.
class CategoryValueKeeper
{
public:
  CategoryValueKeeper(const CategoryValueKeeper&) = delete;
  CategoryValueKeeper& operator=(const CategoryValueKeeper&) = delete;

  // Appends the category's values that dropping from the manager would change
  // what the keeper does with: those it treats otherwise than a value the
  // manager does not list.
  virtual void addKeptCategoryValues(int category, std::vector<int>& kept) const = 0;
  // The values (ascending, distinct) left the category: every int above one of
  // them went down by the number of them below it.
  virtual void categoryValuesRemoved(int category, const std::vector<int>& removed) = 0;
  // The category left: every category int above it went down by one.
  virtual void categoryRemoved(int category) = 0;

protected:
  explicit CategoryValueKeeper(CategoryManager& manager);
  virtual ~CategoryValueKeeper();

private:
  friend class CategoryManager;
  CategoryManager* keptBy_;
  std::size_t slot_;  // its place among the manager's keepers
};

class CategoryManager
{
public:
  // A manager holding the category "Platform Type" (int 0) with its 14 values.
  CategoryManager();
  // Deep copies of the categories and values; the copy constructor starts empty
  // (not seeded). The keepers stay with their manager: a copy has none, an
  // assignment keeps those of the assigned manager.
  CategoryManager(const CategoryManager& other);
  CategoryManager& operator=(const CategoryManager& other);
  virtual ~CategoryManager();

  // Releases every category; the manager is then empty.
  void clear();

  // True with the int of the name, adding the category when new; false for an
  // empty name. `category` may be null.
  bool addAndGetCategoryName(const std::string& name, int* category);
  // True with the int of the value, adding it when new ("No Value" -2 and
  // "Unlisted Value" -3 add nothing); false for an empty text or a category int
  // that names no category. `value` may be null.
  bool addAndGetCategoryValue(const int& category, const std::string& text, int* value);
  // Both of the above; the category stays added when only the value fails.
  bool addAndGetCategoryNameAndValue(const std::string& name, const std::string& text, int* category, int* value);
  // True with the int of a listed name; false for a null out pointer.
  bool getCategoryName(const std::string& name, int* category) const;
  // True with both ints of a listed name and a listed or reserved value text.
  bool getCategoryNameAndValue(const std::string& name, const std::string& text, int* category, int* value) const;
  // The name of a category int; empty outside 0 .. n-1.
  std::string getCategoryNameString(const int& category) const;
  // The text of a value of a category (see CategoryStrings); empty for a
  // category that is not there.
  std::string getCategoryValueString(const int& category, const int& value) const;
  std::string getCategoryValueString(const std::string& name, const int& value) const;
  // The category's strings, or null outside 0 .. n-1.
  const CategoryStrings* getCategoryStrings(const int& category) const;
  CategoryStrings* _getNonConstCategoryStrings(const int& category);
  // The value map (text -> int) of a listed name, writing its int; null when
  // not listed.
  const std::map<std::string, int>* _getCategoryValueInts(const std::string& name, int* category) const;

  void removeCategory(const int& category);
  void removeCategoryValue(const int& category, const int& value);
  // Removes several values of a category in one step (ints outside 0 .. m-1 are
  // ignored); the ones left are renumbered 0 .. m'-1 in their order and the
  // keepers follow. The number removed.
  std::size_t removeCategoryValues(const int& category, std::vector<int> values);
  // The category's values (ascending, distinct) of which a keeper holds a check
  // that dropping them would change.
  std::vector<int> keptCategoryValues(const int& category) const;
  // True for a value a new manager is seeded with ("Platform Type"'s).
  static bool isSeededValue(const std::string& name, const std::string& text);
  bool renameCategory(const int& category, const std::string& name);
  bool renameCategoryValue(const int& category, const int& value, const std::string& text);

  // Number of categories.
  std::size_t size() const { return mCategoryStrings.size(); }
  // The value ints each category lists (read by the check-set synchronisation).
  const CategoryListsMap& categoryLists() const { return mCategoryLists; }

private:
  typedef std::map<std::string, int> ValueIndex;
  typedef std::map<std::string, std::pair<int, ValueIndex*>> NameIndex;

  ValueIndex* valueIndex_(const std::string& name, int* category) const;

  friend class CategoryValueKeeper;

  std::vector<CategoryStrings*> mCategoryStrings;  // owned; position = category int
  CategoryListsMap mCategoryLists;                 // owned sets
  NameIndex mCategoryNameIndex;                    // owned value maps
  std::vector<CategoryValueKeeper*> keepers_;      // not owned; in no order
};

#endif
