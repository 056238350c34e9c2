// The platform commands end to end: what reaches the host, what the host then
// holds, and what the client reads back.

#include <gtest/gtest.h>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"

namespace {

using commandTest::CommandTest;


// Starts from one platform, client id 1, without points but with name, icon and original id all
// set, so the header tests can tell a kept field from a changed one, and the point tests can count
// from zero.
class PlatformCommandTest : public CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    send(R"(piData { platform { create { header { name: "p1" iconName: "jet.png" originalId: 31 } suppliedId: 1 } } })");
    p1_ = hostNamed("p1");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
    // with host id 0.
    ASSERT_NE(0u, p1_);
  }
  // Gives the host's own record, to check what was stored and not just what was answered. The id
  // must belong to an existing platform, because the result of the cast is dereferenced unchecked.
  const korvStandin::PlatformData& platform(unsigned long hostId) { return *entity(hostId).as<korvStandin::PlatformData>(); }

  // The host's id for p1; the command texts name the same platform as 1.
  unsigned long p1_ = 0;
};

TEST_F(PlatformCommandTest, Creation)
{
  // Request 248 creates, 255 adds one point and 276.0 empties. The first point is checked before
  // anything is sent, so q, whose point lacks a position, is not created. Later points are checked
  // as they are added, so p4 exists by the time its third point fails, and its reply carries both
  // the id and the error. p4 supplied no id and gets an automatic one, 4294967296, which is 2 to
  // the power 32.
  runRows({
      // Built in the process without the required parts.
      {R"(piData { platform { create { } } })", {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a header." })"},
      {R"(piData { platform { create { header { iconName: "x.png" } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a name." })"},
      {R"(piData { platform { create { header { name: "q" } points { time: 1 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "A data point must have a position." })"},
      // Without points: created, then emptied of the preset point.
      {R"(piData { platform { create { header { name: "p2" } suppliedId: 2 } } })", {"248 platform", "276.0"},
       R"(piData { platform { uniqueId: 2 } })"},
      // Three points: the first goes with the creation, two are added.
      {R"(piData { platform { create { header { name: "p3" } suppliedId: 3
             frame { system: COORDSYS_LLA }
             points { time: 1 position { x: 0.1 y: 0.2 z: 10 } }
             points { time: 2 position { x: 0.1 y: 0.2 z: 20 } }
             points { time: 3 position { x: 0.1 y: 0.2 z: 30 } } } } })",
       {"248 platform", "255 platform", "255 platform"}, R"(piData { platform { uniqueId: 3 } })"},
      // The third point lacks its time: the platform and two points stay, with the error.
      {R"(piData { platform { create { header { name: "p4" }
             points { time: 1 position { x: 1 y: 2 z: 3 } }
             points { time: 2 position { x: 1 y: 2 z: 3 } }
             points { position { x: 1 y: 2 z: 3 } } } } })",
       {"248 platform", "255 platform"},
       R"(piData { platform { uniqueId: 4294967296 } }
          response { returnCode: RETURN_INVALID_ARGUMENTS description: "A data point must have a time." })"},
  });
  // hostNamed gives 0 for a name the host does not have: the refused creation left no trace.
  EXPECT_EQ(0u, hostNamed("q"));
  // A new platform comes with a preset point; 0 shows that the flush after the creation took it
  // away.
  EXPECT_EQ(0u, entity(hostNamed("p2")).pointCount());
  const korvStandin::PlatformData& p2 = platform(hostNamed("p2"));
  EXPECT_EQ("", p2.header.iconName);  // not the schema's default "x"
  EXPECT_EQ(0u, p2.header.originalId);
  // One point went with the creation and two were added, so three in all; a preset point left
  // beside them would make four.
  EXPECT_EQ(3u, entity(hostNamed("p3")).pointCount());
  EXPECT_EQ(2u, entity(hostNamed("p4")).pointCount());

  // p5 has no points either, so a successful creation would be followed by 276.0 as for p2. The
  // single request shows that a failed creation stops there.
  answerNothing(PIData::PI_SERVICE_CREATE_OBJECT);
  runRows({{R"(piData { platform { create { header { name: "p5" } } } })", {"248 platform"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to create platform; check console and/or Plug-in console for error messages" })"}});
}

