// Entity data points, headers and history: one table of the wrappers against the
// stand-in host, the same table with no host, and what the host's data store does
// with points (retrieval methods, windows, batches, flushing, projectors).

#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"

namespace
{
using namespace dataTest;
using namespace korvStandin;
using namespace PIData;

// The marker for an unknown value, which show() writes as -999999999 in the expected texts below.
const double INV = PI_INVALID_DOUBLE;

// The ids of what arrange() made, handed to each part of a row so that it can name its entities.
struct World
{
  // Points to the scenario without owning it; the last column of a row uses it to look at what the
  // call changed.
  Scenario* s = nullptr;
  // 0 is the id that stands for no entity, so a member that arrange() did not set cannot be taken
  // for a real one.
  EntityId platform = 0, beam = 0, gate = 0, laser = 0, lob = 0, projector = 0, custom = 0, lonely = 0;
};

// The x coordinate is what tells one point from another in these tests; the other two are zero so
// that they do not matter.
PIPlatformPoint platformPoint(double time, double x)
{
  PIPlatformPoint p;
  p.time = time;
  p.position = PIPoint{x, 0.0, 0.0};
  return p;
}

PIBeamPoint beamPoint(double time, double azimuth)
{
  PIBeamPoint p;
  p.time = time;
  p.azimuth = azimuth;
  return p;
}

// A platform with points at 0, 10 and 20 and, hanging on it, one entity of every
// other kind with a little data; the clock stands at 15.
World arrange(Scenario& s)
{
  // The rows rely on the exact numbers set up here, such as three platform points, two beam points
  // and one point each for gate, laser, line of bearing and projector. Changing one of them
  // changes expected values in the table.
  World w;
  w.s = &s;
  PlatformData platform;
  platform.header.name = "alpha";
  platform.header.originalId = 7;
  // x is ten times the time, giving 0, 100 and 200. The row that reads the current point at clock
  // time 15 can thus tell from x = 100 that it got the point at 10.
  for (double t : {0.0, 10.0, 20.0})
    platform.points.add(platformPoint(t, 10.0 * t));
  // A host id of 0 makes the entity stand on its own, and getObjectHost of this platform
  // accordingly answers 0.
  w.platform = s.create(0, platform);
  PlatformData lonely;
  lonely.header.name = "lonely";
  // A platform with no points, for the answer to an earliest time without data and as an empty
  // target for the batches.
  w.lonely = s.create(0, lonely);
  BeamData beam;
  beam.header.name = "radar";
  // Azimuths of 0.1 at 10 and 0.3 at 20 make the midpoint at 15 come out as 0.2 in the
  // interpolation row.
  beam.points.add(beamPoint(10.0, 0.1));
  beam.points.add(beamPoint(20.0, 0.3));
  w.beam = s.create(w.platform, beam);
  GateData gate;
  gate.header.name = "track";
  PIGatePoint gp;
  gp.time = 12.0;
  gp.maxRange = 900.0;
  gate.points.add(gp);
  // The gate hangs on the beam and not on the platform. It is therefore two levels down, which the
  // recursive flush has to reach, and its host is the beam's id.
  w.gate = s.create(w.beam, gate);
  LaserData laser;
  laser.header.name = "designator";
  PILaserPoint lp;
  lp.time = 5.0;
  lp.azimuth = 0.5;
  laser.points.add(lp);
  // A laser keeps its widths, maximum ranges and offsets in series of their own beside its points,
  // each with its own time. The width row adds the pair 5 and 3 a second time and expects two
  // entries, so equal times are not merged.
  laser.widths.add({5.0, 3});
  laser.maxRanges.add({6.0, 1000.0});
  PILaserOffset lo;
  lo.time = 7.0;
  lo.x = 1.5;
  laser.offsets.add(lo);
  w.laser = s.create(w.platform, laser);
  LobData lob;
  lob.header.name = "bearing";
  PILobPoint bp;
  bp.time = 1.0;
  bp.range = 50.0;
  lob.points.add(bp);
  // The style's time is 1 and its last value, the pixel width, is 2. The row that adds a style
  // uses time 4 and width 5, so the last entry shows which of them is there.
  lob.drawStyles.add(PILobDrawStyle{1.0, 0xff0000ffu, 0u, 0xffffu, 0u, 2});
  w.lob = s.create(w.platform, lob);
  ProjectorData projector;
  projector.header.name = "lamp";
  projector.points.add(PIProjectorPoint{3.0, 0.5});
  projector.rasterFileName = "map.png";
  w.projector = s.create(w.platform, projector);
  CustomRenderingData custom;
  custom.header.name = "glyph";
  custom.header.renderer = "r1";
  w.custom = s.create(w.platform, custom);
  // Different values for the two limits, 50 points and 30 seconds, so that a getter reading the
  // wrong one is noticed.
  s.entity(w.platform)->attributes().historyPoints = 50;
  s.entity(w.platform)->attributes().historySeconds = 30.0;
  // Between the points at 10 and 20, so that the current point is the one at 10.
  s.clock().setTime(15.0);
  return w;
}

// Writes a series as text, so that one comparison covers its length, its order and its times.
// Points give "[10,20]", pairs give time and value as in "[5:3]", and an empty vector gives "[]".
template <class P>
std::string times(const std::vector<P>& points)
{
  std::string out = "[";
  for (std::size_t i = 0; i < points.size(); ++i)
  {
    // The choice must be made at compile time: a pair has no member `time` and a point has no
    // `first`, so a plain if would not compile for either.
    if constexpr (std::is_same<P, std::pair<double, int>>::value || std::is_same<P, std::pair<double, double>>::value)
      out += (i ? "," : "") + show(points[i].first) + ":" + show(points[i].second);
    else
      out += (i ? "," : "") + show(points[i].time);
  }
  return out + "]";
}

// The columns are, in order: name, service number, the call with its answer as text, the expected
// answer from the host, the expected answer with no host, the record that must be sent, and a
// check of the scenario afterwards. An empty {} in the last column means that there is nothing
// more to check.
typedef WrapperRow<World> Row;

// The expected answer for wrappers that return void. Their effect can be seen only in the record
// and in the check of the scenario.
const auto nothing = [](const World&) { return kNothing; };
// Turns an expected value into the column's function by way of show(), the same function that
// writes the real answer, so both sides are formatted alike.
template <class T>
std::function<std::string(const World&)> is(T v)
{
  return [v](const World&) { return show(v); };
}
// Takes text as it stands, for rows whose answer joins several values. A string literal chooses
// this overload over the template. The text is copied into the lambda, which outlives the call.
std::function<std::string(const World&)> is(const char* text)
{
  return [t = std::string(text)](const World&) { return t; };
}

// Many calls keep their argument in a static variable and put its address in `p.first`. The column
// with the expected record reads that address after the call's lambda has returned, when an
// ordinary local would be gone. The statics also live on from the test with a host to the one
// without, so variables that receive an answer are reset at the start of the lambda.
std::vector<Row> rows()
{
  return {
      // --- single points: 255, 256 ----------------------------------------
      {"addDataPoint platform", 255,
       [](const World& w, Passed& p) {
         // The first argument of Sends() in the next column is the code of the kind of data sent:
         // 1 platform, 2 beam, 4 gate, 32 laser, 64 line of bearing, 128 projector, 256 custom
         // rendering. The status goes out as 2, and 2 is also the answer when no host changes it.
         static PIPlatformPoint point = platformPoint(30.0, 300.0);
         p.first = &point;
         return show(addDataPoint(w.platform, &point));
       },
       is(0), "2", [](const World& w, const Passed& p) { return Sends(1, w.platform).status(2).second(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.platform)->pointCount(), 4u); }},
      {"addDataPoint beam", 255,
       [](const World& w, Passed& p) {
         // Added at 30, after the two points the beam has, which makes three.
         static PIBeamPoint point = beamPoint(30.0, 0.2);
         p.first = &point;
         return show(addDataPoint(w.beam, &point));
       },
       is(0), "2", [](const World& w, const Passed& p) { return Sends(2, w.beam).status(2).second(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->pointCount(), 3u); }},
      {"addDataPoint gate", 255,
       [](const World& w, Passed& p) {
         static PIGatePoint point;
         // Earlier than the gate's point at 12. A point may thus be added before those already
         // stored.
         point.time = 1.0;
         p.first = &point;
         return show(addDataPoint(w.gate, &point));
       },
       is(0), "2", [](const World& w, const Passed& p) { return Sends(4, w.gate).status(2).second(p.first); }, {}},
      {"addDataPoint line of bearing", 255,
       [](const World& w, Passed& p) {
         static PILobPoint point;
         point.time = 2.0;
         p.first = &point;
         return show(addDataPoint(w.lob, &point));
       },
       is(0), "2", [](const World& w, const Passed& p) { return Sends(64, w.lob).status(2).second(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.lob)->pointCount(), 2u); }},
      {"addDataPoint of a beam point to a platform", 255,
       [](const World& w, Passed& p) {
         // The record carries the beam's code with the platform's id. The host must compare the
         // two and refuse with 1, and the platform still has its three points afterwards.
         static PIBeamPoint point = beamPoint(30.0, 0.2);
         p.first = &point;
         return show(addDataPoint(w.platform, &point));
       },
       is(1), "2", [](const World& w, const Passed& p) { return Sends(2, w.platform).status(2).second(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.platform)->pointCount(), 3u); }},
      {"addDataPoint without a time", 255,
       [](const World& w, Passed& p) {
         // The time keeps its default, the marker for unknown. The host refuses such a point, as
         // it would have no place in a series ordered by time.
         static PIPlatformPoint point;
         p.first = &point;
         return show(addDataPoint(w.platform, &point));
       },
       is(1), "2", [](const World& w, const Passed& p) { return Sends(1, w.platform).status(2).second(p.first); },
       {}},
      {"getDataPoint platform current", 256,
       [](const World& w, Passed& p) {
         static PIPlatformPoint point;
         // Resets the static point to its markers, so that a value left from the earlier run
         // cannot pass for an answer.
         point = PIPlatformPoint();
         p.first = &point;
         // The method goes out as the status, 7 for the current point, and the time of -1 goes
         // along without effect: the clock at 15 picks the point at 10. With no host the wrapper
         // also returns false, so false alone does not show that the point was filled; the times
         // beside it do.
         const bool failed = getDataPoint(w.platform, -1.0, &point, PI_RETRIEVE_CURRENT, PI_DEFAULT_REFFRAME);
         // The call stands in a statement of its own, before the text is put together. The
         // operands of + may be evaluated in any order, so inside the sum the point could be
         // written out before the call had filled it.
         const auto answer = failed;
         return show(answer) + " " + show(point.time) + " " + show(point.position.x);
       },
       is("false 10 100"), "false -999999999 -999999999",
       [](const World& w, const Passed& p) { return Sends(1, w.platform).status(7).time(-1.0).first(kOwn).second(p.first); },
       {}},
      {"getDataPoint platform asked in another frame", 256,
       [](const World& w, Passed& p) {
         static PIPlatformPoint point;
         point = PIPlatformPoint();
         p.first = &point;
         // A frame differing from the default one in its system. The platform does have a point at
         // 10, so the failure the row expects comes from the frame and not from a missing point.
         PICoordReferenceFrame lla;
         lla.coordSystem = PI_COORDSYS_LLA;
         const bool failed = getDataPoint(w.platform, 10.0, &point, PI_RETRIEVE_PREVIOUS_INCLUSIVE, lla);
         const auto answer = failed;
         return show(answer) + " " + show(point.time);
       },
       is("true -999999999"), "false -999999999",
       [](const World& w, const Passed& p) { return Sends(1, w.platform).status(4).time(10.0).first(kOwn).second(p.first); },
       {}},
      {"getDataPoint beam interpolated", 256,
       [](const World& w, Passed& p) {
         static PIBeamPoint point;
         point = PIBeamPoint();
         p.first = &point;
         // 15 is halfway between the beam's points: 0.1 + 0.5 * (0.3 - 0.1) = 0.2. The time of the
         // answer is the asked one, at which no point is stored.
         const bool failed = getDataPoint(w.beam, 15.0, &point, PI_RETRIEVE_INTERPOLATE);
         const auto answer = failed;
         // Rounded to three decimals because the blend may differ from 0.2 in its last bits. The
         // expected 0.20000000000000001 is simply 0.2 written with 17 digits.
         return show(answer) + " " + show(point.time) + " " + show(std::round(point.azimuth * 1000.0) / 1000.0);
       },
       is("false 15 0.20000000000000001"), "false -999999999 -999999999",
       [](const World& w, const Passed& p) { return Sends(2, w.beam).status(0).time(15.0).second(p.first); }, {}},
      {"getDataPoint gate next inclusive", 256,
       [](const World& w, Passed& p) {
         static PIGatePoint point;
         point = PIGatePoint();
         p.first = &point;
         // The gate's only point is at exactly 12, so the inclusive method must find it; the plain
         // next method looks for a later one.
         const bool failed = getDataPoint(w.gate, 12.0, &point, PI_RETRIEVE_NEXT_INCLUSIVE);
         const auto answer = failed;
         return show(answer) + " " + show(point.maxRange);
       },
       is("false 900"), "false -999999999",
       [](const World& w, const Passed& p) { return Sends(4, w.gate).status(3).time(12.0).second(p.first); }, {}},
      {"getDataPoint laser last", 256,
       [](const World& w, Passed& p) {
         static PILaserPoint point;
         point = PILaserPoint();
         p.first = &point;
         // The laser's point is at 5 while the time given is 0. The method picks the point and the
         // time plays no part.
         const bool failed = getDataPoint(w.laser, 0.0, &point, PI_RETRIEVE_LAST);
         const auto answer = failed;
         return show(answer) + " " + show(point.azimuth);
       },
       is("false 0.5"), "false -999999999",
       [](const World& w, const Passed& p) { return Sends(32, w.laser).status(6).second(p.first); }, {}},
      {"getDataPoint projector first", 256,
       [](const World& w, Passed& p) {
         static PIProjectorPoint point;
         point = PIProjectorPoint();
         p.first = &point;
         // The same for the first point: the projector's is at 3, and it is found although the
         // time given is 0.
         const bool failed = getDataPoint(w.projector, 0.0, &point, PI_RETRIEVE_FIRST);
         const auto answer = failed;
         return show(answer) + " " + show(point.fov);
       },
       is("false 0.5"), "false -999999999",
       [](const World& w, const Passed& p) { return Sends(128, w.projector).status(5).second(p.first); }, {}},
      {"getDataPoint before the data", 256,
       [](const World& w, Passed& p) {
         static PIBeamPoint point;
         point = PIBeamPoint();
         p.first = &point;
         // The beam's data begin at 10, so nothing comes before 5. The answer is true for failure,
         // and the point keeps its markers.
         const bool failed = getDataPoint(w.beam, 5.0, &point, PI_RETRIEVE_PREVIOUS);
         const auto answer = failed;
         return show(answer) + " " + show(point.time);
       },
       is("true -999999999"), "false -999999999",
       [](const World& w, const Passed& p) { return Sends(2, w.beam).status(2).time(5.0).second(p.first); }, {}},

      // --- headers: 249, 250 ------------------------------------------------
      {"updateHeader platform", 249,
       [](const World& w, Passed& p) {
         // updateHeader returns nothing, so the row is judged by the address in the record and by
         // the entity's name afterwards.
         static PIPlatformHeader h;
         h.name = "renamed";
         p.first = &h;
         updateHeader(w.platform, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(1, w.platform).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.platform)->name(), "renamed"); }},
      {"updateHeader beam", 249,
       [](const World& w, Passed& p) {
         static PIBeamHeader h;
         h.name = "radar 2";
         // A number besides the name, to show that the header's other members arrive too.
         h.type = 5;
         p.first = &h;
         updateHeader(w.beam, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(2, w.beam).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->as<BeamData>()->header.type, 5); }},
      {"updateHeader gate", 249,
       [](const World& w, Passed& p) {
         static PIGateHeader h;
         h.name = "g2";
         p.first = &h;
         updateHeader(w.gate, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(4, w.gate).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.gate)->name(), "g2"); }},
      {"updateHeader line of bearing", 249,
       [](const World& w, Passed& p) {
         static PILobHeader h;
         // The lines of bearing use the same service with their own code, 64. The new name is read
         // back through the entity, whose name() comes from the header.
         h.name = "lob2";
         p.first = &h;
         updateHeader(w.lob, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(64, w.lob).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.lob)->name(), "lob2"); }},
      {"updateHeader projector", 249,
       [](const World& w, Passed& p) {
         static PIProjectorHeader h;
         h.name = "lamp2";
         p.first = &h;
         updateHeader(w.projector, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(128, w.projector).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.projector)->name(), "lamp2"); }},
      {"updateHeader custom rendering", 249,
       [](const World& w, Passed& p) {
         static PICustomRenderingHeader h;
         // The renderer is changed here and the name left at its default, so the check reads the
         // renderer from the stored header.
         h.renderer = "r2";
         p.first = &h;
         updateHeader(w.custom, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(256, w.custom).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.custom)->as<CustomRenderingData>()->header.renderer, "r2"); }},
      {"updateHeader of the wrong kind", 249,
       [](const World& w, Passed& p) {
         // A platform header for a beam. The wrapper has no way to report the refusal, so the
         // check makes sure that the beam is still called "radar".
         static PIPlatformHeader h;
         h.name = "not a beam";
         p.first = &h;
         updateHeader(w.beam, &h);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed& p) { return Sends(1, w.beam).first(p.first); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->name(), "radar"); }},
      {"getHeader platform", 250,
       [](const World& w, Passed& p) {
         static PIPlatformHeader h;
         // Put back to the defaults before each run. With no host these defaults are what the row
         // expects to see: "Unknown", the default icon and an original id of 0.
         h = PIPlatformHeader();
         p.first = &h;
         // The return value is true on failure, as for getDataPoint, and false when no host
         // answers. The icon name is the same in both expected texts because arrange() does not
         // set one.
         const auto answer = getHeader(w.platform, &h);
         return show(answer) + " " + h.name + " " + h.iconName + " " + show(h.originalId);
       },
       is("false alpha UnknownV.png 7"), "false Unknown UnknownV.png 0",
       [](const World& w, const Passed& p) { return Sends(1, w.platform).first(p.first); }, {}},
      {"getHeader beam", 250,
       [](const World& w, Passed& p) {
         static PIBeamHeader h;
         // The default name of a beam header is "UNKNOWN" in capitals, unlike that of a platform
         // header. The text with no host depends on it.
         h = PIBeamHeader();
         p.first = &h;
         const auto answer = getHeader(w.beam, &h);
         return show(answer) + " " + h.name;
       },
       is("false radar"), "false UNKNOWN", [](const World& w, const Passed& p) { return Sends(2, w.beam).first(p.first); },
       {}},
      {"getHeader gate", 250,
       [](const World& w, Passed& p) {
         static PIGateHeader h;
         h = PIGateHeader();
         p.first = &h;
         const auto answer = getHeader(w.gate, &h);
         return show(answer) + " " + h.name;
       },
       is("false track"), "false UNKNOWN", [](const World& w, const Passed& p) { return Sends(4, w.gate).first(p.first); },
       {}},
      {"getHeader line of bearing", 250,
       [](const World& w, Passed& p) {
         static PILobHeader h;
         // A fresh header of this kind has an empty name and type 2. That is why the text with no
         // host has two spaces between "false" and 2.
         h = PILobHeader();
         p.first = &h;
         const auto answer = getHeader(w.lob, &h);
         return show(answer) + " " + h.name + " " + show(h.type);
       },
       is("false bearing 2"), "false  2", [](const World& w, const Passed& p) { return Sends(64, w.lob).first(p.first); },
       {}},
      {"getHeader laser", 250,
       [](const World& w, Passed& p) {
         static PILaserHeader h;
         // The default name is empty here too, which leaves the text with no host ending in a
         // space after "false".
         h = PILaserHeader();
         p.first = &h;
         const auto answer = getHeader(w.laser, &h);
         return show(answer) + " " + h.name;
       },
       is("false designator"), "false ",
       [](const World& w, const Passed& p) { return Sends(32, w.laser).first(p.first); }, {}},
      {"getHeader projector", 250,
       [](const World& w, Passed& p) {
         static PIProjectorHeader h;
         h = PIProjectorHeader();
         p.first = &h;
         const auto answer = getHeader(w.projector, &h);
         return show(answer) + " " + h.name;
       },
       is("false lamp"), "false Unknown",
       [](const World& w, const Passed& p) { return Sends(128, w.projector).first(p.first); }, {}},
      {"getHeader custom rendering", 250,
       [](const World& w, Passed& p) {
         static PICustomRenderingHeader h;
         // The default has the name "Unknown" and an empty renderer, so the text with no host ends
         // in a space as well.
         h = PICustomRenderingHeader();
         p.first = &h;
         const auto answer = getHeader(w.custom, &h);
         return show(answer) + " " + h.name + " " + h.renderer;
       },
       is("false glyph r1"), "false Unknown ",
       [](const World& w, const Passed& p) { return Sends(256, w.custom).first(p.first); }, {}},
      {"getHeader of the wrong kind", 250,
       [](const World& w, Passed& p) {
         // Asks a beam for a platform header. The host answers true for failure and leaves the
         // header at its defaults, so "Unknown" stays where "radar" would show that it had copied
         // the name anyway.
         static PIPlatformHeader h;
         h = PIPlatformHeader();
         p.first = &h;
         const auto answer = getHeader(w.beam, &h);
         return show(answer) + " " + h.name;
       },
       is("true Unknown"), "false Unknown",
       [](const World& w, const Passed& p) { return Sends(1, w.beam).first(p.first); }, {}},

      // --- the entity's span, host, offset and history ---------------------
      {"setObjectOffset", 222,
       [](const World& w, Passed&) {
         // Three different numbers, so that the record shows each in its place; the check then
         // reads the stored z.
         setObjectOffset(w.beam, PIPoint{1.0, 2.0, 3.0});
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.beam).offset(1.0, 2.0, 3.0); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->offset().z, 3.0); }},
      {"getObjectHost", 223, [](const World& w, Passed&) { return show(getObjectHost(w.gate)); },
       [](const World& w) { return show(w.beam); }, "0", [](const World& w, const Passed&) { return Sends(0, w.gate); },
       {}},
      {"getObjectHost of a platform", 223, [](const World& w, Passed&) { return show(getObjectHost(w.platform)); },
       is(0ul), "0", [](const World& w, const Passed&) { return Sends(0, w.platform); }, {}},
      {"getEarliestTime", 224, [](const World& w, Passed&) { return show(getEarliestTime(w.platform)); }, is(0.0),
       "-999999999", [](const World& w, const Passed&) { return Sends(0, w.platform).time(INV); }, {}},
      {"getLatestTime", 225, [](const World& w, Passed&) { return show(getLatestTime(w.platform)); }, is(20.0),
       "-999999999", [](const World& w, const Passed&) { return Sends(0, w.platform).time(INV); }, {}},
      {"getEarliestTime without data", 224, [](const World& w, Passed&) { return show(getEarliestTime(w.lonely)); },
       is(INV), "-999999999", [](const World& w, const Passed&) { return Sends(0, w.lonely).time(INV); }, {}},
      {"getNumberDataPoints", 266, [](const World& w, Passed&) { return show(getNumberDataPoints(w.platform)); },
       is(3), "0", [](const World& w, const Passed&) { return Sends(0, w.platform); }, {}},
      {"getHistoryLengthPoints", 238, [](const World& w, Passed&) { return show(getHistoryLengthPoints(w.platform)); },
       is(50), "0", [](const World& w, const Passed&) { return Sends(0, w.platform); }, {}},
      {"setHistoryLengthPoints", 239,
       [](const World& w, Passed&) {
         // The length in points is a whole number and travels in the record's status. The length
         // in seconds, two rows on, travels in its time.
         setHistoryLengthPoints(w.platform, 12);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.platform).status(12); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.platform)->attributes().historyPoints, 12); }},
      {"getHistoryLengthSeconds", 240,
       [](const World& w, Passed&) { return show(getHistoryLengthSeconds(w.platform)); }, is(30.0), "0",
       [](const World& w, const Passed&) { return Sends(0, w.platform); }, {}},
      {"setHistoryLengthSeconds", 241,
       [](const World& w, Passed&) {
         // 7.5 and not a whole number, so that a value cut to an integer on the way would be
         // noticed.
         setHistoryLengthSeconds(w.platform, 7.5);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.platform).time(7.5); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.platform)->attributes().historySeconds, 7.5); }},

      // --- batches: 269 ------------------------------------------------------
      {"addDataPoints to one platform", 269,
       [](const World& w, Passed& p) {
         // The later point comes first in the batch. The host must store both in time order, so
         // the series becomes 0, 10, 20, 25, 30.
         static std::vector<PIPlatformPoint> points{platformPoint(30.0, 1.0), platformPoint(25.0, 2.0)};
         // The record of these services lists integers, then doubles, strings and pointers. The
         // first integer says which variant of the service is meant, and the second is the value
         // the wrapper returns when no host changes it. kOwn stands for a pointer to something the
         // wrapper holds itself, whose address the test cannot know.
         p.first = &points;
         return show(addDataPoints(w.platform, &points));
       },
       is(0), "1", [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) {
         EXPECT_EQ(times(w.s->entity(w.platform)->as<PlatformData>()->points.points()), "[0,10,20,25,30]");
       }},
      {"addDataPoints as pairs", 269,
       [](const World& w, Passed& p) {
         static std::vector<std::pair<unsigned long, PIPlatformPoint>> points;
         // Assigned on each call and not only when the static is first made, because the ids come
         // from the world of that run. The pairs name two platforms, so the batch has to be split
         // between them.
         points = {{w.platform, platformPoint(30.0, 1.0)}, {w.lonely, platformPoint(1.0, 2.0)}};
         p.first = &points;
         return show(addDataPoints(&points));
       },
       is(0), "1", [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 1}, {}, {}, {p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.lonely)->pointCount(), 1u); }},
      {"addDataPoints as a multimap", 269,
       [](const World& w, Passed& p) {
         static std::multimap<unsigned long, PIPlatformPoint> points;
         // Both points have the same key, and a multimap keeps equal keys in the order of
         // insertion: the host meets time 2 before time 1 and must still store [1,2].
         points = {{w.lonely, platformPoint(2.0, 1.0)}, {w.lonely, platformPoint(1.0, 2.0)}};
         p.first = &points;
         return show(addDataPoints(&points));
       },
       is(0), "1", [](const World&, const Passed& p) { return CatchAllRecordSent{{2, 1}, {}, {}, {p.first}}; },
       [](const World& w) { EXPECT_EQ(times(w.s->entity(w.lonely)->as<PlatformData>()->points.points()), "[1,2]"); }},
      {"addDataPoints to a beam", 269,
       [](const World& w, Passed& p) {
         // A beam takes no platform points, so the host answers 1. With no host the answer is 1 as
         // well: a caller cannot tell the two apart by the value.
         static std::vector<PIPlatformPoint> points{platformPoint(30.0, 1.0)};
         p.first = &points;
         return show(addDataPoints(w.beam, &points));
       },
       is(1), "1", [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, p.first}}; },
       {}},

      // --- windows: 273 -------------------------------------------------------
      {"getDataPoints platform", 273,
       [](const World& w, Passed& p) {
         // The window from 5 to 20 leaves out the point at 0 and includes the one at exactly 20.
         // The platform's variant sends one more pointer than the others, for the reference frame.
         static std::vector<PIPlatformPoint> v;
         v.clear();
         p.first = &v;
         const auto answer = getDataPoints(w.platform, 5.0, 20.0, &v, PI_DEFAULT_REFFRAME);
         return show(answer) + " " + times(v);
       },
       is("0 [10,20]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 1}, {5.0, 20.0}, {}, {kOwn, p.first, kOwn}}; },
       {}},
      {"getDataPoints beam", 273,
       [](const World& w, Passed& p) {
         static std::vector<PIBeamPoint> v;
         // Cleared because getDataPoints appends to what the vector holds; points from the earlier
         // run would otherwise stand in front of the new ones.
         v.clear();
         p.first = &v;
         // The lower bound counts too: the point at exactly 10 is in the window, and the one at 20
         // lies past its end.
         const auto answer = getDataPoints(w.beam, 10.0, 15.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [10]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 1}, {10.0, 15.0}, {}, {kOwn, p.first}}; }, {}},
      {"getDataPoints gate", 273,
       [](const World& w, Passed& p) {
         static std::vector<PIGatePoint> v;
         v.clear();
         p.first = &v;
         // The variants are told apart by the first integer of the record: 0 platform, 1 beam, 2
         // gate, 3 laser points, 4 to 6 the laser's other series, 7 and 8 the line of bearing's
         // points and styles, 9 projector.
         const auto answer = getDataPoints(w.gate, 10.0, 20.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [12]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{2, 1}, {10.0, 20.0}, {}, {kOwn, p.first}}; }, {}},
      {"getDataPoints laser", 273,
       [](const World& w, Passed& p) {
         static std::vector<PILaserPoint> v;
         v.clear();
         p.first = &v;
         const auto answer = getDataPoints(w.laser, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [5]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{3, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getLaserWidths", 273,
       [](const World& w, Passed& p) {
         // Widths come as pairs of time and value with no point type of their own, so times()
         // writes the entry as 5:3.
         static std::vector<std::pair<double, int>> v;
         v.clear();
         p.first = &v;
         const auto answer = getLaserWidths(w.laser, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [5:3]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{4, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getLaserMaxRange", 273,
       [](const World& w, Passed& p) {
         // The same shape as the widths but with a double for the value. The type of the vector
         // must fit the variant, as the record carries just its address.
         static std::vector<std::pair<double, double>> v;
         v.clear();
         p.first = &v;
         const auto answer = getLaserMaxRange(w.laser, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [6:1000]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{5, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getLaserOffsets", 273,
       [](const World& w, Passed& p) {
         static std::vector<PILaserOffset> v;
         v.clear();
         p.first = &v;
         // The offset is at 7 and the laser's point at 5, so "[7]" shows that the right series was
         // read.
         const auto answer = getLaserOffsets(w.laser, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [7]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{6, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getDataPoints line of bearing", 273,
       [](const World& w, Passed& p) {
         static std::vector<PILobPoint> v;
         v.clear();
         p.first = &v;
         const auto answer = getDataPoints(w.lob, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [1]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{7, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getLobDrawStyles", 273,
       [](const World& w, Passed& p) {
         static std::vector<PILobDrawStyle> v;
         v.clear();
         p.first = &v;
         // The styles have a series apart from the bearing's points. Here both hold one entry at
         // time 1, so it is the 8 in the record, and not the text, that tells this read from the
         // one above.
         const auto answer = getLobDrawStyles(w.lob, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [1]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{8, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getDataPoints projector", 273,
       [](const World& w, Passed& p) {
         static std::vector<PIProjectorPoint> v;
         v.clear();
         p.first = &v;
         const auto answer = getDataPoints(w.projector, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("0 [3]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{9, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},
      {"getDataPoints of the wrong kind", 273,
       [](const World& w, Passed& p) {
         // The platform has points at 0 and 10 within this window, so the empty vector and the 1
         // come from the wrong kind and not from a lack of data.
         static std::vector<PIBeamPoint> v;
         v.clear();
         p.first = &v;
         const auto answer = getDataPoints(w.platform, 0.0, 10.0, &v);
         return show(answer) + " " + times(v);
       },
       is("1 []"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 1}, {0.0, 10.0}, {}, {kOwn, p.first}}; }, {}},

      // --- lasers, lines of bearing, flushing: 274, 277, 276 -------------------
      {"addLaserOriDataPoint", 274,
       [](const World& w, Passed& p) {
         // The laser's own points hold its direction. One more at 8 makes two, and it is the count
         // of this series that pointCount() gives.
         static PILaserPoint point;
         point.time = 8.0;
         p.first = &point;
         return show(addLaserOriDataPoint(w.laser, &point));
       },
       is(0), "1", [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 1}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.laser)->pointCount(), 2u); }},
      {"addLaserMaxRangeDataPoint", 274,
       [](const World& w, Passed&) { return show(addLaserMaxRangeDataPoint(w.laser, 9.0, 2000.0)); }, is(0), "1",
       [](const World&, const Passed&) { return CatchAllRecordSent{{2, 1}, {9.0, 2000.0}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.laser)->as<LaserData>()->maxRanges.last()->value, 2000.0); }},
      {"addLaserWidthDataPoint", 274, [](const World& w, Passed&) { return show(addLaserWidthDataPoint(w.laser, 5.0, 3)); },
       is(0), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{3, 0, 3}, {5.0}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.laser)->as<LaserData>()->widths.size(), 2u); }},
      {"addLaserWidthDataPoint to a beam", 274,
       [](const World& w, Passed&) { return show(addLaserWidthDataPoint(w.beam, 5.0, 3)); }, is(1), "0",
       [](const World&, const Passed&) { return CatchAllRecordSent{{3, 0, 3}, {5.0}, {}, {kOwn}}; }, {}},
      {"addLaserOffsetDataPoint", 274,
       [](const World& w, Passed& p) {
         // Its record differs from that for a laser point in the first integer, 4 against 1. The
         // value when no host answers is 0 here, where that one gives 1.
         static PILaserOffset offset;
         offset.time = 8.0;
         p.first = &offset;
         return show(addLaserOffsetDataPoint(w.laser, &offset));
       },
       is(0), "0", [](const World&, const Passed& p) { return CatchAllRecordSent{{4, 0}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.laser)->as<LaserData>()->offsets.size(), 2u); }},
      {"addLobDrawStyle", 277,
       [](const World& w, Passed& p) {
         // At time 4 the new style comes after the one from arrange(), so it must be the last in
         // the series, with its pixel width of 5.
         static PILobDrawStyle style{4.0, 1u, 2u, 3u, 4u, 5};
         p.first = &style;
         return show(addLobDrawStyle(w.lob, &style));
       },
       is(0), "1", [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.lob)->as<LobData>()->drawStyles.last()->pixelWidth, 5); }},
      {"flushEntityData recursive", 276,
       [](const World& w, Passed&) { return show(flushEntityData(w.platform, PI_FLUSH_RECURSIVE)); }, is(0), "1",
       [](const World&, const Passed&) { return CatchAllRecordSent{{0, 1, 0}, {}, {}, {kOwn}}; },
       [](const World& w) {
         // A recursive flush empties the platform and what hangs on it, directly or through
         // another entity: the gate is reached by way of the beam.
         for (EntityId id : {w.platform, w.beam, w.gate, w.laser, w.lob, w.projector})
           EXPECT_EQ(w.s->entity(id)->pointCount(), 0u) << id;
         // The point count covers the laser's direction alone, so a series kept beside it is
         // checked separately.
         EXPECT_TRUE(w.s->entity(w.laser)->as<LaserData>()->widths.empty());
         EXPECT_EQ(w.s->entity(w.platform)->name(), "alpha") << "the entities stay";
       }},
      {"flushEntityData positions only", 276,
       [](const World& w, Passed&) { return show(flushEntityData(w.platform, PI_FLUSH_TSPI)); }, is(0), "1",
       [](const World&, const Passed&) { return CatchAllRecordSent{{0, 1, 1}, {}, {}, {kOwn}}; },
       [](const World& w) {
         EXPECT_EQ(w.s->entity(w.platform)->pointCount(), 0u);
         // This kind of flush stays with the platform itself: its three points go, while the beam
         // on it keeps both of its own.
         EXPECT_EQ(w.s->entity(w.beam)->pointCount(), 2u);
       }},
      {"flushEntityData of an unknown type", 276,
       [](const World& w, Passed&) { return show(flushEntityData(w.platform, static_cast<FlushType>(7))); }, is(1),
       "1", [](const World&, const Passed&) { return CatchAllRecordSent{{0, 1, 7}, {}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.platform)->pointCount(), 3u); }},

      // --- projectors: 260 (non-zero answers success) ----------------------------
      {"addProjector", 260,
       [](const World&, Passed& p) {
         static unsigned long id;
         // Set to 0 for each run, so that a non-zero id afterwards must have been written by the
         // host.
         id = 0;
         p.first = &id;
         // The projector services answer the other way round from most in this table: 1 for
         // success and 0 for failure or no host. The id itself depends on the scenario, so the
         // text only says whether there is one.
         const int ok = addProjector("spot", "alpha", &id);
         const auto answer = ok;
         return show(answer) + " " + show(id != 0);
       },
       is("1 true"), "0 false",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 0}, {}, {"spot", "alpha"}, {p.first}}; },
       [](const World& w) {
         const EntityId id = w.s->findByName(EntityKind::Projector, "spot");
         // An ASSERT, since the next statement uses the entity the id leads to and must not run
         // when the name was not found.
         ASSERT_NE(id, 0u);
         EXPECT_EQ(w.s->entity(id)->hostId(), w.platform);
       }},
      {"addProjector on an unknown platform", 260,
       [](const World&, Passed& p) {
         static unsigned long id;
         id = 0;
         p.first = &id;
         // No platform is called "nobody", so nothing is made and the id stays 0. The texts with
         // and without a host are the same here.
         const int ok = addProjector("spot", "nobody", &id);
         const auto answer = ok;
         return show(answer) + " " + show(id);
       },
       is("0 0"), "0 0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 0}, {}, {"spot", "nobody"}, {p.first}}; }, {}},
      {"removeProjector", 260, [](const World& w, Passed&) { return show(removeProjector(w.projector)); }, is(1), "0",
       [](const World&, const Passed&) { return CatchAllRecordSent{{2, 0}, {}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.projector), nullptr); }},
      {"removeProjector of a platform", 260, [](const World& w, Passed&) { return show(removeProjector(w.lonely)); },
       is(0), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{2, 0}, {}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_NE(w.s->entity(w.lonely), nullptr); }},
      {"addProjectorFOV", 260, [](const World& w, Passed&) { return show(addProjectorFOV(w.projector, 4.0, 0.7)); },
       is(1), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{3, 0}, {4.0, 0.7}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.projector)->as<ProjectorData>()->points.last()->fov, 0.7); }},
      {"addProjectorOnOff", 260, [](const World& w, Passed&) { return show(addProjectorOnOff(w.projector, 5.0, true)); },
       is(1), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{4, 0, 1}, {5.0}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_TRUE(w.s->entity(w.projector)->as<ProjectorData>()->onOff.last()->value); }},
      {"addProjectorOnOff off", 260,
       [](const World& w, Passed&) { return show(addProjectorOnOff(w.projector, 6.0, false)); }, is(1), "0",
       [](const World&, const Passed&) { return CatchAllRecordSent{{4, 0, 0}, {6.0}, {}, {kOwn}}; }, {}},
      {"setProjectorRasterFileName", 260,
       [](const World& w, Passed&) { return show(setProjectorRasterFileName(w.projector, "sat.png")); }, is(1), "0",
       [](const World&, const Passed&) { return CatchAllRecordSent{{5, 0}, {}, {"sat.png"}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.projector)->as<ProjectorData>()->rasterFileName, "sat.png"); }},
      {"setProjectorRasterID", 260, [](const World& w, Passed&) { return show(setProjectorRasterID(w.projector, -42)); },
       is(1), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{6, 0}, {}, {}, {kOwn, kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.projector)->as<ProjectorData>()->rasterId, -42); }},
      {"getProjectorRasterFileName", 260,
       [](const World& w, Passed& p) {
         static std::string name;
         // A text that neither the host nor the default would give. It shows that with no host the
         // string is left alone and not emptied.
         name = "unchanged";
         p.first = &name;
         const auto answer = getProjectorRasterFileName(w.projector, &name);
         return show(answer) + " " + name;
       },
       is("1 map.png"), "0 unchanged",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{7, 0}, {}, {}, {kOwn, p.first}}; }, {}},
  };
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class PointServicesTest : public DataServicesTest
{
};

