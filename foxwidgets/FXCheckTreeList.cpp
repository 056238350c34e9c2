/*
 * Implements the scrolling tree widget that owns the items and handles their linking, layout,
 * painting, hit testing, selection, sorting, searching and storage. Structural changes call
 * recalc, which only marks the layout stale; the next content size query runs recompute, which
 * stores the x and y that hitItem, updateItem and makeItemVisible rely on. Walks over visible rows
 * use nextVisible_, while walks that must reach collapsed items use getBelow. State changes set
 * the bit, repaint the row and then send a message to the list itself through handle, whereas
 * insertion, deletion and current-item changes go straight to the target. Stored item pointers
 * must be kept valid when an item is deleted, which removeItem does.
 */
#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/FXStreamObjects.h"

#include <algorithm>

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

namespace FXEX
{
namespace
{
// The selection mode is a two-bit field, not two separate flags: both bits together, or neither,
// are modes of their own. Mask first and compare for equality.
constexpr FX::FXuint SELECT_MASK = FX::TREELIST_SINGLESELECT | FX::TREELIST_BROWSESELECT;
constexpr FX::FXuint TREELIST_MASK = SELECT_MASK | FX::TREELIST_AUTOSELECT | FX::TREELIST_SHOWS_LINES |
                                     FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES;
// Together the masks cover bits 20 to 25, the range setListStyle replaces while it leaves the
// other window options alone.
static_assert(SELECT_MASK == 0x00300000u && TREELIST_MASK == 0x03F00000u, "FOX's tree list style bits moved");

void* asData(FXCheckTreeItem* item) { return static_cast<void*>(item); }
}

// clang-format off
FXDEFMAP(FXCheckTreeList) FXCheckTreeListMap[] = {
    FXMAPFUNC(FX::SEL_PAINT, 0, FXCheckTreeList::onPaint),
    FXMAPFUNC(FX::SEL_MOTION, 0, FXCheckTreeList::onMotion),
    FXMAPFUNC(FX::SEL_TIMEOUT, FX::FXWindow::ID_AUTOSCROLL, FXCheckTreeList::onAutoScroll),
    FXMAPFUNC(FX::SEL_TIMEOUT, FXCheckTreeList::ID_TIPTIMER, FXCheckTreeList::onTipTimer),
    FXMAPFUNC(FX::SEL_TIMEOUT, FXCheckTreeList::ID_LOOKUPTIMER, FXCheckTreeList::onLookupTimer),
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, 0, FXCheckTreeList::onLeftBtnPress),
    FXMAPFUNC(FX::SEL_LEFTBUTTONRELEASE, 0, FXCheckTreeList::onLeftBtnRelease),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONPRESS, 0, FXCheckTreeList::onRightBtnPress),
    FXMAPFUNC(FX::SEL_RIGHTBUTTONRELEASE, 0, FXCheckTreeList::onRightBtnRelease),
    FXMAPFUNC(FX::SEL_UNGRABBED, 0, FXCheckTreeList::onUngrabbed),
    FXMAPFUNC(FX::SEL_KEYPRESS, 0, FXCheckTreeList::onKeyPress),
    FXMAPFUNC(FX::SEL_KEYRELEASE, 0, FXCheckTreeList::onKeyRelease),
    FXMAPFUNC(FX::SEL_ENTER, 0, FXCheckTreeList::onEnter),
    FXMAPFUNC(FX::SEL_LEAVE, 0, FXCheckTreeList::onLeave),
    FXMAPFUNC(FX::SEL_FOCUSIN, 0, FXCheckTreeList::onFocusIn),
    FXMAPFUNC(FX::SEL_FOCUSOUT, 0, FXCheckTreeList::onFocusOut),
    FXMAPFUNC(FX::SEL_SELECTED, 0, FXCheckTreeList::onSelected),
    FXMAPFUNC(FX::SEL_DESELECTED, 0, FXCheckTreeList::onDeselected),
    FXMAPFUNC(FX::SEL_OPENED, 0, FXCheckTreeList::onOpened),
    FXMAPFUNC(FX::SEL_CLOSED, 0, FXCheckTreeList::onClosed),
    FXMAPFUNC(FX::SEL_EXPANDED, 0, FXCheckTreeList::onExpanded),
    FXMAPFUNC(FX::SEL_COLLAPSED, 0, FXCheckTreeList::onCollapsed),
    FXMAPFUNC(FX::SEL_CLICKED, 0, FXCheckTreeList::onClicked),
    FXMAPFUNC(FX::SEL_DOUBLECLICKED, 0, FXCheckTreeList::onDoubleClicked),
    FXMAPFUNC(FX::SEL_TRIPLECLICKED, 0, FXCheckTreeList::onTripleClicked),
    FXMAPFUNC(FX::SEL_COMMAND, 0, FXCheckTreeList::onCommand),
    FXMAPFUNC(FX::SEL_QUERY_TIP, 0, FXCheckTreeList::onQueryTip),
    FXMAPFUNC(FX::SEL_QUERY_HELP, 0, FXCheckTreeList::onQueryHelp),
};
// clang-format on

FXIMPLEMENT(FXCheckTreeList, FX::FXScrollArea, FXCheckTreeListMap, ARRAYNUMBER(FXCheckTreeListMap))

FXCheckTreeList::FXCheckTreeList()
    : firstitem(nullptr), lastitem(nullptr), anchoritem(nullptr), currentitem(nullptr), extentitem(nullptr),
      cursoritem(nullptr), font(nullptr), sortfunc(nullptr), textColor(0), selbackColor(0), seltextColor(0),
      lineColor(0), treeWidth(0), treeHeight(0), visible(0), indent(8), grabx(0), graby(0), state(false)
{
  // This constructor leaves font null, so load or setFont has to supply one before create or
  // layout uses it.
  flags |= FLAG_ENABLED;
}

