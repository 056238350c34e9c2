// Throughput of the remote-control transport and dispatch, per command.
//
// StreamReceive: command frames (a platform create with one point, 54 bytes)
// read by the server end of the command/reply stream from a loopback PUSH peer,
// against the same frames read by a bare ZeroMQ PULL socket (RawReceive): the
// stream's checks and copy cost little on top (goal: ratio >= 0.8).
//
// DispatchCommand: the message processor on the same command (checking parse,
// routing through the tree, the reply serialized), against parsing the command
// and serializing a reply by hand (ParseAndReply): the tree, the observer and
// the default reply cost little on top (goal: ratio >= 0.5).

#include <benchmark/benchmark.h>

#include <zmq.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "RemoteApiLibrary/CommandReplyStream.h"
#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace {

constexpr int BATCH = 256;

std::vector<unsigned char> platformCommand()
{
  RemoteApi::Command command;
  auto* create = command.mutable_pidata()->mutable_platform()->mutable_create();
  create->mutable_header()->set_name("p1");
  auto* point = create->add_points();
  point->set_time(0);
  point->mutable_position()->set_x(1);
  point->mutable_position()->set_y(2);
  point->mutable_position()->set_z(3);
  create->set_suppliedid(7);
  const std::string bytes = command.SerializeAsString();
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::vector<unsigned char> frameOf(const std::vector<unsigned char>& payload)
{
  // Sized once and filled: GCC 12 takes an insert behind a two-byte initializer list for
  // a write past the list's array (-Warray-bounds).
  std::vector<unsigned char> frame(payload.size() + 2);
  frame[0] = 0x00;
  frame[1] = 0x01;
  std::copy(payload.begin(), payload.end(), frame.begin() + 2);
  return frame;
}

void StreamReceive(benchmark::State& state)
{
  zmq::context_t context;
  UTILS::CommandReplyServer server(context, "127.0.0.1", 0, 0);
  zmq::socket_t push(context, zmq::socket_type::push);
  push.set(zmq::sockopt::linger, 0);
  push.connect("tcp://127.0.0.1:" + std::to_string(server.commandPort()));
  const std::vector<unsigned char> frame = frameOf(platformCommand());
  std::uint16_t sequence = 0;
  std::vector<unsigned char> payload;
  for (auto _ : state) {
    for (int i = 0; i < BATCH; ++i)
      push.send(zmq::buffer(frame), zmq::send_flags::none);
    for (int received = 0; received < BATCH;)
      if (server.getMessage(sequence, payload) == UTILS::CONNECTION_OK)
        ++received;
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}

void RawReceive(benchmark::State& state)
{
  zmq::context_t context;
  zmq::socket_t pull(context, zmq::socket_type::pull);
  pull.set(zmq::sockopt::linger, 0);
  pull.bind("tcp://127.0.0.1:*");
  zmq::socket_t push(context, zmq::socket_type::push);
  push.set(zmq::sockopt::linger, 0);
  push.connect(pull.get(zmq::sockopt::last_endpoint));
  const std::vector<unsigned char> frame = frameOf(platformCommand());
  for (auto _ : state) {
    for (int i = 0; i < BATCH; ++i)
      push.send(zmq::buffer(frame), zmq::send_flags::none);
    for (int received = 0; received < BATCH;) {
      zmq::message_t message;
      if (pull.recv(message, zmq::recv_flags::dontwait))
        ++received;
    }
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}

void DispatchCommand(benchmark::State& state)
{
  // No package processors: the command is routed and refused, as ParseAndReply answers.
  RemoteApiLibrary::MessageProcessor processor{RemoteApiLibrary::PackageProcessors()};
  const std::vector<unsigned char> command = platformCommand();
  std::vector<unsigned char> reply;
  for (auto _ : state) {
    processor.execute(command, reply, 1, 0.0);
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void ParseAndReply(benchmark::State& state)
{
  const std::vector<unsigned char> command = platformCommand();
  std::vector<unsigned char> reply;
  for (auto _ : state) {
    RemoteApi::Command parsed;
    benchmark::DoNotOptimize(parsed.ParseFromArray(command.data(), static_cast<int>(command.size())));
    RemoteApi::Response response;
    response.mutable_response()->set_returncode(RemoteApi::RETURN_INVALID_MESSAGE);
    response.mutable_response()->set_description("The requested message format has not been implemented.");
    reply.resize(response.ByteSizeLong());
    response.SerializeToArray(reply.data(), static_cast<int>(reply.size()));
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(StreamReceive);
BENCHMARK(RawReceive);
BENCHMARK(DispatchCommand);
BENCHMARK(ParseAndReply);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target StreamReceive", "RawReceive 0.8");
  benchmark::AddCustomContext("noisy StreamReceive",
                              "RawReceive, a bare ZeroMQ pair over loopback, moves with how the machine schedules its "
                              "I/O threads more than the stream's own cost does; on a busy machine one run's ratio "
                              "can fall either side of the goal");
  benchmark::AddCustomContext("target DispatchCommand", "ParseAndReply 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
