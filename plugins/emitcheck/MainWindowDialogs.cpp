/*
 * Builds the plug-in's bookmark, details, preferences and about dialogs, and sorts the bookmark
 * table. Bookmark rows are reserved with addRows, filled cell by cell, and then ordered either at
 * once by setAllEntries or in slices, with startSetting followed by setSlice until it returns
 * true. Both ways run through TableSort, which keeps its place between calls and moves whole cell
 * items, so a time stored in a cell travels with its row. Preferences are edited on copies and
 * reach the caller's variables only through OK. Each dialog owns its two icons and deletes them in
 * its destructor.
 */
#include "plugins/emitcheck/MainWindowDialogs.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUColorWell.h"
#include "framework/binding/Kelbrin.h"
#include "framework/data/PIDataClock.h"
#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/GUIIcons.h"
#include "plugins/emitcheck/Racket.h"
#include "plugins/emitcheck/TableItems.h"
#include "plugins/emitcheck/Validation.h"

using namespace FX;

const char* const RACKET_DESCRIPTION = "Korvid Plugin for Racket Report Validation.";

namespace
{
constexpr FXuint kAllDecorations = DECOR_ALL;

// Both icons belong to the caller. A FOX window only borrows the icons it is given, which is why
// every dialog here deletes the pair itself.
void makeIcons(FXApp* app, FXGIFIcon*& big, FXGIFIcon*& mini)
{
  big = new FXGIFIcon(app, GUIICONS::g_Racket3232, 0, IMAGE_KEEP | IMAGE_OWNED | IMAGE_ALPHAGUESS);
  mini = new FXGIFIcon(app, GUIICONS::g_Racket1616, 0, IMAGE_KEEP | IMAGE_OWNED | IMAGE_ALPHAGUESS);
}

// The alternating cell colours of the plug-in's tables.
void colourCells(FXTable* table)
{
  table->setBackColor(FXRGB(255, 255, 255));
  // The two indices are the parity of row and column, so row 5, column 2 takes the colour set for
  // (1, 0).
  table->setCellColor(0, 0, FXRGB(255, 255, 255));
  table->setCellColor(0, 1, FXRGB(255, 240, 240));
  table->setCellColor(1, 0, FXRGB(240, 255, 240));
  table->setCellColor(1, 1, FXRGB(240, 240, 255));
}

// For example, "a.txt" and 12 give "a.txt Line: 12".
std::string lineText(const std::string& file, long line)
{
  return file + " Line: " + std::to_string(line);
}
}

// Any value other than LEFT or RIGHT is centred. The result holds table item flags; header items
// have their own set, so the bookmark constructor maps those separately.
FXuint justificationMap(ColumnEffects::Justification justification)
{
  switch (justification)
  {
  case ColumnEffects::LEFT:
    return FXTableItem::LEFT | FXTableItem::CENTER_Y;
  case ColumnEffects::RIGHT:
    return FXTableItem::RIGHT | FXTableItem::CENTER_Y;
  default:
    return FXTableItem::CENTER_X | FXTableItem::CENTER_Y;
  }
}

// Mirrors the four bytes: 0x11223344 becomes 0x44332211. Applying it twice gives the first value
// back, so the preferences use it both to load the colour well and to read it out.
unsigned int reverseColorBytes(unsigned int color)
{
  return ((color & 0xFFu) << 24) | ((color & 0xFF00u) << 8) | ((color >> 8) & 0xFF00u) | (color >> 24);
}

// ---- bookmarks ----------------------------------------------------------------------

FXDEFMAP(BookmarkDialog) BookmarkDialogMap[] = {
    FXMAPFUNC(SEL_CLICKED, BookmarkDialog::ID_TABLE, BookmarkDialog::onClick),
    FXMAPFUNC(SEL_DOUBLECLICKED, BookmarkDialog::ID_TABLE, BookmarkDialog::onDblClick),
    FXMAPFUNC(SEL_UPDATE, BookmarkDialog::ID_HEADER, BookmarkDialog::onUpdListHeader),
    FXMAPFUNC(SEL_COMMAND, BookmarkDialog::ID_HEADER, BookmarkDialog::onCmdListHeader),
};

FXIMPLEMENT(BookmarkDialog, FUDialogBox, BookmarkDialogMap, ARRAYNUMBER(BookmarkDialogMap))

