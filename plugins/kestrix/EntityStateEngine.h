#ifndef KORV_KESTRIX_ENTITYSTATEENGINE_H
#define KORV_KESTRIX_ENTITYSTATEENGINE_H

// Entity State records become host platforms: the first record of a DIS entity
// creates the platform (name, model, first point, history length, category and
// generic data), every later one adds a point and sends what changed, and renames or
// re-models the platform when its marking or entity type changed. An entity that
// reports dead reckoning 1 (static) adds one point when it turns static and none
// while it stays so. Entities the reception side no longer hears are removed.
//
// The engine keeps the map from DIS unique ids to host platform ids and answers it to
// the emission and engagement engines (EntityServices). All points of one call go to
// the host in one request.
//
// Main thread only; no locks. The records reach it through the swap container.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "plugins/kestrix/DISRecords.h"

namespace PUEntityStrings
{
class EntityStringsManager;
}

namespace DISPlugin
{
class DISPrefs;
class ScenarioServices;

// What the other engines may ask about a DIS entity (by its unique id).
class EntityServices
{
public:
  virtual ~EntityServices() = default;
  // The entity's marking as last received; "" when unknown.
  virtual std::string getCallsign(unsigned long uniqueId) const = 0;
  // The host platform id; 0 when unknown or when the host refused the platform.
  virtual unsigned long getPluginID(unsigned long uniqueId) const = 0;
  // The DIS force id of the record that created the platform; 0 when unknown.
  virtual unsigned char getForceID(unsigned long uniqueId) const = 0;
};

// A history length in points from the double preference, truncated toward zero; 0
// (keep every point) for a value beyond an int or not a number.
int historyLength(double points);

struct EntityInfo
{
  std::uint64_t pluginId = 0;  // 0: the host refused the platform
  std::string callsign;
  std::uint8_t forceId = 0;
  // What the category and generic data last sent were made of; a record that
  // agrees sends none (they would repeat), a flush sends them again.
  bool dataTaken = false;
  EntityTypeRecord takenType;
  std::uint8_t takenForce = 0;
  bool takenAbsolute = false;
  std::uint32_t takenAppearance = 0;
};

class EntityStateEngine : public EntityServices
{
public:
  EntityStateEngine(ScenarioServices& services, const DISPrefs& prefs);
  ~EntityStateEngine() override;
  EntityStateEngine(const EntityStateEngine&) = delete;
  EntityStateEngine& operator=(const EntityStateEngine&) = delete;

  // A connection starts: the counts start from 0.
  void connect();
  // A connection ends: every entity is forgotten (its platform stays in the host).
  void disconnect();
  // Handles the records in order and takes them over: appends every one to `spent`
  // (to be filled again by the reception side), or deletes it when `spent` is null,
  // and empties the vector. Answers how many failed; any failure keeps the batch's
  // points back. With a budget, only the records handled within it are taken (at
  // least one): the rest stay in the vector, in order, for the next call.
  int process(std::vector<IncomingESPDU*>& records, std::vector<IncomingESPDU*>* spent = nullptr,
              std::chrono::steady_clock::duration budget = std::chrono::steady_clock::duration::max());
  // The same for the records from index `first` on, without changing the vector: the
  // records taken are those from `first` up to its new value (their places still hold
  // the pointers, which are no longer the caller's). A list that waits over many calls
  // is then not moved up at each one: a call costs what its records cost.
  int processFrom(std::vector<IncomingESPDU*>& records, std::size_t& first, std::vector<IncomingESPDU*>* spent,
                  std::chrono::steady_clock::duration budget);
  // Takes the listed entities (unique ids) to remove with their platforms, and empties
  // the list. They go in the order listed, for at most `budget` of this call: the
  // rest wait for the next calls (a time-out of 50,000 platforms at once is spread
  // over the main loop's turns, which go on answering). An entity heard again before
  // its turn stays.
  void removeZombies(std::vector<unsigned long>& zombieIds,
                     std::chrono::steady_clock::duration budget = kZombieBudget);
  // Entities taken by removeZombies that have still to go.
  std::size_t zombiesWaiting() const { return waitingZombies_.size(); }
  static constexpr std::chrono::steady_clock::duration kZombieBudget = std::chrono::milliseconds(40);
  // Once a burst is over: the room of the batch's points beyond `keep` and the buckets
  // the tables of entities took for the burst's most go.
  void releaseAfterBurst(std::size_t keep);
  // Where the budgets of process and removeZombies are read (for tests; by default the
  // steady clock).
  typedef std::function<std::chrono::steady_clock::time_point()> Clock;
  void setClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now); }
  const Clock& clock() const { return clock_; }
  // The host flushed a platform's data (0: every platform's): its category and
  // generic data are sent again, and a static entity adds its point again.
  void processFlush(unsigned long pluginId);
  // The host removed a platform of this engine (another plug-in, a person): the entity
  // is forgotten, nothing more is sent about it, and it is made again when heard again.
  void entityRemoved(unsigned long pluginId);

  std::string getCallsign(unsigned long uniqueId) const override;
  unsigned long getPluginID(unsigned long uniqueId) const override;
  unsigned char getForceID(unsigned long uniqueId) const override;

  std::uint64_t discoveredPlatforms() const { return entities_.size(); }
  std::uint64_t peakPlatforms() const { return peakPlatforms_; }
  std::uint64_t totalPlatforms() const { return totalPlatforms_; }
  std::uint64_t zombiePlatforms() const { return zombiePlatforms_; }

private:
  typedef std::vector<std::pair<unsigned long, PIData::PIPlatformPoint>> Points;

  int processIncomingESPDU_(const IncomingESPDU& record, Points& points);
  void processPlatformHeaderData_(const IncomingESPDU& record, double time);
  void processPlatformData_(unsigned long pluginId, const IncomingESPDU& record, double time);
  // Sends the record's category data; answers whether the entity type's kind, domain
  // or country changed.
  bool sendCategoryData_(unsigned long pluginId, const IncomingESPDU& record, double time);
  void sendGenericData_(unsigned long pluginId, const IncomingESPDU& record, double time);
  // Sends the record's category and generic data unless the entity's last ones
  // were made of the same fields (they would all repeat); answers whether the type
  // changed.
  bool sendEntityData_(EntityInfo& info, unsigned long pluginId, const IncomingESPDU& record, double time);
  std::string getIconName_(const IncomingESPDU& record) const;

  ScenarioServices& scenarioServices_;
  Clock clock_ = &std::chrono::steady_clock::now;
  std::uint64_t peakPlatforms_ = 0;
  std::uint64_t totalPlatforms_ = 0;
  std::uint64_t zombiePlatforms_ = 0;
  std::map<std::uint64_t, EntityInfo> entities_;
  std::unordered_map<unsigned long, std::uint64_t> byPluginId_;  // host platform id -> unique id
  std::set<std::uint64_t> staticEntities_;
  std::unique_ptr<PUEntityStrings::EntityStringsManager> entityStrings_;
  const DISPrefs& prefs_;
  Points points_;  // the batch's points; kept for its capacity
  // Zombies still to remove, in order, and the ones of them not heard again since.
  std::deque<unsigned long> zombieQueue_;
  std::unordered_set<unsigned long> waitingZombies_;
};
}

#endif
