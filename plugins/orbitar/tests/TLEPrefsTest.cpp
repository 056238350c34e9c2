// The satellite settings: defaults and ranges, the 18 registry keys in the stand-in host's
// registry, and the configuration file written and read back.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/orbitar/TLEPrefs.h"
#include "plugins/orbitar/tests/OrbitarTestSupport.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/gui/GuiFamily.h"
#include "standin/host/testing/HostFixture.h"
#include "core/tests/FileSizeLimit.h"

namespace
{

// Binary mode keeps carriage returns and other bytes as they are, which the exact comparisons
// need. A file that cannot be opened gives "", just as an empty file does, so a caller that must
// tell them apart checks for existence first.
std::string readFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search goes on one character after each hit, not after its end, so overlapping matches count
// too: "aa" is found twice in "aaa".
size_t countOf(const std::string& text, const std::string& sought)
{
  size_t count = 0;
  for (size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1))
    ++count;
  return count;
}

/// Every setting with a value other than its default
void setOthers(TLEPrefs& p)
{
  // The fractions here (250.5, 1234.25, 999.5, 12.5) are exact in binary, so they come back equal
  // after a trip through text. Every number also lies within its setter's limits, so clamping on
  // load does not alter it.
  p.platformDataLimit = 250.5;
  p.threadTimer = 7;
  p.classification = "SECRET STUFF";
  p.classificationColor = 0xff00aa10;
  p.debugOutput = true;
  p.centerSatellite = false;
  p.tleFile = "/data/some sats.tle";
  // Stays empty, as in the defaults: loading from the registry also loads the configuration file
  // named there, and that file's values would replace the ones under test.
  p.configFile = "";
  p.ruleFile = "/data/rules.rul";
  p.append = true;
  p.defaultModel = "box.opt";
  p.addFootprint = true;
  p.footprintFile = "/data/spot.png";
  p.radarFreq = 1234.25;
  p.antHgt = 77.0;
  p.antLen = 999.5;
  p.antAzim = 12.5;
  p.antElev = -80.0;
}

/// The settings that the configuration file and the registry hold, compared one by one
void expectSame(const TLEPrefs& expected, const TLEPrefs& actual)
{
  // configFile and engine are left out on purpose of the list: loading a file sets configFile to
  // that file's path, so tests that care about it check it themselves. EXPECT rather than ASSERT
  // lets one run show every setting that differs.
  EXPECT_EQ(expected.platformDataLimit, actual.platformDataLimit);
  EXPECT_EQ(expected.threadTimer, actual.threadTimer);
  EXPECT_EQ(expected.classification, actual.classification);
  EXPECT_EQ(expected.classificationColor, actual.classificationColor);
  EXPECT_EQ(expected.debugOutput, actual.debugOutput);
  EXPECT_EQ(expected.centerSatellite, actual.centerSatellite);
  EXPECT_EQ(expected.tleFile, actual.tleFile);
  EXPECT_EQ(expected.ruleFile, actual.ruleFile);
  EXPECT_EQ(expected.append, actual.append);
  EXPECT_EQ(expected.defaultModel, actual.defaultModel);
  EXPECT_EQ(expected.addFootprint, actual.addFootprint);
  EXPECT_EQ(expected.footprintFile, actual.footprintFile);
  EXPECT_EQ(expected.radarFreq, actual.radarFreq);
  EXPECT_EQ(expected.antHgt, actual.antHgt);
  EXPECT_EQ(expected.antLen, actual.antLen);
  EXPECT_EQ(expected.antAzim, actual.antAzim);
  EXPECT_EQ(expected.antElev, actual.antElev);
}

class TLEPrefsTest : public korvStandin::HostFixture
{
protected:
  // The registry of the fixture's own host, the one that saveToRegistry and loadFromRegistry work
  // on, so a test can plant a value or look at what was stored.
  korvStandin::HostRegistry& registry() { return host().family<korvStandin::GuiFamily>()->registry(); }

  /// Loads a configuration file of the given text; answers what was written to standard output
  std::string loadText(TLEPrefs& prefs, const std::string& text, int expectedResult = 0)
  {
    // Kept before loading, because the expected messages quote the full path and the tests build
    // them from lastPath_ afterwards.
    lastPath_ = dir_.write("test.cfg", text);
    // Google Test allows one capture of standard output at a time, so a caller must not have its
    // own open around this call. Standard error is captured separately and may be open.
    testing::internal::CaptureStdout();
    // An ASSERT cannot be used in a function that returns a value, and an early return would leave
    // the capture open.
    EXPECT_EQ(expectedResult, prefs.loadConfigFile(lastPath_));
    return testing::internal::GetCapturedStdout();
  }

  // Google Test builds a new fixture object for each test, so each test has its own TempDir.
  orbitarTest::TempDir dir_;
  std::string lastPath_;  ///< the file loadText wrote
};

}

TEST_F(TLEPrefsTest, AFreshObjectHoldsTheDefaults)
{
  const TLEPrefs p;
  EXPECT_EQ(3600.0, p.platformDataLimit);
  EXPECT_EQ(2, p.threadTimer);
  EXPECT_EQ("UNCLASSIFIED", p.classification);
  EXPECT_EQ(0x00FF0032u, p.classificationColor);
  EXPECT_FALSE(p.debugOutput);
  EXPECT_TRUE(p.centerSatellite);
  EXPECT_EQ("", p.tleFile);
  EXPECT_EQ("", p.configFile);
  EXPECT_EQ("", p.ruleFile);
  EXPECT_FALSE(p.append);
  EXPECT_EQ("gps_satellite", p.defaultModel);
  EXPECT_FALSE(p.addFootprint);
  EXPECT_EQ("", p.footprintFile);
  EXPECT_EQ(5500.0, p.radarFreq);
  EXPECT_EQ(150.0, p.antHgt);
  EXPECT_EQ(550.0, p.antLen);
  EXPECT_EQ(90.0, p.antAzim);
  EXPECT_EQ(-40.0, p.antElev);
  EXPECT_EQ(nullptr, p.engine);
  // 1000 ms divided by the default rate of 2.
  EXPECT_EQ(500, p.timerPeriodMs());
}

