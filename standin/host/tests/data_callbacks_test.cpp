// The data services' plain function callbacks (category change, platform-data
// pre-authorisation) as the stand-in keeps them: by entity, with the catch-all
// registrations of entity 0 apart. What plug-ins rely on is checked here: the order
// of the calls, registrations made or removed by a callback while callbacks run, and
// a refused or changed point.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/host/HostClock.h"
#include "standin/host/data/DataCallbacks.h"
#include "standin/host/data/Scenario.h"

namespace
{
using korvStandin::DataCallbacks;
using Kind = korvStandin::DataCallbacks::Kind;

// One registration's user data: its name in the log of calls, and what it does
// when called (after it is logged).
struct Probe
{
  std::string name;
  // Borrowed, so probes of one test can share a log and the order of their calls shows across
  // them.
  std::vector<std::string>* log = nullptr;
  // May be empty: the probe then just logs its call, and a point probe answers 0.
  std::function<int(unsigned long, PIData::PIPlatformPoint*)> act;
};

void heardChange(unsigned long entity, void* user)
{
  auto* p = static_cast<Probe*>(user);
  // Logged before the action runs, so a callback that throws or removes itself still leaves its
  // entry.
  p->log->push_back(p->name + "@" + std::to_string(entity));
  // A category change carries no point, so the action gets null and must not dereference it; its
  // answer is dropped.
  if (p->act)
    p->act(entity, nullptr);
}

int heardPoint(unsigned long platform, PIData::PIPlatformPoint* point, void* user)
{
  auto* p = static_cast<Probe*>(user);
  p->log->push_back(p->name + "@" + std::to_string(platform));
  // 0 lets the point pass and 1 refuses it; a probe without an action therefore lets every point
  // through.
  return p->act ? p->act(platform, point) : 0;
}

class DataCallbacksTest : public ::testing::Test
{
public:  // the rows' arrangements reach in
  // Registers a probe of `kind` for `entity`; answers its handle.
  void* add(Kind kind, unsigned long entity, const std::string& name,
            std::function<int(unsigned long, PIData::PIPlatformPoint*)> act = {})
  {
    // Each probe is allocated on its own because its address is handed out as user data; it must
    // stay put when the vector grows.
    probes.push_back(std::make_unique<Probe>(Probe{name, &log, std::move(act)}));
    // The function travels as a plain pointer, which loses its signature, so the kind must select
    // the matching one.
    void* function = kind == Kind::CategoryChange ? reinterpret_cast<void*>(&heardChange)
                                                  : reinterpret_cast<void*>(&heardPoint);
    void* handle = callbacks.add(kind, entity, function, probes.back().get());
    // Kept by name so that an action can look up a registration made after the action itself was
    // written. A repeated name overwrites the earlier handle.
    handles[name] = handle;
    return handle;
  }
  std::vector<std::string> takeLog()
  {
    // Swapping empties the log as it is read, so each check sees just the calls since the previous
    // one.
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  DataCallbacks callbacks;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Probe>> probes;
  std::map<std::string, void*> handles;
};

// Own and catch-all registrations are interleaved by age, not grouped. Entity 7 hears a7, all1,
// c7, all2, d7: b8 belongs to another entity and p7 to another kind, so both are passed over.
TEST_F(DataCallbacksTest, AnEntityHearsItsOwnAndTheCatchAllRegistrationsInTheOrderTheyWereMade)
{
  add(Kind::CategoryChange, 7, "a7");
  add(Kind::CategoryChange, 0, "all1");
  add(Kind::CategoryChange, 8, "b8");
  add(Kind::CategoryChange, 7, "c7");
  add(Kind::CategoryChange, 0, "all2");
  add(Kind::PreAuthorize, 7, "p7");  // another kind: never heard by a category change
  add(Kind::CategoryChange, 7, "d7");

  struct Row
  {
    unsigned long entity;
    std::vector<std::string> heard;
  };
  // Entity 9 has no registration of its own and hears the two catch-all ones. Entity 0 hears those
  // same two once each, not once as its own and again as catch-all. The number after the @ is the
  // entity that changed, not the one registered for.
  const Row rows[] = {
      {7, {"a7@7", "all1@7", "c7@7", "all2@7", "d7@7"}},
      {8, {"all1@8", "b8@8", "all2@8"}},
      {9, {"all1@9", "all2@9"}},
      {0, {"all1@0", "all2@0"}},
  };
  for (const Row& row : rows)
  {
    callbacks.categoryChanged(row.entity);
    EXPECT_EQ(takeLog(), row.heard) << "entity " << row.entity;
  }

  PIData::PIPlatformPoint point;
  EXPECT_TRUE(callbacks.preAuthorize(7, point));
  EXPECT_EQ(takeLog(), std::vector<std::string>{"p7@7"});
  EXPECT_TRUE(callbacks.preAuthorize(8, point));
  EXPECT_TRUE(takeLog().empty()) << "a platform without pre-authorisation callbacks asks none";
  EXPECT_TRUE(callbacks.hasPreAuthorize(7));
  EXPECT_FALSE(callbacks.hasPreAuthorize(0)) << "pre-authorisation has no catch-all registration";
}

TEST_F(DataCallbacksTest, RegistrationsMadeOrRemovedByACallbackCountFromTheirMoment)
{
  // Each row: the registrations of entity 5 (and the catch-all ones), what the first
  // one does when called, what the first and the second change then call.
  struct Row
  {
    const char* what;
    // Takes the fixture as a parameter because the rows are built once, up front, and each is
    // arranged only when its turn comes.
    std::function<void(DataCallbacksTest&)> arrange;
    std::vector<std::string> first, second;
  };
  const Row rows[] = {
      {"a callback removes a later one of its entity",
       [](DataCallbacksTest& t) {
         // The handle of y is looked up when x runs, as y is registered after x. On the second
         // change x removes the same handle again, which must do no harm to z.
         t.add(Kind::CategoryChange, 5, "x", [&t](unsigned long, PIData::PIPlatformPoint*) {
           t.callbacks.remove(Kind::CategoryChange, t.handles.at("y"));
           return 0;
         });
         t.add(Kind::CategoryChange, 5, "y");
         t.add(Kind::CategoryChange, 5, "z");
       },
       {"x@5", "z@5"},
       {"x@5", "z@5"}},
      {"a callback removes a later catch-all one",
       [](DataCallbacksTest& t) {
         t.add(Kind::CategoryChange, 5, "x", [&t](unsigned long, PIData::PIPlatformPoint*) {
           t.callbacks.remove(Kind::CategoryChange, t.handles.at("all"));
           return 0;
         });
         t.add(Kind::CategoryChange, 0, "all");
       },
       {"x@5"},
       {"x@5"}},
      {"a callback removes itself",
       [](DataCallbacksTest& t) {
         // The registration goes away while its own call is still running; y must get its turn all
         // the same, and is alone on the second change.
         t.add(Kind::CategoryChange, 5, "x", [&t](unsigned long, PIData::PIPlatformPoint*) {
           t.callbacks.remove(Kind::CategoryChange, t.handles.at("x"));
           return 0;
         });
         t.add(Kind::CategoryChange, 5, "y");
       },
       {"x@5", "y@5"},
       {"y@5"}},
      {"a callback registers another one of its entity and a catch-all one",
       [](DataCallbacksTest& t) {
         t.add(Kind::CategoryChange, 5, "x", [&t](unsigned long, PIData::PIPlatformPoint*) {
           // Without this guard the second change would register another pair. The first change
           // does not reach the two late ones, although they are added while it runs; the second
           // calls all four in the order they were made.
           if (t.handles.count("late") == 0)
           {
             t.add(Kind::CategoryChange, 5, "late");
             t.add(Kind::CategoryChange, 0, "lateAll");
           }
           return 0;
         });
         t.add(Kind::CategoryChange, 5, "y");
       },
       {"x@5", "y@5"},
       {"x@5", "y@5", "late@5", "lateAll@5"}},
      {"a callback's own change is not announced again",
       [](DataCallbacksTest& t) {
         // Announces both its own entity and another one from inside the call. Neither nested
         // change may be heard: y on entity 6 stays silent, and x is not entered again, which
         // would otherwise recurse without end.
         t.add(Kind::CategoryChange, 5, "x", [&t](unsigned long, PIData::PIPlatformPoint*) {
           t.callbacks.categoryChanged(5);
           t.callbacks.categoryChanged(6);
           return 0;
         });
         t.add(Kind::CategoryChange, 6, "y");
       },
       {"x@5"},
       {"x@5"}},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    DataCallbacksTest& t = *this;
    // Registrations, handles and log start afresh for each row, because rows reuse names such as x
    // and y and one tests whether a handle exists. The old probes stay in the fixture until the
    // test ends.
    callbacks = DataCallbacks();
    handles.clear();
    log.clear();
    row.arrange(t);
    // The first change shows what a callback's action does to the pass already under way, the
    // second what it leaves behind.
    callbacks.categoryChanged(5);
    EXPECT_EQ(takeLog(), row.first);
    callbacks.categoryChanged(5);
    EXPECT_EQ(takeLog(), row.second);
  }
}

TEST_F(DataCallbacksTest, APreAuthorisationCallbackChangesOrRefusesThePointAndTheRestAreNotAsked)
{
  // Each callback sees the point as the one before left it. From x = 0.0, move makes it 1.0, which
  // veto accepts, and last is asked. From x = 1.0, move makes it 2.0, which is over 1.5, so veto
  // refuses and last is not asked.
  add(Kind::PreAuthorize, 3, "move", [](unsigned long, PIData::PIPlatformPoint* p) {
    p->position.x += 1.0;
    return 0;
  });
  add(Kind::PreAuthorize, 3, "veto", [](unsigned long, PIData::PIPlatformPoint* p) { return p->position.x > 1.5 ? 1 : 0; });
  add(Kind::PreAuthorize, 3, "last");
  // The return type is spelled out because a body that just throws would deduce void, which does
  // not convert to a function returning int.
  add(Kind::PreAuthorize, 4, "throws", [](unsigned long, PIData::PIPlatformPoint*) -> int {
    throw std::runtime_error("no");
  });
  add(Kind::PreAuthorize, 4, "after");
  std::vector<std::string> reported;
  callbacks.setReporter([&reported](const std::string& text) { reported.push_back(text); });

  PIData::PIPlatformPoint point;
  point.position.x = 0.0;
  EXPECT_TRUE(callbacks.preAuthorize(3, point));
  EXPECT_EQ(point.position.x, 1.0) << "the point as the callbacks left it";
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"move@3", "veto@3", "last@3"}));

  point.position.x = 1.0;
  EXPECT_FALSE(callbacks.preAuthorize(3, point));
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"move@3", "veto@3"}));

  // An exception counts as a refusal: it does not escape to the caller, the next callback is not
  // asked, and one report naming the platform is made.
  EXPECT_FALSE(callbacks.preAuthorize(4, point));
  EXPECT_EQ(takeLog(), std::vector<std::string>{"throws@4"});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("platform 4"), std::string::npos) << reported[0];
}

