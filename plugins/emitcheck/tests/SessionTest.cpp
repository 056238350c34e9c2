// The session file: writing the run of the engine tests, reading it back into a fresh
// engine, sessions saved in one folder and opened from another, moved and damaged
// sessions, failed writes, another locale's letter case.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <functional>
#include <random>
#include <future>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/String.h"
#include "core/tests/NotAFile.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/emitcheck/Engine.h"
#include "plugins/emitcheck/tests/EngineScenario.h"
#include "standin/host/data/ScenarioReport.h"
#include "core/tests/FileSizeLimit.h"

using namespace emitcheckTest;
using namespace PLUGIN_UTILS;

namespace
{
// The committed session with its folders: every file of the run lies in `folder`.
std::string golden(const std::string& folder)
{
  std::string text = slurp(dataFile("session_golden.csv"));
  for (std::size_t at = text.find("@FOLDER@"); at != std::string::npos; at = text.find("@FOLDER@", at))
    text.replace(at, 8, folder);
  return text;
}

// The names of the entries of a folder.
std::vector<std::string> entriesOf(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Drops the "Folder:" lines, as a session written before they existed.
std::string withoutFolders(std::string text)
{
  for (std::size_t at = text.find("Folder: ,"); at != std::string::npos; at = text.find("Folder: ,", at))
    text.erase(at, text.find('\n', at) - at + 1);
  return text;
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

  // The run's report generated in an engine of its own, changed by `change` where one
  // is given, and saved as the session `path` with these settings; the engine's beams
  // are taken off the scenario again.
  testing::AssertionResult savedSession(const std::string& path, int timeDifference, int bearingDifference,
                                        const std::string& marking, unsigned int lineColour,
                                        const std::function<void(Engine&)>& change = nullptr)
  {
    Engine engine;
    if (!generate(engine, run, &messages))
      return testing::AssertionFailure() << "no report was generated";
    if (change)
      change(engine);
    engine.validation.CalculateMetrics();  // as the window counts what it shows
    const FileIOCodes code = engine.SaveSession(path, timeDifference, bearingDifference, marking, lineColour);
    engine.ClearEmitterBeams();
    if (code != FIO_NO_ERROR)
      return testing::AssertionFailure() << "the session was not saved: " << static_cast<int>(code);
    return testing::AssertionSuccess();
  }
  // The run with edit()'s changes saved as expectTheSettingsSaved() expects it.
  testing::AssertionResult savedEditedSession(const std::string& path)
  {
    return savedSession(path, 7, 12, "SECRET, REL", 0x11223344, [this](Engine& engine) { edit(engine); });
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
  // What open() read of a session saved with SaveSession(path, 7, 12, "SECRET, REL",
  // 0x11223344) of the run's scenario: without a message, every setting as saved.
  void expectTheSettingsSaved() const
  {
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(maxTime, 7);
    EXPECT_EQ(maxBearing, 12);
    EXPECT_EQ(classification, "SECRET, REL");
    EXPECT_EQ(colour, 0x11223344u);
    EXPECT_EQ(year, "2020");
    EXPECT_EQ(PIData::getScenarioFileName(), scenarioFile);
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
  std::string error;
  ASSERT_EQ(engine.SaveSession(path, 7, 12, "SECRET, REL", 0x11223344, &error), FIO_NO_ERROR) << error;
  EXPECT_EQ(slurp(path), golden(dir.path()));

  // Saving again replaces the file; the table part and the file list written one
  // after the other make the same file.
  ASSERT_EQ(engine.validation.SaveFile(path, 7, 12, "SECRET, REL", 0x11223344), FIO_NO_ERROR);
  ASSERT_TRUE(engine.SaveConfiguration(path, "SECRET, REL", 0x11223344));
  EXPECT_EQ(slurp(path), golden(dir.path()));
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"band.csv", "bandit1.csv", "bandit2.csv",
                                                             "racket.csv", "scenario.json", "session.csv"}));

  Engine empty;
  EXPECT_EQ(empty.SaveSession(dir.file("none.csv"), 5, 10, "", 0), FIO_NO_ENTRIES);
  EXPECT_EQ(empty.validation.SaveFile(dir.file("none.csv"), 5, 10, "", 0), FIO_NO_ENTRIES);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.csv")));
  const std::string nowhere = dir.file("missing/session.csv");
  EXPECT_EQ(engine.SaveSession(nowhere, 5, 10, "", 0, &error), FIO_FILE_NOT_FOUND);
  EXPECT_EQ(error.rfind("cannot write \"" + nowhere + "\": ", 0), 0u) << error;
  EXPECT_EQ(engine.validation.SaveFile(nowhere, 5, 10, "", 0), FIO_FILE_NOT_FOUND);
  EXPECT_FALSE(engine.SaveConfiguration(nowhere, "", 0));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// A save that cannot complete (a file-size limit, as a full disk) leaves the session
// there as it was, and says which file and why; nothing but a regular file is ever
// replaced. The limit and the ignored SIGXFSZ are the forked child's own.
TEST_F(Session, ASaveThatCannotCompleteKeepsTheOldSession)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  const std::string path = dir.file("session.csv");
  const std::string old = "UNCLASSIFIED\n\nthe session saved before\n";
  dir.write("session.csv", old);
  const int status = korvTest::exitStatusUnderFileSizeLimit(256, [&] {
    std::string error;
    const FileIOCodes code = engine.SaveSession(path, 5, 10, "UNCLASSIFIED", 0, &error);
    const bool named = error == "cannot write \"" + path + "\": " + std::strerror(EFBIG);
    std::string partError;
    const bool twoSteps = engine.validation.SaveFile(path, 5, 10, "UNCLASSIFIED", 0, &partError) == FIO_READ_WRITE &&
                          !engine.SaveConfiguration(path, "UNCLASSIFIED", 0);
    return code != FIO_READ_WRITE ? 1 : !named ? 2 : !twoSteps ? 3 : 0;
  });
  EXPECT_EQ(status, 0) << korvTest::describeExit(status)
                       << " 1: not reported as a failed write; 2: the error did not name the file and the reason; 3: a "
                          "part written alone was not reported";
  EXPECT_EQ(slurp(path), old);
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"band.csv", "bandit1.csv", "bandit2.csv",
                                                             "racket.csv", "scenario.json", "session.csv"}));

  // A folder where the session would go is left alone, and so is a file that is not a
  // regular one (a FIFO here).
  std::filesystem::create_directory(dir.file("folder.csv"));
  dir.write("folder.csv/kept.txt", "kept");
  std::string error;
  EXPECT_EQ(engine.SaveSession(dir.file("folder.csv"), 5, 10, "UNCLASSIFIED", 0, &error), FIO_FILE_NOT_FOUND);
  EXPECT_EQ(error, "cannot write \"" + dir.file("folder.csv") + "\": it is a folder, not a file");
  EXPECT_EQ(slurp(dir.file("folder.csv/kept.txt")), "kept");
  const std::string fifo = dir.file("fifo.csv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A save that opened the FIFO would wait there for a writer: after a generous while
  // it is given one that closes at once, so that the fault is told, not hung on.
  const auto unblocked = [&](const std::function<int()>& save) {
    auto saving = std::async(std::launch::async, save);
    if (saving.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    {
      ADD_FAILURE() << "the save opened the FIFO and waited on it";
      while (saving.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
      {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
          ::close(fd);
      }
    }
    return saving.get();
  };
  EXPECT_EQ(unblocked([&] { return static_cast<int>(engine.SaveSession(fifo, 5, 10, "UNCLASSIFIED", 0)); }),
            FIO_FILE_NOT_FOUND);
  EXPECT_EQ(unblocked([&] { return static_cast<int>(engine.validation.SaveFile(fifo, 5, 10, "UNCLASSIFIED", 0)); }),
            FIO_FILE_NOT_FOUND);
  EXPECT_EQ(unblocked([&] { return static_cast<int>(engine.SaveConfiguration(fifo, "UNCLASSIFIED", 0)); }), 0);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

namespace
{
// Another run's save of the file: other bytes, put in place by a rename as its writer does.
void savedByAnotherRun(const std::string& path, const std::string& text)
{
  std::ofstream(path + ".other", std::ios::binary) << text;
  std::filesystem::rename(path + ".other", path);
}
}

// The session an engine opened is replaced only while it is what was read: another run's
// save, an editor's change in place (its size and time kept) or a line added is kept and
// the caller told; a touch, the same bytes saved again by another run or the file removed
// since is no loss. Once the person said so, it is replaced.
TEST_F(Session, ASessionChangedSinceItWasOpenedIsKept)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedEditedSession(path));
  const std::string saved = slurp(path);
  const struct
  {
    const char* what;
    std::function<void()> change;
    bool kept;
  } cases[] = {
      {"another run's save",
       [&] {
         Engine other;
         ASSERT_TRUE(open(other, path));
         other.validation.entries[0]->comment = "the other run's";
         EXPECT_EQ(other.SaveSession(path, 7, 12, "SECRET, REL", 0x11223344), FIO_NO_ERROR);
         other.ClearEmitterBeams();
       },
       true},
      {"an editor's change in place, its size and time kept",
       [&] {
         const auto modified = std::filesystem::last_write_time(path);
         std::string text = slurp(path);
         const std::size_t at = text.find("Max Time Diff (min): ,7");
         ASSERT_NE(at, std::string::npos);
         {
           std::fstream edit(path, std::ios::binary | std::ios::in | std::ios::out);
           edit.seekp(static_cast<std::streamoff>(at));
           edit << "Max Time Diff (min): ,9";
         }
         std::filesystem::last_write_time(path, modified);
       },
       true},
      {"a line added", [&] { std::ofstream(path, std::ios::app) << "Note: ,\"added by hand\"\n"; }, true},
      {"a touch",
       [&] { std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1)); },
       false},
      {"the same bytes saved again by another run", [&] { savedByAnotherRun(path, slurp(path)); }, false},
      {"removed", [&] { std::filesystem::remove(path); }, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    dir.write("session.csv", saved);
    Engine engine;
    ASSERT_TRUE(open(engine, path)) << (messages.empty() ? "" : messages.front());
    c.change();
    const std::string before = std::filesystem::exists(path) ? slurp(path) : std::string();
    engine.validation.entries[2]->comment = "this run's";
    std::string error;
    bool changed = !c.kept;
    const FileIOCodes code = engine.SaveSession(path, 7, 12, "SECRET, REL", 0x11223344, &error, false, &changed);
    EXPECT_EQ(changed, c.kept);
    if (c.kept)
    {
      EXPECT_EQ(code, FIO_READ_WRITE);
      EXPECT_EQ(error, "cannot write \"" + path + "\": it changed on disk since it was read");
      EXPECT_EQ(slurp(path), before);
      // Once the person said so, it is replaced.
      EXPECT_EQ(engine.SaveSession(path, 7, 12, "SECRET, REL", 0x11223344, &error, true, &changed), FIO_NO_ERROR)
          << error;
      EXPECT_FALSE(changed);
    }
    else
    {
      EXPECT_EQ(code, FIO_NO_ERROR) << error;
    }
    EXPECT_NE(slurp(path).find(",\"this run's\""), std::string::npos);
    engine.ClearEmitterBeams();
    messages.clear();
  }
}

