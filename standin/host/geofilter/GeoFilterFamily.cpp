/*
 * Keeps one store of geo-filter zones, shares it with plug-ins through the named-service broker
 * and dumps it as JSON. A change made to the store comes back as an event to the Relay, which
 * passes it to the listeners plug-ins have registered. Each registration is kept with the plug-in
 * it came from, so that a plug-in's listeners, and the zones built with its code, can be taken out
 * before its library closes. The family has to be given the broker in install() before it can
 * offer or withdraw anything; until then both calls answer with a refusal.
 */
#include "standin/host/geofilter/GeoFilterFamily.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "standin/host/ReportJson.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_core/ServiceBroker.h"

namespace korvStandin
{
namespace
{
// Answer of offer() and withdraw() while no broker is known.
constexpr int kRefused = 1;

const char* typeName(UTILS::GeoFilter::GeoFilterType_t type)
{
  // There is no default case: a value outside the three named ones falls out of the switch and is
  // reported as "unknown".
  switch (type)
  {
    case UTILS::GeoFilter::GEO_FILTER_CIRCLE:
      return "circle";
    case UTILS::GeoFilter::GEO_FILTER_2D_POLYGON:
      return "polygon";
    case UTILS::GeoFilter::GEO_FILTER_3D_VOLUME:
      return "volume";
  }
  return "unknown";
}

nlohmann::json vertexJson(const std::vector<korvCore::Vec3>& vertices)
{
  // Made an array at once, so a shape without vertices gives [] and not null. Each vertex becomes
  // an inner array of three numbers, x, y, z.
  nlohmann::json out = nlohmann::json::array();
  for (const korvCore::Vec3& v : vertices)
    out.push_back({v.x(), v.y(), v.z()});
  return out;
}
}

// The provider registers under this name and offered() looks it up, so both must keep using the
// same constant.
const char* const GeoFilterFamily::SERVICE_NAME = "voskkorvid/PluginClient/GeoFilterService/1.4";

// Passes the zone store's events on to the service's listeners.
class GeoFilterService::Relay : public UTILS::GeoFilterManagerListener
{
public:
  explicit Relay(GeoFilterService& service) : service_(service) {}
  void filterAdded(const UTILS::GeoFilter* zone) override
  {
    tell([zone](UTILS::GeoFilterServerListener* l) { l->filterAdded(zone); });
  }
  void filterRemoved(const UTILS::GeoFilter* zone) override
  {
    tell([zone](UTILS::GeoFilterServerListener* l) { l->filterRemoved(zone); });
  }
  void clearedAll() override
  {
    tell([](UTILS::GeoFilterServerListener* l) { l->clearedAll(); });
  }
  void filterPointerChange(const UTILS::GeoFilter* old, const UTILS::GeoFilter* replacement) override
  {
    tell([old, replacement](UTILS::GeoFilterServerListener* l) { l->filterPointerChange(old, replacement); });
  }
  void filterUpdated(const UTILS::GeoFilter* zone) override
  {
    tell([zone](UTILS::GeoFilterServerListener* l) { l->filterUpdated(zone); });
  }

private:
  template <class Call>
  void tell(Call call) const
  {
    // A listener may remove itself while it is told.
    const std::vector<UTILS::GeoFilterServerListener*> listeners = service_.listeners_;
    for (UTILS::GeoFilterServerListener* listener : listeners)
      call(listener);
  }

