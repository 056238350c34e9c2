/*
 * Decides whether an entity passes a filter made of category checks and a PCRE name expression,
 * and lets the user edit both. Edits arrive through the FOX message map and change checks_ or
 * nameExpression_; notify_ then sends the target a command without data, so the new state has to
 * be read back through doesNameMatch and doesCategoryMatch. The category half passes everything
 * until synchronizeCategoryTreeList has supplied a manager. That pointer is borrowed and must stay
 * valid while the dialog holds it.
 */
#include "plugins/pairmeter/PlatFilterDialog.h"

#include <pcre.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUInfoDialog.h"
#include "foxwidgets/FUWindowFit.h"
#include "foxwidgets/FXCheckTreeList.h"
#include "pluginutils/CategoryChecks.h"
#include "pluginutils/CategoryDataGUI.h"

// The two FXMAPFUNCS entries cover the whole id range from ID_NAME_EXPRESSION to ID_HELP, so an id
// inserted between them in the enum would also land in onUpdControl and onCmdControl.
FXDEFMAP(PlatFilterDialog) PlatFilterDialogMap[] = {
    FXMAPFUNCS(FX::SEL_UPDATE, PlatFilterDialog::ID_NAME_EXPRESSION, PlatFilterDialog::ID_HELP,
               PlatFilterDialog::onUpdControl),
    FXMAPFUNCS(FX::SEL_COMMAND, PlatFilterDialog::ID_NAME_EXPRESSION, PlatFilterDialog::ID_HELP,
               PlatFilterDialog::onCmdControl),
    FXMAPFUNC(FX::SEL_COMMAND, PlatFilterDialog::ID_CHECK_TREE, PlatFilterDialog::onCmdCheckTreeChange),
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, PlatFilterDialog::ID_CHECK_TREE, PlatFilterDialog::onCheckListLeftClick),
};
FXIMPLEMENT(PlatFilterDialog, FUDialogBox, PlatFilterDialogMap, ARRAYNUMBER(PlatFilterDialogMap))

namespace
{
// Ints of the match vector pcre_exec may fill.
constexpr int MATCH_VECTOR_SIZE = 99;
}

// FXIMPLEMENT needs a default constructor to make objects from the class's metadata. checks_ stays
// null on this path, which is why the destructor and doesCategoryMatch test it.
PlatFilterDialog::PlatFilterDialog() = default;

