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
//
// LargeLinePeakMemory the memory of reading one line of 8.7 million points (a GOG text
// LargeLineHeldMemory of about 205 MB), in a process of its own: the most the process
//                     held beyond the text while it read (peak_over_text, the text's
//                     size the unit) and what it held after, with the file's objects
//                     (held_over_points: the points' own 24 bytes each the unit).
// NoLineEndsPeakMemory the most a process holds while it reads 200 MB of text without a
//                     line end (made as it is read, so that only the reader's memory
//                     counts), in a process of its own (peak_MB): the reader stops at its
//                     line bound instead of holding the text and its tokens.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/String.h"
#include "gog/CPGOGFile.h"
#include "gog/CPGOGPoints.h"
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

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line))
  {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return 1024.0 * std::strtod(line.c_str() + length + 1, nullptr);
  }
  return 0.0;
}

constexpr long kLargeLinePoints = 8700000;

// In a child process: the text of one line of kLargeLinePoints points, then its read;
// writes text bytes, resident bytes before, the peak while reading and the resident
// bytes after (the objects kept), and the points read, to `out`.
void measureLargeLine(int out)
{
  std::string text = "version 2\nstart\nline\n3d name long\n";
  text.reserve(static_cast<std::size_t>(kLargeLinePoints) * 25 + 64);
  Numbers n;
  char line[64];
  double lat = 20.0, lon = -60.0;
  for (long i = 0; i < kLargeLinePoints; ++i)
  {
    lat += n.next(-0.0001, 0.0001);
    lon += 0.00001;
    text.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "ll %.6f %.6f\n", lat, lon)));
  }
  text += "linecolor yellow\nend\n";
  // The peak counted from here on.
  std::ofstream("/proc/self/clear_refs") << "5";
  double figures[5] = {static_cast<double>(text.size()), statusBytes("VmRSS"), 0.0, 0.0, 0.0};
  {
    MemoryBuffer buffer(text);
    std::istream in(&buffer);
    CPGOGFile file("arialbd.ttf 8");
    file.loadAbsoluteGOGFile(in, "long.gog");
    figures[2] = statusBytes("VmHWM");
    figures[3] = statusBytes("VmRSS");

    const auto* points = file.objects.size() == 1 ? dynamic_cast<const CPGOGPoints*>(file.objects[0]) : nullptr;
    figures[4] = points != nullptr ? static_cast<double>(points->pointCount) : 0.0;
  }
  const ssize_t written = ::write(out, figures, sizeof figures);
  ::_exit(written == static_cast<ssize_t>(sizeof figures) ? 0 : 1);
}

// Runs `measure` in a process of its own, which writes `count` figures to the descriptor
// it is given and ends; false when they did not all come.
bool measuredInAChild(void (*measure)(int out), double* figures, std::size_t count)
{
  int fds[2];
  if (::pipe(fds) != 0)
    return false;
  const pid_t child = ::fork();
  if (child == 0)
  {
    ::close(fds[0]);
    measure(fds[1]);
  }
  ::close(fds[1]);
  const ssize_t bytes = static_cast<ssize_t>(count * sizeof(double));
  const ssize_t got = child > 0 ? ::read(fds[0], figures, static_cast<std::size_t>(bytes)) : -1;
  ::close(fds[0]);
  int status = 0;
  if (child > 0)
    ::waitpid(child, &status, 0);
  return got == bytes;
}

// The figures of measureLargeLine, measured once for the two benchmarks below; false
// when the child did not read the line whole.
bool largeLineFigures(double (&figures)[5])
{
  static double measured[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  static bool done = false;
  if (!done)
  {
    done = true;
    if (!measuredInAChild(measureLargeLine, measured, 5))
      measured[4] = 0.0;
  }
  std::copy(std::begin(measured), std::end(measured), std::begin(figures));
  return figures[4] == static_cast<double>(kLargeLinePoints);
}

void largeLineMemory(benchmark::State& state)
{
  double figures[5];
  for (auto _ : state)
  {
    if (!largeLineFigures(figures))
    {
      state.SkipWithError("the child did not read the line whole");
      return;
    }
  }
  const double text = figures[0], before = figures[1], peak = figures[2], after = figures[3];
  const double pointBytes = 24.0 * figures[4];
  state.counters["text_MB"] = text / 1e6;
  state.counters["peak_MB"] = (peak - before) / 1e6;
  state.counters["held_MB"] = (after - before) / 1e6;
  state.counters["peak_over_text"] = (peak - before) / text;
  state.counters["held_over_points"] = (after - before) / pointBytes;
}

// 200 MB of "ll 1 2 " and never a line end, made as it is read.
class EndlessLineBuffer : public std::streambuf
{
public:
  explicit EndlessLineBuffer(std::size_t total) : left_(total)
  {
    for (std::size_t i = 0; i + 7 <= sizeof chunk_; i += 7)
      std::memcpy(chunk_ + i, "ll 1 2 ", 7);
  }

protected:
  int_type underflow() override
  {
    if (left_ == 0)
      return traits_type::eof();
    const std::size_t n = std::min(left_, sizeof chunk_ - sizeof chunk_ % 7);
    left_ -= n;
    setg(chunk_, chunk_, chunk_ + n);
    return traits_type::to_int_type(chunk_[0]);
  }

private:
  char chunk_[1 << 16];
  std::size_t left_;
};

// Writes the figures before the read, its peak and the errors the load told.
void measureNoLineEnds(int out)
{
  constexpr std::size_t kBytes = 200u * 1000u * 1000u;
  std::ofstream("/proc/self/clear_refs") << "5";
  double measured[3] = {statusBytes("VmRSS"), 0.0, 0.0};
  {
    EndlessLineBuffer buffer(kBytes);
    std::istream in(&buffer);
    CPGOGFile file("arialbd.ttf 8");
    std::ostringstream told;
    std::streambuf* cerr = std::cerr.rdbuf(told.rdbuf());
    file.loadAbsoluteGOGFile(in, "no-line-ends.gog");
    std::cerr.rdbuf(cerr);
    measured[1] = statusBytes("VmHWM");
    measured[2] = static_cast<double>(file.errorCount);
  }
  const ssize_t written = ::write(out, measured, sizeof measured);
  ::_exit(written == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
}

void NoLineEndsPeakMemory(benchmark::State& state)
{
  double figures[3] = {0.0, 0.0, 0.0};  // before, peak, errors told
  for (auto _ : state)
  {
    if (!measuredInAChild(measureNoLineEnds, figures, 3) || figures[2] < 1.0)
    {
      state.SkipWithError("the child did not refuse the text");
      return;
    }
  }
  state.counters["peak_MB"] = (figures[1] - figures[0]) / 1e6;
}

// The same figures, one goal each.
void LargeLinePeakMemory(benchmark::State& state) { largeLineMemory(state); }
void LargeLineHeldMemory(benchmark::State& state) { largeLineMemory(state); }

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
BENCHMARK(LargeLinePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LargeLineHeldMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NoLineEndsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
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
  // Goals: what a read of one long line holds beyond its text at most two and a half
  // times the text (its lines held until the block's end, then its points), and after
  // it the points' own 24 bytes each and a tenth more.
  benchmark::AddCustomContext("goal LargeLinePeakMemory", "peak_over_text <= 2.5");
  benchmark::AddCustomContext("goal LargeLineHeldMemory", "held_over_points <= 1.1");
  // Goal: 200 MB without a line end cost no more than the reader's line bound and a little.
  benchmark::AddCustomContext("goal NoLineEndsPeakMemory", "peak_MB <= 20");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
