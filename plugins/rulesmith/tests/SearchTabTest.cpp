// The search page and the category values list: picking a category and a value
// hooks the matching platforms.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "plugins/rulesmith/CategoryValues.h"
#include "plugins/rulesmith/HookManager.h"
#include "plugins/rulesmith/SearchTab.h"
#include "plugins/rulesmith/tests/TabTest.h"

namespace
{
using namespace PlatformConfigPlugin;
using korvStandin::WidgetKind;

class SearchTabTest : public rulesTest::TabTest
{
protected:
  const korvStandin::Widget* widget(PIObject* proxy) { return driver().widget(proxy->hostObject); }
  std::vector<std::string> rows(PIObject* list)
  {
    std::vector<std::string> out;
    for (const auto& row : widget(list)->rows)
      out.push_back(row.text);
    return out;
  }
  // The row of that text in a list; -1 when none.
  int rowOf(PIObject* list, const std::string& text)
  {
    const auto& r = widget(list)->rows;
    for (std::size_t k = 0; k < r.size(); ++k)
    {
      if (r[k].text == text)
        return static_cast<int>(k);
    }
    return -1;
  }
  std::vector<unsigned long> hooked() { return display().ui().hooked(); }
};

TEST_F(SearchTabTest, APickedValueHooksTheMatchingPlatformsAtOnce)
{
  // Twelve ships against the limit of 10 that the page's help text states, so the last two must
  // stay unhooked.
  std::vector<unsigned long> ships;
  for (int k = 0; k < 12; ++k)
  {
    ships.push_back(platform("Ship " + std::to_string(k)));
    category(ships.back(), 0, "Type", "Ship");
  }
  const unsigned long plane = platform("Plane");
  category(plane, 0, "Type", "Plane");
  category(plane, 0, "Side", "Blue");
  // The tab is built after the data, so its category list is already filled with no refresh.
  HookManager hooks;
  SearchTab tab(tabs_, *filters_, hooks);
  ASSERT_EQ(widget(tabs_)->children.size(), 1u);
  EXPECT_EQ(driver().widget(widget(tabs_)->children[0])->text, "Search Tracks");
  // Names come sorted and once each: Type was added first and thirteen times, yet Side leads and
  // Type has one row.
  EXPECT_EQ(rows(tab.categoryList()), (std::vector<std::string>{"Side", "Type"}));
  EXPECT_FALSE(widget(tab.valueField())->enabled);
  EXPECT_FALSE(widget(tab.valuesList())->enabled);

  ASSERT_TRUE(driver().selectRow(tab.categoryList()->hostObject, rowOf(tab.categoryList(), "Type")));
  EXPECT_TRUE(widget(tab.valueField())->enabled);
  EXPECT_TRUE(widget(tab.valuesList())->enabled);
  EXPECT_EQ(widget(tab.valuesList())->columns.at(0).header, "Type:");
  EXPECT_EQ(rows(tab.valuesList()), (std::vector<std::string>{"Plane", "Ship"}));

  // Row 1 is Ship because the values are sorted, with Plane at row 0.
  ASSERT_TRUE(driver().selectRow(tab.valuesList()->hostObject, 1));
  EXPECT_EQ(widget(tab.valueField())->valueText, "Ship");
  // The matches kept are the first ones in order of creation, so ships 0 to 9 are hooked and 10
  // and 11 are left out.
  EXPECT_EQ(hooked(), std::vector<unsigned long>(ships.begin(), ships.begin() + SearchTab::kHookLimit));

  // A second search adds to the hooks.
  ASSERT_TRUE(driver().typeText(tab.valueField()->hostObject, "Plane"));
  // The limit holds for a single search, not for the total: ten ships from the first search plus
  // one plane make 11.
  EXPECT_EQ(hooked().size(), SearchTab::kHookLimit + 1u);
  EXPECT_EQ(hooked().back(), plane);
}

TEST_F(SearchTabTest, ValuesAreComparedExactly)
{
  const unsigned long ship = platform("Ship");
  category(ship, 0, "Type", "Ship");
  const unsigned long other = platform("Other");
  category(other, 0, "Side", "Blue");  // no Type: never matches
  HookManager hooks;
  SearchTab tab(tabs_, *filters_, hooks);
  ASSERT_TRUE(driver().selectRow(tab.categoryList()->hostObject, rowOf(tab.categoryList(), "Type")));
  // Wrong case, a space on either side and an empty text must all miss. Other has no Type at all,
  // so "No Value" and the empty text also check that lacking the category does not count as a
  // match. These come before the exact "Ship" because hooks add up, and an earlier hit would hide
  // a later wrong one.
  for (const char* typed : {"ship", "Ship ", " Ship", "Unlisted Value", "No Value", ""})
  {
    ASSERT_TRUE(driver().typeText(tab.valueField()->hostObject, typed));
    EXPECT_TRUE(hooked().empty()) << typed;
  }
  ASSERT_TRUE(driver().typeText(tab.valueField()->hostObject, "Ship"));
  EXPECT_EQ(hooked(), std::vector<unsigned long>{ship});
}

TEST_F(SearchTabTest, RefreshEmptiesAndDisablesTheValues)
{
  category(platform("Ship"), 0, "Type", "Ship");
  HookManager hooks;
  SearchTab tab(tabs_, *filters_, hooks);
  ASSERT_TRUE(driver().selectRow(tab.categoryList()->hostObject, 0));
  ASSERT_FALSE(rows(tab.valuesList()).empty());
  // Kind is new since the tab was built, so its row after the click shows that the list was read
  // again.
  category(platform("Plane"), 0, "Kind", "Jet");
  // The driver finds a button by its label and tooltip together, parted by a tab, so a change to
  // either text breaks this lookup.
  ASSERT_TRUE(driver().click(driver().find(
      tabs_->hostObject, WidgetKind::PushButton,
      "Refresh Category Data\tRefresh the category data list with most current data")));
  EXPECT_TRUE(rows(tab.valuesList()).empty());
  EXPECT_TRUE(widget(tab.valuesList())->columns.empty());
  EXPECT_FALSE(widget(tab.valueField())->enabled);
  EXPECT_FALSE(widget(tab.valuesList())->enabled);
  EXPECT_EQ(rows(tab.categoryList()), (std::vector<std::string>{"Kind", "Type"}));
  // A negative row means that nothing is selected: the refresh drops the earlier choice of Type.
  EXPECT_LT(tab.categoryList()->getSelectedItem(0), 0);

  // Typing with no category chosen does nothing.
  tab.search_(nullptr, nullptr);
  // The search was called directly, since the disabled field offers no way to start one.
  EXPECT_TRUE(hooked().empty());
  tab.notifyNewFile();
  EXPECT_TRUE(widget(tab.valuesList())->columns.empty());
  tab.showHelp();
  ASSERT_EQ(view().feedback().messageBoxes().size(), 1u);
  EXPECT_EQ(view().feedback().messageBoxes()[0].title, "Search Help");
  EXPECT_EQ(view().feedback().messageBoxes()[0].message,
            "Search for platforms by category data. Will hook the platforms that match the selected category "
            "name/value criteria. Will only hook up to 10 platforms.");
}

TEST_F(SearchTabTest, TheValuesList)
{
  // One platform with three values over time: the list must offer the earlier Ship as well as the
  // latest Boat, and leave out the blank one.
  const unsigned long a = platform("A");
  category(a, 0, "Type", "Ship");
  category(a, 5, "Type", "");
  category(a, 9, "Type", "Boat");
  Page p = addPage("List");
  CategoryValuesList list(p.column, *filters_, nullptr);
  // The same widget is read throughout, as setCategoryName changes its columns and rows in place.
  const korvStandin::Widget* w = widget(&list);
  ASSERT_EQ(w->columns.size(), 1u);
  EXPECT_EQ(w->columns[0].header, "Values");
  EXPECT_EQ(w->columns[0].width, 200);

  // An empty name removes the column too, not only the rows.
  list.setCategoryName("");
  EXPECT_TRUE(w->columns.empty());
  EXPECT_TRUE(w->rows.empty());

  // An unknown category still gets its header, with the explanation as the only row.
  list.setCategoryName("Colour");
  ASSERT_EQ(w->columns.size(), 1u);
  EXPECT_EQ(w->columns[0].header, "Colour:");
  EXPECT_EQ(rows(&list), std::vector<std::string>{"Category Name not valid for the given scenario"});

  list.setCategoryName("Type");
  EXPECT_EQ(rows(&list), (std::vector<std::string>{"Boat", "Ship"}));
  // With no row selected the value is an empty text.
  EXPECT_EQ(list.selectedValue(), "");
  list.setCategoryName("");
  EXPECT_TRUE(w->columns.empty());
  EXPECT_TRUE(w->rows.empty());
}
}
