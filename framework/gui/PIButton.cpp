/*
 * Builds the proxies for buttons, menus and option menus, whose real widgets live in the host. A
 * constructor fills a record with a parent, menu or icon handle, a text and a callback and passes
 * it to createHostWidget_ with the service number of its kind. Later operations send hostObject
 * along with their request and read the answer from the slot that held a preset, so an unanswered
 * request gives the preset back. The Fox getters cast the handle that foxHandle_ returns to the
 * toolkit class of the widget.
 */
#include "framework/gui/PIButton.h"

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PIIcon.h"

namespace PIGUI
{
namespace
{
void* iconHandle(PIIcon* icon) { return icon != nullptr ? icon->hostObject : nullptr; }

// Shared by buttons and menu items, which differ only in the sub-operation. A null icon is sent as
// a null handle and not skipped.
void setIconOf(void* h, int subOperation, PIIcon* icon)
{
  PICatchAllCall(PI_GUI_ICON).ints({subOperation}).pointers({h, iconHandle(icon)}).send();
}
}

// ---- push button and its kinds ----

PIButton::PIButton(PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, int options, int width,
                   int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  create_(PI_GUI_CREATE_PUSH_BUTTON, parent, label, callback, "PIButton");
}

// Sends nothing. The radio and check buttons build on this constructor and then call create_ with
// their own service; the constructor above would first make a push button for them.
PIButton::PIButton(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
}

PIButton::~PIButton() = default;

// Common path of push, radio and check buttons. The parent is tested before its handle is read,
// and a refused parent leaves a proxy for which no widget was requested.
void PIButton::create_(int id, PICanvas* parent, const std::string& label, FunctorTwoParams__* callback,
                       const char* what)
{
  if (!acceptsParent_(parent, what))
    return;
  PI_DATA_POINTER_STRING_AND_FUNCTION record;
  record.pointer = parent->hostObject;
  record.text = label;
  record.function = callback;
  createHostWidget_(id, record, true);
}

bool PIButton::isChecked() { return checkedValue_(); }
void PIButton::setIcon(PIIcon* icon) { setIconOf(hostObject, PI_ICON_SET_BUTTON, icon); }
// The cast is not checked at run time, so it holds only while the service that made the widget and
// the class named here belong together.
FX::FXButton* PIButton::getFoxButton() { return static_cast<FX::FXButton*>(foxHandle_()); }

PIToolbarButton::PIToolbarButton() : PIButton(0, 0, 0, 2, 2, 2, 2) {}

// Takes no parent: the pointer of the record, which holds the parent for other buttons, carries
// the icon here.
PIToolbarButton::PIToolbarButton(const std::string& text, PIIcon* icon, FunctorTwoParams__* callback)
    : PIButton(0, 0, 0, 2, 2, 2, 2)
{
  PI_DATA_POINTER_STRING_AND_FUNCTION record;
  record.pointer = iconHandle(icon);
  record.text = text;
  record.function = callback;
  createHostWidget_(PI_GUI_CREATE_TOOLBAR_BUTTON, record, true);
}

PIToolbarButton::~PIToolbarButton() = default;

PIRadioButton::PIRadioButton() : PIButton(0, 0, 0, 2, 2, 2, 2) {}

PIRadioButton::PIRadioButton(PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, int options,
                             int width, int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIButton(options, width, height, padLeft, padRight, padTop, padBottom)
{
  // The base constructor has stored the layout by now, and create_ adds only the parent, label and
  // callback.
  create_(PI_GUI_CREATE_RADIO_BUTTON, parent, label, callback, "PIRadioButton");
}

PIRadioButton::~PIRadioButton() = default;

// In FOX a radio button does not derive from FXButton, so there is no such pointer to give. The
// handle is still asked for because of the check that goes with it; getFoxRadioButton gives the
// usable pointer.
FX::FXButton* PIRadioButton::getFoxButton()
{
  foxHandle_();  // asked, and not used
  return nullptr;
}

FX::FXRadioButton* PIRadioButton::getFoxRadioButton() { return static_cast<FX::FXRadioButton*>(foxHandle_()); }

PICheckButton::PICheckButton() : PIButton(0, 0, 0, 2, 2, 2, 2) {}

PICheckButton::PICheckButton(PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, int options,
                             int width, int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIButton(options, width, height, padLeft, padRight, padTop, padBottom)
{
  create_(PI_GUI_CREATE_CHECK_BUTTON, parent, label, callback, "PICheckButton");
}

PICheckButton::~PICheckButton() = default;

// Const, unlike the one in PIButton, so a const check button can be asked too. Both read the same
// value.
bool PICheckButton::isChecked() const { return checkedValue_(); }

FX::FXButton* PICheckButton::getFoxButton()
{
  foxHandle_();  // asked, and not used
  return nullptr;
}

FX::FXCheckButton* PICheckButton::getFoxCheckButton() { return static_cast<FX::FXCheckButton*>(foxHandle_()); }

// ---- menus ----

PIMenuItem::PIMenuItem() : PIButton(0, 0, 0, 2, 2, 2, 2) {}

// There is no acceptsParent_ here, since a null menu is allowed; the test on menu only guards the
// read of its handle.
PIMenuItem::PIMenuItem(PIMenu* menu, const std::string& label, FunctorTwoParams__* callback)
    : PIButton(0, 0, 0, 2, 2, 2, 2)
{
  PI_DATA_POINTER_STRING_AND_FUNCTION record;
  record.pointer = menu != nullptr ? menu->hostObject : nullptr;
  record.text = label;
  record.function = callback;
  createHostWidget_(PI_GUI_CREATE_MENU_ITEM, record, true);
}

PIMenuItem::~PIMenuItem() = default;

// Needs its own version because the host uses another sub-operation for menu items than for
// buttons.
void PIMenuItem::setIcon(PIIcon* icon) { setIconOf(hostObject, PI_ICON_SET_MENU_ITEM, icon); }

FX::FXButton* PIMenuItem::getFoxButton()
{
  foxHandle_();  // asked, and not used
  return nullptr;
}

FX::FXMenuCommand* PIMenuItem::getFoxMenuItem() { return static_cast<FX::FXMenuCommand*>(foxHandle_()); }

PIMenu::PIMenu() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

// The record has no place for a callback, as a menu takes none; its items bring their own.
PIMenu::PIMenu(const std::string& title, PIMenu* parent) : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2)
{
  PI_DATA_POINTER_AND_STRING record;
  record.pointer = parent != nullptr ? parent->hostObject : nullptr;
  record.text = title;
  createHostWidget_(PI_GUI_CREATE_MENU, record, true);
}

PIMenu::~PIMenu() = default;

FX::FXMenuCascade* PIMenu::getFoxMenuCascade() { return static_cast<FX::FXMenuCascade*>(foxHandle_()); }

PIMenuSeparator::PIMenuSeparator() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

PIMenuSeparator::PIMenuSeparator(PIMenu* menu) : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2)
{
  // The service takes the menu's handle itself and not a record, and its result becomes the handle
  // of this proxy. With a null menu nothing is sent.
  if (menu != nullptr)
    hostObject = handle(PI_GUI_CREATE_MENU_SEPARATOR, menu->hostObject);
}

PIMenuSeparator::~PIMenuSeparator() = default;

FX::FXMenuSeparator* PIMenuSeparator::getFoxMenuSeparator()
{
  return static_cast<FX::FXMenuSeparator*>(foxHandle_());
}

// ---- option menu ----

PIOptionMenu::PIOptionMenu(PICanvas* parent, FunctorTwoParams__* callback, int options, int width, int height,
                           int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
  if (!acceptsParent_(parent, "PIOptionMenu"))
    return;
  PI_DATA_POINTER_STRING_AND_FUNCTION record;
  record.pointer = parent->hostObject;
  // The text of the record stays as constructed, because an option menu has no label.
  record.function = callback;
  createHostWidget_(PI_GUI_CREATE_OPTION_MENU, record, true);
}

PIOptionMenu::PIOptionMenu(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom)
    : PIWindow(options, width, height, padLeft, padRight, padTop, padBottom, 2, 2)
{
}

PIOptionMenu::~PIOptionMenu() = default;

int PIOptionMenu::appendOption(const std::string& text)
{
  PI_DATA_POINTER_INT_AND_STRING record;
  record.pointer = hostObject;
  // Goes out as the preset and comes back as the answer: the host writes into this same record, so
  // -1 is left if it does not.
  record.intValue = -1;
  record.text = text;
  handle(PI_GUI_OPTION_MENU_APPEND, &record);
  return record.intValue;
}

int PIOptionMenu::getNumOptions() const
{
  // The 0 in slot 1 is the preset for the count, and the host's answer is read from that slot.
  return PICatchAllCall(PI_GUI_OPTION_MENU).ints({PI_OPTION_COUNT, 0}).pointers({hostObject}).send().intAt(1, 0);
}

std::string PIOptionMenu::getOptionText(int index) const
{
  // The index is passed on without a range check, because the proxy keeps no options to check it
  // against. The empty string holds the place of the answer.
  return PICatchAllCall(PI_GUI_OPTION_MENU)
      .ints({PI_OPTION_TEXT, index})
      .pointers({hostObject})
      .strings({""})
      .send()
      .stringAt(0);
}

int PIOptionMenu::setOptionText(int index, const std::string& text)
{
  // Slot 1 is taken by the index, so the answer needs slot 2. For index 3 the ints are the
  // sub-operation, 3 and 1, and the 1 comes back if nobody answers.
  return PICatchAllCall(PI_GUI_OPTION_MENU)
      .ints({PI_OPTION_SET_TEXT, index, 1})
      .pointers({hostObject})
      .strings({text})
      .send()
      .intAt(2, 1);
}

int PIOptionMenu::removeOption(int index)
{
  // Same layout as setOptionText but without a string; the last int is again the preset and the
  // place of the answer.
  return PICatchAllCall(PI_GUI_OPTION_MENU)
      .ints({PI_OPTION_REMOVE, index, 1})
      .pointers({hostObject})
      .send()
      .intAt(2, 1);
}
}
