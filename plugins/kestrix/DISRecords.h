#ifndef KORV_KESTRIX_DISRECORDS_H
#define KORV_KESTRIX_DISRECORDS_H

// What the reception thread makes of DIS PDUs and hands to the host's main thread:
// one record per accepted Entity State, Electromagnetic Emission, Fire or
// Detonation PDU; the four collectors that keep them, with when each entity and
// beam was last heard, until the main thread takes them; and the container it
// takes them into.
//
// Ownership: a conversion takes a record from its collector (take), fills it and
// hands the pointer back to the collector, which owns it; a swap passes the
// pointers (never the records) to the container, whose engines use them. Entity
// State records then go round: the entity state engine puts each record it used in
// the container's spent list, and the next swap hands the spent records back to the
// collector, which fills them again (at most kSpareEntityStates kept; the rest the
// main thread deletes), so a steady stream of Entity State PDUs allocates nothing.
// Once a burst is over, the spare records and the lists' room beyond what the next
// turns need go (trimSpare, shrink). The other records are deleted by their engines. Whoever is destroyed while holding
// records deletes them.
//
// Threads: collectors are created and dropped while the reception thread is not
// running; otherwise they are used only under the parser's mutexes (records and
// culls on the reception thread; the parser's out-box, itself a set of collectors,
// swapped with the container on the main thread). The container belongs to the main
// thread.
//
// Times: record times are seconds past the hour (DIS time units times
// 1.676380635082242e-6) with a separate absolute flag; last-heard times are system
// times, seconds since 1970 (korvCore::getSystemTime).

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "plugins/kestrix/EntityTypeRecord.h"

namespace DISPlugin
{
// One Entity State PDU.
struct IncomingESPDU
{
  bool absoluteTime = true;
  bool valid = true;  // the world location was finite (always so in a collector)
  std::uint8_t deadReckoningAlgorithm = 0;  // 1: static
  std::uint8_t forceId = 0;
  std::uint64_t uniqueId = 0;
  EntityTypeRecord entityType;
  std::string callsign = "NOT SET";
  std::uint32_t appearance = 0;
  std::vector<PIData::PICategoryDataPoint> categoryData;
  // ECEF position (m), orientation psi, theta, phi (rad), ECEF velocity (m/s), each
  // all-invalid when a component is not finite; time in seconds past the hour.
  PIData::PIPlatformPoint platformPoint;
};

// One beam of an Electromagnetic Emission PDU.
struct EEBeamData
{
  std::uint64_t emittingEntityId = 0;
  // Emitter id number in bits 56-63, beam id number in 48-55, then the emitting
  // entity's application, entity and site as in a unique id (no exercise).
  std::uint64_t beamId = 0;
  double azimuthScanAngle = PIData::PI_INVALID_DOUBLE;    // radians
  double elevationScanAngle = PIData::PI_INVALID_DOUBLE;  // radians
  double range = PIData::PI_INVALID_DOUBLE;               // metres
  double time = PIData::PI_INVALID_DOUBLE;                // seconds past the hour
  PIData::PIPoint location;  // the emitter system relative to the entity, metres
  float azimuthWidth = 0.0f, elevationWidth = 0.0f;    // twice the sweeps, radians
  float azimuthCenter = 0.0f, elevationCenter = 0.0f;  // radians
  float frequency = 0.0f, frequencyRange = 0.0f;       // Hz
  float effectiveRadiatedPower = 0.0f;                 // dBm
  float pulseRepetitionFrequency = 0.0f;               // Hz
  float pulseWidth = 0.0f;                             // microseconds
  std::uint8_t emitterIdNumber = 0;
  std::uint8_t beamIdNumber = 0;
  std::uint8_t emitterFunction = 0;
  bool active = true;
  std::set<std::uint64_t> targets;  // unique ids of tracked or jammed targets
};

// One Electromagnetic Emission PDU.
struct IncomingEEPDU
{
  std::uint64_t emittingEntityId = 0;
  std::uint16_t exerciseId = 0;
  std::uint16_t eventSite = 0, eventApplication = 0, eventNumber = 0;
  std::uint16_t emitterSite = 0, emitterApplication = 0, emitterEntity = 0;
  std::uint8_t stateUpdateIndicator = 0;
  bool absoluteTime = true;
  std::vector<EEBeamData> beams;  // every beam of every system, in PDU order
};

enum DISEngagementMessageTypeEnum : std::int32_t
{
  ENGAGEMENT_FIRE = 1,
  ENGAGEMENT_DETONATION = 2
};

// One Fire or Detonation PDU.
struct EngagementMessage
{
  explicit EngagementMessage(DISEngagementMessageTypeEnum messageType) : type(messageType) {}

  DISEngagementMessageTypeEnum type;
  std::string label = "NOT SET";
  EntityTypeRecord munitionType;
  std::vector<PIData::PICategoryDataPoint> categoryData;
  std::uint64_t eventId = 0;
  std::uint64_t firingEntityId = 0;
  std::uint64_t targetEntityId = 0;
  std::uint64_t munitionId = 0;
  std::int32_t warhead = -1;
  std::uint16_t detonationResult = 0xFFFF;
  bool absoluteTime = true;
  bool valid = true;   // the world location was finite
  float range = -1.0f; // metres (fire only)
  PIData::PIPlatformPoint platformPoint;  // ECEF position (m); time in seconds past the hour
};

// The main thread's side of the hand-over.
class DataSwapContainer
{
public:
  DataSwapContainer() = default;
  virtual ~DataSwapContainer();
  DataSwapContainer(const DataSwapContainer&) = delete;
  DataSwapContainer& operator=(const DataSwapContainer&) = delete;

