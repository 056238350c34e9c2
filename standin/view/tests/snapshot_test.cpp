// What the plan view reads from the host's models for a frame: platforms at the
// clock's time with their display preferences and trails, beams and gates, lines
// and circles of the display services, zones, GOG overlays and texts.

#include <sstream>

#include "framework/common/PIOverlayText.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/PIKorvidGraphics.h"
#include "framework/display/PIKorvidPreferences.h"
#include "geofilter/GeoFilterClasses.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/view/SceneSnapshot.h"
#include "standin/view/tests/ViewTestSupport.h"

namespace
{
using korvStandinView::GeoPoint;
using korvStandinView::SceneSnapshot;

class SnapshotTest : public viewTest::ViewTest
{
protected:
  SceneSnapshot read()
  {
    SceneSnapshot scene;
    korvStandinView::readScene(host(), scene);
    return scene;
  }
  const korvStandinView::PlatformMark* mark(const SceneSnapshot& s, unsigned long id)
  {
    for (const auto& m : s.platforms)
    {
      if (m.id == id)
        return &m;
    }
    return nullptr;
  }
};

TEST_F(SnapshotTest, PlatformsStandWhereTheClockSaysWithTheirTrails)
{
  const unsigned long a = platform("Alpha", 10.0, 20.0, 0.0, 90.0);
  move(a, 10.0, 21.0, 10.0, 90.0);
  move(a, 10.0, 22.0, 20.0, 90.0);
  const unsigned long later = platform("Later", 0.0, 0.0, 50.0);
  setTime(15.0);
  SceneSnapshot s = read();
  const auto* m = mark(s, a);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, "Alpha");
  EXPECT_NEAR(m->at.lat, 10.0, 1e-9);
  EXPECT_NEAR(m->at.lon, 21.5, 1e-6);  // between the points of 10 s and 20 s
  EXPECT_TRUE(m->hasHeading);
  EXPECT_NEAR(m->headingDeg, 90.0, 1e-9);
  // The trail: the points up to now, ending where the platform is.
  ASSERT_EQ(m->trail.size(), 3u);
  EXPECT_NEAR(m->trail[0].lon, 20.0, 1e-9);
  EXPECT_NEAR(m->trail[2].lon, 21.5, 1e-6);
  EXPECT_EQ(mark(s, later), nullptr) << "no point yet";
  EXPECT_EQ(m->colour, korvStandinView::kPlatformColour);
}

TEST_F(SnapshotTest, TrailsKeepTheirHistoryLimits)
{
  const unsigned long a = platform("Alpha", 0.0, 0.0, 0.0);
  for (int t = 1; t <= 400; ++t)
    move(a, 0.0, t * 0.001, t);
  setTime(400.0);
  const struct
  {
    int points;
    double seconds;
    std::size_t expected;
  } cases[] = {
      {0, 0.0, 62},  // the defaults: the last 60 s (61 points) and where it is now
      {10, 0.0, 11},
      {0, 30.0, 32},
  };
  for (const auto& c : cases)
  {
    scenario().entity(a)->attributes().historyPoints = c.points;
    scenario().entity(a)->attributes().historySeconds = c.seconds;
    const SceneSnapshot s = read();
    ASSERT_EQ(s.platforms.size(), 1u);
    EXPECT_EQ(s.platforms[0].trail.size(), c.expected) << c.points << " " << c.seconds;
  }
}

TEST_F(SnapshotTest, DisplayPreferencesColourAndHidePlatforms)
{
  const unsigned long a = platform("Alpha", 1.0, 1.0);
  const unsigned long b = platform("Bravo", 2.0, 2.0);
  const unsigned long c = platform("Charlie", 3.0, 3.0);
  PIData::setColor(a, 0xFF0000FFu, 0.0);
  PIKorvid::setOverrideColor(b, 0x00FF00FFu, true);
  display().entities().of(c).draw = false;
  scenario().entity(a)->setAlias("A1");
  display().entities().of(a).useAlias = true;
  display().entities().of(a).labelVisible = false;
  const SceneSnapshot s = read();
  ASSERT_NE(mark(s, a), nullptr);
  EXPECT_EQ(mark(s, a)->colour, 0xFF0000FFu);
  EXPECT_EQ(mark(s, a)->label, "A1");
  EXPECT_FALSE(mark(s, a)->showLabel);
  ASSERT_NE(mark(s, b), nullptr);
  EXPECT_EQ(mark(s, b)->colour, 0x00FF00FFu);
  EXPECT_EQ(mark(s, c), nullptr);
}

