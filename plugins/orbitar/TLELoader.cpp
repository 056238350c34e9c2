#include "plugins/orbitar/TLELoader.h"

#include "framework/binding/Kelbrin.h"

TLELoader::TLELoader() = default;

TLELoader::~TLELoader() = default;

std::string TLELoader::Name() { return "TLE"; }

int TLELoader::Callback() { return 0; }

// No dialog, timer or preferences have been set up: nothing to release.
int TLELoader::Close() { return 0; }

// No connection exists yet.
void TLELoader::closeLocation() {}

void TLELoader::openLocation(std::string, int, PIData::PINetworkProtocol_t) {}

void TLELoader::findNetworkLocation(std::string, int, PIData::PINetworkProtocol_t) {}

std::string TLELoader::Description() const { return "Real-time Two Line Element (TLE) propagator"; }
std::string TLELoader::Author() const { return Kelbrin::companyName(); }
std::string TLELoader::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string TLELoader::URL() const { return Kelbrin::companyInfo(); }
std::string TLELoader::ContactInfo() const { return Kelbrin::companyContact(); }

int TLELoader::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption("configFile", "Loads TLE configuration file");
  registration.registerSwitch("autoStart", "Start TLE on start-up");
  return 0;
}

int TLELoader::StartUp(PIApp::CommandLineArguments const&) { return 0; }
