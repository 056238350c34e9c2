// One validation run end to end in the stand-in host: rows, metrics, beams, labels
// and bearing lines.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Calculations.h"
#include "plugins/emitcheck/Emitter.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/tests/EngineScenario.h"
#include "standin/host/data/ScenarioLoad.h"
#include "standin/host/data/ScenarioReport.h"

using namespace emitcheckTest;
using PLUGIN_UTILS::NO_BEARING;

namespace
{
// Fixture that builds the shared scenario and its report files anew for each test. The engine is
// left to the test, since some tests check what its destruction does.
class EngineRun : public ReportTest
{
protected:
  void SetUp() override
  {
    ReportTest::SetUp();
    run.build(host(), dir);
  }

  // Beams of the scenario, by name.
  const korvStandin::Entity* beam(const std::string& name)
  {
    korvStandin::Scenario& s = scenarioOf(host());
    // The result may be null, so callers check it before use.
    return s.entity(s.findByName(korvStandin::EntityKind::Beam, name));
  }
  std::vector<korvStandin::GenericDataItem> generic(unsigned long id) { return scenarioOf(host()).genericData(id); }

  ValidationRun run;
  std::vector<std::string> messages;
};

std::string text(const FX::FXString& s) { return s.text(); }
}

TEST_F(EngineRun, RowsAndMetrics)
{
  Engine engine;
  // Generates with 300 s, 10 degrees and 50 nautical miles; the expected values below depend on
  // these three.
  ASSERT_TRUE(generate(engine, run, &messages));
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(engine.validation.entries.size(), 3u);

  // Rows follow the lines of the racket file. BANDIT1 moves from 0.5N to 0.5S in 7200 s, so at
  // 3600 s it is on SHIP1's latitude and due east.
  const ValidationEntry& a = *engine.validation.entries[0];
  EXPECT_EQ(text(a.unit), "SHIP1");
  EXPECT_EQ(text(a.timeText), "001 01:00:00");
  EXPECT_EQ(a.time, 3600.0);
  EXPECT_EQ(text(a.emitterName), "RDR-A");
  EXPECT_EQ(text(a.opforCallSign), "BANDIT1");
  EXPECT_EQ(a.calculatedBearing, 90.0);  // the track crosses the reported bearing
  EXPECT_EQ(a.calculatedBearingTime, 3600.0);
  EXPECT_TRUE(a.racketTrackPoint);
  EXPECT_TRUE(a.emitterTrackPoint);
  EXPECT_TRUE(a.validRadar && a.validBearing && a.validOverall);
  EXPECT_EQ(text(a.comment), "first");
  EXPECT_EQ(text(a.originalComment), "first");
  // The row points at the racket's own entry, not at a copy, so it is usable only as long as that
  // racket lives.
  EXPECT_EQ(a.racketEntry, engine.rackets[0]->entries[0].get());

  const ValidationEntry& b = *engine.validation.entries[1];
  EXPECT_EQ(text(b.emitterName), "RDR-B");
  EXPECT_EQ(text(b.opforCallSign), "BANDIT2");
  EXPECT_EQ(b.calculatedBearing, 0.0);
  // -0.0 compares equal to 0.0, so the check above would accept it; only the sign bit tells them
  // apart.
  EXPECT_FALSE(std::signbit(b.calculatedBearing));
  EXPECT_TRUE(b.validRadar && b.validBearing && b.validOverall);

  // Reported at 01:05:00, 3900 s, with bearing 180. At 4200 s BANDIT1 is at 0.5 - 4200/7200 =
  // -0.083 degrees, a little south of east. That is some 85 degrees from the report, so the
  // bearing fails the 10 degree limit, while the radar was on and counts as valid. 3900 + 300 is
  // 4200 too, so the time window and the period end together here.
  const ValidationEntry& c = *engine.validation.entries[2];
  EXPECT_EQ(text(c.emitterName), "RDR-A");
  EXPECT_NEAR(c.calculatedBearing, 94.7, 1e-9);
  EXPECT_EQ(c.calculatedBearingTime, 4200.0);  // the end of RDR-A's period
  EXPECT_TRUE(c.validRadar);
  EXPECT_FALSE(c.validBearing);
  EXPECT_FALSE(c.validOverall);

  const Validation& v = engine.validation;
  EXPECT_EQ(v.racketCount, 3);
  EXPECT_EQ(v.withBothCount, 3);
  // The percentage is padded to the width of "100.0", hence the leading blank.
  EXPECT_EQ(PercentageFormat(v.overallValidCount, v.withBothCount), " 66.7% (2 of 3)");
  EXPECT_EQ(PercentageFormat(v.validEmitterCount, v.withBothCount), "100.0% (3 of 3)");
  EXPECT_EQ(PercentageFormat(v.validBearingCount, v.withBothCount), " 66.7% (2 of 3)");
}

