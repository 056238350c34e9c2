#include "plugins/proximap/SRTService.h"

#include "plugins/proximap/SRTApp.h"
#include "plugins/proximap/SRTSettings.h"

int SRTPluginService::loadSettings(const std::string& fileName) { return settings_->loadFromFile(fileName); }

int SRTPluginService::saveSettings(const std::string& fileName) const { return settings_->saveToFile(fileName); }

void SRTPluginService::showWindow() { app_->showDialog(); }

SRTServiceBinder::~SRTServiceBinder() { delete interface_; }

PICommon::BindableInterface* SRTServiceBinder::getInterface() { return interface_; }

std::string SRTServiceBinder::getName() const { return PluginClient::Interfaces::SMARTRANGETOOL_SERVICE_NAME; }
