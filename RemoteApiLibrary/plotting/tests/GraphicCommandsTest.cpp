// The overlay-file and graphics commands against the stand-in plotting host.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "RemoteApiLibrary/plotting/tests/PlottingTestSupport.h"

namespace {

using namespace plottingTest;

// Sends overlay-file and graphics commands as text through the client tree and checks two things
// for each: which requests reach the host, and what reply comes back. The fixture gives each test
// two plots and an overlay file on disk, so loading uses a real file. Rows of one table share
// state: a row can rely on ids that earlier rows made, hid or removed, so their order matters. A
// row with an empty request list expects the command to be answered without asking the host. Where
// the reply cannot show what was stored, the tests read the host's model directly.
constexpr char INVALID_GOG[] = "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid GOG ID.\" }";
constexpr char INVALID_GRAPHIC[] =
    "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid Graphic ID.\" }";

class GraphicCommandsTest : public PlottingCommandTest {
protected:
  // The base set-up has to come first, because it switches the host to Tavlix and builds the tree
  // that answers these commands. Plot B gives the tests a valid plot that does not own the overlay
  // or graphic, which is a different case from an unknown plot id. The test's name is part of the
  // file name, so two tests running at once neither overwrite nor delete each other's file.
  void SetUp() override
  {
    PlottingCommandTest::SetUp();
    send("piTavlix { createPlot { name: \"A\" suppliedId: 1 } }");
    send("piTavlix { createPlot { name: \"B\" suppliedId: 2 } }");
    gog_ = ::testing::TempDir() + "plot_overlay_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gog";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a command asks the host to open the file.
    std::ofstream(gog_) << "start\nline\nll 0 0\nll 1 1\nend\n";
  }
  void TearDown() override
  {
    std::remove(gog_.c_str());
    PlottingCommandTest::TearDown();
  }

