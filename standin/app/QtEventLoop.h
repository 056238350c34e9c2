#ifndef KORV_STANDIN_APP_QTEVENTLOOP_H
#define KORV_STANDIN_APP_QTEVENTLOOP_H

// The Qt side of korvid-standin: a host with Qt widgets in it, as Korvid has. Qt
// plug-ins find the host's QApplication and its main window "Korvid (stand-in): Qt windows"
// (or, without them, make an application of their own); the host's main loop runs
// Qt's events, deferred deletions included, and runs them once more after each
// plug-in closes, before its library goes.
//
// The header is free of Qt: the runner calls pumpQtEvents without knowing Qt.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvStandin
{
// Must run first in main, before FOX or Qt open a display: Qt's X11 platform talks
// to the display from more than one thread.
void initialiseXThreads();

// Qt's platform for this run: offscreen (QT_QPA_PLATFORM, when the user did not set
// it) with --headless, or when no display can be opened (display, else $DISPLAY).
// Also sets up what Qt needs and would otherwise warn about on every run: without a
// usable XDG_RUNTIME_DIR, a private one (mode 0700, removed at exit); and the
// warnings of Qt's offscreen platform that say nothing to a person ("This plugin
// does not support propagateSizeHints()", "... raise()") are dropped; every other
// Qt message goes where it went.
void chooseQtPlatform(bool headless, const std::string& display);

// One pass of Qt's event loop, when a Qt application exists: pending events for at
// most maxMilliseconds, then the deferred deletions (which never run outside exec()
// otherwise). Does nothing without an application.
void pumpQtEvents(int maxMilliseconds = 5);
// The same while a plug-in's long work waits in a progress dialog: no user input
// (keys, mouse) is handled, it waits for later, and deferred deletions are left to
// Qt's own loop (an object a plug-in let go may still be in use below the call).
void pumpQtEventsWithoutInput(int maxMilliseconds = 5);

// Whether a Qt top-level window is shown on a display (not Qt's offscreen platform).
bool qtWindowsOnScreen();

// The wake-up of Qt's event loop (GLib's main context's eventfd, which the reader of
// its X connection, posted events and other threads set), as a list of descriptors
// to watch for reading: readable, Qt has events to run. Empty without a Qt
// application, or when Qt's loop does not run on GLib's main context.
const std::vector<int>& qtWakeFds();

// While a Qt modal loop runs (a plug-in's dialog being executed), the host's loop
// cannot turn: `beat` is called about every 20 ms from inside it (the first within
// 100 ms of its start), once a
// QtHostWindow exists. Null stops it.
void setQtModalHeartbeat(std::function<void()> beat);
// Ends every Qt modal dialog as cancelled (rejected) and closes popups, so that the
// loops running them return.
void endQtModalLoops();

// The host's QApplication and main window, from before the plug-ins start until
// after they are unloaded: the window goes first, then the application.
class QtHostWindow
{
public:
  // showWindow: show the main window (the host's windows are on a display) while a
  // plug-in's window is docked in it.
  explicit QtHostWindow(bool showWindow);
  ~QtHostWindow();
  // Where a top-level window of a plug-in that did not place it goes when it is first
  // shown (a window, or a dialog, of that width and height; `open` answers later
  // whether it is still open). Null: where Qt puts it.
  typedef std::function<void(int width, int height, std::function<bool()> open, int& x, int& y)> Placer;
  void setPlacer(Placer placer);
  QtHostWindow(const QtHostWindow&) = delete;
  QtHostWindow& operator=(const QtHostWindow&) = delete;

private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
}

#endif