// The expected counts start from the data of arrange() in every row, 4 platform points after one
// is added and 3 after a refusal, so no row may see what another has changed.
TEST_F(PointServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer) { runRows(rows(), arrange); }

// Uses the same rows, but compares with the column for no host. A wrapper must then return its
// preset value and leave the caller's variables as they were.
TEST_F(PointServicesTest, WithNoHostEveryWrapperReturnsItsPreset) { runRowsUnbound(rows(), arrange); }

// Explains the kOwn in the platform rows above: the frame is passed to the wrapper and goes into
// the record by address, and that address is not the caller's.
TEST_F(PointServicesTest, ThePlatformFrameTravelsByTheAddressOfTheWrappersCopy)
{
  PICoordReferenceFrame frame;
  frame.coordSystem = PI_COORDSYS_LLA;
  // A second member far from the first, so that the check covers more of the frame than the
  // coordinate system.
  frame.tpAngle = 0.25;
  PICoordReferenceFrame seen;
  const void* address = nullptr;
  // Puts a handler of the test's own in place of the host's for this service, to see the record as
  // it arrives.
  host().serve(PI_SERVICE_GET_DATA_POINT, RecordKind::DataStruct,
               [&](ServiceRequest& r) -> void* {
                 address = r.as<PI_DATA_STRUCT>().firstPointer;
                 // Copied while the handler runs. The address points to the wrapper's own copy,
                 // which cannot be relied on once the call is over; after that the test compares
                 // the address but does not read through it.
                 seen = *static_cast<const PICoordReferenceFrame*>(address);
                 return nullptr;
               },
               "test");
  PIPlatformPoint point;
  // Platform 1 need not exist, because the handler above does not look it up. It changes nothing
  // in the record, so the wrapper returns false.
  EXPECT_FALSE(getDataPoint(1, 0.0, &point, PI_RETRIEVE_CURRENT, frame));
  EXPECT_NE(address, &frame) << "a copy";
  EXPECT_EQ(seen.coordSystem, PI_COORDSYS_LLA);
  EXPECT_EQ(seen.tpAngle, 0.25);
}

