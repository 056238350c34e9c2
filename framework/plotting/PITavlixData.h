#ifndef KORV_FRAMEWORK_PLOTTING_PITAVLIXDATA_H
#define KORV_FRAMEWORK_PLOTTING_PITAVLIXDATA_H

// The plotting host Tavlix: which application the plug-in runs in, the handler
// registrations, and the plotting host's data objects (named containers of
// time-stamped data, named by an unsigned 64-bit id, 0 = none) and their columns
// (named series of time and value samples with a unit, named by an int index
// within their data object).
//
// Every request answers its preset (named beside it) when no host is bound, and
// out-parameters and lists then keep what the caller put in them. Status results
// are 0 for success. Times are on the plotting host's time axis; values are in the
// unit passed with them; colours are the host's 32-bit colour numbers.

#include <string>
#include <utility>
#include <vector>

#include "framework/data/PIDataRecords.h"
#include "framework/plotting/PITavlixTypes.h"

namespace PITavlix
{
// Whether the host is Tavlix (application id 2) / Tavlix 10 (id 6). The plotting
// requests do not ask this first.
bool runningInTavlix();
bool runningInTavlix10();

// Forward to PICommon's registrations, arguments unchanged.
void registerFileHandler(const std::string& first, const std::string& second, unsigned int flags);
void registerNetworkHandler(const std::string& name);

// Data objects (service 502; colour and icon 510).
// The new data object's id; 0 = not created.
unsigned long createDataObject(const std::string& name);
void setDataObjectName(unsigned long dataObjectId, const std::string& name);
// Empty with no host.
std::string getDataObjectName(unsigned long dataObjectId);
// Appends the ids of every data object to `ids`; answers the host's count (0 with no host).
int getDataObjectList(std::vector<unsigned long>* ids);
int getNumColumns(unsigned long dataObjectId);  // 0 with no host
int getNumArrays(unsigned long dataObjectId);   // 0 with no host
int setDataObjectColor(unsigned long dataObjectId, unsigned int color);  // status, 1 with no host
unsigned int getDataObjectColor(unsigned long dataObjectId);             // 0 with no host
int setDataObjectIcon(unsigned long dataObjectId, const std::string& iconFile);  // status, 1 with no host
std::string getDataObjectIcon(unsigned long dataObjectId);                      // empty with no host

// Columns (service 502).
// The new column's index; -1 = not created.
int createColumn(unsigned long dataObjectId, const std::string& name, UTILS::UnitType_t unitType);
std::string getColumnName(unsigned long dataObjectId, int column);
// Adds the sample (time, value), the value in `unitType`.
void addDataToColumn(unsigned long dataObjectId, int column, double time, double value, UTILS::UnitType_t unitType);
// The value, in `unitType`, of the sample `method` picks at `time`; its time into
// `*timeFound`. -999999999.0 when there is none (and with no host, `*timeFound` untouched).
double getDataFromColumn(unsigned long dataObjectId, int column, double time, PIData::PIDataRetrievalMethod_t method,
                         UTILS::UnitType_t unitType, double* timeFound);
int forceDataCollection(unsigned long dataObjectId, int column);  // status, 1 with no host
// The plotting column of a data-table column; negative = none (-1 with no host).
int getColumnForDataTableCell(long tableId, long tableColumnId);
// Appends the (time, value) samples from `startTime` to `endTime`; status, 1 with no host.
int getDataRangeFromColumn(unsigned long dataObjectId, int column, double startTime, double endTime,
                           std::vector<std::pair<double, double>>* samples);
// The column's unit into `*unitType`; status, 1 with no host.
int getColumnUnitType(unsigned long dataObjectId, int column, UTILS::UnitType_t* unitType);
}

#endif
