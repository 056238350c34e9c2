#ifndef KORV_PLUGINS_EMITCHECK_GUIICONS_H
#define KORV_PLUGINS_EMITCHECK_GUIICONS_H

// The plug-in's icons as GIF images (icons/gen_icons.py draws them): 16x16 for menus
// and mini icons, 32x32 for windows.
namespace GUIICONS
{
extern const unsigned char g_Racket1616[];
extern const unsigned char g_Racket3232[];
}

#endif
