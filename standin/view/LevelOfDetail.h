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
#include <cstdint>
#include <vector>

#include "standin/view/PlanProjection.h"
#include "standin/view/SceneSnapshot.h"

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
  // How many distances the last simplify measured (its cost), for tests.
  std::size_t looks() const { return looks_; }

private:
  std::size_t looks_ = 0;
  std::vector<GeoPoint> thinned_;
  std::vector<unsigned char> keep_;
  std::vector<std::size_t> stack_;
};

// Places the trails of a scene's platforms in a view's pixels, frame after frame,
// simplified at half a pixel. A trail ends where its platform is now, which moves
// every frame; the points before it stay until the scene reader makes the trail
// again (a new point, a new span, another thinning: PlatformMark::trailRevision).
// So a trail's points but its last are simplified once, at a scale, and kept in
// pixels of that scale, and a frame only joins the platform's place to them (the
// last point kept left out where it lies within the tolerance of the way from the
// one before it to that place): as with the whole trail simplified afresh, no point
// of the trail lies further than twice the tolerance from the line drawn. A view panned at the same scale shifts the kept pixels rather than
// making them again. Pixels are the pixel layer's: x from the view's left edge, y up
// from its bottom edge. Trails off the view, or lying wholly under their platform's
// symbol, are left out.
class TrailLayout
{
public:
  // A trail placed on one copy of the earth: its points but the last, (x, y) pairs
  // to which (dx, dy) is added, then its last point (end).
  struct Run
  {
    const double* xy = nullptr;
    std::size_t count = 0;  // pairs at xy
    double dx = 0.0, dy = 0.0;
    double endX = 0.0, endY = 0.0;
    double low = 0.0, high = 0.0;  // the rows it spans, a pixel wider either side
    std::size_t platform = 0;      // its platform's place in the scene
  };

  TrailLayout();
  ~TrailLayout();
  TrailLayout(const TrailLayout&) = delete;
  TrailLayout& operator=(const TrailLayout&) = delete;

  // Places the trails of the scene's platforms that the view shows, the platforms
  // split in `parts` parts (at least one) made ready side by side, each part's in
  // the platforms' order. `hidden`: a trail whose drawn points all lie within this
  // many pixels of its platform's place (taxicab distance: the symbol's diamond) is
  // left out. Runs point into the layout: good until the next place().
  void place(const PlanProjection& p, const SceneSnapshot& scene, int parts, double hidden);

  int parts() const { return parts_; }
  const std::vector<Run>& runs(int part) const;
  // Trail points placed by the last place(), each trail counted once; the same on
  // every copy of the earth it shows on.
  std::size_t points() const { return points_; }
  std::size_t pointsOnEveryCopy() const { return placed_; }
  // Trails whose points before the last were simplified by the last place() (the
  // others' were kept from an earlier one).
  std::size_t simplified() const { return simplified_; }
  // Once a burst is over: gives back the room of its lists beyond what the last
  // place() needed (what it keeps of each trail stays, as do the runs).
  void giveBackRoom();
  void heldRoom(HeldRoom& out) const;

private:
  struct Slot;
  struct Part;
  std::vector<Slot> slots_;  // by the platform's place in the scene
  std::vector<Part> parts_list_;
  int parts_ = 0;
  std::size_t points_ = 0, placed_ = 0, simplified_ = 0;
};

// A platform's label as a frame drew it: its plate, [left, right) x [top, bottom)
// in the view's pixels (x to the right, y down from the top-left corner).
struct LabelBox
{
  EntityId id = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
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
  // Once a burst is over: gives back the room of its lists beyond the boxes it holds.
  void giveBackRoom();
  void heldRoom(HeldRoom& out) const;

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
