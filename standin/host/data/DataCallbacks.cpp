#include "standin/host/data/DataCallbacks.h"

#include <exception>

namespace korvStandin
{
namespace
{
// Sets a flag for the lifetime of a scope.
class Running
{
public:
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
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
  next_ += 0x10;
  registrations_[handle] = Registration{kind, entity, function, userData};
  if (kind == Kind::PreAuthorize)
    ++preAuthorizeCount_[entity];
  return reinterpret_cast<void*>(handle);
}

bool DataCallbacks::remove(Kind kind, void* handle)
{
  auto it = registrations_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == registrations_.end() || it->second.kind != kind)
    return false;
  if (kind == Kind::PreAuthorize)
  {
    auto count = preAuthorizeCount_.find(it->second.entity);
    if (--count->second == 0)
      preAuthorizeCount_.erase(count);
  }
  registrations_.erase(it);
  return true;
}

std::vector<std::uintptr_t> DataCallbacks::handlesFor(Kind kind, unsigned long entity) const
{
  std::vector<std::uintptr_t> out;
  for (const auto& [handle, r] : registrations_)
  {
    if (r.kind == kind && (r.entity == entity || (kind == Kind::CategoryChange && r.entity == 0)))
      out.push_back(handle);
  }
  return out;
}

void DataCallbacks::categoryChanged(unsigned long entity)
{
  if (categoryRunning_)
    return;
  Running running(categoryRunning_);
  for (std::uintptr_t handle : handlesFor(Kind::CategoryChange, entity))
  {
    // An earlier callback may have removed this registration.
    auto it = registrations_.find(handle);
    if (it == registrations_.end())
      continue;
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
  if (preAuthorizeRunning_ || !hasPreAuthorize(platform))
    return true;
  Running running(preAuthorizeRunning_);
  for (std::uintptr_t handle : handlesFor(Kind::PreAuthorize, platform))
  {
    auto it = registrations_.find(handle);
    if (it == registrations_.end())
      continue;
    const Registration r = it->second;
    int answer = 0;
    try
    {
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
