#include "standin/view/SceneSnapshot.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>

#include "core/Calculations.h"
#include "core/CoordinateConverter.h"
#include "geofilter/GeoFilterClasses.h"
#include "standin/host/Host.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/FrameConversion.h"
#include "standin/host/data/PointRetrieval.h"
#include "standin/host/data/ShrinkTable.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/view/DisplayRules.h"
#include "standin/view/LevelOfDetail.h"

namespace korvStandinView
{
using korvStandin::Entity;
using korvStandin::EntityKind;
using korvStandin::GenericDataItem;
using korvStandin::Scenario;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
constexpr double kRad = kPi / 180.0;

bool known(double v) { return std::isfinite(v) && v != PIData::PI_INVALID_DOUBLE; }
double orZero(double v) { return known(v) ? v : 0.0; }

GeoPoint fromRadians(double lat, double lon) { return GeoPoint{lat * kDeg, lon * kDeg}; }

// An entity's latest status at `time`: 1 on, 0 off; its initial status without one.
bool isOn(const Entity& e, double time)
{
  if (const auto* status = e.attributes().statuses.atOrBefore(time))
    return status->value != 0;
  return e.initialStatus() >= 0;
}

bool latestColour(const Entity& e, double time, std::uint32_t& colour)
{
  if (const auto* c = e.attributes().colors.atOrBefore(time))
  {
    colour = c->value;
    return true;
  }
  return false;
}

// Whether an icon name names the jolly roger: "jolly_roger" in any folder, with any
// extension, in any letter case (ASCII).
bool isJollyRoger(const std::string& icon)
{
  const std::size_t slash = icon.find_last_of("/\\");
  const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
  std::size_t to = icon.find('.', from);
  if (to == std::string::npos)
    to = icon.size();
  static const char kName[] = "jolly_roger";
  if (to - from != sizeof kName - 1)
    return false;
  for (std::size_t i = 0; i < sizeof kName - 1; ++i)
  {
    char c = icon[from + i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != kName[i])
      return false;
  }
  return true;
}

// A platform's position, heading and altitude now, read as the host reads it.
struct Placed
{
  GeoPoint at;
  double altitude = 0.0;
  bool hasHeading = false;
  double headingDeg = 0.0;
};

// `lon` moved by whole turns to lie within 180 degrees of `near` (unchanged, to the
// bit, when it does already).
double beside(double lon, double near)
{
  if (!std::isfinite(lon) || !std::isfinite(near))
    return lon;
  while (lon - near > 180.0)
    lon -= 360.0;
  while (lon - near < -180.0)
    lon += 360.0;
  return lon;
}

// A trail point in the view's form: degrees, its longitude continuous with the
// point before it (a trail across the date line does not jump).
struct TrailPoint
{
  GeoPoint at{std::numeric_limits<double>::quiet_NaN(), 0.0};  // latitude NaN: no position known
  bool known() const { return !std::isnan(at.lat); }
};

// A point the thinning kept, by its place in the platform's series.
struct KeptPoint
{
  std::uint64_t index = 0;
  GeoPoint at;
};

// What the reader keeps of a platform from frame to frame.
struct PlatformCache
{
  std::uint64_t frame = 0;  // the last frame that read the platform

  // Where it is this frame (placedFrame), for the entities that hang on it.
  std::uint64_t placedFrame = 0;
  bool placedFound = false;
  Placed placed;

  // Where the clock's time and the trail's start fell in the series last frame:
  // the series indices of the first point after the time and of the first point at
  // or after the start, with the times either side, so that a frame whose times
  // fall between the same points looks at none of them.
  struct Bound
  {
    bool valid = false;
    std::uint64_t edits = 0;
    std::uint64_t index = 0;
    std::uint64_t end = 0;  // the series' end index then
    double low = 0.0, high = 0.0;  // the times of points index - 1 and index (or infinities)
  };
  Bound now, start;

  // The trail its mark was given: the points before the platform's place
  // (`trailBody` of them) made of series indices [trailFrom, trailTo) at
  // `trailTolerance`, good while the series' edits stay `trailEdits`; and the mark's
  // slot in the snapshot and the frame it was written in. While these hold, a frame
  // moves the trail's last point alone.
  bool trailValid = false;
  std::uint64_t trailEdits = 0, trailFrom = 0, trailTo = 0;
  double trailTolerance = -1.0;
  std::size_t trailBody = 0;
  std::size_t markSlot = 0;
  std::uint64_t markFrame = 0;

  // The rules' verdict, and what it was reached on.
  std::uint64_t rulesRevision = 0;
  std::uint64_t categoryAppended = 0, categoryDropped = 0, categoryEdits = 0;
  std::size_t categoryInForce = 0;  // category points at or before the time
  // (the verdict itself and the name it was reached on: below)

  // The last two points of its series it was placed between, in latitude and
  // longitude, by their series index (good while the series' edits stay the same):
  // while the clock moves between the same two points, a frame converts nothing.
  // What placing reads of such a point (what blending two gives of the rest goes
  // unused): its time, position and orientation; its frame is the view's.
  struct Converted
  {
    bool valid = false;
    bool found = false;  // false: the point has no place in latitude and longitude
    std::uint64_t edits = 0, index = 0;
    double time = 0.0;
    PIData::PIPoint position, orientation;
  };
  Converted neighbours[2];

  // Its points in the view's form: those of series indices [first, first + n), an
  // index counting from the first point the series ever held (TimeSeries::dropped),
  // held in raw[rawStart, rawStart + n). Good while the series' edits stay `edits`.
  bool converted = false;
  std::uint64_t edits = 0;
  std::uint64_t first = 0;
  std::size_t rawStart = 0;
  std::vector<TrailPoint> raw;

  // The points thinning at `tolerance` kept of series indices [keptFrom, keptEnd),
  // held in kept[keptStart...).
  double tolerance = -1.0;
  std::uint64_t keptFrom = 0, keptEnd = 0;
  std::size_t keptStart = 0;
  std::vector<KeptPoint> kept;
  std::uint64_t keptBase = 0;  // the place of kept[0] among the points kept since thinning began afresh
  // Those of the kept points after the trail's first point, simplified further
  // (LevelOfDetail.h) at the same tolerance; made again only when they change.
  // They are simplified by blocks of kBlock kept points (by their place among the
  // points kept, block b from b * kBlock to (b + 1) * kBlock, sharing its ends with
  // its neighbours): a whole block is simplified once and kept (blocks[b - blockBase]),
  // the part blocks at either end of the trail again when they change.
  static constexpr std::uint64_t kBlock = 16;
  std::uint64_t blockBase = 0;
  std::deque<std::vector<GeoPoint>> blocks;
  std::uint64_t simplifiedFirst = 0, simplifiedLast = 0;
  std::size_t simplifiedCount = 0;
  double simplifiedTolerance = -1.0;
  std::vector<GeoPoint> simplified;

  // The rules' verdict, and the name it was reached on.
  std::string ruledName;
  RuleEffects effects;

  // The icon name the platform had when first read and the one it had last frame,
  // and the symbol they gave.
  bool iconSeen = false;
  std::string firstIcon, icon;
  PlatformSymbol symbol = PlatformSymbol::Normal;