BookmarkDialog::BookmarkDialog(FXWindow* owner, BookmarkHeaderList* headers)
  : FUDialogBox(owner, "Racket Bookmarks", kAllDecorations, 0, 0, 502, 500, 10, 10, 10, 10, 4, 4)
{
  auto* frame = new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                    0, 0, 0);
  table = new FXTable(frame, this, ID_TABLE,
                      TABLE_READONLY | TABLE_NO_ROWSELECT | TABLE_COL_SIZABLE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  table->setColumnHeaderHeight(40);
  // Without headers the table has no columns, and the loop below does nothing.
  const int columns = headers != nullptr ? static_cast<int>(headers->size()) : 0;
  table->setTableSize(0, columns);
  colourCells(table);
  table->setRowHeaderWidth(0);
  table->getCornerButton()->setWidth(0);
  FXRegistry& registry = getApp()->reg();
  for (int i = 0; i < columns; ++i)
  {
    BookmarkHeader& header = *(*headers)[static_cast<std::size_t>(i)];
    char key[32];
    std::snprintf(key, sizeof(key), "ColumnWidth%d", i);
    // A stored width replaces the default and is also written into the caller's header. The key is
    // the column's position, such as ColumnWidth3, not its name, so after a change of column order
    // a stored width applies to whichever column now stands there.
    header.width = registry.readIntEntry("BookmarkDialog", key, header.width);
    table->setColumnText(i, header.name.c_str());
    table->setColumnWidth(i, header.width);
    const FXuint justify = header.justification == ColumnEffects::LEFT    ? FXHeaderItem::LEFT
                           : header.justification == ColumnEffects::RIGHT ? FXHeaderItem::RIGHT
                                                                          : FXHeaderItem::CENTER_X;
    table->getColumnHeader()->setItemJustify(i, justify);
  }
  // A table's header normally reports to the table itself, where a click selects the column.
  // Redirected here, clicks reach onCmdListHeader and sort instead, and updates reach
  // onUpdListHeader.
  table->getColumnHeader()->setTarget(this);
  table->getColumnHeader()->setSelector(ID_HEADER);
  makeIcons(getApp(), bigIcon_, miniIcon_);
  setIcon(bigIcon_);
  setMiniIcon(miniIcon_);
}

// Saves the widths under the same keys the constructor reads. The table can still be asked here
// because child windows are destroyed by the base class destructor, which runs after this body.
BookmarkDialog::~BookmarkDialog()
{
  if (table != nullptr)
  {
    FXRegistry& registry = getApp()->reg();
    for (int i = 0; i < table->getNumColumns(); ++i)
    {
      char key[32];
      std::snprintf(key, sizeof(key), "ColumnWidth%d", i);
      registry.writeIntEntry("BookmarkDialog", key, table->getColumnWidth(i));
    }
    // The host writes its registry to the file, whole, as the plug-ins close.
  }
  delete bigIcon_;
  delete miniIcon_;
}

void BookmarkDialog::show()
{
  FUDialogBox::create();
  FUDialogBox::show();
  table->recalc();
}


// Returns the index of the first new row, to which the caller adds its own offsets. With 10 rows
// present, addRows(3) returns 10 and labels the new rows 11 to 13. A count of zero or less adds
// nothing and still returns the current row count.
int BookmarkDialog::addRows(int count)
{
  const int first = table->getNumRows();
  if (count <= 0)
    return first;
  table->insertRows(first, count, FALSE);
  for (int row = first; row < first + count; ++row)
    table->setRowText(row, FXStringVal(row + 1));
  return first;
}

namespace
{
// The item justified and disabled before it goes into the cell: one change of the
// table per cell.
void putDisabledItem(FXTable* table, int row, int column, FXTableItem* item,
                     ColumnEffects::Justification justification)
{
  item->setJustify(justificationMap(justification));
  item->setEnabled(FALSE);
  // The table owns the item from here on. FALSE keeps it from notifying its target for every cell.
  table->setItem(row, column, item, FALSE);
}
}

void BookmarkDialog::insertItemText(int row, int column, const std::string& text,
                                    ColumnEffects::Justification justification)
{
  putDisabledItem(table, row, column,
                  new FXTableItem(FXString(text.data(), static_cast<FXint>(text.size()))), justification);
}

// The number is kept in the item beside its displayed text; onClick reads it back from there to
// set the clock.
void BookmarkDialog::insertTimeText(int row, int column, const std::string& text, double time,
                                    ColumnEffects::Justification justification)
{
  putDisabledItem(table, row, column,
                  new FXTimeTableItem(FXString(text.data(), static_cast<FXint>(text.size())), time, nullptr),
                  justification);
}

