#ifndef KORV_PLUGINS_ORBITAR_TLEPLUGINENGINE_H
#define KORV_PLUGINS_ORBITAR_TLEPLUGINENGINE_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "pluginutils/EntityStringsManager.h"
#include "plugins/orbitar/SatellitePropagator.h"

/// What the engine made in the host for one satellite
struct SatInfo
{
  std::uint64_t hostId = 0;       ///< the platform; 0 when the host refused it
  std::uint64_t projectorId = 0;  ///< the footprint's projector; 0 without footprint
  double fov = 0.0;               ///< horizontal beam width (rad) of the field of view last sent; 0 without footprint
};

/**
 * One connection of the satellite feed: admits it (a new scenario, or an append to a live
 * one), loads the element file, starts the propagation thread, makes one host platform per
 * satellite (with an optional footprint) and, on every host timer tick, adds the positions the
 * thread produced since the last tick. Reads the settings of TLEPrefGlobals::g_Prefs. Runs on
 * the host's main thread; the propagation thread touches only the TLEProp.
 *
 * Times: satellites count seconds from 1 January 00:00 UTC of the year of connecting; in a
 * scenario of an earlier reference year every time is re-expressed from that year.
 */
class TLEPluginEngine
{
public:
  TLEPluginEngine();
  /// Disconnects (joining the thread); host entities stay
  virtual ~TLEPluginEngine();
  TLEPluginEngine(const TLEPluginEngine&) = delete;
  TLEPluginEngine& operator=(const TLEPluginEngine&) = delete;

  /**
   * 0 when connected; 1 (with errorText) when refused or failed, or the element-file reader's
   * code when the file did not load (errorText: the file and its first bad line)
   */
  int connectToTLE();
  /// One timer tick: takes the thread's positions and adds them to the platforms; 0, or -1
  /// when positions arrived without a scenario or an exception escaped
  int idle();
  /// Stops the thread and forgets the platforms (they stay in the host); 0
  int disconnect();
  /// disconnect, then stops the clock of a scenario this engine created; 0
  int stop();

  /// The host removed an entity (a person, another plug-in): a satellite's platform of that id
  /// gets nothing more (its footprint went with it), nor a footprint projector of that id
  void entityRemoved(std::uint64_t hostId);
  /// The host's scenario is about to go (event 3): the satellites' platforms go with it. The
  /// engine forgets them at once (nothing more is sent or asked about them) and the connection
  /// is lost: scenarioLost answers true, and the plug-in ends it. The scenario this engine
  /// replaces itself while connecting holds none of its satellites: no loss
  void scenarioDeleted();
  /// Whether the scenario the satellites flew in went (scenarioDeleted) since connecting
  bool scenarioLost() const { return scenarioLost_; }
  /// The last error, for the plug-in to show
  const std::string& errorText() const { return data_.errorText; }
  /// Platforms made for this connection, by satellite id
  const std::map<std::uint64_t, SatInfo>& satellites() const { return satellites_; }

  /// Replaces the pause between the thread's passes (argument: microseconds), for tests;
  /// set before connecting
  void setThreadSleep(std::function<void(unsigned)> sleep) { threadSleep_ = std::move(sleep); }

private:
  int processScenarioData_(const TLE::SatHeader& first);
  std::uint64_t processPlatformHeaderData_(const TLE::SatHeader& header);
  std::uint64_t processPlatformData_(const TLE::SatPos& position);
  /// A satellite time (s since the start of the year of connecting) in the scenario's year
  double normalizeTime_(double time) const;
  /// Shows a text on the host's status line
  static void statusText_(const std::string& text);

  double lastIdleTime_;
  double lastBatchTime_;
  double latestDataTime_;
  double seenDataTime_;
  int tleReferenceYear_;
  int scenarioReferenceYear_;
  bool createdScenario_;
  bool scenarioLost_ = false;
  std::map<std::uint64_t, SatInfo> satellites_;
  TLEProp prop_;
  PUEntityStrings::EntityStringsManager entityStrings_;
  PluginThread* thread_;
  TLE::DataSwapContainer data_;
  std::function<void(unsigned)> threadSleep_;
};

#endif
