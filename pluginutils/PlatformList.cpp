#include "pluginutils/PlatformList.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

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
// A pass asks for the memory an event will read this many events before it handles it.
constexpr std::size_t EVENTS_AHEAD = 8;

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

// The rows a pass removes, looked up by their address: open addressing, the address
// spread by Fibonacci hashing. A few rows get sixteen places each, so that the look-up
// of a row that stays (every row of the list, at each pass) mostly meets an empty place
// at once; many rows (a burst that empties the list) two each.
class RowSet
{
public:
  explicit RowSet(const std::vector<FX::FXIconItem*>& rows)
  {
    if (rows.empty())
      return;
    constexpr std::size_t kFew = 4096;
    const std::size_t wanted = rows.size() * (rows.size() <= kFew ? 16 : 2);
    std::size_t size = 16;
    int bits = 4;
    while (size < wanted)
    {
      size *= 2;
      ++bits;
    }
    places_.assign(size, nullptr);
    shift_ = 64 - bits;
    size_ = rows.size();
    if (rows.size() <= kFew)
      filter_.assign(FILTER_BITS / 64, 0);
    for (FX::FXIconItem* row : rows)
    {
      if (!filter_.empty())
      {
        const std::size_t bit = filterBit_(row);
        filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
      }
      std::size_t at = place_(row);
      while (places_[at] != nullptr && places_[at] != row)
        at = (at + 1) & (size - 1);
      places_[at] = row;
    }
  }
  // The places among `rows` of the rows in the set, in order. With a few rows in the set
  // a row costs the test of one bit of a small filter, mostly.
  std::vector<FX::FXint> placesIn(FX::FXIconItem* const* rows, FX::FXint count) const
  {
    // A row is in the list once: there are as many places as rows in the set at most.
    std::vector<FX::FXint> found(size_);
    if (places_.empty())
      return {};
    FX::FXint* const out = found.data();
    std::size_t taken = 0;
    const std::size_t room = size_;
    const std::uint64_t* const filter = filter_.data();
    if (filter == nullptr)
    {
      for (FX::FXint at = 0; at < count; ++at)
      {
        if (contains(rows[at]) && taken < room)
          out[taken++] = at;
      }
    }
    else
    {
      for (FX::FXint at = 0; at < count; ++at)
      {
        const std::size_t bit = filterBit_(rows[at]);
        if (((filter[bit / 64] >> (bit % 64)) & 1u) != 0 && contains(rows[at]) && taken < room)
          out[taken++] = at;
      }
    }
    found.resize(taken);
    return found;
  }
  bool contains(const FX::FXIconItem* row) const
  {
    if (places_.empty())
      return false;
    const std::size_t mask = places_.size() - 1;
    for (std::size_t at = place_(row);; at = (at + 1) & mask)
    {
      const FX::FXIconItem* const there = places_[at];
      if (there == row)
        return true;
      if (there == nullptr)
        return false;
    }
  }

private:
  // A bit for each 16-byte step of the addresses, over a window of a megabyte: rows a few
  // dozen bytes apart get bits of their own.
  static constexpr std::size_t FILTER_BITS = std::size_t{1} << 16;
  static std::size_t filterBit_(const FX::FXIconItem* row)
  {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(row) >> 4) & (FILTER_BITS - 1);
  }

  std::size_t place_(const FX::FXIconItem* row) const
  {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(row));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  std::vector<FX::FXIconItem*> places_;
  std::vector<std::uint64_t> filter_;
  std::size_t size_ = 0;  // the rows given
  int shift_ = 60;
};
}

