/*
 * Creates and lists plot pairs, and reads and writes the settings of plots and pairs. The host
 * knows just two forms of a setting, double and text; the int, colour and bool functions convert
 * with the optionFrom and optionTo helpers and then go through the double getters and setters.
 * Plot settings are addressed by plot id in the int list, pair settings by handle in the pointer
 * list.
 */
#include "framework/plotting/PITavlixPairs.h"

#include <cmath>
#include <cstdint>

#include "framework/plotting/PITavlixCall.h"
#include "framework/plotting/PITavlixListCall.h"

namespace PITavlix
{
void* createPlotPair(int plotId, const PlotDataColumn_t* x, const PlotDataColumn_t* y)
{
  // A null y is still queued, so the pointer list keeps its two places.
  return PITavlixCall(Request::createPlotPair).ints({plotId}).pointers({x, y}).send().pointerAnswer();
}

void* createPlotPair(int plotId, const std::string& xObject, const std::string& xColumn, const std::string& yObject,
                     const std::string& yColumn)
{
  // This overload uses a request of its own and leaves finding the columns to the host. The four
  // names are told apart only by position: object before column, x before y.
  return PITavlixCall(Request::createPlotPairByName)
      .ints({plotId})
      .strings({xObject, xColumn, yObject, yColumn})
      .send()
      .pointerAnswer();
}

int removePlotPair(int plotId, void* pair)
{
  return PITavlixCall(Request::removePlotPair).ints({plotId}).pointers({pair}).send().intAnswer();
}

int retrievePlotPairList(int plotId, std::vector<void*>* pairs)
{
  return listedBy(PITavlixCall(Request::retrievePlotPairList).ints({plotId}), pairs);
}

int getPlotColumnX(void* pair, PlotDataColumn_t* columnInfo)
{
  // The pair handle is input and comes first; the second pointer is the caller's structure, which
  // the host fills. The return value is only the status.
  return PITavlixCall(Request::getPlotColumnX).pointers({pair, columnInfo}).send().intAnswer();
}

int getPlotColumnY(void* pair, PlotDataColumn_t* columnInfo)
{
  return PITavlixCall(Request::getPlotColumnY).pointers({pair, columnInfo}).send().intAnswer();
}

double getPlotOption(int plotId, PIPlotSetting_t setting)
{
  return PITavlixCall(Request::getPlotOption).ints({plotId, setting}).send().doubleAnswer();
}

std::string getPlotOptionString(int plotId, PIPlotSetting_t setting)
{
  return PITavlixCall(Request::getPlotOptionString).ints({plotId, setting}).send().textAnswer();
}

void setPlotOption(int plotId, PIPlotSetting_t setting, double value)
{
  PITavlixCall(Request::setPlotOption).ints({plotId, setting}).doubles({value}).send();
}

void setPlotOptionString(int plotId, PIPlotSetting_t setting, const std::string& value)
{
  PITavlixCall(Request::setPlotOptionString).ints({plotId, setting}).strings({value}).send();
}

double getPairOption(void* pair, PIPlotPairSetting_t setting)
{
  return PITavlixCall(Request::getPairOption).ints({setting}).pointers({pair}).send().doubleAnswer();
}

std::string getPairOptionString(void* pair, PIPlotPairSetting_t setting)
{
  return PITavlixCall(Request::getPairOptionString).ints({setting}).pointers({pair}).send().textAnswer();
}

void setPairOption(void* pair, PIPlotPairSetting_t setting, double value)
{
  // Here the int list holds the setting alone, because the pair's handle takes the place of the
  // plot id.
  PITavlixCall(Request::setPairOption).ints({setting}).pointers({pair}).doubles({value}).send();
}

void setPairOptionString(void* pair, PIPlotPairSetting_t setting, const std::string& value)
{
  PITavlixCall(Request::setPairOptionString).ints({setting}).pointers({pair}).strings({value}).send();
}

double optionFromInt(int value) { return static_cast<double>(value); }
// A double holds every 32-bit unsigned number exactly, so 0xFFFFFFFF is stored as 4294967295.0 and
// not as -1.0.
double optionFromColor(unsigned int color) { return static_cast<double>(color); }
double optionFromBool(bool value) { return value ? 1.0 : 0.0; }

int optionToInt(double value)
{
  // Truncation toward zero; a value with no int in range gives what the
  // processor's conversion gives (the lowest int) instead of undefined behaviour.
  const double t = std::trunc(value);
  // The test is written as a negation so that NaN, which fails both comparisons, is caught too.
  // Truncating first lets 2147483647.9 pass as 2147483647, and -2.7 gives -2.
  if (!(t >= -2147483648.0 && t <= 2147483647.0))
    return INT32_MIN;
  return static_cast<int>(t);
}

unsigned int optionToColor(double value)
{
  // Through 64 bits, keeping the low 32 (so -1.0 gives all bits set as well);
  // beyond the 64 bits the processor's conversion gives 2^63, whose low bits are 0.
  const double t = std::trunc(value);
  // The upper bound is strict because 2^63 is a double but does not fit a signed 64-bit int, while
  // -2^63 does. NaN ends here as well.
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
    return 0u;
  // The signed step comes first because converting a negative double straight to an unsigned type
  // is undefined. 4294967301.0, which is 2^32 + 5, keeps its low 32 bits and gives 5.
  return static_cast<unsigned int>(static_cast<std::uint64_t>(static_cast<std::int64_t>(t)) & 0xFFFFFFFFu);
}

// No truncation here: 0.25 is true although optionToInt makes it 0. NaN is true as well, since it
// compares unequal to 0.0.
bool optionToBool(double value) { return value != 0.0; }

void setPlotOptionInt(int plotId, PIPlotSetting_t setting, int value)
{
  setPlotOption(plotId, setting, optionFromInt(value));
}
void setPlotOptionColor(int plotId, PIPlotSetting_t setting, unsigned int color)
{
  setPlotOption(plotId, setting, optionFromColor(color));
}
void setPlotOptionBool(int plotId, PIPlotSetting_t setting, bool value)
{
  setPlotOption(plotId, setting, optionFromBool(value));
}
int getPlotOptionInt(int plotId, PIPlotSetting_t setting) { return optionToInt(getPlotOption(plotId, setting)); }
unsigned int getPlotOptionColor(int plotId, PIPlotSetting_t setting)
{
  // A colour written by setPlotOptionColor comes back unchanged if the host returns the same
  // double.
  return optionToColor(getPlotOption(plotId, setting));
}
bool getPlotOptionBool(int plotId, PIPlotSetting_t setting) { return optionToBool(getPlotOption(plotId, setting)); }

void setPairOptionInt(void* pair, PIPlotPairSetting_t setting, int value)
{
  setPairOption(pair, setting, optionFromInt(value));
}
void setPairOptionColor(void* pair, PIPlotPairSetting_t setting, unsigned int color)
{
  setPairOption(pair, setting, optionFromColor(color));
}
void setPairOptionBool(void* pair, PIPlotPairSetting_t setting, bool value)
{
  setPairOption(pair, setting, optionFromBool(value));
}
int getPairOptionInt(void* pair, PIPlotPairSetting_t setting) { return optionToInt(getPairOption(pair, setting)); }
unsigned int getPairOptionColor(void* pair, PIPlotPairSetting_t setting)
{
  return optionToColor(getPairOption(pair, setting));
}
bool getPairOptionBool(void* pair, PIPlotPairSetting_t setting) { return optionToBool(getPairOption(pair, setting)); }
}
