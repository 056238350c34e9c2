/*
 * Creates, finds, lists and removes scenario entities by sending requests to the host, and keeps
 * no entity state of its own. Creation, name lookup and lists go through the helpers create, find
 * and list, which fill a PIDataStructCall record and read the answer from its id or status member;
 * the public functions mostly just choose the kind. The later services use PICatchAllCall, where
 * ids travel by address and the integer answer comes back in ints[1]. Those addresses point at
 * parameters and locals, so they hold only until the function returns.
 */
#include "framework/data/PIDataEntities.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataStructCall.h"

namespace PIData
{
namespace
{
// A new beam or gate is sent on (1) or off (-1), never anything else.
int onOff(bool status) { return status ? 1 : -1; }

// The kind tells the host what the untyped header and point addresses refer to, so kind and struct
// type must match. Kinds without an on/off state leave status at 0, which onOff never produces.
unsigned long create(int kind, unsigned long hostId, const void* header, const void* point, int status = 0)
{
  return PIDataStructCall(PI_SERVICE_CREATE_OBJECT, kind)
      .secondId(hostId)
      .firstPointer(header)
      .secondPointer(point)
      .status(status)
      .send()
      .record.id;
}

// The name is the input and the record's id member is the answer.
unsigned long find(int kind, const std::string& name)
{
  return PIDataStructCall(PI_SERVICE_FIND_OBJECT, kind).name(name).send().record.id;
}

// `hostId` 0 lists the kind for every host.
int list(int kind, unsigned long hostId, std::vector<unsigned long>* ids, int preset = 0)
{
  // The host fills the caller's vector through firstPointer. The status member starts as the
  // preset and is then read as the answer, so the preset is what an unanswered call returns.
  return PIDataStructCall(PI_SERVICE_OBJECT_LIST, kind).id(hostId).firstPointer(ids).status(preset).send().record.status;
}
}

unsigned long createPlatform(const PIPlatformHeader* header, const PIPlatformPoint* point)
{
  // A platform hangs on nothing, so its host id is 0.
  return create(PI_OBJECT_PLATFORM, 0, header, point);
}
unsigned long createBeam(unsigned long hostPlatform, const PIBeamHeader* header, const PIBeamPoint* point, bool status)
{
  return create(PI_OBJECT_BEAM, hostPlatform, header, point, onOff(status));
}
unsigned long createGate(unsigned long hostBeam, const PIGateHeader* header, const PIGatePoint* point, bool status)
{
  return create(PI_OBJECT_GATE, hostBeam, header, point, onOff(status));
}
unsigned long createLob(unsigned long hostPlatform, const PILobHeader* header)
{
  return create(PI_OBJECT_LOB, hostPlatform, header, nullptr);
}
// No initial point is sent for a laser; the slot that holds the point of a beam or gate carries
// the address of the original id instead.
unsigned long createLaser(unsigned long hostPlatform, const PILaserHeader* header, unsigned long originalId)
{
  // The host reads the original id through the address during the call.
  return create(PI_OBJECT_LASER, hostPlatform, header, &originalId);
}
unsigned long createProjector(unsigned long hostId, const PIProjectorHeader* header)
{
  return create(PI_OBJECT_PROJECTOR, hostId, header, nullptr);
}
unsigned long createCustomRendering(unsigned long hostId, const PICustomRenderingHeader* header)
{
  return create(PI_OBJECT_CUSTOMRENDERING, hostId, header, nullptr);
}
// Unlike the other create functions this answers a status, not an id, so 0 is success here. An id
// member with all bits set comes out as -1.
int createGenericData(unsigned long hostId, const PIGenericDataPoint* point)
{
  // The host's status comes back in the id member; its low 32 bits are the answer.
  return static_cast<int>(create(PI_OBJECT_GENERICDATA, hostId, nullptr, point));
}

unsigned long findPlatform(const std::string& name) { return find(PI_OBJECT_PLATFORM, name); }
unsigned long findBeam(const std::string& name) { return find(PI_OBJECT_BEAM, name); }
unsigned long findGate(const std::string& name) { return find(PI_OBJECT_GATE, name); }
unsigned long findPlatformBeamOrGate(const std::string& name) { return find(PI_OBJECT_ALL, name); }

int getPlatformList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_PLATFORM, 0, ids); }
int getBeamList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_BEAM, 0, ids); }
int getGateList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_GATE, 0, ids); }
int getLaserList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_LASER, 0, ids); }
int getLobList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_LOB, 0, ids); }
int getProjectorList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_PROJECTOR, 0, ids); }
int getCustomRenderingList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_CUSTOMRENDERING, 0, ids); }
int getObjectList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_ALL, 0, ids); }
// Preset -1 lets the caller tell a silent host from a status of 0, which the other lists cannot
// do.
int getGenericDataList(std::vector<unsigned long>* ids) { return list(PI_OBJECT_GENERICDATA, 0, ids, -1); }
int getBeamList(unsigned long hostId, std::vector<unsigned long>* ids) { return list(PI_OBJECT_BEAM, hostId, ids); }
int getGateList(unsigned long hostId, std::vector<unsigned long>* ids) { return list(PI_OBJECT_GATE, hostId, ids); }
int getLaserList(unsigned long hostId, std::vector<unsigned long>* ids) { return list(PI_OBJECT_LASER, hostId, ids); }
int getLobList(unsigned long hostId, std::vector<unsigned long>* ids) { return list(PI_OBJECT_LOB, hostId, ids); }
int getProjectorList(unsigned long hostId, std::vector<unsigned long>* ids)
{
  return list(PI_OBJECT_PROJECTOR, hostId, ids);
}
int getCustomRenderingList(unsigned long hostId, std::vector<unsigned long>* ids)
{
  return list(PI_OBJECT_CUSTOMRENDERING, hostId, ids);
}

