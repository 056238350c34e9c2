#ifndef KORV_PLUGINS_PROXIMAP_SMARTRANGETOOLINTERFACE_H
#define KORV_PLUGINS_PROXIMAP_SMARTRANGETOOLINTERFACE_H

// What other plug-ins of the host reach of the smart range tool through its named
// service: bind a PICommon::ServiceClient to SMARTRANGETOOL_SERVICE_NAME and convert
// the interface the host hands over with dynamic_cast. Header only: a client needs
// nothing else of this plug-in. Calls run on the host's main thread.

#include <string>

#include "framework/common/PINamedServices.h"

namespace PluginClient
{
namespace Interfaces
{
inline constexpr char SMARTRANGETOOL_SERVICE_NAME[] = "voskkorvid/PluginClient/SmartRangeToolService/1.0";

class SmartRangeToolInterface : public PICommon::BindableInterface
{
public:
  ~SmartRangeToolInterface() override = default;
  // Reads a smart range settings file into the tool: 0 on success, 1 when the file
  // cannot be read (nothing then changes).
  virtual int loadSettings(const std::string& fileName) = 0;
  // Writes the tool's settings: 0 on success, 1 when the file cannot be written.
  virtual int saveSettings(const std::string& fileName) const = 0;
  // Shows the smart range dialog.
  virtual void showWindow() = 0;
};
}
}

#endif
