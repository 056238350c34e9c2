// Named services: providers and clients meeting through the host.

#include <string>
#include <vector>

#include "framework/binding/PIBase.h"
#include "framework/common/PINamedServices.h"
#include "framework/common/tests/core_services_table.h"
#include "standin/host/geofilter/GeoFilterFamily.h"

namespace
{
using coreServicesTest::CoreServicesTest;
using coreServicesTest::text;
using coreServicesTest::WrapperCase;

// The full text is the key under which provider and client find each other, so both sides must
// pass exactly the same name, version included.
const std::string kSmartRange = "voskkorvid/PluginClient/SmartRangeToolService/1.0";
const std::string kGeoFilter = "voskkorvid/PluginClient/GeoFilterService/1.4";

// It adds nothing to its base, but being a type of its own it lets the client's dynamic_cast tell
// this interface from others.
class SettingsInterface : public PICommon::BindableInterface
{
};

class TestService : public PICommon::Service
{
public:
  explicit TestService(std::string name) : name_(std::move(name)) {}
  // The pointer leads into the service object itself, so a client may use it only while the
  // service lives. The tests compare what a client kept with the address of this member.
  PICommon::BindableInterface* getInterface() override { return &interface_; }
  std::string getName() const override { return name_; }
  SettingsInterface interface_;

private:
  std::string name_;
};

// Keeps the interface it expects, as the plug-ins' clients do.
class TestClient : public PICommon::ServiceClient
{
public:
  // The event is noted even when the service is null, so a callback without an interface would
  // still show up. An interface of another type makes the cast give null, and kept then becomes
  // null as well.
  void onServiceConnected(PICommon::BindableInterface* service) override
  {
    events.push_back("connected");
    if (service != nullptr)
      kept = dynamic_cast<SettingsInterface*>(service);
  }
  void onServiceDisconnected() override
  {
    events.push_back("disconnected");
    // After this callback the provider may go away, so the pointer is dropped and not kept for a
    // later reconnection.
    kept = nullptr;
  }
  std::vector<std::string> events;
  SettingsInterface* kept = nullptr;
};

// A space goes in front of each name, so an empty list gives just the status, "0", and two names
// give "0 first second".
std::string namesText(int status, const std::vector<std::string>& names)
{
  std::string out = text(status);
  for (const std::string& n : names)
    out += " " + n;
  return out;
}

// The rows hold references to all three arguments, which must therefore outlive the returned
// vector.
std::vector<WrapperCase> namedRows(TestService& service, TestClient& client, std::vector<std::string>& names)
{
  // The record carries a void*, which keeps no type. The cast to the base class comes first so
  // that the address compared is that of the Service part, and likewise for ServiceClient below.
  const auto sentService = [&service](const korvStandin::RecordSnapshot& s) {
    EXPECT_EQ(s.pointers, std::vector<void*>{static_cast<PICommon::Service*>(&service)});
  };
  const auto sentClient = [&client](const korvStandin::RecordSnapshot& s) {
    EXPECT_EQ(s.pointers, std::vector<void*>{static_cast<PICommon::ServiceClient*>(&client)});
  };
  // The rows build on each other: a type can only be given to a registered service, the names
  // query needs that type, and unbind needs the bind before it. The first int selects the
  // operation, from 0 for bind to 5 for the names query, and the 1 after it matches the answer "1"
  // expected with no host.
  return {
      {"registerSelf", [&] { return text(service.registerSelf()); }, 322, true, {2, 1}, {}, {}, 1, "0", "1",
       sentService},
      {"registerServiceType", [&] { return text(PICommon::registerServiceType("settings", &service)); }, 322, true,
       {4, 1}, {}, {"settings"}, 1, "0", "1", sentService},
      {"getServiceNamesByServiceType",
       [&] {
         // The list is filled beforehand so that both outcomes can be seen: the host replaces the
         // content, while without a host it stays "as passed".
         names = {"as passed"};
         const int status = PICommon::getServiceNamesByServiceType("settings", &names);
         return namesText(status, names);
       },
       322, true, {5, 1}, {}, {"settings"}, 1, "0 " + kSmartRange, "1 as passed",
       [&names](const korvStandin::RecordSnapshot& s) { EXPECT_EQ(s.pointers, std::vector<void*>{&names}); }},
      {"bind", [&] { return text(client.bind(kSmartRange)); }, 322, true, {0, 1}, {}, {kSmartRange}, 1, "0", "1",
       sentClient},
      {"unbind", [&] { return text(client.unbind(kSmartRange)); }, 322, true, {1, 1}, {}, {kSmartRange}, 1, "0", "1",
       sentClient},
      {"unregisterSelf", [&] { return text(service.unregisterSelf()); }, 322, true, {3, 1}, {}, {}, 1, "0", "1",
       sentService},
  };
}

class NamedServicesTest : public CoreServicesTest
{
protected:
  // The stand-in host offers a geo-filter service of its own; these tests play that
  // service's provider themselves.
  void SetUp() override
  {
    // The base set-up has to run first, because the next line already uses the host. Withdrawing
    // the host's own service frees its name, as a second service under a taken name is refused.
    CoreServicesTest::SetUp();
    host().family<korvStandin::GeoFilterFamily>()->withdraw();
  }

