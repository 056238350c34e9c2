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
#include <string>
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
  // Written with the open shape at its endShape: what the shape gave not of itself is
  // as the text it was read from said.
  void setKept(std::shared_ptr<const KeptGog> kept) override;
  // Comment lines written first, before "version 2" (the lines outside every block of
  // the text the overlay was read from).
  void setFileComments(std::vector<std::string> comments) { fileComments_ = std::move(comments); }

  // "version 2", then the blocks of every closed shape in order; `precision` is the
  // number of decimals of arc and cylinder angles.
  std::ostream& writeTo(std::ostream& out, unsigned int precision);
  // Forgets every shape, open or closed.
  void clear();

private:
  CPGOGObject* gogFactory_(ShapeType type) const;

  std::unique_ptr<CPGOGObject> current_;
  // Of the open shape: the Given bits of what it gave, and what it keeps.
  unsigned int given_ = 0;
  std::shared_ptr<const KeptGog> kept_;
  std::vector<std::string> fileComments_;
  // Centre and sizes of the open circle-family shape.
  std::unique_ptr<CPGOGCylData> scratch_;
  std::vector<std::unique_ptr<CPGOGObject>> finished_;
};
}

#endif
