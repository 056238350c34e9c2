#ifndef KORV_STANDIN_HOST_DATA_POINTRETRIEVAL_H
#define KORV_STANDIN_HOST_DATA_POINTRETRIEVAL_H

// How the stand-in host picks an entity's data point for a time and a retrieval
// method (PIData::PIDataRetrievalMethod_t):
// - next / previous: the first point after / the last point before the time;
//   the inclusive forms also take a point at the time itself;
// - first / last: the entity's first / last point, whatever the time;
// - current: the last point at or before the scenario clock's time;
// - interpolate: the point at the time blended from the points before and after
//   it (position, orientation, velocity, angles and ranges, each component on its
//   own; angles along the shorter way round); the point at the time when there is
//   one; the last point after the data end; nothing before the data start. When
//   the entity does not interpolate, or the two points cannot be blended (a
//   platform's points in different frames), the point before is taken as it is.
//
// A platform's points are answered in the frame the reader asks for
// (retrievePointInFrame, pointsInFrameBetween): a point kept in another frame is
// converted (FrameConversion.h); to interpolate, both neighbours are converted to
// the asked frame and blended there. A point that cannot be converted is refused
// with the reason.

#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "standin/host/data/TimeSeries.h"

namespace korvStandin
{
// The point at `t` between `a` (earlier) and `b` (later); false when they cannot be blended.
bool interpolatePoint(const PIData::PIPlatformPoint& a, const PIData::PIPlatformPoint& b, double t,
                      PIData::PIPlatformPoint& out);
bool interpolatePoint(const PIData::PIBeamPoint& a, const PIData::PIBeamPoint& b, double t, PIData::PIBeamPoint& out);
bool interpolatePoint(const PIData::PIGatePoint& a, const PIData::PIGatePoint& b, double t, PIData::PIGatePoint& out);
bool interpolatePoint(const PIData::PILobPoint& a, const PIData::PILobPoint& b, double t, PIData::PILobPoint& out);
bool interpolatePoint(const PIData::PILaserPoint& a, const PIData::PILaserPoint& b, double t,
                      PIData::PILaserPoint& out);
bool interpolatePoint(const PIData::PIProjectorPoint& a, const PIData::PIProjectorPoint& b, double t,
                      PIData::PIProjectorPoint& out);

// Whether values given in `a` and in `b` mean the same: same coordinate system,
// origin, tangent plane, vertical datum and ECI reference time (the magnetic
// variance only changes how headings are shown).
bool sameFrame(const PIData::PICoordReferenceFrame& a, const PIData::PICoordReferenceFrame& b);

// Whether `method` is one of the retrieval methods.
bool isRetrievalMethod(int method);

// The point `method` picks at `time` (`now`: the scenario clock's time) into
// `out`; false when there is none or the method is unknown.
template <class P>
bool retrievePoint(const TimeSeries<P>& series, int method, double time, double now, bool interpolate, P& out)
{
  const P* found = nullptr;
  switch (method)
  {
  case PIData::PI_RETRIEVE_NEXT: found = series.after(time); break;
  case PIData::PI_RETRIEVE_PREVIOUS: found = series.before(time); break;
  case PIData::PI_RETRIEVE_NEXT_INCLUSIVE: found = series.atOrAfter(time); break;
  case PIData::PI_RETRIEVE_PREVIOUS_INCLUSIVE: found = series.atOrBefore(time); break;
  case PIData::PI_RETRIEVE_FIRST: found = series.first(); break;
  case PIData::PI_RETRIEVE_LAST: found = series.last(); break;
  case PIData::PI_RETRIEVE_CURRENT: found = series.atOrBefore(now); break;
  case PIData::PI_RETRIEVE_INTERPOLATE:
  {
    found = series.atOrBefore(time);
    if (found == nullptr || found->time == time || !interpolate)
      break;
    const P* later = series.after(time);
    if (later != nullptr && interpolatePoint(*found, *later, time, out))
      return true;
    break;
  }
  default: return false;
  }
  if (found == nullptr)
    return false;
  out = *found;
  return true;
}

// What a read of a platform's point in an asked frame came to.
enum class FrameAnswer
{
  Found,    // `out` holds the point in the asked frame
  None,     // no point for the time and method
  Refused   // a point the method picked cannot be given in the asked frame; the reason in `why`
};

// As retrievePoint, the point given in `frame` (null: in the frame it was kept in).
FrameAnswer retrievePointInFrame(const TimeSeries<PIData::PIPlatformPoint>& series, int method, double time,
                                 double now, bool interpolate, const PIData::PICoordReferenceFrame* frame,
                                 PIData::PIPlatformPoint& out, std::string& why);

// Appends the points from `start` to `end` (TimeSeries::between) to `out`, given in
// `frame` (null: as kept); all of them, or, when one cannot be converted, none
// and false with the reason in `why`.
bool pointsInFrameBetween(const TimeSeries<PIData::PIPlatformPoint>& series, double start, double end,
                          const PIData::PICoordReferenceFrame* frame, std::vector<PIData::PIPlatformPoint>& out,
                          std::string& why);
}

#endif
