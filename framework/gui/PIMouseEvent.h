#ifndef KORV_FRAMEWORK_GUI_PIMOUSEEVENT_H
#define KORV_FRAMEWORK_GUI_PIMOUSEEVENT_H

// The record of a host mouse event, handed to a plug-in with the mouse-event client
// message (its kind travels beside it). Kinds the plug-ins act on: 0 left button
// pressed, 1 left button released, 4 right button pressed, 6 mouse moved, 9 wheel
// turned.

namespace PIGUI
{
struct PIMouseEvent
{
  int x;               // pixel position in the view, from the left
  int y;               // pixel position in the view, from the top
  unsigned int state;  // button and modifier bits
  int delta;           // wheel turn, 120 per notch
};
}

#endif
