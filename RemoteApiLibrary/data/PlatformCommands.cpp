// The platform commands: create platforms, feed them points, read points and
// headers back, edit headers, set and read the radar cross-section pattern file.

#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/RawReply.h"
#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "RemoteApiLibrary/data/PointsReply.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace RemoteApiLibrary {

// Copies one point of a request into a record that the caller keeps from point to point. It
// returns 0 when the record is ready and 1 when the response has an error. Both checks come before
// the first write, so a refused point leaves the record as it was.
int getPlatformData(const RemoteApi::PIData::Platform::Point& point, ::PIData::PIPlatformPoint& record,
                    RemoteApi::Response& response)
{
  if (!point.has_time()) {
    MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_ARGUMENTS,
                                            "A data point must have a time.");
    return 1;
  }
  if (!point.has_position()) {
    MessageProcessorInterface::setErrorCode(response, RemoteApi::RETURN_INVALID_ARGUMENTS,
                                            "A data point must have a position.");
    return 1;
  }
  // Time and position are replaced for every point, which is why they are required. The frame is
  // not touched, so all points of a command share the one set by presetPoint.
  record.time = point.time();
  record.position = ::PIData::PIPoint{point.position().x(), point.position().y(), point.position().z()};
  // Without orientation or velocity the record keeps what an earlier point of
  // the same command gave it (or the invalid preset): a feed sends them only
  // when they change.
  if (point.has_orientation()) {
    // The order matters: x takes yaw, y takes pitch and z takes roll.
    const auto& o = point.orientation();
    record.orientation = ::PIData::PIPoint{o.psi_yaw(), o.theta_pitch(), o.phi_roll()};
  }
  if (point.has_velocity()) {
    // A velocity is taken over as a whole. If point 1 sends (10, 0, 0) and point 2 sends none,
    // point 2 is stored with (10, 0, 0) too; if point 2 sends a velocity, all three components are
    // replaced.
    const auto& v = point.velocity();
    record.velocity = ::PIData::PIPoint{v.vx(), v.vy(), v.vz()};
  }
  return 0;
}

namespace {

namespace Platform = RemoteApi::PIData::Platform;
using PC = Platform::Command;
using PR = Platform::Response;

// The point record every point of a command starts from: all invalid, in the
// request's frame or the data services' default one.
::PIData::PIPlatformPoint presetPoint(bool hasFrame, const RemoteApi::PIData::ReferenceFrame::Frame& frame)
{
  ::PIData::PIPlatformPoint record;
  // The other fields keep what the record's own constructor gives them, which is the invalid
  // preset that getPlatformData leaves in place when a point has no orientation or velocity.
  record.frame = hasFrame ? hostFrame(frame) : ::PIData::PI_DEFAULT_REFFRAME;
  return record;
}

// The typed look for unknown fields in the arguments that carry points by the
// thousand (see CommandRow::clean).
bool pointIsClean(const Platform::Point& point)
{
  // An absent submessage reads as its default instance, which has no unknown fields, so no has
  // tests are needed. A new submessage in the point would need its own term here.
  return point.unknown_fields().empty() && point.position().unknown_fields().empty() &&
         point.orientation().unknown_fields().empty() && point.velocity().unknown_fields().empty();
}

bool frameIsClean(const RemoteApi::PIData::ReferenceFrame::Frame& frame)
{
  return frame.unknown_fields().empty() && frame.originlla().unknown_fields().empty();
}

// Shared by the two arguments that have both a frame and points, AddData and Create. It stops at
// the first unknown field it meets.
template <class A>
bool pointsAreClean(const A& argument)
{
  if (!argument.unknown_fields().empty() || !frameIsClean(argument.frame()))
    return false;
  for (const Platform::Point& point : argument.points())
    if (!pointIsClean(point))
      return false;
  return true;
}

bool addDataIsClean(const google::protobuf::Message& argument)
{
  return pointsAreClean(static_cast<const Platform::AddData&>(argument));
}

bool createIsClean(const google::protobuf::Message& argument)
{
  const auto& create = static_cast<const Platform::Create&>(argument);
  // The header exists just in Create, so it is looked at here and the rest is left to the shared
  // template.
  return create.header().unknown_fields().empty() && pointsAreClean(create);
}

void addPlatformData(Call& call)
{
  const Platform::AddData& add = call.argument<Platform::AddData>();
  ::PIData::PIPlatformPoint record = presetPoint(add.has_frame(), add.frame());
  // One record serves the whole loop, so the order of the points matters: each builds on the one
  // before it.
  for (const Platform::Point& point : add.points()) {
    // The error goes straight into the response of the call. If the third of five points has no
    // time, two are stored and the last two are not looked at.
    if (getPlatformData(point, record, call.response()) != 0)
      return;  // the points before it stay
    ::PIData::addDataPoint(call.host(), &record);
  }
}

void getPlatformPoints(Call& call)
{
  const Platform::GetData& get = call.argument<Platform::GetData>();
  ::PIData::PICoordReferenceFrame frame = ::PIData::PI_DEFAULT_REFFRAME;
  // Without a frame, just the coordinate system of the default frame is replaced and its other
  // members stay. The frame goes to the host with the read, so no coordinates are converted here.
  if (get.has_frame())
    frame = hostFrame(get.frame());
  else
    frame.coordSystem = ::PIData::PI_COORDSYS_LLA;  // geodetic unless the client asks otherwise
  std::vector<::PIData::PIPlatformPoint> points;
  if (::PIData::getDataPoints(call.host(), get.starttime(), get.endtime(), &points, frame) != 0) {
    call.failed("Failed to get platform data; check console and/or Plug-in console for error messages");
    return;
  }
  // Written straight in its wire form when the caller takes bytes (a
  // message per point costs more than the host's read).
  RawReply* raw = RawReply::open();
  // The null test must come first, as the writer gets the dereferenced pointer. When there is no
  // raw reply, or the writer returns false, the same points go into the ordinary message instead.
  if (raw == nullptr || !writePlatformPointsReply(points, *raw))
    platformPointsReply(points, call.reply<PR>());
}

void getPlatformHeader(Call& call)
{
  ::PIData::PIPlatformHeader header;
  // A result other than 0 is a failure, and the reply gets no header then.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed("Failed to get platform header; check console and/or Plug-in console for error messages");
    return;
  }
  Platform::Header& out = *call.reply<PR>().mutable_getheader();
  out.set_name(header.name);
  out.set_iconname(header.iconName);
  out.set_originalid(header.originalId);
}

