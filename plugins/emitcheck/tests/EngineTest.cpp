// The validation engine: platforms, reports, emitters and matching.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Calculations.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/tests/EngineScenario.h"
#include "core/NumberText.h"

using namespace emitcheckTest;
using PLUGIN_UTILS::NO_BEARING;

namespace
{
// Common ground of the tests below: each starts from a freshly initialised scenario and owns one
// message list. The engine's calls append to that list, so a test that goes on to compare it whole
// clears it between steps.
class EngineParts : public ReportTest
{
protected:
  // The base class sets up first, then the scenario is started and the year fixed. With 2020 as
  // the reference year, time 0 is the start of day 001 of 2020, and the expected years and times
  // below count from there.
  void SetUp() override
  {
    ReportTest::SetUp();
    PIData::initializeScenario("test", 0, PIData::PI_UNICAST, false);
    PIData::setReferenceYear(2020);
  }
  std::vector<std::string> messages;
};

// Reads a table of numbers from the test data, one row for each line after the first, which is
// dropped as the column header. A file that does not open yields an empty table, not an error.
std::vector<std::vector<double>> csv(const std::string& name)
{
  std::ifstream in(dataFile(name));
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
  {
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ','))
      row.push_back(korvCore::cLocaleStrtod(cell));
    rows.push_back(row);
  }
  return rows;
}

// Fills in the unit alone. The validity flag and the track limits are left for ValidateRackets to
// work out.
std::unique_ptr<Racket> racketOf(const std::string& unit)
{
  auto racket = std::make_unique<Racket>();
  racket->unit = unit;
  return racket;
}
}

// A name ends at the header's colon, and only then are its outer blanks trimmed: "  Colon Name  :
// x" becomes "Colon Name", while " Blank Name " without a colon keeps both blanks. Lookup ignores
// case but not blanks, and 0 is the answer for a name that is not found.
TEST_F(EngineParts, PlatformNamesFromHeaders)
{
  const unsigned long ship = addPlatform("Ship1: destroyer", {{0, 0, 0}});
  const unsigned long blank = addPlatform(" Blank Name ", {{0, 0, 0}});
  addPlatform("  Colon Name  : x", {{0, 0, 0}});
  Engine engine;
  ASSERT_TRUE(engine.GetPlatforms(&messages));
  ASSERT_EQ(engine.platforms.size(), 3u);
  EXPECT_EQ(engine.platforms[0]->name, "Ship1");
  EXPECT_EQ(engine.platforms[1]->name, " Blank Name ");
  EXPECT_EQ(engine.platforms[2]->name, "Colon Name");
  EXPECT_FALSE(engine.platforms[0]->used);
  EXPECT_EQ(engine.FindPlatform("SHIP1"), ship);
  // FindPlatform is not a pure query: a hit also marks the platform as used, so an extra lookup
  // changes the engine's state.
  EXPECT_TRUE(engine.platforms[0]->used);
  EXPECT_EQ(engine.FindPlatform(" blank name "), blank);
  EXPECT_EQ(engine.FindPlatform("Blank Name"), 0u);
  EXPECT_EQ(engine.FindPlatform(""), 0u);
}

TEST_F(EngineParts, TwoPlatformsOfOneNameTheFirstWins)
{
  const unsigned long first = addPlatform("alpha", {{0, 0, 0}});
  addPlatform("ALPHA", {{0, 0, 0}});
  Engine engine;
  ASSERT_TRUE(engine.GetPlatforms(&messages));
  EXPECT_EQ(engine.FindPlatform("Alpha"), first);
}

