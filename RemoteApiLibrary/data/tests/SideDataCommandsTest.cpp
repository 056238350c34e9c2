// Generic, category, colour and status data, end to end: what reaches the host,
// what the host then holds and what the client reads back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/PIDataProcessor.h"
#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace sideDataCommandsTestFile
{

namespace {

using commandTest::CommandTest;

// The reply for an id the client does not know, here 9, and for 0 where a command needs an entity.
// Colour and status additions, and a category addition without an id, answer with texts of their
// own, so those rows spell the reply out.
const char* const INVALID_ID = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })";

// Gives the tests a platform and a laser on it, known by two sets of ids. Commands name them by
// the client ids 1 and 2, while direct looks into the host need the host ids kept in the fields. A
// row of runRows holds the command, the calls expected at the host in their order, and the
// expected reply; an empty list means the command is answered before the host is asked.
class SideDataTest : public CommandTest {
protected:
  // The platform has to come first, because the laser names it as hostPlatform 1. The host ids are
  // looked up by name once both exist: suppliedId settles the client's id and not the host's.
  void SetUp() override
  {
    CommandTest::SetUp();
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    send(R"(piData { laser { create { hostPlatform: 1 header { name: "z1" } suppliedId: 2 } } })");
    p1_ = hostNamed("p1");
    z1_ = hostNamed("z1");
  }
  // Takes a host id, not a client id: what a command adds to entity 1 is found under p1_. Holder 0
  // is the scenario itself.
  const std::vector<korvStandin::GenericDataItem>& generic(unsigned long holder)
  {
    return scenario().genericData(holder);
  }

  // Host ids, filled by SetUp. The 0 before that is also the holder of the scenario's own data in
  // generic(), so it must not be taken for an entity.
  unsigned long p1_ = 0;
  unsigned long z1_ = 0;
};

// Adds points through commands and checks them in the host's own store, then lets the host itself
// refuse an addition. The two refusals differ: an id unknown to the client is an invalid argument
// without a host call, a refusal by the host is a failed command after one.
TEST_F(SideDataTest, GenericDataIsAddedToTheEntityOrTheScenario)
{
  // One host call is expected per point, so the second row lists two. Id 9 belongs to nothing yet
  // and stops before the host. A known holder with an empty list of points is a success without a
  // call.
  runRows({
      // No holder: the scenario. No tag, data or expiry: "UNKNOWN" twice and -1.
      {R"(piData { scenario { addGeneric { points { time: 3 } } } })", {"248 generic"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { addGeneric { hostObjectOrScenario: 1 points { time: 4 expireTime: 2 tag: "fuel" data: "full" }
                                                               points { time: 5 tag: "fuel" data: "half" } } } })",
       {"248 generic", "248 generic"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { addGeneric { hostObjectOrScenario: 9 points { time: 1 } } } })", {}, INVALID_ID},
      {R"(piData { scenario { addGeneric { hostObjectOrScenario: 1 } } })", {}, R"(response { returnCode: RETURN_OK })"},
  });
  // One point and no more: the refused row for id 9 did not fall back to the scenario. The size is
  // asserted before the indexing, which would otherwise read past the end of an empty vector.
  ASSERT_EQ(1u, generic(0).size());
  EXPECT_EQ(3.0, generic(0)[0].time);
  EXPECT_EQ(-1.0, generic(0)[0].expireTime);
  EXPECT_EQ("UNKNOWN", generic(0)[0].tag);
  EXPECT_EQ("UNKNOWN", generic(0)[0].data);
  ASSERT_EQ(2u, generic(p1_).size());
  // The points keep the order of the command, and a second point with the tag "fuel" does not
  // replace the first.
  EXPECT_EQ("half", generic(p1_)[1].data);

  // The host refuses a holder it removed (the client's id still names it).
  send(R"(piData { platform { create { header { name: "gone" } suppliedId: 9 } } })");
  // Removed through the host's interface and not by a command, so that the client's id map keeps
  // its entry for 9. The id check then passes and the refusal has to come from the host.
  PIData::removePlatformBeamOrGate(hostNamed("gone"), true);
  // Two points are given but one call is expected: the first refusal ends the command, and the
  // point at time 7 is not sent.
  runRows({{R"(piData { scenario { addGeneric { hostObjectOrScenario: 9 points { time: 6 } points { time: 7 } } } })", {"248 generic"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to add generic data; check console and/or Plug-in console for error messages" })"}});
}

