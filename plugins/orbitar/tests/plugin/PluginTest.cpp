// The orbitar plug-in end to end: the stand-in host loads liborbitar.so, starts it with a
// command line and a registry, fires its timer on the virtual clock and drives its menu item,
// action, hot key and settings dialog. The propagation thread runs on the real clock (also run
// under ThreadSanitizer: label "threads").
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <fx.h>
#include <fxkeys.h>

#include "foxwidgets/tests/FoxTestHarness.h"
#include "framework/binding/Kelbrin.h"
#include "framework/binding/PIBase.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "framework/common/PIActions.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/data/PIDataScenario.h"
#include "framework/gui/PIFunctor.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"

namespace
{
using korvStandin::WidgetKind;

const char DIALOG_TITLE[] = "REAL TIME TLE";
const char SHOW_ACTION[] = "Show TLE";

// FOX splits a control's text at tabs into the label, the tool tip and the status line help. twice
// gives the tip for both of the last two, once gives no help text.
std::string twice(const std::string& label, const std::string& tip) { return label + "\t" + tip + "\t" + tip; }
std::string once(const std::string& label, const std::string& tip) { return label + "\t" + tip; }

// The spaces around the labels are part of the text the driver looks for, so a change of padding
// in the dialog has to be made here too.
const std::string CONNECT = twice("   Connect   ", "Connect to an existing TLE feed");
const std::string DISCONNECT = twice(" Disconnect ", "Disconnect from a TLE feed");
const std::string CLOSE = twice(" Close ", "Hides the plug-in");
const std::string SAVE_OPTIONS = twice(" Save Options... ", "Saves all loaded settings to the registry");
const std::string RESTORE_OPTIONS = twice(" Restore Options ", "Restores preconfigured options from the registry");
const std::string RESET_OPTIONS = twice(" Reset Options ", "Resets to the default settings");
const std::string CONFIG = twice(" Config... ", "Loads TLE configuration file");
const std::string RULES = once(" Rules... ", "Loads a Korvid rule file");
const std::string TLE = once("  TLE...  ", "Loads a TLE file");
const std::string MODEL = twice("Default Model...", "Default Korvid model to associate to a satellite");
const std::string GRAPHIC = once("  Graphic...  ", "Loads a image graphic representing the satellite footprint");
const std::string APPEND = twice("Append", "When selected a connect will append to an existing scenario");
const std::string DEBUG_OUTPUT = twice("Debug Output", "When selected will output status messages to the console window");
const std::string CENTER = twice("Center Satellite", "When selected will center view on first satellite");
const std::string ADD_FOOTPRINT =
  twice("Add Footprint  ", "When selected a footprint graphic will be added to each satellite");

// Text fields and spinners of the dialog, in the order they are made
enum Field
{
  // The values are indexes into what findAll returns for text fields, so a field added to the
  // dialog ahead of one of these shifts the rest. field() uses at(), which throws when the dialog
  // has fewer fields.
  TLE_FIELD,
  CLASSIFICATION_FIELD,
  CONFIG_FIELD,
  RULE_FIELD,
  MODEL_FIELD,
  FOOTPRINT_FIELD
};
enum Spinner
{
  // Indexes again, here into the dialog's spinners: DATA_LIMIT is 0 and RADAR_FREQ is 6, which
  // agrees with the seven spinners TheDialogHasFourPagesAndItsIcon counts.
  DATA_LIMIT,
  THREAD_TIMER,
  ANT_HGT,
  ANT_LEN,
  ANT_AZIM,
  ANT_ELEV,
  RADAR_FREQ
};

// The registry keys that the tests expect to find after a close or Save Options, and to miss after
// a disconnect that had nothing to end. A setting added to the plug-in is not covered until its
// key is listed here.
const char* const KEYS[] = { "TLE_PlatformDataLimit", "TLE_ConfigurationFile", "TLE_TLEFile", "TLE_RuleFile",
  "TLE_DebugOutput", "TLE_Append", "TLE_CenterSatellite", "TLE_Classification", "TLE_ClassificationColor",
  "TLE_DefaultModel", "TLE_ThreadTimer", "TLE_AddFootprint", "TLE_FootprintFile", "TLE_RadarFreq", "TLE_AntHgt",
  "TLE_AntLen", "TLE_AntAzim", "TLE_AntElev" };

/// The ISS element set under a catalogue number (checksums of the two lines fixed)
std::string elementSet(const std::string& name, int number)
{
  // Both lines are 69 characters long: the catalogue number stands at indexes 2 to 6 and the
  // checksum at index 68.
  std::string l1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
  std::string l2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05d", number);
  for (std::string* line : { &l1, &l2 })
  {
    // The replacement keeps the line's length only while the number prints as exactly five
    // characters, so number must lie in 0 to 99999. A longer one would push the following columns
    // to the right.
    line->replace(2, 5, digits);
    int sum = 0;
    // The checksum adds the digits, counts a minus as 1 and everything else as 0, then takes the
    // last digit of the sum. The first line with 25544 adds up to 157, giving 7; with 25545 it is
    // 158, giving 8.
    for (size_t i = 0; i < 68; ++i)
      sum += (*line)[i] == '-' ? 1 : ((*line)[i] >= '0' && (*line)[i] <= '9' ? (*line)[i] - '0' : 0);
    (*line)[68] = static_cast<char>('0' + sum % 10);
  }
  // Each set ends in a newline, so sets can be joined to one file of several satellites, as SetUp
  // does with two.
  return name + "\n" + l1 + "\n" + l2 + "\n";
}

// The fixture builds a host on a virtual clock, with its service families, but does not load the
// plug-in: a test first puts what it needs in the registry, then calls start(). From there it
// works the dialog through driver_ and the timer through tick(), and reads the results from the
// scenario, the registry, the message boxes and the journal of requests. The host outlives stop(),
// so what the plug-in left behind can be checked, or the plug-in started again on the same
// registry.
class PluginTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the folder's name into this array, so it has to be a writable copy and not a
    // pointer to the literal. If it fails, the test body is skipped, but TearDown still runs, with
    // host_ null and dir_ empty.
    char pattern[] = "/tmp/korv-orbitar-plugin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Time starts at 0 and moves on when a test advances the clock, so timeouts fire at moments
    // the test chooses, however slow the machine is.
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(true);
    // timeoutCreations and the tests that look at requests read them from the journal, so it is
    // switched on before the plug-in can send any.
    host_->journal().setEnabled(true);
    korvStandin::installServiceFamilies(*host_);
    // gui() dereferences the family the host returns, so the families have to be installed before
    // the driver is made.
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
    tleFile_ = file("sats.tle", elementSet("SAT ONE", 25544) + elementSet("SAT TWO", 25545));
  }

  void TearDown() override
  {
    // The plug-in goes first: closing it and having the host forget it both need the host. After a
    // test that called stop() itself this does nothing.
    stop();
    // A framework bound by a test stands for a second plug-in
    g_FunctionMap = nullptr;
    g_This = nullptr;
    // g_FunctionMap may point at this host, so the globals are cleared before it is freed.
    host_.reset();
    // With an error code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  /// Loads the plug-in and starts it with these options ("" for a switch)
  int start(const std::map<std::string, std::string>& options = {})
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    // start returns an int, and the ASSERT macros return without a value, so failures are noted
    // with EXPECT and the method goes on or leaves by hand. -1 means that the library was not
    // loaded; other values come from the plug-in's startUp.
    EXPECT_NE(dir, nullptr);
    std::string error;
    plugin_ = korvStandin::LoadedPlugin::open(std::string(dir ? dir : ".") + "/liborbitar.so", error);
    EXPECT_NE(plugin_, nullptr) << error;
    if (!plugin_)
      return -1;
    // The order is the host's: initialize, then the command line options, then startUp. The
    // options given to start go straight into ParsedArguments; commandLine_ just collects what the
    // plug-in registers, for a test to look at.
    plugin_->initialize(*host_);
    plugin_->configureCommandLine(commandLine_);
    korvStandin::ParsedArguments arguments(options);
    return plugin_->startUp(arguments);
  }

  /// Closes and unloads it, as the host does
  void stop()
  {
    // Null after an earlier stop() or a failed load, so calling it again is harmless.
    if (plugin_ == nullptr)
      return;
    // The library is unloaded last: close and cleanUp run its code, and forgetPlugin needs the
    // handle that plugin_ holds.
    plugin_->close();
    plugin_->cleanUp();
    host_->forgetPlugin(plugin_->pluginHandle());
    plugin_.reset();
  }

  /// One tick of the plug-in's timer: the virtual clock moves on by the interval the plug-in
  /// asked for last (or the one given) and the timer fires
  void tick(int intervalMs = -1)
  {
    // Exactly one timeout must be waiting, and exactly one must fire: a plug-in that failed to arm
    // its timer again, or armed it twice, fails here at the next tick. A failed ASSERT leaves this
    // method, not the test that called it.
    ASSERT_EQ(1u, core().timeouts().pendingCount());
    // The clock counts seconds, so 500 ms moves it by 0.5. The default interval comes from the
    // journal; after a test has cleared that, the interval has to be given.
    clock().advance((intervalMs < 0 ? lastInterval() : intervalMs) / 1000.0);
    ASSERT_EQ(1u, core().runDueTimeouts());
  }

  /// Ticks until the satellites have a point from the propagation thread (real time)
  void tickUntilPositions(const std::string& name)
  {
    // A busy machine (and ThreadSanitizer) can hold the thread back for long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pointCount(name) < 2 && std::chrono::steady_clock::now() < deadline)
    {
      // Each turn serves both clocks: the sleep gives the propagation thread real time to work,
      // and the tick lets the plug-in's timer run on the virtual one.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      tick();
    }
    // The loop also ends at the deadline, so the count is checked again.
    ASSERT_GE(pointCount(name), 2u);
  }

  /// The interval of the last timeout the plug-in asked for (ms)
  int lastInterval()
  {
    // The timer is armed again at each tick, so the newest creation in the journal is the one now
    // waiting. -1 stands for none, also after the journal was cleared.
    const auto creations = timeoutCreations();
    return creations.empty() ? -1 : creations.back();
  }
  std::vector<int> timeoutCreations()
  {
    std::vector<int> intervals;
    // Timeout requests of other kinds share this service. Those with 0 as their first integer are
    // taken as creations, with the interval in the second; the size test keeps short records from
    // being read past their end.
    for (const auto& entry : host_->journal().withId(PICommon::SERVICE_TIMEOUTS))
      if (entry.sent.ints.size() >= 2 && entry.sent.ints[0] == 0)
        intervals.push_back(entry.sent.ints[1]);
    return intervals;
  }

  std::size_t pointCount(const std::string& name)
  {
    // An unknown name gives 0 points, the same as a satellite without any, so this can be asked
    // before there is a connection.
    const unsigned long id = scenario().findByName(korvStandin::EntityKind::Platform, name);
    const auto* e = scenario().entity(id);
    return e ? e->as<korvStandin::PlatformData>()->points.size() : 0;
  }

  std::string file(const std::string& name, const std::string& text)
  {
    // The stream is a temporary, closed at the end of its statement, so the text is on disk when
    // the path is returned. An existing file of that name is overwritten.
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  korvStandin::GuiFamily& gui() { return *host_->family<korvStandin::GuiFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host_->family<korvStandin::CommonViewFamily>(); }
  korvStandin::CommonCoreFamily& core() { return *host_->family<korvStandin::CommonCoreFamily>(); }
  korvStandin::Scenario& scenario() { return host_->family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::HostRegistry& registry() { return gui().registry(); }
  // The cast holds because SetUp made the host with a VirtualClock.
  korvStandin::VirtualClock& clock() { return static_cast<korvStandin::VirtualClock&>(host_->clock()); }

  // All dialogs with the title, so that a test can prove there is just one; dialog() gives a
  // single one to work with.
  std::vector<void*> dialogs() { return driver_->findAll(nullptr, WidgetKind::DialogBox, DIALOG_TITLE); }
  void* dialog() { return driver_->find(nullptr, WidgetKind::DialogBox, DIALOG_TITLE); }
  const korvStandin::Widget* widget(void* handle) { return driver_->widget(handle); }
  void* button(const std::string& text) { return driver_->find(dialog(), WidgetKind::PushButton, text); }
  void* checkButton(const std::string& text) { return driver_->find(dialog(), WidgetKind::CheckButton, text); }
  void* field(Field which) { return driver_->findAll(dialog(), WidgetKind::TextField).at(which); }
  void* spinner(Spinner which) { return driver_->findAll(dialog(), WidgetKind::Spinner).at(which); }
  void* colorWell() { return driver_->findAll(dialog(), WidgetKind::ColorWell).at(0); }
  void* list() { return driver_->findAll(dialog(), WidgetKind::List).at(0); }
  void* switcher() { return driver_->findAll(dialog(), WidgetKind::Switcher).at(0); }
  /// Which page shows a widget: its page is a child of the switcher
  int pageOf(void* handle)
  {
    // Climbs from the widget through its parents until it meets one that is a child of the
    // switcher, and returns that child's position. A control on the second page gives 1; one
    // outside the switcher, such as the category list, climbs to the top and gives -1.
    void* sw = switcher();
    for (void* w = handle; w; w = widget(w)->parent)
    {
      const auto* parent = widget(w)->parent ? widget(widget(w)->parent) : nullptr;
      if (parent && parent->handle == sw)
      {
        const auto& pages = parent->children;
        for (size_t i = 0; i < pages.size(); ++i)
          if (pages[i] == w)
            return static_cast<int>(i);
      }
    }
    return -1;
  }

  void showDialog() { ASSERT_EQ(0, view().actions().execute(SHOW_ACTION)); }
  /// Shows the page of a widget, then acts on it
  void reach(void* handle)
  {
    // The page number is used as the row number in the category list, which is right as long as
    // rows and pages are in the same order; ACategoryRowShowsItsPage checks that. A control
    // outside the pages is left to be used as it is.
    const int page = pageOf(handle);
    if (page >= 0)
    {
      ASSERT_TRUE(driver_->selectRow(list(), page)) << driver_->lastError();
    }
  }
  void click(const std::string& text)
  {
    void* b = button(text);
    ASSERT_NE(nullptr, b) << text;
    reach(b);
    ASSERT_TRUE(driver_->click(b)) << driver_->lastError();
  }
  void type(Field which, const std::string& text)
  {
    reach(field(which));
    ASSERT_TRUE(driver_->typeText(field(which), text)) << driver_->lastError();
  }
  void setNumber(Spinner which, int value)
  {
    reach(spinner(which));
    ASSERT_TRUE(driver_->setNumber(spinner(which), value)) << driver_->lastError();
  }
  // What the widget shows at the moment, which can differ from the plug-in's setting until a
  // refresh at a tick brings them together.
  std::string text(Field which) { return gui().widgets().valueText(*widget(field(which))); }
  int number(Spinner which) { return gui().widgets().valueInt(*widget(spinner(which))); }

  std::vector<std::pair<std::string, std::string>> messageBoxes()
  {
    // Copies as pairs of title and message, which can be compared directly. The list runs from the
    // start of the test, so a later count includes the earlier boxes.
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& box : view().feedback().messageBoxes())
      boxes.emplace_back(box.title, box.message);
    return boxes;
  }

  std::string dir_;
  std::string tleFile_;
  std::unique_ptr<korvStandin::Host> host_;
  std::unique_ptr<korvStandin::LoadedPlugin> plugin_;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
  korvStandin::CommandLineRegistry commandLine_;
};

