// The plug-in as the host loads it: libproximap.so in the stand-in host with the
// test main's FOX application as the host's toolkit, driven by client messages, and
// a second test plug-in that uses its named service.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fox-1.6/fx.h>

#include "framework/binding/PIFunctionParams.h"
#include "framework/binding/PIRecords.h"
#include "framework/common/PIActions.h"
#include "framework/data/PIDataEntities.h"
#include "framework/gui/PIRegistry.h"
#include "plugins/proximap/SmartRangeDialog.h"
#include "plugins/proximap/tests/ProximapTestSupport.h"
#include "standin/host/CommandLine.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "standin/host/testing/HostFixture.h"

using namespace FX;
using korvStandin::LoadedPlugin;
using proximapTest::ScopedEnv;

namespace
{
const char* const SERVICE = "voskkorvid/PluginClient/SmartRangeToolService/1.0";
const char* const ACTION = "Show Smart Range Tool";

std::string slurp(const std::string& path)
{
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PluginTest : public proximapTest::ProximapTest
{
protected:
  void SetUp() override
  {
    ProximapTest::SetUp();
    home = std::make_unique<ScopedEnv>("KORVID_HOME", dir.path().c_str());
    plugin = load(pluginFile());
  }
  void TearDown() override
  {
    for (auto* p : {&client, &plugin})
    {
      if (*p)
      {
        (*p)->close();
        (*p)->cleanUp();
        p->reset();
      }
    }
    foxtest::pump();
    home.reset();
    ProximapTest::TearDown();
  }

  static std::string pluginFile() { return std::string(std::getenv("KORV_PLUGIN_DIR")) + "/libproximap.so"; }
  // The plug-in cleaned up and loaded anew, as the next run of the host loads it.
  void reload()
  {
    plugin->cleanUp();
    plugin = load(pluginFile());
  }
  // Starts the plug-in and closes it, as a run of the host does; answers what it wrote
  // on standard error meanwhile.
  std::string errorsOfARun()
  {
    korvStandin::StderrCapture capture;
    EXPECT_EQ(0, startUp());
    plugin->close();
    return capture.text();
  }

  std::unique_ptr<LoadedPlugin> load(const std::string& path)
  {
    std::string error;
    auto loaded = LoadedPlugin::open(path, error);
    EXPECT_TRUE(loaded) << error;
    if (loaded)
      loaded->initialize(host());
    return loaded;
  }

  int startUp(std::map<std::string, std::string> options = {})
  {
    korvStandin::ParsedArguments arguments(std::move(options));
    return plugin->startUp(arguments);
  }

  void event(int kind)
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = nullptr;
    plugin->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }

  // The plug-in's calls of one service since the journal was last cleared; with a
  // sub-operation, only the catch-all calls of it.
  std::size_t calls(int service, int subOperation = -1)
  {
    std::size_t n = 0;
    for (const auto& entry : journal().withId(service))
    {
      if (entry.plugin != plugin->pluginHandle())
        continue;
      if (subOperation < 0 || (!entry.sent.ints.empty() && entry.sent.ints[0] == subOperation))
        ++n;
    }
    return n;
  }

  // The number of the plug-in's fences (each runs the tool's update once, which asks
  // which application it runs in), category synchronisations and list polls.
  struct Work
  {
    std::size_t fences;
    std::size_t syncs;
    std::size_t polls;
  };
  Work callbackAt(double time)
  {
    scenario().clock().setTime(time);
    journal().clear();
    plugin->callback();
    return Work{calls(301), calls(247, 3), calls(220)};
  }

  korvStandin::WidgetModel& widgets() { return host().family<korvStandin::GuiFamily>()->widgets(); }
  korvStandin::Actions& actions() { return view().actions(); }
  korvStandin::ServiceBroker& services() { return host().family<korvStandin::CommonCoreFamily>()->services(); }

  // Shown top windows of the FOX application with that title.
  int shownWindows(const char* title)
  {
    int n = 0;
    for (FXWindow* w = foxtest::app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTopWindow)) && static_cast<FXTopWindow*>(w)->getTitle() == title && w->shown())
        ++n;
    return n;
  }
  // The first window below `w` (depth first) of the FOX class of that name: the
  // plug-in's classes are its own, so they are found by name.
  static FXWindow* findByClass(FXWindow* w, const char* name)
  {
    for (FXWindow* child = w->getFirst(); child != nullptr; child = child->getNext())
    {
      if (std::string(child->getClassName()) == name)
        return child;
      if (FXWindow* found = findByClass(child, name))
        return found;
    }
    return nullptr;
  }
  // The first FOX label or button below `w` whose text (before a tab) is `text`.
  static FXWindow* findLabelled(FXWindow* w, const char* text)
  {
    for (FXWindow* child = w->getFirst(); child != nullptr; child = child->getNext())
    {
      if (child->isMemberOf(FXMETACLASS(FXLabel)) && static_cast<FXLabel*>(child)->getText().section('\t', 0) == text)
        return child;
      if (FXWindow* found = findLabelled(child, text))
        return found;
    }
    return nullptr;
  }
  // Every window below `w` (depth first) of the FOX class of that name.
  static std::vector<FXWindow*> allByClass(FXWindow* w, const char* name)
  {
    std::vector<FXWindow*> found;
    std::function<void(FXWindow*)> collect = [&](FXWindow* parent) {
      for (FXWindow* child = parent->getFirst(); child != nullptr; child = child->getNext())
      {
        if (std::string(child->getClassName()) == name)
          found.push_back(child);
        collect(child);
      }
    };
    collect(w);
    return found;
  }
  FXTopWindow* window(const char* title)
  {
    for (FXWindow* w = foxtest::app()->getRootWindow()->getFirst(); w != nullptr; w = w->getNext())
      if (w->isMemberOf(FXMETACLASS(FXTopWindow)) && static_cast<FXTopWindow*>(w)->getTitle() == title)
        return static_cast<FXTopWindow*>(w);
    return nullptr;
  }

  // Preferences that offer every platform as reference and as preset, with a fence of
  // 100 km.
  void offerEveryPlatform()
  {
    dir.write("SmartRangeTool.prefs",
              "[SETTINGS]\nRange=100000\nReferenceFilter=\"1 ;;False\"\nPresetFilter=\"1 ;;False\"\n");
  }
  // Starts the plug-in as the host runs it, the host's events passed on to it and its
  // console lines kept in `console`, and shows the dialog; answers the dialog, null
  // when it did not come.
  FXTopWindow* startAndShowTheDialog()
  {
    host().addEventListener([this](int kind, void* data) {
      if (plugin)
        plugin->listenToEvents(kind, data);
    });
    host().setConsole(&console);
    EXPECT_EQ(0, startUp());
    EXPECT_EQ(0, actions().execute(ACTION));
    foxtest::pump();
    return window("Smart Range Tool");
  }
  // The dialog's reference chooser, its rows brought up to date.
  static FXListBox* referenceChooser(FXTopWindow* dialog)
  {
    foxtest::app()->forceRefresh();
    return static_cast<FXListBox*>(findByClass(dialog, "FUListBox"));
  }
  // Chooses the chooser's row as a person does.
  static void choose(FXListBox* chooser, FXint row)
  {
    chooser->setCurrentItem(row);
    chooser->getTarget()->handle(chooser, FXSEL(SEL_COMMAND, chooser->getSelector()),
                                 reinterpret_cast<void*>(static_cast<FXival>(row)));
  }
  // One turn of the host's loop, a second of scenario time on: the callback, the
  // drawing and the window's refresh.
  void turn()
  {
    scenarioTime += 1.0;
    scenario().clock().setTime(scenarioTime);
    plugin->callback();
    plugin->preDraw(0, 0);
    foxtest::app()->forceRefresh();
    foxtest::pump();
  }

  foxtest::TempDir dir;
  std::unique_ptr<ScopedEnv> home;
  std::unique_ptr<LoadedPlugin> plugin;
  std::unique_ptr<LoadedPlugin> client;
  std::ostringstream console;
  double scenarioTime = 0.0;
};

