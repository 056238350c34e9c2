// The configuration file: one table of lines, each with the member it sets and the
// echo line printed (or "Did not understand: "), and the file-level cases: missing
// files, line ends, comments, file order and model files named in it.

#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/tests/NotAFile.h"
#include "core/NumberText.h"
#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using DISPlugin::DISPrefs;

// A stream prints six significant digits by default, so 1712345678.25 would come out as
// 1.71235e+09. The offset time row uses realText with six decimals for its member for that reason,
// while its echo shows the short form.
std::string text(double v)
{
  std::ostringstream s;
  s << v;
  return s.str();
}

// Every member is turned into text, so that one column of the table can hold numbers, booleans and
// strings alike. std::to_string writes a boolean as 1 or 0.
typedef std::function<std::string(const DISPrefs&)> Member;

// A port keeps its low 16 bits: 70000 - 65536 = 4464. The echo shows the stored value, not the one
// in the file.
const Member kPort = [](const DISPrefs& p) { return std::to_string(p.port); };
// A negative number wraps around in the same way, so -1 is stored and echoed as 65535.
const Member kTtl = [](const DISPrefs& p) { return std::to_string(p.ttl); };
// The rate is held between 1 and 100: 0 becomes 1 and 250 becomes 100. A negative one such as -3
// ends at the upper bound, not the lower one.
const Member kTimer = [](const DISPrefs& p) { return std::to_string(p.threadTimer); };
// The reference position is read strictly. "12abc" leaves the default of 33.0267 in place and
// prints nothing, whereas the platform timeout takes "abc" as 0 and echoes it. A leading plus sign
// is accepted.
const Member kLatitude = [](const DISPrefs& p) { return text(p.referenceLatitude); };
// Only the word TRUE, in any letter case, switches a boolean on. "1" is read as FALSE and is still
// echoed as a line that was understood.
const Member kDebug = [](const DISPrefs& p) { return std::to_string(p.debugOutput); };
// The value may have several words, which are joined by single blanks: "TOP    SECRET" is stored
// as "TOP SECRET". Tabs around it are dropped.
const Member kClassification = [](const DISPrefs& p) { return p.classification; };
// The colour is read as hexadecimal with or without 0x, and compared here in decimal: 0x00ff0080
// is 255 * 65536 + 128 = 16711808.
const Member kColor = [](const DISPrefs& p) { return std::to_string(p.classificationColor); };
// This keyword may stand alone, which stores an empty interface, and words after the first value
// are ignored. DIS_Ip without a value and DIS_Port with two are not understood instead.
const Member kIface = [](const DISPrefs& p) { return p.networkInterface; };
// A boolean line takes exactly one value. "TRUE FALSE" is rejected as a whole, so the member stays
// at 0 rather than taking the first word.
const Member kOverlay = [](const DISPrefs& p) { return std::to_string(p.messageOverlay); };
// The loader does not accept a line for this member, so it keeps its default of 1 although the
// line asks for 0.
const Member kAnimated = [](const DISPrefs& p) { return std::to_string(p.displayAnimatedLines); };
// A file cannot rename itself: the line is not understood, and the member holds the path that was
// loaded.
const Member kConfigurationFile = [](const DISPrefs& p) { return p.configurationFile; };

// For lines that are ignored or not understood, value is the default of a new DISPrefs, such as
// 3000 for the port. This shows that the line changed nothing.
struct LineRow
{
  const char* line;
  Member member;
  // The text "(this file)" stands for the path of the temporary file, which is not known until the
  // test runs.
  const char* value;  // the member afterwards
  const char* echo;   // what standard output shows
};

// GoogleTest finds this function by argument-dependent lookup and names a failing row by its line.
// Without it the row would be printed as raw bytes.
void PrintTo(const LineRow& row, std::ostream* out) { *out << '"' << row.line << '"'; }

