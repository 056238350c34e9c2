// The validation window: construction, settings, the table, metrics, sorting,
// editing, bookmarks, starting afresh, the host's scenario events, help, about and
// preferences. The report commands are in MainWindowCommands.cpp.
#include "plugins/emitcheck/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fox-1.6/fx.h>

#include "core/String.h"
#include "core/TimeFormatter.h"
#include "framework/common/PIHostWindows.h"
#include "framework/common/PIViewports.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/GUIIcons.h"
#include "plugins/emitcheck/MainWindowDialogs.h"
#include "plugins/emitcheck/TableItems.h"
#include "utils/FUHTMLLaunch.h"
#include "utils/TimeStringFunctions.h"

using namespace FX;
using PLUGIN_UTILS::Bearing180to360;

namespace
{
// One section name serves the reads in the constructor, the test in create() and the writes in
// saveSettings_; the three must agree or a stored setting is not found again.
const char* const kSection = "RACKET_SETTINGS";
// Height of the Messages box (pixels): five lines of the list.
const int MESSAGES_HEIGHT = 110;

// A bearing as the table shows it: 0..360, six significant digits; one that is not
// known as the table's other unknown values.
FXString bearingText(double bearing)
{
  // The marker is tested before the conversion, so that it does not reach the table as a figure.
  if (bearing == PLUGIN_UTILS::NO_BEARING)
    return FXString(PLUGIN_UTILS::UNKNOWN_TEXT);
  // MAYBE lets FOX use an exponent where the number needs one; six digits turn 123.45678 into
  // 123.457.
  return FXStringVal(Bearing180to360(bearing), 6, MAYBE);
}

// Built from pointer and length, so the copy does not depend on where a zero byte stands in the
// text.
std::string text(const FXString& s) { return std::string(s.text(), static_cast<std::size_t>(s.length())); }

// An integer setting within [low, high]; the default for anything else.
int readBoundedInt(FXRegistry& registry, const char* key, int fallback, int low, int high)
{
  const int value = registry.readIntEntry(kSection, key, fallback);
  // A value outside the range is replaced by the default, not moved to the nearer limit: with a
  // range of 0 to 20 and a default of 5, a stored 25 gives 5, not 20.
  return value < low || value > high ? fallback : value;
}

// Compares instead of subtracting, because a difference cut to an integer would lose its fraction:
// 10.2 against 10.7 gives -1, where the cut difference would give 0.
int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
// False sorts before true: (false, true) gives -1 and two equal flags give 0.
int compareFlags(bool a, bool b) { return static_cast<int>(a) - static_cast<int>(b); }

// A label that shows a figure: at least `least` pixels wide, and as wide as its text
// needs beyond that, so that a figure of any size (100,000 rows and more) is shown
// whole; the window lays it out again when its text grows.
class FigureLabel : public FXLabel
{
public:
  FigureLabel(FXComposite* parent, FXint least)
    : FXLabel(parent, " ", nullptr, FRAME_SUNKEN | FRAME_THICK), least_(least)
  {
  }
  // FOX's layout asks for this width. With a least width of 40, a text that needs 25 pixels gets
  // 40 and one that needs 52 gets 52.
  FXint getDefaultWidth() override { return FXMAX(least_, FXLabel::getDefaultWidth()); }

private:
  FXint least_;
};
}

// The order must match the COL_ constants by which cells are addressed. The titles are also part
// of the registry keys of the column widths, with their line feeds taken out, so a changed title
// no longer finds the width stored under the old one.
const char* const MainWindow::HeadingLabels[COLUMN_COUNT] = {
    "Unit",     "Time",           "Assessed\nEmitter", "Assessed\nBearing", "Racket\nPoints", "Emitter",
    "OPFOR\nCall Sign", "Calculated\nBearing", "Emitter\nPoints", "Valid\nEmitter", "Valid\nBearing", "Valid",
    "Comments"};
// Starting widths, overwritten by the constructor with those from the registry. The array is
// static, so a window made later in the same process falls back to the widths the earlier one
// read.
int MainWindow::HeadingWidths[COLUMN_COUNT] = {100, 100, 100, 65, 65, 100, 100, 65, 65, 65, 65, 65, 300};

// Routes the widgets' messages to the handlers by type and identifier. The slices of a validation
// arrive as chores, which FOX runs when it is idle, so the window goes on handling events between
// them; that is why many handlers first ask validating().
FXDEFMAP(MainWindow) MainWindowMap[] = {
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_OPEN_SESSION, MainWindow::onCmdOpenSession),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_SAVE_SESSION, MainWindow::onCmdSave),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_NEW_SESSION, MainWindow::onCmdNew),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_OPEN_FILE, MainWindow::onCmdOpen),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_MAPPING, MainWindow::onCmdMapping),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_BOOKMARKS, MainWindow::onCmdBookmark),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_PREFERENCE, MainWindow::onCmdPreference),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_HELP, MainWindow::onCmdHelp),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_ABOUT, MainWindow::onCmdAboutBox),
    // The arrows and Enter (or leaving the field) command; each key typed changes.
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_TIME_DIFFERENCE, MainWindow::onCmdTimeDifference),
    FXMAPFUNC(SEL_CHANGED, MainWindow::ID_TIME_DIFFERENCE, MainWindow::onCmdTimeDifference),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_BEARING_DIFFERENCE, MainWindow::onCmdBearingDifference),
    FXMAPFUNC(SEL_CHANGED, MainWindow::ID_BEARING_DIFFERENCE, MainWindow::onCmdBearingDifference),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_VALIDATE, MainWindow::onCmdValidate),
    FXMAPFUNC(SEL_CLICKED, MainWindow::ID_TABLE, MainWindow::onClick),
    FXMAPFUNC(SEL_DOUBLECLICKED, MainWindow::ID_TABLE, MainWindow::onDblClick),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, MainWindow::ID_TABLE, MainWindow::onTableRightMouseClick),
    FXMAPFUNC(SEL_REPLACED, MainWindow::ID_TABLE, MainWindow::onChange),
    FXMAPFUNC(SEL_UPDATE, MainWindow::ID_HEADER, MainWindow::onUpdListHeader),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_HEADER, MainWindow::onCmdListHeader),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, MainWindow::ID_MESSAGES, MainWindow::onMessageRightMouseClick),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_CLEAR_MESSAGES, MainWindow::onClearMessages),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_SELECTED_AUTO, MainWindow::onSelectedAuto),
    FXMAPFUNCS(SEL_COMMAND, MainWindow::ID_SELECTED_EMITTER1, MainWindow::ID_SELECTED_EMITTER10,
               MainWindow::onSelectedEmitter),
    FXMAPFUNC(SEL_CHORE, MainWindow::ID_VALIDATION_SLICE, MainWindow::onValidationSlice),
    FXMAPFUNC(SEL_COMMAND, MainWindow::ID_CANCEL_VALIDATION, MainWindow::onCmdCancelValidation),
};

