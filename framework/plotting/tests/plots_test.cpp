// Plots, cursor queries, scrolling pairs and column widths: the wrappers' requests
// and the stand-in's answers, and the presets with no host.

#include <type_traits>
#include <vector>

#include "framework/plotting/PITavlixPlots.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;

namespace
{
std::vector<int> gList;
// Set by `arrange` and not by a row, as no request in this table creates a pair.
void* gPair = nullptr;
// The requests carry the addresses of these lists, so they stay at file scope, and the rows change
// only their contents.
std::vector<void*> gScroll, gBadScroll, gPairs;
double gX = 0.0, gY = 0.0;
UTILS::UnitType_t gXUnits = kNoUnit, gYUnits = kNoUnit;

// A mouse query's answer and what it wrote (7, 7, 5, 5 when untouched).
template <class F>
std::string position(F query)
{
  // The marks differ from every value the host is expected to write, 500, 5 or 2.5 and units 20
  // and 11, so an output that was skipped shows.
  gX = gY = 7.0;
  gXUnits = gYUnits = unit(5);
  // Kept in a variable so that the call has written the outputs before they are read.
  const int answer = query();
  return text(answer) + " " + text(gX) + " " + text(gY) + " " + text(static_cast<int>(gXUnits)) + " " +
         text(static_cast<int>(gYUnits));
}

// The retrieving call stands in the argument, so it has already filled `gPairs` when this body
// starts.
std::string scrolled(int status)
{
  std::string out = text(status) + " " + handles(gPairs, {{"pair", gPair}});
  // Without this, the pair listed for the x axis could still be there when the y axis is read,
  // where an empty list is expected.
  gPairs.clear();
  return out;
}
}