FXCheckTreeList::FXCheckTreeList(FX::FXComposite* p, FX::FXObject* tgt, FX::FXSelector sel, FX::FXuint opts,
                                 FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
    : FX::FXScrollArea(p, opts, x, y, w, h), firstitem(nullptr), lastitem(nullptr), anchoritem(nullptr),
      currentitem(nullptr), extentitem(nullptr), cursoritem(nullptr), font(getApp()->getNormalFont()),
      sortfunc(nullptr), textColor(getApp()->getForeColor()), selbackColor(getApp()->getSelbackColor()),
      seltextColor(getApp()->getSelforeColor()), lineColor(getApp()->getShadowColor()), treeWidth(0),
      treeHeight(0), visible(0), indent(8), grabx(0), graby(0), state(false)
{
  flags |= FLAG_ENABLED;
  target = tgt;
  message = sel;
}

// Timeouts go first so that none can fire into a destroyed object. Items are then deleted without
// notification, as the target should not be called back during destruction. The font is merely
// dropped, since the list does not own it.
FXCheckTreeList::~FXCheckTreeList()
{
  getApp()->removeTimeout(this, ID_TIPTIMER);
  getApp()->removeTimeout(this, ID_LOOKUPTIMER);
  clearItems(false);
  firstitem = lastitem = anchoritem = currentitem = extentitem = cursoritem = nullptr;
  font = nullptr;
}

// Walks with getBelow so that icons of items inside collapsed branches are created too and are
// ready when the branch opens.
void FXCheckTreeList::create()
{
  FX::FXScrollArea::create();
  for (FXCheckTreeItem* item = firstitem; item != nullptr; item = item->getBelow())
    item->create();
  font->create();
}

void FXCheckTreeList::detach()
{
  FX::FXScrollArea::detach();
  for (FXCheckTreeItem* item = firstitem; item != nullptr; item = item->getBelow())
    item->detach();
  font->detach();
}

bool FXCheckTreeList::canFocus() const { return true; }

// Defers the work, so adding a hundred items in a row costs one layout rather than a hundred. The
// item under the cursor is forgotten because rows may be about to move.
void FXCheckTreeList::recalc()
{
  FX::FXScrollArea::recalc();
  flags |= FLAG_RECALC;
  cursoritem = nullptr;
}

FXCheckTreeItem* FXCheckTreeList::createItem(const FX::FXString& text, FX::FXIcon* oi, FX::FXIcon* ci, void* ptr)
{
  return new FXCheckTreeItem(text, oi, ci, ptr);
}

FX::FXuint FXCheckTreeList::selectMode_() const { return options & SELECT_MASK; }

// With TREELIST_AUTOSELECT every item counts as expanded, whatever its EXPANDED bit says. Code
// that walks visible rows should ask here rather than test the bit.
FX::FXbool FXCheckTreeList::expanded_(const FXCheckTreeItem* item) const
{
  return (options & FX::TREELIST_AUTOSELECT) || (item->state & FXCheckTreeItem::EXPANDED);
}

// Gives the next row in display order, skipping children of collapsed items, and keeps x in step
// with the depth. With indent 8 and a parent 20 high, children sit 8 + 10 = 18 further right.
// Climbing subtracts the amount belonging to the same parent, so x returns exactly to that
// parent's column.
FXCheckTreeItem* FXCheckTreeList::nextVisible_(FXCheckTreeItem* item, FX::FXint& x) const
{
  if (item->first != nullptr && expanded_(item))
  {
    x += indent + item->getHeight(this) / 2;
    return item->first;
  }
  while (item->next == nullptr && item->parent != nullptr)
  {
    item = item->parent;
    x -= indent + item->getHeight(this) / 2;
  }
  return item->next;
}

// Counts top-level items only, which is the number sortItems needs.
FX::FXint FXCheckTreeList::getNumItems() const
{
  FX::FXint n = 0;
  for (const FXCheckTreeItem* item = firstitem; item != nullptr; item = item->next)
    ++n;
  return n;
}

// ---- Layout, hit testing and painting ------------------------------------------

void FXCheckTreeList::recompute()
{
  // Root boxes need room to the left of the top-level items: 12 pixels with the default indent of
  // 8. drawContents starts from the same offset, so both must change together.
  FX::FXint x = (options & FX::TREELIST_ROOT_BOXES) ? indent + 4 : 0;
  FX::FXint y = 0;
  treeWidth = 0;
  FXCheckTreeItem* item = firstitem;
  while (item != nullptr)
  {
    // Positions are relative to the content, without the scroll offset. Three rows of height 20
    // get y 0, 20 and 40 and a treeHeight of 60. Items in collapsed branches are not visited and
    // keep their old values.
    item->x = x;
    item->y = y;
    treeWidth = std::max(treeWidth, x + item->getWidth(this));
    y += item->getHeight(this);
    item = nextVisible_(item, x);
  }
  treeHeight = y;
  flags &= ~FLAG_RECALC;
}

// Querying the size is what brings a stale layout up to date; getContentHeight does the same, and
// whichever is called first does the work for both.
FX::FXint FXCheckTreeList::getContentWidth()
{
  if (flags & FLAG_RECALC)
    recompute();
  return treeWidth;
}

FX::FXint FXCheckTreeList::getContentHeight()
{
  if (flags & FLAG_RECALC)
    recompute();
  return treeHeight;
}

FX::FXint FXCheckTreeList::getDefaultWidth() { return FX::FXScrollArea::getDefaultWidth(); }

FX::FXint FXCheckTreeList::getDefaultHeight()
{
  // Font height plus 4 is the height of a row with a label and no taller icon, so taller icons
  // make fewer than the requested rows fit.
  if (visible != 0)
    return visible * (font->getFontHeight() + 4);
  return FX::FXScrollArea::getDefaultHeight();
}

void FXCheckTreeList::layout()
{
  FX::FXScrollArea::layout();
  if (firstitem != nullptr)
  {
    // The first item stands for all the others: one scroll step is its height vertically and a
    // tenth of its width horizontally.
    vertical->setLine(firstitem->getHeight(this));
    horizontal->setLine(firstitem->getWidth(this) / 10);
  }
  update();
  flags &= ~FLAG_DIRTY;
}

// Ignores the horizontal position, so a point beside a label still finds its row. Heights are
// added up from the scroll offset instead of reading item->y, so the result holds even while a
// layout is pending. With pos_y -30, rows of 20 and y 15, the third row spans 10 to 30 and is
// returned.
FXCheckTreeItem* FXCheckTreeList::getItemAt(FX::FXint, FX::FXint y) const
{
  FX::FXint iy = pos_y;
  // Passed along because nextVisible_ needs a variable to update; its value is not used here.
  FX::FXint x = 0;
  FXCheckTreeItem* item = firstitem;
  while (item != nullptr && iy <= y)
  {
    const FX::FXint h = item->getHeight(this);
    if (y < iy + h)
      return item;
    iy += h;
    item = nextVisible_(item, x);
  }
  // Reached for points above the first row or below the last one.
  return nullptr;
}

// Takes window coordinates and removes the scroll offset before comparing with the stored
// position, so the layout must be current. The expander box is tested first and gives 3; the rest
// is left to the item, in coordinates relative to its own corner.
FX::FXint FXCheckTreeList::hitItem(const FXCheckTreeItem* item, FX::FXint x, FX::FXint y) const
{
  if (item == nullptr)
    return 0;
  x -= pos_x;
  y -= pos_y;
  const FX::FXint h = item->getHeight(this);
  if (y < item->y || y >= item->y + h)
    return 0;
  if ((options & FX::TREELIST_SHOWS_BOXES) && ((item->state & FXCheckTreeItem::HASITEMS) || item->first))
  {
    // Same centre as in drawContents. A top-level item at x 12 with indent 8 has its box centred
    // at 6, and the tolerance of 4 accepts x from 2 to 10, the full 9 pixels of the outline.
    const FX::FXint xh = item->x - indent + 2;
    const FX::FXint yh = item->y + h / 2;
    if (xh - 4 <= x && x <= xh + 4 && yh - 4 <= y && y <= yh + 4)
      return 3;
  }
  return item->hitItem(this, x - item->x, y - item->y);
}

// Checks the vertical direction only, and a partly visible row counts as visible.
FX::FXbool FXCheckTreeList::isItemVisible(const FXCheckTreeItem* item) const
{
  // fxerror ends the program, so the dereference below is not reached with a null item. The same
  // holds for the other null checks that use it.
  if (item == nullptr)
    FX::fxerror("%s::isItemVisible: item is NULL.\n", getClassName());
  const FX::FXint h = item->getHeight(this);
  return pos_y + item->y + h > 0 && pos_y + item->y < viewport_h;
}

// Expands all collapsed ancestors, without sending SEL_EXPANDED, and then scrolls as little as
// needed. Before the window exists only the expanding takes place.
void FXCheckTreeList::makeItemVisible(FXCheckTreeItem* item)
{
  if (item == nullptr)
    return;
  if (!(options & FX::TREELIST_AUTOSELECT))
  {
    bool changed = false;
    for (FXCheckTreeItem* p = item->parent; p != nullptr; p = p->parent)
    {
      if (!(p->state & FXCheckTreeItem::EXPANDED))
      {
        p->setExpanded(true);
        changed = true;
      }
    }
    if (changed)
    {
      recalc();
      // The layout has to run now rather than later, because the scrolling below reads the item's
      // x and y, which are stale if the item was hidden until this moment.
      if (xid)
        layout();
    }
  }
  if (xid)
  {
    FX::FXint px = pos_x;
    FX::FXint py = pos_y;
    const FX::FXint w = item->getWidth(this);
    const FX::FXint h = item->getHeight(this);
    // Right and bottom edges are corrected before left and top, so an item larger than the
    // viewport ends up showing its start. With viewport_h 100, an item at y 200 and height 20, a
    // py of 0 becomes 100 - 200 - 20 = -120, which puts the row at 80 to 100.
    if (viewport_w <= px + item->x + w)
      px = viewport_w - item->x - w;
    if (px + item->x <= 0)
      px = -item->x;
    if (viewport_h <= py + item->y + h)
      py = viewport_h - item->y - h;
    if (py + item->y <= 0)
      py = -item->y;
    setPosition(px, py);
  }
}

// Repaints one row across the full width, and does nothing until the window has been created. The
// position comes from the last layout.
void FXCheckTreeList::updateItem(FXCheckTreeItem* item)
{
  if (xid && item != nullptr)
    update(0, pos_y + item->y, width, item->getHeight(this));
}

long FXCheckTreeList::onPaint(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  FX::FXDCWindow dc(this, event);
  drawContents(dc, event->rect.x, event->rect.y, event->rect.w, event->rect.h);
  return 1;
}

// Rows above the damaged area are not painted but still walked, since y is known only by adding up
// their heights. The walk stops at the first row below the area.
void FXCheckTreeList::drawContents(FX::FXDC& dc, FX::FXint rx, FX::FXint ry, FX::FXint rw, FX::FXint rh)
{
  dc.setFont(font);
  FX::FXint x = pos_x + ((options & FX::TREELIST_ROOT_BOXES) ? indent + 4 : 0);
  FX::FXint y = pos_y;
  FXCheckTreeItem* item = firstitem;
  while (item != nullptr && y < ry + rh)
  {
    const FX::FXint w = item->getWidth(this);
    const FX::FXint h = item->getHeight(this);
    if (ry <= y + h)
    {
      dc.setForeground(backColor);
      dc.fillRectangle(pos_x, y, width, h);
      item->draw(this, dc, x, y, w, h);
    }
    // Top-level items get lines and boxes only with TREELIST_ROOT_BOXES, as otherwise no space is
    // reserved to their left.
    if ((options & (FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES)) &&
        (item->parent != nullptr || (options & FX::TREELIST_ROOT_BOXES)))
    {
      const FX::FXint hh = h / 2;
      const FX::FXint yh = y + hh;
      const FX::FXint xh = x - indent + 2;
      const bool box = (item->state & FXCheckTreeItem::HASITEMS) || item->first != nullptr;
      dc.setForeground(lineColor);
      // Tying the stipple origin to the scroll offset makes the dots move with the content, so
      // that parts painted before and after scrolling line up.
      dc.setStipple(FX::STIPPLE_GRAY, pos_x & 1, pos_y & 1);
      if (options & FX::TREELIST_SHOWS_LINES)
      {
        dc.setFillStyle(FX::FILL_STIPPLED);
        // Steps back through the ancestors' columns, undoing the indentation nextVisible_ added.
        // With indent 8 and rows of 20, a child's column at 24 leads to its parent's at 6. A line
        // passes through this row only where that ancestor has another sibling below.
        FX::FXint xp = xh;
        for (FXCheckTreeItem* p = item->parent; p != nullptr; p = p->parent)
        {
          xp -= indent + p->getHeight(this) / 2;
          if (p->next != nullptr)
            dc.fillRectangle(xp, y, 1, h);
        }
        // The two line pieces stop 4 pixels from the centre to leave room for the box. In a row of
        // 20 they cover 0 to 6 and 14 to 20.
        if ((options & FX::TREELIST_SHOWS_BOXES) && box)
        {
          if (item->prev != nullptr || item->parent != nullptr)
            dc.fillRectangle(xh, y, 1, hh - 4);
          if (item->next != nullptr)
            dc.fillRectangle(xh, yh + 4, 1, y + h - yh - 4);
        }
        else
        {
          if (item->prev != nullptr || item->parent != nullptr)
            dc.fillRectangle(xh, y, 1, hh);
          if (item->next != nullptr)
            dc.fillRectangle(xh, yh, 1, h);
          dc.fillRectangle(xh, yh, x - xh, 1);
        }
        dc.setFillStyle(FX::FILL_SOLID);
      }
      if ((options & FX::TREELIST_SHOWS_BOXES) && box)
      {
        dc.setFillStyle(FX::FILL_SOLID);
        dc.drawRectangle(xh - 4, yh - 4, 8, 8);
        dc.setForeground(textColor);
        dc.fillRectangle(xh - 2, yh, 5, 1);
        // The horizontal bar is always drawn, and this vertical bar turns the minus into a plus
        // while the item is collapsed.
        if (!expanded_(item))
          dc.fillRectangle(xh, yh - 2, 1, 5);
      }
    }
    y += h;
    item = nextVisible_(item, x);
  }
  // Clears what remains of the damaged area below the last row, and the whole area when the tree
  // is empty.
  if (y < ry + rh)
  {
    dc.setForeground(backColor);
    dc.fillRectangle(rx, y, rw, ry + rh - y);
  }
}

// ---- Item queries and changes --------------------------------------------------

#define KORV_CHECK_ITEM(item, operation)                                          \
  do                                                                              \
  {                                                                               \
    if ((item) == nullptr)                                                        \
      FX::fxerror("%s::" operation ": item is NULL.\n", getClassName());         \
  } while (false)

FX::FXString FXCheckTreeList::getItemText(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "getItemText");
  return item->label;
}

