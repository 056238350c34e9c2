#ifndef KORV_STANDIN_HOST_COMMON_CORE_SERVICEBROKER_H
#define KORV_STANDIN_HOST_COMMON_CORE_SERVICEBROKER_H

#include <map>
#include <set>
#include <string>
#include <vector>

namespace PICommon
{
class Service;
class ServiceClient;
}

namespace korvStandin
{
// The host's broker of named services. Providers register by the name their service
// object gives; clients bind to a name before or after the provider is there and are
// connected exactly once when both are; unregistering disconnects every connected
// client and leaves their bindings, so a provider that registers again reconnects
// them. A second service under a name already taken is refused.
//
// Answers follow the host's convention: 0 success, 1 refused.
class ServiceBroker
{
public:
  int registerService(PICommon::Service* service, void* plugin);
  int unregisterService(PICommon::Service* service);
  int bind(const std::string& name, PICommon::ServiceClient* client, void* plugin);
  // No callback: the client clears its own state when it unbinds.
  int unbind(const std::string& name, PICommon::ServiceClient* client);
  // Files a registered service under a type; the type is dropped when it unregisters.
  int registerType(const std::string& type, PICommon::Service* service);
  // Names of the registered services of a type, in registration order.
  std::vector<std::string> namesOfType(const std::string& type) const;

  // Drops a plug-in that is going away: its bindings without callbacks, then its
  // services, whose remaining clients are disconnected.
  void forgetPlugin(void* plugin);

  // The plug-in whose client is being told of its connection right now (null
  // outside that call): what a service hears from the client during the call (a
  // listener it adds) is that plug-in's.
  void* connectingPlugin() const { return connecting_; }

  bool isRegistered(const std::string& name) const;
  bool isBound(const std::string& name, const PICommon::ServiceClient* client) const;
  bool isConnected(const std::string& name, const PICommon::ServiceClient* client) const;
  std::size_t bindingCount() const { return bindings_.size(); }

private:
  struct Provider
  {
    std::string name;
    PICommon::Service* service;
    void* plugin;
    std::set<std::string> types;
  };
  struct Binding
  {
    std::string name;
    PICommon::ServiceClient* client;
    void* plugin;
    bool connected;
  };

  Provider* provider(const std::string& name);
  Binding* binding(const std::string& name, const PICommon::ServiceClient* client);
  const Binding* binding(const std::string& name, const PICommon::ServiceClient* client) const;
  // Connects every unconnected client bound to `name`, while the provider is there.
  void connectWaiting(const std::string& name);

  std::vector<Provider> providers_;  // registration order
  std::vector<Binding> bindings_;
  void* connecting_ = nullptr;
};
}

#endif
