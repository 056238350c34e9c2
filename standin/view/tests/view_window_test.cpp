// The plan view in the host's FOX main window under Xvfb, read back from the GL frame
// buffer: a platform made through the data services is drawn at the pixel of its
// position, a GOG overlay's line is drawn where its points are, and mouse drags on the
// canvas draw a zone through zonwarden's zone frame and a polygon through
// shapewright's quick drawing. What keeps a frame cheap changes nothing seen: the map
// copied while the view stands still is the map drawn, a label's picture is its
// plate and text, trails are simplified and left out only under their symbol, and
// labels overlapping others are left out; a trail changed at its end is drawn whole
// where it is after the view moves.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cmake/KorvSanitizers.h"
#include "core/NumberText.h"
#include "core/String.h"
#include "foxwidgets/FUFileLocalClass.h"

#if defined(KORV_ASAN_BUILD)
#include <sanitizer/lsan_interface.h>
#endif

#include <GL/gl.h>

#include <fox-1.6/fx.h>
#include <fox-1.6/fx3d.h>
#include <fox-1.6/fxkeys.h>

#include "framework/common/PIHostWindows.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "framework/common/PIOverlayText.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidPreferences.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/gui/PIFunctor.h"
#include "geofilter/FUGeoFilterFrame.h"
#include "geofilter/GeoFilterClasses.h"
#include "standin/host/CommandLine.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/view/PlanView.h"
#include "standin/view/TextAtlas.h"
#include "standin/view/tests/LargeOverlays.h"
#include "standin/view/tests/ViewTestSupport.h"

namespace
{
using korvStandinView::GeoPoint;
using korvStandinView::PlanView;

// Every window below `root` (depth first).
void collect(FX::FXWindow* root, std::vector<FX::FXWindow*>& out)
{
  for (FX::FXWindow* w = root->getFirst(); w != nullptr; w = w->getNext())
  {
    out.push_back(w);
    collect(w, out);
  }
}

class ViewWindowTest : public viewTest::ViewTest
{
protected:
  void SetUp() override
  {
    ViewTest::SetUp();
    char pattern[] = "/tmp/korv-view-window-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("KORVID_HOME", dir_.c_str(), 1);
#if defined(KORV_ASAN_BUILD)
    // Mesa's GLX driver keeps one-time state from the GL visual and the first context
    // (LeakSanitizer's fast unwinder cannot name its frames for the suppressions).
    __lsan::ScopedDisabler mesaState;
#endif
    std::string error;
    if (!view().openHostWindows("", error))
      GTEST_SKIP() << "no X display: " << error;
    scenario().initialize(korvStandin::ScenarioSource{});
    view_ = std::make_unique<PlanView>(host(), view().windows().mainWindow(), [this] {
      std::vector<korvStandinView::PluginPort> ports;
      for (auto& plugin : plugins_)
      {
        korvStandin::LoadedPlugin* p = plugin.get();
        if (!p->closed())
          ports.push_back({p->pluginHandle(), [p](int m, PIFunctionParams_t* params) { return p->dispatch(m, params); }});
      }
      ports.insert(ports.end(), ports_.begin(), ports_.end());
      return ports;
    });
    view_->setAnimated(false);
    pump();
    view_->paint();
    ASSERT_GT(view_->width(), 100);
    ASSERT_GT(view_->height(), 100);
  }
  // Asks for a frame with `slow` set (the test's pre-draw port then makes the look
  // costly) and pumps until it is drawn (10 s at most); whether it was.
  bool drawACostlyLook(bool& slow)
  {
    slow = true;
    PICommon::forceOpenGLRedraw();
    const std::uint64_t frames = view_->framesDrawn();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (view_->framesDrawn() == frames && std::chrono::steady_clock::now() < until)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      view().pumpEvents();
    }
    slow = false;
    return view_->framesDrawn() > frames;
  }
  void TearDown() override
  {
    view_.reset();
    // Zones a plug-in made hold its code: they go before it.
    host().family<korvStandin::GeoFilterFamily>()->service().clearFilters();
    for (auto& plugin : plugins_)
    {
      plugin->close();
      pump();
      plugin->cleanUp();
      host().forgetPlugin(plugin->pluginHandle());
    }
    plugins_.clear();
    ViewTest::TearDown();
    if (!dir_.empty())
      std::filesystem::remove_all(dir_);
  }

  korvStandin::CommonViewFamily& view() { return *host().family<korvStandin::CommonViewFamily>(); }
  FX::FXApp* app() { return static_cast<FX::FXApp*>(view().windows().application()); }
  void pump()
  {
    for (int i = 0; i < 5; ++i)
      view().pumpEvents();
  }
  void load(const std::string& name)
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    ASSERT_NE(dir, nullptr);
    std::string error;
    auto plugin = korvStandin::LoadedPlugin::open(std::string(dir) + "/lib" + name + ".so", error);
    ASSERT_NE(plugin, nullptr) << error;
    plugin->initialize(host());
    korvStandin::ParsedArguments arguments(std::map<std::string, std::string>{});
    ASSERT_EQ(plugin->startUp(arguments), 0);
    plugins_.push_back(std::move(plugin));
  }

  // The frame as the view draws it now (RGBA, the top row first).
  std::vector<std::uint8_t> frame()
  {
    std::vector<std::uint8_t> pixels;
    view_->paint(&pixels);
    return pixels;
  }
  std::vector<std::uint8_t> at(const std::vector<std::uint8_t>& pixels, int x, int y)
  {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(view_->width()) + x) * 4u;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // The frame `named` is the frame `bare` with the label's picture laid over it at the
  // picture's place, each colour within rounding (it stops at the first pixel that is
  // not); `inked` counts the picture's texels of the label's own ink.
  void expectLabelLaidOver(const std::vector<std::uint8_t>& bare, const std::vector<std::uint8_t>& named,
                           const korvStandinView::TextAtlas::LabelImage& image, int& inked)
  {
    inked = 0;
    for (int y = 0; y < image.height; ++y)
    {
      for (int x = 0; x < image.width; ++x)
      {
        const std::uint8_t* t =
            image.texels + (static_cast<std::size_t>(y) * korvStandinView::TextAtlas::labelStride() + x) * 4u;
        const std::vector<std::uint8_t> under = at(bare, image.left + x, image.top + y);
        const std::vector<std::uint8_t> drawn = at(named, image.left + x, image.top + y);
        for (int k = 0; k < 3; ++k)
          ASSERT_NEAR(drawn[k], (t[k] * t[3] + (255 - t[3]) * under[k] + 127) / 255, 3)
              << x << "," << y << " of " << image.width << " x " << image.height;
        inked += t[3] == 255 && t[0] > 200 && t[1] > 180;
      }
    }
  }
  std::pair<int, int> pixelOf(const GeoPoint& p)
  {
    const auto px = view_->controller().projection().toPixel(p);
    return {static_cast<int>(std::lround(px.first)), static_cast<int>(std::lround(px.second))};
  }

  // The text of the view's status line (the label under the canvas).
  std::string statusLine()
  {
    auto* canvas = static_cast<FX::FXWindow*>(view_->canvas());
    for (FX::FXWindow* w = canvas->getNext(); w != nullptr; w = w->getNext())
    {
      if (auto* label = dynamic_cast<FX::FXLabel*>(w))
        return label->getText().text();
    }
    return std::string();
  }

  // FOX mouse events on the canvas, as a person's hand makes them.
  void mouse(FX::FXSelector type, int x, int y, int clicks = 1)
  {
    auto* canvas = static_cast<FX::FXGLCanvas*>(view_->canvas());
    FX::FXEvent event;
    event.type = type;
    event.win_x = x;
    event.win_y = y;
    event.click_count = clicks;
    event.state = type == FX::SEL_MOTION && buttonDown_ ? FX::LEFTBUTTONMASK : 0;
    canvas->handle(canvas, FXSEL(type, 0), &event);
  }
  void drag(int x1, int y1, int x2, int y2)
  {
    mouse(FX::SEL_MOTION, x1, y1);
    mouse(FX::SEL_LEFTBUTTONPRESS, x1, y1);
    buttonDown_ = true;
    for (int k = 1; k <= 4; ++k)
    {
      mouse(FX::SEL_MOTION, x1 + (x2 - x1) * k / 4, y1 + (y2 - y1) * k / 4);
      view_->paint();  // frames go on while the hand moves
    }
    mouse(FX::SEL_LEFTBUTTONRELEASE, x2, y2);
    buttonDown_ = false;
    view_->paint();
  }
  void click(int x, int y)
  {
    drag(x, y, x, y);
  }
  // A FOX window of the plug-ins' by class name, and a labelled button in it.
  FX::FXWindow* windowOfClass(const char* className)
  {
    std::vector<FX::FXWindow*> all;
    collect(app()->getRootWindow(), all);
    for (FX::FXWindow* w : all)
    {
      if (std::string(w->getClassName()) == className)
        return w;
    }
    return nullptr;
  }
  template <class T>
  T* child(FX::FXWindow* root, FX::FXuint id)
  {
    std::vector<FX::FXWindow*> all;
    collect(root, all);
    for (FX::FXWindow* w : all)
    {
      auto* t = dynamic_cast<T*>(w);
      if (t != nullptr && t->getSelector() == id)
        return t;
    }
    return nullptr;
  }
  FX::FXLabel* labelled(FX::FXWindow* root, const std::string& text)
  {
    std::vector<FX::FXWindow*> all;
    collect(root, all);
    for (FX::FXWindow* w : all)
    {
      auto* label = dynamic_cast<FX::FXLabel*>(w);
      if (label != nullptr && std::string(label->getText().text()) == text)
        return label;
    }
    return nullptr;
  }
  static void command(FX::FXWindow* w, void* data = nullptr)
  {
    w->getTarget()->handle(w, FXSEL(FX::SEL_COMMAND, w->getSelector()), data);
  }
  // A right click on the canvas: its menu's pane, or null when it shows none.
  FX::FXMenuPane* rightClick(int x, int y)
  {
    mouse(FX::SEL_MOTION, x, y);
    mouse(FX::SEL_RIGHTBUTTONPRESS, x, y);
    mouse(FX::SEL_RIGHTBUTTONRELEASE, x, y);
    return static_cast<FX::FXMenuPane*>(view_->menuPane());
  }
  // What a menu pane shows, top to bottom: "-" a separator, "(text)" a disabled
  // item, "text >" a submenu followed by its entries indented.
  static std::vector<std::string> entries(FX::FXWindow* pane, const std::string& indent = "")
  {
    std::vector<std::string> out;
    for (FX::FXWindow* w = pane->getFirst(); w != nullptr; w = w->getNext())
    {
      if (dynamic_cast<FX::FXMenuSeparator*>(w) != nullptr)
        out.push_back(indent + "-");
      else if (auto* cascade = dynamic_cast<FX::FXMenuCascade*>(w))
      {
        out.push_back(indent + cascade->getText().text() + " >");
        const std::vector<std::string> inner = entries(cascade->getMenu(), indent + "  ");
        out.insert(out.end(), inner.begin(), inner.end());
      }
      else if (auto* item = dynamic_cast<FX::FXMenuCommand*>(w))
        out.push_back(indent + (item->isEnabled() ? std::string(item->getText().text())
                                                  : "(" + std::string(item->getText().text()) + ")"));
    }
    return out;
  }
  // The item of that text in a pane or its submenus.
  static FX::FXMenuCommand* item(FX::FXWindow* pane, const std::string& text)
  {
    for (FX::FXWindow* w = pane->getFirst(); w != nullptr; w = w->getNext())
    {
      if (auto* cascade = dynamic_cast<FX::FXMenuCascade*>(w))
      {
        if (FX::FXMenuCommand* inner = item(cascade->getMenu(), text))
          return inner;
      }
      else if (auto* command = dynamic_cast<FX::FXMenuCommand*>(w))
      {
        if (text == command->getText().text())
          return command;
      }
    }
    return nullptr;
  }
  std::string iconOf(unsigned long id)
  {
    PIData::PIPlatformHeader header;
    EXPECT_FALSE(PIData::getHeader(id, &header));
    return header.iconName;
  }

  std::string dir_;
  std::unique_ptr<PlanView> view_;
  std::vector<std::unique_ptr<korvStandin::LoadedPlugin>> plugins_;
  // Plug-ins of the test's own, after the loaded ones.
  std::vector<korvStandinView::PluginPort> ports_;
  int portToken_ = 0;
  bool buttonDown_ = false;
};

bool isRed(const std::vector<std::uint8_t>& c) { return c[0] > 200 && c[1] < 80 && c[2] < 80; }
bool isBright(const std::vector<std::uint8_t>& c) { return c[0] > 180 && c[1] > 180 && c[2] > 180; }

// How many pixels of two frames of the same size differ.
std::size_t differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
    n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return n + (a.size() != b.size() ? 1 : 0);
}
bool isGreen(const std::vector<std::uint8_t>& c) { return c[1] > 200 && c[0] < 80 && c[2] < 80; }

