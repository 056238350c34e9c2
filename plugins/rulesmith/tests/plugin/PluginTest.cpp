// The rulesmith plug-in end to end: the stand-in host loads librulesmith.so,
// starts it with a command line and a registry, and a user drives its menu item,
// actions, dialog, mouse and right-click menus.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/NotAFile.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "framework/data/PIDataRecords.h"
#include "framework/data/PIDataServices.h"
#include "framework/display/PIDisplayServices.h"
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
#include "standin/host/data/ScenarioReport.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "core/tests/ScopedEnv.h"

namespace
{
using korvStandin::WidgetKind;

const std::string kPrefix = "Platform_Configuration_Plugin_";
const char* const kShowAction = "Show Platform Configuration Plug-in";
const char* const kToggleAction = "Toggle Hover Kill Platform";
const char* const kEnableHooks =
    "Enable Hook Tracks\tIf checked then clicking a track will hook it, unchecking unhooks all tracks";

class PluginTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/korv-rulesmith-plugin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    host_->family<korvStandin::DataFamily>()->scenario().initialize(korvStandin::ScenarioSource{});
    driver_ = std::make_unique<korvStandin::WidgetDriver>(gui().widgets());
  }
  void TearDown() override
  {
    stop();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Loads and starts the plug-in with these options.
  void start(const std::map<std::string, std::string>& options = {})
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    ASSERT_NE(dir, nullptr);
    std::string error;
    plugin_ = korvStandin::LoadedPlugin::open(std::string(dir) + "/librulesmith.so", error);
    ASSERT_NE(plugin_, nullptr) << error;
    plugin_->initialize(*host_);
    korvStandin::CommandLineRegistry registry;
    plugin_->configureCommandLine(registry);
    korvStandin::ParsedArguments arguments(options);
    ASSERT_EQ(plugin_->startUp(arguments), 0);
  }
  // Closes and unloads it, as the host does.
  void stop()
  {
    if (plugin_ == nullptr)
      return;
    plugin_->close();
    plugin_->cleanUp();
    host_->forgetPlugin(plugin_->pluginHandle());
    plugin_.reset();
  }
  void event(int kind, void* data = nullptr)
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = data;
    plugin_->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }
  int mouse(int kind)
  {
    static long eventBytes = 0;
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = &eventBytes;
    plugin_->dispatch(PI_CLIENT_HANDLE_MOUSE_EVENT, &params);
    return static_cast<int>(params.numbers[PI_PARAM_RESULT]);
  }

  korvStandin::GuiFamily& gui() { return *host_->family<korvStandin::GuiFamily>(); }
  korvStandin::DisplayFamily& display() { return *host_->family<korvStandin::DisplayFamily>(); }
  korvStandin::CommonViewFamily& view() { return *host_->family<korvStandin::CommonViewFamily>(); }
  korvStandin::NotificationLog& log() { return host_->family<korvStandin::CommonCoreFamily>()->notifications(); }
  korvStandin::Scenario& scenario() { return host_->family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::HostRegistry& registry() { return gui().registry(); }

  std::vector<std::string> debugLines()
  {
    std::vector<std::string> out;
    for (const auto& line : log().debugLines())
      out.push_back(line.text);
    return out;
  }
  unsigned long platform(const std::string& name, const std::string& icon = "f16.png")
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    header.iconName = icon;
    return scenario().create(0, korvStandin::PlatformData{header, {}});
  }
  std::string iconOf(unsigned long id)
  {
    const auto* e = scenario().entity(id);
    return e == nullptr ? "" : std::get<korvStandin::PlatformData>(e->data()).header.iconName;
  }
  // The host removes the entity as a plug-in asks it to (a DIS platform timed out),
  // and reports it to its listeners.
  void remove(unsigned long id)
  {
    PI_DATA_CATCHALL record;
    record.ints = {1};
    record.pointers = {&id};
    host_->callService(nullptr, PIData::PI_SERVICE_REMOVE_OBJECT, &record);
    ASSERT_EQ(scenario().entity(id), nullptr);
  }
  std::string file(const std::string& name, const std::string& text)
  {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  // The settings dialog (null until it exists).
  void* settingsDialog() { return driver_->find(nullptr, WidgetKind::DialogBox, "Platform Configuration"); }
  std::vector<std::string> pages()
  {
    std::vector<std::string> titles;
    void* tabs = driver_->findAll(settingsDialog(), WidgetKind::TabWidget).at(0);
    for (void* page : driver_->widget(tabs)->children)
      titles.push_back(driver_->widget(page)->text);
    return titles;
  }
  void showPage(int index)
  {
    void* tabs = driver_->findAll(settingsDialog(), WidgetKind::TabWidget).at(0);
    ASSERT_TRUE(driver_->selectTab(tabs, index));
  }
  // The host tells the plug-in of its events, as it tells every loaded plug-in.
  void listen()
  {
    host_->addEventListener([this](int kind, void* data) {
      if (plugin_ != nullptr)
        event(kind, data);
    });
  }
  // A new scenario as the host makes one: File > Open Scenario of a scenario file
  // (events 3, 2); the first PDU after DIS Connect (the scenario deleted, a live one
  // started, its clock set free-running: events 3, 2, 16); the first pass after TLE
  // Connect (a live one started over the scenario there: the same events).
  enum class NewScenario
  {
    OPENED,
    DIS,
    TLE
  };
  static const char* nameOf(NewScenario how)
  {
    return how == NewScenario::OPENED ? "File > Open Scenario" : how == NewScenario::DIS ? "DIS Connect" : "TLE Connect";
  }
  void newScenario(NewScenario how)
  {
    if (how == NewScenario::OPENED)
    {
      const std::string path = file("scenario.json", korvStandin::dumpScenarioJson(scenario()));
      std::string error;
      ASSERT_TRUE(host_->family<korvStandin::DataFamily>()->openScenarioFile(path, error)) << error;
      return;
    }
    if (how == NewScenario::DIS)
      host_->callService(nullptr, PIData::PI_SERVICE_DELETE_SCENARIO, nullptr);
    PI_DATA_CATCHALL start;
    start.ints = {3000, 0, 1};
    start.strings = {"239.1.2.3"};
    host_->callService(nullptr, PIData::PI_SERVICE_SCENARIO_START, &start);
    PI_DATA_CATCHALL clock;
    clock.ints = {PIData::PI_CLOCK_SET_MODE, PIData::PI_CLOCKMODE_FREEWHEEL};
    clock.doubles = {0.0};
    host_->callService(nullptr, PIData::PI_SERVICE_CLOCK, &clock);
  }
  // The host's rules, in the order it holds them.
  std::vector<std::string> hostRules()
  {
    std::vector<std::string> texts;
    for (const auto& rule : display().rules().rules().all())
      texts.push_back(rule.second.text);
    return texts;
  }
  // A rule file loaded by the host, as the DIS plug-in's "Rules..." has it loaded.
  bool loadRuleFile(const std::string& path)
  {
    std::vector<unsigned int> ids;
    PI_DATA_CATCHALL load;
    load.ints = {PIKorvid::PI_RULE_LOAD_FILE};
    load.strings = {path};
    load.pointers = {&ids};
    host_->callService(nullptr, PIKorvid::PI_SERVICE_PREF_RULES, &load);
    return !load.ints.empty() && load.ints[0] == 0;
  }
  // The settings window's page at `index`, and a widget on it.
  void* page(int index)
  {
    void* tabs = driver_->findAll(settingsDialog(), WidgetKind::TabWidget).at(0);
    return driver_->widget(tabs)->children.at(static_cast<std::size_t>(index));
  }
  void* on(int index, WidgetKind kind, const std::string& text)
  {
    void* w = driver_->find(page(index), kind, text);
    EXPECT_NE(w, nullptr) << text;
    return w;
  }
  // A check or radio button on the page at `index`, shown first as a person shows it.
  void toggle(int index, WidgetKind kind, const std::string& text)
  {
    showPage(index);
    void* w = on(index, kind, text);
    EXPECT_TRUE(w != nullptr && driver_->toggle(w)) << text << ": " << driver_->lastError();
  }
  // Apply on the page at `index`, shown first as a person shows it.
  void apply(int index)
  {
    showPage(index);
    EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
  }

  bool click(const std::string& text)
  {
    void* button = driver_->find(settingsDialog(), WidgetKind::PushButton, text);
    return button != nullptr && driver_->click(button);
  }
  void showSettings() { ASSERT_EQ(view().actions().execute(kShowAction), 0); }
  std::vector<std::string> menu(unsigned long id)
  {
    std::vector<std::string> out;
    for (const korvStandin::MenuEntry* entry : display().openEntityMenu(id).shown())
      out.push_back(entry->text + "@" + std::to_string(entry->order));
    return out;
  }

  std::string dir_;
  std::unique_ptr<korvStandin::Host> host_;
  std::unique_ptr<korvStandin::LoadedPlugin> plugin_;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
};

