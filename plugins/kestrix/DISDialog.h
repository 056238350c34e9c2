#ifndef KORV_KESTRIX_DISDIALOG_H
#define KORV_KESTRIX_DISDIALOG_H

// The DIS plug-in's settings and statistics window, drawn by the host: a category list
// (Network, Statistics, Application, DIS, Models, About) beside one page per row, and
// Connect, Disconnect and Close below. Every control writes the plug-in's preferences
// in place (and, while connected, the running engine where a setting applies at
// once); idle() copies the preferences back into the controls, shows the engine's
// counters and enables the controls by connection state. Connects and disconnects only
// through the plug-in that made it. Main thread only.
//
// Ownership: the dialog deletes its icon and its time-format registry; the widget
// proxies and the callback functors are released by the binding layer at clean-up.

#include <string>

#include "framework/gui/PIDialogBox.h"

class PIObject;

namespace PIApp
{
class PIApplication_v1_24;
}

namespace PIGUI
{
class PIButton;
class PICheckButton;
class PIColorWell;
class PIIcon;
class PIList;
class PISpinner;
class PISwitcher;
class PITextField;
}

namespace korvCore
{
class TimeFormatterRegistry;
}

namespace DISPlugin
{
class DISPrefs;

class DISDialog : public PIGUI::PIDialogBox
{
public:
  // Builds the dialog, hidden, showing no value until it is first shown.
  DISDialog(PIApp::PIApplication_v1_24* plugin, DISPrefs& prefs, const std::string& title);
  ~DISDialog() override;
  DISDialog(const DISDialog&) = delete;
  DISDialog& operator=(const DISDialog&) = delete;

  // Shows the dialog and refreshes it at once (preferences, counts, enabled states).
  void show() override;
  // The append watch (always), then, while shown, the preferences into the controls,
  // the counters and the enabled states.
  void idle();

  // Handlers; each answers 1.
  int onCmdConnect(PIObject* sender, void* data);
  int onCmdCancel(PIObject* sender, void* data);
  int onCmdDismiss(PIObject* sender, void* data);
  int onCmdListSelection(PIObject* sender, void* data);
  int onCmdSaveOpts(PIObject* sender, void* data);
  int onCmdLoadOpts(PIObject* sender, void* data);
  int onCmdResetOpts(PIObject* sender, void* data);
  int onCmdViewHelp(PIObject* sender, void* data);

  int onCmdIPTextChange(PIObject* sender, void* data);
  int onCmdPortTextChange(PIObject* sender, void* data);
  int onCmdIFaceTextChange(PIObject* sender, void* data);
  int onCmdTTLChange(PIObject* sender, void* data);
  int onCmdDisExerciseIdChange(PIObject* sender, void* data);
  int onCmdPlatDataLimitChange(PIObject* sender, void* data);
  int onCmdPublisherTimeoutChange(PIObject* sender, void* data);
  int onCmdPlatformTimeoutChange(PIObject* sender, void* data);
  int onCmdEmissionTimeoutChange(PIObject* sender, void* data);
  int onCmdWeaponPersistenceChange(PIObject* sender, void* data);
  int onCmdThreadTimerChange(PIObject* sender, void* data);
  int onCmdOffsetTimeTextChange(PIObject* sender, void* data);
  int onCmdTimeOfArrivalCheck(PIObject* sender, void* data);
  int onCmdMessageOverlayCheck(PIObject* sender, void* data);
  int onCmdDebugOutputCheck(PIObject* sender, void* data);
  int onCmdAppendScenarioCheck(PIObject* sender, void* data);
  int onCmdClassificationChange(PIObject* sender, void* data);
  int onCmdClassificationColorChange(PIObject* sender, void* data);
  int onCmdReferenceYearChange(PIObject* sender, void* data);
  int onCmdReferenceLatitudeChange(PIObject* sender, void* data);
  int onCmdReferenceLongitudeChange(PIObject* sender, void* data);
  int onCmdReferenceAltitudeChange(PIObject* sender, void* data);

  int onCmdLoadConfigFile(PIObject* sender, void* data);
  int onCmdLoadConfigFileChange(PIObject* sender, void* data);
  int onCmdSetRuleFile(PIObject* sender, void* data);
  int onCmdSetRuleFileChange(PIObject* sender, void* data);
  int onCmdLoadModelFile(PIObject* sender, void* data);
  int onCmdLoadModelFileChange(PIObject* sender, void* data);

