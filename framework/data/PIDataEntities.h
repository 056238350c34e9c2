#ifndef KORV_FRAMEWORK_DATA_PIDATAENTITIES_H
#define KORV_FRAMEWORK_DATA_PIDATAENTITIES_H

// Entity creation, lookup and lists. Entity ids are the host's unique 64-bit ids;
// 0 means no entity: creation and lookup return 0 when the host refused, found
// nothing or is not bound. Beams, lasers and lines of bearing hang on a platform,
// gates on a beam, projectors and custom renderings on any host entity, generic
// data on an entity or (id 0) on the scenario. Id lists are the caller's; the host
// appends to them.

#include <string>
#include <vector>

#include "framework/data/PIDataRecords.h"

namespace PIData
{
// Service 248. `status` of a beam or gate: its initial on/off.
unsigned long createPlatform(const PIPlatformHeader* header, const PIPlatformPoint* point);
unsigned long createBeam(unsigned long hostPlatform, const PIBeamHeader* header, const PIBeamPoint* point,
                         bool status);
unsigned long createGate(unsigned long hostBeam, const PIGateHeader* header, const PIGatePoint* point, bool status);
unsigned long createLob(unsigned long hostPlatform, const PILobHeader* header);
unsigned long createLaser(unsigned long hostPlatform, const PILaserHeader* header, unsigned long originalId);
unsigned long createProjector(unsigned long hostId, const PIProjectorHeader* header);
unsigned long createCustomRendering(unsigned long hostId, const PICustomRenderingHeader* header);
// Attaches a generic-data item to `hostId` (0: the scenario). 0 = success.
int createGenericData(unsigned long hostId, const PIGenericDataPoint* point);

// Service 215: the id of the entity of that kind with that name, 0 = not found.
unsigned long findPlatform(const std::string& name);
unsigned long findBeam(const std::string& name);
unsigned long findGate(const std::string& name);
unsigned long findPlatformBeamOrGate(const std::string& name);  // any kind

// Service 220: appends the ids of every entity of the kind; answers the host's status.
int getPlatformList(std::vector<unsigned long>* list);
int getBeamList(std::vector<unsigned long>* list);
int getGateList(std::vector<unsigned long>* list);
int getLaserList(std::vector<unsigned long>* list);
int getLobList(std::vector<unsigned long>* list);
int getProjectorList(std::vector<unsigned long>* list);
int getCustomRenderingList(std::vector<unsigned long>* list);
int getObjectList(std::vector<unsigned long>* list);  // every entity of every kind
// The ids of the entities holding generic data; -1 when the host did not answer.
int getGenericDataList(std::vector<unsigned long>* list);
// Only the entities of the kind that hang on `hostId`.
int getBeamList(unsigned long hostId, std::vector<unsigned long>* list);
int getGateList(unsigned long hostId, std::vector<unsigned long>* list);
int getLaserList(unsigned long hostId, std::vector<unsigned long>* list);
int getLobList(unsigned long hostId, std::vector<unsigned long>* list);
int getProjectorList(unsigned long hostId, std::vector<unsigned long>* list);
int getCustomRenderingList(unsigned long hostId, std::vector<unsigned long>* list);

// Service 242: the entity's kind; PI_OBJECT_NONE for an unknown entity.
PIScenarioObjectType_t getObjectType(unsigned long id);
// Service 221: the entity's position offset; PI_INVALID_POINT when not answered.
PIPoint getObjectOffset(unsigned long id);

// Service 253: removes the entity with what hangs on it. The force flag is the host's.
void removePlatformBeamOrGate(unsigned long id, bool force);
// Service 267: appends the ids with that original id; answers how many were
// appended (0 without a request when `ids` is null).
int findObjectsByOriginalID(unsigned long originalId, std::vector<unsigned long>* ids);
// Service 267: appends the ids of the entities of that kind with that name.
// 0 = success; 1 without a request when `ids` is null.
int findObject(PIScenarioObjectType_t objType, const std::string& name, std::vector<unsigned long>* ids);
// Service 268: the entity's alias (empty = none) / set it (0 = success, 1 when not answered).
std::string getObjectAlias(unsigned long id);
int setObjectAlias(unsigned long id, const std::string& alias);
// Service 278: the original id the entity's source gave it; 0 = none or unknown.
unsigned long getOriginalId(unsigned long id);
// Service 279: deletes the entity's generic data with that tag. 0 = success, 1 when not answered.
int deleteGenericData(unsigned long id, const std::string& tag);
}

#endif
