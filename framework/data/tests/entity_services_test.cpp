// Entity creation, lookup and lists: one table of the wrappers against the stand-in
// host, the same table with no host, and what the host's scenario does with them.

#include <functional>
#include <variant>

#include "framework/binding/PIBase.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"

namespace
{
using namespace dataTest;
using namespace korvStandin;

// Expected value of x, y and z in each struct record of the table, since no row overrides
// StructSent::offset.
const double INV = PIData::PI_INVALID_DOUBLE;

// The scenario every row starts from.
struct World
{
  // Borrowed from the fixture. The ids beside it hold only until that scenario is cleared, so a
  // World must not be reused after clear().
  Scenario* s = nullptr;
  EntityId alpha = 0, bravo = 0, b1 = 0, b2 = 0, g1 = 0, laser = 0, lob = 0, projector = 0, custom = 0;
  // Holds only while nothing else is created between arrange() and the call under test.
  EntityId next = 0;  // the id the next creation gets
};

// Builds two small trees. alpha carries b1, a laser, a lob and a projector, and b1 carries g1;
// bravo carries b2 and a custom rendering. The list rows expect ids in the order of creation here,
// and the removal rows depend on what hangs on what, so moving or adding a create() changes
// expected answers further down.
World arrange(Scenario& s)
{
  World w;
  w.s = &s;
  PlatformData alpha;
  alpha.header.name = "alpha";
  // bravo gets the same original id on purpose, so that a search for 500 has two matches and shows
  // both the count and the order of the results.
  alpha.header.originalId = 500;
  w.alpha = s.create(0, alpha);
  PlatformData bravo;
  bravo.header.name = "bravo";
  bravo.header.originalId = 500;
  w.bravo = s.create(0, bravo);
  BeamData b1;
  b1.header.name = "b1";
  w.b1 = s.create(w.alpha, b1);
  BeamData b2;
  b2.header.name = "b2";
  w.b2 = s.create(w.bravo, b2);
  GateData g1;
  g1.header.name = "g1";
  w.g1 = s.create(w.b1, g1);
  LaserData laser;
  laser.header.name = "l1";
  // The laser's original id sits in LaserData itself, not in its header as with the platforms. The
  // getOriginalId row reads this 900 back.
  laser.originalId = 900;
  w.laser = s.create(w.alpha, laser);
  LobData lob;
  lob.header.name = "lob1";
  w.lob = s.create(w.alpha, lob);
  w.projector = s.create(w.alpha, ProjectorData{});
  // Must stay the last create() in this function, because the id expected for the next entity is
  // counted from this one.
  w.custom = s.create(w.bravo, CustomRenderingData{});
  // The alias, offset and generic data set from here on are what the alias, getObjectOffset,
  // getGenericDataList and deleteGenericData rows read or change. Only alpha holds generic data,
  // so that list has exactly one id.
  s.entity(w.alpha)->setAlias("A");
  s.entity(w.b1)->setOffset(EntityOffset{1.0, 2.0, 3.0});
  s.addGenericData(w.alpha, GenericDataItem{0.0, -1.0, "k", "v"});
  // Relies on the scenario handing out ids one after another. If custom got 9, a creating row
  // expects 10 as its answer and looks up entity 10 in its effect.
  w.next = w.custom + 1;
  return w;
}

// A PI_DATA_STRUCT as a wrapper sent it (pointers: whether set).
struct StructSent
{
  // Type number of the record: 1 platform, 2 beam, 4 gate, 8 any kind, 16 generic data, 32 laser,
  // 64 lob, 128 projector, 256 custom rendering. It is 0 where the id alone picks the object, as
  // in getObjectType.
  int objectType;
  // The object or host a lookup or list asks about. Creation rows expect 0 here, because the host
  // of the new entity travels in secondId and the new id comes back in this field.
  unsigned long id;
  unsigned long secondId;
  std::string name;
  // For beams and gates 1 means on and -1 means off, so 0 stays free for records that say nothing
  // about it. getGenericDataList sends -1, which is also what it returns when no host answers.
  int status;
  // Only null or not null is compared. The addresses belong to locals of the row's call and are
  // gone by the time the record is checked.
  bool firstPointer;
  bool secondPointer;
  double offset = INV;  // x, y and z
};

// The alternative a row returns also selects the checker: expectStructSent for a StructSent,
// expectSent for a CatchAllSent.
typedef std::variant<StructSent, CatchAllSent> Sent;

// Folds a status and a list into one text so that a row compares both at once. Status 2 with 7, 8
// and 9 gives "2 [7,8,9]", and an empty list gives "0 []". Order counts, as the texts are compared
// whole.
std::string ids(int status, const std::vector<unsigned long>& list)
{
  std::string out = show(status) + " [";
  for (std::size_t i = 0; i < list.size(); ++i)
    out += (i ? "," : "") + std::to_string(list[i]);
  return out + "]";
}

// Shorthand for the list services, which return 0 on success rather than the number of ids.
std::string ids(const std::vector<unsigned long>& list) { return ids(0, list); }

// One wrapper call with everything expected of it. The members are functions of World because the
// ids exist only after arrange() has run, while the table is built without them.
struct Row
{
  const char* name;
  // Selects the journal entry to check, so a row whose wrapper used another service fails on a
  // missing entry.
  int service;
  // Returns text so that wrappers with different result types fit one signature. A wrapper without
  // a result returns kNothing.
  std::function<std::string(const World&)> call;
  // Must depend on the World alone, not on what the call did to the scenario: the two are
  // arguments of one comparison, and C++ does not fix which runs first.
  std::function<std::string(const World&)> answer;  // with the stand-in host
  // A plain string is enough, since without a host no id can come back.
  std::string preset;                               // with no host
  std::function<Sent(const World&)> sent;
  // Runs after the answer and the record have been checked, and reads the scenario directly
  // instead of through another wrapper.
  std::function<void(const World&)> effect;  // what the host keeps (may be empty)
};

// Both table tests use this list, so a new row is run with and without the host and needs a
// correct preset too. The lambdas capture nothing and can safely outlive this function.
std::vector<Row> rows()
{
  using namespace PIData;
  const auto none = [](const World&) { return kNothing; };
  return {
      {"createPlatform", 248,
       [](const World&) {
         // The record's own name is expected to be empty although the header has one: the name
         // reaches the host through the first pointer, and only the find services fill the name
         // field.
         PIPlatformHeader h;
         h.name = "p-new";
         h.originalId = 42;
         PIPlatformPoint p;
         p.time = 5.0;
         return show(createPlatform(&h, &p));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World&) { return StructSent{1, 0, 0, "", 0, true, true}; },
       [](const World& w) {
         const Entity* e = w.s->entity(w.next);
         // Guards the dereferences below. An ASSERT leaves just this lambda, which is why effects
         // return void; the loop then goes on with the next row.
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->kind(), EntityKind::Platform);
         EXPECT_EQ(e->name(), "p-new");
         EXPECT_EQ(e->originalId(), 42u);
         // Has to be an ASSERT, because the next line indexes the first point.
         ASSERT_EQ(e->as<PlatformData>()->points.size(), 1u);
         EXPECT_EQ(e->as<PlatformData>()->points.points()[0].time, 5.0);
       }},
      {"createBeam on", 248,
       [](const World& w) {
         PIBeamHeader h;
         h.name = "b-new";
         PIBeamPoint p;
         return show(createBeam(w.alpha, &h, &p, true));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{2, 0, w.alpha, "", 1, true, true}; },
       [](const World& w) {
         EXPECT_EQ(w.s->entity(w.next)->hostId(), w.alpha);
         EXPECT_EQ(w.s->entity(w.next)->initialStatus(), 1);
       }},
      {"createBeam off", 248,
       [](const World& w) {
         // Off is sent and kept as -1, not 0. The effect checks that the host stores it unchanged
         // as the initial status.
         PIBeamHeader h;
         PIBeamPoint p;
         return show(createBeam(w.alpha, &h, &p, false));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{2, 0, w.alpha, "", -1, true, true}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.next)->initialStatus(), -1); }},
      {"createGate on", 248,
       [](const World& w) {
         PIGateHeader h;
         PIGatePoint p;
         return show(createGate(w.b1, &h, &p, true));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{4, 0, w.b1, "", 1, true, true}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.next)->hostId(), w.b1); }},
      {"createGate off", 248,
       [](const World& w) {
         PIGateHeader h;
         PIGatePoint p;
         return show(createGate(w.b1, &h, &p, false));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{4, 0, w.b1, "", -1, true, true}; }, {}},
      {"createLob", 248,
       [](const World& w) {
         // A lob is created from a header alone, so the second pointer stays null, as it does for
         // projectors and custom renderings.
         PILobHeader h;
         return show(createLob(w.alpha, &h));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{64, 0, w.alpha, "", 0, true, false}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.next)->kind(), EntityKind::Lob); }},
      {"createLaser", 248,
       [](const World& w) {
         // The original id 77 is a plain argument here, yet the record carries it as an address in
         // the second pointer. That is why this row expects both pointers set although there is no
         // point.
         PILaserHeader h;
         return show(createLaser(w.alpha, &h, 77));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{32, 0, w.alpha, "", 0, true, true}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.next)->originalId(), 77u) << "read through the address"; }},
      {"createProjector", 248,
       [](const World& w) {
         PIProjectorHeader h;
         return show(createProjector(w.alpha, &h));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{128, 0, w.alpha, "", 0, true, false}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.next)->kind(), EntityKind::Projector); }},
      {"createCustomRendering", 248,
       [](const World& w) {
         PICustomRenderingHeader h;
         h.renderer = "r";
         return show(createCustomRendering(w.bravo, &h));
       },
       [](const World& w) { return show(w.next); }, "0",
       [](const World& w) { return StructSent{256, 0, w.bravo, "", 0, true, false}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.next)->hostId(), w.bravo); }},
      {"createGenericData on the scenario", 248,
       [](const World&) {
         // Generic data has no header, so only the second pointer is set. Holder 0 is the scenario
         // itself. The result is a status, not an id: 0 on success.
         PIGenericDataPoint p;
         p.time = 1.0;
         p.expireTime = -1.0;
         p.tag = "mission";
         p.data = "alpha";
         return show(createGenericData(0, &p));
       },
       [](const World&) { return show(0); }, "0",
       [](const World&) { return StructSent{16, 0, 0, "", 0, false, true}; },
       [](const World& w) {
         ASSERT_EQ(w.s->genericData(0).size(), 1u);
         EXPECT_EQ(w.s->genericData(0)[0].tag, "mission");
       }},
      {"createGenericData on an unknown holder", 248,
       [](const World&) {
         // The host answers 1 for a holder that does not exist. Without a host the preset is 0,
         // the same as success, so this result alone does not tell the caller that the data was
         // stored.
         PIGenericDataPoint p;
         return show(createGenericData(99999, &p));
       },
       [](const World&) { return show(1); }, "0",
       [](const World&) { return StructSent{16, 0, 99999, "", 0, false, true}; }, {}},

      {"findPlatform", 215, [](const World&) { return show(findPlatform("alpha")); },
       [](const World& w) { return show(w.alpha); }, "0",
       [](const World&) { return StructSent{1, 0, 0, "alpha", 0, false, false}; }, {}},
      {"findPlatform unknown", 215, [](const World&) { return show(findPlatform("b1")); },
       [](const World&) { return show(0ul); }, "0",
       [](const World&) { return StructSent{1, 0, 0, "b1", 0, false, false}; }, {}},
      {"findBeam", 215, [](const World&) { return show(findBeam("b1")); }, [](const World& w) { return show(w.b1); },
       "0", [](const World&) { return StructSent{2, 0, 0, "b1", 0, false, false}; }, {}},
      {"findGate", 215, [](const World&) { return show(findGate("g1")); }, [](const World& w) { return show(w.g1); },
       "0", [](const World&) { return StructSent{4, 0, 0, "g1", 0, false, false}; }, {}},
      {"findPlatformBeamOrGate", 215, [](const World&) { return show(findPlatformBeamOrGate("g1")); },
       [](const World& w) { return show(w.g1); }, "0",
       [](const World&) { return StructSent{8, 0, 0, "g1", 0, false, false}; }, {}},

      {"getPlatformList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         // The order in which the two arguments are evaluated does not matter: ids() takes the
         // list by reference and reads it only once the wrapper has filled it. Passing the list by
         // value would break this.
         return ids(getPlatformList(&l), l);
       },
       [](const World& w) { return ids({w.alpha, w.bravo}); }, "0 []",
       [](const World&) { return StructSent{1, 0, 0, "", 0, true, false}; }, {}},
      {"getBeamList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getBeamList(&l), l);
       },
       [](const World& w) { return ids({w.b1, w.b2}); }, "0 []",
       [](const World&) { return StructSent{2, 0, 0, "", 0, true, false}; }, {}},
      {"getGateList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getGateList(&l), l);
       },
       [](const World& w) { return ids({w.g1}); }, "0 []",
       [](const World&) { return StructSent{4, 0, 0, "", 0, true, false}; }, {}},
      {"getLaserList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getLaserList(&l), l);
       },
       [](const World& w) { return ids({w.laser}); }, "0 []",
       [](const World&) { return StructSent{32, 0, 0, "", 0, true, false}; }, {}},
      {"getLobList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getLobList(&l), l);
       },
       [](const World& w) { return ids({w.lob}); }, "0 []",
       [](const World&) { return StructSent{64, 0, 0, "", 0, true, false}; }, {}},
      {"getProjectorList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getProjectorList(&l), l);
       },
       [](const World& w) { return ids({w.projector}); }, "0 []",
       [](const World&) { return StructSent{128, 0, 0, "", 0, true, false}; }, {}},
      {"getCustomRenderingList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getCustomRenderingList(&l), l);
       },
       [](const World& w) { return ids({w.custom}); }, "0 []",
       [](const World&) { return StructSent{256, 0, 0, "", 0, true, false}; }, {}},
      {"getObjectList", 220,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(getObjectList(&l), l);
       },
       [](const World& w) {
         // All kinds in order of creation, not grouped by host: b2 of bravo comes before g1 of
         // alpha's beam.
         return ids({w.alpha, w.bravo, w.b1, w.b2, w.g1, w.laser, w.lob, w.projector, w.custom});
       },
       "0 []", [](const World&) { return StructSent{8, 0, 0, "", 0, true, false}; }, {}},
      {"getGenericDataList", 220,
       [](const World&) {
         // The one list with a preset other than 0: the record goes out with status -1, and the
         // host turns it into 0. An unanswered call can thus be told from an empty list.
         std::vector<unsigned long> l;
         return ids(getGenericDataList(&l), l);
       },
       [](const World& w) { return ids({w.alpha}); }, "-1 []",
       [](const World&) { return StructSent{16, 0, 0, "", -1, true, false}; }, {}},
      {"getBeamList of a platform", 220,
       [](const World& w) {
         // The overload with a host sends the same record as the one without, with the host's id
         // filled in. b2 is missing from the answer because it hangs on bravo.
         std::vector<unsigned long> l;
         return ids(getBeamList(w.alpha, &l), l);
       },
       [](const World& w) { return ids({w.b1}); }, "0 []",
       [](const World& w) { return StructSent{2, w.alpha, 0, "", 0, true, false}; }, {}},
      {"getGateList of a beam", 220,
       [](const World& w) {
         std::vector<unsigned long> l;
         return ids(getGateList(w.b1, &l), l);
       },
       [](const World& w) { return ids({w.g1}); }, "0 []",
       [](const World& w) { return StructSent{4, w.b1, 0, "", 0, true, false}; }, {}},
      {"getLaserList of a platform", 220,
       [](const World& w) {
         // Asks bravo although the laser hangs on alpha, to show that a host without lasers gives
         // an empty list and status 0, not an error.
         std::vector<unsigned long> l;
         return ids(getLaserList(w.bravo, &l), l);
       },
       [](const World&) { return ids({}); }, "0 []",
       [](const World& w) { return StructSent{32, w.bravo, 0, "", 0, true, false}; }, {}},
      {"getLobList of a platform", 220,
       [](const World& w) {
         std::vector<unsigned long> l;
         return ids(getLobList(w.alpha, &l), l);
       },
       [](const World& w) { return ids({w.lob}); }, "0 []",
       [](const World& w) { return StructSent{64, w.alpha, 0, "", 0, true, false}; }, {}},
      {"getProjectorList of an entity", 220,
       [](const World& w) {
         std::vector<unsigned long> l;
         return ids(getProjectorList(w.alpha, &l), l);
       },
       [](const World& w) { return ids({w.projector}); }, "0 []",
       [](const World& w) { return StructSent{128, w.alpha, 0, "", 0, true, false}; }, {}},
      {"getCustomRenderingList of an entity", 220,
       [](const World& w) {
         std::vector<unsigned long> l;
         return ids(getCustomRenderingList(w.bravo, &l), l);
       },
       [](const World& w) { return ids({w.custom}); }, "0 []",
       [](const World& w) { return StructSent{256, w.bravo, 0, "", 0, true, false}; }, {}},

      {"getObjectType", 242, [](const World& w) { return show(static_cast<int>(getObjectType(w.b1))); },
       [](const World&) { return "2"; }, "0", [](const World& w) { return StructSent{0, w.b1, 0, "", 0, false, false}; },
       {}},
      {"getObjectType unknown", 242, [](const World&) { return show(static_cast<int>(getObjectType(99999))); },
       [](const World&) { return "0"; }, "0", [](const World&) { return StructSent{0, 99999, 0, "", 0, false, false}; },
       {}},
      {"getObjectOffset", 221,
       [](const World& w) {
         const PIPoint p = getObjectOffset(w.b1);
         return show(p.x) + " " + show(p.y) + " " + show(p.z);
       },
       [](const World&) { return "1 2 3"; }, "-999999999 -999999999 -999999999",
       [](const World& w) { return StructSent{0, w.b1, 0, "", 0, false, false}; }, {}},
      {"getObjectOffset unknown", 221,
       [](const World&) {
         // An unknown id gives the same three invalid values as a missing host, so callers cannot
         // tell the two cases apart by the result.
         const PIPoint p = getObjectOffset(99999);
         return show(p.x) + " " + show(p.y) + " " + show(p.z);
       },
       [](const World&) { return "-999999999 -999999999 -999999999"; }, "-999999999 -999999999 -999999999",
       [](const World&) { return StructSent{0, 99999, 0, "", 0, false, false}; }, {}},

      {"removePlatformBeamOrGate", 253,
       [](const World& w) {
         // Removing bravo takes along what hangs on it, here b2 and the custom rendering, and
         // leaves alpha alone. The wrapper returns nothing, so the effect is the only proof that
         // the host acted.
         removePlatformBeamOrGate(w.bravo, true);
         return kNothing;
       },
       none, kNothing, [](const World&) { return CatchAllSent{{1}, {}, {}, 1}; },
       [](const World& w) {
         EXPECT_EQ(w.s->entity(w.bravo), nullptr);
         EXPECT_EQ(w.s->entity(w.b2), nullptr);
         EXPECT_EQ(w.s->entity(w.custom), nullptr);
         EXPECT_NE(w.s->entity(w.alpha), nullptr);
       }},
      {"removePlatformBeamOrGate unforced", 253,
       [](const World& w) {
         // The force flag goes out as 0 instead of 1, and the gate is removed all the same.
         removePlatformBeamOrGate(w.g1, false);
         return kNothing;
       },
       none, kNothing, [](const World&) { return CatchAllSent{{0}, {}, {}, 1}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.g1), nullptr); }},
      {"findObjectsByOriginalID", 267,
       [](const World&) {
         // The list starts with entries to show that matches are appended and old entries kept.
         // The result counts only the new ones: 2, while the list then holds 5. With no host it
         // stays at 7, 8, 9.
         std::vector<unsigned long> l{7, 8, 9};
         const int n = findObjectsByOriginalID(500, &l);
         return ids(n, l);
       },
       [](const World& w) { return ids(2, {7, 8, 9, w.alpha, w.bravo}); }, "0 [7,8,9]",
       [](const World&) { return CatchAllSent{{0}, {}, {}, 2}; }, {}},
      {"findObject", 267,
       [](const World&) {
         // The type searched for is the last of the three ints, 2 for a beam here and 8 for every
         // kind in the next row. The result is a status, unlike the count from
         // findObjectsByOriginalID.
         std::vector<unsigned long> l;
         return ids(findObject(PI_OBJECT_BEAM, "b1", &l), l);
       },
       [](const World& w) { return ids({w.b1}); }, "0 []",
       [](const World&) { return CatchAllSent{{1, 0, 2}, {}, {"b1"}, 1}; }, {}},
      {"findObject of every kind", 267,
       [](const World&) {
         std::vector<unsigned long> l;
         return ids(findObject(PI_OBJECT_ALL, "alpha", &l), l);
       },
       [](const World& w) { return ids({w.alpha}); }, "0 []",
       [](const World&) { return CatchAllSent{{1, 0, 8}, {}, {"alpha"}, 1}; }, {}},
      {"getObjectAlias", 268, [](const World& w) { return show(getObjectAlias(w.alpha)); },
       [](const World&) { return "\"A\""; }, "\"\"", [](const World&) { return CatchAllSent{{0}, {}, {""}, 1}; }, {}},
      {"setObjectAlias", 268, [](const World& w) { return show(setObjectAlias(w.b1, "beam one")); },
       [](const World&) { return "0"; }, "1", [](const World&) { return CatchAllSent{{1, 1}, {}, {"beam one"}, 1}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.b1)->alias(), "beam one"); }},
      {"setObjectAlias unknown", 268, [](const World&) { return show(setObjectAlias(99999, "x")); },
       [](const World&) { return "1"; }, "1", [](const World&) { return CatchAllSent{{1, 1}, {}, {"x"}, 1}; }, {}},
      {"getOriginalId", 278, [](const World& w) { return show(getOriginalId(w.laser)); },
       [](const World&) { return "900"; }, "0", [](const World&) { return CatchAllSent{{0}, {}, {}, 2}; }, {}},
      {"deleteGenericData", 279, [](const World& w) { return show(deleteGenericData(w.alpha, "k")); },
       [](const World&) { return "0"; }, "1", [](const World&) { return CatchAllSent{{0, 1}, {}, {"k"}, 1}; },
       [](const World& w) { EXPECT_TRUE(w.s->genericData(w.alpha).empty()); }},
  };
}

