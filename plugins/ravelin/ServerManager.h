#ifndef KORV_PLUGINS_RAVELIN_SERVERMANAGER_H
#define KORV_PLUGINS_RAVELIN_SERVERMANAGER_H

// The plug-in side of the remote-control server: the ZeroMQ context, the
// discovery service through which clients open and close sessions, one client
// server per open session (wrapped in a ServerHandle), the command log shared by
// every session, and the polling pass that the plug-in's timeout runs. Every
// operation runs on the host's main thread.

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/DiscoveryServer.h"
#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/RemoteApiLibrary.h"
#include "RemoteApiLibrary/PeerReports.h"
#include "framework/binding/PIApplication.h"
#include "plugins/ravelin/MessageLogger.h"

namespace zmq {
class context_t;
}

namespace RemoteApiPlugin {

// One open session.
class ServerHandle {
public:
  ServerHandle(zmq::context_t& context, const std::string& iface,
               const RemoteApiLibrary::PackageProcessorFactory& packages = {});
  ~ServerHandle();
  ServerHandle(const ServerHandle&) = delete;
  ServerHandle& operator=(const ServerHandle&) = delete;

  RemoteApiLibrary::Server* server() const;
  const RemoteApiLibrary::ServerStatus* status() const;
  // One poll of the client server, reading until the deadline; the number of
  // frames it read.
  unsigned int processMessages(std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
  // A poll of a session whose sockets have nothing (see RemoteApiLibrary::Server::idle).
  void idle();

  void setDescription(const std::string& text);
  void setHostname(const std::string& text);
  void setIpAddress(const std::string& text);
  std::string description() const;
  std::string hostname() const;
  std::string ipAddress() const;
  // The address the open request came from (empty when ZeroMQ did not say): the
  // source under which the lines about this session are limited.
  void setPeer(const std::string& address);
  const std::string& peer() const;
  void setClientId(unsigned int id);
  unsigned int clientId() const;

  void setClosePending();
  bool isClosePending() const;
  // The later of the close request and the last received command.
  double lastRxTime() const;
  // The session's time-out; a client's 0 or below means never (INT_MAX).
  int timeoutInSeconds() const;
  void setMessageLogger(std::shared_ptr<MessageLogger> logger);

private:
  friend class ServerManager;
  std::unique_ptr<RemoteApiLibrary::Server> server_;
  bool woken_ = true;  // the pass's look at the sockets found something, or could not tell
  RemoteApiLibrary::ServerStatus status_;
  std::shared_ptr<MessageLogger> logger_;
  std::string description_;
  std::string hostname_;
  std::string ipAddress_;
  std::string peer_;
  unsigned int clientId_ = 0;
  double closePendingTime_ = -1.0;
};

class ServerManager {
public:
  class Observer {
  public:
    virtual ~Observer() = default;
    virtual void newClient(const ServerHandle& handle) = 0;
    // The handle is still valid during the call; it is destroyed right after.
    virtual void deletingServer(const ServerHandle& handle) = 0;
    virtual void isRunningChanged(bool running) = 0;
  };

  // Answers the discovery service: an open request makes a session, a close
  // request marks one close-pending.
  class ConnectRequestHandler : public RemoteApiLibrary::DiscoveryServer::Handler {
  public:
    explicit ConnectRequestHandler(ServerManager* manager);
    int serviceStopping() override;
    int open(const RemoteApi::Connection::OpenConnection& request, RemoteApi::Connection::ClientPorts& ports,
             RemoteApi::ReturnCodeOnlyResponse& refusal) override;
    int close(const RemoteApi::Connection::CloseConnection& request, RemoteApi::ReturnCodeOnlyResponse& reply) override;

  private:
    ServerManager* manager_;
  };

