/*
 * Implements an owning byte buffer whose copies all go through assign(), which keeps size at 0
 * whenever data is null.
 */
#include "utils/Blob.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace UTILS
{
static_assert(std::is_standard_layout<Blob>::value, "blob layout");
static_assert(offsetof(Blob, size) == 0 && offsetof(Blob, data) == 8 && sizeof(Blob) == 16, "blob layout");

Blob::Blob(const Blob& other) { assign(other.data, other.size); }

Blob& Blob::operator=(const Blob& other)
{
  if (this == &other || (data != nullptr && data == other.data))
    return *this;
  assign(other.data, other.size);
  return *this;
}

Blob::~Blob() { delete[] data; }

void Blob::assign(const unsigned char* bytes, std::uint32_t count)
{
  // `bytes` may lie inside our own array: copy before freeing.
  unsigned char* copy = nullptr;
  if (bytes != nullptr && count != 0)
  {
    // Allocating before clear() means that a failed allocation leaves the old bytes in place.
    copy = new unsigned char[count];
    std::memcpy(copy, bytes, count);
  }
  else
    count = 0;
  clear();
  // The new array belongs to this blob, whose destructor frees it.
  data = copy;
  size = count;
}

void Blob::clear()
{
  size = 0;
  delete[] data;
  data = nullptr;
}
}
