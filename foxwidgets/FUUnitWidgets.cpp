/*
 * Lets the user pick an angle, distance or speed unit and translates between the pick and a unit
 * code. Parallel tables hold codes, option texts, labels and factors in one shared order, so a
 * single index addresses them together. The three menus keep that index in an integer which an
 * FXDataTarget links to the option pane; setters turn a code into an index and getters turn the
 * index back into a code, label or factor. The list box instead stores the code in its items and
 * needs no index table.
 */
#include "foxwidgets/FUUnitWidgets.h"

#include <fox-1.6/fx.h>

namespace
{
using UTILS::UnitType_t;

// The distance units in list and menu order, millimetres to nautical miles.
const int DISTANCE_CODES[] = {28, 27, 25, 24, 22, 20, 31, 32, 29, 21, 23, 30, 26};
// Must match the number of entries in DISTANCE_CODES and in the option, label and factor tables
// below, because the menu code loops and clamps by this number and not by the arrays' own sizes.
constexpr int DISTANCE_COUNT = 13;

// Position decides the meaning: entry i is the code of ANGLE_OPTIONS[i]. The menu starts at index
// 4, which is code 11 with the text "Deg", and hides indices 5 and 6 on request, so reordering
// these tables also means changing those numbers in the constructor.
const int g_angvalues[] = {15, 17, 16, 10, 11, 12, 13};
constexpr int ANGLE_COUNT = 7;
// In a FOX label the part before the tab is the visible text and the part after it the tooltip.
const char* const ANGLE_OPTIONS[] = {
    "BAM\tBinary Angle Measure format", "MRad\tMilliradians",      "Mil\tNATO angular mil format",
    "Rad\tRadians format",              "Deg\tDecimal degrees format", "DM.D\tDegrees minutes decimal format",
    "DMS\tDegrees minutes seconds format",
};

// The menu shares the list box's codes, so a new distance unit has to be inserted at the same
// position in the texts, labels and factors as well.
const int* const g_distvalues = DISTANCE_CODES;
const char* const DISTANCE_OPTIONS[] = {
    "mm\tMillimeters format",   "cm\tCentimeters format",   "in\tInches format",       "ft\tFeet format",
    "yd\tYards format",         "m\tMeters format",         "fm\tFathoms format",      "kf\tKilofeet format",
    "kyd\tKiloyards format",    "km\tKilometers format",    "sm\tStatute miles format", "dm\tData miles format",
    "nm\tNautical miles format",
};
// The short texts repeat the part of DISTANCE_OPTIONS before the tab, since the menu returns them
// without parsing the option strings.
const char* const g_distvalue_labels[] = {"mm", "cm", "in", "ft", "yd", "m", "fm",
                                          "kf", "kyd", "km", "sm", "dm", "nm"};
// Units in one metre.
const double g_distconv_factors[] = {1000.0,     100.0,      39.37008,  3.28084,
                                     1.0936133342174104, 1.0,        0.54680667, 0.00328084,
                                     0.0010936133342174105, 0.001,   0.000621371192237334,
                                     0.0005468066666666667, 0.0005399568};

// Same index rule as the distance tables: index 2 is code 40, "m/sec", with factor 1.0, and it is
// the speed menu's starting choice.
const int g_spdvalues[] = {44, 48, 40, 46, 41, 43, 47, 42};
constexpr int SPEED_COUNT = 8;
const char* const SPEED_OPTIONS[] = {
    "ft/sec\tFeet per second format",        "yd/sec\tYards per second format",
    "m/sec\tMeters per second format",       "km/sec\tKilometers per second format",
    "km/hr\tKilometers per hour format",     "mph\tStatute miles per hour format",
    "dm/hr\tData miles per hour format",     "kts\tNautical miles per hour (knots) format",
};
const char* const g_spdvalue_lab[] = {"ft/sec", "yd/sec", "m/sec", "km/sec", "km/hr", "mph", "dm/hr", "kts"};
// Units in one metre per second (dm/hr keeps the suite's established 1.9685916).
const double g_spdconv_factors[] = {3.28084097, 1.0936133, 1.0, 0.001, 3.6, 2.2369364, 1.9685916, 1.9438445};

// Linear search giving the first match. The -1 for an unlisted code is what lets setUnits leave
// the menu as it was.
int indexOf(int code, const int* codes, int count)
{
  for (int i = 0; i < count; ++i)
    if (codes[i] == code)
      return i;
  return -1;
}

// Keeps table reads in bounds whatever the bound integer holds: with count 13, -1 becomes 0 and 13
// becomes 12. The count must be at least 1.
int clampIndex(int index, int count) { return index < 0 ? 0 : (index >= count ? count - 1 : index); }
}