  int onCmdLoadDefault3DModel(PIObject* sender, void* data);
  int onCmdLoadDefaultGround3DModel(PIObject* sender, void* data);
  int onCmdLoadDefaultAir3DModel(PIObject* sender, void* data);
  int onCmdLoadDefaultSurface3DModel(PIObject* sender, void* data);
  int onCmdLoadDefaultSubsurface3DModel(PIObject* sender, void* data);
  int onCmdLoadDefaultSpace3DModel(PIObject* sender, void* data);
  int onCmdLoadDefaultDetonationModel(PIObject* sender, void* data);
  int onCmdLoadDefault3DModelChange(PIObject* sender, void* data);
  int onCmdLoadDefaultGround3DModelChange(PIObject* sender, void* data);
  int onCmdLoadDefaultAir3DModelChange(PIObject* sender, void* data);
  int onCmdLoadDefaultSurface3DModelChange(PIObject* sender, void* data);
  int onCmdLoadDefaultSubsurface3DModelChange(PIObject* sender, void* data);
  int onCmdLoadDefaultSpace3DModelChange(PIObject* sender, void* data);
  int onCmdLoadDefaultDetonationModelChange(PIObject* sender, void* data);

private:
  // The default models of the Models page, in its order.
  enum ModelRow
  {
    kUnknownModel,
    kGroundModel,
    kAirModel,
    kSurfaceModel,
    kSubsurfaceModel,
    kSpaceModel,
    kDetonationModel,
    kModelRows
  };
  std::string& modelOf_(ModelRow row);
  // The model chooser of a row: a readable, non-empty path becomes the row's model.
  int chooseModel_(ModelRow row);
  // A typed model name replaces the row's model unless it is empty.
  int typedModel_(ModelRow row, PIObject* sender);

  PIGUI::PIIcon* icon_ = nullptr;
  PIGUI::PISwitcher* switcher_ = nullptr;
  PIGUI::PIList* list_ = nullptr;
  PIApp::PIApplication_v1_24* plugin_ = nullptr;
  PIGUI::PIButton* connectButton_ = nullptr;
  PIGUI::PIButton* disconnectButton_ = nullptr;
  PIGUI::PITextField* ipField_ = nullptr;
  PIGUI::PISpinner* portSpinner_ = nullptr;
  PIGUI::PISpinner* ttlSpinner_ = nullptr;
  PIGUI::PITextField* interfaceField_ = nullptr;
  PIGUI::PITextField* currentEntitiesField_ = nullptr;
  PIGUI::PITextField* totalZombiesField_ = nullptr;
  PIGUI::PITextField* peakEntitiesField_ = nullptr;
  PIGUI::PITextField* totalEntitiesField_ = nullptr;
  PIGUI::PITextField* totalMessagesField_ = nullptr;
  PIGUI::PITextField* totalEmissionsField_ = nullptr;
  PIGUI::PIButton* loadOptsButton_ = nullptr;
  PIGUI::PIButton* resetOptsButton_ = nullptr;
  PIGUI::PIButton* configButton_ = nullptr;
  PIGUI::PITextField* configField_ = nullptr;
  PIGUI::PITextField* ruleField_ = nullptr;
  PIGUI::PITextField* classificationField_ = nullptr;
  PIGUI::PIColorWell* classificationColorWell_ = nullptr;
  PIGUI::PITextField* referenceYearField_ = nullptr;
  PIGUI::PITextField* referenceLatitudeField_ = nullptr;
  PIGUI::PITextField* referenceLongitudeField_ = nullptr;
  PIGUI::PITextField* referenceAltitudeField_ = nullptr;
  PIGUI::PICheckButton* appendCheck_ = nullptr;
  PIGUI::PICheckButton* messageOverlayCheck_ = nullptr;
  PIGUI::PICheckButton* verboseCheck_ = nullptr;
  PIGUI::PISpinner* publisherTimeoutSpinner_ = nullptr;
  PIGUI::PISpinner* platformTimeoutSpinner_ = nullptr;
  PIGUI::PISpinner* emissionTimeoutSpinner_ = nullptr;
  PIGUI::PISpinner* weaponPersistenceSpinner_ = nullptr;
  PIGUI::PISpinner* exerciseFilterSpinner_ = nullptr;
  PIGUI::PISpinner* platformDataLimitSpinner_ = nullptr;
  PIGUI::PISpinner* threadTimerSpinner_ = nullptr;
  PIGUI::PITextField* offsetTimeField_ = nullptr;
  PIGUI::PICheckButton* restampCheck_ = nullptr;
  PIGUI::PIButton* helpButton_ = nullptr;
  PIGUI::PITextField* modelFields_[kModelRows] = {};
  PIGUI::PIButton* modelButtons_[kModelRows] = {};
  PIGUI::PITextField* modelFileField_ = nullptr;
  PIGUI::PITextField* modelFileStatusField_ = nullptr;  // what the last load of the file did
  PIGUI::PIButton* modelsButton_ = nullptr;
  korvCore::TimeFormatterRegistry* timeFormats_ = nullptr;
  DISPrefs& prefs_;
};
}

#endif