class EntityServicesTest : public DataServicesTest
{
protected:
  // Compares the latest record of a service with the expectation. Fields that StructSent lacks are
  // held to fixed values, so a wrapper that starts to fill one of them fails here.
  void expectStructSent(int serviceId, const StructSent& expected)
  {
    const JournalEntry* e = last(serviceId);
    // Leaves only this helper, not the calling test, which carries on with its next statement.
    ASSERT_NE(e, nullptr);
    const RecordSnapshot& r = e->sent;
    EXPECT_EQ(r.kind, RecordKind::DataStruct);
    EXPECT_EQ(r.objectType, expected.objectType);
    EXPECT_EQ(r.id, expected.id);
    EXPECT_EQ(r.secondId, expected.secondId);
    EXPECT_EQ(r.text, expected.name);
    EXPECT_EQ(r.status, expected.status);
    EXPECT_EQ(r.pointer != nullptr, expected.firstPointer);
    EXPECT_EQ(r.secondPointer != nullptr, expected.secondPointer);
    EXPECT_EQ(r.x, expected.offset);
    EXPECT_EQ(r.y, expected.offset);
    EXPECT_EQ(r.z, expected.offset);
    // No wrapper in the table sets colour, time or options, so they must arrive with these same
    // values for each struct record.
    EXPECT_EQ(r.color, 0u);
    EXPECT_EQ(r.time, 0.0);
    EXPECT_EQ(r.options, (std::vector<int>{0, 0, 2, 2, 2, 2, 2, 2, 0}));
  }
};

