/*
 * Remembers which zones are switched off and keeps an optional attached frame and a list of
 * callbacks in step with that. A change through setEnableState goes to the store, then the frame,
 * then the callbacks; a change reported by the frame goes to the store and the callbacks only.
 * Zones serve as keys by address and are not read here.
 */
#include "geofilter/GeoFilterEnableState.h"

#include <algorithm>

#include "geofilter/PUGeoFilterFrame.h"

// What the attached frame reports: check-box changes, listed zones and rows gone.
class GeoFilterEnableState::EnableStateCallback : public FUGeoFilterFrame::EnableStateCallback
{
public:
  explicit EnableStateCallback(GeoFilterEnableState& store) : store_(store) {}

  void enableStateChanged(const UTILS::GeoFilter* zone, bool enabled) override
  {
    store_.store_(zone, enabled);
    store_.tell_(zone, enabled);
  }
  // The row went: the zone is forgotten, silently.
  void removeState(const UTILS::GeoFilter* zone) override { store_.forgetState(zone); }

private:
  GeoFilterEnableState& store_;
};

GeoFilterEnableState::GeoFilterEnableState() : frameCallback_(new EnableStateCallback(*this)) {}

GeoFilterEnableState::~GeoFilterEnableState() { delete frameCallback_; }

// A zone not in disabled_ counts as enabled, so new zones need no registration.
bool GeoFilterEnableState::enableState(const UTILS::GeoFilter* zone) const { return disabled_.count(zone) == 0; }

void GeoFilterEnableState::store_(const UTILS::GeoFilter* zone, bool enabled)
{
  if (enabled)
    disabled_.erase(zone);
  else
    disabled_.insert(zone);
}

void GeoFilterEnableState::tell_(const UTILS::GeoFilter* zone, bool enabled) const
{
  const std::vector<StateCallback*> callbacks = callbacks_;
  for (StateCallback* callback : callbacks)
    callback->enableStateChanged(zone, enabled);
}

void GeoFilterEnableState::setEnableState(const UTILS::GeoFilter* zone, bool enabled)
{
  if (zone == nullptr || enableState(zone) == enabled)
    return;
  store_(zone, enabled);
  if (frame_ != nullptr)
    frame_->setEnableState(zone, enabled);
  tell_(zone, enabled);
}

// Needed when a zone is deleted: a new zone at the same address would otherwise start out
// disabled.
void GeoFilterEnableState::forgetState(const UTILS::GeoFilter* zone) { disabled_.erase(zone); }

void GeoFilterEnableState::forgetAll() { disabled_.clear(); }

void GeoFilterEnableState::moveState(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  if (oldZone == newZone || newZone == nullptr)
    return;
  // The old zone's state overrides the new one's: old enabled and new disabled ends with neither
  // in disabled_. Neither frame nor callbacks are told.
  const bool enabled = enableState(oldZone);
  disabled_.erase(oldZone);
  store_(newZone, enabled);
}

void GeoFilterEnableState::addCallback(StateCallback* callback)
{
  if (callback != nullptr)
    callbacks_.push_back(callback);
}

void GeoFilterEnableState::removeCallback(StateCallback* callback)
{
  if (callback != nullptr)
    callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback), callbacks_.end());
}

void GeoFilterEnableState::setGeoFilterFrame(PUGeoFilterFrame* frame)
{
  if (frame_ != nullptr)
    frame_->installCallback(nullptr);
  frame_ = frame;
  if (frame_ == nullptr)
    return;
  // The states are pushed before the callback is installed, so reports the frame makes meanwhile
  // do not come back to this store.
  for (const UTILS::GeoFilter* zone : frame_->getAllFilters())
    frame_->setEnableState(zone, enableState(zone));
  frame_->installCallback(frameCallback_);
}
