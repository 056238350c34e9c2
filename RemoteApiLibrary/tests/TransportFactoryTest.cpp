// The socket factory and the multipart sender and receiver.

#include <gtest/gtest.h>

#include <zmq.hpp>

#include <stdexcept>

#include "RemoteApiLibrary/Multipart.h"
#include "RemoteApiLibrary/ZeroMQLibrary.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"

namespace {

using RemoteApiTest::Bytes;

// Checks how sockets come out of the factory and how multipart messages survive a trip over
// loopback. The factory half sets an address and a few options, calls create, then reads the
// options back from the live socket; where creation must fail, it expects a null pointer and a
// reported port of 0. The multipart half uses a fixture that joins a bound PULL to a connected
// PUSH, so parts added to a sender travel through ZeroMQ before a receiver reads them by index.
// Send and receive both answer 0 on success and 1 when nothing was moved.
TEST(ZmqSocketFactoryTest, EphemeralPushReportsTheBoundPort)
{
  zmq::context_t context;
  UTILS::ZmqSocketFactory factory(context);
  factory.setAddress("127.0.0.1");
  unsigned short port = 0;
  auto socket = factory.create(&port);
  ASSERT_NE(nullptr, socket);
  EXPECT_NE(0, port);
  EXPECT_EQ(port, UTILS::ZmqSocketFactory::getPortNumber(*socket));
  EXPECT_EQ("tcp://127.0.0.1:" + std::to_string(port), socket->get(zmq::sockopt::last_endpoint));
  EXPECT_EQ(ZMQ_PUSH, socket->get(zmq::sockopt::type));
  EXPECT_EQ(0, socket->get(zmq::sockopt::linger));
  EXPECT_EQ(10000, socket->get(zmq::sockopt::rcvhwm));
  EXPECT_EQ(500000, socket->get(zmq::sockopt::rcvbuf));
  EXPECT_EQ(-1, socket->get(zmq::sockopt::maxmsgsize));
}

TEST(ZmqSocketFactoryTest, MaxMessageSizeIsSetWhenAsked)
{
  zmq::context_t context;
  UTILS::ZmqSocketFactory factory(context);
  factory.setAddress("127.0.0.1");
  factory.setSocketType(ZMQ_PULL);
  factory.setMaxMessageSize(4096);
  auto socket = factory.create();
  ASSERT_NE(nullptr, socket);
  EXPECT_EQ(4096, socket->get(zmq::sockopt::maxmsgsize));
}

// No port is set here, so it stays 0. That means an ephemeral port when binding, but a connect has
// no endpoint to go to.
TEST(ZmqSocketFactoryTest, ConnectWithPortZeroGivesNull)
{
  zmq::context_t context;
  UTILS::ZmqSocketFactory factory(context);
  factory.setAddress("127.0.0.1");
  factory.setSocketType(ZMQ_PULL);
  factory.setBindMode(UTILS::ZmqSocketFactory::CONNECT);
  // Starts at 1 so that the 0 expected below shows that create wrote to it even though it failed.
  unsigned short port = 1;
  EXPECT_EQ(nullptr, factory.create(&port));
  EXPECT_EQ(0, port);
}

TEST(ZmqSocketFactoryTest, BindingABoundEndpointGivesNullAndLeavesNoSocket)
{
  zmq::context_t context;
  unsigned short port = 0;
  zmq::socket_t holder = RemoteApiTest::bindLoopback(context, zmq::socket_type::push, port);
  UTILS::ZmqSocketFactory factory(context);
  factory.setAddress("127.0.0.1");
  factory.setPort(port);
  // Counted after the holder exists, so the descriptors ZeroMQ opens for the context and its first
  // socket are already in the baseline.
  const int before = RemoteApiTest::openDescriptorCount();
  // Repeating the failure magnifies a leak: one descriptor lost per attempt would leave the count
  // 20 above the baseline.
  for (int i = 0; i < 20; ++i) {
    unsigned short reported = 1;
    EXPECT_EQ(nullptr, factory.create(&reported));
    EXPECT_EQ(0, reported);
  }
  // ZeroMQ's reaper closes a socket's own descriptors a moment after the socket.
  EXPECT_TRUE(RemoteApiTest::waitFor([&] { return RemoteApiTest::openDescriptorCount() == before; }))
      << before << " descriptors before, " << RemoteApiTest::openDescriptorCount() << " after";
}

TEST(ZmqSocketFactoryTest, PullAndPushShortcuts)
{
  zmq::context_t context;
  auto push = UTILS::createPush(context, "127.0.0.1", 0, 10, 4096);
  ASSERT_NE(nullptr, push);
  const unsigned short port = UTILS::ZmqSocketFactory::getPortNumber(*push);
  auto pull = UTILS::createPull(context, "127.0.0.1", port, 10, 4096);
  ASSERT_NE(nullptr, pull);
  EXPECT_EQ(ZMQ_PULL, pull->get(zmq::sockopt::type));
  EXPECT_EQ(10, pull->get(zmq::sockopt::rcvhwm));
  RemoteApiTest::sendRaw(*push, {1, 2, 3});
  Bytes received;
  ASSERT_TRUE(RemoteApiTest::receiveRaw(*pull, received));
  EXPECT_EQ((Bytes{1, 2, 3}), received);
}

class MultipartTest : public testing::Test {
protected:
  void SetUp() override
  {
    unsigned short port = 0;
    pull_ = RemoteApiTest::bindLoopback(context_, zmq::socket_type::pull, port);
    push_ = RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, port);
  }
  // Receives one whole message, waiting for it.
  void receive(UTILS::MultipartReceiver& receiver)
  {
    // Polls without blocking, so a message that never comes ends in a failed assertion at the
    // deadline instead of a hung test.
    ASSERT_TRUE(RemoteApiTest::waitFor([&] { return receiver.receive(pull_, ZMQ_DONTWAIT) == 0; }));
  }

