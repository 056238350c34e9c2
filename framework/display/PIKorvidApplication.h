#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDAPPLICATION_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDAPPLICATION_H

// Which application the plug-in runs in, and what the host knows of the user's
// cursor, the selection and the view: overhead mode, the cursor position and the
// entity under it, magnetic variance, terrain altitude and screen positions.
//
// Conventions of every display request (here and in the other PIKorvid headers):
// latitude and longitude in radians, altitudes in metres; entity ids are unsigned
// 64-bit, 0 naming no entity; a status is 0 on success and non-zero on failure;
// with no host bound each request answers the value stated beside it.

#include <string>

#include "framework/data/PIDataRecords.h"

namespace PIKorvid
{
// True in Korvid (application id 1) / Korvid 10 (id 5); false without a host.
bool runningInKORVID();
bool runningInKORVID10();

// Whether the view looks straight down. False, without asking, outside Korvid.
bool getOverheadMode();
// The latest cursor position the host saw. False, without asking, outside Korvid,
// and when a given coordinate comes back as PIData::PI_INVALID_DOUBLE; a null
// pointer is not asked for.
bool getMostRecentCursorLatLon(double* lat, double* lon);

// The selected entity; 0 when none (and without a host).
unsigned long getCurrentSelection();
void setCurrentSelection(unsigned long id);

// Magnetic variance (radians, positive east) at a position, at scenario time
// `time` (-1: now). NaN without an answer (no host, or a host that gives none).
double getMagneticVariance(double lat, double lon, double alt, double time);
// Magnetic variance at the entity's position now; PI_INVALID_DOUBLE without an answer.
double getMagneticVariance(unsigned long id);

// Where the mouse cursor points on the earth, altitude in `datum` (`alt` may be
// null). Status; 2 without a host.
int getMouseCursorLLA(double* lat, double* lon, double* alt, PIData::PIVerticalDatum_t datum);
// The same for a screen position (x, y pixels, as a mouse event reports it).
int getMouseCursorLLA(int x, int y, double* lat, double* lon, double* alt, PIData::PIVerticalDatum_t datum);
// The terrain altitude (metres in `datum`) at a latitude and longitude;
// PIData::PI_INVALID_DOUBLE when the host has none.
double getAltitudeForLL(double lat, double lon, PIData::PIVerticalDatum_t datum);
// The entity / platform under the mouse cursor; 0 when none.
unsigned long getMouseCursorEntity();
unsigned long getMouseCursorPlatform();
// Screen position (pixels) of a point in the named viewport. Status, non-zero
// also when the point is not on the screen; 1 without a host.
int geodeticToScreenXY(double lat, double lon, double alt, double* x, double* y, const std::string& viewport);
}

#endif
