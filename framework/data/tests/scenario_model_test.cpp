// The stand-in host's scenario model and what it reports: time series, entity
// links and removal, and the JSON dump and summary end-to-end tests read.

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataScenario.h"
#include "framework/data/tests/DataServicesTest.h"
#include "standin/host/data/ScenarioReport.h"
#include "standin/host/data/YearTime.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace scenarioModelTestFile
{

namespace
{
using namespace korvStandin;
using nlohmann::json;

// The smallest record the series is tried with. The tag numbers the points by arrival, which tells
// two points with the same time apart.
struct Stamped
{
  double time;
  int tag;
};

// Tag 4 arrives last with time 3.0 and has to be slotted between 1.0 and 5.0, while tags 1 and 3
// share the time 5.0 and keep their arrival order. The result is 2, 4, 1, 3.
TEST(TimeSeries, KeepsTimeOrderAndArrivalOrderAtEqualTimes)
{
  TimeSeries<Stamped> s;
  s.add({5.0, 1});
  s.add({1.0, 2});
  s.add({5.0, 3});
  s.add({3.0, 4});
  std::vector<int> tags;
  for (const Stamped& p : s.points())
    tags.push_back(p.tag);
  EXPECT_EQ(tags, (std::vector<int>{2, 4, 1, 3}));
  double first = 0.0, last = 0.0;
  // The two outputs mean something only when the call returns true, hence ASSERT before they are
  // read.
  ASSERT_TRUE(s.timeSpan(first, last));
  EXPECT_EQ(first, 1.0);
  EXPECT_EQ(last, 5.0);
}

// The invalid marker is -999999999, so if it counted it would become the first time of the span. A
// series that holds nothing but unknown times reports no span, just as an empty one does, and one
// known time is then both first and last.
TEST(TimeSeries, UnknownTimesDoNotCountForTheSpan)
{
  TimeSeries<Stamped> s;
  double first = 0.0, last = 0.0;
  EXPECT_FALSE(s.timeSpan(first, last));
  s.add({PIData::PI_INVALID_DOUBLE, 1});
  EXPECT_FALSE(s.timeSpan(first, last));
  s.add({2.0, 2});
  ASSERT_TRUE(s.timeSpan(first, last));
  EXPECT_EQ(first, 2.0);
  EXPECT_EQ(last, 2.0);
}

class ScenarioModelTest : public ::testing::Test
{
protected:
  // Host id 0 means that the entity hangs on nothing. The helpers fill in the name only and leave
  // the rest of the data at its presets.
  EntityId platform(const std::string& name)
  {
    PlatformData d;
    d.header.name = name;
    return s.create(0, d);
  }
  EntityId beam(EntityId host, const std::string& name)
  {
    BeamData d;
    d.header.name = name;
    return s.create(host, d);
  }

  // The clock has to stay declared before the scenario: members are initialised in declaration
  // order, and the scenario is constructed from the clock.
  VirtualClock wall;
  Scenario s{wall};
};

TEST_F(ScenarioModelTest, RemovingAnEntityTakesEverythingThatHangsOnItAndItsGenericData)
{
  // The links form a chain p, b, g, projector with the laser directly on p, so removal has to go
  // down more than one level. The second platform carries a beam with the same name "b", which
  // shows that links decide what goes, not names.
  const EntityId p = platform("p");
  const EntityId keep = platform("keep");
  const EntityId b = beam(p, "b");
  const EntityId g = s.create(b, GateData{});
  const EntityId projectorOnGate = s.create(g, ProjectorData{});
  const EntityId laser = s.create(p, LaserData{});
  const EntityId otherBeam = beam(keep, "b");
  s.addGenericData(b, GenericDataItem{0.0, -1.0, "t", "d"});
  s.addGenericData(keep, GenericDataItem{0.0, -1.0, "t", "d"});

  // The count includes the entity itself: p, its beam, the gate on the beam, the projector on the
  // gate and the laser make 5.
  EXPECT_EQ(s.remove(p), 5u);
  for (EntityId gone : {p, b, g, projectorOnGate, laser})
    EXPECT_EQ(s.entity(gone), nullptr) << gone;
  EXPECT_EQ(s.list(std::nullopt), (std::vector<EntityId>{keep, otherBeam}));
  // The item on beam b went with the beam, although only p was named in the call.
  EXPECT_EQ(s.genericDataHolders(), std::vector<EntityId>{keep});
  EXPECT_EQ(s.remove(p), 0u) << "already gone";
}

// Names need not be unique, not even within one kind. A single lookup returns the entity created
// first, an empty kind searches across kinds, and 0 means that nothing was found.
TEST_F(ScenarioModelTest, NamesAreFoundPerKindInCreationOrder)
{
  const EntityId p1 = platform("same");
  const EntityId b = beam(p1, "same");
  const EntityId p2 = platform("same");
  EXPECT_EQ(s.findByName(EntityKind::Platform, "same"), p1);
  EXPECT_EQ(s.findByName(EntityKind::Beam, "same"), b);
  EXPECT_EQ(s.findByName(std::nullopt, "same"), p1);
  EXPECT_EQ(s.findAllByName(EntityKind::Platform, "same"), (std::vector<EntityId>{p1, p2}));
  EXPECT_EQ(s.findAllByName(std::nullopt, "same"), (std::vector<EntityId>{p1, b, p2}));
  EXPECT_EQ(s.findByName(EntityKind::Gate, "same"), 0u);
}

// clear() resets the entities, the clock mode and the reference year, but not the id counter. An
// id kept from before the call therefore cannot name a different entity afterwards.
TEST_F(ScenarioModelTest, DeletingTheScenarioNeverGivesAnIdOutAgain)
{
  const EntityId first = platform("p");
  s.clock().setMode(ClockMode::FreeWheel, 10.0);
  s.setReferenceYear(2024);
  s.clear();
  EXPECT_EQ(s.count(), 0u);
  EXPECT_EQ(s.clock().mode(), ClockMode::Step);
  EXPECT_FALSE(s.clock().playing());
  EXPECT_EQ(s.referenceYear(), Scenario::kDefaultReferenceYear);
  EXPECT_GT(platform("p"), first);
}

// Holder 0 is accepted although no entity has that id, so items can be stored without an entity;
// other ids have to exist.
TEST_F(ScenarioModelTest, GenericDataNeedsAKnownHolder)
{
  const EntityId p = platform("p");
  EXPECT_TRUE(s.addGenericData(0, GenericDataItem{1.0, -1.0, "a", "1"}));
  EXPECT_TRUE(s.addGenericData(p, GenericDataItem{1.0, -1.0, "a", "1"}));
  EXPECT_TRUE(s.addGenericData(p, GenericDataItem{2.0, -1.0, "b", "2"}));
  EXPECT_FALSE(s.addGenericData(p + 100, GenericDataItem{}));
  EXPECT_EQ(s.genericDataHolders(), (std::vector<EntityId>{0, p}));
  EXPECT_TRUE(s.deleteGenericData(p, "a"));
  ASSERT_EQ(s.genericData(p).size(), 1u);
  EXPECT_EQ(s.genericData(p)[0].tag, "b");
  // The result tells whether the holder is known, not whether something was deleted: a missing tag
  // on a known holder still gives true, an unknown holder gives false.
  EXPECT_TRUE(s.deleteGenericData(p, "missing"));
  EXPECT_FALSE(s.deleteGenericData(p + 100, "a"));
}

class ScenarioReportTest : public dataTest::DataServicesTest
{
};

TEST_F(ScenarioReportTest, TheDumpListsEntitiesWithKindsNamesAndLinks)
{
  // The start has to come first, because it replaces the scenario and would wipe a description or
  // a reference year set before it.
  PIData::initializeScenario("239.1.2.3", 3000, PIData::PI_MULTICAST, true);
  PIData::setDescription("DIS feed");
  PIData::setReferenceYear(2024);
  PIData::clockSetMode(PIData::PI_CLOCKMODE_FREEWHEEL, 100.0);
  PIData::PIPlatformHeader ph;
  ph.name = "Viper 1";
  ph.originalId = 17;
  PIData::PIPlatformPoint pp;
  pp.time = 100.0;
  pp.position = PIData::PIPoint{1.0, 2.0, 3.0};
  const unsigned long platform = PIData::createPlatform(&ph, &pp);
  PIData::PIBeamHeader bh;
  bh.name = "radar";
  PIData::PIBeamPoint bp;
  bp.time = 100.5;
  bp.length = 5000.0;
  // The beam is created with a point and true, the gate below with no point and false. The dump
  // later shows initialStatus 1 for the beam, and -1 with an empty point list for the gate.
  const unsigned long beam = PIData::createBeam(platform, &bh, &bp, true);
  PIData::PIGateHeader gh;
  gh.name = "track";
  const unsigned long gate = PIData::createGate(beam, &gh, nullptr, false);
  PIData::setObjectAlias(platform, "lead");
  PIData::PIGenericDataPoint gd;
  gd.time = 100.0;
  gd.expireTime = -1.0;
  gd.tag = "callsign";
  gd.data = "VPR1";
  PIData::createGenericData(platform, &gd);
  // The free-wheel clock was set to 100.0, so two seconds of test time bring it to the 102.0
  // expected in the dump. No real time is waited for.
  clock().advance(2.0);

  const json dump = json::parse(dumpScenarioJson(scenario()));
  EXPECT_TRUE(dump["scenario"]["initialized"].get<bool>());
  EXPECT_TRUE(dump["scenario"]["source"]["live"].get<bool>());
  EXPECT_EQ(dump["scenario"]["description"], "DIS feed");
  EXPECT_EQ(dump["scenario"]["referenceYear"], 2024);
  EXPECT_EQ(dump["clock"]["mode"], "free-wheel");
  EXPECT_EQ(dump["clock"]["modeCode"], 2);
  EXPECT_DOUBLE_EQ(dump["clock"]["time"].get<double>(), 102.0);

  const json& entities = dump["entities"];
  // ASSERT guards the indexing below: reading past the end of a constant JSON array is undefined,
  // not an exception.
  ASSERT_EQ(entities.size(), 3u);
  EXPECT_EQ(entities[0]["id"], platform);
  EXPECT_EQ(entities[0]["kind"], "platform");
  EXPECT_EQ(entities[0]["name"], "Viper 1");
  EXPECT_EQ(entities[0]["hostId"], 0);
  EXPECT_EQ(entities[0]["originalId"], 17);
  EXPECT_EQ(entities[0]["alias"], "lead");
  // Only direct children are listed: the gate hangs on the beam and therefore does not appear
  // here.
  EXPECT_EQ(entities[0]["children"], json::array({beam}));
  EXPECT_EQ(entities[0]["header"]["iconName"], "UnknownV.png");
  EXPECT_EQ(entities[0]["points"][0]["position"], json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(entities[1]["kind"], "beam");
  EXPECT_EQ(entities[1]["name"], "radar");
  EXPECT_EQ(entities[1]["hostId"], platform);
  EXPECT_EQ(entities[1]["initialStatus"], 1);
  EXPECT_EQ(entities[1]["points"][0]["length"], 5000.0);
  EXPECT_EQ(entities[2]["kind"], "gate");
  EXPECT_EQ(entities[2]["id"], gate);
  EXPECT_EQ(entities[2]["hostId"], beam);
  EXPECT_EQ(entities[2]["initialStatus"], -1);
  EXPECT_TRUE(entities[2]["points"].empty());
  ASSERT_EQ(dump["genericData"].size(), 1u);
  EXPECT_EQ(dump["genericData"][0]["holder"], platform);
  EXPECT_EQ(dump["genericData"][0]["items"][0]["data"], "VPR1");

  const std::vector<std::string> summary = summarizeScenario(scenario());
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0], "scenario: live from \"239.1.2.3\" port 3000, reference year 2024, \"DIS feed\"");
  EXPECT_EQ(summary[1], "entities: 3 (1 platform, 1 beam, 1 gate), generic data on 1 holder(s)");
  // Times as the dates they stand for; the seconds stay in the dump.
  EXPECT_EQ(summary[2], "clock: free-wheel, 2024-01-01 00:01:42.000 UTC, playing, no begin or end");
  EXPECT_EQ(dump["clock"]["time"], 102.0);

  // Where the reference year came from: the plug-in that set it, named.
  EXPECT_EQ(summarizeScenario(scenario(), referenceYearOriginText(host(), [this](void* plugin) {
              // The callback turns a plug-in handle into a name, and an empty string stands for a
              // handle it does not know. Without a callback the text falls back to "set by a
              // plug-in", as the check after this one shows.
              return plugin == pluginHandle() ? std::string("kestrix") : std::string();
            }))[0],
            "scenario: live from \"239.1.2.3\" port 3000, reference year 2024 (set by kestrix), \"DIS feed\"");
  EXPECT_EQ(referenceYearOriginText(host(), nullptr), "set by a plug-in");
  PIData::clockSetBegin(0.0);
  // 7200.5 seconds after the start of 2024 is two hours and half a second, which gives
  // 02:00:00.500 on 1 January.
  PIData::clockSetEnd(7200.5);
  EXPECT_EQ(summarizeScenario(scenario())[2],
            "clock: free-wheel, 2024-01-01 00:01:42.000 UTC, playing, from 2024-01-01 00:00:00.000 UTC to "
            "2024-01-01 02:00:00.500 UTC");
  // A time beyond the year 9999 stays in seconds, with a decimal point under every locale.
  PIData::clockSetEnd(1e12 + 0.25);
  // 1e12 seconds is more than 31,000 years, far beyond the last year that can be written as a
  // date. The fraction .25 is exact in a double of this size, so it prints as .250.
  EXPECT_EQ(summarizeScenario(scenario())[2],
            "clock: free-wheel, 2024-01-01 00:01:42.000 UTC, playing, from 2024-01-01 00:00:00.000 UTC to "
            "1000000000000.250 s");
  // A text from outside in the summary is quoted as messages quote it: no escape
  // sequence reaches the terminal, a stray byte is shown as what it is.
  PIData::setDescription("caf\xE9\x1B[2J");
  // 0xE9 followed by an escape byte is not valid UTF-8, so it appears as the four characters \xE9.
  // The escape byte is written out the same way, and the printable "[2J" after it stays as it is.
  EXPECT_EQ(summarizeScenario(scenario())[0],
            "scenario: live from \"239.1.2.3\" port 3000, reference year 2024, \"caf\\xE9\\x1B[2J\"");
  // A new scenario begins with the host's default again.
  PIData::initializeScenario("next", 0, PIData::PI_UNICAST, false);
  // The start resets not only the year but also the record of who set it.
  EXPECT_EQ(referenceYearOriginText(host(), nullptr), "the host's default: no plug-in or file set one");
}

// Both reports have to work before any start. The summary then names no source, yet still shows
// the default year, 1970.
TEST_F(ScenarioReportTest, AnEmptyScenarioDumpsAndSummarises)
{
  const json dump = json::parse(dumpScenarioJson(scenario()));
  EXPECT_FALSE(dump["scenario"]["initialized"].get<bool>());
  EXPECT_TRUE(dump["entities"].empty());
  EXPECT_EQ(summarizeScenario(scenario())[0], "scenario: not initialised, reference year 1970");
  EXPECT_EQ(summarizeScenario(scenario())[1], "entities: 0");
}

// nlohmann's dump throws by default on invalid UTF-8, so names are converted beforehand. In this
// one 0xFF becomes U+00FF (C3 BF), 0xFE becomes U+00FE (C3 BE), and 0x81 has no letter and becomes
// U+FFFD (EF BF BD).
TEST_F(ScenarioReportTest, TextsThatAreNotUtf8AreReadAsWindows1252NotThrown)
{
  PIData::PIPlatformHeader ph;
  ph.name = std::string("bad\xff\xfe name \x81");
  PIData::createPlatform(&ph, nullptr);
  const json dump = json::parse(dumpScenarioJson(scenario()));
  // Windows-1252's letters, and U+FFFD for a byte it leaves undefined.
  EXPECT_EQ(dump["entities"][0]["name"], "bad\xC3\xBF\xC3\xBE name \xEF\xBF\xBD");
}

TEST_F(ScenarioReportTest, ReportWritesTheDumpAndSaysTheSummary)
{
  std::ostringstream console;
  host().setConsole(&console);
  PIData::setDescription("x");
  const std::string path = ::testing::TempDir() + "korv_scenario_dump.json";
  std::string error;
  ASSERT_TRUE(reportScenario(host(), path, error)) << error;
  std::ifstream in(path);
  const json dump = json::parse(in);
  EXPECT_EQ(dump["scenario"]["description"], "x");
  EXPECT_NE(console.str().find("korvid-standin: scenario: not initialised"), std::string::npos) << console.str();
  EXPECT_NE(console.str().find("korvid-standin: entities: 0"), std::string::npos);

  // A dump that cannot be written makes the call fail, and the error names the path so that the
  // user can see which file was meant.
  EXPECT_FALSE(reportScenario(host(), "/nonexistent-dir/korv/dump.json", error));
  EXPECT_NE(error.find("/nonexistent-dir/korv/dump.json"), std::string::npos) << error;
  EXPECT_TRUE(reportScenario(host(), "", error)) << "no path: summary only";
}

// The empty path, enough for success on a host with data services, still fails here: without a
// scenario there is nothing to summarise, and the error text has to say something.
TEST(ScenarioReport, AHostWithoutDataServicesHasNoScenarioToReport)
{
  Host bare(std::make_unique<VirtualClock>());
  std::string error;
  EXPECT_EQ(scenarioOf(bare), nullptr);
  EXPECT_FALSE(reportScenario(bare, "", error));
  EXPECT_FALSE(error.empty());
}
}

