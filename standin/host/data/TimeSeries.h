#ifndef KORV_STANDIN_HOST_DATA_TIMESERIES_H
#define KORV_STANDIN_HOST_DATA_TIMESERIES_H

// Time-stamped records of one entity, kept in time order. A record is any value
// with a `time` member (the data points of the entity records, attribute changes).
// Records with the same time keep the order they arrived in. Live feeds add in
// time order, which appends without searching; a late record is inserted at its
// place.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace korvStandin
{
// One change of an attribute: `value` from `time` on.
template <class T>
struct TimedValue
{
  double time = 0.0;
  T value{};
};

template <class P>
class TimeSeries
{
public:
  typedef P Point;
  typedef typename std::vector<P>::const_iterator const_iterator;

  void add(const P& point)
  {
    if (points_.empty() || !(point.time < points_.back().time))
    {
      points_.push_back(point);
      return;
    }
    auto at = std::upper_bound(points_.begin(), points_.end(), point.time,
                               [](double t, const P& p) { return t < p.time; });
    points_.insert(at, point);
  }
  void reserve(std::size_t n) { points_.reserve(n); }
  void clear() { points_.clear(); }
  // Drops the earliest records so that at most `keep` remain; answers how many went.
  std::size_t keepLatest(std::size_t keep)
  {
    if (points_.size() <= keep)
      return 0;
    const std::size_t n = points_.size() - keep;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  // Removes the records `pred` accepts; answers how many went.
  template <class Pred>
  std::size_t removeIf(Pred pred)
  {
    const auto end = std::remove_if(points_.begin(), points_.end(), pred);
    const std::size_t n = static_cast<std::size_t>(points_.end() - end);
    points_.erase(end, points_.end());
    return n;
  }

  bool empty() const { return points_.empty(); }
  std::size_t size() const { return points_.size(); }
  const std::vector<P>& points() const { return points_; }

  // The last record at or before / strictly before `t`, the first at or after /
  // strictly after `t`; null when there is none. Among records of equal time the
  // last one arrived counts as "at or before", the first as "at or after".
  const P* atOrBefore(double t) const { return beforeIt(upper(t)); }
  const P* before(double t) const { return beforeIt(lower(t)); }
  const P* atOrAfter(double t) const { return at(lower(t)); }
  const P* after(double t) const { return at(upper(t)); }
  const P* first() const { return points_.empty() ? nullptr : &points_.front(); }
  const P* last() const { return points_.empty() ? nullptr : &points_.back(); }

  // The records with `start` <= time <= `end`, in time order.
  std::pair<const_iterator, const_iterator> between(double start, double end) const
  {
    if (!(start <= end))
      return {points_.end(), points_.end()};
    return {lower(start), upper(end)};
  }

  // Earliest and latest known time (PI_INVALID_DOUBLE times are not known);
  // false when no record has a known time.
  bool timeSpan(double& first, double& last) const
  {
    bool any = false;
    for (const P& p : points_)
    {
      if (p.time == PIData::PI_INVALID_DOUBLE)
        continue;
      if (!any || p.time < first)
        first = p.time;
      if (!any || p.time > last)
        last = p.time;
      any = true;
    }
    return any;
  }

private:
  const_iterator lower(double t) const
  {
    return std::lower_bound(points_.begin(), points_.end(), t, [](const P& p, double v) { return p.time < v; });
  }
  const_iterator upper(double t) const
  {
    return std::upper_bound(points_.begin(), points_.end(), t, [](double v, const P& p) { return v < p.time; });
  }
  const P* at(const_iterator it) const { return it == points_.end() ? nullptr : &*it; }
  const P* beforeIt(const_iterator it) const { return it == points_.begin() ? nullptr : &*(it - 1); }

  std::vector<P> points_;
};
}

#endif
