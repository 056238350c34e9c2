// The host's zone service and plug-ins that go: a plug-in unloaded while its zone
// manager is still alive leaves no listener behind that a later zone change would
// call into its unloaded code.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geofilter/GeoFilterClient.h"
#include "standin/host/Families.h"
#include "standin/host/geofilter/GeoFilterFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
// Counts what its zone manager tells it.
class Heard : public UTILS::GeoFilterManagerListener
{
public:
  void filterAdded(const UTILS::GeoFilter*) override { ++count; }
  void filterRemoved(const UTILS::GeoFilter*) override { ++count; }
  void clearedAll() override { ++count; }
  void filterPointerChange(const UTILS::GeoFilter*, const UTILS::GeoFilter*) override { ++count; }
  void filterUpdated(const UTILS::GeoFilter*) override { ++count; }
  int count = 0;
};

class ZoneServiceUnload : public korvStandin::HostFixture
{
protected:
  korvStandin::GeoFilterService& service() { return host().family<korvStandin::GeoFilterFamily>()->service(); }

  UTILS::GeoFilter* circle(const std::string& name)
  {
    UTILS::GeoFilter* zone = service().createFilter(UTILS::GeoFilter::GEO_FILTER_CIRCLE);
    zone->setName(name);
    return zone;
  }
};

TEST_F(ZoneServiceUnload, AnUnloadedPluginsListenersLeaveTheService)
{
  // The plug-in's zone manager connects and listens to the service.
  auto* manager = new PluginUtils::GeoFilterManagerService;
  Heard heard;
  manager->addListener(&heard);
  ASSERT_TRUE(manager->connected());
  ASSERT_EQ(service().listeners().size(), 1u);
  ASSERT_EQ(service().addFilter(circle("Harbour")), 0);
  EXPECT_EQ(heard.count, 1);

  // Unloaded with the manager still alive: its listener goes first, and the next
  // zone change reaches none of its code.
  host().forgetPlugin(pluginHandle());
  EXPECT_TRUE(service().listeners().empty());
  ASSERT_EQ(service().addFilter(circle("Port")), 0);
  EXPECT_EQ(heard.count, 1);

  // Another plug-in's listeners stay.
  int other = 0;
  host().forgetPlugin(&other);
  delete manager;
  EXPECT_TRUE(service().listeners().empty());
}

TEST_F(ZoneServiceUnload, AnotherPluginsListenersStay)
{
  PluginUtils::GeoFilterManagerService manager;
  ASSERT_TRUE(manager.connected());
  int other = 0;
  host().forgetPlugin(&other);
  EXPECT_EQ(service().listeners().size(), 1u);
}

// Zones the host keeps whose code is in a library that is about to be closed are removed
// while that code is still loaded (their destructor is in it); zones of other code stay.
// The zones here are made by this program's code, so "the library" is this program.
void codeOfThisProgram() {}

TEST_F(ZoneServiceUnload, ZonesMadeByALibraryThatGoesAreRemovedFirst)
{
  ASSERT_EQ(service().addFilter(circle("Harbour")), 0);
  ASSERT_EQ(service().addFilter(circle("Port")), 0);
  Heard heard;
  PluginUtils::GeoFilterManagerService watcher;
  watcher.addListener(&heard);

  // A library whose code made none of them (the C library): nothing changes.
  host().forgetPluginCode(reinterpret_cast<const void*>(&std::abort));
  EXPECT_EQ(service().getGeoFilters().size(), 2u);
  EXPECT_EQ(heard.count, 0);

  // The library that made them: both go, and the listeners that stay hear of it.
  host().forgetPluginCode(reinterpret_cast<const void*>(&codeOfThisProgram));
  EXPECT_TRUE(service().getGeoFilters().empty());
  EXPECT_EQ(heard.count, 2);
}
}
