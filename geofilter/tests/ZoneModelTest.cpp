// The zone attributes, equality, copies and the factory.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "geofilter/GeoFilterClasses.h"
#include "geofilter/tests/GeoFilterTest.h"

namespace
{
using geoTest::rad;

// Builds small circle, polygon and volume zones and checks what they report back after
// construction, setters, cloning and clearing. The two helpers return zones with known values, so
// a test changes one property and watches a single effect. A polygon or volume needs its vertices
// first and then validatePolygon or createVolume, both of which return 0 on success, before
// inRegion gives a meaningful answer. The revision test runs its changes from a table, in order,
// on three shared zones.
std::unique_ptr<UTILS::GeoFilterCircleImpl> circle(const std::string& name, double radius)
{
  auto c = std::make_unique<UTILS::GeoFilterCircleImpl>(name);
  c->setOrigin(rad(36.85), rad(-76.29), 0.0);
  c->setRadius(radius);
  c->setColor(0xff0000ffu);
  return c;
}

// latShift moves only the first vertex, so a test can make two squares that differ in a single
// coordinate. The polygon comes back unvalidated; callers that need real inRegion answers must
// call validatePolygon themselves.
std::unique_ptr<UTILS::GeoFilter2DPolygonImpl> square(const std::string& name, double latShift = 0.0)
{
  auto p = std::make_unique<UTILS::GeoFilter2DPolygonImpl>(name);
  p->setOrigin(rad(1.0), rad(1.0), 0.0);
  p->addVertex(rad(1.0) + latShift, rad(1.0));
  p->addVertex(rad(1.0), rad(1.01));
  p->addVertex(rad(1.01), rad(1.01));
  p->addVertex(rad(1.01), rad(1.0));
  return p;
}

TEST(ZoneModel, ConstructionDefaults)
{
  UTILS::GeoFilterCircleImpl c("Harbour");
  EXPECT_EQ(UTILS::GeoFilter::GEO_FILTER_CIRCLE, c.getType());
  EXPECT_EQ("Harbour", c.getName());
  EXPECT_TRUE(c.getInsideRegion());
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(0xFFFFFFFFu, c.getColor());
  EXPECT_EQ(2.0, c.getWidth());
  EXPECT_EQ(10000.0, c.getRadius());
  EXPECT_EQ(UTILS::GeoFilter::GEO_FILTER_2D_POLYGON, UTILS::GeoFilter2DPolygonImpl("p").getType());
  EXPECT_EQ(UTILS::GeoFilter::GEO_FILTER_3D_VOLUME, UTILS::GeoFilter3DVolumeImpl("v").getType());
}

TEST(ZoneModel, OnlyVolumesKeepTheOriginAltitude)
{
  UTILS::GeoFilterCircleImpl c("c");
  UTILS::GeoFilter2DPolygonImpl p("p");
  UTILS::GeoFilter3DVolumeImpl v("v");
  // All three zones get the same 500.0 through the base interface, so any difference in the stored
  // altitude comes from the zone's own type.
  for (UTILS::GeoFilter* zone : std::vector<UTILS::GeoFilter*>{&c, &p, &v})
    zone->setOrigin(0.5, -1.2, 500.0);
  EXPECT_EQ(0.0, c.getRefAlt());
  EXPECT_EQ(0.0, p.getRefAlt());
  EXPECT_EQ(500.0, v.getRefAlt());
  EXPECT_EQ(0.5, v.getRefLat());
  EXPECT_EQ(-1.2, v.getRefLon());
}

TEST(ZoneModel, FactoryMakesEachKindByType)
{
  std::unique_ptr<UTILS::GeoFilter> c(UTILS::GeoFilterFactory::createFilter(UTILS::GeoFilter::GEO_FILTER_CIRCLE));
  // ASSERT stops the test here on a null or wrong type, because the next lines dereference c.
  ASSERT_NE(nullptr, dynamic_cast<UTILS::GeoFilterCircleImpl*>(c.get()));
  EXPECT_EQ("", c->getName());
  EXPECT_EQ(10000.0, dynamic_cast<UTILS::GeoFilterCircle&>(*c).getRadius());
  std::unique_ptr<UTILS::GeoFilter> p(UTILS::GeoFilterFactory::createFilter(UTILS::GeoFilter::GEO_FILTER_2D_POLYGON));
  EXPECT_NE(nullptr, dynamic_cast<UTILS::GeoFilter2DPolygonImpl*>(p.get()));
  std::unique_ptr<UTILS::GeoFilter> v(UTILS::GeoFilterFactory::createFilter(UTILS::GeoFilter::GEO_FILTER_3D_VOLUME));
  EXPECT_NE(nullptr, dynamic_cast<UTILS::GeoFilter3DVolumeImpl*>(v.get()));
  // A number that matches no zone kind gives null instead of a default zone, so callers must check
  // the result.
  EXPECT_EQ(nullptr, UTILS::GeoFilterFactory::createFilter(static_cast<UTILS::GeoFilter::GeoFilterType_t>(3)));
  EXPECT_EQ(nullptr, UTILS::GeoFilterFactory::createFilter(static_cast<UTILS::GeoFilter::GeoFilterType_t>(-1)));
}

TEST(ZoneModel, CircleEquality)
{
  const auto base = circle("Harbour", 100.000);
  struct Case
  {
    const char* what;
    std::unique_ptr<UTILS::GeoFilterCircleImpl> other;
    bool equal;
  };
  // Case holds a unique_ptr and can't be copied, which rules out filling the vector from an
  // initializer list; each case is moved in instead.
  std::vector<Case> cases;
  // Radii are compared with a tolerance: a difference of 0.009 still counts as equal, while 0.02
  // in the next case does not.
  cases.push_back({"radius 100.009", circle("Harbour", 100.009), true});
  cases.push_back({"radius 100.02", circle("Harbour", 100.02), false});
  // The sense, visibility and width all differ here and the zones are still equal, so areEqual
  // must not be used to detect changes to those three.
  auto keepOut = circle("Harbour", 100.0);
  keepOut->setInsideRegion(false);
  keepOut->setVisible(false);
  keepOut->setWidth(7.0);
  cases.push_back({"keep-out, hidden, wider", std::move(keepOut), true});
  cases.push_back({"other name", circle("harbour", 100.0), false});
  auto colour = circle("Harbour", 100.0);
  colour->setColor(0xff0000fe);
  cases.push_back({"other colour", std::move(colour), false});
  auto moved = circle("Harbour", 100.0);
  // The origin is held far tighter than the radius: 2e-10 rad, roughly a millimetre on the ground,
  // is already a difference.
  moved->setOrigin(rad(36.85) + 2e-10, rad(-76.29), 0.0);
  cases.push_back({"origin 2e-10 rad away", std::move(moved), false});
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.equal, base->areEqual(c.other.get()));
    // Asked from both sides, since the answer must not depend on which zone is the receiver.
    EXPECT_EQ(c.equal, c.other->areEqual(base.get()));
  }
  EXPECT_FALSE(base->areEqual(nullptr));
  // A shared name is not enough; zones of different kinds compare unequal.
  EXPECT_FALSE(base->areEqual(square("Harbour").get()));
}

