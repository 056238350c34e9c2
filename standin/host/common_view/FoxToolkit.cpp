// The FOX toolkit behind the host's windows. Compiled in only when the build links
// FOX 1.6 (KORV_WITH_FOX); otherwise the host has no windows and says so.

#include "foxwidgets/FUFileLocalClass.h"
#include "standin/host/common_view/HostWindows.h"

#ifdef KORV_WITH_FOX

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "core/FileRead.h"
#include "core/String.h"
#include "standin/host/common_view/FoxSettingsFile.h"

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

// Last: Xlib's macros clash with other headers (FX::FXRawEvent is Xlib's XEvent).
#include <X11/Xlib.h>

namespace korvStandin
{
namespace
{
// The user's own settings file of the registry (FOX's path for it): "" without a home folder.
std::string userSettingsPath(FX::FXRegistry& registry)
{
  return foxSettingsPath(FX::FXSystem::getHomeDirectory().text(), registry.getVendorKey().text(),
                         registry.getAppKey().text());
}

// The application key of a registry, which FOX's registry keeps to itself.
struct RegistryKeys : FX::FXRegistry
{
  static FX::FXString& applicationKey(FX::FXRegistry& registry) { return registry.*(&RegistryKeys::applicationkey); }
  static FX::FXString& vendorKey(FX::FXRegistry& registry) { return registry.*(&RegistryKeys::vendorkey); }
};

// The host's own receiver of FOX messages: the main window's close and key presses,
// and the heartbeat timer that runs while modal loops hold the host's loop.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class FoxHostTarget : public FX::FXObject
{
  FXDECLARE(FoxHostTarget)

public:
  enum
  {
    ID_MAIN = 1,
    ID_HEARTBEAT,
    ID_WAKE,          // the end of a wait of the host's loop
    ID_WAKE_INPUT,    // the host's loop is woken (a signal came)
    ID_WATCHED_INPUT  // something else the host's loop waits for is readable
  };
  static constexpr FX::FXuint kHeartbeatMs = 20;

  explicit FoxHostTarget(FX::FXApp* app) : app_(app) {}

  long onClose(FX::FXObject*, FX::FXSelector, void*)
  {
    closeRequested = true;
    return 1;  // the window stays; the host ends its run
  }

  long onKeyPress(FX::FXObject*, FX::FXSelector, void* ptr)
  {
    const auto* event = static_cast<const FX::FXEvent*>(ptr);
    if (!keys || event == nullptr)
      return 0;
    FX::FXuint key = static_cast<FX::FXuint>(event->code) & 0xFFFF;
    // Modifier keys alone are no hot keys.
    if (key >= FX::KEY_Shift_L && key <= FX::KEY_Hyper_R)
      return 0;
    if (key >= 'A' && key <= 'Z')
      key += 'a' - 'A';
    const FX::FXuint modifiers =
        static_cast<FX::FXuint>(event->state) & (FX::SHIFTMASK | FX::CONTROLMASK | FX::ALTMASK | FX::METAMASK);
    return keys((modifiers << 16) | key) ? 1 : 0;
  }

  long onHeartbeat(FX::FXObject*, FX::FXSelector, void*)
  {
    // Only while a modal loop runs (HostApplication sets it going when one does), so
    // that the host's own loop, between them, is not woken fifty times a second. Also
    // from a modal loop that a beat itself started (a plug-in's dialog opened from a
    // turn the beat made): the beat ends the loops when the run is over, and keeps
    // itself from turning inside itself. A beat that did nothing answers "not
    // handled": FOX then asks its widgets for nothing.
    if (app_->getModality() == FX::MODAL_FOR_NONE)
      return 0;
    app_->addTimeout(this, ID_HEARTBEAT, kHeartbeatMs);
    if (!beat)
      return 0;
    const std::function<void()> call = beat;
    call();
    return 1;
  }

  // Neither changes a widget: "not handled", so that FOX asks its widgets for nothing.
  long onWake(FX::FXObject*, FX::FXSelector, void*) { return 0; }
  long onWakeInput(FX::FXObject*, FX::FXSelector, void*)
  {
    drainWakeUps(wakeFd);
    return 0;
  }
  // Read by its owner after the wait.
  long onWatchedInput(FX::FXObject*, FX::FXSelector, void*)
  {
    watchedReadable = true;
    return 0;
  }

  bool closeRequested = false;
  std::function<bool(unsigned int)> keys;
  std::function<void()> beat;
  int wakeFd = -1;  // watched by FOX while the host's loop waits in it
  bool watchedReadable = false;

private:
  FoxHostTarget() = default;
  FX::FXApp* app_ = nullptr;
};
FU_FILE_LOCAL_FOX_CLASS_END

// The longest one pass over FOX's pending work takes before the host's loop goes on.
constexpr std::chrono::milliseconds kPumpBudget{50};
// The longest the input that came between two slices of a turn's work is served.
constexpr std::chrono::milliseconds kInputBudget{20};

// The host's FOX application. While a modal loop runs (a plug-in's dialog or message
// box being executed, a file dialog) FOX lets input reach only the modal window and
// its own windows; the way to Quit stays open all the same: the main window's close
// button (handed to the main window here), and the menu title given with
// reachWhileModal (File) with its menu: each event for them is dispatched with the
// main window answering as a window that takes input during modal loops (what FOX
// asks a shell for its popups).
class HostApplication : public FX::FXApp
{
public:
  HostApplication() : FX::FXApp("korvid-standin", "Korvid") {}