TEST_F(EngineRun, BeamsAndLabels)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  // A beam's name joins call sign, radar name and signal number. Times come from the debriefs:
  // 0050z is 3000 s, 0110z is 4200 s, and 2359z is 86340 s, one minute before midnight. The PRI is
  // the one in the band report's line for that signal.
  const struct
  {
    const char* name;
    unsigned long platform;
    double on, off;
    const char* pri;
  } expected[] = {{"BANDIT1_RDR-A-12", run.bandit1, 3000, 4200, "1000"},
                  {"BANDIT2_RDR-B-7", run.bandit2, 0, 86340, "800"}};
  for (const auto& e : expected)
  {
    SCOPED_TRACE(e.name);
    const korvStandin::Entity* b = beam(e.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->hostId(), e.platform);
    const auto* data = b->as<korvStandin::BeamData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->header.type, 10);
    EXPECT_DOUBLE_EQ(data->header.horizontalBeamWidth, 10 * kDeg);
    ASSERT_EQ(data->points.size(), 1u);
    // 50 nautical miles of 1852 m each.
    EXPECT_EQ(data->points.points()[0].length, 92600.0);
    EXPECT_EQ(data->points.points()[0].time, e.on);
    const auto& colors = b->attributes().colors.points();
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0].value, 0x0000FF2Fu);
    const auto& statuses = b->attributes().statuses.points();
    // The period is expressed by two status points, 1 at ON and 0 at OFF, not by more beam points.
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].time, e.on);
    EXPECT_EQ(statuses[0].value, 1);
    EXPECT_EQ(statuses[1].time, e.off);
    EXPECT_EQ(statuses[1].value, 0);
    const auto gd = generic(b->id());
    // One item for each of the band report's columns PRI, PW, RF and SCAN; the first and the last
    // are checked, which fixes the order.
    ASSERT_EQ(gd.size(), 4u);
    EXPECT_EQ(gd[0].tag, "PRI");
    EXPECT_EQ(gd[0].data, e.pri);
    EXPECT_EQ(gd[3].tag, "SCAN");
    // Asked for at time 0, before BANDIT1's beam goes on at 3000 s: the categories must already
    // hold then.
    const auto categories = b->categoryValuesAt(0.0);
    EXPECT_EQ(categories.at("Band"), "I");
    EXPECT_EQ(categories.at("Pod"), "band.csv");
  }

  // On/off labels of the emitter platforms, assessment labels of the racket platform.
  const auto bandit1 = generic(run.bandit1);
  ASSERT_EQ(bandit1.size(), 2u);
  EXPECT_EQ(bandit1[0].tag, "RDR-A-12");
  EXPECT_EQ(bandit1[0].data, "On");
  EXPECT_EQ(bandit1[0].time, 3000.0);
  EXPECT_EQ(bandit1[1].data, "Off");
  EXPECT_EQ(bandit1[1].time, 4200.0);
  const auto ship1 = generic(run.ship1);
  // One label per racket row. The text carries the reported bearing padded to three places, so the
  // third says 180 although 94.7 was calculated. The label starts one second before the report's
  // time and lasts two.
  ASSERT_EQ(ship1.size(), 3u);
  EXPECT_EQ(ship1[0].tag, "Assessment");
  EXPECT_EQ(ship1[0].data, "RDR-A @  90");
  EXPECT_EQ(ship1[0].time, 3599.0);
  EXPECT_EQ(ship1[0].expireTime, 2.0);
  EXPECT_EQ(ship1[1].data, "RDR-B @   0");
  EXPECT_EQ(ship1[2].data, "RDR-A @ 180");

  // A second run sends no label again and leaves one beam per emitter.
  ASSERT_TRUE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
  EXPECT_EQ(generic(run.ship1).size(), 3u);
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 2u);
}

