// The miscellaneous display commands end to end (application id 5): files,
// entity preferences, settings values, projection, hooks and head-up windows.

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <map>
#include <set>
#include <ostream>
#include <string>

#include "RemoteApiLibrary/display/tests/HostCaptureSupport.h"
#include "core/NumberText.h"
#include "framework/data/PIDataEntities.h"
#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorvidContextMenus.h"
#include "framework/display/PIKorvidHud.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace miscellaneousCommandsTestFile
{

namespace {

using namespace PIKorvid;

using commandTest::CaptureTest;
using commandTest::Row;

const char* const OK = R"(response { returnCode: RETURN_OK })";

// The fixture makes one platform through the client itself, so that client id 1 is known to the
// client and stands for a host entity. Ids such as 7 and 9 are left unknown on purpose for the
// refusal rows.
class MiscellaneousCommandTest : public CaptureTest {
protected:
  void SetUp() override
  {
    CaptureTest::SetUp();
    host().setApplication(korvStandin::Application::Korvid10);
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    p1_ = hostNamed("p1");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // platform.
    ASSERT_NE(0u, p1_);
  }
  // The by-value parameter lets each row be given the Korvid10 application before the base class
  // runs it, matching the host set in SetUp.
  void runRows(std::vector<Row> rows)
  {
    for (Row& row : rows)
      row.app = korvStandin::Application::Korvid10;
    CaptureTest::runRows(rows);
  }

  // The host's id of the entity the client calls 1; 0 means there is none.
  unsigned long p1_ = 0;
};

TEST_F(MiscellaneousCommandTest, SaveDataFileTakesTheLastValueOfARepeatedTag)
{
  std::map<std::string, std::string> options;
  std::string name;
  // The capture stands in for the saving. The host gets the options as a map, so a=1, b=2, a=3 in
  // the message becomes a=3 and b=2.
  capture(PIData::PI_SERVICE_LOAD_DATA_FILE, PI_DATA_FILE_SAVE_WITH_OPTIONS, [&](PI_DATA_CATCHALL& r) {
    options = *static_cast<const std::map<std::string, std::string>*>(r.pointers[0]);
    name = r.strings[0];
    r.ints[1] = 0;
  });
  // An empty filename is refused without a call, so the name and options checked below can only
  // come from the second row.
  runRows({
      {R"(piKorvid { saveDataFile { filename: "" options { tag: "a" value: "1" } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command must have a filename" })"},
      {R"(piKorvid { saveDataFile { filename: "s.asi" options { tag: "a" value: "1" } options { tag: "b" value: "2" }
             options { tag: "a" value: "3" } } })",
       {"417.6"}, OK},
  });
  EXPECT_EQ("s.asi", name);
  EXPECT_EQ((std::map<std::string, std::string>{{"a", "3"}, {"b", "2"}}), options);
}

