// The validation window on the stand-in host's FOX application: layout, settings,
// the table with the engine's run, metrics, sorting, editing, bookmarks, dialogs,
// starting afresh and the host's scenario events.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "core/TimeFormatter.h"
#include "foxwidgets/FUColorWell.h"
#include "framework/binding/Kelbrin.h"
#include "framework/data/PIDataClock.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/GUIIcons.h"
#include "plugins/emitcheck/MainWindow.h"
#include "plugins/emitcheck/MainWindowDialogs.h"
#include "plugins/emitcheck/TableItems.h"
#include "plugins/emitcheck/tests/fox/WindowTestSupport.h"
#include "utils/TimeStringFunctions.h"

using namespace FX;
using namespace emitcheckTest;

namespace
{
class MainWindowTest : public WindowTest
{
protected:
  // Clears the stored settings before a test makes its window. The window of the test before wrote
  // its widths, limits and classification as it was deleted, and a new window would start from
  // those and not from the defaults.
  void SetUp() override
  {
    WindowTest::SetUp();
    app()->reg().deleteSection("RACKET_SETTINGS");
    app()->reg().deleteSection("BookmarkDialog");
  }
  void TearDown() override
  {
    delete window;
    window = nullptr;
    WindowTest::TearDown();
  }

  // Settings are read while the window is made, so a test that wants stored values writes them to
  // the registry before calling this. A second call replaces the pointer without deleting the
  // earlier window; the caller deletes that first.
  MainWindow* make()
  {
    window = new MainWindow(hostMainWindow());
    window->create();
    return window;
  }
  // The run of the engine tests, shown in the window.
  void loadRun()
  {
    run.build(host(), dir);
    // A failed assertion returns from this helper alone and the calling test goes on. The last
    // engine message is added to the failure, if there is one.
    ASSERT_TRUE(generate(*window->engine, run, &messages)) << (messages.empty() ? "" : messages.back());
    // Takes the year of the data from the host's scenario (2020 here), which the bookmark times
    // are printed with; the rows are then shown from the engine's entries.
    window->newScenario();
    window->fillTable();
  }
  std::string cell(int row, int column) { return text(window->table->getItemText(row, column)); }
  std::vector<std::string> column(int c)
  {
    std::vector<std::string> out;
    for (int r = 0; r < window->table->getNumRows(); ++r)
      out.push_back(cell(r, c));
    return out;
  }
  FXCheckTableItem* check(int row, int column)
  {
    return dynamic_cast<FXCheckTableItem*>(window->table->getItem(row, column));
  }
  // A double click on a cell, then what FOX does when the window lets it edit.
  void editCell(int row, int column)
  {
    FXTablePos position;
    position.row = row;
    position.col = column;
    // Zero means that the window left the double click to the table, which then opens its editor.
    // Any other result ends the edit here, as in a cell the user may not type into.
    if (window->handle(window->table, FXSEL(SEL_DOUBLECLICKED, MainWindow::ID_TABLE), &position) == 0)
    {
      // The start-input command works on the table's current cell, not on the position sent above,
      // so the current cell has to be set first.
      window->table->setCurrentItem(row, column);
      window->table->handle(window->table, FXSEL(SEL_COMMAND, FXTable::ID_START_INPUT), nullptr);
    }
  }
  // Double click, type into the editor, Enter.
  void type(int row, int column, const char* value)
  {
    // The open editor is a child widget of the table, so it is found by walking the table's
    // children for a text field. Accepting with TRUE makes the table report SEL_REPLACED to the
    // window, which is how the typed text reaches the entry.
    editCell(row, column);
    FXTextField* editor = nullptr;
    for (FXWindow* w = window->table->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTextField)))
        editor = static_cast<FXTextField*>(w);
    ASSERT_NE(editor, nullptr);
    editor->setText(value);
    window->table->acceptInput(TRUE);
  }
  // The position goes straight to the window's handler without any hit testing by the table, so a
  // test can also pass row -1, a click that meets no row.
  void clickCell(int row, int column)
  {
    FXTablePos position;
    position.row = row;
    position.col = column;
    window->handle(window->table, FXSEL(SEL_CLICKED, MainWindow::ID_TABLE), &position);
  }
  void clickHeader(int column)
  {
    // FOX passes the header index as the value of the data pointer itself, not as an address;
    // FXival is as wide as a pointer, so the index survives the cast.
    window->handle(window->table->getColumnHeader(), FXSEL(SEL_COMMAND, MainWindow::ID_HEADER),
                   reinterpret_cast<void*>(static_cast<FXival>(column)));
  }
  std::string metric(FXLabel* label) { return text(label->getText()); }

  // Owned by the fixture. A test that deletes the window to see its settings written must set this
  // to null again, or TearDown() deletes it a second time.
  MainWindow* window = nullptr;
  // The input of the run, built by loadRun() in the test's directory; its file names also appear
  // in the texts the details dialog is expected to show.
  ValidationRun run;
  std::vector<std::string> messages;
};

// In column order, the index being the column number. The newline breaks a title over two lines;
// the registry key of a width is the title without it but with its spaces, so "OPFOR\nCall Sign"
// is stored under "ColumnWidthOPFORCall Sign".
const char* const kHeaders[] = {"Unit",     "Time",           "Assessed\nEmitter", "Assessed\nBearing",
                                "Racket\nPoints", "Emitter",  "OPFOR\nCall Sign", "Calculated\nBearing",
                                "Emitter\nPoints", "Valid\nEmitter", "Valid\nBearing", "Valid", "Comments"};
// Pixels, by the same index as the titles above. They are lower bounds: a title that needs more
// room widens its column.
const int kWidths[] = {100, 100, 100, 65, 65, 100, 100, 65, 65, 65, 65, 65, 300};
}

