/*
 * Turns each attribute read or write into one host request and unpacks the answer. The helpers in
 * the unnamed namespace fix the record layout of a service, and the public functions choose the
 * service or sub-operation and the value. Where a getter reads its result from a slot in the
 * request, the slot is filled beforehand with the preset, so an unanswered call returns that
 * preset without a separate test. Nothing is cached here. Requests carry addresses of parameters
 * and locals, so the host must be done with them when send() returns.
 */
#include "framework/data/PIDataAttributes.h"

#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataStructCall.h"
#include "framework/data/PIEntityCall.h"

namespace PIData
{
namespace
{
// 226 to 233: `id` and `time`, `objectType` stays 0; the value travels in
// `status`, `color` or `secondId`.
class AttributeCall : public PIDataStructCall
{
public:
  // Fills the part that all these services have in common, so a caller only adds the value field,
  // if any, and sends.
  AttributeCall(int service, unsigned long entity, double at) : PIDataStructCall(service, PI_OBJECT_NONE)
  {
    id(entity).time(at);
  }
};

// 270 to 272: doubles {start, end}, pointers {&id, changes}; no ints.
void changes(int service, unsigned long id, double start, double end, void* out)
{
  // `out` travels without its type, so service and vector must match: each public caller pairs its
  // service with its own element type, and a mix-up would compile unnoticed.
  PICatchAllCall(service).doubles({start, end}).pointers({&id, out}).send();
}

// 258: ints {sub-operation}, pointers {&id, point}.
PIPoint getOrientation(int op, unsigned long id)
{
  // The host writes its answer straight into this local. If nobody answers, the invalid point set
  // here is what the caller gets.
  PIPoint result = PI_INVALID_POINT;
  PIEntityCall(PI_SERVICE_ORIENTATION_OFFSET, {op}, &id).pointers({&result}).send();
  return result;
}
void setOrientation(int op, unsigned long id, const PIPoint& offset)
{
  // The cast only fits the untyped pointer list. `op` must be one of the setting operations,
  // because a getting one makes the host write through this pointer.
  PIEntityCall(PI_SERVICE_ORIENTATION_OFFSET, {op}, &id).pointers({const_cast<PIPoint*>(&offset)}).send();
}

// 263: ints {sub-operation}, doubles {the value, or the result slot 0.0}.
double getAngle(int op, unsigned long id)
{
  // The one double sent is also where the answer comes back, so 0.0 is returned if the host leaves
  // it alone.
  return PIEntityCall(PI_SERVICE_ANGLE_OFFSET, {op}, &id).doubles({0.0}).send().doubleAt(0, 0.0);
}
void setAngle(int op, unsigned long id, double offset)
{
  // The same position that holds the result when reading carries the new offset here.
  PIEntityCall(PI_SERVICE_ANGLE_OFFSET, {op}, &id).doubles({offset}).send();
}

// 254: ints {0, result slot 1} / {1, the flag}.
bool getInterpolate(unsigned long id)
{
  // Int 1 starts as 1 and is read back after the call, so an unanswered request gives 1 != 0, that
  // is true.
  return PIEntityCall(PI_SERVICE_INTERPOLATION, {PI_INTERPOLATION_GET, 1}, &id).send().intAt(1, 1) != 0;
}
void setInterpolate(unsigned long id, bool on)
{
  // Turning interpolation off sends 0 in the position that the getter uses for its result.
  PIEntityCall(PI_SERVICE_INTERPOLATION, {PI_INTERPOLATION_SET, on ? 1 : 0}, &id).send();
}
}

int getStatus(unsigned long id, double time)
{
  // The host answers in the record itself, in the same field that setStatus fills.
  return AttributeCall(PI_SERVICE_GET_STATUS, id, time).send().record.status;
}
void setStatus(unsigned long id, PIVisibilityStatus_t status, double time)
{
  AttributeCall(PI_SERVICE_SET_STATUS, id, time).status(status).send();
}
int getTrackingStatus(unsigned long id, double time)
{
  // Uses the same `status` field as getStatus; only the service number tells the two apart.
  return AttributeCall(PI_SERVICE_GET_TRACKING_STATUS, id, time).send().record.status;
}
void setTrackingStatus(unsigned long id, PITrackingStatus_t status, double time)
{
  AttributeCall(PI_SERVICE_SET_TRACKING_STATUS, id, time).status(status).send();
}
unsigned int getColor(unsigned long id, double time)
{
  // Colours have a field of their own in the record and are passed through without conversion.
  return AttributeCall(PI_SERVICE_GET_COLOR, id, time).send().record.color;
}
void setColor(unsigned long id, unsigned int color, double time)
{
  AttributeCall(PI_SERVICE_SET_COLOR, id, time).color(color).send();
}
unsigned long getTarget(unsigned long id, double time)
{
  // The second id is cleared first, so an unanswered request reads as 0, no target.
  return AttributeCall(PI_SERVICE_GET_TARGET, id, time).secondId(0).send().record.secondId;
}
void setTarget(unsigned long id, unsigned long target, double time)
{
  // A target of 0 is sent like any other id and stands for no target from `time` on.
  AttributeCall(PI_SERVICE_SET_TARGET, id, time).secondId(target).send();
}

void getTargets(unsigned long id, double start, double end, std::vector<std::pair<double, unsigned long>>* targets)
{
  // The vector is handed on as it is and not cleared, so one that is used again keeps its earlier
  // entries.
  changes(PI_SERVICE_GET_TARGETS, id, start, end, targets);
}
void getStates(unsigned long id, double start, double end, std::vector<std::pair<double, bool>>* states)
{
  // This service goes with pairs of time and bool; the next one, for colours, with pairs of time
  // and unsigned int.
  changes(PI_SERVICE_GET_STATES, id, start, end, states);
}
void getColors(unsigned long id, double start, double end, std::vector<std::pair<double, unsigned int>>* colors)
{
  changes(PI_SERVICE_GET_COLORS, id, start, end, colors);
}

// Platform and object offsets share one service and differ only in the sub-operation, so each
// function must use the code of its own kind and direction.
PIPoint getPlatformOrientationOffset(unsigned long id) { return getOrientation(PI_ORIENTATION_GET_PLATFORM, id); }
void setPlatformOrientationOffset(unsigned long id, const PIPoint& offset)
{
  setOrientation(PI_ORIENTATION_SET_PLATFORM, id, offset);
}
PIPoint getObjectOrientationOffset(unsigned long id) { return getOrientation(PI_ORIENTATION_GET_OBJECT, id); }
void setObjectOrientationOffset(unsigned long id, const PIPoint& offset)
{
  setOrientation(PI_ORIENTATION_SET_OBJECT, id, offset);
}

// Azimuth and elevation work the same way over the angle service, with the angle passed on
// unchanged.
double getAzimuthOffset(unsigned long id) { return getAngle(PI_ANGLE_GET_AZIMUTH, id); }
void setAzimuthOffset(unsigned long id, double offset) { setAngle(PI_ANGLE_SET_AZIMUTH, id, offset); }
double getElevationOffset(unsigned long id) { return getAngle(PI_ANGLE_GET_ELEVATION, id); }
void setElevationOffset(unsigned long id, double offset) { setAngle(PI_ANGLE_SET_ELEVATION, id, offset); }

void setPlatformRCSPatternFileName(unsigned long id, const std::string& fileName)
{
  PIEntityCall(PI_SERVICE_RCS_PATTERN, {PI_RCS_SET_PATTERN_FILE}, &id).strings({fileName}).send();
}
std::string getPlatformRCSPatternFileName(unsigned long id)
{
  // The string sent is a placeholder for the result; the host's text is read back from the same
  // position.
  return PIEntityCall(PI_SERVICE_RCS_PATTERN, {PI_RCS_GET_PATTERN_FILE}, &id).strings({""}).send().stringAt(0);
}

// These eight functions come down to two requests. No object type is sent, so the id alone tells
// the host whether a platform, beam, gate or projector is meant.
bool getPlatformInterpolate(unsigned long id) { return getInterpolate(id); }
void setPlatformInterpolate(unsigned long id, bool on) { setInterpolate(id, on); }
bool getBeamInterpolatePosition(unsigned long id) { return getInterpolate(id); }
void setBeamInterpolatePosition(unsigned long id, bool on) { setInterpolate(id, on); }
bool getGateInterpolatePosition(unsigned long id) { return getInterpolate(id); }
void setGateInterpolatePosition(unsigned long id, bool on) { setInterpolate(id, on); }
bool getProjectorInterpolateFov(unsigned long id) { return getInterpolate(id); }
void setProjectorInterpolateFov(unsigned long id, bool on) { setInterpolate(id, on); }

void getPlatformScale(unsigned long id, double* x, double* y, double* z)
{
  // The caller's pointers go to the host directly, in the order x, y, z after the id, so there is
  // no local result to copy.
  PICatchAllCall(PI_SERVICE_GET_PLATFORM_SCALE).pointers({&id, x, y, z}).send();
}
void setPlatformScale(unsigned long id, double x, double y, double z)
{
  // Here the factors travel by value as doubles, and the id is the only pointer.
  PICatchAllCall(PI_SERVICE_SET_PLATFORM_SCALE).doubles({x, y, z}).pointers({&id}).send();
}
}
