#include "plugins/shapewright/AttachedGogGui.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// A row of the list: the platform's name (kept with the platform's entry among the
// listed ones), its place among platforms of the same name (the host's order: a full
// read numbers them as the host lists them, a new platform comes after the platforms
// there) and its id.
struct SelectPlatformDialog::Row
{
  const std::string* name;
  std::uint64_t order;
  unsigned long id;
};

namespace
{
struct Listed
{
  std::string name;
  std::uint64_t order;
};
using ListedPlatforms = std::unordered_map<unsigned long, Listed>;

// Names compare byte by byte, a prefix first (std::string's order); equal names by
// their place.
bool rowBefore(const std::string& nameA, std::uint64_t orderA, const std::string& nameB, std::uint64_t orderB)
{
  const int names = nameA.compare(nameB);
  return names < 0 || (names == 0 && orderA < orderB);
}
}

struct SelectPlatformDialog::Rows
{
  // The rows as the list shows them, in order.
  std::vector<Row> shown;
  // The name and place of each listed platform (the rows' names live here).
  ListedPlatforms listed;
  std::uint64_t nextOrder = 0;
  // The events since the last pass: platforms made, in order (a platform removed since is
  // out of `adding` and is skipped), listed platforms removed, and whether a reset came.
  std::vector<unsigned long> added;
  std::unordered_set<unsigned long> adding;
  std::unordered_set<unsigned long> removing;
  bool reset = false;

  // The row of a listed platform in `shown`; -1 when none.
  int rowOf(unsigned long id) const
  {
    const auto found = listed.find(id);
    if (found == listed.end())
      return -1;
    const Listed& entry = found->second;
    const auto at = std::lower_bound(shown.begin(), shown.end(), 0, [&](const Row& row, int) {
      return rowBefore(*row.name, row.order, entry.name, entry.order);
    });
    return at != shown.end() && at->id == id ? static_cast<int>(at - shown.begin()) : -1;
  }
  void forgetEvents()
  {
    added.clear();
    adding.clear();
    removing.clear();
    reset = false;
  }
};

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
    listener_(std::make_shared<PlatformSelectListener>(*this)),
    rows_(std::make_unique<Rows>())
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
  // What waited for a pass is in what the host lists now.
  rows_->forgetEvents();
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  ListedPlatforms listed;
  listed.reserve(platforms.size());
  std::vector<Row> next;
  next.reserve(platforms.size());
  std::uint64_t order = 0;
  for (unsigned long id : platforms)
  {
    const auto made = listed.insert_or_assign(id, Listed{headerOf(id).name, order++});
    next.push_back(Row{&made.first->second.name, made.first->second.order, id});
  }
  std::sort(next.begin(), next.end(),
            [](const Row& a, const Row& b) { return rowBefore(*a.name, a.order, *b.name, b.order); });
  showRows_(std::move(next), false);
  // The rows there until now named their platforms from the entries that go here.
  rows_->listed.swap(listed);
  rows_->nextOrder = order;
}

void SelectPlatformDialog::showRows_(std::vector<Row> next, bool keepSelection)
{
  std::vector<Row>& shown = rows_->shown;
  const int before = static_cast<int>(shown.size());
  const int after = static_cast<int>(next.size());
  // The selected platform, as the list selects its row.
  const int selectedRow = keepSelection ? list_->getSelectedItem(0) : -1;
  const unsigned long selected =
    selectedRow >= 0 && selectedRow < before ? shown[static_cast<std::size_t>(selectedRow)].id : 0;
  if (!keepSelection)
    list_->deselectAll();

  // The list has no insertion: a row that moves takes the text and id of the row now in
  // its place. Rows that only went, and few of them, go one by one instead (the list
  // closes up behind each, which costs it some rows' worth of moving in memory: a
  // removal is counted as a request and one for every 64 rows after it).
  const auto at = [](std::vector<Row>& rows, int row) -> Row& { return rows[static_cast<std::size_t>(row)]; };
  std::vector<int> gone;  // the rows that went, when no row came
  long long oneByOne = 0;
  if (after < before)
  {
    int from = 0;
    for (int row = 0; row < before; ++row)
    {
      if (from < after && at(shown, row).id == at(next, from).id)
        ++from;
      else
      {
        gone.push_back(row);
        oneByOne += 1 + (before - row) / 64;
      }
    }
    if (from != after)
      gone.clear();  // rows came as well
  }
  const int both = std::min(before, after);
  int first = 0;
  while (first < both && at(shown, first).id == at(next, first).id && *at(shown, first).name == *at(next, first).name)
    ++first;
  long long changed = std::abs(before - after);
  for (int row = first; row < both; ++row)
    changed += *at(shown, row).name != *at(next, row).name ? 1 : 0;

  int expected = selectedRow;  // where the list has the selected row after the change
  if (!gone.empty() && oneByOne < changed)
  {
    for (auto row = gone.rbegin(); row != gone.rend(); ++row)
    {
      list_->removeItem(*row);
      delete rowIds_[static_cast<std::size_t>(*row)];
      rowIds_.erase(rowIds_.begin() + *row);
      if (*row < expected)
        --expected;
      else if (*row == expected)
        expected = -1;
    }
  }
  else
  {
    for (int row = first; row < both; ++row)
    {
      if (*at(shown, row).name != *at(next, row).name)
        list_->setItemText(row, *at(next, row).name);
      *rowIds_[static_cast<std::size_t>(row)] = at(next, row).id;
    }
    for (int row = before; row < after; ++row)
    {
      rowIds_.push_back(new unsigned long(at(next, row).id));
      list_->appendItem(*at(next, row).name, rowIds_.back());
    }
    for (int row = before - 1; row >= after; --row)
    {
      list_->removeItem(row);
      delete rowIds_.back();
      rowIds_.pop_back();
    }
    if (expected >= after)
      expected = -1;
  }
  shown = std::move(next);
  if (selected == 0)
    return;
  // Looked up by its name and place (a platform that went has no entry: -1).
  const int now = rows_->rowOf(selected);
  if (now == expected)
    return;
  list_->deselectAll();
  if (now >= 0)
    list_->setSelectedItem(now);
}

