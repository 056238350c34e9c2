/*
 * Turns batches of entity state records into host platforms, data points and texts. A batch enters
 * through process or processFrom: the first record of an unknown id creates a platform, later ones
 * send changed texts and may add a point to points_, and those points go to the host together at
 * the end. entities_ is keyed by DIS unique id, byPluginId_ leads back from the host's id, and the
 * two have to change together. removeZombies works off silent entities over several calls, and a
 * record that arrives meanwhile cancels the removal.
 */
#include "plugins/kestrix/EntityStateEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/ScenarioServices.h"
#include "pluginutils/EntityStringsManager.h"
#include "utils/CategoryTexts.h"

namespace DISPlugin
{
namespace
{
// "EXC caught <what>\n EXC Plat: <id>\n" on standard error.
void reportException(const char* what, std::uint64_t uniqueId)
{
  std::cerr << "EXC caught " << what << "\n EXC Plat: " << uniqueIDToStr(uniqueId) << "\n";
}

// All seven fields count, because the "DIS ET" text prints all seven: a change in extra alone has
// to be sent.
bool sameType(const EntityTypeRecord& a, const EntityTypeRecord& b)
{
  return a.getKind() == b.getKind() && a.getDomain() == b.getDomain() && a.getCountry() == b.getCountry() &&
         a.getCategory() == b.getCategory() && a.getSubcategory() == b.getSubcategory() &&
         a.getSpecific() == b.getSpecific() && a.getExtra() == b.getExtra();
}

// Notes what the entity's category and generic data were made of.
void noteSent(EntityInfo& info, const IncomingESPDU& record)
{
  // These are the fields sendEntityData_ compares. A text made from a further record field needs
  // that field here and there, or its change would go unsent.
  info.dataTaken = true;
  info.takenType = record.entityType;
  info.takenForce = record.forceId;
  info.takenAbsolute = record.absoluteTime;
  info.takenAppearance = record.appearance;
}

// "ex:1 s:12 a:3 e:45".
std::string idsText(std::uint64_t uniqueId)
{
  // breakUniqueID answers in the order exercise, application, entity, site, while the text puts
  // the site before the application.
  unsigned short exercise = 0, application = 0, entity = 0, site = 0;
  breakUniqueID(uniqueId, &exercise, &application, &entity, &site);
  return "ex:" + std::to_string(exercise) + " s:" + std::to_string(site) + " a:" + std::to_string(application) +
         " e:" + std::to_string(entity);
}
}

int historyLength(double points)
{
  // Truncated toward zero; a length beyond an int (or not a number) from the registry
  // or a configuration file keeps every point rather than overflowing.
  if (!(std::fabs(points) < static_cast<double>(std::numeric_limits<int>::max())))
    return 0;
  // The value is below 2147483647 in size here, so the cast is defined: 1999.9 gives 1999 and -3.7
  // gives -3. The negated test above also catches NaN, for which a plain "too large" comparison
  // would be false.
  return static_cast<int>(points);
}

// Both arguments are kept by reference and must outlive the engine. Preferences are read at each
// use, not copied.
EntityStateEngine::EntityStateEngine(ScenarioServices& services, const DISPrefs& prefs)
    : scenarioServices_(services), entityStrings_(new PUEntityStrings::EntityStringsManager), prefs_(prefs)
{
}

EntityStateEngine::~EntityStateEngine() { disconnect(); }

// Only the counters are reset; the tables are emptied by disconnect, so discoveredPlatforms, which
// is the size of entities_, is untouched here.
void EntityStateEngine::connect()
{
  peakPlatforms_ = 0;
  totalPlatforms_ = 0;
  zombiePlatforms_ = 0;
}

// Makes no call that removes host platforms, and leaves the counters readable until the next
// connect.
void EntityStateEngine::disconnect()
{
  zombieQueue_.clear();
  waitingZombies_.clear();
  entities_.clear();
  byPluginId_.clear();
  staticEntities_.clear();
  entityStrings_->clearAll();
}

int EntityStateEngine::process(std::vector<IncomingESPDU*>& records, std::vector<IncomingESPDU*>* spent,
                               std::chrono::steady_clock::duration budget)
{
  std::size_t first = 0;
  // The records taken leave the vector whatever happens.
  struct Erase
  {
    // `taken` refers to the caller's `first`, so the destructor sees the value processFrom left
    // there, also when an exception passes through. With 10 records and 3 taken, the last 7 move
    // to the front.
    std::vector<IncomingESPDU*>& records;
    const std::size_t& taken;
    ~Erase()
    {
      records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(taken, records.size())));
    }
  } erase{records, first};
  return processFrom(records, first, spent, budget);
}

