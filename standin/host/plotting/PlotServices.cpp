// Plots and cursor queries (507), plot and pair settings (505, 506), plot pairs
// (509), GOG overlays (508) and graphics (512).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/FileRead.h"
#include "core/GeoConstants.h"
#include "standin/host/plotting/PlotFamilyDetail.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace korvStandin
{
using namespace plotFamily;
using PITavlix::PlotDataColumn_t;
using PITavlix::Request;

namespace
{
// Registers the handlers that answer plot, pair, overlay and graphic requests against the shared
// PlotModel. A handler decodes its arguments from PlotArgs, looks the object up by id or handle
// through a few shared lambdas, and then either refuses the request or reads or changes the model
// and writes its answer back. Checks come before changes, so a refused request leaves the model as
// it was. Pointers to plots are fetched anew for each request, because plots sit in a vector that
// moves them when it grows or shrinks. A numeric setting that was not stored reads as 0.0, and the
// screen mapping relies on that to notice a plot without a size.
double optionOf(const Plot& p, int setting)
{
  auto it = p.options.find(setting);
  return it == p.options.end() ? 0.0 : it->second;
}

// Valid codes run from 0 to one below the count. The refusal messages below spell the bounds out
// as literal text, so they have to be changed together with the enumerations.
bool isPlotSetting(int s) { return s >= 0 && s < PITavlix::PLOTSET_COUNT; }
bool isPairSetting(int s) { return s >= 0 && s < PITavlix::PAIRSET_COUNT; }
}

void PlottingFamily::servePlots_()
{
  // The lambdas below are locals, so the handlers copy them by value. `m` is bound to the member
  // model_, so capturing it by reference reaches the model itself and not this function's frame.
  PlotModel& m = model_;

  // The plot int argument `k` names; refused when unknown.
  const auto plotAt = [this, &m](PlotArgs& a, std::size_t k) -> Plot* {
    // Looks up by plot id, unlike PlotModel::plotAt, which searches by screen point. After a null
    // return the refusal has already been made, so callers just stop.
    Plot* p = m.plot(a.intArg(k));
    if (p == nullptr)
      refuse_(a, "unknown plot " + std::to_string(a.intArg(k)));
    return p;
  };
  // The plot whose id pointer argument 0 points at.
  const auto plotByAddress = [this, &m](PlotArgs& a) -> Plot* {
    // Starts at -1, which matches no plot because ids count up from 1.
    int id = -1;
    Plot* p = a.read(0, id) ? m.plot(id) : nullptr;
    if (p == nullptr)
      refuse_(a, "unknown plot " + std::to_string(id));
    return p;
  };
  // The object of `table` pointer argument `k` names (on plot `plot`, unless -1).
  const auto handled = [this](PlotArgs& a, auto& table, std::size_t k, int plot, const char* what) {
    // The table compares the pointer with the addresses of its own objects and does not read
    // through it, so a handle it does not hold gives null here.
    void* h = a.pointerArg(k);
    auto* item = table.find(h);
    if (item == nullptr)
      refuse_(a, std::string("unknown ") + what + " " + handleText(h));
    else if (plot != -1 && item->plot != plot)
    {
      // The object exists but belongs to another plot. Setting the result to null lets callers
      // treat this just like an unknown handle.
      refuse_(a, std::string("the ") + what + " " + handleText(h) + " is not on plot " + std::to_string(plot));
      item = nullptr;
    }
    return item;
  };

  // Plots.
  on_(Request::findPlot, [&m](PlotArgs& a) {
    const Plot* p = m.plotNamed(a.stringArg(0));
    // An unknown name is a normal answer of -1 here, not a refusal.
    a.setInt(p != nullptr ? p->id : -1);
  });
  on_(Request::getPlotType, [plotAt](PlotArgs& a) {
    if (const Plot* p = plotAt(a, 0))
      a.setInt(p->type);
  });
  on_(Request::createPlot, [this, &m](PlotArgs& a) {
    // Arguments are numbered separately for each kind, so string 0 and int 0 are two different
    // arguments.
    const std::string name = a.stringArg(0);
    const int type = a.intArg(0);
    if (!PITavlix::isPlotType(type))
      return refuse_(a, "plot type " + std::to_string(type) + " is not a plot kind");
    if (name.empty())
      return refuse_(a, "a plot needs a name");
    // plotNamed returns the first match, so a second plot of the same name could not be found by
    // name. Renaming through setPlotOptionString keeps the same rule.
    if (m.plotNamed(name) != nullptr)
      return refuse_(a, "a plot named \"" + name + "\" exists");
    a.setInt(m.createPlot(name, type).id);
  });
  on_(Request::deletePlot, [plotAt, &m](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    // An unknown plot is refused by plotAt and also reported as a false status. The id goes in by
    // value, so it does not matter that `p` dangles once the plot is deleted.
    a.status(p != nullptr && m.deletePlot(p->id));
  });
  on_(Request::retrievePlotList, [this, &m](PlotArgs& a) {
    auto* list = a.out<std::vector<int>>(0);
    if (list == nullptr)
      return refuse_(a, "no list to fill");
    // Ids are appended; whatever the caller's list already holds stays in front.
    for (const Plot& p : m.plots())
      list->push_back(p.id);
  });

  // Cursor and screen queries.
  on_(Request::getPlotUnderCursor, [&m](PlotArgs& a) {
    // The cursor keeps its plot id even after that plot is deleted, so the id is checked against
    // the model before it is given out.
    if (m.plot(m.cursor().plot) != nullptr)
      a.setInt(m.cursor().plot);
  });
  on_(Request::getPlotAtXY, [&m](PlotArgs& a) {
    if (const Plot* p = m.plotAt(a.intArg(0), a.intArg(1)))
      a.setInt(p->id);
  });
  on_(Request::translateMouseXYToTavlix, [this, plotAt](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    if (p == nullptr)
      return;
    // The plot's rectangle on the screen spans its data range; y grows downwards on
    // the screen and upwards in the plot.
    const double left = optionOf(*p, PITavlix::PLOTSET_X), top = optionOf(*p, PITavlix::PLOTSET_Y);
    const double width = optionOf(*p, PITavlix::PLOTSET_WIDTH), height = optionOf(*p, PITavlix::PLOTSET_HEIGHT);
    // Guards the divisions below. Written as a negated test so that a NaN size is refused too,
    // which `width <= 0.0` would let through.
    if (!(width > 0.0 && height > 0.0))
      return refuse_(a, "plot " + std::to_string(p->id) + " has no size on the screen");
    // Without a stored data range both ends read as 0, and the position then comes out as 0.
    const double minX = optionOf(*p, PITavlix::PLOTSET_DATAMIN_X), maxX = optionOf(*p, PITavlix::PLOTSET_DATAMAX_X);
    const double minY = optionOf(*p, PITavlix::PLOTSET_DATAMIN_Y), maxY = optionOf(*p, PITavlix::PLOTSET_DATAMAX_Y);
    // With left 100, width 200 and data from 0 to 10, screen x 150 gives 0 + 50 / 200 * 10 = 2.5.
    // Each output is skipped on its own when its pointer is null.
    if (auto* x = a.out<double>(0))
      *x = minX + (a.intArg(1) - left) / width * (maxX - minX);
    // Measured down from the maximum because the axes run in opposite directions. With top 50,
    // height 100 and data from 0 to 20, screen y 75 gives 20 - 25 / 100 * 20 = 15.
    if (auto* y = a.out<double>(1))
      *y = maxY - (a.intArg(2) - top) / height * (maxY - minY);
    // Settings are kept as doubles, so the unit code is cut back to an int before it becomes the
    // enumeration.
    if (auto* xUnits = a.out<UTILS::UnitType_t>(2))
      *xUnits = static_cast<UTILS::UnitType_t>(static_cast<int>(optionOf(*p, PITavlix::PLOTSET_UNITS_X)));
    if (auto* yUnits = a.out<UTILS::UnitType_t>(3))
      *yUnits = static_cast<UTILS::UnitType_t>(static_cast<int>(optionOf(*p, PITavlix::PLOTSET_UNITS_Y)));
    a.setInt(0);
  });
  on_(Request::getMouseCursorXY, [&m](PlotArgs& a) {
    const PlotCursor& c = m.cursor();
    // Answers only for the plot the cursor is over, and only while that plot exists. Otherwise the
    // outputs stay untouched and the 0 that marks success is not set.
    if (c.plot != a.intArg(0) || m.plot(c.plot) == nullptr)
      return;
    if (auto* x = a.out<double>(0))
      *x = c.x;
    if (auto* y = a.out<double>(1))
      *y = c.y;
    if (auto* xUnits = a.out<UTILS::UnitType_t>(2))
      *xUnits = static_cast<UTILS::UnitType_t>(c.xUnits);
    if (auto* yUnits = a.out<UTILS::UnitType_t>(3))
      *yUnits = static_cast<UTILS::UnitType_t>(c.yUnits);
    a.setInt(0);
  });
  on_(Request::getPairUnderCursor, [&m](PlotArgs& a) {
    int id = -1;
    const PlotCursor& c = m.cursor();
    // The stored pair is just an address placed by a test, so it has to be found in the table
    // before it is handed out as a handle.
    if (a.read(0, id) && c.plot == id && m.pairs().find(c.pair) != nullptr)
      a.setPointer(c.pair);
  });

  // Scrolling pairs and column widths.
  const auto retrieveScroll = [plotByAddress, this](PlotArgs& a, bool alongX) {
    const Plot* p = plotByAddress(a);
    auto* pairs = a.out<std::vector<void*>>(1);
    // An unknown plot was already refused by plotByAddress; testing `p` here keeps one request
    // from being refused twice.
    if (p != nullptr && pairs == nullptr)
      refuse_(a, "no list to fill");
    if (p == nullptr || pairs == nullptr)
      return a.status(false);
    const std::vector<void*>& from = alongX ? p->scrollX : p->scrollY;
    pairs->insert(pairs->end(), from.begin(), from.end());
    a.status(true);
  };
  const auto setScroll = [plotByAddress, this, &m](PlotArgs& a, bool alongX) {
    Plot* p = plotByAddress(a);
    const auto* pairs = a.out<const std::vector<void*>>(1);
    if (p == nullptr || pairs == nullptr)
    {
      if (p != nullptr)
        refuse_(a, "no list of pairs");
      return a.status(false);
    }
    // The whole list is checked before anything is assigned, so one unknown handle leaves the old
    // scrolling pairs in place. An empty list passes and clears them.
    for (void* h : *pairs)
    {
      if (m.pairs().find(h) == nullptr)
      {
        refuse_(a, "unknown plot pair " + handleText(h));
        return a.status(false);
      }
    }
    (alongX ? p->scrollX : p->scrollY) = *pairs;
    a.status(true);
  };
  on_(Request::retrieveScrollXPlotPairs, [retrieveScroll](PlotArgs& a) { retrieveScroll(a, true); });
  on_(Request::retrieveScrollYPlotPairs, [retrieveScroll](PlotArgs& a) { retrieveScroll(a, false); });
  on_(Request::setScrollXPlotPairs, [setScroll](PlotArgs& a) { setScroll(a, true); });
  on_(Request::setScrollYPlotPairs, [setScroll](PlotArgs& a) { setScroll(a, false); });
  on_(Request::setColumnWidth, [this, plotAt](PlotArgs& a) {
    Plot* p = plotAt(a, 0);
    const int column = a.intArg(1);
    const double value = a.doubleArg(0);
    if (p == nullptr)
      return;
    if (column < 0)
      return refuse_(a, "column " + std::to_string(column) + " below 0");
    // A width of 0 is accepted; negative, infinite and NaN widths are not.
    if (!finite(value) || value < 0.0)
      return refuse_(a, "width " + std::to_string(value) + " is not a finite width");
    // Replaces an earlier width of the same column. A nonzero int 2 marks the value as a
    // percentage.
    p->widths[column] = ColumnWidth{value, a.intArg(2) != 0};
  });
  on_(Request::getColumnWidth, [plotAt](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    if (p == nullptr)
      return;
    auto it = p->widths.find(a.intArg(1));
    // A column without a stored width gets no answer; the defaults in ColumnWidth are not reported
    // for it.
    if (it != p->widths.end())
      a.setDouble(it->second.value);
  });

  // Plot settings: the name and tab are the plot's own; the others are kept.
  const auto plotSetting = [this, plotAt](PlotArgs& a) -> Plot* {
    // Gives null for an unknown plot as well as for a bad setting code, with the refusal made in
    // both cases, so the four handlers below need just one test.
    Plot* p = plotAt(a, 0);
    if (p != nullptr && !isPlotSetting(a.intArg(1)))
    {
      refuse_(a, "plot setting " + std::to_string(a.intArg(1)) + " not in [0, 123]");
      return nullptr;
    }
    return p;
  };
  on_(Request::getPlotOption, [plotSetting](PlotArgs& a) {
    if (const Plot* p = plotSetting(a))
      a.setDouble(optionOf(*p, a.intArg(1)));
  });
  on_(Request::setPlotOption, [plotSetting](PlotArgs& a) {
    if (Plot* p = plotSetting(a))
      p->options[a.intArg(1)] = a.doubleArg(0);
  });
  on_(Request::getPlotOptionString, [plotSetting](PlotArgs& a) {
    const Plot* p = plotSetting(a);
    if (p == nullptr)
      return;
    const int setting = a.intArg(1);
    // Name and tab live in fields of the plot, not in `texts`, so they are handled before the map
    // lookup.
    if (setting == PITavlix::PLOTSET_NAME)
      return a.setText(p->name);
    if (setting == PITavlix::PLOTSET_TABNAME)
      return a.setText(p->tab);
    auto it = p->texts.find(setting);
    // A text that was not stored reads as an empty string, not as a refusal.
    a.setText(it == p->texts.end() ? std::string() : it->second);
  });
  on_(Request::setPlotOptionString, [this, plotSetting, &m](PlotArgs& a) {
    Plot* p = plotSetting(a);
    if (p == nullptr)
      return;
    const int setting = a.intArg(1);
    const std::string value = a.stringArg(0);
    if (setting == PITavlix::PLOTSET_NAME)
    {
      // Renaming a plot to the name it already has finds the plot itself, so it is accepted; only
      // a match with a different plot is refused.
      const Plot* other = m.plotNamed(value);
      if (value.empty() || (other != nullptr && other != p))
        return refuse_(a, "the name \"" + value + "\" is empty or another plot's");
      p->name = value;
    }
    else if (setting == PITavlix::PLOTSET_TABNAME)
    {
      // A plot may move only to an existing tab, since removing or renaming a tab has to reach the
      // plots on it.
      if (!m.hasTab(value))
        return refuse_(a, "no tab \"" + value + "\"");
      p->tab = value;
    }
    else
      p->texts[setting] = value;
  });

  // Plot-pair settings.
  const auto pairSetting = [this, handled, &m](PlotArgs& a) -> PlotPair* {
    // The pair comes as a pointer, so the setting code is int 0 here, while plot settings use int
    // 1 after the plot id.
    PlotPair* pair = handled(a, m.pairs(), 0, -1, "plot pair");
    if (pair != nullptr && !isPairSetting(a.intArg(0)))
    {
      refuse_(a, "plot-pair setting " + std::to_string(a.intArg(0)) + " not in [0, 41]");
      return nullptr;
    }
    return pair;
  };
  on_(Request::getPairOption, [pairSetting](PlotArgs& a) {
    if (const PlotPair* p = pairSetting(a))
    {
      auto it = p->options.find(a.intArg(0));
      a.setDouble(it == p->options.end() ? 0.0 : it->second);
    }
  });
  on_(Request::setPairOption, [pairSetting](PlotArgs& a) {
    if (PlotPair* p = pairSetting(a))
      p->options[a.intArg(0)] = a.doubleArg(0);
  });
  on_(Request::getPairOptionString, [pairSetting](PlotArgs& a) {
    if (const PlotPair* p = pairSetting(a))
    {
      auto it = p->texts.find(a.intArg(0));
      a.setText(it == p->texts.end() ? std::string() : it->second);
    }
  });
  on_(Request::setPairOptionString, [pairSetting](PlotArgs& a) {
    if (PlotPair* p = pairSetting(a))
      p->texts[a.intArg(0)] = a.stringArg(0);
  });

  // Plot pairs. A column description must name what it plots.
  const auto columnProblem = [&m](const PlotDataColumn_t& c) -> std::string {
    // Returns an empty string when the description is usable, otherwise the reason for the
    // refusal. Which fields matter depends on the column type; time and text columns are accepted
    // without looking at the rest.
    switch (c.columnType)
    {
    case PITavlix::PLOTCOL_TIME:
    case PITavlix::PI_PLOTCOL_TEXT: return "";
    case PITavlix::PLOTCOL_COLUMN:
      return m.column(c.id, c.columnNum) != nullptr
                 ? ""
                 : "data object " + std::to_string(c.id) + " has no column " + std::to_string(c.columnNum);
    case PITavlix::PI_PLOTCOL_ARRAYDATA:
      return m.array(c.id, c.arrayColumn) != nullptr
                 ? ""
                 : "data object " + std::to_string(c.id) + " has no array " + std::to_string(c.arrayColumn);
    case PITavlix::PI_PLOTCOL_RANGE:
      // All three fields must be nonzero, but the two ids are not looked up among the data
      // objects.
      return c.id != 0 && c.rangeDestination != 0 && c.calcType != 0
                 ? ""
                 : "a range column needs both entities and at least one calculation";
    default: return "column kind " + std::to_string(c.columnType) + " not in [0, 4]";
    }
  };
  const auto addPair = [&m](PlotArgs& a, int plot, const PlotDataColumn_t& x, const PlotDataColumn_t* y) {
    // Both descriptions are copied into the pair, so the caller's structures are not needed
    // afterwards. The answer is the new pair's handle.
    PlotPair pair;
    pair.plot = plot;
    pair.x = x;
    pair.hasY = y != nullptr;
    if (y != nullptr)
      pair.y = *y;
    a.setPointer(m.pairs().add(std::move(pair)));
  };
  on_(Request::createPlotPair, [this, plotAt, columnProblem, addPair](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    const auto* x = a.out<const PlotDataColumn_t>(0);
    // The y column is optional; a null pointer makes a pair with hasY false.
    const auto* y = a.out<const PlotDataColumn_t>(1);
    if (p == nullptr)
      return;
    if (x == nullptr)
      return refuse_(a, "no x column");
    for (const PlotDataColumn_t* c : {x, y})
    {
      // A missing y counts as no problem. Comparing `c` with `x` below picks the axis named in the
      // message.
      const std::string problem = c != nullptr ? columnProblem(*c) : std::string();
      if (!problem.empty())
        return refuse_(a, (c == x ? "x: " : "y: ") + problem);
    }
    addPair(a, p->id, *x, y);
  });
  on_(Request::createPlotPairByName, [this, plotAt, addPair, &m](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    if (p == nullptr)
      return;
    // An empty object and column name the time axis.
    PlotDataColumn_t columns[2]{};
    for (std::size_t i = 0; i < 2; ++i)
    {
      // Strings come as object and column name for x, then the same for y: x uses strings 0 and 1,
      // y uses 2 and 3.
      const std::string object = a.stringArg(2 * i), name = a.stringArg(2 * i + 1);
      PlotDataColumn_t& c = columns[i];
      c.columnType = PITavlix::PLOTCOL_TIME;
      // Only when both are empty does the column stay on time; if just one is empty, the lookup
      // below still runs.
      if (object.empty() && name.empty())
        continue;
      const DataObject* d = m.dataObjectNamed(object);
      // Without a data object the iterator is a placeholder; the test below checks `d` first, so
      // it is not compared.
      auto it = d == nullptr ? std::vector<PlotColumn>::const_iterator()
                             : std::find_if(d->columns.begin(), d->columns.end(),
                                            [&](const PlotColumn& col) { return col.name == name; });
      if (d == nullptr || it == d->columns.end())
        return refuse_(a, std::string(i == 0 ? "x" : "y") + ": no column \"" + name + "\" of a data object \"" +
                              object + "\"");
      c.columnType = PITavlix::PLOTCOL_COLUMN;
      c.id = d->id;
      // The position in the vector is the column number, so a match on the third column gives 2.
      c.columnNum = static_cast<int>(it - d->columns.begin());
    }
    // The y description is passed even when it is the time axis, so pairs made by name have hasY
    // true.
    addPair(a, p->id, columns[0], &columns[1]);
  });
  on_(Request::removePlotPair, [handled, &m](PlotArgs& a) {
    void* h = a.pointerArg(0);
    const bool found = handled(a, m.pairs(), 0, a.intArg(0), "plot pair") != nullptr;
    if (found)
    {
      // Scrolling lists and the cursor hold bare addresses, so they are cleared of this handle
      // before the pair is freed. Every plot is searched because setScroll accepts any known pair,
      // whichever plot it is on. plots() is read-only, hence the second lookup by id.
      for (const Plot& p : m.plots())
      {
        Plot& plot = *m.plot(p.id);
        for (std::vector<void*>* list : {&plot.scrollX, &plot.scrollY})
          list->erase(std::remove(list->begin(), list->end(), h), list->end());
      }
      if (m.cursor().pair == h)
        m.cursor().pair = nullptr;
      m.pairs().remove(h);
    }
    a.status(found);
  });
  on_(Request::retrievePlotPairList, [this, plotAt, &m](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    auto* list = a.out<std::vector<void*>>(0);
    if (p == nullptr)
      return;
    if (list == nullptr)
      return refuse_(a, "no list to fill");
    const int id = p->id;
    for (void* h : m.pairs().handles([id](const PlotPair& pair) { return pair.plot == id; }))
      list->push_back(h);
  });
  const auto column = [this, handled, &m](PlotArgs& a, bool x) {
    const PlotPair* p = handled(a, m.pairs(), 0, -1, "plot pair");
    auto* info = a.out<PlotDataColumn_t>(1);
    if (p != nullptr && info == nullptr)
      refuse_(a, "nowhere to write the column");
    // Asking for the y column of a pair without one gives a false status but no refusal.
    if (p == nullptr || info == nullptr || (!x && !p->hasY))
      return a.status(false);
    *info = x ? p->x : p->y;
    a.status(true);
  };
  on_(Request::getPlotColumnX, [column](PlotArgs& a) { column(a, true); });
  on_(Request::getPlotColumnY, [column](PlotArgs& a) { column(a, false); });

  // GOG overlays: the host reads the file itself, so it must be there to be loaded.
  on_(Request::loadGOGFile, [this, plotAt, &m](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    const std::string file = a.stringArg(0);
    if (p == nullptr)
      return;
    // An empty string means the file can be read; otherwise it holds the reason.
    const std::string refusal = korvCore::fileReadRefusal(file);
    if (!refusal.empty())
      return refuse_(a, "cannot read the GOG file \"" + file + "\": " + refusal);
    PlotOverlay o;
    o.plot = p->id;
    o.file = file;
    o.relative = a.intArg(1) != 0;
    a.setPointer(m.overlays().add(std::move(o)));
  });
  on_(Request::unloadGOGFile, [handled, &m](PlotArgs& a) {
    const bool found = handled(a, m.overlays(), 0, a.intArg(0), "GOG overlay") != nullptr;
    if (found)
      m.overlays().remove(a.pointerArg(0));
    a.status(found);
  });
  on_(Request::showGOGFile, [handled, &m](PlotArgs& a) {
    // The request carries no plot id, as int 0 is the show flag, so -1 accepts an overlay on any
    // plot.
    PlotOverlay* o = handled(a, m.overlays(), 0, -1, "GOG overlay");
    if (o != nullptr)
      o->shown = a.intArg(0) != 0;
    a.status(o != nullptr);
  });
  on_(Request::isGOGShown, [handled, &m](PlotArgs& a) {
    if (const PlotOverlay* o = handled(a, m.overlays(), 0, -1, "GOG overlay"))
      a.setInt(o->shown ? 1 : 0);
  });
  on_(Request::getGOGFilename, [handled, &m](PlotArgs& a) {
    if (const PlotOverlay* o = handled(a, m.overlays(), 0, -1, "GOG overlay"))
      a.setText(o->file);
  });
  on_(Request::retrieveGOGList, [this, plotAt, &m](PlotArgs& a) {
    const Plot* p = plotAt(a, 0);
    auto* list = a.out<std::vector<void*>>(0);
    if (p == nullptr)
      return;
    if (list == nullptr)
      return refuse_(a, "no list to fill");
    const int id = p->id;
    for (void* h : m.overlays().handles([id](const PlotOverlay& o) { return o.plot == id; }))
      list->push_back(h);
  });
  on_(Request::getGOGOverrideColor, [handled, &m](PlotArgs& a) {
    // The colour travels as a signed int and is cast back when set, so the bits survive:
    // 4278190335 goes out as -16776961 and returns as the same colour.
    if (const PlotOverlay* o = handled(a, m.overlays(), 0, -1, "GOG overlay"))
      a.setInt(static_cast<int>(o->overrideColor));
  });
  on_(Request::setGOGOverrideColor, [handled, &m](PlotArgs& a) {
    PlotOverlay* o = handled(a, m.overlays(), 0, -1, "GOG overlay");
    if (o != nullptr)
      o->overrideColor = static_cast<unsigned int>(a.intArg(0));
    a.status(o != nullptr);
  });

  // Graphics: the ints after the plot id and every double are kept as sent.
  const auto draw = [this, plotAt, &m](PlotArgs& a, PlotGraphic::Kind kind, std::vector<std::size_t> unitInts) {
    const Plot* p = plotAt(a, 0);
    if (p == nullptr)
      return;
    // Filled in locally and added to the model only after all checks, so a refused request leaves
    // no half-made graphic.
    PlotGraphic g;
    g.plot = p->id;
    g.kind = kind;
    // Starts at 1 to skip the plot id, so request int 1 is stored as ints[0].
    for (std::size_t k = 1; k < a.form().ints; ++k)
      g.ints.push_back(a.intArg(k));
    for (std::size_t k = 0; k < a.form().doubles; ++k)
    {
      if (!finite(a.doubleArg(k)))
        return refuse_(a, "every coordinate, size and time must be a finite number");
      g.doubles.push_back(a.doubleArg(k));
    }
    // These are positions among the request's ints, not in g.ints, which is shifted by one.
    for (std::size_t k : unitInts)
    {
      if (!isUnitCode(a.intArg(k)))
        return refuse_(a, "unit " + std::to_string(a.intArg(k)) + " is not a unit code");
    }
    a.setPointer(m.graphics().add(std::move(g)));
  };
  on_(Request::createCircle, [draw](PlotArgs& a) { draw(a, PlotGraphic::Kind::Circle, {1, 2}); });
  on_(Request::createGeoCircle, [this, draw](PlotArgs& a) {
    // The latitude, double 0, is in radians. A NaN fails both comparisons and gets past this test,
    // but is then refused by the finite check in `draw`.
    if (std::fabs(a.doubleArg(0)) > korvCore::HALF_PI || a.doubleArg(2) < 0.0)
      return refuse_(a, "latitude beyond the poles or a negative radius");
    // The empty list means that none of this request's ints is checked as a unit code.
    draw(a, PlotGraphic::Kind::GeoCircle, {});
  });
  on_(Request::createAnimatedLine, [draw](PlotArgs& a) { draw(a, PlotGraphic::Kind::AnimatedLine, {1, 2}); });
  on_(Request::removeGraphic, [handled, &m](PlotArgs& a) {
    // Int 0 is the plot the graphic should be on, so a graphic of another plot is refused and
    // kept.
    const bool found = handled(a, m.graphics(), 0, a.intArg(0), "graphic") != nullptr;
    if (found)
      m.graphics().remove(a.pointerArg(0));
    a.status(found);
  });
}
}
