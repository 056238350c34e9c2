// Category data, generic data reads and the data callbacks: one table of the
// wrappers against the stand-in host, the same table with no host, and what the
// host does with categories, generic data and the callbacks it calls.

#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/tests/DataServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace categoryServicesTestFile
{

namespace
{
using namespace dataTest;
using namespace korvStandin;
using namespace PIData;

// Checks the wrappers for category data, generic data and data callbacks, first from a table and
// then in longer scenarios. arrange() sets up entities, data, two callback registrations and a
// clock at 15; rows() pairs calls with the answers, records and state expected, and runRows or
// runRowsUnbound takes both. The callbacks write what they hear into a Heard reached through their
// user pointer, so that object must live as long as its registration can be called. Current values
// depend on the scenario clock, so tests set the clock before they read them.
PICategoryDataPoint category(double time, const std::string& name, const std::string& value)
{
  PICategoryDataPoint p;
  p.time = time;
  p.category = name;
  p.value = value;
  return p;
}

// What the callbacks of these tests saw.
struct Heard
{
  // One entry per call in the order of the calls, so repeats count: an addition and a removal on
  // one entity leave its id here twice.
  std::vector<unsigned long> ids;
  // Filled by the point callback alone; a category change brings no time with it.
  std::vector<double> times;
  int answer = 0;  // what a pre-authorisation callback answers
};

// The user pointer is cast back unchecked, so whoever registers this function must pass the
// address of a Heard.
void heardChange(unsigned long id, void* user) { static_cast<Heard*>(user)->ids.push_back(id); }

// Notes the point before answering, so a refused point is recorded too. An answer of 0 lets the
// point in and the tests use 1 to refuse it.
int heardPoint(unsigned long id, PIPlatformPoint* point, void* user)
{
  auto* heard = static_cast<Heard*>(user);
  heard->ids.push_back(id);
  heard->times.push_back(point->time);
  return heard->answer;
}

// Holds what the rows can't know when the table is built: the ids and the two handles, which exist
// only once arrange() has run.
struct World
{
  Scenario* s = nullptr;
  EntityId alpha = 0, bravo = 0, beam = 0;
  // The handles are kept as returned by the registration, since the removal rows expect the same
  // pointer in the record.
  void* categoryHandle = nullptr;
  void* preAuthorizeHandle = nullptr;
};

// Two platforms and a beam typed "Aircraft" (alpha becomes a "Ship" at 20), generic
// data on alpha and on the scenario, one registration of each callback; the clock
// stands at 15.
World arrange(Scenario& s)
{
  // Static because the registrations below keep its address after this function has returned.
  static Heard heard;
  World w;
  w.s = &s;
  PlatformData alpha;
  alpha.header.name = "alpha";
  w.alpha = s.create(0, alpha);
  PlatformData bravo;
  bravo.header.name = "bravo";
  w.bravo = s.create(0, bravo);
  w.beam = s.create(w.alpha, BeamData{});
  s.addCategoryData(w.alpha, category(0.0, "Platform Type", "Aircraft"));
  // Still in the future at 15, so alpha's current type is "Aircraft". Reads that ignore the clock
  // do see "Ship".
  s.addCategoryData(w.alpha, category(20.0, "Platform Type", "Ship"));
  s.addCategoryData(w.alpha, category(0.0, "Data Format", "DIS"));
  // A time of -1 still counts at 15: the search for current aircraft expects bravo beside alpha.
  s.addCategoryData(w.bravo, category(-1.0, "Platform Type", "Aircraft"));
  // The beam shares the value with the platforms, so a search for platforms has something to leave
  // out.
  s.addCategoryData(w.beam, category(0.0, "Platform Type", "Aircraft"));
  // "AB" is added before "A", so a lookup of "A" that settled for the start of a tag would return
  // "x" in place of "y".
  s.addGenericData(w.alpha, GenericDataItem{0.0, -1.0, "AB", "x"});
  s.addGenericData(w.alpha, GenericDataItem{0.0, -1.0, "A", "y"});
  // The second number is how long the item lasts: from 0 for 5, so it is gone by 15. The -1 in the
  // other items means that they do not expire.
  s.addGenericData(w.alpha, GenericDataItem{0.0, 5.0, "brief", "z"});
  // Entity 0 stands for the scenario itself.
  s.addGenericData(0, GenericDataItem{0.0, -1.0, "mission", "m"});
  // The registration takes an untyped function pointer, so the kind passed with it has to match
  // the real signature of the callback.
  w.categoryHandle = s.callbacks().add(DataCallbacks::Kind::CategoryChange, w.alpha,
                                       reinterpret_cast<void*>(&heardChange), &heard);
  // The same entity under the other kind, so the removal rows can show that one kind does not
  // touch the other.
  w.preAuthorizeHandle =
      s.callbacks().add(DataCallbacks::Kind::PreAuthorize, w.alpha, reinterpret_cast<void*>(&heardPoint), &heard);
  // Past the expiry at 5 and before the change at 20, so one clock value serves both questions.
  s.clock().setTime(15.0);
  return w;
}

// Puts the status and the ids in one text, such as "0 [1,3]", so a row compares both at once and
// also checks the order.
std::string ids(int status, const std::vector<unsigned long>& list)
{
  std::string out = show(status) + " [";
  for (std::size_t i = 0; i < list.size(); ++i)
    out += (i ? "," : "") + std::to_string(list[i]);
  return out + "]";
}

// Writes points as tag=data in the order received, for example "[AB=x,A=y]"; nothing is sorted, so
// the order is part of the check.
template <class P>
std::string tags(const std::vector<P>& points)
{
  std::string out = "[";
  for (std::size_t i = 0; i < points.size(); ++i)
    out += (i ? "," : "") + points[i].tag + "=" + points[i].data;
  return out + "]";
}

// Two overloads, so that the type of the callback selects the conversion and the rows can write
// address(&heardChange) or address(&heardPoint). The result can be compared with the pointers in a
// record.
const void* address(void (*f)(unsigned long, void*)) { return reinterpret_cast<const void*>(f); }
const void* address(int (*f)(unsigned long, PIPlatformPoint*, void*)) { return reinterpret_cast<const void*>(f); }

// Registrations kept for `entity` (those of earlier scenarios stay until removed).
std::size_t registrationsOf(const Scenario& s, EntityId entity)
{
  // Counts both kinds of callback together, so alpha starts at 2 after arrange().
  std::size_t n = 0;
  for (const DataCallbacks::Registration& r : s.callbacks().registrations())
    n += r.entity == entity ? 1 : 0;
  return n;
}

typedef WrapperRow<World> Row;

std::function<std::string(const World&)> is(const std::string& text)
{
  return [text](const World&) { return text; };
}

std::vector<Row> rows()
{
  // Static, because the host keeps its address with a registration and the expected record
  // compares it. The lambdas can use it without capturing it for the same reason.
  static Heard user;
  return {
      {"addCategoryData", 247,
       [](const World& w, Passed& p) {
         // Static so that the address stored in Passed is still the point's when the record is
         // checked.
         static PICategoryDataPoint point = category(1.0, "Affiliation", "Friend");
         p.first = &point;
         // An answer of 0 means done, but it is also the no-host preset; the check that alpha went
         // from three items to four shows that the host acted.
         return show(addCategoryData(w.alpha, &point));
       },
       is("0"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 0}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->categoryData().size(), 4u); }},
      {"addCategoryData to an unknown entity", 247,
       [](const World&, Passed& p) {
         // The answer 1 comes from the host, which doesn't know the id. The wrapper sends the
         // request without judging the id.
         static PICategoryDataPoint point = category(1.0, "Affiliation", "Friend");
         p.first = &point;
         return show(addCategoryData(99999, &point));
       },
       is("1"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 0}, {}, {}, {kOwn, p.first}}; }, {}},
      {"removeCategoryData", 247,
       [](const World& w, Passed& p) {
         // Equal to an arranged item in time, category and value, so it is found and alpha keeps
         // two of its three items.
         static PICategoryDataPoint point = category(20.0, "Platform Type", "Ship");
         p.first = &point;
         return show(removeCategoryData(w.alpha, &point));
       },
       is("0"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 0}, {}, {}, {kOwn, p.first}}; },
       [](const World& w) { EXPECT_EQ(w.s->entity(w.alpha)->categoryData().size(), 2u); }},
      {"removeCategoryData of a point it does not have", 247,
       [](const World& w, Passed& p) {
         // Differs from the arranged item in time alone, 21 against 20. That is enough for nothing
         // to match, and the answer is 1.
         static PICategoryDataPoint point = category(21.0, "Platform Type", "Ship");
         p.first = &point;
         return show(removeCategoryData(w.alpha, &point));
       },
       is("1"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{1, 0}, {}, {}, {kOwn, p.first}}; }, {}},
      {"retrieveAllCategoryData", 247,
       [](const World& w, Passed& p) {
         static std::vector<PICategoryDataPoint> v;
         v.clear();
         p.first = &v;
         // Returns the number of items. They come ordered by time, with "DIS" at 0 before "Ship"
         // at 20 although "Ship" was added first, and the clock does not limit them.
         const int n = retrieveAllCategoryData(w.alpha, &v);
         std::string out = show(n);
         for (const PICategoryDataPoint& c : v)
           out += " " + show(c.time) + ":" + c.value;
         return out;
       },
       is("3 0:Aircraft 0:DIS 20:Ship"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{2, 0}, {}, {}, {kOwn, p.first}}; }, {}},
      {"retrieveScenarioCategories", 247,
       [](const World&, Passed& p) {
         // The map holds pointers to sets that the call allocates, so this lambda must free them
         // after reading.
         std::map<std::string, std::set<std::string>*> categories;
         p.first = &categories;
         const int filled = retrieveScenarioCategories(&categories);
         std::string out = show(filled);
         // Both the map and its sets iterate in sorted order, which keeps the expected text
         // stable.
         for (auto& [name, values] : categories)
         {
           // Values from any time are listed, so "Ship" appears although the clock stands before
           // 20.
           out += " " + name + ":";
           for (const std::string& v : *values)
             out += v + ",";
           delete values;  // the caller's, whatever the answer
         }
         return out;
       },
       is("1 Data Format:DIS, Platform Type:Aircraft,Ship,"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{3, 0}, {}, {}, {p.first}}; }, {}},
      {"retrieveCurrentCategoryData", 247,
       [](const World& w, Passed& p) {
         static std::map<std::string, std::string> values;
         values.clear();
         p.first = &values;
         // One value per category, the one in force at 15: "Aircraft" and not "Ship". The answer
         // is a status here, not a count.
         const int status = retrieveCurrentCategoryData(w.alpha, &values);
         std::string out = show(status);
         for (const auto& [name, value] : values)
           out += " " + name + "=" + value;
         return out;
       },
       is("0 Data Format=DIS Platform Type=Aircraft"), "0",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{4, 0}, {}, {}, {kOwn, p.first}}; }, {}},
      {"regCBCategoryDataChange", 247,
       [](const World& w, Passed&) {
         // The value of a handle can't be predicted, so the row compares just whether there is
         // one. The check afterwards counts it on bravo, which arrange() left without a
         // registration.
         return std::string(regCBCategoryDataChange(w.bravo, &heardChange, &user) != nullptr ? "handle" : "null");
       },
       is("handle"), "null",
       [](const World&, const Passed&) {
         // The pointers are expected in the order null, entity id, function, user data.
         return CatchAllRecordSent{{5}, {}, {}, {nullptr, kOwn, address(&heardChange), &user}};
       },
       [](const World& w) { EXPECT_EQ(registrationsOf(*w.s, w.bravo), 1u); }},
      {"regCBCategoryDataChange without a function", 247,
       [](const World& w, Passed&) {
         // The null function is passed on to the host, as the record shows, and no handle comes
         // back.
         return std::string(regCBCategoryDataChange(w.bravo, nullptr, &user) != nullptr ? "handle" : "null");
       },
       is("null"), "null",
       [](const World&, const Passed&) { return CatchAllRecordSent{{5}, {}, {}, {nullptr, kOwn, nullptr, &user}}; },
       {}},
      {"removeCBCategoryDataChange", 247,
       [](const World& w, Passed&) { return show(removeCBCategoryDataChange(w.categoryHandle)); }, is("0"), "1",
       [](const World& w, const Passed&) { return CatchAllRecordSent{{6, 1}, {}, {}, {w.categoryHandle}}; },
       [](const World& w) { EXPECT_EQ(registrationsOf(*w.s, w.alpha), 1u) << "the other kind stays"; }},
      {"removeCBCategoryDataChange of a pre-authorisation handle", 247,
       [](const World& w, Passed&) { return show(removeCBCategoryDataChange(w.preAuthorizeHandle)); }, is("1"), "1",
       [](const World& w, const Passed&) { return CatchAllRecordSent{{6, 1}, {}, {}, {w.preAuthorizeHandle}}; },
       [](const World& w) { EXPECT_EQ(registrationsOf(*w.s, w.alpha), 2u); }},
      {"getEntitiesByCategoryString", 247,
       [](const World&, Passed& p) {
         static std::vector<unsigned long> v;
         v.clear();
         p.first = &v;
         // Two clauses parted by a semicolon, with spaces around the names and the value. The
         // second has no value, so having the category is enough; both must hold. Bravo is an
         // aircraft but has no "Data Format", which leaves alpha.
         const int status = getEntitiesByCategoryString(" Platform Type = Aircraft ; Data Format", &v);
         return ids(status, v);
       },
       [](const World& w) { return ids(0, {w.alpha}); }, "1 []",
       [](const World&, const Passed& p) {
         // The text is expected unchanged, spaces included, so trimming and splitting it are left
         // to the host.
         return CatchAllRecordSent{{7, 1}, {}, {" Platform Type = Aircraft ; Data Format"}, {p.first}};
       },
       {}},
      {"getEntitiesByCategoryString without a clause", 247,
       [](const World&, Passed& p) {
         static std::vector<unsigned long> v;
         v.clear();
         p.first = &v;
         // Nothing but blanks around the separator: no condition is left, and the answer is 1 with
         // an empty list rather than a match on everything.
         const int status = getEntitiesByCategoryString(" ; ", &v);
         return ids(status, v);
       },
       is("1 []"), "1 []", [](const World&, const Passed& p) { return CatchAllRecordSent{{7, 1}, {}, {" ; "}, {p.first}}; },
       {}},
      {"getEntitiesByCategoryAndValue", 247,
       [](const World&, Passed& p) {
         static std::vector<unsigned long> v;
         v.clear();
         p.first = &v;
         // The beam has the same category value but is not a platform, so it must not be listed.
         const int status = getEntitiesByCategoryAndValue("Platform Type", "Aircraft", PI_OBJECT_PLATFORM, &v);
         return ids(status, v);
       },
       [](const World& w) { return ids(0, {w.alpha, w.bravo}); }, "1 []",
       [](const World&, const Passed& p) {
         // The third integer is the kind of object asked for: 1 here, and 8 and 16 in the two rows
         // that follow.
         return CatchAllRecordSent{{8, 1, 1}, {}, {"Platform Type", "Aircraft"}, {p.first}};
       },
       {}},
      {"getEntitiesByCategoryAndValue of every kind", 247,
       [](const World&, Passed& p) {
         static std::vector<unsigned long> v;
         v.clear();
         p.first = &v;
         // With the same category and value, the wider kind adds the beam to the two platforms.
         const int status = getEntitiesByCategoryAndValue("Platform Type", "Aircraft", PI_OBJECT_ALL, &v);
         return ids(status, v);
       },
       [](const World& w) { return ids(0, {w.alpha, w.bravo, w.beam}); }, "1 []",
       [](const World&, const Passed& p) {
         return CatchAllRecordSent{{8, 1, 8}, {}, {"Platform Type", "Aircraft"}, {p.first}};
       },
       {}},
      {"getEntitiesByCategoryAndValue of no kind", 247,
       [](const World&, Passed& p) {
         static std::vector<unsigned long> v;
         v.clear();
         p.first = &v;
         // The arranged entities are platforms and a beam, so this kind matches none of them; the
         // answer is 1 and the list stays empty.
         const int status = getEntitiesByCategoryAndValue("Platform Type", "Aircraft", PI_OBJECT_GENERICDATA, &v);
         return ids(status, v);
       },
       is("1 []"), "1 []",
       [](const World&, const Passed& p) {
         return CatchAllRecordSent{{8, 1, 16}, {}, {"Platform Type", "Aircraft"}, {p.first}};
       },
       {}},
      {"getCurrentGenericData", 257,
       [](const World& w, Passed& p) {
         static std::vector<PIGenericDataPoint> v;
         v.clear();
         p.first = &v;
         // Reads at the clock's 15: "brief" ended at 5 and is missing, and the other two come in
         // the order they were added.
         const int status = getCurrentGenericData(w.alpha, &v);
         return show(status) + " " + tags(v);
       },
       is("0 [AB=x,A=y]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, p.first}}; }, {}},
      {"getCurrentGenericData of the scenario", 257,
       [](const World&, Passed& p) {
         static std::vector<PIGenericDataPoint> v;
         v.clear();
         p.first = &v;
         // Asking for entity 0 gives the scenario's own item and none of alpha's.
         const int status = getCurrentGenericData(0, &v);
         return show(status) + " " + tags(v);
       },
       is("0 [mission=m]"), "1 []",
       [](const World&, const Passed& p) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, p.first}}; }, {}},
      {"getCurrentGenericData of one tag", 257,
       [](const World& w, Passed&) {
         // A marker value: if the call fails, the text shows that the output was left alone.
         std::string data = "unchanged";
         // The record has the same two integers as the read of the whole list, and kOwn in place
         // of the address of `data`: the string itself is not expected in the request.
         const int status = getCurrentGenericData(w.alpha, "A", &data);
         return show(status) + " " + data;
       },
       is("0 y"), "1 unchanged",
       [](const World&, const Passed&) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, kOwn}}; }, {}},
      {"getCurrentGenericData of a tag no point carries", 257,
       [](const World& w, Passed&) {
         std::string data = "unchanged";
         // "brief" was added but has expired by 15, so it counts as not found, and `data` keeps
         // its marker.
         const int status = getCurrentGenericData(w.alpha, "brief", &data);
         return show(status) + " " + data;
       },
       is("1 unchanged"), "1 unchanged",
       [](const World&, const Passed&) { return CatchAllRecordSent{{0, 1}, {}, {}, {kOwn, kOwn}}; }, {}},
      {"getDataPoints of all generic data", 256,
       [](const World& w, Passed& p) {
         static std::vector<PIGenericDataPoint> v;
         v.clear();
         p.first = &v;
         // Without a time the record carries -1 for both status and time, and the expired "brief"
         // is returned too. The bool is true on failure, the reverse of the usual sense.
         const bool failed = getDataPoints(w.alpha, &v);
         return show(failed) + " " + tags(v);
       },
       is("false [AB=x,A=y,brief=z]"), "false []",
       [](const World& w, const Passed& p) { return Sends(16, w.alpha).status(-1).time(-1.0).second(p.first); }, {}},
      {"getDataPoints of generic data at a time", 256,
       [](const World& w, Passed& p) {
         static std::vector<PIGenericDataPoint> v;
         v.clear();
         p.first = &v;
         // At 3 the item "brief", which lasts from 0 to 5, is still there. The clock at 15 plays
         // no part, because the time is given.
         const bool failed = getDataPoints(w.alpha, 3.0, &v);
         return show(failed) + " " + tags(v);
       },
       is("false [AB=x,A=y,brief=z]"), "false []",
       [](const World& w, const Passed& p) { return Sends(16, w.alpha).status(0).time(3.0).second(p.first); }, {}},
      {"getDataPoints of generic data after its expiry", 256,
       [](const World& w, Passed& p) {
         static std::vector<PIGenericDataPoint> v;
         v.clear();
         p.first = &v;
         // Exactly at the expiry the item is already gone, so its span includes 0 and excludes 5.
         const bool failed = getDataPoints(w.alpha, 5.0, &v);
         return show(failed) + " " + tags(v);
       },
       is("false [AB=x,A=y]"), "false []",
       [](const World& w, const Passed& p) { return Sends(16, w.alpha).status(0).time(5.0).second(p.first); }, {}},
      {"getDataPoints of generic data of an unknown entity", 256,
       [](const World&, Passed& p) {
         static std::vector<PIGenericDataPoint> v;
         v.clear();
         p.first = &v;
         // The host answers true for an unknown entity. With no host the answer is false with an
         // empty list, so false alone does not show that points were read.
         const bool failed = getDataPoints(99999, &v);
         return show(failed) + " " + tags(v);
       },
       is("true []"), "false []",
       [](const World&, const Passed& p) { return Sends(16, 99999).status(-1).time(-1.0).second(p.first); }, {}},
      {"regCBPreAuthorizePlatformData", 265,
       [](const World& w, Passed&) {
         // Bravo has no such callback after arrange(), so the check afterwards can only be met by
         // this call.
         return std::string(regCBPreAuthorizePlatformData(w.bravo, &heardPoint, &user) != nullptr ? "handle" : "null");
       },
       is("handle"), "null",
       [](const World&, const Passed&) {
         return CatchAllRecordSent{{0}, {}, {}, {nullptr, kOwn, address(&heardPoint), &user}};
       },
       [](const World& w) { EXPECT_TRUE(w.s->callbacks().hasPreAuthorize(w.bravo)); }},
      {"regCBPreAuthorizePlatformData of a beam", 265,
       [](const World& w, Passed&) {
         // The same request as for a platform, but the host gives no handle for a beam.
         return std::string(regCBPreAuthorizePlatformData(w.beam, &heardPoint, &user) != nullptr ? "handle" : "null");
       },
       is("null"), "null",
       [](const World&, const Passed&) {
         return CatchAllRecordSent{{0}, {}, {}, {nullptr, kOwn, address(&heardPoint), &user}};
       },
       {}},
      {"removeCBPreAuthorize", 265,
       [](const World& w, Passed&) { return show(removeCBPreAuthorize(w.preAuthorizeHandle)); }, is("0"), "1",
       [](const World& w, const Passed&) { return CatchAllRecordSent{{1, 1}, {}, {}, {w.preAuthorizeHandle}}; },
       [](const World& w) { EXPECT_FALSE(w.s->callbacks().hasPreAuthorize(w.alpha)); }},
      {"removeCBPreAuthorize twice", 265,
       [](const World& w, Passed&) {
         // Takes the registration away directly in the host, so the wrapper's call is the second
         // removal of the same handle and is answered with 1. Going round the wrapper keeps the
         // first removal out of the requests.
         w.s->callbacks().remove(DataCallbacks::Kind::PreAuthorize, w.preAuthorizeHandle);
         return show(removeCBPreAuthorize(w.preAuthorizeHandle));
       },
       is("1"), "1",
       [](const World& w, const Passed&) { return CatchAllRecordSent{{1, 1}, {}, {}, {w.preAuthorizeHandle}}; }, {}},
  };
}

