#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXPAIRS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXPAIRS_H

// Plot pairs (service 509): one data series drawn on a plot, an x column against a
// y column, each a data object's column, a range calculation between two entities,
// a column of array data, time or a fixed text (PlotDataColumn_t). A pair is an
// opaque handle the plotting host gives out; null names none. And the settings of
// plots (service 505) and of plot pairs (service 506): text settings travel as
// texts, every other kind as a double, which the typed forms convert.
//
// With no host bound every request answers its preset (named beside it) and the
// caller's structures and lists keep what they held. Status results are 0 for
// success.

#include <string>
#include <vector>

#include "framework/plotting/PITavlixTypes.h"

namespace PITavlix
{
// The new pair's handle; null when none was made. `y` may be null.
void* createPlotPair(int plotId, const PlotDataColumn_t* x, const PlotDataColumn_t* y);
// The pair of the named data objects' named columns; null when none was made.
void* createPlotPair(int plotId, const std::string& xObject, const std::string& xColumn, const std::string& yObject,
                     const std::string& yColumn);
int removePlotPair(int plotId, void* pair);  // status, 1 with no host
// Empties `pairs`, lets the host fill it with the plot's pairs and answers how many
// it holds then (0 with no host, and with no list, when nothing is asked).
int retrievePlotPairList(int plotId, std::vector<void*>* pairs);
// The pair's x / y column into `*columnInfo`. Status, 1 with no host.
int getPlotColumnX(void* pair, PlotDataColumn_t* columnInfo);
int getPlotColumnY(void* pair, PlotDataColumn_t* columnInfo);

// Plot settings. The getters answer 0.0 / an empty text with no host.
double getPlotOption(int plotId, PIPlotSetting_t setting);
std::string getPlotOptionString(int plotId, PIPlotSetting_t setting);
void setPlotOption(int plotId, PIPlotSetting_t setting, double value);
void setPlotOptionString(int plotId, PIPlotSetting_t setting, const std::string& value);
// Typed forms over the double ones: ints and colours exactly (a colour as the
// unsigned 32-bit number), bools as 1.0 and 0.0. Reading back, the double is
// truncated toward zero (a colour through 64 bits, keeping the low 32), and is
// true when it is not 0.0. A double with no integer value in range (NaN, or beyond
// the 32 / 64 bits) reads as the int -2147483648 and as the colour 0.
void setPlotOptionInt(int plotId, PIPlotSetting_t setting, int value);
void setPlotOptionColor(int plotId, PIPlotSetting_t setting, unsigned int color);
void setPlotOptionBool(int plotId, PIPlotSetting_t setting, bool value);
int getPlotOptionInt(int plotId, PIPlotSetting_t setting);
unsigned int getPlotOptionColor(int plotId, PIPlotSetting_t setting);
bool getPlotOptionBool(int plotId, PIPlotSetting_t setting);

// Plot-pair settings, the same forms with the pair's handle.
double getPairOption(void* pair, PIPlotPairSetting_t setting);
std::string getPairOptionString(void* pair, PIPlotPairSetting_t setting);
void setPairOption(void* pair, PIPlotPairSetting_t setting, double value);
void setPairOptionString(void* pair, PIPlotPairSetting_t setting, const std::string& value);
void setPairOptionInt(void* pair, PIPlotPairSetting_t setting, int value);
void setPairOptionColor(void* pair, PIPlotPairSetting_t setting, unsigned int color);
void setPairOptionBool(void* pair, PIPlotPairSetting_t setting, bool value);
int getPairOptionInt(void* pair, PIPlotPairSetting_t setting);
unsigned int getPairOptionColor(void* pair, PIPlotPairSetting_t setting);
bool getPairOptionBool(void* pair, PIPlotPairSetting_t setting);

// The conversions of the typed forms.
double optionFromInt(int value);
double optionFromColor(unsigned int color);
double optionFromBool(bool value);
int optionToInt(double value);
unsigned int optionToColor(double value);
bool optionToBool(double value);
}

#endif