namespace
{
// Rows in the order of their addresses: a radix sort of the addresses' bits that differ,
// eleven bits a pass (a comparison sort of 200,000 rows took a tenth of their deletion).
void sortByAddress(std::vector<FX::FXIconItem*>& rows)
{
  if (rows.size() < 64)
  {
    std::sort(rows.begin(), rows.end(), std::less<FX::FXIconItem*>());
    return;
  }
  const auto address = [](const FX::FXIconItem* row) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(row));
  };
  std::uint64_t low = address(rows.front());
  std::uint64_t high = low;
  for (const FX::FXIconItem* row : rows)
  {
    low = std::min(low, address(row));
    high = std::max(high, address(row));
  }
  // Rows are 16 bytes apart at least: the lowest four bits tell nothing.
  int bits = 0;
  for (std::uint64_t span = (high - low) >> 4; span != 0; span >>= 1)
    ++bits;
  constexpr int kStep = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kStep;
  std::vector<FX::FXIconItem*> other(rows.size());
  std::vector<std::size_t> starts(kBuckets);
  for (int shift = 0; shift < bits; shift += kStep)
  {
    std::fill(starts.begin(), starts.end(), 0);
    const auto bucket = [&](const FX::FXIconItem* row) {
      return static_cast<std::size_t>(((address(row) - low) >> (4 + shift)) & (kBuckets - 1));
    };
    for (const FX::FXIconItem* row : rows)
      ++starts[bucket(row)];
    std::size_t at = 0;
    for (std::size_t& start : starts)
    {
      const std::size_t n = start;
      start = at;
      at += n;
    }
    for (FX::FXIconItem* row : rows)
      other[starts[bucket(row)]++] = row;
    rows.swap(other);
  }
}
}

// The data of every row.
struct PlatformList::Row
{
  unsigned long id;
  PlatformList* list;
  // The first sixteen bytes of the row's text, up to its first NUL, as two numbers whose
  // order is that of the bytes compared one by one as FOX's compare does: two rows
  // whose keys differ sort without reading their texts (elsewhere in memory).
  std::uint64_t key;
  std::uint64_t key2;
  std::uint64_t seen;  // the full refresh that last saw the platform
  bool present;  // false once the host removed the platform
  bool indexed;  // the row the list's index gives for its platform
};

namespace
{
// Bytes `from` to `from` + 7 of a text as a number, the first byte highest; from its
// first NUL on, zeros.
std::uint64_t sortKey(const FX::FXString& text, FX::FXint from)
{
  std::uint64_t key = 0;
  const char* const bytes = text.text();
  const FX::FXint length = text.length();
  for (FX::FXint k = 0; k < from; ++k)
  {
    if (k >= length || bytes[k] == 0)
      return 0;
  }
  for (FX::FXint k = 0; k < 8; ++k)
  {
    const FX::FXint at = from + k;
    const auto byte = at < length ? static_cast<unsigned char>(bytes[at]) : 0u;
    if (byte == 0)
      return k == 0 ? 0 : key << (8 * (8 - k));
    key = (key << 8) | byte;
  }
  return key;
}
}

// A row of the list: it keeps the list's tally of what a row's height depends on (a text
// or none, a small icon or none) and of the selected rows as it is made, changed and
// deleted. A platform's row carries its record: the item and what the list knows of its
// platform are one block of memory.
class PlatformList::Item : public FX::FXIconItem
{
public:
  // A row without a record (FOX's own calls: createItem).
  Item(PlatformList& list, const FX::FXString& text, FX::FXIcon* big, FX::FXIcon* mini, void* data)
      : FX::FXIconItem(text, big, mini, data), list_(list), row_{0, &list, 0, 0, 0, false, false}
  {
    made_();
  }
  // The row of a platform, its text taken from `text` (left empty).
  Item(PlatformList& list, FX::FXString& text, unsigned long id)
      : FX::FXIconItem(FX::FXString::null, nullptr, nullptr, nullptr), list_(list),
        row_{id, &list, 0, 0, list.refreshes_, true, true}
  {
    label.adopt(text);
    keep_();
    data = &row_;
    made_();
  }
  ~Item() override
  {
    tally_(-1);
    list_.selectedRows_ -= isSelected() ? 1 : 0;
    --list_.madeRows_;
  }
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  void setText(const FX::FXString& text) override
  {
    tally_(-1);
    FX::FXIconItem::setText(text);
    keep_();
    tally_(1);
  }
  void setMiniIcon(FX::FXIcon* icon, FX::FXbool owned) override
  {
    tally_(-1);
    FX::FXIconItem::setMiniIcon(icon, owned);
    tally_(1);
  }
  void setSelected(FX::FXbool selected) override
  {
    const bool was = isSelected();
    FX::FXIconItem::setSelected(selected);
    list_.selectedRows_ += (isSelected() ? 1 : 0) - (was ? 1 : 0);
  }

  // Asks the processor for the row's text, to be read or freed soon.
  void prefetchText() const { __builtin_prefetch(label.text()); }

private:
  void keep_()
  {
    row_.key = sortKey(label, 0);
    row_.key2 = sortKey(label, 8);
  }
  void made_()
  {
    ++list_.madeRows_;
    tally_(1);
  }
  void tally_(int sign)
  {
    list_.textRows_ += label.empty() ? 0 : sign;
    list_.iconRows_ += miniIcon == nullptr ? 0 : sign;
  }