void FXCheckTreeList::setItemText(FXCheckTreeItem* item, const FX::FXString& text)
{
  KORV_CHECK_ITEM(item, "setItemText");
  item->setText(text);
  recalc();
}

FX::FXIcon* FXCheckTreeList::getItemOpenIcon(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "getItemOpenIcon");
  return item->openIcon;
}

FX::FXIcon* FXCheckTreeList::getItemClosedIcon(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "getItemClosedIcon");
  return item->closedIcon;
}

void FXCheckTreeList::setItemOpenIcon(FXCheckTreeItem* item, FX::FXIcon* icon)
{
  KORV_CHECK_ITEM(item, "setItemOpenIcon");
  // The icon is not created here, so one set after the list's create must already have been
  // created by the caller. Layout is needed since the new size can change the row height.
  item->setOpenIcon(icon);
  recalc();
}

void FXCheckTreeList::setItemClosedIcon(FXCheckTreeItem* item, FX::FXIcon* icon)
{
  KORV_CHECK_ITEM(item, "setItemClosedIcon");
  item->setClosedIcon(icon);
  recalc();
}

void* FXCheckTreeList::getItemData(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "getItemData");
  return item->data;
}

void FXCheckTreeList::setItemData(FXCheckTreeItem* item, void* ptr)
{
  KORV_CHECK_ITEM(item, "setItemData");
  // The pointer has no influence on the display, so no relayout or repaint follows.
  item->data = ptr;
}