  std::size_t rawSize() const { return raw.size() - rawStart; }
  std::uint64_t rawEnd() const { return first + rawSize(); }
  const TrailPoint& rawAt(std::uint64_t index) const { return raw[rawStart + static_cast<std::size_t>(index - first)]; }
};

// A platform's trail to finish: the points after the trail's first point that
// thinning kept (cache.kept[k0...]) to simplify (or simplified already), then its
// last point (when `last`), then where the platform is; its mark in slot `slot`.
struct SimplifyJob
{
  PlatformCache* cache;
  std::size_t slot;
  std::size_t k0;
  bool last;
  GeoPoint lastAt;
};
}

namespace
{
// Revisions of the trails made, unique among every reader's.
std::uint64_t nextTrailRevision()
{
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}

struct SceneReader::State
{
  std::uint64_t frame = 0;
  // The marks the last read left in its snapshot (where they were and how many), to
  // know a snapshot given back as it was read.
  const PlatformMark* marks = nullptr;
  std::size_t markCount = 0;
  bool marksKept = false;  // this frame's snapshot holds the last frame's marks
  SceneReader::Work work;
  // The time before which the last read holds (SceneReader::holdsUntil).
  double holdsUntil = std::numeric_limits<double>::infinity();
  std::unordered_map<EntityId, PlatformCache> platforms;
  DisplayRules rules;
  double tolerance = 0.0;
  // Trails to simplify once the platforms are read, and the tools to simplify them.
  std::vector<SimplifyJob> jobs;
  PolylineSimplifier simplifier;
  std::vector<GeoPoint> scratch, piece;
};

namespace
{
class Reader
{
public:
  Reader(korvStandin::Host& host, SceneSnapshot& out, SceneReader::State& state)
      : host_(host), out_(out), state_(state), display_(host.family<korvStandin::DisplayFamily>())
  {
    auto* data = host.family<korvStandin::DataFamily>();
    scenario_ = data != nullptr ? &data->scenario() : nullptr;
    lla_.coordSystem = PIData::PI_COORDSYS_LLA;
    ++state_.frame;
    if (display_ != nullptr)
      state_.rules.update(display_->rules());
  }

  void read()
  {
    out_.time = scenario_ != nullptr ? scenario_->now() : 0.0;
    out_.live = scenario_ != nullptr && scenario_->source().live;
    if (scenario_ != nullptr)
      readEntities_();
    if (display_ != nullptr)
    {
      readGraphics_();
      readAssociations_();
      readGogs_();
      readScreenTexts_();
    }
    readZones_();
    readOverlayTexts_();
    out_.platforms.resize(platforms_);
  }

private:
  // What is read at the clock's time stays so until `t` (exclusive), or only at this
  // time when `t` is now (a platform that moves between two points).
  void holdsUntil_(double t)
  {
    if (std::isnan(t))
      t = out_.time;
    state_.holdsUntil = std::min(state_.holdsUntil, t);
  }
  // A time a sum made: a little earlier, so that rounding cannot make it late.
  static double sumBefore(double t) { return std::isfinite(t) ? t - (1e-9 + std::fabs(t) * 1e-12) : t; }

  // What the series gives at the clock's time (the record at or before it, or blended
  // with the one after it when `interpolating`) stays so until the next record comes
  // into force, or only now while it blends two.
  template <class P>
  void seriesHolds_(const korvStandin::TimeSeries<P>& series, double now, bool interpolating)
  {
    const P* next = series.after(now);
    if (next == nullptr)
      return;
    holdsUntil_(interpolating && series.atOrBefore(now) != nullptr ? now : next->time);
  }
  bool on_(const Entity& e, double now)
  {
    seriesHolds_(e.attributes().statuses, now, false);
    return isOn(e, now);
  }
  bool colour_(const Entity& e, double now, std::uint32_t& colour)
  {
    seriesHolds_(e.attributes().colors, now, false);
    return latestColour(e, now, colour);
  }
  // Shown from `begin` to `end` (a negative end: for ever), as shownAt says, and
  // until when that stays so.
  bool shownHolds_(double begin, double end, double now)
  {
    if (now < begin)
      holdsUntil_(begin);
    else if (end >= 0.0 && !(now > end))
      holdsUntil_(std::nextafter(end, std::numeric_limits<double>::infinity()));
    return shownAt(begin, end, now);
  }

  // The platform an entity is or hangs on; null when there is none.
  const Entity* platformOf_(EntityId id) const
  {
    const Entity* e = scenario_->entity(id);
    while (e != nullptr && e->kind() != EntityKind::Platform)
      e = scenario_->entity(e->hostId());
    return e;
  }

  bool placed_(EntityId id, Placed& out)
  {
    const Entity* e = platformOf_(id);
    return e != nullptr && placed_(*e, state_.platforms[e->id()], out);
  }
  // The platform's place this frame, found once a frame.
  bool placed_(const Entity& platform, PlatformCache& cache, Placed& out)
  {
    if (cache.placedFrame != state_.frame)
    {
      cache.placedFrame = state_.frame;
      cache.placedFound = place_(platform, cache, cache.placed);
    }
    out = cache.placed;
    return cache.placedFound;
  }

  // Point `index` of the series (a series index, see PlatformCache) in latitude and
  // longitude, converted once while the cache holds it; null when it cannot be.
  const PlatformCache::Converted* converted_(PlatformCache& cache,
                                            const korvStandin::TimeSeries<PIData::PIPlatformPoint>& series,
                                            std::uint64_t index, std::size_t keep)
  {
    for (auto& c : cache.neighbours)
    {
      if (c.valid && c.edits == series.edits() && c.index == index)
        return c.found ? &c : nullptr;
    }
    // The other slot holds the point this one is read with.
    PlatformCache::Converted& slot = cache.neighbours[1 - keep];
    slot.valid = true;
    slot.edits = series.edits();
    slot.index = index;
    PIData::PIPlatformPoint point;
    slot.found = korvStandin::pointInFrame(series.at(static_cast<std::size_t>(index - series.dropped())), lla_,
                                           point, why_);
    slot.time = point.time;
    slot.position = point.position;
    slot.orientation = point.orientation;
    return slot.found ? &slot : nullptr;
  }

  // The point as the host's conversion gave it, but for what placing does not read.
  PIData::PIPlatformPoint expand_(const PlatformCache::Converted& c) const
  {
    PIData::PIPlatformPoint point;
    point.time = c.time;
    point.position = c.position;
    point.orientation = c.orientation;
    point.frame = lla_;
    return point;
  }

  typedef korvStandin::TimeSeries<PIData::PIPlatformPoint> Series;

