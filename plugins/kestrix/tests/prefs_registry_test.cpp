// The preferences in the host registry: the keys and their default texts, reading
// registry texts, the exact offset time, the guarded timer rate and the order in
// which the registry's model and configuration files load.

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "plugins/kestrix/DISPrefs.h"
#include "plugins/kestrix/tests/KestrixTest.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using DISPlugin::DISPrefs;

// Passes preferences through the host's registry as texts and checks what arrives on the other
// side. The fixture supplies a bound host, and reg() is the window through which tests plant texts
// before a load or inspect them after a save. Round-trip tests save from one DISPrefs and load
// into another, so a value that differs from the defaults can only have come through the registry.
// A table-driven suite sends one text per row through the same load, and the last tests add
// temporary files and read the host's notices to see what was loaded and when.
class PrefsRegistry : public korvStandin::HostFixture
{
protected:
  // Looked up through host() at each call, not stored, so a test that unbinds the host must bind
  // it again before calling this.
  korvStandin::HostRegistry& reg() { return kestrixTest::registry(host()); }
};

// What saving the defaults writes: every key, with its default.
const std::map<std::string, std::string> kDefaultTexts = {
    {"DIS_Ip", "127.0.0.1"},
    {"DIS_Port", "3000"},
    {"DIS_IFace", ""},
    {"DIS_TTL", "1"},
    {"DIS_PlatformTimeout", "900"},
    {"DIS_EmissionTimeout", "12"},
    {"DIS_PlatformDataLimit", "600"},
    {"DIS_ExerciseIdFilter", "0"},
    {"DIS_DebugOutput", "0"},
    {"DIS_AppendScenario", "0"},
    {"DIS_PublisherTimeout", "60"},
    {"DIS_UseTimeOfArrival", "0"},
    {"DIS_ReferenceYear", "1970"},
    {"DIS_ClassificationColor", "0x00ff0080"},
    {"DIS_Classification", "UNCLASSIFIED"},
    {"DIS_ThreadTimer", "5"},
    {"DIS_DefaultModel", "UnknownV_U.png"},
    {"DIS_DefaultGroundModel", "m1a2_abrams"},
    {"DIS_DefaultAirModel", "f-22a_raptor"},
    {"DIS_DefaultSurfaceModel", "uss_arleigh_burke_class_ddg"},
    {"DIS_DefaultSubsurfaceModel", "uss_los_angeles_ssn_688"},
    {"DIS_DefaultSpaceModel", "SBIRS"},
    {"DIS_DefaultDetonationModel", "explosion_0.png"},
    {"DIS_DisplayAnimatedLines", "1"},
    {"DIS_AnimatedLineSpeed", "10"},
    {"DIS_AnimatedLineWidth", "2"},
    {"DIS_AnimatedLineSegments", "5"},
    {"DIS_AnimatedLineDistance", "1000"},
    {"DIS_WeaponPersistence", "10"},
    {"DIS_ReferenceLatitude", "33.026669"},
    {"DIS_ReferenceLongitude", "-118.578636"},
    {"DIS_ReferenceAltitude", "0"},
    {"DIS_OffsetTime", "0"},
    {"DIS_MessageOverlay", "0"},
    {"RuleFile", ""},
    {"DIS_ModelFile", ""},
    {"DIS_ConfigurationFile", ""},
};

TEST_F(PrefsRegistry, SavingTheDefaultsWritesTheThirtySevenKeys)
{
  DISPrefs prefs;
  prefs.saveToRegistry();
  // The number is checked apart from the contents, so adding or removing a preference means
  // changing both the table and this count.
  EXPECT_EQ(37u, kDefaultTexts.size());
  // Comparing whole maps catches an extra key as well as a missing one or a changed text, such as
  // a colour written without its leading zeros.
  EXPECT_EQ(kDefaultTexts, reg().values());
  // Nothing names a configuration file: no notice.
  EXPECT_TRUE(kestrixTest::allNotices(host()).empty());
}

