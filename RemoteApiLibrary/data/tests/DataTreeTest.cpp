// The data-store tree: which command class claims which field, in which order,
// and the contract every class shares (first claimed field wins, untaken
// commands fall through, empty successes get the default reply, undeclared
// values are refused before any host call).

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"

namespace {

using commandTest::CommandTest;
using commandTest::Row;
using Claims = std::vector<std::pair<std::string, std::string>>;  // class name, claimed field

// Checks the command tree of the data store against a table written out by hand, then runs
// commands through a message processor to test rules that hold across command classes. The table
// gives each sub-processor its package field and its claims; the first test walks it side by side
// with dataStoreTables() and uses the protobuf descriptors as a third witness, so a schema field
// that no class claims also fails. The other tests use the CommandTest fixture: rows for
// well-formed commands, raw bytes for malformed or oversized ones. The client id maps live in the
// fixture object, so ids supplied in one test are unknown in the next.
struct TreeEntry {
  const char* processor;
  const char* packageField;  // of RemoteApi.PIData.Command
  Claims claims;             // in registration order
};

// The tree in registration order.
const std::vector<TreeEntry>& expectedTree()
{
  // Order matters at both levels, because the test compares processors by index and claims as
  // whole vectors. A new command class has to be entered at the place where it is registered; the
  // right pair at the wrong place fails too. The table is built on the first call and shared by
  // reference afterwards.
  static const std::vector<TreeEntry> tree = {
      {"PIDataPlatformProcessor",
       "platform",
       {{"AddPlatformData", "addData"},
        {"GetPlatformPoints", "getData"},
        {"GetPlatformHeader", "getHeader"},
        {"UpdatePlatformHeader", "updateHeader"},
        {"CreatePlatform", "create"},
        {"SetPlatformRCSPatternFileName", "setPlatformRCSPatternFileName"},
        {"GetPlatformRCSPatternFileName", "getPlatformRCSPatternFileName"}}},
      {"PIDataBeamProcessor",
       "beam",
       {{"AddBeamData", "addData"},
        {"CreateBeam", "create"},
        {"GetBeamPoints", "getData"},
        {"GetBeamHeader", "getHeader"},
        {"UpdateBeamHeader", "updateHeader"}}},
      {"PIDataGateProcessor",
       "gate",
       {{"AddGateData", "addData"},
        {"CreateGate", "create"},
        {"GetGatePoints", "getData"},
        {"GetGateHeader", "getHeader"},
        {"UpdateGateHeader", "updateHeader"}}},
      {"PIDataLobProcessor",
       "lob",
       {{"AddLobData", "addData"},
        {"AddLobDrawStyle", "addDrawStyle"},
        {"GetLobPoints", "getData"},
        {"CreateLob", "create"},
        {"GetLobHeader", "getHeader"},
        {"UpdateLobHeader", "updateHeader"},
        {"GetLobDrawStyles", "getStyle"}}},
      {"PIDataLaserProcessor",
       "laser",
       {{"AddLaserData", "addData"},
        {"AddLaserStyle", "addStyle"},
        {"GetLaserPoints", "getData"},
        {"CreateLaser", "create"},
        {"GetLaserHeader", "getHeader"},
        {"GetLaserStyles", "getStyles"}}},
      {"PIDataTableProcessor",
       "table",
       {{"AddRow", "addRows"},
        {"GetRow", "getRows"},
        {"AddColumn", "addColumns"},
        {"CreateTable", "create"},
        {"GetTableHeader", "getColumns"},
        {"GetTableInfo", "getTableInfo"}}},
      {"PIDataProjectorProcessor",
       "projector",
       {{"AddProjector", "add"},
        {"CreateProjector", "create"},
        {"RemoveProjector", "remove"},
        {"AddProjectorFov", "addFov"},
        {"AddProjectorOnOff", "addOnOff"},
        {"SetProjectorRasterId", "setProjectorRasterId"},
        {"GetProjectorData", "getData"},
        {"GetProjectorHeader", "getHeader"},
        {"SetRasterFilename", "setRasterFilename"},
        {"GetRasterFilename", "getRasterFilename"}}},
      {"PIDataScenarioProcessor",
       "scenario",
       {{"AddGenericData", "addGeneric"},
        {"AddCategoryData", "addCategory"},
        {"AddColor", "addColor"},
        {"AddStatus", "addStatus"},
        {"GetGenericData", "getGenericData"},
        {"GetCategoryData", "getCategoryData"},
        {"GetColor", "getColor"},
        {"GetStatus", "getStatus"},
        {"RemoveEntity", "removeEntity"},
        {"Initialize", "initialize"},
        {"IsScenarioInitialized", "isScenarioInitialized"},
        {"DeleteScenario", "deleteScenario"},
        {"SetReferenceYear", "setReferenceYear"},
        {"GetReferenceYear", "getReferenceYear"},
        {"SetOriginLLA", "setOrigin"},
        {"ClockSetMode", "setClockMode"},
        {"ClockAutoConfigureBeginEnd", "clockAutoConfigureBeginEnd"},
        {"GetClockMode", "getClockMode"},
        {"GetTime", "getTime"},
        {"SetTime", "setTime"},
        {"GetPlatformList", "getPlatformList"},
        {"GetBeamList", "getBeamList"},
        {"GetGateList", "getGateList"},
        {"GetLaserList", "getLaserList"},
        {"GetLobList", "getLobList"},
        {"GetTableList", "getTableList"},
        {"GetProjectorList", "getProjectorList"},
        {"FindPlatform", "findPlatform"},
        {"FindBeam", "findBeam"},
        {"FindGate", "findGate"},
        {"FindEntity", "findEntity"},
        {"FindObjectsByOriginalID", "findObjectsByOriginalID"},
        {"FindDataTable", "findDataTable"},
        {"SetObjectAlias", "setObjectAlias"},
        {"GetObjectAlias", "getObjectAlias"},
        {"SetDescription", "setDescription"},
        {"GetDescription", "getDescription"},
        {"SetScenarioFileName", "setScenarioFileName"},
        {"GetScenarioFileName", "getScenarioFileName"},
        {"SetClassification", "setClassification"},
        {"GetClassification", "getClassification"},
        {"GetOriginLLA", "getOriginLLA"},
        {"SetWind", "setWind"},
        {"GetWind", "getWind"},
        {"GetOriginalId", "getOriginalId"},
        {"GetEarliestTime", "getEarliestTime"},
        {"GetLatestTime", "getLatestTime"},
        {"SetTangentPlaneOffsets", "setTangentPlaneOffsets"},
        {"GetTangentPlaneOffsets", "getTangentPlaneOffsets"},
        {"ClockGetBegin", "clockGetBegin"},
        {"ClockGetEnd", "clockGetEnd"},
        {"ClockSetBegin", "clockSetBegin"},
        {"ClockSetEnd", "clockSetEnd"},
        {"SetObjectOffsets", "setObjectOffsets"},
        {"GetObjectPositionOffset", "getObjectOffsets"},
        {"RemoveDataTable", "removeDataTable"},
        {"GetObjectType", "getObjectType"},
        {"GetObjectHost", "getObjectHost"},
        {"GetObjectList", "getObjectList"},
        {"FlushEntityData", "flushEntityData"},
        {"SetHistoryLengths", "setHistoryLengths"},
        {"GetHistoryLengths", "getHistoryLengths"},
        {"GetGenericDataList", "getGenericDataList"},
        {"DeleteGenericData", "deleteGenericData"},
        {"RetrieveCurrentCategoryData", "retrieveCurrentCategoryData"},
        {"ClockIsPlaying", "clockIsPlaying"},
        {"ClockStop", "clockStop"},
        {"ClockPlay", "clockPlay"},
        {"ClockSetStep", "clockSetStep"},
        {"ClockGetStep", "clockGetStep"},
        {"LoadDataFile", "loadDataFile"},
        {"GetEntitiesByCategoryString", "getEntitiesByCategoryString"},
        {"GetEntitiesByCategoryAndValue", "getEntitiesByCategoryAndValue"},
        {"GetCurrentGenericData", "getCurrentGenericData"},
        {"FindObject", "findObject"},
        {"SetTargets", "setTargets"},
        {"GetTargets", "getTargets"},
        {"ConvertTime", "convertTime"},
        {"ConvertToScenarioTime", "convertToScenarioTime"}}},
      {"PIDataCustomRenderingProcessor",
       "customRendering",
       {{"CreateCustomRendering", "create"},
        {"GetCustomRenderingHeader", "getHeader"},
        {"UpdateCustomRenderingHeader", "updateHeader"}}},
  };
  return tree;
}

// Compares three sources: the table above, the registered tables and the schema. The platform
// part, for example, has seven claims, so its sub-command must declare seven fields and each name
// must occur once among the rows. Adding a field to the schema without a class, or a class without
// an entry above, breaks this test.
TEST(DataTreeTest, EveryFieldOfEverySubCommandIsClaimedOnceInTheTreeOrder)
{
  const auto& tables = RemoteApiLibrary::dataStoreTables();
  const auto& tree = expectedTree();
  // Fatal on purpose: the loop runs over tables but also indexes tree with the same number, so a
  // shorter tree would be read past its end.
  ASSERT_EQ(tree.size(), tables.size());
  // Descriptor of the message whose fields are the packages (platform, beam, gate and so on); the
  // descriptor of each package's own Command is reached from it further down.
  const google::protobuf::Descriptor* data = RemoteApi::PIData::Command::descriptor();
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const RemoteApiLibrary::CommandTable& table = *tables[t];
    SCOPED_TRACE(tree[t].processor);
    EXPECT_STREQ(tree[t].processor, table.processorName());

    // The package field the sub-processor tests: the one field of PIData.Command
    // that, alone, gives it a sub-command.
    std::vector<std::string> packages;
    // A new Command is made in each pass, so exactly one package is present whenever the table is
    // asked.
    for (int f = 0; f < data->field_count(); ++f) {
      RemoteApi::Command command;
      // Reflection creates the empty sub-message, which is enough to make the field present.
      // MutableMessage works on singular message fields only, so a scalar or repeated field added
      // to PIData.Command would abort the test here.
      command.mutable_pidata()->GetReflection()->MutableMessage(command.mutable_pidata(), data->field(f));
      // A non-null answer means this table looks at package f. The part is still empty, so the
      // answer depends on its presence and not on a command inside it.
      if (table.commandOf(command) != nullptr)
        packages.push_back(data->field(f)->name());
    }
    // Comparing with a one-element vector catches both mistakes at once: a table that reacts to no
    // package and one that reacts to several.
    EXPECT_EQ(std::vector<std::string>{tree[t].packageField}, packages);

    // Its rows against the descriptor of the sub-package's Command: every field
    // claimed, each once, in the registration order.
    Claims claims;
    // The vector keeps order and repeats while the set drops repeats; the size checks below rely
    // on that difference.
    std::set<std::string> fields;
    for (std::size_t r = 0; r < table.size(); ++r) {
      claims.emplace_back(table.row(r).className, table.claimedField(r));
      fields.insert(table.claimedField(r));
    }
    // Compares class name, field name and position together. The position is part of the contract,
    // since the first registered class wins when a command carries two fields.
    EXPECT_EQ(tree[t].claims, claims);
    // The name in packageField has to exist in PIData.Command, because the descriptor found for it
    // is used straight away.
    const google::protobuf::Descriptor* sub = data->FindFieldByName(tree[t].packageField)->message_type();
    // Suppose one of the seven platform fields were claimed twice and another not at all: claims
    // would hold 7 entries and fields 6. This line would then fail on 7 against 6, the next one on
    // 6 against 7, and the loop after them would name the field that was left out.
    EXPECT_EQ(static_cast<std::size_t>(sub->field_count()), fields.size());
    EXPECT_EQ(fields.size(), claims.size());
    for (int f = 0; f < sub->field_count(); ++f)
      EXPECT_EQ(1u, fields.count(sub->field(f)->name())) << sub->field(f)->name();
  }
}

