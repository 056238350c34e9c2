/*
 * Builds and runs an editor panel for geographic zones: a checkable zone list on top, and below it
 * a name, a shape and one page of bounds for a circle, a polygon or a volume. Typed texts are
 * parsed into member values in radians and metres, and the update handler writes those members
 * back into the fields, so the members and not the widgets hold the editor's state. Add and Update
 * build a new zone from that state and hand it to the manager, whose reports come back through the
 * listener and change the list rows. Rows point at zones the manager holds, while the vertex lists
 * own a small array of doubles per row that must be freed here. Texts that cannot be parsed are
 * kept aside by field, shown as typed, and block the action that needs them.
 */
#include "geofilter/FUGeoFilterFrame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fox-1.6/fx.h>

#include "core/AngleString.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "core/ValidNumber.h"
#include "foxwidgets/FUCheckIconList.h"
#include "foxwidgets/FUFoxUtils.h"
#include "foxwidgets/FUListBox.h"
#include "foxwidgets/FUWindowFit.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterIcons.h"
#include "geofilter/GeoFilterSerializer.h"
#include "geofilter/RefusalBox.h"
#include "geofilter/ZoneValues.h"

namespace
{
using namespace FX;

// Zones and members hold angles in radians, and the fields and lists show degrees. The factor is
// 180 / pi, so 0.5 radians is shown as about 28.6479 degrees.
constexpr double DEG_PER_RAD = 57.29577951308232;
// Background of the "unsaved changes" labels.
const FXColor CHANGE_LABEL_COLOR = FXRGB(251, 190, 8);
const char* const LAT_LABEL = "Lat (deg):\tSupports D.D, DM.D and DMS entry\tSupports D.D, DM.D and DMS entry";
const char* const LON_LABEL = "Lon (deg):\tSupports D.D, DM.D and DMS entry\tSupports D.D, DM.D and DMS entry";
const FXint PAD = 2;  // inner padding of labels, fields and buttons

// Strips blanks, tabs and line ends from both ends and leaves inner ones alone. A text made of
// nothing but these gives an empty string, which callers use to tell an empty field from a wrong
// one.
std::string trimmed(const FXString& text)
{
  const std::string s = text.text();
  const char* blanks = " \n\r\t";
  const std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos)
    return std::string();
  // The length is last - first + 1: for "  48 N " first is 2 and last is 5, so four characters are
  // kept.
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The fields' and the vertex list's numbers are written and read with a decimal point
// whatever the process locale, as the degree texts the fields are read with.
FXString degrees(double radians) { return korvCore::realText(radians * DEG_PER_RAD, 'g', 6).c_str(); }
FXString metres(double value) { return FUGeoFilterFrame::lengthText(value).c_str(); }

// The number of selected rows.
FXint selectedCount(const FXIconList* list)
{
  FXint n = 0;
  for (FXint i = 0; i < list->getNumItems(); ++i)
    n += list->isItemSelected(i) ? 1 : 0;
  return n;
}

// Change handlers call this again and again while a user types, so a label that is already visible
// is left alone and causes no new layout.
void showLabel(FXLabel* label)
{
  if (!label->shown())
  {
    label->show();
    label->recalc();
  }
}

void hideLabel(FXLabel* label)
{
  if (label->shown())
  {
    label->hide();
    label->recalc();
  }
}

// A banner that shows and hides without moving what lies around it: it sits in a row
// beside a blank label of no width, in the same font and padding, which keeps the
// row's height while the banner is hidden (a button below it stays where a click
// meant it).
FXLabel* bannerKeepingItsSpace(FXComposite* parent, const char* text)
{
  auto* row = new FXHorizontalFrame(parent, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(row, " ", nullptr, LABEL_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  return new FXLabel(row, text, nullptr, LABEL_NORMAL | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
}
}

// Passes the manager's reports to the frame.
class FUGeoFilterFrame::Listener : public UTILS::GeoFilterManagerListener
{
public:
  explicit Listener(FUGeoFilterFrame* frame) : frame_(frame) {}
  void filterAdded(const UTILS::GeoFilter* zone) override { frame_->filterAdded(zone); }
  void filterRemoved(const UTILS::GeoFilter* zone) override { frame_->filterRemoved(zone); }
  void clearedAll() override { frame_->clearedAll(); }
  void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement) override
  {
    frame_->filterPointerChange(old, replacement);
  }
  void filterUpdated(const UTILS::GeoFilter* zone) override { frame_->filterUpdated(zone); }

private:
  // Points back without owning. The frame deletes this listener in its destructor, after taking it
  // off the manager.
  FUGeoFilterFrame* frame_;
};

// The sort state is static because FOX takes a plain function with two items as the sort callback,
// with no room for a frame pointer. As a result, the frames of the process share one sort column
// and direction. Column 1 is the name.
int FUGeoFilterFrame::sortColumn_ = 1;
bool FUGeoFilterFrame::sortDescending_ = false;

// The range entries depend on the order of the ids in the enum: the update range from ID_NAME to
// ID_VOL_ALT must also hold the shape box and the circle, polygon and volume fields, since
// onUpdInputs serves them all. An id inserted inside a range is routed to that range's handler as
// well.
FXDEFMAP(FUGeoFilterFrame) FUGeoFilterFrameMap[] = {
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_GEOFILTER_LIST, FUGeoFilterFrame::onCmdList),
    FXMAPFUNC(SEL_SELECTED, FUGeoFilterFrame::ID_GEOFILTER_LIST, FUGeoFilterFrame::onCheckListItem),
    FXMAPFUNC(SEL_DESELECTED, FUGeoFilterFrame::ID_GEOFILTER_LIST, FUGeoFilterFrame::onUncheckListItem),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, FUGeoFilterFrame::ID_GEOFILTER_LIST, FUGeoFilterFrame::onListRightMouseClick),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_LIST_HEADER, FUGeoFilterFrame::onCmdListHeader),
    FXMAPFUNC(SEL_UPDATE, FUGeoFilterFrame::ID_LIST_HEADER, FUGeoFilterFrame::onUpdListHeader),
    FXMAPFUNC(SEL_CHANGED, FUGeoFilterFrame::ID_LIST_HEADER, FUGeoFilterFrame::onChgListHeader),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_NAME, FUGeoFilterFrame::onCmdName),
    FXMAPFUNC(SEL_CHANGED, FUGeoFilterFrame::ID_NAME, FUGeoFilterFrame::onChgFilter),
    FXMAPFUNCS(SEL_UPDATE, FUGeoFilterFrame::ID_NAME, FUGeoFilterFrame::ID_VOL_ALT, FUGeoFilterFrame::onUpdInputs),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_SHAPE, FUGeoFilterFrame::onCmdShape),
    FXMAPFUNCS(SEL_COMMAND, FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::ID_CIRCLE_RADIUS,
               FUGeoFilterFrame::onCmdCircle),
    FXMAPFUNCS(SEL_CHANGED, FUGeoFilterFrame::ID_CIRCLE_LAT, FUGeoFilterFrame::ID_CIRCLE_RADIUS,
               FUGeoFilterFrame::onChgFilter),
    FXMAPFUNCS(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_LAT, FUGeoFilterFrame::ID_POLY_LON,
               FUGeoFilterFrame::onCmdPolygon),
    FXMAPFUNCS(SEL_CHANGED, FUGeoFilterFrame::ID_POLY_LAT, FUGeoFilterFrame::ID_POLY_LON,
               FUGeoFilterFrame::onChgPolygon),
    FXMAPFUNCS(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_LAT, FUGeoFilterFrame::ID_VOL_ALT, FUGeoFilterFrame::onCmdVolume),
    FXMAPFUNCS(SEL_CHANGED, FUGeoFilterFrame::ID_VOL_LAT, FUGeoFilterFrame::ID_VOL_ALT, FUGeoFilterFrame::onChgVolume),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_FILTER_ADD, FUGeoFilterFrame::onCmdGeoFilterAdd),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_FILTER_UPDATE, FUGeoFilterFrame::onCmdGeoFilterUpdate),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_FILTER_REMOVE, FUGeoFilterFrame::onCmdGeoFilterRemove),
    FXMAPFUNCS(SEL_UPDATE, FUGeoFilterFrame::ID_FILTER_ADD, FUGeoFilterFrame::ID_FILTER_REMOVE,
               FUGeoFilterFrame::onUpdAddUpdateRemove),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_LIST, FUGeoFilterFrame::onCmdPolyVertexList),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_ADD, FUGeoFilterFrame::onCmdPolyVertexAdd),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_UPDATE, FUGeoFilterFrame::onCmdPolyVertexUpdate),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_REMOVE, FUGeoFilterFrame::onCmdPolyVertexRemove),
    FXMAPFUNCS(SEL_UPDATE, FUGeoFilterFrame::ID_POLY_UPDATE, FUGeoFilterFrame::ID_POLY_REMOVE,
               FUGeoFilterFrame::onUpdPolyVertexUpdateRemove),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_UP, FUGeoFilterFrame::onCmdPolyListUp),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_DOWN, FUGeoFilterFrame::onCmdPolyListDown),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_POLY_CLEAR, FUGeoFilterFrame::onCmdPolyListClear),
    FXMAPFUNC(SEL_UPDATE, FUGeoFilterFrame::ID_POLY_UP, FUGeoFilterFrame::onUpdPolyListUp),
    FXMAPFUNC(SEL_UPDATE, FUGeoFilterFrame::ID_POLY_DOWN, FUGeoFilterFrame::onUpdPolyListDown),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_LIST, FUGeoFilterFrame::onCmdVolVertexList),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_ADD, FUGeoFilterFrame::onCmdVolVertexAdd),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_UPDATE, FUGeoFilterFrame::onCmdVolVertexUpdate),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_REMOVE, FUGeoFilterFrame::onCmdVolVertexRemove),
    FXMAPFUNCS(SEL_UPDATE, FUGeoFilterFrame::ID_VOL_UPDATE, FUGeoFilterFrame::ID_VOL_REMOVE,
               FUGeoFilterFrame::onUpdVolVertexUpdateRemove),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_UP, FUGeoFilterFrame::onCmdVolListUp),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_DOWN, FUGeoFilterFrame::onCmdVolListDown),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_VOL_CLEAR, FUGeoFilterFrame::onCmdVolListClear),
    FXMAPFUNC(SEL_UPDATE, FUGeoFilterFrame::ID_VOL_UP, FUGeoFilterFrame::onUpdVolListUp),
    FXMAPFUNC(SEL_UPDATE, FUGeoFilterFrame::ID_VOL_DOWN, FUGeoFilterFrame::onUpdVolListDown),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_MENU_HIDE, FUGeoFilterFrame::onCmdHidePending),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_MENU_SHOW, FUGeoFilterFrame::onCmdShowPending),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_MENU_SHOW_ALL, FUGeoFilterFrame::onCmdShowAll),
    FXMAPFUNC(SEL_COMMAND, FUGeoFilterFrame::ID_MENU_HIDE_ALL, FUGeoFilterFrame::onCmdHideAll),
};
FXIMPLEMENT(FUGeoFilterFrame, FXVerticalFrame, FUGeoFilterFrameMap, ARRAYNUMBER(FUGeoFilterFrameMap))

