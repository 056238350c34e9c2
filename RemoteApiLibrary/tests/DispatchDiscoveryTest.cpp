// The discovery server against a raw REQ socket.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zmq.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/DiscoveryServer.h"
#include "RemoteApiLibrary/schema/Connection.pb.h"
#include "RemoteApiLibrary/tests/DispatchTestSupport.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "core/SystemTimeSource.h"
#include "standin/notify/korvNotify.h"

namespace {

using RemoteApiLibrary::DiscoveryServer;
using RemoteApiTest::Bytes;

class CountingHandler : public DiscoveryServer::Handler {
public:
  int serviceStopping() override { return ++stops; }
  int open(const RemoteApi::Connection::OpenConnection& request, RemoteApi::Connection::ClientPorts& ports,
           RemoteApi::ReturnCodeOnlyResponse&) override
  {
    opened.push_back(request.clientdescription());
    ports.set_commandport(40001);
    ports.set_responseport(40002);
    ports.set_clientid(static_cast<unsigned>(opened.size()));
    ports.set_serverid(77);
    return 0;
  }
  int close(const RemoteApi::Connection::CloseConnection& request, RemoteApi::ReturnCodeOnlyResponse& reply) override
  {
    closed.push_back(request.closeclientid());
    reply.set_returncode(RemoteApi::RETURN_OK);
    return 0;
  }
  int stops = 0;
  std::vector<std::string> opened;
  std::vector<unsigned> closed;
};

class DiscoveryServerTest : public testing::Test {
protected:
  void SetUp() override
  {
    handler_ = std::make_shared<CountingHandler>();
    server_ = std::make_unique<DiscoveryServer>(context_, handler_);
    for (int attempt = 0; attempt < 20 && !server_->isRunning(); ++attempt) {
      port_ = RemoteApiTest::freeLoopbackPort();
      server_->start(port_, "127.0.0.1");
    }
    ASSERT_TRUE(server_->isRunning());
  }
  zmq::socket_t request()
  {
    return RemoteApiTest::connectLoopback(context_, zmq::socket_type::req, port_);
  }
  // How long a test waits for one reply over loopback: its own deadline, far
  // below the test program's, so that a reply that never comes fails the test
  // that waited for it and says why.
  static constexpr int REPLY_MS = 10000;

  // Sends the parts and polls the server until the reply comes.
  testing::AssertionResult exchange(zmq::socket_t& req, const std::vector<Bytes>& parts, Bytes& reply,
                                    int timeoutMs = REPLY_MS)
  {
    for (size_t i = 0; i < parts.size(); ++i)
      RemoteApiTest::sendRaw(req, parts[i], i + 1 < parts.size() ? zmq::send_flags::sndmore : zmq::send_flags::none);
    if (RemoteApiTest::waitFor(
            [&] {
              server_->poll(0);
              return RemoteApiTest::receiveRaw(req, reply, 0);
            },
            timeoutMs))
      return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "no reply within " << timeoutMs << " ms of polls without a wait: the polls did not read the request, "
           << "or the reply was one a REQ socket drops (not under the request's envelope and empty delimiter)";
  }
  RemoteApi::Connection::Response decode(const Bytes& reply)
  {
    RemoteApi::Connection::Response response;
    EXPECT_TRUE(response.ParseFromArray(reply.data(), static_cast<int>(reply.size())));
    return response;
  }

