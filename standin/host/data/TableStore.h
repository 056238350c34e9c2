#ifndef KORV_STANDIN_HOST_DATA_TABLESTORE_H
#define KORV_STANDIN_HOST_DATA_TABLESTORE_H

// The data tables of the stand-in host's scenario: named tables hanging on an
// entity (or on 0, the scenario itself), whose columns have a name, a storage type
// (UTILS::VariableType_t codes 1 to 11) and a unit, and whose rows are a time and a
// value per column that has one. Values are kept in their column's storage type.
// Column read positions (iterators) are host objects with handles of their own
// that are released exactly once.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace korvStandin
{
typedef unsigned long EntityId;  // 0 = the scenario itself
typedef long TableId;            // > 0; never given out twice
typedef long ColumnId;           // 0, 1, 2, ... in the order the columns were made

// A stored value. The alternatives are in storage-type order: the index + 1 is the
// UTILS::VariableType_t code (1 unsigned 8-bit ... 10 double, 11 text).
typedef std::variant<unsigned char, signed char, unsigned short, short, unsigned int, int, unsigned long, long,
                     float, double, std::string>
    TableValue;

inline int storageTypeOf(const TableValue& value) { return static_cast<int>(value.index()) + 1; }
// "uint8", "int8", "uint16", "int16", "uint32", "int32", "uint64", "int64",
// "float", "double", "string"; "none" for other codes.
const char* storageTypeName(int storageType);

struct TableColumn
{
  std::string name;
  int storageType = 0;
  int unit = 0;  // UTILS::UnitType_t, 0 = unknown
};

struct TableCell
{
  ColumnId column = 0;
  TableValue value;
};

struct TableRow
{
  double time = 0.0;
  std::vector<TableCell> cells;  // ascending columns, at most one per column
  unsigned long sequence = 0;    // arrival number within the table (set by the table)

  // The value of `column`, or null when the row has none.
  const TableValue* cell(ColumnId column) const;
};

class Table
{
public:
  Table(TableId id, EntityId holder, const std::string& name, std::vector<TableColumn> columns);

  TableId id() const { return id_; }
  EntityId holder() const { return holder_; }
  const std::string& name() const { return name_; }
  // Indexed by column id.
  const std::vector<TableColumn>& columns() const { return columns_; }
  bool hasColumn(ColumnId column) const { return column >= 0 && static_cast<std::size_t>(column) < columns_.size(); }
  // -1 when no column has that name.
  ColumnId findColumn(const std::string& name) const;
  // In time order; rows of equal time in the order they came.
  const std::vector<TableRow>& rows() const { return rows_; }
  // The row with that arrival number, or null.
  const TableRow* rowWithSequence(unsigned long sequence) const;

private:
  friend class TableStore;

  TableId id_;
  EntityId holder_;
  std::string name_;
  std::vector<TableColumn> columns_;
  std::vector<TableRow> rows_;
  unsigned long nextSequence_ = 1;
};

class TableStore
{
public:
  // Creates a table on `holder` with columns 0, 1, ... as given. Answers the new
  // id, or 0 with `error` set for an empty or already used name (per holder), an
  // empty or repeated column name, or a storage type outside 1 to 11. The holder
  // itself is checked by the caller.
  TableId addTable(EntityId holder, const std::string& name, const std::vector<TableColumn>& columns,
                   std::string& error);
  const Table* table(TableId id) const;
  // 0 when the holder has no table of that name.
  TableId find(EntityId holder, const std::string& name) const;
  // The holder's tables in creation order.
  std::vector<TableId> tableIds(EntityId holder) const;
  const std::map<TableId, Table>& tables() const { return tables_; }
  std::size_t rowCount() const;

  // False for an unknown table.
  bool removeTable(TableId id);
  // Removes every table of the holder; answers how many went.
  std::size_t removeHolder(EntityId holder);
  // Removes every table. Iterators stay open (their handles must still be released)
  // but no longer stand on a row.
  void clear();

  // One unit per column, each 0 or more; false with `error` set otherwise.
  bool setUnits(TableId id, const std::vector<int>& units, std::string& error);
  // Appends a column; answers its id, or -1 with `error` set (rules as addTable).
  ColumnId addColumn(TableId id, const TableColumn& column, std::string& error);
  // Adds a row in time order. The time must be finite, every cell's column must
  // exist, the cells must be in ascending column order with no repeats, and each
  // value must be of its column's storage type; otherwise nothing is added and
  // `error` says why.
  bool addRow(TableId id, TableRow row, std::string& error);
  // Copies of the rows with begin <= time <= end, in table order (empty for an
  // unknown table).
  std::vector<TableRow> rowsBetween(TableId id, double begin, double end) const;

  // Opens an iterator on the last row at or before `time` that holds a value in
  // `column`. Answers its handle, or null when the table, column or row is missing.
  void* openIterator(TableId id, ColumnId column, double time);
  // The table and row an open iterator stands on; null when the handle is not open
  // or the row is gone (`table` is then left alone).
  const TableRow* iteratorRow(const void* handle, TableId* table = nullptr) const;
  // Releases an open iterator; false for a handle that is not open (never opened,
  // or released before).
  bool releaseIterator(const void* handle);
  std::size_t openIterators() const { return iterators_.size(); }
  std::size_t releasedIterators() const { return released_; }

private:
  struct IteratorPosition
  {
    TableId table = 0;
    ColumnId column = 0;
    unsigned long row = 0;  // the row's sequence
  };

  bool checkColumn_(const std::vector<TableColumn>& existing, const TableColumn& column, std::string& error) const;

  TableId nextTable_ = 1;
  std::map<TableId, Table> tables_;
  std::uintptr_t nextIterator_ = 0;
  std::map<std::uintptr_t, IteratorPosition> iterators_;
  std::size_t released_ = 0;
};
}

#endif