TEST_F(PluginTest, StartUpRegistersTheMenuItemTheActionTheServiceAndNoDialog)
{
  ASSERT_EQ(0, startUp());
  const auto items =
      korvStandin::WidgetDriver(widgets()).findAll(nullptr, korvStandin::WidgetKind::MenuItem, "Smart Range Tool...");
  ASSERT_EQ(1u, items.size());
  const korvStandin::Widget* item = widgets().find(items[0]);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(nullptr, item->parent);
  ASSERT_NE(nullptr, item->icon);
  const korvStandin::Icon* icon = widgets().icon(item->icon);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ("png", icon->format);
  EXPECT_EQ(16, icon->width);
  EXPECT_EQ(16, icon->height);
  const auto* action = actions().find(ACTION);
  ASSERT_NE(nullptr, action);
  EXPECT_EQ("TAVEN", action->group);
  EXPECT_TRUE(services().isRegistered(SERVICE));
  EXPECT_EQ(0, shownWindows("Smart Range Tool"));
  EXPECT_EQ(0u, actions().hotKey(ACTION, 0));
}

TEST_F(PluginTest, ThePrefsOptionIsAnnouncedAndLoadedOnTopOfTheDefaultFile)
{
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nRange=1000\nPrecision=6\n");
  const std::string prefs = dir.write("mine.srt", "[SETTINGS]\nRange=2500\n");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(0, startUp({{"prefs", prefs}}));
  EXPECT_EQ("Loading SRT Prefs: " + prefs + "\n", ::testing::internal::GetCapturedStdout());
  plugin->close();
  const std::string saved = slurp(dir.file("SmartRangeTool.prefs"));
  EXPECT_NE(std::string::npos, saved.find("Range=2500\n")) << saved;
  EXPECT_NE(std::string::npos, saved.find("Precision=6\n")) << saved;
}

