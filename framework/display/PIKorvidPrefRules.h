#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDPREFRULES_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDPREFRULES_H

// The host's preference rules (rules that set display preferences of the entities
// they match) and its screen texts. Ids are the host's. Every status comes back in
// the slot that carried the sub-operation: 0 success; without a host the
// sub-operation number itself, which callers take for a failure, and 1 for the two
// file loads.

#include <string>
#include <vector>

namespace PIKorvid
{
// Appends the ids of the loaded rules to `ids`.
int loadPrefRuleFile(const std::string& fileName, std::vector<unsigned int>* ids);
int removePrefRule(unsigned int id);
void forceApplyAllPrefRules();
// One rule in the host's rule syntax of `fileVersion`; the new id through `id`.
int addPrefRule(const std::string& rule, unsigned int* id, int fileVersion);
int removeAllPrefRules();
int savePrefRuleFile(const std::string& fileName);

// Appends the ids of the loaded texts to `ids`.
int loadScreenTextFile(const std::string& fileName, std::vector<unsigned int>* ids);
int removeScreenText(unsigned int id);
// The new id through `id`.
int addScreenText(const std::string& text, unsigned int* id);
}

#endif