TEST_F(MiscellaneousCommandTest, ADataFileTheHostDoesNotLoadIsAFailure)
{
  runRows({{R"(piKorvid { loadDataFile: "/nonexistent/korv/missing.asi" })", {"417.0"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                 description: "Failed to load file; check console and/or Plug-in console for error messages" })"}});
  // The same call now succeeds though nothing is loaded: the 0 in ints[1] alone decides the reply.
  capture(PIData::PI_SERVICE_LOAD_DATA_FILE, PIData::PI_LOAD_DATA_FILE, [](PI_DATA_CATCHALL& r) { r.ints[1] = 0; });
  runRows({{R"(piKorvid { loadDataFile: "a.asi" })", {"417.0"}, OK}});
}

TEST_F(MiscellaneousCommandTest, PreferenceBatches)
{
  // Paths named "bad..." fail; the others read back as "v:<path>".
  std::vector<std::string> set;
  // With -1 the capture takes every preference request, and ints[0] then tells a get from a set.
  capture(PI_SERVICE_PREFERENCES, -1, [&](PI_DATA_CATCHALL& r) {
    // compare cuts its range to the string's length, so a path shorter than three characters, such
    // as "p0", is simply no match.
    const bool bad = r.strings[0].compare(0, 3, "bad") == 0;
    r.ints[1] = bad ? 1 : 0;
    // A get returns its text through the string behind pointers[1]; a set instead brings its value
    // in strings[1].
    if (!bad && r.ints[0] == PI_PREF_GET)
      *static_cast<std::string*>(r.pointers[1]) = "v:" + r.strings[0];
    if (!bad && r.ints[0] == PI_PREF_SET)
      set.push_back(r.strings[0] + "=" + r.strings[1]);
  });
  // A get batch asks for every path even after a failure, and a failed path leaves no gap in the
  // reply: "v:p2" is the second value though its path was the third. A client needs the failing
  // indexes in the description to match values to paths.
  runRows({
      {R"(piKorvid { getPreferences { id: 1 fieldPaths: "p0" fieldPaths: "bad1" fieldPaths: "p2" } })",
       {"280.0", "280.0", "280.0"},
       R"(piKorvid { preferenceValues: "v:p0" preferenceValues: "v:p2" }
          response { returnCode: RETURN_COMMAND_FAILED description: "Failed to complete GetPreferences; error at index 1" })"},
      // Every failing index is named.
      {R"(piKorvid { getPreferences { id: 1 fieldPaths: "p0" fieldPaths: "bad1" fieldPaths: "bad2" } })",
       {"280.0", "280.0", "280.0"},
       R"(piKorvid { preferenceValues: "v:p0" }
          response { returnCode: RETURN_COMMAND_FAILED description: "Failed to complete GetPreferences; error at index 1, 2" })"},
      // The id is checked first, then the list, then the id's translation.
      {R"(piKorvid { getPreferences { } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      {R"(piKorvid { getPreferences { id: 9 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify at least one preference field path." })"},
      {R"(piKorvid { getPreferences { id: 9 fieldPaths: "p0" } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      // A set batch stops at its first failure and keeps what came before.
      {R"(piKorvid { setPreferences { id: 1 preferences { fieldPath: "a" value: "1" }
             preferences { fieldPath: "bad" value: "2" } preferences { fieldPath: "c" value: "3" } } })",
       {"280.1", "280.1"},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Failed to complete SetPreferences; error at index 1" })"},
      {R"(piKorvid { setPreferences { id: 1 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify at least one preference." })"},
  });
  // Only the pair before the failing one reached the host with success; "c" was not tried.
  EXPECT_EQ(std::vector<std::string>{"a=1"}, set);
}

TEST_F(MiscellaneousCommandTest, PreferenceStreams)
{
  std::string loaded;
  // Starts at a value other than 0, so the final check for 0 shows that the capture wrote it.
  unsigned long entity = 99;
  capture(PI_SERVICE_PREFERENCES, PI_PREF_LOAD_STREAM, [&](PI_DATA_CATCHALL& r) {
    auto& in = *static_cast<std::istream*>(r.pointers[0]);
    // Read through buffer iterators so that both zero bytes, the last one included, are kept.
    loaded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r.ints[1] = 0;
  });
  capture(PI_SERVICE_PREFERENCES, PI_PREF_SAVE_ENTITY_STREAM, [&](PI_DATA_CATCHALL& r) {
    // The entity arrives as a pointer to a host id, already translated from the client's id.
    entity = *static_cast<unsigned long*>(r.pointers[0]);
    *static_cast<std::ostream*>(r.pointers[1]) << "blk";
    r.ints[1] = 0;
  });
  runRows({
      {"piKorvid { loadPreferencesStream: \"a\\000b\\000\" }", {"280.3"}, OK},
      {R"(piKorvid { saveEntityPreferencesStream: 1 })", {"280.4"}, R"(piKorvid { preferencesBytes: "blk" })"},
      // 0 asks about host id 0; another unknown id is refused before any call.
      {R"(piKorvid { saveEntityPreferencesStream: 0 })", {"280.4"}, R"(piKorvid { preferencesBytes: "blk" })"},
      {R"(piKorvid { saveEntityPreferencesStream: 7 })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piKorvid { loadEntityPreferencesStream { id: 7 prefsStream: "x" } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
  });
  EXPECT_EQ(std::string("a\0b\0", 4), loaded);
  // Client id 0 goes to the host as 0. The save for entity 1 wrote the local first and the save
  // for 0 replaced it; the rows with id 7 make no call and so cannot change it.
  EXPECT_EQ(0u, entity);
}

TEST_F(MiscellaneousCommandTest, SettingsValues)
{
  // A list that is missing altogether gets its own message before the lengths are compared. The
  // later rows share state: the batch that stops at argument 1 has already written 7 to "t/a", so
  // the next get returns 7 instead of the 0 it sent, while "t/s", which was not set, returns the
  // "dflt" sent with it. A get with a value of no kind is refused without a call.
  runRows({
      {R"(piKorvid { setSettingsValues { names: "a" names: "b" settingsOneOfs { intValue: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command failed, length of name and value vectors inequal" })"},
      {R"(piKorvid { setSettingsValues { settingsOneOfs { intValue: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, missing argument: name" })"},
      {R"(piKorvid { getSettingsValues { names: "a" } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, missing argument: value" })"},
      // A value of no kind stops the batch with 100; what came before stays written.
      {R"(piKorvid { setSettingsValues { names: "t/a" names: "t/b" settingsOneOfs { intValue: 7 }
             settingsOneOfs { } } })",
       {"423.3"},
       R"(response { returnCode: RETURN_INVALID_MESSAGE
            description: "Command failed, unexpected type encountered at argument 1" })"},
      {R"(piKorvid { getSettingsValues { names: "t/a" names: "t/s" settingsOneOfs { intValue: 0 }
             settingsOneOfs { strValue: "dflt" } } })",
       {"423.8", "423.7"},
       R"(piKorvid { settingsValues { names: "t/a" names: "t/s" settingsOneOfs { intValue: 7 }
            settingsOneOfs { strValue: "dflt" } } })"},
      {R"(piKorvid { getSettingsValues { names: "t/a" settingsOneOfs { } } })", {},
       R"(response { returnCode: RETURN_INVALID_MESSAGE
            description: "Command failed, unexpected type encountered at argument 0" })"},
  });
  // With no host answering, the client's own values come back.
  answerNothing(PI_SERVICE_OPTIONS);
  // The kind of each value picks the call: 423.8 for int, 423.11 for colour, 423.9 for double,
  // 423.10 for bool and 423.7 for string. "t/a" comes back as 3, the value sent, and not as the 7
  // stored earlier. The colour 4278190335 is 0xFF0000FF, too large for a signed int, so it also
  // checks that the top bit survives.
  runRows({{R"(piKorvid { getSettingsValues { names: "t/a" names: "c" names: "d" names: "f" names: "s"
               settingsOneOfs { intValue: 3 } settingsOneOfs { rgbaValue: 4278190335 }
               settingsOneOfs { doubleValue: 2.5 } settingsOneOfs { boolValue: true } settingsOneOfs { strValue: "x" } } })",
            {"423.8", "423.11", "423.9", "423.10", "423.7"},
            R"(piKorvid { settingsValues { names: "t/a" names: "c" names: "d" names: "f" names: "s"
               settingsOneOfs { intValue: 3 } settingsOneOfs { rgbaValue: 4278190335 }
               settingsOneOfs { doubleValue: 2.5 } settingsOneOfs { boolValue: true } settingsOneOfs { strValue: "x" } } })"}});
}