  static constexpr unsigned short DEFAULT_DISCOVERY_PORT = 8482;
  // The interface a new manager listens on: loopback only. Clients on other
  // machines need an interface named with setIface ("*" for every one).
  static constexpr const char* DEFAULT_INTERFACE = "127.0.0.1";
  // The most sessions open at once; an open request beyond is refused. A
  // session that asked to close no longer counts.
  static constexpr std::size_t MAX_SESSIONS = 64;
  // The most sessions that asked to close and wait out CLOSE_PENDING_SECONDS
  // (still polled, so late commands are answered); a close request beyond drops
  // the one that has waited longest at once.
  static constexpr std::size_t MAX_CLOSING_SESSIONS = 64;
  // A polling pass stops reading commands after this long (on the pass clock,
  // RemoteApiLibrary/PassClock.h); the next pass begins with the first session left
  // out, then the others in order. The discovery port's requests take at most half
  // of it, so that a stream of opens leaves the sessions their turn.
  static constexpr std::chrono::milliseconds PASS_BUDGET{8};
  // How long after the last frame the server still counts as busy.
  static constexpr std::chrono::milliseconds BUSY_HOLD{10};
  static constexpr double INACTIVITY_CHECK_SECONDS = 2.0;
  static constexpr double CLOSE_PENDING_SECONDS = 10.0;
  // A session goes when its client is gone, whatever time-out the client set:
  // when no client connected to it within CONNECT_SECONDS of the open, or when
  // the client's connection closed (its process ended, or its host stopped
  // answering) and it did not connect again within RECONNECT_SECONDS. At the
  // cap, an open request takes at once the place of a session whose client's
  // connection closed, or of one no client has connected to yet, the one without
  // a client longest first. A client still connected keeps its session for as
  // long as its time-out says. A flood of opens that no client follows therefore
  // goes round the cap: a session opened among them is taken only by the cap's
  // worth of further opens (the 64th after it), so its client keeps it by connecting within
  // the time the flood takes to fill the cap (1.3 s at 50 opens a second).
  static constexpr double CONNECT_SECONDS = 10.0;
  static constexpr double RECONNECT_SECONDS = 2.0;
  // The longest client host name an open request may give (the longest a
  // client's system can have; the client library's rule).
  static constexpr std::size_t MAX_HOST_NAME_BYTES = RemoteApiLibrary::MAX_CLIENT_HOST_NAME_BYTES;

  // Throws zmq::error_t when ZeroMQ cannot make its context.
  ServerManager();
  virtual ~ServerManager();
  ServerManager(const ServerManager&) = delete;
  ServerManager& operator=(const ServerManager&) = delete;

  // 0 running, 1 already running or failed to start.
  int start();
  int stop();
  bool isRunning() const;
  // One polling pass: one look at every socket's descriptor (a call to the
  // system for all of them), every discovery request waiting, the commands of
  // every session that has some (the others cost no call), the aggregate status,
  // and every 2 s the inactivity check.
  int processMessages();
  // Whether commands are flowing: a session sent a frame within the last
  // BUSY_HOLD, or the last pass reached its budget before every session was
  // polled. More are then likely waiting, and the next pass is due soon rather
  // than after the idle interval.
  bool isBusy() const;

  void setIface(const std::string& iface);
  std::string iface() const;
  void setDiscoveryPort(unsigned short port);
  unsigned short discoveryPort() const;
  std::uint32_t serverId() const;
  const RemoteApiLibrary::ServerStatus* serverStatus() const;
  // Every session, open or waiting out its close.
  std::size_t clientCount() const;
  // The sessions that did not ask to close: what MAX_SESSIONS limits.
  std::size_t openSessionCount() const;
  // The sessions that no client is connected to, as the last pass saw them.
  std::size_t sessionsWithoutClient() const;
  void getClients(std::vector<const ServerHandle*>& clients) const;
  void disconnectClient(const ServerHandle* handle);
  void processAppEvent(PIApplicationEvents_t event, void* data);

  // The command log. A path chosen in the control window; a client's plain file
  // name goes into the log directory.
  int logToFile(const std::string& fileName);
  int stopLogging();
  bool isLoggingEnabled() const;
  void setLogDirectory(const std::string& directory);
  void addLoggerObserver(std::shared_ptr<MessageLogger::LoggerObserver> observer);
  void removeLoggerObserver(std::shared_ptr<MessageLogger::LoggerObserver> observer);

  void addObserver(std::shared_ptr<Observer> observer);
  void removeObserver(std::shared_ptr<Observer> observer);

  // Replays a command file (a command log or a legacy file); always 1, the
  // outcome is shown as a toast.
  int loadFile(const std::string& fileName);
  int loadFile(std::istream& stream);

