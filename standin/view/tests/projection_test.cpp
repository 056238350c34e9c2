// The plan view's plate carree projection: pixels and positions, panning, zooming
// about a pixel, the date line, and the host camera range it stands for.

#include <cmath>

#include <gtest/gtest.h>

#include "standin/view/PlanProjection.h"

namespace
{
using korvStandinView::GeoPoint;
using korvStandinView::PlanProjection;

// The default size is odd in both directions, so the centre falls on a whole pixel: (801 - 1) / 2
// = 400 and (601 - 1) / 2 = 300. With an even size it lies between two pixels.
PlanProjection view(double lat, double lon, double scale, int w = 801, int h = 601)
{
  PlanProjection p;
  p.setSize(w, h);
  p.setCentre(GeoPoint{lat, lon});
  p.setScale(scale);
  return p;
}

TEST(PlanProjection, PixelsAndPositionsAreInverse)
{
  const struct
  {
    // Longitude grows with x, but latitude falls as y grows. At 0.1 degree per pixel, (410, 295)
    // is 10 pixels right and 5 pixels up from the middle, so 21.0 and 10.5 degrees.
    double x, y, lat, lon;
  } cases[] = {
      {400, 300, 10.0, 20.0},      // the middle pixel is the centre
      {0, 0, 10.0 + 30, 20.0 - 40},  // 0.1 degree per pixel
      {800, 600, 10.0 - 30, 20.0 + 40},
      {410, 295, 10.5, 21.0},
  };
  const PlanProjection p = view(10.0, 20.0, 0.1);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.x);
    const GeoPoint g = p.toGeo(c.x, c.y);
    EXPECT_NEAR(g.lat, c.lat, 1e-9);
    EXPECT_NEAR(g.lon, c.lon, 1e-9);
    const auto px = p.toPixel(GeoPoint{c.lat, c.lon});
    EXPECT_NEAR(px.first, c.x, 1e-7);
    EXPECT_NEAR(px.second, c.y, 1e-7);
  }
}

TEST(PlanProjection, EdgesAreHalfAPixelBeyondTheOuterPixelCentres)
{
  // Whole numbers are pixel centres, so 100 columns run from -0.5 to 99.5 with the middle at 49.5.
  // The view is 100 * 0.5 = 50 degrees wide and 25 high, giving edges at 25 and 12.5.
  const PlanProjection p = view(0.0, 0.0, 0.5, 100, 50);
  EXPECT_DOUBLE_EQ(p.west(), -25.0);
  EXPECT_DOUBLE_EQ(p.east(), 25.0);
  EXPECT_DOUBLE_EQ(p.north(), 12.5);
  EXPECT_DOUBLE_EQ(p.toGeo(-0.5, 0).lon, p.west());
  EXPECT_DOUBLE_EQ(p.toGeo(0, -0.5).lat, p.north());
}

TEST(PlanProjection, PositionsAcrossTheDateLineLandOnTheNearCopy)
{
  const PlanProjection p = view(0.0, 179.0, 0.01);
  const auto east = p.toPixel(GeoPoint{0.0, -179.0});  // 2 degrees east of the centre
  EXPECT_NEAR(east.first, 400 + 200, 1e-6);
  // Of the copies of a longitude, the one nearest the centre is taken: -179 + 360 = 181 lies 2
  // degrees from 179, while -179 lies 358 away.
  EXPECT_NEAR(p.nearestLongitude(-179.0), 181.0, 1e-12);
  EXPECT_NEAR(p.toGeo(600, 300).lon, 181.0, 1e-9);  // continuous, not wrapped
}