/// How a person answers a question of Save Options: No, Escape and the window's close button
/// keep the file, Yes replaces it
struct BoxAnswer
{
  const char* what;
  foxtest::Responder::Answer answer;
  bool yes;
};

std::vector<BoxAnswer> boxAnswers()
{
  // "yes" has to stay last: the tests put these answers one after the other to the same file, and
  // expect it unchanged until the one that replaces it.
  return {
    { "no", foxtest::click(FX::FXMessageBox::ID_CLICKED_NO), false },
    { "escape",
      [](FX::FXWindow* box) {
        // Escape and the close button have no button id to click, so the box is handed the event
        // that a key press or the window manager would cause.
        FX::FXEvent key = foxtest::keyEvent(FX::SEL_KEYPRESS, FX::KEY_Escape);
        box->handle(box, FXSEL(FX::SEL_KEYPRESS, 0), &key);
      },
      false },
    { "the close button", [](FX::FXWindow* box) { box->handle(box, FXSEL(FX::SEL_CLOSE, 0), nullptr); }, false },
    { "yes", foxtest::click(FX::FXMessageBox::ID_CLICKED_YES), true },
  };
}

/// The bytes of a file
std::string contentsOf(const std::string& path)
{
  // Binary, so that the comparison is of bytes and line ends are not touched.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Another run's save of a file: the new text written beside it, then renamed over it
void saveAsAnotherRun(const std::string& path, const std::string& text)
{
  // The rename puts a different file in place of the old one in a single step, unlike an editor
  // that writes into the file itself; a later test does that by hand.
  const std::string beside = path + ".other-run";
  std::ofstream(beside, std::ios::binary) << text;
  std::filesystem::rename(beside, path);
}

/// A functor of the test itself, for the second plug-in's action
class NoAction : public FunctorTwoParams__
{
public:
  // The tests register this action without running it, so the returned values do not matter there.
  int operator()(PIObject*, void*) override { return 1; }
  int Call(PIObject*, void*) override { return 1; }
};

}

