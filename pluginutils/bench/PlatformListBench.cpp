// The platform list on the stand-in host at DIS scale: a burst of host events handled
// in the passes of the event timer, as a live feed brings them (every platform heard at
// once, then every one timed out at once), the window laying the list out after each
// pass as the toolkit's layout chore does.
//
//   PlatformListAddBurst<n>      n platforms added: n add events, the rows made and sorted
//                                (counter host_reads_ms: the host's answers to the
//                                questions a row's text asks, the same platforms in the
//                                same order, alone)
//   PlatformListRemoveBurst<n>   n rows of a full list removed: n removal events in a
//                                shuffled order
//   PlatformListRefreshGone<n>   a full refresh that finds every one of n rows gone
//   PlatformListFeed<n>          a list of n rows and a live feed: 50 passes of 100 platforms
//                                timing out and 100 new ones each; the cost of an event
//                                (event_us) is that of its own work, not of the list
//                                (counter host_reads_us: the host's answers for the new
//                                platforms, alone, per event of the feed)
//
// Each is measured at 12,500, 50,000, 100,000 and 200,000 platforms, the program held
// to one core, alone and (<n>Busy) beside a busy loop on that core, which takes half
// of it: a pass then handles what half a core does in its 100 ms, and a burst takes
// more passes. The loop spins from before the first burst of a benchmark to after its
// last. A burst's figure (burst_ms) is the mean time of several bursts (counter bursts:
// 96 at 12,500, 24 at 50,000, 12 at 100,000, 9 at 200,000, in three runs of a third of
// them) made ready one after the other, alone as beside the loop: a burst of a few
// milliseconds lasts about one of the scheduler's slices, and one burst alone would
// tell the luck of its slice. Goals: a burst of 50,000 within 400 ms and of 200,000 within 1 s alone;
// the cost of an event at 200,000 at least half its cost at 12,500 (ratio >= 0.5: work
// that grows with the list at every pass, or as n squared, falls far below); beside the
// loop at most three times as long as alone at every size (ratio >= 0.333: half the
// core makes it twice as long, a pass's set-up that grows with the list more); a feed's
// event at 200,000 rows at least half as fast as at 12,500 (work of each pass that goes
// over every row falls far below).
//
//   scripts/bench.sh pluginutils_platform_list

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <fox-1.6/fx.h>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "pluginutils/PlatformList.h"
#include "standin/host/BoundHost.h"
#include "standin/host/BusyLoop.h"

