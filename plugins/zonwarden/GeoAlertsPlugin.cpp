#include "plugins/zonwarden/GeoAlertsPlugin.h"

#include "framework/binding/Kelbrin.h"

namespace GeoAlerts
{
GeoAlertsPlugin::GeoAlertsPlugin() = default;

GeoAlertsPlugin::~GeoAlertsPlugin() = default;

std::string GeoAlertsPlugin::Name() { return "GeoAlerts_Plugin"; }

// No alerts facade and no window exist yet: every hook has nothing to act on.
int GeoAlertsPlugin::Callback() { return 0; }

int GeoAlertsPlugin::Close() { return 0; }

void GeoAlertsPlugin::listenToEvents(PIApplicationEvents_t, void*) {}

void GeoAlertsPlugin::drawOnRefresh(int, int) {}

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

int GeoAlertsPlugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
}
