// The draw, view, terrain, texture and range-calculation commands end to end
// (application id 5).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"
#include "framework/common/PIViewports.h"
#include "framework/display/PIDisplayServices.h"
#include "standin/host/display/DisplayFamily.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace sceneCommandsTestFile
{

namespace {

using namespace PIKorvid;
using commandTest::CaptureTest;
using commandTest::Row;

// The whole reply of a command that succeeds and has nothing to return. Rows whose command answers
// with a value spell that reply out instead.
const char* const OK = R"(response { returnCode: RETURN_OK })";

// Fixture of the tests below. Each test starts with platforms p1, p2 and p3 under ids 1, 2 and 3,
// so 8 and 9 serve as ids of no entity. A row gives a request, the host requests it must cause in
// order, and the reply; an empty request list means the command must be refused before the host is
// called.
class SceneCommandTest : public CaptureTest {
protected:
  void SetUp() override
  {
    // The base part goes first, because the lines after it already use host() and send().
    CaptureTest::SetUp();
    host().setApplication(korvStandin::Application::Korvid10);
    // The second character of the name doubles as the supplied id: "p2" is created with suppliedId
    // 2. This holds for one-digit names; "p10" would be given id 1.
    for (const char* name : {"p1", "p2", "p3"})
      send(std::string(R"(piData { platform { create { header { name: ")") + name + R"(" } suppliedId: )" +
           std::string(1, name[1]) + " } } }");
    // The replies to the creates are not looked at, so the last platform is checked here. A fatal
    // failure in SetUp keeps the test body from running against entities that do not exist.
    ASSERT_NE(0u, hostNamed("p3"));
  }
  // Hides the base function of the same name so that no row has to name its application. The rows
  // are taken by value because they are changed here.
  void runRows(std::vector<Row> rows)
  {
    // By reference, or the application would be set on a copy and lost.
    for (Row& row : rows)
      row.app = korvStandin::Application::Korvid10;
    // The qualified name is needed: a plain runRows would call this function again without end.
    CaptureTest::runRows(rows);
  }
};

// Parses an expected reply and prints it again, so that it can be compared with the printed form
// of a real reply whatever the spacing of the literal.
std::string text(const std::string& reply) { return commandTest::textOf(commandTest::responseOf(reply)); }

// Shared by the commands that take an overlay id: unloading, colouring and asking for the host
// entity all refuse an unknown id with this one text.
const char* const INVALID_GOG =
    R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid GOG ID." })";

// Follows the id of a circle both ways: the host's own id comes back through the record, while the
// client sees its supplied id or a generated one. The last steps reuse supplied id 5 to show what
// a failed create and a removal leave behind.
TEST_F(SceneCommandTest, CirclesAndLines)
{
  // Captured by reference below, so assigning to it changes the host's next answer without a new
  // capture.
  int hostId = 0;
  // Operation -1 takes the requests of this service whatever number follows the dot, which is
  // needed here because that number is 16716031. The handler answers by writing the graphic's id
  // through the first pointer.
  capture(PI_SERVICE_CIRCLE, -1, [&](PI_DATA_CATCHALL& r) { *static_cast<int*>(r.pointers[0]) = hostId; });
  runRows({{R"(piKorvid { draw { createCircle { latCenterRad: 0.1 lonCenterRad: 0.2 altCenterMeters: 3
               radiusMeters: 400 } } })",
            {"420.16716031"}, R"(piKorvid { draw { id: 4294967296 } })"}});
  // The defaults that reach the host: width 1, times 0 and -1, depth test on.
  EXPECT_EQ((std::vector<double>{0.1, 0.2, 3, 400, 1.0, 0.0, -1.0}), lastSent().doubles);
  // The first int of the record is also the number after the dot in the journal, hence
  // "420.16716031".
  EXPECT_EQ((std::vector<int>{16716031, 0}), lastSent().ints);

  // The host's no-graphic answer records nothing; a 0 is an id like any other.
  hostId = 2147483647;
  // Supplied id 5 is used here and again in the next run. The second create can only succeed under
  // that id if this failed one left no mapping for it.
  runRows({{R"(piKorvid { draw { createCircle { latCenterRad: 0 lonCenterRad: 0 altCenterMeters: 0 radiusMeters: 1
               suppliedId: 5 } } })",
            {"420.16716031"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to create circle; check console and/or Plug-in console for error messages" })"}});
  // The host id becomes 0 while the client's id stays 5, so a test for "no graphic" that compared
  // with 0 would fail the create below.
  hostId = 0;
  runRows({{R"(piKorvid { draw { createCircle { latCenterRad: 0 lonCenterRad: 0 altCenterMeters: 0 radiusMeters: 1
               suppliedId: 5 } } })",
            {"420.16716031"}, R"(piKorvid { draw { id: 5 } })"},
           // The mapping goes first; the host is asked to remove what it held.
           {R"(piKorvid { draw { removeAnimatedLine: 5 } })", {"411"}, OK},
           {R"(piKorvid { draw { removeAnimatedLine: 5 } })", {},
            R"(response { returnCode: RETURN_COMMAND_FAILED description:
                 "Failed to remove Graphics ID from internal mappings; check console and/or Plug-in console for error messages" })"}});
}