// A '#' makes a comment only in the first word of a line: "DIS_Port# 5000" is skipped in silence,
// while "SECRET # note" is a value and keeps its '#'. Keywords are matched with their letter case,
// so "dis_port" is not understood. Such a line is quoted after an empty line, and its control
// bytes are written as \x1B and the like so that they cannot act on a terminal.
const LineRow kLines[] = {
    {"DIS_Ip 10.1.2.3", [](const DISPrefs& p) { return p.ipAddress; }, "10.1.2.3", " DIS IP: 10.1.2.3\n"},
    {"DIS_Port 70000", kPort, "4464", " DIS Port: 4464\n"},
    {"DIS_Port 3001", kPort, "3001", " DIS Port: 3001\n"},
    {"DIS_TTL 32", kTtl, "32", " DIS TTL: 32\n"},
    {"DIS_TTL -1", kTtl, "65535", " DIS TTL: 65535\n"},
    {"DIS_IFace", kIface, "", " DIS IFace: \n"},
    {"DIS_IFace 10.0.0.5 extra", kIface, "10.0.0.5", " DIS IFace: 10.0.0.5\n"},
    {"DIS_PublisherTimeout 30", [](const DISPrefs& p) { return text(p.publisherTimeout); }, "30",
     " Publisher Timeout: 30\n"},
    {"DIS_PlatformTimeout abc", [](const DISPrefs& p) { return text(p.platformTimeout); }, "0",
     " Platform Timeout: 0\n"},
    {"DIS_EmissionTimeout 15.5", [](const DISPrefs& p) { return text(p.emissionTimeout); }, "15.5",
     " Emission Timeout: 15.5\n"},
    {"DIS_PlatformDataLimit 0", [](const DISPrefs& p) { return text(p.platformDataLimit); }, "0",
     " Platform Data Limit: 0\n"},
    {"DIS_ExerciseIdFilter 7", [](const DISPrefs& p) { return std::to_string(p.exerciseIdFilter); }, "7",
     " Exercise ID Filter: 7\n"},
    {"DIS_ThreadTimer 0", kTimer, "1", " Thread Timer: 1\n"},
    {"DIS_ThreadTimer 250", kTimer, "100", " Thread Timer: 100\n"},
    {"DIS_ThreadTimer -3", kTimer, "100", " Thread Timer: 100\n"},
    {"DIS_ThreadTimer 20", kTimer, "20", " Thread Timer: 20\n"},
    {"DIS_DebugOutput true", kDebug, "1", " Debug Output: TRUE\n"},
    {"DIS_DebugOutput 1", kDebug, "0", " Debug Output: FALSE\n"},
    {"DIS_AppendScenario TrUe", [](const DISPrefs& p) { return std::to_string(p.appendScenario); }, "1",
     " Append Scenario: TRUE\n"},
    {"DIS_UseTimeOfArrival TRUE", [](const DISPrefs& p) { return std::to_string(p.useTimeOfArrival); }, "1",
     " Use Time Of Arrival: TRUE\n"},
    {"DIS_MessageOverlay TRUE", kOverlay, "1", " Message Overlay: TRUE\n"},
    // A strict real that is not a number drops the line without a word.
    {"DIS_ReferenceLatitude 12abc", kLatitude, "33.0267", ""},
    {"DIS_ReferenceLatitude +12.5", kLatitude, "12.5", " Reference Latitude: 12.5\n"},
    {"DIS_ReferenceLongitude -100.25", [](const DISPrefs& p) { return text(p.referenceLongitude); }, "-100.25",
     " Reference Longitude: -100.25\n"},
    {"DIS_ReferenceAltitude 1e3", [](const DISPrefs& p) { return text(p.referenceAltitude); }, "1000",
     " Reference Altitude: 1000\n"},
    {"DIS_OffsetTime 1712345678.25", [](const DISPrefs& p) { return korvCore::realText(p.offsetTime, 'f', 6); },
     "1712345678.250000", " Offset Time: 1.71235e+09\n"},
    {"DIS_OffsetTime yesterday", [](const DISPrefs& p) { return text(p.offsetTime); }, "0", ""},
    {"DIS_ReferenceYear 2024", [](const DISPrefs& p) { return std::to_string(p.referenceYear); }, "2024",
     " Reference Year: 2024\n"},
    {"DIS_ClassificationColor 00ff0080", kColor, "16711808", " Classification Color: 0x00ff0080\n"},
    {"DIS_ClassificationColor 0x00FF0080", kColor, "16711808", " Classification Color: 0x00ff0080\n"},
    {"DIS_Classification TOP    SECRET", kClassification, "TOP SECRET", " Classification: TOP SECRET\n"},
    {"DIS_Classification SECRET # note", kClassification, "SECRET # note", " Classification: SECRET # note\n"},
    {"DIS_Classification\tSECRET\t", kClassification, "SECRET", " Classification: SECRET\n"},
    {"DIS_AnimatedLineSpeed 3", [](const DISPrefs& p) { return std::to_string(p.animatedLineSpeed); }, "3",
     " Animated Line Speed: 3\n"},
    {"DIS_AnimatedLineWidth 4", [](const DISPrefs& p) { return std::to_string(p.animatedLineWidth); }, "4",
     " Animated Line Width: 4\n"},
    {"DIS_AnimatedLineSegments 9", [](const DISPrefs& p) { return std::to_string(p.animatedLineSegments); }, "9",
     " Animated Line Arc Segments: 9\n"},
    {"DIS_AnimatedLineDistance 500", [](const DISPrefs& p) { return std::to_string(p.animatedLineDistance); },
     "500", " Max Display Distance: 500\n"},
    {"DIS_WeaponPersistence 25", [](const DISPrefs& p) { return std::to_string(p.weaponPersistence); }, "25",
     " Weapon Persistence: 25\n"},
    {"DIS_DefaultModel my  model.png", [](const DISPrefs& p) { return p.defaultModel; }, "my model.png",
     " Default Model: my model.png\n"},
    {"DIS_DefaultGroundModel tank", [](const DISPrefs& p) { return p.defaultGroundModel; }, "tank",
     " Default Ground Model: tank\n"},
    {"DIS_DefaultAirModel jet", [](const DISPrefs& p) { return p.defaultAirModel; }, "jet",
     " Default Air Model: jet\n"},
    {"DIS_DefaultSurfaceModel ship", [](const DISPrefs& p) { return p.defaultSurfaceModel; }, "ship",
     " Default Surface Model: ship\n"},
    {"DIS_DefaultSubsurfaceModel sub", [](const DISPrefs& p) { return p.defaultSubsurfaceModel; }, "sub",
     " Default Subsurface Model: sub\n"},
    {"DIS_DefaultSpaceModel sat", [](const DISPrefs& p) { return p.defaultSpaceModel; }, "sat",
     " Default Space Model: sat\n"},
    {"DIS_DefaultDetonationModel boom.png", [](const DISPrefs& p) { return p.defaultDetonationModel; },
     "boom.png", " Default Detonation Model: boom.png\n"},
    // The rule file is stored without an echo.
    {"RuleFile my rules.rul", [](const DISPrefs& p) { return p.ruleFile; }, "my rules.rul", ""},
    // Lines that are not understood are shown and skipped.
    {"dis_port 3000", kPort, "3000", "\nDid not understand: dis_port 3000\n"},
    {"DIS_Port 3000 4000", kPort, "3000", "\nDid not understand: DIS_Port 3000 4000\n"},
    {"DIS_Ip", [](const DISPrefs& p) { return p.ipAddress; }, "127.0.0.1", "\nDid not understand: DIS_Ip\n"},
    {"DIS_MessageOverlay TRUE FALSE", kOverlay, "0", "\nDid not understand: DIS_MessageOverlay TRUE FALSE\n"},
    {"DIS_DisplayAnimatedLines 0", kAnimated, "1", "\nDid not understand: DIS_DisplayAnimatedLines 0\n"},
    {"DIS_ConfigurationFile other.cfg", kConfigurationFile, "(this file)",
     "\nDid not understand: DIS_ConfigurationFile other.cfg\n"},
    {"DIS_Thing 1", kPort, "3000", "\nDid not understand: DIS_Thing 1\n"},
    // A line of another kind of file is quoted with its control bytes escaped.
    {"DIS_Thing \x1b[2J\x07", kPort, "3000", "\nDid not understand: DIS_Thing \\x1B[2J\\x07\n"},
    // Comments, empty lines and lines of blanks are ignored.
    {"#DIS_Port 5000", kPort, "3000", ""},
    {"DIS_Port# 5000", kPort, "3000", ""},
    {"   # DIS_Port 5000", kPort, "3000", ""},
    {"", kPort, "3000", ""},
    {"   \t ", kPort, "3000", ""},
};

