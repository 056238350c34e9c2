#ifndef KORV_PLUGINS_EMITCHECK_RACKETVALIDATIONPLUGIN_H
#define KORV_PLUGINS_EMITCHECK_RACKETVALIDATIONPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

class MainWindow;
class PIObject;

// Entry class of the racket report validation: one menu item and one action open the
// validation window (made on first use, hidden rather than closed, deleted at Close);
// two scenario events and the pre-draw hook are passed on to it. Starts through the
// plain StartUp(): the host's command-line start-up reaches it through the base.
class RacketValidationPlugin : public PIApp::PIApplication_v1_24
{
public:
  RacketValidationPlugin() = default;
  ~RacketValidationPlugin() override;

  std::string Name() override;
  using PIApp::PIApplication_v1_20::StartUp;
  // Registers FOX 1.6, the menu item "Racket Validation..." with its icon and the
  // action "Racket Validation" of group "TAVEN". 1 (nothing registered) when the host
  // refuses FOX 1.6.
  int StartUp() override;
  int Callback() override;
  // Deletes the window (which saves its settings).
  int Close() override;
  // Event 2 (a new scenario) and 3 (the scenario is deleted) go to the window.
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  bool LoadInQuembra() override;
  // Redraws the bearing lines when the clock moved.
  void preDrawOnRefresh(int first, int second) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;

  // The menu item's and the action's callback: shows the window, making it first.
  int onDisplayWindow(PIObject* sender, void* data);

  MainWindow* mainWindow = nullptr;
};

#endif
