#ifndef KORV_FRAMEWORK_DATA_PIDATASCENARIO_H
#define KORV_FRAMEWORK_DATA_PIDATASCENARIO_H

// Scenario properties and origin: description, classification and its colour,
// reference year, origin, wind, tangent plane, reference frame and file name;
// starting, asking for, deleting a scenario, loading a data file, committing an
// entity. Each function is one host request. With no host bound the getters
// return their presets and the setters do nothing.

#include <string>

#include "framework/data/PIDataRecords.h"

namespace PIData
{
// Service 201: the host's description text (copied); empty when not answered.
std::string getDescription();
void setDescription(const std::string& description);  // 202
// Service 203: the classification text; empty when not answered.
std::string getClassification();
void setClassification(const std::string& classification);  // 204
// Service 205: the classification colour, passed unchanged; 0 when not answered.
unsigned int getClassificationColor();
void setClassificationColor(unsigned int color);  // 206
// Service 207: the calendar year scenario times count from; 0 when not answered.
int getReferenceYear();
void setReferenceYear(int year);  // 208
// Services 209/211: origin latitude / longitude in radians; PI_INVALID_DOUBLE when
// not answered. 210/212 set them.
double getLatitudeOrigin();
void setLatitudeOrigin(double latitude);
double getLongitudeOrigin();
void setLongitudeOrigin(double longitude);
// Services 234 to 237: wind speed and direction, host units, passed unchanged;
// PI_INVALID_DOUBLE when not answered.
double getWindSpeed();
void setWindSpeed(double speed);
double getWindDirection();
void setWindDirection(double direction);
// Service 251: deletes the scenario with everything in it.
void deleteScenario();

// Service 200: starts a scenario from a file, or a live one fed from a server.
void initializeScenario(const std::string& filenameOrServer, unsigned short portNum, PINetworkProtocol_t protocol,
                        bool liveMode);
// Service 200: whether a scenario is started; false when not answered.
bool isScenarioInitialized();

// Service 252. The getters answer 0.0 when not answered.
double getAltitudeOrigin();  // metres
void setAltitudeOrigin(double altitude);
// Latitude and longitude in radians, altitude in metres.
void setOriginLLA(double latitude, double longitude, double altitude);
void setTangentPlaneOffsets(double x, double y, double angle);
double getTangentPlaneOffsetX();
double getTangentPlaneOffsetY();
double getTangentPlaneAngle();
// Fills *frame with the scenario's reference frame: 0 when filled, non-zero
// otherwise (1 when not answered, *frame untouched).
int getScenarioCoordReferenceFrame(PICoordReferenceFrame* frame);

// Service 262.
std::string getScenarioFileName();
void setScenarioFileName(const std::string& fileName);
void commitObject(unsigned long id);

// Service 417: loads a data file into the scenario. 0 on success, the host's
// non-zero code on failure, -100 when no host answered.
int loadDataFile(const std::string& fileName);
}

#endif
