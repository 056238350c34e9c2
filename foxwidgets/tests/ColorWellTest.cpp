/*
 * Drives a colour well and its dialog through real FOX windows and checks the colours and messages
 * that come out. A test queues its answers in a Responder and then sends the well a double click;
 * the dialog runs modally inside that call, so the queued lambda has finished, and its captured
 * locals can be checked, once doubleClick returns. A Recorder acts as the target and keeps the
 * messages in order of arrival. The disabled-well test reads pixels back from the X server
 * instead, and the last test calls the dialog directly without opening it.
 */
#include "foxwidgets/FUColorSelector.h"
#include "foxwidgets/FUColorWell.h"
#include "foxwidgets/tests/FoxTestHarness.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
using foxtest::app;
using foxtest::Recorder;
using foxtest::Responder;
using foxtest::Stage;

// FOX numbers message IDs onward from the base class's last one, so a change in a base class would
// shift them; pinned here, that becomes a build error.
static_assert(FUColorDialog::ID_COLORSELECTOR == 62, "FUColorDialog::ID_COLORSELECTOR");
static_assert(FX::FXColorWell::ID_COLORDIALOG == 54, "FXColorWell::ID_COLORDIALOG");

// Both halves go straight to the well's handler and not through the X event queue. Only the
// release carries a click count of 2. Answers must be queued before the call, because it does not
// return until a dialog it opened is closed.
void doubleClick(FX::FXWindow* well)
{
  FX::FXEvent press = foxtest::buttonEvent(FX::SEL_LEFTBUTTONPRESS, 3, 3);
  well->handle(well, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
  FX::FXEvent release = foxtest::buttonEvent(FX::SEL_LEFTBUTTONRELEASE, 3, 3);
  release.click_count = 2;
  well->handle(well, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
}

// Moves the red slider of the dialog's selector to 200, as a drag would end.
void moveRedSlider(FX::FXWindow* modal)
{
  auto* selector = static_cast<FUColorSelector*>(foxtest::findChild(modal, FXMETACLASS(FUColorSelector)));
  // ASSERT returns from this helper only; the calling lambda carries on with its next statement.
  ASSERT_NE(selector, nullptr);
  auto* red = static_cast<FX::FXSlider*>(foxtest::findChild(selector, FXMETACLASS(FX::FXSlider)));
  ASSERT_NE(red, nullptr);
  // findChild gives the first slider it meets, so a changed layout fails here instead of moving
  // another channel.
  ASSERT_EQ(red->getSelector(), static_cast<FX::FXSelector>(FUColorSelector::ID_RGB_RED_SLIDER));
  red->setValue(200);
  // setValue is called without asking for a notification, so the messages of a drag are sent by
  // hand: CHANGED while it moves, COMMAND at its end. The data pointer holds the number 200
  // itself, not an address.
  red->getTarget()->handle(red, FXSEL(FX::SEL_CHANGED, red->getSelector()), reinterpret_cast<void*>(200));
  red->getTarget()->handle(red, FXSEL(FX::SEL_COMMAND, red->getSelector()), reinterpret_cast<void*>(200));
}

// The buttons belong to the selector inside the dialog, so the search goes through it. The modal
// window must contain one.
FX::FXButton* selectorButton(FX::FXWindow* modal, bool accept)
{
  auto* selector = static_cast<FUColorSelector*>(foxtest::findChild(modal, FXMETACLASS(FUColorSelector)));
  return accept ? selector->acceptButton() : selector->cancelButton();
}

// The outer loop runs over the messages, so the order of arrival is kept; the tests count back
// from the end and rely on it. A type listed twice would copy its messages twice.
std::vector<Recorder::Message> ofTypes(const Recorder& r, std::initializer_list<FX::FXuint> types)
{
  std::vector<Recorder::Message> out;
  for (const auto& m : r.messages)
    for (FX::FXuint t : types)
      if (m.type == t)
        out.push_back(m);
  return out;
}

// Cancel has to undo a live change and tell the target: the last two messages are CHANGED and then
// COMMAND, both with the starting colour.
TEST(ColorWell, CancellingTheDialogRestoresTheColourAndSaysSo)
{
  Stage stage;
  Recorder target;
  const FX::FXColor start = FXRGBA(10, 20, 30, 255);
  auto* well = new FUColorWell(stage.window(), start, &target, 5);
  stage.show();
  Responder responder;
  FX::FXColor seenDuring = 0;
  responder.then([&](FX::FXWindow* modal) {
    EXPECT_STREQ(modal->getClassName(), "FUColorDialog");
    EXPECT_STREQ(static_cast<FX::FXTopWindow*>(modal)->getTitle().text(), "Color Dialog");
    moveRedSlider(modal);
    // Read while the dialog is still open, since Cancel puts the old colour back.
    seenDuring = well->getRGBA();
    foxtest::press(selectorButton(modal, false));
  });
  doubleClick(well);
  // Nothing pending means that the dialog opened and its answer ran; otherwise seenDuring would
  // still hold its initial 0.
  EXPECT_EQ(responder.pending(), 0u);
  EXPECT_EQ(FXREDVAL(seenDuring), 200) << "the well follows the selector live";
  EXPECT_EQ(well->getRGBA(), start);
  const auto changes = ofTypes(target, {FX::SEL_CHANGED, FX::SEL_COMMAND});
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes[changes.size() - 2].type, static_cast<FX::FXuint>(FX::SEL_CHANGED));
  EXPECT_EQ(changes.back().type, static_cast<FX::FXuint>(FX::SEL_COMMAND));
  // The colour travels in the data pointer itself, so it is cast back to an integer and never
  // dereferenced.
  EXPECT_EQ(reinterpret_cast<FX::FXuval>(changes[changes.size() - 2].data), start);
  EXPECT_EQ(reinterpret_cast<FX::FXuval>(changes.back().data), start);
  EXPECT_NE(reinterpret_cast<FX::FXuval>(changes[changes.size() - 3].data), start) << "the live change before";
}

// Only red moves, from 10 to 200; green 20, blue 30 and alpha 255 must come through unchanged.
TEST(ColorWell, AcceptingKeepsTheNewColour)
{
  Stage stage;
  Recorder target;
  auto* well = new FUColorWell(stage.window(), FXRGBA(10, 20, 30, 255), &target, 5);
  stage.show();
  Responder responder;
  responder.then([&](FX::FXWindow* modal) {
    moveRedSlider(modal);
    foxtest::press(selectorButton(modal, true));
  });
  doubleClick(well);
  EXPECT_EQ(well->getRGBA(), FXRGBA(200, 20, 30, 255));
}

// Whether any alpha slider under `window` is shown.
bool alphaSliderShown(FX::FXWindow* window)
{
  // Walks the tree depth first and stops at the first hit. shown() tells of the slider's own flag
  // only, so one inside a hidden parent still counts.
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    if (child->isMemberOf(FXMETACLASS(FX::FXSlider)) &&
        child->getSelector() == static_cast<FX::FXSelector>(FUColorSelector::ID_ALPHA_SLIDER) && child->shown())
      return true;
    if (alphaSliderShown(child))
      return true;
  }
  return false;
}

