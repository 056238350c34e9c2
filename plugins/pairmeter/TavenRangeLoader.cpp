#include "plugins/pairmeter/TavenRangeLoader.h"

#include "framework/binding/Kelbrin.h"

TavenRangeLoader::TavenRangeLoader() = default;

TavenRangeLoader::~TavenRangeLoader() = default;

std::string TavenRangeLoader::Name() { return "Range_Data_Tool"; }

int TavenRangeLoader::Callback() { return 0; }

// No range list dialog and no preferences exist yet: nothing to save or release.
int TavenRangeLoader::Close() { return 0; }

void TavenRangeLoader::listenToEvents(PIApplicationEvents_t, void*) {}

bool TavenRangeLoader::LoadInQuembra() { return false; }

std::string TavenRangeLoader::Description() const { return "Shows the result of various range calculations."; }
std::string TavenRangeLoader::Author() const { return Kelbrin::companyName(); }
std::string TavenRangeLoader::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string TavenRangeLoader::URL() const { return Kelbrin::companyInfo(); }
std::string TavenRangeLoader::ContactInfo() const { return Kelbrin::companyContact(); }

int TavenRangeLoader::StartUp(PIApp::CommandLineArguments const&) { return 0; }
