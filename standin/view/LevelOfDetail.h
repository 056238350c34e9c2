#ifndef KORV_STANDIN_VIEW_LEVELOFDETAIL_H
#define KORV_STANDIN_VIEW_LEVELOFDETAIL_H

// How much of the scene the plan view draws at a scale, so that a frame stays cheap
// however many points and names the scenario holds:
// - Polylines (trails, shores) are simplified within a tolerance of the order of a
//   pixel: first thinned (a point closer than the tolerance to the last point kept is
//   left out), then reduced by Douglas-Peucker (a stretch becomes a straight segment
//   when none of its points lies further than the tolerance from it). The first and
//   the last points always stay, and no point of the true line lies further than
//   twice the tolerance from the line drawn.
// - Labels are drawn only where they overlap no label placed before them in the
//   frame (first come, first placed): a crowd of platforms shows the names that can
//   be read instead of an unreadable heap of all of them.

#include <cstddef>
#include <vector>

#include "standin/view/PlanProjection.h"

namespace korvStandinView
{
// Appends to `out` the points of points[0, count) that a thinning at `step` keeps
// (distance in the points' own units, longitude and latitude taken alike as plate
// carree draws them). A step that is not positive keeps every point. Answers how
// many points it appended.
std::size_t thinPolyline(const GeoPoint* points, std::size_t count, double step, std::vector<GeoPoint>& out);

// Simplifies polylines as said above, reusing its work arrays from call to call.
class PolylineSimplifier
{
public:
  // Appends to `out` the points of points[0, count) that stay at `tolerance`
  // (degrees); a tolerance that is not positive keeps every point. Answers how many
  // points it appended.
  std::size_t simplify(const GeoPoint* points, std::size_t count, double tolerance, std::vector<GeoPoint>& out);

private:
  std::vector<GeoPoint> thinned_;
  std::vector<unsigned char> keep_;
  std::vector<std::size_t> stack_;
};

// Places boxes (pixels) that must not overlap within a view of a given size; boxes
// outside the view are refused. Reused from frame to frame without allocating once
// it has grown to the view.
class LabelPlacer
{
public:
  // Forgets every box; the view is width x height pixels.
  void reset(int width, int height);
  // Takes the box [left, right) x [top, bottom) when it lies in the view (at least
  // partly) and overlaps no box taken since reset(); answers whether it took it.
  bool place(double left, double top, double right, double bottom);
  // Whether a box taken since reset() covers the pixel (x, y): a box with that
  // corner cannot be taken, whatever its size. Where labels crowd, this answers
  // before the box's size is known.
  bool covered(double x, double y) const;

private:
  struct Box
  {
    double left, top, right, bottom;
  };
  static constexpr int kCell = 32;  // pixels
  int columns_ = 0;
  int rows_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<Box> boxes_;
  // The boxes touching each cell: a list per cell, heads_ pointing at its last link.
  std::vector<int> heads_;
  std::vector<int> links_;   // (box, next) pairs
};
}

#endif