TEST_F(PointServicesTest, AnAddedPointIsCurrentAndTheWindowHoldsOnlyItsPoints)
{
  PIPlatformHeader header;
  header.name = "Viper 1";
  const unsigned long id = createPlatform(&header, nullptr);
  ASSERT_NE(id, 0u);
  for (double t : {5.0, 10.0, 15.0, 20.0, 25.0})
  {
    // x is twice the time, which lets the check below tell the point at 15 by its x of 30.
    const PIPlatformPoint p = platformPoint(t, t * 2.0);
    EXPECT_EQ(addDataPoint(id, &p), 0) << t;
  }
  // 16 lies just after the point at 15, so that one is current although 20 and 25 are already
  // stored.
  scenario().clock().setTime(16.0);
  PIPlatformPoint current;
  // The time of 0 is ignored for this method; taken seriously it would find nothing, as the data
  // begin at 5.
  ASSERT_FALSE(getDataPoint(id, 0.0, &current, PI_RETRIEVE_CURRENT, PI_DEFAULT_REFFRAME));
  EXPECT_EQ(current.time, 15.0);
  EXPECT_EQ(current.position.x, 30.0);

  std::vector<PIPlatformPoint> window;
  // Both ends of the window belong to it: 10 and 20 are in, 5 and 25 are out.
  EXPECT_EQ(getDataPoints(id, 10.0, 20.0, &window, PI_DEFAULT_REFFRAME), 0);
  EXPECT_EQ(times(window), "[10,15,20]");
  EXPECT_EQ(getEarliestTime(id), 5.0);
  EXPECT_EQ(getLatestTime(id), 25.0);
  EXPECT_EQ(getNumberDataPoints(id), 5);
}