// Takes overlay 40 through its life: refusals while nothing is loaded, then load, list, hide, ask
// for its host, unload, and a second unload that must be refused. The order matters, as each step
// relies on what the earlier ones loaded.
TEST_F(SceneCommandTest, GogOverlays)
{
  // These rows run before any overlay exists. The listing is the one among them that still reaches
  // the host, since it names no id that could be refused beforehand.
  runRows({
      // An unknown platform loads nothing.
      {R"(piKorvid { draw { loadGogStream { gogData: "start\nend\n" platformId: 9 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Undefined entity ID." })"},
      {R"(piKorvid { draw { loadGogFile { file: "a.gog" id: 9 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Undefined entity ID." })"},
      // None loaded: no draw part.
      {R"(piKorvid { draw { getAllGogObjects: GOG_TYPE_FINALIZED_AND_PROVISIONAL } })", {"428.13"}, OK},
      // An unknown overlay is refused before any call.
      {R"(piKorvid { draw { unloadGogFile: 77 } })", {}, INVALID_GOG},
      {R"(piKorvid { draw { setGogLineColor { id: 77 color: 1 } } })", {}, INVALID_GOG},
      {R"(piKorvid { draw { getGogHost: 77 } })", {}, INVALID_GOG},
  });
  const RemoteApi::Response loaded =
      send(R"(piKorvid { draw { loadGogStream { gogData: "start\nline\nll 0 0\nll 1 1\nend\n" platformId: 1
              suppliedId: 40 } } })");
  // Fatal, because the rest of the test works on overlay 40. The printed reply shows the reason if
  // the load is refused.
  ASSERT_EQ(40u, loaded.pikorvid().draw().id()) << commandTest::textOf(loaded);
  // Listed twice: the same ids.
  const std::string listed =
      commandTest::textOf(send(R"(piKorvid { draw { getAllGogObjects: GOG_TYPE_FINALIZED_AND_PROVISIONAL } })"));
  EXPECT_EQ(listed, commandTest::textOf(send(R"(piKorvid { draw { getAllGogObjects: GOG_TYPE_FINALIZED_AND_PROVISIONAL } })")));
  // Exactly one id is expected, and it is the supplied 40 rather than an id of the host's.
  EXPECT_EQ(commandTest::textOf(commandTest::responseOf("piKorvid { draw { idList: 40 } }")), listed);
  // Platform 0 attaches the overlay to nothing.
  runRows({{R"(piKorvid { draw { loadGogStream { gogData: "start\nend\n" platformId: 0 suppliedId: 41 } } })",
            {"428.6"}, R"(piKorvid { draw { id: 41 } })"}});
  std::vector<int> shown;
  // The ints are copied before the answer is written: the third one arrives as 1, which the check
  // below expects, and leaves as 0. The answer goes into that third int here, not into the second
  // as in the other handlers of these tests.
  capture(PI_SERVICE_GOG, PI_GOG_SHOW_FILE, [&shown](PI_DATA_CATCHALL& r) {
    shown = r.ints;
    r.ints[2] = 0;
  });
  runRows({{R"(piKorvid { draw { showGogFile { id: 40 show: false } } })", {"428.2"}, OK}});
  EXPECT_EQ((std::vector<int>{PI_GOG_SHOW_FILE, 0, 1}), shown);
  // The host entity is asked for first, while the overlay is still loaded; the answer 1 is the
  // platform given at load. The first unload drops the id, so the second is refused without a host
  // call.
  runRows({{R"(piKorvid { draw { getGogHost: 40 } })", {"428.17"}, R"(piKorvid { draw { id: 1 } })"},
           {R"(piKorvid { draw { unloadGogFile: 40 } })", {"428.1"}, OK},
           {R"(piKorvid { draw { unloadGogFile: 40 } })", {}, INVALID_GOG}});
}

