// The emission engine against the stand-in host, with fake scenario and entity
// services: beams made and updated, heartbeats, inactive beams, the bearing line,
// antenna values, target tables and lines, expiry and removal.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataEntities.h"
#include "plugins/kestrix/DISEnumerations.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/ElectronicEmissionEngine.h"
#include "plugins/kestrix/EntityStateEngine.h"
#include "plugins/kestrix/tests/EngineTest.h"
#include "standin/host/display/DisplayFamily.h"

namespace
{
using DISPlugin::EEBeamData;
using DISPlugin::ElectronicEmissionEngine;
using DISPlugin::IncomingEEPDU;

// Ids under which the host's journal files the calls that these tests count: data point requests
// and removals.
constexpr int kGetDataPoint = 256;
constexpr int kRemove = 253;

// Entities the test made platforms for, by DIS unique id.
class FakeEntities : public DISPlugin::EntityServices
{
public:
  struct Entry
  {
    unsigned long pluginId = 0;
    std::string callsign;
    unsigned char force = 0;
  };
  // An unknown id gives an empty callsign here, and 0 from the two lookups below. The engine
  // treats plugin id 0 as an emitter or target without a platform.
  std::string getCallsign(unsigned long id) const override
  {
    auto it = entries.find(id);
    return it == entries.end() ? "" : it->second.callsign;
  }
  unsigned long getPluginID(unsigned long id) const override
  {
    auto it = entries.find(id);
    return it == entries.end() ? 0 : it->second.pluginId;
  }
  unsigned char getForceID(unsigned long id) const override
  {
    auto it = entries.find(id);
    return it == entries.end() ? 0 : it->second.force;
  }
  // Public so that tests can fill it directly, for example with a platform whose state cannot be
  // read.
  std::map<unsigned long, Entry> entries;
};

// The emitting entity of the examples: site 1, application 5, entity 7.
const std::uint64_t kEmitter = DISPlugin::uniqueID(1, 5, 7, 1);

std::uint64_t beamKey(unsigned emitter, unsigned beam, std::uint64_t entity)
{
  // The emitter number takes the top byte, the beam number the next one and the entity the low 48
  // bits. For emitter 2 and beam 3 the upper 16 bits are 0x0203 = 515, the number shown in the
  // "IDs" text of that beam.
  return (static_cast<std::uint64_t>(emitter) << 56) | (static_cast<std::uint64_t>(beam) << 48) |
         (entity & 0xFFFFFFFFFFFFull);
}

// An active beam of kEmitter whose values differ from one another, so that a test can tell which
// one ended up where. Calls with the same emitter and beam number give the same key whatever the
// time, so a second call is an update of the first beam.
EEBeamData beam(unsigned emitter, unsigned beamNumber, double time)
{
  EEBeamData b;
  b.emittingEntityId = kEmitter;
  b.beamId = beamKey(emitter, beamNumber, kEmitter);
  b.emitterIdNumber = static_cast<std::uint8_t>(emitter);
  b.beamIdNumber = static_cast<std::uint8_t>(beamNumber);
  b.azimuthScanAngle = 0.25;
  b.elevationScanAngle = 0.05;
  b.range = 50000.0;
  b.time = time;
  // The invalid point stands for "no location given"; such a beam keeps an offset of 0.
  b.location = PIData::PI_INVALID_POINT;
  b.azimuthWidth = 0.1f;
  b.elevationWidth = 0.2f;
  b.azimuthCenter = 0.3f;
  b.elevationCenter = 0.4f;
  b.frequency = 9.4e9f;
  b.frequencyRange = 1.5e6f;
  b.effectiveRadiatedPower = 30.0f;
  b.pulseRepetitionFrequency = 1000.0f;
  b.pulseWidth = 2.5f;
  b.emitterFunction = 2;
  b.active = true;
  return b;
}

// Allocates the record on the heap, and the engine empties the list it is handed, so a record is
// used for a single process() call. A `stateUpdate` of 1 means changed data; 0 marks a heartbeat,
// which the engine may skip.
IncomingEEPDU* record(std::vector<EEBeamData> beams, std::uint8_t stateUpdate = 1)
{
  auto* r = new IncomingEEPDU;
  r->emittingEntityId = kEmitter;
  r->exerciseId = 1;
  // Site, application and entity repeat what kEmitter was made from and must stay in step with it:
  // the engine uses these numbers in its warning and in the beam's data, but finds the platform by
  // the id.
  r->emitterSite = 1;
  r->emitterApplication = 5;
  r->emitterEntity = 7;
  r->stateUpdateIndicator = stateUpdate;
  r->beams = std::move(beams);
  return r;
}

class Emissions : public korvStandin::HostFixture
{
protected:
  // The host has to be up before the engine is made and connected. Tests change prefs_ after this
  // point and expect the engine to follow, calling connect() again where the sweep period depends
  // on the change.
  void SetUp() override
  {
    HostFixture::SetUp();
    scenario_.offset = 0.0;
    engine_ = std::make_unique<ElectronicEmissionEngine>(scenario_, &entities_, prefs_);
    engine_->connect();
  }
  void TearDown() override
  {
    // The engine goes first, while the host it talks to still exists. Left to the member's
    // destructor, it would outlive the host's teardown.
    engine_.reset();
    HostFixture::TearDown();
  }
  // A platform for `id` with a point at time 0, in the LLA frame with the given yaw
  // and pitch (radians), or no orientation.
  unsigned long platform(std::uint64_t id, const std::string& callsign, bool oriented = true,
                         unsigned char force = 1, double yaw = 0.5, double pitch = 0.1)
  {
    PIData::PIPlatformHeader header;
    header.name = callsign;
    PIData::PIPlatformPoint point;
    point.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    point.position = PIData::PIPoint{0.5, -2.0, 1000.0};
    if (oriented)
      point.orientation = PIData::PIPoint{yaw, pitch, 0.0};
    point.time = 0.0;
    const unsigned long pluginId = PIData::createPlatform(&header, &point);
    // Replaces an earlier entry for the same id. A test can therefore call platform() again to
    // give the emitter a new platform, for instance one with another force.
    entities_.entries[id] = {pluginId, callsign, force};
    return pluginId;
  }
  int process(std::vector<IncomingEEPDU*> records)
  {
    const int result = engine_->process(records);
    // Whatever happens to the records, even when they are dropped with a warning, the engine must
    // leave the list empty.
    EXPECT_TRUE(records.empty());
    return result;
  }
  // Looks the beam up by its key alone, so the time and the other values of `b` do not matter. The
  // result is 0 when the engine does not know the beam.
  unsigned long beamOf(const EEBeamData& b)
  {
    const auto& map = engine_->emissions();
    auto it = map.find(b.beamId);
    return it == map.end() ? 0 : it->second.beamPluginId;
  }
  kestrixTest::HostView view() { return kestrixTest::HostView(host()); }
  // Returns a copy, so a test that wants to see a change has to ask again. A beam that never
  // received antenna values reads as 0.
  korvStandin::AntennaSettings antenna(unsigned long beamId)
  {
    return host().family<korvStandin::DisplayFamily>()->radio().antennas[beamId];
  }

