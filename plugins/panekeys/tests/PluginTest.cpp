// The viewport hot keys end to end: the stand-in host loads libpanekeys.so, starts
// it with an action file, and a user presses its hot keys and opens its status box.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/NotAFile.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "framework/display/PIDisplayServices.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"

namespace
{
using korvStandin::WidgetKind;
using Lines = std::vector<std::string>;

const char* const kStatusItem = "VPHK Status...\t\tDisplays status of the Viewport HotKey plug-in.";
const char* const kStatusHead = "Accepted command line parameters:\n-VPHotKey:file <filename.vfm>\n\nLoaded filename:\n  ";

// The example of the action file format, line for line.
const char* const kExample = "action 1 Ctrl-1\n"
                             "action 2 Ctrl-2 // overview keys\n"
                             "viewport 1 MainView on\n"
                             "viewport 1 Inset off\n"
                             "viewport 2 Inset on TopView frame 30\n"
                             "viewport 2 MainView change Overview time 2.5\n"
                             "viewport 3 Inset on\n"
                             "action 1 Ctrl-3\n";

std::string action(int id) { return "Viewport Action " + std::to_string(id); }

// Standard error of a start-up split into the warnings of single lines and the line
// after them that names the file (empty when there is none).
std::pair<std::string, std::string> splitSummary(const std::string& err)
{
  const std::size_t at = err.rfind("[VPHotKey] ");
  if (at == std::string::npos || (at != 0 && err[at - 1] != '\n'))
    return {err, std::string()};
  return {err.substr(0, at), err.substr(at)};
}

// The line that follows the warnings of a file with bad lines.
std::string summary(const std::string& path, int dropped, int lines, int bound)
{
  return "[VPHotKey] " + path + ": " + std::to_string(dropped) + " of " + std::to_string(lines) +
         (lines == 1 ? " line" : " lines") + " dropped (see the warnings above); " + std::to_string(bound) +
         (bound == 1 ? " hot key" : " hot keys") + " bound\n";
}
unsigned int key(const std::string& text) { return korvStandin::parseAcceleratorText(text); }

class PanekeysTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/korv-panekeys-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    newHost();
  }
  void TearDown() override
  {
    stop();
    driver_.reset();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // A fresh host (the host keeps hot-key bindings after a plug-in goes) with the
  // viewports "Inset" and "\"My Inset\"" besides "MainView", and three views.
  void newHost()
  {
    stop();
    driver_.reset();
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
    ASSERT_TRUE(view().viewports().create(0, "Inset", 0.0, 50.0, 0.0, 50.0));
    ASSERT_TRUE(view().viewports().create(0, "\"My Inset\"", 50.0, 50.0, 0.0, 50.0));
    for (const char* name : {"TopView", "Overview", "V"})
      ASSERT_TRUE(display().views().save(name, korvStandin::Camera{}));
  }

  // Loads and starts the plug-in with these options; keeps what it wrote to
  // standard output and standard error while starting. Answers StartUp's result.
  int start(const std::map<std::string, std::string>& options = {})
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    if (dir == nullptr)
    {
      ADD_FAILURE() << "KORV_PLUGIN_DIR is not set";
      return -1;
    }
    std::string error;
    plugin_ = korvStandin::LoadedPlugin::open(std::string(dir) + "/libpanekeys.so", error);
    if (plugin_ == nullptr)
    {
      ADD_FAILURE() << error;
      return -1;
    }
    plugin_->initialize(*host_);
    korvStandin::CommandLineRegistry registry;
    plugin_->configureCommandLine(registry);
    korvStandin::ParsedArguments arguments(options);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int result = plugin_->startUp(arguments);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    host_->journal().clear();
    host_->journal().setEnabled(true);
    return result;
  }
  int startWith(const std::string& path) { return start({{"file", path}}); }
  void stop()
  {
    if (plugin_ == nullptr)
      return;
    plugin_->close();
    plugin_->cleanUp();
    host_->forgetPlugin(plugin_->pluginHandle());
    plugin_.reset();
  }

  std::string file(const std::string& text, const std::string& name = "keys.vfm")
  {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The host requests since the last call, one text each: view switches and
  // motions ("view <viewport> <view>", "frames <viewport> <view> <n>", "time
  // <viewport> <view> <seconds>"), visibility ("show"/"hide <viewport>") and the
  // current viewport ("current <name>", the name the host took).
  Lines requests()
  {
    Lines out;
    for (const korvStandin::JournalEntry& entry : host_->journal().entries())
    {
      const korvStandin::RecordSnapshot& r = entry.sent;
      if (entry.serviceId == PIKorvid::PI_SERVICE_VIEWS)
      {
        const std::string what = r.strings.at(1) + " " + r.strings.at(0);
        if (r.ints.at(0) == PIKorvid::PI_VIEW_CHANGE)
          out.push_back("view " + what);
        else if (r.ints.at(0) == PIKorvid::PI_VIEW_MOTION_FRAME)
          out.push_back("frames " + what + " " + std::to_string(static_cast<unsigned int>(r.ints.at(1))));
        else if (r.ints.at(0) == PIKorvid::PI_VIEW_MOTION_TIME)
        {
          std::ostringstream text;
          text << "time " << what << " " << r.doubles.at(0);
          out.push_back(text.str());
        }
      }
      else if (entry.serviceId == 320)
      {
        out.push_back((r.ints.at(1) != 0 ? "show " : "hide ") + r.strings.at(0));
      }
      else if (entry.serviceId == 310)
      {
        out.push_back("current " + view().viewports().current());
      }
    }
    host_->journal().clear();
    return out;
  }
  // A hot-key press; answers the requests it made.
  Lines press(const std::string& accelerator)
  {
    view().actions().pressKey(key(accelerator));
    return requests();
  }
  // The ids whose actions have a hot key.
  std::vector<int> boundIds()
  {
    std::vector<int> ids;
    for (int id = 1; id <= 10; ++id)
      if (view().actions().hotKey(action(id), 0) != 0)
        ids.push_back(id);
    return ids;
  }
  // The status box's text, after choosing the status item.
  std::string status()
  {
    void* item = driver_->find(nullptr, WidgetKind::MenuItem, kStatusItem);
    if (item == nullptr || !driver_->click(item))
      return "(no status item)";
    const auto& boxes = view().feedback().messageBoxes();
    if (boxes.empty() || boxes.back().title != "Viewport HotKey Plug-in" || boxes.back().parent != nullptr)
      return "(no status box)";
    return boxes.back().message;
  }

  korvStandin::GuiFamily& gui() { return *host_->family<korvStandin::GuiFamily>(); }
  korvStandin::DisplayFamily& display() { return *host_->family<korvStandin::DisplayFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host_->family<korvStandin::CommonViewFamily>(); }

  std::string dir_;
  std::unique_ptr<korvStandin::Host> host_;
  std::unique_ptr<korvStandin::LoadedPlugin> plugin_;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
  std::string out_;
  std::string err_;
};