TEST_F(EngineRun, BearingLines)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  // RDR-A at 090 and RDR-B at 000 are both reported at 3600 s, but only the line for 090 is drawn,
  // as the ten segments and their eastern end show.
  engine.DrawAllBearings(3600.0, 300.0, 50.0);
  const auto& lines = displayOf(host()).scene().lines();
  // 92600 m are cut into nine segments of 10000 m and a last one of 2600 m.
  ASSERT_EQ(lines.size(), 10u);
  ASSERT_EQ(engine.animatedLines.size(), 10u);
  double total = 0.0;
  int k = 0;
  // The loop takes the lines in the order of their ids and counts on the ids rising along the
  // bearing, so the short segment comes last and rbegin() below is the far end.
  for (const auto& [id, line] : lines)
  {
    const double length = korvCore::sodanoInverse(line.latBegin, line.lonBegin, 0.0, line.latEnd, line.lonEnd);
    EXPECT_NEAR(length, k < 9 ? 10000.0 : 2600.0, 1e-3) << "segment " << k;
    // The segments are visible for half a second on either side of the drawing time.
    EXPECT_EQ(line.beginTime, 3599.5);
    EXPECT_EQ(line.endTime, 3600.5);
    EXPECT_EQ(line.stipple1, 0xFF00u);
    EXPECT_EQ(line.color1, 0xFF7300FFu);
    EXPECT_EQ(line.color2, 0x0047FFFFu);
    EXPECT_EQ(line.arcSegments, 50);
    EXPECT_TRUE(line.disableDepth);
    total += length;
    ++k;
  }
  EXPECT_NEAR(total, 92600.0, 0.01);  // Sodano's direct and inverse solutions, a few mm apart
  // Bearing 090 from SHIP1 at 0N 0E: due east.
  EXPECT_NEAR(lines.rbegin()->second.latEnd, 0.0, 1e-12);
  EXPECT_GT(lines.rbegin()->second.lonEnd, 0.0);

  // The next drawing replaces the lines; away from every entry there is none.
  engine.DrawAllBearings(3600.0, 300.0, 5.0);
  // 5 nautical miles are 9260 m, less than one full segment, so a single line is left and the ten
  // earlier ones are gone.
  EXPECT_EQ(displayOf(host()).scene().lines().size(), 1u);
  // 6000 s is 2100 s after the last report at 3900 s, well beyond the 300 s window.
  engine.DrawAllBearings(6000.0, 300.0, 50.0);
  EXPECT_TRUE(displayOf(host()).scene().lines().empty());
}

TEST_F(EngineRun, TheEngineRemovesItsLinesButNotItsBeams)
{
  {
    // The inner block ends the engine's life while the host goes on, so the checks after it see
    // what the destructor leaves behind.
    Engine engine;
    ASSERT_TRUE(generate(engine, run, &messages));
    engine.DrawAllBearings(3600.0, 300.0, 50.0);
    EXPECT_FALSE(displayOf(host()).scene().lines().empty());
  }
  EXPECT_TRUE(displayOf(host()).scene().lines().empty());
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 2u);
}

TEST_F(EngineRun, RebuildingEmittersRemovesTheirBeamsAndRows)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  ASSERT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 2u);
  // Building emitters again drops the old ones together with their beams and the rows. The new
  // emitters start with beam id 0, meaning no beam has been made for them yet.
  ASSERT_TRUE(engine.GetEmittersFromDebriefAndBand());
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 0u);
  EXPECT_TRUE(engine.validation.entries.empty());
  ASSERT_EQ(engine.emitters.size(), 2u);
  EXPECT_EQ(engine.emitters[0]->beamId, 0u);

  // A run that stops early (no racket) leaves no row behind and one beam per emitter.
  engine.rackets.clear();
  // The beams are made before the missing racket is noticed, so the call fails and still leaves
  // two of them. Rows hold pointers into the racket's entries; here they were already emptied by
  // the rebuild above when the rackets were cleared.
  EXPECT_FALSE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
  EXPECT_EQ(messages.back(), "Error: Must select at least one Racket Report");
  EXPECT_TRUE(engine.validation.entries.empty());
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 2u);
  engine.ClearEmitterBeams();
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Beam), 0u);
}

