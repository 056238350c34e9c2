/*
 * Turns each operation on named services into one catch-all call carrying an object's address,
 * plus a name or type where needed, and returns the status the host writes. Two helper overloads
 * build the request, with and without text, and the public functions only pick the operation.
 */
#include "framework/common/PINamedServices.h"

#include "framework/binding/PIServiceCall.h"
#include "framework/common/PICommonCoreServices.h"

namespace
{
using PICommon::NamedServiceOperation_t;
using PICommon::SERVICE_NAMED_SERVICES;

// ints [sub-operation, 1]; the answer is ints[1], 1 when no host answers.
int request(NamedServiceOperation_t operation, void* object)
{
  return PICatchAllCall(SERVICE_NAMED_SERVICES).ints({operation, 1}).pointers({object}).send().intAt(1, 1);
}

int request(NamedServiceOperation_t operation, const std::string& text, void* object)
{
  return PICatchAllCall(SERVICE_NAMED_SERVICES)
      .ints({operation, 1})
      .strings({text})
      .pointers({object})
      .send()
      .intAt(1, 1);
}
}

namespace PICommon
{
// The cast happens inside the base class, so the address sent is that of the Service part, even
// when a derived class places it at an offset.
int Service::registerSelf() { return request(NAMED_REGISTER, static_cast<void*>(this)); }
int Service::unregisterSelf() { return request(NAMED_UNREGISTER, static_cast<void*>(this)); }

int ServiceClient::bind(const std::string& serviceName)
{
  return request(NAMED_BIND, serviceName, static_cast<void*>(this));
}

int ServiceClient::unbind(const std::string& serviceName)
{
  return request(NAMED_UNBIND, serviceName, static_cast<void*>(this));
}

int registerServiceType(const std::string& serviceType, Service* service)
{
  return request(NAMED_REGISTER_TYPE, serviceType, static_cast<void*>(service));
}

int getServiceNamesByServiceType(const std::string& serviceType, std::vector<std::string>* names)
{
  // The vector itself is passed by address and filled in place, so it must be a valid object for
  // the whole call.
  return request(NAMED_NAMES_BY_TYPE, serviceType, static_cast<void*>(names));
}
}