// ---- Distance list box ---------------------------------------------------------

FXDEFMAP(FUDistanceUnitsListBox) FUDistanceUnitsListBoxMap[] = {
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_GETINTVALUE, FUDistanceUnitsListBox::onCmdGetIntValue),
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXWindow::ID_SETINTVALUE, FUDistanceUnitsListBox::onCmdSetIntValue),
};

FXIMPLEMENT(FUDistanceUnitsListBox, FUListBox, FUDistanceUnitsListBoxMap, ARRAYNUMBER(FUDistanceUnitsListBoxMap))

FUDistanceUnitsListBox::FUDistanceUnitsListBox(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel,
                                               FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                                               FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FUListBox(p, target, sel, opts, x, y, w, h, pl, pr, pt, pb)
{
  // The same bit that draws the sunken frame selects the full names, so the constructor's default
  // options give full names and a caller who wants abbreviations has to leave the frame flag out.
  const bool fullNames = (opts & 0x1000) != 0;
  for (int code : DISTANCE_CODES)
  {
    const auto unit = static_cast<UnitType_t>(code);
    const char* text = fullNames ? UTILS::unitsGetTypeString(unit) : UTILS::unitsGetTypeAbbrevString(unit);
    // The code itself travels in the item's data pointer, widened through FXival so that the
    // integer has pointer size. It is no address and must not be dereferenced; a unit without a
    // text still gets an item, with an empty label.
    appendItem(text != nullptr ? text : "", nullptr, reinterpret_cast<void*>(static_cast<FX::FXival>(code)));
  }
  setNumVisible(getNumItems());
}

void FUDistanceUnitsListBox::setDistanceUnits(UTILS::UnitType_t units, bool notify)
{
  // Finds the item by its stored code and not by table position, so the lookup still works if the
  // items are reordered. An unlisted code falls out of the loop with the selection untouched and
  // no notification.
  for (FX::FXint i = 0; i < getNumItems(); ++i)
  {
    if (static_cast<int>(reinterpret_cast<FX::FXival>(getItemData(i))) == units)
    {
      setCurrentItem(i, notify);
      return;
    }
  }
}

UTILS::UnitType_t FUDistanceUnitsListBox::getDistanceUnits() const
{
  const FX::FXint current = getCurrentItem();
  // With no current item there is no data to read, so the answer is UNITS_UNKNOWN, which
  // onCmdGetIntValue then passes on as an ordinary value.
  if (current < 0 || current >= getNumItems())
    return UTILS::UNITS_UNKNOWN;
  return static_cast<UnitType_t>(reinterpret_cast<FX::FXival>(getItemData(current)));
}

FX::FXuint FUDistanceUnitsListBox::getDistanceOptions() const { return options & 0x1000; }

long FUDistanceUnitsListBox::onCmdSetIntValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  // Sets without notifying, so a target that pushes its value into the list box does not get a
  // command back for its own change.
  if (ptr != nullptr)
    setDistanceUnits(static_cast<UnitType_t>(*static_cast<FX::FXint*>(ptr)), false);
  return 1;
}

long FUDistanceUnitsListBox::onCmdGetIntValue(FX::FXObject*, FX::FXSelector, void* ptr)
{
  if (ptr != nullptr)
    *static_cast<FX::FXint*>(ptr) = getDistanceUnits();
  return 1;
}

// ---- Menus ---------------------------------------------------------------------

