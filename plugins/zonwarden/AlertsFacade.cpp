#include "plugins/zonwarden/AlertsFacade.h"

#include <sys/stat.h>

#include <ctime>
#include <iostream>
#include <ostream>
#include <streambuf>

#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/NumberText.h"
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

// A 64-bit FNV-1a digest of what is written through it; nothing is kept.
class DigestBuffer : public std::streambuf
{
public:
  std::uint64_t digest = 1469598103934665603ull;

protected:
  int_type overflow(int_type c) override
  {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      add(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    for (std::streamsize i = 0; i < n; ++i)
      add(s[i]);
    return n;
  }

private:
  void add(char c)
  {
    digest ^= static_cast<unsigned char>(c);
    digest *= 1099511628211ull;
  }
};

// A name beside the kept auto-save file that no file has yet:
// geoalertsplugin-YYYYMMDD-HHMMSS.alert, with "-2", "-3" ... before the extension
// when that is taken.
std::string besideName(const std::string& home)
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {0};
  korvCore::cLocaleStrftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  const std::string stem = home + "/geoalertsplugin-" + stamp;
  std::string name = stem + ".alert";
  for (int n = 2; fileExists(name) && n < 1000; ++n)
    name = stem + "-" + std::to_string(n) + ".alert";
  return name;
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

void AlertsFacade::setUpPendingPlatforms() { collector_->processPendingPlatforms(); }

bool AlertsFacade::platformsPending() const { return !collector_->pendingIds().empty(); }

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

const std::string& AlertsFacade::keptOnlyByKeywordText() const { return serializer_->keptOnlyByKeywordText(); }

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
// passed over, nothing in it that either format takes, comments of zone keyword
// text, which the configuration written at close does not hold), or that is no
// regular file, is kept as it is: the person is told once, and nothing is written to
// it until a configuration is loaded or saved in the window.
void AlertsFacade::loadAutoSaveWhenConnected_()
{
  if (autoSave_ != AutoSave::PENDING || !zones_->connected())
    return;
  std::string fileName;
  if (getAutoSaveFilename_(fileName) != 0 || !fileExists(fileName))
  {
    autoSave_ = AutoSave::WRITE;
    autoSaveRead_ = korvCore::recordFile(fileName);  // none: a file another run makes is its
    autoSaveFingerprint_ = fingerprint_();
    return;
  }
  const std::string refusal = korvCore::replaceRefusal(fileName);
  if (!refusal.empty())
  {
    keep_(fileName, "it is not read and never replaced: " + refusal);
    return;
  }
  const int result = loadAutoSave_();
  // The save at close writes a configuration: what only a keyword text holds is lost by it.
  const std::string said = loadDiagnostics() + keptOnlyByKeywordText();
  if (result == 0 && said.empty())
  {
    autoSave_ = AutoSave::WRITE;
    autoSaveRead_ = serializer_->lastRead();
    autoSaveFingerprint_ = fingerprint_();
    return;
  }
  keep_(fileName, std::string(result == 0 ? "it did not load whole" : "it did not load") +
                      ", so it is kept as it is. The load said:\n" +
                      firstLines(said.empty() ? std::string("the file could not be read\n") : said));
}

void AlertsFacade::keep_(const std::string& fileName, const std::string& why)
{
  autoSave_ = AutoSave::KEEP;
  chosenByPerson_ = false;
  keptFingerprint_ = fingerprint_();
  std::string text = "Geo Alerts: the auto-save file " + fileName + ": " + why;
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  text += "\nWhat this run changes in the zones and alerts is saved at close beside it, under a new name; a "
          "configuration loaded or saved in the Geo Alerts window is saved to it as usual.";
  tell(text, PICommon::NOTIFY_WARN);
  // Where the person looks: the host's message box, shown on the desktop.
  PICommon::debugMsgBox("Geo Alerts", text, nullptr);
}

std::uint64_t AlertsFacade::fingerprint_() const
{
  DigestBuffer buffer;
  std::ostream out(&buffer);
  serializer_->saveXmlSettings(out, *enableState_);
  return buffer.digest;
}

void AlertsFacade::saveBesideKept_(const std::string& fileName) const
{
  if (fingerprint_() == keptFingerprint_)
    return;
  const std::string home = fileName.substr(0, fileName.rfind('/'));
  const std::string beside = besideName(home);
  std::string error;
  if (serializer_->saveXmlSettings(beside, *enableState_, &error) != 0)
  {
    tell("Geo Alerts: the zones and alerts of this run were not saved: the auto-save file " + fileName +
             " was kept as it is, and " + error,
         PICommon::NOTIFY_ERROR);
    return;
  }
  savedBeside_ = beside;
  tell("Geo Alerts: the zones and alerts of this run are saved in " + beside + ": the auto-save file " + fileName +
           " was kept as it is. Open the new file in the Geo Alerts window to go on with it: that run saves "
           "to the auto-save file again at close.",
       PICommon::NOTIFY_WARN);
}

int AlertsFacade::autoSave() const
{
  std::string fileName;
  if (getAutoSaveFilename_(fileName) != 0)
    return 1;
  if (autoSave_ == AutoSave::KEEP && !chosenByPerson_)
  {
    saveBesideKept_(fileName);
    return 1;
  }
  if (autoSave_ != AutoSave::WRITE && !(autoSave_ == AutoSave::KEEP && chosenByPerson_))
    return 1;
  std::string error;
  bool changedOnDisk = false;
  // Only the file this run read is replaced (one the person loaded or saved in the
  // window is theirs to replace): another run's is kept, and this run's changes, if
  // any, go beside it.
  const korvCore::FileReadRecord* readBefore =
      autoSave_ == AutoSave::WRITE && !chosenByPerson_ && autoSaveRead_.taken ? &autoSaveRead_ : nullptr;
  if (serializer_->saveXmlSettings(fileName, *enableState_, &error, readBefore, &autoSaveRead_, &changedOnDisk) == 0)
    return 0;
  if (changedOnDisk)
  {
    keptFingerprint_ = autoSaveFingerprint_;
    saveBesideKept_(fileName);
    return 1;
  }
  tell("Geo Alerts: the zones and alerts of this run were not saved: " + error, PICommon::NOTIFY_ERROR);
  return 1;
}
}
