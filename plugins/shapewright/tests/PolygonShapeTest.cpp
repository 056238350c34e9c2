// The line and polygon shape: what it hands the stand-in host, its points list
// side with indexes beyond the end, and attaching to a platform.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::PointConverter;
using OverlayEditor::PolygonShape;
using swTest::kDegToRad;

class PolygonShapeTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
  }
  void TearDown() override
  {
    prefs_.reset();
    EditorTest::TearDown();
  }
  // Takes degrees and gives radians, the unit of the shape's points; the altitude passes through
  // unchanged.
  static korvCore::Vec3 deg(double lat, double lon, double alt = 0.0)
  {
    return korvCore::Vec3(lat * kDegToRad, lon * kDegToRad, alt);
  }
  // Counts lines that start with the word and a following space. The space is part of the
  // comparison, so "line" does not count a "linecolor 4" line, and a match inside a line, as in
  // "centerll", does not count either.
  static int count(const std::string& text, const std::string& word)
  {
    int n = 0;
    for (const std::string& line : swTest::lines(text))
      n += line.compare(0, word.size() + 1, word + " ") == 0 ? 1 : 0;
    return n;
  }
  // A square about 200 m across around a centre.
  static std::vector<korvCore::Vec3> square(const korvCore::Vec3& centre)
  {
    // Half a side in radians. At latitude 34, 0.001 degree is about 111 m north to south but about
    // 92 m east to west, so the figure is slightly taller than wide.
    const double d = 0.001 * kDegToRad;
    // Corners run southwest, southeast, northeast, northwest. The southern pair lies at 10 m and
    // the northern pair at 30 m, so a lost or swapped altitude would show.
    return {korvCore::Vec3(centre.lat() - d, centre.lon() - d, 10.0), korvCore::Vec3(centre.lat() - d, centre.lon() + d, 10.0),
            korvCore::Vec3(centre.lat() + d, centre.lon() + d, 30.0), korvCore::Vec3(centre.lat() + d, centre.lon() - d, 30.0)};
  }
  // Appends in order: the index is the current point count, read afresh for each point, which is
  // one past the last point.
  static void fill(PolygonShape& shape, const std::vector<korvCore::Vec3>& points)
  {
    for (const korvCore::Vec3& point : points)
      shape.insertPointAtIndex(shape.getNumPoints(), point);
  }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
};

TEST_F(PolygonShapeTest, NothingIsDrawnBeforeTheShapeHasItsPoints)
{
  // One subtype with the smallest number of points that gives an overlay and the keyword expected
  // in its text.
  struct Case
  {
    PolygonShape::Subtype subtype;
    const char* name;
    unsigned long needed;
    const char* keyword;
  };
  for (const Case& c : {Case{PolygonShape::LINE, "Line", 2, "line"}, Case{PolygonShape::POLYGON, "Polygon", 3, "polygon"}})
  {
    SCOPED_TRACE(c.name);
    PolygonShape shape(*prefs_, c.subtype);
    EXPECT_EQ(c.name, shape.name());
    shape.setActive(true);
    shape.setShown(true);
    // Stops one point short: a line is tried with one point, a polygon with one and then two.
    for (unsigned long n = 1; n < c.needed; ++n)
    {
      // The shape holds n - 1 points here, so index n lies one beyond the append position. The
      // insert still has to append, which the point count in the text confirms later.
      shape.insertPointAtIndex(n, deg(34.1, -117.2 + 0.01 * n, 5.0));
      EXPECT_EQ(nullptr, shape.hostOverlay()) << n << " points";
      OverlayEditor::SerializeToGog serializer;
      // Serializing too few points reports 1, matching the absent overlay.
      EXPECT_EQ(1, shape.serialize(serializer));
    }
    // The last needed point brings up the overlay by itself; no further call asks for a redraw.
    shape.insertPointAtIndex(c.needed, deg(34.2, -117.2, 5.0));
    const std::string text = overlayText(shape.hostOverlay());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(c.keyword, swTest::lines(text).at(2));
    EXPECT_EQ(static_cast<int>(c.needed), count(text, "ll"));
    EXPECT_EQ(std::string(c.name), swTest::valueOf(text, "3d name"));
    // One overlay in the second round also shows that the line shape took its own overlay with it
    // when it went out of scope.
    EXPECT_EQ(1u, display().gogs().order().size());
  }
}

