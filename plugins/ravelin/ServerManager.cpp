/*
 * Answers the open and close requests that come in over discovery, gives an accepted open a
 * session of its own with a command and a response port, and polls the sessions from the host's
 * timer. One pass of processMessages() finds out which sockets have something waiting, serves
 * discovery, gives the sessions their turn within a time budget, then sums the statistics and, at
 * intervals, drops sessions that are gone. An open request leads through ConnectRequestHandler to
 * createServer_(); a close request only marks its session, which goes later through
 * removeClient_(). The list clients_ owns the sessions, while closing_ and wakeOwners_ merely
 * point to them, so a session that goes has to leave closing_ as well. Observers hear of a new
 * session once it is in the list, and of a departing one while its handle still exists.
 */
#include "plugins/ravelin/ServerManager.h"

#include <poll.h>
#include <unistd.h>

#include <zmq.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "RemoteApiLibrary/DiscoveryClient.h"
#include "RemoteApiLibrary/PassClock.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "core/FileRead.h"
#include "core/String.h"
#include "core/SystemTime.h"
#include "framework/common/PIHostWindows.h"
#include "plugins/ravelin/LogFilePlayer.h"
#include "standin/notify/korvNotify.h"

namespace RemoteApiPlugin {
namespace {

constexpr int SCENARIO_RESET = 3;   // every entity goes
constexpr int ENTITY_REMOVED = 4;   // data points to the entity's 64-bit host id

// Asks for the severity first, so that a disabled one never touches the stream; the caller has
// built the text by then either way.
void report(korvNotify::NotifySeverity severity, const std::string& text)
{
  if (korvNotify::isNotifyEnabled(severity))
    korvNotify::notify(severity) << text << std::endl;
}

// The reports a peer's discovery requests can cause, limited per kind and peer:
// the severity of a report and the start of its count line.
struct ReportKind {
  // The key the limiter counts under, and the one reportKind() finds the entry by again, so no two
  // kinds may share a name.
  const char* name;
  korvNotify::NotifySeverity severity;
  // reportHeld_() continues this with the peer, the number held back and a full stop, so it ends
  // without punctuation.
  const char* counted;
};
const ReportKind TOO_MANY{"too many", korvNotify::NOTIFY_WARN, "Remote API connection open() requests refused"};
const ReportKind WRONG_SERVER{"wrong server", korvNotify::NOTIFY_DEBUG_INFO,
                              "Remote API close requests with invalid server ID"};
const ReportKind IMPOSSIBLE{"impossible host", korvNotify::NOTIFY_INFO,
                            "Remote API connection open() requests naming an impossible client host refused"};
// The two lines of an open answered with ports (the session's sockets, the ports
// sent back), admitted together.
const ReportKind OPENED{"opened", korvNotify::NOTIFY_DEBUG_INFO, "Remote API connection open() requests answered"};
// The line of a session dropped because no client ever connected to it.
const ReportKind UNCONNECTED{"never connected", korvNotify::NOTIFY_DEBUG_INFO,
                             "Remote API sessions no client connected to, opened"};

// Turns a limiter's key back into its entry. WRONG_SERVER is not in the list but is the fallback,
// so a new kind has to be added to the list, or its reports would take that severity and count
// line.
const ReportKind& reportKind(const std::string& name)
{
  for (const ReportKind* kind : {&TOO_MANY, &IMPOSSIBLE, &OPENED, &UNCONNECTED})
    if (name == kind->name)
      return *kind;
  return WRONG_SERVER;
}

// 32 random bits from the operating system, never 0, never the previous id and
// never the process id.
std::uint32_t freshServerId(std::uint32_t previous)
{
  std::random_device random;
  const auto pid = static_cast<std::uint32_t>(::getpid());
  std::uint32_t id = 0;
  do {
    // Drawn again until no excluded value comes up, which nearly always takes one turn. Because
    // start() draws a new id, a close request that quotes the id of an earlier run fails the
    // comparison in closeClient_().
    id = static_cast<std::uint32_t>(random());
  } while (id == 0 || id == previous || id == pid);
  return id;
}

}  // namespace

std::string tooManySessionsText(std::size_t limit)
{
  return "Too many sessions (limit " + std::to_string(limit) + ").";
}

// Gives the reason for a refusal, or an empty string when nothing speaks against the request. A
// field the request leaves unset is not checked, and when both fields are impossible the host
// name's reason is the one returned.
std::string impossibleOpenText(const RemoteApi::Connection::OpenConnection& request)
{
  if (request.has_clienthostname()) {
    std::string why = RemoteApiLibrary::impossibleClientHostName(request.clienthostname());
    if (!why.empty())
      return why;
  }
  if (request.has_clientipaddress())
    return RemoteApiLibrary::impossibleClientIpAddress(request.clientipaddress());
  return std::string();
}

// ---------------------------------------------------------------------------
// ServerHandle

ServerHandle::ServerHandle(zmq::context_t& context, const std::string& iface,
                           const RemoteApiLibrary::PackageProcessorFactory& packages)
    : server_(std::make_unique<RemoteApiLibrary::Server>(context, iface, 0, 0, packages, false))
{
}

ServerHandle::~ServerHandle()
{
  // Takes the logger's callback off the server while the server still exists; the members are
  // destroyed only after this body.
  setMessageLogger(nullptr);
}

RemoteApiLibrary::Server* ServerHandle::server() const { return server_.get(); }
const RemoteApiLibrary::ServerStatus* ServerHandle::status() const { return &status_; }

// The result is above 0 when commands came in; the manager's pass takes that as the sign that the
// server is busy.
unsigned int ServerHandle::processMessages(std::chrono::steady_clock::time_point deadline)
{
  return server_->processMessages(status_, deadline);
}

void ServerHandle::idle() { server_->idle(status_); }

void ServerHandle::setDescription(const std::string& text) { description_ = text; }
void ServerHandle::setHostname(const std::string& text) { hostname_ = text; }
void ServerHandle::setIpAddress(const std::string& text) { ipAddress_ = text; }
std::string ServerHandle::description() const { return description_; }
std::string ServerHandle::hostname() const { return hostname_; }
std::string ServerHandle::ipAddress() const { return ipAddress_; }
void ServerHandle::setPeer(const std::string& address) { peer_ = address; }
const std::string& ServerHandle::peer() const { return peer_; }

void ServerHandle::setClientId(unsigned int id)
{
  clientId_ = id;
  // Copied into the status too, so that whoever holds only the status can tell which client it
  // belongs to.
  status_.clientId = id;
}

unsigned int ServerHandle::clientId() const { return clientId_; }
// The time doubles as the flag: above 0 means a close is pending. A repeated close request sets it
// anew, and the waiting time starts over.
void ServerHandle::setClosePending() { closePendingTime_ = korvCore::getSystemTime(); }
bool ServerHandle::isClosePending() const { return closePendingTime_ > 0.0; }
// Idle time counts from the later of the close request and the last message. With a message at 100
// s and a close at 130 s this gives 130, so at 132 s the session has been idle for 2 s.
double ServerHandle::lastRxTime() const { return std::max(closePendingTime_, status_.lastReceiveTime); }

// Zero or less means no timeout. It becomes INT_MAX seconds, about 68 years, so that the
// inactivity check can compare without a special case.
int ServerHandle::timeoutInSeconds() const
{
  const int timeout = server_->timeoutInSeconds();
  return timeout <= 0 ? INT_MAX : timeout;
}

void ServerHandle::setMessageLogger(std::shared_ptr<MessageLogger> logger)
{
  // Setting the same logger again must not register its callback a second time.
  if (logger == logger_)
    return;
  // The old logger is taken off before logger_ is overwritten, since logger_ is what identifies
  // the callback to remove. Null as the new logger just ends the logging of this session.
  if (server_->isValid() && logger_)
    server_->removeMessageCallback(logger_);
  logger_ = std::move(logger);
  if (server_->isValid() && logger_)
    server_->registerMessageCallback(logger_);
}

// ---------------------------------------------------------------------------
// ConnectRequestHandler

ServerManager::ConnectRequestHandler::ConnectRequestHandler(ServerManager* manager) : manager_(manager) {}

int ServerManager::ConnectRequestHandler::serviceStopping() { return 0; }

// Returns 0 with the ports and ids of a new session, or 1 with zero ports and a zero client id.
// The checks run from the cheapest to the one that creates sockets, and an existing session is
// given up only for a request that passed the first check.
int ServerManager::ConnectRequestHandler::open(const RemoteApi::Connection::OpenConnection& request,
                                               RemoteApi::Connection::ClientPorts& ports,
                                               RemoteApi::ReturnCodeOnlyResponse& refusal)
{
  // A request that names a client host that cannot be is refused before it can
  // take any session's place.
  const std::string impossible = impossibleOpenText(request);
  if (!impossible.empty()) {
    ports.set_commandport(0);
    ports.set_responseport(0);
    ports.set_clientid(0);
    refusal.set_returncode(RemoteApi::RETURN_INVALID_ARGUMENTS);
    refusal.set_description(impossible);
    manager_->report_(IMPOSSIBLE.name, "Remote API connection open() refused: " + impossible);
    return 1;
  }
  if (manager_->openSessionCount() >= manager_->maxSessions_)
    manager_->makeRoom_();
  // Counted again because makeRoom_() removes one session at most and perhaps none. With a limit
  // of 64 and 64 open, one removal leaves 63 and the open goes on; with none removed it is
  // refused.
  const bool full = manager_->openSessionCount() >= manager_->maxSessions_;
  ServerHandle* handle = full ? nullptr : manager_->createServer_(request);
  if (handle == nullptr) {
    ports.set_commandport(0);
    ports.set_responseport(0);
    ports.set_clientid(0);
    // The handle is also null when createServer_() could not set up its sockets; only a full
    // server is answered with the limit.
    if (full) {
      refusal.set_returncode(RemoteApi::RETURN_BLOCKED);
      refusal.set_description(tooManySessionsText(manager_->maxSessions_));
      manager_->report_(TOO_MANY.name, "Remote API connection open() refused: " + refusal.description());
    }
    return 1;
  }
  ports.set_clientid(handle->clientId());
  // The client has to quote this id in its close request, where closeClient_() compares it.
  ports.set_serverid(manager_->serverId_);
  ports.set_commandport(handle->server()->commandPort());
  ports.set_responseport(handle->server()->responsePort());
  // A program that opens in a loop puts a few of these on the output, then a count.
  if (manager_->reports_.admit(OPENED.name, handle->peer(), korvCore::getSystemTime())) {
    report(OPENED.severity, handle->server()->startedText());
    report(OPENED.severity, "Remote API connection open() requested, responding with ports " +
                                std::to_string(ports.commandport()) + " and " + std::to_string(ports.responseport()));
  }
  return 0;
}

int ServerManager::ConnectRequestHandler::close(const RemoteApi::Connection::CloseConnection& request,
                                                RemoteApi::ReturnCodeOnlyResponse& reply)
{
  return manager_->closeClient_(request, reply);
}

// ---------------------------------------------------------------------------
// ServerManager

ServerManager::ServerManager()
    : context_(std::make_unique<zmq::context_t>()),
      status_(std::make_unique<RemoteApiLibrary::ServerStatus>()),
      logger_(std::make_shared<MessageLogger>()),
      serverId_(freshServerId(0))
{
  // The handler keeps a plain pointer to this manager and is shared with the discovery server, so
  // the manager has to outlive the discovery server's calls.
  handler_ = std::make_shared<ConnectRequestHandler>(this);
  discovery_ = std::make_unique<RemoteApiLibrary::DiscoveryServer>(*context_, handler_);
}

ServerManager::~ServerManager()
{
  logger_->stopLogging();
  // Runs before the observers are cleared, so that they still hear of the stop and of each session
  // that goes.
  stop();
  observers_.clear();
  status_.reset();
  discovery_.reset();
  logger_.reset();
  handler_.reset();
  clients_.clear();
  // Last, because ending a ZeroMQ context waits until the sockets made from it are closed; with a
  // session or the discovery server still holding one, this would hang.
  context_.reset();
}

// Returns 0 once discovery listens, and 1 when it could not start or the server was running
// already; in the latter case nothing changes, the server id included.
int ServerManager::start()
{
  if (running_)
    return 1;
  serverId_ = freshServerId(serverId_);
  // On a server that is not running this tells observers of no change, since setIsRunning_()
  // ignores an equal value; it only clears what may be left over.
  stop();
  setIsRunning_(discovery_->start(discoveryPort_, iface_) == 0);
  return running_ ? 0 : 1;
}

int ServerManager::stop()
{
  setIsRunning_(false);
  while (!clients_.empty()) {
    // The session leaves the list before the observers are told, so one that asks for the clients
    // no longer finds it. The handle itself lives until the end of this turn of the loop.
    std::unique_ptr<ServerHandle> handle = std::move(clients_.front());
    clients_.erase(clients_.begin());
    fireDeletingServer_(*handle);
  }
  // These pointers lead to sessions that no longer exist, and openSessionCount() subtracts their
  // number.
  closing_.clear();
  nextFirstClient_ = 0;
  passCutShort_ = false;
  lastFrame_ = {};
  status_->lastReturnCode = 0;
  status_->messageRate = 0.0;
  status_->responsePending = false;
  status_->lastMessageId = 0;
  status_->missedMessages = 0;
  discovery_->stop();
  // Counts still held back are put out now, as no inactivity check may follow to do it.
  reportHeld_(reports_.takeAll());
  return 0;
}

bool ServerManager::isRunning() const { return running_; }

bool ServerManager::isBusy() const
{
  // Busy for BUSY_HOLD after the last command, so that a short gap between two commands does not
  // bring back the longer polling interval, and also while a pass has left sessions unserved.
  return running_ && (passCutShort_ || RemoteApiLibrary::passNow() - lastFrame_ < BUSY_HOLD);
}

// Settles for this pass who needs reading: sets discoveryWoken_ and the woken_ flag of each
// session, which processMessages() then goes by.
void ServerManager::lookAtSockets_()
{
  // One call to the system for every socket of the server: an idle session costs
  // no call of its own (64 idle sessions cost 128 calls a pass otherwise).
  wake_.clear();
  // Runs parallel to wake_: entry i owns descriptor i, and a null owner stands for discovery. A
  // session with two descriptors has two entries.
  wakeOwners_.clear();
  std::vector<int> descriptors;
  const auto watch = [&](ServerHandle* owner, const std::vector<int>& of) {
    for (const int descriptor : of) {
      wake_.push_back(pollfd{descriptor, POLLIN, 0});
      wakeOwners_.push_back(owner);
    }
  };
  discoveryWoken_ = discovery_->mayHaveRequests();
  if (discovery_->wakeDescriptor() >= 0)
    watch(nullptr, {discovery_->wakeDescriptor()});
  for (const std::unique_ptr<ServerHandle>& handle : clients_) {
    descriptors.clear();
    // A session with work its descriptors do not show, or one that cannot name its descriptors, is
    // read without asking the system.
    handle->woken_ = handle->server()->hasUnsignalledWork() || !handle->server()->wakeDescriptors(descriptors);
    if (!handle->woken_)
      watch(handle.get(), descriptors);
  }
  if (wake_.empty())
    return;
  // The timeout of 0 makes this return at once; waiting here would hold up the host's main thread.
  if (::poll(wake_.data(), wake_.size(), 0) < 0) {
    // Nothing learned: every socket is read.
    discoveryWoken_ = true;
    for (const std::unique_ptr<ServerHandle>& handle : clients_)
      handle->woken_ = true;
    return;
  }
  for (std::size_t i = 0; i < wake_.size(); ++i) {
    // Anything but 0 counts, not just POLLIN: poll also sets POLLERR and POLLHUP unasked, and a
    // socket in that state should be read too.
    if (wake_[i].revents == 0)
      continue;
    if (wakeOwners_[i] == nullptr)
      discoveryWoken_ = true;
    else
      wakeOwners_[i]->woken_ = true;
  }
}

int ServerManager::processMessages()
{
  lookAtSockets_();
  const auto start = RemoteApiLibrary::passNow();
  const auto deadline = start + PASS_BUDGET;
  // Every open request waiting, within half the pass's budget, so that a stream of
  // opens leaves the sessions their turn; a session opened here is polled below in
  // the same pass.
  if (discoveryWoken_)
    discovery_->poll(0, start + PASS_BUDGET / 2);
  else
    discovery_->idle();

  // Taken only after discovery has been served, since an open can add a session and remove
  // another. The indexes below rely on the list staying as it is during the loop.
  const std::size_t count = clients_.size();
  passCutShort_ = false;
  if (count > 0) {
    // In the order the sessions opened; after a pass cut short, from the first
    // session it left out, so that a busy session cannot starve the later ones.
    const std::size_t first = nextFirstClient_ % count;
    nextFirstClient_ = 0;
    for (std::size_t k = 0; k < count; ++k) {
      // With five sessions and a last pass that stopped before index 3, first is 3 and the order
      // is 3, 4, 0, 1, 2.
      const std::size_t index = (first + k) % count;
      // The first session has its turn even if discovery has used up the budget, so each pass with
      // sessions gets at least one further.
      if (k > 0 && RemoteApiLibrary::passNow() >= deadline) {
        nextFirstClient_ = index;  // the rest wait for the next pass
        passCutShort_ = true;
        break;
      }
      ServerHandle& handle = *clients_[index];
      if (!handle.woken_)
        handle.idle();  // nothing came: no call to the sockets
      else if (handle.processMessages(deadline) > 0)
        lastFrame_ = RemoteApiLibrary::passNow();
    }
  }

  accumulateStatistics_();
  const double now = korvCore::getSystemTime();
  if (nextInactivityCheck_ <= now) {
    // Counted from now and not from the time that was due, so a long pause of the host is followed
    // by one check and not by a row of them.
    nextInactivityCheck_ = now + INACTIVITY_CHECK_SECONDS;
    closeInactiveSockets_(now);
    reportHeld_(reports_.due(now));
  }
  return 0;
}

// A connected client is never gone. When room is needed an absent one counts as gone at once;
// otherwise it has RECONNECT_SECONDS if it was connected before and CONNECT_SECONDS if it never
// was.
bool ServerManager::clientGone_(const ServerHandle& handle, double now, bool makingRoom)
{
  const RemoteApiLibrary::Server& server = *handle.server();
  if (server.clientConnected())
    return false;
  const double absent = now - server.clientAbsentSince();
  if (server.clientEverConnected())
    return makingRoom || absent >= RECONNECT_SECONDS;
  return makingRoom || absent >= CONNECT_SECONDS;
}

void ServerManager::closeInactiveSockets_(double now)
{
  // The index moves on only past a session that stays: a removal shifts the next one into the same
  // place. Of A, B, C, removing B at 1 puts C at 1, where the next turn looks.
  for (std::size_t i = 0; i < clients_.size();) {
    const ServerHandle& handle = *clients_[i];
    const double idle = now - handle.lastRxTime();
    // The first case that fits decides the reason given. The handle is destroyed by the removal,
    // so nothing may use it after that in the same turn.
    if (!handle.server()->isValid())
      removeClient_(i, "its connection failed", true);
    else if (clientGone_(handle, now, false) && handle.server()->clientEverConnected())
      removeClient_(i, "it is no longer connected");
    else if (clientGone_(handle, now, false))
      removeClient_(i, "it never connected", false, UNCONNECTED.name);
    else if ((handle.isClosePending() && idle >= CLOSE_PENDING_SECONDS) || idle >= handle.timeoutInSeconds())
      removeClient_(i, nullptr);
    else
      ++i;
  }
}

// Gives up at most one session, the one whose client has been absent longest, and none if every
// candidate is connected.
void ServerManager::makeRoom_()
{
  const double now = korvCore::getSystemTime();
  // The size of the list stands for no choice yet.
  std::size_t chosen = clients_.size();
  // Every connection and disconnect up to this moment first: a client that
  // connected since the last pass is there.
  for (const std::unique_ptr<ServerHandle>& handle : clients_)
    handle->server()->updateConnections(now);
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    ServerHandle& handle = *clients_[i];
    // A session waiting to close is no longer counted as open, so dropping it would free no place:
    // with 66 sessions and 2 closing, 64 are open, and after such a removal 65 less 1 is still 64.
    if (handle.isClosePending() || !clientGone_(handle, now, true))
      continue;
    // An earlier time means a longer absence; on a tie the session that opened first is kept as
    // the choice.
    if (chosen == clients_.size() ||
        handle.server()->clientAbsentSince() < clients_[chosen]->server()->clientAbsentSince())
      chosen = i;
  }
  if (chosen == clients_.size())
    return;
  if (clients_[chosen]->server()->clientEverConnected())
    removeClient_(chosen, "it is no longer connected, and a new session takes its place");
  else
    removeClient_(chosen, "no client connected to it, and a new session takes its place", false, UNCONNECTED.name);
}

