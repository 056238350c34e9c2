// The in-memory zone manager: what it takes over, what it refuses, and the
// reports its listeners hear.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geofilter/GeoFilterManagerLocal.h"
#include "geofilter/tests/GeoFilterTest.h"

namespace
{
using Events = std::vector<std::string>;

class Log : public UTILS::GeoFilterManagerListener
{
public:
  void filterAdded(const UTILS::GeoFilter* z) override { events.push_back("added " + z->getName()); }
  void filterRemoved(const UTILS::GeoFilter* z) override { events.push_back("removed " + z->getName()); }
  void clearedAll() override { events.push_back("cleared"); }
  void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* now) override
  {
    events.push_back("pointer " + old->getName() + "->" + now->getName());
  }
  void filterUpdated(const UTILS::GeoFilter* z) override { events.push_back("updated " + z->getName()); }
  Events events;
};

UTILS::GeoFilter* zone(const std::string& name)
{
  auto* circle = new UTILS::GeoFilterCircleImpl(name);
  circle->setOrigin(geoTest::rad(1.0), geoTest::rad(2.0), 0.0);
  return circle;
}

TEST(ManagerLocalTest, TakesZonesOverAndReportsEveryChange)
{
  UTILS::GeoFilterManagerLocal manager;
  Log log;
  manager.addListener(&log);
  manager.addListener(nullptr);
  UTILS::GeoFilter* harbour = zone("Harbour");
  ASSERT_EQ(0, manager.addFilter(harbour));
  ASSERT_EQ(0, manager.addFilter(zone("Bay")));
  UTILS::GeoFilter* port = zone("Port");
  EXPECT_EQ(0, manager.replaceFilter(harbour, port));
  EXPECT_EQ(0, manager.setVisible(port, false));
  EXPECT_FALSE(port->isVisible());
  manager.removeFilter(manager.geoFilter("Bay"));
  EXPECT_EQ(std::vector<UTILS::GeoFilter*>{port}, manager.getGeoFilters());
  manager.clearFilters();
  EXPECT_TRUE(manager.getGeoFilters().empty());
  EXPECT_EQ((Events{"added Harbour", "added Bay", "pointer Harbour->Port", "updated Port", "updated Port",
                    "removed Bay", "cleared"}),
            log.events);
}

TEST(ManagerLocalTest, RefusedZonesStayWithTheCaller)
{
  UTILS::GeoFilterManagerLocal manager;
  UTILS::GeoFilter* harbour = zone("Harbour");
  ASSERT_EQ(0, manager.addFilter(harbour));
  ASSERT_EQ(0, manager.addFilter(zone("Bay")));
  Log log;
  manager.addListener(&log);

  std::unique_ptr<UTILS::GeoFilter> twin(zone("Harbour"));
  std::unique_ptr<UTILS::GeoFilter> stranger(zone("Stranger"));
  std::unique_ptr<UTILS::GeoFilter> bay(zone("Bay"));
  EXPECT_EQ(1, manager.addFilter(nullptr));
  EXPECT_EQ(1, manager.addFilter(twin.get()));      // the name is taken
  EXPECT_EQ(1, manager.addFilter(harbour));         // already held
  EXPECT_EQ(1, manager.replaceFilter(stranger.get(), twin.get()));  // not held
  EXPECT_EQ(1, manager.replaceFilter(harbour, nullptr));
  EXPECT_EQ(1, manager.replaceFilter(harbour, bay.get()));  // another zone's name
  EXPECT_EQ(1, manager.setVisible(stranger.get(), false));
  manager.removeFilter(stranger.get());
  EXPECT_TRUE(log.events.empty());

  // The same name may replace the zone that has it.
  EXPECT_EQ(0, manager.replaceFilter(harbour, twin.release()));
  EXPECT_EQ((Events{"pointer Harbour->Harbour", "updated Harbour"}), log.events);
  EXPECT_EQ(nullptr, manager.geoFilter("Nowhere"));
}

