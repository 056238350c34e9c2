// The time-late monitor end to end: the stand-in host loads liblagwatch.so into a
// process with the host's Qt application and main window (or, for one test,
// without them), starts it with or without "configfile", and a user opens the dock
// through the action or the menu item while the host's events and Qt's event loop
// run.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFont>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QObject>
#include <QSortFilterProxyModel>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/data/PIDataRecords.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataServices.h"
#include "plugins/lagwatch/tests/LagwatchTestSupport.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"

namespace
{
using Rows = std::vector<std::string>;

// Used both to look the action up and to run it, so the text must equal the name the plug-in
// registers.
const char* const kAction = "Show Time Late Dialog";
const char* const kTitle = "Time Late Plug-in";
// Points are stamped relative to this time, and SetUp sets the host's clock to it.
const double kNow = 100000.0;

// Title and entity go into the XML unescaped, so neither may contain markup characters such as <
// or &.
std::string lightBoxFile(const std::string& title, const std::string& entity)
{
  return "<TimeLateGui><Column><LightBox><Title>" + title + "</Title><EntityList><Entity>" + entity +
         "</Entity></EntityList></LightBox></Column></TimeLateGui>\n";
}

// Each test gets its own host with a virtual clock. The plug-in is not loaded by SetUp, so a test
// can prepare files and platforms first and then call start().
class LagwatchPluginTest : public ::testing::Test
{
protected:
  // The service families must be installed before scenario() or the widget driver is used, because
  // both look up a family of the host.
  void SetUp() override
  {
    lagwatchTesting::ensureApplication();
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    scenario().initialize(korvStandin::ScenarioSource{});
    scenario().clock().setTime(kNow);
    driver_ = std::make_unique<korvStandin::WidgetDriver>(host_->family<korvStandin::GuiFamily>()->widgets());
  }
  // The plug-in stops first because stop() still needs the host. The driver refers to widgets
  // owned by the host's GUI family, so it goes before the host.
  void TearDown() override
  {
    stop();
    driver_.reset();
    host_.reset();
    lagwatchTesting::takeQtWarnings();
  }

  // Goes through the host's order: load, initialise, register command line options, start up with
  // the parsed ones. A failed ASSERT here leaves only this helper, not the test that called it.
  void start(const std::map<std::string, std::string>& options = {})
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    ASSERT_NE(dir, nullptr);
    std::string error;
    plugin_ = korvStandin::LoadedPlugin::open(std::string(dir) + "/liblagwatch.so", error);
    ASSERT_NE(plugin_, nullptr) << error;
    plugin_->initialize(*host_);
    korvStandin::CommandLineRegistry registry;
    plugin_->configureCommandLine(registry);
    korvStandin::ParsedArguments arguments(options);
    ASSERT_EQ(plugin_->startUp(arguments), 0);
  }
  // Does nothing when no plug-in is loaded, so TearDown can call it after a test that already
  // stopped. The handle is needed by forgetPlugin, hence the reset comes last.
  void stop()
  {
    if (plugin_ == nullptr)
      return;
    plugin_->close();
    lagwatchTesting::pump(0);
    plugin_->cleanUp();
    host_->forgetPlugin(plugin_->pluginHandle());
    plugin_.reset();
  }
  // Sends the event through the plug-in's dispatch entry, packed as the host packs it. The data
  // pointer refers to this call's own copy of the id, so it is valid only until dispatch returns.
  void event(int kind, std::uint64_t id)
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(kind);
    params.pointers[PI_PARAM_EVENT_DATA] = &id;
    plugin_->dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }

  korvStandin::Scenario& scenario() { return host_->family<korvStandin::DataFamily>()->scenario(); }
  // Reading empties the log, so each call returns only what came since the previous one. Tests
  // also call it just to discard old entries.
  std::vector<std::string> notices()
  {
    auto& log = host_->family<korvStandin::CommonCoreFamily>()->notifications();
    std::vector<std::string> out;
    for (const auto& n : log.notifications())
      out.push_back(std::to_string(n.severity) + " " + n.text);
    log.clear();
    return out;
  }
  std::string file(const std::string& name, const std::string& text)
  {
    const std::string path = lagwatchTesting::homeDir() + "/" + name;
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The point is placed relative to kNow, not to the clock's current time. A negative value puts
  // it after kNow: -58 gives a point at 100058.
  std::uint64_t platformLate(const std::string& name, double late)
  {
    PIData::PIPlatformHeader header;
    header.name = name;
    const std::uint64_t id = scenario().create(0, korvStandin::PlatformData{header, {}});
    PIData::PIPlatformPoint p;
    p.position = {6378137.0, 0.0, 0.0};
    p.time = kNow - late;
    EXPECT_EQ(scenario().addPlatformPoint(id, p), korvStandin::PointResult::Taken);
    return id;
  }

  // The time-late docks (there should be one at most).
  std::vector<QDockWidget*> docks()
  {
    // Searching all widgets of the application also finds docks that are hidden or have no parent
    // window.
    std::vector<QDockWidget*> out;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* dock = qobject_cast<QDockWidget*>(w))
        if (dock->objectName() == kTitle)
          out.push_back(dock);
    return out;
  }
  // Null unless there is exactly one dock and it holds a list view.
  QListView* list()
  {
    const auto all = docks();
    return all.size() == 1 ? all[0]->findChild<QListView*>() : nullptr;
  }
  // The title and rows of the dock's (single) light box.
  Rows shown()
  {
    // A missing dock and a second dock both end up as "(no light box)" too, so tests check the
    // number of docks separately.
    QListView* view = list();
    if (view == nullptr || view->model() == nullptr)
      return {"(no light box)"};
    // The search starts at the list's parent widget rather than at the dock, which may also hold
    // the "problems" label.
    Rows out = {view->parentWidget()->findChild<QLabel*>()->text().toStdString()};
    for (const QString& r : lagwatchTesting::rows(*view->model()))
      out.push_back(r.toStdString());
    return out;
  }
  // False both when the menu item is not found and when the click does not succeed.
  bool chooseMenuItem()
  {
    void* item = driver_->find(nullptr, korvStandin::WidgetKind::MenuItem, "Time Late...");
    return item != nullptr && driver_->click(item);
  }
  int runAction() { return host_->family<korvStandin::CommonViewFamily>()->actions().execute(kAction); }

  std::unique_ptr<korvStandin::Host> host_;
  std::unique_ptr<korvStandin::LoadedPlugin> plugin_;
  std::unique_ptr<korvStandin::WidgetDriver> driver_;
};