class ConfigFileLines : public korvStandin::HostFixture, public ::testing::WithParamInterface<LineRow>
{
};

// Each row gets a file of its own with that single line and new preferences, so no row depends on
// another or on the order in which they run.
TEST_P(ConfigFileLines, SetTheirMemberAndEcho)
{
  const LineRow& row = GetParam();
  kestrixTest::TempDir dir;
  const std::string file = dir.write("one.cfg", std::string(row.line) + "\n");
  DISPrefs prefs;
  std::string echo;
  {
    // The capture ends with this block. The echo has to be taken inside it, and the expectations
    // come after it so that their own output goes to the real standard output.
    kestrixTest::StdoutCapture out;
    // The result tells whether the file could be read, not whether its lines made sense. It is 0
    // for the rows that are not understood, too.
    EXPECT_EQ(0, prefs.loadConfigFile(file));
    echo = out.text();
  }
  const std::string expected = std::string(row.value) == "(this file)" ? file : row.value;
  EXPECT_EQ(expected, row.member(prefs));
  EXPECT_EQ(row.echo, echo);
  // The name of the file is kept for every row, even when its only line is empty, a comment or not
  // understood.
  EXPECT_EQ(file, prefs.configurationFile);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigFileLines, ::testing::ValuesIn(kLines));

