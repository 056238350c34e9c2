/*
 * Reads and changes the category and generic data of entities through host requests, and registers
 * callbacks for them. Requests with a common layout go through the helpers in the unnamed
 * namespace; those without an entity id build their lists themselves. A status comes back in int
 * 1, which is sent holding the value to return when nobody answers: 0 for the calls through
 * category() and for the scenario categories, 1 for the others. Containers belong to the caller
 * and are filled by the host during the call.
 */
#include "framework/data/PIDataCategories.h"

#include "framework/data/PIDataServices.h"
#include "framework/data/PIDataStructCall.h"
#include "framework/data/PIEntityCall.h"

namespace PIData
{
namespace
{
// Drops const to fit the untyped pointer list; used for the points that are added or removed.
void* in(const void* p) { return const_cast<void*>(p); }
// Function pointers travel as untyped pointers; the host casts them back.
template <class F>
void* function(F f)
{
  // C++ leaves this conversion to the implementation, so it needs a platform where function and
  // data pointers convert into each other.
  return reinterpret_cast<void*>(f);
}

// 247 with ints {sub-operation, result} and pointers {&id, container}.
int category(int op, int preset, unsigned long id, void* container)
{
  // `preset` is both sent in the result position and given as the fallback when reading it, so the
  // two cannot disagree.
  return PIEntityCall(PI_SERVICE_CATEGORY_DATA, {op, preset}, &id).pointers({container}).send().intAt(1, preset);
}

// Registrations: pointers {result slot null, &id, function, user data}, no result in ints.
void* registration(int service, int op, unsigned long id, void* callback, void* userData)
{
  // The host puts the handle into the null first slot. Null therefore means that nothing was
  // registered, and any other value is what removal() takes later.
  return PICatchAllCall(service).ints({op}).pointers({nullptr, &id, callback, userData}).send().pointerAt(0);
}

int removal(int service, int op, void* handle)
{
  // The handle is passed itself, not its address. The 1 sent in the result position is what an
  // unanswered removal returns.
  return PICatchAllCall(service).ints({op, 1}).pointers({handle}).send().intAt(1, 1);
}

// 256 with objectType 16: status -1 and time -1.0 read everything.
bool genericPoints(unsigned long id, int status, double time, std::vector<PIGenericDataPoint>* points)
{
  // Success is judged by the result pointer and not by a status number, unlike the other calls
  // here.
  return PIDataStructCall(PI_SERVICE_GET_DATA_POINT, PI_OBJECT_GENERICDATA)
             .id(id)
             .secondPointer(points)
             .status(status)
             .time(time)
             .send()
             .result() != nullptr;
}
}

int addCategoryData(unsigned long id, const PICategoryDataPoint* p) { return category(PI_CATEGORY_ADD, 0, id, in(p)); }
int removeCategoryData(unsigned long id, const PICategoryDataPoint* p)
{
  return category(PI_CATEGORY_REMOVE, 0, id, in(p));
}
int retrieveAllCategoryData(unsigned long id, std::vector<PICategoryDataPoint>* points)
{
  return category(PI_CATEGORY_ALL_OF_ENTITY, 0, id, points);
}
int retrieveScenarioCategories(std::map<std::string, std::set<std::string>*>* categories)
{
  // No entity is involved, so the map takes the first pointer position, where category() would put
  // the address of the id.
  return PICatchAllCall(PI_SERVICE_CATEGORY_DATA)
      .ints({PI_CATEGORY_SCENARIO_CATEGORIES, 0})
      .pointers({categories})
      .send()
      .intAt(1, 0);
}
int retrieveCurrentCategoryData(unsigned long id, std::map<std::string, std::string>* values)
{
  return category(PI_CATEGORY_CURRENT_OF_ENTITY, 0, id, values);
}
void* regCBCategoryDataChange(unsigned long id, PICategoryDataChangeCallback callback, void* userData)
{
  // The returned handle has to be kept for removeCBCategoryDataChange, which identifies the
  // registration by it alone.
  return registration(PI_SERVICE_CATEGORY_DATA, PI_CATEGORY_REGISTER_CHANGE_CALLBACK, id, function(callback), userData);
}
int removeCBCategoryDataChange(void* handle)
{
  return removal(PI_SERVICE_CATEGORY_DATA, PI_CATEGORY_REMOVE_CHANGE_CALLBACK, handle);
}
int getEntitiesByCategoryString(const std::string& categoryText, std::vector<unsigned long>* ids)
{
  // Unlike the calls through category(), this one returns 1 when nobody answers.
  return PICatchAllCall(PI_SERVICE_CATEGORY_DATA)
      .ints({PI_CATEGORY_ENTITIES_BY_TEXT, 1})
      .strings({categoryText})
      .pointers({ids})
      .send()
      .intAt(1, 1);
}
int getEntitiesByCategoryAndValue(const std::string& category, const std::string& value,
                                  PIScenarioObjectType_t types, std::vector<unsigned long>* ids)
{
  // The object types come after the result position, so the status is still read from int 1.
  return PICatchAllCall(PI_SERVICE_CATEGORY_DATA)
      .ints({PI_CATEGORY_ENTITIES_BY_VALUE, 1, types})
      .strings({category, value})
      .pointers({ids})
      .send()
      .intAt(1, 1);
}

int getCurrentGenericData(unsigned long id, std::vector<PIGenericDataPoint>* points)
{
  // The id goes first in the pointer list and the vector second.
  return PIEntityCall(PI_SERVICE_CURRENT_GENERIC_DATA, {PI_GET_CURRENT_GENERIC_DATA, 1}, &id)
      .pointers({points})
      .send()
      .intAt(1, 1);
}

// Fetches all current points of the entity and picks one by tag. `data` is written only on a match
// and keeps its value on each failing path.
int getCurrentGenericData(unsigned long id, const std::string& tag, std::string* data)
{
  // Answered before any request is made, as there is nowhere to put the text.
  if (data == nullptr)
    return 1;
  std::vector<PIGenericDataPoint> points;
  // Resolves to the overload above, which takes the vector.
  const int status = getCurrentGenericData(id, &points);
  // A failing status is passed on unchanged, before the points are looked at.
  if (status != 0)
    return status;
  // The exact tag, not one that merely starts with it.
  for (const PIGenericDataPoint& p : points)
  {
    if (p.tag == tag)
    {
      *data = p.data;
      // The first match ends the search, so a later point with the same tag is ignored.
      return 0;
    }
  }
  // An unknown tag gives the same 1 as an unanswered request, so callers cannot tell the two
  // apart.
  return 1;
}

bool getDataPoints(unsigned long id, std::vector<PIGenericDataPoint>* points)
{
  return genericPoints(id, -1, -1.0, points);
}
bool getDataPoints(unsigned long id, double time, std::vector<PIGenericDataPoint>* points)
{
  // Status 0 makes the host go by `time`, where the overload above sends -1 for both to get
  // everything.
  return genericPoints(id, 0, time, points);
}

void* regCBPreAuthorizePlatformData(unsigned long id, PIPreAuthorizePlatformDataCallback callback, void* userData)
{
  // Same layout as the category callback but another service, so the handle must be given back
  // through removeCBPreAuthorize.
  return registration(PI_SERVICE_PRE_AUTHORIZE, PI_PRE_AUTHORIZE_REGISTER, id, function(callback), userData);
}
int removeCBPreAuthorize(void* handle) { return removal(PI_SERVICE_PRE_AUTHORIZE, PI_PRE_AUTHORIZE_REMOVE, handle); }
}
