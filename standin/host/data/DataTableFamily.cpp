/*
 * Answers the plug-ins' data-table requests by translating between untyped catch-all records and
 * the scenario's TableStore. install() must run first: it sets the host that refusals and the
 * scenario lookup use, and registers one handler that passes each request to serve_(). There the
 * sub-operation picks a case, which checks its arguments, finds the table and column, and then
 * reads or changes the store. Values cross over in cells: incoming ones are converted to the
 * column's storage type, and stored ones are wrapped in a cell that converts to the type asked
 * for.
 */
#include "standin/host/data/DataTableFamily.h"

#include <array>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataTable.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/Scenario.h"
#include "standin/host/data/TableStore.h"

namespace korvStandin
{
using namespace PIData;

namespace
{
const char* const kFamily = "data tables";

// --- cells <-> stored values ---------------------------------------------

// A cell's value read in storage type I + 1, through the cell's own conversion.
template <std::size_t I>
TableValue readAs(const DataTableCell& cell)
{
  // The value starts as zero or empty text, so it is defined even if getValue() should leave it
  // alone.
  std::variant_alternative_t<I, TableValue> v{};
  cell.getValue(v);
  // The alternative is chosen by index and not by the value's type, so the result holds exactly
  // the storage type asked for.
  return TableValue(std::in_place_index<I>, std::move(v));
}

// One signature for all storage types, which lets the readers stand in an array and be picked at
// run time.
typedef TableValue (*CellReader)(const DataTableCell&);

template <std::size_t... I>
constexpr std::array<CellReader, sizeof...(I)> cellReaders(std::index_sequence<I...>)
{
  // Expands to &readAs<0>, &readAs<1> and so on, one reader for each index in the sequence.
  return {&readAs<I>...};
}

// Built from TableValue itself, so a new alternative gets its reader by itself. The order of the
// alternatives must keep following the storage type numbers, as storedValue() finds the reader by
// position.
constexpr std::array<CellReader, std::variant_size_v<TableValue>> kReaders =
    cellReaders(std::make_index_sequence<std::variant_size_v<TableValue>>());

// The cell's value as a value of storage type `storageType` (1 to 11).
TableValue storedValue(const DataTableCell& cell, int storageType)
{
  // Storage types count from 1 and the array from 0, so type 1 uses reader 0 and type 11 reader
  // 10. The index is not checked here; callers pass the storage type of an existing column.
  return kReaders[static_cast<std::size_t>(storageType - 1)](cell);
}

// A cell of the kind that holds `v`: unsigned integers in an unsigned long cell,
// signed ones in a long cell, floating values in a double cell, text in a text cell.
template <class X>
std::unique_ptr<DataTableCell> cellOf(const X& v)
{
  // The order of the tests matters: std::is_signed is also true for floating types, so these must
  // be sorted out before it, or a double would end in a long cell.
  if constexpr (std::is_same<X, std::string>::value)
    return std::make_unique<DataTableCellTyped<std::string>>(v);
  else if constexpr (std::is_floating_point<X>::value)
    return std::make_unique<DataTableCellTyped<double>>(v);
  else if constexpr (std::is_signed<X>::value)
    return std::make_unique<DataTableCellTyped<long>>(v);
  else
    return std::make_unique<DataTableCellTyped<unsigned long>>(v);
}

// For a TableValue both overloads match equally well and the non-template one is preferred. Inside
// the visitor `x` has its concrete type, which the template matches exactly, so the call does not
// come back here.
std::unique_ptr<DataTableCell> cellOf(const TableValue& v)
{
  return std::visit([](const auto& x) { return cellOf(x); }, v);
}

// A stored row as the plug-ins see rows.
std::unique_ptr<DataTableRow> rowOf(const TableRow& r)
{
  auto row = std::make_unique<DataTableRow>();
  row->time = r.time;
  row->cells.reserve(r.cells.size());
  // Only the cells the stored row holds are passed on, so a column without a value has no entry.
  // release() gives up the new cell here and leaves it with the row.
  for (const TableCell& c : r.cells)
    row->cells.emplace_back(static_cast<unsigned long>(c.column), cellOf(c.value).release());
  return row;
}

// Reads `count` elements of type E at `values` into a row, each converted to its
// column's storage type through a cell of E's kind.
template <class E>
std::vector<TableCell> nullLessCells(const void* values, const std::vector<TableColumn>& columns)
{
  // The request gives no element count. The number of columns is used, so the caller's array must
  // hold at least that many elements of type E, in column order.
  const E* elements = static_cast<const E*>(values);
  std::vector<TableCell> cells;
  cells.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i)
  {
    // An int 7 meant for a column of doubles is first put in a long cell and then read from it as
    // a double, by the same conversion that a plug-in's own cells go through.
    const std::unique_ptr<DataTableCell> cell = cellOf(elements[i]);
    cells.push_back(TableCell{static_cast<ColumnId>(i), storedValue(*cell, columns[i].storageType)});
  }
  return cells;
}

// The element type is hidden behind untyped arguments, so that readers for ten types fit in one
// table.
typedef std::vector<TableCell> (*NullLessReader)(const void*, const std::vector<TableColumn>&);
// By sub-operation 8 to 17.
const NullLessReader kNullLessReaders[] = {
    &nullLessCells<unsigned char>, &nullLessCells<signed char>, &nullLessCells<unsigned short>,
    &nullLessCells<short>,         &nullLessCells<unsigned int>, &nullLessCells<int>,
    &nullLessCells<unsigned long>, &nullLessCells<long>,         &nullLessCells<float>,
    &nullLessCells<double>};

// Writes the cell's value, converted to T, through `out`.
template <class T>
void writeValue(const DataTableCell& cell, void* out)
{
  // `out` must be the address of a T; the sub-operation is the only sign of its type, so the table
  // below has to agree with the operations.
  cell.getValue(*static_cast<T*>(out));
}

// The writers follow the order of the PI_TABLE_CELL_ operations. Sub-operation 49 gives index 49 -
// 40 = 9, the writer for double.
typedef void (*ValueWriter)(const DataTableCell&, void*);
// By sub-operation 40 to 50.
const ValueWriter kValueWriters[] = {
    &writeValue<unsigned char>, &writeValue<signed char>, &writeValue<unsigned short>, &writeValue<short>,
    &writeValue<unsigned int>,  &writeValue<int>,         &writeValue<unsigned long>,  &writeValue<long>,
    &writeValue<float>,         &writeValue<double>,      &writeValue<std::string>};

// --- record inputs ----------------------------------------------------------

// The value a catch-all request passes by address in pointers[i].
template <class T>
bool valueAt(const CatchAllArgs& a, std::size_t i, T& out)
{
  // T must be the very type the plug-in passed the address of. On a null pointer `out` keeps its
  // value and the caller gets false.
  const auto* p = static_cast<const T*>(a.pointerAt(i));
  if (p == nullptr)
    return false;
  out = *p;
  return true;
}

// The handle slot of a plug-in's column iterator: the host reads and writes it by
// the iterator's layout (virtual-table pointer, then the handle), as every host
// does, without running any of the iterator's code.
void** iteratorHandleSlot(void* iterator)
{
  // Stops the build if the iterator should gain or lose a member, since the slot's place below is
  // computed and not taken from a named field.
  static_assert(sizeof(PIData::TableColumnIterator) == 2 * sizeof(void*), "iterator layout");
  // The handle follows the virtual-table pointer, so with 8-byte pointers the slot starts at byte
  // 8.
  return reinterpret_cast<void**>(static_cast<char*>(iterator) + sizeof(void*));
}

// What pointers[i] points at (an input to read or an output to fill), or null.
template <class T>
T* pointerTo(const CatchAllArgs& a, std::size_t i)
{
  return static_cast<T*>(a.pointerAt(i));
}
}

