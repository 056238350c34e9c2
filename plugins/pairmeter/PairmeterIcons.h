#ifndef KORV_PLUGINS_PAIRMETER_PAIRMETERICONS_H
#define KORV_PLUGINS_PAIRMETER_PAIRMETERICONS_H

// The range data tool's pictures, compiled in (icons/gen_icons.py draws them):
// the tape measure as 16x16 and 32x32 PNG and the preferences picture as GIF.
extern const unsigned char g_TapeMeasure_16x16_png[];
extern const unsigned char g_TapeMeasure_32x32_png[];
extern const unsigned char g_PrefsGIF[];

#endif
