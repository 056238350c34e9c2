/*
 * Runs the window of a range tool: a row of fields for a reference platform and a range, above two
 * checkable lists of platforms with course, speed, altitude, bearings and distance to that
 * reference. Values come from the tool's settings and cache; refreshLists turns them into
 * tab-separated row texts on a repeating timer and after changes, and the sort functions read
 * those texts back. Rows carry heap data that the dialog owns and must free itself. Removed
 * platforms are taken out between refreshes, gathered by a zero-delay timer. User edits go into
 * the settings, then the fence is recomputed, then the lists are refreshed.
 */
#include "plugins/proximap/SmartRangeDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include <fox-1.6/fx.h>

#include "core/Constants.h"
#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/FUListBox.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPreferences.h"
#include "plugins/proximap/SRTCache.h"
#include "plugins/proximap/SRTFormat.h"
#include "plugins/proximap/SRTIdList.h"
#include "plugins/proximap/SRTSettings.h"
#include "plugins/proximap/SmartRangeTool.h"
#include "utils/UnitConvenienceFunctions.h"

using namespace FX;

// clang-format off
FXDEFMAP(SmartRangeDialog) SmartRangeDialogMap[] = {
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_REFERENCE_BUTTON, SmartRangeDialog::onCmdOptionsRefTrack),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_OPTIONS, SmartRangeDialog::onCmdOptions),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_OPTIONS_PREPOP, SmartRangeDialog::onCmdOptionsPrepop),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_OPTIONS_AUTO, SmartRangeDialog::onCmdOptionsAuto),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_RANGE, SmartRangeDialog::onUpdRange),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_RANGE, SmartRangeDialog::onCmdRange),
  FXMAPFUNC(SEL_CHANGED, SmartRangeDialog::ID_RANGE, SmartRangeDialog::onChgRange),
  FXMAPFUNC(SEL_TIMEOUT, SmartRangeDialog::ID_RANGE_TIMER, SmartRangeDialog::onTimeoutRangeChanged),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_REF_TRACK, SmartRangeDialog::onUpdRefTrack),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_REF_TRACK, SmartRangeDialog::onCmdRefTrack),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_REF_COURSE, SmartRangeDialog::onUpdRefCourse),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_REF_SPEED, SmartRangeDialog::onUpdRefSpeed),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_REF_ALTITUDE, SmartRangeDialog::onUpdRefAltitude),
  FXMAPFUNC(SEL_SELECTED, SmartRangeDialog::ID_AUTO_LIST, SmartRangeDialog::onSelAutoListCheck),
  FXMAPFUNC(SEL_DESELECTED, SmartRangeDialog::ID_AUTO_LIST, SmartRangeDialog::onSelAutoListCheck),
  FXMAPFUNC(SEL_SELECTED, SmartRangeDialog::ID_PREPOP_LIST, SmartRangeDialog::onSelPrepopListCheck),
  FXMAPFUNC(SEL_DESELECTED, SmartRangeDialog::ID_PREPOP_LIST, SmartRangeDialog::onSelPrepopListCheck),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_PREPOP_HEADER, SmartRangeDialog::onUpdPrepopHeader),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_PREPOP_HEADER, SmartRangeDialog::onCmdPrepopHeader),
  FXMAPFUNC(SEL_CHANGED, SmartRangeDialog::ID_PREPOP_HEADER, SmartRangeDialog::onChgPrepopHeader),
  FXMAPFUNC(SEL_UPDATE, SmartRangeDialog::ID_AUTO_HEADER, SmartRangeDialog::onUpdAutoHeader),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_AUTO_HEADER, SmartRangeDialog::onCmdAutoHeader),
  FXMAPFUNC(SEL_CHANGED, SmartRangeDialog::ID_AUTO_HEADER, SmartRangeDialog::onChgAutoHeader),
  FXMAPFUNC(SEL_COMMAND, SmartRangeDialog::ID_LIST_SPLITTER, SmartRangeDialog::onCmdListSplitter),
  FXMAPFUNC(SEL_TIMEOUT, SmartRangeDialog::ID_LIST_TIMER, SmartRangeDialog::onTimeoutList),
  FXMAPFUNC(SEL_TIMEOUT, SmartRangeDialog::ID_ROWS_GONE, SmartRangeDialog::onTimeoutRowsGone),
  FXMAPTYPE(SEL_RIGHTBUTTONRELEASE, SmartRangeDialog::onRightClick),
  FXMAPFUNC(SEL_KEYPRESS, 0, SmartRangeDialog::onKeyPress),
};
// clang-format on

FXIMPLEMENT(SmartRangeDialog, FUDialogBox, SmartRangeDialogMap, ARRAYNUMBER(SmartRangeDialogMap))

int SmartRangeDialog::prepopSortColumn_ = 6;
// Column 6 is the range, so both lists start out sorted by it, ascending. The sort state is static
// because FOX calls a sort function with two items and nothing else; it is thus shared by all
// dialogs of this class and outlives each of them.
int SmartRangeDialog::autoSortColumn_ = 6;
bool SmartRangeDialog::prepopSortDescending_ = false;
bool SmartRangeDialog::autoSortDescending_ = false;