std::size_t ServerManager::sessionsWithoutClient() const
{
  return static_cast<std::size_t>(
      std::count_if(clients_.begin(), clients_.end(),
                    [](const std::unique_ptr<ServerHandle>& handle) { return !handle->server()->clientConnected(); }));
}

// For reports made while a discovery request is being answered. removeClient_() names the
// session's stored peer instead, as it also runs from the periodic check.
void ServerManager::report_(const char* kind, const std::string& text)
{
  report_(kind, discovery_->requestPeer(), text);
}

void ServerManager::report_(const char* kind, const std::string& peer, const std::string& text)
{
  const ReportKind& of = reportKind(kind);
  // A text not admitted is dropped; it survives only in the limiter's count, which reportHeld_()
  // puts out later.
  if (reports_.admit(of.name, peer, korvCore::getSystemTime()))
    report(of.severity, text);
}

void ServerManager::reportHeld_(const std::vector<korvCore::RepeatLimiter::Summary>& counts)
{
  for (const korvCore::RepeatLimiter::Summary& count : counts) {
    const ReportKind& of = reportKind(count.kind);
    report(of.severity, std::string(of.counted) + (count.source.empty() ? "" : " from " + count.source) + " " +
                            korvCore::RepeatLimiter::moreText(count.suppressed) + ".");
  }
}

