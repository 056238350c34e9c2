#ifndef KORV_PLUGINS_SHAPEWRIGHT_RECTANGLESHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_RECTANGLESHAPE_H

// A box given by two opposite corners, its sides running north-south and east-west,
// drawn as the box (a rectangle) or as the equilateral triangle inscribed in it.
// Both are written as GOG polygons: the rectangle's four corners (first corner, the
// corner on its latitude, the last corner, the corner on the last corner's latitude)
// let a saved rectangle be read back as one.

#include <string>
#include <vector>

#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/Shape.h"

namespace OverlayEditor
{
class RectangleGui;
class RectangleMouseTool;

class RectangleShape : public BaseFilledShape
{
public:
  enum Subtype : int
  {
    RECTANGLE = 0,
    TRIANGLE = 1
  };

  // Reads the panel back into the shape.
  class GuiChange : public BaseShapeGui::ChangeCallback
  {
  public:
    explicit GuiChange(RectangleShape& shape) : shape_(&shape) {}
    void operator()() override;

  private:
    RectangleShape* shape_;
  };

  RectangleShape(const Preferences& prefs, Subtype subtype);
  RectangleShape(const RectangleShape& other);
  ~RectangleShape() override;

  Shape* clone() const override;
  // A clone at the same place.
  Shape* cloneAndMove(const korvCore::Vec3& position) override;
  // 1 (nothing written) without both corners.
  int serialize(Serializer& serializer) override;
  BaseShapeGui* createGui(Preferences* prefs, PIGUI::PICanvas* canvas) override;
  void notifyPrefsUpdate() override;
  void fillGui() override;
  void deleteGui() override;
  // With `moveToPlatform` the box goes to the converter's reference point (its
  // centre with the anchor-centre flag, else its first corner), keeping its size.
  void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool moveToPlatform) override;
  Bounds boundingBox() const override;
  // Removes the overlay and both corners.
  void clear() override;

  Subtype subtype() const { return subtype_; }
  bool hasFirstCorner() const { return !corners_.empty(); }
  bool hasLastCorner() const { return corners_.size() == 2; }
  // (0, 0, 0) when missing.
  korvCore::Vec3 firstCorner() const;
  korvCore::Vec3 lastCorner() const;
  // Set by the panel, by attaching and by the reader: the tool's handles follow.
  void setFirstCorner(const korvCore::Vec3& corner);
  // On an empty shape both corners become the point.
  void setLastCorner(const korvCore::Vec3& corner);
  // Set by the mouse tool: the panel follows.
  void mouseSetFirstCorner(const korvCore::Vec3& corner);
  void mouseSetLastCorner(const korvCore::Vec3& corner);
  // The two other corners of the box of c1 and c2: (c1's latitude, c2's longitude)
  // and (c2's latitude, c1's longitude), at their mean altitude.
  static void getAdjacentCorners(const korvCore::Vec3& c1, const korvCore::Vec3& c2, korvCore::Vec3& a,
                                 korvCore::Vec3& b);
  // The text beside the cursor while the handles are hidden: "W: w m H: h m" for a
  // rectangle, "Dist: w m" for a triangle (signed east and north offsets from the
  // first corner); empty without a first corner.
  std::string getShortPointText(const korvCore::Vec3& position) const;
  RectangleGui* gui() const { return gui_; }
  RectangleMouseTool& rectangleTool() const;

private:
  void setFirstCorner_(const korvCore::Vec3& corner);
  void setLastCorner_(const korvCore::Vec3& corner);

  std::vector<korvCore::Vec3> corners_;
  Subtype subtype_;
  RectangleGui* gui_ = nullptr;
  GuiChange* change_;
};
}

#endif
