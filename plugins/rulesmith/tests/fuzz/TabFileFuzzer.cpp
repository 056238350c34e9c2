// libFuzzer entry point of the tab configuration file reader: every input is read
// as a tab file by a fresh settings dialog on an in-process stand-in host. Built
// with the tests, never run by them; with clang it is a libFuzzer program:
//   rulesmith_tab_file_fuzzer -max_len=4096 corpus/
// with another compiler it replays the files named on its command line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/PlatformConfigurationDialog.h"
#include "plugins/rulesmith/PrefRuleManager.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"

namespace
{
korvStandin::Host& host()
{
  static korvStandin::Host* h = [] {
    auto* made = new korvStandin::Host(std::make_unique<korvStandin::VirtualClock>(0.0));
    made->setReportGaps(false);
    korvStandin::installServiceFamilies(*made);
    return made;
  }();
  return *h;
}

int token = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  g_FunctionMap = &host();
  g_This = &token;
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