TEST_F(MainWindowTest, LayoutAndDefaults)
{
  make();
  EXPECT_EQ(text(window->getTitle()), "Racket Validation Tool");
  ASSERT_EQ(window->table->getNumColumns(), 13);
  // The default widths, widened where a title (and its sort arrow) would be cut.
  FXHeader* header = window->table->getColumnHeader();
  // The room reserved for the sort arrow equals the height of the header font. With a title of 60
  // pixels and a font height of 14, a column of 65 becomes 74 wide, while Comments stays at 300.
  const FXint arrow = header->getFont()->getFontHeight();
  int widened = 0;
  for (int i = 0; i < 13; ++i)
  {
    EXPECT_EQ(text(window->table->getColumnText(i)), kHeaders[i]) << i;
    const FXint title = header->getItem(i)->getWidth(header) + arrow;
    EXPECT_EQ(window->table->getColumnWidth(i), std::max(kWidths[i], title)) << i;
    widened += title > kWidths[i] ? 1 : 0;
  }
  // At least one column must really be widened; otherwise the comparison with the larger of two
  // widths would pass without trying that case.
  EXPECT_GT(widened, 0) << "\"Calculated\" does not fit 65 pixels";
  EXPECT_EQ(window->table->getNumRows(), 0);
  // The messages run across the whole window, below the input and the metrics.
  window->resize(1280, 612);
  // The window is not shown in this test, so its layout is run by hand before positions and sizes
  // are read.
  window->layout();
  EXPECT_GE(window->messageList->getWidth(), 1200);
  EXPECT_GT(window->messageList->getParent()->getParent()->getY(), window->racketsValue->getParent()->getY());
  EXPECT_EQ(window->timeDifferenceSpinner->getValue(), 5);
  EXPECT_EQ(window->bearingDifferenceSpinner->getValue(), 10);
  EXPECT_FALSE(window->validateButton->isEnabled());
  EXPECT_EQ(window->beamLength, 50.0);
  EXPECT_EQ(metric(window->racketsValue), " ");
  EXPECT_EQ(scenarioOf(host()).classification(), "UNCLASSIFIED");
  // The host's colour holds red, green, blue and alpha from the highest byte down: 0x00FF0080 is
  // green 255 with alpha 128. The registry entry read below is the same number in decimal,
  // 16711808.
  EXPECT_EQ(scenarioOf(host()).classificationColor(), 0x00FF0080u);

  // Until the header is filled the labels hold a single blank. With no rows the shares have a zero
  // divisor and show the fixed text "00.0% (0 of 0)".
  window->fillHeader();
  EXPECT_EQ(metric(window->racketsValue), "0");
  EXPECT_EQ(metric(window->withBothValue), "0");
  EXPECT_EQ(metric(window->overallValidValue), "00.0% (0 of 0)");
  EXPECT_EQ(metric(window->validBearingValue), "00.0% (0 of 0)");

  // Deleting the window is what writes the settings. The fallbacks given to the reads below, such
  // as -1, differ from the expected values, so a missing entry cannot pass for a written one.
  delete window;
  window = nullptr;
  FXRegistry& reg = app()->reg();
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "TimeDifference", -1), 5);
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "BearingDifference", -1), 10);
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "BeamLengthNM", -1), 50);
  EXPECT_EQ(std::string(reg.readStringEntry("RACKET_SETTINGS", "Classification", "")), "UNCLASSIFIED");
  EXPECT_EQ(reg.readUnsignedEntry("RACKET_SETTINGS", "ClassificationColor", 0), 16711808u);
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "ColumnWidthOPFORCall Sign", -1), 100);
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "ColumnWidthComments", -1), 300);
}

// Every figure of the Metrics box is shown whole, at any count: each value label, as
// the window lays it out on the screen, is at least as wide as its text in the label's
// font with the label's padding and frame, and lies inside the window; it is never
// narrower than before (40 pixels for the counts, 120 for the shares). Here 10,000
// rows of which 4,169 have both tracks (a share of 46.5 % read "6.5% (1939 of 416"
// in labels of a fixed width), then the largest counts there can be.
TEST_F(MainWindowTest, TheMetricsShowEveryFigureWhole)
{
  make();
  window->resize(1280, 612);
  window->show(PLACEMENT_DEFAULT);
  foxtest::pump();
  FXLabel* const counts[] = {window->racketsValue, window->withTrackDataValue, window->withEmitterDataValue,
                             window->withBothValue};
  FXLabel* const shares[] = {window->overallValidValue, window->validEmitterValue, window->validBearingValue};
  // Measures a label after a fresh layout. The width needed is the text, the left and right
  // padding and the frame on both sides: a text of 100 pixels with paddings of 2 and a border of 1
  // needs 106.
  const auto shownWhole = [this](FXLabel* label, int least) {
    window->layout();
    foxtest::pump();
    const std::string shown = text(label->getText());
    const FXint needed = label->getFont()->getTextWidth(label->getText()) + label->getPadLeft() +
                         label->getPadRight() + 2 * label->getBorderWidth();
    FXint x = 0;
    FXint y = 0;
    // A label's own x is relative to its parent box. Its corner is therefore translated into the
    // window's coordinates before the right edge is compared with the window's width.
    label->translateCoordinatesTo(x, y, window, 0, 0);
    EXPECT_GE(label->getWidth(), needed) << "\"" << shown << "\" is cut";
    EXPECT_GE(label->getWidth(), least) << "\"" << shown << "\"";
    EXPECT_LE(x + label->getWidth(), window->getWidth()) << "\"" << shown << "\" runs out of the window";
  };

  ValidationEntryList& rows = window->engine->validation.entries;
  for (int r = 0; r < 10000; ++r)
  {
    auto e = std::make_unique<ValidationEntry>();
    e->unit = "SHIP1";
    e->timeText = "001 01:00:00";
    e->racketTrackPoint = true;
    // The limits are nested: the first 4169 rows have both tracks, and the valid ones (1939, 2502
    // and 2809 rows) all lie among them. Each share is thus taken of 4169, for example 1939 / 4169
    // = 46.5 %.
    e->emitterTrackPoint = r < 4169;
    e->validOverall = r < 1939;
    e->validRadar = r < 2502;
    e->validBearing = r < 2809;
    rows.push_back(std::move(e));
  }
  // The counts are computed from the entries first, because filling the table also puts them into
  // the metric labels.
  window->engine->validation.CalculateMetrics();
  window->fillTable();
  EXPECT_EQ(metric(window->racketsValue), "10000");
  EXPECT_EQ(metric(window->withBothValue), "4169");
  // The percentage is padded to five characters, hence the leading blank; "100.0%" has none.
  EXPECT_EQ(metric(window->overallValidValue), " 46.5% (1939 of 4169)");
  EXPECT_EQ(metric(window->validEmitterValue), " 60.0% (2502 of 4169)");
  EXPECT_EQ(metric(window->validBearingValue), " 67.4% (2809 of 4169)");
  for (FXLabel* label : counts)
    shownWhole(label, 40);
  for (FXLabel* label : shares)
    shownWhole(label, 120);

  // The widest texts the figures can have, and a small one after them: the labels
  // follow their text, never below their width of before.
  for (FXLabel* label : counts)
    label->setText("-2147483648");
  for (FXLabel* label : shares)
    label->setText(PercentageFormat(2147483647, 1).c_str());
  // Measured only after all seven labels have their longest text, so they must fit into the window
  // together and not just one at a time.
  for (FXLabel* label : counts)
    shownWhole(label, 40);
  for (FXLabel* label : shares)
    shownWhole(label, 120);
  window->racketsValue->setText("0");
  window->overallValidValue->setText("00.0% (0 of 0)");
  shownWhole(window->racketsValue, 40);
  shownWhole(window->overallValidValue, 120);
  window->engine->validation.entries.clear();
}

