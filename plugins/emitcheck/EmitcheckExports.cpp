/*
 * Hands RacketValidationPlugin to the macro that declares the plugin's exports.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/emitcheck/RacketValidationPlugin.h"

KORV_PLUGIN_EXPORTS(RacketValidationPlugin, 1.902, 20, 0, 1, 12000)