// What was written is what the next save compares with: the engine's own saves are no
// change, another run's save after them is, under every name of the file; a file never
// read is replaced as before. A session refused as it is read, an engine made afresh and
// the two-step save (table, then file list) keep guarding the same file.
TEST_F(Session, TheLastSaveIsWhatTheNextOneComparesWith)
{
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  const std::string path = dir.write("saved.csv", "UNCLASSIFIED\n\na file this run never read\n");
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_symlink(path, dir.file("link.csv"));
  const auto save = [](Engine& e, const std::string& name, bool* changed) {
    return e.SaveSession(name, 5, 10, "UNCLASSIFIED", 0x00FF0080, nullptr, false, changed);
  };
  bool changed = true;
  EXPECT_EQ(save(engine, path, &changed), FIO_NO_ERROR);
  EXPECT_FALSE(changed);
  EXPECT_EQ(save(engine, path, &changed), FIO_NO_ERROR);
  EXPECT_FALSE(changed);
  // The table part and the file list written one after the other are this run's too.
  ASSERT_EQ(engine.validation.SaveFile(path, 5, 10, "UNCLASSIFIED", 0x00FF0080), FIO_NO_ERROR);
  ASSERT_TRUE(engine.SaveConfiguration(path, "UNCLASSIFIED", 0x00FF0080));
  EXPECT_EQ(save(engine, path, &changed), FIO_NO_ERROR);
  EXPECT_FALSE(changed);

  // A session refused as it is read changes nothing of what is guarded.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("UNCLASSIFIED\n\nFiles:\nClassification: ,\"X\", 0x0\n"))
    utf16 += std::string(1, c) + '\0';
  EXPECT_FALSE(open(engine, dir.write("utf16.csv", utf16)));

  const std::string other = "UNCLASSIFIED\n\nanother run's session\n";
  savedByAnotherRun(path, other);
  for (const std::string& name : {path, dir.file("sub/../saved.csv"), dir.file("link.csv")})
  {
    SCOPED_TRACE(name);
    changed = false;
    EXPECT_EQ(save(engine, name, &changed), FIO_READ_WRITE);
    EXPECT_TRUE(changed);
    EXPECT_EQ(slurp(path), other);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
  // An engine made afresh (New Session, the scenario cleared) guards the same file.
  engine.ClearEmitterBeams();
  Engine fresh;
  ASSERT_TRUE(generate(fresh, run, &messages));
  fresh.KeepSessionFileOf(engine);
  changed = false;
  EXPECT_EQ(save(fresh, path, &changed), FIO_READ_WRITE);
  EXPECT_TRUE(changed);
  EXPECT_EQ(slurp(path), other);
  fresh.ClearEmitterBeams();
}

TEST_F(Session, OpensIntoAFreshEngine)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedEditedSession(path));
  messages.clear();
  Engine engine;
  ASSERT_TRUE(open(engine, path)) << (messages.empty() ? "" : messages.front());
  expectTheSettingsSaved();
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

// Saved in one folder with its files in another, opened from a third: the files are
// found where they were when the session was saved, and the session restores what
// it holds as if it had never moved.
TEST_F(Session, ASessionSavedElsewhereReopens)
{
  TempDir saved;
  TempDir copied;
  ASSERT_TRUE(savedEditedSession(saved.file("session.csv")));
  EXPECT_EQ(entriesOf(saved.path()), std::vector<std::string>{"session.csv"});
  std::filesystem::copy_file(saved.file("session.csv"), copied.file("session.csv"));
  for (const std::string& path : {saved.file("session.csv"), copied.file("session.csv")})
  {
    SCOPED_TRACE(path);
    PIData::setScenarioFileName(dir.file("other.json"));  // another scenario is open
    messages.clear();
    Engine engine;
    ASSERT_TRUE(open(engine, path)) << (messages.empty() ? "" : messages.front());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(PIData::getScenarioFileName(), scenarioFile);
    EXPECT_EQ(year, "2020");
    EXPECT_EQ(maxTime, 7);
    EXPECT_EQ(classification, "SECRET, REL");
    ASSERT_EQ(engine.rackets.size(), 1u);
    EXPECT_EQ(engine.rackets[0]->fileName, run.racket);
    ASSERT_EQ(engine.debriefs.size(), 2u);
    ASSERT_NE(engine.debriefs[1]->band, nullptr);
    EXPECT_EQ(engine.debriefs[1]->band->fileName, run.band);
    ASSERT_EQ(engine.validation.entries.size(), 3u);
    EXPECT_EQ(std::string(engine.validation.entries[0]->comment.text()), "seen, then lost, then seen");
    EXPECT_FALSE(engine.validation.entries[1]->validOverall);
    EXPECT_EQ(std::string(engine.validation.entries[2]->opforCallSign.text()), "BANDIT2");
    engine.ClearEmitterBeams();
  }

  // A file beside the session goes before the one where it was saved.
  std::filesystem::copy_file(run.racket, copied.file("racket.csv"));
  messages.clear();
  Engine beside;
  ASSERT_TRUE(open(beside, copied.file("session.csv")));
  ASSERT_EQ(beside.rackets.size(), 1u);
  EXPECT_EQ(beside.rackets[0]->fileName, copied.file("racket.csv"));
  beside.ClearEmitterBeams();
}