TEST_F(MiscellaneousCommandTest, ProjectionAndAltitude)
{
  // A coordinate of 0 counts as given; only an absent one is refused. The angles are in radians,
  // so lon 3 is about 172 degrees, nearly opposite the point the camera looks at. The altitude
  // command needs no alt.
  runRows({
      {R"(piKorvid { geodeticToScreenXY { lat: 0.1 lon: 0.2 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS
            description: "Command failed, missing argument. One of: lat, lon, alt" })"},
      {R"(piKorvid { getAltitudeForLL { lat: 0.1 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, missing argument. One of: lat, lon" })"},
      // The camera looks at (0, 0) from above: that point is on the screen; one on the
      // far side of the earth is not, and is no (0, 0).
      {R"(piKorvid { geodeticToScreenXY { lat: 0 lon: 0 alt: 0 } })", {"424.5"},
       R"(piKorvid { screenXY { sx: 640 sy: 512 } })"},
      {R"(piKorvid { geodeticToScreenXY { lat: 0 lon: 3 alt: 0 } })", {"424.5"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
            description: "Failed to execute geodeticToScreenXY, or given point was off-screen" })"},
      {R"(piKorvid { getAltitudeForLL { lat: 0.1 lon: 0.2 } })", {"424.2"}, R"(piKorvid { doubleValue: 0 })"},
  });
  // The host's "no value" (and only that) is a failure.
  double altitude = 0.0;
  // The lambda holds a reference to altitude, so each pass of the loop changes the answer without
  // a new capture.
  capture(PI_SERVICE_MOUSE_CURSOR, PI_CURSOR_ALTITUDE_FOR_LL, [&altitude](PI_DATA_CATCHALL& r) { r.doubles[0] = altitude; });
  // The two other values lie one above and one below the mark, so neither a rounded comparison nor
  // a "less than" test would pass. All three are whole numbers that a double holds exactly, which
  // makes the == below reliable.
  for (const double answer : {-999999999.0, -999999998.0, -1e9}) {
    // Adds the current answer to any failure message, since all passes fail at the same source
    // line.
    SCOPED_TRACE(answer);
    altitude = answer;
    const std::string expected =
        answer == -999999999.0
            ? R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed, check console for error messages" })"
            : "piKorvid { doubleValue: " + korvCore::realText(answer, 'f', 6) + " }";  // a point under every locale
    runRows({{R"(piKorvid { getAltitudeForLL { lat: 0.1 lon: 0.2 } })", {"424.2"}, expected}});
  }
}

