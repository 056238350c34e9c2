// A thousand sessions that come and go: half are closed by the client library,
// half are left by a raw peer that just closes its sockets and are dropped when
// they time out. Descriptors return to their baseline and the heap stays flat.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>

#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "plugins/ravelin/tests/SessionTestSupport.h"

#include "cmake/KorvSanitizers.h"

#if defined(KORV_ASAN_BUILD) || defined(KORV_TSAN_BUILD)
// The sanitizer runtime's count of bytes in use (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define KORV_SANITIZER_HEAP 1
#endif

namespace {

using RemoteApiTest::Bytes;

std::int64_t heapInUse()
{
#ifdef KORV_SANITIZER_HEAP
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

class SessionFaultTest : public ravelinTest::ManagerFixture {
protected:
  // Opens a session with raw sockets, sends one command, reads its reply and
  // leaves without a close request.
  void rawCycle()
  {
    unsigned short commandPort = 0;
    unsigned short responsePort = 0;
    openRawSession("raw peer", commandPort, responsePort);
    if (HasFatalFailure())
      return;
    zmq::socket_t push = RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, commandPort);
    zmq::socket_t pull = RemoteApiTest::connectLoopback(context_, zmq::socket_type::pull, responsePort);
    Bytes frame;
    ASSERT_TRUE(RemoteApiTest::waitFor([&] {
      RemoteApiTest::sendRaw(push, {});
      return RemoteApiTest::receiveRaw(pull, frame, 20);
    }));
    RemoteApiTest::sendRaw(push, RemoteApiTest::frame(0, {0x12, 0x00}));
    ASSERT_TRUE(RemoteApiTest::waitFor([&] { return RemoteApiTest::receiveRaw(pull, frame, 20) && frame.size() > 2; }));
  }

  void libraryCycle()
  {
    auto discovery = this->discovery();
    auto client = discovery->createClient();
    ASSERT_NE(nullptr, client) << discovery->getLastError();
    std::uint16_t sequence = 0;
    ASSERT_EQ(0, client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence));
    RemoteApi::Response reply;
    ASSERT_EQ(0, client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS));
    std::string error;
    ASSERT_FALSE(client->gracefulClose(RemoteApiTest::PATIENCE_MS, &error)) << error;
  }
};

TEST_F(SessionFaultTest, AThousandSessionsLeaveNothingBehind)
{
  startServer();
  constexpr int CYCLES = 1000;
  int descriptors = 0;
  std::int64_t heap = 0;
  for (int cycle = 0; cycle < CYCLES; ++cycle) {
    if (cycle % 2 == 0)
      libraryCycle();
    else
      rawCycle();
    ASSERT_FALSE(HasFatalFailure()) << "cycle " << cycle;
    advance(301.0);  // past the close delay and the time-out: both kinds go
    ASSERT_EQ(0u, clients()) << "cycle " << cycle;
    if (cycle == 99) {
      ASSERT_TRUE(RemoteApiTest::waitFor([&] {
        const int now = RemoteApiTest::openDescriptorCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return now == RemoteApiTest::openDescriptorCount();
      }));
      descriptors = RemoteApiTest::openDescriptorCount();
      heap = heapInUse();
    }
  }
  EXPECT_TRUE(RemoteApiTest::waitFor([&] { return RemoteApiTest::openDescriptorCount() <= descriptors; }))
      << RemoteApiTest::openDescriptorCount() << " descriptors open, " << descriptors << " at cycle 100";
  const std::int64_t grown = heapInUse() - heap;
  EXPECT_LT(grown, 1 << 20) << "heap grew by " << grown << " bytes since cycle 100";
}

}  // namespace