// Builds the rows around two plots: Gauge is created as plot 2, listed and deleted, while the
// later rows use plot 1 and the pair from `arrange`. The refused creations add nothing, which the
// list `[1,2]` confirms.
std::vector<RequestCase> plotCases()
{
  const Ptr o = own();
  // The four outputs in the order both mouse queries pass them: x, y, then their units.
  const std::vector<Ptr> mouse = {is(&gX), is(&gY), is(&gXUnits), is(&gYUnits)};
  // The point (100, 25) in a plot of 200 by 100 is half way across and a quarter down. On x from 0
  // to 1000 that gives 500; y runs from 10 at the top to -10, so it gives 10 - 0.25 * 20 = 5. The
  // point (50, 40) lies inside the plot, (500, 40) beyond its width. A column width is sent preset
  // to 100, which stays the answer both with no host and for a column never set.
  return {
      {"createPlot", Request::createPlot, [] { return text(createPlot("Gauge", PLOTTYPE_DIAL)); }, 507, {2, 7, -1},
       {}, {"Gauge"}, {}, "2", "-1"},
      {"createPlot of a kind in the gap", Request::createPlot,
       [] { return text(createPlot("Odd", static_cast<PIPlotType_t>(20))); }, 507, {2, 20, -1}, {}, {"Odd"}, {}, "-1",
       "-1"},
      {"createPlot with a name in use", Request::createPlot, [] { return text(createPlot("Gauge", PLOTTYPE_BAR)); },
       507, {2, 5, -1}, {}, {"Gauge"}, {}, "-1", "-1"},
      {"findPlot", Request::findPlot, [] { return text(findPlot("Gauge")); }, 507, {0, -1}, {}, {"Gauge"}, {}, "2",
       "-1"},
      {"findPlot of an unknown name", Request::findPlot, [] { return text(findPlot("Nothing")); }, 507, {0, -1}, {},
       {"Nothing"}, {}, "-1", "-1"},
      {"getPlotType", Request::getPlotType, [] { return text(getPlotType(2)); }, 507, {1, 2, 0}, {}, {}, {}, "7", "0"},
      {"retrievePlotList counts what the host lists", Request::retrievePlotList,
       [] {
         // Old entries that must be gone afterwards, even with no host to fill the list.
         gList = {9, 9};
         const int n = retrievePlotList(&gList);
         return text(n) + " " + join(gList);
       },
       507, {4}, {}, {}, {is(&gList)}, "2 [1,2]", "0 []"},
      {"deletePlot", Request::deletePlot, [] { return text(deletePlot(2)); }, 507, {3, 2, 1}, {}, {}, {}, "0", "1"},
      {"deletePlot of a deleted plot", Request::deletePlot, [] { return text(deletePlot(2)); }, 507, {3, 2, 1}, {},
       {}, {}, "1", "1"},
      {"getPlotUnderCursor", Request::getPlotUnderCursor, [] { return text(getPlotUnderCursor()); }, 507, {5, -1},
       {}, {}, {}, "1", "-1"},
      {"getPlotAtXY", Request::getPlotAtXY, [] { return text(getPlotAtXY(50, 40)); }, 507, {6, -1, 50, 40}, {}, {},
       {}, "1", "-1"},
      {"getPlotAtXY beside every plot", Request::getPlotAtXY, [] { return text(getPlotAtXY(500, 40)); }, 507,
       {6, -1, 500, 40}, {}, {}, {}, "-1", "-1"},
      {"translateMouseXYToTavlix", Request::translateMouseXYToTavlix,
       [] { return position([] { return translateMouseXYToTavlix(1, 100, 25, &gX, &gY, &gXUnits, &gYUnits); }); },
       507, {7, -1, 1, 100, 25}, {}, {}, mouse, "0 500 5 20 11", "-1 7 7 5 5"},
      {"getMouseCursorXY", Request::getMouseCursorXY,
       [] { return position([] { return getMouseCursorXY(1, &gX, &gY, &gXUnits, &gYUnits); }); }, 507, {8, -1, 1},
       {}, {}, mouse, "0 500 2.5 20 11", "-1 7 7 5 5"},
      {"getPairUnderCursor", Request::getPairUnderCursor,
       [] { return handles({getPairUnderCursor(1)}, {{"pair", gPair}, {"null", nullptr}}); }, 507, {9}, {}, {},
       {null, o}, "[pair]", "[null]"},
      {"setScrollXPlotPairs", Request::setScrollXPlotPairs,
       [] {
         // Filled when the row runs, so it holds the pair `arrange` made for the current test.
         gScroll = {gPair};
         return text(setScrollXPlotPairs(1, &gScroll));
       },
       507, {12, 1}, {}, {}, {o, is(&gScroll)}, "0", "1"},
      {"retrieveScrollXPlotPairs", Request::retrieveScrollXPlotPairs,
       [] { return scrolled(retrieveScrollXPlotPairs(1, &gPairs)); }, 507, {10, 1}, {}, {}, {o, is(&gPairs)},
       "0 [pair]", "1 []"},
      {"setScrollYPlotPairs with a handle that is no pair", Request::setScrollYPlotPairs,
       [] {
         // The list's own address stands in for a handle that is no pair. The refusal must leave
         // the scrolling pairs alone, which the next y row checks by finding none.
         gBadScroll = {&gBadScroll};
         return text(setScrollYPlotPairs(1, &gBadScroll));
       },
       507, {13, 1}, {}, {}, {o, is(&gBadScroll)}, "1", "1"},
      {"retrieveScrollYPlotPairs", Request::retrieveScrollYPlotPairs,
       [] { return scrolled(retrieveScrollYPlotPairs(1, &gPairs)); }, 507, {11, 1}, {}, {}, {o, is(&gPairs)}, "0 []",
       "1 []"},
      {"setColumnWidth", Request::setColumnWidth, none([] { setColumnWidth(1, 2, 25.0, true); }), 507, {14, 1, 2, 1},
       {25.0}, {}, {}, "", ""},
      {"getColumnWidth", Request::getColumnWidth, [] { return text(getColumnWidth(1, 2)); }, 507, {15, 1, 2}, {100.0},
       {}, {}, "25", "100"},
      {"getColumnWidth of a column never set", Request::getColumnWidth, [] { return text(getColumnWidth(1, 3)); },
       507, {15, 1, 3}, {100.0}, {}, {}, "100", "100"},
  };
}

