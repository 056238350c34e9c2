// The plot-pair commands against the stand-in plotting host: the columns a client
// describes reach the host with host ids, and the host's columns come back with
// client ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"
#include "framework/plotting/PITavlixData.h"
#include "framework/plotting/PITavlixPairs.h"
#include "framework/plotting/PITavlixPlots.h"

namespace {

using namespace plottingTest;

// Checks that plot pairs cross between client and host with their column descriptions intact and
// their ids translated. Pairs are made in two ways: by command, and then read from the host's
// model, or directly in the host, and then read back by command. Together these cover both
// directions of the entity, data-object and pair maps. Pairs made in the host get a client id when
// they are listed, so a test must list them before it can ask for their columns. Ids the maps do
// not know are refused without a host request.
constexpr char INVALID_ENTITY[] =
    "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid Unique ID.\" }";

class PlotPairCommandsTest : public PlottingCommandTest {
protected:
  // Needs the client tree from the base set-up before the plots can be created. Commands name the
  // plots as 1 and 2, while direct host calls need the host's own number, so that number is looked
  // up here for plot A.
  void SetUp() override
  {
    PlottingCommandTest::SetUp();
    send("piTavlix { createPlot { name: \"A\" suppliedId: 1 } }");
    send("piTavlix { createPlot { name: \"B\" suppliedId: 2 } }");
    plotA_ = PITavlix::findPlot("A");
  }
  // The handle must belong to a pair that still exists in the model, because the lookup result is
  // dereferenced without a check.
  const korvStandin::PlotPair& pairOf(void* handle) { return *model().pairs().find(handle); }
  // The handle of the plot's only pair, or its last.
  void* lastPairOf(int hostPlot)
  {
    std::vector<void*> pairs;
    // Takes the host's plot number, not the client's id. Callers use the last entry as the newest
    // pair, so they depend on the host listing pairs in the order they were made.
    PITavlix::retrievePlotPairList(hostPlot, &pairs);
    return pairs.empty() ? nullptr : pairs.back();
  }

  // Host number of plot A; -1 until SetUp has found the plot.
  int plotA_ = -1;
};

// Range columns name two entities; both cross the entity Map each way, and the
// calculations cross as the host's bit mask.
TEST_F(PlotPairCommandsTest, RangeColumnsTranslateBothEntities)
{
  // The entities are created by command so that the client knows them as 21 and 22, while the host
  // gives them its own ids.
  send(R"(piData { platform { create { header { name: "p1" } suppliedId: 21 } } })");
  send(R"(piData { platform { create { header { name: "p2" } suppliedId: 22 } } })");
  // Host ids found by name, to compare with what the pair stores. Zero means the entity was not
  // found, and the checks below would then prove nothing.
  const unsigned long p1 = hostNamed("p1"), p2 = hostNamed("p2");
  ASSERT_NE(0u, p1);
  ASSERT_NE(0u, p2);
  runRows(inTavlix({
      {"piTavlix { createPlotPair { plotId: 1 xColumn { } yColumn { columnType: PI_PLOTCOL_RANGE id: 21 "
       "rangeDestination: 22 calcType: RANGECALC_ALL } suppliedId: 5 } }",
       {"509.0"}, "piTavlix { ids: 5 }"},
  }));
  const korvStandin::PlotPair& made = pairOf(lastPairOf(plotA_));
  // The empty xColumn in the command arrives as a time column, the default type.
  EXPECT_EQ(PITavlix::PLOTCOL_TIME, made.x.columnType);
  EXPECT_EQ(0u, made.x.calcType);
  ASSERT_TRUE(made.hasY);
  EXPECT_EQ(PITavlix::PI_PLOTCOL_RANGE, made.y.columnType);
  EXPECT_EQ(p1, made.y.id);
  EXPECT_EQ(p2, made.y.rangeDestination);
  // The single enum value RANGECALC_ALL becomes a mask with all 64 bits set.
  EXPECT_EQ(~0ull, made.y.calcType);
  // Reading back must give 21 and 22 again, not the host's ids. The two refusals differ by field:
  // an unknown rangeDestination is reported as a unique id, but an unknown id is reported as a
  // data object, even in a range column.
  runRows(inTavlix({
      {"piTavlix { getPlotColumnX: 5 }", {"509.3"}, "piTavlix { plotDataColumn { columnType: PLOTCOL_TIME } }"},
      {"piTavlix { getPlotColumnY: 5 }", {"509.4"},
       "piTavlix { plotDataColumn { columnType: PI_PLOTCOL_RANGE id: 21 rangeDestination: 22 calcType: RANGECALC_ALL "
       "} }"},
      {"piTavlix { createPlotPair { plotId: 1 xColumn { } yColumn { columnType: PI_PLOTCOL_RANGE id: 21 "
       "rangeDestination: 9 calcType: RANGECALC_ALL } } }",
       {}, INVALID_ENTITY},
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PI_PLOTCOL_RANGE id: 9 rangeDestination: 22 "
       "calcType: RANGECALC_ALL } } }",
       {}, INVALID_OBJECT},
  }));