void updatePlatformHeader(Call& call)
{
  ::PIData::PIPlatformHeader header;
  // The host takes a whole header back, so the present one is read first and the sent fields are
  // laid over it. A client that changes just the icon keeps the name and the original id.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed("Failed to get platform header; check console and/or Plug-in console for error messages");
    return;
  }
  const Platform::Header& update = call.argument<Platform::UpdateHeader>().header();
  if (update.has_name())
    header.name = update.name();
  if (update.has_iconname())
    header.iconName = update.iconname();
  if (update.has_originalid())
    header.originalId = update.originalid();
  ::PIData::updateHeader(call.host(), &header);
}

// Creates the platform together with its first point, records the client id and then adds the
// remaining points. An error in the first point prevents the creation, while an error in a later
// one comes after the id is in the reply.
void createPlatform(Call& call)
{
  const Platform::Create& create = call.argument<Platform::Create>();
  ::PIData::PIPlatformHeader header;
  header.name = create.header().name();
  header.iconName = create.header().has_iconname() ? create.header().iconname() : std::string();
  header.originalId = create.header().has_originalid() ? create.header().originalid() : 0;
  ::PIData::PIPlatformPoint record = presetPoint(create.has_frame(), create.frame());
  // Fills the record that createPlatform takes below. With no points in the request the test is
  // skipped and the record stays the preset one.
  if (create.points_size() > 0 && getPlatformData(create.points(0), record, call.response()) != 0)
    return;  // nothing is created
  const unsigned long id = ::PIData::createPlatform(&header, &record);
  // An id of 0 is a failure and must not reach the session's maps.
  if (id == 0) {
    call.failed("Failed to create platform; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<PR>().set_uniqueid(call.ids().entityCreateId(create.has_suppliedid(), create.suppliedid(), id));
  if (create.points_size() == 0) {
    ::PIData::flushEntityData(id, ::PIData::PI_FLUSH_RECURSIVE);  // the preset point goes again
    return;
  }
  // Starts at 1 because point 0 went in with the creation. The record still has the orientation
  // and velocity of point 0, which later points take over when they send none.
  for (int i = 1; i < create.points_size(); ++i) {
    if (getPlatformData(create.points(i), record, call.response()) != 0)
      return;  // the platform and its earlier points stay
    ::PIData::addDataPoint(id, &record);
  }
}

void setPlatformRCSPatternFileName(Call& call)
{
  ::PIData::setPlatformRCSPatternFileName(call.host(), call.argument<Platform::SetPlatformRCSPatternFileName>().filename());
}

void getPlatformRCSPatternFileName(Call& call)
{
  *call.reply<PR>().mutable_text() = ::PIData::getPlatformRCSPatternFileName(call.host());
}

// CreatePlatform checks the header before the name, so that a missing header gets its own text.
// Where the client's id sits in a field of the argument a step names "id"; the reads that have no
// such field use CLAIMED.
constexpr CommandRow PLATFORM_ROWS[] = {
    {"AddPlatformData", claim<&PC::has_adddata>,
     KORV_DATA_FEED_STEPS("points"),
     addPlatformData, addDataIsClean},
    {"GetPlatformPoints", claim<&PC::has_getdata>,
     KORV_POINT_READ_STEPS,
     getPlatformPoints},
    {"GetPlatformHeader", claim<&PC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getPlatformHeader},
    {"UpdatePlatformHeader", claim<&PC::has_updateheader>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}},
     updatePlatformHeader},
    {"CreatePlatform", claim<&PC::has_create>,
     {{Arg::REQUIRE, "header", "Must specify a header."}, {Arg::REQUIRE, "header.name", TEXT_MUST_SPECIFY_NAME}},
     createPlatform, createIsClean},
    {"SetPlatformRCSPatternFileName", claim<&PC::has_setplatformrcspatternfilename>,
     {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, setPlatformRCSPatternFileName},
    {"GetPlatformRCSPatternFileName", claim<&PC::has_getplatformrcspatternfilename>,
     {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getPlatformRCSPatternFileName},
};

}  // namespace

const CommandTable& platformCommands()
{
  // Built on the first call and kept until the program ends, so the reference can be held. The
  // rows must match the default instance and the accessors given here, as all of them speak of the
  // same platform command.
  static const CommandTable table("PIDataPlatformProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_platform, &RemoteApi::PIData::Command::platform>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_platform>, PC::default_instance(),
                                  PLATFORM_ROWS, firstClaimed<PLATFORM_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
