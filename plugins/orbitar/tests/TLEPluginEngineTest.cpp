// The engine against the stand-in host, in process: admission, the new live scenario, one
// platform per satellite with its data and footprint, positions added on every tick, the
// server status and the end of a connection. The propagation thread runs for real; its passes
// are let through one at a time, on a system clock the test sets (also run under
// ThreadSanitizer: label "threads").
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/SystemTimeSource.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/PIDataServices.h"
#include "framework/common/PICommonCore.h"
#include "plugins/orbitar/TLEPluginEngine.h"
#include "plugins/orbitar/TLEPrefs.h"
#include "plugins/orbitar/tests/OrbitarTestSupport.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "core/NumberText.h"

using orbitarTest::ElementSet;
using korvStandin::Entity;
using korvStandin::EntityKind;

namespace
{

constexpr double UNIX_2007 = 1167609600.0;  // 2007-01-01 00:00:00 UTC
constexpr double UNIX_2008 = 1199145600.0;  // 2008-01-01 00:00:00 UTC
/// 2008-09-21 12:26:40 UTC, a day after the ISS set's epoch: the first instant of the fixture
constexpr double START = 1222000000.0;
constexpr double DEG = 0.017453292519943295;

/// A system clock the test sets (read from the propagation thread too)
class FakeClock
{
public:
  explicit FakeClock(double seconds)
    : now_(seconds), source_([this] { return korvCore::SystemClockReading::fromSeconds(now_.load()); })
  {
  }
  void set(double seconds) { now_.store(seconds); }
  void advance(double seconds) { now_.store(now_.load() + seconds); }
  double now() const { return now_.load(); }

private:
  std::atomic<double> now_;
  korvCore::ScopedSystemTimeSource source_;
};

/**
 * The pause between the thread's passes: a pass is counted when it ends, and the thread waits
 * there until the test lets one more pass through (or opens the gate for good)
 */
class PassGate
{
public:
  std::function<void(unsigned)> sleeper()
  {
    return [this](unsigned) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++passes_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_ || permits_ > 0; });
      if (!open_)
        --permits_;
    };
  }

  /// Waits until n passes have ended; false after 20 s
  bool waitForPasses(int n)
  {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return passes_ >= n; });
  }

  /// Lets one more pass run and waits for its end
  bool step()
  {
    int target = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++permits_;
      target = passes_ + 1;
      changed_.notify_all();
    }
    return waitForPasses(target);
  }

  void open()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int passes_ = 0;
  int permits_ = 0;
  bool open_ = false;
};

/// A row of sgp4_instants.csv
struct Instant
{
  double unix;
  double lat, lon, h;
};

std::vector<Instant> instants()
{
  std::vector<Instant> rows;
  for (const auto& f : orbitarTest::readCsv("sgp4_instants.csv"))
    rows.push_back(Instant{ korvCore::cLocaleStrtod(f.at(1)), korvCore::cLocaleStrtod(f.at(3)),
      korvCore::cLocaleStrtod(f.at(4)), korvCore::cLocaleStrtod(f.at(5)) });
  return rows;
}

/// Metres between two geodetic positions close to each other (radians, radians, metres)
double separation(double lat1, double lon1, double h1, double lat2, double lon2, double h2)
{
  const double radius = 6378137.0 + h1;
  const double north = (lat2 - lat1) * radius;
  const double east = (lon2 - lon1) * radius * std::cos(lat1);
  return std::sqrt(north * north + east * east + (h2 - h1) * (h2 - h1));
}

class EngineTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    TLEPrefGlobals::g_Prefs = &prefs_;
    prefs_.tleFile = dir_.write("sats.tle", orbitarTest::setText(orbitarTest::numberedSet(25544, "ISS")) +
      orbitarTest::setText(orbitarTest::numberedSet(25545, "COPY")));
    host().setReportGaps(true);
  }

  void TearDown() override
  {
    gate_->open();
    engine_.reset();
    TLEPrefGlobals::g_Prefs = nullptr;
    HostFixture::TearDown();
  }

  /// A new engine whose thread's passes wait at a new, closed gate (the old engine is gone)
  TLEPluginEngine& newEngine()
  {
    endEngine();
    gate_ = std::make_unique<PassGate>();
    engine_ = std::make_unique<TLEPluginEngine>();
    engine_->setThreadSleep(gate_->sleeper());
    return *engine_;
  }

  /// Connects a new engine and waits for the thread's first pass
  int connect()
  {
    const int result = newEngine().connectToTLE();
    if (result == 0)
    {
      EXPECT_TRUE(gate_->waitForPasses(1));
    }
    return result;
  }

  /// Lets the thread run freely (it stops only between passes) and deletes the engine
  void endEngine()
  {
    gate_->open();
    engine_.reset();
  }

  korvStandin::Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  korvStandin::CommonCoreFamily& core() { return *host().family<korvStandin::CommonCoreFamily>(); }
  korvStandin::DisplayFamily& display() { return *host().family<korvStandin::DisplayFamily>(); }

  const Entity& platformNamed(const std::string& name)
  {
    const unsigned long id = scenario().findByName(EntityKind::Platform, name);
    EXPECT_NE(0u, id) << name;
    static const Entity none(0, 0, korvStandin::PlatformData{});
    return id ? *scenario().entity(id) : none;
  }

  const std::vector<PIData::PIPlatformPoint>& pointsOf(const std::string& name)
  {
    return platformNamed(name).as<korvStandin::PlatformData>()->points.points();
  }

  /// A scenario the test starts itself, in a clock mode and reference year
  void existingScenario(PIData::PIClockMode_t mode, int year = 2008)
  {
    PIData::initializeScenario("earlier", 0, PIData::PINetworkProtocol_t(0), true);
    PIData::setDescription("earlier scenario");
    PIData::setReferenceYear(year);
    PIData::clockSetMode(mode, 0.0);
    PIData::PIPlatformHeader header;
    header.name = "EARLIER";
    PIData::PIPlatformPoint point;
    point.position = PIData::PIPoint{ 0.1, 0.2, 3.0 };
    point.time = 1.0;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    ASSERT_NE(0u, PIData::createPlatform(&header, &point));
  }

  FakeClock clock_{ START };
  orbitarTest::TempDir dir_;
  TLEPrefs prefs_;
  std::unique_ptr<PassGate> gate_ = std::make_unique<PassGate>();
  std::unique_ptr<TLEPluginEngine> engine_;
};

}

TEST_F(EngineTest, ConnectingStartsANewLiveScenario)
{
  prefs_.classification = "SECRET";
  prefs_.classificationColor = 0xff000080;
  prefs_.ruleFile = dir_.write("sats.rul", "rule one\nrule two\n");
  ASSERT_EQ(0, connect());
  EXPECT_EQ("", engine_->errorText());

  const korvStandin::Scenario& s = scenario();
  EXPECT_TRUE(s.initialized());
  EXPECT_EQ(prefs_.tleFile, s.source().filenameOrServer);
  EXPECT_EQ(0, s.source().port);
  EXPECT_EQ(0, s.source().protocol);
  EXPECT_TRUE(s.source().live);
  EXPECT_EQ(2008, s.referenceYear());
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, s.clock().mode());
  EXPECT_EQ("Two Line Element (TLE) plug-in", s.description());
  EXPECT_EQ("SECRET", s.classification());
  EXPECT_EQ(0xff000080u, s.classificationColor());
  EXPECT_EQ(2, core().server().status());
  EXPECT_EQ((std::vector<std::string>{ "Connecting to TLE Feed...", "" }), core().statusLine().history());
  EXPECT_EQ(prefs_.ruleFile, display().rules().ruleFile());
  EXPECT_EQ(2u, display().rules().rules().size());

  // One platform per satellite, the first placing the scenario's origin
  ASSERT_EQ(2u, s.count(EntityKind::Platform));
  const Entity& iss = platformNamed("ISS");
  const auto& header = iss.as<korvStandin::PlatformData>()->header;
  EXPECT_EQ("gps_satellite", header.iconName);
  EXPECT_EQ(4025544u, header.originalId);
  EXPECT_EQ(4025545u, platformNamed("COPY").originalId());
  const PIData::PIPlatformPoint& first = pointsOf("ISS").front();
  EXPECT_EQ(first.position.x, s.origin().latitude);
  EXPECT_EQ(first.position.y, s.origin().longitude);
  EXPECT_EQ(first.position.z, s.origin().altitude);
  EXPECT_EQ(PIData::PI_COORDSYS_LLA, first.frame.coordSystem);
  EXPECT_NEAR(START - UNIX_2008, first.time, 1e-6);
  EXPECT_EQ(3600, iss.attributes().historyPoints);

  // Generic and category data of each satellite, nothing on the scenario itself
  std::map<std::string, std::string> generic;
  for (const auto& item : s.genericData(iss.id()))
    generic[item.tag] = item.data;
  EXPECT_EQ((std::map<std::string, std::string>{ { "Satellite Number", "25544" }, { "Launch Year", "1998" },
              { "Epoch Time", "2008 264 12:25:40.104" }, { "Estimated Error (km)", generic["Estimated Error (km)"] } }),
    generic);
  EXPECT_FALSE(generic["Estimated Error (km)"].empty());
  EXPECT_TRUE(s.genericData(0).empty());
  EXPECT_EQ("Satellite", iss.categoryValuesAt(first.time)["Platform Type"]);
  EXPECT_EQ("Satellite", platformNamed("COPY").categoryValuesAt(first.time)["Platform Type"]);

  // The camera follows the first satellite only
  EXPECT_EQ((std::vector<unsigned long>{ iss.id() }), display().views().camera("MainView").tether);
  EXPECT_EQ(1u, journal().withId(418).size());
}

