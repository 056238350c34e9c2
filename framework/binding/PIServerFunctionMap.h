#ifndef KORV_FRAMEWORK_BINDING_PISERVERFUNCTIONMAP_H
#define KORV_FRAMEWORK_BINDING_PISERVERFUNCTIONMAP_H

// The host's service function map: the one object through which a plug-in reaches
// every host service. The host implements it; the plug-in only calls callService.
// Slot order matters to a real host: the first operation is one plug-ins never call,
// callService is the second.
class PIServerFunctionMap
{
public:
  virtual ~PIServerFunctionMap() = default;

  // pluginHandle: the host's handle of the calling plug-in (or a pushed override).
  // serviceId: a PIServerFunctions_t value. record: a parameter record, or the bare
  // address of one value. Returns what the service answers (a new handle, a
  // non-null/null success, or null when nothing served the id).
  virtual void* callService(void* pluginHandle, int serviceId, void* record) = 0;
};

#endif
