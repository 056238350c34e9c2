#ifndef KORV_STANDIN_HOST_COMMON_VIEW_PREFERENCES_H
#define KORV_STANDIN_HOST_COMMON_VIEW_PREFERENCES_H

#include <map>
#include <string>

namespace korvStandin
{
// The host's stored preferences: values by group and key (the file dialogs keep
// their last locations here). Saved to and loaded from a file of the host's own:
//
//   korvid-standin preferences 1
//   <group> TAB <key> TAB <value>        one line per value, fields escaped
class Preferences
{
public:
  static const char* const kFileHeader;

  void set(const std::string& group, const std::string& key, const std::string& value);
  // Empty when not stored.
  std::string get(const std::string& group, const std::string& key) const;
  bool has(const std::string& group, const std::string& key) const;
  void clear() { values_.clear(); }
  const std::map<std::string, std::map<std::string, std::string>>& all() const { return values_; }

  bool save(const std::string& path, std::string& error) const;
  // Replaces every value with the file's; a file that cannot be read or is malformed
  // changes nothing.
  bool load(const std::string& path, std::string& error);

private:
  std::map<std::string, std::map<std::string, std::string>> values_;
};
}

#endif
