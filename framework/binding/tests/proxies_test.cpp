// Host-object proxies, the collector and clean-up of proxies and functors.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/binding/PIBase.h"
#include "framework/binding/PIObject.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIServerGarbage.h"
#include "standin/host/BindingFamily.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
// Destructors append here, so the tests can check which objects were deleted and in what order,
// without touching the dead objects.
std::vector<std::string> g_events;

class Proxy : public PIObject
{
public:
  // The PIObject constructor runs first and registers the proxy, so hostObject is assigned only
  // after registration.
  explicit Proxy(std::string name, void* handle = nullptr) : name_(std::move(name)) { hostObject = handle; }
  ~Proxy() override { g_events.push_back("delete " + name_); }

private:
  std::string name_;
};

// Creates another proxy from its destructor.
class Spawner : public PIObject
{
public:
  // Runs while the collector is closing, and keeps the new proxy's address so the test can delete
  // it later.
  ~Spawner() override { spawned = new Proxy("spawned"); }
  static Proxy* spawned;
};
Proxy* Spawner::spawned = nullptr;

class Target
{
public:
  explicit Target(std::string name) : name_(std::move(name)) {}
  // The two answers differ so that a test can tell whether the data pointer reached the handler.
  int onCmd(PIObject*, void* data) { return data ? 2 : 1; }
  std::string name_;
};

// Logs its own deletion, which shows when clean-up empties g_FunctorList and that no functor is
// deleted twice.
class CountedFunctor : public CustomCallbackFunctor<Target>
{
public:
  CountedFunctor(Target* h, std::string name) : CustomCallbackFunctor<Target>(h, &Target::onCmd), name_(std::move(name)) {}
  ~CountedFunctor() override { g_events.push_back("functor " + name_); }

private:
  std::string name_;
};

class ProxyTest : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    // The log is global and would otherwise carry events over from the test before.
    g_events.clear();
  }
  korvStandin::BindingFamily& binding() { return *host().family<korvStandin::BindingFamily>(); }
};

TEST_F(ProxyTest, DeletingAnOwningProxyDestroysItsHostObjectAndCleanUpDoesNot)
{
  void* ha = host().objects().allocate("widget");
  void* hb = host().objects().allocate("widget");
  void* hc = host().objects().allocate("widget");
  Proxy* a = new Proxy("A", ha);
  Proxy* b = new Proxy("B", hb);
  Proxy* c = new Proxy("C", hc);
  ASSERT_NE(g_PI_GarbageCollector, nullptr);
  // Proxies are held in order of creation, which the clean-up order below depends on.
  EXPECT_EQ(g_PI_GarbageCollector->objects, (std::vector<PIObject*>{a, b, c}));
  EXPECT_EQ(binding().garbage().size(), 3u);

  // Drops the three registrations, which also use service 168, so that only requests made by the
  // deletion are counted.
  journal().clear();
  // The address the withdrawal names, kept as a number while b is live (a deleted
  // pointer's value is not to be used).
  const std::uintptr_t sentB = reinterpret_cast<std::uintptr_t>(b);
  delete b;
  const std::vector<int> ids = journal().ids();
  // 142 with the handle itself, then the garbage withdrawal 168/1.
  auto destroy = journal().withId(142);
  ASSERT_EQ(destroy.size(), 1u);
  EXPECT_EQ(destroy[0].record, hb);
  auto withdraw = journal().withId(168);
  ASSERT_EQ(withdraw.size(), 1u);
  // Operation 1 withdraws, where a registration sends 0; the second int is the result preset.
  EXPECT_EQ(withdraw[0].sent.ints, (std::vector<int>{1, 1}));
  ASSERT_EQ(withdraw[0].sent.pointers.size(), 1u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(withdraw[0].sent.pointers[0]), sentB);
  EXPECT_FALSE(host().objects().isLive(hb));
  EXPECT_EQ(g_PI_GarbageCollector->objects, (std::vector<PIObject*>{a, c}));

  Target h1("one"), h2("two");
  // The list owns what is pushed here: clean-up deletes both functors, so the test must not.
  g_FunctorList.push_back(new CountedFunctor(&h1, "1"));
  g_FunctorList.push_back(new CountedFunctor(&h2, "2"));

  journal().clear();
  g_events.clear();
  PI_CleanUpPlugin();
  // Proxies go first, newest to oldest, so C comes before A; B was withdrawn when it was deleted.
  // Functors follow in list order.
  EXPECT_EQ(g_events, (std::vector<std::string>{"delete C", "delete A", "functor 1", "functor 2"}));
  EXPECT_TRUE(journal().withId(142).empty()) << "clean-up leaves host objects alone";
  EXPECT_TRUE(host().objects().isLive(ha) && host().objects().isLive(hc));
  // Resetting the collector and the functor list is what makes the second call below harmless.
  EXPECT_EQ(g_PI_GarbageCollector, nullptr);
  EXPECT_TRUE(g_FunctorList.empty());

  g_events.clear();
  PI_CleanUpPlugin();
  EXPECT_TRUE(g_events.empty()) << "a second clean-up does nothing";
}

