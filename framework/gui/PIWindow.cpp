/*
 * Turns widget operations into host requests, keeping only the handle and a block of nine layout
 * ints in the plug-in. Flags, values and callbacks go through sendPair() with a fixed record;
 * sizes, style sheet and cursor use catch-all records. Subclasses create their widget with
 * createHostWidget_(), which must store the handle before the proxy is registered. State changes
 * test that handle first, whereas the value getters send regardless and fall back on presets.
 */
#include "framework/gui/PIWindow.h"

#include <iostream>

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/common/PICommonCore.h"
#include "framework/gui/PIGuiServices.h"

namespace PIGUI
{
namespace
{
// One fixed record {h, value} for one request; answers the host's pointer.
template <class Record, class Value>
void* sendPair(PIServerFunctions_t id, void* h, Value Record::*field, Value value, Value* answer = nullptr)
{
  // The member pointer selects the one field that differs between record types, so the same body
  // serves text, number, bool and functor requests.
  Record record;
  record.pointer = h;
  record.*field = value;
  void* result = handle(id, &record);
  // Read only after handle() returns, when the host may have written over the field. If it did
  // not, the field still holds what was sent: getValueInt() sends -1 and gets -1 back.
  if (answer != nullptr)
    *answer = record.*field;
  return result;
}
}

PIWindow::PIWindow() : PIWindow(0, 0, 0, 2, 2, 2, 2, 2, 2) {}

// The arguments are reordered here: options comes first in the call but last in the block. Options
// 8, width 100 and height 20 give a block that starts 100, 20 and ends with 8.
PIWindow::PIWindow(int options, int width, int height, int padLeft, int padRight, int padTop, int padBottom,
                   int hSpacing, int vSpacing)
    : layout_(new int[PI_OPT_COUNT]{width, height, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing, options})
{
}

PIWindow::~PIWindow()
{
  delete[] layout_;
  // Nulling the pointer keeps layoutBlock() from handing out freed memory while the base
  // destructor runs.
  layout_ = nullptr;
}

void PIWindow::sendFlag_(PIServerFunctions_t id, bool value)
{
  if (hostObject != nullptr)
    sendPair(id, hostObject, &PI_DATA_POINTER_AND_BOOL::boolValue, value);
}

// The flag of this request means hidden, so show() sends false and hide() sends true, the reverse
// of enable() and check().
void PIWindow::show() { sendFlag_(PI_GUI_SHOW, false); }
void PIWindow::hide() { sendFlag_(PI_GUI_SHOW, true); }
void PIWindow::enable() { sendFlag_(PI_GUI_ENABLE, true); }
void PIWindow::disable() { sendFlag_(PI_GUI_ENABLE, false); }
void PIWindow::setEnabled(bool enabled) { enabled ? enable() : disable(); }
void PIWindow::check() { sendFlag_(PI_GUI_CHECK, true); }
void PIWindow::uncheck() { sendFlag_(PI_GUI_CHECK, false); }
void PIWindow::setCheck(bool state) { state ? check() : uncheck(); }

// The host answers yes with a non-null pointer; its value is not otherwise used.
bool PIWindow::hasFocus() { return hostObject != nullptr && handle(PI_GUI_HAS_FOCUS, hostObject) != nullptr; }

void PIWindow::setFocus()
{
  if (hostObject != nullptr)
    handle(PI_GUI_SET_FOCUS, hostObject);
}

bool PIWindow::shown() { return hostObject != nullptr && handle(PI_GUI_SHOWN, hostObject) != nullptr; }

void PIWindow::mapFunction(FunctorTwoParams__* functor)
{
  if (hostObject != nullptr)
    sendPair(PI_GUI_MAP_FUNCTION, hostObject, &PI_DATA_POINTER_AND_FUNCTION::function, functor);
}

void PIWindow::setValue(const std::string& value)
{
  if (hostObject != nullptr)
    sendPair(PI_GUI_SET_VALUE_TEXT, hostObject, &PI_DATA_POINTER_AND_STRING::text, value);
}

void PIWindow::setValue(int value)
{
  if (hostObject != nullptr)
    sendPair(PI_GUI_SET_VALUE_INT, hostObject, &PI_DATA_POINTER_AND_INT::intValue, value);
}

void PIWindow::setValue(double value)
{
  if (hostObject != nullptr)
    sendPair(PI_GUI_SET_VALUE_DOUBLE, hostObject, &PI_DATA_POINTER_AND_DOUBLE::doubleValue, value);
}

void PIWindow::updateValue(const std::string& value)
{
  // Without a handle hasFocus() is false, so setValue() is reached, but it then skips the request
  // itself.
  if (!hasFocus())
    setValue(value);
}

void PIWindow::updateValue(int value)
{
  if (!hasFocus())
    setValue(value);
}

void PIWindow::updateValue(double value)
{
  if (!hasFocus())
    setValue(value);
}

std::string PIWindow::getValueText() const
{
  std::string answer;
  // The explicit std::string() is needed because the template deduces one Value type from the
  // field, the value and the answer, and these must agree.
  sendPair(PI_GUI_GET_VALUE_TEXT, hostObject, &PI_DATA_POINTER_AND_STRING::text, std::string(), &answer);
  return answer;
}

int PIWindow::getValueInt() const
{
  int answer = -1;
  sendPair(PI_GUI_GET_VALUE_INT, hostObject, &PI_DATA_POINTER_AND_INT::intValue, -1, &answer);
  return answer;
}

double PIWindow::getValueDouble() const
{
  double answer = -1.0;
  sendPair(PI_GUI_GET_VALUE_DOUBLE, hostObject, &PI_DATA_POINTER_AND_DOUBLE::doubleValue, -1.0, &answer);
  return answer;
}

void PIWindow::setMinimumSize(int width, int height)
{
  PICatchAllCall(PI_GUI_SIZE_AND_STYLE).ints({PI_SIZE_SET_MINIMUM, width, height}).pointers({hostObject}).send();
}

void PIWindow::getMinimumSize(int& width, int& height)
{
  PICatchAllCall call(PI_GUI_SIZE_AND_STYLE);
  // The two zeros reserve the slots the host fills with width and height; they are also what the
  // caller receives when nobody does.
  call.ints({PI_SIZE_GET_MINIMUM, 0, 0}).pointers({hostObject}).send();
  width = call.intAt(1, 0);
  height = call.intAt(2, 0);
}

void PIWindow::setMaximumSize(int width, int height)
{
  PICatchAllCall(PI_GUI_SIZE_AND_STYLE).ints({PI_SIZE_SET_MAXIMUM, width, height}).pointers({hostObject}).send();
}

void PIWindow::getMaximumSize(int& width, int& height)
{
  PICatchAllCall call(PI_GUI_SIZE_AND_STYLE);
  call.ints({PI_SIZE_GET_MAXIMUM, 0, 0}).pointers({hostObject}).send();
  width = call.intAt(1, 0);
  height = call.intAt(2, 0);
}

void PIWindow::setStyleSheet(const std::string& styleSheet)
{
  PICatchAllCall(PI_GUI_SIZE_AND_STYLE).ints({PI_STYLE_SET}).pointers({hostObject}).strings({styleSheet}).send();
}

std::string PIWindow::getStyleSheet()
{
  return PICatchAllCall(PI_GUI_SIZE_AND_STYLE).ints({PI_STYLE_GET}).pointers({hostObject}).strings({""}).send().stringAt(0);
}

void PIWindow::beginCursorOverride(PICommon::PICursorShape_t shape)
{
  PICatchAllCall(PI_GUI_MOUSE).ints({PI_MOUSE_CURSOR_BEGIN, static_cast<int>(shape)}).pointers({hostObject}).send();
}

void PIWindow::endCursorOverride()
{
  PICatchAllCall(PI_GUI_MOUSE).ints({PI_MOUSE_CURSOR_END}).pointers({hostObject}).send();
}

void PIWindow::copyLayoutTo_(PI_DATA_BASE_CLASS& record) const
{
  // The default block stands in once the destructor has freed layout_, so a record gets nine valid
  // values in either case.
  const int* source = layout_ != nullptr ? layout_ : g_DefaultOpts;
  for (int i = 0; i < PI_OPT_COUNT; ++i)
    record.options[i] = source[i];
}

// Call only after hostObject is set, since the pair ties that handle to this proxy. The host is
// given the bare address of the proxy, not a copy.
void PIWindow::registerProxy_()
{
  PI_DATA_POINTER_AND_POINTER record;
  record.pointer = hostObject;
  record.secondPointer = this;
  handle(PI_GUI_REGISTER_PROXY, &record);
}

void PIWindow::createHostWidget_(PIServerFunctions_t id, PI_DATA_BASE_CLASS& record, bool registersProxy)
{
  // The layout has to be in the record before handle() sends it, as the host creates the widget
  // from that record.
  copyLayoutTo_(record);
  hostObject = handle(id, &record);
  if (registersProxy)
    registerProxy_();
}

// For example, 1 reads as checked, while 0 and -1 do not.
bool PIWindow::checkedValue_() const { return getValueInt() > 0; }

// Callers cast the result to a specific FOX class without a check, so the handle must belong to a
// widget of that kind.
void* PIWindow::foxHandle_() const { return PICommon::verifyFoxVersionDirectAccess() ? hostObject : nullptr; }

bool PIWindow::acceptsParent_(const PIWindow* parent, const char* what)
{
  if (parent != nullptr)
    return true;
  std::cerr << "PIGUI::" << what << ": refused to create a widget without a parent canvas" << std::endl;
  return false;
}

void translateCoordsFromMainWindow(int* x, int* y, int mainX, int mainY)
{
  // The pointers themselves travel in the record and the host writes through them, so x and y must
  // stay valid for the whole request.
  PICatchAllCall(PI_GUI_TRANSLATE_COORDS).ints({0, mainX, mainY}).pointers({x, y}).send();
}
}
