#ifndef KORV_PLUGINS_EMITCHECK_MAINWINDOWDIALOGS_H
#define KORV_PLUGINS_EMITCHECK_MAINWINDOWDIALOGS_H

// The dialogs of the validation window: bookmarks (every racket and emitter time; a
// click moves the host's clock there), the details of one row, the preferences
// (beam length, classification text and colour) and the about box. Each remembers
// its geometry under its title (FUDialogBox).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foxwidgets/FUDialogBox.h"

namespace FX
{
class FXTable;
class FXSpinner;
class FXTextField;
class FXGIFIcon;
}
class FUColorWell;
struct ValidationEntry;

namespace ColumnEffects
{
// What a bookmark column holds; kept with its description.
enum ColumnType
{
  COLUMN_TIME = 0,
  COLUMN_NAME = 1,
  COLUMN_TEXT = 2
};
enum Justification
{
  LEFT = 0,
  CENTER = 1,
  RIGHT = 2
};
}

// One bookmark column: header text, default width (pixels), type and justification.
struct BookmarkHeader
{
  std::string name;
  int width = 100;
  ColumnEffects::ColumnType type = ColumnEffects::COLUMN_TEXT;
  ColumnEffects::Justification justification = ColumnEffects::LEFT;
};
typedef std::vector<std::unique_ptr<BookmarkHeader>> BookmarkHeaderList;

// The FOX item justification of a column justification.
FX::FXuint justificationMap(ColumnEffects::Justification justification);

class TableSort;

class BookmarkDialog : public FUDialogBox
{
  FXDECLARE(BookmarkDialog)

protected:
  BookmarkDialog() = default;

public:
  enum
  {
    ID_TABLE = FUDialogBox::ID_LAST,
    ID_HEADER,
    ID_LAST
  };

  // One column per header; each header's width becomes the stored one
  // ("BookmarkDialog", "ColumnWidth<i>").
  BookmarkDialog(FX::FXWindow* owner, BookmarkHeaderList* headers);
  // Stores the column widths.
  ~BookmarkDialog() override;

  // Creates and shows the dialog (not modal).
  void show() override;
  // `count` new last rows at once (rows added one by one cost the square of their
  // number in FOX's table); answers the index of the first.
  int addRows(int count);
  // Cell text, justified and disabled.
  void insertItemText(int row, int column, const std::string& text, ColumnEffects::Justification justification);
  // A time cell showing the text and holding the time.
  void insertTimeText(int row, int column, const std::string& text, double time,
                      ColumnEffects::Justification justification);
  void clearAllEntries();
  // Sorts by sortColumn (ties by timeColumn) and lays the table out again.
  void setAllEntries();
  // The same in pieces: startSetting, then setSlice until it answers true.
  void startSetting();
  bool setSlice(std::chrono::steady_clock::time_point deadline);

  long onClick(FX::FXObject*, FX::FXSelector, void*);
  long onDblClick(FX::FXObject*, FX::FXSelector, void*);
  long onUpdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdListHeader(FX::FXObject*, FX::FXSelector, void*);

  FX::FXTable* getTable() const { return table; }

  FX::FXTable* table = nullptr;
  bool sortReverse = false;
  int sortColumn = 1;
  int timeColumn = 3;

private:
  FX::FXGIFIcon* bigIcon_ = nullptr;
  FX::FXGIFIcon* miniIcon_ = nullptr;
  std::unique_ptr<TableSort> sorting_;
};

// Sorts the rows by the texts of `column` compared byte by byte, ties by those of
// `tieColumn` (none when negative), both negated when `reverse`; rows equal in both
// keep their order. The cells are moved, the row header texts stay.
void sortTableByColumn(FX::FXTable* table, int column, int tieColumn, bool reverse);

// The same sort a piece at a time: each step() does what it can until `deadline`
// (the texts taken, the order found, the cells moved) and answers whether the sort
// is done. The table is not to change meanwhile.
class TableSort
{
public:
  TableSort(FX::FXTable* table, int column, int tieColumn, bool reverse);
  ~TableSort();
  TableSort(const TableSort&) = delete;
  TableSort& operator=(const TableSort&) = delete;
  bool step(std::chrono::steady_clock::time_point deadline);

private:
  struct State;
  std::unique_ptr<State> state_;
};

// Where one row came from: racket file and line, debrief file and line, band file
// and line.
class DetailsDialog : public FUDialogBox
{
  FXDECLARE(DetailsDialog)

protected:
  DetailsDialog() = default;

public:
  DetailsDialog(FX::FXWindow* owner, ValidationEntry* entry);
  ~DetailsDialog() override;
  // Runs the dialog modally under the mouse pointer.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;

private:
  FX::FXGIFIcon* bigIcon_ = nullptr;
  FX::FXGIFIcon* miniIcon_ = nullptr;
};

// Beam length (nautical miles, 1 to 2000), classification text and colour (the
// host's 0xRRGGBBAA). The caller's three values change only on OK.
class PreferenceDialog : public FUDialogBox
{
  FXDECLARE(PreferenceDialog)

protected:
  PreferenceDialog() = default;

public:
  enum
  {
    ID_BEAM_LENGTH = FUDialogBox::ID_LAST,
    ID_ACCEPT,
    ID_CANCEL_PREFERENCES,
    ID_LAST
  };

  PreferenceDialog(FX::FXWindow* owner, double* beamLength, std::string* classification, unsigned int* color);
  ~PreferenceDialog() override;

  long onCmdBeamLength(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAccept(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCancel(FX::FXObject*, FX::FXSelector, void*);

  FX::FXSpinner* beamLengthSpinner = nullptr;
  FX::FXTextField* classificationField = nullptr;
  FUColorWell* colorWell = nullptr;

private:
  double* beamLengthTarget_ = nullptr;
  double beamLength_ = 0.0;
  std::string* classificationTarget_ = nullptr;
  unsigned int* colorTarget_ = nullptr;
  FX::FXGIFIcon* bigIcon_ = nullptr;
  FX::FXGIFIcon* miniIcon_ = nullptr;
};

// The plug-in's description (also its Description answer).
extern const char* const RACKET_DESCRIPTION;

// The plug-in's description and, on the next line, its version text.
class AboutDialog : public FUDialogBox
{
  FXDECLARE(AboutDialog)

protected:
  AboutDialog() = default;

public:
  explicit AboutDialog(FX::FXWindow* owner);
  ~AboutDialog() override;
  // Creates and shows the dialog (not modal).
  void show() override;

private:
  FX::FXGIFIcon* bigIcon_ = nullptr;
  FX::FXGIFIcon* miniIcon_ = nullptr;
};

// The host's 0xRRGGBBAA and FOX's colour value: the four bytes reversed.
unsigned int reverseColorBytes(unsigned int color);

#endif
