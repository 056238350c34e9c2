// The platform-name tab: renaming through call-sign data, the label rule, and a
// Reset that puts the stored names back.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/rulesmith/PlatformConfigKeywords.h"
#include "plugins/rulesmith/PlatformNameTab.h"
#include "plugins/rulesmith/tests/TabTest.h"

namespace
{
using namespace PlatformConfigPlugin;
using korvStandin::WidgetKind;

// Unlike a bare rule text this one starts with "add ", so it can be compared with a request
// directly. Empty filters make the rule apply to platforms of every category, as Reset sends it.
std::string labelRule(const std::string& value, const std::string& filters)
{
  return "add ruleName=LabelDraw  ruleValue=\"" + value + "\"nameExpression=\".*\"  entityType=P  categoryFilters=\"" +
         filters + "\"";
}

// Two platforms differ in side and call sign, and their call signs start at different times (10
// and 5), so a written name shows both which platform and which category entry it came from.
class PlatformNameTabTest : public rulesTest::TabTest
{
protected:
  void SetUp() override
  {
    TabTest::SetUp();
    blue = platform("Alpha1");
    category(blue, 0, "Side", "Blue");
    category(blue, 10, "Callsign", "ALPHA");
    red = platform("Bravo2");
    category(red, 0, "Side", "Red");
    category(red, 5, "Callsign", "BRAVO");
    // The filter lists are filled from the scenario, so this has to follow the category data. A
    // test that adds a category later syncs again before it builds its tab.
    filters_->syncListsToScenario(true);
  }

  // Fills the caller's page and returns the tab built on it. Both option lines must be accepted
  // before finishGui closes the page, and the caller toggles boxes through the same page
  // afterwards.
  std::unique_ptr<PlatformNameTab> makeTab(Page& p)
  {
    p = addPage("Names");
    auto tab = std::make_unique<PlatformNameTab>("Names", manager_, *filters_);
    addRow(p);
    EXPECT_EQ(parse(*tab, p, {"CATEGORY_DATA_FILTER", "Side", "Blue, Red"}), 0);
    EXPECT_EQ(parse(*tab, p, {"PLATFORM_NAME_VALUE", "Name", "Callsign, Hull"}), 0);
    tab->finishGui(p.page);
    selectPage(p);
    return tab;
  }
  std::vector<std::string> callSigns(unsigned long id)
  {
    std::vector<std::string> out;
    for (const auto& item : scenario().genericData(id))
    {
      // Generic data with other tags are skipped; the time is cut to whole seconds, giving
      // "ALPHA@10".
      if (item.tag == KORVID_GD_CALLSIGN)
        out.push_back(item.data + "@" + std::to_string(static_cast<int>(item.time)));
    }
    return out;
  }
  std::string nameOf(unsigned long id)
  {
    PIData::PIPlatformHeader header;
    PIData::getHeader(id, &header);
    return header.name;
  }
  void rename(unsigned long id, const std::string& name)
  {
    PIData::PIPlatformHeader header;
    // Reading the header first keeps its other fields as they were when it is written back.
    PIData::getHeader(id, &header);
    header.name = name;
    PIData::updateHeader(id, &header);
  }

