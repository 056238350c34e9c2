#ifndef KORV_PLUGINS_PAIRMETER_RANGEOPTIONSDIALOG_H
#define KORV_PLUGINS_PAIRMETER_RANGEOPTIONSDIALOG_H

// "Range Options": edits copies of the preferences (calculation columns, units,
// precision, earth model, magnetic north, refresh rate, list font and colours, which
// dialogs stay on top) and writes them on Apply or OK, then tells its target.

#include <cstdint>
#include <vector>

#include "foxwidgets/FUDialogBox.h"

namespace FX
{
class FXFont;
class FXLabel;
class FXPopup;
class FXSwitcher;
class FXTreeList;
class FXTextField;
class FXOptionMenu;
class FXDataTarget;
class FXScrollWindow;
}
class FUAngleUnitsMenu;
class FUDistanceUnitsMenu;
class FUSpeedUnitsMenu;
class TavenPrefs;

class RangeOptionsDialog : public FUDialogBox
{
  FXDECLARE(RangeOptionsDialog)

protected:
  RangeOptionsDialog();

public:
  enum
  {
    ID_APPLY = FUDialogBox::ID_LAST,
    ID_OK_BUTTON,
    ID_DEFAULTS,
    ID_CHECK_ALL,
    ID_UNCHECK_ALL,
    ID_TREE_LIST,
    ID_MAGNETIC_NORTH,
    ID_SHOW_FONT_WINDOW,
    ID_LAST
  };
  static constexpr int NUM_CALCULATIONS = 23;
  // The check buttons' labels and mask bits, in their order on the page.
  static const char* const CALCULATION_LABELS[NUM_CALCULATIONS];
  static const std::uint64_t CALCULATION_BITS[NUM_CALCULATIONS];

  RangeOptionsDialog(FX::FXWindow* owner, TavenPrefs* prefs, FX::FXObject* target, unsigned int message);
  RangeOptionsDialog(FX::FXApp* app, TavenPrefs* prefs, FX::FXObject* target, unsigned int message);
  ~RangeOptionsDialog() override;

  void create() override;
  // Reloads from the preferences first: values edited and cancelled are dropped.
  void show() override;
  void show(FX::FXuint placement) override;

  void loadValues();
  void saveValues();
  void setPrefs(TavenPrefs* prefs) { prefs_ = prefs; }

  bool builtOnTop() const { return builtOnTop_; }
  // The edited values, as the widgets show them.
  bool calculationFlag(int index) const { return flags_[index] != 0; }
  double refreshRateHz() const { return refreshRate_; }
  void setRefreshRateHz(double hz) { refreshRate_ = hz; }
  FX::FXFont* listFont() const { return font_; }
  FX::FXLabel* fontLabel() const { return fontLabel_; }
  FX::FXOptionMenu* magneticStyleMenu() const { return magneticMenu_; }
  FX::FXTextField* magneticField() const { return magneticField_; }
  FX::FXSwitcher* switcher() const { return switcher_; }

  long onCmdOkButton(FX::FXObject*, FX::FXSelector, void*);
  long onCmdApplyButton(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDefaults(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCheckAllOrNone(FX::FXObject*, FX::FXSelector, void*);
  long onCmdTreeList(FX::FXObject*, FX::FXSelector, void*);
  long onUpdMagneticNorth(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMagneticNorth(FX::FXObject*, FX::FXSelector, void*);
  long onCmdShowFontWindow(FX::FXObject*, FX::FXSelector, void*);

private:
  void fitPages_();
  void build_();
  void setFont_(FX::FXFont* font);
  void updateFontLabel_();

  TavenPrefs* prefs_ = nullptr;
  FX::FXObject* target_ = nullptr;
  unsigned int message_ = 0;
  bool builtOnTop_ = false;

  FX::FXbool flags_[NUM_CALCULATIONS] = {};
  FX::FXint precision_ = 3;
  FX::FXint earthModel_ = 0;
  FX::FXint magneticStyle_ = 1;
  double magneticValue_ = 0.0;
  double refreshRate_ = 1.0;
  FX::FXbool onTopRangeData_ = 1;
  FX::FXbool onTopAddPair_ = 1;
  FX::FXbool onTopOptions_ = 1;
  FX::FXColor textColor_ = 0;
  FX::FXColor backgroundColor_ = 0;
  FX::FXFont* font_ = nullptr;

  template <class T>
  FX::FXDataTarget* bind_(T& value);
  std::vector<FX::FXDataTarget*> targets_;  // one per bound value, owned
  FX::FXTreeList* tree_ = nullptr;
  FX::FXSwitcher* switcher_ = nullptr;
  FX::FXPopup* earthPopup_ = nullptr;
  FX::FXPopup* magneticPopup_ = nullptr;
  FX::FXOptionMenu* magneticMenu_ = nullptr;
  FX::FXTextField* magneticField_ = nullptr;
  FX::FXScrollWindow* calculationsScroll_ = nullptr;
  FUAngleUnitsMenu* angleMenu_ = nullptr;
  FUDistanceUnitsMenu* distanceMenu_ = nullptr;
  FUDistanceUnitsMenu* altitudeMenu_ = nullptr;
  FUSpeedUnitsMenu* speedMenu_ = nullptr;
  FX::FXLabel* fontLabel_ = nullptr;
};

#endif