TEST_F(TLEPrefsTest, ResetRestoresTheDefaultsButKeepsTheFootprintFile)
{
  TLEPrefs p;
  setOthers(p);
  // setOthers leaves this name empty, so without a value here the check that the reset clears it
  // would pass even if nothing was cleared.
  p.configFile = "x.cfg";
  p.resetPrefs();
  TLEPrefs defaults;
  // The one setting that resetPrefs leaves alone: the expected object takes over the value that
  // setOthers gave, while the rest must be back at the defaults.
  defaults.footprintFile = "/data/spot.png";
  expectSame(defaults, p);
  EXPECT_EQ("", p.configFile);
}

TEST_F(TLEPrefsTest, SettersKeepTheAntennaAndRadarInRange)
{
  struct Case
  {
    // A pointer to the setter and one to the member it stores into let a single loop run every
    // row, whichever setting it is about.
    void (TLEPrefs::*set)(double);
    double TLEPrefs::*member;
    double value;
    double stored;
  };
  // The limits seen here are 0 to 359 for the azimuth, -90 to 0 for the elevation and at least 1
  // for the frequency, height and length. Values are clamped, not wrapped: an azimuth of 400
  // becomes 359, not 40. A value on the limit or inside it is stored unchanged.
  const Case cases[] = {
    { &TLEPrefs::setAntAzim, &TLEPrefs::antAzim, 400.0, 359.0 },
    { &TLEPrefs::setAntAzim, &TLEPrefs::antAzim, -5.0, 0.0 },
    { &TLEPrefs::setAntAzim, &TLEPrefs::antAzim, 359.0, 359.0 },
    { &TLEPrefs::setAntAzim, &TLEPrefs::antAzim, 17.5, 17.5 },
    { &TLEPrefs::setAntElev, &TLEPrefs::antElev, 10.0, 0.0 },
    { &TLEPrefs::setAntElev, &TLEPrefs::antElev, -100.0, -90.0 },
    { &TLEPrefs::setAntElev, &TLEPrefs::antElev, -12.0, -12.0 },
    { &TLEPrefs::setRadarFreq, &TLEPrefs::radarFreq, 0.0, 1.0 },
    { &TLEPrefs::setRadarFreq, &TLEPrefs::radarFreq, 0.999, 1.0 },
    { &TLEPrefs::setRadarFreq, &TLEPrefs::radarFreq, 1e9, 1e9 },
    { &TLEPrefs::setAntHgt, &TLEPrefs::antHgt, -3.0, 1.0 },
    { &TLEPrefs::setAntLen, &TLEPrefs::antLen, 0.5, 1.0 },
    { &TLEPrefs::setAntLen, &TLEPrefs::antLen, 2.5, 2.5 },
  };
  for (const Case& c : cases)
  {
    // A new object for each row, so that a value left by the row before cannot pass for a correct
    // result.
    TLEPrefs p;
    (p.*c.set)(c.value);
    EXPECT_EQ(c.stored, p.*c.member) << c.value;
    // Not a number: the setting stays
    (p.*c.set)(std::nan(""));
    EXPECT_EQ(c.stored, p.*c.member);
  }
}

TEST_F(TLEPrefsTest, TheTimerPeriodNeverDividesByZero)
{
  TLEPrefs p;
  const struct
  {
    int rate;
    int period;
  } cases[] = { { 1, 1000 }, { 2, 500 }, { 3, 333 }, { 10, 100 }, { 30, 33 }, { 0, 1000 }, { -4, 1000 }, { 45, 33 } };
  for (const auto& c : cases)
  {
    // Assigned directly, not through a setter, so rates outside 1 to 30 do reach timerPeriodMs,
    // which must limit them itself: 0 and -4 count as 1 and give 1000, 45 counts as 30 and gives
    // 1000 / 30 = 33 in whole milliseconds.
    p.threadTimer = c.rate;
    EXPECT_EQ(c.period, p.timerPeriodMs()) << c.rate;
  }
}

TEST_F(TLEPrefsTest, AllEighteenKeysRoundTripThroughTheRegistry)
{
  TLEPrefs saved;
  setOthers(saved);
  saved.saveToRegistry();

  // The whole map is compared, so an extra key fails the test as surely as a missing one. Booleans
  // are stored as 1 and 0, the colour as hexadecimal with 0x, and numbers without trailing zeros:
  // 77.0 becomes "77".
  const std::map<std::string, std::string> expected = {
    { "TLE_PlatformDataLimit", "250.5" }, { "TLE_DebugOutput", "1" }, { "TLE_Append", "1" },
    { "TLE_CenterSatellite", "0" }, { "TLE_ClassificationColor", "0xff00aa10" },
    { "TLE_Classification", "SECRET STUFF" }, { "TLE_ThreadTimer", "7" }, { "TLE_DefaultModel", "box.opt" },
    { "TLE_RuleFile", "/data/rules.rul" }, { "TLE_ConfigurationFile", "" }, { "TLE_TLEFile", "/data/some sats.tle" },
    { "TLE_AddFootprint", "1" }, { "TLE_FootprintFile", "/data/spot.png" }, { "TLE_RadarFreq", "1234.25" },
    { "TLE_AntHgt", "77" }, { "TLE_AntLen", "999.5" }, { "TLE_AntAzim", "12.5" }, { "TLE_AntElev", "-80" },
  };
  EXPECT_EQ(expected, registry().values());

  TLEPrefs loaded;
  // Loaded into a fresh object, so each value that matches must have come from the registry and
  // not from the object that was saved.
  loaded.loadFromRegistry();
  expectSame(saved, loaded);

  // The defaults in their stored forms
  TLEPrefs defaults;
  // Saves over the same 18 keys, so each value read below replaces the one stored from setOthers.
  defaults.saveToRegistry();
  EXPECT_EQ("3600", registry().value("TLE_PlatformDataLimit"));
  // The colour is padded to eight digits; the leading zeros of 0x00FF0032 are kept.
  EXPECT_EQ("0x00ff0032", registry().value("TLE_ClassificationColor"));
  EXPECT_EQ("2", registry().value("TLE_ThreadTimer"));
  EXPECT_EQ("5500", registry().value("TLE_RadarFreq"));
  EXPECT_EQ("-40", registry().value("TLE_AntElev"));
}

