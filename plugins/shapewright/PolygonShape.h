#ifndef KORV_PLUGINS_SHAPEWRIGHT_POLYGONSHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_POLYGONSHAPE_H

// An editable open line or closed polygon: an ordered list of geodetic points
// (latitude and longitude in radians, altitude in metres; absolute also while
// attached to a platform), drawn by the host as a GOG "line" (2 points or more) or
// "polygon" (3 or more). It owns its mouse tool and, while the editor shows it, its
// panel; the points list panel edits it through its PointsContainer side.

#include <vector>

#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/PointsContainer.h"
#include "plugins/shapewright/Shape.h"

namespace OverlayEditor
{
class PolygonGui;
class PolygonMouseTool;

class PolygonShape : public PointsContainer, public BaseFilledShape
{
public:
  enum Subtype : int
  {
    LINE = 0,
    POLYGON = 1
  };

  // Reads the panel back into the shape.
  class GuiChange : public BaseShapeGui::ChangeCallback
  {
  public:
    explicit GuiChange(PolygonShape& shape) : shape_(shape) {}
    void operator()() override;

  private:
    PolygonShape& shape_;
  };

  // Named "Line" or "Polygon"; draws nothing.
  PolygonShape(const Preferences& prefs, Subtype subtype);
  // A copy of a shown, active shape is drawn at once.
  PolygonShape(const PolygonShape& other);
  ~PolygonShape() override;

  // Points container. An index at or beyond the count: pointAtIndex gives the
  // converter's reference (or (0, 0, 0)); setting and inserting append; deleting
  // removes nothing but still redraws.
  unsigned long getNumPoints() const override { return static_cast<unsigned long>(points_.size()); }
  korvCore::Vec3 pointAtIndex(unsigned long index) const override;
  void setPointAtIndex(unsigned long index, const korvCore::Vec3& point) override;
  void insertPointAtIndex(unsigned long index, const korvCore::Vec3& point) override;
  void deletePointAtIndex(unsigned long index) override;

  Shape* clone() const override;
  // A clone; the position is not applied.
  Shape* cloneAndMove(const korvCore::Vec3& position) override;
  // Nothing (1) with fewer than 2 points for a line, 3 for a polygon.
  int serialize(Serializer& serializer) override;
  BaseShapeGui* createGui(Preferences* prefs, PIGUI::PICanvas* canvas) override;
  void notifyPrefsUpdate() override;
  void fillGui() override;
  void deleteGui() override;
  // Attaching moves the points onto the platform when `centerOnHost` (each keeps its
  // offset from the shape's centre); detaching leaves them. A shape attached to one
  // platform ignores another until detached.
  void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool centerOnHost) override;
  Bounds boundingBox() const override;
  // Removes every point and the host overlay; the handles stay.
  void clear() override;

  Subtype subtype() const { return subtype_; }
  // Sets (or appends) a point as a drag does: redraws and refreshes the panel, but
  // leaves the edit handles alone.
  void mouseSetPointAtIndex(unsigned long index, const korvCore::Vec3& point);
  PolygonGui* gui() const { return gui_; }
  PolygonMouseTool& polygonTool() const;
  GuiChange& changeCallback() const { return *change_; }

private:
  void convertAbsolutePoints_(const PointConverter& converter, bool centerOnHost);
  void resetToolPoints_();

  Subtype subtype_;
  std::vector<korvCore::Vec3> points_;
  const Preferences* prefs_;
  PolygonGui* gui_ = nullptr;
  GuiChange* change_;
};
}

#endif
