#include "plugins/proximap/SRTApp.h"

#include "framework/binding/Kelbrin.h"

SRTApp::SRTApp() = default;

SRTApp::~SRTApp() = default;

std::string SRTApp::Name() { return "SmartRangeTool"; }

// No tool, dialog or service exists yet: nothing to update, release or forward.
int SRTApp::Callback() { return 0; }

int SRTApp::Close() { return 0; }

void SRTApp::listenToEvents(PIApplicationEvents_t, void*) {}

bool SRTApp::LoadInKorvid() { return true; }
bool SRTApp::LoadInTavlix() { return false; }
bool SRTApp::LoadInFerlin() { return false; }
bool SRTApp::LoadInQuembra() { return false; }

void SRTApp::preDrawOnRefresh(int, int) {}

std::string SRTApp::Description() const
{
  return "Create Range Tool-like associations between reference platform and all platforms within a given "
         "range.  Ability to specify multiple reference platforms, presets that are always shown, and ignore "
         "filters.";
}

std::string SRTApp::Author() const { return Kelbrin::companyName(); }
std::string SRTApp::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string SRTApp::URL() const { return Kelbrin::companyInfo(); }
std::string SRTApp::ContactInfo() const { return Kelbrin::companyContact(); }

bool SRTApp::LoadInKorvid10() { return true; }

int SRTApp::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerOption("prefs", "Loads SRT prefs");
  return 0;
}

int SRTApp::StartUp(PIApp::CommandLineArguments const&) { return 0; }