  void setMainWindow(FX::FXWindow* main) { main_ = main; }
  void setTarget(FoxHostTarget* target) { target_ = target; }

  // FOX's modal loops ask for their events here: the first time one does, the
  // heartbeat starts (it stops itself once no modal loop runs).
  bool getNextEvent(FX::FXRawEvent& event, bool blocking) override
  {
    if (target_ != nullptr && getModality() != FX::MODAL_FOR_NONE &&
        !hasTimeout(target_, FoxHostTarget::ID_HEARTBEAT))
      addTimeout(target_, FoxHostTarget::ID_HEARTBEAT, FoxHostTarget::kHeartbeatMs);
    return FX::FXApp::getNextEvent(event, blocking);
  }

  // Has every widget ask its target for its state now, in one pass: FOX's own pass
  // (refresh) takes one widget per call for its events, each call looking at the
  // X connection, which costs a host of many widgets more than the pass itself.
  void updateWidgets() { forceRefresh(); }

  // Waits until FOX has something to do: an X event, one of its timers (those of
  // the plug-ins' windows too), `wakeFd` readable, or `milliseconds` passed. Returns
  // at once when FOX has work waiting (repaints, chores, its pass over the widgets),
  // having done a piece of it.
  bool waitForWork(FX::FXuint milliseconds, int wakeFd, const std::vector<int>& watched)
  {
    if (target_ == nullptr)
      return false;
    if (wakeFd != target_->wakeFd)
    {
      if (target_->wakeFd >= 0)
        removeInput(target_->wakeFd, FX::INPUT_READ);
      target_->wakeFd = wakeFd;
      if (wakeFd >= 0)
        addInput(wakeFd, FX::INPUT_READ, target_, FoxHostTarget::ID_WAKE_INPUT);
    }
    // The others only for this wait: a modal loop of FOX would find them readable
    // until their owner reads them, and turn without end.
    for (const int fd : watched)
      addInput(fd, FX::INPUT_READ, target_, FoxHostTarget::ID_WATCHED_INPUT);
    target_->watchedReadable = false;
    addTimeout(target_, FoxHostTarget::ID_WAKE, milliseconds);
    FX::FXRawEvent event;
    if (getNextEvent(event, true))
      dispatchEvent(event);
    removeTimeout(target_, FoxHostTarget::ID_WAKE);
    for (const int fd : watched)
      removeInput(fd, FX::INPUT_READ);
    return target_->watchedReadable;
  }