TEST_F(ViewWindowTest, APlatformOfTheDataServicesIsDrawnAtThePixelOfItsPosition)
{
  const unsigned long id = platform("Alpha", -33.9, 18.4);
  ASSERT_NE(id, 0u);
  PIData::setColor(id, 0xFF0000FFu, 0.0);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-33.5, 18.0});
  const std::vector<std::uint8_t> pixels = frame();
  const auto p = pixelOf(GeoPoint{-33.9, 18.4});
  ASSERT_GT(p.first, 10);
  ASSERT_GT(p.second, 10);
  EXPECT_TRUE(isRed(at(pixels, p.first, p.second))) << p.first << "," << p.second;
  // The symbol is a few pixels across, no more.
  EXPECT_TRUE(isRed(at(pixels, p.first + 3, p.second)));
  EXPECT_FALSE(isRed(at(pixels, p.first + 12, p.second)));
  EXPECT_FALSE(isRed(at(pixels, p.first, p.second + 12)));
  // Moved by the clock, it is drawn where it is now.
  move(id, -33.9, 18.6, 10.0);
  setTime(10.0);
  const std::vector<std::uint8_t> later = frame();
  const auto q = pixelOf(GeoPoint{-33.9, 18.6});
  EXPECT_NEAR(q.first - p.first, 20, 1);  // 0.2 degree at 0.01 degree per pixel
  EXPECT_TRUE(isRed(at(later, q.first, q.second)));
  EXPECT_FALSE(isRed(at(later, p.first, p.second)));
}

TEST_F(ViewWindowTest, AGogLineOverlayIsDrawnWhereItsPointsAre)
{
  std::istringstream gog("start\nline\nlinecolor green\nlinewidth 3\nll 0 -1\nll 0 1\nend\n");
  void* overlay = PIKorvid::loadGOGStream(gog, 0);
  ASSERT_NE(overlay, nullptr);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{0.0, 0.0});
  std::vector<std::uint8_t> pixels = frame();
  const auto middle = pixelOf(GeoPoint{0.0, 0.5});
  EXPECT_TRUE(isGreen(at(pixels, middle.first, middle.second)));
  const auto beyond = pixelOf(GeoPoint{0.0, 1.5});
  EXPECT_FALSE(isGreen(at(pixels, beyond.first, beyond.second)));
  const auto above = pixelOf(GeoPoint{0.3, 0.5});
  EXPECT_FALSE(isGreen(at(pixels, above.first, above.second)));
  // Unloaded, it goes from the picture.
  ASSERT_EQ(PIKorvid::unloadGOGFile(overlay), 0);
  pixels = frame();
  EXPECT_FALSE(isGreen(at(pixels, middle.first, middle.second)));
}

// What was read of an overlay the host holds hidden is kept only while its text is the
// one read: a hidden overlay whose text changed keeps nothing of its old read (the
// other hidden one keeps its own), and shown again it is read afresh and drawn as its
// text now says.
TEST_F(ViewWindowTest, AHiddenOverlayWhoseTextChangedKeepsNothingOfItsOldRead)
{
  const auto line = [](const char* colour, double lat) {
    return "start\nline\nlinecolor " + std::string(colour) + "\nlinewidth 3\nll " + korvCore::realText(lat, 'f', 1) +
           " -1\nll " + korvCore::realText(lat, 'f', 1) + " 1\nend\n";
  };
  std::istringstream first(line("green", 0.0)), second(line("green", -0.4));
  void* changed = PIKorvid::loadGOGStream(first, 0);
  void* other = PIKorvid::loadGOGStream(second, 0);
  ASSERT_NE(changed, nullptr);
  ASSERT_NE(other, nullptr);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{0.0, 0.0});
  korvStandinView::RenderStats stats = view_->paint();
  EXPECT_EQ(stats.gogsRead, 2u);
  EXPECT_EQ(stats.gogsKept, 2u);
  ASSERT_EQ(PIKorvid::showGOGFile(changed, false), 0);
  ASSERT_EQ(PIKorvid::showGOGFile(other, false), 0);
  stats = view_->paint();
  EXPECT_EQ(stats.gogs, 0u);
  EXPECT_EQ(stats.gogsKept, 2u) << "both kept while hidden";
  // Its text changes while it is hidden (to a line further north).
  display().gogs().find(changed)->text = line("green", 0.3) + "\n";
  stats = view_->paint();
  EXPECT_EQ(stats.gogsRead, 0u);
  EXPECT_EQ(stats.gogsKept, 1u) << "the old read of the changed one is gone";
  ASSERT_EQ(PIKorvid::showGOGFile(changed, true), 0);
  ASSERT_EQ(PIKorvid::showGOGFile(other, true), 0);
  std::vector<std::uint8_t> pixels;
  stats = view_->paint(&pixels);
  EXPECT_EQ(stats.gogsRead, 1u) << "the changed one read afresh, the other kept";
  EXPECT_EQ(stats.gogsKept, 2u);
  const auto now = pixelOf(GeoPoint{0.3, 0.5}), before = pixelOf(GeoPoint{0.0, 0.5}),
             kept = pixelOf(GeoPoint{-0.4, 0.5});
  EXPECT_TRUE(isGreen(at(pixels, now.first, now.second)));
  EXPECT_FALSE(isGreen(at(pixels, before.first, before.second)));
  EXPECT_TRUE(isGreen(at(pixels, kept.first, kept.second)));
}

// An overlay attached to a platform is read as metres east and north of it: its line
// and its filled square are drawn there, and follow the platform when it moves.
TEST_F(ViewWindowTest, AnOverlayAttachedToAPlatformIsDrawnInMetresFromIt)
{
  const unsigned long id = platform("Anchor", 10.0, 20.0);
  ASSERT_NE(id, 0u);
  PIData::setColor(id, 0x0000FFFFu, 0.0);
  std::istringstream gog("rangeunits meters\nstart\nline\nxy 5000 0\nxy 30000 0\nlinecolor green\nlinewidth 3\nend\n"
                         "rangeunits meters\nstart\npoly\nxy -30000 10000\nxy -10000 10000\nxy -10000 30000\n"
                         "xy -30000 30000\nfilled\nlinecolor yellow\nend\n");
  void* overlay = PIKorvid::loadGOGStream(gog, id);
  ASSERT_NE(overlay, nullptr);
  view_->controller().projection().setScale(0.001);
  view_->controller().centreOn(GeoPoint{10.0, 20.0});
  const auto yellow = [](const std::vector<std::uint8_t>& c) { return c[0] > 200 && c[1] > 200 && c[2] < 80; };
  const double metresPerDegreeLon = korvStandinView::kMetresPerDegree * std::cos(10.0 * 3.14159265358979323846 / 180.0);
  const auto check = [&](double lat, double lon) {
    const std::vector<std::uint8_t> pixels = frame();
    // 20 km east: on the line; 20 km west and north: in the square; 20 km west: neither.
    const auto east = pixelOf(GeoPoint{lat, lon + 20000.0 / metresPerDegreeLon});
    EXPECT_TRUE(isGreen(at(pixels, east.first, east.second))) << lat << " " << lon;
    const auto square = pixelOf(GeoPoint{lat + 20000.0 / korvStandinView::kMetresPerDegree, lon - 20000.0 / metresPerDegreeLon});
    EXPECT_TRUE(yellow(at(pixels, square.first, square.second))) << lat << " " << lon;
    const auto west = pixelOf(GeoPoint{lat, lon - 20000.0 / metresPerDegreeLon});
    EXPECT_FALSE(isGreen(at(pixels, west.first, west.second)));
    EXPECT_FALSE(yellow(at(pixels, west.first, west.second)));
  };
  check(10.0, 20.0);
  move(id, 10.0, 20.1, 10.0);
  setTime(10.0);
  check(10.0, 20.1);
  EXPECT_EQ(PIKorvid::unloadGOGFile(overlay), 0);
}

// An annotation of an older GOG file, in Latin-1, is drawn by the GOG library as its
// characters: the frame is the one its text in UTF-8 gives, and the host keeps the
// overlay's bytes as they were.
TEST_F(ViewWindowTest, AGogAnnotationInLatin1IsDrawnAsItsCharacters)
{
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{36.86, -75.5});
  const auto drawn = [this](const std::string& text, std::string& kept) {
    std::istringstream gog("version 2\nstart\nannotation " + text + "\nll 36.86 -75.98\nlinecolor yellow\nend\n");
    void* overlay = PIKorvid::loadGOGStream(gog, 0);
    EXPECT_NE(overlay, nullptr);
    // The first frame finds the overlay's font, the second draws with it.
    frame();
    const std::vector<std::uint8_t> pixels = frame();
    std::ostringstream back;
    EXPECT_EQ(PIKorvid::serializeGOGToStream(overlay, back), 0);
    kept = back.str();
    EXPECT_EQ(PIKorvid::unloadGOGFile(overlay), 0);
    return pixels;
  };
  const std::vector<std::uint8_t> none = frame();
  const std::string latin1 = "Caf\xE9 S\xFC" "d";
  std::string kept;
  const std::vector<std::uint8_t> fromLatin1 = drawn(latin1, kept);
  EXPECT_NE(kept.find("annotation " + latin1 + "\n"), std::string::npos) << kept;
  std::string keptUtf8;
  const std::vector<std::uint8_t> fromUtf8 = drawn("Caf\xC3\xA9 S\xC3\xBC" "d", keptUtf8);
  EXPECT_GT(differing(fromLatin1, none), 30u) << "the annotation is drawn";
  EXPECT_EQ(differing(fromLatin1, fromUtf8), 0u) << "the Latin-1 text draws what its UTF-8 form draws";
}

// Ends the test program with a message when the work it watches has not finished
// within its time: a hang fails by itself, not at ctest's time-out.
class Deadline
{
public:
  Deadline(double seconds, std::string what) : what_(std::move(what))
  {
    watch_ = std::thread([this, seconds] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; }))
      {
        std::fprintf(stderr, "%s: not done within %.0f s\n", what_.c_str(), seconds);
        std::fflush(stderr);
        std::_Exit(1);
      }
    });
  }
  ~Deadline()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    watch_.join();
  }

private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watch_;
};