// The scenario open in the host is the session's when it has the session's scenario
// name, wherever it was opened from, even when no file of that name is left.
TEST_F(Session, TheOpenScenarioServesASessionThatNamesIt)
{
  TempDir saved;
  ASSERT_TRUE(savedSession(saved.file("session.csv"), 5, 10, "UNCLASSIFIED", 0));
  // The scenario moved to another folder and opened from there.
  TempDir elsewhere;
  std::filesystem::rename(scenarioFile, elsewhere.file("scenario.json"));
  PIData::setScenarioFileName(elsewhere.file("scenario.json"));
  messages.clear();
  Engine engine;
  ASSERT_TRUE(open(engine, saved.file("session.csv"))) << (messages.empty() ? "" : messages.front());
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(PIData::getScenarioFileName(), elsewhere.file("scenario.json"));
  EXPECT_EQ(engine.validation.entries.size(), 3u);
  engine.ClearEmitterBeams();

  // Its file gone too: the scenario open stays as it is and the session goes on.
  std::filesystem::remove(elsewhere.file("scenario.json"));
  const std::size_t platforms = scenarioOf(host()).count(korvStandin::EntityKind::Platform);
  messages.clear();
  Engine kept;
  ASSERT_TRUE(open(kept, saved.file("session.csv"))) << (messages.empty() ? "" : messages.front());
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(year, "2020");
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Platform), platforms);
  EXPECT_EQ(kept.validation.entries.size(), 3u);
  kept.ClearEmitterBeams();
}

TEST_F(Session, AMovedSessionAndAMissingScenario)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedSession(path, 5, 10, "UNCLASSIFIED", 0x00FF0080));
  // The session and its scenario without the reports, which are gone from where they
  // were too: each is named by the places looked at.
  TempDir moved;
  std::filesystem::copy_file(path, moved.file("session.csv"));
  std::filesystem::copy_file(scenarioFile, moved.file("scenario.json"));
  TempDir held;
  std::filesystem::copy_file(run.racket, held.file("racket.csv"));
  for (const std::string& report : {run.racket, run.debrief1, run.debrief2})
    std::filesystem::remove(report);
  messages.clear();
  Engine engine;
  ASSERT_TRUE(open(engine, moved.file("session.csv")));
  const std::string notFound = ": File not found or permission denied (also looked for ";
  const std::vector<std::string> expected = {
      "Error with file " + moved.file("racket.csv") + notFound + dir.file("racket.csv") + ")",
      "Error with file " + moved.file("bandit1.csv") + notFound + dir.file("bandit1.csv") + ")",
      "Error with file " + moved.file("bandit2.csv") + notFound + dir.file("bandit2.csv") + ")",
      "Error: Must define at least one Emitter"};
  // Only the reports are named, not the session's rows that were theirs.
  EXPECT_EQ(messages, expected);
  engine.ClearEmitterBeams();

  // The racket report beside the session, the debriefs still gone: the rows have no
  // emitters to be made with, and again only the debriefs are named.
  std::filesystem::copy_file(held.file("racket.csv"), moved.file("racket.csv"));
  messages.clear();
  Engine withoutDebriefs;
  ASSERT_TRUE(open(withoutDebriefs, moved.file("session.csv")));
  EXPECT_EQ(messages, std::vector<std::string>(expected.begin() + 1, expected.end()));
  EXPECT_EQ(withoutDebriefs.rackets.size(), 1u);
  withoutDebriefs.ClearEmitterBeams();
  std::filesystem::remove(moved.file("racket.csv"));

  // A session of before the "Folder:" lines: only its own folder.
  moved.write("old.csv", withoutFolders(slurp(path)));
  messages.clear();
  Engine older;
  ASSERT_TRUE(open(older, moved.file("old.csv")));
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages.front(), "Error with file " + moved.file("racket.csv") + ": File not found or permission denied");

  // The session alone, its scenario nowhere and another one open: the opening stops,
  // the host's scenario stays.
  TempDir alone;
  std::filesystem::copy_file(path, alone.file("session.csv"));
  std::filesystem::remove(scenarioFile);
  PIData::setScenarioFileName(dir.file("other.json"));
  const std::size_t platforms = scenarioOf(host()).count(korvStandin::EntityKind::Platform);
  messages.clear();
  Engine third;
  EXPECT_FALSE(open(third, alone.file("session.csv")));
  EXPECT_EQ(messages, std::vector<std::string>{"Could not find scenario: " + alone.file("scenario.json") +
                                               " (also looked for " + scenarioFile + ")"});
  EXPECT_EQ(scenarioOf(host()).count(korvStandin::EntityKind::Platform), platforms);
  EXPECT_TRUE(PIData::isScenarioInitialized());

}

// A "Folder:" line belongs to the file line just above it: a second one after it adds
// no folder to that line's files.
TEST_F(Session, ASecondFolderLineAddsNoFolder)
{
  TempDir bands;
  std::filesystem::rename(run.band, bands.file("band.csv"));
  TempDir saved;
  const std::string path = saved.write(
      "session.csv", "UNCLASSIFIED\n\nMax Time Diff (min): ,5\nMax Bearing Diff (deg): ,10\n\nFiles:\n"
                     "Scenario: ,\"scenario.json\"\nFolder: ,\"" + dir.path() + "\"\n"
                     "Racket: ,\"racket.csv\"\nFolder: ,\"/nowhere\"\nFolder: ,\"" + dir.path() + "\"\n"
                     "Debrief: ,\"bandit1.csv\", \"band.csv\"\nFolder: ,\"" + dir.path() + "\"\n"
                     "Folder: ,\"" + bands.path() + "\"\n"
                     "Classification: ,\"UNCLASSIFIED\", 0x00FF0080\n");
  messages.clear();
  Engine engine;
  ASSERT_TRUE(open(engine, path));
  const std::string notFound = ": File not found or permission denied";
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Error with file " + saved.file("racket.csv") + notFound + " (also looked for /nowhere/racket.csv)");
  EXPECT_EQ(messages[1], "Error with file " + saved.file("band.csv") + notFound);
  EXPECT_TRUE(engine.rackets.empty());
  ASSERT_EQ(engine.debriefs.size(), 1u);
  EXPECT_EQ(engine.debriefs[0]->fileName, run.debrief1);
  EXPECT_EQ(engine.debriefs[0]->band, nullptr);
  engine.ClearEmitterBeams();
}

// A folder that a "Folder:" line cannot hold as it is (a double quote, a line feed, a
// blank at its end) is not written: the session never names another folder, where a
// file of the same name would be taken for the one it was made with. One with a blank
// inside is written and reads back as it is.
TEST_F(Session, AFolderThatDoesNotReadBackIsNotWritten)
{
  const struct
  {
    std::string folder;
    std::string readAs;  // what the folder's text reads back as, a folder of its own
  } rows[] = {
      {"re\"ports", "reports"},
      {" reports", "reports"},
      {"reports ", "reports"},
      {"re\nports", "re"},
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(korvCore::quotedForMessage(row.folder));
    TempDir files;
    std::filesystem::create_directory(files.file(row.folder));
    std::filesystem::create_directory(files.file(row.readAs));
    const std::string odd = files.file(row.folder + "/racket.csv");
    std::filesystem::copy_file(run.racket, odd);
    std::filesystem::copy_file(run.racket, files.file(row.readAs + "/racket.csv"));
    TempDir saved;
    messages.clear();
    ASSERT_TRUE(savedSession(saved.file("session.csv"), 5, 10, "UNCLASSIFIED", 0,
                             [&odd](Engine& engine) { engine.rackets[0]->fileName = odd; }));
    const std::string text = slurp(saved.file("session.csv"));
    const std::string racketLine = "Racket: ,\"racket.csv\"\n";
    const std::size_t line = text.find(racketLine);
    ASSERT_NE(line, std::string::npos) << text;
    // No folder line, or one that says the folder as it is.
    const std::size_t next = line + racketLine.size();
    if (text.compare(next, 9, "Folder: ,") == 0)
    {
      EXPECT_EQ(text.substr(next, text.find('\n', next) + 1 - next), "Folder: ,\"" + files.file(row.folder) + "\"\n");
    }
    messages.clear();
    Engine reopened;
    ASSERT_TRUE(open(reopened, saved.file("session.csv")));
    for (const auto& racket : reopened.rackets)
      EXPECT_EQ(racket->fileName, odd) << "another folder's report was read";
    reopened.ClearEmitterBeams();
  }
}

