/*
 * Connects a plug-in to the shared zone service and presents that service as a zone manager. Calls
 * go straight to the service's interface; its events come back through a relay listener, which
 * hands them to the manager's own listeners. The connection client registers the relay on connect
 * and withdraws it on disconnect. The interface pointer is kept in the client alone, and while it
 * is null the manager counts as unconnected.
 */
#include "geofilter/GeoFilterClient.h"

#include <algorithm>

namespace PluginClient
{
namespace Interfaces
{
const char* const GEO_FILTER_SERVICE_NAME = "voskkorvid/PluginClient/GeoFilterService/1.4";
}
}

namespace PluginUtils
{
namespace
{
// Nonzero, so that a caller offering a zone to addFilter or replaceFilter knows it still owns the
// zone; 0 would mean it was taken over.
constexpr int REFUSED = 1;
}

int GeoFilterClient::bind() { return PICommon::ServiceClient::bind(PluginClient::Interfaces::GEO_FILTER_SERVICE_NAME); }

int GeoFilterClient::unbind()
{
  const int result = PICommon::ServiceClient::unbind(PluginClient::Interfaces::GEO_FILTER_SERVICE_NAME);
  interface_ = nullptr;
  return result;
}

void GeoFilterClient::onServiceConnected(PICommon::BindableInterface* service)
{
  // The cast gives null for a service object of another type, which leaves the client unconnected;
  // the test keeps an interface already held when no object is passed.
  if (service != nullptr)
    interface_ = dynamic_cast<UTILS::GeoFilterInterface*>(service);
}

void GeoFilterClient::onServiceDisconnected() { interface_ = nullptr; }

// Passes the service's events on to the manager's listeners.
class GeoFilterManagerService::InterfaceListener : public UTILS::GeoFilterServerListener
{
public:
  explicit InterfaceListener(GeoFilterManagerService& manager) : manager_(manager) {}

  void filterAdded(const UTILS::GeoFilter* zone) override
  {
    manager_.tell_([zone](UTILS::GeoFilterManagerListener* l) { l->filterAdded(zone); });
  }
  void filterRemoved(const UTILS::GeoFilter* zone) override
  {
    manager_.tell_([zone](UTILS::GeoFilterManagerListener* l) { l->filterRemoved(zone); });
  }
  void clearedAll() override
  {
    manager_.tell_([](UTILS::GeoFilterManagerListener* l) { l->clearedAll(); });
  }
  void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement) override
  {
    manager_.tell_([old, replacement](UTILS::GeoFilterManagerListener* l) { l->filterPointerChange(old, replacement); });
  }
  void filterUpdated(const UTILS::GeoFilter* zone) override
  {
    manager_.tell_([zone](UTILS::GeoFilterManagerListener* l) { l->filterUpdated(zone); });
  }

private:
  GeoFilterManagerService& manager_;
};

// The manager's connection: announces the service's zones when it connects and
// clears the listeners when it goes.
class GeoFilterManagerService::Client : public GeoFilterClient
{
public:
  explicit Client(GeoFilterManagerService& manager) : manager_(manager) {}

  void onServiceConnected(PICommon::BindableInterface* service) override
  {
    // The base stores the interface first, as getInterface below depends on it; when that gives
    // null, nothing is registered or announced.
    GeoFilterClient::onServiceConnected(service);
    UTILS::GeoFilterInterface* zones = getInterface();
    if (zones == nullptr)
      return;
    zones->addListener(manager_.relay_);
    for (UTILS::GeoFilter* zone : zones->getGeoFilters())
      manager_.tell_([zone](UTILS::GeoFilterManagerListener* l) { l->filterAdded(zone); });
  }

  void onServiceDisconnected() override
  {
    // Listeners hear clearedAll while the interface is still held, so a call they make to the
    // manager in response still goes to the service. The base call comes last because it drops the
    // pointer that removeListener needs.
    manager_.tell_([](UTILS::GeoFilterManagerListener* l) { l->clearedAll(); });
    if (UTILS::GeoFilterInterface* zones = getInterface())
      zones->removeListener(manager_.relay_);
    GeoFilterClient::onServiceDisconnected();
  }

private:
  GeoFilterManagerService& manager_;
};

GeoFilterManagerService::GeoFilterManagerService() : client_(nullptr), relay_(nullptr)
{
  // Everything the connection needs is in place before the host is asked.
  relay_ = new InterfaceListener(*this);
  client_ = new Client(*this);
  client_->bind();
}

GeoFilterManagerService::~GeoFilterManagerService()
{
  // The relay must be withdrawn before unbind, which forgets the interface needed to do it, and
  // before its deletion, as the service was given its raw pointer.
  if (UTILS::GeoFilterInterface* zones = interface_())
    zones->removeListener(relay_);
  client_->unbind();
  delete client_;
  delete relay_;
}

UTILS::GeoFilterInterface* GeoFilterManagerService::interface_() const { return client_->getInterface(); }

// Makes one call per registration, in the order of registration; a listener added during the round
// is first called at the next event.
template <class Call>
void GeoFilterManagerService::tell_(Call call) const
{
  // A listener that removes itself while it is told does not disturb the others.
  const std::vector<UTILS::GeoFilterManagerListener*> listeners = listeners_;
  for (UTILS::GeoFilterManagerListener* listener : listeners)
    call(listener);
}

int GeoFilterManagerService::addFilter(UTILS::GeoFilter* zone)
{
  // Success tells no listener here: filterAdded arrives through the relay when the service reports
  // it.
  UTILS::GeoFilterInterface* zones = interface_();
  return zones != nullptr ? zones->addFilter(zone) : REFUSED;
}

void GeoFilterManagerService::removeFilter(const UTILS::GeoFilter* zone)
{
  if (UTILS::GeoFilterInterface* zones = interface_())
    zones->removeFilter(zone);
}

int GeoFilterManagerService::replaceFilter(const UTILS::GeoFilter* old, UTILS::GeoFilter* replacement)
{
  UTILS::GeoFilterInterface* zones = interface_();
  return zones != nullptr ? zones->replaceFilter(old, replacement) : REFUSED;
}

int GeoFilterManagerService::setVisible(const UTILS::GeoFilter* zone, bool visible)
{
  UTILS::GeoFilterInterface* zones = interface_();
  return zones != nullptr ? zones->setVisible(zone, visible) : REFUSED;
}

void GeoFilterManagerService::addListener(UTILS::GeoFilterManagerListener* listener)
{
  if (listener != nullptr)
    listeners_.push_back(listener);
}

// With A, B, A registered, removing A leaves B, A, so a listener added twice needs two removals;
// an unknown or null pointer changes nothing.
void GeoFilterManagerService::removeListener(UTILS::GeoFilterManagerListener* listener)
{
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end())
    listeners_.erase(it);
}

void GeoFilterManagerService::clearFilters()
{
  if (UTILS::GeoFilterInterface* zones = interface_())
    zones->clearFilters();
}

std::vector<UTILS::GeoFilter*> GeoFilterManagerService::getGeoFilters() const
{
  UTILS::GeoFilterInterface* zones = interface_();
  return zones != nullptr ? zones->getGeoFilters() : std::vector<UTILS::GeoFilter*>();
}

UTILS::GeoFilter* GeoFilterManagerService::geoFilter(const std::string& name) const
{
  UTILS::GeoFilterInterface* zones = interface_();
  return zones != nullptr ? zones->geoFilter(name) : nullptr;
}
}