  korvNotify::CaptureSink quiet_;
  zmq::context_t context_;
  std::shared_ptr<CountingHandler> handler_;
  std::unique_ptr<DiscoveryServer> server_;
  unsigned short port_ = 0;
};

TEST_F(DiscoveryServerTest, HeartbeatsGarbageAndUnknownFields)
{
  zmq::socket_t req = request();
  Bytes reply{1};
  ASSERT_TRUE(exchange(req, {{}}, reply));
  EXPECT_TRUE(reply.empty());

  ASSERT_TRUE(exchange(req, {{0xFF, 0xFF, 0xFF}}, reply));
  RemoteApi::Connection::Response garbage = decode(reply);
  EXPECT_EQ(RemoteApi::RETURN_INVALID, garbage.response().returncode());
  EXPECT_EQ("Unable to convert received bytes into a RemoteApi::Connection::Command.", garbage.response().description());

  ASSERT_TRUE(exchange(req, {{0xF8, 0x06, 0x05}}, reply));  // only an unknown field
  RemoteApi::Connection::Response unknown = decode(reply);
  EXPECT_EQ(RemoteApi::RETURN_INVALID_ARGUMENTS, unknown.response().returncode());
  EXPECT_EQ("RemoteApi::Connection::Command has no recognized set fields.", unknown.response().description());
  EXPECT_TRUE(handler_->opened.empty());
  EXPECT_TRUE(handler_->closed.empty());
}

TEST_F(DiscoveryServerTest, AThousandBadRequestsAreThreeLinesAndACountPerPeer)
{
  std::atomic<double> now{1000.0};  // stands still while the requests come in
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now.load()); });
  korvNotify::CaptureSink sink;
  zmq::socket_t req = request();
  Bytes reply;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(exchange(req, {{0xFF, 0xFF, 0xFF}}, reply));
    ASSERT_EQ(RemoteApi::RETURN_INVALID, decode(reply).response().returncode());  // every one is answered
  }
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(exchange(req, {{}}, reply));  // heartbeats: a kind of their own
  now = now + RemoteApiLibrary::PEER_REPORT_QUIET_SECONDS;
  server_->poll(0);
  std::vector<std::string> invalid;
  std::vector<std::string> heartbeats;
  for (const korvNotify::Message& message : sink.messages()) {
    if (message.text.find("invalid packet") != std::string::npos)
      invalid.push_back(message.text);
    if (message.text.find("Connection heartbeat") != std::string::npos)
      heartbeats.push_back(message.text);
  }
  EXPECT_EQ((std::vector<std::string>{"Remote API received invalid packet from 127.0.0.1.",
                                      "Remote API received invalid packet from 127.0.0.1.",
                                      "Remote API received invalid packet from 127.0.0.1.",
                                      "Remote API received invalid packets from 127.0.0.1 ... and 997 more."}),
            invalid);
  EXPECT_EQ(4u, heartbeats.size());
  EXPECT_EQ("Remote API Connection heartbeats from 127.0.0.1 ... and 7 more.", heartbeats.back());
}

TEST_F(DiscoveryServerTest, OpenAndCloseReachTheHandlerAndTwoPartsAreAnsweredFromTheFirst)
{
  zmq::socket_t req = request();
  RemoteApi::Connection::Command open;
  open.mutable_open()->set_clientdescription("first");
  Bytes reply;
  ASSERT_TRUE(exchange(req, {RemoteApiTest::encode(open), {0xFF, 0xFF}}, reply));
  const RemoteApi::Connection::Response ports = decode(reply);
  EXPECT_EQ(40001u, ports.ports().commandport());
  EXPECT_EQ(77u, ports.ports().serverid());
  EXPECT_FALSE(ports.has_response());
  EXPECT_EQ(std::vector<std::string>{"first"}, handler_->opened);

  RemoteApi::Connection::Command close;
  close.mutable_close()->set_closeclientid(1);
  ASSERT_TRUE(exchange(req, {RemoteApiTest::encode(close)}, reply));
  EXPECT_EQ(RemoteApi::RETURN_OK, decode(reply).response().returncode());
  EXPECT_EQ(std::vector<unsigned>{1}, handler_->closed);
}