TEST_F(MainWindowTest, SettingsAreReadAndWrittenBack)
{
  FXRegistry& reg = app()->reg();
  // Written before make(), since the window takes its settings over while it is made.
  reg.writeIntEntry("RACKET_SETTINGS", "ColumnWidthOPFORCall Sign", 123);
  // 30 pixels is less than the title "Calculated" needs. Widening applies to default widths alone,
  // so a stored width comes back as it is.
  reg.writeIntEntry("RACKET_SETTINGS", "ColumnWidthCalculatedBearing", 30);
  reg.writeIntEntry("RACKET_SETTINGS", "TimeDifference", 7);
  reg.writeIntEntry("RACKET_SETTINGS", "BearingDifference", 12);
  reg.writeIntEntry("RACKET_SETTINGS", "BeamLengthNM", 75);
  reg.writeStringEntry("RACKET_SETTINGS", "Classification", "SECRET");
  // Four different bytes, so a swapped order of the colour parts on the way to the host would be
  // noticed.
  reg.writeUnsignedEntry("RACKET_SETTINGS", "ClassificationColor", 0x11223344);
  make();
  EXPECT_EQ(window->table->getColumnWidth(MainWindow::COL_CALL_SIGN), 123);
  EXPECT_EQ(window->table->getColumnWidth(MainWindow::COL_CALCULATED_BEARING), 30) << "the user's width is kept";
  EXPECT_EQ(window->timeDifferenceSpinner->getValue(), 7);
  EXPECT_EQ(window->bearingDifferenceSpinner->getValue(), 12);
  EXPECT_EQ(window->beamLength, 75.0);
  EXPECT_EQ(scenarioOf(host()).classification(), "SECRET");
  EXPECT_EQ(scenarioOf(host()).classificationColor(), 0x11223344u);

  // The beam length is a double in the window but an integer in the registry: 75.9 is stored as
  // 75, cut off and not rounded.
  window->beamLength = 75.9;
  window->table->setColumnWidth(MainWindow::COL_COMMENTS, 250);
  delete window;
  window = nullptr;
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "BeamLengthNM", -1), 75);
  EXPECT_EQ(reg.readIntEntry("RACKET_SETTINGS", "ColumnWidthComments", -1), 250);

  // Values a user's registry file may hold that the window cannot take: the defaults.
  reg.writeIntEntry("RACKET_SETTINGS", "TimeDifference", 99);
  // These values have to be written after the delete above, because the closing window stores its
  // own 7, 12 and 75. Each value out of range is replaced by its own default: 99 by 5, 0 by 10 and
  // -4 by 50.
  reg.writeIntEntry("RACKET_SETTINGS", "BearingDifference", 0);
  reg.writeIntEntry("RACKET_SETTINGS", "BeamLengthNM", -4);
  make();
  EXPECT_EQ(window->maxTimeDifference, 5);
  EXPECT_EQ(window->maxBearingDifference, 10);
  EXPECT_EQ(window->beamLength, 50.0);
}

TEST_F(MainWindowTest, TheRunInTheTable)
{
  make();
  loadRun();
  ASSERT_EQ(window->table->getNumRows(), 3);
  EXPECT_EQ(column(MainWindow::COL_UNIT), (std::vector<std::string>{"SHIP1", "SHIP1", "SHIP1"}));
  EXPECT_EQ(column(MainWindow::COL_ASSESSED_BEARING), (std::vector<std::string>{"90", "0", "180"}));
  // The third row was assessed at 180 but computed as 94.7, which is 85.3 degrees apart. It fails
  // on the bearing while its emitter is valid, which gives 2 of 3 for the bearing and overall and
  // 3 of 3 for the emitter.
  EXPECT_EQ(column(MainWindow::COL_CALCULATED_BEARING), (std::vector<std::string>{"90", "0", "94.7"}));
  EXPECT_EQ(column(MainWindow::COL_VALID), (std::vector<std::string>{"[x]", "[x]", "[ ]"}));
  EXPECT_EQ(column(MainWindow::COL_RACKET_POINTS), (std::vector<std::string>{"Yes", "Yes", "Yes"}));
  EXPECT_EQ(column(MainWindow::COL_CALL_SIGN), (std::vector<std::string>{"BANDIT1", "BANDIT2", "BANDIT1"}));
  EXPECT_EQ(text(window->table->getRowText(2)), "3");
  // Disabled cells are the ones the program supplies; the enabled ones accept the user's input.
  EXPECT_FALSE(window->table->isItemEnabled(0, MainWindow::COL_UNIT));
  EXPECT_FALSE(window->table->isItemEnabled(0, MainWindow::COL_CALCULATED_BEARING));
  EXPECT_TRUE(window->table->isItemEnabled(0, MainWindow::COL_EMITTER));
  EXPECT_TRUE(window->table->isItemEnabled(0, MainWindow::COL_COMMENTS));
  EXPECT_EQ(metric(window->racketsValue), "3");
  EXPECT_EQ(metric(window->withBothValue), "3");
  EXPECT_EQ(metric(window->overallValidValue), " 66.7% (2 of 3)");
  EXPECT_EQ(metric(window->validEmitterValue), "100.0% (3 of 3)");
  EXPECT_EQ(metric(window->validBearingValue), " 66.7% (2 of 3)");
}

// The text columns of names and comments are left-justified, the times, bearings and
// checks centred both ways, in every row as the table is filled and after a row is
// shown again.
TEST_F(MainWindowTest, EachColumnHasItsJustification)
{
  make();
  loadRun();
  ASSERT_EQ(window->table->getNumRows(), 3);
  const FXuint left = FXTableItem::LEFT | FXTableItem::CENTER_Y;
  const FXuint centred = FXTableItem::CENTER_X | FXTableItem::CENTER_Y;
  const struct
  {
    MainWindow::Column column;
    FXuint justify;
  } columns[] = {
      {MainWindow::COL_UNIT, left},          {MainWindow::COL_TIME, centred},
      {MainWindow::COL_ASSESSED_EMITTER, left}, {MainWindow::COL_ASSESSED_BEARING, centred},
      {MainWindow::COL_RACKET_POINTS, centred}, {MainWindow::COL_EMITTER, left},
      {MainWindow::COL_CALL_SIGN, left},     {MainWindow::COL_CALCULATED_BEARING, centred},
      {MainWindow::COL_EMITTER_POINTS, centred}, {MainWindow::COL_VALID_EMITTER, centred},
      {MainWindow::COL_VALID_BEARING, centred}, {MainWindow::COL_VALID, centred},
      {MainWindow::COL_COMMENTS, left},
  };
  // A column added to the window without a line in this list stops the build, so it cannot go
  // unchecked.
  static_assert(sizeof(columns) / sizeof(columns[0]) == MainWindow::COLUMN_COUNT, "every column");
  // Shows the middle row a second time. The loop below then covers both ways a cell gets its
  // justification: rows 0 and 2 from filling the table, row 1 from the single update.
  window->updateOneTableEntry(window->engine->validation.entries[1].get(), 1);
  for (int row = 0; row < window->table->getNumRows(); ++row)
    for (const auto& c : columns)
    {
      const FXTableItem* item = window->table->getItem(row, c.column);
      ASSERT_NE(item, nullptr) << "row " << row << " column " << c.column;
      EXPECT_EQ(item->getJustify(), c.justify) << "row " << row << " column " << c.column;
    }
}

