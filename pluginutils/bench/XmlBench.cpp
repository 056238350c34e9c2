// Reading a 20 MB configuration-like document: a raw Expat parse of the bytes
// (no-op element and text handlers, one XML_Parse) against XmlParser with
// do-nothing handlers and XmlTreeParser with the tree built and freed, in one run.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_BUILD_BENCH=ON
//   cmake --build build-bench --target pluginutils_xml_bench && build-bench/pluginutils/bench/pluginutils_xml_bench
//
// The counter "of_raw_expat" is the rate of a benchmark divided by the rate of
// the raw Expat parse measured at start-up (1.0 = as fast). Targets: XmlParser
// at least 0.5, XmlTreeParser at least 0.3.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "pluginutils/XmlTree.h"

namespace
{
// Zones with attributes, numbers, names with Latin-1 and UTF-8, comments, and
// the indentation of the configuration files the plug-ins write.
const std::string& document()
{
  static const std::string doc = [] {
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeoAlertConfiguration version=\"3\">\n";
    char line[256];
    for (int i = 0; d.size() < 20u * 1024 * 1024; ++i)
    {
      std::snprintf(line, sizeof line, " <ZoneEntry Type=\"%s\" Index=\"%d\">\n", i % 3 ? "Polygon" : "Circle", i);
      d += line;
      std::snprintf(line, sizeof line, "  <Name>Zone %d \xC3\xA9t\xC3\xA9 &amp; co</Name>\n", i);
      d += line;
      d += "  <!-- keep-out zone -->\n  <KeepIn>false</KeepIn>\n  <Color>0xff00ff80</Color>\n";
      for (int v = 0; v < 4; ++v)
      {
        std::snprintf(line, sizeof line, "  <Vertex lat=\"%.9f\" lon=\"%.9f\">%.3f</Vertex>\n", 0.1 * v + i * 1e-6,
                      -1.2 + v * 1e-3, 100.0 * v);
        d += line;
      }
      d += " </ZoneEntry>\n";
    }
    d += "</GeoAlertConfiguration>\n";
    return d;
  }();
  return doc;
}

// An input stream over the document's bytes, without a copy.
class MemoryBuffer : public std::streambuf
{
public:
  explicit MemoryBuffer(const std::string& bytes)
  {
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }
};

class NullParser : public XML::XmlParser
{
protected:
  void startElementHandler_(const XML_Char*, const XML_Char**) override {}
  void endElementHandler_(const XML_Char*) override {}
  void characterDataHandler_(const XML_Char*, int) override {}
  void processingInstructionHandler_(const XML_Char*, const XML_Char*) override {}
  void commentHandler_(const XML_Char*) override {}
  void startCDataSectionHandler_() override {}
  void endCDataSectionHandler_() override {}
  void defaultHandler_(const XML_Char*, int) override {}
  void unparsedEntityDeclHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                                  const XML_Char*) override
  {
  }
  void notationDeclHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) override {}
  void startNamespaceDeclHandler_(const XML_Char*, const XML_Char*) override {}
  void endNamespaceDeclHandler_(const XML_Char*) override {}
  int notStandaloneHandler_() override { return 1; }
  int externalEntityRefHandler_(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) override
  {
    return 0;
  }
  int unknownEncodingHandler_(const XML_Char*, XML_Encoding*) override { return 0; }
};

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noText(void*, const XML_Char*, int) {}

bool rawExpatParse()
{
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetElementHandler(p, noStart, noEnd);
  XML_SetCharacterDataHandler(p, noText);
  const std::string& d = document();
  const bool ok = XML_Parse(p, d.data(), static_cast<int>(d.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(p);
  return ok;
}

// Seconds of the fastest of five raw parses, measured once per run.
double rawExpatSeconds()
{
  static const double seconds = [] {
    double best = 1e30;
    for (int i = 0; i < 5; ++i)
    {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(rawExpatParse());
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }();
  return seconds;
}

void finish(benchmark::State& state)
{
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
  // iterations x raw time / elapsed time = our rate / raw rate
  state.counters["of_raw_expat"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * rawExpatSeconds(), benchmark::Counter::kIsRate);
}

void RawExpat_OneParse(benchmark::State& state)
{
  for (auto _ : state)
  {
    if (!rawExpatParse())
      state.SkipWithError("raw Expat parse failed");
  }
  finish(state);
}
BENCHMARK(RawExpat_OneParse)->Unit(benchmark::kMillisecond);

void XmlParser_NullHandlers(benchmark::State& state)
{
  for (auto _ : state)
  {
    MemoryBuffer bytes(document());
    std::istream in(&bytes);
    NullParser parser;
    if (parser.parse(in) != 0)
      state.SkipWithError("XmlParser failed");
  }
  finish(state);
}
BENCHMARK(XmlParser_NullHandlers)->Unit(benchmark::kMillisecond);

void XmlTreeParser_BuildAndFree(benchmark::State& state)
{
  for (auto _ : state)
  {
    MemoryBuffer bytes(document());
    std::istream in(&bytes);
    XML::XmlTreeParser parser;
    if (parser.parse(in) != 0 || !parser.root())
      state.SkipWithError("XmlTreeParser failed");
  }
  finish(state);
}
BENCHMARK(XmlTreeParser_BuildAndFree)->Unit(benchmark::kMillisecond);

/// Targets and references for scripts/bench.sh
const bool TARGETS = [] {
  benchmark::AddCustomContext("target XmlParser_NullHandlers", "RawExpat_OneParse 0.5");
  benchmark::AddCustomContext("target XmlTreeParser_BuildAndFree", "RawExpat_OneParse 0.3");
  const char* noisyReference =
    "RawExpat_OneParse, one XML_Parse call over the whole 20 MB, takes anywhere from 150 to 910 ms of processor "
    "time from one run to the next at the same load, far more spread than XmlParser's own parse (120-185 ms): "
    "the ratios move with the reference";
  benchmark::AddCustomContext("noisy XmlParser_NullHandlers", noisyReference);
  benchmark::AddCustomContext("noisy XmlTreeParser_BuildAndFree", noisyReference);
  return true;
}();
}