TEST_F(PluginTest, APrefsFileThatCannotBeUsedIsNamedWithTheReasonAndTheSettingsStay)
{
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nRange=1000\n");
  std::string noise;
  for (unsigned int i = 0, x = 777; i < 2048; ++i, x = x * 1103515245u + 12345u)
    noise += static_cast<char>(x >> 23);
  const struct
  {
    const char* what;
    std::string path;
    std::string problem;  // empty: the file loads
    const char* range;    // saved at close
  } rows[] = {
      {"missing", dir.file("nope.prefs"), "no such file", "Range=1000\n"},
      {"a folder", dir.path(), "it is a folder, not a file", "Range=1000\n"},
      {"noise", dir.write("noise.prefs", noise), "it holds no [SETTINGS] section: no Smart Range Tool settings file",
       "Range=1000\n"},
      // What can be read is taken; the line that cannot be read is named.
      {"partly good", dir.write("partly.prefs", "[SETTINGS]\nRange=2500\nnot a key\n"), "", "Range=2500\n"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row.what);
    if (!plugin)
      plugin = load(pluginFile());
    host().family<korvStandin::CommonCoreFamily>()->notifications().clear();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(0, startUp({{"prefs", row.path}}));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("Loading SRT Prefs: " + row.path + "\n", ::testing::internal::GetCapturedStdout());
    const std::string message = "Smart Range Tool: cannot load the settings file " + row.path + ": " + row.problem +
                                "; the settings stay as they were.";
    const auto& notes = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
    if (row.problem.empty())
    {
      EXPECT_NE(std::string::npos, err.find(row.path + ":3:")) << err;
      ASSERT_EQ(1u, notes.size());
      EXPECT_NE(std::string::npos, notes[0].text.find(row.path + ":3: \"not a key\"")) << notes[0].text;
    }
    else
    {
      // One sentence, and nothing else.
      EXPECT_EQ(message + "\n", err);
      ASSERT_EQ(1u, notes.size());
      EXPECT_EQ(message + "\n", notes[0].text);
      EXPECT_EQ(3, notes[0].severity);
    }
    plugin->close();
    plugin->cleanUp();
    plugin.reset();
    EXPECT_NE(std::string::npos, slurp(dir.file("SmartRangeTool.prefs")).find(row.range));
    dir.write("SmartRangeTool.prefs", "[SETTINGS]\nRange=1000\n");
  }
}

// A default settings file that is there but does not load (another program's file, a
// file cut short into binary noise) is named once and left as it is at the end; one
// with an editor's byte-order mark loads, and is written back at the end.
TEST_F(PluginTest, ADefaultFileThatDoesNotLoadIsToldOnceAndNotWrittenAtTheEnd)
{
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[SETTINGS]\nRange=5\n", 35);
  const std::string path = dir.write("SmartRangeTool.prefs", binary);
  const std::string err = errorsOfARun();
  EXPECT_EQ(binary, slurp(path));
  const std::string message = "Smart Range Tool: cannot load the settings file " + path +
                              ": it holds no [SETTINGS] section: no Smart Range Tool settings file; it is left as "
                              "it is and not written at the end of the run; the settings stay as they were.";
  EXPECT_EQ(message + "\n", err);
  const auto& notes = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ(message + "\n", notes[0].text);

  reload();
  dir.write("SmartRangeTool.prefs", "\xef\xbb\xbf[SETTINGS]\r\nRange=2500\r\n");
  ASSERT_EQ(0, startUp());
  plugin->close();
  const std::string saved = slurp(path);
  EXPECT_EQ(0u, saved.find("[SETTINGS]\n")) << saved;
  EXPECT_NE(std::string::npos, saved.find("\nRange=2500\n")) << saved;
}

