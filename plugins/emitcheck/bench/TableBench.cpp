// The validation window at 100,000 rows, on the stand-in host's FOX application: opening a
// racket report of 100,000 entries as Open File does it (the report read, the report
// generated, the table filled and sorted, the bookmarks made and sorted), a click on a
// column's title (the rows sorted by it and the table filled again), the bookmarks sorted by
// a click on theirs, and a session of those rows opened again (its values put back on the
// rows). Each within a second or two: the goals below, in seconds per run.
//
// The entries are five a second from midnight on (five and a half hours), the reporting
// unit's platform has data all day; the one emitter is on late in the evening, so that no
// bearing is searched for (the matching's own cost, point requests to the host, is
// emitcheck_engine_report_bench's): these figures are the window's and the reading's,
// not the matching's.
//
// Then the validation of reports of 10,000 and 100,000 entries whose emitter is on all
// day, so that each entry's ten minutes are searched for its bearing: in one go, and in
// slices of the main loop as the window runs it (the longest slice, and the whole
// against the one go).
//
//   scripts/bench.sh emitcheck
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <fox-1.6/fx.h>

#include "framework/binding/PIBase.h"
#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/MainWindow.h"
#include "plugins/emitcheck/MainWindowDialogs.h"
#include "plugins/emitcheck/TableItems.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"

