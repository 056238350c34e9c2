/*
 * Joins a category filter and a name filter into one platform filter with a one-line text form.
 * Each object owns both parts, and copies duplicate them, so two filters never share state.
 * Loading gives the text before the first ";" to the category part and only then passes the rest
 * to readExpression, so a failed category read leaves the name part alone.
 */
#include "pluginutils/CategoryAndNameFilter.h"

#include "core/Constants.h"

namespace PUCategoryFilter
{
namespace
{
const char MSG_DELIM = ';';

std::string trimmed(const std::string& text)
{
  const std::string& blanks = korvCore::STR_WHITE_SPACE_CHARS;
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}

CategoryAndNameFilter::CategoryAndNameFilter(CategoryManager& manager)
  : category_(std::make_unique<CategoryMatchFilter>(manager)), name_(std::make_unique<NameRegexFilter>("", false))
{
}

CategoryAndNameFilter::CategoryAndNameFilter(const CategoryAndNameFilter& other)
  : category_(std::make_unique<CategoryMatchFilter>(*other.category_)),
    name_(std::make_unique<NameRegexFilter>(*other.name_))
{
}

CategoryAndNameFilter& CategoryAndNameFilter::operator=(const CategoryAndNameFilter& other)
{
  // Assigns into the existing parts, so references handed out by categoryFilter() and nameFilter()
  // stay valid.
  if (this != &other)
  {
    *category_ = *other.category_;
    *name_ = *other.name_;
  }
  return *this;
}

CategoryAndNameFilter::~CategoryAndNameFilter() = default;

bool CategoryAndNameFilter::doesPlatformMatch(unsigned long id) const
{
  return name_->doesPlatformMatch(id) && category_->doesPlatformMatch(id);
}

std::string CategoryAndNameFilter::saveToString() const
{
  return category_->saveToString() + MSG_DELIM + name_->regex() + MSG_DELIM +
         (name_->isCaseSensitive() ? "True" : "False");
}

bool CategoryAndNameFilter::loadFromString(const std::string& text)
{
  // Without a ";" this is npos, and substr then takes the whole text as check text.
  const std::size_t first = text.find(MSG_DELIM);
  if (category_->loadFromString(trimmed(text.substr(0, first))))
    return true;
  if (first != std::string::npos)
    readExpression(text.substr(first + 1));
  return false;
}

bool CategoryAndNameFilter::loadFromStringWithoutChecks(const std::string& text)
{
  if (!loadFromString(text))
    return false;
  // Only a blank check text is forgiven: ";abc;True" gives expression "abc" and a set flag.
  const std::size_t first = text.find(MSG_DELIM);
  if (first == std::string::npos || !trimmed(text.substr(0, first)).empty())
    return true;
  // The failed read left no checks.
  readExpression(text.substr(first + 1));
  return false;
}

void CategoryAndNameFilter::readExpression(const std::string& rest)
{
  // Searching from the end lets the expression hold ";": "a;b;True" splits into "a;b" and "True".
  const std::size_t last = rest.rfind(MSG_DELIM);
  if (last == std::string::npos)
  {
    name_->setRegex(rest);
    return;
  }
  name_->setRegex(rest.substr(0, last));
  name_->setCaseSensitive(rest.substr(last + 1) == "True");
}
}
