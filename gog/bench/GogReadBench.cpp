// Reading GOG text: a generated absolute file of about 20 MB, read from memory.
//
//   scripts/bench.sh gog
//
// LoadAbsolute20MB    CPGOGFile::loadAbsoluteGOGFile of the whole text (lines, tokens,
//                     blocks and their replay, every keyword handler, the objects and
//                     their extents).
// TokenizeOnly20MB    the reference: the same bytes only split into lines and PCRE
//                     tokens, as the reader does before it looks at a keyword.
// Floor30MBps         a manual-time run that takes exactly as long as reading the text
//                     at 30 MB/s: the goal of the target.
// The file holds every kind of shape, long "ll" lists, comments inside and outside the
// blocks and annotations. Each run reports its bytes per second.

#include <cstdlib>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/String.h"
#include "gog/CPGOGFile.h"
#include "gog/GOGTokenizer.h"

namespace
{
constexpr std::size_t kTargetBytes = 20u * 1000u * 1000u;
constexpr double kGoalBytesPerSecond = 30.0e6;

// A read-only stream buffer over bytes in memory (no copy).
class MemoryBuffer : public std::streambuf
{
public:
  MemoryBuffer(const std::string& bytes)
  {
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

// A small deterministic generator of coordinates.
class Numbers
{
public:
  double next(double low, double high)
  {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

private:
  unsigned long long state_ = 20240601ull;
};

std::string generate()
{
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(7);
  out << "// generated benchmark overlay\nversion 2\nfontname DejaVuSans.ttf\nfontsize 10\n";
  Numbers n;
  std::size_t block = 0;
  while (static_cast<std::size_t>(out.tellp()) < kTargetBytes)
  {
    const double lat = n.next(-60, 60);
    const double lon = n.next(-179, 179);
    out << "# block " << block << " outside comment\n";
    switch (block % 16)
    {
      case 0:
      case 1:
      case 2:
      {
        static const char* const kinds[] = {"line", "linesegs", "polygon"};
        out << "start\n" << kinds[block % 3] << "\n# inside comment\n3d name track " << block
            << "\nlinecolor hex ff00ff00\nlinewidth 2\naltitudemode relativetoground\n";
        for (int i = 0; i < 400; ++i)
          out << "ll " << lat + 0.001 * i << " " << lon + n.next(-0.01, 0.01) << " " << n.next(0, 3000) << "\n";
        out << "end\n";
        break;
      }
      case 3:
        out << "start\npoints\npointsize 4\nlinecolor yellow\n";
        for (int i = 0; i < 100; ++i)
          out << "ll " << n.next(-80, 80) << " " << n.next(-180, 180) << "\n";
        out << "end\n";
        break;
      case 4:
        out << "start\nannotation Label_" << block << " text here\nll " << lat << " " << lon
            << "\nlinecolor white\npriority 3\nend\n";
        break;
      case 5:
        out << "start\ncircle\ncenterll " << lat << " " << lon << " 100\nradius " << n.next(100, 5000)
            << "\nfilled\nfillcolor hex 0x8000ff00\nend\n";
        break;
      case 6:
        out << "start\nellipse\ncenterll " << lat << " " << lon << "\nsemimajoraxis 3000\nsemiminoraxis 1500\n"
            << "linestyle dashed\nend\n";
        break;
      case 7:
        out << "start\narc\ncenterll " << lat << " " << lon << "\nradius 2000\ninnerradius 500\nanglestart 30\n"
            << "angledeg 120\nend\n";
        break;
      case 8:
        out << "start\nsphere\ncenterll " << lat << " " << lon << " 1000\nradius 800\nend\n";
        break;
      case 9:
        out << "start\nhemisphere\ncenterll " << lat << " " << lon << "\nradius 800\nheight 500\nend\n";
        break;
      case 10:
        out << "start\nellipsoid\ncenterll " << lat << " " << lon << "\nmajoraxis 900\nminoraxis 500\n"
            << "height 300\nend\n";
        break;
      case 11:
        out << "start\ncylinder\ncenterll " << lat << " " << lon << "\nradius 700\nheight 2000\nanglestart 10\n"
            << "angleend 200\nend\n";
        break;
      case 12:
        out << "start\ncone\ncenterll " << lat << " " << lon << "\nradius 700\nheight 2000\nend\n";
        break;
      case 13:
        out << "start\nlatlonaltbox " << lat + 0.01 << " " << lat << " " << lon + 0.01 << " " << lon
            << " 0 5000\nfilled\nend\n";
        break;
      case 14:
        out << "start\nline\nref " << lat << " " << lon << " 50\n";
        for (int i = 0; i < 100; ++i)
          out << "xy " << 10 * i << " " << n.next(-100, 100) << " 20\n";
        out << "end\n";
        break;
      default:
        out << "start\nline\n3d name \"quoted name " << block << "\"\n";
        for (int i = 0; i < 200; ++i)
          out << "lla " << lat - 0.002 * i << " " << lon << " 0\n";
        out << "end\n";
        break;
    }
    ++block;
  }
  return out.str();
}

const std::string& text()
{
  static const std::string bytes = generate();
  return bytes;
}

void LoadAbsolute20MB(benchmark::State& state)
{
  const std::string& bytes = text();
  std::size_t objects = 0;
  for (auto _ : state)
  {
    MemoryBuffer buffer(bytes);
    std::istream in(&buffer);
    CPGOGFile file("arialbd.ttf 8");
    const int result = file.loadAbsoluteGOGFile(in, "bench.gog");
    if (result != 0 || file.faultyBlocks != 0)
      state.SkipWithError("the generated file did not load cleanly");
    objects = file.objects.size();
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["objects"] = static_cast<double>(objects);
}

void TokenizeOnly20MB(benchmark::State& state)
{
  const std::string& bytes = text();
  std::size_t tokenCount = 0;
  for (auto _ : state)
  {
    MemoryBuffer buffer(bytes);
    std::istream in(&buffer);
    const GOG::Tokenizer tokenizer;
    std::vector<std::string> tokens;
    std::string line;
    tokenCount = 0;
    while (korvCore::getStrippedLine(in, line))
    {
      tokenizer.split(line, tokens);
      tokenCount += tokens.size();
    }
    benchmark::DoNotOptimize(tokenCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["tokens"] = static_cast<double>(tokenCount);
}

void Floor30MBps(benchmark::State& state)
{
  const double seconds = static_cast<double>(text().size()) / kGoalBytesPerSecond;
  for (auto _ : state)
    state.SetIterationTime(seconds);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

BENCHMARK(LoadAbsolute20MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(TokenizeOnly20MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Floor30MBps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

int main(int argc, char** argv)
{
  // Annotation fonts come from Debian's DejaVu fonts.
  setenv("KORVID_FONTPATH", "/usr/share/fonts/truetype/dejavu", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("file", std::to_string(text().size()) + " bytes of generated absolute GOG text");
  // Goal: at least 30 MB/s (ratio >= 1 against the floor run).
  benchmark::AddCustomContext("target LoadAbsolute20MB", "Floor30MBps 1");
  benchmark::AddCustomContext("reference of LoadAbsolute20MB", "TokenizeOnly20MB (lines and tokens only)");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