void BookmarkDialog::clearAllEntries()
{
  // A pending sort remembers the row count and order of the rows about to go, so it is dropped
  // before they are removed.
  sorting_.reset();
  if (table->getNumRows() > 0)
    table->removeRows(0, table->getNumRows(), FALSE);
}

void BookmarkDialog::setAllEntries()
{
  sortTableByColumn(table, sortColumn, timeColumn, sortReverse);
  table->recalc();
}

// Takes down the row count and sort settings as they are now, so the rows must already be in
// place. No cell is touched until setSlice is called.
void BookmarkDialog::startSetting() { sorting_ = std::make_unique<TableSort>(table, sortColumn, timeColumn, sortReverse); }

// Returns false while work remains, and true once the sort is done or when none was pending. The
// layout is recalculated only at the end, not per slice.
bool BookmarkDialog::setSlice(std::chrono::steady_clock::time_point deadline)
{
  if (sorting_ && !sorting_->step(deadline))
    return false;
  sorting_.reset();
  table->recalc();
  return true;
}

// A click in any column uses the time held in that row's time column. Clicks outside the cells,
// and cells whose item carries no time, leave the clock alone.
long BookmarkDialog::onClick(FXObject*, FXSelector, void* data)
{
  const auto* position = static_cast<const FXTablePos*>(data);
  if (position == nullptr || position->row < 0 || position->row >= table->getNumRows() || timeColumn < 0 ||
      timeColumn >= table->getNumColumns())
    return 1;
  if (auto* cell = dynamic_cast<FXTimeTableItem*>(table->getItem(position->row, timeColumn)))
    PIData::clockSetTime(cell->getValue(), 0.0);
  return 1;
}

long BookmarkDialog::onDblClick(FXObject*, FXSelector, void*) { return 1; }

// FOX sends this update again and again while idle, so the arrow follows sortColumn and
// sortReverse without the sorting code having to set it. MAYBE means no arrow.
long BookmarkDialog::onUpdListHeader(FXObject*, FXSelector, void*)
{
  FXHeader* header = table->getColumnHeader();
  for (int i = 0; i < header->getNumItems(); ++i)
    header->setArrowDir(i, i == sortColumn ? (sortReverse ? TRUE : FALSE) : MAYBE);
  return 1;
}

// The column index arrives packed in the data pointer. With column 2 sorted ascending, a click on
// 2 reverses it, and a click on 4 then sorts 4 ascending; an index outside the table falls back to
// column 0 ascending. A sort in slices must end first because its cells may be out of the table,
// where a new sort would find them empty.
long BookmarkDialog::onCmdListHeader(FXObject*, FXSelector, void* data)
{
  getApp()->beginWaitCursor();
  setSlice(std::chrono::steady_clock::time_point::max());  // a sort in pieces finished first
  const int index = static_cast<int>(reinterpret_cast<FXival>(data));
  if (index >= 0 && index < table->getNumColumns())
  {
    sortReverse = index == sortColumn ? !sortReverse : false;
    sortColumn = index;
  }
  else
  {
    sortReverse = false;
    sortColumn = 0;
  }
  sortTableByColumn(table, sortColumn, timeColumn, sortReverse);
  getApp()->endWaitCursor();
  return 1;
}

// With the latest possible deadline, step never stops early, so the sort is complete on return.
void sortTableByColumn(FXTable* table, int column, int tieColumn, bool reverse)
{
  TableSort sort(table, column, tieColumn, reverse);
  while (!sort.step(std::chrono::steady_clock::time_point::max()))
  {
  }
}

// Everything a sort must remember between two calls of step.
struct TableSort::State
{
  FXTable* table = nullptr;
  int column = 0;
  int tieColumn = -1;
  bool reverse = false;
  bool tie = false;
  int rows = 0;
  int columns = 0;
  int phase = 0;  // 0 the texts, 1 the order, 2 the cells out, 3 the cells in, 4 done
  // The next row to handle, shared by phases 0, 2 and 3 and set back to 0 before phases 2 and 3.
  int row = 0;
  // The order: runs of kRun rows sorted, then merged two by two, `width` long.
  static constexpr std::size_t kRun = 4096;
  // Start of the next run or pair of runs to work on. While width is 0 the runs are still being
  // sorted; after that it is the length of the runs being merged.
  std::size_t at = 0;
  std::size_t width = 0;
  std::vector<FXString> keys;
  std::vector<FXString> ties;
  // Maps new rows to old ones: {2, 0, 1} puts old row 2 on top.
  std::vector<int> order;
  // The cells row after row. Between phases 2 and 3 the items are held here and no longer by the
  // table.
  std::vector<FXTableItem*> items;
};

