// The preference-rule value tab on a page of the stand-in's tab widget: its
// widgets as the option lines make them, and the rules of Apply and Reset.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/rulesmith/CategoryValues.h"
#include "plugins/rulesmith/PrefRuleValueTab.h"
#include "plugins/rulesmith/tests/TabTest.h"

namespace
{
using namespace PlatformConfigPlugin;
using korvStandin::WidgetKind;

// Ends inside the opened quote, so a test appends the colour and the closing quote itself.
const std::string kRuleHead = "ruleName=TracksOverrideColor  ruleValue=\"";
// The filter text that results from checking "Aircraft" and typing "1-20". With other choices on
// the page this constant does not apply.
const std::string kFilters =
    "categoryFilters=\"Platform Type(1)~Aircraft(1)`Track Number(1)^^0*([1-9]|1[0-9]|20)$\"";

// The helpers build a tab the way its option lines would and work it through the widgets, as a
// user does. The tests then read the rule requests that reached the host instead of asking the tab
// for its state.
class PrefRuleValueTabTest : public rulesTest::TabTest
{
protected:
  // TAB_NAME "Colors" PREF_RULE_TAB TracksOverrideColor P, with the options.
  std::unique_ptr<PrefRuleValueTab> makeTab(Page& p, bool withControl = true)
  {
    p = addPage("Colors");
    // The tab puts "All Data" into the column when it is constructed, so it has to exist before
    // addRow for the check box to stand above the row. The options parsed next fill the row and
    // add the number filter's group below it.
    auto tab = std::make_unique<PrefRuleValueTab>(*filters_, "TracksOverrideColor", "P", "Colors", manager_, p.column);
    addRow(p);
    EXPECT_EQ(parse(*tab, p, {"CATEGORY_DATA_FILTER", "Platform Type", "Aircraft, Helicopter"}), 0);
    EXPECT_EQ(parse(*tab, p, {"CATEGORY_DATA_REGEXP_FILTER", "Track Number"}), 0);
    EXPECT_EQ(parse(*tab, p, {"COLOR_VALUE", "Colors", "Friend=blue, Foe=red"}), 0);
    // The control rule doubles the requests of an Apply, so tests that look at the main rule alone
    // pass false.
    if (withControl)
    {
      EXPECT_EQ(parse(*tab, p, {"CONTROL_BOOL_PREF_RULE", "TracksUseOverrideColor"}), 0);
    }
    tab->finishGui(p.page);
    selectPage(p);
    return tab;
  }
  void typeNumbers(const Page& p, const std::string& text)
  {
    // Takes the first text field of the page, which is the number filter's. at() throws if the
    // page has none, so makeTab must have run before.
    void* field = driver().findAll(p.page->hostObject, WidgetKind::TextField).at(0);
    ASSERT_TRUE(driver().typeText(field, text)) << driver().lastError();
  }
};

TEST_F(PrefRuleValueTabTest, ThePageAsTheOptionsBuildIt)
{
  Page p;
  auto tab = makeTab(p);
  const korvStandin::Widget* column = driver().widget(p.column->hostObject);
  ASSERT_NE(column, nullptr);
  // The children are indexed below, so their number is asserted first.
  ASSERT_EQ(column->children.size(), 3u);  // "All Data", the row, the number filter's group
  EXPECT_EQ(driver().widget(column->children[0])->text,
            "All Data\tApply the value to all entities, ignores category data filters if checked");
  EXPECT_EQ(driver().widget(column->children[1])->kind, WidgetKind::HorizontalFrame);
  EXPECT_EQ(driver().widget(column->children[2])->text, "Track Number");
  EXPECT_EQ(driver().widget(column->children[2])->options[8], 19459);
  find(p, WidgetKind::PushButton, "Values...\tShows all the Category Values in a dialog");
  const korvStandin::Widget* matrix = driver().widget(driver().findAll(p.page->hostObject, WidgetKind::HorizontalMatrix).at(0));
  EXPECT_EQ(matrix->number, 2);
  ASSERT_EQ(matrix->children.size(), 4u);  // radio, well, radio, well
  EXPECT_EQ(driver().widget(matrix->children[2])->text, "Foe");
  // The name "red" stands for a half transparent colour: alpha 80 in the highest byte and red FF
  // in the lowest. In a rule text the same colour reads 0xff000080.
  EXPECT_EQ(static_cast<unsigned int>(driver().widget(matrix->children[3])->valueInt), 0x800000FFu);
  // The page ends with the filler frame.
  const korvStandin::Widget* page = driver().widget(p.page->hostObject);
  EXPECT_EQ(driver().widget(page->children.back())->options[8], 2050);
}

TEST_F(PrefRuleValueTabTest, ApplySendsTheRuleAndTheControlRuleAndResetTakesThemAway)
{
  Page p;
  auto tab = makeTab(p);
  toggle(p, WidgetKind::CheckButton, "Aircraft");
  typeNumbers(p, "1-20");
  toggle(p, WidgetKind::RadioButton, "Foe");
  tab->apply();
  const std::string main = kRuleHead + "0xff000080\"nameExpression=\".*\"  entityType=P  " + kFilters;
  // The control rule repeats the filters of the main rule, so it switches the override on for the
  // same entities. It is sent after the main rule and kept in the same group.
  const std::string control =
      "ruleName=TracksUseOverrideColor  ruleValue=\"yes\"nameExpression=\".*\"  entityType=P  " + kFilters;
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{"add " + main, "add " + control}));
  EXPECT_EQ(manager_.ruleIds("Colors"), (std::vector<unsigned int>{1, 2}));

  // A second Apply adds to the group; Reset removes exactly those, then the default once.
  tab->apply();
  journal().clear();
  tab->reset();
  const std::string white = kRuleHead + "0xffffffff\"nameExpression=\".*\"  entityType=P  categoryFilters=\"\"";
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{"remove 1", "remove 2", "remove 3", "remove 4", "add " + white,
                                                      "remove 5"}));
  EXPECT_EQ(display().rules().rules().size(), 0u);
  EXPECT_TRUE(debugLines().empty());
}

