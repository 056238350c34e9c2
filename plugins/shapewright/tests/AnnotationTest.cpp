// Annotations: the GOG text they write, their mouse tool driven by the stand-in's
// mouse events and their panel driven through its widgets.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gui/PIButton.h"
#include "framework/gui/PIDialogBox.h"
#include "framework/gui/PITextField.h"
#include "plugins/shapewright/AnnotationGui.h"
#include "plugins/shapewright/AnnotationShape.h"
#include "plugins/shapewright/PointEditGui.h"
#include "plugins/shapewright/Preferences.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"

namespace
{
using OverlayEditor::AnnotationGui;
using OverlayEditor::AnnotationShape;
using OverlayEditor::BaseMouseTool;

// Gives each test preferences, a shown dialog to hold the panel and, on request, one annotation.
// The shape is built from the preferences and its panel lives in the dialog, so both have to
// outlast it.
class AnnotationTest : public swTest::EditorTest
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
    // The current tool may belong to the shape, so the manager lets go of it before the shape is
    // destroyed. The dialog and the preferences follow, in the reverse order of their use.
    manager().clearMouseTool();
    shape_.reset();
    dialog_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }
  // Makes a fresh annotation that is active and shown but has no point yet. A second call in a
  // test destroys the first shape, and references to it go with it.
  AnnotationShape& shape()
  {
    shape_.reset(new AnnotationShape(*prefs_));
    shape_->setActive(true);
    shape_->setShown(true);
    return *shape_;
  }
  // Creates the panel and fills it from the shape, so that the widgets start out with the shape's
  // values.
  AnnotationGui& gui(AnnotationShape& s)
  {
    s.createGui(prefs_.get(), dialog_.get());
    s.fillGui();
    return *s.gui();
  }
  void* handle(PIGUI::PIWindow* widget) { return widget->hostObject; }
  // Reads the GOG text back from the host's overlay, so it checks what was really drawn and not
  // the shape's fields.
  std::string text() { return overlayText(shape_->hostOverlay()); }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<PIGUI::PIDialogBox> dialog_;
  std::unique_ptr<AnnotationShape> shape_;
};

TEST_F(AnnotationTest, WritesNothingUntilPlacedThenARedText)
{
  AnnotationShape& s = shape();
  EXPECT_EQ(nullptr, s.hostOverlay());
  s.mouseSetPosition(at(100, 500));
  const std::string gog = text();
  EXPECT_EQ("annotation Text", swTest::lines(gog).at(2)) << gog;
  // Red is the format's default colour, which the writer leaves out.
  EXPECT_EQ("", swTest::valueOf(gog, "linecolor")) << gog;
  EXPECT_EQ("arialbd.ttf", swTest::valueOf(gog, "fontname")) << gog;
  EXPECT_EQ("8", swTest::valueOf(gog, "fontsize")) << gog;
  // A rename redraws at once.
  s.setName("Landing zone");
  EXPECT_EQ("annotation Landing zone", swTest::lines(text()).at(2));
  // Packed as red, green, blue, alpha, 0x00FF00FF is opaque green, which differs from the default
  // red and so has to be written.
  s.setColor(0x00FF00FFu);
  s.setFontSize(14);
  // The same name set again redraws the overlay with the new colour and size before text() reads
  // it.
  s.setName("Landing zone");
  EXPECT_NE("", swTest::valueOf(text(), "linecolor"));
  EXPECT_EQ("14", swTest::valueOf(text(), "fontsize"));
  // A text has one point and no extent, so both corners of its box are that point.
  EXPECT_EQ(s.position(), s.boundingBox().first);
  EXPECT_EQ(s.position(), s.boundingBox().second);
}

