/*
 * A list whose rows carry a mini icon, a check box or radio mark and tab-separated text, built on
 * the FOX icon list. The list makes its rows through createItem and casts them back in row_, so
 * its rows have to be FUCheckIconListItem objects; the rows in turn cast the list they are drawn
 * in to FUCheckIconList to read its colours. Row setters only store a value, while the list's
 * methods also repaint and, for checks, tell the target. A press goes through onLeftBtnPress,
 * which asks the row's hitItem what was hit and then toggles the check or changes the selection.
 * Drawing and hit testing compute the same offsets separately, so a change to one needs the same
 * change in the other.
 */
#include "foxwidgets/FUCheckIconList.h"

#include <algorithm>

#include <fox-1.6/fx.h>

FXIMPLEMENT(FUCheckIconListItem, FX::FXIconItem, nullptr, 0)

namespace
{
// The parts of a row the hit test reports.
enum
{
  // Must stay 0: onLeftBtnPress tests for a plain non-zero code before it allows a drag.
  HIT_NOTHING = 0,
  HIT_ICON = 1,
  HIT_TEXT = 2,
  HIT_BOX = 3
};

const FX::FXColor OPAQUE_BLACK = 0xff000000;
}

FUCheckIconListItem::FUCheckIconListItem()
    : checked_(0), newStatus_(false), color_(OPAQUE_BLACK), drawAsRadio_(false)
{
}

FUCheckIconListItem::FUCheckIconListItem(const FX::FXString& text, FX::FXIcon* big, FX::FXIcon* mini, void* ptr)
    : FX::FXIconItem(text, big, mini, ptr), checked_(0), newStatus_(false), color_(OPAQUE_BLACK),
      drawAsRadio_(false)
{
}

void FUCheckIconListItem::setColor(const FX::FXColor& color) { color_ = color; }
// Only stores the state: 0 is unchecked, and drawCheck greys the box for 2. Repainting and
// notifying are left to the list's check methods.
void FUCheckIconListItem::setChecked(FX::FXuchar checked) { checked_ = checked; }
void FUCheckIconListItem::setNewStatus(FX::FXbool status) { newStatus_ = status; }
void FUCheckIconListItem::setDrawAsRadio(FX::FXbool radio) { drawAsRadio_ = radio; }

FX::FXint FUCheckIconListItem::getWidth(const FX::FXList*) const { return 4; }

// The taller of icon and text decides: a 16 pixel icon beside a 13 pixel font gives max(16, 17) =
// 17. The 4 added to the font height is also assumed by drawText and hitItem when they centre the
// text.
FX::FXint FUCheckIconListItem::getHeight(const FX::FXList* list) const
{
  FX::FXint h = miniIcon != nullptr ? miniIcon->getHeight() : 0;
  if (!label.empty() && list != nullptr)
    h = std::max(h, list->getFont()->getFontHeight() + 4);
  return h;
}

// Paints back to front: background, focus rectangle, icon, mark, text. Without header columns
// nothing is drawn, since the header sets both the row's painted width and the text's columns.
void FUCheckIconListItem::draw(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
                               FX::FXint h) const
{
  FX::FXHeader* header = list->getHeader();
  if (header->getNumItems() == 0)
    return;
  const auto* owner = static_cast<const FUCheckIconList*>(list);
  const FX::FXint total = header->getTotalSize();
  // The new-row highlight wins over the selection, so a row that is both shows the new colours.
  // drawText picks its text colour in the same order; keep the two alike or text and background
  // stop matching.
  if (newStatus_ && owner->hiliteNewItems_)
  {
    dc.setForeground(owner->newBackColor_);
    dc.fillRectangle(x, y, total, h);
  }
  else if (isSelected())
  {
    dc.setForeground(list->getSelBackColor());
    dc.fillRectangle(x, y, total, h);
  }
  if (hasFocus())
    dc.drawFocusRectangle(x + 1, y + 1, total - 2, h - 2);
  // With a 16 pixel icon the mark starts at x + 2 + 16 + 2 = x + 20, without one at x + 2. These
  // are the cx values of hitItem.
  FX::FXint bx = x + 2;
  if (miniIcon != nullptr)
  {
    dc.drawIcon(miniIcon, bx, y + (h - miniIcon->getHeight()) / 2);
    bx += miniIcon->getWidth() + 2;
  }
  const FX::FXint by = y + (h - 13) / 2;
  if (drawAsRadio_)
    drawRadio(list, dc, bx, by, 13, 13);
  else
    drawCheck(list, dc, bx, by, 13, 13);
  // 13 pixels of mark and a gap of 2. A variable of its own, because drawText takes x by reference
  // and moves it from column to column.
  FX::FXint tx = bx + 15;
  drawText(list, dc, tx, y, w, h);
}

