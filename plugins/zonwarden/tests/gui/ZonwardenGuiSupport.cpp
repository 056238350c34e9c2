#include "plugins/zonwarden/tests/gui/ZonwardenGuiSupport.h"

#include "geofilter/GeoFilterClasses.h"
#include "plugins/zonwarden/Whitelist.h"
#include "plugins/zonwarden/WhitelistGroup.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/geofilter/GeoFilterFamily.h"

namespace zwGui
{
namespace
{
// The test main's toolkit lent to the host (the host would otherwise close it).
class BorrowedToolkit : public korvStandin::HostToolkit
{
public:
  void* application() override { return foxtest::toolkit()->application(); }
  void* mainWindow() override { return foxtest::toolkit()->mainWindow(); }
  void* pluginToolbar() override { return foxtest::toolkit()->pluginToolbar(); }
  void* pluginMenuPane() override { return foxtest::toolkit()->pluginMenuPane(); }
  void* mainWindowHandle() override { return foxtest::toolkit()->mainWindowHandle(); }
  void pumpEvents() override { foxtest::pump(); }
};

korvStandin::Scenario& scenarioOf(korvStandin::Host& host) { return host.family<korvStandin::DataFamily>()->scenario(); }
}

void GuiTest::SetUp()
{
  HostFixture::SetUp();
  host().family<korvStandin::CommonViewFamily>()->windows().open(std::make_unique<BorrowedToolkit>());
  scenarioOf(host()).initialize(korvStandin::ScenarioSource{});
  scenarioOf(host()).clock().setMode(korvStandin::ClockMode::FreeWheel, korvStandin::ScenarioClock::kNoStartTime);
  stage_ = std::make_unique<foxtest::Stage>(700, 600);
}

void GuiTest::TearDown()
{
  stage_.reset();  // the pages go before the engine they observe
  // Events left over from the closed windows are handled while the engine still exists.
  foxtest::pump();
  facade_.reset();
  HostFixture::TearDown();
}

void GuiTest::start() { facade_ = std::make_unique<GeoAlerts::AlertsFacade>(); }

unsigned long GuiTest::platform(const std::string& name, double latDeg, double lonDeg, bool placed)
{
  PIData::PIPlatformHeader header;
  header.name = name;
  const unsigned long id = scenarioOf(host()).create(0, korvStandin::PlatformData{header, {}});
  // Without a point the platform exists in the scenario but has no position yet.
  if (placed)
  {
    // At time 0: the host's current point at the start of the scenario.
    PIData::PIPlatformPoint point;
    point.position = PIData::PIPoint{latDeg * DEG, lonDeg * DEG, 0.0};
    point.time = 0.0;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    scenarioOf(host()).addPlatformPoint(id, point);
  }
  return id;
}

void GuiTest::move(unsigned long id, double latDeg, double lonDeg)
{
  PIData::PIPlatformPoint point;
  point.position = PIData::PIPoint{latDeg * DEG, lonDeg * DEG, 0.0};
  point.time = time_;
  // Every move gets a later time than the one before, whichever platform it is for: the first is
  // at 0.001, the next at 0.002, all after the starting points at 0.
  time_ += 0.001;
  point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
  scenarioOf(host()).addPlatformPoint(id, point);
}

UTILS::GeoFilter* GuiTest::zone(const std::string& name, double latDeg, double lonDeg, bool keepIn)
{
  auto* zone = new UTILS::GeoFilterCircleImpl(name);
  zone->setOrigin(latDeg * DEG, lonDeg * DEG, 0.0);
  zone->setRadius(500.0);
  zone->setInsideRegion(keepIn);
  // EXPECT rather than ASSERT, which can't be used in a function that returns a value; on a
  // failure the test goes on with the zone pointer.
  EXPECT_EQ(host().family<korvStandin::GeoFilterFamily>()->service().addFilter(zone), 0);
  return zone;
}

std::vector<std::string> GuiTest::rows(FX::FXIconList* list) const
{
  std::vector<std::string> out;
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
    out.push_back(list->getItemText(i).text());
  return out;
}

// Reads the entries from the engine and not from a list widget, so a test can check what was
// stored apart from what the page shows. Needs start() first.
std::vector<std::string> GuiTest::whitelists()
{
  std::vector<std::shared_ptr<GeoAlerts::Whitelist>> entries;
  facade_->whitelist()->entries(entries);
  std::vector<std::string> out;
  for (const auto& e : entries)
    out.push_back(e->listText());
  return out;
}
}
