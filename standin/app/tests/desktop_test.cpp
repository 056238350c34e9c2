// korvid-standin as a person uses it, on the tests' X server with real X input: every
// plug-in's window opens from the menu bar, hot keys run their actions, the
// host-drawn dialogs take clicks and typing, and what a person does shows in the
// plug-ins' results (files written, rules applied, platforms in the scenario and in
// the Time Late window).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/kestrix/tests/LiveTest.h"
#include "plugins/kestrix/tests/ReceptionTest.h"
#include "standin/app/tests/AppTest.h"
// Last: Xlib's macros.
#include "standin/app/tests/Desktop.h"

namespace
{
using desktop::Place;
using desktop::Program;

const char* const kMain = "Korvid \\(stand-in\\)";

// In the one save dialog of the title shown, types `path` and presses Return; the
// replace question (a window titled `questionTitle` that is not the dialog: FOX's own
// prompts ask under the dialog's title) is answered No, which goes back to the dialog.
void answerNoToTheReplaceQuestion(Program& p, const std::string& dialogTitle, const std::string& questionTitle,
                                  const std::string& path)
{
  const std::vector<unsigned long> dialog = desktop::windowsNamed(dialogTitle);
  ASSERT_EQ(dialog.size(), 1u);
  desktop::focusWindow(dialog[0]);
  desktop::type(path);
  desktop::key("Return");
  unsigned long question = 0;
  ASSERT_TRUE(desktop::waitFor([&] {
    for (unsigned long w : desktop::windowsNamed(questionTitle))
      if (w != dialog[0])
        question = w;
    return question != 0;
  }, 20.0)) << "the question\n" << p.out() << p.err();
  desktop::focusWindow(question);
  desktop::key("alt+n");
  ASSERT_TRUE(desktop::waitFor(
      [&] { return desktop::windowsNamed(questionTitle).size() < 2 || !desktop::shown(questionTitle); }, 20.0));
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(dialogTitle); }, 20.0)) << "No goes back to the dialog";
  desktop::pause(500);
}

// A window that just opened is not on an earlier window's spot: neither its corner nor
// its middle.
void expectOnASpotOfItsOwn(const Place& at, const std::vector<Place>& earlier)
{
  for (const Place& other : earlier)
  {
    EXPECT_FALSE(std::abs(other.x - at.x) < 16 && std::abs(other.y - at.y) < 16)
        << "its corner on an earlier window's: " << at.x << "," << at.y;
    EXPECT_FALSE(std::abs(other.centerX() - at.centerX()) < 16 && std::abs(other.centerY() - at.centerY()) < 16)
        << "its middle on an earlier window's: " << at.centerX() << "," << at.centerY();
  }
}

class Desktop : public desktop::DesktopTest
{
protected:
  static std::vector<std::string> withPlugins(const std::vector<std::string>& names, const std::vector<std::string>& args)
  {
    std::vector<std::string> all;
    for (const std::string& n : names)
    {
      all.push_back("--plugin");
      all.push_back(appTest::pluginPath(n));
    }
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  // Waits until the program has its windows and plug-ins.
  static void started(const Program& p)
  {
    ASSERT_TRUE(desktop::waitFor([&] { return p.said("korvid-standin: loaded") && desktop::shown("Korvid (stand-in)"); }))
        << p.out() << p.err();
    desktop::pause(500);
  }
};

TEST_F(Desktop, EveryPluginsWindowOpensFromTheMenuBar)
{
  const std::vector<std::string> all{"ravelin",   "kestrix",  "zonwarden", "shapewright", "emitcheck", "orbitar",
                                     "rulesmith", "proximap", "pairmeter", "lagwatch",    "panekeys",  "kindtagger"};
  Program p(withPlugins(all, {}));
  started(p);
  desktop::screenshot("main-window.png", {"Korvid (stand-in)"});
  // The Plug-ins menu's entries, in the order the plug-ins loaded, and the window each opens.
  const struct
  {
    const char* entry;
    const char* window;
    const char* shot;
  } entries[] = {
      {"Remote API...", "Remote API Server Controls", "remote-api.png"},
      {"DIS...", "DIS Plug-in", "dis-dialog.png"},
      {"Geo Alerts...", "Geo Alerts", "geo-alerts.png"},
      {"Overlay Editor...", "Overlay Editor", "overlay-editor.png"},
      {"Racket Validation...", "Racket Validation Tool", "racket-validation.png"},
      {"TLE...", "REAL TIME TLE", "tle.png"},
      {"Platform Configuration...", "Platform Configuration", "platform-configuration.png"},
      {"Smart Range Tool...", "Smart Range Tool", "smart-range-tool.png"},
      {"Range Data List...", "Range Data Dialog", "range-data-list.png"},
      {"Time Late...", "Time Late Plug-in", "time-late.png"},
      {"VPHK Status...", "Viewport HotKey Plug-in", "vphk-status.png"},
  };
  // The menu, as a person sees it.
  desktop::focus(kMain);
  desktop::key("alt+p");
  desktop::screenshot("plugins-menu.png");
  desktop::key("Escape");
  int index = 0;
  for (const auto& e : entries)
  {
    SCOPED_TRACE(e.entry);
    ++index;
    p.menu("p", index);
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::shown(e.window); }, 20.0)) << p.out() << p.err();
    desktop::screenshot(e.shot, {e.window});
  }
  EXPECT_TRUE(p.running());
  EXPECT_EQ(p.stop(), 0) << p.err();
  EXPECT_NE(p.out().find("ran 12 plug-in(s)"), std::string::npos) << p.out();
}

TEST_F(Desktop, AHotKeyRunsItsActionWhenTheMainWindowHasTheFocus)
{
  Program p(withPlugins({"kestrix"}, {}));
  started(p);
  EXPECT_FALSE(desktop::shown("DIS Plug-in"));
  desktop::focus(kMain);
  desktop::key("bracketleft");
  EXPECT_TRUE(desktop::waitFor([] { return desktop::shown("DIS Plug-in"); }, 20.0)) << p.out();
  // The Actions menu runs the others: Stop DIS is the third of the group's entries.
  desktop::focus(kMain);
  desktop::key("alt+a");
  desktop::screenshot("actions-menu.png");
  desktop::key("Escape");
  EXPECT_EQ(p.stop(), 0) << p.err();
}