TableSort::TableSort(FXTable* table, int column, int tieColumn, bool reverse) : state_(std::make_unique<State>())
{
  State& s = *state_;
  s.table = table;
  s.rows = table->getNumRows();
  s.columns = table->getNumColumns();
  s.column = column;
  s.tieColumn = tieColumn;
  s.reverse = reverse;
  // A tie column equal to the sort column could never break a tie, so it is ignored, as is one
  // outside the table.
  s.tie = tieColumn >= 0 && tieColumn < s.columns && column != tieColumn;
  // With fewer than two rows or an invalid column there is nothing to order; step then returns
  // true without touching a cell.
  if (s.rows < 2 || column < 0 || column >= s.columns)
    s.phase = 4;
}

// Defined here, where State is complete, as the unique_ptr needs for deleting it.
TableSort::~TableSort() = default;

// Resumes where the last call stopped and returns true when all cells are back. The deadline is
// checked only after a piece of work, so even a deadline already past makes progress on each call.
// The table's rows and columns must stay unchanged between calls, since the counts were taken in
// the constructor.
bool TableSort::step(std::chrono::steady_clock::time_point deadline)
{
  State& s = *state_;
  const auto due = [&deadline] { return std::chrono::steady_clock::now() >= deadline; };
  const auto at = [&s](int row, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(s.columns) + static_cast<std::size_t>(column);
  };
  // The texts compared, taken once per row; then the order, then the cells moved.
  while (s.phase == 0)
  {
    // Empty keys mark the first entry; at least two rows exist in this phase, so they are never
    // empty afterwards.
    if (s.keys.empty())
    {
      s.keys.resize(static_cast<std::size_t>(s.rows));
      s.ties.resize(s.tie ? static_cast<std::size_t>(s.rows) : 0);
    }
    for (; s.row < s.rows; ++s.row)
    {
      s.keys[static_cast<std::size_t>(s.row)] = s.table->getItemText(s.row, s.column);
      if (s.tie)
        s.ties[static_cast<std::size_t>(s.row)] = s.table->getItemText(s.row, s.tieColumn);
      // Reads the clock only once per 1024 rows, after rows 1023, 2047 and so on.
      if ((s.row & 1023) == 1023 && due())
      {
        // Returning skips the loop's own increment, so the position is moved on by hand; the other
        // early returns inside loops do the same.
        ++s.row;
        return false;
      }
    }
    s.phase = 1;
    if (due())
      return false;
  }
  if (s.phase == 1)
  {
    // Compares old row numbers through their texts, so "10" comes before "9". Reversing flips the
    // tie column too, while fully equal rows still compare as equal and keep their present order.
    const auto before = [&s](int a, int b) {
      int c = FX::compare(s.keys[static_cast<std::size_t>(a)], s.keys[static_cast<std::size_t>(b)]);
      if (c == 0 && s.tie)
        c = FX::compare(s.ties[static_cast<std::size_t>(a)], s.ties[static_cast<std::size_t>(b)]);
      return (s.reverse ? -c : c) < 0;
    };
    const std::size_t n = static_cast<std::size_t>(s.rows);
    const auto point = [&s](std::size_t i) { return s.order.begin() + static_cast<std::ptrdiff_t>(i); };
    if (s.order.empty())
    {
      s.order.resize(n);
      std::iota(s.order.begin(), s.order.end(), 0);
    }
    // Each run sorted, then neighbouring runs merged (stable both), a piece at a time.
    for (; s.width == 0 && s.at < n; s.at += State::kRun)
    {
      std::stable_sort(point(s.at), point(std::min(n, s.at + State::kRun)), before);
      if (due())
      {
        s.at += State::kRun;
        return false;
      }
    }
    if (s.width == 0)
    {
      s.width = State::kRun;
      s.at = 0;
    }
    // With 10000 rows the runs start at 0, 4096 and 8192. At width 4096 the first two merge and
    // the third, having no neighbour, stays as it is because both limits are clamped to n. At
    // width 8192 rows 0 to 8191 merge with the rest, and width 16384 ends the loop.
    while (s.width < n)
    {
      for (; s.at < n; s.at += 2 * s.width)
      {
        const std::size_t middle = std::min(n, s.at + s.width);
        std::inplace_merge(point(s.at), point(middle), point(std::min(n, s.at + 2 * s.width)), before);
        if (due())
        {
          s.at += 2 * s.width;
          return false;
        }
      }
      s.width *= 2;
      s.at = 0;
    }
    s.keys.clear();
    s.ties.clear();
    s.items.resize(static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.columns));
    s.phase = 2;
    s.row = 0;
    if (due())
      return false;
  }
  for (; s.phase == 2 && s.row < s.rows; ++s.row)
  {
    // All cells are taken out before any goes back: setting an item replaces what the cell holds,
    // which could be an item still waiting for its new row.
    for (int k = 0; k < s.columns; ++k)
      s.items[at(s.row, k)] = s.table->extractItem(s.row, k, FALSE);
    if ((s.row & 1023) == 1023 && due())
    {
      ++s.row;
      return false;
    }
  }
  if (s.phase == 2)
  {
    s.phase = 3;
    s.row = 0;
  }
  for (; s.phase == 3 && s.row < s.rows; ++s.row)
  {
    for (int k = 0; k < s.columns; ++k)
      s.table->setItem(s.row, k, s.items[at(s.order[static_cast<std::size_t>(s.row)], k)], FALSE);
    if ((s.row & 1023) == 1023 && due())
    {
      ++s.row;
      return false;
    }
  }
  s.phase = 4;
  // Drops only the pointers; the items belong to the table again.
  s.items.clear();
  s.order.clear();
  return true;
}

