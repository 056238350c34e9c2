/*
 * Measures how many pixels a window's shown contents lack, and enlarges the window by that amount
 * within the screen. The measurement walks the widget tree recursively and takes the largest lack
 * per direction; for windows with pages it switches through them, lays out and measures again,
 * then restores the page that was showing. growToShowContents chains the steps: screen limit,
 * measurement, growth. Column fitting is separate and changes header sizes only, so titles that
 * should count in the window's width have to be fitted before measuring.
 */
#include "foxwidgets/FUWindowFit.h"

#include <algorithm>
#include <vector>

#include <fox-1.6/fx.h>

namespace UTILS
{
namespace
{
// Takes the maximum and not the sum, because the same growth serves widgets side by side in the
// tree: lacks of 30 and 50 pixels need 50, not 80. The directions are independent and may come
// from different widgets.
void takeLarger(ContentShortfall& into, const ContentShortfall& other)
{
  into.wider = std::max(into.wider, other.wider);
  into.taller = std::max(into.taller, other.taller);
}

// What the widgets shown below `window` need. A scroll window lays its content out
// at least as large as the content asks, so what the widgets in it lack adds to what
// the scroll window lacks itself.
ContentShortfall shortfallBelow(FX::FXWindow* window)
{
  ContentShortfall need;
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    // Skips the whole subtree, which also leaves out the pages a pager is not showing.
    if (!child->shown())
      continue;
    ContentShortfall inside = shortfallBelow(child);
    if (child->isMemberOf(FXMETACLASS(FX::FXScrollWindow)))
    {
      auto* scroll = static_cast<FX::FXScrollWindow*>(child);
      // Adds where siblings take the maximum: content 500 wide in a viewport of 420 lacks 80, and
      // if a widget inside lacks another 20 the result is 100. Spare viewport space counts as 0
      // and cannot cancel the inner lack.
      inside.wider += std::max(0, scroll->getContentWidth() - scroll->getViewportWidth());
      inside.taller += std::max(0, scroll->getContentHeight() - scroll->getViewportHeight());
    }
    else if (child->isMemberOf(FXMETACLASS(FX::FXIconList)))
    {
      auto* list = static_cast<FX::FXIconList*>(child);
      // Neither icon flag set means the detailed view with columns. A negative difference is
      // harmless, as inside.wider is already at least 0.
      if ((list->getListStyle() & (FX::ICONLIST_MINI_ICONS | FX::ICONLIST_BIG_ICONS)) == 0)
        inside.wider = std::max(inside.wider, list->getContentWidth() - list->getViewportWidth());
    }
    takeLarger(need, inside);
  }
  return need;
}

// The switchers, tab books and shutters shown in the window.
void pagersBelow(FX::FXWindow* window, std::vector<FX::FXWindow*>& out)
{
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    if (!child->shown())
      continue;
    // FXTabBook derives from FXTabBar, so this test finds tab books too.
    if (child->isMemberOf(FXMETACLASS(FX::FXSwitcher)) || child->isMemberOf(FXMETACLASS(FX::FXTabBar)) ||
        child->isMemberOf(FXMETACLASS(FX::FXShutter)))
      out.push_back(child);
    // Continues into the pager itself, so a pager nested in the current page is listed after its
    // outer one.
    pagersBelow(child, out);
  }
}

int pageCount(FX::FXWindow* pager)
{
  // A tab book holds a tab and a page for each.
  if (pager->isMemberOf(FXMETACLASS(FX::FXTabBook)))
    return pager->numChildren() / 2;
  return pager->numChildren();
}

// The final cast takes for granted that what is neither switcher nor tab bar is a shutter, so pass
// only windows collected by pagersBelow. showPage relies on the same.
int currentPage(FX::FXWindow* pager)
{
  if (pager->isMemberOf(FXMETACLASS(FX::FXSwitcher)))
    return static_cast<FX::FXSwitcher*>(pager)->getCurrent();
  if (pager->isMemberOf(FXMETACLASS(FX::FXTabBar)))
    return static_cast<FX::FXTabBar*>(pager)->getCurrent();
  return static_cast<FX::FXShutter*>(pager)->getCurrent();
}

void showPage(FX::FXWindow* pager, int page)
{
  if (pager->isMemberOf(FXMETACLASS(FX::FXSwitcher)))
    static_cast<FX::FXSwitcher*>(pager)->setCurrent(page, FALSE);
  else if (pager->isMemberOf(FXMETACLASS(FX::FXTabBar)))
    static_cast<FX::FXTabBar*>(pager)->setCurrent(page, FALSE);
  else
    static_cast<FX::FXShutter*>(pager)->setCurrent(page);
}
}

