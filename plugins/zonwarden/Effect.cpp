/*
 * Carries out what an alert shows or plays while platforms violate zones. The sound and the screen
 * text share a counting scheme: the start and end called per violation move a count, and the
 * parameterless start and end run when it rises to 1 and falls back to 0. The flashing effect
 * keeps one counted entry per zone instead, and a host timeout that is armed again after each
 * toggle while entries remain. The platform highlight and the log-only effect keep no state of
 * their own.
 */
#include "plugins/zonwarden/Effect.h"

#include <algorithm>
#include <iostream>

#include "core/String.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIOverlayText.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/gui/PIFunctor.h"
#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Platform.h"
#include "utils/AudioFile.h"

namespace GeoAlerts
{
Effect::~Effect() = default;

// ---------------------------------------------------------------------------
void GlobalEffect::start(const Platform&, const UTILS::GeoFilter*)
{
  // Overlapping violations switch the action on once: three starts take the count through 1, 2 and
  // 3, and the parameterless start runs at 1.
  if (++count_ == 1)
    start();
}

void GlobalEffect::end(const Platform&, const UTILS::GeoFilter*)
{
  // The count must not go below zero: from -1 the next start would bring it to 0 and switch
  // nothing on.
  if (count_ == 0)
  {
    std::cerr << "End/Start mismatch on GlobalEffect.\n";
    return;
  }
  if (--count_ == 0)
    end();
}

// ---------------------------------------------------------------------------
SoundEffect::SoundEffect()
{
  const std::string dir = korvCore::getEnvVar("KORVID_DIR");
  // The violation count is still 0 during construction, so this loads the file without playing it.
  if (!dir.empty())
    setFilename(dir + "/data/audio/fire_pager.wav");
}

SoundEffect::~SoundEffect() = default;

std::string SoundEffect::description() const { return "Alarm Sound"; }

void SoundEffect::setFilename(const std::string& fileName)
{
  // Dropping the pointer may not silence the old sound, since callers of sound() can share it;
  // hence the explicit stop.
  if (sound_ != nullptr)
    sound_->stop();
  sound_ = UTILS::AudioFileFactory().loadAudio(fileName);
  // A file changed during an alert is heard at once. When no sound was loaded the effect stays
  // silent.
  if (isActive() && sound_ != nullptr)
    sound_->play();
}

void SoundEffect::start()
{
  if (sound_ != nullptr && !sound_->isPlaying())
    sound_->play();
}

void SoundEffect::end()
{
  if (sound_ != nullptr)
    sound_->stop();
}

// ---------------------------------------------------------------------------
ScreenTextEffect::~ScreenTextEffect() { ScreenTextEffect::end(); }

std::string ScreenTextEffect::description() const { return "Screen Text"; }

void ScreenTextEffect::start()
{
  // A second text would overwrite the one id kept here, and the first could then no longer be
  // removed.
  if (textId_ != NO_TEXT)
    return;
  PICommon::PIOverlayText text;
  text.alignment = 4;  // top left
  text.color = 0xff0000ffu;
  text.fontName = "arialbd.ttf 14";
  text.text = "Geo Alert Violation!";
  // These are percentages of the view, not pixels, because xyInPercent is set below.
  text.x = 1;
  text.y = 99;
  text.xyInPercent = true;
  textId_ = PICommon::createOverlayText(&text);
}

void ScreenTextEffect::end()
{
  if (textId_ == NO_TEXT)
    return;
  PICommon::removeOverlayText(textId_);
  textId_ = NO_TEXT;
}

// ---------------------------------------------------------------------------
std::string BlinkEffect::description() const { return "Blinking Platform"; }

void BlinkEffect::start(const Platform& platform, const UTILS::GeoFilter*)
{
  PIKorvid::setCircleHighlight(platform.id(), true, 0xFFFFFFFFu, true);
}

// A platform the host removed took its highlight with it.
void BlinkEffect::end(const Platform& platform, const UTILS::GeoFilter*)
{
  if (!platform.removedByHost())
    PIKorvid::setCircleHighlight(platform.id(), false, 0u, true);
}

// ---------------------------------------------------------------------------
std::string LogOnlyEffect::description() const { return "History Log"; }
void LogOnlyEffect::start(const Platform&, const UTILS::GeoFilter*) {}
void LogOnlyEffect::end(const Platform&, const UTILS::GeoFilter*) {}

// ---------------------------------------------------------------------------
namespace
{
constexpr unsigned int ALPHA_MASK = 0xFFu;
}

FlashEffect::FlashEffect() : callback_(makeCallbackFunctor(this, &FlashEffect::onTimeout)) {}

FlashEffect::~FlashEffect()
{
  // Every start has had its end by now; a timeout left pending would call a
  // functor bound to this object.
  if (timeout_ != nullptr)
    PICommon::removeTimeout(timeout_);
}

std::string FlashEffect::description() const { return "Flashing Zone"; }

void FlashEffect::start(const Platform&, const UTILS::GeoFilter* zone)
{
  // Platforms violating the same zone share its entry, so the zone is toggled once per timeout and
  // not once per platform.
  auto it = std::find_if(list_.begin(), list_.end(), [zone](const FilterInfo& i) { return i.zone == zone; });
  if (it != list_.end())
  {
    ++it->count;
    return;
  }
  // The 255 is a placeholder: savedAlpha is not read while visible is true, and the first timeout
  // fills it from the zone before hiding it.
  list_.push_back(FilterInfo{zone, 1, 255u, true});
  // One timeout serves all the zones, so a zone that joins while another flashes gets its first
  // toggle in less than the full interval.
  if (timeout_ == nullptr)
    timeout_ = PICommon::createTimeout(INTERVAL_MS, callback_);
}

void FlashEffect::end(const Platform&, const UTILS::GeoFilter* zone)
{
  auto it = std::find_if(list_.begin(), list_.end(), [zone](const FilterInfo& i) { return i.zone == zone; });
  if (it == list_.end())
    return;
  if (--it->count >= 1)
    return;
  // Must come before the erase, which discards savedAlpha: a zone whose last violation ends in the
  // hidden phase would otherwise stay at alpha 0.
  restoreAlpha_(*it);
  list_.erase(it);
  if (list_.empty() && timeout_ != nullptr)
  {
    PICommon::removeTimeout(timeout_);
    timeout_ = nullptr;
  }
}

void FlashEffect::restoreAlpha_(FilterInfo& info)
{
  if (info.visible)
    return;
  if (info.zone != nullptr)
  {
    auto* zone = const_cast<UTILS::GeoFilter*>(info.zone);
    // Only the low 8 bits are replaced: colour 0x11223300 with a saved alpha of 0x80 becomes
    // 0x11223380. The other bits come from the zone as it is now, so a colour changed while hidden
    // is kept.
    zone->setColor((zone->getColor() & ~ALPHA_MASK) | (info.savedAlpha & ALPHA_MASK));
  }
  info.visible = true;
}

void FlashEffect::swapPointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone)
{
  auto it = std::find_if(list_.begin(), list_.end(), [oldZone](const FilterInfo& i) { return i.zone == oldZone; });
  if (it == list_.end() || oldZone == newZone)
    return;
  // Copied before the erase invalidates the iterator; the count, saved alpha and phase travel with
  // the copy.
  FilterInfo moved = *it;
  moved.zone = newZone;
  list_.erase(it);
  list_.push_back(moved);
}

int FlashEffect::onTimeout(PIObject*, void*)
{
  if (list_.empty())
  {
    PICommon::removeTimeout(timeout_);
    timeout_ = nullptr;
    return 0;
  }
  for (FilterInfo& info : list_)
  {
    if (info.zone == nullptr)
      continue;
    auto* zone = const_cast<UTILS::GeoFilter*>(info.zone);
    const unsigned int color = zone->getColor();
    if (info.visible)
    {
      // Read again at each hide, so an alpha edited while the zone is visible becomes the one
      // restored later.
      info.savedAlpha = color & ALPHA_MASK;
      info.visible = false;
      zone->setColor(color & ~ALPHA_MASK);
    }
    else
    {
      info.visible = true;
      zone->setColor((color & ~ALPHA_MASK) | (info.savedAlpha & ALPHA_MASK));
    }
  }
  // Replaces the handle of the timeout that has just run, so that end and the destructor cancel
  // the one now pending.
  timeout_ = PICommon::createTimeout(INTERVAL_MS, callback_);
  return 0;
}
}
