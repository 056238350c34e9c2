// Every shape kind written as the editor saves it, read back into shapes, and
// written again: the text comes back byte for byte. The shapes are drawn with their
// mouse tools through the stand-in host's mouse events. The texts written are kept
// as fixtures (all_shapes.gog, attached_shapes.gog) for the dialog's tests; set
// KORV_SHAPEWRIGHT_WRITE_FIXTURES=1 to write them anew after a deliberate change.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/shapewright/GogToSerializer.h"
#include "plugins/shapewright/Overlay.h"
#include "plugins/shapewright/PointConverter.h"
#include "plugins/shapewright/SerializeToGog.h"
#include "plugins/shapewright/SerializeToShape.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "plugins/shapewright/tests/ShapePrototypes.h"

namespace
{
using OverlayEditor::CylinderShape;
using OverlayEditor::Overlay;
using OverlayEditor::PolygonShape;
using OverlayEditor::Shape;

class GogRoundTripTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    prefs_.reset(new OverlayEditor::Preferences);
    prefs_->setPrecision(2);
    registry_.reset(new OverlayEditor::ShapeRegistry);
    swTest::registerPrototypes(*registry_, *prefs_);
    // The eye 1 km up: edit handles about 10 m (pixels) across.
    display().views().camera(display().currentViewport()).range = 1000.0;
  }
  void TearDown() override
  {
    manager().clearMouseTool();
    overlay_.reset();
    registry_.reset();
    prefs_.reset();
    EditorTest::TearDown();
  }

  // A clone of the prototype in the overlay, named as the dialog names new shapes,
  // with its tool current and active.
  Shape& add(const std::string& prototype)
  {
    Shape* shape = registry_->getShapeByName(prototype)->clone();
    shape->setName(prototype + " " + std::to_string(++count_));
    overlay_->addShape(shape);
    manager().setCurrentMouseTool(shape->mouseTool(), true);
    return *shape;
  }
  // Ends drawing as the user does: a right press.
  void done()
  {
    rightPress(5, 5);
    manager().clearMouseTool();
  }

  // Draws one of each of the fifteen prototypes (and an ellipsoid as high as it is
  // wide) into the overlay.
  void drawEveryKind()
  {
    add("Free Draw");  // two strokes
    press(50, 50);
    for (int x = 60; x <= 100; x += 10)
      move(x, 50 + (x - 50) / 2);
    release(100, 75);
    press(50, 90);
    move(58, 96);
    move(70, 99);
    release(70, 99);
    done();
    add("Text");
    drag(200, 100, 210, 105);
    done();
    add("Line");
    drag(300, 100, 400, 120);
    drag(420, 160, 430, 170);
    done();
    add("Polygon");
    drag(500, 100, 600, 100);
    drag(600, 200, 620, 210);
    drag(520, 220, 500, 230);
    done();
    add("Rectangle");
    drag(700, 100, 800, 180);
    done();
    add("Triangle");
    drag(850, 100, 950, 200);
    done();
    add("Circle");
    drag(100, 300, 150, 300);
    done();
    add("Ellipse");
    drag(250, 300, 330, 300);
    drag(260, 330, 250, 260);
    done();
    add("Arc");  // from north-west round to north-east: across north
    drag(450, 350, 400, 300);
    drag(480, 280, 500, 300);
    done();
    add("Cylinder");
    drag(600, 350, 660, 350);
    drag(610, 380, 600, 320);
    done();
    add("Wedge");
    drag(750, 350, 800, 350);
    drag(760, 400, 750, 420);
    done();
    add("Sphere");
    drag(900, 350, 950, 350);
    done();
    add("Hemisphere");
    drag(1050, 350, 1100, 350);
    done();
    add("Ellipsoid");
    drag(100, 600, 170, 600);
    drag(110, 630, 100, 560);
    done();
    add("Cone");
    drag(300, 600, 350, 600);
    done();
    auto& round = static_cast<CylinderShape&>(add("Ellipsoid"));
    drag(500, 600, 560, 600);
    drag(510, 620, 500, 580);
    done();
    round.setHeight(round.majorAxis());
  }

  // The overlay's GOG text as the dialog saves it.
  std::string write(const Overlay& overlay)
  {
    OverlayEditor::SerializeToGog serializer;
    overlay.serializeShapes(serializer);
    std::ostringstream out;
    serializer.writeTo(out, static_cast<unsigned int>(prefs_->precision()));
    return out.str();
  }

  // Reads the text as the dialog loads it, clones the shapes into a new overlay and
  // writes that; `kinds` receives the shapes read.
  std::string readAndWrite(const std::string& text, unsigned long platformId, OverlayEditor::PointConverter* converter,
                           std::vector<std::string>* kinds = nullptr)
  {
    OverlayEditor::SerializeToShape builder(*prefs_);
    builder.setPointConverter(converter);
    std::istringstream in(text);
    OverlayEditor::GogToSerializer::LeftOut leftOut;
    EXPECT_EQ(0, OverlayEditor::GogToSerializer().load(builder, in, platformId, "shapes.gog", &leftOut));
    EXPECT_TRUE(leftOut.empty()) << leftOut.describe();
    Overlay copy;
    copy.setAttachedPlatformId(platformId, converter, false);
    for (Shape* shape : builder.shapes())
    {
      if (kinds != nullptr)
        kinds->push_back(kindOf(*shape));
      copy.addShape(shape->clone());
    }
    return write(copy);
  }

  static std::string kindOf(const Shape& shape)
  {
    if (auto* polygon = dynamic_cast<const PolygonShape*>(&shape))
      return polygon->subtype() == PolygonShape::LINE ? "line" : "polygon";
    if (auto* rectangle = dynamic_cast<const OverlayEditor::RectangleShape*>(&shape))
      return rectangle->subtype() == OverlayEditor::RectangleShape::RECTANGLE ? "rectangle" : "triangle";
    if (dynamic_cast<const OverlayEditor::AnnotationShape*>(&shape) != nullptr)
      return "text";
    if (auto* round = dynamic_cast<const CylinderShape*>(&shape))
    {
      static const char* const kNames[] = {"circle", "ellipse",    "arc",       "cylinder", "wedge",
                                           "sphere", "hemisphere", "ellipsoid", "cone"};
      return kNames[round->subtype()];
    }
    return "?";
  }

  // Compares with the committed fixture (or writes it when asked).
  void matchFixture(const std::string& name, const std::string& text)
  {
    const std::string path = swTest::dataFile(name);
    if (std::getenv("KORV_SHAPEWRIGHT_WRITE_FIXTURES") != nullptr)
    {
      std::ofstream(path, std::ios::binary) << text;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fixture, text) << "the editor writes other text than " << path;
  }

  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<OverlayEditor::ShapeRegistry> registry_;
  std::unique_ptr<Overlay> overlay_{new Overlay};
  int count_ = 0;
};

