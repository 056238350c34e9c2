// The tab and script-file commands against the stand-in plotting host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"

namespace {

using namespace plottingTest;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class TabScriptCommandsTest : public PlottingCommandTest {};

TEST_F(TabScriptCommandsTest, Tabs)
{
  // The rows follow one set of tabs from the host's initial "Tab 1" through creating, selecting,
  // renaming and removing. Tab names are not checked before the host is asked: the rows with an
  // unknown name still list their host call, and the failure is the host's. The second removal of
  // "Sonar" fails because the first one took effect.
  runRows(inTavlix({
      {"piTavlix { getTabNames: true }", {"511.0"}, "piTavlix { tabnames: \"Tab 1\" }"},
      {"piTavlix { createTab: \"Radar\" }", {"511.3"}, "response { returnCode: RETURN_OK }"},
      {"piTavlix { getTabNames: true }", {"511.0"}, "piTavlix { tabnames: \"Tab 1\" tabnames: \"Radar\" }"},
      {"piTavlix { setCurrentTab: \"Radar\" }", {"511.1"}, "response { returnCode: RETURN_OK }"},
      {"piTavlix { getCurrentTab: true }", {"511.2"}, "piTavlix { tabnames: \"Radar\" }"},
      {"piTavlix { renameTab { previous: \"Radar\" newName: \"Sonar\" } }", {"511.5"},
       "response { returnCode: RETURN_OK }"},
      {"piTavlix { renameTab { previous: \"Nothing\" newName: \"X\" } }", {"511.5"}, hostFailed("RenameTab")},
      {"piTavlix { setCurrentTab: \"Nothing\" }", {"511.1"}, hostFailed("SetCurrentTab")},
      {"piTavlix { removeTab: \"Sonar\" }", {"511.4"}, "response { returnCode: RETURN_OK }"},
      {"piTavlix { removeTab: \"Sonar\" }", {"511.4"}, hostFailed("RemoveTab")},
      {"piTavlix { getTabNames: true }", {"511.0"}, "piTavlix { tabnames: \"Tab 1\" }"},
  }));
}

TEST_F(TabScriptCommandsTest, NoTabsStillAnswersThePlottingPart)
{
  // No answer to the listing is read as no tabs, so the reply is an empty plotting part and not an
  // error.
  answerNothing(511, 0);
  runRows(inTavlix({{"piTavlix { getTabNames: true }", {"511.0"}, "piTavlix { }"}}));
}

TEST_F(TabScriptCommandsTest, TabCommandsTheHostRefuses)
{
  // Unlike the listing above, a refused creation is reported to the client.
  answerFailure(511, 3);
  runRows(inTavlix({{"piTavlix { createTab: \"T\" }", {"511.3"}, hostFailed("CreateTab")}}));
}

TEST_F(TabScriptCommandsTest, SavingSendsTheDefaultsOfAbsentFlagsAndCannotFail)
{
  // The host is set to refuse the save, yet the client is told OK, so a client cannot learn from
  // the reply whether the script was written.
  answerFailure(504, 0);
  runRows(inTavlix({{"piTavlix { saveVQMLScript { filename: \"/nonexistent/dir/a.vqml\" } }", {"504.0"},
                     "response { returnCode: RETURN_OK }"}}));
  // Drops the save made above, so that exactly one entry with id 504 is left to look at.
  journal().clear();
  send("piTavlix { saveVQMLScript { filename: \"b.vqml\" tabClear: true saveRules: false } }");
  const auto entries = journal().withId(504);
  ASSERT_EQ(1u, entries.size());
  // saveClearPlots, saveDataSource, saveRefPoints, saveWidgets, savePlotSpaces,
  // saveGraphData, saveComments, tabClear, tabCurrentOnly, saveRules.
  const std::vector<int> flags(entries[0].sent.ints.begin() + 1, entries[0].sent.ints.end());
  // Only tabClear (true) and saveRules (false) were given. The others show the values sent for
  // absent flags: 0 for saveDataSource and tabCurrentOnly, 1 for the remaining six.
  EXPECT_EQ((std::vector<int>{1, 0, 1, 1, 1, 1, 1, 1, 0, 0}), flags);
}

TEST_F(TabScriptCommandsTest, LoadingScripts)
{
  // The path is passed on unchecked and the host reports that it cannot load it.
  runRows(inTavlix({
      {"piTavlix { loadVQMLScript: \"/nonexistent/none.vqml\" }", {"504.1"}, hostFailed("LoadVQMLScript")},
      // An empty stream still reaches the host.
      {"piTavlix { loadVQMLScriptStream { inputStream: \"\" } }", {"504.2"}, "response { returnCode: RETURN_OK }"},
  }));
  // The host does answer this time, but with a result that means failure, which must reach the
  // client just as a refusal does.
  answerInt(504, 2, 1, 0);  // the host could not load it
  runRows(inTavlix({{"piTavlix { loadVQMLScriptStream { inputStream: \"<vqml/>\" filename: \"s\" } }", {"504.2"},
                     hostFailed("LoadVQMLScriptStream")}}));
}

}  // namespace
