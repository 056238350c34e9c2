/*
 * Builds the preferences window and ties its widgets to one SRTSettings object through FOX
 * messages. For most options an onUpd handler pushes the setting into the widget at each update
 * pass, and the matching onCmd handler reads the widget back into the setting, mostly through the
 * small integer and colour helpers. Loading or choosing a recent file therefore only has to change
 * the settings, and those widgets follow at the next update. Saving and loading report failures
 * and warnings in message boxes. The constructor needs the settings and the filter manager ready,
 * and the destructor writes the two track pages' entity-state choices back, so the settings must
 * still exist then.
 */
#include "plugins/proximap/SRTPrefsDialog.h"

#include <string>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/FXPNGIcon.h>
#include <fox-1.6/fxkeys.h>

#include "foxwidgets/FUColorWell.h"
#include "foxwidgets/FUFileSelect.h"
#include "foxwidgets/FUFontSelector.h"
#include "foxwidgets/FUUnitWidgets.h"
#include "foxwidgets/FUWindowFit.h"
#include "framework/binding/Kelbrin.h"
#include "framework/common/PIHostWindows.h"
#include "pluginutils/FilterFrame.h"
#include "plugins/proximap/SRTIcons.h"
#include "plugins/proximap/SRTSelectPlatformsFrame.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "utils/FUHTMLLaunch.h"

using namespace FX;

// clang-format off
FXDEFMAP(SRTPrefsDialog) SRTPrefsDialogMap[] = {
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_DRAW_LINES, SRTPrefsDialog::onUpdDrawLines),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_DRAW_LINES, SRTPrefsDialog::onCmdDrawLines),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_AUTO_ENABLE_GRAPHICS, SRTPrefsDialog::onUpdAutoEnableGraphics),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_AUTO_ENABLE_GRAPHICS, SRTPrefsDialog::onCmdAutoEnableGraphics),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_INCLUDE_ALTITUDE, SRTPrefsDialog::onUpdIncludeAltitude),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_INCLUDE_ALTITUDE, SRTPrefsDialog::onCmdIncludeAltitude),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_INCLUDE_VERTICAL_DATUM, SRTPrefsDialog::onUpdIncludeVerticalDatum),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_INCLUDE_VERTICAL_DATUM, SRTPrefsDialog::onCmdIncludeVerticalDatum),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_FONT, SRTPrefsDialog::onUpdFont),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_FONT, SRTPrefsDialog::onCmdFont),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_STIPPLE_1, SRTPrefsDialog::onUpdStipple1),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_STIPPLE_1, SRTPrefsDialog::onCmdStipple1),
  FXMAPFUNC(SEL_CHANGED, SRTPrefsDialog::ID_STIPPLE_1, SRTPrefsDialog::onCmdStipple1),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_STIPPLE_2, SRTPrefsDialog::onUpdStipple2),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_STIPPLE_2, SRTPrefsDialog::onCmdStipple2),
  FXMAPFUNC(SEL_CHANGED, SRTPrefsDialog::ID_STIPPLE_2, SRTPrefsDialog::onCmdStipple2),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_TEXT_COLOR, SRTPrefsDialog::onUpdTextColor),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_TEXT_COLOR, SRTPrefsDialog::onCmdTextColor),
  FXMAPFUNC(SEL_CHANGED, SRTPrefsDialog::ID_TEXT_COLOR, SRTPrefsDialog::onCmdTextColor),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_AUTO_FILTER, SRTPrefsDialog::onCmdAutoFilter),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_PRECISION, SRTPrefsDialog::onUpdPrecision),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_PRECISION, SRTPrefsDialog::onCmdPrecision),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_DISTANCE_UNITS, SRTPrefsDialog::onUpdDistanceUnits),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_DISTANCE_UNITS, SRTPrefsDialog::onCmdDistanceUnits),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_ALTITUDE_UNITS, SRTPrefsDialog::onUpdAltitudeUnits),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_ALTITUDE_UNITS, SRTPrefsDialog::onCmdAltitudeUnits),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_USE_TO_REF_HEADING, SRTPrefsDialog::onUpdUseToRefHeading),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_USE_TO_REF_HEADING, SRTPrefsDialog::onCmdUseToRefHeading),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_USE_MAG_VAR, SRTPrefsDialog::onUpdUseMagVar),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_USE_MAG_VAR, SRTPrefsDialog::onCmdUseMagVar),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_USE_MSL_ALT, SRTPrefsDialog::onUpdUseMslAlt),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_USE_MSL_ALT, SRTPrefsDialog::onCmdUseMslAlt),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_ALWAYS_ON_TOP, SRTPrefsDialog::onUpdAlwaysOnTop),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_ALWAYS_ON_TOP, SRTPrefsDialog::onCmdAlwaysOnTop),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_DIALOG_FONT, SRTPrefsDialog::onCmdDialogFont),
  FXMAPFUNC(SEL_CHANGED, SRTPrefsDialog::ID_DIALOG_FONT, SRTPrefsDialog::onCmdDialogFont),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_DIALOG_TEXT_COLOR, SRTPrefsDialog::onUpdDialogTextColor),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_DIALOG_TEXT_COLOR, SRTPrefsDialog::onCmdDialogTextColor),
  FXMAPFUNC(SEL_CHANGED, SRTPrefsDialog::ID_DIALOG_TEXT_COLOR, SRTPrefsDialog::onCmdDialogTextColor),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_DIALOG_BACKGROUND_COLOR, SRTPrefsDialog::onUpdDialogBackgroundColor),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_DIALOG_BACKGROUND_COLOR, SRTPrefsDialog::onCmdDialogBackgroundColor),
  FXMAPFUNC(SEL_CHANGED, SRTPrefsDialog::ID_DIALOG_BACKGROUND_COLOR, SRTPrefsDialog::onCmdDialogBackgroundColor),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_HELP, SRTPrefsDialog::onCmdHelp),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_SAVE_SETTINGS, SRTPrefsDialog::onCmdSaveSettings),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_LOAD_SETTINGS, SRTPrefsDialog::onCmdLoadSettings),
  FXMAPFUNC(SEL_COMMAND, SRTPrefsDialog::ID_RECENT_FILE, SRTPrefsDialog::onCmdRecentFile),
  FXMAPFUNC(SEL_UPDATE, SRTPrefsDialog::ID_NO_RECENTS, SRTPrefsDialog::onUpdNoRecents),
  FXMAPFUNC(SEL_KEYPRESS, 0, SRTPrefsDialog::onKeyPress),
};
// clang-format on