PlatFilterDialog::PlatFilterDialog(FX::FXWindow* owner, FX::FXObject* target, unsigned int message)
    : FUDialogBox(owner, "Filter Objects", FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, 0, 0, 0, 0, 10, 10,
                  10, 10, 4, 4),
      target_(target), message_(message), checks_(new mCategoryValuesCheck)
{
  using namespace FX;
  auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* scroll = new FXScrollWindow(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto* inner = new FXVerticalFrame(scroll, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(inner, "Category Data Filters: ", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  auto* treeFrame = new FXHorizontalFrame(inner, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                          0, 0, 0, 0, 0);
  checkTree_ = new FXEX::FXCheckTreeList(
      treeFrame, this, ID_CHECK_TREE,
      TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // The single root item. onCmdCheckTreeChange tells root, category and value apart by their depth
  // below it, so the tree has to keep these three levels.
  auto* root = new FXEX::FXCheckTreeItem("All Categories");
  root->setChecked(true);
  checkTree_->prependItem(nullptr, root, false);
  checkTree_->expandTree(root, false);
  checkTree_->setNumVisible(15);

  new FXHorizontalSeparator(inner, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  new FXLabel(inner, "Name Expression Filter:", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
  auto* row = new FXHorizontalFrame(inner, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  expressionField_ = new FXTextField(row, 15, this, ID_NAME_EXPRESSION,
                                     TEXTFIELD_ENTER_ONLY | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  expressionField_->setTipText("Pressing the enter key\nwill apply the name filter");
  expressionField_->setHelpText("Pressing the enter key will apply the name filter");
  new FXButton(row, "Help", nullptr, this, ID_HELP, BUTTON_NORMAL);
  // ID_CANCEL only hides the dialog. Checks and expression were applied as they were edited, so
  // they stay in force.
  new FXButton(outer, "Close", nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);
}

PlatFilterDialog::~PlatFilterDialog()
{
  if (checks_ != nullptr)
  {
    // The map holds pointers to the value maps, which deleting the outer map alone would not free,
    // so this has to come first.
    DeleteCategoryChecks(checks_);
    delete checks_;
  }
  delete helpDialog_;
}

void PlatFilterDialog::create()
{
  FUDialogBox::create();
  UTILS::growToShowContents(this);
}

void PlatFilterDialog::notify_()
{
  // A null target or a message of 0 turns notification off.
  if (target_ != nullptr && message_ != 0)
    target_->handle(this, FXSEL(FX::SEL_COMMAND, message_), nullptr);
}

bool PlatFilterDialog::doesNameMatch(const std::string& name) const
{
  // The expression is compiled anew on each call. "F-1[56]" on "Blue F-16" matches at 5 to 9 and
  // passes. An empty name fails any non-empty expression, since its only possible match is the
  // empty one at 0.
  if (nameExpression_.empty())
    return true;
  const char* error = nullptr;
  int errorOffset = 0;
  pcre* compiled = pcre_compile(nameExpression_.c_str(), 0, &error, &errorOffset, nullptr);
  if (compiled == nullptr)
    return false;
  // pcre_study returns null when it has nothing to add, and pcre_exec accepts that.
  pcre_extra* study = pcre_study(compiled, 0, &error);
  int vector[MATCH_VECTOR_SIZE];
  // A result of 0 still counts as a match: it means there were more groups than the vector can
  // hold, with the whole match still in its first two ints. 99 ints give 33 pairs, the whole match
  // and 32 groups. Negative results are no match or an error.
  const int found = pcre_exec(compiled, study, name.data(), static_cast<int>(name.size()), 0, 0, vector,
                              MATCH_VECTOR_SIZE);
  // The empty match at the start is no match ("x*" on a name without a leading x).
  const bool matched = found >= 0 && !(vector[0] == 0 && vector[1] == 0);
  if (study != nullptr)
    pcre_free_study(study);
  pcre_free(compiled);
  return matched;
}

bool PlatFilterDialog::doesCategoryMatch(const std::map<std::string, std::string>* values) const
{
  if (values == nullptr || manager_ == nullptr || checks_ == nullptr || checks_->empty())
    return true;
  // Each category can veto: the entity passes only if no category rejects it.
  for (const auto& category : *checks_)
  {
    const ValueChecksMap* valueChecks = category.second.second;
    if (valueChecks == nullptr)
      continue;
    const std::string name = manager_->getCategoryNameString(category.first);
    const auto held = values->find(name);
    if (held != values->end())
    {
      int categoryInt = CATEGORY_NONE_INT;
      int valueInt = CATEGORY_NONE_INT;
      // A value the scenario's categories do not know passes its category.
      if (!manager_->getCategoryNameAndValue(name, held->second, &categoryInt, &valueInt))
        continue;
      if (valueChecks->empty())
        return false;
      // A value without a check of its own falls back to the check for unlisted values. With red
      // checked, unlisted unchecked and the entity holding a known value blue, blue takes the
      // unlisted check and fails. With neither entry present it fails too.
      auto check = valueChecks->find(valueInt);
      if (check == valueChecks->end())
        check = valueChecks->find(CATEGORY_UNLISTED_VALUE_INT);
      if (check == valueChecks->end() || !check->second)
        return false;
    }
    else
    {
      // Here a missing entry passes, unlike above: an entity without this category is rejected
      // only by an unchecked no-value entry.
      const auto noValue = valueChecks->find(CATEGORY_NO_VALUE_INT);
      if (noValue != valueChecks->end() && !noValue->second)
        return false;
    }
  }
  return true;
}

void PlatFilterDialog::synchronizeCategoryTreeList(const CategoryManager* manager)
{
  // Stored before the null test, so a null manager switches category filtering off in
  // doesCategoryMatch.
  manager_ = manager;
  if (manager == nullptr)
    return;
  // The checks are brought up to date first because the tree is then filled from them.
  SynchronizeCategoryLists(&manager->categoryLists(), checks_, true, false);
  UpdateCategoryTreeList(checks_, manager, checkTree_);
}

// Clears only the applied expression and sends no notification. The text field follows through
// onUpdControl once it lacks the focus.
void PlatFilterDialog::resetNameRegularExpressionTextfield() { nameExpression_.clear(); }

void PlatFilterDialog::reset() { resetNameRegularExpressionTextfield(); }

long PlatFilterDialog::onUpdControl(FX::FXObject* sender, FX::FXSelector selector, void*)
{
  // The expression in force, unless the user is typing a new one.
  if (FXSELID(selector) == ID_NAME_EXPRESSION && !expressionField_->hasFocus())
  {
    // Text typed but not confirmed with Enter is replaced here by the applied expression as soon
    // as the field loses the focus.
    FX::FXString text(nameExpression_.c_str());
    sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &text);
  }
  return 1;
}

long PlatFilterDialog::onCmdControl(FX::FXObject*, FX::FXSelector selector, void*)
{
  switch (FXSELID(selector))
  {
  case ID_NAME_EXPRESSION:
    nameExpression_ = expressionField_->getText().text();
    notify_();
    return 1;
  case ID_HELP:
    if (helpDialog_ == nullptr)
    {
      // Built on first use and kept for later calls. The explicit create is needed because it is
      // made after this dialog's own create has run.
      helpDialog_ = UTILS::newRegExpHelpDialog(this, "Name Expression Filter Help");
      helpDialog_->create();
    }
    helpDialog_->show(FX::PLACEMENT_OWNER);
    return 1;
  default: return 1;
  }
}

long PlatFilterDialog::onCmdCheckTreeChange(FX::FXObject*, FX::FXSelector, void* data)
{
  // The item's depth sets the scope: the root changes every check, a category all of its values,
  // anything deeper one value. Category and value are looked up by item text, so the labels must
  // equal the names the manager knows.
  auto* item = static_cast<FXEX::FXCheckTreeItem*>(data);
  if (item == nullptr)
    return 1;
  const bool checked = item->isChecked() != FALSE;
  FXEX::FXCheckTreeItem* parent = item->getParent();
  if (parent == nullptr)
    SetCheckAll(checks_, checked);
  else if (parent->getParent() == nullptr)
    SetCheckAllCategorysValues(checks_, item->getText().text(), manager_, checked);
  else
    SetCheckCategoryValue(checks_, parent->getText().text(), item->getText().text(), manager_, checked);
  notify_();
  return 1;
}

long PlatFilterDialog::onCheckListLeftClick(FX::FXObject*, FX::FXSelector, void* data)
{
  const auto* event = static_cast<const FX::FXEvent*>(data);
  if (event == nullptr)
    return 0;
  FXEX::FXCheckTreeItem* item = checkTree_->getItemAt(event->win_x, event->win_y);
  if (item == nullptr)
    return 0;
  // On the label, or on the row outside the icon, check box and expander.
  const FX::FXint part = checkTree_->hitItem(item, event->win_x, event->win_y);
  // checks_ is not touched here; the toggle is made with notification on, so that it comes back as
  // an ID_CHECK_TREE command. Returning 0 lets the tree go on with its own handling of the click.
  if (part == 0 || part == 2)
    checkTree_->toggleCheckItem(item, true);
  return 0;
}
