#ifndef KORV_FRAMEWORK_GUI_PIWINDOW_H
#define KORV_FRAMEWORK_GUI_PIWINDOW_H

// Base of the host widget proxies. The proxy holds the host's handle of a widget the
// host draws (in the hostObject it inherits) and turns each operation into one host
// request; all widget state lives in the host. A window handed to a host service as
// a parent travels as that handle (null for a null window).
//
// Layout: the constructors take (options, width, height, padLeft, padRight, padTop,
// padBottom, hSpacing, vSpacing); the block keeps them in the order the host reads,
// {width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing, options}
// (PIOptionIndex_t). `options` are FOX 1.6 option bits, passed on unchanged.

#include <string>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "framework/common/PIHostWindows.h"

class FunctorTwoParams__;
class PI_DATA_BASE_CLASS;

namespace PIGUI
{
class PIWindow : public PIObject
{
public:
  // The layout of every default-constructed widget: the record default.
  PIWindow();
  PIWindow(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom, int hSpacing,
           int vSpacing);
  // Frees the layout block; ~PIObject then destroys the owned host widget.
  ~PIWindow() override;

  // State. The requests below, apart from the three value getters, are skipped
  // while the proxy has no host handle.
  virtual void show();  // 143 {h, false}
  void hide();          // 143 {h, true}
  void enable();        // 144 {h, true}
  void disable();       // 144 {h, false}
  void setEnabled(bool enabled);
  void check();         // 145 {h, true}
  void uncheck();       // 145 {h, false}
  void setCheck(bool state);
  bool hasFocus();      // 147, the bare handle; false without a handle
  void setFocus();      // 156, the bare handle
  bool shown();         // 148, the bare handle; false without a handle
  // Binds a callback to the widget (146). The functor stays g_FunctorList's.
  virtual void mapFunction(FunctorTwoParams__* functor);

  // Value: a field's text, a spinner's number, a toggle's state, an option menu's index.
  void setValue(const std::string& value);  // 154
  void setValue(int value);                 // 152
  void setValue(double value);              // 153
  // setValue unless the widget has the keyboard focus (the user is typing there).
  void updateValue(const std::string& value);
  void updateValue(int value);
  void updateValue(double value);
  // Sent also without a handle; the presets answer when nobody does.
  std::string getValueText() const;  // 151, preset ""
  int getValueInt() const;           // 149, preset -1
  double getValueDouble() const;     // 150, preset -1.0

  // Size limits, style sheet and cursor (166, 155); sent also without a handle.
  void setMinimumSize(int width, int height);
  void getMinimumSize(int& width, int& height);  // both 0 when nobody answers
  void setMaximumSize(int width, int height);
  void getMaximumSize(int& width, int& height);  // both 0 when nobody answers
  void setStyleSheet(const std::string& styleSheet);
  std::string getStyleSheet();
  void beginCursorOverride(PICommon::PICursorShape_t shape);
  void endCursorOverride();

  // The nine layout values in block order (PIOptionIndex_t); null once destroyed.
  const int* layoutBlock() const { return layout_; }

protected:
  // The widget-creation protocol of every subclass that asks the host for a widget:
  // the record's options block becomes a copy of the layout block, the record goes
  // to the host with `id`, the pointer the host answers becomes the host handle, and
  // when `registersProxy` service 100 then hands the host this proxy, also when the
  // handle stayed null (no host). The owns flag stays true.
  void createHostWidget_(PIServerFunctions_t id, PI_DATA_BASE_CLASS& record, bool registersProxy);
  // Copies the layout block (the record default when there is none) into a record.
  void copyLayoutTo_(PI_DATA_BASE_CLASS& record) const;
  // Service 100: PI_DATA_POINTER_AND_POINTER {host handle, this proxy}.
  void registerProxy_();
  // The check state as the host reports it through getValueInt(): set only for a
  // positive value, so the preset -1 left by an absent host reads as not checked.
  bool checkedValue_() const;
  // Widgets made inside a parent canvas need one: true when `parent` is given,
  // otherwise writes to standard error that the `what` was refused, and the caller
  // then asks the host for nothing, leaving the proxy without a host widget.
  static bool acceptsParent_(const PIWindow* parent, const char* what);
  // What the getFox...() accessors answer: the host handle when the host allows
  // direct access to its FOX widgets (PICommon::verifyFoxVersionDirectAccess, asked
  // on every call), null otherwise.
  void* foxHandle_() const;

  int* layout_;

private:
  void sendFlag_(PIServerFunctions_t id, bool value);
};

// Service 157: the host writes the position (mainX, mainY) of its main window,
// translated, through x and y; both are left as they were when nobody answers.
void translateCoordsFromMainWindow(int* x, int* y, int mainX, int mainY);
}

#endif