namespace
{
constexpr double DEGREES_PER_RADIAN = 180.0 / M_PI;
// Speeds are held in metres per second: 100 m/s is 194.38 knots.
constexpr double KNOTS_PER_METRE_PER_SECOND = 1.9438445;
const char* const TITLE = "Smart Range Tool";
// The order must match the tab sections that getListText writes, since both the display and
// compareRows pick a cell by its index. The first title is null because each list brings its own.
const char* const COLUMN_TITLES[SRTSettings::LIST_COLUMNS] = {nullptr, "Crs", "Spd", "Alt", "UD/DD", "To/From",
                                                              "Rng"};
// Index of "UD/DD" in COLUMN_TITLES; compareRows sorts this column from the cache, so the two must
// move together.
constexpr int CLOSING_COLUMN = 4;
// Host events after which rows may name platforms that are gone.
constexpr int EVENT_SCENARIO_DELETING = 3;
// This event's data is read as a pointer to the removed entity's 64-bit id.
constexpr int EVENT_ENTITY_REMOVED = 4;
const std::string& DEGREE = korvCore::STR_DEGREE_SYMBOL_UNICODE;

// Gives every widget from `w` down that has no target yet this target and message.
void setTgtSelForChildren(FXWindow* w, FXObject* target, FXuint message)
{
  if (w == nullptr)
    return;
  // A widget wired when it was made keeps its own target, but its children are still visited. FOX
  // sends a right-click to a widget's target with the widget's message id, and that id is how
  // onRightClick tells where the click fell.
  if (w->getTarget() == nullptr)
  {
    w->setTarget(target);
    w->setSelector(message);
  }
  for (FXWindow* child = w->getFirst(); child != nullptr; child = child->getNext())
    setTgtSelForChildren(child, target, message);
}

// Room kept free at the screen's right and bottom edges (pixels): a window manager adds
// its title bar and borders around the size asked for.
constexpr FXint DECORATION_MARGIN = 40;
// Room beside a cell's text (pixels): the cell's own margins, and in the first
// column also the check box drawn before the name.
constexpr FXint CELL_ROOM = 12;
// 12 + 17 = 29 pixels.
constexpr FXint FIRST_CELL_ROOM = CELL_ROOM + 17;
// Space between the dialog and its preferences beside it (pixels).
constexpr FXint BESIDE_GAP = 8;

// A position along one screen axis at which a window of `size` lies wholly on a screen
// of `screen`, as near `wanted` as it can be.
FXint onScreen(FXint wanted, FXint size, FXint screen)
{
  // A 700 pixel window wanted at 1200 on a 1920 screen goes to 1920 - 700 - 40 = 1180. One of 1900
  // would get -20, which the outer max turns into 0: a window too large for the screen keeps its
  // left or top edge in view.
  return std::max(0, std::min(wanted, screen - size - DECORATION_MARGIN));
}

// The screen's size; 0 without a display.
void screenSize(FXApp* app, FXint& width, FXint& height)
{
  FXRootWindow* root = app->getRootWindow();
  // Both sizes become 0 together, so callers need to test the width alone.
  const bool known = root != nullptr && root->id() != 0;
  width = known ? root->getWidth() : 0;
  height = known ? root->getHeight() : 0;
}

// The decimals of ranges and altitudes.
int decimals(const SRTSettings& settings) { return std::max(0, settings.precision); }

// Changes the unit, not the height reference: the suffix follows the setting, and the metres
// passed in must already be counted from the level it names.
std::string altitudeText(const SRTSettings& settings, double metres)
{
  const double value = UTILS::unitsConvertValue(UTILS::UNITS_METERS,
                                                static_cast<UTILS::UnitType_t>(settings.altitudeUnits), metres);
  return srtFormat("%.*f %s", decimals(settings), value, settings.useMslAlt ? "MSL" : "HAE");
}

// A bearing cell: whole degrees and the north it counts from, or "---" when an
// angle is unknown (a magnetic one while the magnetic variance is).
std::string bearingText(std::initializer_list<double> radians, const char* north)
{
  std::string text;
  for (const double angle : radians)
  {
    // Tested before rounding, as NaN and infinity have no whole number. One unknown angle blanks
    // the whole cell; otherwise 0.785398 and 3.926991 with "T" give "45° / 225° T".
    if (!std::isfinite(angle))
      return "---";
    text += srtFormat("%s%lld%s", text.empty() ? "" : " / ", srtRoundHalfAway(angle * DEGREES_PER_RADIAN),
                      DEGREE.c_str());
  }
  return text + " " + north;
}

// The column's section of a row.
FXString column(const FXIconItem* item, int index) { return item->getText().section('\t', index); }

// Follows FOX's rule for sort functions: negative puts `a` first, positive puts `b` first. Names
// are compared as text, the closing column by cached state and distance, the other columns by the
// number their text begins with.
FXint compareRows(const FXIconItem* a, const FXIconItem* b, int sortColumn, bool descending)
{
  const FXString textA = column(a, sortColumn);
  const FXString textB = column(b, sortColumn);
  const int direction = descending ? -1 : 1;
  if (sortColumn == 0)
  {
    // A byte comparison, so capitals come before small letters: "Zulu" sorts ahead of "alpha".
    const int order = std::strcmp(textA.text(), textB.text());
    return order == 0 ? 0 : direction * (order < 0 ? -1 : 1);
  }
  if (sortColumn == CLOSING_COLUMN)
  {
    // The state and distance come from the cache through the row's data, so that data must still
    // be alive whenever a list is sorted.
    const auto* dataA = static_cast<const SmartRangeDialog::TrackItemData*>(a->getData());
    const auto* dataB = static_cast<const SmartRangeDialog::TrackItemData*>(b->getData());
    const SRTCache::CacheEntry* ea = dataA != nullptr ? dataA->tool->getPlatform(dataA->id) : nullptr;
    const SRTCache::CacheEntry* eb = dataB != nullptr ? dataB->tool->getPlatform(dataB->id) : nullptr;
    if (ea == nullptr || eb == nullptr)
      return 0;
    if (ea->closingState == eb->closingState)
    {
      // Nearer first, whatever the direction.
      if (ea->groundDistance == eb->groundDistance)
        return 0;
      return ea->groundDistance < eb->groundDistance ? -1 : 1;
    }
    // Rows reading "---" come last, whatever the direction.
    if (ea->closingState == 0)
      return 1;
    if (eb->closingState == 0)
      return -1;
    // Both rows have a state here. Ascending order puts "DD" before "UD"; descending swaps these
    // two groups but not the distance order inside them.
    const int order = std::strcmp(textA.text(), textB.text());
    return order == 0 ? 0 : direction * (order < 0 ? -1 : 1);
  }
  // The leading number ("---" reads 0).
  const double numberA = FXDoubleVal(textA);
  const double numberB = FXDoubleVal(textB);
  // The number ends at the first character that cannot belong to it: "45° T" compares as 45, and
  // "45° / 225° T" goes by its first angle.
  if (numberA == numberB)
    return 0;
  return direction * (numberA < numberB ? -1 : 1);
}
}

// Restyles the dialog when the settings report a new window style. A change of reference needs no
// answer here, because onUpdRefTrack reads the reference anew at each GUI update. It holds a plain
// pointer to the dialog, so the destructor must take it off the settings before the dialog is
// gone.
class SmartRangeDialog::UpdateFoxStyle : public SRTSettings::Listener
{
public:
  explicit UpdateFoxStyle(SmartRangeDialog* dialog) : dialog_(dialog) {}
  void referenceChanged() override {}
  void foxWindowStyleChanged() override { dialog_->updateDialogFromPrefs(); }

private:
  SmartRangeDialog* dialog_;
};

// tool_ has to be set in the initializer list, since constructUserInterface_ asks it for settings,
// icons and the filter manager straight away. The two constructors differ in the parent they pass
// on and in owned_.
SmartRangeDialog::SmartRangeDialog(FXWindow* owner, SmartRangeTool* tool)
    : FUDialogBox(owner, TITLE, DECOR_ALL, 0, 0, 700, 250), owned_(true), tool_(tool)
{
  constructUserInterface_();
}

SmartRangeDialog::SmartRangeDialog(FXApp* app, SmartRangeTool* tool)
    : FUDialogBox(app, TITLE, DECOR_ALL, 0, 0, 700, 250), owned_(false), tool_(tool)
{
  constructUserInterface_();
}