TEST(ColorWell, AnOpaqueOnlyWellOpensItsDialogWithoutAlpha)
{
  Stage stage;
  // Neither well has a target, so nothing can take the double click before the dialog opens.
  auto* opaque = new FUColorWell(stage.window(), FXRGBA(10, 20, 30, 255), nullptr, 0, FX::COLORWELL_OPAQUEONLY);
  auto* translucent = new FUColorWell(stage.window(), FXRGBA(10, 20, 30, 128), nullptr, 0);
  stage.show();
  for (FUColorWell* well : {opaque, translucent})
  {
    SCOPED_TRACE(well->isOpaqueOnly() ? "opaque only" : "with alpha");
    Responder responder;
    // Both flags start at the opposite of what is expected, so the checks fail if the answer never
    // runs. For the opaque well opaqueOnly starts false and alphaShown true.
    bool opaqueOnly = !well->isOpaqueOnly();
    bool alphaShown = well->isOpaqueOnly();
    responder.then([&](FX::FXWindow* modal) {
      opaqueOnly = static_cast<FUColorDialog*>(modal)->isOpaqueOnly();
      // The slider is shown or hidden by the dialog's GUI update, which may not have run
      // yet when the answer comes: run it first.
      modal->forceRefresh();
      alphaShown = alphaSliderShown(modal);
      foxtest::press(selectorButton(modal, false));
    });
    doubleClick(well);
    EXPECT_EQ(responder.pending(), 0u);
    EXPECT_EQ(opaqueOnly, well->isOpaqueOnly());
    EXPECT_EQ(alphaShown, !well->isOpaqueOnly());
  }
}

// Two separate reasons for no dialog: the source-only style, and a target that reports the double
// click as handled.
TEST(ColorWell, SourceOnlyWellsAndTargetsThatTakeTheDoubleClickOpenNothing)
{
  Stage stage;
  Recorder target;
  auto* sourceOnly = new FUColorWell(stage.window(), FXRGBA(1, 2, 3, 255), nullptr, 0, FX::COLORWELL_SOURCEONLY);
  auto* taken = new FUColorWell(stage.window(), FXRGBA(1, 2, 3, 255), &target, 6);
  target.handles = {FX::SEL_DOUBLECLICKED};
  stage.show();
  Responder responder;  // no answers: a dialog would be an unexpected modal window
  doubleClick(sourceOnly);
  doubleClick(taken);
  // Gives a dialog that opens late the chance to appear before the counts are read.
  foxtest::pump();
  EXPECT_EQ(responder.unexpected(), 0);
  EXPECT_TRUE(responder.seen().empty());
}

