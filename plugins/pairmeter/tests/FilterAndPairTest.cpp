// The pair chooser and its filter dialogs over the stand-in host's scenario.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foxwidgets/FUFileLocalClass.h"
#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/TextsWhole.h"
#include "plugins/pairmeter/PlatFilterDialog.h"
#include "plugins/pairmeter/RangePairDialog.h"
#include "plugins/pairmeter/TavenPrefs.h"
#include "plugins/pairmeter/tests/PairmeterTestSupport.h"
#include "pluginutils/CategoryData.h"

using namespace FX;

namespace
{
using Items = std::vector<std::string>;

// Counts the command messages a dialog sends its target.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class Counter : public FXObject
{
  FXDECLARE(Counter)
public:
  enum
  {
    ID_NOTIFY = 1
  };
  long onNotify(FXObject*, FXSelector, void*)
  {
    ++count;
    return 1;
  }
  int count = 0;
};
FU_FILE_LOCAL_FOX_CLASS_END
FXDEFMAP(Counter) CounterMap[] = {FXMAPFUNC(SEL_COMMAND, Counter::ID_NOTIFY, Counter::onNotify)};
FXIMPLEMENT(Counter, FXObject, CounterMap, ARRAYNUMBER(CounterMap))

class FilterTest : public pairmeterTest::PairmeterTest
{
protected:
  void SetUp() override
  {
    PairmeterTest::SetUp();
    filter = std::make_unique<PlatFilterDialog>(foxtest::mainWindow(), &counter, Counter::ID_NOTIFY);
    filter->create();
  }
  void TearDown() override
  {
    filter.reset();
    PairmeterTest::TearDown();
  }
  void setExpression(const char* text)
  {
    filter->expressionField()->setText(text);
    filter->handle(filter->expressionField(), FXSEL(SEL_COMMAND, PlatFilterDialog::ID_NAME_EXPRESSION), nullptr);
  }
  // The tree item of a category, or of one of its values.
  FXEX::FXCheckTreeItem* treeItem(const std::string& category, const std::string& value = "")
  {
    for (auto* c = filter->checkTree()->getFirstItem()->getFirst(); c != nullptr; c = c->getNext())
    {
      if (category != c->getText().text())
        continue;
      if (value.empty())
        return c;
      for (auto* v = c->getFirst(); v != nullptr; v = v->getNext())
        if (value == v->getText().text())
          return v;
    }
    return nullptr;
  }

  // A user's click on an item's check box: the check flips, then the tree's command.
  void click(FXEX::FXCheckTreeItem* item)
  {
    ASSERT_NE(nullptr, item);
    filter->checkTree()->toggleCheckItem(item, true);
    filter->checkTree()->handle(filter->checkTree(), FXSEL(SEL_COMMAND, 0), item);
  }

