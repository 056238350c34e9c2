// What the host keeps for a person and tells a person: the registry file shared by
// runs, written whole and never over a file that does not read; refusals that repeat
// told once and then counted; names and keys folded as ASCII whatever the locale.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/tests/NotAFile.h"
#include "core/tests/ScopedLocale.h"
#include "framework/display/PIKorvidPreferences.h"
#include "standin/host/Host.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_view/TextFiles.h"
#include "standin/host/gui/HostRegistry.h"
#include "standin/host/testing/HostFixture.h"

namespace hostFilesTestFile
{
namespace
{
using korvStandin::HostRegistry;

std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RegistryFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char dir[] = "/tmp/korv-registry-fileXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    path_ = dir_ + "/registry.txt";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // A registry attached to the file, whose problems are kept in `told`.
  void attach(HostRegistry& registry, std::vector<std::string>& told)
  {
    registry.setReporter([&told](const std::string& text) { told.push_back(text); });
    std::string error;
    ASSERT_TRUE(registry.attachFile(path_, error)) << error;
  }
  std::map<std::string, std::string> stored() const
  {
    std::map<std::string, std::string> values;
    std::string error;
    EXPECT_TRUE(HostRegistry::parse(slurp(path_), values, error)) << error;
    return values;
  }

  std::string dir_, path_;
};

// Two runs on one file (two registries attached to it): each writes the keys it set
// over the file as the other left it, so neither loses the other's values, and a key
// a run only read keeps what the other run stored.
TEST_F(RegistryFile, RunsSharingTheFileKeepEachOthersValues)
{
  std::ofstream(path_) << "korvid-standin registry 1\nshared\t0\n";
  HostRegistry first, second;
  std::vector<std::string> told;
  attach(first, told);
  attach(second, told);
  first.setValue("a", "1");
  second.setValue("b", "2");
  second.setValue("shared", "5");
  first.setValue("a", "3");
  EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"a", "3"}, {"b", "2"}, {"shared", "5"}}));
  // Each keeps its own view while it runs.
  EXPECT_EQ(first.value("shared"), "0");
  EXPECT_TRUE(told.empty());
  // Put off, the changes of a turn are one write.
  first.setWritesPutOff(true);
  first.setValue("c", "4");
  EXPECT_EQ(stored().count("c"), 0u);
  EXPECT_TRUE(first.flush());
  EXPECT_EQ(stored().at("c"), "4");
  EXPECT_EQ(stored().at("b"), "2");
}

// A run writes over the file only the keys it set since its own last write: a key it
// set long ago does not take back the newer value another run stored since.
TEST_F(RegistryFile, AKeySetBeforeTheLastWriteDoesNotTakeBackAnotherRunsNewerValue)
{
  HostRegistry first, second;
  std::vector<std::string> told;
  attach(first, told);
  attach(second, told);
  first.setValue("Window/Width", "800");
  second.setValue("Window/Width", "1200");
  first.setValue("Window/Height", "600");
  EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"Window/Width", "1200"}, {"Window/Height", "600"}}));
  // Set again, the key is this run's once more.
  first.setValue("Window/Width", "640");
  EXPECT_EQ(stored().at("Window/Width"), "640");
  // A write that failed keeps what it should have written for the next one.
  ASSERT_EQ(unlink(path_.c_str()), 0);
  ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
  second.setValue("Window/Height", "480");
  ASSERT_EQ(rmdir(path_.c_str()), 0);
  std::ofstream(path_) << "korvid-standin registry 1\nWindow/Width\t640\n";
  second.setValue("Other", "1");
  EXPECT_EQ(stored(),
            (std::map<std::string, std::string>{{"Window/Width", "640"}, {"Window/Height", "480"}, {"Other", "1"}}));
  EXPECT_EQ(told.size(), 2u) << "the failed write and the one after it";
}

