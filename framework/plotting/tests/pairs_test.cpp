// Plot pairs, plot settings and plot-pair settings: the wrappers' requests and the
// stand-in's answers, the presets with no host, and the typed settings' conversions.

#include <cmath>
#include <limits>
#include <vector>

#include "framework/plotting/PITavlixPairs.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;

namespace
{
// The braces zero the struct first, so a member not set here has a defined value.
PlotDataColumn_t column(int type, unsigned long id, int columnNum)
{
  PlotDataColumn_t c{};
  c.columnType = type;
  c.id = id;
  c.columnNum = columnNum;
  return c;
}

// Columns 0 and 1 of data object 1, matching what `arrange` puts there. They live at file scope
// because the rows compare the addresses sent, not copies of the contents.
const PlotDataColumn_t kRange = column(PLOTCOL_COLUMN, 1, 0);
const PlotDataColumn_t kBearing = column(PLOTCOL_COLUMN, 1, 1);
// Differs from `kRange` only in its kind, so a refusal can come from nothing else.
const PlotDataColumn_t kNoKind = column(9, 1, 0);
void* gBoth = nullptr;
void* gXOnly = nullptr;
void* gByName = nullptr;
void* gNone = nullptr;
// Receives the column from `getPlotColumnX` and `getPlotColumnY`. Its address also serves in the
// last row as a handle that is no pair.
PlotDataColumn_t gInfo{};
std::vector<void*> gPairs;

// getPlotColumnX/Y's status and the column it wrote ("kind 7 of 7/7" when untouched).
template <class F>
std::string columnOf(F get)
{
  // None of the expected answers contains a 7, so a column left alone can't be mistaken for one
  // written.
  gInfo = column(7, 7, 7);
  // Stored before the text is built: inside one expression, `gInfo` could be read before the call
  // has filled it.
  const int status = get();
  return text(status) + " kind " + text(gInfo.columnType) + " of " + text(gInfo.id) + "/" + text(gInfo.columnNum);
}
}

