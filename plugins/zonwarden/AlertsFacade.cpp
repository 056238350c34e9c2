#include "plugins/zonwarden/AlertsFacade.h"

#include <sys/stat.h>

#include <iostream>

#include "core/FileWrite.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PIHostWindows.h"
#include "geofilter/GeoFilterClient.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertManager.h"
#include "plugins/zonwarden/DataCollector.h"
#include "plugins/zonwarden/DiskLog.h"
#include "plugins/zonwarden/Effect.h"
#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/Monitor.h"
#include "plugins/zonwarden/Platform.h"
#include "plugins/zonwarden/Serializer.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "pluginutils/Manager.h"

namespace GeoAlerts
{
namespace
{
const int SCENARIO_DELETED = 3;
const int ENTITY_REMOVED = 4;
const int SCENARIO_UNLOADED = 15;

bool fileExists(const std::string& path)
{
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// At most this many lines of a load's diagnostics in a notification (all of them
// are on standard error already).
const std::size_t MOST_LINES_TOLD = 10;

std::string firstLines(const std::string& text)
{
  std::string shown;
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size();)
  {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    if (lines++ < MOST_LINES_TOLD)
      shown += "  " + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  if (lines > MOST_LINES_TOLD)
    shown += "  " + korvCore::RepeatLimiter::moreText(lines - MOST_LINES_TOLD) + "\n";
  return shown;
}

// Once, to the host's notifications and to standard error.
void tell(const std::string& text, PICommon::NotifySeverity severity)
{
  PICommon::notify(text + "\n", severity, "");
  std::cerr << text << std::endl;
}
}

AlertsFacade::AlertsFacade()
{
  zones_.reset(new PluginUtils::GeoFilterManagerService());
  enableState_.reset(new GeoFilterEnableState());
  whitelist_.reset(new WhitelistGroup(*zones_, *enableState_));
  effects_.reset(new EffectRegistry());
  alerts_.reset(new AlertManager(*zones_, *enableState_));
  factory_.reset(new PIPlatformFactory());
  collector_.reset(new LiveModeDataCollector(*factory_));
  monitor_.reset(new Monitor());
  categories_.reset(new PUCategoryFilter::Manager());
  serializer_.reset(new Serializer(*zones_, *alerts_, *whitelist_, *categories_, *effects_));
  diskLog_.reset(new DiskLog(*monitor_, *collector_));
  runHistory_.reset(new RunHistory(*monitor_, *collector_));

  effects_->registerAlertEffect(std::make_shared<SoundEffect>());
  effects_->registerAlertEffect(std::make_shared<ScreenTextEffect>());
  effects_->registerAlertEffect(std::make_shared<BlinkEffect>());
  effects_->registerAlertEffect(std::make_shared<LogOnlyEffect>());
  effects_->registerAlertEffect(std::make_shared<FlashEffect>());

  collector_->addScenarioPlatforms();
  whitelist_->setDataCollector(collector_.get());
  monitor_->setAlertManager(alerts_.get());
  monitor_->setDataCollector(collector_.get());
  monitor_->setWhitelist(whitelist_.get());
  monitor_->setGeoFilterEnableState(enableState_.get());

  loadAutoSaveWhenConnected_();
}

AlertsFacade::~AlertsFacade()
{
  runHistory_.reset();
  diskLog_.reset();
  serializer_.reset();
  monitor_.reset();
  effects_.reset();
  alerts_.reset();
  whitelist_.reset();
  collector_.reset();
  zones_.reset();
  factory_.reset();
  categories_.reset();
  enableState_.reset();
}

UTILS::GeoFilterManager* AlertsFacade::filterManager() const { return zones_.get(); }
DataCollector* AlertsFacade::dataCollector() const { return collector_.get(); }

void AlertsFacade::listenToEvents(PIApplicationEvents_t event, void* data)
{
  categories_->scenarioEvent(static_cast<int>(event));
  // What goes always reaches the collector, so that nothing is kept (and asked
  // about) that the host no longer has; the rest only in live mode.
  const bool live = collector_->inLiveMode();
  const int code = static_cast<int>(event);
  if (live || code == SCENARIO_UNLOADED || code == SCENARIO_DELETED || code == ENTITY_REMOVED)
    collector_->listenToEvents(event, data);
}

void AlertsFacade::processPendingPlatforms()
{
  collector_->processPendingPlatforms();
  loadAutoSaveWhenConnected_();
}

void AlertsFacade::synchronizeCategoryData() { categories_->syncListsToScenarioWhenChanged(true); }

bool AlertsFacade::hasZones() const { return !zones_->getGeoFilters().empty(); }

int AlertsFacade::loadSettings(const std::string& fileName) const
{
  const int result = serializer_->loadSettings(fileName, *enableState_);
  PICommon::forceOpenGLRedraw();
  if (result == 0)
    chosenByPerson_ = true;
  return result;
}

const std::string& AlertsFacade::loadDiagnostics() const { return serializer_->loadDiagnostics(); }

int AlertsFacade::saveXmlSettings(const std::string& fileName, std::string* error) const
{
  const int result = serializer_->saveXmlSettings(fileName, *enableState_, error);
  if (result == 0)
    chosenByPerson_ = true;
  return result;
}

int AlertsFacade::saveTavenSettings(const std::string& fileName, std::string* error) const
{
  return serializer_->saveTavenSettings(fileName, *enableState_, error);
}

int AlertsFacade::getAutoSaveFilename_(std::string& fileName) const
{
  const std::string home = korvCore::getEnvVar("KORVID_HOME");
  if (home.empty())
    return 1;
  fileName = home + "/geoalertsplugin.prefs";
  return 0;
}

int AlertsFacade::loadAutoSave_() const
{
  std::string fileName;
  if (getAutoSaveFilename_(fileName) != 0)
    return 1;
  const int result = serializer_->loadSettings(fileName, *enableState_);
  PICommon::forceOpenGLRedraw();
  return result;
}

// The file names its zones: it is read once the zone service is there, so that
// they are known. A file that is there and does not load whole (refused, entries
// passed over, nothing in it that either format takes), or that is no regular
// file, is kept as it is: the person is told once, and nothing is written to it
// until a configuration is loaded or saved in the window.
void AlertsFacade::loadAutoSaveWhenConnected_()
{
  if (autoSave_ != AutoSave::PENDING || !zones_->connected())
    return;
  std::string fileName;
  if (getAutoSaveFilename_(fileName) != 0 || !fileExists(fileName))
  {
    autoSave_ = AutoSave::WRITE;
    return;
  }
  const std::string refusal = korvCore::replaceRefusal(fileName);
  if (!refusal.empty())
  {
    keep_(fileName, "it is not read and never replaced: " + refusal);
    return;
  }
  const int result = loadAutoSave_();
  const std::string& said = serializer_->loadDiagnostics();
  if (result == 0 && said.empty())
  {
    autoSave_ = AutoSave::WRITE;
    return;
  }
  keep_(fileName, std::string(result == 0 ? "it did not load whole" : "it did not load") +
                      ", so it is kept as it is; the zones and alerts of this run are saved to it at close only "
                      "after a configuration is loaded or saved in the Geo Alerts window. The load said:\n" +
                      firstLines(said.empty() ? std::string("the file could not be read\n") : said));
}

void AlertsFacade::keep_(const std::string& fileName, const std::string& why)
{
  autoSave_ = AutoSave::KEEP;
  chosenByPerson_ = false;
  std::string text = "Geo Alerts: the auto-save file " + fileName + ": " + why;
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  tell(text, PICommon::NOTIFY_WARN);
}

int AlertsFacade::autoSave() const
{
  std::string fileName;
  if (getAutoSaveFilename_(fileName) != 0)
    return 1;
  if (autoSave_ != AutoSave::WRITE && !(autoSave_ == AutoSave::KEEP && chosenByPerson_))
    return 1;
  std::string error;
  if (serializer_->saveXmlSettings(fileName, *enableState_, &error) == 0)
    return 0;
  tell("Geo Alerts: the zones and alerts of this run were not saved: " + error, PICommon::NOTIFY_ERROR);
  return 1;
}
}