  // The series index of the first point with a time after `t` (`after`) or at or
  // after it (else): the bound of the last frame while `t` still falls between the
  // same two points and the series changed only by points added after them or
  // dropped before them; else found by stepping from it when it lies a few points
  // away, or by a binary search.
  static std::uint64_t bound_(const Series& series, PlatformCache::Bound& b, double t, bool after)
  {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::uint64_t base = series.dropped(), end = base + series.size();
    const bool inside = after ? (b.low <= t && t < b.high) : (b.low < t && t <= b.high);
    if (b.valid && b.edits == series.edits() && inside && b.index >= base && (b.index < b.end || end == b.end))
      return b.index;
    constexpr int kSteps = 8;
    const auto timeAt = [&](std::uint64_t i) { return series.at(static_cast<std::size_t>(i - base)).time; };
    const auto beyond = [&](std::uint64_t i) { return after ? timeAt(i) > t : timeAt(i) >= t; };
    std::uint64_t i = b.valid && b.edits == series.edits() ? std::max(b.index, base) : end + 1;
    bool found = false;
    if (i >= base && i <= end)
    {
      int steps = 0;
      while (i > base && beyond(i - 1) && ++steps <= kSteps)
        --i;
      while (i < end && !beyond(i) && ++steps <= kSteps)
        ++i;
      found = steps <= kSteps && (i == base || !beyond(i - 1)) && (i == end || beyond(i));
    }
    if (!found)
    {
      const auto range = after ? series.between(-kInfinity, t) : series.between(t, kInfinity);
      i = base + static_cast<std::uint64_t>((after ? range.second : range.first) - series.begin());
    }
    b.valid = true;
    b.edits = series.edits();
    b.index = i;
    b.end = end;
    b.low = i > base ? timeAt(i - 1) : -kInfinity;
    b.high = i < end ? timeAt(i) : kInfinity;
    return i;
  }

  // A platform's position, heading and altitude now, read as the host reads it (the
  // point at the time, blended in latitude and longitude from the points before and
  // after it), with the points converted once.
  bool place_(const Entity& e, PlatformCache& cache, Placed& out)
  {
    const auto& series = e.as<korvStandin::PlatformData>()->points;
    const double now = out_.time;
    const std::uint64_t after = bound_(series, cache.now, now, true);
    // The place holds until the next point, or only now while it is blended from two.
    holdsUntil_(e.attributes().interpolate && after != series.dropped() && after < series.dropped() + series.size()
                    ? now
                    : cache.now.high);
    if (after == series.dropped())
      return false;  // no point at or before the time
    const std::uint64_t index = after - 1;
    // The bound holds the time of the point before (low): the host's points are not
    // looked at while the clock stays between the same two.
    const bool later =
        e.attributes().interpolate && cache.now.low != now && after < series.dropped() + series.size();
    std::size_t keep = 0;
    for (std::size_t k = 0; k < 2; ++k)
    {
      if (cache.neighbours[k].valid && cache.neighbours[k].index == (later ? index + 1 : index))
        keep = k;
    }
    const PlatformCache::Converted* a = converted_(cache, series, index, keep);
    if (a == nullptr)
      return false;
    PIData::PIPlatformPoint point = expand_(*a);
    if (later)
    {
      const std::size_t held = a == &cache.neighbours[0] ? 0 : 1;
      const PlatformCache::Converted* b = converted_(cache, series, index + 1, held);
      PIData::PIPlatformPoint blended;
      if (b != nullptr && korvStandin::interpolatePoint(point, expand_(*b), now, blended))
        point = blended;
    }
    if (!known(point.position.x) || !known(point.position.y))
      return false;
    out.at = fromRadians(point.position.x, point.position.y);
    out.altitude = orZero(point.position.z);
    out.hasHeading = known(point.orientation.x);
    out.headingDeg = out.hasHeading ? (point.orientation.x + e.attributes().orientationOffset.x) * kDeg : 0.0;
    return true;
  }

  void readEntities_()
  {
    const double now = out_.time;
    for (const auto& item : scenario_->entities())
    {
      const Entity& e = item.second;
      switch (e.kind())
      {
      case EntityKind::Platform: readPlatform_(e, now); break;
      case EntityKind::Beam: readBeam_(e, now); break;
      case EntityKind::Gate: readGate_(e, now); break;
      case EntityKind::Lob: readLob_(e, now); break;
      case EntityKind::Projector: readProjector_(e, now); break;
      default: break;
      }
    }
    simplifyTrails_();
  }

  const korvStandin::EntityDisplay* display_of_(EntityId id) const
  {
    return display_ != nullptr ? display_->entities().find(id) : nullptr;
  }

  // The rules' verdict on a platform, reached again only when the rules, its name
  // or its category data in force changed.
  const RuleEffects& ruled_(const Entity& e, PlatformCache& cache, double now)
  {
    const auto& categories = e.categoryData();
    seriesHolds_(categories, now, false);
    const auto* inForce = categories.atOrBefore(now);
    const std::size_t count = inForce != nullptr ? static_cast<std::size_t>(inForce - categories.first()) + 1 : 0;
    if (cache.rulesRevision == state_.rules.revision() && cache.categoryAppended == categories.appended() &&
        cache.categoryDropped == categories.dropped() && cache.categoryEdits == categories.edits() &&
        cache.categoryInForce == count && cache.ruledName == e.name())
      return cache.effects;
    cache.rulesRevision = state_.rules.revision();
    cache.categoryAppended = categories.appended();
    cache.categoryDropped = categories.dropped();
    cache.categoryEdits = categories.edits();
    cache.categoryInForce = count;
    cache.ruledName = e.name();
    cache.effects = RuleEffects();
    state_.rules.apply(e.name(), e.categoryValuesAt(now), cache.effects);
    return cache.effects;
  }

  void readPlatform_(const Entity& e, double now)
  {
    PlatformCache& cache = state_.platforms[e.id()];
    cache.frame = state_.frame;
    const std::string& icon = e.as<korvStandin::PlatformData>()->header.iconName;
    if (!cache.iconSeen || cache.icon != icon)
    {
      if (!cache.iconSeen)
        cache.firstIcon = icon;
      cache.iconSeen = true;
      cache.icon = icon;
      cache.symbol = isJollyRoger(icon)        ? PlatformSymbol::JollyRoger
                     : icon != cache.firstIcon ? PlatformSymbol::OtherIcon
                                               : PlatformSymbol::Normal;
    }
    static const RuleEffects kNoEffects;
    const RuleEffects& rules = state_.rules.empty() ? kNoEffects : ruled_(e, cache, now);
    const korvStandin::EntityDisplay* d = display_of_(e.id());
    if (!on_(e, now) || !rules.draw.value_or(d == nullptr || d->draw))
      return;
    Placed p;
    if (!placed_(e, cache, p))
      return;
    bool kept = false;
    PlatformMark& mark = nextPlatform_(e.id(), cache, kept);
    mark.id = e.id();
    mark.at = p.at;
    mark.altitude = p.altitude;
    mark.hasHeading = p.hasHeading;
    mark.headingDeg = p.headingDeg;
    std::uint32_t colour = kPlatformColour;
    if (rules.useOverrideColor.value_or(d != nullptr && d->useOverrideColor))
      colour = rules.overrideColor.value_or(d != nullptr ? d->overrideColor : 0u);
    else
      colour_(e, now, colour);
    mark.colour = colour;
    mark.symbol = cache.symbol;
    mark.trailColour = rules.useTrackOverrideColor.value_or(d != nullptr && d->useTrackOverrideColor)
                           ? rules.trackOverrideColor.value_or(d != nullptr ? d->trackOverrideColor : 0u)
                           : colour;
    const std::string& alias = rules.alias ? *rules.alias : e.alias();
    const bool useAlias = rules.useAlias.value_or(d != nullptr && d->useAlias);
    // A label that is the alias does not hang on the call sign, nor does the read's hold.
    const bool aliasShown = useAlias && !alias.empty();
    const std::string* callSign = aliasShown ? nullptr : callSign_(e.id(), now);
    const std::string& label = aliasShown ? alias : callSign != nullptr ? *callSign : e.name();
    if (mark.label != label)
    {
      mark.label = label;
      ++state_.work.labels;
    }
    mark.showLabel = rules.labelDraw.value_or(d == nullptr || (d->labelVisible && d->labelSettings.draw));
    mark.labelColour = rules.labelColour.value_or(d != nullptr ? d->labelSettings.color : 0xFFFFFFFFu);
    mark.highlight = rules.circleHighlight.value_or(d != nullptr && d->circleHighlight);
    mark.highlightColour = rules.circleHighlightColour.value_or(d != nullptr ? d->circleHighlightColor : 0u);
    readTrail_(e, now, cache, kept, mark);
  }