// examples/orbitar, as docs/orbitar.md runs it from the repository's top folder: the
// configuration reads without a complaint and its element sets fly
TEST_F(EngineTest, TheExampleConfigurationFliesItsSatellites)
{
  const char* examples = std::getenv("KORV_EXAMPLES");
  ASSERT_NE(nullptr, examples);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(examples).parent_path());
  testing::internal::CaptureStdout();
  const int loaded = prefs_.loadConfigFile("examples/orbitar/orbitar.cfg");
  const std::string echo = testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, loaded);
  EXPECT_EQ(std::string::npos, echo.find("Did not understand")) << echo;
  EXPECT_EQ("examples/orbitar/satellites.tle", prefs_.tleFile);
  EXPECT_EQ("satellite", prefs_.defaultModel);
  EXPECT_EQ(0x00FF0080u, prefs_.classificationColor);

  const int connected = connect();
  std::filesystem::current_path(before);
  ASSERT_EQ(0, connected) << engine_->errorText();
  EXPECT_EQ(3u, scenario().count(EntityKind::Platform));
  for (const char* name : { "VANGUARD 1", "2003-049A", "2001-039A" })
    EXPECT_FALSE(pointsOf(name).empty()) << name;
  EXPECT_EQ("satellite", platformNamed("VANGUARD 1").as<korvStandin::PlatformData>()->header.iconName);
}

TEST_F(EngineTest, TheFirstPointMatchesTheReferencePropagation)
{
  for (const Instant& at : instants())
  {
    SCOPED_TRACE(at.unix);
    clock_.set(at.unix);
    PIData::deleteScenario();
    ASSERT_EQ(0, connect());
    const PIData::PIPlatformPoint& first = pointsOf("ISS").back();
    EXPECT_NEAR(at.unix - UNIX_2008, first.time, 1e-6);
    EXPECT_LT(separation(at.lat, at.lon, at.h, first.position.x, first.position.y, first.position.z), 1.0);
    // The thread's first pass runs at the same instant
    ASSERT_EQ(0, engine_->idle());
    const PIData::PIPlatformPoint& passed = pointsOf("ISS").back();
    EXPECT_LT(separation(at.lat, at.lon, at.h, passed.position.x, passed.position.y, passed.position.z), 1.0);
    gate_->open();
    engine_->stop();
  }
}

