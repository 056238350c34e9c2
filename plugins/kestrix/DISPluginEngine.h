#ifndef KORV_KESTRIX_DISPLUGINENGINE_H
#define KORV_KESTRIX_DISPLUGINENGINE_H

// One DIS connection: the parser with its socket, the reception thread that runs the
// parser's receive step, the hand-over container, DIS time and the three conversion
// engines. On every host tick (idle) the records the reception thread decoded are
// swapped over; the first Entity State record sets the host scenario up (a new live
// scenario, or the live one joined when appending); then emissions, fires and
// detonations follow, the publisher's silence shows in the host's server status, and
// silent objects are removed: detonations, emissions, beams of silent platforms, then
// the platforms.
//
// Threads: everything runs on the host's main thread except PluginThread::run, which
// only loops the parser's receive step while the parser is active. The two meet in
// the parser's swap, under its hand-over mutex. The reception thread runs on the
// processors the thread that started it may use: a host confined to some of the
// machine's processors (taskset, a CPU set) keeps its reception there too. Records held back until the scenario is set up
// are capped (kMaxHeldRecords per list), the oldest dropped first. Emissions and
// engagements are held the same way while entity states wait for their turn: they may
// name an entity whose state has not made its platform yet.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <sched.h>

#include <OpenThreads/Thread>

#include "framework/binding/PIApplication.h"
#include "plugins/kestrix/DISParser.h"
#include "plugins/kestrix/DISRecords.h"
#include "plugins/kestrix/ScenarioServices.h"

namespace DISPlugin
{
class DISPrefs;
class DataTimeManager;
class ElectronicEmissionEngine;
class EngagementMessageEngine;
class EntityStateEngine;

// The host's flush event: an entity's data (or every entity's) was dropped.
constexpr int kFlushEvent = 13;
// The host event that an entity was removed (data: its id).
constexpr int kEntityRemovedEvent = 4;
// Records (and zombie ids) held per list while the scenario is not yet set up.
constexpr std::size_t kMaxHeldRecords = 10000;
// The most of the host's loop a turn of the engine takes, so that the window system's
// input waits no longer between two slices of other work: the entity states first,
// then the removal of silent platforms (a quarter of it at least). A turn that leaves
// work waiting comes again at the host's next pass rather than after the timer's period.
constexpr std::chrono::steady_clock::duration kTurnBudget = std::chrono::milliseconds(40);

// Tells, from the work of each turn, when a burst of entity states or removals is over
// and what it made the engine and the reception side keep for the next turns (spare
// records, lists and tables at their largest size) may go: once no work has waited and
// no turn took more than a quarter of the burst's most for kQuietAfter seconds. Then
// the next turns need twice the most a turn took in that time (kLeastKept at least).
// At most once a burst: a burst that comes back pays for its records once.
class BurstEnd
{
public:
  static constexpr double kQuietAfter = 2.0;       // seconds
  static constexpr std::size_t kLeastKept = 1024;  // records

  // A turn at `now` (seconds) that took `taken` records and ids, leaving work waiting
  // or not. Answers how many records the next turns need when the burst is over, 0
  // otherwise (no burst larger than kLeastKept since the last answer, or not over).
  std::size_t turn(double now, std::size_t taken, bool waiting);

private:
  bool started_ = false;
  std::size_t most_ = 0;       // the most a turn took since the last answer
  std::size_t quietMost_ = 0;  // the most a turn took since quietSince_
  double quietSince_ = 0.0;
};

// Runs the parser's receive step while the parser is active, on the processors the
// thread that made it may use (OpenThreads lets a new thread run on every processor
// of the machine otherwise).
class PluginThread : public OpenThreads::Thread
{
public:
  explicit PluginThread(DISParser* parser);
  ~PluginThread() override = default;
  void run() override;

private:
  DISParser* parser_;
  cpu_set_t processors_;
  bool haveProcessors_ = false;
};

class DISPluginEngine : public ScenarioServices
{
public:
  // The preferences outlive the engine.
  explicit DISPluginEngine(const DISPrefs& prefs);
  // Disconnects and deletes every record left.
  ~DISPluginEngine() override;
  DISPluginEngine(const DISPluginEngine&) = delete;
  DISPluginEngine& operator=(const DISPluginEngine&) = delete;

  // Opens the socket for the preferences' address and starts the reception thread.
  // 0; 1 for a refused address or port (errorText says which) or an exception; the
  // parser's result when it refused (its notice says why).
  int connectToDIS();
  // Stops the reception thread and closes the socket; drops every record and id the
  // connection left waiting for a later turn. Always 0.
  int disconnect();
  // One host tick: the number of records the engines failed on (errorText names
  // them), -1 after an exception (errorText holds it).
  int idle();

  double getPduTime(double secondsPastHour, unsigned long disId, bool absolute) override;
  void removeRollover(unsigned long disId) override;
  void processScenarioData(double time) override;

