#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXOVERLAYS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXOVERLAYS_H

// Drawings on plots: GOG overlay files the plotting host loads onto a plot
// (service 508; the host reads the file itself) and three graphics (service 512): a
// circle in plot units, a geographic circle and an animated line. Overlays and
// graphics are opaque handles the host gives out; null (BAD_GRAPHIC for graphics)
// names none.
//
// With no host bound every request answers its preset (named beside it). Status
// results are 0 for success. Latitudes and longitudes are radians, geographic radii
// metres; other coordinates are in the unit codes passed with them.

#include <string>
#include <vector>

#include "framework/plotting/PITavlixTypes.h"

namespace PITavlix
{
// The new overlay's handle; null when the file was not loaded.
void* loadGOGFile(int plotId, const std::string& fileName, bool relative);
int unloadGOGFile(int plotId, void* gog);  // status, 1 with no host
int showGOGFile(void* gog, bool show);     // status, 1 with no host
bool isGOGShown(void* gog);                // false with no host
std::string getGOGFilename(void* gog);     // empty with no host
// Empties `gogs`, lets the host fill it with the plot's overlays and answers how
// many it holds then (0 with no host, and with no list, when nothing is asked).
int retrieveGOGList(int plotId, std::vector<void*>* gogs);
unsigned int getGOGOverrideColor(void* gog);             // 0 with no host
int setGOGOverrideColor(void* gog, unsigned int color);  // status, 1 with no host

// The graphic's handle; BAD_GRAPHIC when nothing was drawn (and with no host).
void* createCircle(int plotId, double centerX, double centerY, double radiusX, double radiusY,
                   UTILS::UnitType_t unitsX, UTILS::UnitType_t unitsY, unsigned int color, double lineWidth,
                   double beginTime, double endTime, bool filled);
void* createGeoCircle(int plotId, double latRadians, double lonRadians, double radiusMeters, unsigned int color,
                      double lineWidth, double beginTime, double endTime, bool filled);
void* createAnimatedLine(int plotId, double x1, double y1, double x2, double y2, UTILS::UnitType_t unitsX,
                         UTILS::UnitType_t unitsY, unsigned int stipple1, unsigned int stipple2, unsigned int color1,
                         unsigned int color2, double lineWidth, double shiftsPerSecond, double beginTime,
                         double endTime);
int removeGraphic(int plotId, void* graphic);  // status, 1 with no host
}

#endif
