/*
 * Loads and saves preference and hot-key files through two helpers, one that returns a status and
 * one that does not.
 */
#include "framework/common/PIPreferenceFiles.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/common/PIActions.h"

namespace PICommon
{
namespace
{
// Loads carry a result slot preset 1 in ints[1]; saves carry none.
int loadFile(PIServerFunctions_t service, int operation, const std::string& path)
{
  // A missing answer reads as 1, the same as a slot the host never changed.
  return PICatchAllCall(service).ints({operation, 1}).strings({path}).send().intAt(1, 1);
}

void saveFile(PIServerFunctions_t service, int operation, const std::string& path)
{
  PICatchAllCall(service).ints({operation}).strings({path}).send();
}
}

int loadPrefsFile(const std::string& path)
{
  return loadFile(PI_SERVICE_PREFERENCE_FILE, PI_PREFERENCE_FILE_LOAD, path);
}

void savePrefsFile(const std::string& path) { saveFile(PI_SERVICE_PREFERENCE_FILE, PI_PREFERENCE_FILE_SAVE, path); }

// Hot keys go through the actions service with its own operation numbers, so the preference-file
// numbers must not be used here.
int loadHotKeyFile(const std::string& path) { return loadFile(PI_SERVICE_ACTIONS, PI_ACTION_LOAD_HOT_KEY_FILE, path); }

void saveHotKeyFile(const std::string& path) { saveFile(PI_SERVICE_ACTIONS, PI_ACTION_SAVE_HOT_KEY_FILE, path); }
}
