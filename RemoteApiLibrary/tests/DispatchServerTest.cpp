// The per-client command server on loopback, with a raw client opposite, and its
// rate calculator on korvCore's replaceable time source.

#include <gtest/gtest.h>

#include <zmq.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>

#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/RemoteApiLibrary.h"
#include "RemoteApiLibrary/tests/DispatchTestSupport.h"
#include "RemoteApiLibrary/tests/TransportTestSupport.h"
#include "core/SystemTimeSource.h"
#include "standin/notify/korvNotify.h"

namespace {

using RemoteApiLibrary::Server;
using RemoteApiLibrary::ServerStatus;
using RemoteApiTest::Bytes;

// Records every log record it is handed.
class RecordingMessageObserver : public Server::MessageObserver {
public:
  void newMessage(const std::vector<unsigned char>& record, const std::vector<unsigned char>& unused) override
  {
    records.push_back(record);
    EXPECT_TRUE(unused.empty());
  }
  int logToFile(const std::string&) override { return 0; }
  int stopLogging() override { return 0; }
  bool wantsMessages() const override { return wants; }

  std::vector<Bytes> records;
  bool wants = true;
};

// The texts of the captured messages of that severity that hold `about`, in order.
std::vector<std::string> linesOf(const korvNotify::CaptureSink& sink, korvNotify::NotifySeverity severity,
                                 const std::string& about)
{
  std::vector<std::string> texts;
  for (const korvNotify::Message& message : sink.messages())
    if (message.severity == severity && message.text.find(about) != std::string::npos)
      texts.push_back(message.text);
  return texts;
}

Bytes configurationFrame(std::uint16_t sequence, RemoteApi::Configuration::ResponseSetting setting)
{
  RemoteApi::Command command;
  command.mutable_configuration()->set_responsesetting(setting);
  return RemoteApiTest::frame(sequence, RemoteApiTest::encode(command));
}

class ServerTest : public testing::Test {
protected:
  void SetUp() override
  {
    server_ = std::make_unique<Server>(context_, "127.0.0.1", 0, 0, [] { return RemoteApiTest::testPackages(); });
    ASSERT_TRUE(server_->isValid());
    status_.clientId = 3;
    push_ = RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, server_->commandPort());
  }
  void connectResponses()
  {
    pull_ = RemoteApiTest::connectLoopback(context_, zmq::socket_type::pull, server_->responsePort());
  }
  // Polls until `done` holds (or the patience runs out).
  bool pumpUntil(const std::function<bool()>& done)
  {
    return RemoteApiTest::waitFor([&] {
      server_->processMessages(status_);
      return done();
    });
  }
  // Sends the frames and polls until the last one was executed.
  void deliver(const std::vector<std::uint16_t>& numbers)
  {
    for (std::uint16_t n : numbers)
      RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(n));
    executed_ += numbers.size();
    ASSERT_TRUE(pumpUntil([&] { return receivedCommands() >= executed_; }));
  }
  size_t receivedCommands()
  {
    Bytes reply;
    while (RemoteApiTest::receiveRaw(pull_, reply, 0))
      ++replies_;
    return replies_;
  }

  korvNotify::CaptureSink quiet_;  // the server's debug texts stay out of the test output
  zmq::context_t context_;
  std::unique_ptr<Server> server_;
  ServerStatus status_;
  zmq::socket_t push_;
  zmq::socket_t pull_;
  size_t executed_ = 0;
  size_t replies_ = 0;
};

TEST_F(ServerTest, MissedSequenceNumbers)
{
  connectResponses();
  deliver({0, 1, 2, 5});
  EXPECT_EQ(2, status_.missedMessages);
  EXPECT_EQ(5, status_.lastMessageId);

  deliver({65533});
  status_.missedMessages = 0;
  deliver({65534, 65535, 0, 1});  // through the wrap
  EXPECT_EQ(0, status_.missedMessages);
  deliver({10});
  status_.missedMessages = 0;
  deliver({10});  // a repeated number takes one back
  EXPECT_EQ(-1, status_.missedMessages);
  EXPECT_EQ(RemoteApi::RETURN_BLOCKED, status_.lastReturnCode);
  EXPECT_FALSE(status_.responsePending);
}

