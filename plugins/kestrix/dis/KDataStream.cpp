/*
 * Checks length and pointer once, as a stream is built.
 */
#include "plugins/kestrix/dis/KDataStream.h"

#include <string>

#include "plugins/kestrix/dis/KException.h"

namespace KDIS
{
KDataStream::KDataStream(const void* bytes, std::size_t length)
    : bytes_(static_cast<const std::uint8_t*>(bytes)), length_(length)
{
  // A length of 65536 would come out of GetBufferSize as 0.
  if (length > kMaxLength)
    throw KException("DIS stream: length " + std::to_string(length) + " above " + std::to_string(kMaxLength));
  // Null with length 0 passes, as an empty stream.
  if (bytes == nullptr && length != 0)
    throw KException("DIS stream: no bytes for a length of " + std::to_string(length));
}
}
