// The plug-in's entry with its facade, in process on the stand-in host: start-up,
// the auto-save file, violations logged and their effects, whitelists, the category
// synchronisation pace and the close.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/SystemTimeSource.h"
#include "framework/common/PICommonCoreServices.h"
#include "framework/common/PIOverlayText.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"
#include "framework/display/PIDisplayServices.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "geofilter/GeoFilterSerializer.h"
#include "plugins/zonwarden/AlertsFacade.h"
#include "plugins/zonwarden/CategoryFilterWhitelist.h"
#include "plugins/zonwarden/Monitor.h"
#include "plugins/zonwarden/GeoAlertsPlugin.h"
#include "plugins/zonwarden/PlatformNamesWhitelist.h"
#include "pluginutils/CategoryAndNameFilter.h"
#include "pluginutils/CategoryData.h"
#include "pluginutils/Manager.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"
#include "standin/host/CommandLine.h"
#include "standin/host/common_view/Actions.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/gui/WidgetDriver.h"
#include "core/tests/FileSizeLimit.h"
#include "core/tests/WriterTemporaries.h"

namespace
{
using Lines = std::vector<std::string>;
using PICommon::SERVICE_TIMEOUTS;
using PICommon::SERVICE_TOOLKIT_VERSION;
using PIData::PI_SERVICE_CATEGORY_DATA;
using PIKorvid::PI_SERVICE_CIRCLE_HIGHLIGHT;
const int OVERLAY_TEXT = PI_SERVICE_OVERLAY_TEXT;

const char* const AUTO_SAVE = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<GeoAlertPluginConfiguration>
 <Version>1.0</Version>
 <Whitelists />
 <Alerts>
  <AlertEntry>
   <ZoneName>Harbor</ZoneName>
   <EffectsList>Alarm Sound,Screen Text,Blinking Platform,History Log,Flashing Zone</EffectsList>
  </AlertEntry>
 </Alerts>
</GeoAlertPluginConfiguration>
)";

std::vector<std::string> split(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

class PluginEntryTest : public zwTest::EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    journal().setEnabled(true);
    home_ = std::make_unique<zwTest::ScopedEnv>("HOME", dir_.path().c_str());
    korvidHome_ = std::make_unique<zwTest::ScopedEnv>("KORVID_HOME", dir_.path().c_str());
    korvidDir_ = std::make_unique<zwTest::ScopedEnv>("KORVID_DIR", nullptr);
    zwTest::writeFile(autoSave(), AUTO_SAVE);
    alphaId_ = platform("Alpha");
    mode(korvStandin::ClockMode::FreeWheel);
    harbor_ = addZone(zwTest::circle("Harbor", 10, 20, 500));
  }
  void TearDown() override
  {
    plugin_->Close();
    korvidDir_.reset();
    korvidHome_.reset();
    home_.reset();
    EngineTest::TearDown();
  }

  void start()
  {
    korvStandin::ParsedArguments arguments(std::map<std::string, std::string>{});
    ASSERT_EQ(plugin_->StartUp(arguments), 0);
    ASSERT_NE(plugin_->facade(), nullptr);
  }
  std::string autoSave() const { return dir_.file("geoalertsplugin.prefs"); }
  GeoAlerts::AlertsFacade& facade() { return *plugin_->facade(); }
  void move(bool inside) { point(alphaId_, zwTest::llaPoint(inside ? 10 : 10.1, 20, 0, ++time_)); }
  // The disk log's lines without their two time columns.
  Lines logged()
  {
    Lines out;
    const std::string folder = dir_.path() + "/.config/Brenhold/logs";
    const std::string listing = folder + "/list";
    std::system(("ls '" + folder + "' 2>/dev/null | grep '^geoalerts_' > '" + dir_.file("list") + "'").c_str());
    const Lines files = split(zwTest::readFile(dir_.file("list")));
    if (files.size() != 1)
      return out;
    for (const std::string& line : split(zwTest::readFile(folder + "/" + files[0])))
    {
      const std::size_t first = line.find(',');
      const std::size_t last = line.rfind(',');
      out.push_back(line.substr(first + 1, last - first - 1));
    }
    return out;
  }
  std::vector<int> journalIds(std::initializer_list<int> wanted)
  {
    std::vector<int> out;
    for (int id : journal().ids())
    {
      if (std::find(wanted.begin(), wanted.end(), id) != wanted.end())
        out.push_back(id);
    }
    return out;
  }
  korvStandin::Actions& actions() { return host().family<korvStandin::CommonViewFamily>()->actions(); }
  // The host notifications of the run so far, and how many of them are about the
  // auto-save.
  Lines told()
  {
    Lines out;
    for (const auto& n : host().family<korvStandin::CommonCoreFamily>()->notifications().notifications())
      out.push_back(n.text);
    return out;
  }
  std::size_t toldAboutAutoSave()
  {
    std::size_t count = 0;
    for (const std::string& text : told())
      count += text.find("Geo Alerts: ") == 0 && text.find("geoalertsplugin.prefs") != std::string::npos ? 1 : 0;
    return count;
  }
  void forgetTold() { host().family<korvStandin::CommonCoreFamily>()->notifications().clear(); }
  const std::vector<korvStandin::UserFeedback::MessageBox>& messageBoxes()
  {
    return host().family<korvStandin::CommonViewFamily>()->feedback().messageBoxes();
  }
  // The one file written beside a kept auto-save file; empty when there is none.
  std::string besideFile()
  {
    std::system(("ls '" + dir_.path() + "' | grep '^geoalertsplugin-.*\\.alert$' > '" + dir_.file("list") + "'").c_str());
    const Lines files = split(zwTest::readFile(dir_.file("list")));
    return files.size() == 1 ? dir_.file(files[0]) : std::string();
  }

  zwTest::TempDir dir_;
  std::unique_ptr<zwTest::ScopedEnv> home_;
  std::unique_ptr<zwTest::ScopedEnv> korvidHome_;
  std::unique_ptr<zwTest::ScopedEnv> korvidDir_;
  unsigned long alphaId_ = 0;
  double time_ = 0;
  UTILS::GeoFilter* harbor_ = nullptr;
  // The framework's clean-up deletes the entry, as it does a loaded plug-in's.
  GeoAlerts::GeoAlertsPlugin* plugin_ = new GeoAlerts::GeoAlertsPlugin();
};

