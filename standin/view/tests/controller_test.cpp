// The plan view without its window: mouse events reach the plug-ins in the host's
// order until one consumes them, unconsumed ones move the view, the host camera and
// the view follow each other, the host answers the plug-ins' cursor questions for
// what the view shows, and the draw hooks frame each picture.

#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/gui/PIRegistry.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/view/PlanRenderer.h"
#include "standin/view/tests/ViewTestSupport.h"

namespace
{
using korvStandinView::GeoPoint;
using korvStandinView::PlanViewController;
using Log = std::vector<std::string>;

class ControllerTest : public viewTest::ViewTest
{
protected:
  void SetUp() override
  {
    ViewTest::SetUp();
    for (auto* p : {&a_, &b_, &c_})
      p->log = &log_;
    a_.name = "a";
    b_.name = "b";
    c_.name = "c";
    controller_ = std::make_unique<PlanViewController>(host(), [this] {
      return std::vector<korvStandinView::PluginPort>{a_.port(), b_.port(), c_.port()};
    });
    controller_->resize(801, 601);
    controller_->centreOn(GeoPoint{10.0, 20.0});
    controller_->projection().setScale(0.01);
    controller_->centreOn(GeoPoint{10.0, 20.0});
  }
  // Mouse events only, without their pixels.
  Log mouseLog() const
  {
    Log out;
    for (const std::string& entry : log_)
    {
      if (entry.find(":16/") != std::string::npos)
        out.push_back(entry.substr(0, entry.find('@')));
    }
    return out;
  }

