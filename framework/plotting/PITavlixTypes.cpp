#include "framework/plotting/PITavlixTypes.h"

#include <cstddef>

// The plotting host reads and writes these structures in place: pin their layouts.
// Offsets are those of the host interface, where a std::string is one pointer wide;
// with the standard library's wider string every member after a string moves by the
// difference, and the asserts say exactly that.
namespace PITavlix
{
namespace
{
constexpr std::size_t S = sizeof(std::string) - sizeof(void*);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(PlotDataColumn_t, columnType) == 0 && offsetof(PlotDataColumn_t, id) == 8 &&
                  offsetof(PlotDataColumn_t, columnNum) == 16 && offsetof(PlotDataColumn_t, arrayColumn) == 20 &&
                  offsetof(PlotDataColumn_t, rangeDestination) == 24 && offsetof(PlotDataColumn_t, calcType) == 32 &&
                  offsetof(PlotDataColumn_t, displayText) == 40 && sizeof(PlotDataColumn_t) == 48 + S,
              "plot column layout");
static_assert(offsetof(PIPlotGatePoint, description) == 0 && offsetof(PIPlotGatePoint, startX) == 8 + S &&
                  offsetof(PIPlotGatePoint, endX) == 16 + S && offsetof(PIPlotGatePoint, centerX) == 24 + S &&
                  offsetof(PIPlotGatePoint, startY) == 32 + S && offsetof(PIPlotGatePoint, endY) == 40 + S &&
                  offsetof(PIPlotGatePoint, centerY) == 48 + S && offsetof(PIPlotGatePoint, color) == 56 + S &&
                  offsetof(PIPlotGatePoint, drawSolid) == 60 + S && sizeof(PIPlotGatePoint) == 64 + S,
              "gate layout");
#pragma GCC diagnostic pop

// The numbers of the settings are the host's.
static_assert(PLOTSET_RTI_TIMEMODE == 69 && PLOTSET_LIGHTSHAPE == 84 && PLOTSET_SLIDERMODE == 109 &&
                  PLOTSET_SUBPLOT_BGCOLOR == 119 && PLOTSET_ALLTABS == 123 && PLOTSET_COUNT == 124,
              "plot settings");
static_assert(PAIRSET_ICON_NAME == 13 && PAIRSET_TEXT_FONT == 29 && PAIRSET_EXTRAPOLATE == 39 &&
                  PAIRSET_DRAWORDER == 41 && PAIRSET_COUNT == 42,
              "plot-pair settings");
}
