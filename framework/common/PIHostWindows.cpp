/*
 * Wraps small user-interface requests in three calling styles. Cursor, priority and toast requests
 * go as catch-all calls with int lists, the message box passes a record by address, and the
 * toolkit getters use the pointer that the host call itself returns. The native window handle is
 * the exception, since it comes back through an out parameter.
 */
#include "framework/common/PIHostWindows.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/gui/PIWindow.h"

namespace PICommon
{
namespace
{
void cursorRequest(std::initializer_list<int> ints) { PICatchAllCall(PI_SERVICE_CURSOR).ints(ints).send(); }
}

void beginWaitCursor() { cursorRequest({PI_CURSOR_BEGIN_WAIT}); }
void endWaitCursor() { cursorRequest({PI_CURSOR_END_WAIT}); }
// The shape follows the operation directly as ints[1], because cursor requests reserve no result
// slot.
void beginCursorOverride(PICursorShape_t shape) { cursorRequest({PI_CURSOR_BEGIN_OVERRIDE, shape}); }
void endCursorOverride() { cursorRequest({PI_CURSOR_END_OVERRIDE}); }

void forceOpenGLRedraw() { handle(PI_SERVICE_REDRAW, nullptr); }

int registerDrawOnRefreshPriority(int priority)
{
  // A priority of 5 sends {0, 1, 5}, and the answer replaces the middle value.
  return PICatchAllCall(PI_SERVICE_DRAW_PRIORITY).ints({0, 1, priority}).send().intAt(1, 1);
}

int showToastNotification(const std::string& message, ToastDuration duration)
{
  return PICatchAllCall(PI_SERVICE_TOAST).ints({0, 1, duration}).strings({message}).send().intAt(1, 1);
}

void debugMsgBox(const std::string& title, const std::string& message, PIGUI::PIWindow* parent)
{
  PI_DATA_POINTER_STRING_AND_STRING record;
  record.pointer = parent != nullptr ? parent->hostObject : nullptr;
  record.text = title;
  record.secondText = message;
  handle(PI_SERVICE_MESSAGE_BOX, &record);
}

FX::FXApp* getApplication() { return static_cast<FX::FXApp*>(handle(PI_SERVICE_APPLICATION, nullptr)); }
FX::FXWindow* getMainWindow() { return static_cast<FX::FXWindow*>(handle(PI_SERVICE_MAIN_WINDOW, nullptr)); }
void* getPluginToolbar() { return handle(PI_SERVICE_PLUGIN_TOOLBAR, nullptr); }
void* getPluginMenuPane() { return handle(PI_SERVICE_PLUGIN_MENU_PANE, nullptr); }

void* getMainWindowHandle()
{
  // Starts as null so that a call which writes nothing yields null, not an indeterminate pointer.
  void* windowHandle = nullptr;
  handle(PI_SERVICE_MAIN_WINDOW_HANDLE, &windowHandle);
  return windowHandle;
}
}
