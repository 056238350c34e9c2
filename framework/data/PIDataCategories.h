#ifndef KORV_FRAMEWORK_DATA_PIDATACATEGORIES_H
#define KORV_FRAMEWORK_DATA_PIDATACATEGORIES_H

// Category data (time-stamped category name and value pairs that classify
// entities), generic data reads (time-stamped tag and data texts with an optional
// expiry), and the two data callbacks the host calls: after an entity's category
// data changed, and before it takes a platform data point.
//
// Containers passed by pointer are the caller's; the host appends to them. The
// sets in the map of retrieveScenarioCategories are made by the host and become
// the caller's, who deletes each of them whatever the function returned. With no
// host bound every function returns the preset named beside it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace PIData
{
// Service 247. 0 = success (also with no host).
int addCategoryData(unsigned long id, const PICategoryDataPoint* point);
int removeCategoryData(unsigned long id, const PICategoryDataPoint* point);
// Appends every category data point of the entity; answers how many (0 with no host).
int retrieveAllCategoryData(unsigned long id, std::vector<PICategoryDataPoint>* points);
// Every category name of the scenario with the values seen; non-zero when the map
// was filled (0 with no host).
int retrieveScenarioCategories(std::map<std::string, std::set<std::string>*>* categories);
// The current value of each of the entity's categories.
int retrieveCurrentCategoryData(unsigned long id, std::map<std::string, std::string>* values);
// Registers `callback` for changes of the entity's category data; answers the
// registration's handle, null when not registered (and with no host).
void* regCBCategoryDataChange(unsigned long id, PICategoryDataChangeCallback callback, void* userData);
// 0 = removed; 1 when not answered.
int removeCBCategoryDataChange(void* handle);
// Appends the entities the category text selects. 0 = success; 1 when not answered.
int getEntitiesByCategoryString(const std::string& categoryText, std::vector<unsigned long>* ids);
// Appends the entities of `types` (PI_OBJECT_ALL: every kind) whose category
// `category` currently has the value `value`. 0 = success; 1 when not answered.
int getEntitiesByCategoryAndValue(const std::string& category, const std::string& value,
                                  PIScenarioObjectType_t types, std::vector<unsigned long>* ids);

// Service 257: appends the entity's current generic data. 0 = success; 1 when not answered.
int getCurrentGenericData(unsigned long id, std::vector<PIGenericDataPoint>* points);
// The data of the entity's current generic data point tagged exactly `tag`, into
// `*data`. 0 = found; 1 when `data` is null (no request), the host failed or no
// point carries the tag, and `*data` is left as it was.
int getCurrentGenericData(unsigned long id, const std::string& tag, std::string* data);

// Service 256: appends every generic data point of the entity / the points for
// `time`. False on success (and with no host), true when the host failed.
bool getDataPoints(unsigned long id, std::vector<PIGenericDataPoint>* points);
bool getDataPoints(unsigned long id, double time, std::vector<PIGenericDataPoint>* points);

// Service 265: registers `callback` for the platform's data points; answers the
// registration's handle, null when not registered (and with no host).
void* regCBPreAuthorizePlatformData(unsigned long id, PIPreAuthorizePlatformDataCallback callback, void* userData);
// 0 = removed; 1 when not answered.
int removeCBPreAuthorize(void* handle);
}

#endif
