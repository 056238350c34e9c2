#ifndef KORV_PLUGINUTILS_PLATFORMLIST_H
#define KORV_PLUGINUTILS_PLATFORMLIST_H

// A FOX icon list of the host's platforms, one row each, that keeps itself
// current. A platform is listed when every custom filter and the filter dialog
// (entity state, category and name; none without a filter manager) pass it. Rows
// sort by name (or a caller's sort), by original id or by point count, as the
// header is clicked. The host's platform events, forwarded by the owner, are
// handled 50 ms after the last of a burst (a platform added and removed within one
// burst is not asked about: it is gone); a refresh interval re-reads the whole
// list periodically. When the host removes the selected platform the target gets
// SEL_COMMAND with the list's message and no data. A burst takes at most some 100 ms of
// the host's loop a pass (setLongestPass); what is left is handled in passes right after,
// each once the window system's input waiting then was handled (a FOX chore).
//
// Columns: "Name" (the alias when the host shows it), then "Original ID" and
// "# Pts" when asked for. Host main thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "foxwidgets/FoxBase.h"
#include "pluginutils/FilterFrame.h"
#include "pluginutils/IdTable.h"

#include <fox-1.6/FXScrollArea.h>
#include <fox-1.6/FXIconList.h>

namespace PUCategoryFilter
{
class FilterDialog;
}

namespace PUPlatformList
{
// Keeps platforms out of the list.
class CustomFilter
{
public:
  virtual bool passesFilter(const unsigned long& id) = 0;
  virtual ~CustomFilter();
};

// Orders two rows: negative when A goes first, 0 when equal, positive when B does.
class CustomSort
{
public:
  virtual int sort(const unsigned long& idA, const FX::FXString& textA, const unsigned long& idB,
                   const FX::FXString& textB) const = 0;
  virtual ~CustomSort();
};

class PlatformList : public FX::FXIconList
{
  FXDECLARE(PlatformList)

public:
  // Told when the number of rows changed.
  class ListObserver
  {
  public:
    virtual ~ListObserver();
    virtual void onListSizeChanged(unsigned long size) = 0;
  };

  // A host event waiting for the event timer (platform id 0 for scenario events).
  struct SavedAppEvent
  {
    int event;
    unsigned long id;
  };

  enum
  {
    ID_FILTER_CHANGED = 64,  // the filter dialog's message to the list
    ID_TIMEOUT_APP_EVENT,
    ID_TIMEOUT_REFRESH,
    ID_LAST
  };

  // With a filter manager the list makes its filter dialog ("Filter Platforms").
  // The list starts empty: the owner calls refreshList when it wants rows.
  PlatformList(FX::FXComposite* parent, PUCategoryFilter::Manager* filterManager, bool showOriginalId,
               bool showPointCount, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
               FX::FXuint options = FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT, FX::FXint x = 0,
               FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0);
  ~PlatformList() override;

  void create() override;

  // Re-reads every platform of the host: new rows, changed texts, rows of
  // platforms that went or no longer pass removed; sorted when anything changed.
  void refreshList();
  void sortItems();

  // The platform of a row; 0 outside the rows.
  unsigned long indexToID(int index) const;
  // Ids of the selected rows / of every row, top to bottom.
  std::vector<unsigned long> getSelections() const;
  // Whether any row is selected, without going over the rows (for update handlers, which
  // FOX runs again and again while a window is shown): the rows count their selection
  // as FOX changes it. Rows handed to the list from elsewhere are asked one by one.
  bool hasSelection() const;
  std::vector<unsigned long> getPassingPlatforms() const;

  // 0 when done; 1 when the platform (or any row) is not there. No notification.
  int select(unsigned long id);
  int makeVisible(unsigned long id);
  int selectTopOfList();
#if defined(__clang__)
// Deselects every row without notification; FXIconList's killSelection(notify) stays
// reachable through the base class.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  void killSelection();
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