TEST_F(DiscoveryServerTest, StartsStopsAndBusyPorts)
{
  EXPECT_EQ(0, server_->start(port_, "127.0.0.1"));  // a second start stops the first socket
  EXPECT_EQ(1, handler_->stops);
  EXPECT_TRUE(server_->isRunning());

  DiscoveryServer other(context_, std::make_shared<CountingHandler>());
  EXPECT_EQ(1, other.start(port_, "127.0.0.1"));  // busy
  EXPECT_FALSE(other.isRunning());
  EXPECT_EQ(0, other.poll(0));

  EXPECT_EQ(0, server_->stop());
  EXPECT_EQ(2, handler_->stops);
  EXPECT_EQ(0, server_->stop());  // stopped: the handler is not told again
  EXPECT_EQ(2, handler_->stops);

  // Restarting on the same port at once, also on another interface, waits for the
  // listener ZeroMQ is still closing instead of failing as busy.
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(0, server_->start(port_, i % 2 == 0 ? "*" : "127.0.0.1")) << "restart " << i;
    ASSERT_EQ(0, server_->stop());
  }
}

TEST_F(DiscoveryServerTest, AnOversizedRequestIsDroppedWhileOthersAreServed)
{
  zmq::socket_t big = request();
  RemoteApiTest::sendRaw(big, Bytes(100 * 1024, 0x0A));
  zmq::socket_t req = request();
  Bytes reply{1};
  ASSERT_TRUE(exchange(req, {{}}, reply));
  EXPECT_TRUE(reply.empty());
  for (int i = 0; i < 50; ++i)
    server_->poll(1);
  EXPECT_FALSE(RemoteApiTest::receiveRaw(big, reply, 50));
  ASSERT_TRUE(exchange(req, {{}}, reply));  // still serving
}

// A plain TCP connection to the port that sends the bytes and closes; false when
// it could not connect or send.
bool sendAndClose(unsigned short port, const Bytes& bytes)
{
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return sent;
}

// Port scanners and programs that speak another protocol: each connects, sends
// 64 random bytes and goes, while the server is polled as the host's timer does.
// The requests of the REQ clients that come next are answered, the first one too.
TEST_F(DiscoveryServerTest, RequestsAfterABurstOfJunkConnectionsAreAnswered)
{
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  constexpr int JUNK_CONNECTIONS = 1000;
  for (int i = 0; i < JUNK_CONNECTIONS; ++i) {
    Bytes junk(64);
    for (unsigned char& b : junk)
      b = static_cast<unsigned char>(byte(random));
    ASSERT_TRUE(sendAndClose(port_, junk)) << "connection " << i;
    server_->poll(0);
  }
  for (int i = 0; i < 3; ++i) {
    zmq::socket_t req = request();  // each a client of its own, as a person's program started again
    RemoteApi::Connection::Command open;
    open.mutable_open()->set_clientdescription("after the junk " + std::to_string(i));
    Bytes reply;
    ASSERT_TRUE(exchange(req, {RemoteApiTest::encode(open)}, reply)) << "request " << i << " was not answered";
    EXPECT_EQ(40001u, decode(reply).ports().commandport());
  }
  EXPECT_EQ((std::vector<std::string>{"after the junk 0", "after the junk 1", "after the junk 2"}), handler_->opened);
}

// A peer that keeps its envelope (a REQ behind a proxy: address frames before the
// delimiter) has its reply under the same envelope; a message without a
// delimiter is no request and is dropped, and the server goes on serving.
TEST_F(DiscoveryServerTest, RepliesGoBackUnderTheRequestsEnvelope)
{
  zmq::socket_t dealer = RemoteApiTest::connectLoopback(context_, zmq::socket_type::dealer, port_);
  RemoteApi::Connection::Command open;
  open.mutable_open()->set_clientdescription("behind a proxy");
  const Bytes route{'h', 'o', 'p'};
  RemoteApiTest::sendRaw(dealer, Bytes{'x'}, zmq::send_flags::sndmore);  // no delimiter: dropped
  RemoteApiTest::sendRaw(dealer, Bytes{'y'});
  RemoteApiTest::sendRaw(dealer, route, zmq::send_flags::sndmore);
  RemoteApiTest::sendRaw(dealer, Bytes{}, zmq::send_flags::sndmore);
  RemoteApiTest::sendRaw(dealer, RemoteApiTest::encode(open));
  std::vector<Bytes> parts;
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    server_->poll(0);
    zmq::message_t part;
    while (dealer.recv(part, zmq::recv_flags::dontwait)) {
      const auto* data = static_cast<const unsigned char*>(part.data());
      parts.emplace_back(data, data + part.size());
      if (!part.more())
        return true;
    }
    return false;
  }, REPLY_MS)) << "no reply within " << REPLY_MS << " ms of polls without a wait";
  ASSERT_EQ(3u, parts.size());
  EXPECT_EQ(route, parts[0]);
  EXPECT_TRUE(parts[1].empty());
  EXPECT_EQ(40001u, decode(parts[2]).ports().commandport());
  EXPECT_EQ(std::vector<std::string>{"behind a proxy"}, handler_->opened);
}