// The order matters: updateDialogFromPrefs styles the field, the boxes, the labels and both lists,
// so they must exist first, and refreshLists fills lists that already have their headers and
// fonts. Targets are given out last, when the whole widget tree is there to walk.
void SmartRangeDialog::constructUserInterface_()
{
  SRTSettings& settings = *tool_->settings();
  // Must be null before the first updateDialogFromPrefs, which deletes the font it replaces.
  dialogFont_ = nullptr;
  refCourse_ = refSpeed_ = refAltitude_ = 0.0;
  setIcon(tool_->largeIcon());
  setMiniIcon(tool_->smallIcon());

  prefsDialog_ = new SRTPrefsDialog(this, tool_, &settings, tool_->categoryFilterManager());
  prefsDialog_->setIcon(tool_->largeIcon());
  prefsDialog_->setMiniIcon(tool_->smallIcon());

  auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // The matrix fills row by row in the order its children are made: five headings, five
  // separators, five values. A widget added to one of these groups needs a partner in the other
  // two, or what follows slides into the wrong column.
  topArea_ = new FXMatrix(frame, 5, MATRIX_BY_COLUMNS | LAYOUT_FILL_X);
  auto* buttonRow = new FXHorizontalFrame(topArea_, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0);
  refTrackButton_ = new FXButton(buttonRow, "Reference Track...", nullptr, this, ID_REFERENCE_BUTTON, BUTTON_NORMAL);
  courseHeader_ = new FXLabel(topArea_, "Crs\tCourse of selected reference track", nullptr,
                              LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  speedHeader_ = new FXLabel(topArea_, "Spd\tSpeed of reference track in kts", nullptr,
                             LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  altitudeHeader_ = new FXLabel(topArea_,
                                "Alt\tAltitude of reference track in user-specified altitude units\nreferenced to "
                                "WGS-84 HAE",
                                nullptr, LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  rangeHeader_ = new FXLabel(topArea_, "Rng\tGround range for geofence in user-specified range units", nullptr,
                             LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  for (int k = 0; k < 5; ++k)
    new FXHorizontalSeparator(topArea_, SEPARATOR_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  refTrackBox_ = new FUListBox(topArea_, this, ID_REF_TRACK,
                               FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  refCourseLabel_ = new FXLabel(topArea_, "0\tDegrees", nullptr, LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  // A label made without a target sends no update messages. With this target FOX asks for its text
  // at each GUI update, which is how onUpdRefCourse and its siblings keep the three values
  // current.
  setTargetSelector_(refCourseLabel_, this, ID_REF_COURSE);
  refSpeedLabel_ = new FXLabel(topArea_, "0\tKnots", nullptr, LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  setTargetSelector_(refSpeedLabel_, this, ID_REF_SPEED);
  refAltitudeLabel_ = new FXLabel(topArea_, "0\tUser-specified Altitude Units", nullptr,
                                  LABEL_NORMAL | LAYOUT_FILL_COLUMN);
  setTargetSelector_(refAltitudeLabel_, this, ID_REF_ALTITUDE);
  rangeField_ = new FXTextField(topArea_, 8, this, ID_RANGE,
                                TEXTFIELD_REAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_COLUMN);
  rangeField_->setTipText("User-specified Range Units");
  rangeField_->setHelpText("User-specified Range Units");

  splitter_ = new FXSplitter(frame, this, ID_LIST_SPLITTER, SPLITTER_VERTICAL | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto makeList = [this](FXComposite* parent, FXuint message, FXuint header, const char* first,
                         const SRTSettings::ColumnWidths& widths, FXIconListSortFunc sort) {
    auto* pane =
        new FXVerticalFrame(parent, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* list = new FUCheckIconList(pane, this, message,
                                     ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int c = 0; c < SRTSettings::LIST_COLUMNS; ++c)
      list->appendHeader(c == 0 ? first : COLUMN_TITLES[c], nullptr, widths[c]);
    list->setSortFunc(sort);
    list->setColoredText(FALSE);
    // The header normally reports to its list. Redirecting it brings clicks and width changes to
    // the dialog, and in return storeColumnWidth_ has to pass width changes on to the list.
    list->getHeader()->setTarget(this);
    list->getHeader()->setSelector(header);
    return list;
  };
  prepopList_ = makeList(splitter_, ID_PREPOP_LIST, ID_PREPOP_HEADER, "Track (Preset)", settings.presetColumnWidths,
                         prepopListSortFunc);
  autoList_ = makeList(splitter_, ID_AUTO_LIST, ID_AUTO_HEADER, "Track (Auto)", settings.autoColumnWidths,
                       autoListSortFunc);
  // Restores the divider position that onCmdListSplitter stored.
  splitter_->setSplit(0, settings.listSplit);

  updateDialogFromPrefs();
  styleListener_ = std::make_shared<UpdateFoxStyle>(this);
  settings.addListener(styleListener_);
  refreshLists();
  getApp()->addTimeout(this, ID_LIST_TIMER, LIST_REFRESH_MS);

  // The top area goes first: the second call reaches the same widgets but skips those that now
  // have a target, so they keep ID_TOP_AREA and the rest get ID_GENERAL.
  setTgtSelForChildren(topArea_, this, ID_TOP_AREA);
  setTgtSelForChildren(this, this, ID_GENERAL);
}

SmartRangeDialog::~SmartRangeDialog()
{
  // FOX does not free the data pointers of list items. The ids of the reference box and the
  // TrackItemData of both lists were allocated by this dialog and are deleted here, before the
  // items that point to them are cleared.
  for (FXint i = 0; i < refTrackBox_->getNumItems(); ++i)
    delete static_cast<std::uint64_t*>(refTrackBox_->getItemData(i));
  for (FUCheckIconList* list : {prepopList_, autoList_})
  {
    for (FXint i = 0; i < list->getNumItems(); ++i)
      delete static_cast<TrackItemData*>(list->getItemData(i));
    // Cleared without notification, so that no handler is called for a row whose data was just
    // deleted.
    list->clearItems(false);
  }
  refTrackBox_->clearItems();
  tool_->settings()->removeListener(styleListener_);
  delete prefsDialog_;
  // A pending timeout holds this dialog as its target, and FOX would otherwise call an object that
  // no longer exists.
  getApp()->removeTimeout(this, ID_RANGE_TIMER);
  getApp()->removeTimeout(this, ID_LIST_TIMER);
  getApp()->removeTimeout(this, ID_ROWS_GONE);
  styleListener_.reset();
  delete dialogFont_;
}

void SmartRangeDialog::create()
{
  // First opened by the main window's lower-right corner, wholly on the screen.
  FXWindow* main = PICommon::getMainWindow();
  // Done just when the registry holds no saved x position under this dialog's key, and before the
  // base class creates the window, so that it appears in its place at once.
  if (main != nullptr && !getApp()->reg().existingEntry("WindowDimensions", (getRegistryKey() + "_x").text()))
  {
    FXint x = main->getX() + main->getWidth();
    FXint y = main->getY() + main->getHeight();
    FXint screenWidth = 0;
    FXint screenHeight = 0;
    screenSize(getApp(), screenWidth, screenHeight);
    if (screenWidth > 0)
    {
      // With the main window at 100, 50 and 1000 by 700 in size, the wanted corner is 1100, 750.
      // On a 1920 by 1080 screen a 700 by 250 dialog may go as far as 1180, 790, so it stays at
      // the corner.
      x = onScreen(x, getWidth(), screenWidth);
      y = onScreen(y, getHeight(), screenHeight);
    }
    move(x, y);
  }
  FUDialogBox::create();
  prefsDialog_->create();
}

// The preferences beside the dialog, not over it: on its left when there is room,
// else on its right, else where they cover least of it; top edges level, wholly on
// the screen.
void SmartRangeDialog::placePrefsBeside_()
{
  FXint screenWidth = 0;
  FXint screenHeight = 0;
  screenSize(getApp(), screenWidth, screenHeight);
  // Without a known screen size there is nothing to fit into, so FOX's own placement is used.
  if (screenWidth == 0)
  {
    prefsDialog_->show(PLACEMENT_OWNER);
    return;
  }
  const FXint width = prefsDialog_->getWidth();
  // May be negative, which means there is no room on the left.
  const FXint left = getX() - BESIDE_GAP - width;
  const FXint right = getX() + getWidth() + BESIDE_GAP;
  FXint x = left;
  // Take a dialog at 300, 700 wide, and preferences 400 wide: left is -108, right is 1008. A 1920
  // screen has room, as 1008 + 400 + 40 = 1448. A 1280 screen has not; the dialog's 300 free
  // pixels on the left exceed the 272 on the right, so x is 0 and 100 pixels are covered, where
  // the right side would cover 160.
  if (left < 0)
    x = right + width + DECORATION_MARGIN <= screenWidth ? right : (getX() > screenWidth - right ? 0 : right);
  prefsDialog_->move(onScreen(x, width, screenWidth), onScreen(getY(), prefsDialog_->getHeight(), screenHeight));
  prefsDialog_->show();
}

void SmartRangeDialog::show()
{
  FUDialogBox::show();
  // With no reference track listed there is nothing to measure ranges from, so the page for
  // choosing one opens together with the dialog.
  if (tool_->settings()->referenceList.empty())
    showOptions_(SRTPrefsDialog::REFERENCE_TRACK_SETTINGS, PLACEMENT_OWNER);
}

void SmartRangeDialog::show(FXuint placement)
{
  FUDialogBox::show(placement);
  if (tool_->settings()->referenceList.empty())
    showOptions_(SRTPrefsDialog::REFERENCE_TRACK_SETTINGS, PLACEMENT_OWNER);
}

void SmartRangeDialog::hide()
{
  FXTopWindow::hide();
  prefsDialog_->hide();
}

void SmartRangeDialog::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  // The preferences get each event, including those the dialog itself passes over.
  prefsDialog_->listenToPIAppEvents(event, data);
  // A platform that went (or the whole scenario): its rows go at once. The removal of
  // an entity the dialog does not show (a beam, told before the platform it hung on)
  // changes nothing, and a refresh then would ask about that platform, gone already.
  const int number = static_cast<int>(event);
  if (number == EVENT_SCENARIO_DELETING)
    refreshLists();
  else if (number == EVENT_ENTITY_REMOVED && data != nullptr)
  {
    // The reference going changes every row; another platform going takes its row
    // alone (a burst of them is not a refresh for each).
    const std::uint64_t id = *static_cast<const std::uint64_t*>(data);
    // Compared with the reference the rows were last computed from, as refreshLists noted it, not
    // with the present setting. It is 0 when that refresh found no reference in the cache.
    if (id == shownReference_)
      refreshLists();
    else
      removeRowsOf_(id);
  }
}

// Maps each id to its row's data rather than to a row number, because sorting and removal shift
// the numbers. Must run again after updateList_, which deletes the data of rows that left and
// would leave stale pointers here.
void SmartRangeDialog::noteRowIds_()
{
  rowIds_.clear();
  for (const FUCheckIconList* list : {prepopList_, autoList_})
  {
    for (FXint i = 0; i < list->getNumItems(); ++i)
    {
      auto* data = static_cast<TrackItemData*>(list->getItemData(i));
      rowIds_.emplace(data->id, data);
    }
  }
}

// Takes out the row of one platform without a refresh. In a short list the row goes immediately;
// in a long one it is only marked, and closeUpGoneRows_ removes all marked rows in one pass. An id
// without a row changes nothing.
void SmartRangeDialog::removeRowsOf_(std::uint64_t id)
{
  const auto found = rowIds_.find(id);
  if (found == rowIds_.end())
    return;
  TrackItemData* const gone = found->second;
  // Erased first, since the data is freed either below or later in closeUpRows_, and a second
  // event for the same id must not find it.
  rowIds_.erase(found);
  for (FUCheckIconList* list : {prepopList_, autoList_})
  {
    if (list->getNumItems() > ROWS_REMOVED_AT_ONCE)
      continue;  // a long list is not walked
    for (FXint i = 0; i < list->getNumItems(); ++i)
    {
      if (list->getItemData(i) == gone)
      {
        // The row goes before its data is deleted, so the list never holds a pointer to freed
        // memory.
        list->removeItem(i, FALSE);
        delete gone;
        // The columns fitted once for the burst (each fitting measures every cell).
        (list == prepopList_ ? presetFitDue_ : autoFitDue_) = true;
        // A zero delay lets FOX run the handler once it is back in its event loop. Removals that
        // arrive before that find the timeout pending and share its one pass.
        if (!getApp()->hasTimeout(this, ID_ROWS_GONE))
          getApp()->addTimeout(this, ID_ROWS_GONE, 0);
        return;
      }
    }
  }
  // In a long list: marked, and closed up with the rest of the burst's.
  gone->seen = false;
  // The row's data stays alive until then. A full refresh that comes first sets all marks anew and
  // closes up the list itself.
  if (!getApp()->hasTimeout(this, ID_ROWS_GONE))
    getApp()->addTimeout(this, ID_ROWS_GONE, 0);
}

void SmartRangeDialog::closeUpGoneRows_()
{
  const SRTSettings& s = *tool_->settings();
  // closeUpRows_ must stand on the left of the ||: it does the removal, and with the flag first a
  // list already due for fitting would keep its marked rows.
  if (closeUpRows_(prepopList_) || presetFitDue_)
    fitColumns_(prepopList_, s.presetColumnWidths.data(), presetColumnsByHand_);
  if (closeUpRows_(autoList_) || autoFitDue_)
    fitColumns_(autoList_, s.autoColumnWidths.data(), autoColumnsByHand_);
  presetFitDue_ = autoFitDue_ = false;
}

long SmartRangeDialog::onTimeoutRowsGone(FXObject*, FXSelector, void*)
{
  closeUpGoneRows_();
  return 1;
}

// Removes the rows whose data has `seen` false, frees them, and tells whether there were any. The
// rows that stay keep their order and their item objects. Current and anchor are worked out
// beforehand, because taking the list apart loses them.
bool SmartRangeDialog::closeUpRows_(FUCheckIconList* list)
{
  const FXint count = list->getNumItems();
  const auto goes = [list](FXint i) { return !static_cast<const TrackItemData*>(list->getItemData(i))->seen; };
  FXint first = 0;
  while (first < count && !goes(first))
    ++first;
  // The usual case at a refresh; the list is then left untouched.
  if (first == count)
    return false;
  // Where the marks go: the first row that stays at or after them, else the last
  // row that stays (none: -1).
  const FXint current = list->getCurrentItem(), anchor = list->getAnchorItem();
  FXint newCurrent = -1, newAnchor = -1;
  std::vector<FXIconItem*> kept;
  kept.reserve(static_cast<std::size_t>(count));
  for (FXint i = 0; i < count; ++i)
  {
    if (goes(i))
      continue;
    const FXint at = static_cast<FXint>(kept.size());
    // With rows 0 to 4, rows 1 and 2 going and row 2 current, row 3 is the first that stays at or
    // after it. One row was kept before it, so the new current row is 1.
    if (newCurrent < 0 && current >= 0 && current <= i)
      newCurrent = at;
    if (newAnchor < 0 && anchor >= 0 && anchor <= i)
      newAnchor = at;
    kept.push_back(list->getItem(i));
  }
  const FXint stay = static_cast<FXint>(kept.size());
  // No row stayed at or after the mark. If row 4 of 5 was current and goes alone, four stay and
  // the mark moves to 3; if all go, it becomes -1.
  if (current >= 0 && newCurrent < 0)
    newCurrent = stay - 1;
  if (anchor >= 0 && newAnchor < 0)
    newAnchor = stay - 1;
  // Every row taken out from the end (nothing shifts), those that stay put back.
  for (FXint i = count - 1; i >= 0; --i)
  {
    // extractItem hands the item over instead of deleting it. Kept items are still held in `kept`,
    // while for the others the item and its data are freed here.
    FXIconItem* item = list->extractItem(i, FALSE);
    auto* data = static_cast<TrackItemData*>(item->getData());
    if (!data->seen)
    {
      delete data;
      delete item;
    }
  }
  for (FXIconItem* item : kept)
    list->appendItem(item, FALSE);
  // Set last, as extracting and appending move FOX's own marks, and without notification, since
  // the user chose nothing.
  if (list->getCurrentItem() != newCurrent)
    list->setCurrentItem(newCurrent, FALSE);
  if (list->getAnchorItem() != newAnchor)
    list->setAnchorItem(newAnchor);
  return true;
}

// PLACEMENT_OWNER has a meaning of its own here: beside the dialog, where FOX would centre the
// window over its owner. Zero shows the preferences without placing them. The page is chosen after
// the window is shown.
void SmartRangeDialog::showOptions_(SRTPrefsDialog::Pages page, FXuint placement)
{
  if (placement == PLACEMENT_OWNER)
    placePrefsBeside_();
  else if (placement != 0)
    prefsDialog_->show(placement);
  else
    prefsDialog_->show();
  prefsDialog_->showPage(page);
}

FXWindow* SmartRangeDialog::setTargetSelector_(FXWindow* w, FXObject* target, FXuint message)
{
  w->setTarget(target);
  w->setSelector(message);
  return w;
}

// Builds one row as seven tab-separated cells in the order of COLUMN_TITLES, such as "ALPHA", "45°
// T", "194", "1200.0 HAE", "UD", "30° / 210° T", "12.5" with one decimal. The text also serves as
// the row's state: updateList_ compares it to detect changes and compareRows sorts by it. A
// platform that is not in the cache gives a single cell without tabs.
FXString SmartRangeDialog::getListText(unsigned long id) const
{
  const SRTCache::CacheEntry* entry = tool_->getPlatform(id);
  if (entry == nullptr)
    return "Track not found";
  const SRTSettings& s = *tool_->settings();
  std::string text = entry->name.empty() ? "NOT SET" : entry->name;

  double course = entry->course;
  const char* north = "T";
  if (s.useMagVar)
  {
    // The course is true and in radians; without a known variance the result is not finite and
    // bearingText writes "---".
    course = tool_->toMagnetic(course);
    north = "M";
  }
  text += "\t" + bearingText({course}, north);
  text += srtFormat("\t%lld", srtRoundHalfAway(entry->speed * KNOTS_PER_METRE_PER_SECOND));
  text += "\t" + altitudeText(s, entry->altitude);
  // Without a source the last three cells have no meaning, but they are still written, so that
  // each row has all its columns.
  if (!entry->hasSource)
    return FXString((text + "\t---\t---\t---").c_str());

  text += entry->closingState == 1 ? "\tUD" : entry->closingState == 2 ? "\tDD" : "\t---";
  double from = entry->bearingFromSource;
  double to = entry->bearingToSource;
  if (s.useMagVar)
  {
    from = tool_->toMagnetic(from);
    to = tool_->toMagnetic(to);
  }
  text += "\t" + bearingText({from, to}, north);
  const double range = UTILS::unitsConvertValue(UTILS::UNITS_METERS, static_cast<UTILS::UnitType_t>(s.distanceUnits),
                                                entry->groundDistance);
  text += srtFormat("\t%.*f", decimals(s), range);
  return FXString(text.c_str());
}

// Carries a row's check box into the cache, where it is the flag for drawing that platform's
// association. The check box is the master: nothing here reads the flag back.
void SmartRangeDialog::copyCheck_(FUCheckIconList* list, FXint row)
{
  const auto* data = static_cast<const TrackItemData*>(list->getItemData(row));
  if (data != nullptr)
    tool_->cache()->setDrawAssociationFlag(data->id, list->isItemChecked(row) != 0);
}

// Brings a list in line with `ids` in place: unmark all rows, then update or append one row per id
// and mark it, then drop the rows still unmarked, then sort. Rows that stay keep their check
// marks. It is a template because the presets and the automatic tracks come in different
// containers.
template <class Ids>
void SmartRangeDialog::updateList_(FUCheckIconList* list, const Ids& ids)
{
  // The rows by id, found once: a search of the list for each id would cost the square
  // of the platforms.
  std::unordered_map<std::uint64_t, FXint> rowOf;
  for (FXint i = 0; i < list->getNumItems(); ++i)
  {
    auto* data = static_cast<TrackItemData*>(list->getItemData(i));
    data->seen = false;
    // These row numbers hold while rows are merely appended at the end, so removal and sorting
    // must wait until the loop over the ids is done.
    rowOf.emplace(data->id, i);
  }
  const bool autoEnable = tool_->settings()->autoEnableGraphics;
  const bool initialized = PIData::isScenarioInitialized();
  bool changed = false;
  for (const auto id : ids)
  {
    // A platform that is not drawn is passed over before its row is marked, so an existing row is
    // dropped below. The draw flag is asked for only once a scenario is initialized.
    if (initialized && !PIKorvid::getPrefDrawFlag(id))
      continue;
    const FXString text = getListText(id);
    const auto found = rowOf.find(id);
    FXint row = found != rowOf.end() ? found->second : -1;
    if (row >= 0)
    {
      static_cast<TrackItemData*>(list->getItemData(row))->seen = true;
      // Text is set only where it differs, so an unchanged list is neither altered nor sorted
      // again.
      if (list->getItemText(row) != text)
      {
        list->setItemText(row, text);
        changed = true;
      }
    }
    else
    {
      row = list->appendItem(text, 0, nullptr, nullptr, new TrackItemData{id, tool_, true});
      // An id that occurs twice in `ids` finds this row the second time instead of getting
      // another.
      rowOf.emplace(id, row);
      // Applied when the row is made and not at later refreshes, so a box the user cleared stays
      // cleared while the row lives.
      if (autoEnable)
        list->checkItem(row, FALSE);
      changed = true;
    }
    // Every refresh: an entry that came (back) into the cache takes the row's check.
    copyCheck_(list, row);
  }
  closeUpRows_(list);
  // Removal alone does not call for sorting, as it keeps the order of the rows that stay.
  if (changed)
    list->sortItems();
}

void SmartRangeDialog::updatePrepopList_(const SRTAbstractIdList& ids) { updateList_(prepopList_, ids); }

void SmartRangeDialog::updateAutoList_(const std::set<unsigned long>& ids) { updateList_(autoList_, ids); }

// Recomputes everything shown from the settings and the cache: reference values, preset rows,
// automatic rows, the index of row data, then the column widths, which depend on the final texts.
void SmartRangeDialog::refreshLists()
{
  const SRTSettings& s = *tool_->settings();
  const SRTCache::CacheEntry* reference = tool_->getPlatform(s.reference());
  shownReference_ = reference != nullptr ? s.reference() : 0;
  if (reference != nullptr)
  {
    refCourse_ = static_cast<double>(srtRoundHalfAway(reference->course * DEGREES_PER_RADIAN));
    refSpeed_ = static_cast<double>(srtRoundHalfAway(reference->speed * KNOTS_PER_METRE_PER_SECOND));
    refAltitude_ = reference->altitude;
  }
  else
    refCourse_ = refSpeed_ = refAltitude_ = 0.0;
  updatePrepopList_(s.presetList);
  std::set<unsigned long> automatic(tool_->fencedTracks().begin(), tool_->fencedTracks().end());
  // The reference is not listed against itself, and a preset track that is also inside the fence
  // appears only among the presets. An id therefore has at most one row across both lists, which
  // removeRowsOf_ relies on when it stops at the first match.
  automatic.erase(s.reference());
  for (const auto id : s.presetList)
    automatic.erase(id);
  updateAutoList_(automatic);
  noteRowIds_();
  fitColumns_(prepopList_, s.presetColumnWidths.data(), presetColumnsByHand_);
  fitColumns_(autoList_, s.autoColumnWidths.data(), autoColumnsByHand_);
}

// Widens columns to the largest of stored width, title and cell texts, and gives the name column
// what is left over. Once the user has dragged a column of this list, nothing is fitted any more.
// Each call measures every cell, which is why bursts of removals are gathered first.
void SmartRangeDialog::fitColumns_(FUCheckIconList* list, const int* stored, bool byHand)
{
  if (byHand || list->getFont() == nullptr)
    return;
  FXHeader* header = list->getHeader();
  const FXint columns = std::min<FXint>(list->getNumHeaders(), SRTSettings::LIST_COLUMNS);
  if (columns == 0)
    return;
  std::vector<FXint> wanted(static_cast<std::size_t>(columns));
  for (FXint c = 0; c < columns; ++c)
  {
    FXint width = std::max(stored[c], header->getItem(c)->getWidth(header));
    for (FXint i = 0; i < list->getNumItems(); ++i)
    {
      const FXString cell = list->getItemText(i).section('\t', c);
      width = std::max(width, list->getFont()->getTextWidth(cell) + (c == 0 ? FIRST_CELL_ROOM : CELL_ROOM));
    }
    wanted[static_cast<std::size_t>(c)] = width;
  }
  // No empty band beside the columns: the names get the rest of the list's width.
  FXint others = 0;
  for (FXint c = 1; c < columns; ++c)
    others += wanted[static_cast<std::size_t>(c)];
  // With a viewport of 690, 400 for the other columns and names needing 150, the name column gets
  // 290. If the columns need more than the viewport, the difference is not positive enough to
  // matter and the names keep their own width.
  wanted[0] = std::max(wanted[0], list->getViewportWidth() - others);
  for (FXint c = 0; c < columns; ++c)
  {
    if (list->getHeaderSize(c) != wanted[static_cast<std::size_t>(c)])
      list->setHeaderSize(c, wanted[static_cast<std::size_t>(c)]);
  }
}

void SmartRangeDialog::updateDialogFromPrefs()
{
  const SRTSettings& s = *tool_->settings();
  const FXColor back = SRTSettings::toFoxColor(s.dialogBackgroundColor());
  const FXColor text = SRTSettings::toFoxColor(s.dialogTextColor());
  FXFont* previous = dialogFont_;
  // Made and created before any widget gets it, while the former font stays alive, because widgets
  // keep a plain pointer to their font.
  dialogFont_ = new FXFont(getApp(), s.dialogFont().c_str());
  dialogFont_->create();

  rangeField_->setBackColor(back);
  rangeField_->setTextColor(text);
  rangeField_->setFont(dialogFont_);
  refTrackBox_->setBackColor(back);
  refTrackBox_->setTextColor(text);
  refTrackBox_->setFont(dialogFont_);
  for (FUCheckIconList* list : {prepopList_, autoList_})
  {
    list->setBackColor(back);
    list->setTextColor(text);
    list->setFont(dialogFont_);
    list->getHeader()->setFont(dialogFont_);
  }
  for (FXLabel* label : {courseHeader_, speedHeader_, altitudeHeader_, rangeHeader_, refCourseLabel_, refSpeedLabel_,
                         refAltitudeLabel_})
    label->setFont(dialogFont_);
  refTrackButton_->setFont(dialogFont_);
  // Only now has each widget above let go of the old font. On the first call this is null, and
  // deleting null does nothing.
  delete previous;
}

long SmartRangeDialog::onCmdOptionsRefTrack(FXObject*, FXSelector, void*)
{
  showOptions_(SRTPrefsDialog::REFERENCE_TRACK_SETTINGS);
  return 1;
}

long SmartRangeDialog::onCmdOptions(FXObject*, FXSelector, void*)
{
  showOptions_(SRTPrefsDialog::GENERAL_PREFERENCES);
  return 1;
}

long SmartRangeDialog::onCmdOptionsPrepop(FXObject*, FXSelector, void*)
{
  showOptions_(SRTPrefsDialog::PRESET_TRACK_SETTINGS);
  return 1;
}

long SmartRangeDialog::onCmdOptionsAuto(FXObject*, FXSelector, void*)
{
  showOptions_(SRTPrefsDialog::AUTOMATIC_TRACK_FILTERS);
  return 1;
}

long SmartRangeDialog::onUpdRange(FXObject* sender, FXSelector, void*)
{
  const SRTSettings& s = *tool_->settings();
  FXdouble value =
      UTILS::unitsConvertValue(UTILS::UNITS_METERS, static_cast<UTILS::UnitType_t>(s.distanceUnits), s.range);
  // The range is kept in metres and shown in the user's units. Sending a message rather than
  // casting the sender lets any widget that understands ID_SETREALVALUE serve as the range field.
  sender->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_SETREALVALUE), &value);
  return 1;
}

long SmartRangeDialog::onCmdRange(FXObject* sender, FXSelector, void*)
{
  SRTSettings& s = *tool_->settings();
  FXdouble value = 0.0;
  sender->handle(this, FXSEL(SEL_COMMAND, FXWindow::ID_GETREALVALUE), &value);
  // Back into metres: with kilometres as the unit, a typed 5 is stored as 5000. The fence must be
  // computed from this before refreshLists reads the fenced tracks.
  s.range = UTILS::unitsConvertValue(static_cast<UTILS::UnitType_t>(s.distanceUnits), UTILS::UNITS_METERS, value);
  tool_->calculateFence();
  // The value is applied now, so a delay still running from typing would only repeat the work.
  getApp()->removeTimeout(this, ID_RANGE_TIMER);
  refreshLists();
  return 1;
}

long SmartRangeDialog::onChgRange(FXObject* sender, FXSelector, void*)
{
  // Restarting the delay at each change means the fence is computed once typing pauses, not for
  // each character. The sender travels along as the timer's data.
  getApp()->removeTimeout(this, ID_RANGE_TIMER);
  getApp()->addTimeout(this, ID_RANGE_TIMER, RANGE_DELAY_MS, sender);
  return 1;
}

long SmartRangeDialog::onTimeoutRangeChanged(FXObject*, FXSelector, void* data)
{
  auto* field = static_cast<FXObject*>(data);
  // Goes through the message map as if the field had sent its command, so onCmdRange can read the
  // value from that sender.
  handle(field != nullptr ? field : rangeField_, FXSEL(SEL_COMMAND, ID_RANGE), nullptr);
  return 1;
}

// Brings the drop-down in line with the reference list at each GUI update, reusing entries so that
// an unchanged list is not rebuilt. Entry 0 stands for "disabled" and carries id 0; the others
// follow from position 1. Each entry owns a heap copy of its id.
long SmartRangeDialog::onUpdRefTrack(FXObject*, FXSelector, void*)
{
  const SRTSettings& s = *tool_->settings();
  if (refTrackBox_->getNumItems() == 0)
    refTrackBox_->appendItem("REFERENCE TRACK DISABLED", nullptr, new std::uint64_t(0));
  const bool inHost = SRTCache::inKorvid();
  FXint position = 1;
  for (const std::uint64_t id : s.referenceList)
  {
    // Zero is the id of the "disabled" entry and may not appear a second time.
    if (id == 0)
      continue;
    std::string name;
    if (inHost && PIKorvid::getUseAlias(id))
      name = PIData::getObjectAlias(id);
    // Reached with an empty name outside the host, without the alias preference, or when the alias
    // itself is empty.
    if (name.empty())
    {
      PIData::PIPlatformHeader header;
      PIData::getHeader(id, &header);
      name = header.name;
    }
    const FXString text = name.empty() ? "NOT SET" : name.c_str();
    if (position < refTrackBox_->getNumItems())
    {
      if (refTrackBox_->getItemText(position) != text)
        refTrackBox_->setItemText(position, text);
      *static_cast<std::uint64_t*>(refTrackBox_->getItemData(position)) = id;
    }
    else
      refTrackBox_->appendItem(text, nullptr, new std::uint64_t(id));
    ++position;
  }
  // Surplus entries go from the end, each id freed before its entry. If the list shrinks from
  // three references to two, position ends at 3 while the box holds 4 entries, so one is removed.
  while (refTrackBox_->getNumItems() > position)
  {
    const FXint last = refTrackBox_->getNumItems() - 1;
    delete static_cast<std::uint64_t*>(refTrackBox_->getItemData(last));
    refTrackBox_->removeItem(last);
  }
  if (refTrackBox_->getNumVisible() != refTrackBox_->getNumItems())
    refTrackBox_->setNumVisible(refTrackBox_->getNumItems());
  // A reference that is not in the list leaves entry 0, "disabled", selected.
  FXint current = 0;
  for (FXint i = 0; i < refTrackBox_->getNumItems(); ++i)
  {
    if (*static_cast<std::uint64_t*>(refTrackBox_->getItemData(i)) == s.reference())
    {
      current = i;
      break;
    }
  }
  // Set without notification, so that following the settings is not taken for a choice by the
  // user.
  if (refTrackBox_->getCurrentItem() != current)
    refTrackBox_->setCurrentItem(current, FALSE);
  return 1;
}

long SmartRangeDialog::onCmdRefTrack(FXObject*, FXSelector, void* data)
{
  // FOX passes the chosen entry's index in the pointer value itself.
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(data));
  if (index < 0 || index >= refTrackBox_->getNumItems())
    return 1;
  const std::uint64_t id = *static_cast<std::uint64_t*>(refTrackBox_->getItemData(index));
  tool_->settings()->setReference(id);
  // With the reference disabled no fence is computed here, and the rows follow at the next timed
  // refresh.
  if (id != 0)
  {
    tool_->calculateFence();
    refreshLists();
  }
  return 1;
}

long SmartRangeDialog::onUpdRefCourse(FXObject* sender, FXSelector, void*)
{
  const SRTSettings& s = *tool_->settings();
  // The last known course is kept while the platform is absent from the cache, until refreshLists
  // sets it to 0.
  if (const SRTCache::CacheEntry* reference = tool_->getPlatform(s.reference()))
    refCourse_ = reference->course * DEGREES_PER_RADIAN;
  double degrees = refCourse_;
  const char* north = "T";
  if (s.useMagVar)
  {
    // refCourse_ is in degrees from true north, while toMagnetic works in radians, hence the
    // conversion both ways.
    degrees = tool_->toMagnetic(refCourse_ / DEGREES_PER_RADIAN) * DEGREES_PER_RADIAN;
    north = "M";
  }
  const std::string text =
      std::isfinite(degrees) ? srtFormat("%lld%s %s", srtRoundHalfAway(degrees), DEGREE.c_str(), north) : "---";
  static_cast<FXLabel*>(sender)->setText(text.c_str());
  return 1;
}

long SmartRangeDialog::onUpdRefSpeed(FXObject* sender, FXSelector, void*)
{
  if (const SRTCache::CacheEntry* reference = tool_->getPlatform(tool_->settings()->reference()))
    refSpeed_ = reference->speed * KNOTS_PER_METRE_PER_SECOND;
  static_cast<FXLabel*>(sender)->setText(FXStringVal(refSpeed_, 0, FALSE));
  return 1;
}

long SmartRangeDialog::onUpdRefAltitude(FXObject* sender, FXSelector, void*)
{
  const SRTSettings& s = *tool_->settings();
  if (const SRTCache::CacheEntry* reference = tool_->getPlatform(s.reference()))
    refAltitude_ = reference->altitude;
  static_cast<FXLabel*>(sender)->setText(altitudeText(s, refAltitude_).c_str());
  return 1;
}

// Serves both checking and unchecking: copyCheck_ reads the box's present state, so the message
// type does not matter. The row number comes in the pointer value.
long SmartRangeDialog::onSelAutoListCheck(FXObject*, FXSelector, void* data)
{
  const FXint row = static_cast<FXint>(reinterpret_cast<FXival>(data));
  if (row >= 0 && row < autoList_->getNumItems())
    copyCheck_(autoList_, row);
  return 1;
}

long SmartRangeDialog::onSelPrepopListCheck(FXObject*, FXSelector, void* data)
{
  const FXint row = static_cast<FXint>(reinterpret_cast<FXival>(data));
  if (row >= 0 && row < prepopList_->getNumItems())
    copyCheck_(prepopList_, row);
  return 1;
}

FXint SmartRangeDialog::prepopListSortFunc(const FXIconItem* a, const FXIconItem* b)
{
  return compareRows(a, b, prepopSortColumn_, prepopSortDescending_);
}

// A column and direction of its own lets this list be sorted independently of the preset list.
FXint SmartRangeDialog::autoListSortFunc(const FXIconItem* a, const FXIconItem* b)
{
  return compareRows(a, b, autoSortColumn_, autoSortDescending_);
}

long SmartRangeDialog::onUpdPrepopHeader(FXObject*, FXSelector, void*)
{
  return UTILS::onUpdListHeader(prepopList_, prepopSortColumn_, prepopSortDescending_);
}

long SmartRangeDialog::onCmdPrepopHeader(FXObject*, FXSelector, void* data)
{
  return UTILS::onCmdListHeader(prepopList_, data, &prepopSortColumn_, &prepopSortDescending_);
}

long SmartRangeDialog::onUpdAutoHeader(FXObject*, FXSelector, void*)
{
  return UTILS::onUpdListHeader(autoList_, autoSortColumn_, autoSortDescending_);
}

long SmartRangeDialog::onCmdAutoHeader(FXObject*, FXSelector, void* data)
{
  return UTILS::onCmdListHeader(autoList_, data, &autoSortColumn_, &autoSortDescending_);
}

void SmartRangeDialog::storeColumnWidth_(FUCheckIconList* list, int* widths, void* column)
{
  // The list lays its columns out anew, as it does when its own header changes.
  list->handle(list->getHeader(), FXSEL(SEL_CHANGED, FXIconList::ID_HEADER_CHANGE), column);
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(column));
  // The index has to fit both the stored widths, which hold LIST_COLUMNS entries, and the headers
  // the list really has.
  if (index >= 0 && index < SRTSettings::LIST_COLUMNS && index < list->getNumHeaders())
    widths[index] = list->getHeaderSize(index);
}

long SmartRangeDialog::onChgPrepopHeader(FXObject*, FXSelector, void* data)
{
  // From now on fitColumns_ leaves this list alone, so the next refresh does not undo the user's
  // width.
  presetColumnsByHand_ = true;
  storeColumnWidth_(prepopList_, tool_->settings()->presetColumnWidths.data(), data);
  return 1;
}

long SmartRangeDialog::onChgAutoHeader(FXObject*, FXSelector, void* data)
{
  autoColumnsByHand_ = true;
  storeColumnWidth_(autoList_, tool_->settings()->autoColumnWidths.data(), data);
  return 1;
}

long SmartRangeDialog::onCmdListSplitter(FXObject*, FXSelector, void*)
{
  tool_->settings()->listSplit = splitter_->getSplit(0);
  return 1;
}

long SmartRangeDialog::onTimeoutList(FXObject*, FXSelector, void*)
{
  refreshLists();
  // A FOX timeout fires once, so it is set again here. Doing so after the refresh counts the
  // interval from its end, and a slow refresh cannot pile up calls.
  getApp()->addTimeout(this, ID_LIST_TIMER, LIST_REFRESH_MS);
  return 1;
}

long SmartRangeDialog::onKeyPress(FXObject* sender, FXSelector sel, void* ptr)
{
  // FXDialogBox takes Escape as cancel, so an open drop-down is given the key first; if it is used
  // there, the dialog stays open.
  if (srtCloseDropDownOnEscape(this, ptr))
    return 1;
  return FXDialogBox::onKeyPress(sender, sel, ptr);
}

// Mapped for right-clicks with any id. The id is that of the widget clicked, as wired in
// constructUserInterface_, and selects which page of the preferences "Manage..." opens; anything
// unlisted leads to the general page.
long SmartRangeDialog::onRightClick(FXObject* sender, FXSelector sel, void* data)
{
  const auto* event = static_cast<const FXEvent*>(data);
  FXuint command = ID_OPTIONS;
  switch (FXSELID(sel))
  {
  case ID_REFERENCE_BUTTON:
  case ID_RANGE:
  case ID_REF_TRACK:
  case ID_REF_COURSE:
  case ID_REF_SPEED:
  case ID_REF_ALTITUDE:
  case ID_TOP_AREA: command = ID_REFERENCE_BUTTON; break;
  case ID_PREPOP_LIST:
  case ID_PREPOP_HEADER: command = ID_OPTIONS_PREPOP; break;
  case ID_AUTO_LIST:
  case ID_AUTO_HEADER: command = ID_OPTIONS_AUTO; break;
  default: break;
  }
  FXint x = 0;
  FXint y = 0;
  if (event != nullptr)
  {
    x = event->root_x;
    y = event->root_y;
  }
  else
  {
    // Without an event there is no click position, so the menu opens at the mouse pointer.
    FXuint buttons = 0;
    getRoot()->getCursorPosition(x, y, buttons);
  }
  FXMenuPane pane(this);
  new FXMenuCommand(&pane, "Manage...", nullptr, this, command);
  pane.create();
  pane.popup(nullptr, x, y);
  // Runs until the menu is closed, which is why the pane can live on the stack. Its menu command
  // is a child window and is deleted along with it.
  getApp()->runPopup(&pane);
  return 0;
}
