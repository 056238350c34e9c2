// The beam and gate commands: create beams on platforms and gates on beams, feed
// them pointing data, read data and headers back, edit headers.

#include <algorithm>
#include <climits>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace RemoteApiLibrary {
namespace {

namespace Beam = RemoteApi::PIData::Beam;
namespace Gate = RemoteApi::PIData::Gate;
using BC = Beam::Command;
using BR = Beam::Response;
using GC = Gate::Command;
using GR = Gate::Response;

// Shared by the read and the update of a header, since an update also begins by reading the
// current one.
const char* const FAILED_BEAM_HEADER =
    "Failed to get beam header; check console and/or Plug-in console for error messages";
const char* const FAILED_GATE_HEADER =
    "Failed to get gate header; check console and/or Plug-in console for error messages";

::PIData::PIBeamPoint beamPoint(const Beam::Point& point)
{
  ::PIData::PIBeamPoint record;
  // No field is tested for presence: an unset one yields its schema default, so a point given
  // without a length is still accepted.
  record.azimuth = point.azimuth();
  record.elevation = point.elevation();
  record.length = point.length();
  record.time = point.time();
  return record;
}

::PIData::PIGatePoint gatePoint(const Gate::Point& point)
{
  ::PIData::PIGatePoint record;
  // As with beam points, unset fields arrive as their schema defaults.
  record.time = point.time();
  record.azimuth = point.azimuth();
  record.elevation = point.elevation();
  record.width = point.width();
  record.height = point.height();
  record.minRange = point.minrange();
  record.maxRange = point.maxrange();
  record.centroid = point.centroid();
  return record;
}

// Protobuf's Reserve takes an int, so larger sizes are capped: 3000000000 becomes 2147483647 where
// a plain cast could turn negative. The result only sizes the allocation and does not limit how
// many points are added.
int reserveOf(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// ---- beams

void addBeamData(Call& call)
{
  // The list has at least one point and the id is already resolved to call.host(), both through
  // the steps of this command's row. Points go to the host one by one in the order of the message.
  for (const Beam::Point& point : call.argument<Beam::AddData>().points()) {
    const ::PIData::PIBeamPoint record = beamPoint(point);
    ::PIData::addDataPoint(call.host(), &record);
  }
}

// Works in a fixed order: fill the header, resolve the target, resolve the host platform, create,
// register the id, then deal with the points. Both ids are resolved before anything is created, so
// a refused command leaves no beam behind. If both are bad, the reply names the target.
void createBeam(Call& call)
{
  const Beam::Create& create = call.argument<Beam::Create>();
  const Beam::Header& in = create.header();
  ::PIData::PIBeamHeader header;
  // Needs no presence test, because the row's REQUIRE step on header.name deals with a missing
  // name first.
  header.name = in.name();
  // An absent angle or width becomes the invalid marker and not 0, so that the host can tell "not
  // given" from a real offset of 0 degrees.
  header.azimuthOffset = in.has_azimuthoffset() ? in.azimuthoffset() : ::PIData::PI_INVALID_DOUBLE;
  header.elevationOffset = in.has_elevationoffset() ? in.elevationoffset() : ::PIData::PI_INVALID_DOUBLE;
  header.horizontalBeamWidth = in.has_horizontalbeamwidth() ? in.horizontalbeamwidth() : ::PIData::PI_INVALID_DOUBLE;
  header.verticalBeamWidth = in.has_verticalbeamwidth() ? in.verticalbeamwidth() : ::PIData::PI_INVALID_DOUBLE;
  header.originalId = in.has_originalid() ? in.originalid() : 0;
  header.type = in.has_type() ? in.type() : 0;
  header.missileOffset = in.has_missileoffset() ? in.missileoffset() : false;
  header.targetPlatform = 0;
  // A target of 0 means none and skips the lookup, which would otherwise refuse the command. Any
  // other id must be known; the lookup writes the host's id straight into the header.
  if (in.has_targetplatform() && in.targetplatform() != 0 &&
      !call.entity(in.targetplatform(), header.targetPlatform, RemoteApi::RETURN_COMMAND_FAILED,
                   "Invalid Target ID for create beam."))
    return;
  // Creation takes a first point in any case, so a command without points passes a default record,
  // which is flushed again below.
  const ::PIData::PIBeamPoint first = create.points_size() > 0 ? beamPoint(create.points(0)) : ::PIData::PIBeamPoint();
  std::uint64_t host = 0;
  if (!call.entity(create.hostplatform(), host, RemoteApi::RETURN_COMMAND_FAILED, "Invalid Host ID for create beam."))
    return;
  const unsigned long id = ::PIData::createBeam(host, &header, &first, create.status());
  // The host signals failure with id 0, so this must be tested before the id is registered or used
  // for points.
  if (id == 0) {
    call.failed("Failed to create beam; check console and/or Plug-in console for error messages");
    return;
  }
  // The client's supplied id, if there is one, is tied to the host's id here. The reply carries
  // the id this returns, which is the one for the client to use in later commands.
  call.reply<BR>().set_uniqueid(call.ids().entityCreateId(create.has_suppliedid(), create.suppliedid(), id));
  // Without points the beam was created with the blank record, so its data is flushed; otherwise a
  // point the client never sent could remain.
  if (create.points_size() == 0) {
    ::PIData::flushEntityData(id, ::PIData::PI_FLUSH_RECURSIVE);
    return;
  }
  // Starts at 1 because point 0 went in with the creation. Of three points, the first goes through
  // createBeam and the other two through addDataPoint.
  for (int i = 1; i < create.points_size(); ++i) {
    const ::PIData::PIBeamPoint record = beamPoint(create.points(i));
    ::PIData::addDataPoint(id, &record);
  }
}

void getBeamPoints(Call& call)
{
  const Beam::GetData& get = call.argument<Beam::GetData>();
  std::vector<::PIData::PIBeamPoint> points;
  // Any result but 0 is a failure. A window that succeeds but holds no points gives an empty list
  // and not an error.
  if (::PIData::getDataPoints(call.host(), get.starttime(), get.endtime(), &points) != 0) {
    call.failed("Failed to get beam data; check console and/or Plug-in console for error messages");
    return;
  }
  auto& out = *call.reply<BR>().mutable_points();
  out.Reserve(reserveOf(points.size()));
  for (const ::PIData::PIBeamPoint& point : points) {
    Beam::Point& to = *out.Add();
    to.set_time(point.time);
    to.set_azimuth(point.azimuth);
    to.set_elevation(point.elevation);
    to.set_length(point.length);
  }
}

void getBeamHeader(Call& call)
{
  ::PIData::PIBeamHeader header;
  // A nonzero result means the header could not be read; the reply then gets the failure text and
  // no header.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_BEAM_HEADER);
    return;
  }
  Beam::Header& out = *call.reply<BR>().mutable_getheader();
  out.set_name(header.name);
  out.set_azimuthoffset(header.azimuthOffset);
  out.set_elevationoffset(header.elevationOffset);
  out.set_horizontalbeamwidth(header.horizontalBeamWidth);
  out.set_verticalbeamwidth(header.verticalBeamWidth);
  // The header holds the host's id for the target, so it is translated back to the client's. 0
  // means no target and is passed on as it is, without a lookup.
  out.set_targetplatform(header.targetPlatform == 0 ? 0 : call.ids().entityPlugin(header.targetPlatform));
  out.set_originalid(header.originalId);
  Call::setEnum(out, Beam::Header::kTypeFieldNumber, header.type);
  out.set_missileoffset(header.missileOffset);
}

// Reads the current header, overwrites the fields present in the command and writes the whole
// record back. Without the read, a command that only renames a beam would reset its angles and
// target. An unknown target returns before the write, so none of the other changes in that command
// take effect either.
void updateBeamHeader(Call& call)
{
  ::PIData::PIBeamHeader header;
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_BEAM_HEADER);
    return;
  }
  const Beam::Header& update = call.argument<Beam::UpdateHeader>().header();
  // Presence decides, not the value: an offset sent as 0 is stored as 0, while one left out keeps
  // its current value.
  if (update.has_name())
    header.name = update.name();
  if (update.has_azimuthoffset())
    header.azimuthOffset = update.azimuthoffset();
  if (update.has_elevationoffset())
    header.elevationOffset = update.elevationoffset();
  if (update.has_horizontalbeamwidth())
    header.horizontalBeamWidth = update.horizontalbeamwidth();
  if (update.has_verticalbeamwidth())
    header.verticalBeamWidth = update.verticalbeamwidth();
  // A present target of 0 keeps the current one.
  if (update.has_targetplatform() && update.targetplatform() != 0 &&
      !call.entity(update.targetplatform(), header.targetPlatform, RemoteApi::RETURN_COMMAND_FAILED,
                   "Invalid Target ID for updateHeader."))
    return;
  if (update.has_type())
    header.type = update.type();
  if (update.has_missileoffset())
    header.missileOffset = update.missileoffset();
  if (update.has_originalid())
    header.originalId = update.originalid();
  ::PIData::updateHeader(call.host(), &header);
}

