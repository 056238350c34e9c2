/*
 * Lets the user pick a category name and value, then hooks the platforms that match. fillList
 * loads the names, and choosing one enables the value widgets for that category. A value picked in
 * the list is first copied into the text field, so both ways of giving a value end in search_,
 * which reads the selected row and the field's text. The match filter is set anew for each search
 * that gets as far as using it.
 */
#include "plugins/rulesmith/SearchTab.h"

#include <string>
#include <vector>

#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITabWidget.h"
#include "framework/gui/PITextField.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/CategoryMatchFilter.h"
#include "pluginutils/Manager.h"
#include "plugins/rulesmith/CategoryValues.h"
#include "plugins/rulesmith/HookManager.h"

namespace PlatformConfigPlugin
{
SearchTab::SearchTab(PIGUI::PITabWidget* tabs, PUCategoryFilter::Manager& categoryFilterManager,
                     HookManager& hookManager)
  : categoryFilterManager_(categoryFilterManager),
    matchFilter_(
        std::make_unique<PUCategoryFilter::CategoryMatchFilter>(*categoryFilterManager.categoryManager())),
    hookManager_(hookManager)
{
  // Without a tab widget the page is null, and the frames below are built with a null parent.
  PIGUI::PIVerticalFrame* page = tabs != nullptr ? tabs->addTab("Search Tracks") : nullptr;
  auto* frame = new PIGUI::PIVerticalFrame(page, 1025, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIButton(frame, "Refresh Category Data\tRefresh the category data list with most current data",
                      makeCallbackFunctor(this, &SearchTab::fillList), 16384, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIHorizontalFrame(frame, 1537, 0, 20, 0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(frame, "CATEGORY DATA NAME:", 0, 0, 0, 0, 0, 0, 0);
  categoryList_ = new PIGUI::PIList(frame, "Category:", 170, 3075, 0, 0);
  categoryList_->mapFunction(makeCallbackFunctor(this, &SearchTab::enableSelectValues_));
  new PIGUI::PIHorizontalFrame(frame, 1537, 0, 20, 0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(frame, "CATEGORY DATA VALUE:", 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PIHorizontalFrame(frame, 13313, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* valueRow = new PIGUI::PIHorizontalFrame(frame, 1025, 0, 0, 0, 0, 0, 0, 0, 0);
  new PIGUI::PILabel(valueRow, "Search on value: ", 0, 0, 0, 0, 0, 0, 0);
  valueField_ = new PIGUI::PITextField(valueRow, 15, makeCallbackFunctor(this, &SearchTab::search_), 1025, 0, 0, 0,
                                       0, 0, 0);
  valuesList_ = new CategoryValuesList(frame, categoryFilterManager_, makeCallbackFunctor(this, &SearchTab::setCategoryValue));
  new PIGUI::PIVerticalFrame(page, 2050, 0, 0, 0, 0, 0, 0, 0, 0);

  valueField_->disable();
  valuesList_->disable();
  // fillList touches the category list, the values list and the value field, so it can run only
  // after all three exist.
  fillList(nullptr, nullptr);
}

SearchTab::~SearchTab() = default;

void SearchTab::notifyNewFile() { fillList(nullptr, nullptr); }

void SearchTab::showHelp()
{
  PICommon::debugMsgBox("Search Help",
                        "Search for platforms by category data. Will hook the platforms that match the selected "
                        "category name/value criteria. Will only hook up to " +
                            std::to_string(kHookLimit) + " platforms.",
                        nullptr);
}

// Synchronizes the manager before reading the names, so the list shows the current categories.
// Clearing the list drops the user's choice, so the value widgets go back to their disabled state;
// the text in the value field is left alone.
int SearchTab::fillList(PIObject*, void*)
{
  categoryList_->clearItems();
  categoryFilterManager_.syncListsToScenario(true);
  const CategoryManager& categories = *categoryFilterManager_.categoryManager();
  for (std::size_t category = 0; category < categories.size(); ++category)
    categoryList_->appendItem(categories.getCategoryNameString(static_cast<int>(category)), nullptr);
  valuesList_->setCategoryName("");
  valuesList_->disable();
  valueField_->disable();
  return 1;
}

int SearchTab::enableSelectValues_(PIObject*, void*)
{
  const int row = categoryList_->getSelectedItem(0);
  // A negative row means that no category is selected; the value widgets are then disabled and the
  // values list gets an empty name.
  const bool selected = row >= 0;
  valuesList_->setEnabled(selected);
  valueField_->setEnabled(selected);
  valuesList_->setCategoryName(selected ? categoryList_->getItemText(row) : std::string());
  return 1;
}

int SearchTab::setCategoryValue(PIObject* sender, void* data)
{
  // The field must be set before the call, because search_ takes the value from the field and not
  // from its arguments.
  valueField_->setValue(valuesList_->selectedValue());
  return search_(sender, data);
}

// Answers 1 on every path, including the early exits for no selected category, an empty value or a
// pair that cannot be resolved.
int SearchTab::search_(PIObject*, void*)
{
  const int row = categoryList_->getSelectedItem(0);
  if (row < 0)
    return 1;
  const std::string name = categoryList_->getItemText(row);
  const std::string value = valueField_->getValueText();
  if (value.empty())
    return 1;
  int category = -1;
  int number = -1;
  // The two numbers serve only to prove that the pair exists; the filter below is set by name and
  // value text.
  if (!categoryFilterManager_.categoryManager()->getCategoryNameAndValue(name, value, &category, &number) || number < 0)
    return 1;
  matchFilter_->synchronize();
  // Unchecks everything first, otherwise the value of an earlier search would stay checked beside
  // the new one.
  matchFilter_->checkAll(false);
  matchFilter_->checkValue(name, value, true);
  std::vector<unsigned long> ids;
  PIData::getPlatformList(&ids);
  int hooked = 0;
  for (unsigned long id : ids)
  {
    // The limit counts matches, not platforms looked at. With 25 matches the first ten in list
    // order are passed to hookTrack, and the loop ends before testing another platform. A match
    // that is already hooked counts too.
    if (hooked >= kHookLimit)
      break;
    if (matchFilter_->doesPlatformMatch(id))
    {
      hookManager_.hookTrack(id, false);
      ++hooked;
    }
  }
  return 1;
}
}
