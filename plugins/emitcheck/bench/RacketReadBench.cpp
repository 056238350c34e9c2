// Reading a racket report: Racket::Open on a generated 100 MB racket file against a
// plain std::getline read of the same file, in the same run. The target: Racket::Open
// at 50 % or more of the reference's bytes per second (scripts/bench.sh prints the
// ratio). Racket::Open also splits every line, parses every time and bearing and keeps
// every entry.
//
//   scripts/bench.sh emitcheck
//
// The file (about 100 MB, written once per run into a temporary directory) holds a
// five-line header and entries such as
//   123 12:30:45,FL01,RDR-C,c4,c5,c6,271,assessment number 42 on a steady track
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "plugins/emitcheck/Racket.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/data/DataFamily.h"

namespace
{
constexpr std::size_t kFileBytes = 100u * 1000u * 1000u;

class RacketFile
{
public:
  RacketFile()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-emitcheck-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return;
    dir_ = pattern;
    path_ = dir_ + "/racket.csv";
    std::ofstream out(path_, std::ios::binary);
    out << "Racket Report,,\n# VERSION: 2.1\n# EVENT: ex1\n"
           "# COMEX: 001 2020 00:00:00, FINEX: 366 2020 23:59:59\n# UNIT: SHIP1\n";
    std::mt19937 rng(3);
    char line[160];
    std::size_t written = 0;
    for (unsigned n = 0; written < kFileBytes; ++n)
    {
      const int length = std::snprintf(line, sizeof(line), "%03lu %02lu:%02lu:%02lu,FL%02lu,RDR-%c,c4,c5,c6,%03lu,"
                                       "assessment number %u on a steady track\n",
                                       1 + rng() % 366, rng() % 24, rng() % 60, rng() % 60, rng() % 100,
                                       static_cast<char>('A' + rng() % 26), rng() % 360, n);
      out.write(line, length);
      written += static_cast<std::size_t>(length);
    }
    bytes_ = written;
  }
  ~RacketFile()
  {
    std::error_code ignored;
    if (!dir_.empty())
      std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& path() const { return path_; }
  std::size_t bytes() const { return bytes_; }

private:
  std::string dir_;
  std::string path_;
  std::size_t bytes_ = 0;
};

const RacketFile& file()
{
  static RacketFile f;
  return f;
}

void BM_GetlineReference(benchmark::State& state)
{
  const RacketFile& f = file();
  for (auto _ : state)
  {
    std::ifstream in(f.path());
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line))
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}
BENCHMARK(BM_GetlineReference)->Unit(benchmark::kMillisecond);

void readRackets(benchmark::State& state)
{
  const RacketFile& f = file();
  korvStandin::Host host(std::make_unique<korvStandin::VirtualClock>(0.0));
  host.setReportGaps(false);
  korvStandin::installServiceFamilies(host);
  host.family<korvStandin::DataFamily>()->scenario().setReferenceYear(2020);
  int token = 0;
  g_FunctionMap = &host;
  g_This = &token;
  for (auto _ : state)
  {
    std::vector<std::string> messages;
    auto racket = std::make_unique<Racket>();
    const PLUGIN_UTILS::FileIOCodes code = racket->Open(f.path(), 0.0, 1e12, &messages);
    if (code != PLUGIN_UTILS::FIO_NO_ERROR || !messages.empty())
    {
      state.SkipWithError("the racket file did not read cleanly");
      break;
    }
    benchmark::DoNotOptimize(racket->entries.size());
    state.PauseTiming();
    racket.reset();  // releasing a million entries is not reading
    state.ResumeTiming();
  }
  g_FunctionMap = nullptr;
  g_This = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}

void BM_RacketOpen(benchmark::State& state) { readRackets(state); }
BENCHMARK(BM_RacketOpen)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target BM_RacketOpen", "BM_GetlineReference 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