TEST(PlanProjection, ZoomKeepsTheGroundUnderThePixel)
{
  PlanProjection p = view(45.0, 7.0, 0.2);
  const GeoPoint before = p.toGeo(100, 50);
  // The factor multiplies the scale, and the centre must move to make up for it. The pixel lies
  // 300 columns left of the middle, 60 degrees before and 30 after, so the centre goes from 7 to
  // -23 degrees of longitude.
  p.zoomAbout(100, 50, 0.5);
  EXPECT_DOUBLE_EQ(p.scale(), 0.1);
  const GeoPoint after = p.toGeo(100, 50);
  EXPECT_NEAR(after.lat, before.lat, 1e-9);
  EXPECT_NEAR(after.lon, before.lon, 1e-9);
}

TEST(PlanProjection, PanMovesTheGroundWithTheMouse)
{
  PlanProjection p = view(0.0, 0.0, 1.0);
  const GeoPoint under = p.toGeo(300, 200);
  // Positive x carries the ground right and negative y carries it up, so what was under (300, 200)
  // must now be under (325, 190).
  p.panPixels(25, -10);
  const GeoPoint moved = p.toGeo(325, 190);
  EXPECT_NEAR(moved.lat, under.lat, 1e-12);
  EXPECT_NEAR(moved.lon, under.lon, 1e-12);
}

TEST(PlanProjection, CentreAndScaleStayInRange)
{
  PlanProjection p = view(0.0, 0.0, 1.0);
  // Latitude is clamped to the pole, whereas longitude wraps: 190 - 360 = -170.
  p.setCentre(GeoPoint{95.0, 190.0});
  EXPECT_DOUBLE_EQ(p.centre().lat, 90.0);
  EXPECT_DOUBLE_EQ(p.centre().lon, -170.0);
  // A latitude that is not a number is refused, and the one set before stays.
  p.setCentre(GeoPoint{NAN, 3.0});
  EXPECT_DOUBLE_EQ(p.centre().lat, 90.0);
  // Values that are no scale leave the old one in place; the finite positive ones below are
  // clamped to the limits instead.
  for (double bad : {0.0, -1.0, static_cast<double>(NAN), static_cast<double>(INFINITY)})
  {
    p.setScale(bad);
    EXPECT_DOUBLE_EQ(p.scale(), 1.0);
  }
  p.setScale(1e-12);
  EXPECT_DOUBLE_EQ(p.scale(), PlanProjection::kFinestScale);
  p.setScale(100.0);
  EXPECT_DOUBLE_EQ(p.scale(), PlanProjection::kCoarsestScale);
}

TEST(PlanProjection, CameraRangeAndScaleAreInverse)
{
  PlanProjection p = view(0.0, 0.0, 0.25, 800, 600);
  // 600 pixels of 0.25 degree: 150 degrees of latitude seen through 45 degrees.
  const double range = p.rangeForScale(45.0);
  // Half the ground height over the tangent of half the angle. The height of 600 pixels counts,
  // not the width of 800.
  EXPECT_NEAR(range, 150.0 * korvStandinView::kMetresPerDegree / (2.0 * std::tan(22.5 * M_PI / 180.0)), 1e-6);
  EXPECT_NEAR(p.scaleForRange(range, 45.0), 0.25, 1e-12);
  // A camera range of 10 km through 45 degrees shows 8.28 km of ground in 600 pixels.
  EXPECT_NEAR(p.scaleForRange(10000.0, 45.0) * 600 * korvStandinView::kMetresPerDegree, 8284.27, 0.01);
}

TEST(PlanProjection, TheWorldFitsTheView)
{
  PlanProjection p = view(12.0, 34.0, 0.001, 720, 720);
  p.showWorld();
  // The width needs 360 / 720 = 0.5 degree per pixel and the height just 180 / 720 = 0.25. The
  // coarser one is taken so that both fit, which puts the top edge at 180, beyond the pole. The
  // centre goes back to 0, 0.
  EXPECT_DOUBLE_EQ(p.scale(), 0.5);
  EXPECT_DOUBLE_EQ(p.west(), -180.0);
  EXPECT_DOUBLE_EQ(p.north(), 180.0);
}
}
