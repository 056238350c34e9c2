/*
 * Ties plug-in proxies to the host's garbage list and to a local collector created on first use.
 * Destruction withdraws a proxy from both, and clean-up deletes the proxies still collected before
 * the functors. The collector's closing flag makes destructors leave its list alone while that
 * list is being walked.
 */
#include "framework/binding/PIObject.h"

#include <algorithm>

#include "framework/binding/PIBase.h"
#include "framework/gui/PIFunctor.h"
#include "framework/gui/PIServerGarbage.h"

PIGarbageCollector* g_PI_GarbageCollector = nullptr;
std::vector<FunctorTwoParams__*> g_FunctorList;

PIObject::PIObject() : hostObject(nullptr), ownsHostObject(true)
{
  // A result of 0 keeps the object out of the collector, so clean-up will not delete it.
  if (PIGUI::AddObjectToServerGarbage(this) == 0)
    return;
  if (g_PI_GarbageCollector == nullptr)
    g_PI_GarbageCollector = new PIGarbageCollector();
  else if (g_PI_GarbageCollector->closing)
    return;
  g_PI_GarbageCollector->objects.push_back(this);
}

PIObject::~PIObject()
{
  if (ownsHostObject && hostObject != nullptr)
    handle(PI_SERVICE_DESTROY_OBJECT, hostObject);
  PIGUI::RemoveObjectFromServerGarbage(this);
  if (g_PI_GarbageCollector != nullptr && !g_PI_GarbageCollector->closing)
  {
    std::vector<PIObject*>& objects = g_PI_GarbageCollector->objects;
    auto it = std::find(objects.begin(), objects.end(), this);
    if (it != objects.end())
      objects.erase(it);
  }
}

PIGarbageCollector::~PIGarbageCollector()
{
  closing = true;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
  {
    PIObject* object = *it;
    if (object == nullptr)
      continue;
    // Cleared before the delete so the destructor skips service 142 and leaves the host object
    // alone.
    object->ownsHostObject = false;
    delete object;
  }
  std::vector<PIObject*>().swap(objects);
}

void PI_CleanUpPlugin()
{
  if (g_PI_GarbageCollector != nullptr)
    delete g_PI_GarbageCollector;
  // Reset only after the delete, because the proxies' destructors read closing through this
  // pointer.
  g_PI_GarbageCollector = nullptr;
  // A functor entered twice (shared by several widgets) is still deleted only once.
  std::vector<FunctorTwoParams__*> deleted;
  for (FunctorTwoParams__* functor : g_FunctorList)
  {
    if (functor == nullptr || std::find(deleted.begin(), deleted.end(), functor) != deleted.end())
      continue;
    deleted.push_back(functor);
    delete functor;
  }
  g_FunctorList.clear();
}