TEST_F(PluginTest, LoadingRegistersTheCommandLineHandlerMenuActionAndHotKey)
{
  ASSERT_EQ(0, start());
  const auto& entries = commandLine_.entries();
  // The count and the order are both fixed here: a third option, or the two swapped, fails the
  // test.
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ("configFile", entries[0].name);
  EXPECT_EQ("Loads TLE configuration file", entries[0].description);
  EXPECT_TRUE(entries[0].takesValue);
  EXPECT_EQ("autoStart", entries[1].name);
  EXPECT_EQ("Start TLE on start-up", entries[1].description);
  EXPECT_FALSE(entries[1].takesValue);

  ASSERT_EQ(1u, view().handlers().networkHandlers().size());
  EXPECT_EQ("TLE", view().handlers().networkHandlers()[0].name);
  // In a FOX menu text, the part after the tab is the accelerator shown at the right of the item.
  EXPECT_NE(nullptr, driver_->find(nullptr, WidgetKind::MenuItem, "TLE...\t["));
  const unsigned int key = korvStandin::parseAcceleratorText("[");
  ASSERT_TRUE(view().actions().exists(SHOW_ACTION));
  EXPECT_EQ(key, view().actions().hotKey(SHOW_ACTION, 0));
  EXPECT_EQ(SHOW_ACTION, view().actions().actionForKey(key));

  // A second plug-in (this test, through its own framework) cannot take the key
  int token = 0;
  // The test has its own copy of the framework's globals. Pointing them at the host makes the
  // calls below arrive as those of another plug-in, with the address of token as its handle.
  g_FunctionMap = host_.get();
  g_This = &token;
  NoAction other;
  ASSERT_EQ(0, PICommon::createAction("Other", "Other action", &other));
  // The key already belongs to Show TLE, so the request must come back with 3 and leave the owner
  // as it was. The action itself was created, with result 0, so the refusal concerns the key
  // alone.
  EXPECT_EQ(3, PICommon::initializeHotKey("Other action", PICommon::parseAccelerator("[")));
  EXPECT_EQ(SHOW_ACTION, view().actions().actionForKey(key));
  // Has the host forget this handle while token and other, which it was given addresses of, still
  // exist.
  host_->forgetPlugin(&token);

  // The dialog exists from start-up, hidden
  ASSERT_EQ(1u, dialogs().size());
  EXPECT_TRUE(widget(dialog())->hidden);
}

TEST_F(PluginTest, TheMenuItemTheActionAndTheHotKeyShowOneDialog)
{
  ASSERT_EQ(0, start());
  void* menuItem = driver_->find(nullptr, WidgetKind::MenuItem, "TLE...\t[");
  ASSERT_NE(nullptr, menuItem);
  // Four ways in: the menu item, the action, the hot key and the host's request to show a network
  // location. The arguments of the last are arbitrary, since it must open the same dialog whatever
  // they are.
  const auto opens = std::vector<std::function<void()>>{
    [&] { ASSERT_TRUE(driver_->click(menuItem)) << driver_->lastError(); },
    [&] { ASSERT_EQ(0, view().actions().execute(SHOW_ACTION)); },
    [&] { ASSERT_EQ(0, view().actions().pressKey(korvStandin::parseAcceleratorText("["))); },
    [&] { plugin_->findNetworkLocation("anything", 99, 1); },
  };
  for (const auto& open : opens)
  {
    // Each way has to start from a hidden dialog, or it would prove nothing. In the first turn
    // there is nothing to close, which the second half of the condition allows.
    ASSERT_TRUE(driver_->closeDialog(dialog()) || widget(dialog())->hidden);
    open();
    ASSERT_EQ(1u, dialogs().size());
    EXPECT_FALSE(widget(dialog())->hidden);
  }
  click(CLOSE);
  EXPECT_TRUE(widget(dialog())->hidden);
}

TEST_F(PluginTest, TheCommandLineFileIsLoadedAfterTheRegistry)
{
  // The rates are chosen to tell the sources apart: 4 a second from the registry would arm 250 ms,
  // 5 from the file arms 200 ms. The single creation expected below also shows that the timer is
  // armed once, after both were read.
  registry().setValue("TLE_Classification", "FROM REGISTRY");
  registry().setValue("TLE_ThreadTimer", "4");
  registry().setValue("TLE_DefaultModel", "registry.opt");
  const std::string cfg = file("cmd.cfg", "TLE_Classification FROM FILE\nTLE_ThreadTimer 5\n");
  ASSERT_EQ(0, start({ { "configFile", cfg } }));
  EXPECT_EQ(std::vector<int>{ 200 }, timeoutCreations());
  // Closing writes the settings in use, so the registry now shows the outcome of the merge: the
  // file's values where it had any, the registry's own model where it had none, and the file's
  // path.
  stop();
  EXPECT_EQ("FROM FILE", registry().value("TLE_Classification"));
  EXPECT_EQ("5", registry().value("TLE_ThreadTimer"));
  EXPECT_EQ("registry.opt", registry().value("TLE_DefaultModel"));
  EXPECT_EQ(cfg, registry().value("TLE_ConfigurationFile"));
}