namespace
{
constexpr int kEntries = 100000;
constexpr double kDeg = 0.017453292519943295;

unsigned long addTrack(const std::string& name, double latDeg, double lonDeg)
{
  PIData::PIPlatformHeader header;
  header.name = name;
  const unsigned long id = PIData::createPlatform(&header, nullptr);
  for (int t = 0; t <= 86400; t += 3600)
  {
    PIData::PIPlatformPoint p;
    p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    p.position.x = latDeg * kDeg;
    p.position.y = lonDeg * kDeg;
    p.position.z = 0.0;
    p.time = t;
    PIData::addDataPoint(id, &p);
  }
  return id;
}

std::string timeText(int seconds)
{
  char text[32];
  std::snprintf(text, sizeof text, "001 %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// The host with its windows, a scenario of one day, the reports in a folder of their own
// and the window.
struct Setup
{
  Setup()
  {
    installServiceFamilies(host);
    host.setReportGaps(false);
    g_FunctionMap = &host;
    g_This = &token;
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-emitcheck-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
      problem = "no temporary folder";
      return;
    }
    dir = pattern;
    if (!host.family<korvStandin::CommonViewFamily>()->openHostWindows("", problem))
      return;
    PIData::initializeScenario(dir + "/scenario.json", 0, PIData::PI_UNICAST, false);
    // The session's scenario is the one open (no file of it is needed).
    PIData::setScenarioFileName(dir + "/scenario.json");
    PIData::setReferenceYear(2020);
    korvStandin::Scenario& scenario = host.family<korvStandin::DataFamily>()->scenario();
    scenario.clock().setBegin(0.0);
    scenario.clock().setEnd(86400.0);
    addTrack("SHIP1", 0.0, 0.0);
    addTrack("BANDIT1", 0.5, 1.0);
    racket = dir + "/racket.csv";
    std::ofstream out(racket, std::ios::binary);
    out << "Racket Report,,\n# VERSION: 2.1\n# EVENT: EX1\n# COMEX: 001 2020 00:00:00, FINEX: 001 2020 23:59:59\n"
           "# UNIT: SHIP1\n";
    for (int n = 0; n < kEntries; ++n)
      out << timeText(n / 5 % 86400) << ",FL01,RDR-Z" << n % 37 << ",,,," << (n * 7) % 360 << ",report " << n
          << " of a steady watch\n";
    out.close();
    std::ofstream(dir + "/band.csv", std::ios::binary) << "Signals, I-Band Emitters\n12, RDR-A, x, 1000, 1.5, 9.2, c\n";
    std::ofstream(dir + "/bandit1.csv", std::ios::binary)
        << "DEBRIEF (BANDIT1), x, y\nDATE, 01-JAN\nSIGNAL, ON, OFF\nI-12, 2300z, 2330z\n";
    // For the validation in slices: the radar on all day, so that each entry's window
    // is searched for its bearing, and reports of 10,000 and 100,000 entries of it.
    std::ofstream(dir + "/allday.csv", std::ios::binary)
        << "DEBRIEF (BANDIT1), x, y\nDATE, 01-JAN\nSIGNAL, ON, OFF\nI-12, 0000z, 2359z\n";
    for (const int entries : {10000, kEntries})
    {
      std::ofstream searched(searchedReport(entries), std::ios::binary);
      searched << "Racket Report,,\n# VERSION: 2.1\n# EVENT: EX1\n# COMEX: 001 2020 00:00:00, FINEX: 001 2020 23:59:59\n"
                  "# UNIT: SHIP1\n";
      for (int n = 0; n < entries; ++n)
        searched << timeText(static_cast<int>(static_cast<long long>(n) * 86000 / entries) + 300) << ",FL01,RDR-A,,,,"
                 << (n * 7) % 360 << ",report " << n << "\n";
    }
    window = new MainWindow(static_cast<FX::FXWindow*>(PICommon::getMainWindow()));
    window->create();
  }
  ~Setup()
  {
    delete window;
    host.family<korvStandin::CommonViewFamily>()->windows().close();
    g_FunctionMap = nullptr;
    g_This = nullptr;
    std::error_code ignored;
    if (!dir.empty())
      std::filesystem::remove_all(dir, ignored);
  }

  // What Open File does with the three reports chosen and the mapping dialog closed;
  // the seconds of each step in `steps` (reading, the report's generation, the table,
  // the bookmarks).
  bool open(std::vector<std::string>* messages, double steps[4])
  {
    auto at = std::chrono::steady_clock::now();
    const auto step = [&](int index) {
      const auto now = std::chrono::steady_clock::now();
      steps[index] = std::chrono::duration<double>(now - at).count();
      at = now;
    };
    Engine& engine = *window->engine;
    engine.ClearEmitterBeams();
    engine.rackets.clear();
    engine.debriefs.clear();
    engine.bands.clear();
    engine.validation.entries.clear();
    window->fillTable();
    auto band = std::make_unique<Band>();
    auto debrief = std::make_unique<Debrief>();
    auto report = std::make_unique<Racket>();
    if (band->Open(dir + "/band.csv", 0.0, 86400.0, messages) != PLUGIN_UTILS::FIO_NO_ERROR ||
        debrief->Open(dir + "/bandit1.csv", 0.0, 86400.0, "2020", messages) != PLUGIN_UTILS::FIO_NO_ERROR ||
        report->Open(racket, 0.0, 86400.0, messages) != PLUGIN_UTILS::FIO_NO_ERROR)
    {
      messages->push_back("the reports were not read");
      return false;
    }
    engine.bands.push_back(std::move(band));
    debrief->band = engine.bands.front().get();
    engine.debriefs.push_back(std::move(debrief));
    engine.rackets.push_back(std::move(report));
    step(0);
    engine.GetEmittersFromDebriefAndBand();
    if (!engine.GenerateReport(300.0, 10.0, 50.0, messages))
      return false;
    step(1);
    window->fillTable();
    window->sortTableByColumn();
    step(2);
    window->UpdateBookmarkDialog();
    step(3);
    if (window->table->getNumRows() != kEntries)
      messages->push_back(std::to_string(window->table->getNumRows()) + " rows in the table");
    return window->table->getNumRows() == kEntries;
  }

  std::string searchedReport(int entries) const { return dir + "/searched" + std::to_string(entries) + ".csv"; }
  // The reports of the validation in slices read into a fresh engine of the window:
  // the band report, the debrief of the radar on all day and the racket report of
  // `entries` entries; the emitters made.
  bool readSearched(int entries, std::vector<std::string>* messages)
  {
    window->engine->ClearEmitterBeams();
    window->engine = std::make_unique<Engine>();
    window->fillTable();
    Engine& engine = *window->engine;
    auto band = std::make_unique<Band>();
    auto debrief = std::make_unique<Debrief>();
    auto report = std::make_unique<Racket>();
    if (band->Open(dir + "/band.csv", 0.0, 86400.0, messages) != PLUGIN_UTILS::FIO_NO_ERROR ||
        debrief->Open(dir + "/allday.csv", 0.0, 86400.0, "2020", messages) != PLUGIN_UTILS::FIO_NO_ERROR ||
        report->Open(searchedReport(entries), 0.0, 86400.0, messages) != PLUGIN_UTILS::FIO_NO_ERROR)
      return false;
    engine.bands.push_back(std::move(band));
    debrief->band = engine.bands.front().get();
    engine.debriefs.push_back(std::move(debrief));
    engine.rackets.push_back(std::move(report));
    return engine.GetEmittersFromDebriefAndBand();
  }

  korvStandin::Host host{std::make_unique<korvStandin::VirtualClock>(0.0)};
  int token = 0;
  std::string problem;
  std::string dir;
  std::string racket;
  MainWindow* window = nullptr;
};

Setup& setup()
{
  static Setup s;
  return s;
}

double seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Opening the report: 100,000 rows in the table, sorted, and their bookmarks.
void BM_OpenReport(benchmark::State& state)
{
  Setup& s = setup();
  if (s.window == nullptr)
  {
    state.SkipWithError(s.problem.c_str());
    return;
  }
  double longest = 0.0;
  double steps[4] = {};
  for (auto _ : state)
  {
    std::vector<std::string> messages;
    const auto start = std::chrono::steady_clock::now();
    if (!s.open(&messages, steps))
    {
      state.SkipWithError(messages.empty() ? "the report did not open" : messages.back().c_str());
      break;
    }
    longest = std::max(longest, seconds(start));
  }
  state.counters["seconds"] = longest;
  state.counters["read_s"] = steps[0];
  state.counters["generate_s"] = steps[1];
  state.counters["table_s"] = steps[2];
  state.counters["bookmarks_s"] = steps[3];
  state.counters["rows"] = kEntries;
}
BENCHMARK(BM_OpenReport)->Unit(benchmark::kMillisecond)->Iterations(2);

// A click on a column's title: sorted by it, then (the next run) the other way.
void sortByColumn(benchmark::State& state, MainWindow::Column sorted)
{
  Setup& s = setup();
  if (s.window == nullptr || s.window->table->getNumRows() != kEntries)
  {
    state.SkipWithError("BM_OpenReport must run first");
    return;
  }
  const auto column = static_cast<FX::FXival>(sorted);
  FX::FXHeader* header = s.window->table->getColumnHeader();
  double longest = 0.0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    s.window->handle(header, FXSEL(FX::SEL_COMMAND, MainWindow::ID_HEADER), reinterpret_cast<void*>(column));
    longest = std::max(longest, seconds(start));
  }
  state.counters["seconds"] = longest;
}
void BM_SortByAssessedEmitter(benchmark::State& state) { sortByColumn(state, MainWindow::COL_ASSESSED_EMITTER); }
void BM_SortByAssessedBearing(benchmark::State& state) { sortByColumn(state, MainWindow::COL_ASSESSED_BEARING); }
void BM_SortByComments(benchmark::State& state) { sortByColumn(state, MainWindow::COL_COMMENTS); }
BENCHMARK(BM_SortByAssessedEmitter)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SortByAssessedBearing)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SortByComments)->Unit(benchmark::kMillisecond)->Iterations(2);

