#include "plugins/emitcheck/RacketValidationPlugin.h"

#include "framework/binding/Kelbrin.h"

std::string RacketValidationPlugin::Name() { return "RacketValidation_Plugin"; }

int RacketValidationPlugin::StartUp() { return 0; }

int RacketValidationPlugin::Callback() { return 0; }

// Without a main window there is nothing to delete, forward or draw.
int RacketValidationPlugin::Close() { return 0; }

void RacketValidationPlugin::listenToEvents(PIApplicationEvents_t, void*) {}

bool RacketValidationPlugin::LoadInKorvid() { return true; }
bool RacketValidationPlugin::LoadInTavlix() { return false; }
bool RacketValidationPlugin::LoadInFerlin() { return false; }
bool RacketValidationPlugin::LoadInQuembra() { return false; }

void RacketValidationPlugin::preDrawOnRefresh(int, int) {}

std::string RacketValidationPlugin::Description() const { return "Korvid Plugin for Racket Report Validation."; }
std::string RacketValidationPlugin::Author() const { return Kelbrin::companyName(); }
std::string RacketValidationPlugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string RacketValidationPlugin::URL() const { return Kelbrin::companyInfo(); }
std::string RacketValidationPlugin::ContactInfo() const { return Kelbrin::companyContact(); }
