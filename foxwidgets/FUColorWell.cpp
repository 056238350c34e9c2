/*
 * Turns a double click on a colour well into a modal colour dialog and keeps the well in step
 * while that dialog is open. A button release becomes click messages the well sends to itself, and
 * the double click builds the dialog on the stack with the well as its target. Colour messages
 * from the selector pass through the dialog to the well under its ID_COLORDIALOG, so the colour
 * changes before Accept is pressed. Cancel therefore has to put the old colour back.
 */
#include "foxwidgets/FUColorWell.h"

#include <memory>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUFoxUtils.h"

#include "foxwidgets/FUColorSelector.h"

FXDEFMAP(FUColorWell) FUColorWellMap[] = {
    FXMAPFUNC(FX::SEL_PAINT, 0, FUColorWell::onPaint),
    FXMAPFUNC(FX::SEL_DOUBLECLICKED, 0, FUColorWell::onDoubleClicked),
    FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, FUColorWell::onLeftBtnRelease),
};

FXIMPLEMENT(FUColorWell, FX::FXColorWell, FUColorWellMap, ARRAYNUMBER(FUColorWellMap))

namespace
{
}

FUColorWell::FUColorWell(FX::FXComposite* p, FX::FXColor clr, FX::FXObject* target, FX::FXSelector sel,
                         FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl,
                         FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXColorWell(p, clr, target, sel, opts, x, y, w, h, pl, pr, pt, pb)
{
}

long FUColorWell::onPaint(FX::FXObject* sender, FX::FXSelector sel, void* ptr)
{
  if (isEnabled())
    return FX::FXColorWell::onPaint(sender, sel, ptr);
  // Disabled: white and black halves instead of the colour.
  const FX::FXColor saved[2] = {wellColor[0], wellColor[1]};
  // The base class paints from wellColor, so the two entries are swapped for this one call and
  // must be restored afterwards, or the well would stay black and white once enabled again.
  wellColor[0] = 0xffffffff;
  wellColor[1] = 0xff000000;
  const long handled = FX::FXColorWell::onPaint(sender, sel, ptr);
  wellColor[0] = saved[0];
  wellColor[1] = saved[1];
  return handled;
}

long FUColorWell::onLeftBtnRelease(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  // Copied before the drag bits are cleared below, since the test for SEL_ENDDRAG needs to know
  // whether a drag was under way.
  const FX::FXuint before = flags;
  if (!isEnabled())
    return 1;
  ungrab();
  flags &= ~(FLAG_TRYDRAG | FLAG_DODRAG);
  flags |= FLAG_UPDATE;
  // A target that handles the release ends the matter: neither the drag end nor a click message
  // follows.
  if (target != nullptr && target->tryHandle(this, FXSEL(FX::SEL_LEFTBUTTONRELEASE, message), ptr))
    return 1;
  if (before & FLAG_DODRAG)
    handle(this, FXSEL(FX::SEL_ENDDRAG, 0), ptr);
  if (event != nullptr)
  {
    // Id 0 sends these back through the well's own message map, so a count of 2 arrives in
    // onDoubleClicked. Other counts send nothing.
    if (event->click_count == 1)
      handle(this, FXSEL(FX::SEL_CLICKED, 0), UTILS::colorAsData(rgba));
    else if (event->click_count == 2)
      handle(this, FXSEL(FX::SEL_DOUBLECLICKED, 0), UTILS::colorAsData(rgba));
  }
  return 1;
}

long FUColorWell::onDoubleClicked(FX::FXObject*, FX::FXSelector, void*)
{
  // The target is asked first and can replace the dialog by handling the message.
  if (target != nullptr && target->tryHandle(this, FXSEL(FX::SEL_DOUBLECLICKED, message), UTILS::colorAsData(rgba)))
    return 1;
  if (options & FX::COLORWELL_SOURCEONLY)
    return 1;
  FUColorDialog dialog(this, "Color Dialog", 0, nullptr, 0, 0, 0, 0, 0);
  // Taken before execute(), because rgba follows the selector while the dialog runs.
  const FX::FXColor before = rgba;
  dialog.setTarget(this);
  dialog.setSelector(FX::FXColorWell::ID_COLORDIALOG);
  dialog.setRGBA(before);
  dialog.setOpaqueOnly(isOpaqueOnly());
  // After Accept nothing is left to do, as the well already took the colour from the dialog's
  // messages.
  if (!dialog.execute(FX::PLACEMENT_CURSOR))
  {
    // Cancelled: the colour the well had before, and the target told so. (FXColorWell
    // passes no SEL_CHANGED or SEL_COMMAND of id 0 on, so the target hears it here.)
    setRGBA(before, false);
    if (target != nullptr)
    {
      target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), UTILS::colorAsData(before));
      target->tryHandle(this, FXSEL(FX::SEL_COMMAND, message), UTILS::colorAsData(before));
    }
  }
  return 1;
}

// ---- Colour dialog -------------------------------------------------------------

FXDEFMAP(FUColorDialog) FUColorDialogMap[] = {
    FXMAPFUNC(FX::SEL_CHANGED, FUColorDialog::ID_COLORSELECTOR, FUColorDialog::onChgColor),
    FXMAPFUNC(FX::SEL_COMMAND, FUColorDialog::ID_COLORSELECTOR, FUColorDialog::onCmdColor),
};

FXIMPLEMENT(FUColorDialog, FX::FXDialogBox, FUColorDialogMap, ARRAYNUMBER(FUColorDialogMap))

FUColorDialog::FUColorDialog(FX::FXWindow* owner, const FX::FXString& name, FX::FXuint opts, FX::FXObject* tgt,
                             FX::FXSelector sel, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
    : FX::FXDialogBox(owner, name, opts | FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, x, y, w, h, 0, 0, 0,
                      0, 4, 4)
{
  target = tgt;
  message = sel;
  // The selector is a child window, so FOX deletes it along with the dialog; the destructor only
  // invalidates the pointer.
  colorbox = new FUColorSelector(this, this, ID_COLORSELECTOR, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  colorbox->acceptButton()->setTarget(this);
  colorbox->acceptButton()->setSelector(FX::FXDialogBox::ID_ACCEPT);
  colorbox->cancelButton()->setTarget(this);
  colorbox->cancelButton()->setSelector(FX::FXDialogBox::ID_CANCEL);
}

FUColorDialog::~FUColorDialog() { colorbox = reinterpret_cast<FUColorSelector*>(-1L); }

long FUColorDialog::onChgColor(FX::FXObject*, FX::FXSelector, void* ptr)
{
  // The selector's id is replaced by the dialog's own message and the sender becomes the dialog,
  // so the target sees one source whatever lies inside.
  if (target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), ptr);
  return 1;
}

long FUColorDialog::onCmdColor(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_COMMAND, message), ptr);
  return 1;
}

void FUColorDialog::setRGBA(FX::FXColor clr) { colorbox->setRGBA(clr); }
FX::FXColor FUColorDialog::getRGBA() const { return colorbox->getRGBA(); }
void FUColorDialog::setOpaqueOnly(FX::FXbool forceopaque) { colorbox->setOpaqueOnly(forceopaque); }
FX::FXbool FUColorDialog::isOpaqueOnly() const { return colorbox->isOpaqueOnly(); }

void FUColorDialog::save(FX::FXStream& store) const
{
  // load() must read in this same order: the window state first, then the selector.
  FX::FXTopWindow::save(store);
  store << colorbox;
}

void FUColorDialog::load(FX::FXStream& store)
{
  FX::FXTopWindow::load(store);
  store >> colorbox;
}
