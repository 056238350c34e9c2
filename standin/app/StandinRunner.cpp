#include "standin/app/StandinRunner.h"

#include <chrono>
#include <ostream>
#include <thread>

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
  host_->journal().setEnabled(options_.journal);
}

StandinRunner::~StandinRunner() { shutDown(); }

bool StandinRunner::load()
{
  for (const std::string& path : options_.plugins)
  {
    std::string error;
    std::unique_ptr<LoadedPlugin> plugin = LoadedPlugin::open(path, error);
    if (!plugin)
    {
      err_ << "korvid-standin: " << error << std::endl;
      return false;
    }
    if (!plugin->versionAcceptable(host_->buildNumber(), error))
    {
      err_ << "korvid-standin: refused " << error << std::endl;
      return false;
    }
    auto loaded = std::make_unique<Loaded>();
    loaded->plugin = std::move(plugin);
    LoadedPlugin& p = *loaded->plugin;
    p.initialize(*host_);
    loaded->name = p.name();
    if (!p.loadsIn(host_->application()))
    {
      err_ << "korvid-standin: plug-in " << loaded->name << " (" << path << ") does not load in "
           << applicationName(host_->application()) << std::endl;
      p.close();
      p.cleanUp();
      return false;
    }
    p.configureCommandLine(loaded->registry);
    std::vector<std::string> ignored;
    ParsedArguments arguments(options_.pluginOptions, loaded->registry, &ignored);
    p.startUp(arguments);
    out_ << "korvid-standin: loaded " << loaded->name << " from " << path << std::endl;
    loaded_.push_back(std::move(loaded));
  }
  return true;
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
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void StandinRunner::shutDown()
{
  if (shutDown_)
    return;
  shutDown_ = true;
  // The scenario as the run left it, before the plug-ins close.
  if (!loaded_.empty())
  {
    std::string error;
    if (!reportScenario(*host_, options_.scenarioJson, error))
      err_ << "korvid-standin: " << error << std::endl;
  }
  for (auto& loaded : loaded_)
    loaded->plugin->close();
  for (auto& loaded : loaded_)
    loaded->plugin->cleanUp();
  if (!loaded_.empty())
  {
    out_ << "korvid-standin: ran " << loaded_.size() << " plug-in(s) in "
         << applicationName(host_->application()) << ":" << std::endl;
    for (auto& loaded : loaded_)
      out_ << "  " << loaded->name << "  " << loaded->plugin->path() << std::endl;
  }
  // Action callbacks and file delegates are the plug-ins' code: dropped before it goes.
  if (auto* view = host_->family<CommonViewFamily>())
  {
    for (auto& loaded : loaded_)
      view->forgetPlugin(loaded->plugin->pluginHandle());
  }
  loaded_.clear();  // unloads each library
  // What the plug-ins' FOX dialogs remembered (geometry, directories) survives the run.
  if (auto* view = host_->family<CommonViewFamily>())
    view->windows().saveSettings();
}
}
