#ifndef KORV_PLUGINS_KESTRIX_DISLOADER_H
#define KORV_PLUGINS_KESTRIX_DISLOADER_H

#include <string>

#include "framework/binding/PIApplication.h"
#include "framework/gui/PIFunctor.h"

namespace DISPlugin
{
class DISDialog;
class DISPrefs;

// Entry class of the DIS plug-in: receives ES, Emission, Weapon Fire and
// Detonation PDUs from a DIS network.
//
// Owns the preferences and the settings dialog from start-up to close, and the engine
// of the running connection (kept in the preferences' `engine`, where the dialog finds
// it). A connection is driven by one chain of one-shot host timeouts: each tick arms
// the next, so ticks never overlap. Without networking the plug-in stays inert.
// Everything runs on the host's main thread.
class DISLoader : public PIApp::PIApplication_v1_24
{
public:
  static constexpr const char* DIS_ARG_AUTO_START = "autoStart";
  static constexpr const char* DIS_ARG_CONFIG_FILE = "configFile";
  static constexpr const char* DIS_ARG_MODEL_FILE = "modelFile";

  DISLoader();
  ~DISLoader() override;

  std::string Name() override;
  // The dialog's refresh (and its append watch).
  int Callback() override;
  // Saves the preferences, ends the connection, frees the dialog and the preferences.
  int Close() override;
  // Ends the connection; without append the live scenario becomes a recorded one.
  void closeLocation() override;
  // Starts a connection with the preferences' address and port (the arguments are not
  // used), ending the running one first.
  void openLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  // Shows the dialog (the arguments are not used).
  void findNetworkLocation(std::string location, int port, PIData::PINetworkProtocol_t protocol) override;
  // The host's flush event reaches the running engine.
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // The menu item and "Show DIS": shows the dialog. 1.
  int onCmdFindServer(PIObject* sender, void* data);
  // "Start DIS": the dialog's Connect. 1.
  int onCmdStartDis(PIObject* sender, void* data);
  // "Stop DIS": the dialog's Disconnect. 1.
  int onCmdStopDis(PIObject* sender, void* data);
  // The host timeout: one engine tick, then the next timeout. 0.
  int onCallback(PIObject* sender, void* data);

  // Null before start-up, without networking and after Close.
  DISPrefs* prefs() const { return prefs_; }
  DISDialog* dialog() const { return dialog_; }

private:
  // Loads the registry preferences and builds the dialog, once.
  void createLocateDialog_();
  // The timer period, ms: 1000 / threadTimer, with a rate of at least 1.
  int timerPeriod_() const;
  // Cancels the pending timeout, if any.
  void cancelTimer_();
  // Deletes the engine (which stops its thread and closes its socket).
  void deleteEngine_();

  DISDialog* dialog_ = nullptr;
  void* timer_ = nullptr;
  CustomCallbackFunctor<DISLoader>* timerFunctor_ = nullptr;
  DISPrefs* prefs_ = nullptr;
  // The running connection plays the live scenario a connection of this plug-in made
  // (itself, or the one it replaced): restarting it is no clash.
  bool ownLiveScenario_ = false;
};
}

#endif
