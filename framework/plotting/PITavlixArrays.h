#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXARRAYS_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXARRAYS_H

// Arrays of the plotting host's data objects (service 503). At each time an array
// holds a row of values along an x axis that starts at a start x and advances by an
// x step; a three-dimensional array holds a grid over x and y (each with its own
// start and step) with a number of columns. Both carry gates: marked intervals of
// the x axis (and, in three dimensions, the y axis) with a description, a colour
// and a draw-solid flag. An array is named by an int index within its data object.
//
// Value vectors are read by the host during the call, not copied. With no host
// bound every request answers its preset (named beside it) and out-parameters and
// lists keep what the caller put in them. Status results are 0 for success.

#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "framework/plotting/PITavlixTypes.h"

namespace PITavlix
{
// The new array's index; -1 = not created.
int createArray(unsigned long dataObjectId, const std::string& name, UTILS::UnitType_t xUnit,
                UTILS::UnitType_t valueUnit, const std::string& xDescription, const std::string& yDescription);
int create3DArray(unsigned long dataObjectId, const std::string& name, UTILS::UnitType_t xUnit,
                  UTILS::UnitType_t yUnit, UTILS::UnitType_t valueUnit, const std::string& xDescription,
                  const std::string& yDescription);
// The name of an array of either kind; empty with no host.
std::string getArrayName(unsigned long dataObjectId, int array);

// A row of values at `time` (the older form sends no start x and x step).
void addArrayData_1_5(unsigned long dataObjectId, int array, double time, const std::vector<double>* values);
void addArrayData(unsigned long dataObjectId, int array, double time, double startX, double stepX,
                  const std::vector<double>* values);
void addArrayGate(unsigned long dataObjectId, int array, double time, const std::string& description, double start,
                  double end, double center, unsigned int color, bool drawSolid);
// A grid of `numColumns` columns at `time`.
void add3DArrayData(unsigned long dataObjectId, int array, double time, double startX, double stepX, double startY,
                    double stepY, int numColumns, const std::vector<double>* values);
void add3DArrayGate(unsigned long dataObjectId, int array, double time, const std::string& description,
                    double startX, double endX, double centerX, double startY, double endY, double centerY,
                    unsigned int color, bool drawSolid);

// The row `method` picks at `time`: its start x, x step, values and time. Status, 1 with no host.
int getArrayData(unsigned long dataObjectId, int array, double time, PIData::PIDataRetrievalMethod_t method,
                 double* startX, double* stepX, std::vector<double>* values, double* timeFound);
// Status, 1 with no host.
int getArrayUnitTypes(unsigned long dataObjectId, int array, UTILS::UnitType_t* xUnit, UTILS::UnitType_t* valueUnit);
int get3DArrayUnitTypes(unsigned long dataObjectId, int array, UTILS::UnitType_t* xUnit, UTILS::UnitType_t* yUnit,
                        UTILS::UnitType_t* valueUnit);
// The number of columns, start y and y step of the grid `method` picks at `time`;
// no answer of its own.
void get3DAdditionalInfo(unsigned long dataObjectId, int array, double time, PIData::PIDataRetrievalMethod_t method,
                         int* numColumns, double* startY, double* stepY);
// Status, 1 with no host.
int get3DArrayUnitDescription(unsigned long dataObjectId, int array, std::string* xDescription,
                              std::string* yDescription);
// The gates `method` picks at `time`, and their time. Status, 1 with no host.
int get3DArrayGate(unsigned long dataObjectId, int array, double time, PIData::PIDataRetrievalMethod_t method,
                   std::vector<PIPlotGatePoint>* gates, double* timeFound);
}

#endif
