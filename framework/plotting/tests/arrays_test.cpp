// Arrays and three-dimensional arrays: the wrappers' requests and the stand-in's
// answers, and the presets with no host.

#include <vector>

#include "framework/plotting/PITavlixArrays.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;
using PIData::PI_RETRIEVE_LAST;
using PIData::PI_RETRIEVE_NEXT;
using PIData::PI_RETRIEVE_PREVIOUS;
using PIData::PI_RETRIEVE_PREVIOUS_INCLUSIVE;

namespace
{
const std::vector<double> kRowA = {1.0, 2.0};
const std::vector<double> kRowB = {3.0, 4.0, 5.0};
const std::vector<double> kGrid = {1.0, 2.0, 3.0, 4.0};
// With two columns, three values make one and a half rows, so this grid must be refused, while the
// four values of kGrid make two full rows.
const std::vector<double> kOddGrid = {1.0, 2.0, 3.0};
// These result variables live at file level because the table needs their addresses twice: the
// captureless lambdas pass them to the wrappers, and the expected pointer lists name the same
// addresses through is().
double gStartX = 0.0, gStepX = 0.0, gTime = 0.0;
std::vector<double> gValues;
UTILS::UnitType_t gX = kNoUnit, gY = kNoUnit, gV = kNoUnit;
int gColumns = 0;
double gStartY = 0.0, gStepY = 0.0;
std::string gXText, gYText;
std::vector<PIPlotGatePoint> gGates;

// getArrayData's status and what it wrote (7, 7, [9] and 42 when untouched).
std::string row(int array, double time, PIData::PIDataRetrievalMethod_t method)
{
  // Marker values are set before every call, because the variables still hold what the previous
  // case wrote. A case that expects "1 7 7 [9] at 42" thereby proves that the failed call wrote
  // nothing.
  gStartX = gStepX = 7.0;
  gValues = {9.0};
  gTime = 42.0;
  // The status gets a statement of its own so that the call has finished before the results are
  // turned into text. Inside one long expression the variables could be read before the host fills
  // them.
  const int status = getArrayData(1, array, time, method, &gStartX, &gStepX, &gValues, &gTime);
  return text(status) + " " + text(gStartX) + " " + text(gStepX) + " " + join(gValues) + " at " + text(gTime);
}

// Callers fetch the status first and only then build the list. The list copies the units, and the
// order in which arguments are evaluated is not fixed, so a call nested here could print the old
// values.
std::string units(int status, std::initializer_list<UTILS::UnitType_t> list)
{
  std::string out = text(status);
  for (UTILS::UnitType_t u : list)
    out += " " + text(static_cast<int>(u));
  return out;
}
}

