#ifndef KORV_FOXWIDGETS_FUUNITWIDGETS_H
#define KORV_FOXWIDGETS_FUUNITWIDGETS_H

// Widgets that choose a unit and hand it over as a unit code of the utility library
// (UTILS::UnitType_t): a list box of the distance units and option menus of angle
// formats, distance units and speed units. The menus keep the chosen option's index
// in an integer bound to the menu through an FXDataTarget.

#include "foxwidgets/FUListBox.h"
#include "utils/UnitConvenienceFunctions.h"

#include <fox-1.6/FXLabel.h>
#include <fox-1.6/FXMenuButton.h>
#include <fox-1.6/FXOptionMenu.h>
#include <fox-1.6/FXDataTarget.h>

namespace FX
{
class FXPopup;
class FXFont;
}

// The 13 distance units, millimetres to nautical miles, each item's data its code.
// With FRAME_SUNKEN (0x1000) in the options the items show the full names, else the
// abbreviations. ID_SETINTVALUE / ID_GETINTVALUE carry a unit code.
class FUDistanceUnitsListBox : public FUListBox
{
  FXDECLARE(FUDistanceUnitsListBox)

protected:
  FUDistanceUnitsListBox() {}

public:
  long onCmdGetIntValue(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSetIntValue(FX::FXObject*, FX::FXSelector, void*);

  FUDistanceUnitsListBox(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
                         FX::FXuint opts = FX::FRAME_SUNKEN | FX::FRAME_THICK, FX::FXint x = 0, FX::FXint y = 0,
                         FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
                         FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
                         FX::FXint pb = FX::DEFAULT_PAD);

  // Makes the item of `units` current (nothing for a code it does not list).
  void setDistanceUnits(UTILS::UnitType_t units, bool notify = false);
  UTILS::UnitType_t getDistanceUnits() const;
  FX::FXuint getDistanceOptions() const;
};

// The fields every unit menu has, in this order.
#define KORV_FU_UNITS_MENU_FIELDS                                                                 \
protected:                                                                                       \
  FX::FXint unitIndex_;         /* index of the chosen option */                                 \
  FX::FXDataTarget dataTarget_; /* bound to unitIndex_; the menu's and options' target */        \
  FX::FXObject* notifyTarget_;                                                                   \
  FX::FXSelector notifyMessage_;                                                                 \
  FX::FXPopup* popup_; /* the options pane, owned */                                             \
                                                                                                 \
public:                                                                                          \
  FX::FXint getUnitIndex() const { return unitIndex_; }                                          \
  FX::FXDataTarget* getDataTarget() { return &dataTarget_; }                                     \
  FX::FXPopup* getPopup() const { return popup_; }

class FUAngleUnitsMenu : public FX::FXOptionMenu
{
  FXDECLARE(FUAngleUnitsMenu)
  KORV_FU_UNITS_MENU_FIELDS

protected:
  FUAngleUnitsMenu();

public:
  ~FUAngleUnitsMenu() override;
  // `hideMinutes` hides the DM.D and DMS options.
  FUAngleUnitsMenu(FX::FXComposite* p, bool hideMinutes = false, FX::FXObject* target = nullptr,
                   FX::FXSelector sel = 0, FX::FXuint opts = FX::JUSTIFY_NORMAL | FX::ICON_BEFORE_TEXT,
                   FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
                   FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);
  void setAngleUnits(UTILS::UnitType_t units, bool notify = false);
  UTILS::UnitType_t getAngleUnits() const;
  // For a GUI-update handler: unless the menu has the focus, shows `units` and gives
  // `label` the first font when highlighted, else the second.
  void updateMenu(FX::FXLabel* label, bool highlight, UTILS::UnitType_t units, FX::FXFont* first,
                  FX::FXFont* second);
};

class FUDistanceUnitsMenu : public FX::FXOptionMenu
{
  FXDECLARE(FUDistanceUnitsMenu)
  KORV_FU_UNITS_MENU_FIELDS

protected:
  FUDistanceUnitsMenu();

public:
  ~FUDistanceUnitsMenu() override;
  FUDistanceUnitsMenu(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
                      FX::FXuint opts = FX::JUSTIFY_NORMAL | FX::ICON_BEFORE_TEXT, FX::FXint x = 0, FX::FXint y = 0,
                      FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
                      FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);
  void setDistanceUnits(UTILS::UnitType_t units, bool notify = false);
  UTILS::UnitType_t getDistanceUnits() const;
  FX::FXString getUnitsLabel() const;
  // Units of the chosen kind in one metre.
  double getConversionFactor() const;
  // As the angle menu's; a given unit label reads "(label.)" in the same font.
  void updateMenu(FX::FXLabel* label, bool highlight, UTILS::UnitType_t units, FX::FXFont* first,
                  FX::FXFont* second, FX::FXLabel* unitLabel = nullptr);
};

class FUSpeedUnitsMenu : public FX::FXOptionMenu
{
  FXDECLARE(FUSpeedUnitsMenu)
  KORV_FU_UNITS_MENU_FIELDS

protected:
  FUSpeedUnitsMenu();

public:
  ~FUSpeedUnitsMenu() override;
  FUSpeedUnitsMenu(FX::FXComposite* p, FX::FXObject* target = nullptr, FX::FXSelector sel = 0,
                   FX::FXuint opts = FX::JUSTIFY_NORMAL | FX::ICON_BEFORE_TEXT, FX::FXint x = 0, FX::FXint y = 0,
                   FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
                   FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);
  void setSpeedUnits(UTILS::UnitType_t units, bool notify = false);
  UTILS::UnitType_t getSpeedUnits() const;
  FX::FXString getUnitsLabel() const;
  // Units of the chosen kind in one metre per second.
  double getConversionFactor() const;
  void updateMenu(FX::FXLabel* label, bool highlight, UTILS::UnitType_t units, FX::FXFont* first,
                  FX::FXFont* second, FX::FXLabel* unitLabel = nullptr);
};

#endif
