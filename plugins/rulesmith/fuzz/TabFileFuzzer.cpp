// Fuzz entry point of the tab configuration file reader: every input is read as a tab file
// by the settings dialog, made once per process on the process's stand-in host (each
// reading replaces every page of the one before).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzHost.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/PlatformConfigurationDialog.h"
#include "plugins/rulesmith/PrefRuleManager.h"

namespace
{
struct Dialog
{
  PlatformConfigPlugin::HookManager hooks;
  PlatformConfigPlugin::PrefRuleManager rules;
  std::string killIcon = "jolly_roger";
  PlatformConfigPlugin::PlatformConfigurationDialog dialog{hooks, rules, killIcon};
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  korvFuzz::boundHost();
  // Made after the host is bound; kept to the end of the process.
  static Dialog* made = new Dialog;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  made->dialog.buildDisplay(in, "fuzz");
  return 0;
}