TEST_F(SnapshotTest, ReadingIntoTheSameSnapshotLeavesNothingOfTheLastFrame)
{
  // A view reads every frame into one snapshot, whose marks are reused: a mark in a
  // slot another platform had must carry none of that platform's things.
  const unsigned long a = platform("Alpha-with-a-long-name", 1.0, 1.0, 0.0, 45.0);
  move(a, 1.0, 1.5, 10.0, 45.0);
  const unsigned long b = platform("B", 2.0, 2.0);
  PIKorvid::setOverrideColor(a, 0x00FF00FFu, true);
  display().entities().of(a).circleHighlight = true;
  setTime(10.0);
  SceneSnapshot s;
  korvStandinView::readScene(host(), s);
  ASSERT_EQ(s.platforms.size(), 2u);
  ASSERT_NE(mark(s, a), nullptr);
  EXPECT_FALSE(mark(s, a)->trail.empty());
  display().entities().of(a).draw = false;
  korvStandinView::readScene(host(), s);
  ASSERT_EQ(s.platforms.size(), 1u);
  const auto* m = mark(s, b);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, "B");
  EXPECT_EQ(m->colour, korvStandinView::kPlatformColour);
  EXPECT_FALSE(m->highlight);
  EXPECT_NEAR(m->headingDeg, 0.0, 1e-9);
  ASSERT_EQ(m->trail.size(), 2u) << "its own point of time 0 and where it is now";
  EXPECT_NEAR(m->trail[0].lon, 2.0, 1e-9);
  // And back: both again, each with its own.
  display().entities().of(a).draw = true;
  korvStandinView::readScene(host(), s);
  ASSERT_EQ(s.platforms.size(), 2u);
  EXPECT_EQ(mark(s, a)->label, "Alpha-with-a-long-name");
  EXPECT_EQ(mark(s, b)->label, "B");
  EXPECT_EQ(mark(s, a)->colour, 0x00FF00FFu);
}

TEST_F(SnapshotTest, BeamsPointFromTheirPlatformAlongItsHeading)
{
  const unsigned long a = platform("Alpha", 0.0, 0.0, 0.0, 90.0);
  PIData::PIBeamHeader header;
  header.name = "radar";
  header.azimuthOffset = 0.0;
  header.elevationOffset = 0.0;
  header.horizontalBeamWidth = 10.0 * viewTest::kRad;
  header.verticalBeamWidth = 10.0 * viewTest::kRad;
  header.type = 10;  // body axis
  PIData::PIBeamPoint p;
  p.azimuth = 0.0;
  p.elevation = 0.0;
  p.length = 100000.0;
  p.time = 0.0;
  const unsigned long beam = PIData::createBeam(a, &header, &p, true);
  ASSERT_NE(beam, 0u);
  const SceneSnapshot s = read();
  ASSERT_EQ(s.fans.size(), 1u);
  const auto& fan = s.fans[0].points;
  EXPECT_NEAR(fan.front().lon, 0.0, 1e-12);  // the apex
  // The middle of the arc lies 100 km east of the platform (heading 90).
  const GeoPoint middle = fan[1 + (fan.size() - 1) / 2];
  EXPECT_NEAR(middle.lat, 0.0, 0.01);
  EXPECT_NEAR(middle.lon, 100000.0 / 111319.49, 0.01);
  // Switched off, it goes.
  PIData::setStatus(beam, PIData::PI_STATUS_OFF, 0.0);
  EXPECT_TRUE(read().fans.empty());
}

TEST_F(SnapshotTest, LinesAndCirclesShowInTheirTimeWithBothPatterns)
{
  setTime(5.0);
  const int line = PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 0.0, 10 * viewTest::kRad, 0.0, 0xF0F0, 0x0F0F,
                                                0xFF0000FFu, 0x0000FFFFu, 2.0, 4, 2.0, 0.0, -1.0, false);
  const int gone = PIKorvid::createAnimatedLine(0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0xFFFF, 0, 0xFFFFFFFFu, 0, 1.0, 1,
                                                0.0, 0.0, 4.0, false);
  const int ring = PIKorvid::createCircle(0.1, 0.2, 0.0, 5000.0, 0x00FF00FFu, 3.0, 0.0, -1.0, false);
  ASSERT_NE(line, PIKorvid::PI_NO_GRAPHIC);
  ASSERT_NE(gone, PIKorvid::PI_NO_GRAPHIC);
  ASSERT_NE(ring, PIKorvid::PI_NO_GRAPHIC);
  const SceneSnapshot s = read();
  ASSERT_EQ(s.lines.size(), 3u) << "two passes of the line, the circle; the ended line not";
  EXPECT_EQ(s.lines[0].stipple, 0xF0F0);
  EXPECT_EQ(s.lines[0].colour, 0xFF0000FFu);
  EXPECT_EQ(s.lines[0].stippleShift, 10);  // 2 shifts per second for 5 s
  EXPECT_EQ(s.lines[0].points.size(), 5u);   // 4 arc segments
  EXPECT_NEAR(s.lines[0].points.back().lon, 10.0, 1e-9);
  EXPECT_EQ(s.lines[1].stipple, 0x0F0F);
  EXPECT_EQ(s.lines[1].colour, 0x0000FFFFu);
  EXPECT_TRUE(s.lines[2].closed);
  EXPECT_EQ(s.lines[2].colour, 0x00FF00FFu);
  EXPECT_FLOAT_EQ(s.lines[2].width, 3.0f);
}