// Two runs whose writes overlap: the first pauses with the folder's lock held, after
// it read the file again and before its file replaces it, while the second writes.
// The second waits for the lock, so it reads the first one's file: both runs' keys
// are in the file.
TEST_F(RegistryFile, WritesOfTwoRunsThatOverlapKeepBothRunsKeys)
{
  HostRegistry first, second;
  std::vector<std::string> toldFirst, toldSecond;
  attach(first, toldFirst);
  attach(second, toldSecond);
  std::mutex mutex;
  std::condition_variable changed;
  bool read = false, secondDone = false;
  first.setBeforeReplace([&] {
    std::unique_lock<std::mutex> lock(mutex);
    read = true;
    changed.notify_all();
    // Long enough for the second run to write, were it let through; shorter than the
    // few seconds a run waits for the lock.
    changed.wait_for(lock, std::chrono::milliseconds(800), [&] { return secondDone; });
  });
  std::thread firstRun([&] { first.setValue("first", "1"); });
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return read; }));
  }
  second.setValue("second", "2");
  {
    std::lock_guard<std::mutex> lock(mutex);
    secondDone = true;
    changed.notify_all();
  }
  firstRun.join();
  EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"first", "1"}, {"second", "2"}}));
  EXPECT_TRUE(toldFirst.empty());
  EXPECT_TRUE(toldSecond.empty());
}

// A run that writes the file without waiting for the folder's lock (one that waited
// too long), between this run's reading of it and the rename: the writer sees the file
// is no longer what was read, and this run's keys are put over the file as it is now.
TEST_F(RegistryFile, AWriteBetweenTheReadingAndTheRenameIsNotLost)
{
  HostRegistry registry;
  std::vector<std::string> told;
  attach(registry, told);
  int writes = 0;
  registry.setBeforeReplace([&] {
    if (writes++ == 0)
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << "korvid-standin registry 1\nother\trun\n";
  });
  registry.setValue("mine", "1");
  EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"mine", "1"}, {"other", "run"}}));
  EXPECT_EQ(writes, 2);
  EXPECT_TRUE(told.empty());
}

// Keys that read alike once converted (Windows-1252 "Caf\xE9" and UTF-8 "Caf\xC3\xA9"
// are both "Café" on screen) are two keys: both are written and read back, apart.
TEST_F(RegistryFile, KeysThatReadAlikeOnceConvertedAreKeptApart)
{
  HostRegistry registry;
  std::vector<std::string> told;
  attach(registry, told);
  registry.setValue("Zone/Caf\xE9", "1252");
  registry.setValue("Zone/Caf\xC3\xA9", "utf-8");
  EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"Zone/Caf\xE9", "1252"}, {"Zone/Caf\xC3\xA9", "utf-8"}}));
  HostRegistry later;
  attach(later, told);
  EXPECT_EQ(later.value("Zone/Caf\xE9"), "1252");
  EXPECT_EQ(later.value("Zone/Caf\xC3\xA9"), "utf-8");
  EXPECT_TRUE(told.empty());
}

// Nothing that is a file's stand-in is read or waited on: the attach is refused by name.
TEST_F(RegistryFile, WhatIsNoFileIsRefusedByNameAtOnce)
{
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir_))
  {
    const std::string said = korvTest::withinASecond([&] {
      HostRegistry registry;
      std::string error;
      return registry.attachFile(thing.path, error) ? std::string("attached") : error;
    });
    EXPECT_EQ(said, "registry file " + thing.path + " " + thing.refusal) << thing.kind;
  }
}

// The host's own text files (preferences, hot keys, views, rules, scenarios, overlays)
// are read one way: what is no file is refused by name at once.
TEST(HostTextFiles, WhatIsNoFileIsRefusedByNameAtOnce)
{
  char dir[] = "/tmp/korv-host-textXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir))
  {
    const std::string said = korvTest::withinASecond([&] {
      std::string text, error;
      return korvStandin::readTextFile(thing.path, text, error) ? std::string("read") : error;
    });
    EXPECT_EQ(said, "cannot open \"" + thing.path + "\": it " + thing.refusal) << thing.kind;
  }
  std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

// A file an editor saved: a byte-order mark in front and CR LF line ends.
TEST_F(RegistryFile, AnEditorsByteOrderMarkAndLineEndsAreRead)
{
  std::map<std::string, std::string> values;
  std::string error;
  ASSERT_TRUE(HostRegistry::parse("\xEF\xBB\xBFkorvid-standin registry 1\r\nkey\tvalue\r\nx\ta\\rb\r\n", values, error))
      << error;
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"key", "value"}, {"x", "a\rb"}}));
}