// The entity references of generic data texts: client ids become host ids.
TEST_F(SideDataTest, EntityReferencesInGenericDataBecomeHostIds)
{
  // A map of the test's own, apart from the one behind send(). It pairs client id 12 with host id
  // 907, a number that differs visibly from 12, so an untranslated reference shows up in the
  // stored text. The returned 12 confirms that the wanted id was granted.
  RemoteApiLibrary::IdMaps ids;
  ASSERT_EQ(12u, ids.entityCreateId(true, 12, 907));
  RemoteApiLibrary::PIDataProcessor tree;
  // Calls the processor directly, since it has to work with the map above. The result of execute
  // is 0 for refused texts too; the refusal is found in the response. EXPECT is used because
  // ASSERT returns without a value and cannot stand in a lambda that returns one.
  auto run = [&](const std::string& data) {
    RemoteApi::Command command;
    // The mutable calls create the nested messages on the way. No holder is set, so the point goes
    // to the scenario and is looked for in generic(0).
    auto& point = *command.mutable_pidata()->mutable_scenario()->mutable_addgeneric()->add_points();
    point.set_time(1);
    point.set_data(data);
    RemoteApi::Response response;
    EXPECT_EQ(0, tree.execute(command, response, ids));
    return response;
  };
  // The id is the run of digits right after "entityid=", and the text behind it stays: "12abc"
  // becomes "907abc". A sign or a missing number is invalid, and so is 18446744073709551616, which
  // is 2 to the power 64 and one more than 64 unsigned bits hold. 99 is a proper number without an
  // entry in the map and gets the "undefined" text instead. Just the first reference of a text is
  // replaced.
  const struct {
    const char* data;
    const char* sent;   // what the host holds; null: refused, nothing added
    const char* error;  // the refusal
  } cases[] = {
      {"track entityid=12 range=5", "track entityid=907 range=5", nullptr},
      {"entityid=12abc", "entityid=907abc", nullptr},
      {"entityid=+12", nullptr, "Failed to add generic data; invalid 'entityid' key in data string"},
      {"a entityid=12 b entityid=12", "a entityid=907 b entityid=12", nullptr},
      {"no reference", "no reference", nullptr},
      {"ends in entityid=", nullptr, "Failed to add generic data; invalid 'entityid' key in data string"},
      {"entityid=18446744073709551616", nullptr, "Failed to add generic data; invalid 'entityid' key in data string"},
      {"entityid=99", nullptr, "Failed to add generic data; undefined 'entityid' key in data string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    // Accepted points pile up in the scenario from case to case, so the count is compared with the
    // one before the call and not with a fixed number.
    const std::size_t before = generic(0).size();
    const RemoteApi::Response response = run(c.data);
    // The null in sent selects the refusal branch; a case therefore fills either sent or error.
    if (c.sent != nullptr) {
      // At this level success leaves the response unset. The RETURN_OK seen by the tests that use
      // send() is not put there by execute.
      EXPECT_FALSE(response.has_response());
      // Asserted, because back() on an empty vector is undefined and on an unchanged one would
      // show the point of an earlier case.
      ASSERT_EQ(before + 1, generic(0).size());
      EXPECT_EQ(c.sent, generic(0).back().data);
    } else {
      EXPECT_EQ(RemoteApi::RETURN_INVALID_ARGUMENTS, response.response().returncode());
      EXPECT_EQ(c.error, response.response().description());
      // A refused text must leave the store as it was, not add the point with its reference
      // untranslated.
      EXPECT_EQ(before, generic(0).size());
    }
  }
}

// Sends the three kinds of points, then asks the host's own interface what it holds, and last
// makes the host refuse a category point.
TEST_F(SideDataTest, CategoryColourAndStatusPoints)
{
  // As with generic data, each point is a call of its own: two for the categories, three for the
  // colours, two for the status. An addCategory without an id is told apart from one with the
  // unknown id 9.
  runRows({
      {R"(piData { scenario { addCategory { id: 1 points { time: 7 category: "side" value: "blue" } points { category: "kind" value: "jet" } } } })",
       {"247.0", "247.0"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { addCategory { id: 9 points { time: 7 } } } })", {}, INVALID_ID},
      {R"(piData { scenario { addCategory { points { time: 7 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      {R"(piData { scenario { addColor { id: 1 points { time: 10 color: 4278190335 } points { time: 20 color: 16711935 } points { time: 30 color: 65535 } } } })",
       {"231", "231", "231"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { addColor { id: 9 points { time: 10 color: 1 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID for Add Color command" })"},
      {R"(piData { scenario { addStatus { id: 1 points { time: 10 status: true } points { time: 20 status: false } } } })",
       {"227", "227"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { addStatus { id: 9 points { time: 10 status: true } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID for Add State command" })"},
  });
  std::vector<PIData::PICategoryDataPoint> points;
  // The host's interface takes the host id. Two points are expected, the one without a time
  // included.
  ASSERT_EQ(2, PIData::retrieveAllCategoryData(p1_, &points));
  // Searches instead of indexing, so the check does not depend on where the host files a point at
  // -1.
  const bool timeless = std::any_of(points.begin(), points.end(), [](const PIData::PICategoryDataPoint& p) {
    return p.time == -1.0 && p.category == "kind" && p.value == "jet";
  });
  EXPECT_TRUE(timeless);  // a point without time is sent at -1
  // The value at a time is that of the latest point not after it. Of the points at 10, 20 and 30
  // the one at 20 holds at 25, which gives 16711935; the status set to false at 20 gives 0 in the
  // same way.
  EXPECT_EQ(16711935u, PIData::getColor(p1_, 25));
  EXPECT_EQ(0, PIData::getStatus(p1_, 25));

  // From here on category additions are answered with a failure. It is set after the rows above,
  // which need the host to store their points. Of the two points in the next command one is sent,
  // then the command gives up.
  answerInt(PIData::PI_SERVICE_CATEGORY_DATA, PIData::PI_CATEGORY_ADD, 1, 1);
  runRows({{R"(piData { scenario { addCategory { id: 1 points { time: 8 } points { time: 9 } } } })", {"247.0"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to add category data; check console and/or Plug-in console for error messages" })"}});
}

// Reads colours and status over a window, with and without the value in effect at its start, and
// then checks from which time the host was asked.
TEST_F(SideDataTest, ColourAndStatusReadsWithTheirInitialValue)
{
  // Small colour numbers, so a reply shows at once which point it came from: 1 at time 10, 2 at
  // 20, 3 at 30. The status changes at 10 and 20, and the laser has one colour, 7.
  send(R"(piData { scenario { addColor { id: 1 points { time: 10 color: 1 } points { time: 20 color: 2 } points { time: 30 color: 3 } } } })");
  send(R"(piData { scenario { addStatus { id: 1 points { time: 10 status: true } points { time: 20 status: false } } } })");
  send(R"(piData { scenario { addColor { id: 2 points { time: 10 color: 7 } } } })");
  // The expected calls are the same with and without includeInitial; what differs is the reply.
  // With a window of 25 to 40, the point at 20 is dropped or restamped to 25, and the point at 30
  // is kept as it is. A window without points, 50 to 60, answers an empty scenario and not a
  // return code.
  runRows({
      // The value in effect at 25, stamped 25, then the points from 25 on.
      {R"(piData { scenario { getColor { id: 1 startTime: 25 endTime: 40 includeInitial: true } } })", {"242", "272"},
       R"(piData { scenario { getColors { time: 25 color: 2 } getColors { time: 30 color: 3 } } })"},
      {R"(piData { scenario { getColor { id: 1 startTime: 25 endTime: 40 } } })", {"242", "272"},
       R"(piData { scenario { getColors { time: 30 color: 3 } } })"},
      // A point exactly at the start is not before it: the value in effect is the one before.
      {R"(piData { scenario { getColor { id: 1 startTime: 20 endTime: 40 includeInitial: true } } })", {"242", "272"},
       R"(piData { scenario { getColors { time: 20 color: 1 } getColors { time: 20 color: 2 } getColors { time: 30 color: 3 } } })"},
      // A start exactly at the first point: every point as the host gave it.
      {R"(piData { scenario { getColor { id: 1 startTime: 10 endTime: 40 includeInitial: true } } })", {"242", "272"},
       R"(piData { scenario { getColors { time: 10 color: 1 } getColors { time: 20 color: 2 } getColors { time: 30 color: 3 } } })"},
      // Every point earlier than the start: only the initial one.
      {R"(piData { scenario { getStatus { id: 1 startTime: 25 endTime: 40 includeInitial: true } } })", {"242", "271"},
       R"(piData { scenario { getStatus { time: 25 status: false } } })"},
      {R"(piData { scenario { getColor { id: 1 startTime: 50 endTime: 60 } } })", {"242", "272"}, R"(piData { scenario { } })"},
      // A laser: its initial value at -1.
      {R"(piData { scenario { getColor { id: 2 startTime: 25 endTime: 40 includeInitial: true } } })", {"242", "272"},
       R"(piData { scenario { getColors { time: -1 color: 7 } } })"},
      {R"(piData { scenario { getColor { id: 0 startTime: 0 endTime: 40 } } })", {}, INVALID_ID},
  });
  // Where the queries start: 0 with includeInitial, -1 for a laser, else the start.
  const struct {
    const char* command;
    // The first double of the last host call, which is the start time the host was asked for.
    double from;
  } starts[] = {
      {R"(piData { scenario { getColor { id: 1 startTime: 25 endTime: 40 includeInitial: true } } })", 0.0},
      {R"(piData { scenario { getColor { id: 2 startTime: 25 endTime: 40 includeInitial: true } } })", -1.0},
      {R"(piData { scenario { getStatus { id: 1 startTime: 25 endTime: 40 } } })", 25.0},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.command);
    // Clears what earlier commands left, so the entries belong to this command alone.
    journal().clear();
    send(s.command);
    // Asserted before back(), which is undefined on an empty list. The last entry is the one
    // wanted, as a read makes more than one call.
    ASSERT_FALSE(journal().entries().empty());
    EXPECT_EQ(s.from, journal().entries().back().sent.doubles.at(0));
  }
  // Built in the process: the time checks in their order.
  runRows({{R"(piData { scenario { getColor { id: 1 } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a start time." })"},
           {R"(piData { scenario { getStatus { id: 1 startTime: 1 } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify an end time." })"}});
}

// Checks which points a window lets through: first well inside and outside, then exactly on its
// ends, and last with a host whose count does not match its data.
TEST_F(SideDataTest, WindowedReadsOfGenericAndCategoryData)
{
  // Chosen for the window 100 to 200. Point a lasts until 90 + 15 = 105 and reaches into it, b
  // ends at 95, before it. Point c has no expiry and so still holds, d lies inside, e starts after
  // the end. With includeTimeSpan a, c and d are expected; without it a point's own time decides,
  // and d alone remains.
  send(R"(piData { scenario { addGeneric { hostObjectOrScenario: 1
         points { time: 90 expireTime: 15 tag: "a" data: "kept" }
         points { time: 90 expireTime: 5 tag: "b" data: "dropped" }
         points { time: 10 tag: "c" data: "never expires" }
         points { time: 150 expireTime: 1 tag: "d" data: "inside" }
         points { time: 250 tag: "e" data: "late" } } } })");
  // For the window 5 to 10: the point without a time is stored at -1 and is still returned, 7 is
  // inside and 11 is past the end.
  send(R"(piData { scenario { addCategory { id: 1 points { category: "k" value: "timeless" }
         points { time: 7 category: "k" value: "seven" } points { time: 11 category: "k" value: "eleven" } } } })");
  // There are two kinds of empty answer here. A holder without points gives an empty scenario,
  // while a holder with points but none in the window gives RETURN_OK. Id 0 is accepted for
  // generic data and refused for category data.
  runRows({
      {R"(piData { scenario { getGenericData { id: 1 startTime: 100 endTime: 200 includeTimeSpan: true } } })", {"256 generic"},
       R"(piData { scenario {
            getGenericData { time: 90 expireTime: 15 tag: "a" data: "kept" }
            getGenericData { time: 10 expireTime: -1 tag: "c" data: "never expires" }
            getGenericData { time: 150 expireTime: 1 tag: "d" data: "inside" } } })"},
      {R"(piData { scenario { getGenericData { id: 1 startTime: 100 endTime: 200 } } })", {"256 generic"},
       R"(piData { scenario { getGenericData { time: 150 expireTime: 1 tag: "d" data: "inside" } } })"},
      // The scenario's own generic data: none.
      {R"(piData { scenario { getGenericData { id: 0 startTime: 0 endTime: 200 } } })", {"256 generic"}, R"(piData { scenario { } })"},
      {R"(piData { scenario { getGenericData { id: 9 startTime: 0 endTime: 200 } } })", {}, INVALID_ID},
      // Points but none in the window: nothing is answered.
      {R"(piData { scenario { getGenericData { id: 1 startTime: 300 endTime: 400 } } })", {"256 generic"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getCategoryData { id: 1 startTime: 5 endTime: 10 } } })", {"247.2"},
       R"(piData { scenario { getCategoryData { time: -1 category: "k" value: "timeless" }
                              getCategoryData { time: 7 category: "k" value: "seven" } } })"},
      {R"(piData { scenario { getCategoryData { id: 0 startTime: 5 endTime: 10 } } })", {}, INVALID_ID},
  });

  // The ends of the window are in it: a point at the start or at the end, a span ending at the start.
  send(R"(piData { scenario { addGeneric { hostObjectOrScenario: 1 points { time: 100 tag: "f" data: "at the start" }
         points { time: 200 tag: "g" data: "at the end" } points { time: 95 expireTime: 5 tag: "h" data: "ends at the start" } } } })");
  // Exactly at the end of the window 5 to 10 that the rows below read again.
  send(R"(piData { scenario { addCategory { id: 1 points { time: 10 category: "k" value: "ten" } } } })");
  // Point h runs from 95 to 95 + 5 = 100, so it touches the start: included with includeTimeSpan,
  // left out without it because 95 is before 100. The generic points are expected in the order
  // they were added, not by time: f at 100 follows d at 150.
  runRows({
      {R"(piData { scenario { getGenericData { id: 1 startTime: 100 endTime: 200 } } })", {"256 generic"},
       R"(piData { scenario { getGenericData { time: 150 expireTime: 1 tag: "d" data: "inside" }
            getGenericData { time: 100 expireTime: -1 tag: "f" data: "at the start" }
            getGenericData { time: 200 expireTime: -1 tag: "g" data: "at the end" } } })"},
      {R"(piData { scenario { getGenericData { id: 1 startTime: 100 endTime: 200 includeTimeSpan: true } } })", {"256 generic"},
       R"(piData { scenario {
            getGenericData { time: 90 expireTime: 15 tag: "a" data: "kept" }
            getGenericData { time: 10 expireTime: -1 tag: "c" data: "never expires" }
            getGenericData { time: 150 expireTime: 1 tag: "d" data: "inside" }
            getGenericData { time: 100 expireTime: -1 tag: "f" data: "at the start" }
            getGenericData { time: 200 expireTime: -1 tag: "g" data: "at the end" }
            getGenericData { time: 95 expireTime: 5 tag: "h" data: "ends at the start" } } })"},
      {R"(piData { scenario { getCategoryData { id: 1 startTime: 5 endTime: 10 } } })", {"247.2"},
       R"(piData { scenario { getCategoryData { time: -1 category: "k" value: "timeless" }
                              getCategoryData { time: 7 category: "k" value: "seven" }
                              getCategoryData { time: 10 category: "k" value: "ten" } } })"},
  });

  // A host that answers a count above its vector: only what is there.
  host().setTestAnswer(PIData::PI_SERVICE_CATEGORY_DATA, PIData::PI_CATEGORY_ALL_OF_ENTITY,
                       [](korvStandin::ServiceRequest& request) -> void* {
                         auto& record = request.as<PI_DATA_CATCHALL>();
                         // The last pointer is the caller's result vector. It travels as void*, so
                         // the cast has to name exactly the type the caller passed.
                         auto* points = static_cast<std::vector<PIData::PICategoryDataPoint>*>(record.pointers.back());
                         // Time 6 lies in the window 5 to 10, so the window filter cannot be what
                         // removes or hides the point.
                         points->push_back(PIData::PICategoryDataPoint{6.0, "x", "y"});
                         // The answered count, a million against the single point in the vector. A
                         // reader that trusted it would run past the end.
                         record.ints[1] = 1000000;
                         return nullptr;
                       });
  // The points stored earlier do not show up, because the test answer stands in for the host's
  // own.
  runRows({{R"(piData { scenario { getCategoryData { id: 1 startTime: 5 endTime: 10 } } })", {"247.2"},
            R"(piData { scenario { getCategoryData { time: 6 category: "x" value: "y" } } })"}});
}