// What a REQ peer's request and the reply look like on the wire, with a DEALER
// socket in the REQ's place: the reply comes back at the first poll without a wait
// that follows the request's arrival, as the empty delimiter and the reply.
TEST_F(DiscoveryServerTest, APollWithoutAWaitAnswersARequestWaitingUnderTheDelimiter)
{
  zmq::socket_t dealer = RemoteApiTest::connectLoopback(context_, zmq::socket_type::dealer, port_);
  RemoteApi::Connection::Command open;
  open.mutable_open()->set_clientdescription("as a REQ peer");
  RemoteApiTest::sendRaw(dealer, Bytes{}, zmq::send_flags::sndmore);
  RemoteApiTest::sendRaw(dealer, RemoteApiTest::encode(open));
  // The request is there once a poll that waits would see it; then polls without
  // a wait, each one alone, must answer it.
  zmq::pollitem_t item{nullptr, server_->wakeDescriptor(), ZMQ_POLLIN, 0};
  ASSERT_GE(item.fd, 0);
  std::vector<Bytes> parts;
  int polls = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLY_MS);
  while (parts.empty() && std::chrono::steady_clock::now() < deadline) {
    zmq::poll(&item, 1, std::chrono::milliseconds(10));
    server_->poll(0);
    ++polls;
    zmq::message_t part;
    while (dealer.recv(part, zmq::recv_flags::dontwait)) {
      const auto* data = static_cast<const unsigned char*>(part.data());
      parts.emplace_back(data, data + part.size());
      if (!part.more())
        break;
    }
  }
  ASSERT_FALSE(parts.empty()) << "no reply within " << REPLY_MS << " ms: " << polls
                              << " polls without a wait never read the waiting request";
  ASSERT_EQ(2u, parts.size()) << "the reply is not the empty delimiter and one reply (a REQ socket drops it)";
  EXPECT_TRUE(parts[0].empty()) << "the reply does not start with the empty delimiter: a REQ socket drops it";
  EXPECT_EQ(40001u, decode(parts[1]).ports().commandport());
}