// The box has a fixed size of 13 by 13; the width and height passed in are ignored. State 2 shares
// the greyed look of a disabled row: base colour inside, tick in the shadow colour.
void FUCheckIconListItem::drawCheck(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint bx, FX::FXint by,
                                    FX::FXint, FX::FXint) const
{
  FX::FXApp* app = list->getApp();
  const bool greyed = !isEnabled() || checked_ == 2;
  dc.setForeground(app->getShadowColor());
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
  dc.setForeground(greyed ? app->getBaseColor() : list->getBackColor());
  // The frame is two pixels thick on each side, which leaves 13 - 2 - 2 = 9.
  dc.fillRectangle(bx + 2, by + 2, 9, 9);
  if (checked_ != 0)
  {
    const FX::FXshort sx = static_cast<FX::FXshort>(bx);
    const FX::FXshort sy = static_cast<FX::FXshort>(by);
    // The tick is one stroke down and one up, (3,5) to (5,7) to (9,3), drawn three times, each a
    // pixel lower, to make it three pixels thick.
    FX::FXSegment seg[6] = {
        {static_cast<FX::FXshort>(sx + 3), static_cast<FX::FXshort>(sy + 5), static_cast<FX::FXshort>(sx + 5),
         static_cast<FX::FXshort>(sy + 7)},
        {static_cast<FX::FXshort>(sx + 3), static_cast<FX::FXshort>(sy + 6), static_cast<FX::FXshort>(sx + 5),
         static_cast<FX::FXshort>(sy + 8)},
        {static_cast<FX::FXshort>(sx + 3), static_cast<FX::FXshort>(sy + 7), static_cast<FX::FXshort>(sx + 5),
         static_cast<FX::FXshort>(sy + 9)},
        {static_cast<FX::FXshort>(sx + 5), static_cast<FX::FXshort>(sy + 7), static_cast<FX::FXshort>(sx + 9),
         static_cast<FX::FXshort>(sy + 3)},
        {static_cast<FX::FXshort>(sx + 5), static_cast<FX::FXshort>(sy + 8), static_cast<FX::FXshort>(sx + 9),
         static_cast<FX::FXshort>(sy + 4)},
        {static_cast<FX::FXshort>(sx + 5), static_cast<FX::FXshort>(sy + 9), static_cast<FX::FXshort>(sx + 9),
         static_cast<FX::FXshort>(sy + 5)},
    };
    dc.setForeground(greyed ? app->getShadowColor() : list->getTextColor());
    dc.drawLineSegments(seg, 6);
  }
}

namespace
{
struct RectSet
{
  // How many entries of r are in use; never more than 6, the size of both r and the buffer in
  // fillSet.
  int n;
  FX::FXRectangle r[6];
};

// Shifts the set by the box's corner in a local copy, so the shared constants stay relative to (0,
// 0).
void fillSet(FX::FXDC& dc, FX::FXColor color, const RectSet& set, FX::FXint bx, FX::FXint by)
{
  FX::FXRectangle moved[6];
  for (int i = 0; i < set.n; ++i)
    moved[i] = FX::FXRectangle(static_cast<FX::FXshort>(bx + set.r[i].x), static_cast<FX::FXshort>(by + set.r[i].y),
                               set.r[i].w, set.r[i].h);
  dc.setForeground(color);
  dc.fillRectangles(moved, static_cast<FX::FXuint>(set.n));
}

// The radio mark's rectangles, from the box's corner.
const RectSet RADIO_INTERIOR = {5, {{4, 2, 4, 1}, {3, 3, 6, 1}, {2, 4, 8, 4}, {3, 8, 6, 1}, {4, 9, 4, 1}}};
// The sets fit together pixel by pixel over 12 by 12. In rows 4 to 7, for example, shadow takes
// column 0, border 1, interior 2 to 9, base 10 and hilite 11. Moving one rectangle leaves a gap or
// an overlap with its neighbour.
const RectSet RADIO_SHADOW = {6, {{4, 0, 4, 1}, {2, 1, 2, 1}, {8, 1, 2, 1}, {1, 2, 1, 2}, {0, 4, 1, 4}, {1, 8, 1, 2}}};
const RectSet RADIO_BORDER = {6, {{4, 1, 4, 1}, {2, 2, 2, 1}, {8, 2, 2, 1}, {2, 3, 1, 1}, {1, 4, 1, 4}, {2, 8, 1, 2}}};
const RectSet RADIO_HILITE = {6,
                              {{10, 2, 1, 2}, {11, 4, 1, 4}, {10, 8, 1, 2}, {8, 10, 2, 1}, {2, 10, 2, 1}, {4, 11, 4, 1}}};
const RectSet RADIO_BASE = {6, {{9, 3, 1, 1}, {10, 4, 1, 4}, {9, 8, 1, 1}, {8, 9, 2, 1}, {3, 9, 1, 1}, {4, 10, 4, 1}}};
const RectSet RADIO_BALL = {3, {{5, 4, 2, 1}, {4, 5, 4, 2}, {5, 7, 2, 1}}};
}

