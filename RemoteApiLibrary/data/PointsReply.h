#ifndef KORV_REMOTEAPILIBRARY_DATA_POINTSREPLY_H
#define KORV_REMOTEAPILIBRARY_DATA_POINTSREPLY_H

// The reply to a platform point read, in its two forms: as the reply's
// messages, or written straight in the wire form of the whole Response (the
// same bytes the messages serialize to, without a message per point).

#include <vector>

#include "framework/data/PIDataRecords.h"

namespace RemoteApi {
namespace PIData {
namespace Platform {
class Response;
}
}  // namespace PIData
}  // namespace RemoteApi

namespace RemoteApiLibrary {

class RawReply;

// Every point, with its orientation and velocity (as floats), into `reply`'s points.
void platformPointsReply(const std::vector<::PIData::PIPlatformPoint>& points,
                         RemoteApi::PIData::Platform::Response& reply);

// The serialized Response `piData { platform { points ... } } }` holding
// exactly what platformPointsReply gives, written into `raw`. False, with
// nothing written, when the reply would exceed the largest message (INT_MAX
// bytes): the message form then reports it as it does for any other reply.
bool writePlatformPointsReply(const std::vector<::PIData::PIPlatformPoint>& points, RawReply& raw);

}  // namespace RemoteApiLibrary

#endif
