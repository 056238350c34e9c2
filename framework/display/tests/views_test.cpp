// Views and camera: the wrappers' records, the cameras of the viewports, named
// views and view files.

#include <fstream>

#include "framework/common/PIViewports.h"
#include "framework/display/PIKorvidViews.h"
#include "framework/display/tests/DisplayServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace viewsTestFile
{

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// The out parameters of the getters live at namespace scope, so a row can list their addresses as
// the pointers it expects while the lambda that fills them captures nothing.
double gA = 0.0, gB = 0.0, gC = 0.0;
// Serves both as a list to tether to and as the list to read back into, so both rows can name the
// same address.
std::vector<unsigned long> gTethered;

// The fixture adds one table of wrapper calls, which two tests use: once for the requests and the
// host's answers, once for the presets that come back without a host.
class ViewsTest : public DisplayServicesTest
{
protected:
  // A row holds its name, the call, the service and record kind, then the ints, doubles, strings
  // and pointers of the request, and last the answer with a host and the answer without one. The
  // rows build on each other: the view string expected for "north" holds the centre, range, angles
  // and field of view set by the rows above it. Moving or removing a row can therefore break later
  // ones.
  std::vector<WrapperCase> rows()
  {
    // Copied into locals because a lambda cannot capture a member by value, and capturing the
    // fixture's pointer instead would tie the row to the fixture's lifetime.
    const unsigned long p = platform;
    const unsigned long b = beam;
    return {
        {"getCurrentViewport", [] { return getCurrentViewport(); }, 418, RecordKind::CatchAll, {8}, {}, {"MainView"}, {},
         "MainView", "MainView"},
        {"setCameraCenterPos", none([] { setCameraCenterPos(0.5, -1.0, 100.0); }), 418, RecordKind::CatchAll, {12},
         {0.5, -1.0, 100.0}, {}, {}, "", ""},
        {"setCameraRAE", none([] { setCameraRAE(25000.0, 0.25, -0.75); }), 418, RecordKind::CatchAll, {13},
         {25000.0, 0.25, -0.75}, {}, {}, "", ""},
        {"getCameraCenterPos",
         [] {
           // The 7.0 marks an output nobody wrote. With no host the status is the preset 2, sent
           // as the second int, and the three sevens must come back untouched.
           gA = gB = gC = 7.0;
           // The status is taken first. Were the call written among the arguments of texts, the
           // outputs might be read before it ran, as C++ leaves the order of arguments open.
           const int status = getCameraCenterPos(&gA, &gB, &gC);
           return texts(status, gA, gB, gC);
         },
         418, RecordKind::CatchAll, {14, 2}, {}, {}, {&gA, &gB, &gC}, "0 0.5 -1 100", "2 7 7 7"},
        {"getCameraRAE",
         [] {
           gA = gB = gC = 7.0;
           const int status = getCameraRAE(&gA, &gB, &gC);
           return texts(status, gA, gB, gC);
         },
         418, RecordKind::CatchAll, {15, 2}, {}, {}, {&gA, &gB, &gC}, "0 25000 0.25 -0.75", "2 7 7 7"},
        {"getEyePosition",
         [] {
           // Only whether the latitude was written is checked here, since the position itself
           // comes out of a calculation that has a test of its own below.
           gA = 7.0;
           const int status = getEyePosition(&gA, &gB, &gC);
           return texts(status, gA != 7.0);
         },
         418, RecordKind::CatchAll, {16, 2}, {}, {}, {&gA, &gB, &gC}, "0 true", "2 false"},
        {"setViewportFov", [] { return text(setViewportFov("MainView", 60.0, false, 0.0)); }, 418, RecordKind::CatchAll,
         {19, -1, 0}, {60.0, 0.0}, {"MainView"}, {}, "0", "-1"},
        {"setViewportFov with a horizontal field", [] { return text(setViewportFov("MainView", 50.0, true, 70.0)); },
         418, RecordKind::CatchAll, {19, -1, 1}, {50.0, 70.0}, {"MainView"}, {}, "0", "-1"},
        {"setViewportFov of 180 degrees", [] { return text(setViewportFov("MainView", 180.0, false, 0.0)); }, 418,
         RecordKind::CatchAll, {19, -1, 0}, {180.0, 0.0}, {"MainView"}, {}, "1", "-1"},
        {"setViewportFov of an unknown viewport", [] { return text(setViewportFov("Nowhere", 60.0, false, 0.0)); },
         418, RecordKind::CatchAll, {19, -1, 0}, {60.0, 0.0}, {"Nowhere"}, {}, "1", "-1"},
        {"createView", none([] { createView("north"); }), 418, RecordKind::CatchAll, {1}, {}, {"north"}, {}, "", ""},
        {"getViewString", [] { return getViewString("north"); }, 418, RecordKind::CatchAll, {9}, {}, {"north"}, {},
         "view\tnorth\t0.5\t-1\t100\t25000\t0.25\t-0.75\t50\t1\t70", "north"},
        {"getViewString of an unknown view", [] { return getViewString("south"); }, 418, RecordKind::CatchAll, {9}, {},
         {"south"}, {}, "south", "south"},
        {"changeFrustum", none([] { changeFrustum(1.0, 2.0, 3.0, 4.0, "MainView", true); }), 418,
         RecordKind::CatchAll, {4, 1}, {1.0, 2.0, 3.0, 4.0}, {"MainView"}, {}, "", ""},
        {"motionFrame with no frames", none([] { motionFrame("north", 0, "MainView"); }), 418, RecordKind::CatchAll,
         {5, 0}, {}, {"north", "MainView"}, {}, "", ""},
        {"motionTime", none([] { motionTime("north", 2.5, "MainView"); }), 418, RecordKind::CatchAll, {6}, {2.5},
         {"north", "MainView"}, {}, "", ""},
        {"motionStop", none([] { motionStop("MainView"); }), 418, RecordKind::CatchAll, {7}, {}, {"MainView"}, {}, "",
         ""},
        {"changeView", none([] { changeView("north", "MainView"); }), 418, RecordKind::CatchAll, {2}, {},
         {"north", "MainView"}, {}, "", ""},
        {"cycleEyeView", none([] { cycleEyeView(true); }), 418, RecordKind::CatchAll, {0, 1}, {}, {}, {}, "", ""},
        {"deleteView", none([] { deleteView("north"); }), 418, RecordKind::CatchAll, {3}, {}, {"north"}, {}, "", ""},
        {"tetherCamera", [b] { return text(tetherCamera("MainView", b)); }, 418, RecordKind::CatchAll, {10, 1}, {},
         {"MainView"}, {kAnyAddress}, "0", "1"},
        {"getCameraTetherId", [] { return text(getCameraTetherId("MainView")); }, 418, RecordKind::CatchAll, {18}, {},
         {"MainView"}, {kAnyAddress}, text(b), "0"},
        {"getCameraCenterPos of a tethered camera: the entity's platform",
         [] {
           // This row has to stand between the tether to the beam and the rows that change the
           // tether. The answer is no longer the 0.5, -1, 100 set earlier but the place of the
           // platform.
           gA = gB = gC = 7.0;
           const int status = getCameraCenterPos(&gA, &gB, &gC);
           // In whole micro-degrees when written.
           auto degrees = [](double v) { return v == 7.0 ? v : std::round(v / kDeg * 1e6) / 1e6; };
           // The angles come back in radians, and rounding the degrees to six places hides the
           // conversion error, so the text is exactly "40" and "-75". The marker 7.0 passes
           // through unconverted, or the answer without a host would not read "2 7 7 7".
           return texts(status, degrees(gA), degrees(gB), gC);
         },
         418, RecordKind::CatchAll, {14, 2}, {}, {}, {&gA, &gB, &gC}, "0 40 -75 1000", "2 7 7 7"},
        {"tetherCamera to an unknown entity", [] { return text(tetherCamera("MainView", 999ul)); }, 418,
         RecordKind::CatchAll, {10, 1}, {}, {"MainView"}, {kAnyAddress}, "1", "1"},
        {"tetherCamera to a list",
         [p, b] {
           // Filled when the call runs and not when the table is built, because other rows share
           // this list.
           gTethered = {p, b};
           return text(tetherCamera("MainView", gTethered));
         },
         418, RecordKind::CatchAll, {20, 1}, {}, {"MainView"}, {&gTethered}, "0", "1"},
        {"tetherCamera to an empty list",
         [] {
           // An empty list is accepted and unties the camera, which the next row relies on. The
           // list is local to the lambda, so the row can only ask for some address and not for
           // this one.
           static const std::vector<unsigned long> empty;
           return text(tetherCamera("MainView", empty));
         },
         418, RecordKind::CatchAll, {20, 1}, {}, {"MainView"}, {kAnyAddress}, "0", "1"},
        {"getCameraTetherIds after untying",
         [] {
           // Starts with one id that belongs to no tether. The host must empty the list, giving
           // size 0, while without a host the 42 stays and the size is 1.
           gTethered = {42};
           const int status = getCameraTetherIds(gTethered, "MainView");
           return texts(status, gTethered.size());
         },
         418, RecordKind::CatchAll, {21, 1}, {}, {"MainView"}, {&gTethered}, "0 0", "1 1"},
        {"getCurrentViewPort", [] { return getCurrentViewPort(); }, 418, RecordKind::CatchAll, {8}, {}, {"MainView"},
         {}, "MainView", "MainView"},
    };
  }
};

// Compares the requests and the answers in the next-to-last column, which hold only if the rows
// run in the order of the table.
TEST_F(ViewsTest, WrappersSendTheirRecordsAndReadTheHostsAnswers) { expectRequests(rows()); }
// Uses the same table but its last column, so a new wrapper needs just one row to be covered both
// ways.
TEST_F(ViewsTest, WrappersAnswerTheirPresetsWithNoHost) { expectPresets(rows()); }

// Setting and reading the centre act on the current viewport, so the test switches to "Inset" and
// back and expects each camera to have kept its own numbers.
TEST_F(ViewsTest, TheCameraOfEachViewportIsItsOwn)
{
  PICommon::createViewport(1, "Inset", 0.0, 50.0, 0.0, 50.0);
  setCameraCenterPos(0.1, 0.2, 0.0);
  PICommon::setViewport("Inset");
  EXPECT_EQ(getCurrentViewport(), "Inset");
  setCameraCenterPos(-0.3, 0.4, 10.0);
  double lat = 0.0, lon = 0.0, alt = 0.0;
  ASSERT_EQ(getCameraCenterPos(&lat, &lon, &alt), 0);
  // Written with 17 significant digits, so -0.3 appears as -0.29999999999999999 and the comparison
  // is exact.
  EXPECT_EQ(texts(lat, lon, alt), "-0.29999999999999999 0.40000000000000002 10");
  PICommon::setViewport("MainView");
  ASSERT_EQ(getCameraCenterPos(&lat, &lon, &alt), 0);
  EXPECT_EQ(texts(lat, lon, alt), "0.10000000000000001 0.20000000000000001 0");
  // The field of view goes by the viewport's name and not by which one is current: "MainView" is
  // current here, yet only "Inset" changes and "MainView" stays at 45.
  EXPECT_EQ(setViewportFov("Inset", 30.0, false, 0.0), 0);
  EXPECT_EQ(display().views().findCamera("Inset")->fovDeg, 30.0);
  EXPECT_EQ(display().views().findCamera("MainView")->fovDeg, 45.0);
}

// A view is made from the current camera while that camera is tethered, then applied elsewhere, to
// show which parts of a camera a view carries.
TEST_F(ViewsTest, AViewCarriesTheCameraToAnotherViewportButNotTheTether)
{
  PICommon::createViewport(1, "Inset", 0.0, 50.0, 0.0, 50.0);
  setCameraCenterPos(0.5, 0.6, 0.0);
  setCameraRAE(1000.0, 1.0, -0.5);
  ASSERT_EQ(tetherCamera("MainView", platform), 0);
  createView("here");
  changeView("here", "Inset");
  const korvStandin::Camera* inset = display().views().findCamera("Inset");
  // Stops the test here if the viewport has no camera, since the lines below read through the
  // pointer.
  ASSERT_NE(inset, nullptr);
  EXPECT_EQ(texts(inset->latitude, inset->longitude, inset->range, inset->azimuth, inset->elevation),
            "0.5 0.59999999999999998 1000 1 -0.5");
  EXPECT_TRUE(inset->tether.empty());
  EXPECT_EQ(getCameraTetherId("MainView"), platform) << "the source camera keeps its tether";
  // A motion lands at once and is kept for the viewport.
  setCameraCenterPos(0.0, 0.0, 0.0);
  // The centre was moved to latitude 0 just before. Without that the camera would already stand at
  // the 0.5 of the view, and the next check would pass even if the motion did nothing.
  motionTime("here", 3.0, "MainView");
  EXPECT_EQ(display().views().findCamera("MainView")->latitude, 0.5);
  const korvStandin::ViewMotion& m = display().views().motions().at("MainView");
  // byFrames is false because the motion was given as a time, and the duration is the 3 passed in.
  EXPECT_EQ(texts(m.view, m.byFrames, m.duration, m.stopped), "here false 3 false");
  // Stopping marks the motion and keeps its entry; the lookup with at would throw if the entry
  // were gone.
  motionStop("MainView");
  EXPECT_TRUE(display().views().motions().at("MainView").stopped);
}

TEST_F(ViewsTest, RequestsThatCannotBeUsedChangeNothing)
{
  setCameraCenterPos(0.5, 0.5, 0.0);
  setCameraRAE(1000.0, 0.0, -1.0);
  // A copy and not a reference, so that it keeps the old values if a refused request should change
  // the camera after all.
  const korvStandin::Camera before = display().views().camera("MainView");
  const std::string said = console([] {
    setCameraCenterPos(2.0, 0.0, 0.0);                       // latitude beyond the pole
    setCameraCenterPos(std::nan(""), 0.0, 0.0);
    setCameraRAE(-5.0, 0.0, 0.0);                            // negative range
    setCameraRAE(1000.0, 0.0, 2.0);                          // elevation beyond straight up
    setCameraRAE(1000.0, std::numeric_limits<double>::infinity(), 0.0);
    changeView("missing", "MainView");
    // Both names are unknown, yet the refusal speaks of the view, as in the call before. That
    // makes the two refusals the same text and lets the host count them together.
    changeView("missing", "Nowhere");
    motionTime("missing", -1.0, "MainView");
    changeFrustum(1, 2, 3, 4, "Nowhere", false);
    createView("");
    deleteView("missing");
    cycleEyeView(false);                                     // no views to cycle through
  });
  const korvStandin::Camera& after = display().views().camera("MainView");
  // Compares range and angles as well as the centre, because the refused calls aim at both
  // setters.
  EXPECT_EQ(texts(after.latitude, after.longitude, after.range, after.azimuth, after.elevation),
            texts(before.latitude, before.longitude, before.range, before.azimuth, before.elevation));
  EXPECT_TRUE(after.frustum.empty());
  EXPECT_TRUE(display().views().all().empty());
  // One line a refusal: the second "unknown view" of changeView is the same refusal
  // again, which the host counts ("... and 1 more") instead of saying it twice.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 12) << said;
  EXPECT_NE(said.find("changeView refused: unknown view \"missing\" ... and 1 more"), std::string::npos) << said;
}

// Checks the geometry with two cases that can be worked out by hand: looking straight down, where
// only the altitude changes, and looking level, where the curve of the earth shows.
TEST_F(ViewsTest, TheEyeStandsRangeMetresFromTheCentreOppositeTheLook)
{
  // Straight down over the equator: the eye is `range` metres above the centre.
  setCameraCenterPos(0.0, 0.0, 0.0);
  // kDeg turns degrees into radians, the unit of both camera angles and of the latitude and
  // longitude that come back.
  setCameraRAE(10000.0, 0.0, -90.0 * kDeg);
  double lat = 0.0, lon = 0.0, alt = 0.0;
  ASSERT_EQ(getEyePosition(&lat, &lon, &alt), 0);
  EXPECT_NEAR(lat, 0.0, 1e-12);
  EXPECT_NEAR(lon, 0.0, 1e-12);
  EXPECT_NEAR(alt, 10000.0, 1e-6);
  // Looking north, level, from 1 km: the eye is 1 km south of the centre (one
  // kilometre of meridian at the equator is 1/110574 of a degree... checked by
  // the ellipsoid's meridian radius of curvature there, b^2/a).
  setCameraRAE(1000.0, 0.0, 0.0);
  ASSERT_EQ(getEyePosition(&lat, &lon, &alt), 0);
  // Comes to about 6335439 metres, so 1000 metres south is a latitude of about -0.000158 radians.
  const double meridianRadius = 6356752.314245179 * 6356752.314245179 / 6378137.0;
  EXPECT_NEAR(lat, -1000.0 / meridianRadius, 1e-9);
  EXPECT_NEAR(lon, 0.0, 1e-12);
  EXPECT_NEAR(alt, 0.078, 0.001) << "a level line leaves the curved earth";
}

TEST_F(ViewsTest, ViewFilesRoundTripAndABadFileChangesNothing)
{
  TempDir dir;
  setCameraCenterPos(0.5, -1.0, 100.0);
  setCameraRAE(25000.0, 0.25, -0.75);
  createView("first view");  // a name with a blank
  setCameraRAE(500.0, 1.5, -1.5);
  // Tabs part the fields of a view line, so a name that holds one comes back whole only if saving
  // escapes it and loading undoes that.
  createView("tab\there");
  ASSERT_EQ(saveViewFile(dir.file("views.txt")), 0);
  EXPECT_EQ(display().views().viewFile(), dir.file("views.txt"));
  // A copy of the map, as the views are deleted next and the loaded ones are compared with these.
  const std::map<std::string, korvStandin::Camera> saved = display().views().all();

  deleteView("first view");
  deleteView("tab\there");
  loadViewFile(dir.file("views.txt"));
  ASSERT_EQ(display().views().all().size(), 2u);
  for (const auto& v : saved)
  {
    const korvStandin::Camera* loaded = display().views().find(v.first);
    ASSERT_NE(loaded, nullptr) << v.first;
    // Compares the written lines, which covers the name and all nine numbers at once.
    EXPECT_EQ(korvStandin::Views::line(v.first, *loaded), korvStandin::Views::line(v.first, v.second));
  }

  // A good line is the word view, a name and nine numbers. The entries each break one rule, and
  // the last puts a good line before a bad one, so a loader that stored views line by line would
  // be caught with "good" already taken.
  const char* const bad[] = {
      "view\tx\t0\t0\t0\t1000\t0\t0\t45\t0\n",                 // too few numbers
      "view\tx\t0\t0\t0\t1000\t0\t0\t45\t0\t0\textra\n",     // too many
      "view\tx\t9\t0\t0\t1000\t0\t0\t45\t0\t0\n",             // latitude beyond the pole
      "view\tx\t0\t0\t0\t-1\t0\t0\t45\t0\t0\n",               // negative range
      "view\tx\t0\t0\t0\t1000\t0\t0\t200\t0\t0\n",            // field of view
      "view\tx\t0\t0\t0\t1000\t0\t0\tnan\t0\t0\n",            // not a number
      "camera\tx\t0\t0\t0\t1000\t0\t0\t45\t0\t0\n",           // not a view line
      "view\t\t0\t0\t0\t1000\t0\t0\t45\t0\t0\n",              // no name
      "view\tgood\t0\t0\t0\t1000\t0\t0\t45\t0\t0\nview\tx\\q\t0\t0\t0\t1000\t0\t0\t45\t0\t0\n",  // bad escape
  };
  for (const char* text : bad)
  {
    {
      // The inner block closes the stream, so the text is on disk before it is loaded. Binary mode
      // keeps the line ends as written, and trunc drops the text of the previous case.
      std::ofstream out(dir.file("bad.txt"), std::ios::binary | std::ios::trunc);
      out << text;
    }
    const std::string said = console([&] { loadViewFile(dir.file("bad.txt")); });
    EXPECT_NE(said.find("loadViewFile refused"), std::string::npos) << text;
    // The two views loaded above must still be there, so a refused file neither adds views nor
    // clears the old ones.
    EXPECT_EQ(display().views().all().size(), 2u) << text;
    EXPECT_EQ(display().views().find("good"), nullptr) << "nothing of a bad file is taken: " << text;
  }
  // The refused loads must not replace the remembered file name either.
  EXPECT_EQ(display().views().viewFile(), dir.file("views.txt"));
  EXPECT_NE(saveViewFile(dir.file("no/such/dir/views.txt")), 0);
}
}

}  // namespace viewsTestFile
