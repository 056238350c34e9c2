/*
 * Checks FUListBox and FUToggleButton by handing them hand-made mouse events and reading what a
 * Recorder target received. For the list box the tests follow the current item from the press that
 * opens the drop-down to the one that closes it. For the toggle button the real pointer is moved
 * as well, because whether a release counts as a click depends on where the pointer is, not on the
 * coordinates in the event.
 */
#include <algorithm>

#include "foxwidgets/FUListBox.h"
#include "foxwidgets/FUToggleButton.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::app;
using foxtest::buttonEvent;
using foxtest::pump;
using foxtest::Recorder;
using foxtest::Stage;

// The two FOX ids are pinned together with the box's own id, which follows directly after them. A
// change in FOX's numbering then stops the build here.
static_assert(FX::FXListBox::ID_LIST == 54, "FXListBox::ID_LIST");
static_assert(FX::FXListBox::ID_FIELD == 55, "FXListBox::ID_FIELD");
static_assert(FUListBox::ID_MENUBUTTON == 56, "FUListBox::ID_MENUBUTTON");

constexpr FX::FXuint BOX_ID = 700;

// The parts of a list box, in the order FXListBox makes them.
FX::FXButton* fieldOf(FUListBox* box) { return static_cast<FX::FXButton*>(box->getFirst()); }
FX::FXMenuButton* menuButtonOf(FUListBox* box)
{
  return static_cast<FX::FXMenuButton*>(box->getFirst()->getNext());
}

// The press goes through the field's own handler, as one from the X server would, and pump lets
// the drop-down appear or close before the caller looks.
void pressField(FUListBox* box)
{
  FX::FXEvent event = buttonEvent(FX::SEL_LEFTBUTTONPRESS, 2, 2);
  fieldOf(box)->handle(fieldOf(box), FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &event);
  pump();
}

std::vector<Recorder::Message> ofType(const Recorder& r, FX::FXuint type)
{
  // The result is a copy, so it stays valid after the Recorder is cleared.
  std::vector<Recorder::Message> out;
  std::copy_if(r.messages.begin(), r.messages.end(), std::back_inserter(out),
               [type](const Recorder::Message& m) { return m.type == type; });
  return out;
}

TEST(ListBox, ClosingTheDropDownWithTheFieldPutsTheOriginalChoiceBack)
{
  Stage stage;
  Recorder target;
  auto* box = new FUListBox(stage.window(), &target, BOX_ID, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
  EXPECT_STREQ(box->getClassName(), "FUListBox");
  box->appendItem("alpha");
  box->appendItem("beta");
  box->appendItem("gamma");
  box->setCurrentItem(1);
  stage.show();

  // With the drop-down closed, this press makes the box note item 1 as the choice to return to.
  pressField(box);  // opens the drop-down
  FX::FXPopup* pane = menuButtonOf(box)->getMenu();
  ASSERT_TRUE(pane->shown());
  // Messages from opening are dropped, so the count below covers just the closing press.
  target.clear();
  // Set from code, this change sends the target nothing, so the single SEL_CHANGED found later
  // comes from the restore.
  box->setCurrentItem(2);  // the user moves through the list
  pressField(box);  // the press that closes it
  EXPECT_EQ(box->getCurrentItem(), 1);
  const auto changed = ofType(target, FX::SEL_CHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].id, BOX_ID);
  // The message carries the restored index as the pointer's value: 1, not the 2 that was current
  // just before the press.
  EXPECT_EQ(reinterpret_cast<FX::FXival>(changed[0].data), 1);
  EXPECT_EQ(changed[0].sender, box);
  // Takes the drop-down down by message, so it is not left posted when the stage goes away.
  menuButtonOf(box)->handle(box, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
  pump();
}

TEST(ListBox, TheMenuButtonAlsoTracksAndAnEmptyBoxSendsNothing)
{
  Stage stage;
  Recorder target;
  // Both boxes report to one target; their ids, 700 and 701, tell the senders apart.
  auto* empty = new FUListBox(stage.window(), &target, BOX_ID);
  auto* box = new FUListBox(stage.window(), &target, BOX_ID + 1);
  box->appendItem("one");
  box->appendItem("two");
  stage.show();

  // Two presses open and close the empty box. There is no choice to put back, so the current item
  // stays -1 and no message goes out.
  pressField(empty);
  pressField(empty);
  EXPECT_TRUE(target.messages.empty());
  EXPECT_EQ(empty->getCurrentItem(), -1);

  // The menu button offers its press to the box first, which tracks and declines.
  FX::FXMenuButton* button = menuButtonOf(box);
  EXPECT_EQ(button->getTarget(), box);
  EXPECT_EQ(button->getSelector(), static_cast<FX::FXSelector>(FUListBox::ID_MENUBUTTON));
  FX::FXEvent press = buttonEvent(FX::SEL_LEFTBUTTONPRESS, 2, 2);
  // Item 1 must be current before the next press, since that is the one the box notes.
  box->setCurrentItem(1);
  // Drop-down closed: the press only notes the current item (and declines it).
  EXPECT_EQ(box->handle(button, FXSEL(FX::SEL_LEFTBUTTONPRESS, FUListBox::ID_MENUBUTTON), &press), 0);
  EXPECT_TRUE(target.messages.empty());
  // Posting by message opens the drop-down without another press, so the noted item is still 1.
  button->handle(box, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_POST), nullptr);
  pump();
  ASSERT_TRUE(button->getMenu()->shown());
  // Moves away from the noted item; otherwise the restore could not be told from doing nothing.
  box->setCurrentItem(0);
  // Drop-down open: the press puts item 1 back and says so, and still declines.
  EXPECT_EQ(box->handle(button, FXSEL(FX::SEL_LEFTBUTTONPRESS, FUListBox::ID_MENUBUTTON), &press), 0);
  EXPECT_EQ(box->getCurrentItem(), 1);
  const auto changed = ofType(target, FX::SEL_CHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].id, BOX_ID + 1);
  EXPECT_EQ(reinterpret_cast<FX::FXival>(changed[0].data), 1);
  button->handle(box, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UNPOST), nullptr);
  pump();
}

