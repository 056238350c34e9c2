#ifndef KORV_PLUGINS_PROXIMAP_SRTPREFSDIALOG_H
#define KORV_PLUGINS_PROXIMAP_SRTPREFSDIALOG_H

// The options window of the smart range tool, "Smart Range Tool Preferences": five
// shutter pages (general preferences, reference tracks, preset tracks, the
// automatic track filter, about). Every widget edits the settings at once (there is
// no OK or Cancel) and reads them back at every FOX update, so values changed
// elsewhere show at once. Settings files are loaded and saved here and remembered
// among four recent files. Host main thread only (FOX handlers).

#include "foxwidgets/FUDialogBox.h"

#include <fox-1.6/FXRecentFiles.h>

#include <string>

namespace FX
{
class FXShutter;
class FXIcon;
class FXLabel;
class FXFont;
class FXMenuPane;
class FXMenuCommand;
}

namespace PUCategoryFilter
{
class FilterFrame;
class Manager;
}

enum PIApplicationEvents_t : int;

class FUFontSelector;
class SRTSelectPlatformsFrame;
class SRTSettings;
class SmartRangeTool;

// For the key presses of the plug-in's dialogs (`keyEvent`, an FX::FXEvent): Escape
// while a drop-down list of `dialog` is open (a list box's choices) closes that list
// and answers true; FOX's dialog box would close itself, and with the smart range
// dialog its preferences too. False for any other key or when no list is open.
bool srtCloseDropDownOnEscape(FX::FXWindow* dialog, const void* keyEvent);

class SRTPrefsDialog : public FUDialogBox
{
  FXDECLARE(SRTPrefsDialog)

public:
  enum Pages
  {
    GENERAL_PREFERENCES = 0,
    REFERENCE_TRACK_SETTINGS = 1,
    PRESET_TRACK_SETTINGS = 2,
    AUTOMATIC_TRACK_FILTERS = 3,
    ABOUT = 4
  };

  enum
  {
    ID_DRAW_LINES = FUDialogBox::ID_LAST,
    ID_AUTO_ENABLE_GRAPHICS,
    ID_INCLUDE_ALTITUDE,
    ID_INCLUDE_VERTICAL_DATUM,
    ID_FONT,
    ID_STIPPLE_1,
    ID_STIPPLE_2,
    ID_TEXT_COLOR,
    ID_AUTO_FILTER,
    ID_PRECISION,
    ID_DISTANCE_UNITS,
    ID_ALTITUDE_UNITS,
    ID_USE_TO_REF_HEADING,
    ID_USE_MAG_VAR,
    ID_USE_MSL_ALT,
    ID_ALWAYS_ON_TOP,
    ID_DIALOG_FONT,
    ID_DIALOG_TEXT_COLOR,
    ID_DIALOG_BACKGROUND_COLOR,
    ID_HELP,
    ID_SAVE_SETTINGS,
    ID_LOAD_SETTINGS,
    ID_RECENT_FILE,
    ID_NO_RECENTS,
    ID_LAST
  };

  // The group of the application registry that keeps the recent files.
  static const char* const RECENT_FILES_GROUP;

  // All four must outlive the dialog.
  SRTPrefsDialog(FX::FXWindow* owner, SmartRangeTool* tool, SRTSettings* settings, PUCategoryFilter::Manager* manager);
  // Stores the entity-state choices of the two track pages into the settings.
  ~SRTPrefsDialog() override;

  // Creates the window, then widens it (or makes it taller) where a page would not
  // show its contents whole at the size it has (the stored one), within the screen.
  void create() override;

  void showPage(Pages page);
  // Host application events for the two track pages.
  void listenToPIAppEvents(PIApplicationEvents_t event, void* data);

  FX::FXShutter* shutter() const { return shutter_; }
  SRTSelectPlatformsFrame* referenceFrame() const { return referenceFrame_; }
  SRTSelectPlatformsFrame* presetFrame() const { return presetFrame_; }
  PUCategoryFilter::FilterFrame* autoFilterFrame() const { return autoFilterFrame_; }
  FUFontSelector* fontSelector() const { return fontSelector_; }
  FX::FXLabel* dialogFontLabel() const { return dialogFontLabel_; }
  FX::FXRecentFiles& recentFiles() { return recentFiles_; }
  FX::FXMenuPane* recentFilesMenu() const { return recentMenu_; }