// A session that cannot be opened changes nothing; the message names it and why.
TEST_F(Session, ASessionThatCannotBeOpenedIsNamedWithTheReason)
{
  const std::string saved = dir.file("session.csv");
  ASSERT_TRUE(savedSession(saved, 7, 12, "UNCLASSIFIED", 0));
  TempDir other;
  std::filesystem::copy_file(saved, other.file("session.txt"));
  std::filesystem::create_directory(other.file("folder.csv"));
  ASSERT_EQ(mkfifo(other.file("pipe.csv").c_str(), 0600), 0);
  // Text of another encoding, a session cut short in its table or in its list of
  // files, a report that is no session, an empty file: each is named for what it is,
  // not for what then goes wrong (no platforms, rows that are not found).
  const std::string text = slurp(saved);
  std::string utf16;
  for (char c : text)
    utf16 += std::string(1, c) + '\0';
  other.write("utf16.csv", "\xFF\xFE" + utf16);
  other.write("utf16bare.csv", utf16);
  const std::size_t firstRow = text.find('\n', text.find("\nUnit, Time,") + 1) + 1;
  other.write("cutInTable.csv", text.substr(0, text.find('\n', firstRow) + 1));
  other.write("cutInFiles.csv", text.substr(0, text.find("Debrief: ,")));
  std::filesystem::copy_file(run.racket, other.file("report.csv"));
  other.write("empty.csv", "\n\n");
  const struct
  {
    std::string path;
    std::string reason;
  } rows[] = {
      {other.file("missing.csv"), "no such file"},
      {other.file("folder.csv"), "it is a folder, not a file"},
      {other.file("pipe.csv"), "it is a named pipe, not a file"},
      {other.file("session.txt"), "a session file is a .csv file"},
      {other.file("utf16.csv"), "it is UTF-16 text; save it as UTF-8"},
      {other.file("utf16bare.csv"), "it is UTF-16 text; save it as UTF-8"},
      {other.file("cutInTable.csv"), "it is cut short: it ends before its list of files (no \"Files:\" line)"},
      {other.file("cutInFiles.csv"),
       "it is cut short: it ends in its list of files (no \"Classification:\" line after \"Files:\")"},
      {other.file("report.csv"), "it is not a session file (it has no list of files, no \"Files:\" line)"},
      {other.file("empty.csv"), "it is empty"},
  };
  std::vector<std::pair<std::string, std::string>> refused;
  for (const auto& row : rows)
    refused.emplace_back(row.path, row.reason);
  // A device and a socket are named for what they are too (reached through a name that
  // ends in .csv, as a session's name must).
  for (const korvTest::NotAFile& thing : korvTest::notFiles(other.path()))
    if (thing.kind == "device" || thing.kind == "socket")
    {
      const std::string named = other.file(thing.kind + ".csv");
      std::filesystem::create_symlink(thing.path, named);
      refused.emplace_back(named, "it " + thing.refusal);
    }
  // The work at hand stays as it is.
  year = "1999";
  maxTime = 1;
  maxBearing = 2;
  classification = "none";
  Engine engine;
  ASSERT_TRUE(generate(engine, run, &messages));
  const ValidationEntry* firstOfTheWork = engine.validation.entries.front().get();
  for (const auto& [path, reason] : refused)
  {
    SCOPED_TRACE(path);
    messages.clear();
    bool nothingChanged = false;
    EXPECT_FALSE(engine.OpenConfiguration(path, &year, &maxTime, &maxBearing, &classification, &colour, 50.0,
                                          &messages, &nothingChanged));
    EXPECT_TRUE(nothingChanged);
    EXPECT_EQ(messages, std::vector<std::string>{"Could not open session " + path + ": " + reason});
    EXPECT_EQ(maxTime, 1);
    EXPECT_EQ(classification, "none");
    ASSERT_EQ(engine.validation.entries.size(), 3u);
    EXPECT_EQ(engine.validation.entries.front().get(), firstOfTheWork);
    EXPECT_EQ(engine.rackets.size(), 1u);
  }
  engine.ClearEmitterBeams();
}

// Permissions bind only a user who is not root: emitcheck_engine_tests_unprivileged
// runs this as another user.
TEST_F(Session, AnUnreadableSessionIsNamedWithTheReasonUnprivileged)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not hold for root (emitcheck_engine_tests_unprivileged runs this)";
  const std::string saved = dir.file("session.csv");
  ASSERT_TRUE(savedSession(saved, 7, 12, "UNCLASSIFIED", 0));
  ASSERT_EQ(chmod(saved.c_str(), 0), 0);
  messages.clear();
  Engine engine;
  EXPECT_FALSE(open(engine, saved));
  EXPECT_EQ(messages,
            std::vector<std::string>{"Could not open session " + saved + ": it cannot be read (permission denied)"});
  EXPECT_EQ(maxTime, 1);
  chmod(saved.c_str(), 0600);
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
          // A folder line after no file line, and one naming a folder that is not there.
          "Folder: ,\"/nowhere\"\nClassification: ,\"C, D\", 0xff00ff80\nRacket: ,\"gone.csv\"\n"
          "Folder: ,\"/nowhere\"\n";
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
      "Error with file  ..\\\\band.csv: File name must not contain a directory",
      "Error with file " + dir.file("racket.csv") + ": File format not recognized; verify first line of the file.",
      "Error with file " + dir.file("band.csv") + ": File format not recognized; verify first line of the file.",
      "Error with file " + dir.file("gone.csv") + ": File not found or permission denied (also looked for "
                                                  "/nowhere/gone.csv)"};
  // The row of 09:00 may be one of a report not read: only the reports are named.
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

  // Every report read and a row that none of them holds: the session's line is told.
  const std::string whole = dir.file("whole.csv");
  ASSERT_EQ(engine.SaveSession(whole, 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
  std::string sound = slurp(whole);
  const std::size_t rows = sound.find('\n', sound.find("\nUnit, Time,") + 1) + 1;
  sound.insert(rows, "\"SHIP1\",\"001 09:00:00\",\"RDR-A\",90,Yes,\"RDR-A\",\"BANDIT1\",No,90,Yes,True,True,True,\"x\"\n");
  std::ofstream(whole, std::ios::binary | std::ios::trunc) << sound;
  messages.clear();
  Engine read;
  ASSERT_TRUE(open(read, whole));
  EXPECT_EQ(messages, std::vector<std::string>{"Error with file " + whole + ": Could not process manual value."});
  EXPECT_EQ(read.validation.entries.size(), 3u);
  read.ClearEmitterBeams();
}

// A session reopens under a Turkish locale (where the C library's toupper('i') is
// 'i'): its limits, classification, year of data, scenario and rows; so does one
// whose keywords another hand wrote in other letter cases, behind a UTF-8 byte-order
// mark.
TEST_F(Session, ReopensUnderATurkishLocaleInAnyLetterCaseBehindAByteOrderMark)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedEditedSession(path));
  std::string text = slurp(path);
  std::string edited = std::string(korvCore::UTF8_BYTE_ORDER_MARK) + text;
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"Max Time Diff (min):", "max time diff (min):"},
           {"Max Bearing Diff (deg):", "MAX BEARING DIFF (DEG):"},
           {"Files:", "files:"},
           {"Scenario: ,", "scenario: ,"},
           {"Racket: ,", "racket: ,"},
           {"Folder: ,", "folder: ,"},
           {"Classification: ,", "classification: ,"},
           {"\nUnit, Time,", "\nunit, Time,"},
           {"\"BANDIT2\",Yes,", "\"BANDIT2\",yes,"},
           {"True,True,True,\"seen", "true,TRUE,True,\"seen"}})
  {
    std::size_t at = edited.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    edited.replace(at, from.size(), to);
  }
  const std::string other = dir.write("edited.csv", edited);

  ScopedLocale turkish(kTurkish);
  ASSERT_TRUE(turkish.ok()) << "the locale " << kTurkish << " is not installed (scripts/install-deps.sh generates it)";
  for (const std::string& session : {path, other})
  {
    SCOPED_TRACE(session);
    messages.clear();
    Engine engine;
    ASSERT_TRUE(open(engine, session)) << (messages.empty() ? "" : messages.front());
    expectTheSettingsSaved();
    ASSERT_EQ(engine.validation.entries.size(), 3u);
    EXPECT_EQ(std::string(engine.validation.entries[0]->unit.text()), "SHIP1");
    EXPECT_TRUE(engine.validation.entries[0]->validBearing);
    EXPECT_FALSE(engine.validation.entries[1]->validOverall);
    const ValidationEntry& third = *engine.validation.entries[2];
    EXPECT_FALSE(third.automatic);
    EXPECT_EQ(std::string(third.opforCallSign.text()), "BANDIT2");
    engine.ClearEmitterBeams();
  }
}

