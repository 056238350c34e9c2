#ifndef KORV_REMOTEAPILIBRARY_DISCOVERYSERVER_H
#define KORV_REMOTEAPILIBRARY_DISCOVERYSERVER_H

// The well-known entry point of the remote-control server: the discovery port
// where clients ask to open or close a session, over ZeroMQ's request/reply
// pattern (clients use REQ sockets). Each request is one part, a serialized
// RemoteApi::Connection::Command or empty (a heartbeat, answered empty); the
// reply is a serialized RemoteApi::Connection::Response filled by the owner's
// handler. The server's socket is a ROUTER that keeps each request's envelope and
// answers under it, as a REP socket does; unlike libzmq's REP, it loses no
// request after peers that connect, send bytes that are not ZeroMQ's and go.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/PeerReports.h"

namespace zmq {
class context_t;
class socket_t;
}  // namespace zmq

namespace RemoteApi {
class ReturnCodeOnlyResponse;
namespace Connection {
class ClientPorts;
class CloseConnection;
class Command;
class OpenConnection;
class Response;
}  // namespace Connection
}  // namespace RemoteApi

namespace RemoteApiLibrary {

class DiscoveryServer {
public:
  class Handler {
  public:
    virtual ~Handler() = default;
    // The running service stops.
    virtual int serviceStopping() = 0;
    // Fills the ports of a new session. To refuse, it may also set `refusal`,
    // which then goes back as the reply's `response` beside the ports.
    virtual int open(const RemoteApi::Connection::OpenConnection& request, RemoteApi::Connection::ClientPorts& ports,
                     RemoteApi::ReturnCodeOnlyResponse& refusal) = 0;
    virtual int close(const RemoteApi::Connection::CloseConnection& request, RemoteApi::ReturnCodeOnlyResponse& reply) = 0;
  };

  // The largest request taken: ZeroMQ disconnects a client that sends more before
  // buffering any of it.
  static constexpr std::size_t MAX_REQUEST_BYTES = 64 * 1024;
  static constexpr std::chrono::milliseconds REBIND_GRACE{1000};

  DiscoveryServer(zmq::context_t& context, const std::shared_ptr<Handler>& handler);
  virtual ~DiscoveryServer();
  DiscoveryServer(const DiscoveryServer&) = delete;
  DiscoveryServer& operator=(const DiscoveryServer&) = delete;

  // Stops a running socket, then binds tcp://interface:port ("localhost" binds
  // 127.0.0.1 only). 0 bound, 1 failed (the server is stopped). ZeroMQ closes a
  // socket in the background, so binding the port this server closed less than
  // REBIND_GRACE ago (on any interface: the closing listener still holds it) is
  // tried again until then.
  int start(unsigned short port, const std::string& iface);
  // Tells the handler and closes the socket; 0, or 1 after a ZeroMQ error.
  int stop();
  bool isRunning() const;
  // Answers every request waiting, after waiting up to the time-out for the
  // first; the ones that come while it answers too, until the deadline has
  // passed on the pass clock (RemoteApiLibrary/PassClock.h; those after it wait
  // for the next poll). 0 when it read something, 1
  // when nothing came, and also 0 when ZeroMQ failed.
  int poll(int timeoutMs, std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
  // For an owner that watches many sockets with one poll of the system: the
  // descriptor that becomes readable when a request may have come (ZeroMQ's
  // ZMQ_FD, -1 when stopped), and whether requests may be waiting that it does
  // not signal (the last poll stopped at its deadline, or none has run since
  // the start). While the descriptor is not readable and nothing is left, a poll
  // without a wait has nothing to do.
  int wakeDescriptor() const;
  bool mayHaveRequests() const;
  // For tests: goes on as when ZeroMQ gives the running socket no descriptor.
  void forgetWakeDescriptor();
  // A poll without a wait that finds nothing, without a look at the socket: the
  // count lines of reports held back that are due.
  void idle();
  // The address of the peer whose request is being answered (for the handler's
  // reports); empty between requests and when ZeroMQ does not say.
  const std::string& requestPeer() const;

private:
  // Reads and answers one request: 0 one was read (answered, or dropped when it
  // has no request's shape), 1 none is waiting, 2 ZeroMQ failed.
  int answerOne_();
  void generateResponse_(const std::vector<unsigned char>& request, std::vector<unsigned char>& reply);
  void generateResponse_(const RemoteApi::Connection::Command& command, RemoteApi::Connection::Response& response);
  // Sends the reply under the request's envelope (routing id to delimiter).
  void reply_(const std::vector<std::vector<unsigned char>>& envelope, const std::vector<unsigned char>& reply);
  // Reports of one request, limited per kind and peer; and the count lines of
  // those held back.
  void report_(const char* kind, const std::string& text);
  void reportHeld_(const std::vector<korvCore::RepeatLimiter::Summary>& counts);

  zmq::context_t& context_;
  std::unique_ptr<zmq::socket_t> socket_;
  std::shared_ptr<Handler> handler_;
  unsigned short port_ = 0;     // of the running socket, or of the one closed last
  std::chrono::steady_clock::time_point closed_;
  std::string peer_;
  int wakeDescriptor_ = -1;
  bool drained_ = false;  // the last poll read until nothing was waiting
  korvCore::RepeatLimiter reports_ = RemoteApiLibrary::peerReportLimiter();
};

}  // namespace RemoteApiLibrary

#endif
