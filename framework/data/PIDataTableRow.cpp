/*
 * Keeps a row's cells sorted by column id, so that reads and writes find a column by binary
 * search. Writing reuses a cell of the same kind or puts a new one in its place, and reading
 * leaves the conversion to the cell. The row owns the cells through raw pointers, so a cell that
 * leaves the vector must be deleted here.
 */
#include "framework/data/PIDataTableRow.h"

#include <algorithm>

#include "utils/Blob.h"

namespace
{
bool columnBefore(const DataTableCellVector::value_type& pair, unsigned long columnId) { return pair.first < columnId; }
}

template <class C, class I, class CI>
DataTableRowT<C, I, CI>::~DataTableRowT()
{
  for (auto& pair : cells)
    delete pair.second;
}

template <class C, class I, class CI>
I DataTableRowT<C, I, CI>::find_(unsigned long columnId)
{
  return std::lower_bound(cells.begin(), cells.end(), columnId, columnBefore);
}

template <class C, class I, class CI>
CI DataTableRowT<C, I, CI>::find_(unsigned long columnId) const
{
  return std::lower_bound(cells.begin(), cells.end(), columnId, columnBefore);
}

template <class C, class I, class CI>
template <class T>
int DataTableRowT<C, I, CI>::setValue(unsigned long columnId, const T& value)
{
  // Columns filled in ascending order are appended without a search. Past this test the last id is
  // at least columnId, so the search below cannot return end() and its result can be dereferenced.
  if (cells.empty() || cells.back().first < columnId)
  {
    cells.emplace_back(columnId, new DataTableCellTyped<T>(value));
    return 0;
  }
  I at = find_(columnId);
  if (at->first == columnId)
  {
    if (auto* same = dynamic_cast<DataTableCellTyped<T>*>(at->second))
    {
      same->store(value);
      return 0;
    }
  }
  // A new cell before the first larger column, replacing a cell of another kind.
  at = cells.emplace(at, columnId, new DataTableCellTyped<T>(value));
  // Counted from the iterator emplace returned, since the insertion may have moved the vector's
  // storage. With columns 2, 5, 9, a new kind for 5 gives 2, 5 (new), 5 (old), 9, and the old one
  // goes; setting 4 gives 2, 4, 5, 9, and nothing is removed.
  I next = at + 1;
  if (next != cells.end() && next->first == columnId)
  {
    delete next->second;
    cells.erase(next);
  }
  return 0;
}

template <class C, class I, class CI>
template <class T>
int DataTableRowT<C, I, CI>::getValue(unsigned long columnId, T& value) const
{
  CI at = find_(columnId);
  // The search stops at the first id not below columnId: asking for 5 among 2 and 9 lands on 9,
  // hence the id comparison.
  if (at == cells.end() || at->first != columnId || at->second == nullptr)
    return 1;
  return at->second->getValue(value);
}

template class DataTableRowT<DataTableCellVector, DataTableCellVector::iterator, DataTableCellVector::const_iterator>;

// Instantiating the class does not instantiate its member templates, so each value type is listed
// here for other sources to link against.
template int DataTableRow::setValue<double>(unsigned long, const double&);
template int DataTableRow::setValue<long>(unsigned long, const long&);
template int DataTableRow::setValue<unsigned long>(unsigned long, const unsigned long&);
template int DataTableRow::setValue<std::string>(unsigned long, const std::string&);

template int DataTableRow::getValue<unsigned char>(unsigned long, unsigned char&) const;
template int DataTableRow::getValue<signed char>(unsigned long, signed char&) const;
template int DataTableRow::getValue<unsigned short>(unsigned long, unsigned short&) const;
template int DataTableRow::getValue<short>(unsigned long, short&) const;
template int DataTableRow::getValue<unsigned int>(unsigned long, unsigned int&) const;
template int DataTableRow::getValue<int>(unsigned long, int&) const;
template int DataTableRow::getValue<unsigned long>(unsigned long, unsigned long&) const;
template int DataTableRow::getValue<long>(unsigned long, long&) const;
template int DataTableRow::getValue<float>(unsigned long, float&) const;
template int DataTableRow::getValue<double>(unsigned long, double&) const;
template int DataTableRow::getValue<std::string>(unsigned long, std::string&) const;
template int DataTableRow::getValue<UTILS::Blob>(unsigned long, UTILS::Blob&) const;
