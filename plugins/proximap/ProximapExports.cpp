/*
 * Exports SRTApp as the plugin's entry class through the framework's macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/proximap/SRTApp.h"

KORV_PLUGIN_EXPORTS(SRTApp, 1.902, 20, 0, 1, 12000)