// Rows of one unit, time and assessed emitter (reports given to the minute) each get
// back their own flags and comment: the n-th saved row of a key goes to the n-th row
// of it, the row of the same assessed bearing first, so that a table saved sorted by
// another column reads back the same. A session opened and saved again is the same
// file.
TEST_F(Session, RowsOfTheSameUnitTimeAndEmitterKeepTheirOwnValues)
{
  dir.write("racket.csv", lines({"Racket Report,,", "# VERSION: 2.1", "# EVENT: EX1",
                                 "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: SHIP1",
                                 "001 01:00:00,FL01,RDR-A,,,,090,first contact",
                                 "001 01:00:00,FL01,RDR-A,,,,200,second bearing same minute",
                                 "001 01:00:00,FL01,RDR-A,,,,200,and again",
                                 "001 01:05:00,FL01,RDR-A,,,,180,later"}));
  // The person's values: the first found valid in its emitter only, the second not
  // even there, the third with a comment of its own.
  const auto byHand = [](Engine& engine) {
    auto& rows = engine.validation.entries;
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_TRUE(rows[0]->validBearing && rows[1]->validRadar && rows[2]->validRadar);
    rows[0]->validBearing = false;
    rows[0]->validOverall = false;
    rows[0]->comment = "seen by hand";
    rows[1]->validRadar = false;
    rows[1]->comment = "not it";
    rows[2]->comment = "the same minute again";
  };
  const struct
  {
    const char* order;
    std::function<void(Engine&)> sort;
  } orders[] = {
      {"as made", [](Engine&) {}},
      // As the table sorted by the assessed bearing, the greatest first, saves them.
      {"by bearing",
       [](Engine& engine) {
         std::stable_sort(engine.validation.entries.begin(), engine.validation.entries.end(),
                          [](const auto& a, const auto& b) {
                            return Bearing180to360(a->assessedBearing) > Bearing180to360(b->assessedBearing);
                          });
       }},
  };
  for (const auto& order : orders)
  {
    SCOPED_TRACE(order.order);
    const std::string path = dir.file("session.csv");
    ASSERT_TRUE(savedSession(path, 5, 10, "UNCLASSIFIED", 0, [&](Engine& engine) {
      byHand(engine);
      order.sort(engine);
    }));
    const std::string saved = slurp(path);
    messages.clear();
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    EXPECT_TRUE(messages.empty()) << messages.front();
    const auto& rows = engine.validation.entries;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->assessedBearing, 90.0);
    EXPECT_TRUE(rows[0]->validRadar);
    EXPECT_FALSE(rows[0]->validBearing);
    EXPECT_EQ(std::string(rows[0]->comment.text()), "seen by hand");
    EXPECT_EQ(rows[1]->assessedBearing, -160.0);
    EXPECT_FALSE(rows[1]->validRadar);
    EXPECT_EQ(std::string(rows[1]->comment.text()), "not it");
    EXPECT_TRUE(rows[2]->validRadar);
    EXPECT_EQ(std::string(rows[2]->comment.text()), "the same minute again");
    EXPECT_EQ(std::string(rows[3]->comment.text()), "later");
    order.sort(engine);
    ASSERT_EQ(engine.SaveSession(path, 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
    EXPECT_EQ(slurp(path), saved);
    engine.ClearEmitterBeams();
  }
}

namespace
{
// How a listed report is not there to be read.
enum class NotRead
{
  Missing,     // moved away
  AFolder,     // a folder in its place
  Unreadable,  // no permission to read it
};

struct SpoiledReport
{
  const char* name;  // of the run's files
  NotRead how;
  const char* message;  // the start of the message naming it, after "Error with file <path>: "
};

class SessionWithAReportNotRead : public Session
{
protected:
  // The run's session with edit()'s values opened while the report is not there to be
  // read: the message names it and what it is; saved over itself, then opened again
  // once the report is back and saved once more, it is the session first saved: its
  // rows, report lines and hand-made values were all kept.
  void keepsWhatItCouldNotRead(const SpoiledReport& report)
  {
    SCOPED_TRACE(report.name);
    const std::string path = dir.file("session.csv");
    ASSERT_TRUE(savedEditedSession(path));
    const std::string original = slurp(path);
    const std::string file = dir.file(report.name);
    const std::string away = dir.file("away.csv");
    switch (report.how)
    {
    case NotRead::Missing:
      std::filesystem::rename(file, away);
      break;
    case NotRead::AFolder:
      std::filesystem::rename(file, away);
      std::filesystem::create_directory(file);
      break;
    case NotRead::Unreadable:
      ASSERT_EQ(chmod(file.c_str(), 0), 0);
      break;
    }
    messages.clear();
    Engine opened;
    ASSERT_TRUE(open(opened, path));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Error with file " + file + ": " + report.message);
    EXPECT_TRUE(opened.HoldsUnreadParts());
    std::string error;
    ASSERT_EQ(opened.SaveSession(path, maxTime, maxBearing, classification, colour, &error), FIO_NO_ERROR) << error;
    opened.ClearEmitterBeams();
    const std::string whileNotRead = slurp(path);
    EXPECT_NE(whileNotRead.find(report.name), std::string::npos) << whileNotRead;

    switch (report.how)
    {
    case NotRead::AFolder:
      std::filesystem::remove(file);
      [[fallthrough]];
    case NotRead::Missing:
      std::filesystem::rename(away, file);
      break;
    case NotRead::Unreadable:
      ASSERT_EQ(chmod(file.c_str(), 0644), 0);
      break;
    }
    messages.clear();
    Engine back;
    ASSERT_TRUE(open(back, path));
    expectTheSettingsSaved();
    ASSERT_EQ(back.SaveSession(path, maxTime, maxBearing, classification, colour, &error), FIO_NO_ERROR) << error;
    back.ClearEmitterBeams();
    EXPECT_EQ(slurp(path), original) << "saved while " << report.name << " was not read:\n" << whileNotRead;
  }
};
}

// A session opened while one of its reports is missing or a folder stands in its place
// keeps that report's line, its rows and every value entered by hand in them when it
// is saved; once the report is back they are all there again.
TEST_F(SessionWithAReportNotRead, SavingKeepsWhatTheOpeningCouldNotRead)
{
  const char* const notFound = "File not found or permission denied";
  const char* const folder = "it is a folder, not a file";
  const SpoiledReport reports[] = {
      {"racket.csv", NotRead::Missing, notFound},   {"racket.csv", NotRead::AFolder, folder},
      {"bandit1.csv", NotRead::Missing, notFound},  {"bandit2.csv", NotRead::AFolder, folder},
      {"band.csv", NotRead::Missing, notFound},     {"band.csv", NotRead::AFolder, folder},
  };
  for (const SpoiledReport& report : reports)
    keepsWhatItCouldNotRead(report);
}

// The same for a report the person may not read; permissions bind only a user who is
// not root: emitcheck_engine_tests_unprivileged runs this as another user.
TEST_F(SessionWithAReportNotRead, SavingKeepsAnUnreadableReportUnprivileged)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not hold for root (emitcheck_engine_tests_unprivileged runs this)";
  const char* const unreadable = "it cannot be read (permission denied)";
  for (const char* name : {"racket.csv", "bandit1.csv", "band.csv"})
    keepsWhatItCouldNotRead({name, NotRead::Unreadable, unreadable});
}

