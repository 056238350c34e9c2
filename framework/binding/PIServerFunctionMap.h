#ifndef KORV_FRAMEWORK_BINDING_PISERVERFUNCTIONMAP_H
#define KORV_FRAMEWORK_BINDING_PISERVERFUNCTIONMAP_H

// The host's service function map: the one object through which a plug-in reaches
// every host service. The host implements it; the plug-in only calls callService.
// The table of virtual operations is shared with a host compiled apart from the
// plug-in, so its layout is fixed: slot 0 holds an operation plug-ins never call,
// slot 1 holds callService. Nothing else is virtual: plug-ins never destroy the map
// (the destructor is protected and not virtual, so it takes no slot).
class PIServerFunctionMap
{
public:
  // Slot 0. Plug-ins never call it; an implementation may do anything or nothing.
  virtual void reservedOperation() = 0;

  // Slot 1.
  // pluginHandle: the host's handle of the calling plug-in (or a pushed override).
  // serviceId: a PIServerFunctions_t value. record: a parameter record, or the bare
  // address of one value. Returns what the service answers (a new handle, a
  // non-null/null success, or null when nothing served the id).
  virtual void* callService(void* pluginHandle, int serviceId, void* record) = 0;

protected:
  ~PIServerFunctionMap() = default;
};

#endif