// A click on the title of the bookmarks' "Call Sign" column.
void BM_SortBookmarks(benchmark::State& state)
{
  Setup& s = setup();
  BookmarkDialog* bookmarks = s.window != nullptr ? s.window->bookmarkDialog : nullptr;
  if (bookmarks == nullptr || bookmarks->getTable()->getNumRows() < kEntries)
  {
    state.SkipWithError("BM_OpenReport must run first");
    return;
  }
  FX::FXHeader* header = bookmarks->getTable()->getColumnHeader();
  double longest = 0.0;
  for (auto _ : state)
  {
    const auto start = std::chrono::steady_clock::now();
    bookmarks->handle(header, FXSEL(FX::SEL_COMMAND, BookmarkDialog::ID_HEADER), reinterpret_cast<void*>(FX::FXival(1)));
    longest = std::max(longest, seconds(start));
  }
  state.counters["seconds"] = longest;
}
BENCHMARK(BM_SortBookmarks)->Unit(benchmark::kMillisecond)->Iterations(2);

// The session of the 100,000 rows saved, then opened: the report read and generated again,
// every row's saved values put back on it.
void BM_OpenSession(benchmark::State& state)
{
  Setup& s = setup();
  if (s.window == nullptr || s.window->table->getNumRows() != kEntries)
  {
    state.SkipWithError("BM_OpenReport must run first");
    return;
  }
  Engine& engine = *s.window->engine;
  const std::string session = s.dir + "/session.csv";
  std::string error;
  if (engine.SaveSession(session, 5, 10, "UNCLASSIFIED", 0x00FF0080, &error) != PLUGIN_UTILS::FIO_NO_ERROR)
  {
    state.SkipWithError(error.c_str());
    return;
  }
  double longest = 0.0;
  for (auto _ : state)
  {
    std::vector<std::string> messages;
    std::string year;
    int maxTime = 5;
    int maxBearing = 10;
    std::string classification;
    unsigned int colour = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!engine.OpenConfiguration(session, &year, &maxTime, &maxBearing, &classification, &colour, 50.0, &messages) ||
        !engine.validation.heldRows.empty() || engine.validation.entries.size() != kEntries)
    {
      state.SkipWithError(messages.empty() ? "the session did not open whole" : messages.front().c_str());
      break;
    }
    longest = std::max(longest, seconds(start));
  }
  state.counters["seconds"] = longest;
}
BENCHMARK(BM_OpenSession)->Unit(benchmark::kMillisecond)->Iterations(2);