// Builds the rows for pairs first, then those for plot settings, then those for pair settings.
// Each setting is written by one row and read back by a later one, and the pair settings need
// `gBoth`, so that pair must never be removed on the way. The plot's name is read as `Range`
// before the row that renames it, and only `gXOnly` is taken away, after the list of three has
// been checked.
std::vector<RequestCase> pairCases()
{
  // Two kinds of missing y column must stay apart. A pair made with empty y names runs against
  // time and answers status 0 with a column of kind 0; a pair made with a null y column answers
  // status 1 and leaves the struct untouched. Numeric settings travel as a double whatever their
  // type, and a double holds each 32-bit value exactly: colour 0x80FF0000 goes out as 2164195328.
  // A read sends 0.0, which is also its answer with no host.
  return {
      {"createPlotPair of two columns", Request::createPlotPair,
       [] { return keep(gBoth, createPlotPair(1, &kRange, &kBearing)); }, 509, {0, 1}, {}, {},
       {is(&kRange), is(&kBearing), null}, "handle", "null"},
      {"createPlotPair without a y column", Request::createPlotPair,
       [] { return keep(gXOnly, createPlotPair(1, &kRange, nullptr)); }, 509, {0, 1}, {}, {}, {is(&kRange), null, null},
       "handle", "null"},
      {"createPlotPair of a column kind that is none", Request::createPlotPair,
       [] { return keep(gNone, createPlotPair(1, &kNoKind, &kBearing)); }, 509, {0, 1}, {}, {},
       {is(&kNoKind), is(&kBearing), null}, "null", "null"},
      {"createPlotPair by names, against time", Request::createPlotPairByName,
       [] { return keep(gByName, createPlotPair(1, "Radar", "Range", "", "")); }, 509, {5, 1}, {},
       {"Radar", "Range", "", ""}, {null}, "handle", "null"},
      {"createPlotPair by names of no column", Request::createPlotPairByName,
       [] { return keep(gNone, createPlotPair(1, "Radar", "Elevation", "", "")); }, 509, {5, 1}, {},
       {"Radar", "Elevation", "", ""}, {null}, "null", "null"},
      {"getPlotColumnX", Request::getPlotColumnX, [] { return columnOf([] { return getPlotColumnX(gBoth, &gInfo); }); },
       509, {3, 1}, {}, {}, {held(&gBoth), is(&gInfo)}, "0 kind 1 of 1/0", "1 kind 7 of 7/7"},
      {"getPlotColumnY", Request::getPlotColumnY, [] { return columnOf([] { return getPlotColumnY(gBoth, &gInfo); }); },
       509, {4, 1}, {}, {}, {held(&gBoth), is(&gInfo)}, "0 kind 1 of 1/1", "1 kind 7 of 7/7"},
      {"getPlotColumnY of a pair against time", Request::getPlotColumnY,
       [] { return columnOf([] { return getPlotColumnY(gByName, &gInfo); }); }, 509, {4, 1}, {}, {},
       {held(&gByName), is(&gInfo)}, "0 kind 0 of 0/0", "1 kind 7 of 7/7"},
      {"getPlotColumnY of a pair with no y column", Request::getPlotColumnY,
       [] { return columnOf([] { return getPlotColumnY(gXOnly, &gInfo); }); }, 509, {4, 1}, {}, {},
       {held(&gXOnly), is(&gInfo)}, "1 kind 7 of 7/7", "1 kind 7 of 7/7"},
      {"retrievePlotPairList counts what the host lists", Request::retrievePlotPairList,
       [] {
         // Seeded with a pointer that is no pair, to show that old contents don't survive the
         // call.
         gPairs = {&gPairs};
         // Returns the count: five creations were tried above, two were refused, so three pairs
         // are listed.
         const int n = retrievePlotPairList(1, &gPairs);
         return text(n) + " " + handles(gPairs, {{"both", gBoth}, {"x", gXOnly}, {"named", gByName}});
       },
       509, {2, 1}, {}, {}, {is(&gPairs)}, "3 [both,x,named]", "0 []"},
      {"removePlotPair", Request::removePlotPair, [] { return text(removePlotPair(1, gXOnly)); }, 509, {1, 1, 1}, {},
       {}, {held(&gXOnly)}, "0", "1"},
      {"removePlotPair of a removed pair", Request::removePlotPair, [] { return text(removePlotPair(1, gXOnly)); },
       509, {1, 1, 1}, {}, {}, {held(&gXOnly)}, "1", "1"},

      {"setPlotOption through setPlotOptionColor", Request::setPlotOption,
       none([] { setPlotOptionColor(1, PLOTSET_BGCOLOR, 0xFFFFFFFFu); }), 505, {2, 1, 3}, {4294967295.0}, {}, {}, "",
       ""},
      {"getPlotOption through getPlotOptionColor", Request::getPlotOption,
       [] { return text(getPlotOptionColor(1, PLOTSET_BGCOLOR)); }, 505, {0, 1, 3}, {0.0}, {}, {}, "4294967295", "0"},
      {"setPlotOption", Request::setPlotOption, none([] { setPlotOption(1, PLOTSET_WIDTH, 320.5); }), 505, {2, 1, 7},
       {320.5}, {}, {}, "", ""},
      {"getPlotOption", Request::getPlotOption, [] { return text(getPlotOption(1, PLOTSET_WIDTH)); }, 505, {0, 1, 7},
       {0.0}, {}, {}, "320.5", "0"},
      {"setPlotOption through setPlotOptionInt", Request::setPlotOption,
       none([] { setPlotOptionInt(1, PLOTSET_PRECISION_X, -3); }), 505, {2, 1, 24}, {-3.0}, {}, {}, "", ""},
      {"getPlotOption through getPlotOptionInt", Request::getPlotOption,
       [] { return text(getPlotOptionInt(1, PLOTSET_PRECISION_X)); }, 505, {0, 1, 24}, {0.0}, {}, {}, "-3", "0"},
      {"setPlotOption through setPlotOptionBool", Request::setPlotOption,
       none([] { setPlotOptionBool(1, PLOTSET_SHOWN, true); }), 505, {2, 1, 2}, {1.0}, {}, {}, "", ""},
      {"getPlotOption through getPlotOptionBool", Request::getPlotOption,
       [] { return text(getPlotOptionBool(1, PLOTSET_SHOWN)); }, 505, {0, 1, 2}, {0.0}, {}, {}, "true", "false"},
      {"getPlotOption of a setting that is none", Request::getPlotOption,
       [] { return text(getPlotOption(1, static_cast<PIPlotSetting_t>(124))); }, 505, {0, 1, 124}, {0.0}, {}, {}, "0",
       "0"},
      {"setPlotOptionString", Request::setPlotOptionString,
       none([] { setPlotOptionString(1, PLOTSET_TITLE_LABEL, "Range against time"); }), 505, {3, 1, 32}, {},
       {"Range against time"}, {}, "", ""},
      {"getPlotOptionString", Request::getPlotOptionString,
       [] { return getPlotOptionString(1, PLOTSET_TITLE_LABEL); }, 505, {1, 1, 32}, {}, {""}, {},
       "Range against time", ""},
      {"getPlotOptionString of the name", Request::getPlotOptionString,
       [] { return getPlotOptionString(1, PLOTSET_NAME); }, 505, {1, 1, 0}, {}, {""}, {}, "Range", ""},
      {"setPlotOptionString renames", Request::setPlotOptionString,
       none([] { setPlotOptionString(1, PLOTSET_NAME, "Ranges"); }), 505, {3, 1, 0}, {}, {"Ranges"}, {}, "", ""},
      {"getPlotOptionString of the tab", Request::getPlotOptionString,
       [] { return getPlotOptionString(1, PLOTSET_TABNAME); }, 505, {1, 1, 1}, {}, {""}, {}, "Tab 1", ""},

      {"setPairOption", Request::setPairOption, none([] { setPairOption(gBoth, PAIRSET_LINEWIDTH, 2.5); }), 506,
       {2, 5}, {2.5}, {}, {held(&gBoth)}, "", ""},
      {"getPairOption", Request::getPairOption, [] { return text(getPairOption(gBoth, PAIRSET_LINEWIDTH)); }, 506,
       {0, 5}, {0.0}, {}, {held(&gBoth)}, "2.5", "0"},
      {"setPairOption through setPairOptionColor", Request::setPairOption,
       none([] { setPairOptionColor(gBoth, PAIRSET_LINECOLOR, 0x80FF0000u); }), 506, {2, 4}, {2164195328.0}, {},
       {held(&gBoth)}, "", ""},
      {"getPairOption through getPairOptionColor", Request::getPairOption,
       [] { return text(getPairOptionColor(gBoth, PAIRSET_LINECOLOR)); }, 506, {0, 4}, {0.0}, {}, {held(&gBoth)},
       "2164195328", "0"},
      {"setPairOption through setPairOptionInt", Request::setPairOption,
       none([] { setPairOptionInt(gBoth, PAIRSET_DISPLAYPRECX, 4); }), 506, {2, 2}, {4.0}, {}, {held(&gBoth)}, "",
       ""},
      {"getPairOption through getPairOptionInt", Request::getPairOption,
       [] { return text(getPairOptionInt(gBoth, PAIRSET_DISPLAYPRECX)); }, 506, {0, 2}, {0.0}, {}, {held(&gBoth)},
       "4", "0"},
      {"setPairOption through setPairOptionBool", Request::setPairOption,
       none([] { setPairOptionBool(gBoth, PAIRSET_SHOWN, false); }), 506, {2, 10}, {0.0}, {}, {held(&gBoth)}, "", ""},
      {"getPairOption through getPairOptionBool", Request::getPairOption,
       [] { return text(getPairOptionBool(gBoth, PAIRSET_SHOWN)); }, 506, {0, 10}, {0.0}, {}, {held(&gBoth)}, "false",
       "false"},
      {"setPairOptionString", Request::setPairOptionString,
       none([] { setPairOptionString(gBoth, PAIRSET_ICON_NAME, "jet.png"); }), 506, {3, 13}, {}, {"jet.png"},
       {held(&gBoth)}, "", ""},
      {"getPairOptionString", Request::getPairOptionString,
       [] { return getPairOptionString(gBoth, PAIRSET_ICON_NAME); }, 506, {1, 13}, {}, {""}, {held(&gBoth)},
       "jet.png", ""},
      {"getPairOptionString of a handle that is no pair", Request::getPairOptionString,
       [] { return getPairOptionString(&gInfo, PAIRSET_ICON_NAME); }, 506, {1, 13}, {}, {""}, {is(&gInfo)}, "", ""},
  };
}