// Reads what holds now, without a window, then deletes generic data by tag, and last checks the
// texts for a host that fails.
TEST_F(SideDataTest, CurrentValuesAndDeletion)
{
  // Added in the order side, Kind, alt, which is not the order of the reply. The capital K comes
  // before the small letters in byte order, so a comparison that ignores case would put "alt"
  // first.
  send(R"(piData { scenario { addCategory { id: 1 points { time: 1 category: "side" value: "red" }
         points { time: 1 category: "Kind" value: "jet" } points { time: 1 category: "alt" value: "low" } } } })");
  send(R"(piData { scenario { addGeneric { hostObjectOrScenario: 1 points { time: 1 tag: "t" data: "one" }
         points { time: 2 tag: "u" data: "two" } } } })");
  // Differs from the time 1 of the category points, so the reply shows whether the clock or the
  // point supplied the stamp. Generic points keep their own times, 1 and 2.
  send(R"(piData { scenario { setTime { time: 5 } } })");
  // The deletion stands after the reads, which expect both tags. Reading accepts id 0 and answers
  // an empty scenario for it; deleting refuses it before the host is asked.
  runRows({
      // Ascending byte order of the names, each stamped with the clock's time.
      {R"(piData { scenario { retrieveCurrentCategoryData: 1 } })", {"246.3", "247.4"},
       R"(piData { scenario { getCategoryData { time: 5 category: "Kind" value: "jet" }
                              getCategoryData { time: 5 category: "alt" value: "low" }
                              getCategoryData { time: 5 category: "side" value: "red" } } })"},
      {R"(piData { scenario { retrieveCurrentCategoryData: 0 } })", {}, INVALID_ID},
      {R"(piData { scenario { getCurrentGenericData: 1 } })", {"257.0"},
       R"(piData { scenario { getGenericData { time: 1 expireTime: -1 tag: "t" data: "one" }
                              getGenericData { time: 2 expireTime: -1 tag: "u" data: "two" } } })"},
      {R"(piData { scenario { getCurrentGenericData: 0 } })", {"257.0"}, R"(piData { scenario { } })"},
      {R"(piData { scenario { getCurrentGenericData: 9 } })", {}, INVALID_ID},
      {R"(piData { scenario { deleteGenericData { id: 1 tag: "t" } } })", {"279.0"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { deleteGenericData { id: 0 tag: "t" } } })", {}, INVALID_ID},
  });
  // Point "t" is gone and "u" is left: the deletion goes by tag and does not clear the whole
  // entity.
  ASSERT_EQ(1u, generic(p1_).size());
  EXPECT_EQ("u", generic(p1_)[0].tag);

  // Set after the real deletion has been checked. Id 1 is valid in the rows below, so the failures
  // they expect come from the host, after one call each.
  answerFailure(PIData::PI_SERVICE_CURRENT_GENERIC_DATA);
  answerFailure(PIData::PI_SERVICE_DELETE_GENERIC_DATA);
  runRows({
      {R"(piData { scenario { getCurrentGenericData: 1 } })", {"257.0"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get current generic data; check console and/or Plug-in console for error" })"},
      {R"(piData { scenario { deleteGenericData { id: 1 tag: "u" } } })", {"279.0"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to delete generic data; check console and/or Plug-in console for error messages" })"},
  });
}

}  // namespace

}  // namespace sideDataCommandsTestFile