TEST_F(PlatformCommandTest, AddingPoints)
{
  // A missing id and an unknown one get different texts here, and both are checked before the
  // points. In the last row the good point is already at the host when the second one fails, so an
  // error reply does not mean that nothing was stored.
  runRows({
      {R"(piData { platform { addData { points { time: 1 position { x: 1 y: 2 z: 3 } } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      {R"(piData { platform { addData { id: 9 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piData { platform { addData { id: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify at least one point." })"},
      // Only the first point has an orientation: all three reach the host with it.
      {R"(piData { platform { addData { id: 1 frame { system: COORDSYS_LLA }
             points { time: 10 position { x: 0.5 y: 0.25 z: 100 } orientation { psi_yaw: 1.5 theta_pitch: 0.25 phi_roll: -0.5 } }
             points { time: 11 position { x: 0.5 y: 0.25 z: 110 } }
             points { time: 12 position { x: 0.5 y: 0.25 z: 120 } velocity { vx: 1 vy: 2 vz: 3 } } } } })",
       {"255 platform", "255 platform", "255 platform"}, R"(response { returnCode: RETURN_OK })"},
      // The second point lacks its time: the first stays.
      {R"(piData { platform { addData { id: 1 points { time: 20 position { x: 1 y: 2 z: 3 } } points { position { x: 1 y: 2 z: 3 } } } } })",
       {"255 platform"}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "A data point must have a time." })"},
  });
  // SetUp left p1 without points, so the count is the three of the first accepted command plus the
  // one at time 20 that came before the failure.
  const auto& points = platform(p1_).points.points();
  ASSERT_EQ(4u, points.size());
  // Points 1 and 2 were sent without orientation and must hold the one of point 0. At the host x,
  // y and z of an orientation are yaw, pitch and roll.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(1.5, points[i].orientation.x);
    EXPECT_EQ(0.25, points[i].orientation.y);
    EXPECT_EQ(-0.5, points[i].orientation.z);
    EXPECT_EQ(PIData::PI_COORDSYS_LLA, points[i].frame.coordSystem);
  }
  // A velocity does not spread backwards: the one sent with the third point leaves the first
  // point's unset.
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, points[0].velocity.x);
  EXPECT_EQ(2.0, points[2].velocity.y);
  EXPECT_EQ(PIData::PI_COORDSYS_ECEF, points[3].frame.coordSystem);  // the default frame
  // The orientation is not carried over from one command to the next: this point came in a later
  // command without one and stays unset.
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, points[3].orientation.x);
}

TEST_F(PlatformCommandTest, ReadingPoints)
{
  // Sent without orientation and velocity, so the read below meets parts that the host holds as
  // unset.
  send(R"(piData { platform { addData { id: 1 frame { system: COORDSYS_LLA }
          points { time: 10 position { x: 0.5 y: 0.25 z: 100 } } } } })");
  // Id, start and end are asked for in that order, and a start of 0 counts as given. The unset
  // mark comes back as -1e9 because single-precision numbers of that size lie 64 apart: -999999999
  // is 1 away from -1000000000 and rounds to it.
  runRows({
      {R"(piData { platform { getData { startTime: 0 endTime: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a Unique ID." })"},
      {R"(piData { platform { getData { id: 5 startTime: 0 endTime: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piData { platform { getData { id: 1 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a start time." })"},
      {R"(piData { platform { getData { id: 1 startTime: 0 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify an end time." })"},
      // Without a frame the points come in LLA; what the host left unset comes
      // back as the nearest single-precision value of -999999999.
      {R"(piData { platform { getData { id: 1 startTime: 0 endTime: 100 } } })", {"273.0"},
       R"(piData { platform { points { time: 10 position { x: 0.5 y: 0.25 z: 100 }
            orientation { psi_yaw: -1e9 theta_pitch: -1e9 phi_roll: -1e9 }
            velocity { vx: -1e9 vy: -1e9 vz: -1e9 } } } })"},
      // A window without data: an empty platform part and no return code.
      {R"(piData { platform { getData { id: 1 startTime: 50 endTime: 60 } } })", {"273.0"}, R"(piData { platform { } })"},
  });
  // In another frame the host converts.
  const RemoteApi::Response ecef =
      send(R"(piData { platform { getData { id: 1 startTime: 0 endTime: 100 frame { system: COORDSYS_ECEF } } } })");
  // Fatal on purpose, since the next line reads the first point.
  ASSERT_EQ(1, ecef.pidata().platform().points_size());
  // Unconverted, x would still be 0.5. An earth-centred x for this position is several million
  // metres, so a bound of 1e6 tells the two apart without fixing the digits of the conversion.
  EXPECT_GT(ecef.pidata().platform().points(0).position().x(), 1e6);

  // No answer from the host is a failure, unlike the window without data above, where the host
  // answered and the client got an empty platform part.
  answerNothing(PIData::PI_SERVICE_DATA_POINTS_BETWEEN);
  runRows({{R"(piData { platform { getData { id: 1 startTime: 0 endTime: 100 } } })", {"273.0"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to get platform data; check console and/or Plug-in console for error messages" })"}});
}