// Adds the plot and the data object that the rows refer to by fixed ids. `arrange` isn't run by
// the framework; each test has to call it before running the table.
class PairsTest : public PlottingTest
{
protected:
  // Plot 1, "Range", and data object 1, "Radar", with columns "Range" and "Bearing".
  void arrange()
  {
    // Has to be the first plot made, since the rows send plot id 1.
    model().createPlot("Range", PLOTTYPE_SCATTER);
    korvStandin::DataObject& d = model().createDataObject("Radar");
    // The positions are the column numbers: index 0 answers to `kRange` and index 1 to `kBearing`.
    // The rows that create by name look up the names given below, which is why `Elevation` finds
    // nothing.
    d.columns.resize(2);
    d.columns[0].name = "Range";
    d.columns[1].name = "Bearing";
  }
};

TEST_F(PairsTest, PairAndSettingWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  arrange();
  expectRequests(pairCases());
  // The rename has to reach the plot itself and not just a stored setting.
  EXPECT_EQ(model().plot(1)->name, "Ranges");
  // Three pairs were made and the one without a y column was removed.
  EXPECT_EQ(model().pairs().size(), 2u);
}

TEST_F(PairsTest, PairAndSettingWrappersAnswerTheirPresetsWithNoHost)
{
  // With the columns and the plot in place, a preset answer can only come from the missing host.
  arrange();
  expectPresets(pairCases());
}

