#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXPLOTS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXPLOTS_H

// Plots of the plotting host (service 507): creating, finding, listing and deleting
// plots, a plot's kind, the plot or plot pair under the mouse cursor or at a screen
// point, mouse positions in plot coordinates, the plot pairs that follow a plot's
// scrolling, and a plot's column widths. A plot is named by an int id; -1 names none.
// Plot pairs are opaque handles (PITavlixPairs.h).
//
// With no host bound every request answers its preset (named beside it) and writes
// nothing through its out-parameters. Status results are 0 for success.

#include <string>
#include <vector>

#include "framework/plotting/PITavlixTypes.h"

namespace PITavlix
{
// The id of the plot with that name; negative when there is none (-1 with no host).
int findPlot(const std::string& name);
PIPlotType_t getPlotType(int plotId);  // PLOTTYPE_SCATTER (0) with no host
// The new plot's id; -1 = not created.
int createPlot(const std::string& name, PIPlotType_t type);
int deletePlot(int plotId);  // status, 1 with no host
// Empties `list`, lets the host fill it with the plot ids and answers how many it
// holds then (0 with no host, and with no list, when nothing is asked).
int retrievePlotList(std::vector<int>* list);

// Cursor and screen queries (mouse and screen positions as the host reports them).
int getPlotUnderCursor();        // -1 with no host
int getPlotAtXY(int x, int y);   // -1 with no host
// The plot coordinates of a mouse position and their units; -1 with no host.
int translateMouseXYToTavlix(int plotId, int mouseX, int mouseY, double* x, double* y, UTILS::UnitType_t* xUnits,
                             UTILS::UnitType_t* yUnits);
// The mouse cursor's plot coordinates and their units; -1 with no host.
int getMouseCursorXY(int plotId, double* x, double* y, UTILS::UnitType_t* xUnits, UTILS::UnitType_t* yUnits);
void* getPairUnderCursor(int plotId);  // null with no host

// The pairs that follow the plot's scrolling along x / y. Status, 1 with no host.
int retrieveScrollXPlotPairs(int plotId, std::vector<void*>* pairs);
int retrieveScrollYPlotPairs(int plotId, std::vector<void*>* pairs);
int setScrollXPlotPairs(int plotId, const std::vector<void*>* pairs);
int setScrollYPlotPairs(int plotId, const std::vector<void*>* pairs);

// A column's width: a percentage when `isPct`, else in the host's own measure.
void setColumnWidth(int plotId, int column, double value, bool isPct);
double getColumnWidth(int plotId, int column);  // 100.0 with no host
}

#endif
