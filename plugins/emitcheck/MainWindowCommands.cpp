// The validation window's commands on reports: opening files, validating, the
// popups of the table and the row updates, sessions and the debrief-to-band mapping.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include <fox-1.6/fx.h>

#include "core/String.h"
#include "foxwidgets/FUFileSelect.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/MainWindow.h"
#include "plugins/emitcheck/MainWindowDialogs.h"
#include "plugins/emitcheck/MappingDialog.h"
#include "plugins/emitcheck/TableItems.h"

using namespace FX;
using namespace PLUGIN_UTILS;

namespace
{

// Only a "not found" code is looked into further: NotAReadableFile gives a reason, and when that
// reason is empty the text belonging to the code is used, as it is for other codes.
std::string fileError(const std::string& name, FileIOCodes code)
{
  // A folder, a named pipe or a file that may not be read is named with what it is.
  const std::string why = code == FIO_FILE_NOT_FOUND ? NotAReadableFile(name) : std::string();
  return "Error with file " + name + ": " + (why.empty() ? FileIOErrorMessages().strerror(code) : why);
}

const std::string kNotRecognized = ": File format not recognized; verify first line of the file.";
const std::string kEmitterReport =
    ": an emitter report. This window reads racket, debrief and band reports; its emitters come from the debrief "
    "reports and their band reports.";

// Whether the file reads as an emitter report (nothing of it is kept).
bool isEmitterReport(const std::string& name)
{
  // The file is parsed in full into a local Emitter, so the answer costs a whole read. onCmdOpen
  // asks for it only after the three readers it supports have refused the file. The messages of
  // this trial go to `ignored` and never reach the window.
  Emitter emitter;
  std::vector<std::string> ignored;
  return emitter.Open(name, PIData::clockGetBegin(), PIData::clockGetEnd(), &ignored) == FIO_NO_ERROR;
}
}

// ---- opening report files -------------------------------------------------------------

bool MainWindow::RepeatFile(const std::string& fileName)
{
  // The paths are compared as text, so the same file reached by another spelling ("a/x.csv" and
  // "a/./x.csv") counts as a different one.
  if (!engine)
    return false;
  for (const auto& d : engine->debriefs)
    if (d->fileName == fileName)
      return true;
  for (const auto& b : engine->bands)
    if (b->fileName == fileName)
      return true;
  for (const auto& r : engine->rackets)
    if (r->fileName == fileName)
      return true;
  return false;
}

long MainWindow::onCmdOpen(FXObject*, FXSelector, void*)
{
  if (validating())
    return 1;
  if (!PIData::isScenarioInitialized())
  {
    FXApp* app = PICommon::getApplication();
    FXMessageBox::question(app != nullptr ? app : getApp(), MBOX_OK, "Setup Error",
                           "Must load scenario before loading files.");
    return 1;
  }
  // Taken before the dialog because each Debrief::Open below is given the year.
  yearOfData = engine->getYearOfData();
  std::vector<std::string> names;
  if (!UTILS::FURegFileOpenMult(&names, this, "FileOpen", "CSV (*.csv)", "Select Racket, Debrief and Band Files",
                                nullptr, "SETTINGS", nullptr))
    return 1;
  // The view is reset only once files were chosen, so cancelling the dialog leaves it as it was.
  // -1.0 is the value lastBearingTime starts with in a new window.
  viewUnit.clear();
  lastBearingTime = -1.0;
  bool loaded = false;
  std::vector<std::string> warnings;
  // Each file is tried as a debrief, then as a band, then as a racket report. A reader hands over
  // to the next one only with its own "not mine" code; another error ends the attempts and is
  // reported at the bottom of the loop. One bad file does not stop the others.
  for (const std::string& name : names)
  {
    // Accepted reports join the engine inside this loop, so a path that occurs twice in one
    // selection is caught here the second time. A file that failed to load is not held and may be
    // tried again.
    if (RepeatFile(name))
    {
      messageList->appendItem(("File " + name + " already loaded. Skipping.").c_str());
      continue;
    }
    auto debrief = std::make_unique<Debrief>();
    // The limits are fetched anew before each reader, so every attempt starts from the scenario's
    // own times whatever an earlier Open did with these variables.
    double end = PIData::clockGetEnd();
    double begin = PIData::clockGetBegin();
    FileIOCodes code = debrief->Open(name, begin, end, yearOfData, &warnings);
    if (code == FIO_NO_ERROR)
    {
      engine->debriefs.push_back(std::move(debrief));
      loaded = true;
      continue;
    }
    if (code == FIO_NOT_DEBRIEF)
    {
      auto band = std::make_unique<Band>();
      end = PIData::clockGetEnd();
      begin = PIData::clockGetBegin();
      code = band->Open(name, begin, end, &warnings);
      if (code == FIO_NO_ERROR)
      {
        engine->bands.push_back(std::move(band));
        loaded = true;
        continue;
      }
      if (code == FIO_NOT_BAND)
      {
        auto racket = std::make_unique<Racket>();
        end = PIData::clockGetEnd();
        begin = PIData::clockGetBegin();
        code = racket->Open(name, begin, end, &warnings);
        if (code == FIO_NO_ERROR)
        {
          engine->rackets.push_back(std::move(racket));
          loaded = true;
          continue;
        }
        if (code == FIO_NOT_RACKET)
        {
          const std::string& what = isEmitterReport(name) ? kEmitterReport : kNotRecognized;
          messageList->appendItem(("Error with file " + name + what).c_str());
          continue;
        }
      }
    }
    messageList->appendItem(fileError(name, code).c_str());
  }
  // The readers share one list of warnings, shown after the errors of the single files. It may
  // include lines from a reader that then refused the file.
  appendMessages_(warnings);
  warnings.clear();
  if (loaded)
  {
    // The order matters: the debriefs get their bands first, the emitters are then taken from
    // those pairs, and the rows are matched last against these emitters. Without a debrief the
    // first call returns false without a dialog and the other two still run.
    CrossReferenceDebriefAndBand();
    engine->GetEmittersFromDebriefAndBand();
    validateAgain_(true, nullptr, true);
  }
  return 1;
}

