// Icon-list helpers: moving selected rows, sorting by header column, visibility.

#include "foxwidgets/FUFoxUtils.h"

#include <fox-1.6/fx.h>

namespace UTILS
{
namespace
{
// Column 1 of a label with the columns a, b and c is "b"; a row with too few columns yields an
// empty text.
FX::FXString column(const FX::FXIconItem* item, int index) { return item->getText().section('\t', index, 1); }

bool anySelectedBut(FX::FXIconList* list, int skipped)
{
  for (int i = 0; i < list->getNumItems(); ++i)
    if (i != skipped && list->isItemSelected(i))
      return true;
  return false;
}

void enableSender(FX::FXIconList* list, FX::FXObject* sender, bool enable)
{
  if (sender != nullptr)
    sender->handle(list, FXSEL(FX::SEL_COMMAND, enable ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
}
}

void swapListItems(FX::FXIconList* list, int first, int second)
{
  const FX::FXString text = list->getItemText(first);
  list->setItemText(first, list->getItemText(second));
  list->setItemText(second, text);
  void* data = list->getItemData(first);
  list->setItemData(first, list->getItemData(second));
  list->setItemData(second, data);
  // Both states are read before either row changes; reading the second row after it was set would
  // return the first row's state.
  const bool firstSelected = list->isItemSelected(first);
  const bool secondSelected = list->isItemSelected(second);
  if (firstSelected)
    list->selectItem(second, false);
  else
    list->deselectItem(second, false);
  if (secondSelected)
    list->selectItem(first, false);
  else
    list->deselectItem(first, false);
  // The else matters: two separate tests would move an anchor from first to second and straight
  // back.
  if (list->getAnchorItem() == first)
    list->setAnchorItem(second);
  else if (list->getAnchorItem() == second)
    list->setAnchorItem(first);
}

long onUpdMoveItemsUp(FX::FXIconList* list, FX::FXObject* sender)
{
  const bool enable = list != nullptr && list->getNumItems() > 0 && !list->isItemSelected(0) && anySelectedBut(list, 0);
  enableSender(list, sender, enable);
  return 1;
}

long onUpdMoveItemsDown(FX::FXIconList* list, FX::FXObject* sender)
{
  // A null list and an empty one both give -1, which the next test turns into a disabled sender
  // before any row is asked for.
  const int last = list != nullptr ? list->getNumItems() - 1 : -1;
  const bool enable = last >= 0 && !list->isItemSelected(last) && anySelectedBut(list, last);
  enableSender(list, sender, enable);
  return 1;
}

long onCmdMoveItemsUp(FX::FXIconList* list)
{
  if (list == nullptr)
    return 1;
  // Going from top to bottom keeps a block together: with rows 2 and 3 selected, row 2 swaps with
  // row 1, which leaves row 2 unselected, so row 3 can follow. A selected row 0 stays, and so do
  // selected rows directly below it.
  for (int i = 1; i < list->getNumItems(); ++i)
  {
    if (list->isItemSelected(i) && !list->isItemSelected(i - 1))
      swapListItems(list, i, i - 1);
  }
  return 1;
}

long onCmdMoveItemsDown(FX::FXIconList* list)
{
  if (list == nullptr)
    return 1;
  // Runs from the bottom for the same reason: with A and B selected in A B C D, B passes C, then A
  // passes C, giving C A B D. With fewer than two rows the loop does not start.
  for (int i = list->getNumItems() - 2; i >= 0; --i)
  {
    if (list->isItemSelected(i) && !list->isItemSelected(i + 1))
      swapListItems(list, i + 1, i);
  }
  return 1;
}

long onUpdListHeader(FX::FXIconList* list, int sortColumn, bool descending)
{
  FX::FXHeader* header = list->getHeader();
  // MAYBE is the header's state without an arrow; a sortColumn that matches no column clears them
  // all.
  for (int c = 0; c < header->getNumItems(); ++c)
    header->setArrowDir(c, c == sortColumn ? static_cast<FX::FXbool>(descending) : static_cast<FX::FXbool>(MAYBE));
  return 1;
}

long onCmdListHeader(FX::FXIconList* list, void* data, int* sortColumn, bool* descending)
{
  list->getApp()->beginWaitCursor();
  const int clicked = static_cast<int>(reinterpret_cast<FX::FXival>(data));
  if (clicked == *sortColumn)
    *descending = !*descending;
  else
    *descending = false;
  *sortColumn = clicked;
  const int current = list->getCurrentItem();
  if (current >= 0)
  {
    // Visibility is tested before the sort and the current index is read again after it, because
    // sorting can move the current row to another index.
    const bool keepInView = list->isItemSelected(current) && list->isItemVisible(current);
    list->sortItems();
    if (keepInView)
      list->makeItemVisible(list->getCurrentItem());
  }
  else
  {
    list->sortItems();
  }
  list->getApp()->endWaitCursor();
  return 1;
}

int listCompareFunction(const FX::FXIconItem* a, const FX::FXIconItem* b, int sortColumn, bool descending)
{
  const FX::FXString ta = column(a, sortColumn);
  const FX::FXString tb = column(b, sortColumn);
  if (ta == tb)
    return 0;
  // The order is that of text, not of numbers: "10" against "9" gives -1, or 1 when descending.
  const int ascending = ta < tb ? -1 : 1;
  return descending ? -ascending : ascending;
}

bool isItemVisible(FX::FXIconList* list, int index)
{
  if (index < 0 || index >= list->getNumItems())
    FX::fxerror("%s::isItemVisible: index out of range.\n", list->getClassName());
  const int px = list->getXPosition();
  const int py = list->getYPosition();
  const int iw = list->getItemWidth();
  const int ih = list->getItemHeight();
  const int vw = list->horizontalScrollBar()->getPage();
  const int vh = list->verticalScrollBar()->getPage();
  const FX::FXuint style = list->getListStyle();
  if (style & (FX::ICONLIST_MINI_ICONS | FX::ICONLIST_BIG_ICONS))
  {
    int gridColumn, gridRow;
    if (style & FX::ICONLIST_COLUMNS)
    {
      // A count of zero is raised to 1 so that the division is defined. Index 6 with 4 columns
      // lies in column 2, row 1; in the other branch, with 4 rows, it lies in column 1, row 2.
      const int cols = list->getNumCols() > 0 ? list->getNumCols() : 1;
      gridColumn = index % cols;
      gridRow = index / cols;
    }
    else
    {
      const int rows = list->getNumRows() > 0 ? list->getNumRows() : 1;
      gridColumn = index / rows;
      gridRow = index % rows;
    }
    const int x = px + iw * gridColumn;
    const int y = py + ih * gridRow;
    return x + iw > 0 && x < vw && y + ih > 0 && y < vh;
  }
  // Detail view: the rows show in the band between the header and the bottom.
  const int hh = list->getHeader()->getDefaultHeight();
  // With a header of 20, rows of 16 and a scroll position of -32, row 1 spans 4 to 20 and is
  // hidden behind the header, while row 2 starts at 20 and shows. A partly covered row counts as
  // visible.
  const int y = py + hh + index * ih;
  return hh < y + ih && y < hh + vh;
}
}
