// The category check tree: a check set shown in a check-tree list, updated in place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/FoxTestHarness.h"
#include "pluginutils/CategoryChecks.h"
#include "pluginutils/CategoryDataGUI.h"

namespace
{
using FXEX::FXCheckTreeItem;
using FXEX::FXCheckTreeList;

// The tree as text, one item a line, indented by depth: "[x]" checked, "[ ]" not,
// "+" expanded.
void describe(const FXCheckTreeItem* item, int depth, std::string& out)
{
  for (; item != nullptr; item = item->getNext())
  {
    out += std::string(2 * depth, ' ') + (item->isChecked() ? "[x] " : "[ ] ") + item->getText().text() +
           (item->isExpanded() && item->getFirst() != nullptr ? " +" : "") + "\n";
    describe(item->getFirst(), depth + 1, out);
  }
}

// Every item of the tree, depth first.
void collect(FXCheckTreeItem* item, std::vector<FXCheckTreeItem*>& out)
{
  for (; item != nullptr; item = item->getNext())
  {
    out.push_back(item);
    collect(item->getFirst(), out);
  }
}

class CheckTreeTest : public ::testing::Test
{
protected:
  CheckTreeTest() : tree(new FXCheckTreeList(stage.window(), nullptr, 0, FX::TREELIST_SHOWS_LINES))
  {
    root = tree->appendItem(nullptr, new FXCheckTreeItem("All Categories"));
    tree->expandTree(root);
    stage.show();
    // A target that records every message, to show the update sends none.
    tree->setTarget(&recorder);
    manager.addAndGetCategoryNameAndValue("Colour", "Red", nullptr, nullptr);
    manager.addAndGetCategoryNameAndValue("Colour", "Blue", nullptr, nullptr);
    manager.addAndGetCategoryNameAndValue("Size", "Big", nullptr, nullptr);
  }
  ~CheckTreeTest() override { DeleteCategoryChecks(&checks); }

  // The category's value checks, replacing what it had.
  void set(int category, bool check, std::vector<std::pair<int, bool>> values)
  {
    auto& entry = checks[category];
    delete entry.second;
    entry = {check, new ValueChecksMap(values.begin(), values.end())};
  }

  std::string text() const
  {
    std::string out;
    describe(tree->getFirstItem(), 0, out);
    return out;
  }

  void update() { UpdateCategoryTreeList(&checks, &manager, tree); }

  foxtest::Stage stage;
  foxtest::Recorder recorder;
  FXCheckTreeList* tree;
  FXCheckTreeItem* root;
  CategoryManager manager;  // 0 Platform Type, 1 Colour (Red 0, Blue 1), 2 Size (Big 0)
  mCategoryValuesCheck checks;
};

TEST_F(CheckTreeTest, ShowsCategoriesAndValuesInIntOrderWithTheReservedValuesFirst)
{
  set(1, true, {{0, true}, {1, false}, {-2, false}, {-3, true}, {-1, true}, {7, true}});
  set(2, false, {{0, false}});
  checks[5] = {true, new ValueChecksMap{{0, true}}};  // no such category: no name
  checks[0] = {true, nullptr};                         // no value checks
  update();
  // A category shown for the first time is checked and expanded whatever its check;
  // value -1 and a value without a text are not shown.
  EXPECT_EQ("[ ] All Categories +\n"
            "  [x] Colour +\n"
            "    [x] Unlisted Value\n"
            "    [ ] No Value\n"
            "    [x] Red\n"
            "    [ ] Blue\n"
            "  [x] Size +\n"
            "    [ ] Big\n",
            text());
  EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(CheckTreeTest, UpdatingAgainReusesEveryItemAndTakesTheCategoryCheck)
{
  set(1, true, {{0, true}, {1, false}});
  set(2, false, {{0, false}});
  update();
  std::vector<FXCheckTreeItem*> before;
  collect(tree->getFirstItem(), before);

  update();
  std::vector<FXCheckTreeItem*> after;
  collect(tree->getFirstItem(), after);
  EXPECT_EQ(before, after);
  EXPECT_EQ("[ ] All Categories +\n"
            "  [x] Colour +\n"
            "    [x] Red\n"
            "    [ ] Blue\n"
            "  [ ] Size +\n"
            "    [ ] Big\n",
            text());
  EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(CheckTreeTest, TheFocusedItemKeepsItsMarkButNotItsText)
{
  set(1, true, {{0, true}, {1, true}});
  update();
  FXCheckTreeItem* colour = root->getFirst();
  FXCheckTreeItem* red = colour->getFirst();
  colour->setFocus(true);
  red->setFocus(true);
  manager.renameCategory(1, "Hue");
  manager.renameCategoryValue(1, 0, "Crimson");
  set(1, false, {{0, false}, {1, false}});
  update();
  EXPECT_EQ("[ ] All Categories +\n"
            "  [x] Hue +\n"
            "    [x] Crimson\n"
            "    [ ] Blue\n",
            text());
  EXPECT_EQ(colour, root->getFirst());
  EXPECT_EQ(red, colour->getFirst());
}

TEST_F(CheckTreeTest, ItemsFollowCategoriesByPositionAndTheTailIsTrimmed)
{
  manager.addAndGetCategoryNameAndValue("Side", "Blue Force", nullptr, nullptr);  // category 3
  set(1, true, {{0, true}, {1, true}});
  set(2, true, {{0, true}});
  set(3, false, {{0, false}});
  update();
  FXCheckTreeItem* first = root->getFirst();
  FXCheckTreeItem* second = first->getNext();

  // Size leaves the middle: its item now shows Side; the last item goes.
  delete checks[2].second;
  checks.erase(2);
  update();
  EXPECT_EQ("[ ] All Categories +\n"
            "  [x] Colour +\n"
            "    [x] Red\n"
            "    [x] Blue\n"
            "  [ ] Side +\n"
            "    [ ] Blue Force\n",
            text());
  EXPECT_EQ(first, root->getFirst());
  EXPECT_EQ(second, first->getNext());
  EXPECT_EQ(nullptr, second->getNext());

  // Values go the same way: Blue's item is removed.
  set(1, true, {{0, true}});
  update();
  EXPECT_EQ(1, first->getNumChildren());
}

TEST_F(CheckTreeTest, NullArgumentsEmptyTheRootAndAListWithoutItemsIsLeftAlone)
{
  set(1, true, {{0, true}});
  update();
  ASSERT_NE(nullptr, root->getFirst());
  UpdateCategoryTreeList(nullptr, &manager, tree);
  EXPECT_EQ("[ ] All Categories\n", text());  // expanded, no children

  update();
  UpdateCategoryTreeList(&checks, nullptr, tree);
  EXPECT_EQ("[ ] All Categories\n", text());  // expanded, no children

  tree->clearItems();
  update();
  EXPECT_EQ(nullptr, tree->getFirstItem());
  UpdateCategoryTreeList(&checks, &manager, nullptr);  // nothing to do, no crash
}
}
