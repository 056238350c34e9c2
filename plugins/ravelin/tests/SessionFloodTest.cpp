// Open requests that no client follows: a program that opens in a loop and never
// connects (or whose connections fail and that opens again) cannot keep a client
// that does connect out, and its lines on the output stay few. Opens that name a
// client host that cannot be are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "plugins/ravelin/tests/SessionTestSupport.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace sessionFloodTestFile
{

namespace {

using RemoteApiLibrary::Client;
using RemoteApiPlugin::ServerManager;
using RemoteApiTest::Bytes;

class SessionFloodTest : public ravelinTest::ManagerFixture {
public:
  // One open request on the REQ socket and its reply; false when none came.
  static bool rawOpen(zmq::socket_t& req, const RemoteApi::Connection::OpenConnection& open,
                      RemoteApi::Connection::Response& response, int timeoutMs = RemoteApiTest::PATIENCE_MS)
  {
    RemoteApi::Connection::Command command;
    *command.mutable_open() = open;
    const std::string request = command.SerializeAsString();
    if (!req.send(zmq::buffer(request), zmq::send_flags::none))
      return false;
    Bytes reply;
    return RemoteApiTest::receiveRaw(req, reply, timeoutMs) &&
           response.ParseFromArray(reply.data(), static_cast<int>(reply.size()));
  }
protected:
  static std::string tooManyText(std::size_t limit) { return RemoteApiPlugin::tooManySessionsText(limit); }
  static RemoteApi::Connection::OpenConnection openOf(const char* hostname, const char* address)
  {
    RemoteApi::Connection::OpenConnection open;
    open.set_clientdescription("flood test");
    if (hostname != nullptr)
      open.set_clienthostname(hostname);
    if (address != nullptr)
      open.set_clientipaddress(address);
    return open;
  }
  std::size_t openSessions()
  {
    return with([](ServerManager& m) { return m.openSessionCount(); });
  }
  std::size_t withoutClient()
  {
    return with([](ServerManager& m) { return m.sessionsWithoutClient(); });
  }
  // The messages that contain `text`.
  std::vector<std::string> messages(const std::string& text)
  {
    std::vector<std::string> found;
    for (const korvNotify::Message& message : quiet_.messages())
      if (message.text.find(text) != std::string::npos)
        found.push_back(message.text);
    return found;
  }
};

// A program that opens sessions in a loop as fast as it is answered, on one REQ
// socket, and connects to none; stops when the test ends.
class Flood {
public:
  Flood(unsigned short port, const RemoteApi::Connection::OpenConnection& open)
      : thread_([this, port, open] {
          zmq::context_t context;
          zmq::socket_t req = RemoteApiTest::connectLoopback(context, zmq::socket_type::req, port);
          while (flooding_) {
            RemoteApi::Connection::Response response;
            if (!SessionFloodTest::rawOpen(req, open, response))
              break;
            ++(response.ports().commandport() == 0 ? refused_ : served_);
          }
        })
  {
  }
  ~Flood() { stop(); }
  void stop()
  {
    flooding_ = false;
    if (thread_.joinable())
      thread_.join();
  }
  int served() const { return served_; }
  int refused() const { return refused_; }

private:
  std::atomic<bool> flooding_{true};
  std::atomic<int> served_{0};
  std::atomic<int> refused_{0};
  std::thread thread_;
};

// A program opens sessions in a loop as fast as it is answered and connects to
// none; meanwhile a client opens, is answered and closes, again and again. Every one
// of its opens is served at once: at the cap an open takes the place of the session
// that has been without a client longest, which is one of the flood's, so neither
// the flood nor the client is ever refused, and the client, connected a moment after
// its open, is far from being the oldest.
TEST_F(SessionFloodTest, AnOpenFloodNeverLocksOutAClientThatConnects)
{
  startServer();
  Flood flood(manager_->discoveryPort(), openOf("flood", "127.0.0.1"));
  // The cap is full of sessions nobody connected to.
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    return openSessions() == ServerManager::MAX_SESSIONS && withoutClient() == ServerManager::MAX_SESSIONS;
  }));

  auto discovery = this->discovery();
  constexpr int ROUNDS = 5;
  int served = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    std::unique_ptr<Client> client = discovery->createClient();
    ASSERT_NE(nullptr, client) << "round " << round << ": " << discovery->getLastError();
    std::uint16_t sequence = 0;
    RemoteApi::Response reply;
    std::string error;
    const bool answered = client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) == 0 &&
                          client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS) == 0;
    EXPECT_TRUE(answered) << "round " << round;
    EXPECT_FALSE(client->gracefulClose(RemoteApiTest::PATIENCE_MS, &error)) << "round " << round << ": " << error;
    served += answered;
  }
  flood.stop();
  EXPECT_EQ(ROUNDS, served);
  EXPECT_GT(flood.served(), static_cast<int>(ServerManager::MAX_SESSIONS));
  EXPECT_EQ(0, flood.refused()) << "an open at the cap found no session without a client";
  EXPECT_EQ(ServerManager::MAX_SESSIONS, openSessions());

  // The opens of one peer put three lines of each kind on the output, and one
  // count when the server stops.
  const int opens = flood.served() + ROUNDS;
  EXPECT_EQ(3u, messages("Remote API connection open() requested").size());
  EXPECT_EQ(3u, messages("Started Remote API Server, listening on").size());
  EXPECT_EQ(3u, messages("no client connected to it, and a new session takes its place").size());
  EXPECT_TRUE(messages("Too many sessions").empty());
  // The flood's last sessions go by their delay, counted with the others.
  stopClock();
  advance(ServerManager::CONNECT_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(0u, clients());
  EXPECT_TRUE(messages("it never connected").empty());
  with([](ServerManager& m) { return m.stop(); });
  EXPECT_EQ(std::vector<std::string>{"Remote API connection open() requests answered from 127.0.0.1 " +
                                     korvCore::RepeatLimiter::moreText(static_cast<std::uint64_t>(opens - 3)) + "."},
            messages("open() requests answered"));
  EXPECT_EQ(1u, messages("Remote API sessions no client connected to, opened from 127.0.0.1 ... and ").size());
}

