#ifndef KORV_PLUGINS_SHAPEWRIGHT_CYLINDERSHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_CYLINDERSHAPE_H

// The nine round shapes of the editor (circle, ellipse, arc, cylinder, wedge,
// sphere, hemisphere, ellipsoid, cone), held as edit handles from which every size
// and angle is derived: a centre, a major-axis (X) handle, a minor-axis (Y) handle,
// start- and end-angle handles and a height handle above the centre. Radii are the
// geodesic distances of the axis handles from the centre; angles the true bearings
// of the angle handles from the centre, in [0, 2 pi); the height is the height
// handle's altitude above the centre (a sphere's is its radius).
//
// A handle placed by number (a radius, an angle, a move of the whole shape) is
// placed so that measuring it back gives the distance and bearing asked for to
// 1e-12 of the distance: a typed radius of 1000 m reads back 1000 m, also from a
// saved overlay.

#include <string>

#include "plugins/shapewright/BaseShapeGui.h"
#include "plugins/shapewright/Shape.h"

namespace PluginUtils
{
class PUDrawPoint;
}

namespace OverlayEditor
{
class CylinderGui;

class CylinderShape : public BaseFilledShape
{
public:
  enum Subtype : unsigned int
  {
    CIRCLE = 0,
    ELLIPSE = 1,
    ARC = 2,
    CYLINDER = 3,
    WEDGE = 4,
    SPHERE = 5,
    HEMISPHERE = 6,
    ELLIPSOID = 7,
    CONE = 8
  };

  // Reads the panel back into the shape.
  class GuiChange : public BaseShapeGui::ChangeCallback
  {
  public:
    explicit GuiChange(CylinderShape& shape) : shape_(&shape) {}
    void operator()() override;

  private:
    CylinderShape* shape_;
  };

  // Empty; named after the subtype, with the subtype's mouse tool.
  CylinderShape(const Preferences& prefs, Subtype subtype);
  // A copy of a shown, active, complete shape is drawn at once.
  CylinderShape(const CylinderShape& other);
  ~CylinderShape() override;

  Shape* clone() const override;
  // A clone at the same place.
  Shape* cloneAndMove(const korvCore::Vec3& position) override;
  // 1 (nothing written) without a centre, or incomplete while all points are required.
  int serialize(Serializer& serializer) override;
  BaseShapeGui* createGui(Preferences* prefs, PIGUI::PICanvas* canvas) override;
  void notifyPrefsUpdate() override;
  void fillGui() override;
  void deleteGui() override;
  // Moving to the platform puts the centre on its reference point.
  void setAttachedPlatformId(unsigned long platformId, PointConverter* converter, bool moveToPlatform) override;
  // A flat box in radians around the centre; the zero pair without a centre or axis handle.
  Bounds boundingBox() const override;
  // Removes the overlay and every handle.
  void clear() override;

  Subtype subtype() const { return subtype_; }
  PluginUtils::PUDrawPoint* centerPt() const { return centerPt_; }
  PluginUtils::PUDrawPoint* majorAxisPt() const { return majorAxisPt_; }
  PluginUtils::PUDrawPoint* minorAxisPt() const { return minorAxisPt_; }
  PluginUtils::PUDrawPoint* startAnglePt() const { return startAnglePt_; }
  PluginUtils::PUDrawPoint* endAnglePt() const { return endAnglePt_; }
  PluginUtils::PUDrawPoint* heightPt() const { return heightPt_; }
  CylinderGui* gui() const { return gui_; }

  // Derived values (metres, radians); 0 where a handle is missing.
  double majorAxis() const;
  double minorAxis() const;
  double startAngle() const;
  double endAngle() const;
  double height() const;

  // A first centre is created (a cylinder, ellipsoid or cone then gets 500 m of
  // height); an existing one moves the whole shape there, keeping its sizes.
  void setCenter(const korvCore::Vec3& position);
  // The major-axis handle at a position (no centre needed).
  void setMajorRadius(const korvCore::Vec3& position);
  // The major-axis handle due east of the centre; nothing without a centre.
  void setMajorRadius(double metres);
  // The minor-axis handle due north of the centre; nothing without a centre.
  void setMinorRadius(double metres);
  // The minor radius of the position's distance, with the handle at the position.
  void setMinorRadius(const korvCore::Vec3& position);
  void setStartAnglePt(const korvCore::Vec3& position);
  void setEndAnglePt(const korvCore::Vec3& position);
  // The angle handle on the bearing at the larger radius; nothing while both are 0.
  void setStartAngle(double radians);
  void setEndAngle(double radians);
  // The height handle above (or below) the centre; nothing without a centre. An
  // ellipsoid takes 1 m for 0 or less.
  void setHeight(double metres);
  // Puts every handle back around the centre (axis handles due east and north).
  void updatePoints();
  void setRequiresAllPoints(bool requires) { requiresAllPoints_ = requires; }
  bool requiresAllPoints() const { return requiresAllPoints_; }
  // Which handles the view shows; no redraw.
  void setEditPointsShown(bool shown, bool keepMinor);
  // The centre and the radii the subtype needs exist.
  bool isComplete() const;

  // Geodesic distance (m) from a to b, on the ellipsoid enlarged by a's altitude.
  static double distance(const korvCore::Vec3& a, const korvCore::Vec3& b);
  // True bearing (rad, [0, 2 pi)) from a to b at a's altitude.
  static double bearing(const korvCore::Vec3& from, const korvCore::Vec3& to);
  // The point at a distance and a bearing from a centre, at the centre's altitude,
  // corrected until measuring it back gives both.
  static korvCore::Vec3 pointAt(const korvCore::Vec3& centre, double metres, double bearing);

private:
  void updatePoints_(const korvCore::Vec3& position);
  // Creates the handle at the position in the line colour, or moves it there.
  void place_(PluginUtils::PUDrawPoint*& handle, const korvCore::Vec3& position);
  double angleOf_(const PluginUtils::PUDrawPoint* handle) const;
  double axisOf_(const PluginUtils::PUDrawPoint* handle) const;

  PluginUtils::PUDrawPoint* centerPt_ = nullptr;
  PluginUtils::PUDrawPoint* startAnglePt_ = nullptr;
  PluginUtils::PUDrawPoint* endAnglePt_ = nullptr;
  PluginUtils::PUDrawPoint* majorAxisPt_ = nullptr;
  PluginUtils::PUDrawPoint* minorAxisPt_ = nullptr;
  PluginUtils::PUDrawPoint* heightPt_ = nullptr;
  Subtype subtype_;
  bool requiresAllPoints_ = true;
  CylinderGui* gui_ = nullptr;
  GuiChange* guiChange_;
};
}

#endif