FXIMPLEMENT(SRTPrefsDialog, FUDialogBox, SRTPrefsDialogMap, ARRAYNUMBER(SRTPrefsDialogMap))

const char* const SRTPrefsDialog::RECENT_FILES_GROUP = "Smart Range Tool Recent Files";

// Works on the application's current popup, so the dialog needs no list of its own drop-downs. The
// result tells the caller whether the key is used up.
bool srtCloseDropDownOnEscape(FXWindow* dialog, const void* keyEvent)
{
  // The cast is unchecked: keyEvent must be the pointer FOX hands to a key press handler.
  const auto* event = static_cast<const FXEvent*>(keyEvent);
  if (dialog == nullptr || event == nullptr || (event->code != KEY_Escape && event->code != KEY_Cancel))
    return false;
  // FOX keeps track of the popup now on screen; it may belong to another window of the host, hence
  // the ownership test that follows.
  FXPopup* open = dialog->getApp()->getPopupWindow();
  if (open == nullptr || !open->shown() || !dialog->isOwnerOf(open))
    return false;
  // As a second press on its button does: the list closes, the choice stays.
  FXWindow* owner = open->getGrabOwner();
  // The widget that posted the list is asked to unpost it, so its own button state is reset
  // together with the popup. handle() answers 0 when the owner does not know the message; then the
  // popup is taken down directly.
  if (owner == nullptr || owner == open || !owner->handle(dialog, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr))
    open->popdown();
  // True on both ways of closing, so the caller must not pass the key on to the dialog box.
  return true;
}

namespace
{
// Indexed by the Pages enum: the order here, the order of the shutter items and the enum values
// must stay the same.
const char* const PAGE_TITLES[] = {"General Preferences", "Reference Track Settings", "Preset Track Settings",
                                   "Automatic Track Filters", "About Smart Range Tool"};
// FOX file pattern syntax: one filter per line, with the wildcard in parentheses.
const char* const SETTINGS_PATTERNS = "Smart Range Tool Settings (*.srt)\nAll Files (*)";
// Section and entry are passed alike by the load and the save dialog, so both work with the same
// registry value.
const char* const SETTINGS_SECTION = "SETTINGS";
const char* const SETTINGS_ENTRY = "LastSRTSettingsFile";
// Passed together with HELP_FILE, a relative path, to the help launcher.
const char* const HELP_VARIABLE = "KORVID_DIR";
const char* const HELP_FILE = "doc/KORVID/Smart_Range_Tool_Plugin_User_Manual.pdf";
// Bounds both the stored list and the number of menu entries made for it. The entries use
// consecutive ids from ID_FILE_1, of which FOX defines ten, so a larger value must not exceed
// that.
constexpr FXint MAX_RECENT_FILES = 4;
// Upper end of the spinner's range; the lower end is 0.
constexpr FXint MAX_PRECISION = 8;

// The FOX value messages between widgets and handlers.
long sendInt(FXObject* widget, FXint value)
{
  // The value travels by pointer, as ID_SETINTVALUE expects. FOX widgets take it without sending a
  // command back to their target, so an update does not set off the onCmd handler. The returned 1
  // tells FOX that the message was handled, which lets update handlers return this call directly.
  widget->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_SETINTVALUE), &value);
  return 1;
}

