#ifndef KORV_PLUGINS_SHAPEWRIGHT_SERIALIZETOSHAPE_H
#define KORV_PLUGINS_SHAPEWRIGHT_SERIALIZETOSHAPE_H

// The serializer that builds editor shapes from the calls: what a GOG file or a host
// overlay becomes when the editor loads it (GogToSerializer replays the file into
// it). Positions arrive in radians, or, for a shape begun with a platform id and with
// a point converter set, as east, north, up metres that the converter turns into
// geodetic positions.
//
// The shapes are the serializer's, from beginShape on; they are never shown. Callers
// keep clones of shapes(), as the editor dialog does. Lives for one load.

#include <string>
#include <unordered_set>
#include <vector>

#include "plugins/shapewright/Serializer.h"

namespace OverlayEditor
{
class AnnotationShape;
class CylinderShape;
class PolygonShape;
class Preferences;
class RectangleShape;
class Shape;

class SerializeToShape : public Serializer
{
public:
  explicit SerializeToShape(const Preferences& prefs);
  ~SerializeToShape() override;

  // Opens a new shape (a shape still open is discarded first); SHAPE_NONE opens nothing.
  void beginShape(ShapeType type, unsigned long platformId) override;
  // Closes the open shape into shapes().
  void endShape() override;
  // An empty name keeps the shape's own (its kind's: "Circle"), and the shape is one the
  // text did not name (named()).
  void setItemName(const std::string& name) override;
  // A point of a line or polygon, the centre of a round shape, the position of an
  // annotation.
  void addPoint(const korvCore::Vec3& point) override;
  // The first, then the last corner of a rectangle.
  void addCorner(const korvCore::Vec3& corner) override;
  void setMajorRadius(double metres) override;
  void setMinorRadius(double metres) override;
  void setHeight(double metres) override;
  void setStartEndAngles(double start, double end) override;
  // The line colour; an annotation's colour.
  void setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) override;
  void setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) override;
  void setFilled(bool filled) override;
  // Whether the shape is shown (a block marked "off" is loaded hidden).
  void setVisible(bool visible) override;
  void setLineWidth(int width) override;
  void setPointSize(int size) override;
  void setLineStyle(LineStyle style) override;
  // An annotation's font: the first word the font file, a number after it the size
  // (truncated; 10 when there is none).
  void setFontName(const std::string& font) override;
  // The open shape keeps it, to be written with it.
  void setKept(std::shared_ptr<const KeptGog> kept) override;

  // The closed shapes in closing order; still the serializer's.
  std::vector<Shape*> shapes() const { return finished_; }
  // False for a shape of shapes() that its text gave no name, for the caller to name.
  bool named(const Shape* shape) const;
  // Deletes every shape, closed or open.
  void clearShapes();

private:
  korvCore::Vec3 converted_(const korvCore::Vec3& point) const;
  void discardOpen_();

  const Preferences* prefs_;
  Shape* current_ = nullptr;
  AnnotationShape* annotation_ = nullptr;
  CylinderShape* round_ = nullptr;
  RectangleShape* rectangle_ = nullptr;
  PolygonShape* polygon_ = nullptr;
  std::vector<Shape*> finished_;
  std::unordered_set<const Shape*> unnamed_;
};
}

#endif