class CategoryServicesTest : public DataServicesTest
{
protected:
  // Creates a platform through the wrapper, as a plug-in would, and returns its id. The scenario
  // starts without arrange()'s data or registrations.
  unsigned long platform(const std::string& name)
  {
    PIPlatformHeader header;
    header.name = name;
    return createPlatform(&header, nullptr);
  }
};

// The rows change entities and remove handles, so their expectations depend on a scenario arranged
// for the row alone.
TEST_F(CategoryServicesTest, EveryWrapperSendsItsRecordAndReadsTheHostsAnswer) { runRows(rows(), arrange); }

// The wrappers do not share one preset: most statuses for categories come back as 0, while
// searches and removals of callbacks come back as 1.
TEST_F(CategoryServicesTest, WithNoHostEveryWrapperReturnsItsPreset) { runRowsUnbound(rows(), arrange); }

TEST_F(CategoryServicesTest, APlatformIsFoundByItsCategoryAndTheChangeCallbackHearsIt)
{
  const unsigned long viper = platform("Viper 1");
  const unsigned long other = platform("Tanker");
  // Lives on the stack, so its registration is removed before the test ends.
  Heard heard;
  void* handle = regCBCategoryDataChange(viper, &heardChange, &heard);
  ASSERT_NE(handle, nullptr);
  Heard everything;
  void* all = regCBCategoryDataChange(0, &heardChange, &everything);
  ASSERT_NE(all, nullptr);

  const PICategoryDataPoint aircraft = category(0.0, "Platform Type", "Aircraft");
  EXPECT_EQ(addCategoryData(viper, &aircraft), 0);
  const PICategoryDataPoint tanker = category(0.0, "Platform Type", "Tanker");
  EXPECT_EQ(addCategoryData(other, &tanker), 0);
  std::vector<unsigned long> found;
  // Viper and the tanker have the same category with different values, so the value decides the
  // match.
  EXPECT_EQ(getEntitiesByCategoryAndValue("Platform Type", "Aircraft", PI_OBJECT_PLATFORM, &found), 0);
  EXPECT_EQ(found, std::vector<unsigned long>{viper});
  EXPECT_EQ(heard.ids, std::vector<unsigned long>{viper}) << "only the changes of its own entity";
  EXPECT_EQ(everything.ids, (std::vector<unsigned long>{viper, other})) << "entity 0: every entity";

  EXPECT_EQ(removeCategoryData(viper, &aircraft), 0);
  EXPECT_EQ(heard.ids, (std::vector<unsigned long>{viper, viper})) << "a removal is a change";
  // After this the narrower listener should stay at two calls while the one for entity 0 goes on
  // counting.
  EXPECT_EQ(removeCBCategoryDataChange(handle), 0);
  EXPECT_EQ(addCategoryData(viper, &aircraft), 0);
  EXPECT_EQ(heard.ids.size(), 2u) << "no longer registered";
  // Two additions, one removal and one more addition make four changes.
  EXPECT_EQ(everything.ids.size(), 4u);
  EXPECT_EQ(removeCBCategoryDataChange(all), 0);
}

