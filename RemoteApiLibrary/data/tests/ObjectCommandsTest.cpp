// The commands that act on one entity or data table, end to end.

#include <gtest/gtest.h>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataTable.h"

namespace {

using commandTest::CommandTest;

// Expected when a command names no entity the client knows: id 0, an unknown id such as 99, or no
// id at all. The rows that expect it list no host requests, so the refusal comes before the host
// is asked.
const char* const INVALID_ID = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })";
// The target commands word the same refusal differently, so their rows with unknown id 77 need
// this text.
const char* const INVALID_HOST = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID for host." })";

// Three entities under client ids: platform p1 is 1, platform p2 is 12, and beam b1, carried by
// p1, is 3. Command texts use these ids, while direct PIData calls need the host's own ids, kept
// in p1_ and p2_.
class ObjectCommandTest : public CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    // The point times 2 and 8 are the data limits that getTargets falls back on when a time is
    // left out.
    send(R"(piData { platform { create { header { name: "p1" originalId: 31 }
           points { time: 2 position { x: 0 y: 0 z: 0 } } points { time: 8 position { x: 0 y: 0 z: 0 } } suppliedId: 1 } } })");
    // p2 gets no originalId, and the original id read back for 12 is therefore 0.
    send(R"(piData { platform { create { header { name: "p2" } suppliedId: 12 } } })");
    // Must follow the creation of p1, because hostPlatform: 1 is resolved through the client id
    // given there.
    send(R"(piData { beam { create { hostPlatform: 1 header { name: "b1" } suppliedId: 3 } } })");
    p1_ = hostNamed("p1");
    p2_ = hostNamed("p2");
  }

  // Host ids, not the 1 and 12 of the command texts; 0 until SetUp has looked them up by name.
  unsigned long p1_ = 0;
  unsigned long p2_ = 0;
};

TEST_F(ObjectCommandTest, PropertiesOfOneEntity)
{
  // A row holds a command, the requests it must cause at the host in order, and the reply. Rows
  // share one scenario, so later ones read what earlier ones set. Points and seconds are separate
  // requests (239 and 241 to set, 238 and 240 to read): lengths with points alone cost one, with
  // both two, and with neither none, still answering OK. The final 50 shows that the earlier 40
  // was replaced.
  runRows({
      {R"(piData { scenario { setObjectAlias { id: 1 alias: "leader" } } })", {"268.1"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getObjectAlias: 1 } })", {"268.0"}, R"(piData { scenario { text: "leader" } })"},
      {R"(piData { scenario { getObjectAlias: 0 } })", {}, INVALID_ID},
      {R"(piData { scenario { getOriginalId: 1 } })", {"278.0"}, R"(piData { scenario { uniqueId: 31 } })"},
      {R"(piData { scenario { getOriginalId: 12 } })", {"278.0"}, R"(piData { scenario { uniqueId: 0 } })"},
      {R"(piData { scenario { getObjectType: 3 } })", {"242"}, R"(piData { scenario { type: OBJECT_BEAM } })"},
      {R"(piData { scenario { getObjectHost: 3 } })", {"223"}, R"(piData { scenario { uniqueId: 1 } })"},
      {R"(piData { scenario { getObjectHost: 1 } })", {"223"}, R"(piData { scenario { uniqueId: 0 } })"},
      {R"(piData { scenario { setHistoryLengths { id: 1 lengths { points: 40 } } } })", {"239"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { setHistoryLengths { id: 1 lengths { points: 50 seconds: 60 } } } })", {"239", "241"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { setHistoryLengths { id: 1 } } })", {}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getHistoryLengths: 1 } })", {"238", "240"},
       R"(piData { scenario { historyLengths { points: 50 seconds: 60 } } })"},
      {R"(piData { scenario { setHistoryLengths { lengths { points: 5 } } } })", {}, INVALID_ID},
  });
  // Id 1 is known, so the request 268.1 still goes out; the refusal now comes from the unanswered
  // call and has its own text, not that of INVALID_ID.
  answerNothing(PIData::PI_SERVICE_OBJECT_ALIAS);
  runRows({{R"(piData { scenario { setObjectAlias { id: 1 alias: "x" } } })", {"268.1"},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Found no Object with the given ID" })"}});
}

