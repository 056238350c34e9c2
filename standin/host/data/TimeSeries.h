#ifndef KORV_STANDIN_HOST_DATA_TIMESERIES_H
#define KORV_STANDIN_HOST_DATA_TIMESERIES_H

// Time-stamped records of one entity, kept in time order. A record is any value
// with a `time` member (the data points of the entity records, attribute changes).
// Records with the same time keep the order they arrived in. Live feeds add in
// time order, which appends without searching; a late record is inserted at its
// place.

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    if (empty() || !(point.time < points_.back().time))
    {
      points_.push_back(point);
      ++appended_;
      return;
    }
    auto at = std::upper_bound(points_.begin() + static_cast<std::ptrdiff_t>(start_), points_.end(), point.time,
                               [](double t, const P& p) { return t < p.time; });
    points_.insert(at, point);
    ++edits_;
  }
  void reserve(std::size_t n) { points_.reserve(start_ + n); }
  void clear()
  {
    if (empty())
      return;
    points_.clear();
    start_ = 0;
    ++edits_;
  }
  // Drops the earliest records so that at most `keep` remain; answers how many went.
  // Dropping costs no move of the records kept: the storage in front is given back
  // once it is a quarter of what is kept, or when points() is asked for.
  std::size_t keepLatest(std::size_t keep)
  {
    if (size() <= keep)
      return 0;
    const std::size_t n = size() - keep;
    start_ += n;
    dropped_ += n;
    if (start_ >= kCompactFrom && start_ * 4 >= size())
    {
      points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(start_));
      start_ = 0;
    }
    return n;
  }
  // Removes the records `pred` accepts; answers how many went.
  template <class Pred>
  std::size_t removeIf(Pred pred)
  {
    const auto end = std::remove_if(points_.begin() + static_cast<std::ptrdiff_t>(start_), points_.end(), pred);
    const std::size_t n = static_cast<std::size_t>(points_.end() - end);
    points_.erase(end, points_.end());
    if (n != 0)
      ++edits_;
    return n;
  }

  bool empty() const { return start_ == points_.size(); }
  std::size_t size() const { return points_.size() - start_; }
  // Every record, in time order (the storage of the records dropped from the front
  // given back first; see keepLatest).
  const std::vector<P>& points() const
  {
    if (start_ != 0)
    {
      points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(start_));
      start_ = 0;
    }
    return points_;
  }
  // Record `i` (0 the earliest), and the records from first to last, read where they
  // are: nothing is moved for them.
  const P& at(std::size_t i) const { return points_[start_ + i]; }
  const_iterator begin() const { return cbegin_(); }
  const_iterator end() const { return points_.cend(); }

  // What happened to the series, counted from its start, for readers that keep a
  // copy of it and bring the copy up to date: records appended at the end, records
  // dropped from the front (keepLatest), and every other change (an insertion
  // before the end, a removal, clear). While `edits` stays the same, what changed
  // since a reader looked is only that: the records appended since are the last
  // ones, those dropped since were the first ones.
  std::uint64_t appended() const { return appended_; }
  std::uint64_t dropped() const { return dropped_; }
  std::uint64_t edits() const { return edits_; }

  // The last record at or before / strictly before `t`, the first at or after /
  // strictly after `t`; null when there is none. Among records of equal time the
  // last one arrived counts as "at or before", the first as "at or after".
  const P* atOrBefore(double t) const { return beforeIt(upper(t)); }
  const P* before(double t) const { return beforeIt(lower(t)); }
  const P* atOrAfter(double t) const { return at(lower(t)); }
  const P* after(double t) const { return at(upper(t)); }
  const P* first() const { return empty() ? nullptr : &points_[start_]; }
  const P* last() const { return empty() ? nullptr : &points_.back(); }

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
    for (auto it = cbegin_(); it != points_.cend(); ++it)
    {
      const P& p = *it;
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
  // Dropped records are given back once there are at least this many.
  static constexpr std::size_t kCompactFrom = 16;

  const_iterator cbegin_() const { return points_.cbegin() + static_cast<std::ptrdiff_t>(start_); }
  const_iterator lower(double t) const
  {
    return std::lower_bound(cbegin_(), points_.cend(), t, [](const P& p, double v) { return p.time < v; });
  }
  const_iterator upper(double t) const
  {
    return std::upper_bound(cbegin_(), points_.cend(), t, [](double v, const P& p) { return v < p.time; });
  }
  const P* at(const_iterator it) const { return it == points_.end() ? nullptr : &*it; }
  const P* beforeIt(const_iterator it) const { return it == cbegin_() ? nullptr : &*(it - 1); }

  // [start_, end): the records; before start_: dropped ones not yet given back.
  // points() gives that storage back, hence mutable.
  mutable std::vector<P> points_;
  mutable std::size_t start_ = 0;
  std::uint64_t appended_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t edits_ = 0;
};
}

#endif