// Unlike drawCheck, this gives state 2 no look of its own: whatever is not 0 draws the ball, and
// only a disabled row is greyed.
void FUCheckIconListItem::drawRadio(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint bx, FX::FXint by,
                                    FX::FXint, FX::FXint) const
{
  FX::FXApp* app = list->getApp();
  fillSet(dc, isEnabled() ? app->getBackColor() : app->getBaseColor(), RADIO_INTERIOR, bx, by);
  fillSet(dc, app->getShadowColor(), RADIO_SHADOW, bx, by);
  fillSet(dc, app->getBorderColor(), RADIO_BORDER, bx, by);
  fillSet(dc, app->getHiliteColor(), RADIO_HILITE, bx, by);
  fillSet(dc, app->getBaseColor(), RADIO_BASE, bx, by);
  if (checked_ != 0)
    fillSet(dc, isEnabled() ? app->getForeColor() : app->getShadowColor(), RADIO_BALL, bx, by);
}

// Splits the label at tabs and draws one piece per header column, cutting a piece that is too wide
// and ending it with dots. Pieces beyond the last column are not drawn.
void FUCheckIconListItem::drawText(const FX::FXIconList* list, FX::FXDC& dc, FX::FXint& x, FX::FXint y, FX::FXint,
                                   FX::FXint h) const
{
  if (label.empty())
    return;
  const auto* owner = static_cast<const FUCheckIconList*>(list);
  FX::FXFont* font = list->getFont();
  FX::FXHeader* header = list->getHeader();
  const FX::FXint th = font->getFontHeight();
  const FX::FXint ew = font->getTextWidth("...", 3);
  const FX::FXint ty = y + (h - th - 4) / 2;
  const FX::FXint baseline = ty + font->getFontAscent() + 2;
  if (newStatus_ && owner->hiliteNewItems_)
    dc.setForeground(owner->newTextColor_);
  else if (isSelected())
    dc.setForeground(list->getSelTextColor());
  else if (owner->coloredText_)
    dc.setForeground(color_);
  else
    dc.setForeground(list->getTextColor());
  dc.setFont(font);
  // What icon and mark take from the first column. With a 16 pixel icon this is 35, the offset at
  // which draw starts the text, so adding the remaining space to x lands on the second column's
  // edge.
  FX::FXint used = 19 + (miniIcon != nullptr ? miniIcon->getWidth() : 0);
  const char* text = label.text();
  const FX::FXint length = label.length();
  FX::FXint beg = 0;
  for (FX::FXint column = 0; column < header->getNumItems(); ++column)
  {
    const FX::FXint space = header->getItemSize(column) - used;
    FX::FXint end = beg;
    while (end < length && text[end] != '\t')
      ++end;
    if (end > beg)
    {
      const FX::FXint n = end - beg;
      const FX::FXint tw = font->getTextWidth(text + beg, static_cast<FX::FXuint>(n));
      // Two pixels are kept free on each side of the text.
      if (tw > space - 4)
      {
        FX::FXint cut = n;
        FX::FXint cw = tw;
        // Drops characters from the end until the rest and the dots fit, but keeps at least one.
        // With a space of 60 and dots 9 wide, the text may take 60 - 4 - 9 = 47.
        while (cut > 1 && (cw = font->getTextWidth(text + beg, static_cast<FX::FXuint>(cut))) > space - 4 - ew)
          --cut;
        // Measured again because the loop stops at one character without measuring it, which
        // leaves cw at the width of a longer piece.
        cw = font->getTextWidth(text + beg, static_cast<FX::FXuint>(cut));
        if (cw <= space - 4)
        {
          dc.drawText(x + 2, baseline, text + beg, static_cast<FX::FXuint>(cut));
          if (ew != 0)
            dc.drawText(x + cw + 2, baseline, "...", 3);
        }
      }
      else
      {
        dc.drawText(x + 2, baseline, text + beg, static_cast<FX::FXuint>(n));
      }
    }
    if (end >= length)
      break;
    // Done for an empty piece too, so "a\t\tb" leaves the second column blank and puts b in the
    // third.
    x += space;
    // Only the first column shares its width with the icon and the mark.
    used = 0;
    beg = end + 1;
  }
}

