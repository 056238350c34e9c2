// The scenario's clock, time, properties, entity lists and finds, end to end:
// what reaches the host, what the host then holds and what the client reads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "framework/data/PIDataCategories.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataTable.h"

// The whole file in a namespace of its own: the test command compiles test files in batches,
// where the helpers of one file would meet those of the next.
namespace scenarioCommandsTestFile
{

namespace {

using commandTest::CommandTest;

const char* const INVALID_ID = R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })";

// Adds two helpers to the common command fixture: one to look into the last request the host
// received, one to make the host answer with a chosen number. The tests combine them with rows
// that give a command, the requests it must cause in order, and the reply.
class ScenarioCommandTest : public CommandTest {
protected:
  // The record of the last host request.
  const korvStandin::RecordSnapshot& lastSent()
  {
    const auto& entries = journal().entries();
    // back() on an empty list is undefined behaviour; the exception instead fails the test with a
    // reason. The returned reference points into the journal, so it must not be kept across
    // journal().clear().
    if (entries.empty())
      throw std::runtime_error("no request");
    return entries.back().sent;
  }
  // Makes the catch-all requests of this service and sub-operation answer `value`
  // in doubles[slot] and change nothing.
  void answerDouble(int serviceId, int subOperation, std::size_t slot, double value)
  {
    // slot and value are captured by copy because the handler runs later, when a command reaches
    // the host and this function has long returned.
    host().setTestAnswer(serviceId, subOperation, [slot, value](korvStandin::ServiceRequest& request) -> void* {
      auto& doubles = request.as<PI_DATA_CATCHALL>().doubles;
      // A request with too few doubles is left as it is and not enlarged, so a wrong slot shows up
      // as an unchanged answer.
      if (doubles.size() > slot)
        doubles[slot] = value;
      return nullptr;
    });
  }
};

