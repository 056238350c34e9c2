// The client of the shared geo-filter service and the zone manager backed by it,
// against the stand-in host's service.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "geofilter/GeoFilterClient.h"
#include "geofilter/tests/host/GeoFilterHostTest.h"
#include "standin/host/common_core/CommonCoreFamily.h"

namespace
{
using geoHostTest::circle;
using geoHostTest::EventLog;
using PluginUtils::GeoFilterManagerService;

using Events = std::vector<std::string>;

// A provider of the service name whose interface object the test chooses.
class FakeProvider : public PICommon::Service
{
public:
  // The provider borrows the object and hands it back unchanged, null included, so a test can
  // offer the service name with nothing behind it. The object has to outlive the registration.
  explicit FakeProvider(PICommon::BindableInterface* object) : object_(object) {}
  PICommon::BindableInterface* getInterface() override { return object_; }
  std::string getName() const override { return PluginClient::Interfaces::GEO_FILTER_SERVICE_NAME; }

private:
  PICommon::BindableInterface* object_;
};

// An object of another type under the service's name.
class NotZones : public PICommon::BindableInterface
{
};

// A service that notes when listeners leave it, against the host's journal.
class WatchedZones : public PICommon::BindableInterface, public UTILS::GeoFilterInterface
{
public:
  // The journal is held by reference, so its size can be read at the moment a listener leaves
  // rather than after the test's actions are over.
  explicit WatchedZones(korvStandin::RequestJournal& journal) : journal_(journal) {}
  // The zone operations are stubs: they answer 1, the result with which a zone stays with its
  // caller, and keep nothing. Listener traffic is what this class records.
  UTILS::GeoFilter* createFilter(UTILS::GeoFilter::GeoFilterType_t) override { return nullptr; }
  int addFilter(UTILS::GeoFilter*) override { return 1; }
  void removeFilter(const UTILS::GeoFilter*) override {}
  int replaceFilter(const UTILS::GeoFilter*, UTILS::GeoFilter*) override { return 1; }
  int setVisible(const UTILS::GeoFilter*, bool) override { return 1; }
  void clearFilters() override {}
  std::vector<UTILS::GeoFilter*> getGeoFilters() const override { return {}; }
  UTILS::GeoFilter* geoFilter(const std::string&) const override { return nullptr; }
  void addListener(UTILS::GeoFilterServerListener* listener) override { listeners.push_back(listener); }
  void removeListener(UTILS::GeoFilterServerListener* listener) override
  {
    // The size is taken on arrival, as a position in the journal: 0 means that no host call had
    // been recorded since the journal was last cleared.
    removedAtJournalSize = journal_.size();
    // This drops all registrations of the listener at once, unlike the manager, where one removal
    // undoes one registration.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
  }