// ---- details ------------------------------------------------------------------------

FXIMPLEMENT(DetailsDialog, FUDialogBox, nullptr, 0)

DetailsDialog::DetailsDialog(FXWindow* owner, ValidationEntry* entry)
  : FUDialogBox(owner, "Details", kAllDecorations, 0, 0, 1000, 200, 10, 10, 10, 10, 4, 4)
{
  auto* frame = new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                    0, 0, 0);
  auto* list = new FXList(frame, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Tested from the outside in, so a null entry is never followed. The list shows three lines in a
  // fixed order, with a placeholder wherever the data is absent.
  const bool racket = entry != nullptr && entry->racket != nullptr && entry->racketEntry != nullptr;
  list->appendItem(racket ? lineText(entry->racket->fileName, entry->racketEntry->lineNumber).c_str()
                          : "Racket Entry not specified.");
  // The debrief and band lines both come from the emitter and its entry, so they are filled or
  // replaced together.
  const bool emitter = entry != nullptr && entry->emitter != nullptr && entry->emitterEntry != nullptr;
  list->appendItem(emitter ? lineText(entry->emitter->debriefFile, entry->emitterEntry->debriefLineNumber).c_str()
                           : "Debrief entry not specified.");
  list->appendItem(emitter ? lineText(entry->emitter->bandFile, entry->emitterEntry->bandLineNumber).c_str()
                           : "Band entry not specified.");
  makeIcons(getApp(), bigIcon_, miniIcon_);
  setIcon(bigIcon_);
  setMiniIcon(miniIcon_);
}

DetailsDialog::~DetailsDialog()
{
  delete bigIcon_;
  delete miniIcon_;
}

FXuint DetailsDialog::execute(FXuint placement)
{
  create();
  return FUDialogBox::execute(placement);
}

// ---- preferences --------------------------------------------------------------------

FXDEFMAP(PreferenceDialog) PreferenceDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, PreferenceDialog::ID_BEAM_LENGTH, PreferenceDialog::onCmdBeamLength),
    FXMAPFUNC(SEL_COMMAND, PreferenceDialog::ID_ACCEPT, PreferenceDialog::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, PreferenceDialog::ID_CANCEL_PREFERENCES, PreferenceDialog::onCmdCancel),
};

FXIMPLEMENT(PreferenceDialog, FUDialogBox, PreferenceDialogMap, ARRAYNUMBER(PreferenceDialogMap))