// ---- a validation in slices ---------------------------------------------------------------

void MainWindow::validateAgain_(bool keep, std::function<void()> afterwards, bool bookmarks)
{
  // Every row made again: each keeps what the person gave it (`keep`), and a report
  // brought back takes the values its rows had (held since the session was opened).
  getApp()->beginWaitCursor();
  std::vector<std::string> messages;
  // The limit in minutes becomes seconds here: 5 minutes are passed as 300.0. False means that
  // there is nothing to match in slices, and the table is then filled directly below.
  const bool started =
      engine->StartReport(60.0 * maxTimeDifference, maxBearingDifference, beamLength,
                          keep ? Engine::Values::Kept : Engine::Values::Made, &messages);
  appendMessages_(messages);
  getApp()->endWaitCursor();
  if (started)
  {
    // `afterwards` is moved only on this path, so the direct path below can still call it. A
    // caller must expect it either before this method returns or many slices later.
    runValidation(std::move(afterwards), bookmarks);
    return;
  }
  sortTableByColumn();  // sorted, then the table filled
  if (bookmarks)
    UpdateBookmarkDialog();
  if (afterwards)
    afterwards();
}

// runStep_ is the only record of a run in progress. The commands that touch rows test it first,
// because between two slices the main loop delivers events while the engine's rows are half made.
bool MainWindow::validating() const { return runStep_ != RunStep::None; }

void MainWindow::runValidation(std::function<void()> afterwards, bool bookmarks)
{
  // Must not be called during another run: it would replace the waiting `afterwards`, and
  // holdRowChanges_ would record the Validate button as disabled.
  afterValidation_ = std::move(afterwards);
  withBookmarks_ = bookmarks;
  validationCut = false;
  // Without a report under way the matching and finishing steps are skipped, and the run only
  // sorts and shows the rows the engine has.
  runStep_ = engine && engine->ReportRunning() ? RunStep::Matching : RunStep::Sorting;
  // The table's rows are made again: the old ones go at once.
  if (table->getNumRows() > 0)
    table->removeRows(0, table->getNumRows(), FALSE);
  // The controls are held before the first slice, which runs right here rather than from the main
  // loop. That slice cannot end the run, since even a run starting at Sorting has the rows still
  // to show.
  holdRowChanges_(true);
  cancelButton->enable();
  progressFrame->show();
  progressFrame->getParent()->recalc();
  validationSlice_();
}

