#ifndef KORV_PLUGINS_RAVELIN_PLUGINCONSTANTS_H
#define KORV_PLUGINS_RAVELIN_PLUGINCONSTANTS_H

// Names the plug-in and its two windows share.

namespace RemoteApiPlugin {

// The host action that opens the control window.
constexpr const char* SHOW_DIALOG_ACTION_NAME = "Show Remote API Server Plug-in";
// The host action that opens the client status window.
constexpr const char* SHOW_STATUSGUI_ACTION_NAME = "Remote API Status";
// The second entry of the control window's interface menu.
constexpr const char* LOOPBACK_INTERFACE = "127.0.0.1";

}  // namespace RemoteApiPlugin

#endif
