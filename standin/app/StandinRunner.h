#ifndef KORV_STANDIN_APP_STANDINRUNNER_H
#define KORV_STANDIN_APP_STANDINRUNNER_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "standin/host/Host.h"
#include "standin/host/PluginLoader.h"

namespace korvStandin
{
// An action the command line asks for (--action NAME or NAME@SECONDS): run once the
// run is that many seconds old.
struct ScheduledAction
{
  std::string name;
  double seconds = 0.0;
};

// Reads "NAME" or "NAME@SECONDS". A trailing "@" followed by a number is the time;
// any other "@" is part of the name. False, with the reason in `error`, for an empty
// name or a time that is not from 0 to a year.
bool parseScheduledAction(const std::string& text, ScheduledAction& out, std::string& error);

// Raises the process's soft limit of open files to its hard limit, as the program
// does at its start: the remote-control server alone may hold about a thousand
// descriptors (sessions open and closing), past the usual soft limit of 1,024. False,
// with the reason in `error`, when the limit could not be read or raised.
bool raiseOpenFileLimit(std::string& error);

// Wakes the loop of a run (StandinRunner::run) from its wait between turns, so that
// it sees at once the flag it watches: what a signal's handler calls after setting
// it. Safe in a signal handler; from any thread.
void wakeRunLoop();

// The name a plug-in library is addressed by on the command line: its file name
// without folder, "lib" and ".so..." ("/x/libkestrix.so" -> "kestrix").
std::string libraryStem(const std::string& path);

struct RunOptions
{
  Application application = Application::Korvid;
  std::vector<std::string> plugins;        // library paths
  std::vector<std::string> pluginOptions;  // everything after "--"
  double duration = -1.0;                  // seconds; negative: until stopped
  double callbackInterval = 0.1;           // seconds between periodic callbacks
  std::string journal;       // where to write every service request at exit; empty: not kept
  std::string scenarioJson;  // where to write the scenario as JSON at exit; empty: nowhere
  std::vector<ScheduledAction> actions;  // run in time order, those at the same time in order given
};

// Runs the host's life cycle over a set of plug-ins: load, ask, configure, start,
// call back periodically, close, clean up, unload.
class StandinRunner
{
public:
  StandinRunner(RunOptions options, std::ostream& out, std::ostream& err);
  ~StandinRunner();

  // Loads and starts every plug-in, as a host does: a library that cannot be
  // loaded, is loaded already, or refuses this application is skipped with one line
  // on the error stream. Then each plug-in option (after "--") that no loaded
  // plug-in registered is named once. Answers false when no plug-in loaded.
  bool load();
  // The main loop: periodic callbacks until the duration ends, `stop` is set or the
  // person closes the host's main window. The scheduled actions run when their time
  // comes (one that does not exist or is disabled then is named on the error
  // stream). While a plug-in runs a modal loop (FOX or Qt) the loop keeps turning
  // from inside it; when the run ends then, the modal loops end as cancelled.
  // Between turns it waits for what comes next (a window event, a timer of the
  // toolkit's, the next callback, timeout, action or redraw, the end of the run) and
  // for wakeRunLoop, at most kLongestWait; with nothing to do it costs nothing.
  void run(const std::atomic<bool>& stop);
  // How long the loop may wait before its next turn, from now: seconds.
  double secondsToNextTurn() const;
  static constexpr double kLongestWait = 0.1;     // seconds
  static constexpr double kQtWindowWait = 0.02;  // seconds, while a Qt window is on a display
  // The flag run() will watch, known from now on: set during the loading (a signal
  // while a plug-in reads a large file at its start), it ends the run as soon as that
  // work asks its progress dialog whether it is cancelled.
  void watchStop(const std::atomic<bool>& stop) { stop_ = &stop; }
  // One turn of that loop, without waiting: the actions that are due, the periodic
  // callback and the redraw of the view when their time came (a redraw also when a
  // plug-in asked for one), the due timeouts, the dialogs shown to be printed, the
  // window events. The first turn starts the run's time. False, doing nothing, once
  // the duration is over or the main window was closed.
  bool turn();
  // Called once in every turn of the loop, before the window events are handled,
  // except in turns made from inside a modal loop: what the program shows on the
  // screen is brought up to date there. Null: nothing.
  void setTurnHook(std::function<void()> hook) { turnHook_ = std::move(hook); }
  // Called once in every turn of the loop after the window events were handled (and
  // with them what the toolkit drew and laid out), except in turns made from inside a
  // modal loop: what is reported of the screen is read there. Null: nothing.
  void setAfterEventsHook(std::function<void()> hook) { afterEventsHook_ = std::move(hook); }
  // While a plug-in's long work lets the host run its pending events (its progress
  // dialog's runWhileEvents): brings that one dialog on the screen up to date and
  // answers its FOX window (an FX::FXWindow*, null when not shown), the only window
  // that takes the person's input then besides the way to Quit. Null: none.
  void setProgressView(std::function<void*(void* progressDialog)> view) { progressView_ = std::move(view); }
  // The size in pixels of the view the plug-ins are told of with every redraw.
  void setViewSize(int width, int height)
  {
    viewWidth_ = width;
    viewHeight_ = height;
  }
  // A drawn view (the plan view) sends the draw hooks from its own paint; the loop
  // then leaves them to it, so no plug-in is asked to draw twice per frame.
  void setDrawHooksFromView(bool fromView) { drawHooksFromView_ = fromView; }
  // For --help: writes the command-line options each plug-in registers, loading
  // every library only as far as that (nothing is started), then unloads them.
  void describePluginOptions(std::ostream& out);
  // Writes every registered action, one line each: name, group and hot keys,
  // separated by tabs, in name order.
  void listActions(std::ostream& out);
  // Writes the scenario and the journal when asked to, closes, cleans up and unloads
  // every plug-in, then prints what was loaded. False when a file it was asked to
  // write could not be written (said on the error stream); later calls answer true.
  bool shutDown();