  Counter counter;
  std::unique_ptr<PlatFilterDialog> filter;
};

// The dialog opens large enough for its labels, tree, field and buttons (made without
// a size it opened a few pixels wide, every text cut), also over a smaller size kept
// from an earlier run.
TEST_F(FilterTest, TheDialogOpensShowingItsTextsWhole)
{
  for (const bool storedSmall : {false, true})
  {
    SCOPED_TRACE(storedSmall ? "a small stored size" : "nothing stored");
    if (storedSmall)
    {
      const std::pair<const char*, int> stored[] = {{"_x", 40}, {"_y", 40}, {"_w", 60}, {"_h", 90}};
      for (const auto& entry : stored)
        foxtest::app()->reg().writeIntEntry("WindowDimensions", (std::string("Filter_Objects") + entry.first).c_str(),
                                            entry.second);
      filter = std::make_unique<PlatFilterDialog>(foxtest::mainWindow(), &counter, Counter::ID_NOTIFY);
      filter->create();
    }
    filter->show(FX::PLACEMENT_OWNER);
    foxtest::pump();
    int checked = 0;
    const std::vector<std::string> faults = foxtest::textsNotWhole(filter.get(), &checked);
    EXPECT_GE(checked, 4) << "two labels and two buttons";
    EXPECT_TRUE(faults.empty()) << foxtest::joined(faults);
    EXPECT_GE(filter->checkTree()->getHeight(), 10 * filter->checkTree()->getFont()->getFontHeight())
        << "rows of the tree to read";
    filter->hide();
  }
}

TEST_F(FilterTest, NameExpressions)
{
  struct Row
  {
    const char* expression;
    const char* name;
    bool passes;
  };
  const Row rows[] = {
      {"", "anything", true},     {"", "", true},          {"^A", "Alpha", true},   {"^A", "alpha", false},
      {"^A", "bAt", false},       {"a", "bat", true},      {"a", "BAT", false},     {"x*", "yak", false},
      {"x*", "xray", true},       {"(", "(", false},       {"(", "", false},        {"t$", "bat", true},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(std::string(row.expression) + " / " + row.name);
    setExpression(row.expression);
    EXPECT_EQ(row.passes, filter->doesNameMatch(row.name));
  }
  EXPECT_EQ(static_cast<int>(sizeof(rows) / sizeof(rows[0])), counter.count);
  filter->reset();
  EXPECT_TRUE(filter->nameExpression().empty());
}

TEST_F(FilterTest, CategoryChecks)
{
  CategoryManager manager;
  int c = 0;
  int v = 0;
  manager.addAndGetCategoryNameAndValue("Side", "Red", &c, &v);
  manager.addAndGetCategoryNameAndValue("Side", "Blue", &c, &v);
  manager.addAndGetCategoryNameAndValue("Kind", "Ship", &c, &v);
  const std::map<std::string, std::string> redShip = {{"Side", "Red"}, {"Kind", "Ship"}};
  const std::map<std::string, std::string> blue = {{"Side", "Blue"}};
  const std::map<std::string, std::string> none;
  const std::map<std::string, std::string> unknownValue = {{"Side", "Green"}, {"Kind", "Ship"}};

  // Without a manager everything passes.
  EXPECT_TRUE(filter->doesCategoryMatch(&none));
  filter->synchronizeCategoryTreeList(&manager);
  for (const auto* values : {&redShip, &blue, &none, &unknownValue})
    EXPECT_TRUE(filter->doesCategoryMatch(values));
  EXPECT_TRUE(filter->doesCategoryMatch(nullptr));

  // Unchecking the "No Value" item of Kind fails exactly the entities lacking Kind.
  auto* noKind = treeItem("Kind", "No Value");
  ASSERT_NE(nullptr, noKind);
  click(noKind);
  EXPECT_EQ(1, counter.count);
  EXPECT_TRUE(filter->doesCategoryMatch(&redShip));
  EXPECT_FALSE(filter->doesCategoryMatch(&blue));
  EXPECT_FALSE(filter->doesCategoryMatch(&none));
  EXPECT_TRUE(filter->doesCategoryMatch(&unknownValue));

  // Unchecking Red fails red entities; a value the manager does not know still passes.
  click(noKind);
  click(treeItem("Side", "Red"));
  EXPECT_FALSE(filter->doesCategoryMatch(&redShip));
  EXPECT_TRUE(filter->doesCategoryMatch(&blue));
  EXPECT_TRUE(filter->doesCategoryMatch(&unknownValue));

  // "All Categories" off: every entity with a known value or lacking a category fails.
  click(filter->checkTree()->getFirstItem());
  EXPECT_FALSE(filter->doesCategoryMatch(&redShip));
  EXPECT_FALSE(filter->doesCategoryMatch(&blue));
  EXPECT_FALSE(filter->doesCategoryMatch(&none));
}

class PairTest : public pairmeterTest::PairmeterTest
{
protected:
  void SetUp() override
  {
    PairmeterTest::SetUp();
    prefs = std::make_unique<TavenPrefs>(foxtest::app());
  }
  void TearDown() override
  {
    dialog.reset();
    prefs.reset();
    PairmeterTest::TearDown();
  }
  void build()
  {
    dialog = std::make_unique<RangePairDialog>(foxtest::mainWindow(), prefs.get(), &counter, Counter::ID_NOTIFY);
    dialog->create();
  }
  // A GUI update pass over the dialog's "Add Pair" button.
  bool addPairEnabled()
  {
    auto* button = static_cast<FXButton*>(findLabelled(dialog.get(), "Add Pair"));
    update(button);
    return button->isEnabled() != FALSE;
  }
  void press(const char* label, int which = 0)
  {
    FXWindow* found = nullptr;
    int seen = 0;
    std::function<void(FXWindow*)> walk = [&](FXWindow* w) {
      for (FXWindow* child = w->getFirst(); child != nullptr && found == nullptr; child = child->getNext())
      {
        if (child->isMemberOf(FXMETACLASS(FXButton)) &&
            static_cast<FXButton*>(child)->getText() == label && seen++ == which)
          found = child;
        walk(child);
      }
    };
    walk(dialog.get());
    ASSERT_NE(nullptr, found) << label;
    foxtest::press(static_cast<FXButton*>(found));
  }

