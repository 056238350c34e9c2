/*
 * Wraps the host's plot requests: plot ids travel as ints, plot pairs as opaque handles, and mouse
 * positions come back through the caller's pointers. Most calls pass the plot id by value, but the
 * request for the pair under the cursor and the four scroll requests pass its address in the
 * pointer list.
 */
#include "framework/plotting/PITavlixPlots.h"

#include "framework/plotting/PITavlixCall.h"
#include "framework/plotting/PITavlixListCall.h"

namespace PITavlix
{
int findPlot(const std::string& name) { return PITavlixCall(Request::findPlot).strings({name}).send().intAnswer(); }

PIPlotType_t getPlotType(int plotId)
{
  return static_cast<PIPlotType_t>(PITavlixCall(Request::getPlotType).ints({plotId}).send().intAnswer());
}

int createPlot(const std::string& name, PIPlotType_t type)
{
  return PITavlixCall(Request::createPlot).ints({type}).strings({name}).send().intAnswer();
}

int deletePlot(int plotId) { return PITavlixCall(Request::deletePlot).ints({plotId}).send().intAnswer(); }

int retrievePlotList(std::vector<int>* list)
{
  // The request takes no argument besides the list, so the bare call object goes to listedBy,
  // which empties the vector before sending.
  return listedBy(PITavlixCall(Request::retrievePlotList), list);
}

int getPlotUnderCursor() { return PITavlixCall(Request::getPlotUnderCursor).send().intAnswer(); }

int getPlotAtXY(int x, int y) { return PITavlixCall(Request::getPlotAtXY).ints({x, y}).send().intAnswer(); }

int translateMouseXYToTavlix(int plotId, int mouseX, int mouseY, double* x, double* y, UTILS::UnitType_t* xUnits,
                             UTILS::UnitType_t* yUnits)
{
  // The host writes through these four addresses in this order, values before units; the returned
  // int tells only how the request went.
  return PITavlixCall(Request::translateMouseXYToTavlix)
      .ints({plotId, mouseX, mouseY})
      .pointers({x, y, xUnits, yUnits})
      .send()
      .intAnswer();
}

int getMouseCursorXY(int plotId, double* x, double* y, UTILS::UnitType_t* xUnits, UTILS::UnitType_t* yUnits)
{
  return PITavlixCall(Request::getMouseCursorXY).ints({plotId}).pointers({x, y, xUnits, yUnits}).send().intAnswer();
}

void* getPairUnderCursor(int plotId)
{
  // The plot id by address, after the handle slot.
  return PITavlixCall(Request::getPairUnderCursor).pointers({&plotId}).send().pointerAnswer();
}

namespace
{
// Shared by the two readers and the two setters, which differ only in the request. The address
// sent is that of this function's own copy of the id, so it is valid only until the return. The
// vector is not emptied first, unlike in retrievePlotList.
int scrollPairs(Request request, int plotId, const std::vector<void*>* pairs)
{
  return PITavlixCall(request).pointers({&plotId, pairs}).send().intAnswer();
}
}

int retrieveScrollXPlotPairs(int plotId, std::vector<void*>* pairs)
{
  return scrollPairs(Request::retrieveScrollXPlotPairs, plotId, pairs);
}
int retrieveScrollYPlotPairs(int plotId, std::vector<void*>* pairs)
{
  return scrollPairs(Request::retrieveScrollYPlotPairs, plotId, pairs);
}
int setScrollXPlotPairs(int plotId, const std::vector<void*>* pairs)
{
  return scrollPairs(Request::setScrollXPlotPairs, plotId, pairs);
}
int setScrollYPlotPairs(int plotId, const std::vector<void*>* pairs)
{
  return scrollPairs(Request::setScrollYPlotPairs, plotId, pairs);
}

void setColumnWidth(int plotId, int column, double value, bool isPct)
{
  PITavlixCall(Request::setColumnWidth).ints({plotId, column, isPct ? 1 : 0}).doubles({value}).send();
}

double getColumnWidth(int plotId, int column)
{
  // Only the number comes back, without telling whether it is a percentage.
  return PITavlixCall(Request::getColumnWidth).ints({plotId, column}).send().doubleAnswer();
}
}
