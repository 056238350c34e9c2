#ifndef KORV_PLUGINS_ZONWARDEN_ALERTSFACADE_H
#define KORV_PLUGINS_ZONWARDEN_ALERTSFACADE_H

// Creates, wires and owns the whole alert engine: zones, enable states, whitelists,
// effects, alerts, platforms, the violation monitor, category data, the
// configuration file and the disk log. Every pointer it hands out stays valid until
// it is destroyed. It loads the auto-save file ($KORVID_HOME/geoalertsplugin.prefs)
// once the zone service is connected, and writes it back at close (whole or not at
// all) when that load read it whole or found no file. A file that did not load
// whole, or is no regular file, is kept as it is and the person told once (a host
// message box, a host notification and standard error); it is written at close only
// after a configuration was loaded or saved through the facade. Without that, what
// the run changed in the configuration is written at close beside the kept file,
// under a name of its own (geoalertsplugin-YYYYMMDD-HHMMSS.alert), and the person
// told where. A failed write at close is told too (host notification and standard
// error). Host main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/FileReadRecord.h"
#include "framework/binding/PIApplication.h"

class GeoFilterEnableState;

namespace PUCategoryFilter
{
class Manager;
}

namespace PluginUtils
{
class GeoFilterManagerService;
}

namespace UTILS
{
class GeoFilterManager;
}

namespace GeoAlerts
{
class AlertManager;
class DataCollector;
class DiskLog;
class EffectRegistry;
class LiveModeDataCollector;
class Monitor;
class PIPlatformFactory;
class RunHistory;
class Serializer;
class WhitelistGroup;

class AlertsFacade
{
public:
  AlertsFacade();
  virtual ~AlertsFacade();
  AlertsFacade(const AlertsFacade&) = delete;
  AlertsFacade& operator=(const AlertsFacade&) = delete;

  // Codes 3, 4 and 15 (the scenario going, an entity removed, live mode ending)
  // always reach the data collector, others only in live mode.
  void listenToEvents(PIApplicationEvents_t event, void* data);
  // At each redraw tick: sets up new platforms; loads the auto-save file when the
  // zone service has connected since.
  void processPendingPlatforms();
  // At each periodic callback: sets up new platforms (a slice of them) only.
  void setUpPendingPlatforms();
  // Whether new platforms wait to be set up.
  bool platformsPending() const;
  // Re-reads the scenario's category data when it may have changed since the last
  // read (category data added or removed, a scenario loaded or cleared, an entity
  // removed: the events come through listenToEvents).
  void synchronizeCategoryData();
  bool hasZones() const;

  // Either format; the window is redrawn whatever the outcome.
  int loadSettings(const std::string& fileName) const;
  // The diagnostics of the last load (see Serializer).
  const std::string& loadDiagnostics() const;
  // What of the last load a configuration (XML) does not hold (see Serializer).
  const std::string& keptOnlyByKeywordText() const;
  // Whole or not at all: 1 when not written, with the reason in `error`.
  int saveXmlSettings(const std::string& fileName, std::string* error = nullptr) const;
  int saveTavenSettings(const std::string& fileName, std::string* error = nullptr) const;
  // Writes the auto-save file: 0 written; 1 without KORVID_HOME, when writing failed
  // (told), or when the file is kept (its load has not run, or it did not load
  // whole and no configuration was loaded or saved since). A kept file's run that
  // changed the configuration writes it beside the kept file instead (told; 1 all
  // the same: the auto-save file was not written).
  int autoSave() const;
  // Where autoSave() last wrote the configuration of a run whose auto-save file was
  // kept; empty when it did not.
  const std::string& savedBeside() const { return savedBeside_; }

  UTILS::GeoFilterManager* filterManager() const;
  GeoFilterEnableState* geoFilterEnableState() const { return enableState_.get(); }
  WhitelistGroup* whitelist() const { return whitelist_.get(); }
  EffectRegistry* effectRegistry() const { return effects_.get(); }
  AlertManager* alertManager() const { return alerts_.get(); }
  DataCollector* dataCollector() const;
  Monitor* monitor() const { return monitor_.get(); }
  // The run's alerts as the History page shows them, kept from the start.
  RunHistory* runHistory() const { return runHistory_.get(); }
  PUCategoryFilter::Manager* categoryManager() const { return categories_.get(); }

private:
  enum class AutoSave
  {
    PENDING,  // the zone service is not connected yet
    KEEP,     // the file did not load: it is never replaced
    WRITE     // loaded, or there was none
  };

  int getAutoSaveFilename_(std::string& fileName) const;
  int loadAutoSave_() const;
  void loadAutoSaveWhenConnected_();
  // The auto-save file is kept as it is; the person is told why.
  void keep_(const std::string& fileName, const std::string& why);
  // A digest of the configuration as it would be saved.
  std::uint64_t fingerprint_() const;
  // Writes the configuration beside the kept auto-save file when the run changed it.
  void saveBesideKept_(const std::string& fileName) const;

  std::unique_ptr<PluginUtils::GeoFilterManagerService> zones_;
  std::unique_ptr<GeoFilterEnableState> enableState_;
  std::unique_ptr<WhitelistGroup> whitelist_;
  std::unique_ptr<EffectRegistry> effects_;
  std::unique_ptr<AlertManager> alerts_;
  std::unique_ptr<PIPlatformFactory> factory_;
  std::unique_ptr<LiveModeDataCollector> collector_;
  std::unique_ptr<Monitor> monitor_;
  std::unique_ptr<PUCategoryFilter::Manager> categories_;
  std::unique_ptr<Serializer> serializer_;
  std::unique_ptr<DiskLog> diskLog_;
  std::unique_ptr<RunHistory> runHistory_;
  AutoSave autoSave_ = AutoSave::PENDING;
  // A configuration was loaded or saved (by the window) since the file was kept.
  mutable bool chosenByPerson_ = false;
  // The configuration's digest when the file was kept.
  mutable std::uint64_t keptFingerprint_ = 0;
  mutable std::string savedBeside_;
  // What the run read of the auto-save file (a missing one recorded so) and the
  // configuration's digest then: the save at close replaces only that file, and
  // writes beside another run's.
  mutable korvCore::FileReadRecord autoSaveRead_;
  std::uint64_t autoSaveFingerprint_ = 0;
};
}

#endif
