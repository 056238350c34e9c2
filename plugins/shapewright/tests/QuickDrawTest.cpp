// Quick drawing through the host's actions and the stand-in's mouse events, with
// HOME at a temporary folder and an empty host registry.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/common/PIActions.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/shapewright/QuickDrawManager.h"
#include "plugins/shapewright/Shape.h"
#include "plugins/shapewright/tests/EditorTestSupport.h"
#include "plugins/shapewright/tests/ShapePrototypes.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"

namespace
{
namespace fs = std::filesystem;
using OverlayEditor::QuickDrawManager;

// Listed in the order of creation, since one test compares the whole list with the host's journal.
// Other tests pick out the colours by the words "Shape Color" in the name.
const std::vector<std::string> kActionNames = {
    "Quick Free Draw",  "Quick Circle Draw",       "Quick Line Draw",         "Quick Poly Draw",
    "Quick Rectangle Draw", "Quick Triangle Draw", "Remove Last Quick Shape", "Remove All Quick Shapes",
    "Set Quick Shape Directory", "Attach Quick Shape", "Pick Attach Platform", "Red Shape Color",
    "Blue Shape Color", "Yellow Shape Color",      "Green Shape Color",       "Orange Shape Color",
    "Purple Shape Color", "White Shape Color",     "Black Shape Color"};

// Drives the quick-draw manager as a user would: an action starts a sketch, mouse events draw it
// and a right click finishes it. The finished sketch becomes a file that the host loads. The
// fixture points HOME at a folder of its own and fills a shape registry with prototypes. It
// creates the manager on first use, so a test can first change HOME, the preferences or the host
// registry.
class QuickDrawTest : public swTest::EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    display().views().camera(display().currentViewport()).range = 1000.0;
    const char* home = std::getenv("HOME");
    // Tells an unset HOME from an empty one, so that TearDown can restore either state exactly.
    hadHome_ = home != nullptr;
    savedHome_ = hadHome_ ? home : "";
    // Process id and test name keep tests that run side by side out of each other's folders.
    home_ = fs::temp_directory_path() / ("quickdraw-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
    // The folder is named here but not created; the manager makes it when it needs it.
    gogDir_ = home_ / ".config" / "Brenhold" / "gog";
    prefs_.reset(new OverlayEditor::Preferences);
    registry_.reset(new OverlayEditor::ShapeRegistry);
    swTest::registerPrototypes(*registry_, *prefs_);
  }
  void TearDown() override
  {
    // The manager was built on the preferences, the tool manager and the shape registry, so it
    // goes before them. With auto-delete on it also removes files at this point, which must happen
    // while the temporary folder still exists.
    quick_.reset();
    manager().clearMouseTool();
    registry_.reset();
    prefs_.reset();
    if (hadHome_)
      ::setenv("HOME", savedHome_.c_str(), 1);
    else
      ::unsetenv("HOME");
    fs::remove_all(home_);
    EditorTest::TearDown();
  }

  QuickDrawManager& quick()
  {
    if (!quick_)
      quick_.reset(new QuickDrawManager("OverlayEditor", *prefs_, manager(), *registry_));
    return *quick_;
  }
  korvStandin::Actions& actions() { return host().family<korvStandin::CommonViewFamily>()->actions(); }
  void run(const std::string& action)
  {
    // Makes sure the manager has registered its actions before one is executed.
    quick();
    ASSERT_EQ(0, actions().execute(action)) << action;
  }
  bool checked(const std::string& action) { return actions().find(action)->checked; }

