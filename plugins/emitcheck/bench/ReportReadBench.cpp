// Reading the four report kinds, each against a plain std::getline read of the same file in
// the same run. The target: every reader at 50 % or more of its reference's bytes per second
// (scripts/bench.sh prints the ratios).
//
//   scripts/bench.sh emitcheck
//
// The files (written once per run into a temporary directory) are of the sizes reports have:
// - racket: 50,000 entries (about 3.8 MB; a two-week exercise with an assessment every 25 s),
//   and a stress file of 100 MB (1.3 million entries), entries such as
//     123 12:30:45,FL01,RDR-C,c4,c5,c6,271,assessment number 42 on a steady track
// - emitter: 20,000 on/off periods (about 1.2 MB), such as
//     RDR-C07,123 12:30:45,123 12:35:45,period 42 of a steady emitter
// - debrief: one flight of 2,000 signal lines (about 40 KB), such as I-42,1230z,1235z
// - band: 1,000 signals (about 50 KB), such as 42,RDR-42,search,1000,1.5,9.2,circular
//
// BM_RacketRecordsOnly makes the racket entries of the realistic file from columns split
// beforehand, without reading or parsing anything: what keeping every entry as a record of its
// own with eight texts costs, a floor under any reading of the file into such records.
// BM_EmitterRecordsOnly does the same for the emitter file's periods (records of four texts
// and two times).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/binding/PIBase.h"
#include "plugins/emitcheck/Band.h"
#include "plugins/emitcheck/Debrief.h"
#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/Racket.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/data/DataFamily.h"

