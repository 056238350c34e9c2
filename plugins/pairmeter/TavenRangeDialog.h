#ifndef KORV_PLUGINS_PAIRMETER_TAVENRANGEDIALOG_H
#define KORV_PLUGINS_PAIRMETER_TAVENRANGEDIALOG_H

// "Range Data Dialog": one row per chosen entity pair, the two names and 23
// calculation columns the host computes, converted to the user's units and
// refreshed on a timer while the scenario time moves.

#include <cstdint>
#include <string>

#include "foxwidgets/FUDialogBox.h"

namespace FX
{
class FXIconList;
class FXMenuPane;
class FXFont;
}
class RangeOptionsDialog;
class RangePairDialog;
class TavenPrefs;

struct RangeEntityPair
{
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::string beginName;
  std::string endName;
};

class TavenRangeDialog : public FUDialogBox
{
  FXDECLARE(TavenRangeDialog)

protected:
  TavenRangeDialog();

public:
  enum
  {
    ID_TIMER = FUDialogBox::ID_LAST,
    ID_LIST,
    ID_HEADER,
    ID_REMOVE,
    ID_RESET_COLUMNS,
    ID_SHOW_OPTIONS,
    ID_HELP,
    ID_ADD_PAIR_MENU,
    ID_ADD_PAIR,
    ID_OPTIONS_DIALOG,
    ID_LAST
  };
  // A cell without a value.
  static const char* const NO_ENTRY;
  static constexpr int NUM_COLUMNS = 25;
  // The header of every column, by index.
  static const char* const COLUMN_HEADERS[NUM_COLUMNS];
  // The mask bit that shows each column (0 for the names, always shown).
  static const std::uint64_t COLUMN_BITS[NUM_COLUMNS];

  TavenRangeDialog(FX::FXApp* app, TavenPrefs* prefs);
  TavenRangeDialog(FX::FXWindow* owner, TavenPrefs* prefs);
  ~TavenRangeDialog() override;

  void create() override;

  // Adds a row for the ordered pair unless one exists or a name is unknown.
  void addNewPair(std::uint64_t begin, std::uint64_t end);
  // Removes every row naming the id.
  void removeEntity(std::uint64_t id);
  void removeSelectedItems();
  void flushRangeList();
  void updateList();
  void updateHeaderSizes();
  void updateListFont(bool replaceOld);
  std::string getItemText_(const RangeEntityPair* pair) const;
  void setPrefs(TavenPrefs* prefs);

  bool builtOnTop() const { return builtOnTop_; }
  FX::FXIconList* list() const { return list_; }
  FX::FXMenuPane* popupMenu() const { return popup_; }
  RangePairDialog* pairDialog() const { return pairDialog_; }
  RangeOptionsDialog* optionsDialog() const { return optionsDialog_; }

  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRemoveSelections(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRemoveSelections(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRightClick(FX::FXObject*, FX::FXSelector, void*);
  long onCmdListHeaderResize(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHeaderForward(FX::FXObject*, FX::FXSelector, void*);
  long onCmdShowOptions(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHelp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAddPairMenu(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAddPair(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOptionsDialog(FX::FXObject*, FX::FXSelector, void*);
  long onCmdResetColumns(FX::FXObject*, FX::FXSelector, void*);
  long onConfigure(FX::FXObject*, FX::FXSelector, void*);

private:
  void build_();
  void buildPairDialog_();
  void buildOptionsDialog_();
  void applyColors_();
  int refreshInterval_() const;

  FX::FXIconList* list_ = nullptr;
  FX::FXMenuPane* popup_ = nullptr;
  RangeOptionsDialog* optionsDialog_ = nullptr;
  RangePairDialog* pairDialog_ = nullptr;
  FX::FXFont* listFont_ = nullptr;
  TavenPrefs* prefs_ = nullptr;
  double lastRefreshTime_ = -1.0;
  bool dirty_ = false;
  bool builtOnTop_ = false;
};

#endif
