// The beam and gate commands end to end.

#include <gtest/gtest.h>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"

namespace {

using commandTest::CommandTest;

// Gives each test two platforms and a beam without points, under the client ids 1, 2 and 10. Host
// ids are separate numbers, looked up by name, so the tests can show that the commands translate
// between the two.
class BeamGateCommandTest : public CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
    send(R"(piData { platform { create { header { name: "p2" } suppliedId: 2 } } })");
    send(R"(piData { beam { create { hostPlatform: 1 header { name: "b1" } suppliedId: 10 } } })");
    b1_ = hostNamed("b1");
    // hostNamed answers 0 for a name the host does not have. The fatal check stops the test here
    // instead of letting it go on with a beam that was not created.
    ASSERT_NE(0u, b1_);
  }
  const PIData::PIBeamHeader& beamHeader(unsigned long id) { return entity(id).as<korvStandin::BeamData>()->header; }

  // The host's id of "b1"; the commands address the same beam as 10.
  unsigned long b1_ = 0;
};

TEST_F(BeamGateCommandTest, BeamCreation)
{
  // Each row gives a command, the host calls it should cause and the reply. An empty call list
  // shows that the command was turned down before it reached the host. The automatic id 4294967296
  // is 2 to the power of 32; the last row gets it because the objects created before it all
  // supplied their ids.
  runRows({
      // The header's name is the description.
      {R"(piData { beam { create { hostPlatform: 1 header { azimuthOffset: 1 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a description." })"},
      // Target before host: both unknown answers the target.
      {R"(piData { beam { create { hostPlatform: 77 header { name: "x" targetPlatform: 78 } } } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Target ID for create beam." })"},
      {R"(piData { beam { create { hostPlatform: 77 header { name: "x" } } } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Host ID for create beam." })"},
      // Three points: the first with the creation, two added.
      {R"(piData { beam { create { hostPlatform: 1 header { name: "b2" targetPlatform: 2 type: BEAMTYPE_CONICAL_SPIRAL }
             status: false suppliedId: 11
             points { time: 1 azimuth: 0.1 elevation: 0.2 length: 100 }
             points { time: 2 azimuth: 0.1 elevation: 0.2 length: 200 }
             points { time: 3 azimuth: 0.1 elevation: 0.2 length: 300 } } } })",
       {"248 beam", "255 beam", "255 beam"}, R"(piData { beam { uniqueId: 11 } })"},
      // A target of 0 is no target.
      {R"(piData { beam { create { hostPlatform: 2 header { name: "b3" targetPlatform: 0 } } } })", {"248 beam", "276.0"},
       R"(piData { beam { uniqueId: 4294967296 } })"},
  });
  // The name used in both refused creations, which must have left nothing behind.
  EXPECT_EQ(0u, hostNamed("x"));
  const unsigned long b2 = hostNamed("b2");
  // All three points arrived, although the calls show just two additions: the first point
  // travelled with the creation.
  EXPECT_EQ(3u, entity(b2).pointCount());
  // A status of false in the command reaches the host as -1, not as 0.
  EXPECT_EQ(-1, entity(b2).initialStatus());
  // The command named the target by client id 2, while the host's header must hold the host's id.
  EXPECT_EQ(hostNamed("p2"), beamHeader(b2).targetPlatform);
  EXPECT_EQ(2, beamHeader(b2).type);
  // Absent offsets and widths reach the host as the invalid value.
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, beamHeader(b2).azimuthOffset);
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, beamHeader(b2).verticalBeamWidth);
  // The fixture's beam was created without points, and the points of the new beam must not end up
  // there.
  EXPECT_EQ(0u, entity(b1_).pointCount());
  EXPECT_EQ(0u, beamHeader(hostNamed("b3")).targetPlatform);

  // Set after the rows above, which need working creations. The call is still expected in the row
  // below, since the failure comes from the host and not from a check before it.
  answerNothing(PIData::PI_SERVICE_CREATE_OBJECT);
  runRows({{R"(piData { beam { create { hostPlatform: 1 header { name: "b4" } } } })", {"248 beam"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to create beam; check console and/or Plug-in console for error messages" })"}});
}

