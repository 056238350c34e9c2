/*
 * Exercises the file and directory prompts against real FOX dialogs and a temporary directory
 * tree. A test queues its answers in responder_ and then calls a prompt, which returns only when
 * its modal windows are answered; a prompt that asks again after a refusal uses up further
 * answers, in order. What a prompt remembers is read back from a registry section that the fixture
 * clears before and after. TearDown fails a test that left answers over or met a window without
 * one. The permission tests reuse the fixture but skip when run as root.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "foxwidgets/FUFileSelect.h"
#include "foxwidgets/tests/FoxTestHarness.h"

namespace
{
using foxtest::app;
using foxtest::mainWindow;
using foxtest::Responder;
using foxtest::TempDir;

// The tests compare select modes with these names; the numbers behind them are fixed here so that
// a FOX header with other values does not build.
static_assert(FX::SELECTFILE_ANY == 0 && FX::SELECTFILE_EXISTING == 1 && FX::SELECTFILE_MULTIPLE == 2,
              "FOX's file select modes");
static_assert(FX::FILEMATCH_NOESCAPE == 2 && FX::FILEMATCH_CASEFOLD == 16, "FOX's file match flags");
static_assert(FX::MBOX_OK == 0x10000000 && FX::MBOX_YES_NO == 0x30000000, "FOX's message box options");
static_assert(FX::MBOX_CLICKED_YES == 1 && FX::MBOX_CLICKED_NO == 2, "FOX's message box answers");
// The view-mode test below masks the style word with literal bits, so these two must keep their
// values.
static_assert(FX::ICONLIST_MINI_ICONS == 0x00800000 && FX::ICONLIST_BIG_ICONS == 0x01000000,
              "FOX's icon list view modes");
static_assert(FX::PLACEMENT_CURSOR == 2 && FX::PLACEMENT_OWNER == 3, "FOX's placements");

// The fixture deletes this section whole, so nothing that has to last may be stored in it.
const char* const SECTION = "FileSelectTest";

// Resolves symbolic links, so that one folder reached by two paths compares equal. A path that
// does not exist gives an empty string, so a comparison means something only if at least one side
// is known to exist.
std::string canonical(const std::string& path)
{
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// Whether the keyboard goes to `field` when its dialog has it: each window from the
// dialog down passes its focus on towards the field.
bool keyboardIn(FX::FXWindow* dialog, FX::FXWindow* field)
{
  if (field == nullptr)
    return false;
  // Climbs from the field to the dialog. Each parent must name the window just left as its focus
  // child, and one broken link gives false. Running out of parents means that the field is not
  // inside this dialog.
  for (FX::FXWindow* w = field; w != dialog; w = w->getParent())
  {
    if (w->getParent() == nullptr || w->getParent()->getFocus() != w)
      return false;
  }
  return true;
}

std::string entry(const char* section, const char* key)
{
  const char* value = app()->reg().readStringEntry(section, key, nullptr);
  return value != nullptr ? value : "<none>";
}

// gtest builds a new fixture object for each test, so the directory and the responder start fresh.
// Only the registry outlives a test, which is why it is cleared on both sides.
class FileSelect : public ::testing::Test
{
protected:
  void SetUp() override { app()->reg().deleteSection(SECTION); }
  void TearDown() override
  {
    app()->reg().deleteSection(SECTION);
    // Checked after the test body, so a box that came up unasked fails the test even where the
    // body does not look for it.
    EXPECT_EQ(responder_.unexpected(), 0);
    EXPECT_EQ(responder_.pending(), 0u) << "answers left over: a dialog did not open";
  }
  // The texts of the message boxes answered so far.
  std::vector<std::string> messages() const
  {
    // Collected anew on each call from everything seen in this test, so the list only grows. Tests
    // compare its size before and after a call, or look at its last element.
    std::vector<std::string> out;
    for (const auto& seen : responder_.seen())
    {
      // File dialogs are recorded too and are passed over here. Title and text are joined by a
      // bar, the form used in the expected strings.
      if (seen.className == "FXMessageBox")
        out.push_back(seen.title + " | " + seen.text);
    }
    return out;
  }

  TempDir dir_;
  Responder responder_;
};

TEST_F(FileSelect, OpenRemembersTheDirectoryAndTheNextDialogStartsThereResolved)
{
  ::mkdir(dir_.file("real").c_str(), 0755);
  const std::string file = dir_.write("real/track.txt");
  ASSERT_EQ(::symlink(dir_.file("real").c_str(), dir_.file("link").c_str()), 0);

  std::string result;
  int pattern = -1;
  // Queued first, because the call below does not return until the dialog is closed.
  responder_.then(foxtest::chooseFile(file));
  ASSERT_TRUE(UTILS::FURegFileOpen(&result, mainWindow(), "Open", "All Files (*)\nText (*.txt)", "Open a file",
                                   nullptr, SECTION, &pattern, 1));
  EXPECT_EQ(result, file);
  EXPECT_EQ(pattern, 1);
  // Both sides are resolved, since the temporary directory may itself lie behind a link.
  EXPECT_EQ(canonical(entry(SECTION, "Open")), canonical(dir_.file("real")));

  // Remembered through the link: shown under its resolved path.
  app()->reg().writeStringEntry(SECTION, "Open", dir_.file("link").c_str());
  std::string started;
  std::string titled;
  FX::FXuint matchMode = 0;
  // 99 is neither of the modes these tests expect, so an answer that never ran cannot pass the
  // check.
  FX::FXuint selectMode = 99;
  responder_.then(foxtest::inspectAndCancel([&](FX::FXWindow* modal) {
    auto* dialog = static_cast<FX::FXFileDialog*>(modal);
    started = dialog->getDirectory().text();
    titled = dialog->getTitle().text();
    matchMode = dialog->getMatchMode();
    selectMode = dialog->getSelectMode();
  }));
  result = "untouched";
  EXPECT_FALSE(UTILS::FURegFileOpen(&result, mainWindow(), "Open", "All Files (*)", "Again", nullptr, SECTION));
  // Cancel leaves the single result as it was, unlike the list version below, which comes back
  // empty.
  EXPECT_EQ(result, "untouched");
  EXPECT_EQ(started, canonical(dir_.file("real")));
  EXPECT_EQ(titled, "Again");
  EXPECT_TRUE(matchMode & FX::FILEMATCH_CASEFOLD);
  EXPECT_EQ(selectMode, static_cast<FX::FXuint>(FX::SELECTFILE_EXISTING));
  EXPECT_EQ(entry(SECTION, "Open"), dir_.file("link")) << "Cancel writes nothing";
}

TEST_F(FileSelect, ARemovedDirectoryIsIgnoredAndANullKeyReadsAndWritesNothing)
{
  const std::string file = dir_.write("a.txt");
  // This folder is never made, so the dialog has to start somewhere else.
  app()->reg().writeStringEntry(SECTION, "Gone", dir_.file("gone").c_str());
  std::string started;
  // The lambda looks at the dialog before it is accepted, so it sees the folder the dialog started
  // in.
  responder_.then(foxtest::chooseFile(file, [&](FX::FXFileDialog* d) { started = d->getDirectory().text(); }));
  std::string result;
  ASSERT_TRUE(UTILS::FURegFileOpen(&result, mainWindow(), "Gone", "All Files (*)", "Open", nullptr, SECTION));
  EXPECT_NE(started, dir_.file("gone"));
  EXPECT_EQ(canonical(entry(SECTION, "Gone")), canonical(dir_.path())) << "rewritten after OK";

  app()->reg().writeStringEntry(SECTION, "Kept", "/nonexistent-kept");
  responder_.then(foxtest::chooseFile(file));
  ASSERT_TRUE(UTILS::FURegFileOpen(&result, mainWindow(), nullptr, "All Files (*)", "Open", nullptr, SECTION));
  EXPECT_EQ(result, file);
  EXPECT_EQ(entry(SECTION, "Kept"), "/nonexistent-kept");
  // "Gone" and "Kept" are the two entries; a third would mean that the null key had been written
  // under some name.
  EXPECT_EQ(app()->reg().find(SECTION)->no(), 2) << "no entry added";
}

// Nothing is queued, so a dialog that opened here would also be counted as unexpected in TearDown.
// The directory prompt reports failure as 1, where the others return false.
TEST_F(FileSelect, NullResultOrOwnerShowsNothing)
{
  std::string result;
  std::vector<std::string> results;
  FX::FXString directory;
  EXPECT_FALSE(UTILS::FURegFileOpen(nullptr, mainWindow(), "k", "All Files (*)", "t", nullptr, SECTION));
  EXPECT_FALSE(UTILS::FURegFileOpen(&result, nullptr, "k", "All Files (*)", "t", nullptr, SECTION));
  EXPECT_FALSE(UTILS::FURegFileOpenMult(&results, nullptr, "k", "All Files (*)", "t", nullptr, SECTION));
  EXPECT_FALSE(UTILS::FURegFileSave(nullptr, mainWindow(), "k", "All Files (*)", "t", nullptr, SECTION));
  EXPECT_EQ(UTILS::FURegGetDirectory(&directory, nullptr), 1);
  EXPECT_FALSE(UTILS::FURegGetReadableFile(nullptr, mainWindow(), "k", "All Files (*)", "t"));
  EXPECT_FALSE(UTILS::FURegGetWritableFile(nullptr, &result, "k", "All Files (*)"));
  EXPECT_TRUE(responder_.seen().empty());
}

TEST_F(FileSelect, MultiOpenReturnsTheChosenFilesInOrderAndCancelLeavesTheListEmpty)
{
  const std::string a = dir_.write("a.log");
  const std::string b = dir_.write("b.log");
  dir_.write("c.log");
  // The stale name shows that the list is replaced and not added to.
  std::vector<std::string> results{"stale"};
  FX::FXuint selectMode = 99;
  responder_.then(foxtest::chooseFiles(dir_.path(), {"a.log", "b.log"},
                                       [&](FX::FXFileDialog* d) { selectMode = d->getSelectMode(); }));
  ASSERT_TRUE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Multi", "Logs (*.log)", "Open", nullptr, SECTION));
  EXPECT_EQ(selectMode, static_cast<FX::FXuint>(FX::SELECTFILE_MULTIPLE));
  EXPECT_EQ(results, (std::vector<std::string>{a, b}));
  EXPECT_EQ(canonical(entry(SECTION, "Multi")), canonical(dir_.path()));

  // OK with nothing chosen: true, an empty list, the entry unchanged.
  app()->reg().writeStringEntry(SECTION, "Multi", "/nonexistent-multi");
  responder_.then(foxtest::chooseFiles(dir_.path(), {}));
  EXPECT_TRUE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Multi", "Logs (*.log)", "Open", nullptr, SECTION));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(entry(SECTION, "Multi"), "/nonexistent-multi");

  // Filled again, because the call before left the list empty, which would hide a Cancel that
  // fails to clear it.
  results = {"stale"};
  responder_.then(foxtest::cancel());
  EXPECT_FALSE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Multi", "Logs (*.log)", "Open", nullptr, SECTION));
  EXPECT_TRUE(results.empty());
}

TEST_F(FileSelect, MultiOpenTakesTypedNamesAndPathsWithReturnOrOk)
{
  const std::string a = dir_.write("a.log");
  // The blank in this name matters: typed without quotes, "b log.log" has to be taken as one file
  // and not split in two.
  const std::string b = dir_.write("b log.log");
  ::mkdir(dir_.file("sub").c_str(), 0755);
  const std::string c = dir_.write("sub/c.log");
  const struct
  {
    const char* what;
    std::string typed;
    // True presses OK after typing, false sends Return.
    bool ok;
    std::vector<std::string> chosen;
  } cases[] = {
      {"a whole path and Return", a, false, {a}},
      {"a whole path and OK", a, true, {a}},
      {"a path with blanks around it", "  " + b + " ", false, {b}},
      {"names in quotes, one of them a whole path", "\"a.log\" \"" + c + "\"", true, {a, c}},
      {"a name in the folder the dialog shows", "b log.log", false, {b}},
  };
  for (const auto& row : cases)
  {
    SCOPED_TRACE(row.what);
    std::vector<std::string> results{"stale"};
    // The dialog shows the test's folder; the keyboard is in its name field.
    app()->reg().writeStringEntry(SECTION, "Typed", dir_.path().c_str());
    bool focused = false;
    responder_.then(foxtest::typeName(row.typed, row.ok, [&](FX::FXFileDialog* d) {
      // Relies on the name field being the first text field that findChild meets in the dialog.
      focused = keyboardIn(d, foxtest::findChild(d, FXMETACLASS(FX::FXTextField)));
    }));
    ASSERT_TRUE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Typed", "Logs (*.log)", "Open", nullptr, SECTION));
    EXPECT_EQ(results, row.chosen);
    EXPECT_TRUE(focused);
    // The first file decides: in the row with a and c, which lie in different folders, the folder
    // of a is remembered and not "sub".
    EXPECT_EQ(canonical(entry(SECTION, "Typed")), canonical(FX::FXPath::directory(row.chosen.front().c_str()).text()))
        << "the folder of the files chosen is remembered";
  }

  // A typed folder is opened, and a file in it chosen next.
  std::string shown;
  std::vector<std::string> results;
  // A typed folder only moves the dialog there and leaves it open, so this single call uses up two
  // answers.
  responder_.then(foxtest::typeName(dir_.file("sub"), false));
  responder_.then(foxtest::typeName("c.log", false, [&](FX::FXFileDialog* d) { shown = d->getDirectory().text(); }));
  ASSERT_TRUE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Typed", "Logs (*.log)", "Open", nullptr, SECTION));
  EXPECT_EQ(canonical(shown), canonical(dir_.file("sub")));
  EXPECT_EQ(results, std::vector<std::string>{c});

  // A name that is no file is named, and the dialog stays open for another try.
  responder_.then(foxtest::typeName("\"" + a + "\" \"missing.log\"", true));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  // One bad name refuses the whole line. The good name beside it is not carried over and is typed
  // again, which is why the result holds it just once.
  responder_.then(foxtest::typeName(a, false));
  ASSERT_TRUE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Typed", "Logs (*.log)", "Open", nullptr, SECTION));
  EXPECT_EQ(results, std::vector<std::string>{a});
  ASSERT_FALSE(messages().empty());
  // The call before chose c.log, so the dialog opened in "sub", and the bare name is looked up
  // there and not in the folder of a.
  EXPECT_EQ(messages().back(), "File Read Error | No such file:\n" + dir_.file("sub/missing.log") + "\n")
      << "named in the folder the dialog showed";

  // One that is there but no file (a named pipe) is named for what it is.
  const std::string pipe = dir_.file("sub/pipe.log");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The pipe is typed as a whole path, because choosing a has moved the remembered folder back out
  // of "sub".
  responder_.then(foxtest::typeName("\"" + a + "\" \"" + pipe + "\"", true));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  responder_.then(foxtest::typeName(a, false));
  ASSERT_TRUE(UTILS::FURegFileOpenMult(&results, mainWindow(), "Typed", "Logs (*.log)", "Open", nullptr, SECTION));
  EXPECT_EQ(results, std::vector<std::string>{a});
  // The good file typed beside the pipe is not listed; the box names only what was refused, with
  // the reason.
  EXPECT_EQ(messages().back(), "File Read Error | Not a file:\n" + pipe + ": it is a named pipe, not a file\n");
}

TEST_F(FileSelect, SingleFileDialogsTakeATypedPathWithTheKeyboardInTheirNameField)
{
  const std::string a = dir_.write("a.txt");
  bool focused = false;
  // Shared by both calls below; it runs inside the dialog, while the focus chain is still there to
  // be followed.
  const auto fieldFocused = [&](FX::FXFileDialog* d) {
    focused = keyboardIn(d, foxtest::findChild(d, FXMETACLASS(FX::FXTextField)));
  };
  std::string result;
  responder_.then(foxtest::typeName(a, false, fieldFocused));
  ASSERT_TRUE(UTILS::FURegFileOpen(&result, mainWindow(), nullptr, "All Files (*)", "Open", nullptr, SECTION));
  EXPECT_EQ(result, a);
  EXPECT_TRUE(focused);

  // Without this reset the true from the open dialog would carry over and satisfy the check on the
  // save dialog.
  focused = false;
  result.clear();
  // This file does not exist. Opening asks for an existing file, while saving has to accept a new
  // name.
  responder_.then(foxtest::typeName(dir_.file("new.txt"), false, fieldFocused));
  ASSERT_TRUE(UTILS::FURegFileSave(&result, mainWindow(), nullptr, "All Files (*)", "Save", nullptr, SECTION));
  EXPECT_EQ(result, dir_.file("new.txt"));
  EXPECT_TRUE(focused);
}

TEST_F(FileSelect, TheFileBoxWordCarriesTheViewModeBothWays)
{
  const std::string file = dir_.write("v.txt");
  // The word goes both ways: its view bits set how the dialog starts, and OK writes back the view
  // that the user left.
  unsigned int style = FX::ICONLIST_MINI_ICONS;
  FX::FXuint seenStyle = 0;
  responder_.then(foxtest::chooseFile(file, [&](FX::FXFileDialog* d) {
    seenStyle = d->getFileBoxStyle();
    // The user switches to big icons.
    d->setFileBoxStyle((d->getFileBoxStyle() & ~0x01800000u) | FX::ICONLIST_BIG_ICONS);
  }));
  std::string result;
  ASSERT_TRUE(UTILS::FURegFileOpen(&result, mainWindow(), nullptr, "All Files (*)", "Open", &style));
  // The mask covers both view bits, so the check shows that mini icons are on and big icons off,
  // and ignores the dialog's other style bits.
  EXPECT_EQ(seenStyle & 0x01800000u, 0x00800000u);
  // The whole word is compared, so none of the dialog's other style bits may leak into what the
  // caller gets back.
  EXPECT_EQ(style, 0x01000000u);

  // Cancel leaves the word alone.
  responder_.then(foxtest::cancel());
  EXPECT_FALSE(UTILS::FURegFileOpen(&result, mainWindow(), nullptr, "All Files (*)", "Open", &style));
  EXPECT_EQ(style, 0x01000000u);
}

TEST_F(FileSelect, SaveProposesTheGivenNameAndReportsThePatternLine)
{
  std::string proposed;
  FX::FXuint selectMode = 99;
  responder_.then(foxtest::inspectAndCancel([&](FX::FXWindow* modal) {
    auto* dialog = static_cast<FX::FXFileDialog*>(modal);
    // getFilename gives a whole path, so only its last part is compared with the proposed name.
    proposed = FX::FXPath::name(dialog->getFilename()).text();
    selectMode = dialog->getSelectMode();
  }));
  // For a save the string is input as well as output: the name it holds on entry is proposed in
  // the dialog.
  std::string result = "zones.alert";
  EXPECT_FALSE(UTILS::FURegFileSave(&result, mainWindow(), "Save", "Zone Files (*.alert)", "Save", nullptr, SECTION));
  EXPECT_EQ(proposed, "zones.alert");
  EXPECT_EQ(selectMode, static_cast<FX::FXuint>(FX::SELECTFILE_ANY));
  EXPECT_EQ(result, "zones.alert");

  FX::FXString patternText;
  int index = -1;
  // The pattern is switched inside the dialog, so the index and text reported afterwards must
  // follow the user's choice and not the first line.
  responder_.then(foxtest::chooseFile(dir_.file("new.alert"), [](FX::FXFileDialog* d) { d->setCurrentPattern(1); }));
  ASSERT_TRUE(UTILS::FURegFileSave(&result, mainWindow(), "Save", "All Files (*)\nZone Files (*.alert)", "Save",
                                   nullptr, SECTION, &patternText, &index));
  EXPECT_EQ(result, dir_.file("new.alert"));
  // The whole line is reported, description included, and not just the "*.alert" in its brackets.
  EXPECT_STREQ(patternText.text(), "Zone Files (*.alert)");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(canonical(entry(SECTION, "Save")), canonical(dir_.path()));
}

TEST_F(FileSelect, DirectoryDialogAnswersZeroOrOneAndNeverWritesItsDefaultKey)
{
  ::mkdir(dir_.file("start").c_str(), 0755);
  ::mkdir(dir_.file("chosen").c_str(), 0755);
  // Without a key and section the prompt falls back to this entry for its starting folder, which
  // "started" confirms below.
  app()->reg().writeStringEntry("SETTINGS", "LastDirectory", dir_.file("start").c_str());
  std::string started;
  std::string title;
  responder_.then(foxtest::chooseDirectory(dir_.file("chosen"), [&](FX::FXDirDialog* d) {
    started = d->getDirectory().text();
    title = d->getTitle().text();
  }));
  FX::FXString result;
  // Here 0 means that a directory was chosen and 1 that the prompt was cancelled, the reverse of
  // the prompts that return bool.
  EXPECT_EQ(UTILS::FURegGetDirectory(&result, mainWindow()), 0);
  EXPECT_EQ(started, dir_.file("start"));
  EXPECT_EQ(title, "Find Directory");
  EXPECT_EQ(canonical(result.text()), canonical(dir_.file("chosen")));
  EXPECT_EQ(entry("SETTINGS", "LastDirectory"), dir_.file("start"));

  responder_.then(foxtest::chooseDirectory(dir_.file("chosen")));
  // Given a key and a section the prompt does store the choice, in contrast to the default entry
  // checked just before.
  EXPECT_EQ(UTILS::FURegGetDirectory(&result, mainWindow(), "Dir", "Pick", SECTION), 0);
  EXPECT_EQ(canonical(entry(SECTION, "Dir")), canonical(dir_.file("chosen")));

  result = "untouched";
  responder_.then(foxtest::cancel());
  EXPECT_EQ(UTILS::FURegGetDirectory(&result, mainWindow(), "Dir", "Pick", SECTION), 1);
  EXPECT_STREQ(result.text(), "untouched");
  // SETTINGS is not the fixture's section, so TearDown does not remove this entry.
  app()->reg().deleteEntry("SETTINGS", "LastDirectory");
}

TEST_F(FileSelect, DefaultDirectoryEntries)
{
  const std::string file = dir_.write("plain");
  ::setenv("KORV_FOX_TEST_DIR", dir_.path().c_str(), 1);
  ::unsetenv("KORV_FOX_TEST_UNSET");
  struct Case
  {
    const char* stored;  // null: no entry
    const char* variable;
    bool force;
    // The expected return value: true if the stored entry was left alone. In these rows that takes
    // a path that exists, and force off.
    bool kept;
    // The new entry is the variable's value with "/sub" after it: a variable holding /tmp/x gives
    // /tmp/x/sub. An unset variable, or an empty variable name, adds nothing and leaves "/sub".
    std::string after;
  } cases[] = {
      {nullptr, "KORV_FOX_TEST_DIR", false, false, dir_.path() + "/sub"},
      {"/nonexistent-default", "KORV_FOX_TEST_DIR", false, false, dir_.path() + "/sub"},
      {file.c_str(), "KORV_FOX_TEST_DIR", false, true, file},
      {dir_.path().c_str(), "KORV_FOX_TEST_UNSET", true, false, "/sub"},
      {nullptr, "KORV_FOX_TEST_UNSET", false, false, "/sub"},
      {nullptr, "", false, false, "/sub"},
  };
  for (const Case& c : cases)
  {
    // Each row starts without an entry, or the path written by the row before would count as
    // stored.
    app()->reg().deleteEntry(SECTION, "Default");
    if (c.stored != nullptr)
      app()->reg().writeStringEntry(SECTION, "Default", c.stored);
    EXPECT_EQ(UTILS::setDefaultRegDirectory(mainWindow(), SECTION, "Default", c.variable, "/sub", c.force), c.kept)
        << (c.stored ? c.stored : "none") << " " << c.variable;
    EXPECT_EQ(entry(SECTION, "Default"), c.after);
  }
  ::unsetenv("KORV_FOX_TEST_DIR");

  app()->reg().writeStringEntry(SECTION, "Dir", dir_.path().c_str());
  app()->reg().writeStringEntry(SECTION, "File", file.c_str());
  app()->reg().writeStringEntry(SECTION, "Empty", "");
  EXPECT_FALSE(UTILS::initialDirectoryRegistrySettingNeeded(app(), SECTION, "Dir"));
  // An existing plain file is not enough here, although setDefaultRegDirectory above keeps one.
  EXPECT_TRUE(UTILS::initialDirectoryRegistrySettingNeeded(app(), SECTION, "File"));
  EXPECT_TRUE(UTILS::initialDirectoryRegistrySettingNeeded(app(), SECTION, "Empty"));
  EXPECT_TRUE(UTILS::initialDirectoryRegistrySettingNeeded(app(), SECTION, "Missing"));
  // A null application, section or key is treated like a missing entry: a setting is needed.
  EXPECT_TRUE(UTILS::initialDirectoryRegistrySettingNeeded(nullptr, SECTION, "Dir"));
  EXPECT_TRUE(UTILS::initialDirectoryRegistrySettingNeeded(app(), nullptr, "Dir"));
  EXPECT_TRUE(UTILS::initialDirectoryRegistrySettingNeeded(app(), SECTION, nullptr));
}

TEST_F(FileSelect, WritablePromptAppendsTheExtensionOfTheChosenPatternCaseSensitively)
{
  const FX::FXString patterns = "All Files (*)\nZone Files (*.alert)";
  // The box as messages() returns it, with the title first. The name shown is the whole path with
  // the ending already added.
  const auto nameUsed = [this](const std::string& saved) {
    return "Save Zones | The file is saved as:\n" + dir_.file(saved) +
           "\nFiles of this kind end in \".alert\"; the file type \"All Files\" keeps a name as typed.\nSave it under "
           "this name?";
  };
  struct Case
  {
    const char* typed;
    int pattern;
    // The ending is added unless the name already ends in exactly ".alert". Case counts, so
    // "zones.ALERT" becomes "zones.ALERT.alert". Pattern 0 is "*" and has no ending to add, so
    // "zones" stays.
    const char* saved;
    bool told;  ///< the name typed had an ending of its own, so the name used is shown first
  } cases[] = {
      {"zones", 1, "zones.alert", false},
      {"zones.alert", 1, "zones.alert", false},
      {"zones.ALERT", 1, "zones.ALERT.alert", true},
      {"name.txt", 1, "name.txt.alert", true},
      {"zones", 0, "zones", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.typed);
    const int pattern = c.pattern;
    // The message list runs on over all rows, so each row counts from its own start.
    const size_t before = messages().size();
    responder_.then(foxtest::chooseFile(dir_.file(c.typed), [pattern](FX::FXFileDialog* d) {
      d->setCurrentPattern(pattern);
    }));
    if (c.told)
      responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_YES));
    std::string result = "stale";
    ASSERT_TRUE(UTILS::FURegGetWritableFile(mainWindow(), &result, nullptr, patterns, true, "Save Zones"));
    EXPECT_EQ(result, dir_.file(c.saved));
    // Rows without a question must add no box; an ending put on a bare name such as "zones" is not
    // asked about.
    ASSERT_EQ(before + (c.told ? 1 : 0), messages().size());
    if (c.told)
    {
      EXPECT_EQ(nameUsed(c.saved), messages().back());
    }
  }
  // No to the name used goes back to the dialog; the name typed there next is taken.
  responder_.then(foxtest::chooseFile(dir_.file("s.prefs"), [](FX::FXFileDialog* d) { d->setCurrentPattern(1); }));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
  responder_.then(foxtest::chooseFile(dir_.file("s.prefs"), [](FX::FXFileDialog* d) { d->setCurrentPattern(0); }));
  std::string chosen;
  ASSERT_TRUE(UTILS::FURegGetWritableFile(mainWindow(), &chosen, nullptr, patterns, true, "Save Zones"));
  EXPECT_EQ(dir_.file("s.prefs"), chosen);
  // Still the question from the first round: the second round, under "All Files", asked nothing.
  EXPECT_EQ(nameUsed("s.prefs.alert"), messages().back());
  EXPECT_EQ(0u, responder_.pending());
  const size_t told = messages().size();
  // Without appending, the name stays as typed.
  responder_.then(foxtest::chooseFile(dir_.file("zones"), [](FX::FXFileDialog* d) { d->setCurrentPattern(1); }));
  std::string result;
  ASSERT_TRUE(UTILS::FURegGetWritableFile(mainWindow(), &result, nullptr, patterns, false, "Save Zones"));
  EXPECT_EQ(result, dir_.file("zones"));
  EXPECT_EQ(told, messages().size());
}

TEST_F(FileSelect, OverwriteAnsweredNoAsksAgainAndYesAccepts)
{
  const std::string existing = dir_.write("zones.alert");
  const std::string question = "Save Zones | Overwrite existing file: " + existing + "\nAre you sure?";

  responder_.then(foxtest::chooseFile(existing));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
  std::string proposedAgain;
  // Cancelling the dialog that comes back after No is what ends the call, since the prompt goes on
  // asking until it has a usable name or a Cancel.
  responder_.then(foxtest::inspectAndCancel([&](FX::FXWindow* modal) {
    proposedAgain = static_cast<FX::FXFileDialog*>(modal)->getFilename().text();
  }));
  std::string result = "stale";
  EXPECT_FALSE(UTILS::FURegGetWritableFile(mainWindow(), &result, nullptr, "Zone Files (*.alert)", true,
                                           "Save Zones"));
  // Cancel empties the result here, while FURegFileSave leaves the proposed name in place.
  EXPECT_EQ(result, "");
  EXPECT_EQ(canonical(proposedAgain), canonical(existing)) << "the dialog proposes the previous name";
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], question);

  responder_.then(foxtest::chooseFile(existing));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_YES));
  EXPECT_TRUE(UTILS::FURegGetWritableFile(mainWindow(), &result, nullptr, "Zone Files (*.alert)", true,
                                          "Save Zones"));
  EXPECT_EQ(result, existing);

  // Without the confirmation the file is taken at once.
  responder_.then(foxtest::chooseFile(existing));
  EXPECT_TRUE(UTILS::FURegGetWritableFile(mainWindow(), &result, nullptr, "Zone Files (*.alert)", true,
                                          "Save Zones", nullptr, nullptr, nullptr, false));
  // The count has not moved since the second call, so the third asked nothing.
  EXPECT_EQ(messages().size(), 2u);
}

// A path typed whole into a dialog that opened in the remembered folder: after No to
// a question the dialog comes back with that path, in its folder, as the dialog took
// it (before an ending was added), so that OK saves the file the person chose and not
// one of that name in the remembered folder.
TEST_F(FileSelect, AfterNoTheDialogComesBackWithThePathChosen)
{
  ::mkdir(dir_.file("remembered").c_str(), 0755);
  ::mkdir(dir_.file("chosen").c_str(), 0755);
  app()->reg().writeStringEntry(SECTION, "Save", dir_.file("remembered").c_str());
  const std::string existing = dir_.write("chosen/zones.alert");
  const FX::FXString patterns = "Zone Files (*.alert)\nAll Files (*)";
  const struct
  {
    const char* what;
    std::string typed;
    std::vector<FX::FXuint> answers;  // to the questions, in turn, between the dialogs
    std::string shownAgain;           // the name in the dialog that comes back
  } cases[] = {
      {"No to overwriting", existing, {FX::FXMessageBox::ID_CLICKED_NO, FX::FXMessageBox::ID_CLICKED_YES}, "zones.alert"},
      {"No to overwriting a name given its ending", dir_.file("chosen/zones"),
       {FX::FXMessageBox::ID_CLICKED_NO, FX::FXMessageBox::ID_CLICKED_YES}, "zones"},
      {"No to the name used", dir_.file("chosen/zones.txt"),
       {FX::FXMessageBox::ID_CLICKED_NO, FX::FXMessageBox::ID_CLICKED_YES}, "zones.txt"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Set again for each row, because the save in the row before may have moved the remembered
    // folder.
    app()->reg().writeStringEntry(SECTION, "Save", dir_.file("remembered").c_str());
    std::string folder, name;
    // Four answers serve the one call below: the typed path, No, OK on the dialog that comes back,
    // and Yes.
    responder_.then(foxtest::typeName(c.typed, true));
    responder_.then(foxtest::click(c.answers[0]));
    // OK on the dialog as it comes back, nothing typed.
    responder_.then([&](FX::FXWindow* modal) {
      auto* dialog = static_cast<FX::FXFileDialog*>(modal);
      folder = dialog->getDirectory().text();
      name = FX::FXPath::name(dialog->getFilename()).text();
      // accept() returns an answer of its own, which is called on this window at once.
      foxtest::accept()(modal);
    });
    // OK on the unchanged name raises the same question a second time, and Yes now lets it
    // through. For "zones.txt" that is the question about "zones.txt.alert".
    responder_.then(foxtest::click(c.answers[1]));
    std::string result;
    ASSERT_TRUE(UTILS::FURegGetWritableFile(mainWindow(), &result, "Save", patterns, true, "Save Zones", nullptr,
                                            SECTION));
    EXPECT_EQ(canonical(folder), canonical(dir_.file("chosen")));
    EXPECT_EQ(name, c.shownAgain);
    // Only the folder is compared, since the saved name differs from row to row. A result in
    // "remembered" would mean that the typed path was lost after No.
    EXPECT_EQ(canonical(FX::FXPath::directory(result.c_str()).text()), canonical(dir_.file("chosen")));
    EXPECT_EQ(0u, responder_.pending());
  }
  // A name proposed by the caller opens in the remembered folder.
  app()->reg().writeStringEntry(SECTION, "Save", dir_.file("remembered").c_str());
  std::string folder, name;
  responder_.then(foxtest::inspectAndCancel([&](FX::FXWindow* modal) {
    auto* dialog = static_cast<FX::FXFileDialog*>(modal);
    folder = dialog->getDirectory().text();
    name = FX::FXPath::name(dialog->getFilename()).text();
  }));
  // A bare name with no folder of its own, so the remembered folder has to supply one.
  std::string result = "proposed.alert";
  EXPECT_FALSE(UTILS::FURegGetWritableFile(mainWindow(), &result, "Save", patterns, true, "Save Zones", nullptr,
                                           SECTION));
  EXPECT_EQ(canonical(folder), canonical(dir_.file("remembered")));
  EXPECT_EQ(name, "proposed.alert");
}

TEST_F(FileSelect, WriteCheckRefusesDirectoriesBareNamesAndMissingDirectories)
{
  ::mkdir(dir_.file("folder").c_str(), 0755);
  // A bare name such as "zones" has an empty directory part, which is refused as missing; its
  // message therefore ends right after the colon.
  struct Case
  {
    std::string path;
    std::string message;  // empty: no message
    bool ok;
  } cases[] = {
      {dir_.file("folder"), "File Write Error | Unable to overwrite existing item: " + dir_.file("folder") +
                                "\nItem is not a valid file.", false},
      {"zones", "File Write Error | Directory does not exist: ", false},
      {dir_.file("missing/zones"), "File Write Error | Directory does not exist: " + dir_.file("missing"), false},
      {dir_.file("new.alert"), "", true},
      // A path that is itself a format is shown as it is.
      {dir_.file("%s%n%x"), "", true},
      {dir_.file("%s/x"), "File Write Error | Directory does not exist: " + dir_.file("%s"), false},
  };
  for (const Case& c : cases)
  {
    const std::size_t before = messages().size();
    // An answer is queued only where a box is expected. A box in another row would find none and
    // be reported as unexpected in TearDown.
    if (!c.message.empty())
      responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
    EXPECT_EQ(UTILS::FUCheckWritableFilename(mainWindow(), c.path.c_str(), "t", false), c.ok) << c.path;
    if (c.message.empty())
    {
      EXPECT_EQ(messages().size(), before) << c.path;
    }
    else
    {
      ASSERT_EQ(messages().size(), before + 1) << c.path;
      EXPECT_EQ(messages().back(), c.message);
    }
  }
  // With no answers queued these refusals have to be silent: an empty path, a null path, a null
  // title and a null owner.
  EXPECT_FALSE(UTILS::FUCheckWritableFilename(mainWindow(), "", "t", false));
  EXPECT_FALSE(UTILS::FUCheckWritableFilename(mainWindow(), nullptr, "t", false));
  EXPECT_FALSE(UTILS::FUCheckWritableFilename(mainWindow(), dir_.file("x").c_str(), nullptr, false));
  EXPECT_FALSE(UTILS::FUCheckWritableFilename(nullptr, dir_.file("x").c_str(), "t", false));
  // Compared with what access() says and not with a fixed true, so the check holds for whichever
  // user runs it.
  EXPECT_EQ(UTILS::FUIsWritable(dir_.path().c_str()), ::access(dir_.path().c_str(), W_OK) == 0);
}

TEST(FilePatterns, PatternsOfALine)
{
  // The last pair of brackets wins, so "Text (*.a) (*.b)" gives "*.b". A line without a proper
  // pair comes back whole, as "odd )(" does.
  const std::pair<const char*, const char*> cases[] = {
      {"Text (*.a) (*.b)", "*.b"}, {"*.txt", "*.txt"}, {"All Files (*)", "*"},
      {"Zone Files (*.alert)", "*.alert"}, {"odd )(", "odd )("}, {"", ""}, {"Both (*.a,*.b)", "*.a,*.b"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(FUGetPatterns_(c.first).text(), c.second) << c.first;
}

TEST(FilePatterns, FirstExtension)
{
  // In these cases the dot has to be the second character: "x.txt" gives ".txt", but "ab.c" gives
  // nothing. The ending stops at a comma or bar, so "*.prefs,*.pre" gives ".prefs". Wildcard
  // characters within the ending, as in "*.a?c" or "*.[ch]", give an empty string, because no
  // literal ending could be added to a name.
  const std::pair<const char*, const char*> cases[] = {
      {"*.alert", ".alert"}, {"*.prefs,*.pre", ".prefs"}, {"*.a|*.b", ".a"}, {"*.", "."}, {"x.txt", ".txt"},
      {"*.a?c", ""},         {"*", ""},                   {"a", ""},          {"", ""},   {"ab.c", ""},
      {"*.[ch]", ""},        {"*.a^", ""},                {"*.!a", ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(FUFirstExtension_(c.first).text(), c.second) << c.first;
}

// The permission cases need a user whose rights the kernel checks: as root they run in
// a second CTest entry, through setpriv as an unprivileged user.
class FileSelectUnprivileged : public FileSelect
{
protected:
  void SetUp() override
  {
    // A skip in SetUp keeps the test body from running, but TearDown still runs; with nothing
    // queued and nothing seen its checks hold.
    if (foxtest::runningAsRoot())
      GTEST_SKIP() << "run as root: covered by foxwidgets_tests_unprivileged";
    FileSelect::SetUp();
  }
};

TEST_F(FileSelectUnprivileged, AnUnreadableFileIsNamedAndTheDialogComesBack)
{
  // Mode 0200 leaves the owner the right to write but not to read, so the file can be chosen in
  // the dialog and then fails the read check.
  const std::string locked = dir_.write("locked.txt");
  ::chmod(locked.c_str(), 0200);
  responder_.then(foxtest::chooseFile(locked));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  std::string startedAgain;
  // The third answer goes to the dialog that opens again after the error box, and its Cancel ends
  // the call.
  responder_.then(foxtest::inspectAndCancel([&](FX::FXWindow* modal) {
    startedAgain = static_cast<FX::FXFileDialog*>(modal)->getDirectory().text();
  }));
  std::string result = "stale";
  EXPECT_FALSE(UTILS::FURegGetReadableFile(&result, mainWindow(), "Read", "All Files (*)", "Open", nullptr, SECTION));
  // Neither the stale text nor the unreadable path may be left in the result.
  EXPECT_EQ(result, "");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "File Read Error | Unable to read file due to insufficient access privileges: " + locked);
  EXPECT_EQ(canonical(startedAgain), canonical(dir_.path())) << "the directory of the unreadable file";
}

TEST_F(FileSelectUnprivileged, OfThreeFilesTheUnreadableSecondIsNamedOnce)
{
  const std::string a = dir_.write("1.txt");
  const std::string b = dir_.write("2.txt");
  const std::string c = dir_.write("3.txt");
  ::chmod(b.c_str(), 0200);
  // Only the second file is locked, so the prompt has to pick the readable ones out of the middle
  // of a choice and not give up on the whole.
  responder_.then(foxtest::chooseFiles(dir_.path(), {"1.txt", "2.txt", "3.txt"}));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  std::vector<std::string> results;
  ASSERT_TRUE(UTILS::FURegGetReadableFileMult(&results, mainWindow(), nullptr, "All Files (*)", "Open"));
  // Some readable files are enough for success: they come back in the order chosen, and the dialog
  // does not open again.
  EXPECT_EQ(results, (std::vector<std::string>{a, c}));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0],
            "File Read Error | Unable to read the following files due to insufficient access privileges:\n" + b + "\n");

  // None readable: the other message, then the dialog again.
  ::chmod(a.c_str(), 0200);
  // Both chosen files are now locked. With nothing left to return the call does not finish after
  // the box, so a third answer is needed to cancel the dialog that follows.
  responder_.then(foxtest::chooseFiles(dir_.path(), {"1.txt", "2.txt"}));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  responder_.then(foxtest::cancel());
  EXPECT_FALSE(UTILS::FURegGetReadableFileMult(&results, mainWindow(), nullptr, "All Files (*)", "Open"));
  EXPECT_TRUE(results.empty());
  // One box for this call and one for the call before: the two locked files share a single
  // message.
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[1], "File Read Error | Unable to read any of the selected files due to insufficient access "
                           "privileges:\n" + a + "\n" + b + "\n");
}

TEST_F(FileSelectUnprivileged, UnwritableDirectoryOrFileIsRefusedAndTheNameProposedAgain)
{
  ::mkdir(dir_.file("ro").c_str(), 0755);
  const std::string lockedFile = dir_.write("locked.alert");
  ::chmod(lockedFile.c_str(), 0444);
  ::chmod(dir_.file("ro").c_str(), 0555);

  // Mode 0555 lets the folder be entered and listed but not written to, and it holds no "zones",
  // so the refusal concerns the directory and not a file.
  responder_.then(foxtest::chooseFile(dir_.file("ro/zones"), [](FX::FXFileDialog* d) { d->setCurrentPattern(0); }));
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  std::string proposedAgain;
  responder_.then(foxtest::inspectAndCancel([&](FX::FXWindow* modal) {
    proposedAgain = static_cast<FX::FXFileDialog*>(modal)->getFilename().text();
  }));
  std::string result;
  EXPECT_FALSE(UTILS::FURegGetWritableFile(mainWindow(), &result, nullptr, "Zone Files (*.alert)", true, "Save"));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0],
            "File Write Error | Unable to write to directory due to insufficient access privileges: " + dir_.file("ro"));
  // The ending that belongs to the pattern is not in the proposed name.
  EXPECT_EQ(proposedAgain, dir_.file("ro/zones")) << "the path as it was typed, in its folder";

  // One answer is queued, so a file without write permission has to be refused in a single box,
  // with no question about overwriting before it.
  responder_.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_OK));
  EXPECT_FALSE(UTILS::FUCheckWritableFilename(mainWindow(), lockedFile.c_str(), "Save", true));
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[1],
            "File Write Error | Unable to overwrite file due to insufficient access privileges: " + lockedFile);
}
}
