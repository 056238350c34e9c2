#ifndef KORV_FRAMEWORK_COMMON_PIHOSTWINDOWS_H
#define KORV_FRAMEWORK_COMMON_PIHOSTWINDOWS_H

// Small host services of the plug-ins' user interfaces: wait cursor and cursor
// overrides, an immediate redraw of the view, the draw-on-refresh priority, toasts,
// the modal message box, and the host's own toolkit objects (FOX 1.6). The host owns
// every toolkit object returned here; plug-ins never delete them, and each call asks
// the host anew.

#include <string>

namespace FX
{
class FXApp;
class FXWindow;
}

namespace PIGUI
{
class PIWindow;
}

enum PIHostWindowService_t
{
  PI_SERVICE_PLUGIN_TOOLBAR = 10,
  PI_SERVICE_PLUGIN_MENU_PANE = 11,
  PI_SERVICE_APPLICATION = 12,
  PI_SERVICE_MAIN_WINDOW_HANDLE = 13,
  PI_SERVICE_MAIN_WINDOW = 14,
  PI_SERVICE_MESSAGE_BOX = 306,
  PI_SERVICE_REDRAW = 316,
  PI_SERVICE_CURSOR = 318,
  PI_SERVICE_TOAST = 324,
  PI_SERVICE_DRAW_PRIORITY = 327
};

enum PICursorOperation_t
{
  PI_CURSOR_BEGIN_WAIT = 0,
  PI_CURSOR_END_WAIT = 1,
  PI_CURSOR_BEGIN_OVERRIDE = 2,
  PI_CURSOR_END_OVERRIDE = 3
};

namespace PICommon
{
// The host defines the shape values; any int travels unchanged.
enum PICursorShape_t : int
{
};

enum ToastDuration : int
{
  TOASTDURATION_SHORT = 0,
  TOASTDURATION_LONG = 1
};

// Every begin is to be followed by one end of the same kind.
void beginWaitCursor();
void endWaitCursor();
void beginCursorOverride(PICursorShape_t shape);
void endCursorOverride();

void forceOpenGLRedraw();
// 0 when the host took the priority; 1 without a host.
int registerDrawOnRefreshPriority(int priority);
// 0 when the host showed the toast; 1 without a host.
int showToastNotification(const std::string& message, ToastDuration duration);
// Modal box, title first. A null parent is valid.
void debugMsgBox(const std::string& title, const std::string& message, PIGUI::PIWindow* parent);

// Null without a host (or when the host has no windows).
FX::FXApp* getApplication();
FX::FXWindow* getMainWindow();
void* getPluginToolbar();
void* getPluginMenuPane();
void* getMainWindowHandle();
}

#endif