TEST_F(PrefsRegistry, TheDefaultsReadBackFromWhatWasSaved)
{
  DISPrefs saved;
  saved.saveToRegistry();
  DISPrefs loaded;
  // A new DISPrefs already holds the defaults, so these members are first set to something else;
  // otherwise the checks on them would pass even if the load did nothing.
  loaded.referenceLatitude = 0.0;
  loaded.referenceLongitude = 0.0;
  loaded.classificationColor = 0;
  loaded.loadFromRegistry();
  EXPECT_EQ(33.026669, loaded.referenceLatitude);
  EXPECT_EQ(-118.578636, loaded.referenceLongitude);
  EXPECT_EQ(0x00FF0080u, loaded.classificationColor);
  EXPECT_EQ(3000, loaded.port);
  EXPECT_TRUE(loaded.displayAnimatedLines);
}

TEST_F(PrefsRegistry, SavingANamedConfigurationFileSaysSo)
{
  DISPrefs prefs;
  prefs.configurationFile = "/tmp/site.cfg";
  prefs.saveToRegistry();
  EXPECT_EQ("/tmp/site.cfg", reg().value("DIS_ConfigurationFile"));
  // The notice must be the sole one listed under 6; loading notices are looked up under 5 in the
  // tests further down.
  EXPECT_EQ(std::vector<std::string>{"Saved DIS config file to registry: /tmp/site.cfg\n"},
            kestrixTest::notices(host(), 6));
}

TEST_F(PrefsRegistry, ResetKeepsTheMappingsTheModelFileAndTheEngine)
{
  DISPrefs prefs;
  prefs.entityModels["K:1D:2C:225C:1S:1S:3E:0"] = "f-16";
  prefs.modelFile = "models.dis";
  // The engine is only compared as an address here, so the address of prefs itself serves as a
  // recognisable non-null pointer. It must not be dereferenced.
  auto* engine = reinterpret_cast<DISPlugin::DISPluginEngine*>(&prefs);
  prefs.engine = engine;
  // These values differ from the defaults, so the checks can tell a reset member from a kept one:
  // port must go from 4000 back to 3000, while modelFile stays "models.dis".
  prefs.port = 4000;
  prefs.configurationFile = "a.cfg";
  prefs.ruleFile = "a.rul";
  prefs.networkInterface = "10.0.0.5";
  prefs.referenceLatitude = 1.0;
  prefs.debugOutput = true;
  prefs.resetPrefs();
  // If the reset had emptied the map, operator[] would insert an empty string and the comparison
  // would fail on "" instead of throwing.
  EXPECT_EQ("f-16", prefs.entityModels["K:1D:2C:225C:1S:1S:3E:0"]);
  EXPECT_EQ("models.dis", prefs.modelFile);
  EXPECT_EQ(engine, prefs.engine);
  EXPECT_EQ(3000, prefs.port);
  EXPECT_EQ("", prefs.configurationFile);
  EXPECT_EQ("", prefs.ruleFile);
  EXPECT_EQ("", prefs.networkInterface);
  EXPECT_DOUBLE_EQ(33.026669, prefs.referenceLatitude);
  EXPECT_FALSE(prefs.debugOutput);
  // The pointer does not lead to a real engine, so it is cleared before prefs is destroyed.
  prefs.engine = nullptr;
  // Reset writes nothing.
  EXPECT_TRUE(reg().values().empty());
}

// Uses the stream's default format, six significant digits without trailing zeros: 900.0 gives
// "900", where std::to_string would give "900.000000".
std::string text(double v)
{
  std::ostringstream s;
  s << v;
  return s.str();
}

