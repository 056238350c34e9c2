#include "RemoteApiLibrary/CommandReplyStream.h"

#include <zmq.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <thread>

#include "RemoteApiLibrary/ZeroMQLibrary.h"
#include "core/CountDown.h"
#include "core/SystemTime.h"

namespace UTILS {
namespace {

constexpr auto RETRY_INTERVAL = std::chrono::milliseconds(10);

std::uint16_t readSequence(const zmq::message_t& frame)
{
  const auto* bytes = static_cast<const unsigned char*>(frame.data());
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// The frame of a payload, built in place in a ZeroMQ message (which the socket
// then takes over without a further copy).
void buildFrame(std::uint16_t sequence, const std::vector<unsigned char>& payload, zmq::message_t& frame)
{
  frame.rebuild(payload.size() + FRAME_HEADER_BYTES);
  auto* bytes = static_cast<unsigned char*>(frame.data());
  bytes[0] = static_cast<unsigned char>(sequence >> 8);
  bytes[1] = static_cast<unsigned char>(sequence & 0xFF);
  if (!payload.empty())
    std::memcpy(bytes + FRAME_HEADER_BYTES, payload.data(), payload.size());
}

// Reads and drops the remaining parts of a multi-part message whose first part
// was just received (ZeroMQ delivers all parts together).
void drainParts(zmq::socket_t& socket, const zmq::message_t& first)
{
  bool more = first.more();
  while (more) {
    zmq::message_t part;
    if (!socket.recv(part, zmq::recv_flags::dontwait))
      return;
    more = part.more();
  }
}

// Waits up to one retry interval for the socket to become ready for `events`
// (ZMQ_POLLIN or ZMQ_POLLOUT): a retry follows as soon as it can succeed, and no
// later than the interval. A failed wait (a signal) only ends the wait: the retry
// itself reports what is wrong.
void waitForRetry(zmq::socket_t& socket, short events)
{
  zmq::pollitem_t item{socket.handle(), 0, events, 0};
  zmq_poll(&item, 1, static_cast<long>(RETRY_INTERVAL.count()));
}

// "localhost" binds the loopback address only, as the discovery socket does.
std::string bindAddress(const std::string& address)
{
  return address == "localhost" ? std::string("127.0.0.1") : address;
}

}  // namespace

// ---------------------------------------------------------------------------
// Server end

struct CommandReplyServer::Outbox {
  std::deque<zmq::message_t> frames;
};

// The command socket's monitor: a PAIR socket receiving its connection events,
// and the descriptors of the connections it reported open.
struct CommandReplyServer::Watch {
  std::unique_ptr<zmq::socket_t> events;
  std::set<std::uint32_t> connections;
  int descriptor = -1;
};

CommandReplyServer::CommandReplyServer(zmq::context_t& context, const std::string& address,
                                       unsigned short commandPort, unsigned short responsePort,
                                       std::int64_t maxFrameBytes)
    : address_(address), context_(context), outbox_(std::make_unique<Outbox>())
{
  if (commandPort == responsePort && commandPort != 0)
    return;
  ZmqSocketFactory factory(context_);
  factory.setSocketType(ZMQ_PULL);
  factory.setAddress(bindAddress(address_));
  factory.setBindMode(ZmqSocketFactory::BIND);
  factory.setEphemeralPort();
  factory.setMaxMessageSize(maxFrameBytes);
  factory.setDeadPeerDetection(true);
  commandSocket_ = factory.create(&commandPort_);
  factory.setSocketType(ZMQ_PUSH);
  factory.setMaxMessageSize(ZmqSocketFactory::NO_MESSAGE_SIZE_LIMIT);
  if (commandSocket_)
    responseSocket_ = factory.create(&responsePort_);
  valid_ = commandSocket_ && responseSocket_;
  if (!valid_) {
    responseSocket_.reset();
    commandSocket_.reset();
    commandPort_ = responsePort_ = 0;
    return;
  }
  watchConnections_();
  try {
    commandDescriptor_ = static_cast<int>(commandSocket_->get(zmq::sockopt::fd));
  } catch (const zmq::error_t&) {
    commandDescriptor_ = -1;
  }
}

bool CommandReplyServer::wakeDescriptors(std::vector<int>& descriptors) const
{
  if (!isValid() || commandDescriptor_ < 0 || (watch_ && watch_->descriptor < 0))
    return false;
  descriptors.push_back(commandDescriptor_);
  if (watch_)
    descriptors.push_back(watch_->descriptor);
  return true;
}

void CommandReplyServer::watchConnections_()
{
  // Before the ports are handed to anyone: a connection reported while no one
  // listens to the monitor would be lost.
  static std::atomic<unsigned long> watches{0};
  const std::string endpoint = "inproc://korv-command-connections-" + std::to_string(++watches);
  if (zmq_socket_monitor(commandSocket_->handle(), endpoint.c_str(), ZMQ_EVENT_ACCEPTED | ZMQ_EVENT_DISCONNECTED) != 0)
    return;
  try {
    auto watch = std::make_unique<Watch>();
    watch->events = std::make_unique<zmq::socket_t>(context_, zmq::socket_type::pair);
    watch->events->set(zmq::sockopt::linger, 0);
    // Events come at the pace of connections, and are read at every poll; a
    // queue full of them would drop the later ones.
    watch->events->set(zmq::sockopt::rcvhwm, 100000);
    watch->events->connect(endpoint);
    watch->descriptor = static_cast<int>(watch->events->get(zmq::sockopt::fd));
    watch_ = std::move(watch);
  } catch (const zmq::error_t&) {
    zmq_socket_monitor(commandSocket_->handle(), nullptr, 0);
  }
}

int CommandReplyServer::updateConnections()
{
  if (!watch_)
    return -1;
  try {
    for (;;) {
      zmq::message_t event;
      if (!watch_->events->recv(event, zmq::recv_flags::dontwait))
        break;
      // The event (its number and value, 16 and 32 bits in the machine's order),
      // then the endpoint.
      bool more = event.more();
      while (more) {
        zmq::message_t part;
        if (!watch_->events->recv(part, zmq::recv_flags::dontwait))
          break;
        more = part.more();
      }
      if (event.size() < 6)
        continue;
      std::uint16_t number = 0;
      std::uint32_t descriptor = 0;
      std::memcpy(&number, event.data(), sizeof number);
      std::memcpy(&descriptor, static_cast<const char*>(event.data()) + sizeof number, sizeof descriptor);
      if (number == ZMQ_EVENT_ACCEPTED)
        watch_->connections.insert(descriptor);
      else if (number == ZMQ_EVENT_DISCONNECTED)
        watch_->connections.erase(descriptor);
    }
  } catch (const zmq::error_t&) {
    zmq_socket_monitor(commandSocket_->handle(), nullptr, 0);
    watch_.reset();
    return -1;
  }
  return static_cast<int>(watch_->connections.size());
}

CommandReplyServer::~CommandReplyServer()
{
  if (watch_) {
    zmq_socket_monitor(commandSocket_->handle(), nullptr, 0);
    watch_.reset();
  }
  outbox_.reset();
  frame_.reset();
  commandSocket_.reset();
  responseSocket_.reset();
}

bool CommandReplyServer::isValid() const { return valid_ && commandSocket_ && responseSocket_; }
unsigned short CommandReplyServer::commandPort() const { return isValid() ? commandPort_ : 0; }
unsigned short CommandReplyServer::responsePort() const { return isValid() ? responsePort_ : 0; }

ConnectionState CommandReplyServer::fail_()
{
  valid_ = false;
  return CONNECTION_INVALID;
}

ConnectionState CommandReplyServer::getMessage(std::uint16_t& sequence, std::vector<unsigned char>& payload,
                                               bool* hasSequence)
{
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  const ConnectionState state = getMessage(sequence, bytes, size, hasSequence);
  if (state == CONNECTION_OK)
    payload.assign(bytes, bytes + size);
  return state;
}

ConnectionState CommandReplyServer::getMessage(std::uint16_t& sequence, const unsigned char*& payload,
                                               std::size_t& size, bool* hasSequence)
{
  if (hasSequence != nullptr)
    *hasSequence = false;
  if (!isValid())
    return CONNECTION_INVALID;
  try {
    if (!frame_)
      frame_ = std::make_unique<zmq::message_t>();
    zmq::message_t& frame = *frame_;
    for (;;) {
      if (!commandSocket_->recv(frame, zmq::recv_flags::dontwait))
        return CONNECTION_BLOCKED;
      const size_t frameSize = frame.size();
      if (frame.more()) {
        if (frameSize >= FRAME_HEADER_BYTES) {
          sequence = readSequence(frame);
          if (hasSequence != nullptr)
            *hasSequence = true;
        }
        drainParts(*commandSocket_, frame);
        return CONNECTION_MULTIPART_MESSAGE;
      }
      if (frameSize == 0) {  // a heartbeat: echo it (dropped when that would block) and read on
        if (sendHeartbeat_() == CONNECTION_INVALID)
          return CONNECTION_INVALID;
        continue;
      }
      if (frameSize < FRAME_HEADER_BYTES)
        return CONNECTION_MISSING_MESSAGE_HEADER;
      sequence = readSequence(frame);
      if (hasSequence != nullptr)
        *hasSequence = true;
      if (frameSize - FRAME_HEADER_BYTES > MAX_PAYLOAD_BYTES)
        return CONNECTION_MESSAGE_TOO_LARGE;
      payload = static_cast<const unsigned char*>(frame.data()) + FRAME_HEADER_BYTES;
      size = frameSize - FRAME_HEADER_BYTES;
      return CONNECTION_OK;
    }
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

ConnectionState CommandReplyServer::sendResponse(std::uint16_t sequence, const std::vector<unsigned char>& payload)
{
  if (!isValid())
    return CONNECTION_INVALID;
  try {
    zmq::message_t frame;
    buildFrame(sequence, payload, frame);
    return responseSocket_->send(frame, zmq::send_flags::dontwait) ? CONNECTION_OK : CONNECTION_BLOCKED;
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

void CommandReplyServer::queueResponse(std::uint16_t sequence, const std::vector<unsigned char>& payload)
{
  outbox_->frames.emplace_back();
  buildFrame(sequence, payload, outbox_->frames.back());
}

ConnectionState CommandReplyServer::sendQueuedResponses()
{
  if (!isValid())
    return CONNECTION_INVALID;
  std::deque<zmq::message_t>& frames = outbox_->frames;
  try {
    while (!frames.empty()) {
      // A send that would block leaves the frame as it was, for the next call.
      if (!responseSocket_->send(frames.front(), zmq::send_flags::dontwait))
        return CONNECTION_BLOCKED;
      frames.pop_front();
    }
    return CONNECTION_OK;
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

std::size_t CommandReplyServer::queuedResponses() const { return outbox_->frames.size(); }

ConnectionState CommandReplyServer::sendHeartbeat_()
{
  if (!isValid())
    return CONNECTION_INVALID;
  try {
    zmq::message_t heartbeat;
    return responseSocket_->send(heartbeat, zmq::send_flags::dontwait) ? CONNECTION_OK : CONNECTION_BLOCKED;
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

// ---------------------------------------------------------------------------
// Client end

CommandReplyClient::CommandReplyClient(zmq::context_t& context, const std::string& address,
                                       unsigned short commandPort, unsigned short responsePort)
    : address_(address), commandPort_(commandPort), responsePort_(responsePort), context_(context)
{
  if (commandPort == responsePort || commandPort == 0 || responsePort == 0)
    return;
  ZmqSocketFactory factory(context_);
  factory.setSocketType(ZMQ_PUSH);
  factory.setAddress(address_);
  factory.setBindMode(ZmqSocketFactory::CONNECT);
  factory.setPort(commandPort_);
  commandSocket_ = factory.create();
  if (!commandSocket_)
    return;
  factory.setSocketType(ZMQ_PULL);
  factory.setPort(responsePort_);
  responseSocket_ = factory.create();
  if (!responseSocket_)
    return;
  try {
    // A read that waits for a response returns as soon as one arrives, and after
    // one retry interval at the latest.
    responseSocket_->set(zmq::sockopt::rcvtimeo, static_cast<int>(RETRY_INTERVAL.count()));
  } catch (const zmq::error_t&) {
    return;
  }
  valid_ = negotiate_(NEGOTIATION_TIMEOUT_MS) == CONNECTION_OK;
}

CommandReplyClient::~CommandReplyClient()
{
  commandSocket_.reset();
  responseSocket_.reset();
}

bool CommandReplyClient::isValid() const { return valid_ && commandSocket_ && responseSocket_; }
std::string CommandReplyClient::address() const { return address_; }
unsigned short CommandReplyClient::commandPort() const { return commandPort_; }
unsigned short CommandReplyClient::responsePort() const { return responsePort_; }

bool CommandReplyClient::isSequenceNumberGreater(std::uint16_t a, std::uint16_t b)
{
  if (a <= 0x3FFF && b > 0xC000)
    return true;
  if (b <= 0x3FFF && a > 0xC000)
    return false;
  return a > b;
}

ConnectionState CommandReplyClient::fail_()
{
  valid_ = false;
  return CONNECTION_INVALID;
}

ConnectionState CommandReplyClient::negotiate_(unsigned int timeoutMs)
{
  if (!commandSocket_ || !responseSocket_)
    return CONNECTION_INVALID;
  const double start = korvCore::getSystemTime();
  const auto remainingMs = [&]() -> long {
    const double left = 0.001 * timeoutMs + start - korvCore::getSystemTime();
    return left > 0 ? static_cast<long>(1000.0 * left) : 0;
  };
  try {
    zmq::pollitem_t writable{commandSocket_->handle(), 0, ZMQ_POLLOUT, 0};
    if (zmq::poll(&writable, 1, std::chrono::milliseconds(timeoutMs)) == 0)
      return CONNECTION_BLOCKED;
    bool first = true;
    for (;;) {
      zmq::message_t heartbeat;
      if (!commandSocket_->send(heartbeat, zmq::send_flags::dontwait) && first)
        return CONNECTION_INVALID;
      first = false;
      // The echo stays queued: later reads skip it, and the extra echoes of the
      // heartbeats sent again.
      const long wait = std::min<long>(remainingMs(), HEARTBEAT_RESEND_MS);
      zmq::pollitem_t readable{responseSocket_->handle(), 0, ZMQ_POLLIN, 0};
      if (zmq::poll(&readable, 1, std::chrono::milliseconds(wait)) > 0)
        return CONNECTION_OK;
      if (remainingMs() == 0)
        return CONNECTION_BLOCKED;
    }
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

ConnectionState CommandReplyClient::sendMessage(std::uint16_t& sequence, const std::vector<unsigned char>& payload,
                                                unsigned int timeoutMs)
{
  if (!isValid())
    return CONNECTION_INVALID;
  sequence = nextSequence_;
  std::optional<korvCore::CountDown> countDown;  // from the first send that would block
  try {
    zmq::message_t frame;
    buildFrame(sequence, payload, frame);
    for (;;) {
      // A send that would block leaves the message as it was, for the retry.
      if (commandSocket_->send(frame, zmq::send_flags::dontwait)) {
        ++nextSequence_;  // wraps from 65535 to 0
        return CONNECTION_OK;
      }
      if (!countDown)
        countDown.emplace(timeoutMs);
      if (countDown->isDone())
        return CONNECTION_BLOCKED;
      waitForRetry(*commandSocket_, ZMQ_POLLOUT);
    }
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

CommandReplyClient::Frame CommandReplyClient::receive_(std::uint16_t& sequence, std::vector<unsigned char>& payload,
                                                      bool wait)
{
  zmq::message_t frame;
  if (zmq_msg_recv(frame.handle(), responseSocket_->handle(), wait ? 0 : ZMQ_DONTWAIT) < 0) {
    // Nothing within the wait; a signal only ends the wait early.
    if (zmq_errno() == EAGAIN || zmq_errno() == EINTR)
      return Frame::NONE;
    throw zmq::error_t();
  }
  if (frame.more()) {  // not a frame of this protocol: dropped whole
    drainParts(*responseSocket_, frame);
    return Frame::DROPPED;
  }
  if (frame.size() == 0)
    return Frame::HEARTBEAT;
  if (frame.size() < FRAME_HEADER_BYTES)
    return Frame::SHORT;
  sequence = readSequence(frame);
  const auto* bytes = static_cast<const unsigned char*>(frame.data());
  payload.assign(bytes + FRAME_HEADER_BYTES, bytes + frame.size());
  return Frame::FRAME;
}

ConnectionState CommandReplyClient::getResponse(std::uint16_t sequence, std::vector<unsigned char>& payload,
                                                unsigned int timeoutMs)
{
  payload.clear();
  if (!isValid())
    return CONNECTION_INVALID;
  if (holding_) {
    if (isSequenceNumberGreater(heldSequence_, sequence))
      return CONNECTION_RESPONSE_ALREADY_PASSED;
    holding_ = false;
    if (heldSequence_ == sequence) {
      payload.swap(heldPayload_);
      heldPayload_.clear();
      return CONNECTION_OK;
    }
    heldPayload_.clear();
  }
  // The time-out runs from the first read that finds nothing: a response that
  // is already there costs no reading of the clock. From then on each read
  // waits in ZeroMQ for the next frame, for one retry interval at most.
  std::optional<korvCore::CountDown> countDown;
  // Frames are read into `payload` (its buffer reused); it is emptied again on
  // every way out but the answer.
  try {
    std::uint16_t received = 0;
    for (;;) {
      switch (receive_(received, payload, countDown.has_value())) {
      case Frame::NONE:
        if (!countDown)
          countDown.emplace(timeoutMs);
        if (countDown->isDone()) {
          payload.clear();
          return CONNECTION_BLOCKED;
        }
        break;
      case Frame::HEARTBEAT:
      case Frame::DROPPED:
        break;
      case Frame::SHORT:
        payload.clear();
        return CONNECTION_MISSING_MESSAGE_HEADER;
      case Frame::FRAME:
        if (isSequenceNumberGreater(received, sequence)) {
          holding_ = true;
          heldSequence_ = received;
          heldPayload_.swap(payload);
          payload.clear();
          return CONNECTION_RESPONSE_ALREADY_PASSED;
        }
        if (received == sequence)
          return CONNECTION_OK;
        break;  // an older response: dropped
      }
    }
  } catch (const zmq::error_t&) {
    payload.clear();
    return fail_();
  }
}

ConnectionState CommandReplyClient::flushResponse(std::uint16_t sequence)
{
  if (!isValid())
    return CONNECTION_INVALID;
  if (holding_) {
    if (isSequenceNumberGreater(heldSequence_, sequence))
      return CONNECTION_RESPONSE_ALREADY_PASSED;
    holding_ = false;
    heldPayload_.clear();
    if (heldSequence_ == sequence)
      return CONNECTION_OK;
  }
  try {
    std::uint16_t received = 0;
    std::vector<unsigned char> bytes;
    for (;;) {
      switch (receive_(received, bytes, false)) {
      case Frame::NONE:
        return CONNECTION_BLOCKED;
      case Frame::HEARTBEAT:
      case Frame::DROPPED:
        break;
      case Frame::SHORT:
        return CONNECTION_MISSING_MESSAGE_HEADER;
      case Frame::FRAME:
        if (isSequenceNumberGreater(received, sequence)) {
          holding_ = true;
          heldSequence_ = received;
          heldPayload_.swap(bytes);
          return CONNECTION_RESPONSE_ALREADY_PASSED;
        }
        if (received == sequence)
          return CONNECTION_OK;
        break;
      }
    }
  } catch (const zmq::error_t&) {
    return fail_();
  }
}

ConnectionState CommandReplyClient::flushAllResponses(unsigned int timeoutMs)
{
  if (!isValid())
    return CONNECTION_INVALID;
  holding_ = false;
  heldSequence_ = 0;
  heldPayload_.clear();
  const korvCore::CountDown countDown(timeoutMs);
  for (;;) {
    const ConnectionState result = flushResponse(65535);
    if (result != CONNECTION_OK && result != CONNECTION_BLOCKED && result != CONNECTION_RESPONSE_ALREADY_PASSED)
      return result;
    holding_ = false;
    heldPayload_.clear();
    if (countDown.isDone())
      return CONNECTION_OK;
    std::this_thread::sleep_for(RETRY_INTERVAL);
  }
}

}  // namespace UTILS