// A polygon of a million points (a ring, 24 MB of GOG text) and outlines that cross
// themselves hundreds of millions of times, drawn and filled: each frame after the
// overlay is read draws what the scale shows, at a bounded cost, without anything
// tessellated; a still or panned view keeps the points made ready, a zoom makes them
// ready again once. The ring, the outline and the fills are where their points are.
TEST_F(ViewWindowTest, ALargeRingAndOutlinesCrossingThemselvesDrawInFramesOfBoundedCost)
{
  const std::string ring = largeOverlays::ring();
  // A star of 20,001 points, each edge crossing nearly all the others, as an outline
  // and filled, and a filled square.
  const std::string outline = largeOverlays::star(35.5, -74.5, "", "linecolor green\n");
  const std::string filled = largeOverlays::star(35.5, -76.5, "", "filled\nlinecolor blue\n");
  const std::string square = "version 2\nstart\npoly\nll 37.4 -76.6\nll 37.4 -76.2\nll 37.1 -76.2\nll 37.1 -76.6\n"
                             "filled\nlinecolor yellow\nend\n";
  std::vector<void*> overlays;
  for (const std::string* overlay : {&ring, &outline, &filled, &square})
  {
    std::istringstream in(*overlay);
    overlays.push_back(PIKorvid::loadGOGStream(in, 0));
    ASSERT_NE(overlays.back(), nullptr);
  }
  view_->controller().projection().setScale(0.004);
  view_->controller().centreOn(GeoPoint{36.4, -75.5});
  std::vector<std::uint8_t> pixels;
  {
    // The first frame reads the overlays.
    Deadline deadline(240.0, "the frame that reads the overlays");
    view_->paint(&pixels);
  }
  const auto timedFrame = [&](korvStandinView::RenderStats& stats) {
    Deadline deadline(60.0, "a frame of the overlays");
    const auto start = std::chrono::steady_clock::now();
    stats = view_->paint(&pixels);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  korvStandinView::RenderStats stats;
  double longest = 0.0;
  for (int k = 0; k < 3; ++k)
  {
    longest = std::max(longest, timedFrame(stats));
    EXPECT_EQ(stats.gogListsPrepared, 0u) << "a still view keeps the points made ready";
    EXPECT_FALSE(stats.gogFillsPainted) << "and the fills painted";
  }
  std::printf("a still frame of the overlays: %.3f s at most, %zu vertices, %zu rows filled\n", longest,
              stats.gogPoints, stats.gogFillRows);
  EXPECT_EQ(stats.gogs, 4u);
  // The ring at half a pixel: some hundreds of its million points; the stars' points
  // are corners that no simplification may leave out, bounded all the same.
  EXPECT_LT(stats.gogPoints, 3 * korvStandinView::GogPointLists::kMaxVertices);
  EXPECT_GT(stats.gogFillRows, 0u);
  EXPECT_LE(stats.gogFillRows, 2 * korvStandinView::GogPointLists::kMaxFillRows);
  // Where things are: the ring's east and west ends red, its middle not; the
  // outline's tips green; the square filled yellow inside, not outside; the filled
  // star blue at a tip.
  const auto colourAt = [&](double lat, double lon) {
    const auto c = pixelOf(GeoPoint{lat, lon});
    if (c.first < 0 || c.second < 0 || c.first >= view_->width() || c.second >= view_->height())
      return std::vector<std::uint8_t>{0, 0, 0};
    return at(pixels, c.first, c.second);
  };
  // A line one pixel wide, simplified within half a pixel: within two pixels of the
  // point.
  const auto lineNear = [&](double lat, double lon, bool (*is)(const std::vector<std::uint8_t>&)) {
    const auto c = pixelOf(GeoPoint{lat, lon});
    for (int y = c.second - 2; y <= c.second + 2; ++y)
      for (int x = c.first - 2; x <= c.first + 2; ++x)
        if (x >= 0 && y >= 0 && x < view_->width() && y < view_->height() && is(at(pixels, x, y)))
          return true;
    return false;
  };
  const auto red = [](const std::vector<std::uint8_t>& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; };
  EXPECT_TRUE(lineNear(36.5, -75.1, red));
  EXPECT_TRUE(lineNear(36.5, -75.9, red));
  EXPECT_TRUE(lineNear(36.9, -75.5, red));
  EXPECT_FALSE(lineNear(36.5, -75.5, red));
  EXPECT_TRUE(isGreen(colourAt(35.8, -74.5))) << "the outline's northern tip";
  const auto yellow = [](const std::vector<std::uint8_t>& c) { return c[0] > 200 && c[1] > 200 && c[2] < 80; };
  const auto blue = [](const std::vector<std::uint8_t>& c) { return c[2] > 200 && c[0] < 80 && c[1] < 80; };
  EXPECT_TRUE(yellow(colourAt(37.25, -76.4)));
  EXPECT_FALSE(yellow(colourAt(37.25, -76.7)));
  EXPECT_FALSE(yellow(colourAt(37.5, -76.4)));
  int blues = 0;
  for (double lat = 35.25; lat < 35.75; lat += 0.004)
    for (double lon = -76.75; lon < -76.25; lon += 0.004)
      blues += blue(colourAt(lat, lon)) ? 1 : 0;
  EXPECT_GT(blues, 100) << "the filled star";
  EXPECT_FALSE(blue(colourAt(35.5, -76.1))) << "beside the filled star";

  // A pan keeps the points made ready; a zoom makes them ready again, once.
  view_->controller().projection().panPixels(40.0, -25.0);
  longest = std::max(longest, timedFrame(stats));
  EXPECT_EQ(stats.gogListsPrepared, 0u);
  EXPECT_TRUE(stats.gogFillsPainted) << "the fills are painted where they now are";
  EXPECT_TRUE(yellow(colourAt(37.25, -76.4)));
  EXPECT_FALSE(yellow(colourAt(37.25, -76.7)));
  view_->controller().projection().setScale(0.001);
  view_->controller().centreOn(GeoPoint{36.5, -75.1});
  longest = std::max(longest, timedFrame(stats));
  EXPECT_EQ(stats.gogListsPrepared, 4u);
  EXPECT_TRUE(lineNear(36.5, -75.1, red));
  EXPECT_FALSE(lineNear(36.5, -75.105, red));
  longest = std::max(longest, timedFrame(stats));
  EXPECT_EQ(stats.gogListsPrepared, 0u);
  // Zoomed out to the earth, then far in: each frame bounded.
  view_->controller().projection().showWorld();
  longest = std::max(longest, timedFrame(stats));
  view_->controller().projection().setScale(0.00001);
  view_->controller().centreOn(GeoPoint{36.5, -75.1});
  longest = std::max(longest, timedFrame(stats));
  EXPECT_LT(stats.gogPoints, 4 * korvStandinView::GogPointLists::kMaxVertices);
  std::printf("any frame of the overlays: %.3f s at most\n", longest);
  // Frames are measured by the benchmark; this only bounds them generously.
  EXPECT_LT(longest, 20.0);
  for (void* overlay : overlays)
    EXPECT_EQ(PIKorvid::unloadGOGFile(overlay), 0);
}

// The view draws an overlay's points, lines, line segments and polygons itself (thinned
// and simplified to its scale); the GOG library draws the same file as a whole. For
// every kind of shape, in absolute and relative files and across the date line, at
// scales from ten pixels to a hundredth of a pixel a segment, the pixels the view's
// drawing lights are those the library's lights, each within a pixel of one of the
// other's. A track of thousands of short segments end to end (a client program's,
// loaded through the host's file service as the remote API loads it) is drawn as the
// same points as a line are.
TEST_F(ViewWindowTest, OverlaysAreDrawnAsTheGogLibraryDrawsThemAtEveryScale)
{
  ASSERT_NE(view_->renderer(), nullptr);
  const double firstScale = view_->controller().projection().scale();
  const unsigned long anchor = platform("Anchor", 10.0, 20.0);
  ASSERT_NE(anchor, 0u);
  PIData::setColor(anchor, 0x0000FFFFu, 0.0);
  const auto num = [](double v) { return korvCore::realText(v, 'f', 7); };
  const auto ll = [&](double lat, double lon) { return "ll " + num(lat) + " " + num(lon) + "\n"; };
  const auto xy = [&](double x, double y) { return "xy " + num(x) + " " + num(y) + "\n"; };
  // A list of `n` steps of `step` degrees (or metres) from (lat, lon) heading `dir`
  // degrees from east, wiggling a little; `pairs` writes each step as a segment.
  const auto walk = [&](bool relative, double lat, double lon, double step, int n, double dir, bool pairs) {
    std::string out;
    double y = lat, x = lon;
    const double c = std::cos(dir * viewTest::kRad), s = std::sin(dir * viewTest::kRad);
    const auto put = [&](double py, double px) { out += relative ? xy(px, py) : ll(py, px); };
    for (int i = 0; i < n; ++i)
    {
      const double turn = 0.4 * std::sin(i * 0.05);
      const double nx = x + step * (c * std::cos(turn) - s * std::sin(turn));
      const double ny = y + step * (s * std::cos(turn) + c * std::sin(turn));
      if (pairs || i == 0)
        put(y, x);
      put(ny, nx);
      x = nx;
      y = ny;
    }
    return out;
  };
  const auto ringOf = [&](bool relative, double lat, double lon, double radius, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
    {
      const double a = 2.0 * viewTest::kPi * i / n, r = radius * (1.0 + 0.3 * std::sin(5.0 * a));
      out += relative ? xy(lon + r * std::cos(a), lat + r * std::sin(a)) : ll(lat + r * std::sin(a), lon + r * std::cos(a));
    }
    return out;
  };
  struct Case
  {
    std::string what;
    std::string text;
    bool relative;    // attached to the anchor: metres east and north of it
    GeoPoint centre;  // where the view looks
    double segment;   // degrees a segment (or a shape's step) spans on the map
    std::vector<double> pixelsPerSegment;
  };
  const std::vector<double> scales{10.0, 1.0, 0.1, 0.01};
  const double metre = 1.0 / korvStandinView::kMetresPerDegree;
  const std::string block = "start\n";
  std::vector<Case> cases = {
      {"points", block + "points\npointsize 3\nlinecolor yellow\n" + walk(false, 5.0, 5.0, 0.01, 300, 30.0, false) + "end\n",
       false, GeoPoint{5.0, 5.0}, 0.01, scales},
      {"a line", block + "line\nlinecolor magenta\nlinewidth 2\n" + walk(false, 5.0, 5.0, 0.01, 1000, 10.0, false) + "end\n",
       false, GeoPoint{5.0, 5.0}, 0.01, scales},
      {"segments end to end", block + "linesegs\nlinecolor red\nlinewidth 2\n" + walk(false, 5.0, 5.0, 0.01, 1000, -20.0, true) + "end\n",
       false, GeoPoint{5.0, 5.0}, 0.01, scales},
      {"1,000 segments of 0.001 degrees", block + "linesegs\nlinecolor red\n" + walk(false, 5.0, 5.0, 0.001, 1000, 0.0, true) + "end\n",
       false, GeoPoint{5.0, 5.5}, 0.001, {0.4, 0.2, 0.1}},
      {"a polygon", block + "poly\nlinecolor green\n" + ringOf(false, 5.0, 5.0, 1.0, 600) + "end\n", false, GeoPoint{5.0, 6.0},
       0.01, scales},
      {"a filled polygon", block + "poly\nfilled\nlinecolor yellow\n" + ringOf(false, 5.0, 5.0, 1.0, 600) + "end\n", false,
       GeoPoint{5.0, 6.0}, 0.01, scales},
      {"a circle", "rangeunits meters\n" + block + "circle\ncenterll 5 5\nradius 50000\nlinecolor cyan\nend\n", false,
       GeoPoint{5.0, 5.0}, 0.01, scales},
      {"an ellipse", "rangeunits meters\n" + block + "ellipse\ncenterll 5 5\nmajoraxis 90000\nminoraxis 40000\nlinecolor cyan\nend\n",
       false, GeoPoint{5.0, 5.0}, 0.01, scales},
      {"an arc", "rangeunits meters\n" + block + "arc\ncenterll 5 5\nradius 50000\nanglestart 10\nangleend 200\nlinecolor cyan\nend\n",
       false, GeoPoint{5.0, 5.0}, 0.01, scales},
      {"an annotation", block + "annotation Harbour master\nll 5 5\nlinecolor yellow\nend\n", false, GeoPoint{5.0, 5.0}, 0.01,
       {1.0}},
      {"a line across the date line", block + "line\nlinecolor magenta\nlinewidth 2\n" + walk(false, 0.0, 178.0, 0.01, 400, 0.0, false) + "end\n",
       false, GeoPoint{0.0, 180.0}, 0.01, scales},
      {"segments across the date line", block + "linesegs\nlinecolor red\nlinewidth 2\n" + walk(false, 0.0, 178.0, 0.01, 400, 0.0, true) + "end\n",
       false, GeoPoint{0.0, 180.0}, 0.01, scales},
      {"a relative line", "rangeunits meters\n" + block + "line\nlinecolor magenta\n" + walk(true, 0.0, 0.0, 1000.0, 500, 20.0, false) + "end\n",
       true, GeoPoint{10.0, 20.0}, 1000.0 * metre, scales},
      {"relative segments end to end", "rangeunits meters\n" + block + "linesegs\nlinecolor red\nlinewidth 2\n" + walk(true, 0.0, 0.0, 1000.0, 500, -30.0, true) + "end\n",
       true, GeoPoint{10.0, 20.0}, 1000.0 * metre, scales},
      {"a relative filled polygon", "rangeunits meters\n" + block + "poly\nfilled\nlinecolor yellow\n" + ringOf(true, 0.0, 0.0, 300000.0, 400) + "end\n",
       true, GeoPoint{10.0, 20.0}, 4700.0 * metre, scales},
  };

  // The pixels an overlay lights: where the frame differs from the frame without it
  // (by more than the rounding of a label blended over other layers).
  const auto lit = [](const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without) {
    std::vector<char> out(with.size() / 4, 0);
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t k = 0; k < 3; ++k)
        out[i] = out[i] || std::abs(int(with[4 * i + k]) - int(without[4 * i + k])) > 8;
    return out;
  };
  const int w = view_->width(), h = view_->height();
  // Pixels of `a` with none of `b` within a pixel (on the view's edge, the pixel beside
  // it may lie outside the view).
  const auto strays = [w, h](const std::vector<char>& a, const std::vector<char>& b, std::string& first) {
    std::size_t n = 0;
    for (int y = 1; y + 1 < h; ++y)
      for (int x = 1; x + 1 < w; ++x)
      {
        if (!a[static_cast<std::size_t>(y) * w + x])
          continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h &&
                   b[static_cast<std::size_t>(y + dy) * w + (x + dx)];
        if (!near && n++ == 0)
          first = std::to_string(x) + "," + std::to_string(y);
      }
    return n;
  };
  const auto count = [](const std::vector<char>& v) { return static_cast<std::size_t>(std::count(v.begin(), v.end(), 1)); };
  const auto compare = [&](const std::string& what, const std::function<void*()>& load, const GeoPoint& centre, double scale) {
    SCOPED_TRACE(what + " at " + korvCore::realText(scale, 'g', 6) + " degrees a pixel");
    view_->controller().projection().setScale(scale);
    view_->controller().centreOn(centre);
    const std::vector<std::uint8_t> bare = frame();
    void* overlay = load();
    EXPECT_NE(overlay, nullptr);
    // The first frame finds an annotation's font, the second draws with it.
    frame();
    const std::vector<char> byView = lit(frame(), bare);
    view_->renderer()->setListsDrawnByView(false);
    frame();
    const std::vector<char> byLibrary = lit(frame(), bare);
    view_->renderer()->setListsDrawnByView(true);
    EXPECT_EQ(PIKorvid::unloadGOGFile(overlay), 0);
    std::string first;
    EXPECT_EQ(strays(byView, byLibrary, first), 0u)
        << "pixels the view lights that the library does not, the first at " << first << " (" << count(byView)
        << " lit by the view, " << count(byLibrary) << " by the library)";
    EXPECT_EQ(strays(byLibrary, byView, first), 0u)
        << "pixels the library lights that the view does not, the first at " << first << " (" << count(byView)
        << " lit by the view, " << count(byLibrary) << " by the library)";
    return std::make_pair(byView, byLibrary);
  };
  for (const Case& c : cases)
  {
    std::size_t drawn = 0;
    for (const double pixels : c.pixelsPerSegment)
    {
      drawn += count(compare(
                         c.what,
                         [&] {
                           std::istringstream in(c.text);
                           return PIKorvid::loadGOGStream(in, c.relative ? anchor : 0);
                         },
                         c.centre, c.segment / pixels)
                         .second);
    }
    EXPECT_GT(drawn, 0u) << c.what << ": the library draws it in the view";
  }

  // 4,000 segments end to end along the equator from 20 W to 20 E, as a client program
  // loads a track: a file through the host's service. At the view's first scale and
  // nearer, it lights a line two pixels wide along its length, within a pixel of what
  // the same points as a line light.
  std::string segments = "version 2\nstart\nlinesegs\nlinecolor red\nlinewidth 2\n";
  std::string line = "version 2\nstart\nline\nlinecolor red\nlinewidth 2\n";
  for (int i = 0; i < 4000; ++i)
  {
    segments += ll(0.0, -20.0 + 0.01 * i) + ll(0.0, -20.0 + 0.01 * (i + 1));
    line += ll(0.0, -20.0 + 0.01 * i);
  }
  line += ll(0.0, 20.0) + "end\n";
  segments += "end\n";
  const std::string segmentsFile = dir_ + "/track.gog", lineFile = dir_ + "/line.gog";
  for (const auto& file : {std::make_pair(segmentsFile, segments), std::make_pair(lineFile, line)})
  {
    std::ofstream out(file.first);
    out << file.second;
    ASSERT_TRUE(out.good()) << file.first;
  }
  for (const double scale : {firstScale, 0.05, 0.01, 0.001})
  {
    const auto asSegments =
        compare("the track of 4,000 segments", [&] { return PIKorvid::loadGOGFile(segmentsFile, 0, true); },
                GeoPoint{0.0, 0.0}, scale);
    const auto asLine =
        compare("the track as a line", [&] { return PIKorvid::loadGOGFile(lineFile, 0, true); }, GeoPoint{0.0, 0.0}, scale);
    const double length = std::min(40.0 / scale, static_cast<double>(w));
    EXPECT_GE(static_cast<double>(count(asSegments.first)), 2.0 * (length - 2.0)) << "at " << scale << " degrees a pixel";
    std::string first;
    EXPECT_EQ(strays(asSegments.first, asLine.first, first), 0u) << "at " << scale << " degrees a pixel: " << first;
    EXPECT_EQ(strays(asLine.first, asSegments.first, first), 0u) << "at " << scale << " degrees a pixel: " << first;
  }
}

