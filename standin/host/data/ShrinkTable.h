#ifndef KORV_STANDIN_HOST_DATA_SHRINKTABLE_H
#define KORV_STANDIN_HOST_DATA_SHRINKTABLE_H

// A hash table keeps the buckets of its largest size when emptied: once a burst of
// entities is over, the host's tables are rebuilt at the size of what they hold.

#include <cstddef>

namespace korvStandin
{
// Rebuilds `table` at the size of what it holds when that is far below its buckets.
template <class Table>
void shrinkTable(Table& table)
{
  constexpr std::size_t kFewBuckets = 64;
  if (table.bucket_count() > kFewBuckets && table.size() * 8 < table.bucket_count())
  {
    Table smaller(table.begin(), table.end());
    table.swap(smaller);
  }
}
}

#endif