TEST_F(CategoryServicesTest, TheCurrentValueFollowsTheClock)
{
  const unsigned long viper = platform("Viper 1");
  const PICategoryDataPoint before = category(0.0, "Platform Type", "Aircraft");
  // Added now but in force only from 100 on.
  const PICategoryDataPoint after = category(100.0, "Platform Type", "Wreck");
  addCategoryData(viper, &before);
  addCategoryData(viper, &after);
  std::vector<unsigned long> found;
  // The clock has not been moved yet, so the later value must not be found.
  getEntitiesByCategoryAndValue("Platform Type", "Wreck", PI_OBJECT_ALL, &found);
  EXPECT_TRUE(found.empty());
  // Set to exactly the time of the change, which shows that a value holds from its own time on.
  scenario().clock().setTime(100.0);
  getEntitiesByCategoryAndValue("Platform Type", "Wreck", PI_OBJECT_ALL, &found);
  EXPECT_EQ(found, std::vector<unsigned long>{viper});
}

// A callback that changes category data while it is being called.
void changeAgain(unsigned long id, void* user)
{
  // The user pointer is an int here, not a Heard, so this function needs a matching registration.
  ++*static_cast<int*>(user);
  const PICategoryDataPoint p = category(1.0, "Echo", "again");
  // Changes the entity whose change is being announced. Were this announced in turn, the callback
  // would call itself without end.
  addCategoryData(id, &p);
}