PreferenceDialog::PreferenceDialog(FXWindow* owner, double* beamLength, std::string* classification,
                                   unsigned int* color)
  : FUDialogBox(owner, "Racket Preferences", kAllDecorations, 0, 0, 350, 120, 10, 10, 10, 10, 4, 4),
    beamLengthTarget_(beamLength), beamLength_(beamLength != nullptr ? *beamLength : 50.0),
    classificationTarget_(classification), colorTarget_(color)
{
  auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* matrix = new FXMatrix(frame, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(matrix, "Emitter Beam Length: \tLength of emitter beams in nm.");
  beamLengthSpinner = new FXSpinner(matrix, 4, this, ID_BEAM_LENGTH, SPIN_NORMAL | FRAME_SUNKEN);
  beamLengthSpinner->setRange(1, 2000);
  // The fraction is cut off and the range applied: 72.6 shows as 72 and 2500 as 2000. OK then
  // writes that number back even if the spinner was never touched.
  beamLengthSpinner->setValue(static_cast<FXint>(beamLength_));
  // The spinner's whole number, kept in its range, is what OK writes back.
  beamLength_ = beamLengthSpinner->getValue();
  new FXLabel(matrix, "nm");
  new FXLabel(matrix, "Classification:\tKorvid Classificaiton\tKorvid Classificaiton", nullptr,
              JUSTIFY_RIGHT | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  classificationField =
      new FXTextField(matrix, 15, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  classificationField->setText(classification != nullptr ? classification->c_str() : "");
  // The well expects FOX's byte order, the reverse of the caller's, so the colour is mirrored here
  // and again in onCmdAccept.
  colorWell = new FUColorWell(matrix, reverseColorBytes(color != nullptr ? *color : 0), nullptr, 0,
                              COLORWELL_NORMAL | LAYOUT_FILL_COLUMN | LAYOUT_CENTER_Y);
  auto* buttons = new FXMatrix(frame, 2, MATRIX_BY_COLUMNS | LAYOUT_BOTTOM | LAYOUT_CENTER_X);
  new FXButton(buttons, " OK ", nullptr, this, ID_ACCEPT, BUTTON_NORMAL);
  new FXButton(buttons, " Cancel ", nullptr, this, ID_CANCEL_PREFERENCES, BUTTON_NORMAL);
  makeIcons(getApp(), bigIcon_, miniIcon_);
  setIcon(bigIcon_);
  setMiniIcon(miniIcon_);
}

PreferenceDialog::~PreferenceDialog()
{
  delete bigIcon_;
  delete miniIcon_;
}

// The spinner passes its value in the data pointer. Only the dialog's copy changes, so Cancel
// leaves the caller's number as it was.
long PreferenceDialog::onCmdBeamLength(FXObject*, FXSelector, void* data)
{
  beamLength_ = static_cast<double>(static_cast<FXint>(reinterpret_cast<FXival>(data)));
  return 1;
}

// Writes back each setting whose pointer was given; those variables must therefore outlive the
// dialog.
long PreferenceDialog::onCmdAccept(FXObject* sender, FXSelector, void*)
{
  if (beamLengthTarget_ != nullptr)
    *beamLengthTarget_ = beamLength_;
  if (classificationTarget_ != nullptr)
    *classificationTarget_ = classificationField->getText().text();
  if (colorTarget_ != nullptr)
    *colorTarget_ = reverseColorBytes(colorWell->getRGBA());
  // The qualified call starts in the base class's message map, so it cannot come back to this
  // handler. The base then closes the dialog as accepted.
  return FUDialogBox::handle(sender, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
}

long PreferenceDialog::onCmdCancel(FXObject* sender, FXSelector, void*)
{
  return FUDialogBox::handle(sender, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
}

// ---- about --------------------------------------------------------------------------

FXIMPLEMENT(AboutDialog, FUDialogBox, nullptr, 0)

AboutDialog::AboutDialog(FXWindow* owner)
  : FUDialogBox(owner, "Racket About", kAllDecorations, 0, 0, 340, 125, 10, 10, 10, 10, 4, 4)
{
  // The icons are made before the layout here, because the label below shows the big one.
  makeIcons(getApp(), bigIcon_, miniIcon_);
  auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* row = new FXHorizontalFrame(frame, LAYOUT_CENTER_X | LAYOUT_CENTER_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  const std::string text = std::string(RACKET_DESCRIPTION) + "\n" + Kelbrin::compileSWVersionDateTime();
  new FXLabel(row, text.c_str(), bigIcon_, ICON_BEFORE_TEXT | JUSTIFY_LEFT);
  setIcon(bigIcon_);
  setMiniIcon(miniIcon_);
}

AboutDialog::~AboutDialog()
{
  // The label and the title bar share this icon without owning it, so it is deleted once, here.
  delete bigIcon_;
  delete miniIcon_;
}

void AboutDialog::show()
{
  FUDialogBox::create();
  // Calls the top window's show directly, passing over any override in the classes between.
  FXTopWindow::show();
}