  // Deletes the records of the three record lists and of the spent list and empties
  // them; the zombie lists and the error text stay.
  void clearData();
  // Deletes the spent records the last swap did not hand back.
  void releaseSpent();
  // Exchanges the three record lists with `other` and copies the error text into it.
  void syncData(DataSwapContainer* other);
  // Gives up the lists' room beyond `keep` entries (or beyond twice what they hold).
  void shrink(std::size_t keep);

  std::vector<IncomingESPDU*> entityStates;
  // Entity State records used on the main thread, to go back to the reception side
  // at the next swap.
  std::vector<IncomingESPDU*> spentEntityStates;
  std::vector<IncomingEEPDU*> emissions;
  std::vector<EngagementMessage*> engagements;  // fires first, then detonations
  std::vector<std::uint64_t> entityZombies;     // entities not heard within the platform time-out
  std::vector<std::uint64_t> emissionZombies;   // beams not heard within the emission time-out
  std::string errorText;
};

// Entity State records kept for reuse by a collector, at most: what one host tick
// takes over at the plug-in's default pace (5 ticks a second) from a stream of
// 160,000 a second; about 750 bytes each, some 25 MB when all are held.
constexpr std::size_t kSpareEntityStates = 32768;

// Entity State records a collector holds for the main thread, at most: some 2 s of a
// 100,000-a-second stream (about 150 MB), should the host's main thread be held up
// that long. Beyond it a record is refused and counted, never queued: memory stays
// bounded however long the main thread is away.
constexpr std::size_t kMaxQueuedEntityStates = 200000;

// Collectors of the reception side. process() takes ownership of the record;
// swapData() hands everything gathered to the container.
class EntityStatePduProcessor
{
public:
  // At most `maxQueued` records held for the main thread.
  explicit EntityStatePduProcessor(std::size_t maxQueued = kMaxQueuedEntityStates) : maxQueued_(maxQueued) {}
  virtual ~EntityStatePduProcessor();
  EntityStatePduProcessor(const EntityStatePduProcessor&) = delete;
  EntityStatePduProcessor& operator=(const EntityStatePduProcessor&) = delete;

  // A record to fill: a spare one (holding what it held before) or a new one. The
  // caller hands it to process() or back with giveBack().
  IncomingESPDU* take();
  // Keeps a record taken but not used as a spare one.
  void giveBack(IncomingESPDU* record);
  // Keeps the record; the entity counts as heard now, except that a static record
  // (dead reckoning 1) only refreshes an entity that is already being heard. With
  // the most records held already (those `waiting` included), the entity is heard
  // all the same but the record goes back to the spare ones, counted in `overflowed`.
  void process(IncomingESPDU* record);
  // Lists (in zombies, ascending) and forgets every entity not heard for more than
  // `timeout` seconds at system time `now`.
  void cullZombies(double now, double timeout);
  // Exchanges the records and zombies with the container's lists, and takes the
  // container's spent records as spare ones (up to kSpareEntityStates; the others
  // stay in the container's spent list).
  void swapData(DataSwapContainer* container);
  // Keeps at most `keep` spare records, those lowest in memory, moving the others to
  // `gone` (for the caller to delete outside its locks), and gives up the room of the
  // lists and of the table of entities heard beyond `keep` entries (or beyond what
  // they hold).
  void trimSpare(std::size_t keep, std::vector<IncomingESPDU*>& gone);

  std::vector<IncomingESPDU*> records;
  std::vector<IncomingESPDU*> spare;  // records to fill again
  // Looked up for every record: hashed, not ordered (a culled list is sorted).
  std::unordered_map<std::uint64_t, double> lastHeard;
  std::vector<std::uint64_t> zombies;
  std::uint64_t overflowed = 0;  // records refused for want of room
  // Records handed on from this collector that the main thread has not taken yet;
  // they count against the most held.
  std::size_t waiting = 0;

private:
  std::size_t maxQueued_;
};

class ElectronicEmissionsPduProcessor
{
public:
  ElectronicEmissionsPduProcessor() = default;
  virtual ~ElectronicEmissionsPduProcessor();
  ElectronicEmissionsPduProcessor(const ElectronicEmissionsPduProcessor&) = delete;
  ElectronicEmissionsPduProcessor& operator=(const ElectronicEmissionsPduProcessor&) = delete;

  // Keeps the record; each of its beams counts as heard now.
  void process(IncomingEEPDU* record);
  void cullZombies(double now, double timeout);
  void swapData(DataSwapContainer* container);

  std::vector<IncomingEEPDU*> records;
  std::map<std::uint64_t, double> lastHeard;  // by beamId
  std::vector<std::uint64_t> zombies;
};

class FirePduProcessor
{
public:
  FirePduProcessor() = default;
  virtual ~FirePduProcessor();
  FirePduProcessor(const FirePduProcessor&) = delete;
  FirePduProcessor& operator=(const FirePduProcessor&) = delete;

  void process(EngagementMessage* message);
  // Appends the messages to the container's engagements.
  void swapData(DataSwapContainer* container);

  std::vector<EngagementMessage*> messages;
};

class DetonationPduProcessor
{
public:
  DetonationPduProcessor() = default;
  virtual ~DetonationPduProcessor();
  DetonationPduProcessor(const DetonationPduProcessor&) = delete;
  DetonationPduProcessor& operator=(const DetonationPduProcessor&) = delete;

  void process(EngagementMessage* message);
  void swapData(DataSwapContainer* container);

  std::vector<EngagementMessage*> messages;
};
}

#endif