TEST_F(EngineRun, CameraOnAReportLine)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  // SHIP1 is at 0N 0E and BANDIT2 at 1N 0E. The camera is expected over the midpoint, 0.5N, at a
  // range equal to the distance between the two, facing north with an elevation of 90 degrees.
  engine.SetView("SHIP1", 3600.0, "BANDIT2", &messages);
  EXPECT_TRUE(messages.empty());
  // Cameras at other latitudes are skipped in the loop, so without this flag the test would pass
  // if no viewport had been moved.
  bool found = false;
  for (const auto& [viewport, camera] : displayOf(host()).views().cameras())
  {
    if (std::fabs(camera.latitude - 0.5 * kDeg) > 1e-9)
      continue;
    found = true;
    EXPECT_NEAR(camera.longitude, 0.0, 1e-12);
    EXPECT_NEAR(camera.range, korvCore::sodanoInverse(0, 0, 0, 1 * kDeg, 0), 1e-6);
    EXPECT_NEAR(camera.azimuth, 0.0, 1e-12);
    EXPECT_NEAR(camera.elevation, 1.5707963267948966, 1e-12);
  }
  EXPECT_TRUE(found);
  engine.SetView("NOBODY", 3600.0, "BANDIT2", &messages);
  EXPECT_EQ(messages, std::vector<std::string>{"Error: View not changed because of invalid racket platform."});
}

