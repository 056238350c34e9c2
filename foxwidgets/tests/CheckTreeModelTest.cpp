/*
 * Checks the tree as data through direct method calls, without showing it: adding, removing,
 * moving, checking, selecting, finding and sorting items. Calls with a final argument of true also
 * notify the target, and the recorder's log then shows which messages come and in what order.
 * Other calls are used to set up a state, and the log is cleared before the step under test.
 */
#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/CheckTreeSupport.h"

namespace
{
using FXEX::FXCheckTreeItem;
using FXEX::FXCheckTreeList;
using foxtest::described;
using foxtest::Recorder;
using foxtest::Stage;
using Strings = std::vector<std::string>;

class CheckTreeModel : public ::testing::Test
{
protected:
  // With no options given the list uses extended selection.
  FXCheckTreeList* make(FX::FXuint opts = 0)
  {
    list_ = new FXCheckTreeList(stage_.window(), &target_, 5, opts | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    foxtest::watchItems(target_);
    return list_;
  }
  // Goes through the whole tree depth first, collapsed branches included, so the result is in tree
  // order.
  std::vector<std::string> selected() const
  {
    std::vector<std::string> out;
    for (FXCheckTreeItem* i = list_->getFirstItem(); i != nullptr; i = i->getBelow())
      if (i->isSelected())
        out.push_back(i->getText().text());
    return out;
  }

  Stage stage_;
  Recorder target_;
  FXCheckTreeList* list_ = nullptr;
};

// The current item is cleared before the child is added, so that the list has none and a child
// that took its place would be noticed.
TEST_F(CheckTreeModel, AddingMakesOnlyTheFirstTopLevelItemCurrent)
{
  make();
  FXCheckTreeItem* a = list_->appendItem(nullptr, "A", nullptr, nullptr, nullptr, true);
  EXPECT_EQ(described(target_), (Strings{"INSERTED(A)", "CHANGED(A)"}));
  EXPECT_EQ(list_->getCurrentItem(), a);
  target_.clear();
  list_->appendItem(nullptr, "B", nullptr, nullptr, nullptr, true);
  EXPECT_EQ(described(target_), (Strings{"INSERTED(B)"}));
  target_.clear();
  list_->setCurrentItem(nullptr);
  list_->appendItem(a, "child", nullptr, nullptr, nullptr, true);
  EXPECT_EQ(described(target_), (Strings{"INSERTED(child)"}));
  EXPECT_EQ(list_->getCurrentItem(), nullptr) << "a child is never made current";
  EXPECT_EQ(list_->getCurrentItem(), nullptr);

  // insertItem never changes the current item, even in an empty list.
  auto* other = new FXCheckTreeList(stage_.window(), &target_, 6);
  FXCheckTreeItem* lone = other->prependItem(nullptr, "lone");
  other->removeItem(lone);
  FXCheckTreeItem* x = other->appendItem(nullptr, "x");
  other->setCurrentItem(nullptr);
  // x was the first item and became current, so the current item was cleared again before this
  // insertion.
  other->insertItem(x, "before", nullptr, nullptr, nullptr, true);
  EXPECT_EQ(other->getCurrentItem(), nullptr);
  EXPECT_EQ(other->getFirstItem()->getText(), "before");
}

// Descendants are announced before their parents, here G1, C1, C2 and then P, and the new current
// item only after all of them. The anchor pointed to P as well and moves along to the same
// sibling.
TEST_F(CheckTreeModel, RemovingTheCurrentItemAnnouncesDescendantsFirstAndMovesToASibling)
{
  make();
  FXCheckTreeItem* before = list_->appendItem(nullptr, "before");
  FXCheckTreeItem* p = list_->appendItem(nullptr, "P");
  FXCheckTreeItem* c1 = list_->appendItem(p, "C1");
  list_->appendItem(c1, "G1");
  list_->appendItem(p, "C2");
  FXCheckTreeItem* after = list_->appendItem(nullptr, "after");
  list_->setCurrentItem(p);
  list_->setAnchorItem(p);
  target_.clear();
  list_->removeItem(p, true);
  EXPECT_EQ(described(target_), (Strings{"DELETED(G1)", "DELETED(C1)", "DELETED(C2)", "DELETED(P)", "CHANGED(after)"}));
  EXPECT_EQ(list_->getCurrentItem(), after);
  EXPECT_EQ(list_->getAnchorItem(), after);

  // No next sibling: the previous one; never the parent.
  FXCheckTreeItem* parent = list_->appendItem(nullptr, "parent");
  FXCheckTreeItem* only = list_->appendItem(parent, "only");
  list_->setCurrentItem(after);
  // The last top-level item is "parent". The current item lies outside the removed branch and must
  // stay as it is.
  list_->removeItem(list_->getLastItem());  // parent and its child
  EXPECT_EQ(list_->getCurrentItem(), after);
  list_->setCurrentItem(after);
  // after has no next sibling any more, so the current item falls back to the one before it.
  list_->removeItem(after);
  EXPECT_EQ(list_->getCurrentItem(), before);
  FXCheckTreeItem* q = list_->appendItem(nullptr, "Q");
  FXCheckTreeItem* lonely = list_->appendItem(q, "lonely");
  list_->setCurrentItem(lonely);
  target_.clear();
  // lonely has no sibling on either side. The current item becomes null, and Q, its parent, does
  // not take over.
  list_->removeItem(lonely, true);
  EXPECT_EQ(list_->getCurrentItem(), nullptr);
  EXPECT_EQ(described(target_), (Strings{"DELETED(lonely)", "CHANGED(null)"}));
  (void)only;
  (void)c1;
}

// The results tell whether the check mark changed: checking a checked item and unchecking an
// unchecked one return false and send nothing. The last uncheck does change it but was asked to
// stay silent, so four changes give three messages.
TEST_F(CheckTreeModel, ChecksAreAnnouncedLikeSelectionsAndAreIndependentOfThem)
{
  make();
  FXCheckTreeItem* a = list_->appendItem(nullptr, "A");
  target_.clear();
  EXPECT_TRUE(list_->checkItem(a, true));
  EXPECT_FALSE(list_->checkItem(a, true));
  EXPECT_TRUE(list_->toggleCheckItem(a, true));
  EXPECT_FALSE(list_->uncheckItem(a, true));
  EXPECT_TRUE(list_->toggleCheckItem(a, true));
  EXPECT_TRUE(list_->uncheckItem(a, false));
  EXPECT_EQ(described(target_), (Strings{"SELECTED(A)", "DESELECTED(A)", "SELECTED(A)"}));
  EXPECT_FALSE(a->isSelected());
  list_->selectItem(a);
  EXPECT_FALSE(a->isChecked());
}

// A is selected before each operation, and names ending in A act on A, the others on B. Single and
// browse mode replace A when B is selected. Browse mode also keeps A selected when it is
// deselected or toggled, yet the result is true, so the result alone does not tell that the
// selection changed.
TEST_F(CheckTreeModel, SelectionByMode)
{
  struct Case
  {
    FX::FXuint mode;
    const char* op;  // select / deselect / toggle on B, with A selected before
    bool result;
    Strings selectedAfter;
  } cases[] = {
      {FX::TREELIST_EXTENDEDSELECT, "select", true, {"A", "B"}},
      {FX::TREELIST_SINGLESELECT, "select", true, {"B"}},
      {FX::TREELIST_BROWSESELECT, "select", true, {"B"}},
      {FX::TREELIST_MULTIPLESELECT, "select", true, {"A", "B"}},
      {FX::TREELIST_EXTENDEDSELECT, "deselectA", true, {}},
      {FX::TREELIST_SINGLESELECT, "deselectA", true, {}},
      {FX::TREELIST_BROWSESELECT, "deselectA", true, {"A"}},
      {FX::TREELIST_MULTIPLESELECT, "deselectA", true, {}},
      {FX::TREELIST_EXTENDEDSELECT, "deselect", false, {"A"}},
      {FX::TREELIST_EXTENDEDSELECT, "toggle", true, {"A", "B"}},
      {FX::TREELIST_SINGLESELECT, "toggle", true, {"B"}},
      {FX::TREELIST_BROWSESELECT, "toggle", true, {"B"}},
      {FX::TREELIST_MULTIPLESELECT, "toggle", true, {"A", "B"}},
      {FX::TREELIST_SINGLESELECT, "toggleA", true, {}},
      {FX::TREELIST_BROWSESELECT, "toggleA", true, {"A"}},
      {FX::TREELIST_MULTIPLESELECT, "toggleA", true, {}},
  };
  for (const Case& c : cases)
  {
    Stage stage;
    Recorder target;
    foxtest::watchItems(target);
    auto* list = new FXCheckTreeList(stage.window(), &target, 1, c.mode);
    // selected() reads list_, so it has to point to the list of this round.
    list_ = list;
    FXCheckTreeItem* a = list->appendItem(nullptr, "A");
    FXCheckTreeItem* b = list->appendItem(nullptr, "B");
    list->selectItem(a);
    const std::string op = c.op;
    bool result = false;
    if (op == "select")
      result = list->selectItem(b, true);
    else if (op == "deselect")
      result = list->deselectItem(b, true);
    else if (op == "deselectA")
      result = list->deselectItem(a, true);
    else if (op == "toggle")
      result = list->toggleItem(b, true);
    else
      result = list->toggleItem(a, true);
    EXPECT_EQ(result, c.result) << c.mode << " " << op;
    EXPECT_EQ(selected(), c.selectedAfter) << c.mode << " " << op;
  }
}

// Multiple selection lets both items be selected through the list. The messages follow tree order,
// and the second call returns false because nothing was left to deselect.
TEST_F(CheckTreeModel, KillSelectionReachesCollapsedSubtrees)
{
  make(FX::TREELIST_MULTIPLESELECT);
  FXCheckTreeItem* a = list_->appendItem(nullptr, "A");
  FXCheckTreeItem* hidden = list_->appendItem(a, "hidden");
  list_->selectItem(a);
  list_->selectItem(hidden);
  ASSERT_FALSE(a->isExpanded());
  target_.clear();
  EXPECT_TRUE(list_->killSelection(true));
  EXPECT_EQ(described(target_), (Strings{"DESELECTED(A)", "DESELECTED(hidden)"}));
  EXPECT_FALSE(list_->killSelection(true));
}

// The range runs from the anchor, item 1, to the item given, and items that were only in the
// previous range are deselected. Moving the end from 4 to 2 drops 3 and 4, and moving it on to 0
// drops 2 and adds 0.
TEST_F(CheckTreeModel, ExtendSelectionSelectsTheRangeAndShrinksPastTheOldEnd)
{
  make();
  std::vector<FXCheckTreeItem*> items;
  for (const char* name : {"0", "1", "2", "3", "4", "5"})
    items.push_back(list_->appendItem(nullptr, name));
  // Appending made item 0 current, but that sets no anchor, and without one there is no range to
  // extend.
  EXPECT_FALSE(list_->extendSelection(items[3])) << "no anchor";
  list_->setAnchorItem(items[1]);
  list_->selectItem(items[1]);
  EXPECT_TRUE(list_->extendSelection(items[4]));
  EXPECT_EQ(selected(), (Strings{"1", "2", "3", "4"}));
  EXPECT_TRUE(list_->extendSelection(items[2]));
  EXPECT_EQ(selected(), (Strings{"1", "2"}));
  EXPECT_TRUE(list_->extendSelection(items[0]));
  EXPECT_EQ(selected(), (Strings{"0", "1"}));
}

// A search begins with the start item itself and stays on its level. From x it passes Y and
// reaches abc only by wrapping; "abchild" below x is never considered.
TEST_F(CheckTreeModel, FindStaysAmongSiblingsAndWrapsToEarlierOnes)
{
  make();
  FXCheckTreeItem* abc = list_->appendItem(nullptr, "abc");
  FXCheckTreeItem* x = list_->appendItem(nullptr, "x");
  list_->appendItem(x, "abchild");
  FXCheckTreeItem* y = list_->appendItem(nullptr, "Y");
  const FX::FXuint prefixWrap = FX::SEARCH_PREFIX | FX::SEARCH_WRAP;
  EXPECT_EQ(list_->findItem("ab", x, prefixWrap), abc);
  EXPECT_EQ(list_->findItem("ab", x, FX::SEARCH_PREFIX), nullptr) << "no wrap";
  EXPECT_EQ(list_->findItem("abc", x, FX::SEARCH_WRAP), abc);
  EXPECT_EQ(list_->findItem("ab", abc, FX::SEARCH_WRAP), nullptr) << "whole labels without the prefix flag";
  // Without a start item the search covers the top level, where no label begins with "abch".
  EXPECT_EQ(list_->findItem("abch", nullptr, prefixWrap), nullptr) << "children are never searched";
  EXPECT_EQ(list_->findItem("y", nullptr, FX::SEARCH_WRAP), nullptr) << "case-sensitive";
  EXPECT_EQ(list_->findItem("y", nullptr, FX::SEARCH_IGNORECASE), y);
  EXPECT_EQ(list_->findItem("x", y, FX::SEARCH_BACKWARD), x);
  // abc is the first sibling, so going backwards it wraps around to the last one.
  EXPECT_EQ(list_->findItem("Y", abc, FX::SEARCH_BACKWARD | FX::SEARCH_WRAP), y);
  EXPECT_EQ(list_->findItem("abc", abc, 0), abc) << "start itself first";
  list_->clearItems();
  EXPECT_EQ(list_->findItem("abc"), nullptr);
}

TEST_F(CheckTreeModel, AscendingSortIsByteOrderAndStable)
{
  make();
  // The tags tell the two equal labels "a" apart: they must keep their order, 0 before 2. In byte
  // order capitals come before small letters, so B and C lead.
  int tags[4] = {0, 1, 2, 3};
  list_->appendItem(nullptr, "a", nullptr, nullptr, &tags[0]);
  list_->appendItem(nullptr, "B", nullptr, nullptr, &tags[1]);
  list_->appendItem(nullptr, "a", nullptr, nullptr, &tags[2]);
  list_->appendItem(nullptr, "C", nullptr, nullptr, &tags[3]);
  list_->sortItems();
  EXPECT_EQ(list_->getFirstItem()->getText(), "a") << "no sort function: unchanged";
  list_->setSortFunc(FXCheckTreeList::ascending);
  list_->sortItems();
  std::vector<std::pair<std::string, int>> order;
  for (FXCheckTreeItem* i = list_->getFirstItem(); i != nullptr; i = i->getNext())
    order.emplace_back(i->getText().text(), *static_cast<int*>(i->getData()));
  EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{{"B", 1}, {"C", 3}, {"a", 0}, {"a", 2}}));
  // Sorting relinks the items, so both ends of the chain are checked as well: the first has no
  // previous item and the last no next one.
  EXPECT_EQ(list_->getLastItem()->getText(), "a");
  EXPECT_EQ(list_->getFirstItem()->getPrev(), nullptr);
  EXPECT_EQ(list_->getLastItem()->getNext(), nullptr);

