// The entity-state engine against the stand-in host, with fake scenario services:
// platforms made and moved, static entities, renames and new models, category and
// generic data, refused platforms, silent entities and flushes.

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataEntities.h"
#include "plugins/kestrix/DISPluginEngine.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/tests/EngineTest.h"

namespace
{
using DISPlugin::EntityStateEngine;
using DISPlugin::IncomingESPDU;
using kestrixTest::EntityStateFields;
using kestrixTest::entityId;

constexpr int kAddPoints = 269;
constexpr int kUpdateHeader = 249;
constexpr int kRemove = 253;

class EntityStates : public korvStandin::HostFixture
{
protected:
  void SetUp() override
  {
    HostFixture::SetUp();
    scenario_.offset = 1000.0;
    engine_ = std::make_unique<EntityStateEngine>(scenario_, prefs_);
    engine_->connect();
  }
  void TearDown() override
  {
    engine_.reset();
    HostFixture::TearDown();
  }
  // One batch; answers the engine's result.
  int batch(std::vector<EntityStateFields> fields)
  {
    std::vector<IncomingESPDU*> records;
    for (const EntityStateFields& f : fields)
      records.push_back(kestrixTest::entityState(f));
    const int result = engine_->process(records);
    EXPECT_TRUE(records.empty());
    return result;
  }
  unsigned long platformOf(unsigned entity) { return engine_->getPluginID(entityId(entity)); }

