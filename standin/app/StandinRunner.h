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
  std::string journal;       // where to write every service request at exit; empty: not kept
  std::string scenarioJson;  // where to write the scenario as JSON at exit; empty: nowhere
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
  // The main loop: periodic callbacks until the duration ends or `stop` is set.
  void run(const std::atomic<bool>& stop);
  // Writes the scenario and the journal when asked to, closes, cleans up and unloads
  // every plug-in, then prints what was loaded. False when a file it was asked to
  // write could not be written (said on the error stream); later calls answer true.
  bool shutDown();

  Host& host() { return *host_; }
  // The plug-ins that take messages now (loaded and not closed), in load order.
  std::vector<LoadedPlugin*> livePlugins() const;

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

  void reportUnknownOptions_(const std::vector<std::vector<std::string>>& ignored);
  bool writeJournal_();
};
}

#endif
