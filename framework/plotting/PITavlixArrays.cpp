/*
 * Turns each array operation into one PITavlixCall: the arguments are sorted into lists by type,
 * sent in a single host call, and the answer, if there is one, is read back from the call. The
 * data object id and the array index travel as addresses of the function's own parameters, among
 * the pointers and ahead of any caller-owned vectors and out-parameters. Within a list the order
 * is what gives a value its meaning, so it must match the request's row. The row checks only the
 * number of values, so two swapped doubles would go unnoticed.
 */
#include "framework/plotting/PITavlixArrays.h"

#include "framework/plotting/PITavlixCall.h"

namespace PITavlix
{
namespace
{
int bit(bool flag) { return flag ? 1 : 0; }
// Keeps the bit pattern of a colour whose top bit is set: 0xFF000000 travels as the int -16777216.
int bits(unsigned int color) { return static_cast<int>(color); }
}

int createArray(unsigned long dataObjectId, const std::string& name, UTILS::UnitType_t xUnit,
                UTILS::UnitType_t valueUnit, const std::string& xDescription, const std::string& yDescription)
{
  // The sub-operation is already in the int list when the units are appended, so the host sees it
  // first, then the x unit, then the value unit.
  return PITavlixCall(Request::createArray)
      .ints({xUnit, valueUnit})
      .pointers({&dataObjectId})
      .strings({name, xDescription, yDescription})
      .send()
      .intAnswer();
}

int create3DArray(unsigned long dataObjectId, const std::string& name, UTILS::UnitType_t xUnit,
                  UTILS::UnitType_t yUnit, UTILS::UnitType_t valueUnit, const std::string& xDescription,
                  const std::string& yDescription)
{
  // The y unit goes between the x unit and the value unit, so the value unit sits one place later
  // than in createArray.
  return PITavlixCall(Request::create3DArray)
      .ints({xUnit, yUnit, valueUnit})
      .pointers({&dataObjectId})
      .strings({name, xDescription, yDescription})
      .send()
      .intAnswer();
}

std::string getArrayName(unsigned long dataObjectId, int array)
{
  return PITavlixCall(Request::getArrayName).pointers({&dataObjectId, &array}).send().textAnswer();
}

void addArrayData_1_5(unsigned long dataObjectId, int array, double time, const std::vector<double>* values)
{
  // Only the time goes into the doubles. The vector is passed by address, so it has to stay alive
  // and unchanged until the call returns.
  PITavlixCall(Request::addArrayData_1_5).pointers({&dataObjectId, &array, values}).doubles({time}).send();
}

void addArrayData(unsigned long dataObjectId, int array, double time, double startX, double stepX,
                  const std::vector<double>* values)
{
  PITavlixCall(Request::addArrayData)
      .pointers({&dataObjectId, &array, values})
      .doubles({time, startX, stepX})
      .send();
}

void addArrayGate(unsigned long dataObjectId, int array, double time, const std::string& description, double start,
                  double end, double center, unsigned int color, bool drawSolid)
{
  // The order of the chained calls is free, since each one appends to its own list; only the order
  // inside the braces counts. Colour 255 drawn solid gives the ints 255 and 1 after the
  // sub-operation.
  PITavlixCall(Request::addArrayGate)
      .ints({bits(color), bit(drawSolid)})
      .pointers({&dataObjectId, &array})
      .doubles({time, start, end, center})
      .strings({description})
      .send();
}

void add3DArrayData(unsigned long dataObjectId, int array, double time, double startX, double stepX, double startY,
                    double stepY, int numColumns, const std::vector<double>* values)
{
  // The column count is the only thing here that describes the grid's shape; no row count is sent.
  PITavlixCall(Request::add3DArrayData)
      .ints({numColumns})
      .pointers({&dataObjectId, &array, values})
      .doubles({time, startX, stepX, startY, stepY})
      .send();
}

void add3DArrayGate(unsigned long dataObjectId, int array, double time, const std::string& description,
                    double startX, double endX, double centerX, double startY, double endY, double centerY,
                    unsigned int color, bool drawSolid)
{
  // The doubles hold the time, then start, end and centre for x, then the same three for y.
  PITavlixCall(Request::add3DArrayGate)
      .ints({bits(color), bit(drawSolid)})
      .pointers({&dataObjectId, &array})
      .doubles({time, startX, endX, centerX, startY, endY, centerY})
      .strings({description})
      .send();
}

int getArrayData(unsigned long dataObjectId, int array, double time, PIData::PIDataRetrievalMethod_t method,
                 double* startX, double* stepX, std::vector<double>* values, double* timeFound)
{
  // The pointer list mixes inputs and outputs: the id and the index are read, while the last four
  // are the caller's variables for the host to fill. The returned int is a status, not a number of
  // values.
  return PITavlixCall(Request::getArrayData)
      .ints({method})
      .pointers({&dataObjectId, &array, startX, stepX, values, timeFound})
      .doubles({time})
      .send()
      .intAnswer();
}

int getArrayUnitTypes(unsigned long dataObjectId, int array, UTILS::UnitType_t* xUnit, UTILS::UnitType_t* valueUnit)
{
  return PITavlixCall(Request::getArrayUnitTypes)
      .pointers({&dataObjectId, &array, xUnit, valueUnit})
      .send()
      .intAnswer();
}

int get3DArrayUnitTypes(unsigned long dataObjectId, int array, UTILS::UnitType_t* xUnit, UTILS::UnitType_t* yUnit,
                        UTILS::UnitType_t* valueUnit)
{
  return PITavlixCall(Request::get3DArrayUnitTypes)
      .pointers({&dataObjectId, &array, xUnit, yUnit, valueUnit})
      .send()
      .intAnswer();
}

void get3DAdditionalInfo(unsigned long dataObjectId, int array, double time, PIData::PIDataRetrievalMethod_t method,
                         int* numColumns, double* startY, double* stepY)
{
  // Sends no answer back to the caller, who can tell a result only from the three out-parameters
  // and should set them beforehand.
  PITavlixCall(Request::get3DAdditionalInfo)
      .ints({method})
      .pointers({&dataObjectId, &array, numColumns, startY, stepY})
      .doubles({time})
      .send();
}

int get3DArrayUnitDescription(unsigned long dataObjectId, int array, std::string* xDescription,
                              std::string* yDescription)
{
  return PITavlixCall(Request::get3DArrayUnitDescription)
      .pointers({&dataObjectId, &array, xDescription, yDescription})
      .send()
      .intAnswer();
}

int get3DArrayGate(unsigned long dataObjectId, int array, double time, PIData::PIDataRetrievalMethod_t method,
                   std::vector<PIPlotGatePoint>* gates, double* timeFound)
{
  // The gates arrive in the caller's vector and their time in timeFound, while the status comes
  // back as the return value.
  return PITavlixCall(Request::get3DArrayGate)
      .ints({method})
      .pointers({&dataObjectId, &array, gates, timeFound})
      .doubles({time})
      .send()
      .intAnswer();
}
}
