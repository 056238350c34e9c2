#include "plugins/shapewright/AttachedGogGui.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/common/PICommonTimeouts.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataRecords.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIList.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/MouseManager.h"

namespace OverlayEditor
{
const char* const EMPTY_PLATFORM_NAME = "--";

namespace
{
constexpr int FILL_OPTIONS = 3075;   // FOX: fill both ways
constexpr int LABEL_OPTIONS = 2082;  // FOX: left-justified, centred in the row
constexpr int NAME_OPTIONS = 35875;  // FOX: a sunken label that fills its row
constexpr int INNER_OPTIONS = 23555;
constexpr int ROW_OPTIONS = 24;  // FOX: packed at the bottom right
// How long after the first of a burst of new platforms a shown list is refreshed.
constexpr int kRefreshDelayMs = 100;

PIData::PIPlatformHeader headerOf(unsigned long id)
{
  PIData::PIPlatformHeader header;
  PIData::getHeader(id, &header);
  return header;
}
}

// ---------------------------------------------------------------------------
// SelectPlatformDialog

void SelectPlatformDialog::PlatformSelectListener::platformSelected(unsigned long id)
{
  if (id == 0)
    return;
  dialog_.selectPlatform_(id);
  dialog_.tool_->clearSelected();
}

void SelectPlatformDialog::PlatformSelectListener::deactivated() { dialog_.pick_->setValue(0); }

SelectPlatformDialog::SelectPlatformDialog(MouseManager& manager, FunctorTwoParams__* ok,
                                           FunctorTwoParams__* pickEnded)
  : PIGUI::PIDialogBox("Select Platform", nullptr, FILL_OPTIONS, 210, 200, 2, 2, 2, 2, 2, 2),
    manager_(manager),
    tool_(new PlatformMouseTool),
    pickEnded_(pickEnded),
    listener_(std::make_shared<PlatformSelectListener>(*this))
{
  auto* outer = new PIGUI::PIVerticalFrame(this, FILL_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  auto* inner = new PIGUI::PIVerticalFrame(outer, INNER_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  list_ = new PIGUI::PIList(inner, "Name", 125, FILL_OPTIONS, 0, 0);
  list_->mapFunction(makeCallbackFunctor(this, &SelectPlatformDialog::onCmdPlatformList));
  center_ = new PIGUI::PICheckButton(outer,
                                     "Center On Host\tMove the attached shape to center it on the host platform, "
                                     "otherwise attached shape offsets to be relative to host from current position.",
                                     nullptr, 0, 0, 0, 2, 2, 2, 2);
  center_->setCheck(true);
  auto* buttons = new PIGUI::PIHorizontalFrame(outer, ROW_OPTIONS, 0, 0, 2, 2, 2, 2, 2, 2);
  pick_ = new PIGUI::PIButton(buttons, "Pick\tAllow mouse to left-click and pick the platform in KORVID",
                              makeCallbackFunctor(this, &SelectPlatformDialog::onCmdPick), 0, 60, 20, 2, 2, 2, 2);
  new PIGUI::PIButton(buttons, "Refresh\tUpdate the platform list",
                      makeCallbackFunctor(this, &SelectPlatformDialog::onCmdRefresh), 0, 60, 20, 2, 2, 2, 2);
  new PIGUI::PIButton(buttons, "OK\tAttach the current GOG to the selected platform", ok, 0, 60, 20, 2, 2, 2, 2);
  tool_->setListener(listener_);
}

SelectPlatformDialog::~SelectPlatformDialog()
{
  refreshTimeout_ = PICommon::removeTimeout(refreshTimeout_);
  cleanUp_();
  tool_->setListener(nullptr);
  listener_.reset();
  if (manager_.currentMouseTool() == tool_)
    manager_.clearMouseTool();
  delete tool_;
}

void SelectPlatformDialog::show()
{
  refreshPlatformList();
  PIGUI::PIDialogBox::show();
  manager_.setCurrentMouseTool(tool_, true);
  pick_->setValue(1);
}

unsigned long SelectPlatformDialog::selectedPlatform()
{
  const int row = list_->getSelectedItem(0);
  if (row < 0)
    return 0;
  const auto* id = static_cast<const unsigned long*>(list_->getItemData(row));
  return id != nullptr ? *id : 0;
}

bool SelectPlatformDialog::centerOnHost() const { return center_->isChecked(); }

void SelectPlatformDialog::cleanUp_()
{
  for (unsigned long* id : rowIds_)
    delete id;
  rowIds_.clear();
}

void SelectPlatformDialog::refreshPlatformList()
{
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  // std::string compares byte by byte, a prefix first; equal names keep the host's order.
  std::multimap<std::string, unsigned long> byName;
  for (unsigned long id : platforms)
    byName.emplace(headerOf(id).name, id);
  // The rows there take the new texts and ids, the missing ones are appended and the
  // extra ones go from the end: a list cleared row by row from the top costs the
  // square of its rows. As after a clear, no row is selected.
  list_->deselectAll();
  const int before = std::max(0, list_->getNumItems());
  std::vector<unsigned long*> ids;
  ids.reserve(byName.size());
  int row = 0;
  for (const auto& entry : byName)
  {
    ids.push_back(new unsigned long(entry.second));
    if (row < before)
    {
      list_->setItemText(row, entry.first);
      list_->setItemData(row, ids.back());
    }
    else
      list_->appendItem(entry.first, ids.back());
    ++row;
  }
  for (int extra = before - 1; extra >= row; --extra)
    list_->removeItem(extra);
  // The rows point at the new ids now: the old ones go.
  cleanUp_();
  rowIds_ = std::move(ids);
}

void SelectPlatformDialog::platformsAdded()
{
  if (!isShown() || refreshTimeout_ != nullptr)
    return;
  if (refreshFunctor_ == nullptr)
    refreshFunctor_ = makeCallbackFunctor(this, &SelectPlatformDialog::onTimeoutRefresh);
  refreshTimeout_ = PICommon::createTimeout(kRefreshDelayMs, refreshFunctor_);
  if (refreshTimeout_ == nullptr)
    refreshPlatformList();  // a host without timeouts: at once, as before
}

int SelectPlatformDialog::onTimeoutRefresh(PIObject*, void*)
{
  refreshTimeout_ = nullptr;
  refreshPlatformList();
  return 1;
}

int SelectPlatformDialog::rowOf_(unsigned long id)
{
  const int rows = list_->getNumItems();
  for (int row = 0; row < rows; ++row)
  {
    const auto* data = static_cast<const unsigned long*>(list_->getItemData(row));
    if (data != nullptr && *data == id)
      return row;
  }
  return -1;
}

void SelectPlatformDialog::selectPlatform_(unsigned long id)
{
  if (id == 0)
    return;
  int row = rowOf_(id);
  if (row < 0)
  {
    // A platform created since the last refresh; one more look, never a loop.
    refreshPlatformList();
    row = rowOf_(id);
  }
  if (row < 0)
    return;
  list_->deselectAll();
  list_->setSelectedItem(row);
}

int SelectPlatformDialog::onCmdPlatformList(PIObject*, void* data)
{
  const int row = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
  list_->deselectAll();
  list_->setSelectedItem(row);
  return 1;
}

int SelectPlatformDialog::onCmdPick(PIObject*, void*)
{
  if (pick_->getValueInt() > 0)
    manager_.setCurrentMouseTool(tool_, true);
  else if (pickEnded_ != nullptr)
    pickEnded_->Call(this, nullptr);
  return 1;
}

int SelectPlatformDialog::onCmdRefresh(PIObject*, void*)
{
  refreshPlatformList();
  return 1;
}

// ---------------------------------------------------------------------------
// AttachedGogGui

AttachedGogGui::AttachedGogGui(PIGUI::PICanvas* parent, MouseManager& manager, FunctorTwoParams__* attach,
                               FunctorTwoParams__* pickEnded)
  : manager_(manager), attach_(attach)
{
  label_ = new PIGUI::PILabel(
    parent, "Attach:\tAttach the current GOG to a selected platform, requires save to be effective", LABEL_OPTIONS,
    0, 0, 2, 2, 2, 2);
  auto* row = new PIGUI::PIHorizontalFrame(parent, FILL_OPTIONS, 0, 0, 0, 0, 0, 0, 0, 0);
  check_ = new PIGUI::PICheckButton(row,
                                    "\tAttach the current GOG to a selected platform, requires save to be effective",
                                    makeCallbackFunctor(this, &AttachedGogGui::onCmdSelect), LABEL_OPTIONS, 0, 0, 2,
                                    2, 2, 2);
  name_ = new PIGUI::PILabel(row, EMPTY_PLATFORM_NAME, NAME_OPTIONS, 0, 0, 2, 2, 2, 2);
  dialog_ = new SelectPlatformDialog(manager_, makeCallbackFunctor(this, &AttachedGogGui::onCmdSelected), pickEnded);
}

AttachedGogGui::~AttachedGogGui() { delete dialog_; }

void AttachedGogGui::setAttachPlatform(unsigned long id)
{
  attached_ = id;
  if (id != 0)
  {
    name_->setValue(headerOf(id).name);
    check_->setCheck(true);
  }
  else
  {
    name_->setValue(std::string(EMPTY_PLATFORM_NAME));
    check_->setCheck(false);
  }
  dialog_->refreshPlatformList();
}

bool AttachedGogGui::centerOnHost() const { return dialog_->centerOnHost(); }

void AttachedGogGui::setControlsEnabled(bool enabled)
{
  label_->setEnabled(enabled);
  check_->setEnabled(enabled);
}

void AttachedGogGui::reset()
{
  check_->setCheck(false);
  name_->setValue(std::string(EMPTY_PLATFORM_NAME));
}

void AttachedGogGui::refreshPlatformList() { dialog_->refreshPlatformList(); }

void AttachedGogGui::platformsAdded() { dialog_->platformsAdded(); }

int AttachedGogGui::onCmdSelect(PIObject*, void*)
{
  if (check_->isChecked())
  {
    dialog_->show();
    return 1;
  }
  name_->setValue(std::string(EMPTY_PLATFORM_NAME));
  if (attach_ != nullptr)
    attach_->Call(this, nullptr);
  return 1;
}

int AttachedGogGui::onCmdSelected(PIObject*, void*)
{
  unsigned long id = dialog_->selectedPlatform();
  if (id != 0)
  {
    setAttachPlatform(id);
    if (attach_ != nullptr)
      attach_->Call(this, &id);
  }
  else
  {
    check_->setCheck(false);
  }
  dialog_->hide();
  return 1;
}
}
