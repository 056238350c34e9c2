#ifndef KORV_STANDIN_HOST_DATA_TIMESERIES_H
#define KORV_STANDIN_HOST_DATA_TIMESERIES_H

// Time-stamped records of one entity, kept in time order. A record is any value
// with a `time` member (the data points of the entity records). Records with the
// same time keep the order they arrived in.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace korvStandin
{
template <class P>
class TimeSeries
{
public:
  typedef P Point;

  void add(const P& point)
  {
    auto at = std::upper_bound(points_.begin(), points_.end(), point.time,
                               [](double t, const P& p) { return t < p.time; });
    points_.insert(at, point);
  }
  void clear() { points_.clear(); }

  bool empty() const { return points_.empty(); }
  std::size_t size() const { return points_.size(); }
  const std::vector<P>& points() const { return points_; }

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
  std::vector<P> points_;
};
}

#endif
