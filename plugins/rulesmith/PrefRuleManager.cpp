/*
 * Passes rule texts to the host and keeps the returned ids in rules_ under the caller's group
 * name, so that they can be taken back later. Kept rules get a running number from added_, shared
 * by all groups, from which heldRules rebuilds the overall order. Both removal methods empty their
 * bookkeeping before they call the host.
 */
#include "plugins/rulesmith/PrefRuleManager.h"

#include <algorithm>
#include <utility>

#include "framework/common/PICommonCore.h"
#include "framework/display/PIKorvidPrefRules.h"

namespace PlatformConfigPlugin
{
PrefRuleManager::PrefRuleManager() = default;

PrefRuleManager::~PrefRuleManager() = default;

void PrefRuleManager::addPrefRule(const std::string& groupName, const std::string& ruleText, bool keep)
{
  if (ruleText.empty())
    return;
  unsigned int id = 0;
  // Zero means the host took the rule; id is then the handle that the later removal uses.
  if (PIKorvid::addPrefRule(ruleText, &id, kRuleTextVersion) != 0)
  {
    PICommon::debugPrint("Failed to load pref rule : " + ruleText + "\n");
    return;
  }
  if (keep)
    rules_[groupName].push_back(Entry{id, ruleText, added_++});
  else
    PIKorvid::removePrefRule(id);
}

void PrefRuleManager::removePrefRules(const std::string& groupName)
{
  const auto it = rules_.find(groupName);
  if (it == rules_.end())
    return;
  // Taken out first: the group is forgotten whatever the host answers.
  const std::vector<Entry> entries = std::move(it->second);
  rules_.erase(it);
  for (const Entry& entry : entries)
    PIKorvid::removePrefRule(entry.id);
}

void PrefRuleManager::removeAllPrefRules()
{
  std::map<std::string, std::vector<Entry>> all;
  all.swap(rules_);
  for (const auto& group : all)
  {
    for (const Entry& entry : group.second)
      PIKorvid::removePrefRule(entry.id);
  }
}

std::vector<PrefRuleManager::HeldRule> PrefRuleManager::heldRules() const
{
  std::vector<std::pair<unsigned long long, HeldRule>> all;
  for (const auto& group : rules_)
  {
    for (const Entry& entry : group.second)
      all.push_back({entry.order, HeldRule{group.first, entry.text, entry.id}});
  }
  // The map yields groups by name, so a rule added first under "B" comes after one added later
  // under "A" until this sort. The numbers are unique, so no stable sort is needed.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HeldRule> held;
  held.reserve(all.size());
  for (auto& rule : all)
    held.push_back(std::move(rule.second));
  return held;
}

std::vector<unsigned int> PrefRuleManager::ruleIds(const std::string& groupName) const
{
  std::vector<unsigned int> ids;
  const auto it = rules_.find(groupName);
  if (it != rules_.end())
  {
    for (const Entry& entry : it->second)
      ids.push_back(entry.id);
  }
  return ids;
}
}
