// The client end of the command/reply stream: negotiation, sequence numbers and
// response matching, against raw cppzmq peers and against the server end. The
// blocking client end runs on a thread of its own while the test plays the
// server.

#include <gtest/gtest.h>

#include <zmq.hpp>

#include <chrono>
#include <future>
#include <memory>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"

namespace {

using RemoteApiTest::Bytes;
using UTILS::CommandReplyClient;

TEST(SequenceNumberTest, NewerThan)
{
  struct Case {
    std::uint16_t a;
    std::uint16_t b;
    bool newer;
  };
  const Case cases[] = {
      {0, 65535, true},       {16383, 49153, true}, {16384, 49153, false}, {1, 65535, true},
      {65535, 1, false},      {5, 5, false},        {0, 0, false},         {6, 5, true},
      {5, 6, false},          {60000, 5, false},    {40000, 5, true},      {49152, 5, true},
      {49153, 16383, false},  {16383, 49152, false}, {65535, 65534, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.newer, CommandReplyClient::isSequenceNumberGreater(c.a, c.b)) << c.a << " newer than " << c.b;
}

TEST(CommandReplyClientTest, EqualPortsOrAPortZeroMakeNoSockets)
{
  zmq::context_t context;
  zmq::socket_t warmUp(context, zmq::socket_type::push);  // ZeroMQ's own threads and descriptors first
  const int before = RemoteApiTest::openDescriptorCount();
  const unsigned short ports[][2] = {{4000, 4000}, {0, 4001}, {4001, 0}, {0, 0}};
  for (const auto& pair : ports) {
    CommandReplyClient client(context, "127.0.0.1", pair[0], pair[1]);
    EXPECT_FALSE(client.isValid());
    EXPECT_EQ(pair[0], client.commandPort());
    EXPECT_EQ(pair[1], client.responsePort());
    std::uint16_t sequence = 0;
    Bytes payload;
    EXPECT_EQ(UTILS::CONNECTION_INVALID, client.sendMessage(sequence, payload, 0));
    EXPECT_EQ(UTILS::CONNECTION_INVALID, client.getResponse(0, payload, 0));
  }
  EXPECT_TRUE(RemoteApiTest::waitFor([&] { return RemoteApiTest::openDescriptorCount() == before; }));
}

// A raw server: PULL for commands and PUSH for responses, bound on loopback.
class RawServerTest : public testing::Test {
protected:
  void SetUp() override
  {
    commands_ = RemoteApiTest::bindLoopback(context_, zmq::socket_type::pull, commandPort_);
    responses_ = RemoteApiTest::bindLoopback(context_, zmq::socket_type::push, responsePort_);
  }

  // Builds the client on a thread of its own; `serve` plays the server meanwhile.
  std::unique_ptr<CommandReplyClient> connect(const std::function<void()>& serve, double* seconds = nullptr)
  {
    const auto start = std::chrono::steady_clock::now();
    auto pending = std::async(std::launch::async, [this] {
      return std::make_unique<CommandReplyClient>(context_, "127.0.0.1", commandPort_, responsePort_);
    });
    serve();
    auto client = pending.get();
    if (seconds != nullptr)
      *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return client;
  }

  // Echoes the first heartbeat that arrives.
  void echoOne()
  {
    Bytes heartbeat;
    ASSERT_TRUE(RemoteApiTest::receiveRaw(commands_, heartbeat));
    EXPECT_TRUE(heartbeat.empty());
    RemoteApiTest::sendRaw(responses_, {});
  }

  zmq::context_t context_;
  unsigned short commandPort_ = 0;
  unsigned short responsePort_ = 0;
  zmq::socket_t commands_;
  zmq::socket_t responses_;
};

TEST_F(RawServerTest, ADroppedFirstHeartbeatIsSentAgain)
{
  auto client = connect([this] {
    Bytes heartbeat;
    ASSERT_TRUE(RemoteApiTest::receiveRaw(commands_, heartbeat));  // dropped, as a server does
    EXPECT_TRUE(heartbeat.empty());                                // whose response end is not up yet
    echoOne();
  });
  // Valid: the echo of a heartbeat sent again came within the negotiation time.
  EXPECT_TRUE(client->isValid());
}

TEST_F(RawServerTest, ASilentServerGivesAnInvalidClientAfterFiveSeconds)
{
  double seconds = 0;
  auto client = connect([] {}, &seconds);
  EXPECT_FALSE(client->isValid());
  EXPECT_GE(seconds, 4.9);
  EXPECT_LT(seconds, 30.0);  // the client's own time-out, with room for a loaded machine
  // The heartbeats were sent again meanwhile, about every 250 ms (fewer when the
  // machine is slow to wake the client).
  int heartbeats = 0;
  Bytes heartbeat;
  EXPECT_TRUE(RemoteApiTest::waitFor([&] {
    heartbeats += RemoteApiTest::receiveRaw(commands_, heartbeat, 0);
    return heartbeats >= 10;
  }));
  while (RemoteApiTest::receiveRaw(commands_, heartbeat, 50))
    ++heartbeats;
  EXPECT_LE(heartbeats, 25);
}

TEST_F(RawServerTest, AResponseThatOvertookIsHeldForItsTurn)
{
  auto client = connect([this] { echoOne(); });
  ASSERT_TRUE(client->isValid());
  RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(6, {0x66}));
  Bytes payload;
  EXPECT_EQ(UTILS::CONNECTION_RESPONSE_ALREADY_PASSED, client->getResponse(5, payload, RemoteApiTest::PATIENCE_MS));
  EXPECT_TRUE(payload.empty());
  EXPECT_EQ(UTILS::CONNECTION_RESPONSE_ALREADY_PASSED, client->getResponse(5, payload, 0));
  EXPECT_EQ(UTILS::CONNECTION_OK, client->getResponse(6, payload, 0));
  EXPECT_EQ((Bytes{0x66}), payload);
  EXPECT_EQ(UTILS::CONNECTION_BLOCKED, client->getResponse(6, payload, 0));
}

TEST_F(RawServerTest, StaleRepliesAfterTheWrapAreDiscarded)
{
  auto client = connect([this] { echoOne(); });
  ASSERT_TRUE(client->isValid());
  for (unsigned int sequence = 60000; sequence <= 65535; ++sequence)
    RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(static_cast<std::uint16_t>(sequence)));
  RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(5, {0x05}));
  Bytes payload;
  EXPECT_EQ(UTILS::CONNECTION_OK, client->getResponse(5, payload, RemoteApiTest::PATIENCE_MS));
  EXPECT_EQ((Bytes{0x05}), payload);
  EXPECT_EQ(UTILS::CONNECTION_BLOCKED, client->getResponse(7, payload, 0));
  // A stale reply read on the way is not handed out with the time-out.
  RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(4, {0x44}));
  payload = {0x01};
  EXPECT_EQ(UTILS::CONNECTION_BLOCKED, client->getResponse(7, payload, 300));
  EXPECT_TRUE(payload.empty());
}

