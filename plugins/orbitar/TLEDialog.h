#ifndef KORV_PLUGINS_ORBITAR_TLEDIALOG_H
#define KORV_PLUGINS_ORBITAR_TLEDIALOG_H

#include <string>

#include "framework/gui/PIDialogBox.h"

class PIObject;

namespace PIApp
{
  class PIApplication_v1_24;
}

namespace PIGUI
{
  class PIIcon;
  class PIList;
  class PISwitcher;
  class PIWindow;
}

/**
 * The settings window of the satellite plug-in, drawn by the host: a category list with four
 * pages (Connection, Configuration, Footprint, About) and Connect, Disconnect and Close. Every
 * control writes TLEPrefGlobals::g_Prefs at once; idle() copies the settings back into the
 * controls and enables them by whether an engine runs. Connects and disconnects only through
 * its owner. Main thread only.
 */
class TLEDialog : public PIGUI::PIDialogBox
{
public:
  /// Builds the dialog (not shown); the owner is called for Connect and Disconnect
  TLEDialog(PIApp::PIApplication_v1_24* owner, const std::string& title);
  /// Deletes the icon; the host dialog goes with the base
  ~TLEDialog() override;

  /// Shows the dialog; while the camera follows a satellite, clear of it (keepClearOfViewCentre)
  void show() override;
  /// While shown: the settings into the controls, then the connection state; and the move
  /// keepClearOfViewCentre asked for, once the host shows the window
  void idle();
  /**
   * A satellite the camera follows (Center Satellite) is drawn at the centre of the host's view,
   * where the host opens a new window: once the host shows this one (at a later idle), a window
   * that covers that spot (the satellite's marker and the label right of it) moves beside it,
   * below or above it in the view when it fits, else right or left of it on the screen. Once
   * for each call: a window the person then drags over the spot stays there. Needs the host's
   * FOX windows; nothing without them
   */
  void keepClearOfViewCentre();

  // Handlers of the controls; each answers 1
  int onCmdListSelection(PIObject* sender, void* data);
  int onCmdLoadTLEFile(PIObject* sender, void* data);
  int onCmdLoadConfigFile(PIObject* sender, void* data);
  int onCmdSetRuleFile(PIObject* sender, void* data);
  int onCmdLoadDefault3DModel(PIObject* sender, void* data);
  int onCmdLoadRasterFile(PIObject* sender, void* data);
  int onCmdSaveOpts(PIObject* sender, void* data);
  int onCmdLoadOpts(PIObject* sender, void* data);
  int onCmdResetOpts(PIObject* sender, void* data);
  int onCmdLoadTLEFileChange(PIObject* sender, void* data);
  int onCmdLoadConfigFileChange(PIObject* sender, void* data);
  int onCmdSetRuleFileChange(PIObject* sender, void* data);
  int onCmdLoadRasterFileChange(PIObject* sender, void* data);
  int onCmdLoadDefault3DModelChange(PIObject* sender, void* data);
  int onCmdClassificationChange(PIObject* sender, void* data);
  int onCmdClassificationColorChange(PIObject* sender, void* data);
  int onCmdPlatDataLimitChange(PIObject* sender, void* data);
  int onCmdThreadTimerChange(PIObject* sender, void* data);
  int onCmdAppendCheck(PIObject* sender, void* data);
  int onCmdDebugOutputCheck(PIObject* sender, void* data);
  int onCmdCenterSatelliteCheck(PIObject* sender, void* data);
  int onCmdAddFootprintCheck(PIObject* sender, void* data);
  int onCmdRadarFreqChange(PIObject* sender, void* data);
  int onCmdAntHgtChange(PIObject* sender, void* data);
  int onCmdAntLenChange(PIObject* sender, void* data);
  int onCmdAntAzimChange(PIObject* sender, void* data);
  int onCmdAntElevChange(PIObject* sender, void* data);
  int onCmdConnect(PIObject* sender, void* data);
  int onCmdCancel(PIObject* sender, void* data);
  int onCmdDismiss(PIObject* sender, void* data);

private:
  /// The move of keepClearOfViewCentre: false while the host's window is not there yet
  bool moveClearOfViewCentre_();
  /// A load chooser's answer when it names a readable regular file; else empty
  static std::string chosenFile_(const std::string& caption, const std::string& key, const std::string& filter);

  std::string title_;
  bool clearOfCentrePending_ = false;
  PIGUI::PIIcon* icon_ = nullptr;
  PIGUI::PISwitcher* switcher_ = nullptr;
  PIGUI::PIList* list_ = nullptr;
  PIApp::PIApplication_v1_24* owner_ = nullptr;

  PIGUI::PIWindow* connectButton_ = nullptr;
  PIGUI::PIWindow* disconnectButton_ = nullptr;
  PIGUI::PIWindow* saveOptsButton_ = nullptr;
  PIGUI::PIWindow* restoreOptsButton_ = nullptr;
  PIGUI::PIWindow* resetOptsButton_ = nullptr;
  PIGUI::PIWindow* configButton_ = nullptr;
  PIGUI::PIWindow* configField_ = nullptr;
  PIGUI::PIWindow* ruleField_ = nullptr;
  PIGUI::PIWindow* tleField_ = nullptr;
  PIGUI::PIWindow* tleButton_ = nullptr;
  PIGUI::PIWindow* modelField_ = nullptr;
  PIGUI::PIWindow* modelButton_ = nullptr;
  PIGUI::PIWindow* classificationField_ = nullptr;
  PIGUI::PIWindow* colorWell_ = nullptr;
  PIGUI::PIWindow* dataLimitSpinner_ = nullptr;
  PIGUI::PIWindow* threadTimerSpinner_ = nullptr;
  PIGUI::PIWindow* centerSatelliteCheck_ = nullptr;
  PIGUI::PIWindow* debugOutputCheck_ = nullptr;
  PIGUI::PIWindow* appendCheck_ = nullptr;
  PIGUI::PIWindow* addFootprintCheck_ = nullptr;
  PIGUI::PIWindow* graphicButton_ = nullptr;
  PIGUI::PIWindow* footprintField_ = nullptr;
  PIGUI::PIWindow* radarFreqSpinner_ = nullptr;
  PIGUI::PIWindow* antHgtSpinner_ = nullptr;
  PIGUI::PIWindow* antLenSpinner_ = nullptr;
  PIGUI::PIWindow* antAzimSpinner_ = nullptr;
  PIGUI::PIWindow* antElevSpinner_ = nullptr;
};

#endif
