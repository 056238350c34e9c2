#include "plugins/panekeys/VPHKPlugin.h"

#include "framework/binding/Kelbrin.h"

VPHKPlugin::VPHKPlugin() = default;

VPHKPlugin::~VPHKPlugin() = default;

std::string VPHKPlugin::Name() { return "VPHotKey"; }

int VPHKPlugin::Callback() { return 0; }

int VPHKPlugin::Close() { return 0; }

bool VPHKPlugin::LoadInKorvid() { return true; }
bool VPHKPlugin::LoadInTavlix() { return false; }
bool VPHKPlugin::LoadInFerlin() { return false; }
bool VPHKPlugin::LoadInQuembra() { return false; }

std::string VPHKPlugin::Description() const
{
  return "Loads TOLV-related safety contact files with a user-provided Python script.  Must load configuration "
         "file over command line using the -file parameter.";
}

std::string VPHKPlugin::Author() const { return Kelbrin::companyName(); }
std::string VPHKPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string VPHKPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string VPHKPlugin::ContactInfo() const { return Kelbrin::companyContact(); }

int VPHKPlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption("file", "Loads VPHK configuration file on start-up");
  return 0;
}

int VPHKPlugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
