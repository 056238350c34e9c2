// A plug-in for the stand-in host's tests that does long work on the host's main
// thread, as a plug-in reading a large file does: under a host progress dialog it
// works in steps, letting the host run its pending events and asking whether it is
// cancelled after each, until it is (or, after 20,000 steps, "long work ran out").
// The action "Run Long Work" starts it; the option "atStart" runs it from the
// plug-in's start. What it did goes to standard output: "long work running" once it
// works, then "long work stopped after N steps"; "long work entered again by ..."
// when the host called the plug-in's periodic callback or its timeout while the work
// waited.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "framework/binding/PIPluginExports.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"

namespace
{
class LongWorkPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "LongWorkProbe"; }

  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override
  {
    return registration.registerOption("atStart", "Run the long work from the plug-in's start.") ? 1 : 0;
  }

  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override
  {
    PICommon::createAction("Probe", "Run Long Work", makeCallbackFunctor(this, &LongWorkPlugin::onRun));
    if (arguments.isOptionSet("atStart"))
      work();
    return 0;
  }

  int Callback() override
  {
    if (working_)
      say("long work entered again by the periodic callback");
    return 0;
  }

  int onRun(PIObject*, void*)
  {
    // A timeout due at once: the host's loop would run it in its next turn.
    PICommon::createTimeout(0, makeCallbackFunctor(this, &LongWorkPlugin::onTimeout));
    work();
    return 1;
  }

  int onTimeout(PIObject*, void*)
  {
    if (working_)
      say("long work entered again by a timeout");
    return 1;
  }

private:
  void work()
  {
    working_ = true;
    PIGUI::PIProgressDialog progress(nullptr, "Long Work Probe", "Working...", false, 0);
    progress.setMaximum(1000);
    progress.show();
    say("long work running");
    long steps = 0;
    bool cancelled = false;
    while (steps < kMostSteps && !(cancelled = progress.isCanceled()))
    {
      usleep(1000);  // a piece of the work
      ++steps;
      progress.setValue(static_cast<int>(steps % 1000));
      progress.runWhileEvents();
    }
    working_ = false;
    say(cancelled ? "long work stopped after " + std::to_string(steps) + " steps" : std::string("long work ran out"));
  }

  static void say(const std::string& text)
  {
    std::printf("long work probe: %s\n", text.c_str());
    std::fflush(stdout);
  }

  // A host that never answers as cancelled (the fault the tests look for) lets the
  // work end here, some 20 s on, rather than never.
  static constexpr long kMostSteps = 20000;
  bool working_ = false;
};
}

KORV_PLUGIN_EXPORTS(LongWorkPlugin, 1.902, 20, 0, 1, 12000)
