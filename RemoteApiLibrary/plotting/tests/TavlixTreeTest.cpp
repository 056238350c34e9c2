// The plotting-host tree: the two host queries answer in any host, the other
// commands only in the plotting application, with the guard fixed when the
// client's tree is built; the first claimed field wins.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"

namespace {

using commandTest::CommandTest;
using commandTest::Row;
using korvStandin::Application;

// Expected from the guard in front of the plotting-only commands, whatever command was sent.
constexpr char NOT_TAVLIX[] = "response { returnCode: RETURN_INVALID_HOST description: \"Command only valid with a Tavlix host\" }";

// Adds the reply expected when no command in the tree takes the request.
class TavlixTreeTest : public CommandTest {
protected:
  // Built with the library's own error helper and message constant, so the expected text follows
  // them if the wording changes.
  std::string notHandled()
  {
    RemoteApi::Response r;
    RemoteApiLibrary::MessageProcessorInterface::setErrorCode(r, RemoteApi::RETURN_INVALID_MESSAGE,
                                                              RemoteApiLibrary::MESSAGE_NOT_IMPLEMENTED);
    return commandTest::textOf(r);
  }
};

// The optional fourth value of a row names the application it runs in. After the switch
// getTabNames is still refused, because the guard was decided when the tree was built, but
// runningInTavlix answers true, because the queries look at the host each time. The empty command
// gets the guard's error too, so the guard acts before any field is looked at. No row reaches the
// host.
TEST_F(TavlixTreeTest, OutsideThePlottingApplicationOnlyTheQueriesAnswer)
{
  // The tree is built on the display host; switching later changes nothing.
  runRows({
      {"piTavlix { runningInTavlix: true }", {}, "piTavlix { state: false }"},
      {"piTavlix { runningInTavlix10: false }", {}, "piTavlix { state: false }"},
      {"piTavlix { getTabNames: true }", {}, NOT_TAVLIX},
      {"piTavlix { createTab: \"t\" }", {}, NOT_TAVLIX},
      {"piTavlix { findPlot: \"p\" }", {}, NOT_TAVLIX},
      {"piTavlix { }", {}, NOT_TAVLIX},
      {"piTavlix { getTabNames: true }", {}, NOT_TAVLIX, Application::Tavlix},
      {"piTavlix { runningInTavlix: true }", {}, "piTavlix { state: true }", Application::Tavlix},
  });
}

TEST_F(TavlixTreeTest, TheVersion10LineIsServed)
{
  // In version 10 runningInTavlix is false and only runningInTavlix10 is true, yet the guard lets
  // the plotting commands through. A client that asks just the first question would take this host
  // for one without plotting.
  runRows({
      {"piTavlix { runningInTavlix: true }", {}, "piTavlix { state: false }", Application::Tavlix10},
      {"piTavlix { runningInTavlix10: true }", {}, "piTavlix { state: true }", Application::Tavlix10},
      {"piTavlix { getCurrentTab: true }", {"511.2"}, "piTavlix { tabnames: \"Tab 1\" }", Application::Tavlix10},
  });
}

TEST_F(TavlixTreeTest, TheFirstClaimedFieldWinsAndAnEmptyCommandFallsThrough)
{
  // What counts is that a field is set, not its value: runningInTavlix set to false is still asked
  // and answers true. The order in the request text does not matter either, since createTab is
  // written first but getTabNames runs, and the single host call shows that createTab did not.
  // With no field set nothing claims the command, and inside the plotting application that gives
  // the not-implemented error instead of the host error.
  runRows({
      // Built in the plotting application: the tree's own question first.
      {"piTavlix { runningInTavlix: false }", {}, "piTavlix { state: true }", Application::Tavlix},
      // getTabNames comes before createTab: only it runs.
      {"piTavlix { createTab: \"new\" getTabNames: true }", {"511.0"}, "piTavlix { tabnames: \"Tab 1\" }",
       Application::Tavlix},
      {"piTavlix { }", {}, notHandled(), Application::Tavlix},
  });
}

TEST_F(TavlixTreeTest, TheTablesClaimTheirFieldsInRegistrationOrder)
{
  // The queries have a table of their own because they must answer in any host, outside the guard.
  const RemoteApiLibrary::CommandTable& queries = RemoteApiLibrary::tavlixQueryCommands();
  // Stops the test here if the size is wrong, since the rows are read by index next.
  ASSERT_EQ(2u, queries.size());
  EXPECT_STREQ("RunningInTavlix", queries.row(0).className);
  EXPECT_EQ("runningInTavlix", queries.claimedField(0));
  EXPECT_EQ("runningInTavlix10", queries.claimedField(1));
  // Class and field names are both checked because one cannot be derived from the other:
  // AddDataToColumn claims addColumnData, and ForceDataCollection claims force.
  const RemoteApiLibrary::CommandTable& only = RemoteApiLibrary::tavlixOnlyCommands();
  // The 68 commands of the plotting application, in registration order.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"LoadGogFile", "loadGogFile"},
      {"UnloadGogFile", "unloadGogFile"},
      {"ShowGogFile", "showGogFile"},
      {"IsGogShown", "isGogShown"},
      {"GetGogFileName", "getGogFilename"},
      {"RetrieveGogList", "retrieveGogList"},
      {"GetGOGOverrideColor", "getGOGOverrideColor"},
      {"SetGOGOverrideColor", "setGOGOverrideColor"},
      {"SetColumnWidth", "setColumnWidth"},
      {"GetColumnWidth", "getColumnWidth"},
      {"CreateTSEvent", "createTSEvent"},
      {"RemoveTSEvent", "removeTSEvent"},
      {"SetTSEvent", "setTSEvent"},
      {"GetTSEvent", "getTSEvent"},
      {"RetrieveTSEvents", "retrieveTSEvents"},
      {"ClearTSEvents", "clearTSEvents"},
      {"CreateCircle", "createCircle"},
      {"CreateGeoCircle", "createGeoCircle"},
      {"CreateAnimatedLine", "createAnimatedLine"},
      {"RemoveGraphic", "removeGraphic"},
      {"FindPlot", "findPlot"},
      {"CreatePlot", "createPlot"},
      {"GetPlot", "getPlot"},
      {"DeletePlot", "deletePlot"},
      {"RetrievePlotList", "retrievePlotList"},
      {"SetPlotOption", "setPlotOption"},
      {"GetPlotOption", "getPlotOption"},
      {"CreatePlotPair", "createPlotPair"},
      {"CreatePlotPairString", "createPlotPairString"},
      {"RemovePlotPair", "removePlotPair"},
      {"GetPairOption", "getPairOption"},
      {"SetPairOption", "setPairOption"},
      {"GetPlotColumnX", "getPlotColumnX"},
      {"GetPlotColumnY", "getPlotColumnY"},
      {"RetrievePlotPairList", "retrievePlotPairList"},
      {"LoadVQMLScript", "loadVQMLScript"},
      {"LoadVQMLScriptStream", "loadVQMLScriptStream"},
      {"SaveVQMLScript", "saveVQMLScript"},
      {"GetTabNames", "getTabNames"},
      {"SetCurrentTab", "setCurrentTab"},
      {"GetCurrentTab", "getCurrentTab"},
      {"CreateTab", "createTab"},
      {"RemoveTab", "removeTab"},
      {"RenameTab", "renameTab"},
      {"CreateDataObject", "createDataObject"},
      {"SetDataObject", "setDataObject"},
      {"GetDataObject", "getDataObject"},
      {"GetDataObjectList", "getDataObjectList"},
      {"CreateColumn", "createColumn"},
      {"GetColumn", "getColumn"},
      {"AddDataToColumn", "addColumnData"},
      {"GetDataFromColumn", "getColumnData"},
      {"GetDataRangeFromColumn", "getRange"},
      {"GetNumColumns", "getNumColumns"},
      {"CreateArray", "createArray"},
      {"GetArray", "getArray"},
      {"GetNumArrays", "getNumArrays"},
      {"Create3dArray", "create3DArray"},
      {"Get3dArray", "get3DArray"},
      {"ForceDataCollection", "force"},
      {"AddArrayData", "addArrayData"},
      {"Add3dArrayData", "add3DArrayData"},
      {"GetArrayData", "getArrayData"},
      {"Get3dAdditionalInfo", "get3dInfo"},
      {"AddArrayGate", "addArrayGate"},
      {"Add3dArrayGate", "add3dArrayGate"},
      {"Get3dArrayGate", "get3DArrayGate"},
      {"GetColumnForDataTableCell", "getColumnForDataTableCell"}};
  // Checks the list above itself, so that a row lost while editing the test is noticed.
  ASSERT_EQ(68u, expected.size());
  // Has to be fatal: the loop indexes both lists by the same number and would read past the end of
  // a shorter table.
  ASSERT_EQ(expected.size(), only.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Compared position by position, because the order decides which command runs when a request
    // sets several fields. A reordered table fails here even if its contents are the same.
    EXPECT_EQ(expected[i].first, only.row(i).className);
    EXPECT_EQ(expected[i].second, only.claimedField(i));
  }
  // Every command field of the plotting API is claimed by exactly one row, the
  // two queries included.
  const google::protobuf::Descriptor* command = RemoteApi::PITavlix::Command::descriptor();
  // Starts with the two query fields, so a plotting-only row that claims one of them again is
  // caught as well.
  std::set<std::string> claimed = {queries.claimedField(0), queries.claimedField(1)};
  // Inserting reports false when the field is already in the set, which means two rows claim it
  // and the later one could never win.
  for (std::size_t i = 0; i < only.size(); ++i)
    EXPECT_TRUE(claimed.insert(only.claimedField(i)).second) << only.claimedField(i);
  // With 2 queries and 68 other commands the set holds 70 names. A command field added to the
  // schema without a row would make the count 71 and fail here.
  EXPECT_EQ(static_cast<std::size_t>(command->field_count()), claimed.size());
}

TEST(ConvertToString, PlainDecimalDigits)
{
  // Zero must give one digit, not an empty string.
  EXPECT_EQ("0", RemoteApiLibrary::convertToString(0));
  EXPECT_EQ("12", RemoteApiLibrary::convertToString(12));
  // The largest 64-bit value, 20 digits long, would come out wrong if the number passed through a
  // signed or narrower type.
  EXPECT_EQ("18446744073709551615", RemoteApiLibrary::convertToString(std::numeric_limits<std::uint64_t>::max()));
}

}  // namespace
