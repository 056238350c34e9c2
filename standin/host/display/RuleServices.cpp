// Preference rules (431) and screen texts (432). Each status goes back in ints[0],
// where the plug-in sent the sub-operation: 0 success, 1 failure.

#include <vector>

#include "framework/display/PIDisplayServices.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
void answer(CatchAllArgs& a, bool ok) { a.setInt(0, ok ? 0 : 1); }

// A file load: the usable lines of the file, or (false, with the reason) none.
bool loadLines(const std::string& path, std::vector<std::string>& lines, std::string& why)
{
  std::string text;
  if (!readTextFile(path, text, why))
    return false;
  lines = contentLines(text);
  return true;
}
}

void DisplayFamily::serveRules_(Host& host)
{
  // The callback captures only this, so it reaches the rules and the host through members and not
  // through the host parameter.
  serveCatchAll(host, PI_SERVICE_PREF_RULES, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    std::string why;
    switch (op)
    {
    case PI_RULE_LOAD_FILE:
    {
      // strings {file}, pointers {ids}
      auto* ids = static_cast<std::vector<unsigned int>*>(a.pointerAt(0));
      std::string text;
      // A failed read answers 1 and leaves both the rules and the recorded rule file as they were.
      if (!readTextFile(a.stringAt(0), text, why))
      {
        answer(a, false);
        return refuse_("loadPrefRuleFile", why);
      }
      const std::vector<unsigned int> added = rules_.addLines(text);
      // The new ids go behind whatever the caller's vector already holds. Without a vector the
      // rules are still added, but their ids are not handed back.
      if (ids != nullptr)
        ids->insert(ids->end(), added.begin(), added.end());
      rules_.setRuleFile(a.stringAt(0));
      answer(a, true);
      break;
    }
    case PI_RULE_REMOVE:
      // The count is tested first, so a call without an id fails before remove is tried. The next
      // test reads back the status just written: anything but 0 means nothing was removed.
      answer(a, a.hasInts(2) && rules_.rules().remove(static_cast<unsigned int>(a.intAt(1))));
      if (a.intAt(0) != 0)
        refuse_("removePrefRule", "unknown rule " + std::to_string(static_cast<unsigned int>(a.intAt(1))));
      break;
    case PI_RULE_FORCE_APPLY_ALL: rules_.forceApplyAll(); break;
    case PI_RULE_ADD:
    {
      // ints {3, fileVersion}, strings {rule}, pointers {id}
      const std::string rule = a.stringAt(0);
      if (!a.hasInts(2) || !usableLine(rule))
      {
        answer(a, false);
        return refuse_("addPrefRule", "a rule is one line of text, not empty");
      }
      // This path adds straight to the rule list, so the refusal pattern has to be asked here,
      // before the add.
      if (rules_.refuses(rule))
      {
        answer(a, false);
        return refuse_("addPrefRule", "the rule matches the refusal pattern");
      }
      // The rule keeps the file version from ints[1] beside its text; the new id goes out through
      // pointers[0].
      const unsigned int id = rules_.rules().add(PreferenceRule{rule, a.intAt(1)});
      writeAt(a, 0, id);
      answer(a, true);
      break;
    }
    case PI_RULE_REMOVE_ALL:
      rules_.rules().clear();
      answer(a, true);
      break;
    case PI_RULE_SAVE_FILE:
    {
      const bool ok = writeTextFile(a.stringAt(0), rules_.text(), why);
      answer(a, ok);
      // A failed write is reported through the host's own channel for unwritten files, not through
      // refuse_, and the recorded rule file stays unchanged.
      if (!ok)
        return host_->reportFileNotWritten("savePrefRuleFile: " + why);
      // From here the saved file counts as the rule file, just as a loaded one does.
      rules_.setRuleFile(a.stringAt(0));
      break;
    }
    default: refuse_("preference rule service", operationText(a));
    }
  });

  serveCatchAll(host, PI_SERVICE_SCREEN_TEXT, [this](CatchAllArgs& a) {
    std::string why;
    switch (a.subOperation())
    {
    case PI_SCREEN_TEXT_LOAD_FILE:
    {
      auto* ids = static_cast<std::vector<unsigned int>*>(a.pointerAt(0));
      std::vector<std::string> lines;
      // The lines are filled only when the whole file could be read, so a failed load adds no
      // screen text at all.
      if (!loadLines(a.stringAt(0), lines, why))
      {
        answer(a, false);
        return refuse_("loadScreenTextFile", why);
      }
      for (const std::string& line : lines)
      {
        const unsigned int id = screenTexts_.add(line);
        // Ids are appended in line order, one for each text added; a null list only drops the ids.
        if (ids != nullptr)
          ids->push_back(id);
      }
      answer(a, true);
      break;
    }
    case PI_SCREEN_TEXT_REMOVE:
      // The id arrives as a signed int and is looked up as unsigned: -1 becomes 4294967295 with
      // 32-bit ints, and the refusal text shows it in that form too.
      answer(a, a.hasInts(2) && screenTexts_.remove(static_cast<unsigned int>(a.intAt(1))));
      if (a.intAt(0) != 0)
        refuse_("removeScreenText", "unknown screen text " + std::to_string(static_cast<unsigned int>(a.intAt(1))));
      break;
    case PI_SCREEN_TEXT_ADD:
    {
      const std::string text = a.stringAt(0);
      // Only the form of the line is checked here; the refusal pattern applies to rules, not to
      // screen texts.
      if (!usableLine(text))
      {
        answer(a, false);
        return refuse_("addScreenText", "a screen text is one line of text, not empty");
      }
      writeAt(a, 0, screenTexts_.add(text));
      answer(a, true);
      break;
    }
    default: refuse_("screen text service", operationText(a));
    }
  });
}
}