TEST_F(ViewWindowTest, ADragInTheViewDrawsAZoneThroughTheZoneFrame)
{
  load("zonwarden");
  ASSERT_EQ(view().actions().execute("Show Geo Alerts Plug-in"), 0);
  pump();
  FX::FXWindow* zones = windowOfClass("ZonesFrame");  // zonwarden's zone frame
  ASSERT_NE(zones, nullptr);
  FX::FXLabel* draw = labelled(zones, "Draw");
  ASSERT_NE(draw, nullptr);
  command(draw);
  view_->controller().projection().setScale(0.001);
  view_->controller().centreOn(GeoPoint{10.0, 20.0});
  view_->paint();
  // Press at the centre, drag 100 pixels east: a circle of 0.1 degree of longitude.
  const auto centre = pixelOf(GeoPoint{10.0, 20.0});
  const GeoPoint pressed = view_->controller().projection().toGeo(centre.first, centre.second);
  const GeoPoint released = view_->controller().projection().toGeo(centre.first + 100, centre.second);
  drag(centre.first, centre.second, centre.first + 100, centre.second);
  app()->forceRefresh();  // the frame's fields show what the mouse set
  auto* name = child<FX::FXTextField>(zones, FUGeoFilterFrame::ID_NAME);
  ASSERT_NE(name, nullptr);
  name->setText("Drawn");
  zones->handle(name, FXSEL(FX::SEL_CHANGED, FUGeoFilterFrame::ID_NAME), const_cast<char*>("Drawn"));
  zones->handle(name, FXSEL(FX::SEL_COMMAND, FUGeoFilterFrame::ID_NAME), const_cast<char*>("Drawn"));
  auto* add = child<FX::FXButton>(zones, FUGeoFilterFrame::ID_FILTER_ADD);
  ASSERT_NE(add, nullptr);
  command(add);
  const UTILS::GeoFilter* zone = host().family<korvStandin::GeoFilterFamily>()->service().geoFilter("Drawn");
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(zone->getType(), UTILS::GeoFilter::GEO_FILTER_CIRCLE);
  EXPECT_NEAR(zone->getRefLat() / viewTest::kRad, pressed.lat, 1e-6);
  EXPECT_NEAR(zone->getRefLon() / viewTest::kRad, pressed.lon, 1e-6);
  const double expected = (released.lon - pressed.lon) * viewTest::kRad * 6378137.0 * std::cos(pressed.lat * viewTest::kRad);
  EXPECT_NEAR(dynamic_cast<const UTILS::GeoFilterCircle*>(zone)->getRadius(), expected, expected * 0.01);
  // The view did not pan while the zone frame took the drag.
  EXPECT_NEAR(view_->controller().projection().centre().lon, 20.0, 1e-9);
  command(draw);  // Draw mode off: the grab ends
}

TEST_F(ViewWindowTest, ClicksInTheViewDrawAPolygonThroughTheOverlayEditor)
{
  load("shapewright");
  view_->controller().projection().setScale(0.001);
  view_->controller().centreOn(GeoPoint{34.0, -117.0});
  view_->paint();
  ASSERT_EQ(view().actions().execute("Quick Poly Draw"), 0);
  const int x0 = view_->width() / 2, y0 = view_->height() / 2;
  const GeoPoint corners[] = {view_->controller().projection().toGeo(x0, y0),
                              view_->controller().projection().toGeo(x0 + 120, y0),
                              view_->controller().projection().toGeo(x0 + 120, y0 + 80)};
  drag(x0, y0, x0 + 120, y0);
  drag(x0 + 120, y0 + 80, x0 + 120, y0 + 80);
  mouse(FX::SEL_RIGHTBUTTONPRESS, 5, 5);  // done
  view_->paint();
  // The saved polygon is back in the host as a GOG overlay, at the clicked places.
  std::string text;
  for (void* handle : display().gogs().order())
  {
    const korvStandin::GogOverlay* o = display().gogs().find(handle);
    if (!o->fileName.empty())
      text = o->text;
  }
  ASSERT_NE(text.find("poly"), std::string::npos) << text;
  std::istringstream lines(text);
  std::string line;
  std::vector<GeoPoint> points;
  while (std::getline(lines, line))
  {
    std::istringstream words(line);
    std::string keyword;
    GeoPoint p;
    if (words >> keyword && keyword == "ll" && words >> p.lat >> p.lon)
      points.push_back(p);
  }
  ASSERT_EQ(points.size(), 3u) << text;
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_NEAR(points[i].lat, corners[i].lat, 1e-5) << i;
    EXPECT_NEAR(points[i].lon, corners[i].lon, 1e-5) << i;
  }
  EXPECT_NEAR(view_->controller().projection().centre().lon, -117.0, 1e-9) << "no panning while drawing";
}
}

// The Overlay Editor over a ring of a million points, closed and opened again: the
// ring it draws while it edits and the ring it leaves behind are each read once, when
// first shown, and kept while hidden, so that neither closing nor reopening writes or
// reads them again, and each frame after them costs what a still frame costs.
TEST_F(ViewWindowTest, TheOverlayEditorReopensOverALargeRingWithoutReadingItAgain)
{
  load("shapewright");
  const std::string path = dir_ + "/ring.gog";
  {
    std::ofstream out(path);
    out << largeOverlays::ring();
    ASSERT_TRUE(out.good());
  }
  void* ring = PIKorvid::loadGOGFile(path, 0, true);
  ASSERT_NE(ring, nullptr);
  view_->controller().projection().setScale(0.004);
  view_->controller().centreOn(GeoPoint{36.5, -75.5});
  korvStandinView::RenderStats stats = view_->paint();
  EXPECT_EQ(stats.gogsRead, 1u);
  const auto timed = [](const char* what, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    std::printf("%s: %.3f s\n", what, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
  display().openGogListMenu({ring});
  timed("sent to the editor", [&] { ASSERT_TRUE(display().chooseMenuItem("Send to Overlay Editor")); });
  timed("the frame after", [&] { stats = view_->paint(); });
  EXPECT_FALSE(display().gogs().find(ring)->shown) << "the editor draws the ring while it edits it";
  EXPECT_EQ(stats.gogsRead, 1u) << "the editor's ring, read once";
  const std::vector<void*> editing = display().gogs().order();
  ASSERT_EQ(editing.size(), 2u);
  korvStandin::WidgetDriver driver(host().family<korvStandin::GuiFamily>()->widgets());
  void* close = driver.find(nullptr, korvStandin::WidgetKind::PushButton, "Close\tClose this dialog");
  ASSERT_NE(close, nullptr);
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    timed("closed", [&] { ASSERT_TRUE(driver.click(close)) << driver.lastError(); });
    timed("the frame after", [&] { stats = view_->paint(); });
    EXPECT_TRUE(display().gogs().find(ring)->shown);
    EXPECT_EQ(stats.gogsRead, 0u) << "the ring left behind, kept while hidden";
    EXPECT_EQ(stats.gogListsPrepared, 0u);
    timed("reopened", [&] { ASSERT_EQ(view().actions().execute("Overlay Editor Dialog"), 0); });
    timed("the frame after", [&] { stats = view_->paint(); });
    EXPECT_FALSE(display().gogs().find(ring)->shown);
    EXPECT_EQ(display().gogs().order(), editing) << "the editor's ring is shown again, not written anew";
    EXPECT_EQ(stats.gogsRead, 0u) << "the editor's ring, kept while hidden";
    EXPECT_EQ(stats.gogListsPrepared, 0u);
    EXPECT_EQ(stats.gogs, 1u);
  }
}

TEST_F(ViewWindowTest, TheMapIsCopiedWhileTheViewStandsStillAsItWasDrawn)
{
  // Shores of the Channel (when the shoreline package is there), the grid, and a
  // platform drawn over them.
  const unsigned long id = platform("Alpha", 50.5, 0.0);
  PIData::setColor(id, 0xFF0000FFu, 0.0);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{50.5, 0.0});
  std::vector<std::uint8_t> drawn, kept, copied;
  const korvStandinView::RenderStats first = view_->paint(&drawn);
  const korvStandinView::RenderStats second = view_->paint(&kept);
  const korvStandinView::RenderStats third = view_->paint(&copied);
  EXPECT_FALSE(first.mapFromCache) << "a view that has just moved draws its map";
  EXPECT_FALSE(second.mapFromCache) << "the map is kept, drawn once more";
  EXPECT_TRUE(third.mapFromCache);
  // The same picture; a driver may rasterize a line's end a pixel apart in an
  // off-screen buffer (Mesa's softpipe does, at some tens of pixels), no more.
  const std::size_t few = static_cast<std::size_t>(view_->width()) * static_cast<std::size_t>(view_->height()) / 2000;
  EXPECT_LE(differing(drawn, kept), few);
  EXPECT_LE(differing(drawn, copied), few);
  if (view_->hasCoastlines())
  {
    EXPECT_GT(first.coastPoints, 100u);
  }
  EXPECT_EQ(third.coastPoints, 0u);
  EXPECT_EQ(third.platforms, 1u);
  // The scene over it moves on: the platform is drawn where it is now.
  move(id, 50.5, 0.2, 10.0);
  setTime(10.0);
  const std::vector<std::uint8_t> later = frame();
  const auto q = pixelOf(GeoPoint{50.5, 0.2});
  EXPECT_TRUE(isRed(at(later, q.first, q.second)));
  // Moved, the view draws its map afresh: the same map, shifted.
  view_->controller().projection().panPixels(-40.0, 0.0);
  std::vector<std::uint8_t> panned;
  const korvStandinView::RenderStats moved = view_->paint(&panned);
  EXPECT_FALSE(moved.mapFromCache);
  // Away from the platform, the map under pixel (x, y) is now under (x - 40, y)
  // (give or take a pixel, as the driver rasterizes lines at other fractions of a
  // pixel), not where it was.
  const int w = view_->width(), h = view_->height();
  const auto matches = [&](int x, int y, int dx) {
    for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
      for (int nx = x + dx - 1; nx <= x + dx + 1; ++nx)
        if (at(later, x, y) == at(panned, nx, ny))
          return true;
    return false;
  };
  std::size_t looked = 0, shifted = 0, unshifted = 0;
  for (int y = 0; y < h; y += 3)
  {
    for (int x = 60; x < w - 60; x += 3)
    {
      if (std::abs(x - q.first) < 20 && std::abs(y - q.second) < 20)
        continue;
      ++looked;
      shifted += !matches(x, y, -40);
      unshifted += at(later, x, y) != at(panned, x, y);
    }
  }
  EXPECT_LE(shifted, looked / 200) << "of " << looked;
  EXPECT_GT(unshifted, 4 * shifted + 50) << "of " << looked;
  // And GL took every call of those frames.
  auto* canvas = static_cast<FX::FXGLCanvas*>(view_->canvas());
  ASSERT_TRUE(canvas->makeCurrent());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  canvas->makeNonCurrent();
}

TEST_F(ViewWindowTest, ALabelPictureLooksAsItsPlateAndTextDrawnApart)
{
  const char* font = std::getenv("KORV_VIEW_FONT");
  if (font == nullptr)
    GTEST_SKIP() << "no font for the view's texts";
  auto* canvas = static_cast<FX::FXGLCanvas*>(view_->canvas());
  ASSERT_TRUE(canvas->makeCurrent());
  const int w = view_->width(), h = view_->height();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  {
    korvStandinView::TextAtlas atlas;
    ASSERT_TRUE(atlas.load(font, 14));
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.2f, 0.4f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string text = "Alpha \xC3\xA9 7";
    const std::uint32_t colour = 0xFFE040C0u, plate = 0x04081090u;
    atlas.beginFrame();
    ASSERT_TRUE(atlas.addLabel(text, 20.0, 40.0, colour, plate, 2, 12, 2, 4));
    EXPECT_EQ(atlas.queuedLabels(), 1u);
    atlas.draw();
    // The same 100 rows lower, as plate and glyphs.
    const double right = 20.0 + std::floor(atlas.advance(text)) + 2.0;
    glColor4ub(0x04, 0x08, 0x10, 0x90);
    glRectd(18.0, 128.0, right, 144.0);
    atlas.add(text, 20.0, 140.0, colour);
    atlas.draw();
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  canvas->makeNonCurrent();
  // GL rows count from the bottom.
  const auto px = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + x) * 4u;
    return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  int inked = 0;
  for (int y = 24; y < 48; ++y)
  {
    for (int x = 10; x < 140; ++x)
    {
      const std::vector<int> picture = px(x, y), apart = px(x, y + 100);
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(picture[k], apart[k], 2) << x << "," << y;
      inked += picture[0] > 150;
    }
  }
  EXPECT_GT(inked, 20) << "the text is there";
}

