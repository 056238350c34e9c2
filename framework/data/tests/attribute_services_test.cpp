// Entity attributes and display settings: one table of the wrappers against the
// stand-in host, the same table with no host, and the attribute series the host
// keeps.

#include <utility>
#include <vector>

#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"

namespace
{
using namespace dataTest;
using namespace korvStandin;
using namespace PIData;

const unsigned int RED = 0xff0000ffu, GREEN = 0x00ff00ffu, BLUE = 0x0000ffffu;

// Carries the arranged ids into the row lambdas, which are written before any entity exists and so
// can't name an id directly.
struct World
{
  // Borrowed from the caller of arrange(); the after-checks look entities up through it, so the
  // scenario has to outlive the World.
  Scenario* s = nullptr;
  EntityId alpha = 0, bravo = 0, beam = 0, gate = 0, projector = 0;
};

// A platform with a history of statuses, tracking, colours and a target, its
// settings changed from the defaults, and a beam (created on, azimuth offset 0.25
// in its header), a gate that does not interpolate and a projector.
World arrange(Scenario& s)
{
  World w;
  w.s = &s;
  w.alpha = s.create(0, PlatformData{});
  w.bravo = s.create(0, PlatformData{});
  BeamData beam;
  beam.header.azimuthOffset = 0.25;
  w.beam = s.create(w.alpha, beam);
  // The "as created" row reads this status back at time 0 and expects 1, which differs from the
  // no-host answer of 0.
  s.entity(w.beam)->setInitialStatus(1);
  w.gate = s.create(w.beam, GateData{});
  w.projector = s.create(w.alpha, ProjectorData{});
  EntityAttributes& a = s.entity(w.alpha)->attributes();
  // On from 0 and off from 10: a read at 5 gives 1 and a read at 12 gives 0.
  a.statuses.add({0.0, 1});
  a.statuses.add({10.0, 0});
  a.trackingStatuses.add({1.0, 3});
  // Three colours, so that a read at 7 has a change on both sides and must pick GREEN, set at 5,
  // and neither the first nor the last.
  a.colors.add({0.0, RED});
  a.colors.add({5.0, GREEN});
  a.colors.add({10.0, BLUE});
  // The single target starts at 2, so a read at 3 gives bravo and a read at 1 gives 0.
  a.targets.add({2.0, w.bravo});
  // Three different components, so swapped axes would show in the text that is compared.
  a.orientationOffset = PIPoint{0.1, 0.2, 0.3};
  a.rcsPatternFile = "a.rcs";
  a.scale = EntityScale{2.0, 2.0, 2.0};
  a.elevationOffset = -0.5;
  // The opposite of the no-host preset, true: the gate's getter row can only read "false" if the
  // answer came from the host.
  s.entity(w.gate)->attributes().interpolate = false;
  return w;
}

// Joins the components with spaces. Expected texts such as 0.10000000000000001 are the stored
// double written out to 17 digits, so they must be spelled that way in the rows.
std::string point(const PIPoint& p) { return show(p.x) + " " + show(p.y) + " " + show(p.z); }

// Writes a series as time:value pairs in the order received, without sorting, so the text also
// checks the order. For example {0, true} and {5, false} give "[0:true,5:false]".
template <class T>
std::string changes(const std::vector<std::pair<double, T>>& v)
{
  std::string out = "[";
  // The comma goes in front of each item but the first, so an empty series comes out as "[]".
  for (std::size_t i = 0; i < v.size(); ++i)
    out += (i ? "," : "") + show(v[i].first) + ":" + show(v[i].second);
  return out + "]";
}

// Rows are filled by position: name, service number, call, answer with the host, answer with no
// host, record sent, check afterwards. An empty {} in last place means there is no state to check.
typedef WrapperRow<World> Row;

// Wraps a fixed text as a function of the World, because the column also has to take answers that
// hold ids known only after arrange(). The text is captured by copy and so outlives the argument.
std::function<std::string(const World&)> is(const std::string& text)
{
  return [text](const World&) { return text; };
}
// The expected answer for wrappers that return void; their calls return kNothing as well, so the
// comparison still has something to match.
const auto nothing = [](const World&) { return kNothing; };

// An interpolation flag's getter (service 254): for the arranged `entity` it
// answers `arranged`; with no host, true.
Row interpolateGet(const char* name, bool (*get)(unsigned long), EntityId World::*entity, const char* arranged)
{
  // The member pointer is resolved against the World when the row runs, not when the table is
  // built. The record starts with 0 for a read, where the setter's starts with 1.
  return {name, 254, [get, entity](const World& w, Passed&) { return show(get(w.*entity)); }, is(arranged), "true",
          [](const World&, const Passed&) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn}}; }, {}};
}