// Tells which part of the row a rectangle touches, in coordinates relative to the row's corner.
// The icon is tested first, then the mark, then the text. For a one pixel press on a row with a 16
// pixel icon, cx is 20, so rx from 19 to 32 counts as the box and larger values as text.
FX::FXint FUCheckIconListItem::hitItem(const FX::FXIconList* list, FX::FXint rx, FX::FXint ry, FX::FXint rw,
                                       FX::FXint rh) const
{
  const FX::FXint iw = miniIcon != nullptr ? miniIcon->getWidth() : 0;
  const FX::FXint ih = miniIcon != nullptr ? miniIcon->getHeight() : 0;
  const FX::FXint cx = miniIcon != nullptr ? iw + 4 : 2;
  FX::FXint tw = 0, th = 0;
  if (!label.empty())
  {
    // Stands for no limit: the text spans several columns, so everything right of the mark counts
    // as text.
    tw = 10000000;
    th = list->getFont()->getFontHeight() + 4;
  }
  const FX::FXint itemHeight = list->getItemHeight();
  const FX::FXint iy = (itemHeight - ih) / 2;
  if (rx + rw > 1 && ry + rh >= iy && rx < iw + 2 && ry < iy + ih)
    return HIT_ICON;
  if (rx + rw < cx)
    return HIT_NOTHING;
  const FX::FXint ty = (itemHeight - th) / 2;
  if (ry + rh < ty)
    return HIT_NOTHING;
  if (rx < cx + 13)
    return ry < ty + th ? HIT_BOX : HIT_NOTHING;
  if (rx < cx + tw)
    return ry < ty + th ? HIT_TEXT : HIT_NOTHING;
  return HIT_NOTHING;
}

// ---- The list ------------------------------------------------------------------

FXDEFMAP(FUCheckIconList) FUCheckIconListMap[] = {
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, 0, FUCheckIconList::onLeftBtnPress),
};

// Only the left press is handled here; other messages fall through to FXIconList's own map.
FXIMPLEMENT(FUCheckIconList, FX::FXIconList, FUCheckIconListMap, ARRAYNUMBER(FUCheckIconListMap))

FUCheckIconList::FUCheckIconList()
    : defaultWidth_(0), defaultHeight_(0), coloredText_(true), hiliteNewItems_(true),
      newBackColor_(FXRGB(255, 0, 0)), newTextColor_(FXRGB(255, 255, 255))
{
}