// An owner that watches the server's descriptors instead of polling it misses
// nothing: once a poll read everything, the next command frame and the next
// connection or disconnect of a client make one readable; a poll cut short at its
// deadline says it has work that no descriptor signals.
TEST_F(ServerTest, AnIdleServersDescriptorsSignalTheNextFrameAndConnection)
{
  constexpr int WAIT_MS = 10000;
  connectResponses();
  std::vector<int> descriptors;
  ASSERT_TRUE(server_->wakeDescriptors(descriptors));
  ASSERT_EQ(2u, descriptors.size());  // the command socket's and its monitor's
  std::vector<zmq::pollitem_t> items;
  for (const int fd : descriptors)
    items.push_back(zmq::pollitem_t{nullptr, fd, ZMQ_POLLIN, 0});
  // Polled until nothing is readable: ZeroMQ's own work after a connection is done.
  const auto quiet = [&] {
    return RemoteApiTest::waitFor(
        [&] {
          server_->processMessages(status_);
          return !server_->hasUnsignalledWork() && zmq::poll(items.data(), items.size(), std::chrono::milliseconds(0)) == 0;
        },
        WAIT_MS);
  };
  ASSERT_TRUE(pumpUntil([&] { return server_->clientConnected(); }));
  ASSERT_TRUE(quiet()) << "a descriptor stays readable with nothing to read";

  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(1));
  EXPECT_GT(zmq::poll(items.data(), items.size(), std::chrono::milliseconds(WAIT_MS)), 0)
      << "a command frame came unsignalled";
  ASSERT_TRUE(pumpUntil([&] { return receivedCommands() >= 1; }));
  ASSERT_TRUE(quiet());

  // A second client process connects, and goes: each is signalled.
  zmq::context_t other;
  auto second = std::make_unique<zmq::socket_t>(
      RemoteApiTest::connectLoopback(other, zmq::socket_type::push, server_->commandPort()));
  EXPECT_GT(zmq::poll(items.data(), items.size(), std::chrono::milliseconds(WAIT_MS)), 0)
      << "a connection came unsignalled";
  ASSERT_TRUE(quiet());
  push_.close();
  second.reset();
  EXPECT_GT(zmq::poll(items.data(), items.size(), std::chrono::milliseconds(WAIT_MS)), 0)
      << "the disconnects came unsignalled";
  ASSERT_TRUE(RemoteApiTest::waitFor(
      [&] {
        server_->processMessages(status_);
        return !server_->clientConnected();
      },
      WAIT_MS));

  // Idle polls keep the status a poll would: the rate falls to nothing.
  for (unsigned int i = 0; i < 2 * Server::RATE_WINDOW; ++i)
    server_->idle(status_);
  EXPECT_EQ(0.0, status_.messageRate);
  EXPECT_EQ(RemoteApi::RETURN_BLOCKED, status_.lastReturnCode);

  // A poll that stops at its deadline leaves frames waiting: work no descriptor signals.
  zmq::socket_t third = RemoteApiTest::connectLoopback(context_, zmq::socket_type::push, server_->commandPort());
  for (std::uint16_t n = 1; n <= 3; ++n)
    RemoteApiTest::sendRaw(third, RemoteApiTest::frame(n));
  ASSERT_GT(zmq::poll(items.data(), items.size(), std::chrono::milliseconds(WAIT_MS)), 0);
  server_->processMessages(status_, std::chrono::steady_clock::now() - std::chrono::seconds(1));
  EXPECT_TRUE(server_->hasUnsignalledWork());
}

