/*
 * Feeds two filtered lists from one map of entities, whose elements the list items point to
 * directly. A set for each list records which elements have an item there, so map, items and sets
 * have to change together. Entity events wait in a queue until a button's GUI update, show() or
 * loadValues() drains it. Each side's filter decides by name, then by categories, whether an
 * entity is listed, both for a single event and for a whole refill. A repeating timer hands the
 * scenario's current categories to both filters.
 */
#include "plugins/pairmeter/RangePairDialog.h"

#include <set>
#include <unordered_set>
#include <vector>

#include <fox-1.6/fx.h>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "plugins/pairmeter/EntityNames.h"
#include "plugins/pairmeter/PlatFilterDialog.h"
#include "plugins/pairmeter/TavenPrefs.h"
#include "pluginutils/CategoryData.h"

// FXMAPFUNCS covers a contiguous range of ids, so a new button's id has to stand between
// ID_ADD_PAIR and ID_END_SORT in the enum to reach these handlers. The timer's id lies after the
// range and has its own entry.
FXDEFMAP(RangePairDialog) RangePairDialogMap[] = {
    FXMAPFUNCS(FX::SEL_UPDATE, RangePairDialog::ID_ADD_PAIR, RangePairDialog::ID_END_SORT,
               RangePairDialog::onUpdControls),
    FXMAPFUNCS(FX::SEL_COMMAND, RangePairDialog::ID_ADD_PAIR, RangePairDialog::ID_END_SORT,
               RangePairDialog::onCmdControls),
    FXMAPFUNC(FX::SEL_TIMEOUT, RangePairDialog::ID_FILTER_TIMER, RangePairDialog::onFilterUpdateTimeout),
};
FXIMPLEMENT(RangePairDialog, FUDialogBox, RangePairDialogMap, ARRAYNUMBER(RangePairDialogMap))

namespace
{
constexpr FX::FXuint DIALOG_OPTIONS = FX::DECOR_ALL;
constexpr FX::FXint DEFAULT_WIDTH = 400;
constexpr FX::FXint VISIBLE_ROWS = 12;
}

// FXIMPLEMENT needs a default constructor to make objects from the class description; this one
// builds no widgets and starts no timer.
RangePairDialog::RangePairDialog() = default;

// FOX keeps a window that has an owner above that owner, which is what builtOnTop_ records. The
// constructor taking the application makes a free-standing window and leaves the flag false.
RangePairDialog::RangePairDialog(FX::FXWindow* owner, TavenPrefs* prefs, FX::FXObject* target, unsigned int message)
    : FUDialogBox(owner, "Add Range Pair", DIALOG_OPTIONS, 0, 0, DEFAULT_WIDTH, 0, 10, 10, 10, 10, 4, 4),
      target_(target), message_(message), builtOnTop_(true)
{
  build_(prefs);
}

RangePairDialog::RangePairDialog(FX::FXApp* app, TavenPrefs* prefs, FX::FXObject* target, unsigned int message)
    : FUDialogBox(app, "Add Range Pair", DIALOG_OPTIONS, 0, 0, DEFAULT_WIDTH, 0, 10, 10, 10, 10, 4, 4),
      target_(target), message_(message)
{
  build_(prefs);
}