TEST_F(PluginTest, StartsFromTheRegistryAndTheCommandLine)
{
  const std::string a = file("a.cfg", "TAB_NAME \"From A\" LABEL_TAB\n");
  const std::string b = file("b.cfg", "TAB_NAME \"From B\" LABEL_TAB\n");
  registry().setValue(kPrefix + "configFile", a);
  start({{"configFile", b}});
  EXPECT_TRUE(debugLines().empty());
  showSettings();
  EXPECT_EQ(pages(), (std::vector<std::string>{"From B", "Search Tracks", "Configure Hook Tracks"}));
  stop();
  EXPECT_EQ(registry().value(kPrefix + "configFile"), b);
}

TEST_F(PluginTest, AMissingFileIsReportedOnceAndTheBuiltInConfigurationUsed)
{
  const std::string missing = dir_ + "/missing.cfg";
  ::testing::internal::CaptureStderr();
  start({{"configFile", missing}});
  const std::string message =
      "ERROR: could not open file " + missing + ": no such file; the built-in configuration is used";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), message + "\n");
  EXPECT_EQ(debugLines(), std::vector<std::string>{message + "\n"});
  EXPECT_EQ(settingsDialog(), nullptr);
  showSettings();
  EXPECT_EQ(pages(), (std::vector<std::string>{"Hook Items", "Search Tracks", "Configure Hook Tracks"}));
  EXPECT_EQ(debugLines().size(), 1u);
  stop();
  EXPECT_FALSE(registry().contains(kPrefix + "configFile"));
}

