#ifndef KORV_GOG_GOGTEXTDECODING_H
#define KORV_GOG_GOGTEXTDECODING_H

// GOG text saved in UTF-16 (Notepad's "Unicode", with its byte-order mark, or an
// editor's "UTF-16 LE/BE" without it) read as the UTF-8 text the reader takes: a stream buffer that decodes the bytes of another stream
// as they are read, so that a large file is not held twice and the other stream's
// position still tells how far the reading is. A failed read of the other stream leaves
// it bad, as reading it directly would.
//
//   const korvCore::Utf16Mark mark = GOG::takeUtf16Mark(in);   // at the stream's start
//   GOG::Utf16Decoder decoder(in, mark);
//   std::istream text(&decoder);                               // UTF-8 lines
//
// What is not UTF-16 (a high surrogate without its low one or a low one alone, an odd
// last byte) becomes U+FFFD and is counted (badUnits), for the reader to report.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>

#include "core/String.h"

namespace GOG
{
// Consumes a UTF-16 byte-order mark (FF FE or FE FF) at the stream's current position
// and tells which it was. Without a mark, UTF-16 is told by its first character, ASCII
// text with a NUL byte before or after it (korvCore::utf16ByteOrder; no GOG text in
// UTF-8 has a NUL as its first or second byte): its byte order is told, and nothing is
// consumed. NONE for any other text, left unread.
korvCore::Utf16Mark takeUtf16Mark(std::istream& in);

class Utf16Decoder : public std::streambuf
{
public:
  // Decodes what is left of `source` (its mark already taken) in the byte order of `mark`
  // (NONE reads as little-endian).
  Utf16Decoder(std::istream& source, korvCore::Utf16Mark mark);
  Utf16Decoder(const Utf16Decoder&) = delete;
  Utf16Decoder& operator=(const Utf16Decoder&) = delete;

  // Code units, or a lone last byte, that were not UTF-16 text.
  std::uint64_t badUnits() const { return badUnits_; }

protected:
  int_type underflow() override;

private:
  // Appends the UTF-8 bytes of a code point to the decoded buffer.
  void put_(std::uint32_t codePoint);

  static constexpr std::size_t kBytesRead = 8192;
  std::istream& source_;
  bool bigEndian_;
  char raw_[kBytesRead + 1];
  std::size_t rawKept_ = 0;       // a byte of a unit cut by the last read, at raw_[0]
  std::uint32_t highSurrogate_ = 0;  // a high surrogate waiting for its low one
  // Every unit of a read decodes to at most 3 bytes, a surrogate pair to 4.
  char decoded_[3 * (kBytesRead / 2) + 8];
  std::size_t decodedSize_ = 0;
  bool ended_ = false;
  std::uint64_t badUnits_ = 0;
};
}

#endif