// Without a reason only the bare line is reported. With a limited kind the report goes through the
// limiter under the session's peer, and the warn flag has no effect then.
void ServerManager::removeClient_(std::size_t index, const char* why, bool warn, const char* limited)
{
  std::unique_ptr<ServerHandle> handle = std::move(clients_[index]);
  clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(index));
  // Keeps the next pass starting at the same session: with the start at 3 and index 1 removed,
  // that session now sits at 2. If the start itself is removed, the index already names its
  // successor.
  if (nextFirstClient_ > index)
    --nextFirstClient_;
  // Has to happen while the handle lives in step with the list; an entry left behind would point
  // to a destroyed session and make openSessionCount() too small.
  const auto waiting = std::find(closing_.begin(), closing_.end(), handle.get());
  if (waiting != closing_.end())
    closing_.erase(waiting);
  if (why != nullptr && limited != nullptr)
    report_(limited, handle->peer(), "Disconnecting client " + std::to_string(handle->clientId()) + ": " + why);
  else if (why != nullptr)
    report(warn ? korvNotify::NOTIFY_WARN : korvNotify::NOTIFY_DEBUG_INFO,
           "Disconnecting client " + std::to_string(handle->clientId()) + ": " + why);
  else
    report(korvNotify::NOTIFY_DEBUG_INFO, "Disconnecting client " + std::to_string(handle->clientId()));
  // The session is out of both lists but still intact for the observers; it is destroyed when this
  // method returns.
  fireDeletingServer_(*handle);
}