TEST_F(MainWindowTest, EditingCells)
{
  make();
  loadRun();
  // A Valid cell: the entry, the count and the share change at once.
  editCell(0, MainWindow::COL_VALID);
  // The double click itself flips the check. The valid rows drop from 2 to 1 of 3, and the entry,
  // the engine's count and the label must agree on it.
  EXPECT_EQ(cell(0, MainWindow::COL_VALID), "[ ]");
  EXPECT_FALSE(window->engine->validation.entries[0]->validOverall);
  EXPECT_EQ(metric(window->overallValidValue), " 33.3% (1 of 3)");
  EXPECT_EQ(window->engine->validation.overallValidCount, 1);
  EXPECT_TRUE(window->entriesEdited);

  // Racket Points: only the entry's flag; the counts shown stay; still a hand edit.
  window->entriesEdited = false;
  editCell(1, MainWindow::COL_RACKET_POINTS);
  EXPECT_EQ(cell(1, MainWindow::COL_RACKET_POINTS), "No");
  EXPECT_FALSE(window->engine->validation.entries[1]->racketTrackPoint);
  EXPECT_EQ(metric(window->withBothValue), "3");
  EXPECT_TRUE(window->entriesEdited);

  // A computed cell opens nothing and changes nothing.
  editCell(1, MainWindow::COL_CALCULATED_BEARING);
  EXPECT_EQ(cell(1, MainWindow::COL_CALCULATED_BEARING), "0");

  // Typing an emitter makes the row manual and recalculates it alone.
  window->entriesEdited = false;
  // Row 2 belongs to BANDIT1, which has no RDR-B, so its bearing becomes "N/A". Once the call sign
  // is BANDIT2 as well, the pair is found and the bearing is 0. The emitter stays invalid, since
  // the report's assessed emitter for this row is RDR-A.
  type(2, MainWindow::COL_EMITTER, "RDR-B");
  const ValidationEntry& row = *window->engine->validation.entries[2];
  EXPECT_FALSE(row.automatic);
  EXPECT_EQ(text(row.emitterName), "RDR-B");
  EXPECT_EQ(cell(2, MainWindow::COL_CALCULATED_BEARING), "N/A");  // RDR-B of BANDIT1: none
  type(2, MainWindow::COL_CALL_SIGN, "BANDIT2");
  EXPECT_EQ(text(row.opforCallSign), "BANDIT2");
  EXPECT_EQ(cell(2, MainWindow::COL_CALCULATED_BEARING), "0");
  EXPECT_EQ(cell(2, MainWindow::COL_VALID_EMITTER), "[ ]");
  EXPECT_EQ(cell(0, MainWindow::COL_CALCULATED_BEARING), "90");  // the other rows stay
  EXPECT_TRUE(window->entriesEdited);

  // A comment typed by hand.
  window->editRow = 0;
  // The handler takes the edited cell from editRow and editColumn and not from the message, which
  // carries no data here. Both are set by hand because no editor was opened.
  window->editColumn = MainWindow::COL_COMMENTS;
  window->table->setItemText(0, MainWindow::COL_COMMENTS, "checked by hand");
  window->entriesEdited = false;
  window->handle(window->table, FXSEL(SEL_REPLACED, MainWindow::ID_TABLE), nullptr);
  EXPECT_EQ(text(window->engine->validation.entries[0]->comment), "checked by hand");
  EXPECT_TRUE(window->entriesEdited);

  // An edit reported for a row that is no longer there is ignored.
  window->editRow = 7;
  // The table has three rows, so row 7 has no entry behind it; the handler must check the
  // remembered row before it looks the entry up.
  window->handle(window->table, FXSEL(SEL_REPLACED, MainWindow::ID_TABLE), nullptr);
}

TEST_F(MainWindowTest, SortingByHeaderClicks)
{
  make();
  loadRun();
  // The first click on a column sorts it ascending, the next one on the same column reverses it.
  // Rows with the same emitter are ordered by time, and the reversal applies to that as well:
  // RDR-A shows 01:00 before 01:05, then 01:05 before 01:00.
  clickHeader(MainWindow::COL_ASSESSED_EMITTER);
  EXPECT_EQ(window->sortColumn, MainWindow::COL_ASSESSED_EMITTER);
  EXPECT_FALSE(window->sortReverse);
  EXPECT_EQ(column(MainWindow::COL_ASSESSED_EMITTER), (std::vector<std::string>{"RDR-A", "RDR-A", "RDR-B"}));
  EXPECT_EQ(column(MainWindow::COL_TIME), (std::vector<std::string>{"001 01:00:00", "001 01:05:00", "001 01:00:00"}));
  // FOX sends this update by itself when it is idle; here it is sent by hand so that the arrow is
  // set before it is read. FALSE and TRUE are the two arrow directions, MAYBE means no arrow.
  window->handle(window->table->getColumnHeader(), FXSEL(SEL_UPDATE, MainWindow::ID_HEADER), nullptr);
  EXPECT_EQ(window->table->getColumnHeader()->getArrowDir(MainWindow::COL_ASSESSED_EMITTER), FALSE);
  EXPECT_EQ(window->table->getColumnHeader()->getArrowDir(MainWindow::COL_UNIT), MAYBE);

  clickHeader(MainWindow::COL_ASSESSED_EMITTER);
  EXPECT_TRUE(window->sortReverse);
  EXPECT_EQ(column(MainWindow::COL_ASSESSED_EMITTER), (std::vector<std::string>{"RDR-B", "RDR-A", "RDR-A"}));
  EXPECT_EQ(column(MainWindow::COL_TIME), (std::vector<std::string>{"001 01:00:00", "001 01:05:00", "001 01:00:00"}));
  window->handle(window->table->getColumnHeader(), FXSEL(SEL_UPDATE, MainWindow::ID_HEADER), nullptr);
  EXPECT_EQ(window->table->getColumnHeader()->getArrowDir(MainWindow::COL_ASSESSED_EMITTER), TRUE);
  // The list itself is reordered.
  EXPECT_EQ(text(window->engine->validation.entries[0]->assessedEmitter), "RDR-B");

  // Rows without a bearing sort first.
  window->engine->validation.entries[1]->calculatedBearing = PLUGIN_UTILS::NO_BEARING;
  // Only the entry was changed, not its cell. That "N/A" appears shows that sorting also fills the
  // table again from the entries.
  clickHeader(MainWindow::COL_CALCULATED_BEARING);
  EXPECT_EQ(column(MainWindow::COL_CALCULATED_BEARING), (std::vector<std::string>{"N/A", "0", "90"}));
  // A column index past the last: column 0 ascending.
  clickHeader(40);
  // All units are SHIP1, so sorting by column 0 leaves the order to the time: twice 01:00, then
  // 01:05.
  EXPECT_EQ(window->sortColumn, 0);
  EXPECT_FALSE(window->sortReverse);
  EXPECT_EQ(column(MainWindow::COL_TIME), (std::vector<std::string>{"001 01:00:00", "001 01:00:00", "001 01:05:00"}));
}