void SelectPlatformDialog::platformAdded(unsigned long id)
{
  if (!isShown() || rows_->reset)
    return;
  // A platform listed already (told twice, or its id made anew): read again.
  if (rows_->listed.count(id) != 0)
    rows_->removing.insert(id);
  if (rows_->adding.insert(id).second)
    rows_->added.push_back(id);
  armPass_();
}

void SelectPlatformDialog::entityRemoved(unsigned long id)
{
  if (!isShown() || rows_->reset)
    return;
  rows_->adding.erase(id);
  if (rows_->listed.count(id) != 0)
    rows_->removing.insert(id);
  armPass_();
}

void SelectPlatformDialog::scenarioReset()
{
  if (!isShown())
    return;
  rows_->forgetEvents();
  rows_->reset = true;
  armPass_();
}

void SelectPlatformDialog::armPass_()
{
  if (refreshTimeout_ != nullptr)
    return;
  if (refreshFunctor_ == nullptr)
    refreshFunctor_ = makeCallbackFunctor(this, &SelectPlatformDialog::onTimeoutRefresh);
  refreshTimeout_ = PICommon::createTimeout(kRefreshDelayMs, refreshFunctor_);
  if (refreshTimeout_ == nullptr)
    pass_();  // a host without timeouts: at once
}

int SelectPlatformDialog::onTimeoutRefresh(PIObject*, void*)
{
  refreshTimeout_ = nullptr;
  pass_();
  return 1;
}

void SelectPlatformDialog::pass_()
{
  Rows& rows = *rows_;
  if (!isShown())
  {
    rows.forgetEvents();
    return;
  }
  if (rows.reset)
  {
    refreshPlatformList();
    return;
  }
  if (rows.removing.empty() && rows.adding.empty())
  {
    rows.forgetEvents();
    return;
  }
  // The rows that stay, in their order, then the new ones merged in.
  std::vector<Row> kept;
  kept.reserve(rows.shown.size());
  for (const Row& row : rows.shown)
  {
    if (rows.removing.count(row.id) == 0)
      kept.push_back(row);
  }
  // The platforms removed keep their entries (the rows there name them) until the list
  // has its new rows; a platform made anew under its id gets a new one.
  ListedPlatforms gone;
  for (unsigned long id : rows.removing)
  {
    const auto entry = rows.listed.find(id);
    if (entry != rows.listed.end())
      gone.insert(rows.listed.extract(entry));
  }
  std::vector<Row> fresh;
  for (unsigned long id : rows.added)
  {
    // Once each: a platform told twice is in the list once.
    if (rows.adding.erase(id) == 0)
      continue;
    PIData::PIPlatformHeader header;
    if (PIData::getHeader(id, &header))
      continue;  // gone already
    const auto made = rows.listed.insert_or_assign(id, Listed{header.name, rows.nextOrder++});
    fresh.push_back(Row{&made.first->second.name, made.first->second.order, id});
  }
  rows.forgetEvents();
  const auto before = [](const Row& a, const Row& b) { return rowBefore(*a.name, a.order, *b.name, b.order); };
  std::sort(fresh.begin(), fresh.end(), before);
  std::vector<Row> next;
  next.reserve(kept.size() + fresh.size());
  std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(next), before);
  showRows_(std::move(next), true);
}

int SelectPlatformDialog::rowOf_(unsigned long id) const { return rows_->rowOf(id); }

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

void AttachedGogGui::platformAdded(unsigned long id) { dialog_->platformAdded(id); }
void AttachedGogGui::entityRemoved(unsigned long id) { dialog_->entityRemoved(id); }
void AttachedGogGui::scenarioReset() { dialog_->scenarioReset(); }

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