TEST_F(Desktop, TheOverlayEditorLoadsAGogFileAndSavesIt)
{
  const std::string in = file("harbour.gog",
                              "start\ncircle\ncenterlla 24.5 -81.8 0\nradius 2000\n3d name Harbour\nend\n"
                              "start\nline\nlla 24.5 -81.8 0\nlla 24.6 -81.7 0\n3d name Channel\nend\n");
  const std::string out = dir_ + "/saved.gog";
  const std::string scenario = dir_ + "/scenario.json";
  Program p(withPlugins({"shapewright"}, {"--action", "Overlay Editor Dialog@0.5", "--scenario-json", scenario}));
  started(p);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Overlay Editor"); }));
  // "..." loads a GOG file: the host's file dialog asks for it.
  ASSERT_TRUE(p.clickOn("push button", "...", "Overlay Editor"));
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Load Overlay File"); })) << p.out();
  desktop::screenshot("overlay-editor-load.png", {"Load Overlay File"});
  desktop::focus("Load Overlay File");
  desktop::type(in);
  desktop::key("Return");
  // The editor holds the file now; its two shapes are listed.
  Place field;
  ASSERT_TRUE(p.find("text field", in, "Overlay Editor", field)) << p.out();
  EXPECT_FALSE(desktop::shown("Load Overlay File"));
  desktop::screenshot("overlay-editor-loaded.png", {"Overlay Editor"});
  // "Save As..." writes them to a new file.
  ASSERT_TRUE(p.clickOn("push button", "Save As...", "Overlay Editor"));
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Save Overlay File"); })) << p.out();
  desktop::focus("Save Overlay File");
  desktop::type(out);
  desktop::key("Return");
  ASSERT_TRUE(desktop::waitFor([&] {
    const std::string saved = desktop::slurp(out);
    return saved.find("Harbour") != std::string::npos && saved.find("Channel") != std::string::npos;
  })) << desktop::slurp(out) << p.out();
  const std::string saved = desktop::slurp(out);
  EXPECT_NE(saved.find("circle"), std::string::npos) << saved;
  EXPECT_NE(saved.find("line"), std::string::npos) << saved;
  EXPECT_EQ(p.stop(), 0) << p.err();
  // The host shows the file saved as one of its overlays.
  EXPECT_NE(desktop::slurp(scenario).find(out), std::string::npos) << desktop::slurp(scenario);
}

// The host's save dialog keeps the editor's promise: a file of the name chosen is
// replaced only after the person said Yes to "NAME exists. Replace it?"; No keeps it
// byte for byte and goes back to the dialog. Save of a loaded .kml opens the dialog in
// its folder with the .gog name it offers filled in.
TEST_F(Desktop, TheOverlayEditorAsksBeforeASaveReplacesAFile)
{
  const std::string precious = "start\ncircle\ncenterlla 24.5 -81.8 0\nradius 2000\n3d name Precious\nend\n";
  const std::string kml = file("area.kml", "start\ncircle\ncenterlla 24.6 -81.7 0\nradius 500\n3d name Area\nend\n");
  const std::string area = file("area.gog", precious);  // another GOG of the person's, of the name offered
  const std::string other = file("precious.gog", precious);
  Program p(withPlugins({"shapewright"}, {"--action", "Overlay Editor Dialog@0.5"}));
  started(p);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Overlay Editor"); }));
  ASSERT_TRUE(p.clickOn("push button", "...", "Overlay Editor"));
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Load Overlay File"); })) << p.out();
  desktop::focus("Load Overlay File");
  desktop::type(kml);
  desktop::key("Return");
  Place field;
  ASSERT_TRUE(p.find("text field", area, "Overlay Editor", field)) << "the name Save offers\n" << p.out();
  const char* const dialog = "Save Overlay File";
  const char* const question = "Replace File";
  // Return in the dialog, and whether the question came; then its answer. (A window
  // that is not there would be waited for without end: each step is asserted.)
  const auto asked = [&] {
    desktop::focus(dialog);
    desktop::key("Return");
    return desktop::waitFor([&] { return desktop::shown(question); }, 20.0);
  };
  const auto reply = [&](const std::string& keys) {
    desktop::screenshot("overlay-editor-replace.png", {question});
    desktop::focus(question);
    desktop::key(keys);
    return desktop::waitFor([&] { return !desktop::shown(question); }, 20.0);
  };
  // Save: the dialog holds area.gog in the .kml's folder; Return asks about that file.
  ASSERT_TRUE(p.clickOn("push button", "Save", "Overlay Editor"));
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(dialog); })) << p.out();
  ASSERT_TRUE(asked()) << "the question about area.gog\n" << p.out();
  ASSERT_TRUE(reply("alt+n"));
  desktop::pause(1000);
  EXPECT_EQ(desktop::slurp(area), precious) << "No keeps the file";
  ASSERT_TRUE(desktop::shown(dialog)) << "No goes back to the dialog";
  desktop::focus(dialog);
  desktop::key("Escape");
  ASSERT_TRUE(desktop::waitFor([&] { return !desktop::shown(dialog); }));
  EXPECT_EQ(desktop::slurp(area), precious);
  // Save As, the name of another existing file typed: No keeps it, Yes replaces it.
  ASSERT_TRUE(p.clickOn("push button", "Save As...", "Overlay Editor"));
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(dialog); })) << p.out();
  desktop::focus(dialog);
  desktop::type(other);
  ASSERT_TRUE(asked()) << "the question about precious.gog\n" << p.out();
  ASSERT_TRUE(reply("alt+n"));
  desktop::pause(1000);
  EXPECT_EQ(desktop::slurp(other), precious) << "No keeps the file byte for byte";
  ASSERT_TRUE(desktop::shown(dialog)) << "No goes back to the dialog";
  ASSERT_TRUE(asked());
  ASSERT_TRUE(reply("alt+y"));
  EXPECT_TRUE(desktop::waitFor([&] { return desktop::slurp(other).find("Area") != std::string::npos; }))
      << desktop::slurp(other) << p.out();
  EXPECT_EQ(desktop::slurp(other).find("Precious"), std::string::npos);
  EXPECT_EQ(desktop::slurp(area), precious) << "only the file chosen is replaced";
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// The plug-ins' other saves to a file the person names ask before they replace a file
// there too, in their own FOX prompts (Geo Alerts) or through the host's dialog (the TLE
// window's Save Options...): No keeps the file byte for byte and goes back to the
// dialog, Escape leaves it.
TEST_F(Desktop, ThePluginsSavesAskBeforeReplacingAFile)
{
  const std::string kept = "a file of the person's\n";
  const struct
  {
    const char* plugin;
    const char* action;
    const char* window;
    const char* dialog;
    const char* question;  // the question's title (FOX's prompts: the dialog's)
    const char* name;
  } saves[] = {
      {"zonwarden", "Show Geo Alerts Plug-in@0.5", "Geo Alerts", "Save Geo Alerts Configuration",
       "Save Geo Alerts Configuration", "zones.alert"},
      {"orbitar", "Show TLE@0.5", "REAL TIME TLE", "Save Configuration File", "Replace File", "tle.cfg"},
  };
  for (const auto& save : saves)
  {
    SCOPED_TRACE(save.plugin);
    const std::string path = file(save.name, kept);
    Program p(withPlugins({save.plugin}, {"--action", save.action}));
    started(p);
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(save.window); })) << p.out() << p.err();
    desktop::pause(1000);
    if (std::string(save.plugin) == "zonwarden")
    {
      desktop::focus(save.window);
      desktop::key("ctrl+s");
    }
    else
    {
      // Save Options... is on the Configuration page, the second row of the page list.
      Place list, button;
      ASSERT_TRUE(p.find("list", "Connection", save.window, list));
      for (int y = list.y + 8; y < list.y + list.height && !p.find("push button", "Save Options...", save.window, button, 0.5);
           y += 6)
        desktop::click(list.x + 20, y);
      ASSERT_TRUE(p.clickOn("push button", "Save Options...", save.window));
    }
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(save.dialog); })) << p.out() << p.err();
    answerNoToTheReplaceQuestion(p, save.dialog, save.question, path);
    if (HasFatalFailure())
      return;
    EXPECT_EQ(desktop::slurp(path), kept) << "No keeps the file byte for byte";
    desktop::focusWindow(desktop::windowsNamed(save.dialog).front());
    desktop::key("Escape");
    EXPECT_TRUE(desktop::waitFor([&] { return !desktop::shown(save.dialog); }, 20.0));
    EXPECT_EQ(desktop::slurp(path), kept);
    EXPECT_EQ(p.stop(), 0) << p.err();
  }
}

