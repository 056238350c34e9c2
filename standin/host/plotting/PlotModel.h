#ifndef KORV_STANDIN_HOST_PLOTTING_PLOTMODEL_H
#define KORV_STANDIN_HOST_PLOTTING_PLOTMODEL_H

// The stand-in's plotting host: data objects with their columns (time-sorted
// samples in the column's unit) and arrays (rows or grids, and gates, by time);
// plots with their kind, tab, settings, column widths and scrolling pairs; plot
// pairs with their x and y columns and settings; GOG overlays, graphics and
// time-series events on plots; tabs; the script and Python requests (recorded, never
// run); and a mouse cursor that tests place. The plotting family decodes the
// plug-ins' records and calls this model; tests read it.
//
// Pairs, overlays, graphics and events are named by opaque handles: the address of
// the model's own object, looked up before use, never read through as given.
// Deleting a plot deletes what is on it; removing a tab deletes its plots.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/plotting/PITavlixTypes.h"
#include "standin/host/data/TimeSeries.h"

namespace korvStandin
{
struct ColumnSample
{
  double time = 0.0;
  double value = 0.0;
};

struct PlotColumn
{
  std::string name;
  int unit = 0;  // UTILS::UnitType_t
  TimeSeries<ColumnSample> samples;
  std::size_t collections = 0;  // forceDataCollection requests
};

// One row of a two-dimensional array, or one grid of a three-dimensional one
// (startY, stepY and numColumns then used).
struct ArrayRow
{
  double time = 0.0;
  double startX = 0.0;
  double stepX = 1.0;
  double startY = 0.0;
  double stepY = 1.0;
  int numColumns = 0;
  std::vector<double> values;
};

struct ArrayGate
{
  double time = 0.0;
  std::string description;
  double startX = 0.0, endX = 0.0, centerX = 0.0;
  double startY = 0.0, endY = 0.0, centerY = 0.0;  // three-dimensional gates only
  unsigned int color = 0;
  bool drawSolid = false;
};

struct PlotArray
{
  std::string name;
  bool threeD = false;
  int xUnit = 0, yUnit = 0, valueUnit = 0;  // yUnit: three-dimensional arrays only
  std::string xDescription, yDescription;
  TimeSeries<ArrayRow> rows;
  TimeSeries<ArrayGate> gates;
};

struct DataObject
{
  unsigned long id = 0;
  std::string name;
  unsigned int color = 0;
  std::string icon;
  std::vector<PlotColumn> columns;  // indexed from 0
  std::vector<PlotArray> arrays;    // indexed from 0
};

struct ColumnWidth
{
  double value = 100.0;
  bool isPct = true;
};

struct Plot
{
  int id = -1;
  std::string name;
  int type = 0;  // PITavlix::PIPlotType_t
  std::string tab;
  std::map<int, double> options;      // PIPlotSetting_t -> value (not NAME and TABNAME)
  std::map<int, std::string> texts;   // PIPlotSetting_t -> text
  std::map<int, ColumnWidth> widths;  // column -> width
  std::vector<void*> scrollX, scrollY;
};

struct PlotPair
{
  int plot = -1;
  PITavlix::PlotDataColumn_t x{};
  bool hasY = false;
  PITavlix::PlotDataColumn_t y{};
  std::map<int, double> options;     // PIPlotPairSetting_t -> value
  std::map<int, std::string> texts;  // PIPlotPairSetting_t -> text
};

struct PlotOverlay
{
  int plot = -1;
  std::string file;
  bool relative = false;
  bool shown = true;
  unsigned int overrideColor = 0;
};

struct PlotGraphic
{
  enum class Kind
  {
    Circle,
    GeoCircle,
    AnimatedLine
  };
  int plot = -1;
  Kind kind = Kind::Circle;
  std::vector<int> ints;        // as sent after the plot id (units, colours, stipples, flag)
  std::vector<double> doubles;  // as sent
};

struct TimeSeriesEvent
{
  int plot = -1;
  double time = 0.0;
  std::string text;
};

struct ScriptRequest
{
  enum class Kind
  {
    Save,
    Load,
    LoadStream
  };
  Kind kind = Kind::Save;
  std::string filename;
  std::vector<int> flags;  // Save: the ten flags, 0 or 1
  std::string text;        // LoadStream: the script text read from the stream
  bool loaded = false;     // Load, LoadStream: what the host answered
};

// Where tests put the mouse cursor: over a plot, maybe over one of its pairs, at
// plot coordinates in units.
struct PlotCursor
{
  int plot = -1;
  void* pair = nullptr;
  double x = 0.0, y = 0.0;
  int xUnits = 0, yUnits = 0;
};

// Objects named by handles, in creation order.
template <class T>
class HandleTable
{
public:
  void* add(T value)
  {
    items_.push_back(std::make_unique<T>(std::move(value)));
    return items_.back().get();
  }
  T* find(void* handle) const
  {
    for (const auto& item : items_)
    {
      if (item.get() == handle)
        return item.get();
    }
    return nullptr;
  }
  bool remove(void* handle)
  {
    for (auto it = items_.begin(); it != items_.end(); ++it)
    {
      if (it->get() == handle)
      {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }
  template <class Pred>
  std::size_t removeIf(Pred pred)
  {
    std::size_t n = 0;
    for (auto it = items_.begin(); it != items_.end();)
    {
      if (pred(**it))
      {
        it = items_.erase(it);
        ++n;
      }
      else
        ++it;
    }
    return n;
  }
  // The handles of the objects `pred` accepts, in creation order.
  template <class Pred>
  std::vector<void*> handles(Pred pred) const
  {
    std::vector<void*> out;
    for (const auto& item : items_)
    {
      if (pred(*item))
        out.push_back(item.get());
    }
    return out;
  }
  std::size_t size() const { return items_.size(); }
  void clear() { items_.clear(); }

private:
  std::vector<std::unique_ptr<T>> items_;
};

class PlotModel
{
public:
  PlotModel();

  // Data objects. Ids count up from 1 and are never reused.
  DataObject& createDataObject(const std::string& name);
  DataObject* dataObject(unsigned long id);
  const DataObject* dataObject(unsigned long id) const;
  // The first data object of that name; null when none.
  DataObject* dataObjectNamed(const std::string& name);
  const std::vector<DataObject>& dataObjects() const { return dataObjects_; }
  // The column / array `index` of a data object; null when there is none.
  PlotColumn* column(unsigned long id, int index);
  PlotArray* array(unsigned long id, int index);

  // Plots. Ids count up from 1 and are never reused. A new plot goes on the current tab.
  Plot& createPlot(const std::string& name, int type);
  Plot* plot(int id);
  const Plot* plot(int id) const;
  // The first plot of that name; null when none.
  const Plot* plotNamed(const std::string& name) const;
  const std::vector<Plot>& plots() const { return plots_; }
  // Deletes the plot and its pairs, overlays, graphics and events; false when unknown.
  bool deletePlot(int id);
  // The last created plot whose rectangle (settings X, Y, WIDTH, HEIGHT) holds the
  // screen point; null when none does.
  const Plot* plotAt(double x, double y) const;

  HandleTable<PlotPair>& pairs() { return pairs_; }
  const HandleTable<PlotPair>& pairs() const { return pairs_; }
  HandleTable<PlotOverlay>& overlays() { return overlays_; }
  const HandleTable<PlotOverlay>& overlays() const { return overlays_; }
  HandleTable<PlotGraphic>& graphics() { return graphics_; }
  const HandleTable<PlotGraphic>& graphics() const { return graphics_; }
  HandleTable<TimeSeriesEvent>& events() { return events_; }
  const HandleTable<TimeSeriesEvent>& events() const { return events_; }

  // Tabs, in creation order; one, "Tab 1", at the start, and current.
  const std::vector<std::string>& tabs() const { return tabs_; }
  const std::string& currentTab() const { return currentTab_; }
  bool hasTab(const std::string& name) const;
  bool setCurrentTab(const std::string& name);
  // Refused for an empty or existing name.
  bool createTab(const std::string& name);
  // Removes the tab and its plots; the first tab left becomes current when it was.
  bool removeTab(const std::string& name);
  // Renames the tab; its plots follow. Refused for an unknown old name, or a new
  // name that is empty or taken by another tab.
  bool renameTab(const std::string& previous, const std::string& newName);

  std::vector<ScriptRequest>& scripts() { return scripts_; }
  const std::vector<ScriptRequest>& scripts() const { return scripts_; }
  std::vector<std::string>& pythonCode() { return python_; }
  const std::vector<std::string>& pythonCode() const { return python_; }

  PlotCursor& cursor() { return cursor_; }
  const PlotCursor& cursor() const { return cursor_; }

  // Data-table columns shown by a column of a data object: (table id, table
  // column id) -> that column's index. Tests fill it.
  std::map<std::pair<long, long>, int>& tableColumns() { return tableColumns_; }
  const std::map<std::pair<long, long>, int>& tableColumns() const { return tableColumns_; }

  // Everything gone; one tab "Tab 1" again.
  void clear();

private:
  std::vector<DataObject> dataObjects_;
  unsigned long nextDataObject_ = 1;
  std::vector<Plot> plots_;
  int nextPlot_ = 1;
  HandleTable<PlotPair> pairs_;
  HandleTable<PlotOverlay> overlays_;
  HandleTable<PlotGraphic> graphics_;
  HandleTable<TimeSeriesEvent> events_;
  std::vector<std::string> tabs_;
  std::string currentTab_;
  std::vector<ScriptRequest> scripts_;
  std::vector<std::string> python_;
  PlotCursor cursor_;
  std::map<std::pair<long, long>, int> tableColumns_;
};

// Whether `unit` names a unit (UTILS::UnitType_t; 0 is "no unit").
bool isUnitCode(int unit);
// Converts `value` from unit code `from` to `to` into `out` as the utility
// library's conversions do: the same code, or either code 0 (no unit), keeps the
// value; units of one class convert. False for units of different classes or codes
// that name no unit, `out` untouched.
bool convertUnit(int from, int to, double value, double& out);
}

#endif