// Checks that a command naming a viewport puts the previous one back, both when the host answers
// and when it does not. In the journal 418.8 asks for the current viewport and 310 makes one
// current, so the list must end with a second 310.
TEST_F(SceneCommandTest, ViewportSwitchOnEveryPath)
{
  // The rows name "Side", so it has to exist before they run. It is not made current here; the
  // commands do that themselves.
  PICommon::createViewport(1, "Side", 50, 50, 0, 100);
  // The current viewport saved, the named one made current, the calls, the saved
  // one current again.
  runRows({
      {R"(piKorvid { view { getCameraInfo: "Side" } })", {"418.8", "310", "418.21", "418.14", "418.15", "310"},
       R"(piKorvid { view { cameraInfo { viewport: "Side" cameraCenterPos { latInRadians: 0 lonInRadians: 0 altMeters: 0 }
            cameraRAE { rangeMeters: 20000000 azimuthRad: 0 elevationRad: -1.5707963267948966 } } } })"},
      {R"(piKorvid { view { setCameraInfo { viewport: "Side" cameraRAE { rangeMeters: 1000 } } } })",
       {"418.8", "310", "418.13", "310"}, OK},
  });
  // Drops the requests of the rows above, since the check after the next command compares the
  // whole journal.
  journal().clear();
  // Only the presence of the position is checked, so this command is sent directly and its
  // requests are compared separately, without a row that spells out the full reply.
  EXPECT_TRUE(send(R"(piKorvid { view { getEyePosition: "Side" } })").pikorvid().view().has_eyeposition());
  EXPECT_EQ((std::vector<std::string>{"418.8", "310", "418.16", "310"}), requests());

  // The same on a host failure.
  answerNothing(PI_SERVICE_VIEWS, PI_VIEW_GET_EYE);
  // The tether ids are the first thing getCameraInfo asks for once the viewport is current.
  // Without an answer the later queries 418.14 and 418.15 are not sent, but the closing 310 still
  // is, and the reply carries the viewport name beside the failure.
  answerNothing(PI_SERVICE_VIEWS, PI_VIEW_GET_TETHER_IDS);
  runRows({
      {R"(piKorvid { view { getEyePosition: "Side" } })", {"418.8", "310", "418.16", "310"},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed. Check console for error messages." })"},
      {R"(piKorvid { view { getCameraInfo: "Side" } })", {"418.8", "310", "418.21", "310"},
       R"(piKorvid { view { cameraInfo { viewport: "Side" } } }
          response { returnCode: RETURN_COMMAND_FAILED description: "getCameraInfo command failed, check console for error messages." })"},
  });
  // Whatever happened, the main view is current again.
  EXPECT_EQ(text("piKorvid { view { viewport: \"MainView\" } }"),
            commandTest::textOf(send(R"(piKorvid { view { getCurrentViewport: true } })")));
}

