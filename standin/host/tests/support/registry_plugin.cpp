// A test plug-in that counts its start-ups in the host registry: each start-up
// reads "RegistryPlugin/Count" (missing reads as ""), adds one and writes it back.

#include <string>

#include "framework/binding/PIPluginExports.h"
#include "framework/gui/PIRegistry.h"

namespace
{
class RegistryPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "RegistryCounter"; }
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const&) override
  {
    const std::string stored = PIGUI::PIRegistry::getValue("RegistryPlugin/Count");
    const int count = stored.empty() ? 0 : std::stoi(stored);
    PIGUI::PIRegistry::setValue("RegistryPlugin/Count", std::to_string(count + 1));
    return 0;
  }
};
}

KORV_PLUGIN_EXPORTS(RegistryPlugin, 1.902, 20, 0, 1, 12000)