// Walks the checks from an empty host to one usable racket. The racket list only grows here, so
// the indexes 0, 1 and 2 stay with "nobody", "empty" and "ship1" to the end.
TEST_F(EngineParts, RunMessages)
{
  Engine engine;
  EXPECT_FALSE(engine.GetPlatforms(&messages));
  EXPECT_EQ(messages, std::vector<std::string>{"Error: No platforms defined in Korvid."});

  // The two points, at times 0 and 100, are what trackBegin and trackEnd are later expected to be.
  addPlatform("SHIP1", {{0, 0, 0}, {100, 0, 0}});
  addPlatform("EMPTY", {});
  messages.clear();
  EXPECT_TRUE(engine.GetPlatforms(&messages));
  EXPECT_FALSE(engine.ValidateRackets(&messages));
  EXPECT_FALSE(engine.ValidateEmitters(&messages));
  engine.rackets.push_back(racketOf("nobody"));
  engine.rackets.push_back(racketOf("empty"));
  EXPECT_FALSE(engine.ValidateRackets(&messages));
  auto emitter = std::make_unique<Emitter>();
  emitter->unit = "EMPTY";
  engine.emitters.push_back(std::move(emitter));
  EXPECT_FALSE(engine.ValidateEmitters(&messages));
  // The list is compared whole, so order counts too: each bad unit is named first and the summary
  // line follows. Units appear as the report spelled them, "empty" and "EMPTY", although both find
  // the same platform.
  EXPECT_EQ(messages, (std::vector<std::string>{"Error: Must select at least one Racket Report",
                                                "Error: Must define at least one Emitter",
                                                "Error: The racket platform nobody does not exist.",
                                                "Error: The racket platform empty exists but has no assoicated data.",
                                                "Error: No valid rackets defined.",
                                                "Error: The emitter platform EMPTY exists but has no assoicated data.",
                                                "Error: No valid emitters defined."}));

  engine.rackets.push_back(racketOf("ship1"));
  messages.clear();
  // One valid racket is enough for success. The two bad ones are still in the list and keep valid
  // at false.
  EXPECT_TRUE(engine.ValidateRackets(&messages));
  EXPECT_TRUE(engine.rackets[2]->valid);
  EXPECT_EQ(engine.rackets[2]->trackBegin, 0.0);
  EXPECT_EQ(engine.rackets[2]->trackEnd, 100.0);
  EXPECT_FALSE(engine.rackets[0]->valid);

  // Without a debrief mapped to a band report there is no emitter.
  Engine noEmitters;
  noEmitters.debriefs.push_back(std::make_unique<Debrief>());
  // True here does not promise an emitter, since this debrief has no band. The empty result only
  // shows up as an error once GenerateReport runs.
  EXPECT_TRUE(noEmitters.GetEmittersFromDebriefAndBand());
  messages.clear();
  EXPECT_FALSE(noEmitters.GenerateReport(300, 10, 50, &messages));
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Must define at least one Emitter"});
}

// The year is taken from the host's data without a call to GetPlatforms. With no platform it falls
// back to "2008". A platform without points is passed over, and 400 days after the start of 2020,
// a leap year of 366 days, lies in 2021.
TEST_F(EngineParts, YearOfData)
{
  Engine engine;
  EXPECT_EQ(engine.getYearOfData(), "2008");
  addPlatform("EMPTY", {});
  addPlatform("LATE", {{400 * kDay, 0, 0}});
  EXPECT_EQ(engine.getYearOfData(), "2021");
}

