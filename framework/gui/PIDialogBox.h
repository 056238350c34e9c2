#ifndef KORV_FRAMEWORK_GUI_PIDIALOGBOX_H
#define KORV_FRAMEWORK_GUI_PIDIALOGBOX_H

// Top-level host windows: the dialog box a plug-in builds its widgets in, and the
// progress window of a long task.
//
// A plug-in's dialog is a subclass of PIDialogBox whose constructor builds the child
// widgets with the dialog as their parent canvas; the plug-in shows it with show().
// The dialog keeps whether it was shown: false at first, true after show() reached a
// host dialog, false again after hide(). Whether the host shows it now (the user may
// have closed it) is PIWindow::shown(). The host tells close observers when the user
// closes the dialog; the docking flags live in the host.
//
// Every request but show() is sent also without a host handle.

#include <string>

#include "framework/binding/PIObject.h"
#include "framework/gui/PICanvas.h"

namespace FX
{
class FXDialogBox;
}

namespace PIGUI
{
class PIIcon;

class PIDialogBox : public PICanvas
{
public:
  // Told when the user closes a dialog it was registered with; the host calls
  // onClose on its main thread with the dialog proxy that registered it. Belongs to
  // whoever made it: the dialog neither keeps, deletes nor unregisters it, so its
  // owner unregisters it or keeps it alive as long as the dialog.
  class CloseObserver
  {
  public:
    virtual ~CloseObserver() {}
    virtual void onClose(PIDialogBox* dialog) = 0;
  };

  // No host dialog.
  PIDialogBox();
  // Service 114, PI_DATA_POINTER_AND_STRING {icon or null, title} with a copy of the
  // layout block; then 100, also when no dialog came back.
  PIDialogBox(const std::string& title, PIIcon* icon, int options, int width, int height, int padLeft, int padRight,
              int padTop, int padBottom, int hSpacing, int vSpacing);
  ~PIDialogBox() override;

  // Service 115 with the bare host handle, and the shown flag set; nothing at all
  // without a host dialog.
  void show() override;
  // PIWindow::hide() (143), and the shown flag cleared.
  void hide();
  // The shown flag.
  bool isShown() const { return shown_; }

  void setIcon(PIIcon* icon);                                 // 158/6: pointers {h, icon or null}
  void registerCloseObserver(CloseObserver* observer);        // 160/0: pointers {h, observer, this}
  void unregisterCloseObserver(CloseObserver* observer);      // 160/1: pointers {h, observer}
  bool canBeDockable() const;                                 // 161/0: ints[1] != 0, false unanswered
  bool isDockable() const;                                    // 161/1: ints[1] != 0, false unanswered
  void setDockable(bool dockable);                            // 161/2
  void setCanBeDockable(bool canBeDockable);                  // 161/3
  FX::FXDialogBox* getFoxDialogBox();

private:
  bool shown_ = false;
};

// A host progress window: title, label text, value out of a maximum, and a cancel
// state the host keeps (poll isCanceled()). Not a widget: no layout, no children.
// Every request is service 162 and is sent also without a host handle.
class PIProgressDialog : public PIObject
{
public:
  // Sub-operation 0: ints {0, flag, number}; strings {title, label}; pointers {parent
  // or null, null}: the host writes the window's handle into pointers[1]. Then 100.
  // `flag` and `number` pass to the host unchanged.
  PIProgressDialog(PIWindow* parent, const std::string& title, const std::string& label, bool flag, int number);
  // Hides the window (sub-operation 2) always, then ~PIObject destroys it when owned.
  ~PIProgressDialog() override;

  void show();                                  // 1
  void hide();                                  // 2
  void runWhileEvents();                        // 3: the host runs its pending events
  bool isCanceled() const;                      // 4: ints[1] != 0, false unanswered
  int maximum() const;                          // 5: ints[1], 0 unanswered
  int value() const;                            // 6: ints[1], 0 unanswered
  void setMaximum(int maximum);                 // 7
  void setValue(int value);                     // 8
  void setLabelText(const std::string& text);   // 9
};
}

#endif
