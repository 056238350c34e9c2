// The session limits at their edges: open sessions against MAX_SESSIONS, the
// sessions that asked to close against MAX_CLOSING_SESSIONS, and a client that
// opens, asks and closes in a loop, four at a time, as a script run over and
// over does. Descriptors and memory are read from /proc/self.

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "plugins/ravelin/tests/SessionTestSupport.h"

#include "cmake/KorvSanitizers.h"

#if defined(KORV_ASAN_BUILD) || defined(KORV_TSAN_BUILD)

// The sanitizer runtime's count of bytes in use (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define KORV_SANITIZER_HEAP 1
#endif
#if defined(KORV_ASAN_BUILD)
// Hands the freed blocks held in quarantine back to the allocator.
extern "C" void __sanitizer_purge_allocator();
#endif

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace sessionLimitTestFile
{

namespace {

using RemoteApiLibrary::Client;
using RemoteApiPlugin::ServerManager;

// Records the client ids of the sessions the manager drops, in order.
class DropRecorder : public ServerManager::Observer {
public:
  void newClient(const RemoteApiPlugin::ServerHandle&) override {}
  void deletingServer(const RemoteApiPlugin::ServerHandle& handle) override { dropped.push_back(handle.clientId()); }
  void isRunningChanged(bool) override {}
  std::vector<unsigned int> dropped;
};

// Resident memory of this process, from /proc/self/statm, after the freed memory
// went back to the operating system where the allocator allows it. The
// sanitizers' allocators keep much of it (AddressSanitizer holds up to 256 MiB
// of freed blocks back from reuse), so their builds also count the bytes in use.
#ifdef KORV_SANITIZER_HEAP
constexpr std::int64_t RESIDENT_MARGIN = 128 << 20;
#else
constexpr std::int64_t RESIDENT_MARGIN = 8 << 20;
#endif

std::int64_t residentBytes()
{
#if defined(KORV_ASAN_BUILD)
  __sanitizer_purge_allocator();
#elif !defined(KORV_TSAN_BUILD)
  malloc_trim(0);
#endif
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

std::int64_t heapInUse()
{
#ifdef KORV_SANITIZER_HEAP
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

class SessionLimitTest : public ravelinTest::ManagerFixture {
protected:
  void SetUp() override
  {
    ManagerFixture::SetUp();
    manager_->addObserver(drops_);
  }

  std::unique_ptr<Client> open(RemoteApiLibrary::DiscoveryClient& discovery)
  {
    auto client = discovery.createClient();
    EXPECT_NE(nullptr, client) << discovery.getLastError();
    return client;
  }
  // A close request through the discovery service, answered RETURN_OK.
  void close(RemoteApiLibrary::DiscoveryClient& discovery, const Client& client)
  {
    ASSERT_EQ(0, discovery.closeClient(client.serverId(), client.clientId())) << discovery.getLastError();
  }
  std::size_t openSessions()
  {
    return with([](ServerManager& m) { return m.openSessionCount(); });
  }
  std::vector<unsigned int> dropped()
  {
    return with([this](ServerManager&) { return drops_->dropped; });
  }

  std::shared_ptr<DropRecorder> drops_ = std::make_shared<DropRecorder>();
};

TEST_F(SessionLimitTest, OnlyOpenSessionsCountAgainstTheLimit)
{
  startServer();
  auto discovery = this->discovery();
  std::vector<std::unique_ptr<Client>> sessions;
  for (std::size_t i = 0; i < ServerManager::MAX_SESSIONS; ++i) {
    sessions.push_back(open(*discovery));
    ASSERT_NE(nullptr, sessions.back());
    EXPECT_EQ(i + 1, sessions.back()->clientId());
  }
  EXPECT_EQ(nullptr, discovery->createClient());
  EXPECT_EQ("The server refused the session: Too many sessions (limit 64).",
            discovery->getLastError());

  // One asks to close: its place is free at once, though it waits out its delay.
  ASSERT_NO_FATAL_FAILURE(close(*discovery, *sessions[10]));
  auto next = open(*discovery);
  ASSERT_NE(nullptr, next);
  EXPECT_EQ(ServerManager::MAX_SESSIONS + 1, next->clientId());  // the refused open used no id
  EXPECT_EQ(ServerManager::MAX_SESSIONS + 1, clients());
  EXPECT_EQ(ServerManager::MAX_SESSIONS, openSessions());
  EXPECT_EQ(nullptr, discovery->createClient());
  EXPECT_TRUE(dropped().empty());

  advance(ServerManager::CLOSE_PENDING_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ((std::vector<unsigned int>{11}), dropped());
  EXPECT_EQ(ServerManager::MAX_SESSIONS, clients());
}

TEST_F(SessionLimitTest, ClosingSessionsAreBoundedOnTheirOwnAndTheOldestGoesFirst)
{
  startServer();
  auto discovery = this->discovery();
  std::vector<std::unique_ptr<Client>> sessions;
  for (std::size_t i = 0; i < ServerManager::MAX_CLOSING_SESSIONS + 1; ++i) {
    sessions.push_back(open(*discovery));
    ASSERT_NE(nullptr, sessions.back());
    ASSERT_NO_FATAL_FAILURE(close(*discovery, *sessions.back()));
  }
  // The last close request found the waiting sessions full: the first one went.
  EXPECT_EQ((std::vector<unsigned int>{1}), dropped());
  EXPECT_EQ(ServerManager::MAX_CLOSING_SESSIONS, clients());
  EXPECT_EQ(0u, openSessions());
  // A second request for a waiting session keeps its place.
  ASSERT_NO_FATAL_FAILURE(close(*discovery, *sessions[1]));
  EXPECT_EQ((std::vector<unsigned int>{1}), dropped());
  auto more = open(*discovery);
  ASSERT_NE(nullptr, more);
  ASSERT_NO_FATAL_FAILURE(close(*discovery, *more));
  EXPECT_EQ((std::vector<unsigned int>{1, 2}), dropped());

  // The others still go when their delay is over, in the order they opened.
  advance(ServerManager::CLOSE_PENDING_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(0u, clients());
  const std::vector<unsigned int> all = dropped();
  ASSERT_EQ(ServerManager::MAX_CLOSING_SESSIONS + 2, all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(i + 1, all[i]);
}

// A script run in a loop: 1,000 sessions, four open at a time, each opened,
// negotiated, asked one question and closed.
TEST_F(SessionLimitTest, AThousandOpenAskCloseCyclesFourAtATime)
{
  constexpr int THREADS = 4;
  constexpr int CYCLES = 1000;
  startServer();
  std::atomic<int> refused{0};
  std::atomic<int> failed{0};
  std::atomic<unsigned int> highestId{0};
  const auto cycles = [&](int count) {
    auto discovery = this->discovery();
    unsigned int previous = 0;
    for (int i = 0; i < count; ++i) {
      auto client = discovery->createClient();
      if (client == nullptr) {
        ++refused;
        ADD_FAILURE() << discovery->getLastError();
        continue;
      }
      // Ids rise, also across the threads' interleaving.
      if (client->clientId() <= previous)
        ++failed;
      previous = client->clientId();
      unsigned int highest = highestId.load();
      while (previous > highest && !highestId.compare_exchange_weak(highest, previous)) {
      }
      std::uint16_t sequence = 0;
      RemoteApi::Response reply;
      std::string error;
      if (client->sendMessage(std::vector<unsigned char>{0x12, 0x00}, sequence) != 0 ||
          client->getResponse(sequence, reply, RemoteApiTest::PATIENCE_MS) != 0 ||
          client->gracefulClose(RemoteApiTest::PATIENCE_MS, &error))
        ++failed;
    }
  };
  const auto inThreads = [&](int perThread) {
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
      threads.emplace_back(cycles, perThread);
    for (std::thread& thread : threads)
      thread.join();
  };
  // Warm-up: ZeroMQ's threads, the schema, the allocator's first blocks.
  constexpr int WARM_UP = 5;
  inThreads(WARM_UP);
  advance(ServerManager::CLOSE_PENDING_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  ASSERT_EQ(0u, clients());
  quiet_.clear();  // the messages of the sessions are kept
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    const int now = RemoteApiTest::openDescriptorCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return now == RemoteApiTest::openDescriptorCount();
  }));
  const int descriptors = RemoteApiTest::openDescriptorCount();
  const std::int64_t resident = residentBytes();
  const std::int64_t heap = heapInUse();

  inThreads(CYCLES / THREADS);
  EXPECT_EQ(0, refused.load());
  EXPECT_EQ(0, failed.load());
  EXPECT_EQ(static_cast<unsigned int>(THREADS * WARM_UP + CYCLES), highestId.load());
  EXPECT_LE(clients(), ServerManager::MAX_CLOSING_SESSIONS);  // the rest were dropped early

  advance(ServerManager::CLOSE_PENDING_SECONDS + ServerManager::INACTIVITY_CHECK_SECONDS);
  EXPECT_EQ(0u, clients());
  EXPECT_TRUE(RemoteApiTest::waitFor([&] { return RemoteApiTest::openDescriptorCount() <= descriptors; }))
      << RemoteApiTest::openDescriptorCount() << " descriptors open, " << descriptors << " before";
  quiet_.clear();
  const std::int64_t grown = residentBytes() - resident;
  EXPECT_LT(grown, RESIDENT_MARGIN) << "resident memory grew by " << grown << " bytes";
  const std::int64_t heapGrown = heapInUse() - heap;
  EXPECT_LT(heapGrown, 1 << 20) << "the heap grew by " << heapGrown << " bytes";
}

}  // namespace

}  // namespace sessionLimitTestFile
