#include "plugins/zonwarden/AlertsFacade.h"

#include <fox-1.6/fx.h>

#include <sys/stat.h>

#include "core/String.h"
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
const int SCENARIO_UNLOADED = 15;

bool fileExists(const std::string& path)
{
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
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
  const bool live = collector_->inLiveMode();
  if (live || static_cast<int>(event) == SCENARIO_UNLOADED)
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
  return result;
}

const std::string& AlertsFacade::loadDiagnostics() const { return serializer_->loadDiagnostics(); }

int AlertsFacade::saveXmlSettings(const std::string& fileName) const
{
  return serializer_->saveXmlSettings(fileName, *enableState_);
}

int AlertsFacade::saveTavenSettings(const std::string& fileName) const
{
  return serializer_->saveTavenSettings(fileName, *enableState_);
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
  return loadSettings(fileName);
}

// The file names its zones: it is read once the zone service is there, so that
// they are known. A file that exists and does not load is kept as it is.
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
  autoSave_ = loadAutoSave_() == 0 ? AutoSave::WRITE : AutoSave::KEEP;
}

int AlertsFacade::autoSave() const
{
  std::string fileName;
  if (getAutoSaveFilename_(fileName) != 0 || autoSave_ != AutoSave::WRITE)
    return 1;
  const std::string temporary = fileName + "~";
  int result = 1;
  if (saveXmlSettings(temporary) == 0)
    result = FX::FXFile::moveFiles(temporary.c_str(), fileName.c_str(), TRUE) ? 0 : 1;
  FX::FXFile::remove(temporary.c_str());
  return result;
}
}
