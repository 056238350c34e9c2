// A plug-in for the stand-in host's tests that runs modal loops: its actions
// "Run FOX Modal" and "Run Qt Modal" execute a dialog of each toolkit on the host's
// application and wait for the person (or the host) to end it; the answer goes to
// standard output. While the FOX dialog runs, a host timeout of the plug-in's keeps
// counting ticks to the host registry, so a test sees whether the host kept running.
// "Run FOX Modal From Idle" makes the plug-in's next two periodic callbacks each run
// a FOX dialog: the first from the host's loop, the second from the host's turn made
// inside the first dialog's modal loop (one modal loop inside another).

#include <cstdio>
#include <memory>
#include <string>

// FOX first: Qt's "signals" macro would break its headers.
#include <fox-1.6/fx.h>

#include <QDialog>
#include <QMainWindow>

#include "framework/binding/PIPluginExports.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIRegistry.h"
#include "qtutils/QtApplicationProxy.h"

namespace
{
class ModalPlugin : public PIApp::PIApplication_v1_24
{
public:
  std::string Name() override { return "ModalProbe"; }

  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const&) override
  {
    proxy_ = std::make_unique<PluginUtils::QtApplicationProxy>();
    PICommon::createAction("Probe", "Run FOX Modal", makeCallbackFunctor(this, &ModalPlugin::onFoxModal));
    PICommon::createAction("Probe", "Run Qt Modal", makeCallbackFunctor(this, &ModalPlugin::onQtModal));
    PICommon::createAction("Probe", "Run FOX Modal From Idle", makeCallbackFunctor(this, &ModalPlugin::onIdleModal));
    tick_ = makeCallbackFunctor(this, &ModalPlugin::onTick);
    return 0;
  }

  int Close() override
  {
    if (timeout_ != nullptr)
      PICommon::removeTimeout(timeout_);
    timeout_ = nullptr;
    proxy_.reset();
    return 0;
  }

  int onFoxModal(PIObject*, void*)
  {
    FX::FXApp* app = PICommon::getApplication();
    if (app == nullptr)
    {
      say("FOX modal: no application");
      return 1;
    }
    timeout_ = PICommon::createTimeout(50, tick_);
    FX::FXDialogBox dialog(app, "Probe FOX modal", FX::DECOR_ALL, 0, 0, 200, 80);
    new FX::FXLabel(&dialog, "Waiting");
    dialog.create();
    say("FOX modal running");
    const FX::FXuint answer = dialog.execute(FX::PLACEMENT_SCREEN);
    say("FOX modal answered " + std::to_string(answer));
    return 1;
  }

  int onIdleModal(PIObject*, void*)
  {
    idleModals_ = 2;
    return 1;
  }

  int Callback() override
  {
    FX::FXApp* app = PICommon::getApplication();
    if (idleModals_ == 0 || app == nullptr)
      return 0;
    --idleModals_;
    const int depth = ++idleDepth_;
    FX::FXDialogBox dialog(app, "Probe FOX idle modal " + FX::FXString(std::to_string(depth).c_str()),
                           FX::DECOR_ALL, 0, 0, 200, 80);
    new FX::FXLabel(&dialog, "Waiting");
    dialog.create();
    say("FOX idle modal running at depth " + std::to_string(depth));
    const FX::FXuint answer = dialog.execute(FX::PLACEMENT_SCREEN);
    --idleDepth_;
    say("FOX idle modal answered " + std::to_string(answer));
    return 0;
  }

  int onQtModal(PIObject*, void*)
  {
    QDialog dialog(proxy_ != nullptr ? proxy_->mainWindow() : nullptr);
    dialog.setWindowTitle("Probe Qt modal");
    say("Qt modal running");
    const int answer = dialog.exec();
    say("Qt modal answered " + std::to_string(answer));
    return 1;
  }

  int onTick(PIObject*, void*)
  {
    ++ticks_;
    PIGUI::PIRegistry::setValue("ModalProbe/Ticks", std::to_string(ticks_));
    timeout_ = PICommon::createTimeout(50, tick_);
    return 1;
  }

private:
  static void say(const std::string& text)
  {
    std::printf("modal probe: %s\n", text.c_str());
    std::fflush(stdout);
  }

  std::unique_ptr<PluginUtils::QtApplicationProxy> proxy_;
  FunctorTwoParams__* tick_ = nullptr;
  void* timeout_ = nullptr;
  int ticks_ = 0;
  int idleModals_ = 0;
  int idleDepth_ = 0;
};
}

KORV_PLUGIN_EXPORTS(ModalPlugin, 1.902, 20, 0, 1, 12000)