// A NUL byte in a key (an editor shows "Preci^@sion" as one more "Precision"): the file
// is refused with the line named, never read as another key and written back with it;
// a plug-in's key holding one is not stored, so no run writes a file the next refuses.
TEST_F(RegistryFile, AKeyHoldingANulByteIsRefusedByItsLine)
{
  const std::string text = std::string("korvid-standin registry 1\nPrecision\t3\nPreci\0sion\t2\n", 51);
  std::map<std::string, std::string> values;
  std::string error;
  EXPECT_FALSE(HostRegistry::parse(text, values, error));
  EXPECT_EQ(error, "line 3: the key \"Preci\\x00sion\" holds a NUL byte");
  // A NUL in a value is the value's.
  EXPECT_TRUE(HostRegistry::parse(std::string("korvid-standin registry 1\nk\ta\0b\n", 32), values, error)) << error;
  EXPECT_EQ(values.at("k"), std::string("a\0b", 3));

  std::ofstream(path_, std::ios::binary) << text;
  HostRegistry refused;
  EXPECT_FALSE(refused.attachFile(path_, error));
  EXPECT_EQ(error, "registry file " + path_ + ": line 3: the key \"Preci\\x00sion\" holds a NUL byte");
  EXPECT_EQ(slurp(path_), text);

  ASSERT_EQ(unlink(path_.c_str()), 0);
  HostRegistry registry;
  std::vector<std::string> told;
  attach(registry, told);
  registry.setValue(std::string("Preci\0sion", 10), "2");
  registry.setValue("Precision", "3");
  EXPECT_EQ(told, std::vector<std::string>{"the registry key \"Preci\\x00sion\" holds a NUL byte; its value is not stored"});
  EXPECT_EQ(stored(), (std::map<std::string, std::string>{{"Precision", "3"}}));
}

// A registry file with no write bit (made read-only on purpose) is kept as it is, for
// root too, whom the system would let write it: told once, the values kept in memory.
TEST_F(RegistryFile, AFileWithNoWriteBitIsKeptForRootToo)
{
  std::ofstream(path_) << "korvid-standin registry 1\nshared\t0\n";
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  HostRegistry registry;
  std::vector<std::string> told;
  attach(registry, told);
  registry.setValue("a", "1");
  registry.setValue("a", "2");
  EXPECT_FALSE(registry.flush(true));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("cannot write \"" + path_ + "\": it is write-protected", 0), 0u) << told[0];
  EXPECT_EQ(slurp(path_), "korvid-standin registry 1\nshared\t0\n");
  EXPECT_EQ(registry.value("a"), "2");
}

// A file that cannot be written is told once, however many changes follow, and
// again only when it can be written again; the values stay in memory.
TEST_F(RegistryFile, AFailedWriteIsToldOnceAndTheValuesAreKept)
{
  HostRegistry registry;
  std::vector<std::string> told;
  attach(registry, told);
  // Something that is not a file takes the registry's place: it is not replaced.
  ASSERT_EQ(unlink(path_.c_str()), 0);
  ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
  for (int i = 0; i < 45; ++i)
    registry.setValue("k", std::to_string(i));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("registry file " + path_ + " is a folder, not a file"), std::string::npos) << told[0];
  EXPECT_TRUE(registry.writeFailed());
  struct stat info;
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(registry.value("k"), "44");
  // The final flush of a run tries again, quietly while it still fails.
  EXPECT_FALSE(registry.flush(true));
  EXPECT_EQ(told.size(), 1u);
  ASSERT_EQ(rmdir(path_.c_str()), 0);
  registry.setValue("k", "45");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "the registry file " + path_ + " is written again");
  EXPECT_FALSE(registry.writeFailed());
  EXPECT_EQ(stored().at("k"), "45");
}

// A file that no longer reads as a registry (damaged or replaced while the run went
// on) is kept as it is: told once, never written over, at the end neither.
TEST_F(RegistryFile, AFileThatDoesNotReadIsNeverWrittenOver)
{
  HostRegistry registry;
  std::vector<std::string> told;
  attach(registry, told);
  const std::string damaged = "these are a person's notes\n";
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
  registry.setValue("a", "1");
  registry.setValue("a", "2");
  EXPECT_FALSE(registry.flush(true));
  EXPECT_EQ(slurp(path_), damaged);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("registry file " + path_ + ": line 1 is not \"korvid-standin registry 1\"; it is kept as it is"),
            std::string::npos)
      << told[0];
  // Nor is one read at the start: refused, and left as it is.
  HostRegistry later;
  std::string error;
  EXPECT_FALSE(later.attachFile(path_, error));
  EXPECT_EQ(slurp(path_), damaged);
}

