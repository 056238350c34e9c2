// The display-fields tabs: which rules Apply and Reset send, and the label code
// checked against the fixture that python3 verified once (data/gen_label_codes.py).

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "plugins/rulesmith/DisplayFieldsTab.h"
#include "plugins/rulesmith/PrefRuleFile.h"
#include "plugins/rulesmith/tests/TabTest.h"

namespace
{
using namespace PlatformConfigPlugin;
using korvStandin::WidgetKind;

// Builds the rule text exactly as the request journal spells it, without the verb, so callers put
// "add " in front. The text is compared character by character: rule("BlnX", "yes") gives
// ruleName=BlnX, two blanks, then ruleValue="yes".
std::string rule(const std::string& name, const std::string& value)
{
  // No blank stands between the value's closing quote and nameExpression, while the other parts
  // are two blanks apart. Adding one here would make the comparisons fail.
  return "ruleName=" + name + "  ruleValue=\"" + value + "\"nameExpression=\".*\"  entityType=P  categoryFilters=\"\"";
}

// The 25 fields in byte order, as Reset switches them off.
const std::vector<std::string> kSortedFields = {
    "AOA",      "CategoryData", "GenericData", "LunarAz", "LunarEl", "LunarIll", "Mach", "Pitch", "Roll",
    "Sideslip", "SolarAz",      "SolarEl",     "SolarIll", "Speed",  "TimeLate", "TotalAOA", "VX", "VY",
    "VZ",       "VelAzim",      "VelElev",     "X",        "Y",      "Yaw",      "Z"};

class DisplayFieldsTabTest : public rulesTest::TabTest
{
protected:
  // Each switch-off rule is added and removed again at once, so nothing stays behind but 26 ids
  // are used up: 25 fields plus LabelUseCode. With firstId 1 the list holds 52 requests with ids 1
  // to 26, and the next rule added gets 27.
  std::vector<std::string> resetRequests(const std::string& prefix, unsigned int firstId)
  {
    std::vector<std::string> out;
    unsigned int id = firstId;
    for (const std::string& field : kSortedFields)
    {
      out.push_back("add " + rule(prefix + field, "no"));
      // The increment comes after the id is written, so the removal names the rule added just
      // before it.
      out.push_back("remove " + std::to_string(id++));
    }
    out.push_back("add " + rule(prefix + "LabelUseCode", "no"));
    out.push_back("remove " + std::to_string(id));
    return out;
  }
};

// Names from the list are sorted by an exact, case-sensitive match: "Speed" and "X" are display
// fields, while "speed", "A" and "B" match none and become category boxes.
TEST_F(DisplayFieldsTabTest, OptionsSplitIntoFieldsAndCategories)
{
  Page p = addPage("Hover");
  DisplayFieldsTab tab("Bln", "Hover", manager_);
  addRow(p);
  // The second token does not show up as a title; both groups carry fixed ones.
  ASSERT_EQ(parse(tab, p, {"DISPLAY_FIELD_OPTIONS", "ignored", "X, speed, Speed, A, B"}), 0);
  const korvStandin::Widget* row = driver().widget(p.row->hostObject);
  ASSERT_EQ(row->children.size(), 2u);
  EXPECT_EQ(driver().widget(row->children[0])->text, "Display Field Prefs");
  EXPECT_EQ(driver().widget(row->children[1])->text, "Category Data");
  EXPECT_EQ(driver().findAll(row->children[0], WidgetKind::CheckButton).size(), 2u);  // X, Speed
  EXPECT_EQ(driver().findAll(row->children[1], WidgetKind::CheckButton).size(), 3u);  // speed, A, B
  // Both lines are rejected: the first lacks the value list, the second has a list of only two
  // characters, which parseValuesString_ refuses.
  EXPECT_EQ(parse(tab, p, {"DISPLAY_FIELD_OPTIONS", "x"}), 1);
  EXPECT_EQ(parse(tab, p, {"DISPLAY_FIELD_OPTIONS", "x", "ab"}), 1);
}

// Follows the ids through two Applies and a Reset. Every pass first switches the 26 preferences
// off, which moves the ids on by 26, and only then adds the four rules for the checked boxes.
TEST_F(DisplayFieldsTabTest, ApplyAndReset)
{
  Page p = addPage("Hover");
  DisplayFieldsTab tab("Bln", "Hover", manager_);
  addRow(p);
  ASSERT_EQ(parse(tab, p, {"DISPLAY_FIELD_OPTIONS", "Hover Options", "Yaw, X, Speed, A, B"}), 0);
  tab.finishGui(p.page);
  selectPage(p);
  for (const char* box : {"X", "Yaw", "A", "B"})
    toggle(p, WidgetKind::CheckButton, box);

  tab.apply();
  std::vector<std::string> expected = resetRequests("Bln", 1);
  // The yes rules come in byte order, X before Yaw, although the option line lists Yaw first.
  // Speed is unchecked and gets none. The two categories share one code rule; the four backslashes
  // in this literal are two in the rule text.
  for (const std::string& added : {rule("BlnX", "yes"), rule("BlnYaw", "yes"), rule("BlnLabelUseCode", "yes"),
                                   rule("BlnLabelCode", "return  'A: ' + categoryData('A') + '\\\\n' + "
                                                        "'B: ' + categoryData('B')")})
    expected.push_back("add " + added);
  EXPECT_EQ(ruleRequests(), expected);
  EXPECT_EQ(manager_.ruleIds("Hover"), (std::vector<unsigned int>{27, 28, 29, 30}));

  // Again: the same set, not a second one.
  tab.apply();
  // The second Apply removes 27 to 30, spends 31 to 56 on the switch-off pairs and adds 57 to 60.
  // That the host holds four rules, not eight, shows the first set is gone.
  EXPECT_EQ(manager_.ruleIds("Hover"), (std::vector<unsigned int>{57, 58, 59, 60}));
  EXPECT_EQ(display().rules().rules().size(), 4u);

  // Clearing the journal leaves only the requests of Reset for the comparison below.
  journal().clear();
  tab.reset();
  // The tab's own rules go first, in the order they were added; the switch-off pairs follow from
  // id 61.
  std::vector<std::string> removed = {"remove 57", "remove 58", "remove 59", "remove 60"};
  const std::vector<std::string> off = resetRequests("Bln", 61);
  removed.insert(removed.end(), off.begin(), off.end());
  EXPECT_EQ(ruleRequests(), removed);
  EXPECT_EQ(manager_.groupCount(), 0u);
  EXPECT_EQ(display().rules().rules().size(), 0u);
}

// No option line is parsed here, so the switch-off list cannot depend on which boxes the page has.
// The prefix is put before every rule name, the empty one included.
TEST_F(DisplayFieldsTabTest, NothingCheckedStillSwitchesEverythingOff)
{
  for (const char* prefix : {"", "Lgd", "Hk"})
  {
    SCOPED_TRACE(prefix);
    journal().clear();
    display().rules().rules().clear();
    // A new manager for each prefix keeps groups of the previous round out of the count below.
    PrefRuleManager manager;
    DisplayFieldsTab tab(prefix, "Tab", manager);
    tab.apply();
    const std::vector<std::string> requests = ruleRequests();
    // 26 pairs make 52 requests. Additions sit at even places, so index 48 is the 25th field, Z,
    // and index 50 is LabelUseCode.
    ASSERT_EQ(requests.size(), 52u);
    EXPECT_EQ(requests.front(), "add " + rule(std::string(prefix) + "AOA", "no"));
    EXPECT_EQ(requests[48], "add " + rule(std::string(prefix) + "Z", "no"));
    EXPECT_EQ(requests[50], "add " + rule(std::string(prefix) + "LabelUseCode", "no"));
    EXPECT_EQ(manager.groupCount(), 0u);
  }
}

TEST_F(DisplayFieldsTabTest, LabelCodesMatchTheCheckedFixture)
{
  // Without the variable the path is taken from the current directory, so the test then has to be
  // started in the source root.
  const char* source = std::getenv("KORV_SOURCE_DIR");
  std::ifstream in(std::string(source != nullptr ? source : ".") + "/plugins/rulesmith/tests/data/label_codes.json");
  ASSERT_TRUE(in.good());
  const nlohmann::json rows = nlohmann::json::parse(in);
  // A minimum number of rows keeps an emptied fixture from passing, as the loop below would then
  // compare nothing.
  ASSERT_GE(rows.size(), 8u);
  DisplayFieldsTab tab("", "Label", manager_);
  for (const auto& row : rows)
  {
    const std::vector<std::string> names = row.at("names").get<std::vector<std::string>>();
    EXPECT_EQ(tab.getPythonLabelCode_(names), row.at("code").get<std::string>());
  }
}

// A rule's value stands between double quotes in the rule text, so a value that holds one itself
// cannot be sent. The category name ends up inside the label code, which is why that rule is the
// one refused.
TEST_F(DisplayFieldsTabTest, ACategoryWithADoubleQuoteRefusesTheCodeRule)
{
  Page p = addPage("Label");
  DisplayFieldsTab tab("", "Label", manager_);
  addRow(p);
  ASSERT_EQ(parse(tab, p, {"DISPLAY_FIELD_OPTIONS", "x", "Say \"hi\", X"}), 0);
  selectPage(p);
  toggle(p, WidgetKind::CheckButton, "Say \"hi\"");
  tab.apply();
  // The switch is on, the code is refused and reported.
  EXPECT_EQ(manager_.ruleIds("Label").size(), 1u);
  ASSERT_EQ(debugLines().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(debugLines()[0].rfind("ERROR: Found invalid char \" in rule value 'return  'Say \"hi\"", 0), 0u)
      << debugLines()[0];
}
}