  // Path of this test's overlay file. The same string goes into the load command and is expected
  // back from getGogFilename.
  std::string gog_;
};

// Follows one overlay from load to unload. The refused unloads come before the successful one, and
// the isGogShown row between them shows that id 7 outlives a refusal. After the real unload the
// same query makes no request, because the id is gone from the client's side too.
TEST_F(GraphicCommandsTest, OverlayFilesOnAPlot)
{
  const std::string load = "piTavlix { loadGogFile { plotId: 1 gogFilename: \"" + gog_ + "\" suppliedId: 7 } }";
  // The override colour 4278190335 is 0xff0000ff, above the largest signed 32-bit value, so the
  // rows also check that it comes back unsigned and not as a negative number.
  runRows(inTavlix({
      {load, {"508.0"}, "piTavlix { ids: 7 }"},
      {"piTavlix { isGogShown: 7 }", {"508.3"}, "piTavlix { state: true }"},
      {"piTavlix { showGogFile { gogFile: 7 show: false } }", {"508.2"}, OK},
      {"piTavlix { isGogShown: 7 }", {"508.3"}, "piTavlix { state: false }"},
      // Without `show` the overlay is shown.
      {"piTavlix { showGogFile { gogFile: 7 } }", {"508.2"}, OK},
      {"piTavlix { isGogShown: 7 }", {"508.3"}, "piTavlix { state: true }"},
      {"piTavlix { getGogFilename: 7 }", {"508.4"}, "piTavlix { filename: \"" + gog_ + "\" }"},
      {"piTavlix { setGOGOverrideColor { gogFile: 7 color: 4278190335 } }", {"508.7"}, OK},
      {"piTavlix { getGOGOverrideColor: 7 }", {"508.6"}, "piTavlix { color: 4278190335 }"},
      {"piTavlix { retrieveGogList: 1 }", {"508.5"}, "piTavlix { ids: 7 }"},
      {"piTavlix { retrieveGogList: 2 }", {"508.5"}, "piTavlix { }"},
      {"piTavlix { retrieveGogList: 77 }", {}, INVALID_PLOT},
      {"piTavlix { loadGogFile { plotId: 1 gogFilename: \"/nonexistent/none.gog\" } }", {"508.0"},
       hostFailed("LoadGogFile")},
      {"piTavlix { loadGogFile { plotId: 77 gogFilename: \"" + gog_ + "\" } }", {}, INVALID_PLOT},
      {"piTavlix { isGogShown: 99 }", {}, INVALID_GOG},
      {"piTavlix { getGogFilename: 99 }", {}, INVALID_GOG},
      {"piTavlix { getGOGOverrideColor: 99 }", {}, INVALID_GOG},
      {"piTavlix { showGogFile { gogFile: 99 } }", {}, INVALID_GOG},
      {"piTavlix { setGOGOverrideColor { gogFile: 99 color: 1 } }", {}, INVALID_GOG},
      // An unknown plot unloads nothing; the host refuses an overlay of another plot.
      {"piTavlix { unloadGogFile { plotId: 77 gogFile: 7 } }", {}, INVALID_PLOT},
      {"piTavlix { unloadGogFile { plotId: 1 gogFile: 99 } }", {}, INVALID_GOG},
      {"piTavlix { unloadGogFile { plotId: 2 gogFile: 7 } }", {"508.1"}, hostFailed("UnloadGogFile")},
      {"piTavlix { isGogShown: 7 }", {"508.3"}, "piTavlix { state: true }"},
      {"piTavlix { unloadGogFile { plotId: 1 gogFile: 7 } }", {"508.1"}, OK},
      {"piTavlix { isGogShown: 7 }", {}, INVALID_GOG},
      {"piTavlix { retrieveGogList: 1 }", {"508.5"}, "piTavlix { }"},
  }));
  // Counts in the host's own model, so an overlay left behind by one of the failed loads would
  // show here even though it had no client id.
  EXPECT_EQ(0u, model().overlays().size());
}

TEST_F(GraphicCommandsTest, OverlayIds)
{
  const std::string load = "piTavlix { loadGogFile { plotId: 1 gogFilename: \"" + gog_ + "\" suppliedId: 7 } }";
  // Braces make this a list holding the single id 7; parentheses would make seven zeros.
  EXPECT_EQ(std::vector<std::uint64_t>{7}, ids(load));
  // The same supplied id again: an automatic id.
  EXPECT_EQ(std::vector<std::uint64_t>{AUTOMATIC}, ids(load));
  // One the client did not load is paired with the next automatic id, the same every time.
  model().overlays().add(korvStandin::PlotOverlay{1, gog_, false, true, 0});
  // The repeated load above took AUTOMATIC (4294967296), so the overlay added straight to the
  // model gets 4294967297.
  const std::vector<std::uint64_t> all = {7, AUTOMATIC, AUTOMATIC + 1};
  EXPECT_EQ(all, ids("piTavlix { retrieveGogList: 1 }"));
  // Listing again must reuse the pairing; a new id for each listing would give AUTOMATIC + 2 here.
  EXPECT_EQ(all, ids("piTavlix { retrieveGogList: 1 }"));
}

// Three creations succeed and four fail. The second asks for id 3, which is already taken, and
// gets 4294967296; the third asks for none and gets the next number. Latitude 2 is beyond pi/2
// (about 1.571), and the inf and nan rows still list a request, so it is the host that judges
// coordinates. The unknown plot is turned down before that.
TEST_F(GraphicCommandsTest, GraphicsAreDrawnWithTheSchemaDefaults)
{
  runRows(inTavlix({
      {"piTavlix { createCircle { plotId: 1 centerX: 1 centerY: 2 radiusX: 3 radiusY: 4 unitsX: CU_METERS unitsY: "
       "CU_DEGREES suppliedId: 3 } }",
       {"512.0"}, "piTavlix { ids: 3 }"},
      {"piTavlix { createGeoCircle { plotId: 1 latRadians: 0.5 lonRadians: 1 radiusMeters: 100 color: 255 lineWidth: "
       "2 beginTime: 5 endTime: 9 filled: true suppliedId: 3 } }",
       {"512.1"}, "piTavlix { ids: 4294967296 }"},
      {"piTavlix { createAnimatedLine { plotId: 2 x1: 0 y1: 0 x2: 1 y2: 1 unitsX: CU_METERS unitsY: CU_METERS } }",
       {"512.2"}, "piTavlix { ids: 4294967297 }"},
      // The host refuses a latitude beyond the poles, and units that are no unit codes.
      {"piTavlix { createGeoCircle { plotId: 1 latRadians: 2 lonRadians: 0 radiusMeters: 1 } }", {"512.1"},
       hostFailed("CreateGeoCircle")},
      {"piTavlix { createCircle { plotId: 1 centerX: inf centerY: 0 radiusX: 1 radiusY: 1 unitsX: CU_METERS unitsY: "
       "CU_METERS } }",
       {"512.0"}, hostFailed("CreateCircle")},
      {"piTavlix { createAnimatedLine { plotId: 1 x1: nan y1: 0 x2: 1 y2: 1 unitsX: CU_METERS unitsY: CU_METERS } }",
       {"512.2"}, hostFailed("CreateAnimatedLine")},
      {"piTavlix { createCircle { plotId: 77 centerX: 0 centerY: 0 radiusX: 1 radiusY: 1 unitsX: CU_METERS unitsY: "
       "CU_METERS } }",
       {}, INVALID_PLOT},
  }));
  const auto& graphics = model().graphics();
  // Stops the test here if the count is wrong, since the code below indexes three handles.
  ASSERT_EQ(3u, graphics.size());
  // The predicate accepts each graphic. The indexes below rely on the handles coming back in
  // creation order: circle, geo circle, line.
  const auto drawn = graphics.handles([](const korvStandin::PlotGraphic&) { return true; });
  // Circle: units, colour 0xff10ff, not filled; centre, radii, line width 1, begin 0, end -1.
  const korvStandin::PlotGraphic& circle = *graphics.find(drawn[0]);
  EXPECT_EQ((std::vector<int>{20, 11, 0xff10ff, 0}), circle.ints);
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 1, 0, -1}), circle.doubles);
  const korvStandin::PlotGraphic& geo = *graphics.find(drawn[1]);
  // This command set colour, fill, line width and both times itself, so these values show that
  // given fields win over the defaults. There are no unit codes because the command takes radians
  // and metres.
  EXPECT_EQ((std::vector<int>{255, 1}), geo.ints);
  EXPECT_EQ((std::vector<double>{0.5, 1, 100, 2, 5, 9}), geo.doubles);
  // Animated line: stipples 0xff00 and 0xff, colours 0xff7300ff and 0x47ffff, no shifting, end -1.
  const korvStandin::PlotGraphic& line = *graphics.find(drawn[2]);
  EXPECT_EQ(2, line.plot);
  // 0xff7300ff does not fit a signed int, and a braced list rejects a narrowing constant, hence
  // the cast; the stored value is the negative int with the same bits.
  EXPECT_EQ((std::vector<int>{20, 20, 0xff00, 0xff, static_cast<int>(0xff7300ffu), 0x47ffff}), line.ints);
  // The first four numbers are the end points from the command; the other four were not given and
  // come from defaults.
  EXPECT_EQ((std::vector<double>{0, 0, 1, 1, 1, 0, 0, -1}), line.doubles);
}