void ServerManager::accumulateStatistics_()
{
  status_->lastReturnCode = 0;
  status_->messageRate = 0.0;
  status_->responsePending = false;
  status_->lastMessageId = 0;
  status_->missedMessages = 0;
  if (clients_.empty()) {
    status_->lastReceiveTime = 0.0;
    return;
  }
  // Starts at the largest value so that the first session's time replaces it. The result is the
  // oldest of the receive times, that of the session silent longest.
  status_->lastReceiveTime = std::numeric_limits<double>::max();
  long long missed = 0;
  for (const auto& client : clients_) {
    const RemoteApiLibrary::ServerStatus& s = *client->status();
    // When several sessions report an error, the one latest in the list wins; a zero never hides
    // an error.
    if (s.lastReturnCode != 0)
      status_->lastReturnCode = s.lastReturnCode;
    status_->messageRate += s.messageRate;
    status_->responsePending = status_->responsePending || s.responsePending;
    // The sum is kept to 16 bits and wraps: 65000 and 1000 give 66000, stored as 464.
    status_->lastMessageId = static_cast<std::uint16_t>(status_->lastMessageId + s.lastMessageId);
    missed += s.missedMessages;
    status_->lastReceiveTime = std::min(status_->lastReceiveTime, s.lastReceiveTime);
  }
  // Summed in a wider type and then limited to the range of int: two sessions with 2,000,000,000
  // each show 2,147,483,647 and not an overflowed value.
  status_->missedMessages = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, missed)));
}

