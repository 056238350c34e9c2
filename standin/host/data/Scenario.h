#ifndef KORV_STANDIN_HOST_DATA_SCENARIO_H
#define KORV_STANDIN_HOST_DATA_SCENARIO_H

// The stand-in host's scenario: its properties (description, classification,
// reference year, origin, wind, tangent plane, file name), its clock, its entities
// with their links, and the generic data held by entities or by the scenario
// itself. The data family decodes the plug-ins' records and calls this model;
// tests and the program's scenario dump read it.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "standin/host/data/CategoryQuery.h"
#include "standin/host/data/DataCallbacks.h"
#include "standin/host/data/Entity.h"
#include "standin/host/data/ScenarioClock.h"
#include "standin/host/data/TableStore.h"

namespace korvStandin
{
// Origin of the scenario: latitude and longitude in radians, altitude in metres.
struct GeoOrigin
{
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
};

// Tangent-plane offsets and rotation, host units, kept as given.
struct TangentPlane
{
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
};

// Where a started scenario takes its data from.
struct ScenarioSource
{
  std::string filenameOrServer;
  int port = 0;        // 0 to 65535; 0 when none
  int protocol = 0;    // PIData::PINetworkProtocol_t
  bool live = false;   // fed live
};

// One generic-data item: a tagged text valid from `time` until `expireTime` (-1 = never).
struct GenericDataItem
{
  double time = 0.0;
  double expireTime = -1.0;
  std::string tag;
  std::string data;
};

// Which kinds a query covers: one kind, or every kind (nullopt).
typedef std::optional<EntityKind> KindFilter;

// What became of a platform point offered to the scenario.
enum class PointResult
{
  Taken,
  UnknownEntity,
  NotAPlatform,
  NoTime,   // its time is not a finite, known time
  Refused   // a pre-authorisation callback refused it
};

class Scenario
{
public:
  static constexpr int kDefaultReferenceYear = 1970;

  explicit Scenario(const HostClock& wall);
  // The index of entities points into their map: a copy would point into another's.
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // --- life -------------------------------------------------------------
  bool initialized() const { return initialized_; }
  const ScenarioSource& source() const { return source_; }
  // Starts a new, empty scenario taking its data from `source`.
  void initialize(const ScenarioSource& source);
  // Deletes the scenario: no entities, no generic data, properties and clock back
  // to their defaults, not initialised. Entity ids are never given out again, so
  // the data callbacks' registrations stay (their plug-ins still hold the handles)
  // but hear nothing more.
  void clear();

  // --- properties -------------------------------------------------------
  const std::string& description() const { return description_; }
  void setDescription(const std::string& text) { description_ = text; }
  const std::string& classification() const { return classification_; }
  void setClassification(const std::string& text) { classification_ = text; }
  unsigned int classificationColor() const { return classificationColor_; }
  void setClassificationColor(unsigned int color) { classificationColor_ = color; }
  int referenceYear() const { return referenceYear_; }
  // False (nothing changed) for a year outside [1, 9999].
  bool setReferenceYear(int year);
  const GeoOrigin& origin() const { return origin_; }
  void setOrigin(const GeoOrigin& origin) { origin_ = origin; }
  double windSpeed() const { return windSpeed_; }
  void setWindSpeed(double speed) { windSpeed_ = speed; }
  double windDirection() const { return windDirection_; }
  void setWindDirection(double direction) { windDirection_ = direction; }
  const TangentPlane& tangentPlane() const { return tangentPlane_; }
  void setTangentPlane(const TangentPlane& plane) { tangentPlane_ = plane; }
  const std::string& fileName() const { return fileName_; }
  void setFileName(const std::string& name) { fileName_ = name; }
  // Data files the plug-ins asked the host to load, in order.
  const std::vector<std::string>& loadedDataFiles() const { return loadedDataFiles_; }
  void addLoadedDataFile(const std::string& name) { loadedDataFiles_.push_back(name); }

  // --- clock and time ---------------------------------------------------
  ScenarioClock& clock() { return clock_; }
  const ScenarioClock& clock() const { return clock_; }
  // `seconds` after the start of `fromYear` as a scenario time; false when a year
  // is out of range or the seconds are not finite.
  bool toScenarioTime(int fromYear, double seconds, double& out) const;
  // Earliest and latest data time of every entity; false when there is none.
  bool dataTimeSpan(double& begin, double& end) const;

  // --- data tables ------------------------------------------------------
  // The tables of the entities and of the scenario itself (holder 0). They go with
  // their entity and with the scenario.
  TableStore& tables() { return tables_; }
  const TableStore& tables() const { return tables_; }

  // --- entities ---------------------------------------------------------
  // Creates an entity hanging on `hostId` (0 for a platform). Answers the new id,
  // or 0 when the host entity is missing or cannot carry this kind.
  EntityId create(EntityId hostId, EntityData data);
  const Entity* entity(EntityId id) const;
  Entity* entity(EntityId id);
  const std::map<EntityId, Entity>& entities() const { return entities_; }
  std::size_t count(KindFilter kind = std::nullopt) const;