TEST_F(ObjectCommandTest, Offsets)
{
  // Expected both for an empty offsets part and for none at all. Those rows use the unknown id 99
  // on purpose: with two errors present, the reply shows which check runs first.
  const char* const NO_OFFSETS =
      R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must define either position or orientation offsets." })";
  // Position and orientation travel as separate requests, 222 and 258.3 to set, 221 and 258.2 to
  // read. The second row sends only an orientation and must leave the position of the first row
  // alone, which the read then confirms.
  runRows({
      // Only x: y and z go as the unset mark.
      {R"(piData { scenario { setObjectOffsets { id: 1 offsets { position { x: 5 } } } } })", {"222"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { setObjectOffsets { id: 1 offsets { orientation { x: 0.1 y: 0.2 z: 0.3 } } } } })", {"258.3"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getObjectOffsets: 1 } })", {"221", "258.2"},
       R"(piData { scenario { objectOffsets { position { x: 5 y: -999999999 z: -999999999 }
                                              orientation { x: 0.1 y: 0.2 z: 0.3 } } } })"},
      // The offsets are looked at before the id.
      {R"(piData { scenario { setObjectOffsets { id: 99 offsets { } } } })", {}, NO_OFFSETS},
      {R"(piData { scenario { setObjectOffsets { id: 99 } } })", {}, NO_OFFSETS},
      {R"(piData { scenario { setObjectOffsets { id: 99 offsets { position { x: 1 } } } } })", {}, INVALID_ID},
  });
  // Asks the host directly, past the reply: the mark -999999999 is really stored for y and z and
  // is not filled in while reading back.
  const PIData::PIPoint offset = PIData::getObjectOffset(p1_);
  EXPECT_EQ(5.0, offset.x);
  EXPECT_EQ(-999999999.0, offset.y);
  EXPECT_EQ(-999999999.0, offset.z);
}

TEST_F(ObjectCommandTest, TargetsOverTime)
{
  // The place in the refusal counts from 0, so 999 as third target gives 2, and the fourth, at
  // time 8, is not set. In reads, request 224 fetches the earliest time and 225 the latest, and
  // only for a missing bound. A start of -0.5 counts as missing, hence 224 in that row. A start of
  // 0 does not: were it replaced by 2, the target at time 1 would be lost.
  runRows({
      // 999 is unknown: the two targets before it are set, then the refusal names its place.
      {R"(piData { scenario { setTargets { id: 1 targets { targetId: 0 time: 5 } targets { targetId: 12 time: 6 }
                                                  targets { targetId: 999 time: 7 } targets { targetId: 12 time: 8 } } } })",
       {"233", "233"},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Target ID; error at location2" })"},
      {R"(piData { scenario { setTargets { id: 77 targets { targetId: 12 time: 6 } } } })", {}, INVALID_HOST},
      // Without times: from the earliest to the latest data time.
      {R"(piData { scenario { getTargets { id: 1 } } })", {"224", "225", "270"},
       R"(piData { scenario { target { targetId: 0 time: 5 } target { targetId: 12 time: 6 } } })"},
      {R"(piData { scenario { getTargets { id: 1 startTime: -0.5 endTime: 5.5 } } })", {"224", "270"},
       R"(piData { scenario { target { targetId: 0 time: 5 } } })"},
      {R"(piData { scenario { getTargets { id: 1 startTime: 100 endTime: 200 } } })", {"270"}, R"(piData { scenario { } })"},
      // A start of 0 is a time like any other: a target set before the first data point (2) is in it.
      {R"(piData { scenario { setTargets { id: 1 targets { targetId: 12 time: 1 } } } })", {"233"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getTargets { id: 1 startTime: 0 endTime: 5.5 } } })", {"270"},
       R"(piData { scenario { target { targetId: 12 time: 1 } target { targetId: 0 time: 5 } } })"},
      {R"(piData { scenario { getTargets { id: 77 } } })", {}, INVALID_HOST},
  });
  // The target set at 6 still holds at 6.5, and the host has p2's own id, so client id 12 was
  // translated on the way.
  EXPECT_EQ(p2_, PIData::getTarget(p1_, 6.5));
}

