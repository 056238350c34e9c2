#ifndef KORV_PLUGINS_PROXIMAP_SRTSELECTPLATFORMSFRAME_H
#define KORV_PLUGINS_PROXIMAP_SRTSELECTPLATFORMSFRAME_H

// The widget that edits one CompositeIdList: a choice between "Category Filter" and
// "Individual Platforms"; for the first a category filter panel that edits the
// list's own filter, for the second the platforms not in the list beside those in
// it, with "-->" and "<--" to move the selected ones across. Host main thread only
// (FOX handlers).

#include <memory>

#include "foxwidgets/FoxBase.h"
#include "pluginutils/FilterFrame.h"

#include <fox-1.6/FXPacker.h>
#include <fox-1.6/FXHorizontalFrame.h>

namespace FX
{
class FXButton;
class FXSwitcher;
}

namespace PUPlatformList
{
class PlatformList;
}

class CompositeIdList;
class FUListBox;
class MatchFromIdList;

class SRTSelectPlatformsFrame : public FX::FXHorizontalFrame
{
  FXDECLARE(SRTSelectPlatformsFrame)

public:
  enum
  {
    ID_ADD = FX::FXHorizontalFrame::ID_LAST,
    ID_EXISTING_LIST,
    ID_REMOVE,
    ID_SELECTED_LIST,
    ID_FILTER,
    ID_REFRESH,
    ID_SELECTION_TYPE,
    ID_CATEGORY_FILTER,
    ID_LAST
  };

  // `list` and `manager` must outlive the frame.
  SRTSelectPlatformsFrame(FX::FXComposite* parent, CompositeIdList* list, PUCategoryFilter::Manager* manager,
                          const FX::FXString& title);
  ~SRTSelectPlatformsFrame() override;

  // The entity-state choice of the existing-platforms list's filter ("both" without one).
  void setEntityStateFilter(PUCategoryFilter::FilterFrame::FilterState state);
  PUCategoryFilter::FilterFrame::FilterState entityStateFilter() const;
  // Host application events for both lists.
  void listenToPIAppEvents(PIApplicationEvents_t event, void* data);

  PUPlatformList::PlatformList* existingList() const { return existingList_; }
  PUPlatformList::PlatformList* selectedList() const { return selectedList_; }
  FUListBox* selectionType() const { return selectionType_; }
  FX::FXSwitcher* switcher() const { return switcher_; }
  PUCategoryFilter::FilterFrame* categoryFilter() const { return categoryFilter_; }

  long onUpdAdd(FX::FXObject*, FX::FXSelector, void*);
  long onCmdAdd(FX::FXObject*, FX::FXSelector, void*);
  long onDblClickExistingList(FX::FXObject*, FX::FXSelector, void*);
  long onUpdRemove(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRemove(FX::FXObject*, FX::FXSelector, void*);
  long onDblClickSelectedList(FX::FXObject*, FX::FXSelector, void*);
  long onUpdFilter(FX::FXObject*, FX::FXSelector, void*);
  long onCmdFilter(FX::FXObject*, FX::FXSelector, void*);
  long onCmdRefresh(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSelectionType(FX::FXObject*, FX::FXSelector, void*);
  long onUpdSelectionType(FX::FXObject*, FX::FXSelector, void*);
  long onCmdCategoryFilter(FX::FXObject*, FX::FXSelector, void*);
  long onListSelection(FX::FXObject*, FX::FXSelector, void*);

  FX::FXButton* addButton() const { return addButton_; }
  FX::FXButton* removeButton() const { return removeButton_; }

  class RefreshLists;

protected:
  SRTSelectPlatformsFrame() = default;

private:
  // "-->" and "<--" enabled exactly while their list has a selection, at once: a
  // button drawn disabled must not act, nor one drawn enabled wait for the next
  // GUI update of a busy host.
  void showTransferState_();

  CompositeIdList* list_ = nullptr;
  FX::FXButton* addButton_ = nullptr;
  FX::FXButton* removeButton_ = nullptr;
  PUPlatformList::PlatformList* existingList_ = nullptr;
  PUPlatformList::PlatformList* selectedList_ = nullptr;
  FUListBox* selectionType_ = nullptr;
  FX::FXSwitcher* switcher_ = nullptr;
  PUCategoryFilter::FilterFrame* categoryFilter_ = nullptr;
  MatchFromIdList* notInList_ = nullptr;
  MatchFromIdList* inList_ = nullptr;
  std::shared_ptr<RefreshLists> refreshLists_;
};

#endif
