#ifndef KORV_STANDIN_APP_STANDINRUNNER_H
#define KORV_STANDIN_APP_STANDINRUNNER_H

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "standin/host/Host.h"
#include "standin/host/PluginLoader.h"

namespace korvStandin
{
struct RunOptions
{
  Application application = Application::Korvid;
  std::vector<std::string> plugins;        // library paths
  std::vector<std::string> pluginOptions;  // everything after "--"
  double duration = -1.0;                  // seconds; negative: until stopped
  double callbackInterval = 0.1;           // seconds between periodic callbacks
  bool journal = false;
  std::string scenarioJson;  // where to write the scenario as JSON at exit; empty: nowhere
};

// Runs the host's life cycle over a set of plug-ins: load, ask, configure, start,
// call back periodically, close, clean up, unload.
class StandinRunner
{
public:
  StandinRunner(RunOptions options, std::ostream& out, std::ostream& err);
  ~StandinRunner();

  // Loads and starts every plug-in. Answers false (after a one-line message on the
  // error stream) when a plug-in cannot be loaded or refuses this application.
  bool load();
  // The main loop: periodic callbacks until the duration ends or `stop` is set.
  void run(const std::atomic<bool>& stop);
  // Closes, cleans up and unloads every plug-in, then prints what was loaded.
  void shutDown();

  Host& host() { return *host_; }

private:
  struct Loaded
  {
    std::unique_ptr<LoadedPlugin> plugin;
    std::string name;
    CommandLineRegistry registry;
  };

  RunOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Host> host_;
  std::vector<std::unique_ptr<Loaded>> loaded_;
  bool shutDown_ = false;
};
}

#endif
