/*
 * Runs the editor window: it builds the panes, keeps the list rows, the overlay's shapes and the
 * one current shape in step, and hands that shape's mouse tool to the mouse manager. Selecting,
 * adding or deleting goes through setCurrentShape_, which takes down the old shape's panel before
 * building the next, so a shape must still exist when it stops being current. Showing and hiding
 * go through setShowEditing_, which passes the drawing between the overlay and the host's own copy
 * of the GOG. While a valid mouse tool is installed, a repeating timeout keeps the Edit and Stop
 * buttons true to the manager. Hashes of each shape's written text, taken when the list is filled,
 * tell later which shapes hold unsaved work.
 */
#include "plugins/shapewright/OverlayEditorDialog.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <sstream>

#include "core/Calculations.h"
#include "framework/data/PIDataEntities.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/common/PICommonTimeouts.h"
#include "core/String.h"
#include "framework/common/PIHostWindows.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/AttachedGogGui.h"
#include "plugins/shapewright/MouseManager.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SelectExistingGOGDialog.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/Shape.h"
#include "standin/notify/korvNotify.h"
#include "utils/FUHTMLLaunch.h"
#include "utils/FileBase.h"
#include "utils/NewFile.h"
#include "utils/UnitConvenienceFunctions.h"

namespace OverlayEditor
{
namespace
{
// FOX layout bits.
constexpr int FILL_OPTIONS = 3075;   // fill both ways
constexpr int FILL_X = 1024;         // fill across
constexpr int LABEL_OPTIONS = 2082;  // left-justified, centred in the row
constexpr int FIXED_WIDTH = 32768;   // the width given is kept
constexpr int FIXED_SIZE = 32768 | 65536;
constexpr int GROUP_OPTIONS = 3075 | 0x00200000;  // a ridged frame around the title
constexpr int ROW_OPTIONS = 24;                     // packed at the bottom right
constexpr int BUTTON_OPTIONS = 0x00100000 | 0x00400000 | FIXED_WIDTH;  // raised, thick frame
constexpr int TOGGLE_OPTIONS = 0x00100000 | 0x00400000 | FIXED_SIZE;

// The shapes' refresh of the mouse controls.
constexpr int REFRESH_MS = 1000;

// Centring: the camera's range about a shape, metres.
constexpr double MIN_CENTER_RANGE = 5000.0;
constexpr double MAX_CENTER_RANGE = 7000000.0;

// A quarter turn in radians, the last angle given to the camera in onCmdCenter.
constexpr double HALF_PI = 1.57079632679489661923;

// Numbers of loaded names ("Circle 12") the name counter moves past: below this, so that
// it never runs out.
constexpr int MOST_COUNTED_NUMBER = 1000000000;

// The unit codes of the menus.
constexpr int GEODETIC_FIRST = 10, GEODETIC_LAST = 13;
// The angle menu offers the first two of the four geodetic codes, so the two ranges overlap on
// purpose of content and cannot be merged into one partition of codes.
constexpr int ANGLE_FIRST = 10, ANGLE_LAST = 11;
// Thirteen codes, used by both the altitude and the range menu.
constexpr int LENGTH_FIRST = 20, LENGTH_LAST = 32;
}

const char* const GOG_FILE_EXTENSION = ".gog";

namespace
{
// The help document, below the installation folder KORVID_DIR.
const char* const HELP_DOCUMENT = "/doc/KORVID/Overlay_Editor_Plugin.pdf";

// Digits a shape's saved form is written with: every one a coordinate has, whatever
// precision the person chose for the panels.
constexpr unsigned int SAVED_FORM_PRECISION = 17;

// Only a count of exactly 1 takes the first word, so 0 gives "0 shapes". The words may be verbs
// too: countOf(1, "was", "were") gives "1 was".
std::string countOf(std::size_t count, const char* one, const char* many)
{
  return std::to_string(count) + " " + (count == 1 ? one : many);
}
}

// Ends editing without going through hide(), so a close reported to the observer also stops the
// refresh, frees the mouse tool and lets the host draw its GOG again. The chooser is a window of
// its own and has to be hidden separately.
void OverlayEditorDialog::OverlayCloseObserver::onClose(PIGUI::PIDialogBox*)
{
  if (dialog_ == nullptr)
    return;
  dialog_->setShowEditing_(false);
  if (dialog_->chooser_ != nullptr)
    dialog_->chooser_->hide();
}

// The converter is created and later deleted by the dialog, while the preferences, mouse manager
// and overlay are the caller's and must outlive it: the destructor still uses the last two. The
// order of the body matters, since the helpers called near its end use the list, buttons, name
// field and shape frame made before them.
OverlayEditorDialog::OverlayEditorDialog(Preferences* preferences, MouseManager* mouseManager, Overlay* overlay,
                                         const std::vector<Shape*>& prototypes)
  : PIGUI::PIDialogBox("Overlay Editor", nullptr, FILL_OPTIONS, 420, 520, 2, 2, 2, 2, 2, 2),
    preferences_(preferences),
    converter_(new PointConverter),
    mouseManager_(mouseManager),
    overlay_(overlay),
    prototypes_(prototypes)
{
  // Made once and handed to each timeout that updateMouseControls_ starts.
  timeoutFunctor_ = makeCallbackFunctor(this, &OverlayEditorDialog::onTimeout);

  auto* top = new PIGUI::PIVerticalFrame(this, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* grid = new PIGUI::PIVerticalMatrix(top, 2, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);

  // The shape-list pane.
  auto* listPane = new PIGUI::PIVerticalFrame(grid, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* listFrame = new PIGUI::PIVerticalFrame(listPane, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  shapeList_ = new PIGUI::PIList(listFrame, "All Shapes", 170, FILL_OPTIONS, 0, 0);
  shapeList_->mapFunction(makeCallbackFunctor(this, &OverlayEditorDialog::onCmdCurrentShapeSelection));
  auto* centerRow = new PIGUI::PIHorizontalFrame(listPane, FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
  centerButton_ = new PIGUI::PIButton(centerRow, "Center\tCenter on the selected GOG in KORVID",
                                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdCenter), BUTTON_OPTIONS,
                                      80, 0, 2, 2, 2, 2);
  // Stays off until updateListManipulationButtons_ finds a selected row.
  centerButton_->disable();
  auto* deleteRow = new PIGUI::PIHorizontalFrame(listPane, FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
  deleteButton_ = new PIGUI::PIButton(deleteRow, "Delete\tRemove the selected shape",
                                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdDelete), BUTTON_OPTIONS,
                                      80, 0, 2, 2, 2, 2);
  deleteButton_->disable();
  deleteAllButton_ = new PIGUI::PIButton(deleteRow, "Delete All\tRemove all shapes",
                                         makeCallbackFunctor(this, &OverlayEditorDialog::onCmdClear),
                                         BUTTON_OPTIONS, 80, 0, 2, 2, 2, 2);
  deleteAllButton_->disable();

  // General Options.
  auto* general = new PIGUI::PIGroupBox(grid, "General Options", GROUP_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* generalRows = new PIGUI::PIHorizontalMatrix(general, 2, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(generalRows, "File:\tCurrently loaded GOG file", LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  auto* fileRow = new PIGUI::PIHorizontalFrame(generalRows, FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
  fileField_ = new PIGUI::PITextField(fileRow, 15, nullptr, FILL_X, 0, 0, 2, 2, 2, 2);
  // The field only displays the file; a file is chosen with the button beside it.
  fileField_->disable();
  new PIGUI::PIButton(fileRow, "...\tLoad a GOG file from file system to edit",
                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdLoadOverlay), 0x00100000 | 0x00400000, 0,
                      0, 2, 2, 2, 2);
  attachGui_ = new AttachedGogGui(generalRows, *mouseManager_,
                                  makeCallbackFunctor(this, &OverlayEditorDialog::onCmdAttach),
                                  makeCallbackFunctor(this, &OverlayEditorDialog::onCmdSetMouseTool));
  new PIGUI::PILabel(generalRows, "Auto-delete:\tDelete any GOG files that were automatically created on exit",
                     LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  autoDeleteCheck_ = new PIGUI::PICheckButton(
    generalRows, "\tDelete any GOG files that were automatically created on exit",
    makeCallbackFunctor(this, &OverlayEditorDialog::onCmdAutoDelete), LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  autoDeleteCheck_->setCheck(preferences_->autoDelete());

  // Shape Controls.
  // FIXED_WIDTH (32768) would ask a frame for rows of equal height: the shape panel's
  // height four times over, a dialog taller than the screen. The panel takes the width
  // its shape needs.
  auto* controls = new PIGUI::PIVerticalFrame(grid, FILL_OPTIONS, 280, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(controls, "Shape Controls", LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  new PIGUI::PIHorizontalFrame(controls, FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* controlsInner = new PIGUI::PIVerticalFrame(controls, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 2, 2);
  auto* controlRows = new PIGUI::PIHorizontalMatrix(controlsInner, 2, FILL_X, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(controlRows, "Shape:\tSelect a shape to add it", LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  shapeMenu_ = new PIGUI::PIOptionMenu(controlRows,
                                       makeCallbackFunctor(this, &OverlayEditorDialog::onCmdDrawShapeSelection),
                                       FILL_X, 0, 0, 2, 2, 2, 2);
  // Takes index 0, so prototype i sits at menu index i + 1. onCmdDrawShapeSelection subtracts the
  // 1 again, and an entry added before the prototypes would shift that mapping.
  shapeMenu_->appendOption("Add");
  for (Shape* prototype : prototypes_)
    shapeMenu_->appendOption(prototype->name());
  shapeMenu_->setValue(0);
  new PIGUI::PILabel(controlRows, "Mouse:\tEnable/disable mouse tool for drawing shape", LABEL_OPTIONS, 0, 0, 2, 2,
                     2, 2);
  auto* mouseRow = new PIGUI::PIHorizontalFrame(controlRows, FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
  editButton_ = new PIGUI::PIButton(mouseRow, "Edit\tStart editing the selected Shape using the mouse controls",
                                    makeCallbackFunctor(this, &OverlayEditorDialog::onCmdStartDraw), TOGGLE_OPTIONS,
                                    60, 20, 2, 2, 2, 2);
  stopButton_ = new PIGUI::PIButton(mouseRow, "Stop\tStop editing the selected Shape with the mouse controls",
                                    makeCallbackFunctor(this, &OverlayEditorDialog::onCmdStop), TOGGLE_OPTIONS, 60,
                                    20, 2, 2, 2, 2);
  // Has to come after both buttons are made, because it uses them whenever the dialog is shown.
  updateMouseControls_();
  new PIGUI::PILabel(controlRows, "Name:\tName of the shape", LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  nameField_ = new PIGUI::PITextField(controlRows, 15, makeCallbackFunctor(this, &OverlayEditorDialog::onCmdShapeName),
                                      FILL_X, 0, 0, 2, 2, 2, 2);
  shapeFrame_ = new PIGUI::PIVerticalFrame(controlsInner, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 2, 2);
  new PIGUI::PIHorizontalFrame(controls, FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);

  createUnitsGui_(grid);

  // The button row.
  auto* buttons = new PIGUI::PIHorizontalFrame(top, ROW_OPTIONS | FILL_X, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PIButton(buttons, "Load KORVID...\tLoad a GOG file currently loaded in KORVID",
                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdLoadExisting), BUTTON_OPTIONS, 80, 0, 2,
                      2, 2, 2);
  saveButton_ = new PIGUI::PIButton(buttons,
                                    "Save\tSave the current shapes to the current GOG file and reload it in KORVID",
                                    makeCallbackFunctor(this, &OverlayEditorDialog::onCmdSave), BUTTON_OPTIONS, 80, 0,
                                    2, 2, 2, 2);
  // No file is loaded yet. onCmdClear brings the button back to this state when it empties the
  // file name.
  saveButton_->disable();
  new PIGUI::PIButton(buttons, "Save As...\tSave the current shapes to a new GOG file and load it in KORVID",
                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdSaveAs), BUTTON_OPTIONS, 80, 0, 2, 2, 2,
                      2);
  new PIGUI::PIButton(buttons, "Help...\tLaunch the user manual",
                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdHelp), BUTTON_OPTIONS, 80, 0, 2, 2, 2, 2);
  new PIGUI::PIButton(buttons, "Close\tClose this dialog",
                      makeCallbackFunctor(this, &OverlayEditorDialog::onCmdDismiss), BUTTON_OPTIONS, 80, 0, 2, 2, 2,
                      2);

  // With no shape current yet, this only empties and disables the name field.
  setCurrentShape_(nullptr);
  // Shapes already in the overlay get their rows here, and their present form becomes the one
  // later changes are measured against.
  setCurrentShapes(overlay_->shapes());

  closeObserver_ = new OverlayCloseObserver(this);
  registerCloseObserver(closeObserver_);
}

// The order matters. The timeout goes first, as it would call into this object. cleanupPriorGOG_
// must run while the converter, the overlay and the name field are still there, and it makes the
// shapes let go of the converter before that is deleted.
OverlayEditorDialog::~OverlayEditorDialog()
{
  cancelTimeout_();
  cleanupPriorGOG_();
  mouseManager_->clearMouseTool();
  delete chooser_;
  chooser_ = nullptr;
  // The attachment row holds the mouse manager and a platform tool of its own: it
  // goes with the dialog, while the manager still exists.
  delete attachGui_;
  attachGui_ = nullptr;
  delete converter_;
  converter_ = nullptr;
  // Unregistered before it is deleted, so that the dialog does not keep a pointer to a freed
  // observer.
  unregisterCloseObserver(closeObserver_);
  delete closeObserver_;
  closeObserver_ = nullptr;
  // The prototypes are only forgotten here, not deleted.
  prototypes_.clear();
}

void OverlayEditorDialog::createUnitsGui_(PIGUI::PICanvas* parent)
{
  auto* units = new PIGUI::PIGroupBox(parent, "Units", GROUP_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* cells = new PIGUI::PIHorizontalMatrix(units, 6, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  new PIGUI::PILabel(cells, "LLA:\tGeodetic units for all latitude and longitude fields", LABEL_OPTIONS, 0, 0, 2, 2,
                     2, 2);
  auto* lla = new PIGUI::PIOptionMenu(cells, makeCallbackFunctor(this, &OverlayEditorDialog::onCmdLlaUnits), FILL_X,
                                      0, 0, 2, 2, 2, 2);
  fillUnitsMenu_(lla, GEODETIC_FIRST, GEODETIC_LAST, preferences_->geodeticUnits());
  new PIGUI::PILabel(cells, "Alt:\tAltitude units for all altitude fields", LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  auto* altitude = new PIGUI::PIOptionMenu(
    cells, makeCallbackFunctor(this, &OverlayEditorDialog::onCmdAltitudeUnits), FILL_X, 0, 0, 2, 2, 2, 2);
  fillUnitsMenu_(altitude, LENGTH_FIRST, LENGTH_LAST, preferences_->altitudeUnits());
  // Two empty cells fill up the first row of six: two labels, two menus and these. The second row
  // then starts at "Ang" and is filled by three labels, two menus and the spinner.
  new PIGUI::PIVerticalFrame(cells, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIVerticalFrame(cells, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(cells, "Ang:\tAngle format for all non-latitude/longitude angle fields", LABEL_OPTIONS, 0, 0, 2,
                     2, 2, 2);
  auto* angle = new PIGUI::PIOptionMenu(cells, makeCallbackFunctor(this, &OverlayEditorDialog::onCmdAngleUnits),
                                        FILL_X, 0, 0, 2, 2, 2, 2);
  fillUnitsMenu_(angle, ANGLE_FIRST, ANGLE_LAST, preferences_->angleUnits());
  new PIGUI::PILabel(cells, "Rng:\tRange units for all non-altitude distance fields", LABEL_OPTIONS, 0, 0, 2, 2, 2,
                     2);
  auto* range = new PIGUI::PIOptionMenu(cells, makeCallbackFunctor(this, &OverlayEditorDialog::onCmdRangeUnits),
                                        FILL_X, 0, 0, 2, 2, 2, 2);
  fillUnitsMenu_(range, LENGTH_FIRST, LENGTH_LAST, preferences_->rangeUnits());
  new PIGUI::PILabel(cells, "Prec:\tDecimal points to use for precision", LABEL_OPTIONS, 0, 0, 2, 2, 2, 2);
  auto* precision = new PIGUI::PISpinner(cells, 2, 0, 10,
                                         makeCallbackFunctor(this, &OverlayEditorDialog::onCmdPrecision), 0, 0, 0,
                                         2, 2, 2, 2);
  precision->setValue(preferences_->precision());
}

// Each entry is the abbreviation of one code, and chosenUnit_ later turns that text back into a
// code, so the entries must stay texts that unitsGetTypeFromString can read. When the selected
// unit lies outside first to last, no entry is chosen here.
void OverlayEditorDialog::fillUnitsMenu_(PIGUI::PIOptionMenu* menu, int first, int last, UTILS::UnitType_t selected)
{
  for (int code = first; code <= last; ++code)
  {
    const int index = menu->appendOption(unitString_(static_cast<UTILS::UnitType_t>(code)));
    if (code == static_cast<int>(selected) && index >= 0)
      menu->setValue(index);
  }
}

std::string OverlayEditorDialog::unitString_(UTILS::UnitType_t unit) const
{
  return UTILS::unitsGetTypeAbbrevStringNoNull(unit);
}

// ---------------------------------------------------------------------------
// Showing and hiding

void OverlayEditorDialog::show()
{
  // The window is shown first because updateMouseControls_ returns at once while shown() is false,
  // which would leave the buttons stale and the refresh unstarted.
  PIGUI::PIDialogBox::show();
  setShowEditing_(true);
}

void OverlayEditorDialog::hide()
{
  setShowEditing_(false);
  PIGUI::PIDialogBox::hide();
}

// Switches between editing and plain display. The overlay and the host's copy of the same GOG take
// turns: one is active while the other is hidden, so that the shapes are not drawn twice. An
// overlay that did not come from a host GOG has a null id and only the first half applies.
void OverlayEditorDialog::setShowEditing_(bool editing)
{
  if (overlay_ != nullptr)
  {
    overlay_->setActive(editing);
    if (overlay_->gogId() != nullptr)
      PIKorvid::showGOGFile(overlay_->gogId(), !editing);
  }
  if (editing)
  {
    if (currentShape_ != nullptr && currentShape_->mouseTool() != nullptr)
      mouseManager_->setCurrentMouseTool(currentShape_->mouseTool(), false);
    // Comes after the tool is installed, so the buttons show its state, and it starts the refresh
    // that hiding had cancelled.
    updateMouseControls_();
  }
  else
  {
    // No refresh reaches a dialog that is not shown.
    cancelTimeout_();
    mouseManager_->clearMouseTool();
  }
}

// Clearing the member matters as much as removing the timeout: onTimeout compares against it and
// drops a call that no longer matches.
void OverlayEditorDialog::cancelTimeout_()
{
  if (timeout_ != nullptr)
    PICommon::removeTimeout(timeout_);
  timeout_ = nullptr;
}

int OverlayEditorDialog::onTimeout(PIObject*, void* data)
{
  // A fired timeout is gone; a stale one (removed meanwhile) changes nothing.
  if (data != timeout_ || timeout_ == nullptr)
    return 1;
  // Cleared before the update, since updateMouseControls_ starts the next timeout only when none
  // is recorded. Left set, the refresh would stop after one round.
  timeout_ = nullptr;
  updateMouseControls_();
  return 1;
}

int OverlayEditorDialog::onCmdDismiss(PIObject*, void*)
{
  hide();
  return 1;
}

// ---------------------------------------------------------------------------
// The shape list

void OverlayEditorDialog::setCurrentShape_(Shape* shape)
{
  // The outgoing shape is still used here, for its tool and its panel. Whoever deletes a shape
  // must therefore make another one, or null, current first.
  if (currentShape_ != nullptr)
  {
    if (currentShape_->mouseTool() != nullptr)
      currentShape_->mouseTool()->deactivate();
    currentShape_->deleteGui();
  }
  currentShape_ = shape;
  if (shape != nullptr)
  {
    // The panel is built inside shapeFrame_ from the preferences, then filled, and only then is
    // the frame shown.
    shape->createGui(preferences_, shapeFrame_);
    shape->fillGui();
    shapeFrame_->show();
    nameField_->setValue(shape->name());
    nameField_->enable();
    // The attachment controls follow the shape, as not every shape can be attached.
    attachGui_->setControlsEnabled(shape->canAttach());
  }
  else
  {
    nameField_->setValue(std::string());
    nameField_->disable();
  }
}

// Looks up the first selected row and returns the shape stored as that row's item data. With
// nothing selected it returns null, and `row`, when given, receives the negative index.
Shape* OverlayEditorDialog::getSelectedShape_(int* row)
{
  const int selected = shapeList_->getSelectedItem(0);
  if (row != nullptr)
    *row = selected;
  if (selected < 0)
    return nullptr;
  return static_cast<Shape*>(shapeList_->getItemData(selected));
}

// Rebuilds the rows but does not put the shapes into the overlay. The overlay must already hold
// them, because takeAsSaved_ reads its shapes and not this argument.
void OverlayEditorDialog::setCurrentShapes(const std::vector<Shape*>& shapes)
{
  mouseManager_->clearMouseTool();
  updateMouseControls_();
  shapeList_->clearItems();
  for (Shape* shape : shapes)
  {
    shapeList_->appendItem(shape->name(), shape);
    shape->setShown(true);
  }
  updateListManipulationButtons_();
  takeAsSaved_();
}

// Delete All needs only a row to exist, while Center and Delete also need a selection. Call it
// after each change to the rows or the selection.
void OverlayEditorDialog::updateListManipulationButtons_()
{
  const int rows = shapeList_->getNumItems();
  if (rows <= 0)
  {
    deleteAllButton_->disable();
    centerButton_->disable();
    deleteButton_->disable();
    return;
  }
  deleteAllButton_->enable();
  const bool selected = shapeList_->getSelectedItem(0) >= 0;
  centerButton_->setEnabled(selected);
  deleteButton_->setEnabled(selected);
}

int OverlayEditorDialog::onCmdCurrentShapeSelection(PIObject*, void*)
{
  updateListManipulationButtons_();
  int row = -1;
  Shape* candidate = getSelectedShape_(&row);
  // A second selected row means there is no single shape to edit. With rows 2 and 5 selected, row
  // is 2, the search from 3 finds 5, and the panel is closed.
  if (row >= 0 && shapeList_->getSelectedItem(row + 1) != -1)
    candidate = nullptr;
  // Choosing the shape that is already current leaves its panel and a running tool alone.
  if (candidate != currentShape_)
  {
    setCurrentShape_(candidate);
    // The manager must drop the former shape's tool first. updateMouseControls_ can then install
    // the new shape's tool without starting an edit.
    mouseManager_->clearMouseTool();
    updateMouseControls_();
  }
  return 1;
}

// Raises the counter above the numbers found in existing names, so that new names do not have to
// step through them. With a prototype "Circle", the name "Circle 12" matches the base "Circle "
// and lifts the counter to at least 13. It never lowers the counter.
void OverlayEditorDialog::countPastNumbersOf_(const std::vector<Shape*>& shapes)
{
  for (const Shape* shape : shapes)
  {
    const std::string& name = shape->name();
    for (const Shape* prototype : prototypes_)
    {
      // The trailing space is part of the match, so "Circles 4" is not taken for a numbered
      // "Circle".
      const std::string base = prototype->name() + " ";
      if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0)
        continue;
      int number = 0;
      const char* first = name.data() + base.size();
      const char* last = name.data() + name.size();
      // Reading stops at the first character that is no digit, so "12b" leaves read.ptr short of
      // last and is rejected. A number too large for int sets read.ec. A leading minus would be
      // accepted, which is why it is tested separately.
      const std::from_chars_result read = std::from_chars(first, last, number);
      // Digits only, and a number the counter can pass by far.
      if (read.ec == std::errc() && read.ptr == last && *first != '-' && number < MOST_COUNTED_NUMBER)
        nameCounter_ = std::max(nameCounter_, number + 1);
    }
  }
}

// One counter serves all kinds of shape and moves on even when a name is taken. With the counter
// at 3 and "Circle 3" in the overlay, the result is "Circle 4" and the counter ends at 5.
std::string OverlayEditorDialog::getUniqueName_(const std::string& base)
{
  std::string name;
  do
  {
    name = base + " " + std::to_string(nameCounter_);
    ++nameCounter_;
  } while (overlay_->findShape(name) != nullptr);
  return name;
}

int OverlayEditorDialog::onCmdDrawShapeSelection(PIObject*, void*)
{
  const int index = shapeMenu_->getValueInt();
  // Index 0 is the "Add" title and adds nothing. An index past the prototypes puts the menu back
  // to that title.
  if (index <= 0 || static_cast<std::size_t>(index) > prototypes_.size())
  {
    if (index > 0)
      shapeMenu_->setValue(0);
    return 1;
  }
  Shape* prototype = prototypes_[static_cast<std::size_t>(index - 1)];
  korvCore::Vec3 position;
  Utils::getDefaultLla(position);
  // The prototype itself stays out of the overlay; the clone goes in and is the overlay's to own
  // once addShape has taken it.
  Shape* shape = prototype->cloneAndMove(position);
  // Named before it gets a row, as the row's text is taken from the shape.
  shape->setName(getUniqueName_(prototype->name()));
  shapeList_->appendItem(shape->name(), shape);
  overlay_->addShape(shape);

  // Leaves the new row as the only selection, so that the selected row and the current shape are
  // the same one.
  shapeList_->deselectAll();
  shapeList_->setSelectedItem(shapeList_->getNumItems() - 1);
  setCurrentShape_(shape);
  if (shape->mouseTool() != nullptr)
    mouseManager_->setCurrentMouseTool(shape->mouseTool(), true);
  updateMouseControls_();
  updateListManipulationButtons_();
  // Back to the title, so the menu does not look as if a kind of shape were still chosen.
  shapeMenu_->setValue(0);
  return 1;
}

int OverlayEditorDialog::onCmdShapeName(PIObject*, void*)
{
  const int row = shapeList_->getSelectedItem(0);
  // With several rows selected there is no current shape, so a rename cannot land on the wrong
  // row.
  if (row < 0 || currentShape_ == nullptr)
    return 1;
  currentShape_->setName(nameField_->getValueText());
  shapeList_->setItemText(row, currentShape_->name());
  return 1;
}

int OverlayEditorDialog::onCmdDelete(PIObject*, void*)
{
  int row = -1;
  // Each pass removes the first selected row, so the loop ends with the selection.
  for (Shape* shape = getSelectedShape_(&row); shape != nullptr && row >= 0; shape = getSelectedShape_(&row))
  {
    mouseManager_->clearMouseTool();
    // removeShape does not delete, so the shape is still usable below, up to the explicit delete.
    overlay_->removeShape(shape);
    shapeList_->removeItem(row);
    // Takes down the panel and stops the tool while the shape still exists. Moved after the
    // delete, it would use freed memory when this shape is the current one.
    setCurrentShape_(nullptr);
    // The entry has to go because the map is keyed by address, which a later shape may reuse. Only
    // shapes in the saved state have an entry, so deleting a loaded shape counts as a change,
    // while adding one and deleting it again does not.
    if (savedForms_.erase(shape) != 0)
      ++deletedSinceSaved_;
    delete shape;
  }
  updateMouseControls_();
  updateListManipulationButtons_();
  return 1;
}

int OverlayEditorDialog::onCmdClear(PIObject*, void*)
{
  mouseManager_->clearMouseTool();
  // The current shape is let go and the rows are emptied before clearShapes deletes the shapes, as
  // both hold pointers to them.
  setCurrentShape_(nullptr);
  updateMouseControls_();
  shapeList_->clearItems();
  fileField_->setValue(std::string());
  loadedFile_.clear();
  saveButton_->disable();
  updateListManipulationButtons_();
  attachGui_->reset();
  overlay_->clearShapes(false);
  // With the file name and shapes gone there is nothing left to compare with, so the deletions are
  // not counted, and each shape added from now on counts as unsaved.
  savedForms_.clear();
  deletedSinceSaved_ = 0;
  cleanupPriorGOG_();
  return 1;
}

int OverlayEditorDialog::onCmdCenter(PIObject*, void*)
{
  Shape* shape = getSelectedShape_(nullptr);
  if (shape == nullptr)
    return 1;
  const Shape::Bounds box = shape->boundingBox();
  const korvCore::Vec3 centre = shape->centerPoint();
  PIKorvid::setCameraCenterPos(centre.lat(), centre.lon(), 0.0);
  // The distance between the box's two corners serves as the camera's range, held between 5000 and
  // 7000000 metres. Corners 120 m apart give 5000, and corners 40000 m apart give 40000. The test
  // below is written as a negation so that a NaN also falls to the minimum.
  double range = korvCore::sodanoInverse(box.first.lat(), box.first.lon(), 0.0, box.second.lat(), box.second.lon());
  // A box with nothing in it (or a failed distance) is centred at the closest range.
  if (!(range >= MIN_CENTER_RANGE))
    range = MIN_CENTER_RANGE;
  range = std::min(range, MAX_CENTER_RANGE);
  PIKorvid::setCameraRAE(range, 0.0, HALF_PI);
  return 1;
}

// ---------------------------------------------------------------------------
// Mouse controls

int OverlayEditorDialog::onCmdStartDraw(PIObject*, void*)
{
  Shape* shape = getSelectedShape_(nullptr);
  if (shape == nullptr)
    return 1;
  shape->setShown(true);
  shape->fillGui();
  // The two buttons work as a pair: while they are enabled, one of them is checked and the other
  // is not.
  editButton_->check();
  stopButton_->uncheck();
  if (shape->mouseTool() != nullptr)
    mouseManager_->setCurrentMouseTool(shape->mouseTool(), true);
  return 1;
}

int OverlayEditorDialog::onCmdStop(PIObject*, void*)
{
  editButton_->uncheck();
  stopButton_->check();
  // Takes the tool out of the manager instead of pausing it. The next updateMouseControls_ puts
  // the current shape's tool back, passing false where Edit passes true.
  mouseManager_->clearMouseTool();
  return 1;
}

// Given to the attachment row, which has a platform tool of its own: calling this returns the
// mouse to the current shape, or leaves the manager without a tool when there is none.
int OverlayEditorDialog::onCmdSetMouseTool(PIObject*, void*)
{
  if (currentShape_ != nullptr && currentShape_->mouseTool() != nullptr)
    mouseManager_->setCurrentMouseTool(currentShape_->mouseTool(), true);
  else
    mouseManager_->clearMouseTool();
  return 1;
}

// Brings Edit and Stop in line with the mouse manager. With a valid tool both are enabled and
// another refresh is arranged. Otherwise the current shape's tool is installed and looked at once
// more. If that does not help, or there is no tool, both buttons are turned off and no refresh
// follows.
void OverlayEditorDialog::updateMouseControls_()
{
  // Two passes at most: the second finds the tool the first installed.
  for (int pass = 0; pass < 2; ++pass)
  {
    // Returning before a timeout is started also ends the refresh once the dialog is hidden.
    if (!shown())
      return;
    MouseTool* tool = currentShape_ != nullptr ? currentShape_->mouseTool() : nullptr;
    if (mouseManager_->isValid())
    {
      editButton_->enable();
      stopButton_->enable();
      // All three must hold: the manager may have another tool, such as the attachment row's, or
      // have this one without its being active.
      const bool editing = tool != nullptr && mouseManager_->currentMouseTool() == tool && mouseManager_->isActive();
      editButton_->setCheck(editing);
      stopButton_->setCheck(!editing);
      // One refresh pending at most.
      if (timeout_ == nullptr)
        timeout_ = PICommon::createTimeout(REFRESH_MS, timeoutFunctor_);
      return;
    }
    // The tool is already installed and the manager is still not valid, or there is nothing to
    // install, so another pass would change nothing.
    if (tool == nullptr || mouseManager_->currentMouseTool() == tool)
    {
      editButton_->disable();
      editButton_->uncheck();
      stopButton_->disable();
      stopButton_->uncheck();
      return;
    }
    mouseManager_->setCurrentMouseTool(tool, false);
  }
}

// ---------------------------------------------------------------------------
// Units, precision, auto-delete and help

UTILS::UnitType_t OverlayEditorDialog::chosenUnit_(PIObject* sender) const
{
  auto* menu = dynamic_cast<PIGUI::PIOptionMenu*>(sender);
  if (menu == nullptr)
    return UTILS::UNITS_UNKNOWN;
  // The menus keep no codes, so the shown abbreviation is read back, the reverse of unitString_. A
  // sender that is no option menu yields UNITS_UNKNOWN.
  return UTILS::unitsGetTypeFromString(menu->getOptionText(menu->getValueInt()).c_str());
}

// Only the current shape has a panel, so it is the only one to refresh. It learns of the new
// preferences first and then writes its values again in the new units or precision.
void OverlayEditorDialog::notifyPrefsUpdate_()
{
  if (currentShape_ == nullptr)
    return;
  currentShape_->notifyPrefsUpdate();
  currentShape_->fillGui();
}

int OverlayEditorDialog::onCmdLlaUnits(PIObject* sender, void*)
{
  // The preference is stored before the panel is refreshed, because the refresh reads it. The
  // other unit handlers and the precision handler keep the same order.
  preferences_->setGeodeticUnits(chosenUnit_(sender));
  notifyPrefsUpdate_();
  return 1;
}

int OverlayEditorDialog::onCmdAltitudeUnits(PIObject* sender, void*)
{
  preferences_->setAltitudeUnits(chosenUnit_(sender));
  notifyPrefsUpdate_();
  return 1;
}

int OverlayEditorDialog::onCmdAngleUnits(PIObject* sender, void*)
{
  preferences_->setAngleUnits(chosenUnit_(sender));
  notifyPrefsUpdate_();
  return 1;
}

int OverlayEditorDialog::onCmdRangeUnits(PIObject* sender, void*)
{
  preferences_->setRangeUnits(chosenUnit_(sender));
  notifyPrefsUpdate_();
  return 1;
}

int OverlayEditorDialog::onCmdPrecision(PIObject* sender, void*)
{
  auto* spinner = dynamic_cast<PIGUI::PIWindow*>(sender);
  if (spinner != nullptr)
    preferences_->setPrecision(spinner->getValueInt());
  notifyPrefsUpdate_();
  return 1;
}

int OverlayEditorDialog::onCmdAutoDelete(PIObject*, void*)
{
  preferences_->setAutoDelete(autoDeleteCheck_->isChecked());
  return 1;
}

int OverlayEditorDialog::onCmdHelp(PIObject*, void*)
{
  // Each failure goes to korvNotify (stderr) and, as the person asked for help on the
  // screen, into a box there that says where help was looked for.
  const bool notify = korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR);
  const char* dir = std::getenv("KORVID_DIR");
  if (dir == nullptr)
  {
    if (notify)
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Could not find Overlay Editor Documentation." << std::endl;
    PICommon::debugMsgBox("Overlay Editor",
                          std::string("Could not find Overlay Editor Documentation: KORVID_DIR is not set. Help is "
                                      "looked for in $KORVID_DIR") +
                              HELP_DOCUMENT + ".",
                          this);
    return 1;
  }
  const std::string path = std::string(dir) + HELP_DOCUMENT;
  const std::string url = "file://" + path;
  // A viewer started on a file that is not there says nothing here: it is looked for first.
  const std::string error =
      UTILS::fileIsFile(path) ? UTILS::LaunchHtmlFile(url) : "no such file (KORVID_DIR is " + std::string(dir) + ")";
  // An empty text means that the viewer was started; anything else is the reason it was not.
  if (error.empty())
    return 1;
  if (notify)
    korvNotify::notify(korvNotify::NOTIFY_ERROR)
      << "Error Loading Overlay Editor Documentation at " << url << " : " << error << std::endl;
  PICommon::debugMsgBox("Overlay Editor",
                        "Could not open Overlay Editor Documentation at " + korvCore::drawableUtf8(path) + ": " +
                            korvCore::drawableUtf8(error) + ".",
                        this);
  return 1;
}

// ---------------------------------------------------------------------------
// Unsaved shapes

std::size_t OverlayEditorDialog::savedForm_(Shape* shape) const
{
  // Reduces a shape to a hash of the text it would be saved as, so a change counts only if it
  // alters that text. The result 0 stands for a shape that writes nothing.
  SerializeToGog writer;
  // A converter goes in only while the overlay is attached; platform id 0 means it is not.
  writer.setPointConverter(overlay_->attachedPlatformId() != 0 ? converter_ : nullptr);
  if (shape->serialize(writer) != 0)
    return 0;
  std::ostringstream text;
  writer.writeTo(text, SAVED_FORM_PRECISION);
  // std::hash promises equal results only within one run of the program, so these values are for
  // comparing in memory and must not be stored.
  return std::hash<std::string>()(text.str());
}

// Makes the overlay's present state the one that later edits are compared with. Shapes that write
// nothing yet get an entry as well, with form 0, so they count as changed once they gain their
// points.
void OverlayEditorDialog::takeAsSaved_()
{
  savedForms_.clear();
  deletedSinceSaved_ = 0;
  for (Shape* shape : overlay_->shapes())
    savedForms_[shape] = savedForm_(shape);
}

// Writes the shapes to a new file if any work would be lost, and returns its path. The result is
// empty both when there is nothing to keep and when writing failed, the second being reported to
// the person. It reads the overlay, so it has to run before the shapes are cleared.
std::string OverlayEditorDialog::keepUnsavedShapes()
{
  // The shapes that write something (a shape without its points or size yet is no
  // work to keep), and of them those not as they were loaded or saved.
  std::size_t shapes = 0;
  std::size_t changed = 0;
  for (Shape* shape : overlay_->shapes())
  {
    const std::size_t form = savedForm_(shape);
    if (form == 0)
      continue;
    ++shapes;
    const auto saved = savedForms_.find(shape);
    // No entry means the shape was added since the last load or save; a different form means it
    // was edited.
    if (saved == savedForms_.end() || saved->second != form)
      ++changed;
  }
  // A deletion alone is enough to keep the rest, but if no remaining shape writes anything there
  // is nothing to put into a file.
  if (shapes == 0 || (changed == 0 && deletedSinceSaved_ == 0))
    return std::string();

  const std::string lead = "The new scenario cleared the Overlay Editor; its ";
  // Changed shapes are named first: two edited ones give "2 unsaved shapes". If only a deletion
  // happened, three remaining shapes give "3 shapes (unsaved since 1 was deleted)".
  const std::string what = changed != 0 ? countOf(changed, "unsaved shape", "unsaved shapes")
                                        : countOf(shapes, "shape", "shapes") + " (unsaved since " +
                                              countOf(static_cast<std::size_t>(deletedSinceSaved_), "was", "were") +
                                              " deleted)";
  const bool one = (changed != 0 ? changed : shapes) == 1;
  // A hidden dialog is not used as the parent of the message box.
  PIGUI::PIWindow* parent = shown() ? this : nullptr;
  // Reports the reason and returns the empty path, so that each failure below can end the method
  // in one statement.
  const auto refuse = [&](const std::string& why) {
    const std::string message = lead + what + " could not be kept: " + why + ".";
    if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
      korvNotify::notify(korvNotify::NOTIFY_ERROR) << message << std::endl;
    PICommon::debugMsgBox("Overlay Editor", message, parent);
    return std::string();
  };

  const std::string folder = UTILS::keptWorkFolder();
  if (folder.empty())
    return refuse("neither KORVID_HOME nor HOME names a folder to write them into");

  SerializeToGog writer;
  // The whole overlay is written, not only the changed shapes, so the file can stand in for the
  // one being edited.
  overlay_->serializeShapes(writer);
  writer.setFileComments(overlay_->comments());
  std::ostringstream text;
  writer.writeTo(text, static_cast<unsigned int>(preferences_->precision()));

  // A name of this run's local time; a taken one gets a number after it.
  std::string path;
  std::string reason;
  const UTILS::Created created =
      UTILS::createTimeStampedFile(folder, "overlay-editor-unsaved-", GOG_FILE_EXTENSION, text.str(), path, reason);
  if (created == UTILS::Created::EXISTS)
    return refuse("every name like \"" + korvCore::quotedForMessage(path) + "\" is taken");
  if (created != UTILS::Created::OK)
    return refuse("cannot write \"" + korvCore::quotedForMessage(path) + "\": " + reason);

  std::string message = lead + what + (one ? " is in " : " are in ") + korvCore::drawableUtf8(path);
  // Accounts for the others in the file: with three shapes of which two changed, the text adds ",
  // with the 1 unchanged one".
  if (changed != 0 && shapes > changed)
    message += ", with the " + countOf(shapes - changed, "unchanged one", "unchanged ones");
  message += ".";
  if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_WARN))
    korvNotify::notify(korvNotify::NOTIFY_WARN) << message << std::endl;
  PICommon::debugMsgBox("Overlay Editor", message, parent);
  return path;
}

// ---------------------------------------------------------------------------
// Scenario events

void OverlayEditorDialog::scenarioPlatformAdded(unsigned long id) { attachGui_->platformAdded(id); }

void OverlayEditorDialog::scenarioPlatformsReset() { attachGui_->scenarioReset(); }

void OverlayEditorDialog::scenarioGOGsChanged()
{
  if (chooser_ != nullptr)
    chooser_->refreshGOGList();
}

// Ends the ties to the GOG edited so far but leaves the overlay's shapes in place. Each part is
// skipped when there is nothing to undo, so it may run repeatedly, as when onCmdClear is followed
// by the destructor.
void OverlayEditorDialog::cleanupPriorGOG_()
{
  setCurrentShape_(nullptr);
  // The shapes let go of the platform and the converter before the reference platform is removed
  // below.
  overlay_->setAttachedPlatformId(0, nullptr, false);
  if (overlay_->gogId() != nullptr)
  {
    // The host's copy was hidden during editing. It is shown again before the id is dropped, since
    // the overlay keeps no other handle to it.
    PIKorvid::showGOGFile(overlay_->gogId(), true);
    overlay_->setGogId(nullptr);
  }
  if (referencePlatform_ != 0)
  {
    PIData::removePlatformBeamOrGate(referencePlatform_, false);
    referencePlatform_ = 0;
    // The removed platform was the converter's reference, so the reference goes back to zero along
    // with it.
    converter_->setReferenceLla(korvCore::Vec3(0.0, 0.0, 0.0), 0);
  }
}
}
