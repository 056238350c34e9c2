#ifndef KORV_STANDIN_HOST_GEOFILTER_GEOFILTERFAMILY_H
#define KORV_STANDIN_HOST_GEOFILTER_GEOFILTERFAMILY_H

// The host's shared geo-filter service: the zones every plug-in of the host sees,
// offered through the named-service broker under
// "voskkorvid/PluginClient/GeoFilterService/1.4". The service owns its zones; it
// refuses a zone whose name another zone already has (1), and tells its listeners
// of every change: filterAdded; filterPointerChange then filterUpdated for a
// replacement; filterUpdated for a visibility change; filterRemoved; clearedAll.
// A zone removed, replaced or cleared is deleted after its listeners were told.
//
// The family serves no service id of its own. It offers the service when it is
// installed (after the common-core family, whose broker it uses); tests withdraw
// and offer it again to disconnect and reconnect the clients. Its zones appear in
// the program's scenario dump.

#include <string>
#include <vector>

#include "framework/common/PINamedServices.h"
#include "geofilter/GeoFilterClasses.h"
#include "geofilter/GeoFilterManagerLocal.h"
#include "standin/host/Host.h"

namespace korvStandin
{
class ServiceBroker;

class GeoFilterService : public PICommon::BindableInterface, public UTILS::GeoFilterInterface
{
public:
  GeoFilterService();
  GeoFilterService(const GeoFilterService&) = delete;
  GeoFilterService& operator=(const GeoFilterService&) = delete;
  ~GeoFilterService() override;

  UTILS::GeoFilter* createFilter(UTILS::GeoFilter::GeoFilterType_t type) override;
  // 1 (the caller keeps the zone) for null, a zone already held or a name already used.
  int addFilter(UTILS::GeoFilter* zone) override { return zones_.addFilter(zone); }
  void removeFilter(const UTILS::GeoFilter* zone) override { zones_.removeFilter(zone); }
  // 1 for an unknown old zone, a null replacement, or a name another zone has.
  int replaceFilter(const UTILS::GeoFilter* old, UTILS::GeoFilter* replacement) override
  {
    return zones_.replaceFilter(old, replacement);
  }
  // 1 for an unknown zone.
  int setVisible(const UTILS::GeoFilter* zone, bool visible) override { return zones_.setVisible(zone, visible); }
  void clearFilters() override { zones_.clearFilters(); }
  std::vector<UTILS::GeoFilter*> getGeoFilters() const override { return zones_.getGeoFilters(); }
  UTILS::GeoFilter* geoFilter(const std::string& name) const override { return zones_.geoFilter(name); }
  // Grows at every change of the zones held, those a plug-in makes to a zone directly
  // too (GeoFilterManagerLocal::revision).
  std::uint64_t revision() const { return zones_.revision(); }
  // A listener added while the broker tells a plug-in's client of its connection
  // belongs to that plug-in (forgetPlugin).
  void addListener(UTILS::GeoFilterServerListener* listener) override;
  // Removes every registration of the listener.
  void removeListener(UTILS::GeoFilterServerListener* listener) override;

  const std::vector<UTILS::GeoFilterServerListener*>& listeners() const { return listeners_; }

  // Where the plug-in a listener comes from is learnt.
  void setBroker(const ServiceBroker* broker) { broker_ = broker; }
  // A plug-in is about to be unloaded: its listeners leave, without being called, so
  // no later zone change calls into its code.
  void forgetPlugin(void* plugin);
  // A plug-in's library is about to be closed: the zones it made with its own code
  // (their virtual functions are in that library) are removed now, while that code
  // can still destroy them; listeners hear of it as of any removal.
  void forgetZonesOf(const void* codeInLibrary);

private:
  class Relay;

  UTILS::GeoFilterManagerLocal zones_;
  Relay* relay_;
  std::vector<UTILS::GeoFilterServerListener*> listeners_;
  std::vector<void*> owners_;  // the plug-in of each listener (null: unknown), in step with listeners_
  const ServiceBroker* broker_ = nullptr;
};

class GeoFilterFamily : public ServiceFamily
{
public:
  static const char* const SERVICE_NAME;

  GeoFilterFamily();
  ~GeoFilterFamily() override;

  const char* name() const override { return "geofilter"; }
  void install(Host& host) override;
  std::string reportJson() const override;
  // Drops the listeners of a plug-in that is going away.
  void forgetPlugin(void* plugin) override { service_.forgetPlugin(plugin); }
  // Removes the zones whose code is in a library that is going.
  void forgetPluginCode(const void* codeInLibrary) override { service_.forgetZonesOf(codeInLibrary); }

  GeoFilterService& service() { return service_; }
  const GeoFilterService& service() const { return service_; }
  // Takes the service away from the broker: connected clients are disconnected.
  int withdraw();
  // Offers it again: bound clients are connected.
  int offer();
  bool offered() const;

private:
  class Provider;

  GeoFilterService service_;
  Provider* provider_;
  ServiceBroker* broker_ = nullptr;
};
}

#endif
