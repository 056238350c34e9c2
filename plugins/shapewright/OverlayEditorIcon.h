#ifndef KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORICON_H
#define KORV_PLUGINS_SHAPEWRIGHT_OVERLAYEDITORICON_H

namespace OverlayEditor
{
// The 16 x 16 PNG of the editor's menu item and dialog window.
extern const unsigned char OVERLAY_EDITOR_ICON_PNG[];
extern const unsigned int OVERLAY_EDITOR_ICON_PNG_SIZE;
}

#endif