// An interpolation flag's setter (service 254): the host keeps `to` for `entity`.
Row interpolateSet(const char* name, void (*set)(unsigned long, bool), EntityId World::*entity, bool to)
{
  // The rows pass a `to` that differs from what the matching getter row reads, so the check
  // afterwards fails if the host ignored the call. The flag travels as the second integer, 1 or 0.
  return {name, 254,
          [set, entity, to](const World& w, Passed&) {
            set(w.*entity, to);
            return kNothing;
          },
          nothing, kNothing,
          [to](const World&, const Passed&) { return CatchAllRecordSent{{1, to ? 1 : 0}, {}, {}, {kOwn}}; },
          [entity, to](const World& w) { EXPECT_EQ(w.s->entity(w.*entity)->attributes().interpolate, to); }};
}

// getPlatformScale of `entity` (service 244): x, y and z start at 7 and travel by
// address; with the host they read `arranged`, with no host they stay.
Row scaleGet(const char* name, EntityId World::*entity, const char* arranged)
{
  // The three addresses are kept in Passed so that the record can be compared with the very
  // pointers the call was given.
  return {name, 244,
          [entity](const World& w, Passed& p) {
            // Static, because the record holding these addresses is looked at after the call has
            // returned.
            static double x, y, z;
            // Reset on each run, since statics keep what the previous row or the run with a host
            // wrote. A result of "7 7 7" then means that nothing was written, as for the beam.
            x = y = z = 7.0;
            p.first = &x;
            p.second = &y;
            p.third = &z;
            getPlatformScale(w.*entity, &x, &y, &z);
            return show(x) + " " + show(y) + " " + show(z);
          },
          is(arranged), "7 7 7",
          [](const World&, const Passed& p) { return CatchAllRecordSent{{}, {}, {}, {kOwn, p.first, p.second, p.third}}; },
          {}};
}