// What is no file (a pipe no one writes to, a device that never ends, a socket, a folder)
// is named for what it is at start, at once, and the built-in configuration used.
TEST_F(PluginTest, WhatIsNoFileIsNamedAtStartAndTheBuiltInConfigurationUsed)
{
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir_))
  {
    const std::string said = korvTest::withinASecond([&] {
      start({{"configFile", thing.path}});
      const std::vector<std::string> told = debugLines();
      showSettings();
      const std::string shown = ::testing::PrintToString(pages());
      stop();
      return (told.empty() ? std::string() : told.front()) + shown;
    });
    EXPECT_EQ(said, "ERROR: could not open file " + thing.path + ": it " + thing.refusal +
                        "; the built-in configuration is used\n" +
                        ::testing::PrintToString(std::vector<std::string>{"Hook Items", "Search Tracks",
                                                                           "Configure Hook Tracks"}))
        << thing.kind;
  }
}

// The tab file is read at start: what is wrong with it is told at once, on the host's
// debug output and standard error, and listed in the window when it opens; the good
// lines make their pages.
TEST_F(PluginTest, TheTabFilesProblemsAreToldAtStartAndListedInTheWindow)
{
  std::string noise;
  for (unsigned int i = 0, x = 4242; i < 1024; ++i, x = x * 1103515245u + 12345u)
    noise += static_cast<char>(x >> 23);
  // Without a line end no line is split, so the noise is one bad line.
  noise.erase(std::remove(noise.begin(), noise.end(), '\n'), noise.end());
  struct Row
  {
    const char* what;
    std::string path;
    std::vector<std::string> told;  // after start-up, each "<line>" as the messages say it
    std::vector<std::string> pages;
    std::string listed;  // the window's list of problems; empty: hidden
  };
  const std::string partly = file("partly.cfg", "TAB_NAME \"Good\" LABEL_TAB\nFROBNICATE x\nTAB_NAME Bad\n");
  const std::string folder = dir_;
  const std::string noisy = file("noise.cfg", noise);
  const std::vector<Row> rows = {
      {"a folder", folder,
       {"ERROR: could not open file " + folder + ": it is a folder, not a file; the built-in configuration is used"},
       {"Hook Items", "Search Tracks", "Configure Hook Tracks"}, ""},
      {"partly good", partly,
       {partly + ":2: Failed to parse line for tab type LABEL_TAB : FROBNICATE x",
        partly + ":3: Failed to parse line : TAB_NAME Bad",
        partly + ":3: Failed to parse line for tab type LABEL_TAB : TAB_NAME Bad"},
       {"Good", "Search Tracks", "Configure Hook Tracks"},
       "3 problems in " + partly + ":\nline 2: Failed to parse line for tab type LABEL_TAB : FROBNICATE x\n"
       "line 3: Failed to parse line : TAB_NAME Bad\nline 3: Failed to parse line for tab type LABEL_TAB : TAB_NAME Bad"},
      {"noise", noisy, {}, {"Search Tracks", "Configure Hook Tracks"}, ""},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    log().clear();
    ::testing::internal::CaptureStderr();
    start({{"configFile", row.path}});
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> told = debugLines();
    if (std::string(row.what) == "noise")
    {
      // One line, named with its number; its bytes are shown, control bytes as \xNN.
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].rfind(noisy + ":1: Found invalid line : ", 0), 0u) << told[0];
      EXPECT_EQ(err, told[0]);
    }
    else
    {
      std::string expected;
      for (std::string& line : told)
        line.pop_back();  // the line end
      EXPECT_EQ(told, row.told);
      for (const std::string& line : row.told)
        expected += line + "\n";
      EXPECT_EQ(err, expected);
    }
    // The window is there, hidden, until a person opens it.
    if (settingsDialog() != nullptr)
    {
      EXPECT_TRUE(driver_->widget(settingsDialog())->hidden);
    }
    showSettings();
    EXPECT_EQ(pages(), row.pages);
    void* list = driver_->find(settingsDialog(), WidgetKind::Label, row.listed.empty() ? std::string("x") : row.listed);
    if (!row.listed.empty())
    {
      ASSERT_NE(list, nullptr);
      EXPECT_FALSE(driver_->widget(list)->hidden);
    }
    // Nothing is told again when the window opens.
    EXPECT_EQ(debugLines().size(), told.size());
    stop();
  }
}

