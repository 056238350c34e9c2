// File dialogs and stored directories: the wrappers' requests and the host's
// scripted dialogs with their remembered locations.

#include <sstream>

#include "framework/common/PIFileDialogs.h"
#include "framework/common/tests/host_services_table.h"
#include "framework/gui/PIWindow.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesFileDialogsTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::ParentWindow;
using hostServicesTest::WrapperCase;
using korvStandin::FileDialogs;
using korvStandin::RecordKind;

// Globals, because the rows' lambdas capture nothing. SetUp fills them for each test, before the
// table is built.
PIGUI::PIWindow* g_parent = nullptr;
// The host-side object behind `g_parent`. This is the pointer the request carries, not the address
// of the PIWindow.
const void* g_parentHandle = nullptr;

// One file type per line: a description followed by its pattern in parentheses.
const std::string kDisFilter = "DIS Model Mapping File (*.dis)\nAll Files (*)";
const std::string kGogFilter = "GOG Files (*.gog)\nAll Files (*)";

// Build the table after SetUp, since `g_parentHandle` is copied into the expected pointers here.
// ints[0] tells the kinds apart: 0 load, 1 save, 2 store a directory, 3 select a directory; load
// and save add their flag in ints[1]. The row order must match the order in which the test scripts
// its answers.
std::vector<WrapperCase> dialogRows()
{
  return {
      {"showFileLoadDialog",
       [] {
         return PICommon::showFileLoadDialog("Open DIS Model Mapping File", "LastDISModelConfigDir", kDisFilter,
                                             "SETTINGS", false, nullptr, "");
       },
       163, RecordKind::CatchAll, {0, 0}, {},
       {"Open DIS Model Mapping File", "LastDISModelConfigDir", kDisFilter, "SETTINGS", "", ""}, {nullptr},
       "/data/dis/models.dis", ""},
      {"showFileSaveDialog: flag before group, same layout",
       [] {
         // The flag comes before the group here, while showFileLoadDialog takes the group first;
         // both end up in the same places of the request.
         return PICommon::showFileSaveDialog("Save Overlay File", "LastOverlayEditorSaveFile", kGogFilter, true,
                                             "SETTINGS", nullptr, "");
       },
       163, RecordKind::CatchAll, {1, 1}, {},
       {"Save Overlay File", "LastOverlayEditorSaveFile", kGogFilter, "SETTINGS", "", ""}, {nullptr}, "", ""},
      {"setStoredDirectory",
       [] {
         // The wrapper returns nothing, so the row answers an empty text and what it really checks
         // is the request.
         PICommon::setStoredDirectory("AutoSaveGogDirDialog", "SETTINGS", "/data/gog");
         return std::string();
       },
       163, RecordKind::CatchAll, {2}, {}, {"AutoSaveGogDirDialog", "SETTINGS", "/data/gog"}, {}, "", ""},
      {"showDirectorySelectDialog: the result is strings[4]",
       [] {
         return PICommon::showDirectorySelectDialog("Select Quick-Draw Shape Directory", "AutoSaveGogDirDialog",
                                                    "SETTINGS", g_parent, "/data/quick");
       },
       163, RecordKind::CatchAll, {3}, {},
       {"Select Quick-Draw Shape Directory", "AutoSaveGogDirDialog", "SETTINGS", "/data/quick", ""},
       {g_parentHandle}, "/data/shapes", ""},
      {"showFileLoadDialog with a parent, nothing scripted: cancelled",
       [] {
         return PICommon::showFileLoadDialog("Open", "RemoteApiLoadFile", "Remote API Files (*.raf)\nAll Files (*)",
                                             "SETTINGS", false, g_parent, "");
       },
       163, RecordKind::CatchAll, {0, 0}, {},
       {"Open", "RemoteApiLoadFile", "Remote API Files (*.raf)\nAll Files (*)", "SETTINGS", "", ""},
       {g_parentHandle}, "", ""},
  };
}

class FileDialogsTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    // Wraps an object allocated by this test's host, so the window is made anew after the base
    // set-up.
    g_parent = new ParentWindow(host().objects().allocate("dialog"));
    g_parentHandle = g_parent->hostObject;
  }
  FileDialogs& dialogs() { return view().fileDialogs(); }
  // Shortens the load calls to what the tests vary: key and group, which together select the
  // stored directory, and the starting path.
  std::string load(const std::string& key, const std::string& group = "SETTINGS", const std::string& start = "")
  {
    return PICommon::showFileLoadDialog("Open", key, "All Files (*)", group, false, nullptr, start);
  }
};

TEST_F(FileDialogsTest, DialogWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  // Answers are used up in the order they were scripted: the load gets the file, the save the
  // cancel, the directory dialog "/data/shapes". setStoredDirectory opens no dialog and takes
  // none, and the last load finds the script empty and is cancelled.
  dialogs().scriptAnswer("/data/dis/models.dis");
  dialogs().scriptCancel();
  dialogs().scriptAnswer("/data/shapes");
  expectRequests(dialogRows());
  EXPECT_EQ(dialogs().scriptedLeft(), 0u);
  // Five rows but four dialogs, as setStoredDirectory is not recorded as one. Index 1 is therefore
  // the save and index 2 the directory dialog.
  ASSERT_EQ(dialogs().requests().size(), 4u);
  EXPECT_TRUE(dialogs().requests()[1].flag);
  EXPECT_EQ(dialogs().requests()[2].kind, FileDialogs::Kind::Directory);
  EXPECT_EQ(dialogs().requests()[2].parent, g_parentHandle);
}