TEST_F(TLEPrefsTest, MissingRegistryKeysKeepTheMembers)
{
  TLEPrefs p;
  setOthers(p);
  // One key is present but empty and the others are absent. Both must leave the member as it was,
  // so an empty classification in the registry does not blank "SECRET STUFF".
  registry().setValue("TLE_Classification", "");
  p.loadFromRegistry();
  TLEPrefs expected;
  setOthers(expected);
  expectSame(expected, p);
}

TEST_F(TLEPrefsTest, AStoredTimerIsBroughtIntoRange)
{
  // Rates are clamped to 1 to 30 on loading. Text that is no number gives the lower limit 1, not
  // the default 2, so "junk" is not treated like a missing key.
  const struct
  {
    const char* stored;
    int loaded;
  } cases[] = { { "0", 1 }, { "45", 30 }, { "-3", 1 }, { "12", 12 }, { "30", 30 }, { "junk", 1 } };
  for (const auto& c : cases)
  {
    registry().setValue("TLE_ThreadTimer", c.stored);
    TLEPrefs p;
    p.loadFromRegistry();
    EXPECT_EQ(c.loaded, p.threadTimer) << c.stored;
  }
}

TEST_F(TLEPrefsTest, ARangeBeyondTheSettersIsClampedFromTheRegistry)
{
  // Values from the registry end up within the same limits as those passed to the setters: 720
  // becomes 359, 5 becomes 0 and -1 becomes 1.
  registry().setValue("TLE_AntAzim", "720");
  registry().setValue("TLE_AntElev", "5");
  registry().setValue("TLE_RadarFreq", "-1");
  TLEPrefs p;
  p.loadFromRegistry();
  EXPECT_EQ(359.0, p.antAzim);
  EXPECT_EQ(0.0, p.antElev);
  EXPECT_EQ(1.0, p.radarFreq);
}

TEST_F(TLEPrefsTest, TheRegistrysConfigurationFileOverridesItsValues)
{
  TLEPrefs fromFile;
  fromFile.classification = "FROM FILE";
  fromFile.threadTimer = 9;
  const std::string path = dir_.write("over.cfg", "");
  // The capture spans the save and the later loadFromRegistry, because both write to standard
  // output: the second loads the file named in the registry, which echoes its settings. The text
  // is then thrown away.
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, fromFile.saveConfigFile(path));

  registry().setValue("TLE_Classification", "FROM REGISTRY");
  registry().setValue("TLE_ThreadTimer", "4");
  registry().setValue("TLE_DefaultModel", "registry.opt");
  // This key makes loadFromRegistry read the file as well. The file must win over the three values
  // above whatever the order in which the keys are read.
  registry().setValue("TLE_ConfigurationFile", path);
  TLEPrefs p;
  p.loadFromRegistry();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ("FROM FILE", p.classification);
  EXPECT_EQ(9, p.threadTimer);
  EXPECT_EQ("gps_satellite", p.defaultModel);  // the file holds the default
  EXPECT_EQ(path, p.configFile);
}

TEST_F(TLEPrefsTest, TheDefaultsWriteTheExactFile)
{
  TLEPrefs p;
  // The file starts with other content to show that a save replaces it and does not append. This
  // object never read it, so the save has no earlier record to compare with and goes ahead.
  const std::string path = dir_.write("defaults.cfg", "old content that goes");
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, p.saveConfigFile(path));
  EXPECT_EQ("Finished writing configuration file : " + path + "\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(path, p.configFile);
  const std::string text = readFile(path);
  // Compared byte for byte with a stored reference, so a change to the wording, order or number
  // format of the written file needs the same change in data/defaults.cfg.
  EXPECT_EQ(readFile(orbitarTest::dataPath("data/defaults.cfg")), text);
  // The cut takes in both line feeds of the first blank line, so the 9 counts that blank line too:
  // eight lines of text and the empty one.
  EXPECT_EQ(9u, countOf(text.substr(0, text.find("\n\n") + 2), "\n"));  // the header
  // One block for each setting: the 18 registry keys less TLE_ConfigurationFile, which is not a
  // setting of the file.
  EXPECT_EQ(17u, countOf(text, "\n\n#################################################\n#\n"));
  // The line feed in front makes the match start at the beginning of a line, so the key inside a
  // comment would not count.
  EXPECT_NE(std::string::npos, text.find("\nTLE_ClassificationColor 0x00ff0032\n"));
  // The file writes numbers with six decimals, where the registry holds "3600" for the same value.
  EXPECT_NE(std::string::npos, text.find("\nTLE_PlatformDataLimit 3600.000000\n"));
  EXPECT_NE(std::string::npos, text.find("\nTLE_ThreadTimer 2\n"));
  EXPECT_NE(std::string::npos, text.find("\nTLE_CenterSatellite TRUE\n"));
}

TEST_F(TLEPrefsTest, SavingRefusesAnEmptyNameAndAFileThatCannotBeMade)
{
  TLEPrefs p;
  p.configFile = "before.cfg";
  EXPECT_EQ(1, p.saveConfigFile(""));
  // The path runs through "x", which is a plain file, so no file can be made below it. This fails
  // for root as well, which a folder without write permission would not.
  const std::string bad = dir_.write("x", "") + "/no/such/folder.cfg";
  // Told to the caller, who shows it ...
  std::string error;
  EXPECT_EQ(1, p.saveConfigFile(bad, &error));
  // Position 0 means the message starts with this text. The reason after it comes from the system,
  // so it is not compared.
  EXPECT_EQ(0u, error.find("cannot write \"" + bad + "\": ")) << error;
  EXPECT_EQ("before.cfg", p.configFile);
  // ... or to the host and standard error, once
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, p.saveConfigFile(bad));
  EXPECT_EQ("TLE: " + error + "\n", testing::internal::GetCapturedStderr());
  size_t told = 0;
  // The list covers the whole test, so a notification from the earlier call, which was given a
  // string for its error, would be counted as well and make 2.
  for (const auto& n : host().family<korvStandin::CommonCoreFamily>()->notifications().notifications())
    told += n.text == "TLE: " + error + "\n";
  EXPECT_EQ(1u, told);
  EXPECT_EQ("before.cfg", p.configFile);

  // A folder of that name is never replaced
  const std::string folder = dir_.write("x", "") + ".d";
  std::filesystem::create_directory(folder);
  error.clear();
  EXPECT_EQ(1, p.saveConfigFile(folder, &error));
  EXPECT_NE(std::string::npos, error.find("it is a folder, not a file")) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The file this run loaded (or last saved) is replaced only while it is what was read or