FUGeoFilterFrame::FUGeoFilterFrame() = default;

void FUGeoFilterFrame::create()
{
  FXVerticalFrame::create();
  // "Enable" was cut to "Enabl" at the width the column is made with.
  UTILS::fitColumnTitles(filterList_);
}

FUGeoFilterFrame::FUGeoFilterFrame(FXComposite* parent, UTILS::GeoFilterManager* manager, FXuint opts, bool inRegion,
                                   bool menuAllowed)
    : FXVerticalFrame(parent, opts), inRegion_(inRegion), menuAllowed_(menuAllowed)
{
  // The widgets must exist first: the reset below reads the zone list and clears the vertex lists
  // and labels.
  buildWidgets_();
  FUGeoFilterFrame::resetInputFields();
  manager_ = manager;
  // Created even without a manager, so the destructor can delete it in either case. A frame
  // without a manager still shows its widgets but has no zones to list.
  listener_ = new Listener(this);
  if (manager_ == nullptr)
    return;
  // Zones that already exist are fed through the same path as later reports, so they get a checked
  // row like a newly added one.
  manager_->addListener(listener_);
  for (const UTILS::GeoFilter* zone : manager_->getGeoFilters())
    FUGeoFilterFrame::filterAdded(zone);
}

void FUGeoFilterFrame::buildWidgets_()
{
  // The icons are shared by the buttons of both vertex pages. FOX buttons do not delete their
  // icons, so the frame frees them in its destructor.
  upIcon_ = geoFilterIcons::newUpArrowIcon(getApp());
  downIcon_ = geoFilterIcons::newDownArrowIcon(getApp());

  topHolder_ = new FXVerticalFrame(this, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);

  auto* listColumn = new FXVerticalFrame(this, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* listFrame = new FXHorizontalFrame(listColumn, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0,
                                          0, 4, 4);
  // Extended selection lets Remove act on several zones at once, whereas Update is enabled for
  // exactly one.
  filterList_ = new FUCheckIconList(listFrame, this, ID_GEOFILTER_LIST,
                                    ICONLIST_AUTOSIZE | ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL);
  filterList_->appendHeader("Enable", nullptr, 45);
  filterList_->appendHeader("Name", nullptr, 200);
  filterList_->appendHeader("Shape", nullptr, 80);
  // The header would normally report to the list itself. Sending its messages here lets this frame
  // choose the sort, and is why onChgListHeader has to pass width changes on to the list.
  filterList_->getHeader()->setTarget(this);
  filterList_->getHeader()->setSelector(ID_LIST_HEADER);
  filterList_->setSortFunc(filtersSort_);

  auto* settingsColumn = new FXVerticalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* group = new FXGroupBox(settingsColumn, "Geographic Zone Settings", FRAME_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0,
                               4, 4, 4, 4, 4, 4);
  settingsHolder_ = new FXVerticalFrame(group, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* nameRow = new FXHorizontalFrame(settingsHolder_, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(nameRow, "Name:\tName by which to identify this zone\tName by which to identify this zone", nullptr,
              LAYOUT_CENTER_Y, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  // Unlike most fields, this one is kept in a member, because the button update handler reads its
  // text while the user is still typing.
  nameField_ = new FXTextField(nameRow, 20, this, ID_NAME,
                               FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, PAD, PAD,
                               PAD, PAD);
  new FXLabel(nameRow, "Shape:\tShape of zone\tShape of zone", nullptr, LAYOUT_CENTER_Y, 0, 0, 0, 0, PAD, PAD, PAD,
              PAD);
  auto* shapeFrame = new FXHorizontalFrame(nameRow, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                           4);
  shapeBox_ = new FUListBox(shapeFrame, this, ID_SHAPE, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN,
                            0, 0, 0, 0, PAD, PAD, PAD, PAD);
  // The item order has to match the SHAPE_ values: onCmdShape stores the chosen index as
  // shapeType_, and onUpdInputs selects the item by that same number.
  shapeBox_->appendItem("Circle");
  shapeBox_->appendItem("2D Polygon");
  shapeBox_->appendItem("3D Volume");
  shapeBox_->setNumVisible(3);

  // The pages are created in the order circle, polygon, volume, since updateBoundsFrame_ opens the
  // child whose position equals shapeType_.
  switcher_ = new FXSwitcher(group, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  circlePage_ = new FXVerticalFrame(switcher_, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* circleMatrix = new FXMatrix(circlePage_, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  const FXuint fieldOptions = FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN;
  new FXLabel(circleMatrix, LAT_LABEL, nullptr, LABEL_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  // No pointer to this field is kept. Its id tells the handlers which value it stands for, and
  // they reach the widget through the sender of the message.
  new FXTextField(circleMatrix, 15, this, ID_CIRCLE_LAT, fieldOptions, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXLabel(circleMatrix, LON_LABEL, nullptr, LABEL_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXTextField(circleMatrix, 15, this, ID_CIRCLE_LON, fieldOptions, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXLabel(circleMatrix, "Radius (m):", nullptr, LABEL_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  // TEXTFIELD_REAL limits typing to the characters of a real number. The angle fields go without
  // it because they also take degree, minute and second texts.
  new FXTextField(circleMatrix, 15, this, ID_CIRCLE_RADIUS, fieldOptions | TEXTFIELD_REAL, 0, 0, 0, 0, PAD, PAD, PAD,
                  PAD);
  // There is one such line per page, indexed by shape; it shows how a typed angle was understood
  // or what is wrong with a value.
  readingLabels_[SHAPE_CIRCLE] = new FXLabel(circlePage_, "", nullptr, LABEL_NORMAL | JUSTIFY_LEFT | LAYOUT_FILL_X, 0,
                                             0, 0, 0, PAD, PAD, 0, 0);
  buildVertexPage_(false);
  buildVertexPage_(true);

  // The banner sits outside the switcher, so it stays in place whichever shape page is open.
  filterChangeLabel_ = bannerKeepingItsSpace(group, "Unsaved Changes To Selected Geographic Zone");

  auto* buttonRow = new FXHorizontalFrame(settingsColumn, PACK_UNIFORM_WIDTH | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 0, 4,
                                          4, 4);
  new FXButton(buttonRow, "Add", nullptr, this, ID_FILTER_ADD, FRAME_RAISED | LAYOUT_FILL_X, 0, 0, 0, 0, PAD, PAD, PAD,
               PAD);
  new FXButton(buttonRow, "Update", nullptr, this, ID_FILTER_UPDATE, FRAME_RAISED | LAYOUT_FILL_X, 0, 0, 0, 0, PAD,
               PAD, PAD, PAD);
  new FXButton(buttonRow, "Remove", nullptr, this, ID_FILTER_REMOVE, FRAME_RAISED | LAYOUT_FILL_X, 0, 0, 0, 0, PAD,
               PAD, PAD, PAD);

  // This runs after both vertex pages are built, because buildVertexPage_ is what sets the two
  // point labels.
  for (FXLabel* label : {filterChangeLabel_, polyPointLabel_, volPointLabel_})
  {
    label->setBackColor(CHANGE_LABEL_COLOR);
    label->hide();
  }
}

// Builds the polygon or the volume page from one layout. The flag picks the message ids and adds
// the altitude column and field; the widgets used later are stored in the matching members at the
// end.
void FUGeoFilterFrame::buildVertexPage_(bool volume)
{
  auto* page = new FXHorizontalFrame(switcher_, PACK_UNIFORM_WIDTH | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);

  auto* left = new FXVerticalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* listFrame =
      new FXHorizontalFrame(left, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // Single selection, because the point fields edit one vertex at a time.
  auto* list = new FXIconList(listFrame, this, volume ? ID_VOL_LIST : ID_POLY_LIST,
                              ICONLIST_DETAILED | ICONLIST_SINGLESELECT | LAYOUT_FILL);
  list->appendHeader("Latitude", nullptr, 100);
  list->appendHeader("Longitude", nullptr, 100);
  if (volume)
    list->appendHeader("Altitude", nullptr, 100);
  auto* buttons = new FXHorizontalFrame(left, PACK_UNIFORM_HEIGHT | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXButton(buttons, volume ? "" : "\tMove the selected vertex up the list.\tMove the selected vertex up the list.",
               upIcon_, this, volume ? ID_VOL_UP : ID_POLY_UP, BUTTON_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXButton(buttons,
               volume ? "" : "\tMove the selected vertex down the list.\tMove the selected vertex down the list.",
               downIcon_, this, volume ? ID_VOL_DOWN : ID_POLY_DOWN, BUTTON_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  auto* clearRow = new FXHorizontalFrame(buttons, PACK_UNIFORM_WIDTH | LAYOUT_FILL_X | LAYOUT_RIGHT, 0, 0, 0, 0, 0, 0,
                                         0, 0, 4, 4);
  new FXButton(clearRow, "Clear", nullptr, this, volume ? ID_VOL_CLEAR : ID_POLY_CLEAR, BUTTON_NORMAL | LAYOUT_RIGHT,
               0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXSeparator(left, SEPARATOR_GROOVE | LAYOUT_FILL_Y);

  auto* right = new FXVerticalFrame(page, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* matrix = new FXMatrix(right, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  const FXuint fieldOptions = FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL | LAYOUT_FILL_COLUMN;
  new FXLabel(matrix, LAT_LABEL, nullptr, LABEL_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXTextField(matrix, 15, this, volume ? ID_VOL_LAT : ID_POLY_LAT, fieldOptions, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXLabel(matrix, LON_LABEL, nullptr, LABEL_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  new FXTextField(matrix, 15, this, volume ? ID_VOL_LON : ID_POLY_LON, fieldOptions, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
  if (volume)
  {
    new FXLabel(matrix, "Alt (m):", nullptr, LABEL_NORMAL, 0, 0, 0, 0, PAD, PAD, PAD, PAD);
    volAltField_ = new FXTextField(matrix, 15, this, ID_VOL_ALT, fieldOptions | TEXTFIELD_REAL, 0, 0, 0, 0, PAD, PAD,
                                   PAD, PAD);
  }
  // The shape value serves as index here, in line with the page numbers that pageOf gives for
  // these fields.
  readingLabels_[volume ? SHAPE_VOLUME : SHAPE_POLYGON] =
      new FXLabel(right, "", nullptr, LABEL_NORMAL | JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, PAD, PAD, 0, 0);
  FXLabel* pointLabel = bannerKeepingItsSpace(right, "Unsaved Changes To Selected Point");
  auto* row = new FXHorizontalFrame(right, PACK_UNIFORM_WIDTH | LAYOUT_FILL_X | LAYOUT_BOTTOM, 0, 0, 0, 0, 0, 0, 0, 0,
                                    4, 4);
  const FXuint buttonOptions = FRAME_RAISED | FRAME_THICK | (volume ? LAYOUT_FILL : LAYOUT_FILL_X);
  new FXButton(row, "Add", nullptr, this, volume ? ID_VOL_ADD : ID_POLY_ADD, buttonOptions, 0, 0, 0, 0, PAD, PAD, PAD,
               PAD);
  new FXButton(row, "Update", nullptr, this, volume ? ID_VOL_UPDATE : ID_POLY_UPDATE, buttonOptions, 0, 0, 0, 0, PAD,
               PAD, PAD, PAD);
  new FXButton(row, "Remove", nullptr, this, volume ? ID_VOL_REMOVE : ID_POLY_REMOVE, buttonOptions, 0, 0, 0, 0, PAD,
               PAD, PAD, PAD);

  if (volume)
  {
    // Besides being kept for later use, volList_ is what the vertex helpers compare a list with to
    // decide whether its points carry an altitude.
    volList_ = list;
    volClearRow_ = clearRow;
    volPointLabel_ = pointLabel;
  }
  else
  {
    polyList_ = list;
    polyClearRow_ = clearRow;
    polyPointLabel_ = pointLabel;
  }
}

// Runs while the child widgets still exist: the base class destroys them afterwards, and FOX lists
// do not free item data, so the vertex arrays have to be released first.
FUGeoFilterFrame::~FUGeoFilterFrame()
{
  delete upIcon_;
  delete downIcon_;
  clearVertices_(polyList_);
  clearVertices_(volList_);
  // The listener leaves the manager before it is deleted, otherwise a later report would go to
  // freed memory.
  if (manager_ != nullptr)
    manager_->removeListener(listener_);
  delete listener_;
}

// ---- rows of the zone list ----

FXString FUGeoFilterFrame::rowText_(const UTILS::GeoFilter* zone)
{
  const char* shape = "UNKNOWN";
  switch (zone->getType())
  {
    case UTILS::GeoFilter::GEO_FILTER_CIRCLE:
      shape = "Circle";
      break;
    case UTILS::GeoFilter::GEO_FILTER_2D_POLYGON:
      shape = "Polygon";
      break;
    case UTILS::GeoFilter::GEO_FILTER_3D_VOLUME:
      shape = "Volume";
      break;
  }
  return FXString("\t") + zone->getName().c_str() + "\t" + shape;
}

// Gives the zone behind a row, or null for a row outside the list, which covers the -1 that FOX
// uses for no item. The zone belongs to the manager and must not be deleted through this pointer.
const UTILS::GeoFilter* FUGeoFilterFrame::rowFilter_(FXint row) const
{
  if (row < 0 || row >= filterList_->getNumItems())
    return nullptr;
  return static_cast<const UTILS::GeoFilter*>(filterList_->getItemData(row));
}

// FOX keeps the current item apart from the selection, so a row can be current without being
// selected. Update needs a row that is both, and gets -1 otherwise.
FXint FUGeoFilterFrame::selectedCurrentRow_() const
{
  const FXint current = filterList_->getCurrentItem();
  return (current >= 0 && filterList_->isItemSelected(current)) ? current : -1;
}

// Rows are matched by pointer and not by name, so a zone that is not listed changes nothing. The
// callback is not told from here, since the caller already knows the state it sets.
void FUGeoFilterFrame::setEnableState(const UTILS::GeoFilter* zone, bool enabled)
{
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
  {
    if (rowFilter_(i) == zone)
    {
      filterList_->setItemCheck(i, enabled ? 1 : 0, false);
      return;
    }
  }
}

// Passes the check box of a row to the callback. The state is read from the row itself, so the
// result does not depend on which message led here.
void FUGeoFilterFrame::updateActiveState_(FXint row)
{
  const UTILS::GeoFilter* zone = rowFilter_(row);
  if (callback_ != nullptr && zone != nullptr)
    callback_->enableStateChanged(zone, filterList_->isItemChecked(row) != 0);
}

// Serves both the manager's reports and the zones found at construction. A new zone starts out
// enabled, in the list and for the callback.
void FUGeoFilterFrame::filterAdded(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  // FOX item data is an untyped, non-const pointer, hence the cast; rowFilter_ hands it back as
  // const.
  const FXint row = filterList_->appendItem(rowText_(zone), 0, nullptr, nullptr, const_cast<UTILS::GeoFilter*>(zone));
  filterList_->setItemCheck(row, 1, false);
  if (callback_ != nullptr)
    callback_->enableStateChanged(zone, true);
}

// The zone is compared by address and passed on, but not read. The callback hears of it once the
// row is gone; a zone without a row is ignored.
void FUGeoFilterFrame::filterRemoved(const UTILS::GeoFilter* zone)
{
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
  {
    if (rowFilter_(i) == zone)
    {
      filterList_->removeItem(i, false);
      if (callback_ != nullptr)
        callback_->removeState(zone);
      return;
    }
  }
}

// Swaps the pointer in place, so a replaced zone keeps its row, its check and its position. The
// row text is left as it was; filterUpdated is what refreshes the name and shape.
void FUGeoFilterFrame::filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement)
{
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
  {
    if (rowFilter_(i) == old)
    {
      filterList_->setItemData(i, const_cast<UTILS::GeoFilter*>(replacement));
      return;
    }
  }
}

// Rewrites the row only when its text really differs, which avoids needless list updates when just
// the bounds of a zone changed.
void FUGeoFilterFrame::filterUpdated(const UTILS::GeoFilter* zone)
{
  if (zone == nullptr)
    return;
  const FXString text = rowText_(zone);
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
  {
    if (rowFilter_(i) == zone && filterList_->getItemText(i) != text)
      filterList_->setItemText(i, text);
  }
}

// The rows do not own their zones, so nothing is freed here, unlike in clearVertices_.
void FUGeoFilterFrame::clearedAll() { filterList_->clearItems(false); }

// ---- vertex lists ----

const double* FUGeoFilterFrame::vertex_(const FXIconList* list, FXint index)
{
  if (index < 0 || index >= list->getNumItems())
    return nullptr;
  return static_cast<const double*>(list->getItemData(index));
}

namespace
{
// Uses six decimals: 0.5 radians of latitude reads "28.647890". The text is for display, and zones
// are built from the full doubles in the item data.
FXString vertexText(bool volume, const double* v)
{
  std::string text =
      korvCore::realText(v[0] * DEG_PER_RAD, 'f', 6) + "\t" + korvCore::realText(v[1] * DEG_PER_RAD, 'f', 6);
  if (volume)
    text += "\t" + korvCore::realText(v[2], 'f', 6);
  return FXString(text.c_str());
}

// The caller owns the result and releases it with delete[]. A polygon point has two elements, so
// v[2] may be read for volume points only.
double* newVertex(bool volume, double lat, double lon, double alt)
{
  double* v = new double[volume ? 3 : 2];
  v[0] = lat;
  v[1] = lon;
  if (volume)
    v[2] = alt;
  return v;
}
}

void FUGeoFilterFrame::appendVertex_(FXIconList* list, double lat, double lon, double alt)
{
  insertVertex_(list, list->getNumItems(), lat, lon, alt);
}

// Takes ownership of a new array through the item data. The index is clamped to 0 up to the item
// count, so in a list of three rows 7 becomes 3 and appends.
void FUGeoFilterFrame::insertVertex_(FXIconList* list, FXint index, double lat, double lon, double alt)
{
  // Whether points have an altitude is decided by which list was passed, so callers for the
  // polygon list can give any altitude; it is dropped.
  const bool volume = list == volList_;
  double* v = newVertex(volume, lat, lon, alt);
  list->insertItem(std::clamp(index, 0, list->getNumItems()), vertexText(volume, v), nullptr, nullptr, v, false);
}

// Frees the old array and stores a new one, so a pointer taken from vertex_ before this call is no
// longer valid. Without a current row the index is -1 and nothing happens.
void FUGeoFilterFrame::replaceVertex_(FXIconList* list, FXint index, double lat, double lon, double alt)
{
  if (index < 0 || index >= list->getNumItems())
    return;
  const bool volume = list == volList_;
  delete[] static_cast<double*>(list->getItemData(index));
  double* v = newVertex(volume, lat, lon, alt);
  list->setItemText(index, vertexText(volume, v));
  list->setItemData(index, v);
}

// The array has to be freed before the row goes, because the list drops its item without releasing
// the data.
void FUGeoFilterFrame::removeVertex_(FXIconList* list, FXint index)
{
  if (index < 0 || index >= list->getNumItems())
    return;
  delete[] static_cast<double*>(list->getItemData(index));
  list->removeItem(index, false);
}

// The data pointers are set to null as their arrays are freed, so no row refers to freed memory
// while the list is being emptied. A null list is accepted.
void FUGeoFilterFrame::clearVertices_(FXIconList* list)
{
  if (list == nullptr)
    return;
  for (FXint i = 0; i < list->getNumItems(); ++i)
  {
    delete[] static_cast<double*>(list->getItemData(i));
    list->setItemData(i, nullptr);
  }
  list->clearItems(false);
}

void FUGeoFilterFrame::hideChangeLabels_()
{
  hideLabel(filterChangeLabel_);
  hideLabel(polyPointLabel_);
  hideLabel(volPointLabel_);
}

// ---- the editor's state ----

void FUGeoFilterFrame::clearBoundsInputs_()
{
  circleLat_ = circleLon_ = radius_ = 0.0;
  polyLat_ = polyLon_ = 0.0;
  volLat_ = volLon_ = volAlt_ = 0.0;
  // Must be emptied along with the values, otherwise the update handler would go on showing an old
  // text in place of the zeros.
  unreadTexts_.clear();
  for (std::string& reading : readings_)
    reading.clear();
  showReadings_();
  clearVertices_(polyList_);
  clearVertices_(volList_);
  hideChangeLabels_();
}

// FXSwitcher opens its n-th child on ID_OPEN_FIRST + n, so shape 2 opens the third page, the
// volume.
void FUGeoFilterFrame::updateBoundsFrame_()
{
  switcher_->handle(this, FXSEL(SEL_COMMAND, FXSwitcher::ID_OPEN_FIRST + shapeType_), nullptr);
}

// Loads the current row's zone into the editor. With no current row the editor stays as it is.
void FUGeoFilterFrame::setBoundsInputs_()
{
  const FXint row = filterList_->getCurrentItem();
  const UTILS::GeoFilter* zone = rowFilter_(row);
  if (zone == nullptr)
    return;
  name_ = filterList_->getItemText(row).section('\t', 1).text();
  // The zone's type number is used directly as shape number, so the GEO_FILTER_ values have to
  // agree with the SHAPE_ values, the switcher pages and the shape box.
  shapeType_ = zone->getType();
  inRegion_ = zone->getInsideRegion();
  updateBoundsFrame_();
  // The clearing comes before the values are filled in, or it would wipe them. It also hides the
  // banners, as the editor now matches the stored zone.
  clearBoundsInputs_();
  if (const auto* circle = dynamic_cast<const UTILS::GeoFilterCircle*>(zone))
  {
    circleLat_ = circle->getRefLat();
    circleLon_ = circle->getRefLon();
    radius_ = circle->getRadius();
  }
  else if (const auto* polygon = dynamic_cast<const UTILS::GeoFilter2DPolygon*>(zone))
  {
    // In these vectors x is latitude and y is longitude, both in radians. The polygon list has no
    // altitude, so the 0.0 is dropped.
    for (const korvCore::Vec3& v : polygon->getVertices())
      appendVertex_(polyList_, v.x(), v.y(), 0.0);
  }
  else if (const auto* volume = dynamic_cast<const UTILS::GeoFilter3DVolume*>(zone))
  {
    for (const korvCore::Vec3& v : volume->getVertices())
      appendVertex_(volList_, v.x(), v.y(), v.z());
  }
}

// Empties the editor and deselects the current row, so what is typed next is not taken as an edit
// of the zone shown before. The chosen shape stays.
void FUGeoFilterFrame::resetInputFields()
{
  clearBoundsInputs_();
  name_.clear();
  const FXint current = filterList_->getCurrentItem();
  if (current >= 0)
    filterList_->deselectItem(current, true);
}

// Builds a new zone from the editor, or shows the reason and gives null. The caller owns the
// result until the manager accepts it. The value checks come before anything is allocated; the
// geometry checks need the built zone, so their failure paths delete it.
UTILS::GeoFilter* FUGeoFilterFrame::createGeoFilter_()
{
  UTILS::GeoFilter* zone = nullptr;
  // A value no zone may hold is refused here, by name, rather than saved and refused by
  // the next load of the file.
  const char* const caption = "Unable to create geofilter";
  if (shapeType_ == SHAPE_CIRCLE && refuseInputs_(caption, {ID_CIRCLE_LAT, ID_CIRCLE_LON, ID_CIRCLE_RADIUS}))
    return nullptr;
  if (shapeType_ == SHAPE_POLYGON || shapeType_ == SHAPE_VOLUME)
  {
    // The listed points count here, not the texts in the point fields: a half-typed point that was
    // not added does not stop the zone from being created.
    const std::string problem = shapeType_ == SHAPE_POLYGON ? vertexProblem_(polyList_, false)
                                                            : vertexProblem_(volList_, true);
    if (!problem.empty())
    {
      UTILS::showRefusal(this, caption, problem);
      return nullptr;
    }
  }
  switch (shapeType_)
  {
    case SHAPE_CIRCLE:
    {
      auto* circle = new UTILS::GeoFilterCircleImpl("");
      circle->setOrigin(circleLat_, circleLon_, 0.0);
      circle->setRadius(radius_);
      zone = circle;
      break;
    }
    case SHAPE_POLYGON:
    {
      auto* polygon = new UTILS::GeoFilter2DPolygonImpl("");
      // The first vertex doubles as the origin and is set before the points are added. An empty
      // list skips this block and leaves the judgement to the validation below.
      if (const double* first = vertex_(polyList_, 0))
      {
        polygon->setOrigin(first[0], first[1], 0.0);
        for (FXint i = 0; i < polyList_->getNumItems(); ++i)
        {
          const double* v = vertex_(polyList_, i);
          polygon->addVertex(v[0], v[1]);
        }
      }
      const int result = polygon->validatePolygon(-0.01f);
      if (result != 0)
      {
        displayPolygonErrorDialog_(result);
        delete polygon;
        return nullptr;
      }
      zone = polygon;
      break;
    }
    case SHAPE_VOLUME:
    {
      auto* volume = new UTILS::GeoFilter3DVolumeImpl("");
      if (const double* first = vertex_(volList_, 0))
      {
        // The volume's origin takes the altitude of the first vertex too, unlike the polygon's,
        // which uses 0.
        volume->setOrigin(first[0], first[1], first[2]);
        for (FXint i = 0; i < volList_->getNumItems(); ++i)
        {
          const double* v = vertex_(volList_, i);
          volume->addVertex(v[0], v[1], v[2]);
        }
      }
      // Unlike the polygon's separate check, this call both builds the volume from the vertices in
      // list order and reports a code for the texts in displayVolumeErrorDialog_.
      const int result = volume->createVolume();
      if (result != 0)
      {
        displayVolumeErrorDialog_(result);
        delete volume;
        return nullptr;
      }
      zone = volume;
      break;
    }
    default:
      return nullptr;
  }
  zone->setName(name_);
  zone->setInsideRegion(inRegion_);
  return zone;
}

// The result code is the index into the texts, so 2 means the polygon is not convex. The bound in
// the test has to grow with the table; codes outside it give "Unknown error."
void FUGeoFilterFrame::displayPolygonErrorDialog_(int result)
{
  static const char* const TEXTS[] = {"The polygon is valid.", "The polygon must have at least 3 vertices.",
                                      "The polygon must be convex."};
  const char* text = (result >= 0 && result <= 2) ? TEXTS[result] : "Unknown error.";
  UTILS::showRefusal(this, "Unable to create geofilter", text);
}

// Codes 0 to 5 index the table. The face texts rest on list order: with eight vertices, rows 1 to
// 4 form the first face and rows 5 to 8 the second.
void FUGeoFilterFrame::displayVolumeErrorDialog_(int result)
{
  static const char* const TEXTS[] = {
      "The volume is valid.",
      "The volume must have at least 6 vertices.",
      "The volume must have an even number of vertices.",
      "The first face of the volume (the first half of the list of vertices) must be convex.",
      "The second face of the volume (the last half of the list of vertices) must be convex.",
      ("All of the vertices in the higher face of the volume must have higher altitudes than all of the vertices in "
       "the lower face.\nThe first half and second half of the list of vertices represent both of these faces."),
  };
  const char* text = (result >= 0 && result <= 5) ? TEXTS[result] : "Unknown error.";
  UTILS::showRefusal(this, "Unable to create geofilter", text);
}

// ---- the zone list ----

long FUGeoFilterFrame::onCmdList(FXObject*, FXSelector, void*)
{
  setBoundsInputs_();
  return 1;
}

long FUGeoFilterFrame::onCheckListItem(FXObject*, FXSelector, void* data)
{
  // The message carries the row number inside the pointer argument; FXival is an integer wide
  // enough to take the pointer before it is narrowed.
  updateActiveState_(static_cast<FXint>(reinterpret_cast<FXival>(data)));
  return 1;
}

long FUGeoFilterFrame::onUncheckListItem(FXObject*, FXSelector, void* data)
{
  // The editor is emptied before the callback hears of the row, so it does not go on showing a
  // zone that was switched off.
  resetInputFields();
  updateActiveState_(static_cast<FXint>(reinterpret_cast<FXival>(data)));
  return 1;
}

// Adapts the shared comparison to FOX's two-argument callback by adding the static sort column and
// direction.
FXint FUGeoFilterFrame::filtersSort_(const FXIconItem* a, const FXIconItem* b)
{
  return UTILS::listCompareFunction(a, b, sortColumn_, sortDescending_);
}

// Compares by check box, which has no text to sort by. Ascending, a checked row against an
// unchecked one gives 1 and so comes later; descending turns that into -1. Rows in the same state
// compare equal.
FXint FUGeoFilterFrame::checkSort_(const FXIconItem* a, const FXIconItem* b)
{
  // The casts rely on the rows being items of the check list class, as those of filterList_ are.
  const bool checkedA = static_cast<const FUCheckIconListItem*>(a)->getChecked() != 0;
  const bool checkedB = static_cast<const FUCheckIconListItem*>(b)->getChecked() != 0;
  if (checkedA == checkedB)
    return 0;
  const FXint order = checkedA ? 1 : -1;  // ascending: unchecked first
  return sortDescending_ ? -order : order;
}

long FUGeoFilterFrame::onCmdListHeader(FXObject*, FXSelector, void* data)
{
  const FXint column = static_cast<FXint>(reinterpret_cast<FXival>(data));
  // Column 0 holds only the check box and its text is empty, so it needs its own comparison. The
  // function is chosen before the shared handler gets the click and the sort state to change.
  filterList_->setSortFunc(column == 0 ? checkSort_ : filtersSort_);
  return UTILS::onCmdListHeader(filterList_, data, &sortColumn_, &sortDescending_);
}

long FUGeoFilterFrame::onUpdListHeader(FXObject*, FXSelector, void*)
{
  return UTILS::onUpdListHeader(filterList_, sortColumn_, sortDescending_);
}

// Needed because buildWidgets_ pointed the header at this frame instead of at the list.
long FUGeoFilterFrame::onChgListHeader(FXObject* sender, FXSelector, void* data)
{
  // A column dragged to a new width: the list lays itself out again.
  return filterList_->handle(sender, FXSEL(SEL_CHANGED, FXIconList::ID_HEADER_CHANGE), data);
}

// Shows the visibility menu for the zone under the pointer. Visibility is held by the zone and set
// through the manager; it is separate from the check box in the first column.
long FUGeoFilterFrame::onListRightMouseClick(FXObject*, FXSelector, void* data)
{
  // Forgets the zone of an earlier click first, so a click that opens no menu leaves nothing for
  // the Hide and Show commands to act on.
  pendingFilter_ = nullptr;
  const auto* event = static_cast<const FXEvent*>(data);
  if (filterList_->getNumItems() == 0 || !menuAllowed_ || manager_ == nullptr || event == nullptr)
    return 0;
  // Window coordinates locate the row inside the list, while the popup further down needs root
  // coordinates, which are relative to the screen.
  const UTILS::GeoFilter* zone = rowFilter_(filterList_->getItemAt(event->win_x, event->win_y));
  if (zone == nullptr)
    return 0;
  pendingFilter_ = zone;
  FXint visible = 0;
  FXint hidden = 0;
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
  {
    // The conditional picks which counter to raise. With two visible zones and none hidden, Hide
    // All stays enabled and Show All is greyed out.
    if (const UTILS::GeoFilter* z = rowFilter_(i))
      (z->isVisible() ? visible : hidden) += 1;
  }
  auto* pane = new FXMenuPane(this);
  if (zone->isVisible())
    new FXMenuCommand(pane, "Hide", nullptr, this, ID_MENU_HIDE);
  else
    new FXMenuCommand(pane, "Show", nullptr, this, ID_MENU_SHOW);
  new FXMenuSeparator(pane);
  auto* showAll = new FXMenuCommand(pane, "Show All", nullptr, this, ID_MENU_SHOW_ALL);
  auto* hideAll = new FXMenuCommand(pane, "Hide All", nullptr, this, ID_MENU_HIDE_ALL);
  if (visible == 0)
    hideAll->disable();
  if (hidden == 0)
    showAll->disable();
  pane->create();
  pane->popup(nullptr, event->root_x, event->root_y);
  // Blocks until the menu is closed, so the pane can be deleted right after it, together with its
  // commands.
  getApp()->runPopup(pane);
  delete pane;
  return 1;
}

long FUGeoFilterFrame::onCmdHidePending(FXObject*, FXSelector, void*)
{
  // The zone was noted when the menu opened. It is cleared after use so that one click acts once.
  if (pendingFilter_ != nullptr && manager_ != nullptr)
  {
    manager_->setVisible(pendingFilter_, false);
    pendingFilter_ = nullptr;
  }
  return 1;
}

long FUGeoFilterFrame::onCmdShowPending(FXObject*, FXSelector, void*)
{
  if (pendingFilter_ != nullptr && manager_ != nullptr)
  {
    manager_->setVisible(pendingFilter_, true);
    pendingFilter_ = nullptr;
  }
  return 1;
}

// Goes over the listed zones whatever their selection or check state, and drops the pending zone
// because the menu has been answered.
void FUGeoFilterFrame::setAllVisible_(bool visible)
{
  if (manager_ == nullptr)
    return;
  // Collected first: a report may change the rows.
  std::vector<const UTILS::GeoFilter*> zones;
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
    zones.push_back(rowFilter_(i));
  for (const UTILS::GeoFilter* zone : zones)
    manager_->setVisible(zone, visible);
  pendingFilter_ = nullptr;
}

long FUGeoFilterFrame::onCmdShowAll(FXObject*, FXSelector, void*)
{
  setAllVisible_(true);
  return 1;
}

long FUGeoFilterFrame::onCmdHideAll(FXObject*, FXSelector, void*)
{
  setAllVisible_(false);
  return 1;
}

// ---- inputs ----

long FUGeoFilterFrame::onUpdInputs(FXObject* sender, FXSelector sel, void*)
{
  // A text that did not read as a number stays as typed.
  const auto unread = unreadTexts_.find(FXSELID(sel));
  if (unread != unreadTexts_.end())
  {
    // Takes precedence over the stored value, which still holds the last good number. Showing that
    // number would hide what the user has to correct.
    static_cast<FXTextField*>(sender)->setText(unread->second.c_str(), false);
    return 1;
  }
  switch (FXSELID(sel))
  {
    case ID_NAME:
      static_cast<FXTextField*>(sender)->setText(name_.c_str(), false);
      break;
    case ID_SHAPE:
    {
      // The box can lag behind shapeType_ after a zone of another shape is loaded. The page is
      // switched only when the two differ, not on each refresh.
      const FXint before = shapeBox_->getCurrentItem();
      shapeBox_->setCurrentItem(shapeType_, false);
      if (before != shapeType_)
        updateBoundsFrame_();
      break;
    }
    case ID_CIRCLE_LAT:
      static_cast<FXTextField*>(sender)->setText(degrees(circleLat_), false);
      break;
    case ID_CIRCLE_LON:
      static_cast<FXTextField*>(sender)->setText(degrees(circleLon_), false);
      break;
    case ID_CIRCLE_RADIUS:
      static_cast<FXTextField*>(sender)->setText(metres(radius_), false);
      break;
    case ID_POLY_LAT:
      static_cast<FXTextField*>(sender)->setText(degrees(polyLat_), false);
      break;
    case ID_POLY_LON:
      static_cast<FXTextField*>(sender)->setText(degrees(polyLon_), false);
      break;
    case ID_VOL_LAT:
      static_cast<FXTextField*>(sender)->setText(degrees(volLat_), false);
      break;
    case ID_VOL_LON:
      static_cast<FXTextField*>(sender)->setText(degrees(volLon_), false);
      break;
    case ID_VOL_ALT:
      static_cast<FXTextField*>(sender)->setText(metres(volAlt_), false);
      break;
    default:
      break;
  }
  return 1;
}

long FUGeoFilterFrame::onCmdName(FXObject* sender, FXSelector, void*)
{
  name_ = static_cast<FXTextField*>(sender)->getText().text();
  return 1;
}

// Runs on each edit of the name or of a circle field, before the text is parsed, so the banner
// appears as soon as typing starts.
long FUGeoFilterFrame::onChgFilter(FXObject*, FXSelector, void*)
{
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onCmdShape(FXObject*, FXSelector, void* data)
{
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(data));
  // An index outside the three shapes is ignored, since shapeType_ is used to pick a switcher page
  // and a zone class.
  if (index < SHAPE_CIRCLE || index > SHAPE_VOLUME)
    return 1;
  shapeType_ = index;
  // Bounds of one shape mean nothing to another, so values and vertex lists start afresh while the
  // typed name stays.
  clearBoundsInputs_();
  updateBoundsFrame_();
  return 1;
}

long FUGeoFilterFrame::onCmdCircle(FXObject* sender, FXSelector sel, void*)
{
  const std::string text = static_cast<FXTextField*>(sender)->getText().text();
  switch (FXSELID(sel))
  {
    case ID_CIRCLE_LAT:
      readAngle_(ID_CIRCLE_LAT, text, circleLat_);
      break;
    case ID_CIRCLE_LON:
      readAngle_(ID_CIRCLE_LON, text, circleLon_);
      break;
    // The message map sends just the three circle ids here, so what is left is the radius.
    default:
      readLength_(ID_CIRCLE_RADIUS, text, radius_);
      break;
  }
  return 1;
}

long FUGeoFilterFrame::onCmdPolygon(FXObject* sender, FXSelector sel, void*)
{
  const std::string text = static_cast<FXTextField*>(sender)->getText().text();
  // The map routes two ids here, so a field that is not the latitude is the longitude.
  const bool latitude = FXSELID(sel) == ID_POLY_LAT;
  readAngle_(latitude ? ID_POLY_LAT : ID_POLY_LON, text, latitude ? polyLat_ : polyLon_);
  return 1;
}

long FUGeoFilterFrame::onChgPolygon(FXObject*, FXSelector, void*)
{
  showLabel(polyPointLabel_);
  return 1;
}

long FUGeoFilterFrame::onCmdVolume(FXObject* sender, FXSelector sel, void*)
{
  const std::string text = static_cast<FXTextField*>(sender)->getText().text();
  switch (FXSELID(sel))
  {
    case ID_VOL_LAT:
      readAngle_(ID_VOL_LAT, text, volLat_);
      break;
    case ID_VOL_LON:
      readAngle_(ID_VOL_LON, text, volLon_);
      break;
    default:
      readLength_(ID_VOL_ALT, text, volAlt_);
      break;
  }
  return 1;
}

long FUGeoFilterFrame::onChgVolume(FXObject*, FXSelector, void*)
{
  showLabel(volPointLabel_);
  return 1;
}

namespace
{
// The shape page a field of the bounds is on, or -1.
int pageOf(FXuint field)
{
  switch (field)
  {
    case FUGeoFilterFrame::ID_CIRCLE_LAT:
    case FUGeoFilterFrame::ID_CIRCLE_LON:
    case FUGeoFilterFrame::ID_CIRCLE_RADIUS: return FUGeoFilterFrame::SHAPE_CIRCLE;
    case FUGeoFilterFrame::ID_POLY_LAT:
    case FUGeoFilterFrame::ID_POLY_LON: return FUGeoFilterFrame::SHAPE_POLYGON;
    case FUGeoFilterFrame::ID_VOL_LAT:
    case FUGeoFilterFrame::ID_VOL_LON:
    case FUGeoFilterFrame::ID_VOL_ALT: return FUGeoFilterFrame::SHAPE_VOLUME;
    default: return -1;
  }
}

bool isLatitudeField(FXuint field)
{
  return field == FUGeoFilterFrame::ID_CIRCLE_LAT || field == FUGeoFilterFrame::ID_POLY_LAT ||
         field == FUGeoFilterFrame::ID_VOL_LAT;
}
}

// Parses a degree text into radians. On failure the text is kept by field and the old value stays;
// on success the value is stored even when no zone may hold it, and the problem is shown at once
// but refused only when the user adds or updates.
void FUGeoFilterFrame::readAngle_(FXuint field, const std::string& text, double& value)
{
  const bool latitude = isLatitudeField(field);
  const UTILS::ZoneValue kind = latitude ? UTILS::ZoneValue::LATITUDE : UTILS::ZoneValue::LONGITUDE;
  double read = 0.0;
  std::string why;
  if (korvCore::getAngleFromDegreeString(text, true, read, why) != 0)
  {
    // The text is stored before inputProblem_ is called, because that method looks it up to
    // explain what is wrong.
    unreadTexts_[field] = text;
    setReading_(pageOf(field), inputProblem_(field, value, kind));
    return;
  }
  // Dropping the old text lets the field show the parsed value again. It must also happen before
  // inputProblem_, which would otherwise report the stale text.
  unreadTexts_.erase(field);
  value = read;
  // A text of degrees, minutes and seconds is shown as it was read: "48,5" is 48
  // degrees 5 minutes, which a person who meant 48.5 sees here; one no zone may hold
  // is said so at once.
  std::string reading = inputProblem_(field, value, kind);
  double plain = 0.0;
  // A plain decimal such as "48.5" needs no explanation, so the reading stays empty. Texts that
  // are valid angles but not plain numbers get one.
  if (reading.empty() && !korvCore::isValidNumber(trimmed(text.c_str()), plain, true))
  {
    const std::string shown =
        latitude ? korvCore::printLatitude(read, korvCore::FMT_DEGREES_MINUTES_SECONDS, false, 2, korvCore::DEG_SYM_UTF8)
                 : korvCore::printLongitude(read, korvCore::FMT_DEGREES_MINUTES_SECONDS, false, 2,
                                            korvCore::DEG_SYM_UTF8);
    reading = std::string(latitude ? "Lat " : "Lon ") + korvCore::drawableUtf8(trimmed(text.c_str())) + " is " + shown;
  }
  setReading_(pageOf(field), reading);
}

// A page has one line for its fields, so the reading of the latest field replaces the one before,
// and an empty text clears the line.
void FUGeoFilterFrame::setReading_(int page, const std::string& text)
{
  if (page < 0 || page >= 3)
    return;
  readings_[page] = text;
  showReadings_();
}

void FUGeoFilterFrame::showReadings_()
{
  for (int page = 0; page < 3; ++page)
  {
    if (readingLabels_[page] == nullptr)
      continue;
    const std::string& text = readings_[page];
    // Setting a label's text causes a new layout, so it is done only when the text differs.
    if (readingLabels_[page]->getText() != text.c_str())
      readingLabels_[page]->setText(text.c_str());
  }
}

// Reads a radius or an altitude in metres. As with angles, a text that is no number leaves the old
// value in place and is remembered by field.
void FUGeoFilterFrame::readLength_(FXuint field, const std::string& text, double& value)
{
  const UTILS::ZoneValue kind = field == ID_CIRCLE_RADIUS ? UTILS::ZoneValue::RADIUS : UTILS::ZoneValue::ALTITUDE;
  double read = 0.0;
  if (!korvCore::isValidNumber(trimmed(text.c_str()), read, true))
    unreadTexts_[field] = text;
  else
  {
    unreadTexts_.erase(field);
    value = read;
  }
  setReading_(pageOf(field), inputProblem_(field, value, kind));
}

// Gives a full sentence on what is wrong with a field or value, or an empty string. A field of 0
// means the value has no field behind it, as with a listed vertex, so unread texts are not
// consulted.
std::string FUGeoFilterFrame::inputProblem_(FXuint field, double value, UTILS::ZoneValue kind) const
{
  const std::string name = UTILS::zoneValueName(kind);
  const auto unread = field != 0 ? unreadTexts_.find(field) : unreadTexts_.end();
  const bool angle = kind == UTILS::ZoneValue::LATITUDE || kind == UTILS::ZoneValue::LONGITUDE;
  // An unread text is reported before the value is judged, because the value then is an older
  // number that the user no longer sees.
  if (unread != unreadTexts_.end())
  {
    if (trimmed(unread->second.c_str()).empty())
      return name + " is empty.";
    std::string why = "is not a number";
    double ignored = 0.0;
    // Parsed again just to get the parser's own reason; the number is thrown away. Lengths have no
    // such reason and keep the general wording.
    if (angle)
      korvCore::getAngleFromDegreeString(unread->second, true, ignored, why);
    return name + " \"" + korvCore::quotedForMessage(unread->second) + "\" " + why + ".";
  }
  const std::string problem = UTILS::zoneValueProblem(value, kind, angle);
  if (problem.empty())
    return std::string();
  // The value is repeated as the fields show it, so an altitude of 12.5 appears as "12.5 m", while
  // angles are given in degrees without a unit.
  return name + " " + (angle ? degrees(value).text() : metres(value).text() + std::string(" m")) + " " + problem + ".";
}

// Checks the fields in the order given and stops at the first problem, so the user gets one
// message at a time. True means the refusal was shown and the caller must not go on.
bool FUGeoFilterFrame::refuseInputs_(const char* caption, std::initializer_list<FXuint> fields)
{
  for (const FXuint field : fields)
  {
    std::string problem;
    switch (field)
    {
      case ID_CIRCLE_LAT: problem = inputProblem_(field, circleLat_, UTILS::ZoneValue::LATITUDE); break;
      case ID_CIRCLE_LON: problem = inputProblem_(field, circleLon_, UTILS::ZoneValue::LONGITUDE); break;
      case ID_CIRCLE_RADIUS: problem = inputProblem_(field, radius_, UTILS::ZoneValue::RADIUS); break;
      case ID_POLY_LAT: problem = inputProblem_(field, polyLat_, UTILS::ZoneValue::LATITUDE); break;
      case ID_POLY_LON: problem = inputProblem_(field, polyLon_, UTILS::ZoneValue::LONGITUDE); break;
      case ID_VOL_LAT: problem = inputProblem_(field, volLat_, UTILS::ZoneValue::LATITUDE); break;
      case ID_VOL_LON: problem = inputProblem_(field, volLon_, UTILS::ZoneValue::LONGITUDE); break;
      case ID_VOL_ALT: problem = inputProblem_(field, volAlt_, UTILS::ZoneValue::ALTITUDE); break;
      default: break;
    }
    if (!problem.empty())
    {
      UTILS::showRefusal(this, caption, problem);
      return true;
    }
  }
  return false;
}

// Checks the listed points themselves, since they can come from a loaded zone and not just from
// checked fields. Points are numbered from 1, so a problem in row index 2 begins with "Point 3: ".
std::string FUGeoFilterFrame::vertexProblem_(const FXIconList* list, bool withAltitude) const
{
  for (FXint i = 0; list != nullptr && i < list->getNumItems(); ++i)
  {
    const double* v = vertex_(list, i);
    if (v == nullptr)
      continue;
    std::string problem = inputProblem_(0, v[0], UTILS::ZoneValue::LATITUDE);
    if (problem.empty())
      problem = inputProblem_(0, v[1], UTILS::ZoneValue::LONGITUDE);
    // The altitude is looked at only when asked for, because a polygon point's array ends after
    // the longitude.
    if (problem.empty() && withAltitude)
      problem = inputProblem_(0, v[2], UTILS::ZoneValue::ALTITUDE);
    if (!problem.empty())
      return "Point " + std::to_string(i + 1) + ": " + problem;
  }
  return std::string();
}

// ---- zone buttons ----

// A name that the zones' keyword text (a plug-in's saved zones) cannot carry is
// refused here, where zones are named, rather than lost at the next save; so is one
// written as a different zone's name (the name key), which a file would hold twice.
bool FUGeoFilterFrame::refuseUnwritableName_(const UTILS::GeoFilter* zone, const char* caption,
                                             const UTILS::GeoFilter* replaced)
{
  const std::string& name = zone->getName();
  if (!UTILS::GeoFilterSerializer::isWritableName(name))
  {
    UTILS::showRefusal(this, caption,
                       "The name \"" + name +
                           "\" cannot be saved: a name may hold no double quote and no line break, and may not end "
                           "in a backslash.");
    return true;
  }
  // Without a key function or a manager there is nothing to compare with, and the name passes.
  if (!nameKey_ || manager_ == nullptr)
    return false;
  const std::string key = nameKey_(name);
  for (const UTILS::GeoFilter* held : manager_->getGeoFilters())
  {
    // Skips the zone being replaced, so an update does not clash with itself. An identical name is
    // skipped too, because the manager's own answer to addFilter or replaceFilter covers that
    // case.
    if (held == nullptr || held == replaced || held->getName() == name || nameKey_(held->getName()) != key)
      continue;
    UTILS::showRefusal(this, caption,
                       "The name \"" + korvCore::drawableUtf8(name) + "\" is written as that of the zone \"" +
                           korvCore::drawableUtf8(held->getName()) + "\" there already (\"" +
                           korvCore::drawableUtf8(key) + "\"): a file would hold two zones of one name.");
    return true;
  }
  return false;
}

long FUGeoFilterFrame::onCmdGeoFilterAdd(FXObject*, FXSelector, void*)
{
  UTILS::GeoFilter* zone = createGeoFilter_();
  if (zone == nullptr)
    return 1;
  if (refuseUnwritableName_(zone, "Unable to Add Geo-Filter "))
  {
    delete zone;
    return 1;
  }
  // The manager takes the zone over when it answers 0. Otherwise it still belongs to this method
  // and is deleted after its name was used in the message.
  if (manager_ == nullptr || manager_->addFilter(zone) != 0)
  {
    UTILS::showRefusal(this, "Unable to Add Geo-Filter ", "The name \"" + zone->getName() + "\" already used.");
    delete zone;
    return 1;
  }
  if (callback_ != nullptr)
    callback_->enableStateChanged(zone, true);
  resetInputFields();
  return 1;
}

long FUGeoFilterFrame::onCmdGeoFilterUpdate(FXObject*, FXSelector, void*)
{
  if (UTILS::GeoFilter* zone = createGeoFilter_())
  {
    // The new zone is built from the editor first and then takes the place of this row's zone,
    // rather than the old zone being changed in place.
    const FXint row = selectedCurrentRow_();
    if (row < 0)
    {
      delete zone;
    }
    else if (refuseUnwritableName_(zone, "Unable to Rename Geo-Filter ", rowFilter_(row)))
    {
      delete zone;
      return 1;
    }
    else if (manager_ == nullptr || manager_->replaceFilter(rowFilter_(row), zone) != 0)
    {
      UTILS::showRefusal(this, "Unable to Rename Geo-Filter ",
                         "The name \"" + zone->getName() + "\" already used.");
      delete zone;
      return 1;
    }
  }
  hideChangeLabels_();
  return 1;
}

long FUGeoFilterFrame::onCmdGeoFilterRemove(FXObject*, FXSelector, void*)
{
  // Collected before anything is removed, because each removal is reported back to filterRemoved,
  // which deletes a row and shifts the indices of those after it.
  std::vector<const UTILS::GeoFilter*> zones;
  for (FXint i = 0; i < filterList_->getNumItems(); ++i)
  {
    if (filterList_->isItemSelected(i))
      zones.push_back(rowFilter_(i));
  }
  if (manager_ != nullptr)
  {
    for (const UTILS::GeoFilter* zone : zones)
      manager_->removeFilter(zone);
  }
  resetInputFields();
  return 1;
}

long FUGeoFilterFrame::onUpdAddUpdateRemove(FXObject* sender, FXSelector sel, void*)
{
  // Reads the widget and not name_, which is set only when the entry is committed. This way Add
  // becomes available while the name is being typed.
  const bool named = !trimmed(nameField_->getText()).empty();
  const FXint selected = selectedCount(filterList_);
  switch (FXSELID(sel))
  {
    case ID_FILTER_ADD:
      UTILS::setSenderEnabled(sender, named);
      break;
    case ID_FILTER_UPDATE:
      // Update needs a single target: with two zones selected it is disabled, while Remove stays
      // enabled.
      UTILS::setSenderEnabled(sender, named && selected == 1);
      break;
    default:
      UTILS::setSenderEnabled(sender, selected > 0);
      break;
  }
  return 1;
}

// ---- vertex lists ----

long FUGeoFilterFrame::vertexListUp_(FXIconList* list)
{
  const FXint current = list->getCurrentItem();
  // FOX takes the new index first and the old one second. The row is moved as a whole, so its
  // vertex array goes with it and nothing has to be reallocated.
  if (current > 0 && current < list->getNumItems())
    list->moveItem(current - 1, current, false);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::vertexListDown_(FXIconList* list)
{
  const FXint current = list->getCurrentItem();
  // The last row cannot move down: with four rows, index 3 fails the test 3 < 3.
  if (current >= 0 && current < list->getNumItems() - 1)
    list->moveItem(current + 1, current, false);
  showLabel(filterChangeLabel_);
  return 1;
}

// The range test comes first, so the selection is not asked for row -1 when the list has no
// current item.
long FUGeoFilterFrame::updVertexUp_(FXIconList* list, FXObject* sender)
{
  const FXint current = list->getCurrentItem();
  UTILS::setSenderEnabled(sender, current > 0 && list->isItemSelected(current));
  return 1;
}

long FUGeoFilterFrame::updVertexDown_(FXIconList* list, FXObject* sender)
{
  const FXint current = list->getCurrentItem();
  UTILS::setSenderEnabled(sender, current >= 0 && current < list->getNumItems() - 1 && list->isItemSelected(current));
  return 1;
}

// Copies the clicked vertex into the point values, from where onUpdInputs shows it in the fields.
long FUGeoFilterFrame::onCmdPolyVertexList(FXObject*, FXSelector, void*)
{
  if (const double* v = vertex_(polyList_, polyList_->getCurrentItem()))
  {
    polyLat_ = v[0];
    polyLon_ = v[1];
    // Any text left unread is dropped, or the fields would keep showing it instead of the vertex,
    // and Add and Update would refuse it.
    unreadTexts_.erase(ID_POLY_LAT);
    unreadTexts_.erase(ID_POLY_LON);
    setReading_(SHAPE_POLYGON, std::string());
  }
  hideLabel(polyPointLabel_);
  return 1;
}

// Adding moves the change one level up: the point is now in the list, so its banner goes, but the
// zone itself is unchanged until its own Add or Update, so the zone banner comes up.
long FUGeoFilterFrame::onCmdPolyVertexAdd(FXObject*, FXSelector, void*)
{
  if (refuseInputs_("Unable to Add Point", {ID_POLY_LAT, ID_POLY_LON}))
    return 1;
  appendVertex_(polyList_, polyLat_, polyLon_, 0.0);
  polyList_->recalc();
  hideLabel(polyPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onCmdPolyVertexUpdate(FXObject*, FXSelector, void*)
{
  if (refuseInputs_("Unable to Update Point", {ID_POLY_LAT, ID_POLY_LON}))
    return 1;
  // The current row is the target; replaceVertex_ ignores the call when there is none. The 0.0 is
  // not stored, as polygon points have no altitude.
  replaceVertex_(polyList_, polyList_->getCurrentItem(), polyLat_, polyLon_, 0.0);
  hideLabel(polyPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

// No field check is needed here, since the typed values play no part in a removal.
long FUGeoFilterFrame::onCmdPolyVertexRemove(FXObject*, FXSelector, void*)
{
  removeVertex_(polyList_, polyList_->getCurrentItem());
  hideLabel(polyPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onUpdPolyVertexUpdateRemove(FXObject* sender, FXSelector, void*)
{
  // The list allows one selected row, so the count is 0 or 1.
  UTILS::setSenderEnabled(sender, selectedCount(polyList_) > 0);
  return 1;
}

long FUGeoFilterFrame::onCmdPolyListUp(FXObject*, FXSelector, void*) { return vertexListUp_(polyList_); }
long FUGeoFilterFrame::onCmdPolyListDown(FXObject*, FXSelector, void*) { return vertexListDown_(polyList_); }

long FUGeoFilterFrame::onCmdPolyListClear(FXObject*, FXSelector, void*)
{
  // Empties the list only; the point fields keep their values, so they can be used for a new first
  // point.
  clearVertices_(polyList_);
  hideLabel(polyPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onUpdPolyListUp(FXObject* sender, FXSelector, void*) { return updVertexUp_(polyList_, sender); }
long FUGeoFilterFrame::onUpdPolyListDown(FXObject* sender, FXSelector, void*)
{
  return updVertexDown_(polyList_, sender);
}

// Works like its polygon counterpart but also loads the altitude, which is there because the rows
// of volList_ have three elements.
long FUGeoFilterFrame::onCmdVolVertexList(FXObject*, FXSelector, void*)
{
  if (const double* v = vertex_(volList_, volList_->getCurrentItem()))
  {
    volLat_ = v[0];
    volLon_ = v[1];
    volAlt_ = v[2];
    unreadTexts_.erase(ID_VOL_LAT);
    unreadTexts_.erase(ID_VOL_LON);
    unreadTexts_.erase(ID_VOL_ALT);
    setReading_(SHAPE_VOLUME, std::string());
  }
  hideLabel(volPointLabel_);
  return 1;
}

long FUGeoFilterFrame::onCmdVolVertexAdd(FXObject*, FXSelector, void*)
{
  // The altitude is checked along with the angles, so a point with an unread altitude does not
  // enter the list with an older value.
  if (refuseInputs_("Unable to Add Point", {ID_VOL_LAT, ID_VOL_LON, ID_VOL_ALT}))
    return 1;
  appendVertex_(volList_, volLat_, volLon_, volAlt_);
  volList_->recalc();
  hideLabel(volPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onCmdVolVertexUpdate(FXObject*, FXSelector, void*)
{
  if (refuseInputs_("Unable to Update Point", {ID_VOL_LAT, ID_VOL_LON, ID_VOL_ALT}))
    return 1;
  // As for polygons, this changes the listed point only; the zone takes it over when the zone
  // itself is updated.
  replaceVertex_(volList_, volList_->getCurrentItem(), volLat_, volLon_, volAlt_);
  hideLabel(volPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onCmdVolVertexRemove(FXObject*, FXSelector, void*)
{
  removeVertex_(volList_, volList_->getCurrentItem());
  hideLabel(volPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onUpdVolVertexUpdateRemove(FXObject* sender, FXSelector, void*)
{
  UTILS::setSenderEnabled(sender, selectedCount(volList_) > 0);
  return 1;
}

long FUGeoFilterFrame::onCmdVolListUp(FXObject*, FXSelector, void*) { return vertexListUp_(volList_); }
long FUGeoFilterFrame::onCmdVolListDown(FXObject*, FXSelector, void*) { return vertexListDown_(volList_); }

// Like the polygon version, it frees the arrays through clearVertices_ and marks the zone as
// changed.
long FUGeoFilterFrame::onCmdVolListClear(FXObject*, FXSelector, void*)
{
  clearVertices_(volList_);
  hideLabel(volPointLabel_);
  showLabel(filterChangeLabel_);
  return 1;
}

long FUGeoFilterFrame::onUpdVolListUp(FXObject* sender, FXSelector, void*) { return updVertexUp_(volList_, sender); }
long FUGeoFilterFrame::onUpdVolListDown(FXObject* sender, FXSelector, void*) { return updVertexDown_(volList_, sender); }

// Writes metres with at most two decimals and no trailing zeros. The result is for display, so the
// stored value can be finer than what the field shows.
std::string FUGeoFilterFrame::lengthText(double metres)
{
  // Infinities and NaN have no decimals to trim, so they skip the steps below.
  if (!std::isfinite(metres))
    return korvCore::realText(metres);
  std::string text = korvCore::realText(metres, 'f', 2);
  const std::size_t point = text.find('.');
  if (point != std::string::npos)
  {
    const std::size_t last = text.find_last_not_of('0');
    // If the last character that is not a zero is the point itself, the point goes too: "1500.00"
    // becomes "1500", while "12.50" becomes "12.5". Zeros before the point are kept because the
    // search stops at the point.
    text.erase(last == point ? point : last + 1);
  }
  // Rounding can leave a bare minus sign on zero: -0.001 becomes "-0.00" and is trimmed to "-0"
  // before this call.
  return korvCore::withoutNegativeZero(text);
}