// ---- gates

void addGateData(Call& call)
{
  for (const Gate::Point& point : call.argument<Gate::AddData>().points()) {
    const ::PIData::PIGatePoint record = gatePoint(point);
    ::PIData::addDataPoint(call.host(), &record);
  }
}

// Follows the same order as createBeam, with a beam as the host. The header has no target, so the
// host beam is the only id that can be refused.
void createGate(Call& call)
{
  const Gate::Create& create = call.argument<Gate::Create>();
  const Gate::Header& in = create.header();
  ::PIData::PIGateHeader header;
  header.name = in.name();
  header.originalId = in.has_originalid() ? in.originalid() : 0;
  header.type = in.has_type() ? in.type() : 0;
  // A default record stands in when no point was sent, and the flush after creation removes it
  // again.
  const ::PIData::PIGatePoint first = create.points_size() > 0 ? gatePoint(create.points(0)) : ::PIData::PIGatePoint();
  std::uint64_t host = 0;
  if (!call.entity(create.hostbeam(), host, RemoteApi::RETURN_COMMAND_FAILED, "Invalid Host ID for create gate."))
    return;
  const unsigned long id = ::PIData::createGate(host, &header, &first, create.status());
  if (id == 0) {
    call.failed("Failed to create gate; check console and/or Plug-in console for error messages");
    return;
  }
  // Reached only with a nonzero host id, so a failed creation never enters the id map.
  call.reply<GR>().set_uniqueid(call.ids().entityCreateId(create.has_suppliedid(), create.suppliedid(), id));
  if (create.points_size() == 0) {
    ::PIData::flushEntityData(id, ::PIData::PI_FLUSH_RECURSIVE);
    return;
  }
  // Point 0 was already stored by createGate; starting at 0 would send it twice.
  for (int i = 1; i < create.points_size(); ++i) {
    const ::PIData::PIGatePoint record = gatePoint(create.points(i));
    ::PIData::addDataPoint(id, &record);
  }
}