TEST_F(PluginTest, HookColoursFromTheRegistry)
{
  struct Case
  {
    const char* stored;
    const char* written;
  };
  const Case cases[] = {{"+255", "255"}, {"-1", "33619967"}, {"12ab", "33619967"}, {" 255", "33619967"},
                        {"4294967296", "33619967"}, {"", "33619967"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.stored);
    registry().setValue(kPrefix + "primaryColor", c.stored);
    start();
    stop();
    EXPECT_EQ(registry().value(kPrefix + "primaryColor"), c.written);
  }
}

TEST_F(PluginTest, CloseWritesTheSettingsAndASecondStartReadsThemBack)
{
  start();
  stop();
  EXPECT_EQ(registry().values(),
            (std::map<std::string, std::string>{{kPrefix + "killIcon", "jolly_roger"},
                                                {kPrefix + "primaryColor", "33619967"},
                                                {kPrefix + "secondaryColor", "4294902015"}}));

  registry().setValue(kPrefix + "killIcon", "skull.png");
  registry().setValue(kPrefix + "secondaryColor", "7");
  start();
  const unsigned long id = platform("A");
  display().user().entityUnderCursor = id;
  ASSERT_EQ(view().actions().execute(kToggleAction), 0);
  EXPECT_EQ(iconOf(id), "skull.png");
  // The second colour circles what the host has hooked.
  display().hookEntity(id, true);
  EXPECT_EQ(display().entities().find(id)->circleHighlightColor, 7u);
  stop();
  EXPECT_EQ(registry().value(kPrefix + "secondaryColor"), "7");
  EXPECT_EQ(registry().value(kPrefix + "killIcon"), "skull.png");
}

TEST_F(PluginTest, TheMenuItemAndTheActionOpenOneDialog)
{
  start();
  EXPECT_EQ(settingsDialog(), nullptr);
  void* item = driver_->find(nullptr, WidgetKind::MenuItem, "Platform Configuration...");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(driver_->click(item));
  void* dialog = settingsDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(driver_->widget(dialog)->hidden);
  ASSERT_TRUE(driver_->closeDialog(dialog));
  showSettings();
  EXPECT_EQ(driver_->findAll(nullptr, WidgetKind::DialogBox, "Platform Configuration").size(), 1u);
  EXPECT_FALSE(driver_->widget(dialog)->hidden);

  const korvStandin::Actions::Action* toggle = view().actions().find(kToggleAction);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->group, "Platform_Configuration_Plugin");
  EXPECT_EQ(view().actions().find(kShowAction)->group, "Platform_Configuration_Plugin");
  EXPECT_EQ(view().actions().hotKey(kToggleAction, 0), korvStandin::parseAcceleratorText("k"));
  EXPECT_NE(view().actions().hotKey(kToggleAction, 0), 0u);
}

TEST_F(PluginTest, ClicksHookTracksUntilHookingIsSwitchedOff)
{
  start();
  const unsigned long a = platform("A");
  const unsigned long b = platform("B");
  EXPECT_EQ(gui().widgets().mouseGrabs(), 1);
  display().user().entityUnderCursor = a;
  EXPECT_EQ(mouse(1), 0);
  display().user().entityUnderCursor = b;
  EXPECT_EQ(mouse(1), 0);
  EXPECT_EQ(display().ui().hooked(), std::vector<unsigned long>{b});
  EXPECT_FALSE(display().entities().find(a)->circleHighlight);
  EXPECT_EQ(display().entities().find(b)->circleHighlightColor, 33619967u);

  showSettings();
  showPage(2);
  void* enable = driver_->find(settingsDialog(), WidgetKind::CheckButton, kEnableHooks);
  ASSERT_TRUE(driver_->toggle(enable));
  EXPECT_TRUE(display().ui().hooked().empty());
  EXPECT_EQ(gui().widgets().mouseGrabs(), 0);
  display().user().entityUnderCursor = a;
  mouse(1);
  EXPECT_TRUE(display().ui().hooked().empty());
  stop();
  EXPECT_EQ(gui().widgets().mouseGrabs(), 0);
}

