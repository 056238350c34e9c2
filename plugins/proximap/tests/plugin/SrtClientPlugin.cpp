// A test plug-in that uses the smart range tool through its named service. It binds
// the service at start-up; at each periodic callback it runs the command found in
// the host registry under "SRTClient/Command" ("load <file>", "save <file>",
// "show"), writes what the service answered to "SRTClient/Result" ("no service"
// while unbound, "done" after "show") and empties the command.

#include <string>

#include "framework/binding/PIPluginExports.h"
#include "framework/common/PINamedServices.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/proximap/SmartRangeToolInterface.h"

namespace
{
class SrtClient : public PICommon::ServiceClient
{
public:
  void onServiceConnected(PICommon::BindableInterface* service) override
  {
    tool = dynamic_cast<PluginClient::Interfaces::SmartRangeToolInterface*>(service);
  }
  void onServiceDisconnected() override { tool = nullptr; }

  PluginClient::Interfaces::SmartRangeToolInterface* tool = nullptr;
};

class SrtClientPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "SRTClient"; }
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const&) override
  {
    client_.bind(PluginClient::Interfaces::SMARTRANGETOOL_SERVICE_NAME);
    return 0;
  }
  int Callback() override
  {
    const std::string command = PIGUI::PIRegistry::getValue("SRTClient/Command");
    if (command.empty())
      return 0;
    std::string result = "no service";
    if (client_.tool != nullptr)
    {
      if (command.rfind("load ", 0) == 0)
        result = std::to_string(client_.tool->loadSettings(command.substr(5)));
      else if (command.rfind("save ", 0) == 0)
        result = std::to_string(client_.tool->saveSettings(command.substr(5)));
      else if (command == "show")
      {
        client_.tool->showWindow();
        result = "done";
      }
      else
        result = "unknown command";
    }
    PIGUI::PIRegistry::setValue("SRTClient/Result", result);
    PIGUI::PIRegistry::setValue("SRTClient/Command", "");
    return 0;
  }
  int Close() override
  {
    client_.unbind(PluginClient::Interfaces::SMARTRANGETOOL_SERVICE_NAME);
    return 0;
  }

private:
  SrtClient client_;
};
}

KORV_PLUGIN_EXPORTS(SrtClientPlugin, 1.902, 20, 0, 1, 12000)