  Host& host() { return *host_; }
  // How often the memory of a burst of removals was given back (for tests).
  std::size_t releasesAfterBurst() const { return releases_; }
  // The handle the host knows a loaded plug-in by (what its journal entries carry),
  // by the plug-in's name; null when no such plug-in is loaded.
  void* pluginHandle(const std::string& name) const;
  // The plug-ins that take messages now (loaded and not closed), in load order.
  std::vector<LoadedPlugin*> livePlugins() const;

private:
  struct Loaded
  {
    std::unique_ptr<LoadedPlugin> plugin;
    std::string name;
    std::vector<std::string> names;  // what addressed options may call it: library stem, name
    CommandLineRegistry registry;
  };

  RunOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Host> host_;
  std::vector<std::unique_ptr<Loaded>> loaded_;
  bool shutDown_ = false;
  // The loop's state.
  static constexpr double kRedrawInterval = 0.1;  // seconds
  // Work of a turn that took this long is followed by the window system's input.
  static constexpr std::chrono::milliseconds kServeInputAfter{10};
  bool turning_ = false;
  const std::atomic<bool>* stop_ = nullptr;
  bool inHeartbeat_ = false;
  bool inProgressEvents_ = false;
  std::function<void*(void*)> progressView_;
  bool closing_ = false;
  std::function<void()> turnHook_;
  std::function<void()> afterEventsHook_;
  std::chrono::steady_clock::time_point start_, nextCallback_, nextRedraw_;
  // Plug-in timeouts ran since the widgets were last asked for their state, which is
  // done again once nextUpdates_ comes.
  bool updatesAfterTimeouts_ = false;
  std::chrono::steady_clock::time_point nextUpdates_;
  std::chrono::steady_clock::time_point nextQtEvents_;  // when Qt's events are run again
  std::size_t nextAction_ = 0;
  int redrawsSeen_ = 0;
  // When the toolkit's work was last done to the end: its events handled, the
  // host-drawn widgets' revision.
  unsigned long eventsPumped_ = 0;
  std::uint64_t widgetsPumped_ = 0;
  bool qtWoken_ = false;  // the last wait found Qt's wake-up readable
  bool drawHooksFromView_ = false;
  int viewWidth_ = 800;
  int viewHeight_ = 600;

  // Once a burst of removals is over (the scenario holds far fewer entities than at
  // its largest, and has held that many for a while), what the burst made the host
  // and the plug-ins hold and then freed goes back to the system: the scenario's hash
  // tables shrink, and the C library's heap returns its free pages.
  static constexpr std::size_t kBurstOfRemovals = 1000;  // entities
  static constexpr double kBurstOverAfter = 2.0;         // seconds
  std::size_t mostEntities_ = 0;
  std::size_t entitiesSeen_ = 0;
  std::chrono::steady_clock::time_point entitiesSeenSince_;
  std::size_t releases_ = 0;
  void releaseAfterBurst_(std::chrono::steady_clock::time_point now);

  void reportUnknownOptions_(const std::vector<std::vector<std::string>>& ignored);
  // Names each addressed option whose plug-in is not loaded or did not register it.
  void reportAddressedOptions_(const std::vector<std::string>& refused);
  // Tells once, after the plug-ins started, of each menu entry whose text names a hot
  // key that runs another action (a second plug-in asking for a key taken) or none:
  // the entry is shown without it.
  void tellMenuKeysNotTheirs_();
  void runAction_(const ScheduledAction& action);
  // From inside a toolkit's modal loop: ends the modal loops when the run is over,
  // else turns the host's loop once.
  void heartbeat_();
  // A progress dialog's runWhileEvents, from inside a plug-in's long work.
  void runProgressEvents_(void* progressDialog);
  bool runOver_() const;
  void endModalLoops_();
  void printShownDialogs_();
  bool writeJournal_();
};
}

#endif