void ServerManager::setIsRunning_(bool running)
{
  if (running == running_)
    return;
  // Set before the observers are told, so that isRunning() already gives them the new value.
  running_ = running;
  fireIsRunningChanged_(running);
}

ServerHandle* ServerManager::createServer_(const RemoteApi::Connection::OpenConnection& request)
{
  auto handle = std::make_unique<ServerHandle>(*context_, iface_, packages_);
  // On failure the handle is destroyed here, before any id is used or any observer has heard of
  // it.
  if (!handle->server()->isValid())
    return nullptr;
  // stop() does not set the counter back, so sessions after a restart go on from the next number.
  handle->setClientId(nextClientId_++);
  handle->setDescription(request.clientdescription());
  handle->setHostname(request.clienthostname());
  handle->setIpAddress(request.clientipaddress());
  handle->setPeer(discovery_->requestPeer());
  handle->setMessageLogger(logger_);
  // The list holds pointers, so a handle's address stays the same as the list grows or shrinks,
  // which closing_ and the observers' references rely on.
  clients_.push_back(std::move(handle));
  fireNewClient_(*clients_.back());
  return clients_.back().get();
}

// Marks the session and answers at once; the removal comes from the inactivity check after
// CLOSE_PENDING_SECONDS without a message, or earlier when too many sessions wait.
int ServerManager::closeClient_(const RemoteApi::Connection::CloseConnection& request,
                                RemoteApi::ReturnCodeOnlyResponse& reply)
{
  const std::string client = std::to_string(request.closeclientid());
  if (request.closeserverid() != serverId_) {
    report_(WRONG_SERVER.name, "Remote API client " + client + " requested close with invalid server ID.");
    reply.set_description("Close request server ID does not match.");
    reply.set_returncode(RemoteApi::RETURN_INVALID_HOST);
    return 1;
  }
  report(korvNotify::NOTIFY_DEBUG_INFO, "Remote API client " + client + " has requested a close.");
  const auto found = std::find_if(clients_.begin(), clients_.end(), [&](const std::unique_ptr<ServerHandle>& handle) {
    return handle->clientId() == request.closeclientid();
  });
  if (found != clients_.end()) {
    ServerHandle* handle = found->get();
    // A second close for the same client must not enter closing_ twice, or the count of open
    // sessions would come out too low.
    if (!handle->isClosePending()) {
      // The session stops counting as open now; the waiting ones are bounded on
      // their own, the one that has waited longest going first.
      while (!closing_.empty() && closing_.size() >= maxClosingSessions_) {
        const ServerHandle* oldest = closing_.front();
        // With a limit of 2 and A and B waiting, a close of C drops A and leaves B and C.
        // removeClient_() normally takes the entry out of closing_; if no session matches, the
        // check below does, without which this loop would not end.
        disconnectClient(oldest);
        if (!closing_.empty() && closing_.front() == oldest)
          closing_.pop_front();  // no session any more
      }
      closing_.push_back(handle);
    }
    handle->setClosePending();
    reply.set_returncode(RemoteApi::RETURN_OK);
    return 0;
  }
  reply.set_description("Client ID not found.");
  reply.set_returncode(RemoteApi::RETURN_INVALID_ARGUMENTS);
  return 1;
}

