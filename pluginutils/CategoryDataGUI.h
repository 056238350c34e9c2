#ifndef KORV_PLUGINUTILS_CATEGORYDATAGUI_H
#define KORV_PLUGINUTILS_CATEGORYDATAGUI_H

// Shows a check set in a check-tree list: under the list's first top-level item
// (the root, made by the caller) one item per category in category-int order,
// under each one item per value in value-int order ("Unlisted Value" and "No
// Value" first when the set holds them), each checked as the set says.

#include "pluginutils/CategoryData.h"

namespace FXEX
{
class FXCheckTreeList;
}

// Brings the tree in line with the check set in place, reusing items by position:
// reused items keep their expansion state, and the item with the keyboard focus
// keeps its check mark (its text still follows). A category shown for the first
// time gets a new item, checked and expanded whatever its category check; the next
// update gives it the category check. Categories with int -1, without value checks
// or without a name, and values with int -1 or without a text, are not shown.
// A null check set or manager empties the root; a list without a top-level item is
// left alone. The list sends its target nothing while it is updated.
void UpdateCategoryTreeList(const mCategoryValuesCheck* checks, const CategoryManager* manager,
                            FXEX::FXCheckTreeList* list);

#endif