void getGatePoints(Call& call)
{
  const Gate::GetData& get = call.argument<Gate::GetData>();
  std::vector<::PIData::PIGatePoint> points;
  if (::PIData::getDataPoints(call.host(), get.starttime(), get.endtime(), &points) != 0) {
    call.failed("Failed to get gate data; check console and/or Plug-in console for error messages");
    return;
  }
  // Taken only after the read succeeded, so a failure reply carries no point list.
  auto& out = *call.reply<GR>().mutable_points();
  out.Reserve(reserveOf(points.size()));
  for (const ::PIData::PIGatePoint& point : points) {
    Gate::Point& to = *out.Add();
    to.set_time(point.time);
    to.set_azimuth(point.azimuth);
    to.set_elevation(point.elevation);
    to.set_width(point.width);
    to.set_height(point.height);
    to.set_minrange(point.minRange);
    to.set_maxrange(point.maxRange);
    to.set_centroid(point.centroid);
  }
}

void getGateHeader(Call& call)
{
  ::PIData::PIGateHeader header;
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_GATE_HEADER);
    return;
  }
  Gate::Header& out = *call.reply<GR>().mutable_getheader();
  out.set_name(header.name);
  out.set_originalid(header.originalId);
  Call::setEnum(out, Gate::Header::kTypeFieldNumber, header.type);
}