  PlatformList& list_;
  Row row_;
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
  // The rows (and the records in them) tell this list when they go: they go before it.
  FX::FXIconList::clearItems(false);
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

FX::FXIconItem* PlatformList::createItem(const FX::FXString& text, FX::FXIcon* big, FX::FXIcon* mini, void* ptr)
{
  return new Item(*this, text, big, mini, ptr);
}

FX::FXint PlatformList::getContentWidth()
{
  if ((flags & FLAG_RECALC) != 0)
    recomputeContent_();
  return FX::FXIconList::getContentWidth();
}

FX::FXint PlatformList::getContentHeight()
{
  if ((flags & FLAG_RECALC) != 0)
    recomputeContent_();
  return FX::FXIconList::getContentHeight();
}

void PlatformList::recomputeContent_()
{
  // FOX's recompute asks every row for its width and height each time the list is laid
  // out (after every pass of a burst), reading every row and its text from all over the
  // memory: in the detailed mode it then takes the header's width for every row, and a
  // row's height is that of the font with a text, less without one, unless the row has a
  // small icon. With rows made here and none with an icon, a row of each kind there gives
  // the height.
  constexpr FX::FXuint measuredModes = FX::ICONLIST_BIG_ICONS | FX::ICONLIST_MINI_ICONS | FX::ICONLIST_AUTOSIZE;
  const FX::FXint count = items.no();
  if ((options & measuredModes) != 0 || madeRows_ != count || iconRows_ != 0)
  {
    recompute();
    return;
  }
  static const FX::FXIconItem withText("x");
  static const FX::FXIconItem withoutText(FX::FXString::null);
  itemWidth = 1;
  itemHeight = 1;
  if (textRows_ > 0)
    itemHeight = std::max(itemHeight, withText.getHeight(this));
  if (textRows_ < count)
    itemHeight = std::max(itemHeight, withoutText.getHeight(this));
  itemWidth = header->getDefaultWidth();
  getrowscols(nrows, ncols, width, height);
  flags &= ~FLAG_RECALC;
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

FX::FXIconItem* PlatformList::rowOf_(unsigned long id) const { return rows_.find(id); }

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
  FX::FXString text = getListText_(id);
  if (item == nullptr)
  {
    auto* row = new Item(*this, text, id);
    appendItem(row, false);
    rows_.set(id, row);
    ++recordRows_;
    return true;
  }
  static_cast<Row*>(item->getData())->seen = refreshes_;
  if (item->getText() == text)
    return false;
  item->setText(text);
  rowsInOrder_ = false;
  recalc();
  return true;
}

bool PlatformList::removeAbsentRows_(bool afterRefresh)
{
  // FOX's removeItem shifts the rest of the list and moves the anchor, current, extent,
  // cursor and viewable marks once for each row: row by row, n removals cost n squared.
  // Here the rows that stay close up in one pass, and each mark ends where the removals
  // one by one would have left it: on the first row that stays at or after it, else on
  // the last row that stays (-1 when none does).
  //
  // After a few of the host's removals the rows that go are those the pass took out of
  // the index: the rows that stay are told from them by their address alone, without
  // reading a row or its record (a pass of a few removals in a list of 200,000 rows read
  // every row and record, some 400,000 cache misses). Where many go (a burst that empties
  // the list), a full refresh (it looks at every platform anyway) and a pass while the
  // list holds rows it did not make with a record (which go too), every row's record is
  // read, the rows some places ahead asked for while one is looked at.
  //
  // The rows that go are deleted in the order of their addresses: the memory of the rows
  // and of their texts, and the allocator's own notes beside them, are then gone through
  // from one end to the other rather than at random.
  constexpr FX::FXint AHEAD = 16;
  const FX::FXint count = items.no();
  FX::FXIconItem** const rows = items.data();
  const FX::FXint currentBefore = current;
  std::vector<FX::FXIconItem*> going;
  std::vector<FX::FXint> gone;  // the places of the rows that go, in order
  FX::FXint kept = 0;
  std::size_t indexedGoing = 0;  // rows that go and are in the index
  const bool byAddress =
      !afterRefresh && recordRows_ == count && removed_.size() * 4 < static_cast<std::size_t>(count);
  if (byAddress)
  {
    // The places of the rows that go are found reading the rows' addresses only (a bit
    // of a small filter each, for a few rows), then the rows between them move up a run
    // at a time.
    going.swap(removed_);
    const RowSet set(going);
    gone = set.placesIn(rows, count);
    kept = gone.empty() ? count : gone.front();
    for (std::size_t k = 0; k < gone.size(); ++k)
    {
      const FX::FXint runStart = gone[k] + 1;
      const FX::FXint runEnd = k + 1 < gone.size() ? gone[k + 1] : count;
      std::move(rows + runStart, rows + runEnd, rows + kept);
      kept += runEnd - runStart;
    }
  }
  else
  {
    sortByAddress(removed_);
    for (FX::FXIconItem* item : removed_)
    {
      if (Row* row = static_cast<Row*>(item->getData()))
      {
        row->present = false;
        row->indexed = false;
      }
    }
    removed_.clear();
    for (FX::FXint from = 0; from < count; ++from)
    {
      if (from + AHEAD < count)
        __builtin_prefetch(rows[from + AHEAD]);
      FX::FXIconItem* const item = rows[from];
      const Row* row = static_cast<const Row*>(item->getData());
      if (row != nullptr && row->present && (!afterRefresh || row->seen == refreshes_))
      {
        rows[kept++] = item;
        continue;
      }
      indexedGoing += row != nullptr && row->indexed ? 1 : 0;
      going.push_back(item);
      gone.push_back(from);
    }
  }
  if (going.empty())
    return false;

  // Rows still in the index leave it as they go, each place asked for some rows ahead;
  // when every row of the index goes (a refresh finding every platform gone) the index is
  // emptied at once.
  const bool indexEmptied = indexedGoing != 0 && indexedGoing == rows_.size();
  sortByAddress(going);
  bool removedSelected = false;
  const std::size_t goingCount = going.size();
  for (std::size_t k = 0; k < goingCount; ++k)
  {
    if (k + AHEAD < goingCount)
      __builtin_prefetch(going[k + AHEAD]);
    if (k + AHEAD / 2 < goingCount)
    {
      if (const Row* ahead = static_cast<const Row*>(going[k + AHEAD / 2]->getData()))
      {
        static_cast<const Item*>(going[k + AHEAD / 2])->prefetchText();
        if (!byAddress && !indexEmptied && ahead->indexed)
          rows_.prefetch(ahead->id);
      }
    }
    FX::FXIconItem* const item = going[k];
    removedSelected = item->isSelected() || removedSelected;
    if (Row* row = static_cast<Row*>(item->getData()))
    {
      // A row the host removed left the index at once (which may hold a new row of the
      // same platform by now).
      if (!byAddress && !indexEmptied && row->indexed)
        rows_.erase(row->id);
      --recordRows_;
    }
    delete item;
  }
  if (indexEmptied)
    rows_.clear();
  const bool currentRemoved = std::binary_search(gone.begin(), gone.end(), currentBefore);
  items.no(kept);
  for (FX::FXint* mark : {&anchor, &current, &extent, &cursor, &viewable})
  {
    if (*mark < 0)
      continue;
    const auto goneBefore = std::lower_bound(gone.begin(), gone.end(), *mark) - gone.begin();
    const FX::FXint keptBefore = *mark - static_cast<FX::FXint>(goneBefore);
    *mark = keptBefore < kept ? keptBefore : kept - 1;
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
  // The rows this refresh sees carry its number: the others go at its end.
  ++refreshes_;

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

  if (removeAbsentRows_(true))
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
  // Rows of removed platforms leave the index of rows at once and all go together at
  // the end of the pass.
  bool removedSelected = false;
  const auto removeAbsent = [&]() {
    if (!removed_.empty())
      removedSelected = removeAbsentRows_(false) || removedSelected;
  };

  // The index grows once for the adds that wait, not step by step (each step moves every
  // entry it holds).
  if (queuedAdds_ != 0)
    rows_.reserve(rows_.size() + queuedAdds_);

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
    // The index's places for the events a few ahead are on their way while this one is
    // handled: in a list of 200,000 rows each look-up would wait for the memory.
    prefetchQueued_(EVENTS_AHEAD);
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
        if (!lastRemoval_.empty() && lastRemoval_.find(event.id) == number + 1)
          lastRemoval_.erase(event.id);
        if (FX::FXIconItem* const item = rows_.erase(event.id))
          removed_.push_back(item);
        break;
      }
      case EVENT_PLATFORM_ADDED:
      {
        // A platform added and removed again within the burst is gone by now: the host
        // no longer knows its id, and would refuse every question about it.
        --queuedAdds_;
        if (!lastRemoval_.empty() && lastRemoval_.find(event.id) > number + 1)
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

namespace
{
// The first of the rows in [from, to) that `item` goes before (`to` when none), as
// std::upper_bound finds it. Each step asks for the rows of both of the next step's
// places while it compares: in a long list each row compared is a cache miss, and the
// next one is then on its way while this one comes.
template <class Before>
FX::FXint upperBound(FX::FXIconItem* const* rows, FX::FXint from, FX::FXint to, const FX::FXIconItem* item,
                     Before before)
{
  FX::FXint low = from;
  FX::FXint length = to - from;
  while (length > 0)
  {
    const FX::FXint half = length / 2;
    const FX::FXint right = length - half - 1;
    if (half > 0)
      __builtin_prefetch(rows[low + half / 2]);
    if (right > 0)
      __builtin_prefetch(rows[low + half + 1 + right / 2]);
    if (before(item, rows[low + half]))
    {
      length = half;
    }
    else
    {
      low += half + 1;
      length = right;
    }
  }
  return low;
}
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
  stableSortRows_(first, first + count);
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
  // the first, and moves the rows after that place once. Each place is looked for from
  // the place of the new row after it, in steps that double, then halve: a row costs the
  // logarithm of the rows between the two places, not of the whole list, so a pass of
  // k new rows among n compares some k log(n/k) rows (k log n with a plain search: at
  // every pass of a burst into a list of 200,000 rows, seventeen comparisons a row, each
  // reading a row and its text far apart in memory).
  const FX::FXint count = items.no();
  const FX::FXint kept = count - appended;
  if (appended <= 0 || kept <= 0 || !rowsInOrder_)
  {
    sortItems();
    return;
  }
  FX::FXIconItem** const first = items.data();
  const auto before = [](const FX::FXIconItem* a, const FX::FXIconItem* b) { return listSortFunction(a, b) < 0; };
  // The current row stays current: a row before stays or moves once, a new row is found
  // among the new ones (not among all of them: a pass of a feed would read every row).
  const FX::FXint currentBefore = current >= 0 && current < count ? current : -1;
  FX::FXIconItem* const currentItem = currentBefore >= 0 ? items[currentBefore] : nullptr;
  stableSortRows_(first + kept, first + count);
  const FX::FXint currentFresh =
      currentBefore >= kept ? static_cast<FX::FXint>(std::find(first + kept, first + count, currentItem) - first) - kept
                            : -1;
  if (!before(first[kept], first[kept - 1]))
  {
    if (currentFresh >= 0)
      current = kept + currentFresh;
    return;
  }
  const FX::FXint currentKept = currentBefore < kept ? currentBefore : -1;
  FX::FXint currentAfter = -1;
  const std::vector<FX::FXIconItem*> fresh(first + kept, first + count);
  FX::FXint unplaced = kept;  // the rows before it are still where they were
  FX::FXint end = count;      // the rows from it on are in their places
  for (FX::FXint k = appended - 1; k >= 0; --k)
  {
    FX::FXIconItem* const item = fresh[static_cast<std::size_t>(k)];
    // After the rows before it and the rows equal to it: the first of the unplaced rows
    // that it goes before (`unplaced` when none). It is at `high` or before, after `low`.
    FX::FXint high = unplaced;
    FX::FXint low = unplaced - 1;
    // The steps pay when the places are close (k new rows among n, some n/k apart: twice
    // log(n/k) comparisons against log n when n/k is below the square root of n).
    const long long left = k + 1;
    if (left * left < unplaced)
      low = -1;
    for (long step = 1; low >= 0 && before(item, first[low]); step *= 2)
    {
      high = low;
      low = static_cast<FX::FXint>(std::max<long>(high - step, -1));
    }
    const FX::FXint from = std::max<FX::FXint>(low + 1, 0);
    const FX::FXint at = upperBound(first, from, high, item, before);
    if (currentKept >= at && currentKept < unplaced)
      currentAfter = currentKept + (end - unplaced);
    std::move_backward(first + at, first + unplaced, first + end);
    end -= unplaced - at;
    unplaced = at;
    first[--end] = item;
    if (k == currentFresh)
      currentAfter = end;
  }
  if (currentKept >= 0 && currentKept < unplaced)
    currentAfter = currentKept;
  if (currentItem != nullptr)
    current = currentAfter;
  recalc();
}

void PlatformList::stableSortRows_(FX::FXIconItem** first, FX::FXIconItem** last) const
{
  const auto before = [](const FX::FXIconItem* a, const FX::FXIconItem* b) { return listSortFunction(a, b) < 0; };
  if (sortColumn_ != 0 || nameSort_ != alphabeticalSort_)
  {
    std::stable_sort(first, last, before);
    return;
  }
  // By their names in byte order: the rows' keys are read once, into an array sorted in
  // place of the rows (each comparison of rows would read two rows from all over the
  // memory); only rows whose keys are equal compare their texts.
  struct Keyed
  {
    std::uint64_t key;
    std::uint64_t key2;
    FX::FXIconItem* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<std::size_t>(last - first));
  constexpr std::ptrdiff_t AHEAD = 16;
  for (FX::FXIconItem** at = first; at != last; ++at)
  {
    if (last - at > AHEAD)
      __builtin_prefetch(at[AHEAD]);
    const Row* row = static_cast<const Row*>((*at)->getData());
    if (row == nullptr)
    {
      std::stable_sort(first, last, before);
      return;
    }
    keyed.push_back(Keyed{row->key, row->key2, *at});
  }
  const bool reverse = reverse_;
  std::stable_sort(keyed.begin(), keyed.end(), [reverse](const Keyed& a, const Keyed& b) {
    int order;
    if (a.key != b.key)
      order = a.key < b.key ? -1 : 1;
    else if (a.key2 != b.key2)
      order = a.key2 < b.key2 ? -1 : 1;
    else
      order = sign(FX::compare(a.item->getText(), b.item->getText()));
    return reverse ? order > 0 : order < 0;
  });
  for (const Keyed& row : keyed)
    *first++ = row.item;
}

FX::FXint PlatformList::listSortFunction(const FX::FXIconItem* a, const FX::FXIconItem* b)
{
  const auto* rowA = static_cast<const Row*>(a->getData());
  const auto* rowB = static_cast<const Row*>(b->getData());
  if (rowA == nullptr || rowB == nullptr)
    return sign(FX::compare(a->getText(), b->getText()));
  const PlatformList& list = *rowA->list;
  int order;
  if (list.sortColumn_ == 0 && list.nameSort_ == list.alphabeticalSort_)
  {
    // Equal texts are equal in byte order too: one comparison serves both. Texts whose
    // first bytes differ are told apart by their keys.
    if (rowA->key != rowB->key)
      order = rowA->key < rowB->key ? -1 : 1;
    else if (rowA->key2 != rowB->key2)
      order = rowA->key2 < rowB->key2 ? -1 : 1;
    else
      order = sign(FX::compare(a->getText(), b->getText()));
  }
  else if (a->getText() == b->getText())
  {
    return 0;
  }
  else if (list.sortColumn_ == 0)
  {
    order = list.nameSort_->sort(rowA->id, a->getText(), rowB->id, b->getText());
  }
  else
  {
    order = list.integerSort_->sort(rowA->id, a->getText().section('\t', list.sortColumn_), rowB->id,
                                    b->getText().section('\t', list.sortColumn_));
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

bool PlatformList::hasSelection() const
{
  // Rows handed to the list from elsewhere do not count their selection.
  const FX::FXint count = items.no();
  if (madeRows_ == count)
    return selectedRows_ > 0;
  for (FX::FXint i = 0; i < count; ++i)
  {
    if (items[i]->isSelected())
      return true;
  }
  return false;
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
    lastRemoval_.set(id, number + 1);
}

void PlatformList::dropQueuedEvents_()
{
  eventQueue_.clear();
  eventsTaken_ = eventsQueued_;
  queuedAdds_ = 0;
  lastRemoval_.clear();
}

void PlatformList::prefetchQueued_(std::size_t ahead) const
{
  if (eventQueue_.size() <= ahead)
    return;
  const unsigned long id = eventQueue_[ahead].id;
  rows_.prefetch(id);
  lastRemoval_.prefetch(id);
}

void PlatformList::shrinkAfterBurst_()
{
  // A table keeps the places of its largest size: a list that held 200,000 rows for a
  // while and holds a few now gives the rest back.
  rows_.shrinkToFit();
  lastRemoval_.shrinkToFit();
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
