/*
 * Turns fire and detonation records into host texts, lines and short-lived platforms, and later
 * retires those platforms. process gives each valid record a scenario time, hands it to
 * processEngagementMessage_ and, after the whole batch, passes on the overlay messages queued on
 * the way. Two maps carry a detonation from there: expireTimes_ says when its platform is to be
 * marked expired, and detonations_ ties the event to its platform until removal. removeZombies has
 * to be called regularly to work through both. Host texts go out through the shared
 * entityStrings_, whose entries are dropped when a platform goes or the host flushes it.
 */
#include "plugins/kestrix/EngagementMessageEngine.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

#include "framework/common/PICommonNotify.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "pluginutils/EntityStringsManager.h"
#include "pluginutils/OverlayMessages.h"
#include "utils/CategoryTexts.h"

namespace DISPlugin
{
namespace
{
// The removal sweep runs at most this often (scenario seconds), or at the platform
// time-out when that is shorter; the expiry sweep once a second.
constexpr double kRemovalPeriod = 60.0;
constexpr double kExpiryPeriod = 1.0;

// Stream default formatting, six significant digits: 1234.5 gives "1234.5", 1234567 gives
// "1.23457e+06".
std::string defaultFormat(double value)
{
  std::ostringstream text;
  text << value;
  return text.str();
}
}

// Only a pointer and references are kept, so all three arguments must outlive the engine, and
// entities must not be null once records are handled.
EngagementMessageEngine::EngagementMessageEngine(ScenarioServices& scenario, EntityServices* entities,
                                                 const DISPrefs& prefs)
    : scenarioServices_(scenario), entityServices_(entities),
      entityStrings_(new PUEntityStrings::EntityStringsManager),
      overlayMessages_(new PUOverlayMessages::OverlayMessageManager), prefs_(prefs)
{
}

EngagementMessageEngine::~EngagementMessageEngine() { disconnect(); }

// Resets only the counter and sweep times; the maps are emptied by disconnect.
void EngagementMessageEngine::connect()
{
  totalMessages_ = 0;
  nextRemovalCheck_ = 0.0;
  nextExpireCheck_ = 0.0;
}

void EngagementMessageEngine::disconnect()
{
  entityStrings_->clearAll();
  expireTimes_.clear();
  detonations_.clear();
  lineCounts_.clear();
  overlayMessages_->clearMessages();
}

// The detonation and expiry maps are left alone: a flush does not remove the platforms, which
// still have to expire and be removed.
void EngagementMessageEngine::processFlush(unsigned long id)
{
  if (id == 0)
    entityStrings_->clearAll();
  else
    entityStrings_->removeEntity(id);
}

void EngagementMessageEngine::entityRemoved(unsigned long pluginId)
{
  if (pluginId == 0)
    return;
  entityStrings_->removeEntity(pluginId);
  expireTimes_.erase(pluginId);
  // The map is keyed by event, not by platform, so the id has to be searched for; erase returns
  // the next entry, which keeps the loop valid.
  for (auto it = detonations_.begin(); it != detonations_.end();)
    it = it->second.pluginId == pluginId ? detonations_.erase(it) : std::next(it);
}

int EngagementMessageEngine::process(std::vector<EngagementMessage*>& records)
{
  try
  {
    for (const EngagementMessage* record : records)
    {
      if (record == nullptr || !record->valid)
        continue;
      // The record's own time is turned into scenario time here, once, and that value is used for
      // everything derived from the record's position and expiry.
      const double time =
          scenarioServices_.getPduTime(record->platformPoint.time, record->eventId, record->absoluteTime);
      processEngagementMessage_(*record, time);
    }
    overlayMessages_->transferMessages();
  }
  catch (...)
  {
    const std::string dashes(29, '-');
    std::cerr << dashes << "\nEXC caught in processMessages\n" << dashes << "\n";
    return 1;
  }
  // Deleting waits until the whole batch is through, so after an exception the caller still holds
  // every record intact.
  for (EngagementMessage* record : records)
    delete record;
  records.clear();
  return 0;
}

void EngagementMessageEngine::processEngagementMessage_(const EngagementMessage& record, double time)
{
  // A copy, because the record is const and its point must carry the scenario time.
  PIData::PIPlatformPoint point = record.platformPoint;
  point.time = time;
  PUEntityStrings::EntityStringsManager& strings = *entityStrings_;
  switch (record.type)
  {
    case ENGAGEMENT_FIRE:
    {
      ++totalMessages_;
      const unsigned long target = entityServices_->getPluginID(record.targetEntityId);
      const unsigned long shooter = entityServices_->getPluginID(record.firingEntityId);
      if (target != 0)
      {
        strings.sendGD(target, time, -1.0, "Shooter", entityServices_->getCallsign(record.firingEntityId));
        for (const PIData::PICategoryDataPoint& category : record.categoryData)
          strings.sendCD(target, category.time, category.category, category.value);
      }
      if (shooter != 0)
      {
        strings.sendGD(shooter, time, -1.0, "Target", entityServices_->getCallsign(record.targetEntityId));
        genWeaponStatusGenDataOverlay_(record, time);
        // The line needs both ends: it is drawn on the shooter's platform and names the target's.
        if (target != 0)
          generateAnimatedLine_(record.firingEntityId, shooter, target, time);
      }
      break;
    }
    case ENGAGEMENT_DETONATION:
    {
      ++totalMessages_;
      // Event id plus message type identifies a detonation, so another record with the same event
      // moves the existing platform rather than creating a second one.
      const DisIdAndMessageType key{record.eventId, ENGAGEMENT_DETONATION};
      unsigned long platform = 0;
      const auto found = detonations_.find(key);
      if (found != detonations_.end())
      {
        platform = found->second.pluginId;
        // Leaving here keeps the earlier expiry times, so the platform still runs out on its old
        // schedule.
        if (PIData::addDataPoint(platform, &point) != 0)
          return;
        for (const PIData::PICategoryDataPoint& category : record.categoryData)
          strings.sendCD(platform, time, category.category, category.value);
      }
      else
      {
        PIData::PIPlatformHeader header;
        header.name = record.label;
        header.iconName = prefs_.defaultDetonationModel;
        header.originalId = record.eventId;
        // Without a platform nothing is entered in either map, and a later record of the same
        // event tries again.
        platform = PIData::createPlatform(&header, &point);
        if (platform == 0)
          return;
        strings.sendCD(platform, -1.0, UTILS::DATA_FORMAT_CATEGORY_NAME, UTILS::DATA_FORMAT_DIS_CATEGORY_VALUE);
        strings.sendCD(platform, -1.0, "Message", "Detonation");
        for (const PIData::PICategoryDataPoint& category : record.categoryData)
          strings.sendCD(platform, -1.0, category.category, category.value);
        PIData::setHistoryLengthPoints(platform, historyLength(prefs_.platformDataLimit));
      }
      // The marker stays where it is until the weapon's persistence has passed.
      const double persistence = static_cast<double>(prefs_.weaponPersistence);
      PIData::PIPlatformPoint last = point;
      last.time = time + persistence;
      PIData::addDataPoint(platform, &last);
      // Sent for repeats too, so a platform already marked expired by the sweep counts as updated
      // again.
      strings.sendCD(platform, time, UTILS::EVENT_TYPE_CATEGORY_NAME, UTILS::EVENT_TYPE_UPDATE_VALUE);
      // Both maps get the same time. At time 100 with a persistence of 10 and a platform time-out
      // of 300, the platform is marked expired from 110 and removed from 410; a repeated record
      // pushes both back.
      expireTimes_[platform] = time + persistence;
      detonations_[key] = PluginIdAndExpireTime{platform, time + persistence};
      // Each name goes out when its entity is known.
      if (entityServices_->getPluginID(record.firingEntityId) != 0)
        strings.sendGD(platform, time, -1.0, "Shooter", entityServices_->getCallsign(record.firingEntityId));
      if (entityServices_->getPluginID(record.targetEntityId) != 0)
        strings.sendGD(platform, time, -1.0, "Target", entityServices_->getCallsign(record.targetEntityId));
      strings.sendGD(platform, time, -1.0, "DIS ET", record.munitionType.getETString());
      genWeaponStatusGenDataOverlay_(record, time);
      break;
    }
    default:
      break;
  }
}

void EngagementMessageEngine::generateAnimatedLine_(unsigned long firingDisId, unsigned long shooter,
                                                    unsigned long target, double time)
{
  // An entity firing at itself gets no line and uses up no line number.
  if (shooter == target)
    return;
  // Numbered from 1 for each shooter, so every shot has its own tag and a new line does not take
  // the place of one still showing.
  const std::uint32_t line = ++lineCounts_[shooter];
  const std::string force = UTILS::getForceStringDIS(entityServices_->getForceID(firingDisId) & 0xFFu);
  std::string color = "0xFFFFFFFF";
  if (force == UTILS::AFFINITY_FRIENDLY_VALUE)
    color = "0xFFFF0000";
  else if (force == UTILS::AFFINITY_OPPOSING_VALUE)
    color = "0xFF0000FF";
  const std::string data = "entityid=" + std::to_string(target) + ",stipple=0xFF00:0x00FF,color=0x00FFFFFF:" +
                           color + ",width=" + std::to_string(prefs_.animatedLineWidth) +
                           ",shiftsPerSecond=" + std::to_string(prefs_.animatedLineSpeed);
  entityStrings_->sendGD(shooter, time, static_cast<double>(prefs_.weaponPersistence),
                         "KORVID_AnimatedLine " + std::to_string(line), data);
}

// Words the event once and uses that text for both the shooter's data and the overlay. Both
// callsigns must be known, otherwise nothing is written; without a shooter platform only the
// overlay part remains.
void EngagementMessageEngine::genWeaponStatusGenDataOverlay_(const EngagementMessage& record, double time)
{
  const std::string shooterName = entityServices_->getCallsign(record.firingEntityId);
  const std::string targetName = entityServices_->getCallsign(record.targetEntityId);
  if (shooterName.empty() || targetName.empty())
    return;
  const unsigned long shooter = entityServices_->getPluginID(record.firingEntityId);
  PUEntityStrings::EntityStringsManager& strings = *entityStrings_;
  if (record.type == ENGAGEMENT_FIRE)
  {
    const std::string text = shooterName + " shot " + record.label + " @ " + targetName;
    if (shooter != 0)
    {
      strings.sendGD(shooter, time, -1.0, "Fire", text);
      // A negative range is left out; 0 is written.
      if (record.range >= 0.0f)
        strings.sendGD(shooter, time, -1.0, "Target Range", defaultFormat(static_cast<double>(record.range)));
      strings.sendGD(shooter, time, -1.0, "Weapon", record.label);
      strings.sendGD(shooter, time, -1.0, "Warhead",
                     UTILS::getDetonationWarheadStringDIS(static_cast<std::uint32_t>(record.warhead)));
    }
    if (prefs_.messageOverlay)
      overlayMessages_->addMessage("Fire", "HIE", text, time);
  }
  else if (record.type == ENGAGEMENT_DETONATION)
  {
    const std::string text = record.label + " from " + shooterName + "; " +
                             UTILS::getDetonationResultStringDIS(record.detonationResult) + " to " + targetName;
    if (shooter != 0)
      strings.sendGD(shooter, time, -1.0, "Detonation", text);
    if (prefs_.messageOverlay)
      overlayMessages_->addMessage("Det", "HIE", text, time);
  }
}

// Removal goes first and clears the expiry entries of what it removes, so the expiry pass does not
// send texts to a platform that has just gone.
void EngagementMessageEngine::removeZombies(double now)
{
  processDetonationRemoval_(now);
  processDetonationExpiration_(now);
}

void EngagementMessageEngine::processDetonationRemoval_(double now)
{
  if (nextRemovalCheck_ >= now)
    return;
  std::size_t removed = 0;
  if (!detonations_.empty())
  {
    // Platforms are collected before any host call, and their entries are already erased by then,
    // so an entityRemoved arriving during the removal cannot disturb the loop. The set also keeps
    // an id from being removed twice.
    std::set<std::uint64_t> platforms;
    for (auto it = detonations_.begin(); it != detonations_.end();)
    {
      if (now >= it->second.expireTime + prefs_.platformTimeout)
      {
        platforms.insert(it->second.pluginId);
        it = detonations_.erase(it);
      }
      else
        ++it;
    }
    for (const std::uint64_t platform : platforms)
    {
      PIData::removePlatformBeamOrGate(platform, false);
      entityStrings_->removeEntity(platform);
      expireTimes_.erase(platform);
    }
    removed = platforms.size();
  }
  if (removed != 0 && prefs_.debugOutput)
    PICommon::Notify(PICommon::NOTIFY_NOTICE) << "Removed " << removed << " detonations\n";
  // Set even when nothing was removed; a time-out shorter than 60 s shortens the wait to match.
  nextRemovalCheck_ = now + std::min(prefs_.platformTimeout, kRemovalPeriod);
}

void EngagementMessageEngine::processDetonationExpiration_(double now)
{
  if (nextExpireCheck_ > now)
    return;
  for (auto it = expireTimes_.begin(); it != expireTimes_.end();)
  {
    if (it->second <= now)
    {
      entityStrings_->sendCD(it->first, now, UTILS::EVENT_TYPE_CATEGORY_NAME, UTILS::EVENT_TYPE_EXPIRE_VALUE);
      // Dropping the entry makes the mark go out once; the detonations_ entry stays for the later
      // removal.
      it = expireTimes_.erase(it);
    }
    else
      ++it;
  }
  nextExpireCheck_ = now + kExpiryPeriod;
}
}