// Discovery takes the new interface at the next start(), but sessions opened from now on use it
// right away.
void ServerManager::setIface(const std::string& iface) { iface_ = iface; }
std::string ServerManager::iface() const { return iface_; }
// Read by start(), so a server already running keeps the port it has.
void ServerManager::setDiscoveryPort(unsigned short port) { discoveryPort_ = port; }
unsigned short ServerManager::discoveryPort() const { return discoveryPort_; }
std::uint32_t ServerManager::serverId() const { return serverId_; }
const RemoteApiLibrary::ServerStatus* ServerManager::serverStatus() const { return status_.get(); }
std::size_t ServerManager::clientCount() const { return clients_.size(); }
// The subtraction is unsigned and relies on each entry of closing_ also being in clients_, once.
std::size_t ServerManager::openSessionCount() const { return clients_.size() - closing_.size(); }

// The pointers stay owned by the manager and hold only until their session is removed, which
// observers learn through deletingServer().
void ServerManager::getClients(std::vector<const ServerHandle*>& clients) const
{
  clients.clear();
  for (const auto& handle : clients_)
    clients.push_back(handle.get());
}

void ServerManager::disconnectClient(const ServerHandle* handle)
{
  for (std::size_t i = 0; i < clients_.size(); ++i)
    if (clients_[i].get() == handle) {
      // The search compares addresses and does not read through the pointer given, so a handle not
      // in the list simply has no effect. The loop has to end here, as the removal shifts the
      // list.
      removeClient_(i, nullptr);
      return;
    }
}