// Emitters come from joining debrief entries to the band report by signal number. Entries of the
// same unit and radar share one emitter and become its periods, so the three usable entries here
// make two emitters.
TEST_F(EngineParts, EmittersFromDebriefsAndBands)
{
  Engine engine;
  // With no reports loaded at all the call fails, unlike the case of a debrief that is merely
  // unmapped.
  EXPECT_FALSE(engine.GetEmittersFromDebriefAndBand());
  ValidationRun run;
  run.build(host(), dir);
  loadReports(engine, run, &messages);
  // A second I-band report does not replace the first.
  auto other = std::make_unique<Band>();
  other->bandType = PLUGIN_UTILS::I_BAND;
  engine.bands.push_back(std::move(other));
  EXPECT_EQ(engine.FindBand(PLUGIN_UTILS::I_BAND), engine.bands[0].get());
  EXPECT_EQ(engine.FindBand(PLUGIN_UTILS::J_BAND), nullptr);
  // Another RDR-A period of BANDIT1 joins its emitter; an unknown signal is skipped.
  Debrief& first = *engine.debriefs[0];
  auto again = std::make_unique<DebriefEntry>();
  again->signal = 12;
  again->onTime = 5000;
  again->offTime = 5100;
  first.entries.push_back(std::move(again));
  auto unknown = std::make_unique<DebriefEntry>();
  unknown->signal = 99;
  first.entries.push_back(std::move(unknown));

  ASSERT_TRUE(engine.GetEmittersFromDebriefAndBand());
  ASSERT_EQ(engine.emitters.size(), 2u);
  const Emitter& a = *engine.emitters[0];
  EXPECT_EQ(a.unit, "BANDIT1");
  EXPECT_EQ(a.radarName, "RDR-A");
  EXPECT_EQ(a.signal, 12u);
  EXPECT_EQ(a.pri, "1000");
  EXPECT_EQ(a.scan, "circular");
  EXPECT_EQ(a.bandType, PLUGIN_UTILS::I_BAND);
  EXPECT_EQ(a.debriefFile, run.debrief1);
  EXPECT_EQ(a.bandFile, run.band);
  EXPECT_EQ(a.comexTime, 0.0);     // no TAKEOFF: the clock's begin
  EXPECT_EQ(a.finexTime, 7200.0);
  ASSERT_EQ(a.entries.size(), 2u);
  EXPECT_EQ(a.entries[0]->name, "RDR-A");
  EXPECT_EQ(a.entries[0]->onTime, 3000.0);
  // Each period keeps the line numbers of both source files, so that a finding can be traced back
  // to the debrief line and the band line it came from.
  EXPECT_EQ(a.entries[0]->debriefLineNumber, 4);
  EXPECT_EQ(a.entries[0]->bandLineNumber, 3);
  EXPECT_EQ(a.entries[1]->onTime, 5000.0);
  EXPECT_EQ(engine.emitters[1]->unit, "BANDIT2");

  // An unmapped debrief gives no emitter.
  engine.debriefs[1]->band = nullptr;
  // The second call builds the list anew instead of adding to it: two emitters become one. The
  // reference a, taken from the earlier list, should not be relied on from here on.
  ASSERT_TRUE(engine.GetEmittersFromDebriefAndBand());
  EXPECT_EQ(engine.emitters.size(), 1u);
}

// CalculateBestBearing takes the window's start and end, the observing platform, the reported
// bearing and the target. It looks at samples one second apart and returns the bearing closest to
// the report, cut to tenths of a degree, with the time of that sample.
TEST_F(EngineParts, BestBearingWindows)
{
  const unsigned long ship = addPlatform("SHIP", {{0, 0, 0}, {100, 0, 0}});
  // East-south-east, then west-south-west of the ship: the bearing steps from
  // about 179 to about -179 between two samples.
  const unsigned long target = addPlatform("T", {{10, -0.1, 0.0017455}, {11, -0.1, -0.0017455}});
  const unsigned long north = addPlatform("N", {{0, 1, 0}, {100, 1, 0}});
  Engine engine;
  double time = 0;

  // A window whose end lies before its start has no bearing.
  EXPECT_EQ(engine.CalculateBestBearing(10, 9, ship, 5, north, &time), NO_BEARING);
  EXPECT_EQ(time, -1.0);

  // One sample: its bearing truncated, its time. A bearing just west of north is never -0.
  const unsigned long west = addPlatform("W", {{0, 1, -0.00001}, {100, 1, -0.00001}});
  double exact = 0;
  // The exact bearing must lie between -0.1 and 0 for the next check to mean something: cutting it
  // to tenths then yields a negative zero unless the sign is cleared.
  ASSERT_TRUE(engine.TrackBearing(50, ship, west, &exact));
  EXPECT_LT(exact, 0.0);
  EXPECT_GT(exact, -0.1);
  const double one = engine.CalculateBestBearing(50, 50.5, ship, 30, west, &time);
  EXPECT_EQ(one, 0.0);
  // Needed beside the comparison above, because 0.0 and -0.0 compare equal.
  EXPECT_FALSE(std::signbit(one));
  EXPECT_EQ(time, 50.0);

  // The crossing at +-180: with a report of 180 the differences -1 and 1 cross.
  double first = 0;
  ASSERT_TRUE(engine.TrackBearing(10, ship, target, &first));
  EXPECT_NEAR(first, 179.0, 0.01);
  double second = 0;
  ASSERT_TRUE(engine.TrackBearing(11, ship, target, &second));
  EXPECT_NEAR(second, -179.0, 0.01);
  // The true bearing passes 180 between the samples at 10 and 11, so the reported value itself is
  // returned, with the time of the later sample.
  EXPECT_EQ(engine.CalculateBestBearing(10, 11, ship, 180, target, &time), 180.0);
  EXPECT_EQ(time, 11.0);
  // With a report of 0 the differences 179 and -179 change sign far from it: no crossing.
  EXPECT_EQ(engine.CalculateBestBearing(10, 11, ship, 0, target, &time), std::trunc(first * 10) / 10);
  EXPECT_EQ(time, 10.0);

  // No point of the target at the first sample: no bearing.
  EXPECT_EQ(engine.CalculateBestBearing(5, 11, ship, 90, target, &time), NO_BEARING);
}

