/*
 * Keeps one entry per watched platform, holding its point, its name and the result calculated
 * against a single source platform. Each update reads the source, drops entries no longer asked
 * for, then refreshes every requested id, calling the engine only where one of the two points
 * changed. It ends by choosing the magnetic variance, from the source or else from the scenario
 * origin, and toMagnetic adds that value to angles in radians.
 */
#include "plugins/proximap/SRTCache.h"

#include <cmath>
#include <limits>
#include <vector>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/display/PIKorvidApplication.h"
#include "framework/display/PIKorvidPreferences.h"
#include "plugins/proximap/SRTPoint.h"

namespace
{
constexpr double TWO_PI = 6.283185307179586;

// Same position and velocity, bit for bit (a value that is not a number differs).
bool samePoint(const PIData::PIPlatformPoint& a, const PIData::PIPlatformPoint& b)
{
  return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
         a.velocity.x == b.velocity.x && a.velocity.y == b.velocity.y && a.velocity.z == b.velocity.z;
}

// The current point of `id` in `frame`; false when the host gives none the tool
// can place.
bool readPoint(std::uint64_t id, bool msl, PIData::PIPlatformPoint& point)
{
  // getDataPoint reports success as zero, hence the negation.
  return !PIData::getDataPoint(id, -1.0, &point, PIData::PI_RETRIEVE_CURRENT, srtPointFrame(msl)) &&
         srtHasPosition(point);
}
}

SRTCache::SRTCache() : engine_(std::make_unique<SRTCalcEngine>())
{
  if (PIData::isScenarioInitialized())
    varianceAtScenarioOrigin_(PIData::PI_COORDSYS_ECEF);
}

SRTCache::~SRTCache() = default;

bool SRTCache::inKorvid() { return PIKorvid::runningInKORVID() || PIKorvid::runningInKORVID10(); }

// The entry stays owned by the cache: the pointer is good only until an update drops that id or
// clears the cache. An unknown id gives null.
const SRTCache::CacheEntry* SRTCache::get(std::uint64_t id) const
{
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : found->second.get();
}

void SRTCache::setDrawAssociationFlag(std::uint64_t id, bool draw)
{
  const auto found = entries_.find(id);
  if (found != entries_.end())
    found->second->drawAssociation = draw;
}

// Wraps the sum into 0 up to, but not including, a full turn: 6.0 plus 0.5 gives about 0.217, and
// -0.1 gives about 6.183. A NaN variance fails both range tests and comes back as NaN.
double SRTCache::toMagnetic(double trueAngle) const
{
  double r = trueAngle + variance_;
  if (r < 0.0 || r >= TWO_PI)
  {
    r = std::fmod(r, TWO_PI);
    // A remainder such as -1e-17 plus a full turn would round to the full turn itself, which is
    // outside the range, so tiny remainders become zero.
    if (std::fabs(r) < 1e-10)
      r = 0.0;
    else if (r < 0.0)
      r += TWO_PI;
  }
  return r;
}

void SRTCache::keepVariance_(double variance)
{
  // NaN marks an unknown variance, so angles made from it are NaN too instead of looking valid.
  variance_ = srtIsKnown(variance) ? variance : std::numeric_limits<double>::quiet_NaN();
}

void SRTCache::varianceAtScenarioOrigin_(int coordSystem)
{
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = coordSystem;
  frame.originLla = PIData::PI_INVALID_POINT;
  frame.verticalDatum = PIData::PI_VERTDATUM_WGS84;
  frame.userVertOffsetValue = 0.0;
  frame.magneticVariance = PI_MAGVAR_TRUE;
  // A reference, so the tests below see what the host call wrote; that call stands first in the
  // condition for this reason.
  const PIData::PIPoint& o = frame.originLla;
  if (PIData::getScenarioCoordReferenceFrame(&frame) == 0 && srtIsKnown(o.x) && srtIsKnown(o.y) && srtIsKnown(o.z))
    keepVariance_(PIKorvid::getMagneticVariance(o.x, o.y, o.z, -1.0));
  else
    keepVariance_(std::numeric_limits<double>::quiet_NaN());
}

