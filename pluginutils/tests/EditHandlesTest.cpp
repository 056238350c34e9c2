// In-view edit handles on the stand-in host: circle radius from the eye,
// grabbing, descriptions and altimeters, connector lines, copies, bearings.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Calculations.h"
#include "core/GeoConstants.h"
#include "framework/display/PIKorvidViews.h"
#include "pluginutils/PUDrawLine.h"
#include "pluginutils/PUDrawPoint.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PluginUtils::PUDrawLine;
using PluginUtils::PUDrawPoint;

// The id a handle reports while it has no text landmark.
constexpr int NONE = 2147483647;
constexpr int CIRCLE_SERVICE = 420;

class EditHandlesTest : public korvStandin::HostFixture
{
protected:
  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }
  const korvStandin::SceneObjects& scene() { return display().scene(); }

  // A position straight below the eye, `range` metres from it.
  korvCore::Vec3 belowEye(double range)
  {
    double lat = 0.0;
    double lon = 0.0;
    double alt = 0.0;
    EXPECT_EQ(0, PIKorvid::getEyePosition(&lat, &lon, &alt));
    return korvCore::Vec3(lat, lon, alt - range);
  }

  double circleRadius(const PUDrawPoint& point) { return scene().circles().at(point.circleId()).radius; }

  // The position `metres` away on the ground at an azimuth.
  static korvCore::Vec3 away(const korvCore::Vec3& from, double metres, double azimuth)
  {
    // Both ends are taken at height 0, so the distance is measured along the ground.
    double lat = 0.0;
    double lon = 0.0;
    korvCore::sodanoDirect(from.lat(), from.lon(), 0.0, metres, azimuth, &lat, &lon);
    return korvCore::Vec3(lat, lon, 0.0);
  }
};

TEST_F(EditHandlesTest, RadiusFollowsTheEye)
{
  PUDrawPoint point(belowEye(10000.0));
  ASSERT_TRUE(point.isShown());
  // The radius is a hundredth of the distance to the eye, 10000 / 100 = 100 m. Highlighting makes
  // it a seventy-fifth, about 133.3 m.
  EXPECT_NEAR(100.0, circleRadius(point), 1e-6);
  const korvStandin::Circle& circle = scene().circles().at(point.circleId());
  EXPECT_EQ(0xFF0000FFu, circle.color);
  EXPECT_EQ(2.0, circle.lineWidth);
  EXPECT_FALSE(circle.disableDepth);
  point.setHighlighted(true);
  // Highlighting draws the circle anew, and the old one must be gone. The circle is therefore
  // looked up again by its current id instead of through the earlier reference.
  ASSERT_EQ(1u, scene().circles().size());
  EXPECT_NEAR(10000.0 / 75.0, circleRadius(point), 1e-6);
  EXPECT_EQ(0xFFFF00FFu, scene().circles().at(point.circleId()).color);
  EXPECT_EQ(4.0, scene().circles().at(point.circleId()).lineWidth);
}

TEST_F(EditHandlesTest, GrabbingWithinTwiceTheRadius)
{
  PUDrawPoint point(belowEye(10000.0));
  const korvCore::Vec3 ground(point.getLatitude(), point.getLongitude(), 0.0);
  struct Case
  {
    double metres;
    bool highlighted;
    bool grab;
  };
  // The reach is twice the drawn radius: 200 m normally and about 266.7 m when highlighted. That
  // is why 210 m works only when highlighted, and 266 and 268 m lie on either side of the larger
  // limit.
  for (const Case& c : {Case{190.0, false, true}, Case{210.0, false, false}, Case{210.0, true, true},
                        Case{266.0, true, true}, Case{268.0, true, false}})
  {
    SCOPED_TRACE(testing::Message() << c.metres << (c.highlighted ? " highlighted" : ""));
    point.setHighlighted(c.highlighted);
    EXPECT_EQ(c.grab, point.canGrab(away(ground, c.metres, 1.0)));
  }
}