int EntityStateEngine::processFrom(std::vector<IncomingESPDU*>& records, std::size_t& first,
                                   std::vector<IncomingESPDU*>* spent, std::chrono::steady_clock::duration budget)
{
  // An index past the end becomes the size, which keeps the range built in ~Release from running
  // backwards.
  first = std::min(first, records.size());
  // The records handled are this call's whatever happens: spent, or deleted.
  struct Release
  {
    std::vector<IncomingESPDU*>& records;
    std::vector<IncomingESPDU*>* spent;
    std::size_t& first;
    // Starts as the whole vector, and only the budget break lowers it. An exception that leaves
    // the loop therefore still releases the complete batch.
    std::size_t handled;  // the end of those handled
    ~Release()
    {
      const auto begin = records.begin() + static_cast<std::ptrdiff_t>(first);
      const auto end = records.begin() + static_cast<std::ptrdiff_t>(std::min(handled, records.size()));
      bool kept = false;
      if (spent != nullptr)
      {
        try
        {
          // A failed insert at the end of a vector of pointers leaves the vector as it was, so the
          // deletion below can't free a pointer that `spent` also holds.
          spent->insert(spent->end(), begin, end);
          kept = true;
        }
        catch (...)
        {
          // No room to keep them: they go.
        }
      }
      if (!kept)
      {
        for (auto it = begin; it != end; ++it)
          delete *it;
      }
      // Written last, since `begin` was computed from the old value; this is how the caller learns
      // which records are no longer its own.
      first = static_cast<std::size_t>(end - records.begin());
    }
  } release{records, spent, first, records.size()};

  // clear keeps the capacity, so steady batches don't allocate; releaseAfterBurst gives it back.
  points_.clear();
  int failures = 0;
  const bool timed = budget != std::chrono::steady_clock::duration::max();
  // Adding the largest duration to the current time would overflow, so "no limit" is a case of its
  // own.
  const auto until = timed ? clock_() + budget : std::chrono::steady_clock::time_point::max();
  // A new platform tells every plug-in of it: the clock is read every few records.
  constexpr std::size_t kBetweenLooks = 64;
  const std::size_t from = first;
  for (std::size_t k = from; k < records.size(); ++k)
  {
    // Counted from the first record of this call: the clock is read at the 65th, the 129th and so
    // on. Even a budget of 0 thus handles up to 64 records, which guarantees progress.
    if (timed && k != from && (k - from) % kBetweenLooks == 0 && clock_() >= until)
    {
      // Record k has not been looked at yet, so it stays as the first one of the next call.
      release.handled = k;
      break;
    }
    const IncomingESPDU* record = records[k];
    // Skipped records are still released with the others, and they don't count as failures.
    if (record == nullptr || !record->valid)
      continue;
    failures += processIncomingESPDU_(*record, points_);
  }
  // After a failure the batch's points are not sent later either, since the next call clears them.
  // Platforms created and texts sent on the way stand.
  if (failures == 0 && !points_.empty())
    PIData::addDataPoints(&points_);
  peakPlatforms_ = std::max<std::uint64_t>(peakPlatforms_, entities_.size());
  return failures;
}