TEST_F(ServerTest, AThousandFramesOutOfSequenceAreThreeLinesAndACount)
{
  std::atomic<double> now{1000.0};  // stands still while the frames come in
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now.load()); });
  korvNotify::CaptureSink sink;
  const auto lines = [&sink] { return linesOf(sink, korvNotify::NOTIFY_DEBUG_INFO, "client 3 sent"); };
  connectResponses();
  std::vector<std::uint16_t> numbers;
  for (std::uint16_t n = 1; n <= 1000; ++n)
    numbers.push_back(static_cast<std::uint16_t>(2 * n));  // each one skips one
  deliver(numbers);
  EXPECT_EQ(1000, status_.missedMessages);  // the count is whole; only the lines are few
  EXPECT_EQ((std::vector<std::string>{"Remote API Server: client 3 sent message 2, expected 1.",
                                      "Remote API Server: client 3 sent message 4, expected 3.",
                                      "Remote API Server: client 3 sent message 6, expected 5."}),
            lines());
  now = now + RemoteApiLibrary::PEER_REPORT_QUIET_SECONDS;
  server_->processMessages(status_);
  const std::vector<std::string> all = lines();
  ASSERT_EQ(4u, all.size());
  EXPECT_EQ("Remote API Server: client 3 sent messages out of sequence ... and 997 more.", all.back());
}

TEST_F(ServerTest, TheMissedCountSaturates)
{
  RemoteApiTest::sendRaw(push_, configurationFrame(0, RemoteApi::Configuration::NO_RESPONSES));
  constexpr int FRAMES = 70000;
  std::thread sender([this] {
    for (int i = 0; i < FRAMES; ++i)
      push_.send(zmq::buffer(RemoteApiTest::frame(i % 2 == 0 ? 65535 : 0)), zmq::send_flags::none);
  });
  int lastSeen = 0;
  const bool done = RemoteApiTest::waitFor(
      [&] {
        server_->processMessages(status_);
        lastSeen = status_.missedMessages;
        return status_.missedMessages == INT_MAX && status_.lastMessageId == 0;
      },
      60000);
  sender.join();
  server_->processMessages(status_);
  EXPECT_TRUE(done) << lastSeen;
  EXPECT_EQ(INT_MAX, status_.missedMessages);
  EXPECT_TRUE(server_->isFireAndForget());
}

TEST_F(ServerTest, ABlockedReplyIsSentFirstUnderItsOwnNumber)
{
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(1));
  ASSERT_TRUE(pumpUntil([&] { return status_.responsePending; }));  // nobody takes replies yet
  EXPECT_EQ(RemoteApi::RETURN_BLOCKED, status_.lastReturnCode);
  EXPECT_EQ(1, status_.lastMessageId);
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(2));
  server_->processMessages(status_);
  EXPECT_TRUE(status_.responsePending);
  EXPECT_EQ(1, status_.lastMessageId);  // nothing read while a reply is held

  connectResponses();
  Bytes reply;
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    server_->processMessages(status_);
    return RemoteApiTest::receiveRaw(pull_, reply, 0);
  }));
  EXPECT_EQ(0x00, reply[0]);
  EXPECT_EQ(0x01, reply[1]);  // the held reply, under 1
  ASSERT_TRUE(pumpUntil([&] { return RemoteApiTest::receiveRaw(pull_, reply, 0); }));
  EXPECT_EQ(0x02, reply[1]);
  EXPECT_FALSE(status_.responsePending);
  EXPECT_EQ(2, status_.lastMessageId);
}

