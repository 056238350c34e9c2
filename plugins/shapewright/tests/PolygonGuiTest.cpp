// The line and polygon panel through the stand-in host's widgets: the style rows,
// the Draw check and what a change does to the shape.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PICanvas.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/PointsGui.h"
#include "plugins/shapewright/PolygonGui.h"
#include "plugins/shapewright/PolygonMouseTool.h"
#include "plugins/shapewright/PolygonShape.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/StyleGui.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::PolygonGui;
using OverlayEditor::PolygonShape;

// The panel takes this callback by reference, so it has to outlive the panel. The test below
// declares it first for that reason.
struct CountingChange : OverlayEditor::BaseShapeGui::ChangeCallback
{
  void operator()() override { ++count; }
  int count = 0;
};

class PolygonGuiTest : public swTest::EditorTest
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
    // The mouse tool belongs to the shape, so the manager lets go of it before the shape is
    // destroyed. The shape in turn goes before the dialog and preferences its panel was built
    // with.
    manager().clearMouseTool();
    shape_.reset();
    dialog_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }
  // Builds a shape with vertices at pixels (100, 500), (300, 600) and (500, 500), then creates and
  // fills its panel. A second call replaces the shape, so earlier references and panel pointers
  // become invalid.
  PolygonShape& shape(PolygonShape::Subtype subtype)
  {
    shape_.reset(new PolygonShape(*prefs_, subtype));
    for (int i = 0; i < 3; ++i)
      shape_->insertPointAtIndex(static_cast<unsigned long>(i), at(100 + 200 * i, 500 + 100 * (i % 2)));
    shape_->setActive(true);
    shape_->createGui(prefs_.get(), dialog_.get());
    // The panel has to exist before it can be filled, so this follows createGui.
    shape_->fillGui();
    return *shape_;
  }
  void* handle(PIGUI::PIWindow* widget) { return widget->hostObject; }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<PIGUI::PIDialogBox> dialog_;
  std::unique_ptr<PolygonShape> shape_;
};

TEST_F(PolygonGuiTest, EveryStyleOrDrawChangeCallsTheShapeOnce)
{
  CountingChange change;
  std::unique_ptr<PolygonGui> gui(new PolygonGui(prefs_.get(), PolygonShape::POLYGON, dialog_.get(), change));
  ASSERT_NE(nullptr, gui->fillStyle());
  ASSERT_TRUE(driver().setNumber(handle(gui->lineStyle()->widthSpinner), 3));
  EXPECT_EQ(1, change.count);
  ASSERT_TRUE(driver().pickColor(handle(gui->lineStyle()->colorWell), 0x11223344u));
  EXPECT_EQ(2, change.count);
  ASSERT_TRUE(driver().toggle(handle(gui->fillStyle()->filledCheck)));
  EXPECT_EQ(3, change.count);
  ASSERT_TRUE(driver().pickColor(handle(gui->fillStyle()->colorWell), 0x55667788u));
  EXPECT_EQ(4, change.count);
  ASSERT_TRUE(driver().toggle(handle(gui->drawButton())));
  EXPECT_EQ(5, change.count);

  int width = 0;
  unsigned int color = 0;
  gui->getLineStyle(width, color);
  EXPECT_EQ(3, width);
  EXPECT_EQ(0x11223344u, color);
  bool filled = false;
  gui->getFillStyle(filled, color);
  EXPECT_TRUE(filled);
  EXPECT_EQ(0x55667788u, color);
  // A single toggle turned Draw on, so a panel built without a shape starts with it cleared. The
  // same holds for Filled above.
  EXPECT_TRUE(gui->drawCheck());

  const korvStandin::Widget* spinner = driver().widget(handle(gui->lineStyle()->widthSpinner));
  EXPECT_EQ(1, spinner->minimum);
  EXPECT_EQ(10, spinner->maximum);

  // Both a null argument and a pointer to null must be accepted.
  PolygonGui::destroy(nullptr);
  PolygonGui* none = nullptr;
  PolygonGui::destroy(&none);
  // The unique_ptr gives up ownership first, otherwise it would delete the panel a second time
  // after destroy. destroy also sets the caller's pointer to null.
  PolygonGui* raw = gui.release();
  PolygonGui::destroy(&raw);
  EXPECT_EQ(nullptr, raw);
}

