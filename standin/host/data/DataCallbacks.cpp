/*
 * Hands out handles for plug-in callbacks and calls them when an entity's categories change or a
 * platform is offered a point. Each registration sits in two places that must stay in step: a map
 * by handle, which holds the details, and a per-kind list of handles by entity. A dispatch copies
 * the handles that apply into a reused list, then looks each one up again just before its call, so
 * callbacks may add or remove registrations meanwhile.
 */
#include "standin/host/data/DataCallbacks.h"

#include <algorithm>
#include <exception>

#include "standin/host/data/ShrinkTable.h"

namespace korvStandin
{
namespace
{
// Sets a flag for the lifetime of a scope.
class Running
{
public:
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  // Clears the flag on every way out, early returns and exceptions included. It does not restore
  // an earlier value, so callers test the flag before creating one.
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

private:
  bool& flag_;
};
}

void* DataCallbacks::add(Kind kind, unsigned long entity, void* function, void* userData)
{
  if (function == nullptr)
    return nullptr;
  const std::uintptr_t handle = next_;
  // The handle is a counter value, not an address: 0x5ca11000, then 0x5ca11010. Removed handles
  // are not handed out again, so a stale one cannot match a later registration.
  next_ += 0x10;
  registrations_[handle] = Registration{kind, entity, function, userData};
  // Handles grow: appending keeps each list in registration order.
  byEntity_[slot(kind)][entity].push_back(handle);
  return reinterpret_cast<void*>(handle);
}

bool DataCallbacks::remove(Kind kind, void* handle)
{
  auto it = registrations_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == registrations_.end() || it->second.kind != kind)
    return false;
  auto& lists = byEntity_[slot(kind)];
  auto list = lists.find(it->second.entity);
  if (list != lists.end())
  {
    auto& handles = list->second;
    handles.erase(std::lower_bound(handles.begin(), handles.end(), it->first));
    // hasPreAuthorize only tests whether an entry exists, so an empty list left here would still
    // count as a callback.
    if (handles.empty())
      lists.erase(list);
  }
  // Last, because the steps above still read the entity and handle through this iterator.
  registrations_.erase(it);
  return true;
}

void DataCallbacks::shrinkAfterBurst()
{
  for (auto& lists : byEntity_)
    shrinkTable(lists);
}

std::size_t DataCallbacks::hashBuckets() const { return byEntity_[0].bucket_count() + byEntity_[1].bucket_count(); }

void DataCallbacks::handlesFor(Kind kind, unsigned long entity, std::vector<std::uintptr_t>& out) const
{
  out.clear();
  const auto& lists = byEntity_[slot(kind)];
  static const std::vector<std::uintptr_t> kNone;
  const auto own = lists.find(entity);
  const std::vector<std::uintptr_t>& mine = own != lists.end() ? own->second : kNone;
  // Entity 0 stops here too; merging its list with itself would call each callback twice.
  if (kind != Kind::CategoryChange || entity == 0)
  {
    out.assign(mine.begin(), mine.end());
    return;
  }
  // The entity's own registrations and the catch-all ones, merged into one
  // registration order.
  const auto all = lists.find(0);
  const std::vector<std::uintptr_t>& everyone = all != lists.end() ? all->second : kNone;
  out.resize(mine.size() + everyone.size());
  // With handles ending 000 and 020 for the entity and 010 for entity 0, the result is 000, 010,
  // 020.
  std::merge(mine.begin(), mine.end(), everyone.begin(), everyone.end(), out.begin());
}

void DataCallbacks::categoryChanged(unsigned long entity)
{
  // A nested run would also refill the list the outer loop is walking.
  if (categoryRunning_)
    return;
  Running running(categoryRunning_);
  std::vector<std::uintptr_t>& handles = dispatching_[kCategoryChange];
  handlesFor(Kind::CategoryChange, entity, handles);
  for (std::uintptr_t handle : handles)
  {
    // An earlier callback may have removed this registration.
    auto it = registrations_.find(handle);
    if (it == registrations_.end())
      continue;
    // A copy, since the callback may remove its own registration.
    const Registration r = it->second;
    try
    {
      reinterpret_cast<PIData::PICategoryDataChangeCallback>(r.function)(entity, r.userData);
    }
    catch (const std::exception& e)
    {
      report("a category-change callback of entity " + std::to_string(entity) + " threw: " + e.what());
    }
    catch (...)
    {
      report("a category-change callback of entity " + std::to_string(entity) + " threw");
    }
  }
}

bool DataCallbacks::preAuthorize(unsigned long platform, PIData::PIPlatformPoint& point)
{
  // The flag covers all platforms, so a point added to another platform from a callback is
  // accepted unasked as well.
  if (preAuthorizeRunning_ || !hasPreAuthorize(platform))
    return true;
  Running running(preAuthorizeRunning_);
  std::vector<std::uintptr_t>& handles = dispatching_[kPreAuthorize];
  handlesFor(Kind::PreAuthorize, platform, handles);
  for (std::uintptr_t handle : handles)
  {
    auto it = registrations_.find(handle);
    if (it == registrations_.end())
      continue;
    const Registration r = it->second;
    int answer = 0;
    try
    {
      // Callbacks share one point: each sees the changes of those before it, and these remain even
      // when a later one refuses.
      answer = reinterpret_cast<PIData::PIPreAuthorizePlatformDataCallback>(r.function)(platform, &point, r.userData);
    }
    catch (...)
    {
      report("a pre-authorisation callback of platform " + std::to_string(platform) + " threw; the point is refused");
      return false;
    }
    if (answer != 0)
      return false;
  }
  return true;
}

std::vector<DataCallbacks::Registration> DataCallbacks::registrations() const
{
  std::vector<Registration> out;
  for (const auto& [handle, r] : registrations_)
    out.push_back(r);
  return out;
}

void DataCallbacks::report(const std::string& text) const
{
  if (reporter_)
    reporter_(text);
}
}