  // The call sign a platform goes by at `now` (its generic data "KORVID_Callsign" in
  // force then, as Scenario::genericDataAt finds them; empty data is none), and until
  // when that stays so; null when it has none.
  // The holder's generic data, found by stepping beside the entities, which are read
  // in ascending order (a lookup in a map of 100,000 holders for every platform of
  // every frame costs more than the rest of its reading); looked up when asked out of
  // that order.
  const std::vector<GenericDataItem>& genericData_(EntityId id)
  {
    static const std::vector<GenericDataItem> kNone;
    const auto& all = scenario_->allGenericData();
    if (!genericStarted_ || id < genericAsked_)
    {
      genericStarted_ = true;
      genericAt_ = all.lower_bound(id);
    }
    genericAsked_ = id;
    while (genericAt_ != all.end() && genericAt_->first < id)
      ++genericAt_;
    return genericAt_ != all.end() && genericAt_->first == id ? genericAt_->second : kNone;
  }

  const std::string* callSign_(EntityId id, double now)
  {
    static const std::string kCallSignTag = "KORVID_Callsign";
    const GenericDataItem* inForce = nullptr;
    for (const GenericDataItem& item : genericData_(id))
    {
      if (item.tag != kCallSignTag)
        continue;
      if (!(item.time <= now))
      {
        holdsUntil_(item.time);
        continue;
      }
      if (inForce == nullptr || !(item.time < inForce->time))
        inForce = &item;
    }
    if (inForce == nullptr)
      return nullptr;
    if (inForce->expireTime >= 0.0)
    {
      const double expires = inForce->time + inForce->expireTime;
      if (!(now < expires))
        return nullptr;
      holdsUntil_(sumBefore(expires));
    }
    return inForce->data.empty() ? nullptr : &inForce->data;
  }

  // Swaps the marks of two slots, `to` one this frame's platforms have not reached;
  // the platform whose last frame's mark stood there learns where it went.
  void swapMarks_(std::size_t slot, std::size_t to)
  {
    std::swap(out_.platforms[slot], out_.platforms[to]);
    const auto owner = state_.platforms.find(out_.platforms[to].id);
    if (owner != state_.platforms.end() && owner->second.markFrame + 1 == state_.frame &&
        owner->second.markSlot == slot)
      owner->second.markSlot = to;
  }

  // The next platform's mark: this platform's mark of the last frame, brought to this
  // slot when platforms before it went, else what stood in the slot (every field is
  // set again; the trail and the label keep their storage, so that a frame allocates
  // nothing for platforms once the scene is steady). `kept`: the mark is this
  // platform's of the last frame, as this reader wrote it.
  PlatformMark& nextPlatform_(EntityId id, PlatformCache& cache, bool& kept)
  {
    const std::size_t slot = platforms_++;
    if (slot == out_.platforms.size())
      out_.platforms.emplace_back();
    // Marks after this slot are not yet this frame's: one of them may be moved here.
    kept = state_.marksKept && cache.markFrame + 1 == state_.frame && cache.markSlot >= slot &&
           cache.markSlot < out_.platforms.size() && out_.platforms[cache.markSlot].id == id;
    if (kept && cache.markSlot != slot)
      swapMarks_(slot, cache.markSlot);
    if (!kept && state_.marksKept && slot < state_.markCount)
    {
      // A platform not in the last frame's marks before this one (come or shown
      // again): the mark standing here goes to the end, for its platform to find.
      out_.platforms.emplace_back();
      swapMarks_(slot, out_.platforms.size() - 1);
    }
    PlatformMark& mark = out_.platforms[slot];
    cache.markFrame = state_.frame;
    cache.markSlot = slot;
    if (!kept)
      cache.trailValid = false;
    return mark;
  }

  // The point of the series in the view's form.
  TrailPoint convert_(const PIData::PIPlatformPoint& point)
  {
    TrailPoint out;
    const int system = point.frame.coordSystem;
    if (system == PIData::PI_COORDSYS_LLA)
    {
      if (known(point.position.x) && known(point.position.y))
        out.at = fromRadians(point.position.x, point.position.y);
      return out;
    }
    if (system == PIData::PI_COORDSYS_ECEF)
    {
      // The live feeds' frame: the position alone, straight to the ellipsoid.
      const korvCore::Vec3 ecef(point.position.x, point.position.y, point.position.z);
      korvCore::Vec3 lla;
      if (known(point.position.x) && known(point.position.y) && known(point.position.z) &&
          korvCore::CoordinateConverter::convertEcefToGeodeticPos(ecef, lla) == 0 && std::isfinite(lla[0]) &&
          std::isfinite(lla[1]))
        out.at = fromRadians(lla[0], lla[1]);
      return out;
    }
    PIData::PIPlatformPoint converted;
    if (korvStandin::pointInFrame(point, lla_, converted, why_) && known(converted.position.x) &&
        known(converted.position.y))
      out.at = fromRadians(converted.position.x, converted.position.y);
    return out;
  }

  // Brings the platform's points in the view's form up to date for series indices
  // [from, to): converts those it does not hold yet, lets go of those before `from`.
  void convertPoints_(const korvStandin::TimeSeries<PIData::PIPlatformPoint>& series, PlatformCache& c,
                      std::uint64_t from, std::uint64_t to)
  {
    const std::uint64_t base = series.dropped();  // the index of the earliest point held
    const auto at = [&](std::uint64_t index) -> const PIData::PIPlatformPoint& {
      return series.at(static_cast<std::size_t>(index - base));
    };
    const auto continuous = [](TrailPoint p, const TrailPoint* next) {
      // `next`: the point it follows or goes before.
      if (next != nullptr && p.known() && next->known())
        p.at.lon = beside(p.at.lon, next->at.lon);
      return p;
    };
    if (!c.converted || c.edits != series.edits() || to <= c.first || from >= c.rawEnd())
    {
      // Nothing held of what is needed: start afresh.
      c.converted = true;
      c.edits = series.edits();
      c.raw.clear();
      c.rawStart = 0;
      c.first = from;
      c.tolerance = -1.0;
      for (std::uint64_t i = from; i < to; ++i)
        c.raw.push_back(continuous(convert_(at(i)), c.raw.empty() ? nullptr : &c.raw.back()));
      state_.work.points += static_cast<std::size_t>(to - from);
      return;
    }
    if (from < c.first)
    {
      // Earlier points (the clock went back): put in front.
      std::vector<TrailPoint> earlier;
      for (std::uint64_t i = from; i < c.first; ++i)
        earlier.push_back(convert_(at(i)));
      state_.work.points += earlier.size();
      const TrailPoint* next = &c.rawAt(c.first);
      for (std::size_t k = earlier.size(); k-- > 0;)
      {
        earlier[k] = continuous(earlier[k], next);
        next = &earlier[k];
      }
      c.raw.erase(c.raw.begin(), c.raw.begin() + static_cast<std::ptrdiff_t>(c.rawStart));
      c.raw.insert(c.raw.begin(), earlier.begin(), earlier.end());
      c.rawStart = 0;
      c.first = from;
      c.tolerance = -1.0;
    }
    for (std::uint64_t i = c.rawEnd(); i < to; ++i)
    {
      c.raw.push_back(continuous(convert_(at(i)), c.rawSize() == 0 ? nullptr : &c.raw.back()));
      ++state_.work.points;
    }
    if (from > c.first)
    {
      // What the trail no longer shows; the storage is given back once it is as
      // much as what is held.
      c.rawStart += static_cast<std::size_t>(std::min<std::uint64_t>(from - c.first, c.rawSize()));
      c.first = from;
      if (c.rawStart >= 16 && c.rawStart >= c.rawSize())
      {
        c.raw.erase(c.raw.begin(), c.raw.begin() + static_cast<std::ptrdiff_t>(c.rawStart));
        c.rawStart = 0;
      }
    }
  }