TEST_F(EngineTest, AdmissionFollowsTheScenarioAndTheAppendSetting)
{
  struct Case
  {
    bool append;
    bool scenario;
    PIData::PIClockMode_t mode;
    int result;
    const char* error;
    bool keepsEarlier;  // the earlier scenario is still there
  };
  const Case cases[] = {
    { true, false, PIData::PI_CLOCKMODE_STEP, 0, "", false },
    { true, true, PIData::PI_CLOCKMODE_STEP, 1, "Can only append to an active scenario\n", true },
    { true, true, PIData::PI_CLOCKMODE_REALTIME, 1, "Can only append to an active scenario\n", true },
    { true, true, PIData::PI_CLOCKMODE_FREEWHEEL, 0, "", true },
    { true, true, PIData::PI_CLOCKMODE_SIMULATION, 0, "", true },
    { false, true, PIData::PI_CLOCKMODE_FREEWHEEL, 1, "Must append to an active scenario\n", true },
    { false, true, PIData::PI_CLOCKMODE_SIMULATION, 1, "Must append to an active scenario\n", true },
    { false, true, PIData::PI_CLOCKMODE_STEP, 0, "", false },
    { false, true, PIData::PI_CLOCKMODE_REALTIME, 0, "", false },
    { false, false, PIData::PI_CLOCKMODE_STEP, 0, "", false },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.append) + " " + std::to_string(c.scenario) + " " + std::to_string(c.mode));
    endEngine();
    PIData::deleteScenario();
    if (c.scenario)
      existingScenario(c.mode);
    prefs_.append = c.append;
    EXPECT_EQ(c.result, connect());
    EXPECT_EQ(c.error, engine_->errorText());
    EXPECT_EQ(c.keepsEarlier, scenario().findByName(EntityKind::Platform, "EARLIER") != 0);
    EXPECT_EQ(c.result == 0 ? 2u : 0u, engine_->satellites().size());
    const bool created = c.result == 0 && !c.keepsEarlier;
    EXPECT_EQ(created ? "Two Line Element (TLE) plug-in" : (c.scenario ? "earlier scenario" : ""),
      scenario().description());
  }
}

TEST_F(EngineTest, AppendingIntoAnEarlierYearShiftsEveryTime)
{
  existingScenario(PIData::PI_CLOCKMODE_FREEWHEEL, 2007);
  prefs_.append = true;
  ASSERT_EQ(0, connect());
  const double shift = UNIX_2008 - UNIX_2007;  // 365 days
  EXPECT_EQ(2007, scenario().referenceYear());
  EXPECT_NEAR(START - UNIX_2008 + shift, pointsOf("ISS").front().time, 1e-6);
  clock_.advance(1.0);
  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  const auto& points = pointsOf("ISS");
  ASSERT_EQ(3u, points.size());
  EXPECT_NEAR(START - UNIX_2008 + shift, points[1].time, 1e-6);
  EXPECT_NEAR(START + 1.0 - UNIX_2008 + shift, points[2].time, 1e-6);
  // The scenario keeps its own description and clock
  EXPECT_EQ("earlier scenario", scenario().description());
  gate_->open();
  engine_->stop();
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, scenario().clock().mode());
}

TEST_F(EngineTest, AppendingInTheSameYearKeepsTimesAndALaterYearIsRefused)
{
  existingScenario(PIData::PI_CLOCKMODE_SIMULATION, 2008);
  prefs_.append = true;
  ASSERT_EQ(0, connect());
  EXPECT_NEAR(START - UNIX_2008, pointsOf("ISS").front().time, 1e-6);

  gate_->open();
  engine_.reset();
  PIData::deleteScenario();
  existingScenario(PIData::PI_CLOCKMODE_FREEWHEEL, 2009);
  TLEPluginEngine& engine = newEngine();
  gate_->open();  // the engine stops its own thread
  EXPECT_EQ(1, engine.connectToTLE());
  EXPECT_EQ("Failed to append TLE Reference Year = 2008 Scenario Reference Year = 2009\n", engine_->errorText());
  EXPECT_EQ(1u, scenario().count(EntityKind::Platform));
  EXPECT_TRUE(engine_->satellites().empty());
  // The thread was stopped: a tick takes nothing
  EXPECT_EQ(0, engine_->idle());
  EXPECT_EQ(1u, pointsOf("EARLIER").size());
}