void MainWindow::validationSlice_()
{
  // One call does one step, or a part of one, and moves runStep_ on when that step is complete.
  // The loops do an item first and look at the clock afterwards, so each slice makes progress even
  // when sliceSeconds is 0 and the deadline has already passed.
  const auto start = std::chrono::steady_clock::now();
  const auto deadline =
      start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(sliceSeconds));
  const auto due = [&deadline] { return std::chrono::steady_clock::now() >= deadline; };
  if (!engine)
    return;
  const ValidationEntryList& rows = engine->validation.entries;
  switch (runStep_)
  {
  case RunStep::None:
    return;
  case RunStep::Matching:
    if (engine->ContinueReport(deadline))
    {
      runStep_ = RunStep::Finishing;
      // From here on Cancel has no effect, as onCmdCancelValidation accepts only the Matching
      // step.
      cancelButton->disable();
    }
    break;
  case RunStep::Finishing:
    if (engine->FinishReport(deadline))
      runStep_ = RunStep::Sorting;
    cancelButton->disable();
    break;
  case RunStep::Sorting:
    // The engine's own entries are sorted, and the table is then filled in that order. Table row i
    // therefore shows entries[i], which onCmdValidate and SelectedEmitter rely on when they use a
    // row number as an index.
    sortRows_();
    beginTable_();
    shown_ = 0;
    runStep_ = RunStep::ShowingRows;
    break;
  case RunStep::ShowingRows:
    while (shown_ < rows.size())
    {
      fillRow_(table, static_cast<int>(shown_), rows[shown_].get());
      ++shown_;
      if (due())
        break;
    }
    // Tested outside the loop so that a run without rows also moves on, its loop never having been
    // entered.
    if (shown_ == rows.size())
      runStep_ = RunStep::Counting;
    break;
  case RunStep::Counting:
    fillHeader();
    // The same counter is used for the bookmarks, so it has to go back to 0 after the rows.
    shown_ = 0;
    runStep_ = withBookmarks_ && bookmarkDialog != nullptr ? RunStep::ClearingBookmarks : RunStep::None;
    break;
  case RunStep::ClearingBookmarks:
    clearBookmarks_();
    runStep_ = RunStep::MakingBookmarks;
    break;
  case RunStep::MakingBookmarks:
    makeBookmarkRows_();
    runStep_ = RunStep::ShowingBookmarks;
    break;
  case RunStep::ShowingBookmarks:
    while (shown_ < bookmarkItems_.size())
    {
      addBookmark_(shown_++);
      if (due())
        break;
    }
    if (shown_ == bookmarkItems_.size())
    {
      bookmarkDialog->startSetting();
      runStep_ = RunStep::SortingBookmarks;
    }
    break;
  case RunStep::SortingBookmarks:
    if (bookmarkDialog->setSlice(deadline))
    {
      // The items hold pointers to strings kept elsewhere, so they are dropped as soon as the list
      // is done.
      bookmarkItems_.clear();
      runStep_ = RunStep::None;
    }
    break;
  }
  // Measured before the progress is drawn or the run is ended, so the time of showProgress_ and of
  // `afterwards` is not included.
  longestSlice =
      std::max(longestSlice, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  if (runStep_ == RunStep::None)
  {
    endValidation_();
    return;
  }
  showProgress_();
  // A FOX chore fires once, so each slice has to ask for the next one. Not asking again is what
  // ends the chain.
  getApp()->addChore(this, ID_VALIDATION_SLICE);
}

void MainWindow::showProgress_()
{
  // shown_ counts rows while the table is filled and bookmarks later on; only while matching do
  // both numbers come from the engine.
  std::size_t done = shown_;
  std::size_t all = 0;
  std::string what;
  std::string rows = " rows";
  switch (runStep_)
  {
  case RunStep::Matching:
    done = engine->RowsMatched();
    all = engine->RowsToMatch();
    what = "Validating: ";
    break;
  case RunStep::Finishing:
  case RunStep::Sorting:
  case RunStep::ShowingRows:
  case RunStep::Counting:
    all = engine->validation.entries.size();
    what = "Filling the table: ";
    break;
  default:
    all = bookmarkItems_.size();
    what = "Listing the bookmarks: ";
    rows.clear();
    break;
  }
  progressLabel->setText((what + std::to_string(done) + " of " + std::to_string(all) + rows).c_str());
  // The counts are capped before the cast because FXuint is narrower than a 64-bit size_t:
  // 4294967297 would otherwise become 1.
  progressBar->setTotal(static_cast<FXuint>(std::min<std::size_t>(all, 0x7FFFFFFF)));
  progressBar->setProgress(static_cast<FXuint>(std::min<std::size_t>(done, 0x7FFFFFFF)));
}