// A default file with what this version does not take: a later version's key is
// kept and written back at the end; a refused value (or a line that is no setting)
// is told and the file is left as it is at the end, with the refused line in it.
TEST_F(PluginTest, ADefaultFileKeepsWhatThePlugInDoesNotUnderstand)
{
  const std::string path = dir.file("SmartRangeTool.prefs");
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nRange=2500\nFutureKey=1\n");
  EXPECT_EQ("Smart Range Tool: " + path +
                ": \"FutureKey\" is no Smart Range Tool setting of this version; it is kept and written back as "
                "it is.\n",
            errorsOfARun());
  const std::string saved = slurp(path);
  EXPECT_NE(std::string::npos, saved.find("\nFutureKey=1\n")) << saved;
  EXPECT_NE(std::string::npos, saved.find("\nRange=2500\n")) << saved;
  EXPECT_NE(std::string::npos, saved.find("\nHotKey=")) << saved;  // written by this run

  for (const std::string refused : {"[SETTINGS]\nRange=4000abc\nPrecision=1\n", "[SETTINGS]\nRange 4000\n"})
  {
    SCOPED_TRACE(refused);
    reload();
    host().family<korvStandin::CommonCoreFamily>()->notifications().clear();
    dir.write("SmartRangeTool.prefs", refused);
    const std::string err = errorsOfARun();
    EXPECT_EQ(refused, slurp(path));
    const std::string kept = "Smart Range Tool: the settings file " + path +
                             " did not load whole; it is left as it is and not written at the end of the run (the "
                             "Preferences' Save Settings... writes it).";
    EXPECT_NE(std::string::npos, err.find(kept + "\n")) << err;
    const auto& notes = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(kept + "\n", notes[1].text);
  }
}

// Another run sharing KORVID_HOME wrote the default file after this one read it: it is
// kept as that run left it, and this run's settings go beside it, told; a file this run
// itself wrote (Save Settings...) is replaced at the end as usual.
TEST_F(PluginTest, ADefaultFileAnotherRunWroteIsKeptAndThisRunsSettingsGoBesideIt)
{
  const std::string path = dir.file("SmartRangeTool.prefs");
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nRange=2500\n");
  ASSERT_EQ(0, startUp());
  const std::string theirs = "[SETTINGS]\nRange=7000\n";
  dir.write("SmartRangeTool.prefs", theirs);
  korvStandin::StderrCapture capture;
  plugin->close();
  const std::string err = capture.text();
  EXPECT_EQ(theirs, slurp(path));
  const std::string beside = path + ".this-run-" + std::to_string(::getpid());
  EXPECT_NE(std::string::npos, slurp(beside).find("\nRange=2500\n")) << slurp(beside);
  EXPECT_NE(std::string::npos, err.find("Smart Range Tool: \"" + path + "\" was changed by another run since this one "
                                        "read it: it is kept, and this run's contents are written beside it, to \"" +
                                        beside + "\""))
      << err;
  ::unlink(beside.c_str());
  // Read at the start, unchanged since: replaced, nothing beside it.
  reload();
  EXPECT_EQ("", errorsOfARun());
  EXPECT_NE(std::string::npos, slurp(path).find("\nHotKey=")) << slurp(path);
  EXPECT_EQ("", slurp(beside));
}

// Settings that cannot be written at the end (KORVID_HOME names no folder, a full
// disk) are told, on standard error and as a host error.
TEST_F(PluginTest, SettingsThatCannotBeWrittenAtTheEndAreTold)
{
  home.reset();
  home = std::make_unique<ScopedEnv>("KORVID_HOME", dir.file("gone").c_str());
  const std::string err = errorsOfARun();
  const std::string message = "Smart Range Tool: the settings are not saved: cannot write \"" +
                              dir.file("gone/SmartRangeTool.prefs") + "\": ";
  EXPECT_EQ(0u, err.find(message)) << err;
  EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
  const auto& notes = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ(0u, notes[0].text.find(message)) << notes[0].text;
  EXPECT_EQ(2, notes[0].severity);
}

TEST_F(PluginTest, AnEmptyPrefsOptionPrintsAndLoadsNothing)
{
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(0, startUp({{"prefs", ""}}));
  EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
}

