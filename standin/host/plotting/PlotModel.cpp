/*
 * Keeps what the plotting requests have built and answers lookups by id, name, index or position.
 * Plots refer to their tab by name, while pairs, overlays, graphics and events refer to their plot
 * by id; nothing else ties them together. Changes therefore have to cascade: removing a tab
 * deletes its plots, deleting a plot removes its items, and renaming a tab rewrites the name in
 * its plots. Data objects and plots live in vectors, so a pointer or reference to one holds only
 * until the next one is added or removed.
 */
#include "standin/host/plotting/PlotModel.h"

#include <algorithm>

#include "utils/UnitConvenienceFunctions.h"

namespace korvStandin
{
namespace
{
const char* const kFirstTab = "Tab 1";

// Searches from the front and returns a pointer into the vector, or null when no item has the id.
template <class T, class Id>
T* byId(std::vector<T>& items, Id id)
{
  auto it = std::find_if(items.begin(), items.end(), [id](const T& item) { return item.id == id; });
  return it == items.end() ? nullptr : &*it;
}
}

// A code counts as known when the unit library has a text for it; the unknown unit is accepted
// separately, whatever the library says of it.
bool isUnitCode(int unit)
{
  return unit == UTILS::UNITS_UNKNOWN || UTILS::unitsGetTypeString(static_cast<UTILS::UnitType_t>(unit)) != nullptr;
}

bool convertUnit(int from, int to, double value, double& out)
{
  // Equal codes, or the unknown unit on either side, pass the value through unchanged. This comes
  // first, so in these cases the codes are not checked at all.
  if (from == to || from == UTILS::UNITS_UNKNOWN || to == UTILS::UNITS_UNKNOWN)
  {
    out = value;
    return true;
  }
  const auto a = static_cast<UTILS::UnitType_t>(from);
  const auto b = static_cast<UTILS::UnitType_t>(to);
  // Both codes must be known before their classes are compared. Units convert only within one
  // class, such as length to length; otherwise `out` stays untouched.
  if (!isUnitCode(from) || !isUnitCode(to) || UTILS::unitsGetClass(a) != UTILS::unitsGetClass(b))
    return false;
  out = UTILS::unitsConvertValue(a, b, value);
  return true;
}

PlotModel::PlotModel() { clear(); }

// The id counters are deliberately absent from this list: ids go on rising after a clear, so an id
// kept from before does not match a new data object or plot.
void PlotModel::clear()
{
  dataObjects_.clear();
  plots_.clear();
  pairs_.clear();
  overlays_.clear();
  graphics_.clear();
  events_.clear();
  // A cleared model has one tab and it is the current one, so new plots have a tab to go on. The
  // constructor relies on this.
  tabs_.assign(1, kFirstTab);
  currentTab_ = kFirstTab;
  scripts_.clear();
  python_.clear();
  cursor_ = PlotCursor();
  tableColumns_.clear();
}

DataObject& PlotModel::createDataObject(const std::string& name)
{
  DataObject d;
  d.id = nextDataObject_++;
  d.name = name;
  dataObjects_.push_back(std::move(d));
  return dataObjects_.back();
}

DataObject* PlotModel::dataObject(unsigned long id) { return byId(dataObjects_, id); }

const DataObject* PlotModel::dataObject(unsigned long id) const
{
  // The cast only reaches the other overload, which changes nothing; the result is const again.
  return const_cast<PlotModel*>(this)->dataObject(id);
}

DataObject* PlotModel::dataObjectNamed(const std::string& name)
{
  // With duplicate names the one created first is found.
  auto it = std::find_if(dataObjects_.begin(), dataObjects_.end(), [&](const DataObject& d) { return d.name == name; });
  return it == dataObjects_.end() ? nullptr : &*it;
}

PlotColumn* PlotModel::column(unsigned long id, int index)
{
  DataObject* d = dataObject(id);
  if (d == nullptr || index < 0 || static_cast<std::size_t>(index) >= d->columns.size())
    return nullptr;
  return &d->columns[static_cast<std::size_t>(index)];
}

PlotArray* PlotModel::array(unsigned long id, int index)
{
  DataObject* d = dataObject(id);
  if (d == nullptr || index < 0 || static_cast<std::size_t>(index) >= d->arrays.size())
    return nullptr;
  return &d->arrays[static_cast<std::size_t>(index)];
}

Plot& PlotModel::createPlot(const std::string& name, int type)
{
  Plot p;
  p.id = nextPlot_++;
  p.name = name;
  p.type = type;
  // The plot joins the tab that is current now; switching tabs later does not move it.
  p.tab = currentTab_;
  plots_.push_back(std::move(p));
  return plots_.back();
}

Plot* PlotModel::plot(int id) { return byId(plots_, id); }

const Plot* PlotModel::plot(int id) const { return const_cast<PlotModel*>(this)->plot(id); }

const Plot* PlotModel::plotNamed(const std::string& name) const
{
  auto it = std::find_if(plots_.begin(), plots_.end(), [&](const Plot& p) { return p.name == name; });
  return it == plots_.end() ? nullptr : &*it;
}

bool PlotModel::deletePlot(int id)
{
  auto it = std::find_if(plots_.begin(), plots_.end(), [id](const Plot& p) { return p.id == id; });
  if (it == plots_.end())
    return false;
  plots_.erase(it);
  // Works for all four stores below because their items each have a `plot` member.
  const auto onPlot = [id](const auto& item) { return item.plot == id; };
  // Scrolling lists of other plots lose the pairs that go.
  const std::vector<void*> gone = pairs_.handles(onPlot);
  // The handles in `gone` had to be collected while the pairs still existed; after removeIf there
  // would be no telling which entries of these lists are dead.
  for (Plot& p : plots_)
  {
    for (std::vector<void*>* list : {&p.scrollX, &p.scrollY})
    {
      list->erase(std::remove_if(list->begin(), list->end(),
                                 [&](void* h) { return std::find(gone.begin(), gone.end(), h) != gone.end(); }),
                  list->end());
    }
  }
  if (cursor_.plot == id)
    cursor_ = PlotCursor();
  pairs_.removeIf(onPlot);
  overlays_.removeIf(onPlot);
  graphics_.removeIf(onPlot);
  events_.removeIf(onPlot);
  return true;
}

const Plot* PlotModel::plotAt(double x, double y) const
{
  // An option that was never set reads as 0, so a plot without a width or height is not hit.
  const auto option = [](const Plot& p, int setting) {
    auto it = p.options.find(setting);
    return it == p.options.end() ? 0.0 : it->second;
  };
  // Goes from the newest plot to the oldest, so where plots overlap the one created last wins.
  for (auto it = plots_.rbegin(); it != plots_.rend(); ++it)
  {
    const double left = option(*it, PITavlix::PLOTSET_X);
    const double top = option(*it, PITavlix::PLOTSET_Y);
    const double width = option(*it, PITavlix::PLOTSET_WIDTH);
    const double height = option(*it, PITavlix::PLOTSET_HEIGHT);
    // The left and top edges belong to the plot, the right and bottom ones do not. With left 0 and
    // width 100, x = 100 misses and can hit a neighbour starting there.
    if (width > 0.0 && height > 0.0 && x >= left && x < left + width && y >= top && y < top + height)
      return &*it;
  }
  return nullptr;
}

bool PlotModel::hasTab(const std::string& name) const
{
  return std::find(tabs_.begin(), tabs_.end(), name) != tabs_.end();
}

bool PlotModel::setCurrentTab(const std::string& name)
{
  if (!hasTab(name))
    return false;
  currentTab_ = name;
  return true;
}

bool PlotModel::createTab(const std::string& name)
{
  if (name.empty() || hasTab(name))
    return false;
  tabs_.push_back(name);
  return true;
}

bool PlotModel::removeTab(const std::string& name)
{
  auto it = std::find(tabs_.begin(), tabs_.end(), name);
  if (it == tabs_.end())
    return false;
  tabs_.erase(it);
  // Ids are gathered first because deletePlot erases from plots_, which would invalidate the loop
  // running over it.
  std::vector<int> ids;
  for (const Plot& p : plots_)
  {
    if (p.tab == name)
      ids.push_back(p.id);
  }
  for (int id : ids)
    deletePlot(id);
  // The current tab must be one that exists: the first remaining tab takes over, or an empty name
  // when none is left.
  if (currentTab_ == name)
    currentTab_ = tabs_.empty() ? std::string() : tabs_.front();
  return true;
}

bool PlotModel::renameTab(const std::string& previous, const std::string& newName)
{
  auto it = std::find(tabs_.begin(), tabs_.end(), previous);
  // Renaming a tab to its own name succeeds, but taking another tab's name is refused, since plots
  // are told apart by tab name only.
  if (it == tabs_.end() || newName.empty() || (newName != previous && hasTab(newName)))
    return false;
  *it = newName;
  // Without this step the plots would keep the old name, and removeTab would no longer find them
  // under the new one.
  for (Plot& p : plots_)
  {
    if (p.tab == previous)
      p.tab = newName;
  }
  if (currentTab_ == previous)
    currentTab_ = newName;
  return true;
}
}