// Each column sorts by its own comparison, as before: times and bearings as numbers
// (a time text or a bearing text in another order does not matter), texts byte by
// byte, flags false first; ties by time, in the same direction. Rows equal in the
// column and the time keep the order they had, in either direction (the rows' comment
// tells them apart here).
TEST_F(MainWindowTest, SortingKeepsEachColumnsComparisonAndTheOrderOfEqualRows)
{
  make();
  struct Row
  {
    const char* unit;
    const char* timeText;
    double time;
    double bearing;
    bool valid;
    const char* id;
  };
  const Row rows[] = {
      {"b", "a", 7200, 90, true, "r0"},   {"B", "b", 3600, 180, false, "r1"}, {"a", "c", 3600, -999, true, "r2"},
      {"b", "d", 3600, 10, false, "r3"},  {"b", "d", 3600, 10, false, "r4"},  {"a", "c", 3600, 350, true, "r5"},
  };
  // Restores the list in its written order before every case. Sorting rearranges the engine's
  // entries themselves, and the order expected of equal rows depends on where they started.
  const auto fill = [&] {
    window->engine->validation.entries.clear();
    for (const Row& r : rows)
    {
      auto e = std::make_unique<ValidationEntry>();
      e->unit = r.unit;
      e->timeText = r.timeText;
      e->time = r.time;
      // The marker for a missing bearing is stored as it is, since converting it like an angle
      // could turn it into something else. Row r5 passes 350 through the conversion and must still
      // sort after 180, as it does in the 0 to 360 form.
      e->assessedBearing = r.bearing == PLUGIN_UTILS::NO_BEARING ? r.bearing : PLUGIN_UTILS::Bearing360to180(r.bearing);
      e->validOverall = r.valid;
      e->comment = r.id;
      window->engine->validation.entries.push_back(std::move(e));
    }
  };
  const struct
  {
    int column;
    bool reverse;
    std::vector<std::string> order;
  } cases[] = {
      {MainWindow::COL_TIME, false, {"r1", "r2", "r3", "r4", "r5", "r0"}},
      {MainWindow::COL_TIME, true, {"r0", "r1", "r2", "r3", "r4", "r5"}},
      {MainWindow::COL_UNIT, false, {"r1", "r2", "r5", "r3", "r4", "r0"}},
      {MainWindow::COL_UNIT, true, {"r0", "r3", "r4", "r2", "r5", "r1"}},
      {MainWindow::COL_ASSESSED_BEARING, false, {"r2", "r3", "r4", "r0", "r1", "r5"}},
      {MainWindow::COL_ASSESSED_BEARING, true, {"r5", "r1", "r0", "r3", "r4", "r2"}},
      {MainWindow::COL_VALID, false, {"r1", "r3", "r4", "r2", "r5", "r0"}},
      {MainWindow::COL_VALID, true, {"r0", "r2", "r5", "r1", "r3", "r4"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.column) + (c.reverse ? " reversed" : ""));
    fill();
    // The sort state is set directly and not by a header click, because a click would choose the
    // direction itself. In byte order "B" comes before "a" and "a" before "b", so r1 leads by
    // unit; r0 follows r3 and r4 because its time, 7200, is later than 3600.
    window->sortColumn = c.column;
    window->sortReverse = c.reverse;
    window->sortTableByColumn();
    EXPECT_EQ(column(MainWindow::COL_COMMENTS), c.order);
  }
  // Equal rows keep the order they had before this sort: r4 before r3 stays so.
  fill();
  std::swap(window->engine->validation.entries[3], window->engine->validation.entries[4]);
  window->sortColumn = MainWindow::COL_UNIT;
  window->sortReverse = false;
  window->sortTableByColumn();
  EXPECT_EQ(column(MainWindow::COL_COMMENTS), (std::vector<std::string>{"r1", "r2", "r5", "r4", "r3", "r0"}));

  // The bookmarks: every column, the time too, compared as text; ties by the time
  // text; equal rows in their order.
  BookmarkDialog& bookmarks = *window->bookmarkDialog;
  // The dialog's table keeps its own texts and has no entry list behind it, so its rows are sorted
  // in the table and checked by the third column, x1 to x5.
  FXTable* t = bookmarks.getTable();
  const std::vector<std::vector<std::string>> marks = {
      {"Racket", "b", "x1", "001 2020 01:00:00"}, {"Emitter", "B", "x2", "001 2020 00:30:00"},
      {"Racket", "b", "x3", "001 2020 01:00:00"}, {"Racket", "a", "x4", "001 2020 00:10:00"},
      {"Emitter", "b", "x5", "001 2020 00:10:00"}};
  const auto third = [t] {
    std::vector<std::string> out;
    for (int r = 0; r < t->getNumRows(); ++r)
      out.push_back(text(t->getItemText(r, 2)));
    return out;
  };
  const struct
  {
    int column;
    bool reverse;
    std::vector<std::string> order;
  } markCases[] = {
      {1, false, {"x2", "x4", "x5", "x1", "x3"}},
      {1, true, {"x1", "x3", "x5", "x4", "x2"}},
      {0, false, {"x5", "x2", "x4", "x1", "x3"}},
      {3, true, {"x1", "x3", "x2", "x4", "x5"}},
  };
  for (const auto& c : markCases)
  {
    SCOPED_TRACE("bookmarks " + std::to_string(c.column) + (c.reverse ? " reversed" : ""));
    bookmarks.clearAllEntries();
    const int first = bookmarks.addRows(static_cast<int>(marks.size()));
    for (std::size_t r = 0; r < marks.size(); ++r)
    {
      for (int k = 0; k < 3; ++k)
        bookmarks.insertItemText(first + static_cast<int>(r), k, marks[r][static_cast<std::size_t>(k)],
                                 ColumnEffects::LEFT);
      // The numeric time is just the row's index and disagrees with the text on purpose of the
      // check: x5 gets the largest number but one of the earliest texts. The expected orders hold
      // only if the texts are compared.
      bookmarks.insertTimeText(first + static_cast<int>(r), 3, marks[r][3], static_cast<double>(r),
                               ColumnEffects::CENTER);
    }
    sortTableByColumn(t, c.column, bookmarks.timeColumn, c.reverse);
    EXPECT_EQ(third(), c.order);
    // Row headers count positions and do not travel with the rows, so the top one is "1" whichever
    // row was moved there.
    EXPECT_EQ(text(t->getRowText(0)), "1");  // the row headers stay
  }
}