TEST_F(PluginTest, ASavedHotKeyIsBoundAsTheActionsFirstHotKey)
{
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nHotKey=Ctrl-F9\n");
  ASSERT_EQ(0, startUp());
  EXPECT_EQ(PICommon::parseAccelerator("Ctrl-F9"), actions().hotKey(ACTION, 0));
  EXPECT_NE(0u, actions().hotKey(ACTION, 0));
  // The key runs the action, which opens the dialog.
  EXPECT_EQ(0, actions().pressKey(actions().hotKey(ACTION, 0)));
  foxtest::pump();
  EXPECT_EQ(1, shownWindows("Smart Range Tool"));
}

TEST_F(PluginTest, ARefusedFoxVersionBuildsNothingAndCloseTouchesNoService)
{
  host().serve(15, korvStandin::RecordKind::CatchAll,
               [](korvStandin::ServiceRequest& request) -> void* {
                 auto& record = request.as<PI_DATA_CATCHALL>();
                 if (record.ints.size() >= 4)
                   record.ints[3] = 1;
                 return nullptr;
               },
               "test");
  EXPECT_EQ(1, startUp());
  EXPECT_EQ(nullptr, actions().find(ACTION));
  EXPECT_FALSE(services().isRegistered(SERVICE));
  journal().clear();
  plugin->callback();
  event(2);
  EXPECT_EQ(0, plugin->close());
  // Only the binding layer's own bookkeeping (services up to 16, 142, 168) remains.
  for (const auto& entry : journal().entries())
  {
    if (entry.plugin == plugin->pluginHandle())
    {
      EXPECT_TRUE(entry.serviceId <= 16 || entry.serviceId == 142 || entry.serviceId == 168) << entry.serviceId;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("SmartRangeTool.prefs")));
}

TEST_F(PluginTest, CloseUnregistersTheServiceAndWritesTheDefaultSettingsFile)
{
  ASSERT_EQ(0, startUp());
  ASSERT_TRUE(services().isRegistered(SERVICE));
  EXPECT_EQ(0, plugin->close());
  EXPECT_FALSE(services().isRegistered(SERVICE));
  EXPECT_NE(std::string::npos, slurp(dir.file("SmartRangeTool.prefs")).find("[SETTINGS]"));
}

TEST_F(PluginTest, TheCallbackPacesTheFenceAndThePollInScenarioTime)
{
  platform("A", 10.0, 10.0);
  ASSERT_EQ(0, startUp());
  Work first = callbackAt(100.0);
  EXPECT_EQ(1u, first.fences);
  EXPECT_EQ(1u, first.syncs);
  EXPECT_EQ(0u, first.polls);  // no scenario event yet

  Work same = callbackAt(100.0);
  EXPECT_EQ(0u, same.fences + same.syncs + same.polls);
  Work half = callbackAt(100.5);
  EXPECT_EQ(0u, half.fences + half.syncs);
  Work second = callbackAt(101.0);
  EXPECT_EQ(1u, second.fences);
  EXPECT_EQ(0u, second.syncs);
  Work fifth = callbackAt(105.0);
  EXPECT_EQ(1u, fifth.fences);
  EXPECT_EQ(0u, fifth.syncs);  // the categories are asked for again only after a change
  const std::uint64_t b = platform("B", 11.0, 11.0);
  category(b, "Force", "Blue");
  Work changed = callbackAt(110.0);
  EXPECT_EQ(1u, changed.fences);
  EXPECT_EQ(1u, changed.syncs);

  category(b, "Force", "Red");
  Work back = callbackAt(50.0);  // the time went back: both at once
  EXPECT_EQ(1u, back.fences);
  EXPECT_EQ(1u, back.syncs);
  Work after = callbackAt(50.0);
  EXPECT_EQ(0u, after.fences + after.syncs);
}