FXIMPLEMENT(MainWindow, FUDialogBox, MainWindowMap, ARRAYNUMBER(MainWindowMap))

MainWindow::MainWindow(FXWindow* owner)
  : FUDialogBox(owner, "Racket Validation Tool", DECOR_ALL, 0, 0, 1280, 612, 10, 10, 10, 10, 4, 4)
{
  // IMAGE_OWNED hands the decoded pixels to the icon and IMAGE_ALPHAGUESS takes the transparent
  // colour from the corners. Icons are not child windows, so the destructor deletes both.
  bigIcon_ = new FXGIFIcon(getApp(), GUIICONS::g_Racket3232, 0, IMAGE_KEEP | IMAGE_OWNED | IMAGE_ALPHAGUESS);
  miniIcon_ = new FXGIFIcon(getApp(), GUIICONS::g_Racket1616, 0, IMAGE_KEEP | IMAGE_OWNED | IMAGE_ALPHAGUESS);
  engine = std::make_unique<Engine>();

  // Settings.
  FXRegistry& registry = getApp()->reg();
  // The settings are read before any widget is made, since the spinners and the table columns
  // below take their first values from them.
  for (int i = 0; i < COLUMN_COUNT; ++i)
    HeadingWidths[i] = readBoundedInt(registry, ("ColumnWidth" + RemoveCR(HeadingLabels[i])).c_str(),
                                      HeadingWidths[i], 0, 10000);
  // The limits of both differences equal the spinners' ranges further down; changing one without
  // the other would let a stored value and the displayed one disagree.
  maxTimeDifference = readBoundedInt(registry, "TimeDifference", 5, 0, 20);
  maxBearingDifference = readBoundedInt(registry, "BearingDifference", 10, 1, 20);
  beamLength = readBoundedInt(registry, "BeamLengthNM", 50, 1, 2000);
  classification = registry.readStringEntry(kSection, "Classification", "UNCLASSIFIED");
  classificationColor = static_cast<unsigned int>(registry.readUnsignedEntry(kSection, "ClassificationColor", 16711808));
  // Passed to the host at once, so that it has the stored classification before the user opens the
  // preferences.
  sendClassification_();

  // Menu bar and File menu.
  auto* menuBar = new FXMenuBar(this, LAYOUT_FILL_X);
  // A menu pane is a popup with an owner, not a child in the window's layout, so the base class
  // does not delete it and the destructor has to.
  fileMenu = new FXMenuPane(this);
  new FXMenuTitle(menuBar, "&File", nullptr, fileMenu);
  new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  // The session, file and mapping commands are collected in rowChangers_ as one group; Bookmarks,
  // Preference, Help, About and Close stay out of it.
  rowChangers_.push_back(new FXMenuCommand(fileMenu, "&Open Session...\tCtl-O", nullptr, this, ID_OPEN_SESSION));
  rowChangers_.push_back(new FXMenuCommand(fileMenu, "&Save Session...\tCtl-S", nullptr, this, ID_SAVE_SESSION));
  rowChangers_.push_back(new FXMenuCommand(fileMenu, "&New Session...\tCtl-N", nullptr, this, ID_NEW_SESSION));
  new FXMenuSeparator(fileMenu);
  rowChangers_.push_back(new FXMenuCommand(fileMenu, "Open &File...\tCtl-F", nullptr, this, ID_OPEN_FILE));
  rowChangers_.push_back(new FXMenuCommand(fileMenu, "&Mapping...\tCtl-M", nullptr, this, ID_MAPPING));
  new FXMenuSeparator(fileMenu);
  new FXMenuCommand(fileMenu, "&Bookmarks...\tCtl-B\tDisplay Bookmark Dialog", nullptr, this, ID_BOOKMARKS);
  new FXMenuCommand(fileMenu, "&Preference...\tCtl-P\tDisplay Preference Dialog", nullptr, this, ID_PREFERENCE);
  // No accelerator: Ctrl+P belongs to Preference.
  new FXMenuCommand(fileMenu, "&Help...\t\tDisplay Help Dialog", nullptr, this, ID_HELP);
  new FXMenuCommand(fileMenu, "&About...\tCtl-A\tDisplay About Dialog", nullptr, this, ID_ABOUT);
  new FXMenuSeparator(fileMenu);
  // ID_CANCEL is handled by FOX's dialog box itself, which is why Close has no entry in the
  // message map above.
  new FXMenuCommand(fileMenu, "&Close\tCtl-C", nullptr, this, FXDialogBox::ID_CANCEL);

  auto* body = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // Input and metrics side by side; the messages below them across the whole window,
  // so that a message naming a file with its path can be read whole.
  auto* boxes = new FXMatrix(body, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);

  auto* input = new FXGroupBox(boxes, "Input Parameters", GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X, 0, 0,
                               0, 0, 30, 4, 5, 10);
  auto* inputs = new FXMatrix(input, 2, MATRIX_BY_COLUMNS);
  new FXLabel(inputs, "Max Time Diff (min): \tMaximum time difference between the reported time and the actual time.");
  timeDifferenceSpinner = new FXSpinner(inputs, 3, this, ID_TIME_DIFFERENCE, SPIN_NORMAL | FRAME_SUNKEN);
  // Zero minutes is a permitted time difference, whereas the bearing difference below starts at
  // one degree.
  timeDifferenceSpinner->setRange(0, 20);
  timeDifferenceSpinner->setValue(maxTimeDifference);
  new FXLabel(inputs,
              "Max Bearing Diff (deg): \tMaximum bearing difference between the reported bearing and the actual "
              "bearing.");
  bearingDifferenceSpinner = new FXSpinner(inputs, 3, this, ID_BEARING_DIFFERENCE, SPIN_NORMAL | FRAME_SUNKEN);
  bearingDifferenceSpinner->setRange(1, 20);
  bearingDifferenceSpinner->setValue(maxBearingDifference);
  validateButton = new FXButton(input, "Validate", nullptr, this, ID_VALIDATE, BUTTON_NORMAL | LAYOUT_FILL_X);
  // The window opens without rows, so there is nothing to validate yet.
  validateButton->disable();

  auto* metrics = new FXGroupBox(boxes, "Metrics",
                                 GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0,
                                 4, 4, 4, 4);
  // Four columns hold two pairs of caption and figure per row, filled from left to right. The
  // order of the value() calls below therefore is the layout: Rackets beside Overall Valid, With
  // Track Data beside Valid Emitter, and With Both alone in the last row.
  auto* values = new FXMatrix(metrics, 4, MATRIX_BY_COLUMNS);
  auto value = [values](const char* caption, int width) {
    new FXLabel(values, caption);
    return new FigureLabel(values, width);
  };
  racketsValue = value("Rackets:", 40);
  overallValidValue = value("  Overall Valid:", 120);
  withTrackDataValue = value("  With Track Data:", 40);
  validEmitterValue = value("    Valid Emitter:", 120);
  withEmitterDataValue = value("  With Emitter Data:", 40);
  validBearingValue = value("    Valid Bearing:", 120);
  withBothValue = value("  With Both:", 40);

  auto* messagesBox = new FXGroupBox(body, "Messages",
                                     GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0, 0,
                                     MESSAGES_HEIGHT, 4, 4, 4, 4);
  auto* messagesFrame = new FXVerticalFrame(messagesBox, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                            0, 0, 0);
  messageList = new FXList(messagesFrame, this, ID_MESSAGES, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);

  new FXHorizontalSeparator(body, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  // Shown while a validation runs in slices.
  progressFrame = new FXHorizontalFrame(body, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 2, 2);
  progressLabel = new FXLabel(progressFrame, " ", nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  progressBar = new FXProgressBar(progressFrame, nullptr, 0,
                                  PROGRESSBAR_NORMAL | PROGRESSBAR_PERCENTAGE | LAYOUT_FILL_X | LAYOUT_CENTER_Y);
  cancelButton = new FXButton(progressFrame, "Cancel\tStop the validation; the rows validated so far stay", nullptr,
                              this, ID_CANCEL_VALIDATION, BUTTON_NORMAL | LAYOUT_CENTER_Y);
  // A hidden frame takes no room in the layout, so the table has that height while no validation
  // runs.
  progressFrame->hide();
  auto* tableFrame = new FXVerticalFrame(body, FRAME_SUNKEN | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  table = new FXEditSelectableTable(tableFrame, this, ID_TABLE,
                                    TABLE_COL_SIZABLE | TABLE_NO_ROWSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  table->setColumnHeaderHeight(40);
  // The columns must exist before their titles and widths are set; the rows come later from
  // beginTable_.
  table->setTableSize(0, COLUMN_COUNT);
  table->setBackColor(FXRGB(255, 255, 255));
  // The two indexes are the parities of row and column, not a cell's position: the cell in row 3,
  // column 4 takes the colour set for (1, 0).
  table->setCellColor(0, 0, FXRGB(255, 255, 255));
  table->setCellColor(0, 1, FXRGB(255, 240, 240));
  table->setCellColor(1, 0, FXRGB(240, 255, 240));
  table->setCellColor(1, 1, FXRGB(240, 240, 255));
  // Row header and corner button are shrunk to nothing; fillRow_ still gives each row a number as
  // its header text.
  table->setRowHeaderWidth(0);
  table->getCornerButton()->setWidth(0);
  for (int i = 0; i < COLUMN_COUNT; ++i)
  {
    table->setColumnText(i, HeadingLabels[i]);
    table->setColumnWidth(i, HeadingWidths[i]);
    // Comments is the last column and its title keeps the header's own justification; the titles
    // before it are centred.
    if (i < COL_COMMENTS)
      table->getColumnHeader()->setItemJustify(i, FXHeaderItem::CENTER_X | FXHeaderItem::CENTER_Y);
  }
  // The header now reports to this window instead of the table, so a click on a title sorts
  // through onCmdListHeader and the arrow is kept current by onUpdListHeader.
  table->getColumnHeader()->setTarget(this);
  table->getColumnHeader()->setSelector(ID_HEADER);

  messagePopup = new FXMenuPane(this);
  new FXMenuCommand(messagePopup, "Clear Messages\t\tSomething", nullptr, this, ID_CLEAR_MESSAGES);

  BookmarkHeaderList headers;
  // The order of these four is the column order addBookmark_ writes by number: 0 the type, 1 the
  // unit, 2 the name, 3 the time.
  const struct
  {
    const char* name;
    ColumnEffects::ColumnType type;
  } bookmarkColumns[] = {{"Type", ColumnEffects::COLUMN_TEXT},
                         {"Call Sign", ColumnEffects::COLUMN_NAME},
                         {"Emitter", ColumnEffects::COLUMN_TEXT},
                         {"Time", ColumnEffects::COLUMN_TIME}};
  for (const auto& c : bookmarkColumns)
  {
    auto header = std::make_unique<BookmarkHeader>();
    header->name = c.name;
    header->width = 100;
    header->type = c.type;
    header->justification = ColumnEffects::LEFT;
    headers.push_back(std::move(header));
  }
  bookmarkDialog = new BookmarkDialog(this, &headers);

  setIcon(bigIcon_);
  setMiniIcon(miniIcon_);
}

// Child widgets are still alive here, as the base class destroys them afterwards; the objects
// deleted by hand are those outside the child tree. Some may be null, such as an About dialog that
// was not opened, and deleting null does nothing.
MainWindow::~MainWindow()
{
  // Goes first, so that no pending slice is delivered to a window that is being destroyed.
  getApp()->removeChore(this, ID_VALIDATION_SLICE);
  // Needs the table, whose current column widths it reads.
  saveSettings_();
  engine.reset();
  delete fileMenu;
  delete messagePopup;
  delete tablePopup;
  delete bookmarkDialog;
  delete bigIcon_;
  delete miniIcon_;
  delete aboutDialog;
}

void MainWindow::create()
{
  // Must come before the measuring below, since the header's font gets its id when it is created.
  FUDialogBox::create();
  // A column the user has not sized yet is at least as wide as its title (and the
  // sort arrow beside it), so that no title is cut.
  FXHeader* header = table->getColumnHeader();
  FXFont* font = header->getFont();
  // A font without an id cannot be measured, so in that case the loop does not run and the widths
  // stay as they are.
  for (int i = 0; i < COLUMN_COUNT && font != nullptr && font->id() != 0; ++i)
  {
    // A width found in the registry counts as sized. saveSettings_ stores one for each column, so
    // the widening applies until the settings have been saved once.
    const bool sized = getApp()->reg().existingEntry(kSection, ("ColumnWidth" + RemoveCR(HeadingLabels[i])).c_str());
    // One font height is added as room for the arrow: a title of 58 pixels in a font 14 high needs
    // 72, so a column of 65 is widened to 72.
    const FXint fitting = header->getItem(i)->getWidth(header) + font->getFontHeight();
    if (!sized && table->getColumnWidth(i) < fitting)
      table->setColumnWidth(i, fitting);
  }
  // The popup belongs to no menu title that would create it along with the menu bar, so it is
  // created here.
  messagePopup->create();
  // Without a scenario there is no year to ask for yet; newScenario() fetches it once one is
  // there.
  if (PIData::isScenarioInitialized() && engine)
    yearOfData = engine->getYearOfData();
}

void MainWindow::saveSettings_()
{
  FXRegistry& registry = getApp()->reg();
  if (table != nullptr)
  {
    // Bounded by the table and by HeadingLabels, so neither is read past its end. The keys are
    // built exactly as in the constructor, which reads them back.
    for (int i = 0; i < table->getNumColumns() && i < COLUMN_COUNT; ++i)
      registry.writeIntEntry(kSection, ("ColumnWidth" + RemoveCR(HeadingLabels[i])).c_str(), table->getColumnWidth(i));
  }
  registry.writeIntEntry(kSection, "TimeDifference", maxTimeDifference);
  registry.writeIntEntry(kSection, "BearingDifference", maxBearingDifference);
  // Stored as a whole number because the constructor reads it back as an integer entry.
  registry.writeIntEntry(kSection, "BeamLengthNM", static_cast<FXint>(beamLength));
  registry.writeStringEntry(kSection, "Classification", classification.c_str());
  registry.writeUnsignedEntry(kSection, "ClassificationColor", classificationColor);
  // Into the host application's registry: the host writes it to its file, whole, as
  // the plug-ins close.
}

// Called at construction, for a new scenario and after the preferences, so that the host's
// classification follows this window's.
void MainWindow::sendClassification_()
{
  PIData::setClassification(classification);
  PIData::setClassificationColor(classificationColor);
}

void MainWindow::appendMessages_(const std::vector<std::string>& messages)
{
  for (const std::string& m : messages)
    messageList->appendItem(m.c_str());
}

// Drops line feeds, not carriage returns, and puts nothing in their place: "Assessed\nEmitter"
// becomes "AssessedEmitter", stored under "ColumnWidthAssessedEmitter".
std::string MainWindow::RemoveCR(std::string text)
{
  std::string out;
  for (char c : text)
    if (c != '\n')
      out.push_back(c);
  return out;
}

// ---- table --------------------------------------------------------------------------

namespace
{
// Puts the item into the cell with its justification and state: one change of the
// table per cell (each change of a cell repaints it).
void putItem(FXTable* t, int row, int column, FXTableItem* item, bool enabled, bool left)
{
  // Justification and state are set while the item is still outside the table, so they cause no
  // repaint of their own.
  item->setJustify(left ? FXTableItem::LEFT | FXTableItem::CENTER_Y : FXTableItem::CENTER_X | FXTableItem::CENTER_Y);
  item->setEnabled(enabled);
  // The table owns the item from here on. FALSE keeps it from sending SEL_REPLACED, so filling the
  // table does not run onChange as if the user had edited a cell.
  t->setItem(row, column, item, FALSE);
}
}

void MainWindow::AddItemText(FXTable* t, int row, int column, const FXString& value, bool enabled, bool left)
{
  putItem(t, row, column, new FXTableItem(value), enabled, left);
}

void MainWindow::AddTimeText(FXTable* t, int row, int column, const FXString& value, double time, bool enabled,
                             bool left)
{
  // The cell holds the time as a number beside its text; onClick and onDblClick take the number,
  // so nothing has to be parsed back from the display.
  putItem(t, row, column, new FXTimeTableItem(value, time, nullptr), enabled, left);
}

void MainWindow::AddItem(FXTable* t, int row, int column, bool checked, bool enabled, bool left)
{
  // Same item class as in AddItemBool, with other texts. fillHeader, onChange and
  // updateOneTableEntry find check cells by that class, so both kinds answer to them.
  putItem(t, row, column, new FXCheckTableItem(checked, "[x]", "[ ]", this, ID_TABLE, nullptr), enabled, left);
}

void MainWindow::AddItemBool(FXTable* t, int row, int column, bool checked, bool enabled, bool left)
{
  putItem(t, row, column, new FXCheckTableItem(checked, "Yes", "No", this, ID_TABLE, nullptr), enabled, left);
}

// The cells enabled here are those of the columns onDblClick opens for editing; a column made
// editable has to be changed in both places.
void MainWindow::fillRow_(FXTable* t, int row, ValidationEntry* e)
{
  t->setRowText(row, FXStringVal(row + 1));
  AddItemText(t, row, COL_UNIT, e->unit, false, true);
  AddTimeText(t, row, COL_TIME, e->timeText, e->time, false, false);
  AddItemText(t, row, COL_ASSESSED_EMITTER, e->assessedEmitter, false, true);
  AddItemText(t, row, COL_ASSESSED_BEARING, bearingText(e->assessedBearing), false, false);
  AddItemBool(t, row, COL_RACKET_POINTS, e->racketTrackPoint, true, false);
  AddItemText(t, row, COL_EMITTER, e->emitterName, true, true);
  AddItemText(t, row, COL_CALL_SIGN, e->opforCallSign, true, true);
  AddItemText(t, row, COL_CALCULATED_BEARING, bearingText(e->calculatedBearing), false, false);
  AddItemBool(t, row, COL_EMITTER_POINTS, e->emitterTrackPoint, true, false);
  AddItem(t, row, COL_VALID_EMITTER, e->validRadar, true, false);
  AddItem(t, row, COL_VALID_BEARING, e->validBearing, true, false);
  AddItem(t, row, COL_VALID, e->validOverall, true, false);
  AddItemText(t, row, COL_COMMENTS, e->comment, true, true);
}

// Rebuilds the whole table so that row r shows entries[r]. Editing relies on that match, since
// onChange uses the table's row number as the index into the entries.
void MainWindow::fillTable()
{
  beginTable_();
  if (engine)
  {
    const ValidationEntryList& rows = engine->validation.entries;
    for (std::size_t r = 0; r < rows.size(); ++r)
      fillRow_(table, static_cast<int>(r), rows[r].get());
  }
  // Must follow the filling: fillHeader copies the check cells back into the entries, and a cell
  // not yet made counts as unchecked, so an earlier call would clear the entries' valid flags.
  fillHeader();
}

void MainWindow::beginTable_()
{
  // The old rows go first, also when there is no engine or no entry, which leaves the table empty.
  if (table->getNumRows() > 0)
    table->removeRows(0, table->getNumRows(), FALSE);
  // All rows made at once: FOX's table copies every cell for each insertion, so rows
  // added one by one cost the square of their number.
  if (engine && !engine->validation.entries.empty())
    table->insertRows(0, static_cast<int>(engine->validation.entries.size()), FALSE);
}

// Works from the table back to the data: the three valid flags of each entry are taken from its
// check cells, then counted, then shown. A flag changed in an entry must therefore reach its cell
// before this runs, or the cell's old value overwrites it.
void MainWindow::fillHeader()
{
  if (!engine || table == nullptr)
    return;
  Validation& v = engine->validation;
  int radar = 0;
  int bearing = 0;
  int overall = 0;
  auto checked = [this](int row, int column) {
    const auto* cell = dynamic_cast<const FXCheckTableItem*>(table->getItem(row, column));
    // A missing cell, or one of another kind, counts as unchecked.
    return cell != nullptr && cell->getValue();
  };
  // Limits the loop to rows that exist on both sides, as the table and the entries can differ in
  // length.
  const int rows = std::min(table->getNumRows(), static_cast<int>(v.entries.size()));
  for (int r = 0; r < rows; ++r)
  {
    ValidationEntry& e = *v.entries[static_cast<std::size_t>(r)];
    e.validRadar = checked(r, COL_VALID_EMITTER);
    e.validBearing = checked(r, COL_VALID_BEARING);
    e.validOverall = checked(r, COL_VALID);
    // A flag adds 1 when set and 0 otherwise.
    radar += e.validRadar;
    bearing += e.validBearing;
    overall += e.validOverall;
  }
  v.validEmitterCount = radar;
  v.validBearingCount = bearing;
  v.overallValidCount = overall;
  // The next four counts are shown as the validation holds them; only the three valid counts are
  // worked out from the table.
  racketsValue->setText(FXStringVal(v.racketCount));
  withTrackDataValue->setText(FXStringVal(v.withTrackDataCount));
  withEmitterDataValue->setText(FXStringVal(v.withEmitterDataCount));
  withBothValue->setText(FXStringVal(v.withBothCount));
  // All three shares are taken of the rows with both kinds of data, not of all rackets: with 20
  // rackets, 12 of them with both, 3 valid ones are 3 of 12.
  overallValidValue->setText(PercentageFormat(v.overallValidCount, v.withBothCount).c_str());
  validEmitterValue->setText(PercentageFormat(v.validEmitterCount, v.withBothCount).c_str());
  validBearingValue->setText(PercentageFormat(v.validBearingCount, v.withBothCount).c_str());
}

// Negative when a goes before b, zero when they tie. The flags come from the entries, which
// fillHeader keeps in step with the check cells.
int MainWindow::compareRows(const ValidationEntry* a, const ValidationEntry* b, int column, bool reverse) const
{
  int c = 0;
  switch (column)
  {
  case COL_UNIT:
    c = FX::compare(a->unit, b->unit);
    break;
  case COL_TIME:
    c = compareNumbers(a->time, b->time);
    break;
  case COL_ASSESSED_EMITTER:
    c = FX::compare(a->assessedEmitter, b->assessedEmitter);
    break;
  case COL_ASSESSED_BEARING:
    // Compared after the conversion bearingText uses, so the order follows the figures on display
    // rather than the stored ones.
    c = compareNumbers(Bearing180to360(a->assessedBearing), Bearing180to360(b->assessedBearing));
    break;
  case COL_RACKET_POINTS:
    c = compareFlags(a->racketTrackPoint, b->racketTrackPoint);
    break;
  case COL_EMITTER:
    c = FX::compare(a->emitterName, b->emitterName);
    break;
  case COL_CALL_SIGN:
    c = FX::compare(a->opforCallSign, b->opforCallSign);
    break;
  case COL_CALCULATED_BEARING:
    c = compareNumbers(Bearing180to360(a->calculatedBearing), Bearing180to360(b->calculatedBearing));
    break;
  case COL_EMITTER_POINTS:
    c = compareFlags(a->emitterTrackPoint, b->emitterTrackPoint);
    break;
  case COL_VALID_EMITTER:
    c = compareFlags(a->validRadar, b->validRadar);
    break;
  case COL_VALID_BEARING:
    c = compareFlags(a->validBearing, b->validBearing);
    break;
  case COL_VALID:
    c = compareFlags(a->validOverall, b->validOverall);
    break;
  case COL_COMMENTS:
    c = FX::compare(a->comment, b->comment);
    break;
  default:
    c = 0;
  }
  // Negating turns the order round but leaves a tie at 0, which lets sortRows_ go on to its second
  // key in either direction.
  return reverse ? -c : c;
}

// Sorts the entries and rebuilds the table from them. Sorting the table's rows alone would break
// the match between row number and entry that editing depends on.
void MainWindow::sortTableByColumn()
{
  sortRows_();
  if (engine)
    fillTable();
}

void MainWindow::sortRows_()
{
  if (!engine || engine->validation.entries.size() < 2)
    return;
  // By the column, then by time, in the direction chosen; rows equal in both keep
  // the order they had.
  ValidationEntryList& rows = engine->validation.entries;
  const int column = sortColumn;
  const bool reverse = sortReverse;
  std::stable_sort(rows.begin(), rows.end(),
                   [this, column, reverse](const std::unique_ptr<ValidationEntry>& a,
                                           const std::unique_ptr<ValidationEntry>& b) {
                     int c = compareRows(a.get(), b.get(), column, reverse);
                     // The second key is skipped when the column is the time itself. Two rows of
                     // one unit at times 100 and 200 come in that order, and with 200 first when
                     // reversed.
                     if (c == 0 && column != COL_TIME)
                       c = compareRows(a.get(), b.get(), COL_TIME, reverse);
                     // Strictly less, as std::stable_sort demands: two equal rows must answer
                     // false both ways round.
                     return c < 0;
                   });
}

// Writes one entry into the existing cells instead of making new ones. onChange calls it after a
// recalculation, which can alter more columns than the one edited.
void MainWindow::updateOneTableEntry(ValidationEntry* e, int row)
{
  if (row < 0 || row >= table->getNumRows())
    return;
  if (auto* cell = dynamic_cast<FXTimeTableItem*>(table->getItem(row, COL_TIME)))
  {
    cell->setText(e->timeText);
    cell->setValue(e->time);
  }
  auto setCheck = [this, row](int column, bool value) {
    if (auto* cell = dynamic_cast<FXCheckTableItem*>(table->getItem(row, column)))
      cell->setValue(value);
  };
  // The check cells are set before fillHeader runs below, which reads them back into the entry; in
  // the other order the new flags would be lost.
  setCheck(COL_RACKET_POINTS, e->racketTrackPoint);
  setCheck(COL_EMITTER_POINTS, e->emitterTrackPoint);
  setCheck(COL_VALID_EMITTER, e->validRadar);
  setCheck(COL_VALID_BEARING, e->validBearing);
  setCheck(COL_VALID, e->validOverall);
  // FALSE again suppresses SEL_REPLACED; otherwise these writes would lead back into onChange,
  // which calls this method.
  table->setItemText(row, COL_ASSESSED_EMITTER, e->assessedEmitter, FALSE);
  table->setItemText(row, COL_ASSESSED_BEARING, bearingText(e->assessedBearing), FALSE);
  table->setItemText(row, COL_EMITTER, e->emitterName, FALSE);
  table->setItemText(row, COL_CALL_SIGN, e->opforCallSign, FALSE);
  table->setItemText(row, COL_CALCULATED_BEARING, bearingText(e->calculatedBearing), FALSE);
  table->setItemText(row, COL_COMMENTS, e->comment, FALSE);
  // The cells changed through their items do not tell the table, so it is asked to lay out and
  // repaint here.
  table->recalc();
  table->update();
  fillHeader();
  // Differs from the clock's usual times, so the next updateBearing() draws the lines again even
  // though the clock has not moved.
  lastBearingTime = -1.0;
}

long MainWindow::onCmdListHeader(FXObject*, FXSelector, void* data)
{
  if (validating())
    return 1;  // the rows are being made
  getApp()->beginWaitCursor();
  // The header passes the column's index in the pointer itself; data is not an address here.
  const int index = static_cast<int>(reinterpret_cast<FXival>(data));
  if (index >= 0 && index < table->getNumColumns())
  {
    // A second click on the same title flips the direction, and a click on another title starts
    // ascending: Time, Time, Unit gives ascending, descending, ascending.
    sortReverse = index == sortColumn ? !sortReverse : false;
    sortColumn = index;
  }
  else
  {
    // An index outside the table falls back to the first column, ascending.
    sortReverse = false;
    sortColumn = 0;
  }
  sortTableByColumn();
  getApp()->endWaitCursor();
  return 1;
}

long MainWindow::onUpdListHeader(FXObject*, FXSelector, void*)
{
  FXHeader* header = table->getColumnHeader();
  // FOX sends SEL_UPDATE repeatedly, so changing sortColumn or sortReverse is enough to move the
  // arrow; MAYBE shows none.
  for (int i = 0; i < header->getNumItems(); ++i)
    header->setArrowDir(i, i == sortColumn ? (sortReverse ? TRUE : FALSE) : MAYBE);
  return 1;
}

long MainWindow::onClick(FXObject*, FXSelector, void* data)
{
  if (validating())
    return 1;
  const auto* position = static_cast<const FXTablePos*>(data);
  // A click acts in the Unit column alone; positions outside the rows, such as the empty area
  // below them, are ignored.
  if (position == nullptr || position->col != COL_UNIT || position->row < 0 || position->row >= table->getNumRows())
    return 1;
  // Moves the host's clock to the time of the row's report.
  if (auto* cell = dynamic_cast<FXTimeTableItem*>(table->getItem(position->row, COL_TIME)))
    PIData::clockSetTime(cell->getValue(), 0.0);
  return 1;
}

// Runs after the table has replaced a cell's content. Which cell it was comes from editRow and
// editColumn, noted by onDblClick when the edit began, not from the message.
long MainWindow::onChange(FXObject*, FXSelector, void*)
{
  if (validating())
    return 1;
  // The row has to exist among the entries as well as in the table, since both are indexed with it
  // below.
  if (!engine || editRow < 0 || editRow >= static_cast<int>(engine->validation.entries.size()) ||
      editRow >= table->getNumRows())
    return 1;
  ValidationEntry& e = *engine->validation.entries[static_cast<std::size_t>(editRow)];
  auto checked = [this](int column) {
    const auto* cell = dynamic_cast<const FXCheckTableItem*>(table->getItem(editRow, column));
    return cell != nullptr && cell->getValue();
  };
  switch (editColumn)
  {
  case COL_RACKET_POINTS:
    e.racketTrackPoint = checked(COL_RACKET_POINTS);
    // The new value is also marked in given, as it was entered by hand.
    e.given.racketTrackPoint = true;
    entriesEdited = true;
    break;
  case COL_EMITTER:
  case COL_CALL_SIGN:
    (editColumn == COL_EMITTER ? e.emitterName : e.opforCallSign) = table->getItemText(editRow, editColumn);
    // The row no longer counts as matched automatically. Name and mark are stored before the
    // recalculation, which works on the entry and not on the cell.
    e.automatic = false;
    entriesEdited = true;
    // The limit is set in minutes and handed over in seconds: 5 becomes 300.
    engine->ReCalculateOneEntry(&e, 60.0 * maxTimeDifference, maxBearingDifference);
    updateOneTableEntry(&e, editRow);
    break;
  case COL_EMITTER_POINTS:
    e.emitterTrackPoint = checked(COL_EMITTER_POINTS);
    e.given.emitterTrackPoint = true;
    entriesEdited = true;
    break;
  // One branch for three flags: the conditionals choose the flag and its mark by the same column,
  // so a further flag would have to be added to both.
  case COL_VALID_EMITTER:
  case COL_VALID_BEARING:
  case COL_VALID:
    (editColumn == COL_VALID_EMITTER ? e.validRadar : editColumn == COL_VALID_BEARING ? e.validBearing
                                                                                      : e.validOverall) =
        checked(editColumn);
    (editColumn == COL_VALID_EMITTER   ? e.given.validRadar
     : editColumn == COL_VALID_BEARING ? e.given.validBearing
                                       : e.given.validOverall) = true;
    entriesEdited = true;
    // Refreshes the valid counts and their shares, which depend on these three flags.
    fillHeader();
    break;
  case COL_COMMENTS:
    e.comment = table->getItemText(editRow, COL_COMMENTS);
    e.given.comment = true;
    entriesEdited = true;
    table->recalc();
    break;
  default:
    break;
  }
  return 1;
}

// The return value decides what follows: 0 lets the table open its editor, 1 ends the double-click
// here. The cell is noted for onChange just before the 0.
long MainWindow::onDblClick(FXObject*, FXSelector, void* data)
{
  if (validating())
    return 1;
  const auto* position = static_cast<const FXTablePos*>(data);
  if (position == nullptr || position->row < 0 || position->row >= table->getNumRows())
    return 1;
  switch (position->col)
  {
  case COL_RACKET_POINTS:
  case COL_EMITTER:
  case COL_CALL_SIGN:
  case COL_EMITTER_POINTS:
  case COL_VALID_EMITTER:
  case COL_VALID_BEARING:
  case COL_VALID:
  case COL_COMMENTS:
    editRow = position->row;
    editColumn = position->col;
    return 0;  // the table goes on to edit the cell
  case COL_UNIT:
  {
    // Changing the view needs track points of the racket's platform; if the cell says No, a
    // message is added and the former view stays.
    const auto* points = dynamic_cast<const FXCheckTableItem*>(table->getItem(position->row, COL_RACKET_POINTS));
    if (points == nullptr || !points->getValue())
    {
      messageList->appendItem("Error: View not changed since racket platform lacks track points.");
      return 1;
    }
    // The view is about to change, so the next updateBearing() has to draw even at an unchanged
    // time.
    lastBearingTime = -1.0;
    viewUnit = text(table->getItemText(position->row, COL_UNIT));
    const auto* time = dynamic_cast<const FXTimeTableItem*>(table->getItem(position->row, COL_TIME));
    viewTime = time != nullptr ? time->getValue() : 0.0;
    viewBearing = FXDoubleVal(table->getItemText(position->row, COL_ASSESSED_BEARING));
    viewEmitter = text(table->getItemText(position->row, COL_EMITTER));
    viewCallSign = text(table->getItemText(position->row, COL_CALL_SIGN));
    std::vector<std::string> messages;
    // The view values were taken from the cells, so they are set even without an engine; the view
    // itself is changed by the engine, which returns its remarks as messages.
    if (engine)
      engine->SetView(viewUnit, viewTime, viewCallSign, &messages);
    appendMessages_(messages);
    return 1;
  }
  default:
    return 1;
  }
}

// Collects the items, makes the rows, fills them and then lets the dialog take them over. It has
// to run after the engine's reports change, since the dialog's rows are filled from them at this
// point.
void MainWindow::UpdateBookmarkDialog()
{
  if (bookmarkDialog == nullptr)
    return;
  beginBookmarks_();
  for (std::size_t i = 0; i < bookmarkItems_.size(); ++i)
    addBookmark_(i);
  // The items hold pointers to strings inside the engine's rackets and emitters, so they are
  // dropped as soon as the rows are filled and cannot outlive those.
  bookmarkItems_.clear();
  bookmarkDialog->setAllEntries();
}

void MainWindow::beginBookmarks_()
{
  clearBookmarks_();
  makeBookmarkRows_();
}

// Empties the dialog and gathers one item per racket report, then one per emitter period. Without
// an engine the list stays empty and the dialog gets no rows.
void MainWindow::clearBookmarks_()
{
  bookmarkDialog->clearAllEntries();
  bookmarkItems_.clear();
  if (engine)
  {
    for (const auto& racket : engine->rackets)
      for (const auto& entry : racket->entries)
        bookmarkItems_.push_back({"Racket", &racket->unit, &entry->assessedEmitter, entry->time});
    // An emitter's period is listed under the time it was switched on.
    for (const auto& emitter : engine->emitters)
      for (const auto& period : emitter->entries)
        bookmarkItems_.push_back({"Emitter", &emitter->unit, &period->name, period->onTime});
  }
}

void MainWindow::makeBookmarkRows_()
{
  // The rows made at once, then filled.
  bookmarkRow_ = bookmarkDialog->addRows(static_cast<int>(bookmarkItems_.size()));
}

void MainWindow::addBookmark_(std::size_t i)
{
  const BookmarkItem& item = bookmarkItems_[i];
  // Items are numbered from 0 and placed after the first row made for them: with bookmarkRow_ at
  // 40, item 3 goes to row 43.
  const int row = bookmarkRow_ + static_cast<int>(i);
  // atoi gives 0 for a text without leading digits, so the time is still formatted when no year is
  // known.
  const int year = std::atoi(yearOfData.c_str());
  bookmarkDialog->insertItemText(row, 0, item.type, ColumnEffects::LEFT);
  bookmarkDialog->insertItemText(row, 1, *item.unit, ColumnEffects::LEFT);
  bookmarkDialog->insertItemText(row, 2, *item.name, ColumnEffects::LEFT);
  bookmarkDialog->insertTimeText(
      row, 3, UTILS::getTimeString(year, item.time, korvCore::FMT_ORDINAL, 5, true, false, UTILS::NUMERIC_DECIMAL),
      item.time, ColumnEffects::CENTER);
}

// ---- starting afresh and the host's scenario ----------------------------------------

long MainWindow::onCmdNew(FXObject*, FXSelector, void*)
{
  if (validating())
    return 1;
  if (!engine)
    return 1;
  // Closing the box any other way than by Yes keeps the data.
  if (FXMessageBox::question(this, MBOX_YES_NO, "Confirmation", "Discard all data?") != MBOX_CLICKED_YES)
    return 1;
  // The beams are removed through the engine that drew them, so this must happen before
  // startAfresh_ replaces it.
  engine->ClearEmitterBeams();
  startAfresh_();
  fillTable();
  messageList->clearItems();
  UpdateBookmarkDialog();
  return 1;
}

// Swaps in an empty engine that keeps the old one's session file. The caller must afterwards
// refill the table and the bookmarks, which still show the old data.
void MainWindow::startAfresh_()
{
  // The new engine is built while the old one still exists, because KeepSessionFileOf reads from
  // it; the assignment below then destroys the old one.
  auto fresh = std::make_unique<Engine>();
  if (engine)
    fresh->KeepSessionFileOf(*engine);
  engine = std::move(fresh);
}

void MainWindow::clearEverything()
{
  // While a session is being loaded the window's data is left alone, so the rows being loaded are
  // not cleared or asked about.
  if (loadingSession)
    return;
  // Ends the slices before the engine they work on is replaced.
  stopRun_();  // the rows validated so far are asked about
  validationCut = false;
  if (engine)
  {
    // Rows held for a report that was not read are the person's too.
    if (engine->validation.HasRowsToSave() &&
        FXMessageBox::question(this, MBOX_YES_NO, "Save Data", "Save Racket Report before discarding?") ==
            MBOX_CLICKED_YES)
      onCmdSave(this, 0, nullptr);
    // Comes after the question, since saving needs the rows, and before the replacement, since the
    // beams belong to the old engine.
    engine->ClearEmitterBeams();
    startAfresh_();
    fillTable();
  }
  messageList->clearItems();
  UpdateBookmarkDialog();
}

// Fetches the year, which create() may have found no scenario for, and sends the classification
// again for the new scenario.
void MainWindow::newScenario()
{
  if (loadingSession || !engine)
    return;
  yearOfData = engine->getYearOfData();
  sendClassification_();
}

void MainWindow::entityRemoved(unsigned long id)
{
  if (!engine)
    return;
  // The engine drops the entity and returns the units it affected; an empty list means the reports
  // did not concern it, and nothing is drawn again.
  const std::vector<std::string> units = engine->EntityRemoved(id);
  if (units.empty())
    return;
  for (const std::string& unit : units)
    messageList->appendItem(("Platform " + korvCore::quotedForMessage(unit) +
                             " was removed from the scenario: its reports are no longer validated or drawn.")
                                .c_str());
  // The next drawing pass draws the bearing lines without it.
  lastBearingTime = std::numeric_limits<double>::quiet_NaN();
}

// ---- help, about, bookmarks, preferences, messages ----------------------------------

long MainWindow::onCmdHelp(FXObject*, FXSelector, void*)
{
  const char* dir = std::getenv("KORVID_DIR");
  // Without the variable the manual's place is unknown, and the command ends without a message.
  if (dir == nullptr)
    return 1;
  const std::string url = std::string("file://") + dir + "/doc/KORVID/Racket_Validation_Plugin_User_Manual.pdf";
  const std::string error = UTILS::LaunchHtmlFile(url);
  if (!error.empty())
    messageList->appendItem(("Error Loading Help Documentation " + url + ": " + error).c_str());
  return 1;
}

long MainWindow::onCmdAboutBox(FXObject*, FXSelector, void*)
{
  // Made on first use and then shown again; the destructor deletes it.
  if (aboutDialog == nullptr)
    aboutDialog = new AboutDialog(this);
  aboutDialog->show();
  return 1;
}

long MainWindow::onCmdBookmark(FXObject*, FXSelector, void*)
{
  if (engine && bookmarkDialog != nullptr)
    bookmarkDialog->show();
  return 1;
}

long MainWindow::onCmdPreference(FXObject*, FXSelector, void*)
{
  // The dialog gets pointers to this window's own members, so what it changes is already in place
  // when execute() returns.
  preferenceDialog = new PreferenceDialog(this, &beamLength, &classification, &classificationColor);
  // Runs modally and comes back when the dialog is closed, which is why it can be deleted on the
  // next line.
  preferenceDialog->execute(PLACEMENT_CURSOR);
  delete preferenceDialog;
  preferenceDialog = nullptr;
  // What follows happens however the dialog was closed; with unchanged settings it sends and draws
  // the same again.
  sendClassification_();
  if (engine)
  {
    // The emitter beams are drawn anew here with the chosen length; the bearing lines follow
    // through lastBearingTime at the next updateBearing().
    engine->DrawAllEmitterBeams(beamLength);
    const double t = PIData::clockGetTime();
    // Steps the clock back by a thousandth and then returns it, so it is set to a different time
    // in between and still ends where it was.
    PIData::clockSetTime(t - 0.001, 0.0);
    PIData::clockSetTime(t, 0.0);
    lastBearingTime = -1.0;
    PICommon::forceOpenGLRedraw();
  }
  return 1;
}

long MainWindow::onMessageRightMouseClick(FXObject*, FXSelector, void* data)
{
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr || messagePopup == nullptr)
    return 1;
  // The popup is placed in screen coordinates, hence root_x and root_y; runPopup then handles
  // events until the menu is closed.
  messagePopup->popup(nullptr, event->root_x, event->root_y);
  getApp()->runPopup(messagePopup);
  return 1;
}

long MainWindow::onClearMessages(FXObject*, FXSelector, void*)
{
  messageList->clearItems();
  return 1;
}

// Draws the bearing lines when the clock has moved since the last pass. At time 120, a last time
// of 120 draws nothing, while -1 or NaN, set elsewhere to force a drawing, lets it through.
void MainWindow::updateBearing()
{
  if (!engine)
    return;
  const double now = PIData::clockGetTime();
  if (now != lastBearingTime || std::isnan(now) || std::isnan(lastBearingTime))
    engine->DrawAllBearings(now, 60.0 * maxTimeDifference, beamLength);
  // Replaces the forcing value, so one forced drawing is enough; if the clock itself gives NaN,
  // each pass draws.
  lastBearingTime = now;
}
