#include "standin/host/display/PreferenceRules.h"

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
  for (const std::string& line : contentLines(text))
    ids.push_back(rules_.add(PreferenceRule{line, 0}));
  return ids;
}

std::string PreferenceRules::text() const
{
  std::string out = std::string(kRuleHeader) + "\n";
  for (const auto& r : rules_.all())
    out += r.second.text + "\n";
  return out;
}
}