PIScenarioObjectType_t getObjectType(unsigned long id)
{
  // The request names no kind because the kind is the question; the answer arrives in the status
  // member.
  return static_cast<PIScenarioObjectType_t>(
      PIDataStructCall(PI_SERVICE_GET_OBJECT_TYPE, PI_OBJECT_NONE).id(id).send().record.status);
}

PIPoint getObjectOffset(unsigned long id)
{
  PIDataStructCall call(PI_SERVICE_GET_OBJECT_OFFSET, PI_OBJECT_NONE);
  // The preset makes an unanswered call return PI_INVALID_POINT rather than coordinates that could
  // pass for a real offset. The call is a named variable because three members are read after it
  // is sent.
  call.id(id).offset(PI_INVALID_POINT.x, PI_INVALID_POINT.y, PI_INVALID_POINT.z).send();
  return PIPoint{call.record.x, call.record.y, call.record.z};
}

void removePlatformBeamOrGate(unsigned long id, bool force)
{
  PICatchAllCall(PI_SERVICE_REMOVE_OBJECT).ints({force ? 1 : 0}).pointers({&id}).send();
}

int findObjectsByOriginalID(unsigned long originalId, std::vector<unsigned long>* ids)
{
  if (ids == nullptr)
    return 0;
  // The vector may already hold ids, so the answer is the growth: 3 entries before and 5 after
  // give 2. The host's own result is not read.
  const long before = static_cast<long>(ids->size());
  PICatchAllCall(PI_SERVICE_FIND_OBJECTS).ints({PI_FIND_BY_ORIGINAL_ID}).pointers({&originalId, ids}).send();
  return static_cast<int>(static_cast<long>(ids->size()) - before);
}

int findObject(PIScenarioObjectType_t objType, const std::string& name, std::vector<unsigned long>* ids)
{
  if (ids == nullptr)
    return 1;
  // ints[1] is the result slot, which pushes the kind to ints[2]. The preset is 0, so an
  // unanswered request also returns 0; look at the vector to see whether anything was found.
  return PICatchAllCall(PI_SERVICE_FIND_OBJECTS)
      .ints({PI_FIND_BY_KIND_AND_NAME, 0, objType})
      .strings({name})
      .pointers({ids})
      .send()
      .intAt(1, 0);
}

std::string getObjectAlias(unsigned long id)
{
  // strings[0] is the result slot: it is sent as a placeholder and read back after the call.
  return PICatchAllCall(PI_SERVICE_OBJECT_ALIAS).ints({PI_ALIAS_GET}).strings({""}).pointers({&id}).send().stringAt(0);
}

int setObjectAlias(unsigned long id, const std::string& alias)
{
  // Here strings[0] is the input, and the status comes back in ints[1], preset to 1 so that
  // silence counts as failure.
  return PICatchAllCall(PI_SERVICE_OBJECT_ALIAS)
      .ints({PI_ALIAS_SET, 1})
      .strings({alias})
      .pointers({&id})
      .send()
      .intAt(1, 1);
}

unsigned long getOriginalId(unsigned long id)
{
  // The answer is 64 bits wide, so the host writes it through the second address. Starting at 0
  // makes silence read as no original id.
  unsigned long originalId = 0;
  PICatchAllCall(PI_SERVICE_ORIGINAL_ID).ints({PI_GET_ORIGINAL_ID}).pointers({&id, &originalId}).send();
  return originalId;
}

int deleteGenericData(unsigned long id, const std::string& tag)
{
  // Same layout as setObjectAlias, with the tag in the string slot.
  return PICatchAllCall(PI_SERVICE_DELETE_GENERIC_DATA)
      .ints({PI_DELETE_GENERIC_DATA, 1})
      .strings({tag})
      .pointers({&id})
      .send()
      .intAt(1, 1);
}
}