TEST_F(ViewWindowTest, LabelsOverlappingALabelAreLeftOut)
{
  // Two platforms at one place, a third well below them: two labels.
  platform("Alpha", -30.0, -20.0);
  platform("Bravo", -30.0, -20.0);
  const unsigned long c = platform("Charlie", -30.5, -20.0);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-30.2, -19.8});
  std::vector<std::uint8_t> pixels;
  const korvStandinView::RenderStats stats = view_->paint(&pixels);
  EXPECT_EQ(stats.platforms, 3u);
  EXPECT_EQ(stats.labels, 2u);
  // Charlie's label is drawn right of its symbol: white text on a dark plate.
  const auto p = pixelOf(GeoPoint{-30.5, -20.0});
  const auto bright = [&](const std::vector<std::uint8_t>& frame) {
    int n = 0;
    for (int y = p.second - 10; y <= p.second + 4; ++y)
      for (int x = p.first + 9; x < p.first + 70; ++x)
        n += isBright(at(frame, x, y));
    return n;
  };
  EXPECT_GT(bright(pixels), 15);
  // Without its label, nothing bright is there.
  display().entities().of(c).labelVisible = false;
  std::vector<std::uint8_t> unlabelled;
  EXPECT_EQ(view_->paint(&unlabelled).labels, 1u);
  EXPECT_EQ(bright(unlabelled), 0);
}

// A name is its picture of plate and text laid over the frame right of its symbol,
// upright and where the renderer places it: the frame with the name is the frame
// without it with the picture blended in.
TEST_F(ViewWindowTest, ANameIsItsPictureLaidOverTheFrame)
{
  const char* font = std::getenv("KORV_VIEW_FONT");
  if (font == nullptr)
    GTEST_SKIP() << "no font for the view's texts";
  const unsigned long id = platform("Quebec 7", -30.0, -20.0);
  display().entities().of(id).labelSettings.color = 0xFFE040FFu;
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-30.0, -19.9});
  std::vector<std::uint8_t> named, bare;
  ASSERT_EQ(view_->paint(&named).labels, 1u);
  display().entities().of(id).labelVisible = false;
  ASSERT_EQ(view_->paint(&bare).labels, 0u);
  // The picture as the renderer makes it: its text's pen three pixels right of the
  // symbol, the baseline four below the platform's pixel.
  korvStandinView::TextAtlas atlas;
  ASSERT_TRUE(atlas.load(font, 14));
  const auto px = view_->controller().projection().toPixel(GeoPoint{-30.0, -20.0});
  const double x = std::floor(px.first + 0.5 + korvStandinView::kSymbolRadius + 3.0);
  const double y = std::floor(px.second + 0.5 + 4.0);
  korvStandinView::TextAtlas::LabelImage image;
  atlas.beginFrame();
  ASSERT_TRUE(atlas.labelImage("Quebec 7", x, y, 0xFFE040FFu, 0x04081090u, 2, atlas.ascent() + 1, 2, 4, image));
  int inked = 0;
  ASSERT_NO_FATAL_FAILURE(expectLabelLaidOver(bare, named, image, inked));
  EXPECT_GT(inked, 20) << "the text is there";
}

// A platform's name is drawn whole above its capitals too: the accents of "CAFÉÜ"
// (in UTF-8, or in Windows-1252 from an older source) are lit in the rows above the
// capitals' height, as its picture of plate and text has them, where "CAFEU" lights none.
TEST_F(ViewWindowTest, TheAccentsOfANamesCapitalsAreDrawn)
{
  const char* font = std::getenv("KORV_VIEW_FONT");
  if (font == nullptr)
    GTEST_SKIP() << "no font for the view's texts";
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-30.0, -19.9});
  korvStandinView::TextAtlas atlas;
  ASSERT_TRUE(atlas.load(font, 14));
  // The rows the label of `name` lights above the capitals' height, in the frame; and
  // in the label's own picture.
  struct Lit
  {
    int frame = 0, picture = 0;
  };
  const auto litAboveCapitals = [&](const std::string& name) {
    Lit lit;
    const unsigned long id = platform(name, -30.0, -20.0);
    display().entities().of(id).labelSettings.color = 0xFFFFFFFFu;
    std::vector<std::uint8_t> named, bare;
    EXPECT_EQ(view_->paint(&named).labels, 1u);
    EXPECT_EQ(view_->labelsShown().size(), 1u);
    if (view_->labelsShown().size() != 1u)
      return lit;
    const korvStandinView::LabelBox box = view_->labelsShown()[0];
    display().entities().of(id).labelVisible = false;
    view_->paint(&bare);
    PIData::removePlatformBeamOrGate(id, true);
    // The capitals' height: the top of "E" drawn alone.
    korvStandinView::TextAtlas::LabelImage e;
    atlas.beginFrame();
    EXPECT_TRUE(atlas.labelImage("E", 0, atlas.ascent() + 1, 0xFFFFFFFFu, 0x000000FFu, 0, atlas.ascent() + 1, 0, 4, e));
    int capitalTop = e.height;
    for (int y = e.height - 1; y >= 0; --y)
      for (int x = 0; x < e.width; ++x)
        if (e.texels[(static_cast<std::size_t>(y) * korvStandinView::TextAtlas::labelStride() + x) * 4u] > 0)
          capitalTop = y;
    const int above = atlas.ascent() + 1 - capitalTop;  // rows of the capitals above the baseline
    const int baseline = box.bottom - 4;
    for (int y = box.top; y < baseline - above; ++y)
      for (int x = box.left; x < box.right; ++x)
        lit.frame += at(named, x, y)[0] > 150 && at(bare, x, y)[0] < 100;
    korvStandinView::TextAtlas::LabelImage image;
    atlas.beginFrame();
    EXPECT_TRUE(atlas.labelImage(name, box.left + 2, baseline, 0xFFFFFFFFu, 0x04081090u, 2, atlas.ascent() + 1, 2, 4,
                                 image));
    for (int y = 0; y < atlas.ascent() + 1 - above; ++y)
      for (int x = 0; x < image.width; ++x)
        lit.picture += image.texels[(static_cast<std::size_t>(y) * korvStandinView::TextAtlas::labelStride() + x) * 4u] > 150;
    return lit;
  };
  EXPECT_EQ(litAboveCapitals("CAFEU").frame, 0) << "no capital reaches above the capitals' height";
  for (const std::string& name : {std::string("CAF\xC3\x89\xC3\x9C"), std::string("CAF\xC9 \xDC" "1")})
  {
    SCOPED_TRACE(korvCore::drawableUtf8(name));
    const Lit lit = litAboveCapitals(name);
    EXPECT_GT(lit.frame, 3) << "the accents are on the map";
    EXPECT_GT(lit.picture, 3) << "and in the label's picture";
  }
}

// A label near the view's edge is drawn whole, as a map draws its names: past the right
// edge it goes to the other side of its symbol, past the top or bottom it moves inside;
// away from the edges it stays right of its symbol. What the frame shows is the label's
// whole picture laid over the frame without it, at the box the view reports.
TEST_F(ViewWindowTest, ALabelNearTheEdgeIsDrawnWholeInsideTheView)
{
  const char* font = std::getenv("KORV_VIEW_FONT");
  if (font == nullptr)
    GTEST_SKIP() << "no font for the view's texts";
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{20.0, 30.0});
  const int w = view_->width(), h = view_->height();
  const std::string name = "VANGUARD 1 (1958-002B)";
  korvStandinView::TextAtlas atlas;
  ASSERT_TRUE(atlas.load(font, 14));
  const int width = static_cast<int>(std::floor(atlas.advance(name)));
  ASSERT_LT(width + 40, w / 2);
  const int r = korvStandinView::kSymbolRadius;
  enum Side
  {
    RIGHT,
    LEFT
  };
  struct Row
  {
    const char* what;
    int x, y;  // the platform's pixel
    Side side;  // of the label, from the symbol
  };
  const std::vector<Row> rows = {
      {"in the middle", w / 2, h / 2, RIGHT},
      {"at the right edge", w - 12, h / 2, LEFT},
      {"right of the middle, the name too long for the room left", w - width / 2, h / 3, LEFT},
      {"at the top", w / 3, 2, RIGHT},
      {"in the top right corner", w - 5, 1, LEFT},
      {"at the bottom", w / 3, h - 2, RIGHT},
      {"at the left edge, half of the symbol shown", 0, h / 2, RIGHT},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    const korvStandinView::GeoPoint where = view_->controller().projection().toGeo(row.x, row.y);
    const unsigned long id = platform(name, where.lat, where.lon);
    display().entities().of(id).labelSettings.color = 0xFFE040FFu;
    std::vector<std::uint8_t> named, bare;
    ASSERT_EQ(view_->paint(&named).labels, 1u);
    ASSERT_EQ(view_->labelsShown().size(), 1u);
    const korvStandinView::LabelBox box = view_->labelsShown()[0];
    display().entities().of(id).labelVisible = false;
    ASSERT_EQ(view_->paint(&bare).labels, 0u);
    PIData::removePlatformBeamOrGate(id, true);

    EXPECT_EQ(box.right - box.left, width + 4);
    EXPECT_EQ(box.bottom - box.top, atlas.ascent() + 1 + 4);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, w);
    EXPECT_LE(box.bottom, h);
    if (row.side == RIGHT)
      EXPECT_GT(box.left, row.x + r);
    else
      EXPECT_LT(box.right, row.x - r + 1);
    if (row.y > 20 && row.y < h - 20)
    {
      // Away from the top and the bottom, the baseline four rows below the symbol's middle.
      EXPECT_EQ(box.bottom - 4, row.y + 4);
    }

    korvStandinView::TextAtlas::LabelImage image;
    atlas.beginFrame();
    ASSERT_TRUE(
        atlas.labelImage(name, box.left + 2, box.bottom - 4, 0xFFE040FFu, 0x04081090u, 2, atlas.ascent() + 1, 2, 4, image));
    ASSERT_GE(image.left, 0);
    ASSERT_GE(image.top, 0);
    ASSERT_LE(image.left + image.width, w);
    ASSERT_LE(image.top + image.height, h);
    int inked = 0;
    ASSERT_NO_FATAL_FAILURE(expectLabelLaidOver(bare, named, image, inked));
    EXPECT_GT(inked, 40) << "the text is there";
  }

  // A platform just beyond the left edge shows neither its symbol nor a part of its
  // label.
  const korvStandinView::GeoPoint beyond = view_->controller().projection().toGeo(-40, h / 2);
  platform(name, beyond.lat, beyond.lon);
  std::vector<std::uint8_t> pixels;
  EXPECT_EQ(view_->paint(&pixels).labels, 0u);
  EXPECT_TRUE(view_->labelsShown().empty());
}

TEST_F(ViewWindowTest, TrailsAreSimplifiedAndLeftOutOnlyUnderTheirSymbol)
{
  // 50 seconds due east in a straight line, and a turn north at the end.
  const unsigned long id = platform("Tango", 10.3, 0.0, 0.0, 90.0);
  for (int k = 1; k <= 50; ++k)
    move(id, 10.3, 0.01 * k, k, 90.0);
  setTime(50.0);
  view_->controller().projection().setScale(0.005);
  view_->controller().centreOn(GeoPoint{10.3, 0.3});
  std::vector<std::uint8_t> pixels;
  korvStandinView::RenderStats stats = view_->paint(&pixels);
  EXPECT_EQ(stats.trailPoints, 2u) << "a straight trail is one segment";
  // Drawn in the platform's colour (a light blue) over its whole length.
  for (double lon : {0.05, 0.25, 0.4})
  {
    // The line lies on a row's edge: a driver may take the row above or below.
    const auto m = pixelOf(GeoPoint{10.3, lon});
    bool drawn = false;
    for (int y = m.second - 1; y <= m.second; ++y)
    {
      const std::vector<std::uint8_t> c = at(pixels, m.first, y);
      drawn = drawn || (c[2] > 150 && c[1] > 110);
    }
    EXPECT_TRUE(drawn) << lon;
  }
  move(id, 10.4, 0.5, 60.0, 0.0);
  setTime(60.0);
  stats = view_->paint();
  EXPECT_EQ(stats.trailPoints, 3u) << "the corner stays";
  // Far out, the whole trail fits under the symbol: nothing of it is drawn.
  view_->controller().projection().setScale(0.2);
  stats = view_->paint();
  EXPECT_EQ(stats.platforms, 1u);
  EXPECT_EQ(stats.trailPoints, 0u);
}

