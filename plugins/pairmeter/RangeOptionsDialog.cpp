/*
 * Edits a TavenPrefs through a working copy: loadValues fills the dialog's members and menus from
 * the preferences, and saveValues writes them back and then sends the target a command. Most
 * controls are tied to members by FXDataTarget objects, so changing a member is enough to change
 * the control; the unit menus, the magnetic value and the font are carried by hand. Showing the
 * dialog reloads the copy, which drops edits left by an earlier Cancel. Reset is the exception,
 * since it changes the preferences at once.
 */
#include "plugins/pairmeter/RangeOptionsDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUColorWell.h"
#include "foxwidgets/FUUnitWidgets.h"
#include "plugins/pairmeter/TavenPrefs.h"

// ID_CHECK_ALL and ID_UNCHECK_ALL are mapped as a range, so they must stay neighbours in the enum.
FXDEFMAP(RangeOptionsDialog) RangeOptionsDialogMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, RangeOptionsDialog::ID_OK_BUTTON, RangeOptionsDialog::onCmdOkButton),
    FXMAPFUNC(FX::SEL_COMMAND, RangeOptionsDialog::ID_APPLY, RangeOptionsDialog::onCmdApplyButton),
    FXMAPFUNC(FX::SEL_COMMAND, RangeOptionsDialog::ID_DEFAULTS, RangeOptionsDialog::onCmdDefaults),
    FXMAPFUNCS(FX::SEL_COMMAND, RangeOptionsDialog::ID_CHECK_ALL, RangeOptionsDialog::ID_UNCHECK_ALL,
               RangeOptionsDialog::onCmdCheckAllOrNone),
    FXMAPFUNC(FX::SEL_COMMAND, RangeOptionsDialog::ID_TREE_LIST, RangeOptionsDialog::onCmdTreeList),
    FXMAPFUNC(FX::SEL_UPDATE, RangeOptionsDialog::ID_MAGNETIC_NORTH, RangeOptionsDialog::onUpdMagneticNorth),
    FXMAPFUNC(FX::SEL_COMMAND, RangeOptionsDialog::ID_MAGNETIC_NORTH, RangeOptionsDialog::onCmdMagneticNorth),
    FXMAPFUNC(FX::SEL_COMMAND, RangeOptionsDialog::ID_SHOW_FONT_WINDOW, RangeOptionsDialog::onCmdShowFontWindow),
};
FXIMPLEMENT(RangeOptionsDialog, FUDialogBox, RangeOptionsDialogMap, ARRAYNUMBER(RangeOptionsDialogMap))

const char* const RangeOptionsDialog::CALCULATION_LABELS[NUM_CALCULATIONS] = {
    "Ground Distance", "Slant", "Down Range", "Cross Range", "Magnetic Azimuth", "True Azimuth",
    "Down Value", "True Elevation", "Altitude", "True Composite", "Relative(Ori.) Azimuth",
    "Relative(Vel.) Azimuth", "Relative(Ori.) Elevation", "Relative(Vel.) Elevation", "Relative(Ori.) Composite",
    "Relative(Vel.) Composite", "Aspect Angle", "Above Radio Horizon", "Above Optical Horizon",
    "Closing Velocity", "Separation Velocity", "Velocity Delta", "RCS"};

// Entry i is the mask bit for label i, so both tables must change together. The bits are not in
// ascending order: index 4, "Magnetic Azimuth", is 0x2000000, while index 5, "True Azimuth", is
// 0x200. Index 16, "Aspect Angle", is bit 35, so the mask needs 64 bits.
const std::uint64_t RangeOptionsDialog::CALCULATION_BITS[NUM_CALCULATIONS] = {
    0x1,     0x2,      0x40,     0x80,     0x2000000, 0x200,    0x100,    0x400,       0x4,      0x800,   0x1000,  0x8000,
    0x2000, 0x10000, 0x4000, 0x20000, 0x800000000, 0x100000, 0x200000, 0x400000, 0x1000000, 0x800000, 0x4000000};

