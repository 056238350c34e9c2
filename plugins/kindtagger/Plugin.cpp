#include "plugins/kindtagger/Plugin.h"

#include "framework/binding/Kelbrin.h"

namespace ModelInCD
{
Plugin::Plugin() = default;

Plugin::~Plugin() = default;

std::string Plugin::Name() { return "Model_In_Category_Data"; }

int Plugin::Callback() { return 0; }

// No entity-strings manager exists yet: nothing to delete, and events are ignored.
int Plugin::Close() { return 0; }

void Plugin::listenToEvents(PIApplicationEvents_t, void*) {}

std::string Plugin::Description() const
{
  return "Automatically adds platform model name as category data for filtering purposes.  Only operates in "
         "live mode.";
}

std::string Plugin::Author() const { return Kelbrin::companyName(); }
std::string Plugin::Version() const { return Kelbrin::compileSWVersionDateTime(); }
std::string Plugin::URL() const { return Kelbrin::companyInfo(); }
std::string Plugin::ContactInfo() const { return Kelbrin::companyContact(); }

int Plugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
}