TEST_F(PluginTest, AConfigurationOptionWithoutAFileIsReported)
{
  // The plug-in's own notification library writes to standard error
  testing::internal::CaptureStderr();
  const int started = start({ { "configFile", "" } });
  // The capture is ended before anything is asserted; a failed ASSERT ahead of it would leave
  // standard error captured.
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(0, started);
  EXPECT_EQ("ERROR: TLE: --configFile needs the name of a configuration file\n", said);
}

TEST_F(PluginTest, AutoStartConnectsOnceWhenThereIsAFile)
{
  // There is no element-set file yet, so autoStart must neither connect nor open a message box.
  ASSERT_EQ(0, start({ { "autoStart", "" } }));
  EXPECT_FALSE(scenario().initialized());
  EXPECT_TRUE(messageBoxes().empty());
  stop();

  // Set after stop() and not before: closing writes every key and would replace it with the empty
  // setting of the first run.
  registry().setValue("TLE_TLEFile", tleFile_);
  host_->journal().clear();
  ASSERT_EQ(0, start({ { "autoStart", "" } }));
  EXPECT_TRUE(scenario().initialized());
  EXPECT_EQ(2u, scenario().count(korvStandin::EntityKind::Platform));
  // The message is put up while connecting and taken away again, which leaves the empty entry at
  // the end.
  EXPECT_EQ((std::vector<std::string>{ "Connecting to TLE Feed...", "" }), core().statusLine().history());
  EXPECT_TRUE(messageBoxes().empty());
  tickUntilPositions("SAT ONE");
}

TEST_F(PluginTest, TheTimerIsArmedAtEveryTickAtTheRateOfTheMoment)
{
  ASSERT_EQ(0, start());
  for (int i = 0; i < 3; ++i)
    tick();
  // Four creations for three ticks: the first is from start-up, and each tick arms the next. The
  // default rate of 2 a second gives 500 ms.
  EXPECT_EQ((std::vector<int>{ 500, 500, 500, 500 }), timeoutCreations());

  showDialog();
  setNumber(THREAD_TIMER, 10);
  // A new rate does not touch the timeout already waiting. This tick still advances 500 ms, and
  // the timeouts armed from here on take 1000 / 10 = 100 ms, so three ticks add three hundreds to
  // the list.
  tick();  // due after 500 ms, armed for 100 ms
  tick();
  tick();
  EXPECT_EQ((std::vector<int>{ 500, 500, 500, 500, 100, 100, 100 }), timeoutCreations());
  // The spinner keeps the rate in 1 to 30
  setNumber(THREAD_TIMER, 0);
  EXPECT_EQ(1, number(THREAD_TIMER));
  tick();
  EXPECT_EQ(1000, lastInterval());
}

TEST_F(PluginTest, AStoredRateOfZeroStartsAOneSecondTimer)
{
  // A stored value does not pass through the spinner that keeps the rate at 1 or more. The timer
  // must take 0 as one tick a second, both at start-up and when it is armed again.
  registry().setValue("TLE_ThreadTimer", "0");
  ASSERT_EQ(0, start());
  EXPECT_EQ(std::vector<int>{ 1000 }, timeoutCreations());
  tick();
  EXPECT_EQ(1000, lastInterval());
}

TEST_F(PluginTest, FailedConnectionsShowAMessageAndLeaveNoEngine)
{
  // The box says what failed and where: the file, and its first bad line
  const struct
  {
    const char* name;
    std::string text;
    const char* fault;
  } files[] = {
    { "missing.tle", "", "the file cannot be opened" },
    { "bad.tle", "NOT A SET\n1 25544U this is not an element line\n2 25544 neither is this\n",
      "Error processing TLE file, incorrect size (must == 69 chars) in first TLE line at line 2" },
  };
  ASSERT_EQ(0, start());
  showDialog();
  for (const auto& f : files)
  {
    SCOPED_TRACE(f.name);
    // An empty text means that the file is not made, so the path names nothing.
    const std::string path = f.text.empty() ? dir_ + "/" + f.name : file(f.name, f.text);
    type(TLE_FIELD, path);
    click(CONNECT);
    ASSERT_FALSE(messageBoxes().empty());
    EXPECT_EQ("ERROR Connecting to TLE: ", messageBoxes().back().first);
    // The long text in lines a box shows at a readable width (the whole text in one line once
    // opened the box 1068 pixels wide)
    const std::string shown = messageBoxes().back().second;
    std::string joined;
    size_t longest = 0;
    // Takes the box's line breaks out again to compare the whole message, noting the longest line
    // on the way. A break after a slash lies inside the path and is closed without a space; any
    // other stood for a space. So "/tmp/" and "x.tle" join to "/tmp/x.tle", but "cannot be" and
    // "opened" to "cannot be opened".
    for (size_t begin = 0; begin <= shown.size();)
    {
      size_t end = shown.find('\n', begin);
      if (end == std::string::npos)
        end = shown.size();
      longest = std::max(longest, end - begin);
      const std::string line = shown.substr(begin, end - begin);
      joined += joined.empty() || joined.back() == '/' ? line : " " + line;
      begin = end + 1;
    }
    EXPECT_LE(longest, 72u) << shown;
    EXPECT_NE(std::string::npos, shown.find('\n')) << shown;
    EXPECT_EQ("No satellite could be read from the element-set file \"" + path + "\": " + f.fault, joined);
    // The buttons are brought up to date at a tick. Connect enabled and Disconnect disabled show
    // that the failed attempt left no connection.
    tick();
    EXPECT_TRUE(widget(button(CONNECT))->enabled);
    EXPECT_FALSE(widget(button(DISCONNECT))->enabled);
    EXPECT_FALSE(scenario().initialized());
  }
  // One box for each of the two files; the checks in the loop look at the last one and would miss
  // a repeat.
  EXPECT_EQ(2u, messageBoxes().size());
}

TEST_F(PluginTest, AnEngineErrorDuringATickIsShownAndTheTimerGoesOn)
{
  registry().setValue("TLE_TLEFile", tleFile_);
  ASSERT_EQ(0, start());
  // The location, port and mode are not used to find the satellites: these come from the file in
  // the registry.
  plugin_->openLocation("ignored", 1234, 0);
  ASSERT_TRUE(scenario().initialized());
  // The scenario goes while the thread delivers: the next batch fails the tick
  scenario().clear();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The thread decides in real time when its next batch is ready, so the test ticks until the box
  // appears or the deadline passes.
  while (messageBoxes().empty() && std::chrono::steady_clock::now() < deadline)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tick();
  }
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ(std::make_pair(std::string("ERROR occurred: "), std::string()), messageBoxes()[0]);
  // The tick that failed must still have armed the next one, or the dialog would stop refreshing.
  EXPECT_EQ(1u, core().timeouts().pendingCount());
  // No engine is left: disconnecting does nothing more
  registry().setValue("TLE_Classification", "UNTOUCHED");
  // The value just set is a probe: had an engine been left, disconnecting it would have written
  // the settings over it.
  plugin_->closeLocation();
  EXPECT_EQ("UNTOUCHED", registry().value("TLE_Classification"));
  tick();
}

TEST_F(PluginTest, DisconnectWithoutAnEngineDoesNothing)
{
  ASSERT_EQ(0, start());
  // With the journal cleared, any request found in it below was sent by closeLocation.
  host_->journal().clear();
  plugin_->closeLocation();
  EXPECT_TRUE(host_->journal().entries().empty());
  for (const char* key : KEYS)
    EXPECT_FALSE(registry().contains(key)) << key;
}