TEST_F(EntityServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer)
{
  for (const Row& row : rows())
  {
    SCOPED_TRACE(row.name);
    // Rows create, rename and remove entities. Starting each from an empty scenario keeps one
    // row's changes out of the next and keeps w.next right.
    scenario().clear();
    const World w = arrange(scenario());
    // Cleared after arrange() and before the call, so that the entry found below can only come
    // from this row.
    journal().clear();
    EXPECT_EQ(row.call(w), row.answer(w));
    const JournalEntry* e = last(row.service);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->served);
    const Sent sent = row.sent(w);
    // get_if yields null when the row expects a catch-all record, which makes the std::get in the
    // other branch certain to succeed.
    if (const auto* s = std::get_if<StructSent>(&sent))
      expectStructSent(row.service, *s);
    else
      expectSent(row.service, std::get<CatchAllSent>(sent), row.name);
    // Calling an empty std::function throws, and rows that only read leave the effect empty.
    if (row.effect)
      row.effect(w);
  }
}

TEST_F(EntityServicesTest, WithNoHostEveryWrapperReturnsItsPreset)
{
  // The scenario is still filled so that the calls get the same kind of ids as with a host. The
  // presets must come out even for entities that exist.
  const World w = arrange(scenario());
  expectPresets(rows(), [&w](const Row& row) { return row.call(w); });
}