TEST(ListBox, RightClicksOnTheListAndFieldGoToTheTarget)
{
  Stage stage;
  Recorder target;
  auto* box = new FUListBox(stage.window(), &target, BOX_ID);
  auto* orphan = new FUListBox(stage.window(), nullptr, 0);
  box->appendItem("x");
  stage.show();
  FX::FXEvent event = buttonEvent(FX::SEL_RIGHTBUTTONPRESS, 1, 1, FX::RIGHTBUTTON);

  // Without a target there is nobody to ask, so the box answers 0.
  EXPECT_EQ(orphan->handle(nullptr, FXSEL(FX::SEL_RIGHTBUTTONPRESS, FX::FXListBox::ID_LIST), &event), 0);
  EXPECT_EQ(box->handle(nullptr, FXSEL(FX::SEL_RIGHTBUTTONPRESS, FX::FXListBox::ID_LIST), &event), 0)
      << "the target did not handle it";
  // From here the target claims both right button messages, and its answer of 1 comes back as the
  // box's own.
  target.handles = {FX::SEL_RIGHTBUTTONPRESS, FX::SEL_RIGHTBUTTONRELEASE};
  EXPECT_EQ(box->handle(nullptr, FXSEL(FX::SEL_RIGHTBUTTONPRESS, FX::FXListBox::ID_FIELD), &event), 1);
  EXPECT_EQ(box->handle(nullptr, FXSEL(FX::SEL_RIGHTBUTTONRELEASE, FX::FXListBox::ID_FIELD), &event), 1);
  // Three messages: the refused press on the list, then the press and the release on the field.
  // The orphan box adds none.
  ASSERT_EQ(target.messages.size(), 3u);
  EXPECT_EQ(target.messages[1].type, static_cast<FX::FXuint>(FX::SEL_RIGHTBUTTONPRESS));
  EXPECT_EQ(target.messages[2].type, static_cast<FX::FXuint>(FX::SEL_RIGHTBUTTONRELEASE));
  EXPECT_EQ(target.messages[2].id, BOX_ID);
  // The target gets the very event that came in, so it can use the click's position.
  EXPECT_EQ(target.messages[2].data, &event);
}

TEST(ListBox, IsAsWideAsItsWidestItemAndKnowsItsFocus)
{
  Stage stage;
  auto* box = new FUListBox(stage.window(), nullptr, 0, FX::FRAME_SUNKEN | FX::FRAME_THICK, 0, 0, 0, 0, 2, 2, 2, 2);
  box->appendItem("i");
  box->appendItem("a considerably wider item than the first");
  // The short item is the current one, so the width must come from the widest item and not from
  // the one shown.
  box->setCurrentItem(0);
  stage.show();
  FX::FXButton* field = fieldOf(box);
  // The widest text, the field's padding on both sides, the border twice and the menu button make
  // up the needed width. FOX's own default still wins if it is larger.
  const FX::FXint want = box->getFont()->getTextWidth("a considerably wider item than the first") +
                         field->getPadLeft() + field->getPadRight() + 2 * box->getBorderWidth() +
                         menuButtonOf(box)->getDefaultWidth();
  EXPECT_EQ(box->getDefaultWidth(), std::max(want, box->FX::FXListBox::getDefaultWidth()));
  EXPECT_GE(box->getDefaultWidth(), want);

  EXPECT_FALSE(box->hasFocus());
  // Other programs on the same display may take the input focus meanwhile: ask again
  // until it is ours.
  EXPECT_TRUE(foxtest::pumpUntil([&] {
    if (!box->hasFocus())
    {
      stage.window()->setFocus();
      field->setFocus();
    }
    return box->hasFocus();
  }));
  // The qualified call asks the field itself, showing that the box reports focus while its child
  // holds it.
  EXPECT_TRUE(field->FX::FXWindow::hasFocus());
  field->killFocus();
}