TEST_F(EditHandlesTest, WithoutAnEyeOrAsTavlixNothingIsDrawnOrGrabbed)
{
  // Taken while the eye is still available; both halves of the test use this position.
  const korvCore::Vec3 where = belowEye(10000.0);
  display().setWithholdEyePosition(true);
  journal().clear();
  {
    PUDrawPoint point(where);
    EXPECT_FALSE(point.isShown());
    EXPECT_FALSE(point.canGrab(where));
  }
  // A handle of unknown size is not asked for (the host would refuse it).
  EXPECT_TRUE(journal().withId(CIRCLE_SERVICE).empty());
  // The eye is given back first, so that in the second half only the application can be the reason
  // nothing is drawn.
  display().setWithholdEyePosition(false);
  host().setApplication(korvStandin::Application::Tavlix);
  journal().clear();
  PUDrawPoint point(where);
  EXPECT_FALSE(point.isShown());
  EXPECT_FALSE(point.canGrab(where));
  EXPECT_TRUE(journal().withId(CIRCLE_SERVICE).empty());
  EXPECT_TRUE(scene().circles().empty());
}

TEST_F(EditHandlesTest, RedrawsOnlyWhenASettingChanges)
{
  PUDrawPoint point(belowEye(5000.0));
  // Clears the request made by the constructor, so that only the setters are counted.
  journal().clear();
  point.setColor(0x11223344u);
  point.setColor(0x11223344u);
  EXPECT_EQ(1u, journal().withId(CIRCLE_SERVICE).size());
  point.setDescription("A");
  point.setDescription("A");
  // The first description adds two circle requests to the one for the colour; the repeated one
  // adds none. However many requests are made, one circle stays in the scene.
  EXPECT_EQ(3u, journal().withId(CIRCLE_SERVICE).size());
  EXPECT_EQ(1u, scene().circles().size());
  // A hidden handle changes without drawing; highlighting draws it.
  point.hide();
  EXPECT_TRUE(scene().circles().empty());
  point.setColor(0x55667788u);
  EXPECT_FALSE(point.isShown());
  point.setHighlighted(true);
  EXPECT_TRUE(point.isShown());
}

TEST_F(EditHandlesTest, DescriptionLandmarkAndAltimeter)
{
  PUDrawPoint point(belowEye(5000.0));
  EXPECT_EQ(NONE, point.textId());
  // Set before there is any text, and still applied to the landmark once a description creates it.
  point.setOverrideColor(true, 0xABCDEF01u);
  point.setDrawTextAbove(true);
  point.setDescription("Alt 1500 m");
  ASSERT_NE(NONE, point.textId());
  const korvStandin::Landmark& landmark = scene().landmarks().at(point.textId());
  EXPECT_EQ("Alt 1500 m", landmark.record.labelString);
  EXPECT_EQ("", landmark.record.iconName);
  EXPECT_EQ(PluginUtils::DEFAULT_FONT, landmark.record.textSettings.fontName);
  EXPECT_EQ(30.0, landmark.record.textSettings.yOffset);
  // The text keeps the handle's own colour; the override travels beside it as a separate setting
  // and does not replace it.
  EXPECT_EQ(0xFF0000FFu, landmark.record.textSettings.color);
  EXPECT_TRUE(landmark.useOverrideColor);
  EXPECT_EQ(0xABCDEF01u, landmark.overrideColor);
  point.setDescription("");
  EXPECT_EQ(NONE, point.textId());
  EXPECT_TRUE(scene().landmarks().empty());

  point.setDrawAltimeter(true);
  ASSERT_NE(NONE, point.altimeterId());
  const korvStandin::AnimatedLine& line = scene().lines().at(point.altimeterId());
  // The altimeter is a vertical line from the handle's altitude down to 0.
  EXPECT_EQ(point.getAltitude(), line.altBegin);
  EXPECT_EQ(0.0, line.altEnd);
  EXPECT_EQ(0x80808080u, line.color1);
  EXPECT_EQ(3.0, line.lineWidth);
  EXPECT_EQ(50, line.arcSegments);
  point.hide();
  EXPECT_TRUE(scene().lines().empty());
}

std::unique_ptr<PUDrawLine> threePointLine(const korvCore::Vec3& start)
{
  auto line = std::make_unique<PUDrawLine>();
  for (int k = 0; k < 3; ++k)
  {
    // The line takes over the raw pointer, and its handles disappear together with it. The third
    // point alone gets an override colour, so a test can tell which end of a connector decides its
    // colour.
    auto* point = new PUDrawPoint(start.lat() + 1e-3 * k, start.lon(), start.alt());
    if (k == 2)
      point->setOverrideColor(true, 0x0000FFFFu);
    line->appendPoint(point);
  }
  return line;
}