void SRTCache::update(std::uint64_t source, const std::set<std::uint64_t>& ids, bool useMsl)
{
  sourceId_ = source;
  if (!PIData::isScenarioInitialized() || ids.empty() || source == 0)
  {
    entries_.clear();
    // Makes the next update with a source count it as changed.
    lastHadSource_ = false;
    return;
  }
  // A host that cannot give mean sea level gives the ellipsoid point instead, as
  // for the watched platforms below.
  PIData::PIPlatformPoint sourcePoint;
  const bool haveSource = readPoint(source, useMsl, sourcePoint) || (useMsl && readPoint(source, false, sourcePoint));
  removeUnusedCacheIDs_(ids);
  const bool inHost = inKorvid();
  // Two updates in a row without a source also count as unchanged. The saved point is compared
  // only when both updates had one.
  const bool sourceUnchanged = haveSource == lastHadSource_ && (!haveSource || samePoint(sourcePoint, lastSource_));
  for (const std::uint64_t id : ids)
    updateCacheEntry_(id, haveSource ? &sourcePoint : nullptr, sourceUnchanged, useMsl, inHost);
  lastHadSource_ = haveSource;
  // May hold a failed read, which does no harm because lastHadSource_ guards its use.
  lastSource_ = sourcePoint;
  if (haveSource)
    keepVariance_(PIKorvid::getMagneticVariance(source));
  else
    varianceAtScenarioOrigin_(PIData::PI_COORDSYS_LLA);
}

void SRTCache::updateCacheEntry_(std::uint64_t id, const PIData::PIPlatformPoint* source, bool sourceUnchanged,
                                 bool useMsl, bool inHost)
{
  PIData::PIPlatformPoint point;
  // The ellipsoid point is read even when mean sea level is wanted, since the entry keeps its
  // altitude separately. A platform without one loses its entry.
  if (!readPoint(id, false, point))
  {
    entries_.erase(id);
    return;
  }
  const double ellipsoidAltitude = point.position.z;
  if (useMsl)
  {
    // A failed second read leaves the ellipsoid point in the record.
    PIData::PIPlatformPoint msl = point;
    if (readPoint(id, true, msl))
      point = msl;
  }

  std::unique_ptr<CacheEntry>& slot = entries_[id];
  const bool fresh = !slot;
  if (fresh)
  {
    slot = std::make_unique<CacheEntry>();
    slot->id = id;
  }
  CacheEntry& entry = *slot;
  // The result depends on the two points alone: unchanged points keep it.
  const bool unchanged = !fresh && sourceUnchanged && samePoint(entry.point, point);
  entry.point = point;
  entry.ellipsoidAltitude = ellipsoidAltitude;
  entry.hasSource = source != nullptr;
  // Only the SRTCalcResult part of the entry is assigned; the members CacheEntry adds keep their
  // values.
  if (!unchanged)
    static_cast<SRTCalcResult&>(entry) = engine_->calculate(&point, source);

  if (inHost && PIKorvid::getUseAlias(id))
    entry.name = PIData::getObjectAlias(id);
  // An empty alias falls back to the name in the platform's header.
  if (entry.name.empty())
  {
    PIData::PIPlatformHeader header;
    PIData::getHeader(id, &header);
    entry.name = header.name;
  }
}

void SRTCache::removeUnusedCacheIDs_(const std::set<std::uint64_t>& ids)
{
  // Collected first and erased afterwards, because erasing inside the loop would invalidate the
  // iterator it runs on.
  std::vector<std::uint64_t> unused;
  for (const auto& entry : entries_)
  {
    if (ids.count(entry.first) == 0)
      unused.push_back(entry.first);
  }
  for (const std::uint64_t id : unused)
    entries_.erase(id);
}