  // The first-created entity of the kind(s) with that name; 0 when none.
  EntityId findByName(KindFilter kind, const std::string& name) const;
  // Every entity of the kind(s) with that name, in creation order.
  std::vector<EntityId> findAllByName(KindFilter kind, const std::string& name) const;
  std::vector<EntityId> findByOriginalId(unsigned long originalId) const;
  // Entities of the kind(s), in creation order: all of them when `hostId` is 0,
  // else those hanging directly on `hostId` (found without a scan of the scenario).
  std::vector<EntityId> list(KindFilter kind, EntityId hostId = 0) const;
  // Removes the entity, everything that hangs on it (recursively) and the generic
  // data they hold. Answers how many entities went; 0 for an unknown id.
  std::size_t remove(EntityId id);
  // Gives back what its hash tables (its own and its callbacks') grew to in a burst of
  // entities once they hold far less (a table keeps the buckets of its largest size
  // when emptied).
  void shrinkAfterBurst();
  // The buckets its hash tables hold (for tests).
  std::size_t hashBuckets() const;

  // --- generic data -----------------------------------------------------
  // Adds an item to `holder` (0: the scenario); false for an unknown holder.
  bool addGenericData(EntityId holder, const GenericDataItem& item);
  // Deletes the holder's items with that tag; false for an unknown holder.
  bool deleteGenericData(EntityId holder, const std::string& tag);
  // Holders with at least one item, ascending (0, the scenario, first).
  std::vector<EntityId> genericDataHolders() const;
  // The holder's items in the order they came; empty when none.
  const std::vector<GenericDataItem>& genericData(EntityId holder) const;
  // Every holder's items, by ascending holder: a reader that walks the entities in
  // their order steps through it beside them instead of looking each one up.
  const std::map<EntityId, std::vector<GenericDataItem>>& allGenericData() const { return genericData_; }
  // The holder's items in force at `time`, one per tag, in the order the tags
  // first came: the latest item of the tag at or before `time`, unless it has
  // expired by then (an item expires `expireTime` seconds after its time; a
  // negative expireTime never expires).
  std::vector<GenericDataItem> genericDataAt(EntityId holder, double time) const;

  // --- data points --------------------------------------------------------
  // Offers a point to a platform: its pre-authorisation callbacks see it first.
  // Unless `trim` is false, the platform's history is then trimmed (trimHistory).
  PointResult addPlatformPoint(EntityId id, const PIData::PIPlatformPoint& point, bool trim = true);
  // A platform of a live scenario keeps at most its history length in points (0
  // keeps all): the earliest go. Answers how many went.
  std::size_t trimHistory(EntityId id);
  // Drops the data of the entity: with `recursive`, every time series of it and
  // of everything hanging on it; else only its own data points. False for an
  // unknown id.
  bool flush(EntityId id, bool recursive);

  // --- category data ------------------------------------------------------
  // Adds a point to the entity's category data and calls its category-change
  // callbacks; false for an unknown entity.
  bool addCategoryData(EntityId id, const PIData::PICategoryDataPoint& point);
  // Adds a point read from a scenario file: indexed as any other, no callbacks
  // called (the plug-ins hear of the whole scenario at once); false for an unknown
  // entity.
  bool addLoadedCategoryData(EntityId id, const PIData::PICategoryDataPoint& point);
  // Removes the entity's points with that time, category and value; answers how
  // many went (the callbacks are called when any did).
  std::size_t removeCategoryData(EntityId id, const PIData::PICategoryDataPoint& point);
  // Every category name of the scenario's entities with the values it has taken
  // (kept up to date as category data come and go, not gathered when asked).
  const std::map<std::string, std::set<std::string>>& categoryNamesAndValues() const { return categoryValues_; }
  // Entities of the kind(s) whose `category` has the value `value` now.
  std::vector<EntityId> findByCategoryValue(KindFilter kind, const std::string& category,
                                            const std::string& value) const;
  // Entities whose current category values satisfy every clause.
  std::vector<EntityId> findByCategoryClauses(const std::vector<CategoryClause>& clauses) const;

  DataCallbacks& callbacks() { return callbacks_; }
  const DataCallbacks& callbacks() const { return callbacks_; }
  // The scenario time "now" refers to: the clock's.
  double now() const { return clock_.time(); }

private:
  bool holderExists(EntityId holder) const { return holder == 0 || byId_.count(holder) != 0; }
  // Counts `change` (+1 or -1 per point) points of that category name and value in
  // the index of names and values.
  void indexCategory_(const std::string& name, const std::string& value, long change);

  ScenarioClock clock_;
  bool initialized_ = false;
  ScenarioSource source_;
  std::string description_;
  std::string classification_;
  unsigned int classificationColor_ = 0;
  int referenceYear_ = kDefaultReferenceYear;
  GeoOrigin origin_;
  double windSpeed_ = 0.0;
  double windDirection_ = 0.0;
  TangentPlane tangentPlane_;
  std::string fileName_;
  std::vector<std::string> loadedDataFiles_;
  TableStore tables_;

  EntityId nextId_ = 1;
  std::map<EntityId, Entity> entities_;  // ascending ids: creation order
  // Each entity of the map by its id: a look-up reads its bucket and node rather than
  // the twenty levels of the map a scenario of 200,000 platforms has, most of them
  // out of the caches (the plug-ins ask for entities by id at every event).
  std::unordered_map<EntityId, Entity*> byId_;
  // What hangs directly on each entity that has something on it, in creation order.
  std::unordered_map<EntityId, std::vector<EntityId>> children_;
  std::map<EntityId, std::vector<GenericDataItem>> genericData_;
  // The category names and values the entities' points hold, and how many points
  // hold each pair (by name, then value: hashed, as an entity's removal looks up
  // each of its points, and 50,000 platforms each with a value of its own make a
  // large index).
  std::map<std::string, std::set<std::string>> categoryValues_;
  std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> categoryPoints_;
  DataCallbacks callbacks_;
};
}

#endif