TEST_F(PluginEntryTest, StartUpRegistersTheToolkitTheMenuItemAndTheAction)
{
  start();
  const auto versions = journal().withId(SERVICE_TOOLKIT_VERSION);
  ASSERT_FALSE(versions.empty());
  korvStandin::WidgetDriver driver(host().family<korvStandin::GuiFamily>()->widgets());
  EXPECT_NE(driver.find(nullptr, korvStandin::WidgetKind::MenuItem, "Geo Alerts..."), nullptr);
  const korvStandin::Actions::Action* action = actions().find("Show Geo Alerts Plug-in");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->group, "GeoAlerts_Plugin");
  EXPECT_EQ(actions().execute("Show Geo Alerts Plug-in"), 0);
  EXPECT_EQ(plugin_->Name(), "GeoAlerts_Plugin");
  EXPECT_TRUE(plugin_->LoadInKorvid());
  EXPECT_FALSE(plugin_->LoadInTavlix());
}

TEST_F(PluginEntryTest, AViolationIsLoggedThenItsEffectsStartInTheFilesOrder)
{
  start();
  std::vector<std::shared_ptr<GeoAlerts::Effect>> effects;
  facade().alertManager()->effectsForZone(*harbor_, effects);
  ASSERT_EQ(effects.size(), 5u);

  journal().clear();
  move(true);
  EXPECT_EQ(logged(), (Lines{"Fault,Platform,Zone,Type,Reason", "Fault,Alpha,Harbor,Keep Out,Platform Moved"}));
  EXPECT_EQ(journalIds({OVERLAY_TEXT, PI_SERVICE_CIRCLE_HIGHLIGHT, SERVICE_TIMEOUTS}),
            (std::vector<int>{OVERLAY_TEXT, PI_SERVICE_CIRCLE_HIGHLIGHT, SERVICE_TIMEOUTS}));
  EXPECT_EQ(overlayTexts().all().size(), 1u);

  // Whitelisted, then not.
  auto entry = std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Alpha", harbor_);
  facade().whitelist()->addEntry(entry);
  EXPECT_EQ(overlayTexts().all().size(), 0u);
  facade().whitelist()->removeEntry(entry);
  EXPECT_EQ(overlayTexts().all().size(), 1u);

  move(false);
  EXPECT_EQ(logged(), (Lines{"Fault,Platform,Zone,Type,Reason", "Fault,Alpha,Harbor,Keep Out,Platform Moved",
                             "OK,Alpha,Harbor,Keep Out,Whitelisted", "Fault,Alpha,Harbor,Keep Out,Whitelist Removed",
                             "OK,Alpha,Harbor,Keep Out,Platform Moved"}));
  EXPECT_EQ(overlayTexts().all().size(), 0u);
  EXPECT_EQ(timeouts().pendingCount(), 0u);
}

TEST_F(PluginEntryTest, CategoriesAreSynchronisedAtMostEveryTwoSecondsOfWallClock)
{
  start();
  double now = 1000.0;
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now); });
  const auto syncs = [this] { return journal().withId(PI_SERVICE_CATEGORY_DATA).size(); };
  const std::size_t before = syncs();
  plugin_->Callback();
  const std::size_t once = syncs();
  EXPECT_GT(once, before);
  PIData::PICategoryDataPoint point;
  point.category = "Force";
  point.value = "Red";
  ASSERT_EQ(PIData::addCategoryData(alphaId_, &point), 0);
  const std::size_t added = syncs();
  now += 1.9;
  plugin_->Callback();
  EXPECT_EQ(syncs(), added);
  now += 0.1;
  plugin_->Callback();
  EXPECT_GT(syncs(), added);
  int category = -1;
  int value = -1;
  CategoryManager& categories = *facade().categoryManager()->categoryManager();
  EXPECT_TRUE(categories.getCategoryNameAndValue("Force", "Red", &category, &value));
}