namespace
{
// What a row of the table holds of the person's: the three Valid flags, the comment
// and an emitter named by hand.
struct RowValues
{
  bool radar = false;
  bool bearing = false;
  bool overall = false;
  std::string comment;
  bool manual = false;
  std::string emitter;
  std::string callSign;
  bool operator==(const RowValues& o) const
  {
    return radar == o.radar && bearing == o.bearing && overall == o.overall && comment == o.comment &&
           manual == o.manual && (!manual || (emitter == o.emitter && callSign == o.callSign));
  }
};

std::ostream& operator<<(std::ostream& out, const RowValues& v)
{
  out << (v.radar ? "R" : "r") << (v.bearing ? "B" : "b") << (v.overall ? "V" : "v") << " \"" << v.comment << "\"";
  if (v.manual)
    out << " by hand " << v.emitter << "/" << v.callSign;
  return out;
}

std::string textOf(const FX::FXString& s) { return std::string(s.text(), static_cast<std::size_t>(s.length())); }

// Flags and a comment given by hand, no emitter named.
RowValues byHand(bool radar, bool bearing, bool overall, const std::string& comment)
{
  RowValues v;
  v.radar = radar;
  v.bearing = bearing;
  v.overall = overall;
  v.comment = comment;
  return v;
}

// A row: its racket report's file name and the place of its entry there.
using RowOf = std::pair<std::string, std::size_t>;

std::map<RowOf, RowValues> valuesOf(const Engine& engine)
{
  std::map<RowOf, RowValues> out;
  for (const auto& row : engine.validation.entries)
  {
    const std::string file = row->racket->fileName.substr(row->racket->fileName.rfind('/') + 1);
    RowValues& v = out[{file, row->entryIndex}];
    v.radar = row->validRadar;
    v.bearing = row->validBearing;
    v.overall = row->validOverall;
    v.comment = textOf(row->comment);
    v.manual = !row->automatic;
    v.emitter = textOf(row->emitterName);
    v.callSign = textOf(row->opforCallSign);
  }
  return out;
}

// The values set on a row as the window's table sets them, marked as the person's.
void give(Engine& engine, ValidationEntry& row, const RowValues& v, double maxTimeDiff)
{
  if (v.manual)
  {
    row.automatic = false;
    row.emitterName = v.emitter.c_str();
    row.opforCallSign = v.callSign.c_str();
    engine.ReCalculateOneEntry(&row, maxTimeDiff, 10.0);
  }
  row.validRadar = v.radar;
  row.validBearing = v.bearing;
  row.validOverall = v.overall;
  row.comment = v.comment.c_str();
  row.given.validRadar = row.given.validBearing = row.given.validOverall = row.given.comment = true;
}

// The racket report of SHIP1 with these entries ("time,emitter,bearing,comment").
std::string racketReport(const std::vector<std::string>& entries)
{
  std::vector<std::string> text = {"Racket Report,,", "# VERSION: 2.1", "# EVENT: EX1",
                                   "# COMEX: 001 2020 00:00:00, FINEX: 001 2020 02:00:00", "# UNIT: SHIP1"};
  for (const std::string& entry : entries)
  {
    std::vector<std::string> c;
    tokenizeQuoteAllowEmptyTokens(&c, entry, ',', true);
    c.resize(4);
    text.push_back(c[0] + ",FL01," + c[1] + ",,,," + c[2] + "," + c[3]);
  }
  return lines(text);
}

// Drops the "Rows:" lines, as a session written before they existed.
std::string withoutRows(std::string text)
{
  for (std::size_t at = text.find("Rows: ,"); at != std::string::npos; at = text.find("Rows: ,", at))
    text.erase(at, text.find('\n', at) - at + 1);
  return text;
}

class SessionOfReports : public Session
{
protected:
  // Reads the run's band and debrief reports and these racket reports (of `dir`) into
  // the engine as Open File does, each debrief mapped to the first band of its type.
  void load(Engine& engine, const std::vector<std::string>& rackets)
  {
    const std::string year = engine.getYearOfData();
    for (const std::string& name : {std::string("band.csv"), std::string("bandit1.csv"), std::string("bandit2.csv")})
      read(engine, dir.file(name), year);
    for (const std::string& name : rackets)
      read(engine, dir.file(name), year);
    mapDebriefs(engine);
  }
  // Each debrief without a band report given the first of its band, as the window's
  // mapping step does.
  static void mapDebriefs(Engine& engine)
  {
    for (const auto& debrief : engine.debriefs)
      if (debrief->band == nullptr)
        debrief->band = engine.FindBand(debrief->bandType);
  }
  // One file read as the window's Open File reads it: a debrief, else a band report,
  // else a racket report.
  void read(Engine& engine, const std::string& path, const std::string& year)
  {
    auto debrief = std::make_unique<Debrief>();
    if (debrief->Open(path, 0.0, 7200.0, year, &messages) == FIO_NO_ERROR)
    {
      engine.debriefs.push_back(std::move(debrief));
      return;
    }
    auto band = std::make_unique<Band>();
    if (band->Open(path, 0.0, 7200.0, &messages) == FIO_NO_ERROR)
    {
      engine.bands.push_back(std::move(band));
      return;
    }
    auto racket = std::make_unique<Racket>();
    ASSERT_EQ(racket->Open(path, 0.0, 7200.0, &messages), FIO_NO_ERROR) << path;
    engine.rackets.push_back(std::move(racket));
  }
  // What Open File does after reading: unmapped debriefs mapped, the emitters and
  // the rows made again, each row keeping what was given to it.
  void validateKeeping(Engine& engine, double maxTimeDiff)
  {
    mapDebriefs(engine);
    engine.GetEmittersFromDebriefAndBand();
    engine.GenerateReport(maxTimeDiff, 10.0, 50.0, &messages, Engine::Values::Kept);
  }
  std::map<RowOf, RowValues> valuesOpened(const std::string& path)
  {
    messages.clear();
    Engine engine;
    EXPECT_TRUE(open(engine, path)) << (messages.empty() ? "" : messages.front());
    std::map<RowOf, RowValues> values = valuesOf(engine);
    engine.ClearEmitterBeams();
    return values;
  }
};
}