// Each row holds two positions and the bearing from the first to the second. Both platforms stand
// still from time 0 to 10, so the query at 5 falls inside their tracks and gives the fixture's
// positions.
TEST_F(EngineParts, BearingsAgreeWithCartConvert)
{
  Engine engine;
  const auto rows = csv("bearing_fixtures.csv");
  // Without this check an empty table would skip the loop and the test would pass with nothing
  // compared.
  ASSERT_GE(rows.size(), 10u);
  int i = 0;
  for (const auto& r : rows)
  {
    const unsigned long a = addPlatform("A" + std::to_string(i), {{0, r[0], r[1]}, {10, r[0], r[1]}});
    const unsigned long b = addPlatform("B" + std::to_string(i), {{0, r[2], r[3]}, {10, r[2], r[3]}});
    double bearing = 0;
    ASSERT_TRUE(engine.TrackBearing(5, a, b, &bearing));
    EXPECT_NEAR(bearing, r[4], 1e-6) << "pair " << i;
    ++i;
  }
}

// Each block of ten rows describes one bearing line: columns 0 to 2 give origin and direction,
// column 3 the distance and columns 4 and 5 the expected end. A line of 92600 m splits into nine
// pieces of 10000 m and one of 2600 m, which makes the ten rows.
TEST_F(EngineParts, BearingLinesAgreeWithGeodSolve)
{
  Engine engine;
  const auto rows = csv("line_fixtures.csv");
  ASSERT_EQ(rows.size() % 10, 0u);
  double worst = 0.0;
  for (std::size_t start = 0; start < rows.size(); start += 10)
  {
    const auto& first = rows[start];
    SCOPED_TRACE("from " + std::to_string(first[0]) + " " + std::to_string(first[1]) + " along " +
                 std::to_string(first[2]));
    PIData::PIPlatformPoint origin;
    origin.position.x = first[0] * kDeg;
    origin.position.y = first[1] * kDeg;
    origin.position.z = 0.0;
    engine.DrawBearing(origin, 100.0, 92600.0, first[2]);
    const auto& lines = displayOf(host()).scene().lines();
    ASSERT_EQ(lines.size(), 10u);
    std::size_t k = 0;
    for (const auto& [id, line] : lines)
    {
      const auto& expected = rows[start + k];
      const double dLat = line.latEnd / kDeg - expected[4];
      double dLon = line.lonEnd / kDeg - expected[5];
      // Brings the difference into the range of half a turn either way, so that 179.9999 against
      // -179.9999 counts as 0.0002 degrees and not as almost 360.
      dLon -= 360.0 * std::round(dLon / 360.0);
      // Turns the small angle errors into metres on the equatorial radius. The east part shrinks
      // with the cosine of the latitude, as the meridians draw together.
      const double north = dLat * kDeg * 6378137.0;
      const double east = dLon * kDeg * 6378137.0 * std::cos(expected[4] * kDeg);
      // korvCore's Sodano direct solution: 3e-7 of the distance plus 1 mm.
      EXPECT_LT(std::hypot(north, east), 0.001 + 3e-7 * expected[3])
          << "segment end " << k << " at " << expected[3] << " m";
      worst = std::max(worst, std::hypot(north, east));
      ++k;
    }
    // The scene keeps lines until they are cleared. Left in place, they would make the next block
    // find twenty instead of ten.
    engine.ClearDrawing();
  }
  RecordProperty("worst_segment_end_error_mm", std::to_string(worst * 1000.0));
}

