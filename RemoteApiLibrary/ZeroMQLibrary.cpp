/*
 * Turns a few stored settings into a ZeroMQ TCP socket. The setters only store values; create()
 * applies them together: it makes the socket, sets its options, then binds or connects, and may
 * read the chosen port back through getPortNumber(). createPull() and createPush() do this with a
 * factory of their own and pass on its null result on failure.
 */
#include "RemoteApiLibrary/ZeroMQLibrary.h"

#include <zmq.hpp>

#include <algorithm>
#include <array>
#include <cstring>

#include "core/ValidNumber.h"

namespace UTILS {

// The context is held by reference and must outlive the factory. The other members have no initial
// values of their own, so reset() has to run here.
ZmqSocketFactory::ZmqSocketFactory(zmq::context_t& context) : context_(context) { reset(); }

void ZmqSocketFactory::reset()
{
  socketType_ = ZMQ_PUSH;
  address_ = "*";
  port_ = 0;
  bindMode_ = BIND;
  numberOfMessages_ = 10000;
  memorySize_ = 500000;
  maxMessageSize_ = NO_MESSAGE_SIZE_LIMIT;
  deadPeerDetection_ = false;
}

void ZmqSocketFactory::setSocketType(int type) { socketType_ = type; }
void ZmqSocketFactory::setAddress(const std::string& address) { address_ = address; }
void ZmqSocketFactory::setPort(unsigned short port) { port_ = port; }
void ZmqSocketFactory::setEphemeralPort() { port_ = 0; }
void ZmqSocketFactory::setBindMode(BindMode mode) { bindMode_ = mode; }
void ZmqSocketFactory::setNumberOfMessages(int messages) { numberOfMessages_ = messages; }
void ZmqSocketFactory::setMemorySize(int bytes) { memorySize_ = bytes; }
void ZmqSocketFactory::setMaxMessageSize(std::int64_t bytes) { maxMessageSize_ = bytes; }
void ZmqSocketFactory::setDeadPeerDetection(bool on) { deadPeerDetection_ = on; }

std::unique_ptr<zmq::socket_t> ZmqSocketFactory::create(unsigned short* port) const
{
  // Cleared first so that the early return below also reports 0.
  if (port != nullptr)
    *port = 0;
  std::unique_ptr<zmq::socket_t> socket;
  try {
    socket = std::make_unique<zmq::socket_t>(context_, socketType_);
  } catch (const zmq::error_t&) {
    return nullptr;
  }
  // The options form one unit: the first that fails ends the setting, and the
  // socket is made all the same.
  try {
    // Without this, closing the context could wait for messages that no peer has taken.
    socket->set(zmq::sockopt::linger, 0);
    socket->set(zmq::sockopt::rcvhwm, numberOfMessages_);
    socket->set(zmq::sockopt::rcvbuf, memorySize_);
    if (maxMessageSize_ != NO_MESSAGE_SIZE_LIMIT)
      socket->set(zmq::sockopt::maxmsgsize, maxMessageSize_);
  } catch (const zmq::error_t&) {
  }
  // Set before the bind or connect, which hands the options to the connections;
  // a system without them keeps the socket as it is.
  if (deadPeerDetection_) {
    // A separate try block, so a failure among the options above does not keep these from being
    // set.
    try {
      socket->set(zmq::sockopt::tcp_keepalive, 1);
      socket->set(zmq::sockopt::tcp_keepalive_idle, KEEPALIVE_IDLE_SECONDS);
      socket->set(zmq::sockopt::tcp_keepalive_intvl, KEEPALIVE_INTERVAL_SECONDS);
      socket->set(zmq::sockopt::tcp_keepalive_cnt, KEEPALIVE_PROBES);
    } catch (const zmq::error_t&) {
    }
  }
  const std::string endpoint = "tcp://" + address_ + ":" + (port_ != 0 ? std::to_string(port_) : std::string("*"));
  try {
    if (bindMode_ == CONNECT)
      socket->connect(endpoint);
    else
      socket->bind(endpoint);
    // Only a port chosen by the system needs reading back. If that read throws, the socket is
    // given up; if it merely finds no number, the socket is still returned with port 0, so the
    // pointer tells success, not the port.
    if (port != nullptr)
      *port = (port_ != 0) ? port_ : getPortNumber(*socket);
  } catch (const zmq::error_t&) {
    if (port != nullptr)
      *port = 0;
    return nullptr;  // the socket closes as it goes
  }
  return socket;
}

unsigned short ZmqSocketFactory::getPortNumber(zmq::socket_t& socket)
{
  std::array<char, 1024> buffer{};
  size_t size = buffer.size();
  // The call replaces size with the length written, including the final zero byte. The exception
  // takes its error code from ZeroMQ's last error, so no other ZeroMQ call may come between.
  if (zmq_getsockopt(socket.handle(), ZMQ_LAST_ENDPOINT, buffer.data(), &size) != 0)
    throw zmq::error_t();
  if (size == 0)
    return 0;
  // Ends the text inside the buffer whatever length came back; normally this overwrites the zero
  // already there.
  buffer[std::min(size, buffer.size()) - 1] = '\0';
  const std::string endpoint(buffer.data());
  if (endpoint.empty())
    return 0;
  // The last colon is the one before the port, as the scheme and an IPv6 host contain colons too.
  // Without a colon the tail is empty.
  const size_t colon = endpoint.rfind(':');
  const std::string tail = (colon == std::string::npos) ? std::string() : endpoint.substr(colon + 1);
  unsigned short value = 0;
  return korvCore::isValidNumber(tail, value, true) ? value : 0;
}

std::unique_ptr<zmq::socket_t> createPull(zmq::context_t& context, const std::string& address, unsigned short port,
                                          int numberOfMessages, int memorySize)
{
  ZmqSocketFactory factory(context);
  factory.setSocketType(ZMQ_PULL);
  factory.setBindMode(ZmqSocketFactory::CONNECT);
  factory.setAddress(address);
  factory.setPort(port);
  factory.setNumberOfMessages(numberOfMessages);
  factory.setMemorySize(memorySize);
  return factory.create();
}

// With port 0 the system's choice is not handed back here; the caller can get it from
// getPortNumber().
std::unique_ptr<zmq::socket_t> createPush(zmq::context_t& context, const std::string& address, unsigned short port,
                                          int numberOfMessages, int memorySize)
{
  ZmqSocketFactory factory(context);
  factory.setSocketType(ZMQ_PUSH);
  factory.setBindMode(ZmqSocketFactory::BIND);
  factory.setAddress(address);
  factory.setPort(port);
  factory.setNumberOfMessages(numberOfMessages);
  factory.setMemorySize(memorySize);
  return factory.create();
}

}  // namespace UTILS