TEST_F(Desktop, APlatformConfigurationRuleIsApplied)
{
  const std::string scenario = dir_ + "/scenario.json";
  Program p(withPlugins({"rulesmith"}, {"--scenario-json", scenario}));
  started(p);
  p.menu("p", 1);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Platform Configuration"); }));
  // Yaw among the hook items' display fields, then Apply.
  ASSERT_TRUE(p.clickOn("check button", "Yaw", "Platform Configuration"));
  Place yaw;
  std::string state;
  ASSERT_TRUE(p.find("check button", "Yaw", "Platform Configuration", yaw, state));
  EXPECT_TRUE(desktop::waitFor([&] {
    p.find("check button", "Yaw", "Platform Configuration", yaw, state, 1.0);
    return state.find("checked") != std::string::npos;
  }));
  ASSERT_TRUE(p.clickOn("push button", "Apply", "Platform Configuration"));
  desktop::pause(500);
  EXPECT_EQ(p.stop(), 0) << p.err();
  const std::string json = desktop::slurp(scenario);
  EXPECT_NE(json.find("ruleName=HkYaw  ruleValue=\\\"yes\\\""), std::string::npos) << json;
}

TEST_F(Desktop, ADisPlatformAppearsInTheTimeLateWindow)
{
  const std::uint16_t port = receptionTest::freePort();
  ASSERT_NE(port, 0);
  const std::string tracks = file("tracks.tlml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TimeLateGui><WarnTime>60"
                                                 "</WarnTime><LateTime>120</LateTime><Column><LightBox><Title>Air"
                                                 "</Title><EntityList><Entity>VIPER11</Entity></EntityList></LightBox>"
                                                 "</Column></TimeLateGui>\n");
  const std::string journal = dir_ + "/journal.txt";
  const std::string scenario = dir_ + "/scenario.json";
  Program p(withPlugins({"kestrix", "lagwatch"}, {"--journal", journal, "--scenario-json", scenario, "--", "lagwatch:configfile",
                                                  tracks}));
  started(p);
  // The DIS dialog: the port typed in, then Connect.
  p.menu("p", 1);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("DIS Plug-in"); }));
  Place spinner;
  ASSERT_TRUE(p.find("spinner", "3000", "DIS Plug-in", spinner));
  desktop::click(spinner.x + spinner.width / 3, spinner.centerY());
  desktop::focus("DIS Plug-in");
  desktop::key("ctrl+a");
  desktop::key("BackSpace");
  desktop::type(std::to_string(port));
  desktop::key("Return");
  Place typed;
  ASSERT_TRUE(p.find("spinner", std::to_string(port), "DIS Plug-in", typed)) << "the model took the port";
  ASSERT_TRUE(p.clickOn("push button", "Connect", "DIS Plug-in"));
  // The Time Late window, then the platform's data.
  p.menu("p", 2);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Time Late Plug-in"); }));
  receptionTest::Sender sender;
  double secondsPastHour = 2.0;
  for (int i = 0; i < 40; ++i)
  {
    const disTest::Bytes pdu = liveTest::viper(secondsPastHour += 0.25);
    sender.send(pdu.data(), pdu.size(), port);
    desktop::pause(100);
  }
  desktop::screenshot("time-late-viper.png", {"Time Late Plug-in"});
  EXPECT_EQ(p.stop(), 0) << p.err();
  EXPECT_NE(desktop::slurp(scenario).find("\"VIPER11\""), std::string::npos);
  // lagwatch looked the new platform up for its track.
  EXPECT_NE(desktop::slurp(journal).find("Time_Late_Plugin\t250 "), std::string::npos);
}

TEST_F(Desktop, TheRemoteControlServerStartsFromItsControls)
{
  const std::uint16_t port = receptionTest::freePort();
  Program p(withPlugins({"ravelin"}, {"--action", "Show Remote API Server Plug-in@0.5"}));
  started(p);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Remote API Server Controls"); }));
  Place spinner;
  ASSERT_TRUE(p.find("spinner", "8482", "Remote API Server Controls", spinner));
  desktop::click(spinner.x + spinner.width / 3, spinner.centerY());
  desktop::focus("Remote API Server Controls");
  desktop::key("ctrl+a");
  desktop::key("BackSpace");
  desktop::type(std::to_string(port));
  desktop::key("Return");
  ASSERT_TRUE(p.find("spinner", std::to_string(port), "Remote API Server Controls", spinner));
  ASSERT_TRUE(p.clickOn("push button", "Start", "Remote API Server Controls"));
  // The server runs: Stop can be pressed, and the state reads so.
  Place stop;
  std::string state;
  EXPECT_TRUE(desktop::waitFor([&] {
    return p.find("push button", "Stop", "Remote API Server Controls", stop, state, 1.0) && state == "enabled";
  })) << "Stop is " << state << "\n" << p.out() << p.err();
  desktop::screenshot("remote-api-started.png", {"Remote API Server Controls"});
  ASSERT_TRUE(p.clickOn("push button", "Stop", "Remote API Server Controls"));
  EXPECT_TRUE(desktop::waitFor([&] {
    return p.find("push button", "Start", "Remote API Server Controls", stop, state, 1.0) && state == "enabled";
  }));
  // Its status window opens from the controls.
  ASSERT_TRUE(p.clickOn("push button", "Detailed Status...", "Remote API Server Controls"));
  EXPECT_TRUE(desktop::waitFor([] { return desktop::shown("Remote API Status"); }));
  desktop::screenshot("remote-api-status.png", {"Remote API Status"});
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// A save that did not ask to be asked (ravelin's command log, which goes to a new file
// named after the one chosen and the time) is not asked about in the host's dialog: the
// name of a file that is there is taken at once, and that file is kept as it was.
TEST_F(Desktop, TheHostsDialogAsksOnlyForASaveThatAskedForIt)
{
  const std::string kept = "a log of the person's\n";
  const std::string log = file("commands.raf", kept);
  Program p(withPlugins({"ravelin"}, {"--action", "Show Remote API Server Plug-in@0.5"}));
  started(p);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Remote API Server Controls"); }));
  ASSERT_TRUE(p.clickOn("push button", "Start Logging...", "Remote API Server Controls"));
  const char* const dialog = "Save Remote API Log";
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(dialog); })) << p.out();
  desktop::focus(dialog);
  desktop::type(log);
  desktop::key("Return");
  EXPECT_FALSE(desktop::waitFor([] { return desktop::shown("Replace File"); }, 3.0)) << "no question for the log";
  EXPECT_TRUE(desktop::waitFor([&] { return !desktop::shown(dialog); })) << "the name was taken at once";
  EXPECT_EQ(desktop::slurp(log), kept);
  if (desktop::shown("Replace File"))
  {
    desktop::focus("Replace File");
    desktop::key("alt+n");
    desktop::focus(dialog);
    desktop::key("Escape");
  }
  EXPECT_EQ(p.stop(), 0) << p.err();
}

