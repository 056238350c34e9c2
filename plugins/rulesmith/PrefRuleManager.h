#ifndef KORV_PLUGINS_RULESMITH_PREFRULEMANAGER_H
#define KORV_PLUGINS_RULESMITH_PREFRULEMANAGER_H

// The one place where the plug-in adds preference rules to the host and takes
// them away: each tab adds the rules of its Apply under its own name and removes
// exactly those on Reset, leaving the rules of other tabs and the user's own
// alone. The ids and texts live only in memory; deleting the manager removes
// nothing.

#include <map>
#include <string>
#include <vector>

namespace PlatformConfigPlugin
{
class PrefRuleManager
{
public:
  // The rule-text format version this plug-in writes.
  static constexpr int kRuleTextVersion = 4;

  PrefRuleManager();
  virtual ~PrefRuleManager();

  // Adds one rule to the host. With `keep` its id is remembered under the
  // group; without, the rule is removed again at once (a setting applied once).
  // An empty text does nothing; a rule the host refuses is reported on the debug
  // output and leaves nothing behind.
  void addPrefRule(const std::string& groupName, const std::string& ruleText, bool keep);
  // Removes the group's rules from the host, in the order they were added.
  void removePrefRules(const std::string& groupName);
  // Removes every remembered rule, group by group in name order.
  void removeAllPrefRules();

  // A remembered rule: the group it was added under, its text and the host's id.
  struct HeldRule
  {
    std::string group;
    std::string text;
    unsigned int id = 0;
  };
  // Every remembered rule, of every group, in the order they were added.
  std::vector<HeldRule> heldRules() const;

  // The remembered ids of a group, in the order added (empty when none).
  std::vector<unsigned int> ruleIds(const std::string& groupName) const;
  std::size_t groupCount() const { return rules_.size(); }

private:
  struct Entry
  {
    unsigned int id = 0;
    std::string text;
    unsigned long long order = 0;  // of all adds
  };
  std::map<std::string, std::vector<Entry>> rules_;
  unsigned long long added_ = 0;
};
}

#endif