namespace
{
// The files of examples/emitcheck, as docs/emitcheck.md describes them: each reads
// without a message, and the racket, debrief and band reports validate against the
// run's scenario (SHIP1 hears BANDIT1).
std::string example(const std::string& name)
{
  // tests/data of this plug-in lies four folders below the repository's top folder.
  const char* data = std::getenv("KORV_EMITCHECK_TESTDATA");
  // EXPECT and not ASSERT, because an ASSERT can only be used in a function returning void. The
  // fallback below keeps a null pointer out of the string.
  EXPECT_NE(data, nullptr);
  return std::string(data != nullptr ? data : ".") + "/../../../../examples/emitcheck/" + name;
}

TEST_F(EngineRun, TheExampleReportsReadAndValidate)
{
  Engine engine;
  // A copy, so the fixture's run keeps its own paths; only the four report paths are replaced.
  ValidationRun examples = run;
  examples.band = example("band.csv");
  examples.debrief1 = example("bandit1.csv");
  examples.debrief2 = example("bandit1.csv");
  examples.racket = example("racket.csv");
  loadReports(engine, examples, &messages);
  // loadReports always opens two debriefs. The duplicate must go before the emitters are built, or
  // BANDIT1's emitters would be drawn from both.
  engine.debriefs.pop_back();  // the second debrief of the run is the same file
  engine.GetEmittersFromDebriefAndBand();
  ASSERT_TRUE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(engine.debriefs[0]->callSign, "BANDIT1");
  EXPECT_EQ(engine.debriefs[0]->entries.size(), 2u);
  EXPECT_EQ(engine.bands[0]->entries.size(), 2u);
  ASSERT_EQ(engine.validation.entries.size(), 3u);
  for (const auto& row : engine.validation.entries)
  {
    EXPECT_EQ(text(row->unit), "SHIP1");
    EXPECT_EQ(text(row->opforCallSign), "BANDIT1");
    EXPECT_TRUE(row->validRadar) << text(row->emitterName);
  }
  EXPECT_EQ(text(engine.validation.entries[2]->emitterName), "RDR-B");
  EXPECT_EQ(PercentageFormat(engine.validation.overallValidCount, engine.validation.withBothCount),
            "100.0% (3 of 3)");

  // The emitter report: the same emitters as a file of their own.
  Emitter emitter;
  // Read with the same 0 to 7200 s as the scenario's clock. The last OFF time, 5400 s, lies inside
  // it, so no message is expected.
  ASSERT_EQ(emitter.Open(example("emitters.csv"), 0.0, 7200.0, &messages), PLUGIN_UTILS::FIO_NO_ERROR);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(emitter.unit, "BANDIT1");
  ASSERT_EQ(emitter.entries.size(), 2u);
  EXPECT_EQ(emitter.entries[0]->name, "RDR-A");
  EXPECT_EQ(emitter.entries[0]->onTime, 3000.0);
  EXPECT_EQ(emitter.entries[1]->offTime, 5400.0);
}

// The recorded scenario the examples belong to (examples/emitcheck/scenario.json, made
// by make-scenario.py), opened as korvid-standin opens it: the example reports
// validate against it, bearings and all.
TEST_F(EngineRun, TheExampleReportsValidateAgainstTheirRecordedScenario)
{
  const std::string path = example("scenario.json");
  std::string error;
  // Opening the file replaces the scenario that SetUp built. That one has three platforms, so the
  // count of two below shows that none of it remains.
  ASSERT_TRUE(host().family<korvStandin::DataFamily>()->openScenarioFile(path, error)) << error;
  const korvStandin::Scenario& s = scenarioOf(host());
  EXPECT_EQ(s.referenceYear(), 2020);
  EXPECT_EQ(s.clock().begin(), 0.0);
  EXPECT_EQ(s.clock().end(), 7200.0);
  EXPECT_EQ(s.count(korvStandin::EntityKind::Platform), 2u);

  Engine engine;
  // Only the file paths of the copy are used from here on; its platform ids belong to the replaced
  // scenario.
  ValidationRun examples = run;
  examples.band = example("band.csv");
  examples.debrief1 = example("bandit1.csv");
  examples.debrief2 = example("bandit1.csv");
  examples.racket = example("racket.csv");
  loadReports(engine, examples, &messages);
  engine.debriefs.pop_back();  // the run's second debrief is the same file
  engine.GetEmittersFromDebriefAndBand();
  ASSERT_TRUE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(engine.validation.entries.size(), 3u);
  // The calculated bearings must come within 1 degree of these, much closer than the 10 degrees
  // the report itself allows.
  const double reported[] = {90.0, 92.0, 102.0};
  for (std::size_t i = 0; i < 3; ++i)
  {
    const auto& row = *engine.validation.entries[i];
    EXPECT_TRUE(row.validRadar) << i;
    EXPECT_TRUE(row.validBearing) << i;
    EXPECT_NEAR(row.calculatedBearing, reported[i], 1.0) << i;
  }
  EXPECT_EQ(PercentageFormat(engine.validation.overallValidCount, engine.validation.withBothCount),
            "100.0% (3 of 3)");
}

// The file is as the stand-in writes a scenario: read into a fresh scenario and
// written again, it comes back byte for byte (named as it was opened).
TEST_F(EngineRun, TheRecordedScenarioIsWhatTheStandInWritesOfIt)
{
  const std::string path = example("scenario.json");
  std::ifstream in(path, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  std::string expected = file.str();
  // A file that can't be opened leaves the text empty; stopping here names the path instead of
  // failing later on a long comparison.
  ASSERT_FALSE(expected.empty()) << path;
  // The dump names the scenario by the path it was opened with, so each quoted "scenario.json" is
  // replaced by the quoted path. The 15 characters are the 13 of the name and its two quotes; the
  // search goes on after the inserted path and its quotes.
  for (std::size_t at = expected.find("\"scenario.json\""); at != std::string::npos;
       at = expected.find("\"scenario.json\"", at + path.size() + 2))
    expected.replace(at, 15, "\"" + path + "\"");
  // A scenario of its own, so the platforms built by SetUp can't get into the dump.
  korvStandin::Scenario fresh(host().clock());
  std::string error;
  ASSERT_TRUE(korvStandin::loadScenarioFile(fresh, path, error)) << error;
  EXPECT_EQ(korvStandin::dumpScenarioJson(fresh), expected);
}
}