// written then: another run's save, an editor's change in place (size and time kept) or a line
// added is kept, the caller told; a touch, the same bytes written again or a file removed since
// is no loss.
TEST_F(TLEPrefsTest, AFileChangedSinceItWasReadIsKept)
{
  const std::string team = "TLE_Classification TEAM\nTLE_AntLen 77\n";
  // The closure outlives this call, so it holds its own copy of the text. It writes a second file
  // and renames it over the first: the path then leads to a different file, even when the bytes
  // are equal.
  const auto replacedBy = [](const std::string& text) {
    return [text](const std::string& path) {
      // The unnamed stream is closed at the end of the statement, so the bytes are in the file
      // before it is renamed.
      std::ofstream(path + ".other", std::ios::binary) << text;
      std::filesystem::rename(path + ".other", path);
    };
  };
  const struct
  {
    const char* what;
    // std::function, because the closure made by replacedBy carries a text and so does not convert
    // to a plain function pointer.
    std::function<void(const std::string& path)> change;
    bool kept;
  } cases[] = {
    { "another run's save",
      [](const std::string& path) {
        // A second object plays the other run. It loads the file first, so that its own save finds
        // the file as it read it.
        TLEPrefs other;
        testing::internal::CaptureStdout();
        EXPECT_EQ(0, other.loadConfigFile(path));
        other.classification = "OTHER RUN";
        EXPECT_EQ(0, other.saveConfigFile(path));
        testing::internal::GetCapturedStdout();
      },
      true },
    { "an editor's change in place, its size and time kept",
      [](const std::string& path) {
        const auto modified = std::filesystem::last_write_time(path);
        {
          // Open for reading and writing, the file is not truncated: the 23 characters written lie
          // exactly over "TLE_Classification TEAM" and the size stays the same. The inner block
          // closes the stream before the time is put back, since a later write would move it
          // again.
          std::fstream edit(path, std::ios::binary | std::ios::in | std::ios::out);
          edit << "TLE_Classification MEAN";
        }
        std::filesystem::last_write_time(path, modified);
      },
      true },
    { "a line added", [](const std::string& path) { std::ofstream(path, std::ios::app) << "TLE_AntAzim 10\n"; },
      true },
    { "a touch",
      [](const std::string& path) {
        // Only the time moves and the bytes stay, so a comparison by time alone would refuse this
        // save wrongly.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));
      },
      false },
    { "the same bytes saved again by another run", replacedBy(team), false },
    { "removed", [](const std::string& path) { std::filesystem::remove(path); }, false },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    TLEPrefs p;
    loadText(p, team);
    const std::string path = lastPath_;
    c.change(path);
    // Taken after the change, since this is the content that a refused save must leave. For the
    // removed file there is nothing to read.
    const std::string before = std::filesystem::exists(path) ? readFile(path) : std::string();
    // Differs from the 77 in the file, so the last check of the loop can tell that the save took
    // place.
    p.antLen = 88.0;
    std::string error;
    // Starts as true so that the cases where nothing is lost prove that the save sets it to false.
    bool changed = true;
    testing::internal::CaptureStdout();
    // The third argument says whether a file that changed may be replaced. With false the save is
    // refused and the last argument tells this reason from other failures, so that the caller can
    // ask the person.
    const int result = p.saveConfigFile(path, &error, false, &changed);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.kept, changed);
    if (c.kept)
    {
      EXPECT_EQ(1, result);
      EXPECT_EQ("cannot write \"" + path + "\": it changed on disk since it was read", error);
      EXPECT_EQ(before, readFile(path));
      // The question can also be put without saving, and it still gets the same answer after a
      // refused save: the refusal does not take the changed file as the new record.
      EXPECT_EQ("it changed on disk since it was read", p.changedSinceRead(path));
      // Once the person said so, it is replaced
      testing::internal::CaptureStdout();
      EXPECT_EQ(0, p.saveConfigFile(path, &error, true, &changed));
      testing::internal::GetCapturedStdout();
      EXPECT_FALSE(changed);
    }
    else
    {
      EXPECT_EQ(0, result) << error;
      // The save has renewed the record, so the file on disk matches it again.
      EXPECT_EQ("", p.changedSinceRead(path));
    }
    EXPECT_NE(std::string::npos, readFile(path).find("\nTLE_AntLen 88.000000\n"));
  }
}

