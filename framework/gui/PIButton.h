#ifndef KORV_FRAMEWORK_GUI_PIBUTTON_H
#define KORV_FRAMEWORK_GUI_PIBUTTON_H

// What a user presses or picks from: push, toolbar, radio and check buttons, menus,
// menu items, menu separators and option menus. A press, a toggle or a choice calls
// the callback functor given to the constructor (or bound with mapFunction) with the
// proxy as the sender; every such widget hands the host its proxy (service 100).
//
// Widgets made in a parent canvas (push, radio and check buttons, option menus) take
// the seven layout values (options, width, height, padLeft, padRight, padTop,
// padBottom) with spacings 2 and 2; a null parent canvas is refused (nothing sent).
// Menus, menu items, separators and toolbar buttons take no layout values and accept
// a null menu or icon, which they send as null.
//
// The requests of the operations are sent also without a host handle.

#include <string>

#include "framework/gui/PIWindow.h"

namespace FX
{
class FXButton;
class FXRadioButton;
class FXCheckButton;
class FXMenuCommand;
class FXMenuCascade;
class FXMenuSeparator;
}

namespace PIGUI
{
class PICanvas;
class PIIcon;
class PIMenu;

// Service 118, PI_DATA_POINTER_STRING_AND_FUNCTION {parent, label, callback}.
class PIButton : public PIWindow
{
public:
  PIButton(PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, int options, int width,
           int height, int padLeft, int padRight, int padTop, int padBottom);
  // No host widget; for subclasses that obtain theirs otherwise.
  PIButton(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom);
  ~PIButton() override;

  // The check state through service 149; false unless the host reports it set.
  bool isChecked();
  void setIcon(PIIcon* icon);  // 158, sub-operation 7: pointers {h, icon or null}
  FX::FXButton* getFoxButton();

protected:
  void create_(int id, PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, const char* what);
};

// Service 106, PI_DATA_POINTER_STRING_AND_FUNCTION {icon or null, text, callback}.
class PIToolbarButton : public PIButton
{
public:
  PIToolbarButton();
  PIToolbarButton(const std::string& text, PIIcon* icon, FunctorTwoParams__* callback);
  ~PIToolbarButton() override;
};

// Service 121, as the push button.
class PIRadioButton : public PIButton
{
public:
  PIRadioButton();
  PIRadioButton(PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, int options, int width,
                int height, int padLeft, int padRight, int padTop, int padBottom);
  ~PIRadioButton() override;
  FX::FXButton* getFoxButton();  // null always, after the access check
  FX::FXRadioButton* getFoxRadioButton();
};

// Service 122, as the push button.
class PICheckButton : public PIButton
{
public:
  PICheckButton();
  PICheckButton(PICanvas* parent, const std::string& label, FunctorTwoParams__* callback, int options, int width,
                int height, int padLeft, int padRight, int padTop, int padBottom);
  ~PICheckButton() override;
  bool isChecked() const;  // through getValueInt(); false unless the host reports it set
  virtual FX::FXButton* getFoxButton();  // null always, after the access check
  FX::FXCheckButton* getFoxCheckButton();
};

// Service 105, PI_DATA_POINTER_STRING_AND_FUNCTION {menu or null, label, callback}.
// With a null menu the host places the item; a label may carry tab-separated parts
// (accelerator and help texts), passed on unchanged.
class PIMenuItem : public PIButton
{
public:
  PIMenuItem();
  PIMenuItem(PIMenu* menu, const std::string& label, FunctorTwoParams__* callback);
  ~PIMenuItem() override;
  void setIcon(PIIcon* icon);  // 158, sub-operation 0: pointers {h, icon or null}
  virtual FX::FXButton* getFoxButton();  // null always, after the access check
  FX::FXMenuCommand* getFoxMenuItem();
};

// Service 103, PI_DATA_POINTER_AND_STRING {parent menu or null, title}.
class PIMenu : public PIWindow
{
public:
  PIMenu();
  PIMenu(const std::string& title, PIMenu* parent);
  ~PIMenu() override;
  FX::FXMenuCascade* getFoxMenuCascade();
};

// Service 104 with the menu's bare handle, only when a menu is given; no service 100.
class PIMenuSeparator : public PIWindow
{
public:
  PIMenuSeparator();
  explicit PIMenuSeparator(PIMenu* menu);
  ~PIMenuSeparator() override;
  FX::FXMenuSeparator* getFoxMenuSeparator();
};

// A drop-down choice. Service 124, PI_DATA_POINTER_STRING_AND_FUNCTION {parent, "",
// callback}. Its int value is the index of the current option (getValueInt), its
// text value that option's text (getValueText). The options live in the host only.
class PIOptionMenu : public PIWindow
{
public:
  PIOptionMenu(PICanvas* parent, FunctorTwoParams__* callback, int options, int width, int height, int padLeft,
               int padRight, int padTop, int padBottom);
  PIOptionMenu(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom);
  ~PIOptionMenu() override;

  int appendOption(const std::string& text);                // 139 {h, -1, text}: the int, -1 unanswered
  int getNumOptions() const;                                 // 159/0: ints[1], preset 0
  std::string getOptionText(int index) const;                // 159/1: strings[0], preset ""
  int setOptionText(int index, const std::string& text);     // 159/2: ints[2], preset 1
  int removeOption(int index);                               // 159/3: ints[2], preset 1
};
}

#endif
