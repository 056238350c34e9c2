#ifndef KORV_GEOFILTER_REFUSALBOX_H
#define KORV_GEOFILTER_REFUSALBOX_H

// The message boxes of the zone windows (the zone form's refusals, the alerts window's
// load and save errors): FOX's error or warning box with its OK button, at least as
// wide as a window manager's title bar needs to show the whole title. FXMessageBox is
// as wide as its text: a short text ("The polygon must be convex.") under a longer
// title gave a box whose title bar cut the title ("Unable to... geofilter").

#include <string>

namespace FX
{
class FXApp;
class FXWindow;
}

namespace UTILS
{
// Shows the box modally over `owner` (FXMessageBox::error, or ::warning) and returns
// its answer (MBOX_CLICKED_OK).
unsigned int showRefusal(FX::FXWindow* owner, const std::string& caption, const std::string& text,
                         bool warning = false);

// The least width of such a box: the caption in the bold face of the application's
// normal font (the face window managers draw titles in), and beside it the room of a
// title bar's icon and buttons: nine times the font's height. Under openbox's default
// theme a box of 259 pixels cut "Unable to create geofilter" (177 pixels in bold), one
// of 300 showed it whole.
int titleBarWidth(FX::FXApp* app, const std::string& caption);
}

#endif