// Up to 10 km the line stays whole, and 15 km is cut into two halves of 7500 m. The longer cases
// go in steps of 10 km with the remainder last, so 25 km ends with 5 km and an exact 30 km ends
// with a piece of length 0.
TEST_F(EngineParts, EarthCurvedLineSegments)
{
  Engine engine;
  PIData::PIPlatformPoint a;
  a.position = {0.0, 0.0, 0.0};
  // The end point uses the same 0.5 that is handed to DrawEarthCurvedLine, so that the target lies
  // on the line being drawn.
  auto along = [](double distance, double alt) {
    PIData::PIPlatformPoint p;
    korvCore::sodanoDirect(0.0, 0.0, 0.0, distance, 0.5, &p.position.x, &p.position.y);
    p.position.z = alt;
    return p;
  };
  const struct
  {
    double distance;
    std::vector<double> lengths;
  } cases[] = {{5000, {5000}}, {10000, {10000}}, {15000, {7500, 7500}}, {30000, {10000, 10000, 10000, 0}},
               {25000, {10000, 10000, 5000}}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.distance);
    // The distance as DrawBearing gives it (a computed one may fall short of 30 km).
    engine.DrawEarthCurvedLine(a, along(c.distance, 300.0), 10.0, c.distance, 0.5);
    const auto& lines = displayOf(host()).scene().lines();
    ASSERT_EQ(lines.size(), c.lengths.size());
    std::size_t k = 0;
    for (const auto& [id, line] : lines)
    {
      EXPECT_NEAR(korvCore::sodanoInverse(line.latBegin, line.lonBegin, 0, line.latEnd, line.lonEnd), c.lengths[k],
                  1e-3);
      ++k;
    }
    // Lines are visited in the order of their ids, so the last entry is the final piece, which
    // must finish at the target's altitude.
    EXPECT_EQ(lines.rbegin()->second.altEnd, 300.0);
    engine.ClearDrawing();
  }
}

// Latitude and longitude are averaged, but altitude is not: 10 and 30 give 30, not 20. The
// returned distance runs between the two corners and is measured at the first point's altitude of
// 10.
TEST_F(EngineParts, BoundingBoxCentres)
{
  Engine engine;
  auto point = [](double latDeg, double lonDeg, double alt) {
    PIData::PIPlatformPoint p;
    p.position = {latDeg * kDeg, lonDeg * kDeg, alt};
    return p;
  };
  double centre[3];
  const double d = engine.getBoundingBox(point(0, 0, 10), point(2, 4, 30), centre);
  EXPECT_NEAR(centre[0], 1 * kDeg, 1e-15);
  EXPECT_NEAR(centre[1], 2 * kDeg, 1e-15);
  EXPECT_EQ(centre[2], 30.0);
  EXPECT_NEAR(d, korvCore::sodanoInverse(0, 0, 10, 2 * kDeg, 4 * kDeg), 1e-9);
  // Across the date line the centre lies on it, not on the other side of the earth.
  engine.getBoundingBox(point(10, 179, 0), point(10, -179, 0), centre);
  // The absolute value is compared because 180 and -180 are the same meridian and either may come
  // back.
  EXPECT_NEAR(std::fabs(centre[1]), 180 * kDeg, 1e-12);
  engine.getBoundingBox(point(10, -178, 0), point(10, 179, 0), centre);
  // Here -178 counts as 182, the mean with 179 is 180.5, and taking off a full turn leaves -179.5.
  // A plain mean would give 0.5.
  EXPECT_NEAR(centre[1], 180.5 * kDeg - 2 * 180 * kDeg, 1e-12);
}

