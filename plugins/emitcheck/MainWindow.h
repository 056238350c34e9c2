#ifndef KORV_PLUGINS_EMITCHECK_MAINWINDOW_H
#define KORV_PLUGINS_EMITCHECK_MAINWINDOW_H

// The validation window ("Racket Validation Tool"): the engine of the session, its
// rows as an editable table with metrics, a Messages list, the two matching limits
// and the File menu with its dialogs. Settings live in the host application's FOX
// registry, section "RACKET_SETTINGS"; they are read when the window is built and
// written when it is deleted. Closing the window only hides it.
//
// Units: maxTimeDifference in whole minutes (the engine gets 60 times it in
// seconds), maxBearingDifference in degrees, beamLength in nautical miles;
// classificationColor in the host's form 0xRRGGBBAA.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foxwidgets/FUDialogBox.h"

namespace FX
{
class FXMenuCommand;
class FXMenuPane;
class FXProgressBar;
class FXHorizontalFrame;
class FXSpinner;
class FXButton;
class FXList;
class FXLabel;
class FXTable;
class FXGIFIcon;
}
class FXEditSelectableTable;
class BookmarkDialog;
class PreferenceDialog;
class AboutDialog;
class Engine;
class Band;
struct ValidationEntry;

class MainWindow : public FUDialogBox
{
  FXDECLARE(MainWindow)

protected:
  MainWindow() = default;

public:
  enum
  {
    ID_OPEN_SESSION = FUDialogBox::ID_LAST,
    ID_SAVE_SESSION,
    ID_NEW_SESSION,
    ID_OPEN_FILE,
    ID_MAPPING,
    ID_BOOKMARKS,
    ID_PREFERENCE,
    ID_HELP,
    ID_ABOUT,
    ID_TIME_DIFFERENCE,
    ID_BEARING_DIFFERENCE,
    ID_VALIDATE,
    ID_TABLE,
    ID_HEADER,
    ID_MESSAGES,
    ID_CLEAR_MESSAGES,
    ID_SELECTED_AUTO,
    ID_SELECTED_EMITTER1,
    ID_SELECTED_EMITTER10 = ID_SELECTED_EMITTER1 + 9,
    ID_VALIDATION_SLICE,
    ID_CANCEL_VALIDATION,
    ID_LAST
  };

  // The table's columns.
  enum Column
  {
    COL_UNIT = 0,
    COL_TIME,
    COL_ASSESSED_EMITTER,
    COL_ASSESSED_BEARING,
    COL_RACKET_POINTS,
    COL_EMITTER,
    COL_CALL_SIGN,
    COL_CALCULATED_BEARING,
    COL_EMITTER_POINTS,
    COL_VALID_EMITTER,
    COL_VALID_BEARING,
    COL_VALID,
    COL_COMMENTS,
    COLUMN_COUNT
  };
  static const char* const HeadingLabels[COLUMN_COUNT];
  static int HeadingWidths[COLUMN_COUNT];

  explicit MainWindow(FX::FXWindow* owner);
  // Saves the settings, then releases the engine, menus, dialogs and icons.
  ~MainWindow() override;
  void create() override;

  // ---- table and metrics -----------------------------------------------------
  void fillTable();
  void fillHeader();
  void AddItem(FX::FXTable* table, int row, int column, bool checked, bool enabled, bool leftJustified);
  void AddItemBool(FX::FXTable* table, int row, int column, bool checked, bool enabled, bool leftJustified);
  void AddItemText(FX::FXTable* table, int row, int column, const FX::FXString& text, bool enabled,
                   bool leftJustified);
  void AddTimeText(FX::FXTable* table, int row, int column, const FX::FXString& text, double time, bool enabled,
                   bool leftJustified);
  // Negative, zero or positive for a before, equal to or after b by `column`.
  int compareRows(const ValidationEntry* a, const ValidationEntry* b, int column, bool reverse) const;
  // Sorts the engine's rows by sortColumn (ties by time) and refills the table.
  void sortTableByColumn();
  void UpdateBookmarkDialog();
  void updateOneTableEntry(ValidationEntry* entry, int row);
  // Redraws the bearing lines when the scenario clock moved (the host's pre-draw).
  void updateBearing();

  // ---- the host's scenario -----------------------------------------------------
  void newScenario();
  void clearEverything();
  // The host removed an entity: the engine forgets it (see Engine::EntityRemoved) and
  // the message list says which reports lost their platform.
  void entityRemoved(unsigned long id);