// Covers what setCameraInfo sends for fields left out, which arguments it refuses before touching
// the host, and how a tether is reported back.
TEST_F(SceneCommandTest, CameraAnswersAndArguments)
{
  std::vector<double> rae;
  // This handler only records and writes no result, and the command is still expected to answer
  // OK.
  capture(PI_SERVICE_VIEWS, PI_VIEW_SET_RAE, [&](PI_DATA_CATCHALL& r) { rae = r.doubles; });
  // With no viewport named there is no 310 before the call, yet the current viewport is still
  // asked for and set again at the end.
  runRows({{R"(piKorvid { view { setCameraInfo { cameraRAE { rangeMeters: 1000 } } } })",
            {"418.8", "418.13", "310"}, OK}});
  // Azimuth and elevation were not given and travel as -999999999, not as 0, which would be a real
  // angle.
  EXPECT_EQ((std::vector<double>{1000, -999999999.0, -999999999.0}), rae);
  // Checked before the first call: a refused command changes nothing.
  runRows({{R"(piKorvid { view { setCameraInfo { tetherId: 9 cameraRAE { rangeMeters: 5 } } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed. tetherId is not valid entity id" })"},
           {R"(piKorvid { view { setCameraInfo { tetherId: 1 cameraRAE { azimuthRad: 1 } } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "setCameraRAE command failed, missing argument: rangeMeters" })"},
           {R"(piKorvid { view { setCameraInfo { cameraCenterPos { latInRadians: 0 lonInRadians: 0 } } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS
                 description: "setCameraCenterPos command failed, missing argument. One of: latInRadians, lonInRadians, altMeters" })"},
           {R"(piKorvid { view { setCameraInfo { centroidTether { ids: 1 ids: 9 } } } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS
                 description: "Command failed. An ID in centroidTether.ids is not a valid entity ID" })"}});

  // Tethered to one, three or no entities.
  runRows({{R"(piKorvid { view { setCameraInfo { tetherId: 2 } } })", {"418.8", "418.10", "310"}, OK}});
  // A tether to one entity is reported in tetherId. The empty viewport name stands for the current
  // viewport, the one the tether was just set in.
  EXPECT_EQ(2u, send(R"(piKorvid { view { getCameraInfo: "" } })").pikorvid().view().camerainfo().tetherid());
  send(R"(piKorvid { view { setCameraInfo { centroidTether { ids: 1 ids: 2 ids: 3 } } } })");
  // Three entities come back as a list in centroidTether instead, replacing the single tether to
  // entity 2.
  EXPECT_EQ(3, send(R"(piKorvid { view { getCameraInfo: "" } })").pikorvid().view().camerainfo().centroidtether().ids_size());

  std::vector<double> fov;
  std::vector<int> fovInts;
  // The ints are copied before the result is written into the second of them, so the copy shows
  // the record as it was sent.
  capture(PI_SERVICE_VIEWS, PI_VIEW_SET_FOV, [&](PI_DATA_CATCHALL& r) {
    fov = r.doubles;
    fovInts = r.ints;
    r.ints[1] = 0;
  });
  runRows({{R"(piKorvid { view { setFov { viewport: "MainView" } } })", {"418.19"}, OK}});
  // The request gave no field of view, so these are the values filled in for it. The viewport is
  // named, but no switch is made around the call.
  EXPECT_EQ((std::vector<double>{60.0, 0.0}), fov);
  EXPECT_EQ(0, fovInts.at(2));
}

