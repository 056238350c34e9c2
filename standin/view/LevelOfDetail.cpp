/*
 * Cuts what a frame draws down to what its scale can show: polylines shed points within a
 * tolerance, and boxes that would overlap one already placed are refused. Simplifying is a linear
 * thinning whose result feeds a split-and-keep pass on an explicit stack. Trail placement runs it
 * at half a pixel, caches the result in a slot per platform, and hands out runs pointing into
 * those slots. Label placement files boxes in a grid of cells sized by a reset, which has to come
 * before a frame's first box.
 */
#include "standin/view/LevelOfDetail.h"

#include <algorithm>
#include <cmath>

#include "standin/host/data/ShrinkTable.h"
#include "standin/view/PixelLayer.h"

namespace korvStandinView
{
std::size_t thinPolyline(const GeoPoint* points, std::size_t count, double step, std::vector<GeoPoint>& out)
{
  if (count == 0)
    return 0;
  // The negated test also sends a NaN step here, where the points are copied unchanged.
  if (!(step > 0.0) || count <= 2)
  {
    out.insert(out.end(), points, points + count);
    return count;
  }
  const double step2 = step * step;
  const std::size_t before = out.size();
  GeoPoint kept = points[0];
  out.push_back(kept);
  for (std::size_t i = 1; i + 1 < count; ++i)
  {
    const double dx = points[i].lon - kept.lon, dy = points[i].lat - kept.lat;
    if (dx * dx + dy * dy >= step2)
    {
      kept = points[i];
      out.push_back(kept);
    }
  }
  // The end stays even when it is closer than `step` to the last point kept.
  out.push_back(points[count - 1]);
  return out.size() - before;
}

namespace
{
// The squared distance from p to the segment a-b.
double distance2(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b)
{
  const double dx = b.lon - a.lon, dy = b.lat - a.lat;
  const double length2 = dx * dx + dy * dy;
  double t = 0.0;
  // t is the place of p's projection along a-b, clamped so that past an end the distance is to
  // that end. Where a and b coincide, as in a closed ring, t stays 0: the distance is to a, and
  // nothing is divided by zero.
  if (length2 > 0.0)
    t = std::clamp(((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / length2, 0.0, 1.0);
  const double ex = a.lon + t * dx - p.lon, ey = a.lat + t * dy - p.lat;
  return ex * ex + ey * ey;
}
}

std::size_t PolylineSimplifier::simplify(const GeoPoint* points, std::size_t count, double tolerance,
                                         std::vector<GeoPoint>& out)
{
  looks_ = 0;
  if (!(tolerance > 0.0) || count <= 2)
  {
    out.insert(out.end(), points, points + count);
    return count;
  }
  thinned_.clear();
  thinPolyline(points, count, tolerance, thinned_);
  const std::size_t n = thinned_.size();
  keep_.assign(n, 0);
  // At least two points are left here, since thinning keeps both ends of a longer line.
  keep_.front() = keep_.back() = 1;
  const double tolerance2 = tolerance * tolerance;
  // Douglas-Peucker without recursion: stretches (first, last) still to look at. Its
  // worst case (a zigzag whose farthest point lies next to an end of every stretch)
  // looks at every point once for each point kept: past a budget of looks, a stretch
  // that must be split is split in its middle, which leaves every point left out
  // within the tolerance all the same and bounds the looks by about n log n.
  const std::size_t budget = 8 * n;
  std::size_t looks = 0;
  stack_.clear();
  stack_.push_back(0);
  stack_.push_back(n - 1);
  while (!stack_.empty())
  {
    const std::size_t last = stack_.back();
    stack_.pop_back();
    const std::size_t first = stack_.back();
    stack_.pop_back();
    // Starting at the squared tolerance means only a point strictly further than it can be chosen.
    // `at` left at 0 says there was none, as i is never below 1.
    double worst = tolerance2;
    std::size_t at = 0;
    for (std::size_t i = first + 1; i < last; ++i)
    {
      const double d = distance2(thinned_[i], thinned_[first], thinned_[last]);
      if (d > worst)
      {
        worst = d;
        at = i;
      }
    }
    looks += last - first;
    looks_ = looks;
    if (at == 0)
      continue;
    // A point was found between the ends, so last - first is at least 2 and the middle falls
    // strictly between them: 4 and 9 give 6. Both halves are therefore shorter and the loop ends.
    if (looks > budget)
      at = first + (last - first) / 2;
    keep_[at] = 1;
    stack_.insert(stack_.end(), {first, at, at, last});
  }
  const std::size_t before = out.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    if (keep_[i] != 0)
      out.push_back(thinned_[i]);
  }
  return out.size() - before;
}

// A trail's points but its last, simplified at a scale, in pixels of that scale
// (longitude and latitude over the scale), with what they were made of.
struct TrailLayout::Slot
{
  EntityId id = 0;
  // A slot is reused only under the same revision, and never under revision 0.
  std::uint64_t revision = 0;
  double scale = 0.0;
  std::size_t body = 0;  // the trail's points but its last
  GeoPoint bodyFirst, bodyLast;
  // Not shifted by the view's west or south, so a pan leaves these values good; each run carries
  // the shift.
  std::vector<double> xy;
  std::vector<GeoPoint> kept;  // the same points in degrees
  double west = 0.0, east = 0.0, south = 0.0, north = 0.0;  // of the points kept
};

struct TrailLayout::Part
{
  std::vector<Run> runs;
  std::size_t points = 0, placed = 0, simplified = 0;
  PolylineSimplifier simplifier;
};

TrailLayout::TrailLayout() = default;
TrailLayout::~TrailLayout() = default;

const std::vector<TrailLayout::Run>& TrailLayout::runs(int part) const
{
  return parts_list_[static_cast<std::size_t>(part)].runs;
}

void TrailLayout::place(const PlanProjection& p, const SceneSnapshot& scene, int parts, double hidden)
{
  const std::size_t count = scene.platforms.size();
  parts = std::max(1, parts);
  parts_ = parts;
  if (parts_list_.size() < static_cast<std::size_t>(parts))
    parts_list_.resize(static_cast<std::size_t>(parts));
  // Sized before the parts start: they then write to separate slots while the vector itself stays
  // put.
  slots_.resize(count);
  const double scale = p.scale(), perPixel = 1.0 / scale, west = p.west(), south = p.south();
  const double tolerance = scale / 2.0, inside = hidden * scale;
  const auto prepare = [&](int k) {
    Part& part = parts_list_[static_cast<std::size_t>(k)];
    part.runs.clear();
    part.points = part.placed = part.simplified = 0;
    const std::size_t end = count * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(parts);
    // Integer bounds give adjoining ranges without gaps or overlaps: 10 platforms in 3 parts make
    // [0, 3), [3, 6) and [6, 10).
    for (std::size_t i = count * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts); i < end; ++i)
    {
      const PlatformMark& m = scene.platforms[i];
      if (m.trail.size() < 2)
        continue;
      Slot& s = slots_[i];
      const std::size_t body = m.trail.size() - 1;
      const GeoPoint& first = m.trail.front();
      const GeoPoint& last = m.trail[body - 1];
      // Slots go by place in the scene, so the id catches a platform that moved to another index.
      // The body's size and end points are compared besides the revision, and the scale must match
      // exactly because the pixels depend on it.
      if (m.trailRevision == 0 || s.revision != m.trailRevision || s.id != m.id || s.scale != scale ||
          s.body != body || s.bodyFirst.lat != first.lat || s.bodyFirst.lon != first.lon ||
          s.bodyLast.lat != last.lat || s.bodyLast.lon != last.lon)
      {
        ++part.simplified;
        s.id = m.id;
        s.revision = m.trailRevision;
        s.scale = scale;
        s.body = body;
        s.bodyFirst = first;
        s.bodyLast = last;
        s.kept.clear();
        part.simplifier.simplify(m.trail.data(), body, tolerance, s.kept);
        s.xy.clear();
        s.west = s.south = 1e300;
        s.east = s.north = -1e300;
        for (const GeoPoint& point : s.kept)
        {
          s.xy.insert(s.xy.end(), {point.lon * perPixel, point.lat * perPixel});
          s.west = std::min(s.west, point.lon);
          s.east = std::max(s.east, point.lon);
          s.south = std::min(s.south, point.lat);
          s.north = std::max(s.north, point.lat);
        }
      }
      // What is drawn: the points kept, then where the platform is.
      const GeoPoint& at = m.trail.back();
      const double tw = std::min(s.west, at.lon), te = std::max(s.east, at.lon);
      const double ts = std::min(s.south, at.lat), tn = std::max(s.north, at.lat);
      // Whole turns of the earth that bring the trail into view. For a view from 170 to 190 and a
      // trail from -175 to -170, both bounds come to 1, and the trail is drawn at 185 to 190.
      const int firstCopy = static_cast<int>(std::ceil((west - te) / 360.0));
      const int lastCopy = static_cast<int>(std::floor((p.east() - tw) / 360.0));
      if (firstCopy > lastCopy || tn < south || ts > p.north())
        continue;
      // A cheap test first: a diamond reaching `inside` each way is 2 * inside across, so a trail
      // with a wider or taller box cannot fit and its points need no look.
      if (inside > 0.0 && te - tw <= 2.0 * inside && tn - ts <= 2.0 * inside)
      {
        // The diamond holds the line drawn when it holds its points.
        bool under = true;
        for (const GeoPoint& point : s.kept)
        {
          if (std::fabs(point.lon - at.lon) + std::fabs(point.lat - at.lat) > inside)
          {
            under = false;
            break;
          }
        }
        if (under)
          continue;
      }
      // The last point kept goes where it lies on the way from the one before it to
      // where the platform is now, as simplifying the whole trail would leave it out.
      std::size_t pairs = s.xy.size() / 2;
      // Only this run's count is shortened; the slot keeps the point, which may be needed again
      // once the platform has moved. At least one pair stays.
      if (pairs >= 2 && distance2(s.kept[pairs - 1], s.kept[pairs - 2], at) <= tolerance * tolerance)
        --pairs;
      part.points += pairs + 1;
      for (int copy = firstCopy; copy <= lastCopy; ++copy)
      {
        Run run;
        run.xy = s.xy.data();
        run.count = pairs;
        // At 0.01 degrees a pixel and a west edge of 10, longitude 12 is stored as 1200 and dx is
        // -1000 on copy 0, giving pixel 200. Copies share the same xy and differ only in dx and
        // endX.
        run.dx = (360.0 * copy - west) * perPixel;
        run.dy = -south * perPixel;
        run.endX = (at.lon + 360.0 * copy - west) * perPixel;
        run.endY = (at.lat - south) * perPixel;
        run.low = (ts - south) * perPixel - 1.0;
        run.high = (tn - south) * perPixel + 1.0;
        run.platform = i;
        part.runs.push_back(run);
        part.placed += pairs + 1;
      }
    }
  };
  if (parts == 1)
    prepare(0);
  else
    PixelLayer::inParallel(parts, prepare);
  // Totals are added up here, after the parts are done, so that the parts share no counter.
  points_ = placed_ = simplified_ = 0;
  for (int k = 0; k < parts; ++k)
  {
    const Part& part = parts_list_[static_cast<std::size_t>(k)];
    points_ += part.points;
    placed_ += part.placed;
    simplified_ += part.simplified;
  }
}

void TrailLayout::giveBackRoom()
{
  korvStandin::shrinkVector(slots_);
  for (std::size_t k = 0; k < parts_list_.size(); ++k)
  {
    // The parts the last place() did not use (a scene split in fewer) hold nothing.
    if (k >= static_cast<std::size_t>(parts_))
      parts_list_[k].runs.clear();
    korvStandin::shrinkVector(parts_list_[k].runs);
  }
}

// Counts elements of capacity, not bytes; the points held inside each slot are not included.
void TrailLayout::heldRoom(HeldRoom& out) const
{
  std::size_t runs = 0;
  for (const Part& part : parts_list_)
    runs += part.runs.capacity();
  out.emplace_back("trail slots", slots_.capacity());
  out.emplace_back("trail runs", runs);
}

void LabelPlacer::giveBackRoom()
{
  korvStandin::shrinkVector(boxes_);
  korvStandin::shrinkVector(links_);
}

void LabelPlacer::heldRoom(HeldRoom& out) const
{
  out.emplace_back("label boxes placed", boxes_.capacity());
  out.emplace_back("label cells' links", links_.capacity());
}

void LabelPlacer::reset(int width, int height)
{
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // Rounded up so that a partial cell at the edge counts: a width of 100 gives 4 columns.
  columns_ = (width_ + kCell - 1) / kCell;
  rows_ = (height_ + kCell - 1) / kCell;
  heads_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
  boxes_.clear();
  links_.clear();
}

bool LabelPlacer::place(double left, double top, double right, double bottom)
{
  // Refuses empty boxes, NaN edges and boxes wholly outside the view, before anything is stored.
  if (!(right > left) || !(bottom > top) || right <= 0.0 || bottom <= 0.0 || left >= width_ || top >= height_)
    return false;
  const int c0 = std::max(0, static_cast<int>(std::floor(left / kCell)));
  // The right edge is exclusive: a box ending at 64 stops in column 1 and does not enter column 2.
  // Clamping keeps the parts outside the view off the grid.
  const int c1 = std::min(columns_ - 1, static_cast<int>(std::floor((right - 1e-9) / kCell)));
  const int r0 = std::max(0, static_cast<int>(std::floor(top / kCell)));
  const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((bottom - 1e-9) / kCell)));
  // Every box overlapping this one touches one of its cells within the view.
  for (int r = r0; r <= r1; ++r)
  {
    for (int c = c0; c <= c1; ++c)
    {
      for (int link = heads_[static_cast<std::size_t>(r * columns_ + c)]; link >= 0;
           link = links_[static_cast<std::size_t>(link) * 2 + 1])
      {
        const Box& b = boxes_[static_cast<std::size_t>(links_[static_cast<std::size_t>(link) * 2])];
        if (left < b.right && b.left < right && top < b.bottom && b.top < bottom)
          return false;
      }
    }
  }
  // Stored only after the whole search, so a refused box leaves no trace in the lists.
  const int box = static_cast<int>(boxes_.size());
  boxes_.push_back(Box{left, top, right, bottom});
  for (int r = r0; r <= r1; ++r)
  {
    for (int c = c0; c <= c1; ++c)
    {
      int& head = heads_[static_cast<std::size_t>(r * columns_ + c)];
      links_.push_back(box);
      links_.push_back(head);
      // The new pair goes in front of the cell's list, its `next` being the old head. If box 0
      // touches cells 0 and 1, pairs 0 and 1 are made; box 1 in cell 1 then adds pair 2, which
      // leads to pair 1 and then to -1, the end.
      head = static_cast<int>(links_.size() / 2) - 1;
    }
  }
  return true;
}

bool LabelPlacer::covered(double x, double y) const
{
  // Also turns away NaN, and keeps the cell index within the grid. One cell is enough to search,
  // as a box is linked in each cell of the view it touches.
  if (!(x >= 0.0 && y >= 0.0 && x < width_ && y < height_))
    return false;
  const int c = static_cast<int>(x / kCell), r = static_cast<int>(y / kCell);
  for (int link = heads_[static_cast<std::size_t>(r * columns_ + c)]; link >= 0;
       link = links_[static_cast<std::size_t>(link) * 2 + 1])
  {
    const Box& b = boxes_[static_cast<std::size_t>(links_[static_cast<std::size_t>(link) * 2])];
    if (b.left <= x && x < b.right && b.top <= y && y < b.bottom)
      return true;
  }
  return false;
}
}