TEST_F(RawServerTest, MalformedAndMultipartResponses)
{
  auto client = connect([this] { echoOne(); });
  ASSERT_TRUE(client->isValid());
  RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(1, {1}), zmq::send_flags::sndmore);
  RemoteApiTest::sendRaw(responses_, {2});
  RemoteApiTest::sendRaw(responses_, {0x01});
  RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(1, {3}));
  Bytes payload;
  EXPECT_EQ(UTILS::CONNECTION_MISSING_MESSAGE_HEADER, client->getResponse(1, payload, RemoteApiTest::PATIENCE_MS));
  EXPECT_EQ(UTILS::CONNECTION_OK, client->getResponse(1, payload, RemoteApiTest::PATIENCE_MS));
  EXPECT_EQ((Bytes{3}), payload);
}

TEST_F(RawServerTest, FlushResponses)
{
  auto client = connect([this] { echoOne(); });
  ASSERT_TRUE(client->isValid());
  // 10 comes behind 9 on the same connection.
  for (std::uint16_t sequence : {1, 2, 3, 9, 10})
    RemoteApiTest::sendRaw(responses_, RemoteApiTest::frame(sequence));
  Bytes payload;
  UTILS::ConnectionState state = UTILS::CONNECTION_BLOCKED;
  const auto flushUpTo3 = [&] {
    state = client->flushResponse(3);
    return state != UTILS::CONNECTION_BLOCKED;
  };
  ASSERT_TRUE(RemoteApiTest::waitFor(flushUpTo3));
  EXPECT_EQ(UTILS::CONNECTION_OK, state);  // 1 and 2 dropped on the way
  ASSERT_TRUE(RemoteApiTest::waitFor(flushUpTo3));
  EXPECT_EQ(UTILS::CONNECTION_RESPONSE_ALREADY_PASSED, state);  // 9 is held
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(UTILS::CONNECTION_OK, client->flushAllResponses(200));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(UTILS::CONNECTION_BLOCKED, client->getResponse(9, payload, 0));
  EXPECT_EQ(UTILS::CONNECTION_BLOCKED, client->getResponse(10, payload, 0));
}

// The client against the server end, through a whole cycle of the numbers.
TEST(CommandReplyStreamTest, NumbersStartAtZeroAndWrapAfter65535)
{
  constexpr unsigned int FRAMES = 65537;  // 0 .. 65535, then 0 again
  zmq::context_t context;
  UTILS::CommandReplyServer server(context, "127.0.0.1", 0, 0);
  ASSERT_TRUE(server.isValid());
  auto pending = std::async(std::launch::async, [&] {
    auto client = std::make_unique<CommandReplyClient>(context, "127.0.0.1", server.commandPort(), server.responsePort());
    std::vector<std::uint16_t> numbers;
    for (unsigned int i = 0; client->isValid() && i < FRAMES; ++i) {
      std::uint16_t sequence = 1;
      if (client->sendMessage(sequence, {static_cast<unsigned char>(i)}, RemoteApiTest::PATIENCE_MS) != UTILS::CONNECTION_OK)
        break;
      if (i < 2 || i >= 65535)
        numbers.push_back(sequence);
    }
    return numbers;
  });
  std::uint16_t sequence = 0;
  Bytes payload;
  unsigned int received = 0;
  // A slow machine may take long over the whole cycle; the test gives up only when
  // no frame has come for a long while.
  const auto patience = std::chrono::seconds(60);
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (received < FRAMES && std::chrono::steady_clock::now() < deadline) {
    const UTILS::ConnectionState state = server.getMessage(sequence, payload);
    if (state == UTILS::CONNECTION_OK) {
      ASSERT_EQ(static_cast<std::uint16_t>(received), sequence);
      ASSERT_EQ((Bytes{static_cast<unsigned char>(received)}), payload);
      ++received;
      deadline = std::chrono::steady_clock::now() + patience;
    } else {
      ASSERT_EQ(UTILS::CONNECTION_BLOCKED, state);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  EXPECT_EQ(FRAMES, received);
  EXPECT_EQ((std::vector<std::uint16_t>{0, 1, 65535, 0}), pending.get());
}

}  // namespace
