#ifndef KORV_PLUGINUTILS_ENTITYSTRINGSMANAGER_H
#define KORV_PLUGINUTILS_ENTITYSTRINGSMANAGER_H

// Sends category data and generic data to the host without repeating a text:
// for each entity and category name (or generic-data tag) the last text the host
// took is remembered, and a point with the same text is not sent again (its time
// does not count). A write the host refuses is not remembered, so the same text
// is offered again next time. Used on the host's main thread only.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace PUEntityStrings
{
class EntityStringsManager;

// The name a point is remembered under: the category name, or the tag.
inline const std::string& memoryKey(const PIData::PICategoryDataPoint& point) { return point.category; }
inline const std::string& memoryKey(const PIData::PIGenericDataPoint& point) { return point.tag; }

// A map from key text to the point remembered under it, kept as an array of the
// points sorted by key length, then bytes: an entity has few names, its memory
// then sits in a few cache lines, and keys of other lengths are passed over
// without comparing their bytes.
template <class T>
class KeyedMemory
{
public:
  typedef typename std::vector<T>::iterator iterator;
  typedef typename std::vector<T>::const_iterator const_iterator;

  iterator begin() { return points_.begin(); }
  iterator end() { return points_.end(); }
  const_iterator begin() const { return points_.begin(); }
  const_iterator end() const { return points_.end(); }
  std::size_t size() const { return points_.size(); }

  iterator find(const std::string& key) { return find_(points_, key); }
  const_iterator find(const std::string& key) const { return find_(points_, key); }
  // Inserts the point of a key that is not there yet.
  iterator insert(const T& point) { return points_.insert(lowerBound_(points_, memoryKey(point)), point); }
  void erase(iterator it) { points_.erase(it); }

private:
  template <class V>
  static auto lowerBound_(V& points, const std::string& key)
  {
    return std::lower_bound(points.begin(), points.end(), key, [](const T& p, const std::string& k) {
      const std::string& pk = memoryKey(p);
      return pk.size() != k.size() ? pk.size() < k.size() : pk.compare(k) < 0;
    });
  }
  template <class V>
  static auto find_(V& points, const std::string& key)
  {
    const auto it = lowerBound_(points, key);
    return it != points.end() && memoryKey(*it) == key ? it : points.end();
  }

  std::vector<T> points_;
};

// The memory of one entity for one kind of point: key -> the last point kept.
template <class T>
class DataForObject
{
public:
  DataForObject(unsigned long entity, bool filter, EntityStringsManager* manager)
    : entity_(entity), filter_(filter), manager_(manager)
  {
  }
  DataForObject(const DataForObject&) = delete;
  DataForObject& operator=(const DataForObject&) = delete;

  // The name under which points are remembered.
  virtual std::string key_(const T& point) const = 0;
  // Whether the incoming point must be written again.
  virtual bool isDifferent_(const T& remembered, const T& incoming) const = 0;
  // Writes the point (or declines to) and returns the result (0 = written).
  virtual int createData_(const T& point) const = 0;
  virtual ~DataForObject() = default;

  // key -> the last point kept under it (an owned copy)
  KeyedMemory<T> memory_;
  unsigned long entity_;
  bool filter_;
  EntityStringsManager* manager_;
};

class EntityStringsManager
{
public:
  class CatDataForObject;
  class GenDataForObject;
  struct EntityData;

  // Repeat filter on.
  EntityStringsManager();
  EntityStringsManager(const EntityStringsManager&) = delete;
  EntityStringsManager& operator=(const EntityStringsManager&) = delete;
  // Forgets everything; nothing is sent.
  virtual ~EntityStringsManager();

  // True when the point was written and the host took it. An empty category or
  // value (tag for generic data) writes nothing; an empty value is remembered
  // all the same. An expire time of -1.0 means no expiry.
  bool sendCD(unsigned long id, double time, const std::string& category, const std::string& value);
  bool sendGD(unsigned long id, double time, double expireTime, const std::string& tag, const std::string& data);
  // 1 when nothing was written, else the result of the write.
  int updateData(unsigned long id, const PIData::PICategoryDataPoint& point);
  int updateData(unsigned long id, const PIData::PIGenericDataPoint& point);

  // Off: every point is written (and still remembered). Applies to known
  // entities too.
  void setFilter(bool on);
  bool filter() const { return filter_; }

  // Appends the entities whose remembered value of the category differs from
  // the value (entities that never had the category are not listed).
  void hasCD(const std::string& category, const std::string& value, std::vector<unsigned long>& ids) const;
  void hasGD(const std::string& tag, const std::string& data, std::vector<unsigned long>& ids) const;

  // Forgets an entity (its next points are written again); nothing is sent.
  void removeEntity(unsigned long id);
  void clearAll();

protected:
  // Every write goes through these: PIData::addCategoryData and
  // PIData::createGenericData; 0 when the host took the point.
  virtual int writeCD_(unsigned long id, const PIData::PICategoryDataPoint* point);
  virtual int writeGD_(unsigned long id, const PIData::PIGenericDataPoint* point);

  EntityData* getEntity_(const unsigned long& id);

private:
  std::map<unsigned long, std::unique_ptr<EntityData>> entities_;
  EntityData* last_ = nullptr;  // cache of the last record found
  bool filter_ = true;
};

class EntityStringsManager::CatDataForObject final : public DataForObject<PIData::PICategoryDataPoint>
{
public:
  using DataForObject::DataForObject;
  std::string key_(const PIData::PICategoryDataPoint& point) const override { return memoryKey(point); }
  bool isDifferent_(const PIData::PICategoryDataPoint& remembered,
                    const PIData::PICategoryDataPoint& incoming) const override
  {
    return remembered.value != incoming.value;
  }
  int createData_(const PIData::PICategoryDataPoint& point) const override;
  // Whether createData_ hands the point to the host rather than declining it.
  bool writes_(const PIData::PICategoryDataPoint& point) const
  {
    return !point.category.empty() && !point.value.empty();
  }
};

class EntityStringsManager::GenDataForObject final : public DataForObject<PIData::PIGenericDataPoint>
{
public:
  using DataForObject::DataForObject;
  std::string key_(const PIData::PIGenericDataPoint& point) const override { return memoryKey(point); }
  bool isDifferent_(const PIData::PIGenericDataPoint& remembered,
                    const PIData::PIGenericDataPoint& incoming) const override
  {
    return remembered.data != incoming.data;
  }
  int createData_(const PIData::PIGenericDataPoint& point) const override;
  bool writes_(const PIData::PIGenericDataPoint& point) const { return !point.tag.empty(); }
};

struct EntityStringsManager::EntityData
{
  EntityData(unsigned long entity, bool filter, EntityStringsManager* manager)
    : id(entity), gen(entity, filter, manager), cat(entity, filter, manager)
  {
  }
  unsigned long id;
  GenDataForObject gen;
  CatDataForObject cat;
};
}

#endif
