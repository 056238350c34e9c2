/*
 * Prepares a host and a small scenario for range data tests, and reads the resulting widgets back
 * as plain strings. Set-up runs the base fixture, lends the host the test's FOX toolkit, then
 * initialises the scenario, so entities are made only after that. A platform comes first, because
 * its returned id is what beams, lasers and lobs attach to, and a beam's id is in turn what a gate
 * attaches to. The list helpers and the widget search only read the FOX window tree.
 */
#include "plugins/pairmeter/tests/PairmeterTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "standin/host/common_view/CommonViewFamily.h"
#include "standin/host/testing/CsvFixture.h"

namespace pairmeterTest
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
}

std::vector<std::vector<std::string>> readCsv(const std::string& name)
{
  // An unset variable gives a null pointer, which must not reach the std::string constructor; the
  // empty string used instead leaves the path as "/" plus the name.
  const char* dir = std::getenv("KORV_PAIRMETER_TESTDATA");
  bool opened = false;
  auto rows = korvTest::readCsvRows(std::string(dir != nullptr ? dir : "") + "/" + name, &opened);
  // A failed open marks the test as failed but does not stop it, so the caller still receives
  // whatever rows came back.
  EXPECT_TRUE(opened) << name;
  return rows;
}

void PairmeterTest::SetUp()
{
  korvStandin::HostFixture::SetUp();
  host().family<korvStandin::CommonViewFamily>()->windows().open(std::make_unique<BorrowedToolkit>());
  scenario().initialize(korvStandin::ScenarioSource{});
}

void PairmeterTest::TearDown()
{
  // Pending GUI events are handled here, ahead of the base fixture's teardown.
  foxtest::pump();
  korvStandin::HostFixture::TearDown();
}

std::uint64_t PairmeterTest::platform(const std::string& name, double latDeg, double lonDeg, double alt, double east,
                                      double north, double yawDeg)
{
  PIData::PIPlatformHeader header;
  header.name = name;
  const unsigned long id = PIData::createPlatform(&header, nullptr);
  EXPECT_NE(0u, id) << name;
  PIData::PIPlatformPoint point;
  point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
  // Angles are stored in radians while altitude passes through unchanged: a latitude of 36.85
  // degrees becomes about 0.643.
  point.position = PIData::PIPoint{latDeg * DEG, lonDeg * DEG, alt};
  point.velocity = PIData::PIPoint{east, north, 0.0};
  // Yaw is the first orientation component; the other two stay zero.
  point.orientation = PIData::PIPoint{yawDeg * DEG, 0.0, 0.0};
  point.time = 0.0;
  EXPECT_EQ(0, PIData::addDataPoint(id, &point)) << name;
  return id;
}

std::uint64_t PairmeterTest::beam(std::uint64_t host, const std::string& name)
{
  PIData::PIBeamHeader header;
  header.name = name;
  return PIData::createBeam(host, &header, nullptr, true);
}

std::uint64_t PairmeterTest::gate(std::uint64_t beam, const std::string& name)
{
  PIData::PIGateHeader header;
  header.name = name;
  return PIData::createGate(beam, &header, nullptr, true);
}

std::uint64_t PairmeterTest::laser(std::uint64_t host, const std::string& name)
{
  PIData::PILaserHeader header;
  header.name = name;
  return PIData::createLaser(host, &header, 0);
}

std::uint64_t PairmeterTest::lob(std::uint64_t host, const std::string& name)
{
  PIData::PILobHeader header;
  header.name = name;
  return PIData::createLob(host, &header);
}

void PairmeterTest::category(std::uint64_t id, const std::string& name, const std::string& value)
{
  // Time 0 matches the single point that platform() adds.
  PIData::PICategoryDataPoint point;
  point.time = 0.0;
  point.category = name;
  point.value = value;
  EXPECT_EQ(0, PIData::addCategoryData(id, &point));
}

std::vector<std::string> PairmeterTest::items(FX::FXList* list)
{
  std::vector<std::string> out;
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
    out.push_back(list->getItemText(i).text());
  return out;
}

std::vector<std::string> PairmeterTest::rows(FX::FXIconList* list)
{
  std::vector<std::string> out;
  for (FX::FXint i = 0; i < list->getNumItems(); ++i)
    out.push_back(list->getItemText(i).text());
  return out;
}

std::vector<std::string> PairmeterTest::cells(const std::string& row)
{
  std::vector<std::string> out;
  std::stringstream s(row);
  std::string cell;
  // An empty cell between two tabs is kept, but one after a final tab is not: "A\t\tB" gives three
  // cells, "A\tB\t" gives two, and an empty row gives none.
  while (std::getline(s, cell, '\t'))
    out.push_back(cell);
  return out;
}

FX::FXWindow* PairmeterTest::findLabelled(FX::FXWindow* window, const std::string& text)
{
  for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
  {
    // Classes derived from FXLabel, such as buttons, match too. Only the text before the first tab
    // is compared.
    if (child->isMemberOf(FXMETACLASS(FX::FXLabel)) &&
        static_cast<FX::FXLabel*>(child)->getText().section('\t', 0) == text.c_str())
      return child;
    if (child->isMemberOf(FXMETACLASS(FX::FXMenuCaption)) &&
        static_cast<FX::FXMenuCaption*>(child)->getText().section('\t', 0) == text.c_str())
      return child;
    // Depth first: a child's whole subtree is searched before its next sibling.
    if (FX::FXWindow* found = findLabelled(child, text))
      return found;
  }
  return nullptr;
}
}
