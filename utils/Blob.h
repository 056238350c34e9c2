#ifndef KORV_UTILS_BLOB_H
#define KORV_UTILS_BLOB_H

// An owned byte buffer: a data-table cell's binary value. The two fields and their
// order are part of the host interface.

#include <cstdint>

namespace UTILS
{
class Blob
{
public:
  Blob() = default;
  // A deep copy of `other`'s bytes.
  Blob(const Blob& other);
  // Unless both already share one array: empties this blob, frees its bytes, then
  // copies `other`'s bytes into a new array. Assigning a blob to itself changes nothing.
  Blob& operator=(const Blob& other);
  ~Blob();

  // Replaces the bytes with a copy of `count` bytes at `bytes` (none when null or 0).
  void assign(const unsigned char* bytes, std::uint32_t count);
  // Frees the bytes; the count becomes 0.
  void clear();

  std::uint32_t size = 0;         // number of bytes at `data`
  unsigned char* data = nullptr;  // allocated with new[], or null
};
}

#endif