  // Brings the points thinning keeps up to date for series indices [from, to).
  void thinPoints_(PlatformCache& c, std::uint64_t from, std::uint64_t to, double tolerance)
  {
    if (c.tolerance != tolerance || from < c.keptFrom || to < c.keptEnd || c.keptEnd < from)
    {
      c.tolerance = tolerance;
      c.kept.clear();
      c.keptStart = 0;
      c.keptBase = 0;
      c.blocks.clear();
      c.blockBase = 0;
      c.keptFrom = c.keptEnd = from;
      // What was simplified of the points kept before goes with them, though as many
      // points may be kept again between the same two (a point taken out, another put in).
      c.simplifiedTolerance = -1.0;
    }
    const double step2 = tolerance * tolerance;
    for (std::uint64_t i = c.keptEnd; i < to; ++i)
    {
      const TrailPoint& p = c.rawAt(i);
      if (!p.known())
        continue;
      if (c.kept.size() > c.keptStart)
      {
        const GeoPoint& last = c.kept.back().at;
        const double dx = p.at.lon - last.lon, dy = p.at.lat - last.lat;
        if (dx * dx + dy * dy < step2)
          continue;
      }
      c.kept.push_back(KeptPoint{i, p.at});
    }
    c.keptEnd = to;
    while (c.keptStart < c.kept.size() && c.kept[c.keptStart].index < from)
      ++c.keptStart;
    c.keptFrom = from;
    if (c.keptStart >= 16 && c.keptStart * 2 >= c.kept.size())
    {
      c.kept.erase(c.kept.begin(), c.kept.begin() + static_cast<std::ptrdiff_t>(c.keptStart));
      c.keptBase += c.keptStart;
      c.keptStart = 0;
    }
  }

  // Simplifies the kept points from kept[k0] on into c.simplified, block by block
  // (see PlatformCache).
  void simplifyKept_(PlatformCache& c, std::size_t k0)
  {
    constexpr std::uint64_t kBlock = PlatformCache::kBlock;
    c.simplified.clear();
    if (k0 >= c.kept.size())
      return;
    const std::uint64_t o0 = c.keptBase + k0, oLast = c.keptBase + c.kept.size() - 1;
    if (o0 == oLast)
    {
      c.simplified.push_back(c.kept[k0].at);
      return;
    }
    // The whole blocks before the trail's first go.
    const std::uint64_t firstWhole = (o0 + kBlock - 1) / kBlock;
    while (!c.blocks.empty() && c.blockBase < firstWhole)
    {
      c.blocks.pop_front();
      ++c.blockBase;
    }
    if (c.blocks.empty())
      c.blockBase = firstWhole;
    std::vector<GeoPoint>& scratch = state_.scratch;
    const auto simplify = [&](std::uint64_t a, std::uint64_t b, std::vector<GeoPoint>& into) {
      scratch.clear();
      for (std::uint64_t o = a; o <= b; ++o)
        scratch.push_back(c.kept[static_cast<std::size_t>(o - c.keptBase)].at);
      state_.simplifier.simplify(scratch.data(), scratch.size(), state_.tolerance, into);
    };
    std::vector<GeoPoint>& piece = state_.piece;
    for (std::uint64_t o = o0; o < oLast;)
    {
      const std::uint64_t next = (o / kBlock + 1) * kBlock;
      const std::vector<GeoPoint>* done = nullptr;
      if (o % kBlock == 0 && next <= oLast)
      {
        const std::uint64_t b = o / kBlock;
        if (b >= c.blockBase && b - c.blockBase < c.blocks.size())
          done = &c.blocks[static_cast<std::size_t>(b - c.blockBase)];
        else if (b == c.blockBase + c.blocks.size())
        {
          c.blocks.emplace_back();
          simplify(o, next, c.blocks.back());
          done = &c.blocks.back();
        }
      }
      if (done == nullptr)
      {
        piece.clear();
        simplify(o, std::min(next, oLast), piece);
        done = &piece;
      }
      // Each block begins where the one before it ended.
      c.simplified.insert(c.simplified.end(), done->begin() + (c.simplified.empty() ? 0 : 1), done->end());
      o = std::min(next, oLast);
    }
  }

  void endTrail_(const SimplifyJob& job, bool simplify)
  {
    PlatformCache& c = *job.cache;
    PlatformMark& mark = out_.platforms[job.slot];
    if (simplify)
      simplifyKept_(c, job.k0);
    mark.trail.insert(mark.trail.end(), c.simplified.begin(), c.simplified.end());
    if (job.last)
      mark.trail.push_back(job.lastAt);
    c.trailBody = mark.trail.size();
    if (c.trailBody != 0)
    {
      GeoPoint at = mark.at;
      at.lon = beside(at.lon, mark.trail.back().lon);
      mark.trail.push_back(at);
    }
  }

  // Simplifies the trails left to simplify and ends them.
  void simplifyTrails_()
  {
    for (const SimplifyJob& job : state_.jobs)
      endTrail_(job, true);
    state_.jobs.clear();
  }

