#ifndef KORV_STANDIN_HOST_DATA_CATEGORYQUERY_H
#define KORV_STANDIN_HOST_DATA_CATEGORYQUERY_H

// The category text by which plug-ins select entities in the stand-in host: one or
// more clauses separated by ';', each either "Name=Value" (the category currently
// has that value) or "Name" (the category currently has any value). An entity is
// selected when every clause holds. Blanks around names and values are ignored;
// names and values are otherwise compared exactly.
//
//   "Platform Type=Aircraft; Data Format=DIS"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvStandin
{
struct CategoryClause
{
  std::string category;
  std::optional<std::string> value;  // none: any value
};

// False, with `error` naming the problem, for an empty text or a clause without a name.
bool parseCategoryText(const std::string& text, std::vector<CategoryClause>& clauses, std::string& error);
// Whether the current values satisfy every clause.
bool categoryClausesHold(const std::vector<CategoryClause>& clauses, const std::map<std::string, std::string>& values);
}

#endif