TEST_F(PluginTest, CloseWritesEveryKeyAlsoWithoutAConnection)
{
  // Nothing is stored and no dialog is opened, so the values written are the defaults.
  ASSERT_EQ(0, start());
  stop();
  for (const char* key : KEYS)
    EXPECT_TRUE(registry().contains(key)) << key;
  EXPECT_EQ("2", registry().value("TLE_ThreadTimer"));
  EXPECT_EQ("0x00ff0032", registry().value("TLE_ClassificationColor"));
  // A timeout left behind would have the host call into a library that is no longer loaded.
  EXPECT_EQ(0u, core().timeouts().pendingCount());
}

TEST_F(PluginTest, CloseJoinsTheThreadOfAConnection)
{
  registry().setValue("TLE_TLEFile", tleFile_);
  ASSERT_EQ(0, start());
  plugin_->openLocation("", 0, 2);
  tickUntilPositions("SAT ONE");
  // Unloads the library while its thread is in use. The thread has to be joined by then, since its
  // code goes away with the library. The scenario belongs to the host and can still be asked for
  // its points.
  stop();
  for (const char* key : KEYS)
    EXPECT_TRUE(registry().contains(key)) << key;
  EXPECT_EQ(tleFile_, registry().value("TLE_TLEFile"));
  // Nothing more arrives: the thread is gone with the library
  const std::size_t points = pointCount("SAT ONE");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(points, pointCount("SAT ONE"));
}

TEST_F(PluginTest, CloseAfterARefusedStartUpTouchesNothing)
{
  // A host that refuses the toolkit
  host_->serve(PICommon::SERVICE_TOOLKIT_VERSION, korvStandin::RecordKind::CatchAll,
    [](korvStandin::ServiceRequest& request) -> void* {
      // Setting the fourth integer to 1 makes the plug-in see a refused toolkit, and start-up
      // answers with 1. The service is replaced before start() because the plug-in asks for it
      // there.
      auto& record = request.as<PI_DATA_CATCHALL>();
      if (record.ints.size() >= 4)
        record.ints[3] = 1;
      return nullptr;
    },
    "refusing");
  EXPECT_EQ(1, start());
  EXPECT_TRUE(dialogs().empty());
  // The host may still call each of these entry points after a refused start. They must return
  // without a dialog, a timeout or a connection, and close must not write settings that were never
  // loaded.
  EXPECT_EQ(0, plugin_->callback());
  plugin_->openLocation("x", 0, 2);
  plugin_->findNetworkLocation("x", 0, 2);
  plugin_->closeLocation();
  EXPECT_EQ(0, plugin_->close());
  EXPECT_TRUE(registry().values().empty());
  EXPECT_EQ(0u, core().timeouts().pendingCount());
}

TEST_F(PluginTest, WhileHiddenTheDialogOnlyAsksWhetherItIsShown)
{
  ASSERT_EQ(0, start());
  host_->journal().clear();
  // The interval is given because clearing the journal removed the one tick() would have looked
  // up.
  tick(500);
  // Every request first asks the host for an overriding plug-in handle (service 16)
  std::vector<int> ids;
  for (int id : host_->journal().ids())
    if (id != PI_SERVICE_OVERRIDE_THIS)
      ids.push_back(id);
  // What remains of a tick with the dialog hidden is one request, 148, and then the arming of the
  // next timeout; no control is read or written.
  EXPECT_EQ((std::vector<int>{ 148, PICommon::SERVICE_TIMEOUTS }), ids);
}

TEST_F(PluginTest, ControlsFollowTheConnection)
{
  registry().setValue("TLE_TLEFile", tleFile_);
  ASSERT_EQ(0, start());
  showDialog();
  tick();
  // The handles are collected once and used through all three states. Both groups are checked
  // while connected, so a control moved to the wrong one fails there.
  const std::vector<void*> heldWhileConnected = { button(CONNECT), button(SAVE_OPTIONS), button(RESTORE_OPTIONS),
    button(RESET_OPTIONS), button(CONFIG), field(CONFIG_FIELD), button(TLE), field(TLE_FIELD), button(MODEL),
    field(MODEL_FIELD), checkButton(APPEND), checkButton(ADD_FOOTPRINT), button(GRAPHIC), field(FOOTPRINT_FIELD),
    spinner(RADAR_FREQ), spinner(ANT_HGT), spinner(ANT_LEN), spinner(ANT_AZIM), spinner(ANT_ELEV) };
  const std::vector<void*> alwaysEnabled = { list(), button(RULES), field(RULE_FIELD), spinner(DATA_LIMIT),
    spinner(THREAD_TIMER), field(CLASSIFICATION_FIELD), colorWell(), checkButton(CENTER),
    checkButton(DEBUG_OUTPUT), button(CLOSE) };
  for (void* w : heldWhileConnected)
    EXPECT_TRUE(widget(w)->enabled) << widget(w)->text;
  EXPECT_FALSE(widget(button(DISCONNECT))->enabled);

  click(CONNECT);
  ASSERT_TRUE(scenario().initialized());
  EXPECT_TRUE(widget(button(CONNECT))->enabled);  // until the next refresh
  tick();
  for (void* w : heldWhileConnected)
    EXPECT_FALSE(widget(w)->enabled) << widget(w)->text;
  for (void* w : alwaysEnabled)
    EXPECT_TRUE(widget(w)->enabled) << widget(w)->text;
  EXPECT_TRUE(widget(button(DISCONNECT))->enabled);

  click(DISCONNECT);
  // Disconnecting ends the feed but leaves the satellites in the scenario.
  EXPECT_EQ(2u, scenario().count(korvStandin::EntityKind::Platform));
  EXPECT_EQ(tleFile_, registry().value("TLE_TLEFile"));
  tick();
  for (void* w : heldWhileConnected)
    EXPECT_TRUE(widget(w)->enabled) << widget(w)->text;
  EXPECT_FALSE(widget(button(DISCONNECT))->enabled);
}

// Another plug-in starts a scenario of its own over the satellites' (kestrix with
// DIS_AppendScenario FALSE at its first DIS data): the satellites went with the old one.
// orbitar sends nothing more for them, ends the connection at its next tick and tells the
// person; Connect flies them again in the new scenario's place
TEST_F(PluginTest, AScenarioReplacedByAnotherPlugInEndsTheConnectionAndIsTold)
{
  // Hands the host's events on to the plug-in, which is how it can learn that a scenario went. The
  // listener stays registered after stop(), so plugin_ is tested on each call.
  host_->addEventListener([this](int event, void* data) {
    if (plugin_)
      plugin_->listenToEvents(event, data);
  });
  registry().setValue("TLE_TLEFile", tleFile_);
  ASSERT_EQ(0, start({ { "autoStart", "" } }));
  showDialog();
  tickUntilPositions("SAT ONE");
  // The ids are noted while the names can still be found; they are needed after the satellites are
  // gone. Two unknown names would give the same id, which the size check below would show.
  std::set<unsigned long> gone;
  for (const char* name : { "SAT ONE", "SAT TWO" })
    gone.insert(scenario().findByName(korvStandin::EntityKind::Platform, name));
  ASSERT_EQ(2u, gone.size());

  std::ostringstream console;
  host_->setConsole(&console);
  int token = 0;
  // The test acts as the second plug-in through its own framework, and has itself forgotten and
  // the globals cleared before the ticks go on.
  g_FunctionMap = host_.get();
  g_This = &token;
  PIData::deleteScenario();
  PIData::initializeScenario("127.0.0.1", 3000, PIData::PINetworkProtocol_t(0), true);
  host_->forgetPlugin(&token);
  g_FunctionMap = nullptr;
  g_This = nullptr;
  // Requests about the old satellites were in order until now, so the check below starts from an
  // empty journal.
  host_->journal().clear();
  // The new scenario's clock starts again: the plug-in's timer fires when it is due again
  for (int fired = 0, turns = 0; fired < 3 && turns < 10000; ++turns)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    clock().advance(0.5);
    fired += static_cast<int>(core().runDueTimeouts());
  }
  // console is a local, so the host lets go of it before the test ends.
  host_->setConsole(nullptr);
  EXPECT_EQ(std::string::npos, console.str().find("refused")) << console.str();
  for (const auto& entry : host_->journal().entries())
  {
    EXPECT_EQ(0u, gone.count(entry.sent.id)) << "service " << entry.serviceId << " about entity " << entry.sent.id;
  }
  const std::string told = "TLE: the scenario was replaced or closed, and the satellites went with it; the TLE feed "
    "is stopped. Connect again in the TLE window to show them.\n";
  const auto& notes = core().notifications().notifications();
  // Three ticks have passed since the scenario was replaced, so a count of 1 also shows that the
  // notice is not repeated.
  EXPECT_EQ(1, std::count_if(notes.begin(), notes.end(), [&](const auto& n) { return n.text == told; }));
  EXPECT_TRUE(widget(button(CONNECT))->enabled);
  EXPECT_FALSE(widget(button(DISCONNECT))->enabled);
  EXPECT_TRUE(messageBoxes().empty());

  click(CONNECT);
  tickUntilPositions("SAT ONE");
}

