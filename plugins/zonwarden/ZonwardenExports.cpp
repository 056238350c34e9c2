/*
 * Exports GeoAlerts::GeoAlertsPlugin to the host through the framework's plug-in macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/zonwarden/GeoAlertsPlugin.h"

KORV_PLUGIN_EXPORTS(GeoAlerts::GeoAlertsPlugin, 1.902, 20, 0, 1, 12000)