TEST(ZoneModel, PolygonEqualityComparesVerticesExactly)
{
  const auto a = square("Square");
  EXPECT_TRUE(a->areEqual(square("Square").get()));
  // The gap between rad(1.0) and the next double above it. Added to the first latitude it changes
  // only the last bit, so even the smallest tolerance on vertices would make this test fail.
  const double lastBit = std::nextafter(rad(1.0), 1.0) - rad(1.0);
  EXPECT_FALSE(a->areEqual(square("Square", lastBit).get()));
  EXPECT_FALSE(a->areEqual(circle("Square", 1.0).get()));
}

TEST(ZoneModel, ClonesAreIndependentAndKeepValidation)
{
  auto p = square("Square");
  // Validation has to come before the clone, since the test checks that the copy inherits the
  // validated state.
  ASSERT_EQ(0, p->validatePolygon(-0.01f));
  p->setColor(0x11223344u);
  p->setInsideRegion(false);
  std::unique_ptr<UTILS::GeoFilter> copy(p->clone());
  ASSERT_NE(nullptr, dynamic_cast<UTILS::GeoFilter2DPolygonImpl*>(copy.get()));
  EXPECT_TRUE(p->areEqual(copy.get()));
  EXPECT_FALSE(copy->getInsideRegion());
  // Validated: the far point is outside (an unvalidated copy would hold it).
  EXPECT_FALSE(copy->inRegion(rad(20.0), rad(20.0), 0.0));
  // The sense was set to false above, yet an inner point still gives true: inRegion reports
  // geometry only, and the caller must apply the sense.
  EXPECT_TRUE(copy->inRegion(rad(1.005), rad(1.005), 0.0));
  // Moving the original must leave the copy's origin at 1 degree, which shows that the two share
  // no state.
  p->setOrigin(rad(2.0), rad(2.0), 0.0);
  EXPECT_NEAR(rad(1.0), copy->getRefLat(), 1e-15);

  auto v = std::make_unique<UTILS::GeoFilter3DVolumeImpl>("Box");
  v->setOrigin(rad(1.0), rad(1.0), 0.0);
  // Adds the same four corners at altitude 0 and again at 500, giving eight vertices. The altitude
  // 250 checked below is then within the box and 900 is above it.
  for (const double alt : {0.0, 500.0})
  {
    v->addVertex(rad(1.0), rad(1.0), alt);
    v->addVertex(rad(1.0), rad(1.01), alt);
    v->addVertex(rad(1.01), rad(1.01), alt);
    v->addVertex(rad(1.01), rad(1.0), alt);
  }
  ASSERT_EQ(0, v->createVolume());
  std::unique_ptr<UTILS::GeoFilter> volumeCopy(v->clone());
  EXPECT_TRUE(volumeCopy->inRegion(rad(1.005), rad(1.005), 250.0));
  EXPECT_FALSE(volumeCopy->inRegion(rad(1.005), rad(1.005), 900.0));
  EXPECT_TRUE(v->areEqual(volumeCopy.get()));

  auto c = circle("Circle", 1000.0);
  std::unique_ptr<UTILS::GeoFilter> circleCopy(c->clone());
  c->setRadius(5.0);
  EXPECT_EQ(1000.0, dynamic_cast<UTILS::GeoFilterCircle&>(*circleCopy).getRadius());
}