class ConfigFile : public korvStandin::HostFixture
{
protected:
  korvStandin::HostRegistry& reg() { return kestrixTest::registry(host()); }
};

TEST_F(ConfigFile, CarriageReturnLineEndsReadTheSame)
{
  DISPrefs plain, crlf;
  std::string plainEcho, crlfEcho;
  {
    kestrixTest::StdoutCapture out;
    EXPECT_EQ(0, plain.loadConfigFile(kestrixTest::dataPath("config/site_lf.cfg")));
    plainEcho = out.text();
  }
  {
    kestrixTest::StdoutCapture out;
    EXPECT_EQ(0, crlf.loadConfigFile(kestrixTest::dataPath("config/site_crlf.cfg")));
    crlfEcho = out.text();
  }
  // Two loads that failed in the same way would also agree with each other. The fixed values below
  // rule that out.
  EXPECT_EQ(plainEcho, crlfEcho);
  EXPECT_EQ(4464, crlf.port);
  EXPECT_EQ("TOP SECRET", crlf.classification);
  EXPECT_EQ(0x00FF0080u, crlf.classificationColor);
  EXPECT_TRUE(crlf.messageOverlay);
  EXPECT_EQ(plain.port, crlf.port);
  EXPECT_EQ(plain.classification, crlf.classification);
  EXPECT_EQ(plain.messageOverlay, crlf.messageOverlay);
  EXPECT_EQ(plain.threadTimer, crlf.threadTimer);
}