// Sets the commands that must make a viewport current (cycleEyeView, getOverheadMode) against
// those that pass its name in the record (changeView, viewMotion). Mixing the two up would show as
// extra or missing 418.8 and 310 requests.
TEST_F(SceneCommandTest, ViewCommandsWithAndWithoutAViewport)
{
  PICommon::createViewport(1, "Side", 50, 50, 0, 100);
  // Set to true so that a bool left at its default cannot pass for the host's answer in the
  // overhead queries further down.
  host().family<korvStandin::DisplayFamily>()->user().overheadMode = true;
  for (const int operation : {PI_VIEW_CYCLE_EYE, PI_VIEW_CHANGE, PI_VIEW_MOTION_FRAME, PI_VIEW_MOTION_TIME})
    capture(PI_SERVICE_VIEWS, operation);
  // The requests around a command run in another viewport: ask for the current one, switch, the
  // command, switch back. The empty third place only marks where the command's own request goes.
  const char* const switched[] = {"418.8", "310", "", "310"};
  // Builds the expected list for one request: inSide("418.0") gives 418.8, 310, 418.0, 310.
  const auto inSide = [&switched](const std::string& request) {
    return std::vector<std::string>{switched[0], switched[1], request, switched[3]};
  };
  // Without a viewport there is nothing to switch, so the single request 418.0 is expected.
  runRows({{R"(piKorvid { view { cycleEyeView { forwardCycle: true } } })", {"418.0"}, OK}});
  EXPECT_EQ((std::vector<int>{PI_VIEW_CYCLE_EYE, 1}), lastSent().ints);
  runRows({{R"(piKorvid { view { cycleEyeView { forwardCycle: false viewport: "Side" } } })", inSide("418.0"), OK}});
  EXPECT_EQ((std::vector<int>{PI_VIEW_CYCLE_EYE, 0}), lastSent().ints);

  // Without a viewport the view changes in the current one.
  runRows({{R"(piKorvid { view { changeView { viewName: "north" } } })", {"418.8", "418.2"}, OK}});
  // The client named no viewport, so "MainView" comes from the 418.8 query that precedes the
  // change.
  EXPECT_EQ((std::vector<std::string>{"north", "MainView"}), lastSent().strings);
  // With the viewport given, neither the query nor a switch is needed: its name goes to the host
  // beside the view's.
  runRows({{R"(piKorvid { view { changeView { viewName: "north" viewport: "Side" } } })", {"418.2"}, OK}});
  EXPECT_EQ((std::vector<std::string>{"north", "Side"}), lastSent().strings);

  // A motion needs a view and frames or a duration; 0 frames is a number of frames.
  const char* const MISSING_MOTION = R"x(response { returnCode: RETURN_INVALID_ARGUMENTS
      description: "Command failed, missing argument. One of: newView, (frames || duration)" })x";
  // The first row lacks frames and duration, the second lacks the view, and both get the same
  // message. The third passes because the frames field is present, even though its value is 0.
  runRows({{R"(piKorvid { view { viewMotion { newView: "north" } } })", {},
            MISSING_MOTION},
           {R"(piKorvid { view { viewMotion { frames: 3 } } })", {},
            MISSING_MOTION},
           {R"(piKorvid { view { viewMotion { newView: "north" frames: 0 } } })", {"418.5"}, OK}});
  EXPECT_EQ((std::vector<int>{PI_VIEW_MOTION_FRAME, 0}), lastSent().ints);
  // A duration selects another operation than a frame count, 418.6 instead of 418.5, and travels
  // as a double.
  runRows({{R"(piKorvid { view { viewMotion { newView: "north" duration: 2.5 viewport: "Side" } } })", {"418.6"}, OK}});
  EXPECT_EQ(std::vector<double>{2.5}, lastSent().doubles);
  EXPECT_EQ((std::vector<std::string>{"north", "Side"}), lastSent().strings);

  // The overhead mode of the current viewport, or of a named one (made current for
  // the question, even when the host knows no such viewport).
  runRows({{R"(piKorvid { view { getOverheadMode: "" } })", {"400"}, R"(piKorvid { view { overheadMode: true } })"},
           {R"(piKorvid { view { getOverheadMode: "Side" } })", inSide("400"),
            R"(piKorvid { view { overheadMode: true } })"},
           {R"(piKorvid { view { getOverheadMode: "Nowhere" } })", inSide("400"),
            R"(piKorvid { view { overheadMode: true } })"}});

  // A view file the host does not write is a failure.
  capture(PI_SERVICE_VIEWS, PI_VIEW_SAVE_FILE, [](PI_DATA_CATCHALL& r) { r.ints[1] = 0; });
  runRows({{R"(piKorvid { view { saveViewFile: "a.vw" } })", {"418.17"}, OK}});
  // The same command is run again with the host silent. The request still goes out, so the failure
  // can only come from the missing answer.
  answerNothing(PI_SERVICE_VIEWS, PI_VIEW_SAVE_FILE);
  runRows({{R"(piKorvid { view { saveViewFile: "a.vw" } })", {"418.17"},
            R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed. Check console for error messages." })"}});
}

