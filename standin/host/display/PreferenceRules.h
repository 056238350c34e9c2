#ifndef KORV_STANDIN_HOST_DISPLAY_PREFERENCERULES_H
#define KORV_STANDIN_HOST_DISPLAY_PREFERENCERULES_H

// The stand-in's preference rules and screen texts, each under an id it gives out
// (from 1, never given out twice). The stand-in does not interpret rule syntax: a
// rule is one line of text with the syntax version it was given in. Files hold one
// rule (or one screen text) per line; empty lines and lines starting with '#' are
// skipped.

#include <cstddef>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "standin/host/common_view/TextFiles.h"

namespace korvStandin
{
struct PreferenceRule
{
  std::string text;
  int fileVersion = 0;  // 0: loaded from a file, version as the file has it
};

// Ids to texts, for rules and for screen texts.
template <class T>
class IdTable
{
public:
  unsigned int add(const T& item)
  {
    items_[next_] = item;
    return next_++;
  }
  bool remove(unsigned int id) { return items_.erase(id) != 0; }
  void clear() { items_.clear(); }
  const T* find(unsigned int id) const
  {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
  }
  const std::map<unsigned int, T>& all() const { return items_; }
  std::size_t size() const { return items_.size(); }

private:
  std::map<unsigned int, T> items_;
  unsigned int next_ = 1;
};

// One category filter of a rule text: either accepted values or a regular
// expression the value must match.
struct RuleCategoryFilter
{
  std::string category;
  std::vector<std::string> values;  // accepted values, in order
  bool isExpression = false;
  std::string expression;
};

// The fields of a rule text in the host's rule syntax (version 4):
//   ruleName=NAME  ruleValue="VALUE"nameExpression="EXPR"  entityType=TYPES  categoryFilters="FILTERS"
// FILTERS: categories joined by '`', each "name(1)" followed by "~value(1)" per
// accepted value, or by "^" and a regular expression.
struct RuleFields
{
  std::string name;
  std::string value;
  std::string nameExpression;
  std::string entityTypes;
  std::vector<RuleCategoryFilter> filters;
};

// Reads a rule text into its fields; false with the reason when it is not one.
bool parseRuleText(const std::string& text, RuleFields& fields, std::string& why);

// Whether a text can be one line of a rule or screen-text file: not empty, no
// line breaks.
bool usableLine(const std::string& text);
// The usable lines of a file text, in order.
std::vector<std::string> contentLines(const std::string& text);

class PreferenceRules
{
public:
  IdTable<PreferenceRule>& rules() { return rules_; }
  const IdTable<PreferenceRule>& rules() const { return rules_; }
  // Adds every line of a rule file text; answers the new ids in order.
  std::vector<unsigned int> addLines(const std::string& text);
  // The rules as a file text.
  std::string text() const;

  // How often every rule was applied again on request.
  std::size_t forcedApplications() const { return forced_; }
  void forceApplyAll() { ++forced_; }
  // The rule file last loaded or saved.
  const std::string& ruleFile() const { return ruleFile_; }
  void setRuleFile(const std::string& name) { ruleFile_ = name; }

  // Tests: rules added one by one whose text holds a match of the ECMAScript
  // pattern are refused (an empty pattern refuses none). False for a pattern
  // that does not compile (the refusal is then unchanged).
  bool refuseRulesMatching(const std::string& pattern);
  bool refuses(const std::string& rule) const;

private:
  std::shared_ptr<const std::regex> refusal_;
  IdTable<PreferenceRule> rules_;
  std::size_t forced_ = 0;
  std::string ruleFile_;
};
}

#endif
