#include "plugins/lagwatch/TimeLatePlugin.h"

#include <filesystem>
#include <system_error>

#include "core/String.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "plugins/lagwatch/TimeLateConfig.h"
#include "plugins/lagwatch/TimeLateDialog.h"
#include "plugins/lagwatch/TimeLateModel.h"
#include "qtutils/QtApplicationProxy.h"

namespace TimeLate
{
TimeLatePlugin::TimeLatePlugin() = default;

TimeLatePlugin::~TimeLatePlugin() { tearDown_(); }

std::string TimeLatePlugin::Name() { return "Time_Late_Plugin"; }

// The models poll with their own timers.
int TimeLatePlugin::Callback() { return 0; }

int TimeLatePlugin::Close()
{
  tearDown_();
  return 0;
}

void TimeLatePlugin::tearDown_()
{
  firstReading_.reset();
  modelManager_.reset();
  delete dialog_.data();
  dialog_ = nullptr;
  appProxy_.reset();
}

void TimeLatePlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (modelManager_ != nullptr)
    modelManager_->listenToEvents(event, data);
}

bool TimeLatePlugin::LoadInTavlix() { return false; }

std::string TimeLatePlugin::Description() const { return "OVRA Time Late Plug-in"; }
std::string TimeLatePlugin::Author() const { return Kelbrin::companyName(); }
std::string TimeLatePlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string TimeLatePlugin::URL() const { return Kelbrin::companyInfo(); }
std::string TimeLatePlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool TimeLatePlugin::LoadInKorvid10() { return true; }

int TimeLatePlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  return registration.registerOption(ARG_CONFIG_FILE, "Name of the .tlml configuration file to load.") ? 1 : 0;
}

int TimeLatePlugin::StartUp(PIApp::CommandLineArguments const& arguments)
{
  // A second start-up begins again: nothing of the first may outlive its proxy.
  tearDown_();
  appProxy_ = std::make_unique<PluginUtils::QtApplicationProxy>();

  configFile_ = arguments.optionValue(ARG_CONFIG_FILE);
  const bool named = !configFile_.empty();
  if (!named)
    configFile_ = DEFAULT_FILE;
  // A file named on the command line, or a default one that is there, is read now:
  // what is wrong with it is told at once, not when the dock first opens.
  const std::string file = korvCore::expandEnv(configFile_);
  std::error_code ignored;
  if (named || std::filesystem::exists(file, ignored))
  {
    // The dock's defaults; the thresholds and the size are the settings' own.
    TimeLateSettings defaults;
    defaults.goodColor = GOOD_COLOR;
    defaults.warnColor = WARN_COLOR;
    defaults.lateColor = LATE_COLOR;
    defaults.inactiveColor = INACTIVE_COLOR;
    defaults.fontFamily = DEFAULT_FONT_FAMILY;
    firstReading_ = std::make_unique<ConfigReading>(readTimeLateFile(file, defaults));
    tellProblems(file, firstReading_->config.problems);
  }

  FunctorTwoParams__* show = makeCallbackFunctor(this, &TimeLatePlugin::onCmdShowGUI);
  PICommon::createAction("Time Late Plug-in", "Show Time Late Dialog", show);
  new PIGUI::PIMenuItem(nullptr, "Time Late...", show);

  modelManager_ = std::make_unique<ModelManager>();
  return 0;
}

int TimeLatePlugin::onCmdShowGUI(PIObject*, void*)
{
  if (appProxy_ == nullptr || modelManager_ == nullptr)
    return 1;
  if (dialog_ == nullptr)
  {
    dialog_ = new TimeLateDialog(appProxy_->mainWindow(), *modelManager_, configFile_, firstReading_.get());
    firstReading_.reset();
  }
  dialog_->show();
  return 1;
}
}
