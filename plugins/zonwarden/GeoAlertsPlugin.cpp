#include "plugins/zonwarden/GeoAlertsPlugin.h"

#include <exception>
#include <iostream>

#include "core/SystemTime.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertsFacade.h"
#include "plugins/zonwarden/GeoAlertsIcon.h"
#include "plugins/zonwarden/MainWindow.h"

namespace GeoAlerts
{
namespace
{
const double SYNC_INTERVAL_SECONDS = 2.0;
}

GeoAlertsPlugin::GeoAlertsPlugin() = default;

// Repeats the teardown of Close, without the save, for a plug-in destroyed while still open. After
// Close both pointers are null and this does nothing.
GeoAlertsPlugin::~GeoAlertsPlugin()
{
  if (facade_ != nullptr)
    facade_->geoFilterEnableState()->setGeoFilterFrame(nullptr);
  delete window_;
  delete facade_;
}

std::string GeoAlertsPlugin::Name() { return "GeoAlerts_Plugin"; }

int GeoAlertsPlugin::StartUp(PIApp::CommandLineArguments const&)
{
  PICommon::registerFoxVersion(1, 6);
  if (facade_ == nullptr)
    facade_ = new AlertsFacade();
  // Host-object proxies the framework releases at clean-up.
  auto* icon = new PIGUI::PIIcon(nullptr);
  icon->loadPNGByArray(GeoAlertsIcon_png, false);
  FunctorTwoParams__* show = makeCallbackFunctor(this, &GeoAlertsPlugin::onCmdShowSettings);
  auto* item = new PIGUI::PIMenuItem(nullptr, "Geo Alerts...", show);
  item->setIcon(icon);
  PICommon::createAction(Name(), "Show Geo Alerts Plug-in", show);
  if (setUpFunctor_ == nullptr)
    setUpFunctor_ = makeCallbackFunctor(this, &GeoAlertsPlugin::onSetUpTimeout);
  return 0;
}

// New platforms are set up 40 ms at a time (a burst of 50,000 takes some seconds):
// while some wait, a timeout of 0 ms brings the next slice at the host's next pass, as
// a plug-in does with work waiting, so the set-up goes on at every turn of a busy loop
// rather than at its periodic callbacks and redraws alone, and the host serves the
// window system's input between the slices.
void GeoAlertsPlugin::setUpAtNextPass_()
{
  if (setUpTimeout_ == nullptr && setUpFunctor_ != nullptr && facade_ != nullptr && facade_->platformsPending())
    setUpTimeout_ = PICommon::createTimeout(0, setUpFunctor_);
}

void GeoAlertsPlugin::cancelSetUp_()
{
  if (setUpTimeout_ != nullptr)
    PICommon::removeTimeout(setUpTimeout_);
  setUpTimeout_ = nullptr;
}

int GeoAlertsPlugin::onSetUpTimeout(PIObject*, void*)
{
  setUpTimeout_ = nullptr;  // it fired
  if (facade_ == nullptr)
    return 0;
  facade_->setUpPendingPlatforms();
  setUpAtNextPass_();
  return 0;
}

int GeoAlertsPlugin::onCmdShowSettings(PIObject*, void*)
{
  if (facade_ == nullptr)
    return 1;
  // The window is built once and shown again on later calls, so it keeps its state between uses.
  if (window_ == nullptr)
  {
    // A host without a main window (no toolkit) has nothing to own the window.
    FX::FXWindow* owner = PICommon::getMainWindow();
    if (owner == nullptr)
      return 1;
    window_ = new MainWindow(*facade_, owner, "Geo Alerts");
    window_->create();
  }
  window_->show();
  return 1;
}

int GeoAlertsPlugin::Callback()
{
  if (facade_ == nullptr)
    return 0;
  // New platforms are set up at the periodic callback too, a slice at a time: a map
  // slow to redraw (50,000 platforms in a burst) draws a few frames a second.
  facade_->setUpPendingPlatforms();
  setUpAtNextPass_();
  const double now = korvCore::getSystemTime();
  if (now >= lastSync_ + SYNC_INTERVAL_SECONDS)
  {
    facade_->synchronizeCategoryData();
    lastSync_ = now;
  }
  return 0;
}

int GeoAlertsPlugin::Close()
{
  if (facade_ == nullptr)
    return 0;
  // The zone frame goes with the window: the enable state lets go of it first.
  cancelSetUp_();
  facade_->geoFilterEnableState()->setGeoFilterFrame(nullptr);
  facade_->autoSave();
  delete window_;
  window_ = nullptr;
  delete facade_;
  facade_ = nullptr;
  return 0;
}

void GeoAlertsPlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (facade_ != nullptr)
    facade_->listenToEvents(event, data);
  if (window_ != nullptr)
    window_->listenToEvents(event, data);
  setUpAtNextPass_();
}

void GeoAlertsPlugin::drawOnRefresh(int first, int second)
{
  if (window_ != nullptr)
    window_->drawOnRefresh(first, second);
  if (facade_ != nullptr)
    facade_->processPendingPlatforms();
  setUpAtNextPass_();
}

bool GeoAlertsPlugin::LoadInKorvid() { return true; }
bool GeoAlertsPlugin::LoadInTavlix() { return false; }
bool GeoAlertsPlugin::LoadInFerlin() { return false; }

int GeoAlertsPlugin::handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event)
{
  // Without a window the answer is 0, the same as from the other callbacks that have nothing to
  // do.
  return window_ != nullptr ? window_->handleMouseEvent(kind, event) : 0;
}

std::string GeoAlertsPlugin::Description() const { return "Geo Alerts Plug-in"; }
std::string GeoAlertsPlugin::Author() const { return Kelbrin::companyName(); }
std::string GeoAlertsPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string GeoAlertsPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string GeoAlertsPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool GeoAlertsPlugin::LoadInKorvid10() { return true; }
}
