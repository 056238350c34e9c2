#ifndef KORV_PLUGINS_PROXIMAP_SRTAPP_H
#define KORV_PLUGINS_PROXIMAP_SRTAPP_H

// Entry class of the Smart Range Tool: range associations between reference
// platforms and every platform within a given range.
//
// Start-up builds the tool (which reads the default settings file), the menu item
// "Smart Range Tool..." and the action "Show Smart Range Tool" (group "TAVEN"), loads
// the file of the option "prefs", binds a saved hot key and registers the named
// service (SmartRangeToolInterface). The host's periodic callback paces two jobs in
// scenario time: the range fence once per second and, after a scenario event, the
// poll of the filtered track lists once per five seconds (both at once after the
// time went backwards). The pre-draw hook refreshes the associations before every
// redraw. Close unregisters the service and deletes the tool, which writes the
// default settings file.

#include <string>

#include "framework/binding/PIApplication.h"

class PIObject;
class SmartRangeDialog;
class SmartRangeTool;
class SRTServiceBinder;

class SRTApp : public PIApp::PIApplication_v1_24
{
public:
  // The action the menu item and the hot key run.
  static const char* const ACTION_GROUP;
  static const char* const ACTION_NAME;

  SRTApp();
  ~SRTApp() override;

  std::string Name() override;
  int Callback() override;
  int Close() override;
  void listenToEvents(PIApplicationEvents_t event, void* data) override;
  bool LoadInKorvid() override;
  bool LoadInTavlix() override;
  bool LoadInFerlin() override;
  bool LoadInQuembra() override;
  void preDrawOnRefresh(int first, int second) override;
  std::string Description() const override;
  std::string Author() const override;
  std::string Version() const override;
  std::string URL() const override;
  std::string ContactInfo() const override;
  bool LoadInKorvid10() override;
  int ConfigureCommandLine(PIApp::CommandLineRegistration& registration) const override;
  using PIApp::PIApplication_v1_20::StartUp;
  int StartUp(PIApp::CommandLineArguments const& arguments) override;

  // Builds the dialog when needed, shows it, gives it the focus and synchronises
  // the category manager. Nothing without the host's FOX application.
  void showDialog();
  int onCmdShowDialog(PIObject* sender, void* data);

  SmartRangeTool* tool() const { return tool_; }
  SmartRangeDialog* dialog() const { return dialog_; }

private:
  void createRangeDialog_();

  SmartRangeDialog* dialog_ = nullptr;
  SmartRangeTool* tool_ = nullptr;
  double fenceTime_;
  double pollTime_;
  double lastTime_ = 0.0;
  bool scenarioChanged_ = false;
  SRTServiceBinder* serviceBinder_ = nullptr;
};

#endif
