// The plan view's frame time with moving platforms as a live DIS feed gives them:
// positions in ECEF, weaving about their tracks, one new point a second for each platform (a tenth of them each
// frame, the clock advancing a tenth of a second per frame), 600-point trails (600 s
// of history), labels on, coastlines on, in a view of about 1280 x 970 pixels in the
// host's main window showing all of them. A frame is everything the view does 30
// times a second: the draw hooks, the scene read from the host's models, the GL
// drawing, the swap; it is timed on the wall clock until the renderer has finished
// (glFinish) and the X server has taken the picture (XSync). The renderer is
// whatever GLX gives (named in the context: under Xvfb Mesa's software renderer
// llvmpipe, whose threads LP_NUM_THREADS sets).
//
// Goals: 1,000 platforms at most 10 ms a frame, 10,000 at most 33 ms, 1,000 while
// the view is dragged (the map under the scene drawn afresh every frame) at most
// 16 ms. Each frame benchmark counts what its last frame drew: platforms, labels,
// trail points and coastline points (coast_points_shown: in the frame, drawn afresh
// or copied with the map kept while the view stands still; coast_points: drawn
// afresh; trail_points_each: the trail points drawn per platform drawn); one that
// drew no trail point or showed no coastline point is reported as
// failed, not as a result.
//
// Also measured in the same run: the whole earth in view (every shore, three copies
// of the map's width), the scene read alone, and as the reference the same canvas
// cleared and swapped with nothing drawn (the floor the renderer and the X server set).
//
// Overlays, over an empty scenario in the same view: a GOG ring of a million points
// (24 MB of text) with the view still (BM_FrameRingMillionPoints) and zoomed in and out
// by half every frame, so that its points are made ready afresh each frame
// (BM_FrameRingMillionPointsZooming), and a star of 20,001 points whose every edge
// crosses nearly all the others, as an outline (BM_FrameStarOutline) and filled by the
// odd-even rule, the view still (BM_FrameStarFilled: the fill kept) or dragged
// (BM_FrameStarFilledPanning: the fill painted afresh every frame). Each counts the
// overlay vertices drawn (gog_points), the lists made ready afresh a frame
// (lists_prepared), the frames that painted the fills afresh (fills_painted) and the
// rows the fills' edges spanned (fill_rows). The frame that reads an overlay is not
// measured. Goals: the still ring and the kept fill at most 16 ms a frame, the star's
// outline (5,000 lines across the view) 33 ms, the zooming ring 50 ms, the fill painted
// afresh 100 ms.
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
#include <vector>

#include <algorithm>

#include <benchmark/benchmark.h>
#include <fox-1.6/fx.h>
#include <fox-1.6/fx3d.h>

#include "framework/data/PIDataRecords.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "core/NumberText.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/view/PlanView.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <GL/gl.h>
#include <X11/Xlib.h>

namespace
{
constexpr int kPointsEach = 600;  // a trail's points: 600 s, a point a second
constexpr double kWeave = 0.2;          // degrees either side of the mean track
constexpr double kWeavePeriod = 60.0;   // seconds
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

// ECEF of a position on the ellipsoid (degrees, metres).
PIData::PIPoint ecef(double latDeg, double lonDeg, double alt)
{
  const double a = 6378137.0, e2 = 6.69437999014e-3;
  const double lat = latDeg * kRad, lon = lonDeg * kRad;
  const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
  return PIData::PIPoint{(n + alt) * std::cos(lat) * std::cos(lon), (n + alt) * std::cos(lat) * std::sin(lon),
                         (n * (1.0 - e2) + alt) * std::sin(lat)};
}

struct Scene
{
  std::unique_ptr<korvStandin::Host> host;
  std::unique_ptr<korvStandinView::PlanView> view;
  bool ok = false;
  std::string error;
  int platforms = 0;
  std::vector<korvStandin::EntityId> ids;
  double fed = 0.0;  // the scenario time up to which points were given