FX::FXbool FXCheckTreeList::isItemSelected(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemSelected");
  return (item->state & FXCheckTreeItem::SELECTED) != 0;
}

FX::FXbool FXCheckTreeList::isItemChecked(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemChecked");
  return (item->state & FXCheckTreeItem::CHECKED) != 0;
}

FX::FXbool FXCheckTreeList::isItemCurrent(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemCurrent");
  return item == currentitem;
}

FX::FXbool FXCheckTreeList::isItemExpanded(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemExpanded");
  return expanded_(item);
}

FX::FXbool FXCheckTreeList::isItemLeaf(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemLeaf");
  // Looks at real children only. An item flagged HASITEMS with no children yet still shows a box
  // but counts as a leaf here.
  return item->first == nullptr;
}

FX::FXbool FXCheckTreeList::isItemEnabled(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemEnabled");
  return (item->state & FXCheckTreeItem::DISABLED) == 0;
}

FX::FXbool FXCheckTreeList::isItemOpened(const FXCheckTreeItem* item) const
{
  KORV_CHECK_ITEM(item, "isItemOpen");
  return (item->state & FXCheckTreeItem::OPENED) != 0;
}

// ---- Linking -------------------------------------------------------------------

FXCheckTreeItem* FXCheckTreeList::insertItem(FXCheckTreeItem* other, FXCheckTreeItem* item, FX::FXbool notify)
{
  // Links item as the sibling directly before other. It has to be unlinked and childless, as its
  // child pointers are cleared. From here on the list owns it, and removeItem deletes it.
  KORV_CHECK_ITEM(item, "addItemBefore");
  if (other == nullptr)
    FX::fxerror("%s::addItemBefore: other item is NULL.\n", getClassName());
  item->prev = other->prev;
  item->next = other;
  item->parent = other->parent;
  item->first = item->last = nullptr;
  item->x = item->y = 0;
  // The head of a sibling chain lives in the parent, or in firstitem at the top level. No tail
  // pointer needs updating because other always follows the new item.
  if (other->prev != nullptr)
    other->prev->next = item;
  else if (other->parent != nullptr)
    other->parent->first = item;
  else
    firstitem = item;
  other->prev = item;
  if (notify && target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_INSERTED, message), asData(item));
  recalc();
  return item;
}

FXCheckTreeItem* FXCheckTreeList::insertItem(FXCheckTreeItem* other, const FX::FXString& text, FX::FXIcon* oi,
                                             FX::FXIcon* ci, void* ptr, FX::FXbool notify)
{
  return insertItem(other, createItem(text, oi, ci, ptr), notify);
}

// Shared ending of append and prepend. The caller passes the opposite end of the top-level chain:
// if an item just appended is also firstitem, it is the sole top-level item and becomes current
// when there was no current item.
FXCheckTreeItem* FXCheckTreeList::added_(FXCheckTreeItem* item, FXCheckTreeItem* onlyTop, FX::FXbool notify)
{
  FXCheckTreeItem* old = currentitem;
  if (currentitem == nullptr && item == onlyTop)
    currentitem = item;
  if (notify && target != nullptr)
  {
    target->tryHandle(this, FXSEL(FX::SEL_INSERTED, message), asData(item));
    if (old != currentitem)
      target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), asData(currentitem));
  }
  // A new current item must carry the focus bit if the list already has the focus, and browse mode
  // selects it unless it is disabled.
  if (item == currentitem)
  {
    if (hasFocus())
      item->setFocus(true);
    if (selectMode_() == FX::TREELIST_BROWSESELECT && item->isEnabled())
      selectItem(item, notify);
  }
  recalc();
  return item;
}

