#ifndef KORV_PLUGINS_RULESMITH_PLATFORMCONFIGURATIONPLUGIN_H
#define KORV_PLUGINS_RULESMITH_PLATFORMCONFIGURATIONPLUGIN_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/binding/PIApplication.h"
#include "framework/display/PIKorvidContextMenus.h"

class FunctorTwoParams__;

namespace PlatformConfigPlugin
{
class HookManager;
class PlatformConfigurationDialog;
class PrefRuleManager;
}

// Entry class of the platform configuration: configures platforms from rules over
// their category data, hooks tracks by clicking them and marks platforms as
// killed. Settings live in the host registry under "Platform_Configuration_Plugin_"
// + "configFile", "killIcon", "primaryColor" and "secondaryColor"; the options
// "configFile" and "killIcon" override the first two. A named tab file is read at
// start-up, so that its problems are told at once (host debug output and standard
// error); a file that cannot be opened is told with the reason and the built-in
// configuration used. Host main thread only.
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

  // Commands; each answers 1.
  int onCmdShowSettings(PIObject* sender, void* data);
  int onCmdKillPlatform(PIObject* sender, void* data);
  int onCmdUnkillPlatform(PIObject* sender, void* data);
  int onCmdToggleKillPlatform(PIObject* sender, void* data);

  // Offers "Kill" or "Rebirth" in the right-click menu of a platform.
  class RightClickObserver : public PIKorvid::ContextMenuCallback
  {
  public:
    explicit RightClickObserver(PlatformConfigurationPlugin* plugin) : plugin_(plugin) {}
    void menuRequested(PIKorvid::WhatWasClicked clicked, unsigned long id, void* menu) override;

  private:
    PlatformConfigurationPlugin* plugin_;
  };

private:
  // Makes the window and reads the tab file (or the built-in configuration) into it.
  void buildSettingsDialog_();

  std::unique_ptr<PlatformConfigPlugin::HookManager> hookManager_;
  std::unique_ptr<PlatformConfigPlugin::PlatformConfigurationDialog> settingsDialog_;
  std::unique_ptr<PlatformConfigPlugin::PrefRuleManager> prefRuleManager_;
  std::string configFileName_;
  // The window was built at start-up: the first showing reads the scenario again.
  bool refreshOnShow_ = false;
  std::uint64_t selectedPlatform_ = 0;
  // The host's status text says that the last toggle found no platform.
  bool missShown_ = false;
  std::unique_ptr<RightClickObserver> rightClickObserver_;
  std::string killIconName_ = "jolly_roger";
  // Killed platforms and the icon each showed before.
  std::map<std::uint64_t, std::string> killedPlatforms_;
  // The right-click items' callbacks, made once (they belong to the framework).
  FunctorTwoParams__* killFunctor_ = nullptr;
  FunctorTwoParams__* unkillFunctor_ = nullptr;
};

#endif