// An editor's UTF-8 byte-order mark in front of the first line is no part of its
// keyword, with either line end; the first line is read like every other.
TEST_F(ConfigFile, AByteOrderMarkAtTheStartIsSkipped)
{
  struct Row
  {
    const char* what;
    const char* bytes;
  };
  // The literals are split after \xBF because a hexadecimal escape takes in every hexadecimal
  // digit that follows, and the D of DIS_Ip is one.
  const Row rows[] = {
      {"mark, LF", "\xEF\xBB\xBF" "DIS_Ip 10.1.2.3\nDIS_Port 4000\n"},
      {"mark, CRLF", "\xEF\xBB\xBF" "DIS_Ip 10.1.2.3\r\nDIS_Port 4000\r\n"},
      {"mark, no final line end", "\xEF\xBB\xBF" "DIS_Ip 10.1.2.3\r\nDIS_Port 4000"},
      {"no mark", "DIS_Ip 10.1.2.3\r\nDIS_Port 4000\r\n"},
  };
  kestrixTest::TempDir dir;
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.what);
    const std::string file = dir.write("bom.cfg", row.bytes);
    // The file name is reused for every row, but the preferences are new, so the values of an
    // earlier row cannot satisfy the checks of a later one.
    DISPrefs prefs;
    kestrixTest::StdoutCapture out;
    EXPECT_EQ(0, prefs.loadConfigFile(file));
    EXPECT_EQ("10.1.2.3", prefs.ipAddress);
    EXPECT_EQ(4000, prefs.port);
    // If the mark stayed on the keyword, the first line would be reported as not understood and
    // the address would keep its default.
    EXPECT_EQ(" DIS IP: 10.1.2.3\n DIS Port: 4000\n", out.text());
  }
  // Only a mark at the very start is one: later in the file it is part of the line,
  // and the message names it, as the line would look like a good one else.
  const std::string later = dir.write("later.cfg", "DIS_Port 4000\n\xEF\xBB\xBF" "DIS_Ip 10.1.2.3\n");
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  // The load still succeeds. The first line sets the port, and only the line with the stray mark
  // is passed over, so the address stays at 127.0.0.1.
  EXPECT_EQ(0, prefs.loadConfigFile(later));
  EXPECT_EQ("127.0.0.1", prefs.ipAddress);
  EXPECT_EQ(" DIS Port: 4000\n\nDid not understand: \\u{FEFF}DIS_Ip 10.1.2.3\n", out.text());
}

// Booleans are "TRUE" in any letter case under every locale: a Turkish one folds
// 'I'/'i' differently in the C library.
TEST_F(ConfigFile, BooleansReadTheSameUnderATurkishLocale)
{
  // The locale must be in force before the file is loaded, and the guard keeps it for the rest of
  // the test.
  kestrixTest::ScopedLocale turkish("tr_TR.UTF-8");
  // Without this check the test would run under the previous locale on a machine that lacks the
  // Turkish one, and pass without having tried anything.
  ASSERT_TRUE(turkish.ok()) << "no tr_TR.UTF-8 locale: run scripts/install-deps.sh";
  kestrixTest::TempDir dir;
  const std::string file =
      dir.write("tr.cfg", "DIS_DebugOutput true\nDIS_AppendScenario TrUe\nDIS_MessageOverlay tRUE\n"
                          "DIS_UseTimeOfArrival TRUE\nDIS_ReferenceLatitude 12.5\n");
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  EXPECT_EQ(0, prefs.loadConfigFile(file));
  EXPECT_TRUE(prefs.debugOutput);
  EXPECT_TRUE(prefs.appendScenario);
  EXPECT_TRUE(prefs.messageOverlay);
  EXPECT_TRUE(prefs.useTimeOfArrival);
  // Turkish writes the decimal separator as a comma. A conversion that followed the locale would
  // stop at the point of 12.5.
  EXPECT_EQ(12.5, prefs.referenceLatitude);
}