TEST_F(Desktop, TheTleDialogPutsSatellitesInTheScenario)
{
  const std::string tle = file("iss.tle", "ISS (ZARYA)\n"
                                          "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
                                          "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n");
  const std::string scenario = dir_ + "/scenario.json";
  Program p(withPlugins({"orbitar"}, {"--action", "Show TLE@0.5", "--scenario-json", scenario}));
  started(p);
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("REAL TIME TLE"); }));
  Place field;
  ASSERT_TRUE(p.find("text field", "", "REAL TIME TLE", field));
  desktop::click(field.centerX(), field.centerY());
  desktop::focus("REAL TIME TLE");
  desktop::type(tle);
  desktop::key("Return");
  ASSERT_TRUE(p.find("text field", tle, "REAL TIME TLE", field)) << "the model took the file name";
  ASSERT_TRUE(p.clickOn("push button", "Connect", "REAL TIME TLE"));
  Place disconnect;
  std::string state;
  EXPECT_TRUE(desktop::waitFor([&] {
    return p.find("push button", "Disconnect", "REAL TIME TLE", disconnect, state, 1.0) && state == "enabled";
  }));
  desktop::pause(2000);
  desktop::screenshot("tle-connected.png", {"REAL TIME TLE"});
  EXPECT_EQ(p.stop(), 0) << p.err();
  EXPECT_NE(desktop::slurp(scenario).find("ISS (ZARYA)"), std::string::npos) << desktop::slurp(scenario);
}

// The example files of a plug-in's page (examples/<plugin>/<name>).
std::string example(const std::string& plugin, const std::string& name)
{
  return desktop::env("KORV_EXAMPLES_DIR") + "/" + plugin + "/" + name;
}

TEST_F(Desktop, FileOpenScenarioReadsARecordedScenario)
{
  const std::string scenario = dir_ + "/scenario.json";
  Program p(withPlugins({"kindtagger"}, {"--scenario-json", scenario}));
  started(p);
  p.menu("f", 1);  // File > Open Scenario...
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Open Scenario"); })) << p.out() << p.err();
  desktop::focus("Open Scenario");
  desktop::type(example("emitcheck", "scenario.json"));
  desktop::key("Return");
  EXPECT_TRUE(desktop::waitFor([&] { return p.said("opened the scenario file"); })) << p.out() << p.err();
  EXPECT_FALSE(desktop::shown("Open Scenario"));
  EXPECT_EQ(p.stop(), 0) << p.err();
  // The run's scenario is the file's; the summary says where its year came from and
  // gives its time as a date.
  const std::string json = desktop::slurp(scenario);
  EXPECT_NE(json.find("\"SHIP1\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"referenceYear\": 2020"), std::string::npos);
  EXPECT_NE(p.out().find("reference year 2020 (from the scenario file " + example("emitcheck", "scenario.json") + ")"),
            std::string::npos)
      << p.out();
  EXPECT_NE(p.out().find("clock: step, 2020-01-01 00:00:00.000 UTC, stopped, from 2020-01-01 00:00:00.000 UTC to "
                         "2020-01-01 02:00:00.000 UTC"),
            std::string::npos)
      << p.out();
}

TEST_F(Desktop, TheRacketValidationToolValidatesTheExampleReportsOfTheRecordedScenario)
{
  // As docs/emitcheck.md has it: the recorded scenario opened, the window from its
  // action, the three reports typed into File > Open File... (Ctrl+F) at once. Then
  // Save Session, and again under that name, which asks before replacing it.
  const std::string session = dir_ + "/session.csv";
  Program p(withPlugins({"emitcheck"}, {"--scenario", example("emitcheck", "scenario.json"), "--action",
                                        "Racket Validation@0.5"}));
  started(p);
  const std::string tool = "Racket Validation Tool";
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(tool); })) << p.out() << p.err();
  desktop::focus(tool);
  desktop::key("ctrl+f");
  const std::string open = "Select Racket, Debrief and Band Files";
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(open); })) << p.out() << p.err();
  desktop::focus(open);
  desktop::type("\"" + example("emitcheck", "band.csv") + "\" \"" + example("emitcheck", "bandit1.csv") + "\" \"" +
                example("emitcheck", "racket.csv") + "\"");
  desktop::key("Return");
  // The debrief is mapped to its band report at once; the mapping shows, Escape closes it.
  const std::string mapping = "Debrief Mapping to Band (double click)";
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(mapping); })) << p.out() << p.err();
  EXPECT_FALSE(desktop::shown(open));
  desktop::focus("Debrief Mapping to Band \\(double click\\)");  // a pattern
  desktop::key("Escape");
  ASSERT_TRUE(desktop::waitFor([&] { return !desktop::shown(mapping); }));
  desktop::screenshot("racket-validation-scenario.png", {tool});
  // What the table and the metrics hold, as Save Session (Ctrl+S) writes them.
  desktop::focus(tool);
  desktop::key("ctrl+s");
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("File Save"); })) << p.out() << p.err();
  desktop::focus("File Save");
  desktop::type(session);
  desktop::key("Return");
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::slurp(session).find("Scenario: ") != std::string::npos; }))
      << p.out() << p.err();
  // Saved again under that name: the question comes first; No keeps the file and goes
  // back to the dialog, Escape leaves it.
  const std::string first = desktop::slurp(session);
  ASSERT_TRUE(desktop::waitFor([] { return !desktop::shown("File Save"); }));
  desktop::focus(tool);
  desktop::key("ctrl+s");
  ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("File Save"); })) << p.out() << p.err();
  answerNoToTheReplaceQuestion(p, "File Save", "File Save", session);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(desktop::slurp(session), first) << "No keeps the file byte for byte";
  desktop::focusWindow(desktop::windowsNamed("File Save").front());
  desktop::key("Escape");
  EXPECT_TRUE(desktop::waitFor([] { return !desktop::shown("File Save"); }, 20.0));
  EXPECT_EQ(p.stop(), 0) << p.err();
  const std::string saved = desktop::slurp(session);
  for (const char* line : {"Rackets: ,3\n", "With Both: ,3\n", "Overall Valid: ,100.0% (3 of 3)\n",
                           "Valid Bearing: ,100.0% (3 of 3)\n", "Scenario: ,\"scenario.json\""})
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
  // A row per racket entry, each of SHIP1 hearing BANDIT1.
  std::size_t rows = 0;
  for (std::size_t at = saved.find("\"SHIP1\""); at != std::string::npos; at = saved.find("\"SHIP1\"", at + 1))
    ++rows;
  EXPECT_EQ(rows, 3u) << saved;
  EXPECT_EQ(p.err().find("TimeException"), std::string::npos) << p.err();
}
}