TEST_F(EntityServicesTest, LaserOriginalIdIsReadThroughTheAddressDuringTheCall)
{
  unsigned long seen = 0;
  host().serve(PIData::PI_SERVICE_CREATE_OBJECT, RecordKind::DataStruct,
               [&seen](ServiceRequest& r) -> void* {
                 // The value is copied while the request is being served, since the pointer is
                 // only relied on for the duration of the call. The handler writes no id, so
                 // createLaser returns 0.
                 seen = *static_cast<unsigned long*>(r.as<PIData::PI_DATA_STRUCT>().secondPointer);
                 return nullptr;
               },
               "test");
  PIData::PILaserHeader h;
  EXPECT_EQ(PIData::createLaser(1, &h, 77), 0u);
  EXPECT_EQ(seen, 77u);
}

TEST_F(EntityServicesTest, AnObjectTypeOutsideTheKnownOnesComesBackAsItsNumber)
{
  // 3 lies between the numbers for beam and gate, and 1000 and -1 lie outside the range. The
  // wrapper must hand each one back unchanged instead of mapping it to PI_OBJECT_NONE.
  for (int answer : {1000, -1, 3})
  {
    host().serve(PIData::PI_SERVICE_GET_OBJECT_TYPE, RecordKind::DataStruct,
                 [answer](ServiceRequest& r) -> void* {
                   r.as<PIData::PI_DATA_STRUCT>().status = answer;
                   return nullptr;
                 },
                 "test");
    EXPECT_EQ(static_cast<int>(PIData::getObjectType(5)), answer);
  }
}

