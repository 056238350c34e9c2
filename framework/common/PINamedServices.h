#ifndef KORV_FRAMEWORK_COMMON_PINAMEDSERVICES_H
#define KORV_FRAMEWORK_COMMON_PINAMEDSERVICES_H

// Objects that plug-ins share through the host by name (service 322). A provider
// registers a Service; a client binds a ServiceClient to the service's name and the
// host hands it the service's interface when the service is there, and tells it
// when the service goes away. Names carry the interface version
// ("prefix/namespace/name/1.4"), so a client binds to exactly one version.
//
// Every call answers the host's int: 0 on success, 1 when no host answers.
//
// The three classes are defined entirely here (no out-of-line key function), so
// the host, which calls their virtual operations, needs only this header.

#include <string>
#include <vector>

namespace PICommon
{
// Base of every interface object a service hands out; clients convert it with
// dynamic_cast to the interface they expect.
class BindableInterface
{
public:
  virtual ~BindableInterface() = default;
};

// An offered service. It owns its interface object and must stay alive from
// registerSelf until unregisterSelf has returned.
class Service
{
public:
  virtual ~Service() = default;
  virtual BindableInterface* getInterface() = 0;
  virtual std::string getName() const = 0;

  // Sub-operation 2: the host learns the name and interface from the object itself.
  int registerSelf();
  // Sub-operation 3: bound clients are told the service has gone.
  int unregisterSelf();
};

// A user of a service. It must stay alive from bind until unbind has returned.
// The host may call onServiceConnected during bind (the service is there) or later
// (when it registers); clients accept either.
class ServiceClient
{
public:
  virtual ~ServiceClient() = default;
  virtual void onServiceConnected(BindableInterface* service) = 0;
  virtual void onServiceDisconnected() = 0;

  // Sub-operation 0.
  int bind(const std::string& serviceName);
  // Sub-operation 1. The host does not call onServiceDisconnected for it.
  int unbind(const std::string& serviceName);
};

// Sub-operation 4: files `service` under a service type.
int registerServiceType(const std::string& serviceType, Service* service);
// Sub-operation 5: the host fills `names` with the names of the registered services
// of that type; with no host the vector stays as it was.
int getServiceNamesByServiceType(const std::string& serviceType, std::vector<std::string>* names);
}

#endif