TEST_F(PluginTest, TheRefreshLeavesAValueBeingTyped)
{
  ASSERT_EQ(0, start());
  showDialog();
  tick();
  EXPECT_EQ(3600, number(DATA_LIMIT));
  EXPECT_EQ("UNCLASSIFIED", text(CLASSIFICATION_FIELD));
  EXPECT_EQ(550, number(ANT_LEN));

  // Typed, not yet committed: the spinner holds the focus
  reach(spinner(DATA_LIMIT));
  gui().widgets().setFocus(spinner(DATA_LIMIT));
  // Writes into the widget without the message a finished entry would send, so the plug-in's
  // setting is still 3600.
  gui().widgets().setValueInt(*gui().widgets().find(spinner(DATA_LIMIT)), 1234);
  tick();
  EXPECT_EQ(1234, number(DATA_LIMIT));
  // Elsewhere the refresh puts the setting back
  gui().widgets().setFocus(field(RULE_FIELD));
  tick();
  EXPECT_EQ(3600, number(DATA_LIMIT));
}

TEST_F(PluginTest, ACategoryRowShowsItsPage)
{
  ASSERT_EQ(0, start());
  showDialog();
  // The order begins away from row 0, which is selected at the start, so each step is a real
  // change of page.
  for (int row : { 2, 3, 0, 1 })
  {
    ASSERT_TRUE(driver_->selectRow(list(), row)) << driver_->lastError();
    EXPECT_EQ(row, widget(switcher())->current);
    EXPECT_EQ(std::vector<int>{ row }, gui().widgets().selectedRows(*widget(list())));
  }
}

TEST_F(PluginTest, ChoosersTakeOnlyReadableFiles)
{
  ASSERT_EQ(0, start());
  showDialog();
  tick();
  const std::string folder = dir_ + "/folder.tle";
  std::filesystem::create_directories(folder);
  std::vector<std::string> refused = { folder, dir_ + "/absent.tle" };
  // Root can read a file without permissions, and it would then be taken rather than refused.
  if (::geteuid() != 0)  // root reads every file
  {
    refused.push_back(file("locked.tle", elementSet("LOCKED", 11111)));
    std::filesystem::permissions(refused.back(), std::filesystem::perms::none);
  }
  auto& dialogs = view().fileDialogs();
  for (const std::string& chooser : { TLE, CONFIG, RULES, MODEL, GRAPHIC })
  {
    SCOPED_TRACE(chooser);
    for (const std::string& answer : refused)
    {
      dialogs.scriptAnswer(answer);
      click(chooser);
    }
    dialogs.scriptCancel();
    click(chooser);
  }
  // Each click used up one scripted answer, so every button did open its chooser and the unchanged
  // fields come from a refusal.
  EXPECT_EQ(0u, dialogs.scriptedLeft());
  EXPECT_EQ("", text(TLE_FIELD));
  EXPECT_EQ("", text(CONFIG_FIELD));
  EXPECT_EQ("", text(RULE_FIELD));
  EXPECT_EQ("gps_satellite", text(MODEL_FIELD));
  EXPECT_EQ("", text(FOOTPRINT_FIELD));

  // Readable files are taken, and shown at once
  const std::string rules = file("a.rul", "rule\n");
  const std::string model = file("m.opt", "model\n");
  const std::string graphic = file("g.png", "png\n");
  const std::string cfg = file("c.cfg", "TLE_Classification FROM CHOOSER\n");
  // The configuration comes last: it sets a single key, and the fields chosen before it must keep
  // their values through the load. There is no tick before the checks, so the fields are filled by
  // the choice itself.
  for (const auto& [chooser, path] : std::vector<std::pair<std::string, std::string>>{
         { TLE, tleFile_ }, { RULES, rules }, { MODEL, model }, { GRAPHIC, graphic }, { CONFIG, cfg } })
  {
    dialogs.scriptAnswer(path);
    click(chooser);
  }
  EXPECT_EQ(tleFile_, text(TLE_FIELD));
  EXPECT_EQ(rules, text(RULE_FIELD));
  EXPECT_EQ(model, text(MODEL_FIELD));
  EXPECT_EQ(graphic, text(FOOTPRINT_FIELD));
  EXPECT_EQ(cfg, text(CONFIG_FIELD));
  EXPECT_EQ("FROM CHOOSER", text(CLASSIFICATION_FIELD));
  const auto& requests = dialogs.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ("Open TLE File", requests.front().caption);
  EXPECT_EQ("LastTLEModelConfigDir", requests.front().key);
  EXPECT_EQ("SETTINGS", requests.front().group);
}

TEST_F(PluginTest, ClearingAFieldEmptiesItsSettingButTheModelStays)
{
  registry().setValue("TLE_TLEFile", "/data/a.tle");
  registry().setValue("TLE_RuleFile", "/data/a.rul");
  registry().setValue("TLE_FootprintFile", "/data/a.png");
  registry().setValue("TLE_DefaultModel", "a.opt");
  ASSERT_EQ(0, start());
  showDialog();
  tick();
  EXPECT_EQ("a.opt", text(MODEL_FIELD));
  // The empty text reaches all four fields, but for the model it is not accepted: the next refresh
  // puts a.opt back, while a new name is taken.
  for (Field f : { TLE_FIELD, RULE_FIELD, FOOTPRINT_FIELD, MODEL_FIELD })
    type(f, "");
  tick();
  EXPECT_EQ("", text(TLE_FIELD));
  EXPECT_EQ("", text(RULE_FIELD));
  EXPECT_EQ("", text(FOOTPRINT_FIELD));
  EXPECT_EQ("a.opt", text(MODEL_FIELD));
  type(MODEL_FIELD, "b.opt");
  stop();
  EXPECT_EQ("", registry().value("TLE_TLEFile"));
  EXPECT_EQ("", registry().value("TLE_RuleFile"));
  EXPECT_EQ("", registry().value("TLE_FootprintFile"));
  EXPECT_EQ("b.opt", registry().value("TLE_DefaultModel"));
}

