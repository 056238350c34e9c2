#ifndef KORV_PLUGINS_ZONWARDEN_GEOALERTSPLUGIN_H
#define KORV_PLUGINS_ZONWARDEN_GEOALERTSPLUGIN_H

#include <string>

#include "framework/binding/PIApplication.h"

class PIObject;
class FunctorTwoParams__;

namespace GeoAlerts
{
class AlertsFacade;
class MainWindow;

// Entry class of the geographic alerts: raises alerts when platforms enter or
// leave geographic areas.
class GeoAlertsPlugin : public PIApp::PIApplication_v1_24
{
public:
  GeoAlertsPlugin();
  ~GeoAlertsPlugin() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  void drawOnRefresh(int first, int second) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  int handleMouseEvent(PIGUI::PIMouseEventType_t kind, PIGUI::PIMouseEvent const& event) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // The menu item and the action; answers 1.
  int onCmdShowSettings(PIObject* sender, void* data);
  // The host's timeout of 0 ms while new platforms wait to be set up: a slice of them,
  // and the timeout again while some still wait. Answers 0.
  int onSetUpTimeout(PIObject* sender, void* data);

  // Null before start-up and after close.
  AlertsFacade* facade() const { return facade_; }
  // Null until first shown and after close.
  MainWindow* window() const { return window_; }

private:
  // Asks for the timeout of onSetUpTimeout when platforms wait and none is asked for.
  void setUpAtNextPass_();
  void cancelSetUp_();

  MainWindow* window_ = nullptr;
  AlertsFacade* facade_ = nullptr;
  FunctorTwoParams__* setUpFunctor_ = nullptr;  // in the framework's list of functors
  void* setUpTimeout_ = nullptr;                // the host's timeout, while one is asked for
  double lastSync_ = 0.0;  // wall-clock seconds since 1970 of the last category sync
};
}

#endif
