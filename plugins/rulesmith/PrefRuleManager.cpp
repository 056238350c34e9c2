#include "plugins/rulesmith/PrefRuleManager.h"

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
  if (PIKorvid::addPrefRule(ruleText, &id, kRuleTextVersion) != 0)
  {
    PICommon::debugPrint("Failed to load pref rule : " + ruleText + "\n");
    return;
  }
  if (keep)
    rules_[groupName].push_back(id);
  else
    PIKorvid::removePrefRule(id);
}

void PrefRuleManager::removePrefRules(const std::string& groupName)
{
  const auto it = rules_.find(groupName);
  if (it == rules_.end())
    return;
  // Taken out first: the group is forgotten whatever the host answers.
  const std::vector<unsigned int> ids = std::move(it->second);
  rules_.erase(it);
  for (unsigned int id : ids)
    PIKorvid::removePrefRule(id);
}

void PrefRuleManager::removeAllPrefRules()
{
  std::map<std::string, std::vector<unsigned int>> all;
  all.swap(rules_);
  for (const auto& group : all)
  {
    for (unsigned int id : group.second)
      PIKorvid::removePrefRule(id);
  }
}

std::vector<unsigned int> PrefRuleManager::ruleIds(const std::string& groupName) const
{
  const auto it = rules_.find(groupName);
  return it == rules_.end() ? std::vector<unsigned int>() : it->second;
}
}