  // Larger chains against the standard library's stable sort.
  FXCheckTreeItem* parent = list_->getFirstItem();
  std::vector<std::string> labels;
  // A fixed seed makes the labels the same in every run, and the unsigned arithmetic may wrap
  // around without harm. With only five letters for 57 items there are many duplicates. Equal
  // labels look alike here, so this part checks the order, and the tags above check stability.
  unsigned seed = 7;
  for (int i = 0; i < 57; ++i)
  {
    seed = seed * 1103515245u + 12345u;
    labels.push_back(std::string(1, static_cast<char>('a' + (seed >> 16) % 5)));
    list_->appendItem(parent, labels.back().c_str());
  }
  list_->setSortFunc(FXCheckTreeList::descending);
  list_->sortChildItems(parent);
  std::stable_sort(labels.begin(), labels.end(), std::greater<std::string>());
  std::vector<std::string> got;
  for (FXCheckTreeItem* i = parent->getFirst(); i != nullptr; i = i->getNext())
    got.push_back(i->getText().text());
  EXPECT_EQ(got, labels);
  EXPECT_EQ(parent->getLast()->getText(), labels.back().c_str());
}

TEST_F(CheckTreeModel, SettingsAndReparenting)
{
  make(0x00000800 /* a frame bit outside the list style */);
  // A negative number of visible rows is stored as 0.
  list_->setNumVisible(-3);
  EXPECT_EQ(list_->getNumVisible(), 0);
  const FX::FXuint outside = list_->getLayoutHints() ;
  // Bits that are no list style are passed along on purpose. They must be dropped, and the layout
  // hints read just before must stay unchanged.
  list_->setListStyle(FX::TREELIST_SHOWS_LINES | 0x0000ffff);
  EXPECT_EQ(list_->getListStyle(), static_cast<FX::FXuint>(FX::TREELIST_SHOWS_LINES));
  EXPECT_EQ(list_->getLayoutHints(), outside);
  FXCheckTreeItem* a = list_->appendItem(nullptr, "A");
  FXCheckTreeItem* b = list_->appendItem(nullptr, "B");
  list_->setCurrentItem(b);
  list_->selectItem(b);
  target_.clear();
  // Moving an item is not a removal followed by an insertion to the outside: b stays current and
  // selected, and the target hears nothing.
  list_->reparentItem(b, a);
  EXPECT_EQ(a->getFirst(), b);
  EXPECT_EQ(list_->getLastItem(), a);
  EXPECT_EQ(list_->getCurrentItem(), b);
  EXPECT_TRUE(b->isSelected());
  EXPECT_TRUE(target_.messages.empty());
  // A null parent moves the item to the end of the top level, and a is left without children.
  list_->reparentItem(b, nullptr);
  EXPECT_EQ(list_->getLastItem(), b);
  EXPECT_EQ(a->getFirst(), nullptr);
}

}
