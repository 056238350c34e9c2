#ifndef KORV_FOXWIDGETS_FUWINDOWFIT_H
#define KORV_FOXWIDGETS_FUWINDOWFIT_H

// Windows that show what they hold whole: how much more room a window's contents
// need than they have at its present size, growing a top-level window by that much
// (never shrinking it, within the screen), and list columns as wide as their titles.
// GUI thread only; texts are measured in their fonts, so the window and its fonts
// must be created (on a window that is not, nothing is measured or changed).
//
// What counts as needing room, over the widgets shown (a hidden widget and what it
// holds are left out):
// - the window's own default size (what FOX squeezes when the window is smaller);
// - a scroll window's content, both ways: a form in a scroll window is read whole
//   without scrolling;
// - a detailed icon list's columns, across only: its rows scroll down as they come.
// Other lists, trees and texts scroll by nature and ask for nothing.

namespace FX
{
class FXHeader;
class FXIconList;
class FXTopWindow;
class FXWindow;
}

namespace UTILS
{
// Pixels a window's contents need beyond what they have; never below 0.
struct ContentShortfall
{
  int wider = 0;
  int taller = 0;
};

// The shortfall of the widgets shown in `window` now, as last laid out.
ContentShortfall contentShortfall(FX::FXWindow* window);

// The same over every page the window may show: each page of each switcher, tab book
// and shutter shown in it (pages inside another page only as far as that page is the
// current one), laid out in turn at the window's size; the current pages are shown
// again afterwards, and nothing is told to the pagers' targets.
ContentShortfall pagesShortfall(FX::FXTopWindow* window);

// Grows the window by `need` (never shrinks it), to at most mostWidth x mostHeight
// (a window larger already keeps its size), and moves it back onto the screen when
// that made it reach past the screen's right or bottom edge. True when it was resized.
bool growWindow(FX::FXTopWindow* window, const ContentShortfall& need, int mostWidth, int mostHeight);

// The room a top-level window may take on its screen: the root window less
// WINDOW_FRAME_ALLOWANCE each way for a window manager's title bar and borders.
constexpr int WINDOW_FRAME_ALLOWANCE = 40;
void screenRoom(FX::FXWindow* window, int& mostWidth, int& mostHeight);

// pagesShortfall, then growWindow within screenRoom. True when it was resized.
bool growToShowContents(FX::FXTopWindow* window);

// The width a column of a header needs to show its title whole; with `sortArrow`,
// also the sort arrow a list sorted by that column shows beside it. 0 for a column
// that is not there or a font not created.
int columnTitleWidth(FX::FXHeader* header, int column, bool sortArrow = true);
// Widens each column of the list that is narrower than columnTitleWidth; a wider one
// keeps its width.
void fitColumnTitles(FX::FXIconList* list, bool sortArrow = true);
}

#endif
