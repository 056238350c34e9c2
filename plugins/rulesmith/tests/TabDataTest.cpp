// What the rule tabs share: value lists, option keywords in any case, the
// category-data filter option and labels on the version-10 host.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/rulesmith/DisplayFieldsTab.h"
#include "plugins/rulesmith/PlatformNameTab.h"
#include "plugins/rulesmith/PrefRuleValueTab.h"
#include "plugins/rulesmith/tests/TabTest.h"

namespace
{
using namespace PlatformConfigPlugin;
using korvStandin::WidgetKind;

// These tests feed already split option lines to the rule tabs and check three things: the return
// code, the widgets a line creates, and the rule that Apply sends. A return of 0 means that the
// tab took the line, and 1 that it refused it. The tabs are built on pages from the TabTest
// fixture and share its rule manager, so a test that applies a rule also resets the tab before the
// next one uses that manager.
class TabDataTest : public rulesTest::TabTest
{
};

TEST_F(TabDataTest, ValueLists)
{
  // Any rule tab would do here, since the value list parser is common to them; this one needs no
  // page.
  DisplayFieldsTab tab("", "Names", manager_);
  struct Case
  {
    const char* text;
    // True when the parser must refuse the text; parseValuesString_ itself returns true on
    // failure.
    bool fails;
    std::vector<std::string> values;
  };
  // Entries are trimmed and quotes around the whole list dropped. Nothing between two commas is
  // skipped, so "Red,,Blue," gives two values, but blanks before a comma count as an entry and
  // trim to an empty one, so " ,Red" gives "" and "Red".
  const Case cases[] = {
      {"Red, Blue ,Green", false, {"Red", "Blue", "Green"}},
      {"Red,,Blue,", false, {"Red", "Blue"}},
      {" ,Red", false, {"", "Red"}},
      {"\"A, B\"", false, {"A", "B"}},
      {"a,b", false, {"a", "b"}},
      {" \t\r\n,x", false, {"", "x"}},
      {",,,", true, {}},
      {"ab", true, {}},
      {"a", true, {}},
      {"", true, {}},
  };
  for (const Case& c : cases)
  {
    // The entry put in beforehand shows that values are appended to what the caller has, and that
    // a refused text leaves the list untouched.
    std::vector<std::string> values = {"kept"};
    EXPECT_EQ(tab.parseValuesString_(c.text, values), c.fails) << c.text;
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    EXPECT_EQ(values, expected) << c.text;
  }
}

TEST_F(TabDataTest, ARejectedFilterLineCreatesNoWidget)
{
  Page p = addPage("Colors");
  PrefRuleValueTab tab(*filters_, "TracksOverrideColor", "P", "Colors", manager_, p.column);
  addRow(p);
  // Counted after the page, tab and row exist, so that any difference can only come from the
  // refused lines.
  const std::size_t before = widgetCount();
  EXPECT_EQ(parse(tab, p, {"CATEGORY_DATA_FILTER", "Side", ",,,"}), 1);
  EXPECT_EQ(parse(tab, p, {"CATEGORY_DATA_FILTER", "Side", "ab"}), 1);
  EXPECT_EQ(parse(tab, p, {"CATEGORY_DATA_FILTER", "Side"}), 1);
  EXPECT_EQ(parse(tab, p, {"COLOR_VALUE", "Colors", "x"}), 1);
  EXPECT_EQ(widgetCount(), before);

  // Two lines on one category: two groups, two filters.
  EXPECT_EQ(parse(tab, p, {"CATEGORY_DATA_FILTER", "  Side ", "a, b"}), 0);
  EXPECT_EQ(parse(tab, p, {"category_data_filter", "Side", "c"}), 1);  // one letter
  EXPECT_EQ(parse(tab, p, {"category_data_filter", "Side", "c,d"}), 0);
  // Both groups are titled "Side" although the first line wrote the name with blanks around it, so
  // the name is trimmed.
  EXPECT_EQ(driver().findAll(p.page->hostObject, WidgetKind::GroupBox, "Side").size(), 2u);
  EXPECT_EQ(count(p, WidgetKind::CheckButton), 5u);  // "All Data" and four values
  for (const char* value : {"a", "b", "c", "d"})
  {
    const korvStandin::Widget* w = driver().widget(find(p, WidgetKind::CheckButton, value));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->checked);
  }
}