TEST_F(ConfigFile, LaterLinesWinAndUnnamedPreferencesStay)
{
  kestrixTest::TempDir dir;
  const std::string file = dir.write("a.cfg", "DIS_Port 4000\nDIS_TTL 8\nDIS_Port 4001\n");
  DISPrefs prefs;
  // A value that differs from what the file could set is put in first, to show that loading does
  // not reset the members the file leaves out.
  prefs.emissionTimeout = 30.0;
  kestrixTest::StdoutCapture out;
  EXPECT_EQ(0, prefs.loadConfigFile(file));
  EXPECT_EQ(4001, prefs.port);
  EXPECT_EQ(8, prefs.ttl);
  EXPECT_EQ(30.0, prefs.emissionTimeout);
  // Each line is applied and echoed as it is met, so the port appears twice although only 4001
  // remains.
  EXPECT_EQ(" DIS Port: 4000\n DIS TTL: 8\n DIS Port: 4001\n", out.text());
}

TEST_F(ConfigFile, TwoModelFileLinesLoadBothAndTheSecondWins)
{
  kestrixTest::TempDir dir;
  // The first file has a second entry, the tank, which the other file lacks. It tells replacing
  // apart from merging.
  const std::string first = dir.write("first.dis", "DIS 1.2.225.1.1.3.0 f-16\nDIS 1.1.225.0.0.0.0 tank\n");
  const std::string second = dir.write("second.dis", "DIS 1.2.225.1.1.3.0 f-15\n");
  const std::string file = dir.write("a.cfg", "DIS_ModelFile " + first + "\nDIS_ModelFile " + second + "\n");
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  EXPECT_EQ(0, prefs.loadConfigFile(file));
  EXPECT_EQ(second, prefs.modelFile);
  EXPECT_EQ(second, reg().value("DIS_ModelFile"));
  // Only the entry of the second file is left. Each load replaces the whole mapping, so the tank
  // is gone and f-15 does not merely override f-16.
  const std::map<std::string, std::string> expected = {{"K:1D:2C:225C:1S:1S:3E:0", "f-15"}};
  EXPECT_EQ(expected, prefs.entityModels);
  // A model file line has no echo on standard output. It is told through the notices below.
  EXPECT_EQ("", out.text());
  const std::vector<std::string> info = kestrixTest::notices(host(), 5);
  // The first of the three notices is the one about the configuration file itself, so the mapping
  // files are found at 1 and 2.
  ASSERT_EQ(3u, info.size());
  EXPECT_EQ("Loading DIS mapping file: \"" + first + "\"\n", info[1]);
  EXPECT_EQ("Loading DIS mapping file: \"" + second + "\"\n", info[2]);
}

TEST_F(ConfigFile, AnOpenedFileIsNamedInTheRegistryAtOnce)
{
  kestrixTest::TempDir dir;
  const std::string file = dir.write("a.cfg", "DIS_Port 4000\n");
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  EXPECT_EQ(0, prefs.loadConfigFile(file));
  // No save of the preferences is called in this test: loading alone has to write the name to the
  // registry.
  EXPECT_EQ(file, reg().value("DIS_ConfigurationFile"));
  EXPECT_EQ(std::vector<std::string>{"Loading configuration file: \"" + file + "\"\n"},
            kestrixTest::notices(host(), 5));
}

