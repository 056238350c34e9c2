// The line-of-bearing, laser and custom-rendering commands end to end.

#include <gtest/gtest.h>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"

namespace {

using commandTest::CommandTest;

class LobLaserCommandTest : public CommandTest {
protected:
  void SetUp() override
  {
    // The override replaces the inherited set-up, so the base version has to be called by hand,
    // and before the first command is sent.
    CommandTest::SetUp();
    // The supplied id 1 lets rows name the platform as their host. Id 9, used for the invalid-host
    // rows, is never given out.
    send(R"(piData { platform { create { header { name: "p1" } suppliedId: 1 } } })");
  }
};

// Two objects carry the test: l1 (id 30), created with points and a style, and l2 (id 31), created
// bare and filled by later commands. Refused rows expect an empty request list, so they leave the
// state for the following rows unchanged.
TEST_F(LobLaserCommandTest, LinesOfBearing)
{
  // Points and styles cost one host request each: two points and one style in the creation give
  // 255 twice and 277.0 once. Stipples are cut with 0xFFFF, so 0x2ABCD comes back as 0xABCD. A
  // width of 3000000000 is above 2147483647, the largest 32-bit int, and a type of 2147483648 is
  // one above it.
  runRows({
      {R"(piData { lob { create { hostPlatform: 1 header { originalId: 3 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a name." })"},
      {R"(piData { lob { create { hostPlatform: 9 header { name: "l" } } } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Host ID for create LOB." })"},
      // Points first, then styles; without a type it is of type 1.
      {R"(piData { lob { create { hostPlatform: 1 header { name: "l1" } suppliedId: 30
             points { time: 1 azimuth: 0.5 elevation: 0.1 range: 1000 }
             points { time: 2 azimuth: 0.6 elevation: 0.1 range: 1000 }
             style { time: 1 stipple1: 0x1F0F0 } } } })",
       {"248 lob", "255 lob", "255 lob", "277.0"}, R"(piData { lob { uniqueId: 30 } })"},
      // Without points it has none (no flush needed: nothing went with the creation).
      {R"(piData { lob { create { hostPlatform: 1 header { name: "l2" type: 4 } suppliedId: 31 } } })", {"248 lob"},
       R"(piData { lob { uniqueId: 31 } })"},
      {R"(piData { lob { getHeader: 30 } })", {"250 lob"}, R"(piData { lob { getHeader { name: "l1" originalId: 0 type: 1 } } })"},
      {R"(piData { lob { updateHeader { id: 31 header { originalId: 6 } } } })", {"250 lob", "249 lob"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { lob { getHeader: 31 } })", {"250 lob"}, R"(piData { lob { getHeader { name: "l2" originalId: 6 type: 4 } } })"},
      {R"(piData { lob { addData { id: 31 points { time: 5 azimuth: 1 elevation: 2 range: 3 } } } })", {"255 lob"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { lob { getData { id: 31 startTime: 0 endTime: 9 } } })", {"273.7"},
       R"(piData { lob { points { time: 5 azimuth: 1 elevation: 2 range: 3 } } })"},
      // An empty style list answers the point text, after the id.
      {R"(piData { lob { addDrawStyle { id: 32 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
      {R"(piData { lob { addDrawStyle { id: 31 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify at least one point." })"},
      // Unset style fields take the schema's defaults; a stipple keeps its low 16 bits.
      {R"(piData { lob { addDrawStyle { id: 31 styles { time: 4 } styles { time: 5 stipple2: 0x2ABCD pixelWidth: 7 } } } })",
       {"277.0", "277.0"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { lob { getStyle { id: 31 startTime: 0 endTime: 9 } } })", {"273.8"},
       R"(piData { lob { style { time: 4 color1: 4278190335 color2: 65535 stipple1: 65280 stipple2: 255 pixelWidth: 2 }
                         style { time: 5 color1: 4278190335 color2: 65535 stipple1: 65280 stipple2: 0xABCD pixelWidth: 7 } } })"},
      // A width the host's int cannot hold is refused before anything is added.
      {R"(piData { lob { addDrawStyle { id: 31 styles { time: 6 } styles { time: 7 pixelWidth: 3000000000 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: pixelWidth" })"},
      {R"(piData { lob { updateHeader { id: 31 header { type: 2147483648 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: type" })"},
  });
  // The client ids 30 and 31 are not host ids, so the entity is looked up by name. entity() throws
  // when there is none, which ends the test with a clear message.
  const korvStandin::LobData& l1 = *entity(hostNamed("l1")).as<korvStandin::LobData>();
  EXPECT_EQ(2u, l1.points.size());
  // Fatal, because the next line reads the first element.
  ASSERT_EQ(1u, l1.drawStyles.size());
  // The creation sent 0x1F0F0; without its bit above the low 16 it is 0xF0F0.
  EXPECT_EQ(0xF0F0, l1.drawStyles.points()[0].stipple1);
  EXPECT_EQ(1u, entity(hostNamed("l2")).pointCount());  // the one addData gave it
  // The styles at times 4 and 5. The refused command had a valid style at time 6 next to the bad
  // one at 7, and neither was added.
  EXPECT_EQ(2u, entity(hostNamed("l2")).as<korvStandin::LobData>()->drawStyles.size());

  // With no sub-operation given, this covers both queries below, 273.7 for points and 273.8 for
  // styles.
  answerNothing(PIData::PI_SERVICE_DATA_POINTS_BETWEEN);
  // The header request reports failure with a non-null result, unlike the queries between two
  // times, so it needs the other helper.
  answerFailure(PIData::PI_SERVICE_GET_HEADER);
  runRows({
      {R"(piData { lob { getData { id: 31 startTime: 0 endTime: 9 } } })", {"273.7"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get LOB data; check console and/or Plug-in console for error messages" })"},
      {R"(piData { lob { getStyle { id: 31 startTime: 0 endTime: 9 } } })", {"273.8"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get LOB draw style; check console and/or Plug-in console for error messages" })"},
      {R"(piData { lob { getHeader: 31 } })", {"250 lob"},
       R"(response { returnCode: RETURN_COMMAND_FAILED
                     description: "Failed to get LOB header; check console and/or Plug-in console for error messages" })"},
  });
  // Removes both answers, so that the creation is the only request that fails next.
  host().clearTestAnswers();
  answerNothing(PIData::PI_SERVICE_CREATE_OBJECT);
  // The host platform and the name are valid, so the command gets as far as the 248 request, and
  // the host's null answer alone makes it fail.
  runRows({{R"(piData { lob { create { hostPlatform: 1 header { name: "l3" } } } })", {"248 lob"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to create LOB; check console and/or Plug-in console for error messages" })"}});
}

// Follows one laser, z1 (id 40), from creation through styles and data, then checks on the host
// what the creation stored. A missing id and an id of 0 are told apart: the first answers "Must
// specify a unique ID", the second "Invalid unique ID".
TEST_F(LobLaserCommandTest, Lasers)
{
  // The creation sends no width request (274.3) for its style, and the later query gives width 2
  // at time 1, not 5. In addStyle the range goes out before the width: the style at time 2 gives
  // 274.2 and then 274.3. The style at time 3 has only one offset, so just its range is sent. The
  // refused width 2147483648 is one more than a 32-bit int can hold.
  runRows({
      {R"(piData { laser { create { hostPlatform: 9 header { name: "z" coordSystem: 3 } } } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Host ID for create Laser." })"},
      // Off from the start; the styles of the creation are not read.
      {R"(piData { laser { create { hostPlatform: 1 header { name: "z1" coordSystem: 3 originLlaX: 0.5 originalId: 12 }
             status: false suppliedId: 40 points { time: 1 azimuth: 1 elevation: 2 roll: 3 } style { time: 1 width: 5 } } } })",
       {"248 laser", "227", "274.1"}, R"(piData { laser { uniqueId: 40 } })"},
      {R"(piData { laser { getHeader: 40 } })", {"250 laser", "278.0"},
       R"(piData { laser { getHeader { name: "z1" originalId: 12 type: false coordSystem: 3
                                       originLlaX: 0.5 originLlaY: -999999999 originLlaZ: 0 } } })"},
      // A style without maximum range, width or all three offsets adds nothing of them.
      {R"(piData { laser { addStyle { id: 40 styles { time: 1 width: 2 } styles { time: 2 width: 3 maxRange: 100 }
                                              styles { time: 3 maxRange: 200 xOffset: 1 }
                                              styles { time: 4 xOffset: 1 yOffset: 2 zOffset: 3 } } } })",
       {"274.3", "274.2", "274.3", "274.2", "274.4"}, R"(response { returnCode: RETURN_OK })"},
      // Widths at 1 and 2, ranges at 2 and 3, an offset at 4: four styles.
      {R"(piData { laser { getStyles { id: 40 startTime: 0 endTime: 10 } } })", {"273.4", "273.5", "273.6"},
       R"(piData { laser { styles { time: 1 width: 2 } styles { time: 2 width: 3 maxRange: 100 } styles { time: 3 maxRange: 200 }
                           styles { time: 4 xOffset: 1 yOffset: 2 zOffset: 3 } } })"},
      {R"(piData { laser { getStyles { id: 0 startTime: 0 endTime: 10 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid unique ID" })"},
      {R"(piData { laser { getStyles { startTime: 0 endTime: 10 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a unique ID" })"},
      {R"(piData { laser { getStyles { id: 40 endTime: 10 } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a start time" })"},
      {R"(piData { laser { addData { id: 40 points { time: 2 azimuth: 4 elevation: 5 roll: 6 } } } })", {"274.1"},
       R"(response { returnCode: RETURN_OK })"},
      {R"(piData { laser { getData { id: 40 startTime: 0 endTime: 10 } } })", {"273.3"},
       R"(piData { laser { points { time: 1 azimuth: 1 elevation: 2 roll: 3 } points { time: 2 azimuth: 4 elevation: 5 roll: 6 } } })"},
      {R"(piData { laser { addStyle { id: 40 styles { time: 6 width: 2147483648 } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Command failed, invalid value for argument: width" })"},
  });
  const unsigned long z1 = hostNamed("z1");
  const auto& statuses = entity(z1).attributes().statuses.points();
  // Exactly one status is expected, and the lines below read it by index.
  ASSERT_EQ(1u, statuses.size());
  // The status is stored at time -1, ahead of the first point at time 1, so the laser is already
  // off when its data begins.
  EXPECT_EQ(-1.0, statuses[0].time);
  EXPECT_EQ(PIData::PI_STATUS_OFF, statuses[0].value);

  // Without any origin component: x and z 0, y the invalid value.
  send(R"(piData { laser { create { hostPlatform: 1 header { name: "z2" coordSystem: 4 } suppliedId: 41 } } })");
  // Read on the host because the datum is not part of the header reply that z1 gave. Together with
  // z1, where only x was given, this shows that the missing components do not share one default.
  const PIData::PILaserHeader& z2 = entity(hostNamed("z2")).as<korvStandin::LaserData>()->header;
  EXPECT_EQ(0.0, z2.frame.originLla.x);
  EXPECT_EQ(PIData::PI_INVALID_DOUBLE, z2.frame.originLla.y);
  EXPECT_EQ(0.0, z2.frame.originLla.z);
  // The command names no datum, so this value is filled in during the creation.
  EXPECT_EQ(PIData::PI_VERTDATUM_WGS84, z2.frame.verticalDatum);
}

