// Reading a time-late configuration file: readTimeLateConfig on a generated file of about
// 20 MB (columns of light boxes, each with its thresholds and a list of platform names)
// against a plain std::getline read of the same file, in the same run. The target: the
// reader at 50 % or more of the reference's bytes per second (scripts/bench.sh prints the
// ratio).
//
// BM_ExpatOnly hands the same file to expat, in the pieces the XML reader hands it, with no
// handler at all: what expat's own parsing costs, a floor under any reading through it.
//
//   scripts/bench.sh lagwatch

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "framework/binding/PIBase.h"
#include "plugins/lagwatch/TimeLateConfig.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"

namespace
{
constexpr std::size_t kFileBytes = 20u * 1000u * 1000u;

class TlmlFile
{
public:
  TlmlFile()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-lagwatch-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return;
    dir_ = pattern;
    path_ = dir_ + "/late.tlml";
    std::ofstream out(path_, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TimeLateGui>\n  <WarnTime>60</WarnTime>\n"
           "  <LateTime>120</LateTime>\n  <GoodColor>green</GoodColor>\n  <TextPointSize>12</TextPointSize>\n";
    std::size_t written = 0;
    char line[96];
    for (unsigned box = 0; written < kFileBytes; ++box)
    {
      if (box % 50 == 0)
        out << (box == 0 ? "" : "  </Column>\n") << "  <Column>\n    <Stretch>2</Stretch>\n";
      out << "    <LightBox>\n      <Title>Group " << box << "</Title>\n      <WarnTime>0:01:30</WarnTime>\n"
          << "      <EntityList>\n";
      for (unsigned e = 0; e < 40; ++e)
      {
        const int length = std::snprintf(line, sizeof(line), "        <Entity>Platform %u-%u</Entity>\n", box, e);
        out.write(line, length);
        written += static_cast<std::size_t>(length);
      }
      out << "      </EntityList>\n    </LightBox>\n";
      written += 120;
    }
    out << "  </Column>\n</TimeLateGui>\n";
    out.close();
    bytes_ = std::filesystem::file_size(path_);
  }
  ~TlmlFile()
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

const TlmlFile& file()
{
  static TlmlFile f;
  return f;
}

void BM_GetlineReference(benchmark::State& state)
{
  const TlmlFile& f = file();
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

void BM_ExpatOnly(benchmark::State& state)
{
  const TlmlFile& f = file();
  std::vector<char> piece(8192);
  for (auto _ : state)
  {
    std::ifstream in(f.path(), std::ios::binary);
    XML_Parser parser = XML_ParserCreate(nullptr);
    bool ok = true;
    do
    {
      in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
      const std::streamsize got = in.gcount();
      ok = XML_Parse(parser, piece.data(), static_cast<int>(got), got < static_cast<std::streamsize>(piece.size())) !=
           XML_STATUS_ERROR;
    } while (ok && in);
    XML_ParserFree(parser);
    if (!ok)
    {
      state.SkipWithError("expat refused the file");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}
BENCHMARK(BM_ExpatOnly)->Unit(benchmark::kMillisecond);

void BM_TlmlRead(benchmark::State& state)
{
  const TlmlFile& f = file();
  korvStandin::Host host(std::make_unique<korvStandin::VirtualClock>(0.0));
  host.setReportGaps(false);
  korvStandin::installServiceFamilies(host);
  int token = 0;
  g_FunctionMap = &host;
  g_This = &token;
  for (auto _ : state)
  {
    std::ifstream in(f.path(), std::ios::binary);
    auto config = std::make_unique<TimeLate::TimeLateConfig>();
    std::string error;
    if (!TimeLate::readTimeLateConfig(in, *config, error) || config->columns.empty())
    {
      state.SkipWithError("the configuration did not read");
      break;
    }
    benchmark::DoNotOptimize(config->columns.size());
    state.PauseTiming();
    config.reset();  // releasing what was read is not reading
    state.ResumeTiming();
  }
  g_FunctionMap = nullptr;
  g_This = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes()));
}
BENCHMARK(BM_TlmlRead)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("target BM_TlmlRead", "BM_GetlineReference 0.5");
  benchmark::AddCustomContext("target BM_ExpatOnly", "BM_GetlineReference");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
