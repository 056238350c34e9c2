/*
 * Reads and writes the time-stamped data, headers and histories of entities through host requests.
 * Single points, headers and per-entity settings use PIDataStructCall records; batches, time
 * ranges, laser and projector data use slot lists in which ints[1] holds the result. Overloads
 * pick the object kind or sub-operation from the struct type, then pass the struct as an untyped
 * address to a shared helper. Results do not share one convention: some functions return true for
 * failure, some 0 for success, and the projector group non-zero for success, so check the function
 * before testing its answer.
 */
#include "framework/data/PIDataPoints.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataStructCall.h"
#include "framework/data/PIEntityCall.h"

namespace PIData
{
namespace
{
// The host only reads what a const pointer points at.
void* in(const void* p) { return const_cast<void*>(p); }

// 255: status 2 is the result slot.
int addPoint(int kind, unsigned long id, const void* point)
{
  // Status goes out as 2 and comes back as the host's answer, so 2 means that the host did not
  // write one.
  return PIDataStructCall(PI_SERVICE_ADD_DATA_POINT, kind).id(id).secondPointer(point).status(2).send().record.status;
}

// 256: the record's members are not read back; a non-null answer is a failure.
bool getPoint(int kind, unsigned long id, double time, void* point, int method, const void* frame = nullptr)
{
  // Members are reused as inputs here: status carries the retrieval method and firstPointer the
  // reference frame, which stays null for kinds other than platforms. The host writes the point
  // through secondPointer.
  return PIDataStructCall(PI_SERVICE_GET_DATA_POINT, kind)
             .id(id)
             .time(time)
             .secondPointer(point)
             .status(method)
             .firstPointer(frame)
             .send()
             .result() != nullptr;
}

void updateHeaderOf(int kind, unsigned long id, const void* header)
{
  // Nothing is read back, so the caller does not learn whether the host took the header.
  PIDataStructCall(PI_SERVICE_UPDATE_HEADER, kind).id(id).firstPointer(header).send();
}

bool getHeaderOf(int kind, unsigned long id, void* header)
{
  // The header sits in the same slot as for an update, but here the host writes into it. The
  // return value is the same non-null test as in getPoint.
  return PIDataStructCall(PI_SERVICE_GET_HEADER, kind).id(id).firstPointer(header).send().result() != nullptr;
}

// The entity's time: PI_INVALID_DOUBLE when not answered.
double timeOf(int service, unsigned long id)
{
  // The preset keeps silence apart from 0.0, which can be a real scenario time.
  return PIDataStructCall(service, PI_OBJECT_NONE).id(id).time(PI_INVALID_DOUBLE).send().record.time;
}

int statusOf(int service, unsigned long id)
{
  // The answer is read from status without a preset of its own, so silence returns the record's
  // starting value.
  return PIDataStructCall(service, PI_OBJECT_NONE).id(id).send().record.status;
}

// 269: ints {sub-operation, result}; pointers {&id, points} or {points}.
int addPoints(int op, void* points, unsigned long* id = nullptr)
{
  PICatchAllCall call(PI_SERVICE_ADD_DATA_POINTS);
  call.ints({op, 1});
  // The id address must be added before the points: the host expects {&id, points} when there is
  // an id and {points} when there is none.
  if (id != nullptr)
    call.pointers({id});
  return call.pointers({points}).send().intAt(1, 1);
}

// 273: ints {sub-operation, result}, doubles {start, end}, pointers {&id, points[, frame]}.
int between(int op, unsigned long id, double start, double end, void* points, void* frame = nullptr)
{
  // The constructor takes the entity's address as the first pointer, so points land second and the
  // optional frame third. Changing the order of these calls would change what the host finds in
  // each slot.
  PIEntityCall call(PI_SERVICE_DATA_POINTS_BETWEEN, {op, 1}, &id);
  call.doubles({start, end}).pointers({points});
  // Only platform ranges pass a frame; for the other kinds the list ends after the points.
  if (frame != nullptr)
    call.pointers({frame});
  return call.send().intAt(1, 1);
}
}

// The struct type selects the overload and the overload names the kind. Keep the two paired,
// because the address loses its type on the way and a wrong kind would make the host read the
// struct with another layout.
int addDataPoint(unsigned long id, const PIPlatformPoint* point) { return addPoint(PI_OBJECT_PLATFORM, id, point); }
int addDataPoint(unsigned long id, const PIBeamPoint* point) { return addPoint(PI_OBJECT_BEAM, id, point); }
int addDataPoint(unsigned long id, const PIGatePoint* point) { return addPoint(PI_OBJECT_GATE, id, point); }
int addDataPoint(unsigned long id, const PILobPoint* point) { return addPoint(PI_OBJECT_LOB, id, point); }

// Only the platform version takes a reference frame. As in the other overloads, true means that
// the point was not retrieved.
bool getDataPoint(unsigned long id, double time, PIPlatformPoint* point, PIDataRetrievalMethod_t method,
                  PICoordReferenceFrame frame)
{
  // The host reads the frame through the address of this copy.
  return getPoint(PI_OBJECT_PLATFORM, id, time, point, method, &frame);
}
bool getDataPoint(unsigned long id, double time, PIBeamPoint* point, PIDataRetrievalMethod_t method)
{
  return getPoint(PI_OBJECT_BEAM, id, time, point, method);
}
bool getDataPoint(unsigned long id, double time, PIGatePoint* point, PIDataRetrievalMethod_t method)
{
  return getPoint(PI_OBJECT_GATE, id, time, point, method);
}
bool getDataPoint(unsigned long id, double time, PILaserPoint* point, PIDataRetrievalMethod_t method)
{
  return getPoint(PI_OBJECT_LASER, id, time, point, method);
}
bool getDataPoint(unsigned long id, double time, PIProjectorPoint* point, PIDataRetrievalMethod_t method)
{
  return getPoint(PI_OBJECT_PROJECTOR, id, time, point, method);
}

// Kind and header type are paired here as for the points above; there is no overload for laser
// headers, which can only be read.
void updateHeader(unsigned long id, const PIPlatformHeader* h) { updateHeaderOf(PI_OBJECT_PLATFORM, id, h); }
void updateHeader(unsigned long id, const PIBeamHeader* h) { updateHeaderOf(PI_OBJECT_BEAM, id, h); }
void updateHeader(unsigned long id, const PIGateHeader* h) { updateHeaderOf(PI_OBJECT_GATE, id, h); }
void updateHeader(unsigned long id, const PILobHeader* h) { updateHeaderOf(PI_OBJECT_LOB, id, h); }
void updateHeader(unsigned long id, const PIProjectorHeader* h) { updateHeaderOf(PI_OBJECT_PROJECTOR, id, h); }
void updateHeader(unsigned long id, const PICustomRenderingHeader* h)
{
  updateHeaderOf(PI_OBJECT_CUSTOMRENDERING, id, h);
}

bool getHeader(unsigned long id, PIPlatformHeader* h) { return getHeaderOf(PI_OBJECT_PLATFORM, id, h); }
bool getHeader(unsigned long id, PIBeamHeader* h) { return getHeaderOf(PI_OBJECT_BEAM, id, h); }
bool getHeader(unsigned long id, PIGateHeader* h) { return getHeaderOf(PI_OBJECT_GATE, id, h); }
bool getHeader(unsigned long id, PILobHeader* h) { return getHeaderOf(PI_OBJECT_LOB, id, h); }
bool getHeader(unsigned long id, PILaserHeader* h) { return getHeaderOf(PI_OBJECT_LASER, id, h); }
bool getHeader(unsigned long id, PIProjectorHeader* h) { return getHeaderOf(PI_OBJECT_PROJECTOR, id, h); }
bool getHeader(unsigned long id, PICustomRenderingHeader* h) { return getHeaderOf(PI_OBJECT_CUSTOMRENDERING, id, h); }

void setObjectOffset(unsigned long id, const PIPoint& p)
{
  PIDataStructCall(PI_SERVICE_SET_OBJECT_OFFSET, PI_OBJECT_NONE).id(id).offset(p.x, p.y, p.z).send();
}
unsigned long getObjectHost(unsigned long id)
{
  // secondId is preset to 0, the value for no entity, and the host replaces it with the id of the
  // entity this one hangs on.
  return PIDataStructCall(PI_SERVICE_GET_OBJECT_HOST, PI_OBJECT_NONE).id(id).secondId(0).send().record.secondId;
}
double getEarliestTime(unsigned long id) { return timeOf(PI_SERVICE_GET_EARLIEST_TIME, id); }
double getLatestTime(unsigned long id) { return timeOf(PI_SERVICE_GET_LATEST_TIME, id); }
int getNumberDataPoints(unsigned long id) { return statusOf(PI_SERVICE_NUMBER_DATA_POINTS, id); }
int getHistoryLengthPoints(unsigned long id) { return statusOf(PI_SERVICE_GET_HISTORY_POINTS, id); }
void setHistoryLengthPoints(unsigned long id, int points)
{
  // Status carries the new length as an input here, while getHistoryLengthPoints reads it as the
  // answer.
  PIDataStructCall(PI_SERVICE_SET_HISTORY_POINTS, PI_OBJECT_NONE).id(id).status(points).send();
}
double getHistoryLengthSeconds(unsigned long id)
{
  // Unlike timeOf this sets no PI_INVALID_DOUBLE preset, so silence returns the time the record
  // starts with.
  return PIDataStructCall(PI_SERVICE_GET_HISTORY_SECONDS, PI_OBJECT_NONE).id(id).send().record.time;
}
void setHistoryLengthSeconds(unsigned long id, double seconds)
{
  PIDataStructCall(PI_SERVICE_SET_HISTORY_SECONDS, PI_OBJECT_NONE).id(id).time(seconds).send();
}

int addDataPoints(unsigned long id, const std::vector<PIPlatformPoint>* points)
{
  // One entity for the whole batch, so its id goes along by address.
  return addPoints(PI_ADD_POINTS_ONE_PLATFORM, in(points), &id);
}
int addDataPoints(const std::vector<std::pair<unsigned long, PIPlatformPoint>>* points)
{
  // Each pair names its own entity, so no separate id is sent.
  return addPoints(PI_ADD_POINTS_PAIRS, in(points));
}
int addDataPoints(const std::multimap<unsigned long, PIPlatformPoint>* points)
{
  // Also without a separate id: the map's keys are the entities, and one key may hold several
  // points.
  return addPoints(PI_ADD_POINTS_MULTIMAP, in(points));
}

int getDataPoints(unsigned long id, double start, double end, std::vector<PIPlatformPoint>* points,
                  PICoordReferenceFrame frame)
{
  // The frame is a by-value parameter; its address stays valid because the request is sent before
  // this function returns.
  return between(PI_BETWEEN_PLATFORM, id, start, end, points, &frame);
}
int getDataPoints(unsigned long id, double start, double end, std::vector<PIBeamPoint>* points)
{
  return between(PI_BETWEEN_BEAM, id, start, end, points);
}
int getDataPoints(unsigned long id, double start, double end, std::vector<PIGatePoint>* points)
{
  return between(PI_BETWEEN_GATE, id, start, end, points);
}
int getDataPoints(unsigned long id, double start, double end, std::vector<PILaserPoint>* points)
{
  // This range covers the orientation of a laser only. Width, maximum range and offset are
  // separate histories with their own sub-operations, so a full picture takes four calls.
  return between(PI_BETWEEN_LASER_ORIENTATION, id, start, end, points);
}
int getLaserWidths(unsigned long id, double start, double end, std::vector<std::pair<double, int>>* widths)
{
  return between(PI_BETWEEN_LASER_WIDTH, id, start, end, widths);
}
int getLaserMaxRange(unsigned long id, double start, double end, std::vector<std::pair<double, double>>* ranges)
{
  return between(PI_BETWEEN_LASER_MAX_RANGE, id, start, end, ranges);
}
int getLaserOffsets(unsigned long id, double start, double end, std::vector<PILaserOffset>* offsets)
{
  return between(PI_BETWEEN_LASER_OFFSET, id, start, end, offsets);
}
int getDataPoints(unsigned long id, double start, double end, std::vector<PILobPoint>* points)
{
  return between(PI_BETWEEN_LOB, id, start, end, points);
}
int getLobDrawStyles(unsigned long id, double start, double end, std::vector<PILobDrawStyle>* styles)
{
  // Draw styles are a history apart from the line's points and have to be fetched separately.
  return between(PI_BETWEEN_LOB_DRAW_STYLE, id, start, end, styles);
}
int getDataPoints(unsigned long id, double start, double end, std::vector<PIProjectorPoint>* points)
{
  return between(PI_BETWEEN_PROJECTOR_FOV, id, start, end, points);
}

int addLaserOriDataPoint(unsigned long id, const PILaserPoint* point)
{
  // The point follows the entity's address in the pointer list. The result starts at 1, so silence
  // is not taken for 0.
  return PIEntityCall(PI_SERVICE_LASER_DATA, {PI_LASER_ADD_ORIENTATION, 1}, &id)
      .pointers({in(point)})
      .send()
      .intAt(1, 1);
}
int addLaserMaxRangeDataPoint(unsigned long id, double time, double range)
{
  return PIEntityCall(PI_SERVICE_LASER_DATA, {PI_LASER_ADD_MAX_RANGE, 1}, &id)
      .doubles({time, range})
      .send()
      .intAt(1, 1);
}
int addLaserWidthDataPoint(unsigned long id, double time, int width)
{
  // The width follows the result slot: width 3 at time 12.5 sends ints {op, 0, 3} and doubles
  // {12.5}. The result starts at 0, not 1 as for orientation and maximum range, so an unanswered
  // call returns 0 here and 1 there.
  return PIEntityCall(PI_SERVICE_LASER_DATA, {PI_LASER_ADD_WIDTH, 0, width}, &id).doubles({time}).send().intAt(1, 0);
}
int addLaserOffsetDataPoint(unsigned long id, const PILaserOffset* offset)
{
  // Uses the same preset of 0 as the width call.
  return PIEntityCall(PI_SERVICE_LASER_DATA, {PI_LASER_ADD_OFFSET, 0}, &id).pointers({in(offset)}).send().intAt(1, 0);
}
int addLobDrawStyle(unsigned long id, const PILobDrawStyle* style)
{
  return PIEntityCall(PI_SERVICE_LOB_DRAW_STYLE, {PI_ADD_LOB_DRAW_STYLE, 1}, &id)
      .pointers({in(style)})
      .send()
      .intAt(1, 1);
}
int flushEntityData(unsigned long id, FlushType type)
{
  // The flush type is an input in ints[2], behind the result slot.
  return PIEntityCall(PI_SERVICE_FLUSH_ENTITY_DATA, {PI_FLUSH_ENTITY_DATA, 1, type}, &id).send().intAt(1, 1);
}

// The projector operations answer non-zero for success; preset 0.
int addProjector(const std::string& projectorName, const std::string& platformName, unsigned long* id)
{
  // The only projector request without an entity address first: the host writes the new id through `id`.
  return PICatchAllCall(PI_SERVICE_PROJECTOR)
      .ints({PI_PROJECTOR_CREATE, 0})
      .strings({projectorName, platformName})
      .pointers({id})
      .send()
      .intAt(1, 0);
}
int removeProjector(unsigned long id)
{
  return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_REMOVE, 0}, &id).send().intAt(1, 0);
}
int addProjectorFOV(unsigned long id, double time, double fov)
{
  // Time comes before the field of view: 10.0 and 45.0 go out as doubles {10.0, 45.0}. Both are
  // doubles, so swapped arguments would compile unnoticed.
  return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_ADD_FOV, 0}, &id).doubles({time, fov}).send().intAt(1, 0);
}
int addProjectorOnOff(unsigned long id, double time, bool on)
{
  // Off is sent as 0 here, not as the -1 that a new beam or gate uses.
  return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_ADD_ON_OFF, 0, on ? 1 : 0}, &id)
      .doubles({time})
      .send()
      .intAt(1, 0);
}
int setProjectorRasterFileName(unsigned long id, const std::string& fileName)
{
  return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_SET_RASTER_FILE, 0}, &id)
      .strings({fileName})
      .send()
      .intAt(1, 0);
}
int setProjectorRasterID(unsigned long id, long rasterId)
{
  // The raster id is a long and travels by address behind the entity's, not in an int slot, so the
  // host reads this function's copy during the call.
  return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_SET_RASTER_ID, 0}, &id)
      .pointers({&rasterId})
      .send()
      .intAt(1, 0);
}
int getProjectorRasterFileName(unsigned long id, std::string* fileName)
{
  // The name comes back through the caller's string rather than a string slot, so the return value
  // is free to report success. Test it for non-zero before using the text.
  return PIEntityCall(PI_SERVICE_PROJECTOR, {PI_PROJECTOR_GET_RASTER_FILE, 0}, &id)
      .pointers({fileName})
      .send()
      .intAt(1, 0);
}
}
