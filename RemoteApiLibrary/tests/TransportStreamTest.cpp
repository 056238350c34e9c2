// The server end of the command/reply stream against raw cppzmq peers.

#include <gtest/gtest.h>

#include <zmq.hpp>

#include <memory>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"

namespace {

using RemoteApiTest::Bytes;
using UTILS::CommandReplyServer;

// Drives the server end with raw sockets and checks what it returns and what it puts on the wire.
// Commands go in through a PUSH socket and come out of getMessage, while responses go in through
// sendResponse and are read from a PULL socket. A frame is a two-byte big-endian number followed
// by the payload, and an empty frame is a heartbeat. Fixture tests must call start first, since it
// creates the server and both peers; they then use next to poll past BLOCKED results.
TEST(CommandReplyServerTest, EqualPortsMakeNoSockets)
{
  zmq::context_t context;
  CommandReplyServer equal(context, "127.0.0.1", 5000, 5000);
  EXPECT_FALSE(equal.isValid());
  EXPECT_EQ(0, equal.commandPort());
  EXPECT_EQ(0, equal.responsePort());
  std::uint16_t sequence = 0;
  Bytes payload;
  EXPECT_EQ(UTILS::CONNECTION_INVALID, equal.getMessage(sequence, payload));
  EXPECT_EQ(UTILS::CONNECTION_INVALID, equal.sendResponse(1, payload));

  // Two zeros are equal as well but are accepted, because each asks for an ephemeral port of its
  // own.
  CommandReplyServer ephemeral(context, "localhost", 0, 0);
  ASSERT_TRUE(ephemeral.isValid());
  EXPECT_NE(0, ephemeral.commandPort());
  EXPECT_NE(0, ephemeral.responsePort());
  EXPECT_NE(ephemeral.commandPort(), ephemeral.responsePort());
}

// A server stream with a raw client opposite: PUSH to the command port, PULL from
// the response port, connected before the test begins.
class ServerStreamTest : public testing::Test {
protected:
  // The limit goes to the server. The default lets ZeroMQ cut off larger frames, while a test that
  // wants them to reach the stream's own check passes no limit.
  void start(std::int64_t maxFrameBytes = UTILS::MAX_FRAME_BYTES)
  {
    server_ = std::make_unique<CommandReplyServer>(context_, "127.0.0.1", 0, 0, maxFrameBytes);
    ASSERT_TRUE(server_->isValid());
    push_ = RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, server_->commandPort());
    pull_ = RemoteApiTest::connectLoopback(context_, zmq::socket_type::pull, server_->responsePort());
    // The response connection is up once a frame gets through.
    Bytes received;
    ASSERT_TRUE(RemoteApiTest::waitFor([&] {
      server_->sendResponse(0, {});
      return RemoteApiTest::receiveRaw(pull_, received, 10);
    }));
    // Several of the repeated frames may have got through. Reading until 50 ms pass in silence
    // keeps them from being taken for a test's own responses, as a leftover 00 00 would be.
    while (RemoteApiTest::receiveRaw(pull_, received, 50)) {
    }
  }

  // The next result of getMessage other than BLOCKED. Frames of 64 MB, sent and taken
  // in by one ZeroMQ I/O thread under ThreadSanitizer on a busy machine, have been
  // seen to take over a minute; the wait only ends early when the frame comes.
  UTILS::ConnectionState next(std::uint16_t& sequence, Bytes& payload, bool* hasSequence = nullptr)
  {
    UTILS::ConnectionState state = UTILS::CONNECTION_BLOCKED;
    // The answer of waitFor is not needed: after a time-out the state is still BLOCKED, which
    // fails the caller's comparison.
    RemoteApiTest::waitFor(
        [&] {
          state = server_->getMessage(sequence, payload, hasSequence);
          return state != UTILS::CONNECTION_BLOCKED;
        },
        5 * RemoteApiTest::PATIENCE_MS);
    return state;
  }

