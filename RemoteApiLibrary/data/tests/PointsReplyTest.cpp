// The points reply written straight in its wire form: the same bytes as the
// reply's messages serialized, for the values a host may hold; and the byte
// form of the processor taking such a reply (whole, joined with a message, or
// dropped when the command is not taken).

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RemoteApiLibrary/MessageProcessor.h"
#include "RemoteApiLibrary/MessageProcessorInterface.h"
#include "RemoteApiLibrary/RawReply.h"
#include "RemoteApiLibrary/data/PointsReply.h"
#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace {

using RemoteApiLibrary::RawReply;
using Points = std::vector<PIData::PIPlatformPoint>;

// As strings, the buffers can be compared directly with what SerializeAsString returns.
std::string bytesOf(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

PIData::PIPlatformPoint pointOf(double time, PIData::PIPoint position, PIData::PIPoint orientation,
                                PIData::PIPoint velocity)
{
  PIData::PIPlatformPoint point;
  point.time = time;
  point.position = position;
  point.orientation = orientation;
  point.velocity = velocity;
  return point;
}

// The reply as the messages give it.
std::string messageBytes(const Points& points)
{
  // The reference for the writer. Asking for the mutable parts creates them even when there are no
  // points, so an empty list still gives an empty platform part, and the writer has to produce the
  // same.
  RemoteApi::Response response;
  RemoteApiLibrary::platformPointsReply(points, *response.mutable_pidata()->mutable_platform());
  return response.SerializeAsString();
}

// The reply as the writer gives it, into a buffer that held other bytes before.
std::string wireBytes(const Points& points)
{
  // If any of the three old bytes survived the write, the comparison with the messages would fail.
  std::vector<unsigned char> out(3, 0xee);
  RawReply raw(out);
  // While raw is in scope, open() must return exactly this object; that is how a command body
  // finds the buffer. These checks are EXPECT because the fatal ASSERT forms cannot be used in a
  // function that returns a value.
  EXPECT_EQ(&raw, RawReply::open());
  EXPECT_TRUE(RemoteApiLibrary::writePlatformPointsReply(points, raw));
  EXPECT_TRUE(raw.written());
  return bytesOf(out);
}

TEST(PointsReply, WritesTheBytesOfTheMessages)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Not-a-number with the sign bit set. Its bytes differ from those of the plain one, so the
  // writer must keep the sign.
  PIData::PIPlatformPoint negativeNan = pointOf(-nan, {1, 2, 3}, {-nan, 0, 0}, {0, -nan, 0});
  Points many;
  // A thousand points of ten numbers, at five bytes or more per number, make about 50000 bytes at
  // least. The enclosing lengths then take three bytes each, where one byte does for a single
  // point.
  for (int i = 0; i < 1000; ++i)
    many.push_back(pointOf(0.01 * i, {0.5 + 1e-7 * i, -0.25 * i, 1000.0 + i}, {0.1 * i, -0.2, 0.3}, {1.0 * i, -1.0 * i, 0.5}));
  // Values where a writer could easily differ from the messages: zeros that must still be written,
  // signs of zero, and the limits of both precisions. Orientation and velocity get the float
  // limits; -1e-45 is no float itself and rounds to the smallest denormal, about -1.4e-45.
  const struct {
    const char* name;
    Points points;
  } cases[] = {
      {"no point", {}},
      {"one point", {pointOf(1.5, {0.5, 0.25, 1000.0}, {0.1, 0.2, 0.3}, {10, 20, 30})}},
      {"the host's invalid preset parts", {PIData::PIPlatformPoint{}}},
      {"zeros and negative zeros", {pointOf(0.0, {-0.0, 0.0, -0.0}, {-0.0, -0.0, 0.0}, {0.0, -0.0, -0.0})}},
      {"infinities and not-a-number",
       {pointOf(inf, {-inf, nan, inf}, {inf, -inf, nan}, {nan, inf, -inf}), negativeNan}},
      {"largest and smallest",
       {pointOf(DBL_MAX, {-DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min()},
                {FLT_MAX, -FLT_MAX, FLT_MIN}, {std::numeric_limits<float>::denorm_min(), -1e-45, 3.4e38})}},
      {"a thousand points", many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected = messageBytes(c.points);
    const std::string written = wireBytes(c.points);
    // Compares bytes, not values: by value a not-a-number is unequal even to itself, and -0.0
    // equals 0.0, which would hide a lost sign.
    EXPECT_EQ(expected, written);
    RemoteApi::Response decoded;
    ASSERT_TRUE(decoded.ParseFromString(written));  // complete: every required field present
    EXPECT_EQ(static_cast<int>(c.points.size()), decoded.pidata().platform().points_size());
    EXPECT_EQ(expected, decoded.SerializeAsString());
  }
  EXPECT_EQ(nullptr, RawReply::open());  // each scope closed again
}

// A points read of a platform through the byte form answers what the message form
// builds (the reply's bytes), and the message form still fills its messages.
class PointsReplyCommandTest : public commandTest::CommandTest {};

TEST_F(PointsReplyCommandTest, TheByteFormAnswersWhatTheMessagesSay)
{
  send(R"(piData { platform { create { header { name: "p" } suppliedId: 1 frame { system: COORDSYS_LLA }
          points { time: 1 position { x: 0.5 y: 0.25 z: 10 } } } } })");
  // The point at time 2 has every part, with a negative zero among them, while the one at 3 is
  // sent with a position only.
  send(R"(piData { platform { addData { id: 1 frame { system: COORDSYS_LLA }
          points { time: 2 position { x: 0.5 y: 0.25 z: 20 }
                   orientation { psi_yaw: 0.5 theta_pitch: -0.0 phi_roll: 1 } velocity { vx: 1 vy: 2 vz: -3 } }
          points { time: 3 position { x: -0.5 y: 1 z: 30 } } } } })");
  // The windows cover all three times, the single instant 2, a span without data, and all times in
  // another frame.
  for (const char* text : {R"(piData { platform { getData { id: 1 startTime: 0 endTime: 10 } } })",
                           R"(piData { platform { getData { id: 1 startTime: 2 endTime: 2 } } })",
                           R"(piData { platform { getData { id: 1 startTime: 50 endTime: 60 } } })",
                           R"(piData { platform { getData { id: 1 startTime: 0 endTime: 10 frame { system: COORDSYS_ECEF } } } })"}) {
    SCOPED_TRACE(text);
    const RemoteApi::Command command = commandTest::commandOf(text);
    RemoteApi::Response response;
    // 0 means that the command was taken. This is the message form; its serialized reply is what
    // the byte form must equal below.
    ASSERT_EQ(0, client().execute(command, response, 1, 0.0));
    const std::string bytes = command.SerializeAsString();
    // The buffer starts far longer than the reply, so the byte form has to shorten it as well as
    // overwrite it.
    std::vector<unsigned char> out(100000, 0xee);  // a longer earlier reply
    client().execute(std::vector<unsigned char>(bytes.begin(), bytes.end()), out, 1, 0.0);
    EXPECT_EQ(response.SerializeAsString(), bytesOf(out));
  }
  // The loop compares the two forms only with each other; this fixes the content too, with one
  // point from the creation and two added.
  EXPECT_EQ(3, send(R"(piData { platform { getData { id: 1 startTime: 0 endTime: 10 } } })").pidata().platform().points_size());
}

