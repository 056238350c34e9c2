#ifndef KORV_FRAMEWORK_COMMON_PIVIEWPORTS_H
#define KORV_FRAMEWORK_COMMON_PIVIEWPORTS_H

// The host's named viewports, one of which is current; services that act on the
// view act on the current one. "MainView" is the host's main viewport.

#include <string>

enum PIViewportService_t
{
  PI_SERVICE_SET_VIEWPORT = 310,       // the caller's name string, by address
  PI_SERVICE_VIEWPORT_NAME = 311,      // an int index, by address; answers a C string
  PI_SERVICE_VIEWPORT_COUNT = 312,     // an int, by address, written by the host
  PI_SERVICE_NEXT_VIEWPORT = 313,      // no record
  PI_SERVICE_DELETE_VIEWPORT = 314,    // a name string by address; no record deletes all
  PI_SERVICE_CREATE_VIEWPORT = 315,    // catch-all
  PI_SERVICE_TOGGLE_VIEWPORT = 320     // catch-all, sub-operation 0
};

namespace PICommon
{
void setViewport(const std::string& name);
// Name of the viewport at `index` (the host's base); empty when the host knows none.
std::string getViewport(int index);
int getNumViewports();
void nextViewport();
void deleteAllViewports();
void deleteViewport(const std::string& name);
// Extents in the order left x, width, bottom y, height; `percentMode` tells the host
// how to read them.
void createViewport(int percentMode, const std::string& name, double leftX, double width, double bottomY,
                    double height);
// Shows (true) or hides (false) the named viewport.
void toggleViewport(const std::string& name, bool show);
}

#endif