  viewTest::RecordingPort a_, b_, c_;
  Log log_;
  std::unique_ptr<PlanViewController> controller_;
};

TEST_F(ControllerTest, AnEventGoesInLoadOrderUntilAPlugInConsumesIt)
{
  const struct
  {
    const char* name;
    int a, b, c;
    Log expected;
    bool consumed;
  } cases[] = {
      {"nobody", 0, 0, 0, {"a:16/6", "b:16/6", "c:16/6"}, false},
      {"the second", 0, 1, 0, {"a:16/6", "b:16/6"}, true},
      {"the first", 1, 1, 0, {"a:16/6"}, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    log_.clear();
    a_.answer = c.a;
    b_.answer = c.b;
    c_.answer = c.c;
    EXPECT_EQ(controller_->mouse(korvStandinView::VIEW_MOTION, 5, 6), c.consumed);
    EXPECT_EQ(mouseLog(), c.expected);
  }
  EXPECT_NE(log_.front().find("@5,6"), std::string::npos);
}

TEST_F(ControllerTest, PlugInsHoldingAGrabHearFirstTheLatestFirst)
{
  auto& widgets = host().family<korvStandin::GuiFamily>()->widgets();
  widgets.grabMouse(&b_.token);
  widgets.grabMouse(&c_.token);
  controller_->mouse(korvStandinView::VIEW_LEFT_PRESS, 1, 1);
  EXPECT_EQ(mouseLog(), (Log{"c:16/0", "b:16/0", "a:16/0"}));
  // Released grabs give the order back.
  widgets.ungrabMouse(&c_.token);
  widgets.ungrabMouse(&b_.token);
  log_.clear();
  controller_->mouse(korvStandinView::VIEW_LEFT_RELEASE, 1, 1);
  EXPECT_EQ(mouseLog(), (Log{"a:16/1", "b:16/1", "c:16/1"}));
}

TEST_F(ControllerTest, AGrabThroughTheHostServiceNamesThePlugIn)
{
  // The framework bound to the test presents the fixture's plug-in handle.
  PIGUI::grabMouse();
  auto& widgets = host().family<korvStandin::GuiFamily>()->widgets();
  ASSERT_EQ(widgets.mouseGrabbers().size(), 1u);
  EXPECT_EQ(widgets.mouseGrabbers()[0], pluginHandle());
  PIGUI::ungrabMouse();
  EXPECT_TRUE(widgets.mouseGrabbers().empty());
}

TEST_F(ControllerTest, AnUnconsumedDragPansAndAConsumedPressDoesNot)
{
  const GeoPoint before = controller_->projection().centre();
  a_.answer = 1;  // consumes the press
  controller_->mouse(korvStandinView::VIEW_LEFT_PRESS, 100, 100);
  a_.answer = 0;
  controller_->mouse(korvStandinView::VIEW_MOTION, 150, 100);
  controller_->mouse(korvStandinView::VIEW_LEFT_RELEASE, 150, 100);
  EXPECT_DOUBLE_EQ(controller_->projection().centre().lon, before.lon);

  controller_->mouse(korvStandinView::VIEW_LEFT_PRESS, 100, 100);
  controller_->mouse(korvStandinView::VIEW_MOTION, 150, 120);
  controller_->mouse(korvStandinView::VIEW_LEFT_RELEASE, 150, 120);
  EXPECT_NEAR(controller_->projection().centre().lon, before.lon - 0.5, 1e-9);
  EXPECT_NEAR(controller_->projection().centre().lat, before.lat + 0.2, 1e-9);
  // The camera follows.
  double lat = 0.0, lon = 0.0, alt = 0.0;
  ASSERT_EQ(PIKorvid::getCameraCenterPos(&lat, &lon, &alt), 0);
  EXPECT_NEAR(lon / viewTest::kRad, before.lon - 0.5, 1e-9);
}

// A double click centres the view on it, unless a plug-in used its second press or
// its release (shapewright ends a polygon with a double click on the last corner).
TEST_F(ControllerTest, ADoubleClickCentresTheViewUnlessAPlugInUsedIt)
{
  const struct
  {
    const char* name;
    int pressAnswer, releaseAnswer;
    bool centres;
  } cases[] = {
      {"nobody used it", 0, 0, true},
      {"the press used", 1, 0, false},
      {"the release used", 0, 1, false},
      {"both used", 1, 1, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    controller_->centreOn(GeoPoint{10.0, 20.0});
    const GeoPoint clicked = controller_->projection().toGeo(600, 200);
    // The first click goes to nobody; the second as the case says.
    a_.answer = 0;
    controller_->mouse(korvStandinView::VIEW_LEFT_PRESS, 600, 200);
    controller_->mouse(korvStandinView::VIEW_LEFT_RELEASE, 600, 200);
    a_.answer = c.pressAnswer;
    controller_->mouse(korvStandinView::VIEW_LEFT_PRESS, 600, 200);
    a_.answer = c.releaseAnswer;
    controller_->mouse(korvStandinView::VIEW_LEFT_RELEASE, 600, 200);
    a_.answer = 0;
    controller_->doubleClick(600, 200);
    const GeoPoint centre = controller_->projection().centre();
    if (c.centres)
    {
      EXPECT_NEAR(centre.lat, clicked.lat, 1e-9);
      EXPECT_NEAR(centre.lon, clicked.lon, 1e-9);
    }
    else
    {
      EXPECT_NEAR(centre.lat, 10.0, 1e-9);
      EXPECT_NEAR(centre.lon, 20.0, 1e-9);
    }
  }
  // Centring on the cursor by its key is no click: no plug-in's answer keeps it.
  a_.answer = 1;
  controller_->mouse(korvStandinView::VIEW_LEFT_PRESS, 600, 200);
  controller_->key(korvStandinView::ViewKey::CentreCursor);
  EXPECT_GT(controller_->projection().centre().lon, 20.5);
  EXPECT_GT(controller_->projection().centre().lat, 10.5);
}

TEST_F(ControllerTest, TheWheelZoomsAboutTheCursorUnlessConsumed)
{
  const GeoPoint under = controller_->projection().toGeo(200, 100);
  controller_->mouse(korvStandinView::VIEW_WHEEL, 200, 100, 0, 120);
  EXPECT_NEAR(controller_->projection().scale(), 0.008, 1e-12);
  const GeoPoint after = controller_->projection().toGeo(200, 100);
  EXPECT_NEAR(after.lat, under.lat, 1e-9);
  EXPECT_NEAR(after.lon, under.lon, 1e-9);
  b_.answer = 1;
  controller_->mouse(korvStandinView::VIEW_WHEEL, 200, 100, 1, -120);
  EXPECT_NEAR(controller_->projection().scale(), 0.008, 1e-12);
}

TEST_F(ControllerTest, APlugInMovingTheCameraMovesTheView)
{
  PIKorvid::setCameraCenterPos(-33.9 * viewTest::kRad, 18.4 * viewTest::kRad, 0.0);
  PIKorvid::setCameraRAE(10000.0, 0.0, -1.5707963267948966);
  controller_->beforeFrame();
  EXPECT_NEAR(controller_->projection().centre().lat, -33.9, 1e-9);
  EXPECT_NEAR(controller_->projection().centre().lon, 18.4, 1e-9);
  EXPECT_NEAR(controller_->projection().rangeForScale(45.0), 10000.0, 1e-6);
  // A camera tethered to a platform keeps the view on it as it moves, by whole pixels:
  // the centre is the point of the earth's pixel grid nearest to the platform.
  const unsigned long p = platform("Tethered", 1.0, 2.0, 0.0);
  move(p, 1.0, 3.0, 10.0);
  ASSERT_EQ(PIKorvid::tetherCamera("MainView", p), 0);
  setTime(10.0);
  controller_->beforeFrame();
  const double scale = controller_->projection().scale();
  EXPECT_NEAR(controller_->projection().centre().lon, std::round(3.0 / scale) * scale, 1e-9);
  EXPECT_NEAR(controller_->projection().centre().lat, std::round(1.0 / scale) * scale, 1e-9);
  EXPECT_LE(std::fabs(controller_->projection().centre().lon - 3.0), scale / 2.0 + 1e-12);
}

TEST_F(ControllerTest, TheHostAnswersCursorQuestionsForWhatTheViewShows)
{
  const unsigned long p = platform("Picked", 10.5, 20.5);
  korvStandinView::SceneSnapshot scene;
  korvStandinView::readScene(host(), scene);
  controller_->afterFrame(scene);
  const auto pixel = controller_->projection().toPixel(GeoPoint{10.5, 20.5});
  const int x = static_cast<int>(std::lround(pixel.first)), y = static_cast<int>(std::lround(pixel.second));
  // The position under a pixel, as the overlay editor asks for it.
  double lat = 0.0, lon = 0.0;
  ASSERT_EQ(PIKorvid::getMouseCursorLLA(300, 200, &lat, &lon, nullptr, PIData::PI_VERTDATUM_WGS84), 0);
  const GeoPoint expected = controller_->projection().toGeo(300, 200);
  EXPECT_NEAR(lat / viewTest::kRad, expected.lat, 1e-9);
  EXPECT_NEAR(lon / viewTest::kRad, expected.lon, 1e-9);
  // The platform under the mouse, on its symbol.
  controller_->mouse(korvStandinView::VIEW_MOTION, x + korvStandinView::kSymbolRadius, y - 2);
  EXPECT_EQ(PIKorvid::getMouseCursorPlatform(), p);
  // The most recent cursor position, as the zone frame asks for it.
  ASSERT_TRUE(PIKorvid::getMostRecentCursorLatLon(&lat, &lon));
  EXPECT_NEAR(lat / viewTest::kRad, controller_->projection().toGeo(x + korvStandinView::kSymbolRadius, y - 2).lat, 1e-9);
}

// A platform is under the mouse on its symbol or its label, or a few pixels round
// either: what is drawn on top under the mouse first, then the symbols near it,
// then the labels near it.
TEST_F(ControllerTest, APlatformIsPickedOnItsSymbolOrItsLabelOrAFewPixelsRound)
{
  // A with its label right of it; C below A, its label over B's symbol.
  const int x = 300, y = 200;
  const auto at = [&](int dx, int dy) { return controller_->projection().toGeo(x + dx, y + dy); };
  const unsigned long a = platform("A", at(0, 0).lat, at(0, 0).lon);
  const unsigned long b = platform("B", at(33, 25).lat, at(33, 25).lon);
  const unsigned long c = platform("C", at(0, 20).lat, at(0, 20).lon);
  korvStandinView::SceneSnapshot scene;
  korvStandinView::readScene(host(), scene);
  ASSERT_EQ(scene.platforms.size(), 3u);
  const std::vector<korvStandinView::LabelBox> labels = {{a, x + 8, y - 8, x + 60, y + 5},
                                                         {c, x + 8, y + 12, x + 30, y + 25}};
  controller_->afterFrame(scene, labels);
  const int r = korvStandinView::kSymbolRadius, slack = korvStandinView::kPickSlack;
  const struct
  {
    const char* what;
    int dx, dy;
    unsigned long picked;
  } cases[] = {
      {"A's symbol", 0, 0, a},
      {"A's symbol's corner", r, r, a},
      {"a few pixels above A's symbol", 0, -r - slack, a},
      {"beyond them", 0, -r - slack - 1, 0},
      {"A's label", 50, 0, a},
      {"a few pixels right of A's label", 59 + slack, 0, a},
      {"beyond them", 60 + slack, 0, 0},
      {"between A and C, near neither", 0, 10, 0},
      {"a few pixels above C's symbol", 0, 20 - r - slack, c},
      {"C's label over B's symbol", 28, 20, c},
      {"B's symbol", 35, 28, b},
      {"near B's symbol and C's label", 31, 17, b},
  };
  for (const auto& k : cases)
  {
    controller_->mouse(korvStandinView::VIEW_MOTION, x + k.dx, y + k.dy);
    EXPECT_EQ(PIKorvid::getMouseCursorPlatform(), k.picked) << k.what;
  }
}

TEST_F(ControllerTest, RowsBeyondThePolesShowNoPosition)
{
  controller_->projection().setScale(0.5);
  controller_->centreOn(GeoPoint{80.0, 0.0});  // 20 degrees north of the pole in view
  double lat = 0.0, lon = 0.0;
  EXPECT_NE(PIKorvid::getMouseCursorLLA(10, 10, &lat, &lon, nullptr, PIData::PI_VERTDATUM_WGS84), 0);
  EXPECT_EQ(PIKorvid::getMouseCursorLLA(10, 300, &lat, &lon, nullptr, PIData::PI_VERTDATUM_WGS84), 0);
}

TEST_F(ControllerTest, DrawHooksFrameEachPictureWithTheViewSize)
{
  log_.clear();
  controller_->beforeFrame();
  korvStandinView::SceneSnapshot scene;
  controller_->afterFrame(scene);
  EXPECT_EQ(log_, (Log{"a:15/801x601", "b:15/801x601", "c:15/801x601", "a:10/801x601", "b:10/801x601",
                       "c:10/801x601"}));
}

TEST_F(ControllerTest, TheStatusLineShowsTheCursor)
{
  EXPECT_EQ(controller_->statusText(0.0).substr(0, 1), "-");
  controller_->mouse(korvStandinView::VIEW_MOTION, 400, 300);
  EXPECT_EQ(controller_->statusText(12.5).find("10.00000\xC2\xB0 N  20.00000\xC2\xB0 E    "), 0u);
  // The time as the date it stands for (the scenario's reference year is 1970 here).
  EXPECT_NE(controller_->statusText(12.5).find("    1970-01-01 00:00:12.5 UTC"), std::string::npos);
  controller_->leave();
  double lat = 0.0, lon = 0.0;
  EXPECT_FALSE(PIKorvid::getMostRecentCursorLatLon(&lat, &lon));
}
}