// Builds the table anew on each call. The rows for 226 to 233 and 256 style requests describe
// their record with Sends; the others list integers, doubles, strings and pointers in that order,
// with kOwn where the test has no address of its own to compare.
std::vector<Row> rows()
{
  return {
      // --- series: 226 to 233 --------------------------------------------------
      {"getStatus", 226, [](const World& w, Passed&) { return show(getStatus(w.alpha, 5.0)); }, is("1"), "0",
       [](const World& w, const Passed&) { return Sends(0, w.alpha).time(5.0); }, {}},
      {"getStatus after it went off", 226, [](const World& w, Passed&) { return show(getStatus(w.alpha, 12.0)); },
       is("0"), "0", [](const World& w, const Passed&) { return Sends(0, w.alpha).time(12.0); }, {}},
      {"getStatus of a beam as created", 226, [](const World& w, Passed&) { return show(getStatus(w.beam, 0.0)); },
       is("1"), "0", [](const World& w, const Passed&) { return Sends(0, w.beam); }, {}},
      {"setStatus", 227,
       [](const World& w, Passed&) {
         // 12.5 lies after the last arranged change at 10, so the new status must come out as
         // last().
         setStatus(w.alpha, PI_STATUS_ON, 12.5);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.alpha).status(1).time(12.5); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().statuses.last()->value, 1); }},
      {"setStatus of no status", 227,
       [](const World& w, Passed&) {
         // The cast makes a value outside the two statuses used here. The wrapper still sends the
         // 7 as it is; it is the host that drops it, leaving the two arranged statuses.
         setStatus(w.alpha, static_cast<PIVisibilityStatus_t>(7), 12.5);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.alpha).status(7).time(12.5); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().statuses.size(), 2u); }},
      {"getTrackingStatus", 228, [](const World& w, Passed&) { return show(getTrackingStatus(w.alpha, 1.0)); },
       is("3"), "0", [](const World& w, const Passed&) { return Sends(0, w.alpha).time(1.0); }, {}},
      {"setTrackingStatus", 229,
       [](const World& w, Passed&) {
         // Later than the arranged change at 1, so the 9 has to be the last entry.
         setTrackingStatus(w.alpha, 9, 2.0);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.alpha).status(9).time(2.0); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().trackingStatuses.last()->value, 9); }},
      {"getColor", 230, [](const World& w, Passed&) { return show(getColor(w.alpha, 7.0)); }, is(show(GREEN)), "0",
       [](const World& w, const Passed&) { return Sends(0, w.alpha).time(7.0); }, {}},
      {"getColor before any", 230, [](const World& w, Passed&) { return show(getColor(w.bravo, 7.0)); }, is("0"), "0",
       [](const World& w, const Passed&) { return Sends(0, w.bravo).time(7.0); }, {}},
      {"setColor", 231,
       [](const World& w, Passed&) {
         // After BLUE at 10, so this colour ends the series. Its four bytes all differ, which
         // would show a reordering on the way.
         setColor(w.alpha, 0xabcdef01u, 11.0);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.alpha).color(0xabcdef01u).time(11.0); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().colors.last()->value, 0xabcdef01u); }},
      {"getTarget", 232, [](const World& w, Passed&) { return show(getTarget(w.alpha, 3.0)); },
       [](const World& w) { return show(w.bravo); }, "0",
       [](const World& w, const Passed&) { return Sends(0, w.alpha).time(3.0); }, {}},
      {"getTarget before any", 232, [](const World& w, Passed&) { return show(getTarget(w.alpha, 1.0)); }, is("0"),
       "0", [](const World& w, const Passed&) { return Sends(0, w.alpha).time(1.0); }, {}},
      {"setTarget", 233,
       [](const World& w, Passed&) {
         // The beam starts with no targets, so the entry found afterwards can only come from this
         // call.
         setTarget(w.beam, w.bravo, 4.0);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.beam).secondId(w.bravo).time(4.0); },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->attributes().targets.last()->value, w.bravo); }},
      {"setTarget of an unknown entity", 233,
       [](const World& w, Passed&) {
         // No arranged entity has this id. The request is sent with it all the same, and the host
         // leaves the beam's target series empty.
         setTarget(w.beam, 99999, 4.0);
         return kNothing;
       },
       nothing, kNothing, [](const World& w, const Passed&) { return Sends(0, w.beam).secondId(99999).time(4.0); },
       [](const World& w) { EXPECT_TRUE(w.s->entity(w.beam)->attributes().targets.empty()); }},

      // --- changes between two times: 270 to 272 -------------------------------
      {"getTargets", 270,
       [](const World& w, Passed& p) {
         // Static because its address is compared with the record after the call; cleared because
         // it would otherwise still hold the changes of an earlier run.
         static std::vector<std::pair<double, unsigned long>> v;
         v.clear();
         p.first = &v;
         getTargets(w.alpha, 0.0, 100.0, &v);
         return changes(v);
       },
       [](const World& w) { return "[2:" + show(w.bravo) + "]"; }, "[]",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{}, {0.0, 100.0}, {}, {kOwn, p.first}}; }, {}},
      {"getStates", 271,
       [](const World& w, Passed& p) {
         static std::vector<std::pair<double, bool>> v;
         v.clear();
         p.first = &v;
         // The window ends at 5, before the change to off at 10, so one change is expected. The
         // host's integer 1 arrives as a bool and prints as true.
         getStates(w.alpha, 0.0, 5.0, &v);
         return changes(v);
       },
       is("[0:true]"), "[]",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{}, {0.0, 5.0}, {}, {kOwn, p.first}}; }, {}},
      {"getColors", 272,
       [](const World& w, Passed& p) {
         static std::vector<std::pair<double, unsigned int>> v;
         v.clear();
         p.first = &v;
         // The window covers the three arranged colours, and the text checks both their times and
         // their order.
         getColors(w.alpha, 0.0, 100.0, &v);
         return changes(v);
       },
       is("[0:" + show(RED) + ",5:" + show(GREEN) + ",10:" + show(BLUE) + "]"), "[]",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{}, {0.0, 100.0}, {}, {kOwn, p.first}}; }, {}},

      // --- orientation and angle offsets: 258, 263 ------------------------------
      {"getPlatformOrientationOffset", 258,
       [](const World& w, Passed&) { return point(getPlatformOrientationOffset(w.alpha)); },
       is("0.10000000000000001 0.20000000000000001 0.29999999999999999"), "-999999999 -999999999 -999999999",
       [](const World&, const Passed&) { return CatchAllRecordSent{{0}, {}, {}, {kOwn, kOwn}}; }, {}},
      {"getPlatformOrientationOffset of a beam", 258,
       [](const World& w, Passed&) { return point(getPlatformOrientationOffset(w.beam)); },
       is("-999999999 -999999999 -999999999"), "-999999999 -999999999 -999999999",
       [](const World&, const Passed&) { return CatchAllRecordSent{{0}, {}, {}, {kOwn, kOwn}}; }, {}},
      {"setPlatformOrientationOffset", 258,
       [](const World& w, Passed& p) {
         // The record is expected to hold this object's own address, so it must live past the
         // call. The leading integer of service 258 tells the four uses apart: 0 and 1 read and
         // set a platform, 2 and 3 read and set any object.
         static const PIPoint offset{0.5, 0.0, -0.5};
         p.first = &offset;
         setPlatformOrientationOffset(w.alpha, offset);
         return kNothing;
       },
       nothing, kNothing, [](const World&, const Passed& p) { return CatchAllRecordSent{{1}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().orientationOffset.z, -0.5); }},
      {"getObjectOrientationOffset", 258,
       [](const World& w, Passed&) { return point(getObjectOrientationOffset(w.beam)); }, is("0 0 0"),
       "-999999999 -999999999 -999999999",
       [](const World&, const Passed&) { return CatchAllRecordSent{{2}, {}, {}, {kOwn, kOwn}}; }, {}},
      {"getObjectOrientationOffset of an unknown entity", 258,
       [](const World&, Passed&) { return point(getObjectOrientationOffset(99999)); },
       is("-999999999 -999999999 -999999999"), "-999999999 -999999999 -999999999",
       [](const World&, const Passed&) { return CatchAllRecordSent{{2}, {}, {}, {kOwn, kOwn}}; }, {}},
      {"setObjectOrientationOffset", 258,
       [](const World& w, Passed& p) {
         // Set on a beam, which the object form accepts; the platform getter answers -999999999
         // three times for the same beam.
         static const PIPoint offset{0.0, 0.1, 0.0};
         p.first = &offset;
         setObjectOrientationOffset(w.beam, offset);
         return kNothing;
       },
       nothing, kNothing, [](const World&, const Passed& p) { return CatchAllRecordSent{{3}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->attributes().orientationOffset.y, 0.1); }},
      {"getAzimuthOffset of a beam", 263, [](const World& w, Passed&) { return show(getAzimuthOffset(w.beam)); },
       is("0.25"), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{0}, {0.0}, {}, {kOwn}}; }, {}},
      {"setAzimuthOffset", 263,
       [](const World& w, Passed&) {
         // A beam keeps its azimuth offset in its header, so the check reads it there and not in
         // the attributes. 0.75 is exact in binary, which lets the test compare with plain
         // equality.
         setAzimuthOffset(w.beam, 0.75);
         return kNothing;
       },
       nothing, kNothing, [](const World&, const Passed&) { return CatchAllRecordSent{{1}, {0.75}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.beam)->as<BeamData>()->header.azimuthOffset, 0.75); }},
      {"getElevationOffset", 263, [](const World& w, Passed&) { return show(getElevationOffset(w.alpha)); },
       is("-0.5"), "0", [](const World&, const Passed&) { return CatchAllRecordSent{{2}, {0.0}, {}, {kOwn}}; }, {}},
      {"setElevationOffset", 263,
       [](const World& w, Passed&) {
         // The azimuth and elevation requests share service 263 and differ in the leading integer:
         // 0 and 1 for azimuth, 2 and 3 for elevation.
         setElevationOffset(w.alpha, 0.125);
         return kNothing;
       },
       nothing, kNothing, [](const World&, const Passed&) { return CatchAllRecordSent{{3}, {0.125}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->elevationOffset(), 0.125); }},

      // --- cross-section file, interpolation, scale: 264, 254, 244, 245 ----------
      {"setPlatformRCSPatternFileName", 264,
       [](const World& w, Passed&) {
         // The name differs from the arranged "a.rcs", so the check can't pass on the old value.
         // The getter row below still expects "a.rcs" and so needs its own arranged scenario.
         setPlatformRCSPatternFileName(w.alpha, "b.rcs");
         return kNothing;
       },
       nothing, kNothing, [](const World&, const Passed&) { return CatchAllRecordSent{{0}, {}, {"b.rcs"}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().rcsPatternFile, "b.rcs"); }},
      {"getPlatformRCSPatternFileName", 264,
       [](const World& w, Passed&) { return show(getPlatformRCSPatternFileName(w.alpha)); }, is("\"a.rcs\""), "\"\"",
       [](const World&, const Passed&) { return CatchAllRecordSent{{1}, {}, {""}, {kOwn}}; }, {}},
      interpolateGet("getPlatformInterpolate", getPlatformInterpolate, &World::alpha, "true"),
      interpolateSet("setPlatformInterpolate", setPlatformInterpolate, &World::alpha, false),
      interpolateGet("getBeamInterpolatePosition", getBeamInterpolatePosition, &World::beam, "true"),
      interpolateSet("setBeamInterpolatePosition", setBeamInterpolatePosition, &World::beam, false),
      interpolateGet("getGateInterpolatePosition", getGateInterpolatePosition, &World::gate, "false"),
      interpolateSet("setGateInterpolatePosition", setGateInterpolatePosition, &World::gate, true),
      interpolateGet("getProjectorInterpolateFov", getProjectorInterpolateFov, &World::projector, "true"),
      interpolateSet("setProjectorInterpolateFov", setProjectorInterpolateFov, &World::projector, false),
      scaleGet("getPlatformScale", &World::alpha, "2 2 2"),
      scaleGet("getPlatformScale of a beam", &World::beam, "7 7 7"),
      {"setPlatformScale", 245,
       [](const World& w, Passed&) {
         // Three different values show in the record that the order x, y, z is kept; the check
         // afterwards looks at z, which was 2.
         setPlatformScale(w.alpha, 1.0, 2.0, 3.0);
         return kNothing;
       },
       nothing, kNothing, [](const World&, const Passed&) { return CatchAllRecordSent{{}, {1.0, 2.0, 3.0}, {}, {kOwn}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->attributes().scale.z, 3.0); }},
  };
}

