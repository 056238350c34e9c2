// A plug-in for the stand-in host's tests that keeps the host's main thread busy as a
// live feed in a burst does (a DIS plug-in's removals, an alerts plug-in's set-up of
// new platforms, a drawing of them all): from the action "Start Burst" on, its
// periodic callback, a host timeout it sets again at once and its drawing each take a
// slice of some 200 ms, making platforms and removing them again (the host tells every
// plug-in of each). The host's loop thus turns less than twice a second, each turn
// three slices long, until the run ends. It says "burst probe: bursting" once it
// works, and at its close "burst probe: N slices".

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/binding/PIPluginExports.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/data/PIDataEntities.h"
#include "framework/gui/PIFunctor.h"

namespace
{
class BurstPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "BurstProbe"; }

  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const&) override
  {
    PICommon::createAction("Probe", "Start Burst", makeCallbackFunctor(this, &BurstPlugin::onStart));
    return 0;
  }

  int Callback() override
  {
    if (bursting_)
      slice();
    return 0;
  }

  void drawOnRefresh(int, int) override
  {
    if (bursting_)
      slice();
  }

  int onStart(PIObject*, void*)
  {
    if (bursting_)
      return 1;
    bursting_ = true;
    PICommon::createTimeout(0, timeout_);
    say("bursting");
    return 1;
  }

  int onTimeout(PIObject*, void*)
  {
    slice();
    PICommon::createTimeout(0, timeout_);
    return 1;
  }

  int Close() override
  {
    if (bursting_)
      say(std::to_string(slices_) + " slices");
    bursting_ = false;
    return 0;
  }

private:
  // Platforms made until half the slice went, then removed.
  void slice()
  {
    ++slices_;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    std::vector<unsigned long> made;
    while (clock::now() - start < kSlice / 2)
    {
      PIData::PIPlatformHeader header;
      header.name = "Burst " + std::to_string(++named_);
      const unsigned long id = PIData::createPlatform(&header, nullptr);
      if (id != 0)
        made.push_back(id);
    }
    for (unsigned long id : made)
      PIData::removePlatformBeamOrGate(id, true);
    while (clock::now() - start < kSlice)
    {
    }
  }

  static void say(const std::string& text)
  {
    std::printf("burst probe: %s\n", text.c_str());
    std::fflush(stdout);
  }

  static constexpr std::chrono::milliseconds kSlice{200};
  bool bursting_ = false;
  long slices_ = 0;
  long named_ = 0;
  CustomCallbackFunctor<BurstPlugin>* timeout_ = makeCallbackFunctor(this, &BurstPlugin::onTimeout);
};
}

KORV_PLUGIN_EXPORTS(BurstPlugin, 1.902, 20, 0, 1, 12000)
