/*
 * Packs mouse events and pre-draw ticks into a fresh parameter bag for the caller's dispatch
 * function, and takes the mouse answer from the bag, not from dispatch's return value.
 */
#include "standin/host/MouseInput.h"

#include "framework/gui/PIMouseEvent.h"
#include "standin/host/Host.h"
#include "standin/host/display/DisplayFamily.h"

namespace korvStandin
{
int sendMouseEvent(Host& host, const ClientDispatch& dispatch, int kind, int x, int y, unsigned int state, int delta)
{
  if (auto* display = host.family<DisplayFamily>())
  {
    display->user().mouseX = x;
    display->user().mouseY = y;
  }
  // The record lives in this stack frame, so its pointer in the bag is valid only until dispatch
  // returns.
  PIGUI::PIMouseEvent event{x, y, state, delta};
  PIFunctionParams_t params;
  params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(static_cast<unsigned int>(kind));
  params.pointers[PI_PARAM_EVENT_DATA] = &event;
  dispatch(PI_CLIENT_HANDLE_MOUSE_EVENT, &params);
  auto it = params.numbers.find(PI_PARAM_RESULT);
  // A bag without a result counts as 0, not consumed.
  return it == params.numbers.end() ? 0 : static_cast<int>(static_cast<unsigned int>(it->second));
}

void sendPreDraw(const ClientDispatch& dispatch, int first, int second)
{
  PIFunctionParams_t params;
  params.numbers[PI_PARAM_DRAW_FIRST] = static_cast<unsigned long>(static_cast<unsigned int>(first));
  params.numbers[PI_PARAM_DRAW_SECOND] = static_cast<unsigned long>(static_cast<unsigned int>(second));
  dispatch(PI_CLIENT_PRE_DRAW_ON_REFRESH, &params);
}
}