  // A pair the user made with two calculations: the mask names no single one.
  PITavlix::PlotDataColumn_t range{};
  range.columnType = PITavlix::PI_PLOTCOL_RANGE;
  // The two entities are the other way round from the first pair, so the expected reply is 22 then
  // 21 and a mix-up of the two fields would show.
  range.id = p2;
  range.rangeDestination = p1;
  // Binary 110, so two calculation bits are set. No single enum value matches that, and the reply
  // falls back to RANGECALC_NONE.
  range.calcType = 0x6;
  ASSERT_NE(nullptr, PITavlix::createPlotPair(PITavlix::findPlot("B"), &range, nullptr));
  // Listing is what gives this host-made pair its client id; the same id must come back from the
  // second listing below.
  const std::vector<std::uint64_t> listed = ids("piTavlix { retrievePlotPairList: 2 }");
  ASSERT_EQ(1u, listed.size());
  EXPECT_GE(listed[0], AUTOMATIC);
  EXPECT_EQ(listed, ids("piTavlix { retrievePlotPairList: 2 }"));
  runRows(inTavlix({
      {"piTavlix { getPlotColumnX: " + std::to_string(listed[0]) + " }", {"509.3"},
       "piTavlix { plotDataColumn { columnType: PI_PLOTCOL_RANGE id: 22 rangeDestination: 21 calcType: "
       "RANGECALC_NONE } }"},
  }));
}