void DataTableFamily::refuse_(const char* what, const std::string& reason)
{
  host_->refuse(what, reason);
}

// Looks the scenario up in the host's DataFamily for each request and keeps no pointer to it. Null
// means the refusal has been reported, so callers just return.
Scenario* DataTableFamily::scenario_(const char* what)
{
  DataFamily* data = host_->family<DataFamily>();
  if (data == nullptr)
  {
    refuse_(what, "the host has no scenario");
    return nullptr;
  }
  return &data->scenario();
}

void DataTableFamily::install(Host& host)
{
  host_ = &host;
  // The handler captures `this`, so the family must outlive its registration with the host.
  host.serve(PI_SERVICE_DATA_TABLE, RecordKind::CatchAll,
             [this](ServiceRequest& request) -> void* {
               CatchAllArgs args(request.as<PI_DATA_CATCHALL>());
               serve_(args);
               // Results travel in the request's record and through its pointers, so there is no
               // object to return.
               return nullptr;
             },
             kFamily);
}

// The table a request names by address in pointers[0]; null (reported) when absent.
const Table* DataTableFamily::tableOf_(const CatchAllArgs& a, const TableStore& tables, const char* what)
{
  // A missing id and an id without a table are reported with different texts. Callers only test
  // for null and must not report again.
  long id = 0;
  if (!valueAt(a, 0, id))
  {
    refuse_(what, "no table id");
    return nullptr;
  }
  const Table* t = tables.table(id);
  if (t == nullptr)
    refuse_(what, "no table " + std::to_string(id));
  return t;
}

