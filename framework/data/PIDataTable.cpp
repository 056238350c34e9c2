/*
 * Turns each data-table operation into one request to the host: arguments travel as a list of
 * untyped pointers, the operation number sits in the first int, and the answer is normally read
 * back from the second int of the same record. The typed templates only pick an operation number
 * by element type and hand the rest to an untyped function. TableColumnIterator builds on these
 * functions: the host finds its handle through the iterator's address, and the destructor gives
 * that handle back.
 */
#include "framework/data/PIDataTable.h"

#include <initializer_list>

#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataServices.h"

namespace PIData
{
namespace
{
// The host only reads what the wrappers pass as inputs, or writes through the
// output pointers; the catch-all record carries untyped pointers.
template <class T>
void* in(const T* p)
{
  // static_cast can drop the type but not the const, so both casts are needed. Nothing is copied
  // here, so the pointed-to object has to live until the request has been sent.
  return const_cast<void*>(static_cast<const void*>(p));
}

// Most operations: ints {sub-operation, 0}, the answer read from ints[1].
int call(int op, std::initializer_list<void*> pointers, std::initializer_list<std::string> strings = {},
         std::initializer_list<double> doubles = {})
{
  // The answer slot is preset to 0, so a record nobody fills in reads as 0. Sending happens inside
  // this expression, which is why callers can pass the addresses of their own parameters.
  return PICatchAllCall(PI_SERVICE_DATA_TABLE)
      .ints({op, 0})
      .doubles(doubles)
      .strings(strings)
      .pointers(pointers)
      .send()
      .intAt(1, 0);
}

// Sub-operations of the typed families, by element type.
template <class T>
struct TypedOps;
// The primary template is only declared, so an element type without an entry here fails to
// compile. As an example, TypedOps<short> gives 11 for a row and 43 for a cell value.
#define KORV_TABLE_TYPED_OPS(T, rowOp, cellOp) \
  template <>                                  \
  struct TypedOps<T>                           \
  {                                            \
    static constexpr int nullLessRow = rowOp;  \
    static constexpr int cellValue = cellOp;   \
  };
// Plain char is a type of its own in C++ and has no entry. The long types use the 64-bit
// operations, so their values are expected to be 8 bytes wide.
KORV_TABLE_TYPED_OPS(unsigned char, PI_TABLE_NULL_LESS_ROW_UINT8, PI_TABLE_CELL_UINT8)
KORV_TABLE_TYPED_OPS(signed char, PI_TABLE_NULL_LESS_ROW_INT8, PI_TABLE_CELL_INT8)
KORV_TABLE_TYPED_OPS(unsigned short, PI_TABLE_NULL_LESS_ROW_UINT16, PI_TABLE_CELL_UINT16)
KORV_TABLE_TYPED_OPS(short, PI_TABLE_NULL_LESS_ROW_INT16, PI_TABLE_CELL_INT16)
KORV_TABLE_TYPED_OPS(unsigned int, PI_TABLE_NULL_LESS_ROW_UINT32, PI_TABLE_CELL_UINT32)
KORV_TABLE_TYPED_OPS(int, PI_TABLE_NULL_LESS_ROW_INT32, PI_TABLE_CELL_INT32)
KORV_TABLE_TYPED_OPS(unsigned long, PI_TABLE_NULL_LESS_ROW_UINT64, PI_TABLE_CELL_UINT64)
KORV_TABLE_TYPED_OPS(long, PI_TABLE_NULL_LESS_ROW_INT64, PI_TABLE_CELL_INT64)
KORV_TABLE_TYPED_OPS(float, PI_TABLE_NULL_LESS_ROW_FLOAT, PI_TABLE_CELL_FLOAT)
KORV_TABLE_TYPED_OPS(double, PI_TABLE_NULL_LESS_ROW_DOUBLE, PI_TABLE_CELL_DOUBLE)
#undef KORV_TABLE_TYPED_OPS
// Strings have no null-less row operation.
template <>
struct TypedOps<std::string>
{
  static constexpr int cellValue = PI_TABLE_CELL_STRING;
};

// Nothing checks `value` against `subOperation`: the number alone tells the host what type to
// write, so the two must agree.
int getDataTableCellValue_(long tableId, long columnId, const TableColumnIterator* iterator, const int& subOperation,
                           void* value)
{
  return call(subOperation, {&tableId, &columnId, in(iterator), value});
}

// What getTime and isValid preset: the largest finite double.
constexpr double kNoTime = 1.7976931348623157e308;
}

// The order of the pointers is part of the agreement with the host. The new table's id comes back
// through `tableId`; the return value only tells whether it worked.
int addDataTable(unsigned long hostId, const std::string& name, const std::vector<std::string>* columnNames,
                 const std::vector<UTILS::VariableType_t>* storageTypes, long* tableId)
{
  return call(PI_TABLE_ADD, {&hostId, in(columnNames), in(storageTypes), tableId}, {name});
}
int findDataTable(unsigned long hostId, const std::string& name, long* tableId)
{
  return call(PI_TABLE_FIND, {&hostId, tableId}, {name});
}
int removeDataTable(long tableId) { return call(PI_TABLE_REMOVE, {&tableId}); }
int setDataTableColumnUnits(long tableId, const std::vector<UTILS::UnitType_t>* units)
{
  return call(PI_TABLE_SET_COLUMN_UNITS, {&tableId, in(units)});
}
int findDataTableColumn(long tableId, const std::string& name, long* columnId)
{
  return call(PI_TABLE_FIND_COLUMN, {&tableId, columnId}, {name});
}
int addDataTableRow(long tableId, const DataTableRow* row) { return call(PI_TABLE_ADD_ROW, {&tableId, in(row)}); }
// The functor becomes a plain void pointer to its PerDataTableRowFunctor part, so the receiver
// must cast it back to exactly that type.
int forEachDataTableRow(long tableId, double beginTime, double endTime, PerDataTableRowFunctor* functor)
{
  return call(PI_TABLE_FOR_EACH_ROW, {&tableId, functor}, {}, {beginTime, endTime});
}

// No element count is sent. The host can only go by the table's columns, so a shorter `values`
// array would be read past its end.
int addDataTableRowArrayToNullLessTable_(long tableId, const int& subOperation, const double& time, void* values)
{
  return call(subOperation, {&tableId, values}, {}, {time});
}
template <class T>
int addDataTableRowArrayToNullLessTable(long tableId, const double& time, const T* values)
{
  return addDataTableRowArrayToNullLessTable_(tableId, TypedOps<T>::nullLessRow, time, in(values));
}

int getDataTableColumnName(long tableId, long columnId, std::string* name)
{
  return call(PI_TABLE_GET_COLUMN_NAME, {&tableId, &columnId, name});
}
int getDataTableColumnUnits(long tableId, long columnId, UTILS::UnitType_t* unit)
{
  return call(PI_TABLE_GET_COLUMN_UNITS, {&tableId, &columnId, unit});
}
int getDataTableColumnStorageType(long tableId, long columnId, UTILS::VariableType_t* type)
{
  return call(PI_TABLE_GET_COLUMN_STORAGE_TYPE, {&tableId, &columnId, type});
}
int getDataTableNumColumns(long tableId, long* count) { return call(PI_TABLE_GET_NUM_COLUMNS, {&tableId, count}); }

int addDataTableColumn(long tableId, long* columnId, const std::string& name, UTILS::VariableType_t storageType,
                       UTILS::UnitType_t unit)
{
  // This operation cannot use call(): it needs two more ints, and 0 means success here. Presetting
  // the answer slot to 1 keeps a request without a host from looking like a success.
  return PICatchAllCall(PI_SERVICE_DATA_TABLE)
      .ints({PI_TABLE_ADD_COLUMN, 1, storageType, unit})
      .strings({name})
      .pointers({&tableId, columnId})
      .send()
      .intAt(1, 1);
}

int getAllDataTableIDs(unsigned long hostId, std::vector<long>* ids) { return call(PI_TABLE_GET_ALL_IDS, {&hostId, ids}); }

std::string getDataTableName(long tableId)
{
  std::string name;
  // Only the operation number is sent as an int, with no answer slot. The result arrives through
  // the address of `name`, which stays empty if the host writes nothing.
  PICatchAllCall(PI_SERVICE_DATA_TABLE).ints({PI_TABLE_GET_NAME}).pointers({&tableId, &name}).send();
  return name;
}

int getDataTableColumns(long tableId, std::vector<long>* columnIds)
{
  return call(PI_TABLE_GET_COLUMNS, {&tableId, columnIds});
}
int getDataTableCellTime(const TableColumnIterator* iterator, double* time)
{
  return call(PI_TABLE_GET_CELL_TIME, {in(iterator), time});
}
int getDataTableColumnValueIterator(long tableId, long columnId, const double& time, TableColumnIterator* iterator)
{
  return call(PI_TABLE_GET_COLUMN_ITERATOR, {&tableId, &columnId, iterator}, {}, {time});
}
template <class T>
int getDataTableCellValue(long tableId, long columnId, const TableColumnIterator* iterator, T* value)
{
  return getDataTableCellValue_(tableId, columnId, iterator, TypedOps<T>::cellValue, value);
}
// The handle itself is sent, not the address of a variable or iterator holding it as in the other
// calls.
int deleteDataTableIterator(void* iteratorHandle) { return call(PI_TABLE_DELETE_ITERATOR, {iteratorHandle}); }

TableColumnIterator::~TableColumnIterator()
{
  // An iterator that was never placed has nothing to release, so no request is sent for it. The
  // host's answer is ignored because a destructor has no way to report it.
  if (handle_ != nullptr)
    deleteDataTableIterator(handle_);
}

double TableColumnIterator::getTime() const
{
  // The preset is what the caller gets when the host leaves the time unwritten; the return code is
  // not looked at.
  double time = kNoTime;
  getDataTableCellTime(this, &time);
  return time;
}

bool TableColumnIterator::isValid() const
{
  if (handle_ == nullptr)
    return false;
  // Only the return code matters here. The operation needs somewhere to write the time, so this
  // variable is filled and thrown away.
  double time = kNoTime;
  return getDataTableCellTime(this, &time) != 0;
}

// The templates are defined in a source file, so callers can link only against the instantiations
// listed below. A new element type needs a TypedOps entry as well as a line here.
#define KORV_TABLE_ELEMENT_TYPE(T) \
  template int addDataTableRowArrayToNullLessTable<T>(long, const double&, const T*);
#define KORV_TABLE_VALUE_TYPE(T) \
  template int getDataTableCellValue<T>(long, long, const TableColumnIterator*, T*);
KORV_TABLE_ELEMENT_TYPE(unsigned char)
KORV_TABLE_ELEMENT_TYPE(signed char)
KORV_TABLE_ELEMENT_TYPE(unsigned short)
KORV_TABLE_ELEMENT_TYPE(short)
KORV_TABLE_ELEMENT_TYPE(unsigned int)
KORV_TABLE_ELEMENT_TYPE(int)
KORV_TABLE_ELEMENT_TYPE(unsigned long)
KORV_TABLE_ELEMENT_TYPE(long)
KORV_TABLE_ELEMENT_TYPE(float)
KORV_TABLE_ELEMENT_TYPE(double)
KORV_TABLE_VALUE_TYPE(unsigned char)
KORV_TABLE_VALUE_TYPE(signed char)
KORV_TABLE_VALUE_TYPE(unsigned short)
KORV_TABLE_VALUE_TYPE(short)
KORV_TABLE_VALUE_TYPE(unsigned int)
KORV_TABLE_VALUE_TYPE(int)
KORV_TABLE_VALUE_TYPE(unsigned long)
KORV_TABLE_VALUE_TYPE(long)
KORV_TABLE_VALUE_TYPE(float)
KORV_TABLE_VALUE_TYPE(double)
KORV_TABLE_VALUE_TYPE(std::string)
#undef KORV_TABLE_ELEMENT_TYPE
#undef KORV_TABLE_VALUE_TYPE
}
