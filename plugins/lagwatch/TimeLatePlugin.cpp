#include "plugins/lagwatch/TimeLatePlugin.h"

#include "framework/binding/Kelbrin.h"

namespace TimeLate
{
TimeLatePlugin::~TimeLatePlugin() = default;

std::string TimeLatePlugin::Name() { return "Time_Late_Plugin"; }

// The models poll with their own timers.
int TimeLatePlugin::Callback() { return 0; }

// No model manager, dialog or application proxy exists yet.
int TimeLatePlugin::Close() { return 0; }

void TimeLatePlugin::listenToEvents(PIApplicationEvents_t, void*) {}

bool TimeLatePlugin::LoadInTavlix() { return false; }

std::string TimeLatePlugin::Description() const { return "OVRA Time Late Plug-in"; }
std::string TimeLatePlugin::Author() const { return Kelbrin::companyName(); }
std::string TimeLatePlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string TimeLatePlugin::URL() const { return Kelbrin::companyInfo(); }
std::string TimeLatePlugin::ContactInfo() const { return Kelbrin::companyContact(); }

bool TimeLatePlugin::LoadInKorvid10() { return true; }

int TimeLatePlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  return registration.registerOption(ARG_CONFIG_FILE, "Name of the .tlml configuration file to load.") ? 1 : 0;
}

int TimeLatePlugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
}
