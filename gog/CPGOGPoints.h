#ifndef KORV_GOG_CPGOGPOINTS_H
#define KORV_GOG_CPGOGPOINTS_H

// Point lists: points, lines, line segments and polygons (kinds 1 to 4). Points are
// gathered in the order added; finishing copies them into a flat array that the
// writer and the drawing read.

#include <memory>
#include <vector>

#include "gog/CPGOGObject.h"

class CPGOGPoints : public CPGOGObject
{
public:
  // One vertex of a draw call.
  struct GlVertex
  {
    float x;
    float y;
    float z;
  };

  // Kinds 2, 3 and 4 ("lines", "linesegs", "polygon"); any other value makes kind 1,
  // "points", with line width 2.
  explicit CPGOGPoints(int kind);
  ~CPGOGPoints() override;

  void writeTo(std::ostream& out) const override;
  // Compares the base attributes, and only with another point list; points are not
  // compared.
  bool operator==(const CPGOGObject& other) const override;
  // Appends the point, unless skipRepeated is set and it equals the last point exactly.
  void addPoint(double first, double second, double third, bool skipRepeated) override;
  void draw(const CPGOGFile* file, bool flat) const override;
  // Base finishing, then the flat array and the extents (longitudes are not wrapped).
  void finishProcessing(bool relative, double lat, double lon, double alt) override;

  // Point i of the flat array (three doubles); null before finishing or past the
  // point count.
  const double* getPoint_(unsigned long i) const;

  std::unique_ptr<double[]> pointArray;  // absent until finished
  unsigned int valueCount = 0;
  unsigned int pointCount = 0;
  std::vector<double> points;  // three values per point, in the order added

private:
  void rotate_(bool flat) const;
  void applyLineProperties_(const CPGOGFile* file) const;
  void prepareGeometry_(const CPGOGFile* file, bool flat, std::vector<GlVertex>& vertices) const;
  void drawGeometry_(const std::vector<GlVertex>& vertices, unsigned int primitive) const;
  void drawGeographicLine_(const std::vector<GlVertex>& vertices, double low, double high) const;
  void drawGeographicLineSegs_(const std::vector<GlVertex>& vertices, double low, double high) const;
  void drawPolygon_(const CPGOGFile* file, bool flat) const;
};

#endif