// GetCrossReference replaces what the list held, hence the stale entry, and its flag adds the unit
// behind each radar name. FindValidationEntry needs unit, time and radar to match together, with
// case ignored in both names.
TEST_F(EngineParts, CrossReferenceAndLookup)
{
  ValidationRun run;
  run.build(host(), dir);
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  std::vector<std::string> names{"stale"};
  engine.GetCrossReference(&names, false);
  EXPECT_EQ(names, (std::vector<std::string>{"RDR-A", "RDR-B"}));
  engine.GetCrossReference(&names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"RDR-A, BANDIT1", "RDR-B, BANDIT2"}));

  EXPECT_EQ(engine.FindValidationEntry("ship1", "001 01:05:00", "rdr-a"), engine.validation.entries[2].get());
  EXPECT_EQ(engine.FindValidationEntry("SHIP1", "001 01:05:00", "RDR-B"), nullptr);
}

// Follows one row through its modes. In manual mode the names in the row choose the emitter. In
// automatic mode the engine chooses and overwrites the names.
TEST_F(EngineParts, ManualAndAutomaticRecalculation)
{
  ValidationRun run;
  run.build(host(), dir);
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  ValidationEntry& row = *engine.validation.entries[2];  // RDR-A 180 at 01:05

  // The user names RDR-B of BANDIT2: due north, 180 degrees off the report.
  row.automatic = false;
  row.emitterName = "rdr-b";
  row.opforCallSign = "bandit2";
  // The row's time 01:05 is 3900 s, and the window of 300 s opens at 3600. The target stays due
  // north throughout, so no later sample is better and the first one is kept. The tolerance of 10
  // degrees cannot cover a difference of 180.
  engine.ReCalculateOneEntry(&row, 300, 10);
  EXPECT_EQ(row.emitter, engine.emitters[1].get());
  // A match in another case is written back in the emitter's own spelling.
  EXPECT_EQ(std::string(row.emitterName.text()), "RDR-B");
  EXPECT_EQ(row.calculatedBearing, 0.0);
  EXPECT_EQ(row.calculatedBearingTime, 3600.0);
  EXPECT_FALSE(row.validRadar);
  EXPECT_FALSE(row.validBearing);
  EXPECT_EQ(std::string(row.comment.text()), "third");

  // A name nobody carries: no match, the manual names stay.
  row.emitterName = "RDR-Z";
  engine.ReCalculateOneEntry(&row, 300, 10);
  EXPECT_EQ(row.emitter, nullptr);
  EXPECT_EQ(row.calculatedBearing, NO_BEARING);
  EXPECT_EQ(std::string(row.emitterName.text()), "RDR-Z");

  // Back to automatic with another assessed bearing: the engine chooses again.
  row.automatic = true;
  row.assessedBearing = 93.0;
  engine.ReCalculateOneEntry(&row, 300, 10);
  EXPECT_EQ(std::string(row.emitterName.text()), "RDR-A");
  EXPECT_EQ(row.calculatedBearing, 93.0);
  EXPECT_TRUE(row.validBearing);
  // The report line itself is unchanged.
  EXPECT_EQ(engine.rackets[0]->entries[2]->assessedBearing, 180.0);

  // A row whose time is far from every period: no emitter, "N/A".
  row.time = 7000;
  engine.ReCalculateOneEntry(&row, 300, 10);
  EXPECT_EQ(std::string(row.emitterName.text()), "RDR-B");  // RDR-B is on all day
  row.time = 7000;
  row.automatic = true;
  // An emitter marked invalid drops out of the automatic choice. RDR-B was the only one active at
  // 7000, so nothing is left and both names turn to "N/A".
  engine.emitters[1]->valid = false;
  engine.ReCalculateOneEntry(&row, 300, 10);
  EXPECT_EQ(std::string(row.emitterName.text()), "N/A");
  EXPECT_EQ(std::string(row.opforCallSign.text()), "N/A");
  EXPECT_EQ(row.calculatedBearingTime, -1.0);
}
