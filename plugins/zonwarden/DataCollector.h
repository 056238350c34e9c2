#ifndef KORV_PLUGINS_ZONWARDEN_DATACOLLECTOR_H
#define KORV_PLUGINS_ZONWARDEN_DATACOLLECTOR_H

// The source of platforms for the alert engine. A collector knows which platforms
// exist and tells its observers, synchronously and in registration order, when a
// platform is added, moves, is flushed or is removed, and when the scenario goes
// away. The live collector follows the host: its entity events, and for every
// platform a pre-authorisation callback through which the host hands over each new
// point. Host main thread only.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "framework/binding/PIApplication.h"
#include "framework/data/PIDataRecords.h"

namespace GeoAlerts
{
class Platform;
class PlatformFactory;

class DataCollector
{
public:
  class DataPointObserver
  {
  public:
    virtual ~DataPointObserver();
    virtual void platformAdded(const Platform& platform) = 0;
    // The platform object still exists during the call.
    virtual void platformRemoved(const Platform& platform) = 0;
    virtual void platformFlushed(const Platform& platform) = 0;
    virtual void positionUpdated(const Platform& platform) = 0;
    virtual void scenarioPredelete() = 0;
    virtual void scenarioDeleted() = 0;
  };

  DataCollector() = default;
  DataCollector(const DataCollector&) = delete;
  DataCollector& operator=(const DataCollector&) = delete;
  virtual ~DataCollector();

  // The same observer added twice is told twice.
  void addDataPointObserver(std::shared_ptr<DataPointObserver> observer);
  // Removes every registration of the observer; an unknown one is ignored.
  void removeDataPointObserver(std::shared_ptr<DataPointObserver> observer);

  // Every platform the collector knows.
  virtual std::vector<Platform*> platforms() const = 0;

protected:
  void firePlatformAdded_(const Platform& platform) const;
  void firePlatformRemoved_(const Platform& platform) const;
  void firePlatformFlushed_(const Platform& platform) const;
  void firePositionUpdated_(const Platform& platform) const;
  void fireScenarioPredelete_() const;
  void fireScenarioDeleted_() const;

private:
  std::vector<std::shared_ptr<DataPointObserver>> observers_;
};

// The collector driven by the host's events and data callbacks.
class LiveModeDataCollector : public DataCollector
{
public:
  // The factory is not owned and must outlive the collector.
  explicit LiveModeDataCollector(PlatformFactory& factory);
  // Removes every platform (observers still registered hear platformRemoved).
  ~LiveModeDataCollector() override;

  // True when the host has an initialised scenario whose clock runs free-wheel
  // (mode 2) or simulation (mode 3).
  bool inLiveMode() const;
  // 3 and 15: the scenario goes (every platform removed); 4: an entity was removed;
  // 5: an entity was created (set up at the next processPendingPlatforms); 13: data
  // were flushed (all platforms for a null pointer or id 0). Others are ignored, and
  // so are 4 and 5 with a null pointer.
  void listenToEvents(PIApplicationEvents_t event, void* data);
  // Sets up every platform of an initialised scenario.
  void addScenarioPlatforms();
  // Sets up the platforms created since the last call, in ascending id order, for at
  // most `budget` of this call (each is told to the monitor, which may log it): the
  // rest wait for the next call, so thousands created at once (a DIS exercise heard at
  // once) are spread over the host's turns, which go on answering and serving the
  // window system's input between them.
  void processPendingPlatforms(std::chrono::steady_clock::duration budget = kPendingBudget);
  static constexpr std::chrono::steady_clock::duration kPendingBudget = std::chrono::milliseconds(40);
  // Where the budget is read (for tests; by default the steady clock).
  void setClock(std::function<std::chrono::steady_clock::time_point()> clock)
  {
    clock_ = clock ? std::move(clock) : std::function<std::chrono::steady_clock::time_point()>(&std::chrono::steady_clock::now);
  }
  // A new point of a known platform: converted to geodetic coordinates, it becomes
  // the platform's last point and the observers hear positionUpdated. A point of an
  // unknown platform, or one that cannot be converted, is dropped.
  void addDataPoint(unsigned long id, const PIData::PIPlatformPoint& point);
  // In ascending id order.
  std::vector<Platform*> platforms() const override;

  // The ids announced and not yet set up.
  const std::set<unsigned long>& pendingIds() const { return pending_; }

private:
  class PlatformAndCallback;

  void addPlatform_(unsigned long id);
  void removeAll_();
  // Converts the position to geodetic coordinates (frame system 3); false, with the
  // point unchanged, when it cannot be converted.
  bool convertToLla_(PIData::PIPlatformPoint& point) const;

  std::set<unsigned long> pending_;
  std::function<std::chrono::steady_clock::time_point()> clock_ = &std::chrono::steady_clock::now;
  std::map<unsigned long, std::shared_ptr<PlatformAndCallback>> records_;
  PlatformFactory& factory_;
};
}

#endif