TEST_F(ScenarioCommandTest, ReferenceYearAndClock)
{
  // 2038 and 1970 are the two ends of the accepted range, so both must pass. The last row leaves
  // 1970 on the host for the checks that follow.
  runRows({
      {R"(piData { scenario { setReferenceYear: 2038 } })", {"208"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getReferenceYear: true } })", {"207"}, R"(piData { scenario { referenceYear: 2038 } })"},
      {R"(piData { scenario { setReferenceYear: 1970 } })", {"208"}, R"(response { returnCode: RETURN_OK })"},
  });
  EXPECT_EQ(1970, scenario().referenceYear());
  // The nearest years outside the range, then 0 and the largest unsigned 32-bit number, which
  // would turn into -1 if it were taken as a signed int. None may reach the host.
  for (const char* year : {"1969", "2039", "0", "4294967295"})
    runRows({{std::string("piData { scenario { setReferenceYear: ") + year + " } }", {},
              R"(response { returnCode: RETURN_INVALID_ARGUMENTS
                            description: "Reference year must be between 1970 and 2038" })"}});
  EXPECT_EQ(1970, scenario().referenceYear());

  const std::string timeRefused =
      R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Time must be non-negative." })";
  // The bool in a getter or in clockStop is not read as a condition: getClockMode: false still
  // asks and clockStop: false still stops, since naming the field is enough. The NaN rows matter
  // because every ordered comparison with NaN is false, so a plain "less than 0" test would let it
  // through. Unlike the times, the step may be negative.
  runRows({
      {R"(piData { scenario { setClockMode { newMode: CLOCKMODE_FREEWHEEL startTime: 3 } } })", {"246.1"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getClockMode: false } })", {"246.2"}, R"(piData { scenario { clockMode: CLOCKMODE_FREEWHEEL } })"},
      {R"(piData { scenario { clockSetBegin: 0 } })", {"246.11"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { clockSetEnd: 100 } })", {"246.13"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { clockSetBegin: -0.001 } })", {}, timeRefused},
      {R"(piData { scenario { clockSetEnd: -1 } })", {}, timeRefused},
      {R"(piData { scenario { clockSetBegin: nan } })", {}, timeRefused},
      {R"(piData { scenario { clockSetEnd: nan } })", {}, timeRefused},
      {R"(piData { scenario { clockGetBegin: true } })", {"246.12"}, R"(piData { scenario { time: 0 } })"},
      {R"(piData { scenario { clockGetEnd: true } })", {"246.14"}, R"(piData { scenario { time: 100 } })"},
      // Time and threshold both negative: the time is reported; a NaN is no time.
      {R"(piData { scenario { setTime { time: -1 threshold: -5 } } })", {}, timeRefused},
      {R"(piData { scenario { setTime { time: nan } } })", {}, timeRefused},
      {R"(piData { scenario { setTime { time: 1 threshold: -5 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Threshold must be non-negative." })"},
      {R"(piData { scenario { setTime { time: 1 threshold: nan } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Threshold must be non-negative." })"},
      {R"(piData { scenario { setTime { time: 42 threshold: 0.5 } } })", {"246.4"}, R"(response { returnCode: RETURN_OK })"},
      // getTime and setTime together: getTime comes first and runs alone.
      {R"(piData { scenario { getTime: false setTime { time: 7 } } })", {"246.3"}, R"(piData { scenario { time: 42 } })"},
      {R"(piData { scenario { clockSetStep: -2.5 } })", {"246.15"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { clockGetStep: true } })", {"246.16"}, R"(piData { scenario { doubleValue: -2.5 } })"},
      {R"(piData { scenario { clockPlay: true } })", {"246.9"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { clockIsPlaying: true } })", {"246.7"}, R"(piData { scenario { state: true } })"},
      {R"(piData { scenario { clockStop: false } })", {"246.8"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { clockIsPlaying: true } })", {"246.7"}, R"(piData { scenario { state: false } })"},
  });
  // Still 42: the setTime of 7 that came along with getTime was not carried out. Begin and end
  // likewise keep 0 and 100 after the refused values.
  EXPECT_EQ(42.0, scenario().clock().time());
  EXPECT_EQ(0.0, scenario().clock().begin());
  EXPECT_EQ(100.0, scenario().clock().end());

  // An empty setTime sends time 0 and threshold 0.
  journal().clear();
  send(R"(piData { scenario { setTime { } } })");
  ASSERT_EQ(std::vector<std::string>{"246.4"}, requests());
  EXPECT_EQ((std::vector<double>{0.0, 0.0}), lastSent().doubles);
  // An empty setClockMode sends the schema's defaults: step mode from -1.
  journal().clear();
  send(R"(piData { scenario { setClockMode { } } })");
  ASSERT_EQ(std::vector<std::string>{"246.1"}, requests());
  // ints[0] is the sub-operation, the 1 in "246.1", so the mode is the number after it. at()
  // throws on a record that is too short instead of reading past its end.
  EXPECT_EQ(0, lastSent().ints.at(1));
  EXPECT_EQ(-1.0, lastSent().doubles.at(0));
}

TEST_F(ScenarioCommandTest, EarliestAndLatestTimes)
{
  // The two platforms overlap on purpose: p1 spans 5 to 9, p2 spans 2 to 20. If the id were
  // ignored and all points were searched, the answers for p1 would be 2 and 20 and not 5 and 9.
  send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1
         points { time: 5 position { x: 0 y: 0 z: 0 } } points { time: 9 position { x: 0 y: 0 z: 0 } } } } })");
  send(R"(piData { platform { create { header { name: "p2" } suppliedId: 2
         points { time: 2 position { x: 0 y: 0 z: 0 } } points { time: 20 position { x: 0 y: 0 z: 0 } } } } })");
  // Id 0 is accepted and passed on, while 77 is refused without a request. The -999999999 for the
  // scenario comes back as an ordinary time, with no failure beside it.
  runRows({
      {R"(piData { scenario { getEarliestTime: 1 } })", {"224"}, R"(piData { scenario { time: 5 } })"},
      {R"(piData { scenario { getLatestTime: 1 } })", {"225"}, R"(piData { scenario { time: 9 } })"},
      // 0 asks about the scenario itself, whose extent the stand-in does not keep.
      {R"(piData { scenario { getEarliestTime: 0 } })", {"224"}, R"(piData { scenario { time: -999999999 } })"},
      {R"(piData { scenario { getLatestTime: 0 } })", {"225"}, R"(piData { scenario { time: -999999999 } })"},
      {R"(piData { scenario { getEarliestTime: 77 } })", {}, INVALID_ID},
      {R"(piData { scenario { getLatestTime: 77 } })", {}, INVALID_ID},
  });
  // Without the clear, a command that sent nothing would leave an older record for lastSent() to
  // return; on an empty journal it throws.
  journal().clear();
  send(R"(piData { scenario { getEarliestTime: 0 } })");
  EXPECT_EQ(0u, lastSent().id);  // the scenario itself
}