struct RegistryRow
{
  const char* key;
  const char* value;
  // Picks one member and turns it into text, so that rows for integers, doubles, booleans and
  // strings can share one table and one comparison.
  std::function<std::string(const DISPrefs&)> member;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RegistryRow. Failures then show the key and text instead of the struct's raw bytes.
void PrintTo(const RegistryRow& row, std::ostream* out) { *out << row.key << " = \"" << row.value << "\""; }

// The expected numbers follow from the member's width and sign. Port 70000 wraps to 70000 - 65536
// = 4464, and a TTL of -1 becomes 65535, while the exercise filter is signed and keeps -4. A timer
// rate of -3 ends at 100, not 1, because it counts as a large unsigned number when the limits are
// applied. The colour 0xff000080 is 4278190208, above the largest signed 32-bit value. With paths
// that cannot be opened, the model file's name is kept but the configuration file's stays empty.
const RegistryRow kRegistryRows[] = {
    // Integers are read signed and kept in the member's 16 bits.
    {"DIS_Port", "70000", [](const DISPrefs& p) { return std::to_string(p.port); }, "4464"},
    {"DIS_Port", "3001", [](const DISPrefs& p) { return std::to_string(p.port); }, "3001"},
    {"DIS_TTL", "-1", [](const DISPrefs& p) { return std::to_string(p.ttl); }, "65535"},
    {"DIS_ExerciseIdFilter", "-4", [](const DISPrefs& p) { return std::to_string(p.exerciseIdFilter); }, "-4"},
    // A text that does not begin with a number reads 0; an empty one changes nothing.
    {"DIS_PlatformTimeout", "abc", [](const DISPrefs& p) { return text(p.platformTimeout); }, "0"},
    {"DIS_PlatformTimeout", "", [](const DISPrefs& p) { return text(p.platformTimeout); }, "900"},
    {"DIS_PlatformTimeout", "30.5", [](const DISPrefs& p) { return text(p.platformTimeout); }, "30.5"},
    {"DIS_EmissionTimeout", "15", [](const DISPrefs& p) { return text(p.emissionTimeout); }, "15"},
    // Booleans are decimal integers.
    {"DIS_DebugOutput", "true", [](const DISPrefs& p) { return std::to_string(p.debugOutput); }, "0"},
    {"DIS_DebugOutput", "2", [](const DISPrefs& p) { return std::to_string(p.debugOutput); }, "1"},
    {"DIS_DisplayAnimatedLines", "0", [](const DISPrefs& p) { return std::to_string(p.displayAnimatedLines); },
     "0"},
    // The colour is hexadecimal, with or without "0x".
    {"DIS_ClassificationColor", "0xff000080", [](const DISPrefs& p) { return std::to_string(p.classificationColor); },
     "4278190208"},
    {"DIS_ClassificationColor", "ff000080", [](const DISPrefs& p) { return std::to_string(p.classificationColor); },
     "4278190208"},
    // The timer rate is kept in 1..100: its period divides by it.
    {"DIS_ThreadTimer", "0", [](const DISPrefs& p) { return std::to_string(p.threadTimer); }, "1"},
    {"DIS_ThreadTimer", "250", [](const DISPrefs& p) { return std::to_string(p.threadTimer); }, "100"},
    {"DIS_ThreadTimer", "-3", [](const DISPrefs& p) { return std::to_string(p.threadTimer); }, "100"},
    {"DIS_ThreadTimer", "20", [](const DISPrefs& p) { return std::to_string(p.threadTimer); }, "20"},
    {"DIS_WeaponPersistence", "30", [](const DISPrefs& p) { return std::to_string(p.weaponPersistence); }, "30"},
    {"DIS_ReferenceYear", "2024", [](const DISPrefs& p) { return std::to_string(p.referenceYear); }, "2024"},
    {"DIS_ReferenceLatitude", "33.0267", [](const DISPrefs& p) { return text(p.referenceLatitude); }, "33.0267"},
    {"DIS_Ip", "239.1.2.3", [](const DISPrefs& p) { return p.ipAddress; }, "239.1.2.3"},
    {"DIS_Classification", "TOP SECRET", [](const DISPrefs& p) { return p.classification; }, "TOP SECRET"},
    {"RuleFile", "/rules/a.rul", [](const DISPrefs& p) { return p.ruleFile; }, "/rules/a.rul"},
    // File names are not taken from the registry directly: the loaders set them.
    {"DIS_ModelFile", "/no/such/models.dis", [](const DISPrefs& p) { return p.modelFile; }, "/no/such/models.dis"},
    {"DIS_ConfigurationFile", "/no/such/site.cfg", [](const DISPrefs& p) { return p.configurationFile; }, ""},
};

// WithParamInterface is added beside the fixture because TestWithParam would bring in a second
// testing::Test base.
class RegistryTexts : public PrefsRegistry, public ::testing::WithParamInterface<RegistryRow>
{
};

TEST_P(RegistryTexts, ReadAsTheMembersKind)
{
  const RegistryRow& row = GetParam();
  // Only the row's own key is set, so the other members keep their defaults; that is why the empty
  // time-out text is expected to give 900.
  reg().setValue(row.key, row.value);
  DISPrefs prefs;
  prefs.loadFromRegistry();
  // The expected side is a char pointer, but member returns a std::string, so the contents are
  // compared and not the addresses.
  EXPECT_EQ(row.expected, row.member(prefs));
}

// Instances are numbered by their position in the table, so inserting a row shifts the test names
// of those after it.
INSTANTIATE_TEST_SUITE_P(Table, RegistryTexts, ::testing::ValuesIn(kRegistryRows));

TEST_F(PrefsRegistry, AnOffsetTimeSurvivesASaveAndALoadExactly)
{
  DISPrefs prefs;
  // Six significant digits would turn this into 1.71235e+09 and lose thousands of seconds, so the
  // saved text has to carry every digit.
  prefs.offsetTime = 1712345678.25;
  prefs.saveToRegistry();
  DISPrefs loaded;
  loaded.loadFromRegistry();
  EXPECT_EQ(1712345678.25, loaded.offsetTime);
  EXPECT_EQ("1712345678.25", reg().value("DIS_OffsetTime"));
  // An awkward fraction too.
  prefs.offsetTime = 1712345678.1234567;
  // The same two objects are used again, so the second save must replace the stored text and the
  // second load the value read before.
  prefs.saveToRegistry();
  loaded.loadFromRegistry();
  EXPECT_EQ(1712345678.1234567, loaded.offsetTime);
}

// The scenario origin and the time-outs read back as they were saved, to the last bit
// (six significant digits once moved an origin by up to 0.00005 degrees, about 5 m),
// under any locale of the process.
TEST_F(PrefsRegistry, TheOriginAndTheTimeOutsSurviveASaveAndALoadExactly)
{
  DISPrefs prefs;
  prefs.referenceLatitude = 33.02666912345678;
  prefs.referenceLongitude = -118.57863598765432;
  prefs.referenceAltitude = 1234.5678901234567;
  prefs.platformTimeout = 900.0000001;
  prefs.emissionTimeout = 12.345678901234;
  // One third has no finite decimal form, so its text needs enough digits to lead back to the very
  // same double.
  prefs.publisherTimeout = 1.0 / 3.0;
  prefs.platformDataLimit = 600.25;
  prefs.saveToRegistry();
  EXPECT_EQ("33.02666912345678", reg().value("DIS_ReferenceLatitude"));
  EXPECT_EQ("-118.57863598765432", reg().value("DIS_ReferenceLongitude"));
  EXPECT_EQ("900.0000001", reg().value("DIS_PlatformTimeout"));
  DISPrefs loaded;
  loaded.referenceLatitude = 0.0;
  loaded.referenceLongitude = 0.0;
  loaded.loadFromRegistry();
  EXPECT_EQ(prefs.referenceLatitude, loaded.referenceLatitude);
  EXPECT_EQ(prefs.referenceLongitude, loaded.referenceLongitude);
  EXPECT_EQ(prefs.referenceAltitude, loaded.referenceAltitude);
  EXPECT_EQ(prefs.platformTimeout, loaded.platformTimeout);
  EXPECT_EQ(prefs.emissionTimeout, loaded.emissionTimeout);
  EXPECT_EQ(prefs.publisherTimeout, loaded.publisherTimeout);
  EXPECT_EQ(prefs.platformDataLimit, loaded.platformDataLimit);
  // What older versions wrote (six significant digits) still reads.
  reg().setValue("DIS_ReferenceLongitude", "-118.579");
  // The exponent form must be read as a whole; stopping at the "e" would give 1.5 instead of
  // 1500000.
  reg().setValue("DIS_PlatformTimeout", "1.5e+06");
  loaded.loadFromRegistry();
  EXPECT_EQ(-118.579, loaded.referenceLongitude);
  EXPECT_EQ(1.5e6, loaded.platformTimeout);
}

TEST_F(PrefsRegistry, TheModelFileLoadsBeforeTheConfigurationFile)
{
  kestrixTest::TempDir dir;
  const std::string models = dir.write("models.dis", "DIS 1.2.225.1.1.3.0 f-16\n");
  const std::string config = dir.write("site.cfg", "DIS_Port 4000\n");
  // The keys are set in the opposite order to the expected loading, so the order of the notices
  // comes from the loader and not from the order of these calls.
  reg().setValue("DIS_ConfigurationFile", config);
  reg().setValue("DIS_ModelFile", models);
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  prefs.loadFromRegistry();
  const std::vector<std::string> info = kestrixTest::notices(host(), 5);
  // An ASSERT, because the next checks index info[0] and info[1] and would read past the end of a
  // shorter list.
  ASSERT_EQ(2u, info.size());
  EXPECT_EQ("Loading DIS mapping file: \"" + models + "\"\n", info[0]);
  EXPECT_EQ("Loading configuration file: \"" + config + "\"\n", info[1]);
  EXPECT_EQ(4000, prefs.port);
  EXPECT_EQ(config, prefs.configurationFile);
  EXPECT_EQ(models, prefs.modelFile);
  EXPECT_EQ(1u, prefs.entityModels.size());
}

TEST_F(PrefsRegistry, AConfigurationFileLoadsWithoutAModelFile)
{
  kestrixTest::TempDir dir;
  const std::string config = dir.write("site.cfg", "DIS_Port 4000\n");
  reg().setValue("DIS_ConfigurationFile", config);
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  prefs.loadFromRegistry();
  EXPECT_EQ(4000, prefs.port);
  // Comparing the full list also shows that no mapping file notice appears when the model file's
  // key is absent.
  EXPECT_EQ(std::vector<std::string>{"Loading configuration file: \"" + config + "\"\n"},
            kestrixTest::notices(host(), 5));
}

TEST_F(PrefsRegistry, TheConfigurationFileOverridesTheRegistry)
{
  kestrixTest::TempDir dir;
  const std::string config = dir.write("site.cfg", "DIS_Port 4000\nDIS_Ip 239.1.2.3\n");
  reg().setValue("DIS_Port", "5000");
  reg().setValue("DIS_TTL", "32");
  reg().setValue("DIS_ConfigurationFile", config);
  DISPrefs prefs;
  kestrixTest::StdoutCapture out;
  prefs.loadFromRegistry();
  // The file is applied after the registry's own values, so its 4000 replaces 5000. It changes
  // just what it names: the TTL of 32 from the registry remains.
  EXPECT_EQ(4000, prefs.port);
  EXPECT_EQ(32, prefs.ttl);
  EXPECT_EQ("239.1.2.3", prefs.ipAddress);
}

TEST_F(PrefsRegistry, WithoutAHostEveryMemberKeepsItsValue)
{
  unbind();
  DISPrefs prefs;
  // Unlike the default 3000, so a load that fell back to the defaults without a host would be
  // noticed.
  prefs.port = 4100;
  prefs.loadFromRegistry();
  prefs.saveToRegistry();
  EXPECT_EQ(4100, prefs.port);
  // The host must be bound again before reg() is used; the map is then empty because the save made
  // without a host stored nothing.
  bind();
  EXPECT_TRUE(reg().values().empty());
}
}