namespace
{
// Whether every widget of the window of that title lies wholly on a screen of that
// size; says which does not.
::testing::AssertionResult allOnScreen(const Program& p, const std::string& title, int width, int height)
{
  int n = 0;
  for (const desktop::Line& l : p.lines())
  {
    if (l.title != title)
      continue;
    ++n;
    const Place& at = l.place;
    if (at.x < 0 || at.y < 0 || at.x + at.width > width || at.y + at.height > height)
      return ::testing::AssertionFailure() << l.kind << " \"" << l.text << "\" of " << title << " at " << at.x << ","
                                           << at.y << " " << at.width << "x" << at.height << " is off the "
                                           << width << "x" << height << " screen";
  }
  return n > 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no widget of " << title;
}

// Where the option menu of that text in the window of that title is once it stays
// put (the window's layout settles after a change).
bool settled(const Program& p, const std::string& text, const std::string& title, Place& menu)
{
  Place before;
  return desktop::waitFor([&] {
    before = menu;
    desktop::pause(600);
    return p.find("option menu", text, title, menu, 5.0) && menu.x == before.x && menu.y == before.y;
  });
}

// Chooses entry `index` (0 first) of the option menu of that text as a person does
// with the mouse: presses on the menu, drags down its list to the entry and lets go
// there. A press that opened nothing (the menu had moved) is tried again. False when
// the list does not open.
bool chooseEntry(const Program& p, const std::string& text, const std::string& title, int index, int entries)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    Place menu, list;
    if (!settled(p, text, title, menu))
      return false;
    desktop::moveTo(menu.centerX(), menu.centerY());
    desktop::call({"xdotool", "mousedown", "1"});
    const bool open = desktop::popupBy(menu, list);
    if (open)
    {
      const int y = list.y + static_cast<int>((index + 0.5) * list.height / entries);
      desktop::moveTo(list.x + list.width / 4, y);
      desktop::moveTo(list.x + list.width / 3, y);
    }
    desktop::call({"xdotool", "mouseup", "1"});
    desktop::pause(250);
    if (open)
      return true;
    // A list that opened late is closed again before the next try.
    if (desktop::popupBy(menu, list, 2.0))
      desktop::key("Escape");
  }
  return false;
}
}

// Every host-drawn dialog of the plug-ins on a 1600x1000 screen, and the Overlay
// Editor with each kind of shape chosen: every widget lies on the screen, its Save, Save
// As and Close buttons among them; the shape panel is there after the person resized
// the dialog; Escape on the open shape menu closes the menu only.
TEST_F(Desktop, HostDrawnDialogsLieWhollyOnTheScreen)
{
  constexpr int kWidth = 1600, kHeight = 1000;
  desktop::Screen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << "an X server of 1600x1000";
  // The example tab file gives Platform Configuration a page with a category's Values... button.
  Program p(withPlugins({"kestrix", "orbitar", "ravelin", "rulesmith", "shapewright"},
                        {"--", "rulesmith:configFile=" + example("rulesmith", "tabs.cfg")}));
  started(p);
  // The Plug-ins menu's entries in load order, then those opened from a dialog's button.
  const char* const fromMenu[] = {"DIS Plug-in", "REAL TIME TLE", "Remote API Server Controls",
                                  "Platform Configuration", "Overlay Editor"};
  int index = 0;
  for (const char* title : fromMenu)
  {
    p.menu("p", ++index);
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(title); }, 20.0)) << title << "\n" << p.out();
  }
  const struct
  {
    const char* kind;
    const char* text;
    const char* in;
    const char* opens;
  } buttons[] = {
      {"push button", "Detailed Status...", "Remote API Server Controls", "Remote API Status"},
      {"push button", "Values...", "Platform Configuration", "Category Values"},
      {"push button", "Load KORVID...", "Overlay Editor", "Select Existing GOG"},
      {"check button", "", "Overlay Editor", "Select Platform"},  // Attach
  };
  for (const auto& b : buttons)
  {
    ASSERT_TRUE(p.clickOn(b.kind, b.text, b.in)) << b.text;
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(b.opens); }, 20.0)) << b.opens;
  }
  desktop::pause(1000);
  for (const char* title : {"DIS Plug-in", "REAL TIME TLE", "Remote API Server Controls", "Remote API Status",
                            "Platform Configuration", "Category Values", "Overlay Editor", "Select Existing GOG",
                            "Select Platform"})
    EXPECT_TRUE(allOnScreen(p, title, kWidth, kHeight));

  // Each kind of shape, chosen from the editor's shape menu as a person does.
  const char* const editor = "Overlay Editor";
  desktop::raise(editor);
  desktop::focus(editor);
  const std::vector<std::string> kinds{"Free Draw", "Text",   "Line",  "Polygon", "Rectangle",
                                       "Triangle",  "Circle", "Ellipse", "Arc",   "Cylinder",
                                       "Wedge",     "Sphere", "Hemisphere", "Ellipsoid", "Cone"};
  for (std::size_t k = 0; k < kinds.size(); ++k)
  {
    SCOPED_TRACE(kinds[k]);
    // "Add", then the kinds. The new shape, named by its kind and a number, becomes the
    // selected one. (A drag the busy program missed is made again.)
    const auto made = [&] {
      for (const desktop::Line& l : p.lines())
      {
        if (l.kind == "list" && l.title == editor)
          return l.text.rfind(kinds[k] + " ", 0) == 0;
      }
      return false;
    };
    for (int attempt = 0; attempt < 3 && !made(); ++attempt)
    {
      ASSERT_TRUE(chooseEntry(p, "Add", editor, static_cast<int>(k) + 1, static_cast<int>(kinds.size()) + 1))
          << "the shape menu's list";
      desktop::waitFor(made, 15.0);
    }
    ASSERT_TRUE(made()) << "a new " << kinds[k] << ", selected";
    Place row;
    desktop::pause(500);
    EXPECT_TRUE(allOnScreen(p, editor, kWidth, kHeight));
    for (const char* button : {"Save", "Save As...", "Close"})
      EXPECT_TRUE(p.find("push button", button, editor, row, 5.0)) << button << " can be seen";
  }

  // Escape on the open shape menu closes the menu, not the editor.
  Place menu, list;
  ASSERT_TRUE(settled(p, "Add", editor, menu));
  desktop::click(menu.centerX(), menu.centerY());
  ASSERT_TRUE(desktop::popupBy(menu, list)) << "the shape menu's list";
  desktop::key("Escape");
  EXPECT_TRUE(desktop::waitFor([&] { return !desktop::popupBy(menu, list, 0.1); })) << "the menu's list closed";
  desktop::pause(500);
  EXPECT_TRUE(desktop::shown(editor));

  // Resized by hand, smaller and larger: the cone's panel is there.
  Place radius;
  for (const auto& size : {std::make_pair(450, 400), std::make_pair(800, 900)})
  {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    desktop::resize(editor, size.first, size.second);
    EXPECT_TRUE(p.find("label", "Radius:", editor, radius)) << "the shape panel after the resize";
    EXPECT_TRUE(allOnScreen(p, editor, kWidth, kHeight));
  }
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// With the VPHK Status box open (naming the file loaded) and the Overlay Editor's file
// dialog waiting modally for an answer, each way of ending the run ends it: File >
// Quit, the window manager's close of the main window, the end of --duration and
// SIGTERM. The modal dialog answers as cancelled; the run ends cleanly.
TEST_F(Desktop, QuitDurationAndSignalsEndTheRunWithAModalDialogOpen)
{
  const std::string keys = file("keys.vfm", "action 1 Ctrl-1\nviewport 1 MainView on\n");
  const char* const ways[] = {"File > Quit", "the window manager's close", "--duration", "SIGTERM"};
  for (const std::string way : ways)
  {
    SCOPED_TRACE(way);
    std::vector<std::string> args{"--action", "Overlay Editor Dialog@0.5"};
    if (way == "--duration")
      args.insert(args.end(), {"--duration", "25"});
    args.insert(args.end(), {"--", "panekeys:file=" + keys});
    Program p(withPlugins({"panekeys", "shapewright"}, args));
    started(p);
    // About when the run's time began (the plug-ins loaded; seen a little later).
    const auto runStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Overlay Editor"); }));
    // The status box, from the Plug-ins menu: it names the file.
    p.menu("p", 1);
    Place box;
    bool named = false;
    EXPECT_TRUE(desktop::waitFor([&] {
      for (const desktop::Line& l : p.lines())
      {
        if (l.kind == "message box" && l.title == "Viewport HotKey Plug-in")
        {
          box = l.place;
          named = l.text.find("Loaded filename:   " + keys) != std::string::npos &&
                  l.text.find("Ctrl-1") != std::string::npos;
          return true;
        }
      }
      return false;
    })) << "the VPHK Status box";
    EXPECT_TRUE(named) << "the box names the file and its hot key";
    Place quit;
    ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", quit));
    // The editor's "..." asks for a file in a modal dialog.
    ASSERT_TRUE(p.clickOn("push button", "...", "Overlay Editor"));
    ASSERT_TRUE(desktop::waitFor([] { return desktop::shown("Load Overlay File"); })) << p.out();
    desktop::pause(1000);
    int status = -1;
    // From the way being given to the end of the run (for --duration: past its end,
    // counted from when the test saw the plug-ins loaded, so a little less than it is).
    auto given = std::chrono::steady_clock::now();
    if (way == "File > Quit")
    {
      desktop::click(quit.centerX(), quit.centerY());
      Place menu;
      ASSERT_TRUE(desktop::popupBy(quit, menu, 10.0, 1)) << "the File menu opens while the dialog waits";
      // Quit, its last entry (Open Scenario... above it waits with the dialog).
      given = desktop::chooseLastEntry(menu);
      status = p.waitForEnd(60.0);
    }
    else if (way == "the window manager's close")
    {
      given = std::chrono::steady_clock::now();
      ASSERT_TRUE(desktop::closeWindow("Korvid (stand-in)"));
      status = p.waitForEnd(60.0);
    }
    else if (way == "--duration")
    {
      status = p.waitForEnd(90.0);
      given = runStart + std::chrono::seconds(25);
    }
    else
    {
      given = std::chrono::steady_clock::now();
      status = p.stop();
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - given).count();
    std::printf("end of the run by %s with a file dialog open: %.2f s after it was given\n", way.c_str(), took);
    std::fflush(stdout);
    EXPECT_EQ(status, 0) << p.out() << p.err();
    EXPECT_NE(p.out().find("ran 2 plug-in(s)"), std::string::npos) << p.out();
    // The file dialog the editor waited on answered as cancelled.
    EXPECT_NE(p.out().find("the file dialog \"Load Overlay File\" answered cancelled: the run ended"),
              std::string::npos)
        << p.out();
  }
}

