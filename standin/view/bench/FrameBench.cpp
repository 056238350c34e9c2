// The plan view's frame time: 1,000 platforms moving along tracks of 600 points each
// (one a second), trails on, labels on, coastlines on, the clock advancing a tenth of
// a second per frame, in a view of about 1280 x 970 pixels in the host's main window
// showing all of them. A frame is everything the view does 30 times a second: the draw hooks, the
// scene read from the host's models, the GL drawing, the swap; it is timed on the
// wall clock until the renderer has finished (glFinish) and the X server has taken
// the picture (XSync). The renderer is whatever GLX gives (named in the context: under
// Xvfb Mesa's software renderer llvmpipe, whose threads LP_NUM_THREADS sets). Goal:
// under 20 ms.
//
// Also measured in the same run: the same frames while the view is dragged (the map
// drawn afresh each frame instead of copied), the whole earth in view (every shore,
// three copies of the map's width), the scene read alone, and as the reference the
// same canvas cleared and swapped with nothing drawn (the floor the renderer and the
// X server set).
//
// Without DISPLAY the program starts a private Xvfb for the run and stops it at exit.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <algorithm>

#include <benchmark/benchmark.h>
#include <fox-1.6/fx.h>
#include <fox-1.6/fx3d.h>

#include "framework/data/PIDataRecords.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/view/PlanView.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <GL/gl.h>
#include <X11/Xlib.h>