  unsigned long blue = 0, red = 0;
};

TEST_F(PlatformNameTabTest, TheFirstNameIsChosenAndALaterLineTakesOver)
{
  Page p;
  auto tab = makeTab(p);
  const korvStandin::Widget* callsign = driver().widget(find(p, WidgetKind::RadioButton, "Callsign"));
  EXPECT_TRUE(callsign->checked);
  // Callsign, Hull and the added "No Label" make three.
  EXPECT_EQ(count(p, WidgetKind::RadioButton), 3u);
  // The names of both platforms are already stored at this point, without any notifyNewFile call.
  EXPECT_EQ(tab->originalNames().size(), 2u);

  // A rejected line still drops the "No Label" choice; a later one brings its own.
  EXPECT_EQ(parse(*tab, p, {"PLATFORM_NAME_VALUE", "Name", "x"}), 1);
  // The list "x" is too short to be accepted, but "No Label" has been removed before the list is
  // refused, leaving Callsign and Hull.
  EXPECT_EQ(count(p, WidgetKind::RadioButton), 2u);
  // Hull and a new "No Label" join the two remaining buttons, which makes four. Dropping the old
  // one first is what keeps "No Label" single.
  EXPECT_EQ(parse(*tab, p, {"PLATFORM_NAME_VALUE", "Other", "Hull"}), 0);
  EXPECT_EQ(count(p, WidgetKind::RadioButton), 4u);
  EXPECT_EQ(driver().findAll(p.page->hostObject, WidgetKind::RadioButton, "No Label").size(), 1u);
}

TEST_F(PlatformNameTabTest, NoLabelHidesLabelsAndRenamesNothing)
{
  Page p;
  auto tab = makeTab(p);
  toggle(p, WidgetKind::CheckButton, "Blue");
  toggle(p, WidgetKind::RadioButton, "No Label");
  tab->apply();
  // Only the checked value enters the filter text: Blue is named, while the unchecked Red is left
  // out.
  EXPECT_EQ(ruleRequests(), std::vector<std::string>{labelRule("no", "Side(1)~Blue(1)")});
  EXPECT_TRUE(callSigns(blue).empty());
  EXPECT_TRUE(callSigns(red).empty());
  EXPECT_EQ(manager_.ruleIds("Names").size(), 1u);
}

// No radio button is touched, so the preselected first name, Callsign, is applied. Blue's call
// sign is written at 10, the time its category entry starts; red fails the filter and keeps its
// name.
TEST_F(PlatformNameTabTest, ANameCategoryRenamesTheMatchingPlatforms)
{
  Page p;
  auto tab = makeTab(p);
  toggle(p, WidgetKind::CheckButton, "Blue");
  tab->apply();
  EXPECT_EQ(callSigns(blue), std::vector<std::string>{"ALPHA@10"});
  EXPECT_TRUE(callSigns(red).empty());
  EXPECT_EQ(ruleRequests(), std::vector<std::string>{labelRule("yes", "Side(1)~Blue(1)")});
}

// The names and "No Label" are one choice: the one picked last is the one applied.
TEST_F(PlatformNameTabTest, ApplyUsesTheChoicePickedLast)
{
  // Gives blue a second possible name at another time, so the result tells which choice was used:
  // H1@20 for Hull, ALPHA@10 for Callsign.
  category(blue, 20, "Hull", "H1");
  filters_->syncListsToScenario(true);
  Page p;
  auto tab = makeTab(p);
  toggle(p, WidgetKind::CheckButton, "Blue");
  // Collects every checked radio button of the page, so a list of one proves that picking a choice
  // cleared the previous one, "No Label" included.
  const auto checked = [&] {
    std::vector<std::string> names;
    for (void* radio : driver().findAll(p.page->hostObject, WidgetKind::RadioButton))
    {
      if (driver().widget(radio)->checked)
        names.push_back(driver().widget(radio)->text);
    }
    return names;
  };
  toggle(p, WidgetKind::RadioButton, "No Label");
  EXPECT_EQ(checked(), std::vector<std::string>{"No Label"});
  toggle(p, WidgetKind::RadioButton, "Hull");
  EXPECT_EQ(checked(), std::vector<std::string>{"Hull"});
  tab->apply();
  EXPECT_EQ(callSigns(blue), std::vector<std::string>{"H1@20"});
  EXPECT_EQ(ruleRequests(), std::vector<std::string>{labelRule("yes", "Side(1)~Blue(1)")});
}

// Reset has two sources: names come from the copy taken at the last notifyNewFile, and the label
// rule's value from the host's "Platform Labels" action.
TEST_F(PlatformNameTabTest, ResetRestoresTheNamesStoredAtTheLastNewFile)
{
  view().actions().create("View", "Platform Labels", nullptr, nullptr);
  view().actions().setChecked("Platform Labels", true);
  Page p;
  auto tab = makeTab(p);
  toggle(p, WidgetKind::CheckButton, "Blue");
  toggle(p, WidgetKind::CheckButton, "Red");
  tab->apply();
  EXPECT_EQ(callSigns(red), std::vector<std::string>{"BRAVO@5"});

  // This rename comes before the copy is taken and so survives Reset; the later renames of blue
  // and red are undone, blue going back to "Renamed Once" and red to "Bravo2".
  rename(blue, "Renamed Once");
  tab->notifyNewFile();  // the names now stored
  rename(blue, "Renamed Twice");
  rename(red, "Renamed Red");
  // Made after the copy, this platform has no stored name. Reset therefore leaves its name alone
  // but still deletes its call sign.
  const unsigned long late = platform("Late");
  PIData::PIGenericDataPoint point;
  point.time = 0;
  point.expireTime = -1;
  point.tag = KORVID_GD_CALLSIGN;
  point.data = "L";
  ASSERT_EQ(0, PIData::createGenericData(late, &point));
  rename(late, "Late Renamed");

  journal().clear();
  tab->reset();
  // Rule 1 came from Apply. Reset adds rule 2 without filters, removes it at once and only then
  // removes rule 1, so the manager ends with no group for the tab.
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{labelRule("yes", ""), "remove 2", "remove 1"}));
  EXPECT_EQ(manager_.groupCount(), 0u);
  for (unsigned long id : {blue, red, late})
    EXPECT_TRUE(callSigns(id).empty()) << id;
  EXPECT_EQ(nameOf(blue), "Renamed Once");
  EXPECT_EQ(nameOf(red), "Bravo2");
  EXPECT_EQ(nameOf(late), "Late Renamed");

  // Unchecked labels in the host: the rule says so.
  view().actions().setChecked("Platform Labels", false);
  journal().clear();
  tab->reset();
  // There is nothing left from Apply, so the one removal is that of the rule just added, number 3.
  EXPECT_EQ(ruleRequests(), (std::vector<std::string>{labelRule("no", ""), "remove 3"}));
}

// A category filter alone gives Apply nothing to do: without a name choice it sends no rule, not
// even one to hide labels.
TEST_F(PlatformNameTabTest, WithoutANameLineApplyChangesNothing)
{
  Page p = addPage("Names");
  PlatformNameTab tab("Names", manager_, *filters_);
  addRow(p);
  ASSERT_EQ(parse(tab, p, {"CATEGORY_DATA_FILTER", "Side", "Blue, Red"}), 0);
  tab.apply();
  EXPECT_TRUE(ruleRequests().empty());
  EXPECT_TRUE(callSigns(blue).empty());
  tab.showHelp();
  ASSERT_EQ(view().feedback().messageBoxes().size(), 1u);
  EXPECT_EQ(view().feedback().messageBoxes()[0].title, "Names Help");
}
}