TEST_F(EditHandlesTest, ConnectorsJoinConsecutivePoints)
{
  auto line = threePointLine(belowEye(8000.0));
  ASSERT_EQ(2u, line->connectorIds().size());
  const korvStandin::AnimatedLine& first = scene().lines().at(line->connectorIds()[0]);
  const korvStandin::AnimatedLine& second = scene().lines().at(line->connectorIds()[1]);
  EXPECT_EQ(line->getPoint(0)->getLatitude(), first.latBegin);
  EXPECT_EQ(line->getPoint(1)->getLatitude(), first.latEnd);
  EXPECT_EQ(0x00FF00A0u, first.color1);
  // A connector takes the override colour of the point it ends at, in both of its colours. The
  // first one ends at a point without an override and uses the line's colour.
  EXPECT_EQ(0x0000FFFFu, second.color1);
  EXPECT_EQ(0x0000FFFFu, second.color2);
  EXPECT_EQ(2.0, second.lineWidth);
  EXPECT_EQ(3u, scene().circles().size());
  // Without the middle point the two outer ones are joined directly, and both earlier connectors
  // must leave the scene.
  line->removePoint(1);
  EXPECT_EQ(1u, line->connectorIds().size());
  EXPECT_EQ(1u, scene().lines().size());
  line.reset();
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_TRUE(scene().circles().empty());
}

TEST_F(EditHandlesTest, ARefusedConnectorHidesTheLine)
{
  auto line = threePointLine(belowEye(8000.0));
  display().refuseNextLine();
  // The colour change redraws the connectors, and one refusal takes the whole line down: the other
  // connectors and the handles go as well, so no half-drawn line remains.
  line->setColor(0x123456FFu);
  EXPECT_FALSE(line->isShown());
  EXPECT_TRUE(line->connectorIds().empty());
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_TRUE(scene().circles().empty());
  // Appending to the hidden line shows it again, handles and connectors.
  line->appendPoint(new PUDrawPoint(line->getPoint(2)->getLatitude() + 1e-3, line->getPoint(2)->getLongitude(), 0.0));
  EXPECT_TRUE(line->isShown());
  EXPECT_EQ(3u, line->connectorIds().size());
  EXPECT_EQ(4u, scene().circles().size());
}

TEST_F(EditHandlesTest, ACopiedLineShowsConnectorsWithoutHandles)
{
  auto line = threePointLine(belowEye(8000.0));
  const PUDrawLine copy(*line);
  EXPECT_EQ(2u, copy.connectorIds().size());
  for (int k = 0; k < copy.getNumPoints(); ++k)
    EXPECT_FALSE(copy.getPoint(k)->isShown());
  EXPECT_EQ(3u, scene().circles().size());
  // Two connectors of the original and two of the copy. The circles stay at three because the
  // copied handles are hidden.
  EXPECT_EQ(4u, scene().lines().size());
}

TEST_F(EditHandlesTest, CircleTheHostRefusesLeavesTheHandleHidden)
{
  // Must come before the construction, because the constructor already asks for the circle. A
  // later show() simply asks again.
  display().refuseNextCircle();
  PUDrawPoint point(belowEye(8000.0));
  EXPECT_FALSE(point.isShown());
  point.show();
  EXPECT_TRUE(point.isShown());
}

TEST_F(EditHandlesTest, BearingDueEastOnTheEquatorIsHalfPi)
{
  const PUDrawPoint from(0.0, 0.3, 0.0);
  const PUDrawPoint east(0.0, 0.3001, 0.0);
  const PUDrawPoint north(0.0001, 0.3, 0.0);
  // Bearings are in radians, clockwise from north: east gives half pi, north 0 and south pi.
  EXPECT_NEAR(korvCore::HALF_PI, PUDrawLine::getBearing(from, east), 1e-9);
  EXPECT_NEAR(0.0, PUDrawLine::getBearing(from, north), 1e-9);
  EXPECT_NEAR(korvCore::PI, PUDrawLine::getBearing(north, from), 1e-9);
}
}