// Checks how 64-bit ids on the client's side meet the host's int ids: -1 must survive the round
// trip, and a number that fits no int must be refused.
TEST_F(SceneCommandTest, TerrainIds)
{
  std::vector<std::string> names;
  // Hands out -1 as the new raster set's id through the first pointer, then reports success in the
  // second int.
  capture(PI_SERVICE_TERRAIN, PI_TERRAIN_ADD_SQLITE_RASTER_SET, [&](PI_DATA_CATCHALL& r) {
    names = r.strings;
    *static_cast<int*>(r.pointers[0]) = -1;
    r.ints[1] = 0;
  });
  // Starts at 0 so that the -1 checked at the end can only have come from the request.
  int removed = 0;
  capture(PI_SERVICE_TERRAIN, PI_TERRAIN_REMOVE_RASTER_SET, [&](PI_DATA_CATCHALL& r) {
    // The id follows the operation and the result slot. Reading it with at() makes a shorter
    // record throw instead of reading past the end.
    removed = r.ints.at(2);
    r.ints[1] = 0;
  });
  // The 64-bit value 18446744073709551615 is 2^64 - 1, which is -1 widened with its sign. Cut to
  // 32 bits, 4294967297 (2^32 + 1) would become 1 and remove a different set; 2147483648 is one
  // more than the largest int.
  runRows({
      {R"(piKorvid { terrain { setTextureLayerActive { layerId: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command failed, missing argument. One of: layerId, active" })"},
      // The host's -1 travels sign-widened and is taken back as -1.
      {R"(piKorvid { terrain { addSqliteDbFileRasterSet { dbFileName: "t.db" } } })", {"430.20"},
       R"(piKorvid { terrain { id: 18446744073709551615 } })"},
      {R"(piKorvid { terrain { removeRasterSet: 18446744073709551615 } })", {"430.40"}, OK},
      // No such int: refused rather than cut to another id.
      {R"(piKorvid { terrain { removeRasterSet: 4294967297 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: removeRasterSet" })"},
      {R"(piKorvid { terrain { addLayer { sphereId: 2147483648 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: sphereId" })"},
      {R"(piKorvid { terrain { addInMemoryGeographicRasterSet { textureId: 3 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Texture ID." })"},
  });
  // The request gave only the file name; "default" was filled in as the second string.
  EXPECT_EQ((std::vector<std::string>{"t.db", "default"}), names);
  EXPECT_EQ(-1, removed);
}

