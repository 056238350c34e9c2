#ifndef KORV_FRAMEWORK_DATA_PIDATAPOINTS_H
#define KORV_FRAMEWORK_DATA_PIDATAPOINTS_H

// Entity data points, headers and history: adding and reading the time-stamped
// points of platforms, beams, gates, lines of bearing, lasers and projectors,
// replacing and reading headers, an entity's data time span, point count, host
// entity and position offset, history lengths, flushing, and projectors by name.
//
// Points, headers and vectors passed by pointer are the caller's; the host reads
// them or fills them during the call. Times are scenario seconds; angles radians.
// Status results are 0 for success unless stated; the projector operations answer
// non-zero for success. With no host bound every function returns the preset named
// beside it, and the caller's records and vectors stay as they were.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace PIData
{
// Service 255: adds one point (a platform's position and velocity in the point's
// frame). 0 = taken; 2 when no host answered.
int addDataPoint(unsigned long id, const PIPlatformPoint* point);
int addDataPoint(unsigned long id, const PIBeamPoint* point);
int addDataPoint(unsigned long id, const PIGatePoint* point);
int addDataPoint(unsigned long id, const PILobPoint* point);

// Service 256: fills `point` with the point `method` picks at `time`; a platform's
// point comes in `frame`. False when filled (and with no host), true when the host failed.
bool getDataPoint(unsigned long id, double time, PIPlatformPoint* point, PIDataRetrievalMethod_t method,
                  PICoordReferenceFrame frame);
bool getDataPoint(unsigned long id, double time, PIBeamPoint* point, PIDataRetrievalMethod_t method);
bool getDataPoint(unsigned long id, double time, PIGatePoint* point, PIDataRetrievalMethod_t method);
bool getDataPoint(unsigned long id, double time, PILaserPoint* point, PIDataRetrievalMethod_t method);
bool getDataPoint(unsigned long id, double time, PIProjectorPoint* point, PIDataRetrievalMethod_t method);

// Service 249: replaces the entity's header (a laser's header can only be read).
void updateHeader(unsigned long id, const PIPlatformHeader* header);
void updateHeader(unsigned long id, const PIBeamHeader* header);
void updateHeader(unsigned long id, const PIGateHeader* header);
void updateHeader(unsigned long id, const PILobHeader* header);
void updateHeader(unsigned long id, const PIProjectorHeader* header);
void updateHeader(unsigned long id, const PICustomRenderingHeader* header);

// Service 250: fills `header`. False when filled (and with no host), true when the host failed.
bool getHeader(unsigned long id, PIPlatformHeader* header);
bool getHeader(unsigned long id, PIBeamHeader* header);
bool getHeader(unsigned long id, PIGateHeader* header);
bool getHeader(unsigned long id, PILobHeader* header);
bool getHeader(unsigned long id, PILaserHeader* header);
bool getHeader(unsigned long id, PIProjectorHeader* header);
bool getHeader(unsigned long id, PICustomRenderingHeader* header);

// Service 222: the entity's position offset (read back with getObjectOffset).
void setObjectOffset(unsigned long id, const PIPoint& offset);
// Service 223: the entity this one hangs on; 0 = none.
unsigned long getObjectHost(unsigned long id);
// Services 224 / 225: time of the entity's first / last data; PI_INVALID_DOUBLE when none.
double getEarliestTime(unsigned long id);
double getLatestTime(unsigned long id);
// Service 266: how many data points the host holds for the entity; 0 when not answered.
int getNumberDataPoints(unsigned long id);
// Services 238 to 241: history length in points / in seconds; 0 when not answered.
int getHistoryLengthPoints(unsigned long id);
void setHistoryLengthPoints(unsigned long id, int points);
double getHistoryLengthSeconds(unsigned long id);
void setHistoryLengthSeconds(unsigned long id, double seconds);

// Service 269: adds many platform points in one call: all to one platform, or each
// to the platform its pair or key names. 0 = success; 1 when not answered.
int addDataPoints(unsigned long id, const std::vector<PIPlatformPoint>* points);
int addDataPoints(const std::vector<std::pair<unsigned long, PIPlatformPoint>>* points);
int addDataPoints(const std::multimap<unsigned long, PIPlatformPoint>* points);

// Service 273: appends the entity's points from `startTime` to `endTime`; a
// platform's points come in `frame`. 0 = success; 1 when not answered.
int getDataPoints(unsigned long id, double startTime, double endTime, std::vector<PIPlatformPoint>* points,
                  PICoordReferenceFrame frame);
int getDataPoints(unsigned long id, double startTime, double endTime, std::vector<PIBeamPoint>* points);
int getDataPoints(unsigned long id, double startTime, double endTime, std::vector<PIGatePoint>* points);
int getDataPoints(unsigned long id, double startTime, double endTime, std::vector<PILaserPoint>* points);
int getDataPoints(unsigned long id, double startTime, double endTime, std::vector<PILobPoint>* points);
int getDataPoints(unsigned long id, double startTime, double endTime, std::vector<PIProjectorPoint>* points);
// (time, width) and (time, maximum range) of a laser.
int getLaserWidths(unsigned long id, double startTime, double endTime, std::vector<std::pair<double, int>>* widths);
int getLaserMaxRange(unsigned long id, double startTime, double endTime,
                     std::vector<std::pair<double, double>>* ranges);
int getLaserOffsets(unsigned long id, double startTime, double endTime, std::vector<PILaserOffset>* offsets);
int getLobDrawStyles(unsigned long id, double startTime, double endTime, std::vector<PILobDrawStyle>* styles);

// Service 274: a laser's data. 0 = success; 1 when not answered (0 for the width
// and the offset).
int addLaserOriDataPoint(unsigned long id, const PILaserPoint* point);
int addLaserMaxRangeDataPoint(unsigned long id, double time, double range);
int addLaserWidthDataPoint(unsigned long id, double time, int width);
int addLaserOffsetDataPoint(unsigned long id, const PILaserOffset* offset);
// Service 277: a line of bearing's draw style from its time on. 0 = success; 1 when not answered.
int addLobDrawStyle(unsigned long id, const PILobDrawStyle* style);
// Service 276: removes the entity's data. 0 = success; 1 when not answered.
int flushEntityData(unsigned long id, FlushType type);

// Service 260: projectors. Non-zero = success; 0 when not answered.
// Creates a projector on the platform named `platformName`; its id goes to `*id`.
int addProjector(const std::string& projectorName, const std::string& platformName, unsigned long* id);
int removeProjector(unsigned long id);
int addProjectorFOV(unsigned long id, double time, double fov);
int addProjectorOnOff(unsigned long id, double time, bool on);
int setProjectorRasterFileName(unsigned long id, const std::string& fileName);
int setProjectorRasterID(unsigned long id, long rasterId);
int getProjectorRasterFileName(unsigned long id, std::string* fileName);
}

#endif