  std::vector<UTILS::GeoFilterServerListener*> listeners;
  // It starts at 0, the same value an early departure leaves, so a check of it proves something
  // only together with a check that the list is empty.
  std::size_t removedAtJournalSize = 0;

private:
  korvStandin::RequestJournal& journal_;
};

class ManagerServiceTest : public geoHostTest::GeoFilterHostTest
{
protected:
  // Through the broker a test registers its own provider under the service's name, in place of the
  // host's.
  korvStandin::ServiceBroker& broker() { return host().family<korvStandin::CommonCoreFamily>()->services(); }
};

TEST_F(ManagerServiceTest, BeforeTheServiceConnectsNothingIsTakenOver)
{
  // The fixture starts with the service on offer and a manager connects during construction, so
  // the withdrawal has to come first.
  ASSERT_EQ(0, geoFamily().withdraw());
  GeoFilterManagerService manager;
  EventLog log;
  manager.addListener(&log);
  EXPECT_FALSE(manager.connected());
  EXPECT_TRUE(manager.getGeoFilters().empty());
  EXPECT_EQ(nullptr, manager.geoFilter("Harbour"));
  std::unique_ptr<UTILS::GeoFilter> zone(circle("Harbour"));
  EXPECT_EQ(1, manager.addFilter(zone.get()));  // still ours: the unique_ptr deletes it
  EXPECT_EQ(1, manager.replaceFilter(zone.get(), zone.get()));
  EXPECT_EQ(1, manager.setVisible(zone.get(), false));
  manager.removeFilter(zone.get());
  manager.clearFilters();
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(service().getGeoFilters().empty());
  // The log is declared after the manager and so is destroyed before it; without this removal the
  // manager would be left with a pointer to a dead listener.
  manager.removeListener(&log);
}

TEST_F(ManagerServiceTest, AtConnectionEarlierListenersHearEveryZoneInOrder)
{
  // The names are deliberately not alphabetical, so that the order of adding can be told from a
  // sorted one.
  for (const char* name : {"Charlie", "Alpha", "Bravo"})
    ASSERT_EQ(0, service().addFilter(circle(name)));
  ASSERT_EQ(0, geoFamily().withdraw());
  GeoFilterManagerService manager;
  EventLog first;
  EventLog second;
  manager.addListener(&first);
  manager.addListener(&second);
  manager.addListener(&first);  // twice: hears twice
  ASSERT_EQ(0, geoFamily().offer());
  EXPECT_TRUE(manager.connected());
  // The pairs show that the manager goes zone by zone and tells all listeners of one zone before
  // the next. Going listener by listener would give Charlie, Alpha, Bravo and then the three
  // again.
  EXPECT_EQ((Events{"added Charlie", "added Charlie", "added Alpha", "added Alpha", "added Bravo", "added Bravo"}),
            first.events);
  EXPECT_EQ((Events{"added Charlie", "added Alpha", "added Bravo"}), second.events);

  // One removal drops one registration.
  manager.removeListener(&first);
  first.events.clear();
  // The removal is made at the service, not through the manager, and is still reported. With one
  // of the two registrations left it is heard once.
  service().removeFilter(service().geoFilter("Alpha"));
  EXPECT_EQ((Events{"removed Alpha"}), first.events);
  manager.removeListener(&first);
  manager.removeListener(&second);
}

TEST_F(ManagerServiceTest, ZoneOperationsGoToTheServiceAndComeBackAsItsReports)
{
  GeoFilterManagerService manager;
  ASSERT_TRUE(manager.connected());
  EventLog log;
  manager.addListener(&log);

  // A raw pointer, because a result of 0 from addFilter hands the zone over; the refused twin
  // below stays with its unique_ptr.
  UTILS::GeoFilter* harbour = circle("Harbour");
  EXPECT_EQ(0, manager.addFilter(harbour));
  std::unique_ptr<UTILS::GeoFilter> twin(circle("Harbour"));
  EXPECT_EQ(1, manager.addFilter(twin.get()));  // the name is taken
  EXPECT_EQ(harbour, manager.geoFilter("Harbour"));
  EXPECT_EQ(1u, manager.getGeoFilters().size());

  UTILS::GeoFilter* port = circle("Port");
  // From here on harbour belongs to the past: the service holds port instead, and the old pointer
  // is not used again.
  EXPECT_EQ(0, manager.replaceFilter(harbour, port));
  EXPECT_EQ(0, manager.setVisible(port, false));
  EXPECT_FALSE(port->isVisible());
  ASSERT_EQ(0, manager.addFilter(circle("Bay")));
  manager.removeFilter(manager.geoFilter("Bay"));
  manager.clearFilters();
  // The refused twin leaves no event. Clearing while Port is still there reports one "cleared" and
  // no "removed Port".
  EXPECT_EQ((Events{"added Harbour", "pointer Harbour->Port", "updated Port", "updated Port", "added Bay",
                    "removed Bay", "cleared"}),
            log.events);
  EXPECT_TRUE(service().getGeoFilters().empty());
  manager.removeListener(&log);
}

TEST_F(ManagerServiceTest, DisconnectionClearsOnceEvenWithoutZones)
{
  GeoFilterManagerService manager;
  EventLog log;
  manager.addListener(&log);
  ASSERT_EQ(0, geoFamily().withdraw());
  EXPECT_EQ((Events{"cleared"}), log.events);
  EXPECT_FALSE(manager.connected());
  EXPECT_TRUE(service().listeners().empty());  // the relay left the service

  // Back again: announced anew, and reports flow again.
  ASSERT_EQ(0, service().addFilter(circle("Harbour")));
  ASSERT_EQ(0, geoFamily().offer());
  EXPECT_EQ((Events{"cleared", "added Harbour"}), log.events);
  // A count of exactly one shows that reconnecting registered the relay once more without leaving
  // a second registration behind.
  EXPECT_EQ(1u, service().listeners().size());
  manager.removeListener(&log);
}

TEST_F(ManagerServiceTest, AnObjectOfAnotherTypeOrNoObjectLeavesTheManagerWaiting)
{
  ASSERT_EQ(0, geoFamily().withdraw());
  NotZones notZones;
  // The casts give both list elements one type; a NotZones pointer and a bare nullptr would not
  // form a list the loop can deduce.
  for (PICommon::BindableInterface* object : {static_cast<PICommon::BindableInterface*>(&notZones),
                                              static_cast<PICommon::BindableInterface*>(nullptr)})
  {
    SCOPED_TRACE(object ? "another type" : "no object");
    FakeProvider provider(object);
    ASSERT_EQ(0, broker().registerService(&provider, nullptr));
    GeoFilterManagerService manager;
    EventLog log;
    manager.addListener(&log);
    EXPECT_FALSE(manager.connected());
    std::unique_ptr<UTILS::GeoFilter> zone(circle("Harbour"));
    EXPECT_EQ(1, manager.addFilter(zone.get()));
    EXPECT_TRUE(log.events.empty());
    manager.removeListener(&log);
    // The broker has to let go of the provider before it goes out of scope, and the name must be
    // free for the next round.
    ASSERT_EQ(0, broker().unregisterService(&provider));
  }
}

TEST_F(ManagerServiceTest, TheClientFollowsWhatTheHostHandsIt)
{
  PluginUtils::GeoFilterClient client;
  EXPECT_EQ(nullptr, client.getInterface());
  EXPECT_EQ(0, client.bind());
  EXPECT_EQ(static_cast<UTILS::GeoFilterInterface*>(&service()), client.getInterface());
  client.onServiceConnected(nullptr);  // nothing changes
  EXPECT_EQ(static_cast<UTILS::GeoFilterInterface*>(&service()), client.getInterface());
  NotZones notZones;
  // An object of the wrong type drops the interface held so far, whereas the null above left it in
  // place.
  client.onServiceConnected(&notZones);
  EXPECT_EQ(nullptr, client.getInterface());
  // The interface is set again so that the null after unbind is the work of unbind and not left
  // over from the wrong object.
  client.onServiceConnected(&service());
  EXPECT_EQ(0, client.unbind());
  EXPECT_EQ(nullptr, client.getInterface());
  EXPECT_EQ(1, client.unbind());  // no longer bound: the host's answer
  // One bind (0) and two unbinds (1): the second unbind reaches the host even though it fails,
  // while the direct onServiceConnected calls add no entry.
  EXPECT_EQ((std::vector<int>{0, 1, 1}), namedServiceCalls());
  for (const auto& entry : journal().withId(322))
    EXPECT_EQ(std::vector<std::string>{"voskkorvid/PluginClient/GeoFilterService/1.4"}, entry.sent.strings);
}

TEST_F(ManagerServiceTest, DestructionLeavesTheServiceBeforeUnbinding)
{
  ASSERT_EQ(0, geoFamily().withdraw());
  WatchedZones zones(journal());
  FakeProvider provider(&zones);
  ASSERT_EQ(0, broker().registerService(&provider, nullptr));
  {
    // The inner scope makes the manager's destructor run at its closing brace, while zones and
    // provider are still alive to observe it.
    GeoFilterManagerService manager;
    ASSERT_TRUE(manager.connected());
    ASSERT_EQ(1u, zones.listeners.size());
    // Clearing drops the entries of the bind, so what the journal holds afterwards comes from the
    // destruction.
    journal().clear();
  }
  EXPECT_TRUE(zones.listeners.empty());
  EXPECT_EQ(0u, zones.removedAtJournalSize);  // before any host call of the destruction
  EXPECT_EQ((std::vector<int>{1}), namedServiceCalls());
  ASSERT_EQ(0, broker().unregisterService(&provider));
}

TEST_F(ManagerServiceTest, TheServicesZonesAreInTheStateDump)
{
  // The radius differs from the 500 that circle() uses by default, so the dump must have read it
  // from this zone.
  ASSERT_EQ(0, service().addFilter(circle("Harbour", 10.0, 20.0, 750.0)));
  auto* polygon = new UTILS::GeoFilter2DPolygonImpl("Lagoon");
  polygon->setOrigin(geoHostTest::rad(1.0), geoHostTest::rad(2.0), 0.0);
  polygon->addVertex(geoHostTest::rad(1.0), geoHostTest::rad(2.0));
  ASSERT_EQ(0, service().addFilter(polygon));
  const nlohmann::json dump = nlohmann::json::parse(geoFamily().reportJson());
  EXPECT_TRUE(dump["offered"].get<bool>());
  ASSERT_EQ(2u, dump["zones"].size());
  EXPECT_EQ("Harbour", dump["zones"][0]["name"]);
  EXPECT_EQ("circle", dump["zones"][0]["type"]);
  EXPECT_DOUBLE_EQ(750.0, dump["zones"][0]["radiusMeters"].get<double>());
  EXPECT_EQ("polygon", dump["zones"][1]["type"]);
  // One addVertex gives one entry; the origin, set to the same place, is not counted as a vertex.
  EXPECT_EQ(1u, dump["zones"][1]["verticesRadRadMeters"].size());
}
}