namespace
{
constexpr FX::FXuint DIALOG_OPTIONS = FX::DECOR_ALL;
constexpr FX::FXuint OK_ID = FX::FXDialogBox::ID_ACCEPT;

// "Tahoma 12.0": face and size in points.
FX::FXString fontText(const FX::FXFont* font)
{
  if (font == nullptr)
    return FX::FXString();
  FX::FXString text;
  // FOX gives the size in tenths of a point: 120 is shown as 12.0.
  text.format("%s %.1f", font->getName().text(), font->getSize() / 10.0);
  return text;
}
}

RangeOptionsDialog::RangeOptionsDialog() = default;

// With an owner window the dialog floats above that owner, which builtOnTop_ records. The
// preferences are borrowed and have to outlive the dialog.
RangeOptionsDialog::RangeOptionsDialog(FX::FXWindow* owner, TavenPrefs* prefs, FX::FXObject* target,
                                       unsigned int message)
    : FUDialogBox(owner, "Range Options", DIALOG_OPTIONS, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4), prefs_(prefs),
      target_(target), message_(message), builtOnTop_(true)
{
  build_();
}

// With the application in place of an owner the dialog is a free-standing window, and builtOnTop_
// keeps its default.
RangeOptionsDialog::RangeOptionsDialog(FX::FXApp* app, TavenPrefs* prefs, FX::FXObject* target, unsigned int message)
    : FUDialogBox(app, "Range Options", DIALOG_OPTIONS, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4), prefs_(prefs),
      target_(target), message_(message)
{
  build_();
}

// Ties a control to a member: the data target writes the user's input into the member and shows
// the member's value on each update pass. It keeps the member's address, so only values that live
// as long as the dialog may be bound. Data targets are not child windows, so targets_ collects
// them for the destructor.
template <class T>
FX::FXDataTarget* RangeOptionsDialog::bind_(T& value)
{
  auto* target = new FX::FXDataTarget(value);
  targets_.push_back(target);
  return target;
}