  // Milliseconds between full refreshes; 0 or less switches them off.
  void setAutoRefreshTimer(int milliseconds);
  void clearAutoRefreshTimer() { setAutoRefreshTimer(0); }

  // Custom filters are not owned and must be removed before they go; adding and
  // removing refreshes the list.
  void addCustomFilter(CustomFilter* filter);
  void removeCustomFilter(CustomFilter* filter);
  std::vector<CustomFilter*> getCustomFilters() const;

  // The sort of the name column (not owned); null restores the alphabetical one.
  // The rows are sorted again at the next change or header click.
  void setSortFunction(const CustomSort* sort);
  const CustomSort* getSortFunction() const { return nameSort_; }

  // Width of header k from element k, as far as both have one.
  void setColumnWidths(const std::vector<int>& widths);
  std::vector<int> getColumnWidths() const;

  // Observers are not owned; removal drops every occurrence.
  void addObserver(ListObserver* observer);
  void removeObserver(ListObserver* observer);

  // A new manager replaces the filter dialog (none for a null manager); a list
  // that had no dialog only keeps the manager.
  void setFilterManager(PUCategoryFilter::Manager* filterManager);
  void showFilter();
  void hideFilter();
  void setEntityStateFilter(PUCategoryFilter::FilterFrame::FilterState state);
  // "Active and Not Active" without a filter dialog.
  PUCategoryFilter::FilterFrame::FilterState entityStateFilter() const;
  PUCategoryFilter::FilterDialog* filterDialog() const { return filterDialog_; }

  // Every host application event, from the owner.
  void listenToPIAppEvents(PIApplicationEvents_t event, void* data);
  // How long a pass over the queued events may take (100 ms; the clock is read every
  // 64 events): the rest is handled in passes right after (the chore ID_TIMEOUT_APP_EVENT,
  // which FOX runs when no input waits), so the host's loop, the person's clicks and
  // keys, and a signal or File > Quit, do not wait for a burst of 50,000 platforms.
  void setLongestPass(std::chrono::milliseconds longest) { longestPass_ = longest; }

  int sortColumn() const { return sortColumn_; }
  bool reverseSort() const { return reverse_; }

  // The size of the rows as FOX's icon list gives it (which measures every row each
  // time the list is laid out); in the detailed mode, with rows of text only, from what
  // the list knows of its rows without measuring them.
  FX::FXint getContentWidth() override;
  FX::FXint getContentHeight() override;

  long onTimeoutAppEvent(FX::FXObject*, FX::FXSelector, void*);
  long onTimeoutRefresh(FX::FXObject*, FX::FXSelector, void*);
  long onCmdFilterChanged(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHeader(FX::FXObject*, FX::FXSelector, void*);
  long onUpdHeader(FX::FXObject*, FX::FXSelector, void*);
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);

protected:
  // Tells the observers of a changed row count when it goes out of scope.
  class FireOnListSizeChange
  {
  public:
    explicit FireOnListSizeChange(const PlatformList& list);
    ~FireOnListSizeChange();
    FireOnListSizeChange(const FireOnListSizeChange&) = delete;
    FireOnListSizeChange& operator=(const FireOnListSizeChange&) = delete;

  private:
    const PlatformList& list_;
    FX::FXint count_;
  };

  PlatformList();

  FX::FXIconItem* createItem(const FX::FXString& text, FX::FXIcon* big, FX::FXIcon* mini, void* ptr) override;

  FX::FXString getListText_(unsigned long id) const;
  int getIndex_(unsigned long id) const;
  void instantiateFilter_();
  void processAppEvents_();
  void fireOnListSizeChanged_(unsigned long size) const;
  // Whether a platform gets a row: the custom filters, then the filter dialog.
  virtual bool testShowPlatform_(unsigned long id) const;

private:
  struct Row;
  class Item;
  static FX::FXint listSortFunction(const FX::FXIconItem* a, const FX::FXIconItem* b);
  // Sorts rows as listSortFunction orders them, rows that sort equal keeping their order.
  void stableSortRows_(FX::FXIconItem** first, FX::FXIconItem** last) const;