void ServerManager::processAppEvent(PIApplicationEvents_t event, void* data)
{
  if (static_cast<int>(event) == SCENARIO_RESET) {
    for (const auto& handle : clients_)
      handle->server()->removeAllEntities();
  } else if (static_cast<int>(event) == ENTITY_REMOVED && data != nullptr) {
    // The host passes the id by address, and it is read here before the sessions are told;
    // sessions waiting to close are told too.
    const std::uint64_t hostId = *static_cast<const std::uint64_t*>(data);
    for (const auto& handle : clients_)
      handle->server()->removeEntity(hostId);
  }
}

int ServerManager::logToFile(const std::string& fileName) { return logger_->logToPath(fileName); }
int ServerManager::stopLogging() { return logger_->stopLogging(); }
bool ServerManager::isLoggingEnabled() const { return logger_->isEnabled(); }
void ServerManager::setLogDirectory(const std::string& directory) { logger_->setLogDirectory(directory); }

void ServerManager::addLoggerObserver(std::shared_ptr<MessageLogger::LoggerObserver> observer)
{
  logger_->registerObserver(std::move(observer));
}

void ServerManager::removeLoggerObserver(std::shared_ptr<MessageLogger::LoggerObserver> observer)
{
  logger_->removeObserver(std::move(observer));
}

