#ifndef KORV_PLUGINS_RULESMITH_HOOKMANAGER_H
#define KORV_PLUGINS_RULESMITH_HOOKMANAGER_H

// Hooking tracks by clicking them, and circle highlights on every hooked entity:
// the track picked last with the mouse is circled in the primary colour, every
// other hooked entity in the secondary colour (the entity preferences
// "drawCircleHilight" and "circleHilightColor"). While enabled the manager holds
// the host's mouse grab; disabling it releases the grab and unhooks everything.
// Host main thread only. The host may report hooks from inside the requests
// made here; the manager's state is set before each request so that those
// reports see it.

#include <cstdint>
#include <memory>
#include <set>

#include "framework/binding/PIApplication.h"
#include "framework/display/PIKorvidContextMenus.h"

namespace PlatformConfigPlugin
{
class HookManager
{
public:
  // Colours in the host's colour format, passed on as decimal text.
  static constexpr unsigned int kDefaultPrimaryColor = 0x0200FFFF;
  static constexpr unsigned int kDefaultSecondaryColor = 0xFFFF00FF;

  // Registers with the host and enables itself: grabs the mouse and circles
  // every entity the host already has hooked.
  HookManager();
  // Disables itself (mouse released, every entity unhooked) and unregisters.
  virtual ~HookManager();
  HookManager(const HookManager&) = delete;
  HookManager& operator=(const HookManager&) = delete;

  unsigned int primaryColor() const { return primaryColor_; }
  unsigned int secondaryColor() const { return secondaryColor_; }
  bool enabled() const { return enabled_; }
  // The track picked last with the mouse; 0 when none.
  unsigned long currentTrack() const { return currentTrack_; }

  // Nothing while disabled or for id 0. Exclusive (a mouse pick): unhooks the
  // current track; picking it again stops there, else the id becomes the
  // current track and is hooked. Not exclusive: hooks the id beside the others.
  void hookTrack(unsigned long id, bool exclusive);
  // A button release picks the platform under the cursor. Always answers 0 (not
  // handled), so the host goes on with its own handling.
  int handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event);
  // Each sends the highlights again when the value changes, nothing otherwise.
  void setPrimaryColor(unsigned int color);
  void setSecondaryColor(unsigned int color);
  void setEnabled(bool enabled);
  // The host removed the entity: it is no longer highlighted or the current track,
  // and nothing is asked about it again.
  void entityRemoved(unsigned long id);
  // The host deleted the scenario: every entity went, unhooked without a word.
  void scenarioDeleted();

  class HookObserver : public PIKorvid::HookObserver
  {
  public:
    explicit HookObserver(HookManager* manager) : manager_(manager) {}
    void hooked(unsigned long id) override;
    void unhooked(unsigned long id) override;

  private:
    HookManager* manager_;
  };

private:
  void unhookTrack_(unsigned long id);
  void setCircleHighlight_(unsigned long id, bool on);

  bool enabled_ = false;
  std::uint64_t currentTrack_ = 0;
  unsigned int primaryColor_ = kDefaultPrimaryColor;
  unsigned int secondaryColor_ = kDefaultSecondaryColor;
  std::shared_ptr<HookObserver> hookObserver_;
  std::set<std::uint64_t> highlighted_;
};
}

#endif