// Column and text columns name data objects; one the client never saw comes back
// under an automatic id, which then names it on the way in.
TEST_F(PlotPairCommandsTest, DataObjectColumnsTranslateBothWays)
{
  // Made directly in the host, so the client has no id for it until a column that refers to it is
  // read.
  const unsigned long object = PITavlix::createDataObject("radar");
  ASSERT_NE(0u, object);
  // createColumn answers the new column's index, so these checks also fix "range" as column 0 and
  // "speed" as column 1 for the rows below.
  ASSERT_EQ(0, PITavlix::createColumn(object, "range", static_cast<UTILS::UnitType_t>(0)));
  ASSERT_EQ(1, PITavlix::createColumn(object, "speed", static_cast<UTILS::UnitType_t>(0)));
  PITavlix::PlotDataColumn_t x{}, y{};
  x.columnType = PITavlix::PLOTCOL_COLUMN;
  x.id = object;
  x.columnNum = 1;
  y.columnType = PITavlix::PI_PLOTCOL_TEXT;
  y.id = object;
  y.displayText = "label";
  ASSERT_NE(nullptr, PITavlix::createPlotPair(plotA_, &x, &y));
  const std::vector<std::uint64_t> listed = ids("piTavlix { retrievePlotPairList: 1 }");
  ASSERT_EQ(1u, listed.size());
  // This first read pairs the data object with an automatic id. The table needs that id in its
  // command text, so it is fetched beforehand.
  const RemoteApi::Response first = send("piTavlix { getPlotColumnX: " + std::to_string(listed[0]) + " }");
  const std::uint64_t radar = first.pitavlix().plotdatacolumn().id();
  EXPECT_GE(radar, AUTOMATIC);
  const std::string r = std::to_string(radar);
  // The column numbers probe the int range. 4294967296 is 2^32 and would be cut to 0, a column
  // that exists. 18446744071562067967 is -2147483649 as a signed 64-bit value, one below the
  // smallest int. 18446744073709551615 is -1, which does fit, so it goes to the host and is
  // refused there. The row with plot 9 and object 12345 shows that the plot is checked before the
  // column.
  runRows(inTavlix({
      {"piTavlix { getPlotColumnX: " + std::to_string(listed[0]) + " }", {"509.3"},
       "piTavlix { plotDataColumn { columnType: PLOTCOL_COLUMN id: " + r + " columnNum: 1 } }"},
      {"piTavlix { getPlotColumnY: " + std::to_string(listed[0]) + " }", {"509.4"},
       "piTavlix { plotDataColumn { columnType: PI_PLOTCOL_TEXT id: " + r + " displayText: \"label\" } }"},
      // Without yColumn the host gets no y column.
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PLOTCOL_COLUMN id: " + r +
           " columnNum: 0 } suppliedId: 7 } }",
       {"509.0"}, "piTavlix { ids: 7 }"},
      {"piTavlix { getPlotColumnX: 7 }", {"509.3"},
       "piTavlix { plotDataColumn { columnType: PLOTCOL_COLUMN id: " + r + " columnNum: 0 } }"},
      {"piTavlix { getPlotColumnY: 7 }", {"509.4"}, hostFailed("GetPlotColumnY")},
      // Unknown data objects never reach the host; a time column names none.
      {"piTavlix { createPlotPair { plotId: 1 xColumn { } yColumn { columnType: PLOTCOL_COLUMN id: 12345 } } }", {},
       INVALID_OBJECT},
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PI_PLOTCOL_TEXT displayText: \"t\" } } }", {},
       INVALID_OBJECT},
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PI_PLOTCOL_ARRAYDATA id: 0 } } }", {},
       INVALID_OBJECT},
      {"piTavlix { createPlotPair { plotId: 9 xColumn { columnType: PLOTCOL_COLUMN id: 12345 } } }", {},
       INVALID_PLOT},
      // Column numbers that are no int are refused, not cut.
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PLOTCOL_COLUMN id: " + r +
           " columnNum: 4294967296 } } }",
       {}, "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Command failed, invalid value for "
           "argument: columnNum\" }"},
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PLOTCOL_COLUMN id: " + r +
           " columnNum: 18446744071562067967 } } }",
       {}, "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Command failed, invalid value for "
           "argument: columnNum\" }"},
      // The host refuses a column the data object does not have.
      {"piTavlix { createPlotPair { plotId: 1 xColumn { columnType: PLOTCOL_COLUMN id: " + r +
           " columnNum: 18446744073709551615 } } }",
       {"509.0"}, hostFailed("CreatePlotPair")},
  }));
  // The refused creations added nothing, so the last pair is the one made as id 7.
  const korvStandin::PlotPair& made = pairOf(lastPairOf(plotA_));
  EXPECT_EQ(object, made.x.id);
  EXPECT_EQ(0, made.x.columnNum);
  EXPECT_FALSE(made.hasY);
  // The pair made directly in the host and the one made as id 7.
  EXPECT_EQ(2u, model().pairs().size());
}

