/*
 * Exports VPHKPlugin to the host through the framework's export macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/panekeys/VPHKPlugin.h"

KORV_PLUGIN_EXPORTS(VPHKPlugin, 1.902, 20, 0, 1, 12000)
