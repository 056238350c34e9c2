// The session file: writing the run of the engine tests, reading it back into a fresh
// engine, moved and damaged sessions, failed writes.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/tests/EngineScenario.h"
#include "standin/host/data/ScenarioReport.h"

using namespace emitcheckTest;
using namespace PLUGIN_UTILS;

namespace
{
std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Session : public ReportTest
{
protected:
  void SetUp() override
  {
    ReportTest::SetUp();
    run.build(host(), dir);
    // The scenario as the host would load it again: the stand-in's own dump.
    scenarioFile = dir.file("scenario.json");
    PIData::setScenarioFileName(scenarioFile);
    std::ofstream(scenarioFile, std::ios::binary) << korvStandin::dumpScenarioJson(scenarioOf(host()));
  }

  // The run with what a user sets by hand: row 3 names RDR-B of BANDIT2, row 1 gets a
  // comment with commas and quotes, row 2's Valid flag is cleared.
  void edit(Engine& engine)
  {
    ValidationEntry& third = *engine.validation.entries[2];
    third.automatic = false;
    third.emitterName = "RDR-B";
    third.opforCallSign = "BANDIT2";
    engine.ReCalculateOneEntry(&third, 300, 10);
    engine.validation.entries[0]->comment = "seen, then \"lost\", then seen";
    engine.validation.entries[1]->validOverall = false;
  }

  bool open(Engine& engine, const std::string& path)
  {
    year = "1999";
    maxTime = 1;
    maxBearing = 2;
    classification = "none";
    colour = 0;
    return engine.OpenConfiguration(path, &year, &maxTime, &maxBearing, &classification, &colour, 50.0, &messages);
  }

  ValidationRun run;
  std::string scenarioFile;
  std::vector<std::string> messages;
  std::string year;
  int maxTime = 0;
  int maxBearing = 0;
  std::string classification;
  unsigned int colour = 0;
};
}

TEST_F(Session, SavesTheGoldenFile)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  edit(engine);
  engine.validation.CalculateMetrics();
  const std::string path = dir.file("session.csv");
  ASSERT_EQ(engine.validation.SaveFile(path, 7, 12, "SECRET, REL", 0x11223344), FIO_NO_ERROR);
  ASSERT_TRUE(engine.SaveConfiguration(path, "SECRET, REL", 0x11223344));
  EXPECT_EQ(slurp(path), slurp(dataFile("session_golden.csv")));

  // Saving again replaces the file.
  ASSERT_EQ(engine.validation.SaveFile(path, 7, 12, "SECRET, REL", 0x11223344), FIO_NO_ERROR);
  ASSERT_TRUE(engine.SaveConfiguration(path, "SECRET, REL", 0x11223344));
  EXPECT_EQ(slurp(path), slurp(dataFile("session_golden.csv")));

  Engine empty;
  EXPECT_EQ(empty.validation.SaveFile(dir.file("none.csv"), 5, 10, "", 0), FIO_NO_ENTRIES);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.csv")));
  EXPECT_EQ(engine.validation.SaveFile(dir.file("missing/session.csv"), 5, 10, "", 0), FIO_FILE_NOT_FOUND);
  EXPECT_FALSE(engine.SaveConfiguration(dir.file("missing/session.csv"), "", 0));
}

TEST_F(Session, WritesThatFailAreReported)
{
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  EXPECT_EQ(engine.validation.SaveFile("/dev/full", 5, 10, "UNCLASSIFIED", 0), FIO_READ_WRITE);
  EXPECT_FALSE(engine.SaveConfiguration("/dev/full", "UNCLASSIFIED", 0));
}

TEST_F(Session, OpensIntoAFreshEngine)
{
  const std::string path = dir.file("session.csv");
  {
    Engine engine;
    ASSERT_TRUE(generate(engine, run, &messages));
    edit(engine);
    ASSERT_EQ(engine.validation.SaveFile(path, 7, 12, "SECRET, REL", 0x11223344), FIO_NO_ERROR);
    ASSERT_TRUE(engine.SaveConfiguration(path, "SECRET, REL", 0x11223344));
    engine.ClearEmitterBeams();
  }
  messages.clear();
  Engine engine;
  ASSERT_TRUE(open(engine, path)) << (messages.empty() ? "" : messages.front());
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(maxTime, 7);
  EXPECT_EQ(maxBearing, 12);
  EXPECT_EQ(classification, "SECRET, REL");
  EXPECT_EQ(colour, 0x11223344u);
  EXPECT_EQ(year, "2020");
  EXPECT_EQ(PIData::getScenarioFileName(), scenarioFile);
  ASSERT_EQ(engine.rackets.size(), 1u);
  ASSERT_EQ(engine.debriefs.size(), 2u);
  ASSERT_NE(engine.debriefs[0]->band, nullptr);
  ASSERT_EQ(engine.validation.entries.size(), 3u);

  const ValidationEntry& first = *engine.validation.entries[0];
  EXPECT_EQ(std::string(first.comment.text()), "seen, then lost, then seen");
  EXPECT_TRUE(first.validOverall);
  EXPECT_FALSE(engine.validation.entries[1]->validOverall);  // as saved, not as computed
  EXPECT_TRUE(engine.validation.entries[1]->validRadar);
  const ValidationEntry& third = *engine.validation.entries[2];
  EXPECT_FALSE(third.automatic);
  EXPECT_EQ(std::string(third.emitterName.text()), "RDR-B");
  EXPECT_EQ(std::string(third.opforCallSign.text()), "BANDIT2");
  EXPECT_EQ(third.calculatedBearing, 0.0);  // recalculated with the emitter named by hand
  EXPECT_EQ(third.emitter, engine.emitters[1].get());
}

