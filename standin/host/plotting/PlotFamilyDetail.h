#ifndef KORV_STANDIN_HOST_PLOTTING_PLOTFAMILYDETAIL_H
#define KORV_STANDIN_HOST_PLOTTING_PLOTFAMILYDETAIL_H

// What the files of the plotting family share to read their requests. Included by
// the family's own .cpp files only.

#include <cmath>
#include <cstdio>
#include <string>

#include "standin/host/data/PointRetrieval.h"
#include "standin/host/plotting/PlotArgs.h"
#include "standin/host/plotting/PlotModel.h"

namespace korvStandin
{
namespace plotFamily
{
inline bool finite(double v) { return std::isfinite(v); }

inline std::string handleText(const void* h)
{
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", h);
  return buffer;
}
}

// Samples, rows and gates are picked for a time by the entity points' rules
// (retrievePoint in PointRetrieval.h, which finds these through the argument
// types): column samples blend linearly, rows and gates never blend.
inline bool interpolatePoint(const ColumnSample& a, const ColumnSample& b, double t, ColumnSample& out)
{
  if (!(b.time > a.time))
    return false;
  out.time = t;
  out.value = a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
  return true;
}
inline bool interpolatePoint(const ArrayRow&, const ArrayRow&, double, ArrayRow&) { return false; }
inline bool interpolatePoint(const ArrayGate&, const ArrayGate&, double, ArrayGate&) { return false; }
}

#endif