  Counter counter;
  std::unique_ptr<TavenPrefs> prefs;
  std::unique_ptr<RangePairDialog> dialog;
};

TEST_F(PairTest, EveryKindOfEntityIsListedByName)
{
  const auto ship = platform("ship", 0.0, 0.0);
  const auto radar = beam(ship, "radar");
  gate(radar, "gate");
  laser(ship, "laser");
  lob(ship, "lob");
  lob(ship, "");  // no name: never listed
  build();
  dialog->show();
  const Items expected = {"ship", "radar", "gate", "laser", "lob"};
  Items begin = items(dialog->beginList());
  Items end = items(dialog->endList());
  std::sort(begin.begin(), begin.end());
  std::sort(end.begin(), end.end());
  Items sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, begin);
  EXPECT_EQ(sorted, end);
  EXPECT_EQ(6u, dialog->entityCount());
  EXPECT_TRUE(addPairEnabled());

  // "Sort" orders by byte value: upper case first.
  platform("Zulu", 0.0, 0.0);
  dialog->modifyEntity(99999, 1, "Alpha");
  addPairEnabled();
  EXPECT_EQ("Alpha", items(dialog->beginList()).back());  // appended
  press("Sort");
  EXPECT_EQ((Items{"Alpha", "gate", "laser", "lob", "radar", "ship"}), items(dialog->beginList()));
  EXPECT_EQ("Alpha", items(dialog->endList()).back());  // the end list keeps its order
}

// Each list is a dozen rows high when the dialog opens, whatever it holds.
TEST_F(PairTest, BothListsShowADozenRowsWhenTheDialogOpens)
{
  for (int i = 0; i < 30; ++i)
    platform("ship " + std::to_string(i), 0.0, 0.01 * i);
  build();
  dialog->show();
  dialog->layout();
  for (FXList* list : {dialog->beginList(), dialog->endList()})
  {
    ASSERT_GE(list->getNumItems(), 12);
    const FXint rowHeight = list->getItemHeight(0);
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(list->getHeight(), 12 * rowHeight) << "rows shown: " << list->getHeight() / static_cast<double>(rowHeight);
  }
  dialog->hide();
}

TEST_F(PairTest, RemovalsReachBothListsAlsoWhenQueuedBeforeShowing)
{
  const auto a = platform("A", 0.0, 0.0);
  const auto b = platform("B", 0.0, 0.0);
  build();
  dialog->modifyEntity(a, 0, "");
  dialog->modifyEntity(123456, 0, "");  // not in the map: ignored
  EXPECT_EQ(2u, dialog->entityCount());  // queued only
  dialog->show();
  EXPECT_EQ(Items{"B"}, items(dialog->beginList()));
  EXPECT_EQ(Items{"B"}, items(dialog->endList()));
  dialog->modifyEntity(b, 0, "");
  EXPECT_EQ(Items{"B"}, items(dialog->beginList()));  // applied on the next update
  EXPECT_FALSE(addPairEnabled());
  EXPECT_TRUE(items(dialog->beginList()).empty());
  EXPECT_TRUE(items(dialog->endList()).empty());
  EXPECT_EQ(0u, dialog->entityCount());
}