namespace
{
constexpr int EVENT_PLATFORM_REMOVED = 4;
constexpr int EVENT_PLATFORM_ADDED = 5;

FX::FXApp* g_app = nullptr;
FX::FXMainWindow* g_main = nullptr;

// Forked at the program's start, before any run allocated anything.
korvStandin::BusyLoop* g_loop = nullptr;

// The program held to the core it runs on for its scope and, when `busy`, the loop
// beside it on that core.
class OneCore
{
public:
  explicit OneCore(bool busy) : busy_(busy)
  {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    if (busy_ && ok())
      g_loop->start(one);
  }
  ~OneCore()
  {
    if (busy_ && ok())
      g_loop->stop();
    sched_setaffinity(0, sizeof before_, &before_);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
  bool ok() const { return !busy_ || (g_loop != nullptr && g_loop->ok()); }

private:
  bool busy_;
  cpu_set_t before_;
};

// A stand-in host bound to the framework, with an initialised scenario of `n`
// platforms named in no particular order.
class BoundHost : public korvStandin::BoundHost
{
public:
  explicit BoundHost(int n)
  {
    std::mt19937 random(20270101);
    for (int k = 0; k < n; ++k)
    {
      PIData::PIPlatformHeader header;
      header.name = "DIS " + std::to_string(random() % 1000000) + "-" + std::to_string(k);
      ids.push_back(PIData::createPlatform(&header, nullptr));
    }
  }
  std::vector<unsigned long> ids;
};

PUPlatformList::PlatformList* makeList()
{
  auto* list = new PUPlatformList::PlatformList(g_main, nullptr, false, false, nullptr, 0,
                                                FX::ICONLIST_DETAILED | FX::ICONLIST_EXTENDEDSELECT |
                                                    FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  list->create();
  return list;
}

// The window's layout after a change of the list, as FOX's layout chore makes it.
void layOut()
{
  if (g_app->hasChore(g_main, FX::FXShell::ID_LAYOUT))
  {
    g_app->removeChore(g_main, FX::FXShell::ID_LAYOUT);
    g_main->handle(g_app, FXSEL(FX::SEL_CHORE, FX::FXShell::ID_LAYOUT), nullptr);
  }
}

// The events as the owner forwards them.
void tell(PUPlatformList::PlatformList* list, int event, const std::vector<unsigned long>& ids)
{
  for (unsigned long id : ids)
  {
    unsigned long data = id;
    list->listenToPIAppEvents(static_cast<PIApplicationEvents_t>(event), &data);
  }
}

// The passes of the event timer until the queue is empty, each followed by the layout.
void handlePasses(PUPlatformList::PlatformList* list)
{
  constexpr FX::FXSelector passes = PUPlatformList::PlatformList::ID_TIMEOUT_APP_EVENT;
  while (g_app->hasTimeout(list, passes) || g_app->hasChore(list, passes))
  {
    g_app->removeTimeout(list, passes);
    g_app->removeChore(list, passes);
    list->handle(list, FXSEL(FX::SEL_TIMEOUT, passes), nullptr);
    layOut();
  }
}

// The events, then the passes; seconds.
double burst(PUPlatformList::PlatformList* list, int event, const std::vector<unsigned long>& ids)
{
  const auto start = std::chrono::steady_clock::now();
  tell(list, event, ids);
  handlePasses(list);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The host's answers to what a row's text asks of each platform (its header, whether
// it shows its alias); seconds.
double hostReads(const std::vector<unsigned long>& ids)
{
  const auto start = std::chrono::steady_clock::now();
  std::size_t named = 0;
  for (unsigned long id : ids)
  {
    PIData::PIPlatformHeader header;
    named += PIData::getHeader(id, &header) && !PIKorvid::getUseAlias(id) ? 1 : 0;
  }
  benchmark::DoNotOptimize(named);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void finish(benchmark::State& state, int n, double seconds)
{
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["burst_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
}

// How many bursts of n events make one figure: some 400,000 events, three bursts at
// least. A burst of 12,500 events takes a few milliseconds, about one of the scheduler's
// slices: beside the busy loop one burst runs alone on the core or waits a slice for the
// loop, as it happens to fall (the times of such bursts fall in two heaps, and their
// middle one is either); the mean of 32 does not depend on that luck.
int burstsPerFigure(int n) { return std::max(3, 400000 / n); }

// The mean time of `bursts` bursts, each made ready (untimed) and run by `burst`, which
// gives its seconds.
template <class Burst>
double meanOf(int bursts, Burst burst)
{
  double total = 0.0;
  for (int k = 0; k < bursts; ++k)
    total += burst();
  return total / bursts;
}

void addBurst(benchmark::State& state, int n, bool busy)
{
  BoundHost host(n);
  const OneCore core(busy);
  if (!core.ok())
    state.SkipWithError("no busy loop (fork failed)");
  std::vector<unsigned long> shuffled = host.ids;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  double total = 0.0;
  double reads = 0.0;
  const int bursts = burstsPerFigure(n);
  for (auto _ : state)
  {
    const double seconds = meanOf(bursts, [&] {
      PUPlatformList::PlatformList* list = makeList();
      const double taken = burst(list, EVENT_PLATFORM_ADDED, shuffled);
      if (list->getNumItems() != n)
        state.SkipWithError("not every platform got a row");
      delete list;
      return taken;
    });
    state.SetIterationTime(seconds);
    total += seconds;
    reads += hostReads(shuffled);
  }
  finish(state, n, total);
  state.counters["bursts"] = static_cast<double>(bursts * state.iterations());
  state.counters["host_reads_ms"] = 1000.0 * reads / static_cast<double>(state.iterations());
}

void removeBurst(benchmark::State& state, int n, bool busy)
{
  BoundHost host(n);
  const OneCore core(busy);
  if (!core.ok())
    state.SkipWithError("no busy loop (fork failed)");
  std::vector<unsigned long> shuffled = host.ids;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
  PUPlatformList::PlatformList* list = makeList();
  double total = 0.0;
  const int bursts = burstsPerFigure(n);
  for (auto _ : state)
  {
    const double seconds = meanOf(bursts, [&] {
      list->refreshList();
      list->selectItem(n / 2, false);
      const double taken = burst(list, EVENT_PLATFORM_REMOVED, shuffled);
      if (list->getNumItems() != 0)
        state.SkipWithError("rows were left");
      return taken;
    });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  delete list;
  finish(state, n, total);
  state.counters["bursts"] = static_cast<double>(bursts * state.iterations());
}

struct NothingPasses : PUPlatformList::CustomFilter
{
  bool pass = true;
  bool passesFilter(const unsigned long&) override { return pass; }
};

void refreshGone(benchmark::State& state, int n, bool busy)
{
  BoundHost host(n);
  const OneCore core(busy);
  if (!core.ok())
    state.SkipWithError("no busy loop (fork failed)");
  PUPlatformList::PlatformList* list = makeList();
  NothingPasses filter;
  list->addCustomFilter(&filter);
  double total = 0.0;
  const int bursts = burstsPerFigure(n);
  for (auto _ : state)
  {
    const double seconds = meanOf(bursts, [&] {
      filter.pass = true;
      list->refreshList();
      layOut();
      filter.pass = false;
      const auto start = std::chrono::steady_clock::now();
      list->refreshList();
      layOut();
      const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (list->getNumItems() != 0)
        state.SkipWithError("rows were left");
      return taken;
    });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  list->removeCustomFilter(&filter);
  delete list;
  finish(state, n, total);
  state.counters["bursts"] = static_cast<double>(bursts * state.iterations());
}

// A list of n rows while a feed goes on: each pass takes 100 platforms that timed out
// (rows of the list, in a shuffled order) and 100 new ones, as a feed of some thousand
// changes a second brings them. The platforms that went come back in the next run and
// the new ones go, so every run finds n rows.
void feed(benchmark::State& state, int n)
{
  constexpr int kPasses = 50;
  constexpr int kEach = 100;
  BoundHost host(n + kPasses * kEach);
  const OneCore core(false);
  std::vector<unsigned long> listed(host.ids.begin(), host.ids.begin() + n);
  std::vector<unsigned long> coming(host.ids.begin() + n, host.ids.end());
  std::mt19937 random(13);
  std::shuffle(listed.begin(), listed.end(), random);
  PUPlatformList::PlatformList* list = makeList();
  tell(list, EVENT_PLATFORM_ADDED, listed);
  handlePasses(list);
  double total = 0.0;
  double reads = 0.0;
  for (auto _ : state)
  {
    double seconds = 0.0;
    for (int pass = 0; pass < kPasses; ++pass)
    {
      const auto gone = listed.begin() + pass * kEach;
      const auto fresh = coming.begin() + pass * kEach;
      const std::vector<unsigned long> goneIds(gone, gone + kEach);
      const std::vector<unsigned long> freshIds(fresh, fresh + kEach);
      const auto start = std::chrono::steady_clock::now();
      tell(list, EVENT_PLATFORM_REMOVED, goneIds);
      tell(list, EVENT_PLATFORM_ADDED, freshIds);
      handlePasses(list);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reads += hostReads(std::vector<unsigned long>(coming.begin(), coming.begin() + kPasses * kEach));
    std::swap_ranges(listed.begin(), listed.begin() + kPasses * kEach, coming.begin());
    state.SetIterationTime(seconds);
    total += seconds;
    if (list->getNumItems() != n)
      state.SkipWithError("the feed changed the number of rows");
  }
  delete list;
  state.SetItemsProcessed(state.iterations() * kPasses * 2 * kEach);
  state.counters["event_us"] = 1e6 * total / static_cast<double>(state.iterations() * kPasses * 2 * kEach);
  state.counters["host_reads_us"] = 1e6 * reads / static_cast<double>(state.iterations() * kPasses * 2 * kEach);
}
}

int main(int argc, char** argv)
{
  korvStandin::BusyLoop loop;
  g_loop = &loop;
  const std::vector<int> sizes = {12500, 50000, 100000, 200000};
  for (const char* kind : {"AddBurst", "RemoveBurst", "RefreshGone"})
  {
    const std::string name = std::string("PlatformList") + kind;
    benchmark::AddCustomContext("target " + name + "100000", name + "12500");
    benchmark::AddCustomContext("target " + name + "200000", name + "12500 0.5");
    benchmark::AddCustomContext("goal " + name + "50000", "burst_ms <= 400");
    benchmark::AddCustomContext("goal " + name + "200000", "burst_ms <= 1000");
    for (int n : sizes)
    {
      const std::string sized = name + std::to_string(n);
      benchmark::AddCustomContext("target " + sized + "Busy", sized + " 0.333");
    }
  }
  benchmark::AddCustomContext("target PlatformListFeed100000", "PlatformListFeed12500");
  benchmark::AddCustomContext("target PlatformListFeed200000", "PlatformListFeed12500 0.5");
  benchmark::Initialize(&argc, argv);
  g_app = new FX::FXApp("pluginutils-bench", "Korvid");
  int fxArgc = 1;
  char name[] = "pluginutils-bench";
  char* fxArgv[] = {name, nullptr};
  g_app->init(fxArgc, fxArgv, false);
  if (!g_app->openDisplay())
  {
    std::fprintf(stderr, "pluginutils_platform_list_bench: no X display (run it under xvfb-run)\n");
    return 1;
  }
  g_main = new FX::FXMainWindow(g_app, "bench", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 400, 600);
  g_app->create();
  g_main->show(FX::PLACEMENT_SCREEN);
  constexpr int kFigures = 3;
  for (const bool busy : {false, true})
  {
    for (int n : sizes)
    {
      const std::string size = std::to_string(n) + (busy ? "Busy" : "");
      // Three runs of several bursts each (burstsPerFigure), the mean of every burst reported.
      benchmark::RegisterBenchmark(("PlatformListAddBurst" + size).c_str(), addBurst, n, busy)
          ->UseManualTime()
          ->Iterations(kFigures)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("PlatformListRemoveBurst" + size).c_str(), removeBurst, n, busy)
          ->UseManualTime()
          ->Iterations(kFigures)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("PlatformListRefreshGone" + size).c_str(), refreshGone, n, busy)
          ->UseManualTime()
          ->Iterations(kFigures)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (int n : sizes)
  {
    benchmark::RegisterBenchmark(("PlatformListFeed" + std::to_string(n)).c_str(), feed, n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_app;
  return 0;
}