long MainWindow::onValidationSlice(FXObject*, FXSelector, void*)
{
  validationSlice_();
  return 1;
}

long MainWindow::onCmdCancelValidation(FXObject*, FXSelector, void*)
{
  // A Cancel that was already on its way when matching ended arrives in a later step and is
  // ignored.
  if (runStep_ != RunStep::Matching)
    return 1;
  // The rows matched so far are shown; the others wait for Validate.
  const std::size_t done = engine->RowsMatched();
  // Both counts are read while the report is still running, before StopReport ends it.
  const std::size_t all = engine->RowsToMatch();
  engine->StopReport();
  messageList->appendItem(("Validation cancelled after " + std::to_string(done) + " of " + std::to_string(all) +
                           " rows: the table holds those; Validate validates every row.")
                              .c_str());
  // Has two effects: endValidation_ enables Validate, and the next Validate matches every row even
  // if no limit was changed.
  validationCut = true;
  runStep_ = RunStep::Finishing;
  cancelButton->disable();
  showProgress_();
  // The run goes on from Finishing, so the rows matched so far still get their metrics, sorting
  // and table. A chore is normally waiting already; FOX reschedules one with the same target and
  // message instead of adding a second.
  getApp()->addChore(this, ID_VALIDATION_SLICE);
  return 1;
}

void MainWindow::endValidation_()
{
  // When stopRun_ calls this, a slice may still be waiting; it is removed so that it does not
  // arrive after the run.
  getApp()->removeChore(this, ID_VALIDATION_SLICE);
  runStep_ = RunStep::None;
  progressFrame->hide();
  progressFrame->getParent()->recalc();
  // Gives the Validate button back as it was before the run. Since onCmdValidate disables the
  // button before it starts, it stays disabled after a complete run, and only a cancelled run
  // enables it below.
  holdRowChanges_(false);
  if (validationCut)
    validateButton->enable();
  // Taken out of the member before it is called, so that `afterwards` may itself start a new run,
  // which stores its own function there, without losing it. By now validating() is false and the
  // controls are enabled.
  const std::function<void()> afterwards = std::move(afterValidation_);
  afterValidation_ = nullptr;
  if (afterwards)
    afterwards();
}

void MainWindow::stopRun_()
{
  if (!validating())
    return;
  // The engine's report is cancelled here, not stopped with its rows kept as the Cancel button
  // does through StopReport.
  if (engine && engine->ReportRunning())
    engine->CancelReport();
  bookmarkItems_.clear();
  // Emptied before endValidation_, which would otherwise call it.
  afterValidation_ = nullptr;
  endValidation_();
}

void MainWindow::holdRowChanges_(bool hold)
{
  // Calls must come in pairs, true and then false. A second true in a row would record the button
  // that the first one had disabled, and Validate would not be enabled again at the end.
  if (hold)
    validateWasEnabled_ = validateButton->isEnabled();
  for (FXWindow* w : rowChangers_)
    hold ? w->disable() : w->enable();
  // The list's type is spelled out because the three pointers have different types and no common
  // one would be deduced.
  for (FXWindow* w : std::initializer_list<FXWindow*>{timeDifferenceSpinner, bearingDifferenceSpinner, table})
    hold ? w->disable() : w->enable();
  if (hold)
    validateButton->disable();
  else if (validateWasEnabled_)
    validateButton->enable();
}

// ---- validation run and row updates ---------------------------------------------------

long MainWindow::onCmdTimeDifference(FXObject*, FXSelector, void* data)
{
  if (validating())
    return 1;
  // Without rows the new limit is only stored and the next report uses it; there is nothing to
  // validate again and so no flag is set.
  if (engine && !engine->validation.entries.empty())
  {
    validateButton->enable();
    timeDifferenceChanged = true;
  }
  // FOX hands over the spinner's value in the data pointer itself, so it is converted and not
  // dereferenced.
  maxTimeDifference = static_cast<int>(reinterpret_cast<FXival>(data));
  return 1;
}

long MainWindow::onCmdBearingDifference(FXObject*, FXSelector, void* data)
{
  if (validating())
    return 1;
  if (engine && table != nullptr)
  {
    validateButton->enable();
    bearingDifferenceChanged = true;
  }
  maxBearingDifference = static_cast<int>(reinterpret_cast<FXival>(data));
  return 1;
}