// A look draws a frame only when what the view shows changed by a whole pixel: a new
// point within the pixel of the last one, or a tethered camera moving less than a
// pixel, draws nothing; a tethered camera moves the view by whole pixels.
TEST_F(ViewWindowTest, ALookDrawsAFrameOnlyWhenTheViewChangedByAWholePixel)
{
  const double scale = 0.01;
  view_->controller().projection().setScale(scale);
  view_->controller().centreOn(GeoPoint{10.0, 0.3});
  platform("Still", 10.05, 0.2);
  // 50 seconds due east at a pixel a second.
  const unsigned long id = platform("Tango", 10.0, 0.0, 0.0, 90.0);
  for (int k = 1; k <= 50; ++k)
    move(id, 10.0, 0.01 * k, k, 90.0);
  setTime(50.0);
  view_->paint();
  EXPECT_FALSE(view_->frameIfChanged()) << "nothing changed";
  struct Step
  {
    const char* what;
    double pixels;  // eastwards, in a second
    bool tether;
    bool draws;
  };
  const Step steps[] = {{"a point a fifth of a pixel on", 0.2, false, false},
                        {"a point a pixel and a half on", 1.5, false, true},
                        {"the camera tethered to it", 0.0, true, true},
                        {"tethered, a point under half a pixel on", 0.45, false, false},
                        {"tethered, a point a pixel on", 1.0, false, true}};
  double lon = 0.5, time = 50.0;
  for (const Step& step : steps)
  {
    if (step.tether)
    {
      ASSERT_EQ(PIKorvid::tetherCamera("MainView", id), 0);
    }
    if (step.pixels > 0.0)
    {
      lon += step.pixels * scale;
      time += 1.0;
      move(id, 10.0, lon, time, 90.0);
      setTime(time);
    }
    const std::uint64_t before = view_->framesDrawn();
    EXPECT_EQ(view_->frameIfChanged(), step.draws) << step.what << " (view " << view_->width() << " wide)";
    EXPECT_EQ(view_->framesDrawn() - before, step.draws ? 1u : 0u) << step.what;
    EXPECT_FALSE(view_->frameIfChanged()) << step.what << ", looked at again";
    if (step.tether || time > 52.0)
    {
      // On the earth's pixel grid, the platform within half a pixel of the centre.
      const GeoPoint centre = view_->controller().projection().centre();
      EXPECT_NEAR(centre.lon, std::round(lon / scale) * scale, 1e-9) << step.what;
      EXPECT_NEAR(centre.lat, 10.0, 1e-9) << step.what;
      EXPECT_LE(std::fabs(centre.lon - lon), scale / 2.0 + 1e-12) << step.what;
    }
  }
}

// A trail across the meridian opposite the view's centre: a pan moves that meridian
// over some of its points, which now lie a whole earth away on the other side, so its
// pixels are printed anew; a point that then comes within the pixel of the last draws
// nothing new.
TEST_F(ViewWindowTest, ATrailOppositeTheCentreIsPrintedAnewWhenAPanMovesTheMeridianOverIt)
{
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{20.0, 0.0});
  const unsigned long far = platform("Far", 20.0, 179.95, 0.0, 90.0);
  move(far, 20.0, 179.99, 1.0, 90.0);
  move(far, 20.0, -179.99, 2.0, 90.0);
  move(far, 20.0, -179.95, 3.0, 90.0);
  setTime(3.0);
  view_->paint();
  EXPECT_FALSE(view_->frameIfChanged()) << "nothing changed";
  view_->controller().projection().panPixels(10.0, 0.0);
  EXPECT_TRUE(view_->frameIfChanged()) << "panned";
  EXPECT_FALSE(view_->frameIfChanged()) << "panned, looked at again";
  move(far, 20.0, -179.95, 4.0, 90.0);
  setTime(4.0);
  EXPECT_FALSE(view_->frameIfChanged()) << "a point within the pixel of the last";
}

// A look reads the scene again only when something it is read from may have changed
// since the last read; with nothing changed (the clock running on past platforms that
// stand at their last points too) it reads nothing, and each change brings its frame
// at the next look.
TEST_F(ViewWindowTest, ALookReadsTheSceneOnlyWhenWhatItIsReadFromChanged)
{
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{10.0, 0.5});
  korvStandin::ScenarioClock& clock = scenario().clock();
  setTime(10.0);
  const unsigned long still = platform("Still", 10.2, 0.2, 0.0);
  auto* zone = new UTILS::GeoFilterCircleImpl("Harbour");
  zone->setOrigin(10.0 * viewTest::kRad, 0.5 * viewTest::kRad, 0.0);
  zone->setRadius(20000.0);
  zone->setColor(0xFF0000FFu);
  ASSERT_EQ(host().family<korvStandin::GeoFilterFamily>()->service().addFilter(zone), 0);
  unsigned long mover = 0, trail = 0, painted = 0, turner = 0, stepper = 0;
  int overlayText = 0;
  const auto settle = [this] {
    for (int i = 0; i < 3 && view_->frameIfChanged(); ++i)
    {
    }
  };

  struct Row
  {
    const char* what;
    std::function<void()> before;  // the scene of the row, and what goes on without a change
    std::function<void()> change;
  };
  const Row rows[] = {
      {"a zone's colour set on the zone itself (a plug-in's flash)", [] {}, [&] { zone->setColor(0x00FF0080u); }},
      {"a point added through the data service", [] {}, [&] { move(still, 10.2, 0.4, 5.0); }},
      {"a redraw a plug-in asks for", [] {}, [] { PICommon::forceOpenGLRedraw(); }},
      {"a redraw the host asks for", [] {}, [&] { view().feedback().redraw(); }},
      {"the mouse moving in the view", [] {}, [&] { mouse(FX::SEL_MOTION, 50, 60); }},
      {"the view panned", [] {}, [&] { view_->controller().key(korvStandinView::ViewKey::Left); }},
      {"the view's height alone changed",
       [] {},
       [&] {
         auto* canvas = static_cast<FX::FXWindow*>(view_->canvas());
         canvas->resize(canvas->getWidth(), canvas->getHeight() - 20);
       }},
      {"a platform recoloured, its trail's colour its own",
       [&] {
         painted = platform("Painted", 9.9, 0.6, 0.0);
         PIKorvid::setTrackOverrideColor(painted, 0xFFFF00FFu, true);
       },
       [&] { PIData::setColor(painted, 0x00FF00FFu, 0.0); }},
      {"a platform turned by a degree where it stands",
       [&] { turner = platform("Turner", 10.1, 0.7, 0.0, 90.0); },
       [&] { move(turner, 10.1, 0.7, 8.0, 91.0); }},
      {"a zone's line alone recoloured (its fill keeps its colour)", [] {},
       [&] { zone->setColor(0x00FF0040u); }},
      {"a screen text's background set",
       [&] {
         PICommon::PIOverlayText text;
         text.text = "Status";
         text.x = 40;
         text.y = 40;
         overlayText = PICommon::createOverlayText(&text);
         ASSERT_NE(overlayText, 0);
       },
       [&] { ASSERT_EQ(PICommon::setOverlayTextBackgroundColor(overlayText, 0x000000C0u), 0); }},
      {"the running clock moving a platform between two points",
       [&] {
         mover = platform("Mover", 9.8, 0.0, 100.0, 90.0);
         move(mover, 9.8, 1.0, 200.0, 90.0);
         setTime(110.0);
       },
       [&] {
         clock.play();
         this->clock().advance(20.0);
       }},
      {"a trail's oldest point leaving its 60 s",
       [&] {
         clock.stop();
         trail = platform("Trail", 10.4, 0.0, 300.0);
         move(trail, 10.4, 0.5, 305.0);
         setTime(359.0);
         settle();
         // Running on, and nothing changes for a while: every platform stands at its
         // last point, no trail point leaves before 360 s.
         clock.play();
         std::string status = statusLine();
         for (int i = 0; i < 5; ++i)
         {
           this->clock().advance(0.1);
           const std::uint64_t reads = view_->scenesRead();
           EXPECT_FALSE(view_->frameIfChanged());
           EXPECT_EQ(view_->scenesRead(), reads) << "at " << scenario().now() << " s";
           // The status line's time goes on all the same.
           EXPECT_NE(statusLine(), status);
           status = statusLine();
           EXPECT_EQ(status, view_->statusText());
         }
       },
       [&] { this->clock().advance(1.6); }},
      {"the clock stepped onto exactly the time of a platform's next point",
       [&] {
         clock.stop();
         stepper = platform("Stepper", 10.3, 0.3, 400.0);
         move(stepper, 10.3, 0.6, 455.0);
         PIData::setPlatformInterpolate(stepper, false);
         setTime(450.0);
       },
       [&] { setTime(455.0); }},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    row.before();
    settle();
    const std::uint64_t reads = view_->scenesRead(), frames = view_->framesDrawn();
    EXPECT_FALSE(view_->frameIfChanged());
    EXPECT_EQ(view_->scenesRead(), reads) << "nothing changed: nothing read";
    row.change();
    EXPECT_TRUE(view_->frameIfChanged());
    EXPECT_EQ(view_->framesDrawn(), frames + 1);
    EXPECT_EQ(view_->scenesRead(), reads + 1) << "the look's read drawn, not read again";
    EXPECT_FALSE(view_->frameIfChanged()) << "looked at again";
  }
  clock.stop();
}

// A plug-in's draw hooks may change the scene (it moves its platform before or after
// each frame): the frame right after a look reads the scene again when the pre-draw
// hook changed something since the look read it, and draws the platform where the
// hook put it; what the hook after the frame changes is drawn at the next look.
TEST_F(ViewWindowTest, AFrameAfterALookDrawsWhatThePreDrawHookChanged)
{
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{10.0, 0.5});
  setTime(10.0);
  const unsigned long id = platform("Alpha", 10.0, 0.3, 0.0);
  int moveAt = -1;  // the hook that moves it, once
  double time = 5.0, lon = 0.7;
  ports_.push_back({&portToken_, [&](int message, PIFunctionParams_t*) {
                      if (message == moveAt)
                      {
                        moveAt = -1;
                        const PIData::PIPlatformPoint p = point(10.0, lon, time);
                        EXPECT_EQ(PIData::addDataPoint(id, &p), 0);
                      }
                      return 0;
                    }});
  for (int i = 0; i < 3 && view_->frameIfChanged(); ++i)
  {
  }
  ASSERT_EQ(view_->labelsShown().size(), 1u);
  const int before = view_->labelsShown()[0].left;
  moveAt = PI_CLIENT_PRE_DRAW_ON_REFRESH;
  PICommon::forceOpenGLRedraw();
  const std::uint64_t reads = view_->scenesRead();
  EXPECT_TRUE(view_->frameIfChanged());
  EXPECT_EQ(view_->scenesRead(), reads + 2) << "read by the look, and again after the hook moved the platform";
  ASSERT_EQ(view_->labelsShown().size(), 1u);
  const int drawn = view_->labelsShown()[0].left;
  EXPECT_NEAR(drawn - before, 40, 1) << "the label follows the platform 0.4 degrees east";
  EXPECT_FALSE(view_->frameIfChanged()) << "what the hook changed is drawn already";
  view_->paint();
  EXPECT_EQ(view_->labelsShown()[0].left, drawn);

  // Moved by the hook after the frame: the next look draws it there.
  moveAt = PI_CLIENT_DRAW_ON_REFRESH;
  time = 6.0;
  lon = 0.9;
  PICommon::forceOpenGLRedraw();
  EXPECT_TRUE(view_->frameIfChanged());
  EXPECT_EQ(view_->labelsShown()[0].left, drawn) << "drawn before the hook moved it";
  EXPECT_TRUE(view_->frameIfChanged());
  EXPECT_NEAR(view_->labelsShown()[0].left - drawn, 20, 1);
  EXPECT_FALSE(view_->frameIfChanged());
}

// A frame that could not be drawn (the window system would not make the GL context
// current) leaves nothing marked as drawn: the next look reads the scene again and
// draws it, also after two refusals in a row.
TEST_F(ViewWindowTest, AFrameThatCouldNotBeDrawnIsDrawnAtTheNextLook)
{
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{10.0, 0.5});
  const unsigned long id = platform("Alpha", 10.0, 0.5);
  PIData::setColor(id, 0xFF0000FFu, 0.0);
  for (int i = 0; i < 3 && view_->frameIfChanged(); ++i)
  {
  }
  for (const int refusals : {1, 2})
  {
    SCOPED_TRACE(std::to_string(refusals) + " refused");
    PIData::setColor(id, refusals == 1 ? 0x00FF00FFu : 0x0000FFFFu, 0.0);
    view_->refuseContextForTests(refusals);
    const std::uint64_t frames = view_->framesDrawn();
    for (int k = 0; k < refusals; ++k)
      EXPECT_FALSE(view_->frameIfChanged()) << "not drawn";
    EXPECT_EQ(view_->framesDrawn(), frames);
    const std::uint64_t reads = view_->scenesRead();
    EXPECT_TRUE(view_->frameIfChanged()) << "drawn at the next look";
    EXPECT_EQ(view_->framesDrawn(), frames + 1);
    EXPECT_EQ(view_->scenesRead(), reads + 1);
    EXPECT_FALSE(view_->frameIfChanged());
  }
}

