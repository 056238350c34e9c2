/*
 * Reads UTF-16 bytes from a stream and hands them on as UTF-8. takeUtf16Mark settles the byte
 * order from the first two bytes and must run before a Utf16Decoder reads the same stream, or the
 * mark would be decoded as text. After that, underflow fetches and decodes a block whenever the
 * get area is used up, carrying a cut byte or a waiting high surrogate into the next block.
 */
#include "gog/GOGTextDecoding.h"

namespace GOG
{
namespace
{
constexpr std::uint32_t kReplacement = 0xFFFD;

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}

korvCore::Utf16Mark takeUtf16Mark(std::istream& in)
{
  // Through the stream, which turns a failed read (a folder opened as a file) into its
  // bad state for the caller to see.
  if (!in.good())
    return korvCore::Utf16Mark::NONE;
  const std::istream::int_type first = in.peek();
  if (first == std::istream::traits_type::eof())
    return korvCore::Utf16Mark::NONE;
  in.get();
  const std::istream::int_type second = in.peek();
  const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
  // At the end of the stream second is no byte: a text of the single byte FE would, with eof
  // (usually -1) cast to FF, pass for a mark.
  const korvCore::Utf16Mark order = second == std::istream::traits_type::eof()
                                        ? korvCore::Utf16Mark::NONE
                                        : korvCore::utf16ByteOrder(bytes, sizeof bytes);
  if (order != korvCore::Utf16Mark::NONE && korvCore::utf16ByteOrderMark(bytes, sizeof bytes) == order)
  {
    in.get();
    return order;
  }
  // No mark: the first character is one of the text.
  in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
  // badbit was not cleared, so a failed read still shows to the caller.
  in.unget();
  return order;
}

Utf16Decoder::Utf16Decoder(std::istream& source, korvCore::Utf16Mark mark)
  : source_(source), bigEndian_(mark == korvCore::Utf16Mark::BIG_ENDIAN_MARK)
{
  setg(decoded_, decoded_, decoded_);
}

void Utf16Decoder::put_(std::uint32_t c)
{
  // No bounds check: one read gives at most 4096 units of 3 bytes, 12288 in all, and a high
  // surrogate left from the read before adds at most 3, within the 12296 of decoded_.
  char* out = decoded_ + decodedSize_;
  if (c < 0x80)
  {
    *out++ = static_cast<char>(c);
  }
  else if (c < 0x800)
  {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  else if (c < 0x10000)
  {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  else
  {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  decodedSize_ = static_cast<std::size_t>(out - decoded_);
}

Utf16Decoder::int_type Utf16Decoder::underflow()
{
  if (gptr() < egptr())
    return traits_type::to_int_type(*gptr());
  decodedSize_ = 0;
  // A read may complete no character, as when it brings only a high surrogate; returning then
  // would signal the end too early.
  while (decodedSize_ == 0 && !ended_)
  {
    // Through the stream: a failed read leaves it bad, for the reader's caller to see.
    source_.read(raw_ + rawKept_, static_cast<std::streamsize>(kBytesRead - rawKept_));
    const std::streamsize got = source_.gcount();
    const std::size_t available = rawKept_ + static_cast<std::size_t>(got > 0 ? got : 0);
    if (got <= 0)
    {
      ended_ = true;
      // What the text ends with unfinished is not UTF-16.
      if (highSurrogate_ != 0 || rawKept_ != 0)
      {
        ++badUnits_;
        put_(kReplacement);
      }
      highSurrogate_ = 0;
      rawKept_ = 0;
      break;
    }
    std::size_t at = 0;
    for (; at + 1 < available; at += 2)
    {
      const unsigned char a = static_cast<unsigned char>(raw_[at]);
      const unsigned char b = static_cast<unsigned char>(raw_[at + 1]);
      const std::uint32_t unit = bigEndian_ ? (std::uint32_t(a) << 8 | b) : (std::uint32_t(b) << 8 | a);
      if (highSurrogate_ != 0)
      {
        if (isLowSurrogate(unit))
        {
          // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal.
          put_(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
          highSurrogate_ = 0;
          continue;
        }
        // Only the waiting surrogate is replaced; the current unit goes on to the tests below, so
        // D800 0041 gives U+FFFD and then "A".
        ++badUnits_;
        put_(kReplacement);
        highSurrogate_ = 0;
      }
      if (isHighSurrogate(unit))
        highSurrogate_ = unit;
      else if (isLowSurrogate(unit))
      {
        ++badUnits_;
        put_(kReplacement);
      }
      else
        put_(unit);
    }
    rawKept_ = available - at;
    if (rawKept_ != 0)
      raw_[0] = raw_[at];
  }
  setg(decoded_, decoded_, decoded_ + decodedSize_);
  return decodedSize_ == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}
}
