#ifndef KORV_FRAMEWORK_DATA_PIDATATABLEROW_H
#define KORV_FRAMEWORK_DATA_PIDATATABLEROW_H

// One row of a host data table: a time and one cell per column that has a value,
// kept in ascending column-id order. A plug-in builds a row, passes its address to
// the host (addDataTableRow) and deletes it; the host builds the rows it hands to a
// PerDataTableRowFunctor. The member order is part of the host interface.

#include <string>
#include <utility>
#include <vector>

#include "framework/data/PIDataTableCell.h"

namespace UTILS
{
class Blob;
}

template <class Container, class Iterator, class ConstIterator>
class DataTableRowT
{
public:
  DataTableRowT() = default;
  // A row owns its cells: it is neither copied nor assigned.
  DataTableRowT(const DataTableRowT&) = delete;
  DataTableRowT& operator=(const DataTableRowT&) = delete;
  // Deletes every cell.
  virtual ~DataTableRowT();

  // Sets the cell of `columnId` to `value`; T is double, long, unsigned long or
  // std::string. A column without a cell gets a new one; a column whose cell is of
  // T keeps it and stores the value in it; a column whose cell is of another kind
  // gets a new cell of T (the old one is deleted). Texts are stored as given in
  // every case. Answers 0.
  template <class T>
  int setValue(unsigned long columnId, const T& value);

  // The cell of `columnId` converted to T (any of the twelve value types of a cell):
  // 0, or 1 with `value` untouched when the column has no cell.
  template <class T>
  int getValue(unsigned long columnId, T& value) const;

  double time = 0.0;
  Container cells;

private:
  Iterator find_(unsigned long columnId);
  ConstIterator find_(unsigned long columnId) const;
};

typedef std::vector<std::pair<unsigned long, DataTableCell*>> DataTableCellVector;
// The one row type of the system.
typedef DataTableRowT<DataTableCellVector, DataTableCellVector::iterator, DataTableCellVector::const_iterator>
    DataTableRow;

extern template class DataTableRowT<DataTableCellVector, DataTableCellVector::iterator,
                                    DataTableCellVector::const_iterator>;

// Called by the host once for each row in the window of forEachDataTableRow, with
// a row valid only during the call. Non-zero goes on to the next row; 0 stops.
class PerDataTableRowFunctor
{
public:
  virtual ~PerDataTableRowFunctor() = default;
  virtual int operator()(const DataTableRow& row) = 0;
};

#endif