TEST_F(AnnotationTest, PressDragAndReleasePlaceItAtTheRelease)
{
  AnnotationShape& s = shape();
  manager().setCurrentMouseTool(&s.annotationTool(), true);
  EXPECT_EQ(BaseMouseTool::DRAWING, s.annotationTool().state());
  drag(100, 500, 300, 600);
  ASSERT_TRUE(s.hasPoint());
  // The press at (100, 500) leaves no trace: the position is that of the release.
  EXPECT_EQ(at(300, 600), s.position());
  EXPECT_EQ(BaseMouseTool::EDITING, s.annotationTool().state());
  EXPECT_NE(nullptr, s.hostOverlay());
  // The handle is grabbed and moved.
  move(300, 600);
  EXPECT_EQ(BaseMouseTool::HOVERING, s.annotationTool().state());
  // The press falls on the handle being hovered over, so the drag moves the point by way of the
  // tool's editing state.
  press(300, 600);
  move(320, 610);
  release(320, 610);
  EXPECT_EQ(at(320, 610), s.position());
  // Deactivated while hovering, activated again: the handle works as before.
  move(320, 610);
  manager().clearMouseTool();
  EXPECT_EQ(BaseMouseTool::IDLE, s.annotationTool().state());
  manager().setCurrentMouseTool(&s.annotationTool(), true);
  // The shape already has its point, so the tool goes straight to EDITING and not back to DRAWING.
  EXPECT_EQ(BaseMouseTool::EDITING, s.annotationTool().state());
  move(320, 610);
  EXPECT_EQ(BaseMouseTool::HOVERING, s.annotationTool().state());
  press(320, 610);
  move(340, 610);
  release(340, 610);
  EXPECT_EQ(at(340, 610), s.position());
}

TEST_F(AnnotationTest, ThePanelOffersTheFontsAndSizes)
{
  AnnotationShape& s = shape();
  AnnotationGui& panel = gui(s);
  const korvStandin::Widget* menu = driver().widget(handle(panel.fontSelector().fontMenu));
  ASSERT_EQ(29u, menu->choices.size());
  EXPECT_EQ("andalemo.ttf", menu->choices.front());
  EXPECT_EQ("verdanaz.ttf", menu->choices.back());
  // The panel shows the font and size of a fresh shape, the same two that the first test finds in
  // the GOG text.
  EXPECT_EQ("arialbd.ttf", panel.fontName());
  EXPECT_EQ(8, panel.fontSize());
  const korvStandin::Widget* spinner = driver().widget(handle(panel.fontSelector().sizeSpinner));
  EXPECT_EQ(1, spinner->minimum);
  // The largest 32-bit int: the spinner sets no upper limit of its own.
  EXPECT_EQ(2147483647, spinner->maximum);
  // 0 lies below the minimum, so the shape gets 1; the largest int further down arrives unchanged.
  ASSERT_TRUE(driver().setNumber(handle(panel.fontSelector().sizeSpinner), 0));
  EXPECT_EQ(1, s.fontSize());
  ASSERT_TRUE(driver().setNumber(handle(panel.fontSelector().sizeSpinner), 2147483647));
  EXPECT_EQ(2147483647, s.fontSize());
  ASSERT_TRUE(driver().choose(handle(panel.fontSelector().fontMenu), 8));
  EXPECT_EQ("cour.ttf", s.fontName());
  // Four different bytes, so that a swapped channel would show.
  ASSERT_TRUE(driver().pickColor(handle(panel.colorWell()), 0x11223344u));
  EXPECT_EQ(0x11223344u, s.color());
}

TEST_F(AnnotationTest, APanelPositionBeforePlacingIsStoredNotDrawn)
{
  AnnotationShape& s = shape();
  AnnotationGui& panel = gui(s);
  // The field takes degrees and the shape keeps radians: 34.2 degrees are about 0.5969.
  ASSERT_TRUE(driver().typeText(handle(panel.pointEditor().llaPanel().latitudeField()), "34.2"));
  EXPECT_NEAR(34.2 * swTest::kDegToRad, s.position().lat(), 1e-12);
  // A stored position does not count as a placed point, and without one nothing is drawn.
  EXPECT_FALSE(s.hasPoint());
  EXPECT_EQ(nullptr, s.hostOverlay());
  // Once placed, the panel shows and moves it.
  s.mouseSetPosition(at(100, 500));
  // 1e-9 radian of latitude is about 6 mm on the ground.
  EXPECT_NEAR(at(100, 500).lat(), panel.position().lat(), 1e-9);
  // The shape starts out shown, so the first toggle hides it and takes its overlay from the host;
  // the second draws it again.
  ASSERT_TRUE(driver().toggle(handle(panel.drawButton())));
  EXPECT_FALSE(s.shown());
  EXPECT_EQ(nullptr, s.hostOverlay());
  ASSERT_TRUE(driver().toggle(handle(panel.drawButton())));
  EXPECT_NE(nullptr, s.hostOverlay());
  // The reference held in panel must not be used after this.
  s.deleteGui();
  EXPECT_EQ(nullptr, s.gui());
}
}
