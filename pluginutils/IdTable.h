#ifndef KORV_PLUGINUTILS_IDTABLE_H
#define KORV_PLUGINUTILS_IDTABLE_H

// A table from the host's ids to a small value (a pointer, a number), kept in one array:
// open addressing with linear probing, the id spread by Fibonacci hashing, at most half
// the places taken. A look-up reads one place (rarely a few next to it), where a node
// map reads its bucket and then its node somewhere else in memory; a removal shifts the
// places after it back instead of leaving a mark, so look-ups never meet stale places.
// A value equal to Value{} (null, 0) stands for "none" and cannot be stored.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PUPlatformList
{
template <class Value>
class IdTable
{
public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return places_.size(); }

  // The value of an id; Value{} when it has none.
  Value find(unsigned long id) const
  {
    if (size_ == 0)
      return Value{};
    for (std::size_t at = home_(id);; at = (at + 1) & mask_)
    {
      const Place& place = places_[at];
      if (place.value == Value{})
        return Value{};
      if (place.id == id)
        return place.value;
    }
  }

  // Asks the processor for the place of an id, to be looked up soon.
  void prefetch(unsigned long id) const
  {
    if (size_ != 0)
      __builtin_prefetch(&places_[home_(id)]);
  }

  // Gives the id this value (not Value{}), in place of the one it had.
  void set(unsigned long id, Value value)
  {
    if ((size_ + 1) * 2 > places_.size())
      rebuild_(size_ + 1);
    for (std::size_t at = home_(id);; at = (at + 1) & mask_)
    {
      Place& place = places_[at];
      if (place.value == Value{})
      {
        place = Place{id, value};
        ++size_;
        return;
      }
      if (place.id == id)
      {
        place.value = value;
        return;
      }
    }
  }

  // Takes the id out; its value, Value{} when it had none.
  Value erase(unsigned long id)
  {
    if (size_ == 0)
      return Value{};
    std::size_t at = home_(id);
    for (;; at = (at + 1) & mask_)
    {
      if (places_[at].value == Value{})
        return Value{};
      if (places_[at].id == id)
        break;
    }
    const Value value = places_[at].value;
    // The places after it that would no longer be found move back into the hole.
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask_; places_[next].value != Value{}; next = (next + 1) & mask_)
    {
      const std::size_t home = home_(places_[next].id);
      // The entry at `next` stays unless its home is outside (hole, next] on the ring.
      const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays)
        continue;
      places_[hole] = places_[next];
      hole = next;
    }
    places_[hole] = Place{};
    --size_;
    return value;
  }

  // Room for this many ids without growing.
  void reserve(std::size_t ids)
  {
    if (ids * 2 > places_.size())
      rebuild_(ids);
  }

  void clear()
  {
    places_.clear();
    places_.shrink_to_fit();
    size_ = 0;
    mask_ = 0;
    shift_ = 64;
  }

  // Gives back what the table grew to once it holds far less (a burst that is over).
  void shrinkToFit()
  {
    constexpr std::size_t kFew = 64;
    if (places_.size() > kFew && size_ * 8 < places_.size())
      rebuild_(size_);
  }

  // Every id with its value, in no particular order.
  template <class Visit>
  void forEach(Visit visit) const
  {
    for (const Place& place : places_)
    {
      if (place.value != Value{})
        visit(place.id, place.value);
    }
  }

private:
  struct Place
  {
    unsigned long id = 0;
    Value value{};
  };

  std::size_t home_(unsigned long id) const
  {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  // Places for `ids` ids at most half full (16 at least), every entry placed again.
  void rebuild_(std::size_t ids)
  {
    std::size_t size = 16;
    int bits = 4;
    while (size < ids * 2)
    {
      size *= 2;
      ++bits;
    }
    std::vector<Place> old;
    old.swap(places_);
    places_.assign(size, Place{});
    mask_ = size - 1;
    shift_ = 64 - bits;
    size_ = 0;
    for (const Place& place : old)
    {
      if (place.value == Value{})
        continue;
      std::size_t at = home_(place.id);
      while (places_[at].value != Value{})
        at = (at + 1) & mask_;
      places_[at] = place;
      ++size_;
    }
  }

  std::vector<Place> places_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
  int shift_ = 64;
};
}

#endif
