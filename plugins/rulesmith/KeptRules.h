#ifndef KORV_PLUGINS_RULESMITH_KEPTRULES_H
#define KORV_PLUGINS_RULESMITH_KEPTRULES_H

// What a new scenario would take away for good. When the host deletes the scenario,
// every rule the plug-in added goes with it; Apply on a page gives back only the rules
// of what the page shows now, not those of earlier Applies with other choices (Apply
// adds to the page's rules). Before the rules go, the ones Apply would not give again
// are kept: every rule held is written, in the order the rules were added, into a new
// file of the host's preference-rule format (a rule a line, "#" lines for a person)
// in KORVID_HOME, HOME without it, and the person told where.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugins/rulesmith/PrefRuleManager.h"

namespace PIGUI
{
class PIWindow;
}

namespace PlatformConfigPlugin
{
// The held rules that Apply would not give again: those whose text is not among the
// rules of their page (`pages`: page name to the rules its Apply leaves now).
std::vector<PrefRuleManager::HeldRule> rulesApplyWouldNotGive(
    const std::vector<PrefRuleManager::HeldRule>& held, const std::map<std::string, std::set<std::string>>& pages);

// The rules as a host rule file: a line saying what it is, then for each run of rules
// of one page a "# page" line and the rules, one a line.
std::string ruleFileText(const std::vector<PrefRuleManager::HeldRule>& rules);

// When some held rule would not come back by Apply, writes every held rule into a new
// time-stamped file ("platform-configuration-unsaved-YYYYMMDD-HHMMSS.rul") and says
// where in a box (over `parent`, none for the main window), on standard error and on
// the host's debug output; a file that cannot be written is said the same way. The
// path written; empty when nothing was.
std::string keepRulesApplyWouldNotGive(const PrefRuleManager& manager,
                                       const std::map<std::string, std::set<std::string>>& pages,
                                       PIGUI::PIWindow* parent);
}

#endif
