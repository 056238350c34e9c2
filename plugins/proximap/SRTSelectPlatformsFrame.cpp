/*
 * Edits one CompositeIdList through two switcher pages, a category filter panel and a pair of
 * platform lists divided by membership. Commands from the buttons and double-clicks change only
 * the id list; its listener then rebuilds both platform lists, whose filters ask the id list again
 * about each platform. The id list is thus the single source of truth, and the update handler
 * copies its mode back to the widgets. The buttons are enabled both at once after a change and
 * again at FOX updates. Construction registers the listener last and destruction removes it first,
 * because its callback uses the child widgets.
 */
#include "plugins/proximap/SRTSelectPlatformsFrame.h"

#include <vector>

#include <fox-1.6/fx.h>

#include "foxwidgets/FUListBox.h"
#include "framework/data/PIDataEntities.h"
#include "pluginutils/PlatformList.h"
#include "plugins/proximap/SRTIdList.h"
#include "foxwidgets/FUFoxUtils.h"

using namespace FX;

// Shows a platform when its membership of the composite is the wanted one: the
// existing list wants the platforms outside it, the selected list those inside.
class MatchFromIdList : public PUPlatformList::CustomFilter
{
public:
  MatchFromIdList(const CompositeIdList& list, bool member) : list_(list), member_(member) {}
  // Equality with the wanted membership makes the two instances exact opposites. With id 7 in the
  // composite, contains gives true: the instance built with false rejects it and the one built
  // with true passes it, so a platform never passes both.
  bool passesFilter(const unsigned long& id) override { return list_.contains(id) == member_; }

private:
  // Held by reference, so a rebuild sees the membership of that moment and the filter needs no
  // update itself. The composite must therefore outlive the filter.
  const CompositeIdList& list_;
  bool member_;
};

// Rebuilds both platform lists when the hand-picked ids change.
class SRTSelectPlatformsFrame::RefreshLists : public SRTAbstractIdList::Listener
{
public:
  explicit RefreshLists(SRTSelectPlatformsFrame* frame) : frame_(frame) {}
  // The button state comes after both rebuilds, since it depends on what is still selected in the
  // rebuilt lists.
  void idListChanged(const SRTAbstractIdList&) override
  {
    frame_->existingList_->refreshList();
    frame_->selectedList_->refreshList();
    frame_->showTransferState_();
  }

private:
  // Not owned. It stays valid while the listener is registered because the frame's destructor
  // unregisters it before deleting any widget.
  SRTSelectPlatformsFrame* frame_;
};

// clang-format off
FXDEFMAP(SRTSelectPlatformsFrame) SRTSelectPlatformsFrameMap[] = {
  FXMAPFUNC(SEL_UPDATE, SRTSelectPlatformsFrame::ID_ADD, SRTSelectPlatformsFrame::onUpdAdd),
  FXMAPFUNC(SEL_COMMAND, SRTSelectPlatformsFrame::ID_ADD, SRTSelectPlatformsFrame::onCmdAdd),
  FXMAPFUNC(SEL_DOUBLECLICKED, SRTSelectPlatformsFrame::ID_EXISTING_LIST, SRTSelectPlatformsFrame::onDblClickExistingList),
  FXMAPFUNC(SEL_UPDATE, SRTSelectPlatformsFrame::ID_REMOVE, SRTSelectPlatformsFrame::onUpdRemove),
  FXMAPFUNC(SEL_COMMAND, SRTSelectPlatformsFrame::ID_REMOVE, SRTSelectPlatformsFrame::onCmdRemove),
  FXMAPFUNC(SEL_DOUBLECLICKED, SRTSelectPlatformsFrame::ID_SELECTED_LIST, SRTSelectPlatformsFrame::onDblClickSelectedList),
  FXMAPFUNC(SEL_UPDATE, SRTSelectPlatformsFrame::ID_FILTER, SRTSelectPlatformsFrame::onUpdFilter),
  FXMAPFUNC(SEL_COMMAND, SRTSelectPlatformsFrame::ID_FILTER, SRTSelectPlatformsFrame::onCmdFilter),
  FXMAPFUNC(SEL_COMMAND, SRTSelectPlatformsFrame::ID_REFRESH, SRTSelectPlatformsFrame::onCmdRefresh),
  FXMAPFUNC(SEL_COMMAND, SRTSelectPlatformsFrame::ID_SELECTION_TYPE, SRTSelectPlatformsFrame::onCmdSelectionType),
  FXMAPFUNC(SEL_UPDATE, SRTSelectPlatformsFrame::ID_SELECTION_TYPE, SRTSelectPlatformsFrame::onUpdSelectionType),
  FXMAPFUNC(SEL_COMMAND, SRTSelectPlatformsFrame::ID_CATEGORY_FILTER, SRTSelectPlatformsFrame::onCmdCategoryFilter),
  FXMAPFUNC(SEL_SELECTED, SRTSelectPlatformsFrame::ID_EXISTING_LIST, SRTSelectPlatformsFrame::onListSelection),
  FXMAPFUNC(SEL_DESELECTED, SRTSelectPlatformsFrame::ID_EXISTING_LIST, SRTSelectPlatformsFrame::onListSelection),
  FXMAPFUNC(SEL_SELECTED, SRTSelectPlatformsFrame::ID_SELECTED_LIST, SRTSelectPlatformsFrame::onListSelection),
  FXMAPFUNC(SEL_DESELECTED, SRTSelectPlatformsFrame::ID_SELECTED_LIST, SRTSelectPlatformsFrame::onListSelection),
};
// clang-format on