TEST_F(EntityServicesTest, GenericDataStatusIsTheLow32BitsOfTheId)
{
  // The last value does not fit in 32 bits: 0x100000002 & 0xFFFFFFFF leaves 2, which is the
  // expected status. The id field serves as the status of this service.
  for (unsigned long answer : {0ul, 1ul, 0x100000002ul})
  {
    host().serve(PIData::PI_SERVICE_CREATE_OBJECT, RecordKind::DataStruct,
                 [answer](ServiceRequest& r) -> void* {
                   r.as<PIData::PI_DATA_STRUCT>().id = answer;
                   return nullptr;
                 },
                 "test");
    PIData::PIGenericDataPoint p;
    EXPECT_EQ(PIData::createGenericData(0, &p), static_cast<int>(answer & 0xFFFFFFFFul)) << answer;
  }
}

TEST_F(EntityServicesTest, NullListsAnswerWithoutARequest)
{
  journal().clear();
  // The two presets differ because the results mean different things: 1 is a failure status, while
  // 0 from the search by original id is a count of no matches.
  EXPECT_EQ(PIData::findObject(PIData::PI_OBJECT_PLATFORM, "alpha", nullptr), 1);
  EXPECT_EQ(PIData::findObjectsByOriginalID(500, nullptr), 0);
  EXPECT_TRUE(journal().withId(PIData::PI_SERVICE_FIND_OBJECTS).empty());
  // The list services pass the null list on; the host refuses it.
  EXPECT_EQ(PIData::getPlatformList(nullptr), 1);
}