// A live feed's platforms going by the thousand: the removals of one update go from
// both lists together; the items that stay keep their order, the selected one stays
// selected, the current one stays current (where it went, the row after it that stays
// is current, as FOX's removals one by one leave it), and an entity removed and heard
// of again in the same update is listed once, at the end.
TEST_F(PairTest, ABurstOfRemovalsLeavesTheOtherItemsAsTheyWere)
{
  std::vector<std::uint64_t> ids;
  for (const char* name : {"A", "B", "C", "D", "E", "F"})
    ids.push_back(platform(name, 0.0, 0.0));
  build();
  dialog->show();
  const Items before = items(dialog->beginList());
  ASSERT_EQ(6u, before.size());
  const FXint selected = dialog->beginList()->findItem("D");
  ASSERT_GE(selected, 0);
  dialog->beginList()->selectItem(selected);
  dialog->beginList()->setCurrentItem(dialog->beginList()->findItem("F"));
  dialog->endList()->setCurrentItem(dialog->endList()->findItem("E"));
  const std::uint64_t d = dialog->getBeginEntity();
  for (const char* name : {"E", "A", "C"})
    dialog->modifyEntity(ids[static_cast<std::size_t>(name[0] - 'A')], 0, "");
  dialog->modifyEntity(ids[1], 0, "");
  dialog->modifyEntity(ids[1], 1, "B again");
  addPairEnabled();
  Items expected;
  for (const std::string& name : before)
    if (name == "D" || name == "F")
      expected.push_back(name);
  expected.push_back("B again");
  EXPECT_EQ(expected, items(dialog->beginList()));
  EXPECT_EQ(expected, items(dialog->endList()));
  EXPECT_EQ(d, dialog->getBeginEntity()) << "the selection stays";
  EXPECT_EQ(0u, dialog->getEndEntity());
  EXPECT_EQ(3u, dialog->entityCount());
  EXPECT_EQ(dialog->beginList()->findItem("F"), dialog->beginList()->getCurrentItem()) << "the current row stays";
  EXPECT_EQ(dialog->endList()->findItem("F"), dialog->endList()->getCurrentItem()) << "E went: the row after it";
  // The current row and every one after it going: the last that stays.
  dialog->modifyEntity(101, 1, "G");
  dialog->modifyEntity(102, 1, "H");
  addPairEnabled();
  ASSERT_EQ((Items{"D", "F", "B again", "G", "H"}), items(dialog->endList()));
  dialog->endList()->setCurrentItem(3);
  dialog->modifyEntity(101, 0, "");
  dialog->modifyEntity(102, 0, "");
  addPairEnabled();
  EXPECT_EQ(2, dialog->endList()->getCurrentItem()) << "G and H went: B again, the last row";
  // Nothing left: no current row.
  for (const std::uint64_t id : {ids[1], ids[3], ids[5]})
    dialog->modifyEntity(id, 0, "");
  addPairEnabled();
  EXPECT_TRUE(items(dialog->endList()).empty());
  EXPECT_EQ(-1, dialog->endList()->getCurrentItem());
}

// A platform the filter refuses leaves the list, and is listed again once the filter
// lets it in again, whichever way it went and comes back: a header that renames it out
// of the name filter and back in, or a change of its categories, which the dialog
// hears of when it is shown again (showing it takes out what the filter now refuses
// and lists what it now passes).
TEST_F(PairTest, AnEntityTheFilterRefusedIsListedAgainWhenLetInAgain)
{
  const auto a = platform("Alpha", 0.0, 0.0);
  const auto b = platform("Bravo", 0.0, 0.0);
  const auto c = platform("Zulu", 0.0, 0.0);
  category(a, "Side", "Blue");
  category(b, "Side", "Blue");
  category(c, "Side", "Red");
  build();
  dialog->show();
  // The begin list takes names starting with B; the end list refuses the red side.
  dialog->beginFilter()->expressionField()->setText("^B");
  dialog->beginFilter()->handle(dialog->beginFilter()->expressionField(),
                                FXSEL(SEL_COMMAND, PlatFilterDialog::ID_NAME_EXPRESSION), nullptr);
  press("Refresh", 1);
  FXEX::FXCheckTreeList* tree = dialog->endFilter()->checkTree();
  FXEX::FXCheckTreeItem* red = nullptr;
  for (auto* k = tree->getFirstItem()->getFirst(); k != nullptr; k = k->getNext())
    for (auto* v = k->getFirst(); v != nullptr; v = v->getNext())
      if (k->getText() == "Side" && v->getText() == "Red")
        red = v;
  ASSERT_NE(nullptr, red);
  tree->toggleCheckItem(red, true);
  tree->handle(tree, FXSEL(SEL_COMMAND, 0), red);
  ASSERT_EQ(Items{"Bravo"}, items(dialog->beginList()));
  ASSERT_EQ((Items{"Alpha", "Bravo"}), items(dialog->endList()));

  // Renamed out of the begin filter and back in.
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    dialog->modifyEntity(b, 1, "Charlie");
    addPairEnabled();
    EXPECT_TRUE(items(dialog->beginList()).empty());
    dialog->modifyEntity(b, 1, "Bravo");
    addPairEnabled();
    EXPECT_EQ(Items{"Bravo"}, items(dialog->beginList()));
  }
  EXPECT_EQ((Items{"Alpha", "Bravo"}), items(dialog->endList()));

  // Gone to the red side while the dialog was closed, and back.
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    dialog->hide();
    category(b, "Side", "Red");
    dialog->show();
    EXPECT_EQ(Items{"Alpha"}, items(dialog->endList())) << "refused now";
    dialog->hide();
    category(b, "Side", "Blue");
    dialog->show();
    EXPECT_EQ((Items{"Alpha", "Bravo"}), items(dialog->endList())) << "let in again";
  }
  EXPECT_EQ(Items{"Bravo"}, items(dialog->beginList()));
}