  // Does what FOX has to do now, to the end: the X events, the timers that are due,
  // the chores (layouts), the repaints, and the pass that asks every widget for its
  // state (its update handler: enabled, checked...). FOX's own runWhileEvents stops
  // at the first of these that is not an X event, and each exposure it reads also
  // ends it, so that the rest waited for later calls: a dialog laid out and painted
  // over many turns of the host's loop, buttons that an update handler enables grey
  // for seconds, clicks handled late. Work that asked the X server for something it
  // answers with events (a window mapped, moved or resized: its exposures) is
  // followed by one wait for the server, and those events are handled in this call
  // too. Never waits for input; returns after `budget` at the latest, as a timer or
  // chore that sets itself again at once would hold the host's loop.
  void pumpUntilIdle(std::chrono::steady_clock::duration budget)
  {
    const auto end = std::chrono::steady_clock::now() + budget;
    auto* display = static_cast<Display*>(getDisplay());
    for (;;)
    {
      std::size_t steps = 0;
      const unsigned long dispatchedBefore = dispatched_;
      while (peekEvent())
      {
        FX::FXRawEvent event;
        if (getNextEvent(event, false))
          dispatchEvent(event);
        ++steps;
        if (std::chrono::steady_clock::now() >= end)
          return;
      }
      // One step that dispatched nothing was a timer alone (the heartbeat between
      // modal loops): nothing to wait for.
      if (display == nullptr || (steps <= 1 && dispatched_ == dispatchedBefore))
        return;
      XSync(display, False);
      if (XEventsQueued(display, QueuedAlready) == 0)
        return;
    }
  }
  // Handles the X events that came (none waited for), each as FOX's loop takes it
  // (the timers due then run first, as they would), then paints what they exposed;
  // within `budget`. What they asked of the X server is sent at once.
  void serveInput(std::chrono::steady_clock::duration budget)
  {
    auto* display = static_cast<Display*>(getDisplay());
    if (display == nullptr)
      return;
    const auto end = std::chrono::steady_clock::now() + budget;
    bool served = false;
    while (XEventsQueued(display, QueuedAfterReading) > 0 && std::chrono::steady_clock::now() < end)
    {
      FX::FXRawEvent event;
      if (getNextEvent(event, false))
        dispatchEvent(event);
      served = true;
    }
    if (!served)
      return;
    repaint();
    XFlush(display);
  }
  // How many events were dispatched so far.
  unsigned long dispatched() const { return dispatched_; }
  void setShownHandler(std::function<void(FX::FXWindow*)> shown) { shown_ = std::move(shown); }
  void reachWhileModal(FX::FXWindow* title) { reachable_ = title; }
  bool lettingThrough() const { return lettingThrough_; }

protected:
  bool dispatchEvent(FX::FXRawEvent& event) override
  {
    ++dispatched_;
    intoOpenMenu_(event);
    // The window manager's close of the main window: FOX would only beep.
    if (getModality() != FX::MODAL_FOR_NONE && closesMain_(event))
    {
      main_->handle(this, FXSEL(FX::SEL_CLOSE, 0), nullptr);
      return true;
    }
    const bool outer = lettingThrough_;
    lettingThrough_ = getModality() != FX::MODAL_FOR_NONE && reachesQuit_(event);
    const bool handled = FX::FXApp::dispatchEvent(event);
    lettingThrough_ = outer;
    // A top-level window other than the main window is on the screen now.
    if (event.xany.type == MapNotify && shown_)
    {
      FX::FXWindow* window = findWindowWithId(event.xmap.window);
      if (window != nullptr && window != main_ && window->getParent() == getRootWindow() &&
          dynamic_cast<FX::FXTopWindow*>(window) != nullptr)
      {
        const std::function<void(FX::FXWindow*)> call = shown_;
        call(window);
      }
    }
    return handled;
  }

private:
  // A menu bar's title opens its menu holding the pointer grab on the bar, and FOX
  // moves the grab to the menu when it handles the pointer's first move onto it. A
  // click that came before FOX handled that move (the host busy: a burst of platforms)
  // was given to the bar, and FOX takes a click on the bar outside its titles as the
  // end of the menu: File > Quit would close the menu and do nothing. Such a click,
  // given to the bar that holds the grab no more, where its open menu is under it,
  // goes to the menu's entry there, entered first, as the X server would have given
  // it had the grab moved in time.
  void intoOpenMenu_(FX::FXRawEvent& event)
  {
    if (event.xany.type != ButtonPress && event.xany.type != ButtonRelease)
      return;
    FX::FXWindow* window = findWindowWithId(event.xbutton.window);
    if (window == nullptr || window->grabbed())
      return;
    FX::FXMenuBar* bar = nullptr;
    for (FX::FXWindow* w = window; w != nullptr && bar == nullptr; w = w->getParent())
      bar = dynamic_cast<FX::FXMenuBar*>(w);
    if (bar == nullptr)
      return;
    FX::FXPopup* open = nullptr;
    for (FX::FXWindow* child = bar->getFirst(); child != nullptr; child = child->getNext())
    {
      auto* title = dynamic_cast<FX::FXMenuTitle*>(child);
      FX::FXPopup* menu = title != nullptr ? title->getMenu() : nullptr;
      if (menu != nullptr && menu->id() != 0 && menu->shown())
        open = menu;
    }
    if (open == nullptr)
      return;
    int x = event.xbutton.x_root - open->getX();
    int y = event.xbutton.y_root - open->getY();
    if (x < 0 || y < 0 || x >= open->getWidth() || y >= open->getHeight())
      return;
    FX::FXWindow* target = open;
    for (FX::FXWindow* inner = target->getChildAt(x, y); inner != nullptr && inner->shown() && inner->id() != 0;
         inner = target->getChildAt(x, y))
    {
      x -= inner->getX();
      y -= inner->getY();
      target = inner;
    }
    if (getCursorWindow() != target)
    {
      FX::FXRawEvent enter{};
      enter.xcrossing.type = EnterNotify;
      enter.xcrossing.serial = event.xbutton.serial;
      enter.xcrossing.send_event = False;
      enter.xcrossing.display = event.xbutton.display;
      enter.xcrossing.window = static_cast<Window>(target->id());
      enter.xcrossing.root = event.xbutton.root;
      enter.xcrossing.subwindow = None;
      enter.xcrossing.time = event.xbutton.time;
      enter.xcrossing.x = x;
      enter.xcrossing.y = y;
      enter.xcrossing.x_root = event.xbutton.x_root;
      enter.xcrossing.y_root = event.xbutton.y_root;
      enter.xcrossing.mode = NotifyNormal;
      enter.xcrossing.detail = NotifyAncestor;
      enter.xcrossing.same_screen = True;
      enter.xcrossing.focus = False;
      enter.xcrossing.state = event.xbutton.state;
      FX::FXApp::dispatchEvent(enter);
    }
    event.xbutton.window = static_cast<Window>(target->id());
    event.xbutton.subwindow = None;
    event.xbutton.x = x;
    event.xbutton.y = y;
  }

