/*
 * Passes calls from other plug-ins on to the tool's settings and dialog; the binder gives the host
 * the service's name and interface.
 */
#include "plugins/proximap/SRTService.h"

#include "plugins/proximap/SRTApp.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"

int SRTPluginService::loadSettings(const std::string& fileName) { return settings_->loadFromFile(fileName); }

int SRTPluginService::saveSettings(const std::string& fileName) const
{
  std::string error;
  // No earlier read record is passed, so saveToFile writes straight to the named file.
  if (settings_->saveToFile(fileName, &error) == 0)
    return 0;
  // The calling plug-in gets the failure; the person is told it too.
  SmartRangeTool::reportUnsavedSettings(error);
  return 1;
}

void SRTPluginService::showWindow() { app_->showDialog(); }

// The service dies with its binder, which ends the use of pointers from getInterface().
SRTServiceBinder::~SRTServiceBinder() { delete interface_; }

PICommon::BindableInterface* SRTServiceBinder::getInterface() { return interface_; }

std::string SRTServiceBinder::getName() const { return PluginClient::Interfaces::SMARTRANGETOOL_SERVICE_NAME; }