TEST_F(ProxyTest, RegistrationSendsService168AndANullHandleSendsNo142)
{
  journal().clear();
  // Without a handle there is no host object to destroy, but the proxy is still registered.
  Proxy* p = new Proxy("P");
  auto add = journal().withId(168);
  ASSERT_EQ(add.size(), 1u);
  EXPECT_EQ(add[0].sent.ints, (std::vector<int>{0, 1}));
  EXPECT_EQ(add[0].sent.pointers, std::vector<void*>{p});
  delete p;
  EXPECT_TRUE(journal().withId(142).empty());
}

TEST_F(ProxyTest, AProxyTheHostDoesNotCollectIsLeftOutOfCleanUp)
{
  // The host's answer is taken at construction, so accepting garbage again afterwards does not
  // bring this proxy into the collector.
  binding().setAcceptGarbage(false);
  Proxy* outside = new Proxy("outside");
  binding().setAcceptGarbage(true);
  new Proxy("inside");
  PI_CleanUpPlugin();
  EXPECT_EQ(g_events, std::vector<std::string>{"delete inside"});
  // Clean-up never knew this proxy, so the test still owns it.
  delete outside;
}

TEST_F(ProxyTest, AProxyCreatedWhileTheCollectorClosesIsNotRegistered)
{
  // No pointer is kept because the collector owns the Spawner, and clean-up deletes it.
  new Spawner();
  PI_CleanUpPlugin();
  ASSERT_NE(Spawner::spawned, nullptr);
  EXPECT_EQ(g_PI_GarbageCollector, nullptr);
  // Clears the log so that a deletion of the spawned proxy by the second clean-up would show.
  g_events.clear();
  PI_CleanUpPlugin();
  EXPECT_TRUE(g_events.empty());
  delete Spawner::spawned;  // its owner deletes it; a later proxy starts a new collector
  Spawner::spawned = nullptr;
}

TEST_F(ProxyTest, AFunctorEnteredTwiceIsDeletedOnce)
{
  Target h("shared");
  CountedFunctor* f = new CountedFunctor(&h, "shared");
  g_FunctorList.push_back(f);
  // The same pointer twice and a null are both legal entries: clean-up must delete each distinct
  // functor once and pass over the null.
  g_FunctorList.push_back(f);
  g_FunctorList.push_back(nullptr);
  PI_CleanUpPlugin();
  EXPECT_EQ(g_events, std::vector<std::string>{"functor shared"});
}

TEST_F(ProxyTest, BothFunctorOperationsRunTheSameHandler)
{
  Target h("x");
  // makeCallbackFunctor enters the functor in g_FunctorList itself, as checked below, so this test
  // neither pushes nor deletes it.
  CustomCallbackFunctor<Target>* f = makeCallbackFunctor(&h, &Target::onCmd);
  int data = 0;
  EXPECT_EQ((*f)(nullptr, &data), 2);
  EXPECT_EQ(f->Call(nullptr, &data), 2);
  EXPECT_EQ(f->Call(nullptr, nullptr), 1);
  // Stops the test if the list is empty, since the next line indexes it.
  ASSERT_EQ(g_FunctorList.size(), 1u);
  EXPECT_EQ(g_FunctorList[0], f);
}

TEST_F(ProxyTest, UnboundGarbageServicesAnswerOneAndProxiesAreStillCollected)
{
  unbind();
  korvStandin::StderrCapture err;
  // 1 is the preset of both garbage services. That answer does not keep a proxy out of the local
  // collector, so clean-up below still deletes it.
  EXPECT_EQ(PIGUI::AddObjectToServerGarbage(nullptr), 1);
  EXPECT_EQ(PIGUI::RemoveObjectFromServerGarbage(nullptr), 1);
  new Proxy("unbound");
  PI_CleanUpPlugin();
  EXPECT_EQ(g_events, std::vector<std::string>{"delete unbound"});
  err.text();
}
}