namespace
{
// Builds the option pane of a unit menu and binds the index through the data target.
template <class Menu>
void buildMenu(Menu* menu, FX::FXint& unitIndex, FX::FXDataTarget& dataTarget, FX::FXPopup*& popup,
               FX::FXObject* target, FX::FXSelector sel, int defaultIndex, const char* const* options, int count)
{
  unitIndex = defaultIndex;
  // Ties the integer to the data target, which writes the picked option's number into it and then
  // sends the caller's message. The integer and the data target are both members of the menu, so
  // the connection lasts as long as they do.
  dataTarget.connect(unitIndex, target, sel);
  // The menu's own target is the data target and not the caller's object. Through ID_VALUE the
  // menu asks for the integer during GUI updates, which is how a changed index becomes the
  // displayed option.
  menu->setTarget(&dataTarget);
  menu->setSelector(FX::FXDataTarget::ID_VALUE);
  popup = new FX::FXPopup(menu, FX::FRAME_RAISED | FX::FRAME_THICK);
  // The option's number is coded in its message: choosing the third distance option sends
  // ID_OPTION + 2, which stores 2, the index of "in" and code 25. Options must therefore be
  // created in table order.
  for (int i = 0; i < count; ++i)
    new FX::FXOption(popup, options[i], nullptr, &dataTarget, FX::FXDataTarget::ID_OPTION + i,
                     FX::JUSTIFY_HZ_APART | FX::ICON_AFTER_TEXT, 0, 0, 0, 0, 2, 2, 2, 2);
}

// Stores the option index of `code`; with notify, tells the target. A code the
// table does not hold changes nothing.
void setUnits(FX::FXObject* menu, FX::FXint& unitIndex, FX::FXObject* notifyTarget, FX::FXSelector notifyMessage,
              int code, const int* codes, int count, bool notify)
{
  const int index = indexOf(code, codes, count);
  if (index < 0)
    return;
  // Writing the integer is enough to change the display at the next GUI update. It bypasses the
  // data target's command handling, so the caller's target has to be told separately below.
  unitIndex = index;
  // The message carries null data; a handler reads the new unit from the sending menu, whose index
  // is already updated at this point.
  if (notify && notifyTarget != nullptr)
    notifyTarget->tryHandle(menu, FXSEL(FX::SEL_COMMAND, notifyMessage), nullptr);
}

void markLabels(FX::FXLabel* label, bool highlight, FX::FXFont* first, FX::FXFont* second, FX::FXLabel* unitLabel,
                const FX::FXString& unitText)
{
  // A null font leaves the label's present font in place.
  FX::FXFont* font = highlight ? first : second;
  if (label != nullptr && font != nullptr)
    label->setFont(font);
  if (unitLabel != nullptr)
  {
    // Turns "m" into "(m.)". The font is copied from the main label after that label has been
    // updated, so both texts change together.
    unitLabel->setText(FX::FXStringFormat("(%s.)", unitText.text()));
    if (label != nullptr)
      unitLabel->setFont(label->getFont());
  }
}

void releasePopup(FX::FXOptionMenu* menu, FX::FXPopup*& popup)
{
  // Detaches the pane before deleting it, so the option menu is not left pointing at freed memory.
  // The popup is a separate shell window with the menu as its owner, not its child, so it needs
  // this explicit delete.
  menu->setMenu(nullptr);
  delete popup;
  popup = reinterpret_cast<FX::FXPopup*>(-1L);
}
}

// Default construction builds no pane and connects nothing; popup_ is null so that the destructor
// can still run, deleting null being harmless. The destructor body runs before dataTarget_ is
// destroyed, so the options go before the target they point to.
#define KORV_FU_UNITS_MENU_DEFAULT_CONSTRUCTOR(Menu) \
  Menu::Menu() : unitIndex_(0), notifyTarget_(nullptr), notifyMessage_(0), popup_(nullptr) {} \
  Menu::~Menu() { releasePopup(this, popup_); }

// No message map is needed: the inherited FXOptionMenu handlers and the data target do the message
// work.
FXIMPLEMENT(FUAngleUnitsMenu, FX::FXOptionMenu, nullptr, 0)
KORV_FU_UNITS_MENU_DEFAULT_CONSTRUCTOR(FUAngleUnitsMenu)

