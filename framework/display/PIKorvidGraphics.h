#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDGRAPHICS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDGRAPHICS_H

// Transient graphics in the host's scene (animated lines and circles, one id
// space), the host's range tool and calculations of values for one entity.
// Positions: latitude and longitude in radians, altitude and radius in metres;
// times are scenario times; colours and stipples the host's 32-bit values.

#include <string>
#include <vector>

namespace PIKorvid
{
// The id that means no line or circle was made.
constexpr int PI_NO_GRAPHIC = 2147483647;

// What calculateEntityValue computes.
enum PIEntityCalculation
{
  CALC_SUN_POSITION = 0,
  CALC_SUN_ILLUMINANCE = 1,
  CALC_MOON_POSITION = 2,
  CALC_MOON_ILLUMINANCE = 3,
  CALC_MACH_NUMBER = 4,
  CALC_ANGLE_OF_ATTACK = 5,
  CALC_TOTAL_ANGLE_OF_ATTACK = 6,
  CALC_SIDESLIP = 7,
  CALC_FLIGHT_PATH_ANGLE = 8,
  CALC_COURSE = 9
};

// The earth model of a range association; its values are the host's.
enum EEarthModelCalculations_t : int
{
};

// A stippled line between two points, optionally moving `shiftsPerSecond` times a
// second, drawn with `arcSegments` segments. The new id; PI_NO_GRAPHIC when none
// was made (also without a host).
int createAnimatedLine(double latBegin, double lonBegin, double altBegin, double latEnd, double lonEnd,
                       double altEnd, unsigned int stipple1, unsigned int stipple2, unsigned int color1,
                       unsigned int color2, double lineWidth, int arcSegments, double shiftsPerSecond,
                       double beginTime, double endTime, bool disableDepth);
// A circle around a point. The new id; PI_NO_GRAPHIC when none was made.
int createCircle(double lat, double lon, double alt, double radius, unsigned int color, double lineWidth,
                 double beginTime, double endTime, bool disableDepth);
// Removes a line or a circle.
void removeAnimatedLine(int id);

// The range tool: removes every association; sets the options of one.
void rangeRemoveAll();
void rangeAssociationOptions(unsigned long id1, unsigned long id2, bool flag, EEarthModelCalculations_t earthModel);
// Loads a range-tool configuration from a text or a file, appended or replacing.
// Status; 1 without a host.
int loadRangeConfiguration(const std::string& configuration, bool append, const std::string& fileName);
// Empty without a host.
std::string getRangeConfiguration();

// Computes a value for the entity at scenario time `time` (-1: now) into
// `values`. Status; 1 without a host, `values` then left as it was.
int calculateEntityValue(PIEntityCalculation type, unsigned long id, double time, std::vector<double>& values);
}

#endif
