#include "standin/view/LevelOfDetail.h"

#include <algorithm>
#include <cmath>

namespace korvStandinView
{
std::size_t thinPolyline(const GeoPoint* points, std::size_t count, double step, std::vector<GeoPoint>& out)
{
  if (count == 0)
    return 0;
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
  if (length2 > 0.0)
    t = std::clamp(((p.lon - a.lon) * dx + (p.lat - a.lat) * dy) / length2, 0.0, 1.0);
  const double ex = a.lon + t * dx - p.lon, ey = a.lat + t * dy - p.lat;
  return ex * ex + ey * ey;
}
}

std::size_t PolylineSimplifier::simplify(const GeoPoint* points, std::size_t count, double tolerance,
                                         std::vector<GeoPoint>& out)
{
  if (!(tolerance > 0.0) || count <= 2)
  {
    out.insert(out.end(), points, points + count);
    return count;
  }
  thinned_.clear();
  thinPolyline(points, count, tolerance, thinned_);
  const std::size_t n = thinned_.size();
  keep_.assign(n, 0);
  keep_.front() = keep_.back() = 1;
  const double tolerance2 = tolerance * tolerance;
  // Douglas-Peucker without recursion: stretches (first, last) still to look at.
  stack_.clear();
  stack_.push_back(0);
  stack_.push_back(n - 1);
  while (!stack_.empty())
  {
    const std::size_t last = stack_.back();
    stack_.pop_back();
    const std::size_t first = stack_.back();
    stack_.pop_back();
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
    if (at == 0)
      continue;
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

void LabelPlacer::reset(int width, int height)
{
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  columns_ = (width_ + kCell - 1) / kCell;
  rows_ = (height_ + kCell - 1) / kCell;
  heads_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
  boxes_.clear();
  links_.clear();
}

bool LabelPlacer::place(double left, double top, double right, double bottom)
{
  if (!(right > left) || !(bottom > top) || right <= 0.0 || bottom <= 0.0 || left >= width_ || top >= height_)
    return false;
  const int c0 = std::max(0, static_cast<int>(std::floor(left / kCell)));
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
  const int box = static_cast<int>(boxes_.size());
  boxes_.push_back(Box{left, top, right, bottom});
  for (int r = r0; r <= r1; ++r)
  {
    for (int c = c0; c <= c1; ++c)
    {
      int& head = heads_[static_cast<std::size_t>(r * columns_ + c)];
      links_.push_back(box);
      links_.push_back(head);
      head = static_cast<int>(links_.size() / 2) - 1;
    }
  }
  return true;
}

bool LabelPlacer::covered(double x, double y) const
{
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