TEST_F(CategoryServicesTest, AChangeMadeByACallbackIsNotAnnouncedAgain)
{
  const unsigned long viper = platform("Viper 1");
  int calls = 0;
  regCBCategoryDataChange(viper, &changeAgain, &calls);
  const PICategoryDataPoint p = category(0.0, "Platform Type", "Aircraft");
  EXPECT_EQ(addCategoryData(viper, &p), 0);
  // One call for the outer change and none for the change made inside the callback.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scenario().entity(viper)->categoryData().size(), 2u) << "the callback's change is carried out";
}

TEST_F(CategoryServicesTest, ScenarioCategoriesFillASetTheCallerAlreadyHolds)
{
  const unsigned long viper = platform("Viper 1");
  const PICategoryDataPoint p = category(0.0, "Platform Type", "Aircraft");
  addCategoryData(viper, &p);
  std::map<std::string, std::set<std::string>*> categories;
  // Starts with a value the scenario doesn't hold, so the test can tell filling the set from
  // replacing its contents.
  auto* mine = new std::set<std::string>{"Mine"};
  categories["Platform Type"] = mine;
  EXPECT_NE(retrieveScenarioCategories(&categories), 0);
  EXPECT_EQ(categories["Platform Type"], mine) << "not replaced, so not lost";
  EXPECT_EQ(*mine, (std::set<std::string>{"Aircraft", "Mine"}));
  // The map still points to `mine`, so this loop frees it along with any set the call added; a
  // separate delete would free it twice.
  for (auto& entry : categories)
    delete entry.second;
}

