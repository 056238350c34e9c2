/*
 * Joins service providers with the clients that bind to their names, whichever of the two arrives
 * first. registerService and bind each store their record and then call connectWaiting, the one
 * place where connections are made. The connected flag of a binding keeps its client from being
 * told twice; unregisterService clears the flag but leaves the binding to wait for the next
 * provider. Callbacks may re-enter the broker, so records are looked up again by name and client
 * instead of being held across a callback.
 */
#include "standin/host/common_core/ServiceBroker.h"

#include <algorithm>
#include <utility>

#include "framework/common/PINamedServices.h"

namespace korvStandin
{
namespace
{
constexpr int kOk = 0;
constexpr int kRefused = 1;
}

// The answer points into the vector, so it holds only until providers_ next changes.
ServiceBroker::Provider* ServiceBroker::provider(const std::string& name)
{
  for (Provider& p : providers_)
  {
    if (p.name == name)
      return &p;
  }
  return nullptr;
}

ServiceBroker::Binding* ServiceBroker::binding(const std::string& name, const PICommon::ServiceClient* client)
{
  for (Binding& b : bindings_)
  {
    if (b.name == name && b.client == client)
      return &b;
  }
  return nullptr;
}

const ServiceBroker::Binding* ServiceBroker::binding(const std::string& name,
                                                     const PICommon::ServiceClient* client) const
{
  // The non-const overload only searches, so casting const away modifies nothing.
  return const_cast<ServiceBroker*>(this)->binding(name, client);
}

void ServiceBroker::connectWaiting(const std::string& name)
{
  // Callbacks may bind, unbind or unregister: work from a list of candidates and
  // look each one up again before calling it.
  std::vector<PICommon::ServiceClient*> waiting;
  for (const Binding& b : bindings_)
  {
    if (b.name == name && !b.connected)
      waiting.push_back(b.client);
  }
  for (PICommon::ServiceClient* client : waiting)
  {
    Provider* p = provider(name);
    Binding* b = binding(name, client);
    if (p == nullptr || b == nullptr || b->connected)
      continue;
    // Set before the callback: a nested bind or registerService for this name runs connectWaiting
    // again and would otherwise tell this client a second time.
    b->connected = true;
    // Saved and restored, not just cleared, because the callback may connect another client;
    // afterwards the outer client's plug-in must be the current one again.
    void* const outer = connecting_;
    connecting_ = b->plugin;
    // The callback may change both vectors, so neither p nor b is used after this call.
    client->onServiceConnected(p->service->getInterface());
    connecting_ = outer;
  }
}

int ServiceBroker::registerService(PICommon::Service* service, void* plugin)
{
  if (service == nullptr)
    return kRefused;
  const std::string name = service->getName();
  if (name.empty())
    return kRefused;
  // Registering the same object again succeeds without a second entry or new callbacks, and the
  // plug-in first given stays.
  if (Provider* existing = provider(name))
    return existing->service == service ? kOk : kRefused;
  for (const Provider& p : providers_)
  {
    if (p.service == service)
      return kRefused;  // one object, one name
  }
  providers_.push_back(Provider{name, service, plugin, {}});
  connectWaiting(name);
  return kOk;
}

int ServiceBroker::unregisterService(PICommon::Service* service)
{
  auto it = std::find_if(providers_.begin(), providers_.end(),
                         [service](const Provider& p) { return p.service == service; });
  if (service == nullptr || it == providers_.end())
    return kRefused;
  // Copied because the erase destroys the entry. The provider goes before any callback runs, so
  // clients already see the name as unregistered.
  const std::string name = it->name;
  providers_.erase(it);
  std::vector<PICommon::ServiceClient*> connected;
  for (Binding& b : bindings_)
  {
    if (b.name == name && b.connected)
      connected.push_back(b.client);
  }
  for (PICommon::ServiceClient* client : connected)
  {
    // An earlier callback may have unbound this client; it is then skipped and its pointer never
    // followed.
    Binding* b = binding(name, client);
    if (b == nullptr || !b->connected)
      continue;
    b->connected = false;
    client->onServiceDisconnected();
  }
  return kOk;
}

int ServiceBroker::bind(const std::string& name, PICommon::ServiceClient* client, void* plugin)
{
  if (client == nullptr || name.empty())
    return kRefused;
  // A repeated bind succeeds but keeps the first plug-in and calls nothing.
  if (binding(name, client) != nullptr)
    return kOk;
  bindings_.push_back(Binding{name, client, plugin, false});
  connectWaiting(name);
  return kOk;
}

int ServiceBroker::unbind(const std::string& name, PICommon::ServiceClient* client)
{
  auto it = std::find_if(bindings_.begin(), bindings_.end(),
                         [&](const Binding& b) { return b.name == name && b.client == client; });
  if (it == bindings_.end())
    return kRefused;
  bindings_.erase(it);
  return kOk;
}

int ServiceBroker::registerType(const std::string& type, PICommon::Service* service)
{
  if (type.empty() || service == nullptr)
    return kRefused;
  for (Provider& p : providers_)
  {
    // Matched by object, not by name, so a service must be registered before it can be given a
    // type. Repeating a type changes nothing, as types is a set.
    if (p.service == service)
    {
      p.types.insert(type);
      return kOk;
    }
  }
  return kRefused;
}

std::vector<std::string> ServiceBroker::namesOfType(const std::string& type) const
{
  std::vector<std::string> names;
  for (const Provider& p : providers_)
  {
    if (p.types.count(type) != 0)
      names.push_back(p.name);
  }
  return names;
}

void ServiceBroker::forgetPlugin(void* plugin)
{
  // Bindings go first: the disconnections below then cannot reach a client of the departing
  // plug-in, even one bound to that plug-in's own service.
  bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                 [plugin](const Binding& b) { return b.plugin == plugin; }),
                  bindings_.end());
  // Collected beforehand because unregisterService erases from providers_ and runs callbacks.
  std::vector<PICommon::Service*> own;
  for (const Provider& p : providers_)
  {
    if (p.plugin == plugin)
      own.push_back(p.service);
  }
  for (PICommon::Service* service : own)
    unregisterService(service);
}

bool ServiceBroker::isRegistered(const std::string& name) const
{
  return std::any_of(providers_.begin(), providers_.end(), [&](const Provider& p) { return p.name == name; });
}

bool ServiceBroker::isBound(const std::string& name, const PICommon::ServiceClient* client) const
{
  return binding(name, client) != nullptr;
}

bool ServiceBroker::isConnected(const std::string& name, const PICommon::ServiceClient* client) const
{
  const Binding* b = binding(name, client);
  return b != nullptr && b->connected;
}
}
