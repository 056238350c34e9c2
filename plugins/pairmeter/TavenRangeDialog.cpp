/*
 * Shows a live table of range calculations, one row for each pair of entities, inside a dialog
 * with a right-click menu. Both public constructors run build_, which makes the list, menu and two
 * helper dialogs and starts a timer. A pair picked in the chooser comes back as a command, becomes
 * a heap-allocated RangeEntityPair attached to its list item, and is turned into tab-separated
 * text by getItemText_. Each timer tick rebuilds those texts when the clock has moved or dirty_ is
 * set. The preferences object is shared, not owned: it supplies units, mask, font and colours, and
 * receives column widths and window geometry.
 */
#include "plugins/pairmeter/TavenRangeDialog.h"

#include <cmath>

#include <fox-1.6/fx.h>

#include "core/Constants.h"
#include "framework/common/PICommonTimeouts.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataRecords.h"
#include "framework/display/PIKorvidApplication.h"
#include "plugins/pairmeter/EntityNames.h"
#include "plugins/pairmeter/RangeOptionsDialog.h"
#include "plugins/pairmeter/RangePairDialog.h"
#include "plugins/pairmeter/TavenPrefs.h"
#include "utils/FUHTMLLaunch.h"
#include "utils/UnitConvenienceFunctions.h"

// Header messages other than right clicks must reach the list as well, so they go through
// onCmdHeaderForward or, for a resized column, onCmdListHeaderResize. The last entry has id 0
// because FOX sends a window's own configure event with that id.
FXDEFMAP(TavenRangeDialog) TavenRangeDialogMap[] = {
    FXMAPFUNC(FX::SEL_TIMEOUT, TavenRangeDialog::ID_TIMER, TavenRangeDialog::onTimeout),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_REMOVE, TavenRangeDialog::onCmdRemoveSelections),
    FXMAPFUNC(FX::SEL_UPDATE, TavenRangeDialog::ID_REMOVE, TavenRangeDialog::onUpdRemoveSelections),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, TavenRangeDialog::ID_LIST, TavenRangeDialog::onCmdRightClick),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, TavenRangeDialog::ID_HEADER, TavenRangeDialog::onCmdRightClick),
    FXMAPFUNC(FX::SEL_CHANGED, TavenRangeDialog::ID_HEADER, TavenRangeDialog::onCmdListHeaderResize),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_HEADER, TavenRangeDialog::onCmdHeaderForward),
    FXMAPFUNC(FX::SEL_CLICKED, TavenRangeDialog::ID_HEADER, TavenRangeDialog::onCmdHeaderForward),
    FXMAPFUNC(FX::SEL_CONFIGURE, TavenRangeDialog::ID_HEADER, TavenRangeDialog::onCmdHeaderForward),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_SHOW_OPTIONS, TavenRangeDialog::onCmdShowOptions),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_HELP, TavenRangeDialog::onCmdHelp),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_ADD_PAIR_MENU, TavenRangeDialog::onCmdAddPairMenu),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_ADD_PAIR, TavenRangeDialog::onCmdAddPair),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_OPTIONS_DIALOG, TavenRangeDialog::onCmdOptionsDialog),
    FXMAPFUNC(FX::SEL_COMMAND, TavenRangeDialog::ID_RESET_COLUMNS, TavenRangeDialog::onCmdResetColumns),
    FXMAPFUNC(FX::SEL_CONFIGURE, 0, TavenRangeDialog::onConfigure),
};
FXIMPLEMENT(TavenRangeDialog, FUDialogBox, TavenRangeDialogMap, ARRAYNUMBER(TavenRangeDialogMap))

const char* const TavenRangeDialog::NO_ENTRY = "---";

const char* const TavenRangeDialog::COLUMN_HEADERS[NUM_COLUMNS] = {
    "Begin",    "End",     "Gnd Dist", "Slant Dist", "Alt",        "Down Rng",         "Cross Rng",
    "Down Value", "Az(M)", "Az(T)",    "El(T)",      "Cmp(T)",     "Az(Ori)",          "El(Ori)",
    "Cmp(Ori)", "Az(Vel)", "El(Vel)",  "Cmp(Vel)",   "Aspect Ang", "Above Radio Horz", "Above Optical Horz",
    "Closing Vel", "Vel Delta", "Sep Vel", "RCS"};