TEST_F(PluginEntryTest, CategoriesAreAskedForAgainOnlyAfterSomethingChanged)
{
  start();
  double now = 1000.0;
  korvCore::ScopedSystemTimeSource clock([&now] { return korvCore::SystemClockReading::fromSeconds(now); });
  const auto syncs = [this] { return journal().withId(PI_SERVICE_CATEGORY_DATA).size(); };
  CategoryManager& categories = *facade().categoryManager()->categoryManager();
  int category = -1;
  int value = -1;
  PIData::PICategoryDataPoint point;
  point.category = "Side";
  point.value = "Own";  // stays: a scenario without categories leaves the list as it is
  ASSERT_EQ(PIData::addCategoryData(alphaId_, &point), 0);
  point.category = "Force";
  point.value = "Red";
  ASSERT_EQ(PIData::addCategoryData(alphaId_, &point), 0);
  plugin_->Callback();
  ASSERT_TRUE(categories.getCategoryNameAndValue("Force", "Red", &category, &value));

  // Nothing changed: nothing asked, every two seconds over.
  const std::size_t quiet = syncs();
  for (int k = 0; k < 3; ++k)
  {
    now += 2.0;
    plugin_->Callback();
  }
  EXPECT_EQ(syncs(), quiet);

  // Category data removed: the value goes at the next synchronisation (cleared first).
  ASSERT_EQ(PIData::removeCategoryData(alphaId_, &point), 0);
  now += 2.0;
  plugin_->Callback();
  EXPECT_FALSE(categories.getCategoryNameAndValue("Force", "Red", &category, &value));

  // An entity removed takes its values without a category callback: the event says so.
  const unsigned long bravo = platform("Bravo");
  point.value = "Blue";
  ASSERT_EQ(PIData::addCategoryData(bravo, &point), 0);
  now += 2.0;
  plugin_->Callback();
  ASSERT_TRUE(categories.getCategoryNameAndValue("Force", "Blue", &category, &value));
  scenario().remove(bravo);
  now += 2.0;
  plugin_->Callback();
  unsigned long removed = bravo;
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(4), &removed);
  now += 2.0;
  plugin_->Callback();
  EXPECT_FALSE(categories.getCategoryNameAndValue("Force", "Blue", &category, &value));

  // A value added to the manager by hand is dropped at the next poll, as the
  // clearing synchronisation always did.
  categories.addAndGetCategoryNameAndValue("Kept", "By hand", nullptr, nullptr);
  now += 2.0;
  plugin_->Callback();
  EXPECT_FALSE(categories.getCategoryName("Kept", &category));
}

TEST_F(PluginEntryTest, CloseRewritesTheAutoSave)
{
  start();
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Bravo", harbor_));
  move(true);
  ASSERT_GT(timeouts().pendingCount(), 0u);
  EXPECT_EQ(plugin_->Close(), 0);
  const std::string saved = zwTest::readFile(autoSave());
  EXPECT_NE(saved.find("<PlatformName>Bravo</PlatformName>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<EffectsList>Alarm Sound,Screen Text,Blinking Platform,History Log,Flashing Zone</EffectsList>"),
            std::string::npos);
  EXPECT_EQ(korvTest::writerTemporaries(dir_.path()), std::vector<std::string>{}) << "no temporary is left";
  EXPECT_TRUE(told().empty()) << ::testing::PrintToString(told());
  EXPECT_EQ(timeouts().pendingCount(), 0u);
  EXPECT_EQ(overlayTexts().all().size(), 0u);
  EXPECT_EQ(plugin_->facade(), nullptr);
}

// Another run (sharing the home) wrote the auto-save file after this one read it: its
// file is kept byte for byte at close, and this run's zones and alerts go beside it,
// told; where this run changed nothing, nothing is written.
TEST_F(PluginEntryTest, AnAutoSaveAnotherRunWroteIsKeptAndThisRunsGoesBesideIt)
{
  for (const bool changed : {true, false})
  {
    SCOPED_TRACE(changed ? "this run changed something" : "this run changed nothing");
    zwTest::writeFile(autoSave(), AUTO_SAVE);
    forgetTold();
    start();
    plugin_->drawOnRefresh(0, 0);
    if (changed)
      facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Bravo", harbor_));
    const std::string theirs = AUTO_SAVE + std::string("<!-- another run's zone -->\n");
    zwTest::writeFile(autoSave(), theirs);
    plugin_->Close();
    EXPECT_EQ(zwTest::readFile(autoSave()), theirs);
    const std::string beside = besideFile();
    EXPECT_EQ(beside.empty(), !changed) << ::testing::PrintToString(told());
    if (!beside.empty())
    {
      EXPECT_NE(zwTest::readFile(beside).find("<PlatformName>Bravo</PlatformName>"), std::string::npos);
      ASSERT_EQ(toldAboutAutoSave(), 1u) << ::testing::PrintToString(told());
      EXPECT_NE(told()[0].find("are saved in " + beside), std::string::npos) << told()[0];
      ::unlink(beside.c_str());
    }
  }
  // Made by another run where there was none when this one read: kept as well.
  ::unlink(autoSave().c_str());
  forgetTold();
  start();
  plugin_->drawOnRefresh(0, 0);
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Bravo", harbor_));
  zwTest::writeFile(autoSave(), AUTO_SAVE);
  plugin_->Close();
  EXPECT_EQ(zwTest::readFile(autoSave()), AUTO_SAVE);
  const std::string beside = besideFile();
  ASSERT_FALSE(beside.empty()) << ::testing::PrintToString(told());
  ::unlink(beside.c_str());
}

TEST_F(PluginEntryTest, AZoneServiceConnectedAfterStartUpKeepsTheAlerts)
{
  ASSERT_EQ(zoneFamily().withdraw(), 0);
  start();
  EXPECT_TRUE(facade().alertManager()->hotZones().empty());
  ASSERT_EQ(zoneFamily().offer(), 0);
  plugin_->drawOnRefresh(0, 0);
  const UTILS::GeoFilter* harbor = facade().filterManager()->geoFilter("Harbor");
  ASSERT_NE(harbor, nullptr);
  EXPECT_TRUE(facade().alertManager()->zoneHasAlert(*harbor));
  plugin_->Close();
  EXPECT_NE(zwTest::readFile(autoSave()).find("<ZoneName>Harbor</ZoneName>"), std::string::npos);
}