long MainWindow::onCmdValidate(FXObject*, FXSelector, void*)
{
  if (validating() || !engine)
    return 1;
  // A new limit makes the rows again as the engine makes them, over what the person
  // gave them (rows not validated after a Cancel included); without one (after a
  // Cancel) every row is validated again, keeping what was given.
  const bool limitChanged = timeDifferenceChanged || bearingDifferenceChanged;
  if (limitChanged && (entriesEdited || engine->HoldsRowsOfReportsRead()) &&
      FXMessageBox::question(this, MBOX_YES_NO, "Confirmation", "Over-write user input?") != MBOX_CLICKED_YES)
  {
    bearingDifferenceSpinner->setValue(maxBearingDifference);
    return 1;
  }
  validateButton->disable();
  // A new time limit or a cancelled run needs every row matched again. This also covers a bearing
  // limit changed at the same time, since StartReport is given both limits.
  if (timeDifferenceChanged || validationCut)
  {
    // After a Cancel alone, `kept` is true and the edits survive, so entriesEdited keeps its
    // value. With a changed limit the rows are made without the edits and entriesEdited becomes
    // false.
    const bool kept = !limitChanged;
    entriesEdited = entriesEdited && kept;
    // The flags are cleared before the call because validateAgain_ may return while the rows are
    // still being matched.
    timeDifferenceChanged = bearingDifferenceChanged = false;
    validationCut = false;
    validateAgain_(kept, nullptr, false);
    return 1;
  }
  if (bearingDifferenceChanged)
  {
    // The bearings in the table alone, with the engine's test: a difference smaller
    // than the limit.
    for (int row = 0; row < table->getNumRows(); ++row)
    {
      auto* validEmitter = dynamic_cast<FXCheckTableItem*>(table->getItem(row, COL_VALID_EMITTER));
      auto* validBearing = dynamic_cast<FXCheckTableItem*>(table->getItem(row, COL_VALID_BEARING));
      auto* valid = dynamic_cast<FXCheckTableItem*>(table->getItem(row, COL_VALID));
      if (validEmitter == nullptr || validBearing == nullptr || valid == nullptr)
        continue;
      const double calculated = FXDoubleVal(table->getItemText(row, COL_CALCULATED_BEARING));
      const double assessed = FXDoubleVal(table->getItemText(row, COL_ASSESSED_BEARING));
      // The sign of the difference does not matter and the limit itself fails: with a limit of 10,
      // a difference of -9.5 is valid and one of 10.0 is not.
      const bool good = std::fabs(BearingDelta(calculated, assessed)) < maxBearingDifference;
      validBearing->setValue(good);
      // A row is valid overall only if its emitter is valid as well; that check box is read as it
      // stands and not worked out again.
      valid->setValue(good && validEmitter->getValue());
      // The engine's test, over what the person gave.
      if (engine && static_cast<std::size_t>(row) < engine->validation.entries.size())
      {
        ValidationEntry::Given& given = engine->validation.entries[static_cast<std::size_t>(row)]->given;
        // With these cleared, the two verdicts no longer count as given by the person. The other
        // values in `given` stay.
        given.validBearing = given.validOverall = false;
      }
    }
    table->recalc();
    table->update();
    // The metrics depend on the check boxes changed above, so they are counted after the loop.
    fillHeader();
  }
  entriesEdited = timeDifferenceChanged = bearingDifferenceChanged = false;
  validateButton->disable();
  return 1;
}