TEST_F(ObjectCommandTest, FlushingAndRemoving)
{
  // The table is made directly at the host, so the client has no id for it until findDataTable
  // hands one out.
  long table = 0;
  const std::vector<std::string> names{"level"};
  const std::vector<UTILS::VariableType_t> types{UTILS::VT_DOUBLE};
  ASSERT_NE(0, PIData::addDataTable(p1_, "fuel", &names, &types, &table));
  const std::uint64_t tableId =
      send(R"(piData { scenario { findDataTable { id: 1 name: "fuel" } } })").pidata().scenario().uniqueid();
  ASSERT_NE(0u, tableId);
  // The id is known only at run time, so the command text is put together here and used twice
  // below.
  const std::string remove = "piData { scenario { removeDataTable: " + std::to_string(tableId) + " } }";

  // The second removal causes no request: once the host has removed a table, its id is forgotten
  // and the command is refused beforehand.
  runRows({
      {R"(piData { scenario { flushEntityData { } } })", {}, INVALID_ID},
      {R"(piData { scenario { flushEntityData { id: 1 } } })", {"276.0"}, R"(response { returnCode: RETURN_OK })"},
      {remove, {"261.3"}, R"(response { returnCode: RETURN_OK })"},
      {remove, {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Data Table ID." })"},
      {R"(piData { scenario { removeEntity { id: 99 } } })", {}, INVALID_ID},
      {R"(piData { scenario { removeEntity { id: 12 } } })", {"253.0"}, R"(response { returnCode: RETURN_OK })"},
  });
  // p1 began with two points, so 0 shows that the flush reached the stored data.
  EXPECT_EQ(0u, entity(p1_).pointCount());
  EXPECT_EQ(nullptr, scenario().entity(p2_));
  // Without force: the record carries false.
  journal().clear();
  // The journal was just cleared, so the request list must hold this one removal and nothing from
  // the rows above.
  send(R"(piData { scenario { removeEntity { id: 3 } } })");
  EXPECT_EQ(std::vector<std::string>{"253.0"}, requests());
  runRows({{R"(piData { scenario { removeEntity { id: 1 force: true } } })", {"253.1"}, R"(response { returnCode: RETURN_OK })"}});

  // Entity 1 was removed by the row above, yet its client id still resolves and the request goes
  // out, unlike a removed table's id. The reply is therefore the failed command, not an invalid
  // id. Naming FLUSH_TSPI gives the same request 276.0 as naming no type.
  answerFailure(PIData::PI_SERVICE_FLUSH_ENTITY_DATA);
  runRows({{R"(piData { scenario { flushEntityData { id: 1 type: FLUSH_TSPI } } })", {"276.0"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to flush entity data; check console and/or Plug-in console for error messages" })"}});
}

TEST_F(ObjectCommandTest, ATableTheHostWillNotRemoveKeepsItsId)
{
  long table = 0;
  const std::vector<std::string> names{"level"};
  const std::vector<UTILS::VariableType_t> types{UTILS::VT_DOUBLE};
  ASSERT_NE(0, PIData::addDataTable(p1_, "fuel", &names, &types, &table));
  const std::uint64_t tableId =
      send(R"(piData { scenario { findDataTable { id: 1 name: "fuel" } } })").pidata().scenario().uniqueid();
  // Only the remove operation of the table service goes unanswered. It is set after findDataTable,
  // which has to succeed first to give the id.
  answerNothing(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_REMOVE);
  const std::string remove = "piData { scenario { removeDataTable: " + std::to_string(tableId) + " } }";
  runRows({{remove, {"261.3"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to remove data table; check console and/or Plug-in console for error messages" })"}});
  // With normal answers back, the same command must reach the host again and succeed. Had the
  // failed attempt dropped the id, this row would get the refusal for an invalid table id and no
  // request.
  host().clearTestAnswers();
  runRows({{remove, {"261.3"}, R"(response { returnCode: RETURN_OK })"}});
}

}  // namespace