// At the cap the session that has been without a client longest goes at once: the
// oldest of those no client connected to, whatever their age. A session opened while
// the cap is full of such sessions is therefore taken only by the cap's worth of
// further opens: a client that connects before then keeps it, also through the opens
// that follow; one that has not connected by then has lost it.
TEST_F(SessionFloodTest, AtTheCapTheOldestSessionWithoutAClientGoesAndAClientKeepsItsSessionByConnectingInTime)
{
  constexpr std::size_t CAP = 4;
  with([](ServerManager& m) {
    m.setMaxSessions(CAP);
    return 0;
  });
  startServer();
  stopClock();  // one time for all: the order of the opens decides
  std::unique_ptr<zmq::socket_t> req;
  const auto open = [&] {
    RemoteApi::Connection::Response response;
    EXPECT_TRUE(rawOpen(*req, openOf("waits", "127.0.0.1"), response));
    return response.ports();
  };
  const auto sessionIds = [&] {
    std::vector<unsigned int> ids;
    for (const Session& session : sessions())
      ids.push_back(session.clientId);
    return ids;
  };
  struct Case {
    std::size_t opensBeforeConnecting;  // by the flood, after the client's own
    bool kept;
  };
  const Case cases[] = {{0, true}, {1, true}, {CAP - 1, true}, {CAP, false}, {2 * CAP, false}};
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.opensBeforeConnecting) + " opens before the connection";
    // A server of no sessions, and a peer that knows only it (a request sent on a
    // connection to the one before would be lost).
    req.reset();
    with([](ServerManager& m) { return m.stop() + m.start(); });
    ASSERT_TRUE(with([](ServerManager& m) { return m.isRunning(); }));
    req = std::make_unique<zmq::socket_t>(
        RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort()));
    std::vector<unsigned int> flood;
    for (std::size_t i = 0; i < CAP; ++i)
      flood.push_back(open().clientid());
    ASSERT_EQ(flood, sessionIds()) << label;
    // Full: the next open takes the oldest place at once.
    const RemoteApi::Connection::ClientPorts mine = open();
    ASSERT_NE(0u, mine.clientid()) << label << ": an open at the cap was refused";
    EXPECT_EQ((std::vector<unsigned int>{flood[1], flood[2], flood[3], mine.clientid()}), sessionIds())
        << label << ": not the oldest session without a client went";
    for (std::size_t i = 0; i < c.opensBeforeConnecting; ++i)
      ASSERT_NE(0u, open().clientid()) << label;
    // The client connects; its connection is read before the next open chooses.
    zmq::socket_t push(context_, zmq::socket_type::push);
    push.set(zmq::sockopt::linger, 0);
    if (c.kept) {
      const std::string monitor = "inproc://flood-test-connected-" + std::to_string(c.opensBeforeConnecting);
      ASSERT_EQ(0, zmq_socket_monitor(push.handle(), monitor.c_str(), ZMQ_EVENT_HANDSHAKE_SUCCEEDED));
      zmq::socket_t events(context_, zmq::socket_type::pair);
      events.connect(monitor);
      push.connect("tcp://127.0.0.1:" + std::to_string(mine.commandport()));
      Bytes event;
      EXPECT_TRUE(RemoteApiTest::receiveRaw(events, event)) << label << ": no handshake with the session's port";
      zmq_socket_monitor(push.handle(), nullptr, 0);
    } else {
      push.connect("tcp://127.0.0.1:" + std::to_string(mine.commandport()));
    }
    for (std::size_t i = 0; i < 2 * CAP; ++i)
      ASSERT_NE(0u, open().clientid()) << label;
    const std::vector<unsigned int> left = sessionIds();
    EXPECT_EQ(c.kept, std::find(left.begin(), left.end(), mine.clientid()) != left.end()) << label;
    EXPECT_EQ(CAP, left.size()) << label;
  }
}