  bool closesMain_(const FX::FXRawEvent& event)
  {
    if (event.xany.type != ClientMessage || main_ == nullptr || main_->id() == 0 ||
        event.xclient.window != static_cast<Window>(main_->id()) || event.xclient.format != 32)
      return false;
    auto* display = static_cast<Display*>(getDisplay());
    if (protocols_ == 0)
    {
      protocols_ = XInternAtom(display, "WM_PROTOCOLS", False);
      deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    }
    return event.xclient.message_type == protocols_ &&
           static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_;
  }

  bool reachesQuit_(const FX::FXRawEvent& event) const
  {
    FX::FXWindow* window = findWindowWithId(event.xany.window);
    if (window == nullptr || main_ == nullptr)
      return false;
    const bool pointer = event.xany.type == ButtonPress || event.xany.type == ButtonRelease ||
                         event.xany.type == MotionNotify || event.xany.type == EnterNotify ||
                         event.xany.type == LeaveNotify;
    if (!pointer || reachable_ == nullptr)
      return false;
    if (window == reachable_ || reachable_->containsChild(window))
      return true;
    // With its menu open, the menu bar holds the pointer: what it gets is the menu's,
    // unless the pointer is over another of its titles.
    auto* title = dynamic_cast<FX::FXMenuTitle*>(reachable_);
    FX::FXWindow* bar = reachable_->getParent();
    if (title == nullptr || window != bar || title->getMenu() == nullptr || !title->getMenu()->shown())
      return false;
    int x = 0, y = 0;
    switch (event.xany.type)
    {
    case MotionNotify:
      x = event.xmotion.x_root;
      y = event.xmotion.y_root;
      break;
    case ButtonPress:
    case ButtonRelease:
      x = event.xbutton.x_root;
      y = event.xbutton.y_root;
      break;
    default:
      x = event.xcrossing.x_root;
      y = event.xcrossing.y_root;
      break;
    }
    bar->translateCoordinatesFrom(x, y, getRootWindow(), x, y);
    for (FX::FXWindow* other = bar->getFirst(); other != nullptr; other = other->getNext())
    {
      if (other != reachable_ && other->shown() && x >= other->getX() && x < other->getX() + other->getWidth() &&
          y >= other->getY() && y < other->getY() + other->getHeight())
        return false;
    }
    return true;
  }