TEST_F(MainWindowTest, AClickInAUnitCellMovesTheClock)
{
  make();
  loadRun();
  PIData::clockSetTime(10.0, 0.0);
  // Clicks in other columns leave the clock at 10. The Unit cell of the same row sets it to the
  // row's time, 01:05:00, which is 3900 seconds, and row -1 changes nothing.
  clickCell(2, MainWindow::COL_TIME);
  clickCell(2, MainWindow::COL_VALID);
  EXPECT_EQ(PIData::clockGetTime(), 10.0);
  clickCell(2, MainWindow::COL_UNIT);
  EXPECT_EQ(PIData::clockGetTime(), 3900.0);
  clickCell(-1, MainWindow::COL_UNIT);
  EXPECT_EQ(PIData::clockGetTime(), 3900.0);
}

// A table sorted a piece at a time (each step given no time: it stops at its first
// chance) ends as the rows sorted at once by their key, ties by their tie, equal rows
// in their order, every cell moved with its row.
TEST_F(MainWindowTest, ATableSortedInPiecesIsSortedWhole)
{
  foxtest::Stage stage;
  auto* t = new FXTable(stage.window(), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  stage.show();
  const int rows = 5000;
  t->setTableSize(rows, 3);
  std::vector<std::vector<std::string>> cells;
  for (int r = 0; r < rows; ++r)
  {
    // The keys repeat every 97 rows and the ties every 13, so rows 1261 apart agree in both. Over
    // 5000 rows each pair occurs three or four times, which puts the order of equal rows to the
    // test; the third column, the row's number, tells them apart.
    cells.push_back({"k" + std::to_string((r * 7919) % 97), "t" + std::to_string((r * 31) % 13), std::to_string(r)});
    for (int c = 0; c < 3; ++c)
      t->setItemText(r, c, cells.back()[static_cast<std::size_t>(c)].c_str());
  }
  for (const bool reverse : {false, true})
  {
    SCOPED_TRACE(reverse ? "reversed" : "ascending");
    std::vector<std::vector<std::string>> expected(cells);
    std::stable_sort(expected.begin(), expected.end(), [reverse](const auto& a, const auto& b) {
      const int c = a[0] != b[0] ? (a[0] < b[0] ? -1 : 1) : (a[1] != b[1] ? (a[1] < b[1] ? -1 : 1) : 0);
      // Reversing changes the sign of the comparison and not the finished list, so equal rows keep
      // their order in both directions.
      return (reverse ? -c : c) < 0;
    });
    TableSort sort(t, 0, 1, reverse);
    int steps = 1;
    // The deadline has already passed when a step starts. Every step must still do some work, or
    // this loop would not end; more than ten steps show that the sort was really interrupted and
    // resumed.
    while (!sort.step(std::chrono::steady_clock::now()))
      ++steps;
    EXPECT_GT(steps, 10) << "in pieces";
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(text(t->getItemText(r, c)), expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
            << "row " << r << " column " << c;
    // The second round starts from the table as the first one left it, so the expected order of
    // equal rows has to be worked out from there.
    cells = expected;
  }
}

TEST_F(MainWindowTest, Bookmarks)
{
  make();
  loadRun();
  window->UpdateBookmarkDialog();
  BookmarkDialog& bookmarks = *window->bookmarkDialog;
  FXTable* t = bookmarks.getTable();
  ASSERT_EQ(t->getNumRows(), 5);
  // Prints a time the way the dialog does, with the year of the data: 3900 seconds becomes "001
  // 2020 01:05:00".
  auto ordinal = [](double time) {
    return UTILS::printTimeString(time, 2020, korvCore::FMT_ORDINAL, 5, true, false, UTILS::NUMERIC_DECIMAL);
  };
  auto row = [t](int r) {
    std::vector<std::string> out;
    for (int c = 0; c < 4; ++c)
      out.push_back(text(t->getItemText(r, c)));
    return out;
  };
  // By call sign, equal call signs by time.
  EXPECT_EQ(row(0), (std::vector<std::string>{"Emitter", "BANDIT1", "RDR-A", ordinal(3000)}));
  EXPECT_EQ(row(1), (std::vector<std::string>{"Emitter", "BANDIT2", "RDR-B", ordinal(0)}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"Racket", "SHIP1", "RDR-A", ordinal(3600)}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"Racket", "SHIP1", "RDR-B", ordinal(3600)}));
  EXPECT_EQ(row(4), (std::vector<std::string>{"Racket", "SHIP1", "RDR-A", ordinal(3900)}));
  EXPECT_EQ(ordinal(3900), "001 2020 01:05:00");
  EXPECT_FALSE(t->isItemEnabled(0, 0));

  // A header click sorts by that column; a second click reverses, ties by time.
  bookmarks.handle(t->getColumnHeader(), FXSEL(SEL_COMMAND, BookmarkDialog::ID_HEADER),
                   reinterpret_cast<void*>(static_cast<FXival>(0)));
  EXPECT_EQ(row(0)[0], "Emitter");
  bookmarks.handle(t->getColumnHeader(), FXSEL(SEL_COMMAND, BookmarkDialog::ID_HEADER),
                   reinterpret_cast<void*>(static_cast<FXival>(0)));
  // In reverse the rackets come first and, among them, the latest at 3900; the last row is the
  // earliest emitter, at time 0.
  EXPECT_EQ(row(0), (std::vector<std::string>{"Racket", "SHIP1", "RDR-A", ordinal(3900)}));
  EXPECT_EQ(row(4), (std::vector<std::string>{"Emitter", "BANDIT2", "RDR-B", ordinal(0)}));

  // A click on any cell of a row moves the clock to its time.
  FXTablePos position;
  position.row = 0;
  position.col = 1;
  bookmarks.handle(t, FXSEL(SEL_CLICKED, BookmarkDialog::ID_TABLE), &position);
  EXPECT_EQ(PIData::clockGetTime(), 3900.0);
  position.row = 4;
  position.col = 2;
  // The double click is sent to row 4, whose time is 0, yet the clock stays at 3900; the single
  // click that follows is what moves it.
  bookmarks.handle(t, FXSEL(SEL_DOUBLECLICKED, BookmarkDialog::ID_TABLE), &position);
  EXPECT_EQ(PIData::clockGetTime(), 3900.0);
  bookmarks.handle(t, FXSEL(SEL_CLICKED, BookmarkDialog::ID_TABLE), &position);
  EXPECT_EQ(PIData::clockGetTime(), 0.0);

  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_BOOKMARKS), nullptr);
  foxtest::pump();
  EXPECT_TRUE(bookmarks.shown());
}

