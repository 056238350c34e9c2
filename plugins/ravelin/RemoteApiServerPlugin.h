#ifndef KORV_PLUGINS_RAVELIN_REMOTEAPISERVERPLUGIN_H
#define KORV_PLUGINS_RAVELIN_REMOTEAPISERVERPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

class FunctorTwoParams__;

namespace PIGUI {
class PIIcon;
}

namespace RemoteApiPlugin {

class MainWindow;
class ServerManager;
class StatusGui;

// Entry class of the Remote API server: outside applications control Korvid
// through it. Owns the server manager and the two windows, and drives the server
// from a chain of host timeouts that the periodic callback starts: 10 ms while
// no client sends; while commands flow, 0 ms, so the next pass runs in the host
// loop's next turn (each pass keeps to its budget, and the host handles its
// events between passes). Main thread only.
class RemoteApiServerPlugin : public PIApp::PIApplication_v1_24 {
public:
  // Between two polling passes of a running server.
  static constexpr int POLL_INTERVAL_MS = 10;
  // While the server manager reports commands flowing: the next ones are likely
  // waiting already.
  static constexpr int BUSY_POLL_INTERVAL_MS = 0;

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

  int onTimeout(PIObject* sender, void* data);
  int onCmdShowDialog(PIObject* sender, void* data);
  int onCmdShowStatusGui(PIObject* sender, void* data);

  // For tests and benchmarks: the server manager, null before start-up.
  ServerManager* serverManager() const { return serverManager_; }

private:
  void startUp_(PIApp::CommandLineArguments const& arguments);

  PIGUI::PIIcon* icon_ = nullptr;
  ServerManager* serverManager_ = nullptr;
  MainWindow* mainWindow_ = nullptr;
  StatusGui* statusGui_ = nullptr;
  void* pendingTimer_ = nullptr;
  FunctorTwoParams__* timerFunctor_ = nullptr;
  bool enabled_ = true;
};

// The discovery port a "port" option gives: a whole number from 1 to 65535 (a
// leading plus allowed); false for anything else.
bool parsePortOption(const std::string& text, unsigned short& port);
// The refusal of a "port" option that gives no port.
std::string badPortText(const std::string& text);

}  // namespace RemoteApiPlugin

#endif
