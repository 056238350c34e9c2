/*
 * Turns platform points into a reply in two ways that must agree byte for byte. One fills protobuf
 * messages field by field; the other works out the nested lengths first, then emits tags, lengths
 * and values by hand through a small stack buffer into the RawReply. The sizing and writing
 * helpers serve the second way and have to change together, because a length prefix goes out
 * before the contents it counts. A field added to one form, or a cast changed there, needs the
 * same change in the other.
 */
#include "RemoteApiLibrary/data/PointsReply.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "RemoteApiLibrary/RawReply.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"

namespace RemoteApiLibrary {

namespace Platform = RemoteApi::PIData::Platform;
using google::protobuf::io::CodedOutputStream;
using WFL = google::protobuf::internal::WireFormatLite;

void platformPointsReply(const std::vector<::PIData::PIPlatformPoint>& points, Platform::Response& reply)
{
  // Points are appended to whatever `reply` already holds; nothing is cleared here.
  auto& out = *reply.mutable_points();
  // Reserve takes an int, so the count is capped before the cast; a larger size_t could come out
  // negative.
  out.Reserve(static_cast<int>(std::min<std::size_t>(points.size(), INT_MAX)));
  for (const ::PIData::PIPlatformPoint& point : points) {
    Platform::Point& to = *out.Add();
    to.set_time(point.time);
    Platform::Position& position = *to.mutable_position();
    position.set_x(point.position.x);
    position.set_y(point.position.y);
    position.set_z(point.position.z);
    Platform::Orientation& orientation = *to.mutable_orientation();
    // The orientation's x, y and z are yaw, pitch and roll. The narrowing to float has to match
    // writeOrientation, or the two forms would differ.
    orientation.set_psi_yaw(static_cast<float>(point.orientation.x));
    orientation.set_theta_pitch(static_cast<float>(point.orientation.y));
    orientation.set_phi_roll(static_cast<float>(point.orientation.z));
    Platform::Velocity& velocity = *to.mutable_velocity();
    velocity.set_vx(static_cast<float>(point.velocity.x));
    velocity.set_vy(static_cast<float>(point.velocity.y));
    velocity.set_vz(static_cast<float>(point.velocity.z));
  }
}

namespace {

constexpr auto LENGTH = WFL::WIRETYPE_LENGTH_DELIMITED;

// The wire type sits in the tag's low three bits, so the size follows from the field number alone,
// and TYPE_DOUBLE serves for floats and length-delimited fields too.
std::size_t tagSize(int field) { return WFL::TagSize(field, WFL::TYPE_DOUBLE); }

// A length-delimited field's tag and length prefix.
std::uint8_t* openField(int field, std::size_t length, std::uint8_t* target)
{
  target = WFL::WriteTagToArray(field, LENGTH, target);
  return CodedOutputStream::WriteVarint32ToArray(static_cast<std::uint32_t>(length), target);
}

// Counts the tag, the length prefix and the contents. With a one-byte tag, 27 bytes of contents
// take 1 + 1 + 27 = 29; from 128 bytes on the prefix needs a second byte.
std::size_t fieldSize(int field, std::size_t length)
{
  return tagSize(field) + CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(length)) + length;
}

// Three doubles or three floats, fields 1-3, in the order the generated code
// writes them (field number order).
std::uint8_t* writeDoubles(const ::PIData::PIPoint& p, std::uint8_t* target)
{
  // A zero is written like any other value, which is what keeps the size fixed.
  target = WFL::WriteDoubleToArray(Platform::Position::kXFieldNumber, p.x, target);
  target = WFL::WriteDoubleToArray(Platform::Position::kYFieldNumber, p.y, target);
  return WFL::WriteDoubleToArray(Platform::Position::kZFieldNumber, p.z, target);
}

std::uint8_t* writeOrientation(const ::PIData::PIPoint& p, std::uint8_t* target)
{
  target = WFL::WriteFloatToArray(Platform::Orientation::kPsiYawFieldNumber, static_cast<float>(p.x), target);
  target = WFL::WriteFloatToArray(Platform::Orientation::kThetaPitchFieldNumber, static_cast<float>(p.y), target);
  return WFL::WriteFloatToArray(Platform::Orientation::kPhiRollFieldNumber, static_cast<float>(p.z), target);
}

std::uint8_t* writeVelocity(const ::PIData::PIPoint& p, std::uint8_t* target)
{
  target = WFL::WriteFloatToArray(Platform::Velocity::kVxFieldNumber, static_cast<float>(p.x), target);
  target = WFL::WriteFloatToArray(Platform::Velocity::kVyFieldNumber, static_cast<float>(p.y), target);
  return WFL::WriteFloatToArray(Platform::Velocity::kVzFieldNumber, static_cast<float>(p.z), target);
}

}  // namespace