  // For tests: the caps on open and on closing sessions, and the package
  // processors of every new session's (and replay's) message processor.
  void setMaxSessions(std::size_t sessions);
  void setMaxClosingSessions(std::size_t sessions);
  void setPackageProcessorFactory(RemoteApiLibrary::PackageProcessorFactory factory);

private:
  ServerHandle* createServer_(const RemoteApi::Connection::OpenConnection& request);
  int closeClient_(const RemoteApi::Connection::CloseConnection& request, RemoteApi::ReturnCodeOnlyResponse& reply);
  void closeInactiveSockets_(double now);
  // Whether the session's client is gone: at the cap (`makingRoom`), as soon as
  // its connection closed, or at once when no client has connected to it.
  static bool clientGone_(const ServerHandle& handle, double now, bool makingRoom);
  // At the cap: drops the open session that has been without a client longest
  // (its client left, or none has connected to it yet), if there is one. Every
  // session's connections are read first.
  void makeRoom_();
  // The pass's one look at every socket: which sessions (and whether the
  // discovery port) have something to read.
  void lookAtSockets_();
  void accumulateStatistics_();
  void setIsRunning_(bool running);
  // `why` goes into the line that reports the end, at NOTIFY_WARN when
  // `warn`, else at NOTIFY_DEBUG_INFO; no reason at all for the plain ones.
  // With a `limited` kind the line is limited per kind and the session's peer.
  void removeClient_(std::size_t index, const char* why, bool warn = false, const char* limited = nullptr);
  // Reports of a discovery request, limited per kind and peer (the requesting
  // one unless another is named); the count lines of those held back.
  void report_(const char* kind, const std::string& text);
  void report_(const char* kind, const std::string& peer, const std::string& text);
  void reportHeld_(const std::vector<korvCore::RepeatLimiter::Summary>& counts);
  void fireNewClient_(const ServerHandle& handle);
  void fireDeletingServer_(const ServerHandle& handle);
  void fireIsRunningChanged_(bool running);

  std::unique_ptr<zmq::context_t> context_;
  std::unique_ptr<RemoteApiLibrary::DiscoveryServer> discovery_;
  std::unique_ptr<RemoteApiLibrary::ServerStatus> status_;
  std::string iface_ = DEFAULT_INTERFACE;
  unsigned short discoveryPort_ = DEFAULT_DISCOVERY_PORT;
  bool running_ = false;
  std::vector<std::unique_ptr<ServerHandle>> clients_;  // in the order they opened
  std::deque<const ServerHandle*> closing_;  // the close-pending ones, in the order they asked
  unsigned int nextClientId_ = 1;
  double nextInactivityCheck_ = 0.0;
  std::size_t nextFirstClient_ = 0;  // where the next pass begins: 0 unless the last one was cut short
  bool passCutShort_ = false;  // the last pass left sessions unpolled
  std::chrono::steady_clock::time_point lastFrame_{};  // when a pass last read a frame
  std::vector<pollfd> wake_;  // the pass's look at the sockets, and whose each is (null: discovery)
  std::vector<ServerHandle*> wakeOwners_;
  bool discoveryWoken_ = true;
  std::shared_ptr<ConnectRequestHandler> handler_;
  std::shared_ptr<MessageLogger> logger_;
  std::vector<std::shared_ptr<Observer>> observers_;
  std::uint32_t serverId_;
  std::size_t maxSessions_ = MAX_SESSIONS;
  std::size_t maxClosingSessions_ = MAX_CLOSING_SESSIONS;
  RemoteApiLibrary::PackageProcessorFactory packages_;
  korvCore::RepeatLimiter reports_ = RemoteApiLibrary::peerReportLimiter();
};

// The refusal of an open request beyond the cap.
std::string tooManySessionsText(std::size_t limit);
// Why an open request names a client host that cannot be, or empty when it can:
// a host name or an IP address that is given must be one, by the client library's
// rule (RemoteApiLibrary::impossibleClientHostName and impossibleClientIpAddress:
// any name a system can have, 1 to MAX_HOST_NAME_BYTES bytes without a NUL; an
// IPv4 address in dotted decimal or an IPv6 address). A field left out is accepted.
std::string impossibleOpenText(const RemoteApi::Connection::OpenConnection& request);

}  // namespace RemoteApiPlugin

#endif