FXCheckTreeItem* FXCheckTreeList::appendItem(FXCheckTreeItem* father, FXCheckTreeItem* item, FX::FXbool notify)
{
  // A null father means the top level. Any children item had are dropped from its links, so move
  // existing subtrees with reparentItem instead.
  KORV_CHECK_ITEM(item, "addItemLast");
  item->parent = father;
  item->next = nullptr;
  item->first = item->last = nullptr;
  item->x = item->y = 0;
  if (father != nullptr)
  {
    item->prev = father->last;
    if (father->last != nullptr)
      father->last->next = item;
    else
      father->first = item;
    father->last = item;
  }
  else
  {
    item->prev = lastitem;
    if (lastitem != nullptr)
      lastitem->next = item;
    else
      firstitem = item;
    lastitem = item;
  }
  return added_(item, firstitem, notify);
}

FXCheckTreeItem* FXCheckTreeList::appendItem(FXCheckTreeItem* father, const FX::FXString& text, FX::FXIcon* oi,
                                             FX::FXIcon* ci, void* ptr, FX::FXbool notify)
{
  return appendItem(father, createItem(text, oi, ci, ptr), notify);
}

FXCheckTreeItem* FXCheckTreeList::prependItem(FXCheckTreeItem* father, FXCheckTreeItem* item, FX::FXbool notify)
{
  // Mirror image of appendItem; it hands lastitem to added_, because a prepended item that is also
  // the last one is alone at the top level.
  KORV_CHECK_ITEM(item, "addItemFirst");
  item->parent = father;
  item->prev = nullptr;
  item->first = item->last = nullptr;
  item->x = item->y = 0;
  if (father != nullptr)
  {
    item->next = father->first;
    if (father->first != nullptr)
      father->first->prev = item;
    else
      father->last = item;
    father->first = item;
  }
  else
  {
    item->next = firstitem;
    if (firstitem != nullptr)
      firstitem->prev = item;
    else
      lastitem = item;
    firstitem = item;
  }
  return added_(item, lastitem, notify);
}

FXCheckTreeItem* FXCheckTreeList::prependItem(FXCheckTreeItem* father, const FX::FXString& text, FX::FXIcon* oi,
                                              FX::FXIcon* ci, void* ptr, FX::FXbool notify)
{
  return prependItem(father, createItem(text, oi, ci, ptr), notify);
}

// Moves an item with its whole subtree to the end of p's children, or to the top level when p is
// null, and sends no message. p must not lie inside item's own subtree, since that would close a
// cycle cut off from the list.
FXCheckTreeItem* FXCheckTreeList::reparentItem(FXCheckTreeItem* item, FXCheckTreeItem* p)
{
  KORV_CHECK_ITEM(item, "reparentItem");
  if (item->parent == p)
    return item;
  // Unlink with the subtree.
  if (item->prev != nullptr)
    item->prev->next = item->next;
  else if (item->parent != nullptr)
    item->parent->first = item->next;
  else
    firstitem = item->next;
  if (item->next != nullptr)
    item->next->prev = item->prev;
  else if (item->parent != nullptr)
    item->parent->last = item->prev;
  else
    lastitem = item->prev;
  // Link as the last child of p (or the last top-level item).
  item->parent = p;
  // May be cleared only now, because unlinking above still needed the old next pointer.
  item->next = nullptr;
  if (p != nullptr)
  {
    item->prev = p->last;
    if (p->last != nullptr)
      p->last->next = item;
    else
      p->first = item;
    p->last = item;
  }
  else
  {
    item->prev = lastitem;
    if (lastitem != nullptr)
      lastitem->next = item;
    else
      firstitem = item;
    lastitem = item;
  }
  recalc();
  return item;
}

// Deletes an item and its subtree, children first, through mutual recursion with removeItems.
// SEL_DELETED is sent while the item is still linked and valid, so the target can read it, but
// must not keep the pointer.
void FXCheckTreeList::removeItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  if (item == nullptr)
    return;
  FXCheckTreeItem* old = currentitem;
  const bool wasCurrent = item == old;
  removeItems(item->first, item->last, notify);
  if (notify && target != nullptr)
    target->tryHandle(this, FXSEL(FX::SEL_DELETED, message), asData(item));
  // Anchor, extent and current item move to the next sibling, or to the previous one at the end of
  // the chain. For an only child they become null.
  FXCheckTreeItem* repl = item->next != nullptr ? item->next : item->prev;
  if (anchoritem == item)
    anchoritem = repl;
  if (extentitem == item)
    extentitem = repl;
  if (currentitem == item)
    currentitem = repl;
  if (cursoritem == item)
    cursoritem = nullptr;
  if (item->prev != nullptr)
    item->prev->next = item->next;
  else if (item->parent != nullptr)
    item->parent->first = item->next;
  else
    firstitem = item->next;
  if (item->next != nullptr)
    item->next->prev = item->prev;
  else if (item->parent != nullptr)
    item->parent->last = item->prev;
  else
    lastitem = item->prev;
  delete item;
  // old may point to the deleted item by now; it is compared, never dereferenced.
  if (notify && target != nullptr && currentitem != old)
    target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), asData(currentitem));
  if (currentitem != nullptr && wasCurrent)
  {
    if (hasFocus())
      currentitem->setFocus(true);
    if (selectMode_() == FX::TREELIST_BROWSESELECT && currentitem->isEnabled())
      selectItem(currentitem, notify);
  }
  recalc();
}

// Removes the siblings from fr to to inclusive, where fr must come first. The successor is read
// before removeItem frees the node, and a notified target must not delete that successor itself.
void FXCheckTreeList::removeItems(FXCheckTreeItem* fr, FXCheckTreeItem* to, FX::FXbool notify)
{
  if (fr == nullptr || to == nullptr)
    return;
  for (;;)
  {
    FXCheckTreeItem* following = fr->next;
    const bool lastOne = fr == to;
    removeItem(fr, notify);
    if (lastOne || following == nullptr)
      break;
    fr = following;
  }
}

void FXCheckTreeList::clearItems(FX::FXbool notify) { removeItems(firstitem, lastitem, notify); }

// ---- Sorting -------------------------------------------------------------------

FX::FXint FXCheckTreeList::ascending(const FXCheckTreeItem* a, const FXCheckTreeItem* b)
{
  return FX::compare(a->label, b->label);
}

FX::FXint FXCheckTreeList::descending(const FXCheckTreeItem* a, const FXCheckTreeItem* b)
{
  return FX::compare(b->label, a->label);
}