void ServerManager::addObserver(std::shared_ptr<Observer> observer)
{
  // Null is turned away here because the fire methods call each observer without a check.
  if (observer)
    observers_.push_back(std::move(observer));
}

void ServerManager::removeObserver(std::shared_ptr<Observer> observer)
{
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

int ServerManager::loadFile(const std::string& fileName)
{
  korvCore::InputFile file(fileName);
  if (!file.isOpen()) {
    const std::string text = "Remote API Server: could not open file " + fileName + ": " + file.reason();
    report(korvNotify::NOTIFY_ERROR, text);
    PICommon::showToastNotification(text, PICommon::TOASTDURATION_LONG);
    return 1;
  }
  return loadFile(file);
}

int ServerManager::loadFile(std::istream& stream)
{
  PICommon::beginWaitCursor();
  unsigned char magic[4] = {0, 0, 0, 0};
  stream.read(reinterpret_cast<char*>(magic), 4);
  // A file shorter than four bytes never counts as a log, whatever it holds, and goes to the
  // legacy player.
  const bool log = stream.gcount() == 4 && magic[0] == 0x3F && magic[1] == 0x1A && magic[2] == 0x5B && magic[3] == 0x0C;
  std::unique_ptr<FilePlayer> player;
  if (log) {
    char version = 0;
    // A log that ends right after the magic bytes is taken as version 0, which passes the check
    // below.
    if (!stream.get(version))
      version = 0;
    // Goes through unsigned char so that a byte above 127 stays positive: 0xFF becomes 255 and is
    // refused, whereas -1 would pass as an old version.
    const int number = static_cast<unsigned char>(version);
    if (number > COMMAND_LOG_VERSION) {
      report(korvNotify::NOTIFY_ERROR, "Unexpected version number found. Expected " +
                                           std::to_string(COMMAND_LOG_VERSION) + " or lower, received " +
                                           std::to_string(number) + ".");
      // Each way out after the wait cursor has begun must end it.
      PICommon::endWaitCursor();
      return 1;
    }
    player = std::make_unique<LogInfoFilePlayer>();
  } else {
    player = std::make_unique<LegacyFilePlayer>();
  }
  // Playback gets a processor of its own, apart from those of the sessions, built with the same
  // package factory or the standard set when none was given.
  auto processor = std::make_unique<RemoteApiLibrary::MessageProcessor>(
      packages_ ? packages_() : RemoteApiLibrary::PackageProcessors::standard());
  const int executed = player->readData(stream, *processor);
  const std::string text = "Remote API Server: processed " + std::to_string(executed) + " messages";
  report(korvNotify::NOTIFY_INFO, text);
  PICommon::showToastNotification(text, PICommon::TOASTDURATION_LONG);
  // The player goes before the processor it worked on.
  player.reset();
  PICommon::endWaitCursor();
  processor.reset();
  return 1;
}

// A lower limit closes nothing by itself. It counts at the next open, which gives up one session
// at most, so a server far above the limit refuses until enough sessions have gone.
void ServerManager::setMaxSessions(std::size_t sessions) { maxSessions_ = sessions; }
void ServerManager::setMaxClosingSessions(std::size_t sessions) { maxClosingSessions_ = sessions; }

void ServerManager::setPackageProcessorFactory(RemoteApiLibrary::PackageProcessorFactory factory)
{
  // Applies to sessions opened and files loaded from now on; createServer_() hands the factory
  // over when a session is built.
  packages_ = std::move(factory);
}

void ServerManager::fireNewClient_(const ServerHandle& handle)
{
  // Goes through a copy, so that an observer may add or remove observers in its callback without
  // upsetting the loop. The copy also keeps them alive; one removed midway still gets this call.
  const auto observers = observers_;
  for (const auto& observer : observers)
    observer->newClient(handle);
}

void ServerManager::fireDeletingServer_(const ServerHandle& handle)
{
  const auto observers = observers_;
  for (const auto& observer : observers)
    observer->deletingServer(handle);
}

void ServerManager::fireIsRunningChanged_(bool running)
{
  const auto observers = observers_;
  for (const auto& observer : observers)
    observer->isRunningChanged(running);
}

}  // namespace RemoteApiPlugin