TEST_F(PluginTest, ScenarioEventsTwoFourAndFiveMakeTheNextPollReadBothLists)
{
  // Both lists filtered, so that a poll finds new platforms.
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nReferenceFilter=\"1 ;;False\"\nPresetFilter=\"1 ;;False\"\n");
  ASSERT_EQ(0, startUp());
  double t = 0.0;
  callbackAt(t);
  event(3);
  t += 5.0;
  EXPECT_EQ(0u, callbackAt(t).polls);
  for (int kind : {2, 4, 5})
  {
    SCOPED_TRACE(kind);
    event(kind);
    EXPECT_EQ(0u, callbackAt(t + 1.0).polls);  // not time yet
    t += 5.0;
    EXPECT_EQ(1u, callbackAt(t).polls);  // one platform list for both lists
    t += 5.0;
    EXPECT_EQ(0u, callbackAt(t).polls);  // the mark is cleared
  }

  // A platform that came after the last poll shows in both lists after the next one.
  platform("Late", 1.0, 1.0);
  event(5);
  callbackAt(t + 5.0);
  ASSERT_EQ(0, actions().execute(ACTION));
  foxtest::pump();
  FXTopWindow* dialog = window("Smart Range Tool");
  ASSERT_NE(nullptr, dialog);
  foxtest::app()->forceRefresh();
  FXWindow* chooser = findByClass(dialog, "FUListBox");
  ASSERT_NE(nullptr, chooser);
  ASSERT_EQ(2, static_cast<FXListBox*>(chooser)->getNumItems());
  EXPECT_EQ(FXString("Late"), static_cast<FXListBox*>(chooser)->getItemText(1));
  FXWindow* presets = findByClass(dialog, "FUCheckIconList");
  ASSERT_NE(nullptr, presets);
  ASSERT_EQ(1, static_cast<FXIconList*>(presets)->getNumItems());
}

// The filters look at each platform (a host call for its categories): a poll of many
// platforms goes a slice a callback, each platform looked at once by each list.
TEST_F(PluginTest, ALongPollGoesInSlicesEachPlatformLookedAtOnce)
{
  dir.write("SmartRangeTool.prefs", "[SETTINGS]\nReferenceFilter=\"1 ;;False\"\nPresetFilter=\"1 ;;False\"\n");
  ASSERT_EQ(0, startUp());
  double t = 0.0;
  callbackAt(t);
  for (int k = 0; k < 20000; ++k)
    platform("Q" + std::to_string(k), 2.0, 1.0 + k * 1e-4);
  event(5);
  t += 5.0;
  std::size_t looked = 0;
  int callbacks = 0;
  do
  {
    t += 0.1;
    callbackAt(t);
    looked += calls(247, 4);
    ++callbacks;
  } while (looked < 40000 && callbacks < 1000);
  EXPECT_EQ(40000u, looked) << "each platform looked at once by each list";
  EXPECT_GT(callbacks, 1);
}

