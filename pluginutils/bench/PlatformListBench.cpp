// The platform list on the stand-in host at DIS scale: a burst of host events handled
// in the passes of the event timer, as a live feed brings them (every platform heard at
// once, then every one timed out at once).
//
//   PlatformListAddBurst<n>      n platforms added: n add events, the rows made and sorted
//   PlatformListRemoveBurst<n>   n rows of a full list removed: n removal events in a
//                                shuffled order
//   PlatformListRefreshGone<n>   a full refresh that finds every one of n rows gone
//
// Each is measured at 12,500, 50,000, 100,000 and 200,000 platforms, the program held
// to one core, alone and (<n>Busy) beside a busy loop on that core, which takes half
// of it: a pass then handles what half a core does in its 100 ms, and a burst takes
// more passes. Goals: a burst of 50,000 within 400 ms and of 200,000 within 1 s alone;
// the cost of an event at 200,000 at least half its cost at 12,500 (ratio >= 0.5: work
// that grows with the list at every pass, or as n squared, falls far below); beside the
// loop at most three times as long as alone at every size (ratio >= 0.333: half the
// core makes it twice as long, a pass's set-up that grows with the list more).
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

// The events as the owner forwards them, then the passes of the event timer until the
// queue is empty; seconds.
double burst(PUPlatformList::PlatformList* list, int event, const std::vector<unsigned long>& ids)
{
  const auto start = std::chrono::steady_clock::now();
  for (unsigned long id : ids)
    list->listenToPIAppEvents(static_cast<PIApplicationEvents_t>(event), &id);
  constexpr FX::FXSelector passes = PUPlatformList::PlatformList::ID_TIMEOUT_APP_EVENT;
  while (g_app->hasTimeout(list, passes) || g_app->hasChore(list, passes))
  {
    g_app->removeTimeout(list, passes);
    g_app->removeChore(list, passes);
    list->handle(list, FXSEL(FX::SEL_TIMEOUT, passes), nullptr);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void finish(benchmark::State& state, int n, double seconds)
{
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["burst_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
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
  for (auto _ : state)
  {
    PUPlatformList::PlatformList* list = makeList();
    const double seconds = burst(list, EVENT_PLATFORM_ADDED, shuffled);
    state.SetIterationTime(seconds);
    total += seconds;
    if (list->getNumItems() != n)
      state.SkipWithError("not every platform got a row");
    delete list;
  }
  finish(state, n, total);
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
  for (auto _ : state)
  {
    list->refreshList();
    list->selectItem(n / 2, false);
    const double seconds = burst(list, EVENT_PLATFORM_REMOVED, shuffled);
    state.SetIterationTime(seconds);
    total += seconds;
    if (list->getNumItems() != 0)
      state.SkipWithError("rows were left");
  }
  delete list;
  finish(state, n, total);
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
  for (auto _ : state)
  {
    filter.pass = true;
    list->refreshList();
    filter.pass = false;
    const auto start = std::chrono::steady_clock::now();
    list->refreshList();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    if (list->getNumItems() != 0)
      state.SkipWithError("rows were left");
  }
  list->removeCustomFilter(&filter);
  delete list;
  finish(state, n, total);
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
  for (const bool busy : {false, true})
  {
    for (int n : sizes)
    {
      const std::string size = std::to_string(n) + (busy ? "Busy" : "");
      benchmark::RegisterBenchmark(("PlatformListAddBurst" + size).c_str(), addBurst, n, busy)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("PlatformListRemoveBurst" + size).c_str(), removeBurst, n, busy)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("PlatformListRefreshGone" + size).c_str(), refreshGone, n, busy)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_app;
  return 0;
}