// A client that connected since the last pass is there when an open at the cap
// chooses: the connections are read before the choice.
TEST_F(SessionFloodTest, AClientThatConnectedSinceTheLastPassKeepsItsSessionAtTheCap)
{
  with([](ServerManager& m) {
    m.setMaxSessions(1);
    return 0;
  });
  startServer();
  stopClock();
  zmq::socket_t req = RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort());
  RemoteApi::Connection::Response response;
  ASSERT_TRUE(rawOpen(req, openOf("connects", "127.0.0.1"), response));
  const unsigned int id = response.ports().clientid();
  ASSERT_NE(0u, id);
  stopPump();
  // The client connects; no pass reads its connection before the next open.
  zmq::socket_t push(context_, zmq::socket_type::push);
  push.set(zmq::sockopt::linger, 0);
  ASSERT_EQ(0, zmq_socket_monitor(push.handle(), "inproc://flood-test-handshake", ZMQ_EVENT_HANDSHAKE_SUCCEEDED));
  zmq::socket_t events(context_, zmq::socket_type::pair);
  events.connect("inproc://flood-test-handshake");
  push.connect("tcp://127.0.0.1:" + std::to_string(response.ports().commandport()));
  // ZeroMQ's handshake follows the server's accept, which its monitor reported.
  Bytes event;
  ASSERT_TRUE(RemoteApiTest::receiveRaw(events, event)) << "no handshake with the session's command port";
  zmq_socket_monitor(push.handle(), nullptr, 0);
  RemoteApi::Connection::Command command;
  *command.mutable_open() = openOf("takes", "127.0.0.1");
  const std::string request = command.SerializeAsString();
  RemoteApiTest::sendRaw(req, Bytes(request.begin(), request.end()));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the request arrives
  with([](ServerManager& m) { return m.processMessages(); });
  startPump();
  Bytes reply;
  ASSERT_TRUE(RemoteApiTest::receiveRaw(req, reply));
  ASSERT_TRUE(response.ParseFromArray(reply.data(), static_cast<int>(reply.size())));
  EXPECT_EQ(0u, response.ports().commandport()) << "the session of a client that had connected was taken";
  EXPECT_EQ(tooManyText(1), response.response().description());
  const std::vector<Session> left = sessions();
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(id, left[0].clientId);
}

// The host names an open may give: any a client's system can have, up to the
// longest one; and what the client library sends of them.
const std::string LONGEST_NAME(ServerManager::MAX_HOST_NAME_BYTES, 'n');
const std::string NAME_PAST_THE_LONGEST(ServerManager::MAX_HOST_NAME_BYTES + 1, 'n');
const std::string LABEL_OF_64(64, 'b');