TEST_F(PluginTest, SaveOptionsWritesTheRegistryAlsoWhenCancelled)
{
  ASSERT_EQ(0, start());
  showDialog();
  const auto filesIn = [this] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.insert(entry.path().filename().string());
    return names;
  };
  const std::set<std::string> before = filesIn();
  // Cancelling stops the file from being written, not the registry, which the keys and the
  // unchanged folder show.
  view().fileDialogs().scriptCancel();
  click(SAVE_OPTIONS);
  for (const char* key : KEYS)
    EXPECT_TRUE(registry().contains(key)) << key;
  EXPECT_EQ(before, filesIn());

  const std::string saved = dir_ + "/saved.cfg";
  view().fileDialogs().scriptAnswer(saved);
  click(SAVE_OPTIONS);
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(saved, registry().value("TLE_ConfigurationFile"));
  EXPECT_TRUE(messageBoxes().empty());

  // A save that cannot be done keeps what is there and says why, once, in a box
  const std::string folder = dir_ + "/a folder.cfg";
  std::filesystem::create_directory(folder);
  std::ofstream(folder + "/inside.txt") << "kept";
  view().fileDialogs().scriptAnswer(folder);
  click(SAVE_OPTIONS);
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ("Save Configuration File", messageBoxes()[0].first);
  std::string said = messageBoxes()[0].second;
  // The box breaks long text into lines, so the breaks become spaces before a phrase is looked
  // for.
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(std::string::npos, said.find("it is a folder, not a file")) << said;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::exists(folder + "/inside.txt"));
  // A failed save must not become the current configuration: the key still names the last file
  // that was written.
  EXPECT_EQ(saved, registry().value("TLE_ConfigurationFile"));
  const std::string nowhere = dir_ + "/no such folder/saved.cfg";
  view().fileDialogs().scriptAnswer(nowhere);
  click(SAVE_OPTIONS);
  ASSERT_EQ(2u, messageBoxes().size());
  EXPECT_EQ("Save Configuration File", messageBoxes()[1].first);
  EXPECT_NE(std::string::npos, messageBoxes()[1].second.find("cannot write")) << messageBoxes()[1].second;
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  EXPECT_EQ(saved, registry().value("TLE_ConfigurationFile"));

  // Reset, then restore from the registry
  setNumber(ANT_LEN, 77);
  click(RESET_OPTIONS);
  EXPECT_EQ(550, number(ANT_LEN));
  // Changed again without saving, so the registry still holds the 550 of the saves above and
  // restoring brings that back.
  setNumber(ANT_LEN, 77);
  click(RESTORE_OPTIONS);
  EXPECT_EQ(550, number(ANT_LEN));
}