// What was written is the record the next save compares with: this run's own save is no change,
// another run's save after it is, under every name of the file; a file never read is no concern.
TEST_F(TLEPrefsTest, TheLastSaveIsWhatTheNextOneComparesWith)
{
  TLEPrefs p;
  const std::string path = dir_.write("saved.cfg", "");
  // The folder must exist for the name with "sub/.." in it to lead to the file.
  std::filesystem::create_directory(dir_.path() + "/sub");
  std::filesystem::create_symlink(path, dir_.path() + "/link.cfg");
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, p.saveConfigFile(path));  // a file this run never read
  // The second save finds what the first one wrote. If a save did not renew the record, the
  // program would take its own file for someone else's.
  EXPECT_EQ(0, p.saveConfigFile(path));
  testing::internal::GetCapturedStdout();
  std::ofstream(path + ".other", std::ios::binary) << "TLE_AntLen 99\n";
  std::filesystem::rename(path + ".other", path);
  // The same file under its plain name, through a folder and back, and through a symbolic link.
  // Comparing the names as text would miss the last two and overwrite the other run's work.
  for (const std::string& name : { path, dir_.path() + "/sub/../saved.cfg", dir_.path() + "/link.cfg" })
  {
    SCOPED_TRACE(name);
    std::string error;
    bool changed = false;
    EXPECT_NE("", p.changedSinceRead(name));
    EXPECT_EQ(1, p.saveConfigFile(name, &error, false, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ("TLE_AntLen 99\n", readFile(path));
  }
  EXPECT_EQ("", p.changedSinceRead(dir_.path() + "/another.cfg"));
}

// A disk that fills up during the save (a file-size limit here) leaves the old file as it was,
// not a file cut in the middle, and the failure is told
TEST_F(TLEPrefsTest, AFailedSaveKeepsTheOldFile)
{
  const std::string path = dir_.write("kept.cfg", "TLE_ThreadTimer 9\n");
  const std::string old = readFile(path);
  // The 17 blocks of a saved configuration need more than 512 bytes, so the write fails part of
  // the way through. The outcome comes back as a number that the message below explains, not
  // through EXPECT inside the function.
  const int status = korvTest::exitStatusUnderFileSizeLimit(512, [&] {
    TLEPrefs p;
    std::string error;
    const int result = p.saveConfigFile(path, &error);
    const bool named = error.find("cannot write \"" + path + "\": ") == 0 && error.find(std::strerror(EFBIG)) != std::string::npos;
    return result == 0 ? 1 : named ? 0 : 2;
  });
  EXPECT_EQ(0, status) << korvTest::describeExit(status)
                       << " 1: the save was reported done; 2: the error did not name the file and reason";
  EXPECT_EQ(old, readFile(path));
  size_t entries = 0;
  // rfind from position 0 finds a match only at the start of the name, so this counts the file
  // itself and anything named after it, such as "kept.cfg.tmp".
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    entries += entry.path().filename().string().rfind("kept.cfg", 0) == 0;
  EXPECT_EQ(1u, entries) << "a temporary was left beside the file";
}

TEST_F(TLEPrefsTest, ReadingTheWrittenFileRestoresEveryValueAndEchoesIt)
{
  TLEPrefs written;
  setOthers(written);
  written.tleFile.clear();  // the three empty names are written as the key alone
  written.ruleFile.clear();
  written.footprintFile.clear();
  const std::string path = dir_.write("all.cfg", "");
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, written.saveConfigFile(path));
  testing::internal::GetCapturedStdout();

  TLEPrefs read;
  // A key with no value does not read, so these three names must survive the load. Had they been
  // left at their empty defaults, a reader that cleared them would pass as well.
  read.tleFile = "kept.tle";
  read.ruleFile = "kept.rul";
  read.footprintFile = "kept.png";
  // The text goes into a second file through loadText, which gives back the echo; lastPath_ is
  // then the name that the first line of the echo quotes.
  const std::string echo = loadText(read, readFile(path));
  written.tleFile = "kept.tle";
  written.ruleFile = "kept.rul";
  written.footprintFile = "kept.png";
  expectSame(written, read);

  // The echo follows the order of the lines in the file. Booleans show as 1 and 0 and numbers
  // without trailing zeros, although the file holds TRUE, FALSE and six decimals.
  const std::string expectedEcho = "Loading configuration file: \"" + lastPath_ +
    "\"\n"
    "\nDid not understand: TLE_RuleFile\n"
    "\nDid not understand: TLE_TLEFile\n"
    " Classification: SECRET STUFF\n"
    " Classification Color:  = 0xff00aa10\n"
    " Debug Output: 1\n"
    " Append: 1\n"
    " Center Satellite: 0\n"
    " Default Model: box.opt\n"
    " Platform Data Limit: 250.5\n"
    " Thread Timer: 7\n"
    " Show Footprint: 1\n"
    "\nDid not understand: TLE_FootprintFile\n"
    " Radar Freq: 1234.25\n"
    " Antenna Hgt: 77\n"
    " Antenna Len: 999.5\n"
    " Antenna Azim: 12.5\n"
    " Antenna Elev: -80\n";
  EXPECT_EQ(expectedEcho, echo);
}

TEST_F(TLEPrefsTest, LinesThatDoNotReadAreReportedAndIgnored)
{
  const char* const lines[] = {
    "TLE_RadarFreq 6000 MHz",           // a unit after the number
    "TLE_RadarFreq",                    // a key alone
    "tle_radarfreq 6000",               // lower-case key
    "TLE_ConfigurationFile other.cfg",  // not a setting of the file
    "TLE_Unknown 12",
    "TLE_ThreadTimer 3 4",
    "TLE_Append TRUE now",
    "TLE_RadarFreq nan",                // no setting takes a value that is not a number
    "TLE_AntAzim inf",
    "TLE_PlatformDataLimit 1e999",
  };
  for (const char* line : lines)
  {
    TLEPrefs p;
    // The blanks in front must come back in the message, while the tab and the carriage return at
    // the end must not.
    const std::string echo = loadText(p, std::string("  ") + line + "\t\r\n");
    EXPECT_EQ(1u, countOf(echo, "\nDid not understand: " + std::string("  ") + line + "\n")) << echo;
    // A second count without the text of the line makes sure that nothing else was reported, for
    // instance the same line twice.
    EXPECT_EQ(1u, countOf(echo, "Did not understand")) << line;
    TLEPrefs defaults;
    defaults.configFile = p.configFile;
    expectSame(defaults, p);
  }
}

// A number written with a decimal comma, or with more after it, is refused by name: read as
// far as it goes it would be another number than the one meant ("9400,5" is not 9400).
TEST_F(TLEPrefsTest, ANumberWithMoreAfterItIsRefusedByName)
{
  // The message suggests the number with a point where the comma was, so "1,5e3" gives 1.5e3. For
  // "150cm" and "5.5.5" there is no comma to replace and no suggestion is made.
  const struct
  {
    const char* line;
    const char* said;  ///< after "Did not understand: LINE: "
  } cases[] = {
    { "TLE_RadarFreq 9400,5", "\"9400,5\" is not a number (decimals are written with a point: 9400.5)" },
    { "TLE_AntAzim 45,9", "\"45,9\" is not a number (decimals are written with a point: 45.9)" },
    { "TLE_AntElev -12,25", "\"-12,25\" is not a number (decimals are written with a point: -12.25)" },
    { "TLE_PlatformDataLimit 1,5e3", "\"1,5e3\" is not a number (decimals are written with a point: 1.5e3)" },
    { "TLE_ThreadTimer 10,5", "\"10,5\" is not a number (decimals are written with a point: 10.5)" },
    { "TLE_AntHgt 150cm", "\"150cm\" is not a number" },
    { "TLE_AntLen 5.5.5", "\"5.5.5\" is not a number" },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.line);
    TLEPrefs p;
    // The good line before the bad one must still take effect: a number that does not read costs
    // its own line, not the whole file.
    const std::string echo = loadText(p, std::string("TLE_Classification A\n") + c.line + "\n");
    EXPECT_EQ(1u, countOf(echo, "\nDid not understand: " + std::string(c.line) + ": " + c.said + "\n")) << echo;
    EXPECT_EQ(1u, countOf(echo, "Did not understand")) << echo;
    TLEPrefs defaults;
    defaults.configFile = p.configFile;
    defaults.classification = "A";
    expectSame(defaults, p);
  }
}