// Answers 0 for a record dealt with and 1 for one that threw. The exception stops here so that the
// rest of the batch is still handled.
int EntityStateEngine::processIncomingESPDU_(const IncomingESPDU& record, Points& points)
{
  try
  {
    // The record keeps its time as received; the computed time goes with the texts and into the
    // copy of the point.
    const double time =
        scenarioServices_.getPduTime(record.platformPoint.time, record.uniqueId, record.absoluteTime);
    scenarioServices_.processScenarioData(time);
    // Erasing from the set is enough: the id stays in zombieQueue_, and removeZombies passes over
    // it when its turn comes.
    if (!waitingZombies_.empty())
      waitingZombies_.erase(record.uniqueId);  // heard again: no longer silent
    if (entities_.find(record.uniqueId) == entities_.end())
    {
      // The creating record hands its point to createPlatform, so it adds none to the batch. A
      // static entity is noted at once, and its next static record adds no second point.
      processPlatformHeaderData_(record, time);
      if (record.deadReckoningAlgorithm == 1)
        staticEntities_.insert(record.uniqueId);
      return 0;
    }
    // A platform the host refused is not asked for again.
    const unsigned long pluginId = getPluginID(record.uniqueId);
    // The entry with host id 0 is what remembers the refusal. Once the entity is removed as
    // silent, a new record asks the host again.
    if (pluginId == 0)
      return 0;
    // Comes before the static test, so a parked entity's changed damage, marking or type is still
    // sent although it adds no point.
    processPlatformData_(pluginId, record, time);
    const bool isStatic = record.deadReckoningAlgorithm == 1;
    const auto held = staticEntities_.find(record.uniqueId);
    // For a known entity, algorithms 2, 1, 1, 4 in turn add a point for the first, second and
    // fourth record: the second marks it static, the third returns early, the fourth takes the
    // mark away.
    if (held != staticEntities_.end())
    {
      if (isStatic)
        return 0;
      staticEntities_.erase(held);
    }
    else if (isStatic)
      staticEntities_.insert(record.uniqueId);
    points.emplace_back(pluginId, record.platformPoint);
    // The record is const, so the computed time is set on the point just copied into the batch.
    points.back().second.time = time;
    return 0;
  }
  catch (...)
  {
    reportException("in processPlatformData", record.uniqueId);
  }
  return 1;
}

void EntityStateEngine::processPlatformHeaderData_(const IncomingESPDU& record, double time)
{
  try
  {
    PIData::PIPlatformHeader header;
    header.name = record.callsign;
    header.iconName = getIconName_(record);
    header.originalId = record.uniqueId;
    PIData::PIPlatformPoint first = record.platformPoint;
    first.time = time;
    // If this throws, no entry exists yet and the entity's next record tries again. If a later
    // step throws, the entry stays with dataTaken false, so the next record sends the texts.
    const unsigned long pluginId = PIData::createPlatform(&header, &first);
    EntityInfo& info = entities_[record.uniqueId];
    info.pluginId = pluginId;
    if (pluginId != 0)
      byPluginId_[pluginId] = record.uniqueId;
    info.callsign = record.callsign;
    info.forceId = record.forceId;
    // The limit is applied at creation only; a preference changed later affects platforms created
    // after it.
    PIData::setHistoryLengthPoints(pluginId, historyLength(prefs_.platformDataLimit));
    sendGenericData_(pluginId, record, time);
    // A new platform's category data carry no time.
    sendCategoryData_(pluginId, record, -1.0);
    noteSent(info, record);
    ++totalPlatforms_;
  }
  catch (...)
  {
    reportException("creating platform header", record.uniqueId);
  }
}

// Also answers false when nothing was sent, which lets the caller treat an unchanged record and an
// unchanged type alike.
bool EntityStateEngine::sendEntityData_(EntityInfo& info, unsigned long pluginId, const IncomingESPDU& record,
                                        double time)
{
  // The ids are the entity's own; the rest of the texts come from these fields.
  if (info.dataTaken && sameType(info.takenType, record.entityType) && info.takenForce == record.forceId &&
      info.takenAbsolute == record.absoluteTime && info.takenAppearance == record.appearance)
    return false;
  sendGenericData_(pluginId, record, time);
  const bool typeChanged = sendCategoryData_(pluginId, record, time);
  noteSent(info, record);
  return typeChanged;
}

void EntityStateEngine::processPlatformData_(unsigned long pluginId, const IncomingESPDU& record, double time)
{
  // The caller found a non-zero host id for this entity, so the entry exists and operator[] adds
  // none.
  EntityInfo& info = entities_[record.uniqueId];
  const bool typeChanged = sendEntityData_(info, pluginId, record, time);
  // The usual record, with the same marking and type, ends here without asking the host for its
  // header.
  if (record.callsign != info.callsign)
    info.callsign = record.callsign;
  else if (!typeChanged)
    return;

  PIData::PIPlatformHeader header;
  header.originalId = 0;
  // A non-zero answer ends the update, and the host's header is left alone.
  if (PIData::getHeader(pluginId, &header))
    return;
  const std::string model = getIconName_(record);
  bool changed = false;
  if (header.iconName != model)
  {
    header.iconName = model;
    changed = true;
  }
  if (header.name != record.callsign)
  {
    header.name = record.callsign;
    changed = true;
  }
  // The host is told only if its own name or icon differs from the wanted one; a type change that
  // maps to the same icon causes no update.
  if (changed)
    PIData::updateHeader(pluginId, &header);
}