// The conversions against Python's datetime (fixtures/make_time_conversions.py).
TEST_F(ScenarioCommandTest, TimeConversionsAgreeWithPython)
{
  const char* root = std::getenv("KORV_SOURCE_DIR");
  // Has to stop the test here, because building a std::string from a null pointer is undefined.
  ASSERT_NE(nullptr, root);
  std::ifstream in(std::string(root) + "/RemoteApiLibrary/data/tests/fixtures/time_conversions.txt");
  ASSERT_TRUE(in.good());
  int cases = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int refYear = 0, toYear = 0;
    double seconds = 0.0, expected = 0.0;
    // Each line holds the reference year, the seconds, the target year and the expected seconds. A
    // blank or broken line ends the test instead of being skipped, so a damaged fixture cannot
    // quietly shrink the number of cases.
    ASSERT_TRUE(fields >> refYear >> seconds >> toYear >> expected) << line;
    SCOPED_TRACE(line);
    // Built through the setters and not as command text, so the seconds go in exactly as read,
    // without being printed and parsed again.
    RemoteApi::Command command;
    auto& convert = *command.mutable_pidata()->mutable_scenario()->mutable_converttime();
    convert.set_refyear(refYear);
    convert.set_seconds(seconds);
    convert.set_toyear(toYear);
    const RemoteApi::Response reply = send(command);
    EXPECT_FALSE(reply.has_response());
    // Allows a difference of up to 4 units in the last place, so the arithmetic need not match
    // Python's to the last bit.
    EXPECT_DOUBLE_EQ(expected, reply.pidata().scenario().time());
    ++cases;
  }
  // A fixture that is present but empty would otherwise pass without having tested anything.
  EXPECT_GT(cases, 0);

  // To the scenario's reference year; toYear plays no part.
  send(R"(piData { scenario { setReferenceYear: 2000 } })");
  // From 1970 to 2000 there are 30 years with 7 leap days, 10957 days or 946684800 seconds; the
  // start of 1970 lies that far before 2000, hence the minus. In the second row toYear is 1999,
  // which would give -915148800 if it were used; the scenario's year 2000 decides.
  runRows({
      {R"(piData { scenario { convertTime { refYear: 1970 seconds: 0 toYear: 2000 } } })", {"246.21"},
       R"(piData { scenario { time: -946684800 } })"},
      {R"(piData { scenario { convertToScenarioTime { refYear: 1970 seconds: 0 toYear: 1999 } } })", {"246.22"},
       R"(piData { scenario { time: -946684800 } })"},
  });

  // The host's mark of a failed conversion comes back with the failure.
  answerDouble(PIData::PI_SERVICE_CLOCK, PIData::PI_CLOCK_CONVERT_TIME, 0, -999999999.0);
  // Slot 0 is where both conversions read their result, so this value takes the place of the
  // converted time.
  answerDouble(PIData::PI_SERVICE_CLOCK, PIData::PI_CLOCK_CONVERT_TO_SCENARIO_TIME, 0, -999999999.0);
  // The client gets the mark as the time and the failure next to it, so it must look at the return
  // code before using the number. The empty convertToScenarioTime is not refused for its missing
  // fields: it still reaches the host.
  runRows({
      {R"(piData { scenario { convertTime { refYear: 1970 seconds: 0 toYear: 2000 } } })", {"246.21"},
       R"(piData { scenario { time: -999999999 } }
          response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to convert time; check console and/or Plug-in console for error messages" })"},
      {R"(piData { scenario { convertToScenarioTime { } } })", {"246.22"},
       R"(piData { scenario { time: -999999999 } }
          response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to convert to scenario time; check console and/or Plug-in console for error messages" })"},
  });
}

