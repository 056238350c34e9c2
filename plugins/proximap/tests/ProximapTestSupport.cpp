#include "plugins/proximap/tests/ProximapTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/display/PIKorvidPreferences.h"
#include "plugins/proximap/SRTPoint.h"
#include "standin/host/testing/CsvFixture.h"

namespace proximapTest
{
namespace
{
// The test main's toolkit lent to the host (the host would otherwise close it).
class BorrowedToolkit : public korvStandin::HostToolkit
{
public:
  // Each call asks foxtest for its toolkit anew and nothing is stored, so destroying this wrapper
  // leaves the real toolkit open.
  void* application() override { return foxtest::toolkit()->application(); }
  void* mainWindow() override { return foxtest::toolkit()->mainWindow(); }
  void* pluginToolbar() override { return foxtest::toolkit()->pluginToolbar(); }
  void* pluginMenuPane() override { return foxtest::toolkit()->pluginMenuPane(); }
  void* mainWindowHandle() override { return foxtest::toolkit()->mainWindowHandle(); }
  void pumpEvents() override { foxtest::pump(); }
};
}

std::string dataDir()
{
  // getenv gives null for an unset variable, and a string must not be built from null.
  const char* dir = std::getenv("KORV_PROXIMAP_TESTDATA");
  return dir != nullptr ? dir : "";
}

std::vector<std::vector<std::string>> readCsv(const std::string& name)
{
  // Tells a fixture without rows from one that could not be opened; both give an empty result.
  bool opened = false;
  auto rows = korvTest::readCsvRows(dataDir() + "/" + name, &opened);
  EXPECT_TRUE(opened) << name;
  return rows;
}

void ProximapTest::SetUp()
{
  // The base comes first because view() and scenario() both go through host().
  korvStandin::HostFixture::SetUp();
  view().windows().open(std::make_unique<BorrowedToolkit>());
  scenario().initialize(korvStandin::ScenarioSource{});
}

void ProximapTest::TearDown()
{
  // Handles events still waiting while the host they may refer to is still up.
  foxtest::pump();
  korvStandin::HostFixture::TearDown();
}

std::uint64_t ProximapTest::platform(const std::string& name, double latDeg, double lonDeg, double alt, double east,
                                     double north, double up)
{
  PIData::PIPlatformHeader header;
  header.name = name;
  const unsigned long id = PIData::createPlatform(&header, nullptr);
  EXPECT_NE(0u, id) << name;
  PIData::PIPlatformPoint point;
  point.frame = srtPointFrame(false);
  // Latitude and longitude become radians, so 90 degrees is stored as about 1.5708. The altitude
  // stays in metres.
  point.position = PIData::PIPoint{latDeg * DEG, lonDeg * DEG, alt};
  point.velocity = PIData::PIPoint{east, north, up};
  point.orientation = PIData::PIPoint{0.0, 0.0, 0.0};
  point.time = 0.0;
  EXPECT_EQ(0, PIData::addDataPoint(id, &point)) << name;
  return id;
}

void ProximapTest::move(std::uint64_t id, double latDeg, double lonDeg, double alt)
{
  // The old points go first; otherwise the new one would join them at the same time 0. The new
  // point has zero velocity, whatever the platform had before.
  EXPECT_EQ(0, PIData::flushEntityData(id, PIData::PI_FLUSH_TSPI));
  PIData::PIPlatformPoint point;
  point.frame = srtPointFrame(false);
  point.position = PIData::PIPoint{latDeg * DEG, lonDeg * DEG, alt};
  point.velocity = PIData::PIPoint{0.0, 0.0, 0.0};
  point.orientation = PIData::PIPoint{0.0, 0.0, 0.0};
  point.time = 0.0;
  EXPECT_EQ(0, PIData::addDataPoint(id, &point));
}

void ProximapTest::category(std::uint64_t id, const std::string& name, const std::string& value)
{
  PIData::PICategoryDataPoint point;
  point.time = 0.0;
  point.category = name;
  point.value = value;
  EXPECT_EQ(0, PIData::addCategoryData(id, &point));
}

void ProximapTest::setDrawFlag(std::uint64_t id, bool draw) { PIKorvid::setPrefDrawFlag(id, draw, true); }
}