TEST(ManagerLocalTest, NamesAreFreedAndTakenAsZonesComeAndGo)
{
  UTILS::GeoFilterManagerLocal manager;
  UTILS::GeoFilter* harbour = zone("Harbour");
  ASSERT_EQ(0, manager.addFilter(harbour));
  UTILS::GeoFilter* bay = zone("Bay");
  ASSERT_EQ(0, manager.addFilter(bay));

  // A replacement frees the old zone's name and takes its own.
  UTILS::GeoFilter* port = zone("Port");
  ASSERT_EQ(0, manager.replaceFilter(harbour, port));
  std::unique_ptr<UTILS::GeoFilter> secondPort(zone("Port"));
  EXPECT_EQ(1, manager.addFilter(secondPort.get()));
  UTILS::GeoFilter* newHarbour = zone("Harbour");
  ASSERT_EQ(0, manager.addFilter(newHarbour));

  // A removed zone's name is free again; the others stay taken.
  manager.removeFilter(bay);
  UTILS::GeoFilter* newBay = zone("Bay");
  ASSERT_EQ(0, manager.addFilter(newBay));
  std::unique_ptr<UTILS::GeoFilter> secondHarbour(zone("Harbour"));
  EXPECT_EQ(1, manager.addFilter(secondHarbour.get()));
  EXPECT_EQ((std::vector<UTILS::GeoFilter*>{port, newHarbour, newBay}), manager.getGeoFilters());

  // Clearing frees every name.
  manager.clearFilters();
  for (const char* name : {"Port", "Harbour", "Bay"})
    EXPECT_EQ(0, manager.addFilter(zone(name))) << name;
  EXPECT_EQ(3u, manager.getGeoFilters().size());
}

TEST(ManagerLocalTest, ListenersAreKeptByRegistration)
{
  UTILS::GeoFilterManagerLocal manager;
  Log log;
  manager.addListener(&log);
  manager.addListener(&log);
  ASSERT_EQ(0, manager.addFilter(zone("A")));
  manager.removeListener(&log);  // one registration goes
  ASSERT_EQ(0, manager.addFilter(zone("B")));
  manager.removeListener(&log);
  ASSERT_EQ(0, manager.addFilter(zone("C")));
  EXPECT_EQ((Events{"added A", "added A", "added B"}), log.events);

  // A new listener is not told of the zones already held.
  Log late;
  manager.addListener(&late);
  EXPECT_TRUE(late.events.empty());
}

// The manager's revision grows at every change of what it holds, a zone changed
// directly too, and never comes back to a number it gave (a zone with changes of its
// own that goes does not take them with it).
TEST(ManagerLocalTest, ItsRevisionGrowsAtEveryChangeOfWhatItHolds)
{
  UTILS::GeoFilterManagerLocal manager;
  std::vector<std::uint64_t> seen{manager.revision()};
  const auto grew = [&](const char* what) {
    EXPECT_GT(manager.revision(), seen.back()) << what;
    seen.push_back(manager.revision());
  };
  UTILS::GeoFilter* harbour = zone("Harbour");
  ASSERT_EQ(0, manager.addFilter(harbour));
  grew("added");
  harbour->setColor(0xff000080u);
  grew("a zone's colour set on the zone");
  UTILS::GeoFilter* bay = zone("Bay");
  ASSERT_EQ(0, manager.addFilter(bay));
  grew("another added");
  bay->setColor(1u);
  bay->setColor(2u);
  grew("its colour set twice");
  manager.removeFilter(bay);
  grew("removed after changes of its own");
  EXPECT_EQ(0, manager.setVisible(harbour, false));
  grew("hidden");
  UTILS::GeoFilter* port = zone("Port");
  EXPECT_EQ(0, manager.replaceFilter(harbour, port));
  grew("replaced by a zone with fewer changes");
  // A zone added as made, with no change of its own to count.
  UTILS::GeoFilter* fresh = new UTILS::GeoFilterCircleImpl("Fresh");
  EXPECT_EQ(fresh->revision(), 0u);
  EXPECT_EQ(0, manager.addFilter(fresh));
  grew("a zone added as made");
  EXPECT_EQ(1, manager.addFilter(nullptr));
  EXPECT_EQ(manager.revision(), seen.back()) << "a refused zone changes nothing";
  manager.clearFilters();
  grew("cleared");
}
}
