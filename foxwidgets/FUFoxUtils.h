#ifndef KORV_FOXWIDGETS_FUFOXUTILS_H
#define KORV_FOXWIDGETS_FUFOXUTILS_H

// Helpers for the FOX-based dialogs: icon lists (moving rows, sorting by a header
// column, visibility, export as GOG overlay text or a delimited table), rectangle
// grab regions, HTML-style escaping and top-level window helpers. GUI thread only.
//
// Icon list rows hold their columns in the label, separated by tab characters.

#include <functional>
#include <iosfwd>
#include <string>

#include "foxwidgets/FoxBase.h"
#include "utils/UnitConvenienceFunctions.h"

namespace FX
{
class FXObject;
class FXIconList;
class FXIconItem;
class FXTopWindow;
class FXWindow;
}

namespace UTILS
{
// ---- Icon lists ----

// Exchanges the labels, data pointers and selection of two rows (icons stay); the
// anchor follows its row.
void swapListItems(FX::FXIconList* list, int first, int second);
// Update handlers of "move up" / "move down" commands: enable the sender when a
// selected row can move that way, else disable it. Return 1.
long onUpdMoveItemsUp(FX::FXIconList* list, FX::FXObject* sender);
long onUpdMoveItemsDown(FX::FXIconList* list, FX::FXObject* sender);
// Move every selected row one place up (down) past an unselected neighbour; a block
// of selected rows moves together and keeps its order. Return 1.
long onCmdMoveItemsUp(FX::FXIconList* list);
long onCmdMoveItemsDown(FX::FXIconList* list);
// Shows the sort arrow on the sorted header column only. Returns 1.
long onUpdListHeader(FX::FXIconList* list, int sortColumn, bool descending);
// A click on header column `data` (the index in the pointer): the same column flips
// the direction, another column sorts ascending on it; then the list is sorted.
long onCmdListHeader(FX::FXIconList* list, void* data, int* sortColumn, bool* descending);
// Compares column `column` of two rows as text: -1, 0 or 1 (reversed when descending).
int listCompareFunction(const FX::FXIconItem* a, const FX::FXIconItem* b, int column, bool descending);
// Whether row `index` lies in the visible part of the list (in detail view: below
// the header and above the bottom). An index out of range is fatal.
bool isItemVisible(FX::FXIconList* list, int index);

// ---- List export ----

// Writes the rows as one GOG line through their positions: columns 1, 2 and 3 are
// the first coordinate, the second coordinate and the altitude (rows with fewer than
// four columns are skipped). 0 after writing; 1, writing nothing, for a null list,
// a failed stream, an altitude unit that is not a distance unit, or a cell that
// would break the overlay (a line break; a double quote in a geographic position).
int exportListToGOG(std::ostream& out, FX::FXIconList* list, bool relative, bool twoDimensional,
                    const FX::FXString& platformName, UnitType_t altitudeUnits);
// Writes an optional title line, an optional header ("#" and the column titles) and
// one line per row, columns joined by `separator`. A field holding the separator, a
// double quote or a line break is quoted (inner quotes doubled). 0 after writing; 1,
// writing nothing, for a null list, a failed stream or an empty separator.
int exportListToFile(std::ostream& out, FX::FXIconList* list, const std::string& separator, bool writeHeader,
                     const std::string& title);
// Writes an export into the file at path, whole or not at all (korvCore::writeFileWhole):
// `write` is one of the writers above on the stream it is given. 0 after the file was
// replaced; 1 when the writer answered 1 or the file could not be written, the old file
// then kept as it was and error set to a sentence naming the file and the reason
// ("cannot write \"PATH\": REASON", or "nothing was written to \"PATH\": ..." for a
// refused export).
int exportListToPath(const std::string& path, const std::function<int(std::ostream&)>& write, std::string& error);
// The same for the button a person pressed: a failure is told in an error box over
// owner ("Export Failed", the sentence above), and the answer is the same.
int exportListToPath(FX::FXWindow* owner, const std::string& path, const std::function<int(std::ostream&)>& write);

// ---- Rectangle grab regions ----

// The region of a rectangle a point grabs. The y axis grows upward.
enum RectangleSide_t
{
  SIDE_TOP_LEFT = 0,
  SIDE_TOP = 1,
  SIDE_TOP_RIGHT = 2,
  SIDE_LEFT = 3,
  SIDE_INSIDE = 4,
  SIDE_RIGHT = 5,
  SIDE_BOTTOM_LEFT = 6,
  SIDE_BOTTOM = 7,
  SIDE_BOTTOM_RIGHT = 8,
  SIDE_NONE = 9
};

// The region that (x, y) grabs on the rectangle with x bounds left, right and y bounds
// bottom, top (either order). `tolerance`: how far from an edge it still counts;
// `cornerLength`: how far along an edge a corner reaches (at most half a side).
RectangleSide_t getSideFromPosition(double x, double y, double left, double right, double bottom, double top,
                                    double tolerance, double cornerLength);
// Applies a drag of (dx, dy) on `side` to the rectangle in place. True when a value
// changed; false (nothing done) when a pointer is null.
bool updatePosition(RectangleSide_t side, double dx, double dy, double* x, double* y, double* width, double* height,
                    bool allowMove, bool enforceMinimumSize);
// The same on integers: the results round half away from zero.
bool updatePosition(RectangleSide_t side, double dx, double dy, int* x, int* y, int* width, int* height,
                    bool allowMove, bool enforceMinimumSize);

// ---- HTML text ----

// Escapes & < > and the double quote as entities, writes each line break as a
// backslash, n and the line break, and the degree sign (UTF-8, or a lone Latin-1
// byte 0xB0) as "&#176;". decodeHTML(encodeHTML(t)) == t for every UTF-8 text.
FX::FXString encodeHTML(FX::FXString text);
// The inverse, in one pass: the entities back, backslash-n-line-break back to one
// line break (a literal backslash-n stays), "&#176;" to the UTF-8 degree sign.
FX::FXString decodeHTML(FX::FXString text);

// ---- Windows ----

// Asks the window manager (EWMH _NET_WM_STATE) to keep a created top-level window
// above the others, or to stop. Does nothing for a null or uncreated window.
void setAlwaysOnTop(FX::FXTopWindow* window, bool onTop);
// Whether the window and the top-level window holding it are shown.
bool isTopWindowShown(FX::FXWindow* window);

// ---- Messages ----

// Enables or disables the widget that sent an update message (its ID_ENABLE / ID_DISABLE).
void setSenderEnabled(FX::FXObject* sender, bool on);
// Enables or disables the window only when that changes it (no repaint otherwise);
// nothing for a null window.
void setEnabled(FX::FXWindow* window, bool on);
// A colour as the data pointer of a FOX message (the way FXColorWell sends it).
inline void* colorAsData(FX::FXColor color) { return reinterpret_cast<void*>(static_cast<FX::FXuval>(color)); }
}

#endif
