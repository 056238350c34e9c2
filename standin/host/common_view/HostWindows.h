#ifndef KORV_STANDIN_HOST_COMMON_VIEW_HOSTWINDOWS_H
#define KORV_STANDIN_HOST_COMMON_VIEW_HOSTWINDOWS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvStandin
{
// Waits until `wakeFd` (the non-blocking read end of a pipe that something writes to
// wake the host's loop, a signal's handler above all; -1: none) has bytes, one of
// `watched` is readable, or `seconds` passed, then reads what is in `wakeFd`, so that
// the next wait waits again (`watched` are left to their owner). Answers whether one
// of `watched` was readable.
bool waitOnWakeFd(double seconds, int wakeFd, const std::vector<int>& watched = {});
// Reads what is in `wakeFd` without waiting.
void drainWakeUps(int wakeFd);

// The host's own windowing toolkit: one application object and one main window
// that plug-ins build their dialogs and icons on. The host owns them all.
class HostToolkit
{
public:
  virtual ~HostToolkit() = default;
  virtual void* application() = 0;       // FX::FXApp*
  virtual void* mainWindow() = 0;        // FX::FXWindow*, shown
  virtual void* pluginToolbar() = 0;     // opaque to plug-ins
  virtual void* pluginMenuPane() = 0;    // opaque to plug-ins
  virtual void* mainWindowHandle() = 0;  // the main window's system id, pointer-sized
  // Handles the events, timers and chores that are due, without waiting, and what
  // they leave the toolkit to do (drawing, laying out, updating widget states) to
  // the end, within a bounded time.
  virtual void pumpEvents() = 0;
  // Handles the window system's input that has come (clicks, keys, pointer moves, and
  // what they bring: a menu's map and exposure), and the repaints it leaves, without
  // waiting and within a few milliseconds; nothing else of the toolkit's work. For
  // between the slices of long work in one turn of the host's loop, so that a person
  // is answered within a slice, not at the end of the turn. Outside modal loops only.
  virtual void serveInput() {}
  // How many window events the toolkit handled so far (a count that only grows): a
  // change means the screen may have changed.
  virtual unsigned long eventsHandled() const { return 0; }
  // How many times pumpEvents did the toolkit's work (for tests and the loop's counters).
  virtual unsigned long pumps() const { return 0; }
  // Has every widget ask its target for its state again (enabled, checked, ...), as a
  // toolkit does after it ran an application's timer: for after the host ran the
  // plug-ins' code outside the toolkit's events. Done by the next pumpEvents.
  virtual void scheduleUpdates() {}
  // The same while a plug-in's long work waits in a progress dialog: the person's
  // input reaches only `window` (an FX::FXWindow*, the progress dialog's; null: no
  // window) and the way to Quit (the main window's close, the File menu given with
  // reachWhileModal), as during a modal loop; the windows repaint.
  virtual void pumpEventsInputTo(void* window) { pumpEvents(); }
  // Waits (outside the toolkit's modal loops) until the toolkit has something to do:
  // a window event, one of its timers (the plug-ins' windows' too), or, when it has
  // work waiting, not at all; at most `seconds`, and no longer once `wakeFd` has
  // bytes or one of `watched` is readable (see waitOnWakeFd, whose answer it gives).
  // Handles nothing the next pumpEvents would not.
  virtual bool waitForEvents(double seconds, int wakeFd, const std::vector<int>& watched)
  {
    return waitOnWakeFd(seconds, wakeFd, watched);
  }
  // Writes the toolkit's own settings (FOX's application registry: remembered dialog
  // geometry and directories) to the user's files, whole or not at all; a file there
  // that does not read as such settings is kept. Apart from the host registry. False
  // with the reason in `error` when they could not be written; when they were, `error`
  // holds what the person is to be told ("" mostly: another run's changes merged,
  // an entry that could not be written left out).
  virtual bool saveSettings(std::string& error) { return true; }

  // `beat` is called about every 20 ms from the toolkit's own event loop while a
  // modal loop runs in it (a plug-in's dialog or file dialog being executed, a popup
  // menu), when the host's main loop cannot turn, also inside a modal loop started
  // during a beat (the beat keeps itself from turning inside itself); null stops it.
  virtual void setHeartbeat(std::function<void()> beat) {}
  // Ends every modal loop that runs, as cancelled (a dialog answers 0).
  virtual void endModalLoops() {}
  // Whether a modal loop runs.
  virtual bool inModalLoop() const { return false; }
  // The person closed the main window (the window stays; the host decides).
  virtual bool closeRequested() const { return false; }
  // Input to this menu title of the main window (an FX::FXMenuTitle*: File, with Quit)
  // and to its menu goes on reaching them while a modal loop runs, as does the main
  // window's close button, so that the person can end the run whatever a plug-in
  // shows; null: only the close button.
  virtual void reachWhileModal(void* menuTitle) {}
  // Keys pressed while the main window has the focus and none of its widgets took
  // them go to `keys` (the accelerator code, Accelerators.h); it answers whether it
  // used the key. Null: none.
  virtual void setKeyHandler(std::function<bool(unsigned int code)> keys) {}
  // `shown` hears of each top-level window of the process other than the main window
  // (an FX::FXTopWindow*) once it is on the screen (mapped), so that the program can
  // place a window nobody placed. Null: none.
  virtual void setShownHandler(std::function<void(void* topWindow)> shown) {}
};

// The real toolkit: a FOX application and main window on `display` (the DISPLAY
// variable when empty). Null, with the reason in `error`, when the display cannot be
// opened, the stand-in was built without FOX, or another toolkit is open. A process
// has one FOX application: made by the first open and kept until the process ends,
// it is handed out again (main window shown anew) once the previous toolkit closed.
std::unique_ptr<HostToolkit> openFoxToolkit(const std::string& display, std::string& error);
// True when the stand-in was built with FOX.
bool foxToolkitBuiltIn();

// The windows the host serves (services 10 to 14). Without a toolkit every one of
// them is null and nothing else changes.
class HostWindows
{
public:
  // Takes the toolkit; replaces (and closes) one opened before.
  void open(std::unique_ptr<HostToolkit> toolkit) { toolkit_ = std::move(toolkit); }
  void close() { toolkit_.reset(); }
  bool isOpen() const { return toolkit_ != nullptr; }

  void* application() const { return toolkit_ ? toolkit_->application() : nullptr; }
  void* mainWindow() const { return toolkit_ ? toolkit_->mainWindow() : nullptr; }
  void* pluginToolbar() const { return toolkit_ ? toolkit_->pluginToolbar() : nullptr; }
  void* pluginMenuPane() const { return toolkit_ ? toolkit_->pluginMenuPane() : nullptr; }
  void* mainWindowHandle() const { return toolkit_ ? toolkit_->mainWindowHandle() : nullptr; }
  void pumpEvents()
  {
    if (toolkit_)
      toolkit_->pumpEvents();
  }
  void serveInput()
  {
    if (toolkit_)
      toolkit_->serveInput();
  }
  unsigned long eventsHandled() const { return toolkit_ ? toolkit_->eventsHandled() : 0; }
  unsigned long pumps() const { return toolkit_ ? toolkit_->pumps() : 0; }
  void scheduleUpdates()
  {
    if (toolkit_)
      toolkit_->scheduleUpdates();
  }
  void pumpEventsInputTo(void* window)
  {
    if (toolkit_)
      toolkit_->pumpEventsInputTo(window);
  }
  // The toolkit's wait (which empties `wakeFd` when it finds it readable), or
  // without one the wait for `wakeFd` and `watched` alone.
  bool waitForEvents(double seconds, int wakeFd, const std::vector<int>& watched = {})
  {
    if (toolkit_)
      return toolkit_->waitForEvents(seconds, wakeFd, watched);
    return waitOnWakeFd(seconds, wakeFd, watched);
  }
  bool saveSettings(std::string& error) { return !toolkit_ || toolkit_->saveSettings(error); }
  void setHeartbeat(std::function<void()> beat)
  {
    if (toolkit_)
      toolkit_->setHeartbeat(std::move(beat));
  }
  void endModalLoops()
  {
    if (!toolkit_)
      return;
    if (toolkit_->inModalLoop())
      ++modalLoopsEnded_;
    toolkit_->endModalLoops();
  }
  // How often endModalLoops ended running modal loops (the run ended while a dialog
  // waited), so that a dialog can tell "cancelled by the end of the run".
  unsigned long modalLoopsEnded() const { return modalLoopsEnded_; }
  bool inModalLoop() const { return toolkit_ && toolkit_->inModalLoop(); }
  bool closeRequested() const { return toolkit_ && toolkit_->closeRequested(); }
  void reachWhileModal(void* menuTitle)
  {
    if (toolkit_)
      toolkit_->reachWhileModal(menuTitle);
  }
  void setKeyHandler(std::function<bool(unsigned int code)> keys)
  {
    if (toolkit_)
      toolkit_->setKeyHandler(std::move(keys));
  }
  void setShownHandler(std::function<void(void* topWindow)> shown)
  {
    if (toolkit_)
      toolkit_->setShownHandler(std::move(shown));
  }

private:
  std::unique_ptr<HostToolkit> toolkit_;
  unsigned long modalLoopsEnded_ = 0;
};
}

#endif