// Each retrieval method over platform points at 10, 20, 20 (two at the same time,
// told apart by x) and 30, with the clock at 25.
TEST_F(PointServicesTest, EachRetrievalMethodPicksItsPoint)
{
  PIPlatformHeader header;
  const unsigned long id = createPlatform(&header, nullptr);
  // The two points at 20 go in with x = 2 first and x = 3 second, and keep that order in the
  // series. The cases below depend on it.
  for (const PIPlatformPoint& p : {platformPoint(10.0, 1.0), platformPoint(20.0, 2.0), platformPoint(20.0, 3.0),
                                   platformPoint(30.0, 4.0)})
    ASSERT_EQ(addDataPoint(id, &p), 0);
  scenario().clock().setTime(25.0);
  struct Case
  {
    PIDataRetrievalMethod_t method;
    double time;
    // Time and x together, since the time alone would not tell the two points at 20 apart.
    std::string expected;  // "time x", or "none"
  };
  // Forward methods stop at the first of the pair at 20, backward ones at the second: next after
  // 15 gives x = 2, previous inclusive at 20 gives x = 3. Interpolation at 25 blends 3 and 4 to
  // 3.5, and at 12.5 it gives 1 + 0.25 * (2 - 1) = 1.25. After the last point it answers that
  // point with its own time, 30, and before the first there is nothing to answer.
  const Case cases[] = {
      {PI_RETRIEVE_NEXT, 20.0, "30 4"},
      {PI_RETRIEVE_NEXT, 15.0, "20 2"},
      {PI_RETRIEVE_NEXT, 30.0, "none"},
      {PI_RETRIEVE_NEXT_INCLUSIVE, 20.0, "20 2"},
      {PI_RETRIEVE_PREVIOUS, 20.0, "10 1"},
      {PI_RETRIEVE_PREVIOUS, 10.0, "none"},
      {PI_RETRIEVE_PREVIOUS_INCLUSIVE, 20.0, "20 3"},
      {PI_RETRIEVE_PREVIOUS_INCLUSIVE, 5.0, "none"},
      {PI_RETRIEVE_FIRST, 100.0, "10 1"},
      {PI_RETRIEVE_LAST, -100.0, "30 4"},
      {PI_RETRIEVE_CURRENT, 0.0, "20 3"},
      {PI_RETRIEVE_INTERPOLATE, 25.0, "25 3.5"},
      {PI_RETRIEVE_INTERPOLATE, 12.5, "12.5 1.25"},
      {PI_RETRIEVE_INTERPOLATE, 10.0, "10 1"},
      {PI_RETRIEVE_INTERPOLATE, 40.0, "30 4"},
      {PI_RETRIEVE_INTERPOLATE, 5.0, "none"},
  };
  for (const Case& c : cases)
  {
    // A new point for each case, so nothing is carried over from the case before.
    PIPlatformPoint p;
    const bool failed = getDataPoint(id, c.time, &p, c.method, PI_DEFAULT_REFFRAME);
    EXPECT_EQ(failed ? "none" : show(p.time) + " " + show(p.position.x), c.expected)
        << "method " << c.method << " at " << c.time;
  }

  // An entity that does not interpolate answers the point before.
  setPlatformInterpolate(id, false);
  PIPlatformPoint p;
  // The same time gave 3.5 with interpolation on. Now the answer is the second point at 20,
  // unblended and with its own time.
  ASSERT_FALSE(getDataPoint(id, 25.0, &p, PI_RETRIEVE_INTERPOLATE, PI_DEFAULT_REFFRAME));
  EXPECT_EQ(show(p.time) + " " + show(p.position.x), "20 3");
}

