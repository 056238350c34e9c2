/*
 * Exports TavenRangeLoader as this plugin's loader class, through the KORV_PLUGIN_EXPORTS macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/pairmeter/TavenRangeLoader.h"

KORV_PLUGIN_EXPORTS(TavenRangeLoader, 1.902, 20, 0, 1, 12000)
