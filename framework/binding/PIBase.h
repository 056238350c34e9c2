#ifndef KORV_FRAMEWORK_BINDING_PIBASE_H
#define KORV_FRAMEWORK_BINDING_PIBASE_H

#include <string>

class PIServerFunctionMap;

// Host service ids. An int on the wire; each wrapper passes one fixed value.
typedef int PIServerFunctions_t;

enum PIBindingService_t
{
  PI_SERVICE_OVERRIDE_THIS = 16,      // stack of plug-in handles that override g_This
  PI_SERVICE_DESTROY_OBJECT = 142,    // destroy a host object; the record is the handle
  PI_SERVICE_SERVER_GARBAGE = 168     // the host's garbage list of proxies
};

// Set once by VKPI_InitializeFunctionMap; never reset.
extern PIServerFunctionMap* g_FunctionMap;
extern void* g_This;

// The one host service call. Presents the overriding plug-in handle when one is
// pushed, g_This otherwise. With no function map bound it writes two lines to
// standard error and answers null, leaving the record untouched.
void* handle(PIServerFunctions_t id, void* record);

namespace PIBase
{
void* getOverriddenThisPointer();
int pushOverrideThisPointer(void* pluginHandle);
int popOverrideThisPointer();

int majorVersion();
int minorVersion();
int revisionVersion();
int buildNumber();
std::string versionString();
// The version as one number: 1.28.0 gives 1.9028.
double legacyApiVersion();
// The same rule for any version triple.
double legacyApiVersion(int major, int minor, int revision);
}

#endif