TEST_F(MainWindowTest, PreferenceDialog)
{
  make();
  // Answers modal dialogs. The command that opens one returns only after the dialog is closed, so
  // the answer has to be registered beforehand.
  foxtest::Responder responder;
  // Accepted without changes: green with alpha 128 comes back unchanged.
  window->beamLength = 75.9;
  FXColor shown = 0;
  int spinner = 0;
  responder.then([&](FXWindow* modal) {
    auto* dialog = dynamic_cast<PreferenceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The values are copied out while the dialog is open; it is gone once the command returns, and
    // the window's pointer to it is null again.
    shown = dialog->colorWell->getRGBA();
    spinner = dialog->beamLengthSpinner->getValue();
    dialog->handle(dialog, FXSEL(SEL_COMMAND, PreferenceDialog::ID_ACCEPT), nullptr);
  });
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_PREFERENCE), nullptr);
  // FOX keeps red in the lowest byte, the host in the highest. The same green therefore has two
  // different numbers, and the dialog has to convert it both ways without loss.
  EXPECT_EQ(shown, FXRGBA(0, 255, 0, 128));
  EXPECT_EQ(spinner, 75);
  EXPECT_EQ(window->classificationColor, 0x00FF0080u);
  EXPECT_EQ(window->classification, "UNCLASSIFIED");
  // The spinner takes whole numbers, so accepting without a change still turns 75.9 into 75.
  EXPECT_EQ(window->beamLength, 75.0);
  EXPECT_EQ(window->preferenceDialog, nullptr);

  // Changes, then Cancel: none of the three values changes.
  responder.then([&](FXWindow* modal) {
    auto* dialog = dynamic_cast<PreferenceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // TRUE makes the spinner notify its target just as a user's change does. Cancel must then
    // leave the window's values alone although all three widgets hold new ones.
    dialog->beamLengthSpinner->setValue(300, TRUE);
    dialog->classificationField->setText("SECRET");
    dialog->colorWell->setRGBA(FXRGBA(255, 0, 0, 255));
    dialog->handle(dialog, FXSEL(SEL_COMMAND, PreferenceDialog::ID_CANCEL_PREFERENCES), nullptr);
  });
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_PREFERENCE), nullptr);
  EXPECT_EQ(window->beamLength, 75.0);
  EXPECT_EQ(window->classification, "UNCLASSIFIED");
  EXPECT_EQ(window->classificationColor, 0x00FF0080u);

  // Changes, then OK: the host shows the new classification.
  responder.then([&](FXWindow* modal) {
    auto* dialog = dynamic_cast<PreferenceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->beamLengthSpinner->setValue(3000, TRUE);  // kept within 1 .. 2000
    dialog->classificationField->setText("SECRET");
    dialog->colorWell->setRGBA(FXRGBA(255, 0, 0, 255));
    dialog->handle(dialog, FXSEL(SEL_COMMAND, PreferenceDialog::ID_ACCEPT), nullptr);
  });
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_PREFERENCE), nullptr);
  EXPECT_EQ(window->beamLength, 2000.0);
  EXPECT_EQ(window->classification, "SECRET");
  EXPECT_EQ(window->classificationColor, 0xFF0000FFu);
  EXPECT_EQ(scenarioOf(host()).classification(), "SECRET");
  EXPECT_EQ(scenarioOf(host()).classificationColor(), 0xFF0000FFu);
  // No dialog opened beyond the three that were answered.
  EXPECT_EQ(responder.unexpected(), 0);
}

TEST_F(MainWindowTest, AboutAndDetails)
{
  make();
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_ABOUT), nullptr);
  foxtest::pump();
  ASSERT_NE(window->aboutDialog, nullptr);
  EXPECT_TRUE(window->aboutDialog->shown());
  EXPECT_EQ(foxtest::labelText(window->aboutDialog),
            std::string("Korvid Plugin for Racket Report Validation.\n") + Kelbrin::compileSWVersionDateTime());
  AboutDialog* first = window->aboutDialog;
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_ABOUT), nullptr);
  // The About dialog is kept and shown again, so a second command must not create another.
  EXPECT_EQ(window->aboutDialog, first);

  loadRun();
  foxtest::Responder responder;
  std::vector<std::string> lines;
  // Collects the list's lines and then closes the dialog; without the cancel message execute()
  // below would not return.
  auto readList = [&](FXWindow* modal) {
    auto* list = dynamic_cast<FXList*>(foxtest::findChild(modal, FXMETACLASS(FXList)));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->getNumItems(); ++i)
      lines.push_back(text(list->getItemText(i)));
    modal->handle(modal, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
  };
  responder.then(readList);
  DetailsDialog details(window, window->engine->validation.entries[0].get());
  details.execute();
  EXPECT_EQ(lines, (std::vector<std::string>{run.racket + " Line: 6", run.debrief1 + " Line: 4",
                                             run.band + " Line: 3"}));
  lines.clear();
  // An entry that points to no source line in any file: each of the three lines is replaced by its
  // own text.
  ValidationEntry bare;
  responder.then(readList);
  DetailsDialog none(window, &bare);
  none.execute();
  EXPECT_EQ(lines, (std::vector<std::string>{"Racket Entry not specified.", "Debrief entry not specified.",
                                             "Band entry not specified."}));
}