TEST_F(DataCallbacksTest, AScenarioPlatformTakesThePointItsCallbacksLeftAndNotOneTheyRefused)
{
  korvStandin::VirtualClock wall(0.0);
  korvStandin::Scenario s(wall);
  s.initialize(korvStandin::ScenarioSource{});
  const auto viper = s.create(0, korvStandin::PlatformData{});
  const auto cobra = s.create(0, korvStandin::PlatformData{});
  std::vector<std::string> heard;
  // These probes write to a log of their own and are registered with the scenario's callbacks, not
  // the fixture's, so the path from adding a point to storing it is tested as a whole.
  Probe moveUp{"up", &heard, [](unsigned long, PIData::PIPlatformPoint* p) {
                 p->position.z = 500.0;
                 return 0;
               }};
  Probe refuseLate{"late", &heard, [](unsigned long, PIData::PIPlatformPoint* p) { return p->time > 10.0 ? 1 : 0; }};
  s.callbacks().add(Kind::PreAuthorize, viper, reinterpret_cast<void*>(&heardPoint), &moveUp);
  s.callbacks().add(Kind::PreAuthorize, viper, reinterpret_cast<void*>(&heardPoint), &refuseLate);

  PIData::PIPlatformPoint p;
  p.time = 1.0;
  // At time 1 the late probe accepts and the point is stored; at time 11, past its limit of 10, it
  // refuses. The other platform has no callbacks, so it takes a point of that same time.
  EXPECT_EQ(s.addPlatformPoint(viper, p), korvStandin::PointResult::Taken);
  p.time = 11.0;
  EXPECT_EQ(s.addPlatformPoint(viper, p), korvStandin::PointResult::Refused);
  EXPECT_EQ(s.addPlatformPoint(cobra, p), korvStandin::PointResult::Taken);
  const auto& points = s.entity(viper)->as<korvStandin::PlatformData>()->points;
  // The refused point must leave no trace: one point is stored, with the height the first callback
  // gave it.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points.first()->position.z, 500.0);
  // Two calls for each of the two points offered to the first platform; the refused one was still
  // shown to both callbacks, and the other platform adds none.
  EXPECT_EQ(heard, (std::vector<std::string>{"up@" + std::to_string(viper), "late@" + std::to_string(viper),
                                             "up@" + std::to_string(viper), "late@" + std::to_string(viper)}));
}

