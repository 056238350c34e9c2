/*
 * Asks the host about itself, the cursor, the selection and the view. A request goes out either
 * through handle(), with no record or a small one of two pointers, or through PICatchAllCall,
 * which carries ints, doubles, pointers and strings in numbered slots. The host answers by writing
 * into a slot or through a pointer, so each catch-all request presets its answer with a value that
 * reads as failure or "nothing". No state is kept here between calls.
 */
#include "framework/display/PIKorvidApplication.h"

#include <limits>

#include "framework/binding/PIRecords.h"
#include "framework/common/PICommonCore.h"
#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{

namespace
{
constexpr int kApplicationKorvid = 1;
constexpr int kApplicationKorvid10 = 5;

// runningInKORVID() || runningInKORVID10(), asking the host once.
bool inKorvid()
{
  const int id = PICommon::getApplicationId();
  return id == kApplicationKorvid || id == kApplicationKorvid10;
}

// The host writes the id through the pointer. A request it leaves unanswered therefore reads as 0,
// no entity.
unsigned long cursorId(int operation)
{
  unsigned long id = 0;
  PICatchAllCall(PI_SERVICE_MOUSE_CURSOR).ints({operation}).pointers({&id}).send();
  return id;
}
}

bool runningInKORVID() { return PICommon::getApplicationId() == kApplicationKorvid; }
bool runningInKORVID10() { return PICommon::getApplicationId() == kApplicationKorvid10; }

bool getOverheadMode()
{
  if (!inKorvid())
    return false;
  // The returned pointer is itself the answer, non-null meaning overhead; it is not dereferenced.
  return handle(PI_SERVICE_OVERHEAD_MODE, nullptr) != nullptr;
}

bool getMostRecentCursorLatLon(double* lat, double* lon)
{
  if (!inKorvid())
    return false;
  PI_DATA_POINTER_AND_POINTER record;
  record.pointer = lat;
  record.secondPointer = lon;
  handle(PI_SERVICE_CURSOR_LAT_LON, &record);
  // The null tests guard the dereferences and also let a missing coordinate pass: with lat null,
  // lon alone decides, and with both null the result is true.
  return !(lat != nullptr && *lat == PIData::PI_INVALID_DOUBLE) &&
         !(lon != nullptr && *lon == PIData::PI_INVALID_DOUBLE);
}

unsigned long getCurrentSelection()
{
  unsigned long id = 0;
  PI_DATA_POINTER_AND_POINTER record;
  // Reading and setting the selection share one service and differ in the member filled:
  // secondPointer here, pointer in setCurrentSelection.
  record.secondPointer = &id;
  handle(PI_SERVICE_SELECTION, &record);
  return id;
}

void setCurrentSelection(unsigned long id)
{
  PI_DATA_POINTER_AND_POINTER record;
  record.pointer = &id;
  handle(PI_SERVICE_SELECTION, &record);
}

double getMagneticVariance(double lat, double lon, double alt, double time)
{
  // The host replaces doubles[0] (the latitude) with the variance; a host that
  // gives no answer leaves the latitude there. No other slot tells an answer from
  // none, so the latitude coming back unchanged (or no host bound) is no answer:
  // NaN, not the latitude as a variance.
  PICatchAllCall call(PI_SERVICE_MAGNETIC_VARIANCE);
  call.doubles({lat, lon, alt, time}).send();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!detail::hostBound())
    return nan;
  const double answer = call.doubleAt(0, nan);
  // For example, with lat 0.6 sent, 0.6 coming back gives NaN and 0.05 gives 0.05. A NaN latitude
  // fails the comparison but is still returned as NaN.
  return answer == lat ? nan : answer;
}

double getMagneticVariance(unsigned long id)
{
  // Slot 0 carries no argument in this form, so a sentinel can be preset there and no comparison
  // with the input is needed.
  return PICatchAllCall(PI_SERVICE_MAGNETIC_VARIANCE)
      .doubles({PIData::PI_INVALID_DOUBLE})
      .pointers({&id})
      .send()
      .doubleAt(0, PIData::PI_INVALID_DOUBLE);
}

int getMouseCursorLLA(double* lat, double* lon, double* alt, PIData::PIVerticalDatum_t datum)
{
  // ints[1] is the status, preset to 2; the datum follows it in ints[2].
  return PICatchAllCall(PI_SERVICE_MOUSE_CURSOR)
      .ints({PI_CURSOR_LLA, 2, datum})
      .pointers({lat, lon, alt})
      .send()
      .intAt(1, 2);
}

int getMouseCursorLLA(int x, int y, double* lat, double* lon, double* alt, PIData::PIVerticalDatum_t datum)
{
  // x and y take ints[2] and ints[3], which moves the datum to ints[4]; the status stays in
  // ints[1].
  return PICatchAllCall(PI_SERVICE_MOUSE_CURSOR)
      .ints({PI_CURSOR_LLA_AT_XY, 2, x, y, datum})
      .pointers({lat, lon, alt})
      .send()
      .intAt(1, 2);
}

// The answer has doubles[0] to itself, so the latitude and longitude start at doubles[1].
double getAltitudeForLL(double lat, double lon, PIData::PIVerticalDatum_t datum)
{
  // Preset: "no value", so that no answer is not taken for sea level.
  return PICatchAllCall(PI_SERVICE_MOUSE_CURSOR)
      .ints({PI_CURSOR_ALTITUDE_FOR_LL, datum})
      .doubles({PIData::PI_INVALID_DOUBLE, lat, lon})
      .send()
      .doubleAt(0, PIData::PI_INVALID_DOUBLE);
}

unsigned long getMouseCursorEntity() { return cursorId(PI_CURSOR_ENTITY); }
unsigned long getMouseCursorPlatform() { return cursorId(PI_CURSOR_PLATFORM); }

int geodeticToScreenXY(double lat, double lon, double alt, double* x, double* y, const std::string& viewport)
{
  // The doubles are input alone; the screen position comes back through x and y, and the status in
  // ints[1].
  return PICatchAllCall(PI_SERVICE_MOUSE_CURSOR)
      .ints({PI_CURSOR_GEODETIC_TO_SCREEN, 1})
      .pointers({x, y})
      .doubles({lat, lon, alt})
      .strings({viewport})
      .send()
      .intAt(1, 1);
}
}
