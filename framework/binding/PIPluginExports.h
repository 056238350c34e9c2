#ifndef KORV_FRAMEWORK_BINDING_PIPLUGINEXPORTS_H
#define KORV_FRAMEWORK_BINDING_PIPLUGINEXPORTS_H

// The nine C entry points every deliverable exports. A deliverable writes, in one
// source file of its own:
//
//   KORV_PLUGIN_EXPORTS(EntryClass, 1.902, 20, 0, 1, 12000)
//
// naming its entry class and its version answers: VKPI_VersionInfo, then
// VKPI_VersionInfoEx for selector 1, selector 2 and any other selector, then
// VKPI_MinimumVersion.
//
// Contract of each export (all called by the host, on its main thread):
// - VKPI_InitializeFunctionMap(map, handle): called once after dlopen. Stores the
//   host's PIServerFunctionMap* and the plug-in handle, creates the entry object with
//   new (it belongs to the plug-in) and routes the 31 client messages to it.
// - VKPI_PluginDispatchFunction(id, params): one client message; params is the
//   host's bag, lent for the call. Answers the handler's result, 0 without one.
// - VKPI_VersionInfo / VersionInfoEx / MinimumVersion / GetCompilerVersion /
//   GetBitWidth / IsDebugMode: pure constants, callable at any time.
// - VKPI_CleanUpPlugin(): called last, before dlclose. Deletes the proxies still
//   registered (without destroying their host objects) and every callback functor.
// No exception leaves an export: one thrown inside is reported on standard error
// and the export answers 0.

#include "framework/binding/PIApplication.h"
#include "framework/binding/PIBase.h"

#define KORV_EXPORT extern "C" __attribute__((visibility("default")))

namespace PIBinding
{
// Stores the host's map and handle, then creates the entry object and fills the
// message map. Exceptions are caught and reported here.
void initializeFunctionMap(void* functionMap, void* pluginHandle, PIApp::PIApplication_v1_24* (*create)());
int dispatch(int message, PIFunctionParams_t* params);
void cleanUp();
}

#define KORV_PLUGIN_EXPORTS_COMMON(EntryClass)                                                        \
  namespace                                                                                           \
  {                                                                                                   \
  PIApp::PIApplication_v1_24* korvCreateEntry() { return new EntryClass(); }                          \
  }                                                                                                   \
  KORV_EXPORT void VKPI_InitializeFunctionMap(void* functionMap, void* pluginHandle)                  \
  {                                                                                                   \
    PIBinding::initializeFunctionMap(functionMap, pluginHandle, &korvCreateEntry);                    \
  }                                                                                                   \
  KORV_EXPORT int VKPI_PluginDispatchFunction(int message, PIFunctionParams_t* params)                \
  {                                                                                                   \
    return PIBinding::dispatch(message, params);                                                      \
  }                                                                                                   \
  KORV_EXPORT int VKPI_GetCompilerVersion() { return 831; }                                           \
  KORV_EXPORT int VKPI_GetBitWidth() { return 64; }                                                   \
  KORV_EXPORT int VKPI_IsDebugMode() { return 0; }                                                    \
  KORV_EXPORT void VKPI_CleanUpPlugin() { PIBinding::cleanUp(); }

// Versions given as constants.
#define KORV_PLUGIN_EXPORTS(EntryClass, version, minor, revision, major, minimum)                     \
  KORV_PLUGIN_EXPORTS_COMMON(EntryClass)                                                              \
  KORV_EXPORT double VKPI_VersionInfo() { return version; }                                           \
  KORV_EXPORT int VKPI_VersionInfoEx(int selector)                                                    \
  {                                                                                                   \
    return selector == 1 ? (minor) : selector == 2 ? (revision) : (major);                           \
  }                                                                                                   \
  KORV_EXPORT int VKPI_MinimumVersion() { return minimum; }

// Versions computed from the framework's own version on every call.
#define KORV_PLUGIN_EXPORTS_FRAMEWORK_VERSION(EntryClass, minimum)                                    \
  KORV_PLUGIN_EXPORTS_COMMON(EntryClass)                                                              \
  KORV_EXPORT double VKPI_VersionInfo() { return PIBase::legacyApiVersion(); }                        \
  KORV_EXPORT int VKPI_VersionInfoEx(int selector)                                                    \
  {                                                                                                   \
    return selector == 1   ? PIBase::minorVersion()                                                   \
           : selector == 2 ? PIBase::revisionVersion()                                                \
                           : PIBase::majorVersion();                                                  \
  }                                                                                                   \
  KORV_EXPORT int VKPI_MinimumVersion() { return minimum; }

#endif
