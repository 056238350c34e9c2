/*
 * Lets the user pick platforms by entity state, category checks and a name expression, and answers
 * whether a given platform passes. The controls send their messages to this frame, whose handlers
 * change filter_ or the entity state and then tell the target that the filter changed. In the
 * other direction, FOX update messages and ResyncListener bring the controls back in line with
 * filter_. The state test relies on inactivePlatforms_, which the host fills through EntityStatus
 * while a single state is selected and which application events trim.
 */
#include "pluginutils/FilterFrame.h"

#include <fox-1.6/fx.h>

#include "foxwidgets/FUInfoDialog.h"
#include "foxwidgets/FXCheckTreeList.h"
#include "framework/binding/PIApplication.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/Manager.h"

namespace PUCategoryFilter
{
// Moving the first id in the header stops the build here instead of silently shifting the message
// numbers.
static_assert(static_cast<int>(FilterFrame::ID_CHECK_TREE) == static_cast<int>(FX::FXDialogBox::ID_LAST),
              "the frame's ids continue the dialog-box numbering");

namespace
{
// Host application event: the scenario is being cleared.
constexpr int EVENT_SCENARIO_CLEARED = 3;
constexpr int EVENT_ENTITY_REMOVED = 4;

const FX::FXuint NO_PAD = 0;
}

// Keeps the inactive platforms as the host reports them.
class FilterFrame::EntityStatus : public PIKorvid::EntityStatusCallback
{
public:
  // The frame is borrowed. It owns this callback and unregisters it before deletion, so the
  // pointer stays good for as long as the host can call.
  explicit EntityStatus(FilterFrame* frame) : frame_(frame) {}
  void change(const std::map<unsigned long, bool>& statuses) override
  {
    for (const auto& status : statuses)
    {
      // Only inactive ids are stored, so a platform the host has not reported counts as active.
      if (status.second)
        frame_->inactivePlatforms_.erase(status.first);
      else
        frame_->inactivePlatforms_.insert(status.first);
    }
    // One signal covers the whole report, however many platforms it names.
    frame_->fireFilterChangeSignal_();
  }

private:
  FilterFrame* frame_;
};

// Brings the frame's filter and tree in line after the manager synchronised.
class FilterFrame::ResyncListener : public Manager::Listener
{
public:
  explicit ResyncListener(FilterFrame* frame) : frame_(frame) {}
  void syncedToScenario() override
  {
    // A frame built without a manager has no filter until one is set.
    if (!frame_->filter_)
      return;
    // The filter must take over the manager's new categories before the tree is filled from its
    // checks, or the tree would show the old ones. The target is not told about this change.
    frame_->filter_->synchronize();
    frame_->filter_->updateTree(frame_->checkTree_);
  }

private:
  FilterFrame* frame_;
};

// The text field's SEL_CHANGED shares the command handler, so an expression takes effect while it
// is being typed. The two range entries cover the ids from ID_NAME_EXPRESSION to ID_HELP, so the
// order of the ids in the header matters.
FXDEFMAP(FilterFrame) FilterFrameMap[] = {
    FXMAPFUNCS(FX::SEL_UPDATE, FilterFrame::ID_NAME_EXPRESSION, FilterFrame::ID_HELP, FilterFrame::onUpdControl),
    FXMAPFUNCS(FX::SEL_COMMAND, FilterFrame::ID_NAME_EXPRESSION, FilterFrame::ID_HELP, FilterFrame::onCmdControl),
    FXMAPFUNC(FX::SEL_CHANGED, FilterFrame::ID_NAME_EXPRESSION, FilterFrame::onCmdControl),
    FXMAPFUNC(FX::SEL_COMMAND, FilterFrame::ID_CHECK_TREE, FilterFrame::onCmdCheckTreeChange),
    FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, FilterFrame::ID_CHECK_TREE, FilterFrame::onCheckListLeftClick),
};
FXIMPLEMENT(FilterFrame, FX::FXVerticalFrame, FilterFrameMap, ARRAYNUMBER(FilterFrameMap))

FilterFrame::FilterFrame() = default;

FilterFrame::FilterFrame(Manager* filterManager, FX::FXComposite* parent, FX::FXObject* target,
                         FX::FXSelector message, FX::FXuint options, FX::FXint x, FX::FXint y, FX::FXint w,
                         FX::FXint h, FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop, FX::FXint padBottom,
                         FX::FXint hSpacing, FX::FXint vSpacing)
    : FX::FXVerticalFrame(parent, options, x, y, w, h, padLeft, padRight, padTop, padBottom, hSpacing, vSpacing),
      target_(target), message_(message), resyncListener_(new ResyncListener(this)), filterManager_(filterManager)
{
  // The controls are built with or without a manager. Without one, filter_ stays empty and only
  // the entity state decides a match.
  buildControls_();
  if (filterManager_ != nullptr)
  {
    // The filter belongs to this frame, but it works on the manager's shared category manager,
    // which must outlive it.
    filter_ = std::make_shared<CategoryAndNameFilter>(*filterManager_->categoryManager());
    filterManager_->addListener(resyncListener_);
  }
}