TEST_F(ServerTest, HeldBurstsGoFirstAndEveryReplyKeepsItsOrder)
{
  // Nobody takes replies yet: a poll executes at most a burst of commands, then
  // holds their replies and reads nothing more until they are sent.
  constexpr std::uint16_t COMMANDS = 3 * Server::RESPONSE_BURST + 5;
  for (std::uint16_t n = 0; n < COMMANDS; ++n)
    RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(n));
  ASSERT_TRUE(pumpUntil([&] { return status_.responsePending; }));
  const std::uint16_t executed = status_.lastMessageId;
  EXPECT_LT(executed, Server::RESPONSE_BURST);
  server_->processMessages(status_);
  EXPECT_TRUE(status_.responsePending);
  EXPECT_EQ(executed, status_.lastMessageId);

  connectResponses();
  std::vector<std::uint16_t> numbers;
  ASSERT_TRUE(pumpUntil([&] {
    Bytes reply;
    while (RemoteApiTest::receiveRaw(pull_, reply, 0)) {
      EXPECT_LE(2u, reply.size());
      numbers.push_back(static_cast<std::uint16_t>(reply[0] << 8 | reply[1]));
    }
    return numbers.size() >= COMMANDS;
  }));
  ASSERT_EQ(COMMANDS, numbers.size());
  for (std::uint16_t n = 0; n < COMMANDS; ++n)
    EXPECT_EQ(n, numbers[n]);
  EXPECT_FALSE(status_.responsePending);
  EXPECT_EQ(COMMANDS - 1, status_.lastMessageId);
}

TEST_F(ServerTest, ResponsesOffSendNoFramesAndOnAgainDo)
{
  connectResponses();
  RemoteApiTest::sendRaw(push_, configurationFrame(0, RemoteApi::Configuration::NO_RESPONSES));
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(1));
  ASSERT_TRUE(pumpUntil([&] { return status_.lastMessageId == 1; }));
  Bytes reply;
  EXPECT_FALSE(RemoteApiTest::receiveRaw(pull_, reply, 100));
  EXPECT_TRUE(server_->isFireAndForget());
  RemoteApiTest::sendRaw(push_, configurationFrame(2, RemoteApi::Configuration::ALL_RESPONSES));
  ASSERT_TRUE(pumpUntil([&] { return RemoteApiTest::receiveRaw(pull_, reply, 0); }));
  EXPECT_EQ(Bytes({0x00, 0x02}), Bytes(reply.begin(), reply.begin() + 2));
  EXPECT_EQ(RemoteApi::RETURN_OK, RemoteApiTest::decodeResponse(Bytes(reply.begin() + 2, reply.end())).response().returncode());
}

TEST_F(ServerTest, MalformedFramesAreRefusedAndReportedOncePerPass)
{
  connectResponses();
  korvNotify::CaptureSink sink;
  for (std::uint16_t n : {4, 5}) {
    RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(n), zmq::send_flags::sndmore);
    RemoteApiTest::sendRaw(push_, {1});
  }
  RemoteApiTest::sendRaw(push_, {0x07});  // one byte: ends the poll
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(8));
  Bytes reply;
  // Under load the frames may reach the server over more than one pass; each pass
  // that reads frames reports at most once.
  int readingPasses = 0;
  ASSERT_TRUE(RemoteApiTest::waitFor([&] {
    readingPasses += server_->processMessages(status_) > 0;
    return status_.lastReturnCode == RemoteApi::RETURN_MISSING_MESSAGE_HEADER;
  }));
  for (std::uint16_t n : {4, 5}) {
    ASSERT_TRUE(RemoteApiTest::receiveRaw(pull_, reply));
    EXPECT_EQ(n, reply[1]);
    const RemoteApi::Response refusal = RemoteApiTest::decodeResponse(Bytes(reply.begin() + 2, reply.end()));
    EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, refusal.response().returncode());
    EXPECT_EQ("The message must be one part.", refusal.response().description());
  }
  EXPECT_NE(8, status_.lastMessageId);  // waits for the next poll
  int warnings = 0;
  for (const korvNotify::Message& message : sink.messages())
    warnings += message.severity == korvNotify::NOTIFY_WARN;
  if (readingPasses == 1)
    EXPECT_EQ(1, warnings);
  else
    EXPECT_TRUE(warnings >= 1 && warnings <= std::min(readingPasses, 2)) << warnings << " in " << readingPasses;
  ASSERT_TRUE(pumpUntil([&] { return status_.lastMessageId == 8; }));
}

