// A client whose host stops answering without closing anything (a network cut,
// a machine suspended): no FIN, no reset, only silence. The test runs in a
// network namespace of its own, with a loopback interface it can take down; the
// server's side of the connection must notice by itself. (Its own program: the
// namespace stays with the process.)

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "plugins/ravelin/tests/SessionTestSupport.h"

namespace {

using RemoteApiPlugin::ServerManager;

// Sets the loopback interface of this network namespace up or down.
bool setLoopback(bool up)
{
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0)
    return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool done = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  if (done) {
    request.ifr_flags = static_cast<short>(up ? (request.ifr_flags | IFF_UP) : (request.ifr_flags & ~IFF_UP));
    done = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  }
  ::close(fd);
  return done;
}

class VanishedHostTest : public ravelinTest::ManagerFixture {
protected:
  void SetUp() override
  {
    // Before ZeroMQ starts its threads (at its first socket): they take the
    // namespace of the thread that makes them. Without privileges, a user
    // namespace of its own gives the rights over the network one.
    if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
      GTEST_SKIP() << "no network namespace of its own here: " << std::strerror(errno);
    ASSERT_TRUE(setLoopback(true)) << std::strerror(errno);
    ManagerFixture::SetUp();
  }
  void TearDown() override
  {
    setLoopback(true);
    ManagerFixture::TearDown();
  }
  std::size_t withoutClient()
  {
    return with([](ServerManager& m) { return m.sessionsWithoutClient(); });
  }
  static bool answers(RemoteApiLibrary::Client& client)
  {
    std::uint16_t sequence = 0;
    RemoteApi::Response reply;
    return client.sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) == 0 &&
           client.getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS) == 0;
  }
};

TEST_F(VanishedHostTest, TheSessionOfAClientWhoseHostStopsAnsweringGoes)
{
  startServer();
  auto discovery = this->discovery();
  auto client = discovery->createClient();
  ASSERT_NE(nullptr, client) << discovery->getLastError();
  ASSERT_TRUE(answers(*client));
  ASSERT_TRUE(RemoteApiTest::waitFor([&] { return withoutClient() == 0; }));

  ASSERT_TRUE(setLoopback(false)) << std::strerror(errno);
  // The client's side closes nothing, and can tell no one it left.
  client->setDiscoveryPort(0);
  client.reset();
  EXPECT_TRUE(RemoteApiTest::waitFor([&] { return withoutClient() == 1; }));
  advance(ServerManager::RECONNECT_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(0u, clients());

  ASSERT_TRUE(setLoopback(true)) << std::strerror(errno);
  auto next = discovery->createClient();
  ASSERT_NE(nullptr, next) << discovery->getLastError();
  EXPECT_TRUE(answers(*next));
}

}  // namespace
