// The check-tree list against FOX's own tree list on the same tree in one run: 50
// expanded categories of 100 values each (5050 rows). Layout of the whole tree, the
// item at the last row, and a paint of the whole window. The check tree should run
// at least at half the speed of FOX's list (it draws a check box per row besides).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORV_BUILD_BENCH=ON
//   cmake --build build-bench --target foxwidgets_checktree_bench
//   xvfb-run -a build-bench/foxwidgets/bench/foxwidgets_checktree_bench   (scripts/bench.sh starts its own X server)

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include <fox-1.6/fx.h>

#include "foxwidgets/FXCheckTreeList.h"

namespace
{
constexpr int CATEGORIES = 50;
constexpr int VALUES = 100;

FX::FXApp* g_app = nullptr;
FX::FXMainWindow* g_main = nullptr;
FX::FXTreeList* g_fox = nullptr;
FXEX::FXCheckTreeList* g_check = nullptr;

template <class List>
void fill(List* list)
{
  const FX::FXuint style = FX::TREELIST_SHOWS_LINES | FX::TREELIST_SHOWS_BOXES | FX::TREELIST_ROOT_BOXES;
  list->setListStyle(style);
  for (int c = 0; c < CATEGORIES; ++c)
  {
    auto* category = list->appendItem(nullptr, ("Category " + std::to_string(c)).c_str());
    for (int v = 0; v < VALUES; ++v)
      list->appendItem(category, ("value " + std::to_string(v)).c_str());
    list->expandTree(category);
  }
}

template <class List>
void layout(benchmark::State& state, List* list)
{
  for (auto _ : state)
  {
    list->recalc();
    benchmark::DoNotOptimize(list->getContentHeight());
  }
}

template <class List>
void lastRow(benchmark::State& state, List* list)
{
  const FX::FXint y = list->getContentHeight() - 1 + list->getYPosition();
  for (auto _ : state)
    benchmark::DoNotOptimize(list->getItemAt(0, y));
}

template <class List>
void repaint(benchmark::State& state, List* list)
{
  FX::FXEvent event{};
  event.type = FX::SEL_PAINT;
  event.rect = FX::FXRectangle(0, 0, static_cast<FX::FXshort>(list->getWidth()),
                               static_cast<FX::FXshort>(list->getHeight()));
  event.synthetic = true;
  for (auto _ : state)
    list->handle(list, FXSEL(FX::SEL_PAINT, 0), &event);
  g_app->flush(true);
}

void BM_Layout_FXTreeList(benchmark::State& s) { layout(s, g_fox); }
void BM_Layout_FXCheckTreeList(benchmark::State& s) { layout(s, g_check); }
void BM_LastRow_FXTreeList(benchmark::State& s) { lastRow(s, g_fox); }
void BM_LastRow_FXCheckTreeList(benchmark::State& s) { lastRow(s, g_check); }
void BM_Repaint_FXTreeList(benchmark::State& s) { repaint(s, g_fox); }
void BM_Repaint_FXCheckTreeList(benchmark::State& s) { repaint(s, g_check); }

BENCHMARK(BM_Layout_FXTreeList);
BENCHMARK(BM_Layout_FXCheckTreeList);
BENCHMARK(BM_LastRow_FXTreeList);
BENCHMARK(BM_LastRow_FXCheckTreeList);
BENCHMARK(BM_Repaint_FXTreeList);
BENCHMARK(BM_Repaint_FXCheckTreeList);
}

int main(int argc, char** argv)
{
  // Targets and references for scripts/bench.sh
  benchmark::AddCustomContext("target BM_Layout_FXCheckTreeList", "BM_Layout_FXTreeList 0.5");
  benchmark::AddCustomContext("target BM_LastRow_FXCheckTreeList", "BM_LastRow_FXTreeList 0.5");
  benchmark::AddCustomContext("noisy BM_LastRow_FXCheckTreeList",
                              "FOX's walk to the last row (BM_LastRow_FXTreeList) moves between 18 and 31 us with "
                              "the load, the check tree's within 24-26 us: the ratio moves with the reference");
  benchmark::AddCustomContext("target BM_Repaint_FXCheckTreeList", "BM_Repaint_FXTreeList 0.5");
  benchmark::Initialize(&argc, argv);
  g_app = new FX::FXApp("foxwidgets-bench", "Korvid");
  int fxArgc = 1;
  char name[] = "foxwidgets-bench";
  char* fxArgv[] = {name, nullptr};
  g_app->init(fxArgc, fxArgv, false);
  if (!g_app->openDisplay())
  {
    std::fprintf(stderr, "foxwidgets_checktree_bench: no X display (run it under xvfb-run)\n");
    return 1;
  }
  g_main = new FX::FXMainWindow(g_app, "bench", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 820, 600);
  auto* frame = new FX::FXHorizontalFrame(g_main, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
  g_fox = new FX::FXTreeList(frame, nullptr, 0, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0, 0, 400, 0);
  g_check = new FXEX::FXCheckTreeList(frame, nullptr, 0, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0, 0, 400, 0);
  fill(g_fox);
  fill(g_check);
  g_app->create();
  g_main->show(FX::PLACEMENT_SCREEN);
  g_app->runWhileEvents();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_app;
  return 0;
}
