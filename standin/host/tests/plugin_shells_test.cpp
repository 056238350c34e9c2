// Every deliverable, loaded the way the host loads it, answers what its entry class
// promises before anything is built: the version exports, its name and
// information texts, the applications it loads in and its command line. Start-up,
// the periodic call and close answer 0, and host messages that arrive before
// start-up find nothing to trip over.

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/binding/Kelbrin.h"
#include "framework/binding/PIFunctionParams.h"
#include "standin/host/CommandLine.h"
#include "standin/host/Families.h"
#include "standin/host/Host.h"
#include "standin/host/HostClock.h"
#include "standin/host/MouseInput.h"
#include "standin/host/PluginLoader.h"

namespace
{
using korvStandin::CommandLineRegistry;
using korvStandin::LoadedPlugin;

// Each plug-in library is opened through the loader and compared with its row in one table of
// expected answers. One test takes it through its whole life: version exports, initialisation,
// texts and load-in answers, command line, start-up, periodic call, close and clean-up, with the
// version exports read again after initialisation and after clean-up. The other leaves out
// start-up and sends events, drawing passes, locations and mouse input to a plug-in that is only
// initialised. Both share a fixture that holds a host with its service families installed and a
// freshly opened plug-in, and both end by checking that the host lists no unserved calls.
struct CommandLineEntry
{
  const char* name;
  const char* description;
  bool takesValue;
};

// Rows fill this struct by position, so its field order must match the table. Neighbouring fields
// of the same type, such as minor, revision and major, could be swapped without a compile error.
struct ShellRow
{
  const char* deliverable;
  // VKPI_VersionInfo, VersionInfoEx(1), (2), (any other), MinimumVersion.
  double version;
  int minor;
  int revision;
  int major;
  int minimum;
  const char* name;
  const char* description;
  const char* versionText;
  // The plug-in's own texts; null where the release identity answers.
  const char* author;
  const char* url;
  const char* contact;
  // Korvid, Tavlix, Ferlin, Quembra, Korvid 10, Tavlix 10.
  std::array<unsigned long, 6> loadsIn;
  // Listed in the order the plug-in registers them, since entries are compared index by index.
  std::vector<CommandLineEntry> commandLine;
  // What configureCommandLine must return; it is not a count of the options.
  int configureResult;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShellRow. Failures then show the deliverable's name instead of the raw bytes of the row.
void PrintTo(const ShellRow& row, std::ostream* out) { *out << row.deliverable; }

const char* const kReleaseVersion = "10.0 Mar 13 2020 11:37:13";

// The minimum host build is written out in each row because it does not follow from the minor
// number: 20 goes with 12000 and 22 with 12200, but 28 goes with 12700.
const ShellRow kShells[] = {
    {"ravelin", 1.902, 20, 0, 1, 12000, "RemoteAPI",
     "External applications can control KORVID using the Remote API.", "2.0.0",
     "Korvid Visualisation Group, Remote API Team", "https://korvid.example.org/remote-api",
     "korvid-remote-api@example.org", {1, 1, 0, 0, 1, 1},
     {{"autoStart", "Start Remote API Server", false},
      {"port", "Port for Remote API Discovery Service", true},
      {"iface", "Interface for Remote API network sockets", true}},
     0},
    {"kestrix", 1.9022, 22, 0, 1, 12200, "DIS",
     "DIS Plug-in, supports ES, Emission, Weapon Fire and Detonation PDUs.", kReleaseVersion, nullptr,
     nullptr, nullptr, {1, 1, 1, 1, 1, 1},
     {{"autoStart", "Automatically connect DIS Plug-in on start-up", false},
      {"configFile", "Loads DIS configuration file on start-up", true},
      {"modelFile", "Loads DIS entity type model mapping file on start-up", true}},
     0},
    {"zonwarden", 1.902, 20, 0, 1, 12000, "GeoAlerts_Plugin", "Geo Alerts Plug-in", kReleaseVersion, nullptr,
     nullptr, nullptr, {1, 0, 0, 1, 1, 0}, {}, 0},
    {"shapewright", 1.902, 20, 0, 1, 12000, "OverlayEditor",
     "Overlay Editor Plug-in lets you create and edit shapes in 3-D in KORVID.", kReleaseVersion, nullptr,
     nullptr, nullptr, {1, 0, 0, 1, 1, 0}, {}, 0},
    {"emitcheck", 1.902, 20, 0, 1, 12000, "RacketValidation_Plugin",
     "Korvid Plugin for Racket Report Validation.", kReleaseVersion, nullptr, nullptr, nullptr,
     {1, 0, 0, 0, 1, 0}, {}, 0},
    {"orbitar", 1.902, 20, 0, 1, 12000, "TLE", "Real-time Two Line Element (TLE) propagator", kReleaseVersion,
     nullptr, nullptr, nullptr, {1, 1, 1, 1, 1, 1},
     {{"configFile", "Loads TLE configuration file", true}, {"autoStart", "Start TLE on start-up", false}}, 0},
    {"rulesmith", 1.9021, 21, 0, 1, 12100, "Platform_Configuration_Plugin",
     "Configure Platforms using category data pref rules", kReleaseVersion, nullptr, nullptr, nullptr,
     {1, 0, 0, 0, 1, 0},
     {{"configFile", "Configuration file for defining the display elements", true},
      {"killIcon", "Icon to display on platform kill", true}},
     0},
    {"proximap", 1.902, 20, 0, 1, 12000, "SmartRangeTool",
     "Create Range Tool-like associations between reference platform and all platforms within a given range.  "
     "Ability to specify multiple reference platforms, presets that are always shown, and ignore filters.",
     kReleaseVersion, nullptr, nullptr, nullptr, {1, 0, 0, 0, 1, 0}, {{"prefs", "Loads SRT prefs", true}}, 0},
    {"pairmeter", 1.902, 20, 0, 1, 12000, "Range_Data_Tool", "Shows the result of various range calculations.",
     kReleaseVersion, nullptr, nullptr, nullptr, {1, 1, 1, 0, 1, 1}, {}, 0},
    // Answers what the host's registration answered: the stand-in accepts the option.
    {"lagwatch", 1.902, 20, 0, 1, 12000, "Time_Late_Plugin", "OVRA Time Late Plug-in", kReleaseVersion,
     nullptr, nullptr, nullptr, {1, 0, 1, 1, 1, 0},
     {{"configfile", "Name of the .tlml configuration file to load.", true}}, 1},
    {"panekeys", 1.902, 20, 0, 1, 12000, "VPHotKey",
     "Loads TOLV-related safety contact files with a user-provided Python script.  Must load configuration "
     "file over command line using the -file parameter.",
     kReleaseVersion, nullptr, nullptr, nullptr, {1, 0, 0, 0, 1, 0},
     {{"file", "Loads VPHK configuration file on start-up", true}}, 0},
    // Versions computed from the framework's own version, 1.28.0.
    {"kindtagger", 1.9028, 28, 0, 1, 12700, "Model_In_Category_Data",
     "Automatically adds platform model name as category data for filtering purposes.  Only operates in live "
     "mode.",
     kReleaseVersion, nullptr, nullptr, nullptr, {1, 1, 1, 1, 1, 1}, {}, 0},
};

// Same order as ShellRow::loadsIn: entry i here is the message whose answer is loadsIn[i], so the
// two must change together.
const int kLoadInMessages[6] = {PI_CLIENT_LOAD_IN_KORVID,  PI_CLIENT_LOAD_IN_TAVLIX,
                                PI_CLIENT_LOAD_IN_FERLIN,  PI_CLIENT_LOAD_IN_QUEMBRA,
                                PI_CLIENT_LOAD_IN_KORVID10, PI_CLIENT_LOAD_IN_TAVLIX10};

// Differs from the answers 0 and 1 that the tests expect, so a message left unanswered fails and
// does not pass for a 0.
const long kNoAnswer = -1;

// Sends one message and reads the number the plug-in answered with.
long answer(LoadedPlugin& plugin, int message, PIFunctionParams_t params = PIFunctionParams_t())
{
  // The plug-in writes its result into this function's own copy of the parameters, so the caller's
  // object stays as it was.
  plugin.dispatch(message, &params);
  // Looked up with find because operator[] would insert a 0 for a missing result, and silence
  // would read as success.
  auto it = params.numbers.find(PI_PARAM_RESULT);
  return it == params.numbers.end() ? kNoAnswer : static_cast<long>(it->second);
}

// VKPI_VersionInfoEx for selectors the loader does not ask for, from the copy of
// the library the loader holds open.
int versionInfoEx(const std::string& path, int selector)
{
  // RTLD_NOLOAD gives a handle only if the library is already loaded, so this never loads it by
  // itself. The handle still counts as one more reference, which the dlclose below gives back.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr)
    return -999;
  // The cast must match the export's real signature, as dlsym carries no type to check it against.
  auto* ex = reinterpret_cast<int (*)(int)>(dlsym(library, "VKPI_VersionInfoEx"));
  const int result = ex != nullptr ? ex(selector) : -999;
  dlclose(library);
  return result;
}

void expectVersionRow(const LoadedPlugin& plugin, const ShellRow& row)
{
  const korvStandin::PluginVersion v = plugin.version();
  // Allows a few units of rounding, which a version computed at run time may need to equal the
  // literal in its row.
  EXPECT_DOUBLE_EQ(row.version, v.version);
  EXPECT_EQ(row.minor, v.minor);
  EXPECT_EQ(row.revision, v.revision);
  EXPECT_EQ(row.major, v.major);
  // Selectors 3 and -1 are neither 1 nor 2, so both must give the major number. A failed lookup
  // gives -999, which no row has as its major.
  EXPECT_EQ(row.major, versionInfoEx(plugin.path(), 3));
  EXPECT_EQ(row.major, versionInfoEx(plugin.path(), -1));
  EXPECT_EQ(row.minimum, v.minimum);
  // These three are the same for every deliverable, so they are not part of the row.
  EXPECT_EQ(831, v.compiler);
  EXPECT_EQ(64, v.bitWidth);
  EXPECT_EQ(0, v.debug);
}

class PluginShellTest : public ::testing::TestWithParam<ShellRow>
{
protected:
  // When an ASSERT fails here, GoogleTest skips the test body, which is why the tests use plugin_
  // without checking it for null.
  void SetUp() override
  {
    const char* dir = std::getenv("KORV_PLUGIN_DIR");
    ASSERT_NE(nullptr, dir) << "KORV_PLUGIN_DIR is not set";
    std::string error;
    plugin_ = LoadedPlugin::open(std::string(dir) + "/lib" + GetParam().deliverable + ".so", error);
    ASSERT_TRUE(plugin_) << error;
  }