TEST_F(TLEPrefsTest, OnlyPrintableTextIsEchoedAndAtMostEightyCharacters)
{
  TLEPrefs p;
  const std::string echo = loadText(p, "caf\xC3\xA9\tTLE_X \xFF\n" + std::string(200, 'w') + "\n");
  // Each byte outside printable ASCII is written as its own code, so the two bytes of the accented
  // letter give \xC3\xA9, and the tab becomes \t. Such bytes do not make the file "not text", as
  // the control character \x01 does in the next test.
  EXPECT_EQ(1u, countOf(echo, "\nDid not understand: caf\\xC3\\xA9\\tTLE_X \\xFF\n")) << echo;
  // Of the 200 characters the first 80 are shown and "..." stands for the rest.
  EXPECT_EQ(1u, countOf(echo, "\nDid not understand: " + std::string(80, 'w') + "...\n")) << echo;
}

// Files of another kind are refused whole, with one message that says what they are
TEST_F(TLEPrefsTest, AnElementSetFileOrBytesThatAreNotTextAreNoConfiguration)
{
  const std::string elementSets = "ISS (ZARYA)\n"
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";
  std::string bytes;
  for (int i = 0; i < 600; ++i)
    bytes += static_cast<char>((i * 7919 + 13) % 256);
  // As Notepad's "Unicode" saves a file
  const auto utf16 = [](const std::string& ascii) {
    // The two bytes are the mark of little-endian UTF-16. Each ASCII character then becomes itself
    // followed by a zero byte.
    std::string out = "\xFF\xFE";
    for (const char c : ascii)
      out += std::string{ c, '\0' };
    return out;
  };
  const struct
  {
    const char* name;
    // A std::string, because the UTF-16 texts hold zero bytes, at which a plain C string would
    // end.
    std::string text;
    std::string said;  ///< after the file's name
  } cases[] = {
    { "element sets", elementSets, "\" is an element-set (TLE) file, not a configuration file: name it in a "
      "configuration file with the line \"TLE_TLEFile " },
    { "random bytes", bytes, "\" is not a configuration file: line 1 holds bytes that are not text\n" },
    { "a control character late", "TLE_Classification A\nTLE_Append TRUE\x01\n",
      "\" is not a configuration file: line 2 holds bytes that are not text\n" },
    { "UTF-16 text", utf16("TLE_Classification A\r\nTLE_Append TRUE\r\n"), "\" is UTF-16 text; save it as UTF-8\n" },
    { "UTF-16 text without its mark", utf16("TLE_Classification A\r\nTLE_Append TRUE\r\n").substr(2),
      "\" is UTF-16 text; save it as UTF-8\n" },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    TLEPrefs p;
    p.configFile = "before.cfg";
    testing::internal::CaptureStderr();
    const std::string echo = loadText(p, c.text, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // The file is judged before any line is applied. The late control character shows why: its
    // first line is a good setting, and yet neither an echo nor a changed member may come of it.
    EXPECT_EQ("", echo);
    // Only the start is compared, because the message for element sets goes on after TLE_TLEFile.
    EXPECT_EQ(0u, said.find("Error: \"" + lastPath_ + c.said)) << said;
    EXPECT_EQ(1u, countOf(said, "\n")) << said;
    EXPECT_EQ("before.cfg", p.configFile);
    TLEPrefs defaults;
    defaults.configFile = p.configFile;
    expectSame(defaults, p);
  }
}

// What replacing a file would lose: nothing when there is no file or it loads whole, else what
// of it did not read. Looking changes no setting.
TEST_F(TLEPrefsTest, WhatReplacingAFileWouldLoseIsNamed)
{
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("TLE_Classification A\r\n"))
    utf16 += std::string{ c, '\0' };
  // A count of unread lines is given with the number of the first one. Empty names are no loss
  // here, although loading reports the same lines as not understood: the defaults are saved that
  // way, and every default file would otherwise need a question.
  const struct
  {
    const char* name;
    std::string text;  ///< "" for no file at all
    std::string lost;
  } cases[] = {
    { "no file", "", "" },
    { "a file that loads whole", "# comment\nTLE_Classification A\nTLE_RadarFreq 6000\n\n", "" },
    { "empty names, as the defaults are saved", "TLE_RuleFile \nTLE_TLEFile\nTLE_FootprintFile \n", "" },
    { "one line that does not read", "TLE_Classification A\nTLE_RadarFreq 9400,5\n",
      "1 line of it (the first: line 2) did not read" },
    { "lines of a later version", "TLE_Future 1\nTLE_Classification A\nTLE_Other x y\n",
      "2 lines of it (the first: line 1) did not read" },
    { "UTF-16", utf16, "it is UTF-16 text" },
    { "not text", "TLE_Classification A\nTLE_Append TRUE\x01\n", "line 2 holds bytes that are not text" },
    { "element sets",
      "ISS\n1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
      "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n",
      "it is an element-set (TLE) file, not a configuration file" },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.path() + "/looked-at.cfg";
    // All rows use the same name, so the file of the row before must go, or "no file" would not
    // hold for a later row. A failure because there is none yet does not matter.
    std::remove(path.c_str());
    if (!c.text.empty())
      dir_.write("looked-at.cfg", c.text);
    TLEPrefs p;
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.lost, p.whyNotWhole(path));
    // Unlike loadConfigFile, this look at the file echoes nothing and leaves configFile alone.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    TLEPrefs defaults;
    expectSame(defaults, p);
    EXPECT_EQ("", p.configFile);
  }
  // A folder is not a file to lose: the writer refuses it with its own reason.
  TLEPrefs p;
  EXPECT_EQ("", p.whyNotWhole(dir_.path()));
}

