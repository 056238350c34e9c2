/*
 * Forwards category and generic data points to the host and holds back those whose text equals the
 * one remembered for the same entity and key. A send builds a point, getEntity_ finds or makes the
 * entity's record, and the update template stores the point in that record's memory before
 * createData_ passes it to the manager's virtual write. Because the store comes first, a refusal
 * by the host has to undo it. The has queries read the same memories and send nothing.
 */
#include "pluginutils/EntityStringsManager.h"

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"

#include <optional>

namespace PUEntityStrings
{
namespace
{
// The repeat test and write of one point by one holder.
template <class Holder, class Point>
int update(Holder& holder, const Point& point)
{
  const std::string& key = memoryKey(point);
  bool changed = false;
  std::optional<Point> previous;
  auto entry = holder.memory_.end();
  // A point without a key is never remembered, so it counts as unchanged and returns 1 while the
  // filter is on.
  if (!key.empty())
  {
    entry = holder.memory_.find(key);
    if (entry == holder.memory_.end())
    {
      entry = holder.memory_.insert(point);
      changed = true;
    }
    else if (holder.isDifferent_(*entry, point))
    {
      // The assignment below overwrites the entry in place, so the old point is copied for the
      // case that the host refuses the new one.
      previous = *entry;
      *entry = point;
      changed = true;
    }
  }
  // With the filter off an unchanged text is still written, but the memory keeps the older point
  // with its older time.
  if (!changed && holder.filter_)
    return 1;
  // The iterator is used again after this call, so an override of the write must not add or remove
  // points in the same memory.
  const int result = holder.createData_(point);
  // A point the host refused was not delivered: the memory forgets it.
  if (changed && result != 0 && holder.writes_(point))
  {
    // If "A" is remembered and "B" is refused, "A" comes back and "B" counts as different next
    // time; a key seen for the first time is erased instead. A point that createData_ declined
    // itself skips this and stays remembered.
    if (previous)
      *entry = *previous;
    else
      holder.memory_.erase(entry);
  }
  return result;
}

template <class Holder, class Point>
bool remembersOtherThan(const Holder& holder, const Point& probe)
{
  const auto entry = holder.memory_.find(memoryKey(probe));
  return entry != holder.memory_.end() && holder.isDifferent_(*entry, probe);
}
}

int EntityStringsManager::CatDataForObject::createData_(const PIData::PICategoryDataPoint& point) const
{
  if (!writes_(point))
    return 1;
  return manager_->writeCD_(entity_, &point);
}

int EntityStringsManager::GenDataForObject::createData_(const PIData::PIGenericDataPoint& point) const
{
  if (!writes_(point))
    return 1;
  return manager_->writeGD_(entity_, &point);
}

EntityStringsManager::EntityStringsManager() = default;

EntityStringsManager::~EntityStringsManager() { clearAll(); }

int EntityStringsManager::writeCD_(unsigned long id, const PIData::PICategoryDataPoint* point)
{
  return PIData::addCategoryData(id, point);
}

int EntityStringsManager::writeGD_(unsigned long id, const PIData::PIGenericDataPoint* point)
{
  return PIData::createGenericData(id, point);
}

EntityStringsManager::EntityData* EntityStringsManager::getEntity_(const unsigned long& id)
{
  // A run of points for one entity skips the map search. The records are held by pointer, so the
  // cached address stays good until the record is erased.
  if (last_ && last_->id == id)
    return last_;
  auto found = entities_.find(id);
  if (found == entities_.end())
    found = entities_.emplace(id, std::make_unique<EntityData>(id, filter_, this)).first;
  last_ = found->second.get();
  return last_;
}

bool EntityStringsManager::sendCD(unsigned long id, double time, const std::string& category,
                                  const std::string& value)
{
  const PIData::PICategoryDataPoint point{time, category, value};
  return updateData(id, point) == 0;
}

bool EntityStringsManager::sendGD(unsigned long id, double time, double expireTime, const std::string& tag,
                                  const std::string& data)
{
  const PIData::PIGenericDataPoint point{time, expireTime, tag, data};
  return updateData(id, point) == 0;
}

int EntityStringsManager::updateData(unsigned long id, const PIData::PICategoryDataPoint& point)
{
  return update(getEntity_(id)->cat, point);
}

int EntityStringsManager::updateData(unsigned long id, const PIData::PIGenericDataPoint& point)
{
  return update(getEntity_(id)->gen, point);
}

void EntityStringsManager::setFilter(bool on)
{
  // New records take the manager's flag when they are made, while existing ones carry their own
  // copies, so both must be set.
  filter_ = on;
  for (auto& item : entities_)
  {
    item.second->cat.filter_ = on;
    item.second->gen.filter_ = on;
  }
}

void EntityStringsManager::hasCD(const std::string& category, const std::string& value,
                                 std::vector<unsigned long>& ids) const
{
  if (category.empty() || value.empty())
    return;
  PIData::PICategoryDataPoint probe;
  // The times only fill the probe; the comparison looks at the key and the text.
  probe.time = -1.0;
  probe.category = category;
  probe.value = value;
  for (const auto& item : entities_)
  {
    if (remembersOtherThan(item.second->cat, probe))
      ids.push_back(item.first);
  }
}

void EntityStringsManager::hasGD(const std::string& tag, const std::string& data,
                                 std::vector<unsigned long>& ids) const
{
  // Empty data is a valid probe here, unlike an empty value in hasCD: it finds the entities whose
  // remembered data is not empty.
  if (tag.empty())
    return;
  PIData::PIGenericDataPoint probe;
  probe.time = -1.0;
  probe.expireTime = -1.0;
  probe.tag = tag;
  probe.data = data;
  for (const auto& item : entities_)
  {
    if (remembersOtherThan(item.second->gen, probe))
      ids.push_back(item.first);
  }
}

void EntityStringsManager::removeEntity(unsigned long id)
{
  const auto found = entities_.find(id);
  if (found == entities_.end())
    return;
  // The cache must let go of the record first, or getEntity_ would hand out a deleted one for the
  // same id.
  if (last_ == found->second.get())
    last_ = nullptr;
  entities_.erase(found);
}

void EntityStringsManager::clearAll()
{
  last_ = nullptr;
  entities_.clear();
}
}