// An unknown graphic never reaches the host; a refused removal keeps the id.
TEST_F(GraphicCommandsTest, RemovingGraphics)
{
  send("piTavlix { createCircle { plotId: 1 centerX: 0 centerY: 0 radiusX: 1 radiusY: 1 unitsX: CU_METERS unitsY: "
       "CU_METERS suppliedId: 3 } }");
  // The refusal on plot 2 comes before the removal on plot 1, which can succeed only if id 3 is
  // still known. Repeating the removal then fails without a request, because success dropped the
  // id.
  runRows(inTavlix({
      {"piTavlix { removeGraphic { plotId: 1 graphic: 99 } }", {}, INVALID_GRAPHIC},
      {"piTavlix { removeGraphic { plotId: 77 graphic: 3 } }", {}, INVALID_PLOT},
      {"piTavlix { removeGraphic { plotId: 2 graphic: 3 } }", {"512.3"}, hostFailed("RemoveGraphic")},
      {"piTavlix { removeGraphic { plotId: 1 graphic: 3 } }", {"512.3"}, OK},
      {"piTavlix { removeGraphic { plotId: 1 graphic: 3 } }", {}, INVALID_GRAPHIC},
  }));
  EXPECT_EQ(0u, model().graphics().size());
}

}  // namespace