TEST_F(EngineTest, FilesThatGiveNoSatelliteAreRefused)
{
  prefs_.tleFile = dir_.write("none.tle", "");
  EXPECT_NE(0, newEngine().connectToTLE());
  EXPECT_EQ("No satellite could be read from the element-set file \"" + prefs_.tleFile +
    "\": no element set in the file\n", engine_->errorText());
  EXPECT_FALSE(scenario().initialized());
  EXPECT_EQ((std::vector<std::string>{ "Connecting to TLE Feed...", "" }), core().statusLine().history());

  prefs_.tleFile = dir_.write("missing.tle", "") + ".not-there";
  EXPECT_NE(0, newEngine().connectToTLE());
  EXPECT_EQ("No satellite could be read from the element-set file \"" + prefs_.tleFile +
    "\": the file cannot be opened\n", engine_->errorText());

  // A folder named as the file
  prefs_.tleFile = dir_.path();
  EXPECT_NE(0, newEngine().connectToTLE());
  EXPECT_EQ("No satellite could be read from the element-set file \"" + prefs_.tleFile +
    "\": it is a folder, not a file\n", engine_->errorText());

  // Every set bad: the first fault with its line, and how many more there are
  const std::string good = orbitarTest::setText(orbitarTest::readSets("sgp4_wgs84.tle").at("28872"));
  std::string bad = good;
  bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';  // line 2's checksum
  prefs_.tleFile = dir_.write("bad.tle", bad + bad + bad);
  EXPECT_NE(0, newEngine().connectToTLE());
  EXPECT_EQ("No satellite could be read from the element-set file \"" + prefs_.tleFile +
    "\": Error processing TLE file, wrong checksum (column 69) in second TLE line at line 3 "
    "(and 2 more bad element sets)\n", engine_->errorText());

  // Element sets that read, none of which propagates now
  const ElementSet decayed = orbitarTest::readSets("sgp4_wgs84.tle").at("28872");
  prefs_.tleFile = dir_.write("decayed.tle", orbitarTest::setText(decayed));
  EXPECT_EQ(1, newEngine().connectToTLE());
  EXPECT_EQ("No satellite of " + prefs_.tleFile + " could be propagated\n", engine_->errorText());
  EXPECT_FALSE(scenario().initialized());
  EXPECT_EQ(0, engine_->idle());
}

TEST_F(EngineTest, RefusedPlatformsGetNothing)
{
  // A host that refuses every platform
  host().serve(PIData::PI_SERVICE_CREATE_OBJECT, korvStandin::RecordKind::DataStruct,
    [](korvStandin::ServiceRequest& request) -> void* {
      request.as<PIData::PI_DATA_STRUCT>().id = 0;
      return nullptr;
    },
    "refusing");
  prefs_.addFootprint = true;
  ASSERT_EQ(0, connect());
  ASSERT_EQ(2u, engine_->satellites().size());
  for (const auto& entry : engine_->satellites())
    EXPECT_EQ(0u, entry.second.hostId);
  EXPECT_TRUE(display().views().camera("MainView").tether.empty());
  EXPECT_TRUE(journal().withId(418).empty());
  EXPECT_TRUE(scenario().genericData(0).empty());

  journal().clear();
  ASSERT_EQ(0, engine_->idle());
  EXPECT_TRUE(journal().withId(PIData::PI_SERVICE_ADD_DATA_POINT).empty());
}

// A satellite's platform that the host removed (a person, another plug-in) gets nothing more:
// the host names each request about an entity it does not have ("... refused: unknown entity
// N"); the other satellites fly on
TEST_F(EngineTest, APlatformTheHostRemovedIsAskedNothingMore)
{
  prefs_.addFootprint = true;
  ASSERT_EQ(0, connect());
  const unsigned long gone = scenario().findByName(EntityKind::Platform, "ISS");
  ASSERT_NE(0u, gone);
  std::ostringstream console;
  host().setConsole(&console);
  PIData::removePlatformBeamOrGate(gone, false);
  ASSERT_EQ(nullptr, scenario().entity(gone));
  engine_->entityRemoved(gone);  // what the plug-in does with the host's event
  for (int tick = 0; tick < 3; ++tick)
  {
    clock_.advance(1.0);
    ASSERT_TRUE(gate_->step());
    ASSERT_EQ(0, engine_->idle());
  }
  host().setConsole(nullptr);
  EXPECT_EQ(std::string::npos, console.str().find("refused")) << console.str();
  EXPECT_EQ(5u, pointsOf("COPY").size()) << "the first pass and three more";
  for (const auto& entry : engine_->satellites())
  {
    if (entry.second.hostId == 0)
    {
      EXPECT_EQ(0u, entry.second.projectorId);
    }
  }
}

