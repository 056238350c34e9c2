/*
 * Declares the menu item's PNG image, with its size beside the unsized array.
 */
#ifndef KORV_PLUGINS_ZONWARDEN_GEOALERTSICON_H
#define KORV_PLUGINS_ZONWARDEN_GEOALERTSICON_H

namespace GeoAlerts
{
extern const unsigned char GeoAlertsIcon_png[];
extern const unsigned int GeoAlertsIcon_png_size;
}

#endif
