#include "plugins/rulesmith/PlatformConfigurationPlugin.h"

#include "framework/binding/Kelbrin.h"

PlatformConfigurationPlugin::PlatformConfigurationPlugin() = default;

PlatformConfigurationPlugin::~PlatformConfigurationPlugin() = default;

std::string PlatformConfigurationPlugin::Name() { return "Platform_Configuration_Plugin"; }

int PlatformConfigurationPlugin::Callback() { return 0; }

// No rule manager, dialog, hook manager or observer exists yet.
int PlatformConfigurationPlugin::Close() { return 0; }

void PlatformConfigurationPlugin::listenToEvents(PIApplicationEvents_t, void*) {}

bool PlatformConfigurationPlugin::LoadInKorvid() { return true; }
bool PlatformConfigurationPlugin::LoadInTavlix() { return false; }
bool PlatformConfigurationPlugin::LoadInFerlin() { return false; }
bool PlatformConfigurationPlugin::LoadInQuembra() { return false; }

// Not handled: there is no hook manager.
int PlatformConfigurationPlugin::handleMouseEvent(PIGUI::PIMouseEventType_t, PIGUI::PIMouseEvent const&)
{
  return 0;
}

std::string PlatformConfigurationPlugin::Description() const
{
  return "Configure Platforms using category data pref rules";
}

std::string PlatformConfigurationPlugin::Author() const { return Kelbrin::companyName(); }
std::string PlatformConfigurationPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string PlatformConfigurationPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string PlatformConfigurationPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool PlatformConfigurationPlugin::LoadInKorvid10() { return true; }

int PlatformConfigurationPlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption("configFile", "Configuration file for defining the display elements");
  registration.registerOption("killIcon", "Icon to display on platform kill");
  return 0;
}

int PlatformConfigurationPlugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
