// The plotting-host tree: the two host queries answer in any host, the other
// commands only in the plotting application, with the guard fixed when the
// client's tree is built; the first claimed field wins.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"

namespace {

using commandTest::CommandTest;
using commandTest::Row;
using korvStandin::Application;

constexpr char NOT_TAVLIX[] = "response { returnCode: RETURN_INVALID_HOST description: \"Command only valid with a Tavlix host\" }";

class TavlixTreeTest : public CommandTest {
protected:
  std::string notHandled()
  {
    RemoteApi::Response r;
    RemoteApiLibrary::MessageProcessorInterface::setErrorCode(r, RemoteApi::RETURN_INVALID_MESSAGE,
                                                              RemoteApiLibrary::MESSAGE_NOT_IMPLEMENTED);
    return commandTest::textOf(r);
  }
};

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
  runRows({
      {"piTavlix { runningInTavlix: true }", {}, "piTavlix { state: false }", Application::Tavlix10},
      {"piTavlix { runningInTavlix10: true }", {}, "piTavlix { state: true }", Application::Tavlix10},
      {"piTavlix { getCurrentTab: true }", {"511.2"}, "piTavlix { tabnames: \"Tab 1\" }", Application::Tavlix10},
  });
}

TEST_F(TavlixTreeTest, TheFirstClaimedFieldWinsAndAnEmptyCommandFallsThrough)
{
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
  const RemoteApiLibrary::CommandTable& queries = RemoteApiLibrary::tavlixQueryCommands();
  ASSERT_EQ(2u, queries.size());
  EXPECT_STREQ("RunningInTavlix", queries.row(0).className);
  EXPECT_EQ("runningInTavlix", queries.claimedField(0));
  EXPECT_EQ("runningInTavlix10", queries.claimedField(1));
  const RemoteApiLibrary::CommandTable& only = RemoteApiLibrary::tavlixOnlyCommands();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SetColumnWidth", "setColumnWidth"}, {"GetColumnWidth", "getColumnWidth"},
      {"CreateTSEvent", "createTSEvent"},   {"RemoveTSEvent", "removeTSEvent"},
      {"SetTSEvent", "setTSEvent"},         {"GetTSEvent", "getTSEvent"},
      {"RetrieveTSEvents", "retrieveTSEvents"},
      {"ClearTSEvents", "clearTSEvents"},
      {"FindPlot", "findPlot"},             {"CreatePlot", "createPlot"},
      {"GetPlot", "getPlot"},               {"DeletePlot", "deletePlot"},
      {"RetrievePlotList", "retrievePlotList"},
      {"SetPlotOption", "setPlotOption"},   {"GetPlotOption", "getPlotOption"},
      {"CreatePlotPair", "createPlotPair"}, {"CreatePlotPairString", "createPlotPairString"},
      {"RemovePlotPair", "removePlotPair"}, {"GetPairOption", "getPairOption"},
      {"SetPairOption", "setPairOption"},   {"GetPlotColumnX", "getPlotColumnX"},
      {"GetPlotColumnY", "getPlotColumnY"}, {"RetrievePlotPairList", "retrievePlotPairList"},
      {"LoadVQMLScript", "loadVQMLScript"}, {"LoadVQMLScriptStream", "loadVQMLScriptStream"},
      {"SaveVQMLScript", "saveVQMLScript"}, {"GetTabNames", "getTabNames"},
      {"SetCurrentTab", "setCurrentTab"},   {"GetCurrentTab", "getCurrentTab"},
      {"CreateTab", "createTab"},           {"RemoveTab", "removeTab"},
      {"RenameTab", "renameTab"}};
  ASSERT_EQ(expected.size(), only.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].first, only.row(i).className);
    EXPECT_EQ(expected[i].second, only.claimedField(i));
  }
}

TEST(ConvertToString, PlainDecimalDigits)
{
  EXPECT_EQ("0", RemoteApiLibrary::convertToString(0));
  EXPECT_EQ("12", RemoteApiLibrary::convertToString(12));
  EXPECT_EQ("18446744073709551615", RemoteApiLibrary::convertToString(std::numeric_limits<std::uint64_t>::max()));
}

}  // namespace
