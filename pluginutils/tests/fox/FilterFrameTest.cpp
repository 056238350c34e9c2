// The filter manager, the filter frame and the filter dialog, on the stand-in host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FUInfoDialog.h"
#include "foxwidgets/FXCheckTreeList.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/FilterDialog.h"
#include "pluginutils/FilterFrame.h"
#include "pluginutils/Manager.h"
#include "pluginutils/tests/fox/FoxHostTest.h"
#include "pluginutils/tests/fox/WidgetTable.h"

namespace
{
using namespace FX;
using PUCategoryFilter::CategoryAndNameFilter;
using PUCategoryFilter::FilterDialog;
using PUCategoryFilter::FilterFrame;
using PUCategoryFilter::Manager;
using puFoxTest::appEvent;

// Both constructor calls in the fixture's tests pass this number as the frame's message id, and
// changed() looks for it in what the owner records.
constexpr FXuint FRAME_CHANGED = 900;  // the message the owner gives the frame

// Builds one expected line in the text form that puFoxTest's widget rows are compared with. The id
// part is left out only when the id is 0 and the target is empty, so the Help button starts as
// FXButton "Help" id 66 -> frame, while a plain label goes straight from its text to its options.
std::string row(const char* className, const std::string& text, FXuint id, const std::string& target, FXuint options,
                const std::string& spacing)
{
  std::string out = std::string(className) + " \"" + text + "\"";
  if (id != 0 || !target.empty())
    out += " id " + std::to_string(id) + " -> " + target;
  // Eight hex digits, the 0x and the closing null take 11 characters, so any 32-bit option word
  // fits.
  char bits[16];
  std::snprintf(bits, sizeof bits, "0x%08x", options);
  return out + " options " + bits + spacing;
}

// The order is left, right, top, bottom, as in FOX constructors; pads(1, 1, 5, 5) is a separator
// with 5 pixels above and below it.
std::string pads(int l, int r, int t, int b) { return " pad " + std::to_string(l) + "," + std::to_string(r) + "," +
                                                      std::to_string(t) + "," + std::to_string(b); }
std::string packer(int l, int r, int t, int b, int h, int v)
{
  // Containers also have horizontal and vertical spacing between children, so their rows end with
  // two more numbers than those of labels and buttons.
  return pads(l, r, t, b) + " spacing " + std::to_string(h) + "," + std::to_string(v);
}

// The frame's children as the table of the frame gives them.
std::vector<std::string> frameTable()
{
  // A row carries no depth. The table therefore fixes the widgets' order, options and padding, but
  // does not say which container holds which widget.
  return {
      row("FXVerticalFrame", "", 0, "", LAYOUT_FILL_X | LAYOUT_FILL_Y, packer(0, 0, 0, 0, 0, 0)),
      row("FXHorizontalFrame", "", 0, "", LAYOUT_FILL_X, packer(0, 0, 0, 0, 4, 4)),
      row("FXLabel", "State Filter:", 0, "", ICON_BEFORE_TEXT | LAYOUT_SIDE_LEFT | LAYOUT_CENTER_Y, pads(2, 2, 2, 2)),
      // A combo box passes its padding to its text part.
      row("FXComboBox", "Active|Not Active|Active and Not Active (3 visible, current 2)", 64, "frame",
          COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, pads(2, 2, 2, 2)),
      row("FXHorizontalSeparator", "", 0, "", SEPARATOR_GROOVE | LAYOUT_FILL_X, pads(1, 1, 5, 5)),
      row("FXVerticalFrame", "", 0, "", LAYOUT_FILL_X | LAYOUT_FILL_Y, packer(0, 0, 0, 0, 4, 1)),
      row("FXLabel", "Category Data Filters:\tFilter against the category data associated with the platform", 0, "",
          JUSTIFY_LEFT | LAYOUT_FILL_X, pads(0, 2, 0, 0)),
      row("FXHorizontalFrame", "", 0, "", FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y,
          packer(0, 0, 0, 0, 4, 4)),
      row("FXCheckTreeList", "[x] All Categories +; (15 visible)", 62, "frame",
          TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y, ""),
      row("FXHorizontalSeparator", "", 0, "", SEPARATOR_GROOVE | LAYOUT_FILL_X, pads(1, 1, 0, 0)),
      row("FXLabel",
          "Name Expression Filter:\tRegular expression used to filter platform names.  See Help for examples.", 0, "",
          LAYOUT_FILL_Y | LAYOUT_SIDE_LEFT, pads(0, 2, 0, 0)),
      row("FXHorizontalFrame", "", 0, "", LAYOUT_FILL_X, packer(0, 0, 0, 0, 4, 4)),
      // FOX justifies a text field to the left unless told otherwise.
      row("FXTextField", " (15 columns)", 63, "frame",
          FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y | JUSTIFY_LEFT, pads(2, 2, 2, 2)),
      row("FXButton", "Help", 66, "frame", FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_Y | LAYOUT_SIDE_LEFT,
          pads(2, 2, 2, 2)),
      row("FXCheckButton",
          "Case Sensitive\tRegular expressions are affected by capitalization\tRegular expressions are affected by "
          "capitalization",
          65, "frame", ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X, pads(0, 0, 0, 0)),
  };
}

// The press and release of a click at (x, y) of `window`.
void click(FXWindow* window, FXint x, FXint y)
{
  // The events go straight to the window's handler and not through the event queue, so everything
  // the click causes has happened when this function returns.
  FXEvent press = foxtest::buttonEvent(SEL_LEFTBUTTONPRESS, x, y);
  window->handle(window, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
  FXEvent release = foxtest::buttonEvent(SEL_LEFTBUTTONRELEASE, x, y);
  window->handle(window, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
}

// A point on the item's label (the tree's hit test answers 2 there).
bool labelPoint(FXEX::FXCheckTreeList* tree, FXEX::FXCheckTreeItem* item, FXint& x, FXint& y)
{
  tree->getContentHeight();  // places the items added since the last layout
  // The item's y is relative to the tree's content. Adding the scroll position turns it into a
  // window coordinate, and half the item's height puts the point in the middle of its row.
  y = item->getY() + tree->getYPosition() + item->getHeight(tree) / 2;
  // Where the label starts depends on the item's depth and the boxes before it, so the row is
  // scanned from the left. x ends at the first label pixel, which the expand box test relies on.
  for (x = 0; x < tree->getWidth(); ++x)
  {
    if (tree->hitItem(item, x, y) == 2)
      return true;
  }
  return false;
}

// Writes an item and its following siblings as one character each, x for checked and - for
// unchecked, with children in brackets. A checked root over a category with only its second value
// checked, and a second category with all three checked, gives x(x(-x)x(xxx)).
std::string checkMarks(FXEX::FXCheckTreeItem* item)
{
  std::string out;
  for (; item != nullptr; item = item->getNext())
  {
    out += item->isChecked() ? "x" : "-";
    if (item->getFirst() != nullptr)
      out += "(" + checkMarks(item->getFirst()) + ")";
  }
  return out;
}

// The child (depth first) of that class with that message id.
template <class W>
W* child(FXWindow* w, FXuint id)
{
  // The walk covers the start window, everything below it and its later siblings too. A search
  // from the fixture's frame could therefore go on into a second frame added after it, while a
  // search from that second frame never goes back to the first.
  for (; w != nullptr; w = w->getNext())
  {
    // The class test is what makes the cast valid; the id alone could belong to a widget of
    // another class.
    if (w->isMemberOf(FXMETACLASS(W)) && w->getSelector() == id)
      return static_cast<W*>(w);
    if (W* inner = child<W>(w->getFirst(), id))
      return inner;
  }
  return nullptr;
}

int helpDialogsOf(FXWindow* owner)
{
  // Dialogs are top-level windows, so they are found among the root window's children and told
  // apart by their owner. The owner is only compared and never followed, which lets the help
  // dialog test ask again with the frame's former address.
  int count = 0;
  for (FXWindow* w = foxtest::app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
  {
    if (w->isMemberOf(FXMETACLASS(FUInfoDialog)) && w->getOwner() == owner)
      ++count;
  }
  return count;
}

// Puts a filter frame in a shown window, on a manager of its own, with a recorder as the frame's
// target. Tests drive the frame through its widgets or its methods, then read the recorder, the
// tree's marks and the host's journal.
class FilterFrameTest : public puFoxTest::FoxHostTest
{
protected:
  void SetUp() override
  {
    FoxHostTest::SetUp();
    stage = std::make_unique<foxtest::Stage>(500, 600);
    // The parent window owns the frame and deletes it, so the fixture keeps only a plain pointer,
    // which is no longer valid once the stage is reset.
    frame = new FilterFrame(&manager, stage->window(), &owner, FRAME_CHANGED, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    stage->show();
  }
  void TearDown() override
  {
    // The frame's destructor still calls the host to take back its state callback, so the window
    // has to go before the base class ends the host. Resetting again after a test that already did
    // so does nothing.
    stage.reset();
    FoxHostTest::TearDown();
  }

  // The filter-changed messages the owner received.
  std::size_t changed() const
  {
    // Only messages with the frame as sender, the agreed id and no data are counted. Tests that
    // also check the size of the whole list show that nothing else was sent.
    std::size_t n = 0;
    for (const auto& m : owner.messages)
    {
      if (m.type == SEL_COMMAND && m.id == FRAME_CHANGED && m.sender == frame && m.data == nullptr)
        ++n;
    }
    return n;
  }

  // A scenario with two platform types and a colour category, synchronised: the
  // manager then holds 0 "Colour" ("Grey") and 1 "Platform Type" ("Aircraft",
  // "Surface Ship"); the filter adds "No Value" to each.
  void synchronisedScenario()
  {
    startScenario();
    // This platform gets no colour, so it is one that only "No Value" can stand for in the Colour
    // category.
    platform("A", "Aircraft");
    const unsigned long ship = platform("S", "Surface Ship");
    category(ship, "Colour", "Grey");
    // Clearing first matters for the numbers: a new category manager already has Platform Type as
    // category 0, and only the refill puts Colour before it.
    manager.syncListsToScenario(true);
  }

  // Members are destroyed in reverse order, so the stage, and the frame in it, goes before the
  // recorder and the manager that the frame points to.
  Manager manager;
  foxtest::Recorder owner;
  std::unique_ptr<foxtest::Stage> stage;
  FilterFrame* frame = nullptr;
};

TEST_F(FilterFrameTest, TheWidgetsAreTheTable)
{
  std::vector<std::string> rows;
  // The walk starts at the first child, so the frame has no row of its own. Targets are written as
  // names because their addresses differ from run to run.
  puFoxTest::widgetRows(frame->getFirst(), rows, [](FXWindow*) { return true; },
                        [this](FXObject* t) { return t == frame ? "frame" : (t ? "other" : ""); });
  EXPECT_EQ(frameTable(), rows);
  EXPECT_EQ(FilterFrame::ACTIVE_AND_NOT_ACTIVE, frame->entityStateFilter());
  EXPECT_STREQ("FilterFrame", frame->getClassName());
  // Registered with FOX under its name.
  EXPECT_EQ(FXMETACLASS(FilterFrame), FXMetaClass::getMetaClassFromName("FilterFrame"));
}

TEST_F(FilterFrameTest, TheDialogHoldsTheFrameAndACloseButton)
{
  foxtest::Recorder dialogOwner;
  FilterDialog dialog(manager, foxtest::mainWindow(), "Filter Platforms", &dialogOwner, 77,
                      DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE | DECOR_RESIZE, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  auto target = [&](FXObject* t) { return t == dialog.dialogBox() ? "dialog" : (t ? "other" : ""); };
  // The walk below starts with the dialog's children, so the row of the dialog box itself is put
  // in first.
  std::vector<std::string> rows = {puFoxTest::widgetRow(dialog.dialogBox(), target)};
  // The predicate stops the walk at the filter frame: the frame keeps its row, but its widgets,
  // checked by the test before, are not listed again.
  puFoxTest::widgetRows(dialog.dialogBox()->getFirst(), rows,
                        [](FXWindow* w) { return !w->isMemberOf(FXMETACLASS(FilterFrame)); }, target);
  const std::vector<std::string> expected = {
      row("FXDialogBox", "Filter Platforms", 0, "", DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE | DECOR_RESIZE,
          packer(2, 2, 2, 2, 2, 2)),
      row("FXVerticalFrame", "", 0, "", LAYOUT_FILL_X | LAYOUT_FILL_Y, packer(0, 0, 0, 0, 4, 4)),
      row("FilterFrame", "", 0, "", LAYOUT_FILL_X | LAYOUT_FILL_Y, packer(2, 2, 2, 2, 2, 2)),
      row("FXButton", "Close", FXDialogBox::ID_CANCEL, "dialog", BUTTON_NORMAL | LAYOUT_FILL_X | LAYOUT_BOTTOM,
          pads(2, 2, 2, 2)),
  };
  EXPECT_EQ(expected, rows);
  EXPECT_EQ(dialog.frame(), dialog.dialogBox()->getFirst()->getFirst());

  // The frame tells the dialog's target.
  dialog.setEntityStateFilter(FilterFrame::NOT_ACTIVE);
  dialog.setEntityStateFilter(FilterFrame::ACTIVE_AND_NOT_ACTIVE);
  // Two changes give one message. Choosing "Not Active" only sets up the host callback and waits
  // for a report, while going back to both states tells the target at once.
  ASSERT_EQ(1u, dialogOwner.messages.size());
  EXPECT_EQ(77u, dialogOwner.messages[0].id);
  EXPECT_EQ(dialog.frame(), dialogOwner.messages[0].sender);
}

TEST_F(FilterFrameTest, TypingFollowsTheFieldAndLeavesTheTreeAlone)
{
  synchronisedScenario();
  FXEX::FXCheckTreeList* tree = frame->checkTree();
  const std::string marks = checkMarks(tree->getFirstItem());
  FXEX::FXCheckTreeItem* firstCategory = tree->getFirstItem()->getFirst();
  auto* name = child<FXTextField>(frame, FilterFrame::ID_NAME_EXPRESSION);
  ASSERT_NE(nullptr, name);

  // Drops whatever was recorded while the scenario was set up, so that only the three keys are
  // counted.
  owner.clear();
  for (const char* key : {"a", "b", "c"})
  {
    FXEvent press = foxtest::keyEvent(SEL_KEYPRESS, key[0], 0, key);
    name->handle(name, FXSEL(SEL_KEYPRESS, 0), &press);
  }
  EXPECT_EQ(3u, changed());
  EXPECT_EQ(3u, owner.messages.size());
  EXPECT_EQ("abc", frame->filter()->regex());
  EXPECT_EQ(marks, checkMarks(tree->getFirstItem()));
  // The same item pointer shows that the tree was not rebuilt, which equal marks alone would not
  // prove.
  EXPECT_EQ(firstCategory, tree->getFirstItem()->getFirst());
}

TEST_F(FilterFrameTest, TheControlsShowTheFilterAtTheUpdatePass)
{
  // The test keeps its own reference to the filter it hands over, so it can check below that the
  // frame edits this very object and not a copy.
  auto shared = std::make_shared<CategoryAndNameFilter>(*manager.categoryManager());
  shared->setRegex("^F-1[0-9]");
  shared->setCaseSensitive(true);
  frame->setFilter(shared);
  EXPECT_TRUE(owner.messages.empty());
  auto* name = child<FXTextField>(frame, FilterFrame::ID_NAME_EXPRESSION);
  auto* caseButton = child<FXCheckButton>(frame, FilterFrame::ID_CASE_SENSITIVE);
  // setFilter does not fill the controls itself. They fetch their values when FOX runs its update
  // pass, so events have to be pumped before the text can be read.
  ASSERT_TRUE(foxtest::pumpUntil([&] { return name->getText() == "^F-1[0-9]"; }));
  EXPECT_EQ(TRUE, caseButton->getCheck());

  // The check button edits the shared filter and tells the owner.
  caseButton->setCheck(FALSE);
  // Setting the check from code sends no message to the target, so the command that a user's click
  // would cause is sent by hand.
  frame->handle(caseButton, FXSEL(SEL_COMMAND, FilterFrame::ID_CASE_SENSITIVE), nullptr);
  EXPECT_FALSE(shared->isCaseSensitive());
  EXPECT_EQ(1u, changed());
}

TEST_F(FilterFrameTest, ClickingALabelChecksOrUnchecksWhatIsBelowIt)
{
  synchronisedScenario();
  FXEX::FXCheckTreeList* tree = frame->checkTree();
  FXEX::FXCheckTreeItem* root = tree->getFirstItem();
  // The first group is Colour with "No Value" and "Grey", the second Platform Type with "No
  // Value", "Aircraft" and "Surface Ship".
  ASSERT_EQ("x(x(xx)x(xxx))", checkMarks(root));
  foxtest::pump();
  FXint x = 0;
  FXint y = 0;
  ASSERT_TRUE(labelPoint(tree, root, x, y));
  owner.clear();

  click(tree, x, y);
  // One click on the root changes all eight marks but sends a single message.
  EXPECT_EQ("-(-(--)-(---))", checkMarks(root));
  EXPECT_EQ(1u, changed());
  const unsigned long someone = PIData::findPlatform("A");
  // With every box clear the category filter does not apply at all, so a platform passes instead
  // of being turned away for having no checked value.
  EXPECT_TRUE(frame->doesPlatformMatch(someone));  // no category takes part
  EXPECT_EQ(" ;;False", frame->filter()->saveToString());

  click(tree, x, y);
  EXPECT_EQ("x(x(xx)x(xxx))", checkMarks(root));
  EXPECT_EQ(2u, changed());

  // A category's label: all its values.
  FXEX::FXCheckTreeItem* colour = root->getFirst();
  ASSERT_STREQ("Colour", colour->getText().text());
  ASSERT_TRUE(labelPoint(tree, colour, x, y));
  click(tree, x, y);
  // Only Colour and its two values change; the root keeps its mark although one category below it
  // is now unchecked.
  EXPECT_EQ("x(-(--)x(xxx))", checkMarks(root));

  // A value's label: that value, and the category follows its values.
  FXEX::FXCheckTreeItem* grey = colour->getLast();
  ASSERT_STREQ("Grey", grey->getText().text());
  ASSERT_TRUE(labelPoint(tree, grey, x, y));
  click(tree, x, y);
  // Checking Grey brings its category back, because a category with a checked value is itself
  // checked, while "No Value" stays as the last click left it.
  EXPECT_EQ("x(x(-x)x(xxx))", checkMarks(root));
  EXPECT_EQ(4u, changed());
  // The text compared is exactly 17 characters: 9 for "Colour(1)", 1 for the separator and 7 for
  // "Grey(1)". What follows it is not looked at.
  EXPECT_EQ("Colour(1)~Grey(1)", frame->filter()->saveToString().substr(0, 17));

  // A click on the expand box only opens or closes.
  owner.clear();
  ASSERT_TRUE(labelPoint(tree, colour, x, y));
  // Steps left from the first label pixel until the hit test answers 3, the expand box. The bound
  // at 0 ends the loop if there is none, and the assertion after it then fails.
  while (x > 0 && tree->hitItem(colour, x, y) != 3)
    --x;
  ASSERT_EQ(3, tree->hitItem(colour, x, y));
  click(tree, x, y);
  EXPECT_FALSE(colour->isExpanded());
  EXPECT_EQ(0u, changed());
  EXPECT_EQ("x(x(-x)x(xxx))", checkMarks(root));
}

TEST_F(FilterFrameTest, TheHelpDialogIsMadeOnce)
{
  auto* help = child<FXButton>(frame, FilterFrame::ID_HELP);
  ASSERT_NE(nullptr, help);
  // The dialog is made by the first press and not with the frame, so there is none to count yet.
  EXPECT_EQ(0, helpDialogsOf(frame));
  for (int k = 0; k < 3; ++k)
    foxtest::press(help);
  EXPECT_EQ(1, helpDialogsOf(frame));
  EXPECT_TRUE(owner.messages.empty());
  stage.reset();  // the frame goes with its help dialog
  EXPECT_EQ(0, helpDialogsOf(frame));
}

TEST_F(FilterFrameTest, SwitchingStatesReplacesTheHostCallback)
{
  startScenario();
  const unsigned long seven = platform("Seven");
  const unsigned long other = platform("Other");
  journal().clear();
  frame->setEntityStateFilter(FilterFrame::ACTIVE);
  EXPECT_EQ(0u, changed());  // the owner hears when the host reports
  // Lists the first integer of each journal entry with id 265, in the order of the calls, or -1
  // for an entry without integers. In this test 2 appears when a state is chosen and 3 when a
  // callback is given up.
  auto operations = [this] {
    std::vector<int> out;
    for (const auto& entry : journal().withId(265))
      out.push_back(entry.sent.ints.empty() ? -1 : entry.sent.ints[0]);
    return out;
  };
  EXPECT_EQ((std::vector<int>{2}), operations());

  journal().clear();
  auto* combo = child<FXComboBox>(frame, FilterFrame::ID_ENTITY_STATE);
  combo->setCurrentItem(FilterFrame::NOT_ACTIVE);
  frame->handle(combo, FXSEL(SEL_COMMAND, FilterFrame::ID_ENTITY_STATE), nullptr);
  EXPECT_EQ(FilterFrame::NOT_ACTIVE, frame->entityStateFilter());
  // The order counts: the callback of the old state is removed before the one for the new state is
  // added, so two are never registered together.
  EXPECT_EQ((std::vector<int>{3, 2}), operations());
  // Nothing is known as not active yet: nothing passes "Not Active".
  EXPECT_FALSE(frame->doesPlatformMatch(seven));

  display().fireEntityStatus({{seven, false}});
  // The two state choices sent nothing; this one message comes from the host's report.
  EXPECT_EQ(1u, changed());
  EXPECT_TRUE(frame->doesPlatformMatch(seven));
  EXPECT_FALSE(frame->doesPlatformMatch(other));

  // Choosing the state already shown does nothing.
  journal().clear();
  // The frame compares the choice with its current state first. Removing and adding the callback
  // again would also lose the report about seven, which the next checks show is kept.
  frame->handle(combo, FXSEL(SEL_COMMAND, FilterFrame::ID_ENTITY_STATE), nullptr);
  EXPECT_TRUE(journal().withId(265).empty());
  EXPECT_TRUE(frame->doesPlatformMatch(seven));

  // A scenario being cleared forgets the reports.
  frame->listenToPIAppEvents(appEvent(puFoxTest::EVENT_SCENARIO_CLEARED), nullptr);
  EXPECT_FALSE(frame->doesPlatformMatch(seven));

  display().fireEntityStatus({{seven, false}, {other, false}});
  // The latest report about a platform replaces the earlier one, so other was not active for a
  // moment and now fails the "Not Active" filter.
  display().fireEntityStatus({{other, true}});
  EXPECT_TRUE(frame->doesPlatformMatch(seven));
  EXPECT_FALSE(frame->doesPlatformMatch(other));

  // "Active" starts from nothing known: every platform passes.
  frame->setEntityStateFilter(FilterFrame::ACTIVE);
  // Seven was last reported as not active, so it passes only because the change of state dropped
  // the reports. Unreported platforms pass under "Active" but fail under "Not Active".
  EXPECT_TRUE(frame->doesPlatformMatch(seven));
  display().fireEntityStatus({{seven, false}});
  EXPECT_FALSE(frame->doesPlatformMatch(seven));
  EXPECT_TRUE(frame->doesPlatformMatch(other));
  // A platform that goes takes its report along (its id is never used again).
  unsigned long gone = seven;
  frame->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), &gone);
  // With its report gone, seven counts as unreported again and so passes.
  EXPECT_TRUE(frame->doesPlatformMatch(seven));
  // The event may come without a platform id; the frame has to take the null pointer without
  // reading through it.
  frame->listenToPIAppEvents(appEvent(puFoxTest::EVENT_PLATFORM_REMOVED), nullptr);

  // Back to both: the callback goes, the owner hears at once, a value out of range is ignored.
  journal().clear();
  const std::size_t before = changed();
  frame->setEntityStateFilter(FilterFrame::ACTIVE_AND_NOT_ACTIVE);
  EXPECT_EQ((std::vector<int>{3}), operations());
  EXPECT_EQ(before + 1, changed());
  EXPECT_TRUE(frame->doesPlatformMatch(seven));
  frame->setEntityStateFilter(static_cast<FilterFrame::FilterState>(7));
  EXPECT_EQ(FilterFrame::ACTIVE_AND_NOT_ACTIVE, frame->entityStateFilter());
  // The enumerators match the combo box positions, 2 being "Active and Not Active". The rejected
  // value has moved neither the state nor the box.
  EXPECT_EQ(2, combo->getCurrentItem());
}

TEST_F(FilterFrameTest, DestroyingTheFrameRemovesItsCallbackAndListener)
{
  frame->setEntityStateFilter(FilterFrame::NOT_ACTIVE);
  // Leaves only the calls made by the frame's destruction in the journal.
  journal().clear();
  stage.reset();
  ASSERT_EQ(1u, journal().withId(265).size());
  EXPECT_EQ(3, journal().withId(265)[0].sent.ints[0]);
  // The manager outlives the frame here. Had the destructor left its listener registered, this
  // call would reach a deleted object.
  manager.syncListsToScenario(false);  // no listener left to call
}

TEST_F(FilterFrameTest, AFrameWithoutAManagerStillTellsItsOwner)
{
  auto* bare = new FilterFrame(nullptr, stage->window(), &owner, FRAME_CHANGED);
  stage->show();
  EXPECT_EQ(nullptr, bare->filter());
  // Without a filter no condition is left to fail, so even an id that no platform has passes.
  EXPECT_TRUE(bare->doesPlatformMatch(12345));
  auto* name = child<FXTextField>(bare, FilterFrame::ID_NAME_EXPRESSION);
  FXEvent press = foxtest::keyEvent(SEL_KEYPRESS, 'x', 0, "x");
  name->handle(name, FXSEL(SEL_KEYPRESS, 0), &press);
  foxtest::pump();
  EXPECT_EQ("x", std::string(name->getText().text()));  // the update pass leaves it
  auto* caseButton = child<FXCheckButton>(bare, FilterFrame::ID_CASE_SENSITIVE);
  bare->handle(caseButton, FXSEL(SEL_COMMAND, FilterFrame::ID_CASE_SENSITIVE), nullptr);
  // Both frames report to the same recorder with the same id, so the messages are told apart by
  // sender. The two expected ones come from the key and the check button.
  std::size_t fromBare = 0;
  for (const auto& m : owner.messages)
    fromBare += m.sender == bare ? 1 : 0;
  EXPECT_EQ(2u, fromBare);
  // A tree click without a filter changes nothing.
  EXPECT_EQ(1, bare->handle(bare->checkTree(), FXSEL(SEL_COMMAND, FilterFrame::ID_CHECK_TREE),
                            bare->checkTree()->getFirstItem()));
}

TEST_F(FilterFrameTest, ManagerSynchronisesWithTheScenario)
{
  struct Counter : Manager::Listener
  {
    int told = 0;
    void syncedToScenario() override { ++told; }
  } counter;
  manager.addListener(&counter);
  // Registering the same listener again is not ignored: it is told once for each registration,
  // hence 2 after one synchronisation and 6 after three.
  manager.addListener(&counter);
  CategoryManager& categories = *manager.categoryManager();
  categories.addAndGetCategoryNameAndValue("Old", "Value", nullptr, nullptr);

  // No scenario: nothing cleared, nothing added, the listeners told all the same.
  manager.syncListsToScenario(true);
  EXPECT_EQ(2, counter.told);
  int oldInt = -1;
  EXPECT_TRUE(categories.getCategoryName("Old", &oldInt));
  // Number 0 belongs to Platform Type, which the manager has from the start.
  EXPECT_EQ(1, oldInt);

  startScenario();
  const unsigned long ship = platform("S", "Surface Ship");
  category(ship, "Colour", "Grey");
  category(ship, "Colour", "Blue");
  manager.syncListsToScenario(false);
  int colour = -1;
  int blue = -1;
  EXPECT_TRUE(categories.getCategoryNameAndValue("Colour", "Blue", &colour, &blue));
  // Without clearing, existing numbers stay: Platform Type 0, Old 1, and the new Colour gets 2.
  EXPECT_EQ(2, colour);
  EXPECT_EQ(0, blue);  // values in ascending text order
  EXPECT_TRUE(categories.getCategoryName("Old", &oldInt));

  // Clearing first renumbers: only the scenario's names remain.
  manager.syncListsToScenario(true);
  EXPECT_FALSE(categories.getCategoryName("Old", &oldInt));
  EXPECT_TRUE(categories.getCategoryNameAndValue("Colour", "Blue", &colour, &blue));
  EXPECT_EQ(0, colour);
  // An unknown value number gives an empty string. "Surface Ship" has number 0, so 1 is the first
  // unused one.
  EXPECT_EQ("", categories.getCategoryValueString("Platform Type", 1));  // only "Surface Ship" is left
  EXPECT_EQ(6, counter.told);

  // One removal takes away both registrations, as the count stays at 6 after the next
  // synchronisation.
  manager.removeListener(&counter);
  manager.syncListsToScenario(false);
  EXPECT_EQ(6, counter.told);
}

TEST_F(FilterFrameTest, ThePollingSynchronisationTellsTheListenersOnlyAfterAChange)
{
  struct Counter : Manager::Listener
  {
    int told = 0;
    void syncedToScenario() override { ++told; }
  } counter;
  manager.addListener(&counter);
  startScenario();
  const unsigned long ship = platform("S", "Surface Ship");
  manager.syncListsToScenarioWhenChanged(true);  // the first one always asks
  EXPECT_EQ(1, counter.told);
  // Nothing has changed since the call before, so the manager skips the work and the listener
  // hears nothing.
  manager.syncListsToScenarioWhenChanged(true);
  EXPECT_EQ(1, counter.told);

  struct Case
  {
    const char* what;
    std::function<void()> change;
  };
  // The order matters, as the cases share one manager. Each starts from the settled state the
  // previous one left, and the last leaves a made-up category that the checks after the loop
  // expect to be cleared away.
  const std::vector<Case> cases = {
      {"category data added", [&] { category(ship, "Colour", "Grey"); }},
      {"scenario loaded", [&] { manager.scenarioEvent(puFoxTest::EVENT_SCENARIO_CHANGED); }},
      {"scenario cleared", [&] { manager.scenarioEvent(puFoxTest::EVENT_SCENARIO_CLEARED); }},
      {"entity removed", [&] { manager.scenarioEvent(puFoxTest::EVENT_PLATFORM_REMOVED); }},
      {"manager changed by hand",
       [&] { manager.categoryManager()->addAndGetCategoryNameAndValue("Hand", "Made", nullptr, nullptr); }},
  };
  for (const Case& c : cases)
  {
    const int before = counter.told;
    c.change();
    manager.syncListsToScenarioWhenChanged(true);
    EXPECT_EQ(before + 1, counter.told) << c.what;
    // The second call shows that a change is used up by one synchronisation and does not keep
    // triggering others.
    manager.syncListsToScenarioWhenChanged(true);
    EXPECT_EQ(before + 1, counter.told) << c.what;
  }
  const int before = counter.told;
  manager.scenarioEvent(puFoxTest::EVENT_PLATFORM_ADDED);  // adds no category data by itself
  manager.syncListsToScenarioWhenChanged(true);
  EXPECT_EQ(before, counter.told);
  int colour = -1;
  int grey = -1;
  // The scenario events above were only announced to the manager while the host's data stayed, so
  // Grey is still found after the refills.
  EXPECT_TRUE(manager.categoryManager()->getCategoryNameAndValue("Colour", "Grey", &colour, &grey));
  EXPECT_FALSE(manager.categoryManager()->getCategoryName("Hand", &colour));
  // The counter is local and is destroyed before the fixture's manager, so it must not stay
  // registered.
  manager.removeListener(&counter);
}

TEST_F(FilterFrameTest, TheFrameFollowsTheManagersSynchronisation)
{
  synchronisedScenario();
  // The new category comes in checked, with its values.
  std::string expected = "[x] All Categories +;";
  // The frame is a listener of the manager, so the tree was filled by the synchronisation itself;
  // the test never asks for an update.
  EXPECT_EQ(expected + " (15 visible)", puFoxTest::windowText(frame->checkTree()));
  FXEX::FXCheckTreeItem* root = frame->checkTree()->getFirstItem();
  ASSERT_NE(nullptr, root->getFirst());
  EXPECT_STREQ("Colour", root->getFirst()->getText().text());
  EXPECT_STREQ("Platform Type", root->getLast()->getText().text());
  EXPECT_STREQ("No Value", root->getFirst()->getFirst()->getText().text());
  EXPECT_STREQ("Grey", root->getFirst()->getLast()->getText().text());
}
}

TEST_F(FilterFrameTest, TheTreeLetsTheValuesOfGonePlatformsGoOnceTheyAreMany)
{
  startScenario();
  const unsigned long staying = platform("S");
  category(staying, "Entity ID", "S");
  const unsigned long gone = platform("G");
  // Gives one platform as many different values as the manager's bound, so that removing it leaves
  // just enough unused values to have them dropped.
  for (std::size_t k = 0; k < Manager::STALE_VALUES_BOUND; ++k)
  {
    PIData::PICategoryDataPoint point;
    point.time = static_cast<double>(k);
    point.category = "Entity ID";
    // Starting at 10000 keeps the numbers equally wide, so text order is also number order, and
    // "G10003" is the value added at k = 3.
    point.value = "G" + std::to_string(10000 + k);
    ASSERT_EQ(0, PIData::addCategoryData(gone, &point));
  }
  manager.syncListsToScenario(false);
  // A person unchecks one of the values that will go.
  frame->filter()->checkValue("Entity ID", "G10003", false);
  // Changing the filter directly does not touch the tree, so the new mark has to be brought over
  // before the rows are read.
  frame->filter()->updateTree(frame->checkTree());
  // Finds the category by name, since the tree shows other categories beside it, and lists its
  // values with their marks in display order.
  const auto rows = [this] {
    std::vector<std::string> texts;
    for (FXEX::FXCheckTreeItem* c = frame->checkTree()->getFirstItem()->getFirst(); c != nullptr; c = c->getNext())
    {
      if (c->getText() != "Entity ID")
        continue;
      for (FXEX::FXCheckTreeItem* v = c->getFirst(); v != nullptr; v = v->getNext())
        texts.push_back(std::string(v->isChecked() ? "[x] " : "[ ] ") + v->getText().text());
    }
    return texts;
  };
  EXPECT_EQ(Manager::STALE_VALUES_BOUND + 2, rows().size());  // "No Value" and S too
  PIData::removePlatformBeamOrGate(gone, true);
  // Clearing is not asked for, and a few unused names would stay, as "Old" does in the manager's
  // test. Here the bound is reached, so the unused values go.
  manager.syncListsToScenario(false);
  // G10003 stays although no platform has it any more, because someone unchecked it and dropping
  // it would lose that choice. The other removed platform's values were still checked and are
  // gone.
  EXPECT_EQ((std::vector<std::string>{"[x] No Value", "[ ] G10003", "[x] S"}), rows());
  EXPECT_TRUE(frame->filter()->doesPlatformMatch(staying));
}