TEST_F(PointServicesTest, ABatchTakesEveryPointInTimeOrderAndReportsThoseItCouldNotTake)
{
  PIPlatformHeader header;
  const unsigned long a = createPlatform(&header, nullptr);
  const unsigned long b = createPlatform(&header, nullptr);
  // Of the six pairs, four can be stored: 3, 1 and 2 for a, out of order, and 1 for b. The fifth
  // names an entity that does not exist and the last has no time.
  std::vector<std::pair<unsigned long, PIPlatformPoint>> pairs{
      {a, platformPoint(3.0, 0.0)}, {b, platformPoint(1.0, 0.0)}, {a, platformPoint(1.0, 0.0)},
      {a, platformPoint(2.0, 0.0)}, {99999, platformPoint(1.0, 0.0)}, {b, PIPlatformPoint()}};
  std::ostringstream console;
  host().setConsole(&console);
  // The return value says only that something was not taken. How many, and the reason for the
  // first, is given on the console.
  EXPECT_EQ(addDataPoints(&pairs), 1) << "two points could not be taken";
  EXPECT_NE(console.str().find("2 of 6 points not taken; the first: unknown entity 99999"), std::string::npos)
      << console.str();
  // The points behind the unknown entity and around it are stored all the same: one bad entry does
  // not undo the batch.
  EXPECT_EQ(times(scenario().entity(a)->as<PlatformData>()->points.points()), "[1,2,3]");
  EXPECT_EQ(times(scenario().entity(b)->as<PlatformData>()->points.points()), "[1]");
}