// The rows run in order against one client and one host, and later ones read what earlier ones
// left: the icon name set by updateHeader comes back in the getHeader reply. That reply also still
// has the name p1, which the update did not mention, because the update reads the header (250)
// before it writes it (249).
TEST_F(CommandTest, TheContractEveryCommandClassShares)
{
  // Gives the platform the client id 1 that the rows use. Its own host requests do not disturb
  // them, as runRows clears the journal before every row.
  send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
  // In the first row the request list is the real proof: had getHeader run as well, a 250 platform
  // would follow the 255. The empty lists of the second and last rows show that those commands end
  // before the host is asked.
  runRows({
      // Two fields present: the first registered class takes it, the other field is ignored.
      {R"(piData { platform { addData { id: 1 points { time: 5 position { x: 1 y: 2 z: 3 } } } getHeader: 1 } })",
       {"255 platform"},
       R"(response { returnCode: RETURN_OK })"},
      // A present but empty platform part: nobody takes it.
      {R"(piData { platform { } })", {}, R"(response { returnCode: RETURN_INVALID_MESSAGE
                                                       description: "The requested message format has not been implemented." })"},
      // A success that fills nothing: the default reply only.
      {R"(piData { platform { updateHeader { id: 1 header { iconName: "jet.png" } } } })",
       {"250 platform", "249 platform"},
       R"(response { returnCode: RETURN_OK })"},
      // A query answers its data and no return code.
      {R"(piData { platform { getHeader: 1 } })",
       {"250 platform"},
       R"(piData { platform { getHeader { name: "p1" originalId: 0 iconName: "jet.png" } } })"},
      // An id the client never received, though the host has an entity with that number.
      {R"(piData { platform { getHeader: 2 } })", {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS
                                                                    description: "Invalid Unique ID." })"},
  });
  ASSERT_NE(nullptr, scenario().entity(1));
}