TEST_F(PrefRuleValueTabTest, AllDataSendsNoFilterAndNoColourSendsNothing)
{
  Page p;
  auto tab = makeTab(p, false);
  toggle(p, WidgetKind::CheckButton, "Aircraft");
  typeNumbers(p, "5");
  // Filters are set but no colour is picked, so there is no value to write and neither request is
  // made.
  tab->apply();
  EXPECT_TRUE(ruleRequests().empty());

  // "Aircraft" and the typed 5 stay on the page, yet the rule goes out with an empty filter part,
  // because "All Data" overrides them without clearing them.
  toggle(p, WidgetKind::CheckButton, "All Data\tApply the value to all entities, ignores category data filters if checked");
  toggle(p, WidgetKind::RadioButton, "Friend");
  tab->apply();
  EXPECT_EQ(ruleRequests(),
            std::vector<std::string>{"add " + kRuleHead +
                                     "0x0000ff80\"nameExpression=\".*\"  entityType=P  categoryFilters=\"\""});
}

// The colours of one group are one choice: a second pick takes the place of the first,
// and Apply sends the colour picked last.
TEST_F(PrefRuleValueTabTest, ApplySendsTheColourPickedLast)
{
  Page p;
  auto tab = makeTab(p, false);
  toggle(p, WidgetKind::RadioButton, "Foe");
  // The first colour is applied before the second is picked. The journal is not cleared in
  // between, so the list read at the end holds both rules, the older one first.
  tab->apply();
  toggle(p, WidgetKind::RadioButton, "Friend");
  EXPECT_FALSE(driver().widget(find(p, WidgetKind::RadioButton, "Foe"))->checked);
  EXPECT_TRUE(driver().widget(find(p, WidgetKind::RadioButton, "Friend"))->checked);
  tab->apply();
  const std::vector<std::string> rules = ruleRequests();
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_NE(rules[0].find(kRuleHead + "0xff000080\""), std::string::npos) << rules[0];
  EXPECT_NE(rules[1].find(kRuleHead + "0x0000ff80\""), std::string::npos) << rules[1];
}

TEST_F(PrefRuleValueTabTest, TheFirstCheckedColourInFileOrderWins)
{
  Page p = addPage("Colors");
  PrefRuleValueTab tab(*filters_, "TracksOverrideColor", "P", "Colors", manager_, p.column);
  addRow(p);
  // A and B stand in two differently named groups, One and Two, and one is picked in each. Apply
  // still sends a single rule, with the colour whose line was parsed first: 0x11223344, written as
  // 0x44332211.
  ASSERT_EQ(parse(tab, p, {"COLOR_VALUE", "One", "A=0x11223344"}), 0);
  ASSERT_EQ(parse(tab, p, {"COLOR_VALUE", "Two", "B=green"}), 0);
  selectPage(p);
  toggle(p, WidgetKind::RadioButton, "B");
  toggle(p, WidgetKind::RadioButton, "A");
  tab.apply();
  ASSERT_EQ(ruleRequests().size(), 1u);
  EXPECT_NE(ruleRequests()[0].find("ruleValue=\"0x44332211\""), std::string::npos);
}

