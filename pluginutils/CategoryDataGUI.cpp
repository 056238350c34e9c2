#include "pluginutils/CategoryDataGUI.h"

#include <fox-1.6/fx.h>

#include "foxwidgets/FXCheckTreeList.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryMatchFilter.h"

namespace
{
using FXEX::FXCheckTreeItem;
using FXEX::FXCheckTreeList;

// The item's check mark follows `checked` unless the item has the keyboard focus.
void setMark(FXCheckTreeList* list, FXCheckTreeItem* item, bool checked)
{
  if (item->hasFocus())
    return;
  if (checked)
    list->checkItem(item, false);
  else
    list->uncheckItem(item, false);
}

// Sets an item's label; true when it changed (the list must then lay out again).
bool setLabel(FXCheckTreeItem* item, const std::string& text)
{
  const FX::FXString label(text.c_str());
  if (item->getText() == label)
    return false;
  item->setText(label);
  return true;
}

FXCheckTreeItem* appendNew(FXCheckTreeList* list, FXCheckTreeItem* parent, const std::string& text)
{
  return list->appendItem(parent, new FXCheckTreeItem(FX::FXString(text.c_str())), false);
}

// The value items of one category item, reused by position; surplus items go.
// True when a reused item's label changed.
bool updateValues(FXCheckTreeList* list, FXCheckTreeItem* categoryItem, int category, const ValueChecksMap& values,
                  const CategoryManager& manager)
{
  bool relabelled = false;
  FXCheckTreeItem* cursor = categoryItem->getFirst();
  for (const auto& value : values)
  {
    if (value.first == CATEGORY_NONE_INT)
      continue;
    const std::string text = manager.getCategoryValueString(category, value.first);
    if (text.empty())
      continue;
    if (cursor != nullptr)
    {
      relabelled = setLabel(cursor, text) || relabelled;
      setMark(list, cursor, value.second);
      cursor = cursor->getNext();
    }
    else
    {
      setMark(list, appendNew(list, categoryItem, text), value.second);
    }
  }
  if (cursor != nullptr)
    list->removeItems(cursor, categoryItem->getLast(), false);
  return relabelled;
}
}

void UpdateCategoryTreeList(const mCategoryValuesCheck* checks, const CategoryManager* manager,
                            FXEX::FXCheckTreeList* list)
{
  if (list == nullptr || list->getFirstItem() == nullptr)
    return;
  FXCheckTreeItem* root = list->getFirstItem();
  if (checks == nullptr || manager == nullptr)
  {
    list->removeItems(root->getFirst(), root->getLast(), false);
    return;
  }

  bool relabelled = false;
  FXCheckTreeItem* cursor = root->getFirst();
  for (const auto& entry : *checks)
  {
    const int category = entry.first;
    const ValueChecksMap* values = entry.second.second;
    if (category == CATEGORY_NONE_INT || values == nullptr)
      continue;
    const std::string name = manager->getCategoryNameString(category);
    if (name.empty())
      continue;
    if (cursor != nullptr)
    {
      setMark(list, cursor, entry.second.first);
      relabelled = setLabel(cursor, name) || relabelled;
      relabelled = updateValues(list, cursor, category, *values, *manager) || relabelled;
      cursor = cursor->getNext();
    }
    else
    {
      FXCheckTreeItem* item = appendNew(list, root, name);
      list->checkItem(item, false);
      list->expandTree(item, false);
      updateValues(list, item, category, *values, *manager);
    }
  }
  if (cursor != nullptr)
    list->removeItems(cursor, root->getLast(), false);
  // A label that changed in place changes the width of its row.
  if (relabelled)
    list->recalc();
}

// The check-tree forwarders of the filters live with the tree, so that the
// filters themselves do not need FOX.
namespace PUCategoryFilter
{
void CategoryMatchFilter::updateTree(FXEX::FXCheckTreeList* tree) const
{
  UpdateCategoryTreeList(&checks_, &manager_, tree);
}

void CategoryAndNameFilter::updateTree(FXEX::FXCheckTreeList* tree) const { category_->updateTree(tree); }
}