  FX::FXWindow* main_ = nullptr;
  FoxHostTarget* target_ = nullptr;
  FX::FXWindow* reachable_ = nullptr;
  std::function<void(FX::FXWindow*)> shown_;
  bool lettingThrough_ = false;
  unsigned long dispatched_ = 0;
  Atom protocols_ = 0;
  Atom deleteWindow_ = 0;
};

// The host's main window: during the dispatch of an event let through a modal loop it
// answers as a window that takes input then (see HostApplication).
class HostMainShell : public FX::FXMainWindow
{
public:
  HostMainShell(HostApplication* app, const FX::FXString& title, FX::FXuint opts, FX::FXint x, FX::FXint y,
                FX::FXint w, FX::FXint h)
      : FX::FXMainWindow(app, title, nullptr, nullptr, opts, x, y, w, h), host_(app)
  {
  }
  bool doesSaveUnder() const override { return host_->lettingThrough() || FX::FXMainWindow::doesSaveUnder(); }

private:
  HostApplication* host_;
};

FXDEFMAP(FoxHostTarget) kFoxHostTargetMap[] = {
    FXMAPFUNC(FX::SEL_CLOSE, FoxHostTarget::ID_MAIN, FoxHostTarget::onClose),
    FXMAPFUNC(FX::SEL_KEYPRESS, FoxHostTarget::ID_MAIN, FoxHostTarget::onKeyPress),
    FXMAPFUNC(FX::SEL_TIMEOUT, FoxHostTarget::ID_HEARTBEAT, FoxHostTarget::onHeartbeat),
    FXMAPFUNC(FX::SEL_TIMEOUT, FoxHostTarget::ID_WAKE, FoxHostTarget::onWake),
    FXMAPFUNC(FX::SEL_IO_READ, FoxHostTarget::ID_WAKE_INPUT, FoxHostTarget::onWakeInput),
    FXMAPFUNC(FX::SEL_IO_READ, FoxHostTarget::ID_WATCHED_INPUT, FoxHostTarget::onWatchedInput),
};
FXIMPLEMENT(FoxHostTarget, FX::FXObject, kFoxHostTargetMap, ARRAYNUMBER(kFoxHostTargetMap))

// FOX keeps process-wide state (its application pointer, the X atoms it interned),
// so a second application after the first one's display was closed is not reliable.
// The process keeps its one application and main window once made; a toolkit handle
// borrows them, and returning the handle hides the main window again.
class FoxApplication
{
public:
  static FoxApplication* get(const std::string& display, std::string& error)
  {
    static std::unique_ptr<FoxApplication> instance;
    if (!instance)
    {
      if (FX::FXApp::instance() != nullptr)
      {
        error = "a FOX application exists in this process already";
        return nullptr;
      }
      auto made = std::unique_ptr<FoxApplication>(new FoxApplication);
      if (!made->open(display, error))
        return nullptr;
      instance = std::move(made);
    }
    else if (display != instance->display_)
    {
      error = "the FOX application of this process is on display \"" + instance->display_ + "\"";
      return nullptr;
    }
    return instance.get();
  }