  GeoFilterService& service_;
};

// The relay is attached in the constructor body, when the store and the listener lists already
// exist.
GeoFilterService::GeoFilterService() : relay_(new Relay(*this)) { zones_.addListener(relay_); }

GeoFilterService::~GeoFilterService()
{
  // Detached before it is deleted: zones_ is destroyed after this body, and must not hold a
  // pointer to a relay that is gone.
  zones_.removeListener(relay_);
  delete relay_;
}

UTILS::GeoFilter* GeoFilterService::createFilter(UTILS::GeoFilter::GeoFilterType_t type)
{
  return UTILS::GeoFilterFactory::createFilter(type);
}

void GeoFilterService::addListener(UTILS::GeoFilterServerListener* listener)
{
  // A null listener is ignored here, so the relay can call through the list without checking.
  if (listener == nullptr)
    return;
  listeners_.push_back(listener);
  // Pushed together with the listener, as both lists share one index. The owner is null when no
  // broker is set.
  owners_.push_back(broker_ != nullptr ? broker_->connectingPlugin() : nullptr);
}

void GeoFilterService::removeListener(UTILS::GeoFilterServerListener* listener)
{
  // Walks backwards so that an erase shifts only entries already visited. With {A, B, A} and A to
  // remove, indexes 2 and 0 go and {B} is left; owners_ loses the same indexes.
  for (std::size_t i = listeners_.size(); i-- > 0;)
  {
    if (listeners_[i] == listener)
    {
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
      owners_.erase(owners_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void GeoFilterService::forgetPlugin(void* plugin)
{
  // Null marks a listener of unknown origin in owners_; without this return a null plug-in would
  // drop all of those.
  if (plugin == nullptr)
    return;
  for (std::size_t i = listeners_.size(); i-- > 0;)
  {
    if (owners_[i] == plugin)
    {
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
      owners_.erase(owners_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void GeoFilterService::forgetZonesOf(const void* codeInLibrary)
{
  // dladdr answers 0 for an address in no loaded library; then there is nothing to compare with
  // and no zone is touched.
  Dl_info library{};
  if (codeInLibrary == nullptr || dladdr(codeInLibrary, &library) == 0)
    return;
  // getGeoFilters() returns its own vector, so removing zones from the store does not disturb this
  // loop.
  for (UTILS::GeoFilter* zone : zones_.getGeoFilters())
  {
    // The object's first word is its table of virtual functions, in the library of the
    // code that made it.
    const void* table = *reinterpret_cast<const void* const*>(zone);
    Dl_info made{};
    // Two addresses lie in the same library when their load bases are equal. Zones whose table is
    // in another library stay.
    if (dladdr(table, &made) != 0 && made.dli_fbase == library.dli_fbase)
      zones_.removeFilter(zone);
  }
}

// What the broker sees: the name and the interface object.
class GeoFilterFamily::Provider : public PICommon::Service
{
public:
  explicit Provider(GeoFilterService& service) : service_(service) {}
  PICommon::BindableInterface* getInterface() override { return &service_; }
  std::string getName() const override { return SERVICE_NAME; }

private:
  GeoFilterService& service_;
};

// service_ is declared before provider_, so it exists when the provider takes its reference; the
// destructor deletes the provider while service_ is still alive.
GeoFilterFamily::GeoFilterFamily() : provider_(new Provider(service_)) {}

// The broker belongs to the common-core family, which may already be gone: the
// family does not withdraw here.
GeoFilterFamily::~GeoFilterFamily() { delete provider_; }

void GeoFilterFamily::install(Host& host)
{
  auto* core = host.family<CommonCoreFamily>();
  if (core == nullptr)
  {
    // broker_ stays null on this path, so offer() and withdraw() refuse and offered() is false.
    host.say("the geo-filter service needs the common-core family's broker; not offered");
    return;
  }
  broker_ = &core->services();
  // Set before offer(): registering connects bound clients, and a listener added during that call
  // is given its owner by asking the broker.
  service_.setBroker(broker_);
  offer();
}

int GeoFilterFamily::withdraw() { return broker_ != nullptr ? broker_->unregisterService(provider_) : kRefused; }

int GeoFilterFamily::offer() { return broker_ != nullptr ? broker_->registerService(provider_, nullptr) : kRefused; }

bool GeoFilterFamily::offered() const { return broker_ != nullptr && broker_->isRegistered(SERVICE_NAME); }

std::string GeoFilterFamily::reportJson() const
{
  using nlohmann::json;
  json zones = json::array();
  for (const UTILS::GeoFilter* zone : service_.getGeoFilters())
  {
    json z = {{"name", zone->getName()},
              {"type", typeName(zone->getType())},
              {"visible", zone->isVisible()},
              {"color", zone->getColor()},
              {"width", zone->getWidth()},
              {"insideRegion", zone->getInsideRegion()}};
    // The shape's own fields follow the object's class, whereas "type" above follows getType(). A
    // zone of none of these classes is listed with the common fields alone.
    if (const auto* circle = dynamic_cast<const UTILS::GeoFilterCircle*>(zone))
    {
      z["centreRad"] = {circle->getRefLat(), circle->getRefLon()};
      z["radiusMeters"] = circle->getRadius();
    }
    else if (const auto* polygon = dynamic_cast<const UTILS::GeoFilter2DPolygon*>(zone))
    {
      z["verticesRadRadMeters"] = vertexJson(polygon->getVertices());
    }
    else if (const auto* volume = dynamic_cast<const UTILS::GeoFilter3DVolume*>(zone))
    {
      z["verticesRadRadMeters"] = vertexJson(volume->getVertices());
    }
    zones.push_back(z);
  }
  json report = {{"service", SERVICE_NAME}, {"offered", offered()}, {"zones", zones}};
  return jsonText(std::move(report));
}
}