TEST_F(DataCallbacksTest, ManyEntitiesRegisteredLeaveEachEntityItsOwnCallbacks)
{
  // A registration per platform, as a plug-in following every platform makes them;
  // half of them removed again.
  constexpr unsigned long kPlatforms = 100000;
  // One slot more than there are platforms, so that an id indexes its own handle; slot 0 is
  // unused, as the ids start at 1.
  std::vector<void*> made(kPlatforms + 1);
  // One probe serves all registrations; the entity number in the log tells the calls apart.
  Probe probe{"p", &log, {}};
  for (unsigned long id = 1; id <= kPlatforms; ++id)
    made[id] = callbacks.add(Kind::PreAuthorize, id, reinterpret_cast<void*>(&heardPoint), &probe);
  // Removes the even ids, which leaves 50,000 registrations, one for each odd id.
  for (unsigned long id = 2; id <= kPlatforms; id += 2)
    ASSERT_TRUE(callbacks.remove(Kind::PreAuthorize, made[id]));
  EXPECT_FALSE(callbacks.remove(Kind::PreAuthorize, made[2])) << "removed twice";
  // The handle is live but of the other kind, so the removal must fail and leave it in place;
  // platform 1 is still heard below.
  EXPECT_FALSE(callbacks.remove(Kind::CategoryChange, made[1])) << "removed as another kind";

  PIData::PIPlatformPoint point;
  // Both ends of the range, a kept and a removed id at each, and one id past it. 100001 is odd but
  // was not registered, hence the second half of the condition. All five points pass, since the
  // probe has no action and a platform without callbacks refuses nothing.
  for (unsigned long id : {1ul, 2ul, 99999ul, 100000ul, 100001ul})
  {
    EXPECT_TRUE(callbacks.preAuthorize(id, point));
    EXPECT_EQ(callbacks.hasPreAuthorize(id), id % 2 == 1 && id <= kPlatforms) << id;
  }
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"p@1", "p@99999"}));
  EXPECT_EQ(callbacks.registrations().size(), kPlatforms / 2);
}
}