// A costly look (a changing scene of 50,000 platforms; here a draw hook that takes
// 100 ms) spaces the next one out, and the mouse or a key in the view brings the usual
// tick back at once.
TEST_F(ViewWindowTest, TheMouseOrAKeyBringsTheUsualTickBackAfterACostlyLook)
{
  bool slow = false;
  ports_.push_back({&portToken_, [&](int message, PIFunctionParams_t*) {
                      if (message == PI_CLIENT_PRE_DRAW_ON_REFRESH && slow)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                      return 0;
                    }});
  auto* canvas = static_cast<FX::FXWindow*>(view_->canvas());
  const auto key = [canvas](FX::FXint code) {
    FX::FXEvent e;
    e.type = FX::SEL_KEYPRESS;
    e.code = code;
    canvas->handle(canvas, FXSEL(FX::SEL_KEYPRESS, 0), &e);
  };
  const struct
  {
    const char* what;
    std::function<void()> input;
  } rows[] = {
      {"the mouse moving", [&] { mouse(FX::SEL_MOTION, 50, 60); }},
      {"an arrow key", [&] { key(FX::KEY_Left); }},
      {"a key the view does not use", [&] { key(FX::KEY_F5); }},
      {"the wheel", [&] { mouse(FX::SEL_MOUSEWHEEL, 50, 60); }},
      {"a left press and release", [&] {
         mouse(FX::SEL_LEFTBUTTONPRESS, 50, 60);
         mouse(FX::SEL_LEFTBUTTONRELEASE, 50, 60);
       }},
  };
  view_->setAnimated(true);
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(drawACostlyLook(slow)) << "the regular look drew";
    EXPECT_GT(view_->nextLookMilliseconds(), 60) << "spaced out after the costly look";
    row.input();
    EXPECT_GE(view_->nextLookMilliseconds(), 0);
    EXPECT_LE(view_->nextLookMilliseconds(), 33) << "the usual tick";
  }
  view_->setAnimated(false);
  EXPECT_EQ(view_->nextLookMilliseconds(), -1);
}

// While the host's loop goes straight on from turn to turn (a burst's slices waiting)
// a costly look leaves nine times its time to the loop; a loop that waited between the
// looks, or none at all (this test's own pumping), twice its time; the mouse brings the
// usual tick back either way.
TEST_F(ViewWindowTest, ACostlyLookLeavesTheLoopMoreWhileItsWorkWaits)
{
  bool slow = false;
  ports_.push_back({&portToken_, [&](int message, PIFunctionParams_t*) {
                      if (message == PI_CLIENT_PRE_DRAW_ON_REFRESH && slow)
                        std::this_thread::sleep_for(std::chrono::milliseconds(60));
                      return 0;
                    }});
  const struct
  {
    const char* what;
    int turns, straightOn;
    int atLeast, atMost;
  } rows[] = {
      {"no loop", 0, 0, 100, 250},
      {"a loop that waited once", 4, 3, 100, 250},
      {"a loop that went straight on", 4, 4, 480, 1000},
      {"a loop that went straight on once", 1, 1, 480, 1000},
      {"a loop that waited again", 3, 0, 100, 250},
  };
  view_->setAnimated(true);
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    // The turns since the last look (the next look's own among them) and those of
    // them that went straight on to the next.
    for (int i = 0; i < row.turns; ++i)
      host().noteLoopTurn();
    for (int i = 0; i < row.straightOn; ++i)
      host().noteLoopStraightOn();
    ASSERT_TRUE(drawACostlyLook(slow)) << "the regular look drew";
    EXPECT_GE(view_->nextLookMilliseconds(), row.atLeast);
    EXPECT_LE(view_->nextLookMilliseconds(), row.atMost);
    mouse(FX::SEL_MOTION, 50, 60);
    EXPECT_LE(view_->nextLookMilliseconds(), 33) << "the usual tick";
    // The looks that follow see the counts as they are, for the next row.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < settle)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      view().pumpEvents();
    }
  }
  view_->setAnimated(false);
}

TEST_F(ViewWindowTest, ATrailChangedAtItsEndIsDrawnWholeWhereItIsAfterPanAndZoom)
{
  // 40 seconds due east, drawn once; then a turn north at the end, and the view
  // panned and zoomed.
  const unsigned long id = platform("Sierra", 10.3, 0.0, 0.0, 90.0);
  for (int k = 1; k <= 40; ++k)
    move(id, 10.3, 0.01 * k, k, 90.0);
  setTime(40.0);
  view_->controller().projection().setScale(0.005);
  view_->controller().centreOn(GeoPoint{10.3, 0.2});
  view_->paint();
  move(id, 10.4, 0.4, 50.0, 0.0);
  setTime(50.0);
  const auto trailAt = [&](const std::vector<std::uint8_t>& pixels, const GeoPoint& p) {
    // A line may fall on either side of a pixel's edge.
    const auto m = pixelOf(p);
    for (int y = m.second - 1; y <= m.second + 1; ++y)
    {
      for (int x = m.first - 1; x <= m.first + 1; ++x)
      {
        const std::vector<std::uint8_t> c = at(pixels, x, y);
        if (c[2] > 150 && c[1] > 110)
          return true;
      }
    }
    return false;
  };
  const std::vector<GeoPoint> onTrail = {{10.3, 0.02}, {10.3, 0.15}, {10.3, 0.3}, {10.32, 0.4}, {10.36, 0.4}};
  struct Step
  {
    const char* what;
    double panX, panY, zoom;
  };
  const Step steps[] = {{"the end changed", 0.0, 0.0, 1.0},
                        {"panned down", 0.0, 30.0, 1.0},
                        {"panned left", -50.0, 0.0, 1.0},
                        {"zoomed in", 0.0, 0.0, 0.5},
                        {"zoomed out", 0.0, 0.0, 3.0}};
  for (const Step& step : steps)
  {
    view_->controller().projection().panPixels(step.panX, step.panY);
    if (step.zoom != 1.0)
      view_->controller().projection().zoomAbout(view_->width() / 2.0, view_->height() / 2.0, step.zoom);
    std::vector<std::uint8_t> pixels;
    const korvStandinView::RenderStats stats = view_->paint(&pixels);
    EXPECT_EQ(stats.trailPoints, 3u) << step.what << ": the start, the corner and the end";
    for (const GeoPoint& p : onTrail)
      EXPECT_TRUE(trailAt(pixels, p)) << step.what << " at " << p.lat << ", " << p.lon;
    // Nothing of the trail is left where it was drawn before the view moved: a row
    // (column) beside it shows none of its colour.
    const double scale = view_->controller().projection().scale();
    for (const GeoPoint& p : {GeoPoint{10.3 + 12.0 * scale, 0.15}, GeoPoint{10.3 - 12.0 * scale, 0.3},
                              GeoPoint{10.35, 0.4 - 12.0 * scale}})
      EXPECT_FALSE(trailAt(pixels, p)) << step.what << " beside " << p.lat << ", " << p.lon;
  }
}

namespace
{
// The pixels of a square of the frame around a pixel, side 2 * half + 1.
std::vector<std::vector<std::uint8_t>> around(const std::vector<std::uint8_t>& frame, int width, std::pair<int, int> p,
                                              int half)
{
  std::vector<std::vector<std::uint8_t>> out;
  for (int y = p.second - half; y <= p.second + half; ++y)
  {
    for (int x = p.first - half; x <= p.first + half; ++x)
    {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4u;
      out.push_back({frame[i], frame[i + 1], frame[i + 2]});
    }
  }
  return out;
}

std::size_t differingPixels(const std::vector<std::vector<std::uint8_t>>& a,
                            const std::vector<std::vector<std::uint8_t>>& b)
{
  std::size_t n = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    n += a[i] != b[i];
  return n;
}

template <class Pick>
std::size_t counted(const std::vector<std::vector<std::uint8_t>>& pixels, Pick pick)
{
  return static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(), pick));
}

// The platforms' light blue.
bool isCyan(const std::vector<std::uint8_t>& c) { return c[0] < 120 && c[1] > 170 && c[2] > 220; }

// A platform whose icon is the jolly roger (as a kill leaves it) is a skull and
// crossbones, one whose icon is another than it had is a square in its colour, and
// one given its icon back is drawn as before.
TEST_F(ViewWindowTest, APlatformWhoseIconChangedIsToldFromOneWhoseIconDidNot)
{
  const unsigned long id = platform("Alpha", -33.9, 18.4);
  display().entities().of(id).labelVisible = false;
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-33.5, 18.0});
  const auto p = pixelOf(GeoPoint{-33.9, 18.4});
  const std::string own = iconOf(id);
  const auto symbol = [&] { return around(frame(), view_->width(), p, 8); };
  const auto live = symbol();
  EXPECT_GT(counted(live, isCyan), 40u);
  const auto withIcon = [&](const std::string& icon) {
    PIData::PIPlatformHeader header;
    EXPECT_FALSE(PIData::getHeader(id, &header));
    header.iconName = icon;
    PIData::updateHeader(id, &header);
    return symbol();
  };
  const auto killed = withIcon("jolly_roger");
  EXPECT_GT(differingPixels(killed, live), 60u);
  EXPECT_LT(counted(killed, isCyan) * 4, counted(live, isCyan)) << "drawn in its own colours (but its heading tick)";
  EXPECT_GT(counted(killed, isBright), 40u) << "bone white";
  EXPECT_EQ(withIcon("icons/Jolly_Roger.png"), killed);
  const auto other = withIcon("dead.png");
  EXPECT_GT(differingPixels(other, live), 15u);
  EXPECT_GT(differingPixels(other, killed), 60u);
  EXPECT_GT(counted(other, isCyan), 60u) << "in the platform's colour";
  EXPECT_EQ(withIcon(own), live) << "its own icon back";
}

// A right click on a platform shows the menu rulesmith builds for it; choosing
// "Kill" gives the platform the kill icon, which the view shows, and the next menu
// offers "Rebirth", which gives its icon back. Elsewhere rulesmith offers nothing:
// no menu.
TEST_F(ViewWindowTest, ARightClickOnAPlatformShowsItsMenuAndRunsTheItemChosen)
{
  load("rulesmith");
  const unsigned long id = platform("Alpha", -33.9, 18.4);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-33.5, 18.0});
  const auto p = pixelOf(GeoPoint{-33.9, 18.4});
  const auto live = around(frame(), view_->width(), p, 8);
  const std::string own = iconOf(id);
  FX::FXMenuPane* menu = rightClick(p.first + 2, p.second - 3);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), std::vector<std::string>{"Kill"});
  command(item(menu, "Kill"));
  EXPECT_EQ(iconOf(id), "jolly_roger");
  EXPECT_GT(differingPixels(around(frame(), view_->width(), p, 8), live), 60u);
  // On its label this time.
  menu = rightClick(p.first + 30, p.second);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), std::vector<std::string>{"Rebirth"});
  command(item(menu, "Rebirth"));
  EXPECT_EQ(iconOf(id), own);
  EXPECT_EQ(around(frame(), view_->width(), p, 8), live);
  EXPECT_EQ(rightClick(p.first, p.second + 60), nullptr) << "nothing under the mouse";
}

// The menu shows what the plug-ins' callbacks added as the host orders it: by order,
// separators, disabled items and submenus; an item of a submenu runs when chosen, a
// disabled one does not.
class CountingItem : public FunctorTwoParams__
{
public:
  int operator()(PIObject* sender, void* data) override { return Call(sender, data); }
  int Call(PIObject*, void*) override { return ++runs; }
  int runs = 0;
};

class TestMenu : public PIKorvid::ContextMenuCallback
{
public:
  void menuRequested(PIKorvid::WhatWasClicked, unsigned long id, void* menu) override
  {
    clicked.push_back(id);
    PIKorvid::addContextMenuItem(menu, "Second & last", &second, 20, nullptr, true);
    PIKorvid::addContextMenuSeparator(menu, 15);
    PIKorvid::addContextMenuItem(menu, "First", &first, 10, nullptr, false);
    void* more = PIKorvid::addContextMenuSubMenu(menu, "More", 30);
    PIKorvid::addContextMenuItem(more, "Inner", &inner, 1, nullptr, true);
  }
  CountingItem first, second, inner;
  std::vector<unsigned long> clicked;
};

TEST_F(ViewWindowTest, TheMenuShowsTheEntriesInTheHostsOrder)
{
  TestMenu callbacks;
  ASSERT_EQ(PIKorvid::registerContextMenuCallback(&callbacks), 0);
  const unsigned long id = platform("Alpha", -33.9, 18.4);
  view_->controller().projection().setScale(0.01);
  view_->controller().centreOn(GeoPoint{-33.5, 18.0});
  view_->paint();
  const auto p = pixelOf(GeoPoint{-33.9, 18.4});
  FX::FXMenuPane* menu = rightClick(p.first, p.second);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (std::vector<std::string>{"(First)", "-", "Second & last", "More >", "  Inner"}));
  command(item(menu, "Inner"));
  EXPECT_EQ(callbacks.inner.runs, 1);
  command(item(menu, "First"));
  EXPECT_EQ(callbacks.first.runs, 0) << "disabled";
  // Empty space: the callbacks are asked all the same (for no platform).
  menu = rightClick(p.first, p.second + 60);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(callbacks.clicked, (std::vector<unsigned long>{id, 0}));
  // A menu the host no longer keeps runs nothing.
  display().openEntityMenu(id);
  command(item(menu, "Inner"));
  EXPECT_EQ(callbacks.inner.runs, 1);
  EXPECT_EQ(PIKorvid::removeContextMenuCallback(&callbacks), 0);
}

// Counts the presses of a FOX button.
FU_FILE_LOCAL_FOX_CLASS_BEGIN
class PressCounter : public FX::FXObject
{
  FXDECLARE(PressCounter)

public:
  long onCommand(FX::FXObject*, FX::FXSelector, void*)
  {
    ++presses;
    return 1;
  }
  int presses = 0;
};
FU_FILE_LOCAL_FOX_CLASS_END