TEST_F(PlotPairCommandsTest, ATimeColumnWithoutFieldsReachesTheHostEmpty)
{
  // No id is supplied and no pair has an id yet, so the reply must be exactly the first automatic
  // one.
  runRows(inTavlix({{"piTavlix { createPlotPair { plotId: 1 xColumn { } yColumn { } } }", {"509.0"},
                     "piTavlix { ids: " + std::to_string(AUTOMATIC) + " }"}}));
  const korvStandin::PlotPair& made = pairOf(lastPairOf(plotA_));
  ASSERT_TRUE(made.hasY);
  // Both columns go through the same checks, so a value left unset in either would show.
  for (const PITavlix::PlotDataColumn_t* c : {&made.x, &made.y}) {
    EXPECT_EQ(PITavlix::PLOTCOL_TIME, c->columnType);
    EXPECT_EQ(0u, c->id);
    EXPECT_EQ(0, c->columnNum);
    EXPECT_EQ(0, c->arrayColumn);
    EXPECT_EQ(0u, c->rangeDestination);
    EXPECT_EQ(0u, c->calcType);
    EXPECT_EQ("", c->displayText);
  }
}

// Creates a pair from object and column names instead of ids, then takes it through refused and
// successful removal.
TEST_F(PlotPairCommandsTest, ByNameRemoveAndList)
{
  const unsigned long object = PITavlix::createDataObject("radar");
  ASSERT_EQ(0, PITavlix::createColumn(object, "range", static_cast<UTILS::UnitType_t>(0)));
  runRows(inTavlix({
      {"piTavlix { createPlotPairString { plotId: 1 xObject: \"radar\" xColumn: \"range\" suppliedId: 3 } }",
       {"509.5"}, "piTavlix { ids: 3 }"},
  }));
  // Without y names the host gets two empty names: the time axis.
  const korvStandin::PlotPair& byName = pairOf(lastPairOf(plotA_));
  // The names were resolved by the host: its model holds the object's host id, though no command
  // ever used a client id for that object.
  EXPECT_EQ(PITavlix::PLOTCOL_COLUMN, byName.x.columnType);
  EXPECT_EQ(object, byName.x.id);
  ASSERT_TRUE(byName.hasY);
  EXPECT_EQ(PITavlix::PLOTCOL_TIME, byName.y.columnType);
  // The listing gives only id 3, so the failed creation by name left no pair. Pair 4 sits on plot
  // 2 throughout and is still listed at the end, which shows that removing pair 3 touched only its
  // own plot. Once removed, id 3 is refused without a request, for reading as well as for
  // removing.
  runRows(inTavlix({
      {"piTavlix { createPlotPairString { plotId: 1 xObject: \"radar\" xColumn: \"nothing\" } }", {"509.5"},
       hostFailed("CreatePlotPairString")},
      {"piTavlix { createPlotPairString { plotId: 9 xObject: \"radar\" xColumn: \"range\" } }", {}, INVALID_PLOT},
      {"piTavlix { createPlotPair { plotId: 2 xColumn { } suppliedId: 4 } }", {"509.0"}, "piTavlix { ids: 4 }"},
      {"piTavlix { retrievePlotPairList: 1 }", {"509.2"}, "piTavlix { ids: 3 }"},
      {"piTavlix { retrievePlotPairList: 9 }", {}, INVALID_PLOT},
      // The pair is on the other plot: the host refuses and the id stays.
      {"piTavlix { removePlotPair { plotId: 2 plotPair: 3 } }", {"509.1"}, hostFailed("RemovePlotPair")},
      {"piTavlix { removePlotPair { plotId: 1 plotPair: 8 } }", {}, INVALID_PAIR},
      {"piTavlix { removePlotPair { plotId: 9 plotPair: 3 } }", {}, INVALID_PLOT},
      {"piTavlix { removePlotPair { plotId: 1 plotPair: 3 } }", {"509.1"}, OK},
      {"piTavlix { removePlotPair { plotId: 1 plotPair: 3 } }", {}, INVALID_PAIR},
      {"piTavlix { getPlotColumnX: 3 }", {}, INVALID_PAIR},
      {"piTavlix { retrievePlotPairList: 1 }", {"509.2"}, "piTavlix { }"},
      {"piTavlix { retrievePlotPairList: 2 }", {"509.2"}, "piTavlix { ids: 4 }"},
  }));
}

}  // namespace
