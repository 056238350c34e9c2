/*
 * Keeps rules as plain lines under ids, turns them into file text and back, and takes a single
 * rule text apart into fields. Loading and saving go through the id table and do not parse the
 * rules, so a line with broken syntax is still stored. The parser stands apart from that state: it
 * moves one offset through the text from field to field and stops at the first reason for failure.
 */
#include "standin/host/display/PreferenceRules.h"

#include <algorithm>
#include <sstream>

namespace korvStandin
{
namespace
{
const char* const kRuleHeader = "# korvid-standin preference rules";
}

bool usableLine(const std::string& text) { return !text.empty() && text.find_first_of("\r\n") == std::string::npos; }

std::vector<std::string> contentLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
  {
    // getline splits at the line feed only, so a file with CRLF endings leaves a carriage return
    // here. It goes first, so that a blank CRLF line counts as empty.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty() && line[0] != '#')
      lines.push_back(line);
  }
  return lines;
}

std::vector<unsigned int> PreferenceRules::addLines(const std::string& text)
{
  std::vector<unsigned int> ids;
  // Repeated lines each get their own id, and the refusal pattern is not consulted here.
  for (const std::string& line : contentLines(text))
    ids.push_back(rules_.add(PreferenceRule{line, 0}));
  return ids;
}

bool PreferenceRules::refuseRulesMatching(const std::string& pattern)
{
  if (pattern.empty())
  {
    refusal_.reset();
    return true;
  }
  try
  {
    // The pattern compiles before the pointer is assigned, so an exception leaves the earlier
    // refusal in force.
    refusal_ = std::make_shared<const std::regex>(pattern, std::regex::ECMAScript);
  }
  catch (const std::regex_error&)
  {
    return false;
  }
  return true;
}

bool PreferenceRules::refuses(const std::string& rule) const
{
  return refusal_ != nullptr && std::regex_search(rule, *refusal_);
}

namespace
{
// Reads "key=" at `pos` and its value: quoted (to the next double quote) or bare
// (to the next blank). Skips the blanks before the key.
bool readField(const std::string& text, std::size_t& pos, const std::string& key, bool quoted, std::string& value,
               std::string& why)
{
  while (pos < text.size() && text[pos] == ' ')
    ++pos;
  // The offset can equal the text size but not exceed it, so compare does not throw; a text that
  // ends early simply fails to match.
  if (text.compare(pos, key.size() + 1, key + "=") != 0)
  {
    why = "expected " + key + "= at offset " + std::to_string(pos);
    return false;
  }
  pos += key.size() + 1;
  if (!quoted)
  {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    value = text.substr(pos, end - pos);
    pos = end;
    return true;
  }
  if (pos >= text.size() || text[pos] != '"')
  {
    why = "the value of " + key + " is not quoted";
    return false;
  }
  const std::size_t close = text.find('"', pos + 1);
  if (close == std::string::npos)
  {
    why = "the value of " + key + " has no closing quote";
    return false;
  }
  value = text.substr(pos + 1, close - pos - 1);
  // The offset moves past the closing quote, and the next key may follow at once because zero
  // blanks are accepted before it.
  pos = close + 1;
  return true;
}

// "text(1)" -> "text"; false when the mark is missing.
bool withoutMark(const std::string& piece, std::string& text)
{
  const std::string mark = "(1)";
  if (piece.size() < mark.size() || piece.compare(piece.size() - mark.size(), mark.size(), mark) != 0)
    return false;
  text = piece.substr(0, piece.size() - mark.size());
  return true;
}

bool parseFilters(const std::string& text, std::vector<RuleCategoryFilter>& filters, std::string& why)
{
  if (text.empty())
    return true;
  std::size_t start = 0;
  // The bound includes the text size, so a trailing separator yields one more, empty part, which
  // is refused for its missing mark. "A(1)~x(1)`B(1)^y" gives parts 0 to 9 and 10 to 16: A with
  // the value x, then B with the expression y.
  while (start <= text.size())
  {
    const std::size_t end = std::min(text.find('`', start), text.size());
    const std::string part = text.substr(start, end - start);
    start = end + 1;
    RuleCategoryFilter filter;
    // The caret is looked for before the tildes, so a tilde inside an expression is not taken as a
    // value separator.
    const std::size_t caret = part.find('^');
    if (caret != std::string::npos)
    {
      filter.isExpression = true;
      filter.expression = part.substr(caret + 1);
      if (!withoutMark(part.substr(0, caret), filter.category))
      {
        why = "category filter '" + part + "' lacks (1) after its name";
        return false;
      }
    }
    else
    {
      std::size_t at = 0;
      bool first = true;
      while (at <= part.size())
      {
        const std::size_t tilde = std::min(part.find('~', at), part.size());
        std::string piece;
        if (!withoutMark(part.substr(at, tilde - at), piece))
        {
          why = "category filter '" + part + "' lacks a (1) mark";
          return false;
        }
        if (first)
          filter.category = piece;
        else
          filter.values.push_back(piece);
        first = false;
        at = tilde + 1;
      }
    }
    filters.push_back(filter);
  }
  return true;
}
}

bool parseRuleText(const std::string& text, RuleFields& fields, std::string& why)
{
  RuleFields out;
  std::string filters;
  std::size_t pos = 0;
  // The order of the fields is fixed, and evaluation stops at the first failure, which keeps its
  // reason in why.
  if (!readField(text, pos, "ruleName", false, out.name, why) ||
      !readField(text, pos, "ruleValue", true, out.value, why) ||
      !readField(text, pos, "nameExpression", true, out.nameExpression, why) ||
      !readField(text, pos, "entityType", false, out.entityTypes, why) ||
      !readField(text, pos, "categoryFilters", true, filters, why) || !parseFilters(filters, out.filters, why))
    return false;
  if (pos != text.size())
  {
    why = "text after the category filters";
    return false;
  }
  // The caller's fields change only after the whole text has been accepted.
  fields = out;
  return true;
}

std::string PreferenceRules::text() const
{
  // The header starts with '#', so contentLines skips it on loading. Rules follow in ascending id
  // order; ids and syntax versions are not written, so a reload gives new ids and version 0.
  std::string out = std::string(kRuleHeader) + "\n";
  for (const auto& r : rules_.all())
    out += r.second.text + "\n";
  return out;
}
}