TEST_F(TLEPrefsTest, ValuesAreReadAsTheFileDefinesThem)
{
  struct Case
  {
    const char* line;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*check)(const TLEPrefs&);
  };
  // Values out of range are clamped without complaint, even a timer of twenty digits or a colour
  // beyond 32 bits. A boolean other than "true" is false, and text with no number in it reads as
  // 0, unlike "150cm", which is refused. Runs of blanks become one. A "#" makes a comment when it
  // is in the key and is kept when it is in the value.
  const Case cases[] = {
    { "TLE_ThreadTimer 45", [](const TLEPrefs& p) { EXPECT_EQ(30, p.threadTimer); } },
    { "TLE_ThreadTimer 0", [](const TLEPrefs& p) { EXPECT_EQ(1, p.threadTimer); } },
    { "TLE_ThreadTimer -7", [](const TLEPrefs& p) { EXPECT_EQ(1, p.threadTimer); } },
    { "TLE_ThreadTimer 99999999999999999999", [](const TLEPrefs& p) { EXPECT_EQ(30, p.threadTimer); } },
    { "TLE_ThreadTimer 12", [](const TLEPrefs& p) { EXPECT_EQ(12, p.threadTimer); } },
    { "TLE_Append yes", [](const TLEPrefs& p) { EXPECT_FALSE(p.append); } },
    { "TLE_Append 1", [](const TLEPrefs& p) { EXPECT_FALSE(p.append); } },
    { "TLE_Append true", [](const TLEPrefs& p) { EXPECT_TRUE(p.append); } },
    { "TLE_Append TrUe", [](const TLEPrefs& p) { EXPECT_TRUE(p.append); } },
    { "TLE_CenterSatellite FALSE", [](const TLEPrefs& p) { EXPECT_FALSE(p.centerSatellite); } },
    { "TLE_ClassificationColor 0xFF0000ff", [](const TLEPrefs& p) { EXPECT_EQ(0xff0000ffu, p.classificationColor); } },
    { "TLE_ClassificationColor 12ab", [](const TLEPrefs& p) { EXPECT_EQ(0x12abu, p.classificationColor); } },
    { "TLE_ClassificationColor green", [](const TLEPrefs& p) { EXPECT_EQ(0u, p.classificationColor); } },
    { "TLE_ClassificationColor 0x1ffffffff",
      [](const TLEPrefs& p) { EXPECT_EQ(0xffffffffu, p.classificationColor); } },
    { "TLE_PlatformDataLimit lots", [](const TLEPrefs& p) { EXPECT_EQ(0.0, p.platformDataLimit); } },
    { "TLE_PlatformDataLimit 12.75", [](const TLEPrefs& p) { EXPECT_EQ(12.75, p.platformDataLimit); } },
    { "TLE_RadarFreq 0", [](const TLEPrefs& p) { EXPECT_EQ(1.0, p.radarFreq); } },
    { "TLE_AntAzim 400", [](const TLEPrefs& p) { EXPECT_EQ(359.0, p.antAzim); } },
    { "TLE_AntElev -100", [](const TLEPrefs& p) { EXPECT_EQ(-90.0, p.antElev); } },
    { "TLE_Classification   TOP\t\tSECRET  X", [](const TLEPrefs& p) { EXPECT_EQ("TOP SECRET X", p.classification); } },
    { "TLE_TLEFile /data/two  blanks.tle", [](const TLEPrefs& p) { EXPECT_EQ("/data/two blanks.tle", p.tleFile); } },
    { "TLE_TLEFile a#b c#d", [](const TLEPrefs& p) { EXPECT_EQ("a#b c#d", p.tleFile); } },
    { "#TLE_TLEFile commented.tle", [](const TLEPrefs& p) { EXPECT_EQ("", p.tleFile); } },
    { "TLE_TLEFile# commented.tle", [](const TLEPrefs& p) { EXPECT_EQ("", p.tleFile); } },
    { "   ", [](const TLEPrefs& p) { EXPECT_EQ("", p.tleFile); } },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.line);
    TLEPrefs p;
    const std::string echo = loadText(p, std::string(c.line) + "\n");
    // Every line here counts as understood, including those whose value was clamped or read as 0,
    // and the comments.
    EXPECT_EQ(0u, countOf(echo, "Did not understand")) << echo;
    c.check(p);
  }
}

TEST_F(TLEPrefsTest, EnvironmentReferencesInNamesAreExpanded)
{
  const char* home = std::getenv("HOME");
  // ASSERT, because building a std::string from a null pointer below is undefined.
  ASSERT_NE(nullptr, home);
  TLEPrefs p;
  // The second name has two blanks, so it shows that the expansion and the joining of words work
  // together: "a  b.png" ends up as "a b.png".
  loadText(p, "TLE_TLEFile $(HOME)/sats.tle\nTLE_FootprintFile $(HOME)/a  b.png\n");
  EXPECT_EQ(std::string(home) + "/sats.tle", p.tleFile);
  EXPECT_EQ(std::string(home) + "/a b.png", p.footprintFile);
}

