#ifndef KORV_PLUGINS_PROXIMAP_SMARTRANGEDIALOG_H
#define KORV_PLUGINS_PROXIMAP_SMARTRANGEDIALOG_H

// The smart range tool's main window, "Smart Range Tool": the reference chooser, the
// reference's course, speed and altitude, the fence range, and two check lists of the
// associated platforms (the presets, and the platforms found inside the fence) with
// name, course, speed, altitude, closing state, bearings and range. A row's check box
// switches the association graphics of its platform. Right-clicking anywhere offers
// "Manage...", which opens the preferences on the page of the area clicked. The lists
// refresh once a second. Host main thread only (FOX handlers and timers).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "foxwidgets/FUDialogBox.h"
#include "plugins/proximap/SRTPrefsDialog.h"

namespace FX
{
class FXButton;
class FXFont;
class FXIconItem;
class FXLabel;
class FXMatrix;
class FXSplitter;
class FXTextField;
}

class FUCheckIconList;
class FUListBox;
class SRTAbstractIdList;
class SmartRangeTool;

class SmartRangeDialog : public FUDialogBox
{
  FXDECLARE(SmartRangeDialog)

public:
  enum
  {
    ID_REFERENCE_BUTTON = FUDialogBox::ID_LAST,  // also the reference area's "Manage..."
    ID_OPTIONS,
    ID_OPTIONS_PREPOP,
    ID_OPTIONS_AUTO,
    ID_RANGE,
    ID_RANGE_TIMER,
    ID_REF_TRACK,
    ID_REF_COURSE,
    ID_REF_SPEED,
    ID_REF_ALTITUDE,
    ID_PREPOP_LIST,
    ID_AUTO_LIST,
    ID_PREPOP_HEADER,
    ID_AUTO_HEADER,
    ID_LIST_SPLITTER,
    ID_LIST_TIMER,
    ID_ROWS_GONE,  // the rows of platforms that went closed up
    ID_TOP_AREA,  // the other widgets of the top area
    ID_GENERAL,   // every other widget
    ID_LAST
  };

  // Milliseconds between list refreshes, and from the last edit of the range to its use.
  static constexpr int LIST_REFRESH_MS = 1000;
  static constexpr int RANGE_DELAY_MS = 2000;
  // A list of at most this many rows loses the row of a platform that went at once;
  // a longer one marks it and closes up the rows of a burst of removals in one pass
  // right after it (FOX's removeItem shifts the rest of the list: row by row, the
  // removals of n rows cost n squared).
  static constexpr int ROWS_REMOVED_AT_ONCE = 512;

  // Row data of both lists. `seen` false: the row is to go (a refresh did not see its
  // platform, or the platform went).
  struct TrackItemData
  {
    std::uint64_t id;
    SmartRangeTool* tool;
    bool seen;
  };

  // Told of style changes of the settings.
  class UpdateFoxStyle;

  // Owned by `owner` (the host's main window: kept above it), or free-standing on
  // `app`. The tool must outlive the dialog.
  SmartRangeDialog(FX::FXWindow* owner, SmartRangeTool* tool);
  SmartRangeDialog(FX::FXApp* app, SmartRangeTool* tool);
  ~SmartRangeDialog() override;

  void create() override;
  void show() override;
  void show(FX::FXuint placement) override;
  void hide() override;

  // Whether the dialog was built with an owner window.
  bool isOwned() const { return owned_; }

  void refreshLists();
  void updateDialogFromPrefs();
  void listenToPIAppEvents(PIApplicationEvents_t event, void* data);
  // The row text of a platform: tab-separated columns, or "Track not found".
  FX::FXString getListText(unsigned long id) const;

  FUCheckIconList* presetList() const { return prepopList_; }
  FUCheckIconList* autoList() const { return autoList_; }
  FUListBox* referenceChooser() const { return refTrackBox_; }
  FX::FXTextField* rangeField() const { return rangeField_; }
  FX::FXLabel* courseLabel() const { return refCourseLabel_; }
  FX::FXLabel* speedLabel() const { return refSpeedLabel_; }
  FX::FXLabel* altitudeLabel() const { return refAltitudeLabel_; }
  FX::FXSplitter* splitter() const { return splitter_; }
  SRTPrefsDialog* prefsDialog() const { return prefsDialog_; }

  static FX::FXint autoListSortFunc(const FX::FXIconItem* a, const FX::FXIconItem* b);
  static FX::FXint prepopListSortFunc(const FX::FXIconItem* a, const FX::FXIconItem* b);
  // The sort state of every instance, kept for the plug-in's life.
  static int prepopSortColumn_;
  static int autoSortColumn_;
  static bool prepopSortDescending_;
  static bool autoSortDescending_;

