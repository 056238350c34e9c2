#ifndef KORV_PLUGINS_EMITCHECK_TESTS_ENGINESCENARIO_H
#define KORV_PLUGINS_EMITCHECK_TESTS_ENGINESCENARIO_H

// The scenario of the validation run the tests share, built in the stand-in host:
// reference year 2020, clock 0 to 7200 s;
//   SHIP1               fixed at 0N 0E (data 0 .. 7200 s)
//   "BANDIT1: fighter"  from 0.5N 1E at 0 s to 0.5S 1E at 7200 s
//   BANDIT2             fixed at 1N 0E (data all day, 0 .. 86400 s)
// and its report files: an I-band report (12 RDR-A, 7 RDR-B), debriefs of BANDIT1
// (RDR-A on 0050z to 0110z) and BANDIT2 (RDR-B on all day) of 1 January 2020, and
// a racket report of SHIP1 with 001 01:00:00 RDR-A 090, 001 01:00:00 RDR-B 000 and
// 001 01:05:00 RDR-A 180.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/tests/EmitcheckTestSupport.h"
#include "standin/host/data/DataFamily.h"
#include "standin/host/display/DisplayFamily.h"

namespace emitcheckTest
{
constexpr double kDeg = 0.017453292519943295;

inline korvStandin::Scenario& scenarioOf(korvStandin::Host& host)
{
  return host.family<korvStandin::DataFamily>()->scenario();
}

inline korvStandin::DisplayFamily& displayOf(korvStandin::Host& host)
{
  return *host.family<korvStandin::DisplayFamily>();
}

// A point of an LLA track: latitude and longitude in degrees, altitude in metres.
struct TrackPoint
{
  double time;
  double latDeg;
  double lonDeg;
  double alt = 0.0;
};

// Creates a platform through the host's services and gives it the points.
inline unsigned long addPlatform(const std::string& name, const std::vector<TrackPoint>& track)
{
  PIData::PIPlatformHeader header;
  header.name = name;
  const unsigned long id = PIData::createPlatform(&header, nullptr);
  for (const TrackPoint& t : track)
  {
    PIData::PIPlatformPoint p;
    p.frame.coordSystem = PIData::PI_COORDSYS_LLA;
    p.position.x = t.latDeg * kDeg;
    p.position.y = t.lonDeg * kDeg;
    p.position.z = t.alt;
    p.time = t.time;
    PIData::addDataPoint(id, &p);
  }
  return id;
}

struct ValidationRun
{
  unsigned long ship1 = 0;
  unsigned long bandit1 = 0;
  unsigned long bandit2 = 0;
  std::string band;
  std::string debrief1;
  std::string debrief2;
  std::string racket;

  // The scenario (in the bound host) and the files (in `dir`).
  void build(korvStandin::Host& host, const TempDir& dir)
  {
    korvStandin::Scenario& scenario = scenarioOf(host);
    PIData::initializeScenario(dir.file("scenario.json"), 0, PIData::PI_UNICAST, false);
    PIData::setReferenceYear(2020);
    scenario.clock().setBegin(0.0);
    scenario.clock().setEnd(7200.0);
    ship1 = addPlatform("SHIP1", {{0, 0, 0}, {7200, 0, 0}});
    bandit1 = addPlatform("BANDIT1: fighter", {{0, 0.5, 1}, {7200, -0.5, 1}});
    bandit2 = addPlatform("BANDIT2", {{0, 1, 0}, {86400, 1, 0}});
    band = dir.write("band.csv", lines({"Signals, I-Band Emitters", "Signal, Radar, x, PRI, PW, RF, SCAN",
                                        "12, RDR-A, x, 1000, 1.5, 9.2, circular",
                                        "7, RDR-B, x, 800, 2.0, 9.4, sector"}));
    debrief1 = dir.write("bandit1.csv", lines({"DEBRIEF (BANDIT1), x, y", "DATE, 01-JAN", "SIGNAL, ON, OFF",
                                               "I-12, 0050z, 0110z"}));
    debrief2 = dir.write("bandit2.csv", lines({"DEBRIEF (BANDIT2), x, y", "DATE, 01-JAN", "SIGNAL, ON, OFF",
                                               "I-7, 0000z, 2359z"}));
    racket = dir.write("racket.csv", lines({"Racket Report,,", "# VERSION: 2.1", "# EVENT: EX1",
                                            "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: SHIP1",
                                            "001 01:00:00,FL01,RDR-A,,,,090,first",
                                            "001 01:00:00,FL01,RDR-B,,,,000,",
                                            "001 01:05:00,FL01,RDR-A,,,,180,third"}));
  }
};

// Reads the run's files into the engine the way the window's open command does
// and maps each debrief to the first band report of its type.
inline void loadReports(Engine& engine, const ValidationRun& run, std::vector<std::string>* messages)
{
  const double begin = 0.0;
  const double end = 7200.0;
  const std::string year = engine.getYearOfData();
  auto band = std::make_unique<Band>();
  EXPECT_EQ(band->Open(run.band, begin, end, messages), PLUGIN_UTILS::FIO_NO_ERROR);
  engine.bands.push_back(std::move(band));
  for (const std::string& path : {run.debrief1, run.debrief2})
  {
    auto debrief = std::make_unique<Debrief>();
    EXPECT_EQ(debrief->Open(path, begin, end, year, messages), PLUGIN_UTILS::FIO_NO_ERROR) << path;
    debrief->band = engine.FindBand(debrief->bandType);
    engine.debriefs.push_back(std::move(debrief));
  }
  auto racket = std::make_unique<Racket>();
  EXPECT_EQ(racket->Open(run.racket, begin, end, messages), PLUGIN_UTILS::FIO_NO_ERROR);
  engine.rackets.push_back(std::move(racket));
}

// The run: files read, emitters built, the report generated with 5 minutes, 10
// degrees and beams of 50 nautical miles.
inline bool generate(Engine& engine, const ValidationRun& run, std::vector<std::string>* messages)
{
  loadReports(engine, run, messages);
  engine.GetEmittersFromDebriefAndBand();
  return engine.GenerateReport(300.0, 10.0, 50.0, messages);
}
}

#endif