TEST(ToggleButton, FixedDefaultSizeOrTheLabels)
{
  Stage stage;
  // The size arguments are 80 and 0: a given width becomes the default width, while a height of 0
  // falls back to the label's.
  auto* sized = new FUToggleButton(stage.window(), "A rather long caption", nullptr, nullptr, 0,
                                   FX::BUTTON_NORMAL, 0, 0, 80, 0);
  auto* natural = new FUToggleButton(stage.window(), "Draw");
  EXPECT_STREQ(sized->getClassName(), "FUToggleButton");
  EXPECT_EQ(sized->getDefaultWidth(), 80);
  EXPECT_EQ(sized->getDefaultHeight(), sized->FX::FXLabel::getDefaultHeight());
  EXPECT_EQ(natural->getDefaultWidth(), natural->FX::FXLabel::getDefaultWidth());
}

// Provides a button at a fixed place and size, 80 by 30, so that (10, 10) is inside it and (300,
// 300) is well outside.
class ToggleClick : public ::testing::Test
{
protected:
  void SetUp() override
  {
    button_ = new FUToggleButton(stage_.window(), "Draw", nullptr, &target_, 9, FX::BUTTON_NORMAL | FX::LAYOUT_FIX_X |
                                 FX::LAYOUT_FIX_Y, 20, 20, 80, 30);
    stage_.show();
  }
  // Puts the real pointer over (or away from) the button, as the user would.
  void pointerOnButton(bool on)
  {
    FX::FXint x = 0, y = 0;
    // setCursorPosition on the root window needs root coordinates, so the point is first
    // translated from the button's own.
    app()->getRootWindow()->translateCoordinatesFrom(x, y, button_, on ? 10 : 300, on ? 10 : 300);
    app()->getRootWindow()->setCursorPosition(x, y);
    // The button learns of the move through X events that arrive later. The outcome of the wait is
    // not checked here, so tests assert underCursor themselves.
    foxtest::pumpUntil([&] { return button_->underCursor() == on; });
  }
  // The events name (10, 10) wherever the pointer is; pointerOnButton decides whether the release
  // counts.
  void click()
  {
    FX::FXEvent press = buttonEvent(FX::SEL_LEFTBUTTONPRESS, 10, 10);
    button_->handle(button_, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
    FX::FXEvent release = buttonEvent(FX::SEL_LEFTBUTTONRELEASE, 10, 10);
    button_->handle(button_, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
    pump();
  }
  std::vector<Recorder::Message> commands() { return ofType(target_, FX::SEL_COMMAND); }

  Stage stage_;
  Recorder target_;
  FUToggleButton* button_ = nullptr;
};

TEST_F(ToggleClick, AnEngagedButtonStaysEngagedAndStillSendsItsCommand)
{
  pointerOnButton(true);
  ASSERT_TRUE(button_->underCursor());
  // A click does not flip the state: an engaged button stays engaged and a raised one stays up,
  // and both send the command. Changing the state is left to the caller.
  button_->setState(FX::STATE_ENGAGED);
  click();
  EXPECT_EQ(button_->getState(), static_cast<FX::FXuint>(FX::STATE_ENGAGED));
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0].id, 9u);
  EXPECT_EQ(reinterpret_cast<FX::FXival>(commands()[0].data), 1);

  target_.clear();
  button_->setState(FX::STATE_UP);
  click();
  EXPECT_EQ(button_->getState(), static_cast<FX::FXuint>(FX::STATE_UP));
  EXPECT_EQ(commands().size(), 1u);
}

TEST_F(ToggleClick, ReleasedOffTheButtonSendsNothing)
{
  pointerOnButton(false);
  ASSERT_FALSE(button_->underCursor());
  click();
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(button_->getState(), static_cast<FX::FXuint>(FX::STATE_UP));
}

TEST_F(ToggleClick, ATargetThatTakesTheReleaseGetsNoCommandAndADisabledButtonIgnoresIt)
{
  pointerOnButton(true);
  // The target is offered the release first. When it answers 1 the button does nothing more, so no
  // command follows.
  target_.handles = {FX::SEL_LEFTBUTTONRELEASE};
  click();
  EXPECT_TRUE(commands().empty());
  EXPECT_FALSE(ofType(target_, FX::SEL_LEFTBUTTONRELEASE).empty());

  // The target took the release: the button is left pressed, as FOX leaves it.
  target_.clear();
  target_.handles.clear();
  button_->disable();
  // Cleared once more after disabling, so that the empty check below concerns the release alone.
  target_.clear();
  FX::FXEvent release = buttonEvent(FX::SEL_LEFTBUTTONRELEASE, 10, 10);
  EXPECT_EQ(button_->handle(button_, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release), 0) << "disabled";
  EXPECT_TRUE(target_.messages.empty());
  button_->enable();
  // The press from the earlier click is still pending, so a release on its own now completes it
  // and sends the command. The one after it finds no press and is declined.
  EXPECT_EQ(button_->handle(button_, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release), 1);
  EXPECT_EQ(commands().size(), 1u);
  EXPECT_EQ(button_->handle(button_, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release), 0) << "no longer pressed";
}
}