TEST_F(TabDataTest, EachTabTakesItsOwnKeywordsInAnyCase)
{
  // All three tabs get each line in turn, which shows both who takes a keyword and who must refuse
  // it.
  Page p = addPage("All");
  auto value = std::make_unique<PrefRuleValueTab>(*filters_, "X", "P", "All", manager_, p.column);
  auto name = std::make_unique<PlatformNameTab>("All", manager_, *filters_);
  auto fields = std::make_unique<DisplayFieldsTab>("Lgd", "All", manager_);
  addRow(p);
  struct Case
  {
    std::vector<std::string> tokens;
    // The expected return of each tab: 0 for a line taken, 1 for one refused.
    int value, name, fields;
  };
  // Only the category filter is shared, by the value and name tabs. The control rule takes exactly
  // one argument, so none and two both fail.
  const Case cases[] = {
      {{"Category_Data_Filter", "Side", "Red,Blue"}, 0, 0, 1},
      {{"category_data_regexp_filter", "Hull"}, 0, 1, 1},
      {{"color_value", "Colors", "Friend=blue"}, 0, 1, 1},
      {{"Color_Default_Value", "white"}, 0, 1, 1},
      {{"control_bool_pref_rule", "UseColor"}, 0, 1, 1},
      {{"CONTROL_BOOL_PREF_RULE"}, 1, 1, 1},
      {{"CONTROL_BOOL_PREF_RULE", "A", "B"}, 1, 1, 1},
      {{"platform_name_value", "Name", "Call Sign, Hull"}, 1, 0, 1},
      {{"display_field_options", "x", "X, Speed"}, 1, 1, 0},
      {{"UNKNOWN_OPTION", "a", "b,c"}, 1, 1, 1},
      {{}, 1, 1, 1},
  };
  for (const Case& c : cases)
  {
    // The last case has no tokens, and reading its first one would be out of bounds.
    const std::string line = c.tokens.empty() ? "(none)" : c.tokens[0];
    EXPECT_EQ(parse(*value, p, c.tokens), c.value) << line;
    EXPECT_EQ(parse(*name, p, c.tokens), c.name) << line;
    EXPECT_EQ(parse(*fields, p, c.tokens), c.fields) << line;
  }
  // UseColor is still there after the two refused control lines, so a failed line does not
  // overwrite an earlier good one.
  EXPECT_EQ(value->controlRuleName(), "UseColor");
  // The tab puts its prefix Lgd in front of a fixed rule name.
  EXPECT_EQ(fields->controlRuleName(), "LgdLabelUseCode");
}

TEST_F(TabDataTest, AmpersandsAreDoubledInLabelsOnlyOnTheVersion10Host)
{
  for (auto app : {korvStandin::Application::Korvid10, korvStandin::Application::Korvid})
  {
    const bool v10 = app == korvStandin::Application::Korvid10;
    SCOPED_TRACE(v10 ? "Korvid 10" : "Korvid");
    // Set before the tab is built, because the labels are escaped while the option lines create
    // them.
    host().setApplication(app);
    // Emptied so that the second pass, too, can expect exactly one rule.
    display().rules().rules().clear();
    Page p = addPage("Colors");
    PrefRuleValueTab tab(*filters_, "TracksOverrideColor", "P", "Colors", manager_, p.column);
    addRow(p);
    ASSERT_EQ(parse(tab, p, {"CATEGORY_DATA_FILTER", "Dept", "R&D, Ops"}), 0);
    ASSERT_EQ(parse(tab, p, {"COLOR_VALUE", "A&B", "Friend=blue"}), 0);
    // Each ampersand is doubled by itself: the single one becomes two and the pair becomes four.
    EXPECT_EQ(tab.escape_("A&B&&C"), v10 ? "A&&B&&&&C" : "A&B&&C");
    EXPECT_EQ(tab.removeEscape_(tab.escape_("A&B&&C")), "A&B&&C");
    selectPage(p);
    ASSERT_TRUE(toggle(p, WidgetKind::CheckButton, v10 ? "R&&D" : "R&D"));
    ASSERT_TRUE(toggle(p, WidgetKind::RadioButton, "Friend"));
    find(p, WidgetKind::GroupBox, "A&B");  // titles are not escaped
    tab.apply();
    ASSERT_EQ(display().rules().rules().size(), 1u);
    // The rule must carry the plain "R&D" on both hosts; a doubled ampersand here would name a
    // value that no platform has.
    EXPECT_NE(display().rules().rules().all().begin()->second.text.find("categoryFilters=\"Dept(1)~R&D(1)\""),
              std::string::npos);
    tab.reset();
  }
}
}