// A merge sort on the sibling chain. from is shared by all recursion levels and moves past
// whatever has been consumed, so the second half starts where the first stopped. n only bounds the
// depth: n leaves take at least one item each, so n must not be smaller than the chain. from must
// be a separate variable from head, which is overwritten here.
void FXCheckTreeList::sort(FXCheckTreeItem*& head, FXCheckTreeItem*& tail, FXCheckTreeItem*& from,
                           FXCheckTreeItem*& end, FX::FXint n) const
{
  const FXCheckTreeListSortFunc cmp = sortfunc;
  if (from == nullptr)
  {
    head = tail = nullptr;
    return;
  }
  if (n <= 1)
  {
    head = tail = from;
    from = from->next;
    head->prev = tail->next = nullptr;
    // A leaf keeps taking items while they extend the sorted run at either end. B, C, A, D becomes
    // A, B, C, D in a single leaf: C goes to the tail, A to the head, D to the tail. Sorted input
    // therefore needs just one pass.
    while (from != nullptr)
    {
      FXCheckTreeItem* item = from;
      if (cmp(item, tail) > 0)
      {
        from = item->next;
        item->prev = tail;
        item->next = nullptr;
        tail->next = item;
        tail = item;
      }
      else if (cmp(head, item) > 0)
      {
        from = item->next;
        item->prev = nullptr;
        item->next = head;
        head->prev = item;
        head = item;
      }
      else
      {
        // This item fits neither end and starts the next run, so its link back into the finished
        // one is cut.
        item->prev = nullptr;
        break;
      }
    }
    return;
  }
  FXCheckTreeItem *ah, *at, *bh, *bt;
  sort(ah, at, from, end, n - n / 2);
  sort(bh, bt, from, end, n / 2);
  head = tail = nullptr;
  auto append = [&](FXCheckTreeItem* item) {
    item->prev = tail;
    if (tail != nullptr)
      tail->next = item;
    else
      head = item;
    tail = item;
  };
  while (ah != nullptr && bh != nullptr)
  {
    FXCheckTreeItem* taken;
    // On a tie the item from the first half is taken, so items that compare equal keep their
    // relative order.
    if (cmp(ah, bh) > 0)
    {
      taken = bh;
      bh = bh->next;
    }
    else
    {
      taken = ah;
      ah = ah->next;
    }
    append(taken);
    taken->next = nullptr;
  }
  // One half is used up, and the other is already sorted and linked, so it is attached whole and
  // its known tail saves walking it.
  FXCheckTreeItem* rest = ah != nullptr ? ah : bh;
  FXCheckTreeItem* restTail = ah != nullptr ? at : bt;
  if (rest != nullptr)
  {
    rest->prev = tail;
    if (tail != nullptr)
      tail->next = rest;
    else
      head = rest;
    tail = restTail;
  }
  if (tail != nullptr)
    tail->next = nullptr;
}

void FXCheckTreeList::sortItems()
{
  if (sortfunc == nullptr)
    return;
  // A copy is needed because firstitem is also the output parameter. Only top-level items are
  // reordered, and their subtrees travel with them.
  FXCheckTreeItem* from = firstitem;
  FXCheckTreeItem* end = nullptr;
  const FX::FXint n = getNumItems();
  sort(firstitem, lastitem, from, end, n);
  recalc();
}

// Sorts the direct children of item, which must not be null; grandchildren keep their order.
void FXCheckTreeList::sortChildItems(FXCheckTreeItem* item)
{
  if (sortfunc == nullptr)
    return;
  FXCheckTreeItem* from = item->first;
  FXCheckTreeItem* end = nullptr;
  const FX::FXint n = item->getNumChildren();
  sort(item->first, item->last, from, end, n);
  if (item->state & FXCheckTreeItem::EXPANDED)
    recalc();
}

// ---- State changes -------------------------------------------------------------

FX::FXbool FXCheckTreeList::checkItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  // Checking sends SEL_SELECTED and unchecking SEL_DESELECTED, the same messages that selection
  // uses, so a handler has to look at the item's state to tell them apart. The bit is changed
  // before the message goes out. Returns false if nothing changed.
  KORV_CHECK_ITEM(item, "checkItem");
  if (item->state & FXCheckTreeItem::CHECKED)
    return false;
  item->setChecked(true);
  updateItem(item);
  // Selector id 0 matches this class's own message map entries.
  if (notify)
    handle(this, FXSEL(FX::SEL_SELECTED, 0), asData(item));
  return true;
}

FX::FXbool FXCheckTreeList::uncheckItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  KORV_CHECK_ITEM(item, "uncheckItem");
  if (!(item->state & FXCheckTreeItem::CHECKED))
    return false;
  item->setChecked(false);
  updateItem(item);
  if (notify)
    handle(this, FXSEL(FX::SEL_DESELECTED, 0), asData(item));
  return true;
}

FX::FXbool FXCheckTreeList::toggleCheckItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  KORV_CHECK_ITEM(item, "toggleCheckItem");
  const bool now = !(item->state & FXCheckTreeItem::CHECKED);
  item->setChecked(now);
  updateItem(item);
  if (notify)
    handle(this, FXSEL(now ? FX::SEL_SELECTED : FX::SEL_DESELECTED, 0), asData(item));
  return true;
}

FX::FXbool FXCheckTreeList::openItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  // OPENED only decides which icon is drawn. Showing the children is a separate matter, handled by
  // expandTree.
  KORV_CHECK_ITEM(item, "openItem");
  if (item->state & FXCheckTreeItem::OPENED)
    return false;
  item->setOpened(true);
  updateItem(item);
  if (notify)
    handle(this, FXSEL(FX::SEL_OPENED, 0), asData(item));
  return true;
}

FX::FXbool FXCheckTreeList::closeItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  KORV_CHECK_ITEM(item, "closeItem");
  if (!(item->state & FXCheckTreeItem::OPENED))
    return false;
  item->setOpened(false);
  updateItem(item);
  if (notify)
    handle(this, FXSEL(FX::SEL_CLOSED, 0), asData(item));
  return true;
}