// Save Options over a configuration that did not load whole (here refused at start as UTF-16)
// keeps it as it is unless the person says Yes; the registry is written in every case.
TEST_F(PluginTest, SaveOptionsKeepsAFileThatDidNotLoadWholeUnlessThePersonSaysYes)
{
  // FF FE is the byte order mark of little-endian UTF-16; each ASCII character then becomes its
  // own byte followed by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("TLE_Classification SECRET\r\nTLE_AntLen 77\r\n"))
    utf16 += std::string{ c, '\0' };
  const std::string config = file("team.cfg", utf16);
  const auto contents = [&config] {
    std::ifstream in(config, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  registry().setValue("TLE_ConfigurationFile", config);
  ASSERT_EQ(0, start());
  showDialog();

  // No window to ask in: kept, and the box says why.
  view().fileDialogs().scriptAnswer(config);
  click(SAVE_OPTIONS);
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ("Save Configuration File", messageBoxes()[0].first);
  std::string said = messageBoxes()[0].second;
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(std::string::npos, said.find("\"" + config + "\" did not load whole: it is UTF-16 text. It is kept as "
                                         "it is; save the settings under another name."))
    << said;
  EXPECT_EQ(utf16, contents());
  for (const char* key : KEYS)
    EXPECT_TRUE(registry().contains(key)) << key;

  // With the host's windows it asks: No, Escape or the window's close button keep the file
  // byte for byte, Yes replaces it.
  std::string error;
  // From here on the question opens as a real FOX message box and the responder answers it. It is
  // not added to messageBoxes(), whose count stays at 1.
  ASSERT_TRUE(view().openHostWindows("", error)) << error;
  for (const BoxAnswer& a : boxAnswers())
  {
    const bool yes = a.yes;
    SCOPED_TRACE(a.what);
    foxtest::Responder responder;
    responder.then(a.answer);
    view().fileDialogs().scriptAnswer(config);
    click(SAVE_OPTIONS);
    EXPECT_EQ(0u, responder.pending());
    EXPECT_EQ(0, responder.unexpected());
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ("Save Configuration File", responder.seen()[0].title);
    EXPECT_NE(std::string::npos,
              responder.seen()[0].text.find("did not load whole: it is UTF-16 text.\nReplace it with these "
                                            "settings all the same? What did not read is lost."))
      << responder.seen()[0].text;
    EXPECT_EQ(1u, messageBoxes().size());
    if (!yes)
    {
      EXPECT_EQ(utf16, contents());
    }
  }
  // The file held 77 but was never loaded, so Yes writes the default 550 over it.
  EXPECT_NE(std::string::npos, contents().find("\nTLE_AntLen 550")) << contents();
  EXPECT_EQ(config, registry().value("TLE_ConfigurationFile"));

  // A file that loads whole (the defaults just written) is replaced without a question: the
  // answer queued for one is left.
  foxtest::Responder guard;
  guard.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
  view().fileDialogs().scriptAnswer(config);
  click(SAVE_OPTIONS);
  EXPECT_TRUE(guard.seen().empty());
  EXPECT_EQ(1u, guard.pending());
  EXPECT_EQ(1u, messageBoxes().size());
}

// Save Options over the configuration this run loaded (or last saved), which another run or a
// person's editor changed since, asks before it replaces it: No, Escape or the window's close
// button keep the other run's file byte for byte, Yes replaces it; without a window it is kept
// and a box says why. A touch is no change; a file this run never read is saved as before.
TEST_F(PluginTest, SaveOptionsAsksBeforeReplacingAFileAnotherRunChanged)
{
  const std::string config = file("team.cfg", "TLE_Classification TEAM\nTLE_AntLen 77\n");
  registry().setValue("TLE_ConfigurationFile", config);
  ASSERT_EQ(0, start());
  showDialog();
  tick();
  ASSERT_EQ(77, number(ANT_LEN));
  const std::string question = config + " changed on disk since it was loaded. Replace it?";

  // No window to ask in: kept, and the box says why.
  const std::string other = "TLE_Classification OTHER RUN\nTLE_AntLen 99\n";
  // Done after start-up, so the plug-in holds 77 from its own load while the disk now has 99.
  saveAsAnotherRun(config, other);
  view().fileDialogs().scriptAnswer(config);
  click(SAVE_OPTIONS);
  ASSERT_EQ(1u, messageBoxes().size());
  EXPECT_EQ("Save Configuration File", messageBoxes()[0].first);
  std::string said = messageBoxes()[0].second;
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_EQ(config + " changed on disk since it was loaded. It is kept as it is; load it again, or save the "
                     "settings under another name.",
            said);
  EXPECT_EQ(other, contentsOf(config));
  for (const char* key : KEYS)
    EXPECT_TRUE(registry().contains(key)) << key;

  std::string error;
  ASSERT_TRUE(view().openHostWindows("", error)) << error;
  const auto askedOnce = [&](const foxtest::Responder& responder) {
    EXPECT_EQ(0u, responder.pending());
    EXPECT_EQ(0, responder.unexpected());
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ("Save Configuration File", responder.seen()[0].title);
    EXPECT_EQ(question, responder.seen()[0].text);
  };
  for (const BoxAnswer& a : boxAnswers())
  {
    SCOPED_TRACE(a.what);
    foxtest::Responder responder;
    responder.then(a.answer);
    view().fileDialogs().scriptAnswer(config);
    click(SAVE_OPTIONS);
    askedOnce(responder);
    EXPECT_EQ(1u, messageBoxes().size());
    if (!a.yes)
    {
      EXPECT_EQ(other, contentsOf(config));
    }
  }
  // After Yes the file has this run's 77 and not the other run's 99. The saved file is from now on
  // the state later changes are measured against.
  EXPECT_NE(std::string::npos, contentsOf(config).find("\nTLE_AntLen 77.000000\n")) << contentsOf(config);
  EXPECT_EQ(config, registry().value("TLE_ConfigurationFile"));

  // What this run wrote, touched since (a later time, the same bytes), is no change: saved
  // without a question, the answer queued for one left.
  setNumber(ANT_LEN, 66);
  // Moves the time by an hour and leaves the bytes, so a check by time alone would ask here.
  std::filesystem::last_write_time(config, std::filesystem::last_write_time(config) + std::chrono::hours(1));
  {
    // The block ends this responder before the next one is made.
    foxtest::Responder guard;
    guard.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
    view().fileDialogs().scriptAnswer(config);
    click(SAVE_OPTIONS);
    EXPECT_TRUE(guard.seen().empty());
    EXPECT_EQ(1u, guard.pending());
  }
  EXPECT_NE(std::string::npos, contentsOf(config).find("\nTLE_AntLen 66.000000\n")) << contentsOf(config);

  // An editor that rewrites a byte in place, the size and time kept, changed it all the same;
  // so it is under another name for the same file.
  const std::string mine = contentsOf(config);
  const auto modified = std::filesystem::last_write_time(config);
  std::string edited = mine;
  // Both texts are 13 characters long, so the size of the file stays the same.
  edited.replace(edited.find("TLE_AntLen 66"), 13, "TLE_AntLen 55");
  {
    // Opened for reading and writing, the file is not truncated, so the text goes over the old
    // bytes in the same file. The block closes the stream before the time is set back; otherwise
    // the late write would change it again.
    std::fstream in(config, std::ios::binary | std::ios::in | std::ios::out);
    in << edited;
  }
  std::filesystem::last_write_time(config, modified);
  ASSERT_EQ(mine.size(), std::filesystem::file_size(config));
  std::filesystem::create_directory(dir_ + "/sub");
  // The sub folder has to exist for this path to resolve. It leads to the same file with a
  // different spelling, so comparing the names as text would not recognise it.
  const std::string alike = dir_ + "/sub/../team.cfg";
  {
    foxtest::Responder responder;
    responder.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
    view().fileDialogs().scriptAnswer(alike);
    click(SAVE_OPTIONS);
    EXPECT_EQ(0u, responder.pending());
    ASSERT_EQ(1u, responder.seen().size());
    EXPECT_EQ(alike + " changed on disk since it was loaded. Replace it?", responder.seen()[0].text);
  }
  EXPECT_EQ(edited, contentsOf(config));

  // A file this run never read is saved as before, without a question.
  const std::string elsewhere = file("elsewhere.cfg", other);
  foxtest::Responder guard;
  guard.then(foxtest::click(FX::FXMessageBox::ID_CLICKED_NO));
  view().fileDialogs().scriptAnswer(elsewhere);
  click(SAVE_OPTIONS);
  EXPECT_TRUE(guard.seen().empty());
  EXPECT_NE(std::string::npos, contentsOf(elsewhere).find("\nTLE_AntLen 66.000000\n")) << contentsOf(elsewhere);
  EXPECT_EQ(edited, contentsOf(config));
  EXPECT_EQ(1u, messageBoxes().size());
}

TEST_F(PluginTest, AClassificationChangeShowsAtOnceAlsoWhileConnected)
{
  registry().setValue("TLE_TLEFile", tleFile_);
  ASSERT_EQ(0, start());
  showDialog();
  click(CONNECT);
  tick();
  EXPECT_EQ("UNCLASSIFIED", scenario().classification());
  type(CLASSIFICATION_FIELD, "SECRET");
  // No tick lies between the entry and this check: the scenario is updated by the entry itself.
  EXPECT_EQ("SECRET", scenario().classification());
  reach(colorWell());
  ASSERT_TRUE(driver_->pickColor(colorWell(), 0xff0000ffu)) << driver_->lastError();
  EXPECT_EQ(0xff0000ffu, scenario().classificationColor());
  stop();
  EXPECT_EQ("SECRET", registry().value("TLE_Classification"));
  EXPECT_EQ("0xff0000ff", registry().value("TLE_ClassificationColor"));
}

TEST_F(PluginTest, SpinnersKeepTheAntennaInRange)
{
  ASSERT_EQ(0, start());
  showDialog();
  const struct
  {
    Spinner spinner;
    int value;
    int kept;
    const char* key;
    const char* stored;
  } cases[] = {
    { ANT_AZIM, 400, 359, "TLE_AntAzim", "359" },   { ANT_AZIM, -5, 0, "TLE_AntAzim", "0" },
    { ANT_ELEV, 10, 0, "TLE_AntElev", "0" },        { ANT_ELEV, -100, -90, "TLE_AntElev", "-90" },
    { ANT_HGT, 0, 1, "TLE_AntHgt", "1" },           { RADAR_FREQ, -3, 1, "TLE_RadarFreq", "1" },
    { DATA_LIMIT, 2, 5, "TLE_PlatformDataLimit", "5" },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.key);
    setNumber(c.spinner, c.value);
    EXPECT_EQ(c.kept, number(c.spinner));
    // The registry keeps what the spinner kept and not what was asked for, so 400 for the azimuth
    // is stored as 359 and 10 for the elevation as 0.
    click(SAVE_OPTIONS);  // cancelled: the registry only
    EXPECT_EQ(c.stored, registry().value(c.key));
  }
}

TEST_F(PluginTest, TheDialogHasFourPagesAndItsIcon)
{
  ASSERT_EQ(0, start());
  void* d = dialog();
  ASSERT_NE(nullptr, d);
  std::vector<std::string> rows;
  for (const auto& row : widget(list())->rows)
    rows.push_back(row.text);
  EXPECT_EQ((std::vector<std::string>{ "Connection", "Configuration", "Footprint", "About" }), rows);
  // The first category is selected before anyone has touched the list.
  EXPECT_EQ(std::vector<int>{ 0 }, gui().widgets().selectedRows(*widget(list())));
  std::vector<std::string> titles;
  for (void* group : driver_->findAll(d, WidgetKind::GroupBox))
    titles.push_back(widget(group)->text);
  EXPECT_EQ((std::vector<std::string>{ "Connection Settings", "Configuration Settings", "Footprint Settings", "About" }),
    titles);
  EXPECT_EQ(4u, widget(switcher())->children.size());
  for (const std::string& label : { std::string("Developed By: Brenhold"), "Korvid " + Kelbrin::fullSWVersion(),
         "Korvid Plug-in API Version: " + PIBase::versionString(), std::string("  korvid --help") })
    EXPECT_NE(nullptr, driver_->find(d, WidgetKind::Label, label)) << label;
  EXPECT_EQ(7u, driver_->findAll(d, WidgetKind::Spinner).size());
  EXPECT_EQ(6u, driver_->findAll(d, WidgetKind::TextField).size());
  EXPECT_EQ(0xFFFFFF00, widget(colorWell())->number);

  const korvStandin::Icon* icon = gui().widgets().icon(widget(d)->icon);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ("png", icon->format);
  EXPECT_EQ(32, icon->width);
  EXPECT_EQ(32, icon->height);
}
