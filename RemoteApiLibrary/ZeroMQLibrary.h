#ifndef KORV_REMOTEAPILIBRARY_ZEROMQLIBRARY_H
#define KORV_REMOTEAPILIBRARY_ZEROMQLIBRARY_H

// The thin ZeroMQ layer under the remote-control transport: a factory of sockets
// from a few settings (type, address, fixed or ephemeral port, bind or connect,
// receive options) that reads back the port the operating system chose.
//
// Sockets are cppzmq 4.9 objects owned through std::unique_ptr; destroying one
// closes it (linger 0, so unsent messages are dropped at once). Nothing here
// throws for a ZeroMQ failure except getPortNumber.

#include <cstdint>
#include <memory>
#include <string>

namespace zmq {
class context_t;
class socket_t;
}  // namespace zmq

namespace UTILS {

class ZmqSocketFactory {
public:
  enum BindMode { BIND = 0, CONNECT = 1 };

  // No limit on the size of a received message (ZeroMQ's own default).
  static constexpr std::int64_t NO_MESSAGE_SIZE_LIMIT = -1;

  // Dead-peer detection (setDeadPeerDetection, TCP keep-alive): the kernel
  // probes a connection on which nothing has come for KEEPALIVE_IDLE_SECONDS
  // every KEEPALIVE_INTERVAL_SECONDS, and closes it after KEEPALIVE_PROBES
  // probes without an answer: DEAD_PEER_SECONDS after the peer's last packet.
  // The kernel probes only while none of its own data waits for an
  // acknowledgement, so this is for connections that mostly receive (a
  // vanished peer of a connection that sends is noticed by the retransmission
  // time-out, minutes later). No user time-out (ZMQ_TCP_MAXRT) and no ZMTP
  // heartbeat: the first closes the connection of a peer that is there but
  // reads slowly (its window stays closed), the second that of a peer whose
  // frames take longer than its time-out to arrive (libzmq counts only whole
  // messages as signs of life).
  static constexpr int KEEPALIVE_IDLE_SECONDS = 2;
  static constexpr int KEEPALIVE_INTERVAL_SECONDS = 1;
  static constexpr int KEEPALIVE_PROBES = 5;
  static constexpr int DEAD_PEER_SECONDS =
      KEEPALIVE_IDLE_SECONDS + KEEPALIVE_PROBES * KEEPALIVE_INTERVAL_SECONDS;

  explicit ZmqSocketFactory(zmq::context_t& context);

  // Type ZMQ_PUSH, address "*", ephemeral port, BIND, receive high-water mark of
  // 10000 messages, receive buffer of 500000 bytes, no message size limit, no
  // dead-peer detection.
  void reset();

  void setSocketType(int type);
  void setAddress(const std::string& address);
  void setPort(unsigned short port);
  void setEphemeralPort();
  void setBindMode(BindMode mode);
  void setNumberOfMessages(int messages);
  void setMemorySize(int bytes);
  // ZMQ_MAXMSGSIZE in bytes: a peer that sends a larger message is disconnected
  // by ZeroMQ before anything of it is buffered.
  void setMaxMessageSize(std::int64_t bytes);
  // A peer whose host vanished without closing its connection (a network cut, a
  // machine suspended or switched off) is then disconnected DEAD_PEER_SECONDS
  // after its last packet, which a socket monitor reports as for a peer that
  // closed. The probes are answered by the peer's kernel: a peer whose host is
  // there keeps its connection however slow it is to read, to write or to
  // answer.
  void setDeadPeerDetection(bool on);

  // One socket from the current settings ("tcp://address:port", "*" for an
  // ephemeral port), bound or connected; null when ZeroMQ refuses the socket, the
  // endpoint or the port read-back. When `port` is given it receives the
  // socket's port, 0 on failure. The settings are left as they are.
  std::unique_ptr<zmq::socket_t> create(unsigned short* port = nullptr) const;

  // The TCP port of the socket's last bound or connected endpoint; 0 when the
  // endpoint holds no readable port. Throws zmq::error_t when the endpoint
  // cannot be read.
  static unsigned short getPortNumber(zmq::socket_t& socket);

private:
  zmq::context_t& context_;
  int socketType_;
  std::string address_;
  unsigned short port_;
  BindMode bindMode_;
  int numberOfMessages_;
  int memorySize_;
  std::int64_t maxMessageSize_;
  bool deadPeerDetection_;
};

// A PULL socket connected to address:port.
std::unique_ptr<zmq::socket_t> createPull(zmq::context_t& context, const std::string& address, unsigned short port,
                                          int numberOfMessages, int memorySize);
// A PUSH socket bound to address:port.
std::unique_ptr<zmq::socket_t> createPush(zmq::context_t& context, const std::string& address, unsigned short port,
                                          int numberOfMessages, int memorySize);

}  // namespace UTILS

#endif
