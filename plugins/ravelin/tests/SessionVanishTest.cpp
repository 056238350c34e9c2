// Sessions of clients that went away without a close request: dropped by this
// process (its sockets closed) or by a child process killed with its sessions
// open. Their places are free again for the next client, whatever time-out they
// set; clients still connected keep theirs, silent or not, at the cap too.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "plugins/ravelin/tests/SessionTestSupport.h"

extern char** environ;

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace sessionVanishTestFile
{

namespace {

using RemoteApiLibrary::Client;
using RemoteApiLibrary::DiscoveryClient;
using RemoteApiPlugin::ServerManager;
using RemoteApiTest::Bytes;

// ravelin_drop_client, opening `count` sessions on the port and keeping them
// until it is killed.
class DropClientProcess {
public:
  DropClientProcess(unsigned short port, unsigned int count)
  {
    const char* program = std::getenv("KORV_RAVELIN_DROP_CLIENT");
    if (program == nullptr || ::pipe(pipe_) != 0)
      return;
    const std::string portText = std::to_string(port);
    const std::string countText = std::to_string(count);
    std::vector<char*> argv{const_cast<char*>(program), const_cast<char*>(portText.c_str()),
                            const_cast<char*>(countText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_[0]);
    if (posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_[1]);
    pipe_[1] = -1;
  }
  ~DropClientProcess()
  {
    kill();
    if (pipe_[0] >= 0)
      ::close(pipe_[0]);
  }

  // Waits until it says its sessions are open; false when it ended first.
  bool waitUntilOpen()
  {
    if (pid_ <= 0)
      return false;
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * RemoteApiTest::PATIENCE_MS);
    while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{pipe_[0], POLLIN, 0};
      if (::poll(&readable, 1, 100) <= 0)
        continue;
      char buffer[64];
      const ssize_t got = ::read(pipe_[0], buffer, sizeof buffer);
      if (got <= 0)
        return false;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out.rfind("OPEN ", 0) == 0;
  }
  // Ends it at once: its sockets close as its process goes.
  void kill()
  {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

private:
  pid_t pid_ = 0;
  int pipe_[2] = {-1, -1};
};

class SessionVanishTest : public ravelinTest::ManagerFixture {
protected:
  // Opens a session and has one command answered. An open is tried again while
  // the server refuses it: the place it needs may still be held by a session
  // whose client's connection is closing.
  std::unique_ptr<Client> openAnswered(DiscoveryClient& discovery)
  {
    std::unique_ptr<Client> client;
    EXPECT_TRUE(RemoteApiTest::waitFor([&] {
      client = discovery.createClient();
      return client != nullptr;
    })) << discovery.getLastError();
    if (client == nullptr)
      return nullptr;
    EXPECT_TRUE(answers(*client));
    return client;
  }
  // How long a session's answer over loopback may take: a deadline of the test's
  // own, so that a session gone fails with the reason.
  static constexpr unsigned int ANSWER_MS = 10000;
  static testing::AssertionResult answers(Client& client)
  {
    std::uint16_t sequence = 0;
    RemoteApi::Response reply;
    if (client.sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) == 0 &&
        client.getResponse(sequence, reply, ANSWER_MS) == 0)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "session " << client.clientId() << " did not answer within " << ANSWER_MS
                                       << " ms: it is gone";
  }
  // Drops the client's stream without a close request (a client without a
  // discovery port cannot send one).
  static void dropWithoutClose(std::unique_ptr<Client> client)
  {
    client->setDiscoveryPort(0);
    client.reset();
  }
  std::size_t withoutClient()
  {
    return with([](ServerManager& m) { return m.sessionsWithoutClient(); });
  }
  // The messages that contain `text`.
  std::vector<std::string> messages(const std::string& text, korvNotify::NotifySeverity severity)
  {
    std::vector<std::string> found;
    for (const korvNotify::Message& message : quiet_.messages())
      if (message.severity == severity && message.text.find(text) != std::string::npos)
        found.push_back(message.text);
    return found;
  }
};

TEST_F(SessionVanishTest, AHundredAndFiftySessionsDroppedWithoutACloseLeaveRoomForTheNextClient)
{
  startServer();
  // Until the end, the places of the sessions that lost their clients are free
  // only for an open that needs them; the delay after which they go by themselves
  // does not pass.
  stopClock();
  auto discovery = this->discovery();
  // 90 sessions of this process, each opened, asked once and dropped; the later
  // ones find the places of the earlier ones still taken, up to the cap.
  constexpr int DROPPED_HERE = 90;
  for (int i = 0; i < DROPPED_HERE; ++i) {
    auto client = openAnswered(*discovery);
    ASSERT_NE(nullptr, client) << "session " << i;
    dropWithoutClose(std::move(client));
  }
  // 60 of two processes killed with their sessions open.
  constexpr unsigned int PER_PROCESS = 30;
  for (int round = 0; round < 2; ++round) {
    DropClientProcess child(manager_->discoveryPort(), PER_PROCESS);
    const char* program = std::getenv("KORV_RAVELIN_DROP_CLIENT");
    ASSERT_TRUE(child.waitUntilOpen()) << "round " << round << " of " << (program ? program : "(no KORV_RAVELIN_DROP_CLIENT)");
    child.kill();
  }

  auto client = openAnswered(*discovery);
  ASSERT_NE(nullptr, client);
  EXPECT_EQ(ServerManager::MAX_SESSIONS, clients());
  // The others go by themselves, without an open that needs their places.
  ASSERT_TRUE(RemoteApiTest::waitFor([&] { return withoutClient() + 1 == clients(); }));
  advance(ServerManager::RECONNECT_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(1u, clients());
  EXPECT_EQ(0u, withoutClient());
  EXPECT_EQ(std::size_t{DROPPED_HERE + 2 * PER_PROCESS},
            messages(": it is no longer connected", korvNotify::NOTIFY_DEBUG_INFO).size());
  EXPECT_TRUE(answers(*client));
}

TEST_F(SessionVanishTest, ConnectedClientsKeepTheirSessionsSilentOrNotAlsoAtTheCap)
{
  with([](ServerManager& m) {
    m.setMaxSessions(3);
    return 0;
  });
  startServer();
  auto discovery = this->discovery();
  std::vector<std::unique_ptr<Client>> silent;
  for (int i = 0; i < 2; ++i)
    silent.push_back(openAnswered(*discovery));
  ASSERT_NE(nullptr, silent.back());
  // An open request whose client never connects to its session.
  {
    zmq::socket_t req = RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, manager_->discoveryPort());
    RemoteApi::Connection::Command open;
    open.mutable_open()->set_clientdescription("never connects");
    const std::string request = open.SerializeAsString();
    RemoteApiTest::sendRaw(req, Bytes(request.begin(), request.end()));
    Bytes reply;
    ASSERT_TRUE(RemoteApiTest::receiveRaw(req, reply));
  }
  EXPECT_EQ(3u, clients());
  advance(ServerManager::CONNECT_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(2u, clients());
  EXPECT_EQ(1u, messages("Disconnecting client 3: it never connected", korvNotify::NOTIFY_DEBUG_INFO).size());
  silent.push_back(openAnswered(*discovery));
  ASSERT_NE(nullptr, silent.back());

  // Full, of clients that are there: every further open is refused, and the
  // refusals are reported as three lines and one count.
  quiet_.clear();
  constexpr int REFUSED = 100;
  for (int i = 0; i < REFUSED; ++i) {
    ASSERT_EQ(nullptr, discovery->createClient()) << "open " << i << " at the cap took a connected client's session";
    ASSERT_EQ("The server refused the session: Too many sessions (limit 3).",
              discovery->getLastError());
  }
  advance(200.0);  // silent all along, within their time-out
  EXPECT_EQ(3u, clients());
  for (const auto& client : silent)
    EXPECT_TRUE(answers(*client));
  EXPECT_EQ(3u, messages("Remote API connection open() refused: Too many sessions (limit 3).",
                         korvNotify::NOTIFY_WARN).size());
  EXPECT_EQ(std::vector<std::string>{"Remote API connection open() requests refused from 127.0.0.1 ... and 97 more."},
            messages("requests refused", korvNotify::NOTIFY_WARN));
}

TEST_F(SessionVanishTest, AClientThatConnectsAgainKeepsItsSession)
{
  startServer();
  stopClock();  // the time a reconnect takes here does not count
  unsigned short commandPort = 0;
  unsigned short responsePort = 0;
  openRawSession("reconnects", commandPort, responsePort);
  if (HasFatalFailure())
    return;
  zmq::socket_t pull = RemoteApiTest::connectLoopback(context_, zmq::socket_type::pull, responsePort);
  auto push = std::make_unique<zmq::socket_t>(
      RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, commandPort));
  ASSERT_TRUE(RemoteApiTest::waitFor([&] { return withoutClient() == 0; }));
  push.reset();
  ASSERT_TRUE(RemoteApiTest::waitFor([&] { return withoutClient() == 1; }));
  push = std::make_unique<zmq::socket_t>(RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, commandPort));
  ASSERT_TRUE(RemoteApiTest::waitFor([&] { return withoutClient() == 0; }));

  advance(ServerManager::RECONNECT_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(1u, clients());
  RemoteApiTest::sendRaw(*push, RemoteApiTest::frame(1, {0x12, 0x00}));
  Bytes frame;
  ASSERT_TRUE(RemoteApiTest::waitFor([&] { return RemoteApiTest::receiveRaw(pull, frame, 20) && frame.size() > 2; }));
  EXPECT_EQ(1, frame[1]);
}

}  // namespace

}  // namespace sessionVanishTestFile