TEST_F(CategoryServicesTest, ThePreAuthorisationCallbackSeesEveryPlatformPointAndCanRefuseOne)
{
  const unsigned long viper = platform("Viper 1");
  const unsigned long other = platform("Tanker");
  Heard heard;
  void* handle = regCBPreAuthorizePlatformData(viper, &heardPoint, &heard);
  ASSERT_NE(handle, nullptr);

  PIPlatformPoint p;
  p.time = 1.0;
  EXPECT_EQ(addDataPoint(viper, &p), 0);
  // Both start as copies of p and then get their own times, so the callback's record can tell them
  // apart.
  std::vector<PIPlatformPoint> batch(2, p);
  batch[0].time = 2.0;
  batch[1].time = 3.0;
  EXPECT_EQ(addDataPoints(viper, &batch), 0);
  PIPlatformPoint q = p;
  q.time = 4.0;
  // Mixes in a platform without a callback: its point must be taken without being announced to
  // viper's listener.
  std::vector<std::pair<unsigned long, PIPlatformPoint>> pairs{{viper, q}, {other, q}};
  EXPECT_EQ(addDataPoints(&pairs), 0);
  q.time = 5.0;
  std::multimap<unsigned long, PIPlatformPoint> map{{viper, q}, {other, q}};
  EXPECT_EQ(addDataPoints(&map), 0);
  // The four ways of adding points all ask the callback, once for each of viper's points and in
  // order: one, then two from the batch, then one each from the pairs and the map.
  EXPECT_EQ(heard.times, (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0}));
  EXPECT_EQ(heard.ids, std::vector<unsigned long>(5, viper)) << "only its platform's points";

  // Takes effect at once, because the registration holds the address of this object and reads the
  // answer on each call.
  heard.answer = 1;
  p.time = 6.0;
  std::ostringstream console;
  // Catches the host's message so that the test can look for the reason of the refusal.
  host().setConsole(&console);
  EXPECT_NE(addDataPoint(viper, &p), 0) << "refused";
  // The refused point was heard but not stored, so the platform still has the five from before.
  EXPECT_EQ(scenario().entity(viper)->pointCount(), 5u);
  EXPECT_NE(console.str().find("pre-authorisation callback of platform"), std::string::npos) << console.str();
  EXPECT_EQ(removeCBPreAuthorize(handle), 0);
  EXPECT_EQ(addDataPoint(viper, &p), 0) << "no longer asked";
  // Five accepted points and the refused one make six; the last addition came after the removal
  // and was not heard.
  EXPECT_EQ(heard.times.size(), 6u);
}

