/*
 * Offers the operations on the plotting host's data objects and their columns as plain functions.
 * The application checks and the two handler registrations go to PICommon; the rest each build one
 * PITavlixCall, send it and return the answer in the type the caller expects. Ids and column
 * indices are passed by address, ahead of any variables or containers the host is to fill. A
 * caller normally creates an object, then a column in it, and uses the returned id and index in
 * later calls.
 */
#include "framework/plotting/PITavlixData.h"

#include "framework/common/PICommonCore.h"
#include "framework/common/PIHandlers.h"
#include "framework/plotting/PITavlixCall.h"

namespace PITavlix
{
// The two checks compare with different application ids, 2 and 6, so at most one of them holds for
// a given id. Code meant for both has to test both.
bool runningInTavlix() { return PICommon::getApplicationId() == 2; }
bool runningInTavlix10() { return PICommon::getApplicationId() == 6; }

void registerFileHandler(const std::string& first, const std::string& second, unsigned int flags)
{
  PICommon::registerFileHandler(first, second, flags);
}

void registerNetworkHandler(const std::string& name) { PICommon::registerNetworkHandler(name); }

unsigned long createDataObject(const std::string& name)
{
  // The new id is not taken from one of the record's value lists: the host writes it through a
  // pointer into the call object, and idAnswer reads it there.
  return PITavlixCall(Request::createDataObject).strings({name}).send().idAnswer();
}

void setDataObjectName(unsigned long dataObjectId, const std::string& name)
{
  PITavlixCall(Request::setDataObjectName).pointers({&dataObjectId}).strings({name}).send();
}

std::string getDataObjectName(unsigned long dataObjectId)
{
  return PITavlixCall(Request::getDataObjectName).pointers({&dataObjectId}).send().textAnswer();
}

int getDataObjectList(std::vector<unsigned long>* ids)
{
  // The ids go into the caller's vector, and the int answer is returned beside it.
  return PITavlixCall(Request::getDataObjectList).pointers({ids}).send().intAnswer();
}

int getNumColumns(unsigned long dataObjectId)
{
  return PITavlixCall(Request::getNumColumns).pointers({&dataObjectId}).send().intAnswer();
}

int getNumArrays(unsigned long dataObjectId)
{
  return PITavlixCall(Request::getNumArrays).pointers({&dataObjectId}).send().intAnswer();
}

int setDataObjectColor(unsigned long dataObjectId, unsigned int color)
{
  // The colour travels as its 32-bit pattern.
  return PITavlixCall(Request::setDataObjectColor)
      .ints({static_cast<int>(color)})
      .pointers({&dataObjectId})
      .send()
      .intAnswer();
}

unsigned int getDataObjectColor(unsigned long dataObjectId)
{
  // Reverses the cast made when setting: a colour such as 0xFF000000 comes back as a negative int
  // and regains its unsigned value here.
  return static_cast<unsigned int>(
      PITavlixCall(Request::getDataObjectColor).pointers({&dataObjectId}).send().intAnswer());
}

int setDataObjectIcon(unsigned long dataObjectId, const std::string& iconFile)
{
  return PITavlixCall(Request::setDataObjectIcon).pointers({&dataObjectId}).strings({iconFile}).send().intAnswer();
}

std::string getDataObjectIcon(unsigned long dataObjectId)
{
  return PITavlixCall(Request::getDataObjectIcon).pointers({&dataObjectId}).send().textAnswer();
}

int createColumn(unsigned long dataObjectId, const std::string& name, UTILS::UnitType_t unitType)
{
  // The answer is the int that the other column functions take as their column argument.
  return PITavlixCall(Request::createColumn)
      .ints({unitType})
      .pointers({&dataObjectId})
      .strings({name})
      .send()
      .intAnswer();
}

std::string getColumnName(unsigned long dataObjectId, int column)
{
  return PITavlixCall(Request::getColumnName).pointers({&dataObjectId, &column}).send().textAnswer();
}

void addDataToColumn(unsigned long dataObjectId, int column, double time, double value, UTILS::UnitType_t unitType)
{
  // Time comes before value in the doubles. Both have the same type, so swapping them would pass
  // the count check and store a wrong sample.
  PITavlixCall(Request::addDataToColumn)
      .ints({unitType})
      .pointers({&dataObjectId, &column})
      .doubles({time, value})
      .send();
}

double getDataFromColumn(unsigned long dataObjectId, int column, double time, PIData::PIDataRetrievalMethod_t method,
                         UTILS::UnitType_t unitType, double* timeFound)
{
  // The method precedes the unit in the int list. The value is the return value, while the time it
  // belongs to goes to timeFound.
  return PITavlixCall(Request::getDataFromColumn)
      .ints({method, unitType})
      .pointers({&dataObjectId, &column, timeFound})
      .doubles({time})
      .send()
      .doubleAnswer();
}

int forceDataCollection(unsigned long dataObjectId, int column)
{
  return PITavlixCall(Request::forceDataCollection).pointers({&dataObjectId, &column}).send().intAnswer();
}

int getColumnForDataTableCell(long tableId, long tableColumnId)
{
  // Takes the ids of a table and of its column, not a data object id, and both travel as addresses
  // of long values.
  return PITavlixCall(Request::getColumnForDataTableCell).pointers({&tableId, &tableColumnId}).send().intAnswer();
}

int getDataRangeFromColumn(unsigned long dataObjectId, int column, double startTime, double endTime,
                           std::vector<std::pair<double, double>>* samples)
{
  // The doubles carry the start and then the end of the range. The samples go into the caller's
  // vector of pairs, apart from the returned int.
  return PITavlixCall(Request::getDataRangeFromColumn)
      .pointers({&dataObjectId, &column, samples})
      .doubles({startTime, endTime})
      .send()
      .intAnswer();
}

int getColumnUnitType(unsigned long dataObjectId, int column, UTILS::UnitType_t* unitType)
{
  // The unit is written to the caller's variable, so the returned int must not be taken for a unit
  // type.
  return PITavlixCall(Request::getColumnUnitType).pointers({&dataObjectId, &column, unitType}).send().intAnswer();
}
}