// Checks the size arithmetic for texture pixels on add and update, where the host reads as many
// bytes as the dimensions, format and type call for, whatever the client sent.
TEST_F(SceneCommandTest, TextureBuffers)
{
  std::vector<unsigned char> handed;
  capture(PI_SERVICE_TEXTURES, PI_TEXTURE_ADD, [&](PI_DATA_CATCHALL& r) {
    const auto* pixels = static_cast<const unsigned char*>(r.pointers[0]);
    // Copies the pixels during the call, four bytes a texel: 2 x 2 x 4 gives 16 bytes. The cast
    // comes first so that the product is computed in std::size_t and not in int.
    handed.assign(pixels, pixels + static_cast<std::size_t>(r.ints[5]) * r.ints[6] * 4);
    *static_cast<long*>(r.pointers[1]) = 70;
    r.ints[1] = 0;
  });
  // The second row asks for 65536 x 65536 texels. That is 2^32, which wraps to 0 in 32-bit
  // arithmetic, so a size computed that way would look small enough to allocate.
  runRows({
      {R"(piKorvid { texture { add { target: 3553 level: 0 internalFormat: 6408 width: 2 height: 2 border: 0
             format: 6408 type: 5121 name: "t" pixels: "12345678" suppliedId: 3 } } })",
       {"435.2"}, R"(piKorvid { texture { id: 3 } })"},
      // Too large to allocate: refused, the host not asked.
      {R"(piKorvid { texture { add { target: 3553 level: 0 internalFormat: 6408 width: 65536 height: 65536 border: 0
             format: 6408 type: 5121 name: "t" } } })",
       {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid texture size." })"},
  });
  // The client sent 8 bytes for a 16-byte texture. The rest reaches the host as zeros, not as
  // whatever lies behind the client's data.
  EXPECT_EQ((std::vector<unsigned char>{'1', '2', '3', '4', '5', '6', '7', '8', 0, 0, 0, 0, 0, 0, 0, 0}), handed);
  // The largest texture there may be, 64 MiB, is taken (and let go again).
  capture(PI_SERVICE_TEXTURES, PI_TEXTURE_ADD, [](PI_DATA_CATCHALL& r) {
    *static_cast<long*>(r.pointers[1]) = 71;
    r.ints[1] = 0;
  });
  // 4096 x 4096 x 4 is 67108864 bytes, exactly the limit, so the bound is inclusive.
  runRows({{R"(piKorvid { texture { add { target: 3553 level: 0 internalFormat: 6408 width: 4096 height: 4096 border: 0
               format: 6408 type: 5121 name: "big" suppliedId: 4 } } })",
            {"435.2"}, R"(piKorvid { texture { id: 4 } })"}});
  capture(PI_SERVICE_TEXTURES, PI_TEXTURE_REMOVE, [](PI_DATA_CATCHALL& r) { r.ints[1] = 0; });
  // After this removal texture id 4 is unknown, which the last row of the next group relies on.
  runRows({{R"(piKorvid { texture { removeTexture { id: 4 } } })", {"435.4"}, OK}});

  std::vector<int> update;
  // The record is copied before the result is written, so the second int is seen as the 1 it was
  // sent with, not the 0 answered here.
  capture(PI_SERVICE_TEXTURES, PI_TEXTURE_UPDATE, [&](PI_DATA_CATCHALL& r) {
    update = r.ints;
    r.ints[1] = 0;
  });
  // Only the first row reaches the host. In the second, 2 x 1 x 3 x 4 makes 24 bytes and 23 were
  // sent.
  runRows({
      {R"(piKorvid { texture { updateTexture { textureId: 3 } } })", {"435.3"}, OK},
      // Fewer bytes than the host would read: 2 x 1 RGB floats are 24 bytes.
      {R"(piKorvid { texture { updateTexture { textureId: 3 width: 2 height: 1 format: 6407 type: 5126
             pixels: "12345678901234567890123" } } })",
       {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid texture data size." })"},
      {R"(piKorvid { texture { updateTexture { textureId: 3 width: 1 height: 1 format: 6408 type: 5124 pixels: "1234" } } })",
       {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: type" })"},
      {R"(piKorvid { texture { updateTexture { textureId: 4 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Texture ID." })"},
  });
  // The leading 3 is the operation, as in 435.3, and not the texture id. An update giving only the
  // id still carries target 3553, format 6408 and type 5121, the numbers the texture was added
  // with. The check stands before the next rows because their accepted update overwrites the copy.
  EXPECT_EQ((std::vector<int>{3, 1, 3553, 0, 0, 0, 0, 0, 6408, 5121}), update);
  // The first row needs 1 x 1 x 2 bytes and sends one. The second needs 1 x 1 x 4 x 2 = 8 and
  // sends exactly 8, so an exact fit is accepted.
  runRows({
      // 2 bytes a texel for luminance and alpha bytes, 8 for RGBA shorts.
      {R"(piKorvid { texture { updateTexture { textureId: 3 width: 1 height: 1 format: 6410 type: 5121 pixels: "1" } } })",
       {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid texture data size." })"},
      {R"(piKorvid { texture { updateTexture { textureId: 3 width: 1 height: 1 format: 6408 type: 5123 pixels: "12345678" } } })",
       {"435.3"}, OK},
  });
}

// Checks a calculation that takes no entity, and the refusal of one whose entity is unknown.
TEST_F(SceneCommandTest, RangeCalculations)
{
  // Starts at 99 so that the 0 expected below must have been read from the record.
  unsigned long entity = 99;
  std::vector<double> sent;
  // Records the entity id and the doubles and reports success, but puts no value into the doubles.
  capture(PI_SERVICE_ENTITY_CALCULATION, -1, [&](PI_DATA_CATCHALL& r) {
    entity = *static_cast<unsigned long*>(r.pointers[0]);
    sent = r.doubles;
    r.ints[1] = 0;
  });
  // The first reply holds no value although the host reported success, since the handler supplied
  // none. Id 8 belongs to no entity, so the second row makes no call and leaves the recorded
  // values of the first in place.
  runRows({
      {R"(piKorvid { rangeCalculations { calculate { type: CALC_SUN_POSITION } } })", {"443.0"},
       R"(piKorvid { rangeCalculations { } })"},
      {R"(piKorvid { rangeCalculations { calculate { type: CALC_MACH id: 8 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
  });
  // A calculation without an entity sends id 0.
  EXPECT_EQ(0u, entity);
  // The one double goes out as -1, and since the handler leaves it so, this is the number that
  // must not appear in the reply as a result.
  EXPECT_EQ(std::vector<double>{-1.0}, sent);
}

}  // namespace

}  // namespace sceneCommandsTestFile
