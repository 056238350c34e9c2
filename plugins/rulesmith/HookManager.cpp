/*
 * Keeps the host's hooks, the mouse pick and the circle highlights in step. A click asks the host
 * to hook or unhook an entity, and the host's report, arriving through the observer, is what draws
 * or removes the circle. The current track decides which colour a circle gets, so it must be set
 * before the report comes in. The observer acts only while the manager is enabled, which makes the
 * point where that flag changes part of the design.
 */
#include "plugins/rulesmith/HookManager.h"

#include <string>
#include <vector>

#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/gui/PIRegistry.h"

namespace PlatformConfigPlugin
{
namespace
{
constexpr int kButtonRelease = 1;
}

HookManager::HookManager() : hookObserver_(std::make_shared<HookObserver>(this))
{
  PIKorvid::registerHookObserver(hookObserver_.get());
  setEnabled(true);
}

HookManager::~HookManager()
{
  // Done while the observer is still registered, so that the reports of the unhooks can switch the
  // circles off.
  setEnabled(false);
  PIKorvid::removeHookObserver(hookObserver_.get());
  hookObserver_.reset();
}

void HookManager::setCircleHighlight_(unsigned long id, bool on)
{
  if (on)
  {
    PIKorvid::setPreference(id, "drawCircleHilight", "true");
    // Relies on currentTrack_ being up to date: the same call gives the primary or the secondary
    // colour depending on it alone.
    PIKorvid::setPreference(id, "circleHilightColor",
                            std::to_string(id == currentTrack_ ? primaryColor_ : secondaryColor_));
    highlighted_.insert(id);
  }
  else
  {
    PIKorvid::setPreference(id, "drawCircleHilight", "false");
    highlighted_.erase(id);
  }
}

void HookManager::unhookTrack_(unsigned long id)
{
  PIKorvid::setEntityHooked(id, false);
  if (id == currentTrack_)
    currentTrack_ = 0;
}

void HookManager::hookTrack(unsigned long id, bool exclusive)
{
  if (!enabled_ || id == 0)
    return;
  if (exclusive)
  {
    // Kept in a copy because unhooking sets currentTrack_ to 0. With 7 current, a click on 7
    // unhooks it and stops here with no current track; a click on 9 unhooks 7 and makes 9 current.
    const std::uint64_t old = currentTrack_;
    if (old != 0)
      unhookTrack_(old);
    if (old == id)
      return;
    currentTrack_ = id;  // before the request: the observer gives it the primary colour
  }
  PIKorvid::setEntityHooked(id, true);
}

int HookManager::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent&)
{
  if (enabled_ && static_cast<int>(type) == kButtonRelease)
    hookTrack(PIKorvid::getMouseCursorPlatform(), true);
  return 0;
}

void HookManager::setPrimaryColor(unsigned int color)
{
  if (color == primaryColor_)
    return;
  primaryColor_ = color;
  if (currentTrack_ != 0)
    setCircleHighlight_(currentTrack_, true);
}

void HookManager::setSecondaryColor(unsigned int color)
{
  if (color == secondaryColor_)
    return;
  secondaryColor_ = color;
  // A copy, since setCircleHighlight_ writes to highlighted_ during the loop. The current track is
  // among the ids and simply gets its primary colour again.
  const std::set<std::uint64_t> ids = highlighted_;
  for (std::uint64_t id : ids)
    setCircleHighlight_(id, true);
}

void HookManager::setEnabled(bool enabled)
{
  if (enabled == enabled_)
    return;
  if (enabled)
  {
    // With no current track, every entity found already hooked is circled in the secondary colour.
    currentTrack_ = 0;
    PIGUI::grabMouse();
    std::vector<unsigned long> hooked;
    PIKorvid::getEntityHooks(hooked);
    for (unsigned long id : hooked)
      setCircleHighlight_(id, true);
    enabled_ = true;
  }
  else
  {
    PIGUI::ungrabMouse();
    // Still enabled while the host reports the unhooks: their circles go off.
    PIKorvid::unhookAllEntities();
    enabled_ = false;
  }
}

void HookManager::entityRemoved(unsigned long id)
{
  highlighted_.erase(id);
  if (currentTrack_ == id)
    currentTrack_ = 0;
}

void HookManager::scenarioDeleted()
{
  highlighted_.clear();
  currentTrack_ = 0;
}

// Draws the circle for hooks requested by hookTrack, which sends no highlight itself.
void HookManager::HookObserver::hooked(unsigned long id)
{
  if (manager_->enabled_)
    manager_->setCircleHighlight_(id, true);
}

void HookManager::HookObserver::unhooked(unsigned long id)
{
  if (!manager_->enabled_)
    return;
  // Covers a current track unhooked by something other than a click, so the next click on it hooks
  // it again.
  if (manager_->currentTrack_ == id)
    manager_->currentTrack_ = 0;
  manager_->setCircleHighlight_(id, false);
}
}
