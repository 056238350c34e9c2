// Throughput of addColumnData: 100,000 samples of one plotting column as a
// client sends them (bytes), parsed, executed and answered, against the same
// samples given to PITavlix::addDataToColumn one by one, in the same run, on the
// stand-in plotting host. Goal: AddColumnDataCommand reaches >= 0.6 x the rate of
// AddColumnDataDirect (per sample).
//
// The column's samples are dropped between runs, untimed.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/bench/StandinBench.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixData.h"
#include "utils/UnitConvenienceFunctions.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace {

using remoteApiBench::BoundHost;
using remoteApiBench::bytesOf;

constexpr int SAMPLES = 100000;

double timeOf(int i) { return 0.01 * i; }
double valueOf(int i) { return 1000.0 + 0.5 * i; }

// A client's processor in the plotting host (its tree is built for the
// application the host says it is), with a data object (client id 1) holding
// one column of metres, and the data object's host id.
struct Client {
  BoundHost& host;
  std::unique_ptr<RemoteApiLibrary::MessageProcessor> processor;
  unsigned long object = 0;

  explicit Client(BoundHost& bound) : host(bound)
  {
    host.host().setApplication(korvStandin::Application::Tavlix);
    processor = std::make_unique<RemoteApiLibrary::MessageProcessor>();
    RemoteApi::Command create;
    create.mutable_pitavlix()->mutable_createdataobject()->set_name("feed");
    create.mutable_pitavlix()->mutable_createdataobject()->set_suppliedid(1);
    std::vector<unsigned char> reply;
    processor->execute(bytesOf(create), reply, 1, 0.0);
    RemoteApi::Command column;
    column.mutable_pitavlix()->mutable_createcolumn()->set_id(1);
    column.mutable_pitavlix()->mutable_createcolumn()->mutable_column()->set_name("range");
    column.mutable_pitavlix()->mutable_createcolumn()->mutable_column()->set_type(RemoteApi::Constants::CU_METERS);
    processor->execute(bytesOf(column), reply, 1, 0.0);
    object = model().dataObjects().at(0).id;
  }
  korvStandin::PlotModel& model() { return host.host().family<korvStandin::PlottingFamily>()->model(); }
  std::size_t samples() { return model().column(object, 0)->samples.size(); }
  void dropSamples() { model().column(object, 0)->samples.clear(); }
};

void perSample(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * SAMPLES); }

void AddColumnDataDirect(benchmark::State& state)
{
  BoundHost host;
  Client client(host);
  for (auto _ : state) {
    for (int i = 0; i < SAMPLES; ++i)
      PITavlix::addDataToColumn(client.object, 0, timeOf(i), valueOf(i), UTILS::UNITS_METERS);
    state.PauseTiming();
    if (client.samples() != SAMPLES)
      state.SkipWithError("the calls did not store every sample");
    client.dropSamples();
    state.ResumeTiming();
  }
  perSample(state);
}

void AddColumnDataCommand(benchmark::State& state)
{
  BoundHost host;
  Client client(host);
  RemoteApi::Command command;
  auto& add = *command.mutable_pitavlix()->mutable_addcolumndata();
  add.set_dataobject(1);
  add.set_columnnum(0);
  add.set_type(RemoteApi::Constants::CU_METERS);
  for (int i = 0; i < SAMPLES; ++i) {
    auto& point = *add.add_points();
    point.set_time(timeOf(i));
    point.set_value(valueOf(i));
  }
  const std::vector<unsigned char> bytes = bytesOf(command);
  std::vector<unsigned char> reply;
  for (auto _ : state) {
    client.processor->execute(bytes, reply, 1, 0.0);
    benchmark::DoNotOptimize(reply.data());
    state.PauseTiming();
    if (client.samples() != SAMPLES)
      state.SkipWithError("the command did not store every sample");
    client.dropSamples();
    state.ResumeTiming();
  }
  perSample(state);
}

BENCHMARK(AddColumnDataDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(AddColumnDataCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target AddColumnDataCommand", "AddColumnDataDirect 0.6");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