TEST_F(EntityServicesTest, AllHostsAndNoHostListsSendIdenticalRecords)
{
  const World w = arrange(scenario());
  std::vector<unsigned long> a, b, c;
  PIData::getBeamList(&a);
  // Copied rather than referenced, because back() means another entry after the next call.
  const RecordSnapshot first = journal().back().sent;
  // Host 0 stands for all hosts, not for none, so this call must list the beams of both platforms
  // just as the overload without a host does.
  PIData::getBeamList(0, &b);
  const RecordSnapshot second = journal().back().sent;
  PIData::getBeamList(w.alpha, &c);
  const RecordSnapshot third = journal().back().sent;
  EXPECT_EQ(first.id, second.id);
  EXPECT_EQ(first.objectType, second.objectType);
  EXPECT_EQ(first.status, second.status);
  EXPECT_EQ(a, b);
  EXPECT_EQ(third.id, w.alpha);
  EXPECT_EQ(third.objectType, first.objectType);
}

TEST_F(EntityServicesTest, APlatformFoundByNameListsItsOwnBeamsAndTakesThemWhenRemoved)
{
  PIData::PIPlatformHeader header;
  header.name = "Viper 1";
  PIData::PIPlatformPoint point;
  point.time = 0.0;
  const unsigned long platform = PIData::createPlatform(&header, &point);
  ASSERT_NE(platform, 0u);
  EXPECT_EQ(PIData::findPlatform("Viper 1"), platform);
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  // This test does not call arrange(), so the new platform has to be the only one.
  EXPECT_EQ(platforms, std::vector<unsigned long>{platform});

  header.name = "Viper 2";
  const unsigned long other = PIData::createPlatform(&header, &point);
  PIData::PIBeamHeader beamHeader;
  beamHeader.name = "radar";
  PIData::PIBeamPoint beamPoint;
  const unsigned long beam = PIData::createBeam(platform, &beamHeader, &beamPoint, true);
  ASSERT_NE(beam, 0u);
  PIData::PIGateHeader gateHeader;
  PIData::PIGatePoint gatePoint;
  const unsigned long gate = PIData::createGate(beam, &gateHeader, &gatePoint, true);
  ASSERT_NE(gate, 0u);

  std::vector<unsigned long> beams, otherBeams, allBeams;
  PIData::getBeamList(platform, &beams);
  PIData::getBeamList(other, &otherBeams);
  PIData::getBeamList(&allBeams);
  EXPECT_EQ(beams, std::vector<unsigned long>{beam});
  EXPECT_TRUE(otherBeams.empty());
  EXPECT_EQ(allBeams, std::vector<unsigned long>{beam});

  // Even unforced, the removal reaches two levels down: the beam on the platform and the gate on
  // that beam. Only the second platform may remain in the object list.
  PIData::removePlatformBeamOrGate(platform, false);
  EXPECT_EQ(PIData::findPlatform("Viper 1"), 0u);
  EXPECT_EQ(PIData::findBeam("radar"), 0u);
  EXPECT_EQ(PIData::getObjectType(gate), PIData::PI_OBJECT_NONE);
  std::vector<unsigned long> left;
  PIData::getObjectList(&left);
  EXPECT_EQ(left, std::vector<unsigned long>{other});
}