  // A host serving every family, as a plug-in's start-up may ask for anything.
  korvStandin::Host host_{std::make_unique<korvStandin::VirtualClock>()};
  // The comma expression installs the families while the members are being initialised. It must
  // stay below host_, since members are initialised in the order they are declared.
  bool families_ = (korvStandin::installServiceFamilies(host_), true);
  // Declared last and so destroyed first: the plug-in goes while the host it was initialised with
  // still exists.
  std::unique_ptr<LoadedPlugin> plugin_;
};

TEST_P(PluginShellTest, AnswersTheHostAsItsEntryClassSays)
{
  const ShellRow& row = GetParam();
  LoadedPlugin& plugin = *plugin_;
  {
    SCOPED_TRACE("before initialisation");
    expectVersionRow(plugin, row);
  }
  std::string why;
  EXPECT_TRUE(plugin.versionAcceptable(host_.buildNumber(), why)) << why;

  // The name, the texts and the messages below are asked for only after this call; the version
  // exports must answer without it.
  plugin.initialize(host_);
  {
    SCOPED_TRACE("after initialisation");
    expectVersionRow(plugin, row);
  }

  EXPECT_EQ(row.name, plugin.name());
  EXPECT_EQ(row.description, plugin.infoText(PI_CLIENT_DESCRIPTION));
  EXPECT_EQ(row.author ? row.author : Kelbrin::companyName(), plugin.infoText(PI_CLIENT_AUTHOR));
  EXPECT_EQ(row.versionText, plugin.infoText(PI_CLIENT_VERSION));
  EXPECT_EQ(row.url ? row.url : Kelbrin::companyInfo(), plugin.infoText(PI_CLIENT_URL));
  EXPECT_EQ(row.contact ? row.contact : Kelbrin::companyContact(), plugin.infoText(PI_CLIENT_CONTACT_INFO));

  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(static_cast<long>(row.loadsIn[i]), answer(plugin, kLoadInMessages[i]))
        << "message " << kLoadInMessages[i];

  CommandLineRegistry registry;
  EXPECT_EQ(row.configureResult, plugin.configureCommandLine(registry));
  // The loop below indexes both lists with the same i, so a difference in size has to end the test
  // here.
  ASSERT_EQ(row.commandLine.size(), registry.entries().size());
  std::vector<std::string> args;
  for (std::size_t i = 0; i < row.commandLine.size(); ++i)
  {
    const CommandLineRegistry::Entry& entry = registry.entries()[i];
    EXPECT_EQ(row.commandLine[i].name, entry.name) << "entry " << i;
    EXPECT_EQ(row.commandLine[i].description, entry.description) << "entry " << i;
    EXPECT_EQ(row.commandLine[i].takesValue, entry.takesValue) << "entry " << i;
    // For ravelin the arguments become --autoStart, --port, value-of-port, --iface,
    // value-of-iface. A value after a switch would be a stray argument and end up in ignored.
    args.push_back("--" + entry.name);
    if (entry.takesValue)
      args.push_back("value-of-" + entry.name);
  }

  // Start with every registered switch and option given.
  std::vector<std::string> ignored;
  korvStandin::ParsedArguments arguments(args, registry, &ignored);
  EXPECT_TRUE(ignored.empty());
  PIFunctionParams_t startUp;
  // The pointer loses its type in the parameter map, so it is converted to the interface first;
  // whoever reads it must cast back to that same type. The map does not own the object, which has
  // to outlive the dispatch.
  startUp.pointers[PI_PARAM_CMDLINE_ARGUMENTS] = static_cast<PIApp::CommandLineArguments*>(&arguments);
  // Options that take a file get a made-up name such as value-of-configFile, and start-up must
  // still answer 0.
  EXPECT_EQ(0, answer(plugin, PI_CLIENT_STARTUP, startUp));
  EXPECT_EQ(0, answer(plugin, PI_CLIENT_CALLBACK));
  EXPECT_EQ(0, answer(plugin, PI_CLIENT_CLOSE));
  plugin.cleanUp();
  {
    SCOPED_TRACE("after clean-up");
    expectVersionRow(plugin, row);
  }
  // Read after clean-up, so it covers the calls made in every phase above.
  EXPECT_TRUE(host_.unservedCalls().empty());
}

// The host may deliver events, drawing passes and network requests before
// start-up, and may close a plug-in that never started.
TEST_P(PluginShellTest, HostMessagesBeforeStartUpAreHarmless)
{
  LoadedPlugin& plugin = *plugin_;
  plugin.initialize(host_);

  std::uint64_t entityId = 42;
  std::set<std::uint64_t> platforms = {42, 43};
  // The type behind the data pointer depends on the event kind: 4, 5, 6 and 14 carry one entity
  // id, 17 a set of ids, and the others null.
  const struct
  {
    int event;
    void* data;
  } events[] = {{2, nullptr}, {3, nullptr}, {4, &entityId}, {5, &entityId}, {6, &entityId}, {14, &entityId},
                {15, nullptr}, {16, nullptr}, {17, &platforms}, {99, nullptr}};
  for (const auto& e : events)
  {
    // Built anew for each event, so nothing a plug-in wrote for one is seen by the next.
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_EVENT_KIND] = static_cast<unsigned long>(e.event);
    params.pointers[PI_PARAM_EVENT_DATA] = e.data;
    plugin.dispatch(PI_CLIENT_LISTEN_TO_EVENTS, &params);
  }
  for (int message : {PI_CLIENT_DRAW_ON_REFRESH, PI_CLIENT_PRE_DRAW_ON_REFRESH})
  {
    PIFunctionParams_t params;
    params.numbers[PI_PARAM_DRAW_FIRST] = 1;
    params.numbers[PI_PARAM_DRAW_SECOND] = 2;
    plugin.dispatch(message, &params);
  }
  // One object serves all three location messages, so anything a plug-in writes into it is still
  // there for the next.
  PIFunctionParams_t location;
  location.texts[PI_PARAM_LOCATION] = "127.0.0.1";
  location.numbers[PI_PARAM_PORT] = 3000;
  location.numbers[PI_PARAM_PROTOCOL] = 0;
  plugin.dispatch(PI_CLIENT_OPEN_LOCATION, &location);
  plugin.dispatch(PI_CLIENT_FIND_NETWORK_LOCATION, &location);
  plugin.dispatch(PI_CLIENT_CLOSE_LOCATION, &location);
  // The mouse over the view and a redraw: no shell consumes the event.
  for (int kind : {korvStandin::MOUSE_LEFT_PRESS, korvStandin::MOUSE_MOTION, korvStandin::MOUSE_WHEEL})
    EXPECT_EQ(0, plugin.mouseEvent(kind, 5, 6, 1, 120));
  plugin.preDraw(1280, 1024);

  // No start-up message was sent, yet the periodic call and close must both answer 0.
  EXPECT_EQ(0, answer(plugin, PI_CLIENT_CALLBACK));
  EXPECT_EQ(0, answer(plugin, PI_CLIENT_CLOSE));
  plugin.cleanUp();
  EXPECT_TRUE(host_.unservedCalls().empty());
}

// Each of the 12 rows runs both tests, 24 in all. The deliverable becomes part of the test name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Deliverables, PluginShellTest, ::testing::ValuesIn(kShells),
                         [](const ::testing::TestParamInfo<ShellRow>& info) {
                           return std::string(info.param.deliverable);
                         });
}