// DIS, the VPHK Status box and the remote-control server's controls, opened one after
// the other, cascade: no two open on the same spot, each wholly on the screen.
TEST_F(Desktop, NewWindowsCascade)
{
  constexpr int kWidth = 1600, kHeight = 1000;
  desktop::Screen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << "an X server of 1600x1000";
  Program p(withPlugins({"kestrix", "panekeys", "ravelin"}, {}));
  started(p);
  const struct
  {
    const char* kind;
    const char* title;
  } windows[] = {
      {"dialog box", "DIS Plug-in"},
      {"message box", "Viewport HotKey Plug-in"},
      {"dialog box", "Remote API Server Controls"},
  };
  std::vector<Place> places;
  int index = 0;
  for (const auto& w : windows)
  {
    SCOPED_TRACE(w.title);
    p.menu("p", ++index);
    Place at;
    ASSERT_TRUE(desktop::waitFor([&] {
      for (const desktop::Line& l : p.lines())
      {
        if (l.kind == w.kind && l.title == w.title)
        {
          at = l.place;
          return true;
        }
      }
      return false;
    })) << p.out();
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + at.width <= kWidth && at.y + at.height <= kHeight)
        << at.x << "," << at.y << " " << at.width << "x" << at.height;
    expectOnASpotOfItsOwn(at, places);
    places.push_back(at);
  }
  desktop::screenshot("cascaded-windows.png");
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// A window manager on the X server of the test (openbox), while it lives: it frames
// the top-level windows with a title bar, as on a person's desktop. Its files go to
// `home`.
class WindowManager
{
public:
  explicit WindowManager(const std::string& home)
  {
    pid_ = fork();
    if (pid_ == 0)
    {
      // Nothing to read: a pipe whose writing end is closed.
      int input[2];
      if (pipe(input) == 0)
      {
        close(input[1]);
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
      }
      freopen((home + "/openbox.log").c_str(), "w", stdout);
      freopen((home + "/openbox.log").c_str(), "a", stderr);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
      setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Running once it has announced itself on the root window.
    ok_ = pid_ > 0 && desktop::waitFor([] {
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr)
              return false;
            const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool there = check != 0 &&
                               XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                                  &type, &format, &count, &after, &data) == Success &&
                               count == 1;
            if (data != nullptr)
              XFree(data);
            XCloseDisplay(display);
            return there;
          }, 20.0);
  }
  ~WindowManager()
  {
    if (pid_ > 0)
    {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool ok() const { return ok_; }

private:
  pid_t pid_ = 0;
  bool ok_ = false;
};

// Where the window of that title is on the screen with what a window manager put
// around it (its frame: the top-level window that holds it); false when there is none.
bool framePlace(const std::string& title, Place& place)
{
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  Window window = desktop::x::named(display, DefaultRootWindow(display), title);
  for (Window w = window; w != 0;)
  {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count) == 0)
      break;
    if (children != nullptr)
      XFree(children);
    window = w;
    w = parent != root ? parent : 0;
  }
  if (window != 0)
    place = desktop::x::placeOf(display, window);
  XCloseDisplay(display);
  return window != 0;
}

