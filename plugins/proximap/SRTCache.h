#ifndef KORV_PLUGINS_PROXIMAP_SRTCACHE_H
#define KORV_PLUGINS_PROXIMAP_SRTCACHE_H

// The state of every platform the smart range tool watches, relative to the
// reference platform (the source): the latest point, course, speed, altitude,
// bearings to and from the source, elevation, ground distance and closing state.
// The tool refreshes the whole cache once per update; the association graphics and
// the dialog's lists read the entries. The cache also keeps the magnetic variance
// that turns true bearings into magnetic ones.
//
// Points are read as the host's current point (time -1, method "current") in
// latitude and longitude (radians) and altitude (metres) above the WGS-84
// ellipsoid, or above mean sea level for the altitude field with the MSL option.
// Entries hold true bearings (radians, [0, 2pi)); toMagnetic adds the variance of
// the last update. A variance the host does not give (no answer, PI_INVALID_DOUBLE,
// or not finite) is unknown: the variance is then NaN, and so is every magnetic
// angle, until an update gets a known one.
//
// Host main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "framework/data/PIDataRecords.h"
#include "plugins/proximap/SRTCalcEngine.h"

class SRTCache
{
public:
  // One watched platform. The calculation result (course to altitude) is replaced
  // as a whole at each update; the relative values are 0 without a source point.
  struct CacheEntry : SRTCalcResult
  {
    std::uint64_t id = 0;
    std::string name;              // alias or name
    PIData::PIPlatformPoint point;  // as read for the entry (altitude in the update's datum)
    double ellipsoidAltitude = 0.0;  // above WGS-84, whatever the datum option
    bool hasSource = false;        // the source's point was there at the last update
    bool drawAssociation = false;  // kept across updates; set by setDrawAssociationFlag only
  };

  SRTCache();
  SRTCache(const SRTCache&) = delete;
  SRTCache& operator=(const SRTCache&) = delete;
  ~SRTCache();

  // Refreshes the cache for exactly the platforms of `ids` relative to `source`.
  // Without an initialised scenario, with no ids or with source 0 the cache
  // empties (the variance stays).
  void update(std::uint64_t source, const std::set<std::uint64_t>& ids, bool useMsl);
  // The entry of `id`, valid until the next update; null when there is none.
  const CacheEntry* get(std::uint64_t id) const;
  // A platform that went: its entry goes at once (the next update would drop it).
  void forget(std::uint64_t id) { entries_.erase(id); }
  // No effect without an entry.
  void setDrawAssociationFlag(std::uint64_t id, bool draw);
  // A true angle (radians) as magnetic, in [0, 2pi); NaN while the variance is unknown.
  double toMagnetic(double trueAngle) const;
  std::uint64_t getSourceID() const { return sourceId_; }
  // The variance (radians) toMagnetic adds; NaN when unknown.
  double magneticVariance() const { return variance_; }
  // True inside the display host (either version line).
  static bool inKorvid();

private:
  // `sourceUnchanged`: the source point is the one of the previous update, so an
  // entry whose own point is unchanged keeps its result.
  void updateCacheEntry_(std::uint64_t id, const PIData::PIPlatformPoint* source, bool sourceUnchanged, bool useMsl,
                         bool inHost);
  void removeUnusedCacheIDs_(const std::set<std::uint64_t>& ids);
  // The variance at the scenario's reference origin; unknown when the host gives none.
  void varianceAtScenarioOrigin_(int coordSystem);
  void keepVariance_(double variance);

  std::map<std::uint64_t, std::unique_ptr<CacheEntry>> entries_;
  std::unique_ptr<SRTCalcEngine> engine_;
  std::uint64_t sourceId_ = 0;
  double variance_ = 0.0;
  // The source point the results were last computed with.
  bool lastHadSource_ = false;
  PIData::PIPlatformPoint lastSource_;
};

#endif
