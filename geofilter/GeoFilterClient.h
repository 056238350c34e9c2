#ifndef KORV_GEOFILTER_GEOFILTERCLIENT_H
#define KORV_GEOFILTER_GEOFILTERCLIENT_H

// The zones every plug-in of a host shares: the host brokers a geo-filter service
// (UTILS::GeoFilterInterface) under one name. GeoFilterClient finds it;
// GeoFilterManagerService is the zone manager plug-ins use, which holds no zones
// of its own and forwards every operation to the service while it is connected.
//
// Zones reached through the service belong to the service: a pointer to one stays
// valid until the service reports it removed or replaced, clears all zones or
// disconnects. Host main thread only.

#include <string>
#include <vector>

#include "framework/common/PINamedServices.h"
#include "geofilter/GeoFilterClasses.h"

namespace PluginClient
{
namespace Interfaces
{
// "voskkorvid/PluginClient/GeoFilterService/1.4": the trailing "1.4" is the version
// of UTILS::GeoFilterInterface that a provider must offer.
extern const char* const GEO_FILTER_SERVICE_NAME;
}
}

namespace PluginUtils
{
// A client of the host's geo-filter service.
class GeoFilterClient : public PICommon::ServiceClient
{
public:
  GeoFilterClient() = default;
  GeoFilterClient(const GeoFilterClient&) = delete;
  GeoFilterClient& operator=(const GeoFilterClient&) = delete;
  ~GeoFilterClient() override = default;

  // Asks the host to bind this client to the service; the host's answer.
  int bind();
  // Unbinds; the interface is forgotten whatever the host answers.
  int unbind();
  // The service's interface, null while not connected.
  UTILS::GeoFilterInterface* getInterface() const { return interface_; }

  // A service object that does not offer UTILS::GeoFilterInterface leaves the
  // client unconnected; a null object changes nothing.
  void onServiceConnected(PICommon::BindableInterface* service) override;
  void onServiceDisconnected() override;

private:
  UTILS::GeoFilterInterface* interface_ = nullptr;
};

// The zone manager backed by the shared service. It never reports a change
// itself: its listeners hear what the service reports (also of changes asked for
// through this manager), every zone of the service as added when it connects, and
// one clearedAll when it disconnects. While the service is not connected, addFilter,
// replaceFilter and setVisible answer 1 (the caller keeps a zone it offered),
// getGeoFilters is empty, geoFilter null, and the other operations do nothing.
class GeoFilterManagerService : public UTILS::GeoFilterManager
{
public:
  // Binds at once; the host connects the manager when the service is there.
  GeoFilterManagerService();
  GeoFilterManagerService(const GeoFilterManagerService&) = delete;
  GeoFilterManagerService& operator=(const GeoFilterManagerService&) = delete;
  // Leaves the service, then unbinds; listeners are not told.
  ~GeoFilterManagerService() override;

  int addFilter(UTILS::GeoFilter* zone) override;
  void removeFilter(const UTILS::GeoFilter* zone) override;
  int replaceFilter(const UTILS::GeoFilter* old, UTILS::GeoFilter* replacement) override;
  int setVisible(const UTILS::GeoFilter* zone, bool visible) override;
  // Appends the listener (the same one may be added twice; null is ignored); the
  // zones already there are not reported to it.
  void addListener(UTILS::GeoFilterManagerListener* listener) override;
  // Removes the first registration of the listener.
  void removeListener(UTILS::GeoFilterManagerListener* listener) override;
  void clearFilters() override;
  std::vector<UTILS::GeoFilter*> getGeoFilters() const override;
  UTILS::GeoFilter* geoFilter(const std::string& name) const override;

  bool connected() const { return interface_() != nullptr; }

private:
  class Client;
  class InterfaceListener;

  UTILS::GeoFilterInterface* interface_() const;
  template <class Call>
  void tell_(Call call) const;

  std::vector<UTILS::GeoFilterManagerListener*> listeners_;
  Client* client_;
  InterfaceListener* relay_;
};
}

#endif
