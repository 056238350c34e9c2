// Scenario files of the stand-in host: its own JSON dump loaded through the data
// services (417), the host events of a loaded and of a deleted scenario (2 and 3) and
// of removed entities (4), and the files it refuses.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/data/ScenarioReport.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using korvStandin::EntityKind;
using korvStandin::Scenario;

class ScenarioFiles : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "korv-scenario-load-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    host().addEventListener([this](int event, void* data) {
      events.push_back(event);
      if (event == 4 && data != nullptr)
        removedIds.push_back(*static_cast<const std::uint64_t*>(data));
      platformsWhenHeard.push_back(scenario().count(EntityKind::Platform));
    });
  }
  void TearDown() override
  {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    HostFixture::TearDown();
  }
  Scenario& scenario() { return host().family<korvStandin::DataFamily>()->scenario(); }
  std::string write(const std::string& name, const std::string& text)
  {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A scenario of two platforms, a beam on the second and generic data, dumped.
  std::string dumpOfAScenario()
  {
    PIData::initializeScenario("first", 0, PIData::PI_UNICAST, false);
    PIData::setReferenceYear(2020);
    PIData::setClassification("SECRET");
    scenario().clock().setBegin(0.0);
    scenario().clock().setEnd(7200.0);
    PIData::PIPlatformHeader header;
    header.name = "SHIP1";
    const unsigned long ship = PIData::createPlatform(&header, nullptr);
    header.name = "BANDIT1: fighter";
    const unsigned long bandit = PIData::createPlatform(&header, nullptr);
    for (double t : {0.0, 7200.0})
    {
      PIData::PIPlatformPoint p;
      p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
      p.position = {0.01, t / 720000.0, 5.0};
      p.time = t;
      PIData::addDataPoint(ship, &p);
      PIData::addDataPoint(bandit, &p);
    }
    PIData::PIBeamHeader beam;
    beam.name = "BANDIT1_RDR-A-12";
    PIData::PIBeamPoint point;
    point.azimuth = point.elevation = 0.0;
    point.length = 92600.0;
    point.time = 3000.0;
    const unsigned long beamId = PIData::createBeam(bandit, &beam, &point, true);
    PIData::PIGenericDataPoint gd;
    gd.time = 3000.0;
    gd.expireTime = -1.0;
    gd.tag = "RDR-A-12";
    gd.data = "On";
    PIData::createGenericData(bandit, &gd);
    EXPECT_NE(beamId, 0u);
    // What the plug-ins heard while it was built is not what the tests look at.
    events.clear();
    platformsWhenHeard.clear();
    return korvStandin::dumpScenarioJson(scenario());
  }

  std::string dir;
  std::vector<int> events;
  std::vector<std::size_t> platformsWhenHeard;
  std::vector<std::uint64_t> removedIds;
};
}

TEST_F(ScenarioFiles, ADumpLoadsBackAndThePlugInsHearOfIt)
{
  const std::string path = write("scenario.json", dumpOfAScenario());
  PIData::deleteScenario();
  EXPECT_EQ(events, std::vector<int>{3});
  EXPECT_EQ(platformsWhenHeard, std::vector<std::size_t>{2});  // heard before the deletion
  EXPECT_FALSE(PIData::isScenarioInitialized());
  EXPECT_EQ(scenario().count(), 0u);

  EXPECT_EQ(PIData::loadDataFile(path), 0);
  EXPECT_EQ(events, (std::vector<int>{3, 2}));
  EXPECT_EQ(platformsWhenHeard.back(), 2u);
  EXPECT_TRUE(PIData::isScenarioInitialized());
  EXPECT_EQ(PIData::getScenarioFileName(), path);
  EXPECT_EQ(PIData::getReferenceYear(), 2020);
  EXPECT_EQ(PIData::getClassification(), "SECRET");
  EXPECT_EQ(scenario().clock().end(), 7200.0);
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  ASSERT_EQ(platforms.size(), 2u);
  PIData::PIPlatformHeader header;
  ASSERT_FALSE(PIData::getHeader(platforms[1], &header));
  EXPECT_EQ(header.name, "BANDIT1: fighter");
  EXPECT_EQ(PIData::getEarliestTime(platforms[1]), 0.0);
  EXPECT_EQ(PIData::getLatestTime(platforms[1]), 7200.0);
  PIData::PIPlatformPoint p;
  PIData::PICoordReferenceFrame lla;
  lla.coordSystem = PIData::PI_COORDSYS_LLA;
  ASSERT_FALSE(PIData::getDataPoint(platforms[0], 3600.0, &p, PIData::PI_RETRIEVE_INTERPOLATE, lla));
  EXPECT_NEAR(p.position.y, 0.005, 1e-12);
  const unsigned long beam = PIData::findBeam("BANDIT1_RDR-A-12");
  ASSERT_NE(beam, 0u);
  EXPECT_EQ(PIData::getObjectHost(beam), platforms[1]);
  ASSERT_EQ(scenario().genericData(platforms[1]).size(), 1u);
  EXPECT_EQ(scenario().genericData(platforms[1])[0].data, "On");

  // Loading again replaces it: the plug-ins hear the old one go, then the new one.
  EXPECT_EQ(PIData::loadDataFile(path), 0);
  EXPECT_EQ(scenario().count(EntityKind::Platform), 2u);
  EXPECT_EQ(events, (std::vector<int>{3, 2, 3, 2}));
  EXPECT_EQ(platformsWhenHeard, (std::vector<std::size_t>{2, 2, 2, 2}));
}

