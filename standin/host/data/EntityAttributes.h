#ifndef KORV_STANDIN_HOST_DATA_ENTITYATTRIBUTES_H
#define KORV_STANDIN_HOST_DATA_ENTITYATTRIBUTES_H

// What the stand-in host keeps of an entity besides its header and points: the
// attributes that change over time (each a series of changes, the value of the
// latest change at or before a time being the one in force) and the settings
// that shape how the host would draw it. Values are kept as the plug-ins sent
// them: colours in the host's colour format, tracking codes and scale factors
// passed through.

#include <string>

#include "framework/data/PIDataRecords.h"
#include "standin/host/data/TimeSeries.h"

namespace korvStandin
{
// Scale factors of a platform's model along its three axes.
struct EntityScale
{
  double x = 1.0;
  double y = 1.0;
  double z = 1.0;
};

struct EntityAttributes
{
  TimeSeries<TimedValue<int>> statuses;           // PIVisibilityStatus_t: 0 off, 1 on
  TimeSeries<TimedValue<int>> trackingStatuses;   // the host's tracking codes
  TimeSeries<TimedValue<unsigned int>> colors;
  TimeSeries<TimedValue<unsigned long>> targets;  // entity ids, 0 = none

  bool interpolate = true;  // whether reads between two points blend them
  PIData::PIPoint orientationOffset{0.0, 0.0, 0.0};  // yaw, pitch, roll (radians)
  // Azimuth and elevation offsets (radians) of every kind but beams, whose
  // headers carry their own.
  double azimuthOffset = 0.0;
  double elevationOffset = 0.0;
  std::string rcsPatternFile;  // radar cross-section pattern file
  EntityScale scale;           // platforms only
  int historyPoints = 0;       // 0: as the host draws by default
  double historySeconds = 0.0;
};
}

#endif
