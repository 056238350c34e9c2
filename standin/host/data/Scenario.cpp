/*
 * Holds a scenario in memory and keeps its entities, the links between them and the indexes built
 * over them in step. Entities live in a map ordered by id, and since ids only grow, a walk of that
 * map is also creation order, which the queries rely on. A second table lists what hangs on each
 * host; creation and removal update both together. Category points are stored in their entity and
 * counted in a scenario-wide index, so adding or removing them goes through the methods here.
 * Platform points and category changes also pass through the registered callbacks, which may
 * change the scenario while a call is running.
 */
#include "standin/host/data/Scenario.h"

#include <algorithm>
#include <cmath>

#include "standin/host/data/ShrinkTable.h"
#include "standin/host/data/YearTime.h"

namespace korvStandin
{
namespace
{
// An empty filter accepts every kind.
bool matches(KindFilter filter, const Entity& e) { return !filter || *filter == e.kind(); }

// Lets genericData() return a reference for a holder without items, with no empty entry inserted
// in the map.
const std::vector<GenericDataItem> kNoGenericData;
}

// The clock keeps a reference to `wall`, so the wall clock must outlive the scenario.
Scenario::Scenario(const HostClock& wall) : clock_(wall) {}

void Scenario::initialize(const ScenarioSource& source)
{
  // Clearing comes first because it also resets initialized_ and source_, which are set just
  // below.
  clear();
  initialized_ = true;
  source_ = source;
}

// Members are reset one by one, so a new field that belongs to the scenario needs its own line
// here. nextId_ is left out on purpose: an id kept from before the clear then finds nothing
// instead of a newer entity.
void Scenario::clear()
{
  clock_.reset();
  initialized_ = false;
  source_ = ScenarioSource();
  description_.clear();
  classification_.clear();
  classificationColor_ = 0;
  referenceYear_ = kDefaultReferenceYear;
  origin_ = GeoOrigin();
  windSpeed_ = 0.0;
  windDirection_ = 0.0;
  tangentPlane_ = TangentPlane();
  fileName_.clear();
  loadedDataFiles_.clear();
  entities_.clear();
  children_.clear();
  categoryValues_.clear();
  categoryPoints_.clear();
  genericData_.clear();
  tables_.clear();
}

// Only the year changes: times already stored are not converted, while later toScenarioTime()
// calls use the new year.
bool Scenario::setReferenceYear(int year)
{
  if (!isValidYear(year))
    return false;
  referenceYear_ = year;
  return true;
}

bool Scenario::toScenarioTime(int fromYear, double seconds, double& out) const
{
  return convertYearTime(fromYear, seconds, referenceYear_, out);
}

// Merges the spans of the entities that have one: 5 to 9 and 2 to 7 give 2 to 9. With no data at
// all, `begin` and `end` are left untouched.
bool Scenario::dataTimeSpan(double& begin, double& end) const
{
  bool any = false;
  for (const auto& [id, e] : entities_)
  {
    double first = 0.0;
    double last = 0.0;
    if (!e.dataTimeSpan(first, last))
      continue;
    // `any` is tested first so that the caller's initial values are never compared with.
    if (!any || first < begin)
      begin = first;
    if (!any || last > end)
      end = last;
    any = true;
  }
  return any;
}

EntityId Scenario::create(EntityId hostId, EntityData data)
{
  // Built with the next id before the checks, as they need its kind. The id is only used up on
  // success, but `data` has been moved from even when the creation is refused.
  Entity candidate(nextId_, hostId, std::move(data));
  if (candidate.kind() == EntityKind::Platform)
  {
    // A platform is always a root; every other kind needs an existing host that accepts it.
    if (hostId != 0)
      return 0;
  }
  else
  {
    const Entity* host = entity(hostId);
    if (host == nullptr || !canHangOn(candidate.kind(), host->kind()))
      return 0;
  }
  const EntityId id = nextId_++;
  entities_.emplace(id, std::move(candidate));
  if (hostId != 0)
    children_[hostId].push_back(id);  // ids grow: creation order
  return id;
}

// The map's nodes do not move, so the pointer stays valid while other entities come and go, until
// this one is removed.
const Entity* Scenario::entity(EntityId id) const
{
  auto it = entities_.find(id);
  return it == entities_.end() ? nullptr : &it->second;
}

Entity* Scenario::entity(EntityId id)
{
  auto it = entities_.find(id);
  return it == entities_.end() ? nullptr : &it->second;
}

std::size_t Scenario::count(KindFilter kind) const
{
  std::size_t n = 0;
  for (const auto& [id, e] : entities_)
    n += matches(kind, e) ? 1 : 0;
  return n;
}

// The walk is by ascending id, so the oldest of several namesakes wins. 0 can mean "none" because
// ids start at 1.
EntityId Scenario::findByName(KindFilter kind, const std::string& name) const
{
  for (const auto& [id, e] : entities_)
  {
    if (matches(kind, e) && e.name() == name)
      return id;
  }
  return 0;
}

std::vector<EntityId> Scenario::findAllByName(KindFilter kind, const std::string& name) const
{
  std::vector<EntityId> out;
  for (const auto& [id, e] : entities_)
  {
    if (matches(kind, e) && e.name() == name)
      out.push_back(id);
  }
  return out;
}

// Original ids are not checked for uniqueness on creation, so several entities may answer to one.
std::vector<EntityId> Scenario::findByOriginalId(unsigned long originalId) const
{
  std::vector<EntityId> out;
  for (const auto& [id, e] : entities_)
  {
    if (e.originalId() == originalId)
      out.push_back(id);
  }
  return out;
}

std::vector<EntityId> Scenario::list(KindFilter kind, EntityId hostId) const
{
  std::vector<EntityId> out;
  if (hostId != 0)
  {
    const auto on = children_.find(hostId);
    if (on == children_.end())
      return out;
    for (EntityId id : on->second)
    {
      const Entity* e = entity(id);
      if (e != nullptr && matches(kind, *e))
        out.push_back(id);
    }
    return out;
  }
  for (const auto& [id, e] : entities_)
  {
    if (matches(kind, e) && (hostId == 0 || e.hostId() == hostId))
      out.push_back(id);
  }
  return out;
}

// Works depth first. An entity with two children, one of which has a child of its own, answers 4.
std::size_t Scenario::remove(EntityId id)
{
  const auto found = entities_.find(id);
  if (found == entities_.end())
    return 0;
  // What hangs on it first (an entity is always created after its host, so the
  // links form a tree), then the entity itself.
  std::size_t removed = 0;
  // list() answers a copy, which matters here: each removed child takes itself out of this
  // entity's list in children_, and the last one drops the list.
  for (EntityId child : list(std::nullopt, id))
    removed += remove(child);
  children_.erase(id);
  // The points are still owned by the entity, so they must leave the index before it is erased. No
  // category callback is called for them.
  for (const PIData::PICategoryDataPoint& p : found->second.categoryData().points())
    indexCategory_(p.category, p.value, -1);
  const EntityId hostId = found->second.hostId();
  if (hostId != 0)
  {
    const auto siblings = children_.find(hostId);
    if (siblings != children_.end())
    {
      auto& ids = siblings->second;
      // The list is in ascending order, as create() appends growing ids, so a binary search finds
      // the entry.
      const auto at = std::lower_bound(ids.begin(), ids.end(), id);
      if (at != ids.end() && *at == id)
        ids.erase(at);
      if (ids.empty())
        children_.erase(siblings);
    }
  }
  // `found` is still valid after the recursion, since erasing other entries of a std::map leaves
  // it alone.
  entities_.erase(found);
  genericData_.erase(id);
  tables_.removeHolder(id);
  return removed + 1;
}

void Scenario::shrinkAfterBurst()
{
  shrinkTable(children_);
  // Each name has its own table of values, which shrinking the outer table would not reach.
  for (auto& named : categoryPoints_)
    shrinkTable(named.second);
  shrinkTable(categoryPoints_);
  callbacks_.shrinkAfterBurst();
}

std::size_t Scenario::hashBuckets() const
{
  std::size_t buckets = children_.bucket_count() + categoryPoints_.bucket_count() + callbacks_.hashBuckets();
  for (const auto& named : categoryPoints_)
    buckets += named.second.bucket_count();
  return buckets;
}

bool Scenario::addGenericData(EntityId holder, const GenericDataItem& item)
{
  if (!holderExists(holder))
    return false;
  genericData_[holder].push_back(item);
  return true;
}

// Having no item with that tag still counts as success; only an unknown holder gives false.
bool Scenario::deleteGenericData(EntityId holder, const std::string& tag)
{
  if (!holderExists(holder))
    return false;
  auto it = genericData_.find(holder);
  if (it == genericData_.end())
    return true;
  auto& items = it->second;
  items.erase(std::remove_if(items.begin(), items.end(), [&](const GenericDataItem& i) { return i.tag == tag; }),
              items.end());
  // An empty list is dropped so that genericDataHolders() names only holders with items.
  if (items.empty())
    genericData_.erase(it);
  return true;
}

std::vector<EntityId> Scenario::genericDataHolders() const
{
  std::vector<EntityId> out;
  for (const auto& [holder, items] : genericData_)
    out.push_back(holder);
  return out;
}

// The reference is into the stored list, so use it before the holder's items change or the holder
// is removed.
const std::vector<GenericDataItem>& Scenario::genericData(EntityId holder) const
{
  auto it = genericData_.find(holder);
  return it == genericData_.end() ? kNoGenericData : it->second;
}

// Picks the latest item per tag first and checks expiry afterwards, so an expired latest item
// hides the tag and does not bring back an older one that never expires.
std::vector<GenericDataItem> Scenario::genericDataAt(EntityId holder, double time) const
{
  const std::vector<GenericDataItem>& items = genericData(holder);
  std::vector<const GenericDataItem*> latest;  // per tag, in the order the tags came
  std::map<std::string, std::size_t> slot;
  for (const GenericDataItem& item : items)
  {
    // Written as a negation so that an item whose time is NaN is skipped as well.
    if (!(item.time <= time))
      continue;
    // `slot` maps a tag to its place in `latest`. With A at 1, B at 2 and A at 3, asking at 3 puts
    // the second A in place 0, so the answer is A, B.
    auto [it, added] = slot.emplace(item.tag, latest.size());
    // On equal times the item added last wins.
    if (added)
      latest.push_back(&item);
    else if (!(item.time < latest[it->second]->time))
      latest[it->second] = &item;
  }
  std::vector<GenericDataItem> out;
  for (const GenericDataItem* item : latest)
  {
    // The end is exclusive: an item at 10 with expireTime 5 is in force at 14.9 and gone at 15.
    const bool expired = item->expireTime >= 0.0 && !(time < item->time + item->expireTime);
    if (!expired)
      out.push_back(*item);
  }
  return out;
}

// Does nothing for a scenario that is not live, so a recording keeps its full history.
std::size_t Scenario::trimHistory(EntityId id)
{
  Entity* e = entity(id);
  if (!initialized_ || !source_.live || e == nullptr || e->kind() != EntityKind::Platform)
    return 0;
  const int keep = e->attributes().historyPoints;
  if (keep <= 0)
    return 0;
  return e->as<PlatformData>()->points.keepLatest(static_cast<std::size_t>(keep));
}

PointResult Scenario::addPlatformPoint(EntityId id, const PIData::PIPlatformPoint& point, bool trim)
{
  // The invalid-value marker needs its own test, as being finite does not make a time a known one.
  auto known = [](double t) { return std::isfinite(t) && t != PIData::PI_INVALID_DOUBLE; };
  Entity* e = entity(id);
  if (e == nullptr)
    return PointResult::UnknownEntity;
  if (e->kind() != EntityKind::Platform)
    return PointResult::NotAPlatform;
  if (!known(point.time))
    return PointResult::NoTime;
  // With no callback to ask, the point is stored directly, without the working copy made below.
  if (!callbacks_.hasPreAuthorize(id))
  {
    e->as<PlatformData>()->points.add(point);
    if (trim)
      trimHistory(id);
    return PointResult::Taken;
  }
  // The callbacks get a copy they may alter; what is stored is that copy, not the caller's point.
  PIData::PIPlatformPoint asked = point;
  if (!callbacks_.preAuthorize(id, asked))
    return PointResult::Refused;
  // A callback may have removed the platform, or moved the point out of time.
  e = entity(id);
  if (e == nullptr)
    return PointResult::UnknownEntity;
  if (!known(asked.time))
    return PointResult::NoTime;
  // The kind needs no second check: ids are not reused, so an entity still found under this id is
  // the same platform.
  e->as<PlatformData>()->points.add(asked);
  if (trim)
    trimHistory(id);
  return PointResult::Taken;
}

bool Scenario::flush(EntityId id, bool recursive)
{
  Entity* e = entity(id);
  if (e == nullptr)
    return false;
  if (!recursive)
  {
    e->clearPoints();
    return true;
  }
  // Clears more than clearPoints() does, even for an entity with nothing hanging on it.
  e->clearTimeSeries();
  for (EntityId child : list(std::nullopt, id))
    flush(child, true);
  return true;
}

bool Scenario::addCategoryData(EntityId id, const PIData::PICategoryDataPoint& point)
{
  Entity* e = entity(id);
  if (e == nullptr)
    return false;
  e->categoryData().add(point);
  indexCategory_(point.category, point.value, 1);
  // Called last, so the callbacks find the point stored and indexed, and `e` is not used again
  // should one remove the entity.
  callbacks_.categoryChanged(id);
  return true;
}

bool Scenario::addLoadedCategoryData(EntityId id, const PIData::PICategoryDataPoint& point)
{
  Entity* e = entity(id);
  if (e == nullptr)
    return false;
  e->categoryData().add(point);
  indexCategory_(point.category, point.value, 1);
  return true;
}

// Keeps two structures in step: categoryPoints_ counts the points per name and value, and
// categoryValues_ holds the pairs whose count is above zero. With three points on a pair, a change
// of -2 leaves 1, and a further -1 removes the pair from both.
void Scenario::indexCategory_(const std::string& name, const std::string& value, long change)
{
  if (change > 0)
  {
    // A new pair starts at 0, which is how its first point is recognised.
    std::size_t& count = categoryPoints_[name][value];
    if (count == 0)
      categoryValues_[name].insert(value);
    count += static_cast<std::size_t>(change);
    return;
  }
  const auto named = categoryPoints_.find(name);
  if (named == categoryPoints_.end())
    return;
  const auto pair = named->second.find(value);
  if (pair == named->second.end())
    return;
  const auto gone = static_cast<std::size_t>(-change);
  // Strictly greater, so the unsigned count never reaches zero or wraps below it; otherwise the
  // pair is erased.
  if (pair->second > gone)
  {
    pair->second -= gone;
    return;
  }
  named->second.erase(pair);
  // Names left without values are dropped from both structures, so no empty name is listed.
  if (named->second.empty())
    categoryPoints_.erase(named);
  auto values = categoryValues_.find(name);
  if (values != categoryValues_.end())
  {
    values->second.erase(value);
    if (values->second.empty())
      categoryValues_.erase(values);
  }
}

std::size_t Scenario::removeCategoryData(EntityId id, const PIData::PICategoryDataPoint& point)
{
  Entity* e = entity(id);
  if (e == nullptr)
    return 0;
  // Time is compared exactly, so the caller must pass the very value that was stored.
  const std::size_t removed = e->categoryData().removeIf([&](const PIData::PICategoryDataPoint& p) {
    return p.time == point.time && p.category == point.category && p.value == point.value;
  });
  if (removed != 0)
  {
    // One index change covers all the points removed, and the callbacks are called once however
    // many there were.
    indexCategory_(point.category, point.value, -static_cast<long>(removed));
    callbacks_.categoryChanged(id);
  }
  return removed;
}

std::vector<EntityId> Scenario::findByCategoryValue(KindFilter kind, const std::string& category,
                                                    const std::string& value) const
{
  std::vector<EntityId> out;
  // Read once, so every entity is judged at the same moment even while the clock is advancing.
  const double time = now();
  for (const auto& [id, e] : entities_)
  {
    if (!matches(kind, e))
      continue;
    // The values are worked out per entity for that time; the scenario-wide index would not do, as
    // it also holds values from other times.
    const std::map<std::string, std::string> values = e.categoryValuesAt(time);
    auto it = values.find(category);
    if (it != values.end() && it->second == value)
      out.push_back(id);
  }
  return out;
}

// Takes no kind filter: entities of every kind are tested, and the answer is in creation order.
std::vector<EntityId> Scenario::findByCategoryClauses(const std::vector<CategoryClause>& clauses) const
{
  std::vector<EntityId> out;
  const double time = now();
  for (const auto& [id, e] : entities_)
  {
    if (categoryClausesHold(clauses, e.categoryValuesAt(time)))
      out.push_back(id);
  }
  return out;
}
}
