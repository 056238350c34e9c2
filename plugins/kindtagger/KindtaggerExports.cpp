/*
 * Exports ModelInCD::Plugin to the host, declaring framework version 12700.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/kindtagger/Plugin.h"

KORV_PLUGIN_EXPORTS_FRAMEWORK_VERSION(ModelInCD::Plugin, 12700)