bool EntityStateEngine::sendCategoryData_(unsigned long pluginId, const IncomingESPDU& record, double time)
{
  bool typeChanged = false;
  try
  {
    PUEntityStrings::EntityStringsManager& strings = *entityStrings_;
    // An exact comparison works because the creation path passes the literal -1.0. It marks a new
    // platform, which first gets the category that labels it as DIS.
    if (time == -1.0)
      strings.sendCD(pluginId, time, UTILS::DATA_FORMAT_CATEGORY_NAME, UTILS::DATA_FORMAT_DIS_CATEGORY_VALUE);
    for (const PIData::PICategoryDataPoint& point : record.categoryData)
      strings.sendCD(pluginId, time, point.category, point.value);
    // sendCD stands left of || on purpose: with typeChanged first, a changed kind would
    // short-circuit and the domain and country would not be sent.
    typeChanged = strings.sendCD(pluginId, time, "Kind", record.entityType.getKindString()) || typeChanged;
    typeChanged = strings.sendCD(pluginId, time, "Domain", record.entityType.getDomainString()) || typeChanged;
    typeChanged = strings.sendCD(pluginId, time, "Country", record.entityType.getCountryString()) || typeChanged;
    const auto appearance = static_cast<std::int32_t>(record.appearance);
    strings.sendCD(pluginId, time, "Damage", UTILS::getDamageStringDIS(appearance));
    // A deactivated entity is only marked as expired here; its platform stays until it is removed
    // as silent or by the host.
    strings.sendCD(pluginId, time, UTILS::EVENT_TYPE_CATEGORY_NAME,
                   UTILS::getDeactivatedState(appearance) ? UTILS::EVENT_TYPE_EXPIRE_VALUE
                                                           : UTILS::EVENT_TYPE_UPDATE_VALUE);
  }
  catch (...)
  {
    reportException("sending platform category data", record.uniqueId);
  }
  return typeChanged;
}

// Exceptions are reported and end here, so a text that can't be sent doesn't count as a failure
// and doesn't hold back the batch's points.
void EntityStateEngine::sendGenericData_(unsigned long pluginId, const IncomingESPDU& record, double time)
{
  try
  {
    entityStrings_->sendGD(pluginId, time, -1.0, "IDs", idsText(record.uniqueId));
    entityStrings_->sendGD(pluginId, time, -1.0, "DIS ET", record.entityType.getETString());
  }
  catch (...)
  {
    reportException("sending platform generic data", record.uniqueId);
  }
}

std::string EntityStateEngine::getIconName_(const IncomingESPDU& record) const
{
  try
  {
    const std::string mapped = prefs_.disIcon(record.entityType);
    if (!mapped.empty())
      return mapped;
    // Reached when the mapping has no icon. Only the domain counts, not the kind: an unmapped
    // munition (kind 2) with domain 2 also gets the air model.
    switch (record.entityType.getDomain())
    {
      case 1:
        return prefs_.defaultGroundModel;
      case 2:
        return prefs_.defaultAirModel;
      case 3:
        return prefs_.defaultSurfaceModel;
      case 4:
        return prefs_.defaultSubsurfaceModel;
      case 5:
        return prefs_.defaultSpaceModel;
      default:
        return prefs_.defaultModel;
    }
  }
  catch (...)
  {
    reportException("using iconname", record.uniqueId);
  }
  // Reached only after an exception, so the platform still gets an icon name.
  return "x";
}

