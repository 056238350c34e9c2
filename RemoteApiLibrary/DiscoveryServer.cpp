#include "RemoteApiLibrary/DiscoveryServer.h"

#include <zmq.hpp>

#include <cerrno>
#include <climits>
#include <thread>

#include "RemoteApiLibrary/Multipart.h"
#include "RemoteApiLibrary/PassClock.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/SchemaFiles.h"
#include "core/SystemTime.h"
#include "standin/notify/korvNotify.h"

namespace RemoteApiLibrary {
namespace {

void report(korvNotify::NotifySeverity severity, const std::string& text)
{
  if (korvNotify::isNotifyEnabled(severity))
    korvNotify::notify(severity) << text << std::endl;
}

// The reports a peer's requests can cause, limited per kind and peer: the
// severity of a report and the start of its count line.
struct ReportKind {
  const char* name;
  korvNotify::NotifySeverity severity;
  const char* counted;
};
const ReportKind HEARTBEAT{"heartbeat", korvNotify::NOTIFY_DEBUG_FP, "Remote API Connection heartbeats"};
const ReportKind INVALID{"invalid", korvNotify::NOTIFY_INFO, "Remote API received invalid packets"};

const ReportKind& reportKind(const std::string& name) { return name == HEARTBEAT.name ? HEARTBEAT : INVALID; }

// " from <peer>", or nothing when the peer is not known.
std::string fromPeer(const std::string& peer) { return peer.empty() ? std::string() : " from " + peer; }

}  // namespace

DiscoveryServer::DiscoveryServer(zmq::context_t& context, const std::shared_ptr<Handler>& handler)
    : context_(context), handler_(handler)
{
}

DiscoveryServer::~DiscoveryServer()
{
  stop();
  handler_.reset();
}

bool DiscoveryServer::isRunning() const { return socket_ != nullptr; }
const std::string& DiscoveryServer::requestPeer() const { return peer_; }

void DiscoveryServer::report_(const char* kind, const std::string& text)
{
  const ReportKind& of = reportKind(kind);
  if (reports_.admit(of.name, peer_, korvCore::getSystemTime()))
    report(of.severity, text);
}

void DiscoveryServer::reportHeld_(const std::vector<korvCore::RepeatLimiter::Summary>& counts)
{
  for (const korvCore::RepeatLimiter::Summary& count : counts) {
    const ReportKind& of = reportKind(count.kind);
    report(of.severity, of.counted + fromPeer(count.source) + " " + korvCore::RepeatLimiter::moreText(count.suppressed) + ".");
  }
}

int DiscoveryServer::start(unsigned short port, const std::string& iface)
{
  stop();
  const std::string endpoint = "tcp://" + (iface == "localhost" ? std::string("127.0.0.1") : iface) + ":" +
                               std::to_string(port);
  try {
    socket_ = std::make_unique<zmq::socket_t>(context_, zmq::socket_type::router);
  } catch (const zmq::error_t& error) {
    report(korvNotify::NOTIFY_WARN, "Unable to bind Remote API to " + endpoint + ": " + error.what());
    return 1;
  }
  try {  // the options form one unit: the first that fails ends the setting
    socket_->set(zmq::sockopt::linger, 0);
    socket_->set(zmq::sockopt::rcvhwm, 10000);
    socket_->set(zmq::sockopt::rcvbuf, 500000);
    socket_->set(zmq::sockopt::maxmsgsize, static_cast<int64_t>(MAX_REQUEST_BYTES));
  } catch (const zmq::error_t&) {
  }
  const auto retryUntil = (port == port_) ? closed_ + REBIND_GRACE : std::chrono::steady_clock::time_point();
  for (;;) {
    try {
      socket_->bind(endpoint);
      break;
    } catch (const zmq::error_t& error) {
      if (error.num() == EADDRINUSE && std::chrono::steady_clock::now() < retryUntil) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      socket_.reset();
      report(korvNotify::NOTIFY_WARN, "Unable to bind Remote API to " + endpoint + ": " + error.what());
      return 1;
    }
  }
  port_ = port;
  drained_ = false;
  try {
    wakeDescriptor_ = static_cast<int>(socket_->get(zmq::sockopt::fd));
  } catch (const zmq::error_t&) {
    wakeDescriptor_ = -1;
  }
  report(korvNotify::NOTIFY_INFO, "Successfully bound Remote API Connection Server to " + endpoint);
  return 0;
}

int DiscoveryServer::stop()
{
  reportHeld_(reports_.takeAll());
  if (!socket_)
    return 0;
  int result = 0;
  try {
    if (handler_)
      handler_->serviceStopping();
    socket_->close();
  } catch (const zmq::error_t& error) {
    report(korvNotify::NOTIFY_WARN, std::string("Remote API failed to cleanly close socket: ") + error.what());
    result = 1;
  }
  socket_.reset();
  wakeDescriptor_ = -1;
  closed_ = std::chrono::steady_clock::now();
  return result;
}

int DiscoveryServer::wakeDescriptor() const { return socket_ ? wakeDescriptor_ : -1; }
bool DiscoveryServer::mayHaveRequests() const { return socket_ && (!drained_ || wakeDescriptor_ < 0); }
void DiscoveryServer::forgetWakeDescriptor() { wakeDescriptor_ = -1; }
void DiscoveryServer::idle() { reportHeld_(reports_.due(korvCore::getSystemTime())); }

int DiscoveryServer::poll(int timeoutMs, std::chrono::steady_clock::time_point deadline)
{
  if (!socket_ || !handler_)
    return 0;
  reportHeld_(reports_.due(korvCore::getSystemTime()));
  drained_ = false;
  if (timeoutMs > 0) {
    try {
      zmq::pollitem_t item{socket_->handle(), 0, ZMQ_POLLIN, 0};
      if (zmq::poll(&item, 1, std::chrono::milliseconds(timeoutMs)) == 0) {
        drained_ = true;  // the poll looked at the socket's commands: nothing is left unsignalled
        return 1;
      }
    } catch (const zmq::error_t& error) {
      report(korvNotify::NOTIFY_DEBUG_INFO, std::string("DiscoveryServer::poll() failed: ") + error.what());
      return 0;
    }
  }
  // Every request waiting: many clients asking at once are answered in one pass,
  // not one a pass. The last call on the socket is a read that found nothing, so
  // the next request makes the descriptor readable.
  bool read = false;
  for (;;) {
    const int one = answerOne_();
    if (one == 1) {
      drained_ = true;
      break;
    }
    if (one == 2)
      return 0;
    read = true;
    if (passNow() >= deadline)
      break;
  }
  return read ? 0 : 1;
}

int DiscoveryServer::answerOne_()
{
  UTILS::MultipartReceiver receiver;
  const int received = receiver.receive(*socket_, ZMQ_DONTWAIT);
  if (received == 1)
    return 1;
  if (received != 0)
    return 2;
  if (receiver.size() == 0)
    return 0;
  // What a REQ peer sends arrives as the peer's routing id, the envelope it
  // travelled under, an empty delimiter and then the request's parts; the reply
  // goes back under the same envelope. A message without that shape is no
  // request of a REQ peer and is dropped unanswered, as a REP socket would.
  std::size_t delimiter = 1;
  while (delimiter < receiver.size() && receiver.at(delimiter).size() != 0)
    ++delimiter;
  const std::size_t body = delimiter + 1;
  if (body >= receiver.size())
    return 0;
  peer_.clear();
  for (std::size_t i = 0; i < receiver.size() && peer_.empty(); ++i) {
    const char* peer = zmq_msg_gets(receiver.at(i).handle(), "Peer-Address");
    peer_ = peer != nullptr ? peer : "";
  }
  std::vector<unsigned char> reply;
  generateResponse_(receiver.readBytes(body), reply);  // further parts are ignored
  std::vector<std::vector<unsigned char>> envelope;
  for (std::size_t i = 0; i < body; ++i)
    envelope.push_back(receiver.readBytes(i));
  reply_(envelope, reply);
  peer_.clear();
  return 0;
}

void DiscoveryServer::generateResponse_(const std::vector<unsigned char>& request, std::vector<unsigned char>& reply)
{
  reply.clear();
  if (request.empty()) {
    report_(HEARTBEAT.name, "Remote API Connection heartbeat.");
    return;
  }
  RemoteApi::Connection::Command command;
  RemoteApi::Connection::Response response;
  if (request.size() > static_cast<size_t>(INT_MAX) ||
      !checkedParse(command, request.data(), static_cast<int>(request.size()))) {
    response.mutable_response()->set_returncode(RemoteApi::RETURN_INVALID);
    response.mutable_response()->set_description(
        "Unable to convert received bytes into a RemoteApi::Connection::Command.");
    report_(INVALID.name, "Remote API received invalid packet" + fromPeer(peer_) + ".");
  } else {
    generateResponse_(command, response);
  }
  reply.resize(response.ByteSizeLong());
  if (!response.SerializeToArray(reply.data(), static_cast<int>(reply.size())))
    report(korvNotify::NOTIFY_WARN, "Unable to serialize Remote API protobuf connection response.");
}

void DiscoveryServer::generateResponse_(const RemoteApi::Connection::Command& command,
                                        RemoteApi::Connection::Response& response)
{
  if (command.has_open()) {
    RemoteApi::ReturnCodeOnlyResponse refusal;
    handler_->open(command.open(), *response.mutable_ports(), refusal);
    if (refusal.has_returncode())
      *response.mutable_response() = refusal;
  } else if (command.has_close()) {
    handler_->close(command.close(), *response.mutable_response());
  } else {
    response.mutable_response()->set_returncode(RemoteApi::RETURN_INVALID_ARGUMENTS);
    response.mutable_response()->set_description("RemoteApi::Connection::Command has no recognized set fields.");
  }
}

void DiscoveryServer::reply_(const std::vector<std::vector<unsigned char>>& envelope,
                             const std::vector<unsigned char>& reply)
{
  UTILS::MultipartSender sender;
  for (const std::vector<unsigned char>& part : envelope)
    sender.addPart(part);
  sender.addPart(reply);
  // Never stalls the host's timer: a reply to a peer that is gone, or whose queue
  // is full, is dropped.
  sender.send(*socket_, ZMQ_DONTWAIT);
}

}  // namespace RemoteApiLibrary