// A client whose every frame is refused, one a poll: a line for each of the first
// three polls, then one count.
TEST_F(ServerTest, AThousandRefusedFramesAreThreeLinesAndACount)
{
  std::atomic<double> now{1000.0};  // stands still while the frames come in
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now.load()); });
  korvNotify::CaptureSink sink;
  const auto lines = [&sink] { return linesOf(sink, korvNotify::NOTIFY_WARN, "client 3"); };
  connectResponses();
  constexpr int REFUSED = 1000;
  for (int n = 0; n < REFUSED; ++n) {
    RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(static_cast<std::uint16_t>(n)), zmq::send_flags::sndmore);
    RemoteApiTest::sendRaw(push_, {1});
    ASSERT_TRUE(pumpUntil([&] { return receivedCommands() > static_cast<size_t>(n); })) << "frame " << n;
  }
  const std::string refusal = "Remote API Server: refused a message of client 3: The message must be one part.";
  EXPECT_EQ((std::vector<std::string>{refusal, refusal, refusal}), lines());
  now = now + RemoteApiLibrary::PEER_REPORT_QUIET_SECONDS;
  server_->processMessages(status_);
  const std::vector<std::string> all = lines();
  ASSERT_EQ(4u, all.size());
  EXPECT_EQ("Remote API Server: refused messages of client 3 ... and 997 more.", all.back());
}

TEST_F(ServerTest, EveryParsedCommandReachesTheObserversWhileTheyWantIt)
{
  connectResponses();
  auto observer = std::make_shared<RecordingMessageObserver>();
  server_->registerMessageCallback(observer);
  server_->registerMessageCallback(observer);  // kept once
  server_->removeMessageCallback(std::make_shared<RecordingMessageObserver>());  // unknown: ignored
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(0, {0xF8, 0x06, 0x05}));  // only an unknown field
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(1));                      // empty: not logged
  ASSERT_TRUE(pumpUntil([&] { return status_.lastMessageId == 1; }));
  ASSERT_EQ(1u, observer->records.size());
  RemoteApi::CommandLog log;
  ASSERT_TRUE(log.ParseFromArray(observer->records[0].data(), static_cast<int>(observer->records[0].size())));
  EXPECT_EQ(std::string("\xF8\x06\x05"), log.command().SerializeAsString());
  EXPECT_EQ(3u, log.clientid());
  EXPECT_GT(log.time(), 1e9);

  observer->wants = false;  // no record is even built
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(2, {0x12, 0x00}));
  ASSERT_TRUE(pumpUntil([&] { return status_.lastMessageId == 2; }));
  EXPECT_EQ(1u, observer->records.size());
}

TEST_F(ServerTest, APassStopsReadingAtItsDeadline)
{
  connectResponses();
  RemoteApiTest::sendRaw(push_, RemoteApiTest::frame(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server_->processMessages(status_, std::chrono::steady_clock::now());
  EXPECT_EQ(0, status_.lastMessageId);
  EXPECT_EQ(RemoteApi::RETURN_BLOCKED, status_.lastReturnCode);
  Bytes reply;
  EXPECT_FALSE(RemoteApiTest::receiveRaw(pull_, reply, 50));
  ASSERT_TRUE(pumpUntil([&] { return RemoteApiTest::receiveRaw(pull_, reply, 0); }));
}

// Commands that take a while each.
class SlowProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  int execute(const RemoteApi::Command&, RemoteApi::Response&, RemoteApiLibrary::IdMaps&) override
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
  }
};