// Read, change, write back, as for beams. Fields absent from the command keep the values just
// read.
void updateGateHeader(Call& call)
{
  ::PIData::PIGateHeader header;
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_GATE_HEADER);
    return;
  }
  const Gate::Header& update = call.argument<Gate::UpdateHeader>().header();
  if (update.has_name())
    header.name = update.name();
  if (update.has_type())
    header.type = update.type();
  if (update.has_originalid())
    header.originalId = update.originalid();
  ::PIData::updateHeader(call.host(), &header);
}

// The typed looks for unknown fields of the data feeds (see CommandRow::clean).
bool beamAddDataIsClean(const google::protobuf::Message& argument)
{
  // The cast is unchecked and relies on the row: this function is named only in AddBeamData, whose
  // claimed argument has this type. Using it in another row would read the wrong message type.
  const auto& typed = static_cast<const Beam::AddData&>(argument);
  return flatListIsClean(typed, typed.points());
}

bool gateAddDataIsClean(const google::protobuf::Message& argument)
{
  // Valid only for the argument of AddGateData, the one row that names this function.
  const auto& typed = static_cast<const Gate::AddData&>(argument);
  return flatListIsClean(typed, typed.points());
}

// The steps in a row run ahead of its handler, so the handlers use call.host() without testing it.
// CLAIMED stands where the claimed field is itself the id, as in GetBeamHeader; UpdateBeamHeader
// carries a message and so names its "id" field. The create commands have no ENTITY step and
// resolve their host themselves, with their own refusal text.
constexpr CommandRow BEAM_ROWS[] = {
    {"AddBeamData", claim<&BC::has_adddata>,
     KORV_DATA_FEED_STEPS("points"),
     addBeamData, beamAddDataIsClean},
    {"CreateBeam", claim<&BC::has_create>, {{Arg::REQUIRE, "header.name", "Must specify a description."}}, createBeam},
    {"GetBeamPoints", claim<&BC::has_getdata>, KORV_POINT_READ_STEPS, getBeamPoints},
    {"GetBeamHeader", claim<&BC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getBeamHeader},
    {"UpdateBeamHeader", claim<&BC::has_updateheader>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, updateBeamHeader},
};

// Mirrors the beam rows step for step, so a change to the checks of one usually belongs in the
// other as well.
constexpr CommandRow GATE_ROWS[] = {
    {"AddGateData", claim<&GC::has_adddata>,
     KORV_DATA_FEED_STEPS("points"),
     addGateData, gateAddDataIsClean},
    {"CreateGate", claim<&GC::has_create>, {{Arg::REQUIRE, "header.name", "Must specify a description."}}, createGate},
    {"GetGatePoints", claim<&GC::has_getdata>, KORV_POINT_READ_STEPS, getGatePoints},
    {"GetGateHeader", claim<&GC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}}, getGateHeader},
    {"UpdateGateHeader", claim<&GC::has_updateheader>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, updateGateHeader},
};

}  // namespace

const CommandTable& beamCommands()
{
  // Built on the first call and kept for the rest of the program, so the address that
  // dataStoreTables() stores stays valid.
  static const CommandTable table("PIDataBeamProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_beam, &RemoteApi::PIData::Command::beam>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_beam>, BC::default_instance(),
                                  BEAM_ROWS, firstClaimed<BEAM_ROWS>);
  return table;
}

const CommandTable& gateCommands()
{
  // A local static for the same reason as the beam table: one lasting object, whose address can be
  // kept in a list.
  static const CommandTable table("PIDataGateProcessor",
                                  dataCommand<&RemoteApi::PIData::Command::has_gate, &RemoteApi::PIData::Command::gate>,
                                  dataReply<&RemoteApi::PIData::Response::mutable_gate>, GC::default_instance(),
                                  GATE_ROWS, firstClaimed<GATE_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