FX::FXbool FXCheckTreeList::expandTree(FXCheckTreeItem* tree, FX::FXbool notify)
{
  if (tree == nullptr)
    FX::fxerror("%s::expandTree: tree is NULL.\n", getClassName());
  if (tree->state & FXCheckTreeItem::EXPANDED)
    return false;
  tree->setExpanded(true);
  // With TREELIST_AUTOSELECT the branch is shown anyway, so the bit and the message change but the
  // display does not. Otherwise a branch with children needs a new layout, while one without needs
  // just its plus sign redrawn.
  if (!(options & FX::TREELIST_AUTOSELECT))
  {
    if (tree->first != nullptr)
      recalc();
    else
      updateItem(tree);
  }
  if (notify)
    handle(this, FXSEL(FX::SEL_EXPANDED, 0), asData(tree));
  return true;
}

FX::FXbool FXCheckTreeList::collapseTree(FXCheckTreeItem* tree, FX::FXbool notify)
{
  if (tree == nullptr)
    FX::fxerror("%s::collapseTree: tree is NULL.\n", getClassName());
  if (!(tree->state & FXCheckTreeItem::EXPANDED))
    return false;
  tree->setExpanded(false);
  if (!(options & FX::TREELIST_AUTOSELECT))
  {
    if (tree->first != nullptr)
      recalc();
    else
      updateItem(tree);
  }
  if (notify)
    handle(this, FXSEL(FX::SEL_COLLAPSED, 0), asData(tree));
  return true;
}

FX::FXbool FXCheckTreeList::enableItem(FXCheckTreeItem* item)
{
  KORV_CHECK_ITEM(item, "enableItem");
  if (!(item->state & FXCheckTreeItem::DISABLED))
    return false;
  item->setEnabled(true);
  updateItem(item);
  return true;
}

FX::FXbool FXCheckTreeList::disableItem(FXCheckTreeItem* item)
{
  KORV_CHECK_ITEM(item, "disableItem");
  if (item->state & FXCheckTreeItem::DISABLED)
    return false;
  item->setEnabled(false);
  updateItem(item);
  return true;
}

// Sets the bit without looking at the selection mode or the previous value; those rules belong to
// the callers. Always returns true.
FX::FXbool FXCheckTreeList::setSelected_(FXCheckTreeItem* item, FX::FXbool selected, FX::FXbool notify)
{
  item->setSelected(selected);
  updateItem(item);
  if (notify)
    handle(this, FXSEL(selected ? FX::SEL_SELECTED : FX::SEL_DESELECTED, 0), asData(item));
  return true;
}

FX::FXbool FXCheckTreeList::selectItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  KORV_CHECK_ITEM(item, "selectItem");
  if (item->state & FXCheckTreeItem::SELECTED)
    return false;
  const FX::FXuint mode = selectMode_();
  // Clearing the others first keeps at most one item selected in these two modes, and lets the
  // deselect messages arrive before the select message.
  if (mode == FX::TREELIST_SINGLESELECT || mode == FX::TREELIST_BROWSESELECT)
    killSelection(notify);
  return setSelected_(item, true, notify);
}

FX::FXbool FXCheckTreeList::deselectItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  KORV_CHECK_ITEM(item, "deselectItem");
  if (!(item->state & FXCheckTreeItem::SELECTED))
    return false;
  // Browse mode does not let a selection be removed without a replacement, so the item stays
  // selected although the call returns true.
  if (selectMode_() == FX::TREELIST_BROWSESELECT)
    return true;
  return setSelected_(item, false, notify);
}

FX::FXbool FXCheckTreeList::toggleItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  KORV_CHECK_ITEM(item, "toggleItem");
  const bool selected = (item->state & FXCheckTreeItem::SELECTED) != 0;
  switch (selectMode_())
  {
    case FX::TREELIST_SINGLESELECT:
      if (selected)
        setSelected_(item, false, notify);
      else
      {
        killSelection(notify);
        setSelected_(item, true, notify);
      }
      break;
    case FX::TREELIST_BROWSESELECT:
      if (!selected)
      {
        killSelection(notify);
        setSelected_(item, true, notify);
      }
      break;
    // Covers the two remaining modes, where items are toggled independently of each other.
    default:
      setSelected_(item, !selected, notify);
      break;
  }
  return true;
}

// Visits collapsed branches as well, so hidden selections are also cleared. The walk continues
// from the current item after its message, so a handler must not delete that item.
FX::FXbool FXCheckTreeList::killSelection(FX::FXbool notify)
{
  FX::FXbool changed = false;
  for (FXCheckTreeItem* item = firstitem; item != nullptr; item = item->getBelow())
  {
    if (item->state & FXCheckTreeItem::SELECTED)
    {
      setSelected_(item, false, notify);
      changed = true;
    }
  }
  return changed;
}

// Moves the free end of a range from extentitem to item while the anchor stays put. With rows A to
// F, anchor B and extent D, moving to F selects E and F. Moving to A instead selects A and
// deselects C and D, leaving A and B.
FX::FXbool FXCheckTreeList::extendSelection(FXCheckTreeItem* item, FX::FXbool notify)
{
  if (item == nullptr || anchoritem == nullptr || extentitem == nullptr)
    return false;
  if (firstitem == nullptr)
  {
    extentitem = item;
    return false;
  }
  FXCheckTreeItem *i1 = nullptr, *i2 = nullptr, *i3 = nullptr;
  // Shifts the found items along so that i1, i2 and i3 end up in display order, whatever the roles
  // of the three.
  auto mark = [&](FXCheckTreeItem* it) {
    i1 = i2;
    i2 = i3;
    i3 = it;
  };
  for (FXCheckTreeItem* it = firstitem; it != nullptr; it = it->getBelow())
  {
    if (it == item)
      mark(it);
    if (it == anchoritem)
      mark(it);
    if (it == extentitem)
      mark(it);
  }
  FX::FXbool changed = false;
  auto apply = [&](FXCheckTreeItem* it, bool select) {
    const bool selected = (it->state & FXCheckTreeItem::SELECTED) != 0;
    if (select && !selected)
    {
      setSelected_(it, true, notify);
      changed = true;
    }
    else if (!select && selected)
    {
      setSelected_(it, false, notify);
      changed = true;
    }
  };
  if (i1 != nullptr && (i1 == item || i1 == extentitem))
  {
    const bool select = i1 == item;
    for (FXCheckTreeItem* it = i1; it != nullptr && it != i2; it = it->getBelow())
      apply(it, select);
  }
  if (i2 != nullptr && i3 != nullptr && (i3 == item || i3 == extentitem))
  {
    const bool select = i3 == item;
    for (FXCheckTreeItem* it = i2->getBelow(); it != nullptr; it = it->getBelow())
    {
      apply(it, select);
      if (it == i3)
        break;
    }
  }
  // The next call measures its change from here.
  extentitem = item;
  return changed;
}

