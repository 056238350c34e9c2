// The DIS library adapter: datagrams built from the layouts become the records they
// must give; filters, supported types, connection, counts and malformed datagrams.

#include <algorithm>
#include <cstdlib>
#include <new>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NumberText.h"
#include "plugins/kestrix/DISUtilities.h"
#include "plugins/kestrix/KDISParser.h"
#include "plugins/kestrix/tests/DisTest.h"

// The program's operator new counts, while a test asks it to, what the test's own
// thread allocates.
namespace
{
// Both variables are thread_local, so what other threads allocate leaves the count alone. Their
// constant initial values need no code to run first, so operator new can read them from the
// program's earliest allocation on.
thread_local bool g_counting = false;
thread_local std::size_t g_allocations = 0;
}

// A replacement for the global operator new has to stand outside a namespace. The standard
// library's default operator new[] calls it, so arrays and the buffers of standard containers are
// counted too.
void* operator new(std::size_t size)
{
  if (g_counting)
    ++g_allocations;
  // malloc(0) may return null, which this code would take for exhausted memory. A request for 0
  // bytes therefore asks for 1, so that it still yields a pointer of its own.
  if (void* p = std::malloc(size != 0 ? size : 1))
    return p;
  throw std::bad_alloc();
}
// Memory taken with malloc must go back through free, so delete is replaced together with new. The
// sized form below is needed as well, because the compiler may call it where it knows the object's
// size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace
{
using namespace DISPlugin;
using namespace disTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const float kNaNf = std::numeric_limits<float>::quiet_NaN();

// Each test gets a connected parser and shares ownership of the four collectors with it. A test
// feeds a datagram, then looks directly into the collectors' public lists; records it leaves there
// are deleted by the collectors.
class Adapter : public ::testing::Test
{
protected:
  void SetUp() override { connect(); }

  // Makes new collectors on each call, so a test may call it again to reconnect. The old ones live
  // on until onConnect replaces the parser's references, because the parser shares them.
  void connect()
  {
    states = std::make_shared<EntityStatePduProcessor>();
    emissions = std::make_shared<ElectronicEmissionsPduProcessor>();
    fires = std::make_shared<FirePduProcessor>();
    detonations = std::make_shared<DetonationPduProcessor>();
    parser.onConnect(0, states, emissions, fires, detonations);
  }

  // Passes the datagram in a buffer of exactly its size; the refusal's text, or "".
  std::string feed(const Bytes& datagram)
  {
    // With no slack after the last byte, a decoder that reads too far leaves the buffer at once,
    // which a memory checker can see.
    const ExactBuffer buffer(datagram);
    try
    {
      parser.process(reinterpret_cast<const char*>(buffer.data()), static_cast<unsigned>(buffer.size()));
    }
    catch (const KDIS::KException& e)
    {
      // A KException is how a malformed datagram shows up here. Datagrams passed over for another
      // reason, such as a filter or an unknown version, also give "", so tests tell them apart by
      // the counts. Another type of exception is not caught and fails the test.
      return e.what();
    }
    return "";
  }

  std::size_t received() const
  {
    // Sums the four lists, so that 0 proves no collector got anything, whatever the type of the
    // PDU.
    return states->records.size() + emissions->records.size() + fires->messages.size() +
           detonations->messages.size();
  }

  KDISParser parser;
  std::shared_ptr<EntityStatePduProcessor> states;
  std::shared_ptr<ElectronicEmissionsPduProcessor> emissions;
  std::shared_ptr<FirePduProcessor> fires;
  std::shared_ptr<DetonationPduProcessor> detonations;
};

// The base case that tests alter field by field. The ids are site 2, application 3, entity 7 in
// exercise 1, all different within the entity id, so a mix-up of their order shows in the unique
// id and the callsign.
EntityStateFields airPlatform()
{
  EntityStateFields f;
  f.header.version = 7;
  f.header.exercise = 1;
  // The largest value 31 bits hold, so the record's time must come out just short of 3600, one
  // hour.
  f.header.time = 2147483647;
  f.header.absolute = true;
  f.entity = {2, 3, 7};
  f.force = 1;
  f.type = {1, 2, 225, 1, 3, 5, 7};
  const float velocity[3] = {120.5f, -33.25f, 4.0f};
  const double location[3] = {1113194.9079327357, -4842942.214, 3985519.5};
  const float orientation[3] = {0.75f, -0.125f, 3.0f};
  std::copy(velocity, velocity + 3, f.velocity);
  std::copy(location, location + 3, f.location);
  std::copy(orientation, orientation + 3, f.orientation);
  f.appearance = 0x00800018;
  f.deadReckoning = 4;
  return f;
}

// Joins the points in list order, so comparing the text checks their order as well as their
// content. A time other than -1.0 adds a mark; the expected texts have none, so an unexpected time
// fails the comparison.
std::string categories(const std::vector<PIData::PICategoryDataPoint>& points)
{
  std::string out;
  for (const PIData::PICategoryDataPoint& p : points)
    out += (out.empty() ? "" : "; ") + p.category + "=" + p.value + (p.time == -1.0 ? "" : " (timed)");
  return out;
}

// Whatever the process locale (a decimal point, never a comma).
std::string point(const PIData::PIPoint& p)
{
  // 17 significant digits tell any two different doubles apart, so equal texts mean equal
  // coordinates. That is also why -4842942.214 is expected as -4842942.2139999997, the digits of
  // the nearest double.
  return korvCore::realText(p.x, 'g', 17) + " " + korvCore::realText(p.y, 'g', 17) + " " +
         korvCore::realText(p.z, 'g', 17);
}

// What point() prints for a position whose three coordinates are unset. One component that is not
// finite turns the whole vector into this, not just its own axis.
const std::string kInvalid = "-999999999 -999999999 -999999999";

TEST_F(Adapter, EntityStatesBecomeTheirRecords)
{
  struct Case
  {
    const char* name;
    EntityStateFields fields;
    std::string callsign;
    std::string velocity;
    std::string orientation;
  };
  EntityStateFields marked = airPlatform();
  marked.marking = "VIPER11";
  EntityStateFields nanVelocity = airPlatform();
  nanVelocity.velocity[1] = kNaNf;
  EntityStateFields infiniteOrientation = airPlatform();
  infiniteOrientation.orientation[2] = std::numeric_limits<float>::infinity();
  // Kind 2 with domain 6 changes the callsign's first word to Antiship. The domain's name thus
  // depends on the kind as well: kind 1 with domain 2 gives Air.
  EntityStateFields munition = airPlatform();
  munition.type = {2, 6, 225, 1, 0, 0, 0};
  // Without a marking the callsign is the domain's name followed by numbers in the order of
  // uniqueID(1, 3, 7, 2), with the site last: Air_1_3_7_2. A bad velocity or orientation spoils
  // that vector alone, and the record is still delivered.
  const Case cases[] = {
      {"an air platform without a marking", airPlatform(), "Air_1_3_7_2", "120.5 -33.25 4", "0.75 -0.125 3"},
      {"a marking", marked, "VIPER11", "120.5 -33.25 4", "0.75 -0.125 3"},
      {"a NaN velocity component", nanVelocity, "Air_1_3_7_2", kInvalid, "0.75 -0.125 3"},
      {"an infinite orientation angle", infiniteOrientation, "Air_1_3_7_2", "120.5 -33.25 4", kInvalid},
      {"a munition's domain", munition, "Antiship_1_3_7_2", "120.5 -33.25 4", "0.75 -0.125 3"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    states->records.clear();
    ASSERT_EQ(feed(entityState(c.fields)), "");
    ASSERT_EQ(states->records.size(), 1u);
    // The test takes ownership here and then clears the list of raw pointers. Without the clear,
    // the collector would delete the same record a second time.
    std::unique_ptr<IncomingESPDU> r(states->records[0]);
    states->records.clear();
    EXPECT_TRUE(r->valid);
    EXPECT_EQ(r->uniqueId, uniqueID(1, 3, 7, 2));
    EXPECT_EQ(r->callsign, c.callsign);
    EXPECT_EQ(r->entityType.getETString(), c.fields.type.kind == 1 ? "K:1 D:2 C:225 C:1 S:3 S:5 E:7"
                                                                     : "K:2 D:6 C:225 C:1 S:0 S:0 E:0");
    EXPECT_EQ(categories(r->categoryData),
              "Site ID=2; Application ID=3; Entity ID=7; Exercise ID=1; Force=Friendly; TimeStamp Type=Absolute");
    EXPECT_EQ(r->forceId, 1);
    EXPECT_EQ(r->appearance, 0x00800018u);
    EXPECT_EQ(r->deadReckoningAlgorithm, 4);
    EXPECT_TRUE(r->absoluteTime);
    // The stamp 2147483647 times about 1.67638e-6 seconds per unit gives this value. The
    // comparison is exact, so a change in the conversion's constant or in its order of operations
    // shows up.
    EXPECT_EQ(r->platformPoint.time, 3599.999999986589);
    EXPECT_EQ(r->platformPoint.frame.coordSystem, 4);
    EXPECT_EQ(point(r->platformPoint.position), "1113194.9079327357 -4842942.2139999997 3985519.5");
    EXPECT_EQ(point(r->platformPoint.velocity), c.velocity);
    EXPECT_EQ(point(r->platformPoint.orientation), c.orientation);
    EXPECT_EQ(point(r->platformPoint.extraPoint), kInvalid);
  }
  EXPECT_EQ(parser.counts().dispatched, 5u);
}

// Every field of an Entity State record, as text.
std::string everything(const IncomingESPDU& r)
{
  // The fixed text and the widest values of the eight numbers fit in 160 characters, and snprintf
  // would cut the text rather than write past the end. A field added to the format needs the room
  // checked again.
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "valid %d id %llu force %u appearance %u dr %u absolute %d time %.17g cs %d",
                r.valid ? 1 : 0, static_cast<unsigned long long>(r.uniqueId), r.forceId, r.appearance,
                r.deadReckoningAlgorithm, r.absoluteTime ? 1 : 0, r.platformPoint.time,
                r.platformPoint.frame.coordSystem);
  return std::string(numbers) + " | " + r.callsign + " | " + r.entityType.getETString() + " | " +
         categories(r.categoryData) + " | " + point(r.platformPoint.position) + " | " +
         point(r.platformPoint.velocity) + " | " + point(r.platformPoint.orientation) + " | " +
         point(r.platformPoint.extraPoint);
}

TEST_F(Adapter, ARecordHandedBackIsFilledAgainWithNothingLeftOfItsEarlierPdu)
{
  // Each PDU differs from the one before it in fields the reused record must not
  // keep: the marking (set, then none: the callsign made from the ids), ids and
  // exercise, force, the time stamp's kind, a velocity or orientation not finite.
  EntityStateFields marked = airPlatform();
  // Followed directly by a PDU without a marking in the sequence, so a callsign left over in a
  // reused record would show.
  marked.marking = "VIPER11";
  EntityStateFields other = airPlatform();
  other.header.exercise = 12;
  other.header.absolute = false;
  other.header.time = 1000;
  // Ids of other widths, 400 and 65535 among them, so that digits or bits of an earlier id cannot
  // hide behind equal values.
  other.entity = {400, 65535, 9};
  other.force = 2;
  other.type = {1, 3, 222, 2, 0, 0, 0};
  other.deadReckoning = 1;
  other.appearance = 7;
  EntityStateFields nanVelocity = marked;
  nanVelocity.velocity[0] = kNaNf;
  EntityStateFields nanOrientation = airPlatform();
  nanOrientation.orientation[1] = kNaNf;
  // The one PDU in the sequence that gives no record. The record taken for it must return to the
  // spare ones, and the PDU after it must be filled correctly from there.
  EntityStateFields nowhere = marked;
  nowhere.location[2] = kNaN;
  const EntityStateFields sequence[] = {marked, airPlatform(), other, nanVelocity, nowhere, nanOrientation, other, marked};

  DataSwapContainer container;
  std::set<const IncomingESPDU*> used;
  std::size_t expectedRecords = 0;
  // The sequence runs three times, so its first PDU also follows its last one and records are
  // refilled many times. Seven of its eight PDUs give a record, which makes 21 in all.
  for (int round = 0; round < 3; ++round)
  {
    for (const EntityStateFields& f : sequence)
    {
      const Bytes datagram = entityState(f);
      ASSERT_EQ(feed(datagram), "");
      // Hands the new record to the container and takes the spent one of the previous pass back as
      // a spare. It runs after the datagram is fed, so the spent record is not yet available while
      // that datagram is decoded.
      states->swapData(&container);
      // What a record made afresh holds for the same PDU.
      const Decoded d = decode(datagram);
      ASSERT_NE(as<KDIS::PDU::Entity_State_PDU>(d), nullptr);
      // The reference is converted straight into a new record, past the parser, so the dispatched
      // count still matches the fed datagrams alone.
      IncomingESPDU fresh;
      const bool finiteLocation =
          KDISEntityStatePduProcessor(states).convert_(*as<KDIS::PDU::Entity_State_PDU>(d), fresh) == 0;
      ASSERT_EQ(container.entityStates.size(), finiteLocation ? 1u : 0u);
      if (!finiteLocation)
        continue;
      ++expectedRecords;
      EXPECT_EQ(everything(*container.entityStates[0]), everything(fresh));
      used.insert(container.entityStates[0]);
      // The main thread is done with it: it goes back at the next swap.
      container.spentEntityStates.push_back(container.entityStates[0]);
      container.entityStates.clear();
    }
  }
  EXPECT_EQ(parser.counts().dispatched, expectedRecords);
  // Two records take turns: while one lies in the container as spent, the next datagram fills the
  // other. The first two datagrams make them, and later ones find a spare.
  EXPECT_LE(used.size(), 2u) << "records are filled again, not made afresh";
  EXPECT_LE(states->spare.size() + container.spentEntityStates.size(), 2u);
}

TEST_F(Adapter, ASteadyStreamOfEntityStatesAllocatesNothing)
{
  // The reception side's path of a datagram (decoding, the record, the collector)
  // and the hand-over, round after round, for a few entities that move.
  std::vector<Bytes> datagrams;
  for (std::uint16_t n = 1; n <= 20; ++n)
  {
    EntityStateFields f = airPlatform();
    f.entity.entity = n;
    // Even entities carry a marking and odd ones none, so both ways to a callsign, copied and
    // built from the ids, must do without allocating.
    f.marking = n % 2 == 0 ? "CALL" + std::to_string(n) : "";
    f.location[0] += 100.0 * n;
    datagrams.push_back(entityState(f));
  }
  DataSwapContainer container;
  const auto round = [&] {
    // Calls the parser directly instead of feed(), whose buffer and returned string belong to the
    // test and would be counted with the path under test.
    for (const Bytes& d : datagrams)
      parser.process(reinterpret_cast<const char*>(d.data()), static_cast<unsigned>(d.size()));
    states->swapData(&container);
    // The main thread's use, then the records go back.
    container.spentEntityStates.insert(container.spentEntityStates.end(), container.entityStates.begin(),
                                       container.entityStates.end());
    container.entityStates.clear();
  };
  // Rounds one and two each make 20 records, since the first 20 are spares only after the second
  // swap. Round three is the first to run on spares. The exchanged lists also need a pass each to
  // grow.
  for (int k = 0; k < 3; ++k)
    round();  // the lists and records the stream needs are made
  g_allocations = 0;
  g_counting = true;
  for (int k = 0; k < 200; ++k)
    round();
  // Counting stops before the checks, because gtest's own messages allocate.
  g_counting = false;
  EXPECT_EQ(g_allocations, 0u) << "allocations in 200 rounds of " << datagrams.size() << " datagrams";
  // 3 warm-up rounds and 200 counted ones of 20 datagrams make 4060, which proves that the rounds
  // without allocations did deliver records.
  EXPECT_EQ(parser.counts().dispatched, 203u * datagrams.size());
}

TEST_F(Adapter, SpareRecordsAreKeptUpToTheirLimitAndTheRestGoBackToTheMainThread)
{
  DataSwapContainer container;
  // Five more than the collector may keep, so the swap fills the spare list to its limit and has
  // to leave exactly five behind.
  for (std::size_t i = 0; i < kSpareEntityStates + 5; ++i)
    container.spentEntityStates.push_back(new IncomingESPDU);
  states->swapData(&container);
  EXPECT_EQ(states->spare.size(), kSpareEntityStates);
  EXPECT_EQ(container.spentEntityStates.size(), 5u) << "left to the main thread, which deletes them";
  container.releaseSpent();
  EXPECT_TRUE(container.spentEntityStates.empty());

  // A record refused on its way in goes back as a spare one; past the limit it goes.
  IncomingESPDU* taken = states->take();
  EXPECT_EQ(states->spare.size(), kSpareEntityStates - 1);
  // This brings the list back to its limit, so the record given back next finds no room and is
  // deleted by the collector.
  states->giveBack(taken);
  states->giveBack(new IncomingESPDU);
  EXPECT_EQ(states->spare.size(), kSpareEntityStates);
}

TEST_F(Adapter, AnEntityStateWhoseLocationIsNotFiniteGivesNoRecord)
{
  for (double bad : {kNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      EntityStateFields f = airPlatform();
      f.location[axis] = bad;
      // The empty text shows that a location that is not finite is passed over without an
      // exception. The nine datagrams, three values on three axes, leave no trace in the
      // dispatched count either.
      EXPECT_EQ(feed(entityState(f)), "");
    }
  }
  EXPECT_TRUE(states->records.empty());
  EXPECT_TRUE(states->lastHeard.empty()) << "no last-heard time either";
  EXPECT_EQ(parser.counts().dispatched, 0u);

  IncomingESPDU record;
  // A value set beforehand shows that convert_ resets the record even when it refuses the PDU, so
  // nothing of an earlier use remains in it.
  record.platformPoint.time = 5.0;
  EntityStateFields f = airPlatform();
  f.location[0] = kNaN;
  const Decoded d = decode(entityState(f));
  ASSERT_NE(as<KDIS::PDU::Entity_State_PDU>(d), nullptr);
  EXPECT_EQ(KDISEntityStatePduProcessor(states).convert_(*as<KDIS::PDU::Entity_State_PDU>(d), record), 1);
  EXPECT_FALSE(record.valid);
  EXPECT_EQ(record.platformPoint.time, PIData::PI_INVALID_DOUBLE);
  EXPECT_EQ(record.callsign, "NOT SET");
}

namespace
{
// Builds one beam with fixed frequency, power and sweep values. The callers vary the pulse
// repetition frequency and pulse width, which decide the range, and the status, which decides
// whether the beam is active.
BeamFields beam(std::uint8_t id, float prf, float pulseWidth, std::uint8_t status, std::vector<std::uint16_t> targets)
{
  BeamFields b;
  b.id = id;
  const float p[10] = {9.4e9f, 2.5e7f, 80.5f, prf, pulseWidth, 0.25f, 0.5f, -0.125f, 0.0625f, 50.0f};
  std::copy(p, p + 10, b.parameters);
  b.status = status;
  for (std::uint16_t t : targets)
    b.targets.push_back(TargetFields{Id{1, 4, t}, 0, 0});
  return b;
}

// Two systems with three beams between them. The first system lists target 9 twice; the second
// leaves its first coordinate at 0 and has a negative pulse repetition frequency, so one PDU
// covers the special cases together.
EmissionFields radar(std::uint8_t version)
{
  EmissionFields f;
  f.header.version = version;
  f.header.exercise = 1;
  f.header.time = 1073741824;
  f.header.absolute = false;
  f.emitting = {2, 3, 7};
  f.event = {2, 3, 99};
  f.stateUpdate = 1;
  SystemFields first;
  first.function = 6;
  first.id = 1;
  const float at[3] = {10.0f, 1.0f, -2.5f};
  std::copy(at, at + 3, first.location);
  first.beams = {beam(1, 1000.0f, 1.0f, 1, {9, 10, 9}), beam(2, 0.0f, 1.0f, 0, {})};
  SystemFields second;
  second.function = 64;
  second.id = 2;
  second.location[1] = 5.0f;
  second.location[2] = 5.0f;
  second.beams = {beam(3, -5.0f, 1.0f, 1, {11})};
  f.systems = {first, second};
  return f;
}
}

TEST_F(Adapter, EmissionsBecomeRecordsWithEveryBeam)
{
  for (std::uint8_t version : {6, 7})
  {
    SCOPED_TRACE("DIS " + std::to_string(version));
    emissions->records.clear();
    ASSERT_EQ(feed(emission(radar(version))), "");
    ASSERT_EQ(emissions->records.size(), 1u);
    std::unique_ptr<IncomingEEPDU> r(emissions->records[0]);
    emissions->records.clear();
    EXPECT_EQ(r->emittingEntityId, uniqueID(1, 3, 7, 2));
    EXPECT_EQ(r->exerciseId, 1);
    EXPECT_EQ(r->eventSite, 2);
    EXPECT_EQ(r->eventApplication, 3);
    EXPECT_EQ(r->eventNumber, 99);
    EXPECT_EQ(r->emitterSite, 2);
    EXPECT_EQ(r->emitterApplication, 3);
    EXPECT_EQ(r->emitterEntity, 7);
    EXPECT_EQ(r->stateUpdateIndicator, 1);
    EXPECT_FALSE(r->absoluteTime);
    // The beams of both systems end up in one flat list, in the order sent: two of the first
    // system, then one of the second.
    ASSERT_EQ(r->beams.size(), 3u);

    const EEBeamData& tracking = r->beams[0];
    EXPECT_EQ(tracking.emittingEntityId, r->emittingEntityId);
    // From the top: emitter 01, beam 01, application 0003, entity 0007, site 0002. The third beam
    // below starts with 0203, emitter 2 and beam 3, which settles the order of the first two
    // bytes. The exercise is not part of it.
    EXPECT_EQ(tracking.beamId, 0x0101000300070002ull);
    EXPECT_EQ(tracking.emitterIdNumber, 1);
    EXPECT_EQ(tracking.beamIdNumber, 1);
    EXPECT_EQ(tracking.emitterFunction, 6);
    EXPECT_EQ(point(tracking.location), "10 1 -2.5");
    EXPECT_EQ(tracking.targets, (std::set<std::uint64_t>{uniqueID(1, 4, 9, 1), uniqueID(1, 4, 10, 1)}))
        << "a target tracked twice is kept once";
    // The widths are twice the sweeps sent, 2 * 0.5 and 2 * 0.0625. The scan angles further down
    // are centre plus sweep: 0.25 + 0.5 = 0.75 and -0.125 + 0.0625 = -0.0625.
    EXPECT_EQ(tracking.azimuthWidth, 1.0f);
    EXPECT_EQ(tracking.elevationWidth, 0.125f);
    EXPECT_EQ(tracking.azimuthCenter, 0.25f);
    EXPECT_EQ(tracking.elevationCenter, -0.125f);
    EXPECT_EQ(tracking.azimuthScanAngle, 0.75);
    EXPECT_EQ(tracking.elevationScanAngle, -0.0625);
    // Agrees with half the way light travels between pulses, less the pulse width: 1/1000 s less 1
    // microsecond is 0.000999 s, or roughly 149.7 km. Without a positive pulse repetition
    // frequency the range is 50000 instead.
    EXPECT_EQ(tracking.range, 149701.4223442967);
    EXPECT_EQ(tracking.time, 1800.0000008314848);
    EXPECT_EQ(tracking.frequency, 9.4e9f);
    EXPECT_EQ(tracking.frequencyRange, 2.5e7f);
    EXPECT_EQ(tracking.effectiveRadiatedPower, 80.5f);
    EXPECT_EQ(tracking.pulseRepetitionFrequency, 1000.0f);
    EXPECT_EQ(tracking.pulseWidth, 1.0f);
    EXPECT_EQ(tracking.active, version != 7) << "beam state 1 is off in DIS 7 only";

    EXPECT_EQ(r->beams[1].range, 50000.0) << "no pulse repetition frequency";
    EXPECT_TRUE(r->beams[1].active);
    EXPECT_EQ(r->beams[2].range, 50000.0) << "a negative pulse repetition frequency";
    EXPECT_EQ(r->beams[2].beamId, 0x0203000300070002ull);
    EXPECT_EQ(point(r->beams[2].location), kInvalid) << "a system at 0 on an axis has no offset";
  }
}

TEST_F(Adapter, OfTwoPdusInOneDatagramOnlyTheFirstIsUsed)
{
  Bytes datagram = entityState(airPlatform());
  const Bytes fire = disTest::fire(FireFields());
  // The second PDU is complete and well formed, so it is left out for its place in the datagram
  // and not for an error.
  datagram.insert(datagram.end(), fire.begin(), fire.end());
  ASSERT_EQ(feed(datagram), "");
  EXPECT_EQ(states->records.size(), 1u);
  EXPECT_TRUE(fires->messages.empty());
}

namespace
{
// The entity number 65535 fills its 16 bits, so a sign extension or a shift by too few bits would
// spoil the neighbouring parts of the firing id.
FireFields shot(std::uint8_t status, const DescriptorFields& descriptor)
{
  FireFields f;
  f.header.version = 7;
  f.header.exercise = 3;
  f.header.time = 1000000;
  f.header.absolute = false;
  f.header.status = status;
  f.firing = {1, 7, 65535};
  f.target = {2, 8, 4};
  f.munition = {1, 7, 200};
  f.event = {1, 7, 17};
  const double location[3] = {1113000.25, -4843000.5, 3985500.75};
  std::copy(location, location + 3, f.location);
  f.descriptor = descriptor;
  f.range = 12500.0f;
  return f;
}

DetonationFields blast(std::uint8_t status, const DescriptorFields& descriptor)
{
  DetonationFields f;
  // Copies just the WarfareFields part that both kinds of PDU share. The header comes with it, so
  // the time stamp has to be set afterwards or the copy would overwrite it.
  static_cast<WarfareFields&>(f) = shot(status, descriptor);
  f.header.time = 2147483647;
  f.header.absolute = true;
  f.result = 5;
  return f;
}

const Type kMissile = {2, 1, 225, 2, 1, 0, 0};
// The three builders start with 0, 1 and 2, matching the statuses 0x00, 0x10 and 0x20 the cases
// pass. The kind sits in bits 4 and 5 of the status: 0x20 >> 4 is 2, an explosion.
DescriptorFields munitionOf(std::uint16_t warhead) { return DescriptorFields{0, kMissile, warhead, 0, 0.0f}; }
DescriptorFields expendable() { return DescriptorFields{1, {8, 2, 225, 1, 2, 0, 0}, 0, 0, 0.0f}; }
DescriptorFields explosion() { return DescriptorFields{2, {5, 1, 71, 9, 0, 0, 0}, 0, 3, 125.5f}; }
}

TEST_F(Adapter, FiresBecomeEngagementMessages)
{
  struct Case
  {
    const char* name;
    FireFields fields;
    std::string categories;
    int warhead;
    std::string munition;
  };
  FireFields negative = shot(0x00, munitionOf(1000));
  // A negative range must reach the message unchanged; the loop compares it with the field that
  // was sent.
  negative.range = -3.5f;
  const Case cases[] = {
      {"a munition", shot(0x00, munitionOf(1000)), "Message=Fire; Warhead=High Explosive (HE)", 1000,
       "K:2 D:1 C:225 C:2 S:1 S:0 E:0"},
      {"an expendable", shot(0x10, expendable()), "Message=Fire", -1, "K:8 D:2 C:225 C:1 S:2 S:0 E:0"},
      {"a negative range", negative, "Message=Fire; Warhead=High Explosive (HE)", 1000,
       "K:2 D:1 C:225 C:2 S:1 S:0 E:0"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(feed(fire(c.fields)), "");
    ASSERT_EQ(fires->messages.size(), 1u);
    std::unique_ptr<EngagementMessage> m(fires->messages[0]);
    fires->messages.clear();
    EXPECT_EQ(m->type, ENGAGEMENT_FIRE);
    EXPECT_EQ(m->label, "Fire:17");
    EXPECT_EQ(categories(m->categoryData), c.categories);
    EXPECT_EQ(m->warhead, c.warhead);
    EXPECT_EQ(m->munitionType.getETString(), c.munition);
    EXPECT_EQ(m->firingEntityId, 0x00030007FFFF0001ull);
    EXPECT_EQ(m->targetEntityId, uniqueID(3, 8, 4, 2));
    EXPECT_EQ(m->munitionId, uniqueID(3, 7, 200, 1));
    EXPECT_EQ(m->eventId, uniqueID(3, 7, 17, 1));
    // A Fire has no result, so the message keeps its default. Likewise warhead stays -1 for an
    // expendable, which has no warhead to name.
    EXPECT_EQ(m->detonationResult, 0xFFFF);
    EXPECT_EQ(m->range, c.fields.range);
    EXPECT_TRUE(m->valid);
    EXPECT_FALSE(m->absoluteTime);
    EXPECT_EQ(m->platformPoint.time, 1.6763806350822419);
    EXPECT_EQ(point(m->platformPoint.position), "1113000.25 -4843000.5 3985500.75");
    EXPECT_EQ(m->platformPoint.frame.coordSystem, 4);
    EXPECT_EQ(point(m->platformPoint.orientation), kInvalid);
    EXPECT_EQ(point(m->platformPoint.velocity), kInvalid);
  }
}

TEST_F(Adapter, DetonationsBecomeEngagementMessages)
{
  struct Case
  {
    const char* name;
    DetonationFields fields;
    std::string categories;
    int warhead;
  };
  // Kind, domain and country come from the descriptor's type. The last case sends a munition's
  // descriptor under type 3, and the Other values and the warhead of -1 prove that its bytes are
  // not read as one.
  const Case cases[] = {
      {"a munition", blast(0x00, munitionOf(1000)),
       "Warhead=High Explosive (HE); Exercise ID=3; Kind=Munition; Domain=Anti-Air; Country=United States; "
       "Result=Detonation",
       1000},
      {"an expendable", blast(0x10, expendable()),
       "Exercise ID=3; Kind=Expendable; Domain=Air; Country=United States; Result=Detonation", -1},
      {"an explosion", blast(0x20, explosion()),
       "Exercise ID=3; Kind=Cultural Feature; Domain=Ground; Country=France; Result=Detonation", -1},
      {"detonation type 3, no descriptor", blast(0x30, munitionOf(1000)),
       "Exercise ID=3; Kind=Other; Domain=Other; Country=Other; Result=Detonation", -1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(feed(detonation(c.fields)), "");
    ASSERT_EQ(detonations->messages.size(), 1u);
    std::unique_ptr<EngagementMessage> m(detonations->messages[0]);
    detonations->messages.clear();
    EXPECT_EQ(m->type, ENGAGEMENT_DETONATION);
    EXPECT_EQ(m->label, "Det:17");
    EXPECT_EQ(categories(m->categoryData), c.categories);
    EXPECT_EQ(m->warhead, c.warhead);
    EXPECT_EQ(m->detonationResult, 5);
    // The default range, since a Detonation reports none.
    EXPECT_EQ(m->range, -1.0f);
    EXPECT_TRUE(m->absoluteTime);
    EXPECT_EQ(m->platformPoint.time, 3599.999999986589);
    EXPECT_EQ(m->firingEntityId, 0x00030007FFFF0001ull);
  }
}

TEST_F(Adapter, AnEngagementWhoseLocationIsNotFiniteIsInvalidButKeepsItsTime)
{
  FireFields f = shot(0x00, munitionOf(1000));
  f.location[2] = kNaN;
  DetonationFields d = blast(0x00, munitionOf(1000));
  d.location[0] = std::numeric_limits<double>::infinity();
  ASSERT_EQ(feed(fire(f)), "");
  ASSERT_EQ(feed(detonation(d)), "");
  ASSERT_EQ(fires->messages.size(), 1u);
  ASSERT_EQ(detonations->messages.size(), 1u);
  // Unlike an entity state without a location, an engagement is still delivered, marked invalid.
  // The messages stay in their lists here, so the collectors delete them.
  for (const EngagementMessage* m : {fires->messages[0], detonations->messages[0]})
  {
    EXPECT_FALSE(m->valid);
    EXPECT_NE(m->platformPoint.time, PIData::PI_INVALID_DOUBLE);
    EXPECT_EQ(point(m->platformPoint.position), kInvalid);
    EXPECT_EQ(m->platformPoint.frame.coordSystem, 4) << "the default frame";
  }
}

TEST_F(Adapter, TheExerciseFilterAndTheSupportedTypes)
{
  const auto exercise = [this](std::uint8_t ex) {
    EntityStateFields f = airPlatform();
    f.header.exercise = ex;
    const std::size_t before = states->records.size();
    EXPECT_EQ(feed(entityState(f)), "");
    return states->records.size() > before;
  };
  struct Case
  {
    int filter;
    std::uint8_t exercise;
    bool decoded;
  };
  // Filter 0 lets each exercise through. Other filters count by their low 8 bits: 261 is 256 + 5,
  // so it accepts exercise 5 and refuses 6. Two of the six cases are refused, hence the filtered
  // count of 2 below.
  const Case cases[] = {{0, 1, true}, {0, 200, true}, {5, 5, true}, {5, 4, false}, {261, 5, true}, {261, 6, false}};
  for (const Case& c : cases)
  {
    parser.setExerciseIdFilter(c.filter);
    EXPECT_EQ(exercise(c.exercise), c.decoded) << "filter " << c.filter << ", exercise " << int(c.exercise);
  }
  EXPECT_EQ(parser.counts().filtered, 2u);
  for (unsigned type : {0u, 4u, 22u, 24u, 255u, 256u})
    EXPECT_FALSE(parser.isSupportedPDU(type)) << type;
  for (unsigned type : {1u, 2u, 3u, 23u})
    EXPECT_TRUE(parser.isSupportedPDU(type)) << type;
}

TEST_F(Adapter, NothingIsDecodedBeforeConnectingOrAfterDisconnecting)
{
  KDISParser idle;
  const Bytes es = entityState(airPlatform());
  idle.process(reinterpret_cast<const char*>(es.data()), static_cast<unsigned>(es.size()));
  EXPECT_EQ(idle.counts().filtered, 1u);
  EXPECT_EQ(idle.counts().dispatched, 0u);

  parser.onDisconnect();
  // The one reference left is the fixture's own.
  EXPECT_EQ(states.use_count(), 1) << "the adapter let the collector go";
  EXPECT_EQ(feed(es), "");
  EXPECT_EQ(feed(fire(shot(0, munitionOf(1)))), "");
  EXPECT_EQ(received(), 0u);
  EXPECT_EQ(parser.counts().filtered, 2u);

  // Connecting again, twice: the first connection's collectors are let go.
  connect();
  // A weak pointer does not keep the collector alive, so it expires as soon as both the fixture
  // and the parser have moved on to new ones.
  const std::weak_ptr<EntityStatePduProcessor> first = states;
  connect();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(feed(es), "");
  EXPECT_EQ(states->records.size(), 1u);
}

TEST_F(Adapter, CountsAndMalformedDatagrams)
{
  ASSERT_EQ(feed(entityState(airPlatform())), "");
  EntityStateFields old = airPlatform();
  old.header.version = 0;
  EntityStateFields future = airPlatform();
  future.header.version = 8;
  EXPECT_EQ(feed(entityState(old)), "");
  EXPECT_EQ(feed(entityState(future)), "");

  // A datagram longer than a PDU length can say is refused, not cut to 16 bits.
  Bytes big = entityState(airPlatform());
  // 65536 + 144 cut to 16 bits is 144, the length of a whole entity state. The valid PDU stands at
  // the start and again at the end, so a decoder that cut the length would accept it and raise the
  // dispatched count.
  big.resize(65536 + 144);
  std::copy(big.begin(), big.begin() + 144, big.begin() + 65536);
  EXPECT_EQ(feed(big), "");

  EmissionFields overrun = radar(7);
  // 255 targets of 8 bytes need 2040, while the three really sent take 24. The 24 in the message
  // also shows that the beam's own end is the limit, as more beams follow in the datagram.
  overrun.systems[0].beams[0].declaredTargets = 255;
  EXPECT_EQ(feed(emission(overrun)),
            "Electromagnetic Emission PDU: system 1 beam 1: 255 targets needs 2040 bytes at offset 100, 24 remain");
  Bytes truncated = entityState(airPlatform());
  truncated.resize(100);
  EXPECT_EQ(feed(truncated), "Entity State PDU: PDU length 144 is above the 100 bytes given");

  EXPECT_EQ(states->records.size(), 1u) << "refusals leave the collectors untouched";
  EXPECT_TRUE(emissions->records.empty());
  EXPECT_TRUE(emissions->lastHeard.empty());
  // Only the first datagram was dispatched. The two refused with an exception appear in none of
  // the four counts checked here.
  const DISLibraryCounts counts = parser.counts();
  EXPECT_EQ(counts.dispatched, 1u);
  EXPECT_EQ(counts.unknownVersion, 2u);
  EXPECT_EQ(counts.overLength, 1u);
  EXPECT_EQ(counts.filtered, 0u);
}
}
