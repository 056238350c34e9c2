// The Platform Configuration window driven in korvid-standin's real windows as a person
// drives it (X input through xdotool on the test's own X server): two forces given two
// colours with Apply, then File > Open Scenario over the scenario there: a box says
// where the rules went (KORVID_HOME), the file holds both forces' rules, and the page
// still shows its choices.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "standin/app/tests/AppTest.h"
#include "standin/app/tests/Desktop.h"

namespace
{
using desktop::Place;
using desktop::Program;

const char* const kMain = "Korvid (stand-in)";
const char* const kWindow = "Platform Configuration";

class RulesmithDesktop : public desktop::DesktopTest
{
};

TEST_F(RulesmithDesktop, ANewScenarioKeepsTheRulesOfAnEarlierApplyInAFileAndSaysWhere)
{
  const std::string home = dir_ + "/home";
  ASSERT_EQ(0, mkdir(home.c_str(), 0755));
  const std::string tabs = file("tabs.cfg", "TAB_NAME \"Colors\" PREF_RULE_TAB TracksOverrideColor P\n"
                                            "CATEGORY_DATA_FILTER \"Force\" \"Friendly, Opposing\"\n"
                                            "COLOR_VALUE \"Colors\" \"Red=red, Blue=blue\"\n");
  // A scenario there, which the one opened replaces.
  const std::string scenario = desktop::env("KORV_SOURCE_DIR") + "/examples/emitcheck/scenario.json";
  Program p({"--plugin", appTest::pluginPath("rulesmith"), "--scenario", scenario, "--action",
             "Show Platform Configuration Plug-in@0.5", "--", "--configFile", tabs},
            false, home);
  ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown(kMain); }))
      << p.out() << p.err();
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown(kWindow); })) << p.out();

  // Friendly red, applied; then Opposing blue in its place, applied.
  ASSERT_TRUE(p.clickOn("check button", "Friendly", kWindow)) << p.out();
  ASSERT_TRUE(p.clickOn("radio button", "Red", kWindow));
  ASSERT_TRUE(p.clickOn("push button", "Apply", kWindow));
  ASSERT_TRUE(p.clickOn("check button", "Friendly", kWindow));
  ASSERT_TRUE(p.clickOn("check button", "Opposing", kWindow));
  ASSERT_TRUE(p.clickOn("radio button", "Blue", kWindow));
  ASSERT_TRUE(p.clickOn("push button", "Apply", kWindow));
  desktop::pause(500);

  p.menu("f", 1);  // File > Open Scenario...
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Open Scenario"); })) << p.out() << p.err();
  desktop::focus("Open Scenario");
  desktop::type(scenario);
  desktop::key("Return");
  // The box's line breaks are blanks in the window's layout, as on standard error.
  const std::string lead = "The new scenario took away the Platform Configuration's rules. Its 1 rule that Apply "
                           "does not give again is in " +
                           home + "/platform-configuration-unsaved-";
  std::string said;
  ASSERT_TRUE(desktop::waitFor([&] {
    for (const desktop::Line& line : p.lines())
    {
      if (line.kind == "message box" && line.text.rfind(lead, 0) == 0)
        said = line.text;
    }
    return !said.empty();
  })) << p.out() << p.err();
  const std::string tail = ".rul (a host preference-rule file), with the 1 that Apply gives again.";
  ASSERT_GT(said.size(), lead.size() + tail.size()) << said;
  EXPECT_EQ(tail, said.substr(said.size() - tail.size())) << said;
  const std::size_t from = said.find(home + "/");
  const std::string path = said.substr(from, said.size() - tail.size() + 4 - from);
  const std::string kept = desktop::slurp(path);
  EXPECT_NE(kept.find("categoryFilters=\"Force(1)~Friendly(1)\""), std::string::npos) << kept;
  EXPECT_LT(kept.find("Friendly(1)"), kept.find("Opposing(1)")) << kept;
  desktop::key("Return");
  EXPECT_NE(p.err().find(said), std::string::npos) << p.err();

  // The page shows what it showed: Apply gives the blue rule again.
  Place place;
  std::string state;
  ASSERT_TRUE(p.find("check button", "Opposing", kWindow, place, state)) << p.out();
  EXPECT_NE(state.find("checked"), std::string::npos) << state;
  ASSERT_TRUE(p.find("check button", "Friendly", kWindow, place, state));
  EXPECT_EQ(state.find("checked"), std::string::npos) << state;
  EXPECT_EQ(p.stop(), 0) << p.err();
}
}