TEST_F(PluginTest, TheDialogsButtonsAndEvents)
{
  const std::string tabs = file("tabs.cfg",
                                "TAB_NAME Labels LABEL_TAB\n"
                                "DISPLAY_FIELD_OPTIONS o \"X, Speed\"\n"
                                "TAB_NAME Names PLATFORM_NAME_TAB\n");
  start({{"configFile", tabs}});
  showSettings();
  EXPECT_EQ(pages(), (std::vector<std::string>{"Labels", "Names", "Search Tracks", "Configure Hook Tracks"}));

  // Apply and Reset do nothing on the fixed pages; Help shows theirs.
  const std::size_t rulesBefore = display().rules().rules().size();
  for (int index : {2, 3})
  {
    showPage(index);
    EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
    EXPECT_TRUE(click("Reset\tReset the selected tab's function"));
    EXPECT_TRUE(click("Help\tShow help information for the current tab"));
  }
  EXPECT_EQ(display().rules().rules().size(), rulesBefore);
  ASSERT_EQ(view().feedback().messageBoxes().size(), 2u);
  EXPECT_EQ(view().feedback().messageBoxes()[0].title, "Search Help");
  EXPECT_EQ(view().feedback().messageBoxes()[1].title, "Hook Configuration Help");

  // Apply on the label tab leaves its rules; event 3 removes every remembered rule.
  showPage(0);
  ASSERT_TRUE(driver_->toggle(driver_->find(settingsDialog(), WidgetKind::CheckButton, "X")));
  EXPECT_TRUE(click("Apply\tApply the selected tab's function"));
  EXPECT_EQ(display().rules().rules().size(), 1u);
  event(3);
  EXPECT_EQ(display().rules().rules().size(), 0u);

  // Event 2 refreshes every page: the names stored by the platform-name tab.
  const unsigned long a = platform("Original");
  event(2);
  std::get<korvStandin::PlatformData>(scenario().entity(a)->data()).header.name = "Renamed";
  showPage(1);
  EXPECT_TRUE(click("Reset\tReset the selected tab's function"));
  EXPECT_EQ(scenario().entity(a)->name(), "Original");
}

TEST_F(PluginTest, KillAndRebirthThroughTheRightClickMenu)
{
  start();
  const unsigned long a = platform("A", "f16.png");
  const unsigned long b = platform("B", "mig29.png");
  PIData::PIBeamHeader beamHeader;
  const unsigned long beam = scenario().create(a, korvStandin::BeamData{beamHeader, {}});
  ASSERT_NE(beam, 0u);

  EXPECT_EQ(menu(a), std::vector<std::string>{"Kill@150"});
  ASSERT_TRUE(display().chooseMenuItem("Kill"));
  EXPECT_EQ(iconOf(a), "jolly_roger");
  EXPECT_TRUE(menu(beam).empty());
  EXPECT_TRUE(menu(0).empty());

  // A new kill icon from the dialog: the next kill uses it, a cancelled choice keeps it.
  showSettings();
  view().fileDialogs().scriptAnswer("/icons/skull.png");
  view().fileDialogs().scriptCancel();
  EXPECT_TRUE(click("...\tSelect the kill icon file"));
  EXPECT_TRUE(click("...\tSelect the kill icon file"));
  void* field = driver_->findAll(settingsDialog(), WidgetKind::TextField).back();  // below the pages
  EXPECT_EQ(driver_->widget(field)->valueText, "/icons/skull.png");
  EXPECT_EQ(menu(b), std::vector<std::string>{"Kill@150"});
  ASSERT_TRUE(display().chooseMenuItem("Kill"));
  EXPECT_EQ(iconOf(b), "/icons/skull.png");

  // Rebirth gives back the icon each had.
  EXPECT_EQ(menu(a), std::vector<std::string>{"Rebirth@150"});
  FunctorTwoParams__* rebirth = display().openEntityMenu(a).shown().at(0)->callback;
  ASSERT_TRUE(display().chooseMenuItem("Rebirth"));
  EXPECT_EQ(iconOf(a), "f16.png");
  display().user().entityUnderCursor = b;
  ASSERT_EQ(view().actions().execute(kToggleAction), 0);
  EXPECT_EQ(iconOf(b), "mig29.png");

  // The toggle over nothing: one warning, in the host's log and in its status text
  // where the person sees it; the next toggle that finds a platform clears the text.
  display().user().entityUnderCursor = 0;
  ASSERT_EQ(view().actions().execute(kToggleAction), 0);
  ASSERT_EQ(log().notifications().size(), 1u);
  EXPECT_EQ(log().notifications()[0].text, "Toggle Hover Kill Platform failed to select a platform\n");
  EXPECT_EQ(log().notifications()[0].severity, 3);
  EXPECT_EQ(log().notifications()[0].channel, "");
  const korvStandin::StatusLine& status = host_->family<korvStandin::CommonCoreFamily>()->statusLine();
  EXPECT_EQ(status.text(), "Toggle Hover Kill Platform failed to select a platform");
  display().user().entityUnderCursor = b;
  ASSERT_EQ(view().actions().execute(kToggleAction), 0);
  EXPECT_EQ(status.text(), "");
  EXPECT_EQ(iconOf(b), "/icons/skull.png");
  ASSERT_EQ(view().actions().execute(kToggleAction), 0);
  EXPECT_EQ(iconOf(b), "mig29.png");
  EXPECT_EQ(status.history(), (std::vector<std::string>{"Toggle Hover Kill Platform failed to select a platform", ""}))
      << "a hit after a hit leaves the status alone";

  // Rebirth of a platform that was never killed.
  menu(b);  // selects b
  ASSERT_NE(rebirth, nullptr);
  rebirth->Call(nullptr, nullptr);
  EXPECT_EQ(debugLines(), std::vector<std::string>{"ERROR: trying to rebirth platform that wasn't killed\n"});
  EXPECT_EQ(iconOf(b), "mig29.png");
}

