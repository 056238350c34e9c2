/*
 * Turns the stored data tables into JSON for the scenario dump, walking tables, then columns, then
 * rows and their cells. It only reads the store, and adds the counts of open and released
 * iterators at the end.
 */
#include "standin/host/data/TableReport.h"

#include <string>

#include <nlohmann/json.hpp>

#include "standin/host/data/TableStore.h"

namespace korvStandin
{
using nlohmann::json;

json dataTablesJson(const TableStore& store)
{
  // Made as an explicit array because a default json value is null, so a store without tables
  // still gives [].
  json tables = json::array();
  for (const auto& [id, t] : store.tables())
  {
    json columns = json::array();
    for (std::size_t i = 0; i < t.columns().size(); ++i)
    {
      const TableColumn& c = t.columns()[i];
      columns.push_back({{"id", i},
                         {"name", c.name},
                         {"storageType", c.storageType},
                         {"storageTypeName", storageTypeName(c.storageType)},
                         {"unit", c.unit}});
    }
    json rows = json::array();
    for (const TableRow& r : t.rows())
    {
      json cells = json::object();
      // JSON keys are text, so the column id is converted; a row with values in columns 0 and 2
      // gets keys "0" and "2" and none for 1.
      for (const TableCell& c : r.cells)
        std::visit([&](const auto& v) { cells[std::to_string(c.column)] = v; }, c.value);
      rows.push_back({{"time", r.time}, {"cells", cells}});
    }
    tables.push_back({{"id", id}, {"holder", t.holder()}, {"name", t.name()}, {"columns", columns}, {"rows", rows}});
  }
  return {{"tables", tables},
          {"iterators", {{"open", store.openIterators()}, {"released", store.releasedIterators()}}}};
}
}