namespace
{
// A temporary file written once.
class ReportFile
{
public:
  ReportFile(const std::string& name, const std::function<void(std::ostream&)>& write)
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-emitcheck-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return;
    dir_ = pattern;
    path_ = dir_ + "/" + name;
    std::ofstream out(path_, std::ios::binary);
    write(out);
    out.close();
    bytes_ = std::filesystem::file_size(path_);
  }
  ~ReportFile()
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

void writeRacket(std::ostream& out, std::size_t entries, std::size_t bytes)
{
  out << "Racket Report,,\n# VERSION: 2.1\n# EVENT: ex1\n"
         "# COMEX: 001 2020 00:00:00, FINEX: 366 2020 23:59:59\n# UNIT: SHIP1\n";
  std::mt19937 rng(3);
  char line[160];
  std::size_t written = 0;
  for (unsigned n = 0; n < entries && written < bytes; ++n)
  {
    const int length = std::snprintf(line, sizeof(line), "%03lu %02lu:%02lu:%02lu,FL%02lu,RDR-%c,c4,c5,c6,%03lu,"
                                     "assessment number %u on a steady track\n",
                                     1 + rng() % 366, rng() % 24, rng() % 60, rng() % 60, rng() % 100,
                                     static_cast<char>('A' + rng() % 26), rng() % 360, n);
    out.write(line, length);
    written += static_cast<std::size_t>(length);
  }
}

const ReportFile& racketFile()
{
  static const ReportFile f("racket.csv", [](std::ostream& out) { writeRacket(out, 50000, SIZE_MAX); });
  return f;
}

const ReportFile& largeRacketFile()
{
  static const ReportFile f("racket.csv", [](std::ostream& out) { writeRacket(out, SIZE_MAX, 100u * 1000u * 1000u); });
  return f;
}

const ReportFile& emitterFile()
{
  static const ReportFile f("emitters.csv", [](std::ostream& out) {
    out << "# COMEX: 001 2020 00:00:00,FINEX: 366 2020 23:59:59\n# Unit: BANDIT1\n";
    std::mt19937 rng(5);
    char line[160];
    for (unsigned n = 0; n < 20000; ++n)
    {
      const unsigned long day = 1 + rng() % 365;
      const unsigned long hour = rng() % 23;
      const unsigned long minute = rng() % 55;
      const int length = std::snprintf(line, sizeof(line),
                                       "RDR-%c%02lu,%03lu %02lu:%02lu:%02lu,%03lu %02lu:%02lu:%02lu,"
                                       "period %u of a steady emitter\n",
                                       static_cast<char>('A' + rng() % 26), rng() % 100, day, hour, minute,
                                       rng() % 60, day, hour, minute + 5, rng() % 60, n);
      out.write(line, length);
    }
  });
  return f;
}

const ReportFile& debriefFile()
{
  static const ReportFile f("debrief.csv", [](std::ostream& out) {
    out << "DEBRIEF (BANDIT1),flight 1,\nDATE,01-JAN\nCALLSIGN,BANDIT1\nTAKEOFF,0001z\nLANDING,2359z\n"
           "SIGNAL,ON,OFF\n";
    char line[64];
    // Times rise through the day (a minute every 40 lines), each signal a period of 5 minutes:
    // no signal rolls over.
    for (unsigned n = 0; n < 2000; ++n)
    {
      const unsigned minute = 1 + n / 2;
      const int length = std::snprintf(line, sizeof(line), "I-%u,%02u%02uz,%02u%02uz\n", 1 + n % 200,
                                       minute / 60, minute % 60, (minute + 5) / 60, (minute + 5) % 60);
      out.write(line, length);
    }
  });
  return f;
}

const ReportFile& bandFile()
{
  static const ReportFile f("band.csv", [](std::ostream& out) {
    out << "Signals,I-Band Emitters\nSignal,Radar,Note,PRI,PW,RF,SCAN\n";
    char line[96];
    for (unsigned n = 1; n <= 1000; ++n)
    {
      const int length = std::snprintf(line, sizeof(line), "%u,RDR-%u,search,%u,1.5,9.2,circular\n", n, n,
                                       800 + n % 400);
      out.write(line, length);
    }
  });
  return f;
}

void getlineReference(benchmark::State& state, const ReportFile& f)
{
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

// A stand-in host with the reference year 2020, bound for the readers.
class BoundHost
{
public:
  BoundHost() : host_(std::make_unique<korvStandin::VirtualClock>(0.0))
  {
    host_.setReportGaps(false);
    korvStandin::installServiceFamilies(host_);
    host_.family<korvStandin::DataFamily>()->scenario().setReferenceYear(2020);
    g_FunctionMap = &host_;
    g_This = &token_;
  }
  ~BoundHost()
  {
    g_FunctionMap = nullptr;
    g_This = nullptr;
  }

private:
  korvStandin::Host host_;
  int token_ = 0;
};

// Reads the file with a fresh report each iteration; releasing it is not timed.
template <class Report, class Open>
void readReports(benchmark::State& state, const ReportFile& f, Open open)
{
  BoundHost host;
  for (auto _ : state)
  {
    std::vector<std::string> messages;
    auto report = std::make_unique<Report>();
    const PLUGIN_UTILS::FileIOCodes code = open(*report, f.path(), messages);
    if (code != PLUGIN_UTILS::FIO_NO_ERROR || !messages.empty())
    {
      state.SkipWithError(("the report did not read cleanly: " +
                           (messages.empty() ? std::to_string(code) : messages.front())).c_str());
      break;
    }
    benchmark::DoNotOptimize(report->entries.size());
    state.PauseTiming();
    report.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}

PLUGIN_UTILS::FileIOCodes openRacket(Racket& r, const std::string& path, std::vector<std::string>& messages)
{
  return r.Open(path, 0.0, 1e12, &messages);
}

// The lines of a file split at every comma, beforehand; only lines of at least `minColumns`
// columns that are no header ('#') line.
std::vector<std::vector<std::string_view>> splitLines(const std::string& text, std::size_t minColumns)
{
  std::vector<std::vector<std::string_view>> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
  {
    const std::string_view line(text.data() + start, end - start);
    if (line.empty() || line[0] == '#')
      continue;
    std::vector<std::string_view> columns;
    for (std::size_t from = 0;;)
    {
      const std::size_t comma = line.find(',', from);
      columns.push_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
      if (comma == std::string_view::npos)
        break;
      from = comma + 1;
    }
    if (columns.size() >= minColumns)
      lines.push_back(std::move(columns));
  }
  return lines;
}

std::string wholeFile(const ReportFile& f)
{
  std::ifstream in(f.path(), std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

void BM_GetlineRacket(benchmark::State& state) { getlineReference(state, racketFile()); }
void BM_RacketOpen(benchmark::State& state) { readReports<Racket>(state, racketFile(), openRacket); }
void BM_GetlineLargeRacket(benchmark::State& state) { getlineReference(state, largeRacketFile()); }
void BM_LargeRacketOpen(benchmark::State& state) { readReports<Racket>(state, largeRacketFile(), openRacket); }

void BM_RacketRecordsOnly(benchmark::State& state)
{
  const ReportFile& f = racketFile();
  const std::string text = wholeFile(f);
  const std::vector<std::vector<std::string_view>> lines = splitLines(text, 8);  // the entry lines' columns
  for (auto _ : state)
  {
    auto racket = std::make_unique<Racket>();
    std::uint32_t number = 0;
    for (const std::vector<std::string_view>& c : lines)
    {
      auto entry = std::make_unique<RacketEntry>();
      entry->timeText.assign(c[0]);
      entry->time = 1.0;
      entry->column2.assign(c[1]);
      entry->assessedEmitter.assign(c[2]);
      entry->column4.assign(c[3]);
      entry->column5.assign(c[4]);
      entry->column6.assign(c[5]);
      entry->assessedBearing = 1.0;
      entry->comment.assign(c[7]);
      entry->lineNumber = ++number;
      racket->entries.push_back(std::move(entry));
    }
    benchmark::DoNotOptimize(racket->entries.size());
    state.PauseTiming();
    racket.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}

void BM_GetlineEmitter(benchmark::State& state) { getlineReference(state, emitterFile()); }

void BM_EmitterRecordsOnly(benchmark::State& state)
{
  const ReportFile& f = emitterFile();
  const std::string text = wholeFile(f);
  const std::vector<std::vector<std::string_view>> lines = splitLines(text, 4);
  for (auto _ : state)
  {
    auto emitter = std::make_unique<Emitter>();
    for (const std::vector<std::string_view>& c : lines)
    {
      auto entry = std::make_unique<EmitterEntry>();
      entry->name.assign(c[0]);
      entry->onText.assign(c[1]);
      entry->onTime = 1.0;
      entry->offText.assign(c[2]);
      entry->offTime = 2.0;
      entry->comment.assign(c[3]);
      emitter->entries.push_back(std::move(entry));
    }
    benchmark::DoNotOptimize(emitter->entries.size());
    state.PauseTiming();
    emitter.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}
void BM_EmitterOpen(benchmark::State& state)
{
  readReports<Emitter>(state, emitterFile(), [](Emitter& e, const std::string& path, std::vector<std::string>& m) {
    return e.Open(path, 0.0, 1e12, &m);
  });
}

void BM_GetlineDebrief(benchmark::State& state) { getlineReference(state, debriefFile()); }
void BM_DebriefOpen(benchmark::State& state)
{
  readReports<Debrief>(state, debriefFile(), [](Debrief& d, const std::string& path, std::vector<std::string>& m) {
    return d.Open(path, 0.0, 1e12, "2020", &m);
  });
}

void BM_GetlineBand(benchmark::State& state) { getlineReference(state, bandFile()); }
void BM_BandOpen(benchmark::State& state)
{
  readReports<Band>(state, bandFile(), [](Band& b, const std::string& path, std::vector<std::string>& m) {
    return b.Open(path, 0.0, 1e12, &m);
  });
}

BENCHMARK(BM_GetlineRacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RacketOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RacketRecordsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineLargeRacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeRacketOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineEmitter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterRecordsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineDebrief)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebriefOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandOpen)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target BM_RacketOpen", "BM_GetlineRacket 0.5");
  benchmark::AddCustomContext("target BM_RacketRecordsOnly", "BM_GetlineRacket");
  benchmark::AddCustomContext("target BM_LargeRacketOpen", "BM_GetlineLargeRacket 0.5");
  benchmark::AddCustomContext("target BM_EmitterOpen", "BM_GetlineEmitter 0.5");
  benchmark::AddCustomContext("target BM_EmitterRecordsOnly", "BM_GetlineEmitter");
  benchmark::AddCustomContext("target BM_DebriefOpen", "BM_GetlineDebrief 0.5");
  benchmark::AddCustomContext("target BM_BandOpen", "BM_GetlineBand 0.5");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
