// The projector commands end to end.

#include <gtest/gtest.h>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/PIDataProcessor.h"
#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataServices.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace projectorCommandsTestFile
{

namespace {

using commandTest::CommandTest;

// The reply expected when a command names an id the session does not know. The rows that use it
// also expect an empty request list, since such an id has to be refused before the host is asked
// anything.
const char* const INVALID_ID = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })";

// Starts each test with platform "p1" under the client's id 1, which is why the create commands
// below can say hostId: 1. Ids in command text are the client's; hostNamed() answers with the
// host's own id, or 0 when no entity has the name.
class ProjectorCommandTest : public CommandTest {
protected:
  void SetUp() override
  {
    // The base has to be set up first, as send() and hostNamed() below already work with what it
    // prepares.
    CommandTest::SetUp();
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    p1_ = hostNamed("p1");
  }
  // Reads the projector from the host's side, found by name and not by the client's id, so a test
  // can check what a command really left there. The name must belong to an existing projector: the
  // result of the cast is dereferenced without a check.
  const korvStandin::ProjectorData& projector(const std::string& name)
  {
    return *entity(hostNamed(name)).as<korvStandin::ProjectorData>();
  }

  unsigned long p1_ = 0;
};

TEST_F(ProjectorCommandTest, AddingAndCreating)
{
  // The rows build on each other. add finds its platform by name (215) before creating (248),
  // while create already has the host's id and skips the lookup. Id 42 is taken by "j1", so "j2"
  // gets the first automatic id, 4294967296 (2^32). A raster file costs a second request, 260.5.
  runRows({
      {R"(piData { projector { add { projectorName: "j1" platformName: "p1" suppliedId: 42 } } })",
       {"215 platform", "248 projector"}, R"(piData { projector { projectorId: 42 } })"},
      {R"(piData { projector { add { projectorName: "j2" platformName: "p1" suppliedId: 42 } } })",
       {"215 platform", "248 projector"}, R"(piData { projector { projectorId: 4294967296 } })"},
      {R"(piData { projector { add { projectorName: "j3" platformName: "nobody" } } })", {"215 platform"},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Failed to add projector; unknown platform" })"},
      {R"(piData { projector { create { projectorName: "j4" hostId: 1 originalId: 8 suppliedId: 7 rasterFile: "map.png" } } })",
       {"248 projector", "260.5"}, R"(piData { projector { projectorId: 7 } })"},
      {R"(piData { projector { create { projectorName: "j5" hostId: 99 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID for host." })"},
  });
  // An unknown platform or host must leave nothing behind: 0 means that the host has no entity of
  // that name.
  EXPECT_EQ(0u, hostNamed("j3"));
  EXPECT_EQ(0u, hostNamed("j5"));
  EXPECT_EQ("map.png", projector("j4").rasterFileName);

  // The host refuses the raster: the projector stays and its id comes with the failure.
  answerNothing(PIData::PI_SERVICE_PROJECTOR, PIData::PI_PROJECTOR_SET_RASTER_FILE);
  // The automatic id is 4294967297, one after that of "j2", because the supplied id 7 of "j4" used
  // none up. The reply carries both the id and the failure, so the client can still address the
  // projector.
  runRows({{R"(piData { projector { create { projectorName: "j6" hostId: 1 rasterFile: "bad.png" } } })",
            {"248 projector", "260.5"},
            R"(piData { projector { projectorId: 4294967297 } }
               response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to add raster file; check console and/or Plug-in console for error messages" })"}});
  EXPECT_NE(0u, hostNamed("j6"));

  answerNothing(PIData::PI_SERVICE_CREATE_OBJECT);
  // Both rows can use the name "j7" because neither gets as far as creating it. The two commands
  // fail at the same request but word it differently, "add" against "create".
  runRows({
      {R"(piData { projector { add { projectorName: "j7" platformName: "p1" } } })", {"215 platform", "248 projector"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to add projector; check console and/or Plug-in console for error messages" })"},
      {R"(piData { projector { create { projectorName: "j7" hostId: 1 } } })", {"248 projector"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to create projector; check console and/or Plug-in console for error messages" })"},
  });
}

TEST_F(ProjectorCommandTest, DataHeaderAndRaster)
{
  send(R"(piData { projector { create { projectorName: "j1" hostId: 1 originalId: 8 suppliedId: 5 } } })");
  send(R"(piData { scenario { clockSetBegin: 1 } })");
  // The clock runs from 1 to 15 so that, of the points at 0, 10 and 20 added below, only the one
  // at 10 lies inside it.
  send(R"(piData { scenario { clockSetEnd: 15 } })");
  // A missing time costs one clock request: 246.12 for the begin, 246.14 for the end. startTime: 0
  // counts as given, so only the end is fetched and 0 to 15 yields the points at 0 and 10. A span
  // without points, 30 to 40, still answers with a present but empty projector. The remove row has
  // to stay last, as the rows before it need id 5.
  runRows({
      {R"(piData { projector { addFov { id: 5 time: 0 fov: 0.5 } } })", {"260.3"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { projector { addFov { id: 5 time: 10 fov: 0.25 } } })", {"260.3"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { projector { addFov { id: 5 time: 20 fov: 0.75 } } })", {"260.3"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { projector { addFov { id: 6 time: 20 fov: 0.75 } } })", {}, INVALID_ID},
      {R"(piData { projector { addOnOff { id: 5 time: 3 state: false } } })", {"227"}, R"(response { returnCode: RETURN_OK })"},
      // Without times: the clock's begin and end.
      {R"(piData { projector { getData { projectorId: 5 } } })", {"246.12", "246.14", "273.9"},
       R"(piData { projector { points { time: 10 fov: 0.25 } } })"},
      {R"(piData { projector { getData { projectorId: 5 startTime: 0 } } })", {"246.14", "273.9"},
       R"(piData { projector { points { time: 0 fov: 0.5 } points { time: 10 fov: 0.25 } } })"},
      {R"(piData { projector { getData { projectorId: 5 startTime: 30 endTime: 40 } } })", {"273.9"},
       R"(piData { projector { } })"},
      {R"(piData { projector { getData { } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      {R"(piData { projector { getHeader: 5 } })", {"250 projector"},
       R"(piData { projector { getHeader { name: "j1" originalId: 8 } } })"},
      {R"(piData { projector { getHeader: 0 } })", {}, INVALID_ID},
      {R"(piData { projector { setRasterFilename { projectorId: 5 filename: "a.png" } } })", {"260.5"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { projector { getRasterFilename: 5 } })", {"260.7"}, R"(piData { projector { filename: "a.png" } })"},
      // Both ids unknown: the projector is reported.
      {R"(piData { projector { setProjectorRasterId { projectorId: 6 textureId: 9 } } })", {}, INVALID_ID},
      {R"(piData { projector { setProjectorRasterId { projectorId: 5 textureId: 9 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Texture ID." })"},
      {R"(piData { projector { remove { id: 5 } } })", {"253.0"}, R"(response { returnCode: RETURN_OK })"},
  });
  EXPECT_EQ(0u, hostNamed("j1"));
}

TEST_F(ProjectorCommandTest, HostFailures)
{
  // Created before any failure is set up, so that id 5 is known and each command below gets as far
  // as the host.
  send(R"(piData { projector { create { projectorName: "j1" hostId: 1 suppliedId: 5 } } })");
  const struct {
    int service;
    // Read only for the cases that go through answerNothing(); the header case fails its whole
    // service, hence its -1.
    int operation;
    const char* command;
    const char* text;
  } cases[] = {
      {PIData::PI_SERVICE_PROJECTOR, PIData::PI_PROJECTOR_ADD_FOV, R"(piData { projector { addFov { id: 5 time: 0 fov: 1 } } })",
       "Failed to add projector FOV; check console and/or Plug-in console for error messages"},
      {PIData::PI_SERVICE_PROJECTOR, PIData::PI_PROJECTOR_SET_RASTER_FILE,
       R"(piData { projector { setRasterFilename { projectorId: 5 } } })",
       "Failed to set projector raster filename; check console and/or Plug-in console for error messages"},
      {PIData::PI_SERVICE_PROJECTOR, PIData::PI_PROJECTOR_GET_RASTER_FILE, R"(piData { projector { getRasterFilename: 5 } })",
       "Failed to get projector raster filename; check console and/or Plug-in console for error messages"},
      {PIData::PI_SERVICE_GET_HEADER, -1, R"(piData { projector { getHeader: 5 } })",
       "Failed to get projector header; check console and/or Plug-in console for error messages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Drops the failure of the previous case, so that each command meets only its own.
    host().clearTestAnswers();
    if (c.service == PIData::PI_SERVICE_GET_HEADER)
      answerFailure(c.service);
    else
      answerNothing(c.service, c.operation);
    const RemoteApi::Response reply = send(c.command);
    EXPECT_EQ(RemoteApi::RETURN_COMMAND_FAILED, reply.response().returncode());
    EXPECT_EQ(c.text, reply.response().description());
  }
}

// A texture id known to the session (recorded by the display commands) reaches
// the host as the texture's host id.
TEST_F(ProjectorCommandTest, ARasterByTextureId)
{
  // The test keeps its own id maps and runs the processor directly, because it has to record a
  // texture id in the same maps that the commands then use.
  RemoteApiLibrary::IdMaps ids;
  RemoteApiLibrary::PIDataProcessor tree;
  auto run = [&](const std::string& text) {
    RemoteApi::Response response;
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a lambda returning a
    // response cannot do.
    EXPECT_EQ(0, tree.execute(commandTest::commandOf(text), response, ids));
    return response;
  };
  // These maps are new, so id 1 is free again although SetUp used it for "p1" in the fixture's
  // session. hostId: 1 in the next command therefore means "p2".
  run(R"(piData { platform { create { header { name: "p2" } suppliedId: 1 } } })");
  run(R"(piData { projector { create { projectorName: "j1" hostId: 1 suppliedId: 5 } } })");
  // The client's id is 9 and the host's 1234. Two different numbers are needed to show that the id
  // is translated on its way and not passed through.
  ids.textureCreateId(true, 9, 1234);
  // Run directly on the processor, a success leaves the response field unset, where the rows sent
  // through the fixture expect RETURN_OK.
  EXPECT_FALSE(run(R"(piData { projector { setProjectorRasterId { projectorId: 5 textureId: 9 } } })").has_response());
  EXPECT_EQ(1234, projector("j1").rasterId);
}

}  // namespace

}  // namespace projectorCommandsTestFile