TEST_F(Session, AMovedSessionAndAMissingScenario)
{
  const std::string path = dir.file("session.csv");
  {
    Engine engine;
    ASSERT_TRUE(generate(engine, run, &messages));
    ASSERT_EQ(engine.validation.SaveFile(path, 5, 10, "UNCLASSIFIED", 0x00FF0080), FIO_NO_ERROR);
    ASSERT_TRUE(engine.SaveConfiguration(path, "UNCLASSIFIED", 0x00FF0080));
  }
  // The session and its scenario without the reports.
  TempDir moved;
  std::filesystem::copy_file(path, moved.file("session.csv"));
  std::filesystem::copy_file(scenarioFile, moved.file("scenario.json"));
  messages.clear();
  Engine engine;
  ASSERT_TRUE(open(engine, moved.file("session.csv")));
  const std::vector<std::string> expected = {
      "Error with file racket.csv: File not found or permission denied",
      "Error with file bandit1.csv: File not found or permission denied",
      "Error with file bandit2.csv: File not found or permission denied"};
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 3), expected);

  // The session alone: the opening stops, the host's scenario stays.
  TempDir alone;
  std::filesystem::copy_file(path, alone.file("session.csv"));
  const std::size_t platforms = scenarioOf(host()).count(korvStandin::EntityKind::Platform);
  messages.clear();
  Engine third;
  EXPECT_FALSE(open(third, alone.file("session.csv")));
  EXPECT_EQ(messages, std::vector<std::string>{"Could not find scenario: " + alone.file("scenario.json")});
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Platform), platforms);
  EXPECT_TRUE(PIData::isScenarioInitialized());

  // A file that cannot be opened changes nothing.
  messages.clear();
  EXPECT_FALSE(open(third, alone.file("session.txt")));
  EXPECT_EQ(maxTime, 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Session, DamagedSessionLines)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  const std::string path = dir.file("session.csv");
  ASSERT_EQ(engine.validation.SaveFile(path, 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
  std::string text = slurp(path);
  text.replace(text.find("Max Time Diff (min): ,5"), 23, "Max Time Diff (min): ,");
  text.replace(text.find("Max Bearing Diff (deg): ,10"), 27, "Max Bearing Diff (deg): ,12x");
  text += "\"SHIP1\",\"001 09:00:00\",\"RDR-A\",90,Yes,\"RDR-A\",\"BANDIT1\",No,90,Yes,True,True,True,\"x\"\n";
  text += "CLASS\n\n\nFiles:\nScenario: ,\"scenario.json\"\nRacket: ,\"../racket.csv\"\nRacket: ,\"sub/racket.csv\"\n"
          "Racket: ,\"racket.csv\"\nDebrief: ,\"bandit1.csv\", \"..\\band.csv\"\nDebrief: ,\"bandit2.csv\", \"band.csv\"\n"
          "Debrief: ,\"bandit2.csv\", \"racket.csv\"\nDebrief: ,\"band.csv\", NONE\nDebrief: ,\"bandit1.csv\", none\n"
          "Classification: ,\"C, D\", 0xff00ff80\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  messages.clear();
  Engine opened;
  ASSERT_TRUE(open(opened, path));
  EXPECT_EQ(maxTime, 5);
  EXPECT_EQ(maxBearing, 12);
  EXPECT_EQ(classification, "C, D");
  EXPECT_EQ(colour, 0xFF00FF80u);
  const std::vector<std::string> expected = {
      "Error with file ../racket.csv: File name must not contain a directory",
      "Error with file sub/racket.csv: File name must not contain a directory",
      "Error with file  ..\\band.csv: File name must not contain a directory",
      "Error with file  racket.csv: File format not recognized; verify first line of the file.",
      "Error with file band.csv: File format not recognized; verify first line of the file.",
      "Error with file " + path + ": Could not process manual value."};
  EXPECT_EQ(messages, expected);
  ASSERT_EQ(opened.debriefs.size(), 4u);
  EXPECT_EQ(opened.debriefs[0]->band, nullptr);  // its band name was refused
  EXPECT_NE(opened.debriefs[1]->band, nullptr);
  EXPECT_EQ(opened.debriefs[2]->band, nullptr);
  EXPECT_EQ(opened.debriefs[3]->band, nullptr);  // "none" in any case
  EXPECT_EQ(opened.rackets.size(), 1u);
  EXPECT_EQ(opened.validation.entries.size(), 3u);

  // A limit out of range: the default and a message.
  text.replace(text.find("Max Time Diff (min): ,"), 22, "Max Time Diff (min): ,99");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  messages.clear();
  Engine again;
  ASSERT_TRUE(open(again, path));
  EXPECT_EQ(maxTime, 5);
  EXPECT_EQ(messages.front(), "Max Time Diff (min): 99 not in [0, 20]; 5 used");
}
