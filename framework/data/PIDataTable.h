#ifndef KORV_FRAMEWORK_DATA_PIDATATABLE_H
#define KORV_FRAMEWORK_DATA_PIDATATABLE_H

// Data tables of the host: named, time-indexed tables hanging on an entity (or, on
// entity 0, on the scenario itself), whose columns have a name, a storage type and
// a unit, and whose rows are a time plus a cell per column. Every function is one
// request of host service 261 and answers what the host answered.
//
// Success senses differ, as the host has them:
// - non-zero is success for addDataTable, findDataTable, removeDataTable,
//   setDataTableColumnUnits, addDataTableRow, forEachDataTableRow and
//   getDataTableCellTime; with no host they answer 0;
// - 0 is success for addDataTableColumn (no host: 1), getAllDataTableIDs and
//   getDataTableColumns (no host: 0, the vector untouched);
// - getDataTableName answers the empty text on failure;
// - the others answer the host's value unchanged (0 with no host).
// Output arguments keep what the caller put there when the host writes nothing.
//
// Column ids of a new table are 0, 1, 2, ... in the order of the names given to
// addDataTable. Times are scenario seconds.

#include <string>
#include <vector>

#include "framework/data/PIDataTableRow.h"
#include "utils/VariableType.h"

namespace UTILS
{
// Unit code of a column (0 = unknown unit), a 32-bit value the data-table services
// only carry to and from the host.
enum UnitType_t : int;
}

namespace PIData
{
// A read position in one column of a host table. Set up by
// getDataTableColumnValueIterator, which makes the host write its handle into the
// object; the destructor releases the host's iterator (once). Not copyable. The
// host reads the handle from the object's address, so the layout (virtual-table
// pointer, then the handle) is part of the host interface.
class TableColumnIterator
{
public:
  TableColumnIterator() = default;
  TableColumnIterator(const TableColumnIterator&) = delete;
  TableColumnIterator& operator=(const TableColumnIterator&) = delete;
  virtual ~TableColumnIterator();

  // The time of the row the iterator is on; 1.7976931348623157e308 when the host
  // does not answer.
  double getTime() const;
  // False for an iterator the host never set up (no host call); otherwise whether
  // the host still knows the position.
  bool isValid() const;

  // The host's handle; null until the host has set it.
  void* handle() const { return handle_; }

private:
  void* handle_ = nullptr;
};

int addDataTable(unsigned long hostId, const std::string& name, const std::vector<std::string>* columnNames,
                 const std::vector<UTILS::VariableType_t>* storageTypes, long* tableId);
int findDataTable(unsigned long hostId, const std::string& name, long* tableId);
int removeDataTable(long tableId);
// One unit per column, in column order.
int setDataTableColumnUnits(long tableId, const std::vector<UTILS::UnitType_t>* units);
int findDataTableColumn(long tableId, const std::string& name, long* columnId);
int addDataTableRow(long tableId, const DataTableRow* row);
// Calls `functor` once for each row with beginTime <= time <= endTime, in time order.
int forEachDataTableRow(long tableId, double beginTime, double endTime, PerDataTableRowFunctor* functor);

// Appends one row at `time` to a table without empty cells: `values` points to one
// value per column, in column order. T is unsigned char, signed char, unsigned
// short, short, unsigned int, int, unsigned long, long, float or double.
template <class T>
int addDataTableRowArrayToNullLessTable(long tableId, const double& time, const T* values);
// What every member of that family sends: sub-operation 8 to 17 by element type.
int addDataTableRowArrayToNullLessTable_(long tableId, const int& subOperation, const double& time, void* values);

int getDataTableColumnName(long tableId, long columnId, std::string* name);
int getDataTableColumnUnits(long tableId, long columnId, UTILS::UnitType_t* unit);
int getDataTableColumnStorageType(long tableId, long columnId, UTILS::VariableType_t* type);
int getDataTableNumColumns(long tableId, long* count);
int addDataTableColumn(long tableId, long* columnId, const std::string& name, UTILS::VariableType_t storageType,
                       UTILS::UnitType_t unit);
// The tables hanging on `hostId` (0: the scenario's own), appended to `ids`.
int getAllDataTableIDs(unsigned long hostId, std::vector<long>* ids);
std::string getDataTableName(long tableId);
// The table's column ids, appended to `columnIds`.
int getDataTableColumns(long tableId, std::vector<long>* columnIds);
int getDataTableCellTime(const TableColumnIterator* iterator, double* time);
// Places `iterator` on the column's row at `time` (the last row at or before it
// that holds a value in the column).
int getDataTableColumnValueIterator(long tableId, long columnId, const double& time, TableColumnIterator* iterator);
// The value of `columnId`'s cell in the iterator's row, converted to T: unsigned
// char, signed char, unsigned short, short, unsigned int, int, unsigned long, long,
// float, double or std::string.
template <class T>
int getDataTableCellValue(long tableId, long columnId, const TableColumnIterator* iterator, T* value);
int deleteDataTableIterator(void* iteratorHandle);
}

#endif
