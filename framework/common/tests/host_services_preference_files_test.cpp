// Preference and hot-key files: the wrappers' requests and the host's files.

#include <fstream>

#include "framework/common/PIActions.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/common/PIPreferenceFiles.h"
#include "framework/common/tests/host_services_table.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace hostServicesPreferenceFilesTestFile
{

namespace
{
using hostServicesTest::HostServicesTest;
using hostServicesTest::none;
using hostServicesTest::TempDir;
using hostServicesTest::text;
using hostServicesTest::WrapperCase;
using korvStandin::RecordKind;

// Directory of the running test. fileRows() is a free function and cannot reach the fixture's
// member, so SetUp publishes the path here before any row is built.
std::string g_dir;

// Order counts: a file is saved before the row that loads it, while "missing" is never written.
// Loads send a sub-operation and a preset answer of 1, {0, 1} or {11, 1}; the saves return
// nothing, so they send the sub-operation alone and have empty answers. The lambdas copy the
// paths, since the locals are gone when the rows run.
std::vector<WrapperCase> fileRows()
{
  const std::string prefs = g_dir + "/korvid.prefs";
  const std::string keys = g_dir + "/korvid.hotkeys";
  const std::string missing = g_dir + "/missing";
  return {
      {"loadPrefsFile of a missing file", [missing] { return text(PICommon::loadPrefsFile(missing)); }, 321,
       RecordKind::CatchAll, {0, 1}, {}, {missing}, {}, "1", "1"},
      {"savePrefsFile", none([prefs] { PICommon::savePrefsFile(prefs); }), 321, RecordKind::CatchAll, {1}, {},
       {prefs}, {}, "", ""},
      {"loadPrefsFile", [prefs] { return text(PICommon::loadPrefsFile(prefs)); }, 321, RecordKind::CatchAll, {0, 1},
       {}, {prefs}, {}, "0", "1"},
      {"loadPrefsFile with an empty path", [] { return text(PICommon::loadPrefsFile("")); }, 321,
       RecordKind::CatchAll, {0, 1}, {}, {""}, {}, "1", "1"},
      {"loadHotKeyFile of a missing file", [missing] { return text(PICommon::loadHotKeyFile(missing)); }, 319,
       RecordKind::CatchAll, {11, 1}, {}, {missing}, {}, "1", "1"},
      {"saveHotKeyFile", none([keys] { PICommon::saveHotKeyFile(keys); }), 319, RecordKind::CatchAll, {12}, {},
       {keys}, {}, "", ""},
      {"loadHotKeyFile", [keys] { return text(PICommon::loadHotKeyFile(keys)); }, 319, RecordKind::CatchAll, {11, 1},
       {}, {keys}, {}, "0", "1"},
  };
}

// Gives each test a temporary directory of its own, on top of the host fixture.
class PreferenceFilesTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    g_dir = dir.path();
    // With an empty path the rows would build names such as "/korvid.prefs" and write to the root
    // directory, so the test stops here instead.
    ASSERT_FALSE(g_dir.empty());
  }
  // Replaces any earlier content, which lets the loops below reuse one file name. Binary mode
  // keeps the newlines as given, and the stream is closed on return, so the content is on file
  // before a load reads it.
  void write(const std::string& path, const std::string& content)
  {
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  TempDir dir;
};

TEST_F(PreferenceFilesTest, FileWrappersSendTheirRecordsAndReadTheHostsAnswers) { expectRequests(fileRows()); }

TEST_F(PreferenceFilesTest, FileWrappersAnswerTheirPresetsWithNoHost) { expectPresets(fileRows()); }

TEST_F(PreferenceFilesTest, SavingThenLoadingTheHotKeyFileRestoresTheBindings)
{
  // Created in advance so that the bindings below refer to existing actions.
  for (const char* action : {"Viewport Action 1", "Viewport Action 2", "Show DIS"})
    ASSERT_EQ(PICommon::createAction("G", action, nullptr), 0);
  ASSERT_EQ(PICommon::setHotKey("Viewport Action 1", PICommon::parseAccelerator("Ctrl-x"), 0), 0);
  // A second key for the same action at position 1; the file has to keep positions apart as well
  // as actions.
  ASSERT_EQ(PICommon::setHotKey("Viewport Action 1", PICommon::parseAccelerator("Shift-F3"), 1), 0);
  ASSERT_EQ(PICommon::setHotKey("Viewport Action 2", PICommon::parseAccelerator("k"), 0), 0);
  ASSERT_EQ(PICommon::setHotKey("Show DIS", PICommon::parseAccelerator("["), 0), 0);
  // A copy, not a reference, as the rebinding below must not change what is compared.
  const auto saved = view().actions().bindings();
  const std::string path = dir.file("hot keys.txt");
  PICommon::saveHotKeyFile(path);

  // Rebind everything differently, then load.
  ASSERT_EQ(PICommon::setHotKey("Show DIS", PICommon::parseAccelerator("Ctrl-x"), 0), 0);
  ASSERT_EQ(PICommon::setHotKey("Viewport Action 2", 0, 0), 0);
  // Position 3 is not in the saved file. It must be empty after the load, which shows that a file
  // replaces the bindings and is not merged into them.
  ASSERT_EQ(PICommon::setHotKey("Viewport Action 2", PICommon::parseAccelerator("Alt-Tab"), 3), 0);
  ASSERT_EQ(PICommon::loadHotKeyFile(path), 0);

  const auto loaded = view().actions().bindings();
  // Must hold before the loop, which indexes both lists with the same i and so also requires the
  // same order.
  ASSERT_EQ(loaded.size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i)
  {
    EXPECT_EQ(loaded[i].action, saved[i].action);
    EXPECT_EQ(loaded[i].position, saved[i].position);
    EXPECT_EQ(loaded[i].key, saved[i].key);
  }
  EXPECT_EQ(PICommon::getActionForHotKey(PICommon::parseAccelerator("[")), "Show DIS");
  EXPECT_EQ(PICommon::getHotKey("Viewport Action 2", 3), 0u);
}

TEST_F(PreferenceFilesTest, AHotKeyFileMayBindActionsThatDoNotExistYet)
{
  const std::string path = dir.file("keys");
  // After the header, a line holds action, position and accelerator separated by tabs. The doubled
  // backslash puts a backslash and a t into the file, the escape for a tab inside a name, and the
  // blank line is skipped.
  write(path, "korvid-standin hot keys 1\nViewport Action 7\t0\tCtrl-x\n\nName\\twith tab\t2\tF5\n");
  ASSERT_EQ(PICommon::loadHotKeyFile(path), 0);
  EXPECT_EQ(PICommon::getActionForHotKey(PICommon::parseAccelerator("F5")), "Name\twith tab");
  // The plug-in creates its action later and finds its key already bound.
  ASSERT_EQ(PICommon::createAction("Viewport HotKeys", "Viewport Action 7", nullptr), 0);
  // The answer 2 reports a key that was already there: the default "k" is not applied and Ctrl-x
  // from the file stays.
  EXPECT_EQ(PICommon::initializeHotKey("Viewport Action 7", PICommon::parseAccelerator("k")), 2);
  EXPECT_EQ(PICommon::getHotKey("Viewport Action 7", 0), PICommon::parseAccelerator("Ctrl-x"));
}

TEST_F(PreferenceFilesTest, AMalformedHotKeyFileIsRefusedAndChangesNothing)
{
  ASSERT_EQ(PICommon::createAction("G", "Kept", nullptr), 0);
  // The one binding that has to survive each refused file.
  ASSERT_EQ(PICommon::setHotKey("Kept", PICommon::parseAccelerator("k"), 0), 0);
  struct Case
  {
    const char* what;
    // A string rather than a pointer, because header + "..." makes a temporary that would be gone
    // before the loop reads it.
    std::string content;
  };
  const std::string header = "korvid-standin hot keys 1\n";
  // Covers the header, the field count, each of the three fields, escapes and duplicates. The
  // position 12345678901 is made of digits but lies beyond a 32-bit int. The last case has a valid
  // first line, so it fails if bindings are applied while the file is still being read.
  const Case cases[] = {
      {"empty file", ""},
      {"wrong header", "korvid-standin hot keys 2\nA\t0\tx\n"},
      {"two fields", header + "A\t0\n"},
      {"four fields", header + "A\t0\tx\textra\n"},
      {"empty action", header + "\t0\tx\n"},
      {"negative position", header + "A\t-1\tx\n"},
      {"position not a number", header + "A\tfirst\tx\n"},
      {"position too long", header + "A\t12345678901\tx\n"},
      {"not an accelerator", header + "A\t0\tHyper-x\n"},
      {"unknown escape", header + "A\\q\t0\tx\n"},
      {"trailing backslash", header + "A\\\t0\tx\n"},
      {"key bound twice", header + "A\t0\tx\nB\t0\tx\n"},
      {"position bound twice", header + "A\t0\tx\nA\t0\ty\n"},
      {"good lines before a bad one", header + "A\t0\tx\nB\t0\n"},
  };
  for (const Case& c : cases)
  {
    const std::string path = dir.file("bad");
    write(path, c.content);
    EXPECT_EQ(PICommon::loadHotKeyFile(path), 1) << c.what;
    EXPECT_EQ(PICommon::getActionForHotKey(PICommon::parseAccelerator("k")), "Kept") << c.what;
    // Counted after each file: the state carries over between cases, so a binding that slipped in
    // is blamed on the case that caused it.
    EXPECT_EQ(view().actions().bindings().size(), 1u) << c.what;
  }
}

TEST_F(PreferenceFilesTest, SavingThenLoadingThePreferenceFileRestoresTheStoredValues)
{
  PICommon::setStoredDirectory("LastDISConfigDir", "SETTINGS", "/data/dis");
  // Tab, backslash and newline are the characters that would break the line format, so they only
  // come back intact if they are escaped on saving and restored on loading.
  PICommon::setStoredDirectory("Odd\tkey\\", "SETTINGS", "line one\nline two");
  const auto saved = view().preferences().all();
  const std::string path = dir.file("korvid.prefs");
  PICommon::savePrefsFile(path);

  PICommon::setStoredDirectory("LastDISConfigDir", "SETTINGS", "/elsewhere");
  // A value absent from the file; the comparison with saved holds only if loading drops it.
  PICommon::setStoredDirectory("New", "OTHER", "/new");
  ASSERT_EQ(PICommon::loadPrefsFile(path), 0);
  EXPECT_EQ(view().preferences().all(), saved);
  EXPECT_EQ(view().fileDialogs().storedDirectory("LastDISConfigDir", "SETTINGS"), "/data/dis");
}

TEST_F(PreferenceFilesTest, AMalformedPreferenceFileIsRefusedAndChangesNothing)
{
  PICommon::setStoredDirectory("Key", "SETTINGS", "/kept");
  // Copied before the loop, so each refused file is measured against the same state.
  const auto before = view().preferences().all();
  const std::string header = "korvid-standin preferences 1\n";
  // Field counts, an empty section, an empty key and an unknown escape; the last line ends in a
  // backslash and an x.
  const std::string cases[] = {
      "",
      "not a preference file\n",
      header + "SETTINGS\tKey\n",
      header + "SETTINGS\tKey\t/a\t/b\n",
      header + "\tKey\t/a\n",
      header + "SETTINGS\t\t/a\n",
      header + "SETTINGS\tKey\t/a\\x\n",
  };
  for (const std::string& content : cases)
  {
    const std::string path = dir.file("bad.prefs");
    write(path, content);
    EXPECT_EQ(PICommon::loadPrefsFile(path), 1) << content;
    EXPECT_EQ(view().preferences().all(), before) << content;
  }
  // A path that exists but has no content to read must be refused just like a malformed file.
  EXPECT_EQ(PICommon::loadPrefsFile(dir.path()), 1) << "a directory is not a file";
}

TEST_F(PreferenceFilesTest, AFileThatCannotBeWrittenLeavesTheOldOneAsItWas)
{
  const std::string path = dir.file("keys");
  write(path, "korvid-standin hot keys 1\nA\t0\tx\n");
  // Neither save can succeed, one for want of its parent directory and one for want of a name. The
  // function returns nothing, so the outcome is judged by what is on disk afterwards.
  PICommon::saveHotKeyFile(dir.file("no such directory/keys"));
  PICommon::saveHotKeyFile("");
  ASSERT_EQ(PICommon::loadHotKeyFile(path), 0);
  EXPECT_EQ(PICommon::getActionForHotKey(PICommon::parseAccelerator("x")), "A");
  // The missing parent directory must not be created as a side effect of the failed save.
  EXPECT_FALSE(std::filesystem::exists(dir.file("no such directory")));
}
}

}  // namespace hostServicesPreferenceFilesTestFile
