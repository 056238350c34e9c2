/*
 * Implements one node of a check tree: its sibling, parent and child links, its icons, label and
 * state bits, and the geometry of its row. The list widget walks the nodes through getBelow and
 * nextVisible_, stacks rows by getHeight, and passes in a row's origin when it calls draw or
 * hitItem. Those two work out the same horizontal sequence of icon, check box and label
 * separately, so a change to one offset has to be made in both. The setters here only change bits
 * or pointers; repainting, relayout and messages are left to the list.
 */
#include "foxwidgets/FXCheckTreeList.h"
#include "foxwidgets/FXStreamObjects.h"

#include <algorithm>

#include <fox-1.6/fx.h>

namespace FXEX
{
FXIMPLEMENT(FXCheckTreeItem, FX::FXObject, nullptr, 0)

FXCheckTreeItem::FXCheckTreeItem()
    : prev(nullptr), next(nullptr), parent(nullptr), first(nullptr), last(nullptr), openIcon(nullptr),
      closedIcon(nullptr), data(nullptr), state(0), x(0), y(0)
{
}

FXCheckTreeItem::FXCheckTreeItem(const FX::FXString& text, FX::FXIcon* oi, FX::FXIcon* ci, void* ptr)
    : prev(nullptr), next(nullptr), parent(nullptr), first(nullptr), last(nullptr), label(text), openIcon(oi),
      closedIcon(ci), data(ptr), state(0), x(0), y(0)
{
}

// An icon is deleted only when its own owned bit is set, so icons shared between items must leave
// the bits clear. The bits are independent: setting both requires two different icon objects.
FXCheckTreeItem::~FXCheckTreeItem()
{
  if ((state & OPENICONOWNED) && openIcon != nullptr)
    delete openIcon;
  if ((state & CLOSEDICONOWNED) && closedIcon != nullptr)
    delete closedIcon;
  openIcon = closedIcon = nullptr;
}

// Icon size is the maximum over both icons, whichever is showing: 16x16 and 12x20 give iw 16, ih
// 20. The 4 added to the text size is a 2-pixel margin on each side. An empty label leaves tw and
// th at 0.
void FXCheckTreeItem::measure(const FXCheckTreeList* list, FX::FXint& iw, FX::FXint& ih, FX::FXint& tw,
                              FX::FXint& th) const
{
  iw = ih = tw = th = 0;
  if (openIcon != nullptr)
  {
    iw = openIcon->getWidth();
    ih = openIcon->getHeight();
  }
  if (closedIcon != nullptr)
  {
    iw = std::max(iw, closedIcon->getWidth());
    ih = std::max(ih, closedIcon->getHeight());
  }
  if (!label.empty())
  {
    FX::FXFont* font = list->getFont();
    tw = 4 + font->getTextWidth(label.text(), label.length());
    th = 4 + font->getFontHeight();
  }
}

FX::FXint FXCheckTreeItem::getWidth(const FXCheckTreeList* list) const
{
  FX::FXint iw, ih, tw, th;
  measure(list, iw, ih, tw, th);
  return 4 + (iw != 0 ? iw + 4 : 0) + tw;
}

// The row height is the tallest of label and both icons, so opening or closing an item does not
// shift the rows below. The list adds these heights up to place rows, and an item with neither
// label nor icon has height 0.
FX::FXint FXCheckTreeItem::getHeight(const FXCheckTreeList* list) const
{
  FX::FXint th = 0;
  if (!label.empty())
    th = 4 + list->getFont()->getFontHeight();
  FX::FXint h = th;
  if (openIcon != nullptr)
    h = std::max(h, openIcon->getHeight());
  if (closedIcon != nullptr)
    h = std::max(h, closedIcon->getHeight());
  return h;
}

void FXCheckTreeItem::drawFocus(const FXCheckTreeList* list, FX::FXDC& dc, FX::FXint fx, FX::FXint fy,
                                FX::FXint fw, FX::FXint fh) const
{
  dc.setFillStyle(FX::FILL_OPAQUESTIPPLED);
  dc.setStipple(FX::STIPPLE_GRAY, fx, fy);
  dc.setForeground(list->getTextColor());
  dc.setBackground(list->getBackColor());
  // The outline reaches one pixel past its given width, hence the 3: for fw 50 it runs from fx + 1
  // to fx + 48, one pixel inside the highlight on both sides.
  dc.drawRectangle(fx + 1, fy + 1, fw - 3, fh - 3);
  // The same drawing context goes on to paint later rows, so the stipple must be reset here.
  dc.setFillStyle(FX::FILL_SOLID);
  dc.setStipple(FX::STIPPLE_NONE, 0, 0);
}

void FXCheckTreeItem::draw(const FXCheckTreeList* list, FX::FXDC& dc, FX::FXint dx, FX::FXint dy, FX::FXint,
                           FX::FXint h) const
{
  // The OPENED bit alone picks the icon. If the chosen one is null nothing is drawn, and the check
  // box moves to the left margin.
  FX::FXIcon* icon = (state & OPENED) ? openIcon : closedIcon;
  FX::FXint bx = dx + 2;
  if (icon != nullptr)
  {
    dc.drawIcon(icon, dx + 2, dy + (h - icon->getHeight()) / 2);
    // With a 16-pixel icon and dx 0 the check box starts at 22. hitItem gets the same 22 as iw +
    // 6, but from the wider icon, so the two agree when both icons have one width.
    bx = dx + 2 + icon->getWidth() + 4;
  }

  // The 13 x 13 check box in the application's 3-D colours.
  const FX::FXint by = dy + (h - 13) / 2;
  FX::FXApp* app = list->getApp();
  dc.setForeground(app->getShadowColor());
  // The top and left lines are 12 long and leave the far corners to the 13-long highlight lines
  // drawn later, so the drawing order decides the corner colours.
  dc.fillRectangle(bx, by, 12, 1);
  dc.fillRectangle(bx, by, 1, 12);
  dc.setForeground(app->getBorderColor());
  dc.fillRectangle(bx + 1, by + 1, 10, 1);
  dc.fillRectangle(bx + 1, by + 1, 1, 10);
  dc.setForeground(app->getHiliteColor());
  dc.fillRectangle(bx, by + 12, 13, 1);
  dc.fillRectangle(bx + 12, by, 1, 13);
  dc.setForeground(app->getBaseColor());
  dc.fillRectangle(bx + 1, by + 11, 11, 1);
  dc.fillRectangle(bx + 11, by + 1, 1, 11);
  dc.setForeground((state & DISABLED) ? app->getBaseColor() : list->getBackColor());
  dc.fillRectangle(bx + 2, by + 2, 9, 9);

  if (state & CHECKED)
  {
    // Three parallel strokes go down from bx + 3 to bx + 5 and three go up to bx + 9, giving a
    // tick three pixels thick. FXSegment stores 16-bit coordinates, hence the casts.
    FX::FXSegment seg[6] = {
        {static_cast<FX::FXshort>(bx + 3), static_cast<FX::FXshort>(by + 5), static_cast<FX::FXshort>(bx + 5),
         static_cast<FX::FXshort>(by + 7)},
        {static_cast<FX::FXshort>(bx + 3), static_cast<FX::FXshort>(by + 6), static_cast<FX::FXshort>(bx + 5),
         static_cast<FX::FXshort>(by + 8)},
        {static_cast<FX::FXshort>(bx + 3), static_cast<FX::FXshort>(by + 7), static_cast<FX::FXshort>(bx + 5),
         static_cast<FX::FXshort>(by + 9)},
        {static_cast<FX::FXshort>(bx + 5), static_cast<FX::FXshort>(by + 7), static_cast<FX::FXshort>(bx + 9),
         static_cast<FX::FXshort>(by + 3)},
        {static_cast<FX::FXshort>(bx + 5), static_cast<FX::FXshort>(by + 8), static_cast<FX::FXshort>(bx + 9),
         static_cast<FX::FXshort>(by + 4)},
        {static_cast<FX::FXshort>(bx + 5), static_cast<FX::FXshort>(by + 9), static_cast<FX::FXshort>(bx + 9),
         static_cast<FX::FXshort>(by + 5)},
    };
    dc.setForeground((state & DISABLED) ? app->getShadowColor() : list->getTextColor());
    dc.drawLineSegments(seg, 6);
  }

  // Without a label there is also no selection highlight and no focus rectangle.
  if (label.empty())
    return;
  FX::FXFont* font = list->getFont();
  const FX::FXint tw = 4 + font->getTextWidth(label.text(), label.length());
  const FX::FXint th = 4 + font->getFontHeight();
  const FX::FXint lx = bx + CHECK_BOX_SPAN;
  const FX::FXint ly = dy + (h - th) / 2;
  dc.setFont(font);
  if (state & SELECTED)
  {
    dc.setForeground(list->getSelBackColor());
    dc.fillRectangle(lx, ly, tw, th);
    dc.setForeground((state & DISABLED) ? FX::makeShadowColor(list->getBackColor()) : list->getSelTextColor());
  }
  else
  {
    dc.setForeground((state & DISABLED) ? FX::makeShadowColor(list->getBackColor()) : list->getTextColor());
  }
  // The 2 is the top half of the margin in th. The 17 is a literal, so changing CHECK_BOX_SPAN
  // moves the highlight but not the text.
  dc.drawText(bx + 17, ly + font->getFontAscent() + 2, label);
  if (state & FOCUS)
    drawFocus(list, dc, lx, ly, tw, th);
}

// Takes coordinates relative to the row's top left corner and returns 1 for the icon, 4 for the
// check box, 2 for the label and 0 for none; the list adds 3 for its expander box. With a 16-pixel
// icon, x from 22 to 34 falls on the check box.
FX::FXint FXCheckTreeItem::hitItem(const FXCheckTreeList* list, FX::FXint hx, FX::FXint hy) const
{
  FX::FXint iw, ih, tw, th;
  measure(list, iw, ih, tw, th);
  const FX::FXint h = std::max(ih, th);
  const FX::FXint iy = (h - ih) / 2;
  const FX::FXint ty = (h - th) / 2;
  const FX::FXint cx = iw != 0 ? iw + 6 : 2;
  if (2 <= hx && hx < iw + 2 && iy <= hy && hy < iy + ih)
    return 1;
  if (hx < cx || hy < ty)
    return 0;
  if (hx < cx + 13)
    return hy < ty + th ? 4 : 0;
  if (hx < cx + CHECK_BOX_SPAN + tw)
    return hy < ty + th ? 2 : 0;
  return 0;
}

void FXCheckTreeItem::setText(const FX::FXString& text) { label = text; }
// The owned bits are not touched and afterwards apply to the new pointer, so call setIconOwned
// when ownership changes too.
void FXCheckTreeItem::setOpenIcon(FX::FXIcon* icon) { openIcon = icon; }
void FXCheckTreeItem::setClosedIcon(FX::FXIcon* icon) { closedIcon = icon; }

namespace
{
void setFlag(FX::FXuint& state, FX::FXuint flag, bool on) { state = on ? (state | flag) : (state & ~flag); }
}

void FXCheckTreeItem::setFocus(FX::FXbool focus) { setFlag(state, FOCUS, focus); }
void FXCheckTreeItem::setSelected(FX::FXbool selected) { setFlag(state, SELECTED, selected); }
void FXCheckTreeItem::setChecked(FX::FXbool checked) { setFlag(state, CHECKED, checked); }
void FXCheckTreeItem::setOpened(FX::FXbool opened) { setFlag(state, OPENED, opened); }
void FXCheckTreeItem::setExpanded(FX::FXbool expanded) { setFlag(state, EXPANDED, expanded); }
// The stored bit is the inverse, so a new item with state 0 is enabled.
void FXCheckTreeItem::setEnabled(FX::FXbool enabled) { setFlag(state, DISABLED, !enabled); }
void FXCheckTreeItem::setDraggable(FX::FXbool draggable) { setFlag(state, DRAGGABLE, draggable); }

void FXCheckTreeItem::setIconOwned(FX::FXuint owned)
{
  // Masking both sides keeps other bits in owned from reaching state; passing 0 gives up ownership
  // of both icons.
  state = (state & ~(OPENICONOWNED | CLOSEDICONOWNED)) | (owned & (OPENICONOWNED | CLOSEDICONOWNED));
}

void FXCheckTreeItem::create()
{
  if (openIcon != nullptr)
    openIcon->create();
  if (closedIcon != nullptr)
    closedIcon->create();
}

void FXCheckTreeItem::detach()
{
  if (openIcon != nullptr)
    openIcon->detach();
  if (closedIcon != nullptr)
    closedIcon->detach();
}

// Unlike create and detach, this touches owned icons only, because others may still be in use
// elsewhere.
void FXCheckTreeItem::destroy()
{
  if ((state & OPENICONOWNED) && openIcon != nullptr)
    openIcon->destroy();
  if ((state & CLOSEDICONOWNED) && closedIcon != nullptr)
    closedIcon->destroy();
}

FX::FXint FXCheckTreeItem::getNumChildren() const
{
  FX::FXint n = 0;
  for (const FXCheckTreeItem* c = first; c != nullptr; c = c->next)
    ++n;
  return n;
}

// Steps through the whole tree in depth-first order, ignoring whether items are expanded. From a
// last child it climbs until an ancestor has a next sibling, and returns null after the final
// item.
FXCheckTreeItem* FXCheckTreeItem::getBelow() const
{
  if (first != nullptr)
    return first;
  const FXCheckTreeItem* item = this;
  while (item->next == nullptr && item->parent != nullptr)
    item = item->parent;
  return item->next;
}

// Exact reverse of getBelow: the deepest last descendant of the previous sibling, or the parent
// when there is none.
FXCheckTreeItem* FXCheckTreeItem::getAbove() const
{
  if (prev == nullptr)
    return parent;
  FXCheckTreeItem* item = prev;
  while (item->last != nullptr)
    item = item->last;
  return item;
}

// The links form cycles, which works because FXStream writes an object it has already saved as a
// reference. The order must match load. The data pointer and the x and y position are not stored.
void FXCheckTreeItem::save(FX::FXStream& store) const
{
  FX::FXObject::save(store);
  store.saveObject(prev);
  store.saveObject(next);
  store.saveObject(parent);
  store.saveObject(first);
  store.saveObject(last);
  store << label;
  store.saveObject(reinterpret_cast<FX::FXObject*>(openIcon));
  store.saveObject(reinterpret_cast<FX::FXObject*>(closedIcon));
  store << state;
}

void FXCheckTreeItem::load(FX::FXStream& store)
{
  FX::FXObject::load(store);
  loadObjectInto(store, prev);
  loadObjectInto(store, next);
  loadObjectInto(store, parent);
  loadObjectInto(store, first);
  loadObjectInto(store, last);
  store >> label;
  loadObjectInto(store, openIcon);
  loadObjectInto(store, closedIcon);
  store >> state;
}
}
