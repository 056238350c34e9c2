#ifndef KORV_REMOTEAPILIBRARY_DATA_DATACOMMANDSUPPORT_H
#define KORV_REMOTEAPILIBRARY_DATA_DATACOMMANDSUPPORT_H

// What the data-store command tables share (included by their sources only): the
// paths of a sub-package in a command and in a reply, and the conversion of the
// protocol's reference frame.

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/data/PIDataRecords.h"

namespace RemoteApiLibrary {

// The sub-package `piData.<name>` of a command (null when absent), with its
// has-bit and accessor: dataCommand<&RemoteApi::PIData::Command::has_platform,
// &RemoteApi::PIData::Command::platform>.
template <auto Has, auto Get>
const google::protobuf::Message* dataCommand(const RemoteApi::Command& command)
{
  const RemoteApi::PIData::Command& data = command.pidata();
  return (data.*Has)() ? &(data.*Get)() : nullptr;
}

// The sub-package `piData.<name>` of a reply, created with its package.
template <auto Mutable>
google::protobuf::Message* dataReply(RemoteApi::Response& response)
{
  return (response.mutable_pidata()->*Mutable)();
}

// A present frame into the host's record: every field is copied whether or not
// it is marked present (an unset one gives its schema default); an absent
// origin is the invalid point.
::PIData::PICoordReferenceFrame hostFrame(const RemoteApi::PIData::ReferenceFrame::Frame& frame);

// One protocol point into the host's record (time, position and, when present,
// orientation and velocity): 0 when copied, 1 when refused (a point without time
// or position; the refusal is then set in the reply). Orientation and velocity
// are left as they were when absent.
int getPlatformData(const RemoteApi::PIData::Platform::Point& point, ::PIData::PIPlatformPoint& record,
                    RemoteApi::Response& response);

}  // namespace RemoteApiLibrary

// The steps of the point reads (`id`, then the time window), in their order.
#define KORV_POINT_READ_STEPS                                                                         \
  {                                                                                                   \
    {Arg::REQUIRE, "id", TEXT_MUST_SPECIFY_UNIQUE_ID}, {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID},   \
        {Arg::REQUIRE, "startTime", TEXT_MUST_SPECIFY_START_TIME},                                    \
        {Arg::REQUIRE, "endTime", TEXT_MUST_SPECIFY_END_TIME}                                         \
  }

// The steps of the data feeds (`id`, then the list), in their order.
#define KORV_DATA_FEED_STEPS(list)                                                                    \
  {                                                                                                   \
    {Arg::REQUIRE, "id", TEXT_MUST_SPECIFY_UNIQUE_ID}, {Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID},   \
        {Arg::NOT_EMPTY, list, TEXT_AT_LEAST_ONE_POINT}                                               \
  }

#endif
