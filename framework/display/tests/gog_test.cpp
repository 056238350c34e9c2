// GOG overlays and WVS files in the scene, with their observers.

#include <fstream>
#include <sstream>

#include "framework/display/PIKorvidFiles.h"
#include "framework/display/PIKorvidGOG.h"
#include "framework/display/tests/DisplayServicesTest.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace gogTestFile
{

namespace
{
using namespace displayTest;
using namespace PIKorvid;

// Writes down what it is told, as "event:handle-index".
class RecordingObserver : public GOGEventObserver
{
public:
  // A load reports the new overlay before it returns the handle, so a test cannot have set `first`
  // yet and this event reads "new other".
  void newGOG(void* gog) override { events.push_back("new " + name(gog)); }
  void preRemoveGOG(void* gog) override { events.push_back("preRemove " + name(gog)); }
  void removedGOG(void* gog) override { events.push_back("removed " + name(gog)); }
  // The comparison with `first` comes before the null check, so a null handle reads "first" while
  // `first` is still null and "null" once it has been set.
  std::string name(void* gog) { return gog == first ? "first" : gog == nullptr ? "null" : "other"; }

  std::vector<std::string> events;
  void* first = nullptr;
};

// The rows hand state on through these globals: the load rows store handles here and later rows
// pass them back. Globals also have addresses that are known when rows() builds its table, as
// expected pointers such as &gName require, and they still exist when the lambdas run.
void* gGog = nullptr;
void* gWvs = nullptr;
std::vector<void*> gList;
std::string gName;
std::ostringstream gOut;
std::istringstream gIn;
bool gFlags[3] = {};
double gOffsets[3] = {};
RecordingObserver gObserver;

class GogTest : public DisplayServicesTest
{
protected:
  void SetUp() override
  {
    DisplayServicesTest::SetUp();
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it. Its 6 + 7 + 4 = 17 bytes are the "0 17" expected from serializeGOGToStream.
    std::ofstream(dir_.file("shapes.gog")) << "start\ncircle\nend\n";
    std::ofstream(dir_.file("coast.wvs")) << "wvs\n";
    // The observer is a global, so events and a `first` handle recorded by an earlier test in the
    // same process are dropped here.
    gObserver = RecordingObserver();
  }

  // The order of the rows matters: loadGOGFile fills gGog for the rows after it, the setters
  // supply what the getters expect, and the "again" row needs the unload before it. The last two
  // strings of a row are the answers with a host and without one. The line colour is expected as a
  // signed 32-bit number: 0xFF00FF00 is 4278255360, less 4294967296 gives -16711936.
  std::vector<WrapperCase> rows()
  {
    // The lambdas run after rows() has returned, so they take copies of these paths and not
    // references.
    const std::string gog = dir_.file("shapes.gog");
    const std::string wvs = dir_.file("coast.wvs");
    const unsigned long p = platform;
    auto handle = [](void* h) { return std::string(h == nullptr ? "null" : "handle"); };
    return {
        {"registerGOGObserver", [] { return text(registerGOGObserver(&gObserver)); }, 428, RecordKind::CatchAll, {9, 1},
         {}, {}, {&gObserver}, "0", "1"},
        {"loadGOGFile", [gog, p, handle] { gGog = loadGOGFile(gog, p, true); return handle(gGog); }, 428,
         RecordKind::CatchAll, {0, 1}, {}, {gog}, {kAnyAddress, nullptr}, "handle", "null"},
        {"loadGOGFile of a missing file", [this, handle] { return handle(loadGOGFile(dir_.file("none.gog"), 0, true)); },
         428, RecordKind::CatchAll, {0, 1}, {}, {dir_.file("none.gog")}, {kAnyAddress, nullptr}, "null", "null"},
        {"getGOGHost", [] { return text(getGOGHost(gGog)); }, 428, RecordKind::CatchAll, {17}, {}, {},
         {kAnyAddress, kAnyAddress}, text(p), "0"},
        {"getGOGObject", [gog] { return text(getGOGObject(gog) == gGog && gGog != nullptr); }, 428, RecordKind::CatchAll,
         {8}, {}, {gog}, {nullptr}, "true", "false"},
        {"getGOGFilename",
         [gog] {
           // A value that matches no path, so a call that leaves gName alone reads as false and
           // not as a match left from earlier.
           gName = "none";
           // The call stands in a statement of its own because the order in which function
           // arguments are evaluated is unspecified: inside texts(), gName could be compared
           // before it was filled.
           const int status = getGOGFilename(gGog, &gName);
           return texts(status, gName == gog);
         },
         428, RecordKind::CatchAll, {14, 1}, {}, {}, {kAnyAddress, &gName}, "0 true", "1 false"},
        {"showGOGFile", [] { return text(showGOGFile(gGog, false)); }, 428, RecordKind::CatchAll, {2, 0, 1}, {}, {},
         {kAnyAddress}, "0", "1"},
        {"setGOGLineColor", [] { return text(setGOGLineColor(gGog, 0xFF00FF00)); }, 428, RecordKind::CatchAll,
         {11, 1, -16711936}, {}, {}, {kAnyAddress}, "0", "1"},
        {"setGOGFillColor", [] { return text(setGOGFillColor(gGog, 7)); }, 428, RecordKind::CatchAll, {12, 1, 7}, {},
         {}, {kAnyAddress}, "0", "1"},
        {"setGOGOrientationOffsets", [] { return text(setGOGOrientationOffsets(gGog, true, false, true, 1.0, 2.0, 3.0)); },
         428, RecordKind::CatchAll, {15, 1, 1, 0, 1}, {1.0, 2.0, 3.0}, {}, {kAnyAddress}, "0", "1"},
        {"getGOGOrientationOffsets",
         [] {
           // Cleared so that true false true and 1 2 3 must come from the host, which was given
           // them by the setGOGOrientationOffsets row. Without a host the cleared values stay.
           gFlags[0] = gFlags[1] = gFlags[2] = false;
           gOffsets[0] = gOffsets[1] = gOffsets[2] = 0.0;
           const int status = getGOGOrientationOffsets(gGog, &gFlags[0], &gFlags[1], &gFlags[2], &gOffsets[0],
                                                        &gOffsets[1], &gOffsets[2]);
           return texts(status, gFlags[0], gFlags[1], gFlags[2], gOffsets[0], gOffsets[1], gOffsets[2]);
         },
         428, RecordKind::CatchAll, {16, 1}, {}, {},
         {kAnyAddress, &gFlags[0], &gFlags[1], &gFlags[2], &gOffsets[0], &gOffsets[1], &gOffsets[2]},
         "0 true false true 1 2 3", "1 false false false 0 0 0"},
        {"serializeGOGToStream",
         [] {
           gOut.str("");
           const int status = serializeGOGToStream(gGog, gOut);
           return texts(status, gOut.str().size());
         },
         428, RecordKind::CatchAll, {7, 1}, {}, {}, {kAnyAddress, &gOut}, "0 17", "1 0"},
        {"loadGOGStream",
         [handle] {
           // str() replaces the text but leaves the state bits, so a stream already read to its
           // end would still report end of file without clear().
           gIn.clear();
           gIn.str("start\nline\nend\n");
           // The handle is not kept, so no later row unloads this overlay.
           return handle(loadGOGStream(gIn, 0));
         },
         428, RecordKind::CatchAll, {6}, {}, {}, {&gIn, kAnyAddress, nullptr}, "handle", "null"},
        {"getAllGOGObjects of both kinds",
         [] {
           gList.clear();
           const int status = getAllGOGObjects(&gList, GOG_TYPE_FINALIZED_AND_PROVISIONAL);
           return texts(status, gList.size());
         },
         428, RecordKind::CatchAll, {13, 1, 2}, {}, {}, {&gList}, "0 2", "1 0"},
        {"getAllGOGObjects provisional",
         [] {
           gList.clear();
           // Neither loaded overlay is provisional, so the answer is success with an empty list;
           // the status tells it from the failure without a host.
           const int status = getAllGOGObjects(&gList, GOG_TYPE_PROVISIONAL);
           return texts(status, gList.size());
         },
         428, RecordKind::CatchAll, {13, 1, 1}, {}, {}, {&gList}, "0 0", "1 0"},
        {"loadWVSFile", [wvs, handle] { gWvs = loadWVSFile(wvs); return handle(gWvs); }, 428, RecordKind::CatchAll, {3},
         {}, {wvs}, {nullptr}, "handle", "null"},
        {"showWVSFile", [] { return text(showWVSFile(gWvs, true)); }, 428, RecordKind::CatchAll, {5, 1, 1}, {}, {},
         {kAnyAddress}, "0", "1"},
        {"showWVSFile of an overlay", [] { return text(showWVSFile(gGog, true)); }, 428, RecordKind::CatchAll, {5, 1, 1},
         {}, {}, {kAnyAddress}, "1", "1"},
        {"unloadWVSFile", [] { return text(unloadWVSFile(gWvs)); }, 428, RecordKind::CatchAll, {4, 1}, {}, {},
         {kAnyAddress}, "0", "1"},
        {"unloadGOGFile", [] { return text(unloadGOGFile(gGog)); }, 428, RecordKind::CatchAll, {1, 1}, {}, {},
         {kAnyAddress}, "0", "1"},
        {"unloadGOGFile again", [] { return text(unloadGOGFile(gGog)); }, 428, RecordKind::CatchAll, {1, 1}, {}, {},
         {kAnyAddress}, "1", "1"},
        {"removeGOGObserver", [] { return text(removeGOGObserver(&gObserver)); }, 428, RecordKind::CatchAll, {10, 1},
         {}, {}, {&gObserver}, "0", "1"},
    };
  }

  TempDir dir_;
};

TEST_F(GogTest, WrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  expectRequests(rows());
  EXPECT_EQ(display().gogs().all().size(), 1u) << "the stream's overlay stays";
}

TEST_F(GogTest, WrappersAnswerTheirPresetsWithNoHost)
{
  gGog = gWvs = nullptr;
  expectPresets(rows());
}

TEST_F(GogTest, ObserversHearNewThenPreRemoveThenRemoved)
{
  RecordingObserver a, b;
  ASSERT_EQ(registerGOGObserver(&a), 0);
  ASSERT_EQ(registerGOGObserver(&b), 0);
  EXPECT_EQ(registerGOGObserver(&a), 1) << "once only";
  void* gog = loadGOGFile(dir_.file("shapes.gog"), 0, true);
  ASSERT_NE(gog, nullptr);
  // The handle is known from here on, so the two removal events read "first" where the load read
  // "other".
  a.first = b.first = gog;
  void* wvs = loadWVSFile(dir_.file("coast.wvs"));
  ASSERT_NE(wvs, nullptr);
  ASSERT_EQ(unloadWVSFile(wvs), 0);
  ASSERT_EQ(unloadGOGFile(gog), 0);
  const std::vector<std::string> expected{"new other", "preRemove first", "removed first"};
  EXPECT_EQ(a.events, expected) << "a WVS file is no overlay for the observers";
  EXPECT_EQ(b.events, expected);
  ASSERT_EQ(removeGOGObserver(&a), 0);
  EXPECT_EQ(removeGOGObserver(&a), 1);
  loadGOGFile(dir_.file("shapes.gog"), 0, false);
  EXPECT_EQ(a.events.size(), 3u) << "a removed observer hears nothing";
  EXPECT_EQ(b.events.size(), 4u);
}

// An observer that unloads the overlay it is told of, and one that throws.
class UnloadingObserver : public GOGEventObserver
{
public:
  // Unloads from inside the notification, so the removal events are sent while the load that
  // caused them is still under way.
  void newGOG(void* gog) override { unloadGOGFile(gog); }
  void preRemoveGOG(void*) override { ++pre; }
  void removedGOG(void*) override { ++removed; }
  int pre = 0, removed = 0;
};

class ThrowingObserver : public GOGEventObserver
{
public:
  void newGOG(void*) override { throw std::runtime_error("boom"); }
  void preRemoveGOG(void*) override {}
  void removedGOG(void*) override {}
};

TEST_F(GogTest, ObserversMayCallBackAndAThrowingObserverHarmsNothing)
{
  ThrowingObserver thrower;
  UnloadingObserver unloader;
  // Registered ahead of the unloader, whose counts below show that it was told in spite of the
  // throw.
  ASSERT_EQ(registerGOGObserver(&thrower), 0);
  ASSERT_EQ(registerGOGObserver(&unloader), 0);
  // The load still returns a non-null handle although the unloader has already removed the
  // overlay, so the handle is compared and not used.
  std::string said = console([&] { EXPECT_NE(loadGOGFile(dir_.file("shapes.gog"), 0, true), nullptr); });
  EXPECT_NE(said.find("it threw: boom"), std::string::npos) << said;
  EXPECT_EQ(unloader.pre, 1);
  EXPECT_EQ(unloader.removed, 1);
  EXPECT_TRUE(display().gogs().all().empty());
  removeGOGObserver(&thrower);
  removeGOGObserver(&unloader);
}

TEST_F(GogTest, LoadedFilesListTheOverlaysAndWhatTheyAreAttachedTo)
{
  const std::string gog = dir_.file("shapes.gog");
  // The same file is loaded twice, once attached to the platform and once to nothing (0), so
  // getGOGFiles lists it twice and getAttachedGOGFiles once.
  ASSERT_NE(loadGOGFile(gog, platform, true), nullptr);
  ASSERT_NE(loadGOGFile(gog, 0, false), nullptr);
  ASSERT_NE(loadWVSFile(dir_.file("coast.wvs")), nullptr);
  std::vector<std::string> files;
  ASSERT_EQ(getGOGFiles(&files), 0);
  EXPECT_EQ(files, (std::vector<std::string>{gog, gog}));
  files.clear();
  ASSERT_EQ(getWVSFiles(&files), 0);
  EXPECT_EQ(files, std::vector<std::string>{dir_.file("coast.wvs")});
  files.clear();
  ASSERT_EQ(getAttachedGOGFiles(platform, &files), 0);
  EXPECT_EQ(files, std::vector<std::string>{gog});
  EXPECT_EQ(loadGOGFile(gog, 999, true), nullptr) << "an unknown entity to attach to";
  std::istringstream empty;
  EXPECT_EQ(loadGOGStream(empty, 0), nullptr);
}
}

}  // namespace gogTestFile
