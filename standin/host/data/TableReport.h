#ifndef KORV_STANDIN_HOST_DATA_TABLEREPORT_H
#define KORV_STANDIN_HOST_DATA_TABLEREPORT_H

// The data tables in the scenario dump.

#include <nlohmann/json_fwd.hpp>

namespace korvStandin
{
class TableStore;

// {"tables": [{id, holder, name, columns: [{id, name, storageType, storageTypeName,
// unit}], rows: [{time, cells: {"<column id>": value}}]}], "iterators": {open,
// released}}. Text values are written as they are, numbers as numbers (a NaN or an
// infinity as null).
nlohmann::json dataTablesJson(const TableStore& tables);
}

#endif
