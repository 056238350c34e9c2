#ifndef KORV_PLUGINS_RULESMITH_SEARCHTAB_H
#define KORV_PLUGINS_RULESMITH_SEARCHTAB_H

// The "Search Tracks" page the dialog always ends with: the user picks a
// category-data name and one of its values, and the platforms whose current
// value it is are hooked (at most kHookLimit per search), beside those already
// hooked. No rules, nothing stored.

#include <memory>

#include "plugins/rulesmith/TabData.h"

class PIObject;

namespace PIGUI
{
class PIList;
class PITabWidget;
class PITextField;
}

namespace PUCategoryFilter
{
class CategoryMatchFilter;
class Manager;
}

namespace PlatformConfigPlugin
{
class CategoryValuesList;
class HookManager;

class SearchTab : public BasicTabData
{
public:
  // The most platforms one search hooks, as the help text tells the user.
  static constexpr int kHookLimit = 10;

  // Adds the page "Search Tracks" at the end of the tab widget and fills it.
  SearchTab(PIGUI::PITabWidget* tabs, PUCategoryFilter::Manager& categoryFilterManager, HookManager& hookManager);
  ~SearchTab() override;

  void notifyNewFile() override;
  void showHelp() override;

  // Handlers; each answers 1.
  int fillList(PIObject* sender, void* data);             // the refresh button
  int enableSelectValues_(PIObject* sender, void* data);  // a category chosen
  int setCategoryValue(PIObject* sender, void* data);     // a value chosen
  int search_(PIObject* sender, void* data);              // the value field reports its text

  PIGUI::PIList* categoryList() const { return categoryList_; }
  PIGUI::PITextField* valueField() const { return valueField_; }
  CategoryValuesList* valuesList() const { return valuesList_; }

private:
  PUCategoryFilter::Manager& categoryFilterManager_;
  std::unique_ptr<PUCategoryFilter::CategoryMatchFilter> matchFilter_;
  HookManager& hookManager_;
  PIGUI::PIList* categoryList_ = nullptr;
  PIGUI::PITextField* valueField_ = nullptr;
  CategoryValuesList* valuesList_ = nullptr;
};
}

#endif