  kestrixTest::FakeScenario scenario_;
  FakeEntities entities_;
  DISPlugin::DISPrefs prefs_;
  std::unique_ptr<ElectronicEmissionEngine> engine_;
};

TEST_F(Emissions, AnEmitterWithoutAPlatformOnlyWarns)
{
  // Dropping a record is no failure, so process() still returns 0. The warning comes once for each
  // record, even for the second one, which has no beams.
  EXPECT_EQ(0, process({record({beam(2, 3, 10)}), record({})}));
  const std::string warning = "DIS: No platform for emitter with app= 5 site= 1 entID= 7\n";
  EXPECT_EQ((std::vector<std::string>{warning, warning}), kestrixTest::notices(host(), 3));
  EXPECT_TRUE(view().beams().empty());
  EXPECT_TRUE(scenario_.timeRequests.empty());
}

TEST_F(Emissions, ANewBeamIsNamedPointedAndDescribed)
{
  platform(kEmitter, "VIPER11");
  const EEBeamData b = beam(2, 3, 10);
  ASSERT_EQ(0, process({record({b})}));
  const unsigned long id = beamOf(b);
  ASSERT_NE(0u, id);
  EXPECT_EQ(1u, engine_->totalEmissions());
  const korvStandin::Entity* e = view().entity(id);
  ASSERT_NE(nullptr, e);
  // The beam hangs on the platform in the host, which is why the platform must exist before the
  // first record arrives.
  EXPECT_EQ(entities_.entries[kEmitter].pluginId, e->hostId());
  const PIData::PIBeamHeader& header = e->as<korvStandin::BeamData>()->header;
  EXPECT_EQ("VIPER11 emitter 2 3", header.name);
  EXPECT_EQ(0.0, header.azimuthOffset);
  EXPECT_EQ(0.0, header.elevationOffset);
  // The widths arrive as floats and are stored as doubles. 0.1f widened is not the same number as
  // 0.1, so the expected value has to take the same path.
  EXPECT_EQ(static_cast<double>(0.1f), header.horizontalBeamWidth);
  EXPECT_EQ(static_cast<double>(0.2f), header.verticalBeamWidth);
  EXPECT_EQ(10, header.type);
  EXPECT_EQ(b.beamId, header.originalId);
  EXPECT_EQ(1, e->initialStatus());
  // The host beam points relative to the body.
  const auto& points = e->as<korvStandin::BeamData>()->points.points();
  ASSERT_EQ(1u, points.size());
  // The beam's centre angles go into its points, while the offsets in the header stay 0. Setting
  // them in both places would turn the beam twice.
  EXPECT_EQ(static_cast<double>(0.3f), points[0].azimuth);
  EXPECT_EQ(static_cast<double>(0.4f), points[0].elevation);
  EXPECT_EQ(50000.0, points[0].length);
  EXPECT_EQ(10.0, points[0].time);
  // The lasting properties are written with time -1. Only the event type carries the time of the
  // update, because it can change from "U" to "X" and back.
  EXPECT_EQ((std::vector<std::string>{"Data Format=DIS@-1", "Emitter Function=Early Warning/Surveillance@-1", "Site ID=1@-1",
                                      "Application ID=5@-1", "Entity ID=7@-1", "Exercise ID=1@-1",
                                      "Event Type=U@10"}),
            view().categoryPoints(id));
  EXPECT_EQ("beam:515 s:1 a:5 e:7", view().latestGeneric(id, "IDs"));
  EXPECT_EQ("1500000", view().latestGeneric(id, "Frequency Range (Hz)"));
  EXPECT_EQ("1000", view().latestGeneric(id, "PRF (Hz)"));
  EXPECT_EQ("2.5", view().latestGeneric(id, "Pulse Width (us)"));
  EXPECT_EQ("30", view().latestGeneric(id, "Power (dBm)"));
  // 30 dBm is 1 W; 9.4 GHz is 9400 MHz.
  EXPECT_NEAR(1.0, antenna(id).power, 1e-12);
  // The tolerance allows for the float: near 9.4e9 floats lie 1024 apart, so the stored value is
  // 9400000512 Hz. That is 9400.000512 MHz and differs by less than 0.001.
  EXPECT_NEAR(9400.0, antenna(id).frequency, 1e-3);
  EXPECT_EQ(1u, e->attributes().colors.size());
  EXPECT_EQ(UTILS::getEmitterColor(2), e->attributes().colors.points().front().value);
}

TEST_F(Emissions, AHeartbeatWithinTheTimeOutIsSkipped)
{
  // With a time-out of 12 s the times below fall on each side of the limit: 5 s, then 12.5 s, then
  // exactly 12 s after the last update that was handled.
  prefs_.emissionTimeout = 12.0;
  platform(kEmitter, "VIPER11");
  const EEBeamData first = beam(2, 3, 100);
  ASSERT_EQ(0, process({record({first})}));
  const unsigned long id = beamOf(first);
  const std::size_t generic = view().genericData(id).size();
  ASSERT_EQ(0, process({record({beam(2, 3, 105)}, 0)}));
  EXPECT_EQ(1u, view().pointCount(id)) << "a heartbeat 5 s later changes nothing";
  EXPECT_EQ(generic, view().genericData(id).size());
  // A skipped heartbeat must not move this time. If it did, an emitter sending only frequent
  // heartbeats would never be refreshed.
  EXPECT_EQ(100.0, engine_->emissions().at(first.beamId).lastUpdateTime);
  ASSERT_EQ(0, process({record({beam(2, 3, 105)}, 1)}));
  EXPECT_EQ(2u, view().pointCount(id)) << "changed data 5 s later is handled";
  // Measured from the changed data at 105, not from the first record: 117.5 - 105 = 12.5, which is
  // past the time-out.
  ASSERT_EQ(0, process({record({beam(2, 3, 117.5)}, 0)}));
  EXPECT_EQ(3u, view().pointCount(id)) << "a heartbeat after the time-out is handled";
  EXPECT_EQ(117.5, engine_->emissions().at(first.beamId).lastUpdateTime);
  // 129.5 - 117.5 = 12.0. A heartbeat is skipped only while less than the time-out has passed, so
  // equality counts as due.
  ASSERT_EQ(0, process({record({beam(2, 3, 129.5)}, 0)}));
  EXPECT_EQ(4u, view().pointCount(id)) << "a heartbeat exactly at the time-out is handled";
}

TEST_F(Emissions, AnInactiveBeamGetsItsPointAndXAndLosesItsBearingLine)
{
  platform(kEmitter, "VIPER11");
  ASSERT_EQ(0, process({record({beam(2, 3, 10)})}));
  // Besides being off, this update changes the frequency, the function and the location. The
  // checks below prove that an inactive beam passes none of these on to the host.
  EEBeamData off = beam(2, 3, 20);
  off.active = false;
  off.frequency = 1e9f;
  off.emitterFunction = 200;
  off.location = PIData::PIPoint{5.0, 6.0, 7.0};
  const unsigned long id = beamOf(off);
  const korvStandin::Entity* e = view().entity(id);
  ASSERT_EQ(0, process({record({off})}));
  EXPECT_EQ(2u, view().pointCount(id));
  EXPECT_EQ("X", view().categories(id)["Event Type"]);
  // The line is taken away by sending this text under the same tag, so the tag must match the one
  // used when the line was drawn.
  EXPECT_EQ("ClearGenData", view().latestGeneric(id, "KORVID_BearingLine 1"));
  EXPECT_EQ("Early Warning/Surveillance", view().categories(id)["Emitter Function"]);
  EXPECT_NEAR(9400.0, antenna(id).frequency, 1e-3) << "antenna values stay";
  EXPECT_EQ(1u, e->attributes().colors.size());
  EXPECT_EQ(0.0, e->offset().x);

  // A new beam that is off: IDs, Data Format, X and the clearing, nothing else.
  EEBeamData newOff = beam(4, 1, 30);
  newOff.active = false;
  ASSERT_EQ(0, process({record({newOff})}));
  const unsigned long offId = beamOf(newOff);
  EXPECT_EQ((std::vector<std::string>{"Data Format=DIS@-1", "Event Type=X@30"}), view().categoryPoints(offId));
  // The number after the slash is the expiry, here -1 for both items. The beam's number is 4 * 256
  // + 1 = 1025.
  EXPECT_EQ((std::vector<std::string>{"IDs=beam:1025 s:1 a:5 e:7@30/-1", "KORVID_BearingLine 1=ClearGenData@30/-1"}),
            view().genericData(offId));
  EXPECT_EQ(0.0, antenna(offId).frequency);
}

TEST_F(Emissions, ALocationWithOnlyXSetsTheOffset)
{
  platform(kEmitter, "VIPER11");
  EEBeamData b = beam(2, 3, 10);
  // A valid X is enough for the offset to be set; the invalid Y and Z do not make the whole
  // location invalid.
  b.location = PIData::PIPoint{12.5, PIData::PI_INVALID_DOUBLE, PIData::PI_INVALID_DOUBLE};
  ASSERT_EQ(0, process({record({b})}));
  EXPECT_EQ(12.5, view().entity(beamOf(b))->offset().x);
  EEBeamData none = beam(2, 4, 10);
  ASSERT_EQ(0, process({record({none})}));
  EXPECT_EQ(0.0, view().entity(beamOf(none))->offset().x);
}

TEST_F(Emissions, TwoBeamsOfARecordFetchThePlatformOnce)
{
  platform(kEmitter, "VIPER11");
  ASSERT_EQ(0, process({record({beam(2, 3, 10), beam(2, 4, 11)})}));
  EXPECT_EQ(2u, view().beams().size());
  // Method 7 (current) finds nothing at the clock's time 0 only for later points:
  // the platform's point is at 0, so one request answers.
  std::size_t platformReads = 0;
  for (const auto& entry : host().journal().withId(kGetDataPoint))
    platformReads += entry.sent.objectType == 1 ? 1 : 0;
  EXPECT_EQ(1u, platformReads);
}

TEST_F(Emissions, APlatformStateThatCannotBeReadDropsTheRecord)
{
  PIData::PIPlatformHeader header;
  // Passing no point creates a platform that has an id but no state. The engine therefore gets
  // past its check for a missing platform and fails only when it asks for the data.
  entities_.entries[kEmitter] = {PIData::createPlatform(&header, nullptr), "EMPTY", 1};
  ASSERT_EQ(0, process({record({beam(2, 3, 10), beam(2, 4, 10)})}));
  EXPECT_TRUE(view().beams().empty());
  EXPECT_EQ(std::vector<std::string>{"DIS: failed to obtain beam host's datapoint\n"}, kestrixTest::notices(host(), 3));
  // Two requests in all, not two for each beam: when both methods find nothing the whole record is
  // given up, with a single message.
  EXPECT_EQ(2u, host().journal().withId(kGetDataPoint).size()) << "method 7, then method 4";
}

struct BearingRow
{
  const char* name;
  bool oriented;
  double range;
  std::uint8_t function;
  const char* expected;
};

// GoogleTest finds this function by its name and argument type and prints the row's name in its
// messages; otherwise it would dump the bytes of the struct.
void PrintTo(const BearingRow& row, std::ostream* out) { *out << row.name; }

// Scan angles 0.25 and 0.05 rad; the platform's yaw 0.5 and pitch 0.1 rad.
const BearingRow kBearings[] = {
    {"a known heading turns the line", true, 50000.0, 2,
     "stipple=0xF0F0:0x0F0F,color=0xffab593d:0xffab593d,width=2,shiftsPerSecond=0.0,numSegments=1,rng=50000,"
     "az=42.9718,el=8.59437"},
    {"an unknown heading adds nothing", false, 50000.0, 2,
     "stipple=0xF0F0:0x0F0F,color=0xffab593d:0xffab593d,width=2,shiftsPerSecond=0.0,numSegments=1,rng=50000,"
     "az=14.3239,el=2.86479"},
    {"six significant digits", true, 123456.7, 2,
     "stipple=0xF0F0:0x0F0F,color=0xffab593d:0xffab593d,width=2,shiftsPerSecond=0.0,numSegments=1,rng=123457,"
     "az=42.9718,el=8.59437"},
    {"exponent notation", true, 1234567.0, 2,
     "stipple=0xF0F0:0x0F0F,color=0xffab593d:0xffab593d,width=2,shiftsPerSecond=0.0,numSegments=1,"
     "rng=1.23457e+06,az=42.9718,el=8.59437"},
    {"a function without a colour is black", true, 50000.0, 200,
     "stipple=0xF0F0:0x0F0F,color=0xff000000:0xff000000,width=2,shiftsPerSecond=0.0,numSegments=1,rng=50000,"
     "az=42.9718,el=8.59437"},
};

class BearingLines : public Emissions, public ::testing::WithParamInterface<BearingRow>
{
};

TEST_P(BearingLines, ReadAsTheHostDrawsThem)
{
  const BearingRow& row = GetParam();
  platform(kEmitter, "VIPER11", row.oriented);
  EEBeamData b = beam(2, 3, 10);
  b.range = row.range;
  b.emitterFunction = row.function;
  ASSERT_EQ(0, process({record({b})}));
  const std::vector<korvStandin::GenericDataItem>& items = view().scenario().genericData(beamOf(b));
  // Keeps the last item with the tag, so it would be the newest if there were several.
  const korvStandin::GenericDataItem* line = nullptr;
  for (const auto& item : items)
  {
    if (item.tag == "KORVID_BearingLine 1")
      line = &item;
  }
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(row.expected, line->data);
  EXPECT_EQ(10.0, line->time);
  // The expiry is a duration and not a point in time: it is 12, not 10 + 12 = 22.
  EXPECT_EQ(12.0, line->expireTime) << "the emission time-out";
}

INSTANTIATE_TEST_SUITE_P(Table, BearingLines, ::testing::ValuesIn(kBearings));

TEST_F(Emissions, TheBearingLineIsSentOnEveryUpdate)
{
  platform(kEmitter, "VIPER11");
  ASSERT_EQ(0, process({record({beam(2, 3, 10)})}));
  // Nothing but the time differs between the three updates, yet the line has to be sent each time
  // because it expires. Unchanged category data, by contrast, is not repeated.
  ASSERT_EQ(0, process({record({beam(2, 3, 11)})}));
  ASSERT_EQ(0, process({record({beam(2, 3, 12)})}));
  std::size_t lines = 0;
  for (const auto& item : view().scenario().genericData(beamOf(beam(2, 3, 0))))
    lines += item.tag == "KORVID_BearingLine 1" ? 1 : 0;
  EXPECT_EQ(3u, lines);
}

// Targets --------------------------------------------------------------------

TEST_F(Emissions, TargetsAreListedInAscendingOrderAndGetLines)
{
  platform(kEmitter, "VIPER11", true, 1);
  const unsigned long target3 = platform(DISPlugin::uniqueID(1, 5, 3, 1), "T3");
  EEBeamData b = beam(2, 3, 10);
  // Given in descending order on purpose, since the table cell must list the ids in ascending
  // order. Entity 20 has no platform: it appears in the table but gets no line.
  b.targets = {DISPlugin::uniqueID(1, 5, 20, 1), DISPlugin::uniqueID(1, 5, 3, 1)};
  ASSERT_EQ(0, process({record({b})}));
  const unsigned long id = beamOf(b);
  const std::int64_t table = engine_->emissions().at(b.beamId).dataTableId;
  // -1 is the engine's value for a beam that has no table yet.
  ASSERT_NE(-1, table);
  const korvStandin::TableStore& tables = view().scenario().tables();
  const auto* t = tables.table(table);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ("DIS Emission", t->name());
  EXPECT_EQ(id, t->holder());
  ASSERT_EQ(1u, t->columns().size());
  EXPECT_EQ("Target IDs", t->columns()[0].name);
  EXPECT_EQ(11, t->columns()[0].storageType);
  ASSERT_EQ(1u, t->rows().size());
  // All targets of one update share a single cell, as decimal ids joined by a comma without a
  // space.
  const std::string both =
      std::to_string(DISPlugin::uniqueID(1, 5, 3, 1)) + "," + std::to_string(DISPlugin::uniqueID(1, 5, 20, 1));
  ASSERT_NE(nullptr, t->rows()[0].cell(0));
  EXPECT_EQ(korvStandin::TableValue(both), *t->rows()[0].cell(0));
  EXPECT_EQ(10.0, t->rows()[0].time);
  // Only the target with a platform gets a line; the emitter is friendly.
  const std::string tag = "KORVID_AnimatedLine " + std::to_string(target3);
  EXPECT_EQ("entityid=" + std::to_string(target3) +
                ",stipple=0xF0F0:0x0F0F,color=0x00FFFFFF:0xFFFF0000,width=2,shiftsPerSecond=10",
            view().latestGeneric(id, tag));
  std::size_t lines = 0;
  for (const auto& item : view().scenario().genericData(id))
    lines += item.tag.rfind("KORVID_AnimatedLine ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(1u, lines);
  // The next update adds a row to the same table.
  b.time = 11;
  ASSERT_EQ(0, process({record({b})}));
  // `t` was fetched before the second update, so the new row must have gone into that very table.
  // The unchanged table id below confirms it from the engine's side.
  EXPECT_EQ(2u, t->rows().size());
  EXPECT_EQ(table, engine_->emissions().at(b.beamId).dataTableId);
}

TEST_F(Emissions, TheEmittersForceColoursTheTargetLines)
{
  struct Row
  {
    unsigned char force;
    const char* color;
  };
  // Forces 0 and 3 share one colour, and force 4 gets the same one as force 1.
  const Row rows[] = {{1, "0xFFFF0000"}, {2, "0xFF0000FF"}, {3, "0xFFFFFFFF"}, {0, "0xFFFFFFFF"}, {4, "0xFFFF0000"}};
  const unsigned long target = platform(DISPlugin::uniqueID(1, 5, 3, 1), "T3");
  unsigned emitter = 0;
  for (const Row& row : rows)
  {
    // Makes a new platform for the emitter in each round, so that the engine sees this row's
    // force. The new emitter number gives a separate beam, whose line data cannot be mistaken for
    // that of the round before.
    platform(kEmitter, "VIPER11", true, row.force);
    EEBeamData b = beam(++emitter, 1, 10);
    b.targets = {DISPlugin::uniqueID(1, 5, 3, 1)};
    ASSERT_EQ(0, process({record({b})}));
    const std::string data = view().latestGeneric(beamOf(b), "KORVID_AnimatedLine " + std::to_string(target));
    // The colon and the comma pin down the second colour of the pair. The first, 0x00FFFFFF,
    // follows an equals sign and is the same for every force.
    EXPECT_NE(std::string::npos, data.find(std::string(":") + row.color + ",")) << int(row.force) << ": " << data;
  }
}

TEST_F(Emissions, AnInactiveBeamWithTargetsGetsATableButNoRowAndNoLines)
{
  platform(kEmitter, "VIPER11");
  platform(DISPlugin::uniqueID(1, 5, 3, 1), "T3");
  EEBeamData b = beam(2, 3, 10);
  b.active = false;
  b.targets = {DISPlugin::uniqueID(1, 5, 3, 1)};
  ASSERT_EQ(0, process({record({b})}));
  // The table belongs to creating a beam with targets, the row to an active update. That is why
  // the table exists here while it has no rows.
  const std::int64_t table = engine_->emissions().at(b.beamId).dataTableId;
  ASSERT_NE(-1, table);
  EXPECT_TRUE(view().scenario().tables().table(table)->rows().empty());
  EXPECT_EQ("(none)", view().latestGeneric(beamOf(b), "KORVID_AnimatedLine " +
                                                         std::to_string(entities_.getPluginID(DISPlugin::uniqueID(1, 5, 3, 1)))));
  EXPECT_TRUE(kestrixTest::notices(host(), 3).empty());
}

TEST_F(Emissions, WithoutAnimatedLinesTheRowsAreStillWritten)
{
  prefs_.displayAnimatedLines = false;
  platform(kEmitter, "VIPER11");
  platform(DISPlugin::uniqueID(1, 5, 3, 1), "T3");
  EEBeamData b = beam(2, 3, 10);
  b.targets = {DISPlugin::uniqueID(1, 5, 3, 1)};
  ASSERT_EQ(0, process({record({b})}));
  const std::int64_t table = engine_->emissions().at(b.beamId).dataTableId;
  EXPECT_EQ(1u, view().scenario().tables().table(table)->rows().size());
  // rfind with position 0 can match only at the start of the tag, so a result of 0 would mean that
  // an animated line was sent.
  for (const auto& item : view().scenario().genericData(beamOf(b)))
    EXPECT_NE(0u, item.tag.rfind("KORVID_AnimatedLine ", 0)) << item.tag;
}

// Expiry and removal -----------------------------------------------------------

TEST_F(Emissions, ABeamIsRemovedOnlyAfterThePlatformTimeOut)
{
  platform(kEmitter, "VIPER11");
  const EEBeamData b = beam(2, 3, 100);
  ASSERT_EQ(0, process({record({b})}));
  std::vector<unsigned long> none;
  // The first call sweeps at once, and a beam is stale only if its last time plus the time-out
  // lies before now. At 1000.0 the two are equal, so it stays.
  engine_->removeZombies(1000.0, none);
  EXPECT_EQ(1u, view().beams().size()) << "100 + 900 is not before 1000";
  // The next sweep is 60 s later.
  engine_->removeZombies(1000.5, none);
  EXPECT_EQ(1u, view().beams().size());
  engine_->removeZombies(1059.9, none);
  EXPECT_EQ(1u, view().beams().size());
  // The beam has been stale since just after 1000, but the last sweep ran at 1000.0 and the next
  // is due 60 s later. At 1059.9 nothing is examined; at 1060.0 the beam goes.
  engine_->removeZombies(1060.0, none);
  EXPECT_TRUE(view().beams().empty());
  EXPECT_EQ(1u, engine_->zombieEmissions());
  EXPECT_TRUE(engine_->emissions().empty());
  // The roll-over record is kept under the beam's key and has to go with the beam.
  EXPECT_EQ(std::vector<unsigned long>{b.beamId}, scenario_.removedRollovers);
}

TEST_F(Emissions, SweepsRunAtMostOncePerMinuteOrPlatformTimeOut)
{
  struct Row
  {
    double platformTimeout;
    double period;
  };
  // The expected period is the smaller of the platform time-out and 60 s: 30 gives 30, 900 gives
  // 60 and 5 gives 5.
  for (const Row row : {Row{30.0, 30.0}, Row{900.0, 60.0}, Row{5.0, 5.0}})
  {
    prefs_.platformTimeout = row.platformTimeout;
    // Connecting again after the change lets the engine start with the new time-out. Clearing the
    // journal then makes the removals count from zero for this row.
    engine_->connect();
    host().journal().clear();
    std::vector<unsigned long> none;
    // Uses up the immediate first sweep while there is no beam, so later sweeps are measured from
    // 1000.
    engine_->removeZombies(1000.0, none);
    // Each sweep that finds a stale beam removes it: place one before each sweep.
    platform(kEmitter, "VIPER11");
    std::size_t removals = 0;
    for (double t = 1000.5; t <= 1000.0 + 3.0 * row.period + 0.1; t += 0.5)
    {
      // Always one second older than the time-out allows, so any sweep that runs will remove it.
      // The number of removals therefore equals the number of sweeps: with a period of 30 they
      // fall at 1030, 1060 and 1090. The extra 0.1 in the loop's limit makes sure the last of
      // these steps is reached.
      EEBeamData b = beam(2, 3, t - row.platformTimeout - 1.0);
      ASSERT_EQ(0, process({record({b})}));
      engine_->removeZombies(t, none);
      removals = host().journal().withId(kRemove).size();
    }
    EXPECT_EQ(3u, removals) << "platform time-out " << row.platformTimeout;
    engine_->disconnect();
  }
}

TEST_F(Emissions, ExpiryMarksBeamsAndCountsRepeats)
{
  prefs_.debugOutput = true;
  platform(kEmitter, "VIPER11");
  const EEBeamData a = beam(2, 3, 100), b = beam(2, 4, 100);
  ASSERT_EQ(0, process({record({a, b})}));
  std::vector<unsigned long> none;
  engine_->removeZombies(100.0, none);  // the first call sweeps at once
  // The same beam twice, a zero and a key that no beam has. The last two are ignored, while the
  // repeat is counted: hence "Expired 2", although only one "X" is sent.
  std::vector<unsigned long> zombies{a.beamId, a.beamId, 0, beamKey(9, 9, kEmitter)};
  engine_->removeZombies(110.0, zombies);
  EXPECT_TRUE(zombies.empty());
  EXPECT_EQ("X", view().categories(beamOf(a))["Event Type"]);
  EXPECT_EQ("U", view().categories(beamOf(b))["Event Type"]);
  EXPECT_EQ(std::vector<std::string>{"Expired 2 emissions\n"}, kestrixTest::notices(host(), 5));
  // The second "X" was not sent again.
  std::size_t x = 0;
  for (const std::string& p : view().categoryPoints(beamOf(a)))
    x += p == "Event Type=X@110" ? 1 : 0;
  EXPECT_EQ(1u, x);
  // Heard again: "U" on its next update; the beam was never removed.
  ASSERT_EQ(0, process({record({beam(2, 3, 120)})}));
  EXPECT_EQ("U", view().categories(beamOf(a))["Event Type"]);
  // A sweep that also removes reports both.
  std::vector<unsigned long> expire{b.beamId};
  // Beam b was last heard at 100, and 100 + 900 is before 1020, so it is expired and then removed.
  // Beam a was heard at 120; 120 + 900 equals 1020, so it stays.
  engine_->removeZombies(1020.0, expire);
  EXPECT_EQ((std::vector<std::string>{"Expired 2 emissions\n", "Expired 1 emissions\nRemoved 1 emissions\n"}),
            kestrixTest::notices(host(), 5));
}

TEST_F(Emissions, BeamsOfSilentPlatformsGoWithThem)
{
  prefs_.debugOutput = true;
  platform(kEmitter, "VIPER11");
  const std::uint64_t other = DISPlugin::uniqueID(1, 5, 8, 1);
  platform(other, "OTHER");
  const std::uint64_t gone = DISPlugin::uniqueID(1, 5, 9, 1);
  ASSERT_EQ(0, process({record({beam(2, 3, 10), beam(2, 4, 10)})}));
  // `gone` has neither a platform nor beams, and `other` has a platform but no beams. Neither may
  // cause a removal or a message.
  engine_->removeBeamsOnZombiePlatforms({gone, other});
  EXPECT_EQ(2u, view().beams().size()) << "an entity without beams, and one with no platform, change nothing";
  EXPECT_TRUE(kestrixTest::notices(host(), 3).empty());
  engine_->removeBeamsOnZombiePlatforms({kEmitter});
  EXPECT_TRUE(view().beams().empty());
  // Beams that go with their platform count in the same total as those removed by a sweep.
  EXPECT_EQ(2u, engine_->zombieEmissions());
  EXPECT_EQ(std::vector<std::string>{"Removed 2 emissions due to host entity expiration\n"},
            kestrixTest::notices(host(), 3));
}

TEST_F(Emissions, ARemovedBeamLosesItsRollOverRecord)
{
  platform(kEmitter, "VIPER11");
  ASSERT_EQ(0, process({record({beam(2, 3, 10)})}));
  std::vector<unsigned long> none;
  engine_->removeZombies(2000.0, none);
  EXPECT_EQ(std::vector<unsigned long>{beamKey(2, 3, kEmitter)}, scenario_.removedRollovers);
  EXPECT_EQ(1u, engine_->zombieEmissions());
  // The sweep has already removed the beam, so this notice finds nothing and must not ask for the
  // same roll-over record to be removed again.
  engine_->onHostRemoved(kEmitter);
  EXPECT_EQ(1u, scenario_.removedRollovers.size()) << "no beam of the entity is left";
}

TEST_F(Emissions, DisconnectForgetsTheBeamsAndKeepsThemInTheHost)
{
  platform(kEmitter, "VIPER11");
  ASSERT_EQ(0, process({record({beam(2, 3, 10)})}));
  engine_->disconnect();
  engine_->connect();
  EXPECT_EQ(0u, engine_->totalEmissions());
  // The same key as before, but the engine no longer knows it and creates a second beam. The first
  // is still in the host, hence two.
  ASSERT_EQ(0, process({record({beam(2, 3, 11)})}));
  EXPECT_EQ(2u, view().beams().size());
}

TEST_F(Emissions, AFlushSendsTheBeamDataAgain)
{
  platform(kEmitter, "VIPER11");
  ASSERT_EQ(0, process({record({beam(2, 3, 10)})}));
  const unsigned long id = beamOf(beam(2, 3, 0));
  const std::size_t before = view().categoryPoints(id).size();
  ASSERT_EQ(0, process({record({beam(2, 3, 11)})}));
  // Values that have not changed are not sent again, and that includes the event type, which is
  // still "U".
  EXPECT_EQ(before, view().categoryPoints(id).size());
  engine_->processFlush(id);
  ASSERT_EQ(0, process({record({beam(2, 3, 12)})}));
  // The first update wrote seven category values. After the flush six are repeated: emitter
  // function, site, application, entity, exercise and event type.
  EXPECT_EQ(before + 6u, view().categoryPoints(id).size()) << "all but Data Format again";
  // An id of 0 flushes all beams, so this one sends its six values once more: 6 + 6 = 12.
  engine_->processFlush(0);
  ASSERT_EQ(0, process({record({beam(2, 3, 13)})}));
  EXPECT_EQ(before + 12u, view().categoryPoints(id).size());
}

TEST_F(Emissions, AnEmptyListCallsNothing)
{
  std::vector<IncomingEEPDU*> none;
  EXPECT_EQ(0, engine_->process(none));
  // Checks the journal and not just the result: without records there must be no call to the host
  // at all.
  EXPECT_EQ(0u, host().journal().size());
}

TEST(EmissionNumbers, AreWrittenAsTheHostExpects)
{
  EXPECT_EQ("50000", DISPlugin::bearingNumber(50000.0));
  EXPECT_EQ("123457", DISPlugin::bearingNumber(123456.7));
  // Bearing numbers keep six significant digits, so 123456.7 is rounded to 123457, and from seven
  // digits before the point the exponent form appears.
  EXPECT_EQ("1.23457e+06", DISPlugin::bearingNumber(1234567.0));
  EXPECT_EQ("9400", DISPlugin::emitterNumber(9400.0));
  EXPECT_EQ("2.5", DISPlugin::emitterNumber(2.5));
  EXPECT_EQ("0", DISPlugin::emitterNumber(0.0));
  EXPECT_EQ("-3.25", DISPlugin::emitterNumber(-3.25));
}
}

namespace
{
// Both engines over the stand-in: the entity-state engine serves the emission engine.
class EntitiesAndEmissions : public korvStandin::HostFixture
{
protected:
  kestrixTest::FakeScenario scenario_;
  DISPlugin::DISPrefs prefs_;
};

TEST_F(EntitiesAndEmissions, BeamsGoBeforeTheirPlatforms)
{
  // The entity engine is made first because the emission engine keeps asking it for callsigns and
  // platforms. Being declared first, it is also destroyed last.
  DISPlugin::EntityStateEngine entities(scenario_, prefs_);
  ElectronicEmissionEngine emissions(scenario_, &entities, prefs_);
  kestrixTest::EntityStateFields f;
  f.entity = 7;
  std::vector<DISPlugin::IncomingESPDU*> states{kestrixTest::entityState(f)};
  ASSERT_EQ(0, entities.process(states));
  // The emitting entity of this record is the entity-state record's entity.
  IncomingEEPDU* r = record({beam(2, 3, 100)});
  // record() fills in kEmitter, for which the entity engine has no platform here. Both the record
  // and its beam must name the entity that was just processed, so that the beam finds its platform
  // and is later removed with it.
  r->emittingEntityId = kestrixTest::entityId(7);
  r->beams[0].emittingEntityId = r->emittingEntityId;
  std::vector<IncomingEEPDU*> records{r};
  ASSERT_EQ(0, emissions.process(records));
  ASSERT_EQ(1u, emissions.emissions().size());
  const unsigned long beamId = emissions.emissions().begin()->second.beamPluginId;
  const unsigned long platformId = entities.getPluginID(kestrixTest::entityId(7));
  EXPECT_EQ("VIPER11 emitter 2 3",
            kestrixTest::HostView(host()).entity(beamId)->as<korvStandin::BeamData>()->header.name);
  kestrixTest::HostView view(host());
  std::vector<unsigned long> zombies{kestrixTest::entityId(7)};
  // The beams have to go while their platform still exists, so this call comes before the entity
  // engine's removeZombies. The same list serves both calls and must still hold the entity for the
  // second one.
  emissions.removeBeamsOnZombiePlatforms(zombies);
  EXPECT_EQ(nullptr, view.entity(beamId)) << "the beam goes first";
  EXPECT_NE(nullptr, view.entity(platformId));
  entities.removeZombies(zombies);
  EXPECT_EQ(nullptr, view.entity(platformId));
  EXPECT_TRUE(emissions.emissions().empty());
}
}