// Builds the widgets from top to bottom. Only those read or changed later are kept in members; FOX
// deletes them all with their parents.
void FilterFrame::buildControls_()
{
  using namespace FX;
  auto* outer = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

  auto* stateRow = new FXHorizontalFrame(outer, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(stateRow, "State Filter:", nullptr, ICON_BEFORE_TEXT | LAYOUT_SIDE_LEFT | LAYOUT_CENTER_Y, 0, 0, 0, 0,
              2, 2, 2, 2);
  stateCombo_ = new FXComboBox(stateRow, 3, this, ID_ENTITY_STATE,
                               COMBOBOX_STATIC | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  // The rows must stand in the order of FilterState, because the row index is cast to the state
  // and the state is used as the row index.
  stateCombo_->appendItem("Active");
  stateCombo_->appendItem("Not Active");
  stateCombo_->appendItem("Active and Not Active");
  stateCombo_->setNumVisible(3);
  stateCombo_->setCurrentItem(entityState_, false);

  new FXHorizontalSeparator(outer, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 5, 5);

  auto* filterBox = new FXVerticalFrame(outer, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1);
  // FOX splits the text at the tab: the first part is the label, the second its tooltip.
  new FXLabel(filterBox, "Category Data Filters:\tFilter against the category data associated with the platform",
              nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 2, 0, 0);
  auto* treeFrame = new FXHorizontalFrame(filterBox, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                          0, 0, 0, 0, 0, 0, 4, 4);
  checkTree_ = new FXEX::FXCheckTreeList(
      treeFrame, this, ID_CHECK_TREE,
      TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // This must stay the top item with the categories below it and their values below those, since
  // onCmdCheckTreeChange tells the three apart by depth.
  rootItem_ = new FXEX::FXCheckTreeItem("All Categories");
  rootItem_->setChecked(true);
  checkTree_->prependItem(nullptr, rootItem_, false);
  checkTree_->expandTree(rootItem_, false);
  checkTree_->setNumVisible(15);

  new FXHorizontalSeparator(filterBox, SEPARATOR_GROOVE | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  new FXLabel(filterBox,
              "Name Expression Filter:\tRegular expression used to filter platform names.  See Help for examples.",
              nullptr, LAYOUT_FILL_Y | LAYOUT_SIDE_LEFT, 0, 0, 0, 0, 0, 2, 0, 0);
  auto* expressionRow = new FXHorizontalFrame(filterBox, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  nameField_ = new FXTextField(expressionRow, 15, this, ID_NAME_EXPRESSION,
                               FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  new FXButton(expressionRow, "Help", nullptr, this, ID_HELP,
               FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_Y | LAYOUT_SIDE_LEFT, 0, 0, 0, 0, 2, 2, 2, 2);
  caseButton_ = new FXCheckButton(filterBox,
                                  "Case Sensitive\tRegular expressions are affected by capitalization\tRegular "
                                  "expressions are affected by capitalization",
                                  this, ID_CASE_SENSITIVE, ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0,
                                  0, NO_PAD, NO_PAD, NO_PAD, NO_PAD);
}

FilterFrame::~FilterFrame()
{
  // Both callbacks point back to this frame, so each is signed off before it is deleted. The
  // manager must therefore outlive the frame.
  clearStatusTracking_();
  if (filterManager_ != nullptr)
    filterManager_->removeListener(resyncListener_);
  delete resyncListener_;
  delete helpDialog_;
  filter_.reset();
}

// Selecting the current state again, or a row that is no state, changes nothing and sends no
// signal.
void FilterFrame::setEntityStateFilter(FilterState state)
{
  if (state == entityState_ || state < ACTIVE || state > ACTIVE_AND_NOT_ACTIVE)
    return;
  entityState_ = state;
  // No notification is asked for, so setting the row does not come back through onCmdControl.
  stateCombo_->setCurrentItem(state, false);
  // The old registration and its collected ids go first, so that the new state starts from an
  // empty set.
  clearStatusTracking_();
  if (state == ACTIVE_AND_NOT_ACTIVE)
  {
    // This state needs no tracking, so no status report will follow to trigger the signal. For the
    // other two states it comes from EntityStatus::change.
    fireFilterChangeSignal_();
    return;
  }
  entityStatus_ = new EntityStatus(this);
  statusRegistration_ = PIKorvid::regCBEntityStatus(entityStatus_);
}

void FilterFrame::clearStatusTracking_()
{
  // The host must forget the callback before it is deleted, or it could call a dead object.
  // Clearing both pointers makes a second call harmless.
  if (statusRegistration_ != nullptr)
    PIKorvid::removeCBEntityStatus(statusRegistration_);
  statusRegistration_ = nullptr;
  delete entityStatus_;
  entityStatus_ = nullptr;
  inactivePlatforms_.clear();
}

// The entity state is tested before the filter. If 12 is in the inactive set and 15 is not, ACTIVE
// refuses 12, NOT_ACTIVE refuses 15, and the combined state sends both on to the filter.
bool FilterFrame::doesPlatformMatch(unsigned long id) const
{
  const bool inactive = inactivePlatforms_.count(id) != 0;
  if (entityState_ == ACTIVE && inactive)
    return false;
  if (entityState_ == NOT_ACTIVE && !inactive)
    return false;
  // Without a filter the entity state alone decides.
  return !filter_ || filter_->doesPlatformMatch(id);
}

void FilterFrame::listenToPIAppEvents(PIApplicationEvents_t event, void* data)
{
  // What is known of a platform goes with it.
  if (static_cast<int>(event) == EVENT_SCENARIO_CLEARED)
    inactivePlatforms_.clear();
  else if (static_cast<int>(event) == EVENT_ENTITY_REMOVED && data != nullptr)
    inactivePlatforms_.erase(*static_cast<const unsigned long*>(data));
}

// Message 0 means that no message was set, so a target without one is not called.
void FilterFrame::fireFilterChangeSignal_()
{
  if (target_ != nullptr && message_ != 0)
    target_->handle(this, FXSEL(FX::SEL_COMMAND, message_), nullptr);
}

// Copies the filter's values into the controls when FOX asks for an update, so a filter changed by
// code shows up without further calls. The state combo is not handled here, as
// setEntityStateFilter sets its row itself.
long FilterFrame::onUpdControl(FX::FXObject*, FX::FXSelector sel, void*)
{
  switch (FXSELID(sel))
  {
    case ID_CASE_SENSITIVE:
      // The false argument keeps the refresh from being sent back as if the user had changed the
      // control.
      if (filter_)
        caseButton_->setCheck(filter_->isCaseSensitive(), false);
      return 1;
    case ID_NAME_EXPRESSION:
      if (filter_)
        nameField_->setText(filter_->regex().c_str(), false);
      return 1;
    case ID_HELP:
      return 1;
    default:
      return 0;
  }
}

// Takes the user's input into the filter first and signals afterwards, so that a target which
// tests platforms at once sees the new values.
long FilterFrame::onCmdControl(FX::FXObject*, FX::FXSelector sel, void*)
{
  switch (FXSELID(sel))
  {
    case ID_NAME_EXPRESSION:
      if (filter_)
        filter_->setRegex(nameField_->getText().text());
      fireFilterChangeSignal_();
      return 1;
    case ID_ENTITY_STATE:
      // No signal is sent here, since setEntityStateFilter arranges for it.
      setEntityStateFilter(static_cast<FilterState>(stateCombo_->getCurrentItem()));
      return 1;
    case ID_CASE_SENSITIVE:
      if (filter_)
        filter_->setCaseSensitive(caseButton_->getCheck() != FALSE);
      fireFilterChangeSignal_();
      return 1;
    case ID_HELP:
      // The help dialog is made on first use, then kept and shown again until the destructor
      // deletes it.
      if (helpDialog_ == nullptr)
      {
        helpDialog_ = UTILS::newRegExpHelpDialog(this, "Name Expression Filter Help");
        // The dialog is made long after the frame, so its window must be created explicitly before
        // it can be shown.
        helpDialog_->create();
      }
      helpDialog_->show();
      return 1;
    default:
      return 0;
  }
}

// Finds out from the depth of the item what was checked: no parent means all categories, a parent
// without a parent of its own means one category, and anything deeper is a value. The item texts
// serve as the names given to the filter.
long FilterFrame::onCmdCheckTreeChange(FX::FXObject*, FX::FXSelector, void* data)
{
  auto* item = static_cast<FXEX::FXCheckTreeItem*>(data);
  if (item == nullptr || !filter_)
    return 1;
  const bool checked = item->isChecked() != FALSE;
  FXEX::FXCheckTreeItem* parent = item->getParent();
  if (parent == nullptr)
    filter_->checkAll(checked);
  else if (parent->getParent() == nullptr)
    filter_->checkCategory(item->getText().text(), checked);
  else
    filter_->checkValue(parent->getText().text(), item->getText().text(), checked);
  // One check can change others, as a value check does with its category, so the whole tree is
  // filled again from the filter before the target hears of it.
  filter_->updateTree(checkTree_);
  fireFilterChangeSignal_();
  return 1;
}

// Turns a press on certain parts of an item into a change of its check. Returning 0 on each path
// leaves the press to the tree as well.
long FilterFrame::onCheckListLeftClick(FX::FXObject*, FX::FXSelector, void* data)
{
  const auto* event = static_cast<const FX::FXEvent*>(data);
  if (event == nullptr)
    return 0;
  FXEX::FXCheckTreeItem* item = checkTree_->getItemAt(event->win_x, event->win_y);
  if (item == nullptr)
    return 0;
  const FX::FXint part = checkTree_->hitItem(item, event->win_x, event->win_y);
  if (part == 0 || part == 2)
    checkTree_->toggleCheckItem(item, true);
  // The tree goes on with its own handling of the press.
  return 0;
}
}
