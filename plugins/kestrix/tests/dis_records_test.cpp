// The received records' collectors and the swap container: last-heard times and
// culls (static entities included), the hand-over by exchange, and ownership (the
// leak check of AddressSanitizer sees every record that is not deleted).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/SystemTimeSource.h"
#include "plugins/kestrix/DISRecords.h"

namespace
{
using namespace DISPlugin;

// The system clock of korvCore, set by the test.
class Clock
{
public:
  // The lambda captures `this` and reads `now` at every call, so a test moves the time by
  // assigning `now`. The object has to stay where it was built for as long as the source is
  // installed.
  Clock() : source_([this] { return korvCore::SystemClockReading::fromSeconds(now); }) {}
  double now = 1000.0;

private:
  // Declared after `now`, so it is built after it and destroyed before it: the lambda can't read
  // `now` outside its lifetime.
  korvCore::ScopedSystemTimeSource source_;
};

// Makes a record on the heap; process() or a container's list takes it over, so the tests don't
// delete it themselves. In DIS, dead-reckoning algorithm 1 means static; the tests use 2 and 4 for
// entities that move.
IncomingESPDU* entityState(std::uint64_t id, std::uint8_t deadReckoning)
{
  auto* r = new IncomingESPDU;
  r->uniqueId = id;
  r->deadReckoningAlgorithm = deadReckoning;
  return r;
}

// One beam per id in the order given, duplicates kept: {7, 7, 9} gives three beams, {} a record
// with none.
IncomingEEPDU* emission(std::vector<std::uint64_t> beamIds)
{
  auto* r = new IncomingEEPDU;
  for (std::uint64_t id : beamIds)
  {
    EEBeamData beam;
    beam.beamId = id;
    r->beams.push_back(beam);
  }
  return r;
}

// Empties the list first, so the answer holds the ids of this cull alone. `now` is the time to
// cull at and is independent of Clock, which sets the time a record is heard.
std::vector<std::uint64_t> culled(EntityStatePduProcessor& c, double now, double timeout)
{
  c.zombies.clear();
  c.cullZombies(now, timeout);
  return c.zombies;
}

TEST(DisCollectors, EntitiesAreCulledOnceTheirAgeExceedsTheTimeOut)
{
  Clock clock;
  EntityStatePduProcessor c;
  c.process(entityState(30, 4));
  c.process(entityState(10, 4));
  // Entities 30 and 10 were heard at 1000, entity 20 is heard at 1005. With a time-out of 30, the
  // first two are exactly 30 old at 1030.0 and 30.5 at 1030.5; entity 20 reaches 30.5 at 1035.5.
  clock.now = 1005.0;
  c.process(entityState(20, 2));
  EXPECT_EQ(culled(c, 1030.0, 30.0), std::vector<std::uint64_t>()) << "an age equal to the time-out stays";
  EXPECT_EQ(culled(c, 1030.5, 30.0), (std::vector<std::uint64_t>{10, 30})) << "ascending ids";
  // The cull erases the last-heard entry as well, which is why a later cull can't list the id a
  // second time.
  EXPECT_EQ(c.lastHeard.count(10), 0u);
  EXPECT_EQ(culled(c, 1035.5, 30.0), std::vector<std::uint64_t>{20});
  EXPECT_EQ(culled(c, 9999.0, 30.0), std::vector<std::uint64_t>()) << "a culled entity is listed once";
  clock.now = 2000.0;
  c.process(entityState(10, 4));
  EXPECT_EQ(culled(c, 2031.0, 30.0), std::vector<std::uint64_t>{10}) << "heard again, culled again";
}

TEST(DisCollectors, StaticRecordsRefreshAnEntityBeingHeardAndStartNone)
{
  Clock clock;
  EntityStatePduProcessor c;
  // Static from its first record: never listed.
  c.process(entityState(1, 1));
  // Moving, then parked while still sending.
  c.process(entityState(2, 4));
  clock.now = 1100.0;
  c.process(entityState(1, 1));
  c.process(entityState(2, 1));
  EXPECT_EQ(c.lastHeard.count(1), 0u);
  EXPECT_EQ(c.lastHeard.at(2), 1100.0);
  // Counted from its moving record at 1000, entity 2 would be 120 s old here and culled; the
  // static record at 1100 moved its time on.
  EXPECT_EQ(culled(c, 1120.0, 30.0), std::vector<std::uint64_t>()) << "parked but heard 20 s ago";
  EXPECT_EQ(culled(c, 1130.5, 30.0), std::vector<std::uint64_t>{2}) << "30 s since its last record";
  clock.now = 1200.0;
  c.process(entityState(2, 1));
  EXPECT_EQ(c.lastHeard.count(2), 0u) << "culled, a static record does not start it again";
  EXPECT_EQ(culled(c, 99999.0, 30.0), std::vector<std::uint64_t>());
  // Two records at 1000, two at 1100 and one at 1200: whether a record touches the last-heard
  // table has no bearing on its being gathered.
  EXPECT_EQ(c.records.size(), 5u) << "every record is kept";
}

TEST(DisCollectors, BeamsShareTheirEntryAndAnEmissionWithoutBeamsChangesNone)
{
  Clock clock;
  ElectronicEmissionsPduProcessor c;
  // Three beams but two distinct ids, hence two entries.
  c.process(emission({7, 7, 9}));
  EXPECT_EQ(c.lastHeard.size(), 2u);
  clock.now = 1050.0;
  c.process(emission({}));
  EXPECT_EQ(c.records.size(), 2u);
  EXPECT_EQ(c.lastHeard.at(7), 1000.0);
  c.process(emission({9}));
  // Beam 7 was last heard at 1000 and is 70 old, past the 60 allowed; beam 9 was refreshed at 1050
  // and is only 20 old.
  c.cullZombies(1070.0, 60.0);
  EXPECT_EQ(c.zombies, std::vector<std::uint64_t>{7});
}

TEST(DisCollectors, TheSwapExchangesTheListsKeepingTheirCapacityAndCopiesNoRecord)
{
  Clock clock;
  EntityStatePduProcessor c;
  DataSwapContainer container;
  container.entityStates.reserve(64);
  // The buffer addresses on both sides are noted before the swap: finding them exchanged
  // afterwards proves that neither list was copied or reallocated.
  const auto* emptied = container.entityStates.data();
  c.process(entityState(1, 4));
  c.process(entityState(2, 4));
  c.cullZombies(5000.0, 1.0);
  const IncomingESPDU* first = c.records[0];
  const auto* gathered = c.records.data();
  c.swapData(&container);
  EXPECT_EQ(container.entityStates.data(), gathered) << "the buffer moved, not the records";
  EXPECT_EQ(container.entityStates[0], first);
  EXPECT_EQ(container.entityZombies, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(c.records.data(), emptied);
  // The collector goes on gathering in the room the container had reserved, so the two buffers can
  // alternate without new allocations.
  EXPECT_EQ(c.records.capacity(), 64u);
  EXPECT_TRUE(c.records.empty());
  EXPECT_TRUE(c.zombies.empty());
}

TEST(DisCollectors, RecordsBeyondTheMostHeldAreRefusedButTheirEntitiesAreHeard)
{
  Clock clock;
  EntityStatePduProcessor c(3);
  for (std::uint64_t id = 1; id <= 5; ++id)
    c.process(entityState(id, 4));
  // Ids 1 to 3 fill the limit of 3; 4 and 5 are refused, counted in `overflowed` and put among the
  // spare records.
  EXPECT_EQ(c.records.size(), 3u) << "held at the limit";
  EXPECT_EQ(c.overflowed, 2u);
  EXPECT_EQ(c.spare.size(), 2u) << "the refused records are filled again later";
  EXPECT_EQ(c.lastHeard.size(), 5u) << "every entity heard, none listed as silent";
  DataSwapContainer container;
  c.swapData(&container);
  c.process(entityState(6, 4));
  EXPECT_EQ(c.records.size(), 1u) << "room again once the main thread took them";
  // The count of refusals runs on across swaps; handing over the records doesn't reset it.
  EXPECT_EQ(c.overflowed, 2u);
  // Records handed on but not yet taken by the main thread count too.
  c.waiting = 2;
  c.process(entityState(7, 4));
  EXPECT_EQ(c.records.size(), 1u);
  EXPECT_EQ(c.overflowed, 3u) << "one held and two waiting make the limit";
  c.waiting = 0;
  c.process(entityState(8, 4));
  EXPECT_EQ(c.records.size(), 2u);
  container.clearData();
  EXPECT_GE(kMaxQueuedEntityStates, 2 * kSpareEntityStates) << "the limit lies well beyond a tick's records";
}

// Once a burst is over the collector keeps the spare records asked for (the others are
// handed out to be deleted) and gives up the room its lists and its table of entities
// took for the burst; it goes on taking records as before.
TEST(DisCollectors, AfterABurstTheSpareRecordsAndTheRoomOfTheListsGo)
{
  Clock clock;
  EntityStatePduProcessor c;
  constexpr std::uint64_t kBurst = 5000;
  for (std::uint64_t id = 1; id <= kBurst; ++id)
    c.process(entityState(id, 4));
  // The records used, back as spare ones in any order; the list that held them keeps
  // its room.
  c.spare.insert(c.spare.end(), c.records.begin(), c.records.end());
  std::shuffle(c.spare.begin(), c.spare.end(), std::mt19937(7));
  // Until this clear both lists hold the same pointers. Each record must have a single holder, or
  // it would be deleted twice.
  c.records.clear();
  ASSERT_GE(c.records.capacity(), kBurst);
  clock.now += 100.0;
  // All entries are 100 old against a time-out of 10, so the cull empties the table. The bucket
  // count is taken after it, to show that the later drop comes from trimSpare.
  c.cullZombies(clock.now, 10.0);
  ASSERT_EQ(c.zombies.size(), kBurst);
  c.zombies.clear();
  const std::size_t buckets = c.lastHeard.bucket_count();

  std::vector<IncomingESPDU*> gone;
  c.trimSpare(100, gone);
  EXPECT_EQ(c.spare.size(), 100u);
  EXPECT_EQ(gone.size(), kBurst - 100);
  // Those kept lie below those that go: they hold a few pages, not the burst's.
  const IncomingESPDU* highestKept = *std::max_element(c.spare.begin(), c.spare.end(), std::less<IncomingESPDU*>());
  // std::less orders pointers to unrelated objects, which a plain < does not guarantee.
  EXPECT_TRUE(std::all_of(gone.begin(), gone.end(),
                          [&](const IncomingESPDU* r) { return std::less<const IncomingESPDU*>()(highestKept, r); }));
  EXPECT_LE(c.spare.capacity(), 200u);
  EXPECT_LE(c.records.capacity(), 200u);
  EXPECT_LE(c.zombies.capacity(), 200u);
  EXPECT_LT(c.lastHeard.bucket_count(), buckets / 10);
  // trimSpare only hands out the surplus; deleting it falls to the caller.
  for (IncomingESPDU* r : gone)
    delete r;
  DataSwapContainer container;
  container.spentEntityStates.reserve(kBurst);
  container.entityStates.reserve(kBurst);
  container.entityStates.push_back(entityState(1, 4));
  container.shrink(100);
  EXPECT_LE(container.entityStates.capacity(), 200u);
  EXPECT_LE(container.spentEntityStates.capacity(), 200u);
  EXPECT_EQ(container.entityStates.size(), 1u) << "what the lists hold stays";

  // A spare record is taken before a new one is made; the next burst is heard.
  IncomingESPDU* spare = c.spare.back();
  // take() gives the record up, and process() then brings it back as a gathered one.
  EXPECT_EQ(c.take(), spare);
  c.process(spare);
  // Id 5001 lies outside the burst, so it can't share a last-heard entry with the reused record.
  c.process(entityState(kBurst + 1, 4));
  EXPECT_EQ(c.records.size(), 2u);
  EXPECT_EQ(c.lastHeard.size(), 2u);
  container.clearData();
}

TEST(DisCollectors, FiresComeFirstAndAnEmptySwapAddsNothing)
{
  FirePduProcessor fires;
  DetonationPduProcessor detonations;
  DataSwapContainer container;
  auto* detonation = new EngagementMessage(ENGAGEMENT_DETONATION);
  auto* fire = new EngagementMessage(ENGAGEMENT_FIRE);
  detonations.process(detonation);
  fires.process(fire);
  // Engagements are appended to the container's list, not exchanged with it, so the order of the
  // two swapData calls decides the order of the messages. The detonation was processed first and
  // still comes second.
  fires.swapData(&container);
  detonations.swapData(&container);
  EXPECT_EQ(container.engagements, (std::vector<EngagementMessage*>{fire, detonation}));
  EXPECT_TRUE(fires.messages.empty());
  fires.swapData(&container);
  detonations.swapData(&container);
  EXPECT_EQ(container.engagements.size(), 2u);

  EntityStatePduProcessor states;
  DataSwapContainer fresh;
  states.swapData(&fresh);
  EXPECT_TRUE(fresh.entityStates.empty());
  EXPECT_TRUE(fresh.entityZombies.empty());
}

TEST(DisCollectors, ClearingKeepsZombiesAndTheErrorAndWhoeverHoldsRecordsDeletesThem)
{
  // Held by pointer so that the container can be destroyed in mid-test, with a record still in it.
  auto container = std::make_unique<DataSwapContainer>();
  container->entityStates.push_back(entityState(1, 0));
  container->emissions.push_back(emission({1}));
  container->engagements.push_back(new EngagementMessage(ENGAGEMENT_FIRE));
  container->entityZombies = {4};
  container->emissionZombies = {5};
  container->errorText = "bad PDU";
  container->clearData();
  EXPECT_TRUE(container->entityStates.empty() && container->emissions.empty() && container->engagements.empty());
  EXPECT_EQ(container->entityZombies, std::vector<std::uint64_t>{4});
  EXPECT_EQ(container->emissionZombies, std::vector<std::uint64_t>{5});
  EXPECT_EQ(container->errorText, "bad PDU");

  // Records left in a container or in collectors go with them.
  container->entityStates.push_back(entityState(2, 0));
  container.reset();
  {
    Clock clock;
    EntityStatePduProcessor states;
    ElectronicEmissionsPduProcessor emissions;
    FirePduProcessor fires;
    DetonationPduProcessor detonations;
    states.process(entityState(3, 4));
    emissions.process(emission({2}));
    fires.process(new EngagementMessage(ENGAGEMENT_FIRE));
    detonations.process(new EngagementMessage(ENGAGEMENT_DETONATION));
  }
}

TEST(DisCollectors, SyncExchangesTheRecordListsAndCopiesTheError)
{
  DataSwapContainer a, b;
  IncomingESPDU* record = entityState(1, 0);
  a.entityStates.push_back(record);
  a.entityZombies = {9};
  a.errorText = "e";
  // Unlike a collector's swapData, this leaves the zombies where they are: only records and the
  // error text reach `b`, which then owns the record.
  a.syncData(&b);
  EXPECT_TRUE(a.entityStates.empty());
  EXPECT_EQ(b.entityStates, std::vector<IncomingESPDU*>{record});
  EXPECT_EQ(a.entityZombies, std::vector<std::uint64_t>{9});
  EXPECT_TRUE(b.entityZombies.empty());
  EXPECT_EQ(b.errorText, "e");
}

TEST(DisRecords, DefaultsOfTheRecords)
{
  const IncomingESPDU es;
  EXPECT_TRUE(es.absoluteTime && es.valid);
  EXPECT_EQ(es.callsign, "NOT SET");
  EXPECT_EQ(es.platformPoint.time, PIData::PI_INVALID_DOUBLE);
  EXPECT_EQ(es.platformPoint.frame.coordSystem, 4);
  const EEBeamData beam;
  EXPECT_EQ(beam.range, PIData::PI_INVALID_DOUBLE);
  EXPECT_EQ(beam.location.x, PIData::PI_INVALID_DOUBLE);
  EXPECT_TRUE(beam.active);
  const EngagementMessage m(ENGAGEMENT_DETONATION);
  EXPECT_EQ(m.type, ENGAGEMENT_DETONATION);
  EXPECT_EQ(m.label, "NOT SET");
  // Neither this -1 nor the 0xFFFF below can come from a PDU, where the warhead is an unsigned
  // 16-bit field and the detonation result has 8 bits; an unset value stays distinct from a
  // received 0.
  EXPECT_EQ(m.warhead, -1);
  EXPECT_EQ(m.detonationResult, 0xFFFF);
  EXPECT_EQ(m.range, -1.0f);
  EXPECT_EQ(m.munitionType.getETString(), "K:0 D:0 C:0 C:0 S:0 S:0 E:0");
}
}
