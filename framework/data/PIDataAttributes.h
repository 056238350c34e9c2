#ifndef KORV_FRAMEWORK_DATA_PIDATAATTRIBUTES_H
#define KORV_FRAMEWORK_DATA_PIDATAATTRIBUTES_H

// Entity attributes that change over time (on/off status, tracking status,
// colour, target: each a series of changes the host keeps per entity) and the
// settings that shape how the host draws an entity (orientation, azimuth and
// elevation offsets, platform scale, interpolation, radar cross-section pattern
// file). Times are scenario seconds, angles radians; colours, tracking codes and
// scale units are the host's, passed through. With no host bound the getters
// return the preset named beside them and the setters do nothing.

#include <string>
#include <utility>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace PIData
{
// Services 226 to 233: the value in force at `time` (0 when not answered) / a
// change from `time` on. A target is an entity id, 0 = none.
int getStatus(unsigned long id, double time);
void setStatus(unsigned long id, PIVisibilityStatus_t status, double time);
int getTrackingStatus(unsigned long id, double time);
void setTrackingStatus(unsigned long id, PITrackingStatus_t status, double time);
unsigned int getColor(unsigned long id, double time);
void setColor(unsigned long id, unsigned int color, double time);
unsigned long getTarget(unsigned long id, double time);
void setTarget(unsigned long id, unsigned long target, double time);

// Services 270 to 272: append the changes from `start` to `end`.
void getTargets(unsigned long id, double start, double end, std::vector<std::pair<double, unsigned long>>* targets);
void getStates(unsigned long id, double start, double end, std::vector<std::pair<double, bool>>* states);
void getColors(unsigned long id, double start, double end, std::vector<std::pair<double, unsigned int>>* colors);

// Service 258: yaw, pitch, roll offsets; PI_INVALID_POINT when not answered.
PIPoint getPlatformOrientationOffset(unsigned long id);
void setPlatformOrientationOffset(unsigned long id, const PIPoint& offset);
PIPoint getObjectOrientationOffset(unsigned long id);
void setObjectOrientationOffset(unsigned long id, const PIPoint& offset);

// Service 263: 0.0 when not answered.
double getAzimuthOffset(unsigned long id);
void setAzimuthOffset(unsigned long id, double offset);
double getElevationOffset(unsigned long id);
void setElevationOffset(unsigned long id, double offset);

// Service 264: the radar cross-section pattern file; empty when not answered.
void setPlatformRCSPatternFileName(unsigned long id, const std::string& fileName);
std::string getPlatformRCSPatternFileName(unsigned long id);

// Service 254: whether the host interpolates the entity's data; true when not
// answered. The beam, gate and projector forms send the very same request.
bool getPlatformInterpolate(unsigned long id);
void setPlatformInterpolate(unsigned long id, bool interpolate);
bool getBeamInterpolatePosition(unsigned long id);
void setBeamInterpolatePosition(unsigned long id, bool interpolate);
bool getGateInterpolatePosition(unsigned long id);
void setGateInterpolatePosition(unsigned long id, bool interpolate);
bool getProjectorInterpolateFov(unsigned long id);
void setProjectorInterpolateFov(unsigned long id, bool interpolate);

// Services 244 / 245: the platform's scale factors; the host writes through the
// pointers, which stay as they were when not answered.
void getPlatformScale(unsigned long id, double* x, double* y, double* z);
void setPlatformScale(unsigned long id, double x, double y, double z);
}

#endif