TEST_F(PolygonShapeTest, IndexesAtAndBeyondTheEnd)
{
  PolygonShape shape(*prefs_, PolygonShape::POLYGON);
  const korvCore::Vec3 a = deg(1, 1), b = deg(2, 2), c = deg(3, 3), d = deg(4, 4), e = deg(5, 5);
  fill(shape, {a, b, c});
  // Inserting at 0 shifts the others up: a b c becomes d a b c.
  shape.insertPointAtIndex(0, d);
  ASSERT_EQ(4u, shape.getNumPoints());
  EXPECT_EQ(d, shape.pointAtIndex(0));
  EXPECT_EQ(a, shape.pointAtIndex(1));
  shape.insertPointAtIndex(4, e);
  EXPECT_EQ(e, shape.pointAtIndex(4));
  // Setting a point beyond the end appends it, however far out the index is. With five points,
  // index 7 lands at 5; with six, index 70 lands at 6. No gap is filled with made-up points.
  shape.mouseSetPointAtIndex(7, a);
  shape.setPointAtIndex(70, b);
  ASSERT_EQ(7u, shape.getNumPoints());
  EXPECT_EQ(a, shape.pointAtIndex(5));
  EXPECT_EQ(b, shape.pointAtIndex(6));
  // Deleting beyond the end is ignored, unlike setting, which appends.
  shape.deletePointAtIndex(9);
  EXPECT_EQ(7u, shape.getNumPoints());
  shape.deletePointAtIndex(0);
  EXPECT_EQ(a, shape.pointAtIndex(0));

  // Reading beyond the end gives a default point while no converter has been handed over.
  EXPECT_EQ(korvCore::Vec3(), shape.pointAtIndex(10));
  PointConverter converter;
  converter.setReferenceLla(deg(34.1, -117.2, 50.0), 7);
  // After this call the same read gives the converter's reference position instead. The last
  // argument is false, so existing points are not recentred.
  shape.setAttachedPlatformId(0, &converter, false);
  EXPECT_EQ(deg(34.1, -117.2, 50.0), shape.pointAtIndex(10));
}

TEST_F(PolygonShapeTest, AttachingOnTheHostKeepsEachCornersOffsetFromTheCentre)
{
  const korvCore::Vec3 centre = deg(34.1, -117.2, 20.0);
  // 1000 / 92276 is about 0.0108 degree of longitude.
  const korvCore::Vec3 platform = deg(34.1, -117.2 + 1000.0 / 92276.0, 0.0);  // about 1 km east
  const unsigned long id = this->platform("P");
  PointConverter converter;
  converter.setReferenceLla(platform, id);

  for (bool onHost : {true, false})
  {
    SCOPED_TRACE(onHost ? "centred on the host" : "kept in place");
    PolygonShape shape(*prefs_, PolygonShape::POLYGON);
    fill(shape, square(centre));
    shape.setActive(true);
    shape.setShown(true);
    PointConverter fromCentre;
    // The shape's own centre, taken before the attach, becomes the origin from which the old
    // corner offsets are measured.
    fromCentre.setReferenceLla(shape.centerPoint(), 0);
    std::vector<korvCore::Vec3> before;
    // Saved now because the attach may move the points.
    for (unsigned long i = 0; i < 4; ++i)
      before.push_back(shape.pointAtIndex(i));

    shape.setAttachedPlatformId(id, &converter, onHost);
    EXPECT_EQ(id, shape.attachedPlatformId());
    for (unsigned long i = 0; i < 4; ++i)
    {
      if (onHost)
      {
        korvCore::Vec3 was, now;
        // The old corner relative to the old centre must equal the new corner relative to the
        // platform, on all three axes. The shape is thus shifted, not turned or scaled.
        fromCentre.convertLlaToXyz(before[i], was);
        converter.convertLlaToXyz(shape.pointAtIndex(i), now);
        EXPECT_NEAR(was.x(), now.x(), 1e-6) << i;
        EXPECT_NEAR(was.y(), now.y(), 1e-6) << i;
        EXPECT_NEAR(was.z(), now.z(), 1e-6) << i;
      }
      else
      {
        // With the flag false the corners stay where they were; 1e-12 radian is a few micrometres
        // on the ground.
        EXPECT_NEAR(before[i].lat(), shape.pointAtIndex(i).lat(), 1e-12) << i;
        EXPECT_NEAR(before[i].lon(), shape.pointAtIndex(i).lon(), 1e-12) << i;
      }
    }
    // The host draws it relative to the platform.
    const std::string text = overlayText(shape.hostOverlay());
    // Once attached, points are written as "xy" offsets instead of "ll" positions, whether or not
    // the shape was moved.
    EXPECT_EQ(4, count(text, "xy"));
    ASSERT_NE(nullptr, display().gogs().find(shape.hostOverlay()));
    EXPECT_EQ(id, display().gogs().find(shape.hostOverlay())->host);
  }
}

