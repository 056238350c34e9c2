/*
 * Decodes DIS datagrams with KDIS and converts four PDU types into the plug-in's own records.
 * KDISParser::process refuses overlong input, the factory's filters drop unwanted PDUs before
 * their body is decoded, and the rest go by type to the converter made in onConnect. A converter
 * fills a record and hands it as a raw pointer to its processor. Entity state records are borrowed
 * from that processor and reused, the other kinds are allocated for each PDU. onDisconnect drops
 * the converters and empties the type filter, so onConnect must come before any traffic.
 */
#include "plugins/kestrix/KDISParser.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/dis/KDataStream.h"

namespace DISPlugin
{
using namespace KDIS::DATA_TYPE;
namespace PDU = KDIS::PDU;

namespace
{
// Half the speed of light divided by 1.0003 (the radar range of a pulse interval).
constexpr double kSpeedOfLightInAir = 299702547.23582923;
// Used for a beam whose pulse repetition frequency is not positive, where no range can be
// computed.
constexpr double kDefaultBeamRange = 50000.0;

EntityTypeRecord KDIS_EntityTypeRecord_Adapter(const EntityType& t)
{
  return EntityTypeRecord(t.GetEntityKind(), t.GetDomain(), t.GetCountry(), t.GetCategory(), t.GetSubcategory(),
                          t.GetSpecific(), t.GetExtra());
}

std::uint64_t packed(std::uint8_t exercise, const EntityIdentifier& id)
{
  // uniqueID wants application, entity, site, not the DIS order of site first. All are integers,
  // so swapped arguments would compile and give ids that match nothing.
  return uniqueID(exercise, id.GetApplicationID(), id.GetEntityID(), id.GetSiteID());
}

// The category data of an Entity State record: site, application, entity and
// exercise ids, force, time stamp type.
constexpr std::size_t kEntityStateCategories = 6;

// `value` as decimal digits in `buffer` (large enough for any 32-bit value).
std::string_view decimal(unsigned int value, char (&buffer)[12])
{
  // No error check is needed: the largest value, 4294967295, has 10 digits. Nothing terminates the
  // text, and the view is good only as long as the buffer lives.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

// Fills a category point in place (a time of -1: no time), into the storage its
// texts already hold.
void setCategory(PIData::PICategoryDataPoint& p, const char* name, std::string_view value)
{
  p.time = -1.0;
  p.category.assign(name);
  p.value.assign(value.data(), value.size());
}

PIData::PICategoryDataPoint category(const std::string& name, const std::string& value)
{
  PIData::PICategoryDataPoint p;
  p.time = -1.0;
  p.category = name;
  p.value = value;
  return p;
}

bool finite(const WorldCoordinates& w)
{
  return std::isfinite(w.GetX()) && std::isfinite(w.GetY()) && std::isfinite(w.GetZ());
}

// Seconds since the start of the hour, so the value starts over every hour. In DIS a count of 2^30
// is half of it, 1800 seconds.
double pastTheHour(const TimeStamp& t) { return static_cast<double>(t.GetTime()) * UTILS::DIS_TIME_UNIT_SECONDS; }

// Common to fires and detonations: ids packed with the header's exercise, label,
// time and location.
void warfare(const PDU::Warfare_Header& pdu, EngagementMessage& record, const char* prefix,
             const WorldCoordinates& location)
{
  // DIS entity identifiers carry no exercise, so the header's is packed into each id; the entity
  // engine's ids are made the same way and can be matched.
  const std::uint8_t exercise = pdu.GetExerciseID();
  record.eventId = packed(exercise, pdu.GetEventID());
  record.firingEntityId = packed(exercise, pdu.GetFiringEntityID());
  record.targetEntityId = packed(exercise, pdu.GetTargetEntityID());
  record.munitionId = packed(exercise, pdu.GetMunitionID());
  // An event id has its event number where an entity id has the entity: event 12 of a fire gives
  // "Fire:12".
  record.label = prefix + std::to_string(pdu.GetEventID().GetEntityID());
  record.platformPoint.time = pastTheHour(pdu.GetTimeStamp());
  record.absoluteTime = pdu.GetTimeStamp().GetTimeStampType() == 1;
  // With a NaN or infinite coordinate the message is marked invalid and gets no position, but its
  // ids, label and time are set and it is still handed on.
  if (finite(location))
  {
    record.valid = true;
    record.platformPoint.position = PIData::PIPoint{location.GetX(), location.GetY(), location.GetZ()};
    record.platformPoint.frame.coordSystem = 4;  // ECEF
  }
  else
    record.valid = false;
}

// The descriptor when it is of the class D; null otherwise.
template <class D>
const D* descriptorAs(const KDIS::UTILS::KRef_Ptr<Descriptor>& d)
{
  // dynamic_cast of a null pointer is null, so a PDU without a descriptor is handled like one of
  // another class.
  return dynamic_cast<const D*>(d.GetPtr());
}

// The munition's type (and warhead, for a munition) from the descriptor the
// status field names: 0 munition, 1 expendable, 2 explosion.
void munition(const KDIS::UTILS::KRef_Ptr<Descriptor>& d, unsigned kind, EngagementMessage& record)
{
  const Descriptor* found = nullptr;
  switch (kind)
  {
  case 0:
    if (const auto* m = descriptorAs<MunitionDescriptor>(d))
    {
      record.warhead = m->GetWarhead();
      record.categoryData.push_back(category("Warhead", UTILS::getDetonationWarheadStringDIS(m->GetWarhead())));
      found = m;
    }
    break;
  case 1: found = descriptorAs<ExpendableDescriptor>(d); break;
  case 2: found = descriptorAs<ExplosionDescriptor>(d); break;
  default: break;
  }
  // A descriptor that doesn't fit the status field, such as a munition one under status 1, leaves
  // munitionType as it was.
  if (found != nullptr)
    record.munitionType = KDIS_EntityTypeRecord_Adapter(found->GetType());
}
}

bool KDISExerciseIDFilter::ApplyFilterBeforeDecodingPDUBody(const KDIS::PDU::Header7* header)
{
  // An exerciseId of 0 lets every exercise through.
  return exerciseId == 0 || header->GetExerciseID() == exerciseId;
}

bool KDISPduTypeFilter::ApplyFilterBeforeDecodingPDUBody(const KDIS::PDU::Header7* header)
{
  // An empty set lets nothing through, which is the state onDisconnect leaves.
  return types.count(static_cast<ENUMS::PDUType>(header->GetPDUType())) != 0;
}

bool KDISEntityStatePduProcessor::process(const PDU::Entity_State_PDU& pdu)
{
  // A record the collector had spare, filled again: no allocation once the stream
  // is steady.
  IncomingESPDU* record = processor->take();
  // A borrowed record leaves by exactly one way: back to the collector on refusal or exception, or
  // on to it when filled.
  int refused = 1;
  try
  {
    refused = convert_(pdu, *record);
  }
  catch (...)
  {
    processor->giveBack(record);
    // Passed on after the record is back, so the caller still learns of the error.
    throw;
  }
  if (refused != 0)
  {
    processor->giveBack(record);
    return false;
  }
  // The record is the collector's from here on and must not be touched again.
  processor->process(record);
  return true;
}

int KDISEntityStatePduProcessor::convert_(const PDU::Entity_State_PDU& pdu, IncomingESPDU& record) const
{
  // The record may hold an earlier PDU's fields: every one is written, the texts
  // into the storage they already have.
  const WorldCoordinates& location = pdu.GetEntityLocation();
  // Reset before the location test, so no position or time of an earlier PDU survives, even in a
  // refused record.
  record.platformPoint = PIData::PIPlatformPoint();
  if (!finite(location))
  {
    record.valid = false;
    // The remaining fields may still be an earlier PDU's; the non-zero answer makes the caller
    // give the record back unused.
    return 1;
  }
  record.valid = true;
  const std::uint8_t exercise = pdu.GetExerciseID();
  const EntityIdentifier& id = pdu.GetEntityIdentifier();
  record.uniqueId = packed(exercise, id);
  record.entityType = KDIS_EntityTypeRecord_Adapter(pdu.GetEntityType());
  record.forceId = pdu.GetForceID();
  record.appearance = pdu.GetEntityAppearance().GetData();
  // EntityStateEngine takes 1 as static and then adds no further points.
  record.deadReckoningAlgorithm = pdu.GetDeadReckoningParameter().GetDeadReckoningAlgorithm();
  record.absoluteTime = pdu.GetTimeStamp().GetTimeStampType() == 1;

  // The views below point into these buffers, which have to live until the callsign is built.
  char digits[4][12];  // the numbers of the ids, as text
  std::string_view site = decimal(id.GetSiteID(), digits[0]);
  std::string_view application = decimal(id.GetApplicationID(), digits[1]);
  std::string_view entity = decimal(id.GetEntityID(), digits[2]);
  std::string_view exerciseText = decimal(exercise, digits[3]);
  std::vector<PIData::PICategoryDataPoint>& c = record.categoryData;
  // On a reused record this keeps the six elements and the storage of their texts; clearing first
  // would destroy both.
  c.resize(kEntityStateCategories);
  setCategory(c[0], "Site ID", site);
  setCategory(c[1], "Application ID", application);
  setCategory(c[2], "Entity ID", entity);
  setCategory(c[3], "Exercise ID", exerciseText);
  setCategory(c[4], "Force", UTILS::getForceStringDIS(pdu.GetForceID()));
  setCategory(c[5], "TimeStamp Type", record.absoluteTime ? "Absolute" : "Relative");

  record.callsign = pdu.GetEntityMarking().GetEntityMarkingString();
  // Needs entityType, set above. With exercise 1, application 3, entity 45 and site 12 the name
  // ends in "_1_3_45_12"; as all four ids are in it, two unmarked entities don't share a name.
  if (record.callsign.empty())
  {
    // <domain>_<exercise>_<application>_<entity>_<site>
    record.callsign = record.entityType.getDomainString();
    for (std::string_view part : {exerciseText, application, entity, site})
    {
      record.callsign += '_';
      record.callsign.append(part.data(), part.size());
    }
  }
  record.platformPoint.time = pastTheHour(pdu.GetTimeStamp());
  record.platformPoint.frame.coordSystem = 4;  // ECEF
  record.platformPoint.position = PIData::PIPoint{location.GetX(), location.GetY(), location.GetZ()};
  record.platformPoint.extraPoint = PIData::PI_INVALID_POINT;
  const Vector& v = pdu.GetEntityLinearVelocity();
  // One bad component makes the whole velocity invalid but not the record: only the location
  // decides whether a record is refused. The orientation below follows the same rule.
  record.platformPoint.velocity = std::isfinite(v.GetX()) && std::isfinite(v.GetY()) && std::isfinite(v.GetZ())
                                      ? PIData::PIPoint{v.GetX(), v.GetY(), v.GetZ()}
                                      : PIData::PI_INVALID_POINT;
  const EulerAngles& o = pdu.GetEntityOrientation();
  const float psi = o.GetPsiInRadians(), theta = o.GetThetaInRadians(), phi = o.GetPhiInRadians();
  record.platformPoint.orientation = std::isfinite(psi) && std::isfinite(theta) && std::isfinite(phi)
                                         ? PIData::PIPoint{psi, theta, phi}
                                         : PIData::PI_INVALID_POINT;
  return 0;
}

void KDISElectronicEmissionsPduProcessor::process(const PDU::Electromagnetic_Emission_PDU& pdu)
{
  // The unique_ptr frees the record if the conversion throws; release passes it on only once it is
  // filled.
  auto record = std::make_unique<IncomingEEPDU>();
  convert_(pdu, *record);
  processor->process(record.release());
}

void KDISElectronicEmissionsPduProcessor::convert_(const PDU::Electromagnetic_Emission_PDU& pdu,
                                                   IncomingEEPDU& record) const
{
  const std::uint8_t version = pdu.GetProtocolVersion();
  const EntityIdentifier& event = pdu.GetEventID();
  const EntityIdentifier& emitter = pdu.GetEmittingEntityID();
  record.eventSite = event.GetSiteID();
  record.eventApplication = event.GetApplicationID();
  record.eventNumber = event.GetEntityID();
  record.exerciseId = pdu.GetExerciseID();
  record.emitterSite = emitter.GetSiteID();
  record.emitterApplication = emitter.GetApplicationID();
  record.emitterEntity = emitter.GetEntityID();
  // Packed as for entity states, so the emitter's platform can be found by this id.
  record.emittingEntityId =
      uniqueID(record.exerciseId, record.emitterApplication, record.emitterEntity, record.emitterSite);
  record.stateUpdateIndicator = pdu.GetStateUpdateIndicator();
  const double time = pastTheHour(pdu.GetTimeStamp());
  record.absoluteTime = pdu.GetTimeStamp().GetTimeStampType() == 1;

  // Flattens the systems and their beams into one list. Each beam repeats its system's number,
  // function and offset, and a system without beams leaves no trace.
  for (const EmissionSystem& system : pdu.GetEmissionSystems())
  {
    const std::uint8_t emitterId = system.GetEmitterSystem().GetEmitterIDNumber();
    const std::uint8_t function = system.GetEmitterSystem().GetFunction();
    const Vector& at = system.GetLocation();
    for (const EmitterBeam& b : system.GetEmitterBeams())
    {
      EEBeamData beam;
      beam.emittingEntityId = record.emittingEntityId;
      beam.emitterIdNumber = emitterId;
      beam.emitterFunction = function;
      beam.beamIdNumber = b.GetEmitterBeamIDNumber();
      // A system at 0 on any axis has no offset of its own (a NaN is not 0).
      if (at.GetX() != 0.0f && at.GetY() != 0.0f && at.GetZ() != 0.0f)
        beam.location = PIData::PIPoint{at.GetX(), at.GetY(), at.GetZ()};
      // Target identifiers have no exercise of their own; the emitter's is used.
      for (const TrackJamTargetIdentifier& target : b.GetTrackedJammedTargets())
        beam.targets.insert(uniqueID(record.exerciseId, target.GetApplicationID(), target.GetEntityID(),
                                     target.GetSiteID()));
      const FundamentalParameterData& p = b.GetFundamentalParameterData();
      // The sweep is a half-angle on either side of the centre, so 0.1 rad gives a width of 0.2.
      beam.azimuthWidth = 2.0f * p.GetBeamAzimuthSweep();
      beam.elevationWidth = 2.0f * p.GetBeamElevationSweep();
      beam.azimuthCenter = p.GetBeamAzimuthCenter();
      beam.elevationCenter = p.GetBeamElevationCenter();
      // Needs the width and centre set above, not the raw sweep.
      beam.azimuthScanAngle = UTILS::getScanAngle(beam.azimuthWidth, beam.azimuthCenter, p.GetBeamSweepSync());
      beam.elevationScanAngle =
          UTILS::getScanAngle(beam.elevationWidth, beam.elevationCenter, p.GetBeamSweepSync());
      beam.range = kDefaultBeamRange;
      beam.time = time;
      beam.frequency = p.GetFrequency();
      beam.frequencyRange = p.GetFrequencyRange();
      beam.effectiveRadiatedPower = p.GetEffectiveRadiatedPower();
      beam.pulseRepetitionFrequency = p.GetPulseRepetitionFrequency();
      beam.pulseWidth = p.GetPulseWidth();
      // The echo must return between the end of one pulse and the start of the next; 0.5 is for
      // the way out and back, and 1e-6 turns microseconds into seconds. At 1000 Hz and 1
      // microsecond that is 0.5 * c * 0.000999, about 149,701 m. The test also prevents a division
      // by zero.
      if (beam.pulseRepetitionFrequency > 0)
        beam.range = 0.5 * (kSpeedOfLightInAir * (1.0 / beam.pulseRepetitionFrequency - 1e-6 * beam.pulseWidth));
      // Emitter 2 with beam 3 gives 0x0203 in the top 16 bits, above the entity's ids. The
      // exercise is passed as 0, so the number does not tell exercises apart.
      beam.beamId = (((std::uint64_t(emitterId) << 8) | beam.beamIdNumber) << 48) |
                    uniqueID(0, record.emitterApplication, record.emitterEntity, record.emitterSite);
      // Only DIS 7 says whether a beam is off.
      if (version == 7)
        beam.active = b.GetBeamState() == 0;
      record.beams.push_back(std::move(beam));
    }
  }
}

void KDISFirePduProcessor::process(const PDU::Fire_PDU& pdu)
{
  auto record = std::make_unique<EngagementMessage>(ENGAGEMENT_FIRE);
  convert_(pdu, *record);
  processor->process(record.release());
}

void KDISFirePduProcessor::convert_(const PDU::Fire_PDU& pdu, EngagementMessage& record) const
{
  record.categoryData.push_back(category("Message", "Fire"));
  munition(pdu.GetDescriptor(), pdu.GetPDUStatusFireType(), record);
  record.range = pdu.GetRange();
  // Sets the ids, time and position, and also decides whether the record is valid.
  warfare(pdu, record, "Fire:", pdu.GetLocation());
}

void KDISDetonationPduProcessor::process(const PDU::Detonation_PDU& pdu)
{
  auto record = std::make_unique<EngagementMessage>(ENGAGEMENT_DETONATION);
  convert_(pdu, *record);
  processor->process(record.release());
}

void KDISDetonationPduProcessor::convert_(const PDU::Detonation_PDU& pdu, EngagementMessage& record) const
{
  record.detonationResult = pdu.GetDetonationResult();
  // Must come before the Kind, Domain and Country texts, which are read from the munitionType it
  // sets.
  munition(pdu.GetDescriptor(), pdu.GetPDUStatusDetonationType(), record);
  record.categoryData.push_back(category("Exercise ID", std::to_string(pdu.GetExerciseID())));
  record.categoryData.push_back(category("Kind", record.munitionType.getKindString()));
  record.categoryData.push_back(category("Domain", record.munitionType.getDomainString()));
  record.categoryData.push_back(category("Country", record.munitionType.getCountryString()));
  record.categoryData.push_back(category("Result", UTILS::getDetonationResultStringDIS(record.detonationResult)));
  // Must come before warfare, which writes time and position into this point; the other way round
  // they would be wiped.
  record.platformPoint = PIData::PIPlatformPoint();
  warfare(pdu, record, "Det:", pdu.GetLocationInWorldCoords());
}

KDISParser::KDISParser()
{
  // The factory gets the addresses of two members, so the destructor has to take them out again
  // before they go.
  factory.AddFilter(&exerciseFilter);
  factory.AddFilter(&pduTypeFilter);
}

KDISParser::~KDISParser()
{
  onDisconnect();
  factory.RemoveFilter(&pduTypeFilter);
  factory.RemoveFilter(&exerciseFilter);
}

bool KDISParser::isSupportedPDU(unsigned int pduType)
{
  // The same four types as in onConnect and in the switch of process; a new type has to be added
  // in all three.
  return pduType == ENUMS::Entity_State_PDU_Type || pduType == ENUMS::Fire_PDU_Type ||
         pduType == ENUMS::Detonation_PDU_Type || pduType == ENUMS::Electromagnetic_Emission_PDU_Type;
}

void KDISParser::onConnect(int, std::shared_ptr<EntityStatePduProcessor> entityStates,
                           std::shared_ptr<ElectronicEmissionsPduProcessor> emissions,
                           std::shared_ptr<FirePduProcessor> fires, std::shared_ptr<DetonationPduProcessor> detonations)
{
  // Each converter exists before its type is let through. Calling this again replaces the
  // converters.
  entityStateProcessor = std::make_unique<KDISEntityStatePduProcessor>(entityStates);
  pduTypeFilter.addType(ENUMS::Entity_State_PDU_Type);
  emissionProcessor = std::make_unique<KDISElectronicEmissionsPduProcessor>(emissions);
  pduTypeFilter.addType(ENUMS::Electromagnetic_Emission_PDU_Type);
  fireProcessor = std::make_unique<KDISFirePduProcessor>(fires);
  pduTypeFilter.addType(ENUMS::Fire_PDU_Type);
  detonationProcessor = std::make_unique<KDISDetonationPduProcessor>(detonations);
  pduTypeFilter.addType(ENUMS::Detonation_PDU_Type);
}

void KDISParser::process(const char* buffer, unsigned int length)
{
  // A PDU length is 16 bits: a longer datagram is refused, never read as a
  // shorter one.
  if (length > KDIS::KDataStream::kMaxLength)
  {
    // Counted apart, because the factory never sees such a datagram.
    ++overLength_;
    return;
  }
  KDIS::KDataStream stream(buffer, length);
  std::unique_ptr<PDU::Header> pdu = factory.Decode(stream);
  // Null covers a PDU that was filtered out or could not be decoded; neither counts as dispatched.
  if (!pdu)
    return;
  bool handed = false;
  switch (pdu->GetPDUType())
  {
  case ENUMS::Entity_State_PDU_Type:
    // The type number alone is not relied on: the object must really be of that class, and a
    // converter must exist. An entity state with an unusable location answers false and is not
    // counted.
    if (const auto* es = dynamic_cast<const PDU::Entity_State_PDU*>(pdu.get()); es && entityStateProcessor)
      handed = entityStateProcessor->process(*es);
    break;
  case ENUMS::Fire_PDU_Type:
    if (const auto* fire = dynamic_cast<const PDU::Fire_PDU*>(pdu.get()); fire && fireProcessor)
    {
      // These converters have no refusal, so a fire with an invalid location still counts as
      // handed on.
      fireProcessor->process(*fire);
      handed = true;
    }
    break;
  case ENUMS::Detonation_PDU_Type:
    if (const auto* det = dynamic_cast<const PDU::Detonation_PDU*>(pdu.get()); det && detonationProcessor)
    {
      detonationProcessor->process(*det);
      handed = true;
    }
    break;
  case ENUMS::Electromagnetic_Emission_PDU_Type:
    if (const auto* ee = dynamic_cast<const PDU::Electromagnetic_Emission_PDU*>(pdu.get()); ee && emissionProcessor)
    {
      emissionProcessor->process(*ee);
      handed = true;
    }
    break;
  default: break;
  }
  if (handed)
    ++dispatched_;
  // The factory may use the object again, so a record must not keep references into it; the
  // converters copy what they need. If one throws, the unique_ptr deletes the PDU instead.
  factory.Recycle(std::move(pdu));
}

// The filter reads its id for each header, so a change applies from the next datagram.
void KDISParser::setExerciseIdFilter(int exerciseId) { exerciseFilter.setId(static_cast<unsigned int>(exerciseId)); }

void KDISParser::onDisconnect()
{
  // The counters are left alone here and go on over a later onConnect.
  pduTypeFilter.clear();
  entityStateProcessor.reset();
  emissionProcessor.reset();
  fireProcessor.reset();
  detonationProcessor.reset();
}

DISLibraryCounts KDISParser::counts() const
{
  DISLibraryCounts c;
  c.dispatched = dispatched_;
  // The factory counts what it drops itself; dispatched and over-length datagrams are counted by
  // this class.
  c.filtered = factory.GetCounts().filtered;
  c.unknownVersion = factory.GetCounts().unknownVersion;
  c.overLength = overLength_;
  return c;
}
}