TEST_F(SnapshotTest, VisibleZonesOfTheSharedServiceAreOutlinedAndFilled)
{
  auto& service = host().family<korvStandin::GeoFilterFamily>()->service();
  auto* circle = new UTILS::GeoFilterCircleImpl("Harbor");
  circle->setOrigin(10 * viewTest::kRad, 20 * viewTest::kRad, 0.0);
  circle->setRadius(1000.0);
  circle->setColor(0xFF000080u);
  circle->setInsideRegion(false);
  ASSERT_EQ(service.addFilter(circle), 0);
  auto* polygon = new UTILS::GeoFilter2DPolygonImpl("Reef");
  polygon->setOrigin(0.0, 0.0, 0.0);
  polygon->addVertex(0.0, 0.0);
  polygon->addVertex(0.0, 0.01);
  polygon->addVertex(0.01, 0.0);
  ASSERT_EQ(service.addFilter(polygon), 0);
  auto* hidden = new UTILS::GeoFilterCircleImpl("Hidden");
  hidden->setOrigin(0.0, 0.0, 0.0);
  hidden->setVisible(false);
  ASSERT_EQ(service.addFilter(hidden), 0);
  const SceneSnapshot s = read();
  ASSERT_EQ(s.lines.size(), 2u);
  ASSERT_EQ(s.fans.size(), 2u);
  EXPECT_EQ(s.lines[0].colour, 0xFF000080u);
  EXPECT_TRUE(s.lines[0].closed);
  // Every point of the circle lies 1 km from its centre (1/111.3 degree of latitude north).
  EXPECT_NEAR(s.lines[0].points[0].lat, 10.0 + 1000.0 / 110600.0, 2e-4);
  EXPECT_EQ(s.lines[1].points.size(), 3u);
  EXPECT_NEAR(s.lines[1].points[1].lon, 0.01 / viewTest::kRad, 1e-9);
  EXPECT_EQ(s.fans[0].colour, 0xFF000038u) << "a keep-out zone's fill";
}

TEST_F(SnapshotTest, OverlaysAndTextsAreListed)
{
  std::istringstream gog("start\nline\nll 1 1\nll 2 2\nend\n");
  void* overlay = PIKorvid::loadGOGStream(gog, 0);
  ASSERT_NE(overlay, nullptr);
  PICommon::PIOverlayText text;
  text.text = "Alert!";
  text.x = 50;
  text.y = 90;
  ASSERT_NE(PICommon::createOverlayText(&text), 0);
  display().screenTexts().add("Screen text");
  const SceneSnapshot s = read();
  ASSERT_EQ(s.gogs.size(), 1u);
  EXPECT_EQ(s.gogs[0].handle, overlay);
  EXPECT_NE(s.gogs[0].overlay->text.find("ll 2 2"), std::string::npos);
  ASSERT_EQ(s.screenTexts.size(), 2u);
  EXPECT_EQ(s.screenTexts[0].text, "Screen text");
  EXPECT_EQ(s.screenTexts[1].text, "Alert!");
  EXPECT_TRUE(s.screenTexts[1].percent);
  PIKorvid::unloadGOGFile(overlay);
  EXPECT_TRUE(read().gogs.empty());
}

TEST(SceneGeometry, GreatCirclesAndCirclesStayContinuousAcrossTheDateLine)
{
  const auto path = korvStandinView::greatCircle(GeoPoint{0.0, 179.0}, GeoPoint{0.0, -179.0}, 4);
  ASSERT_EQ(path.size(), 5u);
  for (std::size_t i = 1; i < path.size(); ++i)
    EXPECT_NEAR(path[i].lon - path[i - 1].lon, 0.5, 1e-9);
  const auto ring = korvStandinView::circle(GeoPoint{0.0, 180.0}, 50000.0, 8);
  for (const GeoPoint& p : ring)
    EXPECT_NEAR(p.lon, 180.0, 0.5);
}
}
