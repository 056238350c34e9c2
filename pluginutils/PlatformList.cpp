#include "pluginutils/PlatformList.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <type_traits>
#include <unordered_map>

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

#include "framework/binding/PIApplication.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidPreferences.h"
#include "pluginutils/FilterDialog.h"

namespace PUPlatformList
{
CustomFilter::~CustomFilter() = default;
CustomSort::~CustomSort() = default;
PlatformList::ListObserver::~ListObserver() = default;

static_assert(static_cast<int>(PlatformList::ID_FILTER_CHANGED) == static_cast<int>(FX::FXIconList::ID_LAST),
              "the list's ids continue the icon-list numbering");

namespace
{
// Host application events the list acts on.
constexpr int EVENT_SCENARIO_CHANGED = 2;
constexpr int EVENT_SCENARIO_CLEARED = 3;
constexpr int EVENT_PLATFORM_REMOVED = 4;
constexpr int EVENT_PLATFORM_ADDED = 5;

// A burst of host events is handled once, this long after its last event...
constexpr FX::FXuint APP_EVENT_DELAY_MS = 50;
// ...but events that never pause (a live feed adding and removing platforms all the
// time) are handled at the latest this long after the first of them was queued: the
// timer then is not put off again, so the list follows the feed and its queue stays
// bounded.
constexpr std::chrono::milliseconds APP_EVENT_LONGEST_WAIT{500};
// A pass over the queue reads the clock every so many events.
constexpr std::size_t EVENTS_BETWEEN_LOOKS = 64;

struct Column
{
  const char* text;
  FX::FXint width;
};
const Column NAME_COLUMN = {"Name", 150};
const Column ORIGINAL_ID_COLUMN = {"Original ID", 75};
const Column POINT_COUNT_COLUMN = {"# Pts", 50};

int sign(long long value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Texts in FOX's byte order.
class AlphabeticalSort : public CustomSort
{
public:
  int sort(const unsigned long&, const FX::FXString& textA, const unsigned long&,
           const FX::FXString& textB) const override
  {
    if (textA < textB)
      return -1;
    return textB < textA ? 1 : 0;
  }
};

// Texts read as decimal integers.
class IntegerSort : public CustomSort
{
public:
  int sort(const unsigned long&, const FX::FXString& textA, const unsigned long&,
           const FX::FXString& textB) const override
  {
    const FX::FXlong a = FX::FXLongVal(textA, 10);
    const FX::FXlong b = FX::FXLongVal(textB, 10);
    return a < b ? -1 : (a > b ? 1 : 0);
  }
};
}

// The data of every row.
struct PlatformList::Row
{
  unsigned long id;
  PlatformList* list;
  bool present;  // seen during a full refresh
  bool indexed;  // the row the list's index gives for its platform
};

FXDEFMAP(PlatformList) PlatformListMap[] = {
    FXMAPFUNC(FX::SEL_TIMEOUT, PlatformList::ID_TIMEOUT_APP_EVENT, PlatformList::onTimeoutAppEvent),
    FXMAPFUNC(FX::SEL_CHORE, PlatformList::ID_TIMEOUT_APP_EVENT, PlatformList::onTimeoutAppEvent),
    FXMAPFUNC(FX::SEL_TIMEOUT, PlatformList::ID_TIMEOUT_REFRESH, PlatformList::onTimeoutRefresh),
    FXMAPFUNC(FX::SEL_COMMAND, PlatformList::ID_FILTER_CHANGED, PlatformList::onCmdFilterChanged),
    FXMAPFUNC(FX::SEL_COMMAND, FX::FXIconList::ID_HEADER_CHANGE, PlatformList::onCmdHeader),
    FXMAPFUNC(FX::SEL_UPDATE, FX::FXIconList::ID_HEADER_CHANGE, PlatformList::onUpdHeader),
    FXMAPFUNC(FX::SEL_KEYPRESS, 0, PlatformList::onKeyPress),
};
FXIMPLEMENT(PlatformList, FX::FXIconList, PlatformListMap, ARRAYNUMBER(PlatformListMap))

PlatformList::FireOnListSizeChange::FireOnListSizeChange(const PlatformList& list)
    : list_(list), count_(list.getNumItems())
{
}

PlatformList::FireOnListSizeChange::~FireOnListSizeChange()
{
  const FX::FXint now = list_.getNumItems();
  if (now != count_)
    list_.fireOnListSizeChanged_(static_cast<unsigned long>(now));
}

PlatformList::PlatformList() = default;

PlatformList::PlatformList(FX::FXComposite* parent, PUCategoryFilter::Manager* filterManager, bool showOriginalId,
                           bool showPointCount, FX::FXObject* target, FX::FXSelector message, FX::FXuint options,
                           FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h)
    : FX::FXIconList(parent, target, message, options, x, y, w, h), filterManager_(filterManager),
      alphabeticalSort_(new AlphabeticalSort), integerSort_(new IntegerSort), nameSort_(alphabeticalSort_),
      showOriginalId_(showOriginalId), showPointCount_(showPointCount)
{
  appendHeader(NAME_COLUMN.text, nullptr, NAME_COLUMN.width);
  if (showOriginalId_)
    appendHeader(ORIGINAL_ID_COLUMN.text, nullptr, ORIGINAL_ID_COLUMN.width);
  if (showPointCount_)
    appendHeader(POINT_COUNT_COLUMN.text, nullptr, POINT_COUNT_COLUMN.width);
  instantiateFilter_();
  setSortFunc(listSortFunction);
}

PlatformList::~PlatformList()
{
  getApp()->removeTimeout(this, ID_TIMEOUT_APP_EVENT);
  getApp()->removeChore(this, ID_TIMEOUT_APP_EVENT);
  getApp()->removeTimeout(this, ID_TIMEOUT_REFRESH);
  for (FX::FXint i = 0; i < getNumItems(); ++i)
  {
    delete row_(i);
    setItemData(i, nullptr);
  }
  delete filterDialog_;
  delete alphabeticalSort_;
  delete integerSort_;
}

void PlatformList::create()
{
  FX::FXIconList::create();
  if (filterDialog_ != nullptr)
    filterDialog_->create();
}

PlatformList::Row* PlatformList::row_(int index) const { return static_cast<Row*>(getItemData(index)); }

void PlatformList::instantiateFilter_()
{
  if (filterDialog_ != nullptr || filterManager_ == nullptr)
    return;
  filterDialog_ = new PUCategoryFilter::FilterDialog(
      *filterManager_, this, "Filter Platforms", this, ID_FILTER_CHANGED,
      FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_CLOSE | FX::DECOR_RESIZE, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2);
  if (id() != 0)
    filterDialog_->create();
}

bool PlatformList::testShowPlatform_(unsigned long id) const
{
  for (CustomFilter* filter : customFilters_)
  {
    if (!filter->passesFilter(id))
      return false;
  }
  return filterDialog_ == nullptr || filterDialog_->doesPlatformMatch(id);
}

FX::FXString PlatformList::getListText_(unsigned long id) const
{
  PIData::PIPlatformHeader header;
  if (PIData::getHeader(id, &header))
    return FX::FXString();
  std::string text = PIKorvid::getUseAlias(id) ? PIData::getObjectAlias(id) : header.name;
  // A tab would start another column.
  std::replace(text.begin(), text.end(), '\t', ' ');
  if (showOriginalId_)
    text += "\t" + std::to_string(header.originalId);
  if (showPointCount_)
    text += "\t" + std::to_string(PIData::getNumberDataPoints(id));
  return FX::FXString(text.c_str());
}

FX::FXIconItem* PlatformList::rowOf_(unsigned long id) const
{
  const auto found = rows_.find(id);
  return found != rows_.end() ? found->second : nullptr;
}

int PlatformList::getIndex_(unsigned long id) const
{
  const FX::FXIconItem* item = rowOf_(id);
  if (item == nullptr)
    return -1;
  for (FX::FXint i = 0; i < items.no(); ++i)
  {
    if (items[i] == item)
      return i;
  }
  return -1;
}

bool PlatformList::showPlatform_(unsigned long id, FX::FXIconItem* item)
{
  const FX::FXString text = getListText_(id);
  if (item == nullptr)
  {
    appendItem(text, nullptr, nullptr, new Row{id, this, true, true}, false);
    rows_[id] = items[items.no() - 1];
    return true;
  }
  static_cast<Row*>(item->getData())->present = true;
  if (item->getText() == text)
    return false;
  item->setText(text);
  rowsInOrder_ = false;
  recalc();
  return true;
}

bool PlatformList::removeAbsentRows_()
{
  // FOX's removeItem shifts the rest of the list and moves the anchor, current, extent,
  // cursor and viewable marks once for each row: row by row, n removals cost n squared.
  // Here the rows that stay close up in one pass, and each mark ends where the removals
  // one by one would have left it: on the first row that stays at or after it, else on
  // the last row that stays (-1 when none does).
  const FX::FXint count = items.no();
  FX::FXint* const marks[] = {&anchor, &current, &extent, &cursor, &viewable};
  constexpr int kMarks = 5;
  FX::FXint moved[kMarks] = {-1, -1, -1, -1, -1};
  bool placed[kMarks] = {false, false, false, false, false};
  const FX::FXint currentBefore = current;
  bool currentRemoved = false;
  bool removedSelected = false;
  FX::FXint kept = 0;
  for (FX::FXint from = 0; from < count; ++from)
  {
    FX::FXIconItem* item = items[from];
    Row* row = static_cast<Row*>(item->getData());
    if (row == nullptr || !row->present)
    {
      removedSelected = item->isSelected() || removedSelected;
      currentRemoved = currentRemoved || from == currentBefore;
      if (row != nullptr && row->indexed)
        rows_.erase(row->id);
      delete row;
      delete item;
      continue;
    }
    for (int k = 0; k < kMarks; ++k)
    {
      if (!placed[k] && *marks[k] >= 0 && *marks[k] <= from)
      {
        moved[k] = kept;
        placed[k] = true;
      }
    }
    items[kept++] = item;
  }
  if (kept == count)
    return false;
  items.no(kept);
  for (int k = 0; k < kMarks; ++k)
  {
    if (*marks[k] >= 0)
      *marks[k] = placed[k] ? moved[k] : kept - 1;
  }
  if (currentRemoved && current >= 0)
  {
    // As FOX does when the current row goes: the row now current takes the focus, and
    // is selected in browse mode.
    if (hasFocus())
      items[current]->setFocus(TRUE);
    constexpr FX::FXuint selectionMode = FX::ICONLIST_SINGLESELECT | FX::ICONLIST_BROWSESELECT;
    if ((options & selectionMode) == FX::ICONLIST_BROWSESELECT && items[current]->isEnabled())
      selectItem(current, false);
  }
  recalc();
  return removedSelected;
}

void PlatformList::tellTargetSelectionRemoved_()
{
  if (target != nullptr)
    target->handle(this, FXSEL(FX::SEL_COMMAND, message), nullptr);
}

void PlatformList::refreshList()
{
  FireOnListSizeChange sizeGuard(*this);
  for (FX::FXint i = 0; i < getNumItems(); ++i)
  {
    if (Row* row = row_(i))
      row->present = false;
  }

  bool changed = false;
  if (PIData::isScenarioInitialized())
  {
    std::vector<unsigned long> ids;
    PIData::getPlatformList(&ids);
    for (unsigned long id : ids)
    {
      if (testShowPlatform_(id))
        changed = showPlatform_(id, rowOf_(id)) || changed;
    }
  }

  if (removeAbsentRows_())
    tellTargetSelectionRemoved_();
  if (changed)
    sortItems();
  shrinkAfterBurst_();
  if (refreshInterval_ > 0)
    getApp()->addTimeout(this, ID_TIMEOUT_REFRESH, static_cast<FX::FXuint>(refreshInterval_));
}

void PlatformList::processAppEvents_()
{
  // The observers hear of the count at the end, unless a full refresh told them.
  FX::FXint reported = getNumItems();
  bool changed = false;
  // Rows appended in this pass (they end the list) and whether a row there took a new
  // text: the sort at the end merges the new rows into the sorted ones when it can.
  FX::FXint appended = 0;
  bool retexted = false;
  // Rows of removed platforms are only marked absent during the pass (and leave the
  // index of rows at once) and all go together at its end.
  bool absentRows = false;
  bool removedSelected = false;
  const auto removeAbsent = [&]() {
    if (absentRows)
      removedSelected = removeAbsentRows_() || removedSelected;
    absentRows = false;
  };

  const auto passEnds = std::chrono::steady_clock::now() + longestPass_;
  // Events are taken from the front: what a pass leaves is handled in the next one,
  // before whatever came meanwhile (queued at the back). The next pass is a chore of
  // FOX's, which runs once no input of the window system waits: a click or a key
  // during a long burst waits for one pass at most (as a timer it would wait for one
  // more pass at each event it brings: a menu opened seconds late).
  for (std::size_t handled = 0; !eventQueue_.empty(); ++handled)
  {
    if (handled != 0 && handled % EVENTS_BETWEEN_LOOKS == 0 && std::chrono::steady_clock::now() >= passEnds)
    {
      getApp()->removeTimeout(this, ID_TIMEOUT_APP_EVENT);
      getApp()->addChore(this, ID_TIMEOUT_APP_EVENT);
      break;
    }
    const SavedAppEvent event = eventQueue_.front();
    eventQueue_.pop_front();
    const std::uint64_t number = eventsTaken_++;
    switch (event.event)
    {
      case EVENT_SCENARIO_CHANGED:
      case EVENT_SCENARIO_CLEARED:
        removeAbsent();
        refreshList();
        reported = getNumItems();
        changed = false;
        appended = 0;
        retexted = false;
        break;
      case EVENT_PLATFORM_REMOVED:
      {
        const auto last = lastRemoval_.find(event.id);
        if (last != lastRemoval_.end() && last->second == number)
          lastRemoval_.erase(last);
        const auto found = rows_.find(event.id);
        if (found != rows_.end())
        {
          Row* const row = static_cast<Row*>(found->second->getData());
          row->present = false;
          row->indexed = false;
          rows_.erase(found);
          absentRows = true;
        }
        break;
      }
      case EVENT_PLATFORM_ADDED:
      {
        // A platform added and removed again within the burst is gone by now: the host
        // no longer knows its id, and would refuse every question about it.
        --queuedAdds_;
        const auto last = lastRemoval_.find(event.id);
        if (last != lastRemoval_.end() && last->second > number)
          break;
        if (testShowPlatform_(event.id))
        {
          FX::FXIconItem* const item = rowOf_(event.id);
          if (showPlatform_(event.id, item))
          {
            changed = true;
            if (item == nullptr)
              ++appended;
            else
              retexted = true;
          }
        }
        break;
      }
      default:
        break;
    }
  }
  removeAbsent();
  if (removedSelected)
    tellTargetSelectionRemoved_();
  if (changed)
    sortNewRows_(retexted ? getNumItems() : appended);
  if (eventQueue_.empty())
    shrinkAfterBurst_();
  if (getNumItems() != reported)
    fireOnListSizeChanged_(static_cast<unsigned long>(getNumItems()));
}

void PlatformList::sortItems()
{
  // FOX's own sort (a shell sort) compares some n^1.5 pairs of rows; a merge sort
  // compares n log n, and rows that sort equal keep their order. As with FOX's, the
  // current row stays current, and the layout is redone only when rows moved.
  rowsInOrder_ = true;
  const FX::FXint count = items.no();
  if (count < 2)
    return;
  FX::FXIconItem** const first = items.data();
  const auto before = [](const FX::FXIconItem* a, const FX::FXIconItem* b) { return listSortFunction(a, b) < 0; };
  if (std::is_sorted(first, first + count, before))
    return;
  FX::FXIconItem* const currentItem = current >= 0 && current < count ? items[current] : nullptr;
  std::stable_sort(first, first + count, before);
  if (currentItem != nullptr)
    current = static_cast<FX::FXint>(std::find(first, first + count, currentItem) - first);
  recalc();
}

void PlatformList::sortNewRows_(FX::FXint appended)
{
  // A burst in several passes would sort every row at each pass: the rows of a pass
  // are sorted alone and merged into the rows before them, when those are in order
  // (the same order as sorting them all, equal rows keeping their order). The merge
  // looks each new row's place up among the rows before it, from the last new row to
  // the first, and moves the rows after that place once: a pass compares some
  // k log n rows for its k new ones, not every row.
  const FX::FXint count = items.no();
  const FX::FXint kept = count - appended;
  if (appended <= 0 || kept <= 0 || !rowsInOrder_)
  {
    sortItems();
    return;
  }
  FX::FXIconItem** const first = items.data();
  const auto before = [](const FX::FXIconItem* a, const FX::FXIconItem* b) { return listSortFunction(a, b) < 0; };
  FX::FXIconItem* const currentItem = current >= 0 && current < count ? items[current] : nullptr;
  std::stable_sort(first + kept, first + count, before);
  if (!before(first[kept], first[kept - 1]))
    return;
  const std::vector<FX::FXIconItem*> fresh(first + kept, first + count);
  FX::FXint unplaced = kept;  // the rows before it are still where they were
  FX::FXint end = count;      // the rows from it on are in their places
  for (FX::FXint k = appended - 1; k >= 0; --k)
  {
    FX::FXIconItem* const item = fresh[static_cast<std::size_t>(k)];
    // After the rows before it and the rows equal to it.
    const FX::FXint at = static_cast<FX::FXint>(std::upper_bound(first, first + unplaced, item, before) - first);
    std::move_backward(first + at, first + unplaced, first + end);
    end -= unplaced - at;
    unplaced = at;
    first[--end] = item;
  }
  if (currentItem != nullptr)
    current = static_cast<FX::FXint>(std::find(first, first + count, currentItem) - first);
  recalc();
}

FX::FXint PlatformList::listSortFunction(const FX::FXIconItem* a, const FX::FXIconItem* b)
{
  const FX::FXString& textA = a->getText();
  const FX::FXString& textB = b->getText();
  const auto* rowA = static_cast<const Row*>(a->getData());
  const auto* rowB = static_cast<const Row*>(b->getData());
  if (rowA == nullptr || rowB == nullptr)
    return sign(FX::compare(textA, textB));
  const PlatformList& list = *rowA->list;
  int order;
  if (list.sortColumn_ == 0 && list.nameSort_ == list.alphabeticalSort_)
  {
    // Equal texts are equal in byte order too: one comparison serves both.
    order = sign(FX::compare(textA, textB));
  }
  else if (textA == textB)
  {
    return 0;
  }
  else if (list.sortColumn_ == 0)
  {
    order = list.nameSort_->sort(rowA->id, textA, rowB->id, textB);
  }
  else
  {
    order = list.integerSort_->sort(rowA->id, textA.section('\t', list.sortColumn_), rowB->id,
                                    textB.section('\t', list.sortColumn_));
  }
  return list.reverse_ ? -sign(order) : order;
}

unsigned long PlatformList::indexToID(int index) const
{
  if (index < 0 || index >= getNumItems())
    return 0;
  const Row* row = row_(index);
  return row != nullptr ? row->id : 0;
}

std::vector<unsigned long> PlatformList::getSelections() const
{
  std::vector<unsigned long> ids;
  for (FX::FXint i = 0; i < getNumItems(); ++i)
  {
    if (isItemSelected(i))
      ids.push_back(indexToID(i));
  }
  return ids;
}

std::vector<unsigned long> PlatformList::getPassingPlatforms() const
{
  std::vector<unsigned long> ids;
  ids.reserve(static_cast<std::size_t>(getNumItems()));
  for (FX::FXint i = 0; i < getNumItems(); ++i)
    ids.push_back(indexToID(i));
  return ids;
}

int PlatformList::select(unsigned long id)
{
  const int index = getIndex_(id);
  if (index < 0)
    return 1;
  selectItem(index, false);
  return 0;
}

int PlatformList::makeVisible(unsigned long id)
{
  const int index = getIndex_(id);
  if (index < 0)
    return 1;
  makeItemVisible(index);
  return 0;
}

int PlatformList::selectTopOfList()
{
  if (getNumItems() == 0)
    return 1;
  selectItem(0, false);
  return 0;
}

void PlatformList::killSelection() { FX::FXIconList::killSelection(false); }

void PlatformList::setAutoRefreshTimer(int milliseconds)
{
  if (milliseconds <= 0)
  {
    refreshInterval_ = 0;
    getApp()->removeTimeout(this, ID_TIMEOUT_REFRESH);
    return;
  }
  refreshInterval_ = milliseconds;
  getApp()->addTimeout(this, ID_TIMEOUT_REFRESH, static_cast<FX::FXuint>(milliseconds));
}

void PlatformList::addCustomFilter(CustomFilter* filter)
{
  customFilters_.push_back(filter);
  refreshList();
}

void PlatformList::removeCustomFilter(CustomFilter* filter)
{
  customFilters_.erase(std::remove(customFilters_.begin(), customFilters_.end(), filter), customFilters_.end());
  refreshList();
}

std::vector<CustomFilter*> PlatformList::getCustomFilters() const { return customFilters_; }

void PlatformList::setSortFunction(const CustomSort* sort)
{
  nameSort_ = sort != nullptr ? sort : alphabeticalSort_;
  rowsInOrder_ = false;
}

void PlatformList::setColumnWidths(const std::vector<int>& widths)
{
  const FX::FXint columns = header->getNumItems();
  for (int k = 0; k < 3 && k < static_cast<int>(widths.size()) && k < columns; ++k)
    setHeaderSize(k, widths[static_cast<std::size_t>(k)]);
}

std::vector<int> PlatformList::getColumnWidths() const
{
  std::vector<int> widths;
  for (FX::FXint k = 0; k < header->getNumItems(); ++k)
    widths.push_back(getHeaderSize(k));
  return widths;
}

void PlatformList::addObserver(ListObserver* observer) { observers_.push_back(observer); }

void PlatformList::removeObserver(ListObserver* observer)
{
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void PlatformList::fireOnListSizeChanged_(unsigned long size) const
{
  const std::vector<ListObserver*> observers = observers_;
  for (ListObserver* observer : observers)
    observer->onListSizeChanged(size);
}

void PlatformList::setFilterManager(PUCategoryFilter::Manager* filterManager)
{
  if (filterManager == filterManager_)
    return;
  filterManager_ = filterManager;
  if (filterDialog_ == nullptr)
    return;
  delete filterDialog_;
  filterDialog_ = nullptr;
  instantiateFilter_();
}

void PlatformList::showFilter()
{
  if (filterDialog_ != nullptr)
    filterDialog_->show(FX::PLACEMENT_CURSOR);
}

void PlatformList::hideFilter()
{
  if (filterDialog_ != nullptr)
    filterDialog_->hide();
}

void PlatformList::setEntityStateFilter(PUCategoryFilter::FilterFrame::FilterState state)
{
  if (filterDialog_ != nullptr)
    filterDialog_->setEntityStateFilter(state);
}

PUCategoryFilter::FilterFrame::FilterState PlatformList::entityStateFilter() const
{
  return filterDialog_ != nullptr ? filterDialog_->entityStateFilter()
                                  : PUCategoryFilter::FilterFrame::ACTIVE_AND_NOT_ACTIVE;
}

void PlatformList::armAppEventTimer_()
{
  const auto now = std::chrono::steady_clock::now();
  FX::FXApp* app = getApp();
  // A burst's next pass is on its way: it takes the new events after the rest.
  if (app->hasChore(this, ID_TIMEOUT_APP_EVENT))
    return;
  if (!app->hasTimeout(this, ID_TIMEOUT_APP_EVENT))
  {
    eventsWaitingSince_ = now;
    app->addTimeout(this, ID_TIMEOUT_APP_EVENT, APP_EVENT_DELAY_MS);
  }
  else if (now - eventsWaitingSince_ < APP_EVENT_LONGEST_WAIT)
  {
    // FOX puts a pending timer of the same target and identifier off.
    app->addTimeout(this, ID_TIMEOUT_APP_EVENT, APP_EVENT_DELAY_MS);
  }
}

void PlatformList::queueEvent_(int event, unsigned long id)
{
  eventQueue_.push_back(SavedAppEvent{event, id});
  const std::uint64_t number = eventsQueued_++;
  if (event == EVENT_PLATFORM_ADDED)
    ++queuedAdds_;
  else if (event == EVENT_PLATFORM_REMOVED && queuedAdds_ != 0)
    lastRemoval_[id] = number;
}

void PlatformList::dropQueuedEvents_()
{
  eventQueue_.clear();
  eventsTaken_ = eventsQueued_;
  queuedAdds_ = 0;
  lastRemoval_.clear();
}

void PlatformList::shrinkAfterBurst_()
{
  // A hash table keeps the buckets of its largest size: a list that held 200,000 rows
  // for a while and holds a few now gives the rest back.
  constexpr std::size_t kFewBuckets = 64;
  const auto shrink = [](auto& table) {
    if (table.bucket_count() > kFewBuckets && table.size() * 8 < table.bucket_count())
    {
      std::remove_reference_t<decltype(table)> smaller(table.begin(), table.end());
      table.swap(smaller);
    }
  };
  shrink(rows_);
  shrink(lastRemoval_);
}

void PlatformList::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  const int number = static_cast<int>(event);
  switch (number)
  {
    case EVENT_SCENARIO_CHANGED:
    case EVENT_SCENARIO_CLEARED:
      dropQueuedEvents_();
      queueEvent_(number, 0);
      armAppEventTimer_();
      break;
    case EVENT_PLATFORM_REMOVED:
    case EVENT_PLATFORM_ADDED:
      if (data != nullptr)
        queueEvent_(number, *static_cast<const unsigned long*>(data));
      armAppEventTimer_();
      break;
    default:
      break;
  }
  if (filterDialog_ != nullptr)
    filterDialog_->listenToPIAppEvents(event, data);
}

long PlatformList::onTimeoutAppEvent(FX::FXObject*, FX::FXSelector, void*)
{
  processAppEvents_();
  return 1;
}

long PlatformList::onTimeoutRefresh(FX::FXObject*, FX::FXSelector, void*)
{
  refreshList();
  return 1;
}

long PlatformList::onCmdFilterChanged(FX::FXObject*, FX::FXSelector, void*)
{
  refreshList();
  return 1;
}

long PlatformList::onCmdHeader(FX::FXObject*, FX::FXSelector, void* data)
{
  const auto index = static_cast<FX::FXint>(reinterpret_cast<FX::FXival>(data));
  getApp()->beginWaitCursor();
  if (index >= 0 && index <= 2)
  {
    sortColumn_ = index;
    reverse_ = !reverse_;
  }
  if (index <= 2)
    sortItems();
  getApp()->endWaitCursor();
  return 1;
}

long PlatformList::onUpdHeader(FX::FXObject*, FX::FXSelector, void*)
{
  for (FX::FXint column = 0; column < header->getNumItems(); ++column)
    header->setArrowDir(column, column == sortColumn_ ? (reverse_ ? TRUE : FALSE) : MAYBE);
  return 1;
}

long PlatformList::onKeyPress(FX::FXObject* sender, FX::FXSelector sel, void* data)
{
  const auto* event = static_cast<const FX::FXEvent*>(data);
  if (event != nullptr && (event->code == KEY_a || event->code == KEY_A) && (event->state & FX::CONTROLMASK))
    return handle(this, FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_SELECT_ALL), nullptr);
  return FX::FXIconList::onKeyPress(sender, sel, data);
}
}
