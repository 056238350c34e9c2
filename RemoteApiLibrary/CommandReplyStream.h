#ifndef KORV_REMOTEAPILIBRARY_COMMANDREPLYSTREAM_H
#define KORV_REMOTEAPILIBRARY_COMMANDREPLYSTREAM_H

// The per-client channel of the remote-control protocol: one socket pair on which
// a client pushes sequenced command frames and the server pushes sequenced
// response frames back.
//
// Frame format: one single-part ZeroMQ message, bytes 0-1 the sequence number
// (unsigned 16-bit, big-endian), bytes 2.. the payload (may be empty). A message
// of zero bytes is a heartbeat: the client sends one to open the stream and the
// server echoes every heartbeat it reads. A message of one byte has no room for
// the sequence number and is malformed.
//
// The server end never blocks: every call does what ZeroMQ can do at once. The
// client end waits up to a time-out, trying again as soon as the socket is ready
// and at least every 10 ms. A ZeroMQ error other than a send or receive that
// would block makes either end invalid for good.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zmq {
class context_t;
class message_t;
class socket_t;
}  // namespace zmq

namespace UTILS {

// The result of every stream operation. 0 to 4 map to the protocol return code of
// the same number.
enum ConnectionState {
  CONNECTION_OK = 0,
  // Nothing to read, a send would have blocked, or a time-out expired.
  CONNECTION_BLOCKED = 1,
  // The stream is not valid, or ZeroMQ reported an error (the stream is then
  // invalid).
  CONNECTION_INVALID = 2,
  // A one-byte frame was read (and consumed).
  CONNECTION_MISSING_MESSAGE_HEADER = 3,
  // Client only: a response newer than the one asked for arrived.
  CONNECTION_RESPONSE_ALREADY_PASSED = 4,
  // Server only: a multi-part message was read (and consumed whole).
  CONNECTION_MULTIPART_MESSAGE = 5,
  // Server only: a frame whose payload is above MAX_PAYLOAD_BYTES was read (and
  // consumed).
  CONNECTION_MESSAGE_TOO_LARGE = 6,
};

// The bytes of the sequence number in front of every payload.
constexpr std::size_t FRAME_HEADER_BYTES = 2;
// The largest payload a server stream takes: protobuf's own default limit on one
// message, which large point batches and textures need.
constexpr std::size_t MAX_PAYLOAD_BYTES = 64u * 1024u * 1024u;
// ZMQ_MAXMSGSIZE of a server stream's command socket: ZeroMQ disconnects a peer
// that sends a larger frame before buffering any of it; the stream stays valid.
constexpr std::int64_t MAX_FRAME_BYTES = MAX_PAYLOAD_BYTES + FRAME_HEADER_BYTES;

class CommandReplyServer {
public:
  // Binds a PULL command socket and a PUSH response socket on ephemeral ports of
  // the address ("localhost" binds 127.0.0.1 only, "*" every interface). Two
  // equal non-zero requested ports make no sockets: the stream is then invalid.
  // `maxFrameBytes` is the command socket's ZMQ_MAXMSGSIZE (-1: no limit).
  // Both sockets detect dead peers (ZmqSocketFactory::setDeadPeerDetection), and
  // a monitor watches the connections to the command socket.
  CommandReplyServer(zmq::context_t& context, const std::string& address, unsigned short commandPort,
                     unsigned short responsePort, std::int64_t maxFrameBytes = MAX_FRAME_BYTES);
  virtual ~CommandReplyServer();
  CommandReplyServer(const CommandReplyServer&) = delete;
  CommandReplyServer& operator=(const CommandReplyServer&) = delete;

  bool isValid() const;
  // The bound ports; 0 while the stream is not valid.
  unsigned short commandPort() const;
  unsigned short responsePort() const;

  // Reads the next command frame without blocking, echoing every heartbeat on the
  // way. OK: `sequence` and `payload` hold the frame. MULTIPART_MESSAGE and
  // MESSAGE_TOO_LARGE: the frame was consumed; `sequence` holds its number when
  // the (first) part has one, and `hasSequence` (when given) says whether it did.
  ConnectionState getMessage(std::uint16_t& sequence, std::vector<unsigned char>& payload,
                             bool* hasSequence = nullptr);
  // The same, the payload read where it arrived: on OK, `payload` points to its
  // `size` bytes, which stay valid until the next call on this stream.
  ConnectionState getMessage(std::uint16_t& sequence, const unsigned char*& payload, std::size_t& size,
                             bool* hasSequence = nullptr);

  // Sends one response frame without blocking; BLOCKED drops the frame (the
  // caller keeps the payload and tries again later).
  ConnectionState sendResponse(std::uint16_t sequence, const std::vector<unsigned char>& payload);

  // Responses can also go out in bursts: queued frames are handed to ZeroMQ
  // together by sendQueuedResponses, so that its I/O thread wakes once for many
  // of them instead of once each. The queue keeps the order of the calls.
  void queueResponse(std::uint16_t sequence, const std::vector<unsigned char>& payload);
  // Sends the queued frames in order without blocking. BLOCKED (or INVALID):
  // those not sent stay queued, in order, for the next call.
  ConnectionState sendQueuedResponses();
  std::size_t queuedResponses() const;