TEST_F(ScenarioCommandTest, Properties)
{
  // The first row uses the doubles nearest to pi/2 and -pi, and the refused 1.5708 and -3.1416 lie
  // just beyond them. With latitude 1.6 and longitude 4 both are wrong and the latitude is
  // reported. Wind and classification send one request for each field that is given: direction
  // alone is 237, speed and direction are 235 and 237, and an empty setClassification sends
  // nothing yet succeeds.
  runRows({
      // Both ends of the ranges at full precision are inside.
      {R"(piData { scenario { setOrigin { latRad: 1.5707963267948966 lonRad: -3.141592653589793 altMeters: 12 } } })",
       {"252.2"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getOriginLLA: true } })", {"209", "211", "252.0"},
       R"(piData { scenario { originLLA { latRad: 1.5707963267948966 lonRad: -3.141592653589793 altMeters: 12 } } })"},
      {R"(piData { scenario { setOrigin { latRad: 1.5708 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Latitude must be between 1.57 and -1.57 rads" })"},
      {R"(piData { scenario { setOrigin { latRad: 1.6 lonRad: 4 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Latitude must be between 1.57 and -1.57 rads" })"},
      {R"(piData { scenario { setOrigin { latRad: nan } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Latitude must be between 1.57 and -1.57 rads" })"},
      {R"(piData { scenario { setOrigin { lonRad: -3.1416 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Longitude must be between 3.14 and -3.14 rads" })"},
      {R"(piData { scenario { setOrigin { lonRad: nan } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Longitude must be between 3.14 and -3.14 rads" })"},
      {R"(piData { scenario { setDescription: "exercise" } })", {"202"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getDescription: true } })", {"201"}, R"(piData { scenario { text: "exercise" } })"},
      {R"(piData { scenario { setScenarioFileName: "a.asi" } })", {"262.1"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getScenarioFileName: true } })", {"262.0"}, R"(piData { scenario { text: "a.asi" } })"},
      {R"(piData { scenario { setClassification { text: "SECRET" color: 255 } } })", {"204", "206"},
       R"(response { returnCode: RETURN_OK })"},
      // Only the colour: the text stays.
      {R"(piData { scenario { setClassification { color: 65280 } } })", {"206"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { setClassification { } } })", {}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getClassification: true } })", {"203", "205"},
       R"(piData { scenario { classification { text: "SECRET" color: 65280 } } })"},
      {R"(piData { scenario { setWind { direction: 1.5 } } })", {"237"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { setWind { speed: 4 direction: 2 } } })", {"235", "237"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getWind: true } })", {"234", "236"}, R"(piData { scenario { wind { speed: 4 direction: 2 } } })"},
      {R"(piData { scenario { setTangentPlaneOffsets { x: 10 y: -20 angle: 0.5 } } })", {"252.3"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { getTangentPlaneOffsets: true } })", {"252.4", "252.5", "252.6"},
       R"(piData { scenario { tangentPlaneOffsets { x: 10 y: -20 angle: 0.5 } } })"},
  });
  // The refused origins gave no altitude, so had one of them reached the host, the 12 of the first
  // row would have become 0.
  EXPECT_EQ(12.0, scenario().origin().altitude);
  EXPECT_EQ("SECRET", scenario().classification());

  // A setOrigin without fields sends 0, 0, 0.
  journal().clear();
  send(R"(piData { scenario { setOrigin { } } })");
  // The origin set above was not zero in any part, so the zeros here can only come from the empty
  // command.
  EXPECT_EQ(0.0, scenario().origin().latitude);
  EXPECT_EQ(0.0, scenario().origin().longitude);
  EXPECT_EQ(0.0, scenario().origin().altitude);
}

