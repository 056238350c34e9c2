// The emission engine's targets (the "DIS Emission" table of a beam and its animated
// target lines) and the expiry and removal of beams.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataTable.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/ElectronicEmissionEngine.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "pluginutils/EntityStringsManager.h"
#include "utils/CategoryTexts.h"
#include "utils/VariableType.h"

namespace DISPlugin
{
namespace
{
// The removal sweep runs at most this often (scenario seconds), or at the platform
// time-out when that is shorter.
constexpr double kSweepPeriod = 60.0;
}

// Needs the host beam to exist already: without one it answers 1 and writes nothing. Otherwise 0
// means the row was added or the beam is inactive, and 1 means the host took no table or no row.
int ElectronicEmissionEngine::processTrackJamTargets_(unsigned long emittingEntityId, unsigned long,
                                                      double time, const EEBeamData& beam)
{
  const unsigned long beamPluginId = getBeamPluginID_(beam.beamId);
  if (beamPluginId == 0)
    return 1;
  // Held by reference, so the table id stored below stays with the beam and later records add rows
  // to the same table instead of making another.
  EmissionInfo& info = emissionMap_[beam.beamId];
  if (info.dataTableId == -1)
  {
    static const std::vector<std::string> columns = {"Target IDs"};
    static const std::vector<UTILS::VariableType_t> types = {UTILS::VT_STRING};
    long tableId = -1;
    if (PIData::addDataTable(beamPluginId, "DIS Emission", &columns, &types, &tableId) != 1)
    {
      info.dataTableId = -1;
      return 1;
    }
    info.dataTableId = tableId;
  }
  // An inactive beam keeps its table but gets no row and no lines.
  if (!beam.active)
    return 0;
  // Every listed target goes into the text, even one that gets no line: targets 12 and 40 give
  // "12,40". An active beam without targets still adds a row, with an empty text.
  std::string list;
  for (const std::uint64_t target : beam.targets)
  {
    if (!list.empty())
      list += ",";
    list += std::to_string(target);
    if (prefs_.displayAnimatedLines)
      trackJamTargetLine_(emittingEntityId, beamPluginId, target, time);
  }
  DataTableRow row;
  row.time = time;
  row.setValue(0ul, list);
  return PIData::addDataTableRow(static_cast<long>(info.dataTableId), &row) == 0 ? 1 : 0;
}

void ElectronicEmissionEngine::trackJamTargetLine_(unsigned long emittingEntityId, unsigned long beamPluginId,
                                                   unsigned long targetId, double time)
{
  if (beamPluginId == 0 || targetId == 0)
    return;
  // Records name targets by entity id while the line command needs the host's platform id, so a
  // target without a platform is left out.
  const unsigned long targetPluginId = entityServices_->getPluginID(targetId);
  if (targetPluginId == 0)
    return;
  // Only the low byte of the force id picks the force, and the emitter's force, not the target's,
  // picks the colour. Forces other than friendly and opposing keep 0xFFFFFFFF.
  const std::string force = UTILS::getForceStringDIS(entityServices_->getForceID(emittingEntityId) & 0xFFu);
  std::string color = "0xFFFFFFFF";
  if (force == UTILS::AFFINITY_FRIENDLY_VALUE)
    color = "0xFFFF0000";
  else if (force == UTILS::AFFINITY_OPPOSING_VALUE)
    color = "0xFF0000FF";
  PIData::PIGenericDataPoint line;
  line.time = time;
  line.expireTime = prefs_.emissionTimeout;
  // The target's platform id is part of the tag, which keeps the lines of one beam to several
  // targets apart.
  line.tag = "KORVID_AnimatedLine " + std::to_string(targetPluginId);
  line.data = "entityid=" + std::to_string(targetPluginId) + ",stipple=0xF0F0:0x0F0F,color=0x00FFFFFF:" + color +
              ",width=" + std::to_string(prefs_.animatedLineWidth) +
              ",shiftsPerSecond=" + std::to_string(prefs_.animatedLineSpeed);
  PIData::createGenericData(beamPluginId, &line);
}

// Only marks: the entries stay in emissionMap_, so the time-out sweep can still find and remove
// these beams. Ids that are 0 or have no host beam are not counted.
unsigned int ElectronicEmissionEngine::expire_(double time, const std::vector<unsigned long>& beamIds)
{
  unsigned int expired = 0;
  for (const unsigned long id : beamIds)
  {
    if (id == 0)
      continue;
    const unsigned long beamPluginId = getBeamPluginID_(id);
    if (beamPluginId == 0)
      continue;
    entityStrings_->sendCD(beamPluginId, time, UTILS::EVENT_TYPE_CATEGORY_NAME, UTILS::EVENT_TYPE_EXPIRE_VALUE);
    ++expired;
  }
  return expired;
}

unsigned int ElectronicEmissionEngine::remove_(const std::vector<unsigned long>& beamIds)
{
  unsigned int removed = 0;
  for (const unsigned long id : beamIds)
  {
    if (id == 0)
      continue;
    const auto it = emissionMap_.find(id);
    if (it != emissionMap_.end())
    {
      // Forgotten first: the host tells of the removal while it is made (entityRemoved).
      const std::uint64_t beam = it->second.beamPluginId;
      emissionMap_.erase(it);
      if (beam != 0)
      {
        PIData::removePlatformBeamOrGate(beam, false);
        entityStrings_->removeEntity(beam);
        ++zombieEmissions_;
      }
      // Counts forgotten entries, with or without a host beam, while zombieEmissions_ rises only
      // for those that had one.
      ++removed;
    }
    // Runs for every non-zero id, including one that was not in the map.
    scenarioServices_.removeRollover(id);
  }
  return removed;
}

unsigned int ElectronicEmissionEngine::remove_(double time)
{
  // Ids are collected first because remove_ erases from the map this loop walks. With a time-out
  // of 300, a beam last updated at 100 stays at 400 and goes at any later time.
  std::vector<unsigned long> stale;
  for (const auto& entry : emissionMap_)
  {
    if (entry.second.lastUpdateTime + prefs_.platformTimeout < time)
      stale.push_back(entry.first);
  }
  return remove_(stale);
}

void ElectronicEmissionEngine::removeZombies(double time, std::vector<unsigned long>& emissionZombieIds)
{
  // Expiry runs on every call; only the removal below waits for its sweep time.
  const unsigned int expired = expire_(time, emissionZombieIds);
  if (time >= nextRemoveTime_)
  {
    const unsigned int removed = remove_(time);
    // A platform time-out of 300 puts the next sweep 60 s later, one of 20 puts it 20 s later.
    nextRemoveTime_ = time + std::min(kSweepPeriod, prefs_.platformTimeout);
    if (prefs_.debugOutput && (expired != 0 || removed != 0))
    {
      std::string text;
      if (expired != 0)
        text += "Expired " + std::to_string(expired) + " emissions\n";
      if (removed != 0)
        text += "Removed " + std::to_string(removed) + " emissions\n";
      PICommon::notify(text, PICommon::NOTIFY_INFO, "");
    }
  }
  else if (prefs_.debugOutput && expired != 0)
    PICommon::notify("Expired " + std::to_string(expired) + " emissions\n", PICommon::NOTIFY_INFO, "");
  emissionZombieIds.clear();
}

void ElectronicEmissionEngine::removeBeamsOnZombiePlatforms(const std::vector<unsigned long>& entityZombieIds)
{
  for (const unsigned long id : entityZombieIds)
  {
    // Entities without a platform are passed over; their beams are left to the time-out sweep.
    if (entityServices_->getPluginID(id) != 0)
      onHostRemoved(id);
  }
}

void ElectronicEmissionEngine::onHostRemoved(unsigned long emittingEntityId)
{
  // The map is keyed by beam, so finding an entity's beams means walking all of it; the ids are
  // gathered before remove_ changes it.
  std::vector<unsigned long> beams;
  for (const auto& entry : emissionMap_)
  {
    if (entry.second.emittingEntityId == emittingEntityId)
      beams.push_back(entry.first);
  }
  if (beams.empty())
    return;
  const unsigned int removed = remove_(beams);
  if (prefs_.debugOutput)
    PICommon::notify("Removed " + std::to_string(removed) + " emissions due to host entity expiration\n",
                     PICommon::NOTIFY_WARN, "");
}
}
