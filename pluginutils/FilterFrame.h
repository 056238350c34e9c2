#ifndef KORV_PLUGINUTILS_FILTERFRAME_H
#define KORV_PLUGINUTILS_FILTERFRAME_H

// A FOX frame that edits one shared category and name filter: a check tree over
// the categories and values of the filter manager, a name-expression field with a
// case-sensitive check box and a help button, and an entity-state choice (active,
// not active, both) that the frame tests itself with the host's entity-status
// reports. Every change of the filter or the state reaches the frame's target as
// SEL_COMMAND with the frame's message id, the frame as sender and no data.
//
// The frame does not listen to the host by itself: its owner forwards the host's
// application events (listenToPIAppEvents). Host main thread only.

#include <memory>
#include <set>

#include "foxwidgets/FoxBase.h"

#include <fox-1.6/FXVerticalFrame.h>

namespace FX
{
class FXComboBox;
class FXTextField;
class FXCheckButton;
}

namespace FXEX
{
class FXCheckTreeList;
class FXCheckTreeItem;
}

class FUInfoDialog;
enum PIApplicationEvents_t : int;

namespace PUCategoryFilter
{
class CategoryAndNameFilter;
class Manager;

class FilterFrame : public FX::FXVerticalFrame
{
  FXDECLARE(FilterFrame)

public:
  // The entity-state condition of the frame.
  enum FilterState : int
  {
    ACTIVE = 0,                 // the platforms the host reports as not active fail
    NOT_ACTIVE = 1,             // only the platforms the host reports as not active pass
    ACTIVE_AND_NOT_ACTIVE = 2   // no condition
  };

  // Ids of the frame's own controls; they continue the dialog-box numbering.
  enum
  {
    ID_CHECK_TREE = 62,
    ID_NAME_EXPRESSION,
    ID_ENTITY_STATE,
    ID_CASE_SENSITIVE,
    ID_HELP,
    ID_LAST
  };

  // `filterManager` may be null: the frame then has no filter until setFilter.
  // Otherwise the frame edits a new filter on the manager's category manager and
  // follows the manager's synchronisations; the manager must outlive the frame.
  // The parent, the options, the geometry, the padding and the spacing are the
  // vertical frame's.
  FilterFrame(Manager* filterManager, FX::FXComposite* parent, FX::FXObject* target = nullptr,
              FX::FXSelector message = 0, FX::FXuint options = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
              FX::FXint h = 0, FX::FXint padLeft = FX::DEFAULT_SPACING, FX::FXint padRight = FX::DEFAULT_SPACING,
              FX::FXint padTop = FX::DEFAULT_SPACING, FX::FXint padBottom = FX::DEFAULT_SPACING,
              FX::FXint hSpacing = FX::DEFAULT_SPACING, FX::FXint vSpacing = FX::DEFAULT_SPACING);
  ~FilterFrame() override;

  // Every holder of the pointer sees the frame's edits at once.
  std::shared_ptr<CategoryAndNameFilter> filter() const { return filter_; }
  // Neither refreshes the check tree nor tells the target; the name field and the
  // check box show the new filter at FOX's next update pass.
  void setFilter(std::shared_ptr<CategoryAndNameFilter> filter) { filter_ = std::move(filter); }

  FilterState entityStateFilter() const { return entityState_; }
  // A new state unregisters the entity-status callback of the old one; "Active"
  // and "Not Active" register a new one and start with no platform known as not
  // active (the target hears of the change when the host first reports);
  // "Active and Not Active" tells the target at once. A value outside the three
  // states is ignored.
  void setEntityStateFilter(FilterState state);

  // The entity-state condition, then the filter (a frame without one passes all).
  bool doesPlatformMatch(unsigned long id) const;

  // Host application events from the owner: the scenario being cleared (3)
  // forgets the platforms reported as not active; others are ignored.
  void listenToPIAppEvents(PIApplicationEvents_t event, void* data);

  FXEX::FXCheckTreeList* checkTree() const { return checkTree_; }

  long onCheckListLeftClick(FX::FXObject* sender, FX::FXSelector sel, void* data);
  long onUpdControl(FX::FXObject* sender, FX::FXSelector sel, void* data);
  long onCmdControl(FX::FXObject* sender, FX::FXSelector sel, void* data);
  long onCmdCheckTreeChange(FX::FXObject* sender, FX::FXSelector sel, void* data);

protected:
  FilterFrame();
  // Tells the target that the filter changed (when a target and a message are set).
  void fireFilterChangeSignal_();

private:
  class EntityStatus;
  class ResyncListener;

  void buildControls_();
  // Unregisters the entity-status callback and forgets the inactive platforms.
  void clearStatusTracking_();

  FX::FXObject* target_ = nullptr;
  FX::FXSelector message_ = 0;
  ResyncListener* resyncListener_ = nullptr;
  Manager* filterManager_ = nullptr;
  std::shared_ptr<CategoryAndNameFilter> filter_;
  FX::FXComboBox* stateCombo_ = nullptr;
  FXEX::FXCheckTreeList* checkTree_ = nullptr;
  FXEX::FXCheckTreeItem* rootItem_ = nullptr;
  FX::FXTextField* nameField_ = nullptr;
  FX::FXCheckButton* caseButton_ = nullptr;
  FUInfoDialog* helpDialog_ = nullptr;
  EntityStatus* entityStatus_ = nullptr;
  void* statusRegistration_ = nullptr;
  FilterState entityState_ = ACTIVE_AND_NOT_ACTIVE;
  std::set<unsigned long> inactivePlatforms_;
};
}

#endif
