/*
 * Keeps loaded overlays in a map by handle, with a vector beside it that holds the load order, and
 * tells registered observers about loads and unloads. Every handle in the vector must also be in
 * the map, since the listing methods look it up with at(), which throws for a missing key. WVS
 * entries share both containers but raise no events. Events go out through one routine, which
 * hands each call to the installed caller or, without one, makes it directly.
 */
#include "standin/host/display/GogOverlays.h"

#include <algorithm>

#include "framework/display/PIKorvidGOG.h"

namespace korvStandin
{
void GogOverlays::add(void* handle, const GogOverlay& overlay)
{
  // Stored before the event, so an observer that looks the handle up from newGOG finds it.
  overlays_[handle] = overlay;
  order_.push_back(handle);
  if (!overlay.wvs)
    tell_("newGOG", handle, &PIKorvid::GOGEventObserver::newGOG);
}

bool GogOverlays::remove(void* handle)
{
  auto it = overlays_.find(handle);
  if (it == overlays_.end())
    return false;
  // Copied now because observers may unload the overlay during preRemoveGOG, after which the
  // iterator would dangle; for the same reason the erase below goes by handle.
  const bool wvs = it->second.wvs;
  if (!wvs)
    tell_("preRemoveGOG", handle, &PIKorvid::GOGEventObserver::preRemoveGOG);
  if (overlays_.count(handle) == 0)
    return true;  // an observer unloaded it meanwhile, and its observers heard of it
  overlays_.erase(handle);
  order_.erase(std::remove(order_.begin(), order_.end(), handle), order_.end());
  if (!wvs)
    tell_("removedGOG", handle, &PIKorvid::GOGEventObserver::removedGOG);
  return true;
}

GogOverlay* GogOverlays::find(void* handle)
{
  auto it = overlays_.find(handle);
  return it == overlays_.end() ? nullptr : &it->second;
}

void* GogOverlays::findByName(const std::string& name) const
{
  for (void* h : order_)
  {
    const GogOverlay& o = overlays_.at(h);
    // Streams have an empty name, so a search for an empty string finds nothing.
    if (!o.wvs && !o.fileName.empty() && o.fileName == name)
      return h;
  }
  return nullptr;
}

std::vector<std::string> GogOverlays::fileNames(bool wvs) const
{
  std::vector<std::string> names;
  for (void* h : order_)
  {
    const GogOverlay& o = overlays_.at(h);
    if (o.wvs == wvs && !o.fileName.empty())
      names.push_back(o.fileName);
  }
  return names;
}

std::vector<std::string> GogOverlays::attachedFileNames(EntityId host) const
{
  std::vector<std::string> names;
  for (void* h : order_)
  {
    const GogOverlay& o = overlays_.at(h);
    if (!o.wvs && o.host == host && !o.fileName.empty())
      names.push_back(o.fileName);
  }
  return names;
}

bool GogOverlays::addObserver(PIKorvid::GOGEventObserver* observer, void* plugin)
{
  if (observer == nullptr)
    return false;
  for (const Observer& o : observers_)
  {
    // Matched by address alone, so a second plug-in cannot register the same observer either.
    if (o.observer == observer)
      return false;
  }
  observers_.push_back(Observer{observer, plugin});
  return true;
}

bool GogOverlays::removeObserver(PIKorvid::GOGEventObserver* observer)
{
  const auto before = observers_.size();
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [observer](const Observer& o) { return o.observer == observer; }),
                   observers_.end());
  return observers_.size() != before;
}

void GogOverlays::forgetPlugin(void* plugin)
{
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [plugin](const Observer& o) { return o.plugin == plugin; }),
                   observers_.end());
}

void GogOverlays::tell_(const char* what, void* handle, void (PIKorvid::GOGEventObserver::*event)(void*))
{
  // Observers may register, remove or unload while being told: walk a copy and
  // skip those no longer registered.
  const std::vector<Observer> now = observers_;
  for (const Observer& o : now)
  {
    // The check uses the live list and compares addresses without calling the observer, which may
    // be gone by now.
    const bool still = std::any_of(observers_.begin(), observers_.end(),
                                   [&o](const Observer& x) { return x.observer == o.observer; });
    if (!still)
      continue;
    PIKorvid::GOGEventObserver* observer = o.observer;
    auto call = [observer, event, handle] { (observer->*event)(handle); };
    if (caller_)
      caller_(what, call);
    else
      call();
  }
}
}
