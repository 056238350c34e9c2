/*
 * Collects one preference rule, its value and its category filters, and writes them as the text
 * the host reads. The setters only store; getPrefRuleString checks the parts, joins the filters
 * and has serializePrefRuleString put the fields together. An empty result stands for no rule,
 * either because no value was set or because a character would break the text. Number filters such
 * as "8-123" become regular expressions in convertToRegExp, with rangeAlternatives splitting each
 * range into digit patterns.
 */
#include "plugins/rulesmith/PrefRuleSerializer.h"

#include <cstddef>

#include "core/String.h"
#include "core/UnitContext.h"
#include "core/UnitContextFormatter.h"
#include "framework/common/PICommonCore.h"
#include "plugins/rulesmith/PrefRuleFile.h"

namespace PlatformConfigPlugin
{
namespace
{
const char* const kWhiteSpace = " \t\r\n";

std::string trimmed(const std::string& text)
{
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// An empty text passes, so a range without a lower bound, such as "-5", gets as far as the zero
// padding and is read as 0 to 5.
bool allDigits(const std::string& text)
{
  for (char c : text)
  {
    if (c < '0' || c > '9')
      return false;
  }
  return true;
}

// The first `count` characters of `start` without their leading zeros.
std::string prefix(const std::string& start, std::size_t count)
{
  const std::string head = start.substr(0, count);
  const std::size_t first = head.find_first_not_of('0');
  return first == std::string::npos ? std::string() : head.substr(first);
}

// The bounds must be in ascending order. Equal digits give the bare digit, so 5 to 5 is "5" and
// not "[5-5]".
std::string digit(char low, char high)
{
  if (low == high)
    return std::string(1, low);
  return std::string("[") + low + "-" + high + "]";
}

std::string anyDigits(std::size_t count)
{
  std::string out;
  for (std::size_t k = 0; k < count; ++k)
    out += "[0-9]";
  return out;
}

// Adds one to a string of decimal digits of fixed length.
void increment(std::string& number)
{
  // Trailing nines turn to zeros and the carry moves left, so "099" becomes "100". All nines would
  // wrap to zeros, which the caller avoids by adding only to numbers below its upper bound.
  for (std::size_t k = number.size(); k-- > 0;)
  {
    if (number[k] != '9')
    {
      ++number[k];
      return;
    }
    number[k] = '0';
  }
}

// The alternatives of one range "lower-upper", in ascending order, each a
// regular expression of a block of numbers with the upper bound's number of
// digits (shorter numbers come with leading zeros, which the caller's "0*"
// absorbs). None when a bound holds anything but digits, when the lower bound
// has more digits than the upper one or compares greater.
std::vector<std::string> rangeAlternatives(const std::string& lowerText, const std::string& upperText)
{
  std::vector<std::string> out;
  const std::string high = trimmed(upperText);
  std::string low = trimmed(lowerText);
  const std::size_t n = high.size();
  if (n == 0 || low.size() > n || !allDigits(low) || !allDigits(high))
    return out;
  // With equal lengths, comparing the strings gives the same answer as comparing the numbers; "8"
  // against "123" becomes "008".
  low.insert(0, n - low.size(), '0');
  if (low > high)
    return out;

  // p is the first digit where the bounds differ. The digits before it are common to the whole
  // range, so the rising loop stops there; equal bounds give p equal to n and skip that loop.
  std::size_t p = 0;
  while (p < n && low[p] == high[p])
    ++p;

  // Rising: complete the low digits to all nines while that block stays
  // below the upper bound.
  std::string current = low;
  std::size_t i = n - 1;
  // For 8-123 this adds "[8-9]" and moves from "008" to "010", then adds "[1-9][0-9]" and moves to
  // "100".
  while (i > p && current.substr(0, i) + std::string(n - i, '9') < high)
  {
    out.push_back(prefix(current, i) + digit(current[i], '9') + anyDigits(n - 1 - i));
    current = current.substr(0, i) + std::string(n - i, '9');
    increment(current);
    --i;
  }
  // Falling: from the first digit that differs from the upper bound, take
  // every block below the upper bound's digit, then follow that digit.
  for (;;)
  {
    // Digits that equal the upper bound's need no alternative of their own. Continuing 8-123 from
    // "100", the loop adds "1[0-1][0-9]", moves to "120" and ends with "12[0-3]".
    while (i < n - 1 && current[i] == high[i])
      ++i;
    if (i == n - 1)
    {
      out.push_back(prefix(current, i) + digit(current[i], high[i]));
      return out;
    }
    // The digits before i agree with the upper bound and current does not exceed it, so high[i] is
    // at least '1' here and subtracting one still gives a digit.
    if (current[i] < high[i])
      out.push_back(prefix(current, i) + digit(current[i], static_cast<char>(high[i] - 1)) + anyDigits(n - 1 - i));
    current = high.substr(0, i + 1) + std::string(n - 1 - i, '0');
    ++i;
  }
}
}

PrefRuleSerializer::PrefRuleSerializer(const std::string& ruleName, const std::string& entityTypes)
  : ruleName_(ruleName), entityTypes_(entityTypes)
{
}

PrefRuleSerializer::~PrefRuleSerializer() = default;

bool PrefRuleSerializer::setStringValue(const std::string& value)
{
  // The first value stands: a second call changes nothing and returns true, so true means refused.
  if (valueSet_)
    return true;
  value_ = value;
  valueSet_ = true;
  return false;
}

bool PrefRuleSerializer::setBoolValue(bool value) { return setStringValue(value ? "yes" : "no"); }

bool PrefRuleSerializer::setColorValue(unsigned int abgr)
{
  if (valueSet_)
    return true;
  static const korvCore::UnitContextAdapter context;
  static const korvCore::UnitContextFormatter formatter(context);
  return setStringValue(formatter.formatABGR(abgr));
}

void PrefRuleSerializer::addCategoryDataFilter(const std::string& categoryName, const std::vector<std::string>& values)
{
  categoryFilters_.push_back(std::make_shared<CategoryDataFilter>(CategoryDataFilter{categoryName, values}));
}

void PrefRuleSerializer::addCategoryDataRegExpFilter(const std::string& categoryName,
                                                     const std::string& valueExpression)
{
  regExpFilters_.push_back(
      std::make_shared<CategoryDataRegExpFilter>(CategoryDataRegExpFilter{categoryName, valueExpression}));
}

std::string PrefRuleSerializer::getPrefRuleString() const
{
  if (!valueSet_)
    return std::string();
  // The name and the value are checked before the filters, as the text reads.
  if (!checkForInvalidChars_({"\"", " "}, ruleName_, "rule name") ||
      !checkForInvalidChars_({"\""}, value_, "rule value") || !checkFilters_())
    return std::string();
  return serializePrefRuleString(ruleName_, value_, ".*", getCategoryFilters_(), entityTypes_);
}

std::string PrefRuleSerializer::serializePrefRuleString(const std::string& ruleName, const std::string& ruleValue,
                                                        const std::string& nameExpression,
                                                        const std::string& categoryFilters,
                                                        const std::string& entityTypes)
{
  static const std::set<char> kEntityTypes = {'P', 'B', 'G', 'L', 'D', 'R', 'p', 'b', 'g', 'l', 'd', 'r'};
  // The rule name is written without quotes, so it may not contain a space; the value is quoted
  // and may. The category text is tested only for quotes, since by now its separators are there on
  // purpose.
  if (!checkForInvalidChars_({"\"", " "}, ruleName, "rule name") ||
      !checkForInvalidChars_({"\""}, ruleValue, "rule value") ||
      !checkForInvalidChars_({"\""}, categoryFilters, "category filter") ||
      !checkForValidChars_(kEntityTypes, entityTypes, "entity types"))
    return std::string();
  using namespace PrefRuleFile;
  return std::string(KORV_PREF_RULE_NAME) + "=" + ruleName + "  " + KORV_PREF_RULE_VALUE + "=\"" + ruleValue + "\"" +
         KORV_PREF_RULE_NAME_EXPRESSION + "=\"" + nameExpression + "\"  " + KORV_PREF_RULE_ENTITYTYPE + "=" +
         entityTypes + "  " + KORV_PREF_RULE_CATEGORY + "=\"" + categoryFilters + "\"";
}

bool PrefRuleSerializer::checkFilters_() const
{
  // Characters that would close the quoted text or start another category,
  // value or expression.
  static const std::vector<std::string> kSeparators = {"\"", PrefRuleFile::KORV_PREF_RULE_CAT_SEP,
                                                       PrefRuleFile::KORV_PREF_RULE_VAL_SEP,
                                                       PrefRuleFile::KORV_PREF_RULE_REGEXP_SEP};
  static const std::set<char> kNumberChars = {'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', ' ', '\t', '-', ','};
  for (const auto& filter : categoryFilters_)
  {
    // A filter without values is not written, so its name is not checked either.
    if (filter->values.empty())
      continue;
    if (!checkForInvalidChars_(kSeparators, filter->categoryName, "category filter"))
      return false;
    for (const std::string& value : filter->values)
    {
      if (!checkForInvalidChars_(kSeparators, value, "category filter"))
        return false;
    }
  }
  for (const auto& filter : regExpFilters_)
  {
    if (filter->valueExpression.empty())
      continue;
    // The expression may hold only digits, blanks, dashes and commas, so no separator can enter
    // through it. The "^" and the other pattern characters are added after this check.
    if (!checkForInvalidChars_(kSeparators, filter->categoryName, "category filter") ||
        !checkForValidChars_(kNumberChars, filter->valueExpression, "category filter"))
      return false;
  }
  return true;
}

std::string PrefRuleSerializer::getCategoryFilters_() const
{
  using namespace PrefRuleFile;
  std::string text;
  bool first = true;
  // A category "Force" with the values "Blue" and "Red" gives "Force(1)~Blue(1)~Red(1)".
  for (const auto& filter : categoryFilters_)
  {
    std::string values;
    for (const std::string& value : filter->values)
      values += std::string(KORV_PREF_RULE_VAL_SEP) + value + "(1)";
    if (values.empty())
      continue;
    if (!first)
      text += KORV_PREF_RULE_CAT_SEP;
    first = false;
    text += filter->categoryName + "(1)" + values;
  }
  for (const auto& filter : regExpFilters_)
  {
    if (filter->valueExpression.empty())
      continue;
    // first is shared by both loops, so the separator also stands between the last value filter
    // and the first expression filter.
    if (!first)
      text += KORV_PREF_RULE_CAT_SEP;
    first = false;
    // Two carets meet here, the separator and the anchor that opens the expression, as in
    // "Id(1)^^0*([1-3])$".
    text += filter->categoryName + "(1)" + KORV_PREF_RULE_REGEXP_SEP + convertToRegExp(filter->valueExpression);
  }
  return text;
}

// Joins the comma-separated numbers and ranges into one anchored expression: "7,10-12" gives
// "^0*(7|1[0-2])$". The leading "0*" lets zero-padded numbers such as 007 match as well.
std::string PrefRuleSerializer::convertToRegExp(const std::string& valueExpression)
{
  if (valueExpression.empty())
    return std::string();
  std::vector<std::string> tokens;
  std::size_t start = 0;
  while (start <= valueExpression.size())
  {
    std::size_t comma = valueExpression.find(',', start);
    if (comma == std::string::npos)
      comma = valueExpression.size();
    // Empty pieces, as in "1,,2" or after a final comma, are dropped. When no comma is left, comma
    // equals the length, so start passes the end and the loop stops.
    if (comma > start)
      tokens.push_back(valueExpression.substr(start, comma - start));
    start = comma + 1;
  }

  std::string out = "^0*(";
  for (std::size_t t = 0; t < tokens.size(); ++t)
  {
    if (t > 0)
      out += "|";
    const std::string& token = tokens[t];
    const std::size_t dash = token.find('-');
    if (dash == std::string::npos)
    {
      // Leading zeros are stripped because "0*" already covers them: "007" adds "7". The number 0
      // adds an empty alternative, which "0*" then matches by itself.
      const std::size_t first = token.find_first_not_of("0 \t");
      if (first != std::string::npos)
        out += token.substr(first);
      continue;
    }
    const std::vector<std::string> alternatives = rangeAlternatives(token.substr(0, dash), token.substr(dash + 1));
    for (std::size_t k = 0; k < alternatives.size(); ++k)
      out += (k > 0 ? "|" : "") + alternatives[k];
  }
  return out + ")$";
}

// Returns true when the text is acceptable, the opposite sense of the setters. The first forbidden
// piece found is reported and ends the check.
bool PrefRuleSerializer::checkForInvalidChars_(const std::vector<std::string>& forbidden, const std::string& text,
                                               const std::string& label)
{
  for (const std::string& piece : forbidden)
  {
    if (text.find(piece) != std::string::npos)
    {
      PICommon::debugPrint("ERROR: Found invalid char " + piece + " in " + label + " '" +
                           korvCore::quotedForMessage(text) + "', failed to parse rule\n");
      return false;
    }
  }
  return true;
}

bool PrefRuleSerializer::checkForValidChars_(const std::set<char>& allowed, const std::string& text,
                                             const std::string& label)
{
  // The reverse test, against a list of what is permitted; an empty text passes.
  for (char c : text)
  {
    if (allowed.count(c) == 0)
    {
      PICommon::debugPrint("ERROR: Invalid character found in " + label + " : '" + korvCore::quotedForMessage(text) +
                           "'\n");
      return false;
    }
  }
  return true;
}
}