// Platforms killed, picked, hooked and highlighted, then removed by the host, one by
// one or with their scenario (a new one opened, a live one started): the plug-in
// forgets them and asks nothing more about them, whatever is done next.
TEST_F(PluginTest, ARemovedPlatformIsNeverAskedAboutAgain)
{
  listen();
  // Removed one by one, or with their scenario.
  const std::vector<std::optional<NewScenario>> ways = {std::nullopt, NewScenario::OPENED, NewScenario::DIS,
                                                        NewScenario::TLE};
  for (const std::optional<NewScenario>& gone : ways)
  {
    SCOPED_TRACE(gone ? nameOf(*gone) : "removed");
    start();
    const unsigned long killed = platform("Killed");
    const unsigned long picked = platform("Picked");
    const unsigned long hooked = platform("Hooked");
    display().user().entityUnderCursor = killed;
    ASSERT_EQ(view().actions().execute(kToggleAction), 0);
    ASSERT_EQ(iconOf(killed), "jolly_roger");
    display().user().entityUnderCursor = picked;
    mouse(1);  // the current track
    display().hookEntity(hooked, true);
    EXPECT_TRUE(display().entities().find(hooked)->circleHighlight);
    ASSERT_EQ(menu(killed), std::vector<std::string>{"Rebirth@150"});  // picks it for the menu
    FunctorTwoParams__* rebirth = display().openEntityMenu(killed).shown().at(0)->callback;
    ASSERT_NE(rebirth, nullptr);
    menu(killed);

    std::ostringstream console;
    host_->setConsole(&console);
    if (!gone)
    {
      remove(killed);
      remove(picked);
      remove(hooked);
    }
    else
    {
      newScenario(*gone);
      ASSERT_EQ(scenario().entity(killed), nullptr);
    }

    // The hook colours changed, another platform picked, the menu's Rebirth chosen late.
    showSettings();
    showPage(2);
    const std::vector<void*> wells = driver_->findAll(settingsDialog(), WidgetKind::ColorWell);
    ASSERT_EQ(wells.size(), 2u);
    ASSERT_TRUE(driver_->pickColor(wells[0], 0x01020304));
    ASSERT_TRUE(driver_->pickColor(wells[1], 0x05060708));
    const unsigned long other = platform("Other");
    display().user().entityUnderCursor = other;
    mouse(1);
    EXPECT_EQ(display().entities().find(other)->circleHighlightColor, 0x01020304u);
    rebirth->Call(nullptr, nullptr);
    EXPECT_EQ(console.str().find("refused"), std::string::npos) << console.str();
    host_->setConsole(nullptr);
    stop();
  }
}

// The tab file of the tests below: pages "Colors" (a number field too), "Names" and
// "Labels" (0, 1, 2), then "Search Tracks" and "Configure Hook Tracks".
const char* const kTabs = "TAB_NAME \"Colors\" PREF_RULE_TAB TracksOverrideColor P\n"
                          "CATEGORY_DATA_FILTER \"Force\" \"Friendly, Opposing\"\n"
                          "CATEGORY_DATA_REGEXP_FILTER \"Entity ID\"\n"
                          "COLOR_VALUE \"Colors\" \"Red=red, Blue=blue\"\n"
                          "CONTROL_BOOL_PREF_RULE TracksUseOverrideColor\n"
                          "TAB_NAME \"Names\" PLATFORM_NAME_TAB\n"
                          "CATEGORY_DATA_FILTER \"Force\" \"Friendly, Opposing\"\n"
                          "PLATFORM_NAME_VALUE \"Name\" \"Country, Domain\"\n"
                          "TAB_NAME \"Labels\" LABEL_TAB\n"
                          "DISPLAY_FIELD_OPTIONS \"Label\" \"X, Speed, Country\"\n";