class AttributeServicesTest : public DataServicesTest
{
};

// Takes the column of answers expected with the host; the setters' effects are checked in the
// scenario as well.
TEST_F(AttributeServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer) { runRows(rows(), arrange); }

// Uses the same rows with the no-host column, so output arguments are expected to keep what they
// held: "7 7 7" for the scale and "[]" for the series.
TEST_F(AttributeServicesTest, WithNoHostEveryWrapperReturnsItsPreset) { runRowsUnbound(rows(), arrange); }

TEST_F(AttributeServicesTest, AColourSeriesSetOverTimeComesBackInOrder)
{
  PIPlatformHeader header;
  const unsigned long id = createPlatform(&header, nullptr);
  // The times are added out of order on purpose, 20 before 10, to show that the series is ordered
  // by time and not by call.
  setColor(id, GREEN, 20.0);
  setColor(id, RED, 10.0);
  setColor(id, BLUE, 30.0);
  setColor(id, RED, 20.0);  // a second change at 20 holds from then on
  std::vector<std::pair<double, unsigned int>> colors;
  getColors(id, 0.0, 100.0, &colors);
  // Both changes at 20 are kept, GREEN before RED, in the order they were made.
  EXPECT_EQ(changes(colors), "[10:" + show(RED) + ",20:" + show(GREEN) + ",20:" + show(RED) + ",30:" + show(BLUE) + "]");
  EXPECT_EQ(getColor(id, 5.0), 0u) << "before the first change";
  // 15 falls between the changes at 10 and 20, so the colour set at 10 still holds.
  EXPECT_EQ(getColor(id, 15.0), RED);
  // Two changes share this time and the one made later wins; GREEN here would mean the first was
  // taken.
  EXPECT_EQ(getColor(id, 20.0), RED);
  // The last change holds on with no end.
  EXPECT_EQ(getColor(id, 1000.0), BLUE);
  // Emptied so that the count below belongs to the second window alone.
  colors.clear();
  // Both changes at 20 fall inside. RED from 10 is in force at 15 but is not reported, because its
  // change lies before the window.
  getColors(id, 15.0, 25.0, &colors);
  EXPECT_EQ(colors.size(), 2u) << "only the changes inside the window";
}

TEST_F(AttributeServicesTest, StatusesGoOnAndOffOverTime)
{
  PIPlatformHeader header;
  const unsigned long id = createPlatform(&header, nullptr);
  setStatus(id, PI_STATUS_ON, 0.0);
  setStatus(id, PI_STATUS_OFF, 5.0);
  setStatus(id, PI_STATUS_ON, 9.0);
  std::vector<std::pair<double, bool>> states;
  getStates(id, 0.0, 10.0, &states);
  EXPECT_EQ(changes(states), "[0:true,5:false,9:true]");
  // 6 lies between off at 5 and on at 9.
  EXPECT_EQ(getStatus(id, 6.0), PI_STATUS_OFF);
  // A change counts from its exact time on, so the status at 9 is already the new one.
  EXPECT_EQ(getStatus(id, 9.0), PI_STATUS_ON);
}
}
