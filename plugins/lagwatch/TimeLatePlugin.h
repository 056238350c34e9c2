#ifndef KORV_PLUGINS_LAGWATCH_TIMELATEPLUGIN_H
#define KORV_PLUGINS_LAGWATCH_TIMELATEPLUGIN_H

#include <memory>
#include <string>

#include <QPointer>

#include "framework/binding/PIApplication.h"

class PIObject;

namespace PluginUtils
{
class QtApplicationProxy;
}

namespace TimeLate
{
class ModelManager;
class TimeLateDialog;
struct ConfigReading;

// The command-line option naming the .tlml configuration file.
inline constexpr const char* ARG_CONFIG_FILE = "configfile";
// The configuration file without the option ($(NAME) is expanded when read).
inline constexpr const char* DEFAULT_FILE = "$(KORVID_HOME)/TimeLatePluginConfig.tlml";

// Entry class of the time-late monitor: makes sure a Qt application exists, offers
// the action "Show Time Late Dialog" and the menu item "Time Late..." that open the
// time-late dock (built the first time), and passes the host's events to the models.
// The configuration file is read at start-up, so that its problems are told at once
// (the host's notification log and standard error), and the dock is built from that
// reading; only a default file that is not there waits until the dock is first built.
class TimeLatePlugin : public PIApp::PIApplication_v1_24
{
public:
  TimeLatePlugin();
  ~TimeLatePlugin() override;

  std::string Name() override;
  int Callback() override;
  // Deletes the models, then the dock, then the Qt application proxy.
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInTavlix() override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  // Answers what the host's registration answered.
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // The action and the menu item: shows the dock. Answers 1.
  int onCmdShowGUI(PIObject* sender, void* data);

private:
  // Deletes the models, the dock and the proxy, in this order (each when present).
  void tearDown_();

  std::unique_ptr<PluginUtils::QtApplicationProxy> appProxy_;
  // Made on the first showing. Also a child of the host's main window: should the
  // host delete its window first, the pointer reads null instead of dangling.
  QPointer<TimeLateDialog> dialog_;
  std::unique_ptr<ModelManager> modelManager_;
  std::string configFile_;
  // The start-up's reading, until the dock is built from it.
  std::unique_ptr<ConfigReading> firstReading_;
};
}

#endif
