/*
 * Blends neighbouring points of a data series and answers a platform's points in the coordinate
 * frame a reader asks for. Each interpolatePoint overload turns the asked time into one fraction
 * between the two points' times and applies it field by field, as an angle or as a plain number.
 * retrievePointInFrame picks from the series and converts before it blends, so that both
 * neighbours are in one frame; pointsInFrameBetween converts a whole range without blending. No
 * state is kept between calls: answers go to `out` and a conversion's reason for refusal to `why`.
 */
#include "standin/host/data/PointRetrieval.h"

#include <cmath>

#include "standin/host/data/FrameConversion.h"

namespace korvStandin
{
using namespace PIData;

namespace
{
// The blend of two values; a value that is not known (PI_INVALID_DOUBLE) in
// either point is taken from the earlier one.
struct Blend
{
  double f;  // 0 at the earlier point, 1 at the later one

  double value(double a, double b) const
  {
    // Tested before the arithmetic, or the marker itself would be blended in as a number. An
    // unknown `a` leaves the result unknown even when `b` is known.
    if (a == PI_INVALID_DOUBLE || b == PI_INVALID_DOUBLE)
      return a;
    return a + f * (b - a);
  }
  // Angles in radians, along the shorter way round.
  double angle(double a, double b) const
  {
    if (a == PI_INVALID_DOUBLE || b == PI_INVALID_DOUBLE)
      return a;
    // The remainder lies within half a turn either way: from 3.0 to -3.0 the difference -6.0
    // becomes about 0.283, so halfway is about 3.14 and not 0. The sum is not wrapped back into a
    // range.
    return a + f * std::remainder(b - a, 2.0 * M_PI);
  }
  PIPoint point(const PIPoint& a, const PIPoint& b) const
  {
    return PIPoint{value(a.x, b.x), value(a.y, b.y), value(a.z, b.z)};
  }
  PIPoint angles(const PIPoint& a, const PIPoint& b) const
  {
    return PIPoint{angle(a.x, b.x), angle(a.y, b.y), angle(a.z, b.z)};
  }
};

// The times must differ, since their difference is the divisor. Times 10 and 14 with `t` 11 give
// 0.25.
Blend blendAt(double a, double b, double t) { return Blend{(t - a) / (b - a)}; }
}

bool sameFrame(const PICoordReferenceFrame& a, const PICoordReferenceFrame& b)
{
  return a.coordSystem == b.coordSystem && a.originLla.x == b.originLla.x && a.originLla.y == b.originLla.y &&
         a.originLla.z == b.originLla.z && a.verticalDatum == b.verticalDatum &&
         a.userVertOffsetValue == b.userVertOffsetValue && a.tpXOffset == b.tpXOffset && a.tpYOffset == b.tpYOffset &&
         a.tpAngle == b.tpAngle && a.referenceTimeEci == b.referenceTimeEci;
}

bool isRetrievalMethod(int method) { return method >= PI_RETRIEVE_INTERPOLATE && method <= PI_RETRIEVE_CURRENT; }

bool interpolatePoint(const PIPlatformPoint& a, const PIPlatformPoint& b, double t, PIPlatformPoint& out)
{
  if (!sameFrame(a.frame, b.frame))
    return false;
  const Blend k = blendAt(a.time, b.time, t);
  // Fields not blended below, such as the frame, keep the earlier point's values. `out` must not
  // be `b`, which this copy would overwrite before it is read.
  out = a;
  // Latitude and longitude are angles; other systems' positions are lengths.
  out.position = a.frame.coordSystem == PI_COORDSYS_LLA
                     ? PIPoint{k.angle(a.position.x, b.position.x), k.angle(a.position.y, b.position.y),
                               k.value(a.position.z, b.position.z)}
                     : k.point(a.position, b.position);
  out.orientation = k.angles(a.orientation, b.orientation);
  out.velocity = k.point(a.velocity, b.velocity);
  out.time = t;
  return true;
}

bool interpolatePoint(const PIBeamPoint& a, const PIBeamPoint& b, double t, PIBeamPoint& out)
{
  const Blend k = blendAt(a.time, b.time, t);
  // Values are given by position: the time comes last here and for PILaserPoint, but first for
  // PIGatePoint, PILobPoint and PIProjectorPoint.
  out = PIBeamPoint{k.angle(a.azimuth, b.azimuth), k.angle(a.elevation, b.elevation), k.value(a.length, b.length), t};
  return true;
}

bool interpolatePoint(const PIGatePoint& a, const PIGatePoint& b, double t, PIGatePoint& out)
{
  const Blend k = blendAt(a.time, b.time, t);
  out = PIGatePoint{t,
                    k.angle(a.azimuth, b.azimuth),
                    k.angle(a.elevation, b.elevation),
                    k.value(a.width, b.width),
                    k.value(a.height, b.height),
                    k.value(a.minRange, b.minRange),
                    k.value(a.maxRange, b.maxRange),
                    k.value(a.centroid, b.centroid)};
  return true;
}

bool interpolatePoint(const PILobPoint& a, const PILobPoint& b, double t, PILobPoint& out)
{
  const Blend k = blendAt(a.time, b.time, t);
  out = PILobPoint{t, k.angle(a.azimuth, b.azimuth), k.angle(a.elevation, b.elevation), k.value(a.range, b.range)};
  return true;
}

bool interpolatePoint(const PILaserPoint& a, const PILaserPoint& b, double t, PILaserPoint& out)
{
  const Blend k = blendAt(a.time, b.time, t);
  out = PILaserPoint{k.angle(a.azimuth, b.azimuth), k.angle(a.elevation, b.elevation), k.angle(a.roll, b.roll), t};
  return true;
}

bool interpolatePoint(const PIProjectorPoint& a, const PIProjectorPoint& b, double t, PIProjectorPoint& out)
{
  const Blend k = blendAt(a.time, b.time, t);
  out = PIProjectorPoint{t, k.value(a.fov, b.fov)};
  return true;
}

FrameAnswer retrievePointInFrame(const TimeSeries<PIPlatformPoint>& series, int method, double time, double now,
                                 bool interpolate, const PICoordReferenceFrame* frame, PIPlatformPoint& out,
                                 std::string& why)
{
  if (frame == nullptr)
    return retrievePoint(series, method, time, now, interpolate, out) ? FrameAnswer::Found : FrameAnswer::None;
  if (method == PI_RETRIEVE_INTERPOLATE && interpolate)
  {
    const PIPlatformPoint* before = series.atOrBefore(time);
    // Stays null without an earlier point, with a point exactly at the time, or past the data end;
    // retrievePoint below settles these cases.
    const PIPlatformPoint* later = before != nullptr && before->time != time ? series.after(time) : nullptr;
    if (later != nullptr)
    {
      // Blended in the asked frame; when the later point cannot be given in it,
      // the point before is the answer, as when two points cannot be blended.
      PIPlatformPoint a, b;
      if (!pointInFrame(*before, *frame, a, why))
        return FrameAnswer::Refused;
      // Kept apart so that `why` stays untouched when the answer is still Found.
      std::string laterWhy;
      if (!pointInFrame(*later, *frame, b, laterWhy) || !interpolatePoint(a, b, time, out))
        out = a;
      return FrameAnswer::Found;
    }
  }
  PIPlatformPoint picked;
  if (!retrievePoint(series, method, time, now, interpolate, picked))
    return FrameAnswer::None;
  return pointInFrame(picked, *frame, out, why) ? FrameAnswer::Found : FrameAnswer::Refused;
}

bool pointsInFrameBetween(const TimeSeries<PIPlatformPoint>& series, double start, double end,
                          const PICoordReferenceFrame* frame, std::vector<PIPlatformPoint>& out, std::string& why)
{
  const auto range = series.between(start, end);
  std::vector<PIPlatformPoint> answer;
  answer.reserve(static_cast<std::size_t>(range.second - range.first));
  for (auto it = range.first; it != range.second; ++it)
  {
    // Converted straight into a new slot of `answer`; on failure the partial list is dropped and
    // `out` keeps what it had.
    if (frame == nullptr)
      answer.push_back(*it);
    else if (!pointInFrame(*it, *frame, answer.emplace_back(), why))
      return false;
  }
  out.insert(out.end(), answer.begin(), answer.end());
  return true;
}
}