TEST_F(EntityServicesTest, TheHostRefusesEntitiesOnTheWrongHost)
{
  const World w = arrange(scenario());
  PIData::PIBeamHeader beam;
  PIData::PIGateHeader gate;
  PIData::PILobHeader lob;
  PIData::PIProjectorHeader projector;
  EXPECT_EQ(PIData::createBeam(w.b1, &beam, nullptr, true), 0u) << "beams hang on platforms";
  // Host 0 is refused for a beam, although createGenericData accepts it as the scenario.
  EXPECT_EQ(PIData::createBeam(0, &beam, nullptr, true), 0u);
  EXPECT_EQ(PIData::createGate(w.alpha, &gate, nullptr, true), 0u) << "gates hang on beams";
  EXPECT_EQ(PIData::createLob(99999, &lob), 0u);
  EXPECT_EQ(PIData::createProjector(0, &projector), 0u);
  // A projector on a gate succeeds, which shows that the refusal above came from host 0 and not
  // from the header.
  EXPECT_NE(PIData::createProjector(w.g1, &projector), 0u) << "projectors hang on any entity";
  EXPECT_EQ(PIData::createPlatform(nullptr, nullptr), 0u) << "a platform needs its header";
}

TEST_F(EntityServicesTest, TheHostRefusesRecordsOfTheWrongType)
{
  PI_DATA_CATCHALL wrong;
  wrong.ints = {1};
  // Sends the record straight to the service, past the wrappers, which send a struct record for
  // it. The host must leave the catch-all record as it was.
  handle(PIData::PI_SERVICE_FIND_OBJECT, &wrong);
  EXPECT_EQ(wrong.ints, std::vector<int>{1});
  handle(PIData::PI_SERVICE_CREATE_OBJECT, nullptr);
  // Nothing was arranged here, so a count of 0 shows that the null record created no entity.
  EXPECT_EQ(scenario().count(), 0u);
}
}
