// korvid-standin: loads the suite's plug-ins into the stand-in host and runs them.
//
//   korvid-standin [--app NAME] --plugin PATH ... [--scenario FILE] [--duration S] [-- plug-in options]
//
// Exit status: 0 after a clean run; 1 when no plug-in loaded or a file it was asked
// to write could not be written; 2 for a bad command line.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/NumberText.h"
#include "standin/app/FoxWidgetView.h"
#include "standin/app/HostMainWindow.h"
#include "standin/app/QtEventLoop.h"
#include "standin/app/StandinRunner.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetTreeDump.h"
#include "standin/view/PlanView.h"

namespace
{
std::atomic<bool> g_stop{false};

constexpr double kLongestDuration = 31536000.0;  // a year
constexpr double kLongestInterval = 3600.0;

// True for a finite number of seconds above `low` (or at it, when `lowIncluded`) and
// at most `high`.
bool secondsInRange(const std::string& text, double low, bool lowIncluded, double high)
{
  char* end = nullptr;
  errno = 0;
  const double value = korvCore::cLocaleStrtod(text.c_str(), &end);
  if (text.empty() || end == nullptr || *end != '\0' || errno != 0 || !std::isfinite(value))
    return false;
  return (lowIncluded ? value >= low : value > low) && value <= high;
}

// True when the folder a file is to be written in exists.
bool folderExists(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The flag first, then the loop woken from its wait to see it.
extern "C" void onSignal(int)
{
  g_stop.store(true);
  korvStandin::wakeRunLoop();
}
}

int main(int argc, char** argv)
{
  korvStandin::initialiseXThreads();  // before FOX or Qt open a display
  {
    // Room for the remote-control server's sessions and the rest.
    std::string error;
    if (!korvStandin::raiseOpenFileLimit(error))
      std::cerr << "korvid-standin: " << error << std::endl;
  }
  CLI::App app{"korvid-standin: the stand-in Korvid host for the plug-in suite"};
  korvStandin::RunOptions options;
  std::string appName = "Korvid";
  app.add_option("--app", appName, "Application to stand in for: Korvid, Tavlix, \"Korvid 10\", \"Tavlix 10\"");
  app.add_option("--plugin", options.plugins, "Plug-in library to load (repeatable)")->required();
  app.add_option("--duration", options.duration, "Stop after this many seconds (default: until SIGINT/SIGTERM)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return secondsInRange(text, 0.0, true, kLongestDuration)
                       ? std::string()
                       : "must be a number of seconds from 0 to " + std::to_string(static_cast<long>(kLongestDuration));
          },
          "SECONDS"));
  app.add_option("--callback-interval", options.callbackInterval, "Seconds between periodic callbacks (default 0.1)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return secondsInRange(text, 0.0, false, kLongestInterval)
                       ? std::string()
                       : "must be a number of seconds more than 0 and at most " +
                             std::to_string(static_cast<long>(kLongestInterval));
          },
          "SECONDS"));
  app.add_option("--journal", options.journal,
                 "At exit, write every service request the plug-ins made to this file, one line each");
  app.add_option("--scenario-json", options.scenarioJson, "At exit, write the scenario as JSON to this file");
  std::string scenarioFile;
  app.add_option("--scenario", scenarioFile,
                 "Open this scenario file (one written with --scenario-json) once the plug-ins started, as "
                 "File > Open Scenario... does")
      ->type_name("FILE");
  std::string registryPath;
  app.add_option("--registry", registryPath, "File that keeps the host registry between runs (created when missing)");
  bool showDialogs = false;
  app.add_flag("--show-dialogs", showDialogs, "Print each dialog a plug-in shows as its widget tree");
  bool dumpWidgets = false;
  app.add_flag("--dump-widgets", dumpWidgets,
               "Before closing the plug-ins, print every window they built as its widget tree");
  std::string display;
  bool headless = false;
  std::string fileDialogAnswer;
  app.add_option("--display", display, "X display of the host's windows (default: $DISPLAY, when set)");
  app.add_flag("--headless", headless, "Open no host windows, even with a display");
  bool noMap = false;
  app.add_flag("--no-map", noMap, "Leave the plan view (the map of the scenario, drawn with OpenGL) out of the main window");
  bool noQtApplication = false;
  app.add_flag("--no-qt-application", noQtApplication,
               "Make no Qt application and main window: a Qt plug-in then makes its own");
  app.add_option("--file-dialog-answer", fileDialogAnswer,
                 "Path that every host file dialog answers (default: every dialog is cancelled)");
  std::vector<std::string> actionTexts;
  app.add_option("--action", actionTexts,
                 "Run a registered action once the plug-ins started (repeatable); NAME@SECONDS runs it that "
                 "many seconds into the run")
      ->type_name("NAME[@SECONDS]");
  std::string layoutFile;
  app.add_option("--layout-file", layoutFile,
                 "Keep this file up to date with where each host-drawn widget is on the screen (kind, text, x, y, "
                 "width, height, window title, state; one line each), for tools that drive the windows");
  bool listActions = false;
  app.add_flag("--list-actions", listActions,
               "Start the plug-ins, print every registered action (name, group, hot keys), then close them");
  app.allow_extras();
  app.prefix_command(false);
  app.footer("Plug-in options go after a lone \"--\": an option is offered to every loaded plug-in,\n"
             "which takes it when it registered it; PLUGIN:OPTION (or PLUGIN:OPTION=VALUE) goes to that\n"
             "plug-in only, named by its library (kestrix for libkestrix.so) or its own name. An option no\n"
             "loaded plug-in takes is named on standard error and ignored. With --plugin, --help also lists\n"
             "the options of those plug-ins. Examples:\n"
             "  korvid-standin --plugin libravelin.so --duration 10 -- --port 9000\n"
             "  korvid-standin --plugin libkestrix.so --plugin liborbitar.so -- kestrix:autoStart "
             "orbitar:configFile=sats.cfg\n");

  // Everything after a lone "--" belongs to the plug-ins.
  std::vector<std::string> own;
  int i = 1;
  for (; i < argc; ++i)
  {
    if (std::string(argv[i]) == "--")
    {
      ++i;
      break;
    }
  }
  for (int k = i; k < argc; ++k)
    options.pluginOptions.push_back(argv[k]);
  const int ownArgc = (i <= argc && i > 1 && std::string(argv[i - 1]) == "--") ? i - 1 : argc;

  try
  {
    app.parse(ownArgc, argv);
  }
  catch (const CLI::CallForHelp& e)
  {
    app.exit(e);
    if (!options.plugins.empty())
    {
      korvStandin::chooseQtPlatform(true, "");
      korvStandin::StandinRunner(options, std::cout, std::cerr).describePluginOptions(std::cout);
    }
    return 0;
  }
  catch (const CLI::ParseError& e)
  {
    const int code = app.exit(e);  // prints the help text or the fault
    return code == 0 ? 0 : 2;
  }
  if (!app.remaining().empty())
  {
    std::cerr << "korvid-standin: unknown argument " << app.remaining().front()
              << " (plug-in options go after \"--\")" << std::endl;
    return 2;
  }
  for (const std::string& text : actionTexts)
  {
    korvStandin::ScheduledAction action;
    std::string error;
    if (!korvStandin::parseScheduledAction(text, action, error))
    {
      std::cerr << "korvid-standin: --action " << error << std::endl;
      return 2;
    }
    options.actions.push_back(action);
  }
  if (!korvStandin::parseApplication(appName, options.application))
  {
    std::cerr << "korvid-standin: unknown application \"" << appName
              << "\" (use Korvid, Tavlix, \"Korvid 10\" or \"Tavlix 10\")" << std::endl;
    return 2;
  }

  for (const std::string* path : {&options.scenarioJson, &options.journal, &layoutFile})
  {
    if (!path->empty() && !folderExists(*path))
    {
      std::cerr << "korvid-standin: the folder of " << *path << " does not exist" << std::endl;
      return 2;
    }
  }

  // Ctrl-C, a termination and a closed terminal (or a logout) end the run as File >
  // Quit does: the plug-ins close, and what the run writes at its end is written.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::signal(SIGHUP, onSignal);
  // A file-size limit makes a write fail (and the file kept as it was), not the host die.
  std::signal(SIGXFSZ, SIG_IGN);

  korvStandin::StandinRunner runner(options, std::cout, std::cerr);
  // A signal while the plug-ins start (one reading a large file) ends that work too.
  runner.watchStop(g_stop);
  korvStandin::HostRegistry& registry = runner.host().family<korvStandin::GuiFamily>()->registry();
  if (!registryPath.empty())
  {
    // Attached before the plug-ins start, so they read their stored values.
    std::string error;
    if (!registry.attachFile(registryPath, error))
    {
      std::cerr << "korvid-standin: " << error << std::endl;
      return 2;
    }
  }
  if (showDialogs)
    runner.host().family<korvStandin::GuiFamily>()->setPrintShownDialogs(true);
  korvStandin::CommonViewFamily* view = runner.host().family<korvStandin::CommonViewFamily>();
  if (!fileDialogAnswer.empty())
    view->fileDialogs().setStandingAnswer(fileDialogAnswer);
  // The host's FOX application and main window, when there is a display to show them.
  const char* environmentDisplay = std::getenv("DISPLAY");
  bool hostWindowsOpen = false;
  if (!headless && (!display.empty() || (environmentDisplay != nullptr && *environmentDisplay != '\0')))
  {
    std::string error;
    if (view->openHostWindows(display, error))
    {
      hostWindowsOpen = true;
      std::cout << "korvid-standin: host windows open" << std::endl;
    }
    else
      std::cerr << "korvid-standin: running without host windows: " << error << std::endl;
  }
  // The host's Qt application and main window, for Qt plug-ins; they go after the
  // plug-ins are unloaded.
  korvStandin::chooseQtPlatform(headless, display);
  std::unique_ptr<korvStandin::QtHostWindow> qtHost;
  if (!noQtApplication)
    qtHost = std::make_unique<korvStandin::QtHostWindow>(hostWindowsOpen);
  // What a person sees: the main window's menus, tool bar and body, and the
  // plug-ins' host-drawn windows, from before the plug-ins start.
  std::unique_ptr<korvStandin::HostMainWindow> mainWindow;
  if (hostWindowsOpen)
  {
    mainWindow = std::make_unique<korvStandin::HostMainWindow>(runner.host());
    mainWindow->setLayoutFile(layoutFile);
    runner.setTurnHook([&mainWindow] { mainWindow->update(); });
    runner.setAfterEventsHook([&mainWindow] { mainWindow->reportLayout(); });
    runner.setProgressView([&mainWindow](void* progressDialog) {
      return mainWindow->widgets().showProgress(progressDialog);
    });
    // The Qt plug-ins' windows that nobody placed open as the host's dialogs do.
    if (qtHost)
    {
      qtHost->setPlacer([&mainWindow](int width, int height, std::function<bool()> open, int& x, int& y) {
        mainWindow->placeOtherWindow(width, height, std::move(open), x, y);
      });
    }
  }
  if (!runner.load())
  {
    runner.shutDown();
    return 1;
  }
  if (listActions)
  {
    runner.listActions(std::cout);
    return runner.shutDown() ? 0 : 1;
  }
  if (!scenarioFile.empty())
  {
    std::string error;
    if (!runner.host().family<korvStandin::DataFamily>()->openScenarioFile(scenarioFile, error))
    {
      std::cerr << "korvid-standin: --scenario: " << error << std::endl;
      runner.shutDown();
      return 2;
    }
  }
  // ---- The plan view: the scenario on a map in the main window's body, fed from the
  // host's models; it reaches the live plug-ins for their draw hooks and mouse events.
  // It goes before the plug-ins close.
  std::unique_ptr<korvStandinView::PlanView> planView;
  if (hostWindowsOpen && !noMap)
  {
    void* body = mainWindow != nullptr ? mainWindow->body() : view->windows().mainWindow();
    planView = std::make_unique<korvStandinView::PlanView>(runner.host(), body, [&runner] {
      std::vector<korvStandinView::PluginPort> ports;
      for (korvStandin::LoadedPlugin* plugin : runner.livePlugins())
        ports.push_back({plugin->pluginHandle(),
                         [plugin](int message, PIFunctionParams_t* params) { return plugin->dispatch(message, params); }});
      return ports;
    });
    runner.setDrawHooksFromView(true);
    if (!planView->hasCoastlines())
      std::cerr << "korvid-standin: the map has no coastlines: " << planView->coastlineProblem() << std::endl;
  }
  // ---- end of the plan view.
  runner.run(g_stop);
  planView.reset();
  if (dumpWidgets)
    std::cout << korvStandin::dumpWidgetTree(runner.host().family<korvStandin::GuiFamily>()->widgets(), nullptr);
  const bool written = runner.shutDown();
  // The plug-ins' windows went with them; the host's menus go before its windows.
  runner.setTurnHook(nullptr);
  runner.setAfterEventsHook(nullptr);
  runner.setProgressView(nullptr);
  if (qtHost)
    qtHost->setPlacer(nullptr);
  const bool layoutWritten = mainWindow == nullptr || !mainWindow->layoutWriteFailed();
  mainWindow.reset();
  // One rule for every file the host writes, its own and those the plug-ins asked for:
  // one that could not be written (named when that happened) makes the status 1.
  return written && layoutWritten && !registry.writeFailed() && runner.host().filesNotWritten() == 0 ? 0 : 1;
}