  void readTrail_(const Entity& e, double now, PlatformCache& cache, bool kept, PlatformMark& mark)
  {
    // The platform's place ends the trail (see below), moved every frame; the points
    // before it are made again only when the span of points it shows changed.
    const auto finish = [&mark](PlatformCache& c) {
      if (c.trailBody == 0)
        return;
      GeoPoint at = mark.at;
      at.lon = beside(at.lon, mark.trail[c.trailBody - 1].lon);
      mark.trail.resize(c.trailBody);
      mark.trail.push_back(at);
    };
    const auto& attributes = e.attributes();
    const double seconds = attributes.historySeconds > 0.0 ? attributes.historySeconds : kTrailSeconds;
    const std::size_t most =
        attributes.historyPoints > 0 ? static_cast<std::size_t>(attributes.historyPoints) : kTrailPoints;
    const auto& series = e.as<korvStandin::PlatformData>()->points;
    // The points of [now - seconds, now] (TimeSeries::between), found from where
    // they were last frame; placing the platform found the end.
    std::uint64_t from = 0, to = 0;
    if (now - seconds <= now)
    {
      to = bound_(series, cache.now, now, true);
      from = bound_(series, cache.start, now - seconds, false);
      // The first point shown leaves the trail once it is `seconds` old.
      holdsUntil_(sumBefore(cache.start.high + seconds));
    }
    if (from >= to)
      from = to = 0;
    std::size_t count = static_cast<std::size_t>(to - from);
    if (count > most)
    {
      from = to - most;
      count = most;
    }
    if (kept && cache.trailValid && cache.trailEdits == series.edits() && cache.trailFrom == from &&
        cache.trailTo == to && cache.trailTolerance == state_.tolerance &&
        mark.trail.size() == cache.trailBody + (cache.trailBody != 0 ? 1 : 0))
    {
      finish(cache);
      return;
    }
    ++state_.work.trails;
    mark.trail.clear();
    mark.trailRevision = nextTrailRevision();
    cache.trailValid = true;
    cache.trailEdits = series.edits();
    cache.trailFrom = from;
    cache.trailTo = to;
    cache.trailTolerance = state_.tolerance;
    cache.trailBody = 0;
    if (count == 0)
      return;
    convertPoints_(series, cache, from, to);
    mark.trail.reserve(state_.tolerance > 0.0 ? 16 : count + 1);
    if (state_.tolerance > 0.0)
    {
      thinPoints_(cache, from, to, state_.tolerance);
      const TrailPoint& start = cache.rawAt(from);
      if (start.known())
        mark.trail.push_back(start.at);
      std::size_t k0 = cache.keptStart;
      while (k0 < cache.kept.size() && cache.kept[k0].index <= from)
        ++k0;
      const std::size_t n = cache.kept.size() - k0;
      const std::uint64_t firstIndex = n != 0 ? cache.kept[k0].index : 0;
      const std::uint64_t lastIndex = n != 0 ? cache.kept.back().index : 0;
      // The last point stays, however close it lies to the last one kept.
      const TrailPoint& last = cache.rawAt(to - 1);
      SimplifyJob job{&cache, platforms_ - 1, k0,
                      to - 1 > from && last.known() &&
                          (cache.kept.size() == cache.keptStart || cache.kept.back().index != to - 1),
                      last.at};
      if (cache.simplifiedTolerance != state_.tolerance || cache.simplifiedCount != n ||
          cache.simplifiedFirst != firstIndex || cache.simplifiedLast != lastIndex)
      {
        cache.simplifiedTolerance = state_.tolerance;
        cache.simplifiedCount = n;
        cache.simplifiedFirst = firstIndex;
        cache.simplifiedLast = lastIndex;
        // Simplified once every platform is read, many side by side.
        state_.jobs.push_back(job);
        return;
      }
      endTrail_(job, false);
      return;
    }
    else
    {
      for (std::uint64_t i = from; i < to; ++i)
      {
        if (cache.rawAt(i).known())
          mark.trail.push_back(cache.rawAt(i).at);
      }
    }
    // Then where it is now, on the trail's copy of the earth.
    cache.trailBody = mark.trail.size();
    finish(cache);
  }

  void readBeam_(const Entity& e, double now)
  {
    if (!on_(e, now))
      return;
    const auto* beam = e.as<korvStandin::BeamData>();
    seriesHolds_(beam->points, now, e.attributes().interpolate);
    PIData::PIBeamPoint point;
    Placed p;
    if (!korvStandin::retrievePoint(beam->points, PIData::PI_RETRIEVE_INTERPOLATE, now, now,
                                    e.attributes().interpolate, point) ||
        !placed_(e.id(), p))
      return;
    const double length = orZero(point.length) * std::cos(orZero(point.elevation));
    if (!(length > 0.0))
      return;
    double bearing = (orZero(point.azimuth) + orZero(beam->header.azimuthOffset)) * kDeg;
    if (beam->header.type != 9)
      bearing += p.headingDeg;
    std::uint32_t colour = kBeamColour;
    colour_(e, now, colour);
    const double halfWidth = known(beam->header.horizontalBeamWidth) ? beam->header.horizontalBeamWidth * kDeg / 2.0 : 0.0;
    addSector_(p.at, bearing, halfWidth, 0.0, length, colour);
    beamBearing_[e.id()] = bearing;
  }

  void readGate_(const Entity& e, double now)
  {
    if (!on_(e, now))
      return;
    const auto* gate = e.as<korvStandin::GateData>();
    seriesHolds_(gate->points, now, e.attributes().interpolate);
    PIData::PIGatePoint point;
    Placed p;
    if (!korvStandin::retrievePoint(gate->points, PIData::PI_RETRIEVE_INTERPOLATE, now, now,
                                    e.attributes().interpolate, point) ||
        !placed_(e.id(), p) || !known(point.maxRange))
      return;
    // Gates are made after their beam, whose direction this frame read already.
    auto beam = beamBearing_.find(e.hostId());
    const double base = beam != beamBearing_.end() ? beam->second : p.headingDeg;
    std::uint32_t colour = kGateColour;
    colour_(e, now, colour);
    addSector_(p.at, base + orZero(point.azimuth) * kDeg, orZero(point.width) * kDeg / 2.0,
               std::max(0.0, orZero(point.minRange)), point.maxRange, colour);
  }

  void readLob_(const Entity& e, double now)
  {
    if (!on_(e, now))
      return;
    const auto* lob = e.as<korvStandin::LobData>();
    seriesHolds_(lob->points, now, false);
    PIData::PILobPoint point;
    Placed p;
    if (!korvStandin::retrievePoint(lob->points, PIData::PI_RETRIEVE_CURRENT, now, now, false, point) ||
        !placed_(e.id(), p) || !known(point.azimuth) || !known(point.range) || !(point.range > 0.0))
      return;
    GeoLine line;
    line.points = greatCircle(p.at, destination(p.at, point.azimuth * kDeg, point.range), 16);
    line.colour = kLobColour;
    colour_(e, now, line.colour);
    out_.lines.push_back(std::move(line));
  }

  void readProjector_(const Entity& e, double now)
  {
    if (!on_(e, now))
      return;
    const Entity* beam = scenario_->entity(e.hostId());
    if (beam == nullptr || beam->kind() != EntityKind::Beam)
      return;
    const auto* data = e.as<korvStandin::ProjectorData>();
    const auto* beamData = beam->as<korvStandin::BeamData>();
    PIData::PIProjectorPoint fov;
    PIData::PIBeamPoint direction;
    seriesHolds_(data->points, now, false);
    seriesHolds_(beamData->points, now, false);
    Placed p;
    if (!korvStandin::retrievePoint(data->points, PIData::PI_RETRIEVE_CURRENT, now, now, false, fov) ||
        !korvStandin::retrievePoint(beamData->points, PIData::PI_RETRIEVE_CURRENT, now, now, false, direction) ||
        !placed_(e.id(), p) || !known(fov.fov))
      return;
    const double elevation = orZero(direction.elevation) + orZero(beamData->header.elevationOffset);
    if (!(elevation < -kPi / 4.0) || !(p.altitude > 0.0) || !(fov.fov > 0.0 && fov.fov < kPi))
      return;
    GeoLine line;
    line.points = circle(p.at, p.altitude * std::tan(fov.fov / 2.0));
    line.closed = true;
    line.colour = 0xFFFFFFFFu;
    colour_(*beam, now, line.colour);
    line.colour |= 0xFFu;
    out_.lines.push_back(std::move(line));
  }