long MainWindow::onTableRightMouseClick(FXObject*, FXSelector, void* data)
{
  if (validating())
    return 1;
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr)
    return 1;
  // The popup's commands carry only their identifier, so the row and column are remembered here
  // for SelectedEmitter. The window coordinates find the cell; the screen coordinates place the
  // popup.
  editRow = table->rowAtY(event->win_y);
  editColumn = table->colAtX(event->win_x);
  if (editRow < 0 || editRow >= table->getNumRows() || !engine ||
      (editColumn != COL_UNIT && editColumn != COL_EMITTER && editColumn != COL_CALL_SIGN))
    return 1;
  // A popup lives until the next right click on one of the three columns. Clearing the pointer
  // matters because the branch below may create none, and the test further down would otherwise
  // use the deleted one.
  delete tablePopup;
  tablePopup = nullptr;
  if (editColumn == COL_UNIT)
  {
    tablePopup = new FXMenuPane(this);
    new FXMenuCommand(tablePopup, "Reset to Original Entry", nullptr, this, ID_SELECTED_AUTO);
    new FXMenuSeparator(tablePopup);
    new FXMenuCommand(tablePopup, "Start of Assessed Time", nullptr, this, ID_SELECTED_EMITTER1);
    // The offset from ID_SELECTED_EMITTER1 plus one is the choice SelectedEmitter receives: this
    // entry is choice 2, and "Details", at offset 4, is choice 5.
    new FXMenuCommand(tablePopup, "At Assessed Time", nullptr, this, ID_SELECTED_EMITTER1 + 1);
    new FXMenuCommand(tablePopup, "At Calculated Bearing Time", nullptr, this, ID_SELECTED_EMITTER1 + 2);
    new FXMenuCommand(tablePopup, "End of Assessed Time", nullptr, this, ID_SELECTED_EMITTER1 + 3);
    new FXMenuSeparator(tablePopup);
    new FXMenuCommand(tablePopup, "Details", nullptr, this, ID_SELECTED_EMITTER1 + 4);
  }
  else
  {
    // The list must stay unchanged until the choice is made, since SelectedEmitter looks the
    // chosen text up in it by number. The menu stops at ten entries, as many as there are
    // identifiers.
    engine->GetCrossReference(&crossReference, true);
    if (!crossReference.empty())
    {
      tablePopup = new FXMenuPane(this);
      new FXMenuCommand(tablePopup, "[Auto]", nullptr, this, ID_SELECTED_AUTO);
      for (std::size_t i = 0; i < crossReference.size() && i < 10; ++i)
        new FXMenuCommand(tablePopup, crossReference[i].c_str(), nullptr, this,
                          ID_SELECTED_EMITTER1 + static_cast<FXSelector>(i));
    }
  }
  if (tablePopup != nullptr)
  {
    // The window is already on the display, so a popup built now has to be created explicitly
    // before it can be shown. runPopup then returns once the popup is closed.
    tablePopup->create();
    tablePopup->popup(nullptr, event->root_x, event->root_y);
    getApp()->runPopup(tablePopup);
  }
  return 1;
}

long MainWindow::onSelectedAuto(FXObject*, FXSelector, void*) { return SelectedEmitter(-1); }

long MainWindow::onSelectedEmitter(FXObject*, FXSelector selector, void*)
{
  // The selector holds the message type as well as the identifier, and FXSELID takes out the
  // latter. ID_SELECTED_EMITTER1 itself gives 1.
  return SelectedEmitter(static_cast<int>(FXSELID(selector)) - ID_SELECTED_EMITTER1 + 1);
}

