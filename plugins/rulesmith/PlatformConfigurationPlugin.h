#ifndef KORV_PLUGINS_RULESMITH_PLATFORMCONFIGURATIONPLUGIN_H
#define KORV_PLUGINS_RULESMITH_PLATFORMCONFIGURATIONPLUGIN_H

#include <cstdint>
#include <map>
#include <string>

#include "framework/binding/PIApplication.h"

// Entry class of the platform configuration: configures platforms from rules over
// their category data.
class PlatformConfigurationPlugin : public PIApp::PIApplication_v1_24
{
public:
  PlatformConfigurationPlugin();
  ~PlatformConfigurationPlugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  bool LoadInQuembra() override;
  int handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

private:
  std::string configFileName_;
  std::string killIconName_ = "jolly_roger";
  // Killed platforms and the icon each showed before.
  std::map<std::uint64_t, std::string> killedPlatforms_;
};

#endif
