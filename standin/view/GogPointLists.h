#ifndef KORV_STANDIN_VIEW_GOGPOINTLISTS_H
#define KORV_STANDIN_VIEW_GOGPOINTLISTS_H

// The point lists of one GOG overlay (points, lines, line segments and polygons) as
// the plan view draws them, so that a frame costs what the view shows however many
// points a list holds:
// - their points are read from the GOG objects (stored there once) and made ready
//   once per scale: thinned and simplified within a tolerance (half a pixel, as the
//   trails are; LevelOfDetail.h), kept while the scale stays within a factor of two
//   of it, and given to GL as arrays, a list as one strip (or one loop); line
//   segments that join end to end (a track of many short ones) are thinned as a line
//   is, a short one left out only where the next goes on from the last point kept,
//   and one that joins none is drawn however short;
// - an outline (a polygon that is not filled) is drawn as its outline, however often
//   it crosses itself: nothing is tessellated;
// - a filled polygon is filled by the odd-even rule on the CPU, at a cost of the rows
//   its edges span (PixelLayer::Painter::fillOddEven), never of its crossings;
// - what a frame draws is bounded: where the points made ready at half a pixel pass
//   kMaxVertices (a scribble that fills the view), the tolerance is doubled until they
//   do not, and a fill whose edges would span more than kMaxFillRows rows (a simple
//   polygon spans a few rows for each row it covers, one crossing itself thousands of
//   times thousands) is filled from every k-th corner.
// They are drawn as the GOG library draws them flat (colours, widths, point sizes,
// line styles, the fixed orientation about the reference point; lines broken where
// they cross the date line; a filled polygon filled in its line colour), in the GL
// frame of the overlay: degrees (x longitude, y latitude) for an absolute file,
// metres east and north for a relative one.
//
// Main thread only, with the view's GL context current.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "standin/view/LevelOfDetail.h"
#include "standin/view/PixelLayer.h"
#include "standin/view/SceneSnapshot.h"

class CPGOGFile;
class CPGOGObject;
class CPGOGPoints;

namespace korvStandinView
{
class GogPointLists
{
public:
  // Most vertices one overlay's lists give GL in a frame.
  static constexpr std::size_t kMaxVertices = 200000;
  // Most rows one fill's edges span in a frame (each copy of the earth counted).
  static constexpr std::size_t kMaxFillRows = 1000000;

  GogPointLists();
  ~GogPointLists();
  GogPointLists(const GogPointLists&) = delete;
  GogPointLists& operator=(const GogPointLists&) = delete;

  // Takes the point lists out of the file's objects (owning them from now on), so
  // that the GOG library draws the other objects and the texts.
  void take(CPGOGFile& file);
  bool empty() const { return shapes_.empty(); }
  // The points the lists hold.
  std::size_t points() const { return points_; }

  // Makes the lists ready for a frame at `tolerance` (the file's units, degrees or
  // metres: about half a pixel); does nothing while the points made ready at an
  // earlier tolerance serve (one finer, but not by a factor of two or more). Answers
  // whether it made them ready afresh.
  bool prepare(double tolerance);
  // Vertices made ready by the last prepare(), each list's counted once.
  std::size_t vertices() const { return vertices_; }
  // What the last prepare() made ready, for tests: the lists' runs in order (a filled
  // polygon's corners as one), x as `lon` and y as `lat` (metres for a relative file).
  std::vector<std::vector<GeoPoint>> runs() const;

  // Draws the outlines, lines and points in the current GL frame (the vertex array
  // client state enabled).
  void drawGL() const;
  // Fills the filled polygons into the painter (window pixels, y up), their points
  // placed by `place` (file units in, pixel x and y out). Answers the rows the fills'
  // edges spanned.
  template <class Place>
  std::size_t paintFills(PixelLayer::Painter& painter, const Place& place);
  bool hasFills() const { return fills_ > 0; }

private:
  struct Shape;
  std::size_t fill_(PixelLayer::Painter& painter, const Shape& shape, std::vector<double>& xy);
  void prepareAt_(double tolerance, std::size_t keepEvery);

  std::vector<std::unique_ptr<CPGOGObject>> owned_;
  std::vector<Shape> shapes_;
  std::size_t points_ = 0;
  std::size_t fills_ = 0;
  std::size_t vertices_ = 0;
  double asked_ = -1.0;  // the tolerance the points were made ready for
  PolylineSimplifier simplifier_;
  std::vector<GeoPoint> run_;
  std::vector<double> pixels_;
};

struct GogPointLists::Shape
{
  const CPGOGPoints* source = nullptr;
  unsigned int mode = 0;  // the GL primitive of each run
  bool filled = false;    // a filled polygon: painted, not drawn
  std::uint32_t rgba = 0;
  float lineWidth = 1.0f;
  float pointSize = 1.0f;
  std::uint16_t stipple = 0xFFFF;
  // The points made ready (x, y: longitude and latitude, or metres east and north),
  // in runs of `counts` from `starts`.
  std::vector<float> vertices;
  std::vector<int> starts, counts;
  std::vector<GeoPoint> ring;  // a filled polygon's corners (lat = y, lon = x)
};

template <class Place>
std::size_t GogPointLists::paintFills(PixelLayer::Painter& painter, const Place& place)
{
  std::size_t rows = 0;
  for (const Shape& shape : shapes_)
  {
    if (!shape.filled || shape.ring.size() < 3)
      continue;
    pixels_.clear();
    for (const GeoPoint& corner : shape.ring)
    {
      const auto px = place(corner.lon, corner.lat);
      pixels_.push_back(px.first);
      pixels_.push_back(px.second);
    }
    rows += fill_(painter, shape, pixels_);
  }
  return rows;
}
}

#endif