  kestrixTest::FakeScenario scenario_;
  DISPlugin::DISPrefs prefs_;
  std::unique_ptr<EntityStateEngine> engine_;
  kestrixTest::HostView view() { return kestrixTest::HostView(host()); }
};

EntityStateFields es(unsigned entity, double time, std::uint8_t deadReckoning = 4)
{
  EntityStateFields f;
  f.entity = entity;
  f.time = time;
  f.deadReckoning = deadReckoning;
  f.callsign = "E" + std::to_string(entity);
  return f;
}

TEST_F(EntityStates, ABatchOfFirstRecordsCreatesPlatformsWithoutAddingPoints)
{
  EXPECT_EQ(0, batch({es(1, 10), es(2, 11), es(3, 12)}));
  EXPECT_EQ(3u, view().platforms().size());
  EXPECT_EQ(3u, view().creations(1));
  EXPECT_EQ(0u, view().calls(kAddPoints));
  for (unsigned n = 1; n <= 3; ++n)
  {
    const unsigned long id = platformOf(n);
    ASSERT_NE(0u, id);
    EXPECT_EQ(1u, view().pointCount(id));
    const PIData::PIPlatformHeader& header = view().platformHeader(id);
    EXPECT_EQ("E" + std::to_string(n), header.name);
    EXPECT_EQ("f-22a_raptor", header.iconName) << "the air domain's default model";
    EXPECT_EQ(entityId(n), header.originalId);
    EXPECT_EQ(600, view().entity(id)->attributes().historyPoints);
    // The first point carries the scenario time.
    const auto& points = view().entity(id)->as<korvStandin::PlatformData>()->points.points();
    EXPECT_EQ(1009.0 + n, points.front().time);
    EXPECT_EQ(6378137.0, points.front().position.x);
  }
  EXPECT_EQ(3u, engine_->totalPlatforms());
  EXPECT_EQ(3u, engine_->peakPlatforms());
  EXPECT_EQ(3u, engine_->discoveredPlatforms());
  // Every record asked for its time and reached the scenario set-up, in order.
  EXPECT_EQ((std::vector<unsigned long>{entityId(1), entityId(2), entityId(3)}), scenario_.timeRequests);
  EXPECT_EQ((std::vector<double>{1010, 1011, 1012}), scenario_.scenarioData);
}

TEST_F(EntityStates, ANewPlatformGetsItsCategoryAndGenericData)
{
  EntityStateFields f = es(45, 10);
  f.entity = 45;
  ASSERT_EQ(0, batch({f}));
  const unsigned long id = platformOf(45);
  EXPECT_EQ((std::vector<std::string>{"Data Format=DIS@-1", "Site ID=12@-1", "Kind=Platform@-1",
                                      "Domain=Air@-1", "Country=United States@-1", "Damage=No damage@-1",
                                      "Event Type=U@-1"}),
            view().categoryPoints(id));
  EXPECT_EQ((std::vector<std::string>{"IDs=ex:1 s:12 a:3 e:45@1010/-1", "DIS ET=K:1 D:2 C:225 C:1 S:1 S:3 E:0@1010/-1"}),
            view().genericData(id));
}

TEST_F(EntityStates, LaterRecordsOfOneBatchGoInOneCall)
{
  ASSERT_EQ(0, batch({es(1, 10), es(2, 10)}));
  EXPECT_EQ(0, batch({es(1, 11), es(2, 11), es(1, 12), es(2, 12)}));
  EXPECT_EQ(1u, view().calls(kAddPoints));
  EXPECT_EQ(3u, view().pointCount(platformOf(1)));
  EXPECT_EQ(3u, view().pointCount(platformOf(2)));
  // Unchanged category and generic data are not sent again.
  EXPECT_EQ(7u, view().categoryPoints(platformOf(1)).size());
  EXPECT_EQ(2u, view().genericData(platformOf(1)).size());
}

TEST_F(EntityStates, TwoRecordsOfANewEntityInOneBatch)
{
  ASSERT_EQ(0, batch({es(1, 10), es(1, 11)}));
  EXPECT_EQ(2u, view().pointCount(platformOf(1)));
  EXPECT_EQ(1u, view().calls(kAddPoints));
  ASSERT_EQ(0, batch({es(2, 10, 1), es(2, 11, 1)}));
  EXPECT_EQ(1u, view().pointCount(platformOf(2))) << "both static: the creating point only";
  EXPECT_EQ(1u, view().calls(kAddPoints));
}

struct StaticRow
{
  const char* name;
  std::vector<std::uint8_t> deadReckoning;  // one record per batch
  std::vector<std::size_t> points;          // the platform's points after each batch
};

void PrintTo(const StaticRow& row, std::ostream* out) { *out << row.name; }

const StaticRow kStaticRows[] = {
    {"static from the start", {1, 1, 1}, {1, 1, 1}},
    {"moving, then static once", {4, 4, 1, 1, 1}, {1, 2, 3, 3, 3}},
    {"static, moving, static again", {1, 1, 4, 4, 1, 1, 4}, {1, 1, 2, 3, 4, 4, 5}},
    {"every other record static", {4, 1, 4, 1}, {1, 2, 3, 4}},
};

class StaticEntities : public EntityStates, public ::testing::WithParamInterface<StaticRow>
{
};

TEST_P(StaticEntities, AddOnePointWhenTheyTurnStatic)
{
  const StaticRow& row = GetParam();
  for (std::size_t i = 0; i < row.deadReckoning.size(); ++i)
  {
    ASSERT_EQ(0, batch({es(1, 10.0 + static_cast<double>(i), row.deadReckoning[i])}));
    EXPECT_EQ(row.points[i], view().pointCount(platformOf(1))) << "after record " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StaticEntities, ::testing::ValuesIn(kStaticRows));

TEST_F(EntityStates, ANewMarkingRenamesThePlatform)
{
  ASSERT_EQ(0, batch({es(1, 10)}));
  EntityStateFields renamed = es(1, 11);
  renamed.callsign = "COBRA2";
  ASSERT_EQ(0, batch({renamed}));
  EXPECT_EQ("COBRA2", view().platformHeader(platformOf(1)).name);
  EXPECT_EQ("COBRA2", engine_->getCallsign(entityId(1)));
  EXPECT_EQ(1u, view().calls(kUpdateHeader));
  ASSERT_EQ(0, batch({renamed}));
  EXPECT_EQ(1u, view().calls(kUpdateHeader)) << "an unchanged marking does not touch the header";
}

TEST_F(EntityStates, ANewTypeChangesTheModelThroughTheMapping)
{
  prefs_.entityModels["K:1D:2C:225C:1S:1S:3E:0"] = "f-16";
  prefs_.entityModels["K:1D:1C:225C:0S:0S:0E:0"] = "tank";
  EntityStateFields f = es(1, 10);
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ("f-16", view().platformHeader(platformOf(1)).iconName);
  // Another type of the same kind, domain and country: the texts do not change,
  // the header stays.
  f.time = 11;
  f.type = DISPlugin::EntityTypeRecord(1, 2, 225, 1, 1, 4, 0);
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ("f-16", view().platformHeader(platformOf(1)).iconName);
  EXPECT_EQ(0u, view().calls(kUpdateHeader));
  // A land vehicle now.
  f.time = 12;
  f.type = DISPlugin::EntityTypeRecord(1, 1, 225, 1, 1, 3, 0);
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ("tank", view().platformHeader(platformOf(1)).iconName);
  EXPECT_EQ("Ground", view().categories(platformOf(1))["Domain"]);
  EXPECT_EQ(1u, view().calls(kUpdateHeader));
}

struct ModelRow
{
  DISPlugin::EntityTypeRecord type;
  const char* model;
};

TEST_F(EntityStates, WithoutAMappingTheDomainPicksTheModel)
{
  const ModelRow rows[] = {
      {{1, 0, 225, 0, 0, 0, 0}, "UnknownV_U.png"}, {{1, 1, 225, 0, 0, 0, 0}, "m1a2_abrams"},
      {{1, 2, 225, 0, 0, 0, 0}, "f-22a_raptor"},   {{1, 3, 225, 0, 0, 0, 0}, "uss_arleigh_burke_class_ddg"},
      {{1, 4, 225, 0, 0, 0, 0}, "uss_los_angeles_ssn_688"}, {{1, 5, 225, 0, 0, 0, 0}, "SBIRS"},
      {{1, 6, 225, 0, 0, 0, 0}, "UnknownV_U.png"}, {{2, 2, 225, 0, 0, 0, 0}, "f-22a_raptor"},
      {{3, 255, 225, 0, 0, 0, 0}, "UnknownV_U.png"},
  };
  unsigned entity = 0;
  for (const ModelRow& row : rows)
  {
    EntityStateFields f = es(++entity, 10);
    f.type = row.type;
    ASSERT_EQ(0, batch({f}));
    EXPECT_EQ(row.model, view().platformHeader(platformOf(entity)).iconName) << "entity " << entity;
  }
}

TEST_F(EntityStates, TheDeactivatedBitSendsEventTypeX)
{
  EntityStateFields f = es(1, 10);
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ("U", view().categories(platformOf(1))["Event Type"]);
  f.time = 11;
  f.appearance = 1u << 23;
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ("X", view().categories(platformOf(1))["Event Type"]);
  f.time = 12;
  f.appearance = 0;
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ("U", view().categories(platformOf(1))["Event Type"]);
  const std::vector<std::string> points = view().categoryPoints(platformOf(1));
  EXPECT_EQ("Event Type=X@1011", points[7]);
  EXPECT_EQ("Event Type=U@1012", points[8]);
}

TEST_F(EntityStates, ARefusedPlatformIsNeverRetried)
{
  host().family<korvStandin::DataFamily>()->refuseNextPlatform();
  ASSERT_EQ(0, batch({es(1, 10)}));
  EXPECT_EQ(0u, platformOf(1));
  EXPECT_EQ(1u, engine_->totalPlatforms()) << "entered and counted all the same";
  EXPECT_EQ("E1", engine_->getCallsign(entityId(1)));
  EXPECT_EQ(0, batch({es(1, 11), es(1, 12)}));
  EXPECT_EQ(0, batch({es(1, 13)}));
  EXPECT_TRUE(view().platforms().empty());
  EXPECT_EQ(0u, view().calls(kAddPoints));
  // A silent refused entity is forgotten without a host removal.
  std::vector<unsigned long> zombies{entityId(1)};
  engine_->removeZombies(zombies);
  EXPECT_EQ(0u, view().calls(kRemove));
  EXPECT_EQ(1u, engine_->zombiePlatforms());
  EXPECT_EQ(0u, engine_->discoveredPlatforms());
}

TEST_F(EntityStates, OneFailedRecordKeepsItsTicksPointsBack)
{
  ASSERT_EQ(0, batch({es(1, 10), es(2, 10)}));
  scenario_.failing.insert(entityId(2));
  {
    korvStandin::StderrCapture err;
    EXPECT_EQ(1, batch({es(1, 11), es(2, 11), es(1, 12)})) << "one record failed";
    EXPECT_NE(std::string::npos, err.text().find("EXC caught in processPlatformData")) << err.text();
  }
  EXPECT_EQ(0u, view().calls(kAddPoints)) << "the tick's points are not written";
  EXPECT_EQ(1u, view().pointCount(platformOf(1)));

  scenario_.failing.clear();
  EXPECT_EQ(0, batch({es(1, 13), es(2, 13)}));
  EXPECT_EQ(1u, view().calls(kAddPoints));
  EXPECT_EQ(2u, view().pointCount(platformOf(1)));
  EXPECT_EQ(2u, view().pointCount(platformOf(2)));
}

TEST_F(EntityStates, InvalidRecordsAreDroppedAndDeleted)
{
  EntityStateFields bad = es(1, 10);
  bad.valid = false;
  std::vector<IncomingESPDU*> records{kestrixTest::entityState(bad), nullptr, kestrixTest::entityState(bad)};
  EXPECT_EQ(0, engine_->process(records));
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(view().platforms().empty());
  EXPECT_TRUE(scenario_.timeRequests.empty());
}

TEST_F(EntityStates, AnEmptyBatchRaisesThePeakToTheCurrentCount)
{
  ASSERT_EQ(0, batch({es(1, 10), es(2, 10)}));
  std::vector<unsigned long> zombies{entityId(1)};
  engine_->removeZombies(zombies);
  std::vector<IncomingESPDU*> none;
  EXPECT_EQ(0, engine_->process(none));
  EXPECT_EQ(2u, engine_->peakPlatforms());
  EXPECT_EQ(1u, engine_->discoveredPlatforms());
  engine_->connect();
  EXPECT_EQ(0u, engine_->peakPlatforms());
  EXPECT_EQ(0, engine_->process(none));
  EXPECT_EQ(1u, engine_->peakPlatforms());
  EXPECT_EQ(0u, engine_->totalPlatforms());
}

TEST_F(EntityStates, SilentEntitiesAreRemovedAndCounted)
{
  prefs_.debugOutput = true;
  ASSERT_EQ(0, batch({es(1, 10), es(2, 10, 1)}));
  const unsigned long first = platformOf(1);
  std::vector<unsigned long> zombies{entityId(2), entityId(9), entityId(1)};
  engine_->removeZombies(zombies);
  EXPECT_TRUE(zombies.empty());
  EXPECT_TRUE(view().platforms().empty());
  EXPECT_EQ(2u, engine_->zombiePlatforms()) << "the unknown id is not counted";
  EXPECT_EQ((std::vector<unsigned long>{entityId(2), entityId(1)}), scenario_.removedRollovers);
  EXPECT_EQ(std::vector<std::string>{"Removed 3 zombies\n"}, kestrixTest::notices(host(), 4));
  EXPECT_EQ(0u, engine_->getPluginID(entityId(1)));
  // Heard again: a new platform.
  ASSERT_EQ(0, batch({es(1, 20)}));
  EXPECT_NE(first, platformOf(1));
  EXPECT_EQ(1u, view().platforms().size());
  std::vector<unsigned long> none;
  engine_->removeZombies(none);
  EXPECT_EQ(1u, kestrixTest::notices(host(), 4).size()) << "an empty list says nothing";
}

// Thousands of new entities at once go over several calls, each within its budget
// (with none, a few dozen a call): the records handled are taken, the rest wait in the
// list in their order.
TEST_F(EntityStates, ABatchWithABudgetIsTakenASliceACallInOrder)
{
  constexpr unsigned kEntities = 200;
  std::vector<IncomingESPDU*> records;
  for (unsigned k = 1; k <= kEntities; ++k)
    records.push_back(kestrixTest::entityState(es(k, 10)));
  const IncomingESPDU* last = records.back();
  ASSERT_EQ(0, engine_->process(records, nullptr, std::chrono::steady_clock::duration::zero()));
  ASSERT_FALSE(records.empty());
  EXPECT_LT(records.size(), kEntities);
  EXPECT_EQ(last, records.back()) << "the rest wait in their order";
  EXPECT_EQ(kEntities - records.size(), view().platforms().size());
  EXPECT_NE(0u, platformOf(1));
  EXPECT_EQ(0u, platformOf(kEntities));
  int calls = 1;
  for (; !records.empty() && calls < 100; ++calls)
    ASSERT_EQ(0, engine_->process(records, nullptr, std::chrono::steady_clock::duration::zero()));
  EXPECT_GT(calls, 2);
  EXPECT_EQ(kEntities, view().platforms().size());
  EXPECT_NE(0u, platformOf(kEntities));
}

// Thousands of entities timing out at once go over several calls, each within its
// budget (with none, a few dozen a call), in the order listed; one listed twice goes
// once; one heard again before its turn keeps its platform.
TEST_F(EntityStates, ZombiesGoASliceACallAndOneHeardAgainStays)
{
  constexpr unsigned kEntities = 200;
  std::vector<EntityStateFields> first;
  for (unsigned k = 1; k <= kEntities; ++k)
    first.push_back(es(k, 10));
  ASSERT_EQ(0, batch(first));
  const unsigned long stays = platformOf(150);
  std::vector<unsigned long> zombies;
  for (unsigned k = 1; k <= kEntities; ++k)
    zombies.push_back(entityId(k));
  zombies.push_back(entityId(7));
  engine_->removeZombies(zombies, std::chrono::steady_clock::duration::zero());
  EXPECT_TRUE(zombies.empty());
  const std::size_t left = engine_->zombiesWaiting();
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, kEntities);
  EXPECT_EQ(left, view().platforms().size());
  EXPECT_EQ(0u, engine_->getPluginID(entityId(1))) << "the first listed went first";
  EXPECT_NE(0u, engine_->getPluginID(entityId(kEntities)));

  ASSERT_EQ(0, batch({es(150, 20)}));
  int calls = 1;
  for (; engine_->zombiesWaiting() != 0 && calls < 100; ++calls)
    engine_->removeZombies(zombies, std::chrono::steady_clock::duration::zero());
  EXPECT_GT(calls, 2);
  EXPECT_EQ(kEntities - 1, engine_->zombiePlatforms());
  ASSERT_EQ(1u, view().platforms().size());
  EXPECT_EQ(stays, platformOf(150));

  // With the default budget a few hundred go in one call.
  zombies = {entityId(150)};
  engine_->removeZombies(zombies);
  EXPECT_EQ(0u, engine_->zombiesWaiting());
  EXPECT_TRUE(view().platforms().empty());
}

// The budgets of a turn on a clock that runs as the work is done (a tenth of a
// millisecond a record made or removed): a turn stops at its first look at the clock
// past its budget, and no slice holds the host's loop longer than would leave the
// window system's input waiting more than 100 ms (50 ms, with what else the loop does).
class TimedScenario : public kestrixTest::FakeScenario
{
public:
  double getPduTime(double secondsPastHour, unsigned long disId, bool absolute) override
  {
    elapsed += kCost;
    return FakeScenario::getPduTime(secondsPastHour, disId, absolute);
  }
  void removeRollover(unsigned long disId) override
  {
    elapsed += kCost;
    FakeScenario::removeRollover(disId);
  }
  static constexpr std::chrono::microseconds kCost{100};
  std::chrono::microseconds elapsed{0};
};

TEST_F(EntityStates, ATurnKeepsToItsBudgetOnAClockThatRuns)
{
  constexpr auto kLongestSlice = std::chrono::milliseconds(50);
  constexpr std::size_t kBetweenLooks = 64;  // records between two looks at the clock
  TimedScenario timed;
  EntityStateEngine engine(timed, prefs_);
  engine.connect();
  engine.setClock([&timed] { return std::chrono::steady_clock::time_point(timed.elapsed); });
  const auto slack = kBetweenLooks * TimedScenario::kCost;

  constexpr unsigned kEntities = 2000;
  std::vector<IncomingESPDU*> records;
  for (unsigned k = 1; k <= kEntities; ++k)
    records.push_back(kestrixTest::entityState(es(k, 10)));
  ASSERT_EQ(0, engine.process(records, nullptr, DISPlugin::kTurnBudget));
  EXPECT_GE(timed.elapsed, DISPlugin::kTurnBudget);
  EXPECT_LT(timed.elapsed, DISPlugin::kTurnBudget + slack);
  EXPECT_LE(timed.elapsed, kLongestSlice);
  EXPECT_EQ(kEntities - records.size(), view().platforms().size());
  while (!records.empty())
    ASSERT_EQ(0, engine.process(records, nullptr, DISPlugin::kTurnBudget));

  std::vector<unsigned long> zombies;
  for (unsigned k = 1; k <= kEntities; ++k)
    zombies.push_back(entityId(k));
  timed.elapsed = {};
  engine.removeZombies(zombies);
  EXPECT_GE(timed.elapsed, EntityStateEngine::kZombieBudget);
  EXPECT_LT(timed.elapsed, EntityStateEngine::kZombieBudget + slack);
  EXPECT_LE(timed.elapsed, kLongestSlice);
  EXPECT_NE(0u, engine.zombiesWaiting());
  // What is left of a turn after its entity states, a quarter of it at least: the two
  // together within the longest slice.
  EXPECT_LE(DISPlugin::kTurnBudget + DISPlugin::kTurnBudget / 4, kLongestSlice);
}

// A flush of the host id a removed zombie had (the host may still flush it) leaves
// nothing behind: the entity, heard again, gets a platform again.
TEST_F(EntityStates, AFlushOfARemovedZombiesIdLeavesItToBeMadeAgain)
{
  ASSERT_EQ(0, batch({es(1, 10)}));
  const unsigned long old = platformOf(1);
  ASSERT_NE(0u, old);
  std::vector<unsigned long> zombies{entityId(1)};
  engine_->removeZombies(zombies);
  engine_->processFlush(old);
  EXPECT_EQ(0u, engine_->discoveredPlatforms());
  ASSERT_EQ(0, batch({es(1, 20)}));
  EXPECT_NE(0u, platformOf(1));
  EXPECT_NE(old, platformOf(1));
  EXPECT_EQ(1u, view().platforms().size());
  EXPECT_EQ(2u, engine_->totalPlatforms());
}

// The host removed a platform of the engine (another plug-in, a person): nothing more
// is asked about it (the host names each such request "... refused: unknown entity N"),
// and the entity, still heard, gets a platform again.
TEST_F(EntityStates, APlatformTheHostRemovedIsAskedNothingMoreAndMadeAgain)
{
  ASSERT_EQ(0, batch({es(1, 10), es(2, 10)}));
  ASSERT_EQ(0, batch({es(1, 11), es(2, 11)}));
  const unsigned long gone = platformOf(1);
  const unsigned long kept = platformOf(2);
  std::ostringstream console;
  host().setConsole(&console);
  PIData::removePlatformBeamOrGate(gone, false);
  ASSERT_EQ(nullptr, view().entity(gone));
  // What the plug-in engine does with the host's event.
  engine_->entityRemoved(gone);
  engine_->processFlush(gone);
  ASSERT_EQ(0, batch({es(1, 12), es(2, 12)}));
  ASSERT_EQ(0, batch({es(1, 13), es(2, 13)}));
  host().setConsole(nullptr);
  EXPECT_EQ(console.str().find("refused"), std::string::npos) << console.str();
  EXPECT_NE(0u, platformOf(1));
  EXPECT_NE(gone, platformOf(1));
  EXPECT_EQ(kept, platformOf(2));
  EXPECT_EQ(2u, view().platforms().size());
  EXPECT_EQ(2u, engine_->discoveredPlatforms());
  EXPECT_EQ(3u, engine_->totalPlatforms());
  // An id the engine never had changes nothing.
  engine_->entityRemoved(987654);
  engine_->entityRemoved(0);
  EXPECT_EQ(2u, engine_->discoveredPlatforms());
}

TEST_F(EntityStates, AFlushSendsTheDataAgain)
{
  ASSERT_EQ(0, batch({es(1, 10, 1), es(2, 10, 1)}));
  ASSERT_EQ(0, batch({es(1, 11, 1), es(2, 11, 1)}));
  EXPECT_EQ(1u, view().pointCount(platformOf(1)));
  prefs_.debugOutput = true;
  engine_->processFlush(platformOf(1));
  EXPECT_EQ(std::vector<std::string>{"Received flush " + std::to_string(platformOf(1)) + "\n"},
            kestrixTest::notices(host(), 4));
  ASSERT_EQ(0, batch({es(1, 12, 1), es(2, 12, 1)}));
  EXPECT_EQ(2u, view().pointCount(platformOf(1))) << "a static entity adds its point again";
  EXPECT_EQ(1u, view().pointCount(platformOf(2)));
  // Category data without "Data Format" (not a creation) and the generic data, again.
  EXPECT_EQ(7u + 6u, view().categoryPoints(platformOf(1)).size());
  EXPECT_EQ(4u, view().genericData(platformOf(1)).size());
  engine_->processFlush(0);
  ASSERT_EQ(0, batch({es(1, 13, 1), es(2, 13, 1)}));
  EXPECT_EQ(3u, view().pointCount(platformOf(1)));
  EXPECT_EQ(2u, view().pointCount(platformOf(2)));
  EXPECT_EQ(2u, view().platforms().size());
}

TEST_F(EntityStates, DisconnectForgetsEntitiesButLeavesTheirPlatforms)
{
  ASSERT_EQ(0, batch({es(1, 10)}));
  engine_->disconnect();
  EXPECT_EQ(0u, engine_->discoveredPlatforms());
  EXPECT_EQ(1u, engine_->totalPlatforms());
  engine_->connect();
  ASSERT_EQ(0, batch({es(1, 11)}));
  EXPECT_EQ(2u, view().platforms().size());
}

// A disconnect while silent entities wait for their removal forgets them with the
// rest: after the next connect, entities heard under those ids are new ones, kept
// through the removals that follow, and nothing is said of removals never made.
TEST_F(EntityStates, DisconnectForgetsTheSilentEntitiesWaitingForRemoval)
{
  constexpr unsigned kEntities = 200;
  std::vector<EntityStateFields> first;
  for (unsigned k = 1; k <= kEntities; ++k)
    first.push_back(es(k, 10));
  ASSERT_EQ(0, batch(first));
  std::vector<unsigned long> zombies;
  for (unsigned k = 1; k <= kEntities; ++k)
    zombies.push_back(entityId(k));
  engine_->removeZombies(zombies, std::chrono::steady_clock::duration::zero());
  ASSERT_GT(engine_->zombiesWaiting(), 0u);
  engine_->disconnect();
  EXPECT_EQ(0u, engine_->zombiesWaiting());
  engine_->connect();
  prefs_.debugOutput = true;
  // Heard again: one of the first listed (gone before the disconnect), one that was
  // still waiting for its turn.
  ASSERT_EQ(0, batch({es(1, 20), es(kEntities, 20)}));
  const unsigned long early = platformOf(1);
  const unsigned long late = platformOf(kEntities);
  ASSERT_NE(0u, early);
  ASSERT_NE(0u, late);
  std::vector<unsigned long> none;
  for (int call = 0; call < 10; ++call)
    engine_->removeZombies(none, std::chrono::steady_clock::duration::zero());
  EXPECT_EQ(early, platformOf(1));
  EXPECT_EQ(late, platformOf(kEntities));
  EXPECT_NE(nullptr, view().entity(late));
  EXPECT_TRUE(kestrixTest::notices(host(), 4).empty()) << "removals told of entities the disconnect forgot";
  // Silent again in the new connection: they go.
  zombies = {entityId(1), entityId(kEntities)};
  engine_->removeZombies(zombies);
  EXPECT_EQ(0u, platformOf(1));
  EXPECT_EQ(0u, platformOf(kEntities));
  EXPECT_EQ(std::vector<std::string>{"Removed 2 zombies\n"}, kestrixTest::notices(host(), 4));
}

TEST_F(EntityStates, UnknownIdsAnswerNothing)
{
  EXPECT_EQ(0u, engine_->getPluginID(entityId(77)));
  EXPECT_EQ(0u, engine_->getForceID(entityId(77)));
  EXPECT_EQ("", engine_->getCallsign(entityId(77)));
  EntityStateFields f = es(1, 10);
  f.force = 2;
  ASSERT_EQ(0, batch({f}));
  f.force = 3;
  f.time = 11;
  ASSERT_EQ(0, batch({f}));
  EXPECT_EQ(2u, engine_->getForceID(entityId(1))) << "the creating record's force stays";
}

TEST(HistoryLength, TruncatesAndKeepsOutOfRangeValuesSafe)
{
  EXPECT_EQ(600, DISPlugin::historyLength(600.9));
  EXPECT_EQ(0, DISPlugin::historyLength(0.0));
  EXPECT_EQ(-3, DISPlugin::historyLength(-3.5));
  EXPECT_EQ(0, DISPlugin::historyLength(1e300));
  EXPECT_EQ(0, DISPlugin::historyLength(std::nan("")));
}
}
