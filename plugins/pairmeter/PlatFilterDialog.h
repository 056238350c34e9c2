#ifndef KORV_PLUGINS_PAIRMETER_PLATFILTERDIALOG_H
#define KORV_PLUGINS_PAIRMETER_PLATFILTERDIALOG_H

// "Filter Objects": the filter behind one list of the pair chooser. A check tree of
// the scenario's category names and values and a name expression (PCRE); every
// change the user makes is sent to the target, which refills its list.

#include <map>
#include <string>

#include "foxwidgets/FUDialogBox.h"
#include "pluginutils/CategoryData.h"

namespace FX
{
class FXTextField;
}
namespace FXEX
{
class FXCheckTreeList;
class FXCheckTreeItem;
}
class FUInfoDialog;

class PlatFilterDialog : public FUDialogBox
{
  FXDECLARE(PlatFilterDialog)

protected:
  PlatFilterDialog();

public:
  enum
  {
    ID_NAME_EXPRESSION = FUDialogBox::ID_LAST,
    ID_HELP,
    ID_CHECK_TREE,
    ID_LAST
  };

  // `target` receives a command message `message` after every change.
  PlatFilterDialog(FX::FXWindow* owner, FX::FXObject* target, unsigned int message);
  ~PlatFilterDialog() override;
  // Creates the window (at its stored size), then grows it until its labels, tree,
  // field and buttons show whole: made without a size, it opened as small as its
  // scroll window asks, a few pixels of each.
  void create() override;

  // The name expression (case-sensitive, not anchored) finds a match in `name`
  // that is not the empty match at its start. An empty expression passes every
  // name; one that does not compile passes none.
  bool doesNameMatch(const std::string& name) const;
  // The entity's current values (category name -> value) pass the checks. Passes
  // without values, without a category manager or without checks.
  bool doesCategoryMatch(const std::map<std::string, std::string>* values) const;
  // Takes the scenario's categories (not owned; null: the checks and the tree stay).
  void synchronizeCategoryTreeList(const CategoryManager* manager);
  void resetNameRegularExpressionTextfield();
  void reset();

  const std::string& nameExpression() const { return nameExpression_; }
  FXEX::FXCheckTreeList* checkTree() const { return checkTree_; }
  FX::FXTextField* expressionField() const { return expressionField_; }

  long onUpdControl(FX::FXObject*, FX::FXSelector, void*);
  long onCmdControl(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCheckTreeChange(FX::FXObject*, FX::FXSelector, void*);
  long onCheckListLeftClick(FX::FXObject*, FX::FXSelector, void*);

private:
  void notify_();

  FX::FXObject* target_ = nullptr;
  unsigned int message_ = 0;
  std::string nameExpression_;
  mCategoryValuesCheck* checks_ = nullptr;
  const CategoryManager* manager_ = nullptr;
  FXEX::FXCheckTreeList* checkTree_ = nullptr;
  FX::FXTextField* expressionField_ = nullptr;
  FUInfoDialog* helpDialog_ = nullptr;
};

#endif