// Accepts the point but changes it through the pointer, to show which version is stored.
int moveToTen(unsigned long, PIPlatformPoint* point, void*)
{
  point->time = 10.0;
  return 0;
}

// Removes the platform in the middle of the addition that called it, then answers 0, so a failure
// afterwards can't be put down to a refusal.
int removePlatform(unsigned long id, PIPlatformPoint*, void*)
{
  removePlatformBeamOrGate(id, true);
  return 0;
}

TEST_F(CategoryServicesTest, ThePlatformTakesThePointAsTheCallbackLeftIt)
{
  const unsigned long viper = platform("Viper 1");
  regCBPreAuthorizePlatformData(viper, &moveToTen, nullptr);
  PIPlatformPoint p;
  p.time = 1.0;
  EXPECT_EQ(addDataPoint(viper, &p), 0);
  EXPECT_EQ(p.time, 1.0) << "the caller's point is not touched";
  // The stored point has the callback's time of 10 while the caller's still has 1, so the two are
  // separate objects.
  EXPECT_EQ(getLatestTime(viper), 10.0);
}

TEST_F(CategoryServicesTest, ACallbackThatRemovesItsPlatformLeavesTheHostSound)
{
  const unsigned long viper = platform("Viper 1");
  regCBPreAuthorizePlatformData(viper, &removePlatform, nullptr);
  PIPlatformPoint p;
  p.time = 1.0;
  // The callback accepted the point, but there is no platform left to take it, so the addition has
  // to report failure.
  EXPECT_NE(addDataPoint(viper, &p), 0);
  EXPECT_EQ(scenario().entity(viper), nullptr);
}

