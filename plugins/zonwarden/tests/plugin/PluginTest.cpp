// The built libzonwarden.so in the stand-in host: it starts, takes in the auto-save
// file, raises an alert for a platform inside a keep-out zone with every effect the
// file names, ends it, and writes the auto-save back at close.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/tests/WriterTemporaries.h"
#include "framework/binding/PIBase.h"
#include "framework/binding/PIFunctionParams.h"
#include "framework/data/PIDataRecords.h"
#include "geofilter/GeoFilterClasses.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/PluginLoader.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"

namespace
{
// Names the zone but holds none of its geometry, so a zone called Harbor must already be in the
// host when this text is loaded; SetUp adds one.
const char* const AUTO_SAVE = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<GeoAlertPluginConfiguration>
 <Version>1.0</Version>
 <Alerts>
  <AlertEntry>
   <ZoneName>Harbor</ZoneName>
   <EffectsList>Alarm Sound,Screen Text,Blinking Platform,History Log,Flashing Zone</EffectsList>
  </AlertEntry>
 </Alerts>
</GeoAlertPluginConfiguration>
)";

// Multiplies by pi/180, so rad(10) is about 0.1745. The zone origin and the platform points both
// go through it and so share one unit.
double rad(double degrees) { return degrees * 0.017453292519943295; }

std::string readFile(const std::string& path)
{
  // A file that cannot be opened gives an empty string, which then fails the content checks of the
  // tests.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test its own directory, host and scenario, with platform Alpha and zone Harbor in
// place. SetUp does not load the plug-in; a test calls start() for that, and TearDown copes with a
// plug-in that was never loaded.
class ZonwardenPluginTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/korv-zonwarden-plugin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("KORVID_HOME", dir_.c_str(), 1);
    ::unsetenv("KORVID_DIR");
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before start() loads the plug-in.
    std::ofstream(dir_ + "/geoalertsplugin.prefs") << AUTO_SAVE;

    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    scenario().initialize(korvStandin::ScenarioSource{});
    scenario().clock().setMode(korvStandin::ClockMode::FreeWheel, korvStandin::ScenarioClock::kNoStartTime);
    PIData::PIPlatformHeader header;
    header.name = "Alpha";
    alpha_ = scenario().create(0, korvStandin::PlatformData{header, {}});
    // move(10.0) puts Alpha exactly on this centre, and move(10.1) takes it 0.1 degree north,
    // which the tests count as outside.
    auto* harbor = new UTILS::GeoFilterCircleImpl("Harbor");
    harbor->setOrigin(rad(10), rad(20), 0.0);
    harbor->setRadius(500.0);
    harbor->setInsideRegion(false);
    ASSERT_EQ(host_->family<korvStandin::GeoFilterFamily>()->service().addFilter(harbor), 0);
  }
  void TearDown() override
  {
    if (plugin_ != nullptr)
    {
      // The first test has already closed the plug-in itself, so for that test this is a second
      // close().
      plugin_->close();
      plugin_->cleanUp();
      host_->forgetPlugin(plugin_->pluginHandle());
      // As the runner does: the zones the plug-in's code made go before its library.
      host_->forgetPluginCode(plugin_->codeAddress());
      // Comes last because the calls above still ask the plug-in for its handle and code address.
      plugin_.reset();
    }
    // The plug-in was initialized with a reference to this host, so the host may only go after it.
    host_.reset();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  // Returns void because the ASSERT macros need that. KORV_PLUGIN_DIR must name the directory that
  // holds the built library.
  void start()
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    ASSERT_NE(dir, nullptr);
    std::string error;
    plugin_ = korvStandin::LoadedPlugin::open(std::string(dir) + "/libzonwarden.so", error);
    ASSERT_NE(plugin_, nullptr) << error;
    plugin_->initialize(*host_);
    korvStandin::ParsedArguments arguments(std::map<std::string, std::string>{});
    ASSERT_EQ(plugin_->startUp(arguments), 0);
  }
  // Only the latitude varies; longitude 20 matches Harbor's centre.
  void move(double latDeg)
  {
    PIData::PIPlatformPoint point;
    point.position = PIData::PIPoint{rad(latDeg), rad(20), 0.0};
    // Raised before use, so the points carry times 1, 2, 3 and no two share one.
    point.time = ++time_;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    scenario().addPlatformPoint(alpha_, point);
  }

  // Looked up on every call and not kept, because restart() replaces the host and with it the
  // scenario.
  korvStandin::Scenario& scenario() { return host_->family<korvStandin::DataFamily>()->scenario(); }
  std::size_t texts() { return host_->family<korvStandin::CommonViewFamily>()->overlayTexts().all().size(); }
  // Zero once an alert has ended; a count left over would mean the plug-in still had a timer
  // waiting.
  std::size_t timeouts() { return host_->family<korvStandin::CommonCoreFamily>()->timeouts().pendingCount(); }

  // Closes the plug-in and the host; a new host starts with an empty scenario and
  // no zones, as the next run of the program does.
  void restart()
  {
    // close() writes the auto-save into dir_, which stays the same, so the start() at the end
    // reads what this run saved. Harbor is deliberately not added again, as it has to come from
    // that file.
    plugin_->close();
    plugin_->cleanUp();
    host_->forgetPlugin(plugin_->pluginHandle());
    host_->forgetPluginCode(plugin_->codeAddress());
    plugin_.reset();
    // The new host is built before the assignment destroys the old one, so both exist for a
    // moment.
    host_ = std::make_unique<korvStandin::Host>(std::make_unique<korvStandin::VirtualClock>(0.0));
    host_->setReportGaps(false);
    korvStandin::installServiceFamilies(*host_);
    scenario().initialize(korvStandin::ScenarioSource{});
    scenario().clock().setMode(korvStandin::ClockMode::FreeWheel, korvStandin::ScenarioClock::kNoStartTime);
    PIData::PIPlatformHeader header;
    header.name = "Alpha";
    alpha_ = scenario().create(0, korvStandin::PlatformData{header, {}});
    time_ = 0;
    start();
  }

  std::string dir_;
  std::unique_ptr<korvStandin::Host> host_;
  // Declared after host_, so it is destroyed first if neither was reset.
  std::unique_ptr<korvStandin::LoadedPlugin> plugin_;
  std::uint64_t alpha_ = 0;
  double time_ = 0;
};

