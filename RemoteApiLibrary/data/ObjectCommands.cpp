// The commands that act on one entity (or one data table) named by its client
// id and need more than a row: offsets, removal of a data table, the owning
// entity, flushing, history lengths and time-stamped targets.

#include <string>
#include <utility>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/ScenarioCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"
#include "framework/data/PIDataTable.h"

namespace RemoteApiLibrary {
namespace scenario {

namespace {

namespace Scenario = RemoteApi::PIData::Scenario;
using SC = Scenario::Command;
using SR = Scenario::Response;
using FramePoint = RemoteApi::PIData::ReferenceFrame::Point;

::PIData::PIPoint hostPoint(const FramePoint& point) { return ::PIData::PIPoint{point.x(), point.y(), point.z()}; }

// Writes into the message it is given, so callers can pass a submessage of the reply and save a
// copy.
void answerPoint(FramePoint& out, const ::PIData::PIPoint& point)
{
  out.set_x(point.x);
  out.set_y(point.y);
  out.set_z(point.z);
}

}  // namespace

void removeEntity(Call& call)
{
  ::PIData::removePlatformBeamOrGate(call.host(), call.argument<Scenario::RemoveEntity>().force());
}

void setObjectAlias(Call& call)
{
  // Here a result other than 0 is taken as an unknown object and is refused, with no pointer to
  // the console as in the failed texts.
  if (::PIData::setObjectAlias(call.host(), call.argument<Scenario::SetObjectAlias>().alias()) != 0)
    call.refuse("Found no Object with the given ID");
}

// Sets position and orientation offsets independently: a request with one of them leaves the other
// as the host has it. The handler resolves the id itself, because a row step would report a bad id
// before the missing offsets.
void setObjectOffsets(Call& call)
{
  const Scenario::SetObjectOffsets& set = call.argument<Scenario::SetObjectOffsets>();
  const Scenario::ObjectOffsets& offsets = set.offsets();
  // The offsets are looked at before the id.
  if (!offsets.has_position() && !offsets.has_orientation()) {
    call.refuse("Must define either position or orientation offsets.");
    return;
  }
  std::uint64_t host = 0;
  // On failure entity has already set the error text, and host must not be used.
  if (!call.entity(set.id(), host, TEXT_INVALID_UNIQUE_ID))
    return;
  if (offsets.has_position())
    ::PIData::setObjectOffset(host, hostPoint(offsets.position()));
  if (offsets.has_orientation())
    ::PIData::setObjectOrientationOffset(host, hostPoint(offsets.orientation()));
}

void getObjectOffsets(Call& call)
{
  // Both parts are filled whatever their values, so the client need not test which of them is
  // present.
  Scenario::ObjectOffsets& out = *call.reply<SR>().mutable_objectoffsets();
  answerPoint(*out.mutable_position(), ::PIData::getObjectOffset(call.host()));
  answerPoint(*out.mutable_orientation(), ::PIData::getObjectOrientationOffset(call.host()));
}

void removeDataTable(Call& call)
{
  // A result of 0 is the failure here, unlike most calls in this file. The host table goes first
  // and the mapping second: if the host refuses, the client's id still leads to the table.
  if (::PIData::removeDataTable(call.hostTable()) == 0) {
    call.failed("Failed to remove data table; check console and/or Plug-in console for error messages");
    return;
  }
  // Takes the client's id from the command, not the host's. By now the table is gone from the
  // host, so an error at this step does not mean that it still exists.
  if (call.ids().tableRemoveByPluginId(call.command<SC>().removedatatable()) != 0)
    call.failed(
        "Failed to remove Data Table ID from internal mappings; check console and/or Plug-in console for error messages");
}

void getObjectType(Call& call)
{
  // The host's number is put in by field number, so no conversion to the schema's enum type is
  // written here.
  Call::setEnum(call.reply<SR>(), SR::kTypeFieldNumber, ::PIData::getObjectType(call.host()));
}

void getObjectHost(Call& call)
{
  // Owner 0 means the entity has no owner and is answered as 0 without asking the maps. Another
  // owner may be new to the client and gets its client id at this point.
  const unsigned long owner = ::PIData::getObjectHost(call.host());
  call.reply<SR>().set_uniqueid(owner == 0 ? 0 : call.ids().entityPlugin(owner));
}

void flushEntityData(Call& call)
{
  const auto type = static_cast<::PIData::FlushType>(call.argument<Scenario::FlushEntityData>().type());
  if (::PIData::flushEntityData(call.host(), type) != 0)
    call.failed("Failed to flush entity data; check console and/or Plug-in console for error messages");
}

void setHistoryLengths(Call& call)
{
  // The two limits are separate settings, and one that is not sent stays unchanged.
  const Scenario::HistoryLengths& lengths = call.argument<Scenario::SetHistoryLengths>().lengths();
  if (lengths.has_points())
    ::PIData::setHistoryLengthPoints(call.host(), lengths.points());
  if (lengths.has_seconds())
    ::PIData::setHistoryLengthSeconds(call.host(), lengths.seconds());
}

void getHistoryLengths(Call& call)
{
  Scenario::HistoryLengths& out = *call.reply<SR>().mutable_historylengths();
  out.set_points(::PIData::getHistoryLengthPoints(call.host()));
  out.set_seconds(::PIData::getHistoryLengthSeconds(call.host()));
}

void setTargets(Call& call)
{
  const Scenario::SetTargets& set = call.argument<Scenario::SetTargets>();
  // Counts by index because the error text names the position. With targets 5, 0 and 99, where 99
  // is unknown, the first two are set and the text ends in "location2".
  for (int i = 0; i < set.targets_size(); ++i) {
    const Scenario::Target& target = set.targets(i);
    std::uint64_t targetHost = 0;  // 0: no target
    if (target.targetid() != 0) {
      // A lookup that gives 0 means the session does not know the id. It must be refused, because
      // passing that 0 on would set "no target" instead.
      targetHost = call.ids().entityInterface(target.targetid());
      if (targetHost == 0) {
        call.fail(RemoteApi::RETURN_INVALID_ARGUMENTS, "Invalid Target ID; error at location" + std::to_string(i));
        return;  // the targets before it stay
      }
    }
    ::PIData::setTarget(call.host(), targetHost, target.time());
  }
}

void getTargets(Call& call)
{
  const Scenario::GetTargets& get = call.argument<Scenario::GetTargets>();
  const std::uint64_t host = call.host();
  double start = get.starttime();
  // A negative time stands for an open end. A start of -1 with an end of 10 reads from the
  // entity's earliest time up to 10; the end is treated separately below.
  if (start < 0.0)
    start = ::PIData::getEarliestTime(host);
  double end = get.endtime();
  if (end < 0.0)
    end = ::PIData::getLatestTime(host);
  std::vector<std::pair<double, unsigned long>> targets;
  ::PIData::getTargets(host, start, end, &targets);
  SR& reply = call.reply<SR>();
  IdMaps& maps = call.ids();
  for (const auto& target : targets) {
    Scenario::Target& out = *reply.add_target();
    // Mirrors setTargets: 0 is kept as "no target" and is not given a client id, so such entries
    // come back as they were set.
    out.set_targetid(target.second == 0 ? 0 : maps.entityPlugin(target.second));
    out.set_time(target.first);
  }
}

}  // namespace scenario
}  // namespace RemoteApiLibrary
