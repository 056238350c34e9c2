/*
 * Extends the FOX list box by routing events of its inner parts through the box: right clicks on
 * the field and the list go on to the target, and left presses on the field and the menu button
 * pass through one shared step. That step records the current item or, when the drop-down is open,
 * restores the recorded one. It must run before FOX opens or closes the drop-down, since it tells
 * the cases apart by whether the pane is shown.
 */
#include "foxwidgets/FUListBox.h"

#include <algorithm>

#include <fox-1.6/fx.h>

FXDEFMAP(FUListBox) FUListBoxMap[] = {
    FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, FX::FXListBox::ID_LIST, FUListBox::onRightButtonPress),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, FX::FXListBox::ID_LIST, FUListBox::onRightButtonRelease),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, FX::FXListBox::ID_FIELD, FUListBox::onRightButtonPress),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, FX::FXListBox::ID_FIELD, FUListBox::onRightButtonRelease),
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, FX::FXListBox::ID_FIELD, FUListBox::onFieldButton),
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, FUListBox::ID_MENUBUTTON, FUListBox::onMenuButton),
};

FXIMPLEMENT(FUListBox, FX::FXListBox, FUListBoxMap, ARRAYNUMBER(FUListBoxMap))

FUListBox::FUListBox() : originalIndex_(-1) {}

FUListBox::FUListBox(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel, FX::FXuint opts, FX::FXint x,
                     FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXListBox(p, target, sel, opts, x, y, w, h, pl, pr, pt, pb), originalIndex_(-1)
{
  button->setTarget(this);
  button->setSelector(ID_MENUBUTTON);
  originalIndex_ = getCurrentItem();
}

bool FUListBox::hasFocus() const
{
  return FX::FXWindow::hasFocus() || field->hasFocus() || pane->hasFocus() || button->hasFocus() ||
         list->hasFocus();
}

FX::FXint FUListBox::getDefaultWidth()
{
  FX::FXint widest = 0;
  FX::FXFont* font = getFont();
  for (FX::FXint i = 0; i < getNumItems(); ++i)
    widest = std::max(widest, font->getTextWidth(getItemText(i)));
  // With a widest text of 80, paddings of 2 and 2, a border of 2 and a button of 15, this gives 80
  // + 4 + 4 + 15 = 103.
  const FX::FXint own = widest + field->getPadLeft() + field->getPadRight() + 2 * getBorderWidth() +
                        button->getDefaultWidth();
  return std::max(FX::FXListBox::getDefaultWidth(), own);
}

void FUListBox::trackOriginalIndex_()
{
  // An index of -1, or one past the end after items were removed, cannot be restored; the current
  // item is recorded instead.
  if (pane->shown() && originalIndex_ >= 0 && originalIndex_ < getNumItems())
  {
    setCurrentItem(originalIndex_, false);
    // The call above does not notify, so the target hears of the restored index here, under the
    // box's own message number.
    if (target != nullptr)
      target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), reinterpret_cast<void*>(static_cast<FX::FXival>(getCurrentItem())));
    return;
  }
  originalIndex_ = getCurrentItem();
}

long FUListBox::onRightButtonPress(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (target == nullptr)
    return 0;
  return target->tryHandle(this, FXSEL(FX::SEL_RIGHTBUTTONPRESS, message), ptr) ? 1 : 0;
}

long FUListBox::onRightButtonRelease(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (target == nullptr)
    return 0;
  return target->tryHandle(this, FXSEL(FX::SEL_RIGHTBUTTONRELEASE, message), ptr) ? 1 : 0;
}

long FUListBox::onFieldButton(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  trackOriginalIndex_();
  return FX::FXListBox::onFieldButton(sender, sel, ptr);
}

long FUListBox::onMenuButton(FX::FXObject*, FX::FXSelector, void*)
{
  trackOriginalIndex_();
  // Zero marks the press as unhandled, so the button goes on to open or close its pane.
  return 0;
}
