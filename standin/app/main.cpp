// korvid-standin: loads the suite's plug-ins into the stand-in host and runs them.
//
//   korvid-standin [--app NAME] --plugin PATH ... [--duration S] [-- plug-in options]

#include <csignal>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "standin/app/StandinRunner.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetTreeDump.h"

namespace
{
std::atomic<bool> g_stop{false};

extern "C" void onSignal(int) { g_stop.store(true); }
}

int main(int argc, char** argv)
{
  CLI::App app{"korvid-standin: the stand-in Korvid host for the plug-in suite"};
  korvStandin::RunOptions options;
  std::string appName = "Korvid";
  app.add_option("--app", appName, "Application to stand in for: Korvid, Tavlix, \"Korvid 10\", \"Tavlix 10\"");
  app.add_option("--plugin", options.plugins, "Plug-in library to load (repeatable)")->required();
  app.add_option("--duration", options.duration, "Stop after this many seconds (default: until SIGINT/SIGTERM)");
  app.add_option("--callback-interval", options.callbackInterval, "Seconds between periodic callbacks")
      ->check(CLI::PositiveNumber);
  app.add_flag("--journal", options.journal, "Keep a journal of every service request");
  app.add_option("--scenario-json", options.scenarioJson, "At exit, write the scenario as JSON to this file");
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
  app.add_option("--file-dialog-answer", fileDialogAnswer,
                 "Path that every host file dialog answers (default: every dialog is cancelled)");
  app.allow_extras();
  app.prefix_command(false);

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
  catch (const CLI::ParseError& e)
  {
    return app.exit(e);
  }
  if (!app.remaining().empty())
  {
    std::cerr << "korvid-standin: unknown argument " << app.remaining().front()
              << " (plug-in options go after \"--\")" << std::endl;
    return 2;
  }
  if (!korvStandin::parseApplication(appName, options.application))
  {
    std::cerr << "korvid-standin: unknown application \"" << appName
              << "\" (use Korvid, Tavlix, \"Korvid 10\" or \"Tavlix 10\")" << std::endl;
    return 2;
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  korvStandin::StandinRunner runner(options, std::cout, std::cerr);
  if (!registryPath.empty())
  {
    // Attached before the plug-ins start, so they read their stored values.
    std::string error;
    if (!runner.host().family<korvStandin::GuiFamily>()->registry().attachFile(registryPath, error))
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
  if (!headless && (!display.empty() || (environmentDisplay != nullptr && *environmentDisplay != '\0')))
  {
    std::string error;
    if (view->openHostWindows(display, error))
      std::cout << "korvid-standin: host windows open" << std::endl;
    else
      std::cerr << "korvid-standin: running without host windows: " << error << std::endl;
  }
  if (!runner.load())
  {
    runner.shutDown();
    return 1;
  }
  runner.run(g_stop);
  if (dumpWidgets)
    std::cout << korvStandin::dumpWidgetTree(runner.host().family<korvStandin::GuiFamily>()->widgets(), nullptr);
  runner.shutDown();
  return 0;
}
