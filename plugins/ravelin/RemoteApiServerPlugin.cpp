#include "plugins/ravelin/RemoteApiServerPlugin.h"

namespace RemoteApiPlugin
{
RemoteApiServerPlugin::RemoteApiServerPlugin() = default;

RemoteApiServerPlugin::~RemoteApiServerPlugin() = default;

std::string RemoteApiServerPlugin::Name() { return "RemoteAPI"; }

// No server runs yet, so there is nothing to poll, release or forward.
int RemoteApiServerPlugin::Callback() { return 0; }

int RemoteApiServerPlugin::Close() { return 0; }

void RemoteApiServerPlugin::listenToEvents(PIApplicationEvents_t, void*) {}

bool RemoteApiServerPlugin::LoadInKorvid() { return true; }
bool RemoteApiServerPlugin::LoadInTavlix() { return true; }
bool RemoteApiServerPlugin::LoadInFerlin() { return false; }
bool RemoteApiServerPlugin::LoadInQuembra() { return false; }

std::string RemoteApiServerPlugin::Description() const
{
  return "External applications can control KORVID using the Remote API.";
}

std::string RemoteApiServerPlugin::Author() const { return "Korvid Visualisation Group, Remote API Team"; }
std::string RemoteApiServerPlugin::Version() const { return "2.0.0"; }
std::string RemoteApiServerPlugin::URL() const { return "https://korvid.example.org/remote-api"; }
std::string RemoteApiServerPlugin::ContactInfo() const { return "korvid-remote-api@example.org"; }

bool RemoteApiServerPlugin::LoadInKorvid10() { return true; }

int RemoteApiServerPlugin::ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const
{
  registration.registerSwitch("autoStart", "Start Remote API Server");
  registration.registerOption("port", "Port for Remote API Discovery Service");
  registration.registerOption("iface", "Interface for Remote API network sockets");
  return 0;
}

int RemoteApiServerPlugin::StartUp(PIApp::CommandLineArguments const&) { return 0; }
}