// Checks the conversions directly, with no host and no fixture. Settings are stored as doubles, so
// any number can come back, including ones that fit neither an int nor a colour; a plain C++ cast
// of those would be undefined, and the rows pin down a result for each.
TEST(PlotSettingConversions, TheTypedFormsConvertExactlyAndTruncateTowardZero)
{
  struct Case
  {
    // One stored double and what each of the three typed forms must make of it.
    double value;
    int asInt;
    unsigned int asColor;
    bool asBool;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // An int drops the fraction before its range is tested, so 2147483647.9 still gives 2147483647,
  // while anything that doesn't fit, NaN included, gives INT32_MIN. A colour wraps modulo 2 to the
  // 32nd: -2.7 becomes -2 and then 0xFFFFFFFE, and 4294967296.0 becomes 0. A bool compares the
  // double itself with zero, so 0.5 is true although its int is 0, -0.0 is false, and NaN, which
  // equals nothing, is true.
  const Case cases[] = {
      {0.0, 0, 0u, false},
      {-0.0, 0, 0u, false},
      {0.5, 0, 0u, true},
      {-1.0, -1, 0xFFFFFFFFu, true},
      {-2.7, -2, 0xFFFFFFFEu, true},
      {4294967295.0, INT32_MIN, 0xFFFFFFFFu, true},
      {4294967296.0, INT32_MIN, 0u, true},
      {2147483647.9, 2147483647, 0x7FFFFFFFu, true},
      {-2147483648.0, INT32_MIN, 0x80000000u, true},
      {1e300, INT32_MIN, 0u, true},
      {nan, INT32_MIN, 0u, true},
  };
  for (const Case& c : cases)
  {
    // Only the converted results are compared; the input is printed but never tested for equality,
    // which NaN would fail even against itself.
    EXPECT_EQ(optionToInt(c.value), c.asInt) << c.value;
    EXPECT_EQ(optionToColor(c.value), c.asColor) << c.value;
    EXPECT_EQ(optionToBool(c.value), c.asBool) << c.value;
  }
  EXPECT_EQ(optionFromColor(0xFFFFFFFFu), 4294967295.0) << "not -1";
  // The lowest int must survive the way out as well, because it doubles as the answer for values
  // that don't fit.
  EXPECT_EQ(optionFromInt(INT32_MIN), -2147483648.0);
  EXPECT_EQ(optionFromBool(true), 1.0);
  EXPECT_EQ(optionFromBool(false), 0.0);
}
}
