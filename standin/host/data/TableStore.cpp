/*
 * Keeps tables in a map by id and checks changes before they touch a table, so a refused call
 * leaves the stored tables as they were and puts the reason in the caller's error text. Rows stay
 * sorted by time and cells by column, and the lookups lean on both orders. Iterators live in a
 * separate map and remember a table id and a row's arrival number instead of a pointer, so they
 * outlast inserted rows and removed tables until they are released.
 */
#include "standin/host/data/TableStore.h"

#include <algorithm>
#include <cmath>

namespace korvStandin
{
namespace
{
// Iterator handles: opaque, never null, never dereferenced.
constexpr std::uintptr_t kIteratorBase = 0x7AB1E0000;

// The range matches the eleven alternatives of TableValue, whose index plus one is the code.
bool isStorageTypeCode(int code) { return code >= 1 && code <= 11; }
}

const char* storageTypeName(int storageType)
{
  static const char* const names[] = {"uint8",  "int8",  "uint16", "int16", "uint32", "int32",
                                      "uint64", "int64", "float",  "double", "string"};
  // Codes start at 1 and the array at 0: code 1 reads names[0], code 11 names[10].
  return isStorageTypeCode(storageType) ? names[storageType - 1] : "none";
}

const TableValue* TableRow::cell(ColumnId column) const
{
  // The binary search needs the ascending cells that addRow enforces. With cells for columns 0 and
  // 3, asking for 2 lands on 3, and the comparison below turns that into null.
  auto at = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const TableCell& c, ColumnId id) { return c.column < id; });
  return at != cells.end() && at->column == column ? &at->value : nullptr;
}

Table::Table(TableId id, EntityId holder, const std::string& name, std::vector<TableColumn> columns)
    : id_(id), holder_(holder), name_(name), columns_(std::move(columns))
{
}

ColumnId Table::findColumn(const std::string& name) const
{
  for (std::size_t i = 0; i < columns_.size(); ++i)
  {
    if (columns_[i].name == name)
      return static_cast<ColumnId>(i);
  }
  return -1;
}

const TableRow* Table::rowWithSequence(unsigned long sequence) const
{
  // A linear scan, because rows are sorted by time and a late row can put the arrival numbers out
  // of order.
  for (const TableRow& r : rows_)
  {
    if (r.sequence == sequence)
      return &r;
  }
  return nullptr;
}

// Shared by addTable and addColumn. The first rule broken decides the message, and `error` is left
// untouched when the column is accepted.
bool TableStore::checkColumn_(const std::vector<TableColumn>& existing, const TableColumn& column,
                              std::string& error) const
{
  if (column.name.empty())
    error = "a column needs a name";
  else if (!isStorageTypeCode(column.storageType))
    error = "column \"" + column.name + "\": storage type " + std::to_string(column.storageType) + " not in [1, 11]";
  else if (column.unit < 0)
    error = "column \"" + column.name + "\": unit " + std::to_string(column.unit) + " is negative";
  else if (std::any_of(existing.begin(), existing.end(), [&](const TableColumn& c) { return c.name == column.name; }))
    error = "column \"" + column.name + "\" exists already";
  else
    return true;
  return false;
}

TableId TableStore::addTable(EntityId holder, const std::string& name, const std::vector<TableColumn>& columns,
                             std::string& error)
{
  if (name.empty())
  {
    error = "a table needs a name";
    return 0;
  }
  if (find(holder, name) != 0)
  {
    error = "entity " + std::to_string(holder) + " has a table \"" + name + "\" already";
    return 0;
  }
  // Each column is checked against those accepted before it, so a name repeated within the same
  // request is caught too.
  std::vector<TableColumn> checked;
  for (const TableColumn& c : columns)
  {
    if (!checkColumn_(checked, c, error))
      return 0;
    checked.push_back(c);
  }
  // The id is taken only after every check, so a refused table uses none up. Ids start at 1, which
  // leaves 0 free to mean failure.
  const TableId id = nextTable_++;
  tables_.emplace(id, Table(id, holder, name, std::move(checked)));
  return id;
}

const Table* TableStore::table(TableId id) const
{
  auto it = tables_.find(id);
  return it == tables_.end() ? nullptr : &it->second;
}

TableId TableStore::find(EntityId holder, const std::string& name) const
{
  for (const auto& [id, t] : tables_)
  {
    if (t.holder() == holder && t.name() == name)
      return id;
  }
  return 0;
}

std::vector<TableId> TableStore::tableIds(EntityId holder) const
{
  std::vector<TableId> out;
  // The map runs in ascending id order, and ids only grow, so this is creation order.
  for (const auto& [id, t] : tables_)
  {
    if (t.holder() == holder)
      out.push_back(id);
  }
  return out;
}

std::size_t TableStore::rowCount() const
{
  std::size_t n = 0;
  for (const auto& [id, t] : tables_)
    n += t.rows().size();
  return n;
}

bool TableStore::removeTable(TableId id) { return tables_.erase(id) != 0; }

std::size_t TableStore::removeHolder(EntityId holder)
{
  std::size_t removed = 0;
  for (auto it = tables_.begin(); it != tables_.end();)
  {
    if (it->second.holder() == holder)
    {
      // erase answers the next position, so the loop advances by itself only when the table stays.
      it = tables_.erase(it);
      ++removed;
    }
    else
      ++it;
  }
  return removed;
}

void TableStore::clear() { tables_.clear(); }

