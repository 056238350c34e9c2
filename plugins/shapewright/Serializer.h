#ifndef KORV_PLUGINS_SHAPEWRIGHT_SERIALIZER_H
#define KORV_PLUGINS_SHAPEWRIGHT_SERIALIZER_H

// The one interface through which every editor shape describes itself: a shape's
// serialize opens a shape of a kind, gives it a name, points, sizes, angles, colours
// and flags, and closes it. Positions are geodetic (latitude and longitude in
// radians, altitude in metres); radii and heights metres; angles radians; colours
// four bytes red, green, blue, alpha.

#include <memory>
#include <string>

#include "core/Vec3.h"

namespace OverlayEditor
{
class PointConverter;
struct KeptGog;

class Serializer
{
public:
  enum ShapeType : int
  {
    SHAPE_NONE = 0,
    SHAPE_POINTS = 1,
    SHAPE_LINE = 2,
    SHAPE_LINE_SEGMENTS = 3,
    SHAPE_POLYGON = 4,
    SHAPE_RECTANGLE = 5,
    SHAPE_CIRCLE = 6,
    SHAPE_ELLIPSE = 7,
    SHAPE_ARC = 8,
    SHAPE_CYLINDER = 9,
    SHAPE_SPHERE = 10,
    SHAPE_HEMISPHERE = 11,
    SHAPE_ELLIPSOID = 12,
    SHAPE_ANNOTATION = 13,
    SHAPE_CONE = 14
  };

  // The codes of the GOG objects' line style.
  enum LineStyle : int
  {
    LINE_SOLID = 0,
    LINE_DASHED = 1,
    LINE_DOTTED = 2
  };

  // The values a shape gave of itself between beginShape and endShape (its kept GOG
  // values, setKept, stand for the others).
  enum Given : unsigned int
  {
    GIVEN_LINE_COLOR = 1u << 0,
    GIVEN_FILL_COLOR = 1u << 1,
    GIVEN_LINE_WIDTH = 1u << 2,
    GIVEN_POINT_SIZE = 1u << 3,
    GIVEN_LINE_STYLE = 1u << 4,
    GIVEN_FILLED = 1u << 5
  };

  Serializer() = default;
  virtual ~Serializer();
  Serializer(const Serializer&) = delete;
  Serializer& operator=(const Serializer&) = delete;

  // `platformId`: the platform the shape is attached to, 0 none.
  virtual void beginShape(ShapeType type, unsigned long platformId) = 0;
  virtual void endShape() = 0;
  virtual void setItemName(const std::string& name) = 0;
  virtual void addPoint(const korvCore::Vec3& point) = 0;
  virtual void addCorner(const korvCore::Vec3& corner) = 0;
  virtual void setMajorRadius(double metres) = 0;
  virtual void setMinorRadius(double metres) = 0;
  // The full height.
  virtual void setHeight(double metres) = 0;
  virtual void setStartEndAngles(double start, double end) = 0;
  virtual void setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) = 0;
  virtual void setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) = 0;
  virtual void setFilled(bool filled) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setLineWidth(int width) = 0;
  virtual void setPointSize(int size) = 0;
  // Stores the converter (not owned; null: none).
  virtual void setPointConverter(PointConverter* converter);
  virtual void setLineStyle(LineStyle style) = 0;
  virtual void setFontName(const std::string& font) = 0;
  // What the open shape keeps of the GOG text it was read from (null: nothing, a shape
  // of the editor's own). The base ignores it.
  virtual void setKept(std::shared_ptr<const KeptGog> kept);

protected:
  unsigned long platformId_ = 0;
  PointConverter* pointConverter_ = nullptr;
};
}

#endif