  Scene()
  {
    host = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host->setReportGaps(false);
    korvStandin::installServiceFamilies(*host);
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

  korvStandin::Scenario& scenario() { return host->family<korvStandin::DataFamily>()->scenario(); }

  // Platform i's point at time t: across the Atlantic and Europe, each on a mean
  // heading of its own at 0.005 degree a second (some 550 m/s), weaving across it
  // 0.2 degree (some 22 km, two pixels of the view) either side once a minute, so a
  // trail keeps many drawn points after its simplification to half a pixel.
  static PIData::PIPlatformPoint pointOf(int i, double t)
  {
    const double lat0 = -40.0 + 80.0 * ((i * 37) % 1000) / 1000.0 + 0.01 * (i / 1000);
    const double lon0 = -60.0 + 100.0 * ((i * 61) % 1000) / 1000.0 + 0.01 * (i / 1000);
    const double heading = (i * 7) % 360;
    const double d = t * 0.005;
    const double across = kWeave * std::sin(2.0 * 3.14159265358979323846 * (t + i) / kWeavePeriod);
    PIData::PIPlatformPoint p;
    p.position = ecef(lat0 + d * std::cos(heading * kRad) - across * std::sin(heading * kRad),
                      lon0 + d * std::sin(heading * kRad) + across * std::cos(heading * kRad), 1000.0);
    p.orientation = PIData::PIPoint{0.0, 0.0, 0.0};
    p.velocity = PIData::PIPoint{0.0, 0.0, 0.0};
    p.time = t;
    p.frame.coordSystem = PIData::PI_COORDSYS_ECEF;
    return p;
  }
  // Platform i's points come at whole seconds plus i tenths of a second.
  static double phase(int i) { return (i % 10) / 10.0; }

  // A live scenario of `count` platforms, each with a full trail of points, the clock
  // at the last of them.
  void fill(int count)
  {
    if (platforms == count)
      return;
    korvStandin::Scenario& s = scenario();
    korvStandin::ScenarioSource live;
    live.live = true;
    s.initialize(live);
    ids.clear();
    for (int i = 0; i < count; ++i)
    {
      PIData::PIPlatformHeader header;
      header.name = "P" + std::to_string(i);
      const korvStandin::EntityId id = s.create(0, korvStandin::PlatformData{header, {}});
      ids.push_back(id);
      s.entity(id)->attributes().historyPoints = kPointsEach;
      s.entity(id)->attributes().historySeconds = kPointsEach;
      for (int k = 0; k < kPointsEach; ++k)
        s.addPlatformPoint(id, pointOf(i, k + phase(i)));
    }
    platforms = count;
    fed = kPointsEach - 1.0;
    s.clock().setTime(fed);
  }

  // An empty live scenario (the overlays' frames draw no platform).
  void empty()
  {
    korvStandin::ScenarioSource live;
    live.live = true;
    scenario().initialize(live);
    ids.clear();
    platforms = 0;
  }

  // Moves the clock on by `dt` and gives the points that fall due meanwhile, as a
  // live feed does.
  void advance(double dt)
  {
    korvStandin::Scenario& s = scenario();
    const double to = fed + dt;
    for (int i = 0; i < platforms; ++i)
    {
      // The first point after `fed`, and on while it is due.
      for (double t = std::floor(fed - phase(i)) + 1.0 + phase(i); t <= to; t += 1.0)
        s.addPlatformPoint(ids[static_cast<std::size_t>(i)], pointOf(i, t));
    }
    fed = to;
    s.clock().setTime(to);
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

// Frames of `count` platforms with the clock running; `panned` pixels to the right
// each frame (the map then drawn afresh each frame, as while a person drags it).
void frames(benchmark::State& state, int count, double scale, double panned = 0.0)
{
  Scene& s = scene();
  if (!s.ok)
  {
    state.SkipWithError(("no view: " + s.error).c_str());
    return;
  }
  s.fill(count);
  const double before = s.view->controller().projection().scale();
  s.view->controller().projection().setScale(scale);
  korvStandinView::RenderStats stats;
  long frame = 0;
  double redrawn = 0.0;
  double read = 0.0;
  double simplified = 0.0;
  // A first frame reads the scene whole; the ones measured read what changed.
  s.view->paint();
  for (auto _ : state)
  {
    // The feed's points are the host's work, not the view's.
    state.PauseTiming();
    s.advance(0.1);
    state.ResumeTiming();
    if (panned != 0.0)
    {
      // Back and forth, so the view stays over the platforms.
      s.view->controller().projection().panPixels(frame % 40 < 20 ? panned : -panned, 0.0);
    }
    ++frame;
    stats = s.view->paint();
    finish(s);
    redrawn += stats.mapFromCache ? 0.0 : 1.0;
    read += stats.readSeconds;
    simplified += static_cast<double>(stats.trailsSimplified);
  }
  s.view->controller().projection().setScale(before);
  s.view->controller().centreOn(kCentre);
  state.counters["platforms"] = static_cast<double>(stats.platforms);
  state.counters["labels"] = static_cast<double>(stats.labels);
  state.counters["trail_points"] = static_cast<double>(stats.trailPoints);
  state.counters["trail_points_each"] =
      stats.platforms > 0 ? static_cast<double>(stats.trailPoints) / static_cast<double>(stats.platforms) : 0.0;
  state.counters["coast_points"] = static_cast<double>(stats.coastPoints);
  state.counters["coast_points_shown"] = static_cast<double>(stats.coastPointsShown);
  state.counters["map_redrawn"] = frame > 0 ? redrawn / static_cast<double>(frame) : 0.0;
  // The part of a frame spent reading the scene (milliseconds, the mean of the frames).
  state.counters["read_ms"] = frame > 0 ? 1000.0 * read / static_cast<double>(frame) : 0.0;
  // Trails simplified afresh in a frame (the mean; the others' simplification kept).
  state.counters["trails_simplified"] = frame > 0 ? simplified / static_cast<double>(frame) : 0.0;
  if (stats.trailPoints == 0 || stats.coastPointsShown == 0)
    state.SkipWithError("the frame drew no trail or showed no coastline: not a result");
}

double viewScale()
{
  return 110.0 / std::max(1, scene().view != nullptr ? scene().view->height() : 1);
}

void BM_Frame1000MovingPlatforms(benchmark::State& state) { frames(state, 1000, viewScale()); }
BENCHMARK(BM_Frame1000MovingPlatforms)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same while the view is dragged sideways.
void BM_Frame1000MovingPlatformsPanning(benchmark::State& state) { frames(state, 1000, viewScale(), 3.0); }
BENCHMARK(BM_Frame1000MovingPlatformsPanning)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The whole earth in view.
void BM_Frame1000MovingPlatformsWorld(benchmark::State& state)
{
  frames(state, 1000, 3.0 * 360.0 / std::max(1, scene().view != nullptr ? scene().view->width() : 1));
}
BENCHMARK(BM_Frame1000MovingPlatformsWorld)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_Frame10000MovingPlatforms(benchmark::State& state) { frames(state, 10000, viewScale()); }
BENCHMARK(BM_Frame10000MovingPlatforms)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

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

// The part of a frame that reads the host's models, as the view reads them (what
// changed since the last frame, trails thinned to half a pixel).
void sceneRead(benchmark::State& state, int count)
{
  Scene& s = scene();
  if (!s.ok)
  {
    state.SkipWithError(("no view: " + s.error).c_str());
    return;
  }
  s.fill(count);
  korvStandinView::SceneReader reader;
  korvStandinView::SceneSnapshot snapshot;
  const double tolerance = viewScale() / 2.0;
  reader.read(*s.host, snapshot, tolerance);
  for (auto _ : state)
  {
    state.PauseTiming();
    s.advance(0.1);
    state.ResumeTiming();
    reader.read(*s.host, snapshot, tolerance);
    benchmark::DoNotOptimize(snapshot.platforms.data());
  }
}
void BM_SceneRead1000MovingPlatforms(benchmark::State& state) { sceneRead(state, 1000); }
BENCHMARK(BM_SceneRead1000MovingPlatforms)->Unit(benchmark::kMillisecond)->MinTime(1.0);
void BM_SceneRead10000MovingPlatforms(benchmark::State& state) { sceneRead(state, 10000); }
BENCHMARK(BM_SceneRead10000MovingPlatforms)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// GOG text of one polygon: a ring of `points` points 0.4 degree across, or a star of
// `points` points (each joined to the one almost opposite).
std::string ringText(int points)
{
  std::string text = "version 2\nstart\npoly\n3d name R\n";
  for (int i = 0; i < points; ++i)
    text += "ll " + korvCore::realText(36.5 + 0.4 * std::sin(2 * 3.14159265358979323846 * i / points), 'f', 6) + " " +
            korvCore::realText(-75.5 + 0.4 * std::cos(2 * 3.14159265358979323846 * i / points), 'f', 6) + "\n";
  return text + "linecolor red\nend\n";
}

std::string starText(int points, bool filled)
{
  std::string text = "version 2\nstart\npoly\n3d name S\n";
  const long step = points / 2;
  for (int i = 0; i < points; ++i)
  {
    const double a = 2 * 3.14159265358979323846 * static_cast<double>(i * step % points) / points;
    text += "ll " + korvCore::realText(36.5 + 0.3 * std::cos(a), 'f', 6) + " " +
            korvCore::realText(-75.5 + 0.3 * std::sin(a), 'f', 6) + "\n";
  }
  return text + (filled ? "filled\n" : "") + "linecolor green\nend\n";
}

// Frames of one overlay on an empty scenario, the view on it (its 0.8 degree across
// the view's height); `zooming`: the scale halved and doubled in turn every frame.
void overlayFrames(benchmark::State& state, const std::string& text, bool zooming, bool panning = false)
{
  Scene& s = scene();
  if (!s.ok)
  {
    state.SkipWithError(("no view: " + s.error).c_str());
    return;
  }
  s.empty();
  auto& gogs = s.host->family<korvStandin::DisplayFamily>()->gogs();
  static char handle = 0;
  korvStandin::GogOverlay overlay;
  overlay.text = text;
  gogs.add(&handle, overlay);
  auto& projection = s.view->controller().projection();
  const double before = projection.scale();
  const double scale = 1.0 / std::max(1, s.view->height());
  projection.setScale(scale);
  s.view->controller().centreOn(korvStandinView::GeoPoint{36.5, -75.5});
  // The first frame reads the overlay.
  s.view->paint();
  finish(s);
  korvStandinView::RenderStats stats;
  long frame = 0;
  double prepared = 0.0;
  double painted = 0.0;
  for (auto _ : state)
  {
    if (zooming)
      projection.setScale(frame % 2 == 0 ? scale / 2.0 : scale);
    if (panning)
      projection.panPixels(frame % 40 < 20 ? 3.0 : -3.0, 0.0);
    ++frame;
    stats = s.view->paint();
    finish(s);
    prepared += static_cast<double>(stats.gogListsPrepared);
    painted += stats.gogFillsPainted ? 1.0 : 0.0;
  }
  gogs.remove(&handle);
  projection.setScale(before);
  s.view->controller().centreOn(kCentre);
  state.counters["gog_points"] = static_cast<double>(stats.gogPoints);
  state.counters["lists_prepared"] = frame > 0 ? prepared / static_cast<double>(frame) : 0.0;
  state.counters["fill_rows"] = static_cast<double>(stats.gogFillRows);
  state.counters["fills_painted"] = frame > 0 ? painted / static_cast<double>(frame) : 0.0;
  if (stats.gogs != 1 || (stats.gogPoints == 0 && stats.gogFillRows == 0))
    state.SkipWithError("the frame drew no overlay: not a result");
}

void BM_FrameRingMillionPoints(benchmark::State& state) { overlayFrames(state, ringText(1000000), false); }
BENCHMARK(BM_FrameRingMillionPoints)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
void BM_FrameRingMillionPointsZooming(benchmark::State& state) { overlayFrames(state, ringText(1000000), true); }
BENCHMARK(BM_FrameRingMillionPointsZooming)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
void BM_FrameStarOutline(benchmark::State& state) { overlayFrames(state, starText(20001, false), false); }
BENCHMARK(BM_FrameStarOutline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
void BM_FrameStarFilled(benchmark::State& state) { overlayFrames(state, starText(20001, true), false); }
BENCHMARK(BM_FrameStarFilled)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
void BM_FrameStarFilledPanning(benchmark::State& state) { overlayFrames(state, starText(20001, true), false, true); }
BENCHMARK(BM_FrameStarFilledPanning)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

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
  benchmark::AddCustomContext("goal BM_Frame1000MovingPlatforms", "at most 10 ms a frame (wall, finished and synced)");
  benchmark::AddCustomContext("goal BM_Frame1000MovingPlatformsPanning", "at most 16 ms a frame");
  benchmark::AddCustomContext("goal BM_Frame10000MovingPlatforms", "at most 33 ms a frame");
  benchmark::AddCustomContext("target BM_Frame1000MovingPlatforms", "BM_FrameClearAndSwap");
  benchmark::AddCustomContext("goal BM_FrameRingMillionPoints", "at most 16 ms a frame");
  benchmark::AddCustomContext("goal BM_FrameRingMillionPointsZooming", "at most 50 ms a frame (the ring made ready afresh each frame)");
  benchmark::AddCustomContext("goal BM_FrameStarOutline", "at most 33 ms a frame");
  benchmark::AddCustomContext("goal BM_FrameStarFilled", "at most 16 ms a frame (the fill laid as kept)");
  benchmark::AddCustomContext("goal BM_FrameStarFilledPanning", "at most 100 ms a frame (the fill painted afresh each frame)");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
