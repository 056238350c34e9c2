#ifndef KORV_STANDIN_HOST_MOUSEINPUT_H
#define KORV_STANDIN_HOST_MOUSEINPUT_H

// The user's mouse over the view and the host's redraws, as a plug-in receives
// them: the mouse-event client message (the kind, and the event record lent for the
// call) and the pre-draw client message (two integers: the view's width and height
// in pixels). The display family learns where the mouse is first, so that the
// plug-in's questions about what lies under the cursor are answered for that pixel.

#include <functional>

#include "framework/binding/PIFunctionParams.h"

namespace korvStandin
{
class Host;

// A plug-in's client-message entry: (message, bag) -> the handler's result.
typedef std::function<int(int message, PIFunctionParams_t* params)> ClientDispatch;

// Mouse event kinds the plug-ins act on.
enum MouseEventKind : int
{
  MOUSE_LEFT_PRESS = 0,
  MOUSE_LEFT_RELEASE = 1,
  MOUSE_RIGHT_PRESS = 4,
  MOUSE_MOTION = 6,
  MOUSE_WHEEL = 9
};

// One mouse event at pixel (x, y) with the state word and the wheel delta. The
// plug-in's answer: non-zero when it consumed the event.
int sendMouseEvent(Host& host, const ClientDispatch& dispatch, int kind, int x, int y, unsigned int state = 0,
                   int delta = 0);
// One pre-draw tick.
void sendPreDraw(const ClientDispatch& dispatch, int first, int second);
}

#endif