void RangePairDialog::build_(TavenPrefs* prefs)
{
  using namespace FX;
  if (prefs != nullptr)
  {
    setMiniIcon(prefs->smallRangeIcon);
    setIcon(prefs->largeRangeIcon);
  }
  auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* columns = new FXHorizontalFrame(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  struct Side
  {
    const char* label;
    FXList** list;
    FXuint filter, refresh, sort;
  };
  // Each side carries the address of its list member, so the loop below fills beginList_ and
  // endList_ while both columns share one layout.
  const Side sides[] = {{"Begin Entity:", &beginList_, ID_BEGIN_FILTER, ID_BEGIN_REFRESH, ID_BEGIN_SORT},
                        {"End Entity:", &endList_, ID_END_FILTER, ID_END_REFRESH, ID_END_SORT}};
  for (const Side& side : sides)
  {
    auto* column = new FXVerticalFrame(columns, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXLabel(column, side.label, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    auto* frame = new FXVerticalFrame(column, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                      0, 0, 0, 0, 0);
    *side.list = new FXList(frame, nullptr, 0, LIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    (*side.list)->setSortFunc(FXList::ascending);
    // Tall enough to choose from at a glance (FOX's own default shows two rows and a half)
    (*side.list)->setNumVisible(VISIBLE_ROWS);
    auto* buttons = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXButton(buttons, "Filter...", nullptr, this, side.filter, BUTTON_NORMAL);
    new FXButton(buttons, "Refresh", nullptr, this, side.refresh, BUTTON_NORMAL);
    new FXButton(buttons, "Sort", nullptr, this, side.sort, BUTTON_NORMAL);
  }
  new FXHorizontalSeparator(outer, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto* bottom = new FXHorizontalFrame(outer, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  addButton_ = new FXButton(bottom, "Add Pair", nullptr, this, ID_ADD_PAIR, BUTTON_NORMAL);
  new FXButton(bottom, "Close", nullptr, this, FXDialogBox::ID_CANCEL, BUTTON_NORMAL);

  // Each filter dialog gets the id of its side's Refresh button, so that message from it takes the
  // same path as a click on the button.
  beginFilter_ = new PlatFilterDialog(this, this, ID_BEGIN_REFRESH);
  endFilter_ = new PlatFilterDialog(this, this, ID_END_REFRESH);
  // Comes after the lists exist, because it clears them before it reads the host. The dialog isn't
  // shown yet, so only the map is filled here; show() fills the lists.
  initEntityMap();
  getApp()->addTimeout(this, ID_FILTER_TIMER, FILTER_UPDATE_INTERVAL);
}

RangePairDialog::~RangePairDialog()
{
  // A timeout still pending would otherwise call into a deleted dialog.
  getApp()->removeTimeout(this, ID_FILTER_TIMER);
  // The filters go before categoryManager_, whose pointer syncFilterTreeLists_() handed them. In
  // the same way the lists are emptied before the elements their items point to are deleted.
  delete beginFilter_;
  delete endFilter_;
  delete categoryManager_;
  clearList_(beginList_);
  clearList_(endList_);
  for (auto& entry : entities_)
    delete entry.second;
  entities_.clear();
}

void RangePairDialog::create()
{
  FUDialogBox::create();
  // The filters are top-level windows, not children of this dialog, so the base class's create()
  // doesn't reach them.
  beginFilter_->create();
  endFilter_->create();
}

void RangePairDialog::show()
{
  FUDialogBox::show();
  getApp()->beginWaitCursor();
  processEvents_();
  loadValues(true, true);
  getApp()->endWaitCursor();
  setFocus();
}

// Walks the rows until it meets a selected one; the lists are single-select, so there is at most
// one. An item without an element gives 0, the same answer as no selection.
std::uint64_t RangePairDialog::selectedId_(FX::FXList* list)
{
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
  {
    if (list->isItemSelected(i))
    {
      const auto* element = static_cast<const ListDataElement*>(list->getItemData(i));
      return element != nullptr ? element->id : 0;
    }
  }
  return 0;
}

std::uint64_t RangePairDialog::getBeginEntity() const { return selectedId_(beginList_); }
std::uint64_t RangePairDialog::getEndEntity() const { return selectedId_(endList_); }

// Starts from an empty map, so pointers to earlier elements are no longer valid afterwards. Events
// still queued are applied to the new map later.
void RangePairDialog::initEntityMap()
{
  flushEntityMap();
  typedef int (*ListReader)(std::vector<unsigned long>*);
  const std::pair<ListReader, PIData::PIScenarioObjectType_t> kinds[] = {
      {&PIData::getPlatformList, PIData::PI_OBJECT_PLATFORM},
      {&PIData::getBeamList, PIData::PI_OBJECT_BEAM},
      {&PIData::getGateList, PIData::PI_OBJECT_GATE},
      {&PIData::getLaserList, PIData::PI_OBJECT_LASER},
      {&PIData::getLobList, PIData::PI_OBJECT_LOB}};
  for (const auto& kind : kinds)
  {
    std::vector<unsigned long> ids;
    kind.first(&ids);
    for (const unsigned long id : ids)
    {
      // An id reported by more than one reader keeps a single element, and the name from the later
      // kind in the table wins.
      ListDataElement*& slot = entities_[id];
      if (slot == nullptr)
        slot = new ListDataElement;
      slot->id = id;
      slot->name = pairmeter::headerName(id, kind.second);
    }
  }
  // A hidden dialog skips the refill, since show() does it anyway.
  if (shown())
    loadValues(true, true);
}

void RangePairDialog::flushEntityMap()
{
  getApp()->beginWaitCursor();
  // Both lists are cleared first, as their items and sets hold pointers to the elements deleted
  // next.
  clearList_(beginList_);
  clearList_(endList_);
  for (auto& entry : entities_)
    delete entry.second;
  entities_.clear();
  getApp()->endWaitCursor();
}

void RangePairDialog::modifyEntity(std::uint64_t id, int kind, const std::string& name)
{
  events_.push_back(EventStructure{id, kind, name});
}

void RangePairDialog::refilter_(const ListDataElement* element, bool renamed, FX::FXList* list,
                                const PlatFilterDialog* filter)
{
  if (passesFilter_(element->id, element->name, filter))
  {
    // The insert both tests and records membership: it succeeds only for an element without an
    // item, which then gets one. The const_cast is there because FOX keeps item data as a plain
    // void pointer.
    if (listed_(list).insert(element).second)
      list->appendItem(element->name.c_str(), nullptr, const_cast<ListDataElement*>(element));
    else if (renamed)  // the item looked for only then: headers come again and again
      list->setItemText(list->findItemByData(element), element->name.c_str());
  }
  else
    removeItemFromList_(element, list);
}

void RangePairDialog::processEvents_()
{
  if (events_.empty())
    return;
  // The items of the entities removed go together at the end, their elements after
  // them.
  std::unordered_set<const ListDataElement*> removed;
  while (!events_.empty())
  {
    // Copied, because pop_front() destroys the queued event.
    const EventStructure event = events_.front();
    events_.pop_front();
    if (event.kind == 0)
    {
      const auto found = entities_.find(event.id);
      // A removal for an id that isn't in the map is dropped.
      if (found == entities_.end() || found->second == nullptr)
        continue;
      // The element stays allocated until the end, so a new one can't get its address and pass for
      // already listed. If 7 is removed and its header then arrives in the same batch, the new
      // element gets its own item and only the old item goes at the end.
      removed.insert(found->second);
      entities_.erase(found);
    }
    else if (event.kind == 1)
    {
      // A known id takes the new name in place: one element and one item per id.
      ListDataElement*& slot = entities_[event.id];
      if (slot == nullptr)
        slot = new ListDataElement;
      // Compared before the name is overwritten. A new element starts with an empty name, so it
      // counts as renamed unless the header's name is empty too.
      const bool renamed = slot->name != event.name;
      slot->id = event.id;
      slot->name = event.name;
      refilter_(slot, renamed, beginList_, beginFilter_);
      refilter_(slot, renamed, endList_, endFilter_);
    }
  }
  if (removed.empty())
    return;
  removeItemsFromList_(removed, beginList_);
  removeItemsFromList_(removed, endList_);
  for (const ListDataElement* element : removed)
    delete element;
}

bool RangePairDialog::passesFilter_(std::uint64_t id, const std::string& name, const PlatFilterDialog* filter) const
{
  // An entity without a name is never listed, whatever the filter says.
  if (name.empty() || filter == nullptr)
    return false;
  // The name is tested first, so that the host is asked for categories only for entities whose
  // name matches.
  if (!filter->doesNameMatch(name))
    return false;
  std::map<std::string, std::string> values;
  PIData::retrieveCurrentCategoryData(id, &values);
  return filter->doesCategoryMatch(&values);
}

void RangePairDialog::addItemToList_(const ListDataElement* element, FX::FXList* list)
{
  if (listed_(list).insert(element).second)
    list->appendItem(element->name.c_str(), nullptr, const_cast<ListDataElement*>(element));
}

void RangePairDialog::removeItemFromList_(const ListDataElement* element, FX::FXList* list)
{
  // The set answers for unlisted elements without a search through the rows.
  if (listed_(list).erase(element) == 0)
    return;
  const FX::FXint index = list->findItemByData(element);
  if (index >= 0)
    list->removeItem(index);
}

void RangePairDialog::removeItemsFromList_(const std::unordered_set<const ListDataElement*>& elements,
                                           FX::FXList* list)
{
  std::unordered_set<const ListDataElement*>& listed = listed_(list);
  // Counts the elements that really have an item here; with none, the list isn't rebuilt and
  // doesn't lose its scroll position or redraw.
  std::size_t going = 0;
  for (const ListDataElement* element : elements)
    going += listed.erase(element);
  if (going == 0)
    return;
  struct Kept
  {
    FX::FXString text;
    void* data;
    bool selected;
  };
  std::vector<Kept> kept;
  kept.reserve(static_cast<std::size_t>(list->getNumItems()));
  // The current row stays current; where it goes, the first row after it that stays
  // is, else the last that stays (as removals one by one leave it).
  const FX::FXint current = list->getCurrentItem();
  // Becomes an index into the kept rows. With rows A, B, C, D, current row 1 and B and C removed,
  // D is the first kept row at or after 1 and gets index 1. If D goes too, the line after the loop
  // picks the last kept row, 0; with nothing kept it gives -1.
  FX::FXint newCurrent = -1;
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
  {
    const auto* element = static_cast<const ListDataElement*>(list->getItemData(i));
    if (elements.count(element) != 0)
      continue;
    if (newCurrent < 0 && current >= 0 && current <= i)
      newCurrent = static_cast<FX::FXint>(kept.size());
    kept.push_back(Kept{list->getItemText(i), list->getItemData(i), list->isItemSelected(i) != FALSE});
  }
  if (current >= 0 && newCurrent < 0)
    newCurrent = static_cast<FX::FXint>(kept.size()) - 1;
  // Not clearList_(), which would also empty the set, and that still has to name the kept
  // elements.
  list->clearItems();
  for (const Kept& k : kept)
  {
    const FX::FXint index = list->appendItem(k.text, nullptr, k.data);
    if (k.selected)
      list->selectItem(index);
  }
  if (list->getCurrentItem() != newCurrent)
    list->setCurrentItem(newCurrent);
}

// Items and set are emptied together: an element left in the set would count as listed, and
// addItemToList_() would never append it again.
void RangePairDialog::clearList_(FX::FXList* list)
{
  list->clearItems();
  listed_(list).clear();
}

std::unordered_set<const RangePairDialog::ListDataElement*>& RangePairDialog::listed_(const FX::FXList* list)
{
  // Any list other than beginList_ is taken for the end list, so only these two may be passed.
  return list == beginList_ ? inBeginList_ : inEndList_;
}

// Rows that still pass stay where they are and newly passing ones are appended in id order, the
// order of the map. Failing ones are gathered and removed in one rebuild.
void RangePairDialog::loadValues(bool begin, bool end)
{
  // Queued events go first, so that the walk below sees the current entities and names.
  processEvents_();
  const std::pair<FX::FXList*, PlatFilterDialog*> sides[] = {{begin ? beginList_ : nullptr, beginFilter_},
                                                             {end ? endList_ : nullptr, endFilter_}};
  for (const auto& side : sides)
  {
    if (side.first == nullptr)
      continue;
    std::unordered_set<const ListDataElement*> failing;
    for (const auto& entry : entities_)
    {
      if (passesFilter_(entry.first, entry.second->name, side.second))
        addItemToList_(entry.second, side.first);
      else
        failing.insert(entry.second);
    }
    removeItemsFromList_(failing, side.first);
  }
}

void RangePairDialog::syncFilterTreeLists_()
{
  std::map<std::string, std::set<std::string>*> categories;
  const int answer = PIData::retrieveScenarioCategories(&categories);
  // A nonzero answer counts as success here; on 0 both filters are given a null manager.
  if (answer != 0)
  {
    delete categoryManager_;
    categoryManager_ = new CategoryManager;
    for (const auto& category : categories)
    {
      // The call wants places for both numbers, but they aren't used here.
      int categoryInt = 0;
      int valueInt = 0;
      if (category.second == nullptr)
        continue;
      for (const std::string& value : *category.second)
        categoryManager_->addAndGetCategoryNameAndValue(category.first, value, &categoryInt, &valueInt);
    }
    beginFilter_->synchronizeCategoryTreeList(categoryManager_);
    endFilter_->synchronizeCategoryTreeList(categoryManager_);
  }
  else
  {
    beginFilter_->synchronizeCategoryTreeList(nullptr);
    endFilter_->synchronizeCategoryTreeList(nullptr);
  }
  // The value sets belong to this method once retrieved and are deleted on both paths.
  for (auto& category : categories)
    delete category.second;
}

long RangePairDialog::onUpdControls(FX::FXObject* sender, FX::FXSelector selector, void*)
{
  // Runs on the update of any of the seven mapped buttons, which is how queued events get applied
  // while the dialog is open.
  processEvents_();
  if (FXSELID(selector) == ID_ADD_PAIR)
  {
    // Depends on the lists having rows, not on a selection, so getBeginEntity() or getEndEntity()
    // may still give 0 when the message arrives.
    const bool both = beginList_->getNumItems() > 0 && endList_->getNumItems() > 0;
    sender->handle(this, FXSEL(FX::SEL_COMMAND, both ? FX::FXWindow::ID_ENABLE : FX::FXWindow::ID_DISABLE), nullptr);
    return 1;
  }
  return 0;
}

long RangePairDialog::onCmdControls(FX::FXObject*, FX::FXSelector selector, void*)
{
  switch (FXSELID(selector))
  {
  case ID_ADD_PAIR:
    // The message carries no data; its receiver reads the two ids from the sender, this dialog.
    if (target_ != nullptr && message_ != 0)
      target_->handle(this, FXSEL(FX::SEL_COMMAND, message_), nullptr);
    break;
  case ID_BEGIN_REFRESH:
  case ID_END_REFRESH:
  {
    const bool begin = FXSELID(selector) == ID_BEGIN_REFRESH;
    // Categories are brought up to date before the filters judge the entities again.
    syncFilterTreeLists_();
    // Starting from an empty list puts the rows back in id order, so a refresh undoes an earlier
    // Sort and drops the selection.
    clearList_(begin ? beginList_ : endList_);
    getApp()->beginWaitCursor();
    loadValues(begin, !begin);
    getApp()->endWaitCursor();
    break;
  }
  case ID_BEGIN_FILTER:
  case ID_END_FILTER:
  {
    PlatFilterDialog* filter = FXSELID(selector) == ID_BEGIN_FILTER ? beginFilter_ : endFilter_;
    filter->show(FX::PLACEMENT_OWNER);
    filter->setFocus();
    break;
  }
  case ID_BEGIN_SORT: beginList_->sortItems(); break;
  case ID_END_SORT: endList_->sortItems(); break;
  default: break;
  }
  return 1;
}

long RangePairDialog::onFilterUpdateTimeout(FX::FXObject*, FX::FXSelector, void*)
{
  syncFilterTreeLists_();
  // A FOX timeout fires once, so each call has to arm the next.
  getApp()->addTimeout(this, ID_FILTER_TIMER, FILTER_UPDATE_INTERVAL);
  return 1;
}
