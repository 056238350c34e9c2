#include "standin/app/StandinRunner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <thread>

#include "core/FileWrite.h"
#include "core/FreedHeap.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "standin/app/QtEventLoop.h"
#include "standin/host/Families.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/ScenarioReport.h"
#include "standin/host/gui/GuiFamily.h"

namespace korvStandin
{
namespace
{
constexpr double kLongestDelay = 31536000.0;  // a year, as --duration

// The pipe that wakes a run's loop from its wait (wakeRunLoop): made before main,
// both ends non-blocking, so that a signal's handler never waits on it.
struct WakePipe
{
  int fds[2] = {-1, -1};
  WakePipe()
  {
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
      fds[0] = fds[1] = -1;
  }
  ~WakePipe()
  {
    for (int fd : fds)
    {
      if (fd >= 0)
        ::close(fd);
    }
  }
};
WakePipe g_wakePipe;

// The whole text as a finite number.
bool readNumber(const std::string& text, double& value)
{
  char* end = nullptr;
  errno = 0;
  value = korvCore::cLocaleStrtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && errno == 0 && std::isfinite(value);
}
}

void wakeRunLoop()
{
  const int saved = errno;
  if (g_wakePipe.fds[1] >= 0)
  {
    const char byte = 1;
    // A full pipe wakes the loop as well as one byte more would.
    (void)!::write(g_wakePipe.fds[1], &byte, 1);
  }
  errno = saved;
}

bool raiseOpenFileLimit(std::string& error)
{
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
  {
    error = std::string("cannot read the limit of open files: ") + std::strerror(errno);
    return false;
  }
  if (limit.rlim_cur == limit.rlim_max)
    return true;
  const rlim_t soft = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
  {
    error = "cannot raise the limit of open files from " + std::to_string(soft) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string libraryStem(const std::string& path)
{
  std::string stem = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  if (stem.rfind("lib", 0) == 0)
    stem = stem.substr(3);
  const std::size_t dot = stem.find(".so");
  return dot == std::string::npos ? stem : stem.substr(0, dot);
}

bool parseScheduledAction(const std::string& text, ScheduledAction& out, std::string& error)
{
  ScheduledAction action;
  action.name = text;
  const std::size_t at = text.rfind('@');
  double seconds = 0.0;
  if (at != std::string::npos && readNumber(text.substr(at + 1), seconds))
  {
    if (seconds < 0.0 || seconds > kLongestDelay)
    {
      error = "\"" + text + "\": the time after \"@\" must be a number of seconds from 0 to " +
              std::to_string(static_cast<long>(kLongestDelay));
      return false;
    }
    action.name = text.substr(0, at);
    action.seconds = seconds;
  }
  if (action.name.empty())
  {
    error = "\"" + text + "\": an action name is needed";
    return false;
  }
  out = action;
  return true;
}
StandinRunner::StandinRunner(RunOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), host_(std::make_unique<Host>())
{
  std::stable_sort(options_.actions.begin(), options_.actions.end(),
                   [](const ScheduledAction& a, const ScheduledAction& b) { return a.seconds < b.seconds; });
  host_->setApplication(options_.application);
  host_->setConsole(&out_);
  installServiceFamilies(*host_);
  // The host's own action that shows the "Overlay Messages" table.
  if (auto* view = host_->family<CommonViewFamily>())
    view->actions().createHostAction("Overlay", "Load Overlay Messages");
  host_->journal().setEnabled(!options_.journal.empty());
  // A plug-in's long work (a large file read) hears of the end of the run through its
  // progress dialog, and lets the windows have their events there.
  host_->setRunEndingQuery([this] { return runOver_(); });
  if (auto* gui = host_->family<GuiFamily>())
    gui->setProgressEvents([this](void* progressDialog) { runProgressEvents_(progressDialog); });
  // The registry file is written once a turn (and at the end), not once per value.
  if (auto* gui = host_->family<GuiFamily>())
    gui->registry().setWritesPutOff(true);
  // The host's events go to every plug-in that started and has not closed.
  host_->addEventListener([this](int event, void* data) {
    for (const auto& loaded : loaded_)
    {
      if (loaded->plugin->closed())
        continue;
      PIFunctionParams_t params;
      params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(event);
      params.pointers[PI_PARAM_EVENT_DATA] = data;
      loaded->plugin->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
    }
  });
}

StandinRunner::~StandinRunner() { shutDown(); }

bool StandinRunner::load()
{
  std::vector<std::vector<std::string>> ignoredOptions;
  std::vector<std::string> refusedOptions;  // addressed to a plug-in that did not register them
  for (const std::string& path : options_.plugins)
  {
    std::string error;
    std::unique_ptr<LoadedPlugin> plugin = LoadedPlugin::open(path, error);
    if (!plugin)
    {
      err_ << "korvid-standin: " << error << "; skipped" << std::endl;
      continue;
    }
    const LoadedPlugin* same = nullptr;
    for (const auto& loaded : loaded_)
    {
      if (loaded->plugin->sameLibraryAs(*plugin))
        same = loaded->plugin.get();
    }
    if (same != nullptr)
    {
      // One library image holds one plug-in: a second copy would share its state.
      err_ << "korvid-standin: " << path << " is the library already loaded from " << same->path()
           << "; skipped" << std::endl;
      continue;
    }
    if (!plugin->versionAcceptable(host_->buildNumber(), error))
    {
      err_ << "korvid-standin: refused " << error << "; skipped" << std::endl;
      continue;
    }
    auto loaded = std::make_unique<Loaded>();
    loaded->plugin = std::move(plugin);
    LoadedPlugin& p = *loaded->plugin;
    p.initialize(*host_);
    loaded->name = p.name();
    if (!p.loadsIn(host_->application()))
    {
      err_ << "korvid-standin: plug-in " << loaded->name << " (" << path << ") does not load in "
           << applicationName(host_->application()) << "; skipped" << std::endl;
      p.close();
      p.cleanUp();
      continue;
    }
    p.configureCommandLine(loaded->registry);
    loaded->names = {libraryStem(path), loaded->name};
    ignoredOptions.emplace_back();
    ParsedArguments arguments(options_.pluginOptions, loaded->registry, &ignoredOptions.back(), loaded->names,
                              &refusedOptions);
    p.startUp(arguments);
    out_ << "korvid-standin: loaded " << loaded->name << " from " << path << std::endl;
    loaded_.push_back(std::move(loaded));
  }
  if (loaded_.empty())
  {
    err_ << "korvid-standin: no plug-in loaded" << std::endl;
    return false;
  }
  reportUnknownOptions_(ignoredOptions);
  reportAddressedOptions_(refusedOptions);
  tellMenuKeysNotTheirs_();
  return true;
}

void StandinRunner::tellMenuKeysNotTheirs_()
{
  GuiFamily* gui = host_->family<GuiFamily>();
  CommonViewFamily* view = host_->family<CommonViewFamily>();
  if (gui == nullptr || view == nullptr)
    return;
  const WidgetModel& model = gui->widgets();
  for (void* handle : model.subtree(nullptr))
  {
    const Widget* w = model.find(handle);
    if (w == nullptr || w->kind != WidgetKind::MenuItem)
      continue;
    // "label\tkey\thelp"
    const std::size_t tab = w->text.find('\t');
    if (tab == std::string::npos)
      continue;
    const std::string label = w->text.substr(0, tab);
    const std::string key = w->text.substr(tab + 1, w->text.find('\t', tab + 1) - tab - 1);
    std::string instead;
    if (key.empty() || !view->actions().menuKeyShown(key, w->functors, &instead).empty())
      continue;
    std::string who = "a plug-in";
    for (const auto& loaded : loaded_)
    {
      if (loaded->plugin->pluginHandle() == w->plugin)
        who = loaded->name;
    }
    out_ << "korvid-standin: " << who << " asks for the hot key \"" << key << "\" on \"" << label << "\", which "
         << (instead.empty() ? std::string("runs no action") : "is taken: it runs \"" + instead + "\"") << "; \""
         << label << "\" is shown without it" << std::endl;
  }
}

void StandinRunner::reportAddressedOptions_(const std::vector<std::string>& refused)
{
  for (const std::string& arg : options_.pluginOptions)
  {
    std::string plugin;
    std::string option;
    if (!splitAddressedOption(arg, plugin, option))
      continue;
    bool named = false;
    for (const auto& loaded : loaded_)
    {
      for (const std::string& n : loaded->names)
        named = named || korvCore::caseEqual(n, plugin);
    }
    if (!named)
      err_ << "korvid-standin: no loaded plug-in is called \"" << plugin << "\" (" << arg << "); ignored" << std::endl;
    else if (std::find(refused.begin(), refused.end(), arg) != refused.end())
      err_ << "korvid-standin: plug-in " << plugin << " takes no option " << arg.substr(arg.find(':') + 1)
           << "; ignored" << std::endl;
  }
}

void StandinRunner::reportUnknownOptions_(const std::vector<std::vector<std::string>>& ignored)
{
  // An option every loaded plug-in passed over; its value (if any) is not named.
  std::vector<std::string> said;
  for (const std::string& option : ignored.front())
  {
    if (option.size() < 2 || option[0] != '-')
      continue;
    bool everyoneIgnored = true;
    for (const auto& list : ignored)
      everyoneIgnored = everyoneIgnored && std::find(list.begin(), list.end(), option) != list.end();
    if (!everyoneIgnored || std::find(said.begin(), said.end(), option) != said.end())
      continue;
    said.push_back(option);
    err_ << "korvid-standin: no loaded plug-in takes the option " << option << "; ignored" << std::endl;
  }
}

void StandinRunner::describePluginOptions(std::ostream& out)
{
  out << "\nOptions of the plug-ins (after \"--\"):" << std::endl;
  for (const std::string& path : options_.plugins)
  {
    std::string error;
    std::unique_ptr<LoadedPlugin> plugin = LoadedPlugin::open(path, error);
    if (!plugin || !plugin->versionAcceptable(host_->buildNumber(), error))
    {
      out << "  " << path << ": " << error << std::endl;
      continue;
    }
    plugin->initialize(*host_);
    const std::string name = plugin->name();
    CommandLineRegistry registry;
    plugin->configureCommandLine(registry);
    out << "  " << libraryStem(path) << " (" << name << ")" << (registry.entries().empty() ? ": none" : ":")
        << std::endl;
    for (const CommandLineRegistry::Entry& e : registry.entries())
    {
      std::string left = "    " + libraryStem(path) + ":" + e.name + (e.takesValue ? "=VALUE" : "");
      left.resize(std::max<std::size_t>(left.size() + 2, 36), ' ');
      out << left << e.description << std::endl;
    }
    plugin->close();
    plugin->cleanUp();
    host_->forgetPlugin(plugin->pluginHandle());
    host_->forgetPluginCode(plugin->codeAddress());
  }
}

void StandinRunner::listActions(std::ostream& out)
{
  auto* view = host_->family<CommonViewFamily>();
  if (view == nullptr)
    return;
  const Actions& actions = view->actions();
  out << "action\tgroup\thot keys" << std::endl;
  const std::vector<Actions::Binding> bindings = actions.bindings();
  for (const std::string& name : actions.names())
  {
    std::string keys;
    for (const Actions::Binding& b : bindings)
    {
      const std::string text = unparseAcceleratorCode(b.key);
      if (b.action != name || text.empty())
        continue;
      keys += (keys.empty() ? "" : " ") + text;
    }
    out << name << '\t' << actions.find(name)->group << '\t' << keys << std::endl;
  }
}

void StandinRunner::runAction_(const ScheduledAction& scheduled)
{
  auto* view = host_->family<CommonViewFamily>();
  const Actions::Action* action = view != nullptr ? view->actions().find(scheduled.name) : nullptr;
  if (action == nullptr)
  {
    err_ << "korvid-standin: --action: no action \"" << scheduled.name
         << "\" (--list-actions names them); ignored" << std::endl;
    return;
  }
  if (!action->enabled)
  {
    err_ << "korvid-standin: --action: the action \"" << scheduled.name << "\" is disabled; not run" << std::endl;
    return;
  }
  host_->say("action \"" + scheduled.name + "\"");
  view->actions().execute(scheduled.name);
}

void StandinRunner::run(const std::atomic<bool>& stop)
{
  stop_ = &stop;
  auto* view = host_->family<CommonViewFamily>();
  if (view != nullptr)
    view->windows().setHeartbeat([this] { heartbeat_(); });
  setQtModalHeartbeat([this] { heartbeat_(); });
  // Between turns the loop waits for what comes next (a plug-in's timeout of 0 ms,
  // which it asks for while it has work waiting, runs at once).
  while (!stop.load() && turn())
  {
    if (stop.load())
      break;
    const double wait = secondsToNextTurn();
    if (wait <= 0.0)
    {
      host_->noteLoopStraightOn();
      std::this_thread::yield();
      continue;
    }
    // Qt's wake-up ends the wait too: its events (a person's input in a Qt window, a
    // repaint it asked for) run when they come.
    const std::vector<int>& qt = qtWakeFds();
    const bool qtReadable = view != nullptr ? view->windows().waitForEvents(wait, g_wakePipe.fds[0], qt)
                                            : waitOnWakeFd(wait, g_wakePipe.fds[0], qt);
    qtWoken_ = qtWoken_ || qtReadable;
  }
  // Dialogs shown in the last turn are printed too, once the plug-ins filled them.
  auto* gui = host_->family<GuiFamily>();
  if (gui != nullptr && gui->dialogsToPrint())
  {
    for (auto& loaded : loaded_)
      loaded->plugin->callback();
    printShownDialogs_();
  }
}

double StandinRunner::secondsToNextTurn() const
{
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  const auto until = [&now](clock::time_point at) { return std::chrono::duration<double>(at - now).count(); };
  double wait = kLongestWait;
  if (!turning_)
    return 0.0;
  // Qt's next pass at its pace (its wake-up ends the wait before, see run).
  wait = std::min(wait, until(nextQtEvents_));
  wait = std::min(wait, until(nextCallback_));
  if (!drawHooksFromView_)
    wait = std::min(wait, until(nextRedraw_));
  if (updatesAfterTimeouts_)
    wait = std::min(wait, until(nextUpdates_));
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (nextAction_ < options_.actions.size())
    wait = std::min(wait, options_.actions[nextAction_].seconds - elapsed);
  if (options_.duration >= 0.0)
    wait = std::min(wait, options_.duration - elapsed);
  auto* view = host_->family<CommonViewFamily>();
  if (view != nullptr && view->feedback().redraws() != redrawsSeen_ && !drawHooksFromView_)
    return 0.0;
  if (auto* core = host_->family<CommonCoreFamily>())
    wait = core->timeouts().waitBeforeNextPass(host_->clock().now(), std::max(wait, 0.0));
  return std::max(wait, 0.0);
}

void StandinRunner::heartbeat_()
{
  if (runOver_())
  {
    endModalLoops_();
    return;
  }
  if (inHeartbeat_ || inProgressEvents_)
    return;
  inHeartbeat_ = true;
  turn();
  inHeartbeat_ = false;
  if (runOver_())
    endModalLoops_();
}

void StandinRunner::runProgressEvents_(void* progressDialog)
{
  // A plug-in's work waits below this call. The windows get their events, the person's
  // input only for the progress dialog and the way to Quit, and Qt's events run
  // without user input; nothing of the loop's own work runs (no periodic callback,
  // timeout, action or redraw), so no plug-in is entered again from here. What ends
  // the run is noticed as in a modal loop, and the dialog answers as cancelled.
  if (inProgressEvents_)
    return;
  inProgressEvents_ = true;
  void* window = progressView_ ? progressView_(progressDialog) : nullptr;
  if (auto* view = host_->family<CommonViewFamily>())
    view->windows().pumpEventsInputTo(window);
  pumpQtEventsWithoutInput(0);
  inProgressEvents_ = false;
  if (runOver_())
    endModalLoops_();
}

bool StandinRunner::runOver_() const
{
  if (closing_ || (stop_ != nullptr && stop_->load()))
    return true;
  auto* view = host_->family<CommonViewFamily>();
  if (view != nullptr && view->windows().closeRequested())
    return true;
  return turning_ && options_.duration >= 0.0 &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() >= options_.duration;
}

void StandinRunner::endModalLoops_()
{
  if (auto* view = host_->family<CommonViewFamily>())
    view->windows().endModalLoops();
  endQtModalLoops();
}

void StandinRunner::printShownDialogs_()
{
  if (auto* gui = host_->family<GuiFamily>())
    gui->printShownDialogs();
}

bool StandinRunner::turn()
{
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  host_->noteLoopTurn();
  if (!turning_)
  {
    turning_ = true;
    start_ = now;
    nextCallback_ = now;
    nextRedraw_ = now;
  }
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // Actions that are due run before the end is checked: "--duration 0" still runs
  // those asked for at the start.
  // Whether the plug-ins' code ran in this turn outside the toolkit's events: their
  // own windows are then asked for their state (their update handlers) as a toolkit
  // does after an application's timer.
  bool pluginsRan = false;
  while (nextAction_ < options_.actions.size() && options_.actions[nextAction_].seconds <= elapsed)
  {
    runAction_(options_.actions[nextAction_++]);
    pluginsRan = true;
  }
  if (options_.duration >= 0.0 && elapsed >= options_.duration)
    return false;
  auto* view = host_->family<CommonViewFamily>();
  if (view != nullptr && view->windows().closeRequested())
    return false;
  // Between the plug-ins' slices of work (each may take a good part of a tenth of a
  // second in a burst) the window system's input that came is served, so that a click
  // or a key waits for one slice, not for the turn; after work that took a moment
  // only (a turn of quick polls does not look at the X connection).
  auto served = now;
  const auto serveInput = [this, view, &served] {
    const auto at = clock::now();
    if (view == nullptr || inHeartbeat_ || at - served < kServeInputAfter)
      return;
    view->windows().serveInput();
    served = clock::now();
  };
  bool calledBack = false;
  if (now >= nextCallback_)
  {
    calledBack = true;
    for (auto& loaded : loaded_)
    {
      loaded->plugin->callback();
      serveInput();
    }
    nextCallback_ = now + std::chrono::duration_cast<clock::duration>(
                              std::chrono::duration<double>(options_.callbackInterval));
  }
  // After the plug-ins' timeouts (a plug-in may poll a socket a hundred times a
  // second) the widgets are asked for their state at their pace, not at every one.
  if (auto* core = host_->family<CommonCoreFamily>())
  {
    // Input is served between two plug-ins' timeouts too (kestrix's turn and Geo
    // Alerts' slice of new platforms may both be due in a burst).
    updatesAfterTimeouts_ = core->runDueTimeouts(serveInput) > 0 || updatesAfterTimeouts_;
    serveInput();
  }
  if (updatesAfterTimeouts_ && now >= nextUpdates_)
    pluginsRan = true;
  pluginsRan = pluginsRan || calledBack;
  if (pluginsRan)
  {
    updatesAfterTimeouts_ = false;
    nextUpdates_ = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kRedrawInterval));
  }
  // The view is redrawn at its pace and whenever a plug-in asks for a redraw.
  const int redraws = view != nullptr ? view->feedback().redraws() : 0;
  bool drew = false;
  if (!drawHooksFromView_ && (now >= nextRedraw_ || redraws != redrawsSeen_))
  {
    drew = true;
    redrawsSeen_ = redraws;
    for (auto& loaded : loaded_)
    {
      loaded->plugin->preDraw(viewWidth_, viewHeight_);
      loaded->plugin->drawOnRefresh(viewWidth_, viewHeight_);
      serveInput();
    }
    nextRedraw_ = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kRedrawInterval));
  }
  // What the plug-ins showed, filled in their callback by now, is printed when asked for.
  if (calledBack)
  {
    printShownDialogs_();
    host_->tellRepeatedRefusals();
  }
  auto* gui = host_->family<GuiFamily>();
  if (gui != nullptr)
    gui->registry().flush();
  if (turnHook_ && !inHeartbeat_)
    turnHook_();
  if (view != nullptr)
  {
    if (pluginsRan)
      view->windows().scheduleUpdates();
    // The toolkit's work is done to the end after its events, after the plug-ins'
    // callback, actions or drawing, after a change of the host-drawn widgets, and
    // when its widgets are to be asked for their state. A turn that only ran plug-in
    // timeouts that changed none of these (a server polling its sockets a hundred
    // times a second) leaves it to the wait: before it waits FOX does what such a
    // handler gave it (a layout, a repaint of its own window), a piece at a time.
    const unsigned long events = view->windows().eventsHandled();
    const std::uint64_t widgets = gui != nullptr ? gui->widgets().revision() : 0;
    if (pluginsRan || drew || events == 0 || events != eventsPumped_ || widgets != widgetsPumped_ || inHeartbeat_)
    {
      view->pumpEvents();
      eventsPumped_ = view->windows().eventsHandled();
      widgetsPumped_ = widgets;
    }
  }
  // Qt's events when its wake-up was seen (the wait watches it), else at the loop's
  // longest wait (its timers; the loop may turn a hundred times a second for a
  // plug-in that polls a socket; a Qt loop not on GLib's context has no wake-up to
  // watch: every kQtWindowWait while a Qt window is on a display); inside a modal
  // loop at every beat.
  if (inHeartbeat_ || qtWoken_ || now >= nextQtEvents_)
  {
    pumpQtEvents();
    qtWoken_ = false;
    const double pace = !qtWakeFds().empty() || !qtWindowsOnScreen() ? kLongestWait : kQtWindowWait;
    nextQtEvents_ = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(pace));
  }
  if (afterEventsHook_ && !inHeartbeat_)
    afterEventsHook_();
  releaseAfterBurst_(now);
  return true;
}