// Many clients asking at once are answered in one pass, not one a pass: 200
// requests waiting, and the polls without a wait that follow (as the host's
// timer makes them, every 10 ms) answer them all within a few.
TEST_F(DiscoveryServerTest, EveryRequestWaitingIsAnsweredInOnePoll)
{
  constexpr int CLIENTS = 200;
  std::vector<zmq::socket_t> clients;
  for (int i = 0; i < CLIENTS; ++i) {
    clients.push_back(request());
    RemoteApi::Connection::Command open;
    open.mutable_open()->set_clientdescription("client " + std::to_string(i));
    RemoteApiTest::sendRaw(clients.back(), RemoteApiTest::encode(open));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // they arrive
  // A poll answers every request that is there: most of them at once, however slowly
  // the rest come in on a busy machine (one request a poll would answer one at most).
  int polls = 0;  // those that read something
  std::size_t most = 0;  // the most requests one poll answered
  ASSERT_TRUE(RemoteApiTest::waitFor(
      [&] {
        const std::size_t before = handler_->opened.size();
        polls += server_->poll(0) == 0;
        most = std::max(most, handler_->opened.size() - before);
        return handler_->opened.size() == CLIENTS;
      },
      REPLY_MS))
      << handler_->opened.size() << " of " << CLIENTS << " requests answered in " << polls << " polls";
  EXPECT_GE(most, static_cast<std::size_t>(CLIENTS / 20))
      << "requests waiting together were answered over " << polls << " polls, at most " << most << " in one";
  EXPECT_FALSE(server_->mayHaveRequests());
  for (int i = 0; i < CLIENTS; ++i) {
    Bytes reply;
    ASSERT_TRUE(RemoteApiTest::receiveRaw(clients[static_cast<std::size_t>(i)], reply, REPLY_MS)) << "client " << i;
    EXPECT_EQ(40001u, decode(reply).ports().commandport()) << "client " << i;
  }

  // A poll that read everything leaves the next request to the descriptor: it
  // becomes readable when one comes, so an owner that watches it misses none.
  zmq::pollitem_t item{nullptr, server_->wakeDescriptor(), ZMQ_POLLIN, 0};
  // (It may be readable a moment for ZeroMQ's own work, which the next poll does.)
  EXPECT_TRUE(RemoteApiTest::waitFor(
      [&] {
        server_->poll(0);
        return zmq::poll(&item, 1, std::chrono::milliseconds(0)) == 0;
      },
      REPLY_MS))
      << "readable all along with nothing waiting";
  RemoteApiTest::sendRaw(clients[0], Bytes{});
  EXPECT_EQ(1, zmq::poll(&item, 1, std::chrono::milliseconds(REPLY_MS))) << "a request came unsignalled";
  Bytes reply{1};
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    server_->poll(0);
    return RemoteApiTest::receiveRaw(clients[0], reply, 0);
  }, REPLY_MS));
  EXPECT_TRUE(reply.empty());
}

// An owner that reads the port only when it may have requests (its descriptor
// readable, or work no descriptor signals) reads a port without a descriptor at
// every pass: drained or not, nothing would ever tell it of the next request.
TEST_F(DiscoveryServerTest, APortWithoutADescriptorMayAlwaysHaveRequests)
{
  zmq::socket_t req = request();
  Bytes reply;
  ASSERT_TRUE(exchange(req, {{}}, reply));
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    server_->poll(0);
    return !server_->mayHaveRequests();
  }, REPLY_MS)) << "a drained port still says it may have requests";
  server_->forgetWakeDescriptor();
  EXPECT_EQ(-1, server_->wakeDescriptor());
  EXPECT_TRUE(server_->mayHaveRequests()) << "a drained port without a descriptor is never read again";
  // As the server manager reads it: a poll when it may have requests, else an idle pass.
  RemoteApi::Connection::Command open;
  open.mutable_open()->set_clientdescription("after the drain");
  RemoteApiTest::sendRaw(req, RemoteApiTest::encode(open));
  reply.clear();
  EXPECT_TRUE(RemoteApiTest::waitFor(
      [&] {
        if (server_->mayHaveRequests())
          server_->poll(0);
        else
          server_->idle();
        return RemoteApiTest::receiveRaw(req, reply, 0);
      },
      REPLY_MS))
      << "the request was never read";
  EXPECT_EQ(std::vector<std::string>{"after the drain"}, handler_->opened);
  EXPECT_TRUE(server_->mayHaveRequests());
}

TEST(DiscoveryServerWithoutHandlerTest, BindsButAnswersNothing)
{
  korvNotify::CaptureSink quiet;
  zmq::context_t context;
  DiscoveryServer server(context, nullptr);
  unsigned short port = 0;
  for (int attempt = 0; attempt < 20 && !server.isRunning(); ++attempt) {
    port = RemoteApiTest::freeLoopbackPort();
    server.start(port, "127.0.0.1");
  }
  ASSERT_TRUE(server.isRunning());
  EXPECT_EQ(0, server.poll(0));
}

}  // namespace
