// The data family's services of entity data points, headers and history: adding
// and reading points (one at a time, in batches, between two times), headers,
// data time span and count, host entity, position offset, history lengths,
// flushing, laser and line-of-bearing data, and projectors.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "framework/data/PIDataServices.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/DataFamilyDetail.h"
#include "standin/host/data/PointRetrieval.h"

namespace korvStandin
{
using namespace PIData;
using namespace dataFamily;

namespace
{
// Tells whether entity data of type D has a `points` series. The visitors below use it in `if
// constexpr`, so that the branch naming `d.points` is not compiled for CustomRenderingData, the
// one type this answers false for.
template <class D>
constexpr bool hasPoints()
{
  return !std::is_same<D, CustomRenderingData>::value;
}

// Copies between an entity's header and a plug-in's header record of the entity's kind.
void takeHeader(Entity& e, const void* from)
{
  // The pointer carries no type, so the header's type is taken from the data the entity holds. The
  // caller must have matched the request's object type with the entity's kind first, or the cast
  // reads a record of another layout.
  std::visit([from](auto& d) { d.header = *static_cast<const std::decay_t<decltype(d.header)>*>(from); }, e.data());
}

// The counterpart of takeHeader(), under the same precondition: `to` must point at a header record
// of the entity's own kind, since it is overwritten as a whole.
void giveHeader(const Entity& e, void* to)
{
  std::visit([to](const auto& d) { *static_cast<std::decay_t<decltype(d.header)>*>(to) = d.header; }, e.data());
}

// Why a platform point was not taken.
std::string whyNot(PointResult result, EntityId id)
{
  switch (result)
  {
  case PointResult::Taken: return "taken";
  case PointResult::UnknownEntity: return unknownEntity(id);
  case PointResult::NotAPlatform: return "entity " + std::to_string(id) + " is not a platform";
  case PointResult::NoTime: return "a point of platform " + std::to_string(id) + " has no finite, known time";
  case PointResult::Refused:
    return "a pre-authorisation callback of platform " + std::to_string(id) + " refused a point";
  }
  // Reached only if `result` is none of the values listed above.
  return "?";
}

// "entity 7 is a beam, not object type 1"
std::string wrongKind(const Entity& e, int objectType)
{
  return "entity " + std::to_string(e.id()) + " is a " + kindName(e.kind()) + ", not object type " +
         std::to_string(objectType);
}

// Appends the records of `series` from `start` to `end` to the vector at `out`, as `make` turns them.
template <class T, class P, class Make>
void appendBetween(const TimeSeries<P>& series, double start, double end, void* out, Make make)
{
  // `out` must be the address of a std::vector of exactly T, as nothing here can check it. What
  // the vector already holds stays, because records are only added at its end.
  auto& to = *static_cast<std::vector<T>*>(out);
  const auto range = series.between(start, end);
  for (auto it = range.first; it != range.second; ++it)
    to.push_back(make(*it));
}

// The form for series whose records the plug-in takes as they are: T is the series' own record
// type and `make` a plain copy.
template <class P>
void appendBetween(const TimeSeries<P>& series, double start, double end, void* out)
{
  appendBetween<P>(series, start, end, out, [](const P& p) { return p; });
}

// Serves as `make` for laser widths and maximum ranges, where the plug-in's vector holds (time,
// value) pairs and not TimedValue records. A width of 3 at time 10.5 becomes the pair {10.5, 3}.
template <class T>
std::pair<double, T> asPair(const TimedValue<T>& v)
{
  return {v.time, v.value};
}
}

// Registers one handler per service on the host. Struct handlers read and answer in the fields of
// PI_DATA_STRUCT. Catch-all handlers write int 1 as the answer: they first set it to the failure
// value and change it only at the end, so that an early return through refuse_() already reports
// failure.
void DataFamily::servePoints_(Host& host)
{
  // The handlers run after this method has returned. They capture a reference to the scenario
  // object itself, so `scenario_` must be set before this call and its object must outlive the
  // handlers.
  Scenario& s = *scenario_;

  // 222: x, y, z.
  serveStruct(host, PI_SERVICE_SET_OBJECT_OFFSET, [this, &s](PI_DATA_STRUCT& r) {
    Entity* e = s.entity(r.id);
    if (e == nullptr)
      return refuse_("setObjectOffset", unknownEntity(r.id));
    // All three coordinates are checked before the offset is set, so a refused request leaves the
    // old offset whole.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z))
      return refuse_("setObjectOffset", "needs a finite offset");
    e->setOffset(EntityOffset{r.x, r.y, r.z});
  });

  // For an unknown id `secondId` keeps the value the caller put there, and nothing is reported.
  serveStruct(host, PI_SERVICE_GET_OBJECT_HOST, [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      r.secondId = e->hostId();
  });

  // 224 / 225: `time` stays as preset for an entity without data.
  serveStruct(host, PI_SERVICE_GET_EARLIEST_TIME, [&s](PI_DATA_STRUCT& r) {
    // dataTimeSpan() fills both ends at once; this service passes on the first and the next one
    // the last.
    double first = 0.0, last = 0.0;
    if (const Entity* e = s.entity(r.id); e != nullptr && e->dataTimeSpan(first, last))
      r.time = first;
  });
  serveStruct(host, PI_SERVICE_GET_LATEST_TIME, [&s](PI_DATA_STRUCT& r) {
    double first = 0.0, last = 0.0;
    if (const Entity* e = s.entity(r.id); e != nullptr && e->dataTimeSpan(first, last))
      r.time = last;
  });

  // An unknown entity leaves `status` as preset, whereas a known entity without points sets it to
  // its count of 0.
  serveStruct(host, PI_SERVICE_NUMBER_DATA_POINTS, [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      r.status = static_cast<int>(e->pointCount());
  });

  serveStruct(host, PI_SERVICE_GET_HISTORY_POINTS, [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      r.status = e->attributes().historyPoints;
  });
  serveStruct(host, PI_SERVICE_SET_HISTORY_POINTS, [this, &s](PI_DATA_STRUCT& r) {
    Entity* e = s.entity(r.id);
    if (e == nullptr)
      return refuse_("setHistoryLengthPoints", unknownEntity(r.id));
    // Zero is a valid length; only negative ones are refused.
    if (r.status < 0)
      return refuse_("setHistoryLengthPoints", "length " + std::to_string(r.status) + " is negative");
    e->attributes().historyPoints = r.status;
    // The new length is applied to the stored history at once, without waiting for the next point.
    s.trimHistory(r.id);
  });
  serveStruct(host, PI_SERVICE_GET_HISTORY_SECONDS, [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      r.time = e->attributes().historySeconds;
  });
  serveStruct(host, PI_SERVICE_SET_HISTORY_SECONDS, [this, &s](PI_DATA_STRUCT& r) {
    Entity* e = s.entity(r.id);
    if (e == nullptr)
      return refuse_("setHistoryLengthSeconds", unknownEntity(r.id));
    // The finiteness test comes with the sign test because NaN compares false with 0.0 and would
    // pass `r.time < 0.0` alone.
    if (!std::isfinite(r.time) || r.time < 0.0)
      return refuse_("setHistoryLengthSeconds", "needs a finite length of at least 0 seconds");
    e->attributes().historySeconds = r.time;
  });

  // 249 / 250: the header record is of the kind `objectType` names.
  serveStruct(host, PI_SERVICE_UPDATE_HEADER, [this, &s](PI_DATA_STRUCT& r) {
    Entity* e = s.entity(r.id);
    if (e == nullptr)
      return refuse_("updateHeader", unknownEntity(r.id));
    // `objectType` is the caller's statement of which header record `firstPointer` points at. It
    // has to agree with the entity's kind before takeHeader() casts the pointer.
    if (r.objectType != kindCode(e->kind()))
      return refuse_("updateHeader", wrongKind(*e, r.objectType));
    if (e->kind() == EntityKind::Laser)
      return refuse_("updateHeader", "a laser's header can only be read");
    if (r.firstPointer == nullptr)
      return refuse_("updateHeader", "no header");
    takeHeader(*e, r.firstPointer);
    // A platform's header (its name, its icon) changed: the plug-ins hear of it.
    if (e->kind() == EntityKind::Platform)
    {
      // The event carries a set of ids even for a single platform. The set is a local, so its
      // address holds only while sendEvent() runs.
      std::set<std::uint64_t> changed{r.id};
      host_->sendEvent(kEventPlatformsChanged, &changed);
    }
  });
  // This handler answers through its return value as well: true when no header was written, false
  // when it was.
  serveStruct(host, PI_SERVICE_GET_HEADER, [this, &s](PI_DATA_STRUCT& r) -> bool {
    const Entity* e = s.entity(r.id);
    // The checks form one chain, so the first failure gives the text. The order matters:
    // wrongKind() dereferences `e`, which must have passed the null test.
    std::string problem;
    if (e == nullptr)
      problem = unknownEntity(r.id);
    else if (r.firstPointer == nullptr)
      problem = "no header to fill";
    else if (r.objectType != kindCode(e->kind()))
      problem = wrongKind(*e, r.objectType);
    if (!problem.empty())
    {
      refuse_("getHeader", problem);
      return true;
    }
    giveHeader(*e, r.firstPointer);
    return false;
  });

  // 255: `status` 0 when the point was taken, 1 when not.
  serveStruct(host, PI_SERVICE_ADD_DATA_POINT, [this, &s](PI_DATA_STRUCT& r) {
    // Failure is preset, and only the two paths that store a point set 0. Each refusal below can
    // therefore simply return.
    r.status = 1;
    Entity* e = s.entity(r.id);
    if (e == nullptr)
      return refuse_("addDataPoint", unknownEntity(r.id));
    // `secondPointer` is cast to the point type of the entity's kind further down, so a mismatch
    // has to stop here.
    if (r.objectType != kindCode(e->kind()))
      return refuse_("addDataPoint", wrongKind(*e, r.objectType));
    if (r.secondPointer == nullptr)
      return refuse_("addDataPoint", "no point");
    // Platform points go through the scenario, which can turn them down, for instance by a
    // pre-authorisation callback. The other kinds are added straight to their series after a check
    // of the time.
    if (e->kind() == EntityKind::Platform)
    {
      const PointResult result = s.addPlatformPoint(r.id, *static_cast<const PIPlatformPoint*>(r.secondPointer));
      if (result != PointResult::Taken)
        return refuse_("addDataPoint", whyNot(result, r.id));
      r.status = 0;
      return;
    }
    std::visit(
        [&](auto& d) {
          if constexpr (hasPoints<std::decay_t<decltype(d)>>())
          {
            // The series names its own point type, so one visitor serves each kind that has
            // points, and the cast follows the data the entity really holds.
            const auto& point = *static_cast<const typename decltype(d.points)::Point*>(r.secondPointer);
            // A point without a usable time has no place in a series ordered by time, so it is
            // refused before add().
            if (!known(point.time))
              return refuse_("addDataPoint", "the point has no finite, known time");
            d.points.add(point);
            r.status = 0;
          }
          else
            refuse_("addDataPoint", std::string("a ") + kindName(e->kind()) + " has no data points");
        },
        e->data());
  });

  // 256: the point `status` (the retrieval method) picks at `time`; a platform's
  // in the frame at `firstPointer`. Generic-data reads share the service.
  serveStruct(host, PI_SERVICE_GET_DATA_POINT, [this, &s](PI_DATA_STRUCT& r) -> bool {
    // Has to come before the checks below, which would compare PI_OBJECT_GENERICDATA with the
    // entity's kind.
    if (r.objectType == PI_OBJECT_GENERICDATA)
      return readGenericData_(r);
    const Entity* e = s.entity(r.id);
    // As for headers, the first failing check gives the message, and the null test of `e` must
    // precede the checks that use it. The casts in the visitor rely on these tests of kind and
    // pointer.
    std::string problem;
    if (e == nullptr)
      problem = unknownEntity(r.id);
    else if (r.objectType != kindCode(e->kind()))
      problem = wrongKind(*e, r.objectType);
    else if (r.secondPointer == nullptr)
      problem = "no point to fill";
    else if (!isRetrievalMethod(r.status))
      problem = "retrieval method " + std::to_string(r.status) + " not in [0, 7]";
    else if (!std::isfinite(r.time))
      problem = "needs a finite time";
    if (!problem.empty())
    {
      refuse_("getDataPoint", problem);
      return true;
    }
    // Carries the outcome out of the visitor, whose returns leave only the lambda. It stays false
    // for data without points, when no point is found and when the frame is refused.
    bool filled = false;
    std::visit(
        [&](const auto& d) {
          if constexpr (hasPoints<std::decay_t<decltype(d)>>())
          {
            // The point is read into a local first and copied to the caller's record only on
            // success, so a failed read leaves that record untouched.
            typedef typename std::decay_t<decltype(d.points)>::Point P;
            P point;
            // Only platform points are given in a reference frame; for the other kinds
            // `firstPointer` is not looked at.
            if constexpr (std::is_same<P, PIPlatformPoint>::value)
            {
              // In the frame at `firstPointer`, converted when the point is kept in another.
              const auto* frame = static_cast<const PICoordReferenceFrame*>(r.firstPointer);
              std::string why;
              const FrameAnswer answer = retrievePointInFrame(d.points, r.status, r.time, s.now(),
                                                              e->attributes().interpolate, frame, point, why);
              // Finding no point is an ordinary outcome and is not reported; a frame the point
              // cannot be given in is.
              if (answer == FrameAnswer::None)
                return;
              if (answer == FrameAnswer::Refused)
                return refuse_("getDataPoint", "platform " + std::to_string(r.id) + " cannot give its point in "
                                               "coordinate system " + std::to_string(frame->coordSystem) + ": " + why);
            }
            else if (!retrievePoint(d.points, r.status, r.time, s.now(), e->attributes().interpolate, point))
              return;
            *static_cast<P*>(r.secondPointer) = point;
            filled = true;
          }
        },
        e->data());
    // The handler's true means "nothing filled", hence the negation.
    return !filled;
  });

  // 269: ints {op, answer}; pointers {&id, vector} / {vector of pairs} / {multimap}.
  serveCatchAll(host, PI_SERVICE_ADD_DATA_POINTS, [this, &s](CatchAllArgs& a) {
    // Set to 0 only if the whole batch is taken. After a partial success the answer stays 1,
    // although the accepted points remain in the scenario.
    a.setInt(1, 1);
    std::size_t offered = 0;
    std::size_t taken = 0;
    std::string firstProblem;
    // Histories are trimmed once per platform after the whole batch: a live feed
    // adds many points per platform in one call.
    std::vector<EntityId> touched;
    // Offers one point and keeps the tally, going on after a refusal so that one bad point does
    // not hold back the rest. The `false` leaves out the trimming that is done after the switch.
    auto offer = [&](EntityId id, const PIPlatformPoint& p) {
      ++offered;
      const PointResult result = s.addPlatformPoint(id, p, false);
      if (result == PointResult::Taken)
      {
        ++taken;
        // Comparing with the last id alone keeps runs of one platform short. Ids 7, 7, 9, 7 give
        // 7, 9, 7, and the sort and unique below reduce that to 7, 9.
        if (touched.empty() || touched.back() != id)
          touched.push_back(id);
      }
      else if (firstProblem.empty())
        firstProblem = whyNot(result, id);
    };
    switch (a.subOperation())
    {
    case PI_ADD_POINTS_ONE_PLATFORM:
    {
      const auto* points = static_cast<const std::vector<PIPlatformPoint>*>(a.pointerAt(1));
      if (a.pointerAt(0) == nullptr || points == nullptr)
        return refuse_("addDataPoints", "needs a platform and a vector of points");
      const EntityId id = idAt(a, 0);
      const Entity* e = s.entity(id);
      // The platform is checked once for the whole vector, so a bad id gives a single refusal,
      // even when the vector is empty. The other two operations carry an id per point and leave
      // this check to addPlatformPoint().
      if (e == nullptr || e->kind() != EntityKind::Platform)
      {
        const PointResult why = e == nullptr ? PointResult::UnknownEntity : PointResult::NotAPlatform;
        return refuse_("addDataPoints", whyNot(why, id));
      }
      for (const PIPlatformPoint& p : *points)
        offer(id, p);
      break;
    }
    case PI_ADD_POINTS_PAIRS:
    {
      // The element type must match the plug-in's vector exactly, since it is reached through an
      // untyped pointer.
      const auto* points = static_cast<const std::vector<std::pair<unsigned long, PIPlatformPoint>>*>(a.pointerAt(0));
      if (points == nullptr)
        return refuse_("addDataPoints", "needs a vector of (id, point) pairs");
      for (const auto& [id, p] : *points)
        offer(id, p);
      break;
    }
    case PI_ADD_POINTS_MULTIMAP:
    {
      const auto* points = static_cast<const std::multimap<unsigned long, PIPlatformPoint>*>(a.pointerAt(0));
      if (points == nullptr)
        return refuse_("addDataPoints", "needs a multimap of points");
      // A multimap is walked in key order, so all points of a platform follow one another and its
      // id enters `touched` once.
      for (const auto& [id, p] : *points)
        offer(id, p);
      break;
    }
    default: return refuse_("addDataPoints", "unknown operation " + std::to_string(a.subOperation()));
    }
    // std::unique removes only neighbouring duplicates, so the ids have to be sorted first.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const EntityId id : touched)
      s.trimHistory(id);
    // With 5 points offered and 3 taken the message reads "2 of 5 points not taken" and gives the
    // reason of the first. An empty batch has 0 of 0 and counts as a success.
    if (taken != offered)
      return refuse_("addDataPoints", std::to_string(offered - taken) + " of " + std::to_string(offered) +
                                          " points not taken; the first: " + firstProblem);
    a.setInt(1, 0);
  });

  // 273: ints {op, answer}, doubles {start, end}, pointers {&id, vector[, frame]}.
  serveCatchAll(host, PI_SERVICE_DATA_POINTS_BETWEEN, [this, &s](CatchAllArgs& a) {
    a.setInt(1, 1);
    const Entity* e = s.entity(idAt(a, 0));
    void* out = a.pointerAt(1);
    if (e == nullptr)
      return refuse_("getDataPoints", unknownEntity(idAt(a, 0)));
    if (out == nullptr || !a.hasDoubles(2) || !std::isfinite(a.doubleAt(0)) || !std::isfinite(a.doubleAt(1)))
      return refuse_("getDataPoints", "needs a finite start and end and a vector");
    const double start = a.doubleAt(0);
    const double end = a.doubleAt(1);
    // Looked up here because several operations share them. Each is null when the entity is of
    // another kind, which the cases below test.
    const auto* laser = e->as<LaserData>();
    const auto* lob = e->as<LobData>();
    // Each case sets this to whether the entity is of the kind its operation reads. A mismatch
    // appends nothing and is reported once, after the switch.
    bool done = true;
    switch (a.subOperation())
    {
    case PI_BETWEEN_PLATFORM:
    {
      const auto* platform = e->as<PlatformData>();
      // The assignment inside the condition is intended: it records the result for the check after
      // the switch and tests it at the same time.
      if ((done = platform != nullptr))
      {
        // In the frame at pointer 2, converted where a point is kept in another.
        const auto* frame = static_cast<const PICoordReferenceFrame*>(a.pointerAt(2));
        std::string why;
        // Unlike the plain series below, platform points may need conversion, which can fail;
        // `why` then holds the reason.
        if (!pointsInFrameBetween(platform->points, start, end, frame, *static_cast<std::vector<PIPlatformPoint>*>(out),
                                  why))
          return refuse_("getDataPoints", "platform " + std::to_string(e->id()) + " cannot give its points in "
                                              "coordinate system " + std::to_string(frame->coordSystem) + ": " + why);
      }
      break;
    }
    case PI_BETWEEN_BEAM:
      if (const auto* d = e->as<BeamData>(); (done = d != nullptr))
        appendBetween(d->points, start, end, out);
      break;
    case PI_BETWEEN_GATE:
      if (const auto* d = e->as<GateData>(); (done = d != nullptr))
        appendBetween(d->points, start, end, out);
      break;
    case PI_BETWEEN_LASER_ORIENTATION:
      if ((done = laser != nullptr))
        appendBetween(laser->points, start, end, out);
      break;
    case PI_BETWEEN_LASER_WIDTH:
      // T is named explicitly here because the vector's pairs differ from the TimedValue records
      // of the series.
      if ((done = laser != nullptr))
        appendBetween<std::pair<double, int>>(laser->widths, start, end, out, asPair<int>);
      break;
    case PI_BETWEEN_LASER_MAX_RANGE:
      if ((done = laser != nullptr))
        appendBetween<std::pair<double, double>>(laser->maxRanges, start, end, out, asPair<double>);
      break;
    case PI_BETWEEN_LASER_OFFSET:
      if ((done = laser != nullptr))
        appendBetween(laser->offsets, start, end, out);
      break;
    case PI_BETWEEN_LOB:
      if ((done = lob != nullptr))
        appendBetween(lob->points, start, end, out);
      break;
    case PI_BETWEEN_LOB_DRAW_STYLE:
      if ((done = lob != nullptr))
        appendBetween(lob->drawStyles, start, end, out);
      break;
    case PI_BETWEEN_PROJECTOR_FOV:
      if (const auto* d = e->as<ProjectorData>(); (done = d != nullptr))
        appendBetween(d->points, start, end, out);
      break;
    default: return refuse_("getDataPoints", "unknown operation " + std::to_string(a.subOperation()));
    }
    // Reached, for example, when the beam operation is asked of a gate: `d` was null, so `done` is
    // false and the answer stays 1.
    if (!done)
      return refuse_("getDataPoints", std::string("operation ") + std::to_string(a.subOperation()) +
                                          " does not read a " + kindName(e->kind()));
    // A window that holds no records is still a success: for the series appended above, the vector
    // is left as it was and the answer is 0.
    a.setInt(1, 0);
  });

  // 274: ints {op, answer[, width]}, doubles {time[, range]}, pointers {&id[, point]}.
  serveCatchAll(host, PI_SERVICE_LASER_DATA, [this, &s](CatchAllArgs& a) {
    a.setInt(1, 1);
    Entity* e = s.entity(idAt(a, 0));
    // Null both for an unknown id and for an entity of another kind; the refusal below looks at
    // `e` again to tell the two apart.
    LaserData* laser = e != nullptr ? e->as<LaserData>() : nullptr;
    if (laser == nullptr)
      return refuse_("laser data", e == nullptr ? unknownEntity(idAt(a, 0))
                                                : "entity " + std::to_string(e->id()) + " is not a laser");
    // A laser keeps four separate series, each with its own times, and an operation adds to just
    // one of them.
    switch (a.subOperation())
    {
    case PI_LASER_ADD_ORIENTATION:
    {
      const auto* p = static_cast<const PILaserPoint*>(a.pointerAt(1));
      if (p == nullptr || !known(p->time))
        return refuse_("addLaserOriDataPoint", "needs a point with a finite, known time");
      laser->points.add(*p);
      break;
    }
    case PI_LASER_ADD_MAX_RANGE:
      // The count is tested first, so the values are examined only when the request brought both.
      if (!a.hasDoubles(2) || !known(a.doubleAt(0)) || !std::isfinite(a.doubleAt(1)))
        return refuse_("addLaserMaxRangeDataPoint", "needs a finite, known time and a finite range");
      laser->maxRanges.add(TimedValue<double>{a.doubleAt(0), a.doubleAt(1)});
      break;
    case PI_LASER_ADD_WIDTH:
      // The width is the third int, after the operation and the answer, hence hasInts(3) and
      // intAt(2).
      if (!a.hasInts(3) || !a.hasDoubles(1) || !known(a.doubleAt(0)))
        return refuse_("addLaserWidthDataPoint", "needs a finite, known time and a width");
      laser->widths.add(TimedValue<int>{a.doubleAt(0), a.intAt(2)});
      break;
    case PI_LASER_ADD_OFFSET:
    {
      const auto* p = static_cast<const PILaserOffset*>(a.pointerAt(1));
      if (p == nullptr || !known(p->time))
        return refuse_("addLaserOffsetDataPoint", "needs an offset with a finite, known time");
      laser->offsets.add(*p);
      break;
    }
    default: return refuse_("laser data", "unknown operation " + std::to_string(a.subOperation()));
    }
    a.setInt(1, 0);
  });

  // 277: ints {0, answer}, pointers {&id, style}.
  serveCatchAll(host, PI_SERVICE_LOB_DRAW_STYLE, [this, &s](CatchAllArgs& a) {
    a.setInt(1, 1);
    Entity* e = s.entity(idAt(a, 0));
    LobData* lob = e != nullptr ? e->as<LobData>() : nullptr;
    const auto* style = static_cast<const PILobDrawStyle*>(a.pointerAt(1));
    // Wrong operation, wrong entity and unusable style share one message. The order lets
    // `style->time` be read only once `style` is known not to be null.
    if (a.subOperation() != PI_ADD_LOB_DRAW_STYLE || lob == nullptr || style == nullptr || !known(style->time))
      return refuse_("addLobDrawStyle", "needs a line of bearing and a style with a finite, known time");
    lob->drawStyles.add(*style);
    a.setInt(1, 0);
  });

  // 276: ints {0, answer, flush type}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_FLUSH_ENTITY_DATA, [this, &s](CatchAllArgs& a) {
    a.setInt(1, 1);
    // The default of -1 is no valid flush type, so a request that leaves the type out is refused
    // and not taken for one of the two.
    const int type = a.intAt(2, -1);
    if (a.subOperation() != PI_FLUSH_ENTITY_DATA || (type != PI_FLUSH_RECURSIVE && type != PI_FLUSH_TSPI))
      return refuse_("flushEntityData", "flush type " + std::to_string(type) + " not in [0, 1]");
    if (!s.flush(idAt(a, 0), type == PI_FLUSH_RECURSIVE))
      return refuse_("flushEntityData", unknownEntity(idAt(a, 0)));
    a.setInt(1, 0);
    // The event is sent only after the flush has succeeded, so a listener that reads the entity
    // meets its new state. The id is copied to a local because the event takes an address.
    std::uint64_t flushed = idAt(a, 0);
    host_->sendEvent(kEventDataFlushed, &flushed);
  });

  // 260: ints {op, answer (non-zero: success)[, on/off]}, pointers {&id, ...};
  // creation: strings {projector name, platform name}, pointers {&new id}.
  serveCatchAll(host, PI_SERVICE_PROJECTOR, [this, &s](CatchAllArgs& a) {
    // The answer runs the other way round here than in the catch-all services above: 0 is failure
    // and 1 success.
    a.setInt(1, 0);
    // Creation is handled before the entity lookup because its pointer 0 is the place for the new
    // id, not the id of an existing projector.
    if (a.subOperation() == PI_PROJECTOR_CREATE)
    {
      auto* newId = static_cast<unsigned long*>(a.pointerAt(0));
      if (newId == nullptr || !a.hasStrings(2))
        return refuse_("addProjector", "needs two names and a place for the new id");
      // An id of 0 stands for "none", both from this search and from create() below.
      const EntityId platform = s.findByName(EntityKind::Platform, a.stringAt(1));
      if (platform == 0)
        return refuse_("addProjector", "no platform named \"" + a.stringAt(1) + "\"");
      ProjectorData data;
      // The name has to be set before `data` is moved into create(), which takes the contents
      // over.
      data.header.name = a.stringAt(0);
      const EntityId id = s.create(platform, std::move(data));
      if (id == 0)
        return refuse_("addProjector", "platform " + std::to_string(platform) + " cannot carry a projector");
      *newId = id;
      a.setInt(1, 1);
      return;
    }
    Entity* e = s.entity(idAt(a, 0));
    ProjectorData* projector = e != nullptr ? e->as<ProjectorData>() : nullptr;
    if (projector == nullptr)
      return refuse_("projector service", e == nullptr ? unknownEntity(idAt(a, 0))
                                                       : "entity " + std::to_string(e->id()) + " is not a projector");
    switch (a.subOperation())
    {
    case PI_PROJECTOR_REMOVE:
    {
      // The id is saved before the removal, since `e` and `projector` must not be used once the
      // entity is gone. The event then goes out with the saved id.
      std::uint64_t removed = e->id();
      s.remove(e->id());
      host_->sendEvent(kEventEntityRemoved, &removed);
      break;
    }
    case PI_PROJECTOR_ADD_FOV:
      if (!a.hasDoubles(2) || !known(a.doubleAt(0)) || !std::isfinite(a.doubleAt(1)))
        return refuse_("addProjectorFOV", "needs a finite, known time and a finite field of view");
      projector->points.add(PIProjectorPoint{a.doubleAt(0), a.doubleAt(1)});
      break;
    case PI_PROJECTOR_ADD_ON_OFF:
      // The flag is the third int, and any non-zero value means on: 1 and -1 both store true.
      if (!a.hasInts(3) || !a.hasDoubles(1) || !known(a.doubleAt(0)))
        return refuse_("addProjectorOnOff", "needs a finite, known time and the on/off flag");
      projector->onOff.add(TimedValue<bool>{a.doubleAt(0), a.intAt(2) != 0});
      break;
    case PI_PROJECTOR_SET_RASTER_FILE:
      if (!a.hasStrings(1))
        return refuse_("setProjectorRasterFileName", "needs a file name");
      projector->rasterFileName = a.stringAt(0);
      break;
    case PI_PROJECTOR_SET_RASTER_ID:
    {
      // The id is passed by address as a long, so a null pointer means that it was left out; the
      // value itself is not checked.
      const auto* rasterId = static_cast<const long*>(a.pointerAt(1));
      if (rasterId == nullptr)
        return refuse_("setProjectorRasterID", "needs the raster id");
      projector->rasterId = *rasterId;
      break;
    }
    case PI_PROJECTOR_GET_RASTER_FILE:
    {
      auto* name = static_cast<std::string*>(a.pointerAt(1));
      if (name == nullptr)
        return refuse_("getProjectorRasterFileName", "no text to fill");
      *name = projector->rasterFileName;
      break;
    }
    default: return refuse_("projector service", "unknown operation " + std::to_string(a.subOperation()));
    }
    // Reached by each case that ends in `break`; refusals have returned before and leave the 0 set
    // at the start.
    a.setInt(1, 1);
  });
}
}
