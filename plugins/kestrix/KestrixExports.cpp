/*
 * Passes DISLoader to the macro that declares the plug-in's exports.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/kestrix/DISLoader.h"

KORV_PLUGIN_EXPORTS(DISPlugin::DISLoader, 1.9022, 22, 0, 1, 12200)
