#ifndef KORV_PLUGINUTILS_CATEGORYANDNAMEFILTER_H
#define KORV_PLUGINUTILS_CATEGORYANDNAMEFILTER_H

// A platform passes when its name passes the name filter and its category data
// pass the category filter. The one-line text form:
//   <check text with "`" and "~"> ";" <expression> ";" "True"|"False"
// (case-sensitive or not). The expression is stored as typed and may hold ";".

#include <memory>
#include <string>

#include "pluginutils/CategoryMatchFilter.h"
#include "pluginutils/NameRegexFilter.h"

namespace PUCategoryFilter
{
class CategoryAndNameFilter
{
public:
  // Empty checks, empty expression, not case-sensitive; the manager must
  // outlive the filter.
  explicit CategoryAndNameFilter(CategoryManager& manager);
  CategoryAndNameFilter(const CategoryAndNameFilter& other);
  CategoryAndNameFilter& operator=(const CategoryAndNameFilter& other);
  virtual ~CategoryAndNameFilter();

  bool doesPlatformMatch(unsigned long id) const;

  void setRegex(const std::string& regex) { name_->setRegex(regex); }
  const std::string& regex() const { return name_->regex(); }
  void setCaseSensitive(bool caseSensitive) { name_->setCaseSensitive(caseSensitive); }
  bool isCaseSensitive() const { return name_->isCaseSensitive(); }

  void synchronize() { category_->synchronize(); }
  void checkAll(bool check) { category_->checkAll(check); }
  void checkCategory(const std::string& category, bool check) { category_->checkCategory(category, check); }
  void checkValue(const std::string& category, const std::string& value, bool check)
  {
    category_->checkValue(category, value, check);
  }
  // Built with the FOX widgets of the filters (korvPluginUtilsFox).
  void updateTree(FXEX::FXCheckTreeList* tree) const;

  const CategoryMatchFilter& categoryFilter() const { return *category_; }
  const NameRegexFilter& nameFilter() const { return *name_; }

  std::string saveToString() const;
  // Reads the text form: the check text ends at the first ";"; with two or more
  // ";" the flag follows the last one and the expression is everything between,
  // with one the rest is the expression and the flag stays. True on failure,
  // when the check text does not read; the expression and flag then stay.
  bool loadFromString(const std::string& text);
  // As loadFromString, and a text whose check text is empty (what a filter without
  // checks saves) also reads: no check is kept, the expression and flag are read.
  // True on failure.
  bool loadFromStringWithoutChecks(const std::string& text);

private:
  void readExpression(const std::string& rest);

  std::unique_ptr<CategoryMatchFilter> category_;
  std::unique_ptr<NameRegexFilter> name_;
};
}

#endif
