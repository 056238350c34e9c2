/*
 * Checks slot data before it is stored and looks values up in it afterwards. Each lookup first
 * picks a slot by azimuth, then turns range and height into grid indices. The lookups index
 * without checking sizes, so they depend on usableSlot having accepted every stored slot.
 */
#include "standin/host/display/RadioSettings.h"

#include <cmath>

namespace korvStandin
{
using PIKorvid::PIRFPropSlotData;

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kSlotTolerance = 1e-4;

// fmod leaves a difference within one turn either way, so one correction is enough. For 0.1 and
// 6.2, d is -6.1, becomes 0.183 after adding a turn, and the slots count as neighbours across
// north.
double angleBetween(double a, double b)
{
  double d = std::fmod(a - b, 2.0 * kPi);
  if (d > kPi)
    d -= 2.0 * kPi;
  if (d < -kPi)
    d += 2.0 * kPi;
  return std::fabs(d);
}

bool finiteAll(std::initializer_list<double> values)
{
  for (double v : values)
  {
    if (!std::isfinite(v))
      return false;
  }
  return true;
}

const PIRFPropSlotData* nearestSlot(const RfPropagation& rf, double azimuth)
{
  const PIRFPropSlotData* best = nullptr;
  for (const PIRFPropSlotData& s : rf.slots)
  {
    if (best == nullptr || angleBetween(s.az, azimuth) < angleBetween(best->az, azimuth))
      best = &s;
  }
  return best;
}

// The nearest index of `value` on `count` points spread from `low` to `high`.
bool indexOn(double value, double low, double high, int count, long& index)
{
  // The negated test also refuses NaN.
  if (count <= 0 || !(value >= low && value <= high))
    return false;
  // A single point or an empty span has index 0; this also avoids dividing by zero below.
  if (count == 1 || high == low)
  {
    index = 0;
    return true;
  }
  // With 5 points from 0 to 1000, 380 gives 0.38 * 4 = 1.52 and rounds to index 2.
  index = std::lround((value - low) / (high - low) * (count - 1));
  return true;
}
}

bool usableSlot(const PIRFPropSlotData& s, std::string& why)
{
  // Finiteness comes first because comparisons with NaN are false and would slip past the span
  // checks.
  if (!finiteAll({s.time, s.minRange, s.maxRange, s.minHeight, s.maxHeight, s.antHeight, s.az, s.el}))
    why = "its numbers must be finite";
  else if (s.nrout < 0 || s.nzout < 0)
    why = "its point counts must not be negative";
  else if (s.minRange > s.maxRange || s.minHeight > s.maxHeight)
    why = "its range and height spans must not be reversed";
  else
  {
    // The counts are widened before multiplying, so the product is not computed in int.
    const std::size_t grid = static_cast<std::size_t>(s.nrout) * static_cast<std::size_t>(s.nzout);
    const std::size_t range = static_cast<std::size_t>(s.nrout);
    auto fits = [](std::size_t size, std::size_t expected) { return size == 0 || size == expected; };
    if (!fits(s.ppf.size(), grid) || !fits(s.ploss.size(), grid))
      why = "ppf and ploss must hold nrout x nzout values";
    else if (!fits(s.cnrDb.size(), range) || !fits(s.loss1m.size(), range) || !fits(s.ppf1m.size(), range) ||
             !fits(s.grazeAng.size(), range))
      why = "cnrDb, loss1m, ppf1m and grazeAng must hold nrout values";
    else
      return true;
  }
  return false;
}

const PIRFPropSlotData* slotAt(const RfPropagation& rf, double trueAzimuth)
{
  if (!std::isfinite(trueAzimuth))
    return nullptr;
  const PIRFPropSlotData* s = nearestSlot(rf, trueAzimuth);
  return s != nullptr && angleBetween(s->az, trueAzimuth) <= kSlotTolerance ? s : nullptr;
}

bool gridValue(const RfPropagation& rf, double azimuth, double range, double height, bool loss, double& out)
{
  const PIRFPropSlotData* s = nearestSlot(rf, azimuth);
  if (s == nullptr)
    return false;
  const std::vector<float>& grid = loss ? s->ploss : s->ppf;
  long r = 0, h = 0;
  if (grid.empty() || !indexOn(range, s->minRange, s->maxRange, s->nrout, r) ||
      !indexOn(height, s->minHeight, s->maxHeight, s->nzout, h))
    return false;
  // Height varies fastest: with nzout 10, range index 2 and height index 3 give element 23.
  out = grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(s->nzout) + static_cast<std::size_t>(h)];
  return true;
}

bool cnrValue(const RfPropagation& rf, double azimuth, double range, double& out)
{
  const PIRFPropSlotData* s = nearestSlot(rf, azimuth);
  long r = 0;
  if (s == nullptr || s->cnrDb.empty() || !indexOn(range, s->minRange, s->maxRange, s->nrout, r))
    return false;
  out = s->cnrDb[static_cast<std::size_t>(r)];
  return true;
}
}
