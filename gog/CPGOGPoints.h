#ifndef KORV_GOG_CPGOGPOINTS_H
#define KORV_GOG_CPGOGPOINTS_H

// Point lists: points, lines, line segments and polygons (kinds 1 to 4). Points are
// gathered in the order added, three values each, and stored once: finishing makes
// the list the flat array that the writer and the drawing read (pointArray points
// into it), so that a line of millions of points costs its 24 bytes a point once.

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
  // After finishing, the finished points stay as they were until the next finishing.
  void addPoint(double first, double second, double third, bool skipRepeated) override;
  void draw(const CPGOGFile* file, bool flat) const override;
  // Makes room for that many more points (a reader that knows how many may follow).
  void reservePoints(std::size_t count);
  // Base finishing, then the flat array (the point list itself, its spare room given
  // back) and the extents (longitudes are not wrapped).
  void finishProcessing(bool relative, double lat, double lon, double alt) override;

  // Point i of the flat array (three doubles); null before finishing or past the
  // point count.
  const double* getPoint_(unsigned long i) const;

  const double* pointArray = nullptr;  // the finished points: the list's own storage; null until finished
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
