// The data family's services of entity attributes (status, tracking status,
// colour and target series) and display settings (orientation, azimuth and
// elevation offsets, platform scale, interpolation, radar cross-section file).

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/PIDataServices.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/DataFamilyDetail.h"

namespace korvStandin
{
using namespace PIData;
using namespace dataFamily;

namespace
{
// The value in force at `time`; false when no change is at or before it.
template <class T>
bool valueAt(const TimeSeries<TimedValue<T>>& series, double time, T& value)
{
  // When nothing is found `value` keeps what it held, so a getter that passes a field of the
  // request hands the caller's own number back.
  const TimedValue<T>* change = series.atOrBefore(time);
  if (change == nullptr)
    return false;
  value = change->value;
  return true;
}

// Appends the changes from `start` to `end` to the vector at `out`.
template <class T, class Out>
void changesBetween(const TimeSeries<TimedValue<T>>& series, double start, double end, void* out)
{
  // The cast is unchecked: `out` must point to a vector of exactly pair<double, Out>. `Out` is
  // separate from `T` because the element type the plug-in expects can differ from the stored one.
  auto& to = *static_cast<std::vector<std::pair<double, Out>>*>(out);
  const auto range = series.between(start, end);
  for (auto it = range.first; it != range.second; ++it)
    to.emplace_back(it->time, static_cast<Out>(it->value));
}
}

void DataFamily::serveAttributes_(Host& host)
{
  // The handlers registered below keep a reference to this scenario, so it must stay alive for as
  // long as they can be called.
  Scenario& s = *scenario_;

  // 226 to 233: `id` and `time`; the value travels in `status`, `color` or `secondId`.
  // A setter adds a change at `time`.
  auto setter = [this, &s](const char* what, auto check, auto add) {
    // `what`, `check` and `add` are copied into the handler, since they are parameters that end
    // when `setter` returns. `add` runs last, so a refused request changes nothing.
    return [this, &s, what, check, add](PI_DATA_STRUCT& r) {
      Entity* e = s.entity(r.id);
      if (e == nullptr)
        return refuse_(what, unknownEntity(r.id));
      // The time becomes the change's place in the series, where later reads look it up, so an
      // unusable one is turned away before anything is added.
      if (!known(r.time))
        return refuse_(what, "needs a finite, known time");
      std::string problem;
      if (!check(r, problem))
        return refuse_(what, problem);
      add(e->attributes(), r);
    };
  };
  // For attributes that take whatever value is sent. It has the same signature as a real check
  // because `setter` calls check(r, problem) either way.
  const auto anyValue = [](const PI_DATA_STRUCT&, std::string&) { return true; };

  serveStruct(host, PI_SERVICE_GET_STATUS, [&s](PI_DATA_STRUCT& r) {
    const Entity* e = s.entity(r.id);
    // An unknown entity ends here without a refusal, and a change that was found has already
    // filled r.status. Only times before the first change go on: a beam created on, with one
    // change to off at time 50, reads on at 40 and off at 60.
    if (e == nullptr || valueAt(e->attributes().statuses, r.time, r.status))
      return;
    // Before any change a beam or gate is as it was created (1 on, -1 off).
    if (e->initialStatus() != 0)
      r.status = e->initialStatus() > 0 ? PI_STATUS_ON : PI_STATUS_OFF;
  });
  serveStruct(host, PI_SERVICE_SET_STATUS,
              setter(
                  "setStatus",
                  [](const PI_DATA_STRUCT& r, std::string& problem) {
                    // The text is written before the test whatever its outcome; the setter reads
                    // it only when the answer is false.
                    problem = "status " + std::to_string(r.status) + " not in [0, 1]";
                    return r.status == PI_STATUS_OFF || r.status == PI_STATUS_ON;
                  },
                  [](EntityAttributes& at, const PI_DATA_STRUCT& r) { at.statuses.add({r.time, r.status}); }));

  serveStruct(host, PI_SERVICE_GET_TRACKING_STATUS, [&s](PI_DATA_STRUCT& r) {
    // There is no creation state to fall back on here, nor for colour and target below: before the
    // first change the field goes back as it came in.
    if (const Entity* e = s.entity(r.id))
      valueAt(e->attributes().trackingStatuses, r.time, r.status);
  });
  serveStruct(host, PI_SERVICE_SET_TRACKING_STATUS,
              setter("setTrackingStatus", anyValue, [](EntityAttributes& at, const PI_DATA_STRUCT& r) {
                at.trackingStatuses.add({r.time, r.status});
              }));

  serveStruct(host, PI_SERVICE_GET_COLOR, [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      valueAt(e->attributes().colors, r.time, r.color);
  });
  serveStruct(host, PI_SERVICE_SET_COLOR,
              setter("setColor", anyValue,
                     [](EntityAttributes& at, const PI_DATA_STRUCT& r) { at.colors.add({r.time, r.color}); }));

  serveStruct(host, PI_SERVICE_GET_TARGET, [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      valueAt(e->attributes().targets, r.time, r.secondId);
  });
  serveStruct(host, PI_SERVICE_SET_TARGET,
              setter(
                  "setTarget",
                  [&s](const PI_DATA_STRUCT& r, std::string& problem) {
                    problem = "target " + std::to_string(r.secondId) + " is not an entity";
                    // Zero needs no entity and is stored like any other target. With target 7 set
                    // at time 10 and 0 at time 20, a read at 15 gives 7 and a read at 25 gives 0.
                    // Existence is checked only at the moment of setting.
                    return r.secondId == 0 || s.entity(r.secondId) != nullptr;
                  },
                  [](EntityAttributes& at, const PI_DATA_STRUCT& r) { at.targets.add({r.time, r.secondId}); }));

  // 270 to 272: doubles {start, end}, pointers {&id, vector of (time, value)}.
  auto serveChanges = [this, &s, &host](int service, const char* what, auto read) {
    // `host` is needed only while registering; the handler itself keeps copies of `what` and
    // `read`.
    serveCatchAll(host, service, [this, &s, what, read](CatchAllArgs& a) {
      const Entity* e = s.entity(idAt(a, 0));
      if (e == nullptr)
        return refuse_(what, unknownEntity(idAt(a, 0)));
      // The count is tested before the two doubles are looked at, and the vector before `read`
      // casts it. A start later than the end is not refused here but passed on to the series as it
      // is.
      if (a.pointerAt(1) == nullptr || !a.hasDoubles(2) || !std::isfinite(a.doubleAt(0)) ||
          !std::isfinite(a.doubleAt(1)))
        return refuse_(what, "needs a finite start and end and a vector");
      read(e->attributes(), a.doubleAt(0), a.doubleAt(1), a.pointerAt(1));
    });
  };
  serveChanges(PI_SERVICE_GET_TARGETS, "getTargets", [](const EntityAttributes& at, double t0, double t1, void* out) {
    changesBetween<unsigned long, unsigned long>(at.targets, t0, t1, out);
  });
  serveChanges(PI_SERVICE_GET_STATES, "getStates", [](const EntityAttributes& at, double t0, double t1, void* out) {
    // Statuses are stored as int but delivered as bool, so any non-zero status becomes true. Only
    // recorded changes are listed; the creation state that the status getter falls back on is not
    // among them.
    changesBetween<int, bool>(at.statuses, t0, t1, out);
  });
  serveChanges(PI_SERVICE_GET_COLORS, "getColors", [](const EntityAttributes& at, double t0, double t1, void* out) {
    changesBetween<unsigned int, unsigned int>(at.colors, t0, t1, out);
  });

  // 244: pointers {&id, x, y, z}; 245: doubles {x, y, z}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_GET_PLATFORM_SCALE, [this, &s](CatchAllArgs& a) {
    const Entity* e = s.entity(idAt(a, 0));
    auto* x = static_cast<double*>(a.pointerAt(1));
    auto* y = static_cast<double*>(a.pointerAt(2));
    auto* z = static_cast<double*>(a.pointerAt(3));
    if (e == nullptr || e->kind() != EntityKind::Platform)
      return refuse_("getPlatformScale", "entity " + std::to_string(idAt(a, 0)) + " is not a platform");
    // All three targets are checked before the first write, so a refusal never leaves the caller
    // with a partly filled scale.
    if (x == nullptr || y == nullptr || z == nullptr)
      return refuse_("getPlatformScale", "needs three numbers to fill");
    *x = e->attributes().scale.x;
    *y = e->attributes().scale.y;
    *z = e->attributes().scale.z;
  });
  serveCatchAll(host, PI_SERVICE_SET_PLATFORM_SCALE, [this, &s](CatchAllArgs& a) {
    Entity* e = s.entity(idAt(a, 0));
    if (e == nullptr || e->kind() != EntityKind::Platform)
      return refuse_("setPlatformScale", "entity " + std::to_string(idAt(a, 0)) + " is not a platform");
    // Finiteness is the only test, so the size and sign of each factor are kept as given. The
    // scale is one value without a time and replaces the previous one.
    if (!a.hasDoubles(3) || !std::isfinite(a.doubleAt(0)) || !std::isfinite(a.doubleAt(1)) ||
        !std::isfinite(a.doubleAt(2)))
      return refuse_("setPlatformScale", "needs three finite scale factors");
    e->attributes().scale = EntityScale{a.doubleAt(0), a.doubleAt(1), a.doubleAt(2)};
  });

  // 254: ints {0, answer} / {1, flag}, pointers {&id}; any kind of entity.
  serveCatchAll(host, PI_SERVICE_INTERPOLATION, [this, &s](CatchAllArgs& a) {
    Entity* e = s.entity(idAt(a, 0));
    if (e == nullptr)
      return refuse_("interpolation", unknownEntity(idAt(a, 0)));
    switch (a.subOperation())
    {
    case PI_INTERPOLATION_GET: a.setInt(1, e->attributes().interpolate ? 1 : 0); break;
    case PI_INTERPOLATION_SET:
      if (!a.hasInts(2))
        return refuse_("setPlatformInterpolate", "needs the flag");
      // Any non-zero flag switches interpolation on, and the flag is kept as a yes or no: setting
      // 5 reads back as 1.
      e->attributes().interpolate = a.intAt(1) != 0;
      break;
    default: refuse_("interpolation", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  // 258: ints {op}, pointers {&id, point}. The platform forms take platforms only.
  serveCatchAll(host, PI_SERVICE_ORIENTATION_OFFSET, [this, &s](CatchAllArgs& a) {
    Entity* e = s.entity(idAt(a, 0));
    auto* point = static_cast<PIPoint*>(a.pointerAt(1));
    const int op = a.subOperation();
    // This range test relies on the four operations having consecutive values, with the platform
    // getter lowest and the object setter highest. A new operation inside that range would pass it
    // and be treated as a setter further down.
    if (op < PI_ORIENTATION_GET_PLATFORM || op > PI_ORIENTATION_SET_OBJECT)
      return refuse_("orientation offset", "unknown operation " + std::to_string(op));
    if (e == nullptr)
      return refuse_("orientation offset", unknownEntity(idAt(a, 0)));
    // Both forms work on the same stored offset and differ only in this check, so an offset set on
    // a platform through the object form is also what the platform form reads.
    const bool platformForm = op == PI_ORIENTATION_GET_PLATFORM || op == PI_ORIENTATION_SET_PLATFORM;
    if (platformForm && e->kind() != EntityKind::Platform)
      return refuse_("orientation offset", "entity " + std::to_string(e->id()) + " is not a platform");
    if (point == nullptr)
      return refuse_("orientation offset", "no point");
    // `point` is the answer for a getter and the input for a setter. Whatever is not a getter must
    // be a setter by now, and its angles are checked before the old offset is overwritten.
    if (op == PI_ORIENTATION_GET_PLATFORM || op == PI_ORIENTATION_GET_OBJECT)
      *point = e->attributes().orientationOffset;
    else if (!std::isfinite(point->x) || !std::isfinite(point->y) || !std::isfinite(point->z))
      return refuse_("orientation offset", "needs three finite angles");
    else
      e->attributes().orientationOffset = *point;
  });

  // 263: ints {op}, doubles {value or answer}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_ANGLE_OFFSET, [this, &s](CatchAllArgs& a) {
    Entity* e = s.entity(idAt(a, 0));
    if (e == nullptr)
      return refuse_("angle offset", unknownEntity(idAt(a, 0)));
    // Double 0 carries the new angle in and the answer out, so getters need the slot too.
    if (!a.hasDoubles(1))
      return refuse_("angle offset", "needs a value or an answer slot");
    // For a getter this is just what the caller left in the slot; it is not used, which is why the
    // finiteness test sits with the setters.
    const double v = a.doubleAt(0);
    switch (a.subOperation())
    {
    case PI_ANGLE_GET_AZIMUTH: a.setDouble(0, e->azimuthOffset()); break;
    case PI_ANGLE_GET_ELEVATION: a.setDouble(0, e->elevationOffset()); break;
    case PI_ANGLE_SET_AZIMUTH:
    case PI_ANGLE_SET_ELEVATION:
      if (!std::isfinite(v))
        return refuse_("angle offset", "needs a finite angle");
      if (a.subOperation() == PI_ANGLE_SET_AZIMUTH)
        e->setAzimuthOffset(v);
      else
        e->setElevationOffset(v);
      break;
    default: refuse_("angle offset", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  // 264: sub-operations 0 and 1; the others are display services.
  serveCatchAllOperations(host, PI_SERVICE_RCS_PATTERN, {PI_RCS_SET_PATTERN_FILE, PI_RCS_GET_PATTERN_FILE},
                          [this, &s](CatchAllArgs& a) {
    // Only the two listed operations are registered for this handler, so the final else below can
    // only be the getter.
    const int op = a.subOperation();
    Entity* e = s.entity(idAt(a, 0));
    if (e == nullptr)
      return refuse_("radar cross-section file", unknownEntity(idAt(a, 0)));
    // String 0 holds the file name for the setter and receives it for the getter, so both need it.
    // The name is stored as given; the file is not opened here.
    if (!a.hasStrings(1))
      return refuse_("radar cross-section file", "needs a text");
    if (op == PI_RCS_SET_PATTERN_FILE)
      e->attributes().rcsPatternFile = a.stringAt(0);
    else
      a.setString(0, e->attributes().rcsPatternFile);
  });
}
}