  // ---- commands --------------------------------------------------------------
  long onCmdOpenSession(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSave(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNew(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOpen(FX::FXObject*, FX::FXSelector, void*);
  long onCmdMapping(FX::FXObject*, FX::FXSelector, void*);
  long onCmdBookmark(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPreference(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHelp(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAboutBox(FX::FXObject*, FX::FXSelector, void*);
  long onCmdTimeDifference(FX::FXObject*, FX::FXSelector, void*);
  long onCmdBearingDifference(FX::FXObject*, FX::FXSelector, void*);
  long onCmdValidate(FX::FXObject*, FX::FXSelector, void*);
  long onClick(FX::FXObject*, FX::FXSelector, void*);
  long onDblClick(FX::FXObject*, FX::FXSelector, void*);
  long onTableRightMouseClick(FX::FXObject*, FX::FXSelector, void*);
  long onChange(FX::FXObject*, FX::FXSelector, void*);
  long onUpdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdListHeader(FX::FXObject*, FX::FXSelector, void*);
  long onMessageRightMouseClick(FX::FXObject*, FX::FXSelector, void*);
  long onClearMessages(FX::FXObject*, FX::FXSelector, void*);
  long onSelectedAuto(FX::FXObject*, FX::FXSelector, void*);
  long onSelectedEmitter(FX::FXObject*, FX::FXSelector, void*);
  long onValidationSlice(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCancelValidation(FX::FXObject*, FX::FXSelector, void*);

  // Writes the session to `path` (a file chosen in Save Session's dialog, its overwrite
  // question answered); a box "File Save Error" says why when it is not written. The
  // session this window opened or last saved, which another run or a person's editor
  // changed since, is replaced only after Yes to "PATH changed on disk since it was
  // loaded. Replace it?" (No, Escape or the box's close button keep it as it is); with
  // no window to ask in (this one not on the display) it is kept and a box of the host
  // says why. True when written.
  bool saveSession(const std::string& path);

  // ---- a validation made in slices of the main loop ------------------------------
  // The engine's report started (Engine::StartReport) is matched a slice at a time,
  // each a chore of the FOX application (its repaints and layouts go first, its
  // events and the host's loop turn between them), about `sliceSeconds` long; the window
  // shows how many rows are done of all, with a Cancel, and what would change the
  // rows (the File menu's commands on reports and sessions, the limits, Validate,
  // the table) is disabled meanwhile. Once the report is finished or cancelled
  // (Cancel keeps the rows matched so far; Validate then matches every row again,
  // keeping what the person gave them) the rows are sorted and shown in the table,
  // and the bookmarks listed when `bookmarks`, in slices too; then `afterwards`
  // runs. A slice ends at the first row done after `sliceSeconds` (0: one a slice).
  double sliceSeconds = 0.04;
  void runValidation(std::function<void()> afterwards, bool bookmarks = false);
  bool validating() const;
  // The longest slice of the runs so far, in seconds (the benchmarks read it).
  double longestSlice = 0.0;

  // A popup choice on the current cell's row: -1 automatic, 1 .. 10.
  long SelectedEmitter(int choice);
  // Whether a report read from exactly this path is held.
  bool RepeatFile(const std::string& fileName);
  // Maps unmapped debriefs to the first band report of their band and shows the
  // mapping dialog; false without debrief reports.
  bool CrossReferenceDebriefAndBand();
  // Asks for a band file for the debrief and reads it; null when cancelled or unread.
  Band* GetNewBandFile(const std::string& debriefFileName);

  // A copy of the text without its line feeds.
  static std::string RemoveCR(std::string text);

  // ---- what the commands work on ---------------------------------------------------
  FX::FXMenuPane* fileMenu = nullptr;
  FX::FXSpinner* timeDifferenceSpinner = nullptr;
  FX::FXSpinner* bearingDifferenceSpinner = nullptr;
  FX::FXButton* validateButton = nullptr;
  FX::FXList* messageList = nullptr;
  FXEditSelectableTable* table = nullptr;
  FX::FXLabel* racketsValue = nullptr;
  FX::FXLabel* overallValidValue = nullptr;
  FX::FXLabel* withTrackDataValue = nullptr;
  FX::FXLabel* validEmitterValue = nullptr;
  FX::FXLabel* withEmitterDataValue = nullptr;
  FX::FXLabel* validBearingValue = nullptr;
  FX::FXLabel* withBothValue = nullptr;
  FX::FXMenuPane* messagePopup = nullptr;
  FX::FXMenuPane* tablePopup = nullptr;
  // The progress of a validation in slices: "N of M rows validated", its bar, Cancel.
  FX::FXHorizontalFrame* progressFrame = nullptr;
  FX::FXLabel* progressLabel = nullptr;
  FX::FXProgressBar* progressBar = nullptr;
  FX::FXButton* cancelButton = nullptr;
  // A validation was cancelled: Validate matches every row again.
  bool validationCut = false;
  int editRow = -1;
  int editColumn = -1;
  bool timeDifferenceChanged = false;
  bool bearingDifferenceChanged = false;
  bool entriesEdited = false;
  int maxTimeDifference = 5;
  int maxBearingDifference = 10;
  double lastBearingTime = -1.0;
  double beamLength = 50.0;
  std::string viewUnit;
  double viewTime = 0.0;
  double viewBearing = 0.0;
  std::string viewCallSign;
  std::string viewEmitter;
  bool sortReverse = false;
  int sortColumn = 1;
  bool loadingSession = false;
  BookmarkDialog* bookmarkDialog = nullptr;
  PreferenceDialog* preferenceDialog = nullptr;
  AboutDialog* aboutDialog = nullptr;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> crossReference;
  std::string classification = "UNCLASSIFIED";
  unsigned int classificationColor = 0x00FF0080;
  std::string yearOfData;

private:
  // Appends each text to the Messages list.
  void appendMessages_(const std::vector<std::string>& messages);
  void sendClassification_();
  void saveSettings_();
  // A fresh engine in place of the one there, which still guards the session file it
  // opened or last saved.
  void startAfresh_();
  // A box "File Save Error" with the text: over this window, or the host's where this
  // one is not on the display.
  void tellSaveError_(const std::string& text);
  // The cells of row `row` (which exists) from the entry.
  void fillRow_(FX::FXTable* t, int row, ValidationEntry* e);
  // Every row made again with the window's limits, in slices (each row keeping what
  // the person gave it when `keep`); then the table sorted and filled, the bookmarks
  // listed when `bookmarks`, then `afterwards`.
  void validateAgain_(bool keep, std::function<void()> afterwards, bool bookmarks);
  // The rows sorted by the table's column (sortTableByColumn without the table).
  void sortRows_();
  // The table emptied and given as many rows as the engine has, not yet filled.
  void beginTable_();
  // The bookmark dialog emptied and given a row for each bookmark, filled by
  // addBookmark_ (bookmark i of bookmarkItems_); in two steps, the dialog emptied
  // and the bookmarks taken, then the rows made.
  void beginBookmarks_();
  void clearBookmarks_();
  void makeBookmarkRows_();
  void addBookmark_(std::size_t i);
  struct BookmarkItem
  {
    const char* type;
    const std::string* unit;
    const std::string* name;
    double time;
  };
  std::vector<BookmarkItem> bookmarkItems_;
  int bookmarkRow_ = 0;

  // What a run in slices does: it matches the rows, then sorts them and shows them in
  // the table, then (when asked) lists the bookmarks, each a slice at a time.
  enum class RunStep
  {
    None,
    Matching,
    Finishing,  // the metrics and labels
    Sorting,
    ShowingRows,
    Counting,  // the metrics shown
    ClearingBookmarks,
    MakingBookmarks,
    ShowingBookmarks,
    SortingBookmarks,
  };
  RunStep runStep_ = RunStep::None;
  std::size_t shown_ = 0;  // rows (or bookmarks) shown so far
  bool withBookmarks_ = false;
  // One slice of the run; the next is asked for while work is left.
  void validationSlice_();
  // The run done: the window as it was before it, then `afterwards`.
  void endValidation_();
  // The run stopped where it is, nothing more done (the engine goes).
  void stopRun_();
  // Disables (or enables again) what would change the rows during a validation.
  void holdRowChanges_(bool hold);
  void showProgress_();
  std::function<void()> afterValidation_;
  bool validateWasEnabled_ = false;
  std::vector<FX::FXWindow*> rowChangers_;  // the menu commands that change the rows

  FX::FXGIFIcon* bigIcon_ = nullptr;
  FX::FXGIFIcon* miniIcon_ = nullptr;
};

#endif