TEST_F(PluginTest, TheActionShowsTheDialogWithThePreferencesOnTheReferencePage)
{
  ASSERT_EQ(0, startUp());
  EXPECT_EQ(0, actions().execute(ACTION));
  foxtest::pump();
  EXPECT_EQ(1, shownWindows("Smart Range Tool"));
  EXPECT_EQ(1, shownWindows("Smart Range Tool Preferences"));

  // Closed by the user, the dialog goes at the next callback and comes back anew.
  FXTopWindow* first = window("Smart Range Tool");
  ASSERT_NE(nullptr, first);
  first->handle(first, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
  EXPECT_EQ(0, shownWindows("Smart Range Tool Preferences"));
  plugin->callback();
  EXPECT_EQ(nullptr, window("Smart Range Tool"));
  EXPECT_EQ(0, actions().execute(ACTION));
  EXPECT_EQ(1, shownWindows("Smart Range Tool"));
}

TEST_F(PluginTest, AlwaysOnTopTakesEffectWhenTheDialogIsNextBuilt)
{
  ASSERT_EQ(0, startUp());
  ASSERT_EQ(0, actions().execute(ACTION));
  FXTopWindow* first = window("Smart Range Tool");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(foxtest::mainWindow(), first->getOwner());
  FXTopWindow* prefs = window("Smart Range Tool Preferences");
  ASSERT_NE(nullptr, prefs);
  auto* top = static_cast<FXCheckButton*>(findLabelled(prefs, "Always On Top"));
  ASSERT_NE(nullptr, top);
  top->setCheck(FALSE);
  top->getTarget()->handle(top, FXSEL(SEL_COMMAND, top->getSelector()), nullptr);
  EXPECT_EQ(first, window("Smart Range Tool"));  // still the one built with an owner

  // Shown again, a dialog built with an owner is rebuilt: now free-standing, and kept.
  ASSERT_EQ(0, actions().execute(ACTION));
  FXTopWindow* second = window("Smart Range Tool");
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(nullptr, second->getOwner());
  EXPECT_TRUE(second->shown());
  ASSERT_EQ(0, actions().execute(ACTION));
  EXPECT_EQ(second, window("Smart Range Tool"));
}

// A platform the host removes (a DIS platform that timed out) leaves the tool: the
// reference goes back to none, its rows and the rows of a removed preset go, and
// nothing asks the host about either again (each such request would be refused as
// "unknown entity").
TEST_F(PluginTest, APlatformTheHostRemovedIsDroppedAndNeverAskedAboutAgain)
{
  offerEveryPlatform();
  const std::uint64_t a = platform("Alpha", 36.85, -75.98, 3000.0, 0.0, 100.0);
  const std::uint64_t b = platform("Bravo", 36.80, -75.95);
  const std::uint64_t c = platform("Charlie", 36.90, -75.90);
  FXTopWindow* dialog = startAndShowTheDialog();
  ASSERT_NE(nullptr, dialog);
  FXListBox* chooser = referenceChooser(dialog);
  ASSERT_NE(nullptr, chooser);
  ASSERT_EQ(4, chooser->getNumItems());
  ASSERT_EQ(FXString("Alpha"), chooser->getItemText(1));
  choose(chooser, 1);
  auto run = [&] {
    for (int i = 0; i < 3; ++i)
      turn();
  };
  run();
  auto* presets = static_cast<FXIconList*>(findByClass(dialog, "FUCheckIconList"));
  ASSERT_NE(nullptr, presets);
  EXPECT_EQ(2, presets->getNumItems());  // Bravo and Charlie
  auto* course = static_cast<FXLabel*>(findLabelled(dialog, "0\xc2\xb0 T"));
  ASSERT_NE(nullptr, course) << "the reference's course";
  EXPECT_EQ("", console.str());

  const auto askedAbout = [this](std::uint64_t id) {
    return console.str().find("unknown entity " + std::to_string(id)) != std::string::npos;
  };
  PIData::removePlatformBeamOrGate(a, true);
  run();
  EXPECT_EQ(0, chooser->getCurrentItem());
  EXPECT_EQ(FXString("REFERENCE TRACK DISABLED"), chooser->getItemText(chooser->getCurrentItem()));
  EXPECT_EQ(3, chooser->getNumItems());
  EXPECT_FALSE(askedAbout(a)) << console.str();

  // A preset that goes loses its row at once, and is not asked about either.
  PIData::removePlatformBeamOrGate(b, true);
  EXPECT_EQ(1, presets->getNumItems());
  run();
  // Without a reference the preset has no state relative to it ("Track not found").
  ASSERT_EQ(1, presets->getNumItems());
  EXPECT_EQ(c, static_cast<SmartRangeDialog::TrackItemData*>(presets->getItemData(0))->id);
  EXPECT_EQ(2, chooser->getNumItems());
  EXPECT_FALSE(askedAbout(b)) << console.str();
  EXPECT_EQ("", console.str());

  // The scenario going (a new one loaded, a DIS run restarted): every platform leaves.
  event(3);
  foxtest::app()->forceRefresh();
  EXPECT_EQ(1, chooser->getNumItems());
  EXPECT_EQ(0, presets->getNumItems());
}

// A churn of platforms, as a live DIS exercise makes (kestrix adds each entity heard
// and removes it when it goes silent): platforms come near the reference and go, some
// before the window has handled the burst of host events that brought them, some after
// the fence took them in, the reference itself at the end; an emitter's beam on a
// platform goes with it (its removal told first). Nothing asks the host about a
// platform after it went; each such request would be refused as "unknown entity".
TEST_F(PluginTest, AChurnOfPlatformsAsksNothingAboutThoseThatWent)
{
  offerEveryPlatform();
  const std::uint64_t reference = platform("Reference", 36.85, -75.98);
  PIData::PIBeamHeader radar;
  radar.name = "Radar";
  ASSERT_NE(0u, PIData::createBeam(reference, &radar, nullptr, true));
  FXTopWindow* dialog = startAndShowTheDialog();
  ASSERT_NE(nullptr, dialog);
  FXTopWindow* prefs = window("Smart Range Tool Preferences");
  ASSERT_NE(nullptr, prefs);
  FXListBox* chooser = referenceChooser(dialog);
  ASSERT_NE(nullptr, chooser);
  ASSERT_EQ(2, chooser->getNumItems());
  choose(chooser, 1);

  // The platform lists of the preferences handle the host's events a little after a
  // burst of them, on a timer of their own.
  const std::vector<FXWindow*> platformLists = allByClass(prefs, "PlatformList");
  ASSERT_EQ(4u, platformLists.size());  // existing and selected, for references and presets
  const auto listsIdle = [&platformLists] {
    for (FXWindow* list : platformLists)
      if (foxtest::app()->hasTimeout(list, FXIconList::ID_LAST + 1))
        return false;
    return true;
  };
  turn();

  // The rows of the dialog's two lists (presets and the fenced platforms).
  const std::vector<FXWindow*> trackLists = allByClass(dialog, "FUCheckIconList");
  ASSERT_EQ(2u, trackLists.size());
  const auto rows = [&trackLists] {
    return static_cast<FXIconList*>(trackLists[0])->getNumItems() + static_cast<FXIconList*>(trackLists[1])->getNumItems();
  };
  int mostRows = 0;

  std::set<std::uint64_t> gone;
  const auto goes = [&gone](std::uint64_t id) {
    PIData::removePlatformBeamOrGate(id, true);
    gone.insert(id);
  };
  int n = 0;
  for (int round = 0; round < 12; ++round)
  {
    std::vector<std::uint64_t> made;
    for (int k = 0; k < 8; ++k, ++n)
    {
      made.push_back(platform("Churn " + std::to_string(n), 36.85 + 0.05 * k, -75.98 + 0.01 * round));
      // Every other one with an emitter's beam, which goes with it, and before it.
      if (k % 4 < 2)
      {
        PIData::PIBeamHeader beam;
        beam.name = "Emitter " + std::to_string(n);
        ASSERT_NE(0u, PIData::createBeam(made.back(), &beam, nullptr, true));
      }
    }
    // Half of them go within the burst that brought them.
    for (std::size_t k = 0; k < made.size(); k += 2)
      goes(made[k]);
    turn();
    // The others once the fence took them in; in some rounds after the preferences'
    // lists showed them, in the first after the window's lists did (they are refreshed
    // once a second).
    if (round == 0)
    {
      EXPECT_TRUE(foxtest::pumpUntil([&rows] { return rows() >= 4; }));
    }
    mostRows = std::max(mostRows, rows());
    if (round % 3 == 0)
    {
      ASSERT_TRUE(foxtest::pumpUntil(listsIdle));
    }
    for (std::size_t k = 1; k < made.size(); k += 2)
      goes(made[k]);
    turn();
  }
  goes(reference);
  for (int k = 0; k < 6; ++k)
    turn();
  ASSERT_TRUE(foxtest::pumpUntil(listsIdle));
  turn();
  EXPECT_GE(mostRows, 4);
  EXPECT_EQ(0, chooser->getCurrentItem());
  EXPECT_EQ(1, chooser->getNumItems());
  EXPECT_EQ(0, rows());
  const std::string said = console.str();
  std::size_t refusals = 0;
  for (std::size_t at = said.find("refused"); at != std::string::npos; at = said.find("refused", at + 1))
    ++refusals;
  EXPECT_EQ(0u, refusals) << said;
  for (const std::uint64_t id : gone)
    EXPECT_EQ(std::string::npos, said.find("unknown entity " + std::to_string(id) + "\n")) << id;
}

TEST_F(PluginTest, AnotherPlugInLoadsAndSavesTheSettingsAndOpensTheWindowThroughTheService)
{
  ASSERT_EQ(0, startUp());
  client = load(std::string(std::getenv("KORV_TEST_LIBRARY_DIR")) + "/libkorv_test_srt_client.so");
  ASSERT_TRUE(client);
  korvStandin::ParsedArguments none(std::map<std::string, std::string>{});
  ASSERT_EQ(0, client->startUp(none));
  auto run = [this](const std::string& command) {
    PIGUI::PIRegistry::setValue("SRTClient/Command", command);
    client->callback();
    return PIGUI::PIRegistry::getValue("SRTClient/Result");
  };
  const std::string good = dir.write("good.srt", "[SETTINGS]\nRange=4321\n");
  EXPECT_EQ("0", run("load " + good));
  EXPECT_EQ("1", run("load " + dir.file("missing.srt")));
  EXPECT_EQ("0", run("save " + dir.file("saved.srt")));
  EXPECT_NE(std::string::npos, slurp(dir.file("saved.srt")).find("Range=4321\n"));
  EXPECT_EQ("1", run("save " + dir.file("no/such/folder.srt")));
  EXPECT_EQ("done", run("show"));
  foxtest::pump();
  EXPECT_EQ(1, shownWindows("Smart Range Tool"));

  // Once the tool has closed, the client is told the service went.
  plugin->close();
  EXPECT_EQ("no service", run("show"));
}
}