// Covers the lazy path: start-up registers the action but makes no dock, and the first run of the
// action reads the file.
TEST_F(LagwatchPluginTest, WithoutTheOptionTheDefaultFileIsReadWhenTheDockFirstOpens)
{
  platformLate("Ship 1", 187);
  start();
  EXPECT_EQ(host_->family<korvStandin::CommonViewFamily>()->actions().find(kAction)->group, "Time Late Plug-in");
  EXPECT_TRUE(docks().empty());
  // Written after start-up: the file is read when the dock is made.
  file("TimeLatePluginConfig.tlml", lightBoxFile("Default", "Ship 1"));
  ASSERT_EQ(runAction(), 0);
  ASSERT_EQ(docks().size(), 1u);
  EXPECT_EQ(docks()[0]->parent(), lagwatchTesting::hostWindow());
  EXPECT_TRUE(docks()[0]->isVisible());
  // No update pass has run yet, so the row still reads zero although the platform is 187 s late.
  EXPECT_EQ(shown(), (Rows{"Default", "Ship 1\t0:00:00    "}));
  // The models' timers run with Qt's event loop.
  lagwatchTesting::pump(700);
  // After a pass the real value appears: 187 s is 3 minutes and 7 seconds.
  EXPECT_EQ(shown(), (Rows{"Default", "Ship 1\t0:03:07    "}));
  // The log is read only here, so it covers start-up as well, before this test wrote the default
  // file.
  EXPECT_EQ(notices(), std::vector<std::string>{});
}

// Both files name the same entity and differ only in title, so the title shown tells which one was
// read. The variable is passed unexpanded; expanding it is the plug-in's work.
TEST_F(LagwatchPluginTest, TheOptionIsExpandedWhenTheDockIsMade)
{
  platformLate("Mine", 5);
  file("mine.tlml", lightBoxFile("Mine", "Mine"));
  file("TimeLatePluginConfig.tlml", lightBoxFile("Default", "Mine"));
  start({{"configfile", "$(HOME)/mine.tlml"}});
  ASSERT_TRUE(chooseMenuItem());
  EXPECT_EQ(shown(), (Rows{"Mine", "Mine\t0:00:00    "}));
}

