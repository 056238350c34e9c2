/*
 * Packs values into the frames of one ZeroMQ message and unpacks them on the receiving side. The
 * sender collects owned frames in parts_, whose order is the order on the wire; the receiver drops
 * what it held, then pulls frames until the socket reports no more. Reads by index go through at,
 * which holds the bounds check. Sending and receiving use the C API and test its result, so their
 * failures come back as codes.
 */
#include "RemoteApiLibrary/Multipart.h"

#include <zmq.hpp>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace UTILS {

MultipartSender::MultipartSender() = default;
MultipartSender::~MultipartSender() { clear(); }

void MultipartSender::addPart(unsigned int value)
{
  // 0x01020304 becomes the bytes 01 02 03 04 whatever the host's byte order, because the shifts
  // work on the value and not on its memory.
  auto part = std::make_unique<zmq::message_t>(4);
  auto* bytes = static_cast<unsigned char*>(part->data());
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
  parts_.push_back(std::move(part));
}

void MultipartSender::addPart(unsigned short value)
{
  auto part = std::make_unique<zmq::message_t>(2);
  auto* bytes = static_cast<unsigned char*>(part->data());
  bytes[0] = static_cast<unsigned char>(value >> 8);
  bytes[1] = static_cast<unsigned char>(value);
  parts_.push_back(std::move(part));
}

void MultipartSender::addPart(const std::vector<unsigned char>& bytes)
{
  parts_.push_back(std::make_unique<zmq::message_t>(bytes.data(), bytes.size()));
}

int MultipartSender::send(zmq::socket_t& socket, int flags) const
{
  if (parts_.empty())
    return 1;
  int blocked = 0;
  for (size_t i = 0; i < parts_.size(); ++i) {
    // With three parts, the first two carry ZMQ_SNDMORE and the third does not, which closes the
    // message.
    const int partFlags = (i + 1 < parts_.size()) ? (flags | ZMQ_SNDMORE) : flags;
    if (zmq_msg_send(parts_[i]->handle(), socket.handle(), partFlags) >= 0)
      continue;
    if (zmq_errno() != EAGAIN)
      return 3;
    ++blocked;
  }
  return blocked > 0 ? 2 : 0;
}

void MultipartSender::clear() { parts_.clear(); }

MultipartReceiver::MultipartReceiver() = default;
MultipartReceiver::~MultipartReceiver() { clear(); }

int MultipartReceiver::receive(zmq::socket_t& socket, int flags)
{
  clear();
  for (;;) {
    auto part = std::make_unique<zmq::message_t>();
    if (zmq_msg_recv(part->handle(), socket.handle(), flags) < 0) {
      const int error = zmq_errno();
      // Only an empty start counts as nothing to receive; a failure after the first part drops the
      // parts already read and answers 2.
      if (error == EAGAIN && parts_.empty())
        return 1;
      clear();
      return 2;
    }
    parts_.push_back(std::move(part));
    int64_t more = 0;
    size_t size = sizeof more;
    if (zmq_getsockopt(socket.handle(), ZMQ_RCVMORE, &more, &size) != 0) {
      clear();
      return 2;
    }
    if (more == 0)
      return 0;
  }
}

std::size_t MultipartReceiver::size() const { return parts_.size(); }

const zmq::message_t& MultipartReceiver::at(std::size_t index) const
{
  if (index >= parts_.size())
    throw std::out_of_range("MultipartReceiver: no part " + std::to_string(index) + " of " +
                            std::to_string(parts_.size()));
  return *parts_[index];
}

unsigned short MultipartReceiver::readUnsignedShort(std::size_t index) const
{
  const zmq::message_t& part = at(index);
  // A short part and a real zero look alike to the caller, who has to check the part's size to
  // tell them apart.
  if (part.size() < 2)
    return 0;
  const auto* bytes = static_cast<const unsigned char*>(part.data());
  return static_cast<unsigned short>((bytes[0] << 8) | bytes[1]);
}

unsigned int MultipartReceiver::readUnsignedInt(std::size_t index) const
{
  const zmq::message_t& part = at(index);
  if (part.size() < 4)
    return 0;
  const auto* bytes = static_cast<const unsigned char*>(part.data());
  // The casts come before the shifts: a byte of 0x80 or more, promoted to int and shifted by 24,
  // would reach the sign bit.
  return (static_cast<unsigned int>(bytes[0]) << 24) | (static_cast<unsigned int>(bytes[1]) << 16) |
         (static_cast<unsigned int>(bytes[2]) << 8) | bytes[3];
}

std::vector<unsigned char> MultipartReceiver::readBytes(std::size_t index) const
{
  const zmq::message_t& part = at(index);
  const auto* bytes = static_cast<const unsigned char*>(part.data());
  return std::vector<unsigned char>(bytes, bytes + part.size());
}

void MultipartReceiver::clear() { parts_.clear(); }

}  // namespace UTILS