  TestService service{kSmartRange};
  TestClient client;
};

TEST_F(NamedServicesTest, NamedServiceWrappersSendTheirRecordsAndReadTheHostsAnswers)
{
  std::vector<std::string> names;
  expectRequests(namedRows(service, client, names));
  // The provider's unregistering is the last row and comes after unbind, so no "disconnected" may
  // follow.
  EXPECT_EQ(client.events, std::vector<std::string>{"connected"}) << "bound while registered; unbind says nothing";
}

TEST_F(NamedServicesTest, NamedServiceWrappersAnswerTheirPresetsWithNoHost)
{
  std::vector<std::string> names;
  expectPresets(namedRows(service, client, names));
  EXPECT_TRUE(client.events.empty()) << "no host, no callback";
}

TEST_F(NamedServicesTest, ProviderAndClientMeetInEitherOrder)
{
  // Provider first: the client is connected while it binds.
  ASSERT_EQ(service.registerSelf(), 0);
  ASSERT_EQ(client.bind(kSmartRange), 0);
  EXPECT_EQ(client.events, std::vector<std::string>{"connected"});
  EXPECT_EQ(client.kept, &service.interface_);

  // Client first: connected when the provider registers.
  TestService later(kGeoFilter);
  TestClient early;
  // Binding to a name nobody provides yet is a success: the host keeps the binding and waits for a
  // provider.
  ASSERT_EQ(early.bind(kGeoFilter), 0);
  EXPECT_TRUE(early.events.empty());
  EXPECT_EQ(early.kept, nullptr);
  ASSERT_EQ(later.registerSelf(), 0);
  EXPECT_EQ(early.events, std::vector<std::string>{"connected"});
  EXPECT_EQ(early.kept, &later.interface_);
  EXPECT_EQ(client.events.size(), 1u) << "a client of another name is left alone";

  EXPECT_EQ(later.unregisterSelf(), 0);
  // The provider has already gone, yet unbind still answers 0, because the binding lasts until the
  // client gives it up. The pair below does the same for the other name.
  EXPECT_EQ(early.unbind(kGeoFilter), 0);
  EXPECT_EQ(service.unregisterSelf(), 0);
  EXPECT_EQ(client.unbind(kSmartRange), 0);
}

TEST_F(NamedServicesTest, UnregisteringDisconnectsEveryBoundClientAndRegisteringAgainReconnects)
{
  TestClient second;
  // Both clients bind before the provider exists, so the single registerSelf that follows has to
  // connect both.
  client.bind(kSmartRange);
  second.bind(kSmartRange);
  service.registerSelf();
  service.unregisterSelf();
  EXPECT_EQ(client.events, (std::vector<std::string>{"connected", "disconnected"}));
  EXPECT_EQ(second.events, (std::vector<std::string>{"connected", "disconnected"}));
  EXPECT_EQ(client.kept, nullptr);

  // Neither client binds again; the bindings survived the provider's absence, and registering is
  // enough to reconnect them.
  service.registerSelf();
  EXPECT_EQ(client.events.back(), "connected");
  client.unbind(kSmartRange);
  service.unregisterSelf();
  EXPECT_EQ(client.events.back(), "connected") << "an unbound client hears nothing more";
  EXPECT_EQ(second.events.back(), "disconnected");
  second.unbind(kSmartRange);
}

TEST_F(NamedServicesTest, AClientIsConnectedOnceHoweverOftenItBinds)
{
  service.registerSelf();
  client.bind(kSmartRange);
  // A repeated bind is answered as a success but brings no second callback, so a client need not
  // remember whether it has bound already.
  EXPECT_EQ(client.bind(kSmartRange), 0);
  EXPECT_EQ(client.events, std::vector<std::string>{"connected"});
  EXPECT_EQ(service.registerSelf(), 0) << "the same service registering again changes nothing";
  EXPECT_EQ(client.events, std::vector<std::string>{"connected"});
  client.unbind(kSmartRange);
  service.unregisterSelf();
}

TEST_F(NamedServicesTest, ASecondServiceUnderATakenNameIsRefused)
{
  TestService impostor(kSmartRange);
  service.registerSelf();
  client.bind(kSmartRange);
  EXPECT_EQ(impostor.registerSelf(), 1);
  // Unregistering goes by the service object and not just by its name. Otherwise the refused
  // service could remove the one that rightfully holds the name.
  EXPECT_EQ(impostor.unregisterSelf(), 1) << "it was never registered";
  EXPECT_EQ(client.kept, &service.interface_);
  EXPECT_EQ(client.events, std::vector<std::string>{"connected"});
  client.unbind(kSmartRange);
  service.unregisterSelf();
}

TEST_F(NamedServicesTest, RefusedRequestsAnswerOne)
{
  // The requests below start from a fresh fixture, in which the service is not registered and the
  // client is not bound. An empty name is refused on both sides, for a provider as well as for a
  // client.
  TestService unnamed("");
  EXPECT_EQ(unnamed.registerSelf(), 1);
  EXPECT_EQ(client.unbind(kSmartRange), 1) << "not bound";
  EXPECT_EQ(client.bind(""), 1);
  EXPECT_EQ(PICommon::registerServiceType("settings", &service), 1) << "not registered";
  EXPECT_EQ(PICommon::getServiceNamesByServiceType("settings", nullptr), 1);
}

TEST_F(NamedServicesTest, NamesByTypeListTheRegisteredServicesOfThatType)
{
  TestService other(kGeoFilter);
  service.registerSelf();
  other.registerSelf();
  PICommon::registerServiceType("zones", &other);
  PICommon::registerServiceType("tools", &service);
  // One service may have several types; this one is now listed under "tools" and "zones".
  PICommon::registerServiceType("zones", &service);
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(PICommon::getServiceNamesByServiceType("zones", &names), 0);
  // The old content "stale" is gone, so the answer replaces the list and does not add to it. The
  // order follows registerSelf, where the smart-range service came first, and neither
  // registerServiceType nor the alphabet, which would both put the geo filter first.
  EXPECT_EQ(names, (std::vector<std::string>{kSmartRange, kGeoFilter}));
  // Unregistering also takes the service out of its types, so the next query no longer lists it.
  other.unregisterSelf();
  PICommon::getServiceNamesByServiceType("zones", &names);
  EXPECT_EQ(names, std::vector<std::string>{kSmartRange});
  // An unknown type empties the list, so the previous answer cannot be mistaken for this one.
  PICommon::getServiceNamesByServiceType("none", &names);
  EXPECT_TRUE(names.empty());
  service.unregisterSelf();
}

TEST_F(NamedServicesTest, AClientMayUnbindFromItsOwnConnectionCallback)
{
  struct Fickle : PICommon::ServiceClient
  {
    void onServiceConnected(PICommon::BindableInterface*) override
    {
      ++connects;
      // This changes the host's bindings while the host is still going through them to announce
      // the new service.
      unbind(kSmartRange);
    }
    void onServiceDisconnected() override { ++disconnects; }
    int connects = 0;
    int disconnects = 0;
  } fickle;
  fickle.bind(kSmartRange);
  // Bound after the fickle client, this one shows that the host still reaches the remaining
  // clients when one removes itself on the way.
  client.bind(kSmartRange);
  service.registerSelf();
  EXPECT_EQ(fickle.connects, 1);
  EXPECT_EQ(client.events, std::vector<std::string>{"connected"});
  service.unregisterSelf();
  // The client unbound itself during its first callback, so the provider's departure no longer
  // concerns it.
  EXPECT_EQ(fickle.disconnects, 0);
  client.unbind(kSmartRange);
}

TEST_F(NamedServicesTest, AnUnloadedPluginsServicesGoAndTheirClientsAreDisconnected)
{
  service.registerSelf();
  int otherPlugin = 0;
  // g_This identifies the plug-in that makes a request. Only its address matters, so a local int
  // can stand for a second plug-in, and the binding made next belongs to that one.
  g_This = &otherPlugin;
  client.bind(kSmartRange);
  g_This = pluginHandle();
  // Forgetting the first plug-in removes its service, though it never called unregisterSelf, and
  // the client of the other plug-in is told. The binding belongs to the other plug-in and goes
  // only when that one is forgotten too.
  core().forgetPlugin(pluginHandle());
  EXPECT_EQ(client.events, (std::vector<std::string>{"connected", "disconnected"}));
  EXPECT_FALSE(core().services().isRegistered(kSmartRange));
  core().forgetPlugin(&otherPlugin);
  EXPECT_EQ(core().services().bindingCount(), 0u);
}
}