// A configuration file named on the command line is read at start: what is wrong with
// it is told at once, while no dock is open, on standard error and in the host's
// notification log, and the dock lists it when it opens, without telling it again.
TEST_F(LagwatchPluginTest, TheProblemsOfTheFileAreToldAtStartAndListedInTheDock)
{
  std::string noise;
  // A fixed seed and wrapping unsigned arithmetic give the same 2048 bytes on every run. The shift
  // keeps the high bits of x and the cast the low eight of those; the first byte is 0, since 31337
  // is below 2^23.
  for (unsigned int i = 0, x = 31337; i < 2048; ++i, x = x * 1103515245u + 12345u)
    noise += static_cast<char>(x >> 23);
  const std::string missing = lagwatchTesting::homeDir() + "/nope.tlml";
  const std::string folder = lagwatchTesting::homeDir();
  const std::string noisy = file("noise.tlml", noise);
  const std::string partly =
      file("partly.tlml", "<TimeLateGui>\n<WarnTime>abc</WarnTime>\n<Column><LightBox><Title>Fleet</Title>"
                          "<LateTime>-5</LateTime><EntityList><Entity>Ship 1</Entity></EntityList></LightBox>"
                          "</Column>\n</TimeLateGui>\n");
  struct Row
  {
    const char* what;
    std::string path;
    std::vector<std::string> problems;  // "<severity> <text>", as notified; empty: any, at least one
    Rows shown;
  };
  // Severity 2 goes with files that yield no light box. Severity 3 goes with a bad value in a file
  // whose light box is still shown.
  const std::vector<Row> rows = {
      {"missing", missing, {"2 Could not open file " + missing + " for loading. No such file.\n"}, {"(no light box)"}},
      {"a folder", folder, {"2 Could not open file " + folder + " for loading. It is a folder, not a file.\n"}, {"(no light box)"}},
      {"noise", noisy, {}, {"(no light box)"}},
      {"partly good", partly,
       {"3 Warn time string \"abc\" is invalid. (Line #2)\n", "3 Late time string \"-5\" is invalid. (Line #3)\n"},
       {"Fleet", "Ship 1\tNo Data    "}},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    // Empties the log so that the next reading holds only what this start reports.
    notices();
    ::testing::internal::CaptureStderr();
    start({{"configfile", row.path}});
    // The capture ends before the dock is opened, so the text compared below comes from start-up
    // alone.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(docks().empty());
    const std::vector<std::string> told = notices();
    if (row.problems.empty())
    {
      // The parser's wording for noise is left open: only the prefix, the presence of a line
      // number and the closing message are fixed. A reverse search from position 0 can match only
      // at the very start, so it serves as a "starts with" test.
      ASSERT_EQ(told.size(), 2u);
      EXPECT_EQ(told[0].rfind("2 XML syntax error: ", 0), 0u) << told[0];
      EXPECT_NE(told[0].find(" (Line #"), std::string::npos) << told[0];
      EXPECT_EQ(told[1], "2 The file " + row.path + " is an invalid XML file.\n");
    }
    else
    {
      EXPECT_EQ(told, row.problems);
    }
    std::string listing = row.path + ":";
    // Drops the severity digit and its space in front and the newline at the end: "3 Warn\n" has 7
    // characters, and 4 of them from index 2 give "Warn".
    for (const std::string& notice : told)
      listing += "\n  " + notice.substr(2, notice.size() - 3);
    // An exact comparison, so nothing else may reach standard error during start-up.
    EXPECT_EQ(err, "Time Late Plug-in: " + listing + "\n");

    ASSERT_EQ(runAction(), 0);
    ASSERT_EQ(docks().size(), 1u);
    auto* label = docks()[0]->findChild<QLabel*>(QStringLiteral("problems"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text().toStdString(), listing);
    EXPECT_EQ(shown(), row.shown);
    EXPECT_EQ(notices(), std::vector<std::string>{});
    // The plug-in must be gone before the next case loads it again, and that case expects to begin
    // without a dock.
    stop();
  }
}

TEST_F(LagwatchPluginTest, TheActionAndTheMenuItemShowOneDock)
{
  // A light box without an entity list produces one notice per reading, which lets the last check
  // count how often the file was read.
  file("TimeLatePluginConfig.tlml", "<TimeLateGui><Column><LightBox><Title>Once</Title></LightBox></Column>"
                                    "</TimeLateGui>");
  start();
  ASSERT_EQ(runAction(), 0);
  // With the dock hidden, the next menu choice has to bring the existing one back instead of
  // merely finding it visible.
  docks().at(0)->hide();
  ASSERT_TRUE(chooseMenuItem());
  ASSERT_EQ(runAction(), 0);
  ASSERT_TRUE(chooseMenuItem());
  ASSERT_EQ(docks().size(), 1u);
  EXPECT_TRUE(docks()[0]->isVisible());
  // The file was read once.
  EXPECT_EQ(notices(), std::vector<std::string>{"3 Light box \"Once\" has no entity list.\n"});
}

// Follows one track through its life: no platform, bound by event 5, then released by event 4.
TEST_F(LagwatchPluginTest, HostEventsBindAndReleaseTracks)
{
  file("TimeLatePluginConfig.tlml", lightBoxFile("Fleet", "Ship 1"));
  start();
  // Before the dock exists there are no models: events change nothing.
  event(5, 12345);
  event(4, 12345);
  ASSERT_EQ(runAction(), 0);
  // "No Data" is the state of an entity for which no platform exists yet.
  EXPECT_EQ(shown(), (Rows{"Fleet", "Ship 1\tNo Data    "}));

  const std::uint64_t ship = platformLate("Ship 1", 30);
  // The platform was created after the dock, so this event is what lets the model bind it to the
  // row of the same name.
  event(5, ship);
  lagwatchTesting::pump(700);
  EXPECT_EQ(shown(), (Rows{"Fleet", "Ship 1\t0:00:30    "}));
  QAbstractItemModel* model = list()->model();
  // 87 is the weight of the bold font that marks an unread track.
  EXPECT_EQ(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().weight(), 87);

  event(4, ship);
  // Were the track still bound, the next pass would show 130 s, that is 0:02:10. The unchanged
  // 0:00:30 proves the release.
  scenario().clock().setTime(kNow + 100);
  lagwatchTesting::pump(700);
  EXPECT_EQ(shown(), (Rows{"Fleet", "Ship 1\t0:00:30    "}));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

// Another plug-in starts a scenario of its own over the one there (kestrix at its first
// DIS data with DIS_AppendScenario FALSE): the host tells that the scenario goes (event
// 3), and no removal follows for its platforms. Their tracks keep their last times and
// turn inactive, the host is not asked about the gone ids again, and a platform of the
// name in the new scenario takes its track over.
TEST_F(LagwatchPluginTest, AReplacedScenarioReleasesEveryTrackAndItsPlatformsAreNotAskedAboutAgain)
{
  // Passes the host's own events on to the plug-in. The check is needed because the listener is
  // registered before start() and stays with the host after stop() has reset the pointer.
  host_->addEventListener([this](int kind, void* data) {
    if (plugin_)
      plugin_->listenToEvents(kind, data);
  });
  file("TimeLatePluginConfig.tlml", "<TimeLateGui><Column><LightBox><Title>Fleet</Title><EntityList>"
                                    "<Entity>VANGUARD 1</Entity><Entity>Tug</Entity></EntityList></LightBox>"
                                    "</Column></TimeLateGui>");
  const std::uint64_t satellite = platformLate("VANGUARD 1", 30);
  const std::uint64_t tug = platformLate("Tug", 5);
  start();
  ASSERT_EQ(runAction(), 0);
  auto& journal = host_->journal();
  journal.setEnabled(true);
  // Counts the recorded requests for a platform's data point that carry this id.
  const auto askedAbout = [&journal](std::uint64_t id) {
    std::size_t n = 0;
    for (const auto& entry : journal.withId(PIData::PI_SERVICE_GET_DATA_POINT))
      n += entry.sent.id == id ? 1 : 0;
    return n;
  };
  lagwatchTesting::pump(700);
  // Both ids must have been asked about before the replacement, otherwise the zero counts further
  // down would prove nothing.
  ASSERT_GT(askedAbout(satellite), 0u);
  ASSERT_GT(askedAbout(tug), 0u);
  EXPECT_EQ(shown(), (Rows{"Fleet", "VANGUARD 1\t0:00:30    ", "Tug\t0:00:05    "}));

  std::ostringstream console;
  host_->setConsole(&console);
  // The address of this local serves as the handle of a second plug-in. The two framework globals
  // are set just for the one call, and the host forgets the handle before the variable goes out of
  // scope.
  int token = 0;
  g_FunctionMap = host_.get();
  g_This = &token;
  PIData::initializeScenario("127.0.0.1", 3000, PIData::PINetworkProtocol_t(0), true);
  host_->forgetPlugin(&token);
  g_FunctionMap = nullptr;
  g_This = nullptr;
  // Makes sure the old platform is really gone, since the rest of the test depends on it.
  ASSERT_EQ(scenario().entity(satellite), nullptr);
  // Tracks that were still followed would now read 90 s and 65 s, or 0:01:30 and 0:01:05.
  scenario().clock().setTime(kNow + 60);
  // From here on the journal holds only requests made after the replacement.
  journal.clear();
  lagwatchTesting::pump(1200);
  EXPECT_EQ(askedAbout(satellite), 0u);
  EXPECT_EQ(askedAbout(tug), 0u);
  EXPECT_EQ(console.str().find("refused"), std::string::npos) << console.str();
  EXPECT_EQ(shown(), (Rows{"Fleet", "VANGUARD 1\t0:00:30    ", "Tug\t0:00:05    "}));
  QAbstractItemModel* model = list()->model();
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(model->data(model->index(row, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white)) << row;

  // The satellite flown again in the new scenario: its track follows the new platform.
  const std::uint64_t again = platformLate("VANGUARD 1", -58);
  // The new point lies at 100058 and the clock stands at 100060, so the row taken over must read 2
  // s. The Tug has no successor and keeps its old time.
  event(5, again);
  lagwatchTesting::pump(700);
  EXPECT_GT(askedAbout(again), 0u);
  EXPECT_EQ(askedAbout(satellite), 0u);
  EXPECT_EQ(shown(), (Rows{"Fleet", "VANGUARD 1\t0:00:02    ", "Tug\t0:00:05    "}));
  // The stream is a local of this test, while the host lives on until TearDown, so it is detached
  // here.
  host_->setConsole(nullptr);
}

// Only initialize() is called before asking, so the answer does not depend on start-up. TearDown
// then closes a plug-in that was never started.
TEST_F(LagwatchPluginTest, ItLoadsInKorvidButNotInTavlix)
{
  const char* dir = std::getenv("KORV_PLUGIN_DIR");
  ASSERT_NE(dir, nullptr);
  std::string error;
  plugin_ = korvStandin::LoadedPlugin::open(std::string(dir) + "/liblagwatch.so", error);
  ASSERT_NE(plugin_, nullptr) << error;
  plugin_->initialize(*host_);
  EXPECT_FALSE(plugin_->loadsIn(korvStandin::Application::Tavlix));
  EXPECT_FALSE(plugin_->loadsIn(korvStandin::Application::Tavlix10));
  EXPECT_TRUE(plugin_->loadsIn(korvStandin::Application::Korvid));
  EXPECT_TRUE(plugin_->loadsIn(korvStandin::Application::Korvid10));
}

TEST_F(LagwatchPluginTest, CloseDeletesTheModelsThenTheDockThenItsOwnApplication)
{
  // A host without Qt: the plug-in makes the application and deletes it last.
  lagwatchTesting::dropApplication();
  // SetUp has made an application, so this confirms it is gone and that the one seen after start()
  // comes from the plug-in.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  platformLate("A", 1);
  platformLate("B", 2);
  file("TimeLatePluginConfig.tlml",
       "<TimeLateGui><Column><LightBox><EntityList><Entity>A</Entity></EntityList></LightBox>"
       "<LightBox><EntityList><Entity>B</Entity></EntityList></LightBox></Column></TimeLateGui>");
  start();
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(QCoreApplication::applicationName(), "korvid9");
  ASSERT_EQ(runAction(), 0);
  ASSERT_EQ(docks().size(), 1u);
  // Without a host window there is nothing to be the dock's parent.
  EXPECT_EQ(docks()[0]->parent(), nullptr);

  std::vector<std::string> deleted;
  // The name is captured by value because the signal fires long after this call. The handler
  // touches only the name, as the object is already being destroyed.
  auto watch = [&deleted](QObject* object, const std::string& name) {
    QObject::connect(object, &QObject::destroyed, [&deleted, name] { deleted.push_back(name); });
  };
  int n = 0;
  for (QListView* view : docks()[0]->findChildren<QListView*>())
  {
    // Each list shows a proxy over the real model, and both are watched to see their order within
    // a light box.
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(view->model());
    ASSERT_NE(proxy, nullptr);
    watch(proxy->sourceModel(), "model");
    watch(proxy, "proxy");
    ++n;
  }
  ASSERT_EQ(n, 2);
  watch(docks()[0], "dock");
  watch(QCoreApplication::instance(), "application");
  // close() also deletes the application, so the steps of stop() are written out here without its
  // pump.
  plugin_->close();
  EXPECT_EQ(deleted, (std::vector<std::string>{"model", "proxy", "model", "proxy", "dock", "application"}));
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  plugin_->cleanUp();
  host_->forgetPlugin(plugin_->pluginHandle());
  // Leaves the pointer null, so stop() in TearDown returns at once.
  plugin_.reset();
}
}
