// Data objects and their columns (502), their colour and icon (510).

#include <utility>
#include <vector>

#include "standin/host/plotting/PlotFamilyDetail.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace korvStandin
{
using namespace plotFamily;
using PITavlix::Request;

// Each handler looks up its data object or column first and stops when the lookup gives null,
// which has by then been refused. Requests that answer with a status then report failure; the
// others return without writing an answer. The lambdas are copied into the handlers, so they
// outlive this function.
void PlottingFamily::serveDataObjects_()
{
  PlotModel& m = model_;

  // The data object whose id pointer argument `k` points at; refused when unknown.
  const auto object = [this, &m](PlotArgs& a, std::size_t k) -> DataObject* {
    // Here a null pointer and an unknown id get separate refusals, since a pointer that cannot be
    // read names no id to report.
    unsigned long id = 0;
    if (!a.read(k, id))
    {
      refuse_(a, "no data object id");
      return nullptr;
    }
    DataObject* d = m.dataObject(id);
    if (d == nullptr)
      refuse_(a, "unknown data object " + std::to_string(id));
    return d;
  };
  // The column named by pointer arguments 0 (data object id) and 1 (index).
  const auto column = [this, &m, object](PlotArgs& a) -> PlotColumn* {
    DataObject* d = object(a, 0);
    // Keeps -1 when the index pointer is null, and that is the number the refusal shows.
    int index = -1;
    if (d == nullptr)
      return nullptr;
    if (!a.read(1, index) || m.column(d->id, index) == nullptr)
    {
      refuse_(a, "data object " + std::to_string(d->id) + " has no column " + std::to_string(index));
      return nullptr;
    }
    return m.column(d->id, index);
  };

  on_(Request::createDataObject, [this, &m](PlotArgs& a) {
    const std::string name = a.stringArg(0);
    if (name.empty())
      return refuse_(a, "a data object needs a name");
    // Names need not be unique: two requests with the same name make two data objects with
    // different ids. The object is made even if the plug-in passed no address for its id.
    a.setId(m.createDataObject(name).id);
  });
  on_(Request::setDataObjectName, [this, object](PlotArgs& a) {
    DataObject* d = object(a, 0);
    if (d == nullptr)
      return;
    if (a.stringArg(0).empty())
      return refuse_(a, "a data object needs a name");
    d->name = a.stringArg(0);
  });
  on_(Request::getDataObjectName, [object](PlotArgs& a) {
    if (const DataObject* d = object(a, 0))
      a.setText(d->name);
  });
  on_(Request::getDataObjectList, [this, &m](PlotArgs& a) {
    auto* ids = a.out<std::vector<unsigned long>>(0);
    if (ids == nullptr)
      return refuse_(a, "no list to fill");
    // Appends to the list without clearing it, while the answer counts the data objects alone.
    // With 2 entries already in the list and 3 data objects, the list ends at 5 and the answer is
    // 3.
    for (const DataObject& d : m.dataObjects())
      ids->push_back(d.id);
    a.setInt(static_cast<int>(m.dataObjects().size()));
  });
  on_(Request::getNumColumns, [object](PlotArgs& a) {
    if (const DataObject* d = object(a, 0))
      a.setInt(static_cast<int>(d->columns.size()));
  });
  on_(Request::getNumArrays, [object](PlotArgs& a) {
    if (const DataObject* d = object(a, 0))
      a.setInt(static_cast<int>(d->arrays.size()));
  });
  on_(Request::setDataObjectColor, [object](PlotArgs& a) {
    DataObject* d = object(a, 0);
    if (d != nullptr)
      d->color = static_cast<unsigned int>(a.intArg(0));
    a.status(d != nullptr);
  });
  on_(Request::getDataObjectColor, [object](PlotArgs& a) {
    // The colour was stored from an int by a cast to unsigned; casting back returns the number the
    // plug-in set, negative or not.
    if (const DataObject* d = object(a, 0))
      a.setInt(static_cast<int>(d->color));
  });
  on_(Request::setDataObjectIcon, [object](PlotArgs& a) {
    DataObject* d = object(a, 0);
    if (d != nullptr)
      d->icon = a.stringArg(0);
    a.status(d != nullptr);
  });
  on_(Request::getDataObjectIcon, [object](PlotArgs& a) {
    if (const DataObject* d = object(a, 0))
      a.setText(d->icon);
  });

  on_(Request::createColumn, [this, object](PlotArgs& a) {
    DataObject* d = object(a, 0);
    if (d == nullptr)
      return;
    const int unit = a.intArg(0);
    if (a.stringArg(0).empty())
      return refuse_(a, "a column needs a name");
    if (!isUnitCode(unit))
      return refuse_(a, "unit " + std::to_string(unit) + " is not a unit code");
    PlotColumn c;
    c.name = a.stringArg(0);
    // The unit chosen here is the one all samples of the column are stored in; addDataToColumn
    // converts to it and getDataFromColumn converts from it.
    c.unit = unit;
    d->columns.push_back(std::move(c));
    // The answer is the new column's index within its data object, starting at 0.
    a.setInt(static_cast<int>(d->columns.size() - 1));
  });
  on_(Request::getColumnName, [column](PlotArgs& a) {
    if (const PlotColumn* c = column(a))
      a.setText(c->name);
  });
  on_(Request::addDataToColumn, [this, column](PlotArgs& a) {
    PlotColumn* c = column(a);
    if (c == nullptr)
      return;
    const double time = a.doubleArg(0);
    const double value = a.doubleArg(1);
    const int unit = a.intArg(0);
    if (!finite(time) || !finite(value))
      return refuse_(a, "time and value must be finite numbers");
    // The sample starts with the value as given; convertUnit then overwrites it with the value in
    // the column's unit. If either unit is the unknown unit, the number is stored unconverted.
    ColumnSample s{time, value};
    if (!convertUnit(unit, c->unit, value, s.value))
      return refuse_(a, "unit " + std::to_string(unit) + " does not convert to the column's unit " +
                            std::to_string(c->unit));
    c->samples.add(s);
  });
  on_(Request::getDataFromColumn, [this, column](PlotArgs& a) {
    const PlotColumn* c = column(a);
    if (c == nullptr)
      return;
    const int method = a.intArg(0);
    const int unit = a.intArg(1);
    if (!isRetrievalMethod(method))
      return refuse_(a, "retrieval method " + std::to_string(method) + " not in [0, 7]");
    // For a method that blends, the result lies on the line between two samples: with 2 at time 10
    // and 4 at time 20, time 15 gives 2 + 2 * 0.5 = 3. The blend is made in the column's unit and
    // converted afterwards.
    ColumnSample found;
    if (!retrievePoint(c->samples, method, a.doubleArg(0), now_(), true, found))
      return;  // no sample: the preset stays
    double value = 0.0;
    // Converts before anything is written, so a refused unit leaves both the value and the time
    // untouched. Because the search comes first, a unit that does not fit is refused only if a
    // sample was found.
    if (!convertUnit(c->unit, unit, found.value, value))
      return refuse_(a, "the column's unit " + std::to_string(c->unit) + " does not convert to unit " +
                            std::to_string(unit));
    a.setDouble(value);
    if (auto* timeFound = a.out<double>(2))
      *timeFound = found.time;
  });
  // Collects no data; it counts the request on the column and answers success when the column
  // exists.
  on_(Request::forceDataCollection, [column](PlotArgs& a) {
    PlotColumn* c = column(a);
    if (c != nullptr)
      ++c->collections;
    a.status(c != nullptr);
  });
  on_(Request::getColumnForDataTableCell, [&m](PlotArgs& a) {
    // Only the table columns a test has tied to a column have one.
    long table = 0, tableColumn = 0;
    // When a pointer is null its variable stays 0, and the lookup below could then hit an entry
    // for table or column 0. `named` keeps such a hit from being answered; the answer is -1
    // instead, as for a cell without a column.
    const bool named = a.read(0, table) && a.read(1, tableColumn);
    const auto found = m.tableColumns().find({table, tableColumn});
    a.setInt(named && found != m.tableColumns().end() ? found->second : -1);
  });
  on_(Request::getDataRangeFromColumn, [this, column](PlotArgs& a) {
    const PlotColumn* c = column(a);
    auto* samples = a.out<std::vector<std::pair<double, double>>>(2);
    if (c == nullptr || samples == nullptr || !finite(a.doubleArg(0)) || !finite(a.doubleArg(1)))
    {
      // A null column has already been refused by the lookup, so only the other causes are
      // reported here, and one request is not refused twice.
      if (c != nullptr)
        refuse_(a, samples == nullptr ? "no list to fill" : "the times must be finite numbers");
      return a.status(false);
    }
    // An empty range still succeeds and adds nothing. The pairs are time and value, in the
    // column's own unit without conversion; getColumnUnitType tells which unit that is.
    const auto range = c->samples.between(a.doubleArg(0), a.doubleArg(1));
    for (auto it = range.first; it != range.second; ++it)
      samples->emplace_back(it->time, it->value);
    a.status(true);
  });
  on_(Request::getColumnUnitType, [this, column](PlotArgs& a) {
    const PlotColumn* c = column(a);
    auto* unit = a.out<UTILS::UnitType_t>(2);
    // As above, a missing column has had its refusal; this adds one only for the null output.
    if (c != nullptr && unit == nullptr)
      refuse_(a, "nowhere to write the unit");
    if (c != nullptr && unit != nullptr)
      *unit = static_cast<UTILS::UnitType_t>(c->unit);
    a.status(c != nullptr && unit != nullptr);
  });
}
}