long MainWindow::SelectedEmitter(int choice)
{
  if (validating())
    return 1;
  // Checked against the engine's rows again, as the remembered row may no longer exist.
  if (!engine || editRow < 0 || editRow >= static_cast<int>(engine->validation.entries.size()))
    return 1;
  ValidationEntry& e = *engine->validation.entries[static_cast<std::size_t>(editRow)];
  const double window = 60.0 * maxTimeDifference;
  if (editColumn == COL_UNIT)
  {
    switch (choice)
    {
    case 1:
      // The later of the track's beginning and the assessed time less the limit. With a time of
      // 1000 and a window of 300, a track beginning at 800 gives 800 and one beginning at 600
      // gives 700. Without a racket it is the time less the window. Choices 1 to 4 only move the
      // clock, so they return without recalculating the row.
      PIData::clockSetTime(std::max(e.racket != nullptr ? e.racket->trackBegin : e.time - window, e.time - window), 0.0);
      return 1;
    case 2:
      PIData::clockSetTime(e.time, 0.0);
      return 1;
    case 3:
      // -1.0 marks a row that has no calculated bearing time.
      if (e.calculatedBearingTime == -1.0)
        messageList->appendItem("No calculated time avaiable.");
      else
        PIData::clockSetTime(e.calculatedBearingTime, 0.0);
      return 1;
    case 4:
      // The mirror of choice 1: the earlier of the track's end and the assessed time plus the
      // limit.
      PIData::clockSetTime(std::min(e.racket != nullptr ? e.racket->trackEnd : e.time + window, e.time + window), 0.0);
      return 1;
    case 5:
    {
      // The dialog gets the entry itself. However it is closed, the row is recalculated and drawn
      // again below.
      DetailsDialog details(this, &e);
      details.execute(PLACEMENT_CURSOR);
      break;
    }
    case -1:
      entriesEdited = true;
      // A row without a racket entry has no original to go back to: it keeps its time, emitter and
      // bearing, while its other edits are still undone.
      if (e.racketEntry != nullptr)
      {
        e.timeText = e.racketEntry->timeText.c_str();
        e.time = e.racketEntry->time;
        e.assessedEmitter = e.racketEntry->assessedEmitter.c_str();
        e.assessedBearing = e.racketEntry->assessedBearing;
      }
      e.assessedEmitterEdited = false;
      e.automatic = true;
      e.emitterName = "";
      e.opforCallSign = "";
      e.comment = e.originalComment;
      // Also drops the verdicts the person gave, which "[Auto]" in the emitter columns leaves
      // alone.
      e.given = ValidationEntry::Given();
      break;
    default:
      return 1;
    }
  }
  else if (editColumn == COL_EMITTER || editColumn == COL_CALL_SIGN)
  {
    if (choice == -1)
    {
      entriesEdited = true;
      e.automatic = true;
      e.emitterName = "";
      e.opforCallSign = "";
    }
    else if (choice >= 1 && choice <= 10 && static_cast<std::size_t>(choice) <= crossReference.size())
    {
      entriesEdited = true;
      e.automatic = false;
      std::vector<std::string> fields;
      // The first field is the emitter name and the second the call sign, each trimmed; further
      // fields are ignored. A text with one field leaves the call sign empty.
      tokenizeQuoteAllowEmptyTokens(&fields, crossReference[static_cast<std::size_t>(choice - 1)], ',', true);
      const std::string name = fields.empty() ? std::string() : trim(fields[0]);
      const std::string callSign = fields.size() < 2 ? std::string() : trim(fields[1]);
      e.emitterName = name.c_str();
      e.opforCallSign = callSign.c_str();
    }
    else
      return 1;
  }
  else
    return 1;
  // Only this row is recalculated, and the rows are not sorted again, so editRow still names it
  // for the table update.
  engine->ReCalculateOneEntry(&e, window, maxBearingDifference);
  updateOneTableEntry(&e, editRow);
  return 1;
}

// ---- sessions ---------------------------------------------------------------------------

long MainWindow::onCmdSave(FXObject*, FXSelector, void*)
{
  if (validating())
    return 1;
  // A session whose rows all belong to a report not read still has them to save.
  if (!engine || !engine->validation.HasRowsToSave())
  {
    FXMessageBox::question(this, MBOX_OK, "File Save Error", "No validation report to save");
    return 1;
  }
  // The extension is added before the overwrite question, so that the file asked
  // about is the file written; No brings the dialog back with the path as it was chosen.
  std::string chosen;
  std::string name;
  do
  {
    if (!UTILS::FURegGetWritableFile(this, &chosen, "FileSave", "Comma Separated Value Files (*.csv)", false,
                                     "File Save", nullptr, "RACKET_SETTINGS", nullptr, false))
      return 1;
    name = chosen;
    // The comparison ignores case: "run.CSV" stays as it is, while "run.txt" becomes
    // "run.txt.csv".
    if (korvCore::upperCase(GetFileExtension(name)) != "CSV")
      name += ".csv";
  } while (!UTILS::FUCheckWritableFilename(this, name.c_str(), "File Save", true));
  saveSession(name);
  return 1;
}

bool MainWindow::saveSession(const std::string& path)
{
  if (!engine)
    return false;
  // One write of the whole session: a session file that cannot be written whole is
  // left as it was, and the person is told which file and why.
  std::string error;
  bool changedOnDisk = false;
  // The first try does not force the write. If the file changed on disk, this is reported through
  // changedOnDisk, and only a Yes leads to the second call, which passes true to replace it.
  FileIOCodes result = engine->SaveSession(path, maxTimeDifference, maxBearingDifference, classification,
                                           classificationColor, &error, false, &changedOnDisk);
  if (changedOnDisk)
  {
    // Another run (or an editor) wrote the session since it was opened or saved here.
    const std::string shown = korvCore::quotedForMessage(path, std::string::npos);
    // The id of a FOX window is 0 until it is created on the display, and a box cannot be placed
    // over it before that.
    if (id() == 0)
    {
      PICommon::debugMsgBox("File Save Error",
                            korvCore::wrapForMessageBox(shown + " changed on disk since it was loaded. It is kept as "
                                                                "it is; open it again, or save the session under "
                                                                "another name."),
                            nullptr);
      return false;
    }
    const std::string question = shown + " changed on disk since it was loaded. Replace it?";
    // The box takes a printf format, so the text goes in through "%s"; a path containing a percent
    // sign would otherwise be read as a format.
    if (FXMessageBox::question(this, MBOX_YES_NO, "File Save", "%s", question.c_str()) != MBOX_CLICKED_YES)
      return false;
    // Otherwise the text of the refused first try could be shown for a failure of the second.
    error.clear();
    result = engine->SaveSession(path, maxTimeDifference, maxBearingDifference, classification, classificationColor,
                                 &error, true);
  }
  if (result == FIO_NO_ERROR)
    return true;
  tellSaveError_(error.empty() ? FileIOErrorMessages().strerror(result)
                               : "The session was not saved: " + error + ".");
  return false;
}

