// The shape model on the stand-in host: redraws through the host's GOG overlays,
// visibility, refused loads, line and fill properties, overlays, the prototype
// registry, the point converter and the default position.
#include <memory>

#include <gtest/gtest.h>

#include "framework/display/PIKorvidViews.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/ShapeRegistry.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "plugins/shapewright/tests/FakeShape.h"

namespace
{
using OverlayEditor::Overlay;
using OverlayEditor::PointConverter;
using OverlayEditor::Preferences;
using OverlayEditor::ShapeRegistry;
using swTest::FakeShape;

// Each shape is built from *prefs_, so prefs_ stays until they are gone. Shapes held as locals of
// a test go when its body returns, before TearDown() runs; a shape kept as a member of the fixture
// would still exist when prefs_ is released.
class ShapeModelTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    // Made after the base set-up and released before the base tear-down, so its whole life lies
    // inside the base fixture's.
    prefs_.reset(new Preferences);
  }
  void TearDown() override
  {
    prefs_.reset();
    EditorTest::TearDown();
  }

  // A two-point fake shape, shown and active.
  std::unique_ptr<FakeShape> drawnShape()
  {
    // The points go in first, so the overlay that appears once the shape is both active and shown
    // already has its line.
    std::unique_ptr<FakeShape> shape(new FakeShape(*prefs_));
    shape->points = {at(100, 100), at(200, 100)};
    shape->setActive(true);
    shape->setShown(true);
    return shape;
  }

  // Counts the overlays of the whole display, not one shape's, so an old overlay left behind by a
  // redraw would show as 2.
  std::size_t overlayCount() { return display().gogs().order().size(); }
  // A line counts if it starts with "ll ", so "start\nline\nll 1 2\nll 3 4\nend" gives 2. A line
  // shorter than three characters compares unequal and is no error.
  static int pointLines(const std::string& text)
  {
    int count = 0;
    for (const std::string& line : swTest::lines(text))
      count += line.compare(0, 3, "ll ") == 0 ? 1 : 0;
    return count;
  }

  std::unique_ptr<Preferences> prefs_;
};

TEST_F(ShapeModelTest, EveryChangeOfADrawnShapeReplacesItsOverlay)
{
  std::unique_ptr<FakeShape> shape = drawnShape();
  void* first = shape->hostOverlay();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(1u, overlayCount());
  // Copied now, because change() unloads this overlay and the old handle no longer finds its text.
  const std::string firstText = overlayText(first);
  EXPECT_NE(std::string::npos, firstText.find("start\nline\n"));

  shape->points.push_back(at(300, 100));
  shape->change();
  void* second = shape->hostOverlay();
  ASSERT_NE(nullptr, second);
  // The host must no longer know the old handle, which also demands that the new overlay got a
  // different one.
  EXPECT_EQ(nullptr, display().gogs().find(first));
  EXPECT_EQ(1u, overlayCount());
  EXPECT_EQ(2, pointLines(firstText));
  EXPECT_EQ(3, pointLines(overlayText(second)));
}

// Hiding unloads the shape's overlay and ends its tool's work; deactivating (the editor
// closed) keeps the overlay in the host, hidden, and activating shows that same overlay
// again unless the shape changed in between.
TEST_F(ShapeModelTest, HidingOnlyUnloadsAndEndsTheToolsWork)
{
  std::unique_ptr<FakeShape> shape = drawnShape();
  shape->tool().activate();
  ASSERT_TRUE(shape->tool().isActive());
  shape->setShown(false);
  EXPECT_EQ(nullptr, shape->hostOverlay());
  EXPECT_EQ(0u, overlayCount());
  EXPECT_FALSE(shape->tool().isActive());
  // Shown again while inactive: nothing is drawn.
  shape->setActive(false);
  shape->setShown(true);
  EXPECT_EQ(0u, overlayCount());
  shape->setActive(true);
  EXPECT_EQ(1u, overlayCount());
  // The handle stands for the overlay's identity from here on: the same handle after reactivation
  // means the kept overlay was shown again, a new one that it was rewritten.
  void* drawn = shape->hostOverlay();
  ASSERT_NE(nullptr, drawn);
  shape->setActive(false);
  EXPECT_EQ(drawn, shape->hostOverlay()) << "kept";
  ASSERT_EQ(1u, overlayCount());
  EXPECT_FALSE(display().gogs().find(drawn)->shown) << "hidden";
  shape->setActive(true);
  EXPECT_EQ(drawn, shape->hostOverlay()) << "shown again, not written anew";
  EXPECT_TRUE(display().gogs().find(drawn)->shown);
  // A change while inactive lets the kept overlay go; activating draws the shape anew.
  shape->setActive(false);
  // Toggling the current value makes this a real change whatever the default is.
  shape->setShowPoints(!shape->showPoints());
  EXPECT_EQ(nullptr, shape->hostOverlay());
  EXPECT_EQ(0u, overlayCount());
  shape->setActive(true);
  ASSERT_NE(nullptr, shape->hostOverlay());
  EXPECT_TRUE(display().gogs().find(shape->hostOverlay())->shown);
  EXPECT_EQ(1u, overlayCount());
  shape->setShown(false);
  EXPECT_EQ(0u, overlayCount());
}