ContentShortfall contentShortfall(FX::FXWindow* window)
{
  ContentShortfall need;
  if (window == nullptr || window->id() == 0)
    return need;
  // Clamped at 0, so a window larger than its default size does not report a negative need.
  need.wider = std::max(0, window->getDefaultWidth() - window->getWidth());
  need.taller = std::max(0, window->getDefaultHeight() - window->getHeight());
  takeLarger(need, shortfallBelow(window));
  return need;
}

ContentShortfall pagesShortfall(FX::FXTopWindow* window)
{
  ContentShortfall need;
  if (window == nullptr || window->id() == 0)
    return need;
  // Brings pending size changes into effect first, since the measurement reads the widgets' actual
  // sizes.
  window->layout();
  need = contentShortfall(window);
  std::vector<FX::FXWindow*> pagers;
  pagersBelow(window, pagers);
  for (FX::FXWindow* pager : pagers)
  {
    const int shown = currentPage(pager);
    const int pages = pageCount(pager);
    if (pages < 2)
      continue;
    for (int page = 0; page < pages; ++page)
    {
      // The page on show was already covered by the measurement before the loop.
      if (page == shown)
        continue;
      showPage(pager, page);
      window->layout();
      takeLarger(need, contentShortfall(window));
    }
    // Restored before the next pager is tried, so pagers are varied one at a time and combinations
    // of changed pages are not measured.
    showPage(pager, shown);
    window->layout();
  }
  return need;
}

bool growWindow(FX::FXTopWindow* window, const ContentShortfall& need, int mostWidth, int mostHeight)
{
  if (window == nullptr)
    return false;
  const int width = window->getWidth(), height = window->getHeight();
  // The inner maximum prevents shrinking. For width 600 and a need of 100, a limit of 1000 gives
  // 700, a limit of 650 gives 650, and a limit of 500 leaves 600.
  const int wide = need.wider > 0 ? std::min(width + need.wider, std::max(width, mostWidth)) : width;
  const int tall = need.taller > 0 ? std::min(height + need.taller, std::max(height, mostHeight)) : height;
  if (wide == width && tall == height)
    return false;
  // Within the screen: a window the growth would take past the right or bottom edge
  // moves back, no further than the left or top edge.
  FX::FXWindow* root = window->getApp()->getRootWindow();
  int x = window->getX(), y = window->getY();
  if (root != nullptr && root->id() != 0)
  {
    // At x 900 with a new width of 700 on a 1400 pixel screen, x becomes 700. A window wider than
    // the screen ends at 0, keeping its left edge visible.
    if (x + wide > root->getWidth())
      x = std::max(0, root->getWidth() - wide);
    if (y + tall > root->getHeight())
      y = std::max(0, root->getHeight() - tall);
  }
  if (x != window->getX() || y != window->getY())
    window->position(x, y, wide, tall);
  else
    window->resize(wide, tall);
  window->layout();
  return true;
}

void screenRoom(FX::FXWindow* window, int& mostWidth, int& mostHeight)
{
  // Zero limits make growWindow keep the present size when there is no screen to ask.
  mostWidth = mostHeight = 0;
  if (window == nullptr)
    return;
  FX::FXWindow* root = window->getApp()->getRootWindow();
  if (root == nullptr)
    return;
  mostWidth = root->getWidth() - WINDOW_FRAME_ALLOWANCE;
  mostHeight = root->getHeight() - WINDOW_FRAME_ALLOWANCE;
}

bool growToShowContents(FX::FXTopWindow* window)
{
  if (window == nullptr || window->id() == 0)
    return false;
  int mostWidth = 0, mostHeight = 0;
  screenRoom(window, mostWidth, mostHeight);
  return growWindow(window, pagesShortfall(window), mostWidth, mostHeight);
}

int columnTitleWidth(FX::FXHeader* header, int column, bool sortArrow)
{
  if (header == nullptr || column < 0 || column >= header->getNumItems())
    return 0;
  FX::FXFont* font = header->getFont();
  if (font == nullptr || font->id() == 0)
    return 0;
  // The font height serves as the space for the arrow: a title item of 60 pixels with a font 14
  // high gives 74.
  return header->getItem(column)->getWidth(header) + (sortArrow ? font->getFontHeight() : 0);
}

void fitColumnTitles(FX::FXIconList* list, bool sortArrow)
{
  if (list == nullptr)
    return;
  FX::FXHeader* header = list->getHeader();
  for (int c = 0; c < header->getNumItems(); ++c)
  {
    const int wanted = columnTitleWidth(header, c, sortArrow);
    if (list->getHeaderSize(c) < wanted)
      list->setHeaderSize(c, wanted);
  }
}
}