TEST_F(PointServicesTest, APlatformOfALiveScenarioKeepsItsHistoryLengthInPoints)
{
  PIPlatformHeader header;
  const unsigned long recorded = createPlatform(&header, nullptr);
  // A limit of two points, followed by three points, shows that the limit is kept but not applied
  // while the scenario is not live.
  setHistoryLengthPoints(recorded, 2);
  for (double t : {1.0, 2.0, 3.0})
  {
    const PIPlatformPoint p = platformPoint(t, 0.0);
    addDataPoint(recorded, &p);
  }
  EXPECT_EQ(times(scenario().entity(recorded)->as<PlatformData>()->points.points()), "[1,2,3]")
      << "a scenario that is not live keeps every point";

  // The last argument makes the scenario live, and the platforms that follow are created in it.
  initializeScenario("127.0.0.1", 3000, PI_MULTICAST, true);
  const unsigned long live = createPlatform(&header, nullptr);
  const unsigned long all = createPlatform(&header, nullptr);
  // Only `live` gets a limit. `all` keeps the default of 0, which means no limit, and is given the
  // same points for comparison.
  setHistoryLengthPoints(live, 3);
  for (double t : {1.0, 2.0, 3.0, 4.0})
  {
    const PIPlatformPoint p = platformPoint(t, 0.0);
    addDataPoint(live, &p);
    addDataPoint(all, &p);
  }
  EXPECT_EQ(times(scenario().entity(live)->as<PlatformData>()->points.points()), "[2,3,4]");
  std::vector<std::pair<unsigned long, PIPlatformPoint>> batch;
  // The points for the two platforms alternate, so the limit has to be applied to each platform by
  // itself and not to the batch as a whole.
  for (double t : {5.0, 6.0, 7.0, 8.0, 9.0})
  {
    batch.emplace_back(live, platformPoint(t, 0.0));
    batch.emplace_back(all, platformPoint(t, 0.0));
  }
  EXPECT_EQ(addDataPoints(&batch), 0);
  // 2, 3 and 4 were there and 5 to 9 came in, so the latest three of eight remain.
  EXPECT_EQ(times(scenario().entity(live)->as<PlatformData>()->points.points()), "[7,8,9]")
      << "a batch keeps the latest";
  // Four points added singly and five in the batch.
  EXPECT_EQ(scenario().entity(all)->as<PlatformData>()->points.size(), 9u) << "0 keeps every point";
  // No point is added after this call, so the drop from three points to one must be made by the
  // setter itself.
  setHistoryLengthPoints(live, 1);
  EXPECT_EQ(times(scenario().entity(live)->as<PlatformData>()->points.points()), "[9]")
      << "a shorter history drops the earliest at once";
}

