/*
 * Exports TLELoader to the plug-in framework through one macro expansion.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/orbitar/TLELoader.h"

KORV_PLUGIN_EXPORTS(TLELoader, 1.902, 20, 0, 1, 12000)