  // The host's flush event (kFlushEvent) reaches the three engines; data, when not
  // null, points to the host id of the flushed entity. The event that the host removed
  // an entity (kEntityRemovedEvent, data: its 64-bit id) makes them forget it.
  void listenToEvents(PIApplicationEvents_t event, void* data);

  int setDebugFlag(bool on);
  int setExerciseIdFilter(int exerciseId);
  int setPlatformTimeout(double seconds);
  int setEmissionTimeout(double seconds);

  std::uint64_t discoveredPlatforms() const;
  std::uint64_t peakPlatforms() const;
  std::uint64_t totalPlatforms() const;
  std::uint64_t zombiePlatforms() const;
  std::uint64_t totalEmissions() const;
  std::uint64_t zombieEmissions() const;
  std::uint64_t totalMessages() const;

  // The last error text of the reception side or of this engine.
  const std::string& errorText() const { return swapContainer_.errorText; }
  // Records and zombie ids dropped because too many were held before the scenario
  // was set up.
  std::uint64_t droppedHeldRecords() const { return droppedHeld_; }
  bool scenarioReady() const { return scenarioReady_; }
  // True once this connection made the live scenario itself (not appending); stays
  // true after a disconnect, so a restart knows the live scenario is its own.
  bool ownsScenario() const { return ownsScenario_; }
  DISParser& parser() { return parser_; }
  const DataSwapContainer& container() const { return swapContainer_; }
  // How long a turn handles waiting entity states and removals (kTurnBudget; none: a
  // few dozen of each).
  void setStatesBudget(std::chrono::steady_clock::duration budget) { statesBudget_ = budget; }
  // Entity states or silent platforms wait for a turn: the next comes at once.
  bool workWaiting() const;
  // For tests: the most entity states that wait for their turn (kMaxQueuedEntityStates).
  void setMaxWaitingStates(std::size_t most) { maxWaitingStates_ = most; }
  // Entity states taken from the reception side and not handled yet.
  std::size_t waitingStates() const { return waitingStates_.size() - firstWaiting_; }

private:
  // The held lists trimmed to kMaxHeldRecords, the oldest first (the zombie ids too
  // with `zombieIds`: before the scenario is set up, nothing takes them).
  void capHeldRecords_(bool zombieIds = true);
  // Deletes the entity states still waiting for their turn.
  void dropWaitingStates_();
  // Appends the entity states the swap brought to those waiting; beyond the most that
  // may wait, the oldest go back to the reception side unhandled. Answers how many came.
  std::size_t takeArrivedStates_();
  // Once a burst is over: what the next turns do not need goes (spare records, the
  // room of the lists, the tables' buckets), and the C library's heap gives back its
  // free pages. Asked again at the next turns while the reception side is busy.
  void releaseAfterBurst_();
  // The year scenario times count from: the preferences' reference year; with 0 there,
  // the UTC year of the first time stamp placed (the sender's traffic), or of the system
  // clock until one is.
  int referenceYear_() const;
  // Seconds since 1970 of the start of that year.
  double referenceYearStart_();

  // Entity states taken from the reception side and not handled yet, from
  // firstWaiting_ on: each turn handles them within kTurnBudget, oldest first (50,000
  // new platforms at once are spread over the host's turns, which go on answering). The
  // places before firstWaiting_ are of records handed on; they are given up once they
  // are half the list, so that a turn costs what its records cost, not what waits.
  std::vector<IncomingESPDU*> waitingStates_;
  std::size_t firstWaiting_ = 0;
  std::size_t maxWaitingStates_ = kMaxQueuedEntityStates;
  std::chrono::steady_clock::duration statesBudget_ = kTurnBudget;
  BurstEnd burstEnd_;
  std::size_t keepAfterBurst_ = 0;  // a release still to be made: the records to keep
  DISParser parser_;
  std::unique_ptr<ElectronicEmissionEngine> emissionEngine_;
  std::unique_ptr<EngagementMessageEngine> engagementEngine_;
  std::unique_ptr<EntityStateEngine> entityStateEngine_;
  std::unique_ptr<DataTimeManager> dataTimeManager_;
  double systemTime_ = 0.0;     // s since 1970, taken at the start of the tick
  double lastDataTime_ = 0.0;   // s since 1970: the latest tick that handed records over
  double latestPduTime_ = 0.0;  // scenario s
  double previousPduTime_ = 0.0;
  double lastTimeWarning_ = 0.0;  // s since the start of the reference year
  bool scenarioReady_ = false;
  bool ownsScenario_ = false;
  std::unique_ptr<PluginThread> thread_;
  DataSwapContainer swapContainer_;
  const DISPrefs& prefs_;
  std::uint64_t droppedHeld_ = 0;
  int yearStartFor_ = 0;
  double yearStart_ = 0.0;
  int trafficYear_ = 0;  // with reference year 0: the year of the first time stamp placed
};
}

#endif
