/*
 * Exports OverlayEditorPlugin to the host through the framework's plugin macro.
 */
#include "framework/binding/PIPluginExports.h"
#include "plugins/shapewright/OverlayEditorPlugin.h"

KORV_PLUGIN_EXPORTS(OverlayEditor::OverlayEditorPlugin, 1.902, 20, 0, 1, 12000)