bool writePlatformPointsReply(const std::vector<::PIData::PIPlatformPoint>& points, RawReply& raw)
{
  // Every part is of fixed size: a point's wire form is the same length whatever its values.
  // Position, orientation and velocity each hold fields 1-3 (one-byte tags).
  const std::size_t position = 3 * (tagSize(Platform::Position::kZFieldNumber) + WFL::kDoubleSize);
  const std::size_t triple = 3 * (tagSize(Platform::Velocity::kVzFieldNumber) + WFL::kFloatSize);
  // With one-byte tags, position is 3 * 9 = 27 and triple 3 * 5 = 15, so a point is 9 + 29 + 17 +
  // 17 = 72 bytes and its element 74.
  const std::size_t point = tagSize(Platform::Point::kTimeFieldNumber) + WFL::kDoubleSize +
                            fieldSize(Platform::Point::kPositionFieldNumber, position) +
                            fieldSize(Platform::Point::kOrientationFieldNumber, triple) +
                            fieldSize(Platform::Point::kVelocityFieldNumber, triple);
  const std::size_t element = fieldSize(Platform::Response::kPointsFieldNumber, point);
  // Dividing keeps the product below from overflowing; at 74 bytes an element the limit is
  // 29,020,049 points.
  if (points.size() > static_cast<std::size_t>(INT_MAX) / element)
    return false;
  const std::size_t platform = points.size() * element;  // Platform.Response
  const std::size_t data = fieldSize(RemoteApi::PIData::Response::kPlatformFieldNumber, platform);
  const std::size_t total = fieldSize(RemoteApi::Response::kPiDataFieldNumber, data);
  // The two enclosing fields add their own tags and lengths, so the full total is checked again.
  if (total > static_cast<std::size_t>(INT_MAX))
    return false;

  // Written a few points at a time into a small buffer that stays in cache,
  // then appended: the reply's memory is written once.
  constexpr std::size_t BATCH = 64;
  std::uint8_t buffer[BATCH * 80];  // a point's form is 74 bytes; the envelope at most 12
  // 64 elements of 74 bytes take 4736 of the 5120. The array writers check no bounds, so a larger
  // point has to be turned away here, before `raw` is started.
  if (element * BATCH > sizeof(buffer))
    return false;
  raw.start(total);
  // The envelope is appended by itself, leaving the whole buffer to the first batch. With no
  // points the inner length is 0 and the loop does not run.
  std::uint8_t* target = openField(RemoteApi::Response::kPiDataFieldNumber, data, buffer);
  target = openField(RemoteApi::PIData::Response::kPlatformFieldNumber, platform, target);
  raw.append(buffer, static_cast<std::size_t>(target - buffer));
  // 130 points go out as batches of 64, 64 and 2, each starting again at the front of the buffer.
  for (std::size_t first = 0; first < points.size(); first += BATCH) {
    target = buffer;
    const std::size_t last = std::min(points.size(), first + BATCH);
    for (std::size_t i = first; i < last; ++i) {
      const ::PIData::PIPlatformPoint& p = points[i];
      target = openField(Platform::Response::kPointsFieldNumber, point, target);
      target = WFL::WriteDoubleToArray(Platform::Point::kTimeFieldNumber, p.time, target);
      target = openField(Platform::Point::kPositionFieldNumber, position, target);
      target = writeDoubles(p.position, target);
      target = openField(Platform::Point::kOrientationFieldNumber, triple, target);
      target = writeOrientation(p.orientation, target);
      target = openField(Platform::Point::kVelocityFieldNumber, triple, target);
      target = writeVelocity(p.velocity, target);
    }
    raw.append(buffer, static_cast<std::size_t>(target - buffer));
  }
  return true;
}

}  // namespace RemoteApiLibrary
