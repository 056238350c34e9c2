#ifndef KORV_PLUGINS_SHAPEWRIGHT_SERIALIZETOGOG_H
#define KORV_PLUGINS_SHAPEWRIGHT_SERIALIZETOGOG_H

// The serializer that turns shapes into GOG overlay objects and writes them as GOG
// text: what the host loads and draws after every change of a shape, and what saved
// overlays and quick-draw files hold. Short-lived: made for one redraw or one file,
// filled by serialize calls, written once.
//
// Each beginShape ... endShape makes one GOG object, as the GOG library's own
// factory makes it. Points of a shape attached to a platform (begun with a platform
// id, with a point converter set) are written as east, north, up metres from the
// converter's reference ("xy", "centerxy"); others as latitude and longitude in
// degrees and altitude in metres. Calls that need an open shape do nothing without
// one; a kind with no GOG object opens nothing.

#include <iosfwd>
#include <memory>
#include <vector>

#include "plugins/shapewright/Serializer.h"

class CPGOGObject;
struct CPGOGCylData;

namespace OverlayEditor
{
class SerializeToGog : public Serializer
{
public:
  SerializeToGog();
  ~SerializeToGog() override;

  void beginShape(ShapeType type, unsigned long platformId) override;
  void endShape() override;
  void setItemName(const std::string& name) override;
  void addPoint(const korvCore::Vec3& point) override;
  // Writes nothing: boxes are written as polygons of their corner points.
  void addCorner(const korvCore::Vec3& corner) override;
  void setMajorRadius(double metres) override;
  void setMinorRadius(double metres) override;
  void setHeight(double metres) override;
  void setStartEndAngles(double start, double end) override;
  void setLineColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) override;
  void setFillColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) override;
  void setFilled(bool filled) override;
  void setVisible(bool visible) override;
  void setLineWidth(int width) override;
  void setPointSize(int size) override;
  void setLineStyle(LineStyle style) override;
  void setFontName(const std::string& font) override;

  // "version 2", then the blocks of every closed shape in order; `precision` is the
  // number of decimals of arc and cylinder angles.
  std::ostream& writeTo(std::ostream& out, unsigned int precision);
  // Forgets every shape, open or closed.
  void clear();

private:
  CPGOGObject* gogFactory_(ShapeType type) const;

  std::unique_ptr<CPGOGObject> current_;
  // Centre and sizes of the open circle-family shape.
  std::unique_ptr<CPGOGCylData> scratch_;
  std::vector<std::unique_ptr<CPGOGObject>> finished_;
};
}

#endif