TEST_F(ShapeModelTest, ARefusedLoadLeavesNoHandleAndTheNextChangeTriesAgain)
{
  std::unique_ptr<FakeShape> shape = drawnShape();
  PointConverter converter;
  // The host refuses an overlay attached to a platform it does not know.
  converter.setReferenceLla(at(640, 512), 4242);
  shape->setAttachedPlatformId(4242, &converter, false);
  EXPECT_EQ(nullptr, shape->hostOverlay());
  EXPECT_EQ(0u, overlayCount());

  // The converter is altered in place and not handed over again, so the retry has to see the new
  // reference through the converter given earlier. Platform 0 is what a fresh converter reports.
  converter.setReferenceLla(at(640, 512), 0);
  shape->change();
  EXPECT_NE(nullptr, shape->hostOverlay());
  EXPECT_EQ(1u, overlayCount());
}

TEST_F(ShapeModelTest, AShapeWithNothingToWriteIsNotDrawn)
{
  std::unique_ptr<FakeShape> shape = drawnShape();
  // The shape is already drawn, so a change with nothing to write must also take the earlier
  // overlay away, not leave it stale.
  shape->refuse = true;
  shape->change();
  EXPECT_EQ(nullptr, shape->hostOverlay());
  EXPECT_EQ(0u, overlayCount());
}

TEST_F(ShapeModelTest, DestroyingAShapeRemovesItsOverlay)
{
  // The returned pointer is a temporary, so the shape is destroyed at the end of this statement,
  // before the count below.
  drawnShape();
  EXPECT_EQ(0u, overlayCount());
}

TEST_F(ShapeModelTest, LineWidthIsTruncatedTowardZero)
{
  FakeShape shape(*prefs_);
  EXPECT_EQ(2, shape.lineWidth());
  // 2.9 tells truncation from rounding, which would give 3; -1.5 below tells it from rounding
  // down, which would give -2.
  shape.setLineWidth(2.9);
  EXPECT_EQ(2, shape.lineWidth());
  shape.setLineWidth(-1.5);
  EXPECT_EQ(-1, shape.lineWidth());
}