class HostGuards : public korvStandin::HostFixture
{
};

// A refusal that repeats is said once; its count follows at most once a minute of
// the host's clock, and what is left at the end; another reason is said at once.
TEST_F(HostGuards, ARepeatedRefusalIsSaidOnceThenCountedOnceAMinute)
{
  std::ostringstream console;
  host().setConsole(&console);
  const auto count = [&console](const std::string& text) {
    const std::string all = console.str();
    std::size_t n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
      ++n;
    return n;
  };
  for (int i = 0; i < 500; ++i)
  {
    PIKorvid::setPrefDrawFlag(1, true, true);
    clock().advance(0.04);  // 25 a second, as a plug-in's timer asks
  }
  const std::string refusal = "korvid-standin: draw flag refused: unknown entity 1\n";
  EXPECT_EQ(count(refusal), 1u) << console.str();
  EXPECT_EQ(count("draw flag refused: unknown entity 1 ... and"), 0u) << "not a minute yet";
  PIKorvid::setPrefDrawFlag(2, true, true);
  EXPECT_EQ(count("korvid-standin: draw flag refused: unknown entity 2\n"), 1u) << "another reason is said";
  host().tellRepeatedRefusals();
  EXPECT_EQ(count("... and"), 0u) << "counted for 20 s only: " << console.str();
  clock().advance(41.0);  // a minute after the first one counted
  host().tellRepeatedRefusals();
  EXPECT_EQ(count("korvid-standin: draw flag refused: unknown entity 1 ... and 499 more\n"), 1u) << console.str();
  for (int i = 0; i < 3; ++i)
    PIKorvid::setPrefDrawFlag(1, true, true);
  clock().advance(10.0);
  host().tellRepeatedRefusals();
  EXPECT_EQ(count("... and"), 1u) << "at most once a minute: " << console.str();
  host().tellRepeatedRefusals(true);
  EXPECT_EQ(count("korvid-standin: draw flag refused: unknown entity 1 ... and 3 more\n"), 1u) << console.str();
  host().tellRepeatedRefusals(true);
  EXPECT_EQ(count("... and"), 2u) << "nothing left to tell";
}

// A problem no request caused goes to standard error and to the host's notification log.
TEST_F(HostGuards, AProblemIsOnStandardErrorAndAnErrorNotification)
{
  korvStandin::StderrCapture err;
  host().reportProblem("cannot write \"x\": No space left on device");
  EXPECT_EQ(err.text(), "korvid-standin: cannot write \"x\": No space left on device\n");
  const auto& log = host().family<korvStandin::CommonCoreFamily>()->notifications().notifications();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "cannot write \"x\": No space left on device");
  EXPECT_EQ(korvStandin::NotificationLog::severityName(log[0].severity), "ERROR");
}

using korvTest::ScopedLocale;

// Under a Turkish locale the C library lowers 'I' to 'I': application names, hot
// keys and file kinds still compare without case, as ASCII.
TEST(HostNames, LetterCaseIsFoldedAsAsciiUnderATurkishLocale)
{
  ScopedLocale turkish("tr_TR.UTF-8");
  ASSERT_TRUE(turkish.ok()) << "the locale tr_TR.UTF-8 is not installed (scripts/install-deps.sh generates it)";
  korvStandin::Application app = korvStandin::Application::Korvid;
  ASSERT_TRUE(korvStandin::parseApplication("TAVLIX 10", app));
  EXPECT_EQ(app, korvStandin::Application::Tavlix10);
  ASSERT_TRUE(korvStandin::parseApplication("KORVID", app));
  EXPECT_EQ(app, korvStandin::Application::Korvid);
  const unsigned int ctrlI = korvStandin::parseAcceleratorText("ctrl-i");
  EXPECT_NE(ctrlI, 0u);
  EXPECT_EQ(korvStandin::parseAcceleratorText("CTRL-I"), ctrlI);
  EXPECT_EQ(korvStandin::parseAcceleratorText("Ctrl-I"), ctrlI);
  EXPECT_EQ(korvStandin::unparseAcceleratorCode(ctrlI), "Ctrl-i");
  EXPECT_EQ(korvStandin::parseAcceleratorText("SHIFT-INSERT"), korvStandin::parseAcceleratorText("Shift-Insert"));
  EXPECT_NE(korvStandin::parseAcceleratorText("SHIFT-INSERT"), 0u);
}
}
}  // namespace hostFilesTestFile
