// What the host's loop does for the windows in one turn, counted in turns: what a
// plug-in adds to a shown host-drawn dialog is made, laid out and painted by the end
// of the next turn, and a FOX button that an update handler enables is enabled by
// the end of the turn in which its state changed (a FOX timer's or a plug-in's
// callback), however many widgets the program has; with nothing to do, a turn does
// no work in FOX, and the layout file is not worked out again.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fox-1.6/fx.h>

#include <gtest/gtest.h>

#include "foxwidgets/FUFileLocalClass.h"
#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/data/PIDataEntities.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "standin/app/FoxWidgetView.h"
#include "standin/app/HostMainWindow.h"
#include "standin/app/StandinRunner.h"
#include "standin/host/common_view/CommonViewFamily.h"

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// A plug-in's own FOX window's receiver: its button's update handler enables the
// button once `ready`; a timer sets `ready`.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class ReadyGate : public FX::FXObject
{
  FXDECLARE(ReadyGate)

public:
  enum
  {
    ID_BUTTON = 1,
    ID_TIMER
  };
  long onUpdate(FX::FXObject* sender, FX::FXSelector, void*)
  {
    sender->handle(this, FXSEL(FX::SEL_COMMAND, ready ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
    return 1;
  }
  long onTimer(FX::FXObject*, FX::FXSelector, void*)
  {
    ready = true;
    return 1;
  }
  bool ready = false;
};
FU_FILE_LOCAL_FOX_CLASS_END

// A plug-in's own FOX timer or chore that sets itself again as soon as it ran, until
// `until` (so that a pump that never stops ends all the same, late).
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class Rearming : public FX::FXObject
{
  FXDECLARE(Rearming)

public:
  enum
  {
    ID_TIMER = 1,
    ID_CHORE
  };
  long onTimer(FX::FXObject*, FX::FXSelector, void*)
  {
    ++fired;
    if (std::chrono::steady_clock::now() < until)
      app->addTimeout(this, ID_TIMER, 0);
    return 1;
  }
  long onChore(FX::FXObject*, FX::FXSelector, void*)
  {
    ++fired;
    if (std::chrono::steady_clock::now() < until)
      app->addChore(this, ID_CHORE);
    return 1;
  }
  FX::FXApp* app = nullptr;
  std::chrono::steady_clock::time_point until;
  long fired = 0;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(Rearming) kRearmingMap[] = {
    FXMAPFUNC(FX::SEL_TIMEOUT, Rearming::ID_TIMER, Rearming::onTimer),
    FXMAPFUNC(FX::SEL_CHORE, Rearming::ID_CHORE, Rearming::onChore),
};
FXIMPLEMENT(Rearming, FX::FXObject, kRearmingMap, ARRAYNUMBER(kRearmingMap))

// A widget whose painting takes some milliseconds (a large list, a busy machine).
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class SlowPaint : public FX::FXFrame
{
  FXDECLARE(SlowPaint)

public:
  SlowPaint(FX::FXComposite* parent)
      : FX::FXFrame(parent, FX::FRAME_LINE | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT, 0, 0, 60, 40)
  {
  }
  long onPaint(FX::FXObject* sender, FX::FXSelector selector, void* data)
  {
    FX::FXFrame::onPaint(sender, selector, data);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    ++paints;
    return 1;
  }
  int paints = 0;

protected:
  SlowPaint() = default;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(SlowPaint) kSlowPaintMap[] = {
    FXMAPFUNC(FX::SEL_PAINT, 0, SlowPaint::onPaint),
};
FXIMPLEMENT(SlowPaint, FX::FXFrame, kSlowPaintMap, ARRAYNUMBER(kSlowPaintMap))

FXDEFMAP(ReadyGate) kReadyGateMap[] = {
    FXMAPFUNC(FX::SEL_UPDATE, ReadyGate::ID_BUTTON, ReadyGate::onUpdate),
    FXMAPFUNC(FX::SEL_TIMEOUT, ReadyGate::ID_TIMER, ReadyGate::onTimer),
};
FXIMPLEMENT(ReadyGate, FX::FXObject, kReadyGateMap, ARRAYNUMBER(kReadyGateMap))

class OneTurn : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X display";
    // What FOX keeps at the end goes to a home of the test's own.
    char pattern[] = "/tmp/korv-one-turn-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = pattern;
    const char* home = std::getenv("HOME");
    oldHome_ = home != nullptr ? home : "";
    ::setenv("HOME", home_.c_str(), 1);
    // A periodic callback in every turn, as the plug-ins' code would run there.
    korvStandin::RunOptions options;
    options.callbackInterval = callbackInterval_;
    runner_ = std::make_unique<korvStandin::StandinRunner>(options, out_, err_);
    std::string error;
    ASSERT_TRUE(view().openHostWindows("", error)) << error;
    window_ = std::make_unique<korvStandin::HostMainWindow>(runner_->host());
    runner_->setTurnHook([this] { window_->update(); });
    runner_->setAfterEventsHook([this] { window_->reportLayout(); });
    // The test is the plug-in: its proxies reach the runner's host.
    g_FunctionMap = &runner_->host();
    g_This = &token_;
  }
  void TearDown() override
  {
    if (runner_)
    {
      PI_CleanUpPlugin();
      g_FunctionMap = nullptr;
      g_This = nullptr;
      runner_->setTurnHook(nullptr);
      runner_->setAfterEventsHook(nullptr);
      window_.reset();
      view().windows().close();
      runner_.reset();
    }
    if (!home_.empty())
    {
      ::setenv("HOME", oldHome_.c_str(), 1);
      std::filesystem::remove_all(home_);
    }
  }

  korvStandin::CommonViewFamily& view() { return *runner_->host().family<korvStandin::CommonViewFamily>(); }
  FX::FXApp* app() { return static_cast<FX::FXApp*>(view().windows().application()); }
  Display* display() { return static_cast<Display*>(app()->getDisplay()); }
  FX::FXWindow* fox(PIObject* proxy) { return static_cast<FX::FXWindow*>(window_->widgets().windowOf(proxy->hostObject)); }

  // Turns until FOX has nothing left to do (the X server's answers too); how many
  // turns that took.
  int settle()
  {
    int turns = 0;
    do
    {
      runner_->turn();
      ++turns;
      XSync(display(), False);
    } while (app()->peekEvent() && turns < 100000);
    return turns;
  }

  // Whether the X server shows the window on the screen.
  bool viewable(FX::FXWindow* w)
  {
    XWindowAttributes a;
    return w->id() != 0 && XGetWindowAttributes(display(), static_cast<Window>(w->id()), &a) != 0 &&
           a.map_state == IsViewable;
  }
  // Whether the window as the X server has it shows something dark (a text, a frame's
  // line): painted, not only its background.
  bool painted(FX::FXWindow* w)
  {
    if (!viewable(w))
      return false;
    XImage* image = XGetImage(display(), static_cast<Window>(w->id()), 0, 0, static_cast<unsigned>(w->getWidth()),
                              static_cast<unsigned>(w->getHeight()), AllPlanes, ZPixmap);
    if (image == nullptr)
      return false;
    bool dark = false;
    for (int y = 0; y < image->height && !dark; ++y)
    {
      for (int x = 0; x < image->width && !dark; ++x)
      {
        const unsigned long p = XGetPixel(image, x, y);
        dark = ((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64;
      }
    }
    XDestroyImage(image);
    return dark;
  }

  double callbackInterval_ = 1e-6;  // seconds
  std::ostringstream out_, err_;
  std::unique_ptr<korvStandin::StandinRunner> runner_;
  std::unique_ptr<korvStandin::HostMainWindow> window_;
  std::string home_, oldHome_;
  int token_ = 0;
};

TEST_F(OneTurn, WhatAPluginAddsToAShownDialogIsLaidOutAndPaintedInTheNextTurn)
{
  auto* dialog = new PIGUI::PIDialogBox("Turns", nullptr, 0, 320, 200, 4, 4, 4, 4, 2, 2);
  auto* column = new PIGUI::PIVerticalFrame(dialog, FX::LAYOUT_FILL, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(column, "Kind", 0, 0, 0, 2, 2, 2, 2);
  dialog->show();
  settle();
  ASSERT_TRUE(viewable(fox(dialog)));

  // The plug-in's answer to a choice: a page of fields, as a shape's kind brings.
  auto* page = new PIGUI::PIHorizontalMatrix(column, 2, FX::LAYOUT_FILL_X, 0, 0, 2, 2, 2, 2, 2, 2);
  std::vector<PIGUI::PIWindow*> added;
  for (int i = 0; i < 30; ++i)
  {
    added.push_back(new PIGUI::PILabel(page, "Corner " + std::to_string(i), 0, 0, 0, 2, 2, 2, 2));
    added.push_back(new PIGUI::PIButton(page, "Pick " + std::to_string(i), nullptr, 0, 0, 0, 2, 2, 2, 2));
  }
  runner_->turn();
  int lastY = -1;
  for (std::size_t i = 0; i < added.size(); ++i)
  {
    SCOPED_TRACE("widget " + std::to_string(i));
    FX::FXWindow* w = fox(added[i]);
    ASSERT_NE(w, nullptr) << "made";
    EXPECT_TRUE(viewable(w)) << "on the screen";
    EXPECT_GT(w->getWidth(), 1) << "laid out";
    if (i % 2 == 0)
    {
      EXPECT_GT(w->getY(), lastY) << "laid out below the one before";
      lastY = w->getY();
    }
    EXPECT_TRUE(painted(w)) << "painted";
  }
  delete dialog;
  settle();
}

TEST_F(OneTurn, AButtonItsUpdateHandlerEnablesIsEnabledInTheTurnItsStateChanged)
{
  // A plug-in's own window of many widgets, the button last.
  ReadyGate gate;
  auto* main = static_cast<FX::FXWindow*>(view().windows().mainWindow());
  auto* own = new FX::FXDialogBox(main, "Own window", FX::DECOR_ALL, 0, 0, 400, 300);
  auto* rows = new FX::FXMatrix(own, 10, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL);
  for (int i = 0; i < 300; ++i)
    new FX::FXLabel(rows, ("Row " + std::to_string(i)).c_str());
  auto* add = new FX::FXButton(own, "Add", nullptr, &gate, ReadyGate::ID_BUTTON);
  own->create();
  own->show(FX::PLACEMENT_OWNER);
  settle();
  ASSERT_FALSE(add->isEnabled());

  // Its state changed in a FOX timer (as typing in a field would change it).
  app()->addTimeout(&gate, ReadyGate::ID_TIMER, 0);
  runner_->turn();
  EXPECT_TRUE(gate.ready);
  EXPECT_TRUE(add->isEnabled()) << "enabled in the turn its state changed";

  // Its state changed in the plug-in's own code, outside FOX's events (its periodic
  // callback): the host asks the widgets again after that code ran.
  gate.ready = false;
  settle();
  ASSERT_FALSE(add->isEnabled());
  gate.ready = true;
  runner_->turn();
  EXPECT_TRUE(add->isEnabled()) << "enabled in the turn after the plug-in's code ran";

  // With nothing to do a turn does no work in FOX: it handles no event.
  settle();
  const unsigned long handled = view().windows().eventsHandled();
  for (int i = 0; i < 20; ++i)
    runner_->turn();
  EXPECT_EQ(view().windows().eventsHandled(), handled);
  delete own;
  settle();
}

// A plug-in's FOX timer, or chore, that sets itself again at once does not hold the
// host's loop: a turn ends within the pump's budget all the same (the quickest of a
// few turns, so that a busy machine's pause in one says nothing; and none near the 20 s
// the timer goes on for).
TEST_F(OneTurn, ATimerOrChoreThatSetsItselfAgainAtOnceDoesNotHoldTheTurn)
{
  Rearming rearming;
  rearming.app = app();
  settle();
  for (const bool chore : {false, true})
  {
    SCOPED_TRACE(chore ? "a chore" : "a timer");
    rearming.fired = 0;
    rearming.until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    if (chore)
      app()->addChore(&rearming, Rearming::ID_CHORE);
    else
      app()->addTimeout(&rearming, Rearming::ID_TIMER, 0);
    double quickest = 1e9, longest = 0.0;
    for (int i = 0; i < 3; ++i)
    {
      const auto start = std::chrono::steady_clock::now();
      runner_->turn();
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      quickest = std::min(quickest, took);
      longest = std::max(longest, took);
    }
    EXPECT_LT(quickest, 0.1);
    EXPECT_LT(longest, 5.0);
    EXPECT_GT(rearming.fired, 3) << "it ran, again and again";
    rearming.until = std::chrono::steady_clock::now();
    settle();
  }
  app()->removeTimeout(&rearming, Rearming::ID_TIMER);
  app()->removeChore(&rearming, Rearming::ID_CHORE);
}

// A window whose painting takes more than a few milliseconds is still painted whole
// in the turn it is shown in: the pump's budget is time for a window, not for a step.
TEST_F(OneTurn, AWindowWhosePaintingTakesSomeMillisecondsIsWholeAfterOneTurn)
{
  settle();
  auto* main = static_cast<FX::FXWindow*>(view().windows().mainWindow());
  auto* own = new FX::FXDialogBox(main, "Slow window", FX::DECOR_ALL, 0, 0, 400, 100);
  auto* row = new FX::FXHorizontalFrame(own, FX::LAYOUT_FILL);
  std::vector<SlowPaint*> parts;
  for (int i = 0; i < 5; ++i)
    parts.push_back(new SlowPaint(row));
  own->create();
  own->show(FX::PLACEMENT_OWNER);
  runner_->turn();
  for (std::size_t i = 0; i < parts.size(); ++i)
  {
    SCOPED_TRACE("part " + std::to_string(i));
    EXPECT_TRUE(viewable(parts[i])) << "on the screen";
    EXPECT_GE(parts[i]->paints, 1) << "painted";
  }
  delete own;
  settle();
}

// The layout file (--layout-file) is worked out again only when the screen may have
// changed: turns with nothing new leave it alone, a plug-in's change reaches it.
TEST_F(OneTurn, TheLayoutFileIsWorkedOutOnlyWhenTheScreenMayHaveChanged)
{
  const std::string path = home_ + "/layout.txt";
  window_->setLayoutFile(path);
  auto* dialog = new PIGUI::PIDialogBox("Layout", nullptr, 0, 320, 200, 4, 4, 4, 4, 2, 2);
  auto* field = new PIGUI::PITextField(dialog, 12, nullptr, 0, 0, 0, 2, 2, 2, 2);
  field->setValue(std::string("Harbour"));
  dialog->show();
  const auto says = [&](const std::string& text) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find("text field\t" + text + "\t") != std::string::npos;
  };
  const auto turnUntil = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
      runner_->turn();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(turnUntil([&] { return says("Harbour"); }));
  settle();
  // Past the pace at which it may be worked out, with a callback (and FOX's pass over
  // the widgets) in every turn.
  const std::size_t before = window_->layoutsWorkedOut();
  for (int i = 0; i < 60; ++i)
  {
    runner_->turn();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  EXPECT_EQ(window_->layoutsWorkedOut(), before) << "nothing changed";
  field->setValue(std::string("Port"));
  EXPECT_TRUE(turnUntil([&] { return says("Port"); }));
  EXPECT_FALSE(says("Harbour"));
  // A text that is not UTF-8 is written as it is shown: its stray bytes as Windows-1252.
  field->setValue(std::string("Hafen S\xFC" "d"));
  EXPECT_TRUE(turnUntil([&] { return says("Hafen S\xC3\xBC" "d"); }));
  delete dialog;
  settle();
}

// A plug-in that polls something every millisecond from a host timeout, as a server
// polls its sockets; once asked, its next poll writes into a text field of its
// host-drawn dialog.
class Poller
{
public:
  void start() { PICommon::createTimeout(1, functor_); }
  int onTimeout(PIObject*, void*)
  {
    ++polls;
    if (field != nullptr && !text.empty())
    {
      field->setValue(text);
      text.clear();
    }
    PICommon::createTimeout(1, functor_);
    return 1;
  }
  int polls = 0;
  PIGUI::PITextField* field = nullptr;
  std::string text;

private:
  CustomCallbackFunctor<Poller>* functor_ = makeCallbackFunctor(this, &Poller::onTimeout);
};

// The periodic callback far apart: the plug-ins' code runs in their timeouts alone.
class TimeoutTurns : public OneTurn
{
protected:
  TimeoutTurns() { callbackInterval_ = 3600.0; }
};

// A turn that only ran a plug-in's poll does not do FOX's work to the end (the look
// at the X connection, the pass over what FOX has waiting): the poll changed nothing
// FOX shows, and the wait does what a handler gave FOX. A poll that changes a
// host-drawn widget has the change made and painted in its turn.
TEST_F(TimeoutTurns, ATurnThatOnlyPolledLeavesTheWindowsToTheWait)
{
  auto* dialog = new PIGUI::PIDialogBox("Poller", nullptr, 0, 320, 200, 4, 4, 4, 4, 2, 2);
  auto* field = new PIGUI::PITextField(dialog, 12, nullptr, 0, 0, 0, 2, 2, 2, 2);
  field->setValue(std::string("Harbour"));
  dialog->show();
  settle();
  Poller poller;
  poller.field = field;
  poller.start();
  const unsigned long pumpsBefore = view().windows().pumps();
  constexpr int kTurns = 40;
  for (int i = 0; i < kTurns; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    runner_->turn();
  }
  EXPECT_GE(poller.polls, kTurns / 2) << "the poll ran in the turns";
  // The widgets are still asked for their state at their pace (ten times a second)
  // after the plug-ins' code ran; those turns do FOX's work.
  EXPECT_LT(view().windows().pumps() - pumpsBefore, static_cast<unsigned long>(kTurns / 2));

  poller.text = "Port";
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const unsigned long pumpsThen = view().windows().pumps();
  runner_->turn();
  ASSERT_TRUE(poller.text.empty()) << "the poll wrote the field";
  EXPECT_EQ(view().windows().pumps(), pumpsThen + 1) << "that turn did FOX's work";
  auto* shown = dynamic_cast<FX::FXTextField*>(fox(field));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::string(shown->getText().text()), "Port");
  delete dialog;
  settle();
}
}

namespace
{
// A plug-in's own FOX window's receiver of a button's press.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class PressSeen : public FX::FXObject
{
  FXDECLARE(PressSeen)

public:
  enum
  {
    ID_BUTTON = 1
  };
  long onPress(FX::FXObject*, FX::FXSelector, void*)
  {
    pressed = true;
    return 0;
  }
  bool pressed = false;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(PressSeen) kPressSeenMap[] = {
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, PressSeen::ID_BUTTON, PressSeen::onPress),
};
FXIMPLEMENT(PressSeen, FX::FXObject, kPressSeenMap, ARRAYNUMBER(kPressSeenMap))

// Sends the X server a button's press and release on `window` at (x, y) of it (the
// root at (rootX, rootY)), as a click there brings them; they wait in the queue until
// the host's loop reads them.
void queueClick(Display* display, Window window, int x, int y, int rootX, int rootY, bool withMove = false)
{
  const auto send = [&](int type) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.same_screen = True;
    if (type == MotionNotify)
      event.xmotion.is_hint = NotifyNormal;
    else
      event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(display, window, False, NoEventMask, &event);
  };
  if (withMove)
    send(MotionNotify);
  send(ButtonPress);
  send(ButtonRelease);
  XSync(display, False);
}

// A plug-in whose host timeout does a slice of long work once: the window system's
// input that comes during it (a click, sent here) is there when it ends.
class ClickDuringSlice
{
public:
  void start() { PICommon::createTimeout(0, functor_); }
  int onTimeout(PIObject*, void*)
  {
    queueClick(display, target, 3, 3, 3, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the rest of the slice
    ++slices;
    return 1;
  }
  Display* display = nullptr;
  Window target = 0;
  int slices = 0;

private:
  CustomCallbackFunctor<ClickDuringSlice>* functor_ = makeCallbackFunctor(this, &ClickDuringSlice::onTimeout);
};
}

// A click that came while a plug-in's timeout did a slice of its work (a burst of
// platforms) is handled as soon as that slice ends, before the rest of the turn (the
// other plug-ins' slices, the drawing): a person waits for a slice, not for a turn.
TEST_F(TimeoutTurns, AClickThatCameDuringAPluginsSliceIsHandledWhenTheSliceEnds)
{
  PressSeen clicks;
  auto* main = static_cast<FX::FXWindow*>(view().windows().mainWindow());
  auto* own = new FX::FXDialogBox(main, "Own window", FX::DECOR_ALL, 0, 0, 200, 100);
  auto* button = new FX::FXButton(own, "Stop", nullptr, &clicks, PressSeen::ID_BUTTON);
  own->create();
  own->show(FX::PLACEMENT_OWNER);
  settle();
  ClickDuringSlice plugin;
  plugin.display = display();
  plugin.target = static_cast<Window>(button->id());
  bool clickedBeforeTheRest = false;
  runner_->setTurnHook([&] {
    clickedBeforeTheRest = clicks.pressed;
    window_->update();
  });
  plugin.start();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  runner_->turn();
  ASSERT_EQ(plugin.slices, 1);
  EXPECT_TRUE(clickedBeforeTheRest) << "the click waited for the rest of the turn";
  runner_->setTurnHook([this] { window_->update(); });
  delete own;
  settle();
}

// File > Quit chosen while the host was busy: the pointer's move onto the open File
// menu, the press and the release all came before the host read any of them. FOX moves
// the pointer's grab from the menu bar to the menu only as it handles the move; the
// press and release the X server gave the bar meanwhile still choose Quit, and the run
// ends.
TEST_F(OneTurn, FileQuitChosenBeforeTheMenuTookThePointerEndsTheRun)
{
  auto* bar = static_cast<FX::FXMenuBar*>(window_->menuBar());
  FX::FXMenuTitle* file = nullptr;
  for (FX::FXWindow* w = bar->getFirst(); w != nullptr && file == nullptr; w = w->getNext())
    file = dynamic_cast<FX::FXMenuTitle*>(w);
  ASSERT_NE(file, nullptr);
  settle();
  int rootX = 0, rootY = 0;
  file->translateCoordinatesTo(rootX, rootY, app()->getRootWindow(), file->getWidth() / 2, file->getHeight() / 2);
  queueClick(display(), static_cast<Window>(file->id()), file->getWidth() / 2, file->getHeight() / 2, rootX, rootY);
  settle();
  FX::FXPopup* menu = file->getMenu();
  ASSERT_TRUE(menu != nullptr && menu->shown()) << "the File menu opened";
  FX::FXWindow* quit = menu->getLast();
  ASSERT_NE(quit, nullptr);
  quit->translateCoordinatesTo(rootX, rootY, app()->getRootWindow(), quit->getWidth() / 2, quit->getHeight() / 2);
  int barX = 0, barY = 0;
  bar->translateCoordinatesFrom(barX, barY, app()->getRootWindow(), rootX, rootY);
  queueClick(display(), static_cast<Window>(bar->id()), barX, barY, rootX, rootY, true);
  bool ended = false;
  for (int turn = 0; turn < 20 && !ended; ++turn)
    ended = !runner_->turn();
  EXPECT_TRUE(ended) << "Quit was chosen";
  EXPECT_TRUE(view().windows().closeRequested());
}

// What a burst of removals made the host hold goes back once the burst is over: a
// while after the scenario fell by a thousand entities or more and stayed as it is,
// once for the burst; a smaller fall, or one still going on, waits.
TEST_F(OneTurn, TheMemoryOfABurstOfRemovalsGoesBackOnceItIsOver)
{
  const auto turnFor = [this](double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
      runner_->turn();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  const auto burst = [](int n) {
    std::vector<unsigned long> ids;
    for (int k = 0; k < n; ++k)
    {
      PIData::PIPlatformHeader header;
      header.name = "P" + std::to_string(k);
      ids.push_back(PIData::createPlatform(&header, nullptr));
    }
    return ids;
  };
  const std::vector<unsigned long> many = burst(1500);
  turnFor(0.1);
  for (std::size_t k = 0; k < many.size(); ++k)
  {
    PIData::removePlatformBeamOrGate(many[k], true);
    if (k % 500 == 0)
      turnFor(0.5);  // a burst that takes a while: nothing goes while it lasts
  }
  EXPECT_EQ(runner_->releasesAfterBurst(), 0u);
  turnFor(1.0);
  EXPECT_EQ(runner_->releasesAfterBurst(), 0u) << "before the burst was over";
  turnFor(1.5);
  EXPECT_EQ(runner_->releasesAfterBurst(), 1u) << "once it was over";
  EXPECT_NE(out_.str().find("korvid-standin: a burst of 1500 removals is over (0 entities left)"), std::string::npos)
      << out_.str();
  turnFor(0.5);
  EXPECT_EQ(runner_->releasesAfterBurst(), 1u) << "once a burst";
  for (unsigned long id : burst(500))
    PIData::removePlatformBeamOrGate(id, true);
  turnFor(2.5);
  EXPECT_EQ(runner_->releasesAfterBurst(), 1u) << "a fall of 500";
  const std::string said = out_.str();
  EXPECT_EQ(said.find("removals is over"), said.rfind("removals is over")) << "said once a burst: " << said;
}