FXIMPLEMENT(SRTSelectPlatformsFrame, FXHorizontalFrame, SRTSelectPlatformsFrameMap,
            ARRAYNUMBER(SRTSelectPlatformsFrameMap))

namespace
{
// Page indexes of the switcher and items of the selection-type list box.
constexpr FXint PAGE_CATEGORY_FILTER = 0;
constexpr FXint PAGE_INDIVIDUAL = 1;
}

SRTSelectPlatformsFrame::SRTSelectPlatformsFrame(FXComposite* parent, CompositeIdList* list,
                                                 PUCategoryFilter::Manager* manager, const FXString& title)
    : FXHorizontalFrame(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), list_(list)
{
  auto* column = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* row = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(row, title, nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  selectionType_ = new FUListBox(row, this, ID_SELECTION_TYPE, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
  // The order of these items must match the order in which the switcher's pages are created below:
  // one index serves both, 0 for the category filter and 1 for the individual platforms.
  selectionType_->appendItem("Category Filter");
  selectionType_->appendItem("Individual Platforms");
  selectionType_->setNumVisible(2);
  switcher_ = new FXSwitcher(column, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);

  auto* filterPage = new FXVerticalFrame(switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  categoryFilter_ =
      new PUCategoryFilter::FilterFrame(manager, filterPage, this, ID_CATEGORY_FILTER, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  categoryFilter_->setFilter(list_->filter());

  auto* listsPage = new FXHorizontalFrame(switcher_, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // A spring with a relative width reports that number as its default width, whatever it contains.
  // Both list columns use 120 and fill, so they share spare width equally: 200 extra pixels give
  // each 100. The middle spring has 0 and no horizontal fill, so it keeps the width its buttons
  // need.
  auto* left = new FXSpring(listsPage, LAYOUT_FILL_X | LAYOUT_FILL_Y, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* leftColumn = new FXVerticalFrame(left, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* existingFrame =
      new FXVerticalFrame(leftColumn, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  existingList_ = new PUPlatformList::PlatformList(existingFrame, manager, false, false, this, ID_EXISTING_LIST,
                                                   ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X |
                                                       LAYOUT_FILL_Y);
  auto* leftButtons = new FXHorizontalFrame(leftColumn, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXButton(leftButtons, "Refresh", nullptr, this, ID_REFRESH, BUTTON_NORMAL | LAYOUT_FILL_X);
  new FXButton(leftButtons, "Filter...", nullptr, this, ID_FILTER, BUTTON_NORMAL | LAYOUT_FILL_X);

  auto* middle = new FXSpring(listsPage, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* transfer = new FXVerticalFrame(middle, LAYOUT_CENTER_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  addButton_ = new FXButton(transfer, "-->", nullptr, this, ID_ADD, BUTTON_NORMAL | LAYOUT_FILL_X);
  removeButton_ = new FXButton(transfer, "<--", nullptr, this, ID_REMOVE, BUTTON_NORMAL | LAYOUT_FILL_X);

  auto* right = new FXSpring(listsPage, LAYOUT_FILL_X | LAYOUT_FILL_Y, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* selectedFrame =
      new FXVerticalFrame(right, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  selectedList_ = new PUPlatformList::PlatformList(selectedFrame, nullptr, false, false, this, ID_SELECTED_LIST,
                                                   ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X |
                                                       LAYOUT_FILL_Y);

  // The frame owns both filters. The platform lists keep using them after addCustomFilter, so they
  // are released only in the destructor, after the lists.
  notInList_ = new MatchFromIdList(*list_, false);
  inList_ = new MatchFromIdList(*list_, true);
  existingList_->addCustomFilter(notInList_);
  selectedList_->addCustomFilter(inList_);
  // Registered once the lists and buttons exist, since a notification reaches all of them through
  // the frame.
  refreshLists_ = std::make_shared<RefreshLists>(this);
  list_->idList()->addListener(refreshLists_);
  showTransferState_();
  getApp()->refresh();
}

// Applies the same two tests as onUpdAdd and onUpdRemove, so the immediate state and the one set
// at the next update agree.
void SRTSelectPlatformsFrame::showTransferState_()
{
  UTILS::setEnabled(addButton_, existingList_->hasSelection());
  UTILS::setEnabled(removeButton_, selectedList_->hasSelection());
}

long SRTSelectPlatformsFrame::onListSelection(FXObject*, FXSelector, void*)
{
  showTransferState_();
  // Zero tells FOX that the message was not consumed; adjusting the buttons is only a side effect
  // of the selection change.
  return 0;
}

SRTSelectPlatformsFrame::~SRTSelectPlatformsFrame()
{
  // Must come first: the id list outlives the frame and could otherwise call back into deleted
  // widgets.
  list_->idList()->removeListener(refreshLists_);
  // Deleting a FOX child window unlinks it from its parent, so the base destructor does not delete
  // it a second time.
  delete categoryFilter_;
  // The lists go before the filters they hold.
  delete existingList_;
  delete selectedList_;
  delete notInList_;
  delete inList_;
  refreshLists_.reset();
}

// Applies to the existing list only; the selected list's own filter state is left as it is.
void SRTSelectPlatformsFrame::setEntityStateFilter(PUCategoryFilter::FilterFrame::FilterState state)
{
  existingList_->setEntityStateFilter(state);
}

PUCategoryFilter::FilterFrame::FilterState SRTSelectPlatformsFrame::entityStateFilter() const
{
  return existingList_->entityStateFilter();
}

void SRTSelectPlatformsFrame::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  existingList_->listenToPIAppEvents(event, data);
  selectedList_->listenToPIAppEvents(event, data);
}

namespace
{
// Returns 1 so that FOX takes the update as handled.
long enableIf(FXObject* sender, bool on)
{
  sender->handle(nullptr, FXSEL(SEL_COMMAND, on ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
  return 1;
}
}

long SRTSelectPlatformsFrame::onUpdAdd(FXObject* sender, FXSelector, void*)
{
  return enableIf(sender, existingList_->hasSelection());
}

long SRTSelectPlatformsFrame::onCmdAdd(FXObject*, FXSelector, void*)
{
  // Only the composite is changed here; the rows move when RefreshLists rebuilds the lists.
  for (const unsigned long id : existingList_->getSelections())
    list_->insert(id);
  showTransferState_();
  return 1;
}

long SRTSelectPlatformsFrame::onDblClickExistingList(FXObject*, FXSelector, void* data)
{
  // FOX passes the row index inside the data pointer, hence the cast through the pointer-sized
  // FXival before narrowing. An id of 0 counts as no platform and is ignored.
  const unsigned long id = existingList_->indexToID(static_cast<FXint>(reinterpret_cast<FXival>(data)));
  if (id != 0)
    list_->insert(id);
  showTransferState_();
  return 1;
}

long SRTSelectPlatformsFrame::onUpdRemove(FXObject* sender, FXSelector, void*)
{
  return enableIf(sender, selectedList_->hasSelection());
}

long SRTSelectPlatformsFrame::onCmdRemove(FXObject*, FXSelector, void*)
{
  for (const unsigned long id : selectedList_->getSelections())
    list_->erase(id);
  showTransferState_();
  return 1;
}

long SRTSelectPlatformsFrame::onDblClickSelectedList(FXObject*, FXSelector, void* data)
{
  const unsigned long id = selectedList_->indexToID(static_cast<FXint>(reinterpret_cast<FXival>(data)));
  if (id != 0)
    list_->erase(id);
  showTransferState_();
  return 1;
}

long SRTSelectPlatformsFrame::onUpdFilter(FXObject* sender, FXSelector, void*)
{
  // Without a filter dialog the button is disabled, so onCmdFilter has something to show when it
  // is clicked.
  return enableIf(sender, existingList_->filterDialog() != nullptr);
}

long SRTSelectPlatformsFrame::onCmdFilter(FXObject*, FXSelector, void*)
{
  existingList_->showFilter();
  return 1;
}

long SRTSelectPlatformsFrame::onCmdRefresh(FXObject*, FXSelector, void*)
{
  existingList_->refreshList();
  showTransferState_();
  return 1;
}

long SRTSelectPlatformsFrame::onCmdSelectionType(FXObject*, FXSelector, void* data)
{
  const FXint index = static_cast<FXint>(reinterpret_cast<FXival>(data));
  // The mode goes into the composite before anything else, because the list filters query it
  // during the rebuild and onUpdSelectionType would otherwise switch the page back. Picking item
  // 1, for example, turns filtering off and shows page 1.
  list_->setFiltering(index == PAGE_CATEGORY_FILTER);
  switcher_->setCurrent(index);
  existingList_->refreshList();
  selectedList_->refreshList();
  showTransferState_();
  return 1;
}

long SRTSelectPlatformsFrame::onUpdSelectionType(FXObject*, FXSelector, void*)
{
  // Derived from the composite rather than from the last click, so a mode changed elsewhere, such
  // as by loading settings, also moves the list box and the page. The widgets are touched only
  // when they differ.
  const FXint page = list_->isFiltering() ? PAGE_CATEGORY_FILTER : PAGE_INDIVIDUAL;
  if (selectionType_->getCurrentItem() != page)
    selectionType_->setCurrentItem(page);
  if (switcher_->getCurrent() != page)
    switcher_->setCurrent(page);
  return 1;
}

long SRTSelectPlatformsFrame::onCmdCategoryFilter(FXObject*, FXSelector, void*)
{
  // The panel edits the composite's own filter, so nothing is copied from the message; the current
  // platforms are fetched and polled against the changed filter.
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  list_->pollScenario(platforms);
  return 1;
}