namespace
{
TEST(ScenarioTimes, SecondsIntoAYearReadAsUtcDatesAndTimes)
{
  const struct
  {
    int year;
    double seconds;
    // Digits after the seconds. The cases with 0, 1 and 3 get a text, while 4 gives an empty one
    // even though the date itself is valid.
    int decimals;
    // Two cases traced: 93508200.6 s is 1082 days and 6:30:00.6; 2024 and 2025 take 731 days,
    // which leaves day 351 of 2026, counted from 0, the 18th of December. 59.96 s at one decimal
    // rounds to 60.0 and has to carry into the minute instead of showing 60 seconds.
    const char* text;
  } cases[] = {
      {2020, 3600.0, 1, "2020-01-01 01:00:00.0 UTC"},
      {2024, 93508200.6, 1, "2026-12-18 06:30:00.6 UTC"},  // a DIS time in a 2024 scenario
      {2024, 59 * 86400.0, 0, "2024-02-29 00:00:00 UTC"},
      {2020, -1.0, 0, "2019-12-31 23:59:59 UTC"},
      {2020, 59.96, 1, "2020-01-01 00:01:00.0 UTC"},  // rounded to the digit shown
      {1970, 12.125, 3, "1970-01-01 00:00:12.125 UTC"},
      {1, 0.0, 0, "0001-01-01 00:00:00 UTC"},
      {9999, 364 * 86400.0 + 86399.0, 0, "9999-12-31 23:59:59 UTC"},
      // Nothing to say: a year or an instant out of range, a time that is no number.
      {9999, 365 * 86400.0, 0, ""},
      {1, -1.0, 0, ""},
      {0, 0.0, 0, ""},
      {2020, std::numeric_limits<double>::quiet_NaN(), 1, ""},
      {2020, std::numeric_limits<double>::infinity(), 1, ""},
      {2020, 1e300, 1, ""},
      {2020, 0.0, 4, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(yearTimeText(c.year, c.seconds, c.decimals), c.text) << c.year << " " << c.seconds;
}
}

}  // namespace scenarioModelTestFile