TEST_F(TLEPrefsTest, AMissingFileChangesNothing)
{
  TLEPrefs p;
  setOthers(p);
  p.configFile = "previous.cfg";
  // The registry gets a name as well, so the test can see that a failed load leaves it there and
  // does not store the missing file's name.
  registry().setValue("TLE_ConfigurationFile", "previous.cfg");
  const std::string missing = dir_.write("x", "") + ".missing";
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, p.loadConfigFile(missing));
  EXPECT_EQ("Error: Cannot find file: \"" + missing + "\"\n", testing::internal::GetCapturedStderr());
  TLEPrefs expected;
  setOthers(expected);
  expectSame(expected, p);
  EXPECT_EQ("previous.cfg", p.configFile);
  EXPECT_EQ("previous.cfg", registry().value("TLE_ConfigurationFile"));

  // A single blank says nothing
  testing::internal::CaptureStderr();
  // A blank name fails quietly. An empty one is different: it also clears the stored name, as
  // LoadingStoresTheNewNameInTheRegistry shows.
  EXPECT_EQ(1, p.loadConfigFile(" "));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(TLEPrefsTest, AFileThatCannotBeReadIsRefused)
{
  TLEPrefs p;
  p.configFile = "previous.cfg";
  const std::filesystem::path folder = std::filesystem::path(dir_.write("x", "")).parent_path() / "folder.cfg";
  std::filesystem::create_directories(folder);
  std::vector<std::string> unreadable = { folder.string() };
  const std::string locked = dir_.write("locked.cfg", "TLE_ThreadTimer 9\n");
  // Root is not held back by file permissions, so for root the locked file would load and the
  // check would fail; then only the folder is tried.
  if (::geteuid() != 0)  // root reads every file
  {
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    unreadable.push_back(locked);
  }
  for (const std::string& name : unreadable)
  {
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, p.loadConfigFile(name));
    EXPECT_EQ("Error: Cannot read file: \"" + name + "\": " +
        (name == folder.string() ? "it is a folder, not a file" : "it cannot be read (permission denied)") + "\n",
      testing::internal::GetCapturedStderr());
    EXPECT_EQ("previous.cfg", p.configFile);
    // The default, although the locked file says 9: nothing of it was taken.
    EXPECT_EQ(2, p.threadTimer);
  }
}

// An editor's UTF-8 byte-order mark in front of the first line is no part of its key (the
// first line was once "not understood" and no satellite came), with either line end
TEST_F(TLEPrefsTest, AByteOrderMarkAtTheStartIsSkipped)
{
  // The texts end their lines with a line feed, with a carriage return and line feed, and with no
  // line end after the last line. The classification must be "SECRET" each time, without a
  // carriage return at its end.
  for (const char* text : { "\xEF\xBB\xBFTLE_ThreadTimer 9\nTLE_Classification SECRET\n",
         "\xEF\xBB\xBFTLE_ThreadTimer 9\r\nTLE_Classification SECRET\r\n",
         "\xEF\xBB\xBFTLE_ThreadTimer 9\r\nTLE_Classification SECRET" })
  {
    TLEPrefs p;
    const std::string echo = loadText(p, text);
    EXPECT_EQ(9, p.threadTimer);
    EXPECT_EQ("SECRET", p.classification);
    EXPECT_EQ(0u, countOf(echo, "Did not understand")) << echo;
  }
}

// Booleans are "TRUE" in any letter case under every locale (a Turkish one folds 'I' and 'i'
// differently in the C library)
TEST_F(TLEPrefsTest, BooleansReadTheSameUnderATurkishLocale)
{
  // Copied into a string, because the next call of setlocale may overwrite the text that the
  // pointer leads to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_ALL, "tr_TR.UTF-8")) << "no tr_TR.UTF-8 locale: run scripts/install-deps.sh";
  TLEPrefs p;
  // The default is true, so without this the check below would pass even if the line had not been
  // read.
  p.centerSatellite = false;
  loadText(p, "TLE_DebugOutput true\nTLE_Append TrUe\nTLE_CenterSatellite tRUE\nTLE_AddFootprint TRUE\n"
    "TLE_RadarFreq 1234.5\n");
  // The locale belongs to the whole process, so it is put back before the checks, and the tests
  // that follow do not run under it.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(p.debugOutput);
  EXPECT_TRUE(p.append);
  EXPECT_TRUE(p.centerSatellite);
  EXPECT_TRUE(p.addFootprint);
  // Turkish writes decimals with a comma. Reading 1234.5 in full shows that numbers, too, are read
  // with a point whatever the locale.
  EXPECT_EQ(1234.5, p.radarFreq);
}

TEST_F(TLEPrefsTest, LoadingStoresTheNewNameInTheRegistry)
{
  TLEPrefs p;
  p.configFile = "previous.cfg";
  loadText(p, "TLE_ThreadTimer 3\n");
  EXPECT_EQ(lastPath_, p.configFile);
  EXPECT_EQ(p.configFile, registry().value("TLE_ConfigurationFile"));

  // An empty name empties both
  EXPECT_EQ(1, p.loadConfigFile(""));
  EXPECT_EQ("", p.configFile);
  // The key stays with an empty value and is not removed. Since value() alone might not tell the
  // two apart, its presence is checked as well.
  EXPECT_TRUE(registry().contains("TLE_ConfigurationFile"));
  EXPECT_EQ("", registry().value("TLE_ConfigurationFile"));
}

// Plain TEST without the fixture: these are free functions that work on their arguments and need
// no host.
TEST(TLEPrefsText, BooleansAndEmbeddedSpaces)
{
  EXPECT_EQ("TRUE", boolStr(true));
  EXPECT_EQ("FALSE", boolStr(false));
  EXPECT_EQ("", handleEmbeddedSpaces({}));
  EXPECT_EQ("", handleEmbeddedSpaces({ "KEY" }));
  EXPECT_EQ("a", handleEmbeddedSpaces({ "KEY", "a" }));
  // The list is a line split into words. The first is the key and is left out, and the others are
  // joined with one blank each, which is why several blanks in a file name come back as one.
  EXPECT_EQ("a b c", handleEmbeddedSpaces({ "KEY", "a", "b", "c" }));
}

TEST(TLEPrefsText, CountsAreTruncatedIntoTheIntRange)
{
  EXPECT_EQ(3600, truncatedToInt(3600.9));
  // Cut towards zero, not rounded down, which would give -3.
  EXPECT_EQ(-2, truncatedToInt(-2.7));
  EXPECT_EQ(0, truncatedToInt(std::nan("")));
  // In C++ converting a double outside the range of int is undefined, so values beyond it must
  // give the nearest limit, and a value that is not a number gives 0.
  EXPECT_EQ(2147483647, truncatedToInt(1e30));
  // Written as a subtraction because 2147483648 does not fit an int, so with a minus sign in front
  // it would have a wider type.
  EXPECT_EQ(-2147483647 - 1, truncatedToInt(-1e30));
}
