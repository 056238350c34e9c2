// Element-set file reading, propagation passes and the hand-over, each against a reference
// measured in the same run (scripts/bench.sh prints the ratios):
// - ReadElementFile: the reader on a 20,000-set file, against reading the same file's lines with
//   std::getline alone (goal: at least half its speed). Freeing the result is not timed. Storing
//   the sets alone (a map node and two 69-character texts per set, the result's layout) costs
//   about as much as the whole getline reference on this machine;
// - Pass/N: one pass of the satellite propagator per satellite (SGP4, frames, the position
//   record) at 1,000 and 20,000 satellites, against the bare SGP4 propagation of the same records
//   (goal: at most twice its time per satellite);
// - HandOver/20000: handing 20,000 positions to the main thread, against 1,000 (goal: at most
//   twice the time).
// The sets are the benchmark catalogue's orbits (catalogue.tle) under numbers 1 .. 20,000, at a
// fixed system time half a day after the catalogue's epoch.
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/SystemTimeSource.h"
#include "plugins/orbitar/PropagatorAIAA.h"
#include "plugins/orbitar/SatellitePropagator.h"
#include "plugins/orbitar/TLEParser.h"

namespace
{

constexpr int MAX_SETS = 20000;
constexpr double CATALOGUE_EPOCH_UNIX = 1586390400.0;  // 2020-04-09 00:00 UTC, day 100 of 2020

std::string withNumber(std::string line, int number)
{
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05d", number % 100000);
  line.replace(2, 5, digits);
  int sum = 0;
  for (size_t i = 0; i < 68; ++i)
  {
    if (line[i] >= '0' && line[i] <= '9')
      sum += line[i] - '0';
    else if (line[i] == '-')
      ++sum;
  }
  line[68] = static_cast<char>('0' + sum % 10);
  return line;
}

/// Element files of the first 1,000 and of all 20,000 sets, in a temporary folder
class Files
{
public:
  Files()
  {
    dir_ = std::filesystem::temp_directory_path() / ("orbitar-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ifstream in(ORBITAR_BENCH_DIR "/catalogue.tle");
    std::vector<std::string> body;
    std::string line;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '#')
        body.push_back(line);
    std::ofstream small(path(1000));
    std::ofstream large(path(MAX_SETS));
    const size_t orbits = body.size() / 3;
    for (int n = 1; n <= MAX_SETS && orbits > 0; ++n)
    {
      const size_t k = static_cast<size_t>(n - 1) % orbits;
      const std::string text = "SAT " + std::to_string(n) + "\n" + withNumber(body[3 * k + 1], n) + "\n" +
        withNumber(body[3 * k + 2], n) + "\n";
      large << text;
      if (n <= 1000)
        small << text;
    }
  }
  ~Files()
  {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string path(int sets) const { return (dir_ / ("sets" + std::to_string(sets) + ".tle")).string(); }

private:
  std::filesystem::path dir_;
};

const Files& files()
{
  static const Files f;
  return f;
}

/// The system time of every pass: half a day after the catalogue's epoch
korvCore::ScopedSystemTimeSource& fixedTime()
{
  static korvCore::ScopedSystemTimeSource source(
    [] { return korvCore::SystemClockReading::fromSeconds(CATALOGUE_EPOCH_UNIX + 43200.0); });
  return source;
}

void ReadElementFile(benchmark::State& state)
{
  const std::string path = files().path(MAX_SETS);
  size_t sets = 0;
  for (auto _ : state)
  {
    ParseTLE::ElementSets elements;
    if (ParseTLE::parseTLEFile(path, &elements) != 0)
      state.SkipWithError("file not read");
    sets = elements.size();
    benchmark::DoNotOptimize(elements);
    // Freeing the result is not part of reading
    state.PauseTiming();
    elements.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sets));
}
BENCHMARK(ReadElementFile)->Unit(benchmark::kMillisecond);

void ReadLinesGetline(benchmark::State& state)
{
  const std::string path = files().path(MAX_SETS);
  for (auto _ : state)
  {
    std::ifstream in(path);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line))
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * MAX_SETS);
}
BENCHMARK(ReadLinesGetline)->Unit(benchmark::kMillisecond);

/// A loaded propagator of N satellites
SatellitePropagator& loaded(int sets)
{
  static std::map<int, std::unique_ptr<SatellitePropagator>> propagators;
  std::unique_ptr<SatellitePropagator>& p = propagators[sets];
  if (!p)
  {
    fixedTime();
    p = std::make_unique<SatellitePropagator>();
    std::vector<TLE::SatHeader> headers;
    p->loadTLE(files().path(sets), &headers);
  }
  return *p;
}

void Pass(benchmark::State& state)
{
  SatellitePropagator& propagator = loaded(static_cast<int>(state.range(0)));
  TLE::DataSwapContainer container;
  for (auto _ : state)
  {
    propagator.idle();
    state.PauseTiming();
    propagator.swapData(&container);
    container.clearData();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(propagator.satelliteCount()));
}
BENCHMARK(Pass)->Arg(1000)->Arg(MAX_SETS)->Unit(benchmark::kMillisecond);

void BareSgp4(benchmark::State& state)
{
  fixedTime();
  ParseTLE::ElementSets elements;
  ParseTLE::parseTLEFile(files().path(static_cast<int>(state.range(0))), &elements);
  struct Record
  {
    AIAA::elsetrec satrec;
    double tsince;  // minutes
  };
  std::vector<Record> records;
  const double now = CATALOGUE_EPOCH_UNIX + 43200.0;
  for (const auto& entry : elements)
  {
    Record r{};
    if (!PropagatorAIAA(entry.name, std::string(entry.line1()), std::string(entry.line2())).initialise(r.satrec))
      continue;
    r.tsince = (now / 86400.0 + 2440587.5 - r.satrec.jdsatepoch) * 1440.0;
    records.push_back(r);
  }
  double pos[3];
  double vel[3];
  for (auto _ : state)
  {
    for (Record& r : records)
    {
      AIAA::sgp4(AIAA::wgs84, r.satrec, r.tsince, pos, vel);
      benchmark::DoNotOptimize(pos);
      benchmark::DoNotOptimize(vel);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BareSgp4)->Arg(1000)->Arg(MAX_SETS)->Unit(benchmark::kMillisecond);

void HandOver(benchmark::State& state)
{
  SatellitePropagator& propagator = loaded(static_cast<int>(state.range(0)));
  TLEProp prop;
  // The positions of one pass, moved into the wrapper's propagator through a container
  TLE::DataSwapContainer container;
  propagator.idle();
  propagator.swapData(&container);
  prop.swapData(&container);  // the wrapper's (empty) list out, the pass in
  for (auto _ : state)
    benchmark::DoNotOptimize(prop.swapData(&container));
  state.counters["positions"] = static_cast<double>(propagator.satelliteCount());
}
BENCHMARK(HandOver)->Arg(1000)->Arg(MAX_SETS);

}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::AddCustomContext("target ReadElementFile", "ReadLinesGetline 0.5");
  benchmark::AddCustomContext("target Pass/1000", "BareSgp4/1000 0.5");
  benchmark::AddCustomContext("target Pass/20000", "BareSgp4/20000 0.5");
  benchmark::AddCustomContext("target HandOver/20000", "HandOver/1000 0.5");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
