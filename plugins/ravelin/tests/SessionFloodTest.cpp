// Open requests that no client follows: a program that opens in a loop and never
// connects (or whose connections fail and that opens again) cannot keep a client
// that does connect out, and its lines on the output stay few. Opens that name a
// client host that cannot be are refused.

#include <gtest/gtest.h>

#include <atomic>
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
protected:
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

// A program opens sessions in a loop as fast as it is answered and connects to
// none; meanwhile a client opens, is answered and closes, again and again. Every
// one of its opens is served: at the cap it takes the place of the session that
// has been without a client longest.
TEST_F(SessionFloodTest, AnOpenFloodNeverLocksOutAClientThatConnects)
{
  startServer();
  stopClock();  // no session goes by its own delay: only the cap makes room
  std::atomic<bool> flooding{true};
  std::atomic<int> floodOpens{0};
  std::atomic<int> floodRefused{0};
  std::thread flood([&] {
    zmq::context_t context;
    zmq::socket_t req = RemoteApiTest::connectLoopback(context, zmq::socket_type::req, manager_->discoveryPort());
    const RemoteApi::Connection::OpenConnection open = openOf("flood", "127.0.0.1");
    while (flooding) {
      RemoteApi::Connection::Response response;
      if (!rawOpen(req, open, response))
        break;
      ++floodOpens;
      if (response.ports().commandport() == 0)
        ++floodRefused;
    }
  });
  // The cap is full of sessions nobody connected to.
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    return openSessions() == ServerManager::MAX_SESSIONS && withoutClient() == ServerManager::MAX_SESSIONS;
  }));

  auto discovery = this->discovery();
  constexpr int ROUNDS = 25;
  int served = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    std::unique_ptr<Client> client = discovery->createClient();
    EXPECT_NE(nullptr, client) << "round " << round << ": " << discovery->getLastError();
    if (client == nullptr)
      continue;
    std::uint16_t sequence = 0;
    RemoteApi::Response reply;
    std::string error;
    const bool answered = client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) == 0 &&
                          client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS) == 0;
    EXPECT_TRUE(answered) << "round " << round;
    EXPECT_FALSE(client->gracefulClose(RemoteApiTest::PATIENCE_MS, &error)) << "round " << round << ": " << error;
    served += answered;
  }
  const int opensDuringTheRounds = floodOpens.load();
  flooding = false;
  flood.join();
  EXPECT_EQ(ROUNDS, served);
  EXPECT_EQ(0, floodRefused.load());  // the flood took the places of its own sessions
  EXPECT_GT(opensDuringTheRounds, static_cast<int>(ServerManager::MAX_SESSIONS));
  EXPECT_EQ(ServerManager::MAX_SESSIONS, openSessions());

  // The opens of one peer put three lines of each kind on the output, and one
  // count when the server stops.
  const int opens = floodOpens.load() + ROUNDS;
  EXPECT_EQ(3u, messages("Remote API connection open() requested").size());
  EXPECT_EQ(3u, messages("Started Remote API Server, listening on").size());
  EXPECT_EQ(3u, messages("no client connected to it, and a new session takes its place").size());
  // The flood's last sessions go by their delay, counted with the others.
  advance(ServerManager::CONNECT_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(0u, clients());
  EXPECT_TRUE(messages("it never connected").empty());
  with([](ServerManager& m) { return m.stop(); });
  EXPECT_EQ(std::vector<std::string>{"Remote API connection open() requests answered from 127.0.0.1 " +
                                     korvCore::RepeatLimiter::moreText(static_cast<std::uint64_t>(opens - 3)) + "."},
            messages("open() requests answered"));
  EXPECT_EQ(1u, messages("Remote API sessions no client connected to, opened from 127.0.0.1 ... and ").size());
}

// An open that names a client host that cannot be is refused with the reason and
// makes no session; one that leaves the fields out, or names a host that can be,
// is served.
TEST_F(SessionFloodTest, AnOpenNamingAnImpossibleHostIsRefusedWithTheReason)
{
  const std::string longName(5000, 'a');
  const std::string longLabel(64, 'b');
  struct Case {
    const char* hostname;  // null: the field is left out
    const char* address;
    std::string refusal;   // empty: served
  };
  const std::vector<Case> cases = {
      {"", "10.0.0.1", "Impossible client host name: empty."},
      {longName.c_str(), "10.0.0.1", "Impossible client host name: 5000 bytes (at most 253)."},
      {"two words", "10.0.0.1", "Impossible client host name \"two words\": not a host name."},
      {"a..b", "10.0.0.1", "Impossible client host name \"a..b\": not a host name."},
      {longLabel.c_str(), "10.0.0.1", "Impossible client host name \"" + longLabel + "\": not a host name."},
      {"bad\x1b[2Jname", "10.0.0.1", "Impossible client host name \"bad\\x1B[2Jname\": not a host name."},
      {"host", "999.1.1.1", "Impossible client IP address \"999.1.1.1\": not an IPv4 or IPv6 address."},
      {"host", "", "Impossible client IP address: empty."},
      {"host", "1.2.3", "Impossible client IP address \"1.2.3\": not an IPv4 or IPv6 address."},
      {"host", "fe80::1%", "Impossible client IP address \"fe80::1%\": not an IPv4 or IPv6 address."},
      {nullptr, "999.1.1.1", "Impossible client IP address \"999.1.1.1\": not an IPv4 or IPv6 address."},
      {"harbour-pc.example.org", "192.168.10.7", ""},
      {"HARBOUR_PC", "::1", ""},
      {"fqdn.example.org.", "fe80::1%eth0", ""},
      {nullptr, nullptr, ""},
  };
  startServer();
  zmq::socket_t req = RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort());
  std::size_t sessions = 0;
  for (const Case& c : cases) {
    const std::string name = c.hostname == nullptr ? "(none)" : std::string(c.hostname).substr(0, 30);
    RemoteApi::Connection::Response response;
    ASSERT_TRUE(rawOpen(req, openOf(c.hostname, c.address), response)) << name;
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

  // The client library says why.
  auto discovery = this->discovery();
  discovery->setIpAddress("999.1.1.1");
  EXPECT_EQ(nullptr, discovery->createClient());
  EXPECT_EQ("Server is unable to allocate command and response ports. Impossible client IP address \"999.1.1.1\": "
            "not an IPv4 or IPv6 address.",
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
  std::vector<const RemoteApiPlugin::ServerHandle*> handles;
  with([&](ServerManager& m) {
    m.getClients(handles);
    return 0;
  });
  ASSERT_EQ(1u, handles.size());
  EXPECT_EQ(waiting, handles[0]->clientId());
  EXPECT_EQ(3u, messages("Remote API connection open() refused: Impossible client IP address").size());
  with([](ServerManager& m) { return m.stop(); });
  EXPECT_EQ(std::vector<std::string>{"Remote API connection open() requests naming an impossible client host refused "
                                     "from 127.0.0.1 ... and 97 more."},
            messages("naming an impossible client host"));
}

}  // namespace

}  // namespace sessionFloodTestFile