  long onCmdOptionsRefTrack(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOptions(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOptionsPrepop(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOptionsAuto(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRange(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRange(FX::FXObject*, FX::FXSelector, void*);
  long onChgRange(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutRangeChanged(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRefTrack(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRefTrack(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRefCourse(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRefSpeed(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRefAltitude(FX::FXObject*, FX::FXSelector, void*);
  long onSelAutoListCheck(FX::FXObject*, FX::FXSelector, void*);
  long onSelPrepopListCheck(FX::FXObject*, FX::FXSelector, void*);
  long onUpdPrepopHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdPrepopHeader(FX::FXObject*, FX::FXSelector, void*);
  long onChgPrepopHeader(FX::FXObject*, FX::FXSelector, void*);
  long onUpdAutoHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAutoHeader(FX::FXObject*, FX::FXSelector, void*);
  long onChgAutoHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdListSplitter(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutList(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutRowsGone(FX::FXObject*, FX::FXSelector, void*);
  long onRightClick(FX::FXObject*, FX::FXSelector, void*);
  // Escape with the reference chooser's list open closes only the list (not the
  // dialog and its preferences); else 0, for FOX's own handling of the key.
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);

protected:
  SmartRangeDialog() = default;

private:
  void constructUserInterface_();
  // PLACEMENT_OWNER: beside the dialog (placePrefsBeside_).
  void showOptions_(SRTPrefsDialog::Pages page, FX::FXuint placement = 0);
  void placePrefsBeside_();
  FX::FXWindow* setTargetSelector_(FX::FXWindow* w, FX::FXObject* target, FX::FXuint message);
  void updatePrepopList_(const SRTAbstractIdList& ids);
  void updateAutoList_(const std::set<unsigned long>& ids);
  template <class Ids>
  void updateList_(FUCheckIconList* list, const Ids& ids);
  void copyCheck_(FUCheckIconList* list, FX::FXint row);
  // Notes which platforms have a row (after the lists changed), so that a removal
  // asks without walking the rows.
  void noteRowIds_();
  // The rows of a platform that went: gone at once from a short list, marked in a
  // long one (closed up by closeUpGoneRows_ right after the burst).
  void removeRowsOf_(std::uint64_t id);
  void closeUpGoneRows_();
  // Takes out every row not `seen`, in one pass; the rows that stay keep their order,
  // checks and selection, and the current and anchor rows end where removals one by
  // one would have left them. True when a row went.
  static bool closeUpRows_(FUCheckIconList* list);
  void storeColumnWidth_(FUCheckIconList* list, int* widths, void* column);
  // Sizes the columns to their titles and widest cells (at least the stored widths),
  // the Track column taking what is left of the list's width; until the person sizes
  // a column of that list by hand.
  void fitColumns_(FUCheckIconList* list, const int* stored, bool byHand);

  bool owned_ = false;
  FUCheckIconList* prepopList_ = nullptr;
  FUCheckIconList* autoList_ = nullptr;
  FUListBox* refTrackBox_ = nullptr;
  FX::FXTextField* rangeField_ = nullptr;
  FX::FXButton* refTrackButton_ = nullptr;
  FX::FXLabel* courseHeader_ = nullptr;
  FX::FXLabel* speedHeader_ = nullptr;
  FX::FXLabel* altitudeHeader_ = nullptr;
  FX::FXLabel* rangeHeader_ = nullptr;
  FX::FXLabel* refCourseLabel_ = nullptr;
  FX::FXLabel* refSpeedLabel_ = nullptr;
  FX::FXLabel* refAltitudeLabel_ = nullptr;
  FX::FXMatrix* topArea_ = nullptr;
  FX::FXSplitter* splitter_ = nullptr;
  FX::FXFont* dialogFont_ = nullptr;
  std::shared_ptr<UpdateFoxStyle> styleListener_;
  SmartRangeTool* tool_ = nullptr;
  SRTPrefsDialog* prefsDialog_ = nullptr;
  bool presetColumnsByHand_ = false;
  bool autoColumnsByHand_ = false;
  // A short list lost rows of a burst: its columns are fitted once after it.
  bool presetFitDue_ = false;
  bool autoFitDue_ = false;
  double refCourse_ = 0.0;    // degrees
  double refSpeed_ = 0.0;     // knots
  double refAltitude_ = 0.0;  // metres
  std::uint64_t shownReference_ = 0;  // the reference whose values the last refresh took; 0: none
  // The platforms with a row in either list, and the row's data.
  std::unordered_map<std::uint64_t, TrackItemData*> rowIds_;
};

#endif
