#ifndef KORV_GEOFILTER_ZONEVALUES_H
#define KORV_GEOFILTER_ZONEVALUES_H

// The one rule for the numbers of a zone, shared by every reader of zone files and by
// the forms where a person types a zone: what a latitude, longitude, altitude or
// radius may be. Latitude and longitude in radians, lengths in metres.

#include <string>

namespace UTILS
{
class GeoFilter;

enum class ZoneValue
{
  LATITUDE,   // -pi/2 .. pi/2
  LONGITUDE,  // -2 pi .. 2 pi: either convention of the antimeridian (-pi .. pi or 0 .. 2 pi)
  ALTITUDE,   // any
  RADIUS      // above 0
};

// Whether a zone may hold the value: finite and in its range. An angle computed in
// degrees and turned into radians may land a rounding error beyond its limit; that
// much is taken.
bool isZoneValue(double value, ZoneValue kind);

// Why a zone may not hold the value, worded to follow the value in a message ("-5 is
// not above 0"): "is not between -pi/2 and pi/2 (radians)", or with `degrees` "is not
// between -90 and 90 degrees"; "is not above 0"; "is not a finite number". Empty when
// it may.
std::string zoneValueProblem(double value, ZoneValue kind, bool degrees = false);

// The value's name at the start of a message: "Latitude", "Longitude", "Altitude",
// "Radius".
const char* zoneValueName(ZoneValue kind);

// Why the zone cannot be saved so that its files read back: the first of the numbers
// a file holds of it (a circle's centre and radius; each corner's latitude, longitude
// and, of a volume, altitude; with `withOrigin` also the reference origin of a polygon
// or volume, which the XML configuration writes) that a zone may not hold, worded to
// follow the zone's name ("radius -5 is not above 0", "latitude inf is not a finite
// number", "corner 3: longitude 7 is not between -2 pi and 2 pi (radians)"). Empty
// when every number may be held. A zone without the origin it needs has none to save:
// "centre is not set" (a circle never given one), "origin is not set".
std::string zoneSaveProblem(const GeoFilter& zone, bool withOrigin);
}

#endif
