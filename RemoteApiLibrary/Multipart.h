#ifndef KORV_REMOTEAPILIBRARY_MULTIPART_H
#define KORV_REMOTEAPILIBRARY_MULTIPART_H

// The parts of one multi-part ZeroMQ message, with big-endian integer parts: a
// 16-bit value v is the bytes v >> 8 and v & 0xFF, a 32-bit value its four
// bytes from the most significant down.

#include <cstddef>
#include <memory>
#include <vector>

namespace zmq {
class message_t;
class socket_t;
}  // namespace zmq

namespace UTILS {

class MultipartSender {
public:
  MultipartSender();
  virtual ~MultipartSender();
  MultipartSender(const MultipartSender&) = delete;
  MultipartSender& operator=(const MultipartSender&) = delete;

  // Append one part. Each throws zmq::error_t when ZeroMQ cannot make a message
  // of that size; the part is then not appended.
  void addPart(unsigned int value);
  void addPart(unsigned short value);
  void addPart(const std::vector<unsigned char>& bytes);

  // Sends every part as one message with the given flags (ZMQ_SNDMORE is added to
  // all but the last). 0 all sent; 1 no parts; 2 a part would have blocked; 3
  // another ZeroMQ error (the later parts are not sent). A part that was sent is
  // empty afterwards: fill, send once, then clear.
  int send(zmq::socket_t& socket, int flags) const;

  void clear();

private:
  std::vector<std::unique_ptr<zmq::message_t>> parts_;
};

class MultipartReceiver {
public:
  MultipartReceiver();
  virtual ~MultipartReceiver();
  MultipartReceiver(const MultipartReceiver&) = delete;
  MultipartReceiver& operator=(const MultipartReceiver&) = delete;

  // Receives one whole message (every part) with the given flags, replacing what
  // was held. 0 received; 1 nothing to receive (would block); 2 a ZeroMQ error
  // (nothing is held then).
  int receive(zmq::socket_t& socket, int flags);

  std::size_t size() const;
  // The part at the index; std::out_of_range past the end (so are the reads).
  const zmq::message_t& at(std::size_t index) const;
  // The first two (four) bytes of the part, big-endian; 0 for a shorter part.
  unsigned short readUnsignedShort(std::size_t index) const;
  unsigned int readUnsignedInt(std::size_t index) const;
  // A copy of the part's bytes.
  std::vector<unsigned char> readBytes(std::size_t index) const;

  void clear();

private:
  std::vector<std::unique_ptr<zmq::message_t>> parts_;
};

}  // namespace UTILS

#endif