// Parallel to COLUMN_HEADERS: entry i is both the mask bit that shows column i and the calculation
// requested for it, so a column inserted in one table must be inserted in the other, and the
// COLUMN_ constants and kindOf adjusted.
const std::uint64_t TavenRangeDialog::COLUMN_BITS[NUM_COLUMNS] = {
    0,       0,       0x1,      0x2,      0x4,      0x40,      0x80,        0x100,    0x2000000,
    0x200,   0x400,   0x800,    0x1000,   0x2000,   0x4000,    0x8000,      0x10000,  0x20000,
    0x800000000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x4000000};

namespace
{
constexpr double TWO_PI = 6.283185307179586;
// The same bit as COLUMN_BITS[COLUMN_AZ_T]; it is named separately because the magnetic azimuth is
// derived from this calculation too.
constexpr std::uint64_t TRUE_AZIMUTH = 0x200;
constexpr int COLUMN_AZ_M = 8;
constexpr int COLUMN_AZ_T = 9;
constexpr int COLUMN_RADIO = 19;
constexpr int COLUMN_OPTICAL = 20;
constexpr int COLUMN_RCS = 24;
// In milliseconds, as FOX timeouts are.
constexpr int DEFAULT_INTERVAL = 1000;

enum class Kind
{
  Distance,
  Altitude,
  Angle,
  Speed,
  Flag,
  Raw
};

// Picks the unit conversion from the column index. Altitude has to be tested first because 4 also
// lies inside the distance range 2 to 7. What falls through is 21 to 23, the velocities; the name
// columns 0 and 1 are not passed in.
Kind kindOf(int column)
{
  if (column == 4)
    return Kind::Altitude;
  if (column >= 2 && column <= 7)
    return Kind::Distance;
  if (column >= 8 && column <= 18)
    return Kind::Angle;
  if (column == COLUMN_RADIO || column == COLUMN_OPTICAL)
    return Kind::Flag;
  if (column == COLUMN_RCS)
    return Kind::Raw;
  return Kind::Speed;
}

// An exact comparison with the host's sentinel. A NaN differs from every number and so passes,
// which is why the magnetic variance gets an extra isfinite test.
bool valid(double value) { return value != PIData::PI_INVALID_DOUBLE; }

// The format must hold exactly one conversion for a double. A result longer than 511 characters is
// cut, never written past the buffer.
std::string format(const std::string& numberFormat, double value)
{
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), numberFormat.c_str(), value);
  return buffer;
}

// " nm", or nothing for a unit without an abbreviation.
std::string suffix(UTILS::UnitType_t unit)
{
  const char* abbreviation = UTILS::unitsGetTypeAbbrevString(unit);
  return abbreviation != nullptr && *abbreviation != '\0' ? std::string(" ") + abbreviation : std::string();
}

// Takes radians, the unit in which the calculations deliver angles. The degree sign follows the
// number directly, while other units get a space and their abbreviation.
std::string angleText(const std::string& numberFormat, double radians, UTILS::UnitType_t unit)
{
  const double value = UTILS::unitsConvertValue(UTILS::UNITS_RADIANS, unit, radians);
  if (unit == UTILS::UNITS_DEGREES)
    return format(numberFormat, value) + korvCore::STR_DEGREE_SYMBOL_UTF8;
  return format(numberFormat, value) + suffix(unit);
}
}

// FXIMPLEMENT generates a factory that needs this constructor. It does not run build_, so the
// widget pointers stay null; flushRangeList and the destructor test list_ for that reason.
TavenRangeDialog::TavenRangeDialog() = default;