// The plug-ins' own windows (FOX and Qt), which they show without placing them, open
// as the host's dialogs do: over the main window below its menus, cascaded, never on
// each other's spot nor over the main window's File and Plug-ins menus — with a window
// manager's frames too (a title bar over the menus is over the menus).
class PluginWindowSpots : public Desktop, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PluginWindowSpots, ThePluginsOwnWindowsOpenOverTheMainWindowCascaded)
{
  const bool framed = GetParam();
  desktop::Screen screen(1280, 1024);
  ASSERT_TRUE(screen.ok()) << "an X server of its own";
  std::unique_ptr<WindowManager> manager;
  if (framed)
  {
    manager = std::make_unique<WindowManager>(dir_);
    ASSERT_TRUE(manager->ok()) << "openbox did not start: " << desktop::slurp(dir_ + "/openbox.log");
  }
  // A home of its own: no place a window remembered from an earlier run.
  Program p(withPlugins({"zonwarden", "emitcheck", "pairmeter", "lagwatch"}, {}), false, dir_);
  started(p);
  // The menu bar: across the main window, as high as its titles.
  Place file, plugins, main;
  ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", file));
  ASSERT_TRUE(p.find("menu title", "Plug-ins", "Korvid (stand-in)", plugins));
  ASSERT_TRUE(desktop::windowPlace("Korvid (stand-in)", main));
  const Place bar{main.x, file.y, main.width, file.height};
  std::printf("menu bar at %d,%d, %dx%d\n", bar.x, bar.y, bar.width, bar.height);
  std::fflush(stdout);
  const auto opened = [&](const char* title, int entry, Place& at) {
    p.menu("p", entry);
    Place frame;
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::windowPlace(title, at); }, 20.0)) << p.out() << p.err();
    // Placed as it appears (a window moved later would be seen moving).
    desktop::pause(500);
    ASSERT_TRUE(desktop::windowPlace(title, at));
    ASSERT_TRUE(framePlace(title, frame));
    std::printf("placed%s: %s at %d,%d, %dx%d (framed %d,%d, %dx%d)\n", framed ? " by a window manager" : "", title,
                at.x, at.y, at.width, at.height, frame.x, frame.y, frame.width, frame.height);
    std::fflush(stdout);
    const bool covers = bar.x < frame.x + frame.width && frame.x < bar.x + bar.width && bar.y < frame.y + frame.height &&
                        frame.y < bar.y + bar.height;
    EXPECT_FALSE(covers) << "it covers the main window's menu bar: " << frame.x << "," << frame.y << " "
                         << frame.width << "x" << frame.height;
  };
  // The widest, as wide as the screen, opened with none open: as high as a window goes.
  {
    SCOPED_TRACE("Racket Validation Tool, alone");
    Place at;
    opened("Racket Validation Tool", 2, at);
    ASSERT_TRUE(desktop::closeWindow("Racket Validation Tool"));
    ASSERT_TRUE(desktop::waitFor([] { return !desktop::shown("Racket Validation Tool"); }, 10.0));
  }
  // Then the others, one after the other, each by its entry of the Plug-ins menu.
  const struct
  {
    const char* title;
    int entry;
  } windows[] = {{"Geo Alerts", 1}, {"Range Data Dialog", 3}, {"Time Late Plug-in", 4}};
  std::vector<Place> places;
  for (const auto& w : windows)
  {
    SCOPED_TRACE(w.title);
    Place at;
    opened(w.title, w.entry, at);
    expectOnASpotOfItsOwn(at, places);
    places.push_back(at);
  }
  desktop::screenshot(framed ? "plugin-windows-framed.png" : "plugin-windows-cascaded.png");
  EXPECT_EQ(p.stop(), 0) << p.err();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, PluginWindowSpots, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Framed" : "Bare";
                         });

// With a window manager's frames: Geo Alerts, nearly as high as the room below the
// main window's menu bar, opens with its title bar below the bar; Racket Validation,
// opened next, leaves Geo Alerts' title bar in sight.
TEST_F(Desktop, FramedWindowsOpenBelowTheMenuBarAndLeaveEachOthersTitleBarInSight)
{
  constexpr int kWidth = 1600, kHeight = 1024;
  desktop::Screen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << "an X server of its own";
  WindowManager manager(dir_);
  ASSERT_TRUE(manager.ok()) << "openbox did not start: " << desktop::slurp(dir_ + "/openbox.log");
  Program p(withPlugins({"zonwarden", "emitcheck"}, {}), false, dir_);
  started(p);
  // The main window moved so that 777 px are left below its menu bar: Geo Alerts'
  // frame (767 px) fits there, its title bar included, and not with the bar's height
  // counted twice.
  Place file, main;
  ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", file));
  ASSERT_TRUE(desktop::windowPlace("Korvid (stand-in)", main));
  const int wantedBar = kHeight - 777;
  desktop::call({"xdotool", "search", "--limit", "1", "--name", "^Korvid \\(stand-in\\)$", "windowmove",
                 std::to_string(main.x), std::to_string(main.y + wantedBar - (file.y + file.height))});
  ASSERT_TRUE(desktop::waitFor([&] {
    return p.find("menu title", "File", "Korvid (stand-in)", file, 1.0) && file.y + file.height == wantedBar;
  }, 20.0)) << "the menu bar ends at " << file.y + file.height;
  const int barBottom = file.y + file.height;
  Place alerts, alertsFrame, racket, racketFrame;
  const auto open = [&](const char* title, int entry, Place& at, Place& frame) {
    p.menu("p", entry);
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::windowPlace(title, at); }, 20.0)) << p.out() << p.err();
    desktop::pause(1000);
    ASSERT_TRUE(desktop::windowPlace(title, at));
    ASSERT_TRUE(framePlace(title, frame));
    std::printf("%s at %d,%d, %dx%d, framed %d,%d, %dx%d; the menu bar ends at %d\n", title, at.x, at.y, at.width,
                at.height, frame.x, frame.y, frame.width, frame.height, barBottom);
    std::fflush(stdout);
  };
  open("Geo Alerts", 1, alerts, alertsFrame);
  EXPECT_GE(alertsFrame.y, barBottom) << "its title bar is over the menu bar";
  EXPECT_LE(alertsFrame.y + alertsFrame.height, kHeight) << "it lies on the screen";
  open("Racket Validation Tool", 2, racket, racketFrame);
  // Geo Alerts' title bar: its frame's top, down to its window.
  const bool across = racketFrame.x < alertsFrame.x + alertsFrame.width && alertsFrame.x < racketFrame.x + racketFrame.width;
  EXPECT_FALSE(across && racketFrame.y < alerts.y && racketFrame.y + racketFrame.height > alertsFrame.y)
      << "Racket Validation covers Geo Alerts' title bar";
  EXPECT_GE(racketFrame.y, barBottom) << "its title bar is over the menu bar";
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// A plug-in's own window shown as the run starts (an action at 0 s, before the main
// window has laid out its menu bar) opens below the menu bar too, as one opened later.
TEST_F(Desktop, APluginsWindowShownAsTheRunStartsOpensBelowTheMenuBar)
{
  Program p(withPlugins({"zonwarden"}, {"--action", "Show Geo Alerts Plug-in@0"}), false, dir_);
  started(p);
  Place file;
  ASSERT_TRUE(p.find("menu title", "File", "Korvid (stand-in)", file));
  Place at;
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::windowPlace("Geo Alerts", at); }, 20.0)) << p.out() << p.err();
  desktop::pause(500);
  ASSERT_TRUE(desktop::windowPlace("Geo Alerts", at));
  EXPECT_GE(at.y, file.y + file.height) << "it covers the main window's menu bar: " << at.x << "," << at.y
                                        << "; the menus end at " << file.y + file.height;
  EXPECT_EQ(p.stop(), 0) << p.err();
}