// Sets up the geometry that the cursor and mouse rows are worked out from. Each test that runs the
// table calls `arrange` itself.
class PlotsTest : public PlottingTest
{
protected:
  // Plot 1, "Range": 200 by 100 at the screen's corner, x from 0 to 1000 metres and
  // y from -10 to 10 degrees, with one pair; the cursor over it at (500, 2.5).
  void arrange()
  {
    korvStandin::PlotModel& m = model();
    korvStandin::Plot& p = m.createPlot("Range", PLOTTYPE_SCATTER);
    p.options = {{PLOTSET_WIDTH, 200.0},   {PLOTSET_HEIGHT, 100.0},  {PLOTSET_DATAMIN_X, 0.0},
                 {PLOTSET_DATAMAX_X, 1000.0}, {PLOTSET_DATAMIN_Y, -10.0}, {PLOTSET_DATAMAX_Y, 10.0},
                 {PLOTSET_UNITS_X, 20.0},  {PLOTSET_UNITS_Y, 11.0}};
    korvStandin::PlotPair pair;
    pair.plot = p.id;
    // The handle has to exist before the cursor below is given it.
    gPair = m.pairs().add(pair);
    // The position is given straight in the plot's units, so `getMouseCursorXY` reports 2.5 as it
    // stands and nothing is computed from pixels.
    m.cursor() = korvStandin::PlotCursor{p.id, gPair, 500.0, 2.5, 20, 11};
  }
};

TEST_F(PlotsTest, PlotWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  arrange();
  expectRequests(plotCases());
  // Looks past the wrapper's answer at what was stored; `at` throws if the column has no width, so
  // the check can't create one.
  EXPECT_EQ(model().plot(1)->widths.at(2).value, 25.0);
  EXPECT_TRUE(model().plot(1)->widths.at(2).isPct);
}

// A host may answer any number: the plot kind carries it as it came. Its underlying type is
// fixed as int (the type of the answer), so every answer is a value of the enum type.
TEST_F(PlotsTest, AnOutOfRangePlotKindIsCarriedAsItCame)
{
  static_assert(std::is_same<std::underlying_type<PIPlotType_t>::type, int>::value, "fixed as int");
  // Answers sub-operation 1 of service 507, which is `getPlotType`. The request is `{1, plot, 0}`,
  // so the third int is the slot the answer is read from, and 99 takes the place of the preset 0.
  host().setTestAnswer(507, 1, [](korvStandin::ServiceRequest& request) -> void* {
    auto& ints = request.as<PI_DATA_CATCHALL>().ints;
    if (ints.size() > 2)
      ints[2] = 99;
    return nullptr;
  });
  // This test makes no plot 2; the handler above answers whatever plot is asked for.
  const PIPlotType_t type = getPlotType(2);
  EXPECT_EQ(99, static_cast<int>(type));
}

TEST_F(PlotsTest, PlotWrappersAnswerTheirPresetsWithNoHost)
{
  // Gives the rows a real pair and a cursor on the plot, yet with no host the query must still
  // answer null.
  arrange();
  expectPresets(plotCases());
}

TEST_F(PlottingTest, ANewPlotGoesOnTheCurrentTabAndDeletingItTakesWhatIsOnIt)
{
  // Goes through the wrapper, so the host chooses the tab; none was made beforehand.
  const int plot = createPlot("Range", PLOTTYPE_SCATTER);
  ASSERT_EQ(plot, 1);
  EXPECT_EQ(model().plot(plot)->tab, "Tab 1");
  korvStandin::PlotModel& m = model();
  // From here one item of each kind is put straight into the model, tied to the plot only by its
  // id. Deleting the plot has to find them by that id.
  korvStandin::PlotPair pair;
  pair.plot = plot;
  m.pairs().add(pair);
  m.events().add(korvStandin::TimeSeriesEvent{plot, 1.0, "x"});
  korvStandin::PlotGraphic graphic;
  graphic.plot = plot;
  m.graphics().add(graphic);
  korvStandin::PlotOverlay overlay;
  overlay.plot = plot;
  m.overlays().add(overlay);
  EXPECT_EQ(deletePlot(plot), 0);
  // Sizes are unsigned, so a sum of 0 means that each of the four stores is empty.
  EXPECT_EQ(m.pairs().size() + m.events().size() + m.graphics().size() + m.overlays().size(), 0u);
  EXPECT_EQ(findPlot("Range"), -1);
}
}
