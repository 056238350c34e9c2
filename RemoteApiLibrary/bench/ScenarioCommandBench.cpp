// Throughput of the scenario's plain getters: a command near the start of the
// scenario table against one near its end, and each against the same wrapper
// called directly, in the same run, on the stand-in host.
//
// ReferenceYearCommand: 100,000 getReferenceYear commands (the table's 5th row
// of this family, position 14 of the scenario sub-processor) as a client sends
// them (bytes), parsed, executed and answered as bytes; ClockGetStepCommand the
// same with clockGetStep (position 70). Goals: ClockGetStepCommand takes at most
// 1.2 x the time of ReferenceYearCommand (a command's place in its table costs
// next to nothing), and each reaches >= 0.3 x the rate of its Direct twin
// (PIData::getReferenceYear, PIData::clockGetStep).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/bench/StandinBench.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataScenario.h"

namespace {

using remoteApiBench::BoundHost;
using remoteApiBench::bytesOf;

constexpr int COMMANDS = 100000;

void perCommand(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * COMMANDS); }

template <class Set>
void runCommand(benchmark::State& state, Set set)
{
  BoundHost host;
  RemoteApiLibrary::MessageProcessor processor;
  RemoteApi::Command command;
  set(*command.mutable_pidata()->mutable_scenario());
  const std::vector<unsigned char> bytes = bytesOf(command);
  std::vector<unsigned char> reply;
  for (auto _ : state) {
    for (int i = 0; i < COMMANDS; ++i) {
      processor.execute(bytes, reply, 1, 0.0);
      benchmark::DoNotOptimize(reply.data());
    }
  }
  perCommand(state);
}

void ReferenceYearDirect(benchmark::State& state)
{
  BoundHost host;
  for (auto _ : state)
    for (int i = 0; i < COMMANDS; ++i)
      benchmark::DoNotOptimize(PIData::getReferenceYear());
  perCommand(state);
}

void ReferenceYearCommand(benchmark::State& state)
{
  runCommand(state, [](RemoteApi::PIData::Scenario::Command& c) { c.set_getreferenceyear(true); });
}

void ClockGetStepDirect(benchmark::State& state)
{
  BoundHost host;
  for (auto _ : state)
    for (int i = 0; i < COMMANDS; ++i)
      benchmark::DoNotOptimize(PIData::clockGetStep());
  perCommand(state);
}

void ClockGetStepCommand(benchmark::State& state)
{
  runCommand(state, [](RemoteApi::PIData::Scenario::Command& c) { c.set_clockgetstep(true); });
}

BENCHMARK(ReferenceYearDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceYearCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(ClockGetStepDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(ClockGetStepCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target ReferenceYearCommand", "ReferenceYearDirect 0.3");
  benchmark::AddCustomContext("target ClockGetStepCommand", "ClockGetStepDirect 0.3");
  // The place in the table: ClockGetStepCommand's time per command at most 1.2 x
  // ReferenceYearCommand's (the two Command lines of the report).
  benchmark::AddCustomContext("goal ClockGetStepCommand", "time per command <= 1.2 x ReferenceYearCommand");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
