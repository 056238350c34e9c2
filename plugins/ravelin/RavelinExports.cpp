/*
 * Exports RemoteApiServerPlugin to the host through the plug-in macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/ravelin/RemoteApiServerPlugin.h"

KORV_PLUGIN_EXPORTS(RemoteApiPlugin::RemoteApiServerPlugin, 1.902, 20, 0, 1, 12000)
