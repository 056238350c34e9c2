/*
 * Turns each scenario function into one synchronous host request and reads the answer back from
 * the storage that was sent. Simple properties go through handle with the address of a single
 * value or string, while the rest build a PICatchAllCall whose first int often selects the
 * operation. Getters put their preset into the reply slot before sending, so an unanswered request
 * returns that preset. Nothing is cached here: every getter asks the host again.
 */
#include "framework/data/PIDataScenario.h"

#include "framework/binding/PIBase.h"
#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataServices.h"

namespace PIData
{
namespace
{
// Bare-value services: the record is the address of one value.
template <class T>
T getValue(PIServerFunctions_t id, T preset)
{
  // T is deduced from the preset, and the host writes through a pointer to it, so the preset's
  // type must match the service: 0u gives an unsigned int, 0 an int, PI_INVALID_DOUBLE a double.
  T value = preset;
  handle(id, &value);
  return value;
}

template <class T>
void setValue(PIServerFunctions_t id, T value)
{
  // The address is that of this function's own copy, valid only until handle returns.
  handle(id, &value);
}

// The host answers with its own NUL-terminated text; it stays the host's.
std::string getText(PIServerFunctions_t id)
{
  // The answer comes as the return value, not through a record. The null check is needed because
  // building a std::string from a null pointer is undefined; as a result, unanswered and empty
  // text look the same to callers.
  const char* text = static_cast<const char*>(handle(id, nullptr));
  return text != nullptr ? std::string(text) : std::string();
}

// Unlike the getter's plain characters, the record here is the caller's std::string object itself;
// the cast only drops its const for the call.
void setText(PIServerFunctions_t id, const std::string& text) { handle(id, const_cast<std::string*>(&text)); }

double getFrameDouble(int op)
{
  // Double slot 0 goes out as 0.0 and is read back as the reply. Since 0.0 is also a real
  // altitude, offset or angle, callers cannot tell it from no answer.
  return PICatchAllCall(PI_SERVICE_SCENARIO_FRAME).ints({op}).doubles({0.0}).send().doubleAt(0, 0.0);
}

// Must stay non-zero, because 0 means the file was loaded.
constexpr int kLoadNotAnswered = -100;
}

std::string getDescription() { return getText(PI_SERVICE_GET_DESCRIPTION); }
void setDescription(const std::string& description) { setText(PI_SERVICE_SET_DESCRIPTION, description); }
std::string getClassification() { return getText(PI_SERVICE_GET_CLASSIFICATION); }
void setClassification(const std::string& text) { setText(PI_SERVICE_SET_CLASSIFICATION, text); }
unsigned int getClassificationColor() { return getValue(PI_SERVICE_GET_CLASSIFICATION_COLOR, 0u); }
void setClassificationColor(unsigned int color) { setValue(PI_SERVICE_SET_CLASSIFICATION_COLOR, color); }
int getReferenceYear() { return getValue(PI_SERVICE_GET_REFERENCE_YEAR, 0); }
void setReferenceYear(int year) { setValue(PI_SERVICE_SET_REFERENCE_YEAR, year); }
double getLatitudeOrigin() { return getValue(PI_SERVICE_GET_LATITUDE_ORIGIN, PI_INVALID_DOUBLE); }
void setLatitudeOrigin(double latitude) { setValue(PI_SERVICE_SET_LATITUDE_ORIGIN, latitude); }
double getLongitudeOrigin() { return getValue(PI_SERVICE_GET_LONGITUDE_ORIGIN, PI_INVALID_DOUBLE); }
void setLongitudeOrigin(double longitude) { setValue(PI_SERVICE_SET_LONGITUDE_ORIGIN, longitude); }
double getWindSpeed() { return getValue(PI_SERVICE_GET_WIND_SPEED, PI_INVALID_DOUBLE); }
void setWindSpeed(double speed) { setValue(PI_SERVICE_SET_WIND_SPEED, speed); }
double getWindDirection() { return getValue(PI_SERVICE_GET_WIND_DIRECTION, PI_INVALID_DOUBLE); }
void setWindDirection(double direction) { setValue(PI_SERVICE_SET_WIND_DIRECTION, direction); }
void deleteScenario() { handle(PI_SERVICE_DELETE_SCENARIO, nullptr); }

void initializeScenario(const std::string& filenameOrServer, unsigned short portNum, PINetworkProtocol_t protocol,
                        bool liveMode)
{
  // Shares its service with isScenarioInitialized; this request carries three ints and a string,
  // the query a single int. The reply is not read, so ask isScenarioInitialized for the outcome.
  PICatchAllCall(PI_SERVICE_SCENARIO_START)
      .ints({static_cast<int>(portNum), static_cast<int>(protocol), liveMode ? 1 : 0})
      .strings({filenameOrServer})
      .send();
}

// The one int is both request and reply: it leaves as 0 and stays 0, read as false, unless the
// host changes it.
bool isScenarioInitialized() { return PICatchAllCall(PI_SERVICE_SCENARIO_START).ints({0}).send().intAt(0, 0) != 0; }

double getAltitudeOrigin() { return getFrameDouble(PI_FRAME_GET_ALTITUDE_ORIGIN); }

void setAltitudeOrigin(double altitude)
{
  PICatchAllCall(PI_SERVICE_SCENARIO_FRAME).ints({PI_FRAME_SET_ALTITUDE_ORIGIN}).doubles({altitude}).send();
}

void setOriginLLA(double latitude, double longitude, double altitude)
{
  PICatchAllCall(PI_SERVICE_SCENARIO_FRAME)
      .ints({PI_FRAME_SET_ORIGIN_LLA})
      .doubles({latitude, longitude, altitude})
      .send();
}

void setTangentPlaneOffsets(double x, double y, double angle)
{
  PICatchAllCall(PI_SERVICE_SCENARIO_FRAME).ints({PI_FRAME_SET_TANGENT_PLANE_OFFSETS}).doubles({x, y, angle}).send();
}

double getTangentPlaneOffsetX() { return getFrameDouble(PI_FRAME_GET_TANGENT_PLANE_OFFSET_X); }
double getTangentPlaneOffsetY() { return getFrameDouble(PI_FRAME_GET_TANGENT_PLANE_OFFSET_Y); }
double getTangentPlaneAngle() { return getFrameDouble(PI_FRAME_GET_TANGENT_PLANE_ANGLE); }

int getScenarioCoordReferenceFrame(PICoordReferenceFrame* frame)
{
  // Int 0 is the operation and int 1 the status, preset to 1 so that only an answer can turn it
  // into 0. The host fills *frame in place, so it must be a live record with the pinned layout.
  return PICatchAllCall(PI_SERVICE_SCENARIO_FRAME)
      .ints({PI_FRAME_GET_COORD_REFERENCE_FRAME, 1})
      .pointers({frame})
      .send()
      .intAt(1, 1);
}

std::string getScenarioFileName()
{
  return PICatchAllCall(PI_SERVICE_SCENARIO_FILE).ints({PI_FILE_GET_SCENARIO_FILE_NAME}).strings({""}).send().stringAt(0);
}

void setScenarioFileName(const std::string& fileName)
{
  PICatchAllCall(PI_SERVICE_SCENARIO_FILE).ints({PI_FILE_SET_SCENARIO_FILE_NAME}).strings({fileName}).send();
}

void commitObject(unsigned long id)
{
  // The id travels by address because an int slot is too narrow for an unsigned long; the pointer
  // is to the parameter and ends with this call.
  PICatchAllCall(PI_SERVICE_SCENARIO_FILE).ints({PI_FILE_COMMIT_OBJECT}).pointers({&id}).send();
}

int loadDataFile(const std::string& fileName)
{
  // An unanswered request keeps the preset and reads as a failure.
  return PICatchAllCall(PI_SERVICE_LOAD_DATA_FILE)
      .ints({PI_LOAD_DATA_FILE, kLoadNotAnswered})
      .strings({fileName})
      .send()
      .intAt(1, kLoadNotAnswered);
}
}
