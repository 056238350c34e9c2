#include "plugins/zonwarden/GeoAlertsPlugin.h"

#include <exception>
#include <iostream>

#include "core/SystemTime.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCore.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIIcon.h"
#include "geofilter/GeoFilterEnableState.h"
#include "plugins/zonwarden/AlertsFacade.h"
#include "plugins/zonwarden/GeoAlertsIcon.h"

namespace GeoAlerts
{
namespace
{
const double SYNC_INTERVAL_SECONDS = 2.0;
}

GeoAlertsPlugin::GeoAlertsPlugin() = default;

GeoAlertsPlugin::~GeoAlertsPlugin() { delete facade_; }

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
  return 0;
}

int GeoAlertsPlugin::onCmdShowSettings(PIObject*, void*) { return 1; }

int GeoAlertsPlugin::Callback()
{
  if (facade_ == nullptr)
    return 0;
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
  facade_->geoFilterEnableState()->setGeoFilterFrame(nullptr);
  facade_->autoSave();
  delete facade_;
  facade_ = nullptr;
  return 0;
}

void GeoAlertsPlugin::listenToEvents(PIApplicationEvents_t event, void* data)
{
  if (facade_ != nullptr)
    facade_->listenToEvents(event, data);
}

void GeoAlertsPlugin::drawOnRefresh(int, int)
{
  if (facade_ != nullptr)
    facade_->processPendingPlatforms();
}

bool GeoAlertsPlugin::LoadInKorvid() { return true; }
bool GeoAlertsPlugin::LoadInTavlix() { return false; }
bool GeoAlertsPlugin::LoadInFerlin() { return false; }

int GeoAlertsPlugin::handleMouseEvent(PIGUI::PIMouseEventType_t, PIGUI::PIMouseEvent const&) { return 0; }

std::string GeoAlertsPlugin::Description() const { return "Geo Alerts Plug-in"; }
std::string GeoAlertsPlugin::Author() const { return Kelbrin::companyName(); }
std::string GeoAlertsPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string GeoAlertsPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string GeoAlertsPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool GeoAlertsPlugin::LoadInKorvid10() { return true; }
}