FUAngleUnitsMenu::FUAngleUnitsMenu(FX::FXComposite* p, bool hideMinutes, FX::FXObject* target, FX::FXSelector sel,
                                   FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl,
                                   FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXOptionMenu(p, nullptr, opts, x, y, w, h, pl, pr, pt, pb), notifyTarget_(target), notifyMessage_(sel)
{
  buildMenu(this, unitIndex_, dataTarget_, popup_, target, sel, 4, ANGLE_OPTIONS, ANGLE_COUNT);
  if (hideMinutes)
  {
    // Only hides the two options; their table entries stay, so the indices do not shift and
    // setAngleUnits can still select code 12 or 13.
    for (FX::FXWindow* option = popup_->getFirst(); option != nullptr; option = option->getNext())
    {
      const FX::FXSelector id = option->getSelector();
      if (id == FX::FXDataTarget::ID_OPTION + 5 || id == FX::FXDataTarget::ID_OPTION + 6)
        option->hide();
    }
  }
  setMenu(popup_);
}

void FUAngleUnitsMenu::setAngleUnits(UTILS::UnitType_t units, bool notify)
{
  setUnits(this, unitIndex_, notifyTarget_, notifyMessage_, units, g_angvalues, ANGLE_COUNT, notify);
}

UTILS::UnitType_t FUAngleUnitsMenu::getAngleUnits() const
{
  return static_cast<UnitType_t>(g_angvalues[clampIndex(unitIndex_, ANGLE_COUNT)]);
}

void FUAngleUnitsMenu::updateMenu(FX::FXLabel* label, bool highlight, UTILS::UnitType_t units, FX::FXFont* first,
                                  FX::FXFont* second)
{
  // While the menu has the focus the whole update is skipped, fonts included, so a periodic
  // refresh does not overwrite a choice the user is making.
  if (FX::FXWindow::hasFocus())
    return;
  setAngleUnits(units, false);
  markLabels(label, highlight, first, second, nullptr, FX::FXString());
}

FXIMPLEMENT(FUDistanceUnitsMenu, FX::FXOptionMenu, nullptr, 0)
KORV_FU_UNITS_MENU_DEFAULT_CONSTRUCTOR(FUDistanceUnitsMenu)

FUDistanceUnitsMenu::FUDistanceUnitsMenu(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel,
                                         FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                                         FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXOptionMenu(p, nullptr, opts, x, y, w, h, pl, pr, pt, pb), notifyTarget_(target), notifyMessage_(sel)
{
  // Index 5 is "m", code 20, whose factor is 1.0.
  buildMenu(this, unitIndex_, dataTarget_, popup_, target, sel, 5, DISTANCE_OPTIONS, DISTANCE_COUNT);
  setMenu(popup_);
}

void FUDistanceUnitsMenu::setDistanceUnits(UTILS::UnitType_t units, bool notify)
{
  setUnits(this, unitIndex_, notifyTarget_, notifyMessage_, units, g_distvalues, DISTANCE_COUNT, notify);
}

UTILS::UnitType_t FUDistanceUnitsMenu::getDistanceUnits() const
{
  return static_cast<UnitType_t>(g_distvalues[clampIndex(unitIndex_, DISTANCE_COUNT)]);
}

FX::FXString FUDistanceUnitsMenu::getUnitsLabel() const
{
  return g_distvalue_labels[clampIndex(unitIndex_, DISTANCE_COUNT)];
}

double FUDistanceUnitsMenu::getConversionFactor() const
{
  // Multiply metres by this to get the chosen unit and divide to go back: with "ft" chosen, 100 m
  // gives 328.084.
  return g_distconv_factors[clampIndex(unitIndex_, DISTANCE_COUNT)];
}

void FUDistanceUnitsMenu::updateMenu(FX::FXLabel* label, bool highlight, UTILS::UnitType_t units, FX::FXFont* first,
                                     FX::FXFont* second, FX::FXLabel* unitLabel)
{
  if (FX::FXWindow::hasFocus())
    return;
  // Has to come before getUnitsLabel, which reads the index set here. A code not in the table
  // keeps the previous unit, and the label then shows that one.
  setDistanceUnits(units, false);
  markLabels(label, highlight, first, second, unitLabel, getUnitsLabel());
}

FXIMPLEMENT(FUSpeedUnitsMenu, FX::FXOptionMenu, nullptr, 0)
KORV_FU_UNITS_MENU_DEFAULT_CONSTRUCTOR(FUSpeedUnitsMenu)

FUSpeedUnitsMenu::FUSpeedUnitsMenu(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel, FX::FXuint opts,
                                   FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr,
                                   FX::FXint pt, FX::FXint pb)
    : FX::FXOptionMenu(p, nullptr, opts, x, y, w, h, pl, pr, pt, pb), notifyTarget_(target), notifyMessage_(sel)
{
  buildMenu(this, unitIndex_, dataTarget_, popup_, target, sel, 2, SPEED_OPTIONS, SPEED_COUNT);
  setMenu(popup_);
}

void FUSpeedUnitsMenu::setSpeedUnits(UTILS::UnitType_t units, bool notify)
{
  setUnits(this, unitIndex_, notifyTarget_, notifyMessage_, units, g_spdvalues, SPEED_COUNT, notify);
}

UTILS::UnitType_t FUSpeedUnitsMenu::getSpeedUnits() const
{
  return static_cast<UnitType_t>(g_spdvalues[clampIndex(unitIndex_, SPEED_COUNT)]);
}

FX::FXString FUSpeedUnitsMenu::getUnitsLabel() const { return g_spdvalue_lab[clampIndex(unitIndex_, SPEED_COUNT)]; }

double FUSpeedUnitsMenu::getConversionFactor() const
{
  // Multiply metres per second by this: with "km/hr" chosen, 10 becomes 36.
  return g_spdconv_factors[clampIndex(unitIndex_, SPEED_COUNT)];
}

void FUSpeedUnitsMenu::updateMenu(FX::FXLabel* label, bool highlight, UTILS::UnitType_t units, FX::FXFont* first,
                                  FX::FXFont* second, FX::FXLabel* unitLabel)
{
  if (FX::FXWindow::hasFocus())
    return;
  // Silent, so refreshing from the application's data does not send a change message back to it.
  setSpeedUnits(units, false);
  markLabels(label, highlight, first, second, unitLabel, getUnitsLabel());
}
