#ifndef KORV_STANDIN_HOST_DATA_SHRINKTABLE_H
#define KORV_STANDIN_HOST_DATA_SHRINKTABLE_H

// A hash table keeps the buckets of its largest size when emptied, a vector the room
// of its largest size when cleared: once a burst of entities is over, the host's tables
// are rebuilt at the size of what they hold, and storage reused from one frame or pass
// to the next gives back the room the burst made it take (BurstRoom says when).

#include <cstddef>
#include <iterator>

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

// Moves what `v` holds into room of its size when that is far below its capacity (under
// a quarter); what it holds stays as it was, in the same order.
template <class Vector>
void shrinkVector(Vector& v)
{
  constexpr std::size_t kFewElements = 64;
  if (v.capacity() > kFewElements && v.size() * 4 < v.capacity())
  {
    Vector smaller(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    v.swap(smaller);
  }
}

// When a burst is over for storage sized by what each frame (or pass) needs and kept
// from one to the next, so that a steady load allocates nothing: told the need at each
// look, it answers true once the need has stayed under a quarter of the most it was
// since the room was last given back for at least `looks` looks and `seconds`; the
// holders then give back their room (shrinkVector, shrinkTable), and the most is the
// need of now. A need of a quarter or more starts the wait again, so a load wobbling
// about a size waits on, and a room sized for no more than `few` is kept as it is. A
// burst that comes back makes the room grow once, as it did the first time.
class BurstRoom
{
public:
  explicit BurstRoom(std::size_t looks = 15, double seconds = 2.0, std::size_t few = 512)
      : looks_(looks), seconds_(seconds), few_(few)
  {
  }

  // The need at `now` (seconds on a steady clock); true when the room is to go.
  bool over(std::size_t need, double now)
  {
    if (need > most_)
      most_ = need;
    if (most_ <= few_ || need * 4 >= most_)
    {
      low_ = 0;
      return false;
    }
    if (low_++ == 0)
      since_ = now;
    if (low_ < looks_ || now - since_ < seconds_)
      return false;
    most_ = need;
    low_ = 0;
    return true;
  }
  // The most the need was since the room was last given back.
  std::size_t most() const { return most_; }

private:
  std::size_t looks_;
  double seconds_;
  std::size_t few_;
  std::size_t most_ = 0;
  std::size_t low_ = 0;  // looks in a row with the need under a quarter of the most
  double since_ = 0.0;   // the first of them
};
}

#endif