TEST_F(PrefRuleValueTabTest, DefaultColoursAndBadColourEntries)
{
  struct Case
  {
    const char* color;
    unsigned int expected;
  };
  // A colour may be given by name, in hexadecimal or in decimal. A name brings its own alpha of
  // 80, while a number is taken as it stands: 255 is 0x000000FF, with an alpha of 0.
  const Case cases[] = {{"red", 0x800000FF}, {"0xff0000ff", 0xFF0000FF}, {"255", 255u}};
  for (const Case& c : cases)
  {
    // A new page and tab for each case, so that the default starts at white again and cannot be
    // left over from the case before.
    Page p = addPage("Colors");
    PrefRuleValueTab tab(*filters_, "TracksOverrideColor", "P", "Colors", manager_, p.column);
    addRow(p);
    EXPECT_EQ(tab.defaultColor(), 0xFFFFFFFFu);
    EXPECT_EQ(parse(tab, p, {"COLOR_DEFAULT_VALUE", c.color}), 0);
    EXPECT_EQ(tab.defaultColor(), c.expected) << c.color;
  }

  Page p = addPage("Colors");
  PrefRuleValueTab tab(*filters_, "TracksOverrideColor", "P", "Colors", manager_, p.column);
  addRow(p);
  // A line without its value returns 1, where an accepted line returns 0.
  EXPECT_EQ(parse(tab, p, {"COLOR_DEFAULT_VALUE"}), 1);
  // Without colours, Reset only removes the tab's rules.
  tab.reset();
  EXPECT_TRUE(ruleRequests().empty());
  // An entry without "=" is reported and skipped; the line is taken.
  tab.setMessagePrefix("tabs.cfg:7: ");
  EXPECT_EQ(parse(tab, p, {"COLOR_VALUE", "Colors", "Friend=blue, purple, Foe=red"}), 0);
  EXPECT_EQ(debugLines(),
            std::vector<std::string>{"tabs.cfg:7: Failed to parse color token purple : (purple) Incorrect Token "
                                     "Format (pattern format: name=value)\n"});
  // The bad entry stands between two good ones, so two radio buttons and two wells show that
  // parsing went on after it and that "purple" left no widget behind.
  EXPECT_EQ(count(p, WidgetKind::RadioButton), 2u);
  EXPECT_EQ(count(p, WidgetKind::ColorWell), 2u);
}

TEST_F(PrefRuleValueTabTest, TheValuesButtonShowsOneDialogPerButtonRefreshedEachTime)
{
  const unsigned long a = platform("A");
  category(a, 0, "Track Number", "7");
  Page p;
  auto tab = makeTab(p);
  void* button = find(p, WidgetKind::PushButton, "Values...\tShows all the Category Values in a dialog");
  // Counted beforehand because dialogs that are already there must not matter; the checks look at
  // the difference the button makes.
  const std::size_t dialogs = driver().findAll(nullptr, WidgetKind::DialogBox).size();
  ASSERT_TRUE(driver().click(button)) << driver().lastError();
  ASSERT_EQ(driver().findAll(nullptr, WidgetKind::DialogBox).size(), dialogs + 1);
  void* dialog = driver().find(nullptr, WidgetKind::DialogBox, "Category Values");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(driver().widget(dialog)->hidden);
  // The pointer to the list is used again after the later presses. That works because the dialog
  // is kept and refilled, not built anew.
  void* list = driver().findAll(dialog, WidgetKind::List).at(0);
  ASSERT_EQ(driver().widget(list)->rows.size(), 1u);
  EXPECT_EQ(driver().widget(list)->rows[0].text, "7");

  // The user closes it; a later press shows the same dialog with the new values.
  ASSERT_TRUE(driver().closeDialog(dialog));
  // The new value arrives while the dialog is closed, so it can show up only if the second press
  // reads the values again.
  category(platform("B"), 0, "Track Number", "12");
  ASSERT_TRUE(driver().click(button));
  EXPECT_EQ(driver().findAll(nullptr, WidgetKind::DialogBox).size(), dialogs + 1);
  EXPECT_FALSE(driver().widget(dialog)->hidden);
  ASSERT_EQ(driver().widget(list)->rows.size(), 2u);
  EXPECT_EQ(driver().widget(list)->rows[1].text, "7");  // in the dictionary's order: "12" came first by name

  // A new scenario file refreshes the dialogs made so far.
  category(platform("C"), 0, "Track Number", "99");
  // The dialog is not pressed again here: the call itself has to read the values, and the third
  // row for "99" shows that it does.
  tab->notifyNewFile();
  EXPECT_EQ(driver().widget(list)->rows.size(), 3u);

  // A sender that is not one of its buttons.
  tab->onCmdValue_(nullptr, nullptr);
  EXPECT_EQ(debugLines(), std::vector<std::string>{"Internal Error, button missing Category Name"});
}

TEST_F(PrefRuleValueTabTest, HelpNamesTheRule)
{
  Page p;
  auto tab = makeTab(p);
  tab->showHelp();
  // Asserted before the indexing below, and it also shows that one call opens one box.
  ASSERT_EQ(view().feedback().messageBoxes().size(), 1u);
  EXPECT_EQ(view().feedback().messageBoxes()[0].title, "Colors Help");
  // The text is built around the rule name given to the constructor, while the title uses the name
  // of the tab.
  EXPECT_EQ(view().feedback().messageBoxes()[0].message,
            "Creates a pref rule for TracksOverrideColor with the selected value. Affects all platforms that match "
            "the category data filter options selected. Rules can be saved to a file in KORVID for reuse.");
}
}
