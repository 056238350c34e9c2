// The preference-rule commands (the `prefRules` part of the display Command):
// rules loaded from a file or added from their text, removed one by one or all
// at once, and applied again. Clients know the rules by the ids of their
// preference-rule map.

#include <cstdint>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidPrefRules.h"

namespace RemoteApiLibrary {
namespace {

namespace Rules = RemoteApi::PIKorvid::PrefRules;
using RC = Rules::Command;
using RR = Rules::Response;

// Records the host's rules in order: with a supplied id, the k-th asks for
// supplied + k (wrapping at 2^32), else each gets an automatic id.
class RuleIds {
public:
  RuleIds(Call& call, bool supplied, std::uint32_t first)
      : call_(call), supplied_(supplied), next_(first), out_(*call.reply<RR>().mutable_prefruleids())
  {
  }
  void add(unsigned int hostId)
  {
    out_.add_ids(call_.ids().prefRuleCreateId(supplied_, next_, hostId));
    ++next_;
  }

private:
  Call& call_;
  bool supplied_;
  std::uint32_t next_;
  Rules::PrefRuleIds& out_;
};

void loadPrefRuleFile(Call& call)
{
  const Rules::LoadPrefRuleFile& load = call.argument<Rules::LoadPrefRuleFile>();
  std::vector<unsigned int> created;
  if (PIKorvid::loadPrefRuleFile(load.filename(), &created) != 0) {
    call.failed("Failed to execute LoadPrefRuleFile; check console and/or Plug-in console for error messages");
    return;
  }
  RuleIds ids(call, load.has_suppliedid(), load.suppliedid());
  for (const unsigned int id : created)
    ids.add(id);
}

void addPrefRules(Call& call)
{
  const Rules::AddPrefRules& add = call.argument<Rules::AddPrefRules>();
  RuleIds ids(call, add.has_suppliedid(), add.suppliedid());
  for (const std::string& rule : add.rules()) {
    unsigned int id = 0;
    if (PIKorvid::addPrefRule(rule, &id, add.fileversion()) != 0) {
      // The rules added before stay in the host and in the map: their ids stay
      // in the answer beside the failure, so the client can still address them.
      call.failed("Failed to execute AddPrefRule; check console and/or Plug-in console for error messages");
      return;
    }
    ids.add(id);
  }
}

void removePrefRules(Call& call)
{
  for (const std::uint64_t id : call.argument<Rules::PrefRuleIds>().ids()) {
    const unsigned int host = call.ids().prefRuleInterface(id);
    if (host == 0) {
      call.refuse("Invalid Preference Rule ID.");
      return;
    }
    if (PIKorvid::removePrefRule(host) != 0) {
      call.failed("Failed to execute RemovePrefRules; check console and/or Plug-in console for error messages");
      return;
    }
    if (call.ids().prefRuleRemoveByPluginId(id) == 1) {
      call.failed("Failed to remove Preference Rule ID from internal mappings; check console and/or Plug-in console "
                  "for error messages");
      return;
    }
  }
}

void removeAllPrefRules(Call& call)
{
  if (PIKorvid::removeAllPrefRules() != 0) {
    call.failed("Failed to execute RemoveAllPrefRules; check console and/or Plug-in console for error messages");
    return;
  }
  call.ids().prefRuleClear();
}

constexpr CommandRow PREF_RULE_ROWS[] = {
    {"LoadPrefRuleFile", claim<&RC::has_loadprefrulefile>, {}, loadPrefRuleFile},
    {"AddPrefRules", claim<&RC::has_addprefrules>, {}, addPrefRules},
    {"RemovePrefRules", claim<&RC::has_removeprefrules>, {}, removePrefRules},
    {"ForceApplyAllPrefRules", claim<&RC::has_forceapplyallprefrules>, {}, trigger<PIKorvid::forceApplyAllPrefRules>},
    {"RemoveAllPrefRules", claim<&RC::has_removeallprefrules>, {}, removeAllPrefRules},
};

}  // namespace

const CommandTable& prefRuleCommands()
{
  static const CommandTable table(
      "PIKorvidPrefRules", korvidPart<&RemoteApi::PIKorvid::Command::has_prefrules, &RemoteApi::PIKorvid::Command::prefrules>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_prefrules>, RC::default_instance(), PREF_RULE_ROWS,
      firstClaimed<PREF_RULE_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