TEST_F(ZonwardenPluginTest, AnAlertOfTheAutoSaveRunsAndTheFileIsWrittenBackAtClose)
{
  start();
  EXPECT_TRUE(plugin_->loadsIn(korvStandin::Application::Korvid));
  EXPECT_TRUE(host_->family<korvStandin::CommonViewFamily>()->actions().exists("Show Geo Alerts Plug-in"));

  // Entering the zone brings one screen text and one pending timeout; leaving it must remove both.
  move(10.0);
  EXPECT_EQ(texts(), 1u);
  EXPECT_EQ(timeouts(), 1u);
  move(10.1);
  EXPECT_EQ(texts(), 0u);
  EXPECT_EQ(timeouts(), 0u);
  // Enters the zone again so that an alert is running when close() is called, which then has to
  // end it as leaving the zone did.
  move(10.0);

  EXPECT_EQ(plugin_->close(), 0);
  EXPECT_EQ(texts(), 0u);
  EXPECT_EQ(timeouts(), 0u);
  const std::string saved = readFile(dir_ + "/geoalertsplugin.prefs");
  EXPECT_NE(saved.find("<EffectsList>Alarm Sound,Screen Text,Blinking Platform,History Log,Flashing Zone"),
            std::string::npos)
      << saved;
  // The loaded text has no Whitelists element, so this shows that the writer puts out an empty
  // one.
  EXPECT_NE(saved.find(" <Whitelists>\n </Whitelists>"), std::string::npos);
  EXPECT_EQ(korvTest::writerTemporaries(dir_), std::vector<std::string>{}) << "no temporary is left";
}

// What a run saves, the next run reads back whole: the zone the alert uses comes
// back with it, and the alert goes off again.
TEST_F(ZonwardenPluginTest, TheNextRunGetsTheZonesBackWithTheirAlerts)
{
  start();
  restart();
  UTILS::GeoFilterInterface& zones = host_->family<korvStandin::GeoFilterFamily>()->service();
  ASSERT_EQ(zones.getGeoFilters().size(), 1u);
  // The cast checks that the zone came back as a circle and not just under its name. A missing
  // zone also gives null here.
  const auto* harbor = dynamic_cast<const UTILS::GeoFilterCircle*>(zones.geoFilter("Harbor"));
  ASSERT_NE(harbor, nullptr);
  EXPECT_DOUBLE_EQ(harbor->getRadius(), 500.0);
  EXPECT_FALSE(harbor->getInsideRegion());
  move(10.0);
  EXPECT_EQ(texts(), 1u) << "the alert of the zone read back goes off";

  // And the run after that still has it, saved the same way.
  const std::string first = readFile(dir_ + "/geoalertsplugin.prefs");
  // This closes the second run, which writes the file again from what it had loaded. Equal text
  // shows that loading and saving neither loses nor adds anything.
  restart();
  EXPECT_EQ(readFile(dir_ + "/geoalertsplugin.prefs"), first);
  EXPECT_NE(host_->family<korvStandin::GeoFilterFamily>()->service().geoFilter("Harbor"), nullptr);
}
}