void RangeOptionsDialog::build_()
{
  using namespace FX;
  // Without preferences the dialog can still be built; it then has no icons, and loadValues and
  // saveValues do nothing.
  if (prefs_ != nullptr)
  {
    setMiniIcon(prefs_->smallOptionsIcon);
    setIcon(prefs_->largeOptionsIcon);
  }
  auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* buttons = new FXHorizontalFrame(outer, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(buttons, "A&pply", nullptr, this, ID_APPLY, BUTTON_NORMAL | LAYOUT_RIGHT);
  new FXButton(buttons, "&Cancel", nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);
  new FXButton(buttons, "&OK", nullptr, this, ID_OK_BUTTON,
               BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT);
  new FXHorizontalSeparator(outer, SEPARATOR_GROOVE | LAYOUT_FILL_X);

  auto* body = new FXHorizontalFrame(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* left = new FXVerticalFrame(body, LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 140, 0, 0, 0, 0, 0);
  new FXLabel(left, "Category", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  auto* treeFrame = new FXVerticalFrame(left, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                        0, 0, 0, 0);
  tree_ = new FXTreeList(treeFrame, this, ID_TREE_LIST, TREELIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // onCmdTreeList compares these exact texts to choose a page, so a renamed item must be renamed
  // there too.
  tree_->appendItem(nullptr, "Calculations");
  tree_->appendItem(nullptr, "Units");
  tree_->appendItem(nullptr, "Application");
  new FXButton(left, "&Reset\tResets all values to default values\tResets the values to the value of the current preferences",
               nullptr, this, ID_DEFAULTS, BUTTON_NORMAL | LAYOUT_FILL_X);

  // Pages are chosen by their position among the switcher's children: 0 Calculations, 1 Units, 2
  // Application. They have to be created in that order.
  switcher_ = new FXSwitcher(body, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);

  // Calculations.
  calculationsScroll_ = new FXScrollWindow(switcher_, HSCROLLER_NEVER | VSCROLLER_NEVER | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* calculations = new FXVerticalFrame(calculationsScroll_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(calculations, "Range Calculation Settings", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  new FXHorizontalSeparator(calculations, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto* performed = new FXGroupBox(calculations, "Calculations Performed", GROUPBOX_TITLE_LEFT | FRAME_GROOVE |
                                                                              LAYOUT_FILL_X);
  auto* grid = new FXMatrix(performed, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  // One check button per table entry, each bound to the flag of the same index, so that flags_[i],
  // label i and bit i always belong together.
  for (int i = 0; i < NUM_CALCULATIONS; ++i)
    new FXCheckButton(grid, CALCULATION_LABELS[i], bind_(flags_[i]), FXDataTarget::ID_VALUE);
  auto* checkRow = new FXHorizontalFrame(calculations, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(checkRow, "Check All", nullptr, this, ID_CHECK_ALL, BUTTON_NORMAL);
  new FXButton(checkRow, "Uncheck All", nullptr, this, ID_UNCHECK_ALL, BUTTON_NORMAL);
  new FXLabel(checkRow,
              "Refresh Rate(Hz):\tNumber of updates per second for the range dialog\tNumber of refreshes per second of "
              "the range dialog, in hertz");
  // Holds a rate in hertz, while the preferences store an interval in milliseconds; loadValues and
  // saveValues convert.
  new FXTextField(checkRow, 10, bind_(refreshRate_), FXDataTarget::ID_VALUE,
                  TEXTFIELD_REAL | FRAME_SUNKEN | FRAME_THICK);

  // Units.
  auto* unitsScroll = new FXScrollWindow(switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* units = new FXVerticalFrame(unitsScroll, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(units, "Units Settings", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  new FXHorizontalSeparator(units, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto* display = new FXGroupBox(units, "Display Units", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  auto* unitGrid = new FXMatrix(display, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(unitGrid, "Angles:\tDefault angle units\tDefault units to use when working with angles");
  // The four unit menus are not bound to members. A menu added here also needs a line in both
  // loadValues and saveValues.
  angleMenu_ = new FUAngleUnitsMenu(unitGrid, true);
  new FXLabel(unitGrid, "Distance:\tDefault non-altitude distance units\tDefault units to use when working with "
                        "non-altitude distances");
  distanceMenu_ = new FUDistanceUnitsMenu(unitGrid);
  new FXLabel(unitGrid,
              "Altitude:\tDefault altitude distance units\tDefault units to use when working with altitude distances");
  altitudeMenu_ = new FUDistanceUnitsMenu(unitGrid);
  new FXLabel(unitGrid, "Speed:\tDefault speed units\tDefault units to use when working with speed");
  speedMenu_ = new FUSpeedUnitsMenu(unitGrid);
  new FXLabel(unitGrid, "Precision:\tSpaces after the decimal\tSpaces after the decimal");
  auto* spinner = new FXSpinner(unitGrid, 4, bind_(precision_), FXDataTarget::ID_VALUE, SPIN_NORMAL | FRAME_SUNKEN |
                                                                                            FRAME_THICK);
  spinner->setRange(0, TavenPrefs::MAX_PRECISION);

  auto* world = new FXGroupBox(units, "World Model", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  auto* worldGrid = new FXMatrix(world, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(worldGrid, "Earth Model:\tType of earth model to use in calculations\tEarth model - spherical or flat - "
                         "to use in calculations");
  // The option's position is the stored value: 0 for WGS-84, 1 flat, 2 tangent plane, 3 spherical.
  // saveValues casts it straight to the earth model enum, so the order must follow that enum.
  earthPopup_ = new FXPopup(this);
  new FXOption(earthPopup_, "WGS-84 Mode\tUse ellipsoid DOD WGS-84 model\tCalculations done in DOD WGS-84 model mode");
  new FXOption(earthPopup_, "Flat Mode\tCalculations done in flat mode\tCalculations done in flat mode");
  new FXOption(earthPopup_, "Tangent Plane WGS-84\tCalculations done in WGS-84 tangent plane mode\tCalculations done "
                            "in WGS-84 tangent plane mode");
  new FXOption(earthPopup_, "Spherical\tCalculations done in perfect sphere mode\tCalculations done in spherical mode");
  auto* earthMenu = new FXOptionMenu(worldGrid, earthPopup_, JUSTIFY_HZ_APART | ICON_AFTER_TEXT | FRAME_RAISED | FRAME_THICK);
  earthMenu->setTarget(bind_(earthModel_));
  earthMenu->setSelector(FXDataTarget::ID_VALUE);
  new FXLabel(worldGrid, "Magnetic North:\tSpecifies how to handle magnetic north\tMagnetic north information");
  // Position counts here as well: onUpdMagneticNorth takes style 1 to be the World Magnetic Model.
  magneticPopup_ = new FXPopup(this);
  new FXOption(magneticPopup_, "User Defined\tNorth is set to a user-defined value, or not at all\tAllows user to "
                               "change the magnetic north value manually");
  new FXOption(magneticPopup_, "World Magnetic Model\tCalculates magnetic north using the World Magnetic "
                               "Model\tCalculates magnetic north using the World Magnetic Model");
  magneticMenu_ = new FXOptionMenu(worldGrid, magneticPopup_, JUSTIFY_HZ_APART | ICON_AFTER_TEXT | FRAME_RAISED | FRAME_THICK);
  magneticMenu_->setTarget(bind_(magneticStyle_));
  magneticMenu_->setSelector(FXDataTarget::ID_VALUE);
  if (prefs_ == nullptr || !prefs_->runningInKORVID)
  {
    // Without the display host there is no World Magnetic Model.
    magneticMenu_->setTarget(nullptr);
    magneticMenu_->disable();
  }
  new FXLabel(worldGrid, "Magnetic Value:\tUser-defined magnetic north offset value in degrees\tUser-defined magnetic "
                         "north value to use in magnetic north calculations in degrees");
  // Goes through the dialog's own handlers instead of a data target, because its enabled state
  // depends on the magnetic style and its text has a fixed number of decimals.
  magneticField_ = new FXTextField(worldGrid, 8, this, ID_MAGNETIC_NORTH, TEXTFIELD_REAL | FRAME_SUNKEN | FRAME_THICK);

  // Application.
  auto* appScroll = new FXScrollWindow(switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* application = new FXVerticalFrame(appScroll, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(application, "Application Settings", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  new FXHorizontalSeparator(application, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto* formatting = new FXGroupBox(application, "List Formatting", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  auto* formatGrid = new FXMatrix(formatting, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  new FXLabel(formatGrid, "Text Font:\tFont name and point size to use for font list text\tFont name and point size for "
                          "list text");
  // A private copy of the application's normal font. setFont_ and the destructor delete font_, so
  // it must never point to the shared font itself.
  font_ = new FXFont(getApp(), getApp()->getNormalFont()->getFont());
  fontLabel_ = new FXLabel(formatGrid, fontText(font_));
  new FXButton(formatGrid, "Choose...", nullptr, this, ID_SHOW_FONT_WINDOW, BUTTON_NORMAL);
  new FXLabel(formatGrid,
              "Text Color:\tColor to use for text foreground color\tColor to use for the event list text color");
  new FUColorWell(formatGrid, 0, bind_(textColor_), FXDataTarget::ID_VALUE);
  new FXFrame(formatGrid, 0);
  new FXLabel(formatGrid, "Background Color:\tColor to use for text background color\tColor to use for the event "
                          "list text background color");
  new FUColorWell(formatGrid, 0, bind_(backgroundColor_), FXDataTarget::ID_VALUE);
  new FXFrame(formatGrid, 0);
  auto* onTop = new FXGroupBox(application, "Always On Top", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X);
  new FXCheckButton(onTop, "Range Data Dialog", bind_(onTopRangeData_), FXDataTarget::ID_VALUE);
  new FXCheckButton(onTop, "Add Pair Dialog", bind_(onTopAddPair_), FXDataTarget::ID_VALUE);
  new FXCheckButton(onTop, "Options Dialog", bind_(onTopOptions_), FXDataTarget::ID_VALUE);
}

RangeOptionsDialog::~RangeOptionsDialog()
{
  // Popups are shell windows under the root window, not children of the dialog, so they do not go
  // away with it and are deleted here.
  delete earthPopup_;
  delete magneticPopup_;
  delete font_;
  for (FX::FXDataTarget* target : targets_)
    delete target;
}

void RangeOptionsDialog::create()
{
  // The native windows must exist before fitPages_ can measure and resize them, so the base class
  // runs first.
  FUDialogBox::create();
  font_->create();
  // The page was built with its scroll bars off. They are allowed again here, so the page can
  // still be scrolled if the dialog ends up smaller than it.
  calculationsScroll_->setScrollStyle(FX::SCROLLERS_NORMAL);
  fitPages_();
}

// The pages sit in scroll windows, whose own size asks for little room: the dialog
// grows (never shrinks, and within the screen) until the largest page fits whole.
void RangeOptionsDialog::fitPages_()
{
  // Width and height are taken separately, so the result fits the widest and the tallest page even
  // if these are different pages.
  FX::FXint pageWidth = 0;
  FX::FXint pageHeight = 0;
  for (FX::FXWindow* page = switcher_->getFirst(); page != nullptr; page = page->getNext())
  {
    auto* scroll = dynamic_cast<FX::FXScrollWindow*>(page);
    FX::FXWindow* content = scroll != nullptr ? scroll->contentWindow() : page;
    if (content == nullptr)
      continue;
    // The width that the scroll window takes from its viewport, added so that the content still
    // fits beside it.
    const FX::FXint frame = scroll != nullptr ? scroll->getWidth() - scroll->getViewportWidth() : 0;
    pageWidth = std::max(pageWidth, content->getDefaultWidth() + std::max(0, frame));
    pageHeight = std::max(pageHeight, content->getDefaultHeight());
  }
  // The dialog's default size already includes the switcher's, so only the shortfall is added.
  // With a page of 500, a switcher default of 300 and a dialog default of 480, the width becomes
  // 480 + 200 = 680.
  FX::FXint width = getDefaultWidth() + std::max(0, pageWidth - switcher_->getDefaultWidth());
  FX::FXint height = getDefaultHeight() + std::max(0, pageHeight - switcher_->getDefaultHeight());
  FX::FXRootWindow* root = getApp()->getRootWindow();
  // The screen limit applies only once the root window has a native window behind it.
  if (root != nullptr && root->id() != 0)
  {
    width = std::min(width, root->getWidth());
    height = std::min(height, root->getHeight());
  }
  // The maximum with the current size keeps one direction from shrinking when only the other has
  // to grow.
  if (width > getWidth() || height > getHeight())
    resize(std::max(width, getWidth()), std::max(height, getHeight()));
}

void RangeOptionsDialog::show()
{
  // Loading comes before showing, so the dialog opens with the stored preferences and not with
  // edits left from last time.
  loadValues();
  FUDialogBox::show();
  forceRefresh();
}

void RangeOptionsDialog::show(FX::FXuint placement)
{
  loadValues();
  FUDialogBox::show(placement);
  forceRefresh();
}

// Takes ownership of the font, which must be a new object: passing the current font_ would delete
// it and then keep the dead pointer. Before the dialog has a native window the font is left
// uncreated, and create() does it later.
void RangeOptionsDialog::setFont_(FX::FXFont* font)
{
  if (id() != 0)
    font->create();
  // The label has to move to the new font before the old one is deleted, as it holds only a
  // pointer.
  fontLabel_->setFont(font);
  delete font_;
  font_ = font;
  updateFontLabel_();
}

void RangeOptionsDialog::updateFontLabel_() { fontLabel_->setText(fontText(font_)); }

void RangeOptionsDialog::loadValues()
{
  if (prefs_ == nullptr)
    return;
  // Bits of the mask that are not in the table have no flag and are not shown.
  for (int i = 0; i < NUM_CALCULATIONS; ++i)
    flags_[i] = (prefs_->calculationMask & CALCULATION_BITS[i]) != 0;
  angleMenu_->setAngleUnits(prefs_->angleUnits);
  distanceMenu_->setDistanceUnits(prefs_->distanceUnits);
  altitudeMenu_->setDistanceUnits(prefs_->altitudeUnits);
  speedMenu_->setSpeedUnits(prefs_->speedUnits);
  precision_ = prefs_->precision;
  earthModel_ = prefs_->earthModel;
  // Outside the display host the choice is shown as 0, user defined, whatever the preferences
  // hold. saveValues leaves the stored style alone in that case, so it is not lost.
  magneticStyle_ = prefs_->runningInKORVID ? prefs_->magneticStyle : 0;
  if (!prefs_->runningInKORVID)
    magneticMenu_->setCurrentNo(0);
  magneticValue_ = prefs_->magneticNorth;
  // Milliseconds to hertz: an interval of 250 shows as 4. An interval of 0 or less would give no
  // usable rate and shows as 1.
  refreshRate_ = prefs_->refreshRate > 0 ? 1000.0 / prefs_->refreshRate : 1.0;
  onTopRangeData_ = prefs_->onTopRangeData;
  onTopAddPair_ = prefs_->onTopAddPair;
  onTopOptions_ = prefs_->onTopOptions;
  // Parses the description text that saveValues takes from getFont(), so both must use the same
  // format.
  setFont_(new FX::FXFont(getApp(), prefs_->fontDescription.c_str()));
  textColor_ = prefs_->listForeground;
  backgroundColor_ = prefs_->listBackground;
}

void RangeOptionsDialog::saveValues()
{
  if (prefs_ == nullptr)
    return;
  // Built from zero out of the flags, so an unchecked calculation loses its bit. "Ground Distance"
  // and "Down Range" alone give 0x1 | 0x40 = 0x41.
  std::uint64_t mask = 0;
  for (int i = 0; i < NUM_CALCULATIONS; ++i)
  {
    if (flags_[i])
      mask |= CALCULATION_BITS[i];
  }
  prefs_->calculationMask = mask;
  prefs_->angleUnits = angleMenu_->getAngleUnits();
  prefs_->distanceUnits = distanceMenu_->getDistanceUnits();
  prefs_->altitudeUnits = altitudeMenu_->getDistanceUnits();
  prefs_->speedUnits = speedMenu_->getSpeedUnits();
  prefs_->precision = precision_;
  prefs_->earthModel = static_cast<PICommon::PIEarthModelCalculations_t>(earthModel_);
  if (prefs_->runningInKORVID)
    prefs_->magneticStyle = magneticStyle_;
  prefs_->magneticNorth = magneticValue_;
  // A rate of 0, a negative one or text that is not a number keeps the interval;
  // rates above 1000 Hz give the shortest, 1 ms.
  if (std::isfinite(refreshRate_) && refreshRate_ > 0.0)
  {
    // Hertz to whole milliseconds, rounded down: 3 Hz gives 333, which the next load shows as
    // about 3.003.
    const double interval = std::floor(1000.0 / refreshRate_);
    // The comparison is made in double, before the cast, because a tiny rate gives an interval
    // that an int can't hold: 1e-7 Hz would be 1e10 ms. The old interval is then kept.
    if (interval <= static_cast<double>(std::numeric_limits<FX::FXint>::max()))
      prefs_->refreshRate = interval < 1.0 ? 1 : static_cast<int>(interval);
  }
  prefs_->onTopRangeData = onTopRangeData_ != 0;
  prefs_->onTopAddPair = onTopAddPair_ != 0;
  prefs_->onTopOptions = onTopOptions_ != 0;
  prefs_->fontDescription = font_->getFont().text();
  prefs_->listForeground = textColor_;
  prefs_->listBackground = backgroundColor_;
  // Sent last, so that the target finds all the preferences updated when it reads them.
  if (target_ != nullptr && message_ != 0)
    target_->handle(this, FXSEL(FX::SEL_COMMAND, message_), nullptr);
}

long RangeOptionsDialog::onCmdApplyButton(FX::FXObject*, FX::FXSelector, void*)
{
  saveValues();
  return 1;
}

long RangeOptionsDialog::onCmdOkButton(FX::FXObject*, FX::FXSelector, void*)
{
  // Saved before the accept command is sent, which closes the dialog.
  saveValues();
  handle(this, FXSEL(FX::SEL_COMMAND, OK_ID), nullptr);
  return 1;
}

long RangeOptionsDialog::onCmdDefaults(FX::FXObject*, FX::FXSelector, void*)
{
  if (FX::FXMessageBox::question(this, FX::MBOX_YES_NO, "Reset Values",
                                 "Resetting defaults to standard values.  This\noperation cannot be undone. Continue?") !=
      FX::MBOX_CLICKED_YES)
    return 1;
  if (prefs_ != nullptr)
  {
    // Takes effect on the preferences immediately, so a later Cancel does not bring the old values
    // back. The target is told as after a save, and the reload replaces edits that were not yet
    // applied.
    prefs_->resetToDefaults();
    if (target_ != nullptr && message_ != 0)
      target_->handle(this, FXSEL(FX::SEL_COMMAND, message_), nullptr);
    loadValues();
  }
  return 1;
}

long RangeOptionsDialog::onCmdCheckAllOrNone(FX::FXObject*, FX::FXSelector selector, void*)
{
  // Only the flags change; the check buttons follow through their data targets, and the
  // preferences wait for Apply or OK.
  const FX::FXbool state = FXSELID(selector) == ID_CHECK_ALL;
  for (FX::FXbool& flag : flags_)
    flag = state;
  return 1;
}

long RangeOptionsDialog::onCmdTreeList(FX::FXObject*, FX::FXSelector, void* data)
{
  auto* item = static_cast<FX::FXTreeItem*>(data);
  if (item == nullptr)
    return 1;
  const FX::FXString text = item->getText();
  if (text == "Calculations")
    switcher_->setCurrent(0);
  else if (text == "Units")
    switcher_->setCurrent(1);
  else if (text == "Application")
    switcher_->setCurrent(2);
  return 1;
}

long RangeOptionsDialog::onUpdMagneticNorth(FX::FXObject* sender, FX::FXSelector, void*)
{
  // While the user is typing, the field is left alone, otherwise each update would overwrite the
  // input. The five decimals affect the display only; magneticValue_ keeps its full precision.
  if (!magneticField_->hasFocus())
  {
    FX::FXString text;
    text.format("%.5f", magneticValue_);
    sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &text);
  }
  // The value can be edited unless the World Magnetic Model supplies it, which takes both style 1
  // and the display host.
  const bool model = magneticStyle_ == 1 && prefs_ != nullptr && prefs_->runningInKORVID;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, model ? FX::FXWindow::ID_DISABLE : FX::FXWindow::ID_ENABLE), nullptr);
  return 1;
}

long RangeOptionsDialog::onCmdMagneticNorth(FX::FXObject*, FX::FXSelector, void*)
{
  // Changes only the working copy; saveValues stores it.
  magneticValue_ = FX::FXDoubleVal(magneticField_->getText());
  return 1;
}

long RangeOptionsDialog::onCmdShowFontWindow(FX::FXObject*, FX::FXSelector, void*)
{
  FX::FXFontDialog dialog(this, "Select List Font", 0, 0, 0, 600, 380);
  // The chooser starts from the current font. If it is cancelled, font_ stays as it is; if
  // accepted, the new font shows in the label at once but reaches the preferences only through
  // saveValues.
  FX::FXFontDesc description;
  font_->getFontDesc(description);
  dialog.setFontSelection(description);
  if (dialog.execute(FX::PLACEMENT_CURSOR))
  {
    dialog.getFontSelection(description);
    setFont_(new FX::FXFont(getApp(), description));
  }
  return 1;
}