// A supplied id is a wish that is granted while the number is free. Platform a gets 7; b asks for
// 7 again and gets a generated id instead of an error. Generated ids here begin at 4294967296,
// which is 2 to the power 32, and go up by one for c and d. A supplied 0 counts as no wish, so d
// gets the next generated number.
TEST_F(CommandTest, SuppliedIdsAreHonouredOncePerClientAndMap)
{
  // Row order is essential: b is denied 7 only because a took it just before, and the ids of c and
  // d depend on how many were generated earlier. Granting 7 used up no generated number, as b
  // still gets the first one.
  runRows({
      {R"(piData { platform { create { header { name: "a" } suppliedId: 7 } } })", {"248 platform", "276.0"},
       R"(piData { platform { uniqueId: 7 } })"},
      {R"(piData { platform { create { header { name: "b" } suppliedId: 7 } } })", {"248 platform", "276.0"},
       R"(piData { platform { uniqueId: 4294967296 } })"},
      {R"(piData { platform { create { header { name: "c" } } } })", {"248 platform", "276.0"},
       R"(piData { platform { uniqueId: 4294967297 } })"},
      {R"(piData { platform { create { header { name: "d" } suppliedId: 0 } } })", {"248 platform", "276.0"},
       R"(piData { platform { uniqueId: 4294967298 } })"},
  });
  // Another client has maps of its own: 7 is free there, and it does not know the first client's ids.
  runRows({{R"(piData { platform { create { header { name: "e" } suppliedId: 7 } } })", {"248 platform", "276.0"},
            R"(piData { platform { uniqueId: 7 } })"},
           {R"(piData { platform { getHeader: 4294967296 } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"}},
          1);
}