TEST(ServerDeadlineTest, APassThatRunsPastItsDeadlineStopsWithinAFewFrames)
{
  korvNotify::CaptureSink quiet;
  zmq::context_t context;
  Server server(context, "127.0.0.1", 0, 0, [] {
    RemoteApiLibrary::PackageProcessors packages;
    packages.data = std::make_unique<SlowProcessor>();
    return packages;
  });
  ASSERT_TRUE(server.isValid());
  zmq::socket_t push = RemoteApiTest::connectLoopback(context, zmq::socket_type::push, server.commandPort());
  zmq::socket_t pull = RemoteApiTest::connectLoopback(context, zmq::socket_type::pull, server.responsePort());
  const unsigned int frames = 3 * Server::CLOCK_FRAMES;
  RemoteApi::Command command;
  command.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name("p");
  for (unsigned int n = 0; n < frames; ++n)
    RemoteApiTest::sendRaw(push, RemoteApiTest::frame(static_cast<std::uint16_t>(n), RemoteApiTest::encode(command)));
  // Each pass may start (its deadline is ahead), and then stops once it sees the deadline passed.
  ServerStatus status;
  unsigned int read = 0;
  unsigned int passes = 0;
  EXPECT_TRUE(RemoteApiTest::waitFor([&] {
    const unsigned int now = server.processMessages(status, std::chrono::steady_clock::now() + std::chrono::microseconds(100));
    EXPECT_LE(now, Server::CLOCK_FRAMES);
    read += now;
    passes += now > 0;
    return read >= frames;
  }));
  EXPECT_GE(passes, 3u);
}

TEST(RateCalculatorTest, TheWindowAdaptsToAboutOneSecond)
{
  struct Case {
    unsigned int window;
    double elapsed;
    unsigned int after;
  };
  const Case cases[] = {{100, 0.5, 101}, {100, 2.0, 99}, {1, 2.0, 1}};
  for (const Case& c : cases) {
    double now = 1584109501.0;
    korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now); });
    RemoteApiLibrary::RateCalculator rate(c.window);
    rate.start();
    for (unsigned int i = 1; i < c.window; ++i)
      EXPECT_EQ(0.0, rate.update(2));
    now += c.elapsed;
    EXPECT_DOUBLE_EQ(2.0 * c.window / c.elapsed, rate.update(2)) << c.window << " " << c.elapsed;
    EXPECT_EQ(c.after, rate.window());
    // A clock that did not move gives a rate of 0 and leaves the window.
    for (unsigned int i = 0; i < rate.window(); ++i)
      rate.update(1);
    EXPECT_EQ(0.0, rate.rate());
    EXPECT_EQ(c.after, rate.window());
  }
}

TEST(TranslateCodesTest, EachStreamResultHasItsReturnCode)
{
  EXPECT_EQ(RemoteApi::RETURN_OK, RemoteApiLibrary::translateCodes(UTILS::CONNECTION_OK));
  EXPECT_EQ(RemoteApi::RETURN_BLOCKED, RemoteApiLibrary::translateCodes(UTILS::CONNECTION_BLOCKED));
  EXPECT_EQ(RemoteApi::RETURN_INVALID, RemoteApiLibrary::translateCodes(UTILS::CONNECTION_INVALID));
  EXPECT_EQ(RemoteApi::RETURN_MISSING_MESSAGE_HEADER,
            RemoteApiLibrary::translateCodes(UTILS::CONNECTION_MISSING_MESSAGE_HEADER));
  EXPECT_EQ(RemoteApi::RETURN_RESPONSE_ALREADY_PASSED,
            RemoteApiLibrary::translateCodes(UTILS::CONNECTION_RESPONSE_ALREADY_PASSED));
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, RemoteApiLibrary::translateCodes(UTILS::CONNECTION_MULTIPART_MESSAGE));
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, RemoteApiLibrary::translateCodes(UTILS::CONNECTION_MESSAGE_TOO_LARGE));
}

}  // namespace
