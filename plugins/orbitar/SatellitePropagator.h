#ifndef KORV_PLUGINS_ORBITAR_SATELLITEPROPAGATOR_H
#define KORV_PLUGINS_ORBITAR_SATELLITEPROPAGATOR_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OpenThreads/Mutex>
#include <OpenThreads/Thread>

#include "core/TimeClock.h"
#include "framework/data/PIDataRecords.h"
#include "plugins/orbitar/SGP4.h"
#include "plugins/orbitar/TLEParser.h"

class PropagatorAIAA;

namespace TLE
{
  /// Platform id of a satellite: its catalogue number plus this
  constexpr std::uint64_t SATELLITE_ID_OFFSET = 4000000;

  /**
   * One propagated state of one satellite. point: position (lat, lon rad; alt m), orientation
   * (heading, pitch, roll rad), velocity (east, north, up m/s), time (s since 1 January 00:00 UTC
   * of the year of loading), frame geodetic (system 3) with origin (0, 0, 0).
   */
  struct SatPos
  {
    std::uint64_t id = 0;
    PIData::PIPlatformPoint point;
  };

  /// A satellite as loaded: its first state and the texts shown to the user
  struct SatHeader
  {
    std::uint64_t id = 0;
    PIData::PIPlatformPoint point;
    std::string name;
    std::string satelliteNumber;
    std::string launchYear;
    std::string epoch;           ///< "yyyy ddd hh:mm:ss.mmm"
    std::string estimatedError;  ///< km, six decimals
  };

  /// What the propagation thread hands to the main thread
  class DataSwapContainer
  {
  public:
    DataSwapContainer() = default;
    ~DataSwapContainer();
    /// Destroys every held position; errorText is kept
    void clearData();

    std::vector<SatPos> positions;
    std::string errorText;
  };
}

/**
 * The element sets of one file and their propagation against a clock of the current year
 * (seconds since 1 January 00:00 UTC of the year of loading, from korvCore::systemTimeToSecsBgnYr).
 * Each satellite keeps its initialised SGP4 record from the load; a pass reuses it.
 * Not thread-safe: TLEProp guards it.
 */
class SatellitePropagator
{
public:
  SatellitePropagator();
  ~SatellitePropagator();
  SatellitePropagator(const SatellitePropagator&) = delete;
  SatellitePropagator& operator=(const SatellitePropagator&) = delete;

  /**
   * Reads a file, starts the clock and makes one header per satellite that propagates now.
   * @return 0; -1 when headers is null (nothing changed); the reader's code when it failed
   */
  int loadTLE(const std::string& fileName, std::vector<TLE::SatHeader>* headers);
  /// What the last loadTLE found wrong in its file first, with its line (see ParseTLE); empty when nothing
  const std::string& loadFault() const { return loadFault_; }

  /// One pass at the current clock time: one position per satellite that propagates
  void idle();

  /**
   * Propagates one element set afresh (a new PropagatorAIAA) to a clock time (s); the epoch
   * offset is computed from referenceTime (s since 1900 of 1 January of the clock's year) the
   * first time a number is seen. Appends a header when headers is given, else a position.
   * @return 0, or the propagator's error code
   */
  int propSat(const std::string& name, const std::string& line1, const std::string& line2, double clockTime,
    double referenceTime, std::vector<TLE::SatHeader>* headers);

  /// Exchanges the positions of the passes since the last hand-over with the container's list
  void swapData(TLE::DataSwapContainer* container);

  /// Seconds to add to the clock time for the time since a satellite's epoch; NaN when unknown
  double epochOffset(int satelliteNumber) const;
  /// The clock time (s since the start of the year of loading)
  double clockTime() const;
  /// Satellites propagated by a pass
  size_t satelliteCount() const;

  /// Called in a pass before each satellite (for tests: a pass that throws)
  void setPassObserver(std::function<void(int)> observer) { observer_ = std::move(observer); }

private:
  struct Satellite;

  /// The offset of a satellite, computed and stored on first use; false when its epoch has no date
  bool offsetOf_(const PropagatorAIAA& propagator, int number, double referenceTime, double& offset);
  static void fillPoint_(PIData::PIPlatformPoint& point, const double* lla, const double* orientation,
    const double* velocity, double time);
  static void fillHeader_(TLE::SatHeader& header, const PropagatorAIAA& propagator, const std::string& name,
    double propagationTime);

  std::vector<TLE::SatPos> positions_;
  ParseTLE::ElementSets elements_;
  std::string loadFault_;
  std::map<std::uint64_t, double> epochOffsets_;
  korvCore::TimeClock clock_;
  std::vector<Satellite> satellites_;  ///< initialised records, ascending number
  std::function<void(int)> observer_;
};

/**
 * The propagator shared by the propagation thread and the main thread: the data mutex guards the
 * propagator (a whole pass, or one hand-over), the run mutex only the connected flag. The two are
 * never held together.
 */
class TLEProp
{
public:
  TLEProp();
  ~TLEProp();
  TLEProp(const TLEProp&) = delete;
  TLEProp& operator=(const TLEProp&) = delete;

  /// loadTLE; on 0 the flag is set (the thread does not exist yet)
  int connectTLE(const std::string& fileName, std::vector<TLE::SatHeader>* headers);
  /// One pass under the data mutex; 0, or -1 after a caught (and reported) exception
  int idleTLE();
  /// The hand-over under the data mutex; always 0
  int swapData(TLE::DataSwapContainer* container);
  /// Does nothing; 0
  int disconnectTLE();

  /// The connected flag, read and written under the run mutex
  bool isConnected();
  void setConnected(bool connected);

  OpenThreads::Mutex& runMutex() { return runMutex_; }
  /// The propagator, for set-up before the thread runs
  SatellitePropagator& propagator() { return propagator_; }

private:
  friend class PluginThread;

  SatellitePropagator propagator_;
  OpenThreads::Mutex dataMutex_;
  OpenThreads::Mutex runMutex_;
  bool connected_ = false;
};

/**
 * The propagation thread: while the flag stays set, a pass, then a sleep of one second. Stopped
 * by clearing the flag under the run mutex and joining; the join returns after the current
 * sleep and pass.
 */
class PluginThread : public OpenThreads::Thread
{
public:
  /// Microseconds between passes
  static constexpr unsigned PASS_INTERVAL_US = 1000000;

  PluginThread();
  ~PluginThread() override;

  void setTLEProp(TLEProp* prop) { prop_ = prop; }
  /// Replaces the sleep between passes (argument: microseconds); the default is usleep
  void setSleep(std::function<void(unsigned)> sleep) { sleep_ = std::move(sleep); }

  void run() override;

private:
  TLEProp* prop_ = nullptr;
  std::function<void(unsigned)> sleep_;
};

#endif