TEST_F(PairTest, AHeaderForAKnownIdRenamesItsItemsInPlace)
{
  const auto a = platform("A", 0.0, 0.0);
  platform("B", 0.0, 0.0);
  build();
  dialog->show();
  dialog->modifyEntity(a, 1, "A2");
  dialog->modifyEntity(a, 1, "A3");
  update(dialog.get());
  addPairEnabled();
  EXPECT_EQ((Items{"A3", "B"}), items(dialog->beginList()));
  EXPECT_EQ((Items{"A3", "B"}), items(dialog->endList()));
  EXPECT_EQ(2u, dialog->entityCount());
  // A name that no longer passes the filter takes the item away.
  dialog->beginFilter()->expressionField()->setText("^B");
  dialog->beginFilter()->handle(dialog->beginFilter()->expressionField(),
                                FXSEL(SEL_COMMAND, PlatFilterDialog::ID_NAME_EXPRESSION), nullptr);
  EXPECT_EQ(Items{"B"}, items(dialog->beginList()));
  dialog->modifyEntity(a, 1, "Bravo");
  addPairEnabled();
  EXPECT_EQ((Items{"B", "Bravo"}), items(dialog->beginList()));
  EXPECT_EQ((Items{"Bravo", "B"}), items(dialog->endList()));
}

TEST_F(PairTest, AddPairIsDisabledWhileAListIsEmptyAndNotifiesTheTarget)
{
  platform("A", 0.0, 0.0);
  platform("B", 0.0, 0.0);
  build();
  dialog->show();
  EXPECT_TRUE(addPairEnabled());
  // A begin filter that matches nothing empties the begin list only.
  dialog->beginFilter()->expressionField()->setText("^nothing$");
  dialog->beginFilter()->handle(dialog->beginFilter()->expressionField(),
                                FXSEL(SEL_COMMAND, PlatFilterDialog::ID_NAME_EXPRESSION), nullptr);
  EXPECT_TRUE(items(dialog->beginList()).empty());
  EXPECT_EQ(2u, items(dialog->endList()).size());
  EXPECT_FALSE(addPairEnabled());
  dialog->beginFilter()->expressionField()->setText("");
  dialog->beginFilter()->handle(dialog->beginFilter()->expressionField(),
                                FXSEL(SEL_COMMAND, PlatFilterDialog::ID_NAME_EXPRESSION), nullptr);
  EXPECT_TRUE(addPairEnabled());
  EXPECT_EQ(0u, dialog->getBeginEntity());
  dialog->beginList()->selectItem(1);
  dialog->endList()->selectItem(0);
  EXPECT_NE(0u, dialog->getBeginEntity());
  press("Add Pair");
  EXPECT_EQ(1, counter.count);
}

TEST_F(PairTest, RefreshReadsTheScenarioCategoriesFirst)
{
  const auto a = platform("A", 0.0, 0.0);
  const auto b = platform("B", 0.0, 0.0);
  category(a, "Side", "Red");
  category(b, "Side", "Blue");
  build();
  dialog->show();
  press("Refresh");  // the begin side
  auto* tree = dialog->beginFilter()->checkTree();
  FXEX::FXCheckTreeItem* red = nullptr;
  for (auto* c = tree->getFirstItem()->getFirst(); c != nullptr; c = c->getNext())
    for (auto* v = c->getFirst(); v != nullptr; v = v->getNext())
      if (c->getText() == "Side" && v->getText() == "Red")
        red = v;
  ASSERT_NE(nullptr, red);
  tree->toggleCheckItem(red, true);
  tree->handle(tree, FXSEL(SEL_COMMAND, 0), red);
  EXPECT_EQ(Items{"B"}, items(dialog->beginList()));
  EXPECT_EQ((Items{"A", "B"}), items(dialog->endList()));
}
}