void StandinRunner::releaseAfterBurst_(std::chrono::steady_clock::time_point now)
{
  auto* data = host_->family<DataFamily>();
  if (data == nullptr)
    return;
  const std::size_t entities = data->scenario().entities().size();
  mostEntities_ = std::max(mostEntities_, entities);
  if (entities != entitiesSeen_)
  {
    entitiesSeen_ = entities;
    entitiesSeenSince_ = now;
    return;
  }
  if (mostEntities_ - entities < kBurstOfRemovals ||
      std::chrono::duration<double>(now - entitiesSeenSince_).count() < kBurstOverAfter)
    return;
  const std::size_t went = mostEntities_ - entities;
  mostEntities_ = entities;
  data->scenario().shrinkAfterBurst();
  // glibc keeps freed memory in its heaps (and each thread's arena) for the next
  // allocations; what a burst of 50,000 platforms freed would stay resident.
  korvCore::giveBackFreedHeap();
  ++releases_;
  // Once a burst: a watcher of the run (the burst benchmark) knows the platforms went.
  out_ << "korvid-standin: a burst of " << went << " removals is over (" << entities
       << " entities left); what it left free is given back" << std::endl;
}

std::vector<LoadedPlugin*> StandinRunner::livePlugins() const
{
  std::vector<LoadedPlugin*> live;
  for (const auto& loaded : loaded_)
  {
    if (!loaded->plugin->closed())
      live.push_back(loaded->plugin.get());
  }
  return live;
}

