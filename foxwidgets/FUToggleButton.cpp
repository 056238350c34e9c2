/*
 * Changes how a FOX button ends a press and how large it asks to be. A release counts as a click
 * when the pointer is over the button or the event is a key release. The target is offered the raw
 * release first; if it declines, the button settles its state and then sends the command for a
 * click. A size given to the constructor is kept and later reported as the default size.
 */
#include "foxwidgets/FUToggleButton.h"

#include <fox-1.6/fx.h>

FXDEFMAP(FUToggleButton) FUToggleButtonMap[] = {
    FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, FUToggleButton::onLeftBtnRelease),
};

FXIMPLEMENT(FUToggleButton, FX::FXButton, FUToggleButtonMap, ARRAYNUMBER(FUToggleButtonMap))

FUToggleButton::FUToggleButton() : defaultWidth_(0), defaultHeight_(0) {}

FUToggleButton::FUToggleButton(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* icon, FX::FXObject* target,
                               FX::FXSelector sel, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w,
                               FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXButton(p, text, icon, target, sel, opts, x, y, w, h, pl, pr, pt, pb), defaultWidth_(w), defaultHeight_(h)
{
}

FX::FXint FUToggleButton::getDefaultWidth()
{
  // Zero and negative widths fall back to the label's own; a width of 24 is returned as it is.
  return defaultWidth_ >= 1 ? defaultWidth_ : FX::FXLabel::getDefaultWidth();
}

FX::FXint FUToggleButton::getDefaultHeight()
{
  return defaultHeight_ >= 1 ? defaultHeight_ : FX::FXLabel::getDefaultHeight();
}

long FUToggleButton::onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void* ptr)
{
  const auto* event = static_cast<const FX::FXEvent*>(ptr);
  const bool pressed = (flags & FLAG_PRESSED) != 0;
  bool click = false;
  if (pressed)
    click = underCursor() || (event != nullptr && event->type == FX::SEL_KEYRELEASE);
  if (!isEnabled() || !pressed)
    return 0;
  ungrab();
  if (target != nullptr && target->tryHandle(this, FXSEL(FX::SEL_LEFTBUTTONRELEASE, message), ptr))
    return 1;
  flags &= ~FLAG_PRESSED;
  flags |= FLAG_UPDATE;
  if (state != FX::STATE_ENGAGED)
    setState(FX::STATE_UP);
  // Sent last, so the handler finds the button's state and flags already settled.
  if (click && target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_COMMAND, message), reinterpret_cast<void*>(static_cast<FX::FXival>(1)));
  return 1;
}