// Two racket reports of one unit, each with a row of the same time and assessed
// emitter (bearings 045 and 090), each given values of its own: while the first is
// away its values go to no row of the second, and once it is back each row has its
// own again, in every later save; a session written before the "Rows:" lines (which
// say whose each row is) too.
TEST_F(SessionOfReports, AMissingReportsValuesGoToNoRowOfAnother)
{
  dir.write("racket.csv", racketReport({"001 01:00:00,RDR-A,045,first"}));
  dir.write("racket2.csv", racketReport({"001 01:00:00,RDR-A,090,second"}));
  for (const bool withRows : {true, false})
  {
    SCOPED_TRACE(withRows ? "a session with its \"Rows:\" lines" : "a session without them");
    const std::string path = dir.file("session.csv");
    std::map<RowOf, RowValues> given;
    {
      Engine engine;
      load(engine, {"racket.csv", "racket2.csv"});
      engine.GetEmittersFromDebriefAndBand();
      ASSERT_TRUE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
      ASSERT_EQ(engine.validation.entries.size(), 2u);
      give(engine, *engine.validation.entries[0], byHand(false, true, false, "first, by hand"), 300.0);
      give(engine, *engine.validation.entries[1], byHand(true, false, false, "second, by hand"), 300.0);
      given = valuesOf(engine);
      engine.validation.CalculateMetrics();
      ASSERT_EQ(engine.SaveSession(path, 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
      engine.ClearEmitterBeams();
    }
    if (!withRows)
      dir.write("session.csv", withoutRows(slurp(path)));

    std::filesystem::rename(dir.file("racket.csv"), dir.file("away.csv"));
    messages.clear();
    {
      Engine engine;
      ASSERT_TRUE(open(engine, path));
      EXPECT_EQ(valuesOf(engine), (std::map<RowOf, RowValues>{*given.find({"racket2.csv", 0})}));
      EXPECT_EQ(engine.validation.validEmitterCount, 1);  // the metrics of the row's own values
      EXPECT_EQ(engine.validation.validBearingCount, 0);
      ASSERT_EQ(engine.SaveSession(path, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);
      engine.ClearEmitterBeams();
    }
    std::filesystem::rename(dir.file("away.csv"), dir.file("racket.csv"));
    for (int save = 0; save < 2; ++save)
    {
      SCOPED_TRACE(save == 0 ? "opened with the report back" : "saved and opened again");
      messages.clear();
      Engine engine;
      ASSERT_TRUE(open(engine, path));
      EXPECT_EQ(valuesOf(engine), given);
      ASSERT_EQ(engine.SaveSession(path, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);
      engine.ClearEmitterBeams();
    }
  }
}

// Every session path against what the person gave every row: 1 to 4 racket reports of
// one unit whose rows repeat unit, time, emitter and bearing within and across the
// reports, with the debriefs and the band report; values by hand on random rows
// (flags, comments, an emitter named by hand), the table in any order; saved; any of
// the reports moved away; opened; saved; the reports brought back by Open File or by
// opening that save again; saved once more. Every row of every report holds exactly
// what it was given, and the save made with reports away reads back to the first
// save. The seed is printed (KORV_ORACLE_SEED runs one again).
TEST_F(SessionOfReports, EveryRowKeepsItsValuesOnEverySessionPath)
{
  unsigned int seed = std::random_device()();
  if (const char* given = std::getenv("KORV_ORACLE_SEED"))
    seed = static_cast<unsigned int>(std::strtoul(given, nullptr, 10));
  std::printf("session oracle seed %u (KORV_ORACLE_SEED=%u runs it again)\n", seed, seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
  const auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  // One minute either side: the reports' times are those of the debriefs' emitters.
  const double window = 60.0;
  const std::vector<std::string> times = {"001 01:00:00", "001 01:00:00", "001 01:05:00"};
  const std::vector<std::string> emitters = {"RDR-A", "RDR-A", "RDR-B"};
  const std::vector<std::string> bearings = {"090", "090", "045", "000", ""};
  // (A double quote is not among them: the file holds none in a comment.)
  const std::vector<std::string> comments = {"", "seen", "seen, then lost", "lost; found, again", "again"};
  for (int round = 0; round < 8; ++round)
  {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::string> rackets;
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    for (int r = 0; r < count; ++r)
    {
      std::vector<std::string> entries;
      const int n = std::uniform_int_distribution<int>(1, 5)(random);
      for (int e = 0; e < n; ++e)
        entries.push_back(pick(times) + "," + pick(emitters) + "," + pick(bearings) + "," +
                          (chance(0.5) ? "r" + std::to_string(r) : std::string()));
      rackets.push_back("racket" + std::to_string(r) + ".csv");
      dir.write(rackets.back(), racketReport(entries));
    }
    const std::string first = dir.file("first.csv");
    std::map<RowOf, RowValues> given;
    {
      Engine engine;
      load(engine, rackets);
      engine.GetEmittersFromDebriefAndBand();
      ASSERT_TRUE(engine.GenerateReport(window, 10.0, 50.0, &messages));
      for (const auto& row : engine.validation.entries)
      {
        if (!chance(0.6))
          continue;
        RowValues v = byHand(chance(0.5), chance(0.5), chance(0.5), pick(comments));
        v.manual = chance(0.25);
        v.emitter = chance(0.5) ? "RDR-B" : "RDR-A";
        v.callSign = v.emitter == "RDR-B" ? "BANDIT2" : "BANDIT1";
        give(engine, *row, v, window);
      }
      given = valuesOf(engine);
      std::shuffle(engine.validation.entries.begin(), engine.validation.entries.end(), random);
      engine.validation.CalculateMetrics();
      ASSERT_EQ(engine.SaveSession(first, 1, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
      engine.ClearEmitterBeams();
    }
    // Any of the reports away.
    std::vector<std::string> away;
    for (const std::string& name : rackets)
      if (chance(0.35))
        away.push_back(name);
    for (const char* name : {"bandit1.csv", "bandit2.csv", "band.csv"})
      if (chance(0.2))
        away.push_back(name);
    std::string names;
    for (const std::string& name : away)
      names += " " + name;
    SCOPED_TRACE("away:" + names);
    TempDir aside;
    for (const std::string& name : away)
      std::filesystem::rename(dir.file(name), aside.file(name));
    const std::string whileAway = dir.file("away.csv");
    messages.clear();
    Engine opened;
    ASSERT_TRUE(open(opened, first));
    for (const auto& [row, values] : valuesOf(opened))
      EXPECT_EQ(values, given[row]) << row.first << " entry " << row.second << " with reports away";
    ASSERT_EQ(opened.SaveSession(whileAway, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);

    for (const std::string& name : away)
      std::filesystem::rename(aside.file(name), dir.file(name));
    const bool openFile = chance(0.5);
    SCOPED_TRACE(openFile ? "brought back by Open File" : "brought back by opening the session again");
    Engine reopened;
    Engine& back = openFile ? opened : reopened;
    if (openFile)
    {
      // What was away, and the band report of a debrief that was (listed with it,
      // it was not read either), chosen in one Open File.
      std::vector<std::string> chosen = away;
      const bool debriefAway = std::find(away.begin(), away.end(), "bandit1.csv") != away.end() ||
                               std::find(away.begin(), away.end(), "bandit2.csv") != away.end();
      if (debriefAway && opened.bands.empty() && std::find(away.begin(), away.end(), "band.csv") == away.end())
        chosen.push_back("band.csv");
      const std::string year = opened.getYearOfData();
      for (const std::string& name : chosen)
        read(opened, dir.file(name), year);
      validateKeeping(opened, 60.0 * maxTime);
    }
    else
    {
      messages.clear();
      ASSERT_TRUE(open(reopened, whileAway));
    }
    EXPECT_EQ(valuesOf(back), given);
    const std::string last = dir.file("last.csv");
    ASSERT_EQ(back.SaveSession(last, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);
    opened.ClearEmitterBeams();
    reopened.ClearEmitterBeams();
    EXPECT_EQ(valuesOpened(last), given) << "the save made after they came back";
    EXPECT_EQ(valuesOpened(whileAway), given) << "the save made while they were away";
  }
}

namespace
{
// The file names of a session's "Racket:" and "Debrief:" lines, in their order.
std::vector<std::string> listedReports(const std::string& session)
{
  std::vector<std::string> names;
  std::istringstream in(session);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Racket: ,", 0) == 0 || line.rfind("Debrief: ,", 0) == 0)
      names.push_back(line.substr(line.find('"') + 1, line.find('"', line.find('"') + 1) - line.find('"') - 1));
  return names;
}
}

// The list of files of a session saved while reports are away: the lines of the
// reports not read stand where they stood; a report read since (Open File) is listed
// once; a report looked for beside a session without "Folder:" lines is written back
// with that folder, and a debrief's band report not read with its own, so that both
// are found again when the session is opened from elsewhere.
TEST_F(SessionOfReports, TheListOfFilesOfASessionWithReportsAway)
{
  dir.write("racket.csv", racketReport({"001 01:00:00,RDR-A,090,a"}));
  dir.write("racket2.csv", racketReport({"001 01:00:00,RDR-B,000,b"}));
  dir.write("racket3.csv", racketReport({"001 01:05:00,RDR-A,180,c"}));
  const std::string path = dir.file("session.csv");
  {
    Engine engine;
    load(engine, {"racket.csv", "racket2.csv", "racket3.csv"});
    engine.GetEmittersFromDebriefAndBand();
    ASSERT_TRUE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
    ASSERT_EQ(engine.SaveSession(path, 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
    engine.ClearEmitterBeams();
  }
  const std::string first = slurp(path);
  const std::vector<std::string> order = {"racket.csv", "racket2.csv", "racket3.csv", "bandit1.csv", "bandit2.csv"};
  ASSERT_EQ(listedReports(first), order);
  TempDir aside;
  const auto away = [&](const std::string& name) { std::filesystem::rename(dir.file(name), aside.file(name)); };
  const auto back = [&](const std::string& name) { std::filesystem::rename(aside.file(name), dir.file(name)); };

  // In their place, the first of a kind and two side by side too.
  for (const std::vector<std::string>& missing : std::vector<std::vector<std::string>>{
           {"racket2.csv"}, {"racket.csv", "bandit1.csv"}, {"racket2.csv", "racket3.csv", "bandit2.csv"}})
  {
    std::string names;
    for (const std::string& name : missing)
      names += name + " ";
    SCOPED_TRACE("away: " + names);
    dir.write("session.csv", first);
    for (const std::string& name : missing)
      away(name);
    messages.clear();
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    ASSERT_EQ(engine.SaveSession(dir.file("saved.csv"), 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
    EXPECT_EQ(listedReports(slurp(dir.file("saved.csv"))), order);
    engine.ClearEmitterBeams();
    for (const std::string& name : missing)
      back(name);
  }

  // Read with Open File after the opening missed it: listed once.
  dir.write("session.csv", first);
  away("racket2.csv");
  messages.clear();
  {
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    back("racket2.csv");
    read(engine, dir.file("racket2.csv"), engine.getYearOfData());
    validateKeeping(engine, 300.0);
    ASSERT_EQ(engine.SaveSession(dir.file("saved.csv"), 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
    const std::vector<std::string> listed = listedReports(slurp(dir.file("saved.csv")));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "racket2.csv"), 1) << slurp(dir.file("saved.csv"));
    EXPECT_EQ(listed.size(), order.size());
    engine.ClearEmitterBeams();
  }

  // A session without "Folder:" lines opened beside its files with one away, saved
  // in another folder: the report is found again where it was looked for.
  dir.write("old.csv", withoutFolders(first));
  away("racket3.csv");
  TempDir elsewhere;
  messages.clear();
  {
    Engine engine;
    ASSERT_TRUE(open(engine, dir.file("old.csv")));
    ASSERT_EQ(engine.SaveSession(elsewhere.file("moved.csv"), 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
    engine.ClearEmitterBeams();
  }
  back("racket3.csv");
  messages.clear();
  {
    Engine engine;
    ASSERT_TRUE(open(engine, elsewhere.file("moved.csv")));
    ASSERT_EQ(engine.rackets.size(), 3u) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(engine.rackets.back()->fileName, dir.file("racket3.csv"));
    EXPECT_EQ(engine.validation.entries.size(), 3u);
    engine.ClearEmitterBeams();
  }

  // A debrief's band report not read, the session saved elsewhere and opened from a
  // third folder once the band report is back: it is found where it was.
  away("band.csv");
  TempDir second;
  TempDir third;
  messages.clear();
  {
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    ASSERT_EQ(engine.SaveSession(second.file("session.csv"), 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
    engine.ClearEmitterBeams();
  }
  back("band.csv");
  std::filesystem::copy_file(second.file("session.csv"), third.file("session.csv"));
  messages.clear();
  {
    Engine engine;
    ASSERT_TRUE(open(engine, third.file("session.csv")));
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(engine.debriefs.size(), 2u);
    for (const auto& debrief : engine.debriefs)
    {
      ASSERT_NE(debrief->band, nullptr) << debrief->fileName;
      EXPECT_EQ(debrief->band->fileName, dir.file("band.csv"));
    }
    EXPECT_EQ(engine.validation.entries.size(), 3u);
    engine.ClearEmitterBeams();
  }
}

// Rows of one unit and minute with different assessed emitters and the same bearing,
// each given values of its own and saved from a table in another order: each gets
// its own back, the assessed emitter telling them apart (a session without the
// "Rows:" lines too).
TEST_F(SessionOfReports, RowsOfOneMinuteAndBearingWithOtherEmittersKeepTheirOwn)
{
  dir.write("racket.csv", racketReport({"001 01:00:00,RDR-A,090,", "001 01:00:00,RDR-B,090,",
                                         "001 01:00:00,RDR-A,090,"}));
  for (const bool withRows : {true, false})
  {
    SCOPED_TRACE(withRows ? "with the \"Rows:\" lines" : "without them");
    const std::string path = dir.file("session.csv");
    std::map<RowOf, RowValues> given;
    {
      Engine engine;
      load(engine, {"racket.csv"});
      engine.GetEmittersFromDebriefAndBand();
      ASSERT_TRUE(engine.GenerateReport(300.0, 10.0, 50.0, &messages));
      ASSERT_EQ(engine.validation.entries.size(), 3u);
      give(engine, *engine.validation.entries[0], byHand(true, false, false, "A"), 300.0);
      give(engine, *engine.validation.entries[1], byHand(false, true, true, "B"), 300.0);
      given = valuesOf(engine);
      // The table sorted by its assessed emitter, the greatest first.
      std::stable_sort(engine.validation.entries.begin(), engine.validation.entries.end(),
                       [](const auto& a, const auto& b) { return textOf(a->assessedEmitter) > textOf(b->assessedEmitter); });
      ASSERT_EQ(engine.SaveSession(path, 5, 10, "UNCLASSIFIED", 0), FIO_NO_ERROR);
      engine.ClearEmitterBeams();
    }
    if (!withRows)
      dir.write("session.csv", withoutRows(slurp(path)));
    EXPECT_EQ(valuesOpened(path), given);
  }
}

// Rows of 13 columns (no comment) take their flags, the comment the engine makes
// staying; while their report is away they are held, written back as they were and
// taken once it is back.
TEST_F(SessionOfReports, RowsWithoutACommentAreTakenOrHeld)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedSession(path, 5, 10, "UNCLASSIFIED", 0, [](Engine& engine) {
    for (const auto& row : engine.validation.entries)
    {
      row->validRadar = !row->validRadar;
      row->validOverall = true;
    }
  }));
  // Each row line without its last column.
  std::string text = withoutRows(slurp(path));
  std::vector<std::string> rowLines;
  for (std::size_t at = text.find("\"SHIP1\","); at != std::string::npos; at = text.find("\"SHIP1\",", at))
  {
    const std::size_t end = text.find('\n', at);
    const std::size_t comma = text.rfind(',', end);
    text.erase(comma, end - comma);
    rowLines.push_back(text.substr(at, text.find('\n', at) - at));
    at = text.find('\n', at);
  }
  ASSERT_EQ(rowLines.size(), 3u);
  dir.write("session.csv", text);
  const std::map<RowOf, RowValues> expected = {
      {{"racket.csv", 0}, byHand(false, true, true, "first")},
      {{"racket.csv", 1}, byHand(false, true, true, "")},
      {{"racket.csv", 2}, byHand(false, false, true, "third")},
  };
  EXPECT_EQ(valuesOpened(path), expected);

  std::filesystem::rename(run.racket, dir.file("away.csv"));
  messages.clear();
  {
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    EXPECT_TRUE(engine.validation.entries.empty());
    ASSERT_EQ(engine.SaveSession(path, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);
    engine.ClearEmitterBeams();
  }
  const std::string saved = slurp(path);
  for (const std::string& line : rowLines)
    EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << "\n" << saved;
  std::filesystem::rename(dir.file("away.csv"), run.racket);
  EXPECT_EQ(valuesOpened(path), expected);
}

// A session line the reader does not take (a row with a trailing comma: 15 columns; a
// line of the list of files of no kind it knows) is named once, with the first such
// line and how many more, and Save Session writes each back as it was; the row it
// would have given keeps the engine's values.
// A "Rows:" line that is not rows of the table (not numbers, a row past the table, a run
// of a billion) is named and written back as it is; nothing of it is taken.
TEST_F(SessionOfReports, ARowsLineThatIsNoRowsOfTheTableIsNamedAndWrittenBack)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedEditedSession(path));
  const std::string good = slurp(path);
  const std::size_t at = good.find("Rows: ,");
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = good.find('\n', at);
  const std::size_t lineNumber = 1 + static_cast<std::size_t>(std::count(good.begin(), good.begin() + at, '\n'));
  for (const char* rows : {"\"1 two 3\"", "\"400000\"", "\"1-999999999\""})
  {
    SCOPED_TRACE(rows);
    const std::string line = std::string("Rows: ,") + rows;
    dir.write("session.csv", good.substr(0, at) + line + good.substr(end));
    messages.clear();
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error with file " + path + ": line " + std::to_string(lineNumber) +
                               " (rows that are not rows of the table) not read; Save Session writes it back as it is.");
    ASSERT_EQ(engine.SaveSession(path, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);
    engine.ClearEmitterBeams();
    EXPECT_NE(slurp(path).find(line + "\n"), std::string::npos) << slurp(path);
  }
}

TEST_F(SessionOfReports, LinesNotReadAreNamedAndWrittenBack)
{
  const std::string path = dir.file("session.csv");
  ASSERT_TRUE(savedEditedSession(path));
  std::string text = slurp(path);
  const std::size_t row = text.find("\"SHIP1\",\"001 01:00:00\",\"RDR-B\"");
  ASSERT_NE(row, std::string::npos);
  const std::size_t end = text.find('\n', row);
  text.insert(end, ",");
  const std::string damaged = text.substr(row, end + 1 - row);
  const std::string remark = "Remark: ,\"kept by hand\"";
  text.insert(text.find("Classification: ,"), remark + "\n");
  dir.write("session.csv", text);
  std::size_t lineNumber = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + row, '\n'));

  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round == 0 ? "as changed by hand" : "as saved again");
    messages.clear();
    Engine engine;
    ASSERT_TRUE(open(engine, path));
    EXPECT_EQ(messages, std::vector<std::string>{"Error with file " + path + ": line " + std::to_string(lineNumber) +
                                                 " (a row of 15 columns; a row has 13 or 14) and 1 other line not "
                                                 "read; Save Session writes them back as they are."});
    ASSERT_EQ(engine.validation.entries.size(), 3u);
    EXPECT_TRUE(engine.validation.entries[1]->validOverall);  // the engine's: the line was not taken
    EXPECT_TRUE(engine.HoldsUnreadParts());
    ASSERT_EQ(engine.SaveSession(path, maxTime, maxBearing, classification, colour), FIO_NO_ERROR);
    engine.ClearEmitterBeams();
    const std::string saved = slurp(path);
    EXPECT_NE(saved.find(damaged), std::string::npos) << saved;
    EXPECT_NE(saved.find(remark + "\n"), std::string::npos) << saved;
    text = saved;
    lineNumber = 1 + static_cast<std::size_t>(std::count(saved.begin(), saved.begin() + saved.find(damaged), '\n'));
  }
}