// An unvalidated polygon excludes nothing, so after clearVertices even the point at 20 degrees
// counts as inside. Code that clears a polygon must add vertices and validate again before relying
// on inRegion.
TEST(ZoneModel, ClearingVerticesInvalidates)
{
  auto p = square("Square");
  ASSERT_EQ(0, p->validatePolygon(-0.01f));
  p->clearVertices();
  EXPECT_TRUE(p->getVertices().empty());
  EXPECT_FALSE(p->areVerticesClockwise());
  EXPECT_TRUE(p->inRegion(rad(20.0), rad(20.0), 0.0));
}

// Every member that changes a zone moves its revision on (a view that drew the zone
// learns of a change a plug-in made directly); reading it does not.
TEST(ZoneModel, EveryChangeOfAZoneMovesItsRevisionOn)
{
  auto c = circle("Harbour", 1000.0);
  auto p = square("Reef");
  auto v = std::make_unique<UTILS::GeoFilter3DVolumeImpl>("Box");
  struct Row
  {
    const char* what;
    const UTILS::GeoFilter* zone;
    std::function<void()> change;
  };
  // The rows run in order and their effects add up: the circle ends hidden, renamed and centred at
  // 10, 20 degrees, which the reads after the loop rely on. The results of validatePolygon and
  // createVolume are ignored, because the revision must rise even for a volume with one vertex.
  const Row rows[] = {
      {"visibility", c.get(), [&] { c->setVisible(false); }},
      {"name", c.get(), [&] { c->setName("Port"); }},
      {"colour", c.get(), [&] { c->setColor(0x00ff0080u); }},
      {"width", c.get(), [&] { c->setWidth(4.0); }},
      {"sense", c.get(), [&] { c->setInsideRegion(false); }},
      {"origin", c.get(), [&] { c->setOrigin(rad(10.0), rad(20.0), 0.0); }},
      {"radius", c.get(), [&] { c->setRadius(5000.0); }},
      {"a polygon's origin", p.get(), [&] { p->setOrigin(rad(1.0), rad(1.5), 0.0); }},
      {"a polygon's vertex", p.get(), [&] { p->addVertex(rad(1.02), rad(1.0)); }},
      {"a polygon's validation", p.get(), [&] { p->validatePolygon(-1.0f); }},
      {"a polygon's vertices cleared", p.get(), [&] { p->clearVertices(); }},
      {"a volume's origin", v.get(), [&] { v->setOrigin(rad(1.0), rad(1.0), 0.0); }},
      {"a volume's vertex", v.get(), [&] { v->addVertex(rad(1.0), rad(1.0), 0.0); }},
      {"a volume made", v.get(), [&] { v->createVolume(); }},
      {"a volume's vertices cleared", v.get(), [&] { v->clearVertices(); }},
  };
  for (const Row& row : rows)
  {
    // Taken afresh for each row, because several rows change the same zone and each must raise the
    // revision by itself.
    const std::uint64_t before = row.zone->revision();
    row.change();
    EXPECT_GT(row.zone->revision(), before) << row.what;
  }
  const std::uint64_t now = c->revision();
  EXPECT_EQ(c->getColor(), 0x00ff0080u);
  EXPECT_TRUE(c->inRegion(rad(10.0), rad(20.0), 0.0));
  EXPECT_EQ(c->revision(), now) << "read, not changed";
}
}