TEST_F(CategoryServicesTest, TheCompositeTakesTheExactTagAndChecksItsOutput)
{
  const unsigned long viper = platform("Viper 1");
  // The longer tag goes in first, so a match on the beginning of a tag would find "AB" when asked
  // for "A".
  for (const char* tag : {"AB", "A"})
  {
    PIGenericDataPoint p;
    p.time = 0.0;
    p.expireTime = -1.0;
    p.tag = tag;
    p.data = std::string("data of ") + tag;
    ASSERT_EQ(createGenericData(viper, &p), 0);
  }
  std::string data;
  EXPECT_EQ(getCurrentGenericData(viper, "A", &data), 0);
  EXPECT_EQ(data, "data of A");
  EXPECT_EQ(getCurrentGenericData(viper, "", &data), 1);
  EXPECT_EQ(data, "data of A");

  // Drops the requests made so far, so the size checked below counts just the next call.
  journal().clear();
  // The missing output is noticed before anything is sent, and the answer is the same 1 as for a
  // tag that is not found.
  EXPECT_EQ(getCurrentGenericData(viper, "A", nullptr), 1);
  EXPECT_EQ(journal().size(), 0u) << "no request without an output";
}

TEST_F(CategoryServicesTest, TheNewestGenericDataOfATagIsCurrentUntilItExpires)
{
  const unsigned long viper = platform("Viper 1");
  // The second number is a duration: "new" starts at 10 and lasts 5, so it ends at 15. "old" does
  // not expire, and "always" starts at -1.
  const GenericDataItem items[] = {{0.0, -1.0, "call sign", "old"}, {10.0, 5.0, "call sign", "new"},
                                   {-1.0, -1.0, "always", "here"}};
  for (const GenericDataItem& item : items)
    scenario().addGenericData(viper, item);
  struct Case
  {
    double now;
    std::string expected;
  };
  // At 5 "new" has not begun, so "old" is current; at 12 "new" has replaced it. At 15 "new" has
  // expired, and "old" does not come back in its place. At -1 neither call sign has begun, while
  // "always" starts at that very time.
  for (const Case& c : {Case{5.0, "[call sign=old,always=here]"}, Case{12.0, "[call sign=new,always=here]"},
                        Case{15.0, "[always=here]"}, Case{-1.0, "[always=here]"}})
  {
    scenario().clock().setTime(c.now);
    // New for each case, so no points are carried over from the previous clock time.
    std::vector<PIGenericDataPoint> v;
    EXPECT_EQ(getCurrentGenericData(viper, &v), 0);
    EXPECT_EQ(tags(v), c.expected) << "at " << c.now;
  }
}
}

}  // namespace categoryServicesTestFile