namespace
{
constexpr int kPlatforms = 1000;
constexpr int kPointsEach = 600;
constexpr double kRad = 3.14159265358979323846 / 180.0;
const korvStandinView::GeoPoint kCentre{0.0, -10.0};

pid_t g_xvfb = 0;

void stopXvfb()
{
  if (g_xvfb > 0)
  {
    ::kill(g_xvfb, SIGTERM);
    ::waitpid(g_xvfb, nullptr, 0);
    g_xvfb = 0;
  }
}

// Starts Xvfb on a free display and points DISPLAY at it; false when it cannot.
bool startXvfb()
{
  int fds[2];
  if (::pipe(fds) != 0)
    return false;
  const pid_t child = ::fork();
  if (child < 0)
    return false;
  if (child == 0)
  {
    ::close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  g_xvfb = child;
  std::string number;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  ::close(fds[0]);
  if (number.empty())
  {
    stopXvfb();
    return false;
  }
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  std::atexit(stopXvfb);
  return true;
}

struct Scene
{
  std::unique_ptr<korvStandin::Host> host;
  std::unique_ptr<korvStandinView::PlanView> view;
  bool ok = false;
  std::string error;

  Scene()
  {
    host = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host->setReportGaps(false);
    korvStandin::installServiceFamilies(*host);
    korvStandin::Scenario& scenario = host->family<korvStandin::DataFamily>()->scenario();
    scenario.initialize(korvStandin::ScenarioSource{});
    // Platforms on tracks across the Atlantic and Europe, each heading its own way.
    for (int i = 0; i < kPlatforms; ++i)
    {
      PIData::PIPlatformHeader header;
      header.name = "P" + std::to_string(i);
      const korvStandin::EntityId id = scenario.create(0, korvStandin::PlatformData{header, {}});
      const double lat0 = -40.0 + 80.0 * ((i * 37) % 1000) / 1000.0;
      const double lon0 = -60.0 + 100.0 * ((i * 61) % 1000) / 1000.0;
      const double heading = (i * 7) % 360;
      for (int k = 0; k < kPointsEach; ++k)
      {
        PIData::PIPlatformPoint p;
        const double d = k * 0.005;  // degrees a second
        p.position = PIData::PIPoint{(lat0 + d * std::cos(heading * kRad)) * kRad,
                                     (lon0 + d * std::sin(heading * kRad)) * kRad, 1000.0};
        p.orientation = PIData::PIPoint{heading * kRad, 0.0, 0.0};
        p.velocity = PIData::PIPoint{0.0, 0.0, 0.0};
        p.time = k;
        p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
        scenario.addPlatformPoint(id, p);
      }
    }
    auto* windows = host->family<korvStandin::CommonViewFamily>();
    if (!windows->openHostWindows("", error))
      return;
    auto* main = static_cast<FX::FXWindow*>(windows->windows().mainWindow());
    main->resize(1280, 1000);
    view = std::make_unique<korvStandinView::PlanView>(*host, main, [] { return std::vector<korvStandinView::PluginPort>(); });
    view->setAnimated(false);
    for (int i = 0; i < 5; ++i)
      windows->pumpEvents();
    view->controller().projection().setScale(110.0 / view->height());
    view->controller().centreOn(kCentre);
    ok = view->width() > 100;
    if (!ok)
      error = "the view has no size";
  }
};

Scene& scene()
{
  static Scene made;
  return made;
}

// Waits until the frame is on the X server's screen.
void finish(Scene& s)
{
  auto* canvas = static_cast<FX::FXGLCanvas*>(s.view->canvas());
  if (canvas->makeCurrent())
  {
    glFinish();
    canvas->makeNonCurrent();
  }
  XSync(static_cast<Display*>(canvas->getApp()->getDisplay()), False);
}

// Frames with the clock running; `panned` pixels to the right each frame (the map
// then drawn afresh each frame, as while a person drags it).
void frames(benchmark::State& state, double scale, double panned = 0.0)
{
  Scene& s = scene();
  if (!s.ok)
  {
    state.SkipWithError(("no view: " + s.error).c_str());
    return;
  }
  korvStandin::Scenario& scenario = s.host->family<korvStandin::DataFamily>()->scenario();
  const double before = s.view->controller().projection().scale();
  s.view->controller().projection().setScale(scale);
  double t = 200.0;
  korvStandinView::RenderStats stats;
  long frame = 0;
  for (auto _ : state)
  {
    t += 0.1;
    if (t > kPointsEach - 1)
      t = 200.0;
    scenario.clock().setTime(t);
    if (panned != 0.0)
    {
      // Back and forth, so the view stays over the platforms.
      s.view->controller().projection().panPixels(frame++ % 40 < 20 ? panned : -panned, 0.0);
    }
    stats = s.view->paint();
    finish(s);
  }
  s.view->controller().projection().setScale(before);
  s.view->controller().centreOn(kCentre);
  state.counters["platforms"] = static_cast<double>(stats.platforms);
  state.counters["labels"] = static_cast<double>(stats.labels);
  state.counters["trail_points"] = static_cast<double>(stats.trailPoints);
  state.counters["coast_points"] = static_cast<double>(stats.coastPoints);
}

void BM_Frame1000MovingPlatforms(benchmark::State& state)
{
  frames(state, 110.0 / std::max(1, scene().view != nullptr ? scene().view->height() : 1));
}
BENCHMARK(BM_Frame1000MovingPlatforms)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same while the view is dragged sideways.
void BM_Frame1000MovingPlatformsPanning(benchmark::State& state)
{
  frames(state, 110.0 / std::max(1, scene().view != nullptr ? scene().view->height() : 1), 3.0);
}
BENCHMARK(BM_Frame1000MovingPlatformsPanning)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The whole earth in view.
void BM_Frame1000MovingPlatformsWorld(benchmark::State& state)
{
  frames(state, 3.0 * 360.0 / std::max(1, scene().view != nullptr ? scene().view->width() : 1));
}
BENCHMARK(BM_Frame1000MovingPlatformsWorld)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The floor: the view's canvas cleared and swapped, nothing read or drawn.
void BM_FrameClearAndSwap(benchmark::State& state)
{
  Scene& s = scene();
  if (!s.ok)
  {
    state.SkipWithError(("no view: " + s.error).c_str());
    return;
  }
  auto* canvas = static_cast<FX::FXGLCanvas*>(s.view->canvas());
  for (auto _ : state)
  {
    if (!canvas->makeCurrent())
    {
      state.SkipWithError("no GL context");
      return;
    }
    glViewport(0, 0, canvas->getWidth(), canvas->getHeight());
    glClearColor(0.04f, 0.09f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    canvas->swapBuffers();
    canvas->makeNonCurrent();
    finish(s);
  }
}
BENCHMARK(BM_FrameClearAndSwap)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The part of a frame that reads the host's models.
void BM_SceneRead1000MovingPlatforms(benchmark::State& state)
{
  Scene& s = scene();
  korvStandin::Scenario& scenario = s.host->family<korvStandin::DataFamily>()->scenario();
  korvStandinView::SceneSnapshot snapshot;
  double t = 200.0;
  for (auto _ : state)
  {
    t += 0.1;
    if (t > kPointsEach - 1)
      t = 200.0;
    scenario.clock().setTime(t);
    korvStandinView::readScene(*s.host, snapshot);
    benchmark::DoNotOptimize(snapshot.platforms.data());
  }
}
BENCHMARK(BM_SceneRead1000MovingPlatforms)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What the figures were measured on.
void describe()
{
  Scene& s = scene();
  const char* threads = std::getenv("LP_NUM_THREADS");
  benchmark::AddCustomContext("LP_NUM_THREADS", threads != nullptr ? threads : "(unset)");
  if (!s.ok)
    return;
  benchmark::AddCustomContext("view", std::to_string(s.view->width()) + " x " + std::to_string(s.view->height()) +
                                          " pixels");
  auto* canvas = static_cast<FX::FXGLCanvas*>(s.view->canvas());
  if (canvas->makeCurrent())
  {
    const auto text = [](GLenum name) {
      const auto* v = reinterpret_cast<const char*>(glGetString(name));
      return std::string(v != nullptr ? v : "?");
    };
    benchmark::AddCustomContext("GL renderer", text(GL_RENDERER) + " (" + text(GL_VERSION) + ")");
    canvas->makeNonCurrent();
  }
  benchmark::AddCustomContext("coastlines", s.view->hasCoastlines() ? "on" : "none: " + s.view->coastlineProblem());
}
}

int main(int argc, char** argv)
{
  const char* display = std::getenv("DISPLAY");
  if ((display == nullptr || *display == '\0') && !startXvfb())
    std::fprintf(stderr, "standin_view_frame_bench: no DISPLAY and Xvfb could not be started\n");
  benchmark::Initialize(&argc, argv);
  describe();
  benchmark::AddCustomContext("goal BM_Frame1000MovingPlatforms", "under 20 ms a frame (wall, finished and synced)");
  benchmark::AddCustomContext("target BM_Frame1000MovingPlatforms", "BM_FrameClearAndSwap");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