// Another plug-in replaces the scenario (kestrix with DIS_AppendScenario FALSE starts its own
// at the first DIS data): the satellites went with the old one. The engine hears of it (event
// 3, while the old scenario is still there), sends nothing more for them and says the
// connection is lost; the scenario this engine replaces itself when connecting is no loss
TEST_F(EngineTest, AScenarioReplacedByAnotherPlugInTakesTheSatellitesAndNothingIsAskedAboutThem)
{
  prefs_.addFootprint = true;
  host().addEventListener([this](int event, void*) {
    if (event == 3 && engine_)
      engine_->scenarioDeleted();  // what the plug-in does with the host's event
  });
  // A scenario of a person's, not live: connecting replaces it
  existingScenario(PIData::PI_CLOCKMODE_STEP);
  ASSERT_EQ(0, connect());
  EXPECT_FALSE(engine_->scenarioLost());
  clock_.advance(1.0);
  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  std::vector<unsigned long> gone;
  for (const auto& entry : engine_->satellites())
    gone.push_back(entry.second.hostId);
  ASSERT_EQ(2u, gone.size());

  std::ostringstream console;
  host().setConsole(&console);
  PIData::deleteScenario();
  PIData::initializeScenario("127.0.0.1", 3000, PIData::PINetworkProtocol_t(0), true);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, 0.0);
  EXPECT_TRUE(engine_->scenarioLost());
  journal().clear();
  for (int tick = 0; tick < 3; ++tick)
  {
    clock_.advance(1.0);
    ASSERT_TRUE(gate_->step());
    ASSERT_EQ(0, engine_->idle());
  }
  host().setConsole(nullptr);
  EXPECT_EQ("", console.str());
  for (const auto& entry : journal().entries())
  {
    for (const unsigned long id : gone)
    {
      EXPECT_NE(id, entry.sent.id) << "service " << entry.serviceId;
    }
  }
  for (const auto& entry : engine_->satellites())
  {
    EXPECT_EQ(0u, entry.second.hostId);
    EXPECT_EQ(0u, entry.second.projectorId);
  }
  // The new scenario is not the engine's: stopping leaves its clock alone
  gate_->open();
  ASSERT_EQ(0, engine_->stop());
  EXPECT_EQ(PIData::PI_CLOCKMODE_FREEWHEEL, PIData::clockGetMode());
}

TEST_F(EngineTest, FootprintsFollowTheAntenna)
{
  prefs_.addFootprint = true;
  ASSERT_EQ(0, connect());
  const Entity& iss = platformNamed("ISS");
  const auto beams = scenario().list(EntityKind::Beam, iss.id());
  ASSERT_EQ(1u, beams.size());
  const Entity& beam = *scenario().entity(beams[0]);
  const auto& beamHeader = beam.as<korvStandin::BeamData>()->header;
  EXPECT_EQ("ISS ProjBeam", beamHeader.name);
  EXPECT_NEAR(0.56783 * DEG, beamHeader.horizontalBeamWidth, 1e-5 * DEG);
  EXPECT_NEAR(2.08204 * DEG, beamHeader.verticalBeamWidth, 1e-5 * DEG);
  EXPECT_EQ(0.0, beamHeader.azimuthOffset);
  EXPECT_EQ(0.0, beamHeader.elevationOffset);
  EXPECT_EQ(10, beamHeader.type);
  EXPECT_EQ(0u, beamHeader.targetPlatform);
  const PIData::PIBeamPoint& beamPoint = beam.as<korvStandin::BeamData>()->points.points().at(0);
  EXPECT_DOUBLE_EQ(90.0 * DEG, beamPoint.azimuth);
  EXPECT_DOUBLE_EQ(-40.0 * DEG, beamPoint.elevation);
  EXPECT_EQ(0.01, beamPoint.length);
  EXPECT_EQ(1, beam.initialStatus());
  ASSERT_EQ(1u, beam.attributes().colors.size());
  EXPECT_EQ(0xFFFFFF0Au, beam.attributes().colors.points()[0].value);

  const auto projectors = scenario().list(EntityKind::Projector, beam.id());
  ASSERT_EQ(1u, projectors.size());
  const Entity& projector = *scenario().entity(projectors[0]);
  const auto* projectorData = projector.as<korvStandin::ProjectorData>();
  EXPECT_EQ("ISS Footprint", projectorData->header.name);
  EXPECT_EQ("dot.png", projectorData->rasterFileName);
  ASSERT_EQ(1u, projectorData->points.size());
  EXPECT_NEAR(0.56783, projectorData->points.points()[0].fov, 1e-5);
  EXPECT_EQ(pointsOf("ISS").front().time, projectorData->points.points()[0].time);
  ASSERT_EQ(1u, projector.attributes().statuses.size());
  EXPECT_EQ(1, projector.attributes().statuses.points()[0].value);

  // A width change under 0.1 rad sends nothing: 50 cm gives 0.109 rad
  prefs_.antLen = 50.0;
  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(1u, projectorData->points.size());
  // 40 cm gives 0.136 rad: sent once, in degrees
  prefs_.antLen = 40.0;
  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  ASSERT_EQ(2u, projectorData->points.size());
  EXPECT_NEAR(299792458.0 / 5.5e9 / 0.4 / DEG, projectorData->points.points()[1].fov, 1e-9);
  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2u, projectorData->points.size());
}

