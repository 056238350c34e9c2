#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDHUD_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDHUD_H

// Heads-up windows: named areas the host draws over its views. Positions are x
// and y in percent of the view; sizes the left, bottom, right and top edges in
// pixels. The position given at registration is the window's default. Statuses:
// 0 success, non-zero failure (1 without a host, outputs then left as they were).

#include <string>
#include <vector>

namespace PIKorvid
{
int registerHudWindow(const std::string& name, double xPercent, double yPercent);
int removeHudWindow(const std::string& name);
int getAllHudWindows(std::vector<std::string>* names);
int getHudWindowPosition(const std::string& name, double* xPercent, double* yPercent);
int setHudWindowPosition(const std::string& name, double xPercent, double yPercent);
int resetHudWindowPosition(const std::string& name);
int resetAllHudWindowPositions();
int getHudWindowSize(const std::string& name, double* leftPixel, double* bottomPixel, double* rightPixel,
                     double* topPixel);
int setHudWindowSize(const std::string& name, double leftPixel, double bottomPixel, double rightPixel,
                     double topPixel);
}

#endif