  ~FoxApplication()
  {
    // Deleting the application destroys its windows and closes the display.
    delete app_;
    delete target_;
  }

  bool borrow(std::string& error)
  {
    if (borrowed_)
    {
      error = "the FOX application is in use already";
      return false;
    }
    borrowed_ = true;
    target_->closeRequested = false;
    main_->show(FX::PLACEMENT_SCREEN);
    app_->flush(true);
    return true;
  }

  void giveBack()
  {
    app_->setShownHandler(nullptr);
    target_->beat = nullptr;
    target_->keys = nullptr;
    app_->reachWhileModal(nullptr);
    main_->hide();
    app_->pumpUntilIdle(kPumpBudget);
    borrowed_ = false;
  }

  HostApplication* app_ = nullptr;
  FoxHostTarget* target_ = nullptr;
  // What was read of the user's settings file as the application started.
  FoxSettingsRead settingsRead_;
  FX::FXMainWindow* main_ = nullptr;
  FX::FXToolBar* toolbar_ = nullptr;
  FX::FXMenuPane* menuPane_ = nullptr;

private:
  FoxApplication() = default;

  bool open(const std::string& display, std::string& error)
  {
    app_ = new HostApplication;
    int argc = 1;
    char name[] = "korvid-standin";
    char* argv[] = {name, nullptr};
    // FOX reads the user's settings files below ~/.foxrc as it starts, each with a plain
    // open() that a named pipe in a file's place would hold for good. The user's own file
    // is read here first, as every file is read (anything but a regular file refused by
    // name at once, what was read recorded for the save at the end), and kept from FOX's
    // reading when it is no regular file or starts with an editor's byte-order mark (read
    // here without it then); FOX's other files there (the vendor's, "Desktop") are kept
    // from it when they are no regular file.
    FX::FXRegistry& registry = app_->reg();
    const std::string settings = userSettingsPath(registry);
    const std::string home = FX::FXSystem::getHomeDirectory().text();
    const std::string vendor = registry.getVendorKey().text();
    std::string why;
    settingsRead_ = FoxSettingsRead();
    const bool unread = !settings.empty() && !readFoxSettingsFile(settings, settingsRead_, why);
    if (unread)
      std::cerr << "korvid-standin: " << why << std::endl;
    // FOX reads the file itself (with the system's settings of the application) unless it
    // is kept from it: no regular file, or a byte-order mark FOX's parser would refuse.
    const bool marked = settingsRead_.text.compare(0, 3, korvCore::UTF8_BYTE_ORDER_MARK) == 0;
    const auto refused = [](const std::string& path) {
      korvCore::FileReadFailure failure;
      std::string reason;
      const int fd = korvCore::openFileForReading(path, failure, reason);
      if (fd >= 0)
        ::close(fd);
      if (failure == korvCore::FileReadFailure::NOT_A_FILE)
        std::cerr << "korvid-standin: the toolkit's settings file \"" << path << "\" was not read: " << reason
                  << std::endl;
      return failure == korvCore::FileReadFailure::NOT_A_FILE;
    };
    const bool vendorRefused = !home.empty() && !vendor.empty() && refused(foxSettingsPath(home, vendor, vendor));
    const bool desktopRefused = !home.empty() && refused(home + "/.foxrc/Desktop");
    const FX::FXString application = registry.getAppKey();
    const FX::FXString vendorKey = registry.getVendorKey();
    if (unread || marked)
      RegistryKeys::applicationKey(registry) = FX::FXString();
    if (vendorRefused)
      RegistryKeys::vendorKey(registry) = FX::FXString();
    // FOX finds "Desktop" by the home folder alone: it is pointed at none meanwhile.
    const char* const homeVariable = std::getenv("HOME");
    const std::string savedHome = homeVariable != nullptr ? homeVariable : "";
    if (desktopRefused)
      ::setenv("HOME", "/nonexistent/korvid-standin", 1);
    app_->init(argc, argv, false);
    if (desktopRefused && homeVariable != nullptr)
      ::setenv("HOME", savedHome.c_str(), 1);
    else if (desktopRefused)
      ::unsetenv("HOME");
    RegistryKeys::applicationKey(registry) = application;
    RegistryKeys::vendorKey(registry) = vendorKey;
    if (marked)
    {
      const bool modified = registry.isModified();
      if (!parseFoxSettings(registry, settingsRead_.text, true, why))
        std::cerr << "korvid-standin: the toolkit's settings file \"" << settings << "\" was not read: " << why
                  << std::endl;
      registry.setModified(modified);
    }
    // Opened by hand: FOX's own attempt ends the process when there is no display.
    if (!app_->openDisplay(display.empty() ? nullptr : display.c_str()))
    {
      const char* named = display.empty() ? std::getenv("DISPLAY") : display.c_str();
      error = std::string("cannot open the display \"") + (named != nullptr ? named : "") + "\"";
      return false;
    }
    display_ = display;
    target_ = new FoxHostTarget(app_);
    app_->setTarget(target_);
    main_ = new HostMainShell(app_, "Korvid (stand-in)", FX::DECOR_ALL, 0, 0, 800, 600);
    app_->setMainWindow(main_);
    main_->setTarget(target_);
    main_->setSelector(FoxHostTarget::ID_MAIN);
    toolbar_ = new FX::FXToolBar(main_, FX::LAYOUT_SIDE_TOP | FX::LAYOUT_FILL_X);
    menuPane_ = new FX::FXMenuPane(main_);
    app_->create();
    return true;
  }