  long onUpdDrawLines(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDrawLines(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAutoEnableGraphics(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAutoEnableGraphics(FX::FXObject*, FX::FXSelector, void*);
  long onUpdIncludeAltitude(FX::FXObject*, FX::FXSelector, void*);
  long onCmdIncludeAltitude(FX::FXObject*, FX::FXSelector, void*);
  long onUpdIncludeVerticalDatum(FX::FXObject*, FX::FXSelector, void*);
  long onCmdIncludeVerticalDatum(FX::FXObject*, FX::FXSelector, void*);
  long onUpdFont(FX::FXObject*, FX::FXSelector, void*);
  long onCmdFont(FX::FXObject*, FX::FXSelector, void*);
  long onUpdStipple1(FX::FXObject*, FX::FXSelector, void*);
  long onCmdStipple1(FX::FXObject*, FX::FXSelector, void*);
  long onUpdStipple2(FX::FXObject*, FX::FXSelector, void*);
  long onCmdStipple2(FX::FXObject*, FX::FXSelector, void*);
  long onUpdTextColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdTextColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAutoFilter(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPrecision(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPrecision(FX::FXObject*, FX::FXSelector, void*);
  long onUpdDistanceUnits(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDistanceUnits(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAltitudeUnits(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAltitudeUnits(FX::FXObject*, FX::FXSelector, void*);
  long onUpdUseToRefHeading(FX::FXObject*, FX::FXSelector, void*);
  long onCmdUseToRefHeading(FX::FXObject*, FX::FXSelector, void*);
  long onUpdUseMagVar(FX::FXObject*, FX::FXSelector, void*);
  long onCmdUseMagVar(FX::FXObject*, FX::FXSelector, void*);
  long onUpdUseMslAlt(FX::FXObject*, FX::FXSelector, void*);
  long onCmdUseMslAlt(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAlwaysOnTop(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAlwaysOnTop(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDialogFont(FX::FXObject*, FX::FXSelector, void*);
  long onUpdDialogTextColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDialogTextColor(FX::FXObject*, FX::FXSelector, void*);
  long onUpdDialogBackgroundColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDialogBackgroundColor(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHelp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSaveSettings(FX::FXObject*, FX::FXSelector, void*);
  long onCmdLoadSettings(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRecentFile(FX::FXObject*, FX::FXSelector, void*);
  // Escape with a drop-down list of the dialog open closes only the list
  // (srtCloseDropDownOnEscape); else 0, for FOX's own handling of the key.
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onUpdNoRecents(FX::FXObject*, FX::FXSelector, void*);

protected:
  SRTPrefsDialog() = default;

private:
  void constructUserInterface_(PUCategoryFilter::Manager* manager);
  // The label shows the font's face and its size in points with one decimal.
  void showDialogFont_();
  // Grows the window (it never shrinks it) until every page shows its contents without
  // scrolling, as far as the screen allows.
  void fitToContents_();
  // Loads a settings file; one that cannot be used is named with the reason in an
  // error box (and on standard error), the settings left as they were.
  void loadSettings_(const std::string& name);

  FUFontSelector* fontSelector_ = nullptr;
  PUCategoryFilter::FilterFrame* autoFilterFrame_ = nullptr;
  SRTSelectPlatformsFrame* presetFrame_ = nullptr;
  SRTSelectPlatformsFrame* referenceFrame_ = nullptr;
  FX::FXShutter* shutter_ = nullptr;
  FX::FXIcon* aboutIcon_ = nullptr;
  FX::FXIcon* saveIcon_ = nullptr;
  FX::FXIcon* openIcon_ = nullptr;
  FX::FXLabel* dialogFontLabel_ = nullptr;
  FX::FXFont* dialogFont_ = nullptr;
  FX::FXMenuPane* recentMenu_ = nullptr;
  FX::FXRecentFiles recentFiles_;
  FX::FXMenuCommand* clearCommand_ = nullptr;
  SmartRangeTool* tool_ = nullptr;
  SRTSettings* settings_ = nullptr;
};

#endif