// Writes a reply of one point, and with it sets what it was made with.
class WritingProcessor : public RemoteApiLibrary::MessageProcessorInterface {
public:
  // What goes with the written points: nothing, a field set in the response message, or a return
  // value saying that the command was not taken although points were already written.
  enum Also { NOTHING, UNIQUE_ID, NOT_TAKEN };
  explicit WritingProcessor(Also also) : also_(also) {}
  int execute(const RemoteApi::Command& command, RemoteApi::Response& response, RemoteApiLibrary::IdMaps&) override
  {
    if (!command.has_pidata())
      return 1;
    // open() gives null when no raw reply is on offer, so the pointer is tested before writing.
    if (RawReply* raw = RawReply::open())
      RemoteApiLibrary::writePlatformPointsReply({pointOf(1, {2, 3, 4}, {5, 6, 7}, {8, 9, 10})}, *raw);
    if (also_ == UNIQUE_ID)
      response.mutable_pidata()->mutable_platform()->set_uniqueid(7);
    // A result other than 0 reports the command as not taken, and what was written above must then
    // not reach the client.
    return also_ == NOT_TAKEN ? 1 : 0;
  }

private:
  Also also_;
};

RemoteApi::Response answerOf(WritingProcessor::Also also)
{
  RemoteApiLibrary::PackageProcessors packages;
  // The package owns the processor, and the move below hands the whole package on to the
  // MessageProcessor.
  packages.data = std::make_unique<WritingProcessor>(also);
  RemoteApiLibrary::MessageProcessor processor(std::move(packages));
  RemoteApi::Command command;
  // Any command with a piData part would do, as the body looks at nothing else; id 1 need not
  // exist.
  command.mutable_pidata()->mutable_platform()->set_getheader(1);
  const std::string bytes = command.SerializeAsString();
  // Leftover bytes again: if they stayed behind the reply, the answer would not parse as expected.
  std::vector<unsigned char> out(20, 0xee);
  processor.execute(std::vector<unsigned char>(bytes.begin(), bytes.end()), out, 1, 0.0);
  RemoteApi::Response response;
  EXPECT_TRUE(response.ParseFromArray(out.data(), static_cast<int>(out.size())));
  return response;
}

TEST(PointsReply, TheProcessorJoinsOrDropsWhatABodyWrote)
{
  // The same numbers, 1 to 10, as in the point that WritingProcessor writes.
  const char* point = "points { time: 1 position { x: 2 y: 3 z: 4 } orientation { psi_yaw: 5 theta_pitch: 6 phi_roll: 7 } "
                      "velocity { vx: 8 vy: 9 vz: 10 } }";
  // With UNIQUE_ID, the points written as bytes and the id set in the message must arrive as one
  // platform part. With NOT_TAKEN, the points must be gone and only the error remain.
  const struct {
    WritingProcessor::Also also;
    std::string reply;
  } cases[] = {
      {WritingProcessor::NOTHING, std::string("piData { platform { ") + point + " } }"},
      {WritingProcessor::UNIQUE_ID, std::string("piData { platform { uniqueId: 7 ") + point + " } }"},
      {WritingProcessor::NOT_TAKEN, R"(response { returnCode: RETURN_INVALID_MESSAGE description: ")" +
                                        std::string(RemoteApiLibrary::MESSAGE_NOT_IMPLEMENTED) + R"(" })"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const RemoteApi::Response expected = commandTest::responseOf(c.reply);
    const RemoteApi::Response answer = answerOf(c.also);
    // Compares parsed messages, not bytes: protobuf merges repeated occurrences of a part when
    // parsing, so a joined reply can be equal without having the bytes of one serialized message.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(expected, answer))
        << "expected: " << commandTest::textOf(expected) << "\n  actual: " << commandTest::textOf(answer);
  }
}

}  // namespace