// An open that names a client host that cannot be is refused with the reason and
// makes no session; one that leaves the fields out, or names a host that can be,
// is served.
TEST_F(SessionFloodTest, AnOpenNamingAnImpossibleHostIsRefusedWithTheReason)
{
  const std::string longName(5000, 'a');
  struct Case {
    const char* hostname;  // null: the field is left out
    const char* address;
    std::string refusal;   // empty: served
    std::size_t hostnameBytes = 0;  // when the name holds a NUL: its length
  };
  const std::vector<Case> cases = {
      {"", "10.0.0.1", "Impossible client host name: empty."},
      {longName.c_str(), "10.0.0.1", "Impossible client host name: 5000 bytes (at most 255)."},
      {NAME_PAST_THE_LONGEST.c_str(), "10.0.0.1", "Impossible client host name: 256 bytes (at most 255)."},
      {"bad\0name", "10.0.0.1", "Impossible client host name \"bad\\x00name\": it holds a NUL byte.", 8},
      {"host", "999.1.1.1", "Impossible client IP address \"999.1.1.1\": not an IPv4 or IPv6 address."},
      {"host", "", "Impossible client IP address: empty."},
      {"host", "1.2.3", "Impossible client IP address \"1.2.3\": not an IPv4 or IPv6 address."},
      {"host", "fe80::1%", "Impossible client IP address \"fe80::1%\": not an IPv4 or IPv6 address."},
      {"host", "fe80::1%e th0", "Impossible client IP address \"fe80::1%e th0\": not an IPv4 or IPv6 address."},
      {nullptr, "999.1.1.1", "Impossible client IP address \"999.1.1.1\": not an IPv4 or IPv6 address."},
      {"harbour-pc.example.org", "192.168.10.7", ""},
      {"HARBOUR_PC", "::1", ""},
      {"fqdn.example.org.", "fe80::1%eth0", ""},
      // What systems call themselves without being DNS names: the kernel's name
      // before anything set one, Linux's 64-byte label, letters beyond ASCII, a
      // space, bytes that are not UTF-8, an escape sequence (shown quoted).
      {"(none)", "10.0.0.1", ""},
      {LABEL_OF_64.c_str(), "10.0.0.1", ""},
      {"b\xC3\xBCro-pc", "10.0.0.1", ""},
      {"my host", "10.0.0.1", ""},
      {"a..b", "10.0.0.1", ""},
      {"b\xFCro", "10.0.0.1", ""},
      {"bad\x1b[2Jname", "10.0.0.1", ""},
      {LONGEST_NAME.c_str(), "10.0.0.1", ""},
      {nullptr, nullptr, ""},
  };
  startServer();
  zmq::socket_t req = RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort());
  std::size_t sessions = 0;
  for (const Case& c : cases) {
    const std::string hostname =
        c.hostname == nullptr ? std::string() : std::string(c.hostname, c.hostnameBytes ? c.hostnameBytes : std::strlen(c.hostname));
    const std::string name = c.hostname == nullptr ? "(left out)" : hostname.substr(0, 30);
    RemoteApi::Connection::OpenConnection open = openOf(nullptr, c.address);
    if (c.hostname != nullptr)
      open.set_clienthostname(hostname);
    RemoteApi::Connection::Response response;
    ASSERT_TRUE(rawOpen(req, open, response)) << name;
    if (c.refusal.empty()) {
      EXPECT_NE(0u, response.ports().commandport()) << name;
      EXPECT_FALSE(response.has_response()) << name;
      ++sessions;
    } else {
      EXPECT_EQ(0u, response.ports().commandport()) << name;
      EXPECT_EQ(0u, response.ports().clientid()) << name;
      EXPECT_EQ(RemoteApi::RETURN_INVALID_ARGUMENTS, response.response().returncode()) << name;
      EXPECT_EQ(c.refusal, response.response().description()) << name;
    }
    EXPECT_EQ(sessions, clients()) << name;
  }
}