// Bytes as a client could send them; none of these reaches the host.
// Bytes as a client could send them; none of these reaches the host. Values the
// schema does not declare are written through the unknown fields of the part
// that carries them, so the bytes hold exactly what a client could send.
TEST_F(CommandTest, MalformedCommandsAreRefusedWithoutAHostCall)
{
  // Ids 1 and 2 must exist for this client, so that the cases below are refused for the value they
  // test and not for an unknown id.
  send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
  send(R"(piData { beam { create { hostPlatform: 1 header { name: "b1" } suppliedId: 2 } } })");
  using Bytes = std::vector<unsigned char>;
  // Partial serialization leaves out the check for required fields. The case without hostPlatform
  // needs this, since its bytes have to reach the processor incomplete.
  auto encode = [](const RemoteApi::Command& command) {
    const std::string bytes = command.SerializePartialAsString();
    return Bytes(bytes.begin(), bytes.end());
  };
  // Shortcut for cases that the text format can express, including those that lack a required
  // field.
  auto text = [&](const std::string& command) { return encode(commandTest::commandOf(command)); };

  // Beam type 11 and frame system 6: undeclared enum numbers.
  RemoteApi::Command beamType = commandTest::commandOf(R"(piData { beam { updateHeader { id: 2 header { name: "b" } } } })");
  // The bytes carry the number of the type field with the value 11. A proto2 parser does not store
  // an undeclared enum number in the field but keeps it among the unknown fields, so the type
  // would merely look unset and the header would pass as a change of name. The reply must name the
  // argument instead.
  beamType.mutable_pidata()->mutable_beam()->mutable_updateheader()->mutable_header()->mutable_unknown_fields()->AddVarint(
      RemoteApi::PIData::Beam::Header::kTypeFieldNumber, 11);
  RemoteApi::Command frameSystem = commandTest::commandOf(R"(piData { platform { getData { id: 1 startTime: 0 endTime: 10 frame { } } } })");
  // The frame is present but its system is readable only among the unknown fields after parsing,
  // just as with the beam type.
  frameSystem.mutable_pidata()->mutable_platform()->mutable_getdata()->mutable_frame()->mutable_unknown_fields()->AddVarint(
      RemoteApi::PIData::ReferenceFrame::Frame::kSystemFieldNumber, 6);
  RemoteApi::Command feedFrame = commandTest::commandOf(R"(piData { platform { addData { id: 1 frame { }
      points { time: 1 position { x: 1 y: 2 z: 3 } } } } })");
  // The same frame inside a feed. Its point is well formed, so only the check of the frame keeps
  // it from being added to p1.
  feedFrame.mutable_pidata()->mutable_platform()->mutable_adddata()->mutable_frame()->mutable_unknown_fields()->AddVarint(
      RemoteApi::PIData::ReferenceFrame::Frame::kSystemFieldNumber, 6);
  // Declared fields of another wire type: a point's orientation as a number, in a
  // feed; a beam point's time once more as a number; the claimed id as text.
  RemoteApi::Command orientation = commandTest::commandOf(R"(piData { platform { addData { id: 1
      points { time: 1 position { x: 1 y: 2 z: 3 } } points { time: 2 position { x: 1 y: 2 z: 3 } } } } })");
  // Index 1 is the second point; the first one is in order. As no host request is allowed, the
  // whole batch has to be checked before the first point goes out.
  orientation.mutable_pidata()->mutable_platform()->mutable_adddata()->mutable_points(1)->mutable_unknown_fields()->AddVarint(
      RemoteApi::PIData::Platform::Point::kOrientationFieldNumber, 1);
  RemoteApi::Command beamTime = commandTest::commandOf(R"(piData { beam { addData { id: 2 points { time: 1 azimuth: 0 elevation: 0 length: 1 } } } })");
  // The point keeps its proper time of 1, so a test for a missing time would not notice anything.
  // The extra copy of the field, a varint 5, is what has to cause the refusal.
  beamTime.mutable_pidata()->mutable_beam()->mutable_adddata()->mutable_points(0)->mutable_unknown_fields()->AddVarint(
      RemoteApi::PIData::Beam::Point::kTimeFieldNumber, 5);
  RemoteApi::Command headerAsText;
  // No declared field of the platform part is set here. Judged by those alone it would look like
  // the empty platform part, which gets the not-implemented reply; the expected answer names
  // getHeader.
  headerAsText.mutable_pidata()->mutable_platform()->mutable_unknown_fields()->AddLengthDelimited(
      RemoteApi::PIData::Platform::Command::kGetHeaderFieldNumber, "1");

  // In the first entry the tag byte 0x10 is field number 2 with wire type 0, where a sub-message
  // needs wire type 2, so the command has no usable piData and no class can take it.
  const struct {
    const char* name;
    Bytes bytes;
    // RETURN_INVALID_MESSAGE stands for commands that no class takes or that lack a required
    // field, RETURN_INVALID_ARGUMENTS for a bad value or id inside a command that is otherwise
    // recognised.
    RemoteApi::ReturnCode code;
    // Compared word for word, so the differences between commands count: the laser style query
    // says "Invalid unique ID", while the platform header query says "Invalid Unique ID." with a
    // capital and a full stop.
    const char* text;
  } cases[] = {
      {"piData as a varint", Bytes{0x10, 0x01}, RemoteApi::RETURN_INVALID_MESSAGE,
       "The requested message format has not been implemented."},
      {"beam type 11", encode(beamType), RemoteApi::RETURN_INVALID_ARGUMENTS,
       "Command failed, invalid value for argument: type"},
      {"frame system 6", encode(frameSystem), RemoteApi::RETURN_INVALID_ARGUMENTS,
       "Command failed, invalid value for argument: system"},
      {"frame system 6 in a feed", encode(feedFrame), RemoteApi::RETURN_INVALID_ARGUMENTS,
       "Command failed, invalid value for argument: system"},
      {"orientation as a number", encode(orientation), RemoteApi::RETURN_INVALID_ARGUMENTS,
       "Command failed, invalid value for argument: orientation"},
      {"beam time as a number", encode(beamTime), RemoteApi::RETURN_INVALID_ARGUMENTS,
       "Command failed, invalid value for argument: time"},
      {"getHeader as text", encode(headerAsText), RemoteApi::RETURN_INVALID_ARGUMENTS,
       "Command failed, invalid value for argument: getHeader"},
      {"no hostPlatform", text(R"(piData { beam { create { header { name: "b" } } } })"), RemoteApi::RETURN_INVALID_MESSAGE,
       "The message is invalid, most likely missing a required field."},
      {"unknown laser id", text(R"(piData { laser { getStyles { id: 99 startTime: 0 endTime: 1 } } })"),
       RemoteApi::RETURN_INVALID_ARGUMENTS, "Invalid unique ID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the requests of the two creations before the first case, and keeps the cases apart
    // from one another.
    journal().clear();
    std::vector<unsigned char> out;
    // Calls the byte road directly. send() takes a Command and would pass one that lacks a
    // required field down the parsed-command road, so these bytes would not be tested as they are.
    client().execute(c.bytes, out, 1, 0.0);
    RemoteApi::Response reply;
    ASSERT_TRUE(reply.ParseFromArray(out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(c.code, reply.response().returncode());
    EXPECT_EQ(c.text, reply.response().description());
    EXPECT_EQ(std::vector<std::string>{}, requests());
  }

  // A field number the schema does not declare is no concern: the command runs.
  RemoteApi::Command extra = commandTest::commandOf(R"(piData { platform { getHeader: 1 } })");
  // Unlike the cases above, 99 matches no declared field of the platform part, so unknown fields
  // as such must not lead to a refusal. Serialization writes unknown fields too, so the number
  // does reach the parser.
  extra.mutable_pidata()->mutable_platform()->mutable_unknown_fields()->AddVarint(99, 1);
  EXPECT_EQ("p1", send(extra).pidata().platform().getheader().name());
}

// Uses the first size above MAX_COMMAND_BYTES. The size has to be looked at before parsing, so
// that a huge command costs no parsing work.
TEST_F(CommandTest, ACommandOverTheSizeLimitIsRefusedBeforeParsing)
{
  // 64 MiB and one byte of a platform addData whose length says so: refused unread.
  std::vector<unsigned char> huge(RemoteApiLibrary::MAX_COMMAND_BYTES + 1, 0);
  // Tag of field 2 with wire type 2, the form of a real piData part; all bytes after it are zero.
  huge[0] = 0x12;
  std::vector<unsigned char> out;
  client().execute(huge, out, 1, 0.0);
  RemoteApi::Response reply;
  ASSERT_TRUE(reply.ParseFromArray(out.data(), static_cast<int>(out.size())));
  EXPECT_EQ(RemoteApi::RETURN_INVALID_MESSAGE, reply.response().returncode());
  // The text matters more than the code here: RETURN_INVALID_MESSAGE is also the answer to other
  // bad messages, and only this description shows that the size was the reason.
  EXPECT_EQ("The message is too large.", reply.response().description());
  EXPECT_EQ(std::vector<std::string>{}, requests());
}

}  // namespace