// The window's pixel at (x, y), read from the X server.
FX::FXColor windowPixel(FX::FXWindow* window, int x, int y)
{
  auto* display = static_cast<Display*>(app()->getDisplay());
  // The window must be mapped and the point on the screen, or the server refuses the request and
  // there is no image.
  XImage* image = XGetImage(display, static_cast<Window>(window->id()), x, y, 1, 1, AllPlanes, ZPixmap);
  // The value returned here equals none of the colours compared below, so a failed read counts as
  // a mismatch.
  if (image == nullptr)
    return 0x12345678;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Reads red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so the display must use
  // that pixel layout. Pixel 0x008000 gives FXRGB(0, 128, 0).
  return FXRGB((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}

TEST(ColorWell, ADisabledWellShowsWhiteAndBlackAndIgnoresReleases)
{
  // A window of its own in the screen's far corner, raised: other test programs share
  // the X server, and an obscured window has no pixels to read back.
  auto* window = new FX::FXDialogBox(foxtest::mainWindow(), "Well", FX::DECOR_NONE, 0, 0, 80, 40, 0, 0, 0, 0, 0, 0);
  Recorder target;
  auto* well = new FUColorWell(window, FXRGBA(0, 128, 0, 255), &target, 7,
                               FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 60, 30);
  window->create();
  // The offsets leave room for the 80 by 40 window: on a 1280 by 1024 screen it starts at (1180,
  // 964).
  const FX::FXint x = app()->getRootWindow()->getWidth() - 100;
  const FX::FXint y = app()->getRootWindow()->getHeight() - 60;
  window->position(x, y, 80, 40);
  window->show();
  window->raise();
  well->disable();
  // The well is 60 wide, so x 15 is the middle of its left half and x 45 the middle of its right.
  auto halves = [&] { return std::make_pair(windowPixel(well, 15, 15), windowPixel(well, 45, 15)); };
  // Raise and repaint are repeated on each poll, because another window may have covered this one
  // since the last try. White and black may come in either order.
  const auto whiteAndBlack = [&] {
    window->raise();
    well->update();
    foxtest::pump();
    const auto h = halves();
    return (h.first == FXRGB(255, 255, 255) && h.second == FXRGB(0, 0, 0)) ||
           (h.first == FXRGB(0, 0, 0) && h.second == FXRGB(255, 255, 255));
  };
  EXPECT_TRUE(foxtest::pumpUntil(whiteAndBlack, 30000))
      << std::hex << halves().first << " " << halves().second;
  // Drops what arrived during the set-up, so that only messages caused by the release below are
  // counted.
  target.clear();
  FX::FXEvent release = foxtest::buttonEvent(FX::SEL_LEFTBUTTONRELEASE, 3, 3);
  // A return of 1 means that the well took the event; the target must still hear nothing of it.
  EXPECT_EQ(well->handle(well, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release), 1);
  EXPECT_TRUE(ofTypes(target, {FX::SEL_CLICKED, FX::SEL_LEFTBUTTONRELEASE}).empty());

  // Enabled again, an opaque colour fills both halves.
  well->enable();
  const auto green = [&] {
    window->raise();
    well->update();
    foxtest::pump();
    return halves() == std::make_pair(FXRGB(0, 128, 0), FXRGB(0, 128, 0));
  };
  EXPECT_TRUE(foxtest::pumpUntil(green, 30000)) << std::hex << halves().first << " " << halves().second;
  // FOX windows delete their children, so the well goes too, while its target still exists.
  delete window;
}

TEST(ColorDialog, ForwardsTheSelectorsColourMessagesAndOffersItsOperations)
{
  Recorder target;
  FUColorDialog dialog(foxtest::mainWindow(), "Colours", 0, &target, 9);
  dialog.setRGBA(FXRGBA(5, 6, 7, 8));
  EXPECT_EQ(dialog.getRGBA(), FXRGBA(5, 6, 7, 8));
  dialog.setOpaqueOnly(true);
  EXPECT_TRUE(dialog.isOpaqueOnly());
  // Switching to opaque only raises the stored alpha from 8 to 255 at once, without waiting for a
  // message.
  EXPECT_EQ(FXALPHAVAL(dialog.getRGBA()), 255);
  // Plays the selector's own notification. It has to leave the dialog as a single COMMAND with the
  // dialog as sender, the dialog's id 9, and the current colour as data.
  dialog.getColorSelector()->handle(nullptr, FXSEL(FX::SEL_COMMAND, FUColorSelector::ID_WELL_CHANGED), nullptr);
  const auto commands = ofTypes(target, {FX::SEL_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, 9u);
  EXPECT_EQ(commands[0].sender, &dialog);
  EXPECT_EQ(reinterpret_cast<FX::FXuval>(commands[0].data), dialog.getRGBA());
  EXPECT_EQ(dialog.getColorSelector()->acceptButton()->getSelector(),
            static_cast<FX::FXSelector>(FX::FXDialogBox::ID_ACCEPT));
}
}
