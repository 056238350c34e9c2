/*
 * Exports TimeLate::TimeLatePlugin to the host through the framework's macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/lagwatch/TimeLatePlugin.h"

KORV_PLUGIN_EXPORTS(TimeLate::TimeLatePlugin, 1.902, 20, 0, 1, 12000)