  void addSector_(const GeoPoint& apex, double bearing, double halfWidth, double inner, double outer,
                  std::uint32_t colour)
  {
    GeoFan fan;
    GeoLine outline;
    const int steps = std::max(2, static_cast<int>(halfWidth / 2.0));
    std::vector<GeoPoint> arc;
    for (int i = 0; i <= steps; ++i)
      arc.push_back(destination(apex, bearing - halfWidth + 2.0 * halfWidth * i / steps, outer));
    if (inner > 0.0)
    {
      // An annular sector: a fan cannot hold it, so its outline only.
      std::vector<GeoPoint> back;
      for (int i = steps; i >= 0; --i)
        back.push_back(destination(apex, bearing - halfWidth + 2.0 * halfWidth * i / steps, inner));
      outline.points = arc;
      outline.points.insert(outline.points.end(), back.begin(), back.end());
    }
    else
    {
      fan.points.push_back(apex);
      fan.points.insert(fan.points.end(), arc.begin(), arc.end());
      outline.points = fan.points;
    }
    outline.closed = true;
    outline.colour = colour | 0xFFu;
    if (!fan.points.empty() && halfWidth > 0.0)
    {
      fan.colour = colour;
      out_.fans.push_back(std::move(fan));
    }
    out_.lines.push_back(std::move(outline));
  }

  static bool shownAt(double begin, double end, double now)
  {
    return !(now < begin) && !(end >= 0.0 && now > end);
  }

  // A stipple shifted by whole steps of shiftsPerSecond * time (see readGraphics_)
  // holds until the next step.
  void shiftHolds_(double shiftsPerSecond, double now)
  {
    const double rate = std::fabs(shiftsPerSecond);
    if (rate == 0.0)
      return;
    if (!(now >= 0.0) || !std::isfinite(rate))
      return holdsUntil_(now);
    holdsUntil_(sumBefore((std::floor(rate * now) + 1.0) / rate));
  }

  void readGraphics_()
  {
    const double now = out_.time;
    const auto& scene = display_->scene();
    for (const auto& item : scene.lines())
    {
      const korvStandin::AnimatedLine& l = item.second;
      if (!shownHolds_(l.beginTime, l.endTime, now))
        continue;
      const std::vector<GeoPoint> path =
          greatCircle(fromRadians(l.latBegin, l.lonBegin), fromRadians(l.latEnd, l.lonEnd), std::max(1, l.arcSegments));
      const int shift = static_cast<int>(std::fmod(std::floor(std::fabs(l.shiftsPerSecond * now)), 16.0));
      shiftHolds_(l.shiftsPerSecond, now);
      const struct
      {
        unsigned int stipple;
        std::uint32_t colour;
      } passes[] = {{l.stipple1, l.color1}, {l.stipple2, l.color2}};
      for (const auto& pass : passes)
      {
        if ((pass.stipple & 0xFFFFu) == 0)
          continue;
        GeoLine line;
        line.points = path;
        line.colour = pass.colour;
        line.width = static_cast<float>(std::clamp(l.lineWidth, 1.0, 10.0));
        line.stipple = static_cast<std::uint16_t>(pass.stipple & 0xFFFFu);
        line.stippleShift = shift;
        out_.lines.push_back(std::move(line));
      }
    }
    for (const auto& item : scene.circles())
    {
      const korvStandin::Circle& c = item.second;
      if (!shownHolds_(c.beginTime, c.endTime, now) || !(c.radius > 0.0))
        continue;
      GeoLine line;
      line.points = circle(fromRadians(c.lat, c.lon), c.radius);
      line.closed = true;
      line.colour = c.color;
      line.width = static_cast<float>(std::clamp(c.lineWidth, 1.0, 10.0));
      out_.lines.push_back(std::move(line));
    }
  }

  void readAssociations_()
  {
    if (scenario_ == nullptr)
      return;
    for (const korvStandin::RangeAssociation& a : display_->scene().associations())
    {
      Placed from, to;
      if (!placed_(a.first, from) || !placed_(a.second, to))
        continue;
      GeoLine line;
      line.points = greatCircle(from.at, to.at, 16);
      line.colour = kRangeColour;
      out_.lines.push_back(std::move(line));
      const double metres = korvCore::calculateGroundDist(
          korvCore::Vec3(from.at.lat * kRad, from.at.lon * kRad, 0.0), korvCore::Vec3(to.at.lat * kRad, to.at.lon * kRad, 0.0),
          korvCore::WGS_84, nullptr);
      char text[48];
      std::snprintf(text, sizeof text, "%.2f km", metres / 1000.0);
      out_.texts.push_back(GeoText{line.points[line.points.size() / 2], text, kRangeColour});
    }
  }

  void readGogs_()
  {
    const auto& gogs = display_->gogs();
    for (void* handle : gogs.order())
    {
      const auto it = gogs.all().find(handle);
      if (it == gogs.all().end() || it->second.wvs)
        continue;
      GogMark mark;
      mark.handle = handle;
      mark.overlay = &it->second;
      if (!it->second.shown)
      {
        out_.hiddenGogs.push_back(mark);
        continue;
      }
      Placed p;
      if (it->second.host != 0 && scenario_ != nullptr && placed_(it->second.host, p))
      {
        mark.anchored = true;
        mark.anchor = p.at;
        mark.anchorHeadingDeg = p.headingDeg;
      }
      out_.gogs.push_back(mark);
    }
  }

  void readScreenTexts_()
  {
    // Screen texts stack down the top-left corner, in the order they were added.
    int row = 0;
    for (const auto& item : display_->screenTexts().all())
    {
      ScreenText text;
      text.text = item.second;
      text.x = 8.0;
      text.y = -24.0 - 18.0 * row++;  // negative: from the top
      text.alignment = 0;
      out_.screenTexts.push_back(std::move(text));
    }
  }

  void readOverlayTexts_()
  {
    auto* view = host_.family<korvStandin::CommonViewFamily>();
    if (view == nullptr)
      return;
    for (const auto& item : view->overlayTexts().all())
    {
      const PICommon::PIOverlayText& d = item.second.description;
      ScreenText text;
      text.text = d.text;
      text.colour = d.color;
      text.background = item.second.background;
      text.x = d.x;
      text.y = d.y;
      text.percent = d.xyInPercent;
      text.alignment = d.alignment;
      out_.screenTexts.push_back(std::move(text));
    }
  }

