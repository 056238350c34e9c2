#ifndef KORV_PLUGINS_PROXIMAP_SRTSERVICE_H
#define KORV_PLUGINS_PROXIMAP_SRTSERVICE_H

// The smart range tool's named host service: other plug-ins load or save its
// settings and open its dialog (SmartRangeToolInterface).

#include <string>

#include "framework/common/PINamedServices.h"
#include "plugins/proximap/SmartRangeToolInterface.h"

class SRTApp;
class SRTSettings;

class SRTPluginService : public PluginClient::Interfaces::SmartRangeToolInterface
{
public:
  // Neither is owned; both outlive the service.
  SRTPluginService(SRTApp* app, SRTSettings* settings) : app_(app), settings_(settings) {}

  int loadSettings(const std::string& fileName) override;
  int saveSettings(const std::string& fileName) const override;
  void showWindow() override;

private:
  SRTApp* app_;
  SRTSettings* settings_;
};

class SRTServiceBinder : public PICommon::Service
{
public:
  // Takes the interface.
  explicit SRTServiceBinder(SRTPluginService* service) : interface_(service) {}
  ~SRTServiceBinder() override;
  SRTServiceBinder(const SRTServiceBinder&) = delete;
  SRTServiceBinder& operator=(const SRTServiceBinder&) = delete;

  PICommon::BindableInterface* getInterface() override;
  std::string getName() const override;

private:
  SRTPluginService* interface_;
};

#endif