TEST_F(ConfigFile, AMissingFileChangesNothingAndWritesNothing)
{
  kestrixTest::TempDir dir;
  const std::string good = dir.write("good.cfg", "DIS_Port 4000\n");
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  // A good file is loaded first, so the failed loads below have a name, a registry entry and a
  // port that they could spoil.
  ASSERT_EQ(0, prefs.loadConfigFile(good));
  const std::string missing = dir.path("missing.cfg");
  EXPECT_EQ(1, prefs.loadConfigFile(missing));
  EXPECT_EQ(good, prefs.configurationFile);
  EXPECT_EQ(good, reg().value("DIS_ConfigurationFile"));
  EXPECT_EQ(4000, prefs.port);
  EXPECT_EQ(std::vector<std::string>{"Cannot find file: \"" + missing + "\"\n"}, kestrixTest::notices(host(), 2));
  // A file that is there but cannot be read is not "missing": the reason is told.
  EXPECT_EQ(1, prefs.loadConfigFile(dir.path()));
  // The notices of this severity add up over the test. Each refusal in this process adds one, and
  // the checks look at the newest index: 1 for the folder, 2 for the pipe and 3 for the locked
  // file.
  std::vector<std::string> errors = kestrixTest::notices(host(), 2);
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ("Cannot read the DIS configuration file \"" + dir.path() + "\": it is a folder, not a file\n",
            errors[1]);
  // A pipe is never opened (the host would wait for a writer).
  const std::string pipe = dir.path("pipe.cfg");
  ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
  EXPECT_EQ(1, prefs.loadConfigFile(pipe));
  errors = kestrixTest::notices(host(), 2);
  ASSERT_EQ(3u, errors.size());
  EXPECT_EQ("Cannot read the DIS configuration file \"" + pipe + "\": it is a named pipe, not a file\n", errors[2]);
  EXPECT_EQ(good, prefs.configurationFile);
  EXPECT_EQ(4000, prefs.port);
  // Each thing that is no file, the configuration and the model mapping alike, refused
  // by name at once (tried in a child process that must answer within a second).
  for (const korvTest::NotAFile& thing : korvTest::notFiles(dir.path()))
  {
    // The child can hand back only text, so both results and both messages are packed into one
    // string. What it does to its copy of the host is not seen here, which is why the locked file
    // below is the fourth error and not a later one.
    const std::string said = korvTest::withinASecond([&] {
      DISPrefs tried;
      const int config = tried.loadConfigFile(thing.path);
      const std::vector<std::string> told = kestrixTest::notices(host(), 2);
      ::testing::internal::CaptureStderr();
      // The refusal of a model file is read from standard error, where it carries the prefix "DIS:
      // ". The one for the configuration is taken from the notices.
      const int models = tried.loadModels(thing.path);
      const std::string modelsTold = ::testing::internal::GetCapturedStderr();
      // The string starts with the two return values, so "11" means that both loads were refused.
      // An empty list of notices is turned into empty text, because back() must not be called on
      // it.
      return std::to_string(config) + std::to_string(models) + "|" + (told.empty() ? std::string() : told.back()) +
             "|" + modelsTold;
    });
    EXPECT_EQ("11|Cannot read the DIS configuration file \"" + thing.path + "\": it " + thing.refusal +
                  "\n|DIS: Cannot read the DIS model mapping file \"" + thing.path + "\": it " + thing.refusal + "\n",
              said)
        << thing.kind;
  }
  // Without read permission (not for root, who reads every file).
  if (::geteuid() != 0)
  {
    const std::string locked = dir.write("locked.cfg", "DIS_Port 5000\n");
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0));
    EXPECT_EQ(1, prefs.loadConfigFile(locked));
    errors = kestrixTest::notices(host(), 2);
    ASSERT_EQ(4u, errors.size());
    EXPECT_EQ("Cannot read the DIS configuration file \"" + locked + "\": it cannot be read (permission denied)\n",
              errors[3]);
  }
}