  void readZones_()
  {
    auto* zones = host_.family<korvStandin::GeoFilterFamily>();
    if (zones == nullptr)
      return;
    for (const UTILS::GeoFilter* zone : zones->service().getGeoFilters())
    {
      if (zone == nullptr || !zone->isVisible())
        continue;
      GeoLine line;
      line.closed = true;
      line.colour = zone->getColor();
      line.width = static_cast<float>(std::clamp(zone->getWidth(), 1.0, 10.0));
      switch (zone->getType())
      {
      case UTILS::GeoFilter::GEO_FILTER_CIRCLE:
      {
        const auto* c = dynamic_cast<const UTILS::GeoFilterCircle*>(zone);
        if (c == nullptr || !(c->getRadius() > 0.0))
          continue;
        line.points = circle(fromRadians(zone->getRefLat(), zone->getRefLon()), c->getRadius());
        break;
      }
      case UTILS::GeoFilter::GEO_FILTER_2D_POLYGON:
      {
        const auto* p = dynamic_cast<const UTILS::GeoFilter2DPolygon*>(zone);
        if (p == nullptr)
          continue;
        for (const korvCore::Vec3& v : p->getVertices())
          line.points.push_back(fromRadians(v[0], v[1]));
        break;
      }
      case UTILS::GeoFilter::GEO_FILTER_3D_VOLUME:
      {
        // Seen from above: the outline of its first face.
        const auto* p = dynamic_cast<const UTILS::GeoFilter3DVolume*>(zone);
        if (p == nullptr)
          continue;
        const std::vector<korvCore::Vec3> vertices = p->getVertices();
        for (std::size_t i = 0; i < vertices.size() / 2; ++i)
          line.points.push_back(fromRadians(vertices[i][0], vertices[i][1]));
        break;
      }
      }
      if (line.points.size() < 2)
        continue;
      // A light fill: keep-out zones a little stronger than keep-in ones.
      GeoFan fill;
      fill.points = line.points;
      fill.colour = (line.colour & 0xFFFFFF00u) | (zone->getInsideRegion() ? 0x20u : 0x38u);
      if (fill.points.size() >= 3)
        out_.fans.push_back(std::move(fill));
      out_.lines.push_back(std::move(line));
    }
  }

  korvStandin::Host& host_;
  SceneSnapshot& out_;
  SceneReader::State& state_;
  korvStandin::DisplayFamily* display_;
  Scenario* scenario_ = nullptr;
  PIData::PICoordReferenceFrame lla_;
  std::map<EntityId, double> beamBearing_;
  // Where genericData_ stands in the scenario's generic data.
  bool genericStarted_ = false;
  EntityId genericAsked_ = 0;
  std::map<EntityId, std::vector<GenericDataItem>>::const_iterator genericAt_;
  std::string why_;
  std::size_t platforms_ = 0;  // marks filled in out_.platforms
};
}

GeoPoint destination(const GeoPoint& from, double bearingDeg, double metres)
{
  double lat = 0.0, lon = 0.0;
  korvCore::sodanoDirect(from.lat * kRad, from.lon * kRad, 0.0, metres, bearingDeg * kRad, &lat, &lon);
  GeoPoint to{lat * kDeg, lon * kDeg};
  // Keep the longitude continuous with the start.
  to.lon = from.lon + wrapLongitude(to.lon - from.lon);
  return to;
}

std::vector<GeoPoint> greatCircle(const GeoPoint& a, const GeoPoint& b, int segments)
{
  segments = std::max(1, segments);
  std::vector<GeoPoint> out;
  out.reserve(static_cast<std::size_t>(segments) + 1);
  const double la1 = a.lat * kRad, lo1 = a.lon * kRad, la2 = b.lat * kRad, lo2 = b.lon * kRad;
  const double x1 = std::cos(la1) * std::cos(lo1), y1 = std::cos(la1) * std::sin(lo1), z1 = std::sin(la1);
  const double x2 = std::cos(la2) * std::cos(lo2), y2 = std::cos(la2) * std::sin(lo2), z2 = std::sin(la2);
  const double dot = std::clamp(x1 * x2 + y1 * y2 + z1 * z2, -1.0, 1.0);
  const double angle = std::acos(dot);
  out.push_back(a);
  for (int i = 1; i < segments; ++i)
  {
    const double f = static_cast<double>(i) / segments;
    double wa = 1.0 - f, wb = f;
    if (angle > 1e-9 && angle < kPi - 1e-9)
    {
      wa = std::sin((1.0 - f) * angle) / std::sin(angle);
      wb = std::sin(f * angle) / std::sin(angle);
    }
    const double x = wa * x1 + wb * x2, y = wa * y1 + wb * y2, z = wa * z1 + wb * z2;
    GeoPoint p{std::atan2(z, std::hypot(x, y)) * kDeg, std::atan2(y, x) * kDeg};
    p.lon = out.back().lon + wrapLongitude(p.lon - out.back().lon);
    out.push_back(p);
  }
  GeoPoint end = b;
  end.lon = out.back().lon + wrapLongitude(b.lon - out.back().lon);
  out.push_back(end);
  return out;
}

std::vector<GeoPoint> circle(const GeoPoint& centre, double radius, int points)
{
  std::vector<GeoPoint> out;
  points = std::max(3, points);
  out.reserve(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i)
    out.push_back(destination(centre, 360.0 * i / points, radius));
  return out;
}

SceneReader::SceneReader() : state_(std::make_unique<State>()) {}
SceneReader::~SceneReader() = default;

void SceneReader::read(korvStandin::Host& host, SceneSnapshot& out, double trailTolerance)
{
  // The platforms' marks stay to be reused (see nextPlatform_).
  std::vector<PlatformMark> platforms = std::move(out.platforms);
  out = SceneSnapshot();
  out.platforms = std::move(platforms);
  state_->tolerance = trailTolerance > 0.0 ? trailTolerance : 0.0;
  state_->marksKept =
      state_->markCount != 0 && out.platforms.data() == state_->marks && out.platforms.size() == state_->markCount;
  state_->work = Work();
  state_->holdsUntil = std::numeric_limits<double>::infinity();
  Reader(host, out, *state_).read();
  state_->marks = out.platforms.data();
  state_->markCount = out.platforms.size();
  // Platforms gone from the scenario (or hidden) leave their caches behind: they go
  // once they are as many as those read.
  auto& caches = state_->platforms;
  if (caches.size() > 64 && caches.size() > 2 * out.platforms.size())
  {
    for (auto it = caches.begin(); it != caches.end();)
      it = it->second.frame + 1 < state_->frame ? caches.erase(it) : std::next(it);
  }
}

const SceneReader::Work& SceneReader::lastWork() const
{
  return state_->work;
}

double SceneReader::holdsUntil() const
{
  return state_->holdsUntil;
}

void SceneReader::giveBackRoom(SceneSnapshot& last)
{
  // Every platform of the scenario is read at every read: a cache the last read did
  // not reach is a platform's that went.
  auto& caches = state_->platforms;
  for (auto it = caches.begin(); it != caches.end();)
    it = it->second.frame != state_->frame ? caches.erase(it) : std::next(it);
  korvStandin::shrinkTable(caches);
  korvStandin::shrinkVector(state_->jobs);
  korvStandin::shrinkVector(state_->scratch);
  korvStandin::shrinkVector(state_->piece);
  // The marks move whole (their trails' and labels' storage with them): the next read
  // into the snapshot still finds them as it left them.
  const bool asRead = last.platforms.data() == state_->marks && last.platforms.size() == state_->markCount;
  korvStandin::shrinkVector(last.platforms);
  if (asRead)
    state_->marks = last.platforms.data();
}

void SceneReader::heldRoom(const SceneSnapshot& last, HeldRoom& out) const
{
  out.emplace_back("scene marks", last.platforms.capacity());
  out.emplace_back("platform caches", state_->platforms.bucket_count());
  out.emplace_back("trails to simplify", state_->jobs.capacity());
}

void readScene(korvStandin::Host& host, SceneSnapshot& out)
{
  SceneReader reader;
  reader.read(host, out);
}
}