FXDEFMAP(PressCounter) kPressCounterMap[] = {FXMAPFUNC(FX::SEL_COMMAND, 1, PressCounter::onCommand)};
FXIMPLEMENT(PressCounter, FX::FXObject, kPressCounterMap, ARRAYNUMBER(kPressCounterMap))

// Runs xdotool (real X input) with these arguments; true when it ran.
bool xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

// A double click in the view that the program reads only once both clicks were made
// (a busy program reads its input late) lets the mouse go all the same: the next
// click, on another window, reaches that window (it once went to the view, lost).
TEST_F(ViewWindowTest, AClickAfterADoubleClickReadLateReachesItsWindow)
{
  if (!xdotool("version"))
    GTEST_SKIP() << "needs xdotool";
  FX::FXWindow* root = app()->getRootWindow();
  auto* main = static_cast<FX::FXWindow*>(view().windows().mainWindow());
  int mainX = 0, mainY = 0;
  main->translateCoordinatesTo(mainX, mainY, root, 0, 0);
  // Another window, beside the main window.
  PressCounter counter;
  auto* other = new FX::FXDialogBox(main, "Elsewhere", FX::DECOR_ALL, 0, 0, 160, 60);
  new FX::FXButton(other, "Elsewhere", nullptr, &counter, 1, FX::BUTTON_NORMAL | FX::LAYOUT_FILL);
  other->create();
  const int otherX = mainX >= 170 ? 0 : mainX + main->getWidth() + 10;
  other->move(otherX, mainY);
  other->show();
  pump();
  ASSERT_LE(otherX + 160, root->getWidth());
  auto* canvas = static_cast<FX::FXWindow*>(view_->canvas());
  int viewX = 0, viewY = 0;
  canvas->translateCoordinatesTo(viewX, viewY, root, canvas->getWidth() / 2, canvas->getHeight() / 2);
  int buttonX = 0, buttonY = 0;
  other->translateCoordinatesTo(buttonX, buttonY, root, other->getWidth() / 2, other->getHeight() / 2);

  // Both clicks are made before the program reads the first.
  ASSERT_TRUE(xdotool("mousemove --sync " + std::to_string(viewX) + " " + std::to_string(viewY) +
                      " click --repeat 2 --delay 80 1"));
  pump();
  ASSERT_TRUE(xdotool("mousemove --sync " + std::to_string(buttonX) + " " + std::to_string(buttonY) + " click 1"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (counter.presses == 0 && std::chrono::steady_clock::now() < deadline)
  {
    view().pumpEvents();
    ::usleep(10000);
  }
  EXPECT_EQ(counter.presses, 1) << "the click reached the other window";
  delete other;
  pump();
}
}

// What a frame fills is kept for the next frame; once a burst is over (the platforms
// under a quarter of the most for 15 looks and 2 s) every holder gives its room back,
// once, and the view draws and picks what it did, making no trail again; a scene that
// stays large or wobbles keeps its room, a burst that comes back makes it grow once, and
// a view hidden once a burst is over gives it back all the same.
TEST_F(ViewWindowTest, TheRoomOfABurstGoesOnceItIsOverAndTheViewDrawsAndPicksTheSame)
{
  double now = 0.0;
  view_->setClockForTests([&now] { return now; });
  const auto looks = [&](int n) {  // a look every 0.125 s
    for (int i = 0; i < n; ++i)
    {
      now += 0.125;
      view_->frameIfChanged();
    }
  };
  korvStandinView::PlanProjection& projection = view_->controller().projection();
  projection.setScale(0.01);
  view_->controller().centreOn(GeoPoint{10.0, 20.0});
  const int w = view_->width(), h = view_->height();
  // Platforms 15 pixels apart over the view, each with a trail of 9 pixels east to it,
  // a heading and its name; one in ten highlighted.
  std::vector<unsigned long> ids;
  std::vector<GeoPoint> places;
  const auto burst = [&] {
    for (int y = 16; y + 16 < h; y += 12)
    {
      for (int x = 24; x + 16 < w; x += 15)
      {
        const GeoPoint from = projection.toGeo(x - 9, y), to = projection.toGeo(x, y);
        const unsigned long id = platform("P" + std::to_string(ids.size()), from.lat, from.lon, 0.0, 90.0);
        move(id, to.lat, to.lon, 10.0, 90.0);
        if (ids.size() % 10 == 0)
          PIKorvid::setCircleHighlight(id, true, 0xFFFF00FFu, false);
        ids.push_back(id);
        places.push_back(to);
      }
    }
    setTime(10.0);
  };
  // A burst's first frames: its platforms come, then a frame of as many prints them.
  const auto firstFrames = [&] {
    looks(1);
    PICommon::forceOpenGLRedraw();
    looks(2);
  };
  burst();
  ASSERT_GT(ids.size(), 2000u);
  firstFrames();
  const korvStandinView::HeldRoom high = view_->heldRoom();
  for (const auto& holder : high)
    EXPECT_GT(holder.second, 64u) << holder.first << ": the scene fills it";
  const auto notFallen = [&](const char* when) {
    const korvStandinView::HeldRoom room = view_->heldRoom();
    ASSERT_EQ(room.size(), high.size());
    for (std::size_t i = 0; i < room.size(); ++i)
      EXPECT_GE(room[i].second, high[i].second) << room[i].first << ", " << when;
  };
  // Steady for 5 s, frames drawn now and then.
  for (int k = 0; k < 8; ++k)
  {
    PICommon::forceOpenGLRedraw();
    looks(5);
  }
  notFallen("a steady scene");
  // Wobbling: seven platforms in eight hidden for 1.5 s at a time, over 10 s.
  for (int k = 0; k < 5; ++k)
  {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (i % 8 != 0)
        PIKorvid::setPrefDrawFlag(ids[i], false, false);
    looks(12);
    for (std::size_t i = 0; i < ids.size(); ++i)
      PIKorvid::setPrefDrawFlag(ids[i], true, false);
    looks(4);
  }
  notFallen("a wobbling scene");

  // The burst over: all but 20 go. Not yet 2 s after: the room is kept.
  for (std::size_t i = 20; i < ids.size(); ++i)
    PIData::removePlatformBeamOrGate(ids[i], true);
  ids.resize(20);
  places.resize(20);
  looks(1);
  std::vector<std::uint8_t> before;
  view_->paint(&before);
  std::vector<unsigned long> picked;
  for (const GeoPoint& place : places)
  {
    const auto p = pixelOf(place);
    picked.push_back(display().user().pixels.platformAt(p.first, p.second));
    EXPECT_NE(picked.back(), 0u);
  }
  looks(14);
  notFallen("1.75 s after the burst");
  looks(2);
  const korvStandinView::HeldRoom low = view_->heldRoom();
  ASSERT_EQ(low.size(), high.size());
  for (std::size_t i = 0; i < low.size(); ++i)
    EXPECT_LT(low[i].second * 4, high[i].second) << low[i].first << ": its room given back";
  std::vector<std::uint8_t> after;
  const korvStandinView::RenderStats stats = view_->paint(&after);
  EXPECT_EQ(differing(before, after), 0u) << "drawn as before";
  EXPECT_EQ(stats.platforms, 20u);
  EXPECT_EQ(stats.trailsSimplified, 0u) << "every trail kept";
  for (std::size_t i = 0; i < places.size(); ++i)
  {
    const auto p = pixelOf(places[i]);
    EXPECT_EQ(display().user().pixels.platformAt(p.first, p.second), picked[i]) << i << ": picked as before";
  }
  // Once only: the few stay, the room stays.
  looks(40);
  const korvStandinView::HeldRoom kept = view_->heldRoom();
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i].second, low[i].second) << kept[i].first;

  // The burst comes back: the room grows at its first frames, then stays.
  burst();
  firstFrames();
  const korvStandinView::HeldRoom regrown = view_->heldRoom();
  for (int k = 0; k < 4; ++k)
  {
    PICommon::forceOpenGLRedraw();
    looks(5);
    const korvStandinView::HeldRoom room = view_->heldRoom();
    for (std::size_t i = 0; i < room.size(); ++i)
      EXPECT_EQ(room[i].second, regrown[i].second) << room[i].first << ", frame " << k;
  }
  for (std::size_t i = 0; i < regrown.size(); ++i)
    EXPECT_GT(regrown[i].second * 4, high[i].second) << regrown[i].first;

  // Over again, and the view hidden once it has seen so: its regular looks give the
  // room back all the same (in 2 s of the steady clock), drawing nothing.
  for (std::size_t i = 20; i < ids.size(); ++i)
    PIData::removePlatformBeamOrGate(ids[i], true);
  ids.resize(20);
  looks(1);
  auto* canvas = static_cast<FX::FXWindow*>(view_->canvas());
  canvas->hide();
  const std::uint64_t frames = view_->framesDrawn();
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double base = now;
  view_->setClockForTests([&] { return base + elapsed(); });
  view_->setAnimated(true);
  const auto fallen = [&] {
    const korvStandinView::HeldRoom room = view_->heldRoom();
    for (std::size_t i = 0; i < room.size(); ++i)
      if (room[i].second * 4 >= regrown[i].second)
        return false;
    return true;
  };
  while (!fallen() && elapsed() < 8.0)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    view().pumpEvents();
  }
  const double took = elapsed();
  view_->setAnimated(false);
  canvas->show();
  EXPECT_TRUE(fallen()) << "hidden";

  EXPECT_GE(took, 2.0);
  EXPECT_EQ(view_->framesDrawn(), frames);
}

// When a burst is over for the view's room: the platforms under a quarter of the most
// since the room last went, for 15 looks in a row and 2 s, once; a need back at a
// quarter starts the wait again; a small room is kept.
TEST(BurstRoom, TheRoomGoesOnceTheNeedStaysUnderAQuarterOfTheMostFor15LooksAnd2Seconds)
{
  struct Phase
  {
    std::size_t need;
    int looks;
    double spacing;  // seconds between looks
  };
  const struct
  {
    const char* what;
    std::vector<Phase> phases;
    std::vector<int> releases;  // the looks (from 1) at which the room goes
    std::size_t most;           // the most at the end
  } cases[] = {
      {"a steady scene", {{5000, 400, 0.125}}, {}, 5000},
      {"a burst over: at 2 s", {{5000, 10, 0.125}, {100, 100, 0.125}}, {10 + 17}, 100},
      {"the burst over with none left", {{5000, 10, 0.125}, {0, 100, 0.125}}, {27}, 0},
      {"a burst over, looks a second apart: at the 15th",
       {{5000, 10, 1.0}, {100, 30, 1.0}},
       {10 + 15},
       100},
      {"back before 2 s, again and again",
       {{5000, 10, 0.125}, {100, 15, 0.125}, {5000, 1, 0.125}, {100, 15, 0.125}, {1250, 1, 0.125},
        {100, 15, 0.125}},
       {},
       5000},
      {"wobbling about a quarter of the most",
       {{5000, 1, 0.125}, {1240, 3, 0.125}, {1260, 3, 0.125}, {1240, 3, 0.125}, {1260, 3, 0.125},
        {1240, 3, 0.125}, {1260, 3, 0.125}, {1240, 3, 0.125}, {1260, 3, 0.125}},
       {},
       5000},
      {"wobbling after the room went: once",
       {{5000, 1, 0.125}, {1200, 20, 0.125}, {1300, 20, 0.125}, {1200, 20, 0.125}, {1300, 20, 0.125},
        {1200, 20, 0.125}},
       {1 + 17},
       1300},
      {"two bursts: once after each",
       {{5000, 10, 0.125}, {0, 30, 0.125}, {8000, 10, 0.125}, {10, 30, 0.125}},
       {27, 50 + 17},
       10},
      {"a small scene", {{512, 10, 0.125}, {0, 100, 0.125}}, {}, 512},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    korvStandin::BurstRoom room;
    std::vector<int> releases;
    double now = 0.0;
    int look = 0;
    for (const Phase& phase : c.phases)
    {
      for (int k = 0; k < phase.looks; ++k)
      {
        now += phase.spacing;
        ++look;
        if (room.over(phase.need, now))
          releases.push_back(look);
      }
    }
    EXPECT_EQ(releases, c.releases);
    EXPECT_EQ(room.most(), c.most);
  }
}

// A look that costs little comes at the usual tick; a costly one (a changing scene of
// 50,000 platforms) leaves twice its time to the rest of the loop, up to a quarter
// second, and nine times its time, up to a second, while the loop has work waiting.
TEST(FrameSpacing, ACostlyLookIsFollowedByTwiceItsTimeUpToAQuarterSecond)
{
  const struct
  {
    double look;
    unsigned spacing;
    unsigned busy;
  } cases[] = {{0.0, 33, 33},      {2.0, 33, 33},       {3.6, 33, 33},       {5.0, 33, 45},
               {16.5, 33, 148},    {20.0, 40, 180},     {60.0, 120, 540},    {111.0, 222, 999},
               {125.0, 250, 1000}, {900.0, 250, 1000},  {-1.0, 33, 33},      {std::nan(""), 33, 33}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(c.spacing, korvStandinView::PlanView::frameSpacingMilliseconds(c.look)) << c.look;
    EXPECT_EQ(c.busy, korvStandinView::PlanView::frameSpacingMilliseconds(c.look, true)) << c.look;
  }
}
