#ifndef KORV_FRAMEWORK_BINDING_PIOBJECT_H
#define KORV_FRAMEWORK_BINDING_PIOBJECT_H

#include <vector>

// A plug-in object standing for a host object (a widget, an icon, the registry) or
// one the host must know by address (the entry object). Construction registers it
// with the host (service 168) and with the plug-in's collector; destruction
// destroys the host object when owned (service 142) and withdraws it.
class PIObject
{
public:
  PIObject();
  virtual ~PIObject();
  PIObject(const PIObject&) = delete;
  PIObject& operator=(const PIObject&) = delete;

  void* hostObject;     // the host's handle; null until the subclass stores it
  bool ownsHostObject;  // true: destroying the proxy destroys the host object
};

// The registry of live proxies, deleted by VKPI_CleanUpPlugin.
class PIGarbageCollector
{
public:
  PIGarbageCollector() = default;
  // Deletes every registered proxy, newest first, without destroying host objects.
  virtual ~PIGarbageCollector();

  std::vector<PIObject*> objects;  // in registration order
  bool closing = false;
};

extern PIGarbageCollector* g_PI_GarbageCollector;

// Body of the VKPI_CleanUpPlugin export: deletes the collector (and so the proxies
// still registered), then every functor of g_FunctorList in creation order.
void PI_CleanUpPlugin();

#endif
