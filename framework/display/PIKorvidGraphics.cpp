/*
 * Builds the host requests for lines, circles, the range tool and entity calculations, each kind
 * under its own service number. New graphics report their id through the address of a local, the
 * two requests with a status use ints[1], and text or value lists are filled through a string or
 * vector address. Removing a graphic and clearing the range tool bypass the record and call
 * handle() directly.
 */
#include "framework/display/PIKorvidGraphics.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

int createAnimatedLine(double latBegin, double lonBegin, double altBegin, double latEnd, double lonEnd,
                       double altEnd, unsigned int stipple1, unsigned int stipple2, unsigned int color1,
                       unsigned int color2, double lineWidth, int arcSegments, double shiftsPerSecond,
                       double beginTime, double endTime, bool disableDepth)
{
  // Preset so that an unanswered request returns PI_NO_GRAPHIC. The doubles leave the parameter
  // order: after the six coordinates come width [6], shift rate [7] and the times [8] and [9].
  int id = PI_NO_GRAPHIC;
  PICatchAllCall(PI_SERVICE_ANIMATED_LINE)
      .doubles({latBegin, lonBegin, altBegin, latEnd, lonEnd, altEnd, lineWidth, shiftsPerSecond, beginTime,
                endTime})
      .ints({static_cast<int>(stipple1), static_cast<int>(stipple2), static_cast<int>(color1),
             static_cast<int>(color2), arcSegments, flag(disableDepth)})
      .pointers({&id})
      .send();
  return id;
}

int createCircle(double lat, double lon, double alt, double radius, unsigned int color, double lineWidth,
                 double beginTime, double endTime, bool disableDepth)
{
  // This service takes no operation number: ints[0] is already the colour.
  int id = PI_NO_GRAPHIC;
  PICatchAllCall(PI_SERVICE_CIRCLE)
      .doubles({lat, lon, alt, radius, lineWidth, beginTime, endTime})
      .ints({static_cast<int>(color), flag(disableDepth)})
      .pointers({&id})
      .send();
  return id;
}

void removeAnimatedLine(int id)
{
  // No record: the service takes the address of the id itself.
  handle(PI_SERVICE_REMOVE_ANIMATED_LINE, &id);
}

void rangeRemoveAll() { handle(PI_SERVICE_RANGE_REMOVE_ALL, nullptr); }

void rangeAssociationOptions(unsigned long id1, unsigned long id2, bool flagValue,
                             EEarthModelCalculations_t earthModel)
{
  // The ids go by address, as unsigned long can be wider than an int slot. No status is read back.
  PICatchAllCall(PI_SERVICE_RANGE_ASSOCIATION).pointers({&id1, &id2}).ints({flag(flagValue), earthModel}).send();
}

int loadRangeConfiguration(const std::string& configuration, bool append, const std::string& fileName)
{
  // Both strings are always sent, configuration first; this code does not choose between them.
  return PICatchAllCall(PI_SERVICE_RANGE_CONFIGURATION)
      .ints({PI_RANGE_CONFIG_LOAD, 1, flag(append)})
      .strings({configuration, fileName})
      .send()
      .intAt(1, 1);
}

std::string getRangeConfiguration()
{
  // Stays empty unless the host fills it during send().
  std::string configuration;
  PICatchAllCall(PI_SERVICE_RANGE_CONFIGURATION).ints({PI_RANGE_CONFIG_GET}).pointers({&configuration}).send();
  return configuration;
}

int calculateEntityValue(PIEntityCalculation type, unsigned long id, double time, std::vector<double>& values)
{
  return PICatchAllCall(PI_SERVICE_ENTITY_CALCULATION)
      .ints({PI_ENTITY_CALCULATE, 1, type})
      .doubles({time})
      .pointers({&id, &values})
      .send()
      .intAt(1, 1);
}
}
