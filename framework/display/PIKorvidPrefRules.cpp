/*
 * Manages preference rules and screen texts, two host services that share the same helpers.
 * request() sends a record and reads the status from ints[0]; loadFile() wraps it for the two file
 * loads and adds a check for a bound host. New ids come back through the caller's pointers, apart
 * from the status.
 */
#include "framework/display/PIKorvidPrefRules.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
namespace
{
// The host overwrites ints[0], the sub-operation, with its status.
int statusOf(const PICatchAllCall& call, int operation) { return call.intAt(0, operation); }

// The operation must come first in `ints`, and the list must not be empty, since its first element
// is also handed to statusOf().
int request(PIServerFunctions_t service, std::initializer_list<int> ints, std::initializer_list<std::string> strings,
            std::initializer_list<void*> pointers)
{
  PICatchAllCall call(service);
  call.ints(ints).strings(strings).pointers(pointers).send();
  return statusOf(call, *ints.begin());
}

// A file load's sub-operation is 0, the value that means success: the record
// cannot tell no answer from success, so with no host bound it answers a failure.
int loadFile(PIServerFunctions_t service, int operation, const std::string& fileName, std::vector<unsigned int>* ids)
{
  // With no host, operation 0 comes back as 0, which reads as success; the check below turns it
  // into 1.
  const int status = request(service, {operation}, {fileName}, {ids});
  return detail::hostBound() ? status : 1;
}
}

int loadPrefRuleFile(const std::string& fileName, std::vector<unsigned int>* ids)
{
  return loadFile(PI_SERVICE_PREF_RULES, PI_RULE_LOAD_FILE, fileName, ids);
}

int removePrefRule(unsigned int id)
{
  // The cast keeps the id's bits, so one above INT_MAX travels as a negative int.
  return request(PI_SERVICE_PREF_RULES, {PI_RULE_REMOVE, static_cast<int>(id)}, {}, {});
}

// The status slot is not read here, so callers learn nothing of a failure.
void forceApplyAllPrefRules() { PICatchAllCall(PI_SERVICE_PREF_RULES).ints({PI_RULE_FORCE_APPLY_ALL}).send(); }

int addPrefRule(const std::string& rule, unsigned int* id, int fileVersion)
{
  // The syntax version follows the operation in ints[1]; addScreenText has no such int.
  return request(PI_SERVICE_PREF_RULES, {PI_RULE_ADD, fileVersion}, {rule}, {id});
}

int removeAllPrefRules() { return request(PI_SERVICE_PREF_RULES, {PI_RULE_REMOVE_ALL}, {}, {}); }

int savePrefRuleFile(const std::string& fileName)
{
  return request(PI_SERVICE_PREF_RULES, {PI_RULE_SAVE_FILE}, {fileName}, {});
}

int loadScreenTextFile(const std::string& fileName, std::vector<unsigned int>* ids)
{
  return loadFile(PI_SERVICE_SCREEN_TEXT, PI_SCREEN_TEXT_LOAD_FILE, fileName, ids);
}

int removeScreenText(unsigned int id)
{
  return request(PI_SERVICE_SCREEN_TEXT, {PI_SCREEN_TEXT_REMOVE, static_cast<int>(id)}, {}, {});
}

int addScreenText(const std::string& text, unsigned int* id)
{
  return request(PI_SERVICE_SCREEN_TEXT, {PI_SCREEN_TEXT_ADD}, {text}, {id});
}
}