// A configuration saved as UTF-16 (Notepad's "Unicode", either byte order, or an
// editor's "UTF-16 LE/BE" without the byte-order mark) is refused in one sentence; no
// line of it is echoed, and nothing changes.
TEST_F(ConfigFile, AUtf16FileIsRefusedInOneSentence)
{
  kestrixTest::TempDir dir;
  // Its first line a person's, with a quotation mark beyond Latin-1 (U+2019, here as
  // the byte 0x01 standing for it in the text below).
  const std::string text = "# Kai\x01s DIS settings\r\nDIS_Port 4000\r\nDIS_Ip 10.1.2.3\r\nDIS_TTL 8\r\n";
  // The forms run through both byte orders, first with a mark and then without: 0 and 2 are
  // little-endian, 1 and 3 are big-endian.
  for (const int form : {0, 1, 2, 3})
  {
    const bool bigEndian = form % 2 == 1;
    const bool marked = form < 2;
    SCOPED_TRACE(std::string(bigEndian ? "big-endian" : "little-endian") + (marked ? "" : " without a mark"));
    std::string bytes = !marked ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text)
      bytes += c == '\x01' ? (bigEndian ? std::string("\x20\x19") : std::string("\x19\x20"))
                           : bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    const std::string file = dir.write("u16.cfg", bytes);
    // All four passes use the same host, and the last check wants exactly one notice. Those of the
    // pass before have to be cleared.
    host().family<korvStandin::CommonCoreFamily>()->notifications().clear();
    DISPrefs prefs;
    kestrixTest::StdoutCapture out;
    EXPECT_EQ(1, prefs.loadConfigFile(file));
    EXPECT_EQ("", out.text());
    EXPECT_EQ(3000, prefs.port);
    EXPECT_EQ("", prefs.configurationFile);
    // The key must be absent, not just empty: a refused file leaves no trace in the registry.
    EXPECT_FALSE(reg().contains("DIS_ConfigurationFile"));
    EXPECT_EQ(std::vector<std::string>{"Cannot read the DIS configuration file \"" + file +
                                       "\": it is UTF-16 text; save it as UTF-8\n"},
              kestrixTest::allNotices(host()));
  }
}

TEST_F(ConfigFile, ASingleBlankNameFailsQuietly)
{
  DISPrefs prefs;
  // A single blank fails like a missing file but without the "Cannot find file" notice, and it
  // does not touch the registry.
  EXPECT_EQ(1, prefs.loadConfigFile(" "));
  EXPECT_TRUE(kestrixTest::allNotices(host()).empty());
  EXPECT_FALSE(reg().contains("DIS_ConfigurationFile"));
}

TEST_F(ConfigFile, AnEmptyNameForgetsTheFile)
{
  DISPrefs prefs;
  prefs.configurationFile = "old.cfg";
  // The old name is put in both places, since the load has to clear the member as well as the
  // registry value.
  reg().setValue("DIS_ConfigurationFile", "old.cfg");
  // The result is 1 because nothing was loaded, yet this call does change state. The key stays in
  // the registry with an empty value, unlike after the single blank above.
  EXPECT_EQ(1, prefs.loadConfigFile(""));
  EXPECT_EQ("", prefs.configurationFile);
  EXPECT_TRUE(reg().contains("DIS_ConfigurationFile"));
  EXPECT_EQ("", reg().value("DIS_ConfigurationFile"));
}

TEST(EmbeddedSpaces, JoinTheValueTokens)
{
  EXPECT_EQ("", DISPlugin::handleEmbeddedSpaces({}));
  // The first token is the keyword and is left out of the result, so a line with a keyword alone
  // gives an empty value, just as no tokens do.
  EXPECT_EQ("", DISPlugin::handleEmbeddedSpaces({"KEY"}));
  EXPECT_EQ("a", DISPlugin::handleEmbeddedSpaces({"KEY", "a"}));
  // One blank goes between the tokens whatever stood there in the file, so runs of blanks inside a
  // value are not preserved.
  EXPECT_EQ("a b c", DISPlugin::handleEmbeddedSpaces({"KEY", "a", "b", "c"}));
  const std::vector<std::string> tokens = {"DIS_Classification", "TOP", "SECRET"};
  // Carriage returns and line feeds separate tokens like blanks and tabs do, so a line that ends
  // in CRLF leaves no stray byte on its last value.
  EXPECT_EQ(tokens, DISPlugin::splitTokens("  DIS_Classification \t TOP\r\nSECRET  "));
  // A line of nothing but separators gives no tokens at all, not one empty token.
  EXPECT_TRUE(DISPlugin::splitTokens(" \t\r\n").empty());
}
}
