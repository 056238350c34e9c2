/*
 * Turns a left press and release into a platform pick: the press stores the platform under the
 * cursor, and the release compares it with the one there by then. Both do nothing until activate
 * has set active_ to 1.
 */
#include "plugins/shapewright/PlatformMouseTool.h"

#include "framework/display/PIKorvidApplication.h"
#include "framework/gui/PIRegistry.h"

namespace OverlayEditor
{
PlatformMouseTool::~PlatformMouseTool()
{
  listener_.reset();
  deactivate();
}

int PlatformMouseTool::handleMouseEvent(PIGUI::PIMouseEventType_t type, const PIGUI::PIMouseEvent& event)
{
  switch (static_cast<int>(type))
  {
  case 0: return leftPress_(type, event);
  case 1: return leftRelease_(type, event);
  default: return 0;
  }
}

void PlatformMouseTool::activate()
{
  active_ = 1;
  PIGUI::grabMouse();
}

void PlatformMouseTool::deactivate()
{
  PIGUI::ungrabMouse();
  active_ = 0;
}

int PlatformMouseTool::leftPress_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&)
{
  if (active_ != 1)
    return 0;
  pressed_ = PIKorvid::getMouseCursorPlatform();
  return pressed_ != 0 ? 1 : 0;
}

int PlatformMouseTool::leftRelease_(PIGUI::PIMouseEventType_t, const PIGUI::PIMouseEvent&)
{
  if (active_ != 1)
    return 0;
  const unsigned long released = PIKorvid::getMouseCursorPlatform();
  // Pressed on 7 and released on 9: the earlier selection is cleared too, and the listener is not
  // told.
  if (released != pressed_)
  {
    pressed_ = 0;
    selected_ = 0;
    return 0;
  }
  selected_ = released;
  if (listener_)
    listener_->platformSelected(released);
  return 0;
}
}