TEST_F(ScenarioCommandTest, InitialisingLoadingAndDeleting)
{
  // A batch of one row, because the checks after it read the last request and any further row
  // would replace it.
  runRows({
      // The journal names the request by its first number, here the port.
      {R"(piData { scenario { initialize { } } })", {"200.0"}, R"(response { returnCode: RETURN_OK })"},
  });
  // The defaults: "NoName", port 0, multicast, not live.
  EXPECT_EQ((std::vector<std::string>{"NoName"}), lastSent().strings);
  EXPECT_EQ((std::vector<int>{0, 0, 0}), lastSent().ints);  // port, protocol, live
  // The question whether a scenario is initialised is sent with service 200 as well. It therefore
  // comes before the second initialize, which has to be the last row for the check on its numbers.
  runRows({
      {R"(piData { scenario { isScenarioInitialized: true } })", {"200.0"},
       R"(piData { scenario { isScenarioInitialized: true } })"},
      {R"(piData { scenario { initialize { filenameOrServer: "feed.host" portNum: 65535 protocol: NETWORK_PROTOCOL_UNICAST liveMode: true } } })",
       {"200.65535"}, R"(response { returnCode: RETURN_OK })"},
  });
  // Port, protocol and live flag again, now all different from the defaults. 65535 is the highest
  // port accepted. The 70000 refused below would be cut to 4464 in 16 bits (70000 - 65536). That
  // refusal comes after deleteScenario, so the last row of the batch can show that it initialised
  // nothing.
  EXPECT_EQ((std::vector<int>{65535, 2, 1}), lastSent().ints);
  // A port above 16 bits would reach the host as another port.
  runRows({
      {R"(piData { scenario { deleteScenario: true } })", {"251"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { initialize { filenameOrServer: "feed.host" portNum: 70000 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Port must be between 0 and 65535" })"},
      {R"(piData { scenario { isScenarioInitialized: true } })", {"200.0"},
       R"(piData { scenario { isScenarioInitialized: false } })"},
  });
  const std::string file = ::testing::TempDir() + "scenario_command_track.asi";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the host is asked to load it.
  std::ofstream(file) << "track\n";
  // Both files lead to request 417, so a missing file is found by the host and not by a check made
  // beforehand.
  runRows({
      {"piData { scenario { loadDataFile: \"" + file + "\" } }", {"417.0"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { scenario { loadDataFile: "/nonexistent/missing.asi" } })", {"417.0"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to load file; check console and/or Plug-in console for error messages" })"},
  });
  // Only the file that loaded is listed; the failed attempt leaves no entry.
  EXPECT_EQ(std::vector<std::string>{file}, scenario().loadedDataFiles());
  std::remove(file.c_str());
}

TEST_F(ScenarioCommandTest, GettersWithoutAHostAnswerThePresets)
{
  // These are the three services getOriginLLA needs: 209, 211 and 252. One left answering would
  // replace its preset with a real value.
  for (const int service : {209, 211, 252})
    answerNothing(service);
  // All three requests are still sent, and the reply carries no failure: latitude and longitude
  // hold -999999999 and the altitude 0.
  runRows({{R"(piData { scenario { getOriginLLA: true } })", {"209", "211", "252.0"},
            R"(piData { scenario { originLLA { latRad: -999999999 lonRad: -999999999 altMeters: 0 } } })"}});
}

// A small scenario for the list and find tests. The supplied ids show the kind by their tens:
// platforms 1 and 2, beams 11 and 12, gate 21, laser 31, line of bearing 41. The projector is made
// on the host directly and so starts without a client id.
class EntityListTest : public ScenarioCommandTest {
protected:
  void SetUp() override
  {
    ScenarioCommandTest::SetUp();
    // Client 0: two platforms, a beam on each, a gate on the first beam, a
    // laser and a line of bearing on p1, a projector on p2.
    send(R"(piData { platform { create { header { name: "p1" originalId: 500 } suppliedId: 1 } } })");
    // Shares originalId 500 with p1, so that a search by original id has to return more than one
    // entity.
    send(R"(piData { platform { create { header { name: "p2" originalId: 500 } suppliedId: 2 } } })");
    send(R"(piData { beam { create { hostPlatform: 1 header { name: "b1" } suppliedId: 11 } } })");
    send(R"(piData { beam { create { hostPlatform: 2 header { name: "b2" } suppliedId: 12 } } })");
    send(R"(piData { gate { create { hostBeam: 11 header { name: "g1" } suppliedId: 21 } } })");
    send(R"(piData { laser { create { hostPlatform: 1 header { name: "z1" } suppliedId: 31 } } })");
    send(R"(piData { lob { create { hostPlatform: 1 header { name: "l1" } suppliedId: 41 } } })");
    // Looked up only now, after p2 exists. The direct PIData calls and the checks on sent records
    // need the host's id, not the client's 2.
    p2_ = hostNamed("p2");
    projector_ = PIData::createProjector(p2_, &projectorHeader_);
    // In SetUp an ASSERT keeps the test body from running, so a missing projector is reported here
    // and not as a puzzling list.
    ASSERT_NE(0u, projector_);
  }

  unsigned long p2_ = 0;
  unsigned long projector_ = 0;
  PIData::PIProjectorHeader projectorHeader_;
};

TEST_F(EntityListTest, Lists)
{
  // An owner of 0 lists the entities of every owner, a known owner only its own, and 99 is refused
  // before the host is asked. Beam 12 has no gates and platform 1 no projectors: both answer with
  // a present, empty list. The projector gets its id on the first list that shows it and keeps it
  // on the next.
  runRows({
      {R"(piData { scenario { getPlatformList: true } })", {"220 platform"}, R"(piData { scenario { getList { uniqueId: [1, 2] } } })"},
      {R"(piData { scenario { getBeamList: 0 } })", {"220 beam"}, R"(piData { scenario { getList { uniqueId: [11, 12] } } })"},
      {R"(piData { scenario { getBeamList: 2 } })", {"220 beam"}, R"(piData { scenario { getList { uniqueId: 12 } } })"},
      {R"(piData { scenario { getBeamList: 99 } })", {}, INVALID_ID},
      {R"(piData { scenario { getGateList: 11 } })", {"220 gate"}, R"(piData { scenario { getList { uniqueId: 21 } } })"},
      {R"(piData { scenario { getGateList: 12 } })", {"220 gate"}, R"(piData { scenario { getList { } } })"},
      {R"(piData { scenario { getLaserList: 0 } })", {"220 laser"}, R"(piData { scenario { getList { uniqueId: 31 } } })"},
      {R"(piData { scenario { getLobList: 1 } })", {"220 lob"}, R"(piData { scenario { getList { uniqueId: 41 } } })"},
      // The projector was made outside this client: it gets an automatic id, the same each time.
      {R"(piData { scenario { getProjectorList: 0 } })", {"220 projector"},
       R"(piData { scenario { getList { uniqueId: 4294967296 } } })"},
      {R"(piData { scenario { getProjectorList: 2 } })", {"220 projector"},
       R"(piData { scenario { getList { uniqueId: 4294967296 } } })"},
      {R"(piData { scenario { getProjectorList: 1 } })", {"220 projector"}, R"(piData { scenario { getList { } } })"},
      {R"(piData { scenario { findObjectsByOriginalID: 500 } })", {"267.0"},
       R"(piData { scenario { getList { uniqueId: [1, 2] } } })"},
  });
  // Owner 0 asks without an owner; a known owner goes by its host id.
  journal().clear();
  send(R"(piData { scenario { getProjectorList: 0 } })");
  EXPECT_EQ(0u, lastSent().id);
  journal().clear();
  send(R"(piData { scenario { getProjectorList: 2 } })");
  // The client's 2 has been translated; sent unchanged, it would name whatever entity the host
  // itself numbers 2.
  EXPECT_EQ(p2_, lastSent().id);

  const std::size_t everything = scenario().count();
  const RemoteApi::Response all = send(R"(piData { scenario { getObjectList: true } })");
  EXPECT_EQ(everything, static_cast<std::size_t>(all.pidata().scenario().getlist().uniqueid_size()));
}

// The trailing 1 in the calls selects the second client. Ids belong to a client: the supplied 1
// and 2 of client 0 mean nothing here, so the platforms become 4294967296 and 4294967297 and the
// beam of p2 the next one. That second id is then used as an owner, which shows that automatic ids
// work as input too.
TEST_F(EntityListTest, AnotherClientsEntitiesGetOneAutomaticIdOnEveryList)
{
  // Client 1 sees client 0's platforms and beams for the first time.
  runRows({
      {R"(piData { scenario { getPlatformList: true } })", {"220 platform"},
       R"(piData { scenario { getList { uniqueId: [4294967296, 4294967297] } } })"},
      {R"(piData { scenario { getBeamList: 4294967297 } })", {"220 beam"},
       R"(piData { scenario { getList { uniqueId: 4294967298 } } })"},
  }, 1);
  // Asking again must hand out the same ids and no new ones, or a client could not recognise an
  // entity from one list to the next.
  const RemoteApi::Response again = send(R"(piData { scenario { getPlatformList: true } })", 1);
  EXPECT_EQ(4294967296u, again.pidata().scenario().getlist().uniqueid(0));
  EXPECT_EQ(4294967297u, again.pidata().scenario().getlist().uniqueid(1));
  EXPECT_EQ("p2", send(R"(piData { platform { getHeader: 4294967297 } })", 1).pidata().platform().getheader().name());
}

// Uses the base fixture because the scenario has to be empty. Each reply must still contain
// getList, so a client can tell "nothing there" from a reply without a list.
TEST_F(CommandTest, AnEmptyScenarioAnswersPresentEmptyLists)
{
  runRows({
      {R"(piData { scenario { getPlatformList: true } })", {"220 platform"}, R"(piData { scenario { getList { } } })"},
      {R"(piData { scenario { getObjectList: true } })", {"220 all"}, R"(piData { scenario { getList { } } })"},
      {R"(piData { scenario { getGenericDataList: true } })", {"220 generic"}, R"(piData { scenario { getList { } } })"},
      {R"(piData { scenario { getTableList: 0 } })", {"261.35"}, R"(piData { scenario { getList { } } })"},
  });
}

TEST_F(EntityListTest, Finds)
{
  // An unknown name answers with uniqueId 0 and not with an error. findObject checks its type
  // before its name, so the empty command complains about the type, and neither refusal reaches
  // the host. It can match several entities and therefore answers with a list even for one.
  runRows({
      {R"(piData { scenario { findPlatform: "p2" } })", {"215 platform"}, R"(piData { scenario { uniqueId: 2 } })"},
      {R"(piData { scenario { findBeam: "b1" } })", {"215 beam"}, R"(piData { scenario { uniqueId: 11 } })"},
      {R"(piData { scenario { findGate: "g1" } })", {"215 gate"}, R"(piData { scenario { uniqueId: 21 } })"},
      {R"(piData { scenario { findEntity: "b2" } })", {"215 all"}, R"(piData { scenario { uniqueId: 12 } })"},
      {R"(piData { scenario { findPlatform: "nobody" } })", {"215 platform"}, R"(piData { scenario { uniqueId: 0 } })"},
      {R"(piData { scenario { findObject { } } })", {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify an object type" })"},
      {R"(piData { scenario { findObject { name: "p1" } } })", {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify an object type" })"},
      {R"(piData { scenario { findObject { objType: OBJECT_BEAM } } })", {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a name" })"},
      {R"(piData { scenario { findObject { objType: OBJECT_BEAM name: "b2" } } })", {"267.1"},
       R"(piData { scenario { getList { uniqueId: 12 } } })"},
  });
  // Nothing found records nothing: the next new host id still gets the first automatic id.
  send(R"(piData { scenario { findPlatform: "nobody" } })");
  // The projector is the first entity here to need an automatic id. Had the failed finds recorded
  // host id 0, that entry would have used up 4294967296 and the projector would get 4294967297.
  EXPECT_EQ(4294967296u, send(R"(piData { scenario { getProjectorList: 0 } })").pidata().scenario().getlist().uniqueid(0));

  answerInt(PIData::PI_SERVICE_FIND_OBJECTS, 1, 1, 1);
  // The same command succeeded above and "b2" still exists, so only the host's altered answer can
  // cause this failure.
  runRows({{R"(piData { scenario { findObject { objType: OBJECT_BEAM name: "b2" } } })", {"267.1"},
            R"(response { returnCode: RETURN_COMMAND_FAILED description: "Failed to find object; check console and/or Plug-in console for error" })"}});
}

TEST_F(EntityListTest, DataTablesByOwnerAndName)
{
  long table = 0;
  const std::vector<std::string> names{"level"};
  const std::vector<UTILS::VariableType_t> types{UTILS::VT_DOUBLE};
  // Added on the host directly, so the client has no id for the table yet. Success is a non-zero
  // result here, whereas addCategoryData() further down reports success with 0.
  ASSERT_NE(0, PIData::addDataTable(p2_, "fuel", &names, &types, &table));
  // Finding the table gives it the first automatic id, since no list in this test has shown the
  // projector, and the list then repeats that id. Owner 0 is valid for getTableList but refused by
  // findDataTable, which needs a real owner. A wrong name is noticed only after the host was
  // asked.
  runRows({
      {R"(piData { scenario { findDataTable { id: 2 name: "fuel" } } })", {"261.2"},
       R"(piData { scenario { uniqueId: 4294967296 } })"},
      {R"(piData { scenario { getTableList: 2 } })", {"261.35"}, R"(piData { scenario { getList { uniqueId: 4294967296 } } })"},
      // 0: the scenario's own tables.
      {R"(piData { scenario { getTableList: 0 } })", {"261.35"}, R"(piData { scenario { getList { } } })"},
      {R"(piData { scenario { getTableList: 77 } })", {}, INVALID_ID},
      {R"(piData { scenario { findDataTable { id: 2 name: "water" } } })", {"261.2"},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "No Table with the given host and name found" })"},
      {R"(piData { scenario { findDataTable { id: 77 name: "fuel" } } })", {}, INVALID_ID},
      {R"(piData { scenario { findDataTable { id: 0 name: "fuel" } } })", {}, INVALID_ID},
  });
  // The request that answered with an empty list above must now give an error, so a client never
  // takes a failed query for an owner without tables.
  answerInt(PIData::PI_SERVICE_DATA_TABLE, PIData::PI_TABLE_GET_ALL_IDS, 1, 1);
  runRows({{R"(piData { scenario { getTableList: 0 } })", {"261.35"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to get list for data tables; check console and/or Plug-in console for error messages" })"}});
}

TEST_F(EntityListTest, CategoryQueries)
{
  PIData::PICategoryDataPoint point;
  point.time = -1;
  point.category = "side";
  point.value = "blue";
  // Only p2 gets the value, so the query below must return id 2 alone although it searches all
  // types.
  ASSERT_EQ(0, PIData::addCategoryData(p2_, &point));
  runRows({
      {R"(piData { scenario { getEntitiesByCategoryAndValue { category: "side" value: "blue" types: OBJECT_ALL } } })",
       {"247.8"}, R"(piData { scenario { getList { uniqueId: 2 } } })"},
  });
  // With -1 as the sub-operation the answer covers the whole service, so it fails both 247.7 and
  // 247.8 in the rows below.
  answerInt(PIData::PI_SERVICE_CATEGORY_DATA, -1, 1, 1);
  // Each query has its own failure text. The second leaves out the types and is still sent to the
  // host, so they are not a required field.
  runRows({
      {R"(piData { scenario { getEntitiesByCategoryString: "side=blue" } })", {"247.7"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get entities by category string; check console and/or Plug-in console for error messages" })"},
      {R"(piData { scenario { getEntitiesByCategoryAndValue { category: "side" value: "blue" } } })", {"247.8"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get entities by category and value; check console and/or Plug-in console for error messages" })"},
  });
}

}  // namespace

}  // namespace scenarioCommandsTestFile
