#include "plugins/kestrix/DISLoader.h"

#include "framework/binding/Kelbrin.h"

namespace DISPlugin
{
DISLoader::DISLoader() = default;

DISLoader::~DISLoader() = default;

std::string DISLoader::Name() { return "DIS"; }

// Without preferences, a dialog or a connection there is nothing to do.
int DISLoader::Callback() { return 0; }

int DISLoader::Close() { return 0; }

void DISLoader::closeLocation() {}

void DISLoader::openLocation(std::string, int, PIData::PINetworkProtocol_t) {}

void DISLoader::findNetworkLocation(std::string, int, PIData::PINetworkProtocol_t) {}

void DISLoader::listenToEvents(PIApplicationEvents_t, void*) {}

std::string DISLoader::Description() const
{
  return "DIS Plug-in, supports ES, Emission, Weapon Fire and Detonation PDUs.";
}

std::string DISLoader::Author() const { return Kelbrin::companyName(); }
std::string DISLoader::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string DISLoader::URL() const { return Kelbrin::companyInfo(); }
std::string DISLoader::ContactInfo() const { return Kelbrin::companyContact(); }

int DISLoader::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerSwitch(DIS_ARG_AUTO_START, "Automatically connect DIS Plug-in on start-up");
  registration.registerOption(DIS_ARG_CONFIG_FILE, "Loads DIS configuration file on start-up");
  registration.registerOption(DIS_ARG_MODEL_FILE, "Loads DIS entity type model mapping file on start-up");
  return 0;
}

int DISLoader::StartUp(PIApp::CommandLineArguments const&) { return 0; }
}
