/*
 * Drives the list with synthetic mouse, key and timer events and checks the messages it sends, its
 * current item, its selection and its check marks. A test builds a list on a Stage, shows it so
 * that the items have positions, sends events through the foxtest helpers and compares what the
 * Recorder logged. The recorder keeps adding to its log, so it is cleared just before a step whose
 * messages are compared in full. Table-driven tests build a new Stage and list for each row,
 * because the selection mode is fixed in the constructor call.
 */
#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/tests/CheckTreeSupport.h"

namespace
{
using FXEX::FXCheckTreeItem;
using FXEX::FXCheckTreeList;
using foxtest::described;
using foxtest::pressKey;
using foxtest::Recorder;
using foxtest::Stage;
using Strings = std::vector<std::string>;

// The list is made by make() and not in SetUp(), since the tests need different styles. It is a
// plain pointer because a FOX window belongs to its parent, here the stage's window. selected()
// reads through list_, so a test that builds its own list must store it there first.
class CheckTreeInput : public ::testing::Test
{
protected:
  // The message id 9 given here is what the check box test later expects on the last message.
  // Selection mode bits left out of opts mean extended selection.
  FXCheckTreeList* make(FX::FXuint opts)
  {
    foxtest::watchItems(target_);
    list_ = new FXCheckTreeList(stage_.window(), &target_, 9, opts | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    return list_;
  }
  void show()
  {
    stage_.show();
    // The result is dropped on purpose: asking for the height has the item positions worked out,
    // and the points for clicks are computed from those positions.
    list_->getContentHeight();
  }
  // Walks the tree depth first with getBelow(), which also enters collapsed branches. The labels
  // therefore come in tree order, whatever the order of selection, and expected lists must be
  // written that way.
  Strings selected() const
  {
    Strings out;
    for (FXCheckTreeItem* i = list_->getFirstItem(); i != nullptr; i = i->getBelow())
      if (i->isSelected())
        out.push_back(i->getText().text());
    return out;
  }

  Stage stage_;
  Recorder target_;
  FXCheckTreeList* list_ = nullptr;
};

// The category filter's tree: a checked root over the categories.
class CategoryTree : public CheckTreeInput
{
protected:
  // Builds a checked, expanded root with a leaf A and a branch B, which is left collapsed. The
  // root is created separately so that it can be checked before it is handed to the list.
  void SetUp() override
  {
    make(FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES);
    root_ = new FXCheckTreeItem("All Categories");
    root_->setChecked(true);
    list_->prependItem(nullptr, root_, false);
    list_->expandTree(root_, false);
    list_->setNumVisible(15);
    a_ = list_->appendItem(root_, "A");
    b_ = list_->appendItem(root_, "B");
    // Gives B a child, so that B has an expand box to press while A has none.
    list_->appendItem(b_, "B value");
    show();
  }
  FXCheckTreeItem* root_ = nullptr;
  FXCheckTreeItem* a_ = nullptr;
  FXCheckTreeItem* b_ = nullptr;
};

// The first click makes A current, so that the press on B shows both halves of the change: A
// closes and B opens. SELECTED(B) reports the check mark here, not a selection, which is why
// selected() is still empty at the end.
TEST_F(CategoryTree, APressOnACheckBoxChecksMakesCurrentAndLeavesTheSelection)
{
  foxtest::clickAt(list_, foxtest::checkBoxPoint(list_, a_));
  // Stops the test early, because CLOSED(A) in the next expectation can only appear if A was
  // current.
  ASSERT_EQ(list_->getCurrentItem(), a_);
  ASSERT_TRUE(a_->isChecked());
  target_.clear();

  // Press and release are sent apart to show which messages belong to which: the change of current
  // item and the check come with the press, CLICKED and COMMAND with the release.
  foxtest::pressAt(list_, foxtest::checkBoxPoint(list_, b_));
  EXPECT_EQ(described(target_), (Strings{"LEFTBUTTONPRESS", "CLOSED(A)", "OPENED(B)", "CHANGED(B)", "SELECTED(B)"}));
  target_.clear();
  foxtest::releaseAt(list_, foxtest::checkBoxPoint(list_, b_));
  EXPECT_EQ(described(target_), (Strings{"LEFTBUTTONRELEASE", "CLICKED(B)", "COMMAND(B)"}));
  EXPECT_TRUE(b_->isChecked());
  EXPECT_TRUE(selected().empty()) << "no selection changed";
  EXPECT_EQ(target_.messages.back().id, 9u);
  EXPECT_EQ(target_.messages.back().sender, list_);
}

TEST_F(CategoryTree, AnExpandBoxPressOnlyTogglesExpansionAndItsReleaseClicksNothing)
{
  // A is made current first, so that a press that wrongly moved the current item to B would show.
  list_->setCurrentItem(a_);
  target_.clear();
  const FX::FXPoint box = foxtest::expandBoxPoint(list_, b_);
  foxtest::pressAt(list_, box);
  EXPECT_TRUE(b_->isExpanded());
  EXPECT_EQ(described(target_), (Strings{"LEFTBUTTONPRESS", "EXPANDED(B)"}));
  target_.clear();
  foxtest::releaseAt(list_, box);
  EXPECT_EQ(described(target_), (Strings{"LEFTBUTTONRELEASE"}));
  EXPECT_EQ(list_->getCurrentItem(), a_);
  EXPECT_FALSE(b_->isChecked());
  EXPECT_TRUE(selected().empty());

  // A press below the last item changes nothing, and its release does nothing either.
  target_.clear();
  // The height is read after B was expanded, so it includes the row of "B value", and five pixels
  // more lie below the last row. FXPoint holds short coordinates, hence the cast.
  const FX::FXPoint below(20, static_cast<FX::FXshort>(list_->getContentHeight() + 5));
  foxtest::clickAt(list_, below);
  EXPECT_EQ(described(target_), (Strings{"LEFTBUTTONPRESS", "LEFTBUTTONRELEASE"}));
  EXPECT_EQ(list_->getCurrentItem(), a_);
}

TEST_F(CategoryTree, TheTargetSeesThePressFirstAndMayTakeIt)
{
  // A message type listed in handles is answered by the recorder as dealt with, which makes the
  // list stop before its own processing. The log then holds the press alone, with no CHANGED or
  // SELECTED after it.
  target_.handles = {FX::SEL_LEFTBUTTONPRESS};
  foxtest::pressAt(list_, foxtest::checkBoxPoint(list_, a_));
  EXPECT_EQ(described(target_), (Strings{"LEFTBUTTONPRESS"}));
  EXPECT_FALSE(a_->isChecked());
  EXPECT_NE(list_->getCurrentItem(), a_);
}

// Clicks the label of "b" in a list of a, b and c for each row of the table. With Control in
// extended mode the click toggles: from a and b only a is left, from a alone both are selected.
TEST_F(CheckTreeInput, LabelClicksSelectByMode)
{
  // state holds the modifier keys of the click; before and after are the selected labels around
  // it, after in tree order.
  struct Case
  {
    FX::FXuint mode;
    FX::FXint state;
    Strings before;
    Strings after;
  } cases[] = {
      // A click on one of several selected items leaves only it selected, at the release.
      {FX::TREELIST_EXTENDEDSELECT, 0, {"b", "c"}, {"b"}},
      {FX::TREELIST_EXTENDEDSELECT, 0, {"a"}, {"b"}},
      {FX::TREELIST_EXTENDEDSELECT, FX::CONTROLMASK, {"a"}, {"a", "b"}},
      {FX::TREELIST_EXTENDEDSELECT, FX::CONTROLMASK, {"a", "b"}, {"a"}},
      // A second click on the selected label deselects it in single mode.
      {FX::TREELIST_SINGLESELECT, 0, {"b"}, {}},
      {FX::TREELIST_SINGLESELECT, 0, {"a"}, {"b"}},
      {FX::TREELIST_MULTIPLESELECT, 0, {"a"}, {"a", "b"}},
      {FX::TREELIST_BROWSESELECT, 0, {}, {"b"}},
  };
  for (const Case& c : cases)
  {
    Stage stage;
    Recorder target;
    // Stored in list_ because selected() reads the list from there.
    list_ = new FXCheckTreeList(stage.window(), &target, 1, c.mode | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    FXCheckTreeItem* items[3] = {list_->appendItem(nullptr, "a"), list_->appendItem(nullptr, "b"),
                                 list_->appendItem(nullptr, "c")};
    stage.show();
    // Sets the flag on the items directly and not through selectItem(), so the starting selection
    // does not pass through the list's mode rules.
    for (const std::string& name : c.before)
      list_->findItem(name.c_str())->setSelected(true);
    foxtest::clickAt(list_, foxtest::labelPoint(list_, items[1]), c.state);
    EXPECT_EQ(selected(), c.after) << c.mode << " state " << c.state;
    EXPECT_EQ(list_->getCurrentItem(), items[1]);
    EXPECT_FALSE(items[1]->isChecked()) << "a label click does not check";
  }
}

// Item b is both current and anchor while a is selected. Plain Space leaves b as the only selected
// item and checks it. Control toggles b's selection and leaves a alone, and Shift keeps both
// selected; neither of them checks b. In each case the key press ends with CLICKED and COMMAND for
// b.
TEST_F(CheckTreeInput, SpaceByModifier)
{
  struct Case
  {
    FX::FXint state;
    bool selectedBefore;
    Strings selectedAfter;
    bool checked;
  } cases[] = {
      {0, false, {"b"}, true},
      {FX::CONTROLMASK, false, {"a", "b"}, false},
      {FX::CONTROLMASK, true, {"a"}, false},
      {FX::SHIFTMASK, true, {"a", "b"}, false},
  };
  for (const Case& c : cases)
  {
    Stage stage;
    Recorder target;
    foxtest::watchItems(target);
    list_ = new FXCheckTreeList(stage.window(), &target, 1, FX::LAYOUT_FILL_X);
    FXCheckTreeItem* a = list_->appendItem(nullptr, "a");
    FXCheckTreeItem* b = list_->appendItem(nullptr, "b");
    stage.show();
    a->setSelected(true);
    b->setSelected(c.selectedBefore);
    list_->setCurrentItem(b);
    list_->setAnchorItem(b);
    target.clear();
    pressKey(list_, FX::KEY_space, c.state, " ");
    EXPECT_EQ(selected(), c.selectedAfter) << "state " << c.state;
    EXPECT_EQ(b->isChecked(), c.checked) << "state " << c.state;
    const Strings seen = described(target);
    // Guards the index below: with fewer than two messages, size() - 2 would wrap around to a huge
    // unsigned value.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[seen.size() - 2], "CLICKED(b)");
    EXPECT_EQ(seen.back(), "COMMAND(b)");
  }
}

// One long walk over T1 with children C1 and C2, followed by T2. Each key starts from where the
// last one left the current item, so a step added or removed in the middle changes what the later
// ones expect.
TEST_F(CheckTreeInput, NavigationKeys)
{
  make(0);
  FXCheckTreeItem* t1 = list_->appendItem(nullptr, "T1");
  FXCheckTreeItem* c1 = list_->appendItem(t1, "C1");
  FXCheckTreeItem* c2 = list_->appendItem(t1, "C2");
  FXCheckTreeItem* t2 = list_->appendItem(nullptr, "T2");
  list_->expandTree(t1);
  show();
  // Appending T1 made it current. With no current item, Down counts from the first item and so
  // lands on C1, not on T1.
  list_->setCurrentItem(nullptr);
  pressKey(list_, FX::KEY_Down);
  EXPECT_EQ(list_->getCurrentItem(), c1) << "below the first item";
  EXPECT_EQ(selected(), (Strings{"C1"}));
  pressKey(list_, FX::KEY_Down);
  pressKey(list_, FX::KEY_Down);
  EXPECT_EQ(list_->getCurrentItem(), t2);
  pressKey(list_, FX::KEY_Down);
  EXPECT_EQ(list_->getCurrentItem(), t2) << "nothing below the last";
  pressKey(list_, FX::KEY_Up);
  EXPECT_EQ(list_->getCurrentItem(), c2) << "into the expanded sibling's last child";
  // Left has two meanings: from C2 it goes to the parent T1, and on the expanded T1 it collapses
  // the branch and stays. Right mirrors this, expanding first and entering the first child on the
  // second press.
  pressKey(list_, FX::KEY_Left);
  EXPECT_EQ(list_->getCurrentItem(), t1) << "to the parent";
  pressKey(list_, FX::KEY_Left);
  EXPECT_FALSE(t1->isExpanded()) << "collapses, stays";
  EXPECT_EQ(list_->getCurrentItem(), t1);
  pressKey(list_, FX::KEY_Right);
  EXPECT_TRUE(t1->isExpanded());
  pressKey(list_, FX::KEY_Right);
  EXPECT_EQ(list_->getCurrentItem(), c1);
  pressKey(list_, FX::KEY_End);
  EXPECT_EQ(list_->getCurrentItem(), t2);
  pressKey(list_, FX::KEY_Home);
  EXPECT_EQ(list_->getCurrentItem(), t1);
  // Home left T1 current, so two Shift steps stretch the selection over C1 and then C2.
  pressKey(list_, FX::KEY_Down, FX::SHIFTMASK);
  pressKey(list_, FX::KEY_Down, FX::SHIFTMASK);
  EXPECT_EQ(selected(), (Strings{"T1", "C1", "C2"}));
  pressKey(list_, FX::KEY_Down, FX::CONTROLMASK);
  EXPECT_EQ(list_->getCurrentItem(), t2);
  EXPECT_EQ(selected(), (Strings{"T1", "C1", "C2"})) << "Control moves only";

  // Space with no current item acts on the first item without making it current.
  list_->killSelection();
  list_->setCurrentItem(nullptr);
  pressKey(list_, FX::KEY_space, 0, " ");
  EXPECT_EQ(list_->getCurrentItem(), nullptr);
  EXPECT_TRUE(t1->isChecked());
  EXPECT_EQ(selected(), (Strings{"T1"}));
}

// Typed letters collect into a prefix that is looked up among the siblings of the current item,
// starting with that item itself. "abc-child" sits below cur to show that children are not
// searched.
TEST_F(CheckTreeInput, TypeAheadFindsASiblingByPrefixUntilTheLookupTimerFires)
{
  make(0);
  list_->appendItem(nullptr, "Abz");
  FXCheckTreeItem* cur = list_->appendItem(nullptr, "cur");
  FXCheckTreeItem* ab0 = list_->appendItem(nullptr, "ab0");
  FXCheckTreeItem* ab = list_->appendItem(nullptr, "ab");
  list_->appendItem(cur, "abc-child");
  show();
  list_->setCurrentItem(cur);
  pressKey(list_, FX::KEY_a, 0, "a");
  EXPECT_EQ(list_->getCurrentItem(), ab0) << "lower case never finds Abz";
  // The text is now "ab", and the search begins at ab0, which still matches. The exact label "ab"
  // further on is therefore not reached.
  pressKey(list_, FX::KEY_b, 0, "b");
  EXPECT_EQ(list_->getCurrentItem(), ab0) << "\"ab\" from the current item, itself first";
  EXPECT_EQ(selected(), (Strings{"ab0"}));
  // The lookup timer empties the text: the next key starts anew.
  list_->handle(foxtest::app(), FXSEL(FX::SEL_TIMEOUT, FXCheckTreeList::ID_LOOKUPTIMER), nullptr);
  // Had the old text been kept, the prefix would be "abc" and could not match "cur".
  pressKey(list_, FX::KEY_c, 0, "c");
  EXPECT_EQ(list_->getCurrentItem(), cur) << "wraps to an earlier sibling";
  pressKey(list_, FX::KEY_a, FX::CONTROLMASK, "a");
  EXPECT_EQ(list_->getCurrentItem(), cur) << "Control is not typing";
  (void)ab;
}

// Enter is reported as a double click first, and the list expands or collapses the item only if
// the target leaves that message unhandled. COMMAND follows the expansion.
TEST_F(CheckTreeInput, EnterExpandsOrCollapsesUnlessTheTargetTakesTheDoubleClick)
{
  make(0);
  FXCheckTreeItem* t = list_->appendItem(nullptr, "T");
  list_->appendItem(t, "child");
  show();
  list_->setCurrentItem(t);
  target_.clear();
  pressKey(list_, FX::KEY_Return);
  EXPECT_TRUE(t->isExpanded());
  EXPECT_EQ(described(target_), (Strings{"KEYPRESS", "DOUBLECLICKED(T)", "EXPANDED(T)", "COMMAND(T)"}));
  pressKey(list_, FX::KEY_KP_Enter);
  EXPECT_FALSE(t->isExpanded());
  // The keypad Enter has just collapsed T, so if the list still acted on its own here, T would be
  // expanded again and the check below would fail.
  target_.handles = {FX::SEL_DOUBLECLICKED};
  pressKey(list_, FX::KEY_Return);
  EXPECT_FALSE(t->isExpanded());
}

TEST_F(CheckTreeInput, ADisabledListIgnoresPressesAndKeys)
{
  make(0);
  FXCheckTreeItem* a = list_->appendItem(nullptr, "a");
  show();
  list_->disable();
  // The events are built here and passed to handle() directly because its result matters: 0 means
  // that the disabled list did not handle them.
  FX::FXEvent press = foxtest::buttonEvent(FX::SEL_LEFTBUTTONPRESS, 5, 5);
  EXPECT_EQ(list_->handle(list_, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press), 0);
  FX::FXEvent key = foxtest::keyEvent(FX::SEL_KEYPRESS, FX::KEY_space, 0, " ");
  EXPECT_EQ(list_->handle(list_, FXSEL(FX::SEL_KEYPRESS, 0), &key), 0);
  EXPECT_FALSE(a->isChecked());
}

TEST_F(CheckTreeInput, TipsShowTheLabelUnderThePointer)
{
  make(0);
  list_->appendItem(nullptr, "tipped");
  show();
  FX::FXint rx = 0, ry = 0;
  // Turns a point of the list into root window coordinates, which setCursorPosition() on the root
  // window needs. In an item without icons the label starts at 15, so x 30 falls on it, and y 3 is
  // in the first row.
  foxtest::app()->getRootWindow()->translateCoordinatesFrom(rx, ry, list_, 30, 3);
  foxtest::app()->getRootWindow()->setCursorPosition(rx, ry);
  foxtest::pump();

  struct Asker : public FX::FXObject
  {
    // Plays the part of the tooltip: the list answers a tip query by sending the text back to the
    // asker as ID_SETSTRINGVALUE. The characters are copied into a std::string, so they do not
    // depend on the list's string afterwards.
    long handle(FX::FXObject*, FX::FXSelector sel, void* ptr) override
    {
      if (FXSELID(sel) == FX::FXWindow::ID_SETSTRINGVALUE)
        text = static_cast<FX::FXString*>(ptr)->text();
      return 1;
    }
    std::string text;
  } asker;
  EXPECT_EQ(list_->handle(&asker, FXSEL(FX::SEL_QUERY_TIP, 0), nullptr), 0) << "no tip before the timer";
  // Stands for the pointer having rested long enough; the same query that returned 0 is then
  // answered.
  list_->handle(foxtest::app(), FXSEL(FX::SEL_TIMEOUT, FXCheckTreeList::ID_TIPTIMER), nullptr);
  EXPECT_EQ(list_->handle(&asker, FXSEL(FX::SEL_QUERY_TIP, 0), nullptr), 1);
  EXPECT_EQ(asker.text, "tipped");
}
}