bool TableStore::setUnits(TableId id, const std::vector<int>& units, std::string& error)
{
  auto it = tables_.find(id);
  if (it == tables_.end())
  {
    error = "no table " + std::to_string(id);
    return false;
  }
  std::vector<TableColumn>& columns = it->second.columns_;
  if (units.size() != columns.size())
  {
    error = std::to_string(units.size()) + " units for " + std::to_string(columns.size()) + " columns";
    return false;
  }
  // All units are checked before the first is written, so a negative one late in the list leaves
  // every column unchanged.
  for (std::size_t i = 0; i < units.size(); ++i)
  {
    if (units[i] < 0)
    {
      error = "unit " + std::to_string(units[i]) + " of column " + std::to_string(i) + " is negative";
      return false;
    }
  }
  for (std::size_t i = 0; i < units.size(); ++i)
    columns[i].unit = units[i];
  return true;
}

ColumnId TableStore::addColumn(TableId id, const TableColumn& column, std::string& error)
{
  auto it = tables_.find(id);
  if (it == tables_.end())
  {
    error = "no table " + std::to_string(id);
    return -1;
  }
  std::vector<TableColumn>& columns = it->second.columns_;
  if (!checkColumn_(columns, column, error))
    return -1;
  // Rows already stored are not touched; they have no cell for the new column, and TableRow::cell
  // answers null for it.
  columns.push_back(column);
  return static_cast<ColumnId>(columns.size() - 1);
}

bool TableStore::addRow(TableId id, TableRow row, std::string& error)
{
  auto it = tables_.find(id);
  if (it == tables_.end())
  {
    error = "no table " + std::to_string(id);
    return false;
  }
  Table& t = it->second;
  // A NaN compares false with everything and would break the time order that the insertion below
  // and openIterator depend on.
  if (!std::isfinite(row.time))
  {
    error = "the row time is not finite";
    return false;
  }
  for (std::size_t i = 0; i < row.cells.size(); ++i)
  {
    const TableCell& c = row.cells[i];
    if (!t.hasColumn(c.column))
    {
      error = "table " + std::to_string(id) + " has no column " + std::to_string(c.column);
      return false;
    }
    // Using >= refuses repeats as well as disorder: columns 0, 2, 2 fail at the third cell.
    if (i > 0 && row.cells[i - 1].column >= c.column)
    {
      error = "the cells are not in ascending column order";
      return false;
    }
    // The cast and index are valid because hasColumn has already ruled out negative and too large
    // ids.
    const int expected = t.columns_[static_cast<std::size_t>(c.column)].storageType;
    if (storageTypeOf(c.value) != expected)
    {
      error = "column " + std::to_string(c.column) + " stores " + storageTypeName(expected) + ", not " +
              storageTypeName(storageTypeOf(c.value));
      return false;
    }
  }
  // Numbered only once the row is accepted, so refused rows leave no gaps.
  row.sequence = t.nextSequence_++;
  // upper_bound places the row behind those of equal time: a new row at 2 among times 1, 2, 2, 3
  // goes in just before the 3.
  auto at = std::upper_bound(t.rows_.begin(), t.rows_.end(), row.time,
                             [](double time, const TableRow& r) { return time < r.time; });
  t.rows_.insert(at, std::move(row));
  return true;
}

std::vector<TableRow> TableStore::rowsBetween(TableId id, double begin, double end) const
{
  std::vector<TableRow> out;
  if (const Table* t = table(id))
  {
    for (const TableRow& r : t->rows())
    {
      // Both bounds are inclusive, and a begin later than end matches nothing.
      if (r.time >= begin && r.time <= end)
        out.push_back(r);
    }
  }
  return out;
}

void* TableStore::openIterator(TableId id, ColumnId column, double time)
{
  const Table* t = table(id);
  if (t == nullptr || !t->hasColumn(column))
    return nullptr;
  const TableRow* found = nullptr;
  for (const TableRow& r : t->rows())
  {
    // Rows are in time order, so no later one can qualify. The last match wins: with rows at 1, 5
    // and 9 and a value in each, time 7 gives the row at 5.
    if (r.time > time)
      break;
    if (r.cell(column) != nullptr)
      found = &r;
  }
  if (found == nullptr)
    return nullptr;
  // Handles are 16 apart and the counter never steps back, so a released handle is not handed out
  // again by later calls.
  const std::uintptr_t handle = kIteratorBase + 16 * nextIterator_++;
  iterators_[handle] = IteratorPosition{id, column, found->sequence};
  return reinterpret_cast<void*>(handle);
}

const TableRow* TableStore::iteratorRow(const void* handle, TableId* tableOut) const
{
  auto it = iterators_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == iterators_.end())
    return nullptr;
  const Table* t = table(it->second.table);
  // Looked up afresh on each call. Table ids are not reused, so an iterator on a removed table
  // finds null and never a newer table's row.
  const TableRow* r = t != nullptr ? t->rowWithSequence(it->second.row) : nullptr;
  if (r != nullptr && tableOut != nullptr)
    *tableOut = it->second.table;
  return r;
}

bool TableStore::releaseIterator(const void* handle)
{
  // Erasing the entry makes a second release answer false, so each handle is counted once. The
  // table need not exist any more.
  if (iterators_.erase(reinterpret_cast<std::uintptr_t>(handle)) == 0)
    return false;
  ++released_;
  return true;
}
}
