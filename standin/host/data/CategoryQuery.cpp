/*
 * Turns a text such as "A=1; B" into clauses and tests them against current values, building a
 * local list so that a failed parse leaves the caller's clauses untouched.
 */
#include "standin/host/data/CategoryQuery.h"

namespace korvStandin
{
namespace
{
std::string trimmed(const std::string& text)
{
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}
}

bool parseCategoryText(const std::string& text, std::vector<CategoryClause>& clauses, std::string& error)
{
  std::vector<CategoryClause> parsed;
  std::size_t start = 0;
  // A final ';' leaves `start` at size() for one more, blank piece, which is skipped; size() + 1
  // then ends the loop.
  while (start <= text.size())
  {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string clause = text.substr(start, end - start);
    start = end + 1;
    if (trimmed(clause).empty())
      continue;
    CategoryClause c;
    const auto equals = clause.find('=');
    // Without '=' substr takes the whole clause and `value` stays unset, while "A=" demands an
    // empty value. Only the first '=' splits: "A=b=c" has the value "b=c".
    c.category = trimmed(clause.substr(0, equals));
    if (equals != std::string::npos)
      c.value = trimmed(clause.substr(equals + 1));
    if (c.category.empty())
    {
      error = "clause \"" + clause + "\" has no category name";
      return false;
    }
    parsed.push_back(std::move(c));
  }
  if (parsed.empty())
  {
    error = "the category text \"" + text + "\" has no clause";
    return false;
  }
  clauses = std::move(parsed);
  return true;
}

bool categoryClausesHold(const std::vector<CategoryClause>& clauses, const std::map<std::string, std::string>& values)
{
  for (const CategoryClause& c : clauses)
  {
    auto it = values.find(c.category);
    if (it == values.end() || (c.value && it->second != *c.value))
      return false;
  }
  return true;
}
}