TEST_F(PolygonShapeTest, DetachKeepsThePointsAndTheNextAttachMovesFromThere)
{
  PolygonShape shape(*prefs_, PolygonShape::LINE);
  fill(shape, square(deg(34.1, -117.2)));
  shape.setActive(true);
  shape.setShown(true);
  const unsigned long first = platform("A");
  const unsigned long second = platform("B");
  PointConverter converter;
  converter.setReferenceLla(deg(34.2, -117.2), first);
  // Centres the line on the first platform, giving the positions that the rest of the test starts
  // from.
  shape.setAttachedPlatformId(first, &converter, true);
  std::vector<korvCore::Vec3> attached;
  for (unsigned long i = 0; i < 4; ++i)
    attached.push_back(shape.pointAtIndex(i));

  // A second platform while attached: ignored.
  shape.setAttachedPlatformId(second, &converter, true);
  // Changing platforms therefore needs a detach first.
  EXPECT_EQ(first, shape.attachedPlatformId());

  // Id 0 detaches, and no converter is needed for it. The points must stay exactly equal, while
  // the overlay goes back to "ll" lines.
  shape.setAttachedPlatformId(0, nullptr, false);
  EXPECT_EQ(0u, shape.attachedPlatformId());
  for (unsigned long i = 0; i < 4; ++i)
    EXPECT_EQ(attached[i], shape.pointAtIndex(i));
  EXPECT_EQ(4, count(overlayText(shape.hostOverlay()), "ll"));

  // Attaching again, to a platform 0.1 degree further north, moves from the last positions.
  converter.setReferenceLla(deg(34.3, -117.2), second);
  shape.setAttachedPlatformId(second, &converter, true);
  for (unsigned long i = 0; i < 4; ++i)
  {
    // The offsets are carried over as distances, and the same distance spans slightly more
    // longitude further north. For a half side of 0.001 degree that is about 2e-8 radian, well
    // inside the 2e-7 allowed.
    EXPECT_NEAR(attached[i].lat() + 0.1 * kDegToRad, shape.pointAtIndex(i).lat(), 2e-7) << i;
    EXPECT_NEAR(attached[i].lon(), shape.pointAtIndex(i).lon(), 2e-7) << i;
  }

  // An empty shape takes the id without a redraw.
  PolygonShape empty(*prefs_, PolygonShape::LINE);
  empty.setActive(true);
  empty.setShown(true);
  empty.setAttachedPlatformId(first, &converter, true);
  EXPECT_EQ(first, empty.attachedPlatformId());
  EXPECT_EQ(nullptr, empty.hostOverlay());
}

TEST_F(PolygonShapeTest, ACopyOfADrawnShapeIsDrawnAtOnce)
{
  PolygonShape prototype(*prefs_, PolygonShape::POLYGON);
  fill(prototype, square(deg(34.1, -117.2)));
  // The caller owns the clone. A copy of a shape that is not yet active has no overlay.
  std::unique_ptr<OverlayEditor::Shape> idle(prototype.clone());
  EXPECT_EQ(nullptr, idle->hostOverlay());

  prototype.setActive(true);
  prototype.setShown(true);
  prototype.setLineWidth(4);
  // The active and shown state is copied too, so the clone puts up its own overlay without further
  // calls. The handles differ, but the text, line width included, is the same.
  std::unique_ptr<OverlayEditor::Shape> copy(prototype.clone());
  ASSERT_NE(nullptr, copy->hostOverlay());
  EXPECT_NE(prototype.hostOverlay(), copy->hostOverlay());
  EXPECT_EQ(overlayText(prototype.hostOverlay()), overlayText(copy->hostOverlay()));
  EXPECT_EQ("4", swTest::valueOf(overlayText(copy->hostOverlay()), "linewidth"));
  auto* polygon = dynamic_cast<PolygonShape*>(copy.get());
  ASSERT_NE(nullptr, polygon);
  EXPECT_EQ(PolygonShape::POLYGON, polygon->subtype());
  // Each copy has its own drawing tool; a shared one would tie the copy to the prototype.
  EXPECT_NE(&prototype.polygonTool(), &polygon->polygonTool());

  // clear() drops the points and the overlay.
  polygon->clear();
  EXPECT_EQ(0u, polygon->getNumPoints());
  EXPECT_EQ(nullptr, polygon->hostOverlay());
}
}
