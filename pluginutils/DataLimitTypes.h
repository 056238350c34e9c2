#ifndef KORV_PLUGINUTILS_DATALIMITTYPES_H
#define KORV_PLUGINUTILS_DATALIMITTYPES_H

// How a history of data is cut down, and the names of the ways.

namespace UTILS
{
enum EDataLimitType
{
  DATA_LIMIT_TYPE_NONE = 0,               // no limit
  DATA_LIMIT_TYPE_POINTS = 1,             // keep a number of points
  DATA_LIMIT_TYPE_SECONDS = 2,            // keep a time window
  DATA_LIMIT_TYPE_POINTS_OR_SECONDS = 3   // no limit of its own
};

inline constexpr const char* DATA_LIMIT_TYPE_STRING_NONE = "None";
inline constexpr const char* DATA_LIMIT_TYPE_STRING_POINTS = "Points";
inline constexpr const char* DATA_LIMIT_TYPE_STRING_SECONDS = "Seconds";
inline constexpr const char* DATA_LIMIT_TYPE_STRING_POINTS_OR_SECONDS = "PointsOrSeconds";
// Indexed by EDataLimitType.
inline constexpr const char* DATA_LIMIT_TYPE_STRINGS[4] = {DATA_LIMIT_TYPE_STRING_NONE, DATA_LIMIT_TYPE_STRING_POINTS,
                                                           DATA_LIMIT_TYPE_STRING_SECONDS,
                                                           DATA_LIMIT_TYPE_STRING_POINTS_OR_SECONDS};
}

#endif
