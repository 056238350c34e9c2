// Fuzz entry point of the tab configuration file reader: every input is read as a tab file
// by a fresh settings dialog on the process's stand-in host (a dialog reads its file once),
// whose widgets and callbacks are released after it.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "framework/binding/PIObject.h"
#include "fuzz/FuzzHost.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/PlatformConfigurationDialog.h"
#include "plugins/rulesmith/PrefRuleManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  {
    PlatformConfigPlugin::HookManager hooks;
    PlatformConfigPlugin::PrefRuleManager rules;
    std::string killIcon = "jolly_roger";
    PlatformConfigPlugin::PlatformConfigurationDialog dialog(hooks, rules, killIcon);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    dialog.buildDisplay(in, "fuzz");
  }
  PI_CleanUpPlugin();
  return 0;
}