  Row* row_(int index) const;
  // The row of a platform; null when it has none.
  FX::FXIconItem* rowOf_(unsigned long id) const;
  // Appends a row for the platform (`item` null) or brings the text of its row `item`
  // up to date; true when either changed the list.
  bool showPlatform_(unsigned long id, FX::FXIconItem* item);
  // Sorts the rows after a pass that appended `appended` rows at the end (all of them:
  // every row).
  void sortNewRows_(FX::FXint appended);
  // Removes the rows whose platform is marked absent (and rows without a record), with
  // their records, in one pass; after a full refresh also the rows it did not see. True
  // when one of them was selected.
  bool removeAbsentRows_(bool afterRefresh);
  // What FOX's recompute gives, without measuring each row where the rows allow it.
  void recomputeContent_();
  void tellTargetSelectionRemoved_();
  // Queues a host event, counting the removals queued for each platform.
  void queueEvent_(int event, unsigned long id);
  // Empties the queue.
  void dropQueuedEvents_();
  // Asks the processor for what the events some places ahead in the queue will read.
  void prefetchQueued_(std::size_t ahead) const;
  // Gives back what the index and the queue grew to in a burst once they hold far less.
  void shrinkAfterBurst_();

  // Arms the timer that handles the queued host events: 50 ms after the last of a
  // burst, but never put off past half a second after the burst's first event.
  void armAppEventTimer_();

  std::deque<SavedAppEvent> eventQueue_;
  // The events in the queue are numbered in the order they came: the front is
  // eventsTaken_, the next to come eventsQueued_.
  std::uint64_t eventsQueued_ = 0;
  std::uint64_t eventsTaken_ = 0;
  // How many adds wait in the queue, and the number of the last removal of each
  // platform queued while adds waited: an add before it is of a platform that is gone.
  // A burst of removals alone (a feed's time-outs) leaves the table empty.
  std::size_t queuedAdds_ = 0;
  // The number (plus one) of a platform's last removal queued while adds waited.
  IdTable<std::uint64_t> lastRemoval_;
  // The row of each platform (rows without a record are not in it).
  IdTable<FX::FXIconItem*> rows_;
  // The rows are in the order of the sort since it last ran (new rows appended at
  // the end aside): a pass's new rows are merged into them.
  bool rowsInOrder_ = true;
  // The rows of platforms the host removed during the pass (out of the index already).
  std::vector<FX::FXIconItem*> removed_;
  // Full refreshes so far: a row seen by the last one carries its number.
  std::uint64_t refreshes_ = 0;
  // The rows this list made with a record and still holds.
  FX::FXint recordRows_ = 0;
  // The rows made through this list (an item made elsewhere and handed over is not), those
  // of them with a text and those with a small icon: what the height of a row depends on.
  FX::FXint madeRows_ = 0;
  FX::FXint textRows_ = 0;
  FX::FXint iconRows_ = 0;
  // Those of the rows made through this list that are selected.
  FX::FXint selectedRows_ = 0;
  std::chrono::steady_clock::time_point eventsWaitingSince_;
  PUCategoryFilter::Manager* filterManager_ = nullptr;
  PUCategoryFilter::FilterDialog* filterDialog_ = nullptr;
  std::vector<CustomFilter*> customFilters_;
  bool reverse_ = false;
  int sortColumn_ = 0;
  CustomSort* alphabeticalSort_ = nullptr;
  CustomSort* integerSort_ = nullptr;
  const CustomSort* nameSort_ = nullptr;
  int refreshInterval_ = 0;
  bool showOriginalId_ = false;
  bool showPointCount_ = false;
  std::vector<ListObserver*> observers_;
  std::chrono::milliseconds longestPass_{100};
};
}

#endif