// The column a request names by address in pointers[1]; false (reported) when the
// table has no such column.
bool DataTableFamily::columnOf_(const CatchAllArgs& a, const Table& t, const char* what, ColumnId& column)
{
  // valueAt() has to run first, as it fills `column` for the check that follows. After a true
  // result the column can index the table's column list.
  if (valueAt(a, 1, column) && t.hasColumn(column))
    return true;
  refuse_(what, "table " + std::to_string(t.id()) + " has no such column");
  return false;
}

// Handles one request. In the operations that answer 1 on success, a refusal or an empty result
// leaves int 1 as the request brought it, so the plug-in has to preset it to tell the outcomes
// apart.
void DataTableFamily::serve_(CatchAllArgs& a)
{
  const int op = a.subOperation();
  Scenario* s = scenario_("data-table service");
  if (s == nullptr)
    return;
  TableStore& tables = s->tables();
  // Filled by the store's changing calls when they fail, and passed on as the reason for the
  // refusal.
  std::string error;

  switch (op)
  {
  case PI_TABLE_ADD:
  {
    // std::exchange() reads the flag and clears it in one step, so one armed refusal hits a single
    // creation and the next goes through.
    if (std::exchange(refuseNextCreation_, false))
      return refuse_("addDataTable", "refused for the test");
    // pointers {&entity, column names, storage types, table id out}, strings {name}
    unsigned long holder = 0;
    const auto* names = pointerTo<const std::vector<std::string>>(a, 1);
    const auto* types = pointerTo<const std::vector<UTILS::VariableType_t>>(a, 2);
    long* idOut = pointerTo<long>(a, 3);
    if (!valueAt(a, 0, holder) || names == nullptr || types == nullptr || idOut == nullptr || !a.hasStrings(1))
      return refuse_("addDataTable", "needs an entity, a name, the column names, their types and an id to set");
    // Entity 0 is let through without a lookup, so a table can be added that belongs to no entity.
    if (holder != 0 && s->entity(holder) == nullptr)
      return refuse_("addDataTable", "unknown entity " + std::to_string(holder));
    // Names and types are paired by position, so unequal lengths would make the loop below read
    // past the end of the shorter list.
    if (names->size() != types->size())
      return refuse_("addDataTable", std::to_string(names->size()) + " column names but " +
                                         std::to_string(types->size()) + " storage types");
    std::vector<TableColumn> columns;
    // Column i gets name i and type i; its unit starts as 0 until PI_TABLE_SET_COLUMN_UNITS
    // replaces it.
    for (std::size_t i = 0; i < names->size(); ++i)
      columns.push_back(TableColumn{(*names)[i], static_cast<int>((*types)[i]), 0});
    const TableId id = tables.addTable(holder, a.stringAt(0), columns, error);
    if (id == 0)
      return refuse_("addDataTable", error);
    *idOut = id;
    a.setInt(1, 1);
    return;
  }
  case PI_TABLE_FIND:
  {
    unsigned long holder = 0;
    long* idOut = pointerTo<long>(a, 1);
    if (!valueAt(a, 0, holder) || idOut == nullptr || !a.hasStrings(1))
      return refuse_("findDataTable", "needs an entity, a name and an id to set");
    // Not finding a table is an ordinary answer here: nothing is reported and the id is left as it
    // was.
    if (const TableId id = tables.find(holder, a.stringAt(0)))
    {
      *idOut = id;
      a.setInt(1, 1);
    }
    return;
  }
  case PI_TABLE_REMOVE:
    if (const Table* t = tableOf_(a, tables, "removeDataTable"))
    {
      tables.removeTable(t->id());
      a.setInt(1, 1);
    }
    return;
  case PI_TABLE_SET_COLUMN_UNITS:
  {
    if (std::exchange(refuseNextUnits_, false))
      return refuse_("setDataTableColumnUnits", "refused for the test");
    const Table* t = tableOf_(a, tables, "setDataTableColumnUnits");
    const auto* units = pointerTo<const std::vector<UTILS::UnitType_t>>(a, 1);
    // tableOf_() has reported the missing table already, so the case ends without a second
    // refusal.
    if (t == nullptr)
      return;
    if (units == nullptr)
      return refuse_("setDataTableColumnUnits", "no units");
    // The store keeps units as plain ints, so the enum values are converted into a new vector.
    if (!tables.setUnits(t->id(), std::vector<int>(units->begin(), units->end()), error))
      return refuse_("setDataTableColumnUnits", error);
    a.setInt(1, 1);
    return;
  }
  case PI_TABLE_FIND_COLUMN:
  {
    const Table* t = tableOf_(a, tables, "findDataTableColumn");
    long* idOut = pointerTo<long>(a, 1);
    if (t == nullptr)
      return;
    if (idOut == nullptr || !a.hasStrings(1))
      return refuse_("findDataTableColumn", "needs a name and an id to set");
    const ColumnId column = t->findColumn(a.stringAt(0));
    // Column ids start at 0, so 0 is a valid find and only a negative id means "none". Table ids
    // differ: there 0 is the failure value.
    if (column >= 0)
    {
      *idOut = column;
      a.setInt(1, 1);
    }
    return;
  }
  case PI_TABLE_ADD_ROW:
  {
    const Table* t = tableOf_(a, tables, "addDataTableRow");
    const auto* row = pointerTo<const DataTableRow>(a, 1);
    if (t == nullptr)
      return;
    if (row == nullptr)
      return refuse_("addDataTableRow", "no row");
    // Each cell read through its own conversion into its column's storage type.
    TableRow stored;
    stored.time = row->time;
    // The row is built completely before it is given to the store, so a bad column refuses the
    // whole row and no part of it is kept.
    for (const auto& [column, cell] : row->cells)
    {
      if (cell == nullptr)
        continue;  // the column has no value in this row
      // Has to precede the lookup of the column's storage type below, which indexes the list with
      // this number.
      if (column >= t->columns().size())
        return refuse_("addDataTableRow",
                       "table " + std::to_string(t->id()) + " has no column " + std::to_string(column));
      stored.cells.push_back(
          TableCell{static_cast<ColumnId>(column), storedValue(*cell, t->columns()[column].storageType)});
    }
    if (!tables.addRow(t->id(), std::move(stored), error))
      return refuse_("addDataTableRow", error);
    a.setInt(1, 1);
    return;
  }
  case PI_TABLE_FOR_EACH_ROW:
  {
    // pointers {&table, row callback}, doubles {begin, end}
    const Table* t = tableOf_(a, tables, "forEachDataTableRow");
    auto* functor = pointerTo<PerDataTableRowFunctor>(a, 1);
    if (t == nullptr)
      return;
    // Only NaN is turned away; an infinite begin or end passes, so a window may be open on either
    // side.
    if (functor == nullptr || !a.hasDoubles(2) || std::isnan(a.doubleAt(0)) || std::isnan(a.doubleAt(1)))
      return refuse_("forEachDataTableRow", "needs a row callback and a time window");
    // A copy of the window: the callback may change the table while it runs.
    for (const TableRow& r : tables.rowsBetween(t->id(), a.doubleAt(0), a.doubleAt(1)))
    {
      // Each row is built for one call and destroyed at the end of the turn, so the callback must
      // copy what it wants to keep.
      const std::unique_ptr<DataTableRow> row = rowOf(r);
      int goOn = 0;
      // The callback is plug-in code. Whatever it throws is stopped here and turned into a
      // refusal, so that it does not travel on through the host.
      try
      {
        goOn = (*functor)(*row);
      }
      catch (...)
      {
        return refuse_("forEachDataTableRow", "the row callback threw; the walk stopped");
      }
      // A callback that returns 0 ends the walk early by its own choice, so the request still
      // counts as a success.
      if (goOn == 0)
        break;
    }
    a.setInt(1, 1);
    return;
  }
  case PI_TABLE_NULL_LESS_ROW_UINT8:
  case PI_TABLE_NULL_LESS_ROW_INT8:
  case PI_TABLE_NULL_LESS_ROW_UINT16:
  case PI_TABLE_NULL_LESS_ROW_INT16:
  case PI_TABLE_NULL_LESS_ROW_UINT32:
  case PI_TABLE_NULL_LESS_ROW_INT32:
  case PI_TABLE_NULL_LESS_ROW_UINT64:
  case PI_TABLE_NULL_LESS_ROW_INT64:
  case PI_TABLE_NULL_LESS_ROW_FLOAT:
  case PI_TABLE_NULL_LESS_ROW_DOUBLE:
  {
    // pointers {&table, values}, doubles {time}
    const char* what = "addDataTableRowArrayToNullLessTable";
    const Table* t = tableOf_(a, tables, what);
    const void* values = a.pointerAt(1);
    if (t == nullptr)
      return;
    if (values == nullptr || !a.hasDoubles(1))
      return refuse_(what, "needs a time and the values");
    // Without columns there would be no value to read and the row would be empty.
    if (t->columns().empty())
      return refuse_(what, "table " + std::to_string(t->id()) + " has no columns");
    // Exactly one value per column, in column order.
    TableRow stored;
    stored.time = a.doubleAt(0);
    // The case labels keep the index within the table of readers: sub-operation 13 gives 13 - 8 =
    // 5, the reader for int.
    stored.cells = kNullLessReaders[op - PI_TABLE_NULL_LESS_ROW_UINT8](values, t->columns());
    if (!tables.addRow(t->id(), std::move(stored), error))
      return refuse_(what, error);
    a.setInt(1, 1);
    return;
  }
  case PI_TABLE_GET_COLUMN_NAME:
  case PI_TABLE_GET_COLUMN_UNITS:
  case PI_TABLE_GET_COLUMN_STORAGE_TYPE:
  {
    // pointers {&table, &column, out}
    const char* what = op == PI_TABLE_GET_COLUMN_NAME    ? "getDataTableColumnName"
                       : op == PI_TABLE_GET_COLUMN_UNITS ? "getDataTableColumnUnits"
                                                         : "getDataTableColumnStorageType";
    const Table* t = tableOf_(a, tables, what);
    ColumnId column = 0;
    void* out = a.pointerAt(2);
    // The null test must come first because columnOf_() takes the table by reference. Either
    // failure has been reported by the helper.
    if (t == nullptr || !columnOf_(a, *t, what, column))
      return;
    if (out == nullptr)
      return refuse_(what, "nothing to set");
    // columnOf_() has confirmed the column. What `out` must point at depends on the operation: a
    // string, a unit or a storage type.
    const TableColumn& c = t->columns()[static_cast<std::size_t>(column)];
    if (op == PI_TABLE_GET_COLUMN_NAME)
      *static_cast<std::string*>(out) = c.name;
    else if (op == PI_TABLE_GET_COLUMN_UNITS)
      *static_cast<UTILS::UnitType_t*>(out) = static_cast<UTILS::UnitType_t>(c.unit);
    else
      *static_cast<UTILS::VariableType_t*>(out) = static_cast<UTILS::VariableType_t>(c.storageType);
    a.setInt(1, 1);
    return;
  }
  case PI_TABLE_GET_NUM_COLUMNS:
  {
    const Table* t = tableOf_(a, tables, "getDataTableNumColumns");
    long* out = pointerTo<long>(a, 1);
    if (t != nullptr && out != nullptr)
    {
      *out = static_cast<long>(t->columns().size());
      a.setInt(1, 1);
    }
    return;
  }
  case PI_TABLE_ADD_COLUMN:
  {
    // ints {34, answer, storage type, unit}, strings {name}, pointers {&table, id out}
    const Table* t = tableOf_(a, tables, "addDataTableColumn");
    long* idOut = pointerTo<long>(a, 1);
    if (t == nullptr)
      return;
    // Storage type and unit are ints 2 and 3, behind the operation and the answer, so four ints
    // are needed.
    if (idOut == nullptr || !a.hasInts(4) || !a.hasStrings(1))
      return refuse_("addDataTableColumn", "needs a name, a storage type, a unit and an id to set");
    const ColumnId column = tables.addColumn(t->id(), TableColumn{a.stringAt(0), a.intAt(2), a.intAt(3)}, error);
    // A negative id is the failure value, because 0 is the id of a table's first column.
    if (column < 0)
      return refuse_("addDataTableColumn", error);
    *idOut = column;
    // Success is 0 in this operation, unlike PI_TABLE_ADD, which answers 1.
    a.setInt(1, 0);
    return;
  }
  case PI_TABLE_GET_ALL_IDS:
  {
    // pointers {&entity, list}; answers 0 on success
    unsigned long holder = 0;
    auto* out = pointerTo<std::vector<long>>(a, 1);
    if (!valueAt(a, 0, holder) || out == nullptr)
      return refuse_("getAllDataTableIDs", "needs an entity and a list to fill");
    if (holder != 0 && s->entity(holder) == nullptr)
    {
      a.setInt(1, 1);
      return refuse_("getAllDataTableIDs", "unknown entity " + std::to_string(holder));
    }
    // The ids are added behind whatever the list already holds; it is not cleared.
    for (TableId id : tables.tableIds(holder))
      out->push_back(id);
    a.setInt(1, 0);
    return;
  }
  case PI_TABLE_GET_NAME:
  {
    // ints {36} only: the answer is the text written through pointers[1]
    const Table* t = tableOf_(a, tables, "getDataTableName");
    auto* out = pointerTo<std::string>(a, 1);
    if (t != nullptr && out != nullptr)
      *out = t->name();
    return;
  }
  case PI_TABLE_GET_COLUMNS:
  {
    // pointers {&table, list}; answers 0 on success
    const Table* t = tableOf_(a, tables, "getDataTableColumns");
    auto* out = pointerTo<std::vector<long>>(a, 1);
    if (t == nullptr || out == nullptr)
    {
      // Since 0 means success here, failure has to be written as 1. Only a missing list is
      // reported below, as tableOf_() has already spoken for a missing table.
      a.setInt(1, 1);
      if (out == nullptr)
        refuse_("getDataTableColumns", "no list to fill");
      return;
    }
    // A column's id is its position, so a table with three columns gives 0, 1 and 2.
    for (std::size_t i = 0; i < t->columns().size(); ++i)
      out->push_back(static_cast<long>(i));
    a.setInt(1, 0);
    return;
  }
  case PI_TABLE_GET_CELL_TIME:
  {
    // pointers {iterator, time out}
    void* iterator = a.pointerAt(0);
    double* out = pointerTo<double>(a, 1);
    if (iterator == nullptr || out == nullptr)
      return refuse_("getDataTableCellTime", "needs an iterator and a time to set");
    // An iterator that stands on no row is not reported; the time and the answer just stay as they
    // were.
    if (const TableRow* r = tables.iteratorRow(*iteratorHandleSlot(iterator)))
    {
      *out = r->time;
      a.setInt(1, 1);
    }
    return;
  }
  case PI_TABLE_GET_COLUMN_ITERATOR:
  {
    // pointers {&table, &column, iterator}, doubles {time}
    const char* what = "getDataTableColumnValueIterator";
    const Table* t = tableOf_(a, tables, what);
    ColumnId column = 0;
    void* iterator = a.pointerAt(2);
    if (t == nullptr || !columnOf_(a, *t, what, column))
      return;
    if (iterator == nullptr || !a.hasDoubles(1))
      return refuse_(what, "needs a time and an iterator");
    // Overwriting a handle would leave the earlier position open in the store with nobody left to
    // release it.
    if (*iteratorHandleSlot(iterator) != nullptr)
      return refuse_(what, "the iterator holds a position already; it is released only by its destructor");
    // The handle is stored in the plug-in's iterator, which brings it back in later requests.
    // Without one the slot stays null and the answer is not set.
    if (void* handle = tables.openIterator(t->id(), column, a.doubleAt(0)))
    {
      *iteratorHandleSlot(iterator) = handle;
      a.setInt(1, 1);
    }
    return;
  }
  case PI_TABLE_CELL_UINT8:
  case PI_TABLE_CELL_INT8:
  case PI_TABLE_CELL_UINT16:
  case PI_TABLE_CELL_INT16:
  case PI_TABLE_CELL_UINT32:
  case PI_TABLE_CELL_INT32:
  case PI_TABLE_CELL_UINT64:
  case PI_TABLE_CELL_INT64:
  case PI_TABLE_CELL_FLOAT:
  case PI_TABLE_CELL_DOUBLE:
  case PI_TABLE_CELL_STRING:
  {
    // pointers {&table, &column, iterator, value out}
    const char* what = "getDataTableCellValue";
    const Table* t = tableOf_(a, tables, what);
    ColumnId column = 0;
    void* iterator = a.pointerAt(2);
    void* out = a.pointerAt(3);
    if (t == nullptr || !columnOf_(a, *t, what, column))
      return;
    if (iterator == nullptr || out == nullptr)
      return refuse_(what, "needs an iterator and a value to set");
    TableId iteratorTable = 0;
    const TableRow* r = tables.iteratorRow(*iteratorHandleSlot(iterator), &iteratorTable);
    // The iterator must stand in the table the request names, because the column was checked
    // against that table and might not exist in another.
    if (r == nullptr || iteratorTable != t->id())
      return refuse_(what, "the iterator stands on no row of table " + std::to_string(t->id()));
    // A row need not hold a value for each column. Then `out` and the answer stay untouched, which
    // lets the plug-in see that the cell is empty.
    if (const TableValue* value = r->cell(column))
    {
      // The stored value is wrapped in a temporary cell that lives until the end of this
      // statement, long enough for the writer to convert it into `out`.
      kValueWriters[op - PI_TABLE_CELL_UINT8](*cellOf(*value), out);
      a.setInt(1, 1);
    }
    return;
  }
  case PI_TABLE_DELETE_ITERATOR:
    // pointers {the handle itself}
    if (!tables.releaseIterator(a.pointerAt(0)))
      return refuse_("deleteDataTableIterator", "no open iterator with that handle");
    // Set only when the store knew the handle and gave it up; any other handle has been refused
    // above.
    a.setInt(1, 1);
    return;
  default: refuse_("data-table service", "unknown operation " + std::to_string(op));
  }
}
}