FXint readInt(FXObject* widget)
{
  // Stays 0 if the widget does not answer ID_GETINTVALUE, so such a widget reads as off or zero.
  FXint value = 0;
  widget->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_GETINTVALUE), &value);
  return value;
}

void setEnabled(FXObject* widget, bool on)
{
  // A message instead of a direct enable() call, because handlers get their sender as a plain
  // FXObject.
  widget->handle(nullptr, FXSEL(SEL_COMMAND, on ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
}

// The settings keep 0xRRGGBBAA, the wells FOX's colours.
long sendColor(FXObject* well, unsigned int rgba)
{
  // As an example of the settings' order, 0xFF8000FF is red 255, green 128, blue 0, alpha 255.
  // FXColor is 32 bits wide like FXint, so its address can go where an integer value is expected.
  FXColor color = SRTSettings::toFoxColor(rgba);
  well->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_SETINTVALUE), &color);
  return 1;
}

// A colour with its top bit set comes through readInt as a negative number; the cast to the
// unsigned FXColor restores the same 32 bits.
unsigned int readColor(FXObject* well) { return SRTSettings::fromFoxColor(static_cast<FXColor>(readInt(well))); }

// The caller owns the icon. FOX buttons and labels do not delete the icons they show.
FXIcon* scaledGif(FXApp* app, const unsigned char* data)
{
  // Scaled right after decoding, while the icon still holds its pixels on the client side; FOX may
  // release them once the icon is created.
  auto* icon = new FXGIFIcon(app, data);
  icon->scale(16, 16);
  return icon;
}
}

// The owner must not be null, since its application is needed for the recent files. tool_ and
// settings_ are set before the body runs, because building the pages already reads the settings.
SRTPrefsDialog::SRTPrefsDialog(FXWindow* owner, SmartRangeTool* tool, SRTSettings* settings,
                               PUCategoryFilter::Manager* manager)
    : FUDialogBox(owner, "Smart Range Tool Preferences", DECOR_ALL, 0, 0, 400, 550, 10, 10, 10, 10, 4, 4),
      recentFiles_(owner->getApp(), RECENT_FILES_GROUP, this, ID_RECENT_FILE),
      tool_(tool),
      settings_(settings)
{
  // The same limit as the number of menu entries, so each remembered file has an entry to appear
  // in.
  recentFiles_.setMaxFiles(MAX_RECENT_FILES);
  constructUserInterface_(manager);
}