  std::string display_;
  bool borrowed_ = false;
};

class FoxToolkit : public HostToolkit
{
public:
  explicit FoxToolkit(FoxApplication& fox) : fox_(fox) {}
  ~FoxToolkit() override { fox_.giveBack(); }

  void* application() override { return fox_.app_; }
  void* mainWindow() override { return static_cast<FX::FXWindow*>(fox_.main_); }
  void* pluginToolbar() override { return fox_.toolbar_; }
  void* pluginMenuPane() override { return fox_.menuPane_; }
  void* mainWindowHandle() override
  {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(fox_.main_->id()));
  }
  // Not from inside a modal loop of FOX (a plug-in's dialog or file dialog being
  // executed, a popup menu): that loop does FOX's work itself, and input stays with
  // its window.
  void pumpEvents() override
  {
    if (inModalLoop())
      return;
    ++pumps_;
    if (updatesDue_)
    {
      updatesDue_ = false;
      fox_.app_->updateWidgets();
    }
    fox_.app_->pumpUntilIdle(kPumpBudget);
  }
  void serveInput() override
  {
    if (!inModalLoop())
      fox_.app_->serveInput(kInputBudget);
  }
  unsigned long eventsHandled() const override { return fox_.app_->dispatched(); }
  unsigned long pumps() const override { return pumps_; }
  void scheduleUpdates() override { updatesDue_ = true; }
  // Not from inside a modal loop of FOX, which waits itself.
  bool waitForEvents(double seconds, int wakeFd, const std::vector<int>& watched) override
  {
    if (inModalLoop())
      return false;
    if (!(seconds > 0.0))
      return false;
    // Whole milliseconds (FOX's timers'), rounded up: a wait that ends a little early
    // would turn the loop for nothing until the time came.
    const double milliseconds = std::ceil(std::min(seconds, 3600.0) * 1000.0);
    return fox_.app_->waitForWork(static_cast<FX::FXuint>(milliseconds), wakeFd, watched);
  }
  // A modal pass for the window: FOX blocks the input to every other window (null: to
  // all of them); the host application lets the way to Quit through, as in any modal
  // loop.
  void pumpEventsInputTo(void* window) override
  {
    fox_.app_->runModalWhileEvents(static_cast<FX::FXWindow*>(window));
  }
  // FOX keeps the registry below $HOME/.foxrc/<vendor>/<application>; it is written
  // here, whole or not at all, rather than by FOX's own writer (which checks no write
  // and writes the file anew, without the comments and blank lines a person put there):
  // only the lines of the entries this run changed are written, the others kept.
  bool saveSettings(std::string& error) override
  {
    FX::FXRegistry& registry = fox_.app_->reg();
    if (!registry.isModified())
      return true;
    const std::string home = FX::FXSystem::getHomeDirectory().text();
    const std::string path = userSettingsPath(registry);
    if (path.empty())
      return true;  // nowhere to keep them, as for FOX
    // Its folders below the home folder, as FOX's writer makes them.
    for (std::size_t slash = path.find('/', home.size()); slash != std::string::npos;
         slash = path.find('/', slash + 1))
    {
      const std::string folder = path.substr(0, slash);
      if (!FX::FXStat::exists(folder.c_str()))
        FX::FXDir::create(folder.c_str());
    }
    std::string notice;
    if (!saveFoxSettings(registry, path, error, nullptr, &fox_.settingsRead_, &notice))
      return false;
    registry.setModified(false);
    error = notice;  // what was merged or left out, for the person
    return true;
  }
  void setHeartbeat(std::function<void()> beat) override { fox_.target_->beat = std::move(beat); }
  // stop() ends every loop that runs, modal ones answering 0 (cancelled).
  void endModalLoops() override
  {
    if (inModalLoop())
      fox_.app_->stop(0);
  }
  bool inModalLoop() const override { return fox_.app_->getModalWindow() != nullptr || fox_.app_->getModality() != FX::MODAL_FOR_NONE; }
  bool closeRequested() const override { return fox_.target_->closeRequested; }
  void reachWhileModal(void* menuTitle) override
  {
    fox_.app_->reachWhileModal(static_cast<FX::FXWindow*>(menuTitle));
  }
  void setKeyHandler(std::function<bool(unsigned int)> keys) override { fox_.target_->keys = std::move(keys); }
  void setShownHandler(std::function<void(void*)> shown) override
  {
    if (!shown)
    {
      fox_.app_->setShownHandler(nullptr);
      return;
    }
    fox_.app_->setShownHandler([shown](FX::FXWindow* window) { shown(window); });
  }

private:
  FoxApplication& fox_;
  bool updatesDue_ = false;
  unsigned long pumps_ = 0;
};
}

std::unique_ptr<HostToolkit> openFoxToolkit(const std::string& display, std::string& error)
{
  FoxApplication* fox = FoxApplication::get(display, error);
  if (fox == nullptr || !fox->borrow(error))
    return nullptr;
  return std::make_unique<FoxToolkit>(*fox);
}

bool foxToolkitBuiltIn() { return true; }
}

#else

namespace korvStandin
{
std::unique_ptr<HostToolkit> openFoxToolkit(const std::string&, std::string& error)
{
  error = "the stand-in was built without the FOX toolkit";
  return nullptr;
}

bool foxToolkitBuiltIn() { return false; }
}

#endif
