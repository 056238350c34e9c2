// The host's zone service and plug-ins that go: a plug-in unloaded while its zone
// manager is still alive leaves no listener behind that a later zone change would
// call into its unloaded code.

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
}