TEST_F(MainWindowTest, NewSessionAnsweredYesDiscardsEverything)
{
  make();
  loadRun();
  window->UpdateBookmarkDialog();
  window->messageList->appendItem("a message");
  ASSERT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 2u);
  foxtest::Responder responder;
  // Answering No here keeps the run, which the three remaining rows show before the question is
  // asked again.
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_NEW_SESSION), nullptr);
  EXPECT_EQ(window->table->getNumRows(), 3);
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_YES));
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_NEW_SESSION), nullptr);
  ASSERT_EQ(responder.seen().size(), 2u);
  EXPECT_EQ(responder.seen()[1].title, "Confirmation");
  EXPECT_EQ(responder.seen()[1].text, "Discard all data?");
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 0u);
  EXPECT_EQ(window->table->getNumRows(), 0);
  EXPECT_EQ(window->messageList->getNumItems(), 0);
  EXPECT_EQ(window->bookmarkDialog->getTable()->getNumRows(), 0);
  EXPECT_TRUE(window->engine->rackets.empty());
  EXPECT_EQ(window->classification, "UNCLASSIFIED");
}

TEST_F(MainWindowTest, TheHostDeletesItsScenario)
{
  make();
  // Without rows nothing is asked.
  window->messageList->appendItem("a message");
  window->clearEverything();
  EXPECT_EQ(window->messageList->getNumItems(), 0);

  loadRun();
  foxtest::Responder responder;
  // No has another meaning here than for a new session: it declines the saving, but the data are
  // discarded all the same, as the host's scenario is already going.
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  window->clearEverything();
  ASSERT_EQ(responder.seen().size(), 1u);
  EXPECT_EQ(responder.seen()[0].title, "Save Data");
  EXPECT_EQ(responder.seen()[0].text, "Save Racket Report before discarding?");
  EXPECT_EQ(window->table->getNumRows(), 0);
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 0u);

  // Rows a session held for a report that was not read are asked about too.
  ASSERT_TRUE(window->engine->validation.entries.empty());
  // The table is empty at this point, so the question can come only from the held row. Such rows
  // are still the user's data and are cleared with the rest.
  window->engine->validation.heldRows = {HeldRow{"\"Unit 1\",\"10:00:00\",...", "", 0}};
  responder.then(foxtest::click(FXMessageBox::ID_CLICKED_NO));
  window->clearEverything();
  ASSERT_EQ(responder.seen().size(), 2u);
  EXPECT_EQ(responder.seen()[1].text, "Save Racket Report before discarding?");
  EXPECT_TRUE(window->engine->validation.heldRows.empty());

  // While a session is read, the host's events change nothing.
  loadRun();
  // Reading a session can make the host send these events itself. While the flag is set both calls
  // leave rows and year alone; 1999 differs from the scenario's 2020, so a year taken over too
  // early would show.
  window->loadingSession = true;
  window->clearEverything();
  window->yearOfData = "1999";
  window->newScenario();
  EXPECT_EQ(window->table->getNumRows(), 3);
  EXPECT_EQ(window->yearOfData, "1999");
  window->loadingSession = false;
  window->newScenario();
  EXPECT_EQ(window->yearOfData, "2020");
}

TEST_F(MainWindowTest, TheIconsAreGifImages)
{
  FXGIFIcon big(app(), GUIICONS::g_Racket3232);
  FXGIFIcon small(app(), GUIICONS::g_Racket1616);
  EXPECT_EQ(big.getWidth(), 32);
  EXPECT_EQ(big.getHeight(), 32);
  EXPECT_EQ(small.getWidth(), 16);
  EXPECT_EQ(small.getHeight(), 16);
  // The pixel is read from an icon on which create() was not called, since FOX normally drops the
  // pixel data once the image is on the display.
  const FXColor centre = big.getPixel(16, 16);
  EXPECT_EQ(FXREDVAL(centre), 16);
  EXPECT_EQ(FXGREENVAL(centre), 32);
  EXPECT_EQ(FXBLUEVAL(centre), 80);
  make();
  EXPECT_EQ(window->getIcon()->getWidth(), 32);
  EXPECT_EQ(window->getMiniIcon()->getWidth(), 16);
}

TEST_F(MainWindowTest, HelpOpensTheManualAsOneArgument)
{
  make();
  // Copied into strings, because the text getenv() points to may change with the setenv() calls
  // below.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* oldDir = std::getenv("KORVID_DIR");
  const std::string savedDir = oldDir ? oldDir : "";
  ::unsetenv("KORVID_DIR");
  // Without the directory there is no manual to name, and the command ends without a message.
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_HELP), nullptr);
  EXPECT_EQ(window->messageList->getNumItems(), 0);

  // A viewer that writes down its arguments.
  const std::string bin = dir.file("bin");
  std::filesystem::create_directory(bin);
  const std::string seen = dir.file("seen.txt");
  {
    // The inner block closes the script before it is run, so its text is complete on disk and the
    // file is no longer open for writing.
    std::ofstream viewer(bin + "/xdg-open");
    // Writes the number of arguments and the first one to a temporary file and then renames it.
    // The test waits for the final name, so it cannot read a half-written file.
    viewer << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << seen << ".tmp' && mv '" << seen << ".tmp' '" << seen
           << "'\n";
  }
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  ::setenv("KORVID_DIR", "/opt/korvid dir;$(x) & y", 1);
  // The directory holds a blank, a semicolon, a command substitution and an ampersand. A shell
  // would split or expand them; the script must receive one argument with these characters
  // unchanged. Its folder comes first in PATH, and the old path stays behind it so that the script
  // finds mv.
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_HELP), nullptr);
  // The viewer is a process of its own and may finish after the command returns, hence the wait of
  // up to five seconds.
  const bool written = foxtest::pumpUntil([&] { return std::filesystem::exists(seen); }, 5000);
  EXPECT_TRUE(written);
  std::ifstream in(seen);
  std::string count, url;
  std::getline(in, count);
  std::getline(in, url);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(url, "file:///opt/korvid dir;$(x) & y/doc/KORVID/Racket_Validation_Plugin_User_Manual.pdf");
  EXPECT_EQ(window->messageList->getNumItems(), 0);

  // No viewer at all: the message.
  ::setenv("PATH", dir.file("nothing").c_str(), 1);
  ::setenv("KORVID_DIR", "/k", 1);
  window->handle(window, FXSEL(SEL_COMMAND, MainWindow::ID_HELP), nullptr);
  ASSERT_EQ(window->messageList->getNumItems(), 1);
  // Searching backwards from position 0 finds the text only at the very start, so this compares
  // the beginning of the message and leaves open the reason that follows the colon.
  EXPECT_EQ(text(window->messageList->getItemText(0))
                .rfind("Error Loading Help Documentation file:///k/doc/KORVID/Racket_Validation_Plugin_User_Manual.pdf: ",
                       0),
            0u);

  ::setenv("PATH", oldPath.c_str(), 1);
  // The environment belongs to the whole process and later tests share it. A variable that was not
  // set before is removed again, since an empty value would not be the same.
  if (oldDir)
    ::setenv("KORVID_DIR", savedDir.c_str(), 1);
  else
    ::unsetenv("KORVID_DIR");
}