TEST_F(ShapeModelTest, ColoursArePackedRedFirst)
{
  FakeShape shape(*prefs_);
  EXPECT_EQ(0x00FF00A0u, shape.lineColor());
  EXPECT_EQ(0xFFFF00FFu, shape.fillColor());
  shape.setLineColor(255, 0, 0, 255);
  EXPECT_EQ(0xFF0000FFu, shape.lineColor());
  // Four different bytes fix the order: the first argument lands in the highest byte, the fourth
  // in the lowest. 255, 0, 0, 255 above packs to the same value in either direction.
  shape.setFillColor(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(0x11223344u, shape.fillColor());
}

TEST_F(ShapeModelTest, AnchorCentreRedrawsOnlyAnAttachedShape)
{
  std::unique_ptr<FakeShape> shape = drawnShape();
  void* before = shape->hostOverlay();
  shape->setAnchorCenter(false);
  EXPECT_FALSE(shape->anchorCenter());
  // A redraw would put a new handle here, so the unchanged one means that none took place.
  EXPECT_EQ(before, shape->hostOverlay());
}

TEST_F(ShapeModelTest, CopiesKeepTheSettingsButNotTheOverlayOrTheTool)
{
  std::unique_ptr<FakeShape> shape = drawnShape();
  shape->setName("One");
  shape->setLineColor(1, 2, 3, 4);
  std::unique_ptr<OverlayEditor::Shape> copy(shape->clone());
  EXPECT_EQ("One", copy->name());
  // The copy counts as shown yet has no overlay of its own, so the shown flag alone does not mean
  // that something is drawn.
  EXPECT_TRUE(copy->shown());
  EXPECT_EQ(0x01020304u, static_cast<FakeShape&>(*copy).lineColor());
  EXPECT_EQ(nullptr, static_cast<FakeShape&>(*copy).hostOverlay());
  EXPECT_NE(shape->mouseTool(), copy->mouseTool());
}

TEST_F(ShapeModelTest, CentreOfTheBoundingBox)
{
  FakeShape shape(*prefs_);
  // The lowest and highest y come from the opposite points to those of x and z. The centre is
  // (1+3)/2 = 2, (6+2)/2 = 4, (3+11)/2 = 7.
  shape.points = {korvCore::Vec3(1, 6, 3), korvCore::Vec3(3, 2, 11)};
  const korvCore::Vec3 centre = shape.centerPoint();
  EXPECT_EQ(korvCore::Vec3(2, 4, 7), centre);
}

TEST_F(ShapeModelTest, RegistryKeepsOnePrototypePerName)
{
  ShapeRegistry registry;
  FakeShape a(*prefs_);
  FakeShape b(*prefs_);
  FakeShape c(*prefs_);
  c.setName("Other");
  EXPECT_EQ(0u, registry.addPrototype(a));
  // b has the same default name as a, so it gets index 0 again and adds no entry; c was renamed
  // before it was added and gets 1.
  EXPECT_EQ(0u, registry.addPrototype(b));
  EXPECT_EQ(1u, registry.addPrototype(c));
  EXPECT_EQ(2u, registry.numPrototypes());
  // The registry hands out an object of its own, not the caller's a.
  EXPECT_NE(&a, registry.getShapeByIndex(0));
  EXPECT_EQ("Other", registry.getShapeByName("Other")->name());
  EXPECT_EQ(nullptr, registry.getShapeByName("None"));
  EXPECT_EQ(nullptr, registry.getShapeByIndex(registry.numPrototypes()));
  EXPECT_EQ(2u, registry.getShapes().size());
}

// The result is -1 with no shapes or when each one refuses, and 0 once one writes, even beside a
// refusing shape. Each call gets a fresh serializer, so no earlier output mixes in.
TEST_F(ShapeModelTest, OverlaySerializesWhenAnyShapeWrites)
{
  Overlay overlay;
  OverlayEditor::SerializeToGog empty;
  EXPECT_EQ(-1, overlay.serializeShapes(empty));

  auto* failing = new FakeShape(*prefs_);
  failing->refuse = true;
  overlay.addShape(failing);
  OverlayEditor::SerializeToGog one;
  EXPECT_EQ(-1, overlay.serializeShapes(one));

  auto* good = new FakeShape(*prefs_);
  good->points = {at(100, 100), at(200, 100)};
  overlay.addShape(good);
  OverlayEditor::SerializeToGog two;
  EXPECT_EQ(0, overlay.serializeShapes(two));
  std::ostringstream text;
  two.writeTo(text, 2);
  EXPECT_NE(std::string::npos, text.str().find("start\nline\n"));
}

TEST_F(ShapeModelTest, AddingAShapeAttachesActivatesAndShowsIt)
{
  Overlay overlay;
  auto* shape = new FakeShape(*prefs_);
  shape->points = {at(100, 100), at(200, 100)};
  overlay.addShape(shape);
  EXPECT_TRUE(shape->active());
  EXPECT_TRUE(shape->shown());
  EXPECT_NE(nullptr, shape->hostOverlay());
  // "Fake" is the name a FakeShape has until setName() is called.
  EXPECT_EQ(shape, overlay.findShape("Fake"));
  EXPECT_EQ(nullptr, overlay.findShape("Missing"));
}

// Ownership moves with the calls: clearShapes() deletes the shapes the overlay holds, while
// removeShape() gives the shape back undeleted.
TEST_F(ShapeModelTest, RemovingAndClearingShapes)
{
  Overlay overlay;
  auto* first = new FakeShape(*prefs_);
  auto* second = new FakeShape(*prefs_);
  overlay.addShape(first);
  overlay.addShape(second);
  FakeShape stranger(*prefs_);
  // A shape the overlay does not hold must be left alone; this one is on the stack, so deleting it
  // would be fatal.
  overlay.removeShape(&stranger);
  EXPECT_EQ(2u, overlay.shapes().size());
  overlay.removeShape(first);
  ASSERT_EQ(1u, overlay.shapes().size());
  EXPECT_EQ(second, overlay.shapes()[0]);
  // The removed shape is the caller's.
  std::unique_ptr<FakeShape> removed(first);
  EXPECT_EQ(0, removed->guiDeletions);

  // clearShapes(false) removes each panel before deleting the shape: count them on
  // a shape that outlives the clear through a copy of its counter.
  int deletions = 0;
  struct Counting : FakeShape
  {
    Counting(const Preferences& prefs, int& counter) : FakeShape(prefs), counter_(counter) {}
    // Reached only while the object is still a whole Counting: called from a base destructor, the
    // override would not run and the count would stay 0.
    void deleteGui() override { ++counter_; }
    int& counter_;
  };
  overlay.addShape(new Counting(*prefs_, deletions));
  overlay.clearShapes(false);
  EXPECT_EQ(1, deletions);
  EXPECT_TRUE(overlay.shapes().empty());
  overlay.addShape(new Counting(*prefs_, deletions));
  overlay.clearShapes(true);
  // Still 1, not 2: clearShapes(true) leaves out the deleteGui() call.
  EXPECT_EQ(1, deletions);
}

TEST_F(ShapeModelTest, PointConverterRoundTrip)
{
  PointConverter converter;
  korvCore::Vec3 reference;
  converter.getReferenceLla(reference);
  EXPECT_EQ(korvCore::Vec3(0, 0, 0), reference);
  EXPECT_EQ(0u, converter.refPlatformId());

  const korvCore::Vec3 origin = at(640, 512);
  converter.setReferenceLla(origin, 7);
  EXPECT_EQ(7u, converter.refPlatformId());
  korvCore::Vec3 xyz;
  converter.convertLlaToXyz(origin, xyz);
  EXPECT_NEAR(0.0, xyz.x(), 1e-6);
  EXPECT_NEAR(0.0, xyz.y(), 1e-6);
  korvCore::Vec3 east;
  // Positive x points east, so the longitude grows while the latitude stays within the tolerance;
  // the height of 5 must survive the way back too.
  converter.convertXyzToLla(korvCore::Vec3(1000.0, 0.0, 5.0), east);
  EXPECT_NEAR(origin.lat(), east.lat(), 1e-6);
  EXPECT_GT(east.lon(), origin.lon());
  korvCore::Vec3 back;
  converter.convertLlaToXyz(east, back);
  EXPECT_NEAR(1000.0, back.x(), 1e-6);
  EXPECT_NEAR(0.0, back.y(), 1e-6);
  EXPECT_NEAR(5.0, back.z(), 1e-6);
}

TEST_F(ShapeModelTest, DefaultPositionIsTheEyeAtAltitudeZero)
{
  double lat = 0.0, lon = 0.0, alt = 0.0;
  ASSERT_EQ(0, PIKorvid::getEyePosition(&lat, &lon, &alt));
  // Makes sure the eye is well above the ground, so the zero altitude expected below cannot be the
  // eye's own.
  ASSERT_GT(alt, 1000.0);
  korvCore::Vec3 position;
  OverlayEditor::Utils::getDefaultLla(position);
  EXPECT_EQ(korvCore::Vec3(lat, lon, 0.0), position);

  display().setWithholdEyePosition(true);
  // position is reused, so without an eye position the call must write zeros, not leave the
  // earlier result.
  OverlayEditor::Utils::getDefaultLla(position);
  EXPECT_EQ(korvCore::Vec3(0.0, 0.0, 0.0), position);
}
}
