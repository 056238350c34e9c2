#ifndef KORV_PLUGINS_RULESMITH_PREFRULESERIALIZER_H
#define KORV_PLUGINS_RULESMITH_PREFRULESERIALIZER_H

// One host preference rule under construction: the preference it sets, the
// entity types it applies to, one value and any number of category-data
// filters. It writes the rule text the host reads:
//
//   ruleName=NAME  ruleValue="VALUE"nameExpression=".*"  entityType=TYPES  categoryFilters="FILTERS"
//
// FILTERS lists the exact filters first, "Category(1)~Value(1)~Value(1)", then
// the number filters, "Category(1)^REGEXP", joined by "`". Nothing is escaped,
// so a piece that would break that text refuses the whole rule: the text is
// then empty and one "ERROR: ..." line goes to the host's debug output. The
// serializer never talks to the host otherwise.

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace PlatformConfigPlugin
{
class PrefRuleSerializer
{
public:
  // An exact filter: the rule applies where the category has one of the values.
  struct CategoryDataFilter
  {
    std::string categoryName;
    std::vector<std::string> values;
  };
  // A number filter: the rule applies where the category's value is one of the
  // whole numbers of the expression ("3", "1-10", "1,3-5, 8").
  struct CategoryDataRegExpFilter
  {
    std::string categoryName;
    std::string valueExpression;
  };

  PrefRuleSerializer(const std::string& ruleName, const std::string& entityTypes);
  virtual ~PrefRuleSerializer();

  // Only the first value counts: each setter answers false when it stored its
  // value, true (changing nothing) when a value was already set.
  bool setStringValue(const std::string& value);
  bool setBoolValue(bool value);  // "yes" / "no"
  // A colour packed 0xAABBGGRR (red in the low byte), written "0xrrggbbaa".
  bool setColorValue(unsigned int abgr);
  bool isValid() const { return valueSet_; }

  void addCategoryDataFilter(const std::string& categoryName, const std::vector<std::string>& values);
  void addCategoryDataRegExpFilter(const std::string& categoryName, const std::string& valueExpression);

  // The rule text; empty while no value is set or when a piece is refused.
  std::string getPrefRuleString() const;

  // The rule text of the given pieces; empty (with one debug line) when the
  // name holds a double quote or a blank, the value or the filter text a
  // double quote, or the entity types a letter other than PBGLDR in either case.
  static std::string serializePrefRuleString(const std::string& ruleName, const std::string& ruleValue,
                                             const std::string& nameExpression, const std::string& categoryFilters,
                                             const std::string& entityTypes);
  // The anchored regular expression matching exactly the numbers of a number
  // expression, written in decimal with any number of leading zeros.
  static std::string convertToRegExp(const std::string& valueExpression);

private:
  // False, with a debug line, when a filter piece would break the rule text.
  bool checkFilters_() const;
  std::string getCategoryFilters_() const;
  static bool checkForInvalidChars_(const std::vector<std::string>& forbidden, const std::string& text,
                                    const std::string& label);
  static bool checkForValidChars_(const std::set<char>& allowed, const std::string& text, const std::string& label);

  std::string ruleName_;
  std::string entityTypes_;
  bool valueSet_ = false;
  std::string value_;
  std::vector<std::shared_ptr<CategoryDataFilter>> categoryFilters_;
  std::vector<std::shared_ptr<CategoryDataRegExpFilter>> regExpFilters_;
};
}

#endif