TEST_F(GogRoundTripTest, EveryKindDrawnWithItsToolComesBackByteForByte)
{
  drawEveryKind();
  ASSERT_EQ(16u, overlay_->shapes().size());
  const std::string first = write(*overlay_);
  // Every shape wrote its block(s): two strokes, then one block per shape.
  std::vector<std::string> keywords;
  const std::vector<std::string> all = swTest::lines(first);
  for (std::size_t i = 1; i < all.size(); ++i)
  {
    if (all[i - 1] == "start")
      keywords.push_back(all[i].substr(0, all[i].find(' ')));
  }
  EXPECT_EQ((std::vector<std::string>{"line", "line", "annotation", "line", "polygon", "polygon", "polygon", "circle",
                                      "ellipse", "arc", "cylinder", "cylinder", "sphere", "hemisphere", "ellipsoid",
                                      "cone", "sphere"}),
            keywords)
      << first;
  // The arc across north starts below 0 degrees: it is written back from its end.
  EXPECT_EQ('-', swTest::valueOf(first.substr(first.find("\narc\n")), "angleDeg").at(0)) << first;
  matchFixture("all_shapes.gog", first);

  std::vector<std::string> kinds;
  EXPECT_EQ(first, readAndWrite(first, 0, nullptr, &kinds));
  // A triangle comes back as a polygon, each free-draw stroke as a line, the
  // ellipsoid as high as it is wide as a sphere.
  EXPECT_EQ((std::vector<std::string>{"line", "line", "text", "line", "polygon", "rectangle", "polygon", "circle",
                                      "ellipse", "arc", "cylinder", "cylinder", "sphere", "hemisphere", "ellipsoid",
                                      "cone", "sphere"}),
            kinds);
}

TEST_F(GogRoundTripTest, ShapesAttachedToAPlatformComeBackByteForByte)
{
  add("Polygon");
  drag(500, 100, 600, 100);
  drag(600, 200, 620, 210);
  drag(520, 220, 500, 230);
  done();
  add("Circle");
  drag(100, 300, 150, 300);
  done();
  add("Wedge");  // across north
  drag(750, 350, 700, 320);
  drag(760, 300, 790, 320);
  done();
  add("Text");
  drag(200, 100, 210, 105);
  done();
  add("Rectangle");
  drag(700, 100, 800, 180);
  done();

  const unsigned long platform = this->platform("Alpha");
  OverlayEditor::PointConverter converter;
  // The reference platform stands a little away from every shape, 120 m up.
  const korvCore::Vec3 reference = at(640, 480) + korvCore::Vec3(0.0, 0.0, 120.0);
  converter.setReferenceLla(reference, 99);
  overlay_->setAttachedPlatformId(platform, &converter, false);
  const std::string first = write(*overlay_);
  EXPECT_NE(std::string::npos, first.find("\nxy ")) << first;
  EXPECT_NE(std::string::npos, first.find("\ncenterxy ")) << first;
  EXPECT_EQ(std::string::npos, first.find("\nll ")) << first;
  matchFixture("attached_shapes.gog", first);

  std::vector<std::string> kinds;
  EXPECT_EQ(first, readAndWrite(first, platform, &converter, &kinds));
  // A wedge comes back as a cylinder with its angles.
  EXPECT_EQ((std::vector<std::string>{"polygon", "circle", "cylinder", "text", "rectangle"}), kinds);
}
}