TEST_F(PluginEntryTest, AnAutoSaveThatDoesNotLoadIsNeverReplaced)
{
  const std::string head = "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n<Version>1.0</Version>\n";
  const struct
  {
    const char* name;
    std::string text;
    const char* said;  // in the one notification
  } cases[] = {
      {"not well-formed", "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration>\n", "not well-formed XML"},
      {"another root", "<?xml version=\"1.0\"?>\n<Other />\n", "the root element is not"},
      {"another version", "<?xml version=\"1.0\"?>\n<GeoAlertPluginConfiguration><Version>2</Version>"
                          "</GeoAlertPluginConfiguration>\n",
       "without Version 1.0"},
      {"neither format", "Harbor: keep out\nAlarm\n", "it is neither a Geo Alerts configuration"},
      {"empty", "", "it is neither a Geo Alerts configuration"},
      {"an alert passed over",
       head + "<Alerts><AlertEntry><ZoneName>Nowhere</ZoneName><EffectsList>Alarm Sound</EffectsList></AlertEntry>"
              "<AlertEntry><ZoneName>Harbor</ZoneName><EffectsList>Alarm Sound</EffectsList></AlertEntry>"
              "</Alerts>\n</GeoAlertPluginConfiguration>\n",
       "Alert entry at line 4 references an undefined zone \"Nowhere\""},
      {"a zone refused",
       head + "<Zones><ZoneEntry Type=\"Circle\"><Name>Harbour</Name><ZoneBounds><Latitude>abc</Latitude>"
              "</ZoneBounds></ZoneEntry></Zones>\n</GeoAlertPluginConfiguration>\n",
       "Zone \"Harbour\": <Latitude> \"abc\" is not a number"},
      // Read, but not whole: a save would drop the person's note.
      {"a note in a zone passed over",
       head + "<Zones><ZoneEntry Type=\"Circle\"><Name>Harbour</Name><Description>person note</Description>"
              "<ZoneBounds><Latitude>0.2</Latitude><Longitude>0.3</Longitude><Radius>500</Radius></ZoneBounds>"
              "</ZoneEntry></Zones>\n</GeoAlertPluginConfiguration>\n",
       "Ignoring unknown element <Description> in <ZoneEntry> at line 4"},
      // Comments outside the blocks are written back; one in an entry would be lost.
      {"a comment in a zone passed over",
       head + "<!-- mine -->\n<Zones><ZoneEntry Type=\"Circle\"><Name>Harbour</Name>\n<!-- the old pier -->"
                              "<ZoneBounds><Latitude>0.2</Latitude><Longitude>0.3</Longitude><Radius>500</Radius>"
                              "</ZoneBounds></ZoneEntry></Zones>\n</GeoAlertPluginConfiguration>\n",
       "Ignoring a comment in <ZoneEntry> at line 6: a save keeps the comments outside the blocks alone"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    zwTest::writeFile(autoSave(), c.text);
    forgetTold();
    const std::size_t boxes = messageBoxes().size();
    start();
    plugin_->drawOnRefresh(0, 0);
    // Told where the person looks: a message box, besides the notification.
    ASSERT_EQ(messageBoxes().size(), boxes + 1);
    EXPECT_EQ(messageBoxes().back().title, "Geo Alerts");
    EXPECT_NE(messageBoxes().back().message.find(c.said), std::string::npos) << messageBoxes().back().message;
    facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Bravo", harbor_));
    plugin_->Close();
    EXPECT_EQ(zwTest::readFile(autoSave()), c.text);
    ASSERT_EQ(toldAboutAutoSave(), 2u) << ::testing::PrintToString(told());
    EXPECT_NE(told()[0].find("is kept as it is"), std::string::npos) << told()[0];
    EXPECT_NE(told()[0].find(c.said), std::string::npos) << told()[0];
    // What the run changed is not lost: it is beside the kept file, and the person told where.
    const std::string beside = besideFile();
    ASSERT_FALSE(beside.empty()) << ::testing::PrintToString(told());
    EXPECT_NE(told()[1].find("are saved in " + beside), std::string::npos) << told()[1];
    EXPECT_NE(zwTest::readFile(beside).find("<PlatformName>Bravo</PlatformName>"), std::string::npos);
    ::unlink(beside.c_str());
  }
  // Never connected: nothing was loaded, nothing is written.
  zwTest::writeFile(autoSave(), AUTO_SAVE);
  ASSERT_EQ(zoneFamily().withdraw(), 0);
  start();
  plugin_->drawOnRefresh(0, 0);
  plugin_->Close();
  EXPECT_EQ(zwTest::readFile(autoSave()), AUTO_SAVE);
  // No file: one is written.
  ASSERT_EQ(zoneFamily().offer(), 0);
  ::unlink(autoSave().c_str());
  start();
  plugin_->Close();
  EXPECT_NE(zwTest::readFile(autoSave()).find("<GeoAlertPluginConfiguration>"), std::string::npos);
}

// The example configuration as the auto-save file, with comments of the person's
// between its blocks and after it: each close writes it back with its comments where
// they stood, and a second run's close writes the same text as the first's.
TEST_F(PluginEntryTest, TheExampleAutoSaveKeepsItsCommentsRunAfterRun)
{
  std::string text = zwTest::readFile(zwTest::testData("../../../../examples/zonwarden/harbour.alert"));
  const std::string leading = text.substr(0, text.find("<GeoAlertPluginConfiguration>"));
  ASSERT_NE(leading.find("<!-- A Geo Alerts configuration: the zones (angles in radians, lengths in\n     metres), "),
            std::string::npos)
      << leading;
  text.insert(text.find(" <Alerts>"), " <!-- alerts of the harbour watch -->\n");
  text += "<!-- last edited by hand -->\n";
  zoneService().clearFilters();
  zwTest::writeFile(autoSave(), text);
  std::string first;
  for (int run = 0; run < 2; ++run)
  {
    SCOPED_TRACE(run == 0 ? "the first run" : "the second run");
    forgetTold();
    start();
    plugin_->drawOnRefresh(0, 0);
    ASSERT_NE(facade().filterManager()->geoFilter("Anchorage"), nullptr);
    plugin_->Close();
    EXPECT_EQ(toldAboutAutoSave(), 0u) << ::testing::PrintToString(told());
    const std::string saved = zwTest::readFile(autoSave());
    EXPECT_EQ(saved.compare(0, leading.size(), leading), 0) << saved;
    EXPECT_NE(saved.find("\n <!-- alerts of the harbour watch -->\n <Alerts>\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.substr(saved.rfind("</GeoAlertPluginConfiguration>")),
              "</GeoAlertPluginConfiguration>\n<!-- last edited by hand -->\n");
    if (run == 0)
      first = saved;
    else
      EXPECT_EQ(saved, first);
    zoneService().clearFilters();
  }
}

// The auto-save in zone keyword text with one line the keyword reader refuses: the
// rest is read, the person is told which line, and the file is kept byte for byte at
// close, as a configuration that did not load whole is.
TEST_F(PluginEntryTest, AKeywordAutoSaveWithARefusedLineIsKeptAsItIs)
{
  const std::string example = zwTest::readFile(zwTest::testData("../../../../examples/zonwarden/zones.prefs"));
  ASSERT_NE(example.find("GeoFilter 0 \"Harbour\" Circle"), std::string::npos);
  const auto replaced = [&](const std::string& what, const std::string& with) {
    std::string text = example;
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
  };
  const struct
  {
    const char* name;
    std::string text;
    const char* said;     // in the one notification
    const char* kept;     // a zone that is read all the same
    const char* verdict;  // "did not load whole": read with lines passed over; "did not load": a zone refused
  } cases[] = {
      {"a misspelt type", replaced("\"Harbour\" Circle", "\"Harbour\" Circel"),
       "Ignoring unknown geo-filter type (Circel).", "Anchorage", "it did not load whole"},
      {"a byte-order mark before the first zone line", replaced("\nGeoFilter 0 ", "\n\xEF\xBB\xBFGeoFilter 0 "),
       "Ignoring a line behind a byte-order mark", "Anchorage", "it did not load whole"},
      // The circle's only bounds line refused, the circle itself is: no centre, no zone.
      {"a comma-decimal bound", replaced("-1.3261012", "-1,3261012"), "Invalid number detected.", "Anchorage",
       "it did not load"},
      {"a polygon corner with a letter", replaced("0.64402649 -1.3247049", "0.64402649 -1.32470x49"),
       "Line 24: Ignoring GeoFilterBounds with index 1.  Invalid number detected.", "Harbour",
       "it did not load whole"},
      // Another zone of a name the first holds: the service takes one zone of a name.
      {"a second zone of the name Harbour",
       example + "\nGeoFilter 9 \"Harbour\" Circle\nGeoFilterBounds 9 0.1 0.2 300\n",
       "Geo-filter 9 \"Harbour\" is not taken: a different zone of that name is there already.", "Anchorage",
       "it did not load whole"},
      // Two names the configuration writes alike: the auto-save would hold two zones "Café".
      {"zones of names written alike",
       example + "\nGeoFilter 8 \"Caf\xE9\" Circle\nGeoFilterBounds 8 0.1 0.2 300\n"
                 "GeoFilter 9 \"Caf\xC3\xA9\" Circle\nGeoFilterBounds 9 0.1 0.3 300\n",
       "a different name written the same (\"Caf\xC3\xA9\")", "Caf\xE9", "it did not load whole"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    zoneService().clearFilters();
    zwTest::writeFile(autoSave(), c.text);
    forgetTold();
    start();
    plugin_->drawOnRefresh(0, 0);
    EXPECT_NE(facade().filterManager()->geoFilter(c.kept), nullptr) << "the rest of the file is read";
    plugin_->Close();
    EXPECT_EQ(zwTest::readFile(autoSave()), c.text);
    ASSERT_EQ(toldAboutAutoSave(), 1u) << ::testing::PrintToString(told());
    EXPECT_NE(told().back().find(std::string(c.verdict) + ", so it is kept as it is"), std::string::npos)
        << told().back();
    EXPECT_NE(told().back().find(c.said), std::string::npos) << told().back();
    EXPECT_EQ(besideFile(), "") << "a run that changed nothing writes nothing beside it";
  }
  // The example's zones load whole, but the configuration written at close would not
  // hold its comment lines: it is kept as it is, each line told.
  zoneService().clearFilters();
  zwTest::writeFile(autoSave(), example);
  forgetTold();
  start();
  plugin_->drawOnRefresh(0, 0);
  EXPECT_NE(facade().filterManager()->geoFilter("Anchorage"), nullptr);
  plugin_->Close();
  EXPECT_EQ(zwTest::readFile(autoSave()), example);
  ASSERT_EQ(toldAboutAutoSave(), 1u) << ::testing::PrintToString(told());
  EXPECT_NE(told().back().find("it did not load whole, so it is kept as it is. The load said:\n  Line 1: Ignoring "
                               "the comment \"# Zones as keyword text"),
            std::string::npos)
      << told().back();
  EXPECT_NE(told().back().find("\n  Line 9: Ignoring the comment \"# A keep-out circle of 9260 m (5 nm) about 36.85 N "
                               "75.98 W\": a configuration (XML) holds no comment of zone keyword text\n"),
            std::string::npos)
      << told().back();
  // Without them, and as the keyword writer writes it (its own header in front), it is
  // written back at close as a configuration.
  std::string zonesAlone;
  std::istringstream lines(example);
  for (std::string line; std::getline(lines, line);)
  {
    if (line.rfind('#', 0) != 0)
      zonesAlone += line + "\n";
  }
  std::ostringstream header;
  UTILS::GeoFilterSerializer().writeToStream(UTILS::GeoFilterManagerLocal(), header);
  for (const std::string& text : {zonesAlone, header.str() + zonesAlone})
  {
    zoneService().clearFilters();
    zwTest::writeFile(autoSave(), text);
    forgetTold();
    start();
    plugin_->drawOnRefresh(0, 0);
    plugin_->Close();
    EXPECT_EQ(toldAboutAutoSave(), 0u) << ::testing::PrintToString(told());
    EXPECT_NE(zwTest::readFile(autoSave()).find("<Name>Anchorage</Name>"), std::string::npos);
  }
}

// A file an editor saved with a byte-order mark in front, or without the XML
// declaration, is the configuration it holds: read, and written back whole at close.
TEST_F(PluginEntryTest, AnAutoSaveWithAByteOrderMarkOrWithoutTheDeclarationIsRead)
{
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string body = std::string(AUTO_SAVE).substr(declaration.size());
  for (const std::string& text : {"\xEF\xBB\xBF" + std::string(AUTO_SAVE), body, "\xEF\xBB\xBF\n" + body})
  {
    SCOPED_TRACE(text.substr(0, 8));
    zwTest::writeFile(autoSave(), text);
    forgetTold();
    start();
    std::vector<std::shared_ptr<GeoAlerts::Effect>> effects;
    facade().alertManager()->effectsForZone(*harbor_, effects);
    EXPECT_EQ(effects.size(), 5u);
    plugin_->Close();
    const std::string saved = zwTest::readFile(autoSave());
    EXPECT_EQ(saved.compare(0, declaration.size(), declaration), 0) << saved;
    EXPECT_NE(saved.find("<EffectsList>Alarm Sound,Screen Text,Blinking Platform,History Log,Flashing Zone"
                         "</EffectsList>"),
              std::string::npos)
        << saved;
    EXPECT_EQ(toldAboutAutoSave(), 0u);
  }
}

// What is at the auto-save file's path and is no file (a folder with files in it) is
// never read, replaced or removed.
TEST_F(PluginEntryTest, AFolderAtTheAutoSavePathIsLeftAlone)
{
  ::unlink(autoSave().c_str());
  ASSERT_EQ(::mkdir(autoSave().c_str(), 0755), 0);
  zwTest::writeFile(autoSave() + "/notes.txt", "kept");
  start();
  plugin_->Close();
  EXPECT_EQ(zwTest::readFile(autoSave() + "/notes.txt"), "kept");
  ASSERT_EQ(toldAboutAutoSave(), 1u) << ::testing::PrintToString(told());
  EXPECT_NE(told().back().find("it is a folder, not a file"), std::string::npos) << told().back();

  // Even after the person saved: the write at close is refused, and that is told.
  forgetTold();
  start();
  ASSERT_EQ(facade().saveXmlSettings(dir_.file("mine.alert")), 0);
  plugin_->Close();
  EXPECT_EQ(zwTest::readFile(autoSave() + "/notes.txt"), "kept");
  ASSERT_EQ(told().size(), 2u) << ::testing::PrintToString(told());
  EXPECT_NE(told().back().find("were not saved: cannot write"), std::string::npos) << told().back();
}

// A kept file is written again once the person has loaded or saved a configuration.
TEST_F(PluginEntryTest, AKeptAutoSaveIsWrittenAfterTheWindowLoadsOrSaves)
{
  const std::string refused = "<?xml version=\"1.0\"?>\n<Other />\n";
  for (int saving = 0; saving < 2; ++saving)
  {
    SCOPED_TRACE(saving ? "saved" : "loaded");
    zwTest::writeFile(autoSave(), refused);
    zwTest::writeFile(dir_.file("mine.alert"), AUTO_SAVE);
    start();
    if (saving)
      ASSERT_EQ(facade().saveXmlSettings(dir_.file("mine.alert")), 0);
    else
      ASSERT_EQ(facade().loadSettings(dir_.file("mine.alert")), 0);
    plugin_->Close();
    EXPECT_NE(zwTest::readFile(autoSave()).find("<GeoAlertPluginConfiguration>"), std::string::npos);
  }
}

// The auto-save cannot be written: KORVID_HOME is missing or a file, the disk is full.
// The old file stays as it was, no temporary is left, and the person is told once.
TEST_F(PluginEntryTest, AnAutoSaveThatCannotBeWrittenIsTold)
{
  const struct
  {
    const char* name;
    std::string home;
    bool makeFile;
    const char* reason;  // what the core's writer says
  } cases[] = {
      {"KORVID_HOME missing", dir_.file("gone"), false, "does not exist"},
      {"KORVID_HOME a file", dir_.file("plain"), true, "is not a folder"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    if (c.makeFile)
      zwTest::writeFile(c.home, "a file");
    zwTest::ScopedEnv home("KORVID_HOME", c.home.c_str());
    forgetTold();
    start();
    plugin_->Close();
    ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
    EXPECT_NE(told()[0].find("Geo Alerts: the zones and alerts of this run were not saved: cannot write \"" +
                             c.home + "/geoalertsplugin.prefs\": "),
              std::string::npos)
        << told()[0];
    EXPECT_NE(told()[0].find(c.reason), std::string::npos) << told()[0];
  }

  // A size limit (a full disk): in a child, with SIGXFSZ ignored as the host does.
  start();
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Bravo", harbor_));
  forgetTold();
  const int status = korvTest::exitStatusUnderFileSizeLimit(64, [&] {
    const int result = facade().autoSave();
    const Lines said = told();
    const bool named = said.size() == 1 && said[0].find("cannot write \"" + autoSave() + "\": ") != std::string::npos &&
                       said[0].find(std::strerror(EFBIG)) != std::string::npos;
    return result == 0 ? 1 : named ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << korvTest::describeExit(status)
                       << " 1: the write was reported done; 2: not told once with the file and reason";
  EXPECT_EQ(zwTest::readFile(autoSave()), AUTO_SAVE);
  EXPECT_EQ(korvTest::writerTemporaries(dir_.path()), std::vector<std::string>{}) << "no temporary is left";
}

// An auto-save file the person may not write (read-only bits) is read as usual and kept
// as it is at close, though the folder would let it be replaced: the run says once that
// its zones and alerts were not saved, naming the file and the reason. Permissions bind
// no root: zonwarden_tests_unprivileged runs this as another user.
TEST_F(PluginEntryTest, AWriteProtectedAutoSaveIsKeptAndToldUnprivileged)
{
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not hold for root (zonwarden_tests_unprivileged runs this)";
  ASSERT_EQ(::chmod(autoSave().c_str(), 0444), 0);
  start();
  EXPECT_EQ(toldAboutAutoSave(), 0u) << ::testing::PrintToString(told());
  facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Bravo", harbor_));
  plugin_->Close();
  EXPECT_EQ(zwTest::readFile(autoSave()), AUTO_SAVE);
  ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
  EXPECT_EQ(told()[0], "Geo Alerts: the zones and alerts of this run were not saved: cannot write \"" + autoSave() +
                           "\": it is write-protected\n");
  struct stat info;
  ASSERT_EQ(::stat(autoSave().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(korvTest::writerTemporaries(dir_.path()), std::vector<std::string>{}) << "no temporary is left";
}

// The host removes a platform (a time-out of the plug-in that made it, another
// plug-in's command), in live mode or not: zonwarden forgets it — its violation ends
// with the reason "Platform Removed" under its name — and asks nothing more about it,
// while the other platforms go on. The host names every request about an entity it
// does not have ("circle highlight refused: unknown entity 1").
TEST_F(PluginEntryTest, APlatformTheHostRemovedIsAskedNothingMore)
{
  for (korvStandin::ClockMode clockMode : {korvStandin::ClockMode::FreeWheel, korvStandin::ClockMode::Step})
  {
    SCOPED_TRACE(clockMode == korvStandin::ClockMode::Step ? "step" : "free-wheel");
    mode(clockMode);
    zwTest::writeFile(autoSave(), AUTO_SAVE);
    const unsigned long bravo = platform("Bravo");
    start();
    host().addEventListener([this](int kind, void* data) {
      if (plugin_->facade() != nullptr)
        plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(kind), data);
    });
    // A category whitelist that approves nobody: it asks the host about each platform.
    CategoryManager& categories = *facade().categoryManager()->categoryManager();
    auto category = std::make_shared<GeoAlerts::CategoryFilterWhitelist>(categories, harbor_);
    PUCategoryFilter::CategoryAndNameFilter nobody(categories);
    nobody.setRegex("^Nobody$");
    category->setFilter(nobody);
    facade().whitelist()->addEntry(category);
    move(true);
    point(bravo, zwTest::llaPoint(10, 20, 0, ++time_));
    ASSERT_EQ(facade().monitor()->getViolations(*harbor_).size(), 2u);
    std::ostringstream console;
    host().setConsole(&console);

    PIData::removePlatformBeamOrGate(alphaId_, false);
    ASSERT_EQ(scenario().entity(alphaId_), nullptr);
    EXPECT_EQ(facade().monitor()->getViolations(*harbor_).size(), 1u);
    std::vector<std::string> names;
    for (const GeoAlerts::Platform* p : facade().dataCollector()->platforms())
      names.push_back(p->name());
    EXPECT_EQ(names, std::vector<std::string>{"Bravo"});

    // What makes the plug-in look at its platforms again: a whitelist changed, the
    // periodic callback, redraws, the flashing zone's time-outs, the other platform
    // moving, live mode changing, and the close.
    facade().whitelist()->addEntry(std::make_shared<GeoAlerts::PlatformNamesWhitelist>("Alpha", harbor_));
    plugin_->Callback();
    plugin_->drawOnRefresh(0, 0);
    advance(2.0);
    point(bravo, zwTest::llaPoint(10.1, 20, 0, ++time_));
    mode(clockMode == korvStandin::ClockMode::Step ? korvStandin::ClockMode::FreeWheel : korvStandin::ClockMode::Step);
    plugin_->drawOnRefresh(0, 0);
    plugin_->Close();
    host().setConsole(nullptr);
    EXPECT_EQ(console.str().find("refused"), std::string::npos) << console.str();
    const Lines log = logged();
    EXPECT_NE(std::find(log.begin(), log.end(), "OK,Alpha,Harbor,Keep Out,Platform Removed"), log.end())
        << ::testing::PrintToString(log);

    // The next round: Alpha again, and a fresh log.
    alphaId_ = platform("Alpha");
    ASSERT_EQ(std::system(("rm -rf '" + dir_.path() + "/.config'").c_str()), 0);
    scenario().remove(bravo);
  }
}

// New platforms are set up at the periodic callback as at a redraw, a slice at a time:
// a map that redraws seldom (a burst of 50,000) does not keep them waiting.
TEST_F(PluginEntryTest, NewPlatformsAreSetUpAtTheCallbackToo)
{
  start();
  ASSERT_EQ(facade().dataCollector()->platforms().size(), 1u);
  unsigned long id = platform("Bravo");
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(5), &id);
  plugin_->Callback();
  EXPECT_EQ(facade().dataCollector()->platforms().size(), 2u);
  EXPECT_TRUE(static_cast<GeoAlerts::LiveModeDataCollector*>(facade().dataCollector())->pendingIds().empty());
}

// While new platforms wait to be set up, each pass of the host's loop sets up a slice
// of them (a timeout of 0 ms, as work waiting asks for), with no periodic callback or
// redraw between; no timeout is left once none waits, nor after the close.
TEST_F(PluginEntryTest, NewPlatformsWaitingAreSetUpAtTheHostsNextPasses)
{
  start();
  auto* collector = static_cast<GeoAlerts::LiveModeDataCollector*>(facade().dataCollector());
  // A slice's clock that runs a second at every look: 16 platforms a slice.
  double seconds = 0.0;
  collector->setClock([&seconds] {
    seconds += 1.0;
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
  });
  const std::size_t idle = timeouts().pendingCount();
  for (int i = 0; i < 40; ++i)
  {
    unsigned long id = platform("P" + std::to_string(i));
    plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(5), &id);
  }
  EXPECT_EQ(collector->pendingIds().size(), 40u);
  EXPECT_EQ(timeouts().pendingCount(), idle + 1) << "one timeout for the waiting platforms";
  std::vector<std::size_t> left;
  for (int pass = 0; pass < 10 && !collector->pendingIds().empty(); ++pass)
  {
    host().family<korvStandin::CommonCoreFamily>()->runDueTimeouts();
    left.push_back(collector->pendingIds().size());
  }
  EXPECT_EQ(left, (std::vector<std::size_t>{24, 8, 0}));
  EXPECT_EQ(facade().dataCollector()->platforms().size(), 41u);
  EXPECT_EQ(timeouts().pendingCount(), idle) << "none once none waits";

  unsigned long id = platform("Late");
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(5), &id);
  EXPECT_EQ(timeouts().pendingCount(), idle + 1);
  plugin_->Close();
  EXPECT_EQ(timeouts().pendingCount(), idle) << "the close takes it";
}

// Outside live mode the collector hears only of what goes: a platform removed, the
// scenario going, live mode ending. A platform created is taken in only in live mode.
TEST_F(PluginEntryTest, OutsideLiveModeOnlyRemovalsReachTheCollector)
{
  start();
  ASSERT_EQ(facade().dataCollector()->platforms().size(), 1u);
  mode(korvStandin::ClockMode::Step);
  unsigned long id = platform("Bravo");
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(5), &id);
  plugin_->drawOnRefresh(0, 0);
  EXPECT_EQ(facade().dataCollector()->platforms().size(), 1u) << "created outside live mode";
  id = alphaId_;
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(4), &id);
  EXPECT_TRUE(facade().dataCollector()->platforms().empty());
  mode(korvStandin::ClockMode::FreeWheel);
  id = platform("Charlie");
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(5), &id);
  plugin_->drawOnRefresh(0, 0);
  ASSERT_EQ(facade().dataCollector()->platforms().size(), 1u);
  mode(korvStandin::ClockMode::Step);
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(3), nullptr);
  EXPECT_TRUE(facade().dataCollector()->platforms().empty()) << "the scenario goes";
  id = platform("Delta");
  mode(korvStandin::ClockMode::FreeWheel);
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(5), &id);
  plugin_->drawOnRefresh(0, 0);
  ASSERT_EQ(facade().dataCollector()->platforms().size(), 1u);
  mode(korvStandin::ClockMode::Step);
  plugin_->listenToEvents(static_cast<PIApplicationEvents_t>(15), nullptr);
  EXPECT_TRUE(facade().dataCollector()->platforms().empty());
}
}

namespace
{
// A KORVID_HOME that cannot be written (permissions do not hold for root, who runs the
// test command here).
TEST_F(PluginEntryTest, AnAutoSaveInAReadOnlyFolderIsKeptAndTold)
{
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not hold for root";
  start();
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  forgetTold();
  plugin_->Close();
  ::chmod(dir_.path().c_str(), 0755);
  EXPECT_EQ(zwTest::readFile(autoSave()), AUTO_SAVE);
  ASSERT_EQ(told().size(), 1u) << ::testing::PrintToString(told());
  EXPECT_NE(told()[0].find("were not saved: cannot write"), std::string::npos) << told()[0];
}
}
