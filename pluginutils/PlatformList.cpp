#include "pluginutils/PlatformList.h"

#include <algorithm>
#include <chrono>
#include <string>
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
};

FXDEFMAP(PlatformList) PlatformListMap[] = {
    FXMAPFUNC(FX::SEL_TIMEOUT, PlatformList::ID_TIMEOUT_APP_EVENT, PlatformList::onTimeoutAppEvent),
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

int PlatformList::getIndex_(unsigned long id) const
{
  for (FX::FXint i = 0; i < getNumItems(); ++i)
  {
    const Row* row = row_(i);
    if (row != nullptr && row->id == id)
      return i;
  }
  return -1;
}

bool PlatformList::showPlatform_(unsigned long id, int index)
{
  const FX::FXString text = getListText_(id);
  if (index < 0)
  {
    appendItem(text, nullptr, nullptr, new Row{id, this, true}, false);
    return true;
  }
  row_(index)->present = true;
  if (getItemText(index) == text)
    return false;
  setItemText(index, text);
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
  std::unordered_map<unsigned long, int> rows;
  for (FX::FXint i = 0; i < getNumItems(); ++i)
  {
    if (Row* row = row_(i))
    {
      row->present = false;
      rows.emplace(row->id, i);
    }
  }

  bool changed = false;
  if (PIData::isScenarioInitialized())
  {
    std::vector<unsigned long> ids;
    PIData::getPlatformList(&ids);
    for (unsigned long id : ids)
    {
      if (!testShowPlatform_(id))
        continue;
      const auto found = rows.find(id);
      const int index = found == rows.end() ? -1 : found->second;
      changed = showPlatform_(id, index) || changed;
      if (index < 0)
        rows.emplace(id, getNumItems() - 1);
    }
  }

  if (removeAbsentRows_())
    tellTargetSelectionRemoved_();
  if (changed)
    sortItems();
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
  // The row of each platform, made once when first needed. Rows of removed platforms
  // are only marked absent during the pass and all go together at its end, and new
  // rows are appended, so the row numbers stay true for the whole pass (a full
  // refresh, which moves rows, drops the map).
  std::unordered_map<unsigned long, int> rows;
  bool rowsKnown = false;
  auto knowRows = [&]() {
    if (rowsKnown)
      return;
    rows.clear();
    rows.reserve(static_cast<std::size_t>(getNumItems()));
    for (FX::FXint i = 0; i < getNumItems(); ++i)
    {
      if (const Row* row = row_(i))
        rows.emplace(row->id, i);
    }
    rowsKnown = true;
  };
  bool absentRows = false;
  bool removedSelected = false;
  const auto removeAbsent = [&]() {
    if (absentRows)
      removedSelected = removeAbsentRows_() || removedSelected;
    absentRows = false;
  };

  std::list<SavedAppEvent> queue = std::move(eventQueue_);
  eventQueue_.clear();
  const auto passEnds = std::chrono::steady_clock::now() + longestPass_;
  // A platform added and removed again within the burst is gone by now: the host no
  // longer knows its id, and would refuse every question about it. Each platform's
  // last removal in the queue, by position.
  std::unordered_map<unsigned long, std::size_t> lastRemoval;
  std::size_t position = 0;
  for (const SavedAppEvent& event : queue)
  {
    if (event.event == EVENT_PLATFORM_REMOVED)
      lastRemoval[event.id] = position;
    ++position;
  }
  position = 0;
  for (auto next = queue.begin(); next != queue.end(); ++next)
  {
    if (position != 0 && position % EVENTS_BETWEEN_LOOKS == 0 && std::chrono::steady_clock::now() >= passEnds)
    {
      // The rest in the next pass, before whatever came meanwhile.
      eventQueue_.splice(eventQueue_.begin(), queue, next, queue.end());
      getApp()->addTimeout(this, ID_TIMEOUT_APP_EVENT, 0);
      eventsWaitingSince_ = std::chrono::steady_clock::now() - APP_EVENT_LONGEST_WAIT;
      break;
    }
    const SavedAppEvent& event = *next;
    const std::size_t at = position++;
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
        rowsKnown = false;
        break;
      case EVENT_PLATFORM_REMOVED:
      {
        knowRows();
        const auto found = rows.find(event.id);
        if (found != rows.end())
        {
          row_(found->second)->present = false;
          rows.erase(found);
          absentRows = true;
        }
        break;
      }
      case EVENT_PLATFORM_ADDED:
      {
        const auto removal = lastRemoval.find(event.id);
        if (removal != lastRemoval.end() && removal->second > at)
          break;
        if (testShowPlatform_(event.id))
        {
          knowRows();
          const auto found = rows.find(event.id);
          const int index = found == rows.end() ? -1 : found->second;
          if (showPlatform_(event.id, index))
          {
            changed = true;
            if (index < 0)
              ++appended;
            else
              retexted = true;
          }
          if (index < 0)
            rows.emplace(event.id, getNumItems() - 1);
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
  if (getNumItems() != reported)
    fireOnListSizeChanged_(static_cast<unsigned long>(getNumItems()));
}

void PlatformList::sortItems()
{
  // FOX's own sort (a shell sort) compares some n^1.5 pairs of rows; a merge sort
  // compares n log n, and rows that sort equal keep their order. As with FOX's, the
  // current row stays current, and the layout is redone only when rows moved.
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
  // (the same order as sorting them all, equal rows keeping their order).
  const FX::FXint count = items.no();
  const FX::FXint kept = count - appended;
  FX::FXIconItem** const first = items.data();
  const auto before = [](const FX::FXIconItem* a, const FX::FXIconItem* b) { return listSortFunction(a, b) < 0; };
  if (appended <= 0 || kept <= 0 || !std::is_sorted(first, first + kept, before))
  {
    sortItems();
    return;
  }
  FX::FXIconItem* const currentItem = current >= 0 && current < count ? items[current] : nullptr;
  std::stable_sort(first + kept, first + count, before);
  std::inplace_merge(first, first + kept, first + count, before);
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

void PlatformList::setSortFunction(const CustomSort* sort) { nameSort_ = sort != nullptr ? sort : alphabeticalSort_; }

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

void PlatformList::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  const int number = static_cast<int>(event);
  switch (number)
  {
    case EVENT_SCENARIO_CHANGED:
    case EVENT_SCENARIO_CLEARED:
      eventQueue_.clear();
      eventQueue_.push_back(SavedAppEvent{number, 0});
      armAppEventTimer_();
      break;
    case EVENT_PLATFORM_REMOVED:
    case EVENT_PLATFORM_ADDED:
      if (data != nullptr)
        eventQueue_.push_back(SavedAppEvent{number, *static_cast<const unsigned long*>(data)});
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