void MainWindow::tellSaveError_(const std::string& text)
{
  if (id() != 0)
    FXMessageBox::question(this, MBOX_OK, "File Save Error", "%s", text.c_str());
  else
    PICommon::debugMsgBox("File Save Error", korvCore::wrapForMessageBox(text), nullptr);
}

long MainWindow::onCmdOpenSession(FXObject*, FXSelector, void*)
{
  if (validating())
    return 1;
  std::string name;
  if (!UTILS::FURegFileOpen(&name, this, "FileOpen", "CSV (*.csv)", "Select One Session File", nullptr, "SETTINGS",
                            nullptr, 0))
    return 1;
  loadingSession = true;
  std::vector<std::string> messages;
  bool nothingChanged = false;
  getApp()->beginWaitCursor();
  // The limits, year and classification are written straight into the window's members. The
  // spinners are brought into line afterwards, and only when the session was accepted.
  engine->OpenConfiguration(name, &yearOfData, &maxTimeDifference, &maxBearingDifference, &classification,
                            &classificationColor, beamLength, &messages, &nothingChanged, false);
  getApp()->endWaitCursor();
  loadingSession = false;
  appendMessages_(messages);
  if (nothingChanged)
    return 1;  // a session refused as it was read: the window stays as it was, and says why
  timeDifferenceSpinner->setValue(maxTimeDifference);
  bearingDifferenceSpinner->setValue(maxBearingDifference);
  // A Cancel made on the earlier rows says nothing about the session just opened.
  validationCut = false;
  // The classification goes to the host once the table is filled.
  const auto sendClassification = [this] {
    PIData::setClassification(classification);
    PIData::setClassificationColor(classificationColor);
  };
  if (engine->ReportRunning())
  {
    runValidation(sendClassification, true);
    return 1;
  }
  sortTableByColumn();  // sorted, then the table filled
  sendClassification();
  UpdateBookmarkDialog();
  return 1;
}

// ---- debrief-to-band mapping ------------------------------------------------------------

bool MainWindow::CrossReferenceDebriefAndBand()
{
  if (!engine || engine->debriefs.empty())
    return false;
  // Only debriefs without a band are looked up, so a mapping made earlier is kept. When FindBand
  // returns null the debrief stays unmapped and is still passed to the dialog.
  for (const auto& debrief : engine->debriefs)
    if (debrief->band == nullptr)
      debrief->band = engine->FindBand(debrief->bandType);
  std::vector<std::string> messages;
  {
    // The dialog works directly on the engine's lists. Its result is not looked at: closing it in
    // any way counts as done, and the caller goes on to rebuild the emitters.
    MappingDialog dialog(this, &engine->debriefs, &engine->mappedBands, &messages);
    dialog.execute(PLACEMENT_CURSOR);
  }
  appendMessages_(messages);
  return true;
}

Band* MainWindow::GetNewBandFile(const std::string& debriefFileName)
{
  if (!engine)
    return nullptr;
  std::vector<std::string> messages;
  Band* band = chooseBandFile(this, debriefFileName, &engine->mappedBands, &messages);
  // Shown whether or not a band came back, so that the messages of a failed read reach the person
  // too.
  appendMessages_(messages);
  return band;
}

long MainWindow::onCmdMapping(FXObject*, FXSelector, void*)
{
  if (validating())
    return 1;
  if (!engine || engine->debriefs.empty())
  {
    messageList->appendItem("Error: Must select at least one Debrief Report");
    return 1;
  }
  CrossReferenceDebriefAndBand();
  engine->GetEmittersFromDebriefAndBand();
  // As after opening files, what the person gave the rows is kept and the bookmarks are listed
  // again.
  validateAgain_(true, nullptr, true);
  return 1;
}
