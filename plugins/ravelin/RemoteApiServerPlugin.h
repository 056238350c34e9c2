#ifndef KORV_PLUGINS_RAVELIN_REMOTEAPISERVERPLUGIN_H
#define KORV_PLUGINS_RAVELIN_REMOTEAPISERVERPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

namespace RemoteApiPlugin
{
// Entry class of the Remote API server: outside applications control Korvid
// through it. Carries its own version texts.
class RemoteApiServerPlugin : public PIApp::PIApplication_v1_24
{
public:
  RemoteApiServerPlugin();
  ~RemoteApiServerPlugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  bool LoadInQuembra() override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;
};
}

#endif
