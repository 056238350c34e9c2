// Throughput of addRows: 10,000 rows of 10 cells as a client sends them (bytes),
// parsed, executed and answered, against the same rows built and added with
// PIData::addDataTableRow one by one, in the same run, on the stand-in host.
// Goal: AddRowsCommand reaches >= 0.6 x the rate of AddRowsDirect (per row).
//
// The table's rows are dropped between runs (the table is made anew), untimed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/bench/StandinBench.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataTable.h"

namespace {

using remoteApiBench::BoundHost;
using remoteApiBench::bytesOf;

constexpr int ROWS = 10000;
constexpr int CELLS = 10;

double valueOf(int row, int cell) { return row * 0.5 + cell; }

// A client's processor with a table of ten double columns (client id 1) on the
// scenario, and the table's host id.
struct Client {
  RemoteApiLibrary::MessageProcessor processor;
  long table = 0;

  Client() { reset(); }
  // A fresh table under the same client id.
  void reset()
  {
    std::vector<unsigned char> reply;
    if (table != 0) {
      RemoteApi::Command remove;
      remove.mutable_pidata()->mutable_scenario()->set_removedatatable(1);
      processor.execute(bytesOf(remove), reply, 1, 0.0);
    }
    RemoteApi::Command create;
    auto& c = *create.mutable_pidata()->mutable_table()->mutable_create();
    c.set_hostid(0);
    c.set_name("feed");
    c.set_suppliedid(1);
    for (int i = 0; i < CELLS; ++i)
      c.add_columns()->set_name("c" + std::to_string(i));
    processor.execute(bytesOf(create), reply, 1, 0.0);
    PIData::findDataTable(0, "feed", &table);
  }
};

void perRow(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * ROWS); }

void AddRowsDirect(benchmark::State& state)
{
  BoundHost host;
  Client client;
  for (auto _ : state) {
    for (int r = 0; r < ROWS; ++r) {
      DataTableRow row;
      row.time = r;
      row.cells.reserve(CELLS);
      for (int c = 0; c < CELLS; ++c)
        row.setValue(static_cast<unsigned long>(c), valueOf(r, c));
      benchmark::DoNotOptimize(PIData::addDataTableRow(client.table, &row));
    }
    state.PauseTiming();
    client.reset();
    state.ResumeTiming();
  }
  perRow(state);
}

void AddRowsCommand(benchmark::State& state)
{
  BoundHost host;
  Client client;
  RemoteApi::Command command;
  auto& add = *command.mutable_pidata()->mutable_table()->mutable_addrows();
  add.set_id(1);
  for (int r = 0; r < ROWS; ++r) {
    auto& row = *add.add_rows();
    row.set_time(r);
    for (int c = 0; c < CELLS; ++c) {
      auto& cell = *row.add_cells();
      cell.set_index(static_cast<std::uint64_t>(c));
      cell.set_doublevalue(valueOf(r, c));
    }
  }
  const std::vector<unsigned char> bytes = bytesOf(command);
  std::vector<unsigned char> reply;
  for (auto _ : state) {
    client.processor.execute(bytes, reply, 1, 0.0);
    benchmark::DoNotOptimize(reply.data());
    state.PauseTiming();
    client.reset();
    state.ResumeTiming();
  }
  perRow(state);
}

BENCHMARK(AddRowsDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(AddRowsCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target AddRowsCommand", "AddRowsDirect 0.6");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
