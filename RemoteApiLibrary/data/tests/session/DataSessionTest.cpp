// Data-store commands over a real session: a ZeroMQ client on a thread of its
// own sends framed commands to a per-client server, which the test polls on its
// own (the host's) thread; the commands reach the stand-in host.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>
#include <zmq.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/RemoteApiLibrary.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "standin/notify/korvNotify.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Turns a text-format command into the bytes a client would send. A text that does not parse fails
// the test through EXPECT, which does not stop it: the function still returns bytes, and the text
// is printed with the failure.
Bytes bytesOf(const std::string& text)
{
  RemoteApi::Command command;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &command)) << text;
  const std::string bytes = command.SerializeAsString();
  return Bytes(bytes.begin(), bytes.end());
}

class DataSessionTest : public korvStandin::HostFixture {
protected:
  // Sends each command in turn from a client thread and answers the replies,
  // polling the server here meanwhile.
  std::vector<RemoteApi::Response> exchange(RemoteApiLibrary::Server& server, const std::vector<Bytes>& commands)
  {
    // The client needs a thread of its own because it waits for each reply, and the server answers
    // only while it is polled below. The lambda captures by reference, so the locals it uses must
    // outlive it; pending.get() further down waits for its end.
    auto pending = std::async(std::launch::async, [&] {
      std::vector<Bytes> replies;
      UTILS::CommandReplyClient client(context_, "127.0.0.1", server.commandPort(), server.responsePort());
      for (const Bytes& command : commands) {
        std::uint16_t sequence = 0;
        Bytes reply;
        // The first command that cannot be sent or answered ends the loop, so a broken session
        // shows as fewer replies than commands.
        if (!client.isValid() || client.sendMessage(sequence, command, 5000) != UTILS::CONNECTION_OK ||
            client.getResponse(sequence, reply, 5000) != UTILS::CONNECTION_OK)
          break;
        // Kept only after success, so reply i belongs to command i.
        replies.push_back(reply);
      }
      return replies;
    });
    RemoteApiLibrary::ServerStatus status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The wait of one millisecond both asks whether the client is done and paces the polling. Past
    // the deadline polling stops, and the client is left to end by its own timeouts.
    while (pending.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
      server.processMessages(status);
    std::vector<RemoteApi::Response> out;
    for (const Bytes& bytes : pending.get()) {
      out.emplace_back();
      EXPECT_TRUE(out.back().ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    }
    return out;
  }

  korvNotify::CaptureSink quiet_;
  // Server and client are both built on this one context. A test's server is a local of the test
  // body, so it is gone before the context is destroyed.
  zmq::context_t context_;
};

TEST_F(DataSessionTest, ASessionCreatesAndFeedsAPlatformAndReadsItBack)
{
  RemoteApiLibrary::Server server(context_, "127.0.0.1", 0, 0);
  ASSERT_TRUE(server.isValid());
  // The last command names host platform 6 while only 5 was created, so it must fail and leave the
  // first three replies unaffected.
  const std::vector<RemoteApi::Response> replies = exchange(
      server, {bytesOf(R"(piData { platform { create { header { name: "remote" } suppliedId: 5 } } })"),
               bytesOf(R"(piData { platform { addData { id: 5 frame { system: COORDSYS_LLA }
                             points { time: 1 position { x: 0.1 y: 0.2 z: 300 } }
                             points { time: 2 position { x: 0.1 y: 0.2 z: 400 } } } } })"),
               bytesOf(R"(piData { platform { getData { id: 5 startTime: 0 endTime: 5 } } })"),
               bytesOf(R"(piData { beam { create { hostPlatform: 6 header { name: "b" } } } })")});
  // An ASSERT, since the lines below index the replies.
  ASSERT_EQ(4u, replies.size());
  EXPECT_EQ(5u, replies[0].pidata().platform().uniqueid());
  EXPECT_EQ(RemoteApi::RETURN_OK, replies[1].response().returncode());
  ASSERT_EQ(2, replies[2].pidata().platform().points_size());
  EXPECT_EQ(400.0, replies[2].pidata().platform().points(1).position().z());
  EXPECT_EQ(RemoteApi::RETURN_COMMAND_FAILED, replies[3].response().returncode());
  EXPECT_EQ("Invalid Host ID for create beam.", replies[3].response().description());

  // Looks past the replies into the host's own data, finding the platform by name because the
  // client's id 5 need not be the host's id.
  const korvStandin::Scenario& scenario = host().family<korvStandin::DataFamily>()->scenario();
  const unsigned long id = scenario.findByName(std::nullopt, "remote");
  ASSERT_NE(0u, id);
  EXPECT_EQ(2u, scenario.entity(id)->pointCount());
}

}  // namespace