using korvTest::ScopedEnv;

std::vector<std::string> filesIn(const std::string& folder)
{
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a person did in the window before a new scenario came, and what the scenario's
// going would take away for good: the rules that Apply on what the pages show now no
// longer gives (Apply adds to a page's rules, so earlier choices' rules are lost). Those
// are kept, with the others, in a new file the host loads back to the same rules; when
// nothing is lost, nothing is written or said, and the pages' choices are all still
// there: Apply gives the same rules again.
TEST_F(PluginTest, ANewScenarioKeepsTheRulesApplyWouldNotGiveAgainInANewFile)
{
  const std::string tabs = file("tabs.cfg", kTabs);
  listen();
  const auto number = [this](const std::string& text) {
    showPage(0);
    ASSERT_TRUE(driver_->typeText(driver_->findAll(page(0), WidgetKind::TextField).at(0), text));
  };
  const auto red = [this] {
    toggle(0, WidgetKind::CheckButton, "Friendly");
    toggle(0, WidgetKind::RadioButton, "Red");
    apply(0);
  };
  struct Row
  {
    const char* what;
    std::function<void()> work;
    std::vector<int> applyAgain;  // nothing lost: Apply on these pages gives every rule back
    std::size_t lost;
    std::size_t held;
  };
  const std::vector<Row> rows = {
      {"a colour applied, the page as it was",
       [&] {
         number("1-3");
         red();
       },
       {0}, 0, 2},
      {"every page applied once",
       [&] {
         red();
         toggle(1, WidgetKind::CheckButton, "Friendly");
         apply(1);
         toggle(2, WidgetKind::CheckButton, "X");
         toggle(2, WidgetKind::CheckButton, "Country");
         apply(2);
       },
       {0, 1, 2}, 0, 6},
      {"the labels applied twice (Apply starts from nothing there)",
       [&] {
         toggle(2, WidgetKind::CheckButton, "X");
         apply(2);
         toggle(2, WidgetKind::CheckButton, "X");
         toggle(2, WidgetKind::CheckButton, "Speed");
         apply(2);
       },
       {2}, 0, 1},
      {"two forces given two colours",
       [&] {
         red();
         toggle(0, WidgetKind::CheckButton, "Friendly");
         toggle(0, WidgetKind::CheckButton, "Opposing");
         toggle(0, WidgetKind::RadioButton, "Blue");
         apply(0);
       },
       {}, 2, 4},
      {"names applied between two colours (the file keeps the order they came in)",
       [&] {
         red();
         toggle(1, WidgetKind::CheckButton, "Opposing");
         apply(1);
         toggle(0, WidgetKind::CheckButton, "Friendly");
         toggle(0, WidgetKind::CheckButton, "Opposing");
         toggle(0, WidgetKind::RadioButton, "Blue");
         apply(0);
       },
       {}, 2, 5},
      {"the page changed after Apply",
       [&] {
         red();
         toggle(0, WidgetKind::CheckButton, "Friendly");
       },
       {}, 2, 2},
      {"the number field changed after Apply",
       [&] {
         number("1-3");
         red();
         number("4");
       },
       {}, 2, 2},
      {"two forces named",
       [&] {
         toggle(1, WidgetKind::CheckButton, "Friendly");
         apply(1);
         toggle(1, WidgetKind::CheckButton, "Friendly");
         toggle(1, WidgetKind::CheckButton, "Opposing");
         apply(1);
       },
       {}, 1, 2},
  };
  int run = 0;
  for (const NewScenario how : {NewScenario::OPENED, NewScenario::DIS, NewScenario::TLE})
  {
    for (const Row& row : rows)
    {
      SCOPED_TRACE(std::string(row.what) + ", then " + nameOf(how));
      const std::string home = dir_ + "/home" + std::to_string(++run);
      ASSERT_TRUE(std::filesystem::create_directory(home));
      ScopedEnv korvidHome("KORVID_HOME", home.c_str());
      display().rules().rules().clear();
      start({{"configFile", tabs}});
      showSettings();
      row.work();
      const std::vector<std::string> before = hostRules();
      ASSERT_EQ(before.size(), row.held) << ::testing::PrintToString(before) << ::testing::PrintToString(debugLines());
      log().clear();
      const std::size_t boxes = view().feedback().messageBoxes().size();

      ::testing::internal::CaptureStderr();
      newScenario(how);
      const std::string err = ::testing::internal::GetCapturedStderr();
      // The rules went with the scenario all the same.
      EXPECT_TRUE(hostRules().empty());
      const std::vector<std::string> kept = filesIn(home);
      if (row.lost == 0)
      {
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(view().feedback().messageBoxes().size(), boxes);
        EXPECT_EQ(err, "");
        for (int index : row.applyAgain)
          apply(index);
        EXPECT_EQ(hostRules(), before);
        stop();
        continue;
      }
      ASSERT_EQ(kept.size(), 1u);
      const std::string name = kept[0].substr(home.size() + 1);
      EXPECT_EQ(name.rfind("platform-configuration-unsaved-", 0), 0u) << name;
      EXPECT_EQ(name.substr(name.size() - 4), ".rul") << name;
      // The box's lines; one line on standard error and the debug output.
      std::string message = "The new scenario took away the Platform Configuration's rules.\nIts " +
                            std::to_string(row.lost) + (row.lost == 1 ? " rule" : " rules") +
                            " that Apply does not give again " + (row.lost == 1 ? "is" : "are") + " in\n" + kept[0] +
                            "\n(a host preference-rule file)";
      if (row.held > row.lost)
        message += ", with the " + std::to_string(row.held - row.lost) + " that Apply gives again";
      message += ".";
      std::string line = message;
      std::replace(line.begin(), line.end(), '\n', ' ');
      ASSERT_EQ(view().feedback().messageBoxes().size(), boxes + 1);
      const auto& box = view().feedback().messageBoxes().back();
      EXPECT_EQ(box.title, "Platform Configuration");
      EXPECT_EQ(box.message, message);
      EXPECT_EQ(box.parent, settingsDialog());
      EXPECT_EQ(err, line + "\n");
      EXPECT_EQ(debugLines(), std::vector<std::string>{line + "\n"});
      // Loaded as a rule file, it gives the rules that were there.
      EXPECT_EQ(slurp(kept[0]).rfind("# The Platform Configuration's rules", 0), 0u);
      ASSERT_TRUE(loadRuleFile(kept[0]));
      EXPECT_EQ(hostRules(), before) << slurp(kept[0]);
      stop();
    }
  }
}

// Rules that would be lost but cannot be written are said to be lost, with the reason;
// the scenario takes them all the same.
TEST_F(PluginTest, RulesThatCannotBeKeptAreSaidSo)
{
  const std::string tabs = file("tabs.cfg", kTabs);
  listen();
  struct Row
  {
    const char* korvidHome;
    const char* home;
    std::string why;  // after "could not be kept: "; a "*" stands for the time stamp
  };
  const std::string missing = dir_ + "/missing";
  const std::vector<Row> rows = {
      {nullptr, nullptr, "neither KORVID_HOME nor HOME names a folder to write them into."},
      {"", nullptr, "neither KORVID_HOME nor HOME names a folder to write them into."},
      {missing.c_str(), "/", "cannot write \"" + missing + "/platform-configuration-unsaved-*.rul\": " +
                                 std::strerror(ENOENT) + "."},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.why);
    ScopedEnv korvidHome("KORVID_HOME", row.korvidHome);
    ScopedEnv home("HOME", row.home);
    display().rules().rules().clear();
    start({{"configFile", tabs}});
    showSettings();
    toggle(0, WidgetKind::CheckButton, "Friendly");
    toggle(0, WidgetKind::RadioButton, "Red");
    apply(0);
    toggle(0, WidgetKind::CheckButton, "Friendly");
    ::testing::internal::CaptureStderr();
    newScenario(NewScenario::OPENED);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(hostRules().empty());
    const std::string lead = "The new scenario took away the Platform Configuration's rules.\nIts 2 rules that Apply "
                             "does not give again could not be kept:\n";
    ASSERT_FALSE(view().feedback().messageBoxes().empty());
    const std::string said = view().feedback().messageBoxes().back().message;
    const std::size_t star = row.why.find('*');
    const std::string head = lead + row.why.substr(0, star);
    const std::string tail = star == std::string::npos ? std::string() : row.why.substr(star + 1);
    EXPECT_EQ(said.rfind(head, 0), 0u) << said;
    ASSERT_GE(said.size(), head.size() + tail.size()) << said;
    EXPECT_EQ(said.substr(said.size() - tail.size()), tail) << said;
    std::string line = said;
    std::replace(line.begin(), line.end(), '\n', ' ');
    EXPECT_EQ(err, line + "\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    stop();
  }
}
}