TEST_F(BeamGateCommandTest, BeamDataAndHeaders)
{
  // The rows build on each other and their order matters: the point added at time 5 is read back
  // later, and the header updates add up to the state checked after the run. An update reads the
  // header and then writes it, seen as a 250 call followed by a 249 call. A refused update stops
  // after the read.
  runRows({
      {R"(piData { beam { addData { id: 10 points { time: 5 azimuth: 1 elevation: 2 length: 3 } } } })", {"255 beam"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { beam { addData { id: 99 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piData { beam { getData { id: 10 startTime: 0 endTime: 10 } } })", {"273.1"},
       R"(piData { beam { points { time: 5 azimuth: 1 elevation: 2 length: 3 } } })"},
      // A beam without a target answers target 0; unset offsets come back as the invalid value.
      {R"(piData { beam { getHeader: 10 } })", {"250 beam"},
       R"(piData { beam { getHeader { name: "b1" azimuthOffset: -999999999 elevationOffset: -999999999
            horizontalBeamWidth: -999999999 verticalBeamWidth: -999999999 targetPlatform: 0 originalId: 0
            type: BEAMTYPE_UNKNOWN missileOffset: false } } })"},
      // Only the name: offsets, target and type stay.
      {R"(piData { beam { updateHeader { id: 10 header { name: "b1x" } } } })", {"250 beam", "249 beam"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { beam { updateHeader { id: 10 header { name: "b1y" targetPlatform: 55 } } } })", {"250 beam"},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Target ID for updateHeader." })"},
      {R"(piData { beam { updateHeader { id: 10 header { name: "b1" targetPlatform: 2 azimuthOffset: 0.5
             type: BEAMTYPE_CONICAL_SPIRAL } } } })",
       {"250 beam", "249 beam"}, R"(response { returnCode: RETURN_OK })"},
      // A target the client has not seen yet gets an automatic id.
      {R"(piData { beam { updateHeader { id: 10 header { targetPlatform: 0 } } } })", {"250 beam", "249 beam"},
       R"(response { returnCode: RETURN_OK })"},
  });
  // The last update carried no name, so the one from the update before it stays. The "b1y" of the
  // refused update was not written.
  EXPECT_EQ("b1", beamHeader(b1_).name);
  EXPECT_EQ(hostNamed("p2"), beamHeader(b1_).targetPlatform);  // a present 0 keeps the target
  // Set by the second to last row and absent from the last one, so it shows that an absent field
  // keeps its value.
  EXPECT_EQ(0.5, beamHeader(b1_).azimuthOffset);
  EXPECT_EQ(2, beamHeader(b1_).type);

  // Both services can be switched before the run because each row below depends on a different
  // one: the data read on the points, the header read on the header.
  answerNothing(PIData::PI_SERVICE_DATA_POINTS_BETWEEN);
  answerFailure(PIData::PI_SERVICE_GET_HEADER);
  runRows({
      {R"(piData { beam { getData { id: 10 startTime: 0 endTime: 10 } } })", {"273.1"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get beam data; check console and/or Plug-in console for error messages" })"},
      {R"(piData { beam { getHeader: 10 } })", {"250 beam"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get beam header; check console and/or Plug-in console for error messages" })"},
  });
}

// Reading a header can bring up an entity this client has no id for. The test shows that such an
// entity gets an id on the spot, that the id stays the same and that it can be used in later
// commands.
TEST_F(BeamGateCommandTest, ATargetTheClientNeverSawGetsAnAutomaticId)
{
  // Another client's platform as the target, set directly in the host.
  PIData::PIBeamHeader header = beamHeader(b1_);
  header.targetPlatform = hostNamed("p2");
  // Sent as the other client, so the default client learns no id for "p3".
  send(R"(piData { platform { create { header { name: "p3" } } } })", 1);
  header.targetPlatform = hostNamed("p3");
  // Written into the host's own data, because an updateHeader command could name the target just
  // by an id this client already has.
  mutableScenario().entity(b1_)->as<korvStandin::BeamData>()->header = header;
  const RemoteApi::Response reply = send(R"(piData { beam { getHeader: 10 } })");
  // The first automatic id of this client, whose own three objects supplied theirs. The other
  // client's creation of "p3" also asked for no particular id, yet it does not move this client's
  // count.
  EXPECT_EQ(4294967296u, reply.pidata().beam().getheader().targetplatform());
  // The same id again, and the client may now address it.
  EXPECT_EQ(4294967296u, send(R"(piData { beam { getHeader: 10 } })").pidata().beam().getheader().targetplatform());
  // The way back: the id handed out in the beam's header resolves to the platform that the other
  // client made.
  EXPECT_EQ("p3", send(R"(piData { platform { getHeader: 4294967296 } })").pidata().platform().getheader().name());
}

TEST_F(BeamGateCommandTest, Gates)
{
  // Order matters here too, as gate 20 has to exist before the rows that use it. Its creation
  // carries one point and needs a single host call. The read from 2 to 2 shows that both ends of
  // the window count: the point at 2 is answered and the one at 1 is not. The update gives just a
  // type, so the name and original id must come back unchanged.
  runRows({
      {R"(piData { gate { create { hostBeam: 5 header { name: "g" } } } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Host ID for create gate." })"},
      // A known id of a platform: the host refuses a gate on it.
      {R"(piData { gate { create { hostBeam: 1 header { name: "g" } } } })", {"248 gate"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to create gate; check console and/or Plug-in console for error messages" })"},
      {R"(piData { gate { create { hostBeam: 10 header { type: GATETYPE_RANGE } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a description." })"},
      {R"(piData { gate { create { hostBeam: 10 header { name: "g1" type: GATETYPE_RANGE originalId: 8 } suppliedId: 20
             points { time: 1 azimuth: 1 elevation: 2 width: 3 height: 4 minRange: 5 maxRange: 6 centroid: 7 } } } })",
       {"248 gate"}, R"(piData { gate { uniqueId: 20 } })"},
      {R"(piData { gate { addData { id: 20 points { time: 2 azimuth: 1 elevation: 2 width: 3 height: 4 minRange: 5 maxRange: 6 centroid: 7 } } } })",
       {"255 gate"}, R"(response { returnCode: RETURN_OK })"},
      // An unknown id with an empty list answers the id.
      {R"(piData { gate { addData { id: 21 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piData { gate { getData { id: 20 startTime: 2 endTime: 2 } } })", {"273.2"},
       R"(piData { gate { points { time: 2 azimuth: 1 elevation: 2 width: 3 height: 4 minRange: 5 maxRange: 6 centroid: 7 } } })"},
      {R"(piData { gate { updateHeader { id: 20 header { type: GATETYPE_GUARD } } } })", {"250 gate", "249 gate"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { gate { getHeader: 20 } })", {"250 gate"},
       R"(piData { gate { getHeader { name: "g1" originalId: 8 type: GATETYPE_GUARD } } })"},
  });
  // One point came with the creation and one with addData.
  EXPECT_EQ(2u, entity(hostNamed("g1")).pointCount());
  // The command named the beam as 10, and the gate must hang on the host's id for it.
  EXPECT_EQ(b1_, entity(hostNamed("g1")).hostId());
}

}  // namespace