  // Draws and finishes a sketch of the action's kind.
  void sketch(const std::string& action)
  {
    run(action);
    if (action == "Quick Free Draw")
    {
      press(100, 500);
      move(120, 500);
      move(140, 510);
      release(140, 510);
    }
    else if (action == "Quick Line Draw")
    {
      drag(100, 500, 300, 500);
    }
    else if (action == "Quick Poly Draw")
    {
      // One drag is enough for a line, but a polygon needs at least three points, so a second drag
      // adds to it.
      drag(100, 500, 300, 500);
      drag(300, 600, 310, 610);
    }
    else
    {
      drag(100, 500, 300, 600);
    }
    // The right click ends the sketch, which saves it and loads the saved file.
    rightPress(5, 5);  // drawing done
  }
  std::string registryValue(const std::string& key) { return PIGUI::PIRegistry::getValue(key); }
  // The host overlays loaded from files, in load order.
  std::vector<const korvStandin::GogOverlay*> fileOverlays()
  {
    std::vector<const korvStandin::GogOverlay*> out;
    for (void* handle : display().gogs().order())
    {
      const korvStandin::GogOverlay* overlay = display().gogs().find(handle);
      // A sketch still being drawn is also an overlay on the host, but has no file name, so it is
      // left out.
      if (!overlay->fileName.empty())
        out.push_back(overlay);
    }
    return out;
  }
  static std::string contents(const fs::path& path)
  {
    // Binary mode keeps line ends as written. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path home_;
  fs::path gogDir_;
  bool hadHome_ = false;
  std::string savedHome_;
  std::unique_ptr<OverlayEditor::Preferences> prefs_;
  std::unique_ptr<OverlayEditor::ShapeRegistry> registry_;
  // Declared last, so it would be destroyed before the objects it refers to even without the reset
  // in TearDown.
  std::unique_ptr<QuickDrawManager> quick_;
};

TEST_F(QuickDrawTest, NineteenActionsInOrderAndGreenChecked)
{
  quick();
  std::vector<std::string> created;
  for (const korvStandin::JournalEntry& entry : journal().withId(PI_SERVICE_ACTIONS))
  {
    // The journal holds other action requests as well; the first integer tells which ones create
    // an action. Their two strings are the plugin's name and the action's name.
    if (!entry.sent.ints.empty() && entry.sent.ints[0] == PI_ACTION_CREATE)
    {
      ASSERT_EQ(2u, entry.sent.strings.size());
      EXPECT_EQ("OverlayEditor", entry.sent.strings[0]);
      created.push_back(entry.sent.strings[1]);
    }
  }
  EXPECT_EQ(kActionNames, created);
  for (const std::string& name : kActionNames)
    EXPECT_EQ(name == "Green Shape Color", checked(name)) << name;
  EXPECT_EQ(0x00FF00FFu, quick().shapeColor());
}

TEST_F(QuickDrawTest, SketchesAreSavedAsNumberedFilesAndLoadedFinished)
{
  sketch("Quick Circle Draw");
  const fs::path first = gogDir_ / "Circle 1_1.gog";
  ASSERT_TRUE(fs::is_regular_file(first));
  // The default folder is stored in the registry with a closing slash.
  EXPECT_EQ(gogDir_.string() + "/", registryValue("AutoSaveGogDir"));
  EXPECT_EQ(nullptr, quick().currentShape());
  // The sketch's own live overlay is gone; the saved file is what the host shows.
  ASSERT_EQ(1u, display().gogs().order().size());
  const korvStandin::GogOverlay* saved = display().gogs().find(display().gogs().order()[0]);
  EXPECT_EQ(first.string(), saved->fileName);
  EXPECT_TRUE(saved->finalized);
  EXPECT_EQ(0u, saved->host);
  EXPECT_EQ(contents(first), saved->text);
  EXPECT_NE(std::string::npos, saved->text.find("\ncircle\n")) << saved->text;
  EXPECT_NE(std::string::npos, saved->text.find("\n3d name Circle 1\n")) << saved->text;
  EXPECT_NE(std::string::npos, saved->text.find("\nlinecolor hex 0xff00ff00\n")) << saved->text;

  sketch("Quick Line Draw");
  EXPECT_TRUE(fs::is_regular_file(gogDir_ / "Line 2_1.gog"));

  // Takes the name that the third sketch would try first, so the sketch has to move on to suffix 2
  // and leave this file alone.
  std::ofstream(gogDir_ / "Circle 3_1.gog") << "keep";
  sketch("Quick Circle Draw");
  EXPECT_TRUE(fs::is_regular_file(gogDir_ / "Circle 3_2.gog"));
  EXPECT_EQ("keep", contents(gogDir_ / "Circle 3_1.gog"));
  EXPECT_EQ((std::vector<std::string>{first.string(), (gogDir_ / "Line 2_1.gog").string(),
                                      (gogDir_ / "Circle 3_2.gog").string()}),
            quick().savedFiles());
  EXPECT_EQ(3u, quick().loadedOverlays().size());
}

TEST_F(QuickDrawTest, NoFileIsEverOverwritten)
{
  fs::create_directories(gogDir_);
  // Each file holds its own number, so an overwritten one can be told from the rest.
  for (int n = 1; n <= 101; ++n)
    std::ofstream(gogDir_ / ("Circle 1_" + std::to_string(n) + ".gog")) << n;
  sketch("Quick Circle Draw");
  EXPECT_TRUE(fs::is_regular_file(gogDir_ / "Circle 1_102.gog"));
  for (int n = 1; n <= 101; ++n)
    ASSERT_EQ(std::to_string(n), contents(gogDir_ / ("Circle 1_" + std::to_string(n) + ".gog"))) << n;
  // A folder of that name is passed over too.
  fs::create_directories(gogDir_ / "Line 2_102.gog");
  sketch("Quick Line Draw");
  EXPECT_TRUE(fs::is_regular_file(gogDir_ / "Line 2_103.gog"));
}

TEST_F(QuickDrawTest, AColourChecksItselfAndRecoloursTheSketch)
{
  run("Quick Rectangle Draw");
  // The manager owns the sketch. This pointer serves until the right click below, after which the
  // test reads the saved file instead.
  auto* sketch = dynamic_cast<OverlayEditor::BaseLineShape*>(quick().currentShape());
  ASSERT_NE(nullptr, sketch);
  EXPECT_EQ(0x00FF00FFu, sketch->lineColor());
  drag(100, 500, 300, 600);
  run("Orange Shape Color");
  for (const std::string& name : kActionNames)
  {
    if (name.find("Shape Color") != std::string::npos)
    {
      EXPECT_EQ(name == "Orange Shape Color", checked(name)) << name;
    }
  }
  // Shape colours are held as red, green, blue, alpha, while the file has the bytes reversed.
  // Orange is 0xFFAA00FF here and 0xff00aaff in the text.
  EXPECT_EQ(0xFFAA00FFu, sketch->lineColor());
  EXPECT_NE(std::string::npos, overlayText(sketch->hostOverlay()).find("linecolor hex 0xff00aaff"));
  rightPress(5, 5);
  ASSERT_EQ(1u, quick().savedFiles().size());
  EXPECT_NE(std::string::npos, contents(quick().savedFiles()[0]).find("linecolor hex 0xff00aaff"));
}

TEST_F(QuickDrawTest, RemoveLastDiscardsTheSketchOrTheNewestSavedOne)
{
  run("Remove Last Quick Shape");  // nothing saved: nothing happens
  sketch("Quick Circle Draw");
  sketch("Quick Triangle Draw");
  ASSERT_EQ(2u, quick().savedFiles().size());
  // A copy, because removing a saved shape changes the manager's own list.
  const std::vector<std::string> files = quick().savedFiles();

  // No right click follows, so the polygon is still a sketch when the remove action runs.
  run("Quick Poly Draw");
  drag(100, 500, 300, 500);
  drag(300, 600, 310, 610);
  ASSERT_NE(nullptr, quick().currentShape());
  // With a sketch under way, the action discards just that and leaves both saved files alone. It
  // also ends the drawing, so the tool manager has no valid tool afterwards.
  run("Remove Last Quick Shape");
  EXPECT_EQ(nullptr, quick().currentShape());
  EXPECT_EQ(files, quick().savedFiles());
  EXPECT_EQ(2u, display().gogs().order().size());  // the sketch left the host
  EXPECT_EQ(2u, fileOverlays().size());
  EXPECT_FALSE(manager().isValid());

  // With no sketch, the newest saved shape goes, both its overlay and its file.
  run("Remove Last Quick Shape");
  EXPECT_FALSE(fs::exists(files[1]));
  EXPECT_TRUE(fs::exists(files[0]));
  ASSERT_EQ(1u, fileOverlays().size());
  EXPECT_EQ(files[0], fileOverlays()[0]->fileName);
}

TEST_F(QuickDrawTest, AutoDeleteRemovesEverySavedFileAtTheEnd)
{
  prefs_->setAutoDelete(true);
  sketch("Quick Free Draw");
  sketch("Quick Circle Draw");
  const std::vector<std::string> files = quick().savedFiles();
  ASSERT_EQ(2u, files.size());
  // A free drawing is written with the "line" keyword.
  EXPECT_NE(std::string::npos, contents(files[0]).find("\nline\n"));
  // Takes the overlays off the host but leaves the files on disk, unlike removing the last shape.
  run("Remove All Quick Shapes");
  EXPECT_TRUE(display().gogs().order().empty());
  run("Remove Last Quick Shape");  // nothing left loaded: nothing happens
  for (const std::string& file : files)
    EXPECT_TRUE(fs::exists(file)) << file;
  // Auto-delete acts when the manager is destroyed, and covers files whose overlays were already
  // taken off the host.
  quick_.reset();
  for (const std::string& file : files)
    EXPECT_FALSE(fs::exists(file)) << file;
}

TEST_F(QuickDrawTest, WithoutHomeTheCurrentFolderIsUsed)
{
  ::unsetenv("HOME");
  const fs::path before = fs::current_path();
  // Without HOME the save folder is ".", which depends on the working directory at the moment of
  // saving. The test steps into the temporary folder for the sketch so that the file lands where
  // TearDown removes it.
  fs::current_path(home_);
  sketch("Quick Circle Draw");
  fs::current_path(before);
  EXPECT_EQ(".", registryValue("AutoSaveGogDir"));
  EXPECT_TRUE(fs::is_regular_file(home_ / "Circle 1_1.gog"));
  ASSERT_EQ(1u, quick().savedFiles().size());
  EXPECT_EQ("./Circle 1_1.gog", quick().savedFiles()[0]);
}

TEST_F(QuickDrawTest, ASketchThatWritesNothingLeavesNoFile)
{
  run("Quick Line Draw");
  // Finishes the line before any point was drawn, so there is nothing to write, and the sketch is
  // dropped instead of kept.
  rightPress(5, 5);
  EXPECT_EQ(nullptr, quick().currentShape());
  EXPECT_TRUE(quick().savedFiles().empty());
  // The folder may have been created even though no file was.
  EXPECT_TRUE(!fs::exists(gogDir_) || fs::is_empty(gogDir_));
  EXPECT_TRUE(display().gogs().order().empty());
}

TEST_F(QuickDrawTest, AFolderThatCannotBeWrittenKeepsTheSketchForTheNextSave)
{
  // This folder is never made. A folder taken from the registry is not created by the save, so
  // opening the file fails with ENOENT.
  PIGUI::PIRegistry::setValue("AutoSaveGogDir", (home_ / "missing").string());
  sketch("Quick Circle Draw");
  // A failed save keeps the sketch as the current shape, so the drawing is not lost.
  ASSERT_NE(nullptr, quick().currentShape());
  const auto& debug = host().family<korvStandin::CommonCoreFamily>()->notifications().debugLines();
  ASSERT_FALSE(debug.empty());
  EXPECT_EQ("Failed to create file " + (home_ / "missing" / "Circle 1_1.gog").string() + " for auto saving GOG: " +
                std::strerror(ENOENT) + "\n",
            debug.back().text);
  EXPECT_TRUE(quick().savedFiles().empty());
  // The folder is chosen; the next draw action saves the waiting sketch first.
  korvStandin::FileDialogs& dialogs = host().family<korvStandin::CommonViewFamily>()->fileDialogs();
  // The answer is queued before the action runs, since the dialog is answered from the script.
  dialogs.scriptAnswer(home_.string());
  run("Set Quick Shape Directory");
  ASSERT_FALSE(dialogs.requests().empty());
  EXPECT_EQ("Select Quick-Draw Shape Directory", dialogs.requests().back().caption);
  EXPECT_EQ("AutoSaveGogDirDialog", dialogs.requests().back().key);
  // The chosen folder is stored without a closing slash, and the save below must still form a
  // proper path from it.
  EXPECT_EQ(home_.string(), registryValue("AutoSaveGogDir"));
  // The waiting sketch keeps its number and becomes "Circle 1_1.gog". A new sketch, "Circle 2",
  // then starts in the same action.
  run("Quick Circle Draw");
  EXPECT_TRUE(fs::is_regular_file(home_ / "Circle 1_1.gog"));
  EXPECT_NE(nullptr, quick().currentShape());
  EXPECT_EQ("Circle 2", quick().currentShape()->name());
  // A cancelled chooser changes nothing.
  dialogs.scriptAnswer("");
  // An empty answer stands for a cancelled dialog.
  run("Set Quick Shape Directory");
  EXPECT_EQ(home_.string(), registryValue("AutoSaveGogDir"));
}

TEST_F(QuickDrawTest, AttachModeWritesSketchesRelativeToThePickedPlatform)
{
  const unsigned long alpha = platform("Alpha");
  // Puts the platform under pixels 900 to 1000 across and 100 to 200 down. The click at (950, 150)
  // hits it, the later one at (300, 300) misses.
  display().user().pixels.platforms.push_back({korvStandin::PixelRect{900, 100, 1000, 200}, alpha});
  run("Attach Quick Shape");
  EXPECT_TRUE(checked("Attach Quick Shape"));
  EXPECT_TRUE(display().screenTexts().all().empty());  // no platform picked yet
  // The action is a toggle: the first run makes the platform tool the current mouse tool, the
  // second one releases it.
  run("Pick Attach Platform");
  EXPECT_TRUE(checked("Pick Attach Platform"));
  EXPECT_EQ(&quick().platformTool(), manager().currentMouseTool());
  press(950, 150);
  release(950, 150);
  EXPECT_EQ(alpha, quick().attachPlatformId());
  ASSERT_EQ(1u, display().screenTexts().size());
  const std::string text = display().screenTexts().all().begin()->second;
  EXPECT_NE(std::string::npos, text.find("<Text>STRING(Attach To: Alpha)</Text>")) << text;
  // A position of 0 means that the text must begin with exactly this, spaces included.
  EXPECT_EQ(0u, text.find("<ScreenText> <Enabled>FLOAT64(1.0)</Enabled>                  <Text>")) << text;
  // Over empty ground: nothing changes.
  press(300, 300);
  release(300, 300);
  EXPECT_EQ(alpha, quick().attachPlatformId());
  EXPECT_EQ(1u, display().screenTexts().size());
  run("Pick Attach Platform");
  EXPECT_FALSE(checked("Pick Attach Platform"));
  EXPECT_FALSE(manager().isValid());

  sketch("Quick Circle Draw");
  ASSERT_EQ(1u, fileOverlays().size());
  EXPECT_EQ(alpha, fileOverlays()[0]->host);
  // The circle was drawn away from the platform, but is saved centred on it with zero offset.
  EXPECT_NE(std::string::npos, fileOverlays()[0]->text.find("\ncenterxy 0 0 0\n")) << fileOverlays()[0]->text;
  sketch("Quick Poly Draw");
  ASSERT_EQ(2u, fileOverlays().size());
  EXPECT_NE(std::string::npos, fileOverlays()[1]->text.find("\nxy ")) << fileOverlays()[1]->text;
  // Attached points are all written as offsets, with no "ll" line mixed in.
  EXPECT_EQ(std::string::npos, fileOverlays()[1]->text.find("\nll ")) << fileOverlays()[1]->text;

  // Attach mode off: the text goes, sketches are written unattached.
  run("Attach Quick Shape");
  EXPECT_TRUE(display().screenTexts().all().empty());
  sketch("Quick Circle Draw");
  // Host 0 and a "centerll" line show that this sketch is placed by position again, not by
  // platform.
  EXPECT_EQ(0u, fileOverlays().back()->host);
  EXPECT_NE(std::string::npos, fileOverlays().back()->text.find("\ncenterll ")) << fileOverlays().back()->text;
  quick_.reset();
  EXPECT_TRUE(display().screenTexts().all().empty());
}
}
