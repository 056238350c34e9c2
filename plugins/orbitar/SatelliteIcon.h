#ifndef KORV_PLUGINS_ORBITAR_SATELLITEICON_H
#define KORV_PLUGINS_ORBITAR_SATELLITEICON_H

/// The settings dialog's icon: a complete 32 x 32 RGBA PNG file
extern const unsigned char SatelliteSpace_png[];
extern const unsigned int SatelliteSpace_png_size;

#endif
