#ifndef KORV_PLUGINUTILS_NAMEREGEXFILTER_H
#define KORV_PLUGINUTILS_NAMEREGEXFILTER_H

// Tests a platform's displayed name (its alias when the host shows the alias)
// against a regular expression, searched anywhere in the name.

#include <memory>
#include <string>

namespace UTILS
{
class RegexObject;
}

namespace PUCategoryFilter
{
class NameRegexFilter
{
public:
  // An empty expression accepts every name.
  NameRegexFilter(const std::string& regex, bool caseSensitive);
  NameRegexFilter(const NameRegexFilter& other);
  NameRegexFilter& operator=(const NameRegexFilter& other);
  virtual ~NameRegexFilter();

  // Both recompile when the value changes. An expression that does not compile
  // is kept (for the user to correct) and rejects every name.
  void setRegex(const std::string& regex);
  void setCaseSensitive(bool caseSensitive);
  const std::string& regex() const { return regex_; }
  bool isCaseSensitive() const { return caseSensitive_; }

  // An empty match at the very start of the name is no match.
  bool doesNameMatch(const std::string& name) const;
  // False, whatever the expression, when the host cannot give the header.
  bool doesPlatformMatch(unsigned long id) const;

private:
  void recreate_();

  std::string regex_;
  bool caseSensitive_;
  std::unique_ptr<UTILS::RegexObject> compiled_;
};
}

#endif
