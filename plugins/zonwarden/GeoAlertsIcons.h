/*
 * Declares the images as arrays of unknown length, so sizeof cannot be applied to them through
 * this header; code that uses one gets the address of its first byte and no length.
 */
#ifndef KORV_PLUGINS_ZONWARDEN_GEOALERTSICONS_H
#define KORV_PLUGINS_ZONWARDEN_GEOALERTSICONS_H

// PNG images of the alerts window (16 x 16; alerts32: 32 x 32).
namespace GeoAlerts
{
namespace Icons
{
extern const unsigned char add[];
extern const unsigned char remove[];
extern const unsigned char globe_edit[];
extern const unsigned char white_flag[];
extern const unsigned char alerts[];
extern const unsigned char shapes[];
extern const unsigned char history[];
extern const unsigned char help[];
extern const unsigned char folder[];
extern const unsigned char save[];
extern const unsigned char menu_bars[];
extern const unsigned char alerts32[];
}
}

#endif