void EntityStateEngine::removeZombies(std::vector<unsigned long>& zombieIds,
                                      std::chrono::steady_clock::duration budget)
{
  for (const unsigned long id : zombieIds)
  {
    // The set refuses an id already waiting. An id listed, heard again and listed once more is in
    // the queue twice but in the set once: its first turn removes it and its second is skipped.
    if (waitingZombies_.insert(id).second)
      zombieQueue_.push_back(id);
  }
  zombieIds.clear();
  if (zombieQueue_.empty())
    return;
  // Each removal tells every plug-in of it: the clock is read every few of them.
  constexpr int kBetweenLooks = 64;
  const auto until = clock_() + budget;
  std::size_t listed = 0;
  int sinceLook = 0;
  while (!zombieQueue_.empty())
  {
    // The look comes before the 64th entry is popped, so up to 63 entries go even with a budget of
    // 0, and the entry at hand stays queued on a break.
    if (++sinceLook == kBetweenLooks)
    {
      sinceLook = 0;
      if (clock_() >= until)
        break;
    }
    const unsigned long id = zombieQueue_.front();
    zombieQueue_.pop_front();
    if (waitingZombies_.erase(id) == 0)
      continue;  // heard again since
    ++listed;
    const auto it = entities_.find(id);
    // The host may have removed the platform during the wait: entityRemoved forgets the entity but
    // leaves the id waiting here.
    if (it == entities_.end())
      continue;
    // Copied because the erase below invalidates the iterator.
    const std::uint64_t pluginId = it->second.pluginId;
    // Forgotten first: the host tells of the removal while it is made (entityRemoved).
    entities_.erase(it);
    if (pluginId != 0)
    {
      // With this entry gone, an entityRemoved call made from inside the removal finds nothing and
      // returns.
      byPluginId_.erase(pluginId);
      PIData::removePlatformBeamOrGate(pluginId, false);
      entityStrings_->removeEntity(pluginId);
    }
    // Done for refused platforms too, as they can have time and static state without a host
    // platform.
    scenarioServices_.removeRollover(id);
    staticEntities_.erase(id);
    ++zombiePlatforms_;
  }
  if (prefs_.debugOutput && listed != 0)
    PICommon::notify("Removed " + std::to_string(listed) + " zombies\n", PICommon::NOTIFY_NOTICE, "");
}

void EntityStateEngine::releaseAfterBurst(std::size_t keep)
{
  // With keep 1000 and 200 points, a capacity of 5000 is freed and one of 1500 stays. The swap
  // drops the points as well, so call this between batches.
  if (points_.capacity() > 2 * std::max(points_.size(), keep))
    Points().swap(points_);
  // Buckets of the burst's most entities, mostly empty now.
  const auto fit = [keep](auto& table) {
    // rehash(0) picks a bucket count that suits the present size; the factor of 2 avoids
    // rebuilding a table for small changes.
    if (table.bucket_count() > 2 * std::max(table.size(), keep))
      table.rehash(0);
  };
  fit(byPluginId_);
  fit(waitingZombies_);
  zombieQueue_.shrink_to_fit();
}

// An id this engine doesn't hold is ignored. The next record of a forgotten entity finds no entry
// and creates a new platform.
void EntityStateEngine::entityRemoved(unsigned long pluginId)
{
  const auto found = pluginId != 0 ? byPluginId_.find(pluginId) : byPluginId_.end();
  if (found == byPluginId_.end())
    return;
  // Taken out before the erase, which invalidates `found`.
  const std::uint64_t uniqueId = found->second;
  byPluginId_.erase(found);
  entityStrings_->removeEntity(pluginId);
  entities_.erase(uniqueId);
  scenarioServices_.removeRollover(uniqueId);
  staticEntities_.erase(uniqueId);
}

void EntityStateEngine::processFlush(unsigned long pluginId)
{
  if (pluginId != 0)
  {
    entityStrings_->removeEntity(pluginId);
    const auto found = byPluginId_.find(pluginId);
    if (found != byPluginId_.end())
    {
      staticEntities_.erase(found->second);
      // Lets the next record past the comparison in sendEntityData_ even if its fields are the
      // same. The id maps stay, because a flush removes data and not the platform.
      entities_[found->second].dataTaken = false;
    }
  }
  else
  {
    staticEntities_.clear();
    entityStrings_->clearAll();
    for (auto& entry : entities_)
      entry.second.dataTaken = false;
  }
  if (prefs_.debugOutput)
    PICommon::notify("Received flush " + std::to_string(pluginId) + "\n", PICommon::NOTIFY_NOTICE, "");
}

std::string EntityStateEngine::getCallsign(unsigned long uniqueId) const
{
  const auto it = entities_.find(uniqueId);
  return it != entities_.end() ? it->second.callsign : std::string();
}

// Also used for each record of a known entity, where 0 stops further work on a refused platform.
unsigned long EntityStateEngine::getPluginID(unsigned long uniqueId) const
{
  const auto it = entities_.find(uniqueId);
  return it != entities_.end() ? it->second.pluginId : 0;
}

// 0 is also the DIS value for "Other", so the answer alone doesn't tell an unknown entity from one
// of that force.
unsigned char EntityStateEngine::getForceID(unsigned long uniqueId) const
{
  const auto it = entities_.find(uniqueId);
  return it != entities_.end() ? it->second.forceId : 0;
}
}
