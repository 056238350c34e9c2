// Tabs, script files and Python code: the wrappers' requests and the stand-in's
// answers, the presets with no host, and what the host records.

#include <memory>
#include <sstream>
#include <vector>

#include "framework/plotting/PITavlixPlots.h"
#include "framework/plotting/PITavlixTabs.h"
#include "framework/plotting/tests/PlottingTest.h"

namespace plottingTest
{
using namespace PITavlix;

namespace
{
// Held at namespace scope so that the script path built into the cases stays the same for both
// tests that call tabCases().
std::unique_ptr<TempFile> gScript;
// The stream and the name list live outside the cases because their lambdas run after tabCases()
// has returned, and the expected records hold their addresses.
std::istringstream gStream;
std::vector<std::string> gNames;
const std::string kMissing = "/nonexistent/korv-plotting/missing.vqml";

// Joins the status and gNames into one string, so a case can compare both at once: status 0 with
// the names x and Tab 1 gives "0 [x,Tab 1]".
std::string names(int status)
{
  std::string out = text(status) + " [";
  for (std::size_t i = 0; i < gNames.size(); ++i)
    out += (i ? "," : "") + gNames[i];
  return out + "]";
}
}

// The cases run as one story on the same host, so their order matters: Radar is created, made
// current, renamed to Sonar and removed, and later answers depend on those steps. The last two
// strings of a case are the answer with a host and the preset without one. The tab calls answer 0
// for success, while the script loads answer 1.
std::vector<RequestCase> tabCases()
{
  if (!gScript)
    gScript = std::make_unique<TempFile>("<vqml/>\n");
  const std::string script = gScript->path();
  return {
      {"getTabNames appends", Request::getTabNames,
       [] {
         // Starting from one known entry shows that the call appends rather than replaces, and
         // keeps names from an earlier run out of the result.
         gNames = {"x"};
         const int status = getTabNames(&gNames);
         return names(status);
       },
       511, {0, 1}, {}, {}, {is(&gNames)}, "0 [x,Tab 1]", "1 [x]"},
      {"createTab", Request::createTab, [] { return text(createTab("Radar")); }, 511, {3, 1}, {}, {"Radar"}, {}, "0",
       "1"},
      {"createTab of a name in use", Request::createTab, [] { return text(createTab("Radar")); }, 511, {3, 1}, {},
       {"Radar"}, {}, "1", "1"},
      {"setCurrentTab", Request::setCurrentTab, [] { return text(setCurrentTab("Radar")); }, 511, {1, 1}, {},
       {"Radar"}, {}, "0", "1"},
      {"setCurrentTab of an unknown tab", Request::setCurrentTab, [] { return text(setCurrentTab("Nothing")); }, 511,
       {1, 1}, {}, {"Nothing"}, {}, "1", "1"},
      {"getCurrentTab", Request::getCurrentTab, [] { return getCurrentTab(); }, 511, {2}, {}, {""}, {}, "Radar", ""},
      {"renameTab", Request::renameTab, [] { return text(renameTab("Radar", "Sonar")); }, 511, {5, 1}, {},
       {"Radar", "Sonar"}, {}, "0", "1"},
      {"renameTab to a name in use", Request::renameTab, [] { return text(renameTab("Sonar", "Tab 1")); }, 511,
       {5, 1}, {}, {"Sonar", "Tab 1"}, {}, "1", "1"},
      {"getCurrentTab after the rename", Request::getCurrentTab, [] { return getCurrentTab(); }, 511, {2}, {}, {""},
       {}, "Sonar", ""},
      {"removeTab", Request::removeTab, [] { return text(removeTab("Sonar")); }, 511, {4, 1}, {}, {"Sonar"}, {}, "0",
       "1"},
      {"removeTab of a removed tab", Request::removeTab, [] { return text(removeTab("Sonar")); }, 511, {4, 1}, {},
       {"Sonar"}, {}, "1", "1"},
      {"getCurrentTab after the current tab went", Request::getCurrentTab, [] { return getCurrentTab(); }, 511, {2},
       {}, {""}, {}, "Tab 1", ""},

      {"saveVQMLScript", Request::saveVQMLScript,
       none([] { saveVQMLScript("layout.vqml", true, false, true, true, true, true, true, true, false, true); }),
       504, {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1}, {}, {"layout.vqml"}, {}, "", ""},
      {"loadVQMLScript", Request::loadVQMLScript, [script] { return text(loadVQMLScript(script)); }, 504, {1, 0}, {},
       {script}, {}, "1", "0"},
      {"loadVQMLScript of a missing file", Request::loadVQMLScript, [] { return text(loadVQMLScript(kMissing)); },
       504, {1, 0}, {}, {kMissing}, {}, "0", "0"},
      {"loadVQMLScriptStream", Request::loadVQMLScriptStream,
       [] {
         // Replacing the text with str() does not reset the end-of-file state left by an earlier
         // read, so the flags are cleared first.
         gStream.clear();
         gStream.str("<vqml>inline</vqml>");
         return text(loadVQMLScriptStream(gStream, "inline.vqml"));
       },
       504, {2, 0}, {}, {"inline.vqml"}, {is(&gStream)}, "1", "0"},
      {"runPythonCode is recorded, not run", Request::runPythonCode, [] { return text(runPythonCode("print(1)")); },
       514, {0, 1}, {}, {"print(1)"}, {}, "1", "1"},
  };
}

TEST_F(PlottingTest, TabScriptAndPythonWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // This call fills the model that the checks below read. Four of the cases reach scripts(): the
  // save, the two file loads and the stream load. The Python text is kept apart in pythonCode().
  expectRequests(tabCases());
  const std::vector<korvStandin::ScriptRequest>& scripts = model().scripts();
  ASSERT_EQ(scripts.size(), 4u);
  // These are the ten booleans of the saveVQMLScript case in call order, without the leading 0 of
  // its integer record.
  EXPECT_EQ(scripts[0].flags, (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(scripts[3].text, "<vqml>inline</vqml>");
  EXPECT_EQ(scripts[3].filename, "inline.vqml");
  EXPECT_EQ(model().pythonCode(), std::vector<std::string>{"print(1)"});
}

TEST_F(PlottingTest, TabScriptAndPythonWrappersAnswerTheirPresetsWithNoHost) { expectPresets(tabCases()); }

// The plot is created while Radar is current, so it belongs to that tab. After the rename it must
// report Sonar, and after the removal looking it up by title must give -1.
TEST_F(PlottingTest, RemovingATabRemovesItsPlotsAndRenamingItCarriesThem)
{
  ASSERT_EQ(createTab("Radar"), 0);
  ASSERT_EQ(setCurrentTab("Radar"), 0);
  const int range = createPlot("Range", PLOTTYPE_SCATTER);
  EXPECT_EQ(renameTab("Radar", "Sonar"), 0);
  EXPECT_EQ(model().plot(range)->tab, "Sonar");
  EXPECT_EQ(removeTab("Sonar"), 0);
  EXPECT_EQ(findPlot("Range"), -1);
}

// Checks both sides of the limit: one byte over it answers 0, exactly at it loads in full.
TEST_F(PlottingTest, AScriptStreamLongerThanTheCapIsNotLoaded)
{
  std::istringstream big(std::string(korvStandin::PlottingFamily::kMaxScriptBytes + 1, 'x'));
  EXPECT_EQ(loadVQMLScriptStream(big, "big.vqml"), 0);
  std::istringstream atCap(std::string(korvStandin::PlottingFamily::kMaxScriptBytes, 'x'));
  EXPECT_NE(loadVQMLScriptStream(atCap, "cap.vqml"), 0);
  ASSERT_EQ(model().scripts().size(), 2u);
  // The refused stream still leaves a script record, but with empty text, which is why two records
  // are expected above.
  EXPECT_TRUE(model().scripts()[0].text.empty());
  EXPECT_EQ(model().scripts()[1].text.size(), korvStandin::PlottingFamily::kMaxScriptBytes);
}
}
