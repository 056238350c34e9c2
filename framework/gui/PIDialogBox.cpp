/*
 * Turns calls on the dialog and progress proxies into numbered host requests, nearly all of them
 * carrying hostObject. Single-number queries and settings go through intRequest, which sends a
 * value in ints[1] and reads the same slot back. The dialog keeps one piece of state here, shown_,
 * which show() sets and hide() clears; docking and progress values are asked from the host on each
 * call. The progress constructor must take its handle from the creation answer before it registers
 * itself, because registration pairs that handle with the proxy.
 */
#include "framework/gui/PIDialogBox.h"

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PIIcon.h"

namespace PIGUI
{
namespace
{
// Accepts a null icon, so callers can pass one straight through and the host receives a null
// pointer in the icon slot.
void* iconHandle(PIIcon* icon) { return icon != nullptr ? icon->hostObject : nullptr; }

// Services 161 and 162: ints {subOperation, value}; pointers {h}; answers ints[1].
int intRequest(int id, int subOperation, int value, void* h)
{
  // A slot the host leaves alone still holds the value sent, so queries send 0 to read as false or
  // zero when unanswered. isCanceled() sends {4, 0}: if the host writes 1 the result is 1,
  // otherwise it stays 0.
  return PICatchAllCall(id).ints({subOperation, value}).pointers({h}).send().intAt(1, value);
}

// Service 162 with no input but the sub-operation: ints {subOperation}; pointers {h}.
void progressRequest(int subOperation, void* h)
{
  PICatchAllCall(PI_GUI_PROGRESS_DIALOG).ints({subOperation}).pointers({h}).send();
}
}

// ---- dialog box ----

PIDialogBox::PIDialogBox() : PICanvas(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIDialogBox::PIDialogBox(const std::string& title, PIIcon* icon, int options, int width, int height, int padLeft,
                         int padRight, int padTop, int padBottom, int hSpacing, int vSpacing)
    : PICanvas(options, width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing)
{
  PI_DATA_POINTER_AND_STRING record;
  // A dialog has no parent canvas, so unlike the child containers it checks none and uses the
  // record's pointer for the icon.
  record.pointer = iconHandle(icon);
  record.text = title;
  createHostWidget_(PI_GUI_CREATE_DIALOG_BOX, record, true);
}

PIDialogBox::~PIDialogBox() = default;

void PIDialogBox::show()
{
  // Leaving before the flag is set keeps isShown() false for a proxy that has no host dialog.
  if (hostObject == nullptr)
    return;
  handle(PI_GUI_SHOW_DIALOG_BOX, hostObject);
  shown_ = true;
}

void PIDialogBox::hide()
{
  // The qualified name is required: a plain hide() would call this same method again without end.
  PIWindow::hide();
  shown_ = false;
}

void PIDialogBox::setIcon(PIIcon* icon)
{
  PICatchAllCall(PI_GUI_ICON).ints({PI_ICON_SET_DIALOG}).pointers({hostObject, iconHandle(icon)}).send();
}

void PIDialogBox::registerCloseObserver(CloseObserver* observer)
{
  PIDialogBox* self = this;  // onClose receives this proxy back
  PICatchAllCall(PI_GUI_DIALOG_CLOSE_OBSERVER)
      .ints({PI_CLOSE_OBSERVER_REGISTER})
      .pointers({hostObject, observer, self})
      .send();
}

void PIDialogBox::unregisterCloseObserver(CloseObserver* observer)
{
  PICatchAllCall(PI_GUI_DIALOG_CLOSE_OBSERVER).ints({PI_CLOSE_OBSERVER_UNREGISTER}).pointers({hostObject, observer}).send();
}

bool PIDialogBox::canBeDockable() const
{
  return intRequest(PI_GUI_DIALOG_DOCKING, PI_DOCK_CAN_BE_DOCKABLE, 0, hostObject) != 0;
}

bool PIDialogBox::isDockable() const
{
  return intRequest(PI_GUI_DIALOG_DOCKING, PI_DOCK_IS_DOCKABLE, 0, hostObject) != 0;
}

void PIDialogBox::setDockable(bool dockable)
{
  // The answer is dropped, so a caller that must know whether the host took the setting has to ask
  // isDockable() afterwards.
  intRequest(PI_GUI_DIALOG_DOCKING, PI_DOCK_SET_DOCKABLE, dockable ? 1 : 0, hostObject);
}

void PIDialogBox::setCanBeDockable(bool canBeDockable)
{
  intRequest(PI_GUI_DIALOG_DOCKING, PI_DOCK_SET_CAN_BE_DOCKABLE, canBeDockable ? 1 : 0, hostObject);
}

FX::FXDialogBox* PIDialogBox::getFoxDialogBox() { return static_cast<FX::FXDialogBox*>(foxHandle_()); }

// ---- progress dialog ----

PIProgressDialog::PIProgressDialog(PIWindow* parent, const std::string& title, const std::string& label, bool flag,
                                   int number)
{
  // The call needs a name because the new handle comes back inside it, in pointers[1], and is read
  // only after send(). That slot goes out null, so hostObject stays null if the host writes
  // nothing.
  PICatchAllCall call(PI_GUI_PROGRESS_DIALOG);
  call.ints({PI_PROGRESS_CREATE, flag ? 1 : 0, number})
      .strings({title, label})
      .pointers({parent != nullptr ? parent->hostObject : nullptr, nullptr})
      .send();
  hostObject = call.pointerAt(1);

  PI_DATA_POINTER_AND_POINTER record;
  record.pointer = hostObject;
  record.secondPointer = this;
  handle(PI_GUI_REGISTER_PROXY, &record);
}

// This body runs before ~PIObject, so the hide request goes out before the base can destroy the
// window.
PIProgressDialog::~PIProgressDialog() { hide(); }

void PIProgressDialog::show() { progressRequest(PI_PROGRESS_SHOW, hostObject); }
void PIProgressDialog::hide() { progressRequest(PI_PROGRESS_HIDE, hostObject); }
void PIProgressDialog::runWhileEvents() { progressRequest(PI_PROGRESS_RUN_EVENTS, hostObject); }

bool PIProgressDialog::isCanceled() const
{
  return intRequest(PI_GUI_PROGRESS_DIALOG, PI_PROGRESS_IS_CANCELED, 0, hostObject) != 0;
}

// A result of 0 can also mean no answer, so test it before dividing value() by it.
int PIProgressDialog::maximum() const { return intRequest(PI_GUI_PROGRESS_DIALOG, PI_PROGRESS_MAXIMUM, 0, hostObject); }
int PIProgressDialog::value() const { return intRequest(PI_GUI_PROGRESS_DIALOG, PI_PROGRESS_VALUE, 0, hostObject); }

void PIProgressDialog::setMaximum(int maximum)
{
  intRequest(PI_GUI_PROGRESS_DIALOG, PI_PROGRESS_SET_MAXIMUM, maximum, hostObject);
}

void PIProgressDialog::setValue(int value) { intRequest(PI_GUI_PROGRESS_DIALOG, PI_PROGRESS_SET_VALUE, value, hostObject); }

void PIProgressDialog::setLabelText(const std::string& text)
{
  // Text travels in strings, not ints, so this request cannot use either helper above.
  PICatchAllCall(PI_GUI_PROGRESS_DIALOG).ints({PI_PROGRESS_SET_LABEL}).strings({text}).pointers({hostObject}).send();
}
}