  // Reads what the command socket's monitor reported since the last call and
  // answers how many connections the command socket has now: each client
  // process that sends commands has one, from its connect until it closes the
  // socket, ends, or its host stops answering. -1 when the connections cannot be
  // watched (the monitor did not come up, or failed).
  int updateConnections();

  // For an owner that watches many streams with one poll of the system: the
  // descriptors that become readable when a command frame or a connection event
  // may have come (ZeroMQ's ZMQ_FD of the command socket and of its monitor),
  // appended to `descriptors`. Signalled only for what comes after a read that
  // found nothing (getMessage BLOCKED, updateConnections), as ZeroMQ's own
  // descriptors are. False when a descriptor is not known (nothing appended):
  // the stream is then to be read at every poll.
  bool wakeDescriptors(std::vector<int>& descriptors) const;
  // For tests: goes on as when ZeroMQ gives the command socket no descriptor.
  void forgetWakeDescriptors() { commandDescriptor_ = -1; }

private:
  ConnectionState sendHeartbeat_();
  ConnectionState fail_();
  void watchConnections_();

  std::string address_;
  unsigned short commandPort_ = 0;
  unsigned short responsePort_ = 0;
  bool valid_ = false;
  zmq::context_t& context_;
  std::unique_ptr<zmq::socket_t> commandSocket_;
  std::unique_ptr<zmq::socket_t> responseSocket_;
  std::unique_ptr<zmq::message_t> frame_;  // the last frame read
  struct Outbox;
  std::unique_ptr<Outbox> outbox_;  // the queued responses
  struct Watch;
  std::unique_ptr<Watch> watch_;  // the command socket's connections
  int commandDescriptor_ = -1;
};

class CommandReplyClient {
public:
  // Time the client gives the server to echo its opening heartbeat.
  static constexpr unsigned int NEGOTIATION_TIMEOUT_MS = 5000;
  // While no echo has arrived, the opening heartbeat is sent again this often: a
  // server that read the first one before the response connection was up
  // dropped its echo.
  static constexpr unsigned int HEARTBEAT_RESEND_MS = 250;

  // Connects a PUSH command socket and a PULL response socket to the server and
  // negotiates. Equal ports or a port 0 make no sockets; the client is valid
  // exactly when the server echoed within NEGOTIATION_TIMEOUT_MS.
  CommandReplyClient(zmq::context_t& context, const std::string& address, unsigned short commandPort,
                     unsigned short responsePort);
  virtual ~CommandReplyClient();
  CommandReplyClient(const CommandReplyClient&) = delete;
  CommandReplyClient& operator=(const CommandReplyClient&) = delete;

  bool isValid() const;
  std::string address() const;
  unsigned short commandPort() const;
  unsigned short responsePort() const;

  // Sends one command frame under the next sequence number (stored in `sequence`
  // also when the send fails; a frame not sent does not use its number up).
  ConnectionState sendMessage(std::uint16_t& sequence, const std::vector<unsigned char>& payload,
                              unsigned int timeoutMs);
  // Waits for the response with that number. A newer one is held and answered
  // RESPONSE_ALREADY_PASSED; older ones and heartbeats are dropped.
  ConnectionState getResponse(std::uint16_t sequence, std::vector<unsigned char>& payload, unsigned int timeoutMs);
  // Discards, without waiting, the responses up to and including that number.
  ConnectionState flushResponse(std::uint16_t sequence);
  // Discards every response that arrives within the time-out.
  ConnectionState flushAllResponses(unsigned int timeoutMs);

  // True when a is newer than b: a number that wrapped (a <= 0x3FFF) is newer
  // than one near the top (b > 0xC000), a number near the top is never newer
  // than one that wrapped, and otherwise a > b.
  static bool isSequenceNumberGreater(std::uint16_t a, std::uint16_t b);

private:
  enum class Frame { NONE, HEARTBEAT, SHORT, FRAME, DROPPED };
  ConnectionState negotiate_(unsigned int timeoutMs);
  // One receive from the response socket, without waiting or (`wait`) waiting up
  // to one retry interval for a frame; a multi-part message is read whole and
  // dropped.
  Frame receive_(std::uint16_t& sequence, std::vector<unsigned char>& payload, bool wait);
  ConnectionState fail_();

  std::string address_;
  unsigned short commandPort_;
  unsigned short responsePort_;
  bool valid_ = false;
  std::uint16_t nextSequence_ = 0;
  std::uint16_t heldSequence_ = 0;
  std::vector<unsigned char> heldPayload_;
  bool holding_ = false;
  zmq::context_t& context_;
  std::unique_ptr<zmq::socket_t> commandSocket_;
  std::unique_ptr<zmq::socket_t> responseSocket_;
};

}  // namespace UTILS

#endif
