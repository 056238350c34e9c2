#ifndef KORV_KESTRIX_ELECTRONICEMISSIONENGINE_H
#define KORV_KESTRIX_ELECTRONICEMISSIONENGINE_H

// Electromagnetic Emission records become host beams: every beam of every emitter
// system is one beam on the emitting entity's platform, created on first sight and
// then pointed, coloured, given its antenna's frequency and power, a bearing line
// (a host drawing command) and category and generic data describing the emitter. A
// beam that lists targets writes them into its "DIS Emission" table and draws an
// animated line to each target that has a platform. Beams the reception side no
// longer hears are marked expired ("Event Type" "X"); beams not updated within the
// platform time-out, and the beams of platforms that are removed, are removed.
//
// Units as the records carry them: angles in radians (the bearing line in degrees),
// range in metres, frequencies in hertz (the antenna in megahertz), power in dBm (the
// antenna in watts), times in scenario seconds.
//
// Main thread only; no locks.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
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
class EntityServices;
class ScenarioServices;

struct EmissionInfo
{
  std::uint64_t beamPluginId = 0;  // 0: none
  double lastUpdateTime = 0.0;     // scenario s
  std::uint64_t emittingEntityId = 0;
  std::int64_t dataTableId = -1;   // the targets table; -1 while there is none
};

class ElectronicEmissionEngine
{
public:
  ElectronicEmissionEngine(ScenarioServices& scenario, EntityServices* entities, const DISPrefs& prefs);
  // Forgets everything; the host beams stay.
  virtual ~ElectronicEmissionEngine();
  ElectronicEmissionEngine(const ElectronicEmissionEngine&) = delete;
  ElectronicEmissionEngine& operator=(const ElectronicEmissionEngine&) = delete;

  // A connection starts: counts and the sweep time back to 0.
  void connect();
  // A connection ends: every beam is forgotten (the host keeps them).
  void disconnect();
  // The host flushed an entity's data (0: every entity's): its data are sent again.
  void processFlush(unsigned long id);
  // The host removed an entity: a beam of that id is forgotten (never updated, expired
  // or removed again); the host removes a platform's beams with it and says so for each.
  void entityRemoved(unsigned long pluginId);

  // Handles the records and deletes them, emptying the vector; answers how many
  // failed. If a failure escapes a record, 1 at once and the records stay.
  int process(std::vector<IncomingEEPDU*>& records);

  // Marks the listed beams expired at `time` and, at most once per
  // min(60 s, platform time-out), removes beams not updated within the platform
  // time-out. Empties the list.
  void removeZombies(double time, std::vector<unsigned long>& emissionZombieIds);
  // Removes the beams of the listed entities (unique ids) whose platforms still exist.
  void removeBeamsOnZombiePlatforms(const std::vector<unsigned long>& entityZombieIds);
  // Removes the beams of one emitting entity.
  void onHostRemoved(unsigned long emittingEntityId);

  std::uint64_t totalEmissions() const { return totalEmissions_; }
  std::uint64_t zombieEmissions() const { return zombieEmissions_; }
  const std::map<std::uint64_t, EmissionInfo>& emissions() const { return emissionMap_; }

private:
  int processIncomingEEPDU_(const IncomingEEPDU& record);
  unsigned long processElectronicEmissionHeaderData_(unsigned long hostId, const EEBeamData& beam,
                                                     const PIData::PIBeamPoint& direction,
                                                     const std::vector<PIData::PICategoryDataPoint>& categories,
                                                     bool isNew);
  unsigned long getBeamPluginID_(unsigned long beamId) const;
  int processTrackJamTargets_(unsigned long emittingEntityId, unsigned long hostId, double time,
                              const EEBeamData& beam);
  void trackJamTargetLine_(unsigned long emittingEntityId, unsigned long beamPluginId, unsigned long targetId,
                           double time);
  unsigned int expire_(double time, const std::vector<unsigned long>& beamIds);
  unsigned int remove_(const std::vector<unsigned long>& beamIds);
  unsigned int remove_(double time);

  ScenarioServices& scenarioServices_;
  EntityServices* entityServices_;
  std::unique_ptr<PUEntityStrings::EntityStringsManager> entityStrings_;
  std::map<std::uint64_t, EmissionInfo> emissionMap_;
  std::uint64_t totalEmissions_ = 0;
  std::uint64_t zombieEmissions_ = 0;
  double nextRemoveTime_ = 0.0;
  const DISPrefs& prefs_;
};

// An angle or range as the bearing line writes it: six significant digits, general
// notation ("50000", "123457", "1.23457e+06").
std::string bearingNumber(double value);
// An emitter value as its generic data shows it: six decimals, trailing zeros and a
// bare point removed ("9400", "2.5").
std::string emitterNumber(double value);
}

#endif
