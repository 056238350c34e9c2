#ifndef KORV_KESTRIX_ENGAGEMENTMESSAGEENGINE_H
#define KORV_KESTRIX_ENGAGEMENTMESSAGEENGINE_H

// Fire and Detonation records become host data. A shot writes who shot whom on the
// shooter's and the target's platforms, an animated line from shooter to target (a
// host drawing command on the shooter) and the weapon's status; a detonation makes
// (or moves) a short-lived platform at the detonation point, labelled with the
// event, which is marked expired after the weapon persistence and removed a platform
// time-out later. Both can queue an overlay message ("Overlay Messages" table).
//
// Times are scenario seconds. Main thread only; no locks.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "plugins/kestrix/DISRecords.h"

namespace PUEntityStrings
{
class EntityStringsManager;
}

namespace PUOverlayMessages
{
class OverlayMessageManager;
}

namespace DISPlugin
{
class DISPrefs;
class EntityServices;
class ScenarioServices;

struct DisIdAndMessageType
{
  std::uint64_t disId = 0;
  DISEngagementMessageTypeEnum messageType = ENGAGEMENT_DETONATION;

  bool operator<(const DisIdAndMessageType& other) const
  {
    if (disId != other.disId)
      return disId < other.disId;
    return messageType < other.messageType;
  }
};

struct PluginIdAndExpireTime
{
  std::uint64_t pluginId = 0;
  double expireTime = 0.0;
};

class EngagementMessageEngine
{
public:
  EngagementMessageEngine(ScenarioServices& scenario, EntityServices* entities, const DISPrefs& prefs);
  // Forgets everything; what is in the host stays.
  virtual ~EngagementMessageEngine();
  EngagementMessageEngine(const EngagementMessageEngine&) = delete;
  EngagementMessageEngine& operator=(const EngagementMessageEngine&) = delete;

  // Handles the records, writes the queued overlay messages, deletes the records and
  // empties the vector: 0. After a failure escaping a record: 1, records left.
  int process(std::vector<EngagementMessage*>& records);
  // Marks detonations whose persistence has passed, removes those expired a platform
  // time-out ago (each sweep rate-limited).
  void removeZombies(double now);
  // A connection starts: the count and the sweep times back to 0.
  void connect();
  // A connection ends: every detonation, line count, text and queued message is
  // forgotten (the host keeps what it has).
  void disconnect();
  // The host flushed an entity's data (0: every entity's): its texts are sent again.
  void processFlush(unsigned long id);
  // The host removed an entity (another plug-in, a person, a time-out of its own): a
  // detonation platform of that id is forgotten, and nothing is asked about it again.
  void entityRemoved(unsigned long pluginId);

  std::uint64_t totalMessages() const { return totalMessages_; }
  const std::map<DisIdAndMessageType, PluginIdAndExpireTime>& detonations() const { return detonations_; }

private:
  void processEngagementMessage_(const EngagementMessage& record, double time);
  void generateAnimatedLine_(unsigned long firingDisId, unsigned long shooter, unsigned long target, double time);
  void genWeaponStatusGenDataOverlay_(const EngagementMessage& record, double time);
  void processDetonationRemoval_(double now);
  void processDetonationExpiration_(double now);

  ScenarioServices& scenarioServices_;
  EntityServices* entityServices_;
  std::unique_ptr<PUEntityStrings::EntityStringsManager> entityStrings_;
  std::uint64_t totalMessages_ = 0;
  double nextRemovalCheck_ = 0.0;
  std::map<DisIdAndMessageType, PluginIdAndExpireTime> detonations_;
  std::map<std::uint64_t, std::uint32_t> lineCounts_;
  std::unique_ptr<PUOverlayMessages::OverlayMessageManager> overlayMessages_;
  std::map<std::uint64_t, double> expireTimes_;
  double nextExpireCheck_ = 0.0;
  const DISPrefs& prefs_;
};
}

#endif
