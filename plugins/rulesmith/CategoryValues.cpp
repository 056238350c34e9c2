/*
 * Shows the values of one named category as rows of a list, alone or inside a dialog that forwards
 * to it. Setting a name refills the list at once; each refill resyncs the manager's dictionary,
 * turns the name into a numeric category, then turns that category's value numbers into text.
 */
#include "plugins/rulesmith/CategoryValues.h"

#include <set>

#include "framework/gui/PICanvas.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/Manager.h"

namespace PlatformConfigPlugin
{
namespace
{
constexpr int kListOptions = 0xC03;
const char* const kUnknownCategory = "Category Name not valid for the given scenario";
}

CategoryValuesList::CategoryValuesList(PIGUI::PICanvas* parent, PUCategoryFilter::Manager& manager,
                                       FunctorTwoParams__* callback)
  : PIGUI::PIList(parent, "Values", 200, kListOptions, 0, 0), manager_(&manager)
{
  if (callback != nullptr)
    mapFunction(callback);
}

CategoryValuesList::~CategoryValuesList() = default;

void CategoryValuesList::setCategoryName(const std::string& name)
{
  categoryName_ = name;
  refreshValues();
}

void CategoryValuesList::refreshValues()
{
  // The old header and rows go before the name is tested, so an empty name leaves the list blank.
  removeHeader(0);
  clearItems();
  if (categoryName_.empty())
    return;
  appendHeader(categoryName_ + ":", 25);
  // Must precede the lookups below, which read what this refills.
  manager_->syncListsToScenario(true);
  const CategoryManager& categories = *manager_->categoryManager();
  int category = -1;
  if (!categories.getCategoryName(categoryName_, &category))
  {
    appendItem(kUnknownCategory, nullptr);
    return;
  }
  const auto lists = categories.categoryLists().find(category);
  // A known category without a value list keeps its header and gets no row, unlike an unknown
  // name.
  if (lists == categories.categoryLists().end() || lists->second == nullptr)
    return;
  for (int value : *lists->second)
  {
    const std::string text = categories.getCategoryValueString(category, value);
    if (!text.empty())
      appendItem(text, nullptr);
  }
}

std::string CategoryValuesList::selectedValue()
{
  const int row = getSelectedItem(0);
  // Row 0 is a valid selection; only a negative index means none.
  return row < 0 ? std::string() : getItemText(row);
}

CategoryValuesDialog::CategoryValuesDialog(PUCategoryFilter::Manager& manager, FunctorTwoParams__* callback)
  : PIGUI::PIDialogBox("Category Values", nullptr, 0, 0, 0, 2, 2, 2, 2, 2, 2)
{
  auto* column = new PIGUI::PIVerticalFrame(this, kListOptions, 0, 0, 0, 0, 0, 0, 0, 0);
  list_ = new CategoryValuesList(column, manager, callback);
}

CategoryValuesDialog::~CategoryValuesDialog() = default;
}