TEST_F(PointServicesTest, AProjectorMadeByNameTakesItsFieldOfViewAndRaster)
{
  PIPlatformHeader header;
  header.name = "carrier";
  const unsigned long platform = createPlatform(&header, nullptr);
  unsigned long projector = 0;
  // Non-zero means success for the projector services, hence the ASSERT_NE against 0. The platform
  // is given by name, and the next check confirms that the projector hangs on it.
  ASSERT_NE(addProjector("deck light", "carrier", &projector), 0);
  EXPECT_EQ(getObjectHost(projector), platform);
  EXPECT_NE(addProjectorFOV(projector, 1.0, 0.4), 0);
  EXPECT_NE(addProjectorFOV(projector, 3.0, 0.8), 0);
  PIProjectorPoint p;
  // 2 lies midway between the values 0.4 at 1 and 0.8 at 3, which gives 0.6. The small tolerance
  // allows for rounding in the blend.
  ASSERT_FALSE(getDataPoint(projector, 2.0, &p, PI_RETRIEVE_INTERPOLATE));
  EXPECT_NEAR(p.fov, 0.6, 1e-12);
  // Switched off for this projector, interpolation falls back to the earlier value, 0.4, as it
  // does for the platform in the test of the retrieval methods.
  setProjectorInterpolateFov(projector, false);
  ASSERT_FALSE(getDataPoint(projector, 2.0, &p, PI_RETRIEVE_INTERPOLATE));
  EXPECT_EQ(p.fov, 0.4);
  // Not-a-number is neither before nor after any time, so it would have no place in an ordered
  // series. It is refused with 0, and the count below shows that nothing was stored.
  EXPECT_EQ(addProjectorFOV(projector, std::nan(""), 0.1), 0) << "a time that is not a number is refused";
  EXPECT_EQ(getNumberDataPoints(projector), 2);
}
}