// Runs once, from the constructor. Widgets made with a parent here are deleted by that parent;
// icons, the font and the menu pane are not, and are kept in members for the destructor.
void SRTPrefsDialog::constructUserInterface_(PUCategoryFilter::Manager* manager)
{
  FXApp* app = getApp();
  // The three icons are made first because the buttons and the label below take their pointers.
  aboutIcon_ = new FXPNGIcon(app, SRTIcons::aboutPng);
  saveIcon_ = scaledGif(app, SRTIcons::saveGif);
  openIcon_ = scaledGif(app, SRTIcons::openGif);

  auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  shutter_ = new FXShutter(frame, nullptr, 0, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Filled in the order of PAGE_TITLES, so a Pages value picks the right frame here as well as the
  // right shutter item.
  FXVerticalFrame* pages[5] = {};
  for (int p = 0; p < 5; ++p)
  {
    auto* item = new FXShutterItem(shutter_, PAGE_TITLES[p], nullptr, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    pages[p] = new FXVerticalFrame(item->getContent(), LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  }

  // General preferences.
  FXVerticalFrame* general = pages[GENERAL_PREFERENCES];
  auto* files = new FXHorizontalFrame(general, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // In FOX labels, the text after the tab is the tooltip.
  new FXButton(files, "Load Settings...\tLoads the values of a settings file", openIcon_, this, ID_LOAD_SETTINGS,
               BUTTON_NORMAL | ICON_BEFORE_TEXT);
  new FXButton(files, "Save Settings...\tSaves the current settings to a settings file", saveIcon_, this,
               ID_SAVE_SETTINGS, BUTTON_NORMAL | ICON_BEFORE_TEXT);
  auto* menuBar = new FXMenuBar(files, LAYOUT_CENTER_Y);
  // A menu pane is a window of its own: the dialog is its owner but not its parent, so it is not
  // deleted with the dialog's children.
  recentMenu_ = new FXMenuPane(this);
  new FXMenuTitle(menuBar, "Most Recent Files", nullptr, recentMenu_);
  // Placeholder for an empty list, never selectable. onUpdNoRecents shows or hides it.
  auto* none = new FXMenuCommand(recentMenu_, "(No Recent Files)", nullptr, this, ID_NO_RECENTS);
  none->disable();
  // The entries start without text and talk to recentFiles_, not to the dialog. At update FOX's
  // recent files object fills in the names and hides entries that have no file; a chosen one comes
  // back to the dialog as ID_RECENT_FILE.
  for (FXint k = 0; k < MAX_RECENT_FILES; ++k)
    new FXMenuCommand(recentMenu_, FXString::null, nullptr, &recentFiles_, FXRecentFiles::ID_FILE_1 + k);
  // Kept in a member because its visibility, driven by recentFiles_, tells onUpdNoRecents whether
  // the list is empty.
  clearCommand_ = new FXMenuCommand(recentMenu_, "&Clear recent files", nullptr, &recentFiles_, FXRecentFiles::ID_CLEAR);

  auto* graphics = new FXGroupBox(general, "Graphics", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  new FXCheckButton(graphics, "Automatically enable graphics on new pairs", this, ID_AUTO_ENABLE_GRAPHICS);
  new FXCheckButton(graphics, "Draw lines for each association", this, ID_DRAW_LINES);
  auto* textRow = new FXHorizontalFrame(graphics, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // This check and the next depend on other options: their update handlers grey them out when the
  // text they control would not be drawn.
  new FXCheckButton(textRow, "Include Altitude Text\tInclude the Altitude in the KORVID 3-D label", this,
                    ID_INCLUDE_ALTITUDE);
  new FXCheckButton(textRow,
                    "Include Vertical Datum Text\tInclude the vertical datum text (HAE, MSL) affecting the altitude "
                    "value in the KORVID 3-D label",
                    this, ID_INCLUDE_VERTICAL_DATUM);
  // Two columns filled row by row, so children must be added in pairs of label and widget; a
  // single extra child would shift all later rows.
  auto* graphicsGrid = new FXMatrix(graphics, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(graphicsGrid, "Stipple Color 1:\tFirst stipple color");
  new FUColorWell(graphicsGrid, 0, this, ID_STIPPLE_1);
  new FXLabel(graphicsGrid, "Stipple Color 2:\tSecond stipple color");
  new FUColorWell(graphicsGrid, 0, this, ID_STIPPLE_2);
  new FXLabel(graphicsGrid, "Text Color:\tText color for range/bearing text");
  new FUColorWell(graphicsGrid, 0, this, ID_TEXT_COLOR);
  new FXLabel(graphicsGrid, "Font:\tFont of text for range/bearing text");
  // Kept in a member because the font is a string: its handlers call the selector directly instead
  // of using integer messages.
  fontSelector_ = new FUFontSelector(graphicsGrid, this, ID_FONT);

  auto* units = new FXGroupBox(general, "Units", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  new FXCheckButton(units, "Use Heading To Reference\tUse heading pointing to reference instead of from reference",
                    this, ID_USE_TO_REF_HEADING);
  new FXCheckButton(units, "Use Magnetic Heading\tUse magnetic instead of True bearing", this, ID_USE_MAG_VAR);
  new FXCheckButton(units,
                    "Use MSL Altitude\tUse altitude referenced to Mean Sea Level(MSL)\ninstead of Height Above "
                    "WGS-84 Ellipsoid(HAE)",
                    this, ID_USE_MSL_ALT);
  auto* unitsGrid = new FXMatrix(units, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(unitsGrid, "Precision:\tFloating point precision of range data");
  auto* precision = new FXSpinner(unitsGrid, 3, this, ID_PRECISION, SPIN_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  // This range is what keeps a precision chosen by the user between 0 and 8; onCmdPrecision stores
  // the number without a check.
  precision->setRange(0, MAX_PRECISION);
  new FXLabel(unitsGrid, "Range Units:\tUnits for range");
  // Range and altitude use the same kind of list box and differ only in the message id, hence in
  // the setting they edit.
  new FUDistanceUnitsListBox(unitsGrid, this, ID_DISTANCE_UNITS);
  new FXLabel(unitsGrid, "Altitude Units:\tUnits for altitude");
  new FUDistanceUnitsListBox(unitsGrid, this, ID_ALTITUDE_UNITS);

  auto* display = new FXGroupBox(general, "Dialog Display Settings", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  new FXCheckButton(display, "Always On Top\tAlways display the Smart Range Tool on top of other dialogs", this,
                    ID_ALWAYS_ON_TOP);
  auto* displayGrid = new FXMatrix(display, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(displayGrid, "Text Color:\tText color used in the Smart Range Tool dialog");
  new FUColorWell(displayGrid, 0, this, ID_DIALOG_TEXT_COLOR);
  new FXLabel(displayGrid, "Background Color:\tBackground color used in the Smart Range Tool dialog");
  new FUColorWell(displayGrid, 0, this, ID_DIALOG_BACKGROUND_COLOR);
  new FXLabel(displayGrid, "Font:\tFont name and point size to use for font list text");
  auto* fontRow = new FXHorizontalFrame(displayGrid, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  // The text is a placeholder that showDialogFont_ replaces at the end of this method.
  dialogFontLabel_ = new FXLabel(fontRow, "Tahoma 12.0", nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  new FXButton(fontRow, "Choose...", nullptr, this, ID_DIALOG_FONT, BUTTON_NORMAL);

  // The track pages and the automatic filter.
  referenceFrame_ = new SRTSelectPlatformsFrame(pages[REFERENCE_TRACK_SETTINGS], &settings_->referenceList, manager,
                                                "Reference Tracks Selection By: ");
  // The stored choice is restored here, and the destructor writes the current one back. In
  // between, the frame holds it, not the settings.
  referenceFrame_->setEntityStateFilter(
      static_cast<PUCategoryFilter::FilterFrame::FilterState>(settings_->referenceTrackFilter));
  // Like the reference page, this frame gets the address of a list inside the settings, so the
  // settings object must stay in place while the dialog lives.
  presetFrame_ = new SRTSelectPlatformsFrame(pages[PRESET_TRACK_SETTINGS], &settings_->presetList, manager,
                                             "Preset Tracks Selection By: ");
  presetFrame_->setEntityStateFilter(
      static_cast<PUCategoryFilter::FilterFrame::FilterState>(settings_->presetTrackFilter));
  // Reports changes as ID_AUTO_FILTER, which makes the tool recalculate. Its starting filter is
  // set as the last step of this method.
  autoFilterFrame_ = new PUCategoryFilter::FilterFrame(manager, pages[AUTOMATIC_TRACK_FILTERS], this, ID_AUTO_FILTER,
                                                       LAYOUT_FILL_X | LAYOUT_FILL_Y);

  // About.
  auto* aboutRow = new FXHorizontalFrame(pages[ABOUT], LAYOUT_CENTER_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(aboutRow,
              FXString("Smart Range Tool Plug-in\n") + Kelbrin::compileDate().c_str() + "\nDeveloped by Brenhold",
              aboutIcon_, LABEL_NORMAL | ICON_BEFORE_TEXT);
  auto* helpRow = new FXHorizontalFrame(pages[ABOUT], LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(helpRow, "Help...", nullptr, this, ID_HELP, BUTTON_NORMAL | LAYOUT_RIGHT);

  // The shutter's look.
  const FXColor titleColor = FXRGB(157, 187, 97);
  // The cast holds because the loop above put nothing but shutter items into the shutter. A child
  // of another type would break it.
  for (FXWindow* child = shutter_->getFirst(); child != nullptr; child = child->getNext())
  {
    auto* item = static_cast<FXShutterItem*>(child);
    FXButton* button = item->getButton();
    button->setBackColor(titleColor);
    button->setPadTop(1);
    button->setPadBottom(1);
    // Highlight and shadow are derived from the title colour, so the raised edges match the new
    // background.
    button->setHiliteColor(makeHiliteColor(titleColor));
    button->setShadowColor(makeShadowColor(titleColor));
    item->getContent()->setBackColor(app->getBaseColor());
  }

  // The dialog owns this font. It must exist before showDialogFont_, which reads it, and the label
  // creates it on the display in its own create().
  dialogFont_ = new FXFont(app, settings_->dialogFont().c_str());
  dialogFontLabel_->setFont(dialogFont_);
  showDialogFont_();
  autoFilterFrame_->setFilter(settings_->autoPopulateFilter);
}

// The body runs before the base class deletes the child widgets, so the two track frames can still
// be asked for their choices.
SRTPrefsDialog::~SRTPrefsDialog()
{
  settings_->referenceTrackFilter = referenceFrame_->entityStateFilter();
  settings_->presetTrackFilter = presetFrame_->entityStateFilter();
  // Not a child of the dialog, so it has to be deleted here.
  delete recentMenu_;
  // This one is a child, but a FOX window unlinks itself from its parent when deleted, so it is
  // not deleted twice.
  delete autoFilterFrame_;
  delete aboutIcon_;
  delete saveIcon_;
  delete openIcon_;
  delete dialogFont_;
}

void SRTPrefsDialog::create()
{
  // The base class comes first: fitting works on the created window and the size it has by then.
  FUDialogBox::create();
  fitToContents_();
}

void SRTPrefsDialog::fitToContents_()
{
  // Every page laid out at the window's size, the window grown by what the fullest
  // one lacks.
  UTILS::growToShowContents(this);
}

// Passes the enum value as the shutter's index, which is why Pages must number the items in the
// order they were added.
void SRTPrefsDialog::showPage(Pages page) { shutter_->setCurrent(page); }

void SRTPrefsDialog::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  referenceFrame_->listenToPIAppEvents(event, data);
  presetFrame_->listenToPIAppEvents(event, data);
}

void SRTPrefsDialog::showDialogFont_()
{
  // FOX gives font sizes in tenths of a point: 120 becomes 12.0 and 95 becomes 9.5.
  dialogFontLabel_->setText(dialogFont_->getName() + " " + FXStringVal(dialogFont_->getSize() / 10.0, 1, FALSE));
}

// Plain switches: the setting goes to the check as an integer and comes back as
// whether the check's value is non-zero.
#define SRT_BOOL_OPTION(Name, field)                                                                   \
  long SRTPrefsDialog::onUpd##Name(FXObject* sender, FXSelector, void*) { return sendInt(sender, settings_->field); } \
  long SRTPrefsDialog::onCmd##Name(FXObject* sender, FXSelector, void*)                               \
  {                                                                                                    \
    settings_->field = readInt(sender) != 0;                                                           \
    return 1;                                                                                          \
  }
// Each line defines an onUpd and onCmd pair. The first argument must match the names in the header
// and the message map, the second a field of SRTSettings.
SRT_BOOL_OPTION(DrawLines, drawLines)
SRT_BOOL_OPTION(AutoEnableGraphics, autoEnableGraphics)
SRT_BOOL_OPTION(UseToRefHeading, useToRefHeading)
SRT_BOOL_OPTION(UseMagVar, useMagVar)
SRT_BOOL_OPTION(UseMslAlt, useMslAlt)
#undef SRT_BOOL_OPTION

long SRTPrefsDialog::onUpdIncludeAltitude(FXObject* sender, FXSelector, void*)
{
  // The tick is refreshed even while the check is greyed out, so turning the lines off hides no
  // stored choice and turning them on again brings it back.
  sendInt(sender, settings_->includeAltitude);
  setEnabled(sender, settings_->drawLines);
  return 1;
}

long SRTPrefsDialog::onCmdIncludeAltitude(FXObject* sender, FXSelector, void*)
{
  settings_->includeAltitude = readInt(sender) != 0;
  return 1;
}

long SRTPrefsDialog::onUpdIncludeVerticalDatum(FXObject* sender, FXSelector, void*)
{
  sendInt(sender, settings_->includeVerticalDatum);
  // The datum text qualifies the altitude text, so both options above it must be on. With lines on
  // and altitude off, the check is grey but keeps its tick.
  setEnabled(sender, settings_->drawLines && settings_->includeAltitude);
  return 1;
}

long SRTPrefsDialog::onCmdIncludeVerticalDatum(FXObject* sender, FXSelector, void*)
{
  settings_->includeVerticalDatum = readInt(sender) != 0;
  return 1;
}

// The sender is not used, as the font goes through fontSelector_ as a string. A font changed
// elsewhere shows once the selector has lost the focus.
long SRTPrefsDialog::onUpdFont(FXObject*, FXSelector, void*)
{
  // Not while the user types there.
  if (!fontSelector_->hasFocus())
    fontSelector_->setFontString(settings_->font, false);
  return 1;
}

long SRTPrefsDialog::onCmdFont(FXObject*, FXSelector, void*)
{
  settings_->font = fontSelector_->getFontString();
  return 1;
}

// Graphics colours go into the settings as they come, at every change of a well.
#define SRT_COLOR_OPTION(Name, field)                                                                         \
  long SRTPrefsDialog::onUpd##Name(FXObject* sender, FXSelector, void*) { return sendColor(sender, settings_->field); } \
  long SRTPrefsDialog::onCmd##Name(FXObject* sender, FXSelector, void*)                                       \
  {                                                                                                           \
    settings_->field = readColor(sender);                                                                     \
    return 1;                                                                                                 \
  }
// The message map sends both SEL_CHANGED and SEL_COMMAND of a well to the same onCmd handler, so a
// colour takes effect while it is still being picked.
SRT_COLOR_OPTION(Stipple1, stipple1Color)
SRT_COLOR_OPTION(Stipple2, stipple2Color)
SRT_COLOR_OPTION(TextColor, textColor)
#undef SRT_COLOR_OPTION

long SRTPrefsDialog::onCmdAutoFilter(FXObject*, FXSelector, void*)
{
  // The message only signals that the filter changed; nothing is copied into the settings here.
  tool_->calculateFence();
  return 1;
}

// Like the switches, but the integer is stored exactly as the widget reports it, with no range
// check.
#define SRT_INT_OPTION(Name, field)                                                                    \
  long SRTPrefsDialog::onUpd##Name(FXObject* sender, FXSelector, void*) { return sendInt(sender, settings_->field); } \
  long SRTPrefsDialog::onCmd##Name(FXObject* sender, FXSelector, void*)                               \
  {                                                                                                    \
    settings_->field = readInt(sender);                                                                \
    return 1;                                                                                          \
  }
// The two unit settings hold the values the unit list boxes use, so these must agree with what the
// rest of the tool reads as units.
SRT_INT_OPTION(Precision, precision)
SRT_INT_OPTION(DistanceUnits, distanceUnits)
SRT_INT_OPTION(AltitudeUnits, altitudeUnits)
#undef SRT_INT_OPTION

long SRTPrefsDialog::onUpdAlwaysOnTop(FXObject* sender, FXSelector, void*)
{
  // This option and the dialog colours go through accessors of the settings instead of plain
  // fields, so the macros above do not fit them.
  return sendInt(sender, settings_->windowOnTop());
}

long SRTPrefsDialog::onCmdAlwaysOnTop(FXObject* sender, FXSelector, void*)
{
  settings_->setWindowOnTop(readInt(sender) != 0);
  return 1;
}

// Runs a modal font chooser, then swaps the label's font, stores the choice as text and refits the
// window.
long SRTPrefsDialog::onCmdDialogFont(FXObject*, FXSelector, void*)
{
  FXFontDialog dialog(this, "Select List Font", DECOR_TITLE | DECOR_BORDER, 0, 0, 600, 380);
  FXFontDesc desc;
  // The chooser opens on the current font; the same description then receives the selection.
  dialogFont_->getFontDesc(desc);
  dialog.setFontSelection(desc);
  // Cancelled: the font, the label and the setting stay as they are.
  if (!dialog.execute(PLACEMENT_CURSOR))
    return 1;
  dialog.getFontSelection(desc);
  FXFont* chosen = new FXFont(getApp(), desc);
  // The label gets the new font before the old one is deleted, so it never points at a deleted
  // font.
  dialogFontLabel_->setFont(chosen);
  // Needed here because the label's own create(), which would have done it, ran long ago.
  chosen->create();
  delete dialogFont_;
  dialogFont_ = chosen;
  showDialogFont_();
  // Stored in FOX's textual font description, the form from which the constructor rebuilds the
  // font.
  settings_->setDialogFont(dialogFont_->getFont().text());
  // A larger font makes the label larger, so its page may need more room than before.
  fitToContents_();
  return 1;
}

long SRTPrefsDialog::onUpdDialogTextColor(FXObject* sender, FXSelector, void*)
{
  return sendColor(sender, settings_->dialogTextColor());
}

long SRTPrefsDialog::onCmdDialogTextColor(FXObject* sender, FXSelector, void*)
{
  settings_->setDialogTextColor(readColor(sender));
  return 1;
}

long SRTPrefsDialog::onUpdDialogBackgroundColor(FXObject* sender, FXSelector, void*)
{
  return sendColor(sender, settings_->dialogBackgroundColor());
}

long SRTPrefsDialog::onCmdDialogBackgroundColor(FXObject* sender, FXSelector, void*)
{
  settings_->setDialogBackgroundColor(readColor(sender));
  return 1;
}

long SRTPrefsDialog::onCmdHelp(FXObject*, FXSelector, void*)
{
  // An empty string means success; any other text is the message to show.
  const std::string error = UTILS::LaunchHelpFile(HELP_VARIABLE, HELP_FILE);
  if (!error.empty())
    FXMessageBox::error(this, MBOX_OK, "Smart Range Tool Error", "%s", error.c_str());
  return 1;
}

long SRTPrefsDialog::onCmdSaveSettings(FXObject*, FXSelector, void*)
{
  std::string name;
  // A cancelled dialog or an empty name ends the command with nothing written and no message.
  if (!UTILS::FURegGetWritableFile(this, &name, SETTINGS_ENTRY, SETTINGS_PATTERNS, true,
                                   "Save Smart Range Tool Settings", nullptr, SETTINGS_SECTION) ||
      name.empty())
    return 1;
  std::string error;
  // With a tool the save goes through it, otherwise straight to the settings; both give 0 for
  // success and fill in the error text otherwise.
  const int failed = tool_ != nullptr ? tool_->saveSettings(name, error) : settings_->saveToFile(name, &error);
  if (failed == 0)
  {
    // Remembered only after a successful save, and as an absolute path, so the entry still finds
    // the file when the working directory has changed.
    recentFiles_.appendFile(FXPath::absolute(name.c_str()));
    return 1;
  }
  // A failure is reported twice: through the tool's own report and in a box for the user.
  SmartRangeTool::reportUnsavedSettings(error);
  FXMessageBox::error(this, MBOX_OK, "Smart Range Tool Error", "The settings are not saved:\n%s.\nThe file stays as it was.",
                      error.c_str());
  return 1;
}

long SRTPrefsDialog::onKeyPress(FXObject* sender, FXSelector sel, void* ptr)
{
  // Has to come before the FOX handler, which takes Escape as a cancel of the whole dialog.
  if (srtCloseDropDownOnEscape(this, ptr))
    return 1;
  // FOX's answer is passed on unchanged, so a key it does not handle remains unhandled.
  return FXDialogBox::onKeyPress(sender, sel, ptr);
}

long SRTPrefsDialog::onCmdLoadSettings(FXObject*, FXSelector, void*)
{
  std::string name;
  if (!UTILS::FURegGetReadableFile(&name, this, SETTINGS_ENTRY, SETTINGS_PATTERNS, "Load Smart Range Tool Settings",
                                   nullptr, SETTINGS_SECTION) ||
      name.empty())
    return 1;
  loadSettings_(name);
  recentFiles_.appendFile(FXPath::absolute(name.c_str()));
  return 1;
}

// Shared by the load button and the recent files menu. There are three outcomes: loaded, loaded
// with warnings, or refused with a reason.
void SRTPrefsDialog::loadSettings_(const std::string& name)
{
  std::string problem;
  std::vector<std::string> warnings;
  // Zero means the file was used, even if warnings were added. No widget is refreshed here, as the
  // update handlers pick up the new values.
  if (settings_->loadFromFile(name, &problem, &warnings) == 0)
  {
    // Loaded, perhaps without some of its lines or values: each named once.
    if (warnings.empty())
      return;
    SRTSettings::tellSettingsWarnings(warnings);
    std::string text;
    // The warnings are joined, one per line, so the user gets a single box however many there are.
    for (const std::string& warning : warnings)
      text += warning + "\n";
    // The text goes in as an argument, not as the format, because a percent sign from the file
    // would otherwise be read as a conversion.
    FXMessageBox::warning(this, MBOX_OK, "Smart Range Tool Warning", "%s", text.c_str());
    return;
  }
  SmartRangeTool::reportUnreadSettings(name, problem);
  FXMessageBox::error(this, MBOX_OK, "Smart Range Tool Error", "Cannot load the settings file %s:\n%s.\nThe settings stay as they were.",
                      name.c_str(), problem.c_str());
}

// Sent by recentFiles_ when one of its menu entries is chosen; data is the file name as a C
// string.
long SRTPrefsDialog::onCmdRecentFile(FXObject*, FXSelector, void* data)
{
  // Existence is checked first, so a file that has been moved or deleted gets its own message and
  // no load is tried.
  const FXString name(static_cast<const FXchar*>(data));
  if (FXStat::exists(name))
    loadSettings_(FXPath::absolute(name).text());
  else
    FXMessageBox::error(this, MBOX_OK, "Error Dialog", "The selected file (%s) could not be found.", name.text());
  return 1;
}

// Keeps exactly one of the placeholder and the clear command visible, judging by the clear
// command, which FOX shows only while there are recent files.
long SRTPrefsDialog::onUpdNoRecents(FXObject* sender, FXSelector, void*)
{
  auto* entry = static_cast<FXWindow*>(sender);
  // Equal visibility means the pair is out of step. With no files both may be hidden, so the
  // placeholder is shown; after the first file both are shown, so it is hidden. Otherwise nothing
  // is done, which avoids a new layout at every update.
  if (clearCommand_->shown() == entry->shown())
  {
    if (clearCommand_->shown())
      entry->hide();
    else
      entry->show();
    // The menu pane must be laid out again, since it now has one entry more or less.
    entry->recalc();
  }
  return 1;
}
