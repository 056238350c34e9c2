#ifndef KORV_PLUGINS_RULESMITH_CATEGORYVALUES_H
#define KORV_PLUGINS_RULESMITH_CATEGORYVALUES_H

// The values the scenario holds for one category-data name, in a one-column host
// list or in a dialog holding one, so that the user can see (and on the search
// page pick) a value while writing a filter.

#include <string>

#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIList.h"

class FunctorTwoParams__;

namespace PUCategoryFilter
{
class Manager;
}

namespace PlatformConfigPlugin
{

class CategoryValuesList : public PIGUI::PIList
{
public:
  // A list under `parent` headed "Values"; a functor, when given, hears every
  // selection of a row.
  CategoryValuesList(PIGUI::PICanvas* parent, PUCategoryFilter::Manager& manager, FunctorTwoParams__* callback);
  ~CategoryValuesList() override;

  void setCategoryName(const std::string& name);
  const std::string& categoryName() const { return categoryName_; }
  // Refills the list: no header and no row for an empty name; else the header
  // "<name>:", the scenario refreshed, and one row per non-empty value in the
  // dictionary's order, or one explanatory row for a name it does not hold.
  void refreshValues();
  // The text of the selected row; empty when none is.
  std::string selectedValue();

private:
  PUCategoryFilter::Manager* manager_;
  std::string categoryName_;
};

class CategoryValuesDialog : public PIGUI::PIDialogBox
{
public:
  CategoryValuesDialog(PUCategoryFilter::Manager& manager, FunctorTwoParams__* callback);
  ~CategoryValuesDialog() override;

  void setCategoryName(const std::string& name) { list_->setCategoryName(name); }
  void refreshValues() { list_->refreshValues(); }
  std::string selectedValue() { return list_->selectedValue(); }
  CategoryValuesList* list() const { return list_; }

private:
  CategoryValuesList* list_;  // released by the framework with the other proxies
};
}

#endif