// The size given here is remembered as the default size; a width or height of 0 leaves that one to
// FXScrollArea.
FUCheckIconList::FUCheckIconList(FX::FXComposite* p, FX::FXObject* target, FX::FXSelector sel, FX::FXuint opts,
                                 FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
    : FX::FXIconList(p, target, sel, opts, x, y, w, h), defaultWidth_(w), defaultHeight_(h), coloredText_(true),
      hiliteNewItems_(true), newBackColor_(FXRGB(255, 0, 0)), newTextColor_(FXRGB(255, 255, 255))
{
}

FX::FXint FUCheckIconList::getDefaultWidth()
{
  return defaultWidth_ != 0 ? defaultWidth_ : FX::FXScrollArea::getDefaultWidth();
}

FX::FXint FUCheckIconList::getDefaultHeight()
{
  return defaultHeight_ != 0 ? defaultHeight_ : FX::FXScrollArea::getDefaultHeight();
}

// Reads the options once, when the row is made; changing them later does not alter existing rows.
FX::FXIconItem* FUCheckIconList::createItem(const FX::FXString& text, FX::FXIcon* big, FX::FXIcon* mini, void* ptr)
{
  auto* item = new FUCheckIconListItem(text, big, mini, ptr);
  item->newStatus_ = (options & CHECKICONLIST_NEWITEMS) != 0;
  item->drawAsRadio_ = (options & CHECKICONLIST_RADIO) != 0;
  return item;
}

// fxerror ends the program, so a bad index never reaches the access below.
FUCheckIconListItem* FUCheckIconList::row_(FX::FXint index, const char* operation) const
{
  if (index < 0 || index >= getNumItems())
    FX::fxerror("%s::%s: index out of range.\n", getClassName(), operation);
  return static_cast<FUCheckIconListItem*>(items[index]);
}

// The index travels in the pointer argument. FXIconList reports selection changes with these same
// message types, so a target that needs to tell them apart has to look at isItemChecked.
void FUCheckIconList::notifyCheck_(FX::FXint index, bool checked, FX::FXbool notify)
{
  if (notify && target != nullptr)
    target->tryHandle(this, FXSEL(checked ? FX::SEL_SELECTED : FX::SEL_DESELECTED, message),
                      reinterpret_cast<void*>(static_cast<FX::FXival>(index)));
}

void FUCheckIconList::setNewBackColor(FX::FXColor color)
{
  newBackColor_ = color;
  // Asks for a new layout of the whole list, whereas the check methods repaint a single row.
  recalc();
}

void FUCheckIconList::setNewTextColor(FX::FXColor color)
{
  newTextColor_ = color;
  recalc();
}

void FUCheckIconList::setColoredText(FX::FXbool colored)
{
  coloredText_ = colored;
  recalc();
}

void FUCheckIconList::setHiliteNewItems(FX::FXbool hilite)
{
  hiliteNewItems_ = hilite;
  recalc();
}

void FUCheckIconList::setItemColor(FX::FXint index, FX::FXColor color)
{
  row_(index, "setItemColor")->setColor(color);
  recalc();
}

FX::FXColor FUCheckIconList::getItemColor(FX::FXint index) const { return row_(index, "getItemColor")->color_; }

void FUCheckIconList::setItemNewStatus(FX::FXint index, FX::FXbool status)
{
  row_(index, "setItemNewStatus")->setNewStatus(status);
  recalc();
}

FX::FXbool FUCheckIconList::getItemNewStatus(FX::FXint index) const
{
  return row_(index, "getItemNewStatus")->newStatus_;
}

// A row in state 2 counts as checked already, so it stays at 2 and the answer is false. The state
// is stored before the target is told, so a handler that asks sees the new value.
FX::FXbool FUCheckIconList::checkItem(FX::FXint index, FX::FXbool notify)
{
  FUCheckIconListItem* row = row_(index, "checkItem");
  if (row->checked_ != 0)
    return false;
  row->setChecked(1);
  updateItem(index);
  notifyCheck_(index, true, notify);
  return true;
}

FX::FXbool FUCheckIconList::uncheckItem(FX::FXint index, FX::FXbool notify)
{
  FUCheckIconListItem* row = row_(index, "uncheckItem");
  if (row->checked_ == 0)
    return false;
  row->setChecked(0);
  updateItem(index);
  notifyCheck_(index, false, notify);
  return true;
}

// Compares exact states: going from 1 to 2 is a change and sends SEL_SELECTED again.
FX::FXbool FUCheckIconList::setItemCheck(FX::FXint index, FX::FXuchar check, FX::FXbool notify)
{
  FUCheckIconListItem* row = row_(index, "setItemCheck");
  if (row->checked_ == check)
    return false;
  row->setChecked(check);
  updateItem(index);
  notifyCheck_(index, check != 0, notify);
  return true;
}

// Both 1 and 2 turn into 0, and 0 turns into 1, so toggling never produces state 2.
FX::FXbool FUCheckIconList::toggleCheckItem(FX::FXint index, FX::FXbool notify)
{
  FUCheckIconListItem* row = row_(index, "toggleCheckItem");
  const bool nowChecked = row->checked_ == 0;
  row->setChecked(nowChecked ? 1 : 0);
  updateItem(index);
  notifyCheck_(index, nowChecked, notify);
  return true;
}

FX::FXuchar FUCheckIconList::isItemChecked(FX::FXint index) const { return row_(index, "isItemChecked")->checked_; }

// Puts a new row object in place of the old one, so the old row's check and item colour are not
// carried over.
FX::FXint FUCheckIconList::setItem(FX::FXint index, const FX::FXString& text, FX::FXuint, FX::FXIcon* big,
                                   FX::FXIcon* mini, void* ptr, FX::FXbool notify)
{
  return FX::FXIconList::setItem(index, createItem(text, big, mini, ptr), notify);
}

FX::FXint FUCheckIconList::insertItem(FX::FXint index, const FX::FXString& text, FX::FXuint, FX::FXIcon* big,
                                      FX::FXIcon* mini, void* ptr, FX::FXbool notify)
{
  return FX::FXIconList::insertItem(index, createItem(text, big, mini, ptr), notify);
}

FX::FXint FUCheckIconList::appendItem(const FX::FXString& text, FX::FXuint color, FX::FXIcon* big, FX::FXIcon* mini,
                                      void* ptr, FX::FXbool notify)
{
  return insertItem(getNumItems(), text, color, big, mini, ptr, notify);
}

FX::FXint FUCheckIconList::prependItem(const FX::FXString& text, FX::FXuint color, FX::FXIcon* big,
                                       FX::FXIcon* mini, void* ptr, FX::FXbool notify)
{
  return insertItem(0, text, color, big, mini, ptr, notify);
}

// Takes focus, offers the press to the target and, if the target does not handle it, works on the
// row under the pointer. The base class's handler is not called, so the flags, anchor and state it
// would set are set here.
long FUCheckIconList::onLeftBtnPress(FX::FXObject*, FX::FXSelector, void* ptr)
{
  auto* event = static_cast<FX::FXEvent*>(ptr);
  flags &= ~FLAG_TIP;
  handle(this, FXSEL(FX::SEL_FOCUS_SELF, 0), ptr);
  if (!isEnabled())
    return 0;
  grab();
  flags &= ~FLAG_UPDATE;
  if (target != nullptr && target->tryHandle(this, FXSEL(FX::SEL_LEFTBUTTONPRESS, message), ptr))
    return 1;
  // Multiple selection is both of these bits together and extended selection is neither, so the
  // mask separates all four modes.
  const FX::FXuint mode = options & (FX::ICONLIST_SINGLESELECT | FX::ICONLIST_BROWSESELECT);
  const FX::FXint index = getItemAt(event->win_x, event->win_y);
  if (index < 0)
  {
    if (mode != FX::ICONLIST_EXTENDEDSELECT)
      return 1;
    // With Shift or Control held, the existing selection is kept while the lasso is drawn.
    if (!(event->state & (FX::SHIFTMASK | FX::CONTROLMASK)))
      killSelection(true);
    // Stored relative to the scrolled content, so the lasso's start stays put when the list
    // scrolls.
    anchorx = currentx = event->win_x - pos_x;
    anchory = currenty = event->win_y - pos_y;
    flags |= FLAG_LASSO;
    return 1;
  }
  // Taken before the next two calls, which can run the target's code and ask for a new layout.
  const FX::FXint code = FX::FXIconList::hitItem(index, event->win_x, event->win_y, 1, 1);
  setCurrentItem(index, true);
  setItemNewStatus(index, false);
  FX::FXIconItem* item = items[index];
  if (code == HIT_BOX)
  {
    toggleCheckItem(index, true);
  }
  else
  {
    // Remembers whether the row was selected before this press; FXIconList's release handling uses
    // it to decide whether the click deselects the row.
    state = item->isSelected();
    switch (mode)
    {
      case FX::ICONLIST_SINGLESELECT:
      case FX::ICONLIST_MULTIPLESELECT:
        if (item->isEnabled() && !state)
          selectItem(index, true);
        break;
      case FX::ICONLIST_EXTENDEDSELECT:
        if (event->state & FX::SHIFTMASK)
        {
          // The anchor is negative while no row has been chosen as the start of a range; this row
          // then becomes the anchor.
          if (0 <= anchor)
          {
            if (items[anchor]->isEnabled())
              selectItem(anchor, true);
            extendSelection(index, true);
          }
          else
          {
            if (item->isEnabled())
              selectItem(index, true);
            setAnchorItem(index);
          }
        }
        else if (event->state & FX::CONTROLMASK)
        {
          if (item->isEnabled() && !state)
            selectItem(index, true);
          setAnchorItem(index);
        }
        else
        {
          // A row that is already selected leaves the selection alone, so several selected rows
          // can be dragged together. Otherwise the old selection is cleared first, since clearing
          // afterwards would drop this row too.
          if (item->isEnabled() && !state)
          {
            killSelection(true);
            selectItem(index, true);
          }
          setAnchorItem(index);
        }
        break;
      // Browse mode needs nothing here: setCurrentItem has already selected the row.
      default:
        break;
    }
  }
  if (code != 0 && item->isSelected() && item->isDraggable())
    flags |= FLAG_TRYDRAG;
  flags |= FLAG_PRESSED;
  return 1;
}
