/*
 * Makes PlatformConfigurationPlugin available as a plugin through one export macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/rulesmith/PlatformConfigurationPlugin.h"

KORV_PLUGIN_EXPORTS(PlatformConfigurationPlugin, 1.9021, 21, 0, 1, 12100)
