/*
 * Turns Electromagnetic Emission records into host beams with a bearing line, antenna values and
 * descriptive texts. process walks the records, processIncomingEEPDU_ finds the emitting platform
 * and decides beam by beam whether there is anything to do, and
 * processElectronicEmissionHeaderData_ creates or updates the host beam. emissionMap_ links the
 * DIS beam id to the host's beam id and the last update time, and so decides between creating and
 * updating. A beam enters the map only once the host has created it.
 */
#include "plugins/kestrix/ElectronicEmissionEngine.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>

#include "core/NumberText.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidAntennas.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "pluginutils/EntityStringsManager.h"
#include "utils/CategoryTexts.h"
#include "utils/StringConvert.h"

namespace DISPlugin
{
namespace
{
// The tag is shared by the request that draws the line and the one that clears it; the two must
// stay equal for the clearing to name the same line.
const char* const kBearingLineTag = "KORVID_BearingLine 1";
constexpr double kDegreesPerRadian = 57.29577951308232;

// An orientation angle the host could not give adds nothing to a beam's direction.
double knownAngle(double angle)
{
  return std::isfinite(angle) && angle != PIData::PI_INVALID_DOUBLE ? angle : 0.0;
}

// The emitter colour (0xRRGGBBAA) with full alpha, in ABGR order: "0xffBBGGRR".
std::string bearingColor(std::uint32_t rgba)
{
  const std::uint32_t red = rgba >> 24, green = (rgba >> 16) & 0xFFu, blue = (rgba >> 8) & 0xFFu;
  char text[16];
  // For example 0xFF8000FF (red FF, green 80, blue 00) becomes "0xff0080ff". The text takes ten
  // characters and the terminating null, which fit in the buffer.
  std::snprintf(text, sizeof text, "0x%08" PRIx32, 0xFF000000u | (blue << 16) | (green << 8) | red);
  return text;
}

// For a beam id, the "ex" part of the printed text holds the emitter and beam numbers, not an
// exercise.
void reportBeamException(const char* what, std::uint64_t beamId)
{
  std::cerr << "EXC caught " << what << "\n EXC Beam: " << uniqueIDToStr(beamId) << "\n";
}
}

// Default stream formatting gives six significant digits: 123456.789 becomes "123457", and 1234567
// becomes "1.23457e+06".
std::string bearingNumber(double value)
{
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string emitterNumber(double value)
{
  return UTILS::removeTrailingZeros(korvCore::realText(value, 'f', 6), false);
}

// The entity services pointer is used without a null check as soon as a record is processed, so it
// must be valid by then.
ElectronicEmissionEngine::ElectronicEmissionEngine(ScenarioServices& scenario, EntityServices* entities,
                                                   const DISPrefs& prefs)
    : scenarioServices_(scenario), entityServices_(entities),
      entityStrings_(new PUEntityStrings::EntityStringsManager), prefs_(prefs)
{
}

ElectronicEmissionEngine::~ElectronicEmissionEngine() { disconnect(); }

// Resets the counters and the next removal time only; the beams themselves are forgotten in
// disconnect.
void ElectronicEmissionEngine::connect()
{
  totalEmissions_ = 0;
  zombieEmissions_ = 0;
  nextRemoveTime_ = 0.0;
}

void ElectronicEmissionEngine::disconnect()
{
  entityStrings_->clearAll();
  emissionMap_.clear();
}

// Id 0 stands for all entities. Only the strings are dropped: emissionMap_ keeps its beams, so
// their next PDUs are still handled as updates.
void ElectronicEmissionEngine::processFlush(unsigned long id)
{
  if (id != 0)
    entityStrings_->removeEntity(id);
  else
    entityStrings_->clearAll();
}

// Takes the host's id of a beam, while the map is keyed by DIS beam id, hence the walk over all
// entries. Once its entry is gone, a beam heard again is created anew.
void ElectronicEmissionEngine::entityRemoved(unsigned long pluginId)
{
  if (pluginId == 0)
    return;
  entityStrings_->removeEntity(pluginId);
  for (auto it = emissionMap_.begin(); it != emissionMap_.end();)
    it = it->second.beamPluginId == pluginId ? emissionMap_.erase(it) : std::next(it);
}

// Returns 0 for a beam not in the map; callers take 0 as failure.
unsigned long ElectronicEmissionEngine::getBeamPluginID_(unsigned long beamId) const
{
  const auto it = emissionMap_.find(beamId);
  return it != emissionMap_.end() ? it->second.beamPluginId : 0;
}

// Consumes the records: after a normal pass they are deleted and the list is empty, and the result
// is the number of records that failed. If an exception reaches this level the result is 1 and the
// list is left as it was, still holding its records.
int ElectronicEmissionEngine::process(std::vector<IncomingEEPDU*>& records)
{
  int failures = 0;
  try
  {
    for (const IncomingEEPDU* record : records)
    {
      if (record != nullptr)
        failures += processIncomingEEPDU_(*record);
    }
  }
  catch (...)
  {
    const std::string bar(35, '!');
    std::cerr << bar << "\nEXC caught in ElectronicEmissionEngine::process()\n" << bar << "\n";
    return 1;
  }
  for (IncomingEEPDU* record : records)
    delete record;
  records.clear();
  return failures;
}

int ElectronicEmissionEngine::processIncomingEEPDU_(const IncomingEEPDU& record)
{
  const unsigned long hostId = entityServices_->getPluginID(record.emittingEntityId);
  // An emitter whose platform is not known to the host is skipped with a warning and not counted
  // as a failure.
  if (hostId == 0)
  {
    PICommon::notify("DIS: No platform for emitter with app= " + std::to_string(record.emitterApplication) +
                         " site= " + std::to_string(record.emitterSite) +
                         " entID= " + std::to_string(record.emitterEntity) + "\n",
                     PICommon::NOTIFY_WARN, "");
    return 0;
  }
  // Built once per record, since all its beams share the same emitter; they are sent again with
  // each update of an active beam.
  std::vector<PIData::PICategoryDataPoint> categories(4);
  const std::pair<const char*, unsigned> items[4] = {{"Site ID", record.emitterSite},
                                                     {"Application ID", record.emitterApplication},
                                                     {"Entity ID", record.emitterEntity},
                                                     {"Exercise ID", record.exerciseId}};
  for (std::size_t i = 0; i < 4; ++i)
  {
    categories[i].time = -1.0;
    categories[i].category = items[i].first;
    categories[i].value = std::to_string(items[i].second);
  }

  PIData::PIPlatformPoint platform;
  bool fetched = false;
  std::uint64_t current = 0;
  try
  {
    for (const EEBeamData& beam : record.beams)
    {
      current = beam.beamId;
      // Needed before the heartbeat test, which compares it with the stored update time. The
      // beam's id is passed, not the entity's, so the stamp is placed for this beam.
      const double time = scenarioServices_.getPduTime(beam.time, beam.beamId, record.absoluteTime);
      const auto known = emissionMap_.find(beam.beamId);
      const bool isNew = known == emissionMap_.end();
      // A heartbeat within the time-out of the last update changes nothing.
      if (!isNew && record.stateUpdateIndicator == 0 && time < known->second.lastUpdateTime + prefs_.emissionTimeout)
        continue;
      if (!fetched)
      {
        PIData::PICoordReferenceFrame lla;
        lla.coordSystem = PIData::PI_COORDSYS_LLA;
        // A non-zero result is a failure. The previous point is asked for only when the current
        // one can't be had, and if both fail the rest of the record's beams are dropped without
        // counting as a failure.
        if (PIData::getDataPoint(hostId, time, &platform, PIData::PI_RETRIEVE_CURRENT, lla) &&
            PIData::getDataPoint(hostId, time, &platform, PIData::PI_RETRIEVE_PREVIOUS_INCLUSIVE, lla))
        {
          PICommon::notify("DIS: failed to obtain beam host's datapoint\n", PICommon::NOTIFY_WARN, "");
          return 0;
        }
      }
      // The beam's true direction: its scan angles turned by the platform's heading
      // and pitch (yaw, pitch, roll against north-east-down).
      PIData::PIBeamPoint direction;
      // A scan angle of 0.2 on a heading of 1.5 gives 1.7 rad; the sum is not wrapped to a full
      // turn.
      direction.azimuth = beam.azimuthScanAngle + knownAngle(platform.orientation.x);
      direction.elevation = beam.elevationScanAngle + knownAngle(platform.orientation.y);
      direction.length = beam.range;
      direction.time = time;

      const unsigned long beamPluginId =
          processElectronicEmissionHeaderData_(hostId, beam, direction, categories, isNew);
      // A new beam that fails here gets no map entry, so its next PDU tries to create it again. A
      // known beam keeps its old update time.
      if (beamPluginId == 0)
        PICommon::notify("DIS: fail on processElectronicEmissionHeaderData_\n", PICommon::NOTIFY_ERROR, "");
      else
      {
        if (isNew)
        {
          ++totalEmissions_;
          EmissionInfo& info = emissionMap_[beam.beamId];
          info.beamPluginId = beamPluginId;
          info.lastUpdateTime = time;
          info.emittingEntityId = record.emittingEntityId;
          info.dataTableId = -1;
        }
        else
          emissionMap_[beam.beamId].lastUpdateTime = time;
        // Runs after the map entry is in place. A failure here only warns; the beam itself stays
        // updated.
        if (!beam.targets.empty() && processTrackJamTargets_(record.emittingEntityId, hostId, time, beam) != 0)
          PICommon::notify("DIS: failure processing TrackJamTargets\n", PICommon::NOTIFY_WARN, "");
      }
      // Later beams of the record use the state taken at the first handled beam's time.
      fetched = true;
    }
  }
  catch (...)
  {
    // An exception ends the whole record, so the beams after the current one are not handled.
    reportBeamException("creating beam", current);
    return 1;
  }
  return 0;
}

// Creates the host beam when isNew, otherwise adds a point to the known one, then sends its
// appearance and texts. Returns the host's beam id, or 0 on any failure, including an exception,
// which is reported and goes no further. The direction supplies the time, the length and the
// bearing line's true angles; the beam point takes its angles from the beam's own centre.
unsigned long ElectronicEmissionEngine::processElectronicEmissionHeaderData_(
    unsigned long hostId, const EEBeamData& beam, const PIData::PIBeamPoint& direction,
    const std::vector<PIData::PICategoryDataPoint>& categories, bool isNew)
{
  try
  {
    // The host beam points relative to the platform's body.
    PIData::PIBeamPoint point;
    point.azimuth = static_cast<double>(beam.azimuthCenter);
    point.elevation = static_cast<double>(beam.elevationCenter);
    point.length = direction.length;
    point.time = direction.time;

    PUEntityStrings::EntityStringsManager& strings = *entityStrings_;
    unsigned long beamPluginId = 0;
    // Time sent with the emitter function: -1.0 for a beam just created, the PDU's time for an
    // update.
    double functionTime = -1.0;
    if (isNew)
    {
      PIData::PIBeamHeader header;
      header.name = entityServices_->getCallsign(beam.emittingEntityId) + " emitter " +
                    std::to_string(beam.emitterIdNumber) + " " + std::to_string(beam.beamIdNumber);
      header.azimuthOffset = 0.0;
      header.elevationOffset = 0.0;
      header.horizontalBeamWidth = static_cast<double>(beam.azimuthWidth);
      header.verticalBeamWidth = static_cast<double>(beam.elevationWidth);
      header.targetPlatform = 0;
      header.type = 10;  // body axis
      header.missileOffset = false;
      header.originalId = beam.beamId;
      beamPluginId = PIData::createBeam(hostId, &header, &point, true);
      if (beamPluginId == 0)
        return 0;
      // A beam id carries the emitter number in the high byte and the beam number in the low byte
      // of what is the exercise part elsewhere: emitter 2, beam 5 reads as 2 * 256 + 5, shown as
      // "beam:517".
      unsigned short number = 0, application = 0, entity = 0, site = 0;
      breakUniqueID(beam.beamId, &number, &application, &entity, &site);
      strings.sendGD(beamPluginId, direction.time, -1.0, "IDs",
                     "beam:" + std::to_string(number) + " s:" + std::to_string(site) + " a:" +
                         std::to_string(application) + " e:" + std::to_string(entity));
      strings.sendCD(beamPluginId, -1.0, UTILS::DATA_FORMAT_CATEGORY_NAME, UTILS::DATA_FORMAT_DIS_CATEGORY_VALUE);
    }
    else
    {
      beamPluginId = getBeamPluginID_(beam.beamId);
      if (beamPluginId == 0)
        return 0;
      // Here, unlike with createBeam, zero means success.
      if (PIData::addDataPoint(beamPluginId, &point) != 0)
      {
        PICommon::notify("DIS: addDataPoint failed - hostPlugId= " + std::to_string(hostId) +
                             " beamPlugId= " + std::to_string(beamPluginId) + "\n",
                         PICommon::NOTIFY_ERROR, "");
        return 0;
      }
      functionTime = direction.time;
    }

    // An inactive beam gets an expire event and its bearing line cleared, then returns before
    // colour, antenna values and texts are sent. The non-zero result counts as success, so the
    // caller keeps the beam in the map and a later active PDU is an update.
    if (!beam.active)
    {
      strings.sendCD(beamPluginId, direction.time, UTILS::EVENT_TYPE_CATEGORY_NAME, UTILS::EVENT_TYPE_EXPIRE_VALUE);
      PIData::PIGenericDataPoint clear;
      clear.time = direction.time;
      clear.expireTime = -1.0;
      clear.tag = kBearingLineTag;
      clear.data = "ClearGenData";
      PIData::createGenericData(beamPluginId, &clear);
      return beamPluginId;
    }

    const PIData::PIPoint& location = beam.location;
    // No offset is set when all three coordinates are invalid, as they are when the record brought
    // no location.
    if (location.x != PIData::PI_INVALID_DOUBLE || location.y != PIData::PI_INVALID_DOUBLE ||
        location.z != PIData::PI_INVALID_DOUBLE)
      PIData::setObjectOffset(beamPluginId, location);
    const std::uint32_t color = UTILS::getEmitterColor(beam.emitterFunction);
    PIData::setColor(beamPluginId, color, direction.time);
    // The antenna call is given MHz: 9.4e9 Hz becomes 9400.
    PIKorvid::setAntennaFrequency(beamPluginId, static_cast<double>(beam.frequency) / 1000000.0);
    // From dBm to watts: 60 dBm gives 10^((60 - 30) * 0.1) = 1000 W.
    PIKorvid::setAntennaPower(beamPluginId,
                              std::pow(10.0, (static_cast<double>(beam.effectiveRadiatedPower) - 30.0) * 0.1));

    const std::string colorText = bearingColor(color);
    PIData::PIGenericDataPoint line;
    line.time = direction.time;
    // The same time-out as in the heartbeat test, so the first heartbeat let through after it
    // sends the line again.
    line.expireTime = prefs_.emissionTimeout;
    line.tag = kBearingLineTag;
    // The line's text takes its angles in degrees, so 0.5 rad is written as "28.6479".
    line.data = "stipple=0xF0F0:0x0F0F,color=" + colorText + ":" + colorText +
                ",width=" + std::to_string(prefs_.animatedLineWidth) + ",shiftsPerSecond=0.0,numSegments=1,rng=" +
                bearingNumber(direction.length) + ",az=" + bearingNumber(direction.azimuth * kDegreesPerRadian) +
                ",el=" + bearingNumber(direction.elevation * kDegreesPerRadian);
    PIData::createGenericData(beamPluginId, &line);

    strings.sendGD(beamPluginId, direction.time, -1.0, "Frequency Range (Hz)",
                   emitterNumber(static_cast<double>(beam.frequencyRange)));
    strings.sendGD(beamPluginId, direction.time, -1.0, "PRF (Hz)",
                   emitterNumber(static_cast<double>(beam.pulseRepetitionFrequency)));
    strings.sendGD(beamPluginId, direction.time, -1.0, "Pulse Width (us)",
                   emitterNumber(static_cast<double>(beam.pulseWidth)));
    strings.sendGD(beamPluginId, direction.time, -1.0, "Power (dBm)",
                   emitterNumber(static_cast<double>(beam.effectiveRadiatedPower)));
    strings.sendCD(beamPluginId, functionTime, "Emitter Function", UTILS::getEmitterFunction(beam.emitterFunction));
    for (const PIData::PICategoryDataPoint& category : categories)
      strings.sendCD(beamPluginId, category.time, category.category, category.value);
    // Marks the beam as updated, the counterpart of the expire event sent for an inactive beam.
    strings.sendCD(beamPluginId, direction.time, UTILS::EVENT_TYPE_CATEGORY_NAME, UTILS::EVENT_TYPE_UPDATE_VALUE);
    return beamPluginId;
  }
  catch (...)
  {
    // The exception stops here and 0 is returned, so the caller reports the beam and goes on with
    // the record's next one.
    reportBeamException("creating beam header", beam.beamId);
  }
  return 0;
}
}