TEST_F(MiscellaneousCommandTest, RadarCrossSectionData)
{
  // The rows build on each other: the first sets only the polarity with 264.3, the second only the
  // frequency with 264.5, and the read makes two calls and returns both. A missing id is worded
  // differently by the two commands: setRCSData calls it invalid, getRCSdB asks for one.
  runRows({
      // Only the members present change.
      {R"(piKorvid { setRCSData { id: 1 rcsData { polarity: POLARITY_CIRCULAR } } })", {"264.3"}, OK},
      {R"(piKorvid { setRCSData { id: 1 rcsData { freqMhz: 100 } } })", {"264.5"}, OK},
      {R"(piKorvid { getRCSData: 1 })", {"264.2", "264.4"},
       R"(piKorvid { rcsData { polarity: POLARITY_CIRCULAR freqMhz: 100 } })"},
      {R"(piKorvid { setRCSData { rcsData { freqMhz: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piKorvid { getRCSdB { freqMhz: 1 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      // The stand-in reads no cross-section patterns: no value is a failure, not 0 dB.
      {R"(piKorvid { getRCSdB { id: 1 freqMhz: 1 } })", {"264.6"},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed, check console for error messages" })"},
  });
}

TEST_F(MiscellaneousCommandTest, EntityHooks)
{
  // Two entities the client never received, hooked in the display.
  PIData::PIPlatformHeader header;
  header.name = "q";
  PIData::PIPlatformPoint point;
  // Created by calling the display library directly instead of sending a command, so the host has
  // these entities while the client has no ids for them yet.
  const unsigned long q1 = PIData::createPlatform(&header, &point);
  const unsigned long q2 = PIData::createPlatform(&header, &point);
  ASSERT_NE(0u, q1);
  ASSERT_NE(0u, q2);
  // The hook list is asked for with the value false and is still answered. Leaving out hooked is
  // refused, so a missing flag is not taken as false.
  runRows({
      // None hooked: no display part at all.
      {R"(piKorvid { getEntityHooks: false })", {"445.0"}, OK},
      {R"(piKorvid { setEntityHooked { id: 1 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, missing argument. One of: id, hooked" })"},
      {R"(piKorvid { setEntityHooked { id: 1 hooked: true } })", {"445.1"}, OK},
      {R"(piKorvid { isEntityHooked: 1 })", {"445.2"}, R"(piKorvid { state: true })"},
  });
  // Hooked directly by host id, as the client has no id of its own to name them with; 0 is
  // success.
  ASSERT_EQ(0, PIKorvid::setEntityHooked(q1, true));
  ASSERT_EQ(0, PIKorvid::setEntityHooked(q2, true));
  const RemoteApi::Response hooks = send(R"(piKorvid { getEntityHooks: true })");
  ASSERT_EQ(3, hooks.pikorvid().entityids_size()) << commandTest::textOf(hooks);
  // A set, so that the order of the hooks does not matter. It would hide a repeated id, but the
  // size check above has already asked for exactly three entries.
  std::set<std::uint64_t> ids(hooks.pikorvid().entityids().begin(), hooks.pikorvid().entityids().end());
  // Entity 1 keeps its supplied id, and the two unknown entities get automatic ids as they are
  // listed, 2^32 and 2^32 + 1.
  EXPECT_EQ((std::set<std::uint64_t>{1, 4294967296, 4294967297}), ids);
  // The value false does not hold the command back: the following list is empty, which again means
  // a reply without a display part.
  runRows({{R"(piKorvid { unhookAllEntities: false })", {"445.3"}, OK},
           {R"(piKorvid { getEntityHooks: true })", {"445.0"}, OK}});
}

TEST_F(MiscellaneousCommandTest, HudWindows)
{
  // The order matters, as "w" must be registered before it can be listed or asked for its
  // position. The list command gives its answer for true and false alike. An unknown name is not
  // refused beforehand: the call 446.3 is made, and its failure becomes the reply.
  runRows({
      // With no windows the part is present and empty.
      {R"(piKorvid { hudWindow { getAllHudWindows: true } })", {"446.2"}, R"(piKorvid { hudWindow { } })"},
      {R"(piKorvid { hudWindow { registerHudWindow { name: "w" } } })", {"446.0"}, OK},
      {R"(piKorvid { hudWindow { getAllHudWindows: false } })", {"446.2"}, R"(piKorvid { hudWindow { names: "w" } })"},
      {R"(piKorvid { hudWindow { getHudWindowPosition: "w" } })", {"446.3"},
       R"(piKorvid { hudWindow { position { xPercent: 0 yPercent: 0 } } })"},
      {R"(piKorvid { hudWindow { getHudWindowPosition: "nope" } })", {"446.3"},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Command failed, check console for error messages." })"},
  });
}

}  // namespace

}  // namespace miscellaneousCommandsTestFile