bool StandinRunner::shutDown()
{
  if (shutDown_)
    return true;
  shutDown_ = true;
  // A modal loop a closing plug-in starts ends at once, as cancelled.
  closing_ = true;
  bool written = true;
  // The scenario as the run left it, before the plug-ins close.
  if (!loaded_.empty())
  {
    std::string error;
    const auto nameOf = [this](void* handle) {
      for (const auto& loaded : loaded_)
        if (loaded->plugin->pluginHandle() == handle)
          return loaded->names.empty() || loaded->names.front() == loaded->name
                     ? loaded->name
                     : loaded->names.front() + " (" + loaded->name + ")";
      return std::string();
    };
    if (!reportScenario(*host_, options_.scenarioJson, error, nameOf))
    {
      err_ << "korvid-standin: " << error << std::endl;
      written = written && options_.scenarioJson.empty();
    }
  }
  // Qt events a plug-in posted (deferred deletions above all) run while its code is
  // still loaded.
  for (auto& loaded : loaded_)
  {
    loaded->plugin->close();
    pumpQtEvents(0);
  }
  for (auto& loaded : loaded_)
    loaded->plugin->cleanUp();
  pumpQtEvents(0);
  // What the plug-ins stored as they closed is in the registry file now; the counts of
  // repeated refusals are told.
  if (auto* gui = host_->family<GuiFamily>())
    gui->registry().flush(true);
  host_->tellRepeatedRefusals(true);
  if (!loaded_.empty())
  {
    out_ << "korvid-standin: ran " << loaded_.size() << " plug-in(s) in "
         << applicationName(host_->application()) << ":" << std::endl;
    for (auto& loaded : loaded_)
      out_ << "  " << loaded->name << "  " << loaded->plugin->path() << std::endl;
  }
  written = writeJournal_() && written;
  // Callbacks, observers, delegates and named services are the plug-ins' code:
  // every family drops them before the code goes.
  for (auto& loaded : loaded_)
    host_->forgetPlugin(loaded->plugin->pluginHandle());
  // Objects the host keeps but a plug-in's code made (zones) go while that code is loaded.
  for (auto& loaded : loaded_)
    host_->forgetPluginCode(loaded->plugin->codeAddress());
  if (auto* view = host_->family<CommonViewFamily>())
    view->windows().setHeartbeat(nullptr);
  setQtModalHeartbeat(nullptr);
  loaded_.clear();  // unloads each library
  // What the plug-ins' FOX dialogs remembered (geometry, directories) survives the run.
  if (auto* view = host_->family<CommonViewFamily>())
  {
    std::string error;
    if (!view->windows().saveSettings(error))
    {
      host_->reportProblem(error);
      written = false;
    }
    else if (!error.empty())
      host_->say(error);
  }
  return written;
}

void* StandinRunner::pluginHandle(const std::string& name) const
{
  for (const auto& loaded : loaded_)
  {
    if (loaded->name == name)
      return loaded->plugin->pluginHandle();
  }
  return nullptr;
}

bool StandinRunner::writeJournal_()
{
  if (options_.journal.empty())
    return true;
  std::string error;
  const bool written = korvCore::writeFileWhole(
      options_.journal,
      [this](std::ostream& out) {
        for (const JournalEntry& entry : host_->journal().entries())
        {
          std::string who = "(no plug-in)";
          for (const auto& loaded : loaded_)
          {
            if (loaded->plugin->pluginHandle() == entry.plugin)
              who = loaded->name;
          }
          out << who << '\t' << formatJournalEntry(entry) << '\n';
        }
      },
      error);
  if (!written)
    err_ << "korvid-standin: the journal: " << error << std::endl;
  return written;
}
}