TEST_F(ScenarioFiles, OtherDataFilesAreOnlyNamed)
{
  const std::string path = write("tracks.asi", "anything");
  EXPECT_EQ(PIData::loadDataFile(path), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(scenario().loadedDataFiles(), std::vector<std::string>{path});
  EXPECT_NE(PIData::loadDataFile(dir + "/missing.json"), 0);
}

TEST_F(ScenarioFiles, FilesThatAreNoScenarioChangeNothing)
{
  const std::string good = dumpOfAScenario();
  const std::size_t before = scenario().count();
  const struct
  {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{ not json"},
      {"empty", ""},
      {"no scenario part", R"({"clock": {"begin": 0, "end": 1}, "entities": []})"},
      {"a year out of range",
       R"({"scenario": {"referenceYear": 0, "description": "", "classification": "", "classificationColor": 0,
           "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1}, "entities": []})"},
      {"a name that is no text",
       R"({"scenario": {"referenceYear": 2020, "description": "", "classification": "", "classificationColor": 0,
           "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1},
           "entities": [{"id": 1, "kind": "platform", "hostId": 0, "header": {"name": 5}}]})"},
      {"a beam on nothing",
       R"({"scenario": {"referenceYear": 2020, "description": "", "classification": "", "classificationColor": 0,
           "origin": {"latRad": 0, "lonRad": 0, "altMeters": 0}}, "clock": {"begin": 0, "end": 1},
           "entities": [{"id": 2, "kind": "beam", "hostId": 9, "header": {"name": "b", "azimuthOffset": 0,
           "elevationOffset": 0, "horizontalBeamWidth": 0, "verticalBeamWidth": 0, "type": 0}, "points": []}]})"},
      {"a dump cut short", good.substr(0, good.size() / 2)},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_NE(PIData::loadDataFile(write("bad.json", c.text)), 0);
    EXPECT_EQ(scenario().count(), before);
    EXPECT_TRUE(PIData::isScenarioInitialized());
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(ScenarioFiles, RemovingAnEntityTellsThePlugInsOfEveryEntityRemoved)
{
  EXPECT_EQ(PIData::loadDataFile(write("scenario.json", dumpOfAScenario())), 0);
  events.clear();
  std::vector<unsigned long> platforms;
  PIData::getPlatformList(&platforms);
  ASSERT_EQ(platforms.size(), 2u);
  const unsigned long beam = PIData::findBeam("BANDIT1_RDR-A-12");
  ASSERT_NE(beam, 0u);
  // The beam first, then its platform; an unknown id tells nobody.
  PIData::removePlatformBeamOrGate(platforms[1], false);
  EXPECT_EQ(events, (std::vector<int>{4, 4}));
  EXPECT_EQ(removedIds, (std::vector<std::uint64_t>{beam, platforms[1]}));
  PIData::removePlatformBeamOrGate(platforms[1], false);
  EXPECT_EQ(events.size(), 2u);
  PIData::removePlatformBeamOrGate(platforms[0], true);
  EXPECT_EQ(removedIds.back(), platforms[0]);
  EXPECT_EQ(scenario().count(), 0u);
}