TEST_F(EngineTest, AFootprintShowsItsGraphic)
{
  prefs_.addFootprint = true;
  prefs_.footprintFile = "/data/spot.png";
  ASSERT_EQ(0, connect());
  for (unsigned long id : scenario().list(EntityKind::Projector))
    EXPECT_EQ("/data/spot.png", scenario().entity(id)->as<korvStandin::ProjectorData>()->rasterFileName);
  EXPECT_EQ(2u, scenario().count(EntityKind::Projector));
}

TEST_F(EngineTest, EachTickAddsThePositionsOfThePassesSinceTheLast)
{
  ASSERT_EQ(0, connect());
  EXPECT_EQ(1u, pointsOf("ISS").size());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2u, pointsOf("ISS").size());
  EXPECT_EQ(2u, pointsOf("COPY").size());

  // Two passes, one tick
  clock_.advance(1.5);
  ASSERT_TRUE(gate_->step());
  clock_.advance(1.0);
  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  for (const char* name : { "ISS", "COPY" })
  {
    const auto& points = pointsOf(name);
    ASSERT_EQ(4u, points.size());
    EXPECT_NEAR(START - UNIX_2008 + 1.5, points[2].time, 1e-6);
    EXPECT_NEAR(START - UNIX_2008 + 2.5, points[3].time, 1e-6);
    EXPECT_EQ(PIData::PI_COORDSYS_LLA, points[3].frame.coordSystem);
  }
  // A tick without a pass adds nothing
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(4u, pointsOf("ISS").size());
}

TEST_F(EngineTest, TheServerStatusFollowsTheDataFlow)
{
  ASSERT_EQ(0, connect());
  EXPECT_EQ(2, core().server().status());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2, core().server().status());

  clock_.advance(59.0);
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2, core().server().status());
  clock_.advance(2.0);  // more than 60 s without a batch
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(0, core().server().status());
  clock_.advance(30.0);
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(0, core().server().status());

  ASSERT_TRUE(gate_->step());
  ASSERT_EQ(0, engine_->idle());
  EXPECT_EQ(2, core().server().status());
}

TEST_F(EngineTest, PositionsWithoutAScenarioFailTheTick)
{
  ASSERT_EQ(0, connect());
  PIData::deleteScenario();
  EXPECT_EQ(-1, engine_->idle());
  EXPECT_EQ("", engine_->errorText());
}

TEST_F(EngineTest, DisconnectingLeavesTheSatellitesInTheHost)
{
  prefs_.addFootprint = true;
  ASSERT_EQ(0, connect());
  gate_->open();
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, engine_->disconnect());
  EXPECT_EQ("Stopped the TLE thread\n", testing::internal::GetCapturedStdout());
  EXPECT_TRUE(engine_->satellites().empty());
  EXPECT_EQ(2u, scenario().count(EntityKind::Platform));
  EXPECT_EQ(2u, scenario().count(EntityKind::Beam));
  EXPECT_EQ(2u, scenario().count(EntityKind::Projector));
  EXPECT_EQ(korvStandin::ClockMode::FreeWheel, scenario().clock().mode());

  // A live scenario refuses a new connection that does not append
  EXPECT_EQ(1, newEngine().connectToTLE());
  EXPECT_EQ("Must append to an active scenario\n", engine_->errorText());

  // Stopping resets the clock of the scenario the engine made
  gate_->open();
  engine_.reset();
  PIData::deleteScenario();
  ASSERT_EQ(0, connect());
  gate_->open();
  engine_->stop();
  EXPECT_EQ(korvStandin::ClockMode::Step, scenario().clock().mode());
  EXPECT_FALSE(scenario().clock().playing());
  // Now a new connection replaces the scenario
  ASSERT_EQ(0, connect());
  EXPECT_EQ(2u, scenario().count(EntityKind::Platform));
}
