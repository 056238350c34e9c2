// Throughput of the data-store commands against the stand-in host, each against
// the same work done by calling the wrappers directly in the same run.
//
// AddDataCommand: one platform addData of 100,000 points as a client sends it
// (bytes), parsed and executed by the message processor, its reply serialized;
// against AddDataDirect, the same 100,000 points given to PIData::addDataPoint
// one by one (goal: ratio >= 0.6 per point).
//
// GetDataCommand: a platform getData of those 100,000 points, answered as
// serialized bytes; against GetDataDirect, PIData::getDataPoints of the same
// window (goal: ratio >= 0.5 per point).
//
// The host runs without its journal; the platform's points are dropped between
// runs of the adds, untimed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/bench/StandinBench.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/binding/PIBase.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace {

using remoteApiBench::BoundHost;
using remoteApiBench::bytesOf;

constexpr int POINTS = 100000;

// A live feed's points 0.01 s apart, geodetic, without orientation or velocity.
RemoteApi::Command addDataCommand(std::uint64_t id)
{
  RemoteApi::Command command;
  auto& add = *command.mutable_pidata()->mutable_platform()->mutable_adddata();
  add.set_id(id);
  add.mutable_frame()->set_system(RemoteApi::PIData::ReferenceFrame::COORDSYS_LLA);
  for (int i = 0; i < POINTS; ++i) {
    auto& point = *add.add_points();
    point.set_time(0.01 * i);
    point.mutable_position()->set_x(0.5 + 1e-7 * i);
    point.mutable_position()->set_y(0.25);
    point.mutable_position()->set_z(1000.0);
  }
  return command;
}

std::vector<PIData::PIPlatformPoint> directPoints()
{
  std::vector<PIData::PIPlatformPoint> points(POINTS);
  for (int i = 0; i < POINTS; ++i) {
    points[i].time = 0.01 * i;
    points[i].position = PIData::PIPoint{0.5 + 1e-7 * i, 0.25, 1000.0};
    points[i].frame.coordSystem = PIData::PI_COORDSYS_LLA;
  }
  return points;
}

// A client's processor with one platform (client id 1), and its host id.
struct Client {
  RemoteApiLibrary::MessageProcessor processor;
  unsigned long hostId = 0;

  Client()
  {
    RemoteApi::Command create;
    create.mutable_pidata()->mutable_platform()->mutable_create()->mutable_header()->set_name("feed");
    create.mutable_pidata()->mutable_platform()->mutable_create()->set_suppliedid(1);
    std::vector<unsigned char> reply;
    processor.execute(bytesOf(create), reply, 1, 0.0);
    hostId = PIData::findPlatform("feed");
  }
};

void perPoint(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * POINTS); }

void AddDataDirect(benchmark::State& state)
{
  BoundHost host;
  Client client;
  const std::vector<PIData::PIPlatformPoint> points = directPoints();
  for (auto _ : state) {
    for (const PIData::PIPlatformPoint& point : points)
      benchmark::DoNotOptimize(PIData::addDataPoint(client.hostId, &point));
    state.PauseTiming();
    PIData::flushEntityData(client.hostId, PIData::PI_FLUSH_TSPI);
    state.ResumeTiming();
  }
  perPoint(state);
}

void AddDataCommand(benchmark::State& state)
{
  BoundHost host;
  Client client;
  const std::vector<unsigned char> command = bytesOf(addDataCommand(1));
  std::vector<unsigned char> reply;
  for (auto _ : state) {
    client.processor.execute(command, reply, 1, 0.0);
    benchmark::DoNotOptimize(reply.data());
    state.PauseTiming();
    PIData::flushEntityData(client.hostId, PIData::PI_FLUSH_TSPI);
    state.ResumeTiming();
  }
  perPoint(state);
}

void GetDataDirect(benchmark::State& state)
{
  BoundHost host;
  Client client;
  std::vector<unsigned char> reply;
  client.processor.execute(bytesOf(addDataCommand(1)), reply, 1, 0.0);
  PIData::PICoordReferenceFrame lla = PIData::PI_DEFAULT_REFFRAME;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  for (auto _ : state) {
    std::vector<PIData::PIPlatformPoint> points;
    benchmark::DoNotOptimize(PIData::getDataPoints(client.hostId, 0.0, 1e9, &points, lla));
    benchmark::DoNotOptimize(points.data());
  }
  perPoint(state);
}

void GetDataCommand(benchmark::State& state)
{
  BoundHost host;
  Client client;
  std::vector<unsigned char> reply;
  client.processor.execute(bytesOf(addDataCommand(1)), reply, 1, 0.0);
  RemoteApi::Command get;
  auto& window = *get.mutable_pidata()->mutable_platform()->mutable_getdata();
  window.set_id(1);
  window.set_starttime(0.0);
  window.set_endtime(1e9);
  const std::vector<unsigned char> command = bytesOf(get);
  for (auto _ : state) {
    client.processor.execute(command, reply, 1, 0.0);
    benchmark::DoNotOptimize(reply.data());
  }
  perPoint(state);
}

BENCHMARK(AddDataDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(AddDataCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(GetDataDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(GetDataCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target AddDataCommand", "AddDataDirect 0.6");
  benchmark::AddCustomContext("target GetDataCommand", "GetDataDirect 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