// The validation of a report whose every entry's window is searched for its bearing
// (two point requests to the host for each second of the ten minutes around it), in
// one go: Engine::GenerateReport, every row kept as the person gave it.
void validateInOneGo(benchmark::State& state, int entries)
{
  Setup& s = setup();
  std::vector<std::string> messages;
  if (s.window == nullptr || !s.readSearched(entries, &messages))
  {
    state.SkipWithError(s.window == nullptr ? s.problem.c_str() : "the reports were not read");
    return;
  }
  Engine& engine = *s.window->engine;
  for (auto _ : state)
  {
    messages.clear();
    if (!engine.GenerateReport(300.0, 10.0, 50.0, &messages, Engine::Values::Kept) ||
        engine.validation.entries.size() != static_cast<std::size_t>(entries))
    {
      state.SkipWithError("the report was not made");
      break;
    }
  }
  state.counters["rows"] = entries;
}
void BM_ValidateInOneGo10k(benchmark::State& state) { validateInOneGo(state, 10000); }
void BM_ValidateInOneGo100k(benchmark::State& state) { validateInOneGo(state, kEntries); }
BENCHMARK(BM_ValidateInOneGo10k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ValidateInOneGo100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same validation as the window runs it after Open File: its start, then slices of
// the main loop (the FOX application's events between them, as the host's loop handles
// them) matching the rows, then sorting them, filling the table and listing the
// bookmarks, a slice at a time too. Counters: the longest slice of all (goal: 50 ms),
// the start, the matching's slices from the first to the last, and the table and
// bookmarks after them; the benchmark's time is the start and the matching (the
// table left out), to set against the one go.
void validateInSlices(benchmark::State& state, int entries)
{
  Setup& s = setup();
  std::vector<std::string> messages;
  if (s.window == nullptr || !s.readSearched(entries, &messages))
  {
    state.SkipWithError(s.window == nullptr ? s.problem.c_str() : "the reports were not read");
    return;
  }
  FX::FXApp* app = s.window->getApp();
  double start = 0.0;
  double matching = 0.0;
  double shown = 0.0;
  std::size_t turns = 0;
  for (auto _ : state)
  {
    Engine& engine = *s.window->engine;
    s.window->longestSlice = 0.0;
    const auto begin = std::chrono::steady_clock::now();
    messages.clear();
    if (!engine.StartReport(300.0, 10.0, 50.0, Engine::Values::Kept, &messages))
    {
      state.SkipWithError("the report was not started");
      break;
    }
    const auto started = std::chrono::steady_clock::now();
    auto matched = started;
    bool done = false;
    s.window->runValidation([&done] { done = true; }, true);
    while (!done)
    {
      app->runOneEvent(true);
      ++turns;
      if (engine.ReportRunning())
        matched = std::chrono::steady_clock::now();
    }
    start = std::chrono::duration<double>(started - begin).count();
    matching = std::chrono::duration<double>(matched - started).count();
    shown = seconds(matched);
    state.SetIterationTime(start + matching);
    if (s.window->table->getNumRows() != entries)
    {
      state.SkipWithError("the table does not hold every row");
      break;
    }
  }
  state.counters["longest_slice_ms"] = 1000.0 * s.window->longestSlice;
  state.counters["start_ms"] = 1000.0 * start;
  state.counters["matching_s"] = matching;
  state.counters["table_and_bookmarks_s"] = shown;
  state.counters["turns"] = static_cast<double>(turns);
  state.counters["rows"] = entries;
}
void BM_ValidateInSlices10k(benchmark::State& state) { validateInSlices(state, 10000); }
void BM_ValidateInSlices100k(benchmark::State& state) { validateInSlices(state, kEntries); }
BENCHMARK(BM_ValidateInSlices10k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ValidateInSlices100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

int main(int argc, char** argv)
{
  benchmark::AddCustomContext("goal BM_OpenReport", "seconds <= 2");
  benchmark::AddCustomContext("goal BM_SortByAssessedEmitter", "seconds <= 1");
  benchmark::AddCustomContext("goal BM_SortByAssessedBearing", "seconds <= 1");
  benchmark::AddCustomContext("goal BM_SortByComments", "seconds <= 1");
  benchmark::AddCustomContext("goal BM_SortBookmarks", "seconds <= 1");
  benchmark::AddCustomContext("goal BM_OpenSession", "seconds <= 2");
  benchmark::AddCustomContext("goal BM_ValidateInSlices10k", "longest_slice_ms <= 50");
  benchmark::AddCustomContext("goal BM_ValidateInSlices100k", "longest_slice_ms <= 50");
  // At most 1.2 times the time in one go.
  benchmark::AddCustomContext("target BM_ValidateInSlices10k", "BM_ValidateInOneGo10k 0.83");
  benchmark::AddCustomContext("target BM_ValidateInSlices100k", "BM_ValidateInOneGo100k 0.83");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
