#include "standin/app/StandinRunner.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <thread>

#include "standin/app/QtEventLoop.h"
#include "standin/host/Families.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/ScenarioReport.h"

namespace korvStandin
{
StandinRunner::StandinRunner(RunOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), host_(std::make_unique<Host>())
{
  host_->setApplication(options_.application);
  host_->setConsole(&out_);
  installServiceFamilies(*host_);
  // The host's own action that shows the "Overlay Messages" table.
  if (auto* view = host_->family<CommonViewFamily>())
    view->actions().createHostAction("Overlay", "Load Overlay Messages");
  host_->journal().setEnabled(!options_.journal.empty());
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
    ignoredOptions.emplace_back();
    ParsedArguments arguments(options_.pluginOptions, loaded->registry, &ignoredOptions.back());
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
  return true;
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

void StandinRunner::run(const std::atomic<bool>& stop)
{
  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  auto nextCallback = start;
  while (!stop.load())
  {
    const auto now = clock::now();
    if (options_.duration >= 0.0 &&
        std::chrono::duration<double>(now - start).count() >= options_.duration)
      break;
    if (now >= nextCallback)
    {
      for (auto& loaded : loaded_)
        loaded->plugin->callback();
      nextCallback = now + std::chrono::duration_cast<clock::duration>(
                               std::chrono::duration<double>(options_.callbackInterval));
    }
    if (auto* core = host_->family<CommonCoreFamily>())
      core->runDueTimeouts();
    if (auto* view = host_->family<CommonViewFamily>())
      view->pumpEvents();
    pumpQtEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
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
  bool written = true;
  // The scenario as the run left it, before the plug-ins close.
  if (!loaded_.empty())
  {
    std::string error;
    if (!reportScenario(*host_, options_.scenarioJson, error))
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
  loaded_.clear();  // unloads each library
  // What the plug-ins' FOX dialogs remembered (geometry, directories) survives the run.
  if (auto* view = host_->family<CommonViewFamily>())
    view->windows().saveSettings();
  return written;
}

bool StandinRunner::writeJournal_()
{
  if (options_.journal.empty())
    return true;
  std::ofstream out(options_.journal, std::ios::binary | std::ios::trunc);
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
  out.close();
  if (!out)
  {
    err_ << "korvid-standin: cannot write the journal to \"" << options_.journal << "\"" << std::endl;
    return false;
  }
  return true;
}
}