TEST_F(FileDialogsTest, DialogWrappersAnswerTheirPresetsWithNoHost) { expectPresets(dialogRows()); }

TEST_F(FileDialogsTest, AStoredDirectoryIsOfferedNextTimeForTheSameKey)
{
  // A chosen file stores its directory, "/data/dis", which the steps below expect to be offered.
  dialogs().scriptAnswer("/data/dis/models.dis");
  ASSERT_EQ(load("LastDISModelConfigDir"), "/data/dis/models.dis");

  struct Step
  {
    const char* what;
    std::function<void()> open;
    const char* offered;
  };
  // The steps share one host and run in this order. The fourth passes "/start" and is cancelled,
  // so the fifth still gets "/data/dis". The sixth opens its dialog twice: the first takes the
  // scripted directory and the second, cancelled, shows what was stored.
  const Step steps[] = {
      {"same key and group", [this] { load("LastDISModelConfigDir"); }, "/data/dis"},
      {"another key", [this] { load("LastDISConfigDir"); }, ""},
      {"same key, another group", [this] { load("LastDISModelConfigDir", "OTHER"); }, ""},
      {"the caller's starting path wins", [this] { load("LastDISModelConfigDir", "SETTINGS", "/start"); }, "/start"},
      {"a cancelled dialog leaves the stored directory", [this] { load("LastDISModelConfigDir"); }, "/data/dis"},
      {"a directory dialog stores the directory itself",
       [] {
         PICommon::showDirectorySelectDialog("Select", "AutoSaveGogDirDialog", "SETTINGS", nullptr, "");
         PICommon::showDirectorySelectDialog("Select", "AutoSaveGogDirDialog", "SETTINGS", nullptr, "");
       },
       "/data/gog/auto"},
      {"setStoredDirectory is offered",
       [] {
         PICommon::setStoredDirectory("LastTLEConfigDir", "SETTINGS", "/data/tle");
         PICommon::showFileSaveDialog("Save", "LastTLEConfigDir", "All Files (*)", false, "SETTINGS", nullptr, "");
       },
       "/data/tle"},
  };
  dialogs().scriptCancel();  // for the steps before the directory dialog's answer
  dialogs().scriptCancel();
  dialogs().scriptCancel();
  dialogs().scriptCancel();
  dialogs().scriptCancel();
  dialogs().scriptAnswer("/data/gog/auto");
  for (const Step& step : steps)
  {
    step.open();
    // Looks at the newest request, so a step that opens two dialogs is judged by its second.
    EXPECT_EQ(dialogs().requests().back().offered, step.offered) << step.what;
  }
}

TEST_F(FileDialogsTest, AFileNameWithoutADirectoryStoresNothing)
{
  // Puts a known directory in place first; otherwise an offer of nothing could not be told from a
  // directory that was overwritten.
  PICommon::setStoredDirectory("Key", "SETTINGS", "/kept");
  dialogs().scriptAnswer("models.dis");
  EXPECT_EQ(load("Key"), "models.dis");
  // Opened only to see what is offered; with the script used up it is cancelled and changes
  // nothing.
  load("Key");
  EXPECT_EQ(dialogs().requests().back().offered, "/kept");
}

TEST_F(FileDialogsTest, OnceTheScriptIsUsedUpTheStandingAnswerAppliesOrTheDialogIsCancelled)
{
  EXPECT_EQ(load("K"), "") << "nothing scripted: cancelled";
  // A standing answer is not used up. The order of choice is the script first, then the standing
  // answer, then a cancel.
  dialogs().setStandingAnswer(std::string("/tmp/answer.raf"));
  dialogs().scriptAnswer("/first");
  EXPECT_EQ(load("K"), "/first");
  EXPECT_EQ(load("K"), "/tmp/answer.raf");
  EXPECT_EQ(load("K"), "/tmp/answer.raf");
  dialogs().scriptCancel();
  EXPECT_EQ(load("K"), "") << "a scripted cancel wins over the standing answer";
  // Taking the standing answer away brings back the cancel for an empty script.
  dialogs().setStandingAnswer(std::nullopt);
  EXPECT_EQ(load("K"), "");
}

TEST_F(FileDialogsTest, TheHostsConsoleShowsEachDialogsOutcome)
{
  std::ostringstream console;
  // The host keeps a pointer to this local stream, so it has to be reset to null before the stream
  // goes out of scope.
  host().setConsole(&console);
  dialogs().scriptAnswer("/data/a.dis");
  PICommon::showFileLoadDialog("Open DIS Model Mapping File", "K", kDisFilter, "SETTINGS", false, nullptr, "");
  // Nothing is scripted for this second dialog, which is why its line on the console says
  // cancelled and shows no path.
  PICommon::showFileSaveDialog("Save Overlay File", "K", kGogFilter, true, "SETTINGS", nullptr, "");
  host().setConsole(nullptr);
  EXPECT_EQ(console.str(),
            "korvid-standin: file dialog \"Open DIS Model Mapping File\": \"/data/a.dis\"\n"
            "korvid-standin: file dialog \"Save Overlay File\": cancelled\n");
}
}

}  // namespace hostServicesFileDialogsTestFile