  // Must outlive the server and the raw sockets, so it is declared first and destroyed last.
  zmq::context_t context_;
  std::unique_ptr<CommandReplyServer> server_;
  zmq::socket_t push_;
  zmq::socket_t pull_;
};

TEST_F(ServerStreamTest, HeartbeatsAreEchoedAndCommandsReturned)
{
  start();
  RemoteApiTest::sendRaw(push_, {});
  RemoteApiTest::sendRaw(push_, {});
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(7, {0xAB, 0xCD}));
  std::uint16_t sequence = 0;
  Bytes payload;
  // Both heartbeats are handled inside getMessage while next polls, so the first result to surface
  // is command 7.
  ASSERT_EQ(UTILS::CONNECTION_OK, next(sequence, payload));
  EXPECT_EQ(7, sequence);
  EXPECT_EQ((Bytes{0xAB, 0xCD}), payload);
  Bytes echo;
  ASSERT_TRUE(RemoteApiTest::receiveRaw(pull_, echo));
  EXPECT_TRUE(echo.empty());
  ASSERT_TRUE(RemoteApiTest::receiveRaw(pull_, echo));
  EXPECT_TRUE(echo.empty());
  // Exactly two echoes: the command itself produces no response.
  EXPECT_FALSE(RemoteApiTest::receiveRaw(pull_, echo, 50));
  EXPECT_EQ(UTILS::CONNECTION_BLOCKED, server_->getMessage(sequence, payload));
}

TEST_F(ServerStreamTest, ShortFrames)
{
  start();
  RemoteApiTest::sendRaw(push_, {0x01});
  RemoteApiTest::sendRaw(push_, {0x01, 0x02});
  std::uint16_t sequence = 0;
  // Filled beforehand so that the empty payload expected below proves that the call cleared it.
  Bytes payload{9, 9};
  EXPECT_EQ(UTILS::CONNECTION_MISSING_MESSAGE_HEADER, next(sequence, payload));
  ASSERT_EQ(UTILS::CONNECTION_OK, next(sequence, payload));
  EXPECT_EQ(0x0102, sequence);
  EXPECT_TRUE(payload.empty());
  EXPECT_TRUE(server_->isValid());
}

TEST_F(ServerStreamTest, AnEmptyResponseIsATwoByteFrame)
{
  start();
  // The number is sent even without a payload, which keeps an empty response distinct from a
  // heartbeat echo. The differing bytes BE and EF would expose a swapped order.
  EXPECT_EQ(UTILS::CONNECTION_OK, server_->sendResponse(0xBEEF, {}));
  EXPECT_EQ(UTILS::CONNECTION_OK, server_->sendResponse(3, {1, 2, 3}));
  Bytes received;
  ASSERT_TRUE(RemoteApiTest::receiveRaw(pull_, received));
  EXPECT_EQ((Bytes{0xBE, 0xEF}), received);
  ASSERT_TRUE(RemoteApiTest::receiveRaw(pull_, received));
  EXPECT_EQ((Bytes{0x00, 0x03, 1, 2, 3}), received);
}