// Setting both starts a new range whose two ends are the same item.
void FXCheckTreeList::setAnchorItem(FXCheckTreeItem* item)
{
  anchoritem = item;
  extentitem = item;
}

// Moves the focus bit and the open icon from the old current item to the new one, then reports
// SEL_CHANGED. The old item's SEL_CLOSED goes out while currentitem still points to it. A null
// item leaves the list without a current item.
void FXCheckTreeList::setCurrentItem(FXCheckTreeItem* item, FX::FXbool notify)
{
  if (item != currentitem)
  {
    if (currentitem != nullptr)
    {
      if (hasFocus())
      {
        currentitem->setFocus(false);
        updateItem(currentitem);
      }
      closeItem(currentitem, notify);
    }
    currentitem = item;
    if (item != nullptr)
    {
      if (hasFocus())
      {
        item->setFocus(true);
        updateItem(item);
      }
      openItem(item, notify);
    }
    if (notify && target != nullptr)
      target->tryHandle(this, FXSEL(FX::SEL_CHANGED, message), asData(currentitem));
  }
  // Stands outside the test above so that browse mode also selects an item that was already
  // current but not selected.
  if (selectMode_() == FX::TREELIST_BROWSESELECT && currentitem != nullptr && currentitem->isEnabled())
    selectItem(currentitem, notify);
}

// Searches the siblings of start only, never their children, or the top level when start is null.
// start itself is tested first, so repeating a search means passing the next sibling.
FXCheckTreeItem* FXCheckTreeList::findItem(const FX::FXString& text, FXCheckTreeItem* start, FX::FXuint flags) const
{
  if (firstitem == nullptr)
    return nullptr;
  // A prefix search compares just the length of text; otherwise the maximum int makes the whole
  // label count.
  const FX::FXint len = (flags & FX::SEARCH_PREFIX) ? text.length() : 2147483647;
  auto matches = [&](const FXCheckTreeItem* item) {
    return ((flags & FX::SEARCH_IGNORECASE) ? FX::comparecase(item->label, text, len)
                                            : FX::compare(item->label, text, len)) == 0;
  };
  if (!(flags & FX::SEARCH_BACKWARD))
  {
    FXCheckTreeItem* item = start != nullptr ? start : firstitem;
    for (FXCheckTreeItem* it = item; it != nullptr; it = it->next)
      if (matches(it))
        return it;
    if (flags & FX::SEARCH_WRAP)
    {
      // Wrapping restarts at the first sibling and stops before start. For A, B, C, D with start C
      // the order is C, D, A, B; backwards it is C, B, A, D.
      FXCheckTreeItem* it = item->parent != nullptr ? item->parent->first : firstitem;
      for (; it != nullptr && it != item; it = it->next)
        if (matches(it))
          return it;
    }
  }
  else
  {
    FXCheckTreeItem* item = start != nullptr ? start : lastitem;
    for (FXCheckTreeItem* it = item; it != nullptr; it = it->prev)
      if (matches(it))
        return it;
    if (flags & FX::SEARCH_WRAP)
    {
      FXCheckTreeItem* it = item->parent != nullptr ? item->parent->last : lastitem;
      for (; it != nullptr && it != item; it = it->prev)
        if (matches(it))
          return it;
    }
  }
  return nullptr;
}

// ---- Settings and stream -------------------------------------------------------

void FXCheckTreeList::setFont(FX::FXFont* fnt)
{
  // The list keeps the pointer without creating or owning the font. Row heights depend on it, so a
  // change requires a new layout as well as a repaint.
  if (fnt == nullptr)
    FX::fxerror("%s::setFont: NULL font specified.\n", getClassName());
  if (font != fnt)
  {
    font = fnt;
    recalc();
    update();
  }
}

void FXCheckTreeList::setIndent(FX::FXint in)
{
  if (indent != in)
  {
    indent = in;
    recalc();
  }
}

// Colours do not affect the geometry, so this and the other colour setters repaint without a
// layout.
void FXCheckTreeList::setTextColor(FX::FXColor clr)
{
  if (textColor != clr)
  {
    textColor = clr;
    update();
  }
}

void FXCheckTreeList::setSelBackColor(FX::FXColor clr)
{
  if (selbackColor != clr)
  {
    selbackColor = clr;
    update();
  }
}

void FXCheckTreeList::setSelTextColor(FX::FXColor clr)
{
  if (seltextColor != clr)
  {
    seltextColor = clr;
    update();
  }
}

void FXCheckTreeList::setLineColor(FX::FXColor clr)
{
  if (lineColor != clr)
  {
    lineColor = clr;
    update();
  }
}

void FXCheckTreeList::setListStyle(FX::FXuint style)
{
  // Bits of style outside the tree list range are ignored, so callers cannot change window options
  // by accident.
  const FX::FXuint opts = (style & TREELIST_MASK) | (options & ~TREELIST_MASK);
  if (options != opts)
  {
    options = opts;
    recalc();
  }
}

FX::FXuint FXCheckTreeList::getListStyle() const { return options & TREELIST_MASK; }

void FXCheckTreeList::setNumVisible(FX::FXint nvis)
{
  // Negative counts become 0, which makes getDefaultHeight fall back to the scroll area's height.
  if (nvis < 0)
    nvis = 0;
  if (visible != nvis)
  {
    visible = nvis;
    recalc();
  }
}

// Field order has to match load exactly. Saving firstitem brings in the rest of the tree through
// the item links. The sort function is not stored and must be set again after loading.
void FXCheckTreeList::save(FX::FXStream& store) const
{
  FX::FXScrollArea::save(store);
  store.saveObject(firstitem);
  store.saveObject(lastitem);
  store.saveObject(anchoritem);
  store.saveObject(currentitem);
  store.saveObject(extentitem);
  store.saveObject(reinterpret_cast<FX::FXObject*>(font));
  store << textColor << selbackColor << seltextColor << lineColor;
  store << treeWidth << treeHeight << visible << indent;
  store << help;
}

void FXCheckTreeList::load(FX::FXStream& store)
{
  FX::FXScrollArea::load(store);
  loadObjectInto(store, firstitem);
  loadObjectInto(store, lastitem);
  loadObjectInto(store, anchoritem);
  loadObjectInto(store, currentitem);
  loadObjectInto(store, extentitem);
  loadObjectInto(store, font);
  store >> textColor >> selbackColor >> seltextColor >> lineColor;
  store >> treeWidth >> treeHeight >> visible >> indent;
  store >> help;
}
}
