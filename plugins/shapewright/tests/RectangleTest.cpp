// Rectangles and triangles: what they hand the stand-in host, the box helpers
// checked against GeographicLib's GeodSolve, the mouse tool driven by the
// stand-in's mouse events, the panel through its widgets, and attaching.
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Calculations.h"
#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/RectangleGui.h"
#include "plugins/shapewright/RectangleMouseTool.h"
#include "plugins/shapewright/RectangleShape.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "pluginutils/PUDrawPoint.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace rectangleTestFile
{

namespace
{
using OverlayEditor::BaseMouseTool;
using OverlayEditor::RectangleGui;
using OverlayEditor::RectangleShape;
using swTest::kDegToRad;
using swTest::kPi;

struct DoneCounter
{
  int count = 0;
  int onDone(PIObject*, void*)
  {
    ++count;
    return 1;
  }
};

double metresBetween(const korvCore::Vec3& a, const korvCore::Vec3& b)
{
  return korvCore::sodanoInverse(a.lat(), a.lon(), 0.0, b.lat(), b.lon());
}

class RectangleTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
    dialog_.reset(new PIGUI::PIDialogBox("Shape", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    dialog_->show();
  }
  void TearDown() override
  {
    manager().clearMouseTool();
    shapes_.clear();
    dialog_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }
  RectangleShape& shape(RectangleShape::Subtype subtype)
  {
    shapes_.emplace_back(new RectangleShape(*prefs_, subtype));
    shapes_.back()->setActive(true);
    shapes_.back()->setShown(true);
    return *shapes_.back();
  }
  RectangleGui& gui(RectangleShape& s)
  {
    s.createGui(prefs_.get(), dialog_.get());
    s.fillGui();
    return *s.gui();
  }
  // The points of the shape's GOG block, as written.
  std::vector<std::string> points(const RectangleShape& s)
  {
    std::vector<std::string> out;
    for (const std::string& line : swTest::lines(overlayText(s.hostOverlay())))
      if (line.compare(0, 3, "ll ") == 0)
        out.push_back(line.substr(3));
    return out;
  }
  static std::string ll(const korvCore::Vec3& p)
  {
    std::ostringstream text;
    text << std::setprecision(10) << p.lat() * 57.29577951308232 << " " << p.lon() * 57.29577951308232 << " " << p.alt();
    return text.str();
  }
  // Reads the polygon back from the serializer's text.
  std::vector<korvCore::Vec3> readPoints(const RectangleShape& s)
  {
    std::vector<korvCore::Vec3> out;
    for (const std::string& p : points(s))
    {
      std::istringstream in(p);
      double lat = 0, lon = 0, alt = 0;
      in >> lat >> lon >> alt;
      out.emplace_back(lat * kDegToRad, lon * kDegToRad, alt);
    }
    return out;
  }

  const korvCore::Vec3 origin_{34.1 * kDegToRad, -117.2 * kDegToRad, 0.0};
  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<PIGUI::PIDialogBox> dialog_;
  std::vector<std::unique_ptr<RectangleShape>> shapes_;
};

TEST_F(RectangleTest, ARectangleIsWrittenAsItsFourCornersInOrder)
{
  RectangleShape& box = shape(RectangleShape::RECTANGLE);
  box.setFirstCorner(korvCore::Vec3(0.1, 0.2, 100.0));
  OverlayEditor::SerializeToGog serializer;
  EXPECT_EQ(1, box.serialize(serializer));
  EXPECT_FALSE(box.hasLastCorner());
  EXPECT_EQ(nullptr, box.hostOverlay());
  box.setLastCorner(korvCore::Vec3(0.3, 0.5, 300.0));
  EXPECT_EQ("polygon", swTest::lines(overlayText(box.hostOverlay())).at(2));
  EXPECT_EQ((std::vector<std::string>{ll({0.1, 0.2, 100.0}), ll({0.1, 0.5, 200.0}), ll({0.3, 0.5, 300.0}),
                                      ll({0.3, 0.2, 200.0})}),
            points(box));

  RectangleShape& empty = shape(RectangleShape::RECTANGLE);
  empty.setLastCorner(korvCore::Vec3(0.1, 0.2, 100.0));
  EXPECT_EQ(empty.firstCorner(), empty.lastCorner());
  EXPECT_EQ(std::vector<std::string>(4, ll({0.1, 0.2, 100.0})), points(empty));
}

TEST_F(RectangleTest, TrianglesInscribedInTheirBox)
{
  struct Case
  {
    const char* name;
    double east, north;  // of the last corner from the first, metres
    bool wide;
  };
  const Case cases[] = {
      {"wider than high", 1000.0, 700.0, true},
      {"higher than wide", 1000.0, 1500.0, false},
      {"last corner south-west", -1000.0, -700.0, true},
  };
  // Near the equator, and where steps east or west leave their parallel most.
  for (const double latitude : {0.001, 34.0 * kPi / 180.0, 60.0 * kPi / 180.0})
  {
    for (const Case& c : cases)
    {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(latitude));
      RectangleShape& triangle = shape(RectangleShape::TRIANGLE);
      const korvCore::Vec3 c1(latitude, 0.5, 50.0);
      const korvCore::Vec3 c2 = RectangleGui::calcCornerPoint(c1, c.east, c.north);
      triangle.setFirstCorner(c1);
      triangle.setLastCorner(c2);
      const std::vector<korvCore::Vec3> p = readPoints(triangle);
      ASSERT_EQ(3u, p.size());
      for (const korvCore::Vec3& point : p)
        EXPECT_DOUBLE_EQ(50.0, point.alt());
      const double a = metresBetween(p[0], p[1]), b = metresBetween(p[1], p[2]), d = metresBetween(p[2], p[0]);
      // The size follows the box (away from the equator within the few decimetres per
      // kilometre by which a box's width and height differ from distances along
      // parallels and meridians); the sides are equal within 1 cm.
      const double side = c.wide ? std::fabs(c.north) / std::cos(kPi / 6.0) : std::fabs(c.east);
      EXPECT_NEAR(side, a, latitude < 0.01 ? 0.01 : 5e-4 * side);
      EXPECT_NEAR(a, b, 0.01);
      EXPECT_NEAR(a, d, 0.01);
      const double middleLon = (c1.lon() + c2.lon()) / 2.0;
      if (c.wide)
      {
        // Base on the first corner's latitude, apex on the last's at the middle longitude.
        EXPECT_NEAR(c1.lat(), p[0].lat(), 1e-7);
        EXPECT_NEAR(c1.lat(), p[1].lat(), 1e-7);
        EXPECT_NEAR(c2.lat(), p[2].lat(), 1e-9);
        EXPECT_NEAR(middleLon, p[2].lon(), 1e-9);
        // The base runs from the first point towards the last corner's side.
        EXPECT_EQ(c.east > 0, p[1].lon() > p[0].lon());
        EXPECT_EQ(c.east > 0, p[0].lon() < middleLon);
      }
      else
      {
        EXPECT_NEAR(middleLon, p[2].lon(), 1e-9);
        EXPECT_NEAR(c2.lon(), p[1].lon(), 1e-9);
        EXPECT_EQ(c.north > 0, p[2].lat() > p[0].lat());
      }
    }
  }
}

TEST_F(RectangleTest, ShortCursorTexts)
{
  prefs_->setPrecision(1);
  RectangleShape& box = shape(RectangleShape::RECTANGLE);
  RectangleShape& triangle = shape(RectangleShape::TRIANGLE);
  EXPECT_EQ("", box.getShortPointText(origin_));
  box.setFirstCorner(origin_);
  triangle.setFirstCorner(origin_);
  const korvCore::Vec3 west = RectangleGui::calcCornerPoint(origin_, -120.0, 45.0);
  EXPECT_EQ("W: -120.0 m H: 45.0 m", box.getShortPointText(west));
  EXPECT_EQ("Dist: -120.0 m", triangle.getShortPointText(west));
}

TEST_F(RectangleTest, OffsetsAndCornerPointsAsGeodSolve)
{
  // Rows: azimuth (deg), distance (m), latitude and longitude (deg) of the point
  // reached from 34.1 N 117.2 W.
  const auto rows = swTest::fixtureRows("corner_points.txt");
  ASSERT_GE(rows.size(), 32u);
  // korvCore's geodesics agree with GeodSolve within 1 mm plus 5e-8 of the distance,
  // and 2e-6 degrees of azimuth.
  auto reach = [](double metres) { return 1e-3 + 9e-8 * metres; };
  for (const auto& row : rows)
  {
    const double azimuth = swTest::number(row[0]) * kDegToRad;
    const double distance = swTest::number(row[1]);
    SCOPED_TRACE(row[0] + " deg, " + row[1] + " m");
    const korvCore::Vec3 expected(swTest::number(row[2]) * kDegToRad, swTest::number(row[3]) * kDegToRad, 0.0);
    const double east = distance * std::sin(azimuth);
    const double north = distance * std::cos(azimuth);
    const korvCore::Vec3 corner = RectangleGui::calcCornerPoint(origin_, east, north);
    EXPECT_LT(metresBetween(expected, corner), reach(distance));
    double width = 0, height = 0;
    RectangleGui::calcWidthHeight(origin_, expected, width, height);
    EXPECT_NEAR(east, width, reach(distance));
    EXPECT_NEAR(north, height, reach(distance));
    // And back to the same point.
    EXPECT_LT(metresBetween(expected, RectangleGui::calcCornerPoint(origin_, width, height)), 1e-3);
  }
  // North 0: due east (or west), and no offset is the origin.
  korvCore::Vec3 east = RectangleGui::calcCornerPoint(origin_, 10.0, 0.0);
  double azimuth = 0;
  korvCore::sodanoInverse(origin_.lat(), origin_.lon(), 0.0, east.lat(), east.lon(), &azimuth);
  EXPECT_NEAR(kPi / 2.0, azimuth, 1e-9);
  EXPECT_NEAR(10.0, metresBetween(origin_, east), 1e-9);
  EXPECT_EQ(origin_, RectangleGui::calcCornerPoint(origin_, 0.0, 0.0));
}

TEST_F(RectangleTest, TheMouseToolDrawsAndEditsTheBox)
{
  DoneCounter done;
  manager().setDrawDoneCallback(makeCallbackFunctor(&done, &DoneCounter::onDone));
  RectangleShape& box = shape(RectangleShape::RECTANGLE);
  OverlayEditor::RectangleMouseTool& tool = box.rectangleTool();
  manager().setCurrentMouseTool(&tool, true);
  EXPECT_EQ(BaseMouseTool::DRAWING, tool.state());

  // A click on one spot: no box.
  move(100, 500);
  press(100, 500);
  EXPECT_TRUE(box.hasFirstCorner());
  release(100, 500);
  EXPECT_FALSE(box.hasFirstCorner());
  EXPECT_EQ(BaseMouseTool::DRAWING, tool.state());
  // A release where there is no position clears the shape.
  press(100, 500);
  move(100, 5);
  release(100, 5);
  EXPECT_FALSE(box.hasFirstCorner());

  drag(100, 500, 400, 700);
  EXPECT_EQ(at(100, 500), box.firstCorner());
  EXPECT_EQ(at(400, 700), box.lastCorner());
  EXPECT_EQ(BaseMouseTool::EDITING, tool.state());
  EXPECT_EQ(4u, points(box).size());

  // Grab the last corner and move it.
  move(401, 701);
  ASSERT_EQ(BaseMouseTool::HOVERING, tool.state());
  press(401, 701);
  move(500, 800);
  release(500, 800);
  EXPECT_EQ(at(500, 800), box.lastCorner());
  EXPECT_EQ(BaseMouseTool::EDITING, tool.state());

  rightPress(0, 0);
  rightPress(0, 0);
  tool.deactivate();
  EXPECT_EQ(1, done.count);

  // Activating on a complete box starts editing with both handles shown.
  manager().setCurrentMouseTool(&tool, true);
  EXPECT_EQ(BaseMouseTool::EDITING, tool.state());
  EXPECT_TRUE(tool.firstHandle()->isShown());
  EXPECT_TRUE(tool.lastHandle()->isShown());
  EXPECT_EQ(1u, display().gogs().order().size());
  rightPress(0, 0);
  EXPECT_EQ(2, done.count);
  manager().setDrawDoneCallback(nullptr);
}

TEST_F(RectangleTest, ATinyBoxGivesTheFirstHandleAndHiddenHandlesGiveTheShortText)
{
  RectangleShape& box = shape(RectangleShape::RECTANGLE);
  box.setFirstCorner(at(300, 500));
  box.setLastCorner(at(305, 503));
  manager().setCurrentMouseTool(&box.rectangleTool(), true);
  move(303, 502);
  ASSERT_EQ(BaseMouseTool::HOVERING, box.rectangleTool().state());
  EXPECT_EQ(box.rectangleTool().firstHandle(), box.rectangleTool().hoverPoint());
  manager().clearMouseTool();

  RectangleShape& quick = shape(RectangleShape::TRIANGLE);
  quick.setShowPoints(false);
  manager().setCurrentMouseTool(&quick.rectangleTool(), true);
  move(100, 500);
  press(100, 500);
  move(300, 500);
  preDraw();
  EXPECT_FALSE(quick.rectangleTool().firstHandle()->isShown());
  EXPECT_EQ(0u, quick.rectangleTool().cursorPoint()->getDescription().find("Dist: ")) <<
      quick.rectangleTool().cursorPoint()->getDescription();
  release(300, 500);
  EXPECT_FALSE(quick.rectangleTool().lastHandle()->isShown());
}

TEST_F(RectangleTest, ThePanelKeepsTheBoxAcrossAnchorsAndModes)
{
  // Attached, the panel shows east, north and up offsets in metres at the
  // preference precision (0.1 mm here).
  prefs_->setPrecision(4);
  const unsigned long host = platform("host");
  OverlayEditor::PointConverter converter;
  converter.setReferenceLla(origin_, host);
  RectangleShape& box = shape(RectangleShape::RECTANGLE);
  box.setFirstCorner(origin_);
  box.setLastCorner(RectangleGui::calcCornerPoint(origin_, 80.0, 60.0));
  box.setAnchorCenter(false);
  box.setAttachedPlatformId(host, &converter, false);
  const korvCore::Vec3 c1 = box.firstCorner();
  const korvCore::Vec3 c2 = box.lastCorner();
  RectangleGui& panel = gui(box);
  ASSERT_FALSE(panel.isAnchorCenter());
  EXPECT_LT(metresBetween(c1, panel.getFirstCorner()), 1e-3);

  // Width/height mode, then the centre anchor and back.
  ASSERT_TRUE(driver().toggle(panel.widthHeightRadio()->hostObject));
  EXPECT_FALSE(panel.cornerMode());
  EXPECT_EQ("80.0000", panel.widthEntry().field()->getValueText());
  ASSERT_TRUE(driver().choose(panel.anchorMenu()->hostObject, 0));
  EXPECT_TRUE(panel.isAnchorCenter());
  EXPECT_LT(metresBetween(c1, panel.getFirstCorner()), 1e-3);
  ASSERT_TRUE(driver().choose(panel.anchorMenu()->hostObject, 1));
  EXPECT_LT(metresBetween(c1, panel.getFirstCorner()), 1e-3);
  EXPECT_LT(metresBetween(c1, box.firstCorner()), 1e-3);
  EXPECT_LT(metresBetween(c2, box.lastCorner()), 1e-3);

  // Switching the mode alone changes nothing.
  void* overlay = box.hostOverlay();
  ASSERT_TRUE(driver().toggle(panel.cornerRadio()->hostObject));
  EXPECT_TRUE(panel.cornerMode());
  EXPECT_EQ(overlay, box.hostOverlay());

  // A south-west last corner gives negative width and height.
  box.mouseSetLastCorner(RectangleGui::calcCornerPoint(box.firstCorner(), -30.0, -20.0));
  EXPECT_NEAR(-30.0, swTest::number(panel.widthEntry().field()->getValueText()), 1e-3);
  EXPECT_NEAR(-20.0, swTest::number(panel.heightEntry().field()->getValueText()), 1e-3);

  // A unit change relabels only.
  const std::string width = panel.widthEntry().field()->getValueText();
  prefs_->setRangeUnits(UTILS::UNITS_KILOMETERS);
  box.notifyPrefsUpdate();
  EXPECT_EQ("km", driver().widget(panel.widthEntry().unitsLabel()->hostObject)->text);
  EXPECT_EQ(width, panel.widthEntry().field()->getValueText());
}

TEST_F(RectangleTest, AZeroHeightBoxStaysZeroHeight)
{
  RectangleShape& box = shape(RectangleShape::RECTANGLE);
  box.setFirstCorner(origin_);
  box.setLastCorner(RectangleGui::calcCornerPoint(origin_, 50.0, 30.0));
  RectangleGui& panel = gui(box);
  ASSERT_TRUE(panel.isAnchorCenter());
  ASSERT_TRUE(driver().toggle(panel.widthHeightRadio()->hostObject));
  panel.setDrawCheck(true);
  panel.widthEntry().setValue("200");
  ASSERT_TRUE(driver().typeText(panel.heightEntry().field()->hostObject, "0"));
  double width = 0, height = 0;
  RectangleGui::calcWidthHeight(box.firstCorner(), box.lastCorner(), width, height);
  EXPECT_NEAR(200.0, width, 1e-6);
  // Both corners on one latitude (the geodesic between them bulges 2 mm north).
  EXPECT_NEAR(0.0, height, 1e-2);
  EXPECT_NEAR(box.firstCorner().lat(), box.lastCorner().lat(), 1e-12);
}

TEST_F(RectangleTest, AttachingMovesTheBoxOntoThePlatform)
{
  const unsigned long a = platform("A");
  const unsigned long b = platform("B");
  OverlayEditor::PointConverter converter;
  const korvCore::Vec3 reference(origin_.lat() + 0.01, origin_.lon() + 0.01, 0.0);
  converter.setReferenceLla(reference, a);
  struct Case
  {
    bool anchorCenter;
    double east, north;
  };
  for (const Case& c : {Case{true, 300.0, 200.0}, Case{false, 300.0, 200.0}, Case{true, 0.0, 200.0}})
  {
    SCOPED_TRACE(std::to_string(c.anchorCenter) + " " + std::to_string(c.east));
    RectangleShape& box = shape(RectangleShape::RECTANGLE);
    box.setFirstCorner(origin_);
    box.setLastCorner(RectangleGui::calcCornerPoint(origin_, c.east, c.north));
    box.setAnchorCenter(c.anchorCenter);
    box.setAttachedPlatformId(a, &converter, true);
    double width = 0, height = 0;
    RectangleGui::calcWidthHeight(box.firstCorner(), box.lastCorner(), width, height);
    // Offsets on the ellipsoid do not add up exactly: a few mm on a 360 m box.
    EXPECT_NEAR(c.east, width, 1e-2);
    EXPECT_NEAR(c.north, height, 1e-2);
    if (c.anchorCenter)
    {
      double east = 0, north = 0;
      RectangleGui::calcWidthHeight(reference, box.firstCorner(), east, north);
      EXPECT_NEAR(-c.east / 2.0, east, 1e-6);
      EXPECT_NEAR(-c.north / 2.0, north, 1e-6);
    }
    else
    {
      EXPECT_LT(metresBetween(reference, box.firstCorner()), 1e-9);
    }
    EXPECT_EQ("xy", swTest::lines(overlayText(box.hostOverlay())).at(3).substr(0, 2));
    // Attaching elsewhere while attached changes nothing.
    const korvCore::Vec3 first = box.firstCorner();
    box.setAttachedPlatformId(b, &converter, true);
    EXPECT_EQ(a, box.attachedPlatformId());
    EXPECT_EQ(first, box.firstCorner());
  }
}
}

}  // namespace rectangleTestFile
