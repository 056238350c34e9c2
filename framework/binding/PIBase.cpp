#include "framework/binding/PIBase.h"

#include <cstdio>
#include <iostream>

#include "framework/binding/PIRecords.h"
#include "framework/binding/PIServerFunctionMap.h"

PIServerFunctionMap* g_FunctionMap = nullptr;
void* g_This = nullptr;

namespace
{
constexpr int kMajor = 1;
constexpr int kMinor = 28;
constexpr int kRevision = 0;

void reportUnbound()
{
  std::cerr << "Invalid Plug-in API Support Function Map.  Plug-in API calls are being made "
               "outside of the context of a loaded plug-in.\n"
            << "API service request has not been processed." << std::endl;
}

// The one place that calls into the host's map. The map is the host's object,
// compiled apart from the plug-in with type information of its own, so the
// sanitizer's check of its dynamic type does not apply: only the slot matters.
__attribute__((no_sanitize("vptr"))) void* callMap(void* plugin, int id, void* record)
{
  if (g_FunctionMap == nullptr)
  {
    reportUnbound();
    return nullptr;
  }
  return g_FunctionMap->callService(plugin, id, record);
}

// The override queries go straight to the map with a null plug-in handle: going
// through handle() would ask for the override again.
void* callOverrideService(PI_DATA_CATCHALL& record) { return callMap(nullptr, PI_SERVICE_OVERRIDE_THIS, &record); }
}

void* handle(PIServerFunctions_t id, void* record)
{
  void* plugin = PIBase::getOverriddenThisPointer();
  if (plugin == nullptr)
    plugin = g_This;
  return callMap(plugin, id, record);
}

namespace PIBase
{
void* getOverriddenThisPointer()
{
  PI_DATA_CATCHALL record;
  record.ints.push_back(0);
  record.pointers.push_back(nullptr);
  callOverrideService(record);
  return record.pointers.empty() ? nullptr : record.pointers[0];
}

int pushOverrideThisPointer(void* pluginHandle)
{
  PI_DATA_CATCHALL record;
  record.ints = {1, 1};
  record.pointers.push_back(pluginHandle);
  callOverrideService(record);
  return record.ints.size() > 1 ? record.ints[1] : 1;
}

int popOverrideThisPointer()
{
  PI_DATA_CATCHALL record;
  record.ints = {2, 1};
  callOverrideService(record);
  return record.ints.size() > 1 ? record.ints[1] : 1;
}

int majorVersion() { return kMajor; }
int minorVersion() { return kMinor; }
int revisionVersion() { return kRevision; }
int buildNumber() { return kMajor * 10000 + kMinor * 100 + kRevision; }

std::string versionString()
{
  return std::to_string(kMajor) + "." + std::to_string(kMinor) + "." + std::to_string(kRevision);
}

double legacyApiVersion(int major, int minor, int revision)
{
  const double M = major;
  const double m = minor;
  const double r = revision;
  if (major == 0)
    return 0.01 * m;
  if (major == 1 && minor <= 9)
    return (1.0 + 0.1 * m) + 0.001 * r;
  if (major == 1)
    return (1.9 + 0.0001 * m) + 0.000001 * r;
  return (M + 0.01 * m) + 0.0001 * r;
}

double legacyApiVersion()
{
  return legacyApiVersion(majorVersion(), minorVersion(), revisionVersion());
}
}
