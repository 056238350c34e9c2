#ifndef KORV_KESTRIX_TESTS_DISTEST_H
#define KORV_KESTRIX_TESTS_DISTEST_H

// Test support for the DIS layer: decoding a PDU from a heap buffer of exactly its
// size (so a read past the end is an AddressSanitizer report), and the outcome of
// a decode as text.

#include <cstring>
#include <memory>
#include <string>

#include "plugins/kestrix/dis/KException.h"
#include "plugins/kestrix/dis/PDU_Factory.h"
#include "plugins/kestrix/tests/DisPduBuilder.h"

namespace disTest
{
// A copy of `bytes` in a buffer of exactly their size.
class ExactBuffer
{
public:
  explicit ExactBuffer(const std::uint8_t* bytes, std::size_t size) : size_(size), data_(new std::uint8_t[size])
  {
    if (size != 0)
      std::memcpy(data_.get(), bytes, size);
  }
  explicit ExactBuffer(const Bytes& bytes) : ExactBuffer(bytes.data(), bytes.size()) {}
  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> data_;
};

struct Decoded
{
  std::unique_ptr<KDIS::PDU::Header> pdu;
  std::string error;  // the refusal's text; empty when none
};

inline Decoded decode(KDIS::UTILS::PDU_Factory& factory, const std::uint8_t* bytes, std::size_t size)
{
  const ExactBuffer buffer(bytes, size);
  Decoded out;
  try
  {
    KDIS::KDataStream stream(buffer.data(), buffer.size());
    out.pdu = factory.Decode(stream);
  }
  catch (const KDIS::KException& e)
  {
    out.error = e.what();
  }
  return out;
}

inline Decoded decode(const Bytes& bytes)
{
  KDIS::UTILS::PDU_Factory factory;
  return decode(factory, bytes.data(), bytes.size());
}

template <class P>
const P* as(const Decoded& d)
{
  return dynamic_cast<const P*>(d.pdu.get());
}
}

#endif