// Makes a free-standing window and leaves builtOnTop_ false. Without preferences the window is 540
// by 200 at the origin.
TavenRangeDialog::TavenRangeDialog(FX::FXApp* app, TavenPrefs* prefs)
    : FUDialogBox(app, "Range Data Dialog", FX::DECOR_ALL, prefs ? prefs->windowX : 0, prefs ? prefs->windowY : 0,
                  prefs ? prefs->windowWidth : 540, prefs ? prefs->windowHeight : 200),
      prefs_(prefs)
{
  build_();
}

// Makes a window owned by another, which FOX keeps above its owner. builtOnTop_ records this so
// that a caller can tell when the preference no longer matches and a rebuild is due.
TavenRangeDialog::TavenRangeDialog(FX::FXWindow* owner, TavenPrefs* prefs)
    : FUDialogBox(owner, "Range Data Dialog", FX::DECOR_ALL, prefs ? prefs->windowX : 0, prefs ? prefs->windowY : 0,
                  prefs ? prefs->windowWidth : 540, prefs ? prefs->windowHeight : 200),
      prefs_(prefs), builtOnTop_(true)
{
  build_();
}

void TavenRangeDialog::build_()
{
  using namespace FX;
  if (prefs_ != nullptr)
  {
    setMiniIcon(prefs_->smallRangeIcon);
    setIcon(prefs_->largeRangeIcon);
  }
  auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* frame = new FXHorizontalFrame(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  list_ = new FXIconList(frame, this, ID_LIST, ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X |
                                                    LAYOUT_FILL_Y);
  // The header's messages come here first (right clicks, resized columns); what the
  // list itself needs of them is passed on to it.
  list_->getHeader()->setTarget(this);
  // FXIconList normally targets its own header with ID_HEADER_CHANGE. This redirection takes those
  // messages away from it, and onCmdHeaderForward gives them back under that id.
  list_->getHeader()->setSelector(ID_HEADER);

  popup_ = new FXMenuPane(this);
  new FXMenuCommand(popup_, "Add Range Pair...\t\tAdds a new range tool pair", nullptr, this, ID_ADD_PAIR_MENU);
  new FXMenuCommand(popup_, "Remove\t\tRemoves the selected pairs from our list", nullptr, this, ID_REMOVE);
  new FXMenuCommand(popup_, "Reset Column Width\t\tResets the width of the columns to default values", nullptr, this,
                    ID_RESET_COLUMNS);
  new FXMenuSeparator(popup_);
  new FXMenuCommand(popup_, "Range Options...\t\tSet preferences for data display",
                    prefs_ != nullptr ? prefs_->smallOptionsIcon : nullptr, this, ID_SHOW_OPTIONS);
  new FXMenuCommand(popup_, "Help...\t\tDisplays the PDF Help File", nullptr, this, ID_HELP);

  buildPairDialog_();
  buildOptionsDialog_();

  // The headers must exist before updateHeaderSizes runs, since that call sets the width of
  // masked-out columns to zero. With null preferences it does nothing and all columns keep the
  // default width.
  for (int i = 0; i < NUM_COLUMNS; ++i)
    list_->appendHeader(COLUMN_HEADERS[i], nullptr,
                        prefs_ != nullptr ? prefs_->getColumnWidth(i) : TavenPrefs::DEFAULT_COLUMN_WIDTH);
  updateHeaderSizes();
  // A FOX timeout fires once; onTimeout arms the next one.
  getApp()->addTimeout(this, ID_TIMER, refreshInterval_());
  updateListFont(false);
  applyColors_();
}

// The owner is fixed at construction, so the on-top preference is read here and a later change
// needs a new dialog. Null preferences count as on top. Either way the chooser reports to this
// dialog with ID_ADD_PAIR.
void TavenRangeDialog::buildPairDialog_()
{
  if (prefs_ == nullptr || prefs_->onTopAddPair)
    pairDialog_ = new RangePairDialog(this, prefs_, this, ID_ADD_PAIR);
  else
    pairDialog_ = new RangePairDialog(getApp(), prefs_, this, ID_ADD_PAIR);
}

void TavenRangeDialog::buildOptionsDialog_()
{
  if (prefs_ == nullptr || prefs_->onTopOptions)
    optionsDialog_ = new RangeOptionsDialog(this, prefs_, this, ID_OPTIONS_DIALOG);
  else
    optionsDialog_ = new RangeOptionsDialog(getApp(), prefs_, this, ID_OPTIONS_DIALOG);
}

// The timer goes first so that it cannot fire into a destroyed object, and the rows are freed
// while the list still exists. The menu and helper dialogs are top-level windows, not children of
// this one, so they are deleted by hand.
TavenRangeDialog::~TavenRangeDialog()
{
  getApp()->removeTimeout(this, ID_TIMER);
  flushRangeList();
  delete popup_;
  delete optionsDialog_;
  delete pairDialog_;
  if (list_ != nullptr)
  {
    // The list and its header are child windows that outlive this destructor body. They are moved
    // to the application's font so that neither refers to listFont_ once it is deleted.
    list_->setFont(getApp()->getNormalFont());
    list_->getHeader()->setFont(getApp()->getNormalFont());
  }
  delete listFont_;
}

// Creating this window creates its children only; the menu and the two helper dialogs are separate
// top-level windows and need their own calls. The font made in build_ also gets its display
// resource here.
void TavenRangeDialog::create()
{
  FUDialogBox::create();
  popup_->create();
  optionsDialog_->create();
  pairDialog_->create();
  if (listFont_ != nullptr)
    listFont_->create();
}

// Read again at each tick, so a changed rate takes effect without restarting the timer. Missing
// preferences or a rate below 1 give 1000 ms, which keeps a zero from making the timer fire
// continuously.
int TavenRangeDialog::refreshInterval_() const
{
  return prefs_ != nullptr && prefs_->refreshRate >= 1 ? prefs_->refreshRate : DEFAULT_INTERVAL;
}

void TavenRangeDialog::applyColors_()
{
  if (prefs_ == nullptr)
    return;
  list_->setBackColor(prefs_->listBackground);
  list_->setTextColor(prefs_->listForeground);
}

// Replaces the pointer without taking ownership. Font, colours and column widths stay as they are
// until their update methods run.
void TavenRangeDialog::setPrefs(TavenPrefs* prefs)
{
  prefs_ = prefs;
  optionsDialog_->setPrefs(prefs);
}

// Builds the whole row as 25 fields separated by tabs, the form in which FXIconList splits text
// into columns. A null pair or null preferences give a single error word in the first column
// instead.
std::string TavenRangeDialog::getItemText_(const RangeEntityPair* pair) const
{
  if (pair == nullptr)
    return "ENTITY_ERROR";
  if (prefs_ == nullptr)
    return "PREFS_ERROR";
  const TavenPrefs& p = *prefs_;
  std::string text = pair->beginName + "\t" + pair->endName;
  // A precision of 2 gives "%.2lf", so 12.3456 is shown as 12.35.
  const std::string numberFormat = "%." + std::to_string(p.precision) + "lf";

  double variance = 0.0;
  // With a magnetic style set and the host running, the variance is the host's value at the begin
  // entity. Otherwise it is the user's fixed figure, stored in degrees and converted to radians
  // here.
  if (p.magneticStyle != 0 && p.runningInKORVID)
    variance = PIKorvid::getMagneticVariance(pair->begin);
  else
    variance = UTILS::unitsConvertValue(UTILS::UNITS_DEGREES, UTILS::UNITS_RADIANS, p.magneticNorth);
  // Computed even when Az(T) is hidden, because Az(M) can be shown alone and is built from it.
  const double trueAzimuth = PICommon::rangeCalculateValue(pair->begin, pair->end, TRUE_AZIMUTH, p.earthModel);

  for (int column = 2; column < NUM_COLUMNS; ++column)
  {
    text += '\t';
    const std::uint64_t bit = COLUMN_BITS[column];
    if ((p.calculationMask & bit) == 0)
    {
      // A hidden column still gets a field; leaving it out would shift each later value one column
      // to the left.
      text += NO_ENTRY;
      continue;
    }
    if (column == COLUMN_AZ_M)
    {
      // A variance the host cannot give leaves the magnetic azimuth unknown.
      if (!valid(trueAzimuth) || !valid(variance) || !std::isfinite(variance))
      {
        text += NO_ENTRY;
        continue;
      }
      // Wraps the sum into 0 up to but not including a full turn. For example, 350 plus 20 degrees
      // gives 370 and wraps to 10, while 5 minus 10 gives -5 and becomes 355.
      double azimuth = std::fmod(trueAzimuth + variance, TWO_PI);
      if (azimuth < 0.0)
        azimuth += TWO_PI;
      // Adding a full turn to a tiny negative remainder can round to exactly TWO_PI, which must
      // read as 0 and not 360.
      if (azimuth >= TWO_PI)
        azimuth = 0.0;
      text += angleText(numberFormat, azimuth, p.angleUnits);
      continue;
    }
    if (column == COLUMN_AZ_T && !valid(trueAzimuth))
    {
      text += NO_ENTRY;
      continue;
    }
    const double value = PICommon::rangeCalculateValue(pair->begin, pair->end, static_cast<unsigned long>(bit),
                                                       p.earthModel);
    if (column != COLUMN_AZ_T && !valid(value))
    {
      text += NO_ENTRY;
      continue;
    }
    switch (kindOf(column))
    {
    case Kind::Distance:
      text += format(numberFormat, UTILS::unitsConvertValue(UTILS::UNITS_METERS, p.distanceUnits, value)) +
              suffix(p.distanceUnits);
      break;
    case Kind::Altitude:
      text += format(numberFormat, UTILS::unitsConvertValue(UTILS::UNITS_METERS, p.altitudeUnits, value)) +
              suffix(p.altitudeUnits);
      break;
    case Kind::Speed:
      text += format(numberFormat, UTILS::unitsConvertValue(UTILS::UNITS_METERS_PER_SECOND, p.speedUnits, value)) +
              suffix(p.speedUnits);
      break;
    case Kind::Angle: text += angleText(numberFormat, value, p.angleUnits); break;
    // The horizon columns are yes or no answers delivered as doubles, so anything but zero is
    // true.
    case Kind::Flag: text += value != 0.0 ? "true" : "false"; break;
    case Kind::Raw: text += format(numberFormat, value) + " dBsm"; break;
    }
  }
  return text;
}

// Order matters: A to B and B to A are two different rows, while an exact repeat is dropped
// silently. The names are copied into the pair now, so a later rename does not alter an existing
// row.
void TavenRangeDialog::addNewPair(std::uint64_t begin, std::uint64_t end)
{
  for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
  {
    const auto* pair = static_cast<const RangeEntityPair*>(list_->getItemData(i));
    if (pair != nullptr && pair->begin == begin && pair->end == end)
      return;
  }
  const std::string beginName = pairmeter::entityName(begin);
  const std::string endName = pairmeter::entityName(end);
  if (beginName.empty() || endName.empty())
    return;
  auto* pair = new RangeEntityPair{begin, end, beginName, endName};
  // The item only carries the pointer. FOX does not free item data, so every path that removes a
  // row must delete its pair as well.
  list_->appendItem(getItemText_(pair).c_str(), nullptr, nullptr, pair);
  // Makes the next tick redraw even if the clock stands still.
  dirty_ = true;
}

void TavenRangeDialog::removeEntity(std::uint64_t id)
{
  // Runs from the end because removing an item moves the later ones down; going forward would skip
  // the row after each removal. The pair is fetched first, as its item is gone after removeItem.
  for (FX::FXint i = list_->getNumItems() - 1; i >= 0; --i)
  {
    auto* pair = static_cast<RangeEntityPair*>(list_->getItemData(i));
    if (pair != nullptr && (pair->begin == id || pair->end == id))
    {
      list_->removeItem(i);
      delete pair;
    }
  }
}

void TavenRangeDialog::removeSelectedItems()
{
  for (FX::FXint i = list_->getNumItems() - 1; i >= 0; --i)
  {
    if (!list_->isItemSelected(i))
      continue;
    auto* pair = static_cast<RangeEntityPair*>(list_->getItemData(i));
    list_->removeItem(i);
    delete pair;
  }
  dirty_ = true;
}

void TavenRangeDialog::flushRangeList()
{
  if (list_ == nullptr)
    return;
  for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
    delete static_cast<RangeEntityPair*>(list_->getItemData(i));
  list_->clearItems();
}

// Replaces only the texts of existing items, so the selection survives each refresh.
void TavenRangeDialog::updateList()
{
  for (FX::FXint i = 0; i < list_->getNumItems(); ++i)
  {
    const auto* pair = static_cast<const RangeEntityPair*>(list_->getItemData(i));
    if (pair != nullptr)
      list_->setItemText(i, getItemText_(pair).c_str());
  }
}

void TavenRangeDialog::updateHeaderSizes()
{
  if (prefs_ == nullptr)
    return;
  FX::FXHeader* header = list_->getHeader();
  for (int i = 0; i < NUM_COLUMNS && i < header->getNumItems(); ++i)
  {
    // Hiding a column means giving it width 0. Its real width stays in the preferences, so it
    // comes back as the user left it. The two name columns have bit 0 and are always shown.
    const bool shown = COLUMN_BITS[i] == 0 || (prefs_->calculationMask & COLUMN_BITS[i]) != 0;
    header->setItemSize(i, shown ? prefs_->getColumnWidth(i) : 0);
  }
}

// Pass true to delete the font being replaced. The new font is set on both the list and its header
// before that, so neither is left with a deleted one.
void TavenRangeDialog::updateListFont(bool replaceOld)
{
  if (prefs_ == nullptr)
    return;
  FX::FXFont* previous = listFont_;
  auto* font = new FX::FXFont(getApp(), prefs_->fontDescription.c_str());
  // A nonzero id means the window already exists on the display, so the font must be created at
  // once. During construction it is 0 and create does this later.
  if (id() != 0)
    font->create();
  list_->setFont(font);
  list_->getHeader()->setFont(font);
  listFont_ = font;
  if (replaceOld)
    delete previous;
}

long TavenRangeDialog::onTimeout(FX::FXObject*, FX::FXSelector, void*)
{
  // Armed before the early returns, otherwise the first tick on a hidden dialog or a stopped clock
  // would end the refreshing.
  getApp()->addTimeout(this, ID_TIMER, refreshInterval_());
  const double now = PIData::clockGetTime();
  if (!shown())
    return 1;
  // With the clock stopped at 30.0 and 30.0 already drawn, nothing is recomputed unless dirty_ is
  // set. A hidden dialog returns before this point and leaves dirty_ set, so the change is drawn
  // once it is shown.
  if (now == lastRefreshTime_ && !dirty_)
    return 1;
  updateList();
  recalc();
  update();
  repaint();
  dirty_ = false;
  lastRefreshTime_ = now;
  return 1;
}

long TavenRangeDialog::onCmdRemoveSelections(FX::FXObject*, FX::FXSelector, void*)
{
  removeSelectedItems();
  return 1;
}

// FOX asks this during its GUI update pass; the Remove entry is greyed out unless at least one row
// is selected.
long TavenRangeDialog::onUpdRemoveSelections(FX::FXObject* sender, FX::FXSelector, void*)
{
  bool any = false;
  for (FX::FXint i = 0; i < list_->getNumItems() && !any; ++i)
    any = list_->isItemSelected(i) != FALSE;
  sender->handle(this, FXSEL(FX::SEL_COMMAND, any ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
  return 1;
}

long TavenRangeDialog::onCmdRightClick(FX::FXObject*, FX::FXSelector, void* data)
{
  const auto* event = static_cast<const FX::FXEvent*>(data);
  if (event == nullptr)
    return 1;
  popup_->popup(nullptr, event->root_x, event->root_y);
  // Runs a nested event loop until the menu is dismissed, so the chosen command has its effect
  // before this handler returns.
  getApp()->runPopup(popup_);
  return 1;
}

long TavenRangeDialog::onCmdHeaderForward(FX::FXObject* sender, FX::FXSelector selector, void* data)
{
  // Keeps the message type and swaps only the id, so the list reacts as if the header still
  // reported to it directly.
  return list_->handle(sender, FXSEL(FXSELTYPE(selector), FX::FXIconList::ID_HEADER_CHANGE), data);
}

long TavenRangeDialog::onCmdListHeaderResize(FX::FXObject* sender, FX::FXSelector selector, void* data)
{
  // The list lays its columns out anew, then the width is kept under its index.
  onCmdHeaderForward(sender, selector, data);
  // For this message FOX passes the column index itself in the data pointer, not an address.
  const auto index = static_cast<FX::FXint>(reinterpret_cast<FX::FXival>(data));
  if (prefs_ != nullptr && index >= 0 && index < list_->getHeader()->getNumItems())
    prefs_->setColumnWidth(index, list_->getHeader()->getItemSize(index));
  return 1;
}

long TavenRangeDialog::onCmdShowOptions(FX::FXObject*, FX::FXSelector, void*)
{
  // Ownership cannot be changed on an existing window, so a changed on-top preference means
  // deleting the dialog and building it again. The new one needs create before it can be shown.
  if (prefs_ != nullptr && optionsDialog_->builtOnTop() != prefs_->onTopOptions)
  {
    delete optionsDialog_;
    buildOptionsDialog_();
    optionsDialog_->create();
  }
  optionsDialog_->show(FX::PLACEMENT_OWNER);
  optionsDialog_->setFocus();
  return 0;
}

long TavenRangeDialog::onCmdAddPairMenu(FX::FXObject*, FX::FXSelector, void*)
{
  if (prefs_ != nullptr && pairDialog_->builtOnTop() != prefs_->onTopAddPair)
  {
    delete pairDialog_;
    buildPairDialog_();
    pairDialog_->create();
  }
  pairDialog_->show();
  pairDialog_->setFocus();
  return 0;
}

long TavenRangeDialog::onCmdHelp(FX::FXObject*, FX::FXSelector, void*)
{
  const std::string error =
      UTILS::LaunchHelpFile("KORVID_DIR", "doc/KORVID/Range_Data_List_Plugin_User_Manual.pdf");
  // An empty string means the launch succeeded. The text goes through "%s" so that a percent sign
  // in it is not read as a format.
  if (!error.empty())
    FX::FXMessageBox::error(this, FX::MBOX_OK, "Range Data List Error", "%s", error.c_str());
  return 1;
}

long TavenRangeDialog::onCmdAddPair(FX::FXObject*, FX::FXSelector, void*)
{
  addNewPair(pairDialog_->getBeginEntity(), pairDialog_->getEndEntity());
  return 0;
}

// Applies changed options immediately, without waiting for a tick: true frees the old font, then
// widths, cell texts and colours follow the new settings.
long TavenRangeDialog::onCmdOptionsDialog(FX::FXObject*, FX::FXSelector, void*)
{
  updateListFont(true);
  updateHeaderSizes();
  updateList();
  applyColors_();
  return 1;
}

long TavenRangeDialog::onCmdResetColumns(FX::FXObject*, FX::FXSelector, void*)
{
  if (prefs_ != nullptr)
    prefs_->resetColumnWidths();
  updateHeaderSizes();
  return 1;
}

// Runs the base handler first, then records position and size at each move or resize, so the
// preferences hold the latest geometry when they are saved.
long TavenRangeDialog::onConfigure(FX::FXObject* sender, FX::FXSelector selector, void* data)
{
  const long handled = FUDialogBox::onConfigure(sender, selector, data);
  if (prefs_ != nullptr)
  {
    prefs_->windowX = getX();
    prefs_->windowY = getY();
    prefs_->windowWidth = getWidth();
    prefs_->windowHeight = getHeight();
  }
  return handled;
}
