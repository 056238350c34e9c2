#ifndef KORV_PLUGINS_RAVELIN_GUIICONS_H
#define KORV_PLUGINS_RAVELIN_GUIICONS_H

namespace GUIIcons {
// The plug-in icon: a complete PNG file in memory.
extern const unsigned char g_Network_Workgroup_png_16_16[];
extern const unsigned int g_Network_Workgroup_png_16_16_size;
}

#endif