// The client library sends of its host only what the server takes, whatever its
// system's name and address: with a name the server would refuse, or without an
// address of its own (only loopback), it still opens a session. The session holds
// what it sent.
TEST_F(SessionFloodTest, TheClientLibraryOpensASessionWhateverItsHostIsCalled)
{
  struct Case {
    std::string hostname;
    std::string address;
    bool nameSent;
    bool addressSent;
  };
  const std::vector<Case> cases = {
      {"(none)", "10.0.0.1", true, true},
      {LABEL_OF_64, "10.0.0.1", true, true},
      {"b\xC3\xBCro-pc", "10.0.0.1", true, true},
      {"my host", "fe80::1%eth0", true, true},
      {LONGEST_NAME, "10.0.0.1", true, true},
      {NAME_PAST_THE_LONGEST, "10.0.0.1", false, true},
      {"", "", false, false},
      {std::string("a\0b", 3), "999.1.1.1", false, false},
  };
  startServer();
  for (const Case& c : cases) {
    const std::string name = c.hostname.substr(0, 30);
    // The library's rule is the server's: what it leaves out is what the server
    // would refuse.
    EXPECT_EQ(c.nameSent, RemoteApiLibrary::impossibleClientHostName(c.hostname).empty()) << name;
    EXPECT_EQ(c.addressSent, RemoteApiLibrary::impossibleClientIpAddress(c.address).empty()) << name;
    auto discovery = this->discovery();
    discovery->setHostname(c.hostname);
    discovery->setIpAddress(c.address);
    std::unique_ptr<Client> client = discovery->createClient();
    ASSERT_NE(nullptr, client) << name << ": " << discovery->getLastError();
    const std::vector<Session> open = sessions();
    const auto session =
        std::find_if(open.begin(), open.end(), [&](const Session& s) { return s.clientId == client->clientId(); });
    ASSERT_NE(open.end(), session) << name;
    EXPECT_EQ(c.nameSent ? c.hostname : std::string(), session->hostname) << name;
    EXPECT_EQ(c.addressSent ? c.address : std::string(), session->ipAddress) << name;
    std::string error;
    EXPECT_FALSE(client->gracefulClose(RemoteApiTest::PATIENCE_MS, &error)) << name << ": " << error;
  }
  // The default: the system's own name and address.
  auto discovery = this->discovery();
  std::unique_ptr<Client> client = discovery->createClient();
  ASSERT_NE(nullptr, client) << discovery->getLastError();

  // A refusal reads as one: what the server said.
  const std::size_t limit = with([](ServerManager& m) {
    m.setMaxSessions(m.openSessionCount());
    return m.openSessionCount();
  });
  EXPECT_EQ(nullptr, discovery->createClient());
  EXPECT_EQ("The server refused the session: Too many sessions (limit " + std::to_string(limit) + ").",
            discovery->getLastError());
}

// At the cap, an impossible open takes no one's place; its refusals are three
// lines and a count.
TEST_F(SessionFloodTest, ImpossibleOpensTakeNoPlaceAndCostAFewLines)
{
  with([](ServerManager& m) {
    m.setMaxSessions(1);
    return 0;
  });
  startServer();
  stopClock();
  zmq::socket_t req = RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort());
  RemoteApi::Connection::Response response;
  ASSERT_TRUE(rawOpen(req, openOf("waiting", "127.0.0.1"), response));
  const unsigned int waiting = response.ports().clientid();
  ASSERT_NE(0u, waiting);
  constexpr int IMPOSSIBLE = 100;
  for (int i = 0; i < IMPOSSIBLE; ++i) {
    ASSERT_TRUE(rawOpen(req, openOf("host", "999.1.1.1"), response));
    ASSERT_EQ(RemoteApi::RETURN_INVALID_ARGUMENTS, response.response().returncode());
  }
  const std::vector<Session> left = sessions();
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(waiting, left[0].clientId);
  EXPECT_EQ(3u, messages("Remote API connection open() refused: Impossible client IP address").size());
  with([](ServerManager& m) { return m.stop(); });
  EXPECT_EQ(std::vector<std::string>{"Remote API connection open() requests naming an impossible client host refused "
                                     "from 127.0.0.1 ... and 97 more."},
            messages("naming an impossible client host"));
}

}  // namespace

}  // namespace sessionFloodTestFile