namespace
{
// The rows of the widgets inside the window of that title, as the X server has them:
// every viewable window without children (a field, a button, a label), grouped by
// the row they start on, top to bottom, each row left to right. For the plug-ins' own
// FOX windows, which the layout file does not give.
std::vector<std::vector<Place>> widgetRows(const std::string& title)
{
  std::vector<Place> leaves;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return {};
  std::function<void(Window)> walk = [&](Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
      return;
    bool any = false;
    for (unsigned int i = 0; i < count; ++i)
    {
      XWindowAttributes a;
      if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable)
        continue;
      any = true;
      walk(children[i]);
    }
    if (!any)
      leaves.push_back(desktop::x::placeOf(display, window));
    if (children != nullptr)
      XFree(children);
  };
  const Window top = desktop::x::named(display, DefaultRootWindow(display), title);
  if (top != 0)
    walk(top);
  XCloseDisplay(display);
  std::sort(leaves.begin(), leaves.end(), [](const Place& a, const Place& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::vector<Place>> rows;
  for (const Place& leaf : leaves)
  {
    if (rows.empty() || std::abs(rows.back().front().y - leaf.y) > 3)
      rows.emplace_back();
    rows.back().push_back(leaf);
  }
  return rows;
}
}

// The Geo Alerts window's refusals under a window manager's title bar: a zone of no
// radius refused with a short text ("Radius 0 m is not above 0.") shows its whole
// title "Unable to create geofilter". FOX's box of that text was 241 pixels wide, where
// openbox cut the title to "Unable to... geofilter"; from 300 pixels it shows it whole
// (the screenshot shows it).
TEST_F(Desktop, TheGeoAlertsRefusalBoxShowsItsWholeTitle)
{
  desktop::Screen screen(1280, 1024);
  ASSERT_TRUE(screen.ok()) << "an X server of its own";
  WindowManager manager(dir_);
  ASSERT_TRUE(manager.ok()) << "openbox did not start: " << desktop::slurp(dir_ + "/openbox.log");
  Program p(withPlugins({"zonwarden"}, {"--action", "Show Geo Alerts Plug-in@0"}), false, dir_);
  started(p);
  Place window;
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::windowPlace("Geo Alerts", window); }, 20.0)) << p.out()
                                                                                                   << p.err();
  desktop::pause(1000);
  ASSERT_TRUE(desktop::windowPlace("Geo Alerts", window));
  // The Zones page's form in the window's lower half: the row of the Name field (and
  // the shape box), then the latitude, longitude and radius fields; the bottom row of
  // three buttons above the banner is Add, Update, Remove.
  const std::vector<std::vector<Place>> rows = widgetRows("Geo Alerts");
  const Place* name = nullptr;
  const Place* add = nullptr;
  for (const auto& row : rows)
  {
    if (row.front().y < window.y + window.height / 2)
      continue;
    if (name == nullptr && row.size() >= 2 && row.front().height >= 18 && row.front().width >= 100)
      name = &row.front();
    if (row.size() == 3 && std::abs(row[0].width - row[2].width) <= 2 && row[0].width >= 60)
      add = &row[0];
  }
  ASSERT_NE(name, nullptr) << "no Name field found";
  ASSERT_NE(add, nullptr) << "no row of Add, Update and Remove found";
  desktop::click(name->centerX(), name->centerY());
  desktop::type("Harbour");
  desktop::key("Return");
  desktop::click(add->centerX(), add->centerY());
  const std::string title = "Unable to create geofilter";
  ASSERT_TRUE(desktop::waitFor([&] { return desktop::shown(title); }, 20.0)) << p.out() << p.err();
  desktop::pause(500);
  Place box, frame;
  ASSERT_TRUE(desktop::windowPlace(title, box));
  ASSERT_TRUE(framePlace(title, frame));
  std::printf("refusal box %dx%d (framed %dx%d)\n", box.width, box.height, frame.width, frame.height);
  std::fflush(stdout);
  EXPECT_GE(box.width, 300) << "its title bar cuts \"" << title << "\"";
  desktop::screenshot("geo-alerts-refusal.png", {title});
  desktop::focus(title);
  desktop::key("Return");
  EXPECT_TRUE(desktop::waitFor([&] { return !desktop::shown(title); }, 10.0));
  EXPECT_EQ(p.stop(), 0) << p.err();
}

// Escape with the Smart Range Tool's reference list open closes the list: the tool's
// window and its preferences stay. Escape then closes the tool as before.
TEST_F(Desktop, EscapeOnTheOpenReferenceListClosesOnlyTheList)
{
  Program p(withPlugins({"proximap"}, {}));
  started(p);
  p.menu("p", 1);
  ASSERT_TRUE(desktop::waitFor([] {
    return desktop::shown("Smart Range Tool") && desktop::shown("Smart Range Tool Preferences");
  })) << p.out();
  desktop::pause(1000);
  Place chooser, list;
  ASSERT_TRUE(desktop::listBoxIn("Smart Range Tool", chooser)) << "the reference chooser";
  desktop::raise("Smart Range Tool");
  desktop::focus("Smart Range Tool");
  desktop::click(chooser.centerX(), chooser.centerY());
  ASSERT_TRUE(desktop::popupBy(chooser, list, 10.0, 1)) << "the reference list opens";
  desktop::key("Escape");
  EXPECT_TRUE(desktop::waitFor([&] { return !desktop::popupBy(chooser, list, 0.1, 1); })) << "the list closed";
  desktop::pause(1000);
  EXPECT_TRUE(desktop::shown("Smart Range Tool"));
  EXPECT_TRUE(desktop::shown("Smart Range Tool Preferences"));
  desktop::focus("Smart Range Tool");
  desktop::key("Escape");
  EXPECT_TRUE(desktop::waitFor([] { return !desktop::shown("Smart Range Tool"); }));
  EXPECT_EQ(p.stop(), 0) << p.err();
}