TEST_F(ServerStreamTest, MultipartAndOversizedFramesAreRefusedWithTheirNumbers)
{
  start(UTILS::ZmqSocketFactory::NO_MESSAGE_SIZE_LIMIT);  // the stream's own check, without ZeroMQ's
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(11, {1}), zmq::send_flags::sndmore);
  // This second part must be discarded with the first. Read as a frame of its own, it would pass
  // for command 0x0203 with an empty payload.
  RemoteApiTest::sendRaw(push_, {2, 3});
  RemoteApiTest::sendRaw(push_, {0x05}, zmq::send_flags::sndmore);  // no room for a number
  RemoteApiTest::sendRaw(push_, {6});
  Bytes oversized = RemoteApiTest::frame(12);
  // Growing the frame keeps its first two bytes, so number 12 stays readable although the payload
  // is one byte over the limit.
  oversized.resize(UTILS::FRAME_HEADER_BYTES + UTILS::MAX_PAYLOAD_BYTES + 1, 0x5A);
  RemoteApiTest::sendRaw(push_, oversized);
  Bytes largest = RemoteApiTest::frame(13);
  largest.resize(UTILS::FRAME_HEADER_BYTES + UTILS::MAX_PAYLOAD_BYTES, 0x5A);
  RemoteApiTest::sendRaw(push_, largest);
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(14, {4}));

  std::uint16_t sequence = 0;
  Bytes payload;
  bool hasSequence = false;
  EXPECT_EQ(UTILS::CONNECTION_MULTIPART_MESSAGE, next(sequence, payload, &hasSequence));
  EXPECT_TRUE(hasSequence);
  EXPECT_EQ(11, sequence);
  // The flag was true after the previous call, so false here shows that it is written again for
  // each refused frame.
  EXPECT_EQ(UTILS::CONNECTION_MULTIPART_MESSAGE, next(sequence, payload, &hasSequence));
  EXPECT_FALSE(hasSequence);
  EXPECT_EQ(UTILS::CONNECTION_MESSAGE_TOO_LARGE, next(sequence, payload, &hasSequence));
  EXPECT_TRUE(hasSequence);
  EXPECT_EQ(12, sequence);
  EXPECT_TRUE(payload.empty());
  // Frames 13 and 14 arrive in order after three refusals, so a refused frame costs only itself,
  // and a payload of exactly the maximum size is accepted.
  ASSERT_EQ(UTILS::CONNECTION_OK, next(sequence, payload));
  EXPECT_EQ(13, sequence);
  EXPECT_EQ(UTILS::MAX_PAYLOAD_BYTES, payload.size());
  ASSERT_EQ(UTILS::CONNECTION_OK, next(sequence, payload));
  EXPECT_EQ(14, sequence);
  EXPECT_EQ((Bytes{4}), payload);
}

TEST_F(ServerStreamTest, AFrameAboveTheSocketLimitDropsItsPeerAndTheStreamGoesOn)
{
  start();
  Bytes largest = RemoteApiTest::frame(20);
  largest.resize(UTILS::MAX_FRAME_BYTES, 0x11);  // exactly at the limit: taken
  RemoteApiTest::sendRaw(push_, largest);
  std::uint16_t sequence = 0;
  Bytes payload;
  ASSERT_EQ(UTILS::CONNECTION_OK, next(sequence, payload));
  EXPECT_EQ(20, sequence);
  EXPECT_EQ(UTILS::MAX_PAYLOAD_BYTES, payload.size());
  payload.clear();

  Bytes above = RemoteApiTest::frame(21);
  above.resize(UTILS::MAX_FRAME_BYTES + 1, 0x22);  // ZeroMQ disconnects the peer
  RemoteApiTest::sendRaw(push_, above);
  // The send has already copied the bytes into a ZeroMQ message. Since clear alone keeps the
  // capacity, shrink_to_fit follows to ask for the large buffer back.
  above.clear();
  above.shrink_to_fit();
  // The raw PUSH reconnects by itself; its later frames arrive.
  bool later = false;
  ASSERT_TRUE(RemoteApiTest::waitFor(
      [&] {
        // Sent anew on each round because a frame queued around the disconnect can be lost. With
        // dontwait, a PUSH that cannot send at that moment does not hold up the polling of the
        // server.
        push_.send(zmq::buffer(RemoteApiTest::frame(22, {7})), zmq::send_flags::dontwait);
        const UTILS::ConnectionState state = server_->getMessage(sequence, payload);
        EXPECT_NE(UTILS::CONNECTION_INVALID, state);
        // Frame 21 must never be delivered; BLOCKED is acceptable and simply leads to another
        // round until a frame 22 arrives.
        EXPECT_FALSE(state == UTILS::CONNECTION_OK && sequence == 21);
        later = state == UTILS::CONNECTION_OK && sequence == 22;
        return later;
      },
      10000));
  EXPECT_TRUE(server_->isValid());
  EXPECT_EQ((Bytes{7}), payload);
}

}  // namespace
