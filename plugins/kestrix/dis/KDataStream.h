#ifndef KORV_KESTRIX_DIS_KDATASTREAM_H
#define KORV_KESTRIX_DIS_KDATASTREAM_H

// A read position over the bytes of one received datagram, in network (big-endian)
// byte order. The stream does not own or copy the bytes; they must outlive it. Its
// length is at most 65535 bytes, the most a DIS PDU length can say: a longer
// buffer is refused, never cut to 16 bits.

#include <cstddef>
#include <cstdint>

namespace KDIS
{
class KDataStream
{
public:
  static constexpr std::size_t kMaxLength = 65535;

  // Throws KException for a length above kMaxLength, or for null bytes with a length.
  KDataStream(const void* bytes, std::size_t length);

  std::uint16_t GetBufferSize() const { return static_cast<std::uint16_t>(length_); }
  const std::uint8_t* GetBuffer() const { return bytes_; }
  std::size_t GetCurrentReadPosition() const { return position_; }
  std::size_t GetRemaining() const { return length_ - position_; }
  // Moves the read position on by `n` bytes, at most to the end.
  void Advance(std::size_t n) { position_ += n < GetRemaining() ? n : GetRemaining(); }

private:
  const std::uint8_t* bytes_;
  std::size_t length_;
  std::size_t position_ = 0;
};
}

#endif
