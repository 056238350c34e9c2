// A test plug-in that counts its start-ups in the host registry: each start-up
// reads "RegistryPlugin/Count" (missing reads as ""), adds one and writes it back.
// With the options key=NAME and writes=N it also stores 1, 2, ... N under
// "RegistryPlugin/NAME", one value per periodic callback, and then says
// "registry plugin: NAME done" on standard output. With --prefsFile PATH it asks the
// host to save its preference file there at its start-up.

#include <cstdio>
#include <string>

#include "framework/binding/PIPluginExports.h"
#include "framework/common/PIPreferenceFiles.h"
#include "framework/gui/PIRegistry.h"

namespace
{
class RegistryPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "RegistryCounter"; }
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override
  {
    registration.registerOption("key", "Key of the values stored one per callback");
    registration.registerOption("writes", "How many values to store under the key");
    registration.registerOption("prefsFile", "Where the host saves its preference file at the start-up");
    return 0;
  }
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override
  {
    const std::string stored = PIGUI::PIRegistry::getValue("RegistryPlugin/Count");
    const int count = stored.empty() ? 0 : std::stoi(stored);
    PIGUI::PIRegistry::setValue("RegistryPlugin/Count", std::to_string(count + 1));
    key_ = arguments.optionValue("key");
    const std::string writes = arguments.optionValue("writes");
    writes_ = writes.empty() ? 0 : std::stoi(writes);
    const std::string prefs = arguments.optionValue("prefsFile");
    if (!prefs.empty())
      PICommon::savePrefsFile(prefs);
    return 0;
  }
  int Callback() override
  {
    if (key_.empty() || written_ >= writes_)
      return 0;
    PIGUI::PIRegistry::setValue("RegistryPlugin/" + key_, std::to_string(++written_));
    if (written_ == writes_)
    {
      std::printf("registry plugin: %s done\n", key_.c_str());
      std::fflush(stdout);
    }
    return 0;
  }

private:
  std::string key_;
  int writes_ = 0;
  int written_ = 0;
};
}

KORV_PLUGIN_EXPORTS(RegistryPlugin, 1.902, 20, 0, 1, 12000)