TEST_F(PlatformCommandTest, Headers)
{
  // An update reads the current header (250), puts the given fields over it and writes the whole
  // back (249). That is why a header with only originalId keeps name and icon, and why an update
  // without a header still costs both requests.
  runRows({
      {R"(piData { platform { getHeader: 1 } })", {"250 platform"},
       R"(piData { platform { getHeader { name: "p1" originalId: 31 iconName: "jet.png" } } })"},
      {R"(piData { platform { getHeader: 0 } })", {}, R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      // Only the original id changes; name and icon stay.
      {R"(piData { platform { updateHeader { id: 1 header { originalId: 44 } } } })", {"250 platform", "249 platform"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { platform { updateHeader { header { name: "x" } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      // No header: the current one is written back unchanged.
      {R"(piData { platform { updateHeader { id: 1 } } })", {"250 platform", "249 platform"}, R"(response { returnCode: RETURN_OK })"},
  });
  // Checked at the host after both updates: the original id went from 31 to 44, and the second
  // update, which had no header, did not reset it.
  const korvStandin::PlatformData& p1 = platform(p1_);
  EXPECT_EQ("p1", p1.header.name);
  EXPECT_EQ("jet.png", p1.header.iconName);
  EXPECT_EQ(44u, p1.header.originalId);

  // Only the reading of headers fails from here on. The update must stop after 250, because
  // writing without the current header would lose the fields the client did not send.
  answerFailure(PIData::PI_SERVICE_GET_HEADER);
  runRows({
      {R"(piData { platform { getHeader: 1 } })", {"250 platform"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get platform header; check console and/or Plug-in console for error messages" })"},
      // Nothing is written when the current header cannot be read.
      {R"(piData { platform { updateHeader { id: 1 header { name: "x" } } } })", {"250 platform"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get platform header; check console and/or Plug-in console for error messages" })"},
  });
  // The refused update carried the name x; the old name shows that none of it was written.
  EXPECT_EQ("p1", platform(p1_).header.name);
}

TEST_F(PlatformCommandTest, RadarCrossSectionPatternFile)
{
  // Request 264.1 reads and 264.0 writes. A platform without a pattern file answers with an empty
  // text, not an error. A missing id gets the same text here as an unknown one, unlike in addData
  // and getData.
  runRows({
      {R"(piData { platform { getPlatformRCSPatternFileName: 1 } })", {"264.1"}, R"(piData { platform { text: "" } })"},
      {R"(piData { platform { setPlatformRCSPatternFileName { id: 1 filename: "f14.rcs" } } })", {"264.0"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { platform { getPlatformRCSPatternFileName: 1 } })", {"264.1"}, R"(piData { platform { text: "f14.rcs" } })"},
      {R"(piData { platform { setPlatformRCSPatternFileName { filename: "a" } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piData { platform { getPlatformRCSPatternFileName: 3 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
  });
  // The name must have reached the host's attributes, not merely come back in a reply.
  EXPECT_EQ("f14.rcs", entity(p1_).attributes().rcsPatternFile);
}

TEST_F(PlatformCommandTest, AHostEntityTheClientNeverReceivedIsUnknown)
{
  // The host's entity 1 exists; client id 1 names it only because the client created it.
  CommandTest::send(R"(piData { platform { create { header { name: "other" } } } })", 1);  // client 1: automatic id
  // The final 1 sends the row as client 1. Ids belong to the client that created the entity, so
  // the id 1 supplied in SetUp means nothing to this client, whose own platform has an automatic
  // id. The refusal comes without a host request.
  runRows({{R"(piData { platform { getHeader: 1 } })", {},
            R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"}},
          1);
}

}  // namespace
