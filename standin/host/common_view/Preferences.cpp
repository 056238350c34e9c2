/*
 * Holds values in a two-level map and carries them to and from a text file whose first line names
 * the format. save escapes through joinFields and load undoes it through splitFields, so tabs and
 * line breaks inside a value survive the trip.
 */
#include "standin/host/common_view/Preferences.h"

#include <vector>

#include "standin/host/common_view/TextFiles.h"

namespace korvStandin
{
const char* const Preferences::kFileHeader = "korvid-standin preferences 1";

void Preferences::set(const std::string& group, const std::string& key, const std::string& value)
{
  values_[group][key] = value;
}

std::string Preferences::get(const std::string& group, const std::string& key) const
{
  // find rather than operator[], which would add a group just for being asked and cannot be used
  // on a const map.
  auto g = values_.find(group);
  if (g == values_.end())
    return std::string();
  auto k = g->second.find(key);
  return k == g->second.end() ? std::string() : k->second;
}

bool Preferences::has(const std::string& group, const std::string& key) const
{
  auto g = values_.find(group);
  return g != values_.end() && g->second.count(key) != 0;
}

bool Preferences::save(const std::string& path, std::string& error) const
{
  std::string text = std::string(kFileHeader) + "\n";
  for (const auto& group : values_)
  {
    for (const auto& entry : group.second)
      text += joinFields({group.first, entry.first, entry.second}) + "\n";
  }
  return writeTextFile(path, text, error);
}

bool Preferences::load(const std::string& path, std::string& error)
{
  std::string text;
  if (!readTextFile(path, text, error))
    return false;
  const std::vector<std::string> lines = splitLines(text);
  if (lines.empty() || lines[0] != kFileHeader)
  {
    error = "\"" + path + "\" is not a preference file (first line must be \"" + kFileHeader + "\")";
    return false;
  }
  // Lines are parsed into a map of their own that is swapped in after the last one, so a bad line
  // leaves the present values alone.
  std::map<std::string, std::map<std::string, std::string>> loaded;
  for (std::size_t i = 1; i < lines.size(); ++i)
  {
    if (lines[i].empty())
      continue;
    std::vector<std::string> fields;
    if (!splitFields(lines[i], fields) || fields.size() != 3 || fields[0].empty() || fields[1].empty())
    {
      error = "\"" + path + "\" line " + std::to_string(i + 1) + ": expected group, key and value separated by tabs";
      return false;
    }
    // The value may be empty; when a group and key come twice, the later line wins.
    loaded[fields[0]][fields[1]] = fields[2];
  }
  values_.swap(loaded);
  return true;
}
}