TEST_F(PanekeysTest, TheExampleFileBindsTwoKeysAndWarnsTwice)
{
  const std::string path = file(kExample);
  ASSERT_EQ(startWith(path), 0);
  EXPECT_EQ(out_, "[VPHotKey] Loading configuration file: " + path + "\n");
  EXPECT_EQ(err_, "WARNING [L7]: ID has not been initialized with Action command\n"
                  "WARNING [L8]: Duplicate ID, ignoring duplicate\n" +
                      summary(path, 2, 8, 2));

  EXPECT_EQ(view().actions().hotKey(action(1), 0), key("Ctrl-1"));
  EXPECT_EQ(view().actions().hotKey(action(2), 0), key("Ctrl-2"));
  EXPECT_EQ(boundIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(view().actions().actionForKey(key("Ctrl-3")), "");
  EXPECT_EQ(view().actions().find(action(1))->group, "Viewport HotKeys");

  EXPECT_EQ(press("Ctrl-2"),
            (Lines{"frames Inset TopView 30", "show Inset", "time MainView Overview 2.5", "current Inset"}));
  EXPECT_EQ(view().viewports().current(), "Inset");
  EXPECT_TRUE(view().viewports().find("Inset")->shown);

  EXPECT_EQ(press("Ctrl-1"), (Lines{"view MainView ", "show MainView", "hide Inset", "current MainView"}));
  EXPECT_FALSE(view().viewports().find("Inset")->shown);

  // Action 3 was never defined: it does nothing, not even a viewport change.
  EXPECT_EQ(view().actions().execute(action(3)), 0);
  EXPECT_EQ(press("Ctrl-3"), Lines{});
  EXPECT_EQ(requests(), Lines{});

  EXPECT_EQ(status(), kStatusHead + path + "\n\nAvailable hotkeys:\nCtrl-1\nCtrl-2");
}

// examples/panekeys, the file docs/panekeys.md starts the plug-in with.
TEST_F(PanekeysTest, TheExamplesFileBindsItsThreeKeysWithoutAWarning)
{
  const char* examples = std::getenv("KORV_EXAMPLES");
  ASSERT_NE(examples, nullptr);
  const std::string path = std::string(examples) + "/panekeys/viewports.vfm";
  ASSERT_EQ(startWith(path), 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(boundIds(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(press("Ctrl-1"), (Lines{"time MainView Harbour 2", "show MainView", "current MainView"}));
  EXPECT_EQ(press("Ctrl-2"), (Lines{"view Inset Overview", "show Inset", "frames MainView Approach 30",
                                    "current Inset"}));
  EXPECT_EQ(press("Ctrl-3"), (Lines{"hide Inset", "current MainView"}));
  EXPECT_EQ(status(), kStatusHead + path + "\n\nAvailable hotkeys:\nCtrl-1\nCtrl-2\nCtrl-3");
}

TEST_F(PanekeysTest, TheLastViewportSwitchedOnBecomesCurrent)
{
  ASSERT_EQ(startWith(file("action 1 Ctrl-1\n"
                           "viewport 1 Inset on\n"
                           "viewport 1 Inset off\n"
                           "action 2 Ctrl-2\n"
                           "viewport 2 Inset off\n"
                           "action 3 Ctrl-3\n"
                           "viewport 3 Inset on\n"
                           "viewport 3 \"My Inset\" on\n"
                           "action 4 Ctrl-4\n")),
            0);
  EXPECT_EQ(err_, "");
  // Switched on and off again: "MainView" becomes current.
  ASSERT_TRUE(view().viewports().makeCurrent("\"My Inset\""));
  EXPECT_EQ(press("Ctrl-1"), (Lines{"view Inset ", "show Inset", "hide Inset", "current MainView"}));
  ASSERT_TRUE(view().viewports().makeCurrent("\"My Inset\""));
  EXPECT_EQ(press("Ctrl-2"), (Lines{"hide Inset", "current MainView"}));
  // Two viewports switched on: the later one.
  EXPECT_EQ(press("Ctrl-3"),
            (Lines{"view Inset ", "show Inset", "view \"My Inset\" ", "show \"My Inset\"", "current \"My Inset\""}));
  // Defined without steps: nothing happens.
  EXPECT_EQ(press("Ctrl-4"), Lines{});
}

TEST_F(PanekeysTest, EachLineIsReadOrReportedWithItsLineNumber)
{
  struct Row
  {
    const char* lines;      // after line 1, "action 1 Ctrl-1"
    const char* warnings;   // standard error
    Lines onCtrl1;          // what pressing Ctrl-1 asks of the host
    std::vector<int> bound;
  };
  const Lines none;
  const Lines insetOn{"view Inset ", "show Inset", "current Inset"};
  const Row rows[] = {
      {"action 0 Ctrl-5\n", "WARNING [L2]: Invalid ID, expecting value between 1 and 10\n", none, {1}},
      {"action 11 Ctrl-5\n", "WARNING [L2]: Invalid ID, expecting value between 1 and 10\n", none, {1}},
      {"action -1 Ctrl-5\n", "WARNING [L2]: Invalid ID, expecting value between 1 and 10\n", none, {1}},
      {"action 99999999999999999999 Ctrl-5\n", "WARNING [L2]: Invalid ID, expecting value between 1 and 10\n",
       none, {1}},
      {"action 3x Ctrl-5\n", "", none, {1, 3}},
      {"action 10 Ctrl-5\n", "", none, {1, 10}},
      {"action +4 Ctrl-5\n", "", none, {1, 4}},
      {"action 1 Ctrl-5\n", "WARNING [L2]: Duplicate ID, ignoring duplicate\n", none, {1}},
      {"action 2\naction 2 Ctrl-2 x\n",
       "WARNING [L2]: Invalid number of tokens\nWARNING [L3]: Invalid number of tokens\n", none, {1}},
      {"viewport 1 Inset\n", "WARNING [L2]: Invalid number of tokens\n", none, {1}},
      {"viewport 1 Inset on TopView frame\n", "WARNING [L2]: Invalid number of tokens\n", none, {1}},
      {"viewport 1 Inset on TopView frame 3 4\n", "WARNING [L2]: Invalid number of tokens\n", none, {1}},
      {"viewport 1 Inset off TopView\n", "WARNING [L2]: Invalid number of tokens\n", none, {1}},
      {"viewport 1 Inset OFF TopView frame 3\n", "WARNING [L2]: Invalid number of tokens\n", none, {1}},
      {"viewport 11 Inset on\n", "WARNING [L2]: Invalid ID, expecting value between 1 and 10\n", none, {1}},
      {"viewport 2 Inset on\n", "WARNING [L2]: ID has not been initialized with Action command\n", none, {1}},
      {"viewport 1 Inset on TopView fast 3\n", "WARNING [L2]: Unrecognized token 'fast'\n", none, {1}},
      // Both the transition and the state are bad: only the transition is reported.
      {"viewport 1 Inset up TopView fast 3\n", "WARNING [L2]: Unrecognized token 'fast'\n", none, {1}},
      {"viewport 1 Inset up\n", "WARNING [L2]: Invalid action, expected on/off/change\n", none, {1}},
      {"frobnicate 1 2\n", "WARNING [L2]: Invalid token <frobnicate>\n", none, {1}},
      {"actions 2 Ctrl-2\nviewports 1 Inset on\n",
       "WARNING [L2]: Invalid token <actions>\nWARNING [L3]: Invalid token <viewports>\n", none, {1}},
      {"viewport 1 Inset on\n", "", insetOn, {1}},
      {"viewport 1 Inset on TopView\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame 2.9\n", "", {"frames Inset TopView 2", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame 0.5\n", "", {"frames Inset TopView 0", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView time 0.001\n", "",
       {"time Inset TopView 0.001", "show Inset", "current Inset"}, {1}},
      // A value of 0 or less, or none, switches at once.
      {"viewport 1 Inset on TopView frame 0\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame -1\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame abc\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView time -2\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      // What is no finite number counts as none; a frame count stops at the largest.
      {"viewport 1 Inset on TopView time nan\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame inf\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame 1e999\n", "", {"view Inset TopView", "show Inset", "current Inset"}, {1}},
      {"viewport 1 Inset on TopView frame 1e10\n", "",
       {"frames Inset TopView 4294967295", "show Inset", "current Inset"}, {1}},
      // A comment may start inside a token; a quoted token keeps its "#" and "//".
      {"viewport 1 Inset change V#x rest\n", "", {"view Inset V", "current MainView"}, {1}},
      {"viewport 1 \"My Inset\" on \"#top view//\" # comment\n", "",
       {"view \"My Inset\" \"#top view//\"", "show \"My Inset\"", "current \"My Inset\""}, {1}},
      {"VIEWPORT 1 Inset ON TopView Frame 3\nAction 2 ctrl-2\n",
       "", {"frames Inset TopView 3", "show Inset", "current Inset"}, {1, 2}},
      // Blank and comment lines count.
      {"\n# comment\n   // note\n\t\naction 0 k\n", "WARNING [L6]: Invalid ID, expecting value between 1 and 10\n",
       none, {1}},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.lines);
    const std::string text = std::string("action 1 Ctrl-1\n") + row.lines;
    const std::string path = file(text);
    ASSERT_EQ(startWith(path), 0);
    const auto [warnings, after] = splitSummary(err_);
    EXPECT_EQ(warnings, row.warnings);
    // A file with dropped lines is named after their warnings.
    int dropped = 0;
    for (std::size_t at = warnings.find("WARNING [L"); at != std::string::npos; at = warnings.find("WARNING [L", at + 1))
      ++dropped;
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(after, dropped == 0 ? std::string() : summary(path, dropped, lines, static_cast<int>(row.bound.size())));
    EXPECT_EQ(press("Ctrl-1"), row.onCtrl1);
    EXPECT_EQ(boundIds(), row.bound);
    newHost();
  }
}

TEST_F(PanekeysTest, BadFilesAreReadToTheEnd)
{
  const std::string megabyteLine(1 << 20, 'x');
  const std::string quotes(1 << 20, '"');
  // Little-endian UTF-16 with its byte order mark.
  auto utf16 = [](const std::string& text) {
    std::string out("\xFF\xFE");
    for (char c : text)
      out += std::string{c, '\0'};
    return out;
  };
  const int anyCount = -1;
  struct Row
  {
    const char* what;
    std::string text;
    std::vector<int> bound;
    int warnings;  // anyCount: not counted
  };
  const Row rows[] = {
      {"empty", "", {}, 0},
      {"only comments", "# one\n\n// two\n   \n", {}, 0},
      {"CRLF line ends", "action 1 Ctrl-1\r\nviewport 1 Inset on\r\n\r\n", {1}, 0},
      {"no final line end", "action 1 Ctrl-1\nviewport 1 Inset on", {1}, 0},
      // An editor's UTF-8 byte-order mark is no part of the first keyword (action 1 was once dropped).
      {"a byte-order mark", "\xEF\xBB\xBF" "action 1 Ctrl-1\nviewport 1 Inset on\n", {1}, 0},
      {"a byte-order mark, CRLF", "\xEF\xBB\xBF" "action 1 Ctrl-1\r\nviewport 1 Inset on\r\n", {1}, 0},
      // Refused in one sentence, no warning for each line (see the next test).
      {"UTF-16", utf16("action 1 Ctrl-1\nviewport 1 Inset on\n"), {}, 0},
      {"a 1 MB line", "action 1 Ctrl-1\n" + megabyteLine + "\nviewport 1 Inset on\n", {1}, 1},
      // One token, or none when the expression gives up on it.
      {"a 1 MB line of quotes", "action 1 Ctrl-1\n" + quotes + "\nviewport 1 Inset on\n", {1}, anyCount},
      {"NUL bytes", std::string("action 1 Ctrl-1\n\0\0\0\nviewport 1 Inset on\n\0", 41), {1}, 2},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    const std::string path = file(row.text);
    ASSERT_EQ(startWith(path), 0);
    EXPECT_EQ(out_, "[VPHotKey] Loading configuration file: " + path + "\n");
    EXPECT_EQ(boundIds(), row.bound);
    int warnings = 0;
    for (std::size_t at = err_.find("WARNING [L"); at != std::string::npos; at = err_.find("WARNING [L", at + 1))
      ++warnings;
    if (row.warnings != anyCount)
    {
      EXPECT_EQ(warnings, row.warnings) << err_.substr(0, 200);
    }
    if (!row.bound.empty())
    {
      EXPECT_EQ(press("Ctrl-1"), (Lines{"view Inset ", "show Inset", "current Inset"}));
    }
    newHost();
  }
}

TEST_F(PanekeysTest, AFileThatCannotBeUsedIsNamedWithWhatIsWrong)
{
  // Bytes of no text file: every control byte of a quoted token is shown as \xNN.
  std::mt19937 generator(20240611);
  std::string noise;
  for (int i = 0; i < 4096; ++i)
    noise += static_cast<char>(generator() & 0xFF);
  const std::string unreadable = file("action 1 Ctrl-1\n", "unreadable.vfm");
  ::chmod(unreadable.c_str(), 0);
  const bool asRoot = ::geteuid() == 0;
  struct Row
  {
    const char* what;
    std::string path;
    std::string message;  // standard error, after the warnings of single lines
    std::string shown;    // after the file's name in the status box
    std::vector<int> bound;
  };
  const std::string partly = file("action 1 Ctrl-1\nviewport 1 Inset on\naction 2\nbanana\n", "partly.vfm");
  // UTF-16 (Notepad's "Unicode" with its byte-order mark, an editor's big-endian without).
  std::string marked = "\xFF\xFE";
  std::string unmarked;
  for (const char c : std::string("action 1 Ctrl-1\r\nviewport 1 Inset on\r\n"))
  {
    marked += std::string{c, '\0'};
    unmarked += std::string{'\0', c};
  }
  const std::string utf16 = file(marked, "utf16.vfm");
  const std::string utf16be = file(unmarked, "utf16be.vfm");
  std::vector<Row> rows = {
      {"missing", dir_ + "/missing.vfm",
       "[VPHotKey] Cannot read the configuration file " + dir_ + "/missing.vfm: no such file\n", " (not found)", {}},
      {"a folder", dir_, "[VPHotKey] Cannot read the configuration file " + dir_ + ": it is a folder, not a file\n",
       " (not a readable file)", {}},
      {"partly good", partly, summary(partly, 2, 4, 1), "", {1}},
      {"UTF-16", utf16, "[VPHotKey] Cannot read the configuration file " + utf16 + ": it is UTF-16 text; save it as UTF-8\n",
       " (UTF-16 text)", {}},
      {"UTF-16 without a mark", utf16be,
       "[VPHotKey] Cannot read the configuration file " + utf16be + ": it is UTF-16 text; save it as UTF-8\n",
       " (UTF-16 text)", {}},
  };
  if (!asRoot)
    rows.push_back({"unreadable", unreadable,
                    "[VPHotKey] Cannot read the configuration file " + unreadable +
                        ": it cannot be read (permission denied)\n",
                    " (not a readable file)", {}});
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(startWith(row.path), 0);
    EXPECT_EQ(out_, "[VPHotKey] Loading configuration file: " + row.path + "\n");
    EXPECT_EQ(splitSummary(err_).second, row.message);
    EXPECT_EQ(boundIds(), row.bound);
    const std::string keys = row.bound.empty() ? "(none)" : "\nCtrl-1";
    EXPECT_EQ(status(), kStatusHead + row.path + row.shown + "\n\nAvailable hotkeys:" + keys);
    newHost();
  }

  // What is no file (a pipe no one writes to, a device, a socket) is refused by name at
  // once, tried in a child process that must answer within a second.
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir_))
  {
    const std::string said = korvTest::withinASecond([&] {
      startWith(thing.path);
      return splitSummary(err_).second;
    });
    EXPECT_EQ(said, "[VPHotKey] Cannot read the configuration file " + thing.path + ": it " + thing.refusal + "\n")
        << thing.kind;
  }

  const std::string path = file(noise, "noise.vfm");
  ASSERT_EQ(startWith(path), 0);
  const auto [warnings, after] = splitSummary(err_);
  EXPECT_EQ(after.rfind("[VPHotKey] " + path + ": ", 0), 0u) << after;
  EXPECT_NE(after.find(" dropped (see the warnings above); 0 hot keys bound\n"), std::string::npos) << after;
  EXPECT_EQ(boundIds(), std::vector<int>{});
  // Nothing but line ends and tabs below the blank: the terminal shows the warnings as written.
  EXPECT_EQ(std::count_if(err_.begin(), err_.end(),
                          [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7F; }),
            0);
}

// Keywords, states and transitions in any letter case under a Turkish locale too, where the
// C library folds 'I' and 'i' otherwise ("ACTION", "VIEWPORT", "TIME").
TEST_F(PanekeysTest, KeywordsInAnyCaseReadUnderATurkishLocale)
{
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr) << "no tr_TR.UTF-8 locale: run scripts/install-deps.sh";
  const std::string path = file("ACTION 1 Ctrl-1\nVIEWPORT 1 Inset ON TopView TIME 2\nViewPort 1 MainView OFF\n"
                                "action 2 Ctrl-2\nviewport 2 Inset CHANGE Overview FRAME 4\n");
  const int started = startWith(path);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_EQ(started, 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(boundIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(press("Ctrl-1"), (Lines{"time Inset TopView 2", "show Inset", "hide MainView", "current Inset"}));
}

TEST_F(PanekeysTest, TheStatusListsNoFileOrNoHotKeys)
{
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(status(), std::string(kStatusHead) + "(none)");
  newHost();

  const std::string path = file("# nothing but a comment\n");
  ASSERT_EQ(startWith(path), 0);
  EXPECT_EQ(status(), kStatusHead + path + "\n\nAvailable hotkeys:(none)");
}

TEST_F(PanekeysTest, WithoutAFileTheTenActionsExistAndDoNothing)
{
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "DEBUG_INFO: VPHotKey: no VPHK action file was given (option --file), so the viewport hot keys "
                  "are off.\n");
  for (int id = 1; id <= 10; ++id)
  {
    const auto* a = view().actions().find(action(id));
    ASSERT_NE(a, nullptr) << id;
    EXPECT_EQ(a->group, "Viewport HotKeys");
    EXPECT_EQ(view().actions().execute(action(id)), 0);
  }
  EXPECT_EQ(view().actions().find(action(11)), nullptr);
  EXPECT_EQ(boundIds(), std::vector<int>{});
  EXPECT_EQ(requests(), Lines{});
}

TEST_F(PanekeysTest, ARefusedFoxReleaseRegistersNothing)
{
  host_->serve(15, korvStandin::RecordKind::CatchAll,
               [](korvStandin::ServiceRequest& r) -> void* {
                 korvStandin::CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
                 if (a.subOperation() == 0 && a.hasInts(4))
                   a.setInt(3, 1);
                 return nullptr;
               },
               "test");
  ASSERT_EQ(startWith(file(kExample)), 1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "");
  EXPECT_EQ(view().actions().find(action(1)), nullptr);
  EXPECT_EQ(driver_->find(nullptr, WidgetKind::MenuItem, kStatusItem), nullptr);
}
}