// The host keeps widths, ranges and offsets as separate series, and the query joins them by time.
// Four styles go in, two of them at time 2, one with width 5 and one with range 50; three come
// out, with both values together at time 2.
TEST_F(LobLaserCommandTest, LaserStylesMergeByTime)
{
  send(R"(piData { laser { create { hostPlatform: 1 header { name: "z1" coordSystem: 3 } suppliedId: 40 } } })");
  send(R"(piData { laser { addStyle { id: 40 styles { time: 1 width: 4 } styles { time: 2 width: 5 }
                                         styles { time: 2 maxRange: 50 } styles { time: 3 maxRange: 60 } } } })");
  // Widths exist at 1 and 2, ranges at 2 and 3, so the joined times are 1, 2 and 3. A time found
  // in one series only gives a style without the other field.
  runRows({{R"(piData { laser { getStyles { id: 40 startTime: 0 endTime: 10 } } })", {"273.4", "273.5", "273.6"},
            R"(piData { laser { styles { time: 1 width: 4 } styles { time: 2 maxRange: 50 width: 5 } styles { time: 3 maxRange: 60 } } })"}});

  // Each series that fails answers its own text.
  const struct {
    // The one series whose query fails in this pass; the other two still get a real answer from
    // the host.
    int subOperation;
    const char* text;
  } failures[] = {
      {PIData::PI_BETWEEN_LASER_WIDTH, "Failed to get laser widths; check console and/or Plug-in console for error"},
      {PIData::PI_BETWEEN_LASER_MAX_RANGE, "Failed to get laser max ranges; check console and/or Plug-in console for error"},
      {PIData::PI_BETWEEN_LASER_OFFSET, "Failed to get laser offsets; check console and/or Plug-in console for error"},
  };
  for (const auto& f : failures) {
    // Without this the width failure of the first pass would still be in force in the later ones
    // and could answer its text in place of theirs.
    host().clearTestAnswers();
    answerNothing(PIData::PI_SERVICE_DATA_POINTS_BETWEEN, f.subOperation);
    const RemoteApi::Response reply = send(R"(piData { laser { getStyles { id: 40 startTime: 0 endTime: 10 } } })");
    EXPECT_EQ(RemoteApi::RETURN_COMMAND_FAILED, reply.response().returncode());
    EXPECT_EQ(f.text, reply.response().description());
    // No partial result: when the ranges fail, the widths at times 1 and 2 could still be read,
    // but the reply must not contain them.
    EXPECT_FALSE(reply.has_pidata());
  }
}