TEST_F(PolygonGuiTest, ALinePanelHasNoFillRow)
{
  PolygonShape& line = shape(PolygonShape::LINE);
  PolygonGui* gui = line.gui();
  ASSERT_NE(nullptr, gui);
  EXPECT_EQ(nullptr, gui->fillStyle());
  // The search uses the label's full text, tooltip included. If that wording changes in the panel,
  // it has to change here too, or the search would come back empty even with a fill row present.
  EXPECT_TRUE(driver().findAll(handle(gui->frame()), korvStandin::WidgetKind::Label,
                               "Filled:\tColor in shape using the fill color, otherwise draw as wireframe")
                  .empty());
  gui->setFillStyle(true, 0x12345678u);
  bool filled = false;
  // 7 is a marker: it must still be there afterwards, which shows that getFillStyle leaves the
  // colour alone when there is no fill row.
  unsigned int color = 7;
  gui->getFillStyle(filled, color);
  EXPECT_FALSE(filled);
  EXPECT_EQ(7u, color);
  // The line's style reached the panel, and the points list has the shape.
  int width = 0;
  gui->getLineStyle(width, color);
  EXPECT_EQ(2, width);
  EXPECT_EQ(0x00FF00A0u, color);
  EXPECT_EQ("Point 1 of 3", driver().widget(handle(gui->points()->groupBox()))->text);
}

TEST_F(PolygonGuiTest, PanelChangesRedrawTheShapeAndDrawClearedHidesIt)
{
  PolygonShape& polygon = shape(PolygonShape::POLYGON);
  manager().setCurrentMouseTool(&polygon.polygonTool(), true);
  // shape() filled the panel before the tool was started, so it is filled again to show the
  // shape's present state. The Draw check must be on for the rest of the test.
  polygon.fillGui();
  PolygonGui* gui = polygon.gui();
  ASSERT_TRUE(gui->drawCheck());
  ASSERT_NE(nullptr, polygon.hostOverlay());

  ASSERT_TRUE(driver().setNumber(handle(gui->lineStyle()->widthSpinner), 5));
  EXPECT_EQ(5, polygon.lineWidth());
  ASSERT_TRUE(driver().toggle(handle(gui->fillStyle()->filledCheck)));
  ASSERT_TRUE(driver().pickColor(handle(gui->fillStyle()->colorWell), 0x0000FFFFu));
  EXPECT_TRUE(polygon.filled());
  const std::string text = overlayText(polygon.hostOverlay());
  EXPECT_EQ("5", swTest::valueOf(text, "linewidth"));
  EXPECT_EQ("true", swTest::valueOf(text, "filled"));
  // The panel's colour has red in the highest byte and alpha in the lowest, while the overlay text
  // has the order reversed: 0x0000FFFF, opaque blue, becomes 0xffff0000.
  EXPECT_EQ("hex 0xffff0000", swTest::valueOf(text, "fillcolor"));
  // Any panel change ends the tool's work.
  EXPECT_FALSE(polygon.polygonTool().isActive());
  // Only the shape's own overlay is left, so the tool's helper graphics went when it was ended.
  EXPECT_EQ(1u, display().gogs().order().size());

  ASSERT_TRUE(driver().toggle(handle(gui->drawButton())));
  EXPECT_FALSE(polygon.shown());
  EXPECT_EQ(nullptr, polygon.hostOverlay());
  EXPECT_TRUE(display().gogs().order().empty());

  // A point typed in the points list moves the vertex.
  prefs_->setGeodeticUnits(UTILS::UNITS_DEGREES);
  // Draw was switched off above and has to be on again, or there would be no host overlay to read
  // the moved vertex from.
  ASSERT_TRUE(driver().toggle(handle(gui->drawButton())));
  ASSERT_TRUE(driver().typeText(handle(gui->points()->pointEditor().llaPanel().latitudeField()), "34.2"));
  EXPECT_NEAR(34.2 * swTest::kDegToRad, polygon.pointAtIndex(0).lat(), 1e-12);
  // The trailing space ends the number, so a latitude such as 34.25 would not match.
  EXPECT_NE(std::string::npos, overlayText(polygon.hostOverlay()).find("ll 34.2 "));

  // This destroys the panel, so the local gui pointer must not be used after it.
  polygon.deleteGui();
  EXPECT_EQ(nullptr, polygon.gui());
}
}