std::vector<RequestCase> arrayCases()
{
  // Stands for the data object id and the array number, which the wrappers send as addresses of
  // their own copies. Those addresses cannot be known here, so the check only asks that they are
  // not null.
  const Ptr o = own();
  // The order matters: array 0 (flat) and array 1 (three-dimensional) are created first, then
  // filled, then read. Array 0 gets rows at times 5 and 10, so a search backwards from 12 finds
  // the row at 10, one forwards from 0 finds the row at 5, and one backwards from 1 finds none.
  // The row at 5 was added without a start or step and reads back with start 0 and step 1.
  return {
      {"createArray", Request::createArray,
       [] { return text(createArray(1, "Range profile", kMetres, kNoUnit, "Range", "Power")); }, 503, {0, 20, 0}, {},
       {"Range profile", "Range", "Power"}, {o, o}, "0", "-1"},
      {"create3DArray", Request::create3DArray,
       [] { return text(create3DArray(1, "Doppler map", kMetres, kMetresPerSecond, kNoUnit, "Range", "Speed")); },
       503, {8, 20, 40, 0}, {}, {"Doppler map", "Range", "Speed"}, {o, o}, "1", "-1"},
      {"create3DArray with no unit code", Request::create3DArray,
       [] { return text(create3DArray(1, "Odd", kMetres, unit(16000), kNoUnit, "", "")); }, 503, {8, 20, 16000, 0},
       {}, {"Odd", "", ""}, {o, o}, "-1", "-1"},
      {"getArrayName", Request::getArrayName, [] { return getArrayName(1, 1); }, 503, {1}, {}, {""}, {o, o},
       "Doppler map", ""},
      {"addArrayData_1_5", Request::addArrayData_1_5, none([] { addArrayData_1_5(1, 0, 5.0, &kRowA); }), 503, {2},
       {5.0}, {}, {o, o, is(&kRowA)}, "", ""},
      {"addArrayData", Request::addArrayData, none([] { addArrayData(1, 0, 10.0, 100.0, 50.0, &kRowB); }), 503, {4},
       {10.0, 100.0, 50.0}, {}, {o, o, is(&kRowB)}, "", ""},
      {"addArrayGate", Request::addArrayGate,
       none([] { addArrayGate(1, 0, 10.0, "Track", 150.0, 250.0, 200.0, 0xFFFF0000u, true); }), 503,
       {3, static_cast<int>(0xFFFF0000u), 1}, {10.0, 150.0, 250.0, 200.0}, {"Track"}, {o, o}, "", ""},
      {"add3DArrayData", Request::add3DArrayData,
       none([] { add3DArrayData(1, 1, 10.0, 0.0, 100.0, -50.0, 25.0, 2, &kGrid); }), 503, {9, 2},
       {10.0, 0.0, 100.0, -50.0, 25.0}, {}, {o, o, is(&kGrid)}, "", ""},
      {"add3DArrayData with values that fill no rows is refused", Request::add3DArrayData,
       none([] { add3DArrayData(1, 1, 20.0, 0.0, 100.0, -50.0, 25.0, 2, &kOddGrid); }), 503, {9, 2},
       {20.0, 0.0, 100.0, -50.0, 25.0}, {}, {o, o, is(&kOddGrid)}, "", ""},
      {"add3DArrayGate", Request::add3DArrayGate,
       none([] { add3DArrayGate(1, 1, 10.0, "Clutter", 0.0, 100.0, 50.0, -25.0, 25.0, 0.0, 0x00FF00FFu, false); }),
       503, {10, 0x00FF00FF, 0}, {10.0, 0.0, 100.0, 50.0, -25.0, 25.0, 0.0}, {"Clutter"}, {o, o}, "", ""},
      {"getArrayData previous", Request::getArrayData, [] { return row(0, 12.0, PI_RETRIEVE_PREVIOUS); }, 503,
       {5, 2, 1}, {12.0}, {}, {o, o, is(&gStartX), is(&gStepX), is(&gValues), is(&gTime)}, "0 100 50 [3,4,5] at 10",
       "1 7 7 [9] at 42"},
      {"getArrayData next: the older form's row", Request::getArrayData, [] { return row(0, 0.0, PI_RETRIEVE_NEXT); },
       503, {5, 1, 1}, {0.0}, {}, {o, o, is(&gStartX), is(&gStepX), is(&gValues), is(&gTime)}, "0 0 1 [1,2] at 5",
       "1 7 7 [9] at 42"},
      {"getArrayData before any row", Request::getArrayData, [] { return row(0, 1.0, PI_RETRIEVE_PREVIOUS); }, 503,
       {5, 2, 1}, {1.0}, {}, {o, o, is(&gStartX), is(&gStepX), is(&gValues), is(&gTime)}, "1 7 7 [9] at 42",
       "1 7 7 [9] at 42"},
      {"getArrayUnitTypes", Request::getArrayUnitTypes,
       [] {
         // Unit 5 belongs to neither array, so a 5 in the answer means the host left the variable
         // alone.
         gX = gV = unit(5);
         const int status = getArrayUnitTypes(1, 0, &gX, &gV);
         return units(status, {gX, gV});
       },
       503, {6, 1}, {}, {}, {o, o, is(&gX), is(&gV)}, "0 20 0", "1 5 5"},
      {"get3DArrayUnitTypes", Request::get3DArrayUnitTypes,
       [] {
         gX = gY = gV = unit(5);
         const int status = get3DArrayUnitTypes(1, 1, &gX, &gY, &gV);
         return units(status, {gX, gY, gV});
       },
       503, {7, 1}, {}, {}, {o, o, is(&gX), is(&gY), is(&gV)}, "0 20 40 0", "1 5 5 5"},
      {"get3DArrayUnitTypes of a two-dimensional array", Request::get3DArrayUnitTypes,
       [] {
         // Array 0 has no y unit to report. The host answers 1 and leaves all three variables at
         // 5, the same text as with no host.
         gX = gY = gV = unit(5);
         const int status = get3DArrayUnitTypes(1, 0, &gX, &gY, &gV);
         return units(status, {gX, gY, gV});
       },
       503, {7, 1}, {}, {}, {o, o, is(&gX), is(&gY), is(&gV)}, "1 5 5 5", "1 5 5 5"},
      {"get3DAdditionalInfo", Request::get3DAdditionalInfo,
       [] {
         // The markers are 7 because the grid added at time 10 has 2 columns and a y axis starting
         // at -50 in steps of 25. The inclusive method lets a request for time 10 find the grid
         // stamped exactly 10.
         gColumns = 7;
         gStartY = gStepY = 7.0;
         get3DAdditionalInfo(1, 1, 10.0, PI_RETRIEVE_PREVIOUS_INCLUSIVE, &gColumns, &gStartY, &gStepY);
         return text(gColumns) + " " + text(gStartY) + " " + text(gStepY);
       },
       503, {11, 4}, {10.0}, {}, {o, o, is(&gColumns), is(&gStartY), is(&gStepY)}, "2 -50 25", "7 7 7"},
      {"get3DArrayUnitDescription", Request::get3DArrayUnitDescription,
       [] {
         // What comes back are the axis texts given to create3DArray, "Range" and "Speed", not
         // names derived from the unit codes.
         gXText = "a";
         gYText = "b";
         const int status = get3DArrayUnitDescription(1, 1, &gXText, &gYText);
         return text(status) + " " + gXText + " " + gYText;
       },
       503, {12, 1}, {}, {}, {o, o, is(&gXText), is(&gYText)}, "0 Range Speed", "1 a b"},
      {"get3DArrayGate", Request::get3DArrayGate,
       [] {
         // The list outlives a run of the table, so it is emptied to keep gates from an earlier
         // run out of the text.
         gGates.clear();
         gTime = 42.0;
         const int status = get3DArrayGate(1, 1, 10.0, PI_RETRIEVE_LAST, &gGates, &gTime);
         std::string out = text(status);
         // Each gate prints as start..end/center for x and then y, followed by its colour in
         // decimal: 0x00FF00FF reads 16711935.
         for (const PIPlotGatePoint& g : gGates)
           out += " " + g.description + " " + text(g.startX) + ".." + text(g.endX) + "/" + text(g.centerX) + " " +
                  text(g.startY) + ".." + text(g.endY) + "/" + text(g.centerY) + " " + text(g.color) + " " +
                  text(g.drawSolid);
         return out + " at " + text(gTime);
       },
       503, {13, 1, 6}, {10.0}, {}, {o, o, is(&gGates), is(&gTime)},
       "0 Clutter 0..100/50 -25..25/0 16711935 false at 10", "1 at 42"},
  };
}

TEST_F(PlottingTest, ArrayWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // The table addresses data object 1 but never creates it, so this must be the first object the
  // model makes.
  model().createDataObject("Scope");
  expectRequests(arrayCases());
  const korvStandin::PlotArray* grid = model().array(1, 1);
  ASSERT_NE(grid, nullptr);
  // Refusal gives the caller no result, so it can be seen only in the model: the grid at time 10
  // is stored and the one at time 20 is not.
  EXPECT_EQ(grid->rows.size(), 1u) << "the grid whose values fill no rows was refused";
}

// No data object is needed here, since without a host nothing looks one up.
TEST_F(PlottingTest, ArrayWrappersAnswerTheirPresetsWithNoHost) { expectPresets(arrayCases()); }
}