// One object, c1 (id 12), goes through creation, update and query. The update sets only the
// renderer, and the query still shows the name c1, so fields that are not given keep their value.
// A creation without a host gets the same reply as one with an unknown host would suggest: an
// invalid host id, with no host request.
TEST_F(LobLaserCommandTest, CustomRenderings)
{
  runRows({
      {R"(piData { customRendering { create { host: 1 header { renderer: "r" } } } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Must specify a name." })"},
      {R"(piData { customRendering { create { header { name: "c" } } } })", {},
       R"(response { returnCode: RETURN_COMMAND_FAILED description: "Invalid Host ID for create custom rendering." })"},
      {R"(piData { customRendering { create { host: 1 header { name: "c1" } suppliedId: 12 } } })", {"248 customRendering"},
       R"(piData { customRendering { uniqueId: 12 } })"},
      {R"(piData { customRendering { updateHeader { id: 12 header { renderer: "trail" } } } })",
       {"250 customRendering", "249 customRendering"}, R"(response { returnCode: RETURN_OK })"},
      {R"(piData { customRendering { getHeader: 12 } })", {"250 customRendering"},
       R"(piData { customRendering { getHeader { name: "c1" renderer: "trail" originalId: 0 } } })"},
      {R"(piData { customRendering { getHeader: 13 } })", {},
       R"(response { returnCode: RETURN_INVALID_ARGUMENTS description: "Invalid Unique ID." })"},
  });
  // The update starts by reading the header. When that read fails it must stop there, so the row
  // expects 250 without the 249 that would write, and the text speaks of getting the header
  // although the command was an update.
  answerFailure(PIData::PI_SERVICE_GET_HEADER);
  runRows({{R"(piData { customRendering { updateHeader { id: 12 header { name: "x" } } } })", {"250 customRendering"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to get custom rendering header; check console and/or Plug-in console for error messages" })"}});
  // Lifts the header failure before the next one is set up, so the two cannot mix.
  host().clearTestAnswers();
  answerNothing(PIData::PI_SERVICE_CREATE_OBJECT);
  // Name and host are both valid here, so the single 248 request shows that the command passed its
  // own checks and failed only on the host's null answer.
  runRows({{R"(piData { customRendering { create { host: 1 header { name: "c2" } } } })", {"248 customRendering"},
            R"(response { returnCode: RETURN_COMMAND_FAILED
                          description: "Failed to create custom rendering; check console and/or Plug-in console for error messages" })"}});
}

}  // namespace
