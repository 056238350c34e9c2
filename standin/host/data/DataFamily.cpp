/*
 * Registers handlers with the host that answer plug-in requests about the scenario, its clock and
 * its entities. Each handler decodes a record, checks it, and reads or changes the one Scenario
 * that install() creates; results go back through the record or its slots, or as a returned text
 * pointer. Replacing a scenario follows a fixed order: checks, event for the old one, new content,
 * event for the new one, then the live-mode check. The handlers also share live_, the year's
 * origin and a one-shot test refusal, which have to change together with the scenario.
 */
#include "standin/host/data/DataFamily.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>

#include "core/FileRead.h"
#include "core/String.h"
#include "framework/data/PIDataRecords.h"
#include "framework/data/PIDataServices.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/data/DataFamilyDetail.h"
#include "standin/host/data/ScenarioLoad.h"
#include "standin/host/data/YearTime.h"

namespace korvStandin
{
using namespace PIData;
using namespace dataFamily;

namespace
{

// Bare-value services: the record is the address of one value.
template <class T, class Get>
void serveGet(Host& host, int id, Get get)
{
  // T has to be the exact type whose address the plug-in passes, because the cast from void*
  // cannot check it.
  host.serve(id, RecordKind::Bare,
             [get](ServiceRequest& r) -> void* {
               if (r.record != nullptr)
                 *static_cast<T*>(r.record) = get();
               // The value travels through the record, so the return is null whether or not there
               // was an address to write to.
               return nullptr;
             },
             kFamily);
}

template <class T, class Set>
void serveSet(Host& host, int id, Set set)
{
  // The mirror of serveGet. For a text, T is std::string, so the record is the address of a string
  // object and not of its characters.
  host.serve(id, RecordKind::Bare,
             [set](ServiceRequest& r) -> void* {
               if (r.record != nullptr)
                 set(*static_cast<const T*>(r.record));
               return nullptr;
             },
             kFamily);
}

// Needs a non-null firstPointer; entityDataOf tests that once, ahead of every use. The reference
// points into the plug-in's memory, so callers copy from it.
template <class H>
const H& headerOf(const PI_DATA_STRUCT& r)
{
  return *static_cast<const H*>(r.firstPointer);
}

// A new entity's data: its header, nothing else yet.
template <class D>
D withHeader(const PI_DATA_STRUCT& r)
{
  D d;
  // The header type is taken from D itself, so a caller names only the entity data and cannot pair
  // it with another kind's header.
  d.header = headerOf<decltype(D::header)>(r);
  return d;
}

// A new entity's data: its header, and its first point when one was sent (a point
// whose time is not a number has no place in time order and is left out).
template <class D>
D withFirstPoint(const PI_DATA_STRUCT& r)
{
  D d = withHeader<D>(r);
  // The point type likewise follows from D. A missing or left-out point does not fail the
  // creation: the entity simply starts with no points.
  const auto* point = static_cast<const typename decltype(D::points)::Point*>(r.secondPointer);
  if (point != nullptr && !std::isnan(point->time))
    d.points.add(*point);
  return d;
}

// The entity data a creation request describes; false when it lacks its header.
bool entityDataOf(const PI_DATA_STRUCT& r, EntityKind kind, EntityData& out)
{
  // Every case below reads the header through firstPointer, so this one test covers them all.
  if (r.firstPointer == nullptr)
    return false;
  // What secondPointer means depends on the kind: a first point for platforms, beams and gates, an
  // id for lasers, and nothing for the rest, where it is ignored.
  switch (kind)
  {
  case EntityKind::Platform: out = withFirstPoint<PlatformData>(r); return true;
  case EntityKind::Beam: out = withFirstPoint<BeamData>(r); return true;
  case EntityKind::Gate: out = withFirstPoint<GateData>(r); return true;
  case EntityKind::Lob: out = withHeader<LobData>(r); return true;
  case EntityKind::Laser:
  {
    // The laser's original id, read through the address during the call.
    const auto* originalId = static_cast<const unsigned long*>(r.secondPointer);
    LaserData laser = withHeader<LaserData>(r);
    // 0 stands for no original id sent, which also means that a sent id of 0 looks the same.
    laser.originalId = originalId != nullptr ? *originalId : 0;
    out = std::move(laser);
    return true;
  }
  case EntityKind::Projector: out = withHeader<ProjectorData>(r); return true;
  case EntityKind::CustomRendering: out = CustomRenderingData{headerOf<PICustomRenderingHeader>(r)}; return true;
  }
  // Reached only for a value outside the cases above; the caller then refuses the request as it
  // does for a missing header.
  return false;
}

}

// The pointer is borrowed: the family owns the scenario, and scenario() dereferences scenario_, so
// install() has to have run before this is asked.
const Scenario* scenarioOf(const Host& host)
{
  const DataFamily* family = host.family<DataFamily>();
  return family != nullptr ? &family->scenario() : nullptr;
}

// The order matters. host_ is needed by refuse_ and the events, and scenario_ has to exist before
// the serve functions bind references to it. Those references stay in the handlers, so later code
// must replace the scenario's contents and never the object itself.
void DataFamily::install(Host& host)
{
  host_ = &host;
  scenario_ = std::make_unique<Scenario>(host.clock());
  // The reporter keeps this, so the family has to outlive any callback that the scenario may still
  // report on.
  scenario_->callbacks().setReporter([this](const std::string& text) { host_->say(text); });
  serveScenario_(host);
  serveClock_(host);
  serveEntities_(host);
  servePoints_(host);
  serveCategories_(host);
  serveAttributes_(host);
}

// Only reports. A service with a status slot has to set its failure value itself, before or after
// this call. Being void, it can be used as "return refuse_(...)" in handlers that return nothing.
void DataFamily::refuse_(const char* what, const std::string& reason)
{
  host_->refuse(what, reason);
}

// Maps the kind to its event number. Kinds without an event return from inside the switch, so
// sendEvent is never reached with the placeholder 0.
void DataFamily::entityAdded_(EntityKind kind, EntityId id)
{
  int event = 0;
  switch (kind)
  {
  case EntityKind::Platform: event = kEventPlatformAdded; break;
  case EntityKind::Beam: event = kEventBeamAdded; break;
  case EntityKind::Gate: event = kEventGateAdded; break;
  case EntityKind::Laser: event = kEventLaserAdded; break;
  case EntityKind::Lob: event = kEventLobAdded; break;
  case EntityKind::Projector:
  case EntityKind::CustomRendering: return;  // the host has no event for them
  }
  // The event carries the address of a 64-bit value, hence the copy into a local of that width.
  // The address is good only until this function returns.
  std::uint64_t value = id;
  host_->sendEvent(event, &value);
}

// Live means an initialized scenario whose clock is in FreeWheel or Simulation mode. Call it after
// each change to either of these; it sends an event only on a real transition, so going from
// FreeWheel to Simulation sends nothing.
void DataFamily::noteLive_()
{
  const ClockMode mode = scenario_->clock().mode();
  const bool live =
      scenario_->initialized() && (mode == ClockMode::FreeWheel || mode == ClockMode::Simulation);
  if (live == live_)
    return;
  // Stored before the event goes out, so a call that comes back here while plug-ins handle the
  // event finds the new state and does not send it twice.
  live_ = live;
  host_->sendEvent(live ? kEventLiveStarted : kEventLiveEnded);
}

// A scenario counts as there when it was initialized or holds at least one entity; otherwise no
// event is sent. It has to run before the old content is replaced.
void DataFamily::scenarioGoing_()
{
  // Deletion ends live mode with it: the plug-ins hear of the deletion only.
  if (scenario_->initialized() || !scenario_->list(std::nullopt, 0).empty())
    host_->sendEvent(kEventScenarioDeleting);
  // Clearing the flag without an event also makes the next noteLive_ announce a start again if the
  // new scenario is live.
  live_ = false;
}

void DataFamily::serveScenario_(Host& host)
{
  Scenario& s = *scenario_;

  // Texts are answered with the host's own NUL-terminated copy, valid until changed.
  host.serve(PI_SERVICE_GET_DESCRIPTION, RecordKind::Bare,
             [&s](ServiceRequest&) -> void* { return const_cast<char*>(s.description().c_str()); }, kFamily);
  // Reading and writing differ in form: the get service returns a character pointer, while this
  // one takes the address of a std::string.
  serveSet<std::string>(host, PI_SERVICE_SET_DESCRIPTION, [&s](const std::string& t) { s.setDescription(t); });
  host.serve(PI_SERVICE_GET_CLASSIFICATION, RecordKind::Bare,
             [&s](ServiceRequest&) -> void* { return const_cast<char*>(s.classification().c_str()); }, kFamily);
  serveSet<std::string>(host, PI_SERVICE_SET_CLASSIFICATION, [&s](const std::string& t) { s.setClassification(t); });
  serveGet<unsigned int>(host, PI_SERVICE_GET_CLASSIFICATION_COLOR, [&s] { return s.classificationColor(); });
  serveSet<unsigned int>(host, PI_SERVICE_SET_CLASSIFICATION_COLOR,
                         [&s](unsigned int c) { s.setClassificationColor(c); });
  serveGet<int>(host, PI_SERVICE_GET_REFERENCE_YEAR, [&s] { return s.referenceYear(); });
  host.serve(PI_SERVICE_SET_REFERENCE_YEAR, RecordKind::Bare,
             [this, &s](ServiceRequest& request) -> void* {
               if (request.record == nullptr)
                 return nullptr;
               const int year = *static_cast<const int*>(request.record);
               // The origin is recorded only when the year was accepted. A request for year 0 is
               // refused and leaves both the year and its recorded origin as they were.
               if (!s.setReferenceYear(year))
                 refuse_("setReferenceYear", "year " + std::to_string(year) + " not in [1, 9999]");
               else
                 yearOrigin_ = ReferenceYearOrigin{ReferenceYearOrigin::Kind::Plugin, request.plugin, std::string()};
               return nullptr;
             },
             kFamily);
  serveGet<double>(host, PI_SERVICE_GET_LATITUDE_ORIGIN, [&s] { return s.origin().latitude; });
  serveSet<double>(host, PI_SERVICE_SET_LATITUDE_ORIGIN, [&s](double v) {
    // The origin is set as a whole, so the current one is read first and the other two coordinates
    // are written back unchanged.
    GeoOrigin o = s.origin();
    o.latitude = v;
    s.setOrigin(o);
  });
  serveGet<double>(host, PI_SERVICE_GET_LONGITUDE_ORIGIN, [&s] { return s.origin().longitude; });
  serveSet<double>(host, PI_SERVICE_SET_LONGITUDE_ORIGIN, [&s](double v) {
    GeoOrigin o = s.origin();
    o.longitude = v;
    s.setOrigin(o);
  });
  serveGet<double>(host, PI_SERVICE_GET_WIND_SPEED, [&s] { return s.windSpeed(); });
  serveSet<double>(host, PI_SERVICE_SET_WIND_SPEED, [&s](double v) { s.setWindSpeed(v); });
  serveGet<double>(host, PI_SERVICE_GET_WIND_DIRECTION, [&s] { return s.windDirection(); });
  serveSet<double>(host, PI_SERVICE_SET_WIND_DIRECTION, [&s](double v) { s.setWindDirection(v); });
  // 251: the plug-ins hear of the deletion (event 3) while the scenario is still there.
  host.serve(PI_SERVICE_DELETE_SCENARIO, RecordKind::Bare,
             [this, &s](ServiceRequest& request) -> void* {
               // Sent on every request, even for an empty scenario, unlike in scenarioGoing_,
               // which first checks that there is something to delete.
               request.host.sendEvent(kEventScenarioDeleting);
               // Reset without a live-ended event, as in scenarioGoing_; the deletion event stands
               // for both.
               live_ = false;
               s.clear();
               yearOrigin_ = ReferenceYearOrigin();
               return nullptr;
             },
             kFamily);

  // 200: one int (the answer slot) asks; three ints and a text start a scenario.
  serveCatchAll(host, PI_SERVICE_SCENARIO_START, [this, &s](CatchAllArgs& a) {
    // The two uses share one id and are told apart by the record's shape alone: exactly one int
    // and no text is the question.
    if (a.r.ints.size() == 1 && a.r.strings.empty())
    {
      a.setInt(0, s.initialized() ? 1 : 0);
      return;
    }
    if (!a.hasInts(3) || !a.hasStrings(1))
      return refuse_("initializeScenario", "needs a port, a protocol, a live flag and a name");
    const int port = a.intAt(0);
    const int protocol = a.intAt(1);
    // All the checks come before scenarioGoing_, so a refused start leaves the current scenario in
    // place and sends no event.
    if (port < 0 || port > 65535)
      return refuse_("initializeScenario", "port " + std::to_string(port) + " not in [0, 65535]");
    if (protocol < PI_MULTICAST || protocol > PI_UNICAST)
      return refuse_("initializeScenario", "protocol " + std::to_string(protocol) + " not in [0, 2]");
    // The scenario there goes (event 3), the new one is there (event 2).
    scenarioGoing_();
    s.initialize(ScenarioSource{a.stringAt(0), port, protocol, a.intAt(2) != 0});
    // A plug-in or file that set the old scenario's year has no claim on the new one, so the
    // origin returns to the default.
    yearOrigin_ = ReferenceYearOrigin();
    host_->sendEvent(kEventScenarioLoaded);
    // Comes last so that plug-ins hear of the scenario before they hear that it is live.
    noteLive_();
  });

  serveCatchAll(host, PI_SERVICE_SCENARIO_FRAME, [this, &s](CatchAllArgs& a) {
    switch (a.subOperation())
    {
    case PI_FRAME_GET_ALTITUDE_ORIGIN: a.setDouble(0, s.origin().altitude); break;
    case PI_FRAME_SET_ALTITUDE_ORIGIN:
      if (a.hasDoubles(1))
      {
        GeoOrigin o = s.origin();
        o.altitude = a.doubleAt(0);
        s.setOrigin(o);
      }
      break;
    case PI_FRAME_SET_ORIGIN_LLA:
      if (a.hasDoubles(3))
        s.setOrigin(GeoOrigin{a.doubleAt(0), a.doubleAt(1), a.doubleAt(2)});
      break;
    case PI_FRAME_SET_TANGENT_PLANE_OFFSETS:
      if (a.hasDoubles(3))
        s.setTangentPlane(TangentPlane{a.doubleAt(0), a.doubleAt(1), a.doubleAt(2)});
      break;
    case PI_FRAME_GET_TANGENT_PLANE_OFFSET_X: a.setDouble(0, s.tangentPlane().x); break;
    case PI_FRAME_GET_TANGENT_PLANE_OFFSET_Y: a.setDouble(0, s.tangentPlane().y); break;
    case PI_FRAME_GET_TANGENT_PLANE_ANGLE: a.setDouble(0, s.tangentPlane().angle); break;
    case PI_FRAME_GET_COORD_REFERENCE_FRAME:
    {
      auto* frame = static_cast<PICoordReferenceFrame*>(a.pointerAt(0));
      if (frame == nullptr || !a.hasInts(2))
        return refuse_("getScenarioCoordReferenceFrame", "no frame to fill");
      // The scenario's frame: ECEF with the scenario origin and tangent plane.
      PICoordReferenceFrame f = PI_DEFAULT_REFFRAME;
      // Starting from the default frame keeps its values in the fields not set here. The plug-in's
      // frame is written in one assignment once the copy is complete.
      f.originLla = PIPoint{s.origin().latitude, s.origin().longitude, s.origin().altitude};
      f.tpXOffset = s.tangentPlane().x;
      f.tpYOffset = s.tangentPlane().y;
      f.tpAngle = s.tangentPlane().angle;
      *frame = f;
      // Slot 0 of the ints holds the sub-operation, so the status goes to slot 1; 0 means the
      // frame was filled.
      a.setInt(1, 0);
      break;
    }
    default: refuse_("scenario frame service", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  serveCatchAll(host, PI_SERVICE_SCENARIO_FILE, [this, &s](CatchAllArgs& a) {
    switch (a.subOperation())
    {
    case PI_FILE_GET_SCENARIO_FILE_NAME: a.setString(0, s.fileName()); break;
    case PI_FILE_SET_SCENARIO_FILE_NAME:
      if (a.hasStrings(1))
        s.setFileName(a.stringAt(0));
      break;
    case PI_FILE_COMMIT_OBJECT:
    {
      Entity* e = s.entity(idAt(a, 0));
      if (e == nullptr)
        return refuse_("commitObject", "unknown entity " + std::to_string(idAt(a, 0)));
      e->setCommitted();
      break;
    }
    default: refuse_("scenario file service", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  // The stand-in reads one scenario format, its own JSON dump (".json" files,
  // ScenarioLoad.h): the scenario is replaced by the file's and the plug-ins hear of it
  // (event 2). Of other data files it answers whether they can be opened and keeps
  // their names.
  // 417: sub-operation 0; the others are display services.
  serveCatchAllOperations(host, PI_SERVICE_LOAD_DATA_FILE, {PI_LOAD_DATA_FILE}, [this, &s](CatchAllArgs& a) {
    if (!a.hasInts(2) || !a.hasStrings(1))
      return refuse_("loadDataFile", "needs an answer slot and a file name");
    const std::string name = a.stringAt(0);
    // Tested for every file, whatever its extension, because for files other than the JSON dump
    // this is the whole answer.
    const std::string refusal = korvCore::fileReadRefusal(name);
    if (!refusal.empty())
    {
      a.setInt(1, 1);
      return refuse_("loadDataFile", "cannot open \"" + name + "\": " + refusal);
    }
    // Takes the last five characters: "run.json" has eight, so substr(3) gives ".json". A shorter
    // name gives an empty text, which avoids a start position below zero and never matches.
    const std::string extension = name.size() >= 5 ? name.substr(name.size() - 5) : std::string();
    if (!korvCore::caseEqual(extension, ".json"))
    {
      s.addLoadedDataFile(name);
      a.setInt(1, 0);
      return;
    }
    std::string error;
    if (!openScenarioFile(name, error))
    {
      a.setInt(1, 1);
      return refuse_("loadDataFile", error);
    }
    // The name is kept only after the load succeeded, so a refused file does not appear among the
    // loaded ones.
    s.addLoadedDataFile(name);
    a.setInt(1, 0);
  });
}

bool DataFamily::openScenarioFile(const std::string& path, std::string& error)
{
  // The scenario there goes (event 3), the file's is there (event 2); a live one ends.
  if (!loadScenarioFile(*scenario_, path, error, [this] { scenarioGoing_(); }))
    return false;
  // Set only after a successful load, so a failed one keeps the origin that belongs to the
  // scenario still there. The plug-in handle is null because no plug-in chose this year.
  yearOrigin_ = ReferenceYearOrigin{ReferenceYearOrigin::Kind::File, nullptr, path};
  host_->say("opened the scenario file " + path + " (" + std::to_string(scenario_->count()) + " entities)");
  host_->sendEvent(kEventScenarioLoaded);
  // scenarioGoing_ cleared live_ during the load, so this announces a live start if the new
  // scenario is live.
  noteLive_();
  return true;
}

void DataFamily::serveClock_(Host& host)
{
  Scenario& s = *scenario_;
  serveCatchAll(host, PI_SERVICE_CLOCK, [this, &s](CatchAllArgs& a) {
    ScenarioClock& c = s.clock();
    // A time input: doubles[i], finite.
    auto timeAt = [&](std::size_t i, const char* what, double& out) -> bool {
      // Slot i exists only when there are at least i + 1 doubles. NaN and both infinities are
      // refused, and out is written only on success.
      if (a.hasDoubles(i + 1) && std::isfinite(a.doubleAt(i)))
      {
        out = a.doubleAt(i);
        return true;
      }
      refuse_(what, "needs a finite time");
      return false;
    };
    double v = 0.0;
    switch (a.subOperation())
    {
    case PI_CLOCK_SET_MODE:
    {
      ClockMode mode;
      // The length is tested first, so mode is read only after clockModeFromCode has filled it.
      // The fallback -1 makes a missing mode show up in the message as a value outside the range.
      if (!a.hasInts(2) || !clockModeFromCode(a.intAt(1), mode))
        return refuse_("clockSetMode", "mode " + std::to_string(a.intAt(1, -1)) + " not in [0, 3]");
      // Mode and time arrive in one request and are applied together: a bad time leaves the mode
      // unchanged too.
      if (timeAt(0, "clockSetMode", v))
      {
        c.setMode(mode, v);
        // Setting the mode is the only clock operation here that can change whether the scenario
        // is live; play, stop and the times do not enter into it.
        noteLive_();
      }
      break;
    }
    case PI_CLOCK_GET_MODE: a.setInt(1, static_cast<int>(c.mode())); break;
    case PI_CLOCK_GET_TIME: a.setDouble(0, c.time()); break;
    case PI_CLOCK_SET_TIME:
      if (timeAt(0, "clockSetTime", v))
        c.setTime(v);
      break;
    case PI_CLOCK_GET_TALO: a.setDouble(0, c.talo()); break;
    case PI_CLOCK_SET_TALO:
      if (timeAt(0, "clockSetTALO", v))
        c.setTalo(v);
      break;
    case PI_CLOCK_IS_PLAYING: a.setInt(1, c.playing() ? 1 : 0); break;
    case PI_CLOCK_STOP: c.stop(); break;
    case PI_CLOCK_PLAY: c.play(); break;
    case PI_CLOCK_AUTO_CONFIGURE_BEGIN_END:
    {
      double begin = 0.0;
      double end = 0.0;
      // With no time span in the data, the begin and end stay as they were.
      if (s.dataTimeSpan(begin, end))
      {
        c.setBegin(begin);
        c.setEnd(end);
      }
      break;
    }
    case PI_CLOCK_SET_BEGIN:
      if (timeAt(0, "clockSetBegin", v))
        c.setBegin(v);
      break;
    case PI_CLOCK_GET_BEGIN: a.setDouble(0, c.begin()); break;
    case PI_CLOCK_SET_END:
      if (timeAt(0, "clockSetEnd", v))
        c.setEnd(v);
      break;
    case PI_CLOCK_GET_END: a.setDouble(0, c.end()); break;
    case PI_CLOCK_SET_STEP:
      if (timeAt(0, "clockSetStep", v))
        c.setStep(v);
      break;
    case PI_CLOCK_GET_STEP: a.setDouble(0, c.step()); break;
    case PI_CLOCK_DISABLE_USER_CONTROLS:
      if (a.hasInts(2))
        c.setUserControlsDisabled(a.intAt(1) != 0);
      break;
    case PI_CLOCK_GET_USER_CONTROLS_DISABLED: a.setInt(1, c.userControlsDisabled() ? 1 : 0); break;
    case PI_CLOCK_SET_TIME_FORMAT:
      if (a.hasInts(2))
        c.setTimeFormat(a.intAt(1));
      break;
    case PI_CLOCK_GET_TIME_FORMAT: a.setInt(1, c.timeFormat()); break;
    case PI_CLOCK_CONVERT_TIME:
      // ints {21, from, to}, doubles {answer, seconds}
      if (!a.hasInts(3) || !a.hasDoubles(2))
        return refuse_("convertTime", "needs two years and the seconds");
      // The answer slot and the input share the doubles: slot 0 is written, slot 1 is read. The
      // result goes through v, so a refused conversion leaves slot 0 untouched.
      if (!convertYearTime(a.intAt(1), a.doubleAt(1), a.intAt(2), v))
        return refuse_("convertTime", "years " + std::to_string(a.intAt(1)) + " and " + std::to_string(a.intAt(2)) +
                                          " must lie in [1, 9999] and the seconds be finite");
      a.setDouble(0, v);
      break;
    case PI_CLOCK_CONVERT_TO_SCENARIO_TIME:
      if (!a.hasInts(2) || !a.hasDoubles(2))
        return refuse_("convertToScenarioTime", "needs a year and the seconds");
      // Only the source year is sent; the scenario supplies the other side of the conversion.
      if (!s.toScenarioTime(a.intAt(1), a.doubleAt(1), v))
        return refuse_("convertToScenarioTime", "year " + std::to_string(a.intAt(1)) +
                                                    " must lie in [1, 9999] and the seconds be finite");
      a.setDouble(0, v);
      break;
    default: refuse_("clock service", "unknown operation " + std::to_string(a.subOperation()));
    }
  });
}

void DataFamily::serveEntities_(Host& host)
{
  Scenario& s = *scenario_;
  // Services on a PI_DATA_STRUCT: the host checks the record's type and journals it.
  auto serveStruct = [&host](int id, const char* /*what*/, auto handler) {
    // The qualified name is needed because the lambda's own name hides the template here. The text
    // argument is a label for the reader and is not passed on.
    dataFamily::serveStruct(host, id, handler);
  };

  serveStruct(PI_SERVICE_CREATE_OBJECT, "create", [this, &s](PI_DATA_STRUCT& r) {
    // Generic data has no entity kind, so it must be handled before kindFromCode, which would lead
    // to a refusal.
    if (r.objectType == PI_OBJECT_GENERICDATA)
    {
      // The answer is a status in `id`: 0 accepted, 1 refused.
      const auto* point = static_cast<const PIGenericDataPoint*>(r.secondPointer);
      // Failure is set first so that both refusals below answer 1 without setting it again.
      r.id = 1;
      if (point == nullptr)
        return refuse_("createGenericData", "no data point");
      if (!s.addGenericData(r.secondId, GenericDataItem{point->time, point->expireTime, point->tag, point->data}))
        return refuse_("createGenericData", "unknown holder " + std::to_string(r.secondId));
      r.id = 0;
      return;
    }
    EntityKind kind;
    EntityData data;
    // From here on id is the new entity's id and not a status. It is written only on success, so a
    // refusal leaves it as the plug-in preset it.
    if (!kindFromCode(r.objectType, kind))
      return refuse_("create", "object type " + std::to_string(r.objectType) + " is not an entity kind");
    if (!entityDataOf(r, kind, data))
      return refuse_("create", std::string("a ") + kindName(kind) + " needs a header");
    // Tested after the record was decoded, so a platform without a header is refused for that
    // reason and does not use up the one-shot flag.
    if (kind == EntityKind::Platform && refuseNextPlatform_)
    {
      refuseNextPlatform_ = false;
      return refuse_("create", "the test refused this platform");
    }
    // A platform hangs on nothing, so whatever the record holds in secondId is ignored for it.
    const EntityId hostId = kind == EntityKind::Platform ? 0 : r.secondId;
    // The data is moved into the scenario, so data must not be read after this line. An id of 0
    // means that the host entity cannot carry this kind.
    const EntityId id = s.create(hostId, std::move(data));
    if (id == 0)
      return refuse_("create", std::string("a ") + kindName(kind) + " cannot hang on entity " + std::to_string(hostId));
    // For these two kinds the record's status is an input, the state they start in. The lookup
    // needs no null test because the entity was just created.
    if (kind == EntityKind::Beam || kind == EntityKind::Gate)
      s.entity(id)->setInitialStatus(r.status);
    // The id is in the record before the event goes out, so it is already there when plug-ins
    // react to the new entity.
    r.id = id;
    entityAdded_(kind, id);
  });

  serveStruct(PI_SERVICE_FIND_OBJECT, "find", [this, &s](PI_DATA_STRUCT& r) {
    KindFilter filter;
    if (!kindFilterOf(r.objectType, filter))
      return refuse_("find", "object type " + std::to_string(r.objectType) + " is not an entity kind");
    r.id = s.findByName(filter, r.name);
  });

  // `id` 0 lists every host's entities of the kind, else only those on `id`.
  serveStruct(PI_SERVICE_OBJECT_LIST, "list", [this, &s](PI_DATA_STRUCT& r) {
    auto* ids = static_cast<std::vector<unsigned long>*>(r.firstPointer);
    KindFilter filter;
    // Starts as failure and becomes 0 only at the end. An unknown host gives 1 with the list
    // untouched, while a known host with nothing on it gives 0 with nothing appended.
    r.status = 1;
    if (ids == nullptr)
      return refuse_("list", "no list to fill");
    // Generic data comes first because it is no entity kind and kindFilterOf would not accept it.
    // For it the list receives the holders, and the host in id is not considered.
    if (r.objectType == PI_OBJECT_GENERICDATA)
      append(*ids, s.genericDataHolders());
    else if (!kindFilterOf(r.objectType, filter))
      return refuse_("list", "object type " + std::to_string(r.objectType) + " is not an entity kind");
    else if (r.id != 0 && s.entity(r.id) == nullptr)
      return refuse_("list", "unknown host entity " + std::to_string(r.id));
    else
      append(*ids, s.list(filter, r.id));
    r.status = 0;
  });

  serveStruct(PI_SERVICE_GET_OBJECT_OFFSET, "getObjectOffset", [&s](PI_DATA_STRUCT& r) {
    // For an unknown id, x, y and z keep the values the plug-in put there.
    if (const Entity* e = s.entity(r.id))
    {
      r.x = e->offset().x;
      r.y = e->offset().y;
      r.z = e->offset().z;
    }
  });

  serveStruct(PI_SERVICE_GET_OBJECT_TYPE, "getObjectType", [&s](PI_DATA_STRUCT& r) {
    if (const Entity* e = s.entity(r.id))
      r.status = kindCode(e->kind());
  });

  // 253: ints {force}, pointers {&id}. The force flag changes nothing here. The
  // plug-ins hear of each entity removed (event 4 with a pointer to its id), what hung
  // on it first.
  serveCatchAll(host, PI_SERVICE_REMOVE_OBJECT, [this, &s](CatchAllArgs& a) {
    const EntityId id = idAt(a, 0);
    std::vector<EntityId> removed;
    // A std::function because a lambda cannot call itself by name. An entity is added after its
    // children: for a platform 1 with beam 2 carrying gate 3, the order is 3, 2, 1.
    std::function<void(EntityId)> collect = [&](EntityId entity) {
      for (EntityId child : s.list(std::nullopt, entity))
        collect(child);
      removed.push_back(entity);
    };
    // The ids have to be gathered before the removal, while the tree can still be walked. An
    // unknown id must not get into collect: for 0, which idAt gives when no pointer came, list
    // would return all entities instead of children.
    if (s.entity(id) != nullptr)
      collect(id);
    if (s.remove(id) == 0)
    {
      refuse_("removePlatformBeamOrGate", "unknown entity " + std::to_string(id));
      return;
    }
    // Sent after the whole tree is gone, so a plug-in that reacts to the event can use the id only
    // as a name, not to look the entity up.
    for (EntityId entity : removed)
    {
      std::uint64_t value = entity;
      host_->sendEvent(kEventEntityRemoved, &value);
    }
  });

  serveCatchAll(host, PI_SERVICE_FIND_OBJECTS, [this, &s](CatchAllArgs& a) {
    switch (a.subOperation())
    {
    case PI_FIND_BY_ORIGINAL_ID:
    {
      // pointers {&originalId, list}; the wrapper counts what was appended.
      auto* ids = static_cast<std::vector<unsigned long>*>(a.pointerAt(1));
      // The pointer is tested itself because idAt turns a missing one into 0, which could not be
      // told from an id of 0.
      if (a.pointerAt(0) == nullptr || ids == nullptr)
        return refuse_("findObjectsByOriginalID", "needs an original id and a list");
      append(*ids, s.findByOriginalId(idAt(a, 0)));
      break;
    }
    case PI_FIND_BY_KIND_AND_NAME:
    {
      // ints {1, answer, kind}, strings {name}, pointers {list}
      auto* ids = static_cast<std::vector<unsigned long>*>(a.pointerAt(0));
      KindFilter filter;
      a.setInt(1, 1);
      if (!a.hasInts(3) || !a.hasStrings(1) || ids == nullptr)
        return refuse_("findObject", "needs a kind, a name and a list");
      if (!kindFilterOf(a.intAt(2), filter))
        return refuse_("findObject", "object type " + std::to_string(a.intAt(2)) + " is not an entity kind");
      append(*ids, s.findAllByName(filter, a.stringAt(0)));
      // Status 0 means that the request was understood; when no name matches, the list simply
      // gains nothing.
      a.setInt(1, 0);
      break;
    }
    default: refuse_("find objects service", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  serveCatchAll(host, PI_SERVICE_OBJECT_ALIAS, [this, &s](CatchAllArgs& a) {
    // Looked up once for both operations, and it may be null, so each case has to test it before
    // use.
    Entity* e = s.entity(idAt(a, 0));
    switch (a.subOperation())
    {
    case PI_ALIAS_GET:
      if (e != nullptr)
        a.setString(0, e->alias());
      break;
    case PI_ALIAS_SET:
      if (e == nullptr || !a.hasStrings(1))
      {
        a.setInt(1, 1);
        return refuse_("setObjectAlias", "unknown entity " + std::to_string(idAt(a, 0)));
      }
      e->setAlias(a.stringAt(0));
      a.setInt(1, 0);
      break;
    default: refuse_("alias service", "unknown operation " + std::to_string(a.subOperation()));
    }
  });

  // 278: pointers {&id, &answer}.
  serveCatchAll(host, PI_SERVICE_ORIGINAL_ID, [&s](CatchAllArgs& a) {
    const Entity* e = s.entity(idAt(a, 0));
    auto* answer = static_cast<unsigned long*>(a.pointerAt(1));
    // The answer goes through the plug-in's own pointer and not into a slot. If any of the three
    // conditions fails, that value stays as preset.
    if (a.subOperation() == PI_GET_ORIGINAL_ID && e != nullptr && answer != nullptr)
      *answer = e->originalId();
  });

  // 279: ints {0, answer}, strings {tag}, pointers {&id}.
  serveCatchAll(host, PI_SERVICE_DELETE_GENERIC_DATA, [this, &s](CatchAllArgs& a) {
    if (a.subOperation() != PI_DELETE_GENERIC_DATA || !a.hasStrings(1) || a.pointerAt(0) == nullptr)
      return refuse_("deleteGenericData", "needs an entity and a tag");
    const bool done = s.deleteGenericData(idAt(a, 0), a.stringAt(0));
    // The scenario answers true for success, while the slot uses 0 for success and 1 for failure,
    // hence the inversion.
    a.setInt(1, done ? 0 : 1);
    if (!done)
      refuse_("deleteGenericData", "unknown holder " + std::to_string(idAt(a, 0)));
  });
}
}
