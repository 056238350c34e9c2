#ifndef KORV_PLUGINS_ORBITAR_TLELOADER_H
#define KORV_PLUGINS_ORBITAR_TLELOADER_H

#include <string>

#include "framework/binding/PIApplication.h"
#include "framework/gui/PIFunctor.h"

class TLEDialog;

/**
 * Entry class of the real-time two-line element propagator; loads in every application. Owns
 * the settings (TLEPrefGlobals::g_Prefs, from start-up to close), the settings dialog, the
 * host timer that refreshes the dialog and feeds the engine, and the engine of the current
 * connection (held by the settings). Everything runs on the host's main thread.
 */
class TLELoader : public PIApp::PIApplication_v1_24
{
public:
  TLELoader();
  ~TLELoader() override;

  std::string Name() override;
  int Callback() override;
  /// Saves the settings, stops the engine (joining its thread), deletes the dialog and the
  /// settings and cancels the timer; safe after a refused or missing start-up
  int Close() override;
  /// The host's events: an entity removed (4) reaches the engine, which then asks nothing
  /// more about it; the scenario going (3) takes the satellites with it: the engine forgets
  /// them at once, and the next tick ends the connection and tells the person
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  /// Disconnects: the engine stops and goes; nothing without an engine
  void closeLocation() override;
  /// Connects with the configured element file (the arguments are not used)
  void openLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  /// Shows the settings dialog (the arguments are not used)
  void findNetworkLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  /// The host timer: ends a connection whose scenario went, refreshes the dialog, feeds the
  /// engine, arms the next tick
  int onCallback(PIObject* sender, void* data);
  /// The menu item, the action and the hot key: shows the dialog
  int onCmdFindServer(PIObject* sender, void* data);

private:
  void createLocateDialog_();

  TLEDialog* dialog_ = nullptr;
  void* timeout_ = nullptr;
  CustomCallbackFunctor<TLELoader>* timerFunctor_ = nullptr;
};

#endif
