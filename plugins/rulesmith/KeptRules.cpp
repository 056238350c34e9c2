/*
 * Compares the rules held by the manager with those the pages would add now, and saves the whole
 * held list to a new file when some would be lost. The list is read from the manager, so this has
 * to run before the rules are removed there. Both success and failure are told to the user, and
 * the returned path is empty in either case where no file was written.
 */
#include "plugins/rulesmith/KeptRules.h"

#include <algorithm>
#include <iostream>

#include "core/String.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "utils/NewFile.h"

namespace PlatformConfigPlugin
{
namespace
{
const char* const kBoxTitle = "Platform Configuration";
const char* const kFileStem = "platform-configuration-unsaved-";
// The host's rule files (the DIS plug-in's "Rules..." offers them).
const char* const kFileExtension = ".rul";

// Gives "1 rule" for 1 but "0 rules" and "3 rules" for other counts.
std::string countOf(std::size_t count, const char* one, const char* many)
{
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Said where the person looks: a box, its lines short enough for a screen, and one
// line on standard error and the host's debug output.
void tell(const std::string& message, PIGUI::PIWindow* parent)
{
  // The box keeps the line breaks; the two log outputs get them as spaces so that one message
  // stays one line.
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  PICommon::debugPrint(line + "\n");
  std::cerr << line << std::endl;
  PICommon::debugMsgBox(kBoxTitle, message, parent);
}
}

// Texts are compared exactly and within the rule's own page, so the same text on another page does
// not count. A page missing from the map loses all its rules, and a rule held twice is counted
// twice.
std::vector<PrefRuleManager::HeldRule> rulesApplyWouldNotGive(
    const std::vector<PrefRuleManager::HeldRule>& held, const std::map<std::string, std::set<std::string>>& pages)
{
  std::vector<PrefRuleManager::HeldRule> lost;
  for (const PrefRuleManager::HeldRule& rule : held)
  {
    const auto page = pages.find(rule.group);
    if (page == pages.end() || page->second.count(rule.text) == 0)
      lost.push_back(rule);
  }
  return lost;
}

std::string ruleFileText(const std::vector<PrefRuleManager::HeldRule>& rules)
{
  std::string text = "# The Platform Configuration's rules when a new scenario took them away, a rule a line\n";
  const std::string* page = nullptr;
  for (const PrefRuleManager::HeldRule& rule : rules)
  {
    // A heading starts each run, not each page: groups A, A, B, A give three headings. The null
    // check gives the first rule a heading even when its group name is empty. The pointer stays
    // valid because the list is not changed here.
    if (page == nullptr || *page != rule.group)
    {
      page = &rule.group;
      // A page's name from the tab file as a message quotes it: no line end or
      // control byte can make a rule of it.
      text += "# page \"" + korvCore::quotedForMessage(rule.group) + "\"\n";
    }
    text += rule.text + "\n";
  }
  return text;
}

std::string keepRulesApplyWouldNotGive(const PrefRuleManager& manager,
                                       const std::map<std::string, std::set<std::string>>& pages,
                                       PIGUI::PIWindow* parent)
{
  const std::vector<PrefRuleManager::HeldRule> held = manager.heldRules();
  // Only the count is needed, since one lost rule is enough to write the full held list and keep
  // its order.
  const std::size_t lost = rulesApplyWouldNotGive(held, pages).size();
  if (lost == 0)
    return std::string();

  const std::string lead = "The new scenario took away the Platform Configuration's rules.\nIts " +
                           countOf(lost, "rule", "rules") + " that Apply does not give again";
  // Shared ending of every failure: tells the reason and gives the empty path that the caller gets
  // back.
  const auto refuse = [&](const std::string& why) {
    tell(lead + " could not be kept:\n" + why + ".", parent);
    return std::string();
  };
  const std::string folder = UTILS::keptWorkFolder();
  if (folder.empty())
    return refuse("neither KORVID_HOME nor HOME names a folder to write them into");
  std::string path;
  std::string reason;
  const UTILS::Created created =
      UTILS::createTimeStampedFile(folder, kFileStem, kFileExtension, ruleFileText(held), path, reason);
  if (created == UTILS::Created::EXISTS)
    return refuse("every name like \"" + korvCore::quotedForMessage(path) + "\" is taken");
  if (created != UTILS::Created::OK)
    return refuse("cannot write \"" + korvCore::quotedForMessage(path) + "\": " + reason);

  std::string message = lead + (lost == 1 ? " is in\n" : " are in\n") + korvCore::drawableUtf8(path) +
                        "\n(a host preference-rule file)";
  // With 5 rules held and 2 lost, the message speaks of the 2 and adds "with the 3 that Apply
  // gives again", which explains why the file has more rules than the loss.
  if (held.size() > lost)
    message += ", with the " + std::to_string(held.size() - lost) + " that Apply gives again";
  tell(message + ".", parent);
  return path;
}
}
