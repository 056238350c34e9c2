#ifndef KORV_REMOTEAPILIBRARY_TESTS_TRANSPORTTESTSUPPORT_H
#define KORV_REMOTEAPILIBRARY_TESTS_TRANSPORTTESTSUPPORT_H

// Helpers shared by the transport tests: raw cppzmq peers on loopback endpoints
// bound to tcp://127.0.0.1:* and read back (never fixed ports), frames, waits
// with a deadline, and the count of open file descriptors.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zmq.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/ZeroMQLibrary.h"
#include "core/tests/LoopbackPort.h"

namespace RemoteApiTest {

using Bytes = std::vector<unsigned char>;

// Open file descriptors of this process.
inline int openDescriptorCount()
{
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr)
      ++count;
    closedir(dir);
  }
  return count;
}

// A loopback TCP port that was free a moment ago, outside the range the system
// hands to outgoing connections. Callers that bind it retry with another when it
// was taken meanwhile.
inline unsigned short freeLoopbackPort() { return korvTest::unusedLoopbackPort(); }

// A raw socket bound to an ephemeral loopback port; `port` receives the port.
inline zmq::socket_t bindLoopback(zmq::context_t& context, zmq::socket_type type, unsigned short& port)
{
  zmq::socket_t socket(context, type);
  socket.set(zmq::sockopt::linger, 0);
  socket.bind("tcp://127.0.0.1:*");
  port = UTILS::ZmqSocketFactory::getPortNumber(socket);
  return socket;
}

inline zmq::socket_t connectLoopback(zmq::context_t& context, zmq::socket_type type, unsigned short port)
{
  zmq::socket_t socket(context, type);
  socket.set(zmq::sockopt::linger, 0);
  socket.connect("tcp://127.0.0.1:" + std::to_string(port));
  return socket;
}

// A frame: the sequence number big-endian, then the payload.
inline Bytes frame(std::uint16_t sequence, const Bytes& payload = {})
{
  Bytes bytes{static_cast<unsigned char>(sequence >> 8), static_cast<unsigned char>(sequence & 0xFF)};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

inline void sendRaw(zmq::socket_t& socket, const Bytes& bytes, zmq::send_flags flags = zmq::send_flags::none)
{
  ASSERT_TRUE(socket.send(zmq::buffer(bytes), flags).has_value());
}

// How long the helpers below wait for something that should come. Waits end as soon as
// it comes: the limit only matters when it never does, and a loaded machine running the
// sanitizers can take seconds to move the 64 MB frames.
constexpr int PATIENCE_MS = 60000;

// One message from the socket, waiting up to the time-out; false when none came.
inline bool receiveRaw(zmq::socket_t& socket, Bytes& bytes, int timeoutMs = PATIENCE_MS)
{
  zmq::pollitem_t item{socket.handle(), 0, ZMQ_POLLIN, 0};
  if (zmq::poll(&item, 1, std::chrono::milliseconds(timeoutMs)) == 0)
    return false;
  zmq::message_t message;
  if (!socket.recv(message, zmq::recv_flags::dontwait))
    return false;
  const auto* data = static_cast<const unsigned char*>(message.data());
  bytes.assign(data, data + message.size());
  return true;
}

// Calls `step` every millisecond until it answers true or the time-out passes.
inline bool waitFor(const std::function<bool()>& step, int timeoutMs = PATIENCE_MS)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (step())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return step();
}

}  // namespace RemoteApiTest

#endif