  // Declared before the sockets because members are destroyed in reverse order: terminating a
  // context waits until its sockets are closed.
  zmq::context_t context_;
  zmq::socket_t pull_;
  zmq::socket_t push_;
};

TEST_F(MultipartTest, IntegerPartsAreBigEndianAndReadBack)
{
  UTILS::MultipartSender sender;
  // 258 is 0x0102, so its low bytes differ and a swapped order would show: 00 00 01 02 as an
  // unsigned int, 01 02 as an unsigned short.
  sender.addPart(258u);
  sender.addPart(static_cast<unsigned short>(258));
  sender.addPart(Bytes{});
  sender.addPart(Bytes{9});
  sender.addPart(Bytes{1, 2, 3});
  EXPECT_EQ(0, sender.send(push_, 0));

  UTILS::MultipartReceiver receiver;
  receive(receiver);
  ASSERT_EQ(5u, receiver.size());
  EXPECT_EQ((Bytes{0x00, 0x00, 0x01, 0x02}), receiver.readBytes(0));
  EXPECT_EQ((Bytes{0x01, 0x02}), receiver.readBytes(1));
  EXPECT_EQ(258u, receiver.readUnsignedInt(0));
  EXPECT_EQ(258, receiver.readUnsignedShort(1));
  EXPECT_EQ(0x0000, receiver.readUnsignedShort(0));  // the first two bytes of 00 00 01 02
  EXPECT_TRUE(receiver.readBytes(2).empty());
  // A part shorter than the requested integer reads as 0 instead of throwing; only an index past
  // the last part throws.
  EXPECT_EQ(0, receiver.readUnsignedShort(3));  // 1-byte part
  EXPECT_EQ(0u, receiver.readUnsignedInt(4));   // 3-byte part
  EXPECT_EQ(0u, receiver.readUnsignedInt(1));   // 2-byte part
  EXPECT_THROW(receiver.at(5), std::out_of_range);
  EXPECT_THROW(receiver.readBytes(5), std::out_of_range);
}

TEST_F(MultipartTest, EmptySenderSendsNothingAndAReceiveClearsWhatWasHeld)
{
  UTILS::MultipartSender empty;
  EXPECT_EQ(1, empty.send(push_, 0));

  UTILS::MultipartSender one;
  one.addPart(Bytes{7});
  EXPECT_EQ(0, one.send(push_, 0));
  UTILS::MultipartReceiver receiver;
  receive(receiver);
  EXPECT_EQ(1u, receiver.size());
  // The failed receive still empties the receiver, taking its size from 1 to 0, so old parts
  // cannot be mistaken for a new message.
  EXPECT_EQ(1, receiver.receive(pull_, ZMQ_DONTWAIT));  // nothing more: would block
  EXPECT_EQ(0u, receiver.size());
}

}  // namespace
